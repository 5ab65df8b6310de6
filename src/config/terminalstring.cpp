#include "config/terminalstring.h"

#include <QCoreApplication>

namespace {

constexpr int actionCount = 13;

const char *const actionNames[actionCount] = {
    "inputBox",       "messageBox",     "askPassword",  "sendPassword", "sendCommand",
    "executeCommand", "stringToReturn", "ignoreString", "sendUserName", "portForwarding",
    "showTerminal",   "hideTerminal",   "endTerminal",
};

const char *const actionLabels[actionCount] = {
    QT_TRANSLATE_NOOP("TerminalString", "ask a value from user"),
    QT_TRANSLATE_NOOP("TerminalString", "display a message"),
    QT_TRANSLATE_NOOP("TerminalString", "ask a password from user"),
    QT_TRANSLATE_NOOP("TerminalString", "send password"),
    QT_TRANSLATE_NOOP("TerminalString", "execute the host command"),
    QT_TRANSLATE_NOOP("TerminalString", "execute local command"),
    QT_TRANSLATE_NOOP("TerminalString", "send a string"),
    QT_TRANSLATE_NOOP("TerminalString", "ignore"),
    QT_TRANSLATE_NOOP("TerminalString", "send user name"),
    QT_TRANSLATE_NOOP("TerminalString", "retrieve forwarding port"),
    QT_TRANSLATE_NOOP("TerminalString", "show terminal"),
    QT_TRANSLATE_NOOP("TerminalString", "hide terminal"),
    QT_TRANSLATE_NOOP("TerminalString", "end terminal"),
};

} // namespace

QString TerminalString::actionText(int action)
{
    if (action < 0 || action >= actionCount)
        action = 0;
    return QCoreApplication::translate("TerminalString", actionLabels[action]);
}

int TerminalString::actionFromText(const QString &label)
{
    for (int i = 0; i < actionCount; ++i) {
        if (label.contains(actionText(i), Qt::CaseInsensitive))
            return i;
    }
    return 0;
}

QString TerminalString::actionName(int action)
{
    if (action < 1 || action >= actionCount)
        action = 0;
    return QLatin1String(actionNames[action]);
}

int TerminalString::actionFromName(const QString &name)
{
    for (int i = 0; i < actionCount; ++i) {
        if (name.contains(QLatin1String(actionNames[i]), Qt::CaseInsensitive))
            return i;
    }
    return 0;
}

QString TerminalString::toDebugText() const
{
    const auto piece = [](const char *label, const QString &value) {
        return QStringLiteral("{%1 \"%2\"}").arg(QLatin1String(label), value);
    };
    const auto flag = [](bool on) {
        return on ? QStringLiteral("1") : QStringLiteral("0");
    };
    return piece("Expected string", expectedString) + piece("Action", actionText(action)) +
           piece("DoItOnce", flag(once)) + piece("IgnoreRemainingStrings", flag(ignoreRemaining)) +
           piece("SendResult", flag(sendResult)) + piece("Restart", flag(restart)) +
           piece("ClearPassword", flag(clearPassword)) + piece("UseMessage", flag(useMessage)) +
           piece("Message", message) + piece("Title", title) + piece("DefaultValue", defaultValue) +
           piece("Command", command) + piece("TimeOut", QString::number(timeout)) +
           piece("StringToReturn", stringToReturn) +
           piece("MessageLineCount", QString::number(messageLineCount));
}

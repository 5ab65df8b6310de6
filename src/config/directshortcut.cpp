#include "config/directshortcut.h"

#include "config/configurationhost.h"
#include "config/shortcutserializer.h"
#include "config/terminalprotocol.h"
#include "terminal/moxterminal.h"

#include <QCoreApplication>

namespace {

constexpr int autoListeningMode = 3;

const char *const emulationNames[] = {"ESC[n~", "Linux", "XTerm R6", "VT400", "VT100+", "SCO"};

int emulationFromText(const QString &text)
{
    // Tested in this order: "VT100+" before "VT400" and "SCO" before both.
    static const std::pair<const char *, int> order[] = {
        {"ESC[n~", 0}, {"Linux", 1}, {"SCO", 5}, {"VT100+", 4}, {"VT400", 3}};
    for (const auto &[name, number] : order) {
        if (text.contains(QLatin1String(name), Qt::CaseInsensitive))
            return number;
    }
    return 2;
}

int forwardingModeFromText(const QString &text)
{
    static const char *const names[] = {"disabled", "port", "command", "url", "automatic"};
    for (int i = 0; i < 5; ++i) {
        if (text.contains(QLatin1String(names[i]), Qt::CaseInsensitive))
            return i;
    }
    return DirectShortcut::Disabled;
}

QString forwardingModeText(int mode)
{
    switch (mode) {
    case DirectShortcut::Port:
        return QStringLiteral("port");
    case DirectShortcut::Command:
        return QStringLiteral("command");
    case DirectShortcut::Url:
        return QStringLiteral("url");
    case DirectShortcut::Automatic:
        return QStringLiteral("automatic");
    default:
        return QStringLiteral("disabled");
    }
}

TerminalString makeDefault(const char *expected, int action, bool ignoreRemaining, bool restart,
                           bool clearPassword, bool useMessage)
{
    TerminalString s;
    s.expectedString = QLatin1String(expected);
    s.action = action;
    s.once = true;
    s.ignoreRemaining = ignoreRemaining;
    s.restart = restart;
    s.clearPassword = clearPassword;
    s.useMessage = useMessage;
    s.timeout = 0;
    return s;
}

} // namespace

DirectShortcut::DirectShortcut()
    : AuthenticatedShortcut(Direct)
    , m_TerminalStrings(defaultTerminalStrings())
{
    m_TerminalConfig.loadWithDifferences({});
}

DirectShortcut::DirectShortcut(const QString &name, bool inSettings, const QString &location)
    : AuthenticatedShortcut(name, inSettings, location)
{
    m_Type = Direct;
    const ShortcutSerializer *store = serializer();
    const QString at = keyLocation();
    const auto read = [store, &at](const char *key, const QVariant &defaultValue) {
        return store->value(at, QLatin1String(key), defaultValue);
    };

    m_Protocol = terminalProtocolFromName(read("protocol", QStringLiteral("SSH2")).toString());
    // Kerberos is kept for SSH connections only.
    if (m_Protocol != SSH && m_Protocol != SSH2 && authenticationMode() == Kerberos)
        setAuthenticationMode(Standard);
    m_EmulationType =
        emulationFromText(read("emulationType", QStringLiteral("XTerm R6")).toString());
    m_MustSendControlH = read("mustSendControlH", false).toBool();
    m_IsTerminalPortUsed = read("isTerminalPortUsed", false).toBool();
    m_TerminalPort = read("terminalPort", defaultPortForProtocol(m_Protocol)).toInt();
    m_ShowTerminal = read("showTerminal", false).toBool();
    m_MustStartShell = read("mustStartShell", false).toBool();
    m_ForwardingMode =
        forwardingModeFromText(read("forwardingMode", QStringLiteral("disabled")).toString());
    bool minimumRead = false;
    m_ForwardingAutoMinPort = read("forwardingAutoMinPort", 1025).toInt(&minimumRead);
    if (minimumRead)
        m_ForwardingAutoMaxPort = read("forwardingAutoMaxPort", 65535).toInt();
    m_ForwardingPort = read("forwardingPort", 6401).toInt();
    m_ForwardingCommand = read("forwardingCommand", QString()).toString();
    m_ForwardingURL =
        QUrl(read("forwardingURL", QString()).toString().trimmed(), QUrl::TolerantMode);
    m_ForwardingPasswordShared = read("forwardingPasswordShared", false).toBool();

    const int count = store->terminalStringCount(at);
    for (int i = count - 1; i >= 0; --i) {
        const auto text = [store, &at, i](const char *key) {
            return store->terminalStringValue(at, i, QLatin1String(key), QString()).toString();
        };
        const auto flag = [store, &at, i](const char *key, bool defaultValue) {
            return store->terminalStringValue(at, i, QLatin1String(key), defaultValue).toBool();
        };
        const auto number = [store, &at, i](const char *key, int defaultValue) {
            return store->terminalStringValue(at, i, QLatin1String(key), defaultValue).toInt();
        };
        TerminalString s;
        s.expectedString = text("expectedString");
        s.action = TerminalString::actionFromName(text("action"));
        s.once = flag("once", false);
        s.ignoreRemaining = flag("ignoreRemaining", false);
        s.sendResult = flag("sendResult", false);
        s.restart = flag("restart", false);
        s.clearPassword = flag("clearPassword", false);
        s.useMessage = flag("useMessage", true);
        s.message = text("message");
        s.title = text("title");
        s.defaultValue = text("defaultValue");
        s.timeout = number("timeout", -1);
        s.command = text("command");
        s.stringToReturn = text("stringToReturn");
        s.messageLineCount = number("messageLineCount", 1);
        m_TerminalStrings.prepend(s);
    }

    m_HostName = read("hostName", QString()).toString();
    m_HostCommand = read("hostCommand", QString()).toString();
    const QList<LeftOutSetting> leftOut =
        m_TerminalConfig.loadWithDifferences(store->terminalConfigDifferences(at));
    for (const LeftOutSetting &setting : leftOut) {
        if (setting.entry.isNull()) {
            log(LogMessage::Lowest,
                QStringLiteral("Terminal setting %1 left out: a line break cannot be saved.")
                    .arg(setting.name));
        } else {
            QString entry = setting.entry;
            entry.replace(QLatin1Char('\r'), QLatin1String("\\r"));
            entry.replace(QLatin1Char('\n'), QLatin1String("\\n"));
            log(LogMessage::Lowest, QStringLiteral("Terminal setting %1: entry \"%2\" left out, a "
                                                   "line break cannot be saved.")
                                        .arg(setting.name, entry));
        }
    }
}

Shortcut *DirectShortcut::clone() const
{
    return new DirectShortcut(*this);
}

void DirectShortcut::detachTerminalConfig()
{
    TerminalConfig own;
    own.loadWithDifferences(m_TerminalConfig.differencesFromDefaults());
    m_TerminalConfig = own;
}

int DirectShortcut::effectivePort() const
{
    return m_IsTerminalPortUsed ? m_TerminalPort : defaultPortForProtocol(m_Protocol);
}

void DirectShortcut::saveConnectionProperties(ShortcutSerializer *serializer)
{
    ShortcutSerializer *store = storeFor(serializer);
    const QString at = keyLocation();
    const auto write = [store, &at](const char *key, const QVariant &value) {
        return store->setValue(at, QLatin1String(key), value);
    };

    write("protocol", terminalProtocolName(m_Protocol));
    write("emulationType", emulationText(m_EmulationType));
    write("mustSendControlH", m_MustSendControlH);
    write("isTerminalPortUsed", m_IsTerminalPortUsed);
    write("terminalPort", m_TerminalPort);
    write("showTerminal", m_ShowTerminal);
    write("mustStartShell", m_MustStartShell);
    write("forwardingMode", forwardingModeText(m_ForwardingMode));
    if (write("forwardingAutoMinPort", m_ForwardingAutoMinPort))
        write("forwardingAutoMaxPort", m_ForwardingAutoMaxPort);
    write("forwardingPort", m_ForwardingPort);
    write("forwardingCommand", m_ForwardingCommand);
    write("forwardingURL", m_ForwardingURL.toString().trimmed());
    write("forwardingPasswordShared", m_ForwardingPasswordShared);

    for (qsizetype i = m_TerminalStrings.size() - 1; i >= 0; --i) {
        const TerminalString &s = m_TerminalStrings.at(i);
        const int index = int(i);
        const auto put = [store, &at, index](const char *key, const QVariant &value) {
            store->setTerminalStringValue(at, index, QLatin1String(key), value);
        };
        put("expectedString", s.expectedString);
        put("action", TerminalString::actionName(s.action));
        put("once", s.once);
        put("ignoreRemaining", s.ignoreRemaining);
        put("sendResult", s.sendResult);
        put("restart", s.restart);
        put("clearPassword", s.clearPassword);
        put("useMessage", s.useMessage);
        put("message", s.message);
        put("title", s.title);
        put("defaultValue", s.defaultValue);
        put("timeout", s.timeout);
        put("command", s.command);
        put("stringToReturn", s.stringToReturn);
        put("messageLineCount", s.messageLineCount);
    }

    write("hostName", m_HostName);
    write("hostCommand", m_HostCommand);
    store->setTerminalConfigDifferences(at, m_TerminalConfig.differencesFromDefaults());
}

bool DirectShortcut::start()
{
    ConfigurationHost *host = ConfigurationHost::instance();
    // Without an SSH tunnel the runtime on the host connects over the
    // network, so an automatic listener must take every address now.
    const bool tunnelled =
        (m_Protocol == SSH || m_Protocol == SSH2) && m_ForwardingMode != Disabled;
    if (host->listeningMode() == autoListeningMode && !tunnelled)
        host->listenOnEveryAddress();

    auto *runner = new MOXTerminal(*this, host->terminalParent());
    if (runner->start())
        return true;
    delete runner;
    return false;
}

TerminalStringList DirectShortcut::defaultTerminalStrings()
{
    const QString invalidLogin = QCoreApplication::translate(
        "DirectShortcut", "Invalid login. Please enter the login information again.\n");
    const QString error = QCoreApplication::translate("DirectShortcut", "Error");
    TerminalStringList list;
    list.append(makeDefault("password:", TerminalString::SendPassword, false, false, false, true));
    list.append(makeDefault("last login:", TerminalString::SendCommand, true, false, false, true));
    for (const char *expected : {"incorrect", "Permission denied", "Access denied"}) {
        TerminalString s =
            makeDefault(expected, TerminalString::EndTerminal, false, true, true, true);
        s.message = invalidLogin;
        s.title = error;
        list.append(s);
    }
    list.append(
        makeDefault("<TRLAUTOPORT>=", TerminalString::PortForwarding, false, false, false, false));
    return list;
}

int defaultPortForProtocol(int protocol)
{
    switch (protocol) {
    case 0:
        return 23;
    case 1:
        return 513;
    case 2:
    case 3:
    case 7:
        return 22;
    case 4:
        return 80;
    case 5:
        return 443;
    case 6:
        return 21;
    default:
        return 6400;
    }
}

QString emulationText(int emulation)
{
    if (emulation < 0 || emulation > 5)
        emulation = 2;
    return QLatin1String(emulationNames[emulation]);
}

// The "qa" calls that drive the Monitor: its shortcuts, its terminal
// sessions, its message boxes and the options tests need. The Monitor is
// reached through the front-call host.
#include "common/textutils.h"
#include "connection/connectionhost.h"
#include "controller/frontcallhost.h"
#include "controller/qa.h"
#include "view/core/view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace {

// Used when setHttpRetryScheme gets no scheme or an empty one.
const QString defaultRetryScheme = QStringLiteral("1;1;1;2;2;2;4;4;4");

} // namespace

// The host addresses shortcuts by row, so a name is looked up afresh in each call. The reply is 1
// when the host did what was asked and 0 for an unknown command, an unknown name or a refusal;
// deleteall answers 1 whatever it removed.
void QA::shortcut()
{
    if (wrongCount(count() < 1 || count() > 2))
        return;
    const QString command = paramValue(0);
    FrontCallHost *host = FrontCallHost::instance();
    const auto answer = [this](int result) {
        beginResult(FCStatus::Ok);
        addIntReturn(1, false, result);
        sendResult();
    };
    if (command == QLatin1String("deleteall")) {
        const QStringList names = host->shortcutNames();
        // Runs from the last row to the first, so that a removal shifts only rows already dealt
        // with and the copied names still fit the host's rows. Removing row 3 of 5 leaves rows 0
        // to 2 in place. Names that start with qaRunner, in any case, are kept.
        for (qsizetype row = names.size() - 1; row >= 0; --row) {
            if (!names.at(row).startsWith(QLatin1String("qaRunner"), Qt::CaseInsensitive))
                host->removeShortcut(int(row));
        }
        answer(1);
        return;
    }
    const bool needsName = command == QLatin1String("execute") ||
                           command == QLatin1String("delete") || command == QLatin1String("import");
    // A missing name would read as the null name.
    if (needsName && wrongCount(count() != 2))
        return;
    const QString argument = paramValue(1);
    if (command == QLatin1String("execute")) {
        // With duplicate names the last one is run. An unknown name gives row -1 and never reaches
        // the host.
        const qsizetype row = host->shortcutNames().lastIndexOf(argument);
        answer(row >= 0 && host->runShortcut(int(row)) ? 1 : 0);
    } else if (command == QLatin1String("delete")) {
        const qsizetype row = host->shortcutNames().lastIndexOf(argument);
        answer(row >= 0 && host->removeShortcut(int(row)) ? 1 : 0);
    } else if (command == QLatin1String("import")) {
        answer(host->loadConfigurationFile(argument) ? 1 : 0);
    } else {
        answer(0);
    }
}

// Closes what is open in a fixed order: dialogs, the active popup, the active modal widget, the
// remaining top-level dialogs and finally the terminals. The call is answered after all of that.
void QA::cleanup()
{
    closeDialogsOfProcId(QString(), true);
    if (QWidget *popup = QApplication::activePopupWidget()) {
        // Taken from its parent, it would outlive it: it still goes with it.
        if (QObject *owner = popup->parent())
            connect(owner, &QObject::destroyed, popup, &QObject::deleteLater);
        // The flags are passed along because setParent without them would reset the popup's window
        // type.
        popup->setParent(nullptr, popup->windowFlags());
        popup->close();
    }
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
    // A dialog's close may take others with it.
    const QWidgetList tops = QApplication::topLevelWidgets();
    // An entry turns null as soon as its widget is destroyed, so the loop below skips it instead
    // of touching freed memory.
    QList<QPointer<QWidget>> guarded;
    for (QWidget *top : tops)
        guarded.append(top);
    for (qsizetype i = guarded.size() - 1; i >= 0; --i) {
        QWidget *top = guarded.at(i);
        if (!top || !qobject_cast<QDialog *>(top) || top->inherits("OVWebEngineView"))
            continue;
        // The event runs the dialog's own closeEvent. Unlike close(), sending it does not hide the
        // widget afterwards; that is left to the handler.
        QCloseEvent event;
        QCoreApplication::sendEvent(top, &event);
    }
    FrontCallHost *host = FrontCallHost::instance();
    // Last row first, since closing a terminal may move up the rows behind it.
    for (qsizetype row = host->terminalShortcutNames().size() - 1; row >= 0; --row)
        host->closeTerminal(int(row));
    returnStatus(FCStatus::Ok);
}

// Only the type "warning" opens a box and waits for the user; any other type is answered at once
// with NoButton.
void QA::monitorMessageBox()
{
    if (wrongCount(count() < 3))
        return;
    const QString type = paramValue(0);
    int button = QMessageBox::NoButton;
    if (type == QLatin1String("warning")) {
        // This object may be deleted while the box's loop runs, so none of its members may be used
        // before the test that follows.
        const QPointer<QA> self(this);
        // Blocks in the box's own loop; the call is answered afterwards.
        button = ConnectionHost::instance()->execMessageBox(paramValue(2), paramValue(1), nullptr,
                                                            QMessageBox::Warning, QMessageBox::Ok,
                                                            QMessageBox::NoButton);
        if (!self)
            return;
        // The box went without a button (its parent, the program's end).
        if (button < 0)
            button = QMessageBox::NoButton;
    }
    const QString keys = eventEnumName(&QMessageBox::staticMetaObject, "StandardButtons", button);
    beginResult(FCStatus::Ok);
    // Several names for one value come joined by a bar, and only the first is returned:
    // "Ok|FirstButton" becomes "ok".
    addStringReturn(1, false, keys.section(QLatin1Char('|'), 0, 0).toLower());
    sendResult();
}

// The first parameter is a shortcut name, and the first terminal with that name is asked. The
// status is Ok even on failure: the error text has a return value of its own, sent before the
// property, and tells a failure from an empty property.
void QA::getTerminalProperty()
{
    if (wrongCount(count() < 3))
        return;
    const QString name = paramValue(0);
    FrontCallHost *host = FrontCallHost::instance();
    const qsizetype row = host->terminalShortcutNames().indexOf(name);
    QString value;
    QString error;
    if (row < 0) {
        error = QStringLiteral("did not find Terminal for Shortcut '%1'").arg(name);
    } else {
        // As in monitorMessageBox, this object can go away during the wait, and then no reply may
        // be sent.
        const QPointer<QA> self(this);
        // Waits in a loop of its own for the terminal program's answer.
        value = host->terminalProperty(int(row), paramValue(1), paramValue(2), &error);
        if (!self)
            return;
    }
    beginResult(FCStatus::Ok);
    addStringReturn(2, false, error);
    addStringReturn(1, false, value);
    sendResult();
}

void QA::ensureMonitorVisible()
{
    FrontCallHost::instance()->showMonitor();
    beginResult(FCStatus::Ok);
    sendResult();
}

void QA::setMonitorProxy()
{
    if (wrongCount(count() < 1 || count() > 2))
        return;
    const QString proxy = paramValue(0);
    // The bypass is on unless the second parameter is given as 0.
    const bool bypass = (count() < 2 ? 1 : intParam(1)) != 0;
    FrontCallHost *host = FrontCallHost::instance();
    if (proxy.isEmpty()) {
        host->setProxyOptions(0, bypass);
    } else if (proxy.compare(QLatin1String("system"), Qt::CaseInsensitive) == 0) {
        host->setProxyOptions(2, bypass);
    } else {
        // The address is set before option 1 is chosen, so that the option never takes effect with
        // an earlier address. fromUserInput also accepts text without a scheme.
        host->setProxyUrl(QUrl::fromUserInput(proxy));
        host->setProxyOptions(1, bypass);
    }
    beginResult(FCStatus::Ok);
    sendResult();
}

void QA::setHttpRetry()
{
    if (wrongCount(count() != 1))
        return;
    FrontCallHost *host = FrontCallHost::instance();
    // Read before the change, because the reply carries the old setting, which lets the caller
    // restore it.
    const bool previous = host->httpRetries();
    host->setHttpRetries(intParam(0) != 0);
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, previous ? 1 : 0);
    sendResult();
}

void QA::setHttpRetryScheme()
{
    if (wrongCount(count() > 1))
        return;
    const QString scheme = paramValue(0);
    FrontCallHost::instance()->setHttpRetriesScheme(scheme.isEmpty() ? defaultRetryScheme : scheme);
    beginResult(FCStatus::Ok);
    sendResult();
}

void QA::setMonitorExitAfterLastConnectionClosed()
{
    if (wrongCount(count() != 1))
        return;
    FrontCallHost::instance()->setExitAfterLastConnectionClosed(intParam(0) != 0);
    beginResult(FCStatus::Ok);
    sendResult();
}

void QA::setAlwaysAcceptHostKey()
{
    if (wrongCount(count() != 1))
        return;
    FrontCallHost::instance()->setAlwaysAcceptHostKey(intParam(0) != 0);
    beginResult(FCStatus::Ok);
    sendResult();
}

void QA::log2File()
{
    if (wrongCount(count() < 2))
        return;
    // The question can run long enough for this object to be deleted; the reply is sent only if it
    // is still there.
    const QPointer<QA> self(this);
    // Replacing a recording asks first.
    FrontCallHost::instance()->startLogRecording(paramValue(0), intParam(1) != 0);
    if (!self)
        return;
    beginResult(FCStatus::Ok);
    sendResult();
}

void QA::setLogWpkPath()
{
    if (wrongCount(count() < 1))
        return;
    FrontCallHost *host = FrontCallHost::instance();
    // The old path must be fetched before it is replaced, as it is what the call returns.
    const QString previous = host->wpkLoggingPath();
    host->setWpkLoggingPath(paramValue(0));
    beginResult(FCStatus::Ok);
    addStringReturn(0, false, previous);
    sendResult();
}

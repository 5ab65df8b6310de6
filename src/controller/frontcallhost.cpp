#include "controller/frontcallhost.h"

#include "connection/connectionhost.h"
#include "controller/cfeaui.h"

#include <QLocale>

namespace {

FrontCallHost *&installedHost()
{
    static FrontCallHost *host = nullptr;
    return host;
}

} // namespace

FrontCallHost::~FrontCallHost() = default;

FrontCallHost *FrontCallHost::instance()
{
    static FrontCallHost fallback;
    FrontCallHost *host = installedHost();
    return host ? host : &fallback;
}

void FrontCallHost::install(FrontCallHost *host)
{
    installedHost() = host;
}

int FrontCallHost::runningApplicationCount() const
{
    return CFEAui::frontEndCount();
}

QString FrontCallHost::language() const
{
    return QLocale::system().name();
}

QWidget *FrontCallHost::currentParentWidget()
{
    return ConnectionHost::instance()->dialogParent();
}

int FrontCallHost::reportFontBehavior() const
{
    return 2;
}

QFont FrontCallHost::reportFont() const
{
    return QFont();
}

int FrontCallHost::reportPrinterBehavior() const
{
    return 2;
}

QString FrontCallHost::reportPrinter() const
{
    return QString();
}

void FrontCallHost::handOverUpdate(const QString &, const QString &, bool, int) {}

void FrontCallHost::registerQAEventPair(QObject *, QEvent *) {}

// Without the Monitor there is nothing to list, run or set.

QStringList FrontCallHost::shortcutNames() const
{
    return {};
}

bool FrontCallHost::removeShortcut(int)
{
    return false;
}

bool FrontCallHost::runShortcut(int)
{
    return false;
}

bool FrontCallHost::loadConfigurationFile(const QString &)
{
    return false;
}

QStringList FrontCallHost::terminalShortcutNames() const
{
    return {};
}

QString FrontCallHost::terminalProperty(int, const QString &, const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("no terminal");
    return QString();
}

void FrontCallHost::closeTerminal(int) {}

void FrontCallHost::showMonitor() {}

void FrontCallHost::setProxyOptions(int, bool) {}

void FrontCallHost::setProxyUrl(const QUrl &) {}

bool FrontCallHost::httpRetries() const
{
    return false;
}

void FrontCallHost::setHttpRetries(bool) {}

void FrontCallHost::setHttpRetriesScheme(const QString &) {}

void FrontCallHost::setExitAfterLastConnectionClosed(bool) {}

void FrontCallHost::setAlwaysAcceptHostKey(bool) {}

void FrontCallHost::startLogRecording(const QString &, bool) {}

QString FrontCallHost::wpkLoggingPath() const
{
    return QString();
}

void FrontCallHost::setWpkLoggingPath(const QString &) {}

// Without a client there is no jar and no option to set.
void FrontCallHost::saveCookies() {}

void FrontCallHost::reloadStoredCookies() {}

QList<QNetworkCookie> FrontCallHost::allCookies() const
{
    return {};
}

void FrontCallHost::replaceCookies(const QList<QNetworkCookie> &) {}

void FrontCallHost::clearCookies() {}

bool FrontCallHost::setWebPermission(int, bool)
{
    return false;
}

namespace {
// The switches of a program without the shell's own.
bool ownSwitches[4] = {};
} // namespace

bool FrontCallHost::debugSwitch(DebugSwitch which) const
{
    return ownSwitches[int(which)];
}

void FrontCallHost::setDebugSwitch(DebugSwitch which, bool on)
{
    ownSwitches[int(which)] = on;
}

QMetaObject::Connection FrontCallHost::connectConnectionRemoved(QObject *, std::function<void(int)>)
{
    return QMetaObject::Connection();
}

QMetaObject::Connection FrontCallHost::connectLoggingStopped(QObject *, std::function<void()>)
{
    return QMetaObject::Connection();
}

bool FrontCallHost::startQALogReplay(const QString &)
{
    return false;
}

UpdateNotifier *UpdateNotifier::instance()
{
    static UpdateNotifier notifier;
    return &notifier;
}

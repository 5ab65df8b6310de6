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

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

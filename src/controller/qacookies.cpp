// The "qa" calls that put the client into a known state and look at it:
// the caches, the cookie jar, the extension libraries' values, the debug
// switches, the web views' permissions and where web components load from.
#include "common/filecachemanager.h"
#include "connection/connectionhost.h"
#include "controller/dll.h"
#include "controller/fcdispatcher.h"
#include "controller/frontcallhost.h"
#include "controller/qa.h"
#include "view/core/view.h"

#include <QAbstractNetworkCache>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QWebEnginePage>

#include <cstdio>

namespace {

// Pairs the name a script uses with the switch of the front call host.
struct DebugSwitchName
{
    const char *name;
    FrontCallHost::DebugSwitch which;
};

// getOrSetLoggingVariable searches this table, so a new switch can be reached from scripts once it
// has a row here.
constexpr DebugSwitchName debugSwitchNames[] = {
    {"g_DndDebug", FrontCallHost::DebugSwitch::DragAndDrop},
    {"g_TreeDebug", FrontCallHost::DebugSwitch::Tree},
    {"g_InterfaceDebug", FrontCallHost::DebugSwitch::Interface},
    {"g_QADebug", FrontCallHost::DebugSwitch::QA},
};

} // namespace

// --- caches ---

void QA::clearWebCache()
{
    QNetworkAccessManager *network = ConnectionHost::instance()->networkAccessManager();
    // Both the network manager and its cache may be null. There is nothing to clear then, and the
    // answer is the same "0".
    if (QAbstractNetworkCache *cache = network ? network->cache() : nullptr)
        cache->clear();
    returnString(QStringLiteral("0"));
}

void QA::clearFileCache()
{
    FileCacheManager::instance()->clear();
    returnString(QStringLiteral("0"));
}

void QA::enablePixmapCache()
{
    if (wrongCount(count() != 1))
        return;
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, intParam(0) != 0 ? 1 : 0);
    sendResult();
}

// --- cookies ---

void QA::serializeCookies()
{
    FrontCallHost::instance()->saveCookies();
    returnString(QStringLiteral("0"));
}

void QA::unserializeCookies()
{
    FrontCallHost::instance()->reloadStoredCookies();
    returnString(QStringLiteral("0"));
}

void QA::setAllCookies()
{
    if (wrongCount(count() != 1))
        return;
    // No valid cookie in the text leaves the jar empty.
    FrontCallHost::instance()->replaceCookies(QNetworkCookie::parseCookies(paramValue(0).toUtf8()));
    returnString(QStringLiteral("0"));
}

// Writes each cookie in its full raw form, attributes included, one per line. That is the form
// QNetworkCookie::parseCookies reads, so a script can keep this text and later pass it to
// setAllCookies.
void QA::getAllCookies()
{
    QStringList lines;
    const QList<QNetworkCookie> cookies = FrontCallHost::instance()->allCookies();
    for (const QNetworkCookie &cookie : cookies)
        lines.append(QString::fromUtf8(cookie.toRawForm(QNetworkCookie::Full)));
    beginResult(FCStatus::Ok);
    addStringReturn(1, false, lines.join(QLatin1Char('\n')));
    sendResult();
}

void QA::clearCookies()
{
    FrontCallHost::instance()->clearCookies();
    returnString(QStringLiteral("0"));
}

// --- values of the extension libraries ---

void QA::getExtensionData()
{
    if (wrongCount(count() != 1))
        return;
    beginResult(FCStatus::Ok);
    addStringReturn(1, false, DLL::extensionVariable(paramValue(0)));
    sendResult();
}

void QA::clearExtensionData()
{
    DLL::clearExtensionVariables();
    // The reply carries a status and no values.
    beginResult(FCStatus::Ok);
    sendResult();
}

// --- debug switches and web options ---

void QA::getOrSetLoggingVariable()
{
    // A read needs two parameters and a set needs three. The first check must come before
    // paramValue(0) is looked at, the second once it is known to be a set.
    const int n = count();
    if (wrongCount(n < 2))
        return;
    // Any first word other than "set" is treated as a read.
    const bool setting = paramValue(0) == QLatin1String("set");
    if (wrongCount(setting && n < 3))
        return;
    const QString name = paramValue(1);
    const QString valueText = setting ? paramValue(2) : QString();
    // Exactly these three spellings, in lower case, switch on; every other text switches off.
    const bool value = valueText == QLatin1String("1") || valueText == QLatin1String("yes") ||
                       valueText == QLatin1String("true");
    FrontCallHost *host = FrontCallHost::instance();
    // An unknown name leaves this false, so it answers 0 just like a switch that is off.
    bool result = false;
    for (const DebugSwitchName &entry : debugSwitchNames) {
        if (name != QLatin1String(entry.name))
            continue;
        if (setting)
            host->setDebugSwitch(entry.which, value);
        // Read back from the host even after a set, so the answer is the state the host now
        // reports and not the parameter.
        result = host->debugSwitch(entry.which);
        if (entry.which == FrontCallHost::DebugSwitch::DragAndDrop) {
            std::printf("g_DndDebug:%d\n", result ? 1 : 0);
            // Output to a pipe or file is buffered; without the flush, a program reading it would
            // see the line late.
            std::fflush(stdout);
        }
        break;
    }
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, result ? 1 : 0);
    sendResult();
}

void QA::setWebViewPermission()
{
    if (wrongCount(count() < 2))
        return;
    const QString name = paramValue(0);
    const QMetaEnum features = QMetaEnum::fromType<QWebEnginePage::Feature>();
    bool known = false;
    // The name must be spelled as in the Qt enumeration, for example "Geolocation". The separate
    // flag is used because keyToValue reports an unknown key as -1, which is an int like any
    // other.
    const int feature = features.keyToValue(name.toLatin1().constData(), &known);
    if (!known) {
        // The failure status is the whole reply, so the method returns before a result is begun.
        dispatcher->sendStatus(FCStatus::Failed,
                               QStringLiteral("QWebEnginePage::Feature '%1' not known.").arg(name));
        return;
    }
    // Only 1 is passed on as true; 0, 2 or any other number is passed as false. The answer is what
    // the host returned from this call, as 1 or 0.
    const bool former = FrontCallHost::instance()->setWebPermission(feature, intParam(1) == 1);
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, former ? 1 : 0);
    sendResult();
}

void QA::setIgnoreHvnComponentUrl()
{
    if (wrongCount(count() != 1))
        return;
    // The module's own View, whatever View the calls work on.
    if (View *own = m_ownView.data())
        own->setWebContainerQaOption(intParam(0) != 0);
    // The reply is Ok without values, also when the module has no View and nothing was set.
    beginResult(FCStatus::Ok);
    sendResult();
}

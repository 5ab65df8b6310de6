/*
 * Hands out one process-wide host through a plain pointer, with a built-in default whose answers
 * are neutral: English, no proxy, nothing permitted.
 */
#include "view/widget/webhost.h"

#include <QUrl>

namespace {
WebHost *installedHost = nullptr;
} // namespace

WebHost::~WebHost()
{
    // An installed host that is destroyed takes itself out, and instance() falls back to the
    // default. Destroying some other host leaves the installed one alone.
    if (installedHost == this)
        installedHost = nullptr;
}

WebHost *WebHost::instance()
{
    static WebHost fallback;
    return installedHost ? installedHost : &fallback;
}

void WebHost::install(WebHost *host)
{
    installedHost = host;
}

QString WebHost::language() const
{
    return QStringLiteral("en");
}

bool WebHost::webDebuggingOnStart() const
{
    return false;
}

void WebHost::openDeveloperTools(QWebEngineView *) {}

void WebHost::answerAuthentication(const QUrl &, QAuthenticator *) {}

void WebHost::forgetStoredPassword(const QUrl &) {}

QUrl WebHost::proxyUrl() const
{
    return QUrl();
}

bool WebHost::webPermission(int) const
{
    return false;
}

QMap<QString, QString> WebHost::spellCheckLanguages() const
{
    return {};
}

bool WebHost::allSpellCheckLanguages() const
{
    return false;
}

void WebHost::setAllSpellCheckLanguages(bool) {}

bool WebHost::isTestRunnerMode() const
{
    return false;
}

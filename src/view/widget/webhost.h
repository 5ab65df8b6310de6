// What the browser views need of the client around them: its language, the
// developer tools, the answers to the engine's credential questions, and the
// web options (permissions, spell checking). The shell installs its own; the
// default serves tests and tools.
#pragma once

#include <QMap>
#include <QString>
#include <QUrl>

class QAuthenticator;
class QWebEngineView;

class WebHost
{
public:
    virtual ~WebHost();

    // The installed host, else the default.
    static WebHost *instance();
    // Installs a host (not owned); null goes back to the default.
    static void install(WebHost *host);

    // The client's current language ("en", "fr_FR").
    virtual QString language() const;
    // New views that allow them open their developer tools at once.
    virtual bool webDebuggingOnStart() const;
    virtual void openDeveloperTools(QWebEngineView *view);
    // Fills the authenticator for a page's request (stored credentials or
    // the login box) or leaves it empty when the user cancels.
    virtual void answerAuthentication(const QUrl &url, QAuthenticator *authenticator);
    // Forgets the stored password of the URL's user (else the user stored
    // for its host) on its host.
    virtual void forgetStoredPassword(const QUrl &url);
    // The client's configured proxy, with its credentials; empty when none.
    virtual QUrl proxyUrl() const;
    // The option for a browser feature (QWebEnginePage::Feature, 0 to 7); a
    // feature without one is denied.
    virtual bool webPermission(int feature) const;
    // The spell-check languages, label to dictionary code.
    virtual QMap<QString, QString> spellCheckLanguages() const;
    // Spell checking uses every language of that table.
    virtual bool allSpellCheckLanguages() const;
    virtual void setAllSpellCheckLanguages(bool all);
    // The test runner's window is open: page alerts go to the QA sessions.
    virtual bool isTestRunnerMode() const;
};

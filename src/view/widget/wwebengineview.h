// The client's browser view: its page runs on the shared profile and answers
// the engine's credential and certificate questions through the client;
// permissions come from the client's options, new windows go to the desktop,
// and a restricted page does not navigate on its own.
// WCommonWebView is the name under which the client makes its views;
// WBrowserWindow is a top-level window around one of them.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>

class NetworkAuthentication;
class QAuthenticator;
class QEventLoop;
class QMenu;
class QPrinter;
class QWebEngineNewWindowRequest;

class WWebEnginePage : public QWebEnginePage
{
    Q_OBJECT
public:
    WWebEnginePage(QWebEngineProfile *profile, QObject *parent, bool restricted);

    bool isRestricted() const { return m_restricted; }
    bool navigationAllowed() const { return m_navigationAllowed; }
    void setNavigationAllowed(bool allowed) { m_navigationAllowed = allowed; }

    // The page actions a restricted page does not perform.
    static bool isRestrictedAction(WebAction action);

    void triggerAction(WebAction action, bool checked = false) override;

    // A page may start downloads on its own, one after another: the user is
    // asked only about one that follows their own input on the page's view
    // (within the engine's few seconds of user activation), once per input,
    // and about one at a time. A key held down is one input: its repeats
    // are none.
    void noteUserInput();
    bool takeUserInput();
    // A new window or a clicked link that the page asks for goes to the
    // desktop only on the user's input on the page's view, once per input,
    // as a download does, and at most once a second, however fast the user
    // types; the others are dropped with a log line.
    bool openForUser(const QUrl &url, bool userInitiated);
    // Whether the download of that URL is the client's own load of it.
    bool takeClientNavigation(const QUrl &url);
    bool isAskingForDownload() const { return m_askingForDownload; }
    void setAskingForDownload(bool asking) { m_askingForDownload = asking; }

signals:
    void throwUnloadWarning();
    void testcafeDisconnected();

protected:
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    bool acceptMainFrameNavigation(const QUrl &url, NavigationType type);

    bool m_restricted;
    bool m_navigationAllowed = true;
    bool m_askingForDownload = false;
    // Times of the monotonic clock, -1 for never.
    qint64 m_lastInput = -1;
    qint64 m_lastOpened = -1;
    QUrl m_clientNavigation;
};

class WWebEngineView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit WWebEngineView(QWidget *parent = nullptr, bool restricted = false,
                            bool devToolsAllowed = false);
    ~WWebEngineView() override;

    QWebEngineProfile *profileGuard() const { return m_profileGuard.data(); }
    bool isRestricted() const { return m_restricted; }
    bool devToolsAllowed() const { return m_devToolsAllowed; }
    // The view's own page.
    WWebEnginePage *webPage() const;
    QPrinter *printer() const { return m_printer.get(); }
    // A print job is running and the view waits for its end.
    bool isPrinting() const { return m_printLoop != nullptr; }

    // Emits zoomFactorChanged, then applies the factor.
    virtual void setZoomFactor(double factor);

    // The message of a certificate question, in HTML.
    static QString certificateMessage(const QString &host, const QString &address, int port,
                                      const QString &description);
    // How a certificate is named in the known-hosts file: the Base64 of its
    // SHA-1 digest.
    static QString certificateDigest(const QWebEngineCertificateError &error);
    // Hands the URL to the desktop's handler when its scheme is http, https
    // or mailto; any other is refused with a log line. True when handed on.
    static bool openOnDesktop(const QUrl &url);

signals:
    void throwUnloadWarning();
    void javaScriptResult(QVariant result, int callbackId);
    void loginBoxRequested(NetworkAuthentication *networkAuthentication);
    void urlLoaded(QUrl url);
    void showModelTreeView(QWidget *w);
    void updateFont();
    void zoomFactorChanged(double factor);

public slots:
    void resetZoom();
    void zoomIn();
    void zoomOut();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;

private slots:
    void on_authenticationRequired(const QUrl &requestUrl, QAuthenticator *authenticator);
    void on_proxyAuthenticationRequired(const QUrl &requestUrl, QAuthenticator *authenticator,
                                        const QString &proxyHost);
    void on_cleanCurrentAuthenticationTimeout();
    void onFeaturePermissionRequested(const QUrl &securityOrigin, QWebEnginePage::Feature feature);
    void on_certificateError(const QWebEngineCertificateError &certificateError);
    void newWindowRequested(QWebEngineNewWindowRequest &request);
    void on_pdfPrintingFinished(bool success);
    void on_pdfPrintingFinished(const QString &filePath, bool success);
    void on_printRequested();

private:
    void addSpellCheckEntries(QMenu *menu);
    void selectSpellCheckLanguage(const QString &code);
    void showDeveloperTools();
    void endPrintWait();

    QPointer<QWebEngineProfile> m_profileGuard;
    bool m_restricted;
    bool m_devToolsAllowed;
    QUrl m_currentAuthUrl;
    int m_authAttempts = 0;
    QTimer *m_authTimer;
    // The loop of a running print job lives on the stack of the print slot:
    // a view destroyed meanwhile ends it and goes without it.
    QEventLoop *m_printLoop = nullptr;
    bool m_printingToFile = false;
    std::unique_ptr<QPrinter> m_printer;
};

// Runs the script in the view's page. Unless the id is -1, its result comes
// back as the view's javaScriptResult while the view lives. A missing view
// runs nothing.
void runJavaScriptInView(WWebEngineView *view, const QString &script, int id);

class WCommonWebView : public WWebEngineView
{
    Q_OBJECT
public:
    using WWebEngineView::WWebEngineView;
};

class WBrowserWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit WBrowserWindow(const QString &title, QWidget *parent = nullptr);

    WCommonWebView *view() const { return m_view; }
    QSize sizeHint() const override;

public slots:
    void handleWebViewTitleChanged(const QString &title);

private:
    QString m_baseTitle;
    WCommonWebView *m_view;
};

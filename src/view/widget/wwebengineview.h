// The client's browser view: its page runs on the shared profile and answers
// the engine's credential and certificate questions through the client.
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

class NetworkAuthentication;
class QAuthenticator;

class WWebEnginePage : public QWebEnginePage
{
    Q_OBJECT
public:
    WWebEnginePage(QWebEngineProfile *profile, QObject *parent, bool restricted);

    bool isRestricted() const { return m_restricted; }
    bool navigationAllowed() const { return m_navigationAllowed; }
    void setNavigationAllowed(bool allowed) { m_navigationAllowed = allowed; }

signals:
    void throwUnloadWarning();
    void testcafeDisconnected();

private:
    bool m_restricted;
    bool m_navigationAllowed = true;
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

    // The message of a certificate question, in HTML.
    static QString certificateMessage(const QString &host, const QString &address, int port,
                                      const QString &description);

signals:
    void throwUnloadWarning();
    void javaScriptResult(QVariant result, int callbackId);
    void loginBoxRequested(NetworkAuthentication *networkAuthentication);
    void urlLoaded(QUrl url);
    void showModelTreeView(QWidget *w);
    void updateFont();
    void zoomFactorChanged(double factor);

private slots:
    void on_authenticationRequired(const QUrl &requestUrl, QAuthenticator *authenticator);
    void on_proxyAuthenticationRequired(const QUrl &requestUrl, QAuthenticator *authenticator,
                                        const QString &proxyHost);
    void on_cleanCurrentAuthenticationTimeout();
    void on_certificateError(const QWebEngineCertificateError &certificateError);

private:
    QPointer<QWebEngineProfile> m_profileGuard;
    bool m_restricted;
    bool m_devToolsAllowed;
    QUrl m_currentAuthUrl;
    int m_authAttempts = 0;
    QTimer *m_authTimer;
};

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

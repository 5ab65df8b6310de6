// The one browser profile of the client, shared by every web view: no
// cookies on disk, its cookie store mirrored with the client's own jar, the
// client's language preferences. And the request interceptor a view may set
// on it to notice the pages it waits for.
#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>

class QWebEngineDownloadRequest;
class WWebEngineUrlSchemeHandler;
class WWebEngineView;

class WWebEngineProfile : public QWebEngineProfile
{
    Q_OBJECT
public:
    ~WWebEngineProfile() override;

    // The shared profile, made on first use. Without a parent it goes in a
    // routine of the application's end, after the event loop, when no page
    // is left (the client ends every application before its loop ends).
    static WWebEngineProfile *defaultProfile(QObject *parent = nullptr);
    // The shared profile, or null while none was made.
    static WWebEngineProfile *existingProfile();
    // Sets the shared profile's Accept-Language from the client's language.
    static void setAcceptLanguage(const QString &language);
    // The Accept-Language value for a language and a system locale name.
    static QString acceptLanguageFor(QString language, const QString &systemLocale);
    // The "ostrand-ft" handler made with the profile, or null before.
    static WWebEngineUrlSchemeHandler *schemeHandler();

public slots:
    // Asks where to save; a cancelled dialog leaves the download unaccepted.
    void on_downloadRequested(QWebEngineDownloadRequest *request);

private:
    explicit WWebEngineProfile(QObject *parent);
    void wireCookies();
};

class WWebEngineUrlRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    // The parent view reports what the interceptor finds through its
    // urlLoaded signal.
    WWebEngineUrlRequestInterceptor(WWebEngineView *parent, const QString &appUrl,
                                    const QString &queryItemName, bool rewriteFileTransfer);
    ~WWebEngineUrlRequestInterceptor() override;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
    // Sets this on its view's profile, in place of any earlier one.
    void install();

    QString appUrl() const { return m_appUrl; }
    QString queryItemName() const { return m_queryItemName; }
    bool rewriteFileTransfer() const { return m_rewriteFileTransfer; }

signals:
    void foundApp(QUrl url);

private:
    void reportUrl(const QUrl &url);

    QString m_appUrl;
    QString m_queryItemName;
    bool m_rewriteFileTransfer;
    QPointer<WWebEngineView> m_view;
    // Still set on it when this goes.
    QPointer<QWebEngineProfile> m_profile;
};

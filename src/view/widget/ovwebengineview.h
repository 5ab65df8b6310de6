// The window in which the platform's web client renders one or more
// applications (the Omnivue mode): a browser view, the web socket and web
// channel through which the page reaches the desktop, and for direct
// connections a local web server that hands the page its files.
#pragma once

#include "common/logmessage.h"
#include "view/web/fwebserver.h"
#include "view/widget/wprintablewindow.h"

#include <QPointer>
#include <QSet>
#include <QVariant>

#include <memory>

class FWebServer;
class OVJScriptReceiver;
class QWebChannel;
class QWebEnginePage;
class WCommonWebView;
class WWebEngineView;
class WebChannelServer;
class WebChannelTransport;
class ZoomBox;

class OVWebEngineView : public WPrintableWindow, public FWebServerDelegate
{
    Q_OBJECT
    // The application icon's image name, read by test automation.
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName)

public:
    explicit OVWebEngineView(bool testRunner = false);
    ~OVWebEngineView() override;

    // Every Omnivue window of the process, and the test-runner window (the
    // preset window new top-level applications use) when there is one.
    static const QSet<OVWebEngineView *> &windows();
    static OVWebEngineView *testRunnerWindow();

    void setUpChannel(int connectionNumber, const QString &procId);
    void loadWebClient(const QUrl &url, bool logReplay);
    void initWindow(const QString &settingsPrefix);
    void restoreWindowState(const QString &state);
    bool isNameInUse(const QString &procId) const;
    void endAllConnections();
    void setDarkModeForAll(bool enable);
    void setStoredSettingsForAll(bool enable);
    // The client's font options changed: the owner's web client follows.
    void notifyFontOptionsChanged() { emit fontOptionsChanged(); }

    // The QA player's key target: keys are delivered to the widget that has
    // the focus inside this window, else to the browser view.
    QWidget *qaKeyTarget() const;
    // One press and release of the key on the QA key target.
    void qaKeyClick(int key, Qt::KeyboardModifiers modifiers, const QString &text);

    bool isTestcafe() const { return m_testRunner; }
    WWebEngineView *webEngineView() const;
    QWebEnginePage *page() const;
    OVJScriptReceiver *bridge() const { return m_bridge; }
    // The page's socket; null while no page is connected.
    WebChannelTransport *transport() const;
    ZoomBox *zoomBox() const { return m_zoomBox; }
    quint16 socketPort() const { return m_socketPort; }
    const QString &channelId() const { return m_channelId; }
    FWebServer *webServer() const { return m_webServer; }
    const QString &mainPageName() const { return m_mainPageName; }
    bool isMainPageMissing() const { return m_mainPageMissing; }
    bool isPageSocketReady() const { return m_pageSocketReady; }
    bool isDesktopMultiWindow() const { return m_desktopMultiWindow; }
    void setDesktopMultiWindow(bool on) { m_desktopMultiWindow = on; }
    bool isLegacyWebClient() const { return m_legacyWebClient; }
    void setLegacyWebClient(bool on) { m_legacyWebClient = on; }
    bool closesWithoutAsking() const { return m_closeWithoutAsking; }
    int ownerConnection() const { return m_ownerConnection; }
    int connectionMode() const { return m_connectionMode; }
    int useCount() const { return m_useCount; }
    void setUseCount(int count) { m_useCount = count; }
    const QSet<int> &connections() const { return m_connections; }
    void insertConnectionId(int connectionNumber) { m_connections.insert(connectionNumber); }
    const QString &settingsPrefix() const { return m_settingsPrefix; }
    const QString &imageName() const { return m_imageName; }
    void setImageName(const QString &name) { m_imageName = name; }

    // Scripts run for front calls carry an id from this counter; their
    // values come back as javaScriptResult while the window exists.
    int callCounter() const { return m_callCounter; }
    void setCallCounter(int counter) { m_callCounter = counter; }
    void runJavaScript(const QString &script, int id);

    // --- FWebServerDelegate ---
    void handleRequest(ServerRequest *request) override;
    bool handleMissingFile(ServerRequest *request, FileTransferRequest *transfer) override;
    void serveUrl(FWebServerConnection *connection, const QUrl &url) override;

    // The file a page path asks the runtime for, and the connection asked;
    // empty when the path names no application of this window.
    QString fileNameForPath(const QUrl &url, int *connectionNumber) const;

signals:
    void socketReady();
    void javaScriptResult(const QVariant &result, int id);
    // The window closed.
    void closed();
    void zoomFactorChanged(qreal factor);
    void fontOptionsChanged();

public slots:
    void handleNewConnection();
    void on_LoadFinished(bool ok);
    void on_socketReady();
    void on_writeLog(const QString &procId, LogMessage::MessageType messageType,
                     LogMessage::MessageLevel messageLevel, const QString &message);
    void forceClose();
    // The zoom box's buttons: the browser view's zoom in steps of a tenth.
    void zoomIn();
    void zoomOut();
    void resetZoom();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setZoom(qreal factor);

    int m_connectionMode = 0;
    int m_ownerConnection = -1;
    int m_useCount = 0;
    QString m_channelId;
    FWebServer *m_webServer = nullptr;
    WCommonWebView *m_webView = nullptr;
    quint16 m_socketPort = 0;
    bool m_closeWithoutAsking = false;
    QString m_mainPageName;
    bool m_mainPageMissing = false;
    bool m_pageSocketReady = false;
    bool m_desktopMultiWindow = false;
    bool m_legacyWebClient = false;
    bool m_testRunner = false;
    QString m_settingsPrefix;
    QString m_imageName;
    QSet<int> m_connections;
    WebChannelServer *m_socketServer = nullptr;
    QWebChannel *m_channel = nullptr;
    // The transport deletes itself when the page's socket closes.
    QPointer<WebChannelTransport> m_transport;
    OVJScriptReceiver *m_bridge = nullptr;
    ZoomBox *m_zoomBox = nullptr;
    int m_callCounter = 0;
    // Cleared first thing in the destructor: the page answers the scripts
    // still running while the window is destroyed, and then it must not emit.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

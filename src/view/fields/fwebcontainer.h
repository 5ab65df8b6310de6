// Controller of a web-component field, and of an image shown as a web page.
// It picks the page its widget loads, serves the page's files through its
// own local web server, keeps the component's value and, for a page that
// talks to the client through oICAPI, the web channel to it.
#pragma once

#include "view/fields/fwidget.h"
#include "view/web/fwebserver.h"

#include <QPointer>
#include <QString>
#include <QUrl>

class FileTransferRequest;
class JScriptReceiver;
class QJsonObject;
class QWebChannel;
class WebChannelServer;
class WWebContainer;
class WebChannelTransport;

// The compact JSON object of a component's property tree: members by name,
// values as strings, arrays of their Property values.
QJsonObject propertiesToJson(const Node *dict);

class FWebContainer : public FWidget, public FWebServerDelegate
{
    Q_OBJECT

public:
    // Component kinds.
    enum WebComponentKind { UrlComponent = 0, ScriptComponent = 1 };

    FWebContainer(View *view, const Shared<FormElement> &formElement,
                  const Shared<Decoration> &decoration, QWidget *parent, int kind);
    ~FWebContainer() override;

    WWebContainer *webContainer() const;
    int kind() const { return m_kind; }
    const QString &value() const { return m_value; }
    const QString &qaData() const { return m_qaData; }
    void setQaData(const QString &text) { m_qaData = text; }
    const QString &componentId() const { return m_componentId; }
    const QString &componentTypeName() const { return m_componentTypeName; }
    // Port of the page's web-socket server; -1 without one.
    int socketPort() const;
    JScriptReceiver *receiver() const { return m_receiver; }
    FWebServer *webServer() const { return m_webServer; }
    WebChannelServer *socketServer() const { return m_socketServer; }
    WebChannelTransport *transport() const;
    const QString &mainFile() const { return m_mainFile; }
    const QString &pathPrefix() const { return m_pathPrefix; }
    const QString &loadedUrl() const { return m_loadedUrl; }
    void setLoadedUrl(const QString &url) { m_loadedUrl = url; }
    bool isPageReady() const { return m_flags.pageReady; }
    void setPageReady(bool ready) { m_flags.pageReady = ready; }
    bool hasFileReferences() const { return m_flags.fileReferences; }

    // A WEBCONTAINER record with the application's connection number.
    void writeLog(int level, const QString &text) const;

    QUrl componentUrl(const QUrl &base);
    QString findLocalMainFile(const QUrl &base);
    void loadComponentUrl(const QUrl &url);

    void markPropertiesPending();
    void sendPendingToPage();
    void sendValue(bool urgent);
    // The page's SetData.
    void takeValueFromPage(const QString &value);
    void triggerAction(const QString &name);

    // FWebServerDelegate
    void handleRequest(ServerRequest *request) override;
    bool handleMissingFile(ServerRequest *request, FileTransferRequest *transfer) override;
    void serveUrl(FWebServerConnection *connection, const QUrl &url) override;

    // FWidget
    void updateAttribute(const char *name, const QString &text) override;
    void setFocus() override;
    void editPaste() override;
    void askForValueValidation(bool sendCursor) const override;
    void resetInputState() override;
    void afterUpdateDone() override;
    int getPixelWidth() const override;
    int getPixelHeight() const override;
    bool mustUnsetPalette() const override;

public slots:
    void valueChanged() override;
    void on_FileReceived(FileTransferRequest *transfer, const QByteArray &data);
    void on_FileError(FileTransferRequest *transfer);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_webComponentError(const QString &text);
    void on_webComponentReady();
    void handleNewConnection();
    void on_ICHostReadyCalled();

private:
    QUrl baseUrl() const;
    void registerPending();
    void requestFile(const QString &name, QObject *client);
    int pixelSize(bool horizontal) const;

    int m_kind;
    QString m_value;
    QString m_qaData;
    QString m_componentTypeName;
    QString m_componentId;
    JScriptReceiver *m_receiver = nullptr;
    WebChannelServer *m_socketServer = nullptr;
    QWebChannel *m_channel = nullptr;
    QPointer<QObject> m_transport;
    FWebServer *m_webServer = nullptr;
    QString m_mainFile;
    QString m_pathPrefix;
    QString m_loadedUrl;
    struct Flags
    {
        bool listed : 1 = false;
        bool propertiesPending : 1 = false;
        bool valuePending : 1 = false;
        bool pageReady : 1 = false;
        bool stateChanged : 1 = false;
        bool setByPage : 1 = false;
        bool inValueChanged : 1 = false;
        bool fileReferences : 1 = false;
        bool errorShown : 1 = false;
    } m_flags;
};

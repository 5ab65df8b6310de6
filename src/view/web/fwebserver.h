// The client's local web server. Pages of the embedded browser views get
// their files from its delegate: over loopback sockets guarded by the
// process token, or through the "ostrand-ft" scheme, which finds the
// delegate by the server's port and needs no socket.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class FWebServerConnection;
class FileTransferRequest;
class QFile;
class QTcpServer;
class QTcpSocket;
class QTimer;

// The parsed request a connection hands to its delegate; the connection
// owns it.
struct ServerRequest
{
    QNetworkRequest request;
    QPointer<FWebServerConnection> connection;
};

// Where a server's files come from.
class FWebServerDelegate
{
public:
    virtual ~FWebServerDelegate();

    // A complete request passed the token check.
    virtual void handleRequest(ServerRequest *request) = 0;
    // A wanted file cannot be had (transfer is null for a local file). True
    // when the delegate takes care of the answer; false lets the connection
    // answer 404.
    virtual bool handleMissingFile(ServerRequest *request, FileTransferRequest *transfer) = 0;
    // Provides the file of the URL's path to the connection.
    virtual void serveUrl(FWebServerConnection *connection, const QUrl &url) = 0;
};

// The process-wide table from a listening port to its delegate (GUI thread).
void registerDelegate(int port, FWebServerDelegate *delegate);
void unregisterDelegate(int port);
FWebServerDelegate *delegateForPort(int port);

// The MIME type of a file name by its suffix.
QString mimeTypeForFile(const QString &text);

// The braced UUID made once per process, and the token text
// "Ostrand-__LSID__=<uuid>" a request on the socket road must carry.
const QString &processUuid();
QString cookieToken();

// Path prefixes of files held by the runtime.
namespace WebServerPath {
extern const QString omnivuePrefix;         // "___/"
extern const QString krtMarker;             // "/__krt__/"
extern const QString krtWebComponents;      // "/__krt__/webcomponents/"
extern const QString vmMarker;              // "/__VM__/"
extern const QString vmPrefix;              // "__VM__/"
extern const QString webComponentsFolder;   // "webcomponents/"
extern const QString vmWebComponentsFolder; // "__VM__/webcomponents/"

// Whether a name taken from a page's URL is a file name of the runtime's:
// relative, without "..", no URL and no drive, also once percent-decoded.
// Anything else would have the client or the runtime fetch for the page.
bool isRuntimeFileName(const QString &name);
} // namespace WebServerPath

class FWebServer : public QObject
{
    Q_OBJECT

public:
    FWebServer(QObject *parent, FWebServerDelegate *delegate);
    ~FWebServer() override;

    // The listening port; -1 when none could be had.
    int port() const { return m_port; }
    FWebServerDelegate *delegate() const { return m_delegate; }

    // Request line and headers together stay below this; beyond it: 400.
    static constexpr qsizetype maxHeaderBytes = 64 * 1024;
    // A request not complete within this time is closed (milliseconds).
    static int requestTimeout();
    static void setRequestTimeout(int msec);
    // The address servers listen on; tests give one the machine lacks to
    // see a server find no port.
    static void setListenAddress(const QHostAddress &address);

private slots:
    void handleNewConnection();

private:
    QTcpServer *m_server;
    FWebServerDelegate *m_delegate;
    int m_port = -1;
};

class FWebServerConnection : public QObject
{
    Q_OBJECT

public:
    enum ConnectionState {
        ReadingRequestLine = 0,
        ReadingHeaders = 1,
        ReadingBody = 2,
        RequestComplete = 3,
        Answered = 4,
        SendingContent = 5,
    };

    // Without a socket the connection answers a scheme job (a subclass).
    FWebServerConnection(QObject *parent, QTcpSocket *socket,
                         FWebServerDelegate *delegate = nullptr);
    ~FWebServerConnection() override;

    virtual void serveLocalFile(const QUrl &url);
    virtual bool http404(const QString &path);
    virtual QUrl url() const;

    // Writes the 200 header and paces the body: from the file when one is
    // open, else from the pending data.
    virtual void sendContent(const QString &name, qint64 size);
    bool error(int code, const QString &text);
    void setPendingData(const QByteArray &data) { m_pendingData = data; }

    ServerRequest *request() const { return m_request; }
    ConnectionState state() const { return m_state; }
    QString method() const { return m_method; }
    QString queryText() const { return m_queryText; }
    qint64 bytesSent() const { return m_bytesSent; }
    // The delegate now: on the scheme road looked up again by port, so a
    // delegate that went meanwhile is not reached.
    FWebServerDelegate *delegate() const;

public slots:
    virtual void on_FileReceived(FileTransferRequest *request, const QByteArray &data);
    virtual void on_FileError(FileTransferRequest *request);

protected:
    // Scheme road: the request is the job's URL and the delegate is the one
    // registered for its port.
    void setSchemeRequest(const QUrl &url, int port);
    void log(int level, const QString &text) const;
    QFile *file() const { return m_file; }
    const QByteArray &pendingData() const { return m_pendingData; }
    bool isClosing() const { return m_closing; }

private slots:
    void read();
    void disconnected();
    void bytesWritten(qint64 written);

private:
    void readLines();
    void readRequestLine(const QByteArray &line);
    void readHeaderLine(const QByteArray &line);
    void headersDone();
    void dispatch();
    void timedOut();
    qint64 write(const QByteArray &data);

    ServerRequest *m_request = nullptr;
    QByteArray m_pendingData;
    FWebServerDelegate *m_delegate;
    int m_delegatePort = -1;
    QPointer<QTcpSocket> m_socket;
    QMetaObject::Connection m_bytesWritten;
    QFile *m_file = nullptr;
    QTimer *m_timer = nullptr;
    QByteArray m_buffer;
    qsizetype m_headerBytes = 0;
    ConnectionState m_state = ReadingRequestLine;
    qint64 m_contentLength = 0;
    qint64 m_bodyRead = 0;
    qint64 m_bytesSent = 0;
    bool m_closing = false;
    QString m_method;
    QString m_contentName;
    QString m_queryText;
};

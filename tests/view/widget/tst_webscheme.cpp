// The "ostrand-ft" scheme of the shared profile and its downloads, through the
// real browser engine: a page served by a test delegate loads its script,
// image and data; ports without a server fail; transfers outlive their
// delegate or their job; downloads go where the save dialog says.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "common/dialogrunner.h"
#include "connection/connectionhost.h"
#include "exe-monitor/startup.h"
#include "view/web/fwebserver.h"
#include "view/widget/wwebengineprofile.h"
#include "view/widget/wwebengineurlschemehandler.h"
#include "view/widget/wwebengineview.h"

#include "controller/filetransferrequest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>

#include <memory>

namespace {

// A 2x3 PNG, red.
QByteArray smallPng()
{
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAIAAAADCAIAAAA2iEnWAAAAEklEQVR4nGP4z8"
                                  "DAwMDAAAAc+gL+q4E5KQAAAABJRU5ErkJggg==");
}

// Serves "/local/<name>" from its folder and "/remote/<name>" by a download
// from a loopback HTTP address; anything else is not found.
class PageDelegate : public QObject, public FWebServerDelegate
{
public:
    PageDelegate(const QString &folder, const QString &remoteBase)
        : m_folder(folder)
        , m_remoteBase(remoteBase)
        , server(nullptr, this)
    {}
    void handleRequest(ServerRequest *request) override
    {
        if (request->connection)
            serveUrl(request->connection, request->request.url());
    }
    bool handleMissingFile(ServerRequest *, FileTransferRequest *) override { return false; }
    void serveUrl(FWebServerConnection *connection, const QUrl &url) override
    {
        ++served;
        const QString path = url.path();
        if (path.startsWith(QLatin1String("/local/")))
            connection->serveLocalFile(QUrl::fromLocalFile(m_folder + path.mid(6)));
        else if (path.startsWith(QLatin1String("/remote/")))
            FileTransferRequest::create(nullptr, connection, m_remoteBase + path.mid(7));
        else
            connection->http404(path);
    }
    QString base() const { return QStringLiteral("ostrand-ft://127.0.0.1:%1").arg(server.port()); }

    int served = 0;

private:
    QString m_folder;
    QString m_remoteBase;

public:
    FWebServer server;
};

// Answers HTTP requests from a table, or holds them until told.
class HttpPeer : public QTcpServer
{
public:
    HttpPeer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    m_buffers[socket] += socket->readAll();
                    if (!m_buffers[socket].contains("\r\n\r\n"))
                        return;
                    const QByteArray line = m_buffers[socket].left(m_buffers[socket].indexOf('\r'));
                    const QByteArray path = line.split(' ').value(1);
                    if (hold)
                        held << socket;
                    else
                        answer(socket, path);
                });
                // A later socket may get this one's address: its buffer goes first.
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    m_buffers.remove(socket);
                    socket->deleteLater();
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    void answer(QTcpSocket *socket, const QByteArray &path)
    {
        const auto found = files.constFind(path);
        if (found == files.constEnd()) {
            socket->write(
                "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else {
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(found->size()) +
                "\r\nConnection: close\r\n\r\n" + *found);
        }
        socket->disconnectFromHost();
    }
    void releaseAll()
    {
        for (QTcpSocket *socket : std::as_const(held))
            if (socket)
                answer(socket, "/data.txt");
        held.clear();
    }

    QHash<QByteArray, QByteArray> files;
    bool hold = false;
    QList<QPointer<QTcpSocket>> held;

private:
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace

// The shell's default parent of windows, a widget of its own here.
class ShellHost : public ConnectionHost
{
public:
    QWidget *defaultParent() override { return parent.get(); }
    std::unique_ptr<QWidget> parent = std::make_unique<QWidget>();
};

class TstWebScheme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pageLoadsFromItsDelegate();
    void urlsWithoutServer_data();
    void urlsWithoutServer();
    void delegateGoneWhileTransferWaits();
    void jobGoneBeforeTheAnswer();
    void download_data();
    void download();
    void downloadsThePageStarts();

private:
    QVariant run(QWebEngineView &view, const QString &script);
    bool loadPage(QWebEngineView &view, const QUrl &url);

    QTemporaryDir m_dir;
    HttpPeer m_peer;
    ShellHost m_host;
};

void TstWebScheme::initTestCase()
{
    ConnectionHost::install(&m_host);
    QVERIFY(m_peer.listen(QHostAddress::LocalHost, 0));
    m_peer.files.insert("/data.txt", "remote data");
    m_peer.files.insert("/lib.js", "window.remoteRan = 7;");
    QFile page(m_dir.filePath(QStringLiteral("page.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>scheme page</title>"
               "<script src=\"app.js\"></script><script src=\"../remote/lib.js\"></script>"
               "</head><body><img id=\"i\" src=\"pic.png\"></body></html>");
    page.close();
    QFile script(m_dir.filePath(QStringLiteral("app.js")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("window.scriptRan = 42;");
    script.close();
    QFile png(m_dir.filePath(QStringLiteral("pic.png")));
    QVERIFY(png.open(QIODevice::WriteOnly));
    png.write(smallPng());
    png.close();
}

void TstWebScheme::cleanupTestCase()
{
    DialogRunner::setFileAnswerer({});
    ConnectionHost::install(nullptr);
}

QVariant TstWebScheme::run(QWebEngineView &view, const QString &script)
{
    QVariant result;
    bool done = false;
    view.page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!waitUntil([&] { return done; }, 20000))
        return QStringLiteral("no script result");
    return result;
}

bool TstWebScheme::loadPage(QWebEngineView &view, const QUrl &url)
{
    QSignalSpy finished(&view, &QWebEngineView::loadFinished);
    view.load(url);
    if (!finished.wait(30000))
        return false;
    return finished.at(0).at(0).toBool();
}

// XMLHttpRequest from the page; window[name] becomes "status text type" or
// "error".
static QString xhr(const QString &name, const QString &url)
{
    return QStringLiteral("window.%1='pending';(function(){var r=new XMLHttpRequest();"
                          "r.onload=function(){window.%1=r.status+' '+r.responseText+' '+"
                          "r.getResponseHeader('Content-Type');};"
                          "r.onerror=function(){window.%1='error';};"
                          "r.open('GET','%2');r.send();})();")
        .arg(name, url);
}

void TstWebScheme::pageLoadsFromItsDelegate()
{
    PageDelegate delegate(m_dir.path(), m_peer.base());
    QVERIFY(delegate.server.port() > 0);
    WCommonWebView view;
    QVERIFY(WWebEngineProfile::schemeHandler());
    QCOMPARE(view.page()->profile()->urlSchemeHandler("ostrand-ft"),
             WWebEngineProfile::schemeHandler());
    QVERIFY(loadPage(view, QUrl(delegate.base() + QStringLiteral("/local/page.html"))));
    QCOMPARE(view.title(), QStringLiteral("scheme page"));
    QCOMPARE(run(view, QStringLiteral("window.scriptRan")).toInt(), 42);
    QCOMPARE(run(view, QStringLiteral("window.remoteRan")).toInt(), 7);
    QTRY_COMPARE_WITH_TIMEOUT(
        run(view, QStringLiteral("document.getElementById('i').naturalWidth")).toInt(), 2, 10000);
    QCOMPARE(run(view, QStringLiteral("document.getElementById('i').naturalHeight")).toInt(), 3);

    // Data by XMLHttpRequest (fetch() of this scheme fails on this engine),
    // its type from its name.
    run(view, xhr(QStringLiteral("remote"), delegate.base() + QStringLiteral("/remote/data.txt")));
    run(view, xhr(QStringLiteral("missing"), delegate.base() + QStringLiteral("/local/none.txt")));
    QTRY_COMPARE_WITH_TIMEOUT(run(view, QStringLiteral("window.remote")).toString(),
                              QStringLiteral("200 remote data text/plain"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(run(view, QStringLiteral("window.missing")).toString(),
                              QStringLiteral("error"), 20000);
}

void TstWebScheme::urlsWithoutServer_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("no port") << QStringLiteral("ostrand-ft://127.0.0.1/local/page.html");
    // A port no server of ours holds.
    QTcpServer unused;
    QVERIFY(unused.listen(QHostAddress::LocalHost, 0));
    QTest::newRow("port without server")
        << QStringLiteral("ostrand-ft://127.0.0.1:%1/local/page.html").arg(unused.serverPort());
}

void TstWebScheme::urlsWithoutServer()
{
    QFETCH(QString, address);
    PageDelegate delegate(m_dir.path(), m_peer.base());
    WCommonWebView view;
    QVERIFY(loadPage(view, QUrl(delegate.base() + QStringLiteral("/local/page.html"))));
    const int served = delegate.served;
    run(view, xhr(QStringLiteral("nowhere"), address));
    QTRY_COMPARE_WITH_TIMEOUT(run(view, QStringLiteral("window.nowhere")).toString(),
                              QStringLiteral("error"), 20000);
    QCOMPARE(delegate.served, served);
    // As a page of its own it does not load either.
    WCommonWebView other;
    QVERIFY(!loadPage(other, QUrl(address)));
}

void TstWebScheme::delegateGoneWhileTransferWaits()
{
    auto delegate = std::make_unique<PageDelegate>(m_dir.path(), m_peer.base());
    const QString base = delegate->base();
    WCommonWebView view;
    QVERIFY(loadPage(view, QUrl(base + QStringLiteral("/local/page.html"))));
    m_peer.held.clear();
    m_peer.hold = true;
    run(view, xhr(QStringLiteral("late"), base + QStringLiteral("/remote/data.txt")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_peer.held.isEmpty(), 20000);
    delegate.reset();
    m_peer.hold = false;
    m_peer.releaseAll();
    // The transfer still answers its job; nothing reaches the gone delegate.
    QTRY_COMPARE_WITH_TIMEOUT(run(view, QStringLiteral("window.late")).toString(),
                              QStringLiteral("200 remote data text/plain"), 20000);
}

void TstWebScheme::jobGoneBeforeTheAnswer()
{
    PageDelegate delegate(m_dir.path(), m_peer.base());
    auto view = std::make_unique<WCommonWebView>();
    QVERIFY(loadPage(*view, QUrl(delegate.base() + QStringLiteral("/local/page.html"))));
    m_peer.held.clear();
    m_peer.hold = true;
    run(*view,
        xhr(QStringLiteral("dropped"), delegate.base() + QStringLiteral("/remote/data.txt")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_peer.held.isEmpty(), 20000);
    const QPointer<QTcpSocket> waiting = m_peer.held.first();
    // The page goes with its job and the job with its connection, whose
    // transfer is then called off: the peer sees its request go.
    view.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!waiting, 20000);
    m_peer.hold = false;
    m_peer.releaseAll();
    // The answer finds nobody to give it to; the next page still loads.
    WCommonWebView next;
    QVERIFY(loadPage(next, QUrl(delegate.base() + QStringLiteral("/local/page.html"))));
    QCOMPARE(run(next, QStringLiteral("window.scriptRan")).toInt(), 42);
}

void TstWebScheme::download_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("cancelled") << false;
}

void TstWebScheme::download()
{
    QFETCH(bool, save);
    const QString python =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        QSKIP("python3 is installed by scripts/install-deps.sh");
    QTemporaryDir served;
    const QByteArray content = QByteArray("downloaded bytes ").repeated(100);
    QFile file(served.filePath(QStringLiteral("report.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    QProcess server;
    server.setWorkingDirectory(served.path());
    server.start(python,
                 {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                  QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("0")});
    QVERIFY(server.waitForStarted(10000));
    QByteArray banner;
    QTRY_VERIFY_WITH_TIMEOUT((banner += server.readAllStandardOutput()).contains("port "), 20000);
    const int port = banner.mid(banner.indexOf("port ") + 5).split(' ').value(0).toInt();
    QVERIFY(port > 0);

    QTemporaryDir saveDir;
    const QString target = saveDir.filePath(QStringLiteral("chosen name.bin"));
    QList<DialogRunner::FileRequest> asked;
    DialogRunner::setFileAnswerer([&](const DialogRunner::FileRequest &request) {
        asked << request;
        return save ? QStringList{target} : QStringList();
    });

    WCommonWebView view;
    QWebEngineProfile *profile = view.page()->profile();
    QPointer<QWebEngineDownloadRequest> download;
    bool accepted = false;
    // Runs after the profile's own handler.
    auto seen = connect(profile, &QWebEngineProfile::downloadRequested, this,
                        [&](QWebEngineDownloadRequest *request) {
                            download = request;
                            accepted =
                                request->state() != QWebEngineDownloadRequest::DownloadRequested;
                        });
    const QString defaultFolder = profile->downloadPath();
    view.load(QUrl(QStringLiteral("http://127.0.0.1:%1/report.bin").arg(port)));
    QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty(), 30000);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).kind, DialogRunner::FileKind::SaveFile);
    QCOMPARE(asked.at(0).title, QStringLiteral("Save as"));
    QCOMPARE(asked.at(0).filter, QString());
    QCOMPARE(asked.at(0).directory, defaultFolder);
    // Over the shell's default parent, not the window of the page.
    QCOMPARE(asked.at(0).parent, m_host.parent.get());
    QCOMPARE(accepted, save);
    if (save) {
        QVERIFY(download);
        QTRY_VERIFY_WITH_TIMEOUT(download->isFinished(), 30000);
        QCOMPARE(download->state(), QWebEngineDownloadRequest::DownloadCompleted);
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), content);
    } else {
        // The engine drops the unaccepted download.
        QTRY_VERIFY(!download || download->state() == QWebEngineDownloadRequest::DownloadCancelled);
        QVERIFY(QDir(saveDir.path()).entryList(QDir::Files).isEmpty());
    }
    disconnect(seen);
    DialogRunner::setFileAnswerer({});
    server.kill();
    server.waitForFinished(5000);
}

// The page's own downloads: no question without the user's input, then one
// per input, however many the page starts.
void TstWebScheme::downloadsThePageStarts()
{
    WCommonWebView view;
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Connected after the profile's own handler: counts what it has seen.
    QSignalSpy requests(view.page()->profile(), &QWebEngineProfile::downloadRequested);
    int asked = 0;
    // The engine hands the page's next download over only once the question
    // is answered (measured): the box cannot be asked twice at a time.
    DialogRunner::setFileAnswerer([&](const DialogRunner::FileRequest &) {
        ++asked;
        return QStringList();
    });
    // Each call of next() starts one download, the next one only once the
    // engine has handed the one before over: of downloads a page starts
    // 20 ms apart, a loaded machine's engine now and then never hands one
    // over at all (measured).
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.setHtml(QStringLiteral(
        "<html><body style=\"margin:0;height:100vh\" "
        "onclick=\"if (event.target === document.body) next()\"><script>var i = 0; "
        "function next() { var a = document.createElement('a'); a.download = 'f' + i + "
        "'.txt'; a.href = 'data:text/plain,' + i++; document.body.appendChild(a); "
        "a.click(); }</script></body></html>"));
    QVERIFY(waitUntil([&] { return !loaded.isEmpty(); }, 20000));
    QVERIFY(loaded.first().value(0).toBool());
    const auto pageStartsNext = [&] {
        const qsizetype before = requests.size();
        view.page()->runJavaScript(QStringLiteral("next()"));
        return waitUntil([&] { return requests.size() == before + 1; }, 20000);
    };
    for (int i = 0; i < 4; ++i)
        QVERIFY(pageStartsNext());
    QCOMPARE(asked, 0);
    // The click starts one, the page three more after it.
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, QPoint(200, 150));
    QVERIFY(waitUntil([&] { return requests.size() == 5; }, 20000));
    QCOMPARE(asked, 1);
    for (int i = 0; i < 3; ++i)
        QVERIFY(pageStartsNext());
    QCOMPARE(asked, 1);
    DialogRunner::setFileAnswerer({});
}

int main(int argc, char **argv)
{
    IsolatedHome home;
    registerFileTransferScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    int result;
    {
        TstWebScheme test;
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_webscheme.moc"

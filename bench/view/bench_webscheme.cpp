// A page that loads 300 small scripts through the "ostrand-ft" scheme from a
// delegate serving local files, beside the same page and files from file://
// (the floor: the engine's own loading of local files).
#include "../benchmain.h"
#include "common/logmessage.h"
#include "connection/connectionhost.h"
#include "exe-monitor/startup.h"
#include "view/web/fwebserver.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>

#include <functional>

namespace {

constexpr int fileCount = 300;

class QuietHost : public ConnectionHost
{
public:
    void writeLog(const LogMessage &) override {}
};

class FolderDelegate : public FWebServerDelegate
{
public:
    explicit FolderDelegate(const QString &folder)
        : m_folder(folder)
    {}
    void handleRequest(ServerRequest *request) override
    {
        if (request->connection)
            serveUrl(request->connection, request->request.url());
    }
    bool handleMissingFile(ServerRequest *, FileTransferRequest *) override { return false; }
    void serveUrl(FWebServerConnection *connection, const QUrl &url) override
    {
        connection->serveLocalFile(QUrl::fromLocalFile(m_folder + url.path()));
    }

private:
    QString m_folder;
};

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        QByteArray page = "<html><head><title>p</title>";
        for (int i = 0; i < fileCount; ++i) {
            const QByteArray name = "f" + QByteArray::number(i) + ".js";
            QFile file(dir.filePath(QString::fromLatin1(name)));
            file.open(QIODevice::WriteOnly);
            file.write("window.loaded = (window.loaded || 0) + 1; // " + QByteArray(200, 'x') +
                       "\n");
            page += "<script src=\"" + name + "\"></script>";
        }
        page += "</head><body></body></html>";
        QFile file(dir.filePath(QStringLiteral("page.html")));
        file.open(QIODevice::WriteOnly);
        file.write(page);
    }
    return dir;
}

// Loads and waits for the end; true when the page loaded.
bool load(QWebEngineView &view, const std::function<void()> &start)
{
    QEventLoop loop;
    bool ok = false;
    auto done = QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    start();
    loop.exec();
    QObject::disconnect(done);
    return ok;
}

void loadAll(benchmark::State &state, const QString &base)
{
    WCommonWebView view;
    for (auto _ : state) {
        if (!load(view, [&] { view.load(QUrl(base + QStringLiteral("/page.html"))); })) {
            state.SkipWithError("page did not load");
            break;
        }
        // A blank page in between, so the next load starts afresh.
        state.PauseTiming();
        load(view, [&] { view.setHtml(QStringLiteral("<html></html>")); });
        state.ResumeTiming();
    }
}

void BM_SchemePage300(benchmark::State &state)
{
    FolderDelegate delegate(folder().path());
    FWebServer server(nullptr, &delegate);
    loadAll(state, QStringLiteral("ostrand-ft://127.0.0.1:%1").arg(server.port()));
}
BENCHMARK(BM_SchemePage300)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FilePage300Floor(benchmark::State &state)
{
    loadAll(state, QUrl::fromLocalFile(folder().path()).toString());
}
BENCHMARK(BM_FilePage300Floor)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    registerFileTransferScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QuietHost host;
    ConnectionHost::install(&host);
    return runBenchmarks(argc, argv);
}

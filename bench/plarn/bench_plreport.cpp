// A report arriving over loopback TCP: first byte to page 0 drawn for a
// 1,000-page report, beside sending the header and first page alone and
// drawing that document directly (the floor). Then a 10,000-page report
// loaded from a file: the heap it keeps beside its size (page bytes stay in
// the spool), and drawing its last page, then its first.

#include "plreportmanager.h"
#include "svg/qtsvgrenderer.h"

#include <malloc.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray header()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"595\" height=\"842\">\n<pageSet>\n";
}

QByteArray page(int index)
{
    QByteArray s = "<page><g id=\"p" + QByteArray::number(index) + "\">";
    for (int row = 0; row < 40; ++row)
        s += "<rect x=\"30\" y=\"" + QByteArray::number(40 + row * 19) +
             "\" width=\"535\" height=\"12\" fill=\"#e0e0e0\" stroke=\"black\"/>"
             "<text x=\"36\" y=\"" +
             QByteArray::number(50 + row * 19) + "\" font-size=\"9\">Row " +
             QByteArray::number(row) + " of page " + QByteArray::number(index) + "</text>";
    return s + "</g></page>\n";
}

QByteArray report(int pages)
{
    QByteArray s = header();
    for (int i = 0; i < pages; ++i)
        s += page(i);
    return s + "</pageSet>\n</svg>\n";
}

// Heap bytes in use: unlike the resident set, memory freed by an earlier
// benchmark and reused here does not hide the report's own.
double heapInUse()
{
    return double(mallinfo2().uordblks);
}

void drawInto(PLReport *r, int index)
{
    QImage image(595, 842, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    r->render(&painter, index);
}

void BM_LoopbackFirstPageDrawn(benchmark::State &state)
{
    const QByteArray stream = report(1000);
    auto *manager = PLReportManager::getInstance();
    manager->listenAt(0, false);
    for (auto _ : state) {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, quint16(manager->getListenPort()));
        client.waitForConnected();
        bool drawn = false;
        auto connection = QObject::connect(manager, &PLReportManager::loadedPage, manager,
                                           [&](PLReport *r, int index) {
                                               if (index == 0) {
                                                   drawInto(r, 0);
                                                   drawn = true;
                                               }
                                           });
        client.write(stream);
        while (!drawn)
            QCoreApplication::processEvents();
        state.PauseTiming();
        QObject::disconnect(connection);
        // The report reads on this thread: the rest goes out through the loop.
        while (client.bytesToWrite() > 0)
            QCoreApplication::processEvents();
        client.disconnectFromHost();
        while (!manager->getLoadingReports().isEmpty())
            QCoreApplication::processEvents();
        for (PLReport *r : manager->getReports())
            delete r;
        state.ResumeTiming();
    }
    state.SetLabel("1,000 pages, " + std::to_string(stream.size() / 1024) + " KB");
}
BENCHMARK(BM_LoopbackFirstPageDrawn)->Unit(benchmark::kMillisecond);

// The floor: the header and page 0 alone over the same loopback, drawn by
// the renderer straight from the bytes.
void BM_FloorHeaderAndFirstPage(benchmark::State &state)
{
    const QByteArray stream = header() + page(0) + "</pageSet>\n</svg>\n";
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    for (auto _ : state) {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        client.waitForConnected();
        server.waitForNewConnection(1000);
        QTcpSocket *peer = server.nextPendingConnection();
        client.write(stream);
        client.flush();
        QByteArray received;
        while (received.size() < stream.size()) {
            peer->waitForReadyRead(1000);
            received += peer->readAll();
        }
        QtSvgRenderer renderer;
        renderer.load(received);
        QImage image(595, 842, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        delete peer;
    }
}
BENCHMARK(BM_FloorHeaderAndFirstPage)->Unit(benchmark::kMillisecond);

void BM_TenThousandPages(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xml"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(header());
        for (int i = 0; i < 10000; ++i)
            file.write(page(i));
        file.write("</pageSet>\n</svg>\n");
    }
    const double size = double(QFileInfo(path).size());
    auto *manager = PLReportManager::getInstance();
    const double before = heapInUse();
    QString error;
    manager->loadReport(path, error, true);
    PLReport *r = manager->getReports().last();
    const double after = heapInUse();
    for (auto _ : state) {
        drawInto(r, 9999);
        drawInto(r, 0);
    }
    state.counters["report_MB"] = size / 1e6;
    state.counters["heap_growth_MB"] = (after - before) / 1e6;
    delete r;
}
BENCHMARK(BM_TenThousandPages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PLReportManager::deleteInstance();
    return 0;
}

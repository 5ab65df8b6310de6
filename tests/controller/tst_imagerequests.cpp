// Images of nodes through the View's image factory, with the files coming
// from the runtime stand-in over loopback: one transfer per name, the latest
// request of a node, backgrounds, the kind of picture, large images decoded
// between show passes, and a window icon read back.
#include "../common/isolatedhome.h"
#include "../view/recordingnode.h"
#include "common/filecachemanager.h"
#include "connection/cbesocket.h"
#include "connection/frontendid.h"
#include "controller/krtfiletransfermanager.h"
#include "runtimepeer.h"
#include "sessionfixture.h"
#include "view/core/showscheduler.h"
#include "view/core/view.h"
#include "view/styles/nimagefont.h"
#include "view/styles/pixmapfactory.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

class Listener : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        CBESocket::createConnection(descriptor);
    }
};

// Records what the factory hands over: "pixmap|svg|movie NAME TYPE", and for
// a pixmap its width.
class ImageNode : public RecordingNode
{
public:
    using RecordingNode::RecordingNode;

    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply, pixmapType type) override
    {
        deliveries.append(
            QStringLiteral("pixmap %1 %2 %3%4")
                .arg(name)
                .arg(int(type))
                .arg(pixmap.isNull() ? QStringLiteral("null") : QString::number(pixmap.width()))
                .arg(apply ? QStringLiteral(" background") : QString()));
        if (factory)
            deliveries.last() += QStringLiteral(" left=%1").arg(factory->deferredCount());
        if (onPixmap)
            onPixmap(name);
        return true;
    }
    void setSVG(const QByteArray &, const QString &name, bool, pixmapType type) override
    {
        deliveries.append(QStringLiteral("svg %1 %2").arg(name).arg(int(type)));
    }
    void setMovie(const QByteArray &, const QString &name, bool, pixmapType type) override
    {
        deliveries.append(QStringLiteral("movie %1 %2").arg(name).arg(int(type)));
    }
    void setSVGByFile(const QString &file, const QString &name, bool, pixmapType type) override
    {
        deliveries.append(QStringLiteral("glyph %1 %2 %3").arg(file, name).arg(int(type)));
    }

    QStringList deliveries;
    // When set, each picture records how many large images still wait.
    const PixMapFactory *factory = nullptr;
    // Runs at each picture, with its name.
    std::function<void(const QString &)> onPixmap;
};

QByteArray imageBytes(int width, int height, QColor color, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray pngBytes(int width, int height, QColor color)
{
    return imageBytes(width, height, color, "PNG");
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

QString imageMagick()
{
    if (QFileInfo::exists(QStringLiteral("/usr/bin/convert")))
        return QStringLiteral("/usr/bin/convert");
    return QStandardPaths::findExecutable(QStringLiteral("convert"));
}

} // namespace

class TestImageRequests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void kindOfPicture_data();
    void kindOfPicture();
    void svgByName_data();
    void svgByName();
    void oneTransferPerName();
    void latestRequestOnly();
    void backgroundKeepsNodesRequest();
    void failedTransferGivesNotFound();
    void requestDuringResolveFollows();
    void scrolledMatrixCell();
    void cachedCopyShownThenConfirmed();
    void referenceNeedsCopysSizeAndTime_data();
    void referenceNeedsCopysSizeAndTime();
    void oldRuntimeComparesContent();
    void deferredDecoding();
    void windowIconFromRuntimeFile();
    void imageFontStyles_data();
    void imageFontStyles();
    void fontImagesWaitForLastLookup();
    void glyphColoursByName_data();
    void glyphColoursByName();

private:
    void startPeer(const QByteArray &script = QByteArray(),
                   const QString &runtimeVersion = QStringLiteral("3.20.05"));
    ImageNode *node(int id);
    PixMapFactory *factory() const { return m_frontEnd->view()->pixMapFactory(); }
    int asks() const;

    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<RuntimePeer> m_peer;
    QPointer<CFEAui> m_frontEnd;
    QTemporaryDir m_runtime;
};

void TestImageRequests::initTestCase()
{
    CFEAui::install();
    QVERIFY(m_runtime.isValid());
    const QString convert = imageMagick();
    QVERIFY2(!convert.isEmpty(), "ImageMagick's convert is needed for the GIF fixtures");
    QCOMPARE(QProcess::execute(convert, {QStringLiteral("-size"), QStringLiteral("8x8"),
                                         QStringLiteral("xc:red"), QStringLiteral("xc:blue"),
                                         QStringLiteral("-loop"), QStringLiteral("0"),
                                         m_runtime.filePath(QStringLiteral("two.gif"))}),
             0);
    QCOMPARE(QProcess::execute(convert, {QStringLiteral("-size"), QStringLiteral("8x8"),
                                         QStringLiteral("xc:green"),
                                         m_runtime.filePath(QStringLiteral("one.gif"))}),
             0);
    QCOMPARE(QProcess::execute(convert, {QStringLiteral("-size"), QStringLiteral("5x4"),
                                         QStringLiteral("xc:yellow"),
                                         m_runtime.filePath(QStringLiteral("pic.bmp"))}),
             0);
    const QByteArray svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                           "width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\"/></svg>\n";
    QVERIFY(writeFile(m_runtime.filePath(QStringLiteral("shape.svg")), svg));
    QVERIFY(writeFile(m_runtime.filePath(QStringLiteral("vector.img")), svg));
    QVERIFY(writeFile(m_runtime.filePath(QStringLiteral("plain.Svg")), pngBytes(3, 3, Qt::red)));
    QVERIFY(writeFile(m_runtime.filePath(QStringLiteral("a.png")), pngBytes(6, 6, Qt::red)));
    QVERIFY(writeFile(m_runtime.filePath(QStringLiteral("b.png")), pngBytes(7, 7, Qt::blue)));
    QVERIFY(writeFile(m_runtime.filePath(QStringLiteral("noimage.png")), "these are no pixels"));
}

void TestImageRequests::init()
{
    m_host = std::make_unique<RecordingHost>();
    m_listener = std::make_unique<Listener>();
    QVERIFY(m_listener->listen(QHostAddress::LocalHost, 0));
    m_host->port = m_listener->serverPort();
    FileCacheManager::instance()->clear();
}

void TestImageRequests::cleanup()
{
    m_peer.reset();
    m_listener.reset();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    m_host.reset();
}

void TestImageRequests::startPeer(const QByteArray &script, const QString &runtimeVersion)
{
    RuntimePeer::Options options;
    options.port = m_listener->serverPort();
    options.frontEndId = frontEndId();
    options.fileTransfer = true;
    options.filesDir = m_runtime.path();
    options.runtimeVersion = runtimeVersion;
    m_peer = std::make_unique<RuntimePeer>(options);
    m_peer->setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {}}}\n" + script));
    QSignalSpy handshake(m_peer.get(), &RuntimePeer::handshakeDone);
    m_peer->start();
    QVERIFY(handshake.wait(5000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    m_frontEnd = CFEAui::frontEnds().first();
    QTRY_VERIFY(m_frontEnd->view() && m_frontEnd->view()->userInterfaceNode());
}

ImageNode *TestImageRequests::node(int id)
{
    View *view = m_frontEnd->view();
    return new ImageNode(view, view->userInterfaceNode(), id, "Image");
}

int TestImageRequests::asks() const
{
    int count = 0;
    for (const RuntimePeer::Message &m : m_peer->received())
        count += m.type == 5 && RuntimePeer::fileFrameText(m.data).startsWith("GETFILE");
    return count;
}

void TestImageRequests::kindOfPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("delivery");
    QTest::newRow("svg suffix") << "shape.svg"
                                << "svg shape.svg 2";
    QTest::newRow("svg content") << "vector.img"
                                 << "svg vector.img 2";
    QTest::newRow("mixed-case suffix, png content") << "plain.Svg"
                                                    << "pixmap plain.Svg 2 3";
    QTest::newRow("two-frame gif") << "two.gif"
                                   << "movie two.gif 2";
    QTest::newRow("one-frame gif") << "one.gif"
                                   << "pixmap one.gif 2 8";
    QTest::newRow("bmp") << "pic.bmp"
                         << "pixmap pic.bmp 2 5";
    QTest::newRow("no image, with dots") << "noimage.png"
                                         << "pixmap noimage.png 0 12";
}

// SVG by suffix or by content, animations by frame count, pictures, and bytes
// that are no image given as not found (the three dots with dotdot).
void TestImageRequests::kindOfPicture()
{
    QFETCH(QString, name);
    QFETCH(QString, delivery);
    startPeer();
    ImageNode *n = node(10);
    factory()->requestPixmap(NodePointer(n), name, true, false);
    QTRY_COMPARE_WITH_TIMEOUT(n->deliveries.size(), 2, 10000);
    QCOMPARE(n->deliveries.first(), QStringLiteral("pixmap dot-dot-dot 1 12"));
    QCOMPARE(n->deliveries.last(), delivery);
    QVERIFY(!n->flags().imagePending);
    QCOMPARE(factory()->pendingNameCount(), 0);
}

void TestImageRequests::svgByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("svg");
    QTest::newRow("suffix") << "shape.svg" << true;
    QTest::newRow("capital suffix") << "shape.SVG" << true;
    QTest::newRow("mixed-case suffix") << "plain.Svg" << false;
    QTest::newRow("reference") << "__VM__/icons/a.svg?s=1&t=2" << true;
    QTest::newRow("png reference") << "__VM__/icons/a.png?s=1&t=2" << false;
    QTest::newRow("svg only in the query") << "__VM__/icons/a.png?x=.svg" << false;
    QTest::newRow("svg only in a folder") << "dir.svg/a.png" << false;
    QTest::newRow("fragment after the suffix") << "x.svg#f" << true;
    QTest::newRow("escaped letters") << "a.%73vg" << true;
    QTest::newRow("escaped capitals") << "a.%53VG" << true;
    QTest::newRow("escaped dot only") << "a%2Esvg" << false;
    QTest::newRow("no dot") << "svg" << false;
    QTest::newRow("plain png") << "icons/a.png" << false;
}

// The suffix as the name's URL path has it; PNG bytes, so that only the
// name can tell.
void TestImageRequests::svgByName()
{
    QFETCH(QString, name);
    QFETCH(bool, svg);
    QCOMPARE(PixMapFactory::isSvgImage(pngBytes(2, 2, Qt::red), name), svg);
    QVERIFY(PixMapFactory::isSvgImage("<?xml version=\"1.0\"?><svg width=\"1\"/>", name));
}

// Two nodes asking for one name while its transfer runs: one ask, both served.
void TestImageRequests::oneTransferPerName()
{
    startPeer();
    m_peer->setHolding(true);
    ImageNode *first = node(10);
    ImageNode *second = node(11);
    factory()->requestPixmap(NodePointer(first), QStringLiteral("a.png"), false, false);
    factory()->requestPixmap(NodePointer(second), QStringLiteral("a.png"), false, false);
    // The same request again starts nothing new.
    factory()->requestPixmap(NodePointer(first), QStringLiteral("a.png"), false, false);
    QTRY_COMPARE(m_peer->heldCount(), 1);
    m_peer->release();
    QTRY_COMPARE(first->deliveries, QStringList(QStringLiteral("pixmap a.png 2 6")));
    QTRY_COMPARE(second->deliveries, QStringList(QStringLiteral("pixmap a.png 2 6")));
    QCOMPARE(asks(), 1);
}

// A node that asks for A and then B before A arrives shows B only.
void TestImageRequests::latestRequestOnly()
{
    startPeer();
    m_peer->setHolding(true);
    ImageNode *n = node(10);
    factory()->requestPixmap(NodePointer(n), QStringLiteral("a.png"), false, false);
    factory()->requestPixmap(NodePointer(n), QStringLiteral("b.png"), false, false);
    // The worker thread may take the first request before the second comes:
    // then both names are asked for at once.
    QTRY_VERIFY(m_peer->heldCount() >= 1);
    m_peer->release();
    QTRY_COMPARE_WITH_TIMEOUT(asks(), 2, 10000);
    m_peer->release();
    QTRY_COMPARE(n->deliveries, QStringList(QStringLiteral("pixmap b.png 2 7")));
    QTRY_COMPARE(factory()->pendingNameCount(), 0);
    QVERIFY(!n->flags().imagePending);
}

// A background request leaves the node's latest-image number alone, so both
// the background and the later image arrive.
void TestImageRequests::backgroundKeepsNodesRequest()
{
    startPeer();
    m_peer->setHolding(true);
    ImageNode *n = node(10);
    factory()->requestPixmap(NodePointer(n), QStringLiteral("a.png"), false, false);
    factory()->requestPixmap(NodePointer(n), QStringLiteral("b.png"), false, true);
    // Both names may be asked for at once, as above.
    QTRY_VERIFY(m_peer->heldCount() >= 1);
    m_peer->release();
    QTRY_COMPARE_WITH_TIMEOUT(asks(), 2, 10000);
    m_peer->release();
    QTRY_COMPARE(n->deliveries.size(), 2);
    // The order of the two asks is the transfer table's.
    QVERIFY(n->deliveries.contains(QStringLiteral("pixmap a.png 2 6")));
    QVERIFY(n->deliveries.contains(QStringLiteral("pixmap b.png 2 7 background")));
}

// A transfer that fails gives every waiting node the not-found result and
// drops the cached copy of the name.
void TestImageRequests::failedTransferGivesNotFound()
{
    startPeer();
    ImageNode *dots = node(10);
    ImageNode *plain = node(11);
    factory()->requestPixmap(NodePointer(dots), QStringLiteral("missing.png"), true, false);
    factory()->requestPixmap(NodePointer(plain), QStringLiteral("missing.png"), false, false);
    QTRY_COMPARE_WITH_TIMEOUT(plain->deliveries.size(), 1, 10000);
    QCOMPARE(plain->deliveries.first(), QStringLiteral("pixmap missing.png 0 null"));
    QTRY_COMPARE(dots->deliveries.size(), 2);
    QCOMPARE(dots->deliveries.last(), QStringLiteral("pixmap missing.png 0 12"));
    // An empty name: a null pixmap at once, never the dots.
    ImageNode *empty = node(12);
    factory()->requestPixmap(NodePointer(empty), QString(), true, false);
    QCOMPARE(empty->deliveries, QStringList(QStringLiteral("pixmap  0 null")));
}

// A node that asks for another image while the factory hands it the
// placeholder of the first gets that image afterwards: the request is not lost.
void TestImageRequests::requestDuringResolveFollows()
{
    startPeer();
    ImageNode *n = node(10);
    n->onPixmap = [this, n](const QString &name) {
        if (name == QLatin1String("dot-dot-dot") && n->deliveries.size() == 1)
            factory()->requestPixmap(NodePointer(n), QStringLiteral("b.png"), false, false);
    };
    factory()->requestPixmap(NodePointer(n), QStringLiteral("a.png"), true, false);
    QTRY_COMPARE_WITH_TIMEOUT(asks(), 2, 10000);
    QTRY_COMPARE(n->deliveries.last(), QStringLiteral("pixmap b.png 2 7"));
    QTRY_COMPARE(factory()->pendingNameCount(), 0);
    QVERIFY(!n->deliveries.contains(QStringLiteral("pixmap a.png 2 6")));
}

// A matrix scrolls while a cell's image is on its way: the image goes to the
// cell that now shows the row it was asked for.
void TestImageRequests::scrolledMatrixCell()
{
    startPeer("om 2 {{an 0 Matrix 20 {{offset \"0\"}} {{ValueList 21 {} {}}}}}\n");
    QTRY_VERIFY(m_frontEnd->view()->nodeById(21));
    View *view = m_frontEnd->view();
    const NodePointer list = view->nodeById(21);
    QList<ImageNode *> cells;
    for (int i = 0; i < 3; ++i)
        cells.append(new ImageNode(view, list, 30 + i, "Value"));
    m_peer->setHolding(true);
    factory()->requestPixmap(NodePointer(cells.at(1)), QStringLiteral("a.png"), false, false);
    QTRY_COMPARE(m_peer->heldCount(), 1);
    // Scrolled by one: the first cell shows row 1 now and asks for its image.
    view->nodeById(20)->setAttribute(aui::attr::offset, QStringLiteral("1"));
    factory()->requestPixmap(NodePointer(cells.at(0)), QStringLiteral("a.png"), false, false);
    m_peer->release();
    QTRY_COMPARE_WITH_TIMEOUT(cells.at(0)->deliveries,
                              QStringList(QStringLiteral("pixmap a.png 2 6")), 10000);
    QCOMPARE(cells.at(1)->deliveries, QStringList());
    QCOMPARE(asks(), 1);
}

// A cached copy is shown at once; the runtime's cached marker confirms it and
// nothing is delivered again. A reference that matches the copy needs no ask.
void TestImageRequests::cachedCopyShownThenConfirmed()
{
    startPeer();
    ImageNode *first = node(10);
    factory()->requestPixmap(NodePointer(first), QStringLiteral("a.png"), true, false);
    QTRY_COMPARE(first->deliveries.size(), 2);

    ImageNode *second = node(11);
    factory()->requestPixmap(NodePointer(second), QStringLiteral("a.png"), true, false);
    QCOMPARE(second->deliveries, QStringList(QStringLiteral("pixmap a.png 2 6")));
    QTRY_COMPARE_WITH_TIMEOUT(asks(), 2, 10000);
    QTRY_COMPARE(factory()->pendingNameCount(), 0);
    QCOMPARE(second->deliveries.size(), 1);

    const QFileInfo file(m_runtime.filePath(QStringLiteral("a.png")));
    ImageNode *third = node(12);
    factory()->requestPixmap(NodePointer(third),
                             QStringLiteral("__VM__/a.png?s=%1&t=%2")
                                 .arg(file.size())
                                 .arg(file.lastModified().toSecsSinceEpoch()),
                             true, false);
    QCOMPARE(third->deliveries.size(), 1);
    QVERIFY(third->deliveries.first().startsWith(QStringLiteral("pixmap __VM__/a.png")));
    QCOMPARE(factory()->pendingNameCount(), 0);
    QCOMPARE(asks(), 2);
}

// A reference names the size and the time of the runtime's file: only a
// cached copy with both is taken without asking; any other is shown at once
// while the runtime is asked.
void TestImageRequests::referenceNeedsCopysSizeAndTime_data()
{
    QTest::addColumn<qint64>("sizeOff");
    QTest::addColumn<qint64>("timeOff");
    QTest::addColumn<int>("newAsks");
    QTest::newRow("both match") << qint64(0) << qint64(0) << 0;
    QTest::newRow("a second later") << qint64(0) << qint64(1) << 1;
    QTest::newRow("a second earlier") << qint64(0) << qint64(-1) << 1;
    QTest::newRow("one byte more") << qint64(1) << qint64(0) << 1;
}

void TestImageRequests::referenceNeedsCopysSizeAndTime()
{
    QFETCH(qint64, sizeOff);
    QFETCH(qint64, timeOff);
    QFETCH(int, newAsks);
    startPeer();
    ImageNode *first = node(10);
    factory()->requestPixmap(NodePointer(first), QStringLiteral("b.png"), true, false);
    QTRY_COMPARE(first->deliveries.size(), 2);
    QTRY_COMPARE(factory()->pendingNameCount(), 0);
    const int before = asks();

    const QFileInfo file(m_runtime.filePath(QStringLiteral("b.png")));
    const QString reference = QStringLiteral("__VM__/b.png?s=%1&t=%2")
                                  .arg(file.size() + sizeOff)
                                  .arg(file.lastModified().toSecsSinceEpoch() + timeOff);
    ImageNode *second = node(11);
    factory()->requestPixmap(NodePointer(second), reference, true, false);
    QVERIFY(!second->deliveries.isEmpty());
    // The cached copy, at once, whatever comes next.
    const QString shown = second->deliveries.first();
    QVERIFY2(shown.startsWith(QStringLiteral("pixmap %1 ").arg(reference)) &&
                 shown.endsWith(QLatin1String(" 7")),
             qPrintable(shown));
    QTRY_COMPARE_WITH_TIMEOUT(asks(), before + newAsks, 10000);
    QTRY_COMPARE(factory()->pendingNameCount(), 0);
    QCOMPARE(asks(), before + newAsks);
}

// Below 3.2 the runtime tells no size and time: the cache compares the
// content, so a changed image of the same size is shown.
void TestImageRequests::oldRuntimeComparesContent()
{
    const QString name = QStringLiteral("same-size.bmp");
    QVERIFY(writeFile(m_runtime.filePath(name), imageBytes(9, 9, Qt::red, "BMP")));
    startPeer(QByteArray(), QStringLiteral("3.10.01"));
    ImageNode *n = node(10);
    factory()->requestPixmap(NodePointer(n), name, false, false);
    QTRY_COMPARE_WITH_TIMEOUT(n->deliveries.size(), 1, 10000);
    QVERIFY(m_peer->record().contains("GETFILE id=-1 name=same-size.bmp\n"));

    // Same bytes again: the copy is confirmed, nothing is delivered twice.
    factory()->requestPixmap(NodePointer(n), name, false, false);
    QTRY_VERIFY(
        m_host->records.size() > 0 &&
        std::any_of(m_host->records.cbegin(), m_host->records.cend(), [](const LogMessage &r) {
            return r.text.contains(QLatin1String("Old runtime detected"));
        }));
    QTRY_COMPARE(factory()->pendingNameCount(), 0);
    QCOMPARE(n->deliveries.size(), 2); // the cached copy, shown while asking

    // Other bytes of the same size: shown.
    const QByteArray changed = imageBytes(9, 9, Qt::blue, "BMP");
    QCOMPARE(changed.size(), QFileInfo(m_runtime.filePath(name)).size());
    QVERIFY(writeFile(m_runtime.filePath(name), changed));
    factory()->requestPixmap(NodePointer(n), name, false, false);
    QTRY_COMPARE(n->deliveries.size(), 4);
    QCOMPARE(FileCacheManager::instance()->cachedFileData(name), changed);
}

// Data above 524288 bytes waits for the show scheduler to be idle and is
// decoded one image per timer event; a CLEANUP result is never deferred.
void TestImageRequests::deferredDecoding()
{
    startPeer();
    const QByteArray png = pngBytes(4, 4, Qt::red);
    const auto sized = [&](int size) {
        return png + QByteArray(size - png.size(), '\0');
    };
    QList<ImageNode *> nodes;
    for (int i = 0; i < 5; ++i) {
        nodes.append(node(20 + i));
        nodes.last()->setImageRequestNumber(100 + i);
    }
    const auto request = [&](int i) {
        PixMapData r;
        r.node = NodePointer(nodes.at(i));
        r.path = QStringLiteral("big%1.png").arg(i);
        r.FTuid = 100 + i;
        return r;
    };
    factory()->updatePixmap_slot(request(0), sized(524288));
    QCOMPARE(nodes.at(0)->deliveries.size(), 1);

    // A show pass is queued: three large images wait for it.
    ShowScheduler *scheduler = m_frontEnd->view()->showScheduler();
    auto *window =
        new ImageNode(m_frontEnd->view(), m_frontEnd->view()->userInterfaceNode(), 30, "Window");
    scheduler->show(NodePointer(window));
    QVERIFY(scheduler->isBusy());
    for (int i = 1; i <= 3; ++i)
        factory()->updatePixmap_slot(request(i), sized(524289));
    PixMapData cleanup = request(4);
    cleanup.cacheInfo = PixMapData::CLEANUP;
    factory()->updatePixmap_slot(cleanup, sized(600000));
    QCOMPARE(factory()->deferredCount(), 3);
    QVERIFY(factory()->isWaitingForShowPass());
    QCOMPARE(nodes.at(1)->deliveries.size(), 0);

    // One per timer event, in order, after the pass: each sees the rest waiting.
    for (int i = 1; i <= 3; ++i)
        nodes.at(i)->factory = factory();
    QTRY_COMPARE(factory()->deferredCount(), 0);
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(nodes.at(i)->deliveries,
                 QStringList(QStringLiteral("pixmap big%1.png 2 4 left=%2").arg(i).arg(3 - i)));
    QVERIFY(!factory()->isWaitingForShowPass());
    QCOMPARE(nodes.at(4)->deliveries.size(), 0); // CLEANUP: nothing shown again
}

// The real program's window icon comes from a file of the runtime.
void TestImageRequests::windowIconFromRuntimeFile()
{
    QVERIFY(writeFile(m_runtime.filePath(QStringLiteral("icons/app.png")),
                      pngBytes(16, 16, QColor(10, 200, 30))));
    startPeer("om 2 {{an 0 Window 1 {{name \"w\"}{image \"icons/app.png\"}} {}}}\n");
    View *view = m_frontEnd->view();
    QTRY_VERIFY_WITH_TIMEOUT(view->nodeById(1) && view->nodeById(1)->widget(), 10000);
    QWidget *window = view->nodeById(1)->widget()->window();
    // The three dots stand in until the picture arrives.
    QTRY_COMPARE_WITH_TIMEOUT(window->windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8),
                              QColor(10, 200, 30), 10000);
}

void TestImageRequests::imageFontStyles_data()
{
    QTest::addColumn<QByteArray>("fonts"); // ImageFont elements
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("style");
    const QByteArray awesome = "{ImageFont 6 {{name \"fa\"}{href \"fa.ttf\"}} {}}";
    QTest::newRow("one style") << awesome << "fa"
                               << "FontAwesome"
                               << "Regular";
    QTest::newRow("several styles")
        << QByteArray("{ImageFont 6 {{name \"dv\"}{href \"dejavu.ttf\"}} {}}") << "dv"
        << "DejaVu Sans"
        << "";
    QTest::newRow("same name twice")
        << awesome + "{ImageFont 7 {{name \"fa\"}{href \"fa.ttf\"}} {}}"
        << "fa"
        << "FontAwesome"
        << "Regular";
    QTest::newRow("refused by the font database")
        << QByteArray("{ImageFont 6 {{name \"bad\"}{href \"noimage.png\"}} {}}") << "bad"
        << ""
        << "";
    QTest::newRow("missing file") << QByteArray(
                                         "{ImageFont 6 {{name \"gone\"}{href \"gone.ttf\"}} {}}")
                                  << "gone"
                                  << ""
                                  << "";
}

// The style an image font is registered with: the only one of its family, or
// the one recorded for its name; a font the database refuses ends empty.
void TestImageRequests::imageFontStyles()
{
    QFETCH(QByteArray, fonts);
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(QString, style);
    QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/font-awesome/"
                                       "fontawesome-webfont.ttf"),
                        m_runtime.filePath(QStringLiteral("fa.ttf"))) ||
            QFile::exists(m_runtime.filePath(QStringLiteral("fa.ttf"))));
    QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                        m_runtime.filePath(QStringLiteral("dejavu.ttf"))) ||
            QFile::exists(m_runtime.filePath(QStringLiteral("dejavu.ttf"))));
    startPeer("om 2 {{an 0 ImageFonts 5 {} {" + fonts + "}}}\n");
    FileCacheManager *cache = FileCacheManager::instance();
    const int number = m_frontEnd->auiConnection()->connectionNumber();
    QTRY_VERIFY_WITH_TIMEOUT(m_frontEnd->view()->nodeById(6), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!cache->imageFontLookupPending(number), 10000);
    QString recorded;
    QCOMPARE(cache->imageFontEntry(number, name, &recorded), family);
    QCOMPARE(recorded, style);
    QString looked;
    QCOMPARE(NImageFont::imageFontLookup(name, looked),
             family.isEmpty() ? QStringLiteral("notfound") : family);
}

// "font:" images asked for before the fonts are known are drawn, in order,
// once the last lookup ended; an unknown font gives nothing.
void TestImageRequests::fontImagesWaitForLastLookup()
{
    QFile::copy(QStringLiteral("/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"),
                m_runtime.filePath(QStringLiteral("fa.ttf")));
    startPeer();
    m_peer->setHolding(true);
    m_peer->send("om 2 {{an 0 ImageFonts 5 {} {{ImageFont 6 {{name \"fa\"}{href "
                 "\"fa.ttf\"}} {}}}}}\n");
    QTRY_VERIFY(m_frontEnd->view()->nodeById(6));
    ImageNode *n = node(10);
    factory()->requestPixmap(NodePointer(n), QStringLiteral("font:fa:f017:red"), false, false);
    factory()->requestPixmap(NodePointer(n), QStringLiteral("font:fa:f073"), false, false);
    factory()->requestPixmap(NodePointer(n), QStringLiteral("font:other:f073"), false, false);
    QTRY_COMPARE(m_peer->heldCount(), 1);
    QCOMPARE(n->deliveries, QStringList());
    m_peer->release();
    QTRY_COMPARE_WITH_TIMEOUT(n->deliveries.size(), 2, 10000);
    QCOMPARE(n->deliveries,
             QStringList({QStringLiteral("glyph Image:10: FontAwesome:f017:#ff0000:Regular 3"),
                          QStringLiteral("glyph Image:10: FontAwesome:f073:#000000:Regular 3")}));
}

void TestImageRequests::glyphColoursByName_data()
{
    QTest::addColumn<QString>("colour");      // the image name's third part
    QTest::addColumn<QByteArray>("fallback"); // the Image style's defaultTTFColor
    QTest::addColumn<QString>("expected");
    QTest::newRow("extra name") << "lightred" << QByteArray() << "#ff8080";
    QTest::newRow("X11 name with blanks") << "Dodger Blue" << QByteArray() << "#1e90ff";
    QTest::newRow("known without its blanks")
        << "light goldenrod yellow" << QByteArray() << "#fafad2";
    QTest::newRow("desktop colour")
        << "window" << QByteArray()
        << QGuiApplication::palette().color(QPalette::Active, QPalette::Window).name();
    QTest::newRow("no colour, the style's") << "nocolour" << QByteArray("lightteal") << "#33cccc";
    QTest::newRow("neither: black") << "nocolour" << QByteArray("nocolour") << "#000000";
}

// The colour of a glyph is looked up as every colour name of the client is.
void TestImageRequests::glyphColoursByName()
{
    QFETCH(QString, colour);
    QFETCH(QByteArray, fallback);
    QFETCH(QString, expected);
    QFile::copy(QStringLiteral("/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"),
                m_runtime.filePath(QStringLiteral("fa.ttf")));
    QByteArray styles;
    if (!fallback.isEmpty())
        styles = "om 3 {{an 0 StyleList 20 {} {{Style 21 {{name \"Image\"}} {{StyleAttribute 22 "
                 "{{name \"defaultTTFColor\"}{value \"" +
                 fallback + "\"}} {}}}}}}}\n";
    startPeer("om 2 {{an 0 ImageFonts 5 {} {{ImageFont 6 {{name \"fa\"}{href \"fa.ttf\"}} "
              "{}}}}}\n" +
              styles);
    const int number = m_frontEnd->auiConnection()->connectionNumber();
    QTRY_VERIFY_WITH_TIMEOUT(!FileCacheManager::instance()->imageFontLookupPending(number), 10000);
    if (!fallback.isEmpty())
        QTRY_VERIFY(m_frontEnd->view()->nodeById(22));
    ImageNode *n = node(10);
    factory()->requestPixmap(NodePointer(n), QStringLiteral("font:fa:f017:") + colour, false,
                             false);
    QTRY_COMPARE(n->deliveries.size(), 1);
    QCOMPARE(n->deliveries.first(),
             QStringLiteral("glyph Image:10: FontAwesome:f017:%1:Regular 3").arg(expected));
}

MOX_ISOLATED_TEST_MAIN(TestImageRequests, QApplication)
#include "tst_imagerequests.moc"

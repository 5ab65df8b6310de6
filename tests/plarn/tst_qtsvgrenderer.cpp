// The SVG renderer front end: loading, drawing, queries, the repaint timer,
// hostile pages, and whole pages compared with two outside renderers.

#include "../common/isolatedhome.h"
#include "plabstractfont.h"
#include "plabstractfontprovider.h"
#include "svg/qtsvghandler.h"
#include "svg/qtsvgrenderer.h"
#include "svg/qtsvgtinydocument.h"

#include <QBuffer>
#include <QDirIterator>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlInputSource>
#include <QXmlSimpleReader>

namespace {

// The tag is left open and ends in a space, so root attributes can follow directly and whoever
// uses it must add the closing bracket. The xlink prefix is declared here because the reader
// resolves namespaces, and the pages below write xlink:href.
const char *const SvgHead = "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" ";

// Builds a whole page by closing the tag that SvgHead leaves open. With empty rootAttributes the
// page has neither size nor view box.
QByteArray page(const QByteArray &rootAttributes, const QByteArray &body)
{
    return SvgHead + rootAttributes + ">" + body + "</svg>";
}

// Renders onto white, so a pixel the page leaves alone reads 0xffffff. The fill is needed because
// a new QImage holds uninitialised data. With no document loaded the image stays white.
QImage draw(QtSvgRenderer &renderer, int width = 100, int height = 100)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Drops the alpha byte so that a pixel compares equal to a plain colour such as 0xff0000u. The
// result is unsigned, hence the u suffix on the expected values, as QCOMPARE wants both sides of
// one type.
QRgb rgbAt(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xffffff;
}

// Share of pixels whose channels differ by more than an antialiasing step.
double differingShare(const QImage &a, const QImage &b)
{
    // Both images are brought to one format first, so a difference in alpha storage does not count
    // as a difference in colour.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    // Images of unequal size count as wholly different, which also keeps the loop from reading
    // outside the smaller one.
    if (x.size() != y.size())
        return 1;
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            // One channel is enough to count the pixel, and it must be off by at least 49: 0
            // against 48 still passes as equal.
            if (std::abs(qRed(p) - qRed(q)) > 48 || std::abs(qGreen(p) - qGreen(q)) > 48 ||
                std::abs(qBlue(p) - qBlue(q)) > 48)
                ++differing;
        }
    }
    // Two null images have equal sizes and reach this line as 0.0 / 0, which is NaN. A check such
    // as "< 0.01" is then false, so a pair of empty images fails and does not pass as a match.
    return double(differing) / (x.width() * x.height());
}

// Captures warnings and debug messages for the tests that read them.
struct MessageLog
{
    // Static because Qt's message handler is a plain function pointer and carries no object. All
    // logs therefore share this list.
    static inline QStringList messages;
    // Keeps the text alone and passes nothing on, so while a log is alive its messages do not
    // reach the test output.
    static void handler(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        messages.append(text);
    }
    // Starts from an empty list, since the static one still holds what an earlier test captured.
    // Creating a second log while one is alive would wipe the first one's messages.
    MessageLog()
    {
        messages.clear();
        m_old = qInstallMessageHandler(handler);
    }
    // Puts back the handler that was active before, so capture lasts as long as the object's
    // scope. Logs that overlap must end in reverse order for this to restore the right one.
    ~MessageLog() { qInstallMessageHandler(m_old); }
    // Matches a complete message, not a part of one. Tests that know only a fragment join the list
    // and search the resulting string instead.
    bool contains(const QString &text) const { return messages.contains(text); }
    QtMessageHandler m_old;
};

// A font that gives every character the same box, so that expected pixels can be worked out by
// hand. At size 20 one unit is 0.02 pixels: the box runs from 1 to 11 across and 14 above the
// baseline, and the next glyph starts 12 further on.
class Glyphs : public PLAbstractFont
{
public:
    bool glyphExists(unsigned short) override { return true; }
    QString getGlyphPath(unsigned short) override
    {
        return QStringLiteral("M50 0 L550 0 L550 700 L50 700 Z");
    }
    double getGlyphHorizAdvX(unsigned short) override { return 600; }
    QString getFontFamily() override { return QStringLiteral("Report"); }
    double getUnitsPerEm() override { return 1000; }
    double getAscent() override { return 800; }
    double getDescent() override { return -200; }
    double getHorizAdvX() override { return 600; }
    int getNumberOfGlyphs() override { return 1; }
};

// Knows the one family "Report" and answers null for others. It hands out the address of its own
// member, so it must outlive whatever keeps that pointer.
class Provider : public PLAbstractFontProvider
{
public:
    ~Provider() = default;
    PLAbstractFont *getFont(const QString &family) override
    {
        // Counts each request, including those answered with null.
        ++asked;
        return family == QLatin1String("Report") ? &font : nullptr;
    }
    Glyphs font;
    int asked = 0;
};

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data fills the table for the slot
// of the same name, which then runs once per row. Each test builds its own renderer, so no
// document passes from one to another.
class tst_QtSvgRenderer : public QObject
{
    Q_OBJECT

private slots:
    void loadAndDraw();
    void loadFile();
    void malformedXml();
    void secondLoadReplaces();
    void framesPerSecond();
    void repaintTimer();
    void documentSizes_data();
    void documentSizes();
    void linkAt();
    void elementQueries();
    void handlerHandsOverAtStartTag();
    void fontProvider();
    void hostilePages_data();
    void hostilePages();
    void deepNesting();
    void hugeImage();
    void localFiles();
    void corpusMatchesReferences_data();
    void corpusMatchesReferences();
    void textMatchesQtSvg_data();
    void textMatchesQtSvg();
    void iconThemeLoads();
};

void tst_QtSvgRenderer::loadAndDraw()
{
    QtSvgRenderer renderer;
    // Created before the load, since a spy counts only the signals sent after it exists.
    QSignalSpy repaint(&renderer, &QtSvgRenderer::repaintNeeded);
    QVERIFY(!renderer.isValid());
    QVERIFY(
        renderer.load(page("width=\"100\" height=\"100\"",
                           "<rect x=\"10\" y=\"10\" width=\"30\" height=\"30\" fill=\"red\"/>")));
    QCOMPARE(repaint.count(), 1);
    QVERIFY(renderer.isValid());
    const QImage image = draw(renderer);
    QCOMPARE(rgbAt(image, 20, 20), 0xff0000u);
    QCOMPARE(rgbAt(image, 60, 60), 0xffffffu);

    // Fitted into a target rectangle.
    QImage target(100, 100, QImage::Format_ARGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    // The page of 100 by 100 shrinks by half and moves to 50,50, so the square from 10 to 40 lands
    // on 55 to 70. That is why 60,60 is now red and 20,20, red in the first drawing, stays white.
    renderer.render(&painter, QRectF(50, 50, 50, 50));
    painter.end();
    QCOMPARE(rgbAt(target, 60, 60), 0xff0000u);
    QCOMPARE(rgbAt(target, 20, 20), 0xffffffu);
}

void tst_QtSvgRenderer::loadFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.svg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(page("width=\"10\" height=\"20\"", "<rect width=\"5\" height=\"5\"/>"));
    // Closing flushes the buffered bytes; without it the renderer could read an empty or partial
    // file.
    file.close();
    QtSvgRenderer renderer;
    // A QString argument is taken as a path, while a QByteArray is taken as the page itself.
    QVERIFY(renderer.load(path));
    QCOMPARE(renderer.documentSize(), QSizeF(10, 20));

    MessageLog log;
    QVERIFY(!renderer.load(dir.filePath(QStringLiteral("missing.svg"))));
    // The failed load also drops the document loaded above, so the renderer does not go on showing
    // the old page.
    QVERIFY(!renderer.isValid());
    QVERIFY(log.messages.join('\n').contains(QStringLiteral("Cannot open file '")));
}

void tst_QtSvgRenderer::malformedXml()
{
    QtSvgRenderer renderer;
    // A good page comes first, so that the failing load has a document to lose.
    QVERIFY(renderer.load(page("", "<rect width=\"5\" height=\"5\"/>")));
    QSignalSpy repaint(&renderer, &QtSvgRenderer::repaintNeeded);
    MessageLog log;
    // The explicit QByteArray selects the overload that takes page content; a bare literal could
    // convert to a path just as well. The page fails because rect is still open when svg closes.
    QVERIFY(!renderer.load(QByteArray("<svg><rect></svg>")));
    QVERIFY(!renderer.isValid());
    // A failed load also announces a repaint, because what was on screen is gone. The spy was made
    // after the first load, so this one signal belongs to the failure.
    QCOMPARE(repaint.count(), 1);
    QVERIFY(log.messages.join('\n').contains(QStringLiteral("Fatal error on line 1, column")));
    // From here on the queries run without a document, and each must answer with a default value:
    // an invalid size, a null rectangle and frame 0.
    QCOMPARE(renderer.documentSize(), QSizeF());
    QCOMPARE(renderer.boundsOnElement(QStringLiteral("x")), QRectF());
    QCOMPARE(renderer.currentFrame(), 0);
    draw(renderer); // draws nothing, does not crash
}

void tst_QtSvgRenderer::secondLoadReplaces()
{
    QtSvgRenderer renderer;
    QVERIFY(renderer.load(page("", "<rect id=\"a\" x=\"1\" y=\"1\" width=\"5\" height=\"5\"/>")));
    QCOMPARE(renderer.boundsOnElement(QStringLiteral("a")), QRectF(1, 1, 5, 5));
    QVERIFY(
        renderer.load(page("", "<rect id=\"b\" x=\"10\" y=\"20\" width=\"30\" height=\"40\"/>")));
    // Id "a" went away with the first page. For an id the page lacks, the answer is the bounds of
    // the whole drawing, here the only rect of the second page. Getting 1,1,5,5 would mean the old
    // document was still in use.
    QCOMPARE(renderer.boundsOnElement(QStringLiteral("a")), QRectF(10, 20, 30, 40));
}

void tst_QtSvgRenderer::framesPerSecond()
{
    QtSvgRenderer renderer;
    QCOMPARE(renderer.framesPerSecond(), 30);
    MessageLog log;
    // A negative rate is reported and ignored, so the previous value of 30 stays in force.
    renderer.setFramesPerSecond(-5);
    QVERIFY(log.contains(
        QStringLiteral("QtSvgRenderer::setFramesPerSecond: Cannot set negative value -5")));
    QCOMPARE(renderer.framesPerSecond(), 30);
    // The meta-object interface answers by name.
    QVERIFY(renderer.setProperty("framesPerSecond", 12));
    QCOMPARE(renderer.property("framesPerSecond").toInt(), 12);
    bool loaded = false;
    // Calling by name works only while load is known to the meta-object system, and the argument
    // type must match exactly for the QByteArray overload to be found.
    QVERIFY(QMetaObject::invokeMethod(&renderer, "load", Q_RETURN_ARG(bool, loaded),
                                      Q_ARG(QByteArray, page("", "<rect/>"))));
    QVERIFY(loaded);
}

void tst_QtSvgRenderer::repaintTimer()
{
    const QByteArray animated =
        page("", "<rect width=\"5\" height=\"5\"><animateTransform attributeName=\"transform\" "
                 "type=\"rotate\" from=\"0\" to=\"90\" dur=\"2s\"/></rect>");
    QtSvgRenderer renderer;
    QVERIFY(renderer.load(animated));
    // The timer is found as a child object of the renderer. The same pointer is used after the
    // later loads, so a reload must reuse this timer and not replace it.
    auto *timer = renderer.findChild<QTimer *>();
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    // The interval is 1000 / 30 in whole milliseconds, so 33.
    QCOMPARE(timer->interval(), 33);
    QSignalSpy repaint(&renderer, &QtSvgRenderer::repaintNeeded);
    // The spy was created after the load, so the signal it waits for has to come from the running
    // timer.
    QVERIFY(repaint.wait(2000));

    // 1000 / 2000 rounds down to 0, an interval with which a QTimer fires whenever the event loop
    // is free. The page is loaded again after each change of rate, and the timer is checked after
    // that load.
    renderer.setFramesPerSecond(2000);
    QVERIFY(renderer.load(animated));
    QCOMPARE(timer->interval(), 0);

    // A rate of 0 means no repainting. It cannot go through the division above, and the load has
    // to stop the timer that is already running.
    renderer.setFramesPerSecond(0);
    QVERIFY(renderer.load(animated));
    QVERIFY(!timer->isActive());

    // A renderer whose rate was 0 from the start creates no timer at all, whether the page is
    // animated or still.
    QtSvgRenderer still;
    still.setFramesPerSecond(0);
    QVERIFY(still.load(animated));
    QVERIFY(!still.findChild<QTimer *>());
    QVERIFY(still.load(page("", "<rect/>")));
    QVERIFY(!still.findChild<QTimer *>());
}

// The size column holds user units and the points column 1/72 inch. Without a viewBox attribute
// the view box is expected to start at 0,0 and take the size in user units.
void tst_QtSvgRenderer::documentSizes_data()
{
    QTest::addColumn<QByteArray>("root");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QSizeF>("points");
    QTest::addColumn<QRectF>("viewBox");

    // Lengths in mm, cm and in count 90 units to the inch: 210 / 25.4 * 90 = 744.094. In points
    // the same width is 210 / 25.4 * 72 = 595.276.
    QTest::newRow("mm") << QByteArray("width=\"210mm\" height=\"297mm\"")
                        << QSizeF(744.094470, 1052.362179) << QSizeF(595.275591, 841.889764)
                        << QRectF(0, 0, 744.094470, 1052.362179);
    // Points keep their number in both columns and are not scaled to 90 units per inch: 595pt
    // stays 595.
    QTest::newRow("pt kept") << QByteArray("width=\"595pt\" height=\"842pt\"") << QSizeF(595, 842)
                             << QSizeF(595, 842) << QRectF(0, 0, 595, 842);
    // 2in gives 2 * 90 = 180 units and 2 * 72 = 144 points; 2.54cm is one inch, so 90 and 72.
    QTest::newRow("in and cm") << QByteArray("width=\"2in\" height=\"2.54cm\"") << QSizeF(180, 90)
                               << QSizeF(144, 72) << QRectF(0, 0, 180, 90);
    // A pica keeps its number as a size but becomes 12 points, so 10pc gives 10 and 120. Pixels
    // pass into points unchanged.
    QTest::newRow("pc and px") << QByteArray("width=\"10pc\" height=\"50px\"") << QSizeF(10, 50)
                               << QSizeF(120, 50) << QRectF(0, 0, 10, 50);
    // Without width and height the document size is invalid, and the size in points falls back to
    // that of the view box.
    QTest::newRow("view box only") << QByteArray("viewBox=\"0 0 300 400\"") << QSizeF()
                                   << QSizeF(300, 400) << QRectF(0, 0, 300, 400);
    QTest::newRow("view box with commas") << QByteArray("viewBox=\"1,2,30,40\"") << QSizeF()
                                          << QSizeF(30, 40) << QRectF(1, 2, 30, 40);
    // A view box needs four numbers. With fewer the attribute counts as absent and the page still
    // loads.
    QTest::newRow("view box of three parts")
        << QByteArray("viewBox=\"0 0 300\"") << QSizeF() << QSizeF() << QRectF();
    QTest::newRow("view box of one part")
        << QByteArray("viewBox=\"300\"") << QSizeF() << QSizeF() << QRectF();
}

void tst_QtSvgRenderer::documentSizes()
{
    QFETCH(QByteArray, root);
    QFETCH(QSizeF, size);
    QFETCH(QSizeF, points);
    QFETCH(QRectF, viewBox);
    QtSvgRenderer renderer;
    QVERIFY(renderer.load(page(root, "")));
    // The expected numbers are rounded to six decimals, so sizes are compared with a tolerance. An
    // invalid size matches only another invalid one, whatever numbers it holds.
    const auto near = [](const QSizeF &a, const QSizeF &b) {
        if (!a.isValid() || !b.isValid())
            return a.isValid() == b.isValid();
        return qAbs(a.width() - b.width()) < 0.01 && qAbs(a.height() - b.height()) < 0.01;
    };
    QVERIFY2(near(renderer.documentSize(), size),
             qPrintable(QStringLiteral("%1x%2")
                            .arg(renderer.documentSize().width())
                            .arg(renderer.documentSize().height())));
    QVERIFY(near(renderer.documentSizeInPoints(), points));
    QVERIFY(near(renderer.viewBox().size(), viewBox.size()));
    QVERIFY(qAbs(renderer.viewBox().x() - viewBox.x()) < 0.01);
}

void tst_QtSvgRenderer::linkAt()
{
    QtSvgRenderer renderer;
    // The second link has a plain href without the xlink prefix, which is not taken as a link
    // target; a point inside its rectangle therefore yields an empty string.
    QVERIFY(renderer.load(page("viewBox=\"0 0 100 100\"",
                               "<a xlink:href=\"https://example.org/x\"><rect x=\"10\" y=\"10\" "
                               "width=\"20\" height=\"20\"/></a>"
                               "<a href=\"ignored\"><rect x=\"50\" y=\"50\" width=\"20\" "
                               "height=\"20\"/></a>")));
    QCOMPARE(renderer.linkAt(QPointF(15, 15)), QStringLiteral("https://example.org/x"));
    QCOMPARE(renderer.linkAt(QPointF(40, 40)), QString());
    QCOMPARE(renderer.linkAt(QPointF(55, 55)), QString());

    // A use's offset counts before the page is first drawn as after.
    QtSvgRenderer used;
    // The box sits at 0,0 in defs and is shown through the use at 60,10, so it covers 60 to 70
    // across and 10 to 20 down. The point 5,5 lies in the undisplaced box and must not hit.
    QVERIFY(used.load(page("viewBox=\"0 0 100 100\"",
                           "<defs><rect id=\"box\" width=\"10\" height=\"10\"/></defs>"
                           "<a xlink:href=\"#moved\"><g><use xlink:href=\"#box\" x=\"60\" "
                           "y=\"10\"/></g></a>")));
    // The first pass asks before anything is drawn, the second after the drawing at the end of the
    // first.
    for (int pass = 0; pass < 2; ++pass) {
        QCOMPARE(used.linkAt(QPointF(65, 15)), QStringLiteral("#moved"));
        QCOMPARE(used.linkAt(QPointF(5, 5)), QString());
        draw(used);
    }
    QtSvgRenderer empty;
    QCOMPARE(empty.linkAt(QPointF(1, 1)), QString());
}

void tst_QtSvgRenderer::elementQueries()
{
    QtSvgRenderer renderer;
    QVERIFY(renderer.load(page("viewBox=\"0 0 100 100\"",
                               "<g transform=\"translate(50,0)\" fill=\"red\">"
                               "<rect id=\"r\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></g>")));
    // Bounds are in the element's own coordinates, so the group's shift by 50 is not in them. It
    // is reported by transformForElement.
    QCOMPARE(renderer.boundsOnElement(QStringLiteral("r")), QRectF(0, 0, 10, 10));
    QCOMPARE(renderer.transformForElement(QStringLiteral("r")), QTransform::fromTranslate(50, 0));
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Draws the one element, scaled from 10 by 10 to fill 40 by 40. The rect has no fill of its
    // own, so the red shows that the styles of its parents are applied even though the parents are
    // not drawn.
    renderer.render(&painter, QStringLiteral("r"), QRectF(0, 0, 40, 40));
    painter.end();
    QCOMPARE(rgbAt(image, 20, 20), 0xff0000u);
    // An unknown id gives the identity transform.
    QCOMPARE(renderer.transformForElement(QStringLiteral("none")), QTransform());
}

void tst_QtSvgRenderer::handlerHandsOverAtStartTag()
{
    QtSvgRenderer renderer;
    QVERIFY(renderer.load(page("", "<rect id=\"old\"/>")));
    // The caller owns the handler it gets, hence the unique_ptr.
    std::unique_ptr<QXmlDefaultHandler> handler(renderer.createHandler());
    QSignalSpy repaint(&renderer, &QtSvgRenderer::repaintNeeded);

    // A content handler that looks at the renderer right after the root.
    struct Probe : QXmlDefaultHandler
    {
        QXmlDefaultHandler *inner;
        QtSvgRenderer *renderer;
        // Stays -1 if the root is never seen or the renderer has no document at that moment, so
        // neither case can be taken for an empty document.
        int childrenAtRoot = -1;
        bool startElement(const QString &a, const QString &b, const QString &c,
                          const QXmlAttributes &d) override
        {
            // The wrapped handler goes first, so the renderer is looked at after the root tag has
            // been dealt with. The second argument is the local name.
            const bool ok = inner->startElement(a, b, c, d);
            if (b == QLatin1String("svg") && renderer->document())
                childrenAtRoot = int(renderer->document()->children().size());
            return ok;
        }
        // Must be forwarded as well: the default implementation merely returns true, and the
        // wrapped handler would never learn that an element has closed.
        bool endElement(const QString &a, const QString &b, const QString &c) override
        {
            return inner->endElement(a, b, c);
        }
    } probe;
    probe.inner = handler.get();
    probe.renderer = &renderer;
    QXmlSimpleReader reader;
    reader.setContentHandler(&probe);
    QXmlInputSource source;
    source.setData(page("", "<rect id=\"new\" width=\"4\" height=\"4\"/>"));
    QVERIFY(reader.parse(&source));
    // The renderer already holds the new document at the root's start tag, before any child is
    // read. The old page would have given 1.
    QCOMPARE(probe.childrenAtRoot, 0);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.document()->children().size(), 1);
    QVERIFY(renderer.document()->findById(QStringLiteral("new")));
    QVERIFY(!renderer.document()->findById(QStringLiteral("old")));
    // Feeding the handler directly sends no repaintNeeded, unlike load, which sends it itself.
    // Code that parses this way has to ask for the repaint.
    QCOMPARE(repaint.count(), 0);
}

void tst_QtSvgRenderer::fontProvider()
{
    Provider provider;
    QtSvgRenderer renderer;
    // The provider comes before the load, because fonts are looked up while the page is read: the
    // count below is checked before anything is drawn. It is declared ahead of the renderer and so
    // is destroyed after it.
    renderer.setFontProvider(&provider);
    QVERIFY(renderer.load(page("width=\"100\" height=\"100\"",
                               "<text id=\"t\" x=\"10\" y=\"50\" font-family=\"Report\" "
                               "font-size=\"20\" fill=\"blue\">AB</text>")));
    QVERIFY(provider.asked > 0);
    const QImage image = draw(renderer);
    // Each glyph is a box of 0.5 em from x + 1 to x + 11.
    QCOMPARE(rgbAt(image, 15, 45), 0x0000ffu);
    // The second glyph starts 12 further on, at 22, so its box covers 23 to 33.
    QCOMPARE(rgbAt(image, 27, 45), 0x0000ffu);
    // The baseline is at 50 and the box stands on it, from 36 to 50, so a pixel at 55 stays white.
    // Blue here would mean the glyph was drawn upside down.
    QCOMPARE(rgbAt(image, 15, 55), 0xffffffu);
    QVERIFY(!renderer.boundsOnElement(QStringLiteral("t")).isEmpty());
}

void tst_QtSvgRenderer::hostilePages_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<bool>("loads");
    // The complete warning text expected in the log. An empty string means that the messages of
    // that row are not checked.
    QTest::addColumn<QString>("message");

    QTest::newRow("use of itself") << page("", "<use id=\"u\" xlink:href=\"#u\"/>") << true
                                   << QStringLiteral("link u hasn't been detected!");
    // Uses of uses multiply a drawing: levels of ten draw ten times more each.
    const auto levels = [](int count) {
        QByteArray body = "<defs><g id=\"l0\"><rect width=\"1\" height=\"1\"/></g>";
        for (int level = 1; level <= count; ++level) {
            body += "<g id=\"l" + QByteArray::number(level) + "\">";
            for (int i = 0; i < 10; ++i)
                body += "<use xlink:href=\"#l" + QByteArray::number(level - 1) + "\"/>";
            body += "</g>";
        }
        return body + "</defs><use id=\"inner\" xlink:href=\"#l" + QByteArray::number(count) +
               "\"/>";
    };
    // Messages are compared as a whole, so this text has to follow the wording in the document
    // class to the letter.
    const QString refused =
        QStringLiteral("QtSvgTinyDocument: The page draws more than 100000 elements, or nests "
                       "them deeper than %1 through its uses. The document is refused.")
            .arg(QtSvgHandler::MaxDepth);
    QTest::newRow("ten levels of ten uses") << page("", levels(10)) << false << refused;
    // Six levels make 1,000,000 rectangles, above the bound of 100000.
    QTest::newRow("six levels of ten uses") << page("", levels(6)) << false << refused;
    // Four levels make 10,000 rectangles. Counting each use and group as well comes to about
    // 32,000, still below the bound, so the page must load.
    QTest::newRow("four levels of ten uses") << page("", levels(4)) << true << QString();
    // Each use is one more level of drawing's recursion.
    QByteArray chain = "<g id=\"c0\"><rect width=\"1\" height=\"1\"/></g>";
    // In the text the groups are just two levels deep, so a check of XML nesting alone would let
    // this pass. Drawing c3 goes through c2, c1 and c0, and the depth grows with each link.
    for (int i = 1; i <= QtSvgHandler::MaxDepth; ++i)
        chain += "<g id=\"c" + QByteArray::number(i) + "\"><use xlink:href=\"#c" +
                 QByteArray::number(i - 1) + "\"/></g>";
    QTest::newRow("a chain of uses deeper than the nesting limit")
        << page("", chain) << false << refused;
    // Read no further than the bounds: the mistake at the end is never met.
    QByteArray rects;
    for (int i = 0; i < 1000000; ++i)
        rects += "<rect width=\"1\" height=\"1\"/>";
    // A bounded load and a syntax error both return false; the message is what shows that reading
    // stopped at the bound.
    QTest::newRow("a million elements drawn") << page("", rects + "<!x") << false << refused;
    // These elements draw nothing and so do not count towards the bound on drawn elements. A
    // separate bound of 400000 on elements held stops them.
    QTest::newRow("half a million elements that draw nothing")
        << page("", QByteArray("<desc/>").repeated(500000) + "<!x") << false
        << QStringLiteral("QtSvgHandler: The page holds more than 400000 elements. The document "
                          "is refused.");
    // Resolving this use would make the group contain itself. It is reported and left out, and the
    // rest of the page loads.
    QTest::newRow("use of its ancestor")
        << page("", "<g id=\"a\"><g><use xlink:href=\"#a\" x=\"5\"/></g></g>") << true
        << QStringLiteral("link a hasn't been detected!");
    // A use is resolved when it is read, so its target must come earlier in the page.
    QTest::newRow("use before its target")
        << page("", "<use xlink:href=\"#later\"/><rect id=\"later\"/>") << true
        << QStringLiteral("link later hasn't been detected!");
    // Directly inside an a the target is not found even though it comes first. In linkAt the use
    // stands in a g within the a, and there it resolves.
    QTest::newRow("use inside a") << page("", "<rect id=\"r\"/><a><use xlink:href=\"#r\"/></a>")
                                  << true << QStringLiteral("link r hasn't been detected!");
    // These elements arrive while there is no document to attach them to. They must be passed
    // over, and the svg that follows still makes the page valid.
    QTest::newRow("element before the first svg")
        << QByteArray("<root><rect width=\"5\" height=\"5\"/><glyph/><stop/><svg/></root>") << true
        << QString();
    QTest::newRow("no group element at all")
        << QByteArray("<root><rect width=\"5\" height=\"5\"/></root>") << false << QString();
    // The gradients refer to one another in a ring, a to b to c and back to a, so following the
    // links for stops has to end by itself.
    QTest::newRow("stop-link cycle")
        << page("", "<defs><linearGradient id=\"a\" xlink:href=\"#b\"/>"
                    "<linearGradient id=\"b\" xlink:href=\"#c\"/>"
                    "<linearGradient id=\"c\" xlink:href=\"#a\"/></defs>"
                    "<rect width=\"10\" height=\"10\" fill=\"url(#a)\"/>")
        << true << QString();
    // A g inside text has no place in the tree, yet its ids were read. The later use and the query
    // for "inner" must not reach a node that no longer exists.
    QTest::newRow("ids inside an unattached node")
        << page("", "<text>x<g id=\"lost\"><rect id=\"inner\" width=\"5\" height=\"5\"/></g></text>"
                    "<use xlink:href=\"#inner\"/>")
        << true << QString();
    // The dashes add up to zero length, so stepping along the line by this pattern would make no
    // progress.
    QTest::newRow("zero dash pattern")
        << page("", "<line x2=\"50\" stroke=\"black\" stroke-dasharray=\"0 0\"/>") << true
        << QString();
    QTest::newRow("colours closing the element")
        << page("", "<g color=\"red\"><g color=\"blue\"/><rect fill=\"currentColor\"/></g>") << true
        << QString();
    // The largest double is about 1.8e308, so doubling or adding such values overflows to
    // infinity, and the duration is far beyond any integer of milliseconds.
    QTest::newRow("huge numbers") << page("",
                                          "<rect width=\"1e308\" height=\"1e308\" rx=\"1e308\"/>"
                                          "<text x=\"1e308\" textLength=\"1e308\">abc</text>"
                                          "<animateTransform type=\"scale\" dur=\"1e300s\"/>")
                                  << true << QString();
}

void tst_QtSvgRenderer::hostilePages()
{
    QFETCH(QByteArray, svg);
    QFETCH(bool, loads);
    QFETCH(QString, message);
    MessageLog log;
    QtSvgRenderer renderer;
    QCOMPARE(renderer.load(svg), loads);
    // Drawn and queried even when the load was refused, because the renderer must cope with having
    // no document.
    draw(renderer);
    renderer.boundsOnElement(QStringLiteral("inner"));
    renderer.linkAt(QPointF(1, 1));
    if (!message.isEmpty())
        QVERIFY2(log.contains(message), qPrintable(log.messages.join('\n')));
}

void tst_QtSvgRenderer::deepNesting()
{
    // The tags are balanced, so depth is the only reason to refuse this page. The bracket is
    // wrapped in QByteArray because two plain character pointers cannot be added.
    QByteArray deep = SvgHead + QByteArray(">");
    for (int i = 0; i < 100000; ++i)
        deep += "<g>";
    deep += "<rect/>";
    for (int i = 0; i < 100000; ++i)
        deep += "</g>";
    deep += "</svg>";
    MessageLog log;
    QtSvgRenderer renderer;
    QVERIFY(!renderer.load(deep));
    QVERIFY(log.messages.join('\n').contains(QStringLiteral("nested deeper than")));

    // Real pages stay far below the limit.
    QByteArray fine = SvgHead + QByteArray(" viewBox=\"0 0 10 10\">");
    for (int i = 0; i < 200; ++i)
        fine += "<g>";
    fine += "<rect width=\"10\" height=\"10\" fill=\"red\"/>";
    for (int i = 0; i < 200; ++i)
        fine += "</g>";
    fine += "</svg>";
    // The same renderer takes a good page after a refused one, so the failure leaves nothing
    // behind that blocks it.
    QVERIFY(renderer.load(fine));
    QCOMPARE(rgbAt(draw(renderer), 50, 50), 0xff0000u);
}

void tst_QtSvgRenderer::hugeImage()
{
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    const QByteArray data = "data:image/png;base64," + png.toBase64();

    // Resampling stays within what the device shows.
    QtSvgRenderer renderer;
    // Scaling the picture to its stated size would take 10^18 pixels, while the device shows 100
    // by 100 of them.
    QVERIFY(renderer.load(page("viewBox=\"0 0 100 100\"",
                               "<image x=\"0\" y=\"0\" width=\"1000000000\" height=\"1000000000\" "
                               "xlink:href=\"" +
                                   data + "\"/>")));
    QCOMPARE(rgbAt(draw(renderer), 50, 50), 0x00ff00u);

    // A large payload of a large picture draws into a small device.
    QImage large(3000, 3000, QImage::Format_RGB32);
    large.fill(Qt::blue);
    QByteArray big;
    QBuffer bigBuffer(&big);
    bigBuffer.open(QIODevice::WriteOnly);
    // BMP stores the pixels uncompressed, so the payload is really large; a PNG of a single colour
    // would shrink to very little.
    large.save(&bigBuffer, "BMP");
    QVERIFY(renderer.load(
        page("viewBox=\"0 0 100 100\"",
             "<image width=\"100\" height=\"100\" xlink:href=\"data:image/bmp;base64," +
                 big.toBase64() + "\"/>")));
    QCOMPARE(rgbAt(draw(renderer), 50, 50), 0x0000ffu);

    // The media type written in the reference is not read; no base64 marker
    // makes no node.
    MessageLog log;
    // An image that cannot be read costs the page only that image: the load succeeds and the node
    // is missing.
    QVERIFY(renderer.load(
        page("", "<image width=\"5\" height=\"5\" xlink:href=\"data:image/png,abc\"/>")));
    QVERIFY(renderer.document()->children().isEmpty());
    QVERIFY(log.contains(
        QStringLiteral("QtSvgHandler::createImageNode: Unrecognized inline image format!")));
}

void tst_QtSvgRenderer::localFiles()
{
    QTemporaryDir dir;
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString imagePath = dir.filePath(QStringLiteral("red.png"));
    QVERIFY(red.save(imagePath));
    const QString cssPath = dir.filePath(QStringLiteral("sheet.css"));
    QFile css(cssPath);
    QVERIFY(css.open(QIODevice::WriteOnly));
    css.write("rect { fill: blue }");
    css.close();
    // The style sheet is named in a processing instruction ahead of the root. The page is loaded
    // from memory and has no folder of its own, so both references are absolute paths.
    const QByteArray svg = "<?xml-stylesheet type=\"text/css\" href=\"" + cssPath.toUtf8() +
                           "\"?>" +
                           page("viewBox=\"0 0 100 100\"",
                                "<rect width=\"50\" height=\"100\"/>"
                                "<image x=\"50\" width=\"50\" height=\"100\" xlink:href=\"" +
                                    imagePath.toUtf8() + "\"/>");

    // The page's image file and style sheet are read.
    QtSvgRenderer renderer;
    QVERIFY(renderer.load(svg));
    const QImage image = draw(renderer);
    // The rect has no fill attribute and would be black by default; blue can only come from the
    // style sheet.
    QCOMPARE(rgbAt(image, 25, 50), 0x0000ffu);
    QCOMPARE(rgbAt(image, 75, 50), 0xff0000u);

    // Only regular files.
    QByteArray folder =
        page("", "<image width=\"5\" height=\"5\" xlink:href=\"" + dir.path().toUtf8() + "\"/>");
    // The reference names a directory. It makes no node, and the page itself still loads.
    QVERIFY(renderer.load(folder));
    QVERIFY(renderer.document()->children().isEmpty());
}

void tst_QtSvgRenderer::corpusMatchesReferences_data()
{
    QTest::addColumn<QString>("path");
    // PLARN_FIXTURES must be a string literal, as it is joined with the subfolder at compile time.
    // Each file becomes a row named after it, so a failure names the page.
    QDirIterator it(QStringLiteral(PLARN_FIXTURES "/svg"), {QStringLiteral("*.svg")});
    while (it.hasNext()) {
        const QString path = it.next();
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
    }
}

void tst_QtSvgRenderer::corpusMatchesReferences()
{
    QFETCH(QString, path);
    const int side = 200;
    QtSvgRenderer ours;
    QVERIFY(ours.load(path));
    const QImage mine = draw(ours, side, side);

    // Qt 6.4's own renderer ignores clipPath; rsvg alone judges those pages.
    if (!QFileInfo(path).fileName().startsWith(QLatin1String("clip"))) {
        QSvgRenderer qt(path);
        QVERIFY(qt.isValid());
        QImage theirs(side, side, QImage::Format_ARGB32);
        theirs.fill(Qt::white);
        QPainter painter(&theirs);
        qt.render(&painter);
        painter.end();
        // Of the 200 by 200 pixels, 40000 in all, fewer than 400 may differ.
        QVERIFY2(differingShare(mine, theirs) < 0.01,
                 qPrintable(
                     QStringLiteral("against QSvgRenderer: %1").arg(differingShare(mine, theirs))));
    }

    // The tool is optional. The skip comes after the comparison with Qt, so a difference found
    // there still fails the row on machines without it.
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (rsvg.isEmpty())
        QSKIP("rsvg-convert (librsvg2-bin) is not installed");
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.png"));
    QProcess process;
    // Size and white background match what draw uses; otherwise each untouched pixel would count
    // as different.
    process.start(rsvg, {QStringLiteral("-w"), QString::number(side), QStringLiteral("-h"),
                         QString::number(side), QStringLiteral("-b"), QStringLiteral("white"),
                         QStringLiteral("-o"), out, path});
    // Also false if the program could not be started or takes longer than 30 seconds.
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QImage reference(out);
    // A missing or unreadable output file gives a null image, which is caught here with a clearer
    // failure than the comparison would give.
    QVERIFY(!reference.isNull());
    QVERIFY2(differingShare(mine, reference) < 0.01,
             qPrintable(QStringLiteral("against rsvg: %1").arg(differingShare(mine, reference))));
}

void tst_QtSvgRenderer::textMatchesQtSvg_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("DejaVu Sans") << QByteArray(
        "<text x=\"10\" y=\"60\" font-family=\"DejaVu Sans\" font-size=\"30\" "
        "fill=\"black\">Hello</text>");
    QTest::newRow("anchored end") << QByteArray(
        "<text x=\"190\" y=\"120\" font-family=\"DejaVu Sans\" font-size=\"24\" "
        "text-anchor=\"end\">Total 42</text>");
    // The font is defined in the page, so this row does not depend on installed fonts. A is a box
    // and B a triangle, so mixed-up glyphs would show.
    QTest::newRow("SVG font") << QByteArray(
        "<defs><font id=\"Boxes\" horiz-adv-x=\"600\"><font-face font-family=\"Boxes\" "
        "units-per-em=\"1000\"/><glyph unicode=\"A\" d=\"M50 0 L550 0 L550 700 L50 700 Z\"/>"
        "<glyph unicode=\"B\" d=\"M50 0 L550 700 L50 700 Z\"/></font></defs>"
        "<text x=\"20\" y=\"100\" font-family=\"Boxes\" font-size=\"40\" "
        "fill=\"navy\">ABAB</text>");
}

void tst_QtSvgRenderer::textMatchesQtSvg()
{
    QFETCH(QByteArray, body);
    const QByteArray svg = page("width=\"200\" height=\"200\" viewBox=\"0 0 200 200\"", body);
    QtSvgRenderer ours;
    QVERIFY(ours.load(svg));
    const QImage mine = draw(ours, 200, 200);
    QSvgRenderer qt(svg);
    QImage theirs(200, 200, QImage::Format_ARGB32);
    theirs.fill(Qt::white);
    QPainter painter(&theirs);
    qt.render(&painter);
    painter.end();
    QVERIFY(mine != QImage(200, 200, QImage::Format_ARGB32));
    QVERIFY2(differingShare(mine, theirs) < 0.01,
             qPrintable(QString::number(differingShare(mine, theirs))));
}

void tst_QtSvgRenderer::iconThemeLoads()
{
    const QString root = QStringLiteral("/usr/share/icons/Adwaita");
    if (!QFileInfo::exists(root))
        QSKIP("adwaita-icon-theme is not installed");
    int count = 0;
    // One renderer takes all the icons in turn, so each load also has to clear away the previous
    // document.
    QtSvgRenderer renderer;
    QDirIterator it(root, {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    // Icons may cause many warnings, which are dropped here. The lambda captures nothing, as it
    // must to convert to a plain function pointer.
    QtMessageHandler old =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QVERIFY2(renderer.load(file.readAll()), qPrintable(path));
        // The picture is not compared with anything; the point is that drawing comes through for
        // each icon.
        draw(renderer, 32, 32);
        ++count;
    }
    qInstallMessageHandler(old);
    // Guards against a pass on an almost empty folder, where the loop would have checked next to
    // nothing.
    QVERIFY(count > 100);
}

// The moc output is included at the end because the Q_OBJECT class is declared in a source file,
// and the generated code needs the full class before it.
MOX_TEST_MAIN(tst_QtSvgRenderer)
#include "tst_qtsvgrenderer.moc"

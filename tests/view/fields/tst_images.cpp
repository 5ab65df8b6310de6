// Images: standalone images and Image fields through the whole receiving
// path (sizes, scaling, alignment, frames, SVG and animations, copy, save and
// drag, clicks that run actions), image cells of a table view, pictures the
// runtime stand-in sends over loopback, and the zoom box.
#include "../../common/isolatedhome.h"
#include "../standinsession.h"
#include "common/dialogrunner.h"
#include "common/filecachemanager.h"
#include "fieldapp.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodefactory.h"
#include "view/fields/fimage.h"
#include "view/fields/fwebcontainer.h"
#include "view/fields/nimage.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"
#include "view/widget/wimagedelegate.h"
#include "view/widget/wimagescrollview.h"
#include "view/widget/wtablemodel.h"
#include "view/widget/zoombox.h"
#include "viewstrategy.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDrag>
#include <QFontInfo>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Composes small UI trees as brace-delimited text, loads them through FieldApp or a RuntimePeer,
// hands pictures to their nodes and inspects the views, table items and sent events that result.
// The helpers write the tree text and look nodes up again by id, so the ids in text and calls must
// agree; 4 is the usual image. initTestCase writes the picture files that later tests read, and
// cleanup resets the global hooks that tests install. Effects that need the event loop are awaited
// with the QTRY macros, while a picture handed over directly is mostly checked at once.
QPixmap filled(int width, int height, QColor color)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    return pixmap;
}

// Encodes in memory rather than to a file, so that a caller can also cut the bytes short to get a
// damaged picture.
QByteArray pngBytes(int width, int height, QColor color)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    filled(width, height, color).toImage().save(&buffer, "PNG");
    return bytes;
}

// An SVG drawing of the size, made by Qt's generator.
QByteArray svgBytes(int width, int height)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(width, height));
    // The view box equals the size, so one drawing unit is one pixel and the renderer's default
    // size is the width and height asked for.
    generator.setViewBox(QRect(0, 0, width, height));
    QPainter painter(&generator);
    painter.fillRect(QRect(0, 0, width, height), Qt::blue);
    // QSvgGenerator writes the document when painting ends. Without this call the bytes would be
    // returned before they are complete.
    painter.end();
    return bytes;
}

// Tries the fixed path before the search path. An empty result means that the tool is not
// installed, which initTestCase turns into a failure.
QString imageMagick()
{
    if (QFileInfo::exists(QStringLiteral("/usr/bin/convert")))
        return QStringLiteral("/usr/bin/convert");
    return QStandardPaths::findExecutable(QStringLiteral("convert"));
}

// A two-frame animated GIF made by ImageMagick.
bool writeAnimation(const QString &path)
{
    // Red comes first, which cellFilledByController relies on when it expects a red first frame.
    // The delay is in hundredths of a second, so a frame lasts a tenth, and loop 0 repeats
    // endlessly, which keeps the animation running while a test waits for it.
    return QProcess::execute(imageMagick(), {QStringLiteral("-delay"), QStringLiteral("10"),
                                             QStringLiteral("-size"), QStringLiteral("12x8"),
                                             QStringLiteral("xc:red"), QStringLiteral("xc:blue"),
                                             QStringLiteral("-loop"), QStringLiteral("0"), path}) ==
           0;
}

// A file that can't be opened gives an empty array, the same as an empty file; a caller that needs
// the data has to check for that.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Succeeds only when every byte was taken: write returns -1 on an error and a smaller number on a
// short write, and both differ from the size.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// The fixed position and grid size come first and the given attributes follow in the same group;
// children fill the second group. Several images in one tree need different ids, but they may
// share the place in the grid, as these tests do not depend on it.
QByteArray standalone(const QByteArray &attributes, const QByteArray &children = QByteArray(),
                      int id = 4)
{
    return "{Image " + QByteArray::number(id) +
           " {{posX \"0\"}{posY \"0\"}{gridWidth \"10\"}{gridHeight \"5\"}" + attributes + "} {" +
           children + "}}";
}

// The field is node 4 and its image node 5, so the controller is found under 4 and not under the
// image. A tree that also holds the default standalone image has to renumber both.
QByteArray imageField(const QByteArray &fieldAttributes, const QByteArray &imageAttributes)
{
    return "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}" + fieldAttributes +
           "} {{Image 5 {{posX \"0\"}{posY \"0\"}{gridWidth \"10\"}{gridHeight \"5\"}" +
           imageAttributes + "} {}}}}";
}

// Null when the id is unknown or names another kind of node. The raw pointer does not keep the
// node alive, so it must not be used after an order removes the node.
NImage *imageNode(FieldApp &app, int id = 4)
{
    return dynamic_cast<NImage *>(app.node(id).get());
}

// Also null when the image has a controller of another class, such as the web container of the
// browser type.
FImage *standaloneController(FieldApp &app, int id = 4)
{
    NImage *node = imageNode(app, id);
    return node ? qobject_cast<FImage *>(node->controller()) : nullptr;
}

// Passes a null controller on as a null view, so a test can chain the helpers and check once at
// the end.
WImageScrollView *viewOf(FImage *controller)
{
    return controller ? controller->getWImageScrollView() : nullptr;
}

// Delivers a picture to the node as the image factory does.
void deliver(FieldApp &app, int id, const QPixmap &pixmap)
{
    // The node must exist, as the lookup is not checked here. The name is the same for every
    // picture, so tests tell pictures apart by size or colour.
    app.node(id)->setPixmap(pixmap, QStringLiteral("pic.png"), false, Node::PIXMAPTYPEFOUND);
}

// Joins the texts without a separator, so a match split over two of them is found as well. Matches
// do not overlap, and the part must not be empty, or the search would stay at the same place for
// ever.
int countOf(const QStringList &texts, const QString &part)
{
    const QString all = texts.join(QString());
    int count = 0;
    for (qsizetype at = all.indexOf(part); at >= 0; at = all.indexOf(part, at + part.size()))
        ++count;
    return count;
}

// A zoom target as the web view offers it.
class ZoomTarget : public QObject
{
    Q_OBJECT

public:
    // Changed through the three slots only. A test that emits the signal itself leaves this value
    // as it was.
    qreal factor = 1.0;

public slots:
    void zoomIn() { setFactor(std::min(5.0, factor + 0.1)); }
    void zoomOut() { setFactor(std::max(0.3, factor - 0.1)); }
    void resetZoom() { setFactor(1.0); }

signals:
    void zoomFactorChanged(qreal factor);

private:
    // Emits before it stores, so a slot that reads factor during the signal still sees the old
    // value; the new one is in the argument. It also emits when the value stays the same, for
    // example at the limits 0.3 and 5.
    void setFactor(qreal value)
    {
        emit zoomFactorChanged(value);
        factor = value;
    }
};

} // namespace

class TestImages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void standaloneAndFieldControllers();
    void browserContainerType();
    void sizePolicies_data();
    void sizePolicies();
    void pixelSizes_data();
    void pixelSizes();
    void alignmentTable_data();
    void alignmentTable();
    void alignmentStylePlacesLabel();
    void framesFollowThePicture();
    void autoScaleFillsTheView();
    void svgDrawings_data();
    void svgDrawings();
    void animationPlaysAndSurvivesRemoval();
    void glyphDrawnAtViewSize();
    void itemsMapValuesToNames();
    void emptyValueClears();
    void copyAndSave_data();
    void copyAndSave();
    void saveTimerPendingAtRemoval();
    void dragCarriesPictureAndPerformsDrag();
    void clickRunsOnlyActions_data();
    void clickRunsOnlyActions();
    void clickInWindowNotCurrentRunsNothing();
    void cellClickRunsOnlyActions_data();
    void cellClickRunsOnlyActions();
    void cellFilledByController();
    void runtimePictures_data();
    void runtimePictures();
    void cellColoursGoToTheItem();
    void zoomPercentages_data();
    void zoomPercentages();
    void zoomButtonsAndHiding();
    void zoomThemeColours_data();
    void zoomThemeColours();

private:
    // Filled once by initTestCase and then only read. runtimePictures also gives its path to the
    // peer as the folder to serve files from.
    QTemporaryDir m_files;
};

// A failure here stops the whole run, as Qt Test skips the tests when initTestCase fails. That
// fits the animation, which several tests need and only the external tool makes.
void TestImages::initTestCase()
{
    CFEAui::install();
    QVERIFY(m_files.isValid());
    QVERIFY2(!imageMagick().isEmpty(), "ImageMagick's convert makes the animation");
    QVERIFY(writeAnimation(m_files.filePath(QStringLiteral("two.gif"))));
    QVERIFY(writeFile(m_files.filePath(QStringLiteral("a.png")), pngBytes(24, 16, Qt::red)));
    QVERIFY(writeFile(m_files.filePath(QStringLiteral("d.svg")), svgBytes(30, 10)));
    // A PNG's signature and header chunk take 33 bytes, so the first 40 still identify the format
    // but hold no pixel data. The GIF is cut in the same way at 30 bytes, and the SVG ends inside
    // an attribute.
    QVERIFY(
        writeFile(m_files.filePath(QStringLiteral("bad.png")), pngBytes(24, 16, Qt::red).left(40)));
    QVERIFY(writeFile(m_files.filePath(QStringLiteral("bad.svg")), "<svg><rect width=\""));
    QVERIFY(writeFile(m_files.filePath(QStringLiteral("bad.gif")),
                      readFile(m_files.filePath(QStringLiteral("two.gif"))).left(30)));
    QVERIFY(writeFile(m_files.filePath(QStringLiteral("zero.svg")),
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>"));
}

// Qt Test runs this after every data row, also after one that failed and returned early. The hooks
// hold lambdas that capture a test's locals by reference, so one left installed would refer to
// variables that no longer exist.
void TestImages::cleanup()
{
    setFieldStyleLookup({});
    DialogRunner::setFileAnswerer({});
    WDragImageLabel::setDragRunner({});
    View::setQaFlag(false);
}

// An Image in a Grid builds its own controller and view; under a FormField
// the field asks the Image for its controller and the Image owns none.
void TestImages::standaloneAndFieldControllers()
{
    // One tree holds both cases: image 4 directly in the grid, and image 7 as the decoration of
    // field 6, moved down so that the two do not overlap.
    FieldApp app(standalone(QByteArray()) + "{FormField 6 {{active \"1\"}{colName \"b\"}} "
                                            "{{Image 7 {{posY \"6\"}} {}}}}");
    FImage *own = standaloneController(app);
    QVERIFY(own);
    QVERIFY(imageNode(app)->isStandalone());
    QVERIFY(viewOf(own));
    QCOMPARE(imageNode(app)->widget(), viewOf(own));
    // The viewport and label names are built from the view's own name, so finding a child by name
    // depends on all three suffixes.
    QVERIFY(viewOf(own)->objectName().endsWith(QLatin1String("_ScrollView")));
    QCOMPARE(viewOf(own)->viewport()->objectName(),
             viewOf(own)->objectName() + QLatin1String("_Viewport"));
    QCOMPARE(viewOf(own)->label()->objectName(),
             viewOf(own)->objectName() + QLatin1String("_Label"));

    NImage *decoration = imageNode(app, 7);
    QVERIFY(decoration && !decoration->isStandalone());
    QVERIFY(!decoration->controller());
    auto *field = qobject_cast<FImage *>(app.controller(6));
    QVERIFY(field);
    // A form field has a view of its own. Cell mode, where the controller has none, is what
    // cellFilledByController covers.
    QVERIFY(!field->isCellMode());
    QCOMPARE(field->decoration(), decoration);
    QVERIFY(viewOf(field));
}

// The "browser" container type gives the web-component controller, in a
// form field and standalone alike.
void TestImages::browserContainerType()
{
    // Answers for this one attribute and tag and returns a null string for everything else. It is
    // installed before FieldApp, because the controllers are already made when the app has been
    // constructed.
    setFieldStyleLookup([](int attribute, const char *tag, const QString &, int) {
        return attribute == StyleAttribute::imageContainerType && qstrcmp(tag, "Image") == 0
                   ? QStringLiteral("browser")
                   : QString();
    });
    // imageField always numbers its nodes 4 and 5, and 4 is taken by the standalone image.
    // Replacing the text turns them into 6 and 7.
    FieldApp app(standalone(QByteArray()) + imageField("{posY \"6\"}", QByteArray())
                                                .replace("FormField 4", "FormField 6")
                                                .replace("Image 5", "Image 7"));
    QVERIFY(qobject_cast<FWebContainer *>(imageNode(app)->controller()));
    QVERIFY(qobject_cast<FWebContainer *>(app.controller(6)));
}

void TestImages::sizePolicies_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QSize>("first");
    QTest::addColumn<QSize>("second");
    // Expected fixed size after each picture, less the frame allowance; (-1,
    // -1): the size given by the width and height.
    QTest::addColumn<QSize>("afterFirst");
    QTest::addColumn<QSize>("afterSecond");
    QTest::newRow("initial keeps the first")
        << QByteArray("{sizePolicy \"initial\"}") << QSize(40, 30) << QSize(60, 50) << QSize(40, 30)
        << QSize(40, 30);
    QTest::newRow("dynamic follows each") << QByteArray("{sizePolicy \"dynamic\"}") << QSize(40, 30)
                                          << QSize(60, 50) << QSize(40, 30) << QSize(60, 50);
    // The stretched row differs from the one above only in its stretch attribute, and the pictures
    // then no longer set the fixed size at all.
    QTest::newRow("dynamic stretched keeps the first")
        << QByteArray("{sizePolicy \"dynamic\"}{stretch \"x\"}") << QSize(40, 30) << QSize(60, 50)
        << QSize(-1, -1) << QSize(-1, -1);
    QTest::newRow("fixed takes the width")
        << QByteArray("{sizePolicy \"fixed\"}{width \"120px\"}{height \"90px\"}") << QSize(40, 30)
        << QSize(60, 50) << QSize(-1, -1) << QSize(-1, -1);
    QTest::newRow("autoScale initial")
        << QByteArray("{sizePolicy \"initial\"}{autoScale \"1\"}") << QSize(40, 30) << QSize(60, 50)
        << QSize(40, 30) << QSize(40, 30);
}

// The fixed size hint of the size policies, read back through sizeHint.
void TestImages::sizePolicies()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QSize, first);
    QFETCH(QSize, second);
    QFETCH(QSize, afterFirst);
    QFETCH(QSize, afterSecond);
    FieldApp app(standalone(attributes));
    FImage *own = standaloneController(app);
    WImageScrollView *view = viewOf(own);
    QVERIFY(view);
    // Taken before any picture arrives. Rows with (-1, -1) expect precisely this value again after
    // each delivery, whatever it is.
    const QSize fixedAtStart = view->fixedSize;
    // The frame adds its width on both sides: with a frame one pixel wide, a 40 x 30 picture gives
    // 42 x 32. The width is read at the time of the call, after the delivery, because the label
    // gets its frame only with a picture.
    const auto expected = [&](const QSize &size) {
        if (size.width() < 0)
            return fixedAtStart;
        const int b = 2 * view->label()->frameWidth();
        return size + QSize(b, b);
    };
    deliver(app, 4, filled(first.width(), first.height(), Qt::red));
    QCOMPARE(view->fixedSize, expected(afterFirst));
    deliver(app, 4, filled(second.width(), second.height(), Qt::green));
    QCOMPARE(view->fixedSize, expected(afterSecond));
    // A negative width means that no fixed size is set, and the hint then comes from elsewhere.
    if (view->fixedSize.width() >= 0)
        QCOMPARE(view->sizeHint(), view->fixedSize);
    // The given width and height are used as they stand, with no frame added.
    if (attributes.contains("fixed"))
        QCOMPARE(view->sizeHint(), QSize(120, 90));
}

void TestImages::pixelSizes_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("px width") << QByteArray(
                                     "{sizePolicy \"fixed\"}{width \"120px\"}{height \"7px\"}")
                              << QSize() << 120 << 7;
    // Both kinds of size are given with different numbers, so the result shows that pixelWidth and
    // pixelHeight win over the px width.
    QTest::newRow("pixelWidth first")
        << QByteArray(
               "{sizePolicy \"fixed\"}{width \"120px\"}{pixelWidth \"77\"}{pixelHeight \"33\"}")
        << QSize() << 77 << 33;
    // The picture is larger than the attributes in both directions, so a size taken from it would
    // show up as 300 or 200.
    QTest::newRow("autoScale never from the picture")
        << QByteArray("{autoScale \"1\"}{pixelWidth \"50\"}{pixelHeight \"40\"}") << QSize(300, 200)
        << 50 << 40;
    // Both numbers still fit an int, so this row tests the limit itself and not a failed
    // conversion. One goes through the px width and the other through pixelHeight, as each is read
    // from its own attribute.
    QTest::newRow("runaway px held") << QByteArray("{sizePolicy \"fixed\"}{width \"99999999px\"}"
                                                   "{pixelHeight \"2000000000\"}")
                                     << QSize() << FImage::MaxPixelSize << FImage::MaxPixelSize;
    QTest::newRow("negative pixelWidth") << QByteArray("{sizePolicy \"fixed\"}{pixelWidth \"-5\"}"
                                                       "{pixelHeight \"-5\"}")
                                         << QSize() << 0 << 0;
}

void TestImages::pixelSizes()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QSize, picture);
    QFETCH(int, width);
    QFETCH(int, height);
    FieldApp app(standalone(attributes));
    FImage *own = standaloneController(app);
    QVERIFY(own);
    // A default QSize is invalid and marks the rows that read the size without a picture.
    if (picture.isValid())
        deliver(app, 4, filled(picture.width(), picture.height(), Qt::red));
    QCOMPARE(own->getPixelWidth(), width);
    QCOMPARE(own->getPixelHeight(), height);
}

void TestImages::alignmentTable_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("alignment");
    // An empty value gets the default, top left, whereas the unknown word in the last row gives no
    // alignment bits at all.
    QTest::newRow("empty") << QString() << int(Qt::AlignTop | Qt::AlignLeft);
    QTest::newRow("verticalCenter also centres across")
        << QStringLiteral("verticalCenter") << int(Qt::AlignVCenter | Qt::AlignHCenter);
    QTest::newRow("horizontalCenter")
        << QStringLiteral("horizontalCenter") << int(Qt::AlignVCenter | Qt::AlignHCenter);
    // The capitals check that case is ignored; the row after it has the same form in lower case.
    QTest::newRow("bottom right") << QStringLiteral("Bottom Right")
                                  << int(Qt::AlignBottom | Qt::AlignRight);
    QTest::newRow("top center") << QStringLiteral("top center")
                                << int(Qt::AlignTop | Qt::AlignHCenter);
    // One word that names a horizontal side sets only that bit, and the vertical part stays unset
    // rather than taking a default.
    QTest::newRow("left only") << QStringLiteral("left") << int(Qt::AlignLeft);
    QTest::newRow("unknown") << QStringLiteral("middle") << 0;
}

void TestImages::alignmentTable()
{
    QFETCH(QString, value);
    QFETCH(int, alignment);
    // Compared as plain ints, since the table stores them that way and Qt's flag type would need a
    // conversion in each row.
    QCOMPARE(int(FImage::alignmentFromStyle(value)), alignment);
}

// The style's alignment places the picture inside a larger view.
void TestImages::alignmentStylePlacesLabel()
{
    // Gives the same alignment for any tag; the attribute alone decides.
    setFieldStyleLookup([](int attribute, const char *, const QString &, int) {
        return attribute == StyleAttribute::alignment ? QStringLiteral("bottom right") : QString();
    });
    FieldApp app(standalone("{sizePolicy \"fixed\"}{width \"200px\"}{height \"150px\"}"));
    WImageScrollView *view = viewOf(standaloneController(app));
    QVERIFY(view);
    // Much smaller than the 200 x 150 view, so there is spare room in both directions and the
    // corner it lands in is visible in its geometry.
    deliver(app, 4, filled(20, 10, Qt::red));
    QTRY_VERIFY(view->isVisible());
    view->resize(200, 150);
    QCOMPARE(view->label()->alignment(), Qt::AlignBottom | Qt::AlignRight);
    // The layout may follow the resize with a delay, so the corner is awaited. Container and label
    // are compared by their bottom right corners, which must coincide.
    QTRY_COMPARE(view->label()->geometry().bottomRight(), view->container()->rect().bottomRight());
}

// A null picture leaves an empty, framed view; a real one moves the frame
// to the label.
void TestImages::framesFollowThePicture()
{
    FieldApp app(standalone("{sizePolicy \"dynamic\"}"));
    WImageScrollView *view = viewOf(standaloneController(app));
    QVERIFY(view);
    // The frame is already on the view before any picture, the same state to which a null picture
    // returns it.
    QCOMPARE(view->frameShape(), QFrame::Box);
    deliver(app, 4, filled(10, 10, Qt::red));
    QCOMPARE(view->frameShape(), QFrame::NoFrame);
    QCOMPARE(view->label()->frameShape(), QFrame::Box);
    QVERIFY(view->hasImage());
    // Sent after a real picture, so this checks that the label gives its frame back and not merely
    // that it never had one.
    deliver(app, 4, QPixmap());
    QCOMPARE(view->frameShape(), QFrame::Box);
    QCOMPARE(view->label()->frameShape(), QFrame::NoFrame);
    QVERIFY(!view->hasImage());
}

// autoScale: the picture fills the view at every size, keeping its aspect
// ratio; with stretch "both" nothing holds the view's minimum size.
void TestImages::autoScaleFillsTheView()
{
    FieldApp app(standalone("{autoScale \"1\"}{stretch \"both\"}"));
    WImageScrollView *view = viewOf(standaloneController(app));
    QVERIFY(view);
    // A scroll bar would take room from the area that the picture is fitted to.
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    deliver(app, 4, filled(400, 300, Qt::red));
    QTRY_VERIFY(view->isVisible());
    // A square, a narrow and a wide view, so the width limits in the first two and the height in
    // the third. With a frame one pixel wide and a device pixel ratio of 1, the 200 x 200 view
    // leaves 198 x 198, and 400 x 300 becomes 198 x 148.
    for (const QSize &size : {QSize(200, 200), QSize(90, 300), QSize(500, 120)}) {
        view->resize(size);
        const int c = 2 * view->label()->frameWidth();
        const QPixmap shown = view->label()->pixmap();
        // Computed from the original 400 x 300 at each size. Scaling the picture already shown
        // would add rounding errors and lose detail when the view grows again.
        const QSize expected = QSize(400, 300).scaled(
            (size - QSize(c, c)) * view->pixmap().devicePixelRatio(), Qt::KeepAspectRatio);
        QCOMPARE(shown.size(), expected);
    }
    QCOMPARE(view->minimumSizeHint(), QSize(0, 0));
}

void TestImages::svgDrawings_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("attributes");
    // 1 valid, 0 not, -1 either.
    QTest::addColumn<int>("valid");
    // Width and height differ, which the scaled case needs in order to know the limiting side.
    QTest::newRow("drawing") << svgBytes(40, 20) << QByteArray("{sizePolicy \"initial\"}") << 1;
    QTest::newRow("drawing scaled") << svgBytes(40, 20) << QByteArray("{autoScale \"1\"}") << 1;
    QTest::newRow("corrupt") << QByteArray("<svg><rect width=\"") << QByteArray() << 0;
    QTest::newRow("zero size")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>")
        << QByteArray("{autoScale \"1\"}") << -1;
}

// SVG data switches the view to its SVG widget; the frame goes to the
// drawing's frame when the document is valid, else to the view.
void TestImages::svgDrawings()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, attributes);
    QFETCH(int, valid);
    FieldApp app(standalone(attributes));
    WImageScrollView *view = viewOf(standaloneController(app));
    QVERIFY(view);
    // Hands over the bytes directly, without a file or a transfer; runtimePictures covers that
    // way.
    app.node(4)->setSVG(data, QStringLiteral("d.svg"), false, Node::PIXMAPTYPEFOUND);
    QVERIFY(view->isSvgMode());
    // The label does not exist in SVG mode, so code that may run in either mode has to check for
    // null before using it.
    QVERIFY(!view->label());
    WSvgWidgetContainer *frame = view->svgContainer();
    QVERIFY(frame);
    QCOMPARE(frame->objectName(), view->objectName() + QLatin1String("_SVGWidget"));
    // Whether a drawing without a size counts as valid is left open, so that row checks only that
    // the view copes with it.
    if (valid >= 0)
        QCOMPARE(view->hasImage(), valid == 1);
    QCOMPARE(view->frameShape(), QFrame::NoFrame);
    QTRY_VERIFY(view->isVisible());
    view->resize(100, 100);
    const QSize drawing = frame->svgWidget()->renderer()->defaultSize();
    if (attributes.contains("autoScale")) {
        if (drawing.isEmpty()) {
            // Nothing to fit: the hint stays unset.
            QCOMPARE(frame->svgWidget()->hint, QSize(-1, -1));
        } else {
            // A wide drawing in 100 x 100 less the frame: the width limits.
            const int c = 2 * frame->frameWidth();
            // The formula below holds only when the width limits, so this is checked first. With a
            // frame one pixel wide, the 40 x 20 drawing gets 98 x 49 in a 100 x 100 view.
            QVERIFY(drawing.width() > drawing.height());
            QCOMPARE(frame->svgWidget()->hint,
                     QSize(100 - c, drawing.height() * (100 - c) / drawing.width()));
        }
    } else if (valid == 1) {
        const int b = 2 * frame->frameWidth();
        QCOMPARE(view->sizeHint(), drawing + QSize(b, b));
    }
    // The picture can be replaced by a still one afterwards.
    deliver(app, 4, filled(5, 5, Qt::red));
    // Leaving SVG mode brings the label back, so the view can change form any number of times and
    // a label pointer from before the switch must not be kept.
    QVERIFY(!view->isSvgMode());
    QVERIFY(view->label());
}

// An animation plays in the label; removing the image while it plays, and
// a cell that gets one, show no fault.
void TestImages::animationPlaysAndSurvivesRemoval()
{
    const QByteArray gif = readFile(m_files.filePath(QStringLiteral("two.gif")));
    QVERIFY(!gif.isEmpty());
    // The second image takes the broken bytes, so that the first keeps playing undisturbed until
    // it is removed.
    FieldApp app(standalone("{sizePolicy \"dynamic\"}") + standalone(QByteArray(), {}, 6));
    WImageScrollView *view = viewOf(standaloneController(app));
    QVERIFY(view);
    app.node(4)->setMovie(gif, QStringLiteral("two.gif"), false, Node::PIXMAPTYPEFOUND);
    // The label shows the very movie object that the view holds, not one of its own.
    QCOMPARE(view->label()->movie(), view->movie());
    QVERIFY(view->movie()->isValid());
    QTRY_COMPARE(view->movie()->state(), QMovie::Running);
    QCOMPARE(view->label()->frameShape(), QFrame::Box);
    QVERIFY(view->hasImage());

    // Bytes that are no animation: the frame goes to the view.
    WImageScrollView *other = viewOf(standaloneController(app, 6));
    app.node(6)->setMovie("no animation here", QStringLiteral("bad.gif"), false,
                          Node::PIXMAPTYPEFOUND);
    QVERIFY(!other->movie()->isValid());
    QCOMPARE(other->frameShape(), QFrame::Box);

    // A QPointer turns null when the view is destroyed, which the raw pointer could not show.
    const QPointer<WImageScrollView> guard(view);
    // Waiting for another frame number proves that the animation advances, so the removal below
    // hits it in full run.
    const int frame = view->movie()->currentFrameNumber();
    QTRY_VERIFY(view->movie()->currentFrameNumber() != frame);
    app.order("{rn 4}");
    QTRY_VERIFY(!guard);
    QVERIFY(!app.node(4));
}

// An image-font glyph is drawn at the view's size, without autoScale too.
void TestImages::glyphDrawnAtViewSize()
{
    FieldApp app(standalone("{sizePolicy \"dynamic\"}"));
    WImageScrollView *view = viewOf(standaloneController(app));
    QVERIFY(view);
    // The glyph arrives through the SVG file call but with the font type and a description in
    // place of a file name. Its colour, #ff0000, is what the pixel search below looks for.
    app.node(4)->setSVGByFile(QStringLiteral("Image:4: "),
                              QStringLiteral("FontAwesome:f017:#ff0000:Regular"), false,
                              Node::PIXMAPTYPETTF);
    QVERIFY(view->isGlyphMode());
    QCOMPARE(view->frameShape(), QFrame::NoFrame);
    QCOMPARE(view->label()->frameShape(), QFrame::Box);
    QTRY_VERIFY(view->isVisible());
    view->resize(60, 40);
    const int c = 2 * view->label()->frameWidth();
    const QPixmap shown = view->label()->pixmap();
    // Compared in device-independent pixels, because the pixmap itself may be larger on a screen
    // with a higher pixel ratio.
    QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(60 - c, 40 - c));
    const QImage image = shown.toImage();
    bool red = false;
    // One nearly opaque red pixel is enough. The limit of 200 leaves out the blended edges of the
    // glyph, and both loops stop at the first hit.
    for (int y = 0; y < image.height() && !red; ++y) {
        for (int x = 0; x < image.width() && !red; ++x)
            red = image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).alpha() > 200;
    }
    QVERIFY(red);
}

// Item children map a value to the image name; the first match wins. The
// runtime's element model gives an Image no children: the nodes are made
// here as the factory makes them.
void TestImages::itemsMapValuesToNames()
{
    FieldApp app(standalone(QByteArray()));
    NImage *node = imageNode(app);
    QVERIFY(node);
    // Creates the node under image 4 and then sets its name and text. The local pointer goes at
    // the end of the call, and the lookups below show that the tree keeps the node.
    const auto item = [&](int id, const char *name, const char *text) {
        NodePointer made(createNode(app.view(), app.node(4), id, u"Item"));
        made->setAttribute(aui::attr::name, QString::fromLatin1(name));
        made->setAttribute(aui::attr::text, QString::fromLatin1(text));
    };
    item(10, "a", "x.png");
    // Repeats the name "a" with another text, so the lookup shows which of the two wins.
    item(11, "a", "y.png");
    item(12, "b", "z.png");
    QCOMPARE(node->displayText(QStringLiteral("a")), QStringLiteral("x.png"));
    QCOMPARE(node->displayText(QStringLiteral("b")), QStringLiteral("z.png"));
    // A value without an item comes back unchanged, which lets a plain file name be used directly
    // as the value.
    QCOMPARE(node->displayText(QStringLiteral("c")), QStringLiteral("c"));
}

// An empty value shows the empty picture and, under test automation,
// describes itself as showing nothing.
void TestImages::emptyValueClears()
{
    // Set before the app is built, so that the flag holds from the first picture on.
    View::setQaFlag(true);
    FieldApp app(imageField("{value \"pic.png\"}", QByteArray()));
    auto *own = qobject_cast<FImage *>(app.controller(4));
    QVERIFY(own);
    // A picture must be showing first, or the cleared state below would prove nothing.
    deliver(app, 4, filled(10, 10, Qt::red));
    QVERIFY(viewOf(own)->hasImage());
    app.order("{un 4 {{value \"\"}}}");
    QVERIFY(!viewOf(own)->hasImage());
    QCOMPARE(viewOf(own)->property("pixMapData").toString(),
             QStringLiteral("{ \"cacheInfo\":\"NONE\"}"));
}

void TestImages::copyAndSave_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("saved");
    QTest::newRow("png") << QStringLiteral("out.png") << true;
    QTest::newRow("jpeg") << QStringLiteral("out.jpeg") << true;
    // The two failing rows fail for different reasons: here the folder does not exist, and in the
    // next row the suffix names no image format that Qt can write.
    QTest::newRow("no such folder") << QStringLiteral("missing/out.png") << false;
    QTest::newRow("no format") << QStringLiteral("out.nothing") << false;
}

// "Copy to Clipboard" and "Save As..." take the picture as shown; a save
// that fails is reported to the user.
void TestImages::copyAndSave()
{
    QFETCH(QString, fileName);
    QFETCH(bool, saved);
    // A fresh folder for each row, so a file found there can only come from this row's save.
    QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    int asked = 0;
    // Gives the path only to a request with the expected kind, title and filter. Any other gets an
    // empty list, which acts as a cancelled dialog, so a changed request shows up as a missing
    // file.
    DialogRunner::setFileAnswerer([&](const DialogRunner::FileRequest &request) {
        ++asked;
        return request.kind == DialogRunner::FileKind::SaveFile &&
                       request.title == QLatin1String("Save picture as...") &&
                       request.filter == QLatin1String("Images (*.png *.xpm *.jpeg)")
                   ? QStringList{path}
                   : QStringList();
    });
    BoxAnswers boxes;
    FieldApp app(standalone("{sizePolicy \"dynamic\"}"));
    WImageScrollView *view = viewOf(standaloneController(app));
    QVERIFY(view);
    // Red on the left and white on the right, so that a blank, mirrored or colour-swapped copy
    // would be noticed at the two pixels read back later.
    QPixmap picture(16, 12);
    picture.fill(Qt::white);
    {
        // The inner block ends the painter before the pixmap is handed on, as it should not be
        // shared while it is still being painted on.
        QPainter painter(&picture);
        painter.fillRect(0, 0, 8, 12, Qt::red);
    }
    deliver(app, 4, picture);

    view->copyToClipboard();
    // QImage treats images of different formats as unequal, and the clipboard may hold another
    // format than the label, so both sides are converted first.
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             view->label()->pixmap().toImage().convertToFormat(QImage::Format_RGB32));

    view->saveAs();
    // saveAs only starts a timer and the dialog comes from the event loop. The pending state can
    // therefore be seen here, before asked has changed.
    QVERIFY(view->isSavePending());
    QTRY_COMPARE(asked, 1);
    QTRY_VERIFY(!view->isSavePending());
    QCOMPARE(QFileInfo::exists(path), saved);
    if (saved) {
        const QImage back(path);
        QCOMPARE(back.size(), picture.size());
        // Limits instead of exact colours, since JPEG is lossy. White has a high green value and
        // red a low one, so green tells the halves apart.
        QCOMPARE(back.pixelColor(2, 2).red() > 200 && back.pixelColor(2, 2).green() < 60, true);
        QCOMPARE(back.pixelColor(12, 2).green() > 200, true);
        QVERIFY(boxes.requests.isEmpty());
    } else {
        // The failed save shows one warning that names the full path in the platform's own
        // notation.
        QTRY_COMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests.first().icon, QMessageBox::Warning);
        QVERIFY(boxes.requests.first().text.contains(QDir::toNativeSeparators(path)));
    }
}

// The image goes while its save waits for the timer: no dialog opens for
// it. The other image's save, started later on the same timers, asks.
void TestImages::saveTimerPendingAtRemoval()
{
    // QPointers, so that a parent deleted in the meantime would read as null and not dangle.
    QList<QPointer<QWidget>> asked;
    DialogRunner::setFileAnswerer([&](const DialogRunner::FileRequest &request) {
        asked.append(request.parent);
        return QStringList();
    });
    // Two images with pictures, of which the first is removed while its save is pending.
    FieldApp app(standalone(QByteArray()) + standalone(QByteArray(), {}, 6));
    const QPointer<WImageScrollView> view = viewOf(standaloneController(app));
    WImageScrollView *other = viewOf(standaloneController(app, 6));
    QVERIFY(view && other);
    deliver(app, 4, filled(8, 8, Qt::red));
    deliver(app, 6, filled(8, 8, Qt::red));
    view->saveAs();
    QVERIFY(view->isSavePending());
    app.order("{rn 4}");
    // Checked without waiting: the view is gone as soon as the order returns, while its timer
    // would still have been due.
    QVERIFY(!view);
    other->saveAs();
    QTRY_COMPARE(asked.size(), 1);
    // The second save started later, so by the time it asks, a request from the removed image
    // would have been in the list too. One entry, with the surviving view as parent, rules that
    // out.
    QCOMPARE(asked.first().data(), other);
}

// A drag needs the start distance; it performs the window's "drag" action
// and carries the descriptor and the picture.
void TestImages::dragCarriesPictureAndPerformsDrag()
{
    QStringList formats;
    QByteArray descriptor;
    QImage carried;
    int drags = 0;
    // Takes the place of the real drag, which would wait for the platform and a moving mouse. The
    // data is copied out here, since the QDrag and its mime data need not outlive the call.
    WDragImageLabel::setDragRunner([&](QDrag *drag) {
        ++drags;
        formats = drag->mimeData()->formats();
        descriptor = drag->mimeData()->data(QStringLiteral("FileGroupDescriptor"));
        carried = qvariant_cast<QImage>(drag->mimeData()->imageData());
    });
    FieldApp app(standalone("{sizePolicy \"dynamic\"}"), "{focus \"4\"}", "UTF-8",
                 "{Action 9 {{name \"drag\"}{active \"1\"}} {}}");
    WImageScrollView *view = viewOf(standaloneController(app));
    QVERIFY(view);
    deliver(app, 4, filled(30, 30, Qt::red));
    QTRY_VERIFY(view->label()->isVisible());
    QWidget *label = view->label();
    const QPoint start(5, 5);
    QTest::mousePress(label, Qt::LeftButton, {}, start);
    // Built by hand so that the left button counts as held while no button changes, which is how a
    // move during a drag looks.
    const auto move = [label](QPoint to) {
        QMouseEvent event(QEvent::MouseMove, to, label->mapToGlobal(to), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(label, &event);
    };
    // One pixel is below the start distance, so nothing may happen yet; the next move goes one
    // pixel beyond it.
    move(start + QPoint(1, 0));
    QCOMPARE(drags, 0);
    move(start + QPoint(QApplication::startDragDistance() + 1, 0));
    QCOMPARE(drags, 1);
    QVERIFY(formats.contains(QStringLiteral("FileGroupDescriptor")));
    QCOMPARE(descriptor, QByteArray("pnr.vcf"));
    QCOMPARE(carried.size(), QSize(30, 30));
    QCOMPARE(carried.pixelColor(3, 3), QColor(Qt::red));
    // The event names id 9, the window's action called "drag". It travels to the runtime, so the
    // count is awaited.
    QTRY_COMPARE(countOf(app.sentTexts(), QStringLiteral("{ActionEvent 0{{idRef \"9\"}}}")), 1);
}

void TestImages::clickRunsOnlyActions_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<int>("performed");
    QTest::newRow("action") << QByteArray("{actionIdRef \"9\"}{action \"go\"}{actionActive \"1\"}")
                            << 1;
    // An unset actionActive reads 0 as well.
    QTest::newRow("actionActive unset") << QByteArray("{actionIdRef \"9\"}{action \"go\"}") << 0;
    // From here on the rows leave out the action attribute, and the hover check in the test does
    // not apply to them.
    QTest::newRow("inactive") << QByteArray("{actionIdRef \"9\"}{actionActive \"0\"}") << 0;
    QTest::newRow("names a label") << QByteArray("{actionIdRef \"7\"}") << 0;
    QTest::newRow("names no node") << QByteArray("{actionIdRef \"999\"}") << 0;
    QTest::newRow("none") << QByteArray() << 0;
}

// A left click runs the node named by actionIdRef only when it is an
// action. A second image with another action clicked afterwards shows when
// the first click's effects are through.
void TestImages::clickRunsOnlyActions()
{
    QFETCH(QByteArray, attributes);
    QFETCH(int, performed);
    // Image 6 has a working action of its own with another id, and label 7 is the wrong kind of
    // target for one of the rows.
    FieldApp app(standalone(attributes) +
                     standalone("{actionIdRef \"8\"}{actionActive \"1\"}", {}, 6) +
                     "{Label 7 {{text \"x\"}{posY \"9\"}} {}}",
                 QByteArray(), "UTF-8",
                 "{Action 8 {{name \"other\"}{active \"1\"}} {}}"
                 "{Action 9 {{name \"go\"}{active \"1\"}} {}}");
    WImageScrollView *view = viewOf(standaloneController(app));
    WImageScrollView *other = viewOf(standaloneController(app, 6));
    QVERIFY(view && other);
    deliver(app, 4, filled(20, 20, Qt::red));
    deliver(app, 6, filled(20, 20, Qt::red));
    QTRY_VERIFY(view->label()->isVisible() && other->label()->isVisible());
    // The hand cursor follows the action attribute and not actionActive: the "actionActive unset"
    // row expects it too, although its click performs nothing.
    if (attributes.contains("action \"go\"")) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), view->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(view, &enter);
        QCOMPARE(view->cursor().shape(), Qt::PointingHandCursor);
    }
    QTest::mouseClick(view->label(), Qt::LeftButton, {}, QPoint(3, 3));
    // The runtime answers the event, so that the next one may go.
    if (performed)
        QTRY_COMPARE(countOf(app.sentTexts(), QStringLiteral("{ActionEvent 0{{idRef \"9\"}}}")), 1);
    app.order(QByteArray());
    QTest::mouseClick(other->label(), Qt::LeftButton, {}, QPoint(3, 3));
    QTRY_COMPARE(countOf(app.sentTexts(), QStringLiteral("{ActionEvent 0{{idRef \"8\"}}}")), 1);
    // Checked only after event 8 has arrived. An event from the first click would have been sent
    // before it, so a zero here is not just a matter of looking too early.
    QCOMPARE(countOf(app.sentTexts(), QStringLiteral("{ActionEvent 0{{idRef \"9\"}}}")), performed);
}

void TestImages::cellClickRunsOnlyActions_data()
{
    QTest::addColumn<QByteArray>("attributes");
    // The inactive row uses the same id as the working one, so only actionActive makes the
    // difference. The last two rows are active but name something that is no action.
    QTest::addColumn<int>("performed");
    QTest::newRow("action") << QByteArray("{actionIdRef \"9\"}{actionActive \"1\"}") << 1;
    QTest::newRow("inactive") << QByteArray("{actionIdRef \"9\"}{actionActive \"0\"}") << 0;
    QTest::newRow("names a label") << QByteArray("{actionIdRef \"7\"}{actionActive \"1\"}") << 0;
    QTest::newRow("names no node") << QByteArray("{actionIdRef \"999\"}{actionActive \"1\"}") << 0;
}

// An image column's cells follow the image's rule: only an action is
// performed.
void TestImages::cellClickRunsOnlyActions()
{
    QFETCH(QByteArray, attributes);
    QFETCH(int, performed);
    FieldApp app("{Table 20 {{size \"1\"}{bufferSize \"1\"}} {{TableColumn 21 {{colName \"x\"}} "
                 "{{Image 22 {" +
                     attributes +
                     "} {}}{ValueList 23 {} {{Value 24 {{value \"\"}} {}}}}}}}}"
                     "{Label 7 {{text \"x\"}{posY \"9\"}} {}}",
                 QByteArray(), "UTF-8", "{Action 9 {{name \"go\"}{active \"1\"}} {}}");
    const DecorationPointer image = app.node(22).dynamicCast<Decoration>();
    QVERIFY(image);
    // Calls the delegate's function directly with the column's image, so no table has to be shown
    // and no cell position clicked.
    WImageDelegate::triggerAction(image);
    if (performed)
        QTRY_COMPARE(countOf(app.sentTexts(), QStringLiteral("{ActionEvent 0{{idRef \"9\"}}}")), 1);
    app.order(QByteArray());
    // Nothing else is performed: no event for the label or a missing node.
    QCOMPARE(countOf(app.sentTexts(), QStringLiteral("ActionEvent")), performed);
}

// A click on an image of a window that is not the current one runs no
// action; the same click in the current window does.
void TestImages::clickInWindowNotCurrentRunsNothing()
{
    // The current window is named explicitly, so that the order below has a definite state to
    // change.
    FieldApp app(standalone("{actionIdRef \"9\"}{actionActive \"1\"}"), "{currentWindow \"1\"}",
                 "UTF-8",
                 "{Action 8 {{name \"other\"}{active \"1\"}} {}}"
                 "{Action 9 {{name \"go\"}{active \"1\"}} {}}");
    WImageScrollView *view = viewOf(standaloneController(app));
    QVERIFY(view);
    deliver(app, 4, filled(20, 20, Qt::red));
    QTRY_VERIFY(view->label()->isVisible());
    // Adds a second window with its own image and makes it the current one in the same order. The
    // first window and its view stay alive, so the click on the first image still has a target.
    app.order("{an 0 Window 10 {{name \"w2\"}} {{Form 11 {{name \"f2\"}} {{Grid 12 {} {" +
              standalone("{actionIdRef \"8\"}{actionActive \"1\"}", {}, 13) +
              "}}}}}}{un 0 {{currentWindow \"10\"}}}");
    WImageScrollView *other = viewOf(standaloneController(app, 13));
    QVERIFY(other);
    deliver(app, 13, filled(20, 20, Qt::red));
    QTRY_VERIFY(other->label()->isVisible());
    QTest::mouseClick(view->label(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(other->label(), Qt::LeftButton, {}, QPoint(3, 3));
    QTRY_COMPARE(countOf(app.sentTexts(), QStringLiteral("{ActionEvent 0{{idRef \"8\"}}}")), 1);
    // The clicks came in the order old window, current window. Once the second has had its effect,
    // an event from the first would be in the list as well.
    QCOMPARE(countOf(app.sentTexts(), QStringLiteral("{ActionEvent 0{{idRef \"9\"}}}")), 0);
}

// In a table cell the controller has no view: the picture, its name and its
// QA description go to the cell's item; an animation shows its first frame.
void TestImages::cellFilledByController()
{
    View::setQaFlag(true);
    // One column with image 22 and two values, so value 24 is row 0 and value 25 row 1.
    FieldApp app("{Table 20 {{size \"2\"}{bufferSize \"2\"}} {{TableColumn 21 {{colName \"x\"}} "
                 "{{Image 22 {} {}}{ValueList 23 {} {{Value 24 {{value \"\"}} {}}"
                 "{Value 25 {{value \"\"}} {}}}}}}}}");
    ViewStrategy strategy(app.node(20));
    auto *decoration = dynamic_cast<Decoration *>(app.node(22).get());
    QVERIFY(decoration);
    FWidget *made = nullptr;
    // Both cells get a controller, made by the column's image and then set on the value node.
    // After the loop, made holds the one for 25, and the checks below are about that row.
    for (int id : {24, 25}) {
        auto *element = dynamic_cast<FormElement *>(app.node(id).get());
        made = decoration->createCellController(Shared<FormElement>(element), &strategy, 0);
        element->setController(made);
    }
    auto *cell = qobject_cast<FImage *>(made);
    QVERIFY(cell);
    QVERIFY(cell->isCellMode());
    QVERIFY(!cell->widget());
    QVERIFY(cell->objectName().endsWith(QLatin1String("_TableItem")));

    app.order("{un 25 {{value \"pic.png\"}}}");
    deliver(app, 25, filled(6, 6, Qt::blue));
    // Row 1, column 0 belongs to value 25, the node that received the picture.
    WTableItem *item = strategy.model()->item(1, 0);
    QVERIFY(item);
    QVERIFY(item->testFlag(WTableItem::hasPixmap));
    QCOMPARE(item->pixmap.toImage().pixelColor(2, 2), QColor(Qt::blue));
    // The name is kept twice, in the controller and as a property on it, and the two must agree.
    QCOMPARE(cell->imageName(), QStringLiteral("pic.png"));
    QCOMPARE(cell->property("imageName").toString(), QStringLiteral("pic.png"));

    const QByteArray gif = readFile(m_files.filePath(QStringLiteral("two.gif")));
    app.node(25)->setMovie(gif, QStringLiteral("two.gif"), false, Node::PIXMAPTYPEFOUND);
    // The GIF is 12 x 8 with red as its first frame. The size differs from the 6 x 6 picture
    // before it, which shows that the cell really changed.
    QCOMPARE(item->pixmap.size(), QSize(12, 8));
    QCOMPARE(item->pixmap.toImage().pixelColor(2, 2), QColor(Qt::red));

    app.node(25)->setSVG(svgBytes(10, 10), QStringLiteral("d.svg"), false, Node::PIXMAPTYPEFOUND);
    // An SVG is not turned into a pixmap for the cell: the item gets a flag and a renderer to draw
    // from.
    QVERIFY(item->testFlag(WTableItem::hasSvg));
    QVERIFY(item->svgRenderer && item->svgRenderer->isValid());
}

void TestImages::runtimePictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    // 1 shown, 0 not, -1 either.
    QTest::addColumn<int>("shown");
    QTest::newRow("png") << "a.png"
                         << "pixmap" << 1;
    QTest::newRow("svg") << "d.svg"
                         << "svg" << 1;
    QTest::newRow("animation") << "two.gif"
                               << "movie" << 1;
    QTest::newRow("corrupt png") << "bad.png"
                                 << "pixmap" << 0;
    QTest::newRow("corrupt svg") << "bad.svg"
                                 << "svg" << 0;
    // Listed as a pixmap and not as a movie: the cut file has no animation left to play, and the
    // row expects an empty still view.
    QTest::newRow("corrupt gif") << "bad.gif"
                                 << "pixmap" << 0;
    QTest::newRow("zero-size svg") << "zero.svg"
                                   << "svg" << -1;
    QTest::newRow("no such file") << "missing.png"
                                  << "pixmap" << 0;
}

// Pictures the runtime stand-in sends over loopback reach the image's view,
// in the form their bytes call for; bad bytes and missing files leave an
// empty view.
void TestImages::runtimePictures()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(int, shown);
    // Clears what earlier rows and tests may have stored, so that the picture has to come from the
    // peer.
    FileCacheManager::instance()->clear();
    StandInSession session;
    QVERIFY(session.listen());
    RuntimePeer::Options options = session.options(QStringLiteral("images"));
    options.fileTransfer = true;
    options.filesDir = m_files.path();
    RuntimePeer peer(options);
    // The tree travels as one line of protocol text, so the line feed at its end is part of the
    // message. The image name goes into the image attribute, which makes the view ask for the
    // file.
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 {{name \"w\"}} "
        "{{Form 2 {{name \"f\"}} {{Grid 3 {} {" +
        standalone("{sizePolicy \"dynamic\"}{image \"" + name.toUtf8() + "\"}") + "}}}}}}}}}\n";
    View *view = StandInSession::start(peer, tree, 4);
    QVERIFY(view);
    auto *node = dynamic_cast<NImage *>(view->nodeById(4).get());
    QVERIFY(node);
    WImageScrollView *imageView = viewOf(qobject_cast<FImage *>(node->controller()));
    QVERIFY(imageView);
    if (kind == QLatin1String("svg")) {
        // The picture comes over a socket, so the wait is longer than the usual one. Which state
        // to wait for depends on the form that the bytes should take.
        QTRY_VERIFY_WITH_TIMEOUT(imageView->isSvgMode(), 10000);
        if (shown >= 0)
            QCOMPARE(imageView->hasImage(), shown == 1);
    } else if (kind == QLatin1String("movie")) {
        QTRY_VERIFY_WITH_TIMEOUT(imageView->movie()->isValid(), 10000);
    } else if (shown == 1) {
        QTRY_VERIFY_WITH_TIMEOUT(imageView->hasImage(), 10000);
        QCOMPARE(imageView->pixmap().size(), QSize(24, 16));
    } else {
        // A picture that fails gives no sign in the view. The test therefore waits until the
        // factory has no name left to resolve; checking for an empty view earlier would succeed
        // before the answer had come.
        QTRY_COMPARE_WITH_TIMEOUT(view->pixMapFactory()->pendingNameCount(), 0, 10000);
        QVERIFY(!imageView->hasImage());
        QVERIFY(!imageView->isSvgMode());
    }
    QVERIFY(StandInSession::stop(peer));
    QVERIFY(session.close());
}

// A table's picture column with the colours of its style: each cell's item
// carries the text colour and the background, which the model gives out.
void TestImages::cellColoursGoToTheItem()
{
    StandInSession session;
    QVERIFY(session.listen());
    RuntimePeer peer(session.options(QStringLiteral("images-cells")));
    // The style applies to all images, so the table's column takes its colours from it without
    // attributes of its own. The focus is on field 40, outside the table.
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"40\"}} {"
        "{StyleList 90 {} {{Style 91 {{name \"Image\"}} {"
        "{StyleAttribute 92 {{name \"textColor\"}{value \"#c01020\"}} {}}"
        "{StyleAttribute 93 {{name \"backgroundColor\"}{value \"#203040\"}} {}}}}}}"
        "{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
        "{Table 10 {{active \"1\"}{tabName \"t\"}{dialogType \"DisplayArray\"}{size \"2\"}"
        "{bufferSize \"2\"}{offset \"0\"}{currentRow \"0\"}} {"
        "{TableColumn 20 {{colName \"x\"}} {{Image 21 {} {}} {ValueList 22 {} {"
        "{Value 23 {{value \"\"}} {}}{Value 24 {{value \"\"}} {}}}}}}}}"
        "{FormField 40 {{active \"1\"}{dialogType \"Input\"}{colName \"z\"}} "
        "{{Edit 41 {{posY \"5\"}} {}}}}}}}}}}}}}\n";
    QPointer<View> view = StandInSession::start(peer, tree, 41);
    QVERIFY(view);
    auto *table = dynamic_cast<NTable *>(view->nodeById(10).get());
    // The checks go in order from node to strategy to model, since each is reached through the one
    // before.
    QVERIFY(table && table->strategy() && table->strategy()->model());
    const WTableModel *model = table->strategy()->model();
    // The colours are read only after the view has finished working through the tree.
    QTRY_VERIFY(!view->isProcessing());
    for (int row : {0, 1}) {
        const QModelIndex cell = model->index(row, 0);
        // The background is awaited and the text colour then compared at once, as both are
        // expected to be on the item together. The two colours differ, so swapped roles would be
        // noticed.
        QTRY_COMPARE(model->data(cell, Qt::BackgroundRole).value<QColor>(),
                     QColor(QStringLiteral("#203040")));
        QCOMPARE(model->data(cell, Qt::ForegroundRole).value<QColor>(),
                 QColor(QStringLiteral("#c01020")));
    }
    QVERIFY(StandInSession::stop(peer));
    QVERIFY(session.close());
}

void TestImages::zoomPercentages_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.25") << 1.25 << "125%";
    QTest::newRow("0.333") << 0.333 << "33%";
    // The factor gives 33.5 and shows 34, so the text is rounded and not cut off; the row before
    // it goes down from 33.3 to 33.
    QTest::newRow("half up") << 0.335 << "34%";
    QTest::newRow("5") << 5.0 << "500%";
}

void TestImages::zoomPercentages()
{
    QFETCH(double, factor);
    QFETCH(QString, text);
    ZoomTarget target;
    QWidget parent;
    ZoomBox box(&target, &parent);
    // Hidden until the first change, so a page that is never zoomed does not show the box.
    QVERIFY(box.isHidden());
    // Emitted directly, past the target's own limits and steps, so that odd factors such as 0.333
    // reach the box.
    emit target.zoomFactorChanged(factor);
    QCOMPARE(box.m_ZoomFactor->text(), text);
    QVERIFY(!box.isHidden());
    QVERIFY(box.isHideTimerRunning());
}

// The buttons drive the target; the box hides two seconds after the last
// change unless the pointer rests on a button; the frame's serif font
// resolves.
void TestImages::zoomButtonsAndHiding()
{
    ZoomTarget target;
    QWidget parent;
    parent.resize(600, 200);
    ZoomBox box(&target, &parent);
    parent.show();
    // A child counts as visible only when its parent is shown, so the window must be up before the
    // visibility checks mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    emit target.zoomFactorChanged(1.0);
    QVERIFY(box.isVisible());
    // QFontInfo tells the family that was really found, whereas the font itself would only repeat
    // the one requested.
    QCOMPARE(QFontInfo(box.m_ZoomPlusButton->font()).family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(box.m_ZoomMinusButton->text(), QString(QChar(0x2212)));
    QCOMPARE(box.m_CloseButton->text(), QString(QChar(0x00d7)));

    QTest::mouseClick(box.m_ZoomPlusButton, Qt::LeftButton);
    // One step of 0.1 from 1.0. QCOMPARE allows for rounding in floating point numbers, so the sum
    // need not be exact.
    QCOMPARE(target.factor, 1.1);
    QCOMPARE(box.m_ZoomFactor->text(), QStringLiteral("110%"));
    QTest::mouseClick(box.m_ZoomResetButton, Qt::LeftButton);
    QCOMPARE(target.factor, 1.0);
    QTest::mouseClick(box.m_ZoomMinusButton, Qt::LeftButton);
    QCOMPARE(box.m_ZoomFactor->text(), QStringLiteral("90%"));

    // Pointer on a button: the change starts no timer, leaving starts it.
    QEvent enter(QEvent::Enter);
    // The clicks above left the hide timer running; entering a button stops it. The event is sent
    // directly, so the real pointer does not matter.
    QApplication::sendEvent(box.m_ZoomPlusButton, &enter);
    QVERIFY(!box.isHideTimerRunning());
    emit target.zoomFactorChanged(1.5);
    QVERIFY(!box.isHideTimerRunning());
    // The box fades in, so full opacity is reached only after a while.
    QTRY_COMPARE(box.m_ZoomFrame->opacity(), 1.0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box.m_ZoomPlusButton, &leave);
    QVERIFY(box.isHideTimerRunning());
    // The limit of five seconds covers the two seconds of the timer and the fade that follows it.
    QTRY_VERIFY_WITH_TIMEOUT(box.isHidden(), 5000);
    QCOMPARE(box.m_ZoomFrame->opacity(), 0.0);

    // "×" hides at once.
    emit target.zoomFactorChanged(1.0);
    QVERIFY(box.isVisible());
    QTest::mouseClick(box.m_CloseButton, Qt::LeftButton);
    QVERIFY(box.isHidden());
}

void TestImages::zoomThemeColours_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QColor>("frame");
    QTest::addColumn<QColor>("closeHover");
    QTest::addColumn<QColor>("resetBackground");
    // One colour from each end of the brightness range, as the box derives its shades differently
    // for dark and light backgrounds.
    const QColor dark(0x20, 0x20, 0x30);
    const QColor light(0xf0, 0xf0, 0xe0);
    // The reset button's shade is derived from the frame's and not from the background: on dark,
    // 140 percent lighter and then another 160; on light, darker by 107 twice.
    QTest::newRow("dark") << dark.name() << dark.lighter(140) << QColor(Qt::darkGray)
                          << dark.lighter(140).lighter(160);
    QTest::newRow("light") << light.name() << light.darker(107) << QColor(Qt::lightGray)
                           << light.darker(107).darker(107);
}

void TestImages::zoomThemeColours()
{
    QFETCH(QString, background);
    QFETCH(QColor, frame);
    QFETCH(QColor, closeHover);
    QFETCH(QColor, resetBackground);
    ZoomTarget target;
    QWidget parent;
    ZoomBox box(&target, &parent);
    // Passed as a name such as "#202030", while the font colour below is passed as a QColor, so
    // both forms have to be accepted.
    box.setStyleProperty(QStringLiteral("backgroundColor"), background);
    QCOMPARE(box.m_ZoomFrame->property("backgroundColor").value<QColor>(), frame);
    QCOMPARE(box.m_CloseButton->hoverColor(), closeHover);
    QCOMPARE(box.m_ZoomResetButton->backgroundColor(), resetBackground);
    box.setStyleProperty(QStringLiteral("fontColor"), QColor(Qt::magenta));
    // One property reaches all five buttons, the one that shows the percentage included.
    for (WHoverButton *button : {box.m_ZoomResetButton, box.m_ZoomMinusButton, box.m_ZoomPlusButton,
                                 box.m_ZoomFactor, box.m_CloseButton})
        QCOMPARE(button->fontColor(), QColor(Qt::magenta));
    // Green is far from both expected frame colours, so an unknown property that was applied by
    // mistake would show in the comparison.
    box.setStyleProperty(QStringLiteral("unknown"), QColor(Qt::green));
    QCOMPARE(box.m_ZoomFrame->property("backgroundColor").value<QColor>(), frame);
}

// A QApplication is needed because the tests create widgets. The moc file after it is included
// here because TestImages and ZoomTarget declare Q_OBJECT in a source file and not in a header.
MOX_ISOLATED_TEST_MAIN(TestImages, QApplication)
#include "tst_images.moc"

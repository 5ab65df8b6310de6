// The containers on real widgets: canvas shapes and clicks, box layouts and
// splitters, groups, folders and pages, scroll grids and scroll areas.
#include "../../common/isolatedhome.h"
#include "../actionapp.h"
#include "../windowfixture.h"
#include "common/logmessage.h"
#include "config/settingsmanager.h"
#include "connection/connectionhost.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodefactory.h"
#include "view/nodes/boxcontainer.h"
#include "view/nodes/canvasitem.h"
#include "view/nodes/ncanvas.h"
#include "view/nodes/ncanvascircle.h"
#include "view/nodes/ncanvasline.h"
#include "view/nodes/ncanvaspolygon.h"
#include "view/nodes/ncanvastext.h"
#include "view/nodes/nfolder.h"
#include "view/nodes/ngroup.h"
#include "view/nodes/nhbox.h"
#include "view/nodes/npage.h"
#include "view/nodes/nscrollarea.h"
#include "view/nodes/nvbox.h"
#include "view/styles/styleregistry.h"
#include "view/tables/nscrollgrid.h"
#include "view/tables/offsetscroller.h"
#include "view/widget/wboxlayout.h"
#include "view/widget/wcanvasview.h"
#include "view/widget/wgroupbox.h"
#include "view/widget/wscrollbar.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QProcess>
#include <QPropertyAnimation>
#include <QSpacerItem>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace attr = aui::attr;

namespace {

using Attributes = QList<QPair<const char *, QString>>;

// A node as the parser makes it: attributes stored, defaults set.
NodePointer make(View *view, const NodePointer &parent, int id, const char16_t *tag,
                 const Attributes &attributes = {})
{
    // Creates the node, then stores the given attributes before setDefaultAttributes and
    // creationDone run, so both already see the test's values. The tag is a UTF-16 literal; tests
    // whose tag comes from a data row as a QString call createNode themselves.
    NodePointer node(createNode(view, parent, id, QStringView(tag)));
    for (const auto &[name, value] : attributes)
        node->setAttribute(name, value);
    node->setDefaultAttributes();
    node->creationDone();
    return node;
}

// Turns a finished node tree into widgets without a window around it: the hidden state is settled
// first, then buildView makes the widget and, for a canvas, its items. Children have to be made
// before this call, since the canvas tests look for their items right after it. Trees under a
// window go through app.finish instead.
void build(const NodePointer &node)
{
    node->updateHidden(false, true);
    node->buildView();
}

// Window 1 "w", its Form 2 and, as node 3, the container a test works in.
struct Scaffold
{
    // The raw window pointer is what app.finish takes once a test has hung its own nodes below the
    // container.
    NWindow *window;
    NodePointer form;
    NodePointer container;
};

// Makes the chain Window 1, Form 2, container 3 and leaves it unbuilt, so a test can still add
// children and then call app.finish(window). Ids 1 to 3 are taken; nodes a test adds to the same
// View start at 4 or higher.
Scaffold scaffold(App &app, const char16_t *container)
{
    NWindow *window = app.window(1, QStringLiteral("w"), {}, false);
    const NodePointer form = make(app.view, NodePointer(window), 2, u"Form");
    return {window, form, make(app.view, form, 3, container)};
}

// Looks into the event queue itself rather than at sent data, so no flush is needed. Tests compare
// the count with exactly 1, which catches a click queued twice as well as one that was lost.
int queuedKeyEvents(View *view, const QString &key, int id)
{
    int count = 0;
    for (const ControllerUI::EventOrder &event : view->controllerUI()->eventsOrder()) {
        // The node is tested before its id is read, so an order that carries no node is passed
        // over instead of dereferenced.
        if (event.type == ControllerUI::KeyEvent && event.text == key && event.node &&
            event.node->id() == id)
            ++count;
    }
    return count;
}

// Pixels of a that no pixel of b within one pixel of the same place matches,
// channel by channel within tolerance: the two rasterizers may place an
// edge a pixel apart, nothing more.
int unmatchedPixels(const QImage &a, const QImage &b, int tolerance)
{
    // Compares red, green and blue separately and leaves alpha out. With a tolerance of 24, a red
    // of 255 matches 231 but not 230, however well the other two channels agree.
    const auto near = [tolerance](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) <= tolerance &&
               std::abs(qGreen(p) - qGreen(q)) <= tolerance &&
               std::abs(qBlue(p) - qBlue(q)) <= tolerance;
    };
    int unmatched = 0;
    // The search runs in one direction: it reports pixels of a that are absent from b, not the
    // reverse. A caller who wants equality has to call it twice with the images swapped.
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            bool found = false;
            // Visits the 3 by 3 neighbourhood of the pixel and leaves both loops as soon as a
            // match turns up.
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const QPoint q(x + dx, y + dy);
                    // The bounds test has to come first: at x = 0 the neighbour x - 1 lies outside
                    // the image, and QImage::pixel must not be asked for such a point. Border
                    // pixels therefore have fewer candidates, a corner pixel four instead of nine.
                    found = b.rect().contains(q) && near(p, b.pixel(q));
                }
            }
            unmatched += found ? 0 : 1;
        }
    }
    return unmatched;
}

} // namespace

// Qt Test runs these private slots in the order they are declared, with initTestCase once before
// them. A slot ending in _data fills the rows for the slot with the same name less that ending,
// which then runs once per row. The tests that need a node tree make their own App, so node ids
// can repeat from one test to the next.
class TestContainers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void canvasGeometry_data();
    void canvasGeometry();
    void polygonFromList_data();
    void polygonFromList();
    void textAnchor_data();
    void textAnchor();
    void lineWidth_data();
    void lineWidth();
    void canvasExport();
    void canvasStretchesPerAxis();
    void canvasLogsItsAccessibleTexts_data();
    void canvasLogsItsAccessibleTexts();
    void canvasClicks();
    void canvasShadowOpacityAnimation();
    void canvasOutlines_data();
    void canvasOutlines();
    void canvasPixelsMatchSvg_data();
    void canvasPixelsMatchSvg();

    void boxLayoutPositions_data();
    void boxLayoutPositions();
    void stretchWidgetsText();
    void boxCellSizes();
    void spacerFollowsItsBox_data();
    void spacerFollowsItsBox();
    void hugeGridHeightStaysBounded();
    void splitterNamesAndKeys();
    void splitterStateSavedAndRestored();

    void groupTitleDoublesAmpersands();
    void groupEmptyTitleSpace();

    void folderPagesFollowHidden();
    void tabClickOnlyInCurrentWindow();
    void pageActionAfterItsDelay_data();
    void pageActionAfterItsDelay();
    void groupChildrenInParentGrid();

    void replicaIds();
    void replicationFollowsSizeAndPage();
    void replicatedCellsGoToTheirRow();
    void hiddenWidgetRemeasuresTheRows();
    void scrollBarHiddenWhilePageCoversSize();
    void badPageNumbers_data();
    void badPageNumbers();
    void resizableRefusals_data();
    void resizableRefusals();
    void offsetScrollerClampsAndWaits();
    void pageSizeNegotiation();

    void displayTimeFromStyle_data();
    void displayTimeFromStyle();
    void hoverAndPageSwitch();
    void thinBarOnlyForAnActiveRecord_data();
    void thinBarOnlyForAnActiveRecord();
};

void TestContainers::initTestCase()
{
    // Registers NodePointer with Qt's meta type system before the first test, as a value of this
    // type can only travel through queued signals or be recorded by a signal spy when the system
    // knows it.
    qRegisterMetaType<NodePointer>();
}

// --- canvas ---

void TestContainers::canvasGeometry_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<Attributes>("attributes");
    QTest::addColumn<QRectF>("rect");

    // Canvas y counts upward and scene y downward, with scene y = 1001 - y. The circle's start
    // point is the upper left corner of its bounding square, so y 900 becomes a top edge of 1001 -
    // 900 = 101.
    QTest::newRow("circle") << QStringLiteral("CanvasCircle")
                            << Attributes{{attr::startX, "100"},
                                          {attr::startY, "900"},
                                          {attr::diameter, "200"}}
                            << QRectF(100, 101, 200, 200);
    // The start point lies right of and below the end point, yet the rectangle must come out
    // normalized: left is the smaller x, 400, and top comes from the larger y, 1001 - 300 = 701.
    // Width and height stay positive at 200.
    QTest::newRow("oval from its far corners") << QStringLiteral("CanvasOval")
                                               << Attributes{{attr::startX, "600"},
                                                             {attr::startY, "100"},
                                                             {attr::endX, "400"},
                                                             {attr::endY, "300"}}
                                               << QRectF(400, 701, 200, 200);
    // The full range from 0 to 1000 fills scene y 1 to 1001, the reason the scene measures 1001
    // units and not 1000.
    QTest::newRow("rectangle") << QStringLiteral("CanvasRectangle")
                               << Attributes{{attr::startX, "0"},
                                             {attr::startY, "1000"},
                                             {attr::endX, "1000"},
                                             {attr::endY, "0"}}
                               << QRectF(0, 1, 1000, 1000);
    // The rectangle is that of the whole circle the arc is cut from, 1001 - 20 = 981 at the top
    // and 30 each way, not the smaller box around the quarter.
    QTest::newRow("arc") << QStringLiteral("CanvasArc")
                         << Attributes{{attr::startX, "10"},
                                       {attr::startY, "20"},
                                       {attr::diameter, "30"},
                                       {attr::startDegrees, "0"},
                                       {attr::extentDegrees, "90"}}
                         << QRectF(10, 981, 30, 30);
}

// Takes one shape through both ways its geometry is applied: the first build, and a later
// attribute change that takes effect when the update ends. The rows mix shapes drawn as rectangle
// items and as ellipse items, so the rectangle is read according to the item's real type.
void TestContainers::canvasGeometry()
{
    QFETCH(QString, tag);
    QFETCH(Attributes, attributes);
    QFETCH(QRectF, rect);
    App app;
    const NodePointer canvas = make(app.view, NodePointer(), 10, u"Canvas");
    // Uses createNode directly because the tag arrives as a QString. Neither setDefaultAttributes
    // nor creationDone is called, so the shape is drawn from the row's attributes alone.
    NodePointer shape(createNode(app.view, canvas, 11, tag));
    for (const auto &[name, value] : attributes)
        shape->setAttribute(name, value);
    build(canvas);
    auto *item = static_cast<CanvasItem *>(shape.get())->item();
    QVERIFY(item);
    QCOMPARE(item->scene(), static_cast<NCanvas *>(canvas.get())->scene());
    // The item carries its node's id under data key 0, which links a graphics item back to the
    // node it was made for.
    QCOMPARE(item->data(0).toInt(), 11);
    // Rectangle and ellipse items are unrelated classes below the same Qt base, so the
    // dynamic_cast decides which one this is. The static_cast in the other branch is valid only
    // while the rows hold no shapes besides these two kinds; a row for a line or polygon would
    // need a branch of its own.
    if (auto *rectItem = dynamic_cast<QGraphicsRectItem *>(item))
        QCOMPARE(rectItem->rect(), rect);
    else
        QCOMPARE(static_cast<QGraphicsEllipseItem *>(item)->rect(), rect);
    if (tag == QLatin1String("CanvasArc")) {
        QCOMPARE(static_cast<QGraphicsEllipseItem *>(item)->startAngle(), 0);
        // Qt counts arc angles in sixteenths of a degree, so an extent of 90 must arrive as 90 *
        // 16 = 1440.
        QCOMPARE(static_cast<QGraphicsEllipseItem *>(item)->spanAngle(), 90 * 16);
    }
    // A new position arrives in one update and is applied at its end.
    shape->setAttribute(attr::startX, QStringLiteral("700"));
    // Setting the attribute alone is not what this checks; afterUpdateDone is the step that brings
    // the stored value into the item.
    shape->afterUpdateDone();
    const QRectF moved = dynamic_cast<QGraphicsRectItem *>(item)
                             ? static_cast<QGraphicsRectItem *>(item)->rect()
                             : static_cast<QGraphicsEllipseItem *>(item)->rect();
    // The start x differs from that in the rows, so each shape changes its rectangle. The circle
    // moves from 100 to 700, while the oval, whose end stays at 400, now spans 400 to 700 and
    // grows from 200 to 300 units wide. For that reason the check asks for a difference and not
    // for one fixed result.
    QVERIFY(moved != rect);
}

void TestContainers::polygonFromList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QPolygonF>("points");

    // Numbers are read in pairs, vertical first, and each pair becomes the point (horizontal, 1001
    // - vertical). The pair "100 0" gives (0, 901), "100 1000" gives (1000, 901) and "900 500"
    // gives (500, 101).
    QTest::newRow("triangle") << QStringLiteral("100 0 100 1000 900 500")
                              << QPolygonF(
                                     {QPointF(0, 901), QPointF(1000, 901), QPointF(500, 101)});
    // A number without a partner voids the whole list: the valid first pair "100 0" is dropped
    // too, rather than drawn as a shape with a point short.
    QTest::newRow("odd count draws nothing") << QStringLiteral("100 0 100") << QPolygonF();
    QTest::newRow("empty") << QString() << QPolygonF();
    // Runs of blanks and blanks at either end count as one separator and produce no empty numbers,
    // which would otherwise upset the pairing. What remains is the pair 1 and 2, giving (2, 1001 -
    // 1).
    QTest::newRow("extra blanks") << QStringLiteral("  1   2  ") << QPolygonF({QPointF(2, 1000)});
    // A word that is no number still holds its place as 0, so the pairs after it do not shift. "x
    // 5" becomes (5, 1001 - 0) and "7 y" becomes (0, 1001 - 7).
    QTest::newRow("non-numbers read 0")
        << QStringLiteral("x 5 7 y") << QPolygonF({QPointF(5, 1001), QPointF(0, 994)});
}

// polygonFromList is a static function of the string alone, so no App or canvas is needed here.
void TestContainers::polygonFromList()
{
    QFETCH(QString, list);
    QFETCH(QPolygonF, points);
    QCOMPARE(NCanvasPolygon::polygonFromList(list), points);
}

void TestContainers::textAnchor_data()
{
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QPointF>("position");
    // Point (100, 200), text 40 x 21 scene units.
    QTest::newRow("nw") << QStringLiteral("nw") << QPointF(100, 200);
    // The anchor names the part of the text that sits on the point, and the result is the text's
    // upper left corner. Centred horizontally, the text moves left by half its width: 100 - 40 / 2
    // = 80.
    QTest::newRow("n") << QStringLiteral("n") << QPointF(80, 200);
    QTest::newRow("ne") << QStringLiteral("ne") << QPointF(60, 200);
    // Half of the odd height 21 is 10.5. The expected 189 is 11 above 200, so the half unit is
    // rounded away and the position stays whole; a change in the rounding shows up in this row and
    // in the one for "e".
    QTest::newRow("w") << QStringLiteral("w") << QPointF(100, 189);
    QTest::newRow("e") << QStringLiteral("e") << QPointF(60, 189);
    // With the anchor at the bottom the text moves up by its full height, 200 - 21 = 179. This is
    // also the fallback for an unknown or missing anchor.
    QTest::newRow("sw") << QStringLiteral("sw") << QPointF(100, 179);
    QTest::newRow("s") << QStringLiteral("s") << QPointF(80, 179);
    QTest::newRow("se") << QStringLiteral("se") << QPointF(60, 179);
    QTest::newRow("unknown as sw") << QStringLiteral("middle") << QPointF(100, 179);
    QTest::newRow("none as sw") << QString() << QPointF(100, 179);
}

void TestContainers::textAnchor()
{
    QFETCH(QString, anchor);
    QFETCH(QPointF, position);
    QCOMPARE(NCanvasText::anchoredPosition(anchor, QPointF(100, 200), 40, 21), position);
}

void TestContainers::lineWidth_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<int>("pen");
    // A QPen of width 0 is cosmetic: Qt paints it one pixel wide whatever the view's transform.
    // Width 1 maps to it on purpose, and so do zero, negative and unreadable widths, which leaves
    // the line visible in each case.
    QTest::newRow("1: one pixel at any scale") << QStringLiteral("1") << 0;
    QTest::newRow("0") << QStringLiteral("0") << 0;
    QTest::newRow("negative") << QStringLiteral("-4") << 0;
    // Above 1 the width is kept in scene units, so the line gets thicker as the canvas is
    // enlarged.
    QTest::newRow("3 scales") << QStringLiteral("3") << 3;
    QTest::newRow("not a number") << QStringLiteral("wide") << 0;
}

void TestContainers::lineWidth()
{
    QFETCH(QString, width);
    QFETCH(int, pen);
    // The width is checked twice, first in the conversion function and then, after a build, in the
    // pen of the real item, so a correct conversion that is not applied would still fail.
    QCOMPARE(NCanvasLine::penWidth(width), pen);
    App app;
    const NodePointer canvas = make(app.view, NodePointer(), 10, u"Canvas");
    // Leaves out both y attributes, so this line also goes through the build with nothing but the
    // defaults for them.
    const NodePointer line = make(app.view, canvas, 11, u"CanvasLine",
                                  {{attr::startX, "0"}, {attr::endX, "10"}, {attr::width, width}});
    build(canvas);
    auto *item = static_cast<QGraphicsLineItem *>(static_cast<CanvasItem *>(line.get())->item());
    QCOMPARE(item->pen().width(), pen);
}

// Exports a canvas as source text that finds the canvas by its name and creates its shapes anew.
// First the whole program for one line shape is compared, then the part for a single shape whose
// values need escaping.
void TestContainers::canvasExport()
{
    App app;
    // The name is needed by the export, as the generated findNode call looks the canvas up by tag
    // and name.
    const NodePointer canvas = make(app.view, NodePointer(), 10, u"Canvas", {{attr::name, "c1"}});
    make(app.view, canvas, 11, u"CanvasLine",
         {{attr::startX, "0"}, {attr::startY, "0"}, {attr::endX, "100"}, {attr::endY, "100"}});
    // The attributes leave in the export's own order, end before start, although the shape was
    // given start before end. Only the four given attributes appear, even though make also ran
    // setDefaultAttributes.
    const QString expected = QStringLiteral("DEFINE w ui.Window\n"
                                            "DEFINE c, s om.DomNode\n"
                                            "LET w = ui.Window.getCurrent()\n"
                                            "LET c = w.findNode(\"Canvas\",\"c1\")\n"
                                            "LET s = c.createChild(\"CanvasLine\")\n"
                                            "CALL s.setAttribute( \"endX\", \"100\")\n"
                                            "CALL s.setAttribute( \"endY\", \"100\")\n"
                                            "CALL s.setAttribute( \"startX\", \"0\")\n"
                                            "CALL s.setAttribute( \"startY\", \"0\")\n");
    // Compared before the text shape is added, because exportAsSource covers the children of the
    // canvas and a second shape would lengthen the expected text.
    QCOMPARE(static_cast<NCanvas *>(canvas.get())->exportAsSource(), expected);

    // A value never breaks out of its literal.
    const NodePointer text = make(app.view, canvas, 12, u"CanvasText",
                                  {{attr::text, "say \"hi\"\\now"}, {attr::comment, "a\nb"}});
    // Each character that could end or distort the literal is written as an escape: a quote
    // becomes backslash quote, a backslash is doubled, and a real line break becomes backslash n.
    // An unescaped quote after "say " would close the string there.
    QCOMPARE(static_cast<CanvasItem *>(text.get())->exportSource(),
             QStringLiteral("LET s = c.createChild(\"CanvasText\")\n"
                            "CALL s.setAttribute( \"text\", \"say \\\"hi\\\"\\\\now\")\n"
                            "CALL s.setAttribute( \"comment\", \"a\\nb\")\n"));
}

// The canvas fills its view on both axes independently and does not keep its proportions. Width
// and height each have a scale of their own, namely the viewport size divided by the 1001 units of
// the scene.
void TestContainers::canvasStretchesPerAxis()
{
    App app;
    const NodePointer canvas = make(app.view, NodePointer(), 10, u"Canvas");
    build(canvas);
    auto *view = qobject_cast<WCanvasView *>(canvas->widget());
    QVERIFY(view);
    QCOMPARE(view->scene()->sceneRect(), QRectF(0, 0, 1001, 1001));
    // A frame would take its border from the viewport, which would then be smaller than 500 by 250
    // and give other scales than those computed below.
    view->setFrameShape(QFrame::NoFrame);
    view->resize(500, 250);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    // The resize reaches the viewport through the event loop, so the size is polled for; reading
    // the transform before that could still show the old scale.
    QTRY_COMPARE(view->viewport()->size(), QSize(500, 250));
    // m11 is the horizontal scale and m22 the vertical one. Here they are about 0.4995 and 0.2498,
    // so a single shared scale would fail one of the two checks.
    QCOMPARE(view->transform().m11(), 500.0 / 1001);
    QCOMPARE(view->transform().m22(), 250.0 / 1001);
    view->resize(1000, 250);
    // Only the width changes this time: the horizontal scale doubles to about 0.999 and the
    // vertical one has to stay where it was.
    QTRY_COMPARE(view->transform().m11(), 1000.0 / 1001);
    QCOMPARE(view->transform().m22(), 250.0 / 1001);
}

// The canvas view takes its accessible texts as it is made, and the record
// names the canvas's own source.
void TestContainers::canvasLogsItsAccessibleTexts_data()
{
    QTest::addColumn<Attributes>("attributes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    // The text supplies the accessible name and the comment the description. The rows below take
    // one and then both away to pin down what replaces them.
    QTest::newRow("text and comment")
        << Attributes{{attr::text, "Plan"}, {attr::comment, "The floor plan"}} << "Plan"
        << "The floor plan";
    // Without a text the comment serves as both name and description.
    QTest::newRow("comment only") << Attributes{{attr::comment, "The floor plan"}}
                                  << "The floor plan"
                                  << "The floor plan";
    // With nothing to say, both texts are a single blank and not an empty string.
    QTest::newRow("neither") << Attributes{} << " "
                             << " ";
    // Attributes that are present but empty must end up as the same single blank as attributes
    // that were not set.
    QTest::newRow("empty texts") << Attributes{{attr::text, ""}, {attr::comment, ""}} << " "
                                 << " ";
}

void TestContainers::canvasLogsItsAccessibleTexts()
{
    QFETCH(Attributes, attributes);
    QFETCH(QString, name);
    QFETCH(QString, description);
    // Keeps the log records in memory for the checks below. It is declared before the App and
    // therefore outlives it, so the installed pointer stays valid for the whole time it is in use.
    struct Host : ConnectionHost
    {
        void writeLog(const LogMessage &record) override { records << record; }
        QList<LogMessage> records;
    } host;
    App app;
    const NodePointer canvas = make(app.view, NodePointer(), 10, u"Canvas", attributes);
    // Installed around the build alone: the canvas view is made there, and records written while
    // the node was created are not collected.
    ConnectionHost::install(&host);
    build(canvas);
    // Taken out again before the first check, because a failing QVERIFY leaves the function at
    // once and would otherwise leave a pointer to a dead local object installed for the next test.
    ConnectionHost::install(nullptr);
    auto *view = qobject_cast<WCanvasView *>(canvas->widget());
    QVERIFY(view);
    QCOMPARE(view->accessibleName(), name);
    QCOMPARE(view->accessibleDescription(), description);
    QStringList records;
    for (const LogMessage &record : std::as_const(host.records)) {
        // Other log entries may be written during the build, so the records are narrowed by type,
        // id and the source file at the start of the text.
        if (record.type == LogMessage::Accessibility && record.id == QLatin1String("-1") &&
            record.text.startsWith(QLatin1String(" ncanvas.cpp:")))
            records << record.text;
    }
    // Exactly one record is expected: none would mean the texts were not logged, two that the view
    // was logged again.
    QCOMPARE(records.size(), 1);
    // Only the end of the record is fixed here, since it starts with a place in the source that
    // shifts with each edit. All three values go into one arg call, so a "%1" inside a name would
    // not be replaced a second time.
    const QString ending =
        QStringLiteral(" - %1 - accessibleName: '%2' - accessibleDescription: '%3'")
            .arg(view->objectName(), name, description);
    QVERIFY2(records.first().endsWith(ending), qPrintable(records.first()));
}

// Sends real mouse clicks to the viewport and looks at which key events end up in the queue. The
// shapes overlap on purpose, so the test covers both the choice of shape under the cursor and the
// choice of key by mouse button.
void TestContainers::canvasClicks()
{
    App app;
    const NodePointer canvas = make(app.view, NodePointer(), 10, u"Canvas");
    // A rectangle with keys, a circle without over it, a text over both.
    make(app.view, canvas, 11, u"CanvasRectangle",
         {{attr::startX, "0"},
          {attr::startY, "1000"},
          {attr::endX, "500"},
          {attr::endY, "500"},
          {attr::acceleratorKey1, "F1"},
          {attr::acceleratorKey3, "F3"},
          {attr::comment, "the box"}});
    // In the scene this circle covers x 0 to 100 and y 1 to 101, the upper left corner of the
    // rectangle, which reaches from 0 to 500 and from y 1 to 501.
    make(app.view, canvas, 12, u"CanvasCircle",
         {{attr::startX, "0"}, {attr::startY, "1000"}, {attr::diameter, "100"}});
    make(app.view, canvas, 13, u"CanvasText",
         {{attr::startX, "300"}, {attr::startY, "800"}, {attr::text, "label"}});
    // Lies at scene y 501 from x 600 on, clear of the rectangle that ends at 500, so a hit here
    // can come from nothing but the line.
    make(app.view, canvas, 14, u"CanvasLine",
         {{attr::startX, "600"},
          {attr::startY, "500"},
          {attr::endX, "1000"},
          {attr::endY, "500"},
          {attr::acceleratorKey1, "L"}});
    build(canvas);
    auto *view = qobject_cast<WCanvasView *>(canvas->widget());
    view->setFrameShape(QFrame::NoFrame);
    // 400 pixels show 1001 units, so one pixel covers about 2.5 units. The distances in pixels
    // below are to be read with this scale.
    view->resize(400, 400);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QTRY_COMPARE(view->viewport()->size(), QSize(400, 400));
    // Takes a point in canvas coordinates, with y upward, and returns the pixel of the viewport.
    // For example (250, 750) is scene point (250, 251) and lands near pixel (100, 100).
    const auto at = [view](qreal x, qreal y) {
        return view->mapFromScene(QPointF(x, 1001 - y));
    };
    QWidget *port = view->viewport();

    // A click on the text falls through to the rectangle below.
    const auto *text = static_cast<CanvasItem *>(app.view->nodeById(13).get())->item();
    // The text's real size depends on the font, so the click aims at the centre of its bounding
    // rectangle in the scene instead of a fixed point.
    QTest::mouseClick(port, Qt::LeftButton, {},
                      view->mapFromScene(text->sceneBoundingRect().center()));
    QCOMPARE(queuedKeyEvents(app.view, QStringLiteral("F1"), 11), 1);
    // The left button uses the shape's first key and the right button its third, so the same
    // rectangle answers with F3 here.
    QTest::mouseClick(port, Qt::RightButton, {}, at(250, 750));
    QCOMPARE(queuedKeyEvents(app.view, QStringLiteral("F3"), 11), 1);
    // The queue length is noted before two clicks that must add nothing. Comparing lengths also
    // notices an event of some other type or for another node, which queuedKeyEvents would not
    // count.
    const qsizetype before = app.view->controllerUI()->eventsOrder().size();
    // The rectangle has keys 1 and 3 but none for the middle button, so nothing may be queued.
    QTest::mouseClick(port, Qt::MiddleButton, {}, at(250, 750));
    // The circle has no key and stops the search; the text lets it through.
    QTest::mouseClick(port, Qt::LeftButton, {}, at(20, 980));
    // The second click hits scene point (20, 21). It is about 42 units from the circle's centre
    // (50, 51) and so inside the radius of 50. The rectangle with F1 lies right below, yet the
    // circle without a key does not pass the click on.
    QCOMPARE(app.view->controllerUI()->eventsOrder().size(), before);
    // Three pixels below the thin line still hit it.
    QTest::mouseClick(port, Qt::LeftButton, {}, at(800, 500) + QPoint(0, 3));
    // Three pixels are about 7.5 scene units here, far outside a pen one pixel wide, so this hit
    // depends on a margin around the line.
    QCOMPARE(queuedKeyEvents(app.view, QStringLiteral("L"), 14), 1);
    // No context menu on a canvas.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at(250, 750), port->mapToGlobal(at(250, 750)));
    // A true result from eventFilter means that the event ends here and the view does not see it.
    QVERIFY(view->eventFilter(port, &menu));
    // Presses are kept from the scene; a double click goes on to it.
    QMouseEvent press(QEvent::MouseButtonPress, at(250, 750), port->mapToGlobal(at(250, 750)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The filter is called directly with a hand-made press, because its return value is what tells
    // whether the event would travel on.
    QVERIFY(view->eventFilter(port, &press));
    QMouseEvent twice(QEvent::MouseButtonDblClick, at(250, 750), port->mapToGlobal(at(250, 750)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(!view->eventFilter(port, &twice));
}

// Each shape drawn by the canvas, stretched unevenly, against the same shape
// written by hand as SVG in scene units (y down from the top) and drawn by
// rsvg-convert without anti-aliasing at the same size.
void TestContainers::canvasPixelsMatchSvg_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<Attributes>("attributes");
    QTest::addColumn<QString>("svg");

    // The filled shapes have a black outline of one unit.
    const QString outline = QStringLiteral(" stroke=\"#000000\" stroke-width=\"1\"");
    // The attributes give y upward while the SVG uses scene coordinates: top 1001 - 900 = 101,
    // height 900 - 500 = 400, width 600 - 100 = 500.
    QTest::newRow("rectangle") << QStringLiteral("CanvasRectangle")
                               << Attributes{{attr::startX, "100"},
                                             {attr::startY, "900"},
                                             {attr::endX, "600"},
                                             {attr::endY, "500"},
                                             {attr::fillColor, "#ff0000"}}
                               << QStringLiteral("<rect x=\"100\" y=\"101\" width=\"500\" "
                                                 "height=\"400\" fill=\"#ff0000\"") +
                                      outline + QStringLiteral("/>");
    // Start point and diameter become centre and radius: x 200 + 200 = 400, y (1001 - 800) + 200 =
    // 401.
    QTest::newRow("circle") << QStringLiteral("CanvasCircle")
                            << Attributes{{attr::startX, "200"},
                                          {attr::startY, "800"},
                                          {attr::diameter, "400"},
                                          {attr::fillColor, "#0000ff"}}
                            << QStringLiteral("<circle cx=\"400\" cy=\"401\" r=\"200\" "
                                              "fill=\"#0000ff\"") +
                                   outline + QStringLiteral("/>");
    // The corners are given right to left. The box spans x 100 to 900 and scene y 601 to 901,
    // hence centre (500, 751) and radii 400 and 150.
    QTest::newRow("oval") << QStringLiteral("CanvasOval")
                          << Attributes{{attr::startX, "900"},
                                        {attr::startY, "100"},
                                        {attr::endX, "100"},
                                        {attr::endY, "400"},
                                        {attr::fillColor, "#ffff00"}}
                          << QStringLiteral("<ellipse cx=\"500\" cy=\"751\" rx=\"400\" "
                                            "ry=\"150\" fill=\"#ffff00\"") +
                                 outline + QStringLiteral("/>");
    // A quarter pie from three o'clock counter-clockwise to twelve.
    QTest::newRow("arc") << QStringLiteral("CanvasArc")
                         << Attributes{{attr::startX, "100"},       {attr::startY, "900"},
                                       {attr::diameter, "800"},     {attr::startDegrees, "0"},
                                       {attr::extentDegrees, "90"}, {attr::fillColor, "#00c000"}}
                         << QStringLiteral("<path d=\"M500,501 L900,501 A400,400 0 0,0 500,101 Z\" "
                                           "fill=\"#00c000\"") +
                                outline + QStringLiteral("/>");
    // Pairs are (vertical, horizontal).
    QTest::newRow("polygon") << QStringLiteral("CanvasPolygon")
                             << Attributes{{attr::xyList, "100 0 100 1000 900 500"},
                                           {attr::fillColor, "#ff00ff"}}
                             << QStringLiteral("<polygon points=\"0,901 1000,901 500,101\" "
                                               "fill=\"#ff00ff\"") +
                                    outline + QStringLiteral("/>");
    // A wide line scales with the canvas and ends square.
    QTest::newRow("line") << QStringLiteral("CanvasLine")
                          << Attributes{{attr::startX, "100"}, {attr::startY, "100"},
                                        {attr::endX, "900"},   {attr::endY, "700"},
                                        {attr::width, "30"},   {attr::fillColor, "#000080"}}
                          << QStringLiteral("<line x1=\"100\" y1=\"901\" x2=\"900\" y2=\"301\" "
                                            "stroke=\"#000080\" stroke-width=\"30\" "
                                            "stroke-linecap=\"square\"/>");
    // Width 1: one pixel wide whatever the scale.
    QTest::newRow("thin line") << QStringLiteral("CanvasLine")
                               << Attributes{{attr::startX, "100"}, {attr::startY, "200"},
                                             {attr::endX, "900"},   {attr::endY, "800"},
                                             {attr::width, "1"},    {attr::fillColor, "#800000"}}
                               << QStringLiteral("<line x1=\"100\" y1=\"801\" x2=\"900\" "
                                                 "y2=\"201\" stroke=\"#800000\" stroke-width=\"1\" "
                                                 "vector-effect=\"non-scaling-stroke\"/>");
}

// Draws the row's shape twice, once through the canvas widget and once through an external SVG
// renderer, and compares the pictures in both directions. The SVG rows are worked out by hand from
// the attributes, so a mistake in the canvas's own coordinate conversion cannot cancel itself out.
void TestContainers::canvasPixelsMatchSvg()
{
    QFETCH(QString, tag);
    QFETCH(Attributes, attributes);
    QFETCH(QString, svg);
    // The width is about 1.5 times the scene's 1001 units and the height exactly once, so a shape
    // scaled alike on both axes would not match.
    const QSize size(1502, 1001);
    App app;
    const NodePointer canvas = make(app.view, NodePointer(), 10, u"Canvas");
    // Repeats the steps of make, including defaults and creationDone, because the tag is a QString
    // from the row.
    NodePointer shape(createNode(app.view, canvas, 11, tag));
    for (const auto &[name, value] : attributes)
        shape->setAttribute(name, value);
    shape->setDefaultAttributes();
    shape->creationDone();
    build(canvas);
    auto *view = qobject_cast<WCanvasView *>(canvas->widget());
    QVERIFY(view);
    // Without a frame the viewport has the full widget size, which must equal the size the SVG is
    // rendered at.
    view->setFrameShape(QFrame::NoFrame);
    view->resize(size);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QTRY_COMPARE(view->viewport()->size(), size);
    // Both pictures are brought to the same format without alpha, so the pixel comparison deals
    // with plain colours. On a screen with a device pixel ratio other than 1 the grabbed image has
    // another size, and the next check stops the test.
    const QImage drawn = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.size(), size);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Taken from the scene and not written out, so the SVG follows if the canvas background
    // changes.
    const QString background = view->scene()->backgroundBrush().color().name();
    QFile file(folder.filePath(QStringLiteral("shape.svg")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The view box is the scene and preserveAspectRatio "none" stretches it on each axis as the
    // canvas does. Crisp edges turn anti-aliasing off, and bevel is the join a QPen has by
    // default. Background and shape go into one arg call, which does not search the inserted SVG
    // for further place markers.
    file.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                              "height=\"%2\" viewBox=\"0 0 1001 1001\" "
                              "preserveAspectRatio=\"none\" shape-rendering=\"crispEdges\" "
                              "stroke-linejoin=\"bevel\">"
                              "<rect width=\"1001\" height=\"1001\" fill=\"%3\"/>%4</svg>")
                   .arg(size.width())
                   .arg(size.height())
                   .arg(background, svg)
                   .toUtf8());
    // Closing writes out what is still buffered; the renderer is another process and would
    // otherwise read an incomplete file.
    file.close();
    QProcess rsvg;
    // The test depends on the program rsvg-convert being found on the path. It writes shape.png
    // next to the SVG in the temporary folder.
    rsvg.start(
        QStringLiteral("rsvg-convert"),
        {QStringLiteral("-o"), folder.filePath(QStringLiteral("shape.png")), file.fileName()});
    // Fails when the program cannot start, takes over 30 seconds or returns an error. The message
    // joins QProcess's own error text, for a program that did not start, with what the program
    // printed.
    QVERIFY2(rsvg.waitForFinished(30000) && rsvg.exitCode() == 0,
             qPrintable(QStringLiteral("rsvg-convert (librsvg2-bin): ") + rsvg.errorString() +
                        QString::fromLocal8Bit(rsvg.readAllStandardError())));
    const QImage reference =
        QImage(folder.filePath(QStringLiteral("shape.png"))).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(reference.size(), size);

    // The shape is there at all: more than a few pixels differ from the bare
    // background.
    int painted = 0;
    // Pixels that differ from the bare background count as painted. This runs on the canvas
    // picture only, before the comparison.
    const QRgb bare = view->scene()->backgroundBrush().color().rgb();
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            painted += drawn.pixel(x, y) != bare ? 1 : 0;
    }
    // Two blank pictures would match each other perfectly, so a minimum of painted pixels is
    // required. Even the thin line passes it: its 800 units cover about 1200 pixel columns at this
    // width.
    QVERIFY2(painted > 500, qPrintable(QString::number(painted)));
    // Allows each colour channel a small difference between the two renderers. The shift of an
    // edge by one pixel is covered separately by the neighbourhood search in unmatchedPixels.
    const int tolerance = 24;
    // The first call finds what the canvas drew and the SVG lacks, the second what the SVG has and
    // the canvas left out. With one of them alone, a shape drawn too small or too large would
    // pass.
    const int missing = unmatchedPixels(drawn, reference, tolerance);
    const int extra = unmatchedPixels(reference, drawn, tolerance);
    if (missing + extra > 0) {
        // Both pictures stay for a look.
        folder.setAutoRemove(false);
        // The folder then holds the SVG, the reference picture and this one; its path is part of
        // the failure message.
        drawn.save(folder.filePath(QStringLiteral("drawn.png")));
    }
    QVERIFY2(missing == 0 && extra == 0,
             qPrintable(QStringLiteral("%1 drawn pixels not in the SVG, %2 SVG pixels not drawn "
                                       "(pictures in %3)")
                            .arg(missing)
                            .arg(extra)
                            .arg(folder.path())));
}

// --- boxes ---

// Styled shapes: a drop shadow, the opacity read as a number, and a move that
// glides over 750 ms and ends exactly on the new rectangle.
void TestContainers::canvasShadowOpacityAnimation()
{
    // A circle whose presentation styles the test gives.
    class StyledCircle : public NCanvasCircle
    {
    public:
        using NCanvasCircle::NCanvasCircle;
        // Answers style queries in place of the style sheets: shadow, opacity and animation get
        // values and any other attribute an empty string.
        void styleAttribute(QString &value, int attribute, int *) override
        {
            value = attribute == StyleAttribute::shadow      ? QStringLiteral("yes")
                    : attribute == StyleAttribute::opacity   ? QStringLiteral("0.25")
                    : attribute == StyleAttribute::animation ? QStringLiteral("1")
                                                             : QString();
        }
    };
    App app;
    const NodePointer canvas = make(app.view, NodePointer(), 10, u"Canvas");
    // Created with new, as createNode would return the ordinary class without the override. The
    // canvas is given as its parent, so build(canvas) draws it with the other children.
    const NodePointer shape(new StyledCircle(app.view, canvas, 11));
    shape->setAttribute(attr::startX, QStringLiteral("100"));
    shape->setAttribute(attr::startY, QStringLiteral("900"));
    shape->setAttribute(attr::diameter, QStringLiteral("200"));
    shape->setDefaultAttributes();
    shape->creationDone();
    build(canvas);
    auto *node = static_cast<CanvasItem *>(shape.get());
    auto *item = static_cast<QGraphicsEllipseItem *>(node->item());
    QVERIFY(item);
    // The shadow is a graphics effect on the item; qobject_cast yields null both when there is no
    // effect and when it is of another kind.
    QVERIFY(qobject_cast<QGraphicsDropShadowEffect *>(item->graphicsEffect()));
    // The style value is text, so this proves the conversion. 0.25 has an exact binary form and
    // the comparison does not suffer from rounding.
    QCOMPARE(item->opacity(), 0.25);
    QPropertyAnimation *animation = node->animation();
    QVERIFY(animation);
    QCOMPARE(animation->duration(), 750);
    QCOMPARE(animation->easingCurve().type(), QEasingCurve::InOutExpo);

    // Remembers where the item stands before the move, as the animation has to begin there and not
    // at some default rectangle.
    const QRectF start = item->rect();
    shape->setAttribute(attr::startX, QStringLiteral("500"));
    // With an animation in place the end of the update starts a glide instead of placing the item
    // directly.
    shape->afterUpdateDone();
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QCOMPARE(animation->startValue().toRectF(), start);
    // The end state, reached without waiting the animation's time.
    animation->setCurrentTime(animation->duration());
    // Only x was changed, from 100 to 500; top stays at 1001 - 900 = 101 and the size at 200. An
    // animation that stopped short of its end value would fail here.
    QCOMPARE(item->rect(), QRectF(500, 101, 200, 200));
}

// Filled shapes are outlined in black, or in their fill colour when the
// style's "border" says no; a text has no outline at all.
void TestContainers::canvasOutlines_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("border");
    QTest::addColumn<QColor>("outline");
    // A default QColor is invalid and stands in these rows for "no outline"; the test turns it
    // into a check for the pen style.
    const QColor none;
    QTest::newRow("circle") << QStringLiteral("CanvasCircle") << QString() << QColor(Qt::black);
    // Red is the fill colour the test gives to each shape, so an outline in red means that the
    // fill colour was taken over.
    QTest::newRow("circle, border none")
        << QStringLiteral("CanvasCircle") << QStringLiteral("none") << QColor(Qt::red);
    // "0" has to count as a no just like "none".
    QTest::newRow("rectangle, border 0")
        << QStringLiteral("CanvasRectangle") << QStringLiteral("0") << QColor(Qt::red);
    QTest::newRow("polygon, border yes")
        << QStringLiteral("CanvasPolygon") << QStringLiteral("yes") << QColor(Qt::black);
    QTest::newRow("text") << QStringLiteral("CanvasText") << QString() << none;
    QTest::newRow("text, border none")
        << QStringLiteral("CanvasText") << QStringLiteral("none") << none;
}

// Builds one shape, if wanted with a "border" style for its element, and reads the pen of the
// finished item.
void TestContainers::canvasOutlines()
{
    QFETCH(QString, tag);
    QFETCH(QString, border);
    QFETCH(QColor, outline);
    App app;
    const NodePointer canvas = make(app.view, NodePointer(), 10, u"Canvas");
    NodePointer shape(createNode(app.view, canvas, 11, tag));
    // One set of attributes serves all rows: the polygon needs the point list, the text its
    // string, the rectangle an end point and the circle a diameter. A row for a new shape may need
    // its own attribute added here.
    shape->setAttribute(attr::fillColor, QStringLiteral("red"));
    shape->setAttribute(attr::xyList, QStringLiteral("100 0 100 1000 900 500"));
    shape->setAttribute(attr::text, QStringLiteral("t"));
    shape->setAttribute(attr::endX, QStringLiteral("300"));
    shape->setAttribute(attr::diameter, QStringLiteral("200"));
    // A style of the shape's element, as the runtime sends it.
    NodePointer styles;
    // An empty border in the row means that there is no style at all, which differs from a style
    // that sets an empty value.
    if (!border.isEmpty()) {
        // Builds the three levels StyleList, Style and StyleAttribute. The Style is named after
        // the shape's tag, which is how it applies to that element. The tree has to stand before
        // build(canvas), so the style is known when the shape gets its pen.
        styles = NodePointer(createNode(app.view, nullptr, 90, u"StyleList"));
        NodePointer style(createNode(app.view, styles, 91, u"Style"));
        style->setAttribute(attr::name, tag);
        NodePointer attribute(createNode(app.view, style, 92, u"StyleAttribute"));
        attribute->setAttribute(attr::name, QStringLiteral("border"));
        attribute->setAttribute(attr::value, border);
    }
    // Removes the styles on every way out, including the early return below and a failing check.
    // The guard is declared after the App and the list it captures by reference, so it runs while
    // both still exist.
    const auto dropStyles = qScopeGuard([&styles] {
        if (styles)
            styles->removeFromTree();
    });
    build(canvas);
    // Rectangle, ellipse, polygon and simple text items share this Qt base class, which holds the
    // pen. A line item does not, so the cast would give null for a CanvasLine row.
    auto *item =
        dynamic_cast<QAbstractGraphicsShapeItem *>(static_cast<CanvasItem *>(shape.get())->item());
    QVERIFY(item);
    if (!outline.isValid()) {
        // Asks for NoPen explicitly: a pen that merely had an invalid colour would still be
        // painted.
        QCOMPARE(item->pen().style(), Qt::NoPen);
        return;
    }
    QCOMPARE(item->pen().color(), outline);
    QCOMPARE(item->pen().width(), 1);
}

void TestContainers::boxLayoutPositions_data()
{
    // Positions in the order the widgets are inserted; each label is named after its position, so
    // the expected order reads as sorted numbers.
    QTest::addColumn<QList<int>>("inserted");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("B, A, C") << QList<int>{1, 0, 2} << QStringList{"0", "1", "2"};
    QTest::newRow("C, A, B") << QList<int>{2, 0, 1} << QStringList{"0", "1", "2"};
    // Neither 7 nor 3 exists as an index in a layout with no or one entry. The first is simply
    // appended, but its number is remembered, and so 3 goes in front of it.
    QTest::newRow("far position appended") << QList<int>{7, 3} << QStringList{"3", "7"};
}

// Widgets may arrive in any order, as children of a box can be built or shown late. The layout
// keeps the position of each and sorts new ones in by it, where a plain QBoxLayout would take the
// number as an index.
void TestContainers::boxLayoutPositions()
{
    QFETCH(QList<int>, inserted);
    QFETCH(QStringList, order);
    QWidget host;
    auto *layout = new WBoxLayout(&host, QBoxLayout::LeftToRight, 3, QStringLiteral("l"));
    for (int position : inserted) {
        auto *label = new QLabel(&host);
        label->setObjectName(QString::number(position));
        layout->insertWidget(position, label);
    }
    QStringList names;
    for (int i = 0; i < layout->count(); ++i)
        names.append(layout->itemAt(i)->widget()->objectName());
    QCOMPARE(names, order);
    // Removing drops its position: the next insert lands where it belongs.
    layout->removeWidget(layout->itemAt(0)->widget());
    // The list of positions must shrink with the widgets; a position left behind would shift the
    // place found for later inserts.
    QCOMPARE(layout->positions().size(), inserted.size() - 1);
}

// Checks the text form of the stretch factors: class and object name in brackets, then the factor,
// and "spacer" for an item without a widget. Each entry ends with a blank, the last one too.
void TestContainers::stretchWidgetsText()
{
    QWidget host;
    auto *layout = new WBoxLayout(&host, QBoxLayout::LeftToRight, 3, QStringLiteral("l"));
    auto *label = new QLabel(&host);
    label->setObjectName(QStringLiteral("lbl"));
    // sizePolicy returns a copy, so the changed policy has to be set again to have an effect.
    QSizePolicy policy = label->sizePolicy();
    policy.setHorizontalStretch(2);
    label->setSizePolicy(policy);
    layout->insertWidget(0, label);
    // addItem hands the spacer over to the layout, which deletes it.
    layout->addItem(new QSpacerItem(0, 0));
    QCOMPARE(layout->getStretchWidgets(), QStringLiteral("(QLabel lbl)=2 spacer "));
}

void TestContainers::boxCellSizes()
{
    App app;
    const NodePointer hbox = make(app.view, NodePointer(), 10, u"HBox");
    make(app.view, hbox, 11, u"Label", {{attr::gridWidth, "10"}});
    make(app.view, hbox, 12, u"Label", {{attr::gridWidth, "5"}});
    make(app.view, hbox, 13, u"Label", {{attr::gridWidth, "7"}, {attr::hidden, "1"}});
    // Settles which children are hidden before the sizes are asked for.
    hbox->updateHidden(false, true);
    // The visible labels have widths 10 and 5; the expected total is one more than their sum of
    // 15. Counting the hidden label with its full 7 would give at least 22. The second, identical
    // call makes sure that asking again does not add the widths up anew.
    QCOMPARE(hbox->effectiveGridWidth(), 16);
    QCOMPARE(hbox->effectiveGridWidth(), 16);

    const NodePointer vbox = make(app.view, NodePointer(), 20, u"VBox", {{attr::gridHeight, "1"}});
    for (int id = 21; id <= 23; ++id)
        make(app.view, vbox, id, u"Label", {{attr::gridHeight, "2"}});
    // Three labels of height 2 need 6 rows, which wins over the height of 1 the box itself was
    // given.
    QCOMPARE(vbox->getGridHeight(), 6);
}

// A SpacerItem's spacer expands along the box; under an HBox it keeps its
// height, elsewhere it takes free room both ways. It sits between the labels
// as in the tree.
void TestContainers::spacerFollowsItsBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("vertical");

    QTest::newRow("HBox: fixed height") << QStringLiteral("HBox") << int(QSizePolicy::Fixed);
    QTest::newRow("VBox: expanding both ways")
        << QStringLiteral("VBox") << int(QSizePolicy::Expanding);
}

// Builds two labels with a SpacerItem between them and inspects the Qt layout behind the box. A
// spacer has no widget, so it can be reached only through its layout item.
void TestContainers::spacerFollowsItsBox()
{
    QFETCH(QString, box);
    QFETCH(int, vertical);
    App app;
    const auto [window, form, grid] = scaffold(app, u"Grid");
    // make wants a UTF-16 literal, so the row's string selects one of the two instead of being
    // passed on.
    const NodePointer node =
        make(app.view, grid, 4, box == QLatin1String("HBox") ? u"HBox" : u"VBox");
    make(app.view, node, 5, u"Label", {{attr::text, "a"}});
    make(app.view, node, 6, u"SpacerItem");
    make(app.view, node, 7, u"Label", {{attr::text, "b"}});
    app.finish(window);
    // BoxContainer is an interface next to the node classes, reached by dynamic_cast; this way the
    // test treats both kinds of box alike.
    auto *container = dynamic_cast<BoxContainer *>(node.get());
    QVERIFY(container && container->boxLayout());
    const WBoxLayout *layout = container->boxLayout();
    // Three entries show that the spacer takes a place of its own between the labels and is
    // neither dropped nor doubled.
    QCOMPARE(layout->count(), 3);
    QCOMPARE(layout->itemAt(0)->widget(), app.view->nodeById(5)->widget());
    QCOMPARE(layout->itemAt(2)->widget(), app.view->nodeById(7)->widget());
    QSpacerItem *spacer = layout->itemAt(1)->spacerItem();
    QVERIFY(spacer);
    QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(int(spacer->sizePolicy().verticalPolicy()), vertical);
    // The spacer asks for no room itself; it grows solely through its expanding policy, so a tight
    // window can squeeze it to nothing.
    QCOMPARE(spacer->sizeHint(), QSize(0, 0));
}

// Grid sizes come in as text and may reach the largest int. Adding two of them, or adding a
// position of 5, exceeds the range of int, so the sums have to stop at the limit.
void TestContainers::hugeGridHeightStaysBounded()
{
    App app;
    const auto [window, form, grid] = scaffold(app, u"Grid");
    const NodePointer vbox =
        make(app.view, grid, 4, u"VBox", {{attr::gridHeight, "2147483647"}, {attr::posY, "5"}});
    make(app.view, vbox, 5, u"Label", {{attr::gridHeight, "2147483647"}});
    make(app.view, vbox, 6, u"Label", {{attr::gridHeight, "2147483647"}});
    app.finish(window);
    // Twice 2147483647 does not fit in an int, so the total is expected to stay at INT_MAX.
    QCOMPARE(vbox->getGridHeight(), INT_MAX);
    // A sum that wrapped around would show as a negative height.
    QVERIFY(vbox->effectiveGridHeight() > 0);
    // Having a widget at all shows that the build coped with this height.
    QVERIFY(vbox->widget());
}

// Covers the two names a splitter box carries: the object name, built from window, tag and a
// number or the box's own tag, and the settings key, built from the form name and that tag. Both
// have to stay the same between runs, or stored states are no longer found.
void TestContainers::splitterNamesAndKeys()
{
    App app;
    NWindow *window = app.window(1, QStringLiteral("w"), {}, false);
    const NodePointer form =
        make(app.view, NodePointer(window), 2, u"Form", {{attr::name, "orders"}});
    const NodePointer box = make(app.view, form, 3, u"HBox");
    const NodePointer first = make(app.view, box, 4, u"VBox", {{attr::splitter, "1"}});
    const NodePointer second = make(app.view, box, 5, u"VBox", {{attr::splitter, "1"}});
    const NodePointer tagged =
        make(app.view, form, 6, u"VBox", {{attr::splitter, "1"}, {attr::tag, "left"}});
    const NodePointer slashed =
        make(app.view, form, 7, u"HBox", {{attr::splitter, "1"}, {attr::tag, "a/b"}});
    // Untagged splitter boxes of the same kind are told apart by a number that starts at 0. A tag
    // takes the place of the number, and such a name does not change when another box is added
    // before it.
    QCOMPARE(first->qaObjectName(), QStringLiteral("w_VBox0"));
    QCOMPARE(second->qaObjectName(), QStringLiteral("w_VBox1"));
    QCOMPARE(tagged->qaObjectName(), QStringLiteral("w_VBox_tag_left"));
    const auto *taggedBox = dynamic_cast<BoxContainer *>(tagged.get());
    // Form name and tag are joined by a dot into one settings group. Without a tag the form name
    // stands alone, as the next check shows.
    QCOMPARE(taggedBox->splitterKey(), QStringLiteral("Forms/Splitters/orders.left/"));
    QCOMPARE(dynamic_cast<BoxContainer *>(first.get())->splitterKey(),
             QStringLiteral("Forms/Splitters/orders/"));
    // A "/" in a tag stays inside its one group.
    const QString key = dynamic_cast<BoxContainer *>(slashed.get())->splitterKey();
    // The three slashes are those after Forms, after Splitters and at the end. If the one in "a/b"
    // came through unchanged there would be four, and the tag would open a group of its own.
    QCOMPARE(key.count(QLatin1Char('/')), 3);
}

// Runs two Apps one after the other like two sessions. The first sets the sizes of a splitter and
// removes it, and the second builds the same tree and has to come up with the same state. Both
// trees need equal form name, box kind and tag, as these lead to the same key.
void TestContainers::splitterStateSavedAndRestored()
{
    SettingsManager &settings = SettingsManager::instance();
    if (!settings.isWritable())
        QSKIP("the settings store cannot be written here");
    // Settings are switched on explicitly, as the test depends on reading and writing them.
    settings.setSettingsDisabled(false);
    // Declared outside the blocks because the key is read while the first App lives and used after
    // it is gone.
    QString key;
    {
        App app;
        NWindow *window = app.window(1, QStringLiteral("w"), {}, false);
        const NodePointer form =
            make(app.view, NodePointer(window), 2, u"Form", {{attr::name, "orders"}});
        const NodePointer box =
            make(app.view, form, 3, u"HBox", {{attr::splitter, "1"}, {attr::tag, "left"}});
        make(app.view, box, 4, u"Label", {{attr::text, "a"}});
        make(app.view, box, 5, u"Label", {{attr::text, "b"}});
        app.finish(window);
        auto *splitter = qobject_cast<QSplitter *>(box->widget());
        QVERIFY(splitter);
        QCOMPARE(splitter->count(), 2);
        // The splitter gets its size first, since QSplitter fits the sizes set next into the width
        // it has.
        splitter->resize(300, 40);
        // Two to one is deliberately unequal, so a splitter that merely started with equal parts
        // would not pass for a restored one.
        splitter->setSizes({200, 100});
        key = dynamic_cast<BoxContainer *>(box.get())->settingsKey();
        // The full key begins with the group of form and tag and goes on with "_" and a part of
        // its own, which is why only its beginning is compared.
        QVERIFY(key.startsWith(QLatin1String("Forms/Splitters/orders.left/_")));
        // Takes the box out of the tree while the App is still running; after this step the state
        // is expected in the settings store.
        box->removeFromTree();
    }
    bool found = false;
    // The found flag separates a stored value from the default, which is an empty QVariant and
    // would turn into an empty array as well.
    const QByteArray stored = settings.value(key, QVariant(), &found).toByteArray();
    QVERIFY(found);
    QVERIFY(!stored.isEmpty());
    {
        App app;
        NWindow *window = app.window(1, QStringLiteral("w"), {}, false);
        const NodePointer form =
            make(app.view, NodePointer(window), 2, u"Form", {{attr::name, "orders"}});
        const NodePointer box =
            make(app.view, form, 3, u"HBox", {{attr::splitter, "1"}, {attr::tag, "left"}});
        make(app.view, box, 4, u"Label", {{attr::text, "a"}});
        make(app.view, box, 5, u"Label", {{attr::text, "b"}});
        app.finish(window);
        auto *splitter = qobject_cast<QSplitter *>(box->widget());
        // Compares the complete state that QSplitter writes, not just the two sizes, with the
        // bytes read from the store.
        QCOMPARE(splitter->saveState(), stored);
    }
    // Removes the entry again so that it does not influence a later run.
    settings.remove(key);
}

// --- group ---

void TestContainers::groupTitleDoublesAmpersands()
{
    App app;
    const auto [window, form, grid] = scaffold(app, u"Grid");
    const NodePointer group = make(app.view, grid, 4, u"Group", {{attr::text, "Save & Close"}});
    make(app.view, group, 5, u"Label", {{attr::text, "x"}});
    app.finish(window);
    auto *node = static_cast<NGroup *>(group.get());
    QVERIFY(node->groupBox());
    // In a Qt title a single ampersand marks the next character as a shortcut and is not
    // displayed; doubled, it appears as one. The accessible name is read out as it stands and
    // keeps the single one.
    QCOMPARE(node->groupBox()->title(), QStringLiteral("Save && Close"));
    QCOMPARE(node->frame()->accessibleName(), QStringLiteral("Save & Close"));
    // The frame is what the grid places; the group's grid holds the label.
    QVERIFY(node->frame()->parentWidget() == grid->widget());
}

// An empty title gets half a font height of extra top space in the frame and
// the rest in the box (a title centred on the frame line), or a blank title
// (a title on top); a title takes the space away, once.
void TestContainers::groupEmptyTitleSpace()
{
    App app;
    const auto [window, form, grid] = scaffold(app, u"Grid");
    const NodePointer group = make(app.view, grid, 4, u"Group", {{attr::text, ""}});
    make(app.view, group, 5, u"Label", {{attr::text, "x"}});
    app.finish(window);
    auto *node = static_cast<NGroup *>(group.get());
    WGroupBox *box = node->groupBox();
    QVERIFY(box);
    // The style decides where a group title sits, so the expected spacing is chosen by asking the
    // style actually in use and not by assuming one.
    const int alignment =
        box->style()->styleHint(QStyle::SH_GroupBox_TextLabelVerticalAlignment, nullptr, box);
    // With the title on top, a blank title keeps the line free by itself and there are no margins
    // to check.
    if (!(alignment & Qt::AlignVCenter)) {
        QVERIFY(alignment & Qt::AlignTop);
        QCOMPARE(box->title(), QStringLiteral(" "));
        return;
    }
    // The whole space for a missing title is one font height, shared between the frame outside and
    // the box inside.
    const int offset = box->fontMetrics().height();
    QCOMPARE(box->titleOffset(), offset);
    const int boxTop = box->layout()->contentsMargins().top();
    const int frameTop = node->frame()->layout()->contentsMargins().top();
    QCOMPARE(frameTop, offset / 2);

    // Giving the group a title calls attributeChanged directly, which applies the change at once
    // without an update around it.
    node->attributeChanged(attr::text, QStringLiteral("T"));
    // -1 marks that no space is reserved at the moment.
    QCOMPARE(box->titleOffset(), -1);
    // The box gives back its half plus the odd pixel. With a font height of 17 the frame held 8
    // and the box 9, together 17; leaving out the remainder would lose one pixel at each change.
    QCOMPARE(box->layout()->contentsMargins().top(), boxTop - offset / 2 - offset % 2);
    QCOMPARE(node->frame()->layout()->contentsMargins().top(), 0);
    // The empty title is set twice in a row, and the second time must not add the space again.
    // Both margins have to return to exactly the values measured after the build.
    for (int i = 0; i < 2; ++i) {
        node->attributeChanged(attr::text, QString());
        QCOMPARE(box->layout()->contentsMargins().top(), boxTop);
        QCOMPARE(node->frame()->layout()->contentsMargins().top(), frameTop);
    }
}

// --- folder ---

void TestContainers::folderPagesFollowHidden()
{
    App app;
    const auto [window, form, folder] = scaffold(app, u"Folder");
    QList<NodePointer> pages;
    for (int i = 0; i < 3; ++i) {
        // Pages get the ids 10 to 12 and their labels 20 to 22, so page i and its content can be
        // found from i.
        pages.append(make(app.view, folder, 10 + i, u"Page",
                          {{attr::text, QStringLiteral("P%1").arg(i)}, {attr::hidden, "0"}}));
        make(app.view, pages.last(), 20 + i, u"Label", {{attr::text, "x"}});
    }
    app.finish(window);
    auto *node = static_cast<NFolder *>(folder.get());
    QTabWidget *tabs = node->tabWidget();
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(1), QStringLiteral("P1"));
    QCOMPARE(node->visiblePageCount(), 3);

    // The last page wraps to the first, the first back to the last.
    tabs->setCurrentIndex(2);
    // Stepping past the last tab goes on at the first, and stepping back from there returns to the
    // last, index 2.
    node->showNextPage();
    QCOMPARE(tabs->currentIndex(), 0);
    node->showPreviousPage();
    QCOMPARE(tabs->currentIndex(), 2);

    // Hiding a page takes its tab out; hiding all hides the folder.
    app.view->setUpdateInProgress(true);
    pages.at(1)->setAttribute(attr::hidden, QStringLiteral("1"));
    // Applies the new hidden value as the end of an update does; setting the attribute alone
    // leaves the tabs as they are until this call.
    pages.at(1)->eventuallyShowAfterUpdate();
    QCOMPARE(tabs->count(), 2);
    // With P1 gone, P2 moves up to index 1. From here on a tab's index no longer equals the page's
    // place among the folder's children.
    QCOMPARE(tabs->tabText(1), QStringLiteral("P2"));
    pages.at(1)->setAttribute(attr::hidden, QStringLiteral("0"));
    pages.at(1)->eventuallyShowAfterUpdate();
    QCOMPARE(tabs->count(), 3);
    // The page returns to its old place between P0 and P2 and is not appended at the end.
    QCOMPARE(tabs->tabText(1), QStringLiteral("P1"));
    // Hides the pages one after the other within the same update, down to a folder without tabs.
    for (const NodePointer &page : pages) {
        page->setAttribute(attr::hidden, QStringLiteral("1"));
        page->eventuallyShowAfterUpdate();
    }
    app.view->setUpdateInProgress(false);
    QCOMPARE(tabs->count(), 0);
    // isHidden reports that the widget itself was hidden, whether or not its window is on the
    // screen.
    QVERIFY(tabs->isHidden());
}

// A folder reacts to tab clicks only while its window is the current one. The same click is made
// twice, first with another window current and then with its own.
void TestContainers::tabClickOnlyInCurrentWindow()
{
    App app;
    const auto [window, form, folder] = scaffold(app, u"Folder");
    for (int i = 0; i < 2; ++i) {
        const NodePointer page =
            make(app.view, folder, 10 + i, u"Page",
                 {{attr::text, QStringLiteral("P%1").arg(i)}, {attr::hidden, "0"}});
        make(app.view, page, 20 + i, u"Label", {{attr::text, "x"}});
    }
    app.finish(window);
    app.window(9, QStringLiteral("other"));
    app.makeCurrent(9);
    auto *node = static_cast<NFolder *>(folder.get());
    QTabWidget *tabs = node->tabWidget();
    tabs->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(tabs->window()));
    // Waits until the folder has noted its first showing, so the clicks below meet a folder in its
    // normal state.
    QTRY_VERIFY(node->shownOnce());
    // The spy is set up after the build and the first showing, so signals from those do not count.
    QSignalSpy visibility(node, &NFolder::checkVisibility);
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    // The click on the second tab is refused entirely: the page does not change, and nobody is
    // told of a change.
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(visibility.size(), 0);

    app.makeCurrent(1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(visibility.size(), 1);
    // The signal carries the widget of the page now in front, here the page with id 11.
    QCOMPARE(visibility.first().first().value<QWidget *>(), app.view->nodeById(11)->widget());
}

// Selecting a page with an active action performs it from the folder's own
// timer, not at once; an action removed meanwhile is not performed.
void TestContainers::pageActionAfterItsDelay_data()
{
    QTest::addColumn<bool>("removeAction");
    QTest::newRow("performed") << false;
    QTest::newRow("action removed before expiry") << true;
}

void TestContainers::pageActionAfterItsDelay()
{
    QFETCH(bool, removeAction);
    // ActionApp is used because the test needs to see what goes out: it records the sent messages
    // and gives access to the queue.
    ActionApp app;
    const NodePointer window = app.window(1, QStringLiteral("w"));
    const NodePointer form = app.make(window, 2, u"Form");
    const NodePointer folder = app.make(form, 3, u"Folder");
    const NodePointer pageA =
        app.make(folder, 10, u"Page", {{attr::text, "A"}, {attr::hidden, "0"}});
    app.make(pageA, 20, u"Label", {{attr::text, "x"}});
    const NodePointer pageB = app.make(
        folder, 11, u"Page", {{attr::text, "B"}, {attr::hidden, "0"}, {attr::action, "pa"}});
    app.make(pageB, 21, u"Label", {{attr::text, "y"}});
    const NodePointer dialog = app.dialog(window, 30);
    // The page names its action by the text "pa"; this node has the same name and is therefore the
    // one to be performed.
    const NodePointer action = app.action(dialog, 31, QStringLiteral("pa"));
    ActionApp::build(window);
    app.makeCurrent(1);
    auto *node = static_cast<NFolder *>(folder.get());
    QTabWidget *tabs = node->tabWidget();
    QVERIFY(tabs);
    // Building the window may send messages of its own; they are dropped so that the counts below
    // start at zero.
    app.connection.sent.clear();

    node->selectPage(pageB->widget(), false);
    // Selecting the page only starts the timer. A running timer has an id above 0, and 0 means
    // that none is running, which the waits below rely on.
    QVERIFY(node->actionTimerId() > 0);
    QCoreApplication::processEvents();
    // One round of the event loop is not enough to send the action, which would show an action
    // performed at once or with no delay.
    QCOMPARE(app.flushed(), QString());
    if (removeAction) {
        action->removeFromTree();
        // The timer still runs out after the action is gone. Only then is the empty list a real
        // result, as an earlier check would pass before anything could have been sent.
        QTRY_COMPARE(node->actionTimerId(), 0);
        app.queue()->flush();
        QVERIFY(app.connection.sent.isEmpty());
        return;
    }
    // The queue's own flush timer may send it before the check.
    QTRY_COMPARE(node->actionTimerId(), 0);
    app.queue()->flush();
    // One message, so the action is performed once for one selection.
    QCOMPARE(app.connection.sent.size(), 1);
    // The event refers to node 31, the action itself, and not to the page that names it.
    QVERIFY2(
        app.connection.sent.first().contains(QStringLiteral("{ActionEvent 0{{idRef \"31\"}}}")),
        qPrintable(app.connection.sent.first()));
}

// With gridChildrenInParent a group makes no grid of its own but puts its children into the grid
// around it, shifted by its own position. The test also covers a parent that is no grid, and
// hiding a group that has no widget holding its children together.
void TestContainers::groupChildrenInParentGrid()
{
    App app;
    const auto [window, form, grid] = scaffold(app, u"Grid");
    const NodePointer group = make(app.view, grid, 4, u"Group",
                                   {{attr::gridChildrenInParent, "1"},
                                    {attr::posX, "2"},
                                    {attr::posY, "1"},
                                    {attr::gridWidth, "4"},
                                    {attr::gridHeight, "2"}});
    const NodePointer label =
        make(app.view, group, 5, u"Label", {{attr::posX, "0"}, {attr::posY, "0"}});
    const NodePointer box = make(app.view, form, 6, u"HBox");
    const NodePointer boxed = make(app.view, box, 7, u"Group", {{attr::gridChildrenInParent, "1"}});
    make(app.view, boxed, 8, u"Label");
    app.finish(window);
    auto *node = static_cast<NGroup *>(group.get());
    QVERIFY(node->inheritsPosition());
    auto *gridWidget = qobject_cast<WBaseGrid *>(grid->widget());
    int row = -1;
    int column = -1;
    // findWidget returns the cell through its last two arguments; they start at -1 so that values
    // left unset cannot pass for a cell.
    QVERIFY(gridWidget->findWidget(label->widget(), row, column));
    // The label has position (0, 0) inside the group, and the group sits at column 2, row 1, so
    // the label ends up in row 1 and column 2.
    QCOMPARE(row, 1);
    QCOMPARE(column, 2);
    // One spacer on each of the four sides makes room for the group's frame in the shared grid.
    for (int side = 0; side < 4; ++side)
        QVERIFY(node->frameSpacer(side));
    // Under an HBox the attribute is ignored: the group has its own grid.
    QVERIFY(!static_cast<NGroup *>(boxed.get())->inheritsPosition());
    // Ignoring the attribute leaves the group with a widget of its own, distinct from that of the
    // box.
    QVERIFY(boxed->widget() != box->widget());

    app.view->setUpdateInProgress(true);
    group->setAttribute(attr::hidden, QStringLiteral("1"));
    group->eventuallyShowAfterUpdate();
    app.view->setUpdateInProgress(false);
    // The room for the frame must go with the group; spacers left behind would keep a gap in the
    // parent grid.
    for (int side = 0; side < 4; ++side)
        QVERIFY(!node->frameSpacer(side));
    // The label lives in the parent's grid, so it does not vanish with the group and has to be
    // hidden itself.
    QVERIFY(label->widget()->isHidden());
}

// --- scroll grid ---

namespace {

// A resizable scroll grid with four template children; the fourth is a
// group with one label.
NodePointer resizableGrid(View *view, const NodePointer &parent, const QString &pageSize,
                          const QString &size)
{
    // A wantFixedPageSize of "0" is what makes the grid resizable. The children form one template
    // row, to be copied for each further row; the ids 50 to 55 are fixed, so a View can hold one
    // such grid at a time.
    const NodePointer grid =
        make(view, parent, 50, u"ScrollGrid",
             {{attr::pageSize, pageSize}, {attr::size, size}, {attr::wantFixedPageSize, "0"}});
    make(view, grid, 51, u"Label", {{attr::posX, "0"}});
    make(view, grid, 52, u"Label", {{attr::posX, "1"}});
    make(view, grid, 53, u"Label", {{attr::posX, "2"}});
    const NodePointer group = make(view, grid, 54, u"Group", {{attr::posX, "3"}});
    make(view, group, 55, u"Label");
    return grid;
}

} // namespace

// Replicas get negative ids derived from their place. The test puts an ordinary node with one of
// these ids into the View beforehand and checks that replicas keep to themselves.
void TestContainers::replicaIds()
{
    App app;
    const NodePointer node = resizableGrid(app.view, NodePointer(), "3", "10");
    auto *grid = static_cast<NScrollGrid *>(node.get());
    QVERIFY(grid->isResizable());
    // Takes -41, the id the second replica of the group will have.
    const NodePointer existing = make(app.view, NodePointer(), -41, u"Label");
    grid->replicateRows();
    const QList<NodePointer> replicas = grid->replicasOf(app.view->nodeById(54));
    // A page of three rows consists of the template and two replicas. The size of 10 does not
    // limit it.
    QCOMPARE(replicas.size(), 2);
    // The examples fix the scheme: the first child's first replica is -10, the fourth child's
    // second one is -41, and the first child inside that is -410.
    QCOMPARE(replicas.at(1)->id(), -41);
    // The template is row 0, so the replica at list index 1 belongs to row 2. Its children carry
    // the same row.
    QCOMPARE(replicas.at(1)->rowIndex(), 2);
    QCOMPARE(replicas.at(1)->childNodes().size(), 1);
    QCOMPARE(replicas.at(1)->childNodes().first()->id(), -410);
    QCOMPARE(replicas.at(1)->childNodes().first()->rowIndex(), 2);
    QCOMPARE(grid->replicasOf(app.view->nodeById(51)).first()->id(), -10);
    // The replicas stay out of the View's table.
    QCOMPARE(app.view->nodeById(-41), existing);
    QVERIFY(!app.view->nodeById(-410));
    // Made once: a second run adds nothing.
    grid->replicateRows();
    // Still two replicas, so replicateRows fills up to the needed number and may be called
    // repeatedly.
    QCOMPARE(grid->replicasOf(app.view->nodeById(54)).size(), 2);
}

// The number of rows is the smaller of page size and array size, less the template row for the
// replicas. The three blocks use one App and the same ids, so each removes its grid before the
// next is made.
void TestContainers::replicationFollowsSizeAndPage()
{
    App app;
    {
        const NodePointer node = resizableGrid(app.view, NodePointer(), "10", "3");
        auto *grid = static_cast<NScrollGrid *>(node.get());
        grid->replicateRows();
        // The page could show 10 rows, but the array has 3: the template and two replicas.
        QCOMPARE(grid->replicasOf(app.view->nodeById(51)).size(), 2);
        node->removeFromTree();
    }
    {
        const NodePointer node = resizableGrid(app.view, NodePointer(), "10", "0");
        auto *grid = static_cast<NScrollGrid *>(node.get());
        grid->replicateRows();
        // An empty array needs no replicas, and the count must not turn into -1 by taking off the
        // template row.
        QCOMPARE(grid->replicasOf(app.view->nodeById(51)).size(), 0);
        node->removeFromTree();
    }
    {
        // The runtime's page size is bounded.
        const NodePointer node = resizableGrid(app.view, NodePointer(), "100000000", "100000000");
        auto *grid = static_cast<NScrollGrid *>(node.get());
        grid->replicateRows();
        // Both numbers ask for a hundred million rows. The limit counts replicas, so the list has
        // exactly MaxReplicatedRows entries and the template comes on top.
        QCOMPARE(grid->replicasOf(app.view->nodeById(51)).size(), NScrollGrid::MaxReplicatedRows);
        node->removeFromTree();
    }
}

// A Value of a Matrix inside a box of the template lands in the box's
// replica for its row; a row without replica hides it.
void TestContainers::replicatedCellsGoToTheirRow()
{
    App app;
    const auto [window, form, grid] = scaffold(app, u"Grid");
    const NodePointer node =
        make(app.view, grid, 50, u"ScrollGrid",
             {{attr::pageSize, "3"}, {attr::size, "3"}, {attr::wantFixedPageSize, "0"}});
    const NodePointer box = make(app.view, node, 51, u"HBox");
    make(app.view, box, 52, u"Label", {{attr::text, "x"}});
    app.finish(window);
    auto *scrollGrid = static_cast<NScrollGrid *>(node.get());
    // The box itself serves row 0, and its two replicas rows 1 and 2.
    const QList<NodePointer> replicas = scrollGrid->replicasOf(box);
    QCOMPARE(replicas.size(), 2);
    QVERIFY(replicas.at(1)->widget());

    const NodePointer value = make(app.view, NodePointer(), 60, u"Value");
    // The row index alone decides where the cell goes; the Value has no parent node here and
    // brings a plain label as its widget.
    value->setRowIndex(2);
    auto *cell = new QLabel(QStringLiteral("cell"));
    value->setWidget(cell);
    scrollGrid->placeReplicatedCell(box, value, 0);
    QVERIFY(value->flags().laidOut);
    // Row 2 leads to the replica at index 1, as row 0 belongs to the template and does not appear
    // in the list.
    QCOMPARE(cell->parentWidget(), replicas.at(1)->widget());
    scrollGrid->removeReplicatedCell(box, value);
    // Taking the cell out clears the laidOut flag again, so the node can be placed anew later.
    QVERIFY(!value->flags().laidOut);

    const NodePointer beyond = make(app.view, NodePointer(), 61, u"Value");
    // Row 7 lies beyond the three rows of the page, so there is no box to put the cell in.
    beyond->setRowIndex(7);
    auto *far = new QLabel(QStringLiteral("far"));
    beyond->setWidget(far);
    // Shown first, because a label that was not yet visible would count as hidden anyway and the
    // check below would prove nothing.
    far->show();
    scrollGrid->placeReplicatedCell(box, beyond, 0);
    QVERIFY(!beyond->flags().laidOut);
    QVERIFY(far->isHidden());
    // This label was not taken into a layout and has no parent to delete it. The other may be
    // deleted directly too, since Qt takes a deleted widget off its parent.
    delete far;
    delete cell;
}

// A widget inside the rows goes, where its container takes no note of it
// (a folder page): the rows are measured again without it.
void TestContainers::hiddenWidgetRemeasuresTheRows()
{
    App app;
    const auto [window, form, grid] = scaffold(app, u"Grid");
    const NodePointer node =
        make(app.view, grid, 50, u"ScrollGrid",
             {{attr::pageSize, "2"}, {attr::size, "2"}, {attr::wantFixedPageSize, "0"}});
    const NodePointer folder = make(app.view, node, 51, u"Folder");
    const NodePointer page = make(app.view, folder, 52, u"Page", {{attr::text, "p"}});
    // Eight lines make this label by far the tallest thing in the row, so its going must show
    // clearly in the measured height.
    const NodePointer tall =
        make(app.view, page, 53, u"Label", {{attr::text, "1\n2\n3\n4\n5\n6\n7\n8"}});
    app.finish(window);
    auto *scrollGrid = static_cast<NScrollGrid *>(node.get());
    QVERIFY(scrollGrid->isResizable());
    QVERIFY(tall->flags().laidOut);
    // The rows as they stand with the label.
    QTRY_VERIFY(scrollGrid->rowHeight() > 0);
    // Measures once more directly, so that the value kept as "before" belongs to the finished
    // layout and not to some intermediate state.
    scrollGrid->measureRowHeight();
    const int before = scrollGrid->rowHeight();
    // The row holds the label and the folder around it and is therefore taller than the label
    // alone.
    QVERIFY(before > tall->widget()->sizeHint().height());
    tall->hide();
    // The new measurement comes later through the event loop, hence the wait. A row lower than the
    // label's own size hint can come about only if the label is no longer counted.
    QTRY_VERIFY(scrollGrid->rowHeight() < tall->widget()->sizeHint().height());
}

void TestContainers::scrollBarHiddenWhilePageCoversSize()
{
    App app;
    const auto [window, form, grid] = scaffold(app, u"Grid");
    const NodePointer node = make(app.view, grid, 4, u"ScrollGrid",
                                  {{attr::pageSize, "5"}, {attr::size, "5"}, {attr::offset, "0"}});
    make(app.view, node, 5, u"Label", {{attr::posY, "0"}});
    app.finish(window);
    auto *scrollGrid = static_cast<NScrollGrid *>(node.get());
    WScrollBar *bar = scrollGrid->scrollBar();
    QVERIFY(bar);
    // Five rows of five are visible and there is nothing to scroll.
    QVERIFY(bar->isHidden());
    node->setAttribute(attr::size, QStringLiteral("12"));
    node->setAttribute(attr::offset, QStringLiteral("3"));
    node->afterUpdateDone();
    QVERIFY(!bar->isHidden());
    // The largest offset is the size less one page, 12 - 5 = 7, at which the last row stands at
    // the bottom.
    QCOMPARE(bar->maximum(), 7);
    QCOMPARE(bar->pageStep(), 5);
    QCOMPARE(bar->value(), 3);
    // The user scrolls: the offset goes to the runtime, clamped to the array.
    bar->setValue(7);
    // configureValue reads the value waiting in the queue for this node and attribute, so the
    // result can be checked without a connection.
    QCOMPARE(app.view->controllerUI()->configureValue(node, attr::offset), QStringLiteral("7"));
    // A second scroll before the answer: the answer's page is what the bar
    // shows, the second offset is on its way.
    bar->setValue(5);
    QCOMPARE(app.view->controllerUI()->configureValue(node, attr::offset), QStringLiteral("5"));
    // Plays the runtime's answer to the first scroll, while the user's second position, 5, is
    // still open.
    node->setAttribute(attr::offset, QStringLiteral("7"));
    node->afterUpdateDone();
    QCOMPARE(bar->value(), 7);
    QCOMPARE(bar->maximum(), 7);
    node->setAttribute(attr::size, QStringLiteral("4"));
    node->afterUpdateDone();
    // With four rows and a page of five, the array has become smaller than the page and the bar is
    // no longer needed.
    QVERIFY(bar->isHidden());
}

void TestContainers::badPageNumbers_data()
{
    QTest::addColumn<QString>("pageSize");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("offset");
    QTest::newRow("negative page size") << "-5"
                                        << "10"
                                        << "0";
    QTest::newRow("negative size") << "5"
                                   << "-10"
                                   << "0";
    QTest::newRow("negative offset") << "5"
                                     << "10"
                                     << "-3";
    QTest::newRow("not numbers") << "many"
                                 << "lots"
                                 << "top";
    // Size less page size is 2147483647 + 2147483648 here, more than an int can hold, and the
    // offset is at its limit as well.
    QTest::newRow("int extremes") << "-2147483648"
                                  << "2147483647"
                                  << "2147483647";
}

// Page size, size and offset come in as text and can be anything. Whatever is read from them, the
// range of the bar and an offset that goes back must not be negative.
void TestContainers::badPageNumbers()
{
    QFETCH(QString, pageSize);
    QFETCH(QString, size);
    QFETCH(QString, offset);
    App app;
    const auto [window, form, grid] = scaffold(app, u"Grid");
    const NodePointer node = make(app.view, grid, 4, u"ScrollGrid",
                                  {{attr::pageSize, pageSize},
                                   {attr::size, size},
                                   {attr::offset, offset},
                                   {attr::wantFixedPageSize, "0"}});
    make(app.view, node, 5, u"Label");
    app.finish(window);
    node->afterUpdateDone();
    auto *scrollGrid = static_cast<NScrollGrid *>(node.get());
    WScrollBar *bar = scrollGrid->scrollBar();
    QVERIFY(bar);
    QVERIFY(bar->pageStep() >= 0);
    QVERIFY(bar->maximum() >= 0);
    // Moving to the end provokes an offset. If the bar is already there nothing is queued, which
    // is why a null string is accepted as well.
    bar->setValue(bar->maximum());
    const QString sent = app.view->controllerUI()->configureValue(node, attr::offset);
    QVERIFY(sent.isNull() || sent.toInt() >= 0);
}

void TestContainers::resizableRefusals_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("inParent");
    QTest::addColumn<QString>("message");
    QTest::newRow("children in parent")
        << false << true
        << QStringLiteral("Scrollgrid attribute wantFixedPageSize = NO with gridChildrenInParent "
                          "not supported");
    QTest::newRow("horizontal")
        << true << false
        << QStringLiteral(
               "Horizontal Scrollgrid cannot be resizable. (Attribute wantFixedPageSize is set to "
               "NO)");
    // Both reasons apply in this row, and the message for the horizontal grid is the one that must
    // appear.
    QTest::newRow("horizontal wins")
        << true << true
        << QStringLiteral("Horizontal Scrollgrid cannot be resizable. "
                          "(Attribute wantFixedPageSize is set to NO)");
}

// A resizable grid is refused in two arrangements, and the refusal ends the whole application: one
// DestroyEvent with the reason goes out, and the View counts as failed.
void TestContainers::resizableRefusals()
{
    QFETCH(bool, horizontal);
    QFETCH(bool, inParent);
    QFETCH(QString, message);
    ActionApp app;
    // The window is made by hand, so the test itself calls creationDone, updateHidden and
    // buildView and has control over when the build and thus the refusal happens.
    auto *window = new StyledWindow(app.view, app.ui, 1, {});
    window->setAttribute(attr::name, QStringLiteral("w"));
    const NodePointer form = make(app.view, NodePointer(window), 2, u"Form");
    const NodePointer grid = make(app.view, form, 3, u"Grid");
    Attributes attributes{{attr::pageSize, "3"}, {attr::size, "9"}, {attr::wantFixedPageSize, "0"}};
    if (inParent)
        attributes.append(qMakePair(attr::gridChildrenInParent, QStringLiteral("1")));
    const NodePointer node = make(app.view, grid, 4, u"ScrollGrid", attributes);
    // The Matrix sets the direction: a step of 1 in x makes the scroll grid horizontal, a step of
    // 1 in y vertical.
    make(app.view, node, 5, u"Matrix",
         {{attr::stepX, horizontal ? "1" : "0"}, {attr::stepY, horizontal ? "0" : "1"}});
    window->creationDone();
    window->updateHidden(false, true);
    window->buildView();
    // The full list is compared, so a second message besides the DestroyEvent fails the test too.
    // Status -3 goes with the text from the row.
    QCOMPARE(app.connection.sent,
             QStringList{
                 QStringLiteral("{DestroyEvent 0{{status \"-3\"}{message \"%1\"}}}").arg(message)});
    QVERIFY(app.view->isFailed());
}

// Drives OffsetScroller with a bar of its own and an unbuilt ScrollArea node, from which page
// size, size and offset are read. While one offset waits for its answer, the latest further one is
// remembered and sent afterwards.
void TestContainers::offsetScrollerClampsAndWaits()
{
    App app;
    const NodePointer node =
        make(app.view, NodePointer(), 4, u"ScrollArea",
             {{attr::pageSize, "10"}, {attr::size, "25"}, {attr::offset, "0"}});
    WScrollBar bar(Qt::Vertical);
    OffsetScroller scroller(node.get(), &bar);
    scroller.updateRange();
    // 25 rows less a page of 10 leave 15 as the largest offset.
    QCOMPARE(bar.maximum(), 15);
    QCOMPARE(bar.pageStep(), 10);
    // 40 is beyond the end and is sent as 15, and from then on an answer is awaited.
    scroller.scrollChanged(40);
    QCOMPARE(app.view->controllerUI()->configureValue(node, attr::offset), QStringLiteral("15"));
    QVERIFY(scroller.isAnswerPending());
    // A scroll before the answer is remembered and sent after it.
    scroller.scrollChanged(5);
    QCOMPARE(scroller.rememberedOffset(), 5);
    node->setAttribute(attr::offset, QStringLiteral("15"));
    // The answer names offset 15, but the user has meanwhile gone to 5. The remembered value wins:
    // the bar moves to it and it goes out as the next request.
    scroller.flushPending();
    QCOMPARE(bar.value(), 5);
    QCOMPARE(app.view->controllerUI()->configureValue(node, attr::offset), QStringLiteral("5"));
    // An offset before the start is raised to 0, the other end of the range.
    scroller.scrollChanged(-7);
    QCOMPARE(app.view->controllerUI()->configureValue(node, attr::offset), QStringLiteral("0"));
}

// The resizable grid tells the runtime its page size: one forced pair, and
// the next only after the runtime answered.
void TestContainers::pageSizeNegotiation()
{
    ActionApp app;
    const NodePointer window = app.window(1, QStringLiteral("w"));
    const NodePointer form = app.make(window, 2, u"Form");
    const NodePointer grid = app.make(form, 3, u"Grid");
    // Starts with a page of one row out of 40, so the array is long enough not to limit the page
    // sizes computed below.
    const NodePointer node = resizableGrid(app.view, grid, "1", "40");
    window->updateHidden(false, true);
    window->buildView();
    auto *scrollGrid = static_cast<NScrollGrid *>(node.get());
    QVERIFY(scrollGrid->isResizable());
    scrollGrid->measureRowHeight();
    // Heights below are given as multiples of the measured row, which makes the test independent
    // of font and style.
    const int row = scrollGrid->rowHeight();
    QVERIFY(row > 0);
    QWidget *frame = node->widget();
    // Three and a half rows fit, and only whole rows count, so the expected page size is 3.
    frame->setFixedHeight(row * 3 + row / 2);
    app.connection.sent.clear();
    scrollGrid->updatePageSize();
    // The request is marked as outstanding as soon as it is queued, before the flush sends it.
    QVERIFY(scrollGrid->pageSizeRequestOutstanding());
    app.queue()->flush();
    QCOMPARE(app.connection.sent.size(), 1);
    // Page size and buffer size travel together in one event and have the same value.
    QVERIFY2(app.connection.sent.first().contains(
                 QStringLiteral("{ConfigureEvent 0{{idRef \"50\"}{ pageSize \"3\"}{ bufferSize "
                                "\"3\"}}}")),
             qPrintable(app.connection.sent.first()));

    // The height changes again before the answer: nothing goes out.
    frame->setFixedHeight(row * 5);
    // Five rows would fit now, but the first request is unanswered. The computation is kept for
    // later, and the number of messages stays at 1.
    scrollGrid->updatePageSize();
    app.queue()->flush();
    QCOMPARE(app.connection.sent.size(), 1);

    // The answer: the remembered computation runs on its timer.
    node->setAttribute(attr::pageSize, QStringLiteral("3"));
    node->setAttribute(attr::bufferSize, QStringLiteral("3"));
    // The end of the update is taken as the answer and clears the mark at once; the waiting
    // computation then sets it again from its timer. This is why the first check is immediate and
    // the second one polls.
    node->afterUpdateDone();
    QVERIFY(!scrollGrid->pageSizeRequestOutstanding());
    QTRY_VERIFY(scrollGrid->pageSizeRequestOutstanding());
    app.queue()->flush();
    QCOMPARE(app.connection.sent.size(), 2);
    // The second request uses the height as it is now, five rows, and not what was measured when
    // the first one went out.
    QVERIFY2(
        app.connection.sent.last().contains(QStringLiteral("{ pageSize \"5\"}{ bufferSize \"5\"}")),
        qPrintable(app.connection.sent.last()));
}

// --- scroll area ---

void TestContainers::displayTimeFromStyle_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("seconds");
    QTest::newRow("invalid: one second") << QStringLiteral("soon") << 1;
    QTest::newRow("unset: one second") << QString() << 1;
    QTest::newRow("zero: never hides") << QStringLiteral("0") << 0;
    // -1 is passed on as it is and does not fall back to one second like an unreadable value. It
    // means that the thin bar is not used at all.
    QTest::newRow("negative: unused") << QStringLiteral("-1") << -1;
    QTest::newRow("three") << QStringLiteral("3") << 3;
}

void TestContainers::displayTimeFromStyle()
{
    QFETCH(QString, style);
    QFETCH(int, seconds);
    // The display time is a style, so it is given to the App before any node exists.
    App app(QStringLiteral("orders"), Styles{{StyleAttribute::thinScrollbarDisplayTime, style}});
    const auto [window, form, grid] = scaffold(app, u"Grid");
    const NodePointer area =
        make(app.view, grid, 4, u"ScrollArea",
             {{attr::name, "rec"}, {attr::pageSize, "3"}, {attr::size, "9"}, {attr::active, "1"}});
    app.finish(window);
    auto *node = static_cast<NScrollArea *>(area.get());
    QCOMPARE(node->displayTime(), seconds);
    QVERIFY(node->overlay());
    // Nine rows less a page of three give a largest offset of 6.
    QCOMPARE(node->scrollBar()->maximum(), 6);
    // Shown while wanted, hidden by the auto-hide timer (fired here through
    // the registry's own event, without waiting).
    window->widget()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window->widget()));
    // Asks for the bar to be shown; the showing itself happens later, which is why the visible
    // state is polled for below.
    node->scheduleScrollUpdate();
    if (seconds < 0) {
        QVERIFY(!node->isWantedVisible());
        return;
    }
    QTRY_VERIFY(node->scrollBar()->isVisible());
    if (seconds == 0) {
        // With a display time of 0 no timer may be running, as nothing is meant to hide the bar
        // again.
        QCOMPARE(node->autoHideTimerId(), 0);
        return;
    }
    QVERIFY(node->autoHideTimerId() > 0);
    // The cursor is moved away first, because a cursor near the bar would keep it visible when the
    // timer runs out.
    QCursor::setPos(QPoint(0, 0));
    // A timer event made by hand with the node's current timer id has the same effect as the real
    // expiry and saves the wait of one or three seconds.
    QTimerEvent expiry(node->autoHideTimerId());
    QCoreApplication::sendEvent(node, &expiry);
    QVERIFY(!node->scrollBar()->isVisible());
}

// The thin bar stays while the cursor lies within 5 pixels beside it; leaving
// the folder page hides the bar until the page comes back.
void TestContainers::hoverAndPageSwitch()
{
    App app(QStringLiteral("orders"), Styles{{StyleAttribute::thinScrollbarDisplayTime, "2"}});
    const auto [window, form, folder] = scaffold(app, u"Folder");
    // Two pages are needed because the last part of the test changes between them; the record lies
    // on page A.
    const NodePointer pageA =
        make(app.view, folder, 10, u"Page", {{attr::text, "A"}, {attr::hidden, "0"}});
    const NodePointer pageB =
        make(app.view, folder, 11, u"Page", {{attr::text, "B"}, {attr::hidden, "0"}});
    make(app.view, pageB, 30, u"Label", {{attr::text, "y"}});
    const NodePointer grid = make(app.view, pageA, 4, u"Grid");
    // These three rows, 8 columns wide, are the cells the scroll area covers with its height of 3
    // and width of 8.
    for (int row = 0; row < 3; ++row)
        make(app.view, grid, 20 + row, u"Label",
             {{attr::posY, QString::number(row)}, {attr::text, "cell"}, {attr::gridWidth, "8"}});
    // Row 6 is below the record's three rows but in the same grid, and serves as the place where
    // the wheel must have no effect.
    make(app.view, grid, 25, u"Label", {{attr::posY, "6"}, {attr::text, "elsewhere"}});
    const NodePointer area = make(app.view, grid, 5, u"ScrollArea",
                                  {{attr::name, "rec"},
                                   {attr::posY, "0"},
                                   {attr::gridWidth, "8"},
                                   {attr::gridHeight, "3"},
                                   {attr::pageSize, "3"},
                                   {attr::size, "30"},
                                   {attr::active, "1"}});
    app.finish(window);
    auto *node = static_cast<NScrollArea *>(area.get());
    window->widget()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window->widget()));
    node->scheduleScrollUpdate();
    WScrollBar *bar = node->scrollBar();
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(node->autoHideTimerId() > 0);

    // Hover: the bar's rectangle widened by 5 pixels left and right.
    const QRect onScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    const int middle = onScreen.center().y();
    // QRect::right is the last pixel inside the rectangle, so both sides have a margin of exactly
    // five pixels outside the bar. The sixth pixel is tested on each side to fix the limit.
    QVERIFY(node->isNearBar(QPoint(onScreen.left() - 5, middle)));
    QVERIFY(!node->isNearBar(QPoint(onScreen.left() - 6, middle)));
    QVERIFY(node->isNearBar(QPoint(onScreen.right() + 5, middle)));
    QVERIFY(!node->isNearBar(QPoint(onScreen.right() + 6, middle)));
    // The timer runs out while the cursor is within the margin, and the bar has to stay.
    QCursor::setPos(QPoint(onScreen.right() + 5, middle));
    QTimerEvent expiry(node->autoHideTimerId());
    QCoreApplication::sendEvent(node, &expiry);
    QVERIFY(bar->isVisible());
    QCursor::setPos(QPoint(onScreen.right() + 6, middle));
    // The id is read again, since keeping the bar may have started a new timer and the old id
    // would then be ignored.
    QTimerEvent later(node->autoHideTimerId());
    QCoreApplication::sendEvent(node, &later);
    QVERIFY(!bar->isVisible());
    // A move without a button beside the hidden bar shows it again.
    const auto moveTo = [&grid](const QPoint &global) {
        QWidget *target = grid->widget();
        // The move goes to the grid, as the cursor is beside the bar and not on it. The global
        // position is what counts for the distance; no button is pressed.
        QMouseEvent move(QEvent::MouseMove, target->mapFromGlobal(global), global, Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
    };
    // One pixel too far away, so the bar stays hidden; the next move is one pixel closer and
    // brings it back.
    moveTo(QPoint(onScreen.left() - 6, middle));
    QVERIFY(!node->isWantedVisible());
    QVERIFY(node->isNearBar(QPoint(onScreen.left() - 5, middle)));
    moveTo(QPoint(onScreen.left() - 5, middle));
    QVERIFY(node->isWantedVisible());
    QTRY_VERIFY(bar->isVisible());

    // Wheel: over the record's cells it scrolls (the offset goes to the
    // runtime), below them it does not.
    QWidget *gridWidget = grid->widget();
    // Sends the wheel event to the grid at the centre of the given cell, one notch downward
    // (-120). The grid receives it in both cases, so the position alone makes the difference.
    const auto wheelAt = [gridWidget](QWidget *target) {
        const QPoint local = target->mapTo(gridWidget, target->rect().center());
        QWheelEvent wheel(local, gridWidget->mapToGlobal(local), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(gridWidget, &wheel);
    };
    ControllerUI *queue = app.view->controllerUI();
    wheelAt(app.view->nodeById(25)->widget());
    // An empty value means that no offset was queued for the area.
    QCOMPARE(queue->configureValue(area, attr::offset), QString());
    wheelAt(app.view->nodeById(21)->widget());
    // The label with id 21 is in the record's middle row. One notch from offset 0 arrives as 3.
    QCOMPARE(queue->configureValue(area, attr::offset), QStringLiteral("3"));

    // Another page of the folder: the bar goes and stays away.
    auto *tabs = static_cast<NFolder *>(folder.get());
    // Emits the folder's own signal in place of a click on the tab, with the widget of the page
    // that comes to the front.
    emit tabs->checkVisibility(pageB->widget());
    QVERIFY(!bar->isVisible());
    QVERIFY(!node->isPageVisible());
    // A scroll update asked for while the page is at the back must not bring the bar up.
    node->scheduleScrollUpdate();
    QVERIFY(!node->isWantedVisible());
    emit tabs->checkVisibility(pageA->widget());
    QVERIFY(node->isPageVisible());
}

// The record's fields ask for the bar: it shows only while the runtime has
// made the record active; an "active" never sent counts as 0.
void TestContainers::thinBarOnlyForAnActiveRecord_data()
{
    QTest::addColumn<QString>("active");
    QTest::addColumn<bool>("shown");
    QTest::newRow("never set") << QString() << false;
    QTest::newRow("0") << QStringLiteral("0") << false;
    QTest::newRow("1") << QStringLiteral("1") << true;
}

void TestContainers::thinBarOnlyForAnActiveRecord()
{
    QFETCH(QString, active);
    QFETCH(bool, shown);
    // A display time of 0 keeps the bar from hiding by itself, so whether it shows depends on the
    // active attribute alone.
    App app(QStringLiteral("orders"), Styles{{StyleAttribute::thinScrollbarDisplayTime, "0"}});
    const auto [window, form, grid] = scaffold(app, u"Grid");
    Attributes attributes{{attr::name, "rec"}, {attr::pageSize, "3"}, {attr::size, "9"}};
    // A null string leaves the attribute out altogether, which is a different case from sending
    // "0".
    if (!active.isNull())
        attributes.append(qMakePair(attr::active, active));
    const NodePointer area = make(app.view, grid, 4, u"ScrollArea", attributes);
    app.finish(window);
    auto *node = static_cast<NScrollArea *>(area.get());
    window->widget()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window->widget()));
    // Waits for the overlay that carries the bar; otherwise a bar missing in the inactive rows
    // might just mean that the area was not on the screen yet.
    QTRY_VERIFY(node->overlay()->isVisible());
    node->scheduleScrollUpdate();
    // The decision is available at once, while the bar itself follows later. The active row
    // therefore polls for it, and the others check directly that it is not visible.
    QCOMPARE(node->isWantedVisible(), shown);
    if (shown)
        QTRY_VERIFY(node->scrollBar()->isVisible());
    else
        QVERIFY(!node->scrollBar()->isVisible());
}

MOX_TEST_MAIN(TestContainers)
#include "tst_containers.moc"

// The traditional (character-cell) mode: the cell arithmetic of windows and
// status lines with given cell metrics, the placement of real widgets on
// the cell surface, and whole applications played by the runtime stand-in:
// the root window, its status bar or error line, framed windows, the message
// node of the current window, rectangles, bad numbers and the refused MDI
// container.
#include "../../common/isolatedhome.h"
#include "../standinsession.h"
#include "view/actions/actionframe.h"
#include "view/actions/nstartmenu.h"
#include "view/actions/ntoolbar.h"
#include "view/compat/nwindowprivatecompat.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/fwidget.h"
#include "view/nodes/nrectangle.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/nodes/statusbar.h"
#include "view/styles/colornames.h"
#include "view/tables/valuecontainernode.h"
#include "view/widget/compatwgrid.h"
#include "view/widget/wcombobox.h"
#include "view/widget/wlabel.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wpushbutton.h"
#include "view/widget/wtoolbar.h"
#include "view/widget/wworkspace.h"

#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// Wraps the caller's attributes and children in one "om 0" message that adds a UserInterface node
// with id 0. Both arguments are pasted in as raw text, so a caller has to pass complete brace
// groups such as {width "100"} or an unbalanced tree results. The message takes number 0, which is
// why the updates sent later in the tests start at "om 1".
QByteArray traditionalTree(const QByteArray &uiAttributes, const QByteArray &children)
{
    return "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{uiMode \"traditional\"}"
           "{name \"trad\"}" +
           uiAttributes + "} {" + children + "}}}\n";
}

// A window of cells with one screen form holding a label.
QByteArray screenWindow(int id, const QByteArray &attributes)
{
    // The window takes four consecutive ids: id for itself, id + 1 for the form, id + 2 for the
    // screen and id + 3 for the label, so screenWindow(10, {}) uses 10 to 13. Callers that put
    // several windows in one tree must space their ids accordingly. The text "{{Form" occurs once
    // in the result, and several tests replace it to slip a message or a tool bar in before the
    // form, so changing this spelling breaks them.
    const QByteArray n = QByteArray::number(id);
    return "{Window " + n + " {{name \"w" + n + "\"}" + attributes + "} {{Form " +
           QByteArray::number(id + 1) + " {} {{Screen " + QByteArray::number(id + 2) +
           " {} {{Label " + QByteArray::number(id + 3) +
           " {{posX \"1\"}{posY \"1\"}{text \"x\"}} "
           "{}}}}}}}}";
}

// Compares whole messages, trailing newline included, and accepts a match at any position among
// those received so far. It does not wait, so callers poll it with QTRY_VERIFY.
bool receivedExactly(const RuntimePeer &peer, const QByteArray &text)
{
    for (const RuntimePeer::Message &message : peer.received()) {
        if (message.data == text)
            return true;
    }
    return false;
}

// Yields null both for a missing View and for a root node of another type, so callers check the
// result before they go through it.
NUserInterface *rootOf(View *view)
{
    return view ? dynamic_cast<NUserInterface *>(view->userInterfaceNode().get()) : nullptr;
}

// Finds the window node by its id and returns its strategy if that is the character-cell one. A
// null result covers a missing View, an unknown id, a node that is no window and a window with
// another strategy, so the callers' check on it also proves that the window was built in
// traditional mode.
NWindowPrivateCompat *compatOf(View *view, int id)
{
    auto *window = view ? dynamic_cast<NWindow *>(view->nodeById(id).get()) : nullptr;
    return window ? dynamic_cast<NWindowPrivateCompat *>(window->strategy()) : nullptr;
}

} // namespace

// QtTest runs the private slots in the order of their declaration and feeds a slot named x from
// the slot named x_data, one run for each row. The init and cleanup slots surround each of those
// runs, so rows do not share a listening session. Q_OBJECT inside a source file is also why the
// moc output is included at the end.
class TestTraditional : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowGeometry_data();
    void windowGeometry();
    void statusLines_data();
    void statusLines();
    void cellCounts_data();
    void cellCounts();
    void nearestRoundsHalvesAwayFromZero();

    void cellMetricsFromTheFont();
    void placeWidgetInsets_data();
    void placeWidgetInsets();
    void oneLineFieldsTakeTheLineHeight();
    void screenArrayCellsTakeTheRowHeight_data();
    void screenArrayCellsTakeTheRowHeight();
    void fieldsStandAtTheCellsOfTheirDecorations();
    void pushButtonsInCells_data();
    void pushButtonsInCells();
    void statusLabelOnItsLine();

    void rootWindowOfCells_data();
    void rootWindowOfCells();
    void withoutStatusBarTheErrorLineIsALabel_data();
    void withoutStatusBarTheErrorLineIsALabel();
    void containerIsRefused();
    void framedWindowOnTheRootCells();
    void screenWindowTakesTheRootSize();
    void windowShades_data();
    void windowShades();
    void currentWindowWithoutMessagesGetsTheBlankMessage();
    void currentWindowShowsItsOwnMessage();
    void messagesShowOnTheirLinesWithoutStatusBar();
    void messageFontFollowsTheStatusBar_data();
    void messageFontFollowsTheStatusBar();
    void onlyTheCurrentWindowShowsItsToolBar();
    void startMenuTakesTheCellFont();
    void badNumbersStayBounded_data();
    void badNumbersStayBounded();
    void hugeFieldSpanStaysBounded();
    void rectangleSides();
    void rectanglePaintsInTheLighterShade();
    void flatRectangle_data();
    void flatRectangle();
    void waitingParentRoundTrip();
    void childOfAMaximizedParentOpensMaximized();
    void noWaitingParent_data();
    void noWaitingParent();
    void childRootWindowInItsContainer_data();
    void childRootWindowInItsContainer();
    void tabbedParentLeavesItsTabWhileTheChildRuns();
    void resetPutsTheRootsPanelBack();

private:
    // Shared by the whole class but opened in init and closed in cleanup. The peers take their
    // options from it, so a peer has to be created inside a test, after init has run.
    StandInSession m_session;
};

void TestTraditional::initTestCase()
{
    CFEAui::install();
}

void TestTraditional::init()
{
    // A failure here makes QtTest skip the test body, so the tests can rely on a listening session
    // without checking it again.
    QVERIFY(m_session.listen());
}

void TestTraditional::cleanup()
{
    // QtTest calls this after a failed test too, so a test that returns early from a failed check,
    // before it has stopped its peer, still reaches this close.
    QVERIFY(m_session.close());
}

// --- the cell arithmetic ---

void TestTraditional::windowGeometry_data()
{
    QTest::addColumn<int>("posX");
    QTest::addColumn<int>("posY");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("border");
    QTest::addColumn<double>("cellWidth");
    QTest::addColumn<double>("cellHeight");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("minimum");

    // x = (10 - 1) * 8, y = 5 * 20 - 10; 42 columns, 11 rows.
    QTest::newRow("border") << 10 << 5 << 40 << 10 << 1 << 8.0 << 20.0 << QPoint(72, 90)
                            << QSize(336, 220);
    // Without a border the cells map straight to pixels: x = 10 * 8 = 80, y = 5 * 20 = 100, and
    // the size is 40 * 8 by 10 * 20. Compared with the row before, a border moves the window one
    // column left and half a row up, and adds two columns and one row to its size.
    QTest::newRow("no border") << 10 << 5 << 40 << 10 << 0 << 8.0 << 20.0 << QPoint(80, 100)
                               << QSize(320, 200);
    // 2.5 cells of 7.3 pixels round to the nearest pixel; the height cell is
    // truncated.
    QTest::newRow("fractional cells")
        << 3 << 1 << 10 << 2 << 0 << 7.3 << 21.6 << QPoint(22, 21) << QSize(73, 42);
    // A bordered window at cell (0, 0) gets a negative position, (0 - 1) * 8 = -8 and 0 - 20 / 2 =
    // -10, which must not be clamped to the origin. Its one cell grows to 3 columns by 2 rows, 24
    // by 40 pixels.
    QTest::newRow("border at the origin")
        << 0 << 0 << 1 << 1 << 1 << 8.0 << 20.0 << QPoint(-8, -10) << QSize(24, 40);
}

void TestTraditional::windowGeometry()
{
    QFETCH(int, posX);
    QFETCH(int, posY);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, border);
    QFETCH(double, cellWidth);
    QFETCH(double, cellHeight);
    QFETCH(QPoint, position);
    QFETCH(QSize, minimum);
    // Columns and rows are rounded differently, which the fractional row pins down. Three columns
    // of 7.3 are 21.9 and round to 22, while one row of 21.6 gives 21.
    QCOMPARE(NWindowPrivateCompat::windowPosition(posX, posY, border, cellWidth, cellHeight),
             position);
    // The row height loses its fraction before it is multiplied: two rows of 21.6 give 2 * 21 =
    // 42, not the 43 that truncating 43.2 would give. The width is 10 * 7.3 = 73.
    QCOMPARE(NWindowPrivateCompat::windowMinimumSize(width, height, border, cellWidth, cellHeight),
             minimum);
}

void TestTraditional::statusLines_data()
{
    // The meaning of size depends on kind. It is the window's height for message and comment, the
    // root's height for error, and the form line for menu.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expected");

    // Lines count from 0, so in a window of 10 lines the last one is 9. A negative line counts
    // back from the height: 10 - 1 = 9.
    QTest::newRow("message -1 of 10") << "message" << -1 << 10 << 9;
    QTest::newRow("message 3") << "message" << 3 << 10 << 3;
    // A root height of 0 stands for the default of 25 lines, hence 25 - 2 = 23. With a real height
    // of 12 the same line gives 12 - 2 = 10.
    QTest::newRow("error -2, root height 0") << "error" << -2 << 0 << 23;
    QTest::newRow("error -2, root height 12") << "error" << -2 << 12 << 10;
    // A comment line of 0 means the line was not given and yields 2. Values at or beyond the
    // height are pulled up to the last line, so both 10 and 50 end at 9 in a window of 10 lines.
    QTest::newRow("comment 0") << "comment" << 0 << 10 << 2;
    QTest::newRow("comment h") << "comment" << 10 << 10 << 9;
    QTest::newRow("comment beyond h") << "comment" << 50 << 10 << 9;
    QTest::newRow("comment -1") << "comment" << -1 << 10 << 9;
    QTest::newRow("comment 4") << "comment" << 4 << 10 << 4;
    // The menu line is absent when both lines are 0.
    QTest::newRow("menu absent") << "menu" << 0 << 0 << -1;
    // Without a menu line of its own the comment goes one line above the form line, 2 - 1 = 1.
    // With one, as in the next row, it goes one line below the menu, 3 + 1 = 4.
    QTest::newRow("menu line 0, form line 2") << "menu" << 0 << 2 << 1;
    QTest::newRow("menu line 3") << "menu" << 3 << 0 << 4;
}

void TestTraditional::statusLines()
{
    // The kind selects the function under test. Whatever is not message, error or comment goes to
    // the menu function, so a row for a new kind needs a branch of its own here.
    QFETCH(QString, kind);
    QFETCH(int, line);
    QFETCH(int, size);
    QFETCH(int, expected);
    int actual = 0;
    if (kind == QLatin1String("message"))
        actual = NWindowPrivateCompat::messageLineFor(line, size);
    else if (kind == QLatin1String("error"))
        actual = NWindowPrivateCompat::errorLineFor(line, size);
    else if (kind == QLatin1String("comment"))
        actual = NWindowPrivateCompat::commentLineFor(line, size);
    else
        actual = NWindowPrivateCompat::menuCommentLineFor(line, size);
    QCOMPARE(actual, expected);
}

void TestTraditional::cellCounts_data()
{
    // Text that is not a whole number counts as 0 cells, which includes an empty string and a
    // fraction like "2.5". Surrounding blanks are ignored and the sign is kept.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cells");
    QTest::newRow("number") << "40" << 40;
    QTest::newRow("blanks") << " 7 " << 7;
    QTest::newRow("negative") << "-3" << -3;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("letters") << "wide" << 0;
    QTest::newRow("fraction") << "2.5" << 0;
    // A number that fits 64 bits but is beyond the limit is clamped to MaxCells with its sign
    // kept. The 24 digits of the last row do not fit 64 bits, so that text fails to convert and
    // gives 0 instead of the limit.
    QTest::newRow("huge") << "99999999999999" << NWindowPrivateCompat::MaxCells;
    QTest::newRow("huge negative") << "-99999999999999" << -NWindowPrivateCompat::MaxCells;
    QTest::newRow("beyond 64 bits") << "999999999999999999999999" << 0;
}

void TestTraditional::cellCounts()
{
    QFETCH(QString, text);
    QFETCH(int, cells);
    QCOMPARE(NWindowPrivateCompat::cells(text), cells);
}

void TestTraditional::nearestRoundsHalvesAwayFromZero()
{
    // The negative halves are the point here. Adding 0.5 and rounding down would turn -2.5 into
    // -2, while the expected result is -3, so a position left of or above the origin rounds as the
    // mirror image of its positive counterpart.
    QCOMPARE(CompatWGrid::nearest(21.9), 22);
    QCOMPARE(CompatWGrid::nearest(2.5), 3);
    QCOMPARE(CompatWGrid::nearest(-2.5), -3);
    QCOMPARE(CompatWGrid::nearest(-2.4), -2);
    QCOMPARE(CompatWGrid::nearest(0.0), 0);
}

// --- the cell surface on real widgets ---

void TestTraditional::cellMetricsFromTheFont()
{
    // The grid has no parent and is never shown, so these checks cover what the constructor alone
    // sets up from the font.
    CompatWGrid grid(nullptr, QStringLiteral("cells"));
    QVERIFY(grid.font().fixedPitch());
    // QFont::substitute returns the first replacement registered for the family, or the name
    // itself if there is none. Comparing with it keeps the test independent of how "monospace" is
    // mapped on the machine.
    QCOMPARE(grid.font().family(), QFont::substitute(QStringLiteral("monospace")));
    // The width of a cell is the average over ten zeros measured in floating point, so a fraction
    // of a pixel survives. Rounding it for a single cell would add up across a line: 0.3 pixels
    // lost in a cell is 24 pixels over 80 columns.
    const double tenZeros =
        QFontMetricsF(grid.font()).horizontalAdvance(QStringLiteral("0000000000"));
    QCOMPARE(grid.cellWidth(), tenZeros / 10.0);
    // A row is the line height plus a gap of 2 pixels. One-line fields take the line height and
    // not the full row, which leaves the gap between fields on neighbouring rows.
    QCOMPARE(grid.cellHeight(), double(grid.lineHeight() + grid.cellGap()));
    QCOMPARE(grid.cellGap(), 2);
    QVERIFY(grid.lineHeight() > QFontMetrics(grid.font()).height() / 2);
    QVERIFY(CompatWGrid::textOffset() >= 2);
}

// The insets of each widget class, with 7.3-pixel cells: column 3 is at
// nearest(21.9) = 22 less the horizontal inset, row 2 at 2 x 20 less the
// vertical inset plus the text offset.
void TestTraditional::placeWidgetInsets_data()
{
    // The two inset columns form one choice. With framedInsets the expected insets come from the
    // text margin of a line edit. Otherwise fixedInset applies to both directions, and -1 marks
    // the combo box, whose horizontal and vertical insets differ.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("framedInsets");
    QTest::addColumn<int>("fixedInset");

    QTest::newRow("plain widget: boxed") << "widget" << true << 0;
    QTest::newRow("frame: its frame width") << "frame" << false << 3;
    QTest::newRow("line edit with frame") << "lineedit" << true << 0;
    QTest::newRow("line edit without frame") << "bare lineedit" << false << 0;
    QTest::newRow("combo box") << "combo" << false << -1;
    QTest::newRow("label") << "label" << false << 0;
}

void TestTraditional::placeWidgetInsets()
{
    QFETCH(QString, kind);
    QFETCH(bool, framedInsets);
    QFETCH(int, fixedInset);

    CompatWGrid grid(nullptr, QStringLiteral("cells"));
    // Setting the metrics by hand takes the font out of the calculation, so the expected pixels
    // hold on any machine. The width has a fraction on purpose, to show that the column is rounded
    // before the inset is taken off.
    grid.setCellMetrics(7.3, 20.0, 18);
    const int offset = CompatWGrid::textOffset();
    // The widgets are created as children of the grid, which deletes them when it goes out of
    // scope at the end of the row.
    QWidget *widget = nullptr;
    if (kind == QLatin1String("widget")) {
        widget = new QWidget(&grid);
    } else if (kind == QLatin1String("frame")) {
        auto *frame = new QFrame(&grid);
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(3);
        widget = frame;
    } else if (kind == QLatin1String("lineedit")) {
        widget = new WLineEdit(&grid);
    } else if (kind == QLatin1String("bare lineedit")) {
        auto *edit = new WLineEdit(&grid);
        // Turning the frame off is what separates this row from the one before: the same class
        // then takes no inset at all, so the decision depends on the frame and not on the widget's
        // type alone.
        edit->setFrame(false);
        widget = edit;
    } else if (kind == QLatin1String("combo")) {
        widget = new WComboBox(&grid, QStringLiteral("combo"), nullptr);
    } else {
        widget = new WLabel(&grid, QStringLiteral("label"), nullptr);
    }
    // A plain line edit used just as a source of the text margin, which the running style decides.
    // Measuring it here avoids a fixed number that would hold for one style alone.
    QLineEdit margins;
    const int m = CompatWGrid::textMargin(&margins);
    int h = fixedInset;
    int v = fixedInset;
    if (framedInsets) {
        // A framed field is moved left by its text margin plus 2 pixels and up by its text margin
        // plus 1, so the text inside it, and not the frame, lines up with the cells.
        h = m + 2;
        v = m + 1;
    } else if (fixedInset < 0) {
        h = 3;
        v = 2;
    }
    // Placed at column 3 and row 2. For the combo box this gives x = 22 - 3 = 19 and y = 40 - 2
    // plus the text offset; for the frame with a line width of 3 it gives x = 19 and y = 40 - 3
    // plus the offset.
    const QPoint at = grid.placeWidget(widget, 3, 2, nullptr);
    QCOMPARE(at.x(), 22 - h);
    QCOMPARE(at.y(), 40 - v + offset);
}

void TestTraditional::oneLineFieldsTakeTheLineHeight()
{
    // Played by the stand-in: a one-line field, a combo box and a label.
    const QByteArray fields =
        "{Window 1 {{name \"w\"}{width \"40\"}{height \"10\"}} {{Form 2 {} {{Screen 3 {} {"
        "{FormField 4 {{colName \"a\"}{posX \"1\"}{posY \"1\"}{gridWidth \"10\"}} "
        "{{Edit 5 {{width \"10\"}{gridWidth \"10\"}} {}}}}"
        "{FormField 6 {{colName \"b\"}{posX \"1\"}{posY \"2\"}{gridWidth \"8\"}} "
        "{{ComboBox 7 {{width \"8\"}{gridWidth \"8\"}} {}}}}"
        "{Label 8 {{posX \"1\"}{posY \"3\"}{text \"Name\"}} {}}}}}}}}";
    RuntimePeer peer(m_session.options(QStringLiteral("trad-fields")));
    View *view = StandInSession::start(peer, traditionalTree({}, fields), 8);
    QVERIFY(view);
    auto *grid = qobject_cast<CompatWGrid *>(view->nodeById(3)->widget());
    QVERIFY(grid);
    QWidget *edit = view->nodeById(4)->widget();
    // The tree is built and shown through the event loop, so the test polls until the field is
    // visible. The sizes below are read directly, as the layout has then been applied.
    QTRY_VERIFY(edit && edit->isVisible());
    QCOMPARE(edit->height(), grid->lineHeight());
    // The maximum is checked besides the current height, because a height that merely happened to
    // fit could still be stretched by a later layout.
    QCOMPARE(edit->maximumHeight(), grid->lineHeight());
    QWidget *combo = view->nodeById(6)->widget();
    QVERIFY(combo);
    // The combo box gets one pixel more than the line edit beside it, so both one-line rules have
    // to be kept apart.
    QCOMPARE(combo->height(), grid->lineHeight() + 1);
    // A label never takes the one-line rule.
    QWidget *label = view->nodeById(8)->widget();
    QVERIFY(label);
    QCOMPARE(label->maximumHeight(), QWIDGETSIZE_MAX);
    // The field is 10 cells plus its two insets wide.
    QLineEdit margins;
    const int h = CompatWGrid::textMargin(&margins) + 2;
    // The cast truncates the sum and not the width of one cell. With cells of 7.3 pixels and an
    // inset of 4, the width is 73 + 8 = 81. The inset is the same one that placeWidgetInsets
    // expects for a framed line edit.
    QCOMPARE(edit->width(), int(10 * grid->cellWidth() + 2 * h));
    QVERIFY(StandInSession::stop(peer));
}

// A screen array on the cells of a traditional window: its cells are one
// row of the window's grid high, whatever the sample field's own height.
void TestTraditional::screenArrayCellsTakeTheRowHeight_data()
{
    // The two rows differ only in the field that serves as the sample for the cells. The image
    // asks for a height of 2, and still the array's cells must come out one row high.
    QTest::addColumn<QByteArray>("decoration");
    QTest::newRow("edit") << QByteArray("{Edit 5 {{width \"10\"}{gridWidth \"10\"}} {}}");
    // Without an image name the image answers at once, before the row does.
    QTest::newRow("image answering at once")
        << QByteArray("{Image 5 {{width \"10\"}{gridWidth \"10\"}{height \"2\"}} {}}");
}

void TestTraditional::screenArrayCellsTakeTheRowHeight()
{
    QFETCH(QByteArray, decoration);
    // The decoration becomes node 5, between the matrix attributes and the value list. A
    // replacement for it has to use that id and stay a complete node, because the nodes after it
    // are numbered on from 6.
    const QByteArray fields =
        "{Window 1 {{name \"w\"}{width \"40\"}{height \"10\"}} {{Form 2 {} {{Screen 3 {} {"
        "{Matrix 4 {{colName \"m\"}{posX \"1\"}{posY \"1\"}{gridWidth \"10\"}"
        "{pageSize \"3\"}{active \"1\"}{dialogType \"DisplayArray\"}} {" +
        decoration +
        " {ValueList 6 {} {"
        "{Value 7 {{value \"x\"}} {}} {Value 8 {{value \"y\"}} {}} {Value 9 {} {}}}}}}}}}}}}";
    RuntimePeer peer(m_session.options(QStringLiteral("trad-matrix")));
    View *view = StandInSession::start(peer, traditionalTree({}, fields), 9);
    QVERIFY(view);
    NWindowPrivateCompat *window = compatOf(view, 1);
    QVERIFY(window);
    auto *grid = qobject_cast<CompatWGrid *>(window->layoutWidget());
    QVERIFY(grid);
    auto *matrix = dynamic_cast<ValueContainerNode *>(view->nodeById(4).get());
    QVERIFY(matrix);
    QTRY_VERIFY(matrix->widget() && matrix->widget()->isVisible());
    // Has the array measure its cells again once it is on the screen, so the comparison does not
    // depend on whether an earlier measurement was made before the grid had its final metrics.
    matrix->updateCellSize();
    // The grid keeps its row height as a floating point number and the array keeps whole pixels,
    // so the fraction is dropped for the comparison.
    QCOMPARE(matrix->cellHeight(), int(grid->cellHeight()));
    QVERIFY(StandInSession::stop(peer));
}

// Two Edit fields at posX 12 on rows 1 and 3 beside their labels: the
// cell is the decoration's, so each field stands at its own cell, right of
// its label, not both at the surface's first cell.
void TestTraditional::fieldsStandAtTheCellsOfTheirDecorations()
{
    // The positions are on the Edit nodes and the FormField nodes carry none, unlike in
    // oneLineFieldsTakeTheLineHeight, where posX and posY belong to the FormField. A lookup on the
    // FormField alone would find no cell for either field.
    const QByteArray fields =
        "{Window 1 {{name \"w\"}{width \"40\"}{height \"10\"}} {{Form 2 {} {{Screen 3 {} {"
        "{Label 4 {{posX \"1\"}{posY \"1\"}{text \"Name\"}} {}}"
        "{FormField 5 {{colName \"a\"}} {{Edit 6 {{posX \"12\"}{posY \"1\"}{width \"10\"}"
        "{gridWidth \"10\"}} {}}}}"
        "{Label 7 {{posX \"1\"}{posY \"3\"}{text \"Town\"}} {}}"
        "{FormField 8 {{colName \"b\"}} {{Edit 9 {{posX \"12\"}{posY \"3\"}{width \"10\"}"
        "{gridWidth \"10\"}} {}}}}}}}}}}";
    RuntimePeer peer(m_session.options(QStringLiteral("trad-cells")));
    View *view = StandInSession::start(peer, traditionalTree({}, fields), 9);
    QVERIFY(view);
    auto *grid = qobject_cast<CompatWGrid *>(view->nodeById(3)->widget());
    QVERIFY(grid);
    QWidget *first = view->nodeById(5)->widget();
    QWidget *second = view->nodeById(8)->widget();
    QTRY_VERIFY(first && second && first->isVisible() && second->isVisible());
    // A framed line edit stands its insets left of and above its cell.
    QLineEdit margins;
    const int m = CompatWGrid::textMargin(&margins);
    // Horizontally the column is rounded to the nearest pixel and the inset comes off afterwards,
    // as in placeWidgetInsets.
    const int x = CompatWGrid::nearest(12 * grid->cellWidth()) - (m + 2);
    // Vertically the whole sum is truncated instead of rounded. With rows of 20 pixels, rows 1 and
    // 3 end up 40 pixels apart, since the inset and the text offset are the same for both.
    const auto y = [&](int row) {
        return int(row * grid->cellHeight() - (m + 1) + CompatWGrid::textOffset());
    };
    QCOMPARE(first->pos(), QPoint(x, y(1)));
    QCOMPARE(second->pos(), QPoint(x, y(3)));
    // Pairs the id of a label with the field on its row. The exact positions above would already
    // fail on a wrong cell; these checks add that the label's own width does not reach into the
    // field.
    for (const auto &[label, field] : {std::pair{4, first}, std::pair{7, second}}) {
        const QWidget *beside = view->nodeById(label)->widget();
        QVERIFY(beside);
        // QRect::right() is the last column that belongs to the rectangle, so a strict comparison
        // means that the two share no pixel column.
        QVERIFY(field->geometry().left() > beside->geometry().right());
        QVERIFY(!field->geometry().intersects(beside->geometry()));
    }
    QVERIFY(!first->geometry().intersects(second->geometry()));
    QVERIFY(StandInSession::stop(peer));
}

// A push button without a size policy takes its width in character cells
// and at least one row of the grid; one with "initial" keeps its own size.
void TestTraditional::pushButtonsInCells_data()
{
    // Both rows run the same tree, and the policy text is appended to the attributes of the
    // button's decoration. The empty one leaves the attribute out altogether, which is a different
    // case from sending a value.
    QTest::addColumn<QByteArray>("policy");
    QTest::addColumn<bool>("cells");
    QTest::newRow("no size policy") << QByteArray() << true;
    QTest::newRow("initial") << QByteArray("{sizePolicy \"initial\"}") << false;
}

void TestTraditional::pushButtonsInCells()
{
    QFETCH(QByteArray, policy);
    QFETCH(bool, cells);
    const QByteArray fields =
        "{Window 1 {{name \"w\"}{width \"40\"}{height \"10\"}} {{Form 2 {} {{Screen 3 {} {"
        "{FormField 5 {{colName \"a\"}{active \"1\"}{value \"1\"}} {{RipBUTTON 6 {{posX \"2\"}"
        "{posY \"1\"}{width \"12\"}{gridWidth \"12\"}{config \"Save\"}" +
        policy + "} {}}}}}}}}}}";
    RuntimePeer peer(m_session.options(QStringLiteral("trad-cells")));
    View *view = StandInSession::start(peer, traditionalTree({}, fields), 6);
    QVERIFY(view);
    auto *grid = qobject_cast<CompatWGrid *>(view->nodeById(3)->widget());
    QVERIFY(grid);
    auto *button = qobject_cast<WPushButton *>(view->nodeById(5)->widget());
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    const NodePointer decoration = view->nodeById(6);
    // The expected width comes from the decoration node, as 12 characters in the button's own
    // font. The button itself is the widget of FormField 5, while the text width is asked of node
    // 6.
    const int cellsWide = decoration->textWidth(button->fontMetrics(), 12);
    // Holds for both rows: the button knows the height of a grid row in either case, and the
    // policy decides whether its size follows the cells.
    QCOMPARE(button->getCompatHeight(), int(grid->cellHeight()));
    if (cells) {
        QCOMPARE(button->sizeHint().width(), cellsWide);
        QVERIFY(button->sizeHint().height() >= button->getCompatHeight());
    } else {
        // The comparison is strict, so a button that ignored the policy and took the width of 12
        // cells would fail here. Together with the equality in the other branch, one behaviour
        // cannot satisfy both rows.
        QVERIFY(button->sizeHint().width() > cellsWide);
    }
    QVERIFY(StandInSession::stop(peer));
}

void TestTraditional::statusLabelOnItsLine()
{
    // The host is never shown. Visibility is therefore checked with isHidden(), which tells
    // whether a widget was hidden itself, while isVisible() would be false for the children of a
    // host that is not on the screen.
    QWidget host;
    host.resize(400, 300);
    CompatWGrid grid(&host, QStringLiteral("cells"));
    grid.resize(400, 300);
    grid.setCellMetrics(8.0, 20.0, 18);
    grid.setBorder(1);
    StatusLabel *label = grid.createStatusLabel(QStringLiteral("_Line"));
    QCOMPARE(label->objectName(), QStringLiteral("cells_Line"));
    // The border takes one column of 8 pixels on each side, so the label is 400 - 2 * 8 = 384
    // pixels wide.
    QCOMPARE(label->size(), QSize(400 - 16, 19));
    // Hidden first so that the last check proves that placing the label is what shows it.
    label->hide();
    grid.placeStatusLabel(label, 4);
    QCOMPARE(label->compatRow(), 5);
    QCOMPARE(label->x(), 8);
    // Row 4 less the label's inset, moved up by half a cell for the border.
    QCOMPARE(label->y(), 80 - label->frameWidth() + CompatWGrid::textOffset() - 10);
    QVERIFY(!label->isHidden());
}

// --- whole applications ---

void TestTraditional::rootWindowOfCells_data()
{
    // The default of 80 columns by 25 lines applies to a size that is missing and equally to one
    // that is sent as 0.
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("lines");
    QTest::newRow("not sent") << QByteArray() << 80 << 25;
    QTest::newRow("sent") << QByteArray("{width \"100\"}{height \"30\"}") << 100 << 30;
    QTest::newRow("zero") << QByteArray("{width \"0\"}{height \"0\"}") << 80 << 25;
}

void TestTraditional::rootWindowOfCells()
{
    QFETCH(QByteArray, size);
    QFETCH(int, columns);
    QFETCH(int, lines);
    RuntimePeer peer(m_session.options(QStringLiteral("trad-root")));
    View *view = StandInSession::start(peer, traditionalTree(size, screenWindow(1, {})), 4);
    QVERIFY(view);
    NUserInterface *root = rootOf(view);
    QVERIFY(root && root->isTraditionalMode());
    auto *main = qobject_cast<WMainWindow *>(root->widget());
    QVERIFY(main);
    QCOMPARE(main->objectName(), QStringLiteral("UserInterfaceCompatWindow"));
    QVERIFY(main->isWindow());
    QVERIFY(main->findChild<QWidget *>(QStringLiteral("UserInterfaceCompatWindow_ScrollView")));
    auto *grid = qobject_cast<CompatWGrid *>(root->layoutWidget());
    QVERIFY(grid);
    QCOMPARE(grid->objectName(), QStringLiteral("UserInterfaceCompatWindowGrid"));
    // The width rounds the product of columns and cell width, and the height truncates the product
    // of lines and row height. With cells of 7.3 pixels, 100 columns are 730 pixels. Rounding each
    // cell first would give 700 and cut off the last columns.
    const QSize cells(CompatWGrid::nearest(columns * grid->cellWidth()),
                      int(lines * grid->cellHeight()));
    QCOMPARE(grid->minimumSize(), cells);
    // The status bar of the root window; no error label then.
    QVERIFY(root->statusBar());
    QVERIFY(!root->errorLabel());
    QTRY_VERIFY(main->isVisible());
    // The window of cells lives on the root's grid and names the root.
    auto *window = dynamic_cast<NWindow *>(view->nodeById(1).get());
    QVERIFY(window && window->isCompatWindow());
    QCOMPARE(window->widget()->parentWidget(), grid);
    // The title comes from the window on the grid and not from the application, whose own name in
    // this tree is "trad".
    QCOMPARE(main->windowTitle(), QStringLiteral("w1"));
    QVERIFY(StandInSession::stop(peer));
}

void TestTraditional::withoutStatusBarTheErrorLineIsALabel_data()
{
    // Two different style attributes on "Window.main" switch the status bar off, and both have to
    // lead to the same error label.
    QTest::addColumn<QByteArray>("styles");
    QTest::newRow("statusBarType none")
        << QByteArray("{StyleList 90 {} {{Style 91 {{name \"Window.main\"}} {{StyleAttribute "
                      "92 {{name \"statusBarType\"}{value \"none\"}} {}}}}}}");
    QTest::newRow("defaultStatusBar false")
        << QByteArray("{StyleList 90 {} {{Style 91 {{name \"Window.main\"}} {{StyleAttribute "
                      "92 {{name \"defaultStatusBar\"}{value \"0\"}} {}}}}}}");
}

void TestTraditional::withoutStatusBarTheErrorLineIsALabel()
{
    QFETCH(QByteArray, styles);
    RuntimePeer peer(m_session.options(QStringLiteral("trad-error")));
    View *view = StandInSession::start(
        peer, traditionalTree("{errorLine \"-2\"}", styles + screenWindow(1, {})), 4);
    QVERIFY(view);
    NUserInterface *root = rootOf(view);
    QVERIFY(root);
    QVERIFY(!root->statusBar());
    StatusLabel *label = root->errorLabel();
    QVERIFY(label);
    QCOMPARE(label->objectName(), QStringLiteral("UserInterfaceCompatWindowGrid_ErrorLabel"));
    QVERIFY(label->isHidden());
    // -2 from the bottom of 25 lines, stored as line + 1.
    QCOMPARE(label->compatRow(), 24);
    QVERIFY(StandInSession::stop(peer));
}

void TestTraditional::containerIsRefused()
{
    // This test sets the script and starts the peer itself, because the application is refused and
    // there is no View to work with. What it checks is the answer that goes back to the runtime.
    RuntimePeer peer(m_session.options(QStringLiteral("trad-container")));
    peer.setScript(parseRuntimeScript(
        traditionalTree("{type \"container\"}{name \"tc\"}", screenWindow(1, {}))));
    // The spy is created before the peer starts, so a handshake that finishes quickly cannot slip
    // past it.
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    QTRY_VERIFY(!handshake.isEmpty());
    // The answer is compared byte for byte, with its status, message and closing newline. A change
    // in the wording or in the order of the attributes fails here, as the runtime's side of the
    // exchange sees exactly this text.
    QTRY_VERIFY(receivedExactly(peer, "event _om 0{}{{DestroyEvent 0{{status \"-5\"}{message "
                                      "\"MDI not available in traditional mode\"}}}}\n"));
    peer.send("meta Stop\n");
}

void TestTraditional::framedWindowOnTheRootCells()
{
    // The same numbers as the "border" row of windowGeometry, this time sent through the runtime.
    // The static functions are checked there with fixed cells, and here the test shows that the
    // built window really uses them.
    RuntimePeer peer(m_session.options(QStringLiteral("trad-framed")));
    View *view = StandInSession::start(
        peer,
        traditionalTree({}, screenWindow(1, "{posX \"10\"}{posY \"5\"}{width \"40\"}"
                                            "{height \"10\"}{border \"1\"}")),
        4);
    QVERIFY(view);
    auto *surface = qobject_cast<CompatWGrid *>(rootOf(view)->layoutWidget());
    NWindowPrivateCompat *own = compatOf(view, 1);
    QVERIFY(surface && own && own->grid());
    CompatWGrid *grid = own->grid();
    QCOMPARE(grid->objectName(), QStringLiteral("w1_Window_GridLayout"));
    QCOMPARE(grid->border(), 1);
    QCOMPARE(grid->frameStyle(), int(QFrame::StyledPanel | QFrame::Plain));
    // The position is counted in the cells of the root's surface, while the size below uses the
    // window's own grid. The two grids can have different fonts, so the metrics must not be
    // swapped.
    QCOMPARE(grid->pos(), NWindowPrivateCompat::windowPosition(10, 5, 1, surface->cellWidth(),
                                                               surface->cellHeight()));
    QCOMPARE(grid->minimumSize(), NWindowPrivateCompat::windowMinimumSize(
                                      40, 10, 1, grid->cellWidth(), grid->cellHeight()));
    // The form sits at cell (1, 0), moved to half a cell down.
    QWidget *form = view->nodeById(2)->widget();
    QVERIFY(form);
    // The row height is truncated first and then halved as an integer, so a row of 21 pixels gives
    // 10. The position is polled because the form is laid out after the window has been built.
    QTRY_COMPARE(form->y(), int(grid->cellHeight()) / 2);
    // The four status lines of the window wait hidden.
    for (const char *suffix :
         {"_MessageLabel", "_CommentLabel", "_MenuCommentLabel", "_MenuFakeLabel"}) {
        // The labels are found by object name, which is the name of the grid plus a suffix. The
        // names are thus part of what the test fixes, and renaming the grid changes them too.
        auto *label = grid->findChild<StatusLabel *>(grid->objectName() + QLatin1String(suffix));
        QVERIFY2(label, suffix);
        QVERIFY(label->isHidden());
    }
    QVERIFY(StandInSession::stop(peer));
}

void TestTraditional::screenWindowTakesTheRootSize()
{
    RuntimePeer peer(m_session.options(QStringLiteral("trad-screen")));
    // The window sends no width or height of its own, which is what makes it a screen window. Its
    // error line of 40 lies well beyond the 20 lines of the root.
    const QByteArray tree = traditionalTree(
        "{width \"60\"}{height \"20\"}",
        "{Window 1 {{name \"screen\"}{errorLine \"40\"}} {{Form 2 {} {{Screen 3 {} {"
        "{Label 4 {{posX \"0\"}{posY \"0\"}{text \"x\"}} {}}}}}}}}");
    View *view = StandInSession::start(peer, tree, 4);
    QVERIFY(view);
    auto *window = dynamic_cast<NWindow *>(view->nodeById(1).get());
    QVERIFY(window);
    // The getters return the numbers as text, in the form in which the attributes are sent, so the
    // root's size has to arrive as "60" and "20".
    QCOMPARE(window->getWidth(), QStringLiteral("60"));
    QCOMPARE(window->getHeight(), QStringLiteral("20"));
    // An error line below the window comes up to its last line.
    QCOMPARE(window->getErrorLine(), window->effectiveGridHeight());
    QVERIFY(StandInSession::stop(peer));
}

// The window's colour: reversed, the light shade fills the cells; else the
// dark shade is the text colour.
void TestTraditional::windowShades_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QString>("color");
    QTest::newRow("reverse red") << QByteArray("{color \"red\"}{reverse \"1\"}") << true << "red";
    QTest::newRow("blue text") << QByteArray("{color \"blue\"}") << false << "blue";
}

void TestTraditional::windowShades()
{
    QFETCH(QByteArray, attributes);
    QFETCH(bool, reverse);
    QFETCH(QString, color);
    RuntimePeer peer(m_session.options(QStringLiteral("trad-shades")));
    View *view = StandInSession::start(
        peer, traditionalTree({}, screenWindow(1, "{width \"20\"}{height \"5\"}" + attributes)), 4);
    QVERIFY(view);
    NWindowPrivateCompat *own = compatOf(view, 1);
    QVERIFY(own && own->grid());
    // Both arguments are invalid colours, so the shade that the checks find has to come from the
    // window's own color attribute.
    own->applyColors(QColor(), QColor());
    CompatWGrid *grid = own->grid();
    if (reverse) {
        QCOMPARE(grid->palette().color(grid->backgroundRole()), lighterColorFromName(color));
    } else {
        // Without reverse the colour goes to the text, and the grid must still fill its own
        // background, or the root's surface would show through the cells of the window.
        QCOMPARE(grid->palette().color(grid->foregroundRole()), darkerColorFromName(color));
        QVERIFY(grid->autoFillBackground());
    }
    QVERIFY(StandInSession::stop(peer));
}

void TestTraditional::currentWindowWithoutMessagesGetsTheBlankMessage()
{
    RuntimePeer peer(m_session.options(QStringLiteral("trad-message")));
    // The replacement moves the opening brace of the child list in front of the message: "{{Form"
    // becomes the list's brace, the whole message and then "{Form". The braces stay balanced and
    // the message is a child of window 10, while window 1 has none.
    const QByteArray tree =
        traditionalTree("{currentWindow \"1\"}",
                        screenWindow(1, {}) + screenWindow(10, {}).replace(
                                                  "{{Form", "{{Message 30 {{text \"hi\"}} {}}"
                                                            "{Form"));
    View *view = StandInSession::start(peer, tree, 13);
    QVERIFY(view);
    NUserInterface *root = rootOf(view);
    QTRY_VERIFY(root->messageNode());
    // The blank message has a fixed negative id, away from the ids used in the tree, and its
    // parent is the current window that lacks a message.
    QCOMPARE(root->messageNode()->id(), -6000);
    QCOMPARE(root->messageNode()->parentNode(), view->nodeById(1));
    // Out of the id table: no runtime node is displaced.
    QVERIFY(!view->nodeById(-6000));

    // The window with its own message: no blank message stays.
    peer.send("om 1 {{un 0 {{currentWindow \"10\"}}}}\n");
    QTRY_VERIFY(!root->messageNode());
    QTRY_COMPARE(root->currentWindowNode(), view->nodeById(10));
    QVERIFY(StandInSession::stop(peer));
}

// The status bar shows the message of the window made current, shown once
// more even when nothing in it changed; a window without one blanks it.
void TestTraditional::currentWindowShowsItsOwnMessage()
{
    RuntimePeer peer(m_session.options(QStringLiteral("trad-current-message")));
    // The windows use ids 1 to 4, 10 to 13 and 20 to 23, and the messages 40 and 41 lie outside
    // these ranges. Window 20 is the one without a message.
    const QByteArray tree = traditionalTree(
        "{currentWindow \"1\"}",
        screenWindow(1, {}).replace("{{Form", "{{Message 40 {{text \"one\"}} {}}{Form") +
            screenWindow(10, {}).replace("{{Form", "{{Message 41 {{text \"two\"}} {}}{Form") +
            screenWindow(20, {}));
    View *view = StandInSession::start(peer, tree, 23);
    QVERIFY(view);
    NUserInterface *root = rootOf(view);
    QVERIFY(root && root->statusBar());
    // Fetched once and kept through the whole test, so the text has to change on this same label
    // each time another window becomes current.
    StatusLabel *shown = root->statusBar()->messageLabel();
    QVERIFY(shown);
    QTRY_COMPARE(shown->text(), QStringLiteral("one"));

    // The tree was message 0, so the counter starts at 1 and goes up with each update sent.
    int serial = 1;
    const auto makeCurrent = [&](int id) {
        peer.send("om " + QByteArray::number(serial++) + " {{un 0 {{currentWindow \"" +
                  QByteArray::number(id) + "\"}}}}\n");
    };
    makeCurrent(10);
    QTRY_COMPARE(shown->text(), QStringLiteral("two"));
    // Window 1 gets its text back although its message was not sent again. An update driven by
    // changes in the message node alone would leave "two" standing.
    makeCurrent(1);
    QTRY_COMPARE(shown->text(), QStringLiteral("one"));
    makeCurrent(20);
    // Waiting for the blank message first ties the empty text to window 20 having become current,
    // so it is not merely a moment between two messages.
    QTRY_VERIFY(root->messageNode());
    QTRY_COMPARE(shown->text(), QString());
    makeCurrent(10);
    QTRY_COMPARE(shown->text(), QStringLiteral("two"));
    QVERIFY(!root->messageNode());
    QVERIFY(StandInSession::stop(peer));
}

void TestTraditional::messagesShowOnTheirLinesWithoutStatusBar()
{
    const QByteArray styles =
        "{StyleList 90 {} {{Style 91 {{name \"Window.main\"}} {{StyleAttribute 92 {{name "
        "\"statusBarType\"}{value \"none\"}} {}}}}}}";
    RuntimePeer peer(m_session.options(QStringLiteral("trad-lines")));
    const QByteArray tree = traditionalTree(
        "{currentWindow \"1\"}",
        styles + screenWindow(1, "{width \"40\"}{height \"10\"}{messageLine \"-1\"}"
                                 "{commentLine \"0\"}")
                     .replace("{{Form", "{{Message 30 {{text \"saved\"}{color \"red\"}} {}}{Form"));
    View *view = StandInSession::start(peer, tree, 30);
    QVERIFY(view);
    NWindowPrivateCompat *own = compatOf(view, 1);
    QVERIFY(own);
    QTRY_VERIFY(own->messageLabel() && !own->messageLabel()->isHidden());
    QCOMPARE(own->messageLabel()->text(), QStringLiteral("saved"));
    QCOMPARE(own->messageLabel()->toolTip(), QStringLiteral("saved"));
    QCOMPARE(own->messageLabel()->compatRow(), 10);

    auto *window = dynamic_cast<NWindow *>(view->nodeById(1).get());
    // The comment is requested directly on the window node, with the label of the form as the node
    // it belongs to, so no focus change has to be simulated. The call takes effect at once, and
    // the checks after it do not poll.
    window->showCommentLine(view->nodeById(4), QStringLiteral("a comment"));
    QVERIFY(!own->commentLabel()->isHidden());
    QCOMPARE(own->commentLabel()->text(), QStringLiteral("a comment"));
    QCOMPARE(own->commentLabel()->compatRow(), 3);

    // A message without text hides its line.
    peer.send("om 1 {{un 30 {{text \"\"}}}}\n");
    QTRY_VERIFY(own->messageLabel()->isHidden());
    QVERIFY(StandInSession::stop(peer));
}

// A message on the cells of its window gets the fixed-pitch font; one that a
// status bar shows does not, inside a window or outside any.
void TestTraditional::messageFontFollowsTheStatusBar_data()
{
    // The expected font follows the status bar alone: fixed is the opposite of statusBar in the
    // four rows, and inWindow varies to show that the place of the message node makes no
    // difference.
    QTest::addColumn<bool>("statusBar");
    QTest::addColumn<bool>("inWindow");
    QTest::addColumn<bool>("fixed");
    QTest::newRow("in a window with a status bar") << true << true << false;
    QTest::newRow("in a window without a status bar") << false << true << true;
    QTest::newRow("outside any window, status bar") << true << false << false;
    QTest::newRow("outside any window, no status bar") << false << false << true;
}

void TestTraditional::messageFontFollowsTheStatusBar()
{
    QFETCH(bool, statusBar);
    QFETCH(bool, inWindow);
    QFETCH(bool, fixed);
    const QByteArray styles =
        statusBar ? QByteArray()
                  : QByteArray("{StyleList 90 {} {{Style 91 {{name \"Window.main\"}} "
                               "{{StyleAttribute 92 {{name \"statusBarType\"}{value "
                               "\"none\"}} {}}}}}}");
    const QByteArray message = "{Message 30 {{text \"m\"}} {}}";
    // Inside the window, the replacement puts the message at the head of the window's child list.
    // Outside, it stands before the window as a child of the root.
    const QByteArray window = inWindow
                                  ? screenWindow(1, {}).replace("{{Form", "{" + message + "{Form")
                                  : message + screenWindow(1, {});
    RuntimePeer peer(m_session.options(QStringLiteral("trad-message-font")));
    View *view =
        StandInSession::start(peer, traditionalTree("{currentWindow \"1\"}", styles + window), 4);
    QVERIFY(view);
    QTRY_VERIFY(compatOf(view, 1));
    QCOMPARE(bool(view->statusBar()), statusBar);
    const NodePointer node = view->nodeById(30);
    QVERIFY(node);
    QCOMPARE(node->isCompatRendered(), fixed);
    // Starts from a default font, so a fixed pitch in the result must have been set by the node
    // itself.
    QCOMPARE(node->computeFont(QFont(), -1).fixedPitch(), fixed);
    QVERIFY(StandInSession::stop(peer));
}

// The start menu is drawn on the cells like the fields: its menu bar in the
// root window takes the fixed-pitch font, whatever family its style names.
void TestTraditional::startMenuTakesTheCellFont()
{
    // Two styles are needed. The first puts the start menu into a menu bar, and the second asks
    // for a proportional family, without which the check of the font could pass without the cell
    // font overriding anything.
    const QByteArray styles =
        "{StyleList 90 {} {{Style 91 {{name \"Window.main\"}} {{StyleAttribute 92 {{name "
        "\"startMenuPosition\"}{value \"menu\"}} {}}}}{Style 93 {{name \"StartMenu\"}} "
        "{{StyleAttribute 94 {{name \"fontFamily\"}{value \"DejaVu Serif\"}} {}}}}}}";
    const QByteArray startMenu =
        "{StartMenu 20 {{text \"Programs\"}} {{StartMenuGroup 21 {{text \"File\"}{name "
        "\"g\"}} {{StartMenuCommand 22 {{text \"Open\"}{name \"c\"}} {}}}}}}";
    RuntimePeer peer(m_session.options(QStringLiteral("trad-startmenu")));
    View *view = StandInSession::start(
        peer, traditionalTree("{currentWindow \"1\"}", styles + startMenu + screenWindow(1, {})),
        4);
    QVERIFY(view);
    QTRY_VERIFY(compatOf(view, 1));
    auto *start = dynamic_cast<NStartMenu *>(view->startMenu().get());
    QVERIFY(start);
    const NodePointer root = view->userInterfaceNode();
    // The menu bar belongs to the root node and may be created after the window, so it is polled
    // before it is used.
    QTRY_VERIFY(start->menuBarOf(root));
    QMenuBar *bar = start->menuBarOf(root);
    QCOMPARE(bar->font().family(), QFont::substitute(QStringLiteral("monospace")));
    QVERIFY(start->isCompatRendered());
    QVERIFY(StandInSession::stop(peer));
}

// The windows' tool bars all sit in the root window: a window built, made
// current or removed leaves only the current window's bar shown.
void TestTraditional::onlyTheCurrentWindowShowsItsToolBar()
{
    // The tool bar takes id + 5 and its item id + 6, after the four ids of the window. With
    // windows 1 and 10 that gives 6 and 7, and 15 and 16, so the windows can lie 10 apart without
    // a clash.
    const auto withToolBar = [](int id) {
        const QByteArray n = QByteArray::number(id);
        return screenWindow(id, {}).replace(
            "{{Form", "{{ToolBar " + QByteArray::number(id + 5) + " {} {{ToolBarItem " +
                          QByteArray::number(id + 6) + " {{name \"t" + n + "\"}{text \"T" + n +
                          "\"}} {}}}}{Form");
    };
    RuntimePeer peer(m_session.options(QStringLiteral("trad-toolbars")));
    View *view = StandInSession::start(
        peer, traditionalTree("{currentWindow \"1\"}", withToolBar(1) + withToolBar(10)), 16);
    QVERIFY(view);
    // Asks the tool bar node anew at each use and does not keep the widget. It yields null once
    // the node is gone, so after window 10 is removed the test asks for the bar of window 1 alone.
    const auto barOf = [view](int window) -> QWidget * {
        auto *node = dynamic_cast<NToolBar *>(view->nodeById(window + 5).get());
        return node ? node->toolBarOf(view->nodeById(window)) : nullptr;
    };
    QVERIFY(barOf(1) && barOf(10));
    QWidget *top = rootOf(view)->widget();
    QCOMPARE(barOf(1)->window(), top);
    QCOMPARE(barOf(10)->window(), top);
    // A child widget counts as visible only when its window is shown, so the root has to be on the
    // screen before the two bars can be told apart.
    QTRY_VERIFY(top->isVisible());
    QVERIFY(barOf(1)->isVisible());
    QVERIFY(barOf(10)->isHidden());

    // Another current window: its bar shows instead.
    peer.send("om 1 {{un 0 {{currentWindow \"10\"}}}}\n");
    QTRY_VERIFY(barOf(10)->isVisible());
    QVERIFY(barOf(1)->isHidden());
    // The current window goes: the one current after it shows its bar.
    peer.send("om 2 {{rn 10}}\n");
    QTRY_VERIFY(!view->nodeById(10));
    QCOMPARE(rootOf(view)->currentWindowNode(), view->nodeById(1));
    QVERIFY(barOf(1)->isVisible());
    QVERIFY(StandInSession::stop(peer));
}

// Numbers that are no numbers, zero, negative or beyond any screen: the
// application is drawn within bounds and goes on answering.
void TestTraditional::badNumbersStayBounded_data()
{
    QTest::addColumn<QByteArray>("uiAttributes");
    QTest::addColumn<QByteArray>("windowAttributes");
    QTest::newRow("letters") << QByteArray("{width \"wide\"}{height \"tall\"}")
                             << QByteArray("{posX \"x\"}{posY \"y\"}{width \"w\"}{height \"h\"}"
                                           "{messageLine \"m\"}{errorLine \"e\"}");
    QTest::newRow("zero") << QByteArray("{width \"0\"}{height \"0\"}")
                          << QByteArray("{posX \"0\"}{posY \"0\"}{width \"0\"}{height \"0\"}");
    QTest::newRow("negative") << QByteArray("{width \"-80\"}{height \"-25\"}")
                              << QByteArray("{posX \"-5\"}{posY \"-9\"}{width \"-4\"}"
                                            "{height \"-2\"}{messageLine \"-100\"}"
                                            "{errorLine \"-100\"}{border \"1\"}");
    // The values sit at the limits on purpose. 99999999999 does not fit 32 bits, and 2147483647 is
    // the largest 32-bit integer, so adding the two border columns or multiplying by the cell
    // width would overflow unless the count is clamped first.
    QTest::newRow("huge") << QByteArray("{width \"99999999999\"}{height \"99999999\"}")
                          << QByteArray("{posX \"2147483647\"}{posY \"99999999\"}"
                                        "{width \"99999999999\"}{height \"2147483647\"}"
                                        "{messageLine \"2147483647\"}{commentLine "
                                        "\"-2147483648\"}{border \"1\"}");
}

void TestTraditional::badNumbersStayBounded()
{
    QFETCH(QByteArray, uiAttributes);
    QFETCH(QByteArray, windowAttributes);
    RuntimePeer peer(m_session.options(QStringLiteral("trad-bad")));
    const QByteArray tree =
        traditionalTree(uiAttributes + "{currentWindow \"1\"}",
                        screenWindow(1, windowAttributes)
                            .replace("{{Form", "{{Message 30 {{text \"m\"}} {}}{Form"));
    View *view = StandInSession::start(peer, tree, 4);
    QVERIFY(view);
    auto *grid = qobject_cast<CompatWGrid *>(rootOf(view)->layoutWidget());
    QVERIFY(grid);
    // QWIDGETSIZE_MAX is the largest size Qt accepts for a widget. The root must stay within it
    // and also keep a width above 0, because a size of 0, letters or a negative number must not
    // leave a root window without any cells.
    QVERIFY(grid->minimumWidth() <= QWIDGETSIZE_MAX);
    QVERIFY(grid->minimumWidth() > 0);
    NWindowPrivateCompat *own = compatOf(view, 1);
    QVERIFY(own && own->grid());
    QVERIFY(own->grid()->minimumWidth() >= 0);
    QVERIFY(own->grid()->minimumHeight() >= 0);
    // The sign of the position is not checked, since a negative cell such as posX -5 legitimately
    // places the window left of the surface. The distance from the origin has to stay bounded
    // either way.
    QVERIFY(qAbs(own->grid()->x()) < QWIDGETSIZE_MAX);
    QVERIFY(qAbs(own->grid()->y()) < QWIDGETSIZE_MAX);
    auto *window = dynamic_cast<NWindow *>(view->nodeById(1).get());
    // Calls for the comment line as well, because its row is worked out from the bad numbers at
    // this point and is not covered by building the window.
    window->showCommentLine(view->nodeById(4), QStringLiteral("c"));
    // Still served.
    peer.send("om 1 {{un 4 {{text \"y\"}}}}\n");
    // The updated text arriving in the node shows that the message went through the whole path
    // from the peer after the bad values had been handled.
    QTRY_COMPARE(view->nodeById(4)->getText(), QStringLiteral("y"));
    QVERIFY(StandInSession::stop(peer));
}

void TestTraditional::hugeFieldSpanStaysBounded()
{
    // The span of 2147483647 columns is the largest 32-bit integer, so both the pixel width and
    // the last column (position plus span) go beyond an int unless the span is limited first.
    const QByteArray fields =
        "{Window 1 {{name \"w\"}{width \"40\"}{height \"10\"}} {{Form 2 {} {{Screen 3 {} {"
        "{Label 4 {{posX \"1\"}{posY \"1\"}{text \"x\"}} {}}"
        "{ScrollArea 6 {{posX \"2\"}{posY \"2\"}{gridWidth \"2147483647\"}"
        "{gridHeight \"3\"}{pageSize \"3\"}{size \"10\"}} {}}}}}}}}";
    RuntimePeer peer(m_session.options(QStringLiteral("trad-span")));
    View *view = StandInSession::start(peer, traditionalTree({}, fields), 6);
    QVERIFY(view);
    QWidget *bar = view->nodeById(6)->widget();
    QVERIFY(bar);
    QVERIFY(qAbs(bar->x()) < QWIDGETSIZE_MAX);
    peer.send("om 1 {{un 4 {{text \"y\"}}}}\n");
    QTRY_COMPARE(view->nodeById(4)->getText(), QStringLiteral("y"));
    QVERIFY(StandInSession::stop(peer));
}

void TestTraditional::rectangleSides()
{
    RuntimePeer peer(m_session.options(QStringLiteral("trad-rect")));
    const QByteArray tree = traditionalTree(
        {}, "{Window 1 {{name \"w\"}{width \"40\"}{height \"10\"}} {{Form 2 {} {{Screen 3 {} {"
            "{Label 4 {{posX \"0\"}{posY \"0\"}{text \"x\"}} {}}"
            "{Rectangle 5 {{posX \"2\"}{posY \"1\"}{gridWidth \"10\"}{gridHeight \"4\"}} {}}"
            "{Rectangle 6 {{posX \"20\"}{posY \"1\"}{gridWidth \"5\"}{gridHeight \"3\"}} {}}"
            "}}}}}}");
    View *view = StandInSession::start(peer, tree, 6);
    QVERIFY(view);
    // The sides keep their ids but the runtime's nodes keep theirs.
    QCOMPARE(view->nodeById(4)->tag(), aui::tag::Label);
    // The negative ids belong to the sides alone and are not registered in the View, where a
    // lookup by id must not find them.
    for (int id = -1; id >= -4; --id)
        QVERIFY(!view->nodeById(id));
    auto *box = dynamic_cast<NRectangle *>(view->nodeById(5).get());
    QVERIFY(box);
    QCOMPARE(box->childNodes().size(), 4);
    struct Expected
    {
        int side;
        QRect cells;
        const char *name;
        int id;
    };
    // For the rectangle at (2, 1) with 10 by 4 cells, the top is row 1 and the bottom is row 1 + 4
    // - 1 = 4, both over the full 10 columns. The left and right sides fill just the 2 rows
    // between them, so no corner is drawn twice, and the right one is in column 2 + 10 - 1 = 11.
    const Expected expected[] = {
        {NRectangleElem::Top, QRect(2, 1, 10, 1), "top", -1},
        {NRectangleElem::Left, QRect(2, 2, 1, 2), "left", -2},
        {NRectangleElem::Bottom, QRect(2, 4, 10, 1), "bottom", -4},
        {NRectangleElem::Right, QRect(11, 2, 1, 2), "right", -3},
    };
    auto *grid = qobject_cast<CompatWGrid *>(view->nodeById(3)->widget());
    QVERIFY(grid);
    for (const Expected &e : expected) {
        NRectangleElem *side = box->side(e.side);
        QVERIFY(side);
        QCOMPARE(side->id(), e.id);
        // The cells are read once through the getters and again below as attributes, since a side
        // has to give the same answer in both ways even though the runtime sent neither.
        QCOMPARE(
            QRect(side->getPosX(), side->getPosY(), side->getGridWidth(), side->getGridHeight()),
            e.cells);
        QString value;
        side->getAttribute(value, aui::attr::name);
        QCOMPARE(value, QLatin1String(e.name));
        side->getAttribute(value, aui::attr::posX);
        QCOMPARE(value, QString::number(e.cells.x()));
        // The string still holds the posX from the check before, so the empty result proves that
        // the call overwrites it for an attribute the side does not have.
        side->getAttribute(value, aui::attr::text);
        QCOMPARE(value, QString());
        QWidget *frame = side->widget();
        QVERIFY(frame);
        // The frames are placed directly on the grid of the screen and not inside a widget of the
        // rectangle, so their positions are in the grid's own cells.
        QCOMPARE(frame->parentWidget(), grid);
        QCOMPARE(side->cellWidth(), grid->cellWidth());
        QCOMPARE(side->cellHeight(), int(grid->cellHeight()));
    }
    QVERIFY(StandInSession::stop(peer));
}

void TestTraditional::rectanglePaintsInTheLighterShade()
{
    RuntimePeer peer(m_session.options(QStringLiteral("trad-paint")));
    const QByteArray tree = traditionalTree(
        {}, "{Window 1 {{name \"w\"}{width \"40\"}{height \"10\"}} {{Form 2 {} {{Screen 3 {} {"
            "{Rectangle 5 {{posX \"2\"}{posY \"1\"}{gridWidth \"10\"}{gridHeight \"5\"}} {}}"
            "}}}}}}");
    View *view = StandInSession::start(peer, tree, 5);
    QVERIFY(view);
    auto *box = dynamic_cast<NRectangle *>(view->nodeById(5).get());
    QVERIFY(box);
    NRectangleElem *left = box->side(NRectangleElem::Left);
    QWidget *frame = left->widget();
    QVERIFY(frame);
    // Grabbing renders the widget into an image by itself, so the pixels do not depend on other
    // windows lying over it.
    const QImage image = frame->grab().toImage();
    // The line runs through the middle of the cell, truncated to a whole pixel: with a cell of 7.3
    // pixels this is column 3. It is probed at half the height, away from the ends where the side
    // meets the corners.
    const int x = int(left->cellWidth() * 0.5);
    QCOMPARE(image.pixelColor(x, frame->height() / 2), QColor(0xc0, 0xc0, 0xc0));
    NRectangleElem *right = box->side(NRectangleElem::Right);
    const QImage rightImage = right->widget()->grab().toImage();
    // The line of the right side starts one pixel further right than that of the left side. The
    // pixel at x is checked for a different colour as well, so a line that is merely wider would
    // not pass.
    QCOMPARE(rightImage.pixelColor(x + 1, right->widget()->height() / 2), QColor(0xc0, 0xc0, 0xc0));
    QVERIFY(rightImage.pixelColor(x, right->widget()->height() / 2) != QColor(0xc0, 0xc0, 0xc0));
    QVERIFY(StandInSession::stop(peer));
}

void TestTraditional::flatRectangle_data()
{
    // The sides take the height less the rows of the top and the bottom. Two rows leave 2 - 2 = 0,
    // and a single row would give 1 - 2 = -1, which has to be held at 0.
    QTest::addColumn<int>("height");
    QTest::newRow("2") << 2;
    QTest::newRow("1") << 1;
}

void TestTraditional::flatRectangle()
{
    QFETCH(int, height);
    RuntimePeer peer(m_session.options(QStringLiteral("trad-flat")));
    const QByteArray tree = traditionalTree(
        {}, "{Window 1 {{name \"w\"}{width \"40\"}{height \"10\"}} {{Form 2 {} {{Screen 3 {} {"
            "{Rectangle 5 {{posX \"2\"}{posY \"1\"}{gridWidth \"10\"}{gridHeight \"" +
                QByteArray::number(height) + "\"}} {}}}}}}}}");
    View *view = StandInSession::start(peer, tree, 5);
    QVERIFY(view);
    auto *box = dynamic_cast<NRectangle *>(view->nodeById(5).get());
    QVERIFY(box);
    for (int side : {NRectangleElem::Left, NRectangleElem::Right}) {
        QCOMPARE(box->side(side)->getGridHeight(), 0);
        // A side without height still has its node and its widget. Code that walks the four sides
        // can therefore use them without a special case for flat rectangles.
        QVERIFY(box->side(side)->widget());
        QCOMPARE(box->side(side)->widget()->height(), 0);
    }
    // Removing the rectangle shows that its sides, which have no id in the View's table, are
    // cleaned up together with it.
    peer.send("om 1 {{rn 5}}\n");
    QTRY_VERIFY(!view->nodeById(5));
    QVERIFY(StandInSession::stop(peer));
}

// The parent's window leaves 400 ms after the child's root window shows and
// comes back, at the child's place, when the child ends; the child keeps
// no state of its own.
void TestTraditional::waitingParentRoundTrip()
{
    // Declared before the peers so that it is destroyed after them, because C++ destroys local
    // objects in reverse order. The settings read at the end of the test depend on it still being
    // in place.
    IsolatedHome home;
    RuntimePeer parent(m_session.options(QStringLiteral("trad-parent")));
    // A QPointer becomes null when the View is deleted, which can happen while the event loop runs
    // in the polling macros.
    QPointer<View> parentView =
        StandInSession::start(parent, traditionalTree("{procId \"tp-1\"}", screenWindow(1, {})), 4);
    QVERIFY(parentView);
    QWidget *parentWindow = rootOf(parentView)->widget();
    QTRY_VERIFY(parentWindow->isVisible());

    RuntimePeer child(m_session.options(QStringLiteral("trad-child")));
    child.setScript(parseRuntimeScript(
        traditionalTree("{procId \"tp-2\"}{procIdWaiting \"tp-1\"}", screenWindow(1, {}))));
    child.start();
    QPointer<View> childView;
    // The View is looked up by its procId and assigned within the condition, so each poll tries
    // again. The checks are ordered from the View to the root, its widget and its visibility, and
    // the short circuit keeps the later ones from going through a null pointer.
    QTRY_VERIFY((childView = findView(QStringLiteral("tp-2"))) && rootOf(childView) &&
                rootOf(childView)->widget() && rootOf(childView)->widget()->isVisible());
    NUserInterface *childRoot = rootOf(childView);
    QCOMPARE(childRoot->waitingParentRoot(), rootOf(parentView));
    QVERIFY(childRoot->sharesPlaceWithWaitingParent());
    QTRY_VERIFY(!parentWindow->isVisible());

    childRoot->widget()->move(123, 45);
    // The position is read back after the move and not assumed to be (123, 45), since the window
    // system may adjust it. The parent is then compared with the place the child really had.
    const QPoint childPlace = childRoot->widget()->pos();
    QVERIFY(StandInSession::stop(child));
    QTRY_VERIFY(parentWindow->isVisible());
    QCOMPARE(parentWindow->pos(), childPlace);
    // The child stored nothing: it had a waiting parent.
    QSettings settings;
    bool stored = false;
    // Looks for the object name of the root window in the stored keys, as it would appear in a
    // saved geometry or state. The test fails if a single key contains it.
    for (const QString &key : settings.allKeys())
        stored = stored || key.contains(QLatin1String("UserInterfaceCompatWindow"));
    QVERIFY(!stored);
    QVERIFY(StandInSession::stop(parent));
}

void TestTraditional::childOfAMaximizedParentOpensMaximized()
{
    IsolatedHome home;
    RuntimePeer parent(m_session.options(QStringLiteral("trad-maxparent")));
    QPointer<View> parentView =
        StandInSession::start(parent, traditionalTree("{procId \"tp-3\"}", screenWindow(1, {})), 4);
    QVERIFY(parentView);
    QWidget *parentWindow = rootOf(parentView)->widget();
    QTRY_VERIFY(parentWindow->isVisible());
    parentWindow->showMaximized();
    // The parent has to be maximized before the child is started, because the child takes over the
    // state that it finds when it opens.
    QTRY_VERIFY(parentWindow->isMaximized());

    RuntimePeer child(m_session.options(QStringLiteral("trad-maxchild")));
    child.setScript(parseRuntimeScript(
        traditionalTree("{procId \"tp-4\"}{procIdWaiting \"tp-3\"}", screenWindow(1, {}))));
    child.start();
    QPointer<View> childView;
    QTRY_VERIFY((childView = findView(QStringLiteral("tp-4"))) && rootOf(childView) &&
                rootOf(childView)->widget());
    // The state is tested as a bit, since windowState() can combine several flags, such as
    // maximized and active.
    QTRY_VERIFY(rootOf(childView)->widget()->windowState() & Qt::WindowMaximized);
    QVERIFY(StandInSession::stop(child));
    QVERIFY(StandInSession::stop(parent));
}

// A procIdWaiting naming no View, a modern application or the application
// itself: nothing is hidden and nothing is moved.
void TestTraditional::noWaitingParent_data()
{
    // The parent has procId tp-5 and the child tp-6. The first row names neither, the second names
    // an existing application that is not in traditional mode, and the third makes the child point
    // at itself, where hiding the waiting window would hide the child's own.
    QTest::addColumn<QByteArray>("parentMode");
    QTest::addColumn<QByteArray>("waiting");
    QTest::newRow("no view") << QByteArray("{uiMode \"traditional\"}") << QByteArray("nobody");
    QTest::newRow("modern parent") << QByteArray("{uiMode \"default\"}") << QByteArray("tp-5");
    QTest::newRow("itself") << QByteArray("{uiMode \"traditional\"}") << QByteArray("tp-6");
}

void TestTraditional::noWaitingParent()
{
    QFETCH(QByteArray, parentMode);
    QFETCH(QByteArray, waiting);
    RuntimePeer parent(m_session.options(QStringLiteral("trad-noparent")));
    // The tree is written out here because traditionalTree fixes the uiMode, and this test needs
    // to vary it.
    QPointer<View> parentView = StandInSession::start(
        parent,
        "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{procId \"tp-5\"}" +
            parentMode + "} {" + screenWindow(1, {}) + "}}}\n",
        4);
    QVERIFY(parentView);
    NodePointer parentWindowNode = parentView->nodeById(1);
    // The window is reached through node 1 and not through the root's widget, so the same lines
    // work for the traditional parent and for the modern one.
    QTRY_VERIFY(parentWindowNode->widget() && parentWindowNode->widget()->window()->isVisible());
    QWidget *parentWindow = parentWindowNode->widget()->window();

    RuntimePeer child(m_session.options(QStringLiteral("trad-orphan")));
    child.setScript(parseRuntimeScript(traditionalTree(
        "{procId \"tp-6\"}{procIdWaiting \"" + waiting + "\"}", screenWindow(1, {}))));
    child.start();
    QPointer<View> childView;
    QTRY_VERIFY((childView = findView(QStringLiteral("tp-6"))) && rootOf(childView) &&
                rootOf(childView)->widget() && rootOf(childView)->widget()->isVisible());
    QVERIFY(!rootOf(childView)->waitingParentRoot());
    QVERIFY(!rootOf(childView)->sharesPlaceWithWaitingParent());
    QVERIFY(StandInSession::stop(child));
    QVERIFY(parentWindow->isVisible());
    QVERIFY(StandInSession::stop(parent));
}

// A traditional MDI child builds its root window in its container's
// workspace or tab, and takes it away when it ends.
void TestTraditional::childRootWindowInItsContainer_data()
{
    QTest::addColumn<bool>("tabbed");
    QTest::newRow("workspace") << false;
    QTest::newRow("tabs") << true;
}

void TestTraditional::childRootWindowInItsContainer()
{
    QFETCH(bool, tabbed);
    const QByteArray styles =
        tabbed ? QByteArray("{StyleList 9 {} {{Style 10 {{name \"Window.main\"}} {{StyleAttribute "
                            "11 {{name \"tabbedContainer\"}{value \"1\"}} {}}}}}}")
               : QByteArray();
    RuntimePeer container(m_session.options(QStringLiteral("trad-mdi-c")));
    // The container has no uiMode attribute, as the traditional mode is refused for this type. Its
    // name "tcon" is what the child gives in its container attribute to find it.
    QPointer<View> containerView = StandInSession::start(
        container,
        "om 1 {{an 0 UserInterface 0 {{name \"tcon\"}{type \"container\"}{runtimeStatus "
        "\"interactive\"}} {" +
            styles + "}}}\n",
        0);
    QVERIFY(containerView);
    NUserInterface *containerRoot = rootOf(containerView);
    QVERIFY(containerRoot);
    QCOMPARE(containerRoot->isTabbedContainer(), tabbed);

    RuntimePeer child(m_session.options(QStringLiteral("trad-mdi-1")));
    child.setScript(parseRuntimeScript(traditionalTree(
        "{type \"child\"}{container \"tcon\"}{procId \"tm-1\"}", screenWindow(1, {}))));
    child.start();
    QPointer<View> childView;
    QTRY_VERIFY((childView = findView(QStringLiteral("tm-1"))) && rootOf(childView) &&
                rootOf(childView)->widget() && childView->nodeById(4));
    NUserInterface *childRoot = rootOf(childView);
    auto *main = qobject_cast<WMainWindow *>(childRoot->widget());
    QVERIFY(main);
    QCOMPARE(main->objectName(), QStringLiteral("UserInterfaceCompatWindow"));
    // The child gets a main window of its own inside the container and does not draw its cells
    // into the container's window.
    QVERIFY(main != containerRoot->widget());
    QVERIFY(qobject_cast<CompatWGrid *>(childRoot->layoutWidget()));
    // The container's status bar serves the child.
    QCOMPARE(childRoot->statusBar(), containerRoot->statusBar());
    if (tabbed) {
        auto *tabs = qobject_cast<QTabWidget *>(containerRoot->tabWidget());
        QVERIFY(tabs);
        // The count is polled because the child's tab may be added after its nodes have been
        // built. The identity check after it makes sure that the page is the child's main window
        // itself and not a wrapper around it.
        QTRY_COMPARE(tabs->count(), 1);
        QCOMPARE(tabs->widget(0), main);
    } else {
        WWorkspace *area = containerRoot->workspace();
        QVERIFY(area);
        QTRY_COMPARE(area->subWindowList().size(), 1);
        QCOMPARE(area->subWindowList().first()->widget(), main);
        QCOMPARE(area->subWindowList().first()->objectName(),
                 QStringLiteral("UserInterfaceCompatWindow_MDISubWindow"));
    }
    // Watches the child's main window, so the test can tell that it was really deleted and not
    // just taken out of the tab or workspace. The deletion may be deferred to the event loop, and
    // therefore it is polled.
    QPointer<QWidget> gone = main;
    QVERIFY(StandInSession::stop(child));
    QTRY_VERIFY(!gone);
    if (tabbed)
        QCOMPARE(qobject_cast<QTabWidget *>(containerRoot->tabWidget())->count(), 0);
    else
        QCOMPARE(containerRoot->workspace()->subWindowList().size(), 0);
    // The container lives on.
    QVERIFY(containerRoot->widget());
    QVERIFY(StandInSession::stop(container));
}

// The waiting parent is a traditional MDI child in a tabbed container: its
// tab leaves while the program it waits for runs, and comes back when it
// ends.
void TestTraditional::tabbedParentLeavesItsTabWhileTheChildRuns()
{
    IsolatedHome home;
    RuntimePeer container(m_session.options(QStringLiteral("trad-tab-c")));
    QPointer<View> containerView = StandInSession::start(
        container,
        "om 1 {{an 0 UserInterface 0 {{name \"ttab\"}{type \"container\"}{runtimeStatus "
        "\"interactive\"}} {{StyleList 9 {} {{Style 10 {{name \"Window.main\"}} {{StyleAttribute "
        "11 {{name \"tabbedContainer\"}{value \"1\"}} {}}}}}}}}}\n",
        0);
    QVERIFY(containerView);
    NUserInterface *containerRoot = rootOf(containerView);
    QVERIFY(containerRoot && containerRoot->isTabbedContainer());

    RuntimePeer parent(m_session.options(QStringLiteral("trad-tab-p")));
    parent.setScript(parseRuntimeScript(traditionalTree(
        "{type \"child\"}{container \"ttab\"}{procId \"tt-1\"}", screenWindow(1, {}))));
    parent.start();
    QPointer<View> parentView;
    QTRY_VERIFY((parentView = findView(QStringLiteral("tt-1"))) && rootOf(parentView) &&
                rootOf(parentView)->widget() && parentView->nodeById(4));
    // Kept to compare with the page that comes back at the end. While the child runs, this widget
    // is out of the tabs and has to stay alive.
    QWidget *parentMain = rootOf(parentView)->widget();
    auto *tabs = qobject_cast<QTabWidget *>(containerRoot->tabWidget());
    QVERIFY(tabs);
    QTRY_COMPARE(tabs->count(), 1);

    RuntimePeer child(m_session.options(QStringLiteral("trad-tab-w")));
    child.setScript(parseRuntimeScript(
        traditionalTree("{procId \"tt-2\"}{procIdWaiting \"tt-1\"}", screenWindow(1, {}))));
    child.start();
    QPointer<View> childView;
    QTRY_VERIFY((childView = findView(QStringLiteral("tt-2"))) && rootOf(childView) &&
                rootOf(childView)->widget() && rootOf(childView)->widget()->isVisible());
    QCOMPARE(rootOf(childView)->waitingParentRoot(), rootOf(parentView));
    // Not the same kind of program: each keeps its own place.
    QVERIFY(!rootOf(childView)->sharesPlaceWithWaitingParent());
    // The parent's tab is the single one in the container, since the waiting child has no
    // container and opens a window of its own. The count therefore drops to 0.
    QTRY_COMPARE(tabs->count(), 0);

    QVERIFY(StandInSession::stop(child));
    QTRY_COMPARE(tabs->count(), 1);
    // The same widget returns, so the parent's window was set aside and not built again, and what
    // it showed is kept.
    QCOMPARE(tabs->widget(0), parentMain);
    // The parent is stopped before the container, as its window lies in the container's tabs.
    QVERIFY(StandInSession::stop(parent));
    QVERIFY(StandInSession::stop(container));
}

// In traditional mode the Dialog's panel is the root window's: its Reset to
// Defaults docks it where the UserInterface's style ("Window.main") says, in
// the root window.
void TestTraditional::resetPutsTheRootsPanelBack()
{
    // The position "top" is set on "Window.main" in the style list. The dialog is a child of
    // window 1, beside the form, and yet its panel has to appear in the root window.
    const QByteArray children =
        "{StyleList 90 {} {{Style 91 {{name \"Window.main\"}} {{StyleAttribute 92 "
        "{{name \"actionPanelPosition\"}{value \"top\"}} {}}}}}}"
        "{Window 1 {{name \"w1\"}} {{Form 2 {} {{Screen 3 {} {{Label 4 {{posX \"1\"}"
        "{posY \"1\"}{text \"x\"}} {}}}}}}{Dialog 5 {{active \"1\"}} {{Action 6 "
        "{{name \"accept\"}{active \"1\"}} {}}}}}}";
    RuntimePeer peer(m_session.options(QStringLiteral("trad-reset")));
    View *view = StandInSession::start(peer, traditionalTree({}, children), 6);
    QVERIFY(view);
    NUserInterface *root = rootOf(view);
    QVERIFY(root && root->isTraditionalMode());
    // The panel is useful to the test once a dialog owns it, so both the panel and its owner are
    // awaited before the pointer is kept.
    QTRY_VERIFY(root->actionPanel() && root->actionPanel()->owner());
    ActionFrame *panel = root->actionPanel();
    auto *main = qobject_cast<QMainWindow *>(root->widget());
    QVERIFY(main);
    QDockWidget *dock = panel->dockWidget();
    QCOMPARE(dock->parentWidget(), main);
    // Moves the dock to the left first and checks that it is there. Without this step the dock
    // would already be at the top and the reset could pass without doing anything.
    main->addDockWidget(Qt::LeftDockWidgetArea, dock);
    QCOMPARE(main->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    panel->resetToDefaults();
    QCOMPARE(main->dockWidgetArea(dock), Qt::TopDockWidgetArea);
    QVERIFY(StandInSession::stop(peer));
}

MOX_TEST_MAIN(TestTraditional)
#include "tst_traditional.moc"

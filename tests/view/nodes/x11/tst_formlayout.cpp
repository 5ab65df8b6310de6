// Forms as the runtime stand-in lays them out, read back from the widgets on
// a virtual X server: every field kind beside its label in a Grid, a Group,
// a ScrollGrid and a group whose children sit in the grid above, each in the
// cells its decoration names; a table as high as its rows; the demo's
// customer form; fields moved, widened, hidden and shown again by the
// runtime.
#include "../../../common/isolatedhome.h"
#include "../../../common/waituntil.h"
#include "../../standinsession.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/nodes/griddednode.h"
#include "view/tables/nmatrix.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"
#include "view/widget/wbasegrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QtTest>

namespace {

// One field kind of the gallery: its decoration's tag and attributes (the
// cell left out), its grid width and height, and what the decoration holds.
struct Kind
{
    const char *tag;
    QByteArray attributes;
    int width;
    int height;
    QByteArray children;
    QByteArray fieldAttributes;
};

const QList<Kind> &galleryKinds()
{
    static const QList<Kind> kinds = {
        {"Edit", "", 12, 1, "", "{value \"text\"}"},
        {"ButtonEdit", "{image \"zoom\"}", 12, 1, "", ""},
        {"TextEdit", "{height \"3\"}", 20, 3, "", "{value \"one\\ntwo\"}"},
        {"DateEdit", "{format \"mm/dd/yyyy\"}", 10, 1, "",
         "{varType \"DATE\"}{value \"01/15/2024\"}"},
        {"DateTimeEdit", "", 19, 1, "",
         "{varType \"DATETIME YEAR TO SECOND\"}{value \"2024-01-15 10:20:30\"}"},
        {"TimeEdit", "", 8, 1, "", "{value \"10:20:30\"}"},
        {"CheckBox", "{text \"Check\"}", 10, 1, "", "{value \"0\"}"},
        {"ComboBox", "", 12, 1,
         "{Item 1 {{name \"a\"}{text \"Alpha\"}} {}}{Item 2 {{name \"b\"}{text \"Beta\"}} {}}",
         "{value \"a\"}"},
        {"RadioGroup", "{orientation \"vertical\"}", 12, 3,
         "{Item 1 {{name \"m\"}{text \"Mail\"}} {}}{Item 2 {{name \"p\"}{text \"Phone\"}} {}}"
         "{Item 3 {{name \"f\"}{text \"Fax\"}} {}}",
         "{value \"m\"}"},
        {"ProgressBar", "{valueMin \"0\"}{valueMax \"100\"}", 12, 1, "", "{value \"40\"}"},
        {"Slider", "{orientation \"horizontal\"}{valueMin \"0\"}{valueMax \"10\"}", 12, 1, "",
         "{value \"3\"}"},
        {"SpinEdit", "{valueMin \"0\"}{valueMax \"999\"}", 5, 1, "", "{value \"7\"}"},
        {"Label", "", 10, 1, "", "{value \"shown\"}"},
        {"Image", "{sizePolicy \"fixed\"}", 6, 2, "", ""},
        {"RipBMP", "{config \"logo.png print\"}", 6, 1, "", ""},
        {"RipBUTTON", "{config \"Save\"}", 8, 1, "", ""},
        {"RipCHECK", "{config \"Y N {Send mail}\"}", 12, 1, "", "{value \"N\"}"},
        {"RipCOMBO", "", 10, 1, "", "{include \"a|b\"}{value \"a\"}"},
        {"RipFIELD_BMP", "{config \"arrow.png F5\"}", 10, 1, "", ""},
        {"RipLABEL", "", 10, 1, "", "{value \"rip\"}"},
        {"RipRADIO", "{config \"1 One 2 Two\"}", 14, 1, "", "{value \"1\"}"},
    };
    return kinds;
}

// The containers of the gallery. A field's label sits at posX 0 (10 cells
// wide), the field at posX 11, one kind after another down the rows.
struct Section
{
    const char *name;
    int id;      // the container's node, or the group's for "inherited"
    int firstId; // ids of the section's labels, fields and decorations
    bool inherited;
    int posX; // where the container stands in the Grid
    int posY;
};

const QList<Section> &sections()
{
    static const QList<Section> all = {
        {"Grid", 3, 1000, false, 0, 0},
        {"Group", 40, 2000, false, 33, 0},
        {"ScrollGrid", 41, 3000, false, 66, 0},
        {"inherited Group", 42, 4000, true, 100, 12},
    };
    return all;
}

// The kinds a section holds: every kind, except in the group whose children
// sit in the grid above (a few kinds of each height).
QList<Kind> kindsOf(const Section &section)
{
    if (!section.inherited)
        return galleryKinds();
    QList<Kind> some;
    for (const Kind &kind : galleryKinds()) {
        const QByteArray tag(kind.tag);
        if (tag == "Edit" || tag == "TextEdit" || tag == "ComboBox" || tag == "CheckBox")
            some.append(kind);
    }
    return some;
}

// Node ids of the i-th kind of a section.
int labelId(const Section &section, int i)
{
    return section.firstId + 10 * i;
}
int fieldId(const Section &section, int i)
{
    return section.firstId + 10 * i + 1;
}
int decorationId(const Section &section, int i)
{
    return section.firstId + 10 * i + 2;
}

// The row of the i-th kind within its container. A group whose children
// sit in the grid above draws its frame's top line on its own first row:
// its children start one row lower, as a runtime sends them.
int rowOf(const Section &section, int index)
{
    int row = section.inherited ? 1 : 0;
    const QList<Kind> kinds = kindsOf(section);
    for (int i = 0; i < index; ++i)
        row += kinds.at(i).height;
    return row;
}

// The labels and fields of one section; item ids below each decoration.
QByteArray sectionChildren(const Section &section)
{
    QByteArray children;
    const QList<Kind> kinds = kindsOf(section);
    for (int i = 0; i < kinds.size(); ++i) {
        const Kind &kind = kinds.at(i);
        const QByteArray y = QByteArray::number(rowOf(section, i));
        QByteArray items = kind.children;
        // Item ids unique per field.
        for (int n = 3; n >= 1; --n)
            items.replace("{Item " + QByteArray::number(n) + " ",
                          "{Item " + QByteArray::number(decorationId(section, i) + n) + " ");
        children += "{Label " + QByteArray::number(labelId(section, i)) + " {{text \"" + kind.tag +
                    ":\"}{posX \"0\"}{posY \"" + y + "\"}{gridWidth \"10\"}} {}}";
        children +=
            "{FormField " + QByteArray::number(fieldId(section, i)) + " {{colName \"f" +
            QByteArray::number(fieldId(section, i)) + "\"}{active \"1\"}{dialogType \"Input\"}" +
            kind.fieldAttributes + "} {{" + kind.tag + " " +
            QByteArray::number(decorationId(section, i)) + " {{posX \"11\"}{posY \"" + y +
            "\"}{gridWidth \"" + QByteArray::number(kind.width) + "\"}{gridHeight \"" +
            QByteArray::number(kind.height) + "\"}" + kind.attributes + "} {" + items + "}}}}";
    }
    return children;
}

constexpr int TableId = 50;
constexpr int EndLabelId = 90;
constexpr int MatrixId = 80;
constexpr int MatrixLabelId = 87;
constexpr int MatrixRow = 21;
constexpr int MatrixRows = 4;
constexpr int EmptyRows = 3;
constexpr int TableRows = 10;

// Rows that the kinds of a full section take.
int galleryRows()
{
    int rows = 0;
    for (const Kind &kind : galleryKinds())
        rows += kind.height;
    return rows;
}

QByteArray galleryTree()
{
    // A container as many rows high as its fields take.
    const QByteArray span =
        "{gridWidth \"32\"}{gridHeight \"" + QByteArray::number(galleryRows()) + "\"}";
    QByteArray grid;
    for (const Section &section : sections()) {
        const QByteArray cell = "{posX \"" + QByteArray::number(section.posX) + "\"}{posY \"" +
                                QByteArray::number(section.posY) + "\"}";
        const QByteArray children = sectionChildren(section);
        const QByteArray id = QByteArray::number(section.id);
        if (QByteArray(section.name) == "Grid")
            grid += children;
        else if (section.inherited)
            grid += "{Group " + id + " {{text \"Inherited\"}{gridChildrenInParent \"1\"}" + cell +
                    "{gridWidth \"32\"}{gridHeight \"8\"}} {" + children + "}}";
        else if (QByteArray(section.name) == "Group")
            grid += "{Group " + id + " {{text \"Group\"}" + cell + span + "} {" + children + "}}";
        else
            grid += "{ScrollGrid " + id + " {" + cell + span +
                    "{pageSize \"1\"}{size \"1\"}{offset \"0\"}} {" + children + "}}";
    }
    // A screen array shown as a table, its page four rows.
    QByteArray cells;
    for (int i = 0; i < MatrixRows; ++i)
        cells += "{Value " + QByteArray::number(83 + i) + " {{value \"m" + QByteArray::number(i) +
                 "\"}} {}}";
    const QByteArray matrixRow = QByteArray::number(MatrixRow);
    const QByteArray pageRows = QByteArray::number(MatrixRows);
    grid += "{Label " + QByteArray::number(MatrixLabelId) + " {{text \"Matrix:\"}{posX \"100\"}" +
            "{posY \"" + matrixRow + "\"}{gridWidth \"10\"}} {}}{Matrix " +
            QByteArray::number(MatrixId) +
            " {{colName \"mx\"}{active \"1\"}{dialogType \"DisplayArray\"}{stepY \"1\"}"
            "{pageSize \"" +
            pageRows + "\"}{size \"" + pageRows + "\"}{bufferSize \"" + pageRows +
            "\"}{offset \"0\"}{currentRow \"0\"}} {{Edit 81 {{posX \"111\"}{posY \"" + matrixRow +
            "\"}{gridWidth \"10\"}{width \"10\"}} {}}{ValueList 82 {} {" + cells + "}}}}";
    // Three empty rows, then a last label.
    grid += "{Label " + QByteArray::number(EndLabelId) + " {{text \"End\"}{posX \"0\"}{posY \"" +
            QByteArray::number(galleryRows() + EmptyRows) + "\"}{gridWidth \"10\"}} {}}";
    QByteArray values;
    for (int i = 0; i < 3; ++i)
        values += "{Value " + QByteArray::number(60 + i) + " {{value \"v" + QByteArray::number(i) +
                  "\"}} {}}";
    grid += "{Table " + QByteArray::number(TableId) +
            " {{tabName \"t\"}{posX \"100\"}{posY \"0\"}{gridWidth \"20\"}{height \"10\"}"
            "{gridHeight \"10\"}{size \"3\"}{offset \"0\"}{bufferSize \"3\"}{currentRow \"0\"}"
            "{currentColumn \"0\"}{active \"1\"}{dialogType \"DisplayArray\"}} {"
            "{TableColumn 51 {{colName \"a\"}{text \"A\"}} {{Edit 52 {{width \"8\"}} {}}"
            "{ValueList 53 {} {" +
            values +
            "}}}}{TableColumn 54 {{colName \"b\"}{text \"B\"}} {{Edit 55 {{width \"8\"}} {}}"
            "{ValueList 56 {} {}}}}}}";
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 {{name "
           "\"gallery\"}} {{Dialog 5 {{active \"1\"}} {}}{Form 2 {{name \"gallery\"}} {{Grid 3 "
           "{} {" +
           grid + "}}}}}}}}}\n";
}

// A widget's rectangle in its window's coordinates.
QRect inWindow(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The band of a grid row in window coordinates, from the layout's cell at
// that row and column.
QRect rowBand(const WBaseGrid *grid, int row, int column)
{
    const QRect cell = grid->cellRect(row, column);
    return QRect(grid->mapTo(grid->window(), cell.topLeft()), cell.size());
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// Where a widget sits in a grid's layout: "row,column rowsxcolumns", or "-".
QString cellOf(const WBaseGrid *grid, QWidget *widget)
{
    const QGridLayout *layout = grid ? grid->getGridLayout() : nullptr;
    const int index = layout ? layout->indexOf(widget) : -1;
    if (index < 0)
        return QStringLiteral("-");
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    layout->getItemPosition(index, &row, &column, &rows, &columns);
    return QStringLiteral("%1,%2 %3x%4").arg(row).arg(column).arg(rows).arg(columns);
}

// The grid a child of node is placed in: the node's own, or, for a group
// whose children sit in its parent's grid, that one.
WBaseGrid *placingGrid(View *view, int containerId)
{
    auto *container = dynamic_cast<GriddedNode *>(view->nodeById(containerId).get());
    return container ? container->gridWidget() : nullptr;
}

// Checks a field against its cell and its label; empty when right, else
// what is wrong.
QString misplacement(View *view, const WBaseGrid *grid, int label, int field, int row, int column,
                     int width, int height)
{
    const NodePointer labelNode = view->nodeById(label);
    const NodePointer fieldNode = view->nodeById(field);
    QWidget *labelWidget = labelNode ? labelNode->widget() : nullptr;
    QWidget *fieldWidget = fieldNode ? fieldNode->widget() : nullptr;
    if (!labelWidget || !fieldWidget || !grid)
        return QStringLiteral("no widget");
    if (!fieldWidget->isVisible())
        return QStringLiteral("field not shown");
    const QString expected =
        QStringLiteral("%1,%2 %3x%4").arg(row).arg(column).arg(height).arg(width);
    const QString cell = cellOf(grid, fieldWidget);
    if (cell != expected)
        return QStringLiteral("in the layout at %1, not %2").arg(cell, expected);
    const QRect own = inWindow(fieldWidget);
    const QRect beside = inWindow(labelWidget);
    if (own.left() <= beside.right())
        return QStringLiteral("field %1 not right of label %2")
            .arg(rectText(own), rectText(beside));
    const QRect first = rowBand(grid, row, column);
    const QRect last = rowBand(grid, row + height - 1, column);
    const QRect right = rowBand(grid, row, column + width - 1);
    if (own.top() < first.top() || own.top() > first.bottom())
        return QStringLiteral("top of %1 outside row %2 (%3)")
            .arg(rectText(own))
            .arg(row)
            .arg(rectText(first));
    if (own.bottom() < last.top() || own.bottom() > last.bottom())
        return QStringLiteral("bottom of %1 outside row %2 (%3)")
            .arg(rectText(own))
            .arg(row + height - 1)
            .arg(rectText(last));
    if (own.left() != first.left() || own.right() > right.right())
        return QStringLiteral("%1 not within columns %2 to %3 (%4 to %5)")
            .arg(rectText(own))
            .arg(column)
            .arg(column + width - 1)
            .arg(first.left())
            .arg(right.right());
    return QString();
}

// Pairs of the given widgets that overlap on screen, by node id.
QStringList overlaps(View *view, const QList<int> &ids)
{
    QStringList found;
    for (int i = 0; i < ids.size(); ++i) {
        QWidget *a = view->nodeById(ids.at(i))->widget();
        for (int j = i + 1; j < ids.size(); ++j) {
            QWidget *b = view->nodeById(ids.at(j))->widget();
            if (a && b && a->isVisible() && b->isVisible() && inWindow(a).intersects(inWindow(b)))
                found << QStringLiteral("%1 %2 / %3 %4")
                             .arg(ids.at(i))
                             .arg(rectText(inWindow(a)))
                             .arg(ids.at(j))
                             .arg(rectText(inWindow(b)));
        }
    }
    return found;
}

// The stand-in's script of the demo up to its first wait: the customer
// window as the runtime first sends it.
QByteArray demoForm()
{
    QFile file(QStringLiteral(MOX_DEMO_SCRIPT));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray script = file.readAll();
    const qsizetype wait = script.indexOf("\nwait\n");
    return wait < 0 ? script : script.left(wait + 1);
}

// A grid of three labels on rows 1, 3 and 5 and two Edit fields at posX 12
// beside the first two.
const QByteArray movingTree =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 {{name \"m\"}} "
    "{{Form 2 {{name \"m\"}} {{Grid 3 {} {"
    "{Label 10 {{text \"First:\"}{posX \"0\"}{posY \"1\"}{gridWidth \"10\"}} {}}"
    "{FormField 11 {{colName \"a\"}{active \"1\"}{dialogType \"Input\"}} "
    "{{Edit 12 {{posX \"12\"}{posY \"1\"}{gridWidth \"10\"}} {}}}}"
    "{Label 13 {{text \"Second:\"}{posX \"0\"}{posY \"3\"}{gridWidth \"10\"}} {}}"
    "{FormField 14 {{colName \"b\"}{active \"1\"}{dialogType \"Input\"}} "
    "{{Edit 15 {{posX \"12\"}{posY \"3\"}{gridWidth \"10\"}} {}}}}"
    "{Label 16 {{text \"Third:\"}{posX \"0\"}{posY \"5\"}{gridWidth \"10\"}} {}}"
    "}}}}}}}}\n";

bool isGalleryTest()
{
    return QByteArray(QTest::currentTestFunction()).startsWith("gallery");
}

} // namespace

class TestFormLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void demoFieldsBesideTheirLabels();
    void runtimeMovesAField_data();
    void runtimeMovesAField();
    void galleryFieldInItsCell_data();
    void galleryFieldInItsCell();
    void galleryNothingOverlaps();
    void galleryTableAsksTheRowsThatFit();
    void galleryScreenArrayTakesItsRows();
    void galleryEmptyRowsKeepTheirLine();

private:
    View *gallery();
    void closeGallery();

    StandInSession m_session;
    StandInSession m_gallerySession;
    std::unique_ptr<RuntimePeer> m_galleryPeer;
    QPointer<View> m_gallery;
    QStringList m_galleryEvents;
    int m_galleryOrder = 1;
};

void TestFormLayout::initTestCase()
{
    CFEAui::install();
    QVERIFY(!demoForm().isEmpty());
}

void TestFormLayout::cleanupTestCase()
{
    closeGallery();
}

// The gallery functions share one session, the others have their own.
void TestFormLayout::init()
{
    if (isGalleryTest())
        return;
    closeGallery();
    QVERIFY(m_session.listen());
}

// Ends the gallery's session, when it runs.
void TestFormLayout::closeGallery()
{
    if (m_galleryPeer)
        QVERIFY(StandInSession::stop(*m_galleryPeer));
    m_galleryPeer.reset();
    m_gallery.clear();
    m_galleryEvents.clear();
    m_galleryOrder = 1;
    QVERIFY(m_gallerySession.close());
}

void TestFormLayout::cleanup()
{
    if (!isGalleryTest())
        QVERIFY(m_session.close());
}

// Built once, for the first gallery function: the window shown, every
// event of the client answered and kept.
View *TestFormLayout::gallery()
{
    if (m_gallery)
        return m_gallery;
    if (m_galleryPeer || !m_gallerySession.listen())
        return nullptr;
    m_galleryPeer =
        std::make_unique<RuntimePeer>(m_gallerySession.options(QStringLiteral("gallery")));
    RuntimePeer &peer = *m_galleryPeer;
    View *view = StandInSession::start(peer, galleryTree(), TableId);
    if (!view)
        return nullptr;
    QWidget *table = view->nodeById(TableId)->widget();
    if (!waitUntil([table] { return table && table->isVisible(); }, 5000) ||
        !QTest::qWaitForWindowExposed(table->window()))
        return nullptr;
    // Every event is answered with nothing: the layout is the runtime's.
    qsizetype seen = 0;
    const auto tableAsked = [this] {
        return std::any_of(
            m_galleryEvents.cbegin(), m_galleryEvents.cend(),
            [](const QString &event) { return event.contains(QLatin1String("\"50\"")); });
    };
    while (!tableAsked()) {
        const QString event = nextEventMessage(peer, seen, m_galleryOrder, QByteArray());
        if (event == QLatin1String("(nothing)"))
            break;
        m_galleryEvents << event;
    }
    m_gallery = view;
    return view;
}

// The demo's customer window: every field right of the label of its row,
// its top in that row, and nothing on top of anything else.
void TestFormLayout::demoFieldsBesideTheirLabels()
{
    RuntimePeer peer(m_session.options(QStringLiteral("demo")));
    View *view = StandInSession::start(peer, demoForm(), 42);
    QVERIFY(view);
    WBaseGrid *grid = placingGrid(view, 6);
    QVERIFY(grid);
    QTRY_VERIFY(view->nodeById(41)->widget() && view->nodeById(41)->widget()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(grid->window()));
    // Label, field, the field's decoration's cell and its span in cells.
    struct Pair
    {
        int label;
        int field;
        int row;
        int width;
        int height;
    };
    const QList<Pair> pairs = {{7, 8, 0, 20, 1},   {10, 11, 1, 6, 1},  {26, 21, 4, 15, 1},
                               {33, 29, 6, 20, 1}, {34, 35, 7, 26, 3}, {37, 38, 10, 10, 1},
                               {40, 41, 11, 5, 1}};
    for (const Pair &pair : pairs) {
        const QString wrong =
            misplacement(view, grid, pair.label, pair.field, pair.row, 12, pair.width, pair.height);
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QStringLiteral("field %1: %2").arg(pair.field).arg(wrong)));
    }
    // The check box has its text of its own, on its row.
    QCOMPARE(cellOf(grid, view->nodeById(27)->widget()), QStringLiteral("5,12 1x20"));
    QList<int> all;
    for (const NodePointer &child : view->nodeById(6)->childNodes())
        all << child->id();
    QCOMPARE(overlaps(view, all), QStringList());
    QVERIFY(StandInSession::stop(peer));
}

// The runtime's updates of a shown field: a new cell of its decoration
// moves the widget there, a new span widens it; hidden and shown again it
// comes back to its cell, also when it was moved while hidden.
void TestFormLayout::runtimeMovesAField_data()
{
    QTest::addColumn<QByteArrayList>("orders");
    QTest::addColumn<int>("label");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("lastLabelCell");

    const QString third = QStringLiteral("5,0 1x10");
    QTest::newRow("down to another row")
        << QByteArrayList{"{un 12 {{posY \"5\"}}}"} << 16 << 5 << 12 << 10 << third;
    QTest::newRow("right along its row")
        << QByteArrayList{"{un 12 {{posX \"20\"}}}"} << 10 << 1 << 20 << 10 << third;
    QTest::newRow("to another cell in one order")
        << QByteArrayList{"{un 12 {{posX \"14\"}{posY \"5\"}}}"} << 16 << 5 << 14 << 10 << third;
    QTest::newRow("wider") << QByteArrayList{"{un 12 {{gridWidth \"16\"}}}"} << 10 << 1 << 12 << 16
                           << third;
    QTest::newRow("hidden and shown again")
        << QByteArrayList{"{un 11 {{hidden \"1\"}}}", "{un 11 {{hidden \"0\"}}}"} << 10 << 1 << 12
        << 10 << third;
    QTest::newRow("its decoration hidden and shown again")
        << QByteArrayList{"{un 12 {{hidden \"1\"}}}", "{un 12 {{hidden \"0\"}}}"} << 10 << 1 << 12
        << 10 << third;
    QTest::newRow("moved while hidden")
        << QByteArrayList{"{un 11 {{hidden \"1\"}}}", "{un 12 {{posY \"5\"}}}",
                          "{un 11 {{hidden \"0\"}}}"}
        << 16 << 5 << 12 << 10 << third;
    // A label standing in the grid moves the same way.
    QTest::newRow("a label to another cell")
        << QByteArrayList{"{un 16 {{posX \"30\"}{posY \"1\"}}}"} << 10 << 1 << 12 << 10
        << QStringLiteral("1,30 1x10");
}

void TestFormLayout::runtimeMovesAField()
{
    QFETCH(QByteArrayList, orders);
    QFETCH(int, label);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, width);
    QFETCH(QString, lastLabelCell);
    RuntimePeer peer(m_session.options(QStringLiteral("moving")));
    View *view = StandInSession::start(peer, movingTree, 16);
    QVERIFY(view);
    WBaseGrid *grid = placingGrid(view, 3);
    QVERIFY(grid);
    QWidget *field = view->nodeById(11)->widget();
    QTRY_VERIFY(field && field->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(field->window()));
    QCOMPARE(misplacement(view, grid, 10, 11, 1, 12, 10, 1), QString());
    const int before = field->width();
    // The orders, then one whose effect shows that all of them were applied.
    int order = 1;
    for (const QByteArray &update : orders)
        peer.send("om " + QByteArray::number(++order) + " {" + update + "}\n");
    peer.send("om " + QByteArray::number(++order) + " {{un 16 {{text \"Done:\"}}}}\n");
    auto *done = qobject_cast<QLabel *>(view->nodeById(16)->widget());
    QVERIFY(done);
    QTRY_COMPARE(done->text(), QStringLiteral("Done:"));
    QTRY_COMPARE(misplacement(view, grid, label, 11, row, column, width, 1), QString());
    // The layout takes the new size on its next pass.
    if (width > 10)
        QTRY_VERIFY2(field->width() > before, qPrintable(QString::number(field->width())));
    QCOMPARE(cellOf(grid, done), lastLabelCell);
    // The other field stays where it was.
    QCOMPARE(misplacement(view, grid, 13, 14, 3, 12, 10, 1), QString());
    QCOMPARE(overlaps(view, {10, 11, 13, 14, 16}), QStringList());
    QVERIFY(StandInSession::stop(peer));
}

void TestFormLayout::galleryFieldInItsCell_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("index");
    for (int s = 0; s < sections().size(); ++s) {
        const QList<Kind> kinds = kindsOf(sections().at(s));
        for (int i = 0; i < kinds.size(); ++i)
            QTest::addRow("%s: %s", sections().at(s).name, kinds.at(i).tag) << s << i;
    }
}

// Each field in the cells of its decoration: in the layout at its posX,
// posY and spans (offset by the group's own cell where the group's
// children sit in the grid above), right of its label, its top in its first
// row and its bottom in its last, within its columns.
void TestFormLayout::galleryFieldInItsCell()
{
    QFETCH(int, section);
    QFETCH(int, index);
    View *view = gallery();
    QVERIFY(view);
    const Section &own = sections().at(section);
    // A copy: the list the kind comes from is a temporary.
    const Kind kind = kindsOf(own).at(index);
    int row = rowOf(own, index);
    WBaseGrid *grid = placingGrid(view, own.inherited ? 3 : own.id);
    int column = 11;
    if (own.inherited) {
        row += own.posY;
        column += own.posX;
    }
    QCOMPARE(misplacement(view, grid, labelId(own, index), fieldId(own, index), row, column,
                          kind.width, kind.height),
             QString());
}

// No field or label lies over another, in any container.
void TestFormLayout::galleryNothingOverlaps()
{
    View *view = gallery();
    QVERIFY(view);
    QList<int> ids;
    for (const Section &section : sections()) {
        for (int i = 0; i < kindsOf(section).size(); ++i)
            ids << labelId(section, i) << fieldId(section, i);
    }
    ids << TableId << MatrixLabelId << MatrixId;
    QCOMPARE(overlaps(view, ids), QStringList());
}

// A table of height 10 asks for ten rows of the height it measures below
// its header; laid over its ten lines of the grid it gets at least that, and
// asks the runtime for a page of every whole row that fits, as soon as it
// shows.
void TestFormLayout::galleryTableAsksTheRowsThatFit()
{
    View *view = gallery();
    QVERIFY(view);
    auto *table = dynamic_cast<NTable *>(view->nodeById(TableId).get());
    QVERIFY(table && table->strategy());
    auto *items = qobject_cast<QAbstractItemView *>(table->widget());
    QVERIFY(items);
    const int shownRow = items->visualRect(items->model()->index(0, 0)).height();
    QCOMPARE(table->rowHeight(), shownRow);
    QVERIFY(shownRow > NTable::MinimumRowHeight);
    QCOMPARE(items->sizeHint().height(), table->strategy()->extraHeight() + TableRows * shownRow);
    const int fitting = table->strategy()->fittingRowCount();
    QVERIFY2(fitting >= TableRows, qPrintable(QString::number(fitting)));
    QCOMPARE(fitting, items->viewport()->height() / shownRow);
    const QString asked = QStringLiteral("{ConfigureEvent 0{{idRef \"50\"}{ bufferSize \"%1\"}"
                                         "{ pageSize \"%2\"}}}")
                              .arg(fitting + 1)
                              .arg(fitting);
    QVERIFY2(!m_galleryEvents.isEmpty() && m_galleryEvents.constLast().contains(asked),
             qPrintable(m_galleryEvents.join(QLatin1Char('\n'))));
}

// A screen array shown as a table stands in the cells of its decoration,
// as many rows high as its page, and shows every row of its page.
void TestFormLayout::galleryScreenArrayTakesItsRows()
{
    View *view = gallery();
    QVERIFY(view);
    auto *matrix = dynamic_cast<NMatrix *>(view->nodeById(MatrixId).get());
    QVERIFY(matrix && !matrix->isFieldMode());
    QCOMPARE(misplacement(view, placingGrid(view, 3), MatrixLabelId, MatrixId, MatrixRow, 111, 10,
                          MatrixRows),
             QString());
    auto *items = qobject_cast<QAbstractItemView *>(matrix->widget());
    QVERIFY(items);
    const int row = items->visualRect(items->model()->index(0, 0)).height();
    QVERIFY(row > 0);
    QVERIFY2(items->viewport()->height() >= MatrixRows * row,
             qPrintable(QStringLiteral("%1 < %2 x %3")
                            .arg(items->viewport()->height())
                            .arg(MatrixRows)
                            .arg(row)));
}

// Rows of a grid that hold nothing keep one text line of height: the
// Grid's rows between the containers' last row and the last label.
void TestFormLayout::galleryEmptyRowsKeepTheirLine()
{
    View *view = gallery();
    QVERIFY(view);
    WBaseGrid *grid = placingGrid(view, 3);
    QVERIFY(grid);
    const int line = QFontMetrics(grid->font()).lineSpacing();
    for (int row = galleryRows(); row < galleryRows() + EmptyRows; ++row) {
        const int height = grid->cellRect(row, 0).height();
        QVERIFY2(height >= line, qPrintable(QStringLiteral("row %1: %2").arg(row).arg(height)));
    }
    QCOMPARE(cellOf(grid, view->nodeById(EndLabelId)->widget()),
             QStringLiteral("%1,0 1x10").arg(galleryRows() + EmptyRows));
}

MOX_ISOLATED_TEST_MAIN(TestFormLayout, QApplication)
#include "tst_formlayout.moc"

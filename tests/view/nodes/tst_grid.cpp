// Grid nodes on real grid widgets: where each child lands in the layout
// (read back from the layout itself), the spacer columns of enhanced
// gridding and their uses, the cap on cells, the size in cells, the two
// strategies, Screens, the two-column form layout and the group margins of
// the compact spacing.
#include "../../common/isolatedhome.h"
#include "../recordingnode.h"
#include "view/compat/nformprivate.h"
#include "view/compat/ngridprivatecompat.h"
#include "view/compat/ngridprivatemodern.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodefactory.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/nodes/nform.h"
#include "view/nodes/ngrid.h"
#include "view/nodes/ngroup.h"
#include "view/nodes/nscreen.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wgrid2.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpacerItem>
#include <QtTest>

#include <limits>

using namespace aui;

namespace {

using Styles = QHash<int, QString>;

// A window whose presentation styles the test gives.
class StyledWindow : public RecordingNode
{
public:
    // The window is the root of the fixture's tree: no parent and id 1. The form takes id 2 and
    // the grid id 3, while parsed children start at 10, so the ids of one tree do not meet.
    StyledWindow(View *view, const Styles &styles)
        : RecordingNode(view, nullptr, 1, tag::Window)
        , m_styles(styles)
    {}
    void styleAttribute(QString &value, int attribute, int *) override
    {
        // The value is overwritten even for an attribute missing from the hash: it then becomes a
        // null string, which is how a test leaves a style unset.
        value = m_styles.value(attribute);
    }

private:
    Styles m_styles;
};

// A grid with its own "layoutType" style.
class StyledGrid : public NGrid
{
public:
    // An empty layoutType leaves the grid with its ordinary cell layout, the default of Fixture.
    // The form layout tests pass "form" and get the two-column host instead.
    StyledGrid(View *view, const NodePointer &parent, int id, const QString &layoutType)
        : NGrid(view, parent, id)
        , m_layoutType(layoutType)
    {}
    void styleAttribute(QString &value, int attribute, int *) override
    {
        // Every other attribute is answered with an empty string, so what the test gives the
        // window (enhanced gridding, layout spacing) has to be looked up there and is not set on
        // the grid itself.
        value = attribute == StyleAttribute::layoutType ? m_layoutType : QString();
    }

private:
    QString m_layoutType;
};

// A form with a strategy of the kind the test asks for.
class StrategyForm : public NForm
{
public:
    StrategyForm(View *view, const NodePointer &parent, int id, bool traditional)
        : NForm(view, parent, id)
        , m_traditional(traditional)
    {
        // Called from the body, after m_traditional is set, because the choice below reads it.
        // During the NForm constructor the override is not yet reachable: a virtual call there
        // stops at the base version.
        createPrivate();
    }
    void createPrivate() override
    {
        // A strategy already in place is kept, so a second call neither replaces it nor changes
        // the kind the test asked for.
        if (strategy())
            return;
        if (m_traditional)
            setCompatPrivate(new NFormPrivateCompat(this));
        else
            setCompatPrivate(new NFormPrivateModern(this));
    }

private:
    bool m_traditional;
};

// A field that records the label a container hands it.
class LabelledField : public RecordingNode
{
public:
    // The tag can be changed by a test, but the default makes the node count as a FormField.
    LabelledField(View *view, const NodePointer &parent, int id, const char *tag = tag::FormField)
        : RecordingNode(view, parent, id, tag)
    {}
    // Hand-overs are appended, not replaced, so the length of the list tells how often the
    // container gave out a label: four after one showing and three rounds of hiding and showing.
    void attachLabelWidget(QWidget *label) override { attached.append(label); }
    // QPointer entries turn null when a label is deleted but stay in the list, so old hand-overs
    // can still be counted without a dangling pointer.
    QList<QPointer<QWidget>> attached;
};

// A group whose frame the test makes.
class FramedGroup : public NGroup
{
public:
    FramedGroup(View *view, const NodePointer &parent, int id)
        : NGroup(view, parent, id)
    {}
    void createView() override
    {
        // The base version has to run first, since it makes the frame whose margins are set next.
        NGroup::createView();
        // Four different numbers, so a test can tell which sides were changed. Trimming turns 7,
        // 8, 9, 10 into 0, 8, 0, 10 for the outer group: left and right are replaced, top and
        // bottom survive.
        m_frame->setContentsMargins(7, 8, 9, 10);
    }
};

// One child of a scenario: "Tag x,y wxh [hidden] [justify=word]"; a span
// left out is not set.
struct ChildEntry
{
    // Positions and spans stay text, so that an empty string can mean "attribute not set" and
    // differ from "0". The table has rows for both: "spans unset" and "width 0 spans one cell".
    QString tag;
    QString x;
    QString y;
    QString w;
    QString h;
    bool hidden = false;
    QString justify;
};

// Splits children at ";" and words at blanks. "Button 2,0 3x1; Button 6,0 1x1" gives two entries,
// the first with x "2", y "0", w "3", h "1". An empty text gives an empty list, which is the
// "empty grid" row.
QList<ChildEntry> parseChildren(const QString &text)
{
    QList<ChildEntry> children;
    for (const QString &item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = item.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ChildEntry entry;
        // value() returns an empty string for an index that does not exist, so a child without a
        // position or span needs no check of its own here.
        entry.tag = words.value(0);
        const QStringList position = words.value(1).split(QLatin1Char(','));
        entry.x = position.value(0);
        entry.y = position.value(1);
        // The words after the position may come in any order. The two keywords are tested first,
        // because whatever is left is taken for a span and cut at "x".
        for (const QString &word : words.mid(2)) {
            if (word == QLatin1String("hidden")) {
                entry.hidden = true;
            } else if (word.startsWith(QLatin1String("justify="))) {
                entry.justify = word.mid(8);
            } else {
                // A minus sign stays with its number: "-4x-2" becomes "-4" and "-2", so negative
                // spans reach the grid unchanged.
                const QStringList span = word.split(QLatin1Char('x'));
                entry.w = span.value(0);
                entry.h = span.value(1);
            }
        }
        children.append(entry);
    }
    return children;
}

QString alignmentName(Qt::Alignment alignment)
{
    // Compared for equality, not bit by bit: a combination such as right and top is not reported
    // as " right" but falls through to the hexadecimal form, and the test then shows the
    // difference.
    if (alignment == Qt::AlignRight)
        return QStringLiteral(" right");
    if (alignment == Qt::AlignHCenter)
        return QStringLiteral(" hcenter");
    if (alignment == Qt::AlignLeft)
        return QStringLiteral(" left");
    if (alignment == (Qt::AlignLeft | Qt::AlignTop))
        return QStringLiteral(" lefttop");
    // No alignment gives an empty string, so the placement ends after the spans. The names above
    // carry their own leading blank for the same reason.
    return alignment ? QStringLiteral(" 0x%1").arg(int(alignment), 0, 16) : QString();
}

// A View with a window (of the given styles) and a grid below it, built as
// the render pass builds it; children are added as parsed nodes, get a
// widget and are shown.
struct Fixture
{
    // Only the tree is set up here; no widget exists until build(). That leaves a test room to add
    // children, set attributes or give the window a widget first, and some questions, such as
    // columnFactor(), are already answered without a view.
    explicit Fixture(const Styles &windowStyles = {}, const QString &layoutType = QString(),
                     bool withForm = false, const QString &formSpacing = QString())
        : view(nullptr)
    {
        window = NodePointer(new StyledWindow(&view, windowStyles));
        window->setAttribute(attr::name, QStringLiteral("w"));
        NodePointer parent = window;
        if (withForm) {
            // The form is put between window and grid, so the grid has a form to take its spacing
            // from. A null formSpacing leaves the form's spacing attribute unset.
            parent = NodePointer(createNode(&view, window, 2, u"Form"));
            if (!formSpacing.isNull())
                parent->setAttribute(attr::spacing, formSpacing);
        }
        // The raw pointer gives access to NGrid's own methods; gridPointer, set on the next line,
        // is what keeps the node alive. The raw pointer is valid only as long as the fixture holds
        // that reference.
        grid = new StyledGrid(&view, parent, 3, layoutType);
        gridPointer = NodePointer(grid);
        // The name ends up in the object names of the widgets: "w_Grid_name_g" for the grid and
        // the same with "_GridLayout" or "_GridFormLayout" appended.
        grid->setAttribute(attr::name, QStringLiteral("g"));
    }

    void build()
    {
        // The hidden state is settled before the view is built, in the same order as the tests
        // that set up a grid without this fixture.
        gridPointer->updateHidden(false, true);
        gridPointer->buildView();
    }

    // A node as the parser makes it, before the view is built. As a field,
    // a Button becomes a FormField whose Edit decoration carries the cell.
    NodePointer parsed(const ChildEntry &entry, bool asField = false)
    {
        // Only Buttons are turned into fields. Labels, groups, tables and scroll areas of a
        // scenario stay what they are, so their rows give the same result in both runs of the
        // table.
        if (asField && entry.tag == QLatin1String("Button"))
            return parsedField(entry);
        NodePointer node(createNode(&view, gridPointer, nextId++, entry.tag));
        // An empty value is skipped instead of set, which keeps "left out" apart from an explicit
        // 0 or a negative number.
        const auto set = [&node](const char *name, const QString &value) {
            if (!value.isEmpty())
                node->setAttribute(name, value);
        };
        set(attr::posX, entry.x);
        set(attr::posY, entry.y);
        set(attr::gridWidth, entry.w);
        set(attr::gridHeight, entry.h);
        set(attr::justify, entry.justify);
        if (entry.hidden)
            node->setAttribute(attr::hidden, QStringLiteral("1"));
        // Defaults come after the attributes of the scenario and before creationDone(), so the
        // node is finished with both in place.
        node->setDefaultAttributes();
        node->creationDone();
        return node;
    }

    // Takes two ids, one for the field and one for its Edit. The cell and spans go to the Edit,
    // while "hidden" goes to the field, the node that is later shown or hidden. A justify word is
    // not passed on; no Button in the table has one.
    NodePointer parsedField(const ChildEntry &entry)
    {
        NodePointer field(createNode(&view, gridPointer, nextId++, u"FormField"));
        // The column name is made from the id, so fields of one grid get different names: the
        // first is "f10", and as its Edit takes 11, the next is "f12".
        field->setAttribute(attr::colName, QStringLiteral("f%1").arg(field->id()));
        if (entry.hidden)
            field->setAttribute(attr::hidden, QStringLiteral("1"));
        field->setDefaultAttributes();
        field->creationDone();
        // The Edit is created after the field is complete and as its child, not the grid's. The
        // grid therefore has to look through the field to find the cell.
        NodePointer edit(createNode(&view, field, nextId++, u"Edit"));
        const auto set = [&edit](const char *name, const QString &value) {
            if (!value.isEmpty())
                edit->setAttribute(name, value);
        };
        set(attr::posX, entry.x);
        set(attr::posY, entry.y);
        set(attr::gridWidth, entry.w);
        set(attr::gridHeight, entry.h);
        edit->setDefaultAttributes();
        edit->creationDone();
        return field;
    }

    // The widget that the child's controller would have made, then the show
    // pass.
    void showWithWidget(const NodePointer &node)
    {
        // Labels make their own widget when the grid's view is built.
        if (!node->widget())
            node->setWidget(new QLabel(QStringLiteral("w%1").arg(node->id()), gridWidget()));
        // A hidden child has a widget by now but is not shown. placement() can so ask for it and
        // get "-", and its laidOut flag stays false.
        node->updateHidden(gridPointer->isHidden(), false);
        if (!node->isHidden())
            node->show();
    }

    // For a single child after build(): only the first entry of the text is used, so the text must
    // not be empty. Labels for parsing before the view is built go through parsed() instead.
    NodePointer child(const QString &text)
    {
        const NodePointer node = parsed(parseChildren(text).first());
        showWithWidget(node);
        return node;
    }

    // Null until the view is built, and layout() goes through it, so both need build() first.
    WBaseGrid *gridWidget() const { return grid->gridWidget(); }
    QGridLayout *layout() const { return gridWidget()->getGridLayout(); }

    // "row,col rowsxcols [alignment]" of a widget as the layout holds it,
    // "-" when it is not in the layout.
    QString placement(QWidget *widget) const
    {
        // Asks the layout itself and not the node's attributes, so the result includes widening,
        // narrowing and alignment. "Button 3,1 2x2" with enhanced gridding reads "1,8 2x8".
        const int index = layout()->indexOf(widget);
        if (index < 0)
            return QStringLiteral("-");
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        layout()->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return QStringLiteral("%1,%2 %3x%4%5")
            .arg(row)
            .arg(column)
            .arg(rowSpan)
            .arg(columnSpan)
            .arg(alignmentName(layout()->itemAt(index)->alignment()));
    }

    // The spacer columns in the layout, by column, "column@row" each with
    // "*uses" when used more than once; the grid's own spacer left out.
    // Every listed item must be one cell wide and as wide as the saved
    // spacing.
    QString spacerColumns() const
    {
        // Keyed by the number, not the text, so the list comes out in column order: 4 before 16
        // before 22.
        QMap<int, QString> found;
        for (int i = 0; i < layout()->count(); ++i) {
            // spacerItem() is null for widgets and nested layouts. The grid's own spacer, which
            // fills the free space, is an item of the same kind and must be left out by identity.
            QSpacerItem *item = layout()->itemAt(i)->spacerItem();
            if (!item || item == gridWidget()->getSpacerItem())
                continue;
            int row = 0;
            int column = 0;
            int rowSpan = 0;
            int columnSpan = 0;
            layout()->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            // The uses come from the grid's bookkeeping while the column comes from the layout, so
            // the text compares the two. An item left behind after its last use would show up as
            // "*0".
            const int uses = grid->spacerColumnUses(column);
            QString text = QStringLiteral("%1@%2").arg(column).arg(row);
            if (uses != 1)
                text += QStringLiteral("*%1").arg(uses);
            // The marker makes a wrongly shaped item fail the comparison with the expected text.
            // The height must be 0 so that a spacer column adds nothing to its row.
            if (rowSpan != 1 || columnSpan != 1 ||
                item->sizeHint() != QSize(grid->savedHorizontalSpacing(), 0))
                text += QStringLiteral("(bad item)");
            found.insert(column, text);
        }
        return QStringList(found.values()).join(QLatin1Char(' '));
    }

    // Declared first and so destroyed last: the nodes below were made with a pointer to this view,
    // and they are released before it goes.
    View view;
    NodePointer window;
    NGrid *grid = nullptr;
    NodePointer gridPointer;
    // Tests that make nodes by hand also use ids from 10 on. Such tests do not call parsed() or
    // child(), whose ids would then repeat.
    int nextId = 10;
};

// Enhanced gridding is switched on by the window's style, with exactly "1"; see the test for other
// words.
const Styles enhanced{{StyleAttribute::enhanceGridding, QStringLiteral("1")}};

} // namespace

class TestGrid : public QObject
{
    Q_OBJECT

private slots:
    void layoutOfChildren_data();
    void layoutOfChildren();
    void layoutOfFields_data();
    void layoutOfFields();
    void enhancedGriddingOnlyForOne_data();
    void enhancedGriddingOnlyForOne();
    void gridSpacing_data();
    void gridSpacing();
    void sharedSpacerColumnLivesWithItsLastUse();
    void releasingAColumnWithoutUse();
    void scrollAreaCells();
    void contentSizeIsCachedUntilPoliciesChange();
    void strategyFollowsTheForm_data();
    void strategyFollowsTheForm();
    void traditionalColoursOnlyTheText();
    void strategyGoesWithTheNode();
    void screenAnswersBothTags();
    void formLayoutRows();
    void formLayoutFieldShownAndHiddenAgain();
    void formLayoutOrderOfShowing_data();
    void formLayoutOrderOfShowing();
    void compactGroupMargins_data();
    void compactGroupMargins();
    void compactSpacingTrimsGroupFrames_data();
    void compactSpacingTrimsGroupFrames();

private:
    // The placement table with Buttons, or with fields in their place.
    void checkLayout(bool asFields);
};

// One table for where children land: each scenario lists children (tag,
// position, spans, hidden, justify), the placement of each as read back from
// the grid layout, the spacer columns with their uses, and the grid's size
// in layout columns and rows.
void TestGrid::layoutOfChildren_data()
{
    // The placements are listed in child order, with "-" for a child that is not in the layout.
    // The size is in layout columns, so with enhanced gridding it is three per cell: a last cell 4
    // gives 15, not 5.
    QTest::addColumn<bool>("enhancedGridding");
    QTest::addColumn<QString>("children");
    QTest::addColumn<QStringList>("placements");
    QTest::addColumn<QString>("spacers");
    QTest::addColumn<QSize>("size");

    // Sizes and spacers are given per row, so a scenario states its whole outcome. "spacers" is
    // turned into a QString here and compares equal to the empty result of a grid without spacer
    // columns.
    const auto row = [](const char *name, bool enhancedGridding, const char *children,
                        const QStringList &placements, const char *spacers, QSize size) {
        QTest::newRow(name) << enhancedGridding << QString::fromLatin1(children) << placements
                            << QString::fromLatin1(spacers) << size;
    };

    // --- cells and spans, one column per cell ---
    row("block of cells", false, "Button 2,1 3x2", {"1,2 2x3"}, "", QSize(5, 3));
    row("single cell", false, "Button 2,1 1x1", {"1,2 1x1"}, "", QSize(3, 2));
    row("spans unset", false, "Button 2,1", {"1,2 1x1"}, "", QSize(3, 2));
    // A span below 1 counts as 1 for the placement and for the size alike: the cell at 2 with
    // width 0 still gives 3 columns.
    row("width 0 spans one cell", false, "Button 2,1 0x0", {"1,2 1x1"}, "", QSize(3, 2));
    row("negative spans one cell", false, "Button 2,1 -4x-2", {"1,2 1x1"}, "", QSize(3, 2));
    // Both coordinates are raised to 0 before the size is worked out: x -3 with width 2 gives 2
    // columns, not 0.
    row("negative position counts as 0", false, "Button -3,-1 2x1", {"0,0 1x2"}, "", QSize(2, 1));
    // A grid without children still has one column and one row.
    row("empty grid", false, "", {}, "", QSize(1, 1));

    // --- the cap ---
    row("last row 4999 is placed", false, "Button 0,4999 1x1", {"4999,0 1x1"}, "", QSize(1, 5000));
    // Row 5000 would end at 5001, past the limit of 5000 rows. The child stays out of the layout,
    // yet the size still counts it: the cap is on placing, not on the extent.
    row("row 5000 is not", false, "Button 0,5000 1x1", {"-"}, "", QSize(1, 5001));
    // The end decides, not the start: 4998 + 3 = 5001 is over the limit, although row 4998 alone
    // would be allowed.
    row("a span past the last row is not", false, "Button 0,4998 1x3", {"-"}, "", QSize(1, 5001));
    row("column past the cap", false, "Button 5000,0 1x1", {"-"}, "", QSize(5001, 1));
    // 1 + 2147483647 does not fit an int. The sum has to stop at the largest int; a wrapped,
    // negative end would look as if it were under the cap.
    row("huge span does not wrap", false, "Button 1,1 2147483647x2147483647", {"-"}, "",
        QSize(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
    row("huge position does not wrap", false, "Button 2147483647,0 3x1", {"-"}, "",
        QSize(std::numeric_limits<int>::max(), 1));

    // --- alignment ---
    row("RipLABEL centred", false, "RipLABEL 1,0 1x1 justify=center", {"0,1 1x1 hcenter"}, "",
        QSize(2, 1));
    row("RipLABEL right", false, "RipLABEL 1,0 1x1 justify=right", {"0,1 1x1 right"}, "",
        QSize(2, 1));
    // A word that is neither "center" nor "right" means left. That differs from no word at all, as
    // in the next row, where no alignment is set.
    row("RipLABEL other word", false, "RipLABEL 1,0 1x1 justify=middle", {"0,1 1x1 left"}, "",
        QSize(2, 1));
    row("RipLABEL without justify", false, "RipLABEL 1,0 1x1", {"0,1 1x1"}, "", QSize(2, 1));
    row("justify of a Label does not align", false, "Label 1,0 1x1 justify=right", {"0,1 1x1"}, "",
        QSize(2, 1));
    // The area spans 12 cells but its widget sits only in the last one: column 0 + 12 - 1 = 11,
    // over both rows and aligned right. The size still counts all 12 columns.
    row("ScrollArea takes its last column", false, "ScrollArea 0,0 12x2", {"0,11 2x1 right"}, "",
        QSize(12, 2));

    // --- enhanced gridding: three layout columns per cell ---
    row("Label: no spacers", true, "Label 2,0 3x1", {"0,6 1x9"}, "", QSize(15, 1));
    // Cell x starts at layout column 3x and w cells take 3w columns. Here 2 becomes 6 and 3
    // becomes 9, and labels use exactly these columns.
    row("RipLABEL: no spacers", true, "RipLABEL 2,0 3x1", {"0,6 1x9"}, "", QSize(15, 1));
    // Cells 2 to 4 are columns 6 to 14. A group gives up the first and the last of them, 6 and 14,
    // to the spacers and keeps 7 to 13, a span of 7.
    row("Group narrowed", true, "Group 2,0 3x1", {"0,7 1x7"}, "6@0 14@0", QSize(15, 1));
    // Column 0 is still given up, so the group starts at 1, but no spacer goes there: at the left
    // edge there is no neighbour to keep apart.
    row("Group at 0: no left spacer", true, "Group 0,0 2x1", {"0,1 1x4"}, "5@0", QSize(6, 1));
    // A table is narrowed on both sides like a group, but only the left column gets a spacer;
    // column 14 stays empty.
    row("Table narrowed, no right spacer", true, "Table 2,0 3x1", {"0,7 1x7"}, "6@0", QSize(15, 1));
    row("Table at 0: no spacer", true, "Table 0,0 2x1", {"0,1 1x4"}, "", QSize(6, 1));
    // Cells 0 and 1 are columns 0 to 5. Other widgets grow by one column to each side where there
    // is room, here only to the right: columns 0 to 6, with the spacer in 7.
    row("other at 0 widened right", true, "Button 0,0 2x1", {"0,0 1x7"}, "7@0", QSize(6, 1));
    // Cells 1 and 2 are columns 3 to 8, widened to 2 to 9. The right spacer is in 10; a left one
    // in column 1 is not made for a child in cell 1.
    row("other at 1 widened into column 2", true, "Button 1,0 2x1", {"0,2 1x8"}, "10@0",
        QSize(9, 1));
    // Cells 3 and 4 are columns 9 to 14, widened to 8 to 15, with spacers in 7 and 16. The spacers
    // go into the child's first row only, even though it spans two.
    row("other at 3 widened both ways", true, "Button 3,1 2x2", {"1,8 2x8"}, "7@1 16@1",
        QSize(15, 3));
    // The first child takes columns 5 to 15 and needs 16 on its right; the second takes 17 to 21
    // and needs 16 on its left. One item serves both and counts two uses.
    row("a spacer column used twice", true, "Button 2,0 3x1; Button 6,0 1x1",
        {"0,5 1x11", "0,17 1x5"}, "4@0 16@0*2 22@0", QSize(21, 1));
    // The first child is shown first and puts the item for column 16 into its own row 3. The
    // second, in row 0, only adds a use and does not move it.
    row("the row of the first use holds the item", true, "Button 2,3 3x1; Button 6,0 1x1",
        {"3,5 1x11", "0,17 1x5"}, "4@3 16@3*2 22@0", QSize(21, 4));
    row("enhanced cap: no spacers either", true, "Button 0,5000 1x1", {"-"}, "", QSize(3, 5001));
    // Cell 1666 is columns 4998 to 5000, an end of 5001, so it is refused from its plain columns.
    // The next row ends at 4998 and passes, though widening and spacer then reach column 4999.
    row("cap before widening", true, "Button 1666,0 1x1", {"-"}, "", QSize(5001, 1));
    row("last cell under the cap", true, "Button 1665,0 1x1", {"0,4994 1x5"}, "4993@0 4999@0",
        QSize(4998, 1));

    // --- size in cells ---
    // The visible child placed furthest right (or down) decides the extent,
    // the last of equals: a wide child at 0 does not reach past a narrow one
    // at 4.
    row("wide child before a narrow one", false, "Button 0,0 10x1; Button 4,0 2x1",
        {"0,0 1x10", "0,4 1x2"}, "", QSize(6, 1));
    // The same rule in layout columns: cell 4 starts at 12 and takes 6, which gives 18, although
    // the first label reaches column 30.
    row("wide child before a narrow one, enhanced", true, "Label 0,0 10x1; Label 4,0 2x1",
        {"0,0 1x30", "0,12 1x6"}, "", QSize(18, 1));
    // Columns and rows are decided separately. The second child is furthest in both directions and
    // gives 1 + 1 = 2 columns and 3 + 2 = 5 rows; the first one's eight rows do not count.
    row("tall child before a short one", false, "Button 0,0 1x8; Button 1,3 1x2",
        {"0,0 8x1", "3,1 2x1"}, "", QSize(2, 5));
    row("same furthest x: the last decides", false, "Button 4,0 3x1; Button 4,1 1x1",
        {"0,4 1x3", "1,4 1x1"}, "", QSize(5, 2));
    // The two directions can come from different children: the second gives 4 + 3 = 7 columns, the
    // first, lower down, gives 1 + 1 = 2 rows.
    row("same furthest x: the last decides, wider", false, "Button 4,1 1x1; Button 4,0 3x1",
        {"1,4 1x1", "0,4 1x3"}, "", QSize(7, 2));
    // The visible child furthest right is at 4 with width 2, so the extent is 6. With a hidden
    // child the covered cells are counted, but only those inside it: 6, not the 10 of the wide
    // child.
    row("a hidden child: only cells inside the extent count", false,
        "Button 0,0 10x1; Button 4,0 2x1; Button 8,0 1x1 hidden", {"0,0 1x10", "0,4 1x2", "-"}, "",
        QSize(6, 1));
    // 5 + 2 = 7 columns, with the empty cells 2 to 4 included. The next row has the same visible
    // children plus a hidden one, and there those three cells drop out.
    row("gaps count while nothing is hidden", false, "Button 0,0 2x1; Button 5,0 2x1",
        {"0,0 1x2", "0,5 1x2"}, "", QSize(7, 1));
    row("a hidden child: the uncovered cells go", false,
        "Button 0,0 2x1; Button 5,0 2x1; Button 2,0 3x1 hidden", {"0,0 1x2", "0,5 1x2", "-"}, "",
        QSize(4, 1));
    row("only hidden children", false, "Button 3,2 2x1 hidden", {"-"}, "", QSize(1, 1));
}

void TestGrid::layoutOfChildren()
{
    checkLayout(false);
}

// The same table with real fields: each Button of a scenario becomes a
// FormField whose Edit decoration names the cell and spans, as the runtime
// sends them; the field must land where the Button did.
void TestGrid::layoutOfFields_data()
{
    // Both tests share the table, so a new scenario is checked with plain widgets and with fields
    // at once.
    layoutOfChildren_data();
}

void TestGrid::layoutOfFields()
{
    checkLayout(true);
}

void TestGrid::checkLayout(bool asFields)
{
    QFETCH(bool, enhancedGridding);
    QFETCH(QString, children);
    QFETCH(QStringList, placements);
    QFETCH(QString, spacers);
    QFETCH(QSize, size);

    Fixture fixture(enhancedGridding ? enhanced : Styles());
    QList<NodePointer> nodes;
    // The children are parsed before the view is built and shown after it, one by one in the order
    // of the table. That order matters for the row of a shared spacer column.
    for (const ChildEntry &entry : parseChildren(children))
        nodes.append(fixture.parsed(entry, asFields));
    fixture.build();
    // Checked before anything is shown, since every expected column in the scenario depends on
    // this factor.
    QCOMPARE(fixture.grid->columnFactor(), enhancedGridding ? 3 : 1);
    for (const NodePointer &node : std::as_const(nodes)) {
        // A field shows its controller's own widget.
        if (const auto *field = dynamic_cast<const FormElement *>(node.get()))
            QVERIFY(field->controller() && node->widget() == field->controller()->widget());
        fixture.showWithWidget(node);
    }

    QStringList placed;
    for (const NodePointer &node : std::as_const(nodes)) {
        // A group is placed through its frame.
        const auto *group = dynamic_cast<const NGroup *>(node.get());
        placed.append(fixture.placement(group && group->frame() ? group->frame() : node->widget()));
        // A child that is shown counts as laid out even where the cap kept
        // it out of the layout.
        QCOMPARE(node->flags().laidOut, !node->isHidden());
    }
    QCOMPARE(placed, placements);
    QCOMPARE(fixture.spacerColumns(), spacers);
    fixture.grid->setLayoutCache(-1, -1);
    QCOMPARE(fixture.grid->gridSize(), size);

    // Hidden again, every child leaves the layout and gives its spacer
    // columns back.
    for (const NodePointer &node : std::as_const(nodes))
        node->hide();
    // A separate loop after the hiding, so the check sees the grid with no child left in it. The
    // empty spacer text below then proves that shared columns were given back by both of their
    // users.
    for (const NodePointer &node : std::as_const(nodes)) {
        QCOMPARE(fixture.placement(node->widget()), QStringLiteral("-"));
        QVERIFY(!node->flags().laidOut);
    }
    QCOMPARE(fixture.spacerColumns(), QString());
}

void TestGrid::enhancedGriddingOnlyForOne_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("factor");
    QTest::newRow("1") << "1" << 3;
    QTest::newRow("yes") << "yes" << 1;
    QTest::newRow("true") << "true" << 1;
    QTest::newRow("not set") << "" << 1;
}

void TestGrid::enhancedGriddingOnlyForOne()
{
    QFETCH(QString, style);
    QFETCH(int, factor);
    Fixture fixture(Styles{{StyleAttribute::enhanceGridding, style}});
    // Nothing is built here: the factor is worked out from the window's style alone.
    QCOMPARE(fixture.grid->columnFactor(), factor);
    QCOMPARE(fixture.grid->hasEnhancedGridding(), factor == 3);
}

void TestGrid::gridSpacing_data()
{
    QTest::addColumn<bool>("enhancedGridding");
    QTest::addColumn<QString>("formSpacing"); // null: no form
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<int>("saved");
    // The null QString has to be written out: "" would be an empty but not null string and would
    // put a form into the fixture.
    QTest::newRow("no form") << false << QString() << 3 << 3 << 0;
    QTest::newRow("normal form") << false << "normal" << 6 << 6 << 0;
    QTest::newRow("compact form") << false << "compact" << 3 << 3 << 0;
    // The horizontal gaps move into the spacer columns.
    QTest::newRow("enhanced, no form") << true << QString() << 0 << 3 << 3;
    QTest::newRow("enhanced, normal form") << true << "normal" << 0 << 6 << 6;
}

void TestGrid::gridSpacing()
{
    QFETCH(bool, enhancedGridding);
    QFETCH(QString, formSpacing);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    QFETCH(int, saved);
    Fixture fixture(enhancedGridding ? enhanced : Styles(), QString(), !formSpacing.isNull(),
                    formSpacing);
    // The spacings are read from the widget, so the view has to exist. In the enhanced rows the
    // horizontal gap is set to 0 and its old value, 3 or 6, is kept as the saved spacing that
    // gives the spacer columns their width.
    fixture.build();
    WBaseGrid *grid = fixture.gridWidget();
    QVERIFY(qobject_cast<WGrid2 *>(grid));
    QCOMPARE(grid->objectName(), QStringLiteral("w_Grid_name_g"));
    QCOMPARE(grid->getGridLayout()->objectName(), QStringLiteral("w_Grid_name_g_GridLayout"));
    QCOMPARE(fixture.grid->widget(), grid);
    QCOMPARE(fixture.grid->layoutWidget(), grid);
    QCOMPARE(grid->property("bgRoleProperty").toInt(), 2);
    QVERIFY(grid->acceptDrops());
    QCOMPARE(grid->getHorizontalSpacing(), horizontal);
    QCOMPARE(grid->getVerticalSpacing(), vertical);
    QCOMPARE(fixture.grid->savedHorizontalSpacing(), saved);
    QVERIFY(fixture.grid->transparentByDefault());
    // The modern strategy fills the free space after the children.
    QVERIFY(grid->hasSpacer());
}

void TestGrid::sharedSpacerColumnLivesWithItsLastUse()
{
    Fixture fixture(enhanced);
    fixture.build();
    // Worked out in the table above: a uses columns 4 and 16, b uses 16 and 22. Column 16 is the
    // shared one that the following steps follow from two uses to one and to none.
    const NodePointer a = fixture.child(QStringLiteral("Button 2,0 3x1"));
    const NodePointer b = fixture.child(QStringLiteral("Button 6,0 1x1"));
    QCOMPARE(fixture.spacerColumns(), QStringLiteral("4@0 16@0*2 22@0"));
    a->hide();
    // Column 4 belonged to a alone and goes. Column 16 loses one use but keeps its item, because b
    // still needs the gap.
    QCOMPARE(fixture.spacerColumns(), QStringLiteral("16@0 22@0"));
    a->show();
    QCOMPARE(fixture.spacerColumns(), QStringLiteral("4@0 16@0*2 22@0"));
    b->hide();
    QCOMPARE(fixture.spacerColumns(), QStringLiteral("4@0 16@0"));
    a->hide();
    QCOMPARE(fixture.spacerColumns(), QString());
    QCOMPARE(fixture.grid->spacerColumnUses(16), 0);
    // Shown or hidden twice: the laid-out mark keeps the uses paired.
    b->show();
    b->show();
    QCOMPARE(fixture.spacerColumns(), QStringLiteral("16@0 22@0"));
    b->hide();
    b->hide();
    QCOMPARE(fixture.spacerColumns(), QString());
}

void TestGrid::releasingAColumnWithoutUse()
{
    Fixture fixture(enhanced);
    fixture.build();
    // With false the call gives a use of column 40 back, although none was taken. The count must
    // stay at 0 and no item may appear.
    fixture.grid->setSpacerColumn(0, 40, false, fixture.gridWidget());
    QCOMPARE(fixture.grid->spacerColumnUses(40), 0);
    QCOMPARE(fixture.spacerColumns(), QString());

    // A child moved while shown releases columns it never took; the ones it
    // took stay with their single use, and nothing goes below zero.
    const NodePointer moved = fixture.child(QStringLiteral("Button 2,0 1x1"));
    // Cell 2 with width 1 is columns 6 to 8, widened to 5 to 9, so the child holds spacers 4 and
    // 10.
    QCOMPARE(fixture.spacerColumns(), QStringLiteral("4@0 10@0"));
    // The columns to release are worked out from the position at the time of hiding. Cell 5 gives
    // 15 to 17, widened to 14 to 18, so 13 and 19 are released instead of 4 and 10.
    moved->setAttribute(attr::posX, QStringLiteral("5"));
    moved->hide();
    QCOMPARE(fixture.placement(moved->widget()), QStringLiteral("-"));
    QCOMPARE(fixture.spacerColumns(), QStringLiteral("4@0 10@0"));
    QCOMPARE(fixture.grid->spacerColumnUses(13), 0);
    QCOMPARE(fixture.grid->spacerColumnUses(19), 0);
}

void TestGrid::scrollAreaCells()
{
    Fixture fixture;
    // The window node owns its widget, and through it the grid's.
    auto *windowWidget = new QWidget;
    // Given before build(), so that the grid's widget is made with this parent. The test is then
    // able to show a real window, and the overlay has a parent to go to.
    fixture.window->setWidget(windowWidget);
    fixture.build();
    QCOMPARE(fixture.gridWidget()->parentWidget(), windowWidget);
    // Cells with a size: a fixed widget in each column of rows 0 and 1.
    for (int column = 0; column < 14; ++column) {
        for (int row = 0; row < 2; ++row) {
            auto *cell = new QWidget(fixture.gridWidget());
            // Empty grid columns have no width, and cell rectangles would be empty too. The fixed
            // size makes them real. These widgets are added straight to the layout and are not
            // nodes, so the grid node does not count them.
            cell->setFixedSize(10, 10);
            fixture.gridWidget()->addWidget(cell, row, column);
        }
    }
    const NodePointer area = fixture.child(QStringLiteral("ScrollArea 0,0 12x2"));
    const NodePointer button = fixture.child(QStringLiteral("Button 13,0 1x1"));
    QWidget *areaWidget = area->widget();
    // The area's widget sits in column 11 only, so the cells it stands for are kept as properties
    // on the widget. Both ends are inclusive: rows 0 to 1 and columns 0 to 11 for 12x2.
    QCOMPARE(areaWidget->property("_fromRow").toInt(), 0);
    QCOMPARE(areaWidget->property("_toRow").toInt(), 1);
    QCOMPARE(areaWidget->property("_fromCol").toInt(), 0);
    QCOMPARE(areaWidget->property("_toCol").toInt(), 11);
    // Lowered below its siblings.
    QCOMPARE(fixture.gridWidget()->children().first(), static_cast<QObject *>(areaWidget));

    windowWidget->resize(400, 100);
    fixture.gridWidget()->resize(fixture.gridWidget()->sizeHint());
    windowWidget->show();
    QVERIFY(QTest::qWaitForWindowExposed(windowWidget));
    // The rectangles below are read from the laid-out grid, so a pending layout has to be carried
    // out before they are asked for.
    fixture.gridWidget()->activate();
    WBaseGrid *grid = fixture.gridWidget();
    // The two opposite corner cells are enough: their united rectangle covers the cells between
    // them.
    const QRect span = grid->cellRect(0, 0).united(grid->cellRect(1, 11));
    QCOMPARE(fixture.grid->childSpanRect(area, grid), span);
    // A child that is not a scroll area has no recorded span and answers with a null rectangle,
    // and so contains no point either.
    QVERIFY(fixture.grid->childSpanRect(button, grid).isNull());
    const QPoint inside = grid->mapToGlobal(grid->cellRect(1, 5).center());
    // Column 13 lies past the area's last column, 11, in a row that the area does cover, so only
    // the column can rule the point out.
    const QPoint outside = grid->mapToGlobal(grid->cellRect(0, 13).center());
    QVERIFY(fixture.grid->childSpanContains(area, inside));
    QVERIFY(!fixture.grid->childSpanContains(area, outside));
    QVERIFY(!fixture.grid->childSpanContains(button, inside));

    // An overlay beside the area's cells, in the window's widget.
    auto *overlay = new QLabel(QStringLiteral("overlay"));
    // Made without a parent; placing it moves it into the window's widget, which then owns it.
    fixture.grid->placeOverSpan(area, overlay);
    QCOMPARE(overlay->parentWidget(), windowWidget);
    // The overlay's place is four pixels right of the span's right edge, at its top. It has to be
    // mapped by way of global coordinates, since the span is in the grid's coordinates and the
    // overlay lives in the window's.
    const QPoint corner =
        windowWidget->mapFromGlobal(grid->mapToGlobal(QPoint(span.right() + 4, span.top())));
    QCOMPARE(overlay->geometry().topLeft(), corner);
    QCOMPARE(overlay->width(), overlay->sizeHint().width() + 1);
    QCOMPARE(overlay->height(), span.height() + 1);
}

void TestGrid::contentSizeIsCachedUntilPoliciesChange()
{
    Fixture fixture;
    fixture.grid->setAttribute(attr::width, QStringLiteral("40"));
    const NodePointer wide = fixture.parsed(parseChildren(QStringLiteral("Button 0,0 30x1"))[0]);
    fixture.build();
    fixture.showWithWidget(wide);
    // The larger of attribute and content is used: 40 against 30. gridSize() knows the content
    // only and says 30.
    QCOMPARE(fixture.grid->effectiveGridWidth(), 40);
    QCOMPARE(fixture.grid->gridSize(), QSize(30, 1));

    // Wider content than the attribute: the content wins, and the answer is
    // kept while the children change.
    fixture.grid->setAttribute(attr::width, QStringLiteral("10"));
    QCOMPARE(fixture.grid->effectiveGridWidth(), 30);
    wide->setAttribute(attr::gridWidth, QStringLiteral("50"));
    // The child now wants 50 columns, but the content size was already worked out and is reused.
    // Setting a child's size policy, below, drops the stored value, and 50 is found.
    QCOMPARE(fixture.grid->effectiveGridWidth(), 30);
    QCOMPARE(fixture.grid->effectiveGridHeight(), 1);
    fixture.grid->setChildSizePolicy(wide, 0, 0, false);
    QCOMPARE(fixture.grid->effectiveGridWidth(), 50);
}

void TestGrid::strategyFollowsTheForm_data()
{
    QTest::addColumn<QString>("form"); // none, plain, modern, traditional
    QTest::addColumn<bool>("traditional");
    QTest::newRow("no form") << "none" << false;
    QTest::newRow("form without strategy") << "plain" << false;
    QTest::newRow("modern form") << "modern" << false;
    QTest::newRow("traditional form") << "traditional" << true;
}

void TestGrid::strategyFollowsTheForm()
{
    QFETCH(QString, form);
    QFETCH(bool, traditional);
    View view(nullptr);
    NodePointer window(new StyledWindow(&view, {}));
    NodePointer parent = window;
    // Three kinds of parent: the bare window, a form that has no strategy at this point, and a
    // form with one of the requested kind. Only the last can make the grid traditional.
    if (form == QLatin1String("plain"))
        parent = NodePointer(new NForm(&view, window, 2));
    else if (form != QLatin1String("none"))
        parent =
            NodePointer(new StrategyForm(&view, window, 2, form == QLatin1String("traditional")));
    auto *grid = new NGrid(&view, parent, 3);
    NodePointer gridPointer(grid);
    // The strategy is not made in the constructor but while the view is built, when the form above
    // can be asked. Code that runs before that must expect null.
    QVERIFY(!grid->strategy());
    gridPointer->updateHidden(false, true);
    gridPointer->buildView();
    QVERIFY(grid->strategy());
    QCOMPARE(grid->strategy()->isCompat(), traditional);
    QCOMPARE(dynamic_cast<NGridPrivateCompat *>(grid->strategy()) != nullptr, traditional);
    QCOMPARE(dynamic_cast<NGridPrivateModern *>(grid->strategy()) != nullptr, !traditional);
    // Neither strategy supplies a widget of its own; the grid node makes it, which is why
    // gridWidget() is set in both cases.
    QVERIFY(!grid->strategy()->createWidget());
    QVERIFY(!grid->strategy()->layoutWidget());
    // Both make a grid that places the children; only the modern one fills
    // the free space once the children are built.
    QVERIFY(grid->gridWidget());
    QCOMPARE(grid->gridWidget()->hasSpacer(), !traditional);
}

void TestGrid::traditionalColoursOnlyTheText()
{
    View view(nullptr);
    NodePointer window(new StyledWindow(&view, {}));
    NodePointer form(new StrategyForm(&view, window, 2, true));
    auto *grid = new NGrid(&view, form, 3);
    NodePointer gridPointer(grid);
    gridPointer->updateHidden(false, true);
    gridPointer->buildView();
    QWidget *widget = grid->gridWidget();
    // Read beforehand and compared afterwards, so the check does not depend on the palette the
    // test runs with.
    const QColor background = widget->palette().color(QPalette::Window);
    // The first colour is for the text, the second for the background. The traditional strategy
    // applies the first and leaves the window colour as it was.
    grid->applyColors(QColor(Qt::red), QColor(Qt::blue));
    QCOMPARE(widget->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(widget->palette().color(QPalette::Window), background);
    QVERIFY(widget->autoFillBackground());
}

void TestGrid::strategyGoesWithTheNode()
{
    View view(nullptr);
    NodePointer window(new StyledWindow(&view, {}));
    QPointer<Node> watched;
    {
        // The inner block ends the life of gridPointer, the last reference held by the test. The
        // window outlives the block, so a reference left in the tree would also keep the node and
        // be noticed.
        auto *grid = new NGrid(&view, window, 3);
        watched = grid;
        NodePointer gridPointer(grid);
        gridPointer->updateHidden(false, true);
        gridPointer->buildView();
        QVERIFY(grid->strategy());
        // Leaving the tree has to drop the strategy. It refers back to the node, and with both
        // alive neither would be released.
        gridPointer->removeFromTree();
        QVERIFY(!grid->strategy());
    }
    // The strategy's reference to its node went with it: nothing keeps the
    // node alive.
    QVERIFY(!watched);
}

void TestGrid::screenAnswersBothTags()
{
    View view(nullptr);
    NodePointer form(createNode(&view, nullptr, 1, u"Form"));
    NodePointer grid(createNode(&view, form, 2, u"Grid"));
    NodePointer screen(createNode(&view, form, 3, u"Screen"));
    NodePointer inScreen(createNode(&view, screen, 4, u"Label"));
    NodePointer inGrid(createNode(&view, grid, 5, u"Label"));
    QVERIFY(dynamic_cast<NScreen *>(screen.get()));
    // A Screen reports Grid as its tag, so code that looks for grids finds it as well. Looking for
    // Screen finds the screen alone, and elementName() is what tells the two apart.
    QCOMPARE(screen->tag(), tag::Grid);
    QCOMPARE(form->childrenByTag(tag::Grid, false), (QList<NodePointer>{grid, screen}));
    QCOMPARE(form->childrenByTag(tag::Screen, false), (QList<NodePointer>{screen}));
    QCOMPARE(inScreen->ancestorByTag(tag::Screen), screen);
    QCOMPARE(inScreen->ancestorByTag(tag::Grid), screen);
    QVERIFY(!inGrid->ancestorByTag(tag::Screen));
    QCOMPARE(inGrid->ancestorByTag(tag::Grid), grid);
    const auto *asGrid = static_cast<NGrid *>(grid.get());
    // Valid because NScreen is a kind of NGrid; the dynamic_cast above has already shown that the
    // node is one.
    const auto *asScreen = static_cast<NGrid *>(screen.get());
    QCOMPARE(asGrid->elementName(), tag::Grid);
    QCOMPARE(asScreen->elementName(), tag::Screen);
    QVERIFY(!asGrid->isScreen());
    QVERIFY(asScreen->isScreen());
}

void TestGrid::formLayoutRows()
{
    Fixture fixture({}, QStringLiteral("form"));
    // The fields are children of the grid before the view is built, and child order, a, spacer, b,
    // c, is what their rows follow. Field c gets no text on purpose.
    const NodePointer a(new LabelledField(&fixture.view, fixture.gridPointer, 10));
    const NodePointer spacer(createNode(&fixture.view, fixture.gridPointer, 11, u"SpacerItem"));
    const NodePointer b(new LabelledField(&fixture.view, fixture.gridPointer, 12));
    const NodePointer c(new LabelledField(&fixture.view, fixture.gridPointer, 13));
    a->setAttribute(attr::text, QStringLiteral("Name"));
    b->setAttribute(attr::text, QStringLiteral("City"));
    fixture.build();

    QWidget *host = fixture.grid->formLayoutHost();
    QVERIFY(host);
    QCOMPARE(host->objectName(), QStringLiteral("w_Grid_name_g_GridFormLayout"));
    // The two-column layout is a widget of its own that takes a single cell of the grid; the
    // fields are inside it, which is why they are not found in the grid layout.
    QCOMPARE(fixture.placement(host), QStringLiteral("0,0 1x1"));
    QCOMPARE(host->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(host->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QFormLayout *form = fixture.grid->formLayout();
    QVERIFY(form);
    QCOMPARE(form->fieldGrowthPolicy(), QFormLayout::ExpandingFieldsGrow);
    QCOMPARE(form->rowWrapPolicy(), QFormLayout::WrapLongRows);

    for (const NodePointer &node : {a, b, c}) {
        auto *edit = new QLineEdit(fixture.gridWidget());
        // Named before the field is shown, since the label's name is made from it then: "field10"
        // gives "field10_Buddy".
        edit->setObjectName(QStringLiteral("field%1").arg(node->id()));
        node->setWidget(edit);
        node->updateHidden(false, false);
        node->show();
        QVERIFY(node->flags().laidOut);
    }
    const auto rowOf = [form](const NodePointer &node) {
        int row = -1;
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        form->getWidgetPosition(node->widget(), &row, &role);
        // A widget that is missing, or that stands in the label column, gives -1, so a field in
        // the wrong column fails the comparison too.
        return role == QFormLayout::FieldRole ? row : -1;
    };
    // The SpacerItem before B does not push B down.
    QCOMPARE(rowOf(a), 0);
    QCOMPARE(rowOf(b), 1);
    QCOMPARE(rowOf(c), 2);
    QCOMPARE(fixture.placement(a->widget()), QStringLiteral("-")); // not in the grid itself

    auto *label = qobject_cast<QLabel *>(form->labelForField(a->widget()));
    QVERIFY(label);
    QCOMPARE(label->objectName(), QStringLiteral("field10_Buddy"));
    QCOMPARE(label->text(), QStringLiteral("Name"));
    const QList<QPointer<QWidget>> &attached = static_cast<LabelledField *>(a.get())->attached;
    QCOMPARE(attached.size(), 1);
    QCOMPARE(attached.first().data(), static_cast<QWidget *>(label));
    QCOMPARE(form->labelForField(b->widget())->objectName(), QStringLiteral("field12_Buddy"));
    // Without a text the layout makes no label, and none is handed over.
    QVERIFY(!form->labelForField(c->widget()));
    QVERIFY(static_cast<LabelledField *>(c.get())->attached.isEmpty());
}

void TestGrid::formLayoutFieldShownAndHiddenAgain()
{
    Fixture fixture({}, QStringLiteral("form"));
    const NodePointer a(new LabelledField(&fixture.view, fixture.gridPointer, 10));
    const NodePointer b(new LabelledField(&fixture.view, fixture.gridPointer, 11));
    a->setAttribute(attr::text, QStringLiteral("Name"));
    b->setAttribute(attr::text, QStringLiteral("City"));
    fixture.build();
    for (const NodePointer &node : {a, b}) {
        node->setWidget(new QLineEdit(fixture.gridWidget()));
        node->updateHidden(false, false);
        node->show();
    }
    QFormLayout *form = fixture.grid->formLayout();
    for (int round = 0; round < 3; ++round) {
        // Watched through a QPointer, as the label is deleted some time after hiding. It is hidden
        // at once, though, so it cannot be seen in between.
        QPointer<QWidget> label = form->labelForField(a->widget());
        a->hide();
        QVERIFY(!a->flags().laidOut);
        QCOMPARE(form->rowCount(), 1);
        QVERIFY(a->widget()->isHidden());
        QVERIFY(label->isHidden());
        // Waits with the event loop running, which the delayed deletion needs; a plain check right
        // after hide() would come too early.
        QTRY_VERIFY(!label); // the next showing makes a new one
        a->show();
        QCOMPARE(form->rowCount(), 2);
        int row = -1;
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        form->getWidgetPosition(a->widget(), &row, &role);
        // Field a goes back in front of b, to row 0, and is not appended at the end.
        QCOMPARE(row, 0);
        QCOMPARE(qobject_cast<QLabel *>(form->labelForField(a->widget()))->text(),
                 QStringLiteral("Name"));
    }
    // No hidden labels pile up in the host.
    QCOMPARE(fixture.grid->formLayoutHost()->findChildren<QLabel *>().size(), 2);
    // One hand-over from the first showing and one from each of the three rounds, as each showing
    // makes a new label.
    QCOMPARE(static_cast<LabelledField *>(a.get())->attached.size(), 4);
}

// Fields take their rows in child order, whatever the order they are shown
// in; a hidden or removed field holds no row, so it does not push the ones
// after it down when they are shown again, and leaves no label. Steps: "+i"
// shows field i, "-i" hides it, "xi" removes it from the tree.
void TestGrid::formLayoutOrderOfShowing_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("rows");
    QTest::newRow("shown out of order") << "+2 +0 +1"
                                        << "F0 F1 F2";
    QTest::newRow("two hidden") << "+0 +1 +2 -0 -1"
                                << "F2";
    QTest::newRow("the second shown again") << "+0 +1 +2 -0 -1 +1"
                                            << "F1 F2";
    QTest::newRow("both shown again") << "+0 +1 +2 -0 -1 +1 +0"
                                      << "F0 F1 F2";
    QTest::newRow("one removed") << "+0 +1 +2 x1"
                                 << "F0 F2";
    // With field 0 gone and field 1 hidden, only field 2 has a row. Field 1 must then be put in
    // row 0 and push field 2 to row 1.
    QTest::newRow("one removed, one shown again") << "+0 +1 +2 -1 x0 +1"
                                                  << "F1 F2";
}

void TestGrid::formLayoutOrderOfShowing()
{
    QFETCH(QString, steps);
    Fixture fixture({}, QStringLiteral("form"));
    QList<NodePointer> fields;
    for (int i = 0; i < 3; ++i) {
        fields.append(NodePointer(new LabelledField(&fixture.view, fixture.gridPointer, 10 + i)));
        fields.last()->setAttribute(attr::text, QStringLiteral("F%1").arg(i));
    }
    fixture.build();
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        // "x1" and "-1" are cut after the sign, so the rest is the index into the list. The list
        // also keeps a removed field alive for the loops further down.
        const NodePointer &field = fields.at(step.mid(1).toInt());
        if (step.startsWith(QLatin1Char('-'))) {
            field->hide();
            continue;
        }
        if (step.startsWith(QLatin1Char('x'))) {
            field->removeFromTree();
            continue;
        }
        if (!field->widget())
            field->setWidget(new QLineEdit(fixture.gridWidget()));
        // Reached for "+" only. A field shown a second time keeps the widget it was given the
        // first time.
        field->updateHidden(false, false);
        field->show();
    }
    QFormLayout *form = fixture.grid->formLayout();
    // One entry per row of the layout. A row that no field claims would stay empty and leave an
    // extra blank in the joined text, so stray rows are noticed.
    QStringList order(form->rowCount());
    for (const NodePointer &field : std::as_const(fields)) {
        int row = -1;
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        form->getWidgetPosition(field->widget(), &row, &role);
        if (row >= 0)
            order[row] = field->getText();
    }
    QTEST(order.join(QLatin1Char(' ')), "rows");
    // The labels still shown are those of the rows, top to bottom.
    QList<QLabel *> labels;
    for (QLabel *label : fixture.grid->formLayoutHost()->findChildren<QLabel *>()) {
        // The host is not on screen here, so isVisible() would be false for each label.
        // isVisibleTo() asks whether the label would show if the host did, and leaves out those
        // hidden and waiting for deletion.
        if (label->isVisibleTo(fixture.grid->formLayoutHost()))
            labels.append(label);
    }
    // findChildren() follows the order of creation, which differs from the row order when fields
    // are shown out of order, so the labels are sorted by the row they stand in.
    std::sort(labels.begin(), labels.end(), [form](QLabel *a, QLabel *b) {
        int rowA = -1;
        int rowB = -1;
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        form->getWidgetPosition(a, &rowA, &role);
        form->getWidgetPosition(b, &rowB, &role);
        return rowA < rowB;
    });
    QStringList shown;
    for (const QLabel *label : std::as_const(labels))
        shown.append(label->text());
    QTEST(shown.join(QLatin1Char(' ')), "rows");
}

void TestGrid::compactGroupMargins_data()
{
    QTest::addColumn<QList<QPoint>>("groups");  // (posX, gridWidth)
    QTest::addColumn<QList<QPoint>>("margins"); // (left, right)
    QTest::newRow("outer and inner")
        << QList<QPoint>{{0, 10}, {4, 3}} << QList<QPoint>{{0, 0}, {3, 3}};
    // The groups end at 5 and 10. The first touches the left edge and the second the right one, so
    // the margin of 3 is only on the sides where they meet.
    QTest::newRow("side by side") << QList<QPoint>{{0, 5}, {5, 5}} << QList<QPoint>{{0, 3}, {3, 0}};
    // The left edge is column 0 even if no group starts there, so the group at 2 keeps a left
    // margin. The right edge is the furthest end, 7, which is its own.
    QTest::newRow("one group off the left edge") << QList<QPoint>{{2, 5}} << QList<QPoint>{{3, 0}};
    QTest::newRow("a negative position sets the left edge")
        << QList<QPoint>{{-2, 4}, {0, 2}} << QList<QPoint>{{0, 0}, {3, 0}};
    // In 32 bits the first end would wrap to -2, and the second group, ending at 1, would be taken
    // for the rightmost. Here the first has to be it, with a right margin of 0.
    QTest::newRow("spans that would wrap")
        << QList<QPoint>{{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}, {0, 1}}
        << QList<QPoint>{{3, 0}, {0, 3}};
    QTest::newRow("no groups") << QList<QPoint>{} << QList<QPoint>{};
}

void TestGrid::compactGroupMargins()
{
    QFETCH(QList<QPoint>, groups);
    QFETCH(QList<QPoint>, margins);
    View view(nullptr);
    QList<NodePointer> nodes;
    for (const QPoint &group : std::as_const(groups)) {
        // Nodes without a parent and without a view are enough: the margins are worked out from
        // position and width alone, and returned in the order of the list.
        NodePointer node(createNode(&view, nullptr, int(nodes.size()) + 1, u"Group"));
        node->setAttribute(attr::posX, QString::number(group.x()));
        node->setAttribute(attr::gridWidth, QString::number(group.y()));
        nodes.append(node);
    }
    QList<QPoint> computed;
    for (const auto &[left, right] : NGrid::compactGroupMargins(nodes))
        computed.append(QPoint(left, right));
    QCOMPARE(computed, margins);
}

void TestGrid::compactSpacingTrimsGroupFrames_data()
{
    QTest::addColumn<QString>("spacing"); // the window's layoutSpacing style
    QTest::addColumn<bool>("trimmed");
    QTest::newRow("compact by default") << "" << true;
    QTest::newRow("compact") << "compact" << true;
    QTest::newRow("system") << "system" << false;
}

void TestGrid::compactSpacingTrimsGroupFrames()
{
    QFETCH(QString, spacing);
    QFETCH(bool, trimmed);
    Fixture fixture(Styles{{StyleAttribute::layoutSpacing, spacing}});
    auto *outer = new FramedGroup(&fixture.view, fixture.gridPointer, 10);
    auto *inner = new FramedGroup(&fixture.view, fixture.gridPointer, 11);
    NodePointer outerPointer(outer);
    NodePointer innerPointer(inner);
    // The outer group has no position and counts as 0, ending at 10. The inner one covers 4 to 7
    // and touches neither edge, as in the "outer and inner" row above.
    outer->setAttribute(attr::gridWidth, QStringLiteral("10"));
    inner->setAttribute(attr::posX, QStringLiteral("4"));
    inner->setAttribute(attr::gridWidth, QStringLiteral("3"));
    // The frames are made in this call with the margins of FramedGroup, and the trimming comes
    // after that; done earlier, it would be overwritten.
    fixture.build();
    if (trimmed) {
        QCOMPARE(outer->frame()->contentsMargins(), QMargins(0, 8, 0, 10));
        QCOMPARE(inner->frame()->contentsMargins(), QMargins(3, 8, 3, 10));
    } else {
        QCOMPARE(outer->frame()->contentsMargins(), QMargins(7, 8, 9, 10));
        QCOMPARE(inner->frame()->contentsMargins(), QMargins(7, 8, 9, 10));
    }
}

MOX_TEST_MAIN(TestGrid)
#include "tst_grid.moc"

// Layout of nodes on real widgets: cell spans, character sizes, the size
// policies and stretch that containers give their children and pass up the
// tree, the spacer of a grid and the size keywords.
#include "../../common/isolatedhome.h"
#include "view/core/auivocabulary.h"
#include "view/core/node.h"
#include "view/core/view.h"
#include "view/fields/nlabel.h"
#include "view/nodes/nform.h"
#include "view/nodes/ngrid.h"
#include "view/nodes/ngroup.h"
#include "view/nodes/nhbox.h"
#include "view/nodes/nvbox.h"
#include "view/tables/nscrollgrid.h"
#include "view/tables/ntable.h"
#include "view/widget/wbasegrid.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QPointer>
#include <QSpacerItem>
#include <QTest>

#include <limits>

using namespace aui;

namespace {

// A grid widget that lays its spacer into a real grid layout.
class TestGrid : public WBaseGrid
{
public:
    // The layout is created with this widget as parent, so it is installed on the widget at once
    // and destroyed with it. No other code here deletes it.
    explicit TestGrid(QWidget *parent)
        : WBaseGrid(parent, QStringLiteral("grid"), QStringLiteral("gridLayout"))
        , m_layout(new QGridLayout(this))
    {}

    // Replacing goes through dropSpacer() and not removeSpacerItem(), so that removals counts just
    // the calls the node makes itself. The addSpacers test relies on that count to tell whether
    // the node took its old spacer out.
    void addSpacerItem(QSpacerItem *spacer, int row, int column) override
    {
        dropSpacer(); // never two, even if the node forgot to remove the old one
        m_spacer = spacer;
        m_layout->addItem(spacer, row, column);
    }
    void removeSpacerItem() override
    {
        ++removals;
        dropSpacer();
    }
    // The last used cell is a plain field and not read from the layout, so a test can pretend that
    // children fill a block of cells without creating them.
    int lastUsedRow() const override { return lastRow; }
    int lastUsedColumn() const override { return lastColumn; }

    // The spacer as the layout holds it; null when the layout has none.
    QSpacerItem *spacer() const
    {
        // The layout is searched rather than m_spacer returned, so the tests see what was really
        // laid out, not what this class remembers.
        for (int i = 0; i < m_layout->count(); ++i) {
            if (QSpacerItem *item = m_layout->itemAt(i)->spacerItem())
                return item;
        }
        return nullptr;
    }
    // Column comes first, as x, and row second, as y: a spacer in row 5 and column 7 gives
    // QPoint(7, 5). Without a spacer indexOf() finds nothing, the position is not asked for, and
    // the result is (-1, -1).
    QPoint spacerCell() const
    {
        int row = -1;
        int column = -1;
        int rowSpan = 0;
        int columnSpan = 0;
        const int index = m_layout->indexOf(spacer());
        if (index >= 0)
            m_layout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return QPoint(column, row);
    }
    // Counts the spacers in the layout itself, so a replaced spacer that stayed behind would show
    // up as a count of 2.
    int spacerCount() const
    {
        int count = 0;
        for (int i = 0; i < m_layout->count(); ++i)
            count += m_layout->itemAt(i)->spacerItem() ? 1 : 0;
        return count;
    }

    // -1 means that no cell is used, so the cell after the last one is 0. That is the state in
    // which spacerCellAndReplacement expects its first spacer at (0, 0).
    int lastRow = -1;
    int lastColumn = -1;
    int removals = 0;

private:
    // removeItem() hands ownership back to the caller, hence the delete. The order matters: an
    // item deleted first would leave a dangling pointer in the layout. Resetting the pointer makes
    // a second call do nothing.
    void dropSpacer()
    {
        if (!m_spacer)
            return;
        m_layout->removeItem(m_spacer);
        delete m_spacer;
        m_spacer = nullptr;
    }

    QGridLayout *m_layout;
    // Owned by the layout while it is laid out. This pointer is kept to find the item again and
    // must be cleared whenever the item is deleted.
    QSpacerItem *m_spacer = nullptr;
};

// A widget with a chosen size hint that counts its resize events.
class HintWidget : public QWidget
{
public:
    // The default hint of (-1, -1) is the invalid size that a plain QWidget without a layout
    // reports too.
    explicit HintWidget(QWidget *parent, QSize hint = QSize(-1, -1))
        : QWidget(parent)
        , hint(hint)
    {}
    QSize sizeHint() const override { return hint; }

    QSize hint;
    // Counts delivered events, not calls of resize(). Qt holds the event back while a widget is
    // hidden, and hiddenTableGetsItsResizeEvents makes use of that difference.
    int resizes = 0;

protected:
    void resizeEvent(QResizeEvent *) override { ++resizes; }
};

// A container whose children go into a widget of its own, as the grid
// containers will once they build views.
template<typename Base>
class Laid : public Base
{
public:
    using Base::Base;
    // Returns null until a test assigns grid, which stands for a container that has no layout
    // widget yet. As a QPointer it also turns null when the widget is destroyed before the node.
    QWidget *layoutWidget() const override { return grid; }
    QPointer<QWidget> grid;
};

// A node that reports chosen stretch kinds.
class StretchLabel : public NLabel
{
public:
    StretchLabel(View *view, const NodePointer &parent, int id)
        : NLabel(view, parent, id)
    {
        // Marks the node as one whose stretch the View may ask for again.
        // removedNodeLeavesTheExpandingList compares such a node with a plain label, which does
        // not set the flag here.
        flags().stretchable = true;
    }
    // Hands out the two public fields, so a test can change the kinds after construction. The
    // kinds are the numbers setChildSizePolicy() takes; 2 asks to expand.
    void stretchFactors(int &horizontal, int &vertical) override
    {
        horizontal = kindHorizontal;
        vertical = kindVertical;
    }
    int kindHorizontal = 0;
    int kindVertical = 0;
};

// A negative number leaves its attribute unset, which is not the same as setting it to 0:
// setSpans(node, 2, -1) writes gridWidth "2" and does not touch gridHeight.
void setSpans(Node *node, int width, int height)
{
    if (width >= 0)
        node->setAttribute(attr::gridWidth, QString::number(width));
    if (height >= 0)
        node->setAttribute(attr::gridHeight, QString::number(height));
}

// The list of a direction may not exist yet, in which case the getter returns null. That counts as
// not expanding, so callers need no check of their own.
bool expands(Node *container, const NodePointer &child, Qt::Orientation direction)
{
    QList<NodePointer> *list = direction == Qt::Horizontal
                                   ? container->horizontalExpandingChildren()
                                   : container->verticalExpandingChildren();
    return list && list->contains(child);
}

// Policy and stretch of both directions, for one comparison.
QString policyText(const QWidget *widget)
{
    // Both directions go into one text, horizontal first, such as "Expanding 102, Minimum 0". A
    // failed comparison then prints policy and stretch of both at once.
    const QSizePolicy policy = widget->sizePolicy();
    const auto name = [](QSizePolicy::Policy p) {
        switch (p) {
        case QSizePolicy::Fixed:
            return QStringLiteral("Fixed");
        case QSizePolicy::Minimum:
            return QStringLiteral("Minimum");
        case QSizePolicy::Preferred:
            return QStringLiteral("Preferred");
        case QSizePolicy::Expanding:
            return QStringLiteral("Expanding");
        // A policy without a name here is printed as its number, so an unexpected one still shows
        // up in the failure message.
        default:
            return QString::number(int(p));
        }
    };
    // Each arg() fills the lowest marker left. The chain keeps its order because none of the
    // inserted names and numbers contains a marker itself.
    return QStringLiteral("%1 %2, %3 %4")
        .arg(name(policy.horizontalPolicy()))
        .arg(policy.horizontalStretch())
        .arg(name(policy.verticalPolicy()))
        .arg(policy.verticalStretch());
}

// A fixed family and point size make the metrics independent of the desktop's default font. Tests
// measure their expected text with the same metrics, so no pixel width is written down.
QFont knownFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    return font;
}

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data supplies the rows for
// the test of the same name, which then runs once per row. The tests build their own View, nodes
// and widgets, so none depends on another having run. The widgets' parent and the View are
// declared before the node pointers and are therefore destroyed after them.
class TestNodeLayout : public QObject
{
    Q_OBJECT

private slots:
    // --- cell spans and character metrics ---
    void gridSpans_data();
    void gridSpans();
    void mString_data();
    void mString();
    void characterWidths_data();
    void characterWidths();
    void hugeCharacterWidths();
    void heightOfLines();
    void textWidthWithSample_data();
    void textWidthWithSample();
    void formSpacing_data();
    void formSpacing();

    // --- keywords ---
    void stretchKinds_data();
    void stretchKinds();
    void sizeKeywordToUnits_data();
    void sizeKeywordToUnits();
    void sizeKeywordToPixels_data();
    void sizeKeywordToPixels();

    // --- size policies ---
    void parentLayoutWidget();
    void childPolicy_data();
    void childPolicy();
    // Relies on its top widget staying hidden; showing it would deliver the pending events before
    // the policy code is reached.
    void hiddenTableGetsItsResizeEvents();
    void expandingListsFollowTheLastRequest();
    void removedContainerOnlyForgetsTheChild();
    void requestConditions_data();
    void requestConditions();
    void policyTravelsUpTheTree();
    void propagationStopsAtANodeNotShown();
    // Covers both a node that is stretchable and one that is not, because both must drop out of
    // the container's lists.
    void removedNodeLeavesTheExpandingList();
    void resetLayoutRequests();

    // --- spacers ---
    void addSpacers_data();
    void addSpacers();
    void spacerCellAndReplacement();
};

// --- cell spans and character metrics ---

void TestNodeLayout::gridSpans_data()
{
    // A null QString means that the attribute is left out, while "" is written as an empty value.
    // The two are separate rows, so the test has to check isNull() and not isEmpty().
    QTest::addColumn<QString>("size"); // width or height; null: not set
    QTest::addColumn<int>("grid");     // gridWidth or gridHeight; -1: not set
    QTest::addColumn<int>("span");
    QTest::newRow("nothing set") << QString() << -1 << 1;
    QTest::newRow("grid 0") << QString() << 0 << 1;
    QTest::newRow("grid 1") << QString() << 1 << 1;
    QTest::newRow("grid 5") << QString() << 5 << 5;
    // A bare number in width or height is itself a count of cells and beats the grid attribute:
    // "12" with grid 3 spans 12.
    QTest::newRow("number wins over grid") << "12" << 3 << 12;
    QTest::newRow("number without grid") << "4" << -1 << 4;
    // A value ending in px, in any mix of case, is a size in pixels and says nothing about cells.
    // The grid attribute decides then, here 4, and without one the span is 1.
    QTest::newRow("pixels leave grid") << "120px" << 4 << 4;
    QTest::newRow("pixels in capitals") << "120PX" << 4 << 4;
    QTest::newRow("pixels mixed case") << "80pX" << 6 << 6;
    QTest::newRow("pixels without grid") << "120px" << -1 << 1;
    // Text that is neither a number nor pixels still displaces the grid attribute and ends at the
    // lowest span, 1. Empty text in the next row counts as not set and leaves the grid's 7.
    QTest::newRow("not a number") << "wide" << 7 << 1;
    QTest::newRow("empty text keeps grid") << "" << 7 << 7;
    // Spans never fall below 1 in these rows: -3 becomes 1, and the grid's 9 is not used as a
    // substitute.
    QTest::newRow("negative number") << "-3" << 9 << 1;
    QTest::newRow("number 1") << "1" << 9 << 1;
}

void TestNodeLayout::gridSpans()
{
    QFETCH(QString, size);
    QFETCH(int, grid);
    QFETCH(int, span);
    View view(nullptr);
    NodePointer node(new NGrid(&view, nullptr, 1));
    if (!size.isNull()) {
        node->setAttribute(attr::width, size);
        // Width and height get the same text, and both grid attributes the same number, so one
        // expected span checks the two directions.
        node->setAttribute(attr::height, size);
    }
    setSpans(node.get(), grid, grid);
    QCOMPARE(node->effectiveGridWidth(), span);
    QCOMPARE(node->effectiveGridHeight(), span);
}

void TestNodeLayout::mString_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    // QCOMPARE treats a null and an empty QString as equal, so this row accepts either for zero
    // characters.
    QTest::newRow("0") << 0 << "";
    QTest::newRow("1") << 1 << "M";
    QTest::newRow("5") << 5 << "MMMMM";
    QTest::newRow("6") << 6 << "MMMMMM";
    // The string stops at six letters however large the number is. A negative number yields the
    // full six as well, not an empty string.
    QTest::newRow("40") << 40 << "MMMMMM";
    QTest::newRow("negative") << -2 << "MMMMMM";
}

void TestNodeLayout::mString()
{
    QFETCH(int, n);
    QFETCH(QString, text);
    QCOMPARE(Node::mString(n), text);
}

void TestNodeLayout::characterWidths_data()
{
    QTest::addColumn<int>("n");
    // The text whose advance is expected. The first six characters count as M and the rest as 0,
    // so 10 characters are measured as "MMMMMM0000". A negative number is measured like 6.
    QTest::addColumn<QString>("measured");
    QTest::newRow("0") << 0 << "";
    QTest::newRow("1") << 1 << "M";
    QTest::newRow("3") << 3 << "MMM";
    QTest::newRow("6") << 6 << "MMMMMM";
    QTest::newRow("7") << 7 << "MMMMMM0";
    QTest::newRow("10") << 10 << "MMMMMM0000";
    QTest::newRow("negative") << -1 << "MMMMMM";
}

void TestNodeLayout::characterWidths()
{
    QFETCH(int, n);
    QFETCH(QString, measured);
    const QFont font = knownFont();
    // Qt silently substitutes another family when a font is not installed; QFontInfo names the one
    // really used. A machine without the font fails here with a clear message.
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
    const QFontMetrics metrics(font);
    View view(nullptr);
    NodePointer node(new NGrid(&view, nullptr, 1));
    QCOMPARE(node->widthOfCharacters(metrics, n), metrics.horizontalAdvance(measured));
    // Without a sample the text width is the width of characters.
    QCOMPARE(node->textWidth(metrics, n), metrics.horizontalAdvance(measured));
}

// A runtime's width is outside input: a huge one is counted, never laid out
// as a string of that length, and stays a widget size.
void TestNodeLayout::hugeCharacterWidths()
{
    const QFontMetrics metrics(knownFont());
    View view(nullptr);
    NodePointer node(new NGrid(&view, nullptr, 1));
    // Beyond the six leading letters each further character should add exactly the advance of one
    // digit, which the step from 5000 to 5001 checks.
    const int zero = metrics.horizontalAdvance(QLatin1Char('0'));
    const int at5000 = node->widthOfCharacters(metrics, 5000);
    QCOMPARE(node->widthOfCharacters(metrics, 5001) - at5000, zero);
    // Makes sure the width goes on growing between these two counts and is not held at a limit
    // that low.
    QVERIFY(at5000 > node->widthOfCharacters(metrics, 4096));
    // Even at a few pixels per character this product does not fit an int. The result must be the
    // largest size a widget can have, not an overflowed or negative number.
    QCOMPARE(node->widthOfCharacters(metrics, std::numeric_limits<int>::max()), QWIDGETSIZE_MAX);
    QCOMPARE(node->textWidth(metrics, std::numeric_limits<int>::max()), QWIDGETSIZE_MAX);
}

void TestNodeLayout::heightOfLines()
{
    const QFontMetrics metrics(knownFont());
    View view(nullptr);
    NodePointer node(new NGrid(&view, nullptr, 1));
    QCOMPARE(node->heightOfLines(metrics, 0), 0);
    // Lines are spaced by lineSpacing(), which includes the leading between them, and not by the
    // bare height of the font.
    QCOMPARE(node->heightOfLines(metrics, 3), 3 * metrics.lineSpacing());
}

void TestNodeLayout::textWidthWithSample_data()
{
    QTest::addColumn<QString>("sample"); // null: not set
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("measured"); // the text whose width is expected
    // The product is formed before the division. If "Wi0x" were 41 pixels wide, 10 characters
    // would give 10 * 41 / 4 = 102; dividing first would give 10 * 10 = 100.
    QTest::addColumn<int>("times");        // then times ... / divisor
    QTest::addColumn<int>("divisor");
    QTest::newRow("as many as the sample") << "Wi0x" << 4 << "Wi0x" << 1 << 1;
    QTest::newRow("more than the sample") << "Wi0x" << 10 << "Wi0x" << 10 << 4;
    QTest::newRow("fewer than the sample") << "Wi0x" << 3 << "Wi0x" << 3 << 4;
    QTest::newRow("one character sample") << "0" << 8 << "0" << 8 << 1;
    // An empty sample has no length to divide by, so the rule for plain characters applies: 8
    // characters are six M and two 0. A sample that is not set behaves the same.
    QTest::newRow("empty sample") << "" << 8 << "MMMMMM00" << 1 << 1;
    QTest::newRow("no sample") << QString() << 2 << "MM" << 1 << 1;
}

void TestNodeLayout::textWidthWithSample()
{
    QFETCH(QString, sample);
    QFETCH(int, n);
    QFETCH(QString, measured);
    QFETCH(int, times);
    QFETCH(int, divisor);
    const QFontMetrics metrics(knownFont());
    View view(nullptr);
    NodePointer node(new NGrid(&view, nullptr, 1));
    if (!sample.isNull())
        node->setAttribute(attr::sample, sample);
    // Integer arithmetic: the share of the sample is truncated.
    QCOMPARE(node->textWidth(metrics, n), times * metrics.horizontalAdvance(measured) / divisor);
}

void TestNodeLayout::formSpacing_data()
{
    QTest::addColumn<bool>("inForm");
    QTest::addColumn<QString>("spacing"); // null: not set
    QTest::addColumn<int>("result");
    QTest::newRow("no form") << false << QString() << 3;
    QTest::newRow("form default") << true << QString() << 3;
    // Just the exact lower case "normal" doubles the spacing to 6. The other spellings and
    // keywords tried here, and a tree without a form, give 3.
    QTest::newRow("normal") << true << "normal" << 6;
    QTest::newRow("Normal") << true << "Normal" << 3;
    QTest::newRow("compact") << true << "compact" << 3;
    QTest::newRow("system") << true << "system" << 3;
}

void TestNodeLayout::formSpacing()
{
    QFETCH(bool, inForm);
    QFETCH(QString, spacing);
    QFETCH(int, result);
    View view(nullptr);
    // The cast gives the conditional operator a common type; NForm and NVBox pointers do not
    // convert to each other.
    NodePointer top(inForm ? static_cast<Node *>(new NForm(&view, nullptr, 1))
                           : new NVBox(&view, nullptr, 1));
    if (!spacing.isNull())
        top->setAttribute(attr::spacing, spacing);
    // The label sits two levels below the form, so the test covers a search that goes past the
    // direct parent. The grid checks the direct case.
    NodePointer grid(new NGrid(&view, top, 2));
    NodePointer label(new NLabel(&view, grid, 3));
    QCOMPARE(label->formSpacing(), result);
    QCOMPARE(grid->formSpacing(), result);
}

// --- keywords ---

void TestNodeLayout::stretchKinds_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    // 2 stands for expanding and 0 for no stretch, the same numbers that setChildSizePolicy() and
    // requestSizePolicy() receive. The keywords are case sensitive, and an unknown one gives 0 in
    // both directions instead of an error.
    QTest::newRow("x") << "x" << 2 << 0;
    QTest::newRow("y") << "y" << 0 << 2;
    QTest::newRow("both") << "both" << 2 << 2;
    QTest::newRow("none") << "none" << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("X") << "X" << 0 << 0;
    QTest::newRow("Both") << "Both" << 0 << 0;
}

void TestNodeLayout::stretchKinds()
{
    QFETCH(QString, value);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    // Neither number is an expected result, so the test fails if the function leaves one of its
    // outputs unwritten, also for a value it does not know.
    int h = -5;
    int v = -5;
    Node::stretchKinds(value, h, v);
    QCOMPARE(h, horizontal);
    QCOMPARE(v, vertical);
}

void TestNodeLayout::sizeKeywordToUnits_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("units");
    // 6, the number of "medium", is also the fallback: empty, unknown and wrongly capitalised
    // keywords all end there.
    QTest::newRow("empty") << "" << 6;
    QTest::newRow("none") << "none" << 0;
    // "0", "no" and "false" are synonyms of "none". They must not slip into the fallback, which
    // would turn a request for no space into 6.
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("no") << "no" << 0;
    QTest::newRow("false") << "false" << 0;
    QTest::newRow("tiny") << "tiny" << 2;
    QTest::newRow("small") << "small" << 4;
    QTest::newRow("medium") << "medium" << 6;
    QTest::newRow("large") << "large" << 10;
    QTest::newRow("huge") << "huge" << 16;
    QTest::newRow("Huge") << "Huge" << 6;
    QTest::newRow("None") << "None" << 6;
    QTest::newRow("unknown") << "enormous" << 6;
}

void TestNodeLayout::sizeKeywordToUnits()
{
    QFETCH(QString, keyword);
    QFETCH(int, units);
    QCOMPARE(Node::sizeKeywordToUnits(keyword), units);
}

void TestNodeLayout::sizeKeywordToPixels_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("points"); // the application font's point size
    QTest::addColumn<double>("factor");
    QTest::addColumn<QSize>("size");
    // Factor 0 means unscaled, so the point size has no influence on these rows and the sizes are
    // the base values of the keywords.
    QTest::newRow("tiny, factor 0") << "tiny" << 10 << 0.0 << QSize(60, 100);
    QTest::newRow("small, factor 0") << "small" << 10 << 0.0 << QSize(120, 190);
    QTest::newRow("medium, factor 0") << "medium" << 10 << 0.0 << QSize(180, 280);
    QTest::newRow("large, factor 0") << "large" << 10 << 0.0 << QSize(240, 370);
    QTest::newRow("huge, factor 0") << "huge" << 10 << 0.0 << QSize(300, 460);
    QTest::newRow("empty, factor 0") << "" << 10 << 0.0 << QSize(180, 280);
    QTest::newRow("Tiny is no keyword") << "Tiny" << 10 << 0.0 << QSize(180, 280);
    // The scale is the factor divided by the application font's point size: 15.0 / 10 = 1.5, which
    // turns 300 x 460 into 450 x 690.
    QTest::newRow("huge, scale 1.5") << "huge" << 10 << 15.0 << QSize(450, 690);
    // Scale 0.625: the halves are cut off.
    QTest::newRow("tiny, scale 0.625") << "tiny" << 8 << 5.0 << QSize(37, 62);
    // 190 * 0.625 is 118.75 and still gives 118, so the fraction is truncated whatever its size.
    // Rounding would give 119.
    QTest::newRow("small, scale 0.625") << "small" << 8 << 5.0 << QSize(75, 118);
    QTest::newRow("other, scale 0.625") << "x" << 8 << 5.0 << QSize(112, 175);
    QTest::newRow("large, scale 0.625") << "large" << 8 << 5.0 << QSize(150, 231);
    QTest::newRow("huge, scale 0.625") << "huge" << 8 << 5.0 << QSize(187, 287);
}

void TestNodeLayout::sizeKeywordToPixels()
{
    QFETCH(QString, keyword);
    QFETCH(int, points);
    QFETCH(double, factor);
    QFETCH(QSize, size);
    // The application font is global to the process and later tests would inherit a change, so the
    // old one is kept to be put back.
    const QFont saved = QApplication::font();
    QFont font = saved;
    font.setPointSize(points);
    QApplication::setFont(font);
    const QSize result = Node::sizeKeywordToPixels(keyword, factor);
    // Restored before the comparison, because a failing QCOMPARE returns from the function at once
    // and would leave the changed font behind.
    QApplication::setFont(saved);
    QCOMPARE(result, size);
}

// --- size policies ---

void TestNodeLayout::parentLayoutWidget()
{
    QWidget top;
    View view(nullptr);
    // The raw pointer gives access to the grid field, which Node does not have, while the
    // NodePointer keeps the node alive.
    auto *root = new Laid<NGrid>(&view, nullptr, 1);
    NodePointer rootPointer(root);
    root->grid = new QWidget(&top);

    // A VBox ends the search: its child gets null although the root above does have a layout
    // widget.
    NodePointer vbox(new NVBox(&view, rootPointer, 2));
    NodePointer inVBox(new NLabel(&view, vbox, 3));
    // Two HBoxes that differ in one flag. The plain one ends the search like a VBox; the one with
    // a spacer child lets it pass on to the root's grid.
    auto *plainBox = new NHBox(&view, rootPointer, 4);
    NodePointer inPlainBox(new NLabel(&view, NodePointer(plainBox), 5));
    auto *spacedBox = new NHBox(&view, rootPointer, 6);
    spacedBox->setHasSpacerItemChild(true);
    NodePointer inSpacedBox(new NLabel(&view, NodePointer(spacedBox), 7));
    NodePointer inRoot(new NLabel(&view, rootPointer, 8));
    NodePointer group(new NGroup(&view, rootPointer, 9)); // no widget of its own yet
    NodePointer inGroup(new NLabel(&view, group, 10));
    auto *inner = new Laid<NGrid>(&view, rootPointer, 11);
    inner->grid = new QWidget(&top);
    NodePointer inInner(new NLabel(&view, NodePointer(inner), 12));
    NodePointer vboxInInner(new NVBox(&view, NodePointer(inner), 13));
    NodePointer deep(new NLabel(&view, vboxInInner, 14));

    // The search starts at the parent, so the root's own grid does not count for the root itself.
    QCOMPARE(rootPointer->parentLayoutWidget(), nullptr);
    QCOMPARE(inVBox->parentLayoutWidget(), nullptr);
    QCOMPARE(inPlainBox->parentLayoutWidget(), nullptr);
    QCOMPARE(inSpacedBox->parentLayoutWidget(), root->grid.data());
    QCOMPARE(inRoot->parentLayoutWidget(), root->grid.data());
    // The group has no layout widget to offer, so the search skips it and goes on to the next
    // container up.
    QCOMPARE(inGroup->parentLayoutWidget(), root->grid.data());
    QCOMPARE(inInner->parentLayoutWidget(), inner->grid.data());
    // The direct parent is a VBox, which hides the inner grid just above it.
    QCOMPARE(deep->parentLayoutWidget(), nullptr);
    // A VBox further up does not stop the search.
    QCOMPARE(vboxInInner->parentLayoutWidget(), inner->grid.data());

    // No container with a layout widget above a spaced HBox.
    View other(nullptr);
    auto *lonelyBox = new NHBox(&other, nullptr, 1);
    lonelyBox->setHasSpacerItemChild(true);
    NodePointer lonely(new NLabel(&other, NodePointer(lonelyBox), 2));
    // The spaced HBox passes the search on, but there is no parent left; running off the top of
    // the tree must end in null.
    QCOMPARE(lonely->parentLayoutWidget(), nullptr);
}

void TestNodeLayout::childPolicy_data()
{
    QTest::addColumn<bool>("table");
    // The kinds map to policies: 0 is Minimum, 1 Preferred and 2 Expanding. The values 3 and -1
    // give Fixed.
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<QSize>("childSpan"); // -1: not set
    QTest::addColumn<QSize>("containerSpan");
    QTest::addColumn<QSize>("containerHint");
    QTest::addColumn<QString>("policy");

    const QSize unset(-1, -1);
    const QSize hint(400, 300);
    // Children start from Preferred with stretch 7 in both directions.
    QTest::newRow("minimum") << false << 0 << 0 << unset << unset << hint << "Minimum 0, Minimum 0";
    QTest::newRow("preferred") << false << 1 << 1 << unset << unset << hint
                               << "Preferred 0, Preferred 0";
    // Fixed leaves the stretch at 7, while the other three policies overwrite it. The odd starting
    // value exists to make that visible.
    QTest::newRow("fixed keeps stretch")
        << false << 3 << -1 << unset << unset << hint << "Fixed 7, Fixed 7";
    QTest::newRow("mixed") << false << 2 << 1 << QSize(2, 1) << QSize(4, 3) << hint
                           << "Expanding 128, Preferred 0";
    // 255 / 2 and 255 / 3: halves round away from zero.
    QTest::newRow("share of the span")
        << false << 2 << 2 << QSize(2, 1) << QSize(4, 3) << hint << "Expanding 128, Expanding 85";
    // Without spans both sides count as 1 cell, so the child takes the whole share, and 255 is the
    // largest stretch QSizePolicy can hold.
    QTest::newRow("share of a span of 1")
        << false << 2 << 2 << unset << unset << hint << "Expanding 255, Expanding 255";
    // 6 of 3 columns would be 510; the share is limited to 255.
    QTest::newRow("wider than the container")
        << false << 2 << 2 << QSize(6, 9) << QSize(3, 3) << hint << "Expanding 255, Expanding 255";
    // 255 / 10 is 25.5 and becomes 26; 255 / 20 is 12.75 and becomes 13.
    QTest::newRow("a tenth") << false << 2 << 2 << QSize(1, 1) << QSize(10, 20) << hint
                             << "Expanding 26, Expanding 13";
    // Differs from the label in the first row: for a table the vertical kind 0 gives Fixed, while
    // the horizontal direction stays Minimum.
    QTest::newRow("table minimum keeps its height")
        << true << 0 << 0 << unset << unset << hint << "Minimum 0, Fixed 0";
    QTest::newRow("table preferred")
        << true << 1 << 1 << unset << unset << hint << "Preferred 0, Preferred 0";
    // The table's hint is 100 x 150: its share of the container's hint.
    QTest::newRow("table share of the hint")
        << true << 2 << 2 << QSize(1, 1) << QSize(8, 8) << hint << "Expanding 64, Expanding 128";
    // A hint of 0 cannot be divided by, so the full stretch is used in its place.
    QTest::newRow("table in a container without hint")
        << true << 2 << 2 << unset << unset << QSize(0, 0) << "Expanding 255, Expanding 255";
    // 100 of 50 and 150 of 60 are more than the whole and are limited to 255, as with spans.
    QTest::newRow("table larger than the container")
        << true << 2 << 2 << unset << unset << QSize(50, 60) << "Expanding 255, Expanding 255";
    // An invalid hint gives a negative share, limited to 0.
    QTest::newRow("table in a container of no layout")
        << true << 2 << 2 << unset << unset << QSize(-1, -1) << "Expanding 0, Expanding 0";
}

void TestNodeLayout::childPolicy()
{
    QFETCH(bool, table);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    QFETCH(QSize, childSpan);
    QFETCH(QSize, containerSpan);
    QFETCH(QSize, containerHint);
    QFETCH(QString, policy);

    QWidget top;
    View view(nullptr);
    auto *container = new NGrid(&view, nullptr, 1);
    NodePointer containerPointer(container);
    auto *containerWidget = new HintWidget(&top, containerHint);
    container->setWidget(containerWidget);
    // The spans of container and child must be in place before the policy is set, since the
    // stretch is worked out from them during that call.
    setSpans(container, containerSpan.width(), containerSpan.height());

    NodePointer child(table ? static_cast<Node *>(new NTable(&view, containerPointer, 2))
                            : new NLabel(&view, containerPointer, 2));
    setSpans(child.get(), childSpan.width(), childSpan.height());
    // This is the table's hint of 100 x 150 in the hint rows: 100 / 400 * 255 = 63.75 gives 64 and
    // 150 / 300 * 255 = 127.5 gives 128. The spans of 1 in 8 set there would give 32, so the rows
    // also show that a table ignores them.
    auto *childWidget = new HintWidget(containerWidget, QSize(100, 150));
    QSizePolicy start(QSizePolicy::Preferred, QSizePolicy::Preferred);
    start.setHorizontalStretch(7);
    start.setVerticalStretch(7);
    childWidget->setSizePolicy(start);
    child->setWidget(childWidget);

    container->setChildSizePolicy(child, horizontal, vertical, false);
    QCOMPARE(policyText(childWidget), policy);
    // Membership in a list follows the requested kind alone, whatever policy and stretch came out,
    // for labels and tables alike.
    QCOMPARE(expands(container, child, Qt::Horizontal), horizontal == 2);
    QCOMPARE(expands(container, child, Qt::Vertical), vertical == 2);
}

void TestNodeLayout::hiddenTableGetsItsResizeEvents()
{
    QWidget top; // never shown
    View view(nullptr);
    NodePointer container(new NGrid(&view, nullptr, 1));
    auto *containerWidget = new HintWidget(&top, QSize(400, 300));
    container->setWidget(containerWidget);
    NodePointer table(new NTable(&view, container, 2));
    auto *tableWidget = new HintWidget(containerWidget, QSize(100, 150));
    auto *cell = new HintWidget(tableWidget);
    table->setWidget(tableWidget);
    // Qt keeps these resize events pending because the widgets are hidden, so both counters stay
    // at 0 for now.
    tableWidget->resize(200, 100);
    cell->resize(20, 10);
    QCOMPARE(tableWidget->resizes, 0);

    container->setChildSizePolicy(table, 0, 0, false);
    QCOMPARE(tableWidget->resizes, 0); // nothing measured

    // One expanding direction is enough to need the table's hint. The pending events must reach
    // the table and its cell before that, or a hint depending on the new size would be out of
    // date.
    container->setChildSizePolicy(table, 2, 0, false);
    // Asks for delivery as such and leaves open how many events arrive.
    QVERIFY(tableWidget->resizes > 0);
    QVERIFY(cell->resizes > 0);
}

void TestNodeLayout::expandingListsFollowTheLastRequest()
{
    // No node here gets a widget: the lists and the cache are kept up even when there is no size
    // policy to set.
    View view(nullptr);
    NodePointer container(new NGrid(&view, nullptr, 1));
    NodePointer a(new NLabel(&view, container, 2));
    NodePointer b(new NLabel(&view, container, 3));
    QVERIFY(!container->hasHorizontalExpandingChildren());
    QVERIFY(!container->hasVerticalExpandingChildren());

    // Fills the cache with recognisable numbers, so that the -1 afterwards proves the request
    // invalidated it.
    container->setLayoutCache(40, 50);
    container->setChildSizePolicy(a, 2, 0, false);
    QCOMPARE(container->layoutCacheWidth(), -1);
    QCOMPARE(container->layoutCacheHeight(), -1);
    QVERIFY(container->hasHorizontalExpandingChildren());
    QVERIFY(!container->hasVerticalExpandingChildren());

    container->setChildSizePolicy(b, 2, 2, false);
    container->setChildSizePolicy(a, 2, 2, false); // asked again: listed once
    // A repeated request moves the child to the end instead of listing it twice: horizontally the
    // list goes from a, b to b, a. The extra parentheses keep the comma in the braces from
    // splitting the macro's arguments.
    QCOMPARE(*container->horizontalExpandingChildren(), (QList<NodePointer>{b, a}));
    QCOMPARE(*container->verticalExpandingChildren(), (QList<NodePointer>{b, a}));

    // Kinds 0, 1 and 3 all take a child out of the list again, so the last request counts and not
    // the first one.
    container->setChildSizePolicy(a, 0, 1, false);
    container->setChildSizePolicy(b, 1, 3, false);
    QVERIFY(!container->hasHorizontalExpandingChildren());
    QVERIFY(!container->hasVerticalExpandingChildren());
}

void TestNodeLayout::removedContainerOnlyForgetsTheChild()
{
    QWidget top;
    View view(nullptr);
    NodePointer container(new NGrid(&view, nullptr, 1));
    NodePointer child(new NLabel(&view, container, 2));
    auto *childWidget = new QWidget(&top);
    child->setWidget(childWidget);
    // Puts the child into both lists first; without that, the empty lists checked below would
    // prove nothing.
    container->setChildSizePolicy(child, 2, 2, false);
    const QString before = policyText(childWidget);

    container->setLayoutCache(40, 50);
    // The same request now meets a removed container: the cache is still invalidated and the child
    // is taken off both lists, but its widget keeps the policy it had.
    container->flags().removed = true;
    container->setChildSizePolicy(child, 2, 2, false);
    container->flags().removed = false; // let the View tear it down
    QCOMPARE(container->layoutCacheWidth(), -1);
    QCOMPARE(container->layoutCacheHeight(), -1);
    QVERIFY(!container->hasHorizontalExpandingChildren());
    QVERIFY(!container->hasVerticalExpandingChildren());
    QCOMPARE(policyText(childWidget), before);

    // Nor does a removed node ask its parent, or its parent when that is gone.
    NodePointer grandChild(new NLabel(&view, child, 3));
    grandChild->setWidget(new QWidget(childWidget));
    child->flags().removed = true;
    // Even a forced request must not reach a parent that is flagged as removed. The flag is
    // cleared again before the check, as above.
    grandChild->requestSizePolicy(2, 2, true);
    child->flags().removed = false;
    QVERIFY(!child->hasHorizontalExpandingChildren());
}

void TestNodeLayout::requestConditions_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("asked");
    QTest::newRow("visible") << "visible" << false << true;
    QTest::newRow("visible, forced") << "visible" << true << true;
    // Force makes up for a hidden widget and for a missing one. It does not override a scheduled
    // show or a removed parent, which the last two rows ask for with force set.
    QTest::newRow("hidden") << "hidden" << false << false;
    QTest::newRow("hidden, forced") << "hidden" << true << true;
    QTest::newRow("no widget") << "no widget" << false << false;
    QTest::newRow("no widget, forced") << "no widget" << true << true;
    QTest::newRow("scheduling show") << "scheduling" << true << false;
    QTest::newRow("parent removed") << "parent removed" << true << false;
}

void TestNodeLayout::requestConditions()
{
    QFETCH(QString, state);
    QFETCH(bool, force);
    QFETCH(bool, asked);
    QWidget top;
    View view(nullptr);
    NodePointer container(new NGrid(&view, nullptr, 1));
    auto *containerWidget = new QWidget(&top);
    container->setWidget(containerWidget);
    NodePointer child(new NLabel(&view, container, 2));
    QWidget *childWidget = nullptr;
    // In this state childWidget stays null, and just the container's list can show whether the
    // request went through.
    if (state != QLatin1String("no widget")) {
        childWidget = new QWidget(containerWidget);
        child->setWidget(childWidget);
    }
    // Shown once the widgets exist, so that they become visible with their window. Hiding the
    // child has to come afterwards to be a state of its own.
    top.show();
    if (state == QLatin1String("hidden"))
        childWidget->hide();
    if (state == QLatin1String("scheduling"))
        child->flags().showScheduling = true;
    if (state == QLatin1String("parent removed"))
        container->flags().removed = true;

    child->requestSizePolicy(2, 0, force);
    // Both flags are cleared before the comparisons, because a failing one returns early and the
    // nodes would be torn down with the flags still set.
    container->flags().removed = false;
    child->flags().showScheduling = false;
    QCOMPARE(expands(container.get(), child, Qt::Horizontal), asked);
    if (childWidget)
        QCOMPARE(childWidget->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding, asked);
}

void TestNodeLayout::policyTravelsUpTheTree()
{
    QWidget top;
    View view(nullptr);
    auto *root = new Laid<NGrid>(&view, nullptr, 1);
    NodePointer rootPointer(root);
    auto *rootGrid = new TestGrid(&top);
    root->setWidget(rootGrid);
    // The same widget is the node's own and the one its children are laid into, so the spacer and
    // the size policy can be checked on one object.
    root->grid = rootGrid;
    setSpans(root, 10, 8);

    auto *mid = new Laid<NGrid>(&view, rootPointer, 2);
    NodePointer midPointer(mid);
    // The frame belongs to no node. It gets the middle grid's policy as well, since otherwise it
    // would keep the grid from growing inside the root.
    auto *frame = new QFrame(rootGrid); // between the two nodes' widgets
    auto *midGrid = new TestGrid(frame);
    mid->setWidget(midGrid);
    mid->grid = midGrid;
    setSpans(mid, 5, 4);

    NodePointer leaf(new NLabel(&view, midPointer, 3));
    auto *leafWidget = new QWidget(midGrid);
    leaf->setWidget(leafWidget);
    setSpans(leaf.get(), 2, 1);
    // The request below is not forced and goes up just as far as the nodes' widgets are visible.
    top.show();

    // One request runs through the whole tree: the middle grid lists the leaf, renews its spacer
    // and asks the root in turn, with kind 2 where a child expands and kind 1 where the spacer
    // fills.
    leaf->requestSizePolicy(2, 0, false);

    // The leaf takes 2 of the 5 columns of its grid.
    QCOMPARE(policyText(leafWidget), QStringLiteral("Expanding 102, Minimum 0"));
    // Nothing fills the middle grid's rows: a spacer grows downwards there,
    // which makes the grid prefer its size vertically. It takes 5 of 10.
    QVERIFY(midGrid->spacer());
    QCOMPARE(midGrid->spacer()->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(midGrid->spacer()->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    // The cell comes from the spans 5 and 4; the grid reports no used cells, so nothing pushes the
    // spacer further out.
    QCOMPARE(midGrid->spacerCell(), QPoint(5, 4));
    // 5 of the root's 10 columns are 127.5, rounded to 128.
    QCOMPARE(policyText(midGrid), QStringLiteral("Expanding 128, Preferred 0"));
    QCOMPARE(policyText(frame), QStringLiteral("Expanding 128, Preferred 0"));
    QCOMPARE(*mid->horizontalExpandingChildren(), QList<NodePointer>{leaf});
    QVERIFY(!mid->hasVerticalExpandingChildren());
    // The root listed the middle grid and, without a parent, stretches fully.
    QCOMPARE(*root->horizontalExpandingChildren(), QList<NodePointer>{midPointer});
    QVERIFY(!root->hasVerticalExpandingChildren());
    QCOMPARE(rootGrid->spacerCell(), QPoint(10, 8));
    QCOMPARE(policyText(rootGrid), QStringLiteral("Expanding 255, Preferred 0"));

    // The leaf stops expanding: the grids fill their columns with spacers
    // again and stop expanding themselves.
    leaf->requestSizePolicy(0, 0, false);
    QCOMPARE(policyText(leafWidget), QStringLiteral("Minimum 0, Minimum 0"));
    QVERIFY(!mid->hasHorizontalExpandingChildren());
    QVERIFY(!root->hasHorizontalExpandingChildren());
    QCOMPARE(midGrid->spacer()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    // The spacer that grew downwards was replaced by one that grows both ways; they must not add
    // up.
    QCOMPARE(midGrid->spacerCount(), 1);
    QCOMPARE(policyText(midGrid), QStringLiteral("Preferred 0, Preferred 0"));
    QCOMPARE(policyText(rootGrid), QStringLiteral("Preferred 0, Preferred 0"));
}

void TestNodeLayout::propagationStopsAtANodeNotShown()
{
    QWidget top;
    View view(nullptr);
    NodePointer root(new NGrid(&view, nullptr, 1));
    root->setWidget(new QWidget(&top));
    NodePointer mid(new NVBox(&view, root, 2)); // no widget of its own
    NodePointer leaf(new NLabel(&view, mid, 3));
    // The middle node has no widget, so the leaf's widget is placed directly in the root's.
    leaf->setWidget(new QWidget(root->widget()));
    top.show();

    // The leaf is visible, so its parent lists it. The VBox then has no visible widget of its own
    // and asks nobody further up.
    leaf->requestSizePolicy(2, 2, false);
    QVERIFY(expands(mid.get(), leaf, Qt::Horizontal));
    QVERIFY(!root->hasHorizontalExpandingChildren());

    // Force is passed on from node to node, so the root now learns of the VBox in both directions.
    leaf->requestSizePolicy(2, 2, true);
    QVERIFY(expands(root.get(), mid, Qt::Horizontal));
    QVERIFY(expands(root.get(), mid, Qt::Vertical));
}

void TestNodeLayout::removedNodeLeavesTheExpandingList()
{
    QWidget top;
    View view(nullptr);
    NodePointer container(new NGrid(&view, nullptr, 1));
    container->setWidget(new QWidget(&top));
    auto *image = new StretchLabel(&view, container, 2);
    NodePointer imagePointer(image);
    image->setWidget(new QWidget(container->widget()));
    NodePointer plain(new NLabel(&view, container, 3));
    plain->setWidget(new QWidget(container->widget()));
    top.show();
    image->requestSizePolicy(2, 2, false);
    plain->requestSizePolicy(2, 2, false);

    // Not stretchable: no new request is made, but a removed node must not
    // stay counted (nor kept alive) by its container.
    QPointer<Node> plainGuard = plain.get();
    plain->removeFromTree();
    QVERIFY(!expands(container.get(), plain, Qt::Horizontal));
    QVERIFY(!expands(container.get(), plain, Qt::Vertical));
    // Gives up the test's own reference. If the container's lists or the tree still held one, the
    // node would live on and the guard would not turn null.
    plain = nullptr;
    QVERIFY(!plainGuard);
    image->removeFromTree();
    QVERIFY(!expands(container.get(), imagePointer, Qt::Horizontal));
    QVERIFY(!expands(container.get(), imagePointer, Qt::Vertical));
}

void TestNodeLayout::resetLayoutRequests()
{
    QWidget top; // never shown: the View's requests are forced
    View view(nullptr);
    NodePointer root(new NGrid(&view, nullptr, 1));
    root->setWidget(new QWidget(&top));
    NodePointer mid(new NGrid(&view, root, 2));
    mid->setWidget(new QWidget(root->widget()));
    auto *image = new StretchLabel(&view, mid, 3);
    NodePointer imagePointer(image);
    image->setWidget(new QWidget(mid->widget()));
    image->kindHorizontal = 2;
    image->kindVertical = 2;
    NodePointer label(new NLabel(&view, mid, 4));
    label->setWidget(new QWidget(mid->widget()));
    // Starts the label off as expanding, so that its disappearance from the lists proves it was
    // asked again and answered 0, 0.
    mid->setChildSizePolicy(label, 2, 2, false); // expands until asked again

    // Puts the image on the View's list of nodes whose stretch has changed. The label takes the
    // other way in, an explicit layout request, and resetLayoutRequests() has to serve both.
    image->updateHidden(false, true);
    QCOMPARE(view.stretchChangedNodes(), QList<NodePointer>{imagePointer});
    view.addLayoutRequest(label);
    // Recognisable numbers in every cache show afterwards which were cleared and which were
    // measured anew.
    for (const NodePointer &node : {root, mid, imagePointer, label})
        node->setLayoutCache(40, 50);

    view.resetLayoutRequests();
    for (const NodePointer &node : {imagePointer, label}) {
        QCOMPARE(node->layoutCacheWidth(), -1);
        QCOMPARE(node->layoutCacheHeight(), -1);
    }
    // The grids measured their content again (one cell each) while asked.
    for (const NodePointer &node : {root, mid}) {
        QCOMPARE(node->layoutCacheWidth(), 1);
        QCOMPARE(node->layoutCacheHeight(), 1);
    }
    // The image's stored kinds, the label's 0, 0.
    QCOMPARE(*mid->horizontalExpandingChildren(), QList<NodePointer>{imagePointer});
    QCOMPARE(*mid->verticalExpandingChildren(), QList<NodePointer>{imagePointer});
    QCOMPARE(policyText(label->widget()), QStringLiteral("Minimum 0, Minimum 0"));
    // The request went up to the root although nothing is visible, which it would not do without
    // force.
    QCOMPARE(*root->horizontalExpandingChildren(), QList<NodePointer>{mid});
    QVERIFY(view.stretchChangedNodes().isEmpty());

    // Consumed: a second pass asks nobody.
    mid->setChildSizePolicy(imagePointer, 0, 0, false);
    view.resetLayoutRequests();
    QVERIFY(!mid->hasHorizontalExpandingChildren());
}

// --- spacers ---

void TestNodeLayout::addSpacers_data()
{
    QTest::addColumn<QString>("container"); // its tag, or "GroupInParent"
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("onlyChild"); // empty: none
    QTest::addColumn<bool>("expandsHorizontally");
    QTest::addColumn<bool>("expandsVertically");
    QTest::addColumn<bool>("gridWidget");
    // Separate from the spacer itself: the old one is taken out even when no new one follows, as
    // with children that expand both ways.
    QTest::addColumn<bool>("fills"); // the node takes its old spacer out
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");

    // expanding: which directions the children expand in ("h", "v", "hv");
    // spacer: the directions the added spacer fills.
    const auto row = [](const char *name, const char *container, const char *parent,
                        const char *onlyChild, QLatin1String expanding, bool gridWidget, bool fills,
                        QLatin1String spacer) {
        QTest::newRow(name) << QString::fromLatin1(container) << QString::fromLatin1(parent)
                            << QString::fromLatin1(onlyChild) << expanding.contains('h')
                            << expanding.contains('v') << gridWidget << fills
                            << spacer.contains('h') << spacer.contains('v');
    };
    // Contains neither letter, so it switches both directions off, for the children as well as for
    // the expected spacer.
    const QLatin1String none("");
    const QLatin1String h("h");
    const QLatin1String v("v");
    const QLatin1String hv("hv");

    row("grid, nothing expands", "Grid", "Grid", "", none, true, true, hv);
    row("grid, a child expands horizontally", "Grid", "Grid", "", h, true, true, v);
    row("grid, a child expands vertically", "Grid", "Grid", "", v, true, true, h);
    row("grid, children expand both ways", "Grid", "Grid", "", hv, true, true, none);
    // Without a layout widget there is nothing to put a spacer in, and both directions are
    // reported as not filled.
    row("grid without grid widget", "Grid", "Grid", "", none, false, false, none);
    row("scroll grid", "ScrollGrid", "Grid", "", none, true, true, hv);
    row("boxed group", "Group", "Grid", "", none, true, true, hv);
    // The children of such a group live in the parent's grid, so the group must leave that grid's
    // spacer alone and add none.
    row("group in the parent grid", "GroupInParent", "Grid", "", none, true, false, none);
    row("group in the parent group", "GroupInParent", "Group", "", none, true, false, none);
    // Children in the parent are honoured only inside a Group or a Grid.
    // Such a group is boxed; outside any grid it fills nothing.
    row("group asking for its parent's grid in a VBox", "GroupInParent", "VBox", "", none, true,
        true, none);
    row("hbox", "HBox", "Grid", "", none, true, false, none);
    row("label", "Label", "Grid", "", none, true, false, none);
    // A boxed group as the single child stops the grid from adding a spacer at all. A group using
    // this grid for its children does not, nor does a label, as the next two rows show.
    row("grid holding only a boxed group", "Grid", "Grid", "Group", none, true, false, none);
    row("grid holding only a group in its grid", "Grid", "Grid", "GroupInParent", none, true, true,
        hv);
    row("grid holding only a label", "Grid", "Grid", "Label", none, true, true, hv);
}

void TestNodeLayout::addSpacers()
{
    QFETCH(QString, container);
    QFETCH(QString, parent);
    QFETCH(QString, onlyChild);
    QFETCH(bool, expandsHorizontally);
    QFETCH(bool, expandsVertically);
    QFETCH(bool, gridWidget);
    QFETCH(bool, fills);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);

    QWidget top;
    View view(nullptr);
    NodePointer parentNode;
    if (parent == QLatin1String("Grid"))
        parentNode = NodePointer(new NGrid(&view, nullptr, 1));
    else if (parent == QLatin1String("Group"))
        parentNode = NodePointer(new NGroup(&view, nullptr, 1));
    else
        parentNode = NodePointer(new NVBox(&view, nullptr, 1));
    auto *grid = new TestGrid(&top);
    Node *node = nullptr;
    QPointer<QWidget> *layoutWidget = nullptr;
    // Generic because the Laid classes share no base that has the grid field. The node and the
    // address of its field are kept separately, so the rest of the test needs no concrete type.
    const auto laid = [&](auto *created) {
        node = created;
        layoutWidget = &created->grid;
    };
    if (container == QLatin1String("Grid"))
        laid(new Laid<NGrid>(&view, parentNode, 2));
    else if (container == QLatin1String("ScrollGrid"))
        laid(new Laid<NScrollGrid>(&view, parentNode, 2));
    else if (container.startsWith(QLatin1String("Group")))
        laid(new Laid<NGroup>(&view, parentNode, 2));
    else if (container == QLatin1String("HBox"))
        laid(new Laid<NHBox>(&view, parentNode, 2));
    else
        laid(new Laid<NLabel>(&view, parentNode, 2));
    NodePointer nodePointer(node);
    if (container == QLatin1String("GroupInParent"))
        node->setAttribute(attr::gridChildrenInParent, QStringLiteral("1"));
    // When the row wants no grid widget, the TestGrid still exists but is not attached, and it
    // must stay without a spacer.
    if (gridWidget)
        *layoutWidget = grid;

    if (onlyChild == QLatin1String("Label")) {
        NodePointer(new NLabel(&view, nodePointer, 3));
    } else if (onlyChild.startsWith(QLatin1String("Group"))) {
        // The pointer goes out of scope right away; the child lives on through its parent, which
        // the row with a boxed group depends on.
        NodePointer group(new NGroup(&view, nodePointer, 3));
        if (onlyChild == QLatin1String("GroupInParent"))
            group->setAttribute(attr::gridChildrenInParent, QStringLiteral("1"));
    }
    // The lists hold whatever the children asked for; no child is needed.
    if (expandsHorizontally)
        node->horizontalExpandingChildren(true)->append(parentNode);
    if (expandsVertically)
        node->verticalExpandingChildren(true)->append(parentNode);

    // Both start as the opposite of what is expected, so an output that addSpacers() does not
    // write fails the test.
    bool h = !horizontal;
    bool v = !vertical;
    node->addSpacers(h, v);
    QCOMPARE(h, horizontal);
    QCOMPARE(v, vertical);
    QSpacerItem *spacer = grid->spacer();
    QCOMPARE(spacer != nullptr, horizontal || vertical);
    if (spacer) {
        // The spacer takes no room of its own and just stretches. In a direction that a child
        // already fills it is Fixed, so it does not compete for the space.
        QCOMPARE(spacer->sizeHint(), QSize(0, 0));
        QCOMPARE(spacer->sizePolicy().horizontalPolicy(),
                 horizontal ? QSizePolicy::Expanding : QSizePolicy::Fixed);
        QCOMPARE(spacer->sizePolicy().verticalPolicy(),
                 vertical ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    }
    // A node that fills its grid removes the old spacer exactly once per call, and the others must
    // not touch it.
    QCOMPARE(grid->removals, fills ? 1 : 0);
}

void TestNodeLayout::spacerCellAndReplacement()
{
    QWidget top;
    View view(nullptr);
    auto *node = new Laid<NGrid>(&view, nullptr, 1);
    NodePointer pointer(node);
    auto *grid = new TestGrid(&top);
    node->grid = grid;
    bool h = false;
    bool v = false;

    // Neither spans nor children: the first cell.
    node->addSpacers(h, v);
    // The raw attributes count here, not the effective spans: those are 1 when nothing is set and
    // would move the spacer to (1, 1).
    QCOMPARE(grid->spacerCell(), QPoint(0, 0));

    // Past the children's block, and at least at the node's own spans.
    grid->lastRow = 4;
    grid->lastColumn = 2;
    // The larger value wins in each direction: column max(2 + 1, 7) = 7 and row max(4 + 1, 3) = 5.
    setSpans(node, 7, 3);
    node->addSpacers(h, v);
    QCOMPARE(grid->spacerCell(), QPoint(7, 5));
    QCOMPARE(grid->spacerCount(), 1);

    // Now the other way round: column max(11 + 1, 7) = 12 and row max(1 + 1, 3) = 3.
    grid->lastRow = 1;
    grid->lastColumn = 11;
    node->addSpacers(h, v);
    QCOMPARE(grid->spacerCell(), QPoint(12, 3));
    QCOMPARE(grid->spacerCount(), 1);

    // Everything expands: the old spacer goes and none takes its place.
    node->horizontalExpandingChildren(true)->append(pointer);
    // Any entry makes a direction count as expanding, so the node simply lists itself.
    node->verticalExpandingChildren(true)->append(pointer);
    node->addSpacers(h, v);
    QCOMPARE(grid->spacerCount(), 0);
    // The lists hold owning pointers, so a node listed in itself would keep itself alive. They are
    // emptied before the test ends to break that cycle.
    node->horizontalExpandingChildren()->clear();
    node->verticalExpandingChildren()->clear();
}

// The moc output is included after the class because Q_OBJECT is used in a source file and the
// generated code needs the full definition.
MOX_TEST_MAIN(TestNodeLayout)
#include "tst_nodelayout.moc"

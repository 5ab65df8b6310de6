#include "view/nodes/ngrid.h"

#include "view/compat/ngridprivatecompat.h"
#include "view/compat/ngridprivatemodern.h"
#include "view/core/auivocabulary.h"
#include "view/nodes/ngroup.h"
#include "view/nodes/nwindow.h"
#include "view/styles/styleregistry.h"
#include "view/tables/nmatrix.h"
#include "view/widget/wbasegrid.h"

#include <QFormLayout>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

const QString gridLayoutSuffix = QStringLiteral("_GridLayout");
const QString formLayoutSuffix = QStringLiteral("_GridFormLayout");
const QString buddySuffix = QStringLiteral("_Buddy");
const QString formLayoutType = QStringLiteral("form");

// Background colours of a grid go to its Window role.
constexpr int windowBackgroundRole = 2;
constexpr int compactGroupMargin = 3;

} // namespace

NGrid::NGrid(View *view, const NodePointer &parent, int id)
    : AuiGrid(view, parent, id)
{}

NGrid::~NGrid() = default;

NGridPrivate *NGrid::strategy() const
{
    return static_cast<NGridPrivate *>(compatPrivate());
}

QFormLayout *NGrid::formLayout() const
{
    return m_formLayoutHost ? qobject_cast<QFormLayout *>(m_formLayoutHost->layout()) : nullptr;
}

const char *NGrid::elementName() const
{
    return aui::tag::Grid;
}

bool NGrid::isTraditional() const
{
    return strategy() && strategy()->isCompat();
}

void NGrid::createPrivate()
{
    bool traditional = false;
    if (auto *enclosing = dynamic_cast<CompatNode *>(form().get()))
        traditional = enclosing->compatPrivate() && enclosing->compatPrivate()->isCompat();
    if (traditional)
        setCompatPrivate(new NGridPrivateCompat(this));
    else
        setCompatPrivate(new NGridPrivateModern(this));
}

void NGrid::removing()
{
    deleteCompatPrivate();
    AuiGrid::removing();
}

QSize NGrid::gridSize()
{
    if (layoutCacheWidth() >= 0 && layoutCacheHeight() >= 0)
        return QSize(layoutCacheWidth(), layoutCacheHeight());
    const QSize size = computeGridSize();
    setLayoutCache(size.width(), size.height());
    return size;
}

// The content size is cached in the node; filling the cache is no change
// that a caller of a const query could see.
int NGrid::effectiveGridWidth() const
{
    return std::max(AuiGrid::effectiveGridWidth(), const_cast<NGrid *>(this)->gridSize().width());
}

int NGrid::effectiveGridHeight() const
{
    return std::max(AuiGrid::effectiveGridHeight(), const_cast<NGrid *>(this)->gridSize().height());
}

WBaseGrid *NGrid::createGridWidget(QWidget *parent, const QString &name, const QString &layoutName)
{
    return strategy() ? strategy()->createGridWidget(parent, name, layoutName) : nullptr;
}

void NGrid::placeChildWidget(const NodePointer &child, QWidget *widget, bool add, WBaseGrid *grid)
{
    if (strategy())
        strategy()->placeChildWidget(child, widget, add, grid);
}

bool NGrid::childSpanContains(const NodePointer &child, const QPoint &globalPoint) const
{
    return strategy() && strategy()->childSpanContains(child, globalPoint);
}

void NGrid::applyColors(const QColor &foreground, const QColor &background)
{
    if (strategy())
        strategy()->applyColors(foreground, background);
}

void NGrid::createView()
{
    if (!compatPrivate())
        createPrivate();
    const QString name = qaObjectName();
    const NodePointer &parent = parentNode();
    WBaseGrid *grid =
        createGridWidget(parent ? parent->widget() : nullptr, name, name + gridLayoutSuffix);
    if (!grid)
        return;
    setGridWidget(grid);
    setWidget(grid);
    grid->setProperty("bgRoleProperty", windowBackgroundRole);
    grid->setAcceptDrops(true);

    QString layoutType;
    styleAttribute(layoutType, StyleAttribute::layoutType, nullptr);
    if (layoutType == formLayoutType) {
        auto *host = new QWidget(grid);
        host->setContentsMargins(0, 0, 0, 0);
        host->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        host->setObjectName(name + formLayoutSuffix);
        auto *layout = new QFormLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        layout->setRowWrapPolicy(QFormLayout::WrapLongRows);
        grid->addWidget(host, 0, 0);
        m_formLayoutHost = host;
    }
    if (parent)
        parent->childCreated(NodePointer(this));
}

namespace {

// A screen array laid out as fields puts its cells into its grid's rows and
// holds no row of its own.
QList<NodePointer> fieldCells(const Node *node)
{
    const auto *matrix = dynamic_cast<const NMatrix *>(node);
    const NodePointer list = matrix && matrix->isFieldMode() ? matrix->valueList() : NodePointer();
    return list ? list->childNodes() : QList<NodePointer>();
}

bool inLayout(const QFormLayout *layout, const NodePointer &node)
{
    return node->widget() && layout->indexOf(node->widget()) >= 0;
}

// The rows a child of the grid holds now: a hidden field gave its row back.
// A copy of a row template stands for its source's cells, which count where
// they are in this layout.
int heldRows(const QFormLayout *layout, const NodePointer &node)
{
    int rows = node->flags().laidOut ? 1 : 0;
    const NodePointer &source = node->cloneSource() ? node->cloneSource() : node;
    for (const NodePointer &cell : fieldCells(source.get()))
        rows += inLayout(layout, cell) ? 1 : 0;
    return rows;
}

} // namespace

int NGrid::formRowOf(const NodePointer &child) const
{
    const QFormLayout *layout = formLayout();
    if (!layout)
        return -1;
    // A screen array's cell stands among the grid's children where its array
    // does, in this grid or in the row template this grid copies.
    const Node *holder = childHolding(child.get());
    if (!holder)
        return -1;
    const bool countSpacers = holder->tag() == aui::tag::SpacerItem;
    int row = 0;
    for (const NodePointer &sibling : childNodes()) {
        if (sibling.get() == holder || sibling->cloneSource().get() == holder)
            break;
        if (countSpacers || sibling->tag() != aui::tag::SpacerItem)
            row += heldRows(layout, sibling);
    }
    if (holder != child.get()) {
        for (const NodePointer &cell : fieldCells(holder)) {
            if (cell == child)
                break;
            row += inLayout(layout, cell) ? 1 : 0;
        }
    }
    return row;
}

void NGrid::insertFormRow(const NodePointer &child, QWidget *widget)
{
    QFormLayout *layout = formLayout();
    if (!layout || layout->indexOf(widget) >= 0)
        return;
    QString text;
    if (child->hasText() && child->isSetText())
        text = child->getText();
    layout->insertRow(formRowOf(child), text, widget);
    if (QWidget *label = layout->labelForField(widget)) {
        label->setObjectName(widget->objectName() + buddySuffix);
        child->attachLabelWidget(label);
    }
}

void NGrid::removeFormRow(QWidget *widget)
{
    QFormLayout *layout = formLayout();
    if (!layout || layout->indexOf(widget) < 0)
        return;
    QWidget *label = layout->labelForField(widget);
    // The whole row goes, and with it the label that the layout made: the
    // next insertion makes both anew, so a field shown and hidden again and
    // again leaves no empty rows and hidden labels behind.
    const QFormLayout::TakeRowResult taken = layout->takeRow(widget);
    delete taken.labelItem;
    delete taken.fieldItem;
    if (label) {
        label->hide();
        label->deleteLater();
    }
    widget->hide();
}

void NGrid::insertChildWidget(const NodePointer &child, int flag)
{
    if (!child || child->flags().laidOut)
        return;
    if (!m_formLayoutHost) {
        GriddedNode::insertChildWidget(child, flag);
        return;
    }
    // A screen array laid out as fields takes this grid's widget as its own.
    QWidget *widget = child->widget();
    if (!widget || widget == this->widget())
        return;
    insertFormRow(child, widget);
    child->flags().laidOut = true;
}

void NGrid::removeChildWidget(const NodePointer &child)
{
    if (!child || !child->flags().laidOut)
        return;
    if (!m_formLayoutHost) {
        GriddedNode::removeChildWidget(child);
        return;
    }
    if (QWidget *widget = child->widget())
        removeFormRow(widget);
    child->flags().laidOut = false;
}

// The label the form layout made stays in its row when the field's widget
// goes: the row goes with the field.
void NGrid::childRemoving(const NodePointer &child)
{
    if (m_formLayoutHost)
        removeChildWidget(child);
}

QList<QPair<int, int>> NGrid::compactGroupMargins(const QList<NodePointer> &groups)
{
    // 64 bits: the runtime's position and span must not wrap when added.
    const auto rightEdge = [](const NodePointer &group) {
        return qint64(group->getPosX()) + group->getGridWidth();
    };
    int leftmost = 0;
    qint64 rightmost = 0;
    for (const NodePointer &group : groups) {
        leftmost = std::min(leftmost, group->getPosX());
        rightmost = std::max(rightmost, rightEdge(group));
    }
    QList<QPair<int, int>> margins;
    margins.reserve(groups.size());
    for (const NodePointer &group : groups) {
        margins.append({leftmost < group->getPosX() ? compactGroupMargin : 0,
                        rightEdge(group) < rightmost ? compactGroupMargin : 0});
    }
    return margins;
}

void NGrid::afterChildrenBuilt()
{
    if (isTraditional())
        return;
    bool horizontal = false;
    bool vertical = false;
    addSpacers(horizontal, vertical);
    if (layoutSpacingMode(window(), nullptr) != aui::val::compact)
        return;
    const QList<NodePointer> groups = childrenByTag(aui::tag::Group, false);
    const QList<QPair<int, int>> margins = compactGroupMargins(groups);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        auto *group = dynamic_cast<NGroup *>(groups.at(i).get());
        QWidget *frame = group ? group->frame() : nullptr;
        if (!frame)
            continue;
        const QMargins current = frame->contentsMargins();
        frame->setContentsMargins(margins.at(i).first, current.top(), margins.at(i).second,
                                  current.bottom());
    }
}

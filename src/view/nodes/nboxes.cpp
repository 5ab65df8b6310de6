// The views of the HBox, VBox and HLine elements.
#include "view/core/auivocabulary.h"
#include "view/nodes/nhbox.h"
#include "view/nodes/nhline.h"
#include "view/nodes/nvbox.h"
#include "view/tables/nscrollgrid.h"
#include "view/widget/wboxlayout.h"

#include <QFrame>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <functional>

namespace {

// The box size is worked out once and kept in the cell-size cache until a
// child's size policy clears it.
QSize cachedBoxSize(const Node *node, const std::function<QSize()> &compute)
{
    // The callers are const getters, so the cast is what lets the first of them fill the cache.
    auto *self = const_cast<Node *>(node);
    // A negative side means that nothing is cached yet. Both sides are refilled together, so
    // clearing one of them is enough to force a new calculation.
    if (self->layoutCacheWidth() < 0 || self->layoutCacheHeight() < 0) {
        const QSize size = compute();
        self->setLayoutCache(size.width(), size.height());
    }
    return QSize(self->layoutCacheWidth(), self->layoutCacheHeight());
}

QString boxName(const Node *node)
{
    // The parent's object name comes first, so a node "b" inside a widget "p" becomes "p_b".
    // Without a parent widget the prefix is empty and the name is "_b".
    const NodePointer &parent = node->parentNode();
    const QWidget *parentWidget = parent ? parent->widget() : nullptr;
    return (parentWidget ? parentWidget->objectName() : QString()) + QLatin1Char('_') +
           node->qaObjectName();
}

} // namespace

// --- HBox ---

int NHBox::effectiveGridWidth() const
{
    // Width and height share one cache entry, so whichever getter is asked first works out both.
    // The result is never smaller than what the base class reports.
    const QSize size = cachedBoxSize(this, [this] { return boxSize(Qt::Horizontal); });
    return std::max(AuiHBox::effectiveGridWidth(), size.width());
}

int NHBox::effectiveGridHeight() const
{
    const QSize size = cachedBoxSize(this, [this] { return boxSize(Qt::Horizontal); });
    return std::max(AuiHBox::effectiveGridHeight(), size.height());
}

void NHBox::createView()
{
    QString name = boxName(this);
    // Index 0 keeps the plain name, while index 2 turns "p_b" into "p_b_2".
    if (containerIndex() > 0)
        name += QLatin1Char('_') + QString::number(containerIndex());
    createBoxWidgets(Qt::Horizontal, name);
    // font() reads this flag to decide whether the box takes its parent's font.
    for (const NodePointer &child : childNodes()) {
        if (child->tag() == aui::tag::SpacerItem)
            setHasSpacerItemChild(true);
    }
    // With no parent the cast yields null and the layout keeps its usual constraint.
    // SetMinAndMaxSize makes the layout hold its widget between the layout's own minimum and
    // maximum size.
    const auto *scrollGrid = dynamic_cast<const NScrollGrid *>(parentNode().get());
    if (scrollGrid && scrollGrid->isResizable() && boxLayout())
        boxLayout()->setSizeConstraint(QLayout::SetMinAndMaxSize);
}

QFont NHBox::font()
{
    // A box with a spacer item takes the parent's font even if it has a widget of its own. The
    // node's own font is the last resort, before the widget exists.
    if (hasSpacerItemChild() && parentNode())
        return parentNode()->font();
    if (const QWidget *w = widget())
        return w->font();
    return ownFont();
}

// --- VBox ---

int NVBox::getGridHeight() const
{
    // The sum is kept in 64 bits so that it cannot wrap before it is clamped to int. Children of 2
    // and 3 rows give 5 when the base class says 4, but 6 when the base class says 6.
    qint64 sum = 0;
    for (const NodePointer &child : childNodes())
        sum += child->getGridHeight();
    return int(
        std::clamp<qint64>(std::max<qint64>(AuiVBox::getGridHeight(), sum), INT_MIN, INT_MAX));
}

int NVBox::effectiveGridWidth() const
{
    const QSize size = cachedBoxSize(this, [this] { return boxSize(Qt::Vertical); });
    return std::max(AuiVBox::effectiveGridWidth(), size.width());
}

int NVBox::effectiveGridHeight() const
{
    const QSize size = cachedBoxSize(this, [this] { return boxSize(Qt::Vertical); });
    return std::max(AuiVBox::effectiveGridHeight(), size.height());
}

void NVBox::createView()
{
    createBoxWidgets(Qt::Vertical, boxName(this));
}

// --- HLine ---

void NHLine::createView()
{
    const NodePointer &parent = parentNode();
    auto *line = new QFrame(parent ? parent->widget() : nullptr);
    line->setObjectName(qaObjectName());
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    setWidget(line);
    // The parent is told last, when widget() already returns the line.
    if (parent)
        parent->childCreated(NodePointer(this));
}

// Layout of a node: cell spans and character sizes from its attributes, the
// size policies and stretch that containers give their children's widgets,
// and the spacer that fills a grid's free space.
#include "view/core/node.h"

#include "common/defaultvalues.h"
#include "common/keywords.h"
#include "common/textutils.h"
#include "common/widgetutils.h"
#include "view/core/auivocabulary.h"
#include "view/core/viewconstants.h"
#include "view/nodes/griddednode.h"
#include "view/nodes/nhbox.h"
#include "view/widget/wbasegrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QSize>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxStretch = 255;

// Grid span from a width or height text and the grid attribute: a plain
// number in the text wins over the grid value; pixel sizes do not count.
int effectiveGridSpan(bool hasText, bool textSet, const QString &text, bool hasGrid, bool gridSet,
                      int grid)
{
    int span = hasGrid && gridSet ? grid : 0;
    const QString &size = hasText && textSet ? text : emptyString();
    if (!size.isEmpty() && !size.contains(Keyword::unitPixels, Qt::CaseInsensitive))
        span = size.toInt();
    return span < 2 ? 1 : span;
}

// A share of the container's span or size as a stretch factor.
int stretchOf(double ratio)
{
    return int(std::clamp(std::lround(ratio * MaxStretch), 0L, long(MaxStretch)));
}

// An empty container hint must not divide by zero. An invalid one (-1, a
// widget without layout) gives a negative share, which the limit makes 0.
int hintDivisor(int extent)
{
    return extent == 0 ? 1 : extent;
}

void applyPolicy(QSizePolicy &policy, Qt::Orientation direction, QSizePolicy::Policy kind,
                 int stretch)
{
    if (direction == Qt::Horizontal) {
        policy.setHorizontalPolicy(kind);
        if (stretch >= 0)
            policy.setHorizontalStretch(stretch);
    } else {
        policy.setVerticalPolicy(kind);
        if (stretch >= 0)
            policy.setVerticalStretch(stretch);
    }
}

// The policy of one direction of a child's widget. expandingStretch is asked
// only for kind 2, since measuring a table may deliver its resize events.
template<typename Stretch>
void applyChildKind(QSizePolicy &policy, Qt::Orientation direction, int kind, bool table,
                    Stretch expandingStretch)
{
    switch (kind) {
    case 0:
        // A table keeps its height; it scrolls instead of growing.
        applyPolicy(policy, direction,
                    table && direction == Qt::Vertical ? QSizePolicy::Fixed : QSizePolicy::Minimum,
                    0);
        break;
    case 1:
        applyPolicy(policy, direction, QSizePolicy::Preferred, 0);
        break;
    case 2:
        applyPolicy(policy, direction, QSizePolicy::Expanding, expandingStretch());
        break;
    default:
        applyPolicy(policy, direction, QSizePolicy::Fixed, -1);
        break;
    }
}

} // namespace

// --- cell spans and character metrics ---

int Node::effectiveGridWidth() const
{
    return effectiveGridSpan(hasWidth(), isSetWidth(), getWidth(), hasGridWidth(), isSetGridWidth(),
                             getGridWidth());
}

int Node::effectiveGridHeight() const
{
    return effectiveGridSpan(hasHeight(), isSetHeight(), getHeight(), hasGridHeight(),
                             isSetGridHeight(), getGridHeight());
}

const QString &Node::mString(int n)
{
    static const QString strings[] = {QString(),
                                      QStringLiteral("M"),
                                      QStringLiteral("MM"),
                                      QStringLiteral("MMM"),
                                      QStringLiteral("MMMM"),
                                      QStringLiteral("MMMMM"),
                                      QStringLiteral("MMMMMM")};
    return n >= 0 && n <= 5 ? strings[n] : strings[6];
}

int Node::widthOfCharacters(const QFontMetrics &metrics, int n) const
{
    if (n < 7)
        return metrics.horizontalAdvance(mString(n));
    // A runtime may send any width: past a few thousand characters the
    // digits are counted, not laid out, and the result stays a widget size.
    constexpr int laidOutLimit = 4096;
    if (n <= laidOutLimit)
        return metrics.horizontalAdvance(mString(6) + QString(n - 6, QLatin1Char('0')));
    const qint64 width =
        metrics.horizontalAdvance(mString(6) + QString(laidOutLimit - 6, QLatin1Char('0'))) +
        qint64(n - laidOutLimit) * metrics.horizontalAdvance(QLatin1Char('0'));
    return int(qMin<qint64>(width, QWIDGETSIZE_MAX));
}

int Node::textWidth(const QFontMetrics &metrics, int n) const
{
    if (hasSample() && isSetSample() && !getSample().isEmpty()) {
        const QString &sample = getSample();
        const int w = metrics.horizontalAdvance(sample);
        const qsizetype length = sample.size();
        if (n == length)
            return w;
        // 64 bits: a long sample in a wide font must not overflow.
        return int(qint64(n) * w / length);
    }
    return widthOfCharacters(metrics, n);
}

int Node::heightOfLines(const QFontMetrics &metrics, int n) const
{
    return n * metrics.lineSpacing();
}

int Node::formSpacing()
{
    const NodePointer enclosing = form();
    if (enclosing && enclosing->isAttributeSet(aui::attr::spacing)) {
        QString spacing;
        enclosing->getAttribute(spacing, aui::attr::spacing);
        if (spacing == ViewText::spacingNormal)
            return 6;
    }
    return 3;
}

// --- keywords ---

void Node::stretchKinds(const QString &value, int &horizontal, int &vertical)
{
    horizontal = value == Keyword::stretchX || value == Keyword::stretchBoth ? 2 : 0;
    vertical = value == Keyword::stretchY || value == Keyword::stretchBoth ? 2 : 0;
}

int Node::sizeKeywordToUnits(const QString &keyword)
{
    if (isFalseString(keyword))
        return 0;
    if (keyword == Keyword::sizeTiny)
        return 2;
    if (keyword == Keyword::sizeSmall)
        return 4;
    if (keyword == Keyword::sizeLarge)
        return 10;
    if (keyword == Keyword::sizeHuge)
        return 16;
    return 6;
}

QSize Node::sizeKeywordToPixels(const QString &keyword, double factor)
{
    double scale = 1;
    // A font sized in pixels has no point size to scale by.
    const double points = QApplication::font().pointSizeF();
    if (factor != 0 && points > 0)
        scale = factor / points;
    double width = 180;
    double height = 280;
    if (keyword == Keyword::sizeTiny) {
        width = 60;
        height = 100;
    } else if (keyword == Keyword::sizeSmall) {
        width = 120;
        height = 190;
    } else if (keyword == Keyword::sizeLarge) {
        width = 240;
        height = 370;
    } else if (keyword == Keyword::sizeHuge) {
        width = 300;
        height = 460;
    }
    return QSize(int(width * scale), int(height * scale));
}

// --- size policies ---

QWidget *Node::parentLayoutWidget() const
{
    if (!m_parent)
        return nullptr;
    if (m_parent->tag() == aui::tag::VBox)
        return nullptr;
    if (m_parent->tag() == aui::tag::HBox) {
        const auto *box = dynamic_cast<const NHBox *>(m_parent.get());
        if (!box || !box->hasSpacerItemChild())
            return nullptr;
    }
    for (const Node *node = m_parent.get(); node; node = node->m_parent.get()) {
        if (QWidget *w = node->layoutWidget())
            return w;
    }
    return nullptr;
}

void Node::requestSizePolicy(int horizontal, int vertical, bool force)
{
    const QWidget *w = widget();
    if ((!w || !w->isVisible()) && !force)
        return;
    if (!m_parent || m_parent->m_flags.removed || m_flags.showScheduling)
        return;
    // The parent may run code that releases this node's last other holder.
    const NodePointer self(this);
    m_parent->setChildSizePolicy(self, horizontal, vertical, force);
}

void Node::setChildSizePolicy(const NodePointer &child, int horizontal, int vertical, bool force)
{
    m_layoutCache[0] = -1;
    m_layoutCache[1] = -1;
    if (m_horizontalExpandingChildren)
        m_horizontalExpandingChildren->removeAll(child);
    if (m_verticalExpandingChildren)
        m_verticalExpandingChildren->removeAll(child);
    if (m_flags.removed || !child)
        return;
    if (horizontal == 2)
        horizontalExpandingChildren(true)->append(child);
    if (vertical == 2)
        verticalExpandingChildren(true)->append(child);

    if (QWidget *childWidget = child->widget()) {
        const bool table = child->tag() == aui::tag::Table;
        // A table's share of the container is measured from the size hints.
        auto tableShare = [&](Qt::Orientation direction) {
            if (!childWidget->isVisible())
                sendResizeEvents(childWidget, true);
            const QSize hint = childWidget->sizeHint();
            const QWidget *own = widget();
            const QSize ownHint = own ? own->sizeHint() : QSize(0, 0);
            if (direction == Qt::Horizontal)
                return stretchOf(double(hint.width()) / hintDivisor(ownHint.width()));
            return stretchOf(double(hint.height()) / hintDivisor(ownHint.height()));
        };
        QSizePolicy policy = childWidget->sizePolicy();
        applyChildKind(policy, Qt::Horizontal, horizontal, table, [&]() {
            if (table)
                return tableShare(Qt::Horizontal);
            return stretchOf(double(child->effectiveGridWidth()) / effectiveGridWidth());
        });
        applyChildKind(policy, Qt::Vertical, vertical, table, [&]() {
            if (table)
                return tableShare(Qt::Vertical);
            return stretchOf(double(child->effectiveGridHeight()) / effectiveGridHeight());
        });
        childWidget->setSizePolicy(policy);
    }

    bool horizontalSpacer = false;
    bool verticalSpacer = false;
    addSpacers(horizontalSpacer, verticalSpacer);

    int ownHorizontal = horizontalSpacer ? 1 : 0;
    int horizontalStretch = 0;
    if (hasHorizontalExpandingChildren()) {
        ownHorizontal = 2;
        horizontalStretch =
            m_parent ? stretchOf(double(effectiveGridWidth()) / m_parent->effectiveGridWidth())
                     : MaxStretch;
    }
    int ownVertical = verticalSpacer ? 1 : 0;
    int verticalStretch = 0;
    if (hasVerticalExpandingChildren()) {
        ownVertical = 2;
        verticalStretch =
            m_parent ? stretchOf(double(effectiveGridHeight()) / m_parent->effectiveGridHeight())
                     : MaxStretch;
    }
    const auto kindPolicy = [](int kind) {
        return kind == 2   ? QSizePolicy::Expanding
               : kind == 1 ? QSizePolicy::Preferred
                           : QSizePolicy::Minimum;
    };
    // The widgets between this node's widget and the parent's (frames, scroll
    // areas) carry the same policy, or they would hold the node back.
    const QWidget *stop = m_parent ? m_parent->widget() : nullptr;
    for (QWidget *w = widget(); w && w != stop; w = w->parentWidget()) {
        QSizePolicy policy = w->sizePolicy();
        applyPolicy(policy, Qt::Horizontal, kindPolicy(ownHorizontal), horizontalStretch);
        applyPolicy(policy, Qt::Vertical, kindPolicy(ownVertical), verticalStretch);
        w->setSizePolicy(policy);
    }

    requestSizePolicy(ownHorizontal, ownVertical, force);
}

// --- spacers ---

void Node::addSpacers(bool &horizontal, bool &vertical)
{
    horizontal = false;
    vertical = false;
    const char *const ownTag = tag();
    if (ownTag == aui::tag::Group) {
        // A group laid out in its parent's grid has no grid of its own to fill.
        const auto *group = dynamic_cast<const GriddedNode *>(this);
        if (!group || group->inheritsPosition())
            return;
    } else if (ownTag != aui::tag::Grid && ownTag != aui::tag::ScrollGrid) {
        return;
    }
    if (m_children.size() == 1 && m_children.first()->tag() == aui::tag::Group) {
        const auto *group = dynamic_cast<const GriddedNode *>(m_children.first().get());
        if (!group || !group->inheritsPosition())
            return;
    }
    auto *grid = qobject_cast<WBaseGrid *>(layoutWidget());
    if (!grid)
        return;
    horizontal = !hasHorizontalExpandingChildren();
    vertical = !hasVerticalExpandingChildren();
    grid->removeSpacerItem();
    if (!horizontal && !vertical)
        return;
    const int row = std::max(hasGridHeight() && isSetGridHeight() ? getGridHeight() : 0,
                             grid->lastUsedRow() + 1);
    const int column = std::max(hasGridWidth() && isSetGridWidth() ? getGridWidth() : 0,
                                grid->lastUsedColumn() + 1);
    grid->addSpacerItem(new QSpacerItem(0, 0,
                                        horizontal ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                                        vertical ? QSizePolicy::Expanding : QSizePolicy::Fixed),
                        row, column);
}

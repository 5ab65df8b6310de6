#include "view/nodes/boxcontainer.h"

#include "common/textutils.h"
#include "config/settingsmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nspaceritem.h"
#include "view/styles/styleregistry.h"
#include "view/tables/nmatrix.h"
#include "view/tables/nscrollgrid.h"
#include "view/widget/wboxlayout.h"
#include "view/widget/wsplitter.h"

#include <QSet>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace {

bool isSpacerItem(const NodePointer &node)
{
    return node && node->tag() == aui::tag::SpacerItem;
}

} // namespace

BoxContainer::BoxContainer(View *view, const NodePointer &parent, int id, const char *tag)
    : Node(view, parent, id, tag)
{}

BoxContainer::~BoxContainer() = default;

QSplitter *BoxContainer::splitterWidget() const
{
    return m_splitter ? qobject_cast<QSplitter *>(widget()) : nullptr;
}

QString BoxContainer::splitterKey() const
{
    QString group = formName();
    if (hasTag() && isSetTag() && !getTag().isEmpty())
        group += QLatin1Char('.') + getTag();
    return QLatin1String("Forms/Splitters/") + View::settingsGroupName(group) + QLatin1Char('/');
}

int BoxContainer::logicalPosition(const NodePointer &child, bool countSpacers)
{
    const NodePointer &parent = child ? child->parentNode() : NodePointer();
    if (!parent)
        return 0;
    countSpacers = countSpacers || isSpacerItem(child);
    int position = 0;
    for (const NodePointer &sibling : parent->childNodes()) {
        if (sibling == child)
            break;
        if (countSpacers || !isSpacerItem(sibling))
            ++position;
    }
    return position;
}

// Where a child goes in the box layout: after every item the layout holds
// now for the children before it. A screen array laid out as fields has no
// widget of its own and puts its cells here, each after its earlier cells;
// a copy of a row template stands for its source's cells.
int BoxContainer::layoutPosition(const NodePointer &child) const
{
    const Node *holder = childHolding(child.get());
    if (!holder)
        return m_boxLayout->count();
    QSet<const QWidget *> widgets;
    QSet<const QLayoutItem *> items;
    const auto addCells = [&widgets](const Node *node, const NodePointer &stop) {
        const auto *matrix = dynamic_cast<const NMatrix *>(node);
        if (!matrix || !matrix->isFieldMode() || !matrix->valueList())
            return;
        for (const NodePointer &cell : matrix->valueList()->childNodes()) {
            if (cell == stop)
                break;
            widgets.insert(cell->widget());
        }
    };
    for (const NodePointer &sibling : childNodes()) {
        if (sibling.get() == holder || sibling->cloneSource().get() == holder)
            break;
        if (sibling->widget() != widget())
            widgets.insert(sibling->widget());
        if (QSpacerItem *item = m_spacerItems.value(sibling.get()))
            items.insert(item);
        addCells(sibling->cloneSource() ? sibling->cloneSource().get() : sibling.get(), {});
    }
    if (holder != child.get())
        addCells(holder, child);
    widgets.remove(nullptr);
    int position = 0;
    for (int i = 0; i < m_boxLayout->count(); ++i) {
        QLayoutItem *item = m_boxLayout->itemAt(i);
        if (items.contains(item) || (item->widget() && widgets.contains(item->widget())))
            ++position;
    }
    return position;
}

QString BoxContainer::qaObjectName() const
{
    QString objectName;
    if (const NodePointer enclosing = const_cast<BoxContainer *>(this)->window())
        objectName = enclosing->getName() + QLatin1Char('_');
    objectName += QLatin1String(tag());
    const auto append = [&objectName](QLatin1String prefix, const QString &value) {
        if (!value.isEmpty())
            objectName += prefix + QString(value).replace(QLatin1Char(' '), QLatin1Char('_'));
    };
    if (hasTag() && isSetTag()) {
        append(QLatin1String("_tag_"), getTag());
    } else if (hasName() && isSetName()) {
        append(QLatin1String("_name_"), getName());
    } else if (hasText() && isSetText()) {
        append(QLatin1String("_txt_"), getText());
    } else {
        QString splitter;
        getAttribute(splitter, aui::attr::splitter);
        const NodePointer &parent = parentNode();
        // Two unnamed splitters of one parent keep apart their stored sizes.
        if (parent && splitter == QLatin1String("1") &&
            parent->childrenByTag(tag(), false).size() > 1)
            objectName +=
                QString::number(logicalPosition(NodePointer(const_cast<BoxContainer *>(this))));
    }
    return objectName;
}

void BoxContainer::createBoxWidgets(Qt::Orientation orientation, const QString &name)
{
    QString splitter;
    getAttribute(splitter, aui::attr::splitter);
    m_splitter = splitter == QLatin1String("1");
    const NodePointer &parent = parentNode();
    QWidget *parentWidget = parent ? parent->widget() : nullptr;
    if (m_splitter) {
        setWidget(new WSplitter(orientation, parentWidget, name));
    } else {
        QWidget *box = orientation == Qt::Horizontal ? new WHBoxWidget(parentWidget)
                                                     : new QWidget(parentWidget);
        box->setObjectName(name);
        setWidget(box);
        m_boxLayout = new WBoxLayout(
            box, orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
            formSpacing(), name + QLatin1String("_Layout"));
    }
    m_settingsKey = splitterKey() + QLatin1Char('_') + widget()->objectName();
}

void BoxContainer::insertChildWidget(const NodePointer &child, int)
{
    if (!child || child->flags().laidOut)
        return;
    QWidget *childWidget = child->widget();
    if (isSpacerItem(child)) {
        if (m_spacerChildren.contains(child))
            return;
    } else if (childWidget && m_boxLayout && m_boxLayout->indexOf(childWidget) >= 0) {
        return;
    }
    if (childWidget && childWidget == widget())
        return;
    // In a box layout, spacers and widgets take their places by one count:
    // counted apart, a field appended behind a spacer would land before it.
    const bool inLayout = m_boxLayout && !splitterWidget();
    int position = inLayout ? layoutPosition(child) : logicalPosition(child, false);
    if (isSpacerItem(child)) {
        auto *spacer = dynamic_cast<NSpacerItem *>(child.get());
        if (m_boxLayout && spacer) {
            QSpacerItem *item = spacer->takeLayoutItem();
            m_spacerItems.insert(child.get(), item);
            if (inLayout)
                m_boxLayout->insertItemAt(position, item);
            else
                m_boxLayout->insertItem(position, item);
            m_spacerChildren.append(child);
        }
    } else if (childWidget) {
        if (!inLayout && child->tag() == aui::tag::Value && tag() == aui::tag::HBox) {
            if (const NodePointer matrix = child->ancestorByTag(aui::tag::Matrix))
                position = logicalPosition(matrix, inLayout);
        }
        if (QSplitter *panes = splitterWidget())
            panes->insertWidget(position, childWidget);
        else if (m_boxLayout && m_boxLayout->indexOf(childWidget) < 0)
            m_boxLayout->insertWidgetAt(position, childWidget);
    }
    child->flags().laidOut = true;
    NScrollGrid::updateLayoutAbove(this);
}

void BoxContainer::removeChildWidget(const NodePointer &child)
{
    if (!child || !child->flags().laidOut)
        return;
    if (isSpacerItem(child)) {
        if (m_spacerChildren.removeOne(child)) {
            // The node makes a new item when it is shown again; a layout
            // already gone took its items with it.
            QSpacerItem *item = m_spacerItems.take(child.get());
            if (m_boxLayout && item && m_boxLayout->indexOf(item) >= 0)
                m_boxLayout->removeAndDeleteItem(item);
        }
    } else if (QWidget *childWidget = child->widget()) {
        // A splitter keeps the pane; hiding it is the child's business.
        if (m_boxLayout && m_boxLayout->indexOf(childWidget) >= 0)
            m_boxLayout->removeWidget(childWidget);
    }
    for (QWidget *w = widget(); w; w = w->parentWidget())
        w->updateGeometry();
    child->flags().laidOut = false;
    NScrollGrid::updateLayoutAbove(this);
}

void BoxContainer::afterChildrenBuilt()
{
    // The spacers go in once the widgets are in: a spacer's place counts
    // every child before it, a widget's only those that are not spacers.
    for (const NodePointer &child : childNodes()) {
        if (isSpacerItem(child) && !child->isHidden())
            child->show();
    }
    if (m_splitter)
        updateSizes();
}

bool BoxContainer::forcesDefaultSettings() const
{
    const NodePointer enclosing = const_cast<BoxContainer *>(this)->window();
    if (!enclosing)
        return false;
    QString value;
    enclosing->styleAttribute(value, StyleAttribute::forceDefaultSettings, nullptr);
    return isTrueString(value);
}

void BoxContainer::updateSizes()
{
    QSplitter *panes = splitterWidget();
    if (!panes)
        return;
    SettingsManager &settings = SettingsManager::instance();
    QByteArray state;
    if (!settings.settingsDisabled() && !forcesDefaultSettings()) {
        bool found = false;
        const QVariant stored = settings.value(m_settingsKey, QVariant(), &found);
        if (found)
            state = stored.toByteArray();
    }
    if (!state.isEmpty() && panes->restoreState(state))
        return;
    QList<int> sizes;
    for (int i = 0; i < panes->count(); ++i) {
        const QSize hint = panes->widget(i)->sizeHint();
        sizes.append(panes->orientation() == Qt::Horizontal ? hint.width() : hint.height());
    }
    panes->setSizes(sizes);
}

void BoxContainer::removing()
{
    if (QSplitter *panes = splitterWidget(); panes && !forcesDefaultSettings()) {
        SettingsManager &settings = SettingsManager::instance();
        if (!settings.settingsDisabled() && !settings.settingsWriteProtected() &&
            settings.isWritable())
            settings.setValue(m_settingsKey, panes->saveState());
    }
    Node::removing();
}

QSize BoxContainer::boxSize(Qt::Orientation orientation) const
{
    qint64 along = 1;
    int across = 1;
    for (const NodePointer &child : childNodes()) {
        if (child->isHidden())
            continue;
        const int width = child->effectiveGridWidth();
        const int height = child->effectiveGridHeight();
        along += orientation == Qt::Horizontal ? width : height;
        across = std::max(across, orientation == Qt::Horizontal ? height : width);
    }
    const int sum = int(std::min<qint64>(along, INT_MAX));
    return orientation == Qt::Horizontal ? QSize(sum, across) : QSize(across, sum);
}

/*
 * Points out selected nodes on screen by blinking the widgets, layouts or table cells that show
 * them. A selection is resolved to its targets, and each gets a record of its state before the
 * highlight touches it. A timer then switches the held records between highlighted and restored,
 * ending on restored. Records outlive the blinking and go when the selection is cleared, their
 * node is removed or the same target is marked again. When the connection renders in a host
 * widget, nodes are listed but not highlighted.
 */
#include "view/core/nodeselection.h"

#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "controller/auiconnection.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/fields/nvalue.h"
#include "view/nodes/boxcontainer.h"
#include "view/nodes/ngroup.h"
#include "view/widget/wbasegrid.h"
#include "view/widget/wboxlayout.h"
#include "view/widget/wgroupbox.h"
#include "view/widget/wtablemodel.h"

#include <QTimerEvent>
#include <QWidget>

namespace {

constexpr int blinkInterval = 200;
// Steps run from 0 to this one, and odd steps show the highlight. The value must stay even, or the
// last step would leave the highlight on.
constexpr int lastBlinkStep = 8;

// A null node matches no tag, so a missing parent can be passed without a check.
bool hasTag(const NodePointer &node, const char *tag)
{
    return node && qstrcmp(node->tag(), tag) == 0;
}

NodePointer valueListOf(const NodePointer &node)
{
    for (const NodePointer &child : node->childNodes())
        if (hasTag(child, aui::tag::ValueList))
            return child;
    return NodePointer();
}

FWidget *controllerOf(const NodePointer &node)
{
    auto *element = dynamic_cast<FormElement *>(node.get());
    return element ? element->controller() : nullptr;
}

// The part of a field that takes the input: the editor inside a composite
// field, else the field's widget itself.
QWidget *editWidgetOf(const FWidget *controller)
{
    if (!controller)
        return nullptr;
    if (QWidget *focus = controller->focusWidget())
        return focus;
    return controller->widget();
}

// A table cell's controller: the open cell editor, else the Value's own.
FWidget *cellController(const NodePointer &v)
{
    auto *value = dynamic_cast<NValue *>(v.get());
    if (!value)
        return nullptr;
    return value->cellEditor() ? value->cellEditor() : controllerOf(v);
}

} // namespace

NodeSelection::NodeSelection(View *view)
    : m_view(view)
{
    if (view) {
        connect(view, &View::nodeDeleted, this, &NodeSelection::removeNode);
        connect(view, &View::viewDeleted, this, &NodeSelection::viewGone);
    }
}

NodeSelection::~NodeSelection()
{
    // May follow a viewGone() from viewDeleted; the second pass then finds no records and a null
    // view.
    viewGone();
}

void NodeSelection::viewGone()
{
    // Records are restored first and the timer is stopped through the View's timer manager, so
    // m_view has to be cleared last.
    clear();
    TimerManager::stopTimer(m_view ? m_view->timerManager() : nullptr, m_blinkTimerId);
    m_view.clear();
}

NodeSelection *NodeSelection::of(View *view)
{
    if (!view)
        return nullptr;
    // A child of the View, which keeps it until it goes.
    if (auto *existing = view->findChild<NodeSelection *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto *made = new NodeSelection(view);
    // The parent is what findChild() searches, so without it every call would make another object.
    made->setParent(view);
    return made;
}

bool NodeSelection::hosted() const
{
    const AUIConnection *connection = m_view ? m_view->connection() : nullptr;
    return connection && connection->rendersInHostWidget();
}

// A node already listed is left alone here, whereas select() highlights it again.
void NodeSelection::addNode(const NodePointer &node)
{
    if (!node || m_nodes.contains(node))
        return;
    m_nodes.append(node);
    if (!hosted())
        highlight(node);
}

void NodeSelection::append(const NodePointer &node)
{
    if (node && !m_nodes.contains(node))
        m_nodes.append(node);
}

void NodeSelection::select(const NodePointer &node)
{
    if (!node)
        return;
    append(node);
    if (!hosted())
        highlight(node);
}

// Resolves the node to its targets: value containers and tables to their Value cells, a Value to
// itself, and the rest to one widget, joined for grids and boxes by the layout's debug drawing.
void NodeSelection::highlight(const NodePointer &n)
{
    QWidget *w = n->widget();
    const NodePointer parent = n->parentNode();
    if (!w && hasTag(parent, aui::tag::FormField))
        w = parent->widget();

    NodePointer kind = n;
    if (hasTag(n, aui::tag::Matrix) || hasTag(n, aui::tag::ValueList) ||
        hasTag(n, aui::tag::TableColumn) || hasTag(parent, aui::tag::Matrix) ||
        hasTag(parent, aui::tag::TableColumn)) {
        // A selected TableColumn or Matrix is its own container; a ValueList or another child
        // starts from its parent. A ValueList under a TableColumn thus goes up to the column and
        // down again to the column's first ValueList, whose Value cells are then marked. With no
        // ValueList found, the container itself becomes the target kind.
        NodePointer c =
            hasTag(n, aui::tag::Matrix) || hasTag(n, aui::tag::TableColumn) ? n : parent;
        if (hasTag(c, aui::tag::Matrix) || hasTag(c, aui::tag::TableColumn))
            if (const NodePointer list = valueListOf(c))
                c = list;
        if (hasTag(c, aui::tag::ValueList)) {
            selectValues(c, n);
            if (!m_highlights.isEmpty())
                restartBlinking();
            return;
        }
        kind = c;
    } else if (hasTag(n, aui::tag::Table)) {
        for (const NodePointer &child : n->childNodes()) {
            if (!hasTag(child, aui::tag::TableColumn))
                break;
            if (const NodePointer list = valueListOf(child))
                selectValues(list, n);
        }
        if (!m_highlights.isEmpty())
            restartBlinking();
        return;
    } else if (hasTag(n, aui::tag::Value)) {
        selectValue(n, n);
        if (!m_highlights.isEmpty())
            restartBlinking();
        return;
    }

    if (!w) {
        if (!m_highlights.isEmpty())
            restartBlinking();
        return;
    }
    if (hasTag(kind, aui::tag::Group)) {
        if (auto *group = dynamic_cast<NGroup *>(kind.get()))
            if (WGroupBox *box = group->groupBox())
                w = box;
    }
    if (hasTag(kind, aui::tag::Grid) || hasTag(kind, aui::tag::ScrollGrid) ||
        hasTag(kind, aui::tag::Group)) {
        auto *grid = qobject_cast<WBaseGrid *>(kind->layoutWidget());
        if (grid)
            grid->doDebugOn();
        Highlight *record = addHighlight(w, kind, n);
        record->grid = grid;
    } else if (hasTag(kind, aui::tag::HBox) || hasTag(kind, aui::tag::VBox)) {
        auto *box = dynamic_cast<BoxContainer *>(kind.get());
        WBoxLayout *layout = box ? box->boxLayout() : nullptr;
        if (layout)
            layout->doDebugOn();
        Highlight *record = addHighlight(w, kind, n);
        record->boxLayout = layout;
    } else {
        addHighlight(w, kind, n);
    }
    restartBlinking();
}

void NodeSelection::selectValues(const NodePointer &valueList, const NodePointer &selected)
{
    for (const NodePointer &child : valueList->childNodes())
        if (hasTag(child, aui::tag::Value))
            selectValue(child, selected);
}

void NodeSelection::selectValue(const NodePointer &v, const NodePointer &selected)
{
    const NodePointer list = v->parentNode();
    const NodePointer container = list ? list->parentNode() : NodePointer();
    auto *value = dynamic_cast<NValue *>(v.get());
    // A Matrix that gives each cell a widget of its own shows no item view.
    const bool inTableView = value && value->isArrayCell();
    // Here the Value's own controller is used and its whole widget marked; in other cases an open
    // cell editor comes first, and the inner editor widget is what blinks.
    const bool perWidget = hasTag(container, aui::tag::Matrix) && !inTableView;
    FWidget *controller = perWidget ? controllerOf(v) : cellController(v);
    QWidget *cellWidget = nullptr;
    if (controller)
        cellWidget = perWidget ? controller->widget() : editWidgetOf(controller);
    if (inTableView) {
        // A cell shown by no widget blinks in reverse video on its item; one
        // with no item either is not pointed out.
        if (cellWidget)
            addHighlight(cellWidget, v, selected);
        else if (WTableItem *item = cellItem(v))
            addHighlight(nullptr, v, selected, item);
        return;
    }
    if (controller && cellWidget)
        addHighlight(cellWidget, v, selected);
}

NodeSelection::Highlight *NodeSelection::addHighlight(QWidget *w, const NodePointer &node,
                                                      const NodePointer &selected, WTableItem *item)
{
    // An earlier record for the same pair is undone first. Otherwise the state saved below could
    // be the red of a running blink, and restoring would keep it.
    dropHighlights(selected, node);
    auto *record = new Highlight;
    record->selectedNode = selected;
    record->highlightedNode = node;
    if (hasTag(node, aui::tag::FormField) || hasTag(node, aui::tag::Value)) {
        if (!w) {
            if (hasTag(node, aui::tag::Value)) {
                // With no widget to paint, the cell blinks through its own reverse attribute. The
                // old value is reduced to 0 or 1: 2 becomes 1, so the highlight writes 0, while an
                // unset attribute is saved as 0 and the highlight writes 1.
                record->cellNode = node;
                if (node->isAttributeSet(aui::attr::reverse)) {
                    QString reverse;
                    node->getAttribute(reverse, aui::attr::reverse);
                    record->savedReverse = QString::number(reverse.toInt() != 0 ? 1 : 0);
                } else {
                    record->savedReverse = QStringLiteral("0");
                }
                record->reverseWasOn = record->savedReverse == QLatin1String("1");
                node->attributeChanged(aui::attr::reverse, record->reverseWasOn
                                                               ? QStringLiteral("0")
                                                               : QStringLiteral("1"));
                if (node->isAttributeSet(aui::attr::color))
                    node->getAttribute(record->savedColor, aui::attr::color);
                node->afterUpdateDone();
                if (item) {
                    record->tableItem = item;
                    item->setFlag(WTableItem::debugHighlight, true);
                    item->setFlag(WTableItem::changed, true);
                    item->commit();
                }
            }
        } else {
            record->fieldWidget = w;
            record->savedFieldWidgetEnabled = w->isEnabled();
            // Order matters: a Qt widget reports itself disabled while its parent is. The field is
            // enabled before the editor's state is read further down, so savedEnabled holds the
            // editor's own state and not one inherited from the field.
            w->setEnabled(true);
            w = editWidgetOf(controllerOf(node));
        }
    }
    if (w) {
        record->widget = w;
        record->savedPalette = w->palette();
        record->savedAutoFill = w->autoFillBackground();
        record->savedEnabled = w->isEnabled();
        w->setEnabled(true);
    }
    m_highlights.prepend(record);
    m_blinkCount = 0;
    return record;
}

void NodeSelection::applyHighlight(Highlight *record, bool on)
{
    if (QWidget *w = record->widget.data()) {
        if (on) {
            const QPalette palette = w->palette();
            setBackgroundColor(w, Qt::red, &palette);
        } else {
            w->setPalette(record->savedPalette);
            w->setAutoFillBackground(record->savedAutoFill);
            w->setEnabled(record->savedEnabled);
            // The field goes last. When editor and field are the same widget, savedEnabled was
            // read after the field had been enabled, so savedFieldWidgetEnabled alone has the
            // original state.
            if (QWidget *field = record->fieldWidget.data())
                field->setEnabled(record->savedFieldWidgetEnabled);
        }
    }
    if (record->cellNode)
        applyCellHighlight(record, on);
    if (auto *grid = qobject_cast<WBaseGrid *>(record->grid.data())) {
        if (on)
            grid->doDebugOn();
        else
            grid->doDebugOff();
    } else if (auto *box = qobject_cast<WBoxLayout *>(record->boxLayout.data())) {
        if (on)
            box->doDebugOn();
        else
            box->doDebugOff();
    }
}

void NodeSelection::applyCellHighlight(Highlight *record, bool on)
{
    const NodePointer &v = record->cellNode;
    if (on) {
        v->attributeChanged(aui::attr::reverse,
                            record->reverseWasOn ? QStringLiteral("0") : QStringLiteral("1"));
    } else {
        v->attributeChanged(aui::attr::reverse, record->savedReverse);
        v->attributeChanged(aui::attr::color, record->savedColor);
    }
    v->afterUpdateDone();
    // The stored pointer serves only as a sign that the cell had an item when it was recorded; it
    // is not followed here.
    if (record->tableItem) {
        // The cell's item may have been refilled meanwhile: looked up again.
        if (WTableItem *item = cellItem(v)) {
            item->setFlag(WTableItem::debugHighlight, on);
            item->setFlag(WTableItem::changed, true);
            if (!item->testFlag(WTableItem::locked))
                item->commit();
        }
    }
}

WTableItem *NodeSelection::cellItem(const NodePointer &v)
{
    auto *value = dynamic_cast<NValue *>(v.get());
    FWidget *controller = cellController(v);
    // cellController() gives null unless the node is an NValue, so the first test also guards the
    // use of value in the last. A controller with an edit widget shows the cell by that widget,
    // not by an item.
    if (!controller || editWidgetOf(controller) || !value->isArrayCell())
        return nullptr;
    const Node *decoration = value->decoration();
    if (decoration && qstrcmp(decoration->tag(), aui::tag::Image) == 0)
        return nullptr;
    return controller->getTableItemDebug();
}

// With a node, drops the record of exactly that pair and restores its state. With a null node,
// drops each record in which the selected node plays any part, and restores nothing.
void NodeSelection::dropHighlights(const NodePointer &selected, const NodePointer &node)
{
    // Runs backwards so that removeAt() does not shift the records still to be checked.
    for (qsizetype i = m_highlights.size() - 1; i >= 0; --i) {
        Highlight *record = m_highlights.at(i);
        if (node) {
            if (record->selectedNode != selected || record->highlightedNode != node)
                continue;
            applyHighlight(record, false);
        } else if (record->selectedNode != selected && record->highlightedNode != selected &&
                   record->cellNode != selected) {
            continue;
        }
        m_highlights.removeAt(i);
        delete record;
    }
}

void NodeSelection::clear()
{
    if (!m_highlights.isEmpty()) {
        // Restoring runs node and item updates. With the member emptied first, a call back into
        // this object finds no record, so none is deleted twice.
        const QList<Highlight *> records = std::exchange(m_highlights, {});
        for (Highlight *record : records) {
            applyHighlight(record, false);
            delete record;
        }
        m_blinkCount = 0;
    }
    m_nodes.clear();
}

void NodeSelection::removeNode(const NodePointer &node)
{
    dropHighlights(node, NodePointer());
    m_nodes.removeAll(node);
}

void NodeSelection::restartBlinking()
{
    TimerManager *timers = m_view ? m_view->timerManager() : nullptr;
    // Stopping first keeps one timer at most. The step count is left as it is; addHighlight() is
    // what sets it to 0.
    TimerManager::stopTimer(timers, m_blinkTimerId);
    m_blinkTimerId = TimerManager::startTimer(timers, this, blinkInterval, __FILE__, __LINE__);
}

void NodeSelection::timerEvent(QTimerEvent *event)
{
    if (m_blinkTimerId && event->timerId() == m_blinkTimerId) {
        // Steps 0, 2, 4, 6 and 8 restore and steps 1, 3, 5 and 7 highlight: nine ticks, four
        // flashes, ending restored.
        const bool on = m_blinkCount % 2 == 1;
        for (Highlight *record : std::as_const(m_highlights))
            applyHighlight(record, on);
        TimerManager *timers = m_view ? m_view->timerManager() : nullptr;
        TimerManager::stopTimer(timers, m_blinkTimerId);
        // Each tick stops the timer and starts it anew until the last step. The records stay, so a
        // later selection makes them blink again with the new one.
        if (m_blinkCount < lastBlinkStep) {
            ++m_blinkCount;
            m_blinkTimerId =
                TimerManager::startTimer(timers, this, blinkInterval, __FILE__, __LINE__);
        }
    }
    QObject::timerEvent(event);
}

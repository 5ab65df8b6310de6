#include "view/widget/abstractitemview.h"

#include "common/widgetutils.h"
#include "view/auivocabulary.h"
#include "view/tableprivateitemview.h"
#include "view/view.h"
#include "view/widget/witemdelegate.h"
#include "view/widget/wpushbutton.h"
#include "view/widget/wtabledrag.h"
#include "view/widget/wtablemodel.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

// --- WBlockedItemSelectionModel ---

void WBlockedItemSelectionModel::select(const QItemSelection &selection,
                                        QItemSelectionModel::SelectionFlags command)
{
    if (!blocked)
        QItemSelectionModel::select(selection, command);
}

void WBlockedItemSelectionModel::select(const QModelIndex &index,
                                        QItemSelectionModel::SelectionFlags command)
{
    if (!blocked)
        QItemSelectionModel::select(index, command);
}

void WBlockedItemSelectionModel::clear()
{
    if (!blocked)
        QItemSelectionModel::clear();
}

void WBlockedItemSelectionModel::reset()
{
    if (!blocked)
        QItemSelectionModel::reset();
}

// --- AbstractTableView ---

AbstractTableView::AbstractTableView(TablePrivate *owner, const NodePointer &table)
    : strategy(owner)
    , node(table)
{}

AbstractTableView::~AbstractTableView() = default;

// --- AbstractItemView ---

AbstractItemView::AbstractItemView(TablePrivate *owner, const NodePointer &table)
    : AbstractTableView(owner, table)
{}

AbstractItemView::~AbstractItemView() = default;

TableDrag &AbstractItemView::drag()
{
    if (!m_drag)
        m_drag = std::make_unique<TableDrag>(this);
    return *m_drag;
}

TablePrivateItemView *AbstractItemView::itemStrategy() const
{
    return dynamic_cast<TablePrivateItemView *>(strategy);
}

QHeaderView *AbstractItemView::header() const
{
    return strategy ? strategy->headerView() : nullptr;
}

void AbstractItemView::repaintIndex(const QModelIndex &index)
{
    if (index.isValid() && index.model())
        asItemView()->update(index);
}

void AbstractItemView::setDragEnabled(bool on)
{
    asItemView()->setDragEnabled(on);
}

QAbstractItemView *AbstractItemView::viewForIndex(const QModelIndex &)
{
    return asItemView();
}

bool AbstractItemView::isColumnOnScreen(int column)
{
    const QHeaderView *own = header();
    if (!own)
        return false;
    const int x = own->sectionPosition(column) - own->offset();
    const int w = own->sectionSize(column);
    const int width = asScrollArea()->viewport()->width();
    return (x >= 0 && x < width) || (x + w > 0 && x + w <= width);
}

int AbstractItemView::firstVisibleColumn(bool onScreenOnly)
{
    const QHeaderView *own = header();
    if (!own)
        return -1;
    for (int visual = 0; visual < own->count(); ++visual) {
        const int column = own->logicalIndex(visual);
        if (!own->isSectionHidden(column) && (!onScreenOnly || isColumnOnScreen(column)))
            return column;
    }
    return -1;
}

int AbstractItemView::nextVisibleColumn(int column, bool onScreenOnly)
{
    const QHeaderView *own = header();
    if (!own || column == -1)
        return -1;
    for (int visual = own->visualIndex(column) + 1; visual < own->count(); ++visual) {
        const int next = own->logicalIndex(visual);
        if (own->isSectionHidden(next))
            continue;
        // Only the very next one counts when it must be on screen.
        if (onScreenOnly && !isColumnOnScreen(next))
            return -1;
        return next;
    }
    return -1;
}

int AbstractItemView::lastVisibleColumn()
{
    const QHeaderView *own = header();
    if (!own)
        return -1;
    for (int visual = own->count() - 1; visual >= 0; --visual) {
        const int column = own->logicalIndex(visual);
        if (!own->isSectionHidden(column))
            return column;
    }
    return -1;
}

int AbstractItemView::leftmostColumn(QHeaderView *own)
{
    if (!own)
        return -1;
    const int column = own->logicalIndexAt(0);
    if (column < 0 || own->sectionPosition(column) >= own->offset())
        return column;
    for (int visual = own->visualIndex(column) + 1; visual < own->count(); ++visual) {
        const int next = own->logicalIndex(visual);
        if (own->isSectionHidden(next))
            continue;
        const int start = own->sectionPosition(next) - own->offset();
        if (start > 0 && start + own->sectionSize(next) <= own->viewport()->width())
            return next;
        break;
    }
    return column;
}

QRect AbstractItemView::rowRect(int row)
{
    const int first = firstVisibleColumn(false);
    if (first == -1 || !strategy || !strategy->model())
        return QRect();
    const QAbstractItemModel *model = strategy->model();
    const QRect left = strategy->visualRect(model->index(row, first));
    const QRect right = strategy->visualRect(model->index(row, lastVisibleColumn()));
    QRect rect(left.topLeft(), right.bottomRight());
    const QHeaderView *own = header();
    if (own && !own->stretchLastSection())
        rect.setRight(asScrollArea()->viewport()->width());
    if (strategy->showGrid())
        rect.adjust(-1, -1, 1, 1);
    return rect;
}

QRect AbstractItemView::rowRemainderRect(const QModelIndex &index, QWidget *viewport)
{
    const QRect cell = asItemView()->visualRect(index);
    const int x = cell.right() + 1 + (strategy && strategy->showGrid() ? 1 : 0);
    return QRect(x, cell.top(), (viewport ? viewport->width() : 0) - x, cell.height());
}

void AbstractItemView::trackPointer(const QPoint &global)
{
    if (global.y() > cursorPos.y())
        moveDirection = 2;
    else if (global.y() < cursorPos.y())
        moveDirection = 1;
    previousCursorPos = cursorPos;
    cursorPos = global;
}

void AbstractItemView::trackMouseMove(QMouseEvent *event, const QModelIndex &index)
{
    TablePrivateItemView *own = itemStrategy();
    if (!own || !event)
        return;
    const bool displayArray = node && node->getDialogType() == aui::val::DisplayArray;
    trackPointer(event->globalPosition().toPoint());
    auto *delegate = qobject_cast<WItemDelegate *>(own->itemDelegateForColumn(index.column()));
    own->hoverIndex = index;
    if (!delegate || !delegate->wantsMouseOver(displayArray)) {
        own->setEditorPressPosition(QPoint(0, 0));
        own->setPressedEditorIndex(QModelIndex());
        return;
    }
    own->setEditorPressPosition(event->position().toPoint());
    const QModelIndex old = own->pressedEditorIndex();
    own->setPressedEditorIndex(index);
    repaintIndex(index);
    if (old != index)
        repaintIndex(old);
}

void AbstractItemView::clearHover()
{
    TablePrivateItemView *own = itemStrategy();
    if (!own || (node && node->flags().removed))
        return;
    const QModelIndex old = own->pressedEditorIndex();
    own->setEditorPressPosition(QPoint(0, 0));
    own->setPressedEditorIndex(QModelIndex());
    repaintIndex(old);
}

void AbstractItemView::trackMousePress(QMouseEvent *event)
{
    TablePrivateItemView *own = itemStrategy();
    if (!own || !event)
        return;
    own->clearPendingMouseEvent();
    if (node && node->handleDebugClick(node->widget(), event))
        return;
    trackPointer(event->globalPosition().toPoint());
    own->keepPendingMouseEvent(event);
}

void AbstractItemView::forwardReleaseToEditor(QMouseEvent *event)
{
    TablePrivateItemView *own = itemStrategy();
    if (!own || !event || !own->closedEditorIndex.isValid())
        return;
    const QModelIndex index(own->closedEditorIndex);
    if (QWidget *editor = own->editorWidgetAt(index)) {
        const QPoint local = editor->mapFromGlobal(event->globalPosition().toPoint());
        if (editor->rect().contains(local) && qobject_cast<WPushButton *>(editor)) {
            QMouseEvent release(event->type(), QPointF(local), event->globalPosition(),
                                event->button(), event->buttons(), event->modifiers(),
                                QPointingDevice::primaryPointingDevice());
            QCoreApplication::sendEvent(editor, &release);
        }
    }
    QAbstractItemView *view = viewForIndex(index);
    own->editorView = nullptr;
    own->editorWidget = nullptr;
    own->editorIndex = index;
    if (view)
        view->closePersistentEditor(index);
    WItemDelegate::openEditorIndex = QPersistentModelIndex();
    own->closedEditorIndex = QPersistentModelIndex();
}

void AbstractItemView::finishMouseRelease(QMouseEvent *event)
{
    forwardReleaseToEditor(event);
    if (TablePrivateItemView *own = itemStrategy())
        own->clearPendingMouseEvent();
    setDragEnabled(true);
}

void AbstractItemView::handleWheel(QWheelEvent *event, QObject *horizontalTarget,
                                   QAbstractSlider *verticalBar)
{
    if (!event)
        return;
    if (event->angleDelta().x() != 0 && horizontalTarget) {
        QWheelEvent horizontal(event->position(), event->globalPosition(),
                               QPoint(event->pixelDelta().x(), 0),
                               QPoint(event->angleDelta().x(), 0), event->buttons(),
                               event->modifiers(), event->phase(), event->inverted());
        QCoreApplication::sendEvent(horizontalTarget, &horizontal);
    }
    if (event->angleDelta().y() == 0) {
        event->accept();
        return;
    }
    TablePrivateItemView *own = itemStrategy();
    QScrollBar *bar = own ? own->scrollBar() : nullptr;
    if (!bar || !bar->isEnabled())
        return;
    const int before = verticalBar ? verticalBar->value() : bar->value();
    QWheelEvent vertical(event->position(), event->globalPosition(),
                         QPoint(0, event->pixelDelta().y()), QPoint(0, event->angleDelta().y()),
                         event->buttons(), event->modifiers(), event->phase(), event->inverted());
    // The bar takes the turn silently; the view hears of the new value
    // once, below.
    {
        const QSignalBlocker silent(bar);
        QCoreApplication::sendEvent(bar, &vertical);
    }
    const int after = verticalBar ? verticalBar->value() : bar->value();
    if (after != before)
        verticalScrollValueChanged(after);
    event->accept();
}

void AbstractItemView::openPersistentEditor(const QModelIndex &index)
{
    TablePrivateItemView *own = itemStrategy();
    QAbstractItemView *view = viewForIndex(index);
    if (!own || !view)
        return;
    own->editorView = view;
    view->openPersistentEditor(index);
    QWidget *editor = view->indexWidget(index);
    if (editor && node && node->view())
        node->view()->addQWidget(editor, node);
    own->editorWidget = editor;
    own->editorIndex = index;
}

void AbstractItemView::closePersistentEditor(const QModelIndex &index)
{
    TablePrivateItemView *own = itemStrategy();
    QAbstractItemView *view = viewForIndex(index);
    if (!own || !view)
        return;
    own->editorView = nullptr;
    own->editorWidget = nullptr;
    own->editorIndex = index;
    view->closePersistentEditor(index);
}

int AbstractItemView::selectedRowCount(QHeaderView *own)
{
    int column = 0;
    if (own) {
        for (int logical = 0; logical < own->count(); ++logical) {
            if (!own->isSectionHidden(logical)) {
                column = logical;
                break;
            }
        }
    }
    QItemSelectionModel *selection = strategy ? strategy->selectionModel() : nullptr;
    return selection ? int(selection->selectedRows(column).size()) : 0;
}

WBlockedItemSelectionModel *AbstractItemView::blockedSelectionModel()
{
    auto *view = qobject_cast<QAbstractItemView *>(asScrollArea());
    return view ? qobject_cast<WBlockedItemSelectionModel *>(view->selectionModel()) : nullptr;
}

void AbstractItemView::installBlockedSelectionModel(QAbstractItemView *view)
{
    if (!view)
        return;
    QItemSelectionModel *previous = view->selectionModel();
    view->setSelectionModel(new WBlockedItemSelectionModel(view->model(), view));
    if (previous)
        previous->deleteLater();
}

#include "view/widget/abstractitemview.h"

#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nscrollarea.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivateitemview.h"
#include "view/widget/witemdelegate.h"
#include "view/widget/wpushbutton.h"
#include "view/widget/wsummaryline.h"
#include "view/widget/wtabledrag.h"
#include "view/widget/wtablemodel.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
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
    // A program row: in a tree it is not the model's row under the root.
    const WTableModel *model = strategy->model();
    const QRect left = strategy->visualRect(model->indexForRow(row, first));
    const QRect right = strategy->visualRect(model->indexForRow(row, lastVisibleColumn()));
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
    // A screen array whose scroll area is not placed yet leaves the turn to
    // the scroll area.
    if (own->isMatrix()) {
        const NodePointer area = NScrollArea::findForScreenRecord(own->node());
        if (const auto *scrollArea = dynamic_cast<const NScrollArea *>(area.get());
            scrollArea && !scrollArea->isPositioned())
            return;
    }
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

bool AbstractItemView::dropMimeData(const QMimeData *, Qt::DropAction, int, int,
                                    const QModelIndex &)
{
    return drag().dropMimeData();
}

void AbstractItemView::executeDrag()
{
    drag().executeDrag();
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

// --- summary line ---

namespace {

const NTable *summaryTable(const AbstractItemView *items)
{
    return dynamic_cast<const NTable *>(items->node.get());
}

bool qaActive()
{
    const ConnectionHost *host = ConnectionHost::instance();
    return host && host->isQAModeActive();
}

void setQAProperties(QWidget *line, const QRect &rect, const QString &text)
{
    if (text.isEmpty() || !qaActive())
        return;
    const int k = line->property("sumItemCount").toInt() + 1;
    line->setProperty("sumItemCount", k);
    const QByteArray n = QByteArray::number(k);
    line->setProperty("sumX" + n, rect.x());
    line->setProperty("sumY" + n, rect.y());
    line->setProperty("sumWidth" + n, rect.width());
    line->setProperty("sumText" + n, text);
}

QString attributeOf(const NodePointer &node, const char *name)
{
    QString value;
    if (node)
        node->getAttribute(value, name);
    return value;
}

} // namespace

void AbstractItemView::ensureSummaryLine()
{
    const NTable *table = summaryTable(this);
    if (summaryLine) {
        summaryLine->raise();
        return;
    }
    if (!strategy || strategy->isMatrix() || !table || !table->isSetAggregateText())
        return;
    summaryLine = new WSummaryLine(asScrollArea(), this);
    updateSummaryLine();
}

void AbstractItemView::updateSummaryLine()
{
    if (!summaryLine)
        return;
    const NTable *table = summaryTable(this);
    if (alwaysAtBottom || !table || !table->isRefreshPending())
        placeSummaryLine(nullptr);
    else
        summaryLine->hide();
}

void AbstractItemView::hideSummaryLine()
{
    if (summaryLine)
        summaryLine->hide();
}

void AbstractItemView::placeSummaryLine(QAbstractItemView *view)
{
    auto *line = qobject_cast<WSummaryLine *>(summaryLine);
    const NTable *table = summaryTable(this);
    if (!line || !strategy || !table)
        return;
    if (!view)
        view = asItemView();
    const bool grid = strategy->showGrid();
    const int shown = table->summaryRowCount();
    const qint64 offset = table->getOffset();
    QRect row = rowRect(int(std::clamp<qint64>(shown + offset - 1, -1, INT_MAX)));
    const int h = row.height() - (grid ? 1 : 0);
    row.translate(0, h);
    const QRect before = line->geometry();
    QWidget *viewport = view->viewport();
    line->resize(viewport->width(), line->lineHeight + (grid ? 1 : 0));
    const int size = table->getSize();
    if (alwaysAtBottom || size > offset + table->getPageSize() ||
        row.top() + line->height() >= viewport->height()) {
        line->move(viewport->x(), viewport->y() + viewport->height() - line->height());
        line->show();
        line->raise();
    } else {
        line->move(viewport->x(), viewport->y() + row.top());
        if (size == 1 && shown == 0) {
            line->hide();
        } else {
            line->show();
            line->raise();
        }
    }
    if (line->geometry() != before && line->parentWidget())
        line->parentWidget()->update(before.united(line->geometry()));
}

void AbstractItemView::paintSummaryLine(WSummaryLine *line, QAbstractItemView *view)
{
    const NTable *table = summaryTable(this);
    if (!line || !strategy || !table)
        return;
    if (!view)
        view = asItemView();
    QPainter painter(line);
    if (qaActive())
        line->setProperty("sumItemCount", 0);
    painter.save();
    QStyleOptionViewItem option;
    // initViewItemOption is protected: the view's own option through its
    // style hint path is not reachable, so start from the view's state.
    option.initFrom(view);
    option.font = line->font();
    option.textElideMode = Qt::ElideRight;
    auto *delegate = qobject_cast<WItemDelegate *>(view->itemDelegate());
    const QString tableLabel = table->getAggregateText();
    bool tableLabelDone = false;
    int labelLeft = 0;
    const bool grid = strategy->showGrid();
    const QColor gridColor = QColor::fromRgb(
        QRgb(view->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, view)));
    const qint64 offset = table->getOffset();
    const int rowAfter = int(std::clamp<qint64>(offset + table->summaryRowCount(), 0, INT_MAX));
    const int columns = strategy->model() ? strategy->model()->columnCount() : 0;
    // A tree's first column carries the tree; the line has one column less.
    const TablePrivateItemView *own = itemStrategy();
    const int limit = own && own->isTree() ? columns - 1 : columns;
    auto *model = qobject_cast<WTableModel *>(strategy->model());
    int lastX = -1;
    int lastWidth = 0;
    int painted = 0;
    const QColor foreground =
        line->textColor.isValid() ? line->textColor : view->palette().color(QPalette::Text);
    for (int c = firstVisibleColumn(false); c != -1 && painted < limit;
         c = nextVisibleColumn(c, false), ++painted) {
        QRect cell = strategy->visualRect(strategy->model()->index(int(offset), c));
        int x = cell.x();
        int width = cell.width();
        if (cell.isEmpty()) {
            x = columnViewportPosition(c);
            width = strategy->columnWidth(c);
        }
        if (painted == 0)
            labelLeft = x;
        const WTableItem *item = model ? model->item(rowAfter, c) : nullptr;
        const int alignment = item ? item->alignment : int(Qt::AlignRight | Qt::AlignVCenter);
        const NodePointer column = table->columnNode(c, false);
        const QString value = attributeOf(column, aui::attr::aggregateValue);
        QStyleOptionViewItem cellOption = option;
        cellOption.rect = QRect(x, 0, width, line->lineHeight);
        cellOption.displayAlignment = Qt::Alignment(alignment);
        cellOption.palette.setColor(QPalette::Text, foreground);
        if (delegate)
            delegate->paintDetachedText(&painter, cellOption, line->backgroundColor, value);
        setQAProperties(line, cellOption.rect, value);
        if (grid) {
            painter.setPen(gridColor);
            painter.drawLine(x + width, 0, x + width, line->lineHeight);
        }
        const bool hasValue = column && column->isAttributeSet(aui::attr::aggregateValue);
        const bool hasText = column && column->isAttributeSet(aui::attr::aggregateText);
        if (hasValue || hasText || !tableLabelDone) {
            const QString own = attributeOf(column, aui::attr::aggregateText);
            QString label;
            Qt::Alignment labelAlignment = Qt::AlignVCenter;
            bool columnLabel = false;
            if (!own.isEmpty()) {
                label = own;
                labelAlignment |= Qt::AlignRight;
                columnLabel = true;
            } else if (!tableLabelDone) {
                label = tableLabel;
                labelAlignment |= Qt::AlignLeft;
                tableLabelDone = true;
            }
            if (!label.isEmpty()) {
                int right = x;
                if ((alignment & Qt::AlignRight) || value.isEmpty()) {
                    const int candidate =
                        x + width -
                        line->fontMetrics().horizontalAdvance(value + QLatin1String("00"));
                    if (candidate > x)
                        right = candidate;
                }
                QStyleOptionViewItem labelOption = cellOption;
                labelOption.displayAlignment = labelAlignment;
                labelOption.textElideMode = Qt::ElideRight;
                if (columnLabel) {
                    const int start = right - line->fontMetrics().horizontalAdvance(label) - 6;
                    if (start >= labelLeft) {
                        labelLeft = start;
                        labelOption.textElideMode = Qt::ElideNone;
                    }
                }
                labelOption.rect =
                    QRect(QPoint(labelLeft, 0), QPoint(right - 1, line->lineHeight - 1));
                if (delegate)
                    delegate->paintDetachedText(&painter, labelOption, QColor(), label);
                setQAProperties(line, labelOption.rect, label);
            }
        }
        if (hasValue)
            labelLeft = x + width + (grid ? 1 : 0);
        lastX = x;
        lastWidth = width;
    }
    const int fillFrom = lastX < 0 ? 0 : lastX + lastWidth - (grid ? 0 : 1);
    if (line->backgroundColor.isValid())
        painter.fillRect(QRect(QPoint(fillFrom, 0), QPoint(line->width(), line->height())),
                         line->backgroundColor);
    painter.restore();
    const QRect first = rowRect(int(offset));
    painter.setPen(gridColor);
    painter.drawLine(first.left(), 0, first.right() - first.left() - 1, 0);
    setQAProperties(line, first, QStringLiteral("SEPARATOR_TOP"));
    if (grid) {
        painter.drawLine(first.left(), line->lineHeight, first.right() - first.left() - 1,
                         line->lineHeight);
        setQAProperties(line, first, QStringLiteral("SEPARATOR_BOTTOM"));
    }
}

int AbstractItemView::summaryColumnWidthHint(QAbstractItemView *view, int column)
{
    auto *line = qobject_cast<WSummaryLine *>(summaryLine);
    const NTable *table = summaryTable(this);
    if (!line || !table)
        return 0;
    const QString value = attributeOf(table->columnNode(column, false), aui::attr::aggregateValue);
    if (value.isEmpty())
        return 0;
    if (!view)
        view = asItemView();
    auto *delegate = qobject_cast<WItemDelegate *>(view->itemDelegate());
    if (!delegate)
        return 0;
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = line->font();
    option.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    return delegate->detachedTextSize(option, value).width();
}

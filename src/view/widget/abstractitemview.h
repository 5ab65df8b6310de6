// What every item view of a table or screen array shares besides its Qt
// view class: the strategy and node, wheel scrolling through the table's own
// scroll bar, the live-editor hover, the click-through to a button editor,
// the walks over the visible columns and a selection model that can be
// frozen. The concrete view inherits its Qt view first and this second.
#pragma once

#include "view/core/node.h"

#include <QItemSelectionModel>
#include <QPoint>
#include <QRect>

#include <memory>

class QAbstractItemView;
class QAbstractScrollArea;
class QAbstractSlider;
class QHeaderView;
class QKeyEvent;
class QMimeData;
class QMouseEvent;
class QWheelEvent;
class QWidget;
class TableDrag;
class TablePrivate;
class TablePrivateItemView;
class WSummaryLine;

// A selection model whose changes can be switched off for a while.
class WBlockedItemSelectionModel : public QItemSelectionModel
{
    Q_OBJECT

public:
    using QItemSelectionModel::QItemSelectionModel;

    void select(const QItemSelection &selection,
                QItemSelectionModel::SelectionFlags command) override;
    void select(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override;
    void clear() override;
    void reset() override;

    bool blocked = false;
};

class AbstractTableView
{
public:
    AbstractTableView(TablePrivate *strategy, const NodePointer &node);
    virtual ~AbstractTableView();
    AbstractTableView(const AbstractTableView &) = delete;
    AbstractTableView &operator=(const AbstractTableView &) = delete;

    TablePrivate *strategy = nullptr;
    NodePointer node;
};

class AbstractItemView : public AbstractTableView
{
public:
    AbstractItemView(TablePrivate *strategy, const NodePointer &node);
    ~AbstractItemView() override;

    virtual void repaintIndex(const QModelIndex &index);
    virtual QRect rowRect(int row);
    virtual bool isTree() const { return false; }
    virtual int indentation() const = 0;
    virtual QObject *asObject() = 0;
    virtual QWidget *asWidget() = 0;
    virtual void setDragEnabled(bool on);
    // Qt's view drags a selection with the pointer.
    virtual bool isDragSelecting() const { return false; }
    virtual QAbstractItemView *viewForIndex(const QModelIndex &index);
    virtual void verticalScrollValueChanged(int value) = 0;
    virtual QAbstractSlider *verticalScrollBar() const = 0;
    virtual bool handlesHorizontalKey(QKeyEvent *event) = 0;
    virtual bool isColumnOnScreen(int column);
    virtual QAbstractScrollArea *asScrollArea() = 0;
    virtual QAbstractItemView *asItemView() = 0;
    virtual int columnViewportPosition(int column) const = 0;
    virtual int rowViewportPosition(int row) const = 0;
    virtual int firstVisibleColumn(bool onScreenOnly);
    virtual int nextVisibleColumn(int column, bool onScreenOnly);
    virtual int lastVisibleColumn();

    void trackPointer(const QPoint &global);
    void trackMouseMove(QMouseEvent *event, const QModelIndex &index);
    void trackMousePress(QMouseEvent *event);
    void forwardReleaseToEditor(QMouseEvent *event);
    void finishMouseRelease(QMouseEvent *event);
    void clearHover();
    void handleWheel(QWheelEvent *event, QObject *horizontalTarget, QAbstractSlider *verticalBar);
    void openPersistentEditor(const QModelIndex &index);
    void closePersistentEditor(const QModelIndex &index);
    int selectedRowCount(QHeaderView *header);
    WBlockedItemSelectionModel *blockedSelectionModel();
    void installBlockedSelectionModel(QAbstractItemView *view);
    int leftmostColumn(QHeaderView *header);
    QRect rowRemainderRect(const QModelIndex &index, QWidget *viewport);
    // The summary line under the rows (a WSummaryLine), made once the table
    // has an aggregate text.
    virtual void ensureSummaryLine();
    void updateSummaryLine();
    void hideSummaryLine();
    // A null view means asItemView.
    void placeSummaryLine(QAbstractItemView *view);
    void paintSummaryLine(WSummaryLine *line, QAbstractItemView *view);
    int summaryColumnWidthHint(QAbstractItemView *view, int column);
    QWidget *summaryLine = nullptr;

    int pressedRow = -1;
    // The program moves the vertical scroll position: no offset is asked.
    bool programmaticScroll = false;
    // The table's style puts the summary line at the bottom.
    bool alwaysAtBottom = false;
    int moveDirection = 0;
    QPoint previousCursorPos;
    QPoint cursorPos;

    // Drag and drop with the runtime; made on first use.
    TableDrag &drag();
    bool hasDrag() const { return bool(m_drag); }
    // The runtime answered the drag start: Qt's drag runs now.
    virtual void executeDrag();
    // The drop on the target the last drag move found, told to the runtime.
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent);

protected:
    TablePrivateItemView *itemStrategy() const;
    QHeaderView *header() const;

private:
    std::unique_ptr<TableDrag> m_drag;
};

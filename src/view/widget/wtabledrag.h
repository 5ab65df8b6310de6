// Drag and drop between a table and the runtime: the runtime decides what a
// drag from a table carries and whether a drop on it is taken. The table
// reports every step as a DragDropEvent and follows the answers the runtime
// writes into the View's DragDropInfo node.
#pragma once

#include "view/core/node.h"

#include <QElapsedTimer>
#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class AbstractItemView;
class NDragDropInfo;
class QAbstractItemView;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDropEvent;
class QFocusFrame;
class QMimeData;
class TableDrag;
class View;

// The leave timer (150 ms, once) and the auto-scroll timer (50 ms,
// repeating), run on the View's timer registry.
class DndTimer : public QObject
{
public:
    DndTimer(View *view, TableDrag *target, bool autoScroll);
    ~DndTimer() override;

    void start();
    void stop();
    bool isRunning() const { return timerId != 0; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QPointer<View> view;
    TableDrag *target = nullptr;
    bool autoScroll = false;
    int timerId = 0;
};

// One bar of a drop indicator frame.
class WDropIndicator : public QWidget
{
public:
    explicit WDropIndicator(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Eight bars over the view: two frames of four.
class WIndicatorRect : public QObject
{
public:
    explicit WIndicatorRect(QWidget *view);
    ~WIndicatorRect() override;

    void placeFrame(const QRect &rect, int first);
    void hideFrom(int first);
    WDropIndicator *indicator(int i) const { return indicators.value(i); }

private:
    QList<QPointer<WDropIndicator>> indicators;
};

struct DropTarget
{
    QString feedback;
    NodePointer targetNode;
    NodePointer itemNode;
    NodePointer parentRowNode;
    NodePointer parentNode;
    NodePointer pointerNode;
    // 0 on the item, 1 above, 2 below, 3 on the viewport, 4 below the last row.
    int position = 3;

    bool sameAs(const DropTarget &other) const
    {
        return targetNode == other.targetNode && itemNode == other.itemNode &&
               parentRowNode == other.parentRowNode && parentNode == other.parentNode &&
               feedback == other.feedback;
    }
};

// The drag state and operations of one table view.
class TableDrag : public QObject
{
public:
    explicit TableDrag(AbstractItemView *view);
    ~TableDrag() override;

    // --- drags from the table ---
    // Qt wants to start a drag from index: the runtime is asked first.
    void reportDragStart(const QModelIndex &pressed);
    // The runtime answered "dragStart": Qt's drag runs now.
    void executeDrag();
    QMimeData *mimeData() const;
    void finishDrag(Qt::DropAction action);
    Qt::DropAction runtimeDropAction() const;
    Qt::DropActions runtimeDropActions() const;

    // --- drags over the table ---
    void handleDragEnter(QDragEnterEvent *event);
    void handleDragMove(QDropEvent *event, QModelIndex index, int position);
    void handleDragLeave(QDragLeaveEvent *event);
    void leaveTimeout();
    // The runtime's answer was applied.
    void dragDropInfoUpdated();
    bool dropMimeData();
    // After Qt's drop: the action, the frame, the indicators, auto-scroll.
    void finishDrop(QDropEvent *event, bool accepted);
    // The rows moved under them.
    void hideIndicators();

    // --- auto-scroll ---
    void startAutoScrollIfNeeded();
    void stopAutoScroll();
    void autoScrollTick();
    bool autoScrollWanted() const;
    static int autoScrollMargin(int rowHeight, int pageSize);
    bool autoScrollStep(int distance, int value, int margin, bool down);

    // The Qt drag loop; tests put one in its place that ends at once.
    using DragLoop =
        std::function<Qt::DropAction(QAbstractItemView *view, QMimeData *data,
                                     Qt::DropActions actions, Qt::DropAction defaultAction)>;
    static DragLoop &dragLoop();
    // A drag was reported and its Qt drag has not run yet.
    static bool dragStartPending();
    // The frame around a whole table for the feedback "all".
    static QFocusFrame *focusFrame(bool create);
    // The table of a View that last reported "dragEnter" or "dragOver";
    // the runtime's next answer concerns it.
    static NodePointer dropTargetTable(const View *view);
    static void setDropTargetTable(const View *view, const NodePointer &table);
    static NodePointer takeDropTargetTable(const View *view);
    static void forgetNode(const View *view, const NodePointer &node);
    static void forgetView(const View *view);

    const QString &dropBuffer() const { return m_dropBuffer; }
    const QString &mimeTypes() const { return m_mimeTypes; }
    const QStringList &droppedFiles() const { return m_droppedFiles; }
    const QString &droppedFilesFolder() const { return m_droppedFilesFolder; }
    const DropTarget &dropTarget() const { return m_dropTarget; }
    WIndicatorRect *indicators() const { return m_indicators.data(); }
    int leaveState() const { return m_leaveState; }
    bool isDragActive() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NDragDropInfo *info() const;
    View *view() const;
    // Not removed by the runtime meanwhile.
    static bool isAlive(const NodePointer &node);
    bool testFlag(int flag) const;
    void setFlag(int flag, bool on);
    void enterRoot(QDragEnterEvent *event);
    void buildDropBuffer();
    void reportEnter();
    NodePointer computeDropTarget(const QModelIndex &index, DropTarget &n, int position,
                                  QDropEvent *event);
    NodePointer nextRowTarget(const NodePointer &t, DropTarget &n) const;
    NodePointer clampTarget(const NodePointer &t) const;
    // The insertion point of a tree: t is the value under the pointer.
    NodePointer treeTarget(const QModelIndex &index, const NodePointer &t, DropTarget &n,
                           int position) const;
    NodePointer treeBelowTarget(const NodePointer &t, const NodePointer &parent,
                                DropTarget &n) const;
    QRect treeInsertLine(const QRect &row, int position) const;
    void placeIndicatorFrame(QRect rect, int first);
    void showDropIndicator(int position);
    void confirmLeave();
    void resetDragState();
    void resetDropTarget();
    void makeDropTargetTable();
    bool queue(const NodePointer &node, const QString &type, const QString &name1 = QString(),
               const QString &value1 = QString(), const QString &name2 = QString(),
               const QString &value2 = QString());
    // The buffer row and column index of a cell; false for other nodes.
    bool cellPlace(const NodePointer &value, int *row, int *column) const;
    NodePointer cellAt(int row, int column) const;
    QModelIndex modelIndex(int programRow, int column) const;

    AbstractItemView *m_view = nullptr;
    QPointer<QWidget> m_widget;
    QPersistentModelIndex m_pressedIndex;
    QPoint m_pressPosition;
    bool m_pressArmed = false;
    QPointer<QMimeData> m_dragMimeData;
    QString m_dropBuffer;
    QString m_requiredMimeType;
    QString m_mimeTypes;
    QString m_dropOperation;
    QString m_droppedFilesFolder;
    QStringList m_droppedFiles;
    DropTarget m_dropTarget;
    QPointer<WIndicatorRect> m_indicators;
    std::unique_ptr<DndTimer> m_leaveTimer;
    std::unique_ptr<DndTimer> m_scrollTimer;
    QElapsedTimer m_scrollClock;
    int m_leaveState = 0;
    bool m_enterReported = false;
};

// View class of the "ScrollGrid" element: one page of a screen array shown
// as repeated rows, with a scroll bar that moves the page through the
// program array. Three modes: the runtime's rows in one grid (fixed page
// size); rows replicated by the front end, whose page size follows the
// height the layout gives (resizable); or the children and the bar placed in
// the parent grid.
#pragma once

#include "common/livepointer.h"
#include "view/aui/auiscrollgrid.h"
#include "view/widget/wbasegrid.h"
#include "view/widget/wscrollbar.h"

#include <QFrame>
#include <QList>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class OffsetScroller;

class NScrollGrid : public AuiScrollGrid
{
    Q_OBJECT

public:
    static constexpr int PageSizeDelay = 10;
    static constexpr int MeasureDelay = 10;
    static constexpr int InitialSizeDelay = 300;
    // No page is replicated beyond this many rows, whatever the runtime says.
    static constexpr int MaxReplicatedRows = 1000;

    NScrollGrid(View *view, const NodePointer &parent, int id);
    ~NScrollGrid() override;

    // A click on a node copied into another row of the resizable scroll
    // grid whose Matrix is current (current) first moves that Matrix's
    // current row to the node's row.
    static void followClickToItsRow(const NodePointer &current, Node *clicked);

    bool isResizable() const;
    // The nearest ScrollGrid above the node when it is resizable: the one
    // whose rows follow what happens to widgets inside it. Null otherwise.
    static NScrollGrid *resizableAbove(const Node *node);
    // A widget inside the node was shown, hidden, placed or removed: the
    // resizable grid above it measures its rows again.
    static void updateLayoutAbove(const Node *node);
    // The row grid a resizable grid is about to place the child in, so that
    // its widget is made there rather than moved there; null otherwise.
    QWidget *widgetParentFor(const Node &child) const;
    // Asks for a new measure of the rows once a widget inside the grid was
    // placed, removed, shown or hidden.
    void scheduleLayoutUpdate();
    void placeReplicatedCell(const NodePointer &matrixParent, const NodePointer &value, int flag);
    void removeReplicatedCell(const NodePointer &matrixParent, const NodePointer &value);
    static bool hasMatrixWithoutCurrentRow(const NodePointer &node);

    // --- state, for the layout and the tests ---
    WScrollBar *scrollBar() const { return m_scrollBar.data(); }
    OffsetScroller *offsetScroller() const { return m_offsetScroller.get(); }
    QFrame *rowsFrame() const { return m_rowsFrame.data(); }
    QFrame *rowFrame(int row) const;
    int rowsMade() const { return int(m_rowFrames.size()); }
    int rowsShown() const { return m_rowsShown; }
    int rowHeight() const { return m_rowHeight; }
    int initialPageSize() const { return m_initialPageSize; }
    bool childrenInParentGrid() const { return m_childrenInParentGrid; }
    bool pageSizeRequestOutstanding() const { return m_pageSizeRequestOutstanding; }
    // The replicas of a template child for rows 1, 2, ...
    QList<NodePointer> replicasOf(const NodePointer &templateChild) const;

    void replicateRows();
    void placeScrollBar();
    void measureRowHeight();
    void updatePageSize();
    bool isWindowStateRestored();

    // --- Node ---
    void removing() override;
    void setDefaultAttributes() override;
    void attributeChanged(const char *name, const QString &value) override;
    void afterUpdateDone() override;
    QString identifierName() const override;
    void show() override;
    void hide() override;
    void showWidget() override;
    void hideWidget() override;
    void insertChildWidget(const NodePointer &child, int flag = 0) override;
    void removeChildWidget(const NodePointer &child) override;
    void insertIntoParent() override;
    void createView() override;
    void stretchFactors(int &horizontal, int &vertical) override;
    void afterChildrenBuilt() override;
    bool inheritsPosition() const override { return m_childrenInParentGrid; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    // The frame's size hint while the first page size is not settled.
    QSize frameSizeHint(const QSize &base);

public slots:
    void scrollChanged(int value);
    void resizeToInitialPageSize();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void cloneChildren(const NodePointer &source, const NodePointer &replica);
    NodePointer makeReplica(const NodePointer &source, const NodePointer &parent, qint64 id,
                            int row);
    void addReplicatedRow(int row);
    WBaseGrid *rowGrid(int row) const;
    bool beyondPage(int row) const;
    void restartPageSizeTimer();
    // scheduleLayoutUpdate once the grid is known to be resizable.
    void restartMeasure();
    void restartTimer(int &timer, int interval, int line);
    // The replica of matrixParent's template for the value's row, searched
    // by clone source; null when none.
    NodePointer replicatedParent(const NodePointer &matrixParent, const NodePointer &value) const;

    bool m_rangeDirty = false;
    bool m_buildReplicaViews = true;
    bool m_initialSizing = true;
    bool m_windowStateRestored = false;
    LivePointer<WScrollBar> m_scrollBar;
    bool m_childrenInParentGrid = false;
    int m_pageSizeTimer = 0;
    int m_measureTimer = 0;
    int m_initialSizeTimer = 0;
    int m_focusTimer = 0;
    int m_rowHeight = -1;
    int m_rowsShown = 0;
    int m_initialPageSize = 1;
    std::vector<std::pair<NodePointer, QList<NodePointer>>> m_replicas;
    QList<QPointer<QFrame>> m_rowFrames;
    QList<QPointer<WBaseGrid>> m_rowGrids;
    QPointer<QFrame> m_rowsFrame;
    QPointer<QWidget> m_focusToRestore;
    std::unique_ptr<OffsetScroller> m_offsetScroller;
    bool m_wheelGuard = false;
    bool m_measuring = false;
    bool m_pageSizeTimerPending = false;
    bool m_pageSizeRequestOutstanding = false;
    bool m_rerunAfterAnswer = false;
    bool m_resizedOnce = false;
    // Kept while rows are replicated: the replicas are copies of the
    // template, so the answer of isResizable cannot change meanwhile.
    bool m_replicating = false;
    bool m_resizableWhileReplicating = false;
};

// The main widget of a resizable scroll grid: while the first page size is
// being settled, it asks for the height of the initial page.
class WScrollGridFrame : public QFrame
{
    Q_OBJECT

public:
    WScrollGridFrame(QWidget *parent, const NodePointer &node);
    ~WScrollGridFrame() override;

    QSize sizeHint() const override;

private:
    NodePointer m_node;
};

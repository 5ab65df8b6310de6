// The widget of a tree table: a QTreeView over the tree model that never
// decides the tree's state itself. Expand arrows and the keys "+", "-",
// Left and Right are reported as the TreeItem's "expanded", a new current
// row as the table's currentRow, scrolling as its offset; the view shows
// what the runtime's nodes say after the model's rebuild.
#pragma once

#include "view/widget/abstractitemview.h"

#include <QPointer>
#include <QScrollBar>
#include <QTreeView>

#include <functional>

class TablePrivateTreeView;
class WItemDelegate;
class WScrollBar;
class WTreeModel;

class WViewport : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};

// Keeps the scroll area's geometry; paints nothing and takes no input: the
// table's own bar lies over it.
class TreeViewNoPaintScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit TreeViewNoPaintScrollBar(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *) override {}
    void wheelEvent(QWheelEvent *) override {}
    void paintEvent(QPaintEvent *) override {}
    void sliderChange(SliderChange) override {}
};

class WTreeView : public QTreeView, public AbstractItemView
{
    Q_OBJECT
    Q_PROPERTY(int visiblePageSize READ visiblePageSize)

public:
    WTreeView(QWidget *parent, TablePrivateTreeView *strategy);
    ~WTreeView() override;

    QRect branchIndicatorRect(const QModelIndex &index) const;
    void scrollToOffset();
    void updateRowRegion(int programRow);
    void placeOwnScrollBar();
    void setOwnScrollBar(WScrollBar *bar);
    // True when the view asks for a walk of the tree after an offset change.
    bool relayoutPending = false;

    // --- QTreeView ---
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void reset() override;
    void keyboardSearch(const QString &) override {}
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    using QTreeView::header;

    // --- drag and drop with the runtime ---
    // The runtime answered "dragStart": Qt's drag runs now.
    void executeDrag() override;

    // --- AbstractItemView ---
    void setDragEnabled(bool on) override { QTreeView::setDragEnabled(on); }
    bool isTree() const override { return true; }
    int indentation() const override { return QTreeView::indentation(); }
    QObject *asObject() override { return this; }
    QWidget *asWidget() override { return this; }
    void verticalScrollValueChanged(int value) override { verticalScrollbarValueChanged(value); }
    QAbstractSlider *verticalScrollBar() const override;
    bool handlesHorizontalKey(QKeyEvent *event) override;
    QAbstractScrollArea *asScrollArea() override { return this; }
    QAbstractItemView *asItemView() override { return this; }
    int columnViewportPosition(int column) const override
    {
        return QTreeView::columnViewportPosition(column);
    }
    int rowViewportPosition(int programRow) const override;

signals:
    void currentIndexChanged(const QModelIndex &current, const QModelIndex &previous);
    void viewportLeave();

public slots:
    void myclicked(const QModelIndex &index) { m_clickedIndex = index; }
    void checkNoPaintScrollBar(int) {}
    void verticalScrollbarValueChanged(int value) override;
    void verticalScrollbarRangeChanged(int, int) {}
    void on_Entered(const QModelIndex &index);

protected slots:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void updateGeometries() override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int visiblePageSize() const;
    WTreeModel *treeModel() const;
    bool isDisplayArrayView() const;
    // The number of TreeItem ancestors of the index's item; -200 without one.
    int depthOf(const QModelIndex &index) const;
    // Reports the current index, then an expansion or collapse.
    void reportPending();
    void reportExpanded(const QModelIndex &index, bool expanded);
    // The row action of a click; true when it fired or the click is
    // swallowed.
    bool handleRowAction(bool doubleClick);
    void clearIndexes();
    void withBlockedSelection(const std::function<void()> &run);
    QModelIndex indexOfItem(const NodePointer &item) const;

    QPersistentModelIndex m_collapseIndex;
    QPersistentModelIndex m_expandIndex;
    QPersistentModelIndex m_currentToReport;
    QPersistentModelIndex m_clickedIndex;
    int m_pendingRow = -1;
    bool m_deferRowReport = false;
    int m_lastScrollValue = 0;
    QPointer<WScrollBar> m_ownScrollBar;
    TreeViewNoPaintScrollBar *m_noPaintBar = nullptr;
    int m_pressTimer = 0;
    QPersistentModelIndex m_pressedIndex;
    QPointer<WItemDelegate> m_pressedDelegate;
};

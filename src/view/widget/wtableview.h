// The table view widget: a QTableView with the item-view mix-in that never
// moves its current cell or its page by itself. Its vertical scroll bar is
// the strategy's, whose value is the table's offset; the cell editor is the
// field widget of the runtime's current cell, opened as a persistent editor.
#pragma once

#include "view/widget/abstractitemview.h"

#include <QPointer>
#include <QTableView>

#include <set>

class TablePrivateTableView;
class TimerManager;
class WItemDelegate;

// Test automation reads the table's width and height through these.
class WTableViewQAProxy : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int width READ proxyWidth)
    Q_PROPERTY(int height READ proxyHeight)

public:
    using QWidget::QWidget;
    virtual int proxyWidth() const;
    virtual int proxyHeight() const;
};

class WTableView : public QTableView, public AbstractItemView
{
    Q_OBJECT
    Q_PROPERTY(int visiblePageSize READ visiblePageSize)
    Q_PROPERTY(int numRows READ numRows)
    Q_PROPERTY(int currRow READ currRow)
    Q_PROPERTY(int currCol READ currCol)
    Q_PROPERTY(bool showGrid READ showGrid)
    Q_PROPERTY(QString paletteForegroundColor READ paletteForegroundColor)
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)
    Q_PROPERTY(QString paletteHighLightColor READ paletteHighLightColor)
    Q_PROPERTY(int sortIndicatorSection READ sortIndicatorSection)
    Q_PROPERTY(int sortIndicatorOrder READ sortIndicatorOrder)
    Q_PROPERTY(bool sortIndicatorShown READ sortIndicatorShown)
    Q_PROPERTY(int verticalOffset READ verticalOffset)
    Q_PROPERTY(int rowHeight0 READ rowHeight0)
    Q_PROPERTY(int defaultVerticalSectionSize READ defaultVerticalSectionSize)
    Q_PROPERTY(int postedMouseReleaseEventsCount READ postedReleaseCount)
    Q_PROPERTY(QString gridColor READ gridColorName)

public:
    enum State : quint8 {
        painting = 0x01,
        pressDeferred = 0x02,
        dragEnded = 0x04,
        detached = 0x08,
        closingEditor = 0x10,
        scrollingToOffset = 0x20,
        inRelease = 0x40,
        constructing = 0x80,
    };

    WTableView(QWidget *parent, TablePrivateTableView *strategy, const QString &name);
    ~WTableView() override;

    // --- called by the strategies ---
    void showCellEditor(int row, int column);
    void hideCellEditor();
    void makeCurrent(const QModelIndex &index);
    void scrollToOffset(int row);
    int currentOrEditorRow() const;
    void refreshViewport();
    void setCellEditorCell(int row, int column);
    int cellEditorRow() const { return m_editorRow; }
    int cellEditorColumn() const { return m_editorColumn; }

    void closeCellEditor(QWidget *editor, const QModelIndex &index);
    void focusCellEditor(QWidget *editor);
    void syncRowSections();
    static void markDeleted(QWidget *widget);
    // A table (not a screen array) in a "DisplayArray" dialog.
    bool isDisplayArrayView() const;
    // The node's dialog is a "DisplayArray", table or screen array.
    bool isDisplayArrayNode() const;
    QColor gridLineColor() const;

    // --- input handling ---
    struct CellHit
    {
        int row = -1;
        int column = -1;
        int cursor = -1;
    };
    // The row relative to the offset, the column and the text position the
    // point falls on.
    CellHit cellHit(const QPoint &point, const QModelIndex &index) const;
    void requestCurrentCell(int relativeRow, int column, int cursor);
    // True when the click asked for the table's row action.
    bool runClickAction(bool doubleClick, QMouseEvent *event);
    void postReleaseToCellEditor(QMouseEvent *event, const QModelIndex &index);
    void triggerImageAction();
    // Set by a frozen part while it replays its press on the table.
    void setForwardedPress(bool on) { m_forwardedPress = on; }
    // The cell under the last press; invalid when the press found none.
    const QModelIndex &pressedIndex() const { return m_pressedIndex; }
    WItemDelegate *delegateAt(const QModelIndex &index) const;

    virtual void baseScrollTo(const QModelIndex &index, ScrollHint hint);
    virtual void detachFromTable();
    virtual QRect baseVisualRect(const QModelIndex &index) const;
    virtual void installSelectionModel();
    virtual void setLastHorizontalValue(int value) { m_lastHorizontalValue = value; }
    virtual void resyncRowOffset();
    virtual void paintRowTails(QPaintEvent *event);
    virtual bool hasRowTails() const;
    virtual int numRows() const;

    // --- QTableView ---
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int sizeHintForColumn(int column) const override;

    // --- AbstractItemView ---
    int indentation() const override { return 0; }
    QObject *asObject() override { return this; }
    void setDragEnabled(bool on) override { QTableView::setDragEnabled(on); }
    bool isDragSelecting() const override { return state() == DragSelectingState; }
    QWidget *asWidget() override { return this; }
    void verticalScrollValueChanged(int value) override { verticalScrollbarValueChanged(value); }
    QAbstractSlider *verticalScrollBar() const override;
    bool handlesHorizontalKey(QKeyEvent *event) override;
    QAbstractScrollArea *asScrollArea() override { return this; }
    QAbstractItemView *asItemView() override { return this; }
    int columnViewportPosition(int column) const override
    {
        return QTableView::columnViewportPosition(column);
    }
    int rowViewportPosition(int row) const override { return QTableView::rowViewportPosition(row); }

    bool testState(State flag) const { return (m_state & flag) != 0; }

    // --- drag and drop with the runtime ---
    // The runtime answered "dragStart": Qt's drag runs now.
    void executeDrag() override;
    // A drag over an input array asks the runtime for the row under the
    // pointer, so that the drop lands in that row's field.
    void dragOverInputArray(QDropEvent *event);
    // The editor kept open while a drag from it runs; null when none.
    QWidget *dragKeptEditor() const { return m_dragKeptText.data(); }

    int postedMouseReleaseEventsCount = 0;

signals:
    void focusChange(const QModelIndex &current);
    void currentIndexChanged(const QModelIndex &current, const QModelIndex &previous);
    void viewportLeave();

public slots:
    virtual void selectionCurrentChanged(const QModelIndex &current, const QModelIndex &previous);
    virtual void rowsRemoved(const QModelIndex &parent, int start, int end);
    virtual void on_Entered(const QModelIndex &index);
    void verticalScrollbarValueChanged(int value) override;
    void horizontalScrollbarValueChanged(int value) override;
    void verticalScrollbarRangeChanged(int, int) {}
    void rowCountChanged(int, int) {}
    void rowResized(int, int, int) {}
    void editorDragEnded();

protected slots:
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void updateGeometries() override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void initViewItemOption(QStyleOptionViewItem *option) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int visiblePageSize() const;
    int currRow() const;
    int currCol() const;
    QString paletteForegroundColor() const;
    QString paletteBackgroundColor() const;
    QString paletteHighLightColor() const;
    int sortIndicatorSection() const;
    int sortIndicatorOrder() const;
    bool sortIndicatorShown() const;
    int rowHeight0() const;
    int defaultVerticalSectionSize() const;
    int postedReleaseCount() const { return postedMouseReleaseEventsCount; }
    QString gridColorName() const;
    TablePrivateTableView *tableStrategy() const;
    void setState(State flag, bool on)
    {
        m_state = on ? quint8(m_state | flag) : quint8(m_state & ~flag);
    }
    void restartTimer(int &id, int interval);
    // In a display array a point right of the columns aims at the last
    // visible column of its row.
    void reaimDisplayArray(QPoint &point, QModelIndex &index, bool needsDelegate) const;
    bool mustChangeCurrentCell(const QModelIndex &index) const;
    // Closes the editor kept for its drag, or keeps it as the current cell's.
    void finishDragKeptEditor();
    TimerManager *timers() const;

    QModelIndex m_pressedIndex;
    QPointer<WItemDelegate> m_pressedDelegate;
    bool m_forwardedPress = false;
    bool m_deferredImageClick = false;
    int m_editorRow = -1;
    int m_editorColumn = -1;
    NodePointer m_editorNode;
    quint8 m_state = 0;
    int m_updatesTimer = 0;
    int m_dragKeptTimer = 0;
    int m_dragEndTimer = 0;
    int m_imagePressTimer = 0;
    // A cell editor that a drag runs from stays open until the drag has
    // ended: its text widget, the cell widget, the cell's editor object and
    // the cell.
    QPointer<QWidget> m_dragKeptText;
    QPointer<QWidget> m_dragKeptCell;
    QPointer<QObject> m_dragKeptEditor;
    QPersistentModelIndex m_dragKeptIndex;
    int m_lastHorizontalValue = -1;
    WTableViewQAProxy *m_viewProxy = nullptr;
    WTableViewQAProxy *m_hboxProxy = nullptr;
    // Sections this view hid; the row sync shows only these again.
    std::set<int> m_hiddenRows;
};

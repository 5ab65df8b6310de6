// Base of the table strategies: the object behind a Table or Matrix node
// that makes the view widget and its model and answers what the node, the
// model, the delegates and the cell controllers ask about the view.
#pragma once

#include "view/core/node.h"

#include <QMap>
#include <QModelIndex>
#include <QRect>
#include <QSize>

class AbstractItemView;
class QAction;
class QColor;
class QHeaderView;
class QItemSelectionModel;
class QMenu;
class QMimeData;
class QMouseEvent;
class QPalette;
class QScrollBar;
class QWidget;
class WTableModel;

class TablePrivate
{
public:
    explicit TablePrivate(const NodePointer &node);
    virtual ~TablePrivate();
    TablePrivate(const TablePrivate &) = delete;
    TablePrivate &operator=(const TablePrivate &) = delete;

    // 0 table and frozen views, 1 trees, 2 picture flow, 3 matrices.
    virtual int viewKind() const = 0;
    // Cached pixel sizes of the node; -1 in the cache means recompute.
    virtual int preferredWidth();
    virtual int preferredHeight();
    // Whole rows that fit in the viewport.
    virtual int fittingRowCount() const { return 0; }
    // Builds the model and the view widget under parent; once.
    virtual QWidget *createWidget(QWidget *parent);
    virtual QWidget *widget() const = 0;
    virtual bool isItemView() const { return false; }
    // Program row the runtime made current; -1 for none.
    virtual void setCurrentRow(int) {}
    // The program row the view treats as current, else the remembered one.
    virtual int currentViewRow() const { return -1; }
    // The strategy's own vertical scroll bar, signals blocked.
    virtual void setScrollMaximum(int) {}
    virtual void setScrollPageStep(int) {}
    virtual void setScrollValue(int) {}
    // Scroll bar and view to a new offset.
    virtual void setOffset(int) {}
    // The current row minus the table's offset, at least -1.
    virtual int currentPageRow() const;
    virtual void updateRow(int) {}
    virtual void refreshSlides() {}
    virtual QWidget *viewport() const { return widget(); }
    virtual QWidget *currentEditorWidget() const { return nullptr; }
    // The widget of the current cell: its open editor; null when none.
    QWidget *currentCellWidget() const { return currentEditorWidget(); }
    virtual int currentColumn() const { return -1; }
    // Frame and scroll bar width; frame and header height.
    virtual int extraWidth() const { return 0; }
    virtual int extraHeight() const { return 0; }
    // Raises the default row height only.
    virtual void setMinimumRowHeight(int) {}
    virtual int columnWidth(int column) const = 0;
    virtual int rowHeight() const = 0;
    // The cell the runtime made current (-1, -1: none), moving the view's
    // current index to it, keeping the two in step, closing its editor.
    virtual void setCurrentCell(int, int) {}
    virtual void applyCurrentCell() {}
    virtual void syncCurrentIndex() {}
    virtual void setShowGrid(bool) {}
    virtual bool showGrid() const { return false; }
    // Qt's selection modes: 0 none, 1 single, 3 extended.
    virtual void setSelectionMode(int) {}
    virtual void closeCurrentEditor() {}
    virtual void clearSelection() {}
    virtual bool hasColumns() const { return false; }
    virtual void refreshView() {}
    virtual QModelIndex currentIndex() const { return QModelIndex(); }
    virtual QRect cellRect(int row, int column) const;
    virtual QRect visualRect(const QModelIndex &index) const = 0;
    virtual void setRowSelected(int, bool) {}
    virtual void setColumnWidth(int, int) {}
    virtual void setColumnHidden(int, bool) {}
    virtual bool isColumnHidden(int) const { return false; }
    virtual void resizeColumnToContents(int) {}
    // Drops the remembered current and context-menu positions.
    virtual void clearCurrent() {}
    virtual int verticalScrollBarWidth() const { return 0; }
    virtual int frameWidth() const { return 0; }
    virtual bool isMatrix() const { return false; }
    virtual int rowHeightAt(int) const { return 0; }
    virtual QScrollBar *scrollBar() const { return nullptr; }
    virtual QItemSelectionModel *selectionModel() const { return nullptr; }
    virtual int horizontalScrollBarHeight() const { return 0; }
    // The header text of a column in the model; notify tells the header.
    virtual void setHeaderText(int column, const QString &text, bool notify);
    virtual QMimeData *mimeData(const QModelIndexList &) const { return nullptr; }
    virtual int viewportHeight() const;
    virtual bool hasComment() const;
    virtual QString comment() const;
    virtual QModelIndex contextIndex() const { return QModelIndex(); }
    virtual void doContextMenu(bool) {}
    // The view's context-menu event: the menu now, or once the runtime
    // made the table current.
    virtual void showContextMenu() {}
    virtual void addFreezeActions(int, QMenu *) {}
    virtual void onFreezeAction(int, QAction *) {}
    virtual QSize minimumSize();
    // The view's columns follow the TableColumn nodes: hidden state, width.
    virtual void applyColumns();
    virtual QList<QWidget *> widgets() const;
    virtual QHeaderView *headerView() const { return nullptr; }
    virtual bool isOwnHeader(QObject *) const { return false; }
    // The item-view part (drags, summary line); none in the first views.
    virtual AbstractItemView *itemView() const { return nullptr; }
    virtual void resetPalette();
    virtual void setPalette(const QPalette &palette);
    virtual void setColors(const QColor &foreground, const QColor &background);
    virtual void setBackgroundColor(const QColor &background);
    virtual void applyNodeStyle(int state);
    // Adds "Copy Cell", "Copy Visible Column", "Copy Row" and "Copy Visible
    // Table" (or "Copy Visible Tree").
    virtual void addCopyActions(QMenu *) {}
    // Runs one of the actions addCopyActions added; others are ignored.
    virtual void handleCopyAction(QAction *) {}
    virtual QAction *copyCellAction() const { return nullptr; }
    // Clipboard texts of the copy entries.
    virtual void copyCell(int, int) {}
    virtual void copyVisibleColumn(int) {}
    virtual void copyRow(int) {}
    virtual void copyVisibleTable() {}
    virtual int currentViewRowAgain() const { return currentViewRow(); }
    // The mouse press being handled (its buttons and modifiers decide a row
    // selection); null when none.
    virtual const QMouseEvent *pendingMouseEvent() const { return nullptr; }

    const NodePointer &node() const { return m_node; }
    WTableModel *model() const { return m_model; }
    // Column index to the column's initial tab index, filled by the columns.
    QMap<int, int> tabIndexByColumn;
    int cachedPreferredWidth = -1;
    int cachedPreferredHeight = -1;

protected:
    // Makes the model and the widget; called by createWidget.
    virtual QWidget *createView(QWidget *parent);
    // The strategy owns the model it makes.
    void setModel(WTableModel *model);

private:
    NodePointer m_node;
    WTableModel *m_model = nullptr;
};

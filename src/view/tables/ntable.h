// View class of the "Table" element: an array of the runtime program shown
// through a table strategy. The node keeps the row model in step with the
// runtime (size, offset, buffer, page size, current row and column): it
// proposes new values as events and applies what the runtime answers; it
// never changes those attributes itself.
#pragma once

#include "view/aui/auitable.h"

#include <QColor>
#include <QPoint>
#include <QString>

class QContextMenuEvent;
class QHeaderView;
class TablePrivate;

class NTable : public AuiTable
{
    Q_OBJECT

public:
    NTable(View *view, const NodePointer &parent, int id);
    ~NTable() override;

    TablePrivate *strategy() const { return m_strategy; }
    // The TreeInfo child that makes the table a tree; set by the TreeInfo.
    NodePointer treeInfo;

    // --- row model ---
    // The size the views and the offset rules work with: the size, raised
    // to the current row + 1 in an active array and to 1 in the input
    // dialogs.
    int effectiveSize() const;
    void setCurrentRow(int row, bool withSelection, Qt::KeyboardModifiers modifiers);
    void moveCurrentRow(int delta, bool withSelection, Qt::KeyboardModifiers modifiers);
    // "firstrow", "prevpage", "prevrow", "nextrow", "nextpage", "lastrow".
    void applyScrollAction(const QString &name);
    void sendOffset(int offset);
    void sendRowSelection(int row, Qt::KeyboardModifiers modifiers);
    // viewRow counts from the first shown row.
    void setCurrentCellFromView(int viewRow, int column, int cursor);
    int offsetForCurrentRow() const;
    void reapplyScrollOffset(int value);
    bool isRowSelected(int bufferIndex) const;
    bool isMultiRowDisplayArray() const;
    bool hasSummaryLine() const { return m_summaryLine; }
    // Rows above the summary line, as the last geometry update counted them.
    int summaryRowCount() const { return m_summaryRowCount; }
    bool isRefreshPending() const { return m_refreshTimer != 0; }
    void markAggregates();

    // --- view ---
    void refresh();
    void scheduleRefresh();
    void updateGeometryIfDirty();
    // The TableColumn at a column index; with skipHidden a hidden column
    // gives the next one.
    NodePointer columnNode(int index, bool skipHidden = false) const;
    // The Value at a buffer index of a column; null when absent.
    NodePointer valueAt(int row, int column) const;
    // The Value at the current column and row; null when none.
    NodePointer currentCellValue() const;
    NodePointer currentValueNode() const { return currentCellValue(); }
    int pixelWidth();
    int pixelHeight();
    // Height of one row in pixels, as the rows on screen have it; at least
    // MinimumRowHeight.
    int rowHeight();
    static constexpr int MinimumRowHeight = 7;
    int lastFittingRowCount() const { return m_lastFittingRowCount; }
    int designPageSize() const { return m_designPageSize; }
    // The pseudo-state of the table's style lookups.
    int tablePseudoState() const;

    // The current row, column and offset seen by the last render pass that
    // ended with this table as current node.
    int savedCurrentRow = -1;
    int savedCurrentColumn = -1;
    int savedOffset = -1;
    // Runs once in the next render pass when the table asked for it.
    void deferredUpdate() {}

    // --- Node ---
    bool eventFilter(QObject *watched, QEvent *event) override;
    void removing() override;
    // After the children went: the strategy goes.
    void releaseView() override;
    void setDefaultAttributes() override;
    void attributeChanged(const char *name, const QString &value) override;
    bool handleKey(QKeyEvent *event) override;
    const QString &getComment() const override;
    bool isSetComment() const override;
    bool hasComment() const override;
    void afterUpdateDone() override;
    QString identifierName() const override;
    // The model holds program rows; the page starts at the offset.
    int rowBase() const override;
    int effectiveGridWidth() const override;
    int effectiveGridHeight() const override;
    void takeFocus() override;
    void applyCursor() override;
    bool cursorChanged() const override;
    void editCopy() override;
    void editCut() override;
    // Several lines or tab-separated values go into successive cells
    // through the View's paste buffer; other text into the current cell.
    void editPaste() override;
    bool isEditable() const override;
    bool keepsInputForIdleAction() const override;
    void setInsertMode(bool on) override;
    void askForValueValidation(bool ask) override;
    QString qaObjectName() const override;
    void afterUpdate() override;
    void createView() override;
    void applyFont(int *state) override;
    void applyStyle(int *state = nullptr) override;
    void styleAttribute(QString &value, int attribute, int *state) override;
    void updateLocalActions() override;
    void stretchFactors(int &horizontal, int &vertical) override;
    void afterChildrenBuilt() override;

    void replayPendingContextMenu() override;
    QFont inheritedFont() override;

    // --- stored column state ---
    // "Forms/Table Columns/" + the table's group + "/"; empty before the
    // view is built.
    const QString &settingsKey() const { return m_settingsKey; }
    bool storedSettingsEnabled() const { return m_storedSettingsEnabled; }
    // The stored layout belongs to this table as the program defines it
    // now: same view kind and the same signature.
    bool storedLayoutFits() const { return !m_tableStyleMismatch && !m_writeSettingsSignature; }
    // The stored settings were written by another view kind.
    bool tableStyleMismatch() const { return m_tableStyleMismatch; }
    void markRestoreOrderPending() { m_restoreOrderPending = true; }
    void writeSettingsSignature();
    bool settingsSignatureMatches() const;
    void applyColumnWidths();
    void sendStoredSort();
    // The header's context menu; event is null for a menu asked for
    // without a pointer position.
    void manageHeaderContextMenu(QHeaderView *header, QContextMenuEvent *event);
    void showColumnChooser(const QPoint &globalPosition);

    // --- drag and drop ---
    // The runtime's answer to a drag question was applied.
    void refreshDropFeedback();
    // The runtime answered "dragStart": the drag runs (its own loop).
    void startDrag() override;

public slots:
    // The user moved the view's scroll bar.
    void scrollChanged(int value);
    // A click on a header section.
    void changeOrder(int column);
    // The user moved a column: the tab order follows the header.
    void on_HorizontalHeaderSectionMoved(int logical, int oldVisual, int newVisual);
    void restoreColumnOrder(bool init);
    void resetToDefaults();
    void resetSort();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // The page rule: the offset that shows row; move chooses the variant
    // of relative moves.
    int offsetForRow(int row, bool move) const;
    void sendPageSize(int rows);
    void negotiatePageSize();
    void replayPendingScroll();
    void applyScrollRange();
    void applyHighlight();
    void applySortIndicator();
    void applyStateColors(int state);
    bool handleMultiRowKey(QKeyEvent *event);
    bool offerKeyAfterOffset(QKeyEvent *event, int offset);
    bool performWindowAccelerator(QKeyEvent *event);
    void validateCurrentNode(bool ask);
    void validateCurrentCell(bool ask);
    void queue(const char *name, int value, bool force = false);
    bool isCurrentNode() const;
    bool isInputDialog() const;
    int pageSize1() const;
    int storedOffset() const;
    // Stored column state: the group, the reading at build time, the
    // writing at removal.
    void buildSettingsKey();
    void readStoredSettings();
    void afterStoredSettingsBuilt();
    void saveStoredSettings();
    void redealTabIndexes();
    bool settingsReadable() const;

    TablePrivate *m_strategy = nullptr;
    NodePointer m_currentCell;
    NodePointer m_previousCell;
    int m_lastFittingRowCount = -1;
    int m_refreshTimer = 0;
    int m_designPageSize = 0;
    int m_initialSortColumn = -1;
    QString m_initialSortType;
    int m_selectionAnchor = -1;
    int m_pendingSize = -1;
    int m_summaryRowCount = 0;
    QColor m_textColor;
    QColor m_backgroundColor;
    QColor m_highlightColor;
    QColor m_highlightTextColor;
    int m_pendingScrollValue = -1;

    bool m_dataDirty = false;
    bool m_rowsDirty = false;
    bool m_activated = false;
    bool m_sortIndicatorDirty = false;
    bool m_offsetClampPending = false;
    bool m_styleDirty = false;
    bool m_fullRefreshPending = false;
    bool m_highlightDirty = false;
    bool m_minimumRowHeightApplied = false;
    // Set by the first attribute change of an update while the tree-debug
    // switch is on.
    bool m_updateTimed = false;
    bool m_anchorFollowsCurrentRow = false;
    bool m_geometryDirty = false;
    bool m_focusPending = false;
    bool m_currentRowChanged = false;
    bool m_summaryLine = false;
    bool m_scrollPending = false;
    bool m_colorsApplied = false;

    QString m_settingsKey;
    int m_storedSortColumn = -1;
    QString m_storedSortType;
    bool m_storedSettingsEnabled = true;
    bool m_writeSettingsSignature = false;
    bool m_tableStyleMismatch = false;
    bool m_storedSortPending = false;
    bool m_restoreOrderPending = false;
};

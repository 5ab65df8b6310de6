// View class of the "Matrix" element: a screen array, one field repeated
// over the rows of a page. It shows its cells as repeated fields in the
// enclosing grid (field mode) or as a one-column table (table mode), keeps
// the current row and the buffer in step with the runtime, and turns row
// moves, clicks, keys, wheel turns and focus into events for the runtime. It
// never changes its own currentRow or offset: the runtime answers.
#pragma once

#include "view/aui/auimatrix.h"

#include <QColor>

#include <memory>

class OffsetScroller;
class QKeyEvent;
class QWheelEvent;
class TablePrivateMatrix;

class NMatrix : public AuiMatrix
{
    Q_OBJECT

public:
    NMatrix(View *view, const NodePointer &parent, int id);
    ~NMatrix() override;

    // The mode is chosen once, when the view is built.
    bool isFieldMode() const { return m_fieldMode; }
    TablePrivateMatrix *strategy() const { return m_strategy.get(); }
    OffsetScroller *offsetScroller() const { return m_offsetScroller.get(); }
    int rowActionTimer() const { return m_rowActionTimer; }
    bool isInResizableScrollGrid() const;
    // The enclosing ScrollGrid; null outside one.
    NodePointer scrollGrid() const;
    // The Value of the current row, from the enclosing ScrollGrid's current
    // row and offset when there is one; null outside the list.
    NodePointer currentValue() const;
    // columnCount, at least 1.
    int columnCountOrOne() const;
    // 2 without widget or when it is disabled; else 33 display array, 81
    // construct, 17 otherwise; plus 128 for the View's current node.
    int arrayPseudoState() const;

    // --- row moves (queued for the runtime, never applied here) ---
    void applyScrollAction(const QString &name);
    // The same moves for any node that carries a screen array's currentRow,
    // offset, pageSize and size (the ScrollArea of a record of plain fields).
    static void applyScrollAction(Node *node, const QString &name, bool displayArray);
    void setCurrentRow(int row);
    void moveCurrentRow(int delta);
    // The table widget's current cell; row counts from the offset.
    void setCurrentRowFromView(int row, int column, int cursor);
    void handleRowClick(bool doubleClick);
    bool scrollToAndFilterKey(QKeyEvent *event, int offset);

    void updateCurrentValue(bool takingFocus);
    void applyDialogType();
    void setValuesReadOnly(bool readOnly);
    void refreshRowCount();
    void refreshFocusStyle();
    // The ValueList was scheduled for showing after a show or hide that
    // came before it: the visibility is applied now.
    void applyDeferredVisibility();

    // The current row and offset seen by the last render pass that ended
    // with this matrix as current node.
    int savedCurrentRow = -1;
    int savedOffset = -1;

    // --- ValueContainerNode ---
    void valueFocused(const NodePointer &value, int cursor, int cursor2) override;
    int rowHeight() override;

    // --- Node ---
    // Shown as a table, the array is one widget in its field's font pitch.
    const QString &getFontPitch() const override;
    bool isSetFontPitch() const override;
    bool hasFontPitch() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void removing() override;
    void releaseView() override;
    void childCreated(const NodePointer &child) override;
    void attributeChanged(const char *name, const QString &value) override;
    bool handleKey(QKeyEvent *event) override;
    int getGridWidth() const override;
    int getGridHeight() const override;
    const QString &getComment() const override;
    bool isSetComment() const override;
    bool hasComment() const override;
    int getPosX() const override;
    int getPosY() const override;
    void afterUpdateDone() override;
    QString identifierName() const override;
    // The model holds program rows; the page starts at the offset.
    int rowBase() const override;
    int effectiveGridWidth() const override;
    int effectiveGridHeight() const override;
    void takeFocus() override;
    void applyCursor() override;
    void editCopy() override;
    void editCut() override;
    void editPaste() override;
    bool isEditable() const override;
    bool keepsInputForIdleAction() const override;
    void setInsertMode(bool on) override;
    void askForValueValidation(bool ask) override;
    void show() override;
    void hide() override;
    void showWidget() override;
    void hideWidget() override;
    void insertChildWidget(const NodePointer &child, int flag = 0) override;
    void removeChildWidget(const NodePointer &child) override;
    void afterUpdate() override;
    void createView() override;
    void applyColors(const QColor &foreground, const QColor &background) override;
    void afterChildrenBuilt() override;
    void replayPendingContextMenu() override;
    bool applyPixmap(const QPixmap &pixmap) override;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    bool isDisplayArray() const;
    bool isCurrentNode() const;
    bool isTableMode() const { return m_strategy != nullptr; }
    void queue(const char *name, int value, bool force = false);
    void validateCurrentNode(bool ask);
    // The offset rule for a target row.
    int offsetFor(int row) const;
    bool handleWheel(QObject *watched, QWheelEvent *event);
    bool handleKeyPress(QObject *watched, QKeyEvent *event);
    void handleResize();
    void applyCurrentRowChange();
    void showValues(bool shown);
    void installCellFilters(QWidget *cell);

    NodePointer m_currentValue;
    NodePointer m_previousValue;
    int m_appliedCurrentRow = 0;
    int m_appliedOffset = 0;
    int m_rowInPage = -1;
    int m_previousRowInPage = -1;
    int m_knownSize = 0;
    int m_rowActionTimer = 0;
    int m_modelOffset = 0;
    int m_modelBufferSize = 0;

    // Pending flags, consumed by afterUpdateDone.
    bool m_fieldMode = false;
    bool m_currentCellPending = false;
    bool m_refreshCells = false;
    bool m_currentRowChanged = true;
    bool m_rowsChanged = false;
    bool m_sizeChanged = false;
    bool m_activeChanged = false;
    bool m_dialogTypeChanged = false;
    // Deferred flags.
    bool m_showDeferred = false;
    bool m_deferredVisibilityReady = false;
    bool m_reshow = false;
    bool m_relayout = false;

    QColor m_foreground;
    QColor m_background;
    QColor m_highlight;
    QColor m_highlightText;

    std::unique_ptr<TablePrivateMatrix> m_strategy;
    std::unique_ptr<OffsetScroller> m_offsetScroller;
};

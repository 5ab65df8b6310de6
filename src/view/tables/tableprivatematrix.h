// The strategy of a screen array shown as one table: a one-column view
// without header, drag and drop or visible scroll bars. The screen array
// scrolls through its own offset scroller.
#pragma once

#include "view/tables/tableprivatetableview.h"

class TablePrivateMatrix : public TablePrivateTableView
{
public:
    explicit TablePrivateMatrix(const NodePointer &node);

    int viewKind() const override { return 3; }
    bool isMatrix() const override { return true; }
    QWidget *createWidget(QWidget *parent) override;
    void applyColumns() override {}
    int fittingRowCount() const override;
    int preferredWidth() override;
    int preferredHeight() override;
    bool hasComment() const override;
    QString comment() const override;
    bool isPasswordColumn(int column) const override;
    bool isCurrentCellActive() const override;
    virtual void selectRow(int row);
    virtual void setCurrentCellMatrix(int row, int column);
    // The cell that shows the editor, (-1, -1) for none; the editor itself
    // opens with setCurrentCellMatrix.
    void setEditorCell(int row, int column);
    void closeCellEditor();
    bool selectionModeIsNone() const;
    // The decoration draws its cells with a delegate of its own kind.
    bool hasOwnCellDelegate() const;

protected:
    QWidget *createView(QWidget *parent) override;

private:
    const Node *decorationNode() const;
};

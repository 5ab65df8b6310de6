// The widget of a screen array shown as a table: a one-column table view
// whose preferred size is also its minimum, with no hover highlight, drag
// selection or drag start. A press on another row asks the screen array
// for that row, as in a table.
#pragma once

#include "view/widget/wtableview.h"

class WMatrix : public WTableView
{
    Q_OBJECT

public:
    WMatrix(QWidget *parent, TablePrivateTableView *strategy, const QString &name);

    QSize minimumSizeHint() const override;
    int numRows() const override;
    virtual QHeaderView *horizontalHeader() const;

    const QModelIndex &hoveredIndex() const { return m_hovered; }

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QModelIndex m_hovered;
};

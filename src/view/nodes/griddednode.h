// Base of the Grid, Group and ScrollGrid elements: their children sit on a
// grid of character cells. It owns the container's grid widget, turns each
// child's cell attributes into rows and columns of that widget's layout as
// the child is shown and hidden, keeps the shared spacer columns of enhanced
// gridding and computes the container's size in cells.
#pragma once

#include "view/core/node.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QSize>

class QPoint;
class QSpacerItem;
class WBaseGrid;

class GriddedNode : public Node
{
public:
    // No child is placed at a row or column beyond this.
    static constexpr int MaxCell = 4999;

    // Enhanced gridding is on when the window's "enhanceGridding" style is
    // "1"; it stays as it is for the node's life.
    GriddedNode(View *view, const NodePointer &parent, int id, const char *tag);
    ~GriddedNode() override;

    // Size of the content in cells: the columns (in layout columns, so
    // times the column factor) and the rows of the visible children, at
    // least 1 each.
    virtual QSize gridSize();
    // Layout columns per cell: 3 with enhanced gridding (a spacer column
    // on either side of the cell's own), else 1.
    virtual int columnFactor() const;
    // True when the children sit in the parent's grid, offset by this node's
    // own position, instead of in a grid of this node.
    virtual bool inheritsPosition() const { return false; }
    // Keeps room in the parent's grid for the frame of a group whose
    // children sit there.
    virtual void reserveFrameSpace(int fromRow, int toRow, int fromCol, int toCol, int spacing);
    virtual WBaseGrid *createGridWidget(QWidget *parent, const QString &name,
                                        const QString &layoutName);
    // Uses of the spacer column are counted: the item comes with the first
    // and goes with the last.
    virtual void setSpacerColumn(int row, int column, bool add, WBaseGrid *grid);
    // Adds the child's widget to the grid at the cells of its position and
    // span, or takes it out.
    virtual void placeChildWidget(const NodePointer &child, QWidget *widget, bool add,
                                  WBaseGrid *grid);

    QWidget *layoutWidget() const override;
    void insertChildWidget(const NodePointer &child, int flag = 0) override;
    void removeChildWidget(const NodePointer &child) override;

    WBaseGrid *gridWidget() const;
    // Spacer columns belong to the grid they were added to: a new grid
    // starts without any.
    void setGridWidget(WBaseGrid *grid);
    bool hasEnhancedGridding() const { return m_enhancedGridding; }
    int savedHorizontalSpacing() const { return m_savedHorizontalSpacing; }
    // Uses of a spacer column, 0 when none.
    int spacerColumnUses(int column) const { return m_spacerCounts.value(column); }

    // For a ScrollArea child, the rectangle of its cells in the grid
    // widget's coordinates; a null rectangle for any other child.
    QRect childSpanRect(const NodePointer &child, const WBaseGrid *grid) const;
    bool childSpanContains(const NodePointer &child, const QPoint &globalPoint) const;
    // Puts an overlay widget just right of a ScrollArea child's cells, as a
    // child of the window's widget.
    void placeOverSpan(const NodePointer &child, QWidget *widget);

protected:
    // The size rule, without any cache.
    QSize computeGridSize() const;

private:
    // Asks a resizable scroll grid above for a new layout.
    void updateScrollGridLayout();

    QPointer<WBaseGrid> m_gridWidget;
    QHash<int, int> m_spacerCounts;
    QHash<int, QSpacerItem *> m_spacerItems;
    int m_savedHorizontalSpacing = 0;
    bool m_enhancedGridding = false;
    qint16 m_columnFactor = 1;
};

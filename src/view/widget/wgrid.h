// The working grid widget: a frame with a grid layout of its own, its
// row/column interface, reports of the layout for the inspection tools, and
// cell markers painted over the frame for debugging.
#pragma once

#include "view/widget/wbasegrid.h"

class WGridLayout;

class WGrid : public WBaseGrid
{
    Q_OBJECT

public:
    // The layout is named layoutName and has no margins.
    WGrid(QWidget *parent, const QString &name, const QString &layoutName);

    const QGridLayout *getGridLayout() const override;
    QGridLayout *getGridLayout() override;
    int getNumCols() const override;
    int getNumRows() const override;
    int getHorizontalSpacing() const override;
    int getVerticalSpacing() const override;
    bool hasSpacer() const override;
    int spacing() const override;
    void setRowStretch(int row, int stretch) override;
    void setColumnStretch(int column, int stretch) override;
    int rowStretch(int row) const override;
    int colStretch(int column) const override;
    void setRowMinimumHeight(int row, int pixels) override;
    void setColumnMinimumWidth(int column, int pixels) override;
    int rowMinimumHeight(int row) const override;
    int columnMinimumWidth(int column) const override;
    void addItem(QLayoutItem *item, int row, int column) override;
    void addWidget(QWidget *widget, int row, int column, Qt::Alignment alignment = {}) override;
    void addMultiCellWidget(QWidget *widget, int fromRow, int toRow, int fromCol, int toCol,
                            Qt::Alignment alignment = {}) override;
    void addMultiCellItem(QLayoutItem *item, int fromRow, int toRow, int fromCol, int toCol,
                          Qt::Alignment alignment = {}) override;
    void remove(QWidget *widget) override;
    void removeItem(QLayoutItem *item) override;
    void addSpacerItem(QSpacerItem *spacer, int row, int column) override;
    void removeSpacerItem() override;
    const QSpacerItem *getSpacerItem() const override;
    QSpacerItem *getSpacerItem() override;
    void activate() override;
    QRect cellRect(int row, int column) const override;
    bool findWidget(QWidget *widget, int &row, int &column) const override;
    void drawCellMarkers() override;
    void checkDebug() override;

    // Each entry is followed by one blank, the last one too: "c0=40 c1=60 ".
    QString getColWeights() const;
    QString getRowWeights() const;
    QString getColMinWidths() const;
    QString getRowMinHeights() const;
    QString getColWidths() const;
    QString getRowHeights() const;
    // "left=%1 top=%2 right=%3 bottom=%4".
    QString getContentsMarginsQStr() const;
    // The cells a widget covers, from its own cell to the last cell that
    // its geometry meets; false when the widget is not in the layout.
    bool getGridInfo(QWidget *widget, int &fromRow, int &toRow, int &fromCol, int &toCol) const;
    // The cells a rectangle covers. A rectangle wholly outside the cells
    // answers the row or column just outside: -1 before them, the count
    // after them.
    bool getGridInfo(const QRect &rect, int &fromRow, int &toRow, int &fromCol, int &toCol) const;
    // Every row at least rowHeight high, every column at least columnWidth
    // wide.
    void setRowColSpacing(int rowHeight, int columnWidth);

protected:
    void paintEvent(QPaintEvent *event) override;

    WGridLayout *m_layout;
    QSpacerItem *m_spacer = nullptr;
};

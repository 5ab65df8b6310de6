// The grid widget of every gridded container (and of a form): it records
// the block of cells that its children occupy and keeps one spacer item
// below and right of that block, with stretch on the spacer's row and
// column. The block only grows. With an empty-row height, a row that no
// widget covers, above the last covered one, keeps that height, as a blank
// line of a character screen does.
#pragma once

#include "view/widget/wgrid.h"

class WGrid2 : public WGrid
{
    Q_OBJECT
    Q_PROPERTY(int numRows READ getNumRows)
    Q_PROPERTY(int minRow READ getMinRow)
    Q_PROPERTY(int maxRow READ getMaxRow)
    Q_PROPERTY(int minCol READ getMinCol)
    Q_PROPERTY(int maxCol READ getMaxCol)
    Q_PROPERTY(int spacerRow READ getSpacerRow)
    Q_PROPERTY(int spacerCol READ getSpacerCol)
    Q_PROPERTY(int spacerItemControlTypes READ getSpacerItemControlTypes)
    // The name is the one the test tools have always read.
    Q_PROPERTY(QString rowStrech READ getRowStretch)
    Q_PROPERTY(QString colStretch READ getColStretch)

public:
    // Accepts drops of text.
    WGrid2(QWidget *parent, const QString &name, const QString &layoutName);

    void addItem(QLayoutItem *item, int row, int column) override;
    void addWidget(QWidget *widget, int row, int column, Qt::Alignment alignment = {}) override;
    void addMultiCellWidget(QWidget *widget, int fromRow, int toRow, int fromCol, int toCol,
                            Qt::Alignment alignment = {}) override;
    void addMultiCellItem(QLayoutItem *item, int fromRow, int toRow, int fromCol, int toCol,
                          Qt::Alignment alignment = {}) override;
    // Places the spacer one past the block at least, at (row, column) at
    // most far in; a spacer that expands horizontally takes stretch 255 on
    // its row, one that expands vertically on its column.
    void addSpacerItem(QSpacerItem *spacer, int row, int column) override;
    void removeSpacerItem() override;
    void remove(QWidget *widget) override;
    int lastUsedRow() const override { return m_maxRow; }
    int lastUsedColumn() const override { return m_maxCol; }

    // 0, the default, lets empty rows collapse.
    void setEmptyRowHeight(int pixels) { m_emptyRowHeight = pixels; }
    int emptyRowHeight() const { return m_emptyRowHeight; }

    QRect cellGeometry(int row, int column) const;
    int getMinRow() const { return m_minRow; }
    int getMaxRow() const { return m_maxRow; }
    int getMinCol() const { return m_minCol; }
    int getMaxCol() const { return m_maxCol; }
    int getSpacerRow() const { return m_spacerRow; }
    int getSpacerCol() const { return m_spacerCol; }
    // The spacer's control types; -1 without a spacer.
    int getSpacerItemControlTypes() const;
    // "%1:" per row (column) with its stretch, without separators.
    QString getRowStretch() const;
    QString getColStretch() const;

protected:
    void computeMinMax(int fromRow, int toRow, int fromCol, int toCol);
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The stretch that the placed spacer gave its row and column goes.
    void resetSpacerStretch();
    // A widget comes to (uses 1) or leaves (-1) the rows fromRow to toRow.
    void coverRows(int fromRow, int toRow, int uses);
    // Gives the rows from fromRow on the empty-row height or takes it back
    // as they are covered or not.
    void updateEmptyRows(int fromRow);

    int m_minRow = 16777215;
    int m_maxRow = 0;
    int m_minCol = 16777215;
    int m_maxCol = 0;
    int m_spacerRow = -1;
    int m_spacerCol = -1;
    int m_emptyRowHeight = 0;
    // Widgets covering each row, and whether a row has the empty-row
    // height now. A row with a widget keeps no minimum of ours: a minimum
    // caps the row, and a widget spanning it could not take its height.
    QList<int> m_rowUses;
    QList<bool> m_blankRows;
    int m_lastCoveredRow = -1;
};

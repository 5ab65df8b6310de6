// Base of the grid widgets into which grid containers lay out their children:
// a row/column interface over a grid layout, read-only properties for the
// test and inspection tools, and a display of the cell grid for debugging.
// The base answers inertly; the working grids override what they support.
#pragma once

#include <QFrame>
#include <QRect>
#include <QString>

class QGridLayout;
class QLayoutItem;
class QSpacerItem;

class WBaseGrid : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(int numCols READ getNumCols)
    Q_PROPERTY(int numRows READ getNumRows)
    Q_PROPERTY(QString colWeights READ getColWeights)
    Q_PROPERTY(QString rowWeights READ getRowWeights)
    Q_PROPERTY(QString colMinWidths READ getColMinWidths)
    Q_PROPERTY(QString rowMinHeights READ getRowMinHeights)
    Q_PROPERTY(QString colWidths READ getColWidths)
    Q_PROPERTY(QString rowHeights READ getRowHeights)
    Q_PROPERTY(QString contentsMargins READ getContentsMarginsQStr)
    Q_PROPERTY(int spacing READ spacing)
    Q_PROPERTY(int horizontalSpacing READ getHorizontalSpacing)
    Q_PROPERTY(int verticalSpacing READ getVerticalSpacing)
    Q_PROPERTY(QString paletteForegroundColor READ paletteForegroundColor)
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)
    Q_PROPERTY(bool spacer READ hasSpacer)

public:
    // layoutName names the layout of the grids that have one.
    WBaseGrid(QWidget *parent, const QString &name, const QString &layoutName);

    virtual bool getDebug() const;
    virtual const QGridLayout *getGridLayout() const;
    virtual QGridLayout *getGridLayout();
    virtual int getNumCols() const;
    virtual int getNumRows() const;
    virtual int getHorizontalSpacing() const;
    virtual int getVerticalSpacing() const;
    virtual bool hasSpacer() const;
    virtual int spacing() const;
    virtual void setRowStretch(int row, int stretch);
    virtual void setColumnStretch(int column, int stretch);
    // -1 for a row or column beyond the layout.
    virtual int rowStretch(int row) const;
    virtual int colStretch(int column) const;
    virtual void setRowMinimumHeight(int row, int pixels);
    virtual void setColumnMinimumWidth(int column, int pixels);
    virtual int rowMinimumHeight(int row) const;
    virtual int columnMinimumWidth(int column) const;
    // Items added to a grid with a layout belong to the layout.
    virtual void addItem(QLayoutItem *item, int row, int column);
    virtual void addWidget(QWidget *widget, int row, int column, Qt::Alignment alignment = {});
    virtual void addMultiCellWidget(QWidget *widget, int fromRow, int toRow, int fromCol, int toCol,
                                    Qt::Alignment alignment = {});
    virtual void addMultiCellItem(QLayoutItem *item, int fromRow, int toRow, int fromCol, int toCol,
                                  Qt::Alignment alignment = {});
    virtual void remove(QWidget *widget);
    virtual void removeItem(QLayoutItem *item);
    // The grid takes the spacer; the base keeps none and deletes it at once.
    virtual void addSpacerItem(QSpacerItem *spacer, int row, int column);
    virtual void removeSpacerItem();
    virtual const QSpacerItem *getSpacerItem() const;
    virtual QSpacerItem *getSpacerItem();
    virtual void activate();
    virtual QRect cellRect(int row, int column) const;
    virtual bool findWidget(QWidget *widget, int &row, int &column) const;
    // Names of the palette colours of the frame's foreground and background
    // roles.
    virtual QString paletteForegroundColor() const;
    virtual QString paletteBackgroundColor() const;
    virtual void drawCellMarkers();
    virtual void checkDebug();
    // Bottom-right cell of the block that children occupy, -1 without one;
    // the spacer that fills a container's free space goes past it.
    virtual int lastUsedRow() const;
    virtual int lastUsedColumn() const;

    // Cell markers for debugging: on, off, and toggled to the front (the
    // children then show through at half opacity).
    void doDebugOn();
    void doDebugOff();
    void toggleZ();

    // Reports of the layout for the inspection tools; empty in the base.
    QString getColWeights() const;
    QString getRowWeights() const;
    QString getColMinWidths() const;
    QString getRowMinHeights() const;
    QString getColWidths() const;
    QString getRowHeights() const;
    QString getContentsMarginsQStr() const;
    // The layout's margins; 0 each without a layout.
    void getContentsMargins(int &left, int &top, int &right, int &bottom) const;
    bool getGridInfo(QWidget *widget, int &fromRow, int &toRow, int &fromCol, int &toCol) const;
    bool getGridInfo(const QRect &rect, int &fromRow, int &toRow, int &fromCol, int &toCol) const;
    void setRowColSpacing(int rowHeight, int columnWidth);

protected:
    bool m_debug = false;
    bool m_front = false;
};

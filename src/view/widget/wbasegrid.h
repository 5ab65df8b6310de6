// Base of the grid widgets into which grid containers lay out their children.
// The base answers inertly; the working grids override what they support.
#pragma once

#include <QFrame>

class QSpacerItem;

class WBaseGrid : public QFrame
{
    Q_OBJECT

public:
    WBaseGrid(QWidget *parent, const QString &name, const QString &layoutName);

    // The grid takes the spacer; the base keeps none and deletes it at once.
    virtual void addSpacerItem(QSpacerItem *spacer, int row, int column);
    virtual void removeSpacerItem();
    // Bottom-right cell of the block that children occupy, -1 without one.
    virtual int lastUsedRow() const;
    virtual int lastUsedColumn() const;
};

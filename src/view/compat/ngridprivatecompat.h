// The traditional grid strategy: the grid of a screen form drawn on
// character cells, each child at the pixel position of its cell.
#pragma once

#include "view/compat/ngridprivate.h"

class NGridPrivateCompat : public NGridPrivate
{
public:
    explicit NGridPrivateCompat(NGrid *grid);

    bool isCompat() const override { return true; }
    // Only the text colour: the cells keep the window's background.
    void applyColors(const QColor &foreground, const QColor &background) override;
    WBaseGrid *createGridWidget(QWidget *parent, const QString &name,
                                const QString &layoutName) override;
    void placeChildWidget(const NodePointer &child, QWidget *widget, bool add,
                          WBaseGrid *grid) override;
    bool childSpanContains(const NodePointer &child, const QPoint &globalPoint) const override;
};

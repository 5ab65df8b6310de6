// The modern grid strategy: the grid's own layout grid and the placement
// rule of the gridded containers.
#pragma once

#include "view/compat/ngridprivate.h"

class NGridPrivateModern : public NGridPrivate
{
public:
    explicit NGridPrivateModern(NGrid *grid);

    bool isCompat() const override { return false; }
    void applyColors(const QColor &foreground, const QColor &background) override;
    WBaseGrid *createGridWidget(QWidget *parent, const QString &name,
                                const QString &layoutName) override;
    void placeChildWidget(const NodePointer &child, QWidget *widget, bool add,
                          WBaseGrid *grid) override;
    bool childSpanContains(const NodePointer &child, const QPoint &globalPoint) const override;
};

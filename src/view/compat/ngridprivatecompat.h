// The traditional grid strategy: the grid of a form drawn on character
// cells. The character-cell grid widget comes with the traditional window;
// until then the grid is made and filled as a layout grid, so that the
// form's content shows.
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

// The rendering strategy of a grid: how its widget is made and how a child
// is placed, on a layout grid (modern) or on character cells (traditional).
#pragma once

#include "view/compat/compatnode.h"

class NGrid;
class QPoint;
class QString;
class WBaseGrid;

class NGridPrivate : public CompatNodePrivate
{
public:
    explicit NGridPrivate(NGrid *grid);
    ~NGridPrivate() override;

    // A grid's widget is its grid widget, made through createGridWidget.
    QWidget *createWidget() override { return nullptr; }
    QWidget *layoutWidget() const override { return nullptr; }

    virtual WBaseGrid *createGridWidget(QWidget *parent, const QString &name,
                                        const QString &layoutName) = 0;
    virtual void placeChildWidget(const NodePointer &child, QWidget *widget, bool add,
                                  WBaseGrid *grid) = 0;
    virtual bool childSpanContains(const NodePointer &child, const QPoint &globalPoint) const = 0;

    NGrid *grid() const { return m_grid.get(); }

private:
    Shared<NGrid> m_grid;
};

#include "view/compat/ngridprivatecompat.h"

#include "common/widgetutils.h"
#include "view/compat/nwindowprivatecompat.h"
#include "view/core/auivocabulary.h"
#include "view/nodes/ngrid.h"
#include "view/widget/compatwgrid.h"

#include <QColor>
#include <QRect>

#include <algorithm>

namespace {

bool isTableViewMatrix(const NodePointer &child)
{
    // A screen array shown as one table view has a table-view widget.
    QWidget *widget = child->widget();
    return widget && widget->inherits("WTableView");
}

int gridHeightOf(const NodePointer &child)
{
    return std::clamp(child->getGridHeight(), 0, NWindowPrivateCompat::MaxCells);
}

} // namespace

NGridPrivateCompat::NGridPrivateCompat(NGrid *grid)
    : NGridPrivate(grid)
{}

void NGridPrivateCompat::applyColors(const QColor &foreground, const QColor &)
{
    QWidget *widget = grid()->gridWidget();
    if (!widget)
        return;
    setForegroundColor(widget, foreground);
    widget->setAutoFillBackground(true);
}

WBaseGrid *NGridPrivateCompat::createGridWidget(QWidget *parent, const QString &name,
                                                const QString &)
{
    auto *cells = new CompatWGrid(parent, name);
    cells->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (parent) {
        cells->setMinimumSize(parent->minimumSize());
        cells->resize(parent->minimumSize());
    }
    grid()->setGridWidget(cells);
    return cells;
}

void NGridPrivateCompat::placeChildWidget(const NodePointer &child, QWidget *widget, bool add,
                                          WBaseGrid *gridWidget)
{
    if (!child || !widget || !gridWidget)
        return;
    if (!add) {
        gridWidget->remove(widget);
        return;
    }
    auto *cells = qobject_cast<CompatWGrid *>(gridWidget);
    if (!cells)
        return;
    const int cellHeight = int(cells->cellHeight());
    const char *tag = child->tag();
    if (tag == aui::tag::HLine) {
        const int width =
            std::clamp(child->effectiveGridWidth(), 0, NWindowPrivateCompat::MaxCells);
        widget->setFixedSize(int(width * cells->cellWidth()), cellHeight * 3 / 4);
        if (auto *line = qobject_cast<QFrame *>(widget))
            line->setFrameStyle(QFrame::HLine | QFrame::Plain);
    } else if (tag == aui::tag::ScrollArea ||
               (tag == aui::tag::Matrix && !isTableViewMatrix(child))) {
        widget->setFixedHeight(std::max(0, gridHeightOf(child) * cellHeight - 2));
    }
    widget->move(cells->placeWidget(widget, NWindowPrivateCompat::cells(child->getPosX()),
                                    NWindowPrivateCompat::cells(child->getPosY()), child.get()));
}

bool NGridPrivateCompat::childSpanContains(const NodePointer &child,
                                           const QPoint &globalPoint) const
{
    auto *cells = qobject_cast<CompatWGrid *>(grid()->gridWidget());
    if (!child || !cells)
        return false;
    const double cw = cells->cellWidth();
    const int ch = int(cells->cellHeight());
    const int x = int(NWindowPrivateCompat::cells(child->getPosX()) * cw);
    const int y = NWindowPrivateCompat::cells(child->getPosY()) * ch;
    const int w =
        int(std::clamp(child->effectiveGridWidth(), 0, NWindowPrivateCompat::MaxCells) * cw);
    const int h = std::clamp(child->effectiveGridHeight(), 0, NWindowPrivateCompat::MaxCells) * ch;
    const QPoint topLeft = cells->mapToGlobal(QPoint(x, y));
    const QPoint bottomRight = cells->mapToGlobal(QPoint(x + w, y + h));
    return globalPoint.x() >= topLeft.x() && globalPoint.x() <= bottomRight.x() &&
           globalPoint.y() >= topLeft.y() && globalPoint.y() <= bottomRight.y();
}

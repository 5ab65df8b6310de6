/*
 * Passes its arguments to the base grid, stores the form and ignores resize events.
 */
#include "view/widget/wformgrid.h"

WFormGrid::WFormGrid(QWidget *parent, const QString &name, const QString &layoutName,
                     const NodePointer &form)
    : WGrid2(parent, name, layoutName)
    , m_form(form)
{}

WFormGrid::~WFormGrid() = default;

void WFormGrid::resizeEvent(QResizeEvent *) {}

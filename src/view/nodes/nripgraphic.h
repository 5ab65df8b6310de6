// View class of the "RipGraphic" element: one character cell of a box
// outline. A box three cells wide and high is moved inside the cell so that
// only the part its type names shows through.
#pragma once

#include "view/aui/auiripgraphic.h"
#include "view/nodes/gridspandefaults.h"

#include <QPoint>
#include <QPointer>

class QFrame;

class NRipGraphic : public AuiRipGraphic
{
public:
    NRipGraphic(View *view, const NodePointer &parent, int id)
        : AuiRipGraphic(view, parent, id)
    {}

    void setDefaultAttributes() override { setDefaultGridSpans(this); }
    void createView() override;

    // Where the box lies in a cell of w by h pixels for the type.
    static QPoint boxPosition(const QString &type, int w, int h);
    // The box inside the cell's frame; null before the view is made.
    QFrame *box() const { return m_box.data(); }

private:
    QPointer<QFrame> m_box;
};

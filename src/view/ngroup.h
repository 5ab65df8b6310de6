// View class of the "Group" element.
#pragma once

#include "view/aui/auigroup.h"
#include "view/auivocabulary.h"
#include "view/gridspandefaults.h"
#include "view/widget/wgroupframe.h"

#include <QPointer>

class NGroup : public AuiGroup
{
public:
    NGroup(View *view, const NodePointer &parent, int id)
        : AuiGroup(view, parent, id)
    {}

    void setDefaultAttributes() override { setDefaultGridSpans(this); }

    // Honoured only directly inside a Group or a Grid (a Screen carries the
    // Grid tag).
    bool inheritsPosition() const override
    {
        const NodePointer &parent = parentNode();
        return parent && (parent->tag() == aui::tag::Group || parent->tag() == aui::tag::Grid) &&
               getGridChildrenInParent();
    }

    // The frame around the group box, the widget that the parent places;
    // null until the group has built it.
    WGroupFrame *frame() const { return m_frame.data(); }

protected:
    QPointer<WGroupFrame> m_frame;
};

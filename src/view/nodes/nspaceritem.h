// View class of the "SpacerItem" element: a spacer with no widget that takes
// room in its box's layout.
#pragma once

#include "view/aui/auispaceritem.h"

class QSpacerItem;

class NSpacerItem : public AuiSpacerItem
{
public:
    NSpacerItem(View *view, const NodePointer &parent, int id)
        : AuiSpacerItem(view, parent, id)
    {}
    ~NSpacerItem() override;

    // The spacer for the box's layout, which owns it from then on. After the
    // box deleted the one taken before, a new one is made.
    QSpacerItem *takeLayoutItem();

    // --- Node ---
    void show() override;
    void showWidget() override;
    void createView() override;
    void removing() override;

private:
    QSpacerItem *makeSpacer() const;

    QSpacerItem *m_spacer = nullptr;
};

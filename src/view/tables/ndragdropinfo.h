// View class of the "DragDropInfo" element: the runtime's answers during
// drag and drop. The newest one is the View's current info.
#pragma once

#include "view/aui/auidragdropinfo.h"

class NDragDropInfo : public AuiDragDropInfo
{
    Q_OBJECT

public:
    NDragDropInfo(View *view, const NodePointer &parent, int id);
    ~NDragDropInfo() override;

    // The node that dndIdRef names; null when none has that id.
    const NodePointer &referencedNode() const { return m_referencedNode; }
    // Set by the View while the drag source starts its drag.
    bool dragDropBusy = false;

    void removing() override;
    void attributeChanged(const char *name, const QString &value) override;
    // A reference sent with the node resolves when its view is built.
    void createView() override;

private:
    NodePointer m_referencedNode;
};

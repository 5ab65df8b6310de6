// View class of the "RowInfo" element: what the runtime says of one row of a
// table.
#pragma once

#include "view/aui/auirowinfo.h"

#include <QPointer>

class NRowInfo : public AuiRowInfo
{
public:
    NRowInfo(View *view, const NodePointer &parent, int id)
        : AuiRowInfo(view, parent, id)
        , m_table(parent ? parent->parentNode().get() : nullptr)
    {}

    // The node above the row list (the table); not owned, null once gone.
    Node *table() const { return m_table.data(); }

private:
    QPointer<Node> m_table;
};

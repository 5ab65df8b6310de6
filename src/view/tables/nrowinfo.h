// View class of the "RowInfo" element: what the runtime says of one row of
// a table's buffer; its selected mark selects the row in the view.
#pragma once

#include "view/aui/auirowinfo.h"

#include <QPointer>

class NRowInfo : public AuiRowInfo
{
    Q_OBJECT

public:
    NRowInfo(View *view, const NodePointer &parent, int id)
        : AuiRowInfo(view, parent, id)
        , m_table(parent ? parent->parentNode().get() : nullptr)
    {}

    // The node above the row list (the table); not owned, null once gone.
    Node *table() const { return m_table.data(); }

    void attributeChanged(const char *name, const QString &value) override;
    void createView() override;

private:
    QPointer<Node> m_table;
};

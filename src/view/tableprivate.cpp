#include "view/tableprivate.h"

#include "view/node.h"
#include "view/widget/wtablemodel.h"

TablePrivate::TablePrivate(const NodePointer &node)
    : m_node(node)
{}

TablePrivate::~TablePrivate()
{
    delete m_model;
}

void TablePrivate::setModel(WTableModel *model)
{
    if (model == m_model)
        return;
    delete m_model;
    m_model = model;
}

QRect TablePrivate::cellRect(int row, int column) const
{
    if (!m_model)
        return QRect();
    return visualRect(m_model->index(row, column, QModelIndex()));
}

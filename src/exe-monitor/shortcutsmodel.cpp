#include "exe-monitor/shortcutsmodel.h"

#include "config/shortcut.h"

ShortcutsModel::~ShortcutsModel()
{
    qDeleteAll(m_Shortcuts);
}

int ShortcutsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_Shortcuts.size());
}

QVariant ShortcutsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_Shortcuts.size() || role != Qt::DisplayRole)
        return {};
    return m_Shortcuts.at(index.row())->name();
}

void ShortcutsModel::append(Shortcut *shortcut)
{
    const int row = int(m_Shortcuts.size());
    beginInsertRows(QModelIndex(), row, row);
    m_Shortcuts.append(shortcut);
    endInsertRows();
}

void ShortcutsModel::clear()
{
    if (m_Shortcuts.isEmpty())
        return;
    beginResetModel();
    qDeleteAll(m_Shortcuts);
    m_Shortcuts.clear();
    endResetModel();
}

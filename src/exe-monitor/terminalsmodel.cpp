#include "exe-monitor/terminalsmodel.h"

#include "exe-monitor/monitor.h"
#include "exe-monitor/sharedwidgets.h"
#include "terminal/moxterminal.h"

TerminalsModel::~TerminalsModel()
{
    // The sessions still listed at exit go with the model.
    qDeleteAll(m_Terminals);
}

int TerminalsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_Terminals.size());
}

int TerminalsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant TerminalsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MOXTerminal *terminal = m_Terminals.at(index.row());
    switch (index.column()) {
    case 0:
        if (role == Qt::DisplayRole)
            return terminal->shortcut().name();
        if (role == Qt::DecorationRole)
            return iconOrDefault(&Monitor::instance(), terminal->shortcut().iconFilePath());
        return {};
    case 1:
        if (role == Qt::DisplayRole)
            return int(terminal->processId());
        return {};
    default:
        if (role == Qt::DisplayRole)
            return terminal->startTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
        return {};
    }
}

QVariant TerminalsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return QAbstractTableModel::tr("Name");
    case 1:
        return QAbstractTableModel::tr("Id");
    case 2:
        return QAbstractTableModel::tr("Date");
    default:
        return {};
    }
}

bool TerminalsModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > m_Terminals.size() || count < 1)
        return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_Terminals.insert(row, new MOXTerminal(DirectShortcut(), nullptr));
    endInsertRows();
    return true;
}

bool TerminalsModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row >= m_Terminals.size() || count < 1 ||
        row + count - 1 >= m_Terminals.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    for (int i = row + count - 1; i >= row; --i)
        m_Terminals.takeAt(i)->deleteLater();
    endRemoveRows();
    return true;
}

bool TerminalsModel::addTerminal(MOXTerminal *terminal)
{
    const qsizetype row = m_Terminals.indexOf(terminal);
    if (row >= 0) {
        emit dataChanged(index(int(row), 0), index(int(row), columnCount() - 1), {});
        return false;
    }
    const int at = int(m_Terminals.size());
    beginInsertRows(QModelIndex(), at, at);
    m_Terminals.append(terminal);
    endInsertRows();
    return true;
}

int TerminalsModel::rowOf(const MOXTerminal *terminal) const
{
    return int(m_Terminals.indexOf(const_cast<MOXTerminal *>(terminal)));
}

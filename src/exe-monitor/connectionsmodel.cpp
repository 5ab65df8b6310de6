#include "exe-monitor/connectionsmodel.h"

#include <QCoreApplication>

int ConnectionsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_Rows.size());
}

int ConnectionsModel::columnCount(const QModelIndex &) const
{
    return 7;
}

QVariant ConnectionsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= m_Rows.size())
        return {};
    const Row &row = m_Rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return row.name;
        case 1:
            return row.id;
        case 2:
            return row.type;
        case 3:
            return row.rendering;
        case 4:
            return row.wpkVersion;
        case 5:
            return row.wpkTheme;
        case 6:
            return row.date.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
        default:
            return {};
        }
    case Qt::ToolTipRole:
        return QCoreApplication::translate("QAbstractTableModel", "Window(s):") +
               row.windows.join(QLatin1Char('-'));
    case Qt::TextAlignmentRole:
        if (index.column() >= 1 && index.column() <= 5)
            return int(Qt::AlignCenter);
        return {};
    default:
        return {};
    }
}

QVariant ConnectionsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const headers[] = {QT_TRANSLATE_NOOP("QAbstractTableModel", "Name"),
                                          QT_TRANSLATE_NOOP("QAbstractTableModel", "Id"),
                                          QT_TRANSLATE_NOOP("QAbstractTableModel", "Type"),
                                          QT_TRANSLATE_NOOP("QAbstractTableModel", "Rendering"),
                                          QT_TRANSLATE_NOOP("QAbstractTableModel", "WPK Version"),
                                          QT_TRANSLATE_NOOP("QAbstractTableModel", "WPK Theme"),
                                          QT_TRANSLATE_NOOP("QAbstractTableModel", "Date")};
    if (section < 0 || section >= 7)
        return {};
    return QCoreApplication::translate("QAbstractTableModel", headers[section]);
}

bool ConnectionsModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (row < 0 || row > m_Rows.size() || count < 1)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_Rows.insert(row, Row());
    endInsertRows();
    return true;
}

bool ConnectionsModel::removeRows(int row, int count, const QModelIndex &parent)
{
    const int last = row + count - 1;
    if (row < 0 || row >= m_Rows.size() || last < row || last >= m_Rows.size())
        return false;
    beginRemoveRows(parent, row, last);
    for (int i = last; i >= row; --i)
        m_Rows.removeAt(i);
    endRemoveRows();
    return true;
}

bool ConnectionsModel::containsConnection(int number) const
{
    return rowOf(number) != -1;
}

int ConnectionsModel::rowOf(int number) const
{
    for (qsizetype i = m_Rows.size() - 1; i >= 0; --i) {
        if (m_Rows.at(i).id == number)
            return int(i);
    }
    return -1;
}

void ConnectionsModel::addApplication(Row row)
{
    row.date = QDateTime::currentDateTime();
    row.windows.clear();
    const int at = int(m_Rows.size());
    beginInsertRows(QModelIndex(), at, at);
    m_Rows.append(std::move(row));
    endInsertRows();
}

template<typename Change>
void ConnectionsModel::changeRow(int number, Change change)
{
    const int row = rowOf(number);
    if (row == -1)
        return;
    beginResetModel();
    change(m_Rows[row]);
    endResetModel();
}

void ConnectionsModel::setName(int number, const QString &name)
{
    changeRow(number, [&name](Row &row) { row.name = name; });
}

void ConnectionsModel::setWindows(int number, const QStringList &windows)
{
    changeRow(number, [&windows](Row &row) { row.windows = windows; });
}

void ConnectionsModel::setWebClient(int number, const QString &version, const QString &theme)
{
    changeRow(number, [&version, &theme](Row &row) {
        row.wpkVersion = version;
        row.wpkTheme = theme;
    });
}

// The running applications, one row each, shown on the connection-manager
// window's connections page.
#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QStringList>

class ConnectionsModel : public QAbstractTableModel
{
public:
    struct Row
    {
        int id = 0;
        QString name;
        QString type;      // "http" or "direct"
        QString rendering; // "omnivue" or "native"
        QString wpkVersion;
        QString wpkTheme;
        QDateTime date;
        QStringList windows;
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    bool containsConnection(int number) const;
    // Appends a complete row dated now.
    void addApplication(Row row);
    // The row of a connection, or -1.
    int rowOf(int number) const;
    void setName(int number, const QString &name);
    void setWindows(int number, const QStringList &windows);
    void setWebClient(int number, const QString &version, const QString &theme);

private:
    template<typename Change>
    void changeRow(int number, Change change);

public:
    // Written directly by the user-interface nodes on the GUI thread.
    QList<Row> m_Rows;
};

// The running terminal sessions, as the connection-manager window lists them:
// name with icon, the terminal program's process id and the session's start.
// Rows removed delete their sessions later, since a session usually asks for
// its own removal.
#pragma once

#include <QAbstractTableModel>

class MOXTerminal;

class TerminalsModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    ~TerminalsModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // New rows hold sessions of default terminal shortcuts.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // Lists a session, or refreshes its row (false) when listed already.
    bool addTerminal(MOXTerminal *terminal);
    MOXTerminal *terminalAt(int row) const { return m_Terminals.value(row); }
    int rowOf(const MOXTerminal *terminal) const;
    QList<MOXTerminal *> terminals() const { return m_Terminals; }

private:
    QList<MOXTerminal *> m_Terminals;
};

// The configured shortcuts, as the connection-manager window and the tray
// menu list them. The model owns its shortcuts.
#pragma once

#include <QAbstractListModel>

class Shortcut;

class ShortcutsModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;
    ~ShortcutsModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    QList<Shortcut *> shortcuts() const { return m_Shortcuts; }
    // Takes ownership.
    void append(Shortcut *shortcut);
    // Drops and deletes every shortcut.
    void clear();

private:
    QList<Shortcut *> m_Shortcuts;
};

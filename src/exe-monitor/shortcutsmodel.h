// The configured shortcuts, as the connection-manager window and the tray
// menu list them: those of config.xml and its attached files, then those of
// the settings store. The model owns its shortcuts.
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
    // The listed shortcut of that name (the later one of two), or null.
    Shortcut *findByName(const QString &name, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    // A new shortcut read from a shortcut file: the last one whose location
    // holds the path (whatever the case) and, with a name, ends with it. The
    // file is attached only for the read. Null when none; the caller owns it.
    static Shortcut *findConfigured(ShortcutsModel &model, const QString &path,
                                    const QString &name);

    // Empties both stores, writes every shortcut back to its own and saves
    // config.xml; the answer is that of the save.
    bool saveAll();
    // Appends the shortcuts of config.xml and its attached files.
    void loadFromConfiguration();
    // Appends the shortcuts of the settings store.
    void loadFromSettings();
    // Replaces the list with the stored shortcuts, in one model reset.
    void reload();

private:
    void addConfiguredShortcut(const QString &location, bool imported);
    void addSettingsShortcut(const QString &name);

    QList<Shortcut *> m_Shortcuts;
    bool m_Resetting = false;
};

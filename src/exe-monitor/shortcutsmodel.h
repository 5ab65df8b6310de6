// The configured shortcuts, as the connection-manager window and the tray
// menu list them: those of config.xml and its attached files, then those of
// the settings store, in two columns (name with icon, type). The model owns
// its shortcuts and keeps their names unique.
#pragma once

#include <QAbstractTableModel>

class Shortcut;

class ShortcutsModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    ~ShortcutsModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // New rows hold default terminal shortcuts.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    QList<Shortcut *> shortcuts() const { return m_Shortcuts; }
    Shortcut *shortcutAt(int row) const { return m_Shortcuts.value(row); }
    // Takes ownership.
    void append(Shortcut *shortcut);
    // Drops and deletes every shortcut.
    void clear();
    // The listed shortcut of that name (the later one of two), or null. The
    // shortcut list itself is exact; starting by name may ignore the case.
    Shortcut *findByName(const QString &name, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    QModelIndex indexByName(const QString &name) const;
    // Replaces the listed old by next (deleting old), removes old when next
    // is null, or appends next when old is not listed. Takes ownership of
    // next.
    bool setShortcut(Shortcut *old, Shortcut *next);
    // A listed copy under a free numbered name, or null.
    Shortcut *duplicate(const Shortcut *shortcut);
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

    // Takes the shortcuts of the files into config.xml (or the settings
    // store); the files are never written. The answer lists the paths that
    // could not be attached.
    QStringList importFiles(const QStringList &paths);
    // One ".mox" file per shortcut in the Monitor's temporary folder; the
    // canonical paths of the files written.
    QStringList exportForDrag(const QModelIndexList &indexes);
    // Writes the shortcuts into one shortcut file, beside what it holds.
    bool exportToFile(const QString &path, const QModelIndexList &indexes);
    // The file name a shortcut is dragged out as: no separators, no leading
    // dot, short enough for any file system.
    static QString dragFileName(const QString &name);

private:
    void addConfiguredShortcut(const QString &location, bool imported);
    void addSettingsShortcut(const QString &name);
    // Writes a copy of the shortcut at the file's location through the
    // serializer; the listed shortcut keeps its own location.
    static void writeInto(const Shortcut *shortcut, const QString &file,
                          class ShortcutSerializer *serializer);

    QList<Shortcut *> m_Shortcuts;
    bool m_Resetting = false;
};

// A stored way to start an application: the common part of the direct, HTTP
// and local shortcuts. A shortcut lives in config.xml or in the settings store
// and reads and writes its keys one at a time through that store's
// ShortcutSerializer.
#pragma once

#include "common/logmessage.h"

#include <QMessageBox>
#include <QString>

class ShortcutSerializer;

class Shortcut
{
public:
    enum Type { Direct = 0, Http = 1, Local = 2 };

    // A new shortcut of the kind, kept in the main configuration file.
    explicit Shortcut(int type);
    // Reads "type" and "iconFilePath" from the store; an empty location is
    // the name.
    Shortcut(const QString &name, bool inSettings, const QString &location);
    // Keeps the id: copies are the same shortcut.
    Shortcut(const Shortcut &other);
    Shortcut &operator=(const Shortcut &other);
    virtual ~Shortcut();

    virtual Shortcut *clone() const = 0;
    // Ends the caller's ownership of a clone.
    virtual void release();
    virtual bool start() = 0;
    virtual void saveProperties(ShortcutSerializer *serializer) = 0;

    int id() const { return m_Id; }
    // The settings store, or the main configuration file.
    ShortcutSerializer *serializer() const;
    int type() const { return m_Type; }
    bool inSettings() const { return m_InSettings; }
    // Moves the shortcut to the settings store, or back to the configuration
    // file, together with its serializer.
    void setInSettings(bool inSettings);
    QString name() const { return m_Name; }
    // A shortcut of a file keeps its file and takes the new name in its
    // location.
    void setName(const QString &name);
    QString location() const { return m_Location; }
    void setLocation(const QString &location) { m_Location = location; }
    QString iconFilePath() const { return m_IconFilePath; }
    void setIconFilePath(const QString &path) { m_IconFilePath = path; }
    // What every read and write passes to the store: the name in the
    // settings store or without a location, else the location.
    QString keyLocation() const;

    // Writes the shortcut through the serializer, or its own when null.
    void save(ShortcutSerializer *serializer = nullptr);
    // Logs the start, shows a busy cursor for a moment and starts it.
    bool run();
    void log(LogMessage::MessageLevel level, const QString &text) const;

protected:
    ShortcutSerializer *storeFor(ShortcutSerializer *given) const
    {
        return given ? given : serializer();
    }

    int m_Type;

private:
    int m_Id;
    // Null for the main configuration file, taken when first used.
    ShortcutSerializer *m_Serializer = nullptr;
    bool m_InSettings = false;
    QString m_Name;
    QString m_Location;
    QString m_IconFilePath;
};

// "direct" 0, "http" 1, "local" 2 by containment without regard to case, in
// that order; anything else 0.
int shortcutTypeFromText(const QString &text);
QString shortcutTypeText(int type);
// A queued warning box; its answer reaches the receiver's
// on_MessageBoxManager_executed(int, QMessageBox::StandardButton).
int showWarningBox(const QString &title, const QString &text, QWidget *parent,
                   QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                   QObject *receiver);

// config.xml: the options and shortcuts an administrator sets up for every
// user of an installation. One main file; further files can be attached, and
// reads ask the last attached first. Shortcuts find their file by their
// location: the file's path, "/" and the shortcut's name.
#pragma once

#include "config/shortcutserializer.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class QFileInfo;

class ConfigurationManager : public ShortcutSerializer
{
public:
    // The main file; the first call loads it from path (empty: the default
    // file), later calls ignore path.
    static ConfigurationManager &instance(const QString &path = QString());
    // versionDataPath() + "/config.xml".
    static QString defaultPath();

    // Files are written only while the Monitor runs in administrator mode.
    static void setAdminMode(bool admin);
    static bool adminMode();

    // One scratch file information for the whole process; its users hold
    // ConfigurationHost::fileInfoMutex while they use it.
    static QFileInfo &sharedFileInfo();
    // Creates a missing file empty, readable and writable by its owner only;
    // true when the file exists afterwards.
    static bool ensureFileExists(const QString &path);

    ConfigurationManager(const QString &path, bool load);
    ~ConfigurationManager() override;
    ConfigurationManager(const ConfigurationManager &) = delete;
    ConfigurationManager &operator=(const ConfigurationManager &) = delete;

    QString fileName() const { return m_FileName; }
    QStringList attachedFileNames() const { return m_AttachedFileNames; }
    bool isImported() const { return m_Imported; }
    // The file has content that could not be taken over (not XML, no root,
    // an unknown layout version): it is never overwritten.
    bool isUnreadable() const { return m_Unreadable; }
    // The attached file under that canonical path was read as a
    // configuration file (its root element is there), whatever it holds.
    bool attachedIsConfiguration(const QString &canonical) const;

    void load(const QString &path);
    // Makes path the main file and reads it; false, with nothing changed,
    // when it is no readable file or its content cannot be used.
    bool switchToFile(const QString &path);
    // Writes the attached files and then this one; false when any of them
    // was not written (not in administrator mode, not writable, unreadable).
    bool save();
    // True when the file can be written: in administrator mode only, and
    // after creating a missing file and its folders.
    bool ensureWritable() const;
    bool attachConfigurationFile(const QString &path, bool imported);
    bool detachConfigurationFile(const QString &path);

    QVariant monitorValue(const QString &key, const QVariant &defaultValue,
                          bool *found = nullptr) const;
    bool setMonitorValue(const QString &key, const QVariant &value);

    // Support text of every document, attached ones first.
    QString toText() const;

    // Lookups in this manager's own document.
    QDomElement rootElement();
    QDomElement shortcutsElement() const;
    QDomElement shortcutElement(const QString &name) const;
    QDomElement ensureShortcutElement(const QString &name);
    QDomElement terminalStringElement(const QString &name, int index) const;
    QDomElement ensureTerminalStringElement(const QString &name, int index);

    QStringList shortcutNames() const override;
    void removeAllShortcuts() override;
    QVariant value(const QString &location, const QString &key, const QVariant &defaultValue,
                   bool *found = nullptr) const override;
    bool setValue(const QString &location, const QString &key, const QVariant &value) override;
    int terminalStringCount(const QString &location) const override;
    QVariant terminalStringValue(const QString &location, int index, const QString &key,
                                 const QVariant &defaultValue,
                                 bool *found = nullptr) const override;
    bool setTerminalStringValue(const QString &location, int index, const QString &key,
                                const QVariant &value) override;
    TerminalConfigDifferences terminalConfigDifferences(const QString &location) const override;
    void setTerminalConfigDifferences(const QString &location,
                                      const TerminalConfigDifferences &differences) override;

    virtual TerminalConfigDifferences readTerminalConfigDifferences(const QString &name) const;
    virtual void writeTerminalConfigDifferences(const QString &name,
                                                const TerminalConfigDifferences &differences);

    // Every shortcut as its location with the imported flag of its file.
    QList<QPair<QString, bool>> shortcutLocations() const;
    // The name a location stands for in the file that owns it.
    QString shortcutNameAt(const QString &location) const;

private:
    // Parses content that holds characters XML cannot hold, leaving out the
    // values that hold them; false when it is still no XML.
    bool setContentLeavingOutUnreadable(const QString &path, const QByteArray &content);
    // The document as it is written: without what XML cannot hold.
    QDomDocument writableDocument() const;
    const ConfigurationManager *owner(const QString &location, QString *name) const;
    ConfigurationManager *owner(const QString &location, QString *name);

    QDomDocument m_Document;
    QString m_FileName;
    QStringList m_AttachedFileNames;
    QList<ConfigurationManager *> m_AttachedManagers;
    bool m_Imported = false;
    bool m_Unreadable = false;
    // Files attached once: their shortcuts keep their locations after the
    // detach (an import) and are then served by this file.
    QStringList m_DetachedFileNames;
};

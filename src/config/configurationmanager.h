// config.xml: the options and shortcuts an administrator sets up for every
// user of an installation. One main file; further files can be attached, and
// reads ask the last attached first.
#pragma once

#include <QDomDocument>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class ConfigurationManager
{
public:
    // The main file; the first call loads it from path (empty: the default
    // file), later calls ignore path.
    static ConfigurationManager &instance(const QString &path = QString());
    // versionDataPath() + "/config.xml".
    static QString defaultPath();

    // Files are written only while the Monitor runs in administrator mode.
    static void setAdminMode(bool admin);

    ConfigurationManager(const QString &path, bool load);
    ~ConfigurationManager();
    ConfigurationManager(const ConfigurationManager &) = delete;
    ConfigurationManager &operator=(const ConfigurationManager &) = delete;

    QString fileName() const { return m_FileName; }
    QStringList attachedFileNames() const { return m_AttachedFileNames; }
    bool isImported() const { return m_Imported; }

    void load(const QString &path);
    bool save();
    bool ensureWritable() const;
    bool attachConfigurationFile(const QString &path, bool imported);
    bool detachConfigurationFile(const QString &path);

    QVariant monitorValue(const QString &key, const QVariant &defaultValue,
                          bool *found = nullptr) const;
    bool setMonitorValue(const QString &key, const QVariant &value);

    // The root element, created with the declaration when missing.
    QDomElement rootElement();
    QString toText() const;

private:
    QDomDocument m_Document;
    QString m_FileName;
    QStringList m_AttachedFileNames;
    QList<ConfigurationManager *> m_AttachedManagers;
    bool m_Imported = false;
};

// The outside terminal program's own settings for one direct shortcut, kept
// as the settings that differ from the program's default file. Copies share
// one settings store: a change made through one copy is seen by all of them.
#pragma once

#include "config/shortcutserializer.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct settings_store;
struct settings_writer;

// A stored value that the record cannot keep: a setting, or one entry of a
// map setting (the entry's key; null for the whole setting).
struct LeftOutSetting
{
    QString name;
    QString entry;
};

class TerminalConfig
{
public:
    // An empty store and an empty defaults name.
    TerminalConfig();

    // The default file's settings, overridden by the pairs in their order
    // (a later pair of the same key wins); what neither holds takes the
    // record's own default. A value holding a line break, which its line of
    // the record cannot keep, is left out (a setting then takes the default
    // file's value, a map loses only that entry); the list says what.
    QList<LeftOutSetting> loadWithDifferences(const TerminalConfigDifferences &differences);
    // Every setting of the saved record whose text differs from the default
    // file's or that the file lacks, in key order.
    TerminalConfigDifferences differencesFromDefaults() const;

    // A setting by its stored name, in its stored text form; empty for a
    // name the record does not hold.
    QString value(const QString &key) const;
    // Sets a setting through its stored text form; a name the record does
    // not hold is ignored, and what the record cannot keep is left out as
    // on loading.
    void setValue(const QString &key, const QString &value);
    // The file the defaults are read from: empty until the first load.
    QString fileName() const { return m_FileName; }

    // The typed store (shared by the copies), for the settings dialog and
    // the runner.
    settings_store *store() const;
    // Writes the whole record into the registry session of that name; false
    // when the session could not be created or stored (it then holds what
    // it held before), with the reason in error where one is known.
    bool saveToRegistrySession(const QString &name, QString *error = nullptr) const;
    // The record as key=value lines.
    QByteArray savedText() const;

    static QString defaultsFile();

private:
    struct Store;
    std::shared_ptr<Store> m_Store;
    QString m_FileName;
};

// A session name as the registry key's name: bytes from "!" to "~" stay,
// except "%", "*", "?", "\" and a leading "."; every other byte becomes "%"
// and two upper-case hexadecimal digits.
QByteArray escapeSessionName(const QByteArray &name);
// Creates or opens the terminal program's registry session for writing; null
// on failure. The writer is closed with close_writer.
settings_writer *openRegistrySession(const QByteArray &name);

// Where shortcuts are stored: config.xml or the user's settings store. A
// shortcut reads and writes one key at a time through this interface, with
// its key location (its name in the settings store, else the file's path, "/"
// and its name).
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

using TerminalConfigDifferences = QList<QPair<QString, QString>>;

class ShortcutSerializer
{
public:
    virtual QStringList shortcutNames() const = 0;
    virtual ~ShortcutSerializer();
    virtual void removeAllShortcuts() = 0;
    virtual QVariant value(const QString &location, const QString &key,
                           const QVariant &defaultValue, bool *found = nullptr) const = 0;
    virtual bool setValue(const QString &location, const QString &key, const QVariant &value) = 0;
    virtual int terminalStringCount(const QString &location) const = 0;
    virtual QVariant terminalStringValue(const QString &location, int index, const QString &key,
                                         const QVariant &defaultValue,
                                         bool *found = nullptr) const = 0;
    virtual bool setTerminalStringValue(const QString &location, int index, const QString &key,
                                        const QVariant &value) = 0;
    virtual TerminalConfigDifferences terminalConfigDifferences(const QString &location) const = 0;
    virtual void setTerminalConfigDifferences(const QString &location,
                                              const TerminalConfigDifferences &differences) = 0;
};

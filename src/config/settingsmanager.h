// The user's settings store: Monitor options, window and form state, stored
// passwords and cookies, and the shortcuts kept "locally in settings", all
// under the organisation "Kelmar". It holds passwords and cookies, so its file
// and folder are readable by their owner only.
#pragma once

#include "config/shortcutserializer.h"

#include <QList>
#include <QNetworkCookie>
#include <QSettings>

// The store's shortcut keys under the interface's names.
class SettingsShortcutKeys : public ShortcutSerializer
{
public:
    QVariant value(const QString &location, const QString &key, const QVariant &defaultValue,
                   bool *found = nullptr) const override;
    bool setValue(const QString &location, const QString &key, const QVariant &value) override;
};

// The store's own reads and writes by whole key. Kept apart from the
// shortcut keys' overloads of the same names, which stay reachable through
// the serializer interface only.
class SettingsStoreKeys
{
public:
    // Keys are given without their leading "/". Reads give the default while
    // settings are disabled, unless forced.
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant(),
                   bool *found = nullptr, bool force = false) const;
    // False when nothing was written: a store that cannot be written, or one
    // disabled or write protected without force.
    bool setValue(const QString &key, const QVariant &value, bool force = false);
};

class SettingsManager : public QSettings, public SettingsShortcutKeys, public SettingsStoreKeys
{
    Q_OBJECT

public:
    enum Flag : quint8 {
        SettingsDisabled = 0x01,
        SettingsWriteProtected = 0x02,
        Writable = 0x04,
    };

    static SettingsManager &instance();

    quint8 flags() const { return m_Flags; }
    bool isWritable() const { return m_Flags & Writable; }
    bool settingsDisabled() const { return m_Flags & SettingsDisabled; }
    bool settingsWriteProtected() const { return m_Flags & SettingsWriteProtected; }
    void setSettingsWriteProtected(bool on);

    using SettingsStoreKeys::setValue;
    using SettingsStoreKeys::value;
    // "/Monitor/" + key, whenever the store can be written.
    bool setMonitorValue(const QString &key, const QVariant &value);
    void setSettingsDisabled(bool disabled);
    // The key and everything below it, whatever the flags.
    virtual void remove(const QString &key);

    // The host keys of the stored passwords, decoded from their Base64 key
    // names.
    QStringList storedPasswordKeys() const;
    QList<QNetworkCookie> loadStoredCookies() const;
    // The cookies' full raw forms under "/Monitor/Cookies/" when the store
    // can be written; an empty list removes the entry.
    void storeCookies(const QList<QNetworkCookie> &cookies);

    // Shortcuts live under "/Shortcuts/" + name; reads and writes are forced.
    QStringList shortcutNames() const override;
    void removeAllShortcuts() override;
    int terminalStringCount(const QString &location) const override;
    QVariant terminalStringValue(const QString &location, int index, const QString &key,
                                 const QVariant &defaultValue,
                                 bool *found = nullptr) const override;
    bool setTerminalStringValue(const QString &location, int index, const QString &key,
                                const QVariant &value) override;
    TerminalConfigDifferences terminalConfigDifferences(const QString &location) const override;
    void setTerminalConfigDifferences(const QString &location,
                                      const TerminalConfigDifferences &differences) override;

signals:
    void formSettingsChanged();

private:
    SettingsManager();
    void restrictStoreAccess();
    void runStartSteps();

    quint8 m_Flags = 0;
};

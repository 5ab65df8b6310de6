// The user's settings store: Monitor options, window and form state, stored
// passwords and cookies, all under the organisation "Kelmar".
#pragma once

#include <QSettings>

class SettingsManager : public QSettings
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
    void setSettingsWriteProtected(bool on);

    // Keys are given without their leading "/". Reads give the default while
    // settings are disabled, unless forced.
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant(),
                   bool *found = nullptr, bool force = false) const;
    // False when nothing was written: a store that cannot be written, or one
    // disabled or write protected without force.
    bool setValue(const QString &key, const QVariant &value, bool force = false);
    // "/Monitor/" + key, whenever the store can be written.
    bool setMonitorValue(const QString &key, const QVariant &value);
    void setSettingsDisabled(bool disabled);
    // The key and everything below it, whatever the flags.
    virtual void remove(const QString &key);

signals:
    void formSettingsChanged();

private:
    SettingsManager();
    void runStartSteps();

    quint8 m_Flags = 0;
};

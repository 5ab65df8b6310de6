// The user names and passwords the user chose to keep, per host, in the
// settings store under "/Monitor/Passwords/". Each value is scrambled with
// its own key and random bytes, then Base64-encoded. The scrambling needs no
// secret and only keeps entries from being read at a glance: what protects
// them is the store file's owner-only permissions (SettingsManager).
#pragma once

#include "config/passwordscrambler.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariant>

#include <atomic>

class PasswordStore
{
public:
    static PasswordStore *instance();

    // Empty when disabled, missing, unreadable or too short.
    QString password(const QString &key);
    // False when the settings store cannot be written; true when disabled.
    bool setPassword(const QString &key, const QString &password);
    QString userName(const QString &hostKey);
    bool setUserName(const QString &hostKey, const QString &userName);
    // Forgets a password whatever passwordsDisabled says; user names stay.
    void removePassword(const QString &key);
    // Forgets every entry and both caches, whatever passwordsDisabled says.
    void clearAll();

    bool passwordsDisabled() const { return m_PasswordsDisabled; }
    void setPasswordsDisabled(bool disabled) { m_PasswordsDisabled = disabled; }

    // The entry's settings key (without the leading "/").
    static QString entryKey(const QString &key);
    bool writeScrambled(const QString &key, const QByteArray &base64);
    QVariant readScrambled(const QString &key, bool *found);
    void removeScrambled(const QString &key);

private:
    PasswordStore();
    QString readLocked(QHash<QString, QString> &cache, const QString &key);
    bool writeLocked(QHash<QString, QString> &cache, const QString &key, const QString &value);

    QHash<QString, QString> m_Passwords;
    QHash<QString, QString> m_UserNames;
    QMutex m_Mutex;
    // Read without the mutex, by any thread.
    std::atomic_bool m_PasswordsDisabled = false;
};

// A lock that the processes of this account share by name: a lock file in
// the user's runtime folder (platform/runtimefolder.h), held with flock, so
// that it goes with the process that held it however that ends. Taking it
// never waits.
#pragma once

#include <QString>

class AccountLock
{
public:
    enum Result { Taken, Busy, Failed };

    explicit AccountLock(const QString &name);
    ~AccountLock();
    AccountLock(const AccountLock &) = delete;
    AccountLock &operator=(const AccountLock &) = delete;

    // Taken (also when this one holds it already), Busy while another
    // process holds it, Failed when the lock file cannot be used.
    Result tryLock();
    void unlock();
    bool isHeld() const { return m_Fd >= 0; }
    // Why the last try failed.
    QString errorString() const { return m_Error; }
    // The lock file; empty when the user has no runtime folder.
    QString fileName() const;

private:
    QString fileIn(const QString &folder) const;

    QString m_Name;
    int m_Fd = -1;
    QString m_Error;
};

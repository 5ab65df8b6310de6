// An open key of the system registry that values are written to. The terminal
// program reads its session from such a key. Linux has no registry: there a
// key of the current user is one owner-only file in the user's configuration
// folder, written whole when the key is closed.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

class RegistryKey
{
public:
    virtual ~RegistryKey() = default;

    // A string value (REG_SZ) holding the bytes as given, terminating zero
    // included.
    virtual bool setStringValue(const char *name, const char *bytes, std::size_t size) = 0;
    // A 32-bit number value (REG_DWORD).
    virtual bool setNumberValue(const char *name, std::uint32_t value) = 0;
    // False when the values could not be stored; the key then keeps the
    // values it held before.
    virtual bool close() = 0;
    // Why the last close failed, where known.
    virtual QString errorString() const { return QString(); }
};

// One stored value of a key, in the order it was set.
struct StoredRegistryValue
{
    enum Type { String = 1, Number = 4 };
    QByteArray name;
    Type type = String;
    // A string's bytes with its terminating zero, or a number's four bytes
    // (least significant first, as the registry holds them).
    QByteArray bytes;
};

// Creates or opens a key of the current user by its path below the user's
// root ("Software\\Vendor\\Program\\Sessions\\Name"); null when it cannot be
// made. On Linux the file stands in the configuration folder under
// "registry/", the path's parts as folders.
RegistryKey *createUserRegistryKey(const QString &path);
// The file that holds the key on Linux.
QString userRegistryKeyFile(const QString &path);
// The values of a key as last closed; false when the key is not there or is
// not a well-formed key file.
bool readUserRegistryKey(const QString &path, QList<StoredRegistryValue> *values);

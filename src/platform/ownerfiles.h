// Files that hold a password: readable by their owner alone, from the first
// byte of the secret on.
#pragma once

#include <QFileDevice>

class QSaveFile;

// The mode such a file gets: the existing file's without the rights of
// group and others (a stricter one is kept as it is), read and write for the
// owner when there is no file yet.
QFileDevice::Permissions ownerOnlyPermissions(const QString &path);

// Whether a group or others have any right to the existing file.
bool sharedWithOthers(const QString &path);

// Opens file for writing its replacement so that nobody else can read what
// is written: the old file loses the rights of others first, or a missing
// one is made empty and owner-only, because the replacement takes the old
// file's mode as soon as it is made. False when the file cannot be opened,
// or when the replacement would still be open to others (an old file of
// someone else's written in place); nothing has been written then.
bool openOwnerOnly(QSaveFile &file);

// Puts what was written in the old file's place only when all of it reached
// the disk: Qt 6.4's QSaveFile::commit misses a flush that fails (a full
// disk) and would put an empty or cut file in the old one's place. A write
// that the caller saw fail is told by failed. On failure nothing replaces
// the old file, and error (may be null) says why.
bool commitWhole(QSaveFile &file, bool failed, QString *error);

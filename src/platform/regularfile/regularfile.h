// Reading or writing a file that outside input names, only when it is a
// regular file: a pipe would wait for its writer or its reader, a device
// stream without end, and either would hold the thread that reads or writes.
#pragma once

#include <QIODevice>

class QFile;
class QImage;
class QString;

// Opens file read-only at path (mode may add Unbuffered); false, with
// nothing opened, for a path that names no regular file or one that cannot
// be read, and then the reason in error when it is given (the system's
// text, as QFile words it).
bool openRegularFile(QFile &file, const QString &path, QString *error = nullptr,
                     QIODevice::OpenMode mode = QIODevice::ReadOnly);

// Opens copy read-only on the regular file that original has open, with a
// position of its own, whatever its name has become since; false, with
// nothing opened and the reason in error, when that cannot be.
bool reopenRegularFile(QFile &copy, const QFile &original, QString *error = nullptr);

// Opens file write-only at path, emptied, when path names a regular file or
// nothing yet (a new file then, with the umask's mode); false, with nothing
// opened or changed, for anything else (a pipe, a device, a folder) or what
// cannot be opened. Never waits to open.
bool openRegularFileForWriting(QFile &file, const QString &path);

// The picture in a regular file; null for anything else or what is no
// picture.
QImage readRegularImage(const QString &path);

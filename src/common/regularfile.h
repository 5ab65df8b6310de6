// Reading a file that outside input names, only when it is a regular file:
// a pipe would wait for its writer, a device stream without end, and either
// would hold the thread that reads.
#pragma once

class QFile;
class QImage;
class QString;

// Opens file read-only at path; false, with nothing opened, for a path that
// names no regular file or one that cannot be read.
bool openRegularFile(QFile &file, const QString &path);

// The picture in a regular file; null for anything else or what is no
// picture.
QImage readRegularImage(const QString &path);

// Steps taken in a folder held open: the folder is found once, and each
// later step names its files from the descriptor, so that the file looked at
// is the one written, whatever another process renames or links meanwhile.
#pragma once

#include <QByteArray>

#include <sys/types.h>

namespace HeldFolder {

// The name of a descriptor's file in /proc, which reopens that very file.
QByteArray descriptorPath(int fd);
// The name the descriptor's file is reached by now, links resolved; empty
// when it has none.
QByteArray pathOf(int fd);
// The folder held open to take steps in (O_PATH). The links on the way are
// the user's and followed, but not those of /proc that lead to what a
// process holds open.
int open(int at, const QByteArray &folder);
// A file without a name in the folder, for content that gets one at its end
// (or never). Where the file system makes none, one with a name of its own,
// handed out through name when asked for, else removed at once.
int openNameless(int folderFd, mode_t mode, QByteArray *name);
// The file fd (of the name scratchName, or of none) gets the name finalName
// in the folder besides, never replacing a file of that name (EEXIST).
bool link(int folderFd, int fd, QByteArray *scratchName, const QByteArray &finalName);
// A name of our own: short, so that it fits beside any name.
QByteArray scratchName();

} // namespace HeldFolder

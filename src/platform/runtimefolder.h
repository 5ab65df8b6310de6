// The folder of this user's locks and local sockets (the instance lock and
// its socket, the terminal session's lock, the terminal windows' sockets):
// one that no other account can have made first, enter or change.
#pragma once

#include <QString>

namespace RuntimeFolder {

// The session's runtime folder (XDG_RUNTIME_DIR) when it is such a folder;
// else TMPDIR/runtime-USER, as Qt would take it, made when missing; else
// "mox-runtime-HOST" in the user's own settings folder, made when missing.
// Empty when none of them is; problem (may be null) says why each one passed
// over was not taken, empty when none was.
QString path(QString *problem = nullptr);

} // namespace RuntimeFolder

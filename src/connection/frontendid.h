#pragma once

class QString;

// The key that runtimes started by this process send back: a braced UUID
// made once per process.
const QString &frontEndId();

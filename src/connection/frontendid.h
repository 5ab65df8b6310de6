#pragma once

class QString;

// The key that runtimes started by this process send back: a braced UUID
// made once per process.
const QString &frontEndId();

// The second client identifier: a braced UUID made once per process, sent
// as "frontEndId2" when an application is started through a server.
QString frontEndId2();

// Version texts of the client and identifiers derived per process.
#pragma once

#include <QString>

#include <functional>

// Identifier "8-4-4-4-12" from the MD5 of "{text}-<front-end identifier>".
QString derivedUuid(const QString &text);

// The process-wide front-end identifier mixed into derivedUuid. The
// connection core installs its own; until then a braced UUID made once per
// process is used.
void setFrontEndIdSource(std::function<QString()> source);
QString frontEndIdForIdentity();

QString productName();
// "<version>-<build number>".
QString versionString();
// The full build identifier: version, build date, commit count and source
// revision joined by "-".
QString gitVersionString();
// The build-target text without its leading underscores.
QString compilerTarget();
// "<name> <major>.<minor>.<micro>" of the operating system.
QString osVersionString();

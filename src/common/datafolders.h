// Where the client keeps its per-user data: one folder per program version,
// taken over from the newest older version on first run.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace DataNames {
extern const QString version;
extern const QString buildNumber;
extern const QString compilerTarget;
extern const QString productName;
extern const QString knownHostsFile;
extern const QString configurationFile;
extern const QString temporaryFolder;
extern const QString webComponentsFolder;
extern const QString fileTransferCacheFolder;
extern const QString httpCacheFolder;
extern const QString dictionariesFolder;
extern const QString installationDataFolder;
extern const QString webChannelScript;
extern const QString webComponentBridgeScript;
extern const QString omnivueBridgeScript;
extern const QString updaterProgram;
extern const QString webEngineDictionariesFolder;
} // namespace DataNames

// The installation root: the parent of the program's own folder.
QString installPath();
// Writable application-data location + "/" + version.
QString versionDataPath();
// Writable cache location + "/ftcache".
QString fileTransferCachePath();
QString webComponentsPath();
QString dictionariesPath();

// Makes the folder and its missing parents, each of them its owner's alone
// whatever the umask (what the client keeps is nobody else's to change);
// folders already there keep their mode. True when the folder exists
// afterwards.
bool makePrivateFolder(const QString &path);

// True when the folder exists, is a folder and is writable afterwards; a
// missing folder is created with its parents, as makePrivateFolder does.
// Relative paths are taken from the program's own folder.
bool ensureDirectory(const QString &path);

// Deletes a file, or a folder tree depth first (the entries that the filter
// lists, then the folder). A symbolic link is removed itself, never followed.
void removeDirectoryRecursively(const QString &path,
                                QDir::Filters filters = QDir::AllEntries | QDir::NoDotAndDotDot |
                                                        QDir::Hidden | QDir::System);

// Canonical (or absolute) path of an existing file, cleaned path of a missing
// one, with native separators.
QString nativeFilePath(const QString &path);

// The folders of a version name beside versionDataPath, highest first.
QStringList previousVersionDataPaths();

// Copies the files and folders of source into target; files already present
// in the target are kept.
void copyDirectoryContents(const QString &source, const QString &target);

// Run once at start, before config.xml is read: when this version has no
// data folder yet, copy the highest-named one, then make sure the folder
// exists. Returns ensureDirectory's answer.
bool takeOverPreviousVersionData();

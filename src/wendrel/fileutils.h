#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

class PathList;

// Folder tests, copying and removing folder trees, and the checks of the
// update; every operation logs under its own name.

bool check_dir(const char *path);
bool check_file(const char *path);
// 0 when the folder is writable, else -1 (a left-over probe counts as not
// writable).
int kmv_check_moxdir_access(const char *folder);
int createFolder(const char *path); // one level; 0 or -1
int deleteFile(const char *path);   // non-zero, or -1 on failure
// Removes a folder tree, keeping excluded folders with all their contents.
// 1 on success, 0 when a file or subfolder could not be removed.
int kmv_rmdirs_ext(const char *folder, const PathList *exclusions);
// 0 when path is one of the exclusions, else non-zero.
int toExclude(const char *path, const PathList *exclusions);
// Copies a folder tree: -1 on failure, else 0 or 1 (the kind of the last
// entry: file or folder).
int recursive_copy(const char *source, const char *destination);
int copy_entry(const char *sourceFolder, const char *name, const char *destinationFolder);
int copy_file(const char *from, const char *to);
// Keeps files the user changed since installation: each installed file whose
// MD5 differs from the checksum list is copied into the update folder as
// "<name>.modified.<time>". 0, or -1 when the inputs are not usable.
int check_modified_files(const char *installFolder, const char *updateFolder, const char *listPath);
// MD5 of a file as 32 lower-case hexadecimal digits; false when unreadable.
bool getChecksum(const char *path, std::string &digest);

// The components of a path written with "/" or "\\" (empty ones included).
std::vector<std::string> pathComponents(const std::string &path);
// A path from the root of a file system or a drive ("/x", "\\x", "C:x").
bool isAbsolutePath(const std::string &path);
// A relative path that stays below the folder it is joined to: not absolute,
// no drive letter, no ".." component.
bool isContainedRelativePath(const std::string &path);

// Reads the next entry of a checksum list (32 hex digits, a separator, the
// file's path relative to the installation); false at the list's end.
bool nextChecksumEntry(std::istream &list, std::string &digest, std::string &relative);
// Whether relative, joined to root (a path without links, as realPath gives
// it), stays below root where it leads on disk: the links met on the way are
// followed as the system follows them, a part that does not exist is taken as
// written. False when the way leaves root at any point, or meets an absolute
// link or too many links.
bool resolvesInside(const std::string &root, const std::string &relative);

// What the updater leaves free on a disk, for everything else on it.
constexpr std::uint64_t kSpareRoom = std::uint64_t(16) << 20;
// The room an entry takes on disk: a file's bytes in whole blocks, one block
// for any other entry.
std::uint64_t roomOnDisk(bool file, std::uint64_t size);
// The room of a folder tree (the folder itself as given, links below it not
// followed); false when part of it cannot be listed.
bool treeRoom(const std::string &folder, std::uint64_t &room);

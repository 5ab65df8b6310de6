#include "fileutils.h"

#include "log.h"
#include "md5.h"
#include "pathlist.h"
#include "utils/platform.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <vector>

using wplat::joinPath;

bool check_dir(const char *path)
{
    WLOG_DEBUG("Checking %s path\n", path);
    if (!path || !*path)
        return false;
    std::string cleaned = path;
    if (cleaned.size() > 1 && (cleaned.back() == '/' || cleaned.back() == '\\')) {
        cleaned.pop_back();
        WLOG_DEBUG("Cleaned path: %s \n", cleaned.c_str());
    }
    if (wplat::isDirectory(cleaned)) {
        WLOG_DEBUG("%s is a directory\n", cleaned.c_str());
        return true;
    }
    WLOG_DEBUG("%s is not a directory\n", cleaned.c_str());
    return false;
}

bool check_file(const char *path)
{
    WLOG_DEBUG("Checking %s file\n", path);
    if (!path || !*path)
        return false;
    if (wplat::isRegularFile(path)) {
        WLOG_DEBUG("%s is a regular file\n", path);
        return true;
    }
    WLOG_DEBUG("%s is not a regular file\n", path);
    return false;
}

int createFolder(const char *path)
{
    return path && wplat::makeDirectory(path) ? 0 : -1;
}

int deleteFile(const char *path)
{
    return path && wplat::removeFile(path) ? 1 : -1;
}

int kmv_check_moxdir_access(const char *folder)
{
    if (!folder) {
        WLOG_ERROR("MOXDIR is null \n");
        return -1;
    }
    const std::string probe = joinPath(folder, ".twrdirtp");
    if (!wplat::makeDirectory(probe)) {
        WLOG_ERROR("%s is not writable \n", folder);
        return -1;
    }
    WLOG_DEBUG("%s is writable \n", folder);
    kmv_rmdirs_ext(probe.c_str(), nullptr);
    return 0;
}

int toExclude(const char *path, const PathList *exclusions)
{
    if (!exclusions || exclusions->count() == 0)
        return 1;
    for (std::uint32_t i = 0; i < exclusions->count(); ++i) {
        WLOG_INFO("Path ori: %s\n Path to exclude %s\n", path, exclusions->at(i));
        if (std::strcmp(path, exclusions->at(i)) == 0)
            return 0;
    }
    return 1;
}

int kmv_rmdirs_ext(const char *folder, const PathList *exclusions)
{
    std::vector<wplat::DirEntry> entries;
    if (!wplat::listDirectory(folder, entries))
        return 0;
    for (const wplat::DirEntry &entry : entries) {
        const std::string path = joinPath(folder, entry.name);
        if (!entry.directory) {
            if (!wplat::removeFile(path)) {
                WLOG_WARNING("Error on file %s : %s\n", path.c_str(),
                             wplat::lastErrorText().c_str());
                return 0;
            }
            WLOG_DEBUG("Removing file %s\n", path.c_str());
        } else if (toExclude(path.c_str(), exclusions) != 0) {
            WLOG_DEBUG("Entering %s\n", path.c_str());
            if (kmv_rmdirs_ext(path.c_str(), exclusions) == 0) {
                WLOG_WARNING("Warning on directory %s : %s\n", path.c_str(),
                             wplat::lastErrorText().c_str());
                return 0;
            }
        }
    }
    if (toExclude(folder, exclusions) != 0) {
        WLOG_DEBUG("Removing dir %s\n", folder);
        wplat::removeDirectory(folder);
    }
    return 1;
}

int copy_file(const char *from, const char *to)
{
    const bool copied = wplat::copyFile(from, to);
    const std::string error = copied ? std::string() : wplat::lastErrorText();
    if (!copied)
        WLOG_ERROR("Error: %s: %s\n", from, error.c_str());
    // Written whether the copy worked or not.
    WLOG_DEBUG("Copy %s to %s\n", from, to);
    if (!copied) {
        WLOG_DEBUG("Error: %s: %s\n", to, error.c_str());
        return -1;
    }
    return 0;
}

int copy_entry(const char *sourceFolder, const char *name, const char *destinationFolder)
{
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return 0;
    const std::string from = joinPath(sourceFolder, name);
    const std::string to = joinPath(destinationFolder, name);
    WLOG_DEBUG("Copy %s to %s\n", from.c_str(), to.c_str());
    if (wplat::isRealDirectory(from)) {
        if (wplat::makeDirectory(to))
            return 1;
        if (wplat::alreadyExists() && wplat::isRealDirectory(to)) {
            WLOG_WARNING("Ignore ERROR_ALREADY_EXISTS...\n");
            return 1;
        }
        // A link where the folder goes (one kept in the folder that is never
        // emptied, say) is replaced like a file would be: copying into it
        // would write wherever it leads.
        if (wplat::alreadyExists() && wplat::isSymbolicLink(to)) {
            WLOG_WARNING("Replacing link %s by a folder\n", to.c_str());
            if (wplat::removeFile(to) && wplat::makeDirectory(to))
                return 1;
        }
        WLOG_ERROR("Error: %s: %s\n", to.c_str(), wplat::lastErrorText().c_str());
        return -1;
    }
    WLOG_DEBUG("%s is a regular file\n", from.c_str());
    return copy_file(from.c_str(), to.c_str());
}

int recursive_copy(const char *source, const char *destination)
{
    WLOG_DEBUG("Enter in function...\n");
    const std::string pattern = joinPath(source, "*");
    if (pattern.size() > wplat::kMaxPath) {
        WLOG_ERROR("Path too long: %s\n", pattern.c_str());
        return -1;
    }
    WLOG_DEBUG("SRC PATH=%s\n", pattern.c_str());
    std::vector<wplat::DirEntry> entries;
    if (!wplat::listDirectory(source, entries)) {
        WLOG_ERROR("Error: %s: %s\n", source, wplat::lastErrorText().c_str());
        return -1;
    }
    int result = 0;
    for (const wplat::DirEntry &entry : entries) {
        result = copy_entry(source, entry.name.c_str(), destination);
        if (result == -1)
            return -1;
        if (result == 1) {
            WLOG_DEBUG("NEXT DIR=%s\n", entry.name.c_str());
            // A partial copy of a subfolder is a failed copy: a backup or an
            // installation with holes must not pass as complete.
            if (recursive_copy(joinPath(source, entry.name).c_str(),
                               joinPath(destination, entry.name).c_str()) == -1)
                return -1;
        }
    }
    return result;
}

bool getChecksum(const char *path, std::string &digest)
{
    std::string data;
    if (!wplat::isRegularFile(path) || !wplat::readFile(path, data))
        return false;
    WLOG_DEBUG("Check file %s\n", path);
    digest = Md5::hexOf(data.data(), data.size());
    WLOG_DEBUG("md5sum is %s\n", digest.c_str());
    return true;
}

std::vector<std::string> pathComponents(const std::string &path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool isAbsolutePath(const std::string &path)
{
    return !path.empty() &&
           (path[0] == '/' || path[0] == '\\' || (path.size() >= 2 && path[1] == ':'));
}

bool isContainedRelativePath(const std::string &path)
{
    if (path.empty() || isAbsolutePath(path))
        return false;
    for (const std::string &part : pathComponents(path))
        if (part == "..")
            return false;
    return true;
}

bool nextChecksumEntry(std::istream &list, std::string &digest, std::string &relative)
{
    std::string line;
    while (std::getline(list, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (line.size() <= 33)
            continue;
        digest = line.substr(0, 32);
        relative = line.substr(34);
        return true;
    }
    return false;
}

bool resolvesInside(const std::string &root, const std::string &relative)
{
    // As the system allows at most: a loop ends here.
    constexpr int kMaxLinks = 40;
    std::vector<std::string> at; // below root, every part a real one
    std::deque<std::string> left;
    for (const std::string &part : pathComponents(relative))
        left.push_back(part);
    int links = 0;
    while (!left.empty()) {
        const std::string part = left.front();
        left.pop_front();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (at.empty())
                return false;
            at.pop_back();
            continue;
        }
        std::string here = root;
        for (const std::string &a : at)
            here = joinPath(here, a);
        std::string target;
        if (!wplat::readLink(joinPath(here, part), target)) {
            at.push_back(part);
            continue;
        }
        if (++links > kMaxLinks || target.empty() || isAbsolutePath(target))
            return false;
        const std::vector<std::string> parts = pathComponents(target);
        left.insert(left.begin(), parts.begin(), parts.end());
    }
    return true;
}

std::uint64_t roomOnDisk(bool file, std::uint64_t size)
{
    constexpr std::uint64_t kBlock = 4096;
    if (!file)
        return kBlock;
    return size / kBlock * kBlock + (size % kBlock ? kBlock : 0);
}

bool treeRoom(const std::string &folder, std::uint64_t &room)
{
    std::vector<wplat::DirEntry> entries;
    if (!wplat::listDirectory(folder, entries))
        return false;
    for (const wplat::DirEntry &entry : entries) {
        room += roomOnDisk(!entry.directory && !entry.link, entry.size);
        if (entry.directory && !treeRoom(joinPath(folder, entry.name), room))
            return false;
    }
    return true;
}

int check_modified_files(const char *installFolder, const char *updateFolder, const char *listPath)
{
    if (!check_dir(installFolder) || !check_dir(updateFolder) || !check_file(listPath))
        return -1;
    std::ifstream list(listPath);
    if (!list) {
        WLOG_ERROR("Cannot open %s\n", listPath);
        WLOG_ERROR("Error: %s \n", wplat::lastErrorText().c_str());
        return -1;
    }
    // The saved copies go where the update folder's links lead: that must be
    // inside it.
    const std::string updateRoot = wplat::realPath(updateFolder);
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);

    std::string digest;
    std::string relative;
    while (nextChecksumEntry(list, digest, relative)) {
        WLOG_DEBUG("chk = %s file =  %s\n", digest.c_str(), relative.c_str());
        // The list comes with the update: it may only name files inside the
        // installation.
        if (!isContainedRelativePath(relative)) {
            WLOG_WARNING("Ignoring checksum entry outside the installation: %s\n",
                         relative.c_str());
            continue;
        }
        const std::string installed = joinPath(installFolder, relative);
        std::string actual;
        if (!getChecksum(installed.c_str(), actual) || actual == digest)
            continue;
        const std::string target = joinPath(updateFolder, relative) + ".modified." + stamp;
        if (updateRoot.empty() || !resolvesInside(updateRoot, wplat::folderPart(relative))) {
            WLOG_ERROR("Cannot keep modified file %s: the update leads it outside %s\n",
                       relative.c_str(), updateFolder);
            return -1;
        }
        const std::string targetFolder = wplat::folderPart(target);
        if (!check_dir(targetFolder.c_str()))
            createFolder(targetFolder.c_str());
        WLOG_INFO("Modified file %s moved to %s\n", relative.c_str(), target.c_str());
        // Copied rather than moved: until the new version is in place the
        // user's file stays where it was, so a failed update loses nothing.
        if (!wplat::copyFile(installed, target)) {
            WLOG_INFO("Cannot move file %s to %s\n", installed.c_str(), target.c_str());
            WLOG_INFO("Error is: %s\n", wplat::lastErrorText().c_str());
            // Replacing the installation now would lose the user's change.
            return -1;
        }
    }
    return 0;
}

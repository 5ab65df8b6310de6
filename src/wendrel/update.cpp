#include "update.h"

#include "fileutils.h"
#include "log.h"
#include "pathlist.h"
#include "updatechannel.h"
#include "utils/platform.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

using wplat::joinPath;

// The steps of the update and of the unpacking log under the name of the
// procedure they belong to, the only names the log shows for them.
#define UPDATE_LOG(level, ...)                                                                     \
    writeLog(LogLevel::level, "updateMOX", __FILE__, __LINE__, __VA_ARGS__)
#define UNZIP_LOG(level, ...)                                                                      \
    writeLog(LogLevel::level, "unzipPatch", __FILE__, __LINE__, __VA_ARGS__)

namespace {
const char *const kChecksumName = "checksummox";
const char *const kChecksumMember = "etc/checksummox";
const char *const kHiddenPassword = "********";
const char *const kUnfinishedName = "update.unfinished";
constexpr int kRemoveTries = 10;
constexpr int kParentWaitMs = 10000;

struct UpdateRun
{
    std::string archive;
    std::string install;
    std::string command;
    std::string archiveFolder;
    std::string updateFolder;
    std::string backupFolder;
    std::string installedList;
    std::string extractedList;
    std::string rebootFolder;
    // Names the installation while it is being replaced: the backup beside
    // it is then its only whole copy.
    std::string unfinishedMark;
    PathList exclusions;
    // Set once "^SUCCESS" has told the main program to end: from then on
    // every way out starts it again, unless it is known to be still running.
    bool restartMain = false;
    // The backup of an update that did not finish, put back at the start of
    // this run: kept until this run's new version is in place.
    bool earlierBackup = false;
};

std::string errorText()
{
    return wplat::lastErrorText();
}

bool emptyInstallation(const UpdateRun &p)
{
    for (int i = 0; i < kRemoveTries; ++i) {
        UPDATE_LOG(Debug, "Remove install dir, retry: %d\n", i);
        if (kmv_rmdirs_ext(p.install.c_str(), &p.exclusions) == 1)
            return true;
        wplat::sleepSeconds(1);
    }
    return false;
}

// Written with the backup synced, before the installation is touched: a run
// killed from then on leaves the mark for the next run to find.
bool markUnfinished(const UpdateRun &p)
{
    if (wplat::syncFileSystem(p.backupFolder) &&
        wplat::writeFileSafely(p.unfinishedMark, p.install + "\n"))
        return true;
    UPDATE_LOG(Error, "Cannot write %s: %s\n", p.unfinishedMark.c_str(), errorText().c_str());
    return false;
}

// Once the installation is whole again (and on disk), the backup is no
// longer its only copy.
bool markFinished(const UpdateRun &p)
{
    if (wplat::syncFileSystem(p.install) && wplat::removeFileSynced(p.unfinishedMark))
        return true;
    UPDATE_LOG(Error, "Cannot remove %s: %s\n", p.unfinishedMark.c_str(), errorText().c_str());
    return false;
}

// Puts the previous version back whole: what the new version had already
// written is removed before the backup is copied in, and the unpacked new
// version goes first, as on a full disk its room may be what the previous
// version needs.
bool restoreBackup(const UpdateRun &p)
{
    if (check_dir(p.updateFolder.c_str()) && kmv_rmdirs_ext(p.updateFolder.c_str(), nullptr) != 1)
        UPDATE_LOG(Warning, "Cannot remove %s before restoring\n", p.updateFolder.c_str());
    // Files that cannot be removed (locked) are still overwritten by their
    // previous version below; only new files among them would stay.
    if (!emptyInstallation(p))
        UPDATE_LOG(Warning, "Cannot empty %s before restoring it\n", p.install.c_str());
    return recursive_copy(p.backupFolder.c_str(), p.install.c_str()) != -1;
}

enum class Unfinished { None, Restored, Failed };

// A mark holds one path: anything longer is no mark of ours.
constexpr std::size_t kMarkLimit = 64 * 1024;

// The installation a mark names: an absolute path on one line; empty when it
// names none.
std::string markedInstallation(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.empty() || !isAbsolutePath(text))
        return {};
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20)
            return {};
    }
    return text;
}

// Whether the installation holds its main program and every file its
// checksum list names: an update cut while it replaced the files leaves some
// of them out.
bool installationWhole(const UpdateRun &p)
{
    if (!wplat::isRegularFile(joinPath(joinPath(p.install, "bin"), wplat::kMoxProgram)))
        return false;
    if (!wplat::exists(p.installedList))
        return true;
    std::ifstream list(p.installedList);
    if (!list)
        return false;
    std::string digest;
    std::string relative;
    while (nextChecksumEntry(list, digest, relative)) {
        if (isContainedRelativePath(relative) &&
            !wplat::isRegularFile(joinPath(p.install, relative)))
            return false;
    }
    return true;
}

// Why a mark that is there cannot put anything back; empty when its backup
// can.
std::string unusableMarkReason(const UpdateRun &p)
{
    std::string text;
    if (!wplat::readSmallFile(p.unfinishedMark, kMarkLimit, text))
        return "it cannot be read: " + errorText();
    const std::string named = markedInstallation(text);
    if (named.empty())
        return "it names no installation";
    // The same folder, however the option names it this time.
    if (named != p.install && wplat::realPath(named) != wplat::realPath(p.install))
        return "it is of the installation " + named + ", not of " + p.install;
    if (!wplat::isDirectory(p.backupFolder))
        return "it has no backup to restore from";
    return {};
}

// An earlier run that was ended while it replaced the installation (killed,
// or the machine stopped) left its mark: the previous version goes back in
// before anything else is done. A mark with no backup behind it gives
// nothing back: once the installation is seen whole it no longer stands for
// anything, and goes.
Unfinished restoreUnfinished(UpdateRun &p)
{
    if (!wplat::exists(p.unfinishedMark))
        return Unfinished::None;
    UPDATE_LOG(Info, "Unfinished update found: %s\n", p.unfinishedMark.c_str());
    const std::string reason = unusableMarkReason(p);
    if (!reason.empty()) {
        UPDATE_LOG(Error, "The mark %s cannot be used: %s\n", p.unfinishedMark.c_str(),
                   reason.c_str());
        if (!installationWhole(p)) {
            UPDATE_LOG(Error, "The installation %s is not whole: the mark %s is kept\n",
                       p.install.c_str(), p.unfinishedMark.c_str());
            return Unfinished::Failed;
        }
        if (!wplat::removeFileSynced(p.unfinishedMark)) {
            UPDATE_LOG(Error, "Cannot remove %s: %s\n", p.unfinishedMark.c_str(),
                       errorText().c_str());
            return Unfinished::Failed;
        }
        UPDATE_LOG(Info, "Unusable mark %s removed: the installation is whole\n",
                   p.unfinishedMark.c_str());
        return Unfinished::None;
    }
    UPDATE_LOG(Info, "Restore %s from %s\n", p.install.c_str(), p.backupFolder.c_str());
    if (!restoreBackup(p)) {
        UPDATE_LOG(Error, "Cannot copy %s to %s\n", p.backupFolder.c_str(), p.install.c_str());
        UPDATE_LOG(Error, "Error: %s \n", errorText().c_str());
        return Unfinished::Failed;
    }
    if (!markFinished(p))
        return Unfinished::Failed;
    p.earlierBackup = true;
    return Unfinished::Restored;
}

int failurePath(const UpdateRun &p, bool installationTouched)
{
    UPDATE_LOG(Error, "Error: %s \n", errorText().c_str());
    UPDATE_LOG(Send, "^ERROR\n");

    UPDATE_LOG(Info, "Restore mox dir\n");
    // Whether the installation is whole, the previous version or untouched.
    bool whole = true;
    if (!installationTouched) {
        UPDATE_LOG(Info, "Installation not changed, nothing to restore\n");
    } else if (!restoreBackup(p)) {
        UPDATE_LOG(Error, "Cannot copy %s to %s\n", p.backupFolder.c_str(), p.install.c_str());
        UPDATE_LOG(Error, "Error: %s \n", errorText().c_str());
        whole = false;
    } else {
        markFinished(p);
    }

    UPDATE_LOG(Info, "Remove temp dir\n");
    if (check_dir(p.updateFolder.c_str()) && kmv_rmdirs_ext(p.updateFolder.c_str(), nullptr) != 1) {
        UPDATE_LOG(Error, "Cannot remove temp dir\n");
        UPDATE_LOG(Error, "Error: %s \n", errorText().c_str());
    }
    UPDATE_LOG(Info, "Remove backup dir\n");
    if (wplat::exists(p.unfinishedMark) || (p.earlierBackup && !installationTouched)) {
        // Until the installation is whole again, or this run's new version
        // is in place, the backup is what the next run puts back.
        UPDATE_LOG(Error, "Previous version kept in %s\n", p.backupFolder.c_str());
    } else if (check_dir(p.backupFolder.c_str()) &&
               kmv_rmdirs_ext(p.backupFolder.c_str(), nullptr) != 1) {
        UPDATE_LOG(Error, "Cannot remove backup dir\n");
        UPDATE_LOG(Error, "Error: %s \n", errorText().c_str());
    }
    UPDATE_LOG(Info, "Try to remove auto update archive %s\n", p.archive.c_str());
    if (deleteFile(p.archive.c_str()) == -1) {
        UPDATE_LOG(Info, "Cannot remove auto update archive %s\n", p.archive.c_str());
        UPDATE_LOG(Info, "Error: %s \n", errorText().c_str());
    }
    UPDATE_LOG(Info, "Try to remove checksum file %s\n", p.extractedList.c_str());
    // Also when none was extracted: the main program is then not started.
    if (deleteFile(p.extractedList.c_str()) == -1) {
        UPDATE_LOG(Info, "Cannot remove checksum file %s\n", p.extractedList.c_str());
        UPDATE_LOG(Info, "Error: %s \n", errorText().c_str());
        return -1;
    }
    if (!whole) {
        UPDATE_LOG(Error, "MOX not launched on an incomplete installation\n");
        return -1;
    }
    if (!p.restartMain) {
        // It still runs: before "^SUCCESS" it offers its own restart on
        // "^ERROR", and after a time-out it has not ended.
        UPDATE_LOG(Info, "MOX still running, not launched again\n");
        return -1;
    }
    UPDATE_LOG(Info, "Launch MOX\n");
    return launchMOX(p.install.c_str(), p.command.c_str(), p.archiveFolder.c_str());
}

// The backup copies the whole installation beside the update folder; the new
// version goes in once the installation is emptied, which gives back all but
// the folder it keeps. Where both share a disk the update folder and the
// backup are still there then. All of it must fit, with room to spare,
// before the main program is told to end.
bool roomForTheRest(const UpdateRun &p)
{
    std::uint64_t newRoom = 0;
    std::uint64_t oldRoom = 0;
    std::uint64_t keptRoom = 0;
    wplat::DiskSpace work;
    wplat::DiskSpace install;
    if (!treeRoom(p.updateFolder, newRoom) || !treeRoom(p.install, oldRoom) ||
        (wplat::isRealDirectory(p.rebootFolder) && !treeRoom(p.rebootFolder, keptRoom)) ||
        !wplat::diskSpace(p.archiveFolder, work) || !wplat::diskSpace(p.install, install)) {
        UPDATE_LOG(Error, "Cannot tell the room the update needs: %s\n", errorText().c_str());
        return false;
    }
    // A backup kept from an earlier run is refreshed file by file in place.
    const std::uint64_t backupNeed = (p.earlierBackup ? 0 : oldRoom) + kSpareRoom;
    std::uint64_t installNeed = newRoom + kSpareRoom;
    std::uint64_t installFree = install.available + (oldRoom - std::min(oldRoom, keptRoom));
    if (work.device == install.device) {
        installNeed += keptRoom;
        installFree = work.available;
    }
    if (backupNeed > work.available) {
        UPDATE_LOG(Error, "Not enough room for the backup in %s: %qu bytes needed, %qu free\n",
                   p.archiveFolder.c_str(), backupNeed, work.available);
        return false;
    }
    if (installNeed > installFree) {
        UPDATE_LOG(Error, "Not enough room for the new version in %s: %qu bytes needed, %qu free\n",
                   p.install.c_str(), installNeed, installFree);
        return false;
    }
    return true;
}

// Removes a stale work folder of an earlier run; false when it stays.
bool removeStaleFolder(const std::string &folder)
{
    return !wplat::exists(folder) || kmv_rmdirs_ext(folder.c_str(), nullptr) == 1;
}

std::string joinArguments(const std::vector<std::string> &arguments)
{
    std::string text;
    for (const std::string &a : arguments) {
        if (!text.empty())
            text += '^';
        text += a;
    }
    return text;
}
} // namespace

std::vector<std::string> splitRestartArguments(const std::string &command)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= command.size()) {
        std::size_t end = command.find('^', start);
        if (end == std::string::npos)
            end = command.size();
        if (end > start)
            pieces.push_back(command.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::vector<std::string> maskPasswords(const std::vector<std::string> &arguments)
{
    // The main program takes its password with -P (alone or in a cluster of
    // letters) or --Password, the value as the next word or after "=".
    static const std::string longOption = "--Password";
    std::vector<std::string> masked;
    bool hideNext = false;
    for (const std::string &a : arguments) {
        if (hideNext) {
            masked.push_back(kHiddenPassword);
            hideNext = false;
            continue;
        }
        masked.push_back(a);
        if (a.compare(0, longOption.size() + 1, longOption + "=") == 0) {
            masked.back() = longOption + "=" + kHiddenPassword;
        } else if (a == longOption) {
            hideNext = true;
        } else if (a.size() >= 2 && a[0] == '-' && a[1] != '-' &&
                   a.find('P') != std::string::npos) {
            hideNext = true;
        }
    }
    return masked;
}

bool linkStaysInside(const std::string &root, const std::string &entryPath,
                     const std::string &target)
{
    if (!isContainedRelativePath(entryPath) || target.empty() || isAbsolutePath(target))
        return false;
    // The target counts from the folder that holds the link.
    const std::size_t slash = entryPath.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "" : entryPath.substr(0, slash + 1);
    return resolvesInside(root, folder + target);
}

namespace {
enum class Extract { Ok, ReadFailed, WriteFailed, Refused };

bool checkLink(const std::string &root, const std::string &name, const std::string &target,
               const char *destination)
{
    if (linkStaysInside(root, name, target))
        return true;
    UNZIP_LOG(Error, "Refusing symbolic link %s to %s: it points outside %s\n", name.c_str(),
              target.c_str(), destination);
    return false;
}

// A link is checked against the links on disk when it is made, but a later
// entry can change where it leads (a link made where its target passed
// through a folder not yet there): once all is written every link is checked
// again, and one that leads out is removed.
bool extractedLinksStayInside(const std::string &root, const std::string &folder,
                              const char *destination)
{
    std::vector<wplat::DirEntry> entries;
    if (!wplat::listDirectory(joinPath(root, folder), entries)) {
        UNZIP_LOG(Error, "Cannot list %s: %s\n", joinPath(root, folder).c_str(),
                  errorText().c_str());
        return false;
    }
    for (const wplat::DirEntry &entry : entries) {
        const std::string name = folder.empty() ? entry.name : joinPath(folder, entry.name);
        std::string target;
        if (entry.link && (!wplat::readLink(joinPath(root, name), target) ||
                           !checkLink(root, name, target, destination))) {
            wplat::removeFile(joinPath(root, name));
            return false;
        }
        if (entry.directory && !extractedLinksStayInside(root, name, destination))
            return false;
    }
    return true;
}

archive *openArchive(const char *archivePath)
{
    archive *reader = archive_read_new();
    archive_read_support_format_zip_streamable(reader);
    archive_read_support_format_zip_seekable(reader);
    if (archive_read_open_filename(reader, archivePath, 10240) == ARCHIVE_OK)
        return reader;
    UNZIP_LOG(Error, "Failed to open archive %s with error %s\n", archivePath,
              archive_error_string(reader));
    archive_read_free(reader);
    return nullptr;
}

// The room the entries to extract take on disk, from the sizes they
// announce; false when the archive cannot be read or a file announces none.
bool announcedRoom(const char *archivePath, const char *member, std::uint64_t &room)
{
    archive *reader = openArchive(archivePath);
    if (!reader)
        return false;
    bool ok = true;
    for (;;) {
        archive_entry *entry = nullptr;
        const int r = archive_read_next_header(reader, &entry);
        if (r == ARCHIVE_EOF)
            break;
        if (r < ARCHIVE_WARN) {
            UNZIP_LOG(Error, "Failed to read archive %s with error %s\n", archivePath,
                      archive_error_string(reader));
            ok = false;
            break;
        }
        const char *name = archive_entry_pathname(entry);
        if (member && (!name || std::strcmp(name, member) != 0))
            continue;
        const bool file = archive_entry_filetype(entry) == AE_IFREG;
        if (file && !archive_entry_size_is_set(entry)) {
            UNZIP_LOG(Error, "Archive entry %s announces no size\n", name ? name : "");
            ok = false;
            break;
        }
        room += roomOnDisk(file, static_cast<std::uint64_t>(archive_entry_size(entry)));
        if (member)
            break;
    }
    archive_read_free(reader);
    return ok;
}

// Checks where an entry would land; logs and refuses what would leave the
// extraction root. outName receives the name to write under.
Extract checkEntry(archive_entry *entry, const char *member, const std::string &root,
                   const char *destination, std::string &outName)
{
    const char *pathName = archive_entry_pathname(entry);
    const std::string name = pathName ? pathName : "";
    outName = name;
    if (member) {
        if (archive_entry_filetype(entry) != AE_IFREG) {
            UNZIP_LOG(Error, "Archive entry %s is not a regular file\n", member);
            return Extract::Refused;
        }
        outName = wplat::baseName(name);
    } else if (!isContainedRelativePath(name)) {
        UNZIP_LOG(Error, "Refusing archive entry %s: it would be written outside %s\n",
                  name.c_str(), destination);
        return Extract::Refused;
    }
    // Devices or FIFOs have no place in an installation: one made as root
    // could be opened by anyone, one copied would hold the update.
    const auto type = archive_entry_filetype(entry);
    if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK &&
        !archive_entry_hardlink(entry)) {
        UNZIP_LOG(Error, "Refusing archive entry %s: not a file, folder or link\n", name.c_str());
        return Extract::Refused;
    }
    if (archive_entry_filetype(entry) == AE_IFLNK) {
        const char *target = archive_entry_symlink(entry);
        if (!checkLink(root, name, target ? target : "", destination))
            return Extract::Refused;
    }
    if (const char *hardlink = archive_entry_hardlink(entry)) {
        if (member || !isContainedRelativePath(hardlink)) {
            UNZIP_LOG(Error, "Refusing hard link %s to %s\n", name.c_str(), hardlink);
            return Extract::Refused;
        }
        archive_entry_copy_hardlink(entry, joinPath(root, hardlink).c_str());
    }
    return Extract::Ok;
}

// Writes one entry, at most the bytes it announced, and no more than room
// (what is left of the room found free before the extraction).
Extract writeEntry(archive *reader, archive *writer, archive_entry *entry, std::uint64_t &room)
{
    const bool file = archive_entry_filetype(entry) == AE_IFREG;
    const std::uint64_t size = static_cast<std::uint64_t>(archive_entry_size(entry));
    const std::uint64_t need = roomOnDisk(file, size);
    if ((file && !archive_entry_size_is_set(entry)) || need > room) {
        UNZIP_LOG(Error, "Archive entry %s does not fit the room found for it\n",
                  archive_entry_pathname(entry));
        return Extract::Refused;
    }
    room -= need;
    if (archive_write_header(writer, entry) < ARCHIVE_WARN)
        return Extract::WriteFailed;
    for (;;) {
        const void *block = nullptr;
        size_t length = 0;
        la_int64_t offset = 0;
        // A warning here is a wrong size or checksum of the entry's data.
        const int r = archive_read_data_block(reader, &block, &length, &offset);
        if (r == ARCHIVE_EOF)
            break;
        if (r < ARCHIVE_WARN)
            return Extract::ReadFailed;
        if (offset < 0 || static_cast<std::uint64_t>(offset) > size ||
            length > size - static_cast<std::uint64_t>(offset)) {
            UNZIP_LOG(Error, "Archive entry %s holds more than the %qu bytes it announces\n",
                      archive_entry_pathname(entry), size);
            return Extract::Refused;
        }
        if (r != ARCHIVE_OK)
            return Extract::ReadFailed;
        // The disk writer reports a failed write (a full disk) as a warning.
        if (archive_write_data_block(writer, block, length, offset) != ARCHIVE_OK)
            return Extract::WriteFailed;
    }
    return archive_write_finish_entry(writer) < ARCHIVE_WARN ? Extract::WriteFailed : Extract::Ok;
}
} // namespace

int unzipPatch(const char *archivePath, const char *destination, const char *member)
{
    WLOG_DEBUG("Unzip patch %s in %s\n", archivePath, destination);
    // Resolved once so that the link checks see only the archive's own links.
    const std::string root = wplat::realPath(destination);
    if (root.empty()) {
        WLOG_ERROR("Cannot use destination %s: %s\n", destination, errorText().c_str());
        return -1;
    }
    // Nothing is written unless all of it fits, with room to spare.
    std::uint64_t room = 0;
    wplat::DiskSpace space;
    if (!announcedRoom(archivePath, member, room))
        return -1;
    if (!wplat::diskSpace(root, space)) {
        WLOG_ERROR("Cannot tell the free space of %s: %s\n", destination, errorText().c_str());
        return -1;
    }
    if (room > space.available || space.available - room < kSpareRoom) {
        WLOG_ERROR("Archive %s needs %qu bytes in %s, %qu are free\n", archivePath,
                   room + kSpareRoom, destination, space.available);
        return -1;
    }
    archive *reader = openArchive(archivePath);
    if (!reader)
        return -1;
    archive *writer = archive_write_disk_new();
    archive_write_disk_set_options(
        writer, ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_FFLAGS |
                    ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    archive_write_disk_set_standard_lookup(writer);

    Extract state = Extract::Ok;
    bool found = false;
    while (state == Extract::Ok && !(member && found)) {
        archive_entry *entry = nullptr;
        const int r = archive_read_next_header(reader, &entry);
        if (r == ARCHIVE_EOF)
            break;
        if (r < ARCHIVE_WARN) {
            state = Extract::ReadFailed;
            break;
        }
        const char *name = archive_entry_pathname(entry);
        if (member && (!name || std::strcmp(name, member) != 0))
            continue;
        found = true;
        std::string outName;
        state = checkEntry(entry, member, root, destination, outName);
        if (state != Extract::Ok)
            break;
        const std::string target = joinPath(root, outName);
        if (target.size() > wplat::kMaxPath) {
            WLOG_ERROR("Failed to write data with error %s\n", "path too long");
            state = Extract::Refused;
            break;
        }
        archive_entry_copy_pathname(entry, target.c_str());
        state = writeEntry(reader, writer, entry, room);
    }
    if (state == Extract::Ok && !member && !extractedLinksStayInside(root, "", destination))
        state = Extract::Refused;
    if (state == Extract::ReadFailed)
        WLOG_ERROR("Failed to read archive %s with error %s\n", archivePath,
                   archive_error_string(reader));
    if (state == Extract::WriteFailed)
        WLOG_ERROR("Failed to write data with error %s\n", archive_error_string(writer));
    if (state == Extract::Ok && member && !found) {
        WLOG_ERROR("No %s in archive %s\n", member, archivePath);
        state = Extract::Refused;
    }
    archive_read_close(reader);
    archive_read_free(reader);
    archive_write_close(writer);
    archive_write_free(writer);
    return state == Extract::Ok ? 0 : -1;
}

namespace {
// Tests shorten the wait with WENDREL_PARENT_WAIT_MS; never longer than the
// default.
int parentWaitMs()
{
    const char *text = std::getenv("WENDREL_PARENT_WAIT_MS");
    if (!text || !*text)
        return kParentWaitMs;
    char *end = nullptr;
    const long ms = std::strtol(text, &end, 10);
    return *end == '\0' && ms > 0 && ms <= kParentWaitMs ? static_cast<int>(ms) : kParentWaitMs;
}
} // namespace

int waitForParentEnding()
{
    UpdateChannel *channel = UpdateChannel::current();
    // Without a connection nothing tells that the main program has ended;
    // replacing its files under it is not an option.
    if (!channel || channel->socket() < 0 || !channel->isConnected()) {
        WLOG_DEBUG("Error: Invalid socket \n");
        return -1;
    }
    // Only the end of the stream (or a reset) says that the main program has
    // ended; should it write something, that is read and dropped, and the
    // wait goes on until the same deadline.
    using Clock = std::chrono::steady_clock;
    int left = parentWaitMs();
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(left);
    for (;;) {
        const int ready = wplat::waitReadable(channel->socket(), left);
        if (ready < 0) {
            WLOG_DEBUG("Error: %s \n", errorText().c_str());
            return -1;
        }
        if (ready == 0)
            break;
        char buffer[4096];
        const long n = wplat::receiveSome(channel->socket(), buffer, sizeof buffer);
        if (n == 0 || (n < 0 && wplat::peerReset()))
            return ready;
        if (n < 0) {
            WLOG_DEBUG("Error: %s \n", errorText().c_str());
            return -1;
        }
        WLOG_DEBUG("Ignored %i bytes received from MOX\n", static_cast<int>(n));
        left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left <= 0)
            break;
    }
    WLOG_DEBUG("MOX is still alive\n");
    return 0;
}

int launchMOX(const char *installFolder, const char *command, const char *archiveFolder)
{
    if (!check_dir(installFolder)) {
        WLOG_DEBUG("MOX path is not valid. Check your -i parameter value. \n");
        return 0;
    }
    const std::vector<std::string> pieces = splitRestartArguments(command ? command : "");
    WLOG_DEBUG("Received Command line: %s\n", joinArguments(maskPasswords(pieces)).c_str());
    const int count =
        command && *command
            ? static_cast<int>(std::count(command, command + std::strlen(command), '^')) + 1
            : 0;
    WLOG_DEBUG("Command line argments number: %i\n", count);

    const std::string program = joinPath(joinPath(installFolder, "bin"), wplat::kMoxProgram);
    std::vector<std::string> arguments = pieces;
    arguments.push_back("--removeUpdateDir");
    arguments.push_back(archiveFolder);

    std::vector<std::string> shown = maskPasswords(arguments);
    shown.insert(shown.begin(), program);
    WLOG_DEBUG("Command line to launch:\n");
    for (std::size_t i = 0; i < shown.size(); ++i)
        WLOG_DEBUG("Command line parameter [%i] = %s\n", static_cast<int>(i), shown[i].c_str());

    const long long pid = wplat::startDetached(program, arguments);
    if (pid < 0) {
        WLOG_ERROR("Cannot start %s: %s\n", program.c_str(), errorText().c_str());
        return -1;
    }
    return static_cast<int>(pid);
}

int updateMOX(const char *archivePath, const char *installFolder, const char *command)
{
    UpdateRun p;
    p.archive = archivePath;
    p.install = installFolder;
    p.command = command ? command : "";
    p.archiveFolder = wplat::folderPart(archivePath);
    p.updateFolder = joinPath(p.archiveFolder, "update");
    p.backupFolder = joinPath(p.archiveFolder, "backup");
    p.installedList = joinPath(joinPath(p.install, "etc"), kChecksumName);
    p.extractedList = joinPath(p.archiveFolder, kChecksumName);
    p.rebootFolder = joinPath(p.install, "todeleteonreboot");
    p.unfinishedMark = joinPath(p.archiveFolder, kUnfinishedName);
    p.exclusions.append(p.install.c_str());
    p.exclusions.append(p.rebootFolder.c_str());

    if (kmv_check_moxdir_access(installFolder) != 0) {
        WLOG_ERROR("MOX install directory not writable. Exit update process.\n");
        WLOG_SEND("^ERROR\n");
        return failurePath(p, false);
    }

    if (restoreUnfinished(p) == Unfinished::Failed) {
        if (wplat::isDirectory(p.backupFolder))
            WLOG_ERROR("Previous version kept in %s\n", p.backupFolder.c_str());
        WLOG_SEND("^ERROR\n");
        return 0;
    }

    // Work folders left by an earlier run: "temp" is the update folder.
    const std::pair<const std::string *, const char *> stale[] = {{&p.updateFolder, "temp"},
                                                                  {&p.backupFolder, "backup"}};
    for (const auto &[folder, what] : stale) {
        WLOG_INFO("If exists, remove %s dir\n", what);
        if (folder == &p.backupFolder && p.earlierBackup) {
            WLOG_INFO("Backup dir kept until this update is in place\n");
            continue;
        }
        if (!removeStaleFolder(*folder)) {
            WLOG_ERROR("Cannot remove %s dir\n", what);
            WLOG_ERROR("Error: %s \n", errorText().c_str());
            WLOG_SEND("^ERROR\n");
            return 0;
        }
    }

    WLOG_INFO("Temp dir=%s\n", p.updateFolder.c_str());
    if (createFolder(p.updateFolder.c_str()) != 0)
        return failurePath(p, false);

    WLOG_INFO("Test if %s file exists in %s\n", kChecksumName, installFolder);
    bool checkModified = false;
    if (check_file(p.installedList.c_str())) {
        WLOG_INFO("Extract checksum file from patch\n");
        if (unzipPatch(archivePath, p.archiveFolder.c_str(), kChecksumMember) != 0)
            WLOG_DEBUG("Cannot extract checksum file from patch; Will replace previous version "
                       "by the new one \n");
        else
            checkModified = true;
    } else {
        WLOG_DEBUG("No checksum file in the current version of MOX; Will replace previous "
                   "version by the new one \n");
    }

    WLOG_INFO("Unzip patch in temp dir\n");
    if (unzipPatch(archivePath, p.updateFolder.c_str(), nullptr) != 0)
        return failurePath(p, false);

    if (checkModified) {
        WLOG_INFO("Check for user modified file in %s\n", installFolder);
        if (check_modified_files(installFolder, p.updateFolder.c_str(), p.installedList.c_str()) ==
            -1)
            return failurePath(p, false);
    }

    if (!roomForTheRest(p))
        return failurePath(p, false);

    WLOG_INFO("Create backup dir: %s\n", p.backupFolder.c_str());
    if (!p.earlierBackup && createFolder(p.backupFolder.c_str()) != 0)
        return failurePath(p, false);

    WLOG_INFO("Trying to send Success to MOX\n");
    WLOG_SEND("^SUCCESS\n");
    p.restartMain = true;
    WLOG_INFO("Waiting for MOX exit...\n");
    const int ended = waitForParentEnding();
    if (ended == 0) {
        // Its files must not be replaced under it, nor a second one started.
        p.restartMain = false;
        WLOG_ERROR("MOX did not end; installation left unchanged\n");
        return failurePath(p, false);
    }
    if (ended == -1)
        return failurePath(p, false);

    wplat::sleepSeconds(1);
    WLOG_INFO("Copy %s to %s\n", installFolder, p.backupFolder.c_str());
    if (recursive_copy(installFolder, p.backupFolder.c_str()) == -1 || !markUnfinished(p))
        return failurePath(p, false);

    WLOG_INFO("Remove install dir\n");
    if (!emptyInstallation(p))
        return failurePath(p, true);

    WLOG_INFO("Copy temp dir to MOX dir\n");
    if (recursive_copy(p.updateFolder.c_str(), installFolder) == -1 || !markFinished(p))
        return failurePath(p, true);
    p.earlierBackup = false;

    WLOG_INFO("Remove temp dir\n");
    if (kmv_rmdirs_ext(p.updateFolder.c_str(), nullptr) != 1)
        return failurePath(p, false);
    WLOG_INFO("Remove backup dir\n");
    if (kmv_rmdirs_ext(p.backupFolder.c_str(), nullptr) != 1)
        return failurePath(p, false);

    WLOG_INFO("Try to remove auto update archive %s\n", archivePath);
    if (deleteFile(archivePath) == -1) {
        WLOG_INFO("Error: %s \n", errorText().c_str());
        WLOG_INFO("Cannot remove auto update archive %s\n", archivePath);
    }
    WLOG_INFO("Try to remove checksum file %s\n", p.extractedList.c_str());
    if (deleteFile(p.extractedList.c_str()) == -1) {
        WLOG_INFO("Error: %s \n", errorText().c_str());
        WLOG_INFO("Cannot remove checksum file %s\n", p.extractedList.c_str());
    }

    WLOG_INFO("Launch MOX\n");
    const int launched = launchMOX(installFolder, p.command.c_str(), p.archiveFolder.c_str());
    if (launched == -1)
        return failurePath(p, false);
    return launched;
}

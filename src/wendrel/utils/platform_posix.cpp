/*
 * Wraps POSIX calls for files, processes and loopback sockets behind plain functions that mostly
 * report failure by return value and leave the reason in errno. Because callers may read errno
 * afterwards, cleanup such as close or unlink is bracketed by saving and restoring it. New file
 * contents go to a temporary file beside the target, which is synced, closed and then renamed over
 * it, so a reader sees either the old file or the complete new one. Programs are started through
 * posix_spawn, and interrupted reads, writes and waits are repeated.
 */
#include "platform.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace wplat {

namespace {
// Set by every makeDirectory call and read by alreadyExists, so calls made in between may change
// errno without spoiling the answer. Each thread has its own.
thread_local int g_lastMakeDirError = 0;

// The pointers refer into program and args, so both must outlive the returned vector and stay
// unmodified. The closing null is what posix_spawn needs to find the end.
std::vector<char *> argvOf(const std::string &program, const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Writes all of data through write(pointer, size), which returns the count
// written or -1; interrupted calls are repeated.
template<typename Write>
bool transferAll(const char *data, std::size_t size, Write write)
{
    while (size > 0) {
        const ssize_t n = write(data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take only part of the data: with 10 bytes to go and 4 written, the next
        // round starts 4 bytes on with 6 left.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const char *data, std::size_t size)
{
    return transferAll(data, size,
                       [fd](const char *d, std::size_t n) { return ::write(fd, d, n); });
}
} // namespace

// Meaningful only straight after a failed call, before anything else can change errno.
std::string lastErrorText()
{
    return std::strerror(errno);
}

// An empty a gives b unchanged, so no separator turns a relative path into an absolute one.
std::string joinPath(const std::string &a, const std::string &b)
{
    if (a.empty())
        return b;
    if (a.back() == '/' || a.back() == '\\')
        return a + b;
    return a + kSeparator + b;
}

// Keeps the trailing separator: "a/b.txt" gives "a/", and a bare "b.txt" gives the current folder.
// The result can therefore always be opened or joined to a name.
std::string folderPart(const std::string &path)
{
    const std::size_t pos = path.find_last_of("/\\");
    if (pos == std::string::npos)
        return std::string(".") + kSeparator;
    return path.substr(0, pos + 1);
}

// A path ending in a separator, such as "a/b/", gives an empty name.
std::string baseName(const std::string &path)
{
    const std::size_t pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

// Resolves links and dot parts to an absolute path. Every component must exist; otherwise the
// result is empty.
std::string realPath(const std::string &path)
{
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer))
        return {};
    return buffer;
}

// Follows links, so a link to a folder counts as one; isRealDirectory is the test that tells them
// apart.
bool isDirectory(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Looks at the name itself, so a link whose target is missing still exists here.
bool exists(const std::string &path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool isRealDirectory(const std::string &path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isSymbolicLink(const std::string &path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool readLink(const std::string &path, std::string &target)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return false;
    // One byte more than announced tells a target that grew meanwhile.
    target.assign(static_cast<std::size_t>(st.st_size) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    // readlink cuts a long target short without an error. For an announced size of 5 the buffer
    // has 6 bytes; 6 bytes returned means the target may be incomplete, so it is refused.
    if (n < 0 || static_cast<std::size_t>(n) == target.size())
        return false;
    target.resize(static_cast<std::size_t>(n));
    return true;
}

bool diskSpace(const std::string &path, DiskSpace &space)
{
    struct statvfs fs;
    struct stat st;
    if (::statvfs(path.c_str(), &fs) != 0 || ::stat(path.c_str(), &st) != 0)
        return false;
    // Counts the blocks open to ordinary users, leaving out those reserved for root. The cast
    // comes first so that the product is computed in 64 bits: 1000 blocks of 4096 bytes give
    // 4096000.
    space.available = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
    // Equal device numbers tell that two paths lie on the same file system.
    space.device = static_cast<std::uint64_t>(st.st_dev);
    return true;
}

// On a failure midway the entries read so far stay in the vector, so the result must be checked
// before the list is relied on.
bool listDirectory(const std::string &path, std::vector<DirEntry> &entries)
{
    entries.clear();
    DIR *dir = ::opendir(path.c_str());
    if (!dir)
        return false;
    for (;;) {
        errno = 0; // readdir tells its end from a failure only through errno
        const dirent *e = ::readdir(dir);
        if (!e)
            break;
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        struct stat st;
        const std::string full = joinPath(path, e->d_name);
        // A link is copied or removed as a link, never followed.
        DirEntry entry{e->d_name};
        if (::lstat(full.c_str(), &st) == 0) {
            entry.directory = S_ISDIR(st.st_mode);
            entry.link = S_ISLNK(st.st_mode);
            entry.size = static_cast<std::uint64_t>(st.st_size);
        }
        // An entry that vanished or cannot be examined is still listed, by name, without the
        // details filled in above.
        entries.push_back(entry);
    }
    // Still zero here if the loop ended at the last entry, since nothing ran after readdir;
    // closedir could change it.
    const int err = errno;
    ::closedir(dir);
    errno = err;
    return err == 0;
}

// Creates the last component only, so the parent must exist. The mode is narrowed by the process's
// umask.
bool makeDirectory(const std::string &path)
{
    if (path.empty()) {
        g_lastMakeDirError = errno = ENOENT;
        return false;
    }
    if (::mkdir(path.c_str(), 0777) == 0) {
        g_lastMakeDirError = 0;
        return true;
    }
    g_lastMakeDirError = errno;
    return false;
}

bool alreadyExists()
{
    return g_lastMakeDirError == EEXIST;
}

// Removes a link itself, not the file it points to.
bool removeFile(const std::string &path)
{
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

bool removeDirectory(const std::string &path)
{
    return ::rmdir(path.c_str()) == 0;
}

namespace {
// Files being written under a temporary name beside their target are hidden
// and marked as the updater's.
const char *const kTemporaryPrefix = ".wendrel-";

// A rename or removal changes the folder, not the file, so it is the folder that must be synced
// for the change to survive a crash.
bool syncFolderOf(const std::string &path)
{
    const int fd = ::open(folderPart(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

// Puts the written temporary file in place of path; on failure it goes and
// errno tells why.
bool renameIntoPlace(const std::string &temporary, const std::string &path)
{
    if (::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    const int err = errno;
    ::unlink(temporary.c_str());
    errno = err;
    return false;
}

// Ends the writing of a temporary file: synced, closed, renamed over path.
bool finishTemporary(int fd, const std::string &temporary, const std::string &path, bool ok)
{
    // A caller passing ok as false must leave the reason in errno, which is taken here before the
    // cleanup can overwrite it.
    int err = errno;
    // The contents reach the disk before the rename, so that after a crash path does not name a
    // file whose data was never stored.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        errno = err;
        return false;
    }
    return renameIntoPlace(temporary, path);
}

bool copyLink(const std::string &from, const std::string &to)
{
    std::string target;
    if (!readLink(from, target))
        return false;
    // A free name for the new link: the temporary file's, once it is gone.
    std::string temporary;
    const int fd = createTempFile(folderPart(to), kTemporaryPrefix, temporary);
    if (fd < 0)
        return false;
    ::close(fd);
    // symlink refuses a name that exists, so the temporary file has to go first. Should something
    // else take the name in between, the copy fails and overwrites nothing.
    if (::unlink(temporary.c_str()) != 0 || ::symlink(target.c_str(), temporary.c_str()) != 0)
        return false;
    return renameIntoPlace(temporary, to);
}
} // namespace

bool copyFile(const std::string &from, const std::string &to)
{
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0)
        return false;
    // A folder where the copy goes is never replaced.
    struct stat old;
    // old is filled in only when this is true, so later uses of it test replacing first.
    const bool replacing = ::lstat(to.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) {
        errno = EISDIR;
        return false;
    }
    // Replacing a link replaces the link itself, never the file it points to.
    if (S_ISLNK(st.st_mode))
        return copyLink(from, to);
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    std::string temporary;
    // Made in the target's own folder because rename cannot cross file systems.
    const int out = createTempFile(folderPart(to), kTemporaryPrefix, temporary);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        errno = err;
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!writeAll(out, buffer, static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    // Holds the reason if the loop failed, whether in reading or in writing; finishTemporary reads
    // it from errno.
    const int readErr = errno;
    ::close(in);
    errno = readErr;
    // The file replaced keeps its owner where this process may give it;
    // elsewhere the copy is this user's, as a new file would be.
    if (ok && replacing && S_ISREG(old.st_mode) && ::fchown(out, old.st_uid, old.st_gid) != 0) {
    }
    // Comes after the change of owner, which can clear the set-user-ID and set-group-ID bits. It
    // also replaces the owner-only mode that mkostemp gives.
    if (ok && ::fchmod(out, st.st_mode & 07777) != 0)
        ok = false;
    if (ok) {
        // Set after the last write, which would otherwise move the modification time to now. A
        // failure here does not fail the copy.
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
    }
    return finishTemporary(out, temporary, to, ok);
}

bool writeFileSafely(const std::string &path, const std::string &data)
{
    std::string temporary;
    const int fd = createTempFile(folderPart(path), kTemporaryPrefix, temporary);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, data.data(), data.size()) && ::fchmod(fd, 0644) == 0;
    // False may also mean that the new file is in place but its folder could not be synced.
    return finishTemporary(fd, temporary, path, ok) && syncFolderOf(path);
}

bool removeFileSynced(const std::string &path)
{
    return removeFile(path) && syncFolderOf(path);
}

// Flushes the whole file system that holds path, which can cover many copied files with one call.
bool syncFileSystem(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::syncfs(fd) == 0;
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

bool moveFile(const std::string &from, const std::string &to)
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

namespace {

// Takes over fd and closes it on every way out. A limit of 100 accepts exactly 100 bytes; one more
// gives EFBIG, and data may then hold the chunks read before.
bool readOpened(int fd, std::string &data, std::size_t limit)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int err = errno;
            ::close(fd);
            errno = err;
            return n == 0;
        }
        if (data.size() + static_cast<std::size_t>(n) > limit) {
            ::close(fd);
            errno = EFBIG;
            return false;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

bool readFile(const std::string &path, std::string &data)
{
    data.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    return readOpened(fd, data, std::string::npos);
}

bool readSmallFile(const std::string &path, std::size_t limit, std::string &data)
{
    data.clear();
    // Neither a link nor a FIFO is waited on or followed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    // Examines the opened descriptor rather than the path, so the file checked is the file read
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return false;
    }
    return readOpened(fd, data, limit);
}

// TMP wins over TMPDIR, and a variable set to nothing counts as unset.
std::string tempFolder()
{
    for (const char *name : {"TMP", "TMPDIR"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return "/tmp";
}

int createTempFile(const std::string &folder, const std::string &prefix, std::string &path)
{
    std::string pattern = joinPath(folder, prefix + "XXXXXX");
    // mkostemp writes the chosen name over the X's in pattern, creating the file for its owner
    // alone. path is changed only on success.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        path = pattern;
    return fd;
}

int createPrivateFile(const std::string &path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

bool changeDirectory(const std::string &path)
{
    return !path.empty() && ::chdir(path.c_str()) == 0;
}

void sleepSeconds(int seconds)
{
    timespec ts{seconds, 0};
    // An interrupted nanosleep stores the time left in ts, so the next round sleeps only the
    // remainder.
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void detachConsole()
{
    // A POSIX console program has no window of its own to hide.
}

long long startDetached(const std::string &program, const std::vector<std::string> &args)
{
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A session of its own separates the child from this process's terminal, so closing that
    // terminal does not hang it up.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    std::vector<char *> argv = argvOf(program, args);
    pid_t pid = -1;
    // Takes program as a path, without a search through PATH. The error comes back as the result
    // and not in errno, hence the copy below.
    const int rc = ::posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        errno = rc;
        return -1;
    }
    return pid;
}

int runAndWait(const std::string &program, const std::vector<std::string> &args)
{
    std::string path = program;
    // A bare name is first tried in the current folder; failing that, posix_spawnp searches PATH.
    // A name with a slash is used as it is.
    const bool hasSeparator = program.find('/') != std::string::npos;
    if (!hasSeparator && ::access(program.c_str(), X_OK) == 0)
        path = "./" + program;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input reads as empty, and both outputs are discarded.
    for (int fd = 0; fd < 3; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                         0);
    std::vector<char *> argv = argvOf(program, args);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        errno = rc;
        return -1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // An exit code of 3 returns 3; a child ended by a signal returns -1, as does a failed start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool socketLayerStart()
{
    return true;
}

int createTcpSocket()
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    int one = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return s;
}

bool connectLoopback(int socket, int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int rc;
    do {
        rc = ::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool sendAll(int socket, const char *data, std::size_t size)
{
    // The peer may have ended already: no SIGPIPE for that.
    return transferAll(data, size, [socket](const char *d, std::size_t n) {
        return ::send(socket, d, n, MSG_NOSIGNAL);
    });
}

// Returns 1 when a receive would not block, 0 with ETIMEDOUT when time ran out, and -1 on failure.
// A hangup also gives 1, and receiveSome then tells what happened.
int waitReadable(int socket, int timeoutMs)
{
    pollfd p{socket, POLLIN, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, timeoutMs);
    } while (rc < 0 && errno == EINTR);
    // poll reports a descriptor that is not open as an event and not as an error, so it is turned
    // into one here.
    if (rc > 0 && (p.revents & POLLNVAL)) {
        errno = EBADF;
        return -1;
    }
    if (rc == 0)
        errno = ETIMEDOUT;
    return rc;
}

// Returns the bytes received, possibly fewer than size, 0 once the peer has closed its side, or -1
// with errno set.
long receiveSome(int socket, char *buffer, std::size_t size)
{
    ssize_t n;
    do {
        n = ::recv(socket, buffer, size, 0);
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

// Reads errno, so it must directly follow the failed send or receive it asks about.
bool peerReset()
{
    return errno == ECONNRESET;
}

// A negative descriptor is ignored, so the result of a failed createTcpSocket may be passed.
void closeSocket(int socket)
{
    if (socket >= 0)
        ::close(socket);
}

} // namespace wplat

#pragma once

// The file, process and socket calls of the updater and the launcher. The
// programs were written against the Windows API; this layer gives them the
// few operations they need with a POSIX implementation. Paths use "/".

#include <cstdint>
#include <string>
#include <vector>

namespace wplat {

constexpr char kSeparator = '/';
// The main program's file name, as the updater and the launcher start it.
#ifdef _WIN32
constexpr const char *kMoxProgram = "mox.exe";
#else
constexpr const char *kMoxProgram = "mox";
#endif
// Longest path a caller may build; the Windows build keeps MAX_PATH - 1.
#ifdef _WIN32
constexpr std::size_t kMaxPath = 259;
#else
constexpr std::size_t kMaxPath = 4095;
#endif

// Text of the last failed system call of this thread.
std::string lastErrorText();

// a + "/" + b, without doubling a separator that a already ends with.
std::string joinPath(const std::string &a, const std::string &b);
// Folder part of a path, ending with a separator ("./" for a bare name).
std::string folderPart(const std::string &path);
// Last component of a path written with "/" or "\".
std::string baseName(const std::string &path);
// The path with symbolic links resolved; empty on failure.
std::string realPath(const std::string &path);

bool isDirectory(const std::string &path);
bool isRegularFile(const std::string &path);
bool exists(const std::string &path);
// A folder itself, not a symbolic link to one.
bool isRealDirectory(const std::string &path);
bool isSymbolicLink(const std::string &path);
// The target of a symbolic link as written; false when path is none.
bool readLink(const std::string &path, std::string &target);

// The room left on the file system that holds path (what an unprivileged
// user may still write), and which file system that is.
struct DiskSpace
{
    std::uint64_t available = 0;
    std::uint64_t device = 0;
};
bool diskSpace(const std::string &path, DiskSpace &space);

// An entry as it is on disk: links are not followed.
struct DirEntry
{
    std::string name;
    bool directory = false;
    bool link = false;
    std::uint64_t size = 0; // of a file; a link's is its target's length
};
// Entries of a folder without "." and ".."; false when it cannot be listed.
bool listDirectory(const std::string &path, std::vector<DirEntry> &entries);

bool makeDirectory(const std::string &path); // one level; errno EEXIST when present
bool alreadyExists(); // the last makeDirectory failed because the path exists
bool removeFile(const std::string &path);
bool removeDirectory(const std::string &path);
// Copies a file (or a symbolic link as a link), replacing the target, keeping
// the permissions and the modification time like the Windows copy does. The
// copy is written under a temporary name beside the target, synced and then
// renamed over it: a copy cut short (a killed run, a full disk) leaves the
// target as it was.
bool copyFile(const std::string &from, const std::string &to);
// Writes a file whole in the same way: it holds the old content or data.
bool writeFileSafely(const std::string &path, const std::string &data);
// Removes a file and syncs the folder that held it.
bool removeFileSynced(const std::string &path);
// Writes to disk whatever the file system that holds path still keeps in
// memory.
bool syncFileSystem(const std::string &path);
bool moveFile(const std::string &from, const std::string &to);
bool readFile(const std::string &path, std::string &data);
// A regular file, not through a link, of at most limit bytes; false (errno
// EFBIG) for a larger one.
bool readSmallFile(const std::string &path, std::size_t limit, std::string &data);

// The folder for temporary files: TMP, then TMPDIR, else the platform's default.
std::string tempFolder();
// Creates an empty, uniquely named file "prefix*" in folder, not inherited by
// started processes. Returns its descriptor or -1.
int createTempFile(const std::string &folder, const std::string &prefix, std::string &path);
// Creates (truncating) a file that started processes do not inherit.
int createPrivateFile(const std::string &path);

bool changeDirectory(const std::string &path);
void sleepSeconds(int seconds);
// Detaches from the console window (a no-op where there is none to hide).
void detachConsole();

// Starts program with args in a session of its own and does not wait.
// Returns the process identifier or -1.
long long startDetached(const std::string &program, const std::vector<std::string> &args);
// Starts program (looked up as a path when it holds a separator, else in the
// working folder first and then along PATH) with its standard streams on the
// null device, waits for it and returns its exit status, or -1 when it could
// not be started.
int runAndWait(const std::string &program, const std::vector<std::string> &args);

// Sockets: the socket layer, one TCP connection to the loopback address,
// sending and waiting for readability.
bool socketLayerStart();
// Creates a TCP socket with TCP_NODELAY; -1 when none can be created.
int createTcpSocket();
bool connectLoopback(int socket, int port);
bool sendAll(int socket, const char *data, std::size_t size);
// -1 on error, 0 on time-out (the last error then reads as a time-out),
// else the number of ready sockets.
int waitReadable(int socket, int timeoutMs);
// Reads what has arrived: the byte count, 0 at the end of the stream, -1 on
// error.
long receiveSome(int socket, char *buffer, std::size_t size);
// The last receiveSome failed because the peer reset the connection.
bool peerReset();
void closeSocket(int socket);

} // namespace wplat

#include "common/filecachemanager.h"

#include "common/datafolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const QString wpkScheme = QStringLiteral("wpk://");
const QString wpkFolder = QStringLiteral("__wpk__");

qint64 nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

bool isReadableFile(const QFileInfo &info)
{
    // A file that is not there is no file either.
    return info.isFile() && info.isReadable();
}

// A regular file's bytes through its descriptor, as QFile::readAll reads
// them (what came before an error), with its size and time from one fstat.
bool readDescriptor(int fd, QByteArray *data, qint64 *size, qint64 *modified)
{
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    *size = qint64(status.st_size);
    *modified = qint64(status.st_mtime);
    // One byte more than the size, so that the end shows in one read.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t count = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (count > 0)
            got += count;
        else if (count == 0 || errno != EINTR)
            break;
    }
    bytes.truncate(got);
    *data = std::move(bytes);
    return true;
}

bool sameContent(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.readAll() == data;
}

} // namespace

FileCacheManager *FileCacheManager::instance()
{
    static FileCacheManager manager(fileTransferCachePath());
    return &manager;
}

FileCacheManager::FileCacheManager(const QString &folder, qint64 sizeLimit, QObject *parent)
    : QObject(parent)
    , m_folder(QDir::cleanPath(folder))
    , m_sizeLimit(sizeLimit)
{
    m_enabled = ensureDirectory(m_folder);
    if (!m_enabled)
        return;
    // Index paths and stored paths must compare equal, so both use the
    // canonical form of the folder.
    const QString canonical = QFileInfo(m_folder).canonicalFilePath();
    if (!canonical.isEmpty())
        m_folder = canonical;
    scanFolder(m_folder);
    makeRoom(m_sizeLimit);
}

FileCacheManager::~FileCacheManager() = default;

QString FileCacheManager::cacheRelativePath(const QString &name)
{
    QString path = name;
    if (path.startsWith(wpkScheme))
        path = wpkFolder + QLatin1Char('/') + path.mid(wpkScheme.size());
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    path.remove(QLatin1Char(':'));

    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    QString result;
    if (slash < 0) {
        result = path;
    } else {
        QString dir = path.left(slash);
        const QString file = path.mid(slash + 1);
        if (dir == QLatin1String(".")) {
            result = file;
        } else {
            dir.replace(QStringLiteral(".."), QStringLiteral("_"));
            result = dir + QLatin1Char('/') + file;
        }
    }
    // A name from the runtime must stay inside the cache folder.
    if (result.isEmpty() || result.startsWith(QLatin1Char('/')))
        return {};
    const QStringList parts = result.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
    }
    if (parts.last().isEmpty())
        return {};
    return result;
}

bool FileCacheManager::noLinkFromFolderTo(const QString &folder) const
{
    QString at = folder;
    while (at.size() > m_folder.size()) {
        if (QFileInfo(at).isSymLink())
            return false;
        at = QFileInfo(at).path();
    }
    return at == m_folder && !QFileInfo(m_folder).isSymLink();
}

QString FileCacheManager::cachePath(const QString &name) const
{
    return cachePath(name, nullptr);
}

QString FileCacheManager::cachePath(const QString &name, QFileInfo *file) const
{
    const QString relative = cacheRelativePath(name);
    if (relative.isEmpty())
        return {};
    // Cleaned so that it compares equal to the paths found by the start-up scan.
    const QString path = QDir::cleanPath(m_folder + QLatin1Char('/') + relative);
    // A link inside the folder must not lead a name out of it: the nearest
    // existing ancestor has to resolve inside, and the file is no link.
    // The file's one lstat also answers what the caller asks of it next.
    const QFileInfo info(path);
    if (info.isSymLink())
        return {};
    if (file)
        *file = info;
    const QString parent = info.path();
    // The folders from the cache folder down are almost always plain folders
    // (or not there yet): then every ancestor is inside as written, without
    // resolving a whole path for every name.
    if (noLinkFromFolderTo(parent))
        return path;
    QString ancestor = parent;
    while (!QFileInfo::exists(ancestor) && ancestor.size() > m_folder.size())
        ancestor = QFileInfo(ancestor).path();
    const QString resolved = QFileInfo(ancestor).canonicalFilePath();
    if (resolved != m_folder && !resolved.startsWith(m_folder + QLatin1Char('/')))
        return {};
    return path;
}

QFileInfo FileCacheManager::cachedFileInfo(const QString &name)
{
    if (!m_enabled)
        return {};
    QFileInfo info;
    const QString path = cachePath(name, &info);
    if (path.isEmpty())
        return {};
    if (!isReadableFile(info))
        return {};
    touch(path, nowSeconds());
    return info;
}

QByteArray FileCacheManager::cachedFileData(const QString &name)
{
    const QFileInfo info = cachedFileInfo(name);
    if (info.filePath().isEmpty())
        return {};
    QFile f(info.filePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

int FileCacheManager::openPlainCopy(const QString &path) const
{
    // One look-up that refuses a link anywhere on the path: where it finds
    // none, the lstats of the file and of each folder up to the cache folder
    // would have found none either. Not blocking, should the copy be a pipe.
    open_how how{};
    how.flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    return int(
        ::syscall(SYS_openat2, AT_FDCWD, QFile::encodeName(path).constData(), &how, sizeof how));
}

bool FileCacheManager::readCachedFile(const QString &name, QByteArray *data, qint64 *size,
                                      qint64 *modified, QString *path)
{
    if (!m_enabled)
        return false;
    const QString relative = cacheRelativePath(name);
    if (relative.isEmpty())
        return false;
    *path = QDir::cleanPath(m_folder + QLatin1Char('/') + relative);
    const int fd = openPlainCopy(*path);
    if (fd < 0 && errno == ENOENT)
        return false;
    if (fd >= 0) {
        const bool read = readDescriptor(fd, data, size, modified);
        ::close(fd);
        if (read)
            touch(*path, nowSeconds());
        return read;
    }
    // A link on the way (one that stays inside may serve), or a copy that
    // could not be opened so: as cachedFileInfo says.
    const QFileInfo info = cachedFileInfo(name);
    if (info.filePath().isEmpty())
        return false;
    const int byName =
        ::open(QFile::encodeName(info.filePath()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (byName < 0)
        return false;
    const bool read = readDescriptor(byName, data, size, modified);
    ::close(byName);
    return read;
}

int FileCacheManager::storeFile(const QString &name, const QByteArray &data)
{
    return store(name, data, -1, -1);
}

int FileCacheManager::storeFileWithTime(const QString &name, qint64 size, qint64 time,
                                        const QByteArray &data)
{
    return store(name, data, time, size);
}

// modificationTime < 0: plain store, "already cached" means equal content.
// Otherwise the cached file's modification time and size decide.
int FileCacheManager::store(const QString &name, const QByteArray &data, qint64 modificationTime,
                            qint64 expectedSize)
{
    if (!m_enabled)
        return Disabled;
    const QString path = cachePath(name);
    if (path.isEmpty())
        return WriteFailed;
    makePrivateFolder(QFileInfo(path).absolutePath());

    const QFileInfo existing(path);
    if (isReadableFile(existing)) {
        if (modificationTime < 0) {
            if (existing.size() == data.size() && sameContent(path, data))
                return AlreadyCached;
        } else if (existing.lastModified().toSecsSinceEpoch() == modificationTime &&
                   existing.size() == expectedSize) {
            return AlreadyCached;
        }
    }

    removeFile(path);
    makeRoom(m_sizeLimit - data.size());

    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(data) == data.size() && file.flush();
    if (!written) {
        file.close();
        if (QFileInfo::exists(path))
            QFile::remove(path);
        return WriteFailed;
    }
    const QDateTime now = QDateTime::currentDateTime();
    file.setFileTime(now, QFileDevice::FileAccessTime);
    file.setFileTime(modificationTime < 0 ? now : QDateTime::fromSecsSinceEpoch(modificationTime),
                     QFileDevice::FileModificationTime);
    file.close();

    indexInsert(now.toSecsSinceEpoch(), path);
    m_totalSize += data.size();
    return Stored;
}

void FileCacheManager::indexInsert(qint64 when, const QString &path)
{
    indexErase(path);
    m_entries.insert(path, m_index.emplace_hint(m_index.lower_bound(when), when, path));
}

bool FileCacheManager::indexErase(const QString &path)
{
    const auto entry = m_entries.constFind(path);
    if (entry == m_entries.cend())
        return false;
    m_index.erase(entry.value());
    m_entries.erase(entry);
    return true;
}

void FileCacheManager::touch(const QString &path, qint64 when)
{
    const auto entry = m_entries.find(path);
    if (entry == m_entries.end()) {
        indexInsert(when, path);
        return;
    }
    // The entry moves with its node, where indexInsert would put a new one.
    auto node = m_index.extract(entry.value());
    node.key() = when;
    entry.value() = m_index.insert(m_index.lower_bound(when), std::move(node));
}

bool FileCacheManager::removeFile(const QString &path)
{
    indexErase(path);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return false;
    m_totalSize -= info.isSymLink() ? 0 : info.size();
    // Remove the entry itself: a link is never followed out of the folder.
    return QFile::remove(path);
}

void FileCacheManager::makeRoom(qint64 target)
{
    const qint64 threshold = nowSeconds() - EvictionGraceSeconds;
    while (!m_index.empty() && m_totalSize > target) {
        const auto oldest = m_index.begin();
        if (oldest->first >= threshold)
            break;
        // A copy: the entry goes while the file is removed.
        const QString path = oldest->second;
        removeFile(path);
    }
}

void FileCacheManager::scanFolder(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return; // only what the cache itself wrote is indexed
    if (info.isDir()) {
        QFileInfoList entries = QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                         QDir::Hidden | QDir::System);
        for (auto it = entries.crbegin(); it != entries.crend(); ++it)
            scanFolder(it->absoluteFilePath());
    } else if (info.isFile()) {
        m_totalSize += info.size();
        indexInsert(info.fileTime(QFileDevice::FileAccessTime).toSecsSinceEpoch(),
                    info.absoluteFilePath());
    }
}

void FileCacheManager::clear()
{
    const QFileInfoList entries = QDir(m_folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        removeDirectoryRecursively(it->absoluteFilePath());
    m_index.clear();
    m_entries.clear();
    m_totalSize = 0;
}

void FileCacheManager::registerImageFontLookup(int connection)
{
    ++m_pendingLookups[connection];
}

QString FileCacheManager::imageFontEntry(int connection, const QString &name, QString *style) const
{
    const ImageFontEntry entry = m_imageFonts.value(connection).value(name);
    if (style)
        *style = entry.style;
    return entry.family;
}

bool FileCacheManager::imageFontLookupPending(int connection) const
{
    const auto it = m_pendingLookups.constFind(connection);
    return it == m_pendingLookups.cend() || it.value() != 0;
}

void FileCacheManager::removeImageFontTable(int connection)
{
    m_imageFonts.remove(connection);
    m_pendingLookups.remove(connection);
}

void FileCacheManager::unregisterImageFontLookup(int connection, const QString &name,
                                                 const QString &family, const QString &style)
{
    const auto it = m_pendingLookups.find(connection);
    if (it == m_pendingLookups.end() || it.value() <= 0)
        return;
    --it.value();
    m_imageFonts[connection].insert(name, ImageFontEntry{family, style});
    if (!imageFontLookupPending(connection))
        emit allImageFontLookupEnded(connection);
}

/*
 * Works out where the client's data lies, creates those folders, and copies or removes whole
 * folder trees. The data folder carries the version in its path, so a new version starts without
 * one, and takeOverPreviousVersionData fills it from the highest-named folder beside it. Missing
 * folders are made by makePrivateFolder, which ensureDirectory calls before it checks the outcome.
 * The paths depend on the application object and its names, so both must be set up before a path
 * is asked for.
 */
#include "common/datafolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

#include <cerrno>
#include <sys/stat.h>

namespace DataNames {
// Also the name of the data folder, so it must keep the shape that previousVersionDataPaths looks
// for: one digit, two digits and two digits, parted by dots.
const QString version = QStringLiteral("5.01.01");
const QString buildNumber = QStringLiteral("202504081202");
const QString compilerTarget = QStringLiteral("__w64v142");
const QString productName = QStringLiteral("Ostrand Desktop Client");
const QString knownHostsFile = QStringLiteral("hosts.xml");
const QString configurationFile = QStringLiteral("config.xml");
const QString temporaryFolder = QStringLiteral("tmp");
const QString webComponentsFolder = QStringLiteral("webcomponents");
const QString fileTransferCacheFolder = QStringLiteral("ftcache");
const QString httpCacheFolder = QStringLiteral("httpcache");
const QString dictionariesFolder = QStringLiteral("dictionaries");
const QString installationDataFolder = QStringLiteral("etc");
const QString webChannelScript = QStringLiteral("qwebchannel.js");
const QString webComponentBridgeScript = QStringLiteral("webchannelbridge.js");
const QString omnivueBridgeScript = QStringLiteral("webchannelovbridge.js");
const QString updaterProgram = QStringLiteral("wendrel.exe");
const QString webEngineDictionariesFolder = QStringLiteral("qtwebengine_dictionaries");
} // namespace DataNames

namespace {

QString joined(const QString &folder, const QString &name)
{
    return QDir::cleanPath(folder + QLatin1Char('/') + name);
}

QString applicationDataRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Same depth-first order for copying and removing: last listed entry first.
QFileInfoList entriesLastFirst(const QString &folder, QDir::Filters filters)
{
    QFileInfoList list = QDir(folder).entryInfoList(filters);
    std::reverse(list.begin(), list.end());
    return list;
}

} // namespace

QString installPath()
{
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    return dir.absolutePath();
}

QString versionDataPath()
{
    return joined(applicationDataRoot(), DataNames::version);
}

QString fileTransferCachePath()
{
    return joined(QStandardPaths::writableLocation(QStandardPaths::CacheLocation),
                  DataNames::fileTransferCacheFolder);
}

QString webComponentsPath()
{
    return joined(versionDataPath(), DataNames::webComponentsFolder);
}

QString dictionariesPath()
{
    return joined(versionDataPath(), DataNames::dictionariesFolder);
}

bool makePrivateFolder(const QString &path)
{
    // mkdir takes a C string, which a null character would cut short, so that a different folder
    // would be made.
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    // Cleaning removes "..", doubled and trailing slashes, so each cut at a slash below names a
    // real parent. A relative path counts from the current folder here, unlike in ensureDirectory.
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(absolute).isDir())
        return true;
    // From the top down, each missing folder made with the owner's rights
    // alone: the umask can only take rights away.
    qsizetype from = 1;
    // For /a/b the first pass makes /a and the second, finding no further slash, /a/b. Searching
    // from 1 skips the root's slash.
    for (;;) {
        const qsizetype slash = absolute.indexOf(QLatin1Char('/'), from);
        const QString folder = slash < 0 ? absolute : absolute.left(slash);
        const QByteArray native = QFile::encodeName(folder);
        // EEXIST is the normal case for the upper folders and also covers one that another process
        // has just made. A plain file of that name gives it too, which the isDir check at the end
        // catches.
        if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
            return false;
        if (slash < 0)
            break;
        from = slash + 1;
    }
    return QFileInfo(absolute).isDir();
}

bool ensureDirectory(const QString &path)
{
    const QString absolute = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(path);
    QFileInfo info(absolute);
    if (!info.exists())
        makePrivateFolder(absolute);
    // QFileInfo caches what it found before the folder was made; without the refresh the checks
    // would still report it missing.
    info.refresh();
    return info.exists() && info.isDir() && info.isWritable();
}

void removeDirectoryRecursively(const QString &path, QDir::Filters filters)
{
    const QFileInfo info(path);
    // This has to come before exists(), which follows the link and is false for a dangling one,
    // and before isDir(), which would lead the recursion into the link's target.
    if (info.isSymLink()) {
        // Remove the link, not what it points to.
        QFile::remove(info.absoluteFilePath());
        return;
    }
    if (!info.exists())
        return;
    if (info.isDir()) {
        // The same filter applies at every level. It must keep NoDotAndDotDot, or the recursion
        // would walk into the folder itself and its parent.
        for (const QFileInfo &entry : entriesLastFirst(info.absoluteFilePath(), filters))
            removeDirectoryRecursively(entry.absoluteFilePath(), filters);
        // rmdir removes only an empty folder, so one that still holds entries left out by the
        // filter stays.
        QDir().rmdir(info.absoluteFilePath());
    } else {
        QFile::remove(info.absoluteFilePath());
    }
}

QString nativeFilePath(const QString &path)
{
    const QFileInfo info(path);
    QString result;
    if (info.exists()) {
        result = info.canonicalFilePath();
        if (result.isEmpty())
            result = info.absoluteFilePath();
    } else {
        result = QDir::cleanPath(path);
    }
    return QDir::toNativeSeparators(result);
}

QStringList previousVersionDataPaths()
{
    QStringList result;
    const QDir root(applicationDataRoot());
    if (!root.exists())
        return result;
    static const QRegularExpression pattern(QStringLiteral("^[0-9]\\.[0-9]{2}\\.[0-9]{2}$"));
    const QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Fixed digit widths make name order the version order.
    for (const QString &name : names) {
        // The list comes in ascending order and prepend turns it round: 4.09.00 and 5.01.01 give
        // 5.01.01 first. Names such as 5.1.1 or "backup" are passed over.
        if (pattern.match(name).hasMatch())
            result.prepend(root.absoluteFilePath(name));
    }
    return result;
}

namespace {

void copyTree(const QString &source, const QString &target, QStringList &visited)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists() || !sourceInfo.isDir())
        return;
    // A link back up the tree would otherwise copy forever.
    const QString canonical = sourceInfo.canonicalFilePath();
    if (visited.contains(canonical))
        return;
    // Holds just the folders from the starting one down to this one, since the last line takes the
    // entry off again. A folder linked from two places is thus copied twice, while a loop is
    // stopped. An early return added between the two would break this.
    visited.append(canonical);
    ensureDirectory(target);
    const QString cleanTarget = QDir::cleanPath(target);
    // Hidden entries are taken over too.
    const QFileInfoList entries =
        entriesLastFirst(source, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString to = cleanTarget + QLatin1Char('/') + entry.fileName();
        // isDir follows links, so a linked folder arrives in the target as a real one, under the
        // link's name. QFile::copy refuses a name that exists, which is what keeps files already
        // in the target.
        if (entry.isDir())
            copyTree(entry.canonicalFilePath(), to, visited);
        else
            QFile::copy(entry.absoluteFilePath(), to);
    }
    visited.removeLast();
}

} // namespace

void copyDirectoryContents(const QString &source, const QString &target)
{
    QStringList visited;
    copyTree(source, target, visited);
}

bool takeOverPreviousVersionData()
{
    const QString target = versionDataPath();
    const QFileInfo info(target);
    // A usable folder, even an empty one, ends the matter here, so older data is not copied over
    // it on later starts.
    if (info.exists() && info.isDir() && info.isWritable())
        return true;
    const QStringList previous = previousVersionDataPaths();
    if (!previous.isEmpty())
        copyDirectoryContents(QFileInfo(previous.first()).canonicalFilePath(), target);
    return ensureDirectory(target);
}

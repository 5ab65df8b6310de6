/*
 * Reads a file group descriptor into items with plain, distinct file names, and names and prepares
 * an owner-only folder. Each raw name passes through plainFileName, which strips folders, and then
 * uniqueName, which sees the names given so far. The folder functions share no state with the
 * parser.
 */
#include "common/mailitems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace mailitems {

// Backslashes count as separators too, so "C:\mail\a.msg" gives "a.msg". A name that ends in a
// separator gives an empty string, as "." and ".." do.
QString plainFileName(const QString &name)
{
    QString plain = name;
    plain.replace(QLatin1Char('\\'), QLatin1Char('/'));
    plain = plain.section(QLatin1Char('/'), -1);
    if (plain.isEmpty() || plain == QLatin1String(".") || plain == QLatin1String(".."))
        return QString();
    return plain;
}

namespace {

QString uniqueName(const QString &name, const QSet<QString> &taken)
{
    if (!taken.contains(name))
        return name;
    // Only the last dot splits, and not one at the start: a second "a.tar.gz" becomes "a.tar
    // (2).gz", a second ".rc" becomes ".rc (2)".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix);
        if (!taken.contains(candidate))
            return candidate;
    }
}

} // namespace

QList<Item> parseFileGroupDescriptor(const QByteArray &data)
{
    QList<Item> items;
    if (data.size() < 4)
        return items;
    // The declared count is only a claim. With 5 declared and bytes for two and a half records,
    // the division drops the half and the loop runs twice.
    const quint32 declared = qFromLittleEndian<quint32>(data.constData());
    const qsizetype present = (data.size() - 4) / descriptorSize;
    const qsizetype count =
        std::min<qsizetype>({qsizetype(declared), present, qsizetype(maxItems)});
    QSet<QString> taken;
    for (qsizetype i = 0; i < count; ++i) {
        const char *record = data.constData() + 4 + i * descriptorSize + nameOffset;
        QString name;
        name.reserve(nameChars);
        // A name that fills the whole field has no terminating zero, so the field's length ends
        // the loop.
        for (int c = 0; c < nameChars; ++c) {
            const char16_t unit = qFromLittleEndian<quint16>(record + 2 * c);
            if (unit == 0)
                break;
            name.append(QChar(unit));
        }
        Item item;
        item.index = int(i);
        const QString plain = plainFileName(name);
        if (!plain.isEmpty()) {
            item.fileName = uniqueName(plain, taken);
            taken.insert(item.fileName);
        }
        // An item without a usable name stays in the list, so that each index still matches its
        // record's position.
        items.append(item);
    }
    return items;
}

QString dropFolderName(const QString &procId)
{
    QString safe = procId;
    for (QChar &c : safe) {
        // ASCII ranges only, so accented letters become "_" as well: "a/b" gives "mox_out_a_b".
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                           c == QLatin1Char('-') || c == QLatin1Char('.');
        if (!plain)
            c = QLatin1Char('_');
    }
    // "." and ".." in the name are harmless behind the prefix, but dots
    // alone never make a folder name of their own.
    return QLatin1String("mox_out_") + safe;
}

bool prepareDropFolder(const QString &path, QString *reason)
{
    // Creates the parents only; the last folder needs its own mkdir to be private from the start.
    // A failure here shows up in that mkdir.
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        *reason = QStringLiteral("cannot create the folder");
        return false;
    }
    // An existing folder was accepted above, so it is checked here; lstat does not follow a link,
    // which is why a link can be refused.
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0) {
        *reason = QStringLiteral("cannot read the folder");
        return false;
    }
    if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode)) {
        *reason = QStringLiteral("the path is not a folder of its own");
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        *reason = QStringLiteral("the folder belongs to another user");
        return false;
    }
    if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        *reason = QStringLiteral("cannot make the folder private");
        return false;
    }
    return true;
}

} // namespace mailitems

// Disk cache of files received from the runtime, kept between runs under a
// size limit, plus the per-connection bookkeeping of image-font lookups.
#pragma once

#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QString>

#include <map>

class FileCacheManager : public QObject
{
    Q_OBJECT

public:
    enum StoreResult { Disabled = 0, Stored = 1, AlreadyCached = 2, WriteFailed = 3 };

    static constexpr qint64 DefaultSizeLimit = 335544320; // 320 MiB
    // Files used within this many seconds are never evicted.
    static constexpr qint64 EvictionGraceSeconds = 300;

    // The process-wide cache in the file-transfer cache folder.
    static FileCacheManager *instance();

    explicit FileCacheManager(const QString &folder, qint64 sizeLimit = DefaultSizeLimit,
                              QObject *parent = nullptr);
    ~FileCacheManager() override;

    bool isEnabled() const { return m_enabled; }
    QString folder() const { return m_folder; }
    qint64 totalSize() const { return m_totalSize; }
    qint64 sizeLimit() const { return m_sizeLimit; }
    int fileCount() const { return int(m_index.size()); }

    QFileInfo cachedFileInfo(const QString &name);
    QByteArray cachedFileData(const QString &name);
    // A readable copy's bytes, with the size and modification time of the
    // file they were read from, under cachedFileInfo's rule and with its
    // touch; false when there is none. path gets the copy's path.
    bool readCachedFile(const QString &name, QByteArray *data, qint64 *size, qint64 *modified,
                        QString *path);
    int storeFile(const QString &name, const QByteArray &data);
    int storeFileWithTime(const QString &name, qint64 size, qint64 time, const QByteArray &data);
    void clear();
    // Deletes a cached file and its index entry; false when none was there.
    bool removeFile(const QString &path);

    // Where a requested name lives, relative to the cache folder; empty for a
    // name that would lead out of it (cachePath also refuses links out).
    static QString cacheRelativePath(const QString &name);
    QString cachePath(const QString &name) const;

    // Called by the creator of an ImageFont node before it connects the
    // node's lookupHasEnded signal to unregisterImageFontLookup.
    void registerImageFontLookup(int connection);
    QString imageFontEntry(int connection, const QString &name, QString *style) const;
    bool imageFontLookupPending(int connection) const;
    // Called when a connection's front end goes away.
    void removeImageFontTable(int connection);

public slots:
    void unregisterImageFontLookup(int connection, const QString &name, const QString &family,
                                   const QString &style);

signals:
    void allImageFontLookupEnded(int connection);

private:
    // As cachePath; file, when given, gets the file's information (no link).
    QString cachePath(const QString &name, QFileInfo *file) const;
    // No link on the way from the cache folder (itself included) down to
    // the folder given, which lies at or below it.
    bool noLinkFromFolderTo(const QString &folder) const;
    // Opens the copy for reading where no link is on its path: -1 with errno
    // otherwise (ENOENT: nothing there).
    int openPlainCopy(const QString &path) const;

    struct ImageFontEntry
    {
        QString family;
        QString style;
    };

    int store(const QString &name, const QByteArray &data, qint64 modificationTime,
              qint64 expectedSize);
    void makeRoom(qint64 target);
    void scanFolder(const QString &path);
    void touch(const QString &path, qint64 when);
    // m_index and m_entries together; a path has one entry at most.
    void indexInsert(qint64 when, const QString &path);
    // False when the path has no entry.
    bool indexErase(const QString &path);

    bool m_enabled = false;
    QString m_folder;
    QHash<int, int> m_pendingLookups;
    QHash<int, QHash<QString, ImageFontEntry>> m_imageFonts;
    qint64 m_sizeLimit;
    qint64 m_totalSize = 0;
    // Last access (s since epoch) -> path; of equal times the newest first.
    using AccessIndex = std::multimap<qint64, QString>;
    AccessIndex m_index;
    // Each path's entry in m_index: a look-up touches its file without
    // walking the index (files used in one second share a key).
    QHash<QString, AccessIndex::iterator> m_entries;
};

// New content for a file of the user's, written so that once done it is the
// same file to everyone but its content (owner, group, mode, ACL, extended
// attributes, links), and so that a write that fails or is cut off leaves the
// old content. A pipe or a device is written through.
//
// The file's folder is found once and held open; every later step is taken
// in that folder, so that the file looked at is the one written, whatever
// another process renames or links meanwhile.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

class UserFileWriter
{
public:
    UserFileWriter() = default;
    ~UserFileWriter();
    UserFileWriter(const UserFileWriter &) = delete;
    UserFileWriter &operator=(const UserFileWriter &) = delete;

    // Never waits: a pipe that no one reads is an error at once. Through a
    // link the file the link names is written.
    bool open(const QString &path);
    bool write(const QByteArray &data);
    // The new content takes the old one's place.
    bool commit();
    // What was written goes; the file keeps its old content.
    void discard();

    QString errorString() const { return m_error; }
    // What open or commit did that the user should know of, or could not
    // keep, for the log; empty when there is nothing to tell.
    QString warning() const { return m_warning; }

private:
    bool fail(const QString &what, int error);
    bool resolve(const QByteArray &path);
    bool replace();
    bool makeIdentical();
    bool writeInPlace();
    void closeAll();

    // What the put was asked to write, for the messages.
    QString m_path;
    // The folder the file is in, held open, and the file's name there.
    int m_folderFd = -1;
    QByteArray m_name;
    int m_targetFd = -1;
    // The new content until commit; a pipe or device has none.
    int m_stagingFd = -1;
    // A staging file of its own name in the folder (where the file system
    // makes no nameless ones); removed unless commit renamed it.
    QByteArray m_stagingName;
    struct stat m_old = {};
    bool m_open = false;
    bool m_throughput = false;
    bool m_newFile = false;
    // The staging file lies beside the target, which may be replaced by it.
    bool m_replaceable = false;
    QString m_error;
    QString m_warning;
};

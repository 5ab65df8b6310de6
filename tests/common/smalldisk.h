// A small tmpfs mounted on a folder for as long as the object lives, for
// tests where the disk fills. Mounting needs the right to; tests skip without.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

class SmallDisk
{
public:
    explicit SmallDisk(const QString &folder, const QString &size)
        : m_folder(folder)
    {
        QProcess mount;
        mount.setProcessChannelMode(QProcess::MergedChannels);
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=") + size, QStringLiteral("tmpfs"), folder});
        m_mounted = mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit &&
                    mount.exitCode() == 0;
        m_error = QString::fromLocal8Bit(mount.readAll()).trimmed();
    }
    // A program the test started from the disk (a main program started
    // again) may still be ending: the disk goes once it is no longer busy,
    // or is detached at the end so that its folder can go.
    ~SmallDisk()
    {
        if (!m_mounted)
            return;
        const QDeadlineTimer deadline(10000);
        while (QProcess::execute(QStringLiteral("umount"), {m_folder}) != 0) {
            if (deadline.hasExpired()) {
                QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
                return;
            }
            QThread::msleep(50);
        }
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool isMounted() const { return m_mounted; }
    QString error() const { return m_error; }

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_error;
};

// Debian's cupsd (package cups-daemon) run by the test itself: a
// configuration, folders and queues of its own in a temporary folder, on a
// loopback port of its own, as root or as any other user. The queues
// "fake-0" .. "fake-(N-1)" (named as fakecups.py names its printers; the last
// one is the default) are raw and print to /dev/null; the page log says
// which jobs were printed.
#pragma once

#include "loopbackports.h"
#include "testprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTemporaryDir>

class RealCups
{
public:
    static QString program() { return QStringLiteral("/usr/sbin/cupsd"); }

    // False when there is no cupsd or it does not listen.
    bool start(int printers)
    {
        if (!QFileInfo(program()).isExecutable() || !m_root.isValid())
            return false;
        m_port = freeLoopbackPort();
        if (m_port == 0)
            return false;
        const QString root = m_root.path();
        for (const char *folder : {"cache", "state", "spool", "tmp", "logs"})
            if (!QDir(root).mkdir(QLatin1String(folder)))
                return false;
        const QByteArray at = QFile::encodeName(root);
        QByteArray queues;
        for (int i = 0; i < printers; ++i) {
            const QByteArray name = "fake-" + QByteArray::number(i);
            const QByteArray kind = i == printers - 1 ? "DefaultPrinter" : "Printer";
            queues += "<" + kind + " " + name + ">\nInfo " + name +
                      "\nDeviceURI file:///dev/null\nState Idle\nAccepting Yes\nShared No\n</" +
                      kind + ">\n";
        }
        const bool written =
            write(QStringLiteral("cupsd.conf"),
                  "Listen 127.0.0.1:" + QByteArray::number(m_port) +
                      "\nServerName 127.0.0.1\nLogLevel warn\nBrowsing No\n"
                      "DefaultAuthType None\nWebInterface No\n"
                      "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                      "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n") &&
            write(QStringLiteral("cups-files.conf"),
                  "ServerRoot " + at + "\nCacheDir " + at + "/cache\nStateDir " + at +
                      "/state\nTempDir " + at + "/tmp\nRequestRoot " + at +
                      "/spool\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                      "AccessLog " +
                      at + "/logs/access_log\nErrorLog " + at + "/logs/error_log\nPageLog " + at +
                      "/logs/page_log\nFileDevice Yes\n") &&
            write(QStringLiteral("printers.conf"), queues);
        if (!written)
            return false;
        m_process.start(program(), {QStringLiteral("-f"), QStringLiteral("-c"),
                                    root + QStringLiteral("/cupsd.conf"), QStringLiteral("-s"),
                                    root + QStringLiteral("/cups-files.conf")});
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), m_port);
            if (probe.waitForConnected(1000))
                return true;
            m_process.waitForFinished(100);
        }
        return false;
    }

    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

    // Jobs printed on the queue, or on any queue for an empty name.
    qsizetype printed(const QByteArray &queue = QByteArray()) const
    {
        QFile log(m_root.filePath(QStringLiteral("logs/page_log")));
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        qsizetype count = 0;
        for (const QByteArray &line : log.readAll().split('\n'))
            count += !line.isEmpty() && (queue.isEmpty() || line.startsWith(queue + ' ')) ? 1 : 0;
        return count;
    }

private:
    bool write(const QString &name, const QByteArray &text)
    {
        QFile file(m_root.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

    QTemporaryDir m_root;
    TestProcess m_process;
    quint16 m_port = 0;
};

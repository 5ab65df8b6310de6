#include "platform/terminalwindows.h"

#include "platform/runtimefolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class PlatformTerminalWindows : public TerminalWindows
{
public:
    void showWindow(quintptr window, bool show) override
    {
        if (window)
            sendMessage(window, show ? Show : Hide, QByteArray(), 100);
    }
};

TerminalWindows *installed = nullptr;

} // namespace

TerminalWindows *TerminalWindows::instance()
{
    static PlatformTerminalWindows platform;
    return installed ? installed : &platform;
}

void TerminalWindows::install(TerminalWindows *windows)
{
    installed = windows;
}

bool TerminalWindows::sendData(quintptr window, const QByteArray &bytes, int timeoutMsec)
{
    return sendMessage(window, Data, bytes, timeoutMsec);
}

QString TerminalWindows::channelFolder()
{
    // Never the shared temporary folder: another account could make the
    // folder there first.
    const QString base = RuntimeFolder::path();
    if (base.isEmpty())
        return QString();
    const QString folder = base + QStringLiteral("/trltty-windows-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(folder);
    ::mkdir(native.constData(), 0700);
    // Whoever could enter the folder could stand in for a terminal window and
    // read what is typed into it.
    struct stat info;
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
        return QString();
    return folder;
}

QString TerminalWindows::channelName(quintptr window)
{
    const QString folder = channelFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + QString::number(window);
}

bool TerminalWindows::sendMessage(quintptr window, MessageKind kind, const QByteArray &bytes,
                                  int timeoutMsec)
{
    const QString name = channelName(window);
    if (!window || name.isEmpty())
        return false;
    QDeadlineTimer deadline(timeoutMsec);
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    QByteArray frame;
    frame.reserve(bytes.size() + 5);
    frame += char(kind);
    const quint32 size = quint32(bytes.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        frame += char((size >> shift) & 0xff);
    frame += bytes;
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    char answer = 0;
    socket.getChar(&answer);
    socket.abort();
    return answer == 1;
}

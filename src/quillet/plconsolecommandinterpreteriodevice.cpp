#include "plconsolecommandinterpreteriodevice.h"

#include "gsreadingthread.h"

#include <cstdio>

PLConsoleCommandInterpreterIODevice::PLConsoleCommandInterpreterIODevice(QObject *parent)
    : PLCommandInterpreterIODevice(parent)
    , m_thread(new GSReadingThread(this))
{
    connect(m_thread, &GSReadingThread::dataReceived, this,
            &PLConsoleCommandInterpreterIODevice::consoleTextReceived);
    connect(m_thread, &GSReadingThread::closed, this, &PLCommandInterpreterIODevice::closed);
    m_thread->start(QThread::InheritPriority);
}

PLConsoleCommandInterpreterIODevice::~PLConsoleCommandInterpreterIODevice()
{
    m_thread->stop();
    delete m_thread;
}

void PLConsoleCommandInterpreterIODevice::write(const QByteArray &bytes)
{
    write(bytes.constData(), bytes.size());
}

void PLConsoleCommandInterpreterIODevice::write(const char *data, qint64 length)
{
    if (length > 0)
        std::fwrite(data, 1, size_t(length), stdout);
}

void PLConsoleCommandInterpreterIODevice::write(const QString &text)
{
    write(text.toLatin1());
}

void PLConsoleCommandInterpreterIODevice::flush()
{
    std::fflush(stdout);
}

void PLConsoleCommandInterpreterIODevice::consoleTextReceived(const QByteArray &data)
{
    emit dataReceived(data);
}

#pragma once

// The console interpreter's channel over the process's standard input and
// output.

#include "plcommandinterpreteriodevice.h"

class GSReadingThread;

class PLConsoleCommandInterpreterIODevice : public PLCommandInterpreterIODevice
{
    Q_OBJECT

public:
    explicit PLConsoleCommandInterpreterIODevice(QObject *parent = nullptr);
    ~PLConsoleCommandInterpreterIODevice() override;

    void write(const QByteArray &bytes) override;
    void write(const char *data, qint64 length) override;
    void write(const QString &text) override;
    void flush() override;

private slots:
    void consoleTextReceived(const QByteArray &data);

private:
    GSReadingThread *m_thread;
};

#pragma once

// Where the console interpreter's replies go and its command bytes come
// from.

#include <QByteArray>
#include <QObject>
#include <QString>

class PLCommandInterpreterIODevice : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void write(const QByteArray &bytes) = 0;
    virtual void write(const char *data, qint64 length) = 0;
    // As Latin-1.
    virtual void write(const QString &text) = 0;
    virtual void flush() = 0;

signals:
    void closed();
    void dataReceived(const QByteArray &data);
};

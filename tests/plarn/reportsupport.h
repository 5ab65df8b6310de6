#pragma once

// Test support: report streams made up on the spot, compressed variants, a
// peer that sends a stream over loopback TCP in small pieces, and a recorder
// of the report manager's signals.

#include "plreportmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTcpSocket>
#include <QTest>

#include <zlib.h>

inline QByteArray deflated(const QByteArray &plain)
{
    uLongf size = compressBound(uLong(plain.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                  reinterpret_cast<const Bytef *>(plain.constData()), uLong(plain.size()),
                  6) != Z_OK)
        return QByteArray();
    out.resize(qsizetype(size));
    return out;
}

// Writes data to a new file in dir and loads it as a report, blocking.
inline PLReport *loadReportFile(const QDir &dir, const QByteArray &data)
{
    static int n = 0;
    const QString path = dir.filePath(QStringLiteral("report-%1.xml").arg(++n));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.write(data);
    file.close();
    QString error;
    if (!PLReportManager::getInstance()->loadReport(path, error, true))
        return nullptr;
    return PLReportManager::getInstance()->getReports().last();
}

inline QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(PLARN_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A report of pageCount pages; each page shows a black bar whose height
// grows with the page index, and has the id "p<index>".
inline QByteArray generatedReport(int pageCount, const QByteArray &head = QByteArray(),
                                  int width = 595, int height = 842)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + head +
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                     QByteArray::number(width) + "\" height=\"" + QByteArray::number(height) +
                     "\">\n<pageSet>\n";
    for (int i = 0; i < pageCount; ++i)
        out += "<page><g id=\"p" + QByteArray::number(i) + "\"><rect x=\"0\" y=\"0\" width=\"" +
               QByteArray::number(width) + "\" height=\"" + QByteArray::number(10 + i) +
               "\" fill=\"black\"/></g></page>\n";
    out += "</pageSet>\n</svg>\n";
    return out;
}

// Black pixels of a page drawn at its size in points.
inline int inkOf(PLReport *report, int index, QSize size = QSize(595, 842))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    report->render(&painter, index);
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qGray(line[x]) < 128)
                ++ink;
    }
    return ink;
}

// The peer of a report connection: sends a stream in pieces, letting the
// event loop run between them, and keeps what comes back.
class LoopbackPeer
{
public:
    bool connectTo(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket,
                         [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(5000);
    }
    void send(const QByteArray &data, int pieceSize)
    {
        for (qsizetype i = 0; i < data.size(); i += pieceSize) {
            socket.write(data.mid(i, pieceSize));
            socket.flush();
            QCoreApplication::processEvents();
        }
    }
    void finish() { socket.disconnectFromHost(); }

    QTcpSocket socket;
    QByteArray received;
};

// Every manager signal, one line each, in order.
class ManagerLog : public QObject
{
public:
    explicit ManagerLog(PLReportManager *manager)
    {
        connect(manager, &PLReportManager::loadedPage, this,
                [this](PLReport *, int i) { lines << QStringLiteral("page %1").arg(i); });
        connect(manager, &PLReportManager::loadedPrintablePage, this,
                [this](PLReport *, int i, bool u) {
                    lines << QStringLiteral("printable %1%2").arg(i).arg(u ? " updated" : "");
                });
        connect(manager, &PLReportManager::completedLoading, this, [this](PLReport *r) {
            lines << QStringLiteral("completed");
            last = r;
        });
        connect(manager, &PLReportManager::abortedLoading, this,
                [this](PLReport *r, const QString &text, PLRemoteException *e) {
                    lines << QStringLiteral("aborted ") + text;
                    last = r;
                    exception = e ? e->toString() : QString();
                    loadingDuringAbort = r->isLoading();
                });
        connect(manager, &PLReportManager::deleting, this,
                [this](PLReport *) { lines << QStringLiteral("deleting"); });
    }
    int ends() const
    {
        int n = 0;
        for (const QString &line : lines)
            if (line == QLatin1String("completed") || line.startsWith(QLatin1String("aborted ")))
                ++n;
        return n;
    }
    QStringList lines;
    PLReport *last = nullptr;
    QString exception;
    bool loadingDuringAbort = false;
};

#include "plreportstream.h"

#include "svg/qtiocompressor.h"

PLReportStream::Framing PLReportStream::framing(QIODevice *source)
{
    if (!source)
        return Undecided;
    const QByteArray head = source->peek(HeaderSize);
    if (head.size() < HeaderSize)
        return Undecided;
    return head == plainHeader() ? Plain : Compressed;
}

QIODevice *PLReportStream::createInflater(QIODevice *source, QString *error)
{
    auto *inflater = new QtIOCompressor(source, 6, 65500);
    if (!inflater->open(QIODevice::ReadOnly)) {
        if (error)
            *error = inflater->errorString();
        delete inflater;
        return nullptr;
    }
    return inflater;
}

bool PLReportStream::writeClose(QIODevice *channel)
{
    if (!channel || !channel->isOpen() || !channel->isWritable())
        return false;
    const QByteArray message = closeMessage();
    return channel->write(message) == message.size();
}

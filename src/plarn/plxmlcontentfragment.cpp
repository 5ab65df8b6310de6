#include "plxmlcontentfragment.h"

#include "plreportlimits.h"
#include "plxmlfastreader.h"

#include <QIODevice>
#include <QTextCodec>
#include <QtDebug>

PLXmlContentFragment::PLXmlContentFragment(const PLXmlFastReader &reader)
    : m_reader(reader)
{}

void PLXmlContentFragment::notifyStartOfBuffer(const char *data, int length)
{
    m_buffer = data;
    m_bufferLength = length;
    m_bufferPos = m_reader.getCurrentPosition();
    if (m_open) {
        ++m_buffersSinceStart;
        m_carryHasBuffer = m_reader.isBuffered() && !m_tooLong;
        m_spanned = true;
    } else if (m_reader.isBuffered()) {
        if (!m_carry.isEmpty())
            m_carry.resize(0);
        m_carryHasBuffer = false;
    }
}

void PLXmlContentFragment::notifyEndOfBuffer()
{
    if (!m_open || !m_reader.isBuffered())
        return;
    m_spanned = true;
    if (m_tooLong)
        return;
    if (m_carryHasBuffer) {
        carry(m_buffer, m_bufferLength);
        m_carryHasBuffer = false;
        return;
    }
    if (!m_carry.isEmpty())
        return;
    const qint64 from = qMax<qint64>(0, m_start - m_bufferPos);
    if (from < m_bufferLength)
        carry(m_buffer + from, qsizetype(m_bufferLength - from));
}

void PLXmlContentFragment::carry(const char *bytes, qsizetype count)
{
    // A token that never ends would otherwise be kept whole, however long;
    // only what is read as text needs its bytes, and that is short.
    if (m_carry.size() + count > PLReportLimits::MaxTextBytes) {
        m_carry = QByteArray();
        m_tooLong = true;
        return;
    }
    m_carry.append(bytes, count);
}

QString PLXmlContentFragment::toString(QIODevice *device) const
{
    const qint64 length = m_end - m_start + 1;
    if (length <= 0)
        return QString();
    QTextCodec *codec = m_reader.getCodec();

    if (m_buffersSinceStart == 0 && m_buffer) {
        const qint64 from = m_start - m_bufferPos;
        if (!codec || from < 0 || from + length > m_bufferLength)
            return QString();
        return codec->toUnicode(m_buffer + from, int(length));
    }
    if (m_reader.isBuffered()) {
        if (!codec || m_tooLong)
            return QString();
        if (!m_carryHasBuffer)
            return codec->toUnicode(m_carry.constData(), int(qMin<qint64>(length, m_carry.size())));
        const qint64 fromBuffer =
            qBound(qint64(0), length - qint64(m_carry.size()), qint64(m_bufferLength));
        QByteArray bytes = m_carry.left(qsizetype(qMin<qint64>(length, m_carry.size())));
        bytes.append(m_buffer, qsizetype(fromBuffer));
        return codec->toUnicode(bytes);
    }
    if (!device) {
        return QStringLiteral("FRAGMENT ERROR: Encountered fragment that is split across multiple "
                              "parse() calls during a non buffered parse");
    }
    if (device->isSequential()) {
        qDebug("Internal Error: PLXmlContentFragment::toString(QIODevice* device) called with a "
               "sequential device");
        return QString();
    }
    if (!device->seek(m_start))
        return QString();
    const QByteArray bytes = device->read(length);
    return codec ? codec->toUnicode(bytes) : QString::fromUtf8(bytes);
}

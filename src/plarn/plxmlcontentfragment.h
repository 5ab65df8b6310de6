#pragma once

#include "plarn_global.h"

#include <QByteArray>
#include <QString>

class PLXmlFastReader;
class QIODevice;

// The byte range of the token being reported, in positions of the whole
// document. Text is decoded only when a handler asks for it.
class PLARN_EXPORT PLXmlContentFragment
{
public:
    explicit PLXmlContentFragment(const PLXmlFastReader &reader);
    Q_DISABLE_COPY(PLXmlContentFragment)

    qint64 getStartPos() const { return m_start; }
    qint64 getEndPos() const { return m_end; }
    const PLXmlFastReader &getReader() const { return m_reader; }
    // Valid only during the handler call that received the fragment.
    QString toString(QIODevice *device = nullptr) const;
    // False for a token that crossed buffers and outgrew the bytes kept of
    // it (PLReportLimits::MaxTextBytes): toString then gives nothing.
    bool isTextKept() const { return !m_tooLong; }
    bool isOpen() const { return m_open; }

    void setStartPos(qint64 pos)
    {
        m_start = pos;
        m_open = true;
        // Nearly every token starts and ends in one buffer: one test then.
        if (m_spanned) {
            if (!m_carry.isEmpty())
                m_carry.resize(0);
            m_carryHasBuffer = false;
            m_buffersSinceStart = 0;
            m_spanned = false;
            m_tooLong = false;
        }
    }
    void setEndPos(qint64 pos)
    {
        m_end = pos;
        m_open = false;
    }
    void notifyStartOfBuffer(const char *data, int length);
    void notifyEndOfBuffer();

private:
    void carry(const char *bytes, qsizetype count);

    const PLXmlFastReader &m_reader;
    const char *m_buffer = nullptr;
    int m_bufferLength = 0;
    qint64 m_bufferPos = 0;
    qint64 m_start = 0;
    qint64 m_end = -1;
    // Bytes of a token that began in an earlier buffer (buffered mode only).
    QByteArray m_carry;
    // The current buffer belongs after the carry-over bytes but is copied
    // only when the token outlives it, so tokens that end in it cost no copy.
    bool m_carryHasBuffer = false;
    bool m_open = false;
    // Set once a token met a buffer's edge: the carry-over, its flag or the
    // buffer count may then differ from their initial values.
    bool m_spanned = false;
    // The carry-over was given up: the token is longer than is kept.
    bool m_tooLong = false;
    int m_buffersSinceStart = 0;
};

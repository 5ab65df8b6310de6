#pragma once

// Test support: reads a report stream from a device the way the report's
// spooler does (framing decided on the first five bytes, inflated when
// compressed, fed in blocks) and records the tokens.

#include "plreportstream.h"
#include "tokenrecorder.h"

#include <QIODevice>
#include <QPointer>

#include <memory>

class StreamFeeder
{
public:
    explicit StreamFeeder(QIODevice *source, int blockSize = 8192)
        : m_source(source)
        , m_blockSize(blockSize)
        , m_reader(m_recorder, true)
    {}

    // Reads what is there now; for sockets, again on every readyRead.
    void start()
    {
        QObject::connect(m_source, &QIODevice::readyRead, m_source, [this] { pump(); });
        QObject::connect(m_source, &QIODevice::readChannelFinished, m_source, [this] {
            m_sourceEnded = true;
            pump();
        });
        pump();
    }
    // A source that does not signal its end (a file, a buffer).
    void readAll()
    {
        m_sourceEnded = true;
        pump();
    }

    bool finished() const { return m_finished; }
    bool complete() const { return m_recorder.complete(); }
    QString error() const { return m_error; }
    QIODevice *plainDevice() const { return m_plain; }
    const QStringList &events() const { return m_recorder.events; }

private:
    void pump()
    {
        if (m_finished)
            return;
        if (!m_plain) {
            const auto framing = PLReportStream::framing(m_source);
            if (framing == PLReportStream::Undecided) {
                m_finished = m_sourceEnded; // no document will come
                return;
            }
            if (framing == PLReportStream::Plain) {
                m_plain = m_source;
            } else {
                m_inflater.reset(PLReportStream::createInflater(m_source, &m_error));
                m_plain = m_inflater.get();
                if (!m_plain) {
                    m_finished = true;
                    return;
                }
            }
        }
        QByteArray block(m_blockSize, Qt::Uninitialized);
        for (;;) {
            const qint64 n = m_plain->read(block.data(), m_blockSize);
            if (n < 0) {
                m_error = m_plain->errorString();
                m_finished = true;
                return;
            }
            if (n == 0)
                break;
            if (!m_reader.parse(block.constData(), 0, int(n))) {
                m_error = m_reader.errorString();
                m_finished = true;
                return;
            }
        }
        if (m_sourceEnded)
            m_finished = true;
    }

    QIODevice *m_source;
    int m_blockSize;
    TokenRecorder m_recorder;
    PLXmlFastReader m_reader;
    std::unique_ptr<QIODevice> m_inflater;
    QIODevice *m_plain = nullptr;
    QString m_error;
    bool m_sourceEnded = false;
    bool m_finished = false;
};

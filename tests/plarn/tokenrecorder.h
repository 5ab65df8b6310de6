#pragma once

// Test support: a content handler that writes every call down as one line,
// and helpers to feed a tokenizer.

#include "plxmlcontentfragment.h"
#include "plxmlcontenthandler.h"
#include "plxmlfastreader.h"
#include "plxmlname.h"

#include <QDir>
#include <QFile>
#include <QStringList>

class TokenRecorder : public PLXmlContentHandler
{
public:
    explicit TokenRecorder(QIODevice *device = nullptr)
        : m_device(device)
    {}

    bool processingInstruction(const PLXmlName &target, const PLXmlContentFragment &f) override
    {
        return record(QStringLiteral("PI %1 %2").arg(target.toString(), range(f)));
    }
    bool startElementStart(const PLXmlName &name, qint64 pos) override
    {
        ++m_depth;
        m_sawRoot = true;
        return record(
            QStringLiteral("SS %1 prefix=%2 local=%3 @%4")
                .arg(name.toString(), name.getPrefix().toString(), name.getName().toString())
                .arg(pos));
    }
    bool attribute(const PLXmlName &name, const PLXmlContentFragment &f) override
    {
        return record(QStringLiteral("A %1 %2").arg(name.toString(), range(f)));
    }
    bool startElementEnd(qint64 pos, bool empty) override
    {
        return record(QStringLiteral("SE @%1%2").arg(pos).arg(empty ? " empty" : ""));
    }
    bool characters(const PLXmlContentFragment &f) override
    {
        return record(QStringLiteral("T %1").arg(range(f)));
    }
    bool endElement(const PLXmlName &name, const PLXmlContentFragment &f) override
    {
        --m_depth;
        return record(QStringLiteral("E %1 %2").arg(name.toString(), range(f)));
    }
    bool comment(const PLXmlContentFragment &f) override
    {
        return record(QStringLiteral("C %1").arg(range(f)));
    }
    bool doctypedecl(const PLXmlContentFragment &f) override
    {
        return record(QStringLiteral("D %1").arg(range(f)));
    }
    QString errorString() const override { return m_error; }

    // The root element has been opened and closed again.
    bool complete() const { return m_sawRoot && m_depth == 0; }
    // Makes the call with this index refuse, with the given text.
    void refuseAt(int index, const QString &error)
    {
        m_refuseAt = index;
        m_error = error;
    }

    QStringList events;

private:
    QString range(const PLXmlContentFragment &f) const
    {
        return QStringLiteral("[%1,%2] %3")
            .arg(f.getStartPos())
            .arg(f.getEndPos())
            .arg(f.toString(m_device));
    }
    bool record(const QString &event)
    {
        if (events.size() == m_refuseAt)
            return false;
        events.append(event);
        return true;
    }

    QIODevice *m_device;
    QString m_error;
    int m_refuseAt = -1;
    int m_depth = 0;
    bool m_sawRoot = false;
};

// Feeds data in pieces of the given size; stops at the first error.
inline bool feedInChunks(PLXmlFastReader &reader, const QByteArray &data, int chunk)
{
    for (int offset = 0; offset < data.size(); offset += chunk) {
        if (!reader.parse(data.constData(), offset, qMin(chunk, int(data.size()) - offset)))
            return false;
    }
    return true;
}

inline QString fixturePath(const QString &name)
{
    return QStringLiteral(PLARN_FIXTURES "/") + name;
}

inline QByteArray readFixture(const QString &name)
{
    QFile file(fixturePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Every report stream of the fixture folder.
inline QStringList fixtureNames()
{
    return QDir(QStringLiteral(PLARN_FIXTURES)).entryList({QStringLiteral("*.xml")}, QDir::Files);
}

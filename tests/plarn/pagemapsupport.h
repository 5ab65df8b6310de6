#pragma once

// Test support: a report stream read into a page map the way the spooler
// does it (the bytes spooled to a real file that the page set reads back),
// with a listener that writes every call down as one line.

#include "pliabstractreportprogresslistener.h"
#include "plmapgeneratordocumenthandler.h"
#include "plpage.h"
#include "plxmlfastreader.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class RecordingListener : public PLIAbstractReportProgressListener
{
public:
    explicit RecordingListener(const QString &systemId = QStringLiteral("report-1"))
        : m_systemId(systemId)
    {}

    void processingInstruction(const QString &id, const QString &target,
                               const QString &data) override
    {
        record(id, QStringLiteral("pi %1|%2").arg(target, data));
    }
    void newReport(const QString &id) override { record(id, QStringLiteral("newReport")); }
    void setReportTitle(const QString &id, const QString &title) override
    {
        record(id, QStringLiteral("title ") + title);
    }
    void newPage(const QString &id, int index) override
    {
        record(id, QStringLiteral("newPage %1").arg(index));
    }
    void newPrintablePage(const QString &id, int index, bool updates) override
    {
        record(id, QStringLiteral("printable %1 %2").arg(index).arg(updates ? "true" : "false"));
    }
    void reportCompleted(const QString &id) override { record(id, QStringLiteral("completed")); }
    void unexpectedEOF(const QString &id) override { record(id, QStringLiteral("eof")); }
    void reportHasErrors(const QString &id, const QString &message) override
    {
        record(id, QStringLiteral("errors ") + message);
    }

    QStringList calls;

private:
    void record(const QString &id, const QString &call)
    {
        calls.append(id == m_systemId ? call : QStringLiteral("wrong system id: ") + call);
    }
    QString m_systemId;
};

// The stream is written whole to the spool first, then fed in pieces of the
// given size (0: one piece), all of it or its first feedOnly bytes.
class MappedStream
{
public:
    explicit MappedStream(const QByteArray &data, int chunk = 0, bool withListener = true,
                          qsizetype feedOnly = -1)
        : m_spool(m_dir.filePath(QStringLiteral("spool.xml")))
    {
        QFile out(m_spool.fileName());
        if (out.open(QIODevice::WriteOnly))
            out.write(data);
        out.close();
        m_spool.open(QIODevice::ReadOnly);
        handler = std::make_unique<PLMapGeneratorDocumentHandler>(
            &m_spool, withListener ? &listener : nullptr, QStringLiteral("report-1"));
        reader = std::make_unique<PLXmlFastReader>(*handler, true);
        feed(feedOnly < 0 ? data : data.left(feedOnly), chunk);
    }

    bool feed(const QByteArray &data, int chunk)
    {
        const int step = chunk > 0 ? chunk : qMax(1, int(data.size()));
        for (int offset = 0; offset < data.size(); offset += step) {
            if (!reader->parse(data.constData(), offset, qMin(step, int(data.size()) - offset))) {
                ok = false;
                error = reader->errorString();
                return false;
            }
        }
        return true;
    }

    PLPageSet &pageSet() { return handler->getPageSet(); }
    QFile &spool() { return m_spool; }
    // The assembled document of a page, read to its end.
    QByteArray pageDocument(int index)
    {
        PLPage *page = pageSet().getPage(index);
        if (!page)
            return QByteArray();
        std::unique_ptr<QIODevice> device(page->createReader());
        return device->readAll();
    }

    RecordingListener listener;
    std::unique_ptr<PLMapGeneratorDocumentHandler> handler;
    std::unique_ptr<PLXmlFastReader> reader;
    bool ok = true;
    QString error;

private:
    QTemporaryDir m_dir;
    QFile m_spool;
};

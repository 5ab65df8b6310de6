// Arbitrary report streams through the report tokenizer, fed in reads of
// varying size, each in a buffer of its own that is freed once read. Every
// token's text must be the document's bytes at the token's positions,
// however the reads cut it.
//
// The first byte picks the mode: bit 0 buffered (else the text is read back
// from the document), bit 1 attribute values keep their quotes, bits 2-7 the
// pattern of reads.
#include "fuzzsupport.h"
#include "plxmlcontentfragment.h"
#include "plxmlcontenthandler.h"
#include "plxmlfastreader.h"
#include "plxmlname.h"

#include <QBuffer>
#include <QTextCodec>

#include <cstdlib>
#include <limits>
#include <vector>

namespace {

class CheckingHandler : public PLXmlContentHandler
{
public:
    CheckingHandler(const QByteArray &document, QIODevice *device)
        : m_document(document)
        , m_device(device)
    {}

    bool processingInstruction(const PLXmlName &target, const PLXmlContentFragment &f) override
    {
        checkName(target);
        return check(f);
    }
    bool startElementStart(const PLXmlName &name, qint64 startPos) override
    {
        checkName(name);
        if (startPos < 0 || startPos >= m_document.size() || m_document.at(startPos) != '<')
            std::abort();
        return true;
    }
    bool attribute(const PLXmlName &name, const PLXmlContentFragment &f) override
    {
        checkName(name);
        PLXmlContentHandler::decodeCharacterReferences(text(f));
        return true;
    }
    bool startElementEnd(qint64 endPos, bool) override
    {
        if (endPos < 0 || endPos >= m_document.size() || m_document.at(endPos) != '>')
            std::abort();
        return true;
    }
    bool characters(const PLXmlContentFragment &f) override
    {
        PLXmlContentHandler::decodeCharacterReferences(text(f));
        return true;
    }
    bool endElement(const PLXmlName &name, const PLXmlContentFragment &f) override
    {
        checkName(name);
        return check(f);
    }
    bool comment(const PLXmlContentFragment &f) override { return check(f); }
    bool doctypedecl(const PLXmlContentFragment &f) override { return check(f); }
    QString errorString() const override { return QString(); }

private:
    // The fragment's text, which must be the document's bytes in its range.
    QString text(const PLXmlContentFragment &f)
    {
        const QString got = f.toString(m_device);
        const qint64 start = f.getStartPos();
        const qint64 length = f.getEndPos() - start + 1;
        if (start < 0 || start + qMax<qint64>(length, 0) > m_document.size())
            std::abort();
        const QString expected =
            length <= 0 ? QString()
                        : f.getReader().getCodec()->toUnicode(m_document.mid(start, length));
        if (got != expected)
            std::abort();
        return got;
    }
    bool check(const PLXmlContentFragment &f)
    {
        text(f);
        return true;
    }
    // The qualified name splits at its last colon into prefix and local name.
    static void checkName(const PLXmlName &name)
    {
        const QString qualified = name.getQName().toString();
        const QString prefix = name.getPrefix().toString();
        const QString local = name.getName().toString();
        if (name.colonIndex() >= 0 ? qualified != prefix + QLatin1Char(':') + local
                                   : !prefix.isEmpty() || local != qualified)
            std::abort();
    }

    const QByteArray &m_document;
    QIODevice *m_device;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return -1;
    const bool buffered = data[0] & 1;
    const bool keepQuotes = data[0] & 2;
    const quint8 pattern = data[0] >> 2;
    const QByteArray document = fuzz::bytesOf(data + 1, size - 1);
    QBuffer device;
    device.setData(document);
    device.open(QIODevice::ReadOnly);
    CheckingHandler handler(document, &device);
    PLXmlFastReader reader(handler, buffered);
    reader.setStripAttributeValues(!keepQuotes);
    const QList<QByteArray> reads =
        fuzz::cutIntoReads(document, pattern, std::numeric_limits<int>::max());
    for (const QByteArray &read : reads) {
        // A buffer of exactly the read's size, gone before the next read.
        std::vector<char> buffer(read.begin(), read.end());
        if (!reader.parse(buffer.data(), 0, int(buffer.size())))
            break;
    }
    return 0;
}

// The page document: a list of pieces, each a range of the spool copy read
// when its turn comes, or a short fixed text.

#include "plfont.h"
#include "plpage.h"
#include "plpageset.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

// Reads a page document front to back from a queue of pieces. The constructor settles the list
// from positions alone; readData fetches the spool bytes and drops each piece once used up, so the
// device is sequential.
class PLPage::Reader : public QIODevice
{
public:
    // A range with a read position. Both ends are inclusive: 10 to 14 has 5 bytes left, and after
    // reading them the position is 15, past the end, which marks it used up.
    class ReadFragment : public PLLocator
    {
    public:
        ReadFragment(qint64 start, qint64 end)
            : PLLocator(start, end)
            , m_readPos(start)
        {}
        // Moving the start must also move the read position, or left would count from the old one.
        void setPos(qint64 start, qint64 end) override
        {
            PLLocator::setPos(start, end);
            m_readPos = start;
        }
        void setStartPos(qint64 start) override
        {
            PLLocator::setStartPos(start);
            m_readPos = start;
        }
        virtual qint64 read(char *buffer, qint64 maximum) = 0;
        bool usedUp() const { return m_readPos > m_end; }
        qint64 left() const { return usedUp() ? 0 : m_end - m_readPos + 1; }

    protected:
        qint64 m_readPos;
    };

    class IODeviceReadFragment : public ReadFragment
    {
    public:
        IODeviceReadFragment(QIODevice *device, qint64 start, qint64 end)
            : ReadFragment(start, end)
            , m_device(device)
        {}
        qint64 read(char *buffer, qint64 maximum) override
        {
            const qint64 wanted = std::min(maximum, left());
            // Each call seeks because readers share the device and another may have moved it. A
            // null device or a failed seek gives 0 bytes, which readData takes as a short spool.
            if (wanted <= 0 || !m_device || !m_device->seek(m_readPos))
                return 0;
            qint64 done = 0;
            // A device may return fewer bytes than asked for before its end, so reading goes on
            // until nothing more comes.
            while (done < wanted) {
                const qint64 got = m_device->read(buffer + done, wanted - done);
                if (got <= 0)
                    break;
                done += got;
            }
            m_readPos += done;
            return done;
        }

    private:
        QIODevice *m_device;
    };

    class StringReadFragment : public ReadFragment
    {
    public:
        explicit StringReadFragment(const QByteArray &text)
            : ReadFragment(0, text.size() - 1)
            , m_text(text)
        {}
        qint64 read(char *buffer, qint64 maximum) override
        {
            const qint64 count = std::min(maximum, left());
            std::memcpy(buffer, m_text.constData() + m_readPos, size_t(count));
            m_readPos += count;
            return count;
        }

    private:
        QByteArray m_text;
    };

    explicit Reader(PLPage *page);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    void addRange(const PLLocator &range) { addRange(range.getStartPos(), range.getEndPos()); }
    void addRange(qint64 start, qint64 end)
    {
        // Equal ends mean one byte; a range that ends before it starts adds no piece.
        if (end >= start)
            m_pieces.push_back(std::make_unique<IODeviceReadFragment>(m_device, start, end));
    }
    void addText(const QByteArray &text)
    {
        if (!text.isEmpty())
            m_pieces.push_back(std::make_unique<StringReadFragment>(text));
    }

    QIODevice *m_device;
    std::deque<std::unique_ptr<ReadFragment>> m_pieces;
};

namespace {

// A stretch of the page to leave out and the range to put in its place; a null replacement only
// removes it.
struct CutOut
{
    PLLocator range;
    const PLLocator *replacement;
};

} // namespace

PLPage::Reader::Reader(PLPage *page)
    : m_device(page->getPageSet().getPageSetDevice())
{
    PLPageSet &pageSet = page->getPageSet();
    addRange(pageSet.getHeader());
    addText(QByteArrayLiteral("<defs>"));
    for (auto it = page->referencedFonts().cbegin(); it != page->referencedFonts().cend(); ++it) {
        if (pageSet.isFontMarkedAsLoaded(it.key()))
            continue;
        addRange(*it.value());
        // Marking happens while the list is built, so under FontsOnce a reader created later
        // leaves this font out even if this one is not read.
        pageSet.markFontAsLoaded(it.key());
    }
    for (const PLLocator *image : page->referencedImages())
        addRange(*image);
    addText(QByteArrayLiteral("</defs>"));

    const qint64 a = page->getStartPos();
    const qint64 b = page->getEndPos();
    auto strictlyInside = [a, b](const PLLocator &range) {
        // Strict on both sides: a range touching the page's first or last byte is not cut.
        return range.getStartPos() > a && range.getEndPos() < b;
    };
    std::vector<CutOut> cutOuts;
    for (auto it = page->declaredFonts().cbegin(); it != page->declaredFonts().cend(); ++it) {
        if (strictlyInside(*it.value()) && pageSet.isFontMarkedAsLoaded(it.key()))
            cutOuts.push_back({*it.value(), nullptr});
    }
    for (auto it = page->pageNumbers().cbegin(); it != page->pageNumbers().cend(); ++it) {
        // Without a definition, as can happen after a forced flush, the page's own element stays.
        const PLLocator *definition = pageSet.getPageNumberLocation(it.key());
        if (definition && strictlyInside(*it.value()))
            cutOuts.push_back({*it.value(), definition});
    }
    std::sort(cutOuts.begin(), cutOuts.end(),
              [](const CutOut &x, const CutOut &y) { return x.range < y.range; });
    // p is the first page byte not yet handled, so the cuts must come in order. For a page at 100
    // to 500 with a font cut at 150 to 199 and a number at 300 to 309 defined at 900 to 915, the
    // pieces are 100 to 149, 200 to 299, 900 to 915 and 310 to 500.
    qint64 p = a;
    for (const CutOut &cut : cutOuts) {
        if (cut.range.getStartPos() < p)
            continue; // overlaps one already taken
        if (cut.range.getStartPos() > p)
            addRange(p, cut.range.getStartPos() - 1);
        p = cut.range.getEndPos() + 1;
        if (cut.replacement)
            addRange(*cut.replacement);
    }
    if (p <= b)
        addRange(p, b);
    addText(pageSet.getFooterTag().toLatin1());
}

qint64 PLPage::Reader::readData(char *data, qint64 maxSize)
{
    qint64 total = 0;
    while (maxSize > 0 && !m_pieces.empty()) {
        ReadFragment &piece = *m_pieces.front();
        const qint64 wanted = std::min(maxSize, piece.left());
        const qint64 count = piece.read(data, maxSize);
        total += count;
        data += count;
        maxSize -= count;
        if (piece.usedUp()) {
            m_pieces.pop_front();
        } else if (count < wanted) {
            // The spool holds fewer bytes than the page map expects: the
            // document ends here instead of waiting for bytes that may never
            // come.
            m_pieces.clear();
            setErrorString(QStringLiteral("The page document is cut short: the spool file ends "
                                          "before the page's bytes"));
        }
    }
    // Bytes already copied are returned first, even when the spool fell short; the next call finds
    // no pieces and returns -1 for the end.
    return total > 0 ? total : -1;
}

QIODevice *PLPage::createReader()
{
    auto *reader = new Reader(this);
    reader->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return reader;
}

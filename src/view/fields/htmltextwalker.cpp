#include "view/fields/htmltextwalker.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The few tag names that matter, by their lower-case form; names of plain
// ASCII are lowered in place, others as a whole.
enum class TagName { Other, Br, P, Li, Script, Style };

TagName classifyLowered(QStringView lower)
{
    // By length first: every tag passes here.
    const auto is = [lower](QStringView name) {
        return std::equal(name.begin(), name.end(), lower.begin());
    };
    switch (lower.size()) {
    case 1:
        return lower[0] == u'p' ? TagName::P : TagName::Other;
    case 2:
        if (is(u"br"))
            return TagName::Br;
        return is(u"li") ? TagName::Li : TagName::Other;
    case 5:
        return is(u"style") ? TagName::Style : TagName::Other;
    case 6:
        return is(u"script") ? TagName::Script : TagName::Other;
    default:
        return TagName::Other;
    }
}

TagName classify(QStringView name)
{
    constexpr qsizetype Longest = 6;
    if (name.isEmpty() || name.size() > Longest) {
        for (const QChar c : name) {
            if (c.unicode() >= 0x80)
                return classifyLowered(name.toString().toLower());
        }
        return TagName::Other;
    }
    char16_t lower[Longest];
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80)
            return classifyLowered(name.toString().toLower());
        lower[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    }
    return classifyLowered(QStringView(lower, name.size()));
}

// Qt's mark of an empty paragraph inside the tag's attributes.
bool marksEmptyParagraph(QStringView text)
{
    constexpr QStringView mark = u"-qt-paragraph-type:empty";
    const qsizetype last = text.size() - mark.size();
    const QChar *data = text.data();
    qsizetype at = 0;
    // Most dashes are of other properties ("margin-top"): only a "-q" is
    // compared whole, and eight places are tried in one go.
#ifdef __SSE2__
    const __m128i dash = _mm_set1_epi16('-');
    const __m128i q = _mm_set1_epi16('q');
    for (; at + 8 <= last; at += 8) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at + 1));
        unsigned mask = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi16(here, dash), _mm_cmpeq_epi16(next, q))));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            if (text.mid(at + bit / 2, mark.size()) == mark)
                return true;
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; at <= last; ++at) {
        if (data[at] == u'-' && data[at + 1] == u'q' && text.mid(at, mark.size()) == mark)
            return true;
    }
    return false;
}

// The first "<" or "&" at or after from, or size. Text runs between tags are
// often long: eight characters are looked at in one go.
int findTextEnd(const QChar *data, int from, int size)
{
    int at = from;
#ifdef __SSE2__
    const __m128i lt = _mm_set1_epi16('<');
    const __m128i amp = _mm_set1_epi16('&');
    while (size - at >= 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at));
        const __m128i hits = _mm_or_si128(_mm_cmpeq_epi16(chars, lt), _mm_cmpeq_epi16(chars, amp));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(hits)))
            return at + int(__builtin_ctz(mask) / 2);
        at += 8;
    }
#endif
    while (at < size && data[at] != QLatin1Char('<') && data[at] != QLatin1Char('&'))
        ++at;
    return at;
}

} // namespace

HtmlTextWalker::HtmlTextWalker(const QString &, const QString &source)
    : m_source(source)
{}

void HtmlTextWalker::plainToSource(const QString &source, int &a, int &b)
{
    HtmlTextWalker walker(QString(), source);
    walker.m_keepProduced = false;
    walker.setDirection(PlainToSource);
    const int targetA = a;
    const int targetB = b;
    walker.walkTo(targetA, targetB, a, b);
}

void HtmlTextWalker::sourceToPlain(const QString &source, int &a, int &b)
{
    HtmlTextWalker walker(QString(), source);
    walker.m_keepProduced = false;
    walker.setDirection(SourceToPlain);
    const int targetA = a;
    const int targetB = b;
    walker.walkTo(targetA, targetB, a, b);
}

HtmlTextWalker::StepResult HtmlTextWalker::step()
{
    const int counter = m_direction == PlainToSource ? m_producedCount : m_read;
    const int other = m_direction == PlainToSource ? m_read : m_producedCount;
    if (counter == m_targetA)
        *m_resultA = other;
    if (counter == m_targetB)
        *m_resultB = other;
    if (counter >= m_targetA && counter >= m_targetB) {
        m_finished = true;
        return Finished;
    }
    if (m_read >= m_source.size())
        return End;
    m_current = m_source.at(m_read++);
    return Read;
}

void HtmlTextWalker::produce(QChar c)
{
    ++m_producedCount;
    if (m_keepProduced)
        m_produced.append(c);
}

bool HtmlTextWalker::walkTo(int targetA, int targetB, int &resultA, int &resultB)
{
    m_targetA = targetA;
    m_targetB = targetB;
    m_resultA = &resultA;
    m_resultB = &resultB;
    m_finished = false;
    for (;;) {
        if (step() != Read)
            return m_finished;
        bool more = true;
        if (m_current == QLatin1Char('<'))
            more = readTag();
        else if (m_current == QLatin1Char('&'))
            more = readEntity();
        else if (m_current != QLatin1Char('\n'))
            more = readText();
        if (!more)
            return m_finished;
    }
}

bool HtmlTextWalker::skipTo(int stop, bool producing)
{
    // The steps from m_read to stop, each reading one character: the counter
    // and the other side move by one a step or stay.
    const qint64 first = m_read;
    const qint64 count = qint64(stop) - first;
    if (count <= 0)
        return true;
    const bool sourceCounts = m_direction == SourceToPlain;
    const qint64 produced = m_producedCount;
    const qint64 counterStart = sourceCounts ? first : produced;
    const qint64 otherStart = sourceCounts ? produced : first;
    const qint64 counterSlope = sourceCounts || producing ? 1 : 0;
    const qint64 otherSlope = sourceCounts ? (producing ? 1 : 0) : 1;
    // The step that finishes: the first whose counter passes both targets.
    const qint64 both = qMax(m_targetA, m_targetB);
    qint64 last = count - 1;
    bool finished = false;
    if (counterStart >= both) {
        last = 0;
        finished = true;
    } else if (counterSlope == 1 && both - counterStart <= last) {
        last = both - counterStart;
        finished = true;
    }
    // A target met on the way takes the other side at its (last) step.
    const auto meet = [&](qint64 target, int *result) {
        if (counterSlope == 0) {
            if (counterStart == target)
                *result = int(otherStart + otherSlope * last);
        } else if (target >= counterStart && target - counterStart <= last) {
            *result = int(otherStart + otherSlope * (target - counterStart));
        }
    };
    meet(m_targetA, m_resultA);
    meet(m_targetB, m_resultB);
    if (finished) {
        m_read = int(first + last);
        m_finished = true;
        return false;
    }
    m_read = stop;
    return true;
}

bool HtmlTextWalker::readTag()
{
    const int start = m_read;
    qsizetype close = m_source.indexOf(QLatin1Char('>'), start);
    if (close < 0)
        close = m_source.size();
    // Up to the ">", then the ">" itself (or the end of the source).
    if (!skipTo(int(close), false) || step() != Read)
        return false;
    const QStringView text = QStringView(m_source).mid(start, close - start);
    // The name ends within a few characters: a plain loop beats a search.
    qsizetype blank = 0;
    while (blank < text.size() && text[blank] != QLatin1Char(' '))
        ++blank;
    const TagName name = classify(text.left(blank));
    if (name == TagName::Br) {
        // Qt writes an empty paragraph as a paragraph holding one br: the
        // paragraph already gave the line feed.
        if (!m_emptyParagraph)
            produce(QLatin1Char('\n'));
        m_emptyParagraph = false;
    } else if (name == TagName::P || name == TagName::Li) {
        // An empty paragraph that opens the document produced nothing but
        // still ends a line.
        if (m_producedCount > 0 || m_blockSeen)
            produce(QLatin1Char('\n'));
        m_blockSeen = true;
        m_emptyParagraph = name == TagName::P && marksEmptyParagraph(text);
    } else {
        m_emptyParagraph = false;
    }
    m_skippedElement = name == TagName::Script || name == TagName::Style;
    return true;
}

bool HtmlTextWalker::readEntity()
{
    m_emptyParagraph = false;
    const qsizetype semicolon = m_source.indexOf(QLatin1Char(';'), m_read);
    if (!skipTo(int(semicolon < 0 ? m_source.size() : semicolon), false))
        return false;
    // The ";" itself; an entity cut by the end of the source ends there.
    if (semicolon >= 0 && step() != Read)
        return false;
    produce(QLatin1Char('$'));
    return true;
}

bool HtmlTextWalker::readText()
{
    m_emptyParagraph = false;
    const bool producing = !m_skippedElement;
    if (producing)
        produce(m_current);
    // The run of text up to the next tag or entity, line feeds included.
    const QChar *data = m_source.constData();
    const int size = int(m_source.size());
    const int start = m_read;
    const int end = findTextEnd(data, start, size);
    const bool more = skipTo(end, producing);
    if (producing) {
        m_producedCount += m_read - start;
        if (m_keepProduced)
            m_produced.append(data + start, m_read - start);
    }
    if (end > start)
        m_current = data[m_read - 1];
    return more;
}

#include "plxmlfastreader.h"

#include "plreportlimits.h"
#include "plxmlcontenthandler.h"

#include <QTextCodec>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Bytes that end or split a name in each name state; everything else is
// appended, so names are copied in runs.
enum ByteClass : quint8 {
    EndsElementName = 1,   // whitespace / > :
    EndsEndTagName = 2,    // > :
    EndsAttributeName = 4, // whitespace : =
    EndsPiTarget = 8,      // whitespace : ?
    Whitespace = 16,       // space, tab, line feed, carriage return
};

struct ByteClasses
{
    quint8 table[256] = {};
    constexpr ByteClasses()
    {
        for (unsigned char c : {' ', '\t', '\n', '\r'})
            table[c] |= EndsElementName | EndsAttributeName | EndsPiTarget | Whitespace;
        table[quint8('/')] |= EndsElementName;
        table[quint8('>')] |= EndsElementName | EndsEndTagName;
        table[quint8(':')] |= EndsElementName | EndsEndTagName | EndsAttributeName | EndsPiTarget;
        table[quint8('=')] |= EndsAttributeName;
        table[quint8('?')] |= EndsPiTarget;
    }
};

constexpr ByteClasses byteClasses;

// One look-up instead of four compares, on every byte between attributes.
inline bool isWhitespace(char c)
{
    return byteClasses.table[quint8(c)] & Whitespace;
}

#ifdef __SSE2__
// Bit i set when byte i of the 16 at p is one of Stops.
template<char... Stops>
inline unsigned stopMask(const char *p)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(Stops)))), ...);
    return unsigned(_mm_movemask_epi8(hits));
}
#endif

// The first byte at or after p that is one of Stops, or end. Runs end at
// unpredictable lengths: sixteen bytes are looked at in one go.
template<quint8 StopClass, char... Stops>
inline const char *findStop(const char *p, const char *end)
{
#ifdef __SSE2__
    while (end - p >= 16) {
        if (const unsigned mask = stopMask<Stops...>(p))
            return p + __builtin_ctz(mask);
        p += 16;
    }
#endif
    while (p < end && !(byteClasses.table[quint8(*p)] & StopClass))
        ++p;
    return p;
}

// The first byte at or after p that is wanted, or null.
inline const char *findByte(const char *p, const char *end, char wanted)
{
#ifdef __SSE2__
    const __m128i needle = _mm_set1_epi8(wanted);
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, needle))))
            return p + __builtin_ctz(mask);
        p += 16;
    }
#endif
    return static_cast<const char *>(std::memchr(p, wanted, size_t(end - p)));
}

// Appends the run of name bytes at p to name; false when the buffer ended.
template<quint8 StopClass, char... Stops>
inline bool appendNameRun(PLXmlName &name, const char *&p, const char *end)
{
    const char *q = findStop<StopClass, Stops...>(p, end);
    // Most names are short: sixteen bytes copied whole beat a call to memcpy.
    if (q - p <= 16 && end - p >= 16)
        name.appendFromSixteen(p, int(q - p));
    else
        name.append(p, int(q - p));
    p = q;
    return p < end;
}

} // namespace

PLXmlFastReader::PLXmlFastReader(PLXmlContentHandler &handler, bool buffered)
    : m_handler(handler)
    , m_fragment(*this)
    , m_codec(QTextCodec::codecForMib(106)) // UTF-8
    , m_buffered(buffered)
{
    m_elementName.setCodec(m_codec);
    m_attributeName.setCodec(m_codec);
}

bool PLXmlFastReader::fail(const char *text, char byte)
{
    m_error = tr(text).arg(QChar(QLatin1Char(byte)));
    return false;
}

bool PLXmlFastReader::handlerFailed()
{
    m_error = m_handler.errorString();
    return false;
}

// Runs the state machine until the buffer ends or a token fails. Each
// transition goes straight to the code of the next state: a jump through the
// switch per byte cost more than the bytes' own work. On success p and the
// position reach the end; on failure the position names the offending byte.
bool PLXmlFastReader::step(const char *&cursor, const char *end)
{
    // The cursor lives in a register and the position is derived from it:
    // base + p is the document position of p. The state, the cursor and the
    // position are stored only on leaving, and the position before every
    // handler call (a handler may ask the reader for it). The state stored is
    // always the one whose code is running.
    const char *p = cursor;
    const qint64 base = m_pos - qint64(reinterpret_cast<quintptr>(p));

#define PL_HERE (base + qint64(reinterpret_cast<quintptr>(p)))
#define PL_LEAVE(state, result)                                                                    \
    do {                                                                                           \
        m_state = state;                                                                           \
        cursor = p;                                                                                \
        m_pos = PL_HERE;                                                                           \
        return result;                                                                             \
    } while (false)
#define PL_FAIL(state, ...)                                                                        \
    do {                                                                                           \
        m_state = state;                                                                           \
        cursor = p;                                                                                \
        m_pos = PL_HERE;                                                                           \
        return fail(__VA_ARGS__);                                                                  \
    } while (false)
#define PL_HANDLER ((m_pos = PL_HERE), m_handler)
// Moves on to the next byte in `state`, or leaves it set for the next buffer.
#define PL_NEXT(state, label)                                                                      \
    do {                                                                                           \
        if (++p >= end)                                                                            \
            PL_LEAVE(state, true);                                                                 \
        goto label;                                                                                \
    } while (false)
// Skips to the next `wanted` byte, or leaves `state` set when the buffer ends.
#define PL_SKIP_TO(state, wanted)                                                                  \
    do {                                                                                           \
        const char *hit = findByte(p, end, wanted);                                                \
        if (!hit) {                                                                                \
            p = end;                                                                               \
            PL_LEAVE(state, true);                                                                 \
        }                                                                                          \
        p = hit;                                                                                   \
    } while (false)

    switch (m_state) {
    case BetweenTokens:
    betweenTokens:
        m_fragment.setStartPos(PL_HERE);
        if (*p == '<')
            PL_NEXT(AfterLt, afterLt);
        PL_NEXT(Text, text);
    case Text:
    text:
        PL_SKIP_TO(Text, '<');
        m_fragment.setEndPos(PL_HERE - 1);
        if (!PL_HANDLER.characters(m_fragment))
            PL_LEAVE(Text, handlerFailed());
        m_fragment.setStartPos(PL_HERE);
        PL_NEXT(AfterLt, afterLt);
    case AfterLt:
    afterLt:
        switch (*p) {
        case '!':
            PL_NEXT(AfterLtBang, afterLtBang);
        case '/':
            m_elementName.clear();
            PL_NEXT(EndTagName, endTagName);
        case '?':
            m_elementName.clear();
            PL_NEXT(PiTarget, piTarget);
        default:
            m_elementName.clear();
            // The first byte belongs to the name whatever it is; when it
            // would not end a name anyway, the run starts with it.
            if (!(byteClasses.table[quint8(*p)] & EndsElementName))
                goto elementName;
            m_elementName.append(*p);
            PL_NEXT(ElementName, elementName);
        }
    case PiTarget:
    piTarget:
        if (!appendNameRun<EndsPiTarget, ' ', '\t', '\n', '\r', ':', '?'>(m_elementName, p, end))
            PL_LEAVE(PiTarget, true);
        if (isWhitespace(*p))
            PL_NEXT(PiData, piData);
        if (*p == ':') {
            m_elementName.appendColon();
            PL_NEXT(PiTarget, piTarget);
        }
        PL_NEXT(PiQuestion, piQuestion); // "?"
    case PiData:
    piData:
        PL_SKIP_TO(PiData, '?');
        PL_NEXT(PiQuestion, piQuestion);
    case PiQuestion:
    piQuestion:
        if (*p == '>') {
            m_fragment.setEndPos(PL_HERE);
            if (!PL_HANDLER.processingInstruction(m_elementName, m_fragment))
                PL_LEAVE(PiQuestion, handlerFailed());
            PL_NEXT(BetweenTokens, betweenTokens);
        }
        if (*p != '?')
            PL_NEXT(PiData, piData);
        PL_NEXT(PiQuestion, piQuestion);
    case ElementName:
    elementName:
        if (!appendNameRun<EndsElementName, ' ', '\t', '\n', '\r', '/', '>', ':'>(m_elementName, p,
                                                                                  end))
            PL_LEAVE(ElementName, true);
        if (isWhitespace(*p)) {
            if (!PL_HANDLER.startElementStart(m_elementName, m_fragment.getStartPos()))
                PL_LEAVE(ElementName, handlerFailed());
            PL_NEXT(InStartTag, inStartTag);
        }
        if (*p == '/') {
            if (!PL_HANDLER.startElementStart(m_elementName, m_fragment.getStartPos()))
                PL_LEAVE(ElementName, handlerFailed());
            m_fragment.setStartPos(PL_HERE);
            PL_NEXT(AfterSlash, afterSlash);
        }
        if (*p == '>') {
            if (!PL_HANDLER.startElementStart(m_elementName, m_fragment.getStartPos()) ||
                !PL_HANDLER.startElementEnd(PL_HERE, false))
                PL_LEAVE(ElementName, handlerFailed());
            PL_NEXT(BetweenTokens, betweenTokens);
        }
        m_elementName.appendColon(); // ":"
        PL_NEXT(ElementName, elementName);
    case EndTagName:
    endTagName:
        if (!appendNameRun<EndsEndTagName, '>', ':'>(m_elementName, p, end))
            PL_LEAVE(EndTagName, true);
        if (*p == '>') {
            m_fragment.setEndPos(PL_HERE);
            if (!PL_HANDLER.endElement(m_elementName, m_fragment))
                PL_LEAVE(EndTagName, handlerFailed());
            PL_NEXT(BetweenTokens, betweenTokens);
        }
        m_elementName.appendColon(); // ":"
        PL_NEXT(EndTagName, endTagName);
    case InStartTag:
    inStartTag:
        while (isWhitespace(*p)) {
            if (++p >= end)
                PL_LEAVE(InStartTag, true);
        }
        if (*p == '/') {
            m_fragment.setStartPos(PL_HERE);
            PL_NEXT(AfterSlash, afterSlash);
        }
        if (*p == '>') {
            if (!PL_HANDLER.startElementEnd(PL_HERE, false))
                PL_LEAVE(InStartTag, handlerFailed());
            PL_NEXT(BetweenTokens, betweenTokens);
        }
        // The name is copied, so the fragment waits for the value.
        m_attributeName.clear();
        // As for element names: the first byte is the name's whatever it is.
        if (!(byteClasses.table[quint8(*p)] & EndsAttributeName))
            goto attributeName;
        m_attributeName.append(*p);
        PL_NEXT(AttributeName, attributeName);
    case AttributeName:
    attributeName:
        if (!appendNameRun<EndsAttributeName, ' ', '\t', '\n', '\r', ':', '='>(m_attributeName, p,
                                                                               end))
            PL_LEAVE(AttributeName, true);
        if (*p == '=')
            PL_NEXT(BeforeAttributeValue, beforeAttributeValue);
        if (*p == ':') {
            m_attributeName.appendColon();
            PL_NEXT(AttributeName, attributeName);
        }
        PL_NEXT(AfterAttributeName, afterAttributeName); // whitespace
    case AfterAttributeName:
    afterAttributeName:
        if (*p == '=')
            PL_NEXT(BeforeAttributeValue, beforeAttributeValue);
        if (!isWhitespace(*p))
            PL_FAIL(AfterAttributeName,
                    QT_TR_NOOP("expected whitespace or a the '=' character in an attribute "
                               "list to delimit an attribute value but got '%1'"),
                    *p);
        PL_NEXT(AfterAttributeName, afterAttributeName);
    case BeforeAttributeValue:
    beforeAttributeValue:
        if (*p == '"' || *p == '\'') {
            m_fragment.setStartPos(m_strip ? PL_HERE + 1 : PL_HERE);
            m_quote = *p;
            PL_NEXT(AttributeValue, attributeValue);
        }
        if (!isWhitespace(*p))
            PL_FAIL(BeforeAttributeValue,
                    QT_TR_NOOP("expected whitespace or a quote character in an attribute list "
                               "to start an attribute value but got '%1'"),
                    *p);
        PL_NEXT(BeforeAttributeValue, beforeAttributeValue);
    case AttributeValue:
    attributeValue:
        PL_SKIP_TO(AttributeValue, m_quote);
        m_fragment.setEndPos(m_strip ? PL_HERE - 1 : PL_HERE);
        if (!PL_HANDLER.attribute(m_attributeName, m_fragment))
            PL_LEAVE(AttributeValue, handlerFailed());
        PL_NEXT(InStartTag, inStartTag);
    case AfterLtBang:
    afterLtBang:
        if (*p == '-')
            PL_NEXT(AfterLtBangDash, afterLtBangDash);
        if (*p == 'D')
            PL_NEXT(Doctype, doctype);
        PL_FAIL(AfterLtBang, QT_TR_NOOP("expected '-' to follow \"<!\" but got '%1'"), *p);
    case AfterLtBangDash:
    afterLtBangDash:
        if (*p != '-')
            PL_FAIL(AfterLtBangDash, QT_TR_NOOP("expected '-' to follow \"<!-\" but got '%1'"), *p);
        PL_NEXT(Comment, comment);
    case Comment:
    comment:
        PL_SKIP_TO(Comment, '-');
        PL_NEXT(CommentDash, commentDash);
    case CommentDash:
    commentDash:
        if (*p == '-')
            PL_NEXT(CommentDashDash, commentDashDash);
        PL_NEXT(Comment, comment);
    case CommentDashDash:
    commentDashDash:
        if (*p != '>')
            PL_FAIL(CommentDashDash,
                    QT_TR_NOOP("expected '>' to follow \"--\" at end of a comment but got '%1'"),
                    *p);
        m_fragment.setEndPos(PL_HERE);
        if (!PL_HANDLER.comment(m_fragment))
            PL_LEAVE(CommentDashDash, handlerFailed());
        PL_NEXT(BetweenTokens, betweenTokens);
    case Doctype:
    doctype:
        PL_SKIP_TO(Doctype, '>');
        m_fragment.setEndPos(PL_HERE);
        if (!PL_HANDLER.doctypedecl(m_fragment))
            PL_LEAVE(Doctype, handlerFailed());
        PL_NEXT(BetweenTokens, betweenTokens);
    case AfterSlash:
    afterSlash:
        if (*p != '>')
            PL_FAIL(AfterSlash,
                    QT_TR_NOOP("expected '>' to follow '/' at the end of element tag but got "
                               "'%1'"),
                    *p);
        if (!PL_HANDLER.startElementEnd(PL_HERE, true))
            PL_LEAVE(AfterSlash, handlerFailed());
        m_fragment.setEndPos(PL_HERE);
        if (!PL_HANDLER.endElement(m_elementName, m_fragment))
            PL_LEAVE(AfterSlash, handlerFailed());
        PL_NEXT(BetweenTokens, betweenTokens);
    }
    PL_LEAVE(m_state, true);
#undef PL_SKIP_TO
#undef PL_NEXT
#undef PL_HANDLER
#undef PL_FAIL
#undef PL_LEAVE
#undef PL_HERE
}

bool PLXmlFastReader::parse(const char *data, int offset, int length)
{
    const char *p = data + offset;
    const char *const end = p + qMax(0, length);
    m_fragment.notifyStartOfBuffer(p, qMax(0, length));
    while (p < end) {
        if (!step(p, end))
            return false;
    }
    m_fragment.notifyEndOfBuffer();
    return withinBounds();
}

// Looked at once a buffer, not per byte: a token or a name that never ends
// is stopped within a buffer past its bound.
bool PLXmlFastReader::withinBounds()
{
    if (m_fragment.isOpen() && m_pos - m_fragment.getStartPos() > PLReportLimits::MaxTokenBytes) {
        m_error = tr("The report stream holds a text, value, comment or tag longer than %1 bytes.")
                      .arg(PLReportLimits::MaxTokenBytes);
        return false;
    }
    if (m_elementName.getSize() > PLReportLimits::MaxNameBytes ||
        m_attributeName.getSize() > PLReportLimits::MaxNameBytes) {
        m_error = tr("The report stream holds a name longer than %1 bytes.")
                      .arg(PLReportLimits::MaxNameBytes);
        return false;
    }
    return true;
}

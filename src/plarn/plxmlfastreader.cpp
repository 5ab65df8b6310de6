#include "plxmlfastreader.h"

#include "plxmlcontenthandler.h"

#include <QTextCodec>

#include <cstring>

namespace {

inline bool isWhitespace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Bytes that end or split a name in each name state; everything else is
// appended, so names are copied in runs.
enum ByteClass : quint8 {
    EndsElementName = 1,   // whitespace / > :
    EndsEndTagName = 2,    // > :
    EndsAttributeName = 4, // whitespace : =
    EndsPiTarget = 8,      // whitespace : ?
};

struct ByteClasses
{
    quint8 table[256] = {};
    constexpr ByteClasses()
    {
        for (unsigned char c : {' ', '\t', '\n', '\r'})
            table[c] |= EndsElementName | EndsAttributeName | EndsPiTarget;
        table[quint8('/')] |= EndsElementName;
        table[quint8('>')] |= EndsElementName | EndsEndTagName;
        table[quint8(':')] |= EndsElementName | EndsEndTagName | EndsAttributeName | EndsPiTarget;
        table[quint8('=')] |= EndsAttributeName;
        table[quint8('?')] |= EndsPiTarget;
    }
};

constexpr ByteClasses byteClasses;

// Appends the run of name bytes at p to name; false when the buffer ended.
inline bool appendNameRun(PLXmlName &name, quint8 stopClass, const char *&p, const char *end,
                          qint64 &pos)
{
    const char *q = p;
    while (q < end && !(byteClasses.table[quint8(*q)] & stopClass))
        name.append(*q++);
    pos += q - p;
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

// One byte, or a run of bytes that the current state ignores, per call. On
// success p and the position move past what was consumed; on failure the
// position names the offending byte.
Q_ALWAYS_INLINE bool PLXmlFastReader::step(const char *&p, const char *end)
{
    // States that wait for a single byte skip to it in one go.
    auto skipTo = [&](char wanted) {
        // Most runs (attribute values, short texts) are short: look at a few
        // bytes before paying for a library call.
        const char *near = p + qMin<qptrdiff>(16, end - p);
        const char *hit = p;
        while (hit < near && *hit != wanted)
            ++hit;
        if (hit == near)
            hit = static_cast<const char *>(std::memchr(near, wanted, size_t(end - near)));
        const char *stop = hit ? hit : end;
        m_pos += stop - p;
        p = stop;
        return hit != nullptr;
    };

    switch (m_state) {
    case BetweenTokens:
        m_fragment.setStartPos(m_pos);
        m_state = *p == '<' ? AfterLt : Text;
        break;
    case Text:
        if (!skipTo('<'))
            return true;
        m_fragment.setEndPos(m_pos - 1);
        if (!m_handler.characters(m_fragment))
            return handlerFailed();
        m_fragment.setStartPos(m_pos);
        m_state = AfterLt;
        break;
    case AfterLt:
        switch (*p) {
        case '!':
            m_state = AfterLtBang;
            break;
        case '/':
            m_elementName.clear();
            m_state = EndTagName;
            break;
        case '?':
            m_elementName.clear();
            m_state = PiTarget;
            break;
        default:
            m_elementName.clear();
            m_elementName.append(*p);
            m_state = ElementName;
            break;
        }
        break;
    case PiTarget:
        if (!appendNameRun(m_elementName, EndsPiTarget, p, end, m_pos))
            return true;
        if (isWhitespace(*p))
            m_state = PiData;
        else if (*p == ':')
            m_elementName.appendColon();
        else // "?"
            m_state = PiQuestion;
        break;
    case PiData:
        if (!skipTo('?'))
            return true;
        m_state = PiQuestion;
        break;
    case PiQuestion:
        if (*p == '>') {
            m_fragment.setEndPos(m_pos);
            if (!m_handler.processingInstruction(m_elementName, m_fragment))
                return handlerFailed();
            m_state = BetweenTokens;
        } else if (*p != '?') {
            m_state = PiData;
        }
        break;
    case ElementName:
        if (!appendNameRun(m_elementName, EndsElementName, p, end, m_pos))
            return true;
        if (isWhitespace(*p)) {
            if (!m_handler.startElementStart(m_elementName, m_fragment.getStartPos()))
                return handlerFailed();
            m_state = InStartTag;
        } else if (*p == '/') {
            if (!m_handler.startElementStart(m_elementName, m_fragment.getStartPos()))
                return handlerFailed();
            m_fragment.setStartPos(m_pos);
            m_state = AfterSlash;
        } else if (*p == '>') {
            if (!m_handler.startElementStart(m_elementName, m_fragment.getStartPos()) ||
                !m_handler.startElementEnd(m_pos, false))
                return handlerFailed();
            m_state = BetweenTokens;
        } else { // ":"
            m_elementName.appendColon();
        }
        break;
    case EndTagName:
        if (!appendNameRun(m_elementName, EndsEndTagName, p, end, m_pos))
            return true;
        if (*p == '>') {
            m_fragment.setEndPos(m_pos);
            if (!m_handler.endElement(m_elementName, m_fragment))
                return handlerFailed();
            m_state = BetweenTokens;
        } else { // ":"
            m_elementName.appendColon();
        }
        break;
    case InStartTag:
        while (isWhitespace(*p)) {
            ++m_pos;
            if (++p == end)
                return true;
        }
        if (*p == '/') {
            m_fragment.setStartPos(m_pos);
            m_state = AfterSlash;
        } else if (*p == '>') {
            if (!m_handler.startElementEnd(m_pos, false))
                return handlerFailed();
            m_state = BetweenTokens;
        } else {
            m_fragment.setStartPos(m_pos);
            m_attributeName.clear();
            m_attributeName.append(*p);
            m_state = AttributeName;
        }
        break;
    case AttributeName:
        if (!appendNameRun(m_attributeName, EndsAttributeName, p, end, m_pos))
            return true;
        if (isWhitespace(*p))
            m_state = AfterAttributeName;
        else if (*p == ':')
            m_attributeName.appendColon();
        else // "="
            m_state = BeforeAttributeValue;
        break;
    case AfterAttributeName:
        if (*p == '=')
            m_state = BeforeAttributeValue;
        else if (!isWhitespace(*p))
            return fail(QT_TR_NOOP("expected whitespace or a the '=' character in an attribute "
                                   "list to delimit an attribute value but got '%1'"),
                        *p);
        break;
    case BeforeAttributeValue:
        if (*p == '"' || *p == '\'') {
            m_fragment.setStartPos(m_strip ? m_pos + 1 : m_pos);
            m_quote = *p;
            m_state = AttributeValue;
        } else if (!isWhitespace(*p)) {
            return fail(QT_TR_NOOP("expected whitespace or a quote character in an attribute list "
                                   "to start an attribute value but got '%1'"),
                        *p);
        }
        break;
    case AttributeValue:
        if (!skipTo(m_quote))
            return true;
        m_fragment.setEndPos(m_strip ? m_pos - 1 : m_pos);
        if (!m_handler.attribute(m_attributeName, m_fragment))
            return handlerFailed();
        m_state = InStartTag;
        break;
    case AfterLtBang:
        if (*p == '-')
            m_state = AfterLtBangDash;
        else if (*p == 'D')
            m_state = Doctype;
        else
            return fail(QT_TR_NOOP("expected '-' to follow \"<!\" but got '%1'"), *p);
        break;
    case AfterLtBangDash:
        if (*p != '-')
            return fail(QT_TR_NOOP("expected '-' to follow \"<!-\" but got '%1'"), *p);
        m_state = Comment;
        break;
    case Comment:
        if (!skipTo('-'))
            return true;
        m_state = CommentDash;
        break;
    case CommentDash:
        m_state = *p == '-' ? CommentDashDash : Comment;
        break;
    case CommentDashDash:
        if (*p != '>')
            return fail(
                QT_TR_NOOP("expected '>' to follow \"--\" at end of a comment but got '%1'"), *p);
        m_fragment.setEndPos(m_pos);
        if (!m_handler.comment(m_fragment))
            return handlerFailed();
        m_state = BetweenTokens;
        break;
    case Doctype:
        if (!skipTo('>'))
            return true;
        m_fragment.setEndPos(m_pos);
        if (!m_handler.doctypedecl(m_fragment))
            return handlerFailed();
        m_state = BetweenTokens;
        break;
    case AfterSlash:
        if (*p != '>')
            return fail(QT_TR_NOOP("expected '>' to follow '/' at the end of element tag but got "
                                   "'%1'"),
                        *p);
        if (!m_handler.startElementEnd(m_pos, true))
            return handlerFailed();
        m_fragment.setEndPos(m_pos);
        if (!m_handler.endElement(m_elementName, m_fragment))
            return handlerFailed();
        m_state = BetweenTokens;
        break;
    }
    ++p;
    ++m_pos;
    return true;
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
    return true;
}

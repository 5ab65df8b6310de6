/*
 * Keeps what a half-read token needs in members, so that parse() can stop at the end of one buffer
 * and go on in the next: the state, the element and attribute names, the fragment and the quote
 * character. Results go to the content handler, while an error stays behind as text for
 * errorString().
 */
#pragma once

#include "plxmlcontentfragment.h"
#include "plxmlname.h"

#include <QCoreApplication>

class PLXmlContentHandler;
class QTextCodec;

// Incremental byte-level tokenizer of report streams. Buffers of any size are
// fed with parse(); a token may be split anywhere between two buffers.
class PLARN_EXPORT PLXmlFastReader
{
    Q_DECLARE_TR_FUNCTIONS(PLXmlFastReader)

public:
    PLXmlFastReader(PLXmlContentHandler &handler, bool buffered);
    Q_DISABLE_COPY(PLXmlFastReader)

    bool parse(const char *data, int offset, int length);

    QString errorString() const { return m_error; }
    // Null until a codec has been set, as the reader starts without one.
    QTextCodec *getCodec() const { return m_codec; }
    qint64 getCurrentPosition() const { return m_pos; }
    bool isBuffered() const { return m_buffered; }
    void setStripAttributeValues(bool strip) { m_strip = strip; }

private:
    enum State : quint8 {
        BetweenTokens,
        AfterLt,
        PiTarget,
        PiData,
        PiQuestion,
        ElementName,
        EndTagName,
        Text,
        InStartTag,
        AttributeName,
        AfterAttributeName,
        BeforeAttributeValue,
        AttributeValue,
        AfterLtBang,
        AfterLtBangDash,
        Comment,
        CommentDash,
        CommentDashDash,
        Doctype,
        AfterSlash,
    };

    // Takes the read pointer by reference, so one call can move it over several bytes.
    bool step(const char *&p, const char *end);
    bool fail(const char *text, char byte);
    bool handlerFailed();
    bool withinBounds();

    // Held by reference: the handler has to outlive the reader.
    PLXmlContentHandler &m_handler;
    PLXmlContentFragment m_fragment;
    qint64 m_pos = 0;
    QTextCodec *m_codec = nullptr;
    State m_state = BetweenTokens;
    PLXmlName m_elementName;
    PLXmlName m_attributeName;
    QString m_error;
    char m_quote = '"';
    bool m_buffered;
    bool m_strip = true;
};

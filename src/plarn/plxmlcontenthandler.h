#pragma once

#include "plarn_global.h"

#include <QString>

class PLXmlName;
class PLXmlContentFragment;

// Receives the tokens of PLXmlFastReader. Every call but errorString returns
// false to stop the reader; errorString then explains why.
class PLARN_EXPORT PLXmlContentHandler
{
public:
    virtual ~PLXmlContentHandler();

    virtual bool processingInstruction(const PLXmlName &target,
                                       const PLXmlContentFragment &fragment) = 0;
    virtual bool startElementStart(const PLXmlName &name, qint64 startPos) = 0;
    virtual bool attribute(const PLXmlName &name, const PLXmlContentFragment &value) = 0;
    virtual bool startElementEnd(qint64 endPos, bool emptyElement) = 0;
    virtual bool characters(const PLXmlContentFragment &text) = 0;
    virtual bool endElement(const PLXmlName &name, const PLXmlContentFragment &fragment) = 0;
    virtual bool comment(const PLXmlContentFragment &fragment) = 0;
    virtual bool doctypedecl(const PLXmlContentFragment &fragment) = 0;
    virtual QString errorString() const = 0;

    // Expands the predefined entities and numeric character references.
    static QString decodeCharacterReferences(const QString &text);
};

#pragma once

#include "plarn_global.h"

#include <QString>

class QTextCodec;

// A run of bytes that knows how to become text.
class PLARN_EXPORT PLByteSequence
{
public:
    PLByteSequence() = default;
    virtual ~PLByteSequence();
    Q_DISABLE_COPY(PLByteSequence)

    virtual const char *getBytes() const = 0;
    virtual int getSize() const = 0;
    virtual void setCodec(QTextCodec *codec);

    QTextCodec *codec() const { return m_codec; }
    bool matches(const char *bytes, int length) const;
    QString toString() const;

protected:
    QTextCodec *m_codec = nullptr;
};

#include "plbytesequence.h"

#include <QTextCodec>

#include <cstring>

PLByteSequence::~PLByteSequence() = default;

void PLByteSequence::setCodec(QTextCodec *codec)
{
    m_codec = codec;
}

bool PLByteSequence::matches(const char *bytes, int length) const
{
    const int size = getSize();
    return size == length && (size == 0 || std::memcmp(getBytes(), bytes, size_t(size)) == 0);
}

QString PLByteSequence::toString() const
{
    if (m_codec)
        return m_codec->toUnicode(getBytes(), getSize());
    return QString::fromUtf8(getBytes(), getSize());
}

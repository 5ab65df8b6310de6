/*
 * Cuts a name at its recorded colon without copying: both fragments work out pointer and length
 * from the owning name at each call, so they follow appends and clear().
 */
#include "plxmlname.h"

PLXmlName::PLXmlName()
    : m_prefix(*this)
    , m_name(*this)
{}

void PLXmlName::appendColon()
{
    // Taken before the append, so it is the colon's own position; a later colon replaces it, and
    // a:b:c gets the prefix a:b.
    m_colonIndex = getSize();
    append(':');
}

void PLXmlName::setCodec(QTextCodec *codec)
{
    PLByteArray::setCodec(codec);
    m_prefix.setCodec(codec);
    m_name.setCodec(codec);
}

const char *PLXmlName::PLXmlPrefixFragment::getBytes() const
{
    return m_name.colonIndex() < 0 ? nullptr : m_name.getBytes();
}

int PLXmlName::PLXmlPrefixFragment::getSize() const
{
    return m_name.colonIndex() < 0 ? 0 : m_name.colonIndex();
}

const char *PLXmlName::PLXmlNameFragment::getBytes() const
{
    return m_name.colonIndex() < 0 ? m_name.getBytes()
                                   : m_name.getBytes() + m_name.colonIndex() + 1;
}

int PLXmlName::PLXmlNameFragment::getSize() const
{
    // svg:rect has 8 bytes and its colon at 3, which leaves 8 - 3 - 1 = 4.
    return m_name.colonIndex() < 0 ? m_name.getSize() : m_name.getSize() - m_name.colonIndex() - 1;
}

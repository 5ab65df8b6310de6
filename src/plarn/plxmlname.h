/*
 * Stores a qualified name once, in the byte array it derives from, and offers prefix and local
 * part as views on it; without a colon the prefix is empty and the name is the whole text.
 */
#pragma once

#include "plbytearray.h"

// An XML name as read from the stream; the prefix is everything before the
// last ":".
class PLARN_EXPORT PLXmlName : public PLByteArray
{
public:
    class PLARN_EXPORT PLXmlPrefixFragment : public PLByteSequence
    {
    public:
        explicit PLXmlPrefixFragment(const PLXmlName &name)
            : m_name(name)
        {}
        const char *getBytes() const override;
        int getSize() const override;

    private:
        const PLXmlName &m_name;
    };

    class PLARN_EXPORT PLXmlNameFragment : public PLByteSequence
    {
    public:
        explicit PLXmlNameFragment(const PLXmlName &name)
            : m_name(name)
        {}
        const char *getBytes() const override;
        int getSize() const override;

    private:
        const PLXmlName &m_name;
    };

    PLXmlName();

    // Colons that separate a prefix have to come through here: one passed to append() is not
    // recorded and stays part of the name.
    void appendColon();
    void clear() override
    {
        PLByteArray::clear();
        // Without this a reused name would be cut at the colon of the one before.
        m_colonIndex = -1;
    }
    void setCodec(QTextCodec *codec) override;

    const PLByteSequence &getQName() const { return *this; }
    const PLByteSequence &getPrefix() const { return m_prefix; }
    const PLByteSequence &getName() const { return m_name; }
    int colonIndex() const { return m_colonIndex; }

private:
    int m_colonIndex = -1;
    PLXmlPrefixFragment m_prefix;
    PLXmlNameFragment m_name;
};

/*
 * Builds text in a heap buffer that is terminated again after each append, so data() can be read
 * as a C string between calls. The formatter walks the format once, gathers each specification
 * into a Spec, writes integers with its own digit code and leaves floating-point values to the C
 * library. Its output goes through the append overloads, which grow the buffer first, so a pointer
 * taken from data() may be stale after an append.
 */
#include "textbuffer.h"

#include "memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr std::uint64_t kInitialCapacity = 4096;
constexpr int kMaxFloatText = 256;

struct Spec
{
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    int width = 0;
    // Negative when the format gives none; only the floating-point conversions use it.
    int precision = -1;
    bool wide = false; // 64-bit argument
    // Set by the length letter P: "%Px" writes a 64-bit value with "0x" in front.
    bool hexPrefix = false;
};

void appendNumber(TextBuffer &out, const Spec &spec, std::uint64_t magnitude, bool negative,
                  bool isSigned, int base, bool upper, const char *prefix)
{
    const char *digitsOf = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Enough for the two bases used here: 64 bits take at most 20 decimal or 16 hexadecimal
    // digits.
    char digits[24];
    int n = 0;
    // Digits come out lowest first and are written back to front below; testing at the end gives
    // zero its one digit.
    do {
        digits[n++] = digitsOf[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);

    char sign = 0;
    if (negative)
        sign = '-';
    else if (isSigned && spec.plus)
        sign = '+';
    else if (isSigned && spec.space)
        sign = ' ';
    const int prefixLength = static_cast<int>(std::strlen(prefix));
    // Sign and prefix count towards the width: 42 under "%+06d" leaves 6 - 2 - 1 = 3 zeros, giving
    // "+00042". Zeros go after the sign and prefix, spaces before them.
    int pad = spec.width - n - (sign ? 1 : 0) - prefixLength;
    if (pad < 0)
        pad = 0;

    if (!spec.left && !spec.zero)
        for (int i = 0; i < pad; ++i)
            out.append(' ');
    if (sign)
        out.append(sign);
    out.append(prefix);
    if (!spec.left && spec.zero)
        for (int i = 0; i < pad; ++i)
            out.append('0');
    while (n > 0)
        out.append(digits[--n]);
    if (spec.left)
        for (int i = 0; i < pad; ++i)
            out.append(' ');
}

void appendFloat(TextBuffer &out, const Spec &spec, char conversion, double value)
{
    // Rebuild the conversion specification for the C library.
    char format[64];
    int n = 0;
    format[n++] = '%';
    if (spec.left)
        format[n++] = '-';
    if (spec.zero)
        format[n++] = '0';
    if (spec.plus)
        format[n++] = '+';
    if (spec.space)
        format[n++] = ' ';
    n += std::snprintf(format + n, sizeof format - n, "%d", spec.width);
    if (spec.precision >= 0)
        n += std::snprintf(format + n, sizeof format - n, ".%d", spec.precision);
    format[n++] = conversion;
    format[n] = '\0';

    char text[kMaxFloatText + 1];
    const int written = std::snprintf(text, sizeof text, format, value);
    // snprintf returns the length of the uncut text, which can exceed the array, so the count is
    // capped at what was really written.
    if (written > 0)
        out.append(text,
                   static_cast<std::uint64_t>(written < kMaxFloatText ? written : kMaxFloatText));
}

int readNumber(const char *&p)
{
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        // From 100000 on, further digits are skipped but not added, which rules out overflow:
        // "1234567" gives 123456.
        if (value < 100000)
            value = value * 10 + (*p - '0');
        ++p;
    }
    return value;
}
} // namespace

TextBuffer::TextBuffer()
    : m_capacity(kInitialCapacity)
    , m_data(static_cast<char *>(wendrelAlloc(kInitialCapacity)))
{
    m_data[0] = '\0';
}

TextBuffer::~TextBuffer()
{
    std::free(m_data);
}

// Keeps the capacity, so a reused buffer allocates again only when it outgrows it.
void TextBuffer::reset()
{
    m_length = 0;
    m_data[0] = '\0';
}

void TextBuffer::reserve(std::uint64_t need)
{
    if (need <= m_capacity)
        return;
    // Doubling keeps many small appends cheap; a larger need is met exactly, so 10000 bytes wanted
    // at capacity 4096 give 10000, not 8192.
    std::uint64_t grown = m_capacity * 2;
    if (grown < need)
        grown = need;
    m_data = static_cast<char *>(wendrelResize(m_data, grown));
    m_capacity = grown;
}

void TextBuffer::append(char c)
{
    reserve(m_length + 2);
    m_data[m_length++] = c;
    m_data[m_length] = '\0';
}

// The bytes must not lie in this buffer, as reserve may move it before they are copied.
void TextBuffer::append(const char *bytes, std::uint64_t count)
{
    reserve(m_length + count + 1);
    std::memcpy(m_data + m_length, bytes, count);
    m_length += count;
    m_data[m_length] = '\0';
}

void TextBuffer::append(const char *text)
{
    if (text)
        append(text, std::strlen(text));
}

void TextBuffer::appendFormat(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    appendFormatV(format, args);
    va_end(args);
}

void TextBuffer::appendFormatV(const char *format, va_list args)
{
    if (!format)
        return;
    for (const char *p = format; *p; ++p) {
        if (*p != '%') {
            append(*p);
            continue;
        }
        ++p;
        if (!*p) {
            append('%');
            return;
        }
        if (*p == '%') {
            append('%');
            continue;
        }
        Spec spec;
        for (;; ++p) {
            if (*p == '-')
                spec.left = true;
            else if (*p == '0')
                spec.zero = true;
            else if (*p == '+')
                spec.plus = true;
            else if (*p == ' ')
                spec.space = true;
            else
                break;
        }
        // Left alignment overrides zero padding, as in printf.
        if (spec.left)
            spec.zero = false;
        spec.width = readNumber(p);
        if (*p == '.') {
            ++p;
            spec.precision = readNumber(p);
        }
        // The letter l is accepted but does not widen: a 64-bit argument needs z, t, q or P, as in
        // "%qu".
        for (;; ++p) {
            if (*p == 'z' || *p == 't' || *p == 'q') {
                spec.wide = true;
            } else if (*p == 'P') {
                spec.wide = true;
                spec.hexPrefix = true;
            } else if (*p != 'l') {
                break;
            }
        }
        const char conversion = *p;
        switch (conversion) {
        // Returning here keeps the outer loop from stepping past the end of the format.
        case '\0':
            append('%');
            return;
        case 'c':
            append(static_cast<char>(va_arg(args, int)));
            break;
        case 'd':
        case 'i': {
            const std::int64_t v = spec.wide ? va_arg(args, std::int64_t) : va_arg(args, int);
            // Negating as unsigned also covers the lowest 64-bit value, whose magnitude has no
            // signed form.
            const std::uint64_t magnitude =
                v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            appendNumber(*this, spec, magnitude, v < 0, true, 10, false, "");
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            const std::uint64_t v =
                spec.wide ? va_arg(args, std::uint64_t) : va_arg(args, unsigned int);
            const bool hex = conversion != 'u';
            appendNumber(*this, spec, v, false, false, hex ? 16 : 10, conversion == 'X',
                         hex && spec.hexPrefix ? "0x" : "");
            break;
        }
        case 'p': {
            const auto v = reinterpret_cast<std::uintptr_t>(va_arg(args, void *));
            appendNumber(*this, spec, v, false, false, 16, false, "0x");
            break;
        }
        case 's':
            append(va_arg(args, const char *));
            break;
        case 'e':
        case 'f':
        case 'g':
            appendFloat(*this, spec, conversion, va_arg(args, double));
            break;
        default:
            // An unknown conversion loses its flags and width and takes no argument: "%5y" gives
            // "%y".
            append('%');
            append(conversion);
            break;
        }
    }
}

#pragma once

#include <cstdarg>
#include <cstdint>

// Growable text with the updater's own printf-style formatter (the log body
// of every message goes through it).
class TextBuffer
{
public:
    TextBuffer();
    ~TextBuffer();
    TextBuffer(const TextBuffer &) = delete;
    TextBuffer &operator=(const TextBuffer &) = delete;

    void reset();
    void append(char c);
    void append(const char *bytes, std::uint64_t count);
    void append(const char *text);
    void appendFormat(const char *format, ...);
    void appendFormatV(const char *format, va_list args);

    const char *data() const { return m_data; }
    std::uint64_t length() const { return m_length; }
    std::uint64_t capacity() const { return m_capacity; }

private:
    void reserve(std::uint64_t need);

    std::uint64_t m_length = 0;
    std::uint64_t m_capacity = 0;
    char *m_data = nullptr;
};

#include "terminal/settingsmemory.h"

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void fatal_error(const char *format, ...)
{
    std::fputs("FATAL ERROR: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    // Nothing is saved or torn down: the state that got us here is not to be
    // trusted.
    std::_Exit(1);
}

void fatal_out_of_memory()
{
    fatal_error("Out of memory");
}

void *checked_alloc(std::size_t count, std::size_t size)
{
    if (size == 0)
        fatal_error("eltsize > 0");
    if (count > SIZE_MAX / size)
        fatal_out_of_memory();
    std::size_t bytes = count * size;
    if (bytes == 0)
        bytes = 1;
    void *block = std::malloc(bytes);
    if (!block)
        fatal_out_of_memory();
    return block;
}

void wipe_block(void *block, std::size_t size)
{
    volatile unsigned char *p = static_cast<volatile unsigned char *>(block);
    while (size--)
        *p++ = 0;
}

void *grow_array(void *block, std::size_t *capacity, std::size_t eltsize, std::size_t oldlen,
                 std::size_t extra, bool private_mode)
{
    if (eltsize == 0)
        fatal_error("eltsize > 0");
    const std::size_t maxsize = SIZE_MAX / eltsize;
    const std::size_t oldsize = *capacity;
    if (oldsize > maxsize)
        fatal_error("oldsize <= maxsize");
    if (oldlen > maxsize)
        fatal_error("oldlen <= maxsize");
    if (extra > maxsize - oldlen)
        fatal_error("extralen <= maxsize - oldlen");
    const std::size_t wanted = oldlen + extra;
    if (oldsize > wanted)
        return block;

    // At least one element more than asked for, so that a text always has
    // room for its terminating zero.
    std::size_t increment = wanted - oldsize + 1;
    if (increment < 256 / eltsize)
        increment = 256 / eltsize;
    if (increment < oldsize / 16)
        increment = oldsize / 16;
    const std::size_t newsize = increment > maxsize - oldsize ? maxsize : oldsize + increment;

    void *grown;
    if (private_mode) {
        grown = std::malloc(newsize * eltsize);
        if (!grown)
            fatal_out_of_memory();
        if (block) {
            std::memcpy(grown, block, oldsize * eltsize);
            wipe_block(block, oldsize * eltsize);
            std::free(block);
        }
    } else {
        if (newsize * eltsize > std::size_t(INT_MAX))
            fatal_out_of_memory();
        grown = std::realloc(block, newsize * eltsize);
        if (!grown)
            fatal_out_of_memory();
    }
    *capacity = newsize;
    return grown;
}

static char *format_new_string_va(const char *format, va_list args)
{
    std::size_t capacity = 0;
    char *buffer = static_cast<char *>(grow_array(nullptr, &capacity, 1, 0, 511, false));
    for (;;) {
        va_list again;
        va_copy(again, args);
        const int length = std::vsnprintf(buffer, capacity, format, again);
        va_end(again);
        if (length >= 0 && std::size_t(length) < capacity)
            return buffer;
        if (length < 0)
            buffer = static_cast<char *>(grow_array(buffer, &capacity, 1, capacity, 1, false));
        else
            buffer = static_cast<char *>(grow_array(buffer, &capacity, 1, 0, length, false));
    }
}

char *format_new_string(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    char *text = format_new_string_va(format, args);
    va_end(args);
    return text;
}

char *duplicate_text(const char *text)
{
    if (!text)
        return nullptr;
    const std::size_t length = std::strlen(text);
    char *copy = static_cast<char *>(checked_alloc(length + 1, 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}

char *concat_texts(const char *first, ...)
{
    std::size_t length = 0;
    va_list args;
    va_start(args, first);
    for (const char *part = first; part; part = va_arg(args, const char *))
        length += std::strlen(part);
    va_end(args);

    char *text = static_cast<char *>(checked_alloc(length + 1, 1));
    char *p = text;
    va_start(args, first);
    for (const char *part = first; part; part = va_arg(args, const char *)) {
        const std::size_t n = std::strlen(part);
        std::memcpy(p, part, n);
        p += n;
    }
    va_end(args);
    *p = '\0';
    return text;
}

bool parse_decimal(const char *text, int *value, const char **end)
{
    const char *p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p < '0' || *p > '9') {
        *value = 0;
        if (end)
            *end = text;
        return false;
    }
    // Past INT_MAX the number only saturates, so it stops growing.
    long long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (n <= INT_MAX)
            n = n * 10 + (*p - '0');
    }
    if (negative)
        n = -n;
    *value = n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : int(n);
    if (end)
        *end = p;
    return true;
}

string_builder *string_builder_new()
{
    auto *builder = static_cast<string_builder *>(checked_alloc(1, sizeof(string_builder)));
    builder->capacity = 0;
    builder->private_mode = false;
    builder->text = static_cast<char *>(grow_array(nullptr, &builder->capacity, 1, 0, 511, false));
    builder->text[0] = '\0';
    builder->length = 0;
    return builder;
}

void string_builder_append(string_builder *builder, const char *bytes, std::size_t length)
{
    builder->text = static_cast<char *>(grow_array(builder->text, &builder->capacity, 1,
                                                   builder->length, length, builder->private_mode));
    std::memcpy(builder->text + builder->length, bytes, length);
    builder->length += length;
    builder->text[builder->length] = '\0';
}

void string_builder_append_text(string_builder *builder, const char *text)
{
    string_builder_append(builder, text, std::strlen(text));
}

void string_builder_append_char(string_builder *builder, char c)
{
    string_builder_append(builder, &c, 1);
}

char *string_builder_take(string_builder *builder)
{
    char *text = builder->text;
    std::free(builder);
    return text;
}

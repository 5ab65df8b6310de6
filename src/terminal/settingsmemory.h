// Allocation, text and fatal-exit routines of the terminal settings model.
// None of them returns a failure: memory that cannot be had ends the process.
#pragma once

#include <cstddef>

#if defined(__GNUC__)
#define SETTINGS_PRINTF(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define SETTINGS_PRINTF(fmt, first)
#endif

// Writes "FATAL ERROR: ", the message and a line feed to standard error and
// ends the process with status 1, without cleaning anything up.
[[noreturn]] void fatal_error(const char *format, ...) SETTINGS_PRINTF(1, 2);
[[noreturn]] void fatal_out_of_memory();

// count x size bytes (1 byte for none); size must be at least 1.
void *checked_alloc(std::size_t count, std::size_t size);

// Room for oldlen + extra elements of eltsize bytes in block, whose capacity
// (in elements) is updated. A private block is moved to a new one and the old
// bytes are wiped before they are freed.
void *grow_array(void *block, std::size_t *capacity, std::size_t eltsize, std::size_t oldlen,
                 std::size_t extra, bool private_mode);

// Zero bytes that the compiler may not leave out.
void wipe_block(void *block, std::size_t size);

// A new text the caller frees.
char *format_new_string(const char *format, ...) SETTINGS_PRINTF(1, 2);
char *duplicate_text(const char *text);
// The texts up to the first absent one, joined.
char *concat_texts(const char *first, ...);

// A decimal number after leading blanks and an optional sign, up to the first
// non-digit; numbers past 32 bits saturate. False (and 0) without digits.
// end, when given, receives where the number stopped.
bool parse_decimal(const char *text, int *value, const char **end);

struct string_builder
{
    std::size_t capacity;
    char *text;
    std::size_t length;
    bool private_mode;
};

string_builder *string_builder_new();
void string_builder_append(string_builder *builder, const char *bytes, std::size_t length);
void string_builder_append_text(string_builder *builder, const char *text);
void string_builder_append_char(string_builder *builder, char c);
// The caller takes the text; the builder is freed.
char *string_builder_take(string_builder *builder);

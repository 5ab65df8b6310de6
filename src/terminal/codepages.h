// The character sets of the translation setting ("LineCodePage"): the list the
// settings page offers, the code page a typed text names and the canonical
// name of a code page.
#pragma once

// Code-page values besides the system's page numbers (1 to 65535).
enum {
    CP_UTF8 = 65001,
    CP_FONT_ENCODING = -1,
    CP_UNKNOWN = -2,
    CP_MULTIBYTE = -3,
    // Plus the entry's position: a character set the table defines itself.
    CP_TABLE_BASE = 65536,
};

struct code_page_entry
{
    const char *name;
    // 65001 UTF-8, -1 the font's own encoding, 0 defined by upper_half.
    int number;
    // The characters 128 to 255 as Unicode; present only for number 0.
    const unsigned short *upper_half;
};

constexpr int CODE_PAGE_COUNT = 36;
extern const code_page_entry code_page_table[CODE_PAGE_COUNT];

// An absent or empty text is UTF-8; CP_UNKNOWN or CP_MULTIBYTE when the text
// names nothing usable.
int decode_code_page(const char *text);
// The name shown and stored for a value; empty for none. The text may live in
// a buffer that the next call overwrites.
const char *code_page_name(int codepage);

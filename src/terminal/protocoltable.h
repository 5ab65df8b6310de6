// The connection protocols the terminal program offers, in the order the
// settings pages show them. Raw (0) and serial lines (5) have no entry.
#pragma once

struct protocol_entry
{
    const char *settings_name;
    const char *display_name;
    int number;
    int default_port;
    // PROTOCOL_FLAG_NO_RESIZE and others the settings pages do not read.
    int flags;
};

// The terminal may not be resized while a session of the protocol runs.
constexpr int PROTOCOL_FLAG_NO_RESIZE = 1;

constexpr int PROTOCOL_COUNT = 5;
extern const protocol_entry protocol_table[PROTOCOL_COUNT];

// The entry of a protocol number, or absent.
const protocol_entry *find_protocol(int number);

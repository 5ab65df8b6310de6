// The text forms of the settings that are more than one number or text:
// maps, preference lists of algorithm names, fonts, file names and clipboard
// actions, written through a settings writer and read into the store.
#pragma once

#include "terminal/uxstore.h"

struct settings_store;

struct preference_name_entry
{
    const char *name;
    int v;
    // The identifier this one is placed beside when a stored list lacks it;
    // -1 for none.
    int vrel;
    // Negative: at the end, or before vrel; otherwise at the front, or after it.
    int where;
};

extern const preference_name_entry cipher_names[8];
extern const preference_name_entry kex_names[11];
extern const preference_name_entry hostkey_names[6];
// No entries: its list is written empty and reads as nothing.
extern const preference_name_entry *const gsslib_names;
constexpr int gsslib_name_count = 0;

// Clipboard-action codes.
enum { CLIPUI_NONE = 0, CLIPUI_IMPLICIT = 1, CLIPUI_EXPLICIT = 2, CLIPUI_CUSTOM = 3 };

// A new text: the stored one, else "COM1" for "SerialLine", else a copy of def.
char *read_text_setting(settings_reader *reader, const char *name, const char *def);
void read_file_setting(settings_reader *reader, const char *name, settings_store *store, int key);
// All four values, or the default font as a whole.
void read_font_setting(settings_reader *reader, const char *name, settings_store *store, int key);

void write_map_setting(settings_writer *writer, const char *name, settings_store *store, int key,
                       bool with_values);
// False when the reader lacks the name; the map is emptied either way.
bool read_map_setting(settings_reader *reader, const char *name, settings_store *store, int key);

void write_preference_list(settings_writer *writer, const char *name,
                           const preference_name_entry *table, int size, settings_store *store,
                           int key);
// Positions 0 to size - 1 of key: the known names in the text's order, then
// the missing ones placed by the table.
void parse_preference_list(const char *text, const preference_name_entry *table, int size,
                           settings_store *store, int key);

void write_clipboard_action(settings_writer *writer, const char *name, settings_store *store,
                            int codekey, int textkey);
void read_clipboard_action(settings_reader *reader, const char *name, int defcode,
                           settings_store *store, int codekey, int textkey);

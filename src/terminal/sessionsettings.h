// The session settings record: every setting of a store as one flat list of
// named values, in one fixed order. It is the registry session the terminal
// program loads, the text of a saved session and the text from which a
// shortcut's differences from the defaults are taken.
#pragma once

#include "terminal/uxstore.h"

struct settings_store;

// The store must hold every key of the record, as a loaded store does.
void save_session_settings(settings_writer *writer, settings_store *store);
// Sets every key of the record; what the reader lacks takes its default.
void load_session_settings(settings_reader *reader, settings_store *store);
// A file that does not open gives the defaults; true either way.
bool load_session_settings_from_file(const char *path, settings_store *store);
// A host to connect to, or a serial line to open.
bool store_is_launchable(settings_store *store);

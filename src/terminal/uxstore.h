// Storage under the session settings record: named text and number values
// written as key=value lines (and to a registry key when the writer has one),
// and read back from the lines of a device by name.
#pragma once

class QIODevice;
class QString;
class RegistryKey;
struct font_setting;
struct tree234;

struct settings_writer
{
    QIODevice *stream;
    // The stream is an in-memory text of the writer's own, discarded on close.
    bool owns_stream;
    // Owned; may be absent.
    RegistryKey *key;
    // Told of every value left out because it holds a line break: the
    // setting's name, and the entry's key for an entry of a map (else
    // absent). May be absent.
    void (*left_out)(void *context, const char *name, const char *entry);
    void *left_out_context;
    // A write or flush of the stream failed: close stores nothing.
    bool failed;
};

struct settings_pair
{
    char *key;
    char *value;
};

// Pairs ordered by compare_key_texts; an absent reader is an empty one.
using settings_reader = tree234;

// Each value is one line of the text form: a value with a line feed or a
// carriage return in it cannot be written.
bool has_line_break(const char *text);

// Over a device open for writing; a QSaveFile is committed on close.
settings_writer *open_writer_on_device(QIODevice *device);
// Takes the key; the lines go to an in-memory text that close discards.
settings_writer *open_writer_on_registry_key(RegistryKey *key);
// A text with a line break is left out, from the registry key too.
void write_text_setting(settings_writer *writer, const char *name, const char *text);
void write_number_setting(settings_writer *writer, const char *name, int value);
void write_font_setting(settings_writer *writer, const char *name, const font_setting *font);
// Closes (or commits) the device, or discards the own text, and closes the
// key; false when the file or the key could not store the values, and then
// error (may be null) says why where that is known. A file that is not
// committed keeps what it held.
bool close_writer(settings_writer *writer, QString *error = nullptr);

int compare_key_texts(void *a, void *b);
// The key=value lines of the device, the first of each key; absent device: empty.
settings_reader *open_reader(QIODevice *device);
// A copy the caller frees, or absent.
char *read_text_value(settings_reader *reader, const char *name);
int read_number_value(settings_reader *reader, const char *name, int def);
void free_reader(settings_reader *reader);

#include "terminal/settingsencodings.h"

#include "terminal/settingsmemory.h"
#include "terminal/settingsstore.h"

#include <climits>
#include <cstdlib>
#include <cstring>

// Placement of a name that a stored list lacks.
enum { AT_END = -1, AT_FRONT = 1, BEFORE = -1, AFTER = 1 };

const preference_name_entry cipher_names[8] = {
    {"aes", 3, -1, AT_END},      {"chacha20", 6, 3, AFTER},  {"aesgcm", 7, 6, AFTER},
    {"3des", 1, -1, AT_END},     {"WARN", 0, -1, AT_END},    {"des", 4, -1, AT_END},
    {"blowfish", 2, -1, AT_END}, {"arcfour", 5, -1, AT_END},
};

const preference_name_entry kex_names[11] = {
    {"ntru-curve25519", 10, -1, AT_FRONT},
    {"ecdh", 9, -1, AT_FRONT},
    {"dh-gex-sha1", 7, -1, AT_END},
    {"dh-group14-sha1", 2, -1, AT_END},
    {"dh-group1-sha1", 1, 0, AFTER},
    {"rsa", 8, 0, BEFORE},
    {"dh-group15-sha512", 3, 2, BEFORE},
    {"dh-group16-sha512", 4, 3, BEFORE},
    {"dh-group17-sha512", 5, 4, AFTER},
    {"dh-group18-sha512", 6, 5, AFTER},
    {"WARN", 0, -1, AT_END},
};

const preference_name_entry hostkey_names[6] = {
    {"ed25519", 4, -1, AT_FRONT}, {"ed448", 5, -1, AT_FRONT}, {"ecdsa", 3, -1, AT_END},
    {"dsa", 2, -1, AT_END},       {"rsa", 1, -1, AT_END},     {"WARN", 0, -1, AT_END},
};

const preference_name_entry *const gsslib_names = nullptr;

char *read_text_setting(settings_reader *reader, const char *name, const char *def)
{
    if (char *stored = read_text_value(reader, name))
        return stored;
    if (std::strcmp(name, "SerialLine") == 0)
        return duplicate_text("COM1");
    return duplicate_text(def);
}

void read_file_setting(settings_reader *reader, const char *name, settings_store *store, int key)
{
    char *path = read_text_value(reader, name);
    if (!path)
        path = duplicate_text(std::strcmp(name, "LogFileName") == 0 ? "trltty.log" : "");
    const file_setting file{path};
    store_set_file(store, key, &file);
    std::free(path);
}

void read_font_setting(settings_reader *reader, const char *name, settings_store *store, int key)
{
    char *face = read_text_setting(reader, name, nullptr);
    char *boldName = concat_texts(name, "IsBold", nullptr);
    char *charsetName = concat_texts(name, "CharSet", nullptr);
    char *heightName = concat_texts(name, "Height", nullptr);
    const int isbold = read_number_value(reader, boldName, -1);
    const int charset = read_number_value(reader, charsetName, -1);
    const int height = read_number_value(reader, heightName, INT_MIN);
    std::free(boldName);
    std::free(charsetName);
    std::free(heightName);

    font_setting font;
    if (face && isbold != -1 && charset != -1 && height != INT_MIN) {
        font = {face, isbold != 0, height, charset};
    } else if (std::strcmp(name, "Font") == 0) {
        font = {const_cast<char *>("Courier New"), 0, 10, 0};
    } else {
        font = {const_cast<char *>(""), 0, 0, 0};
    }
    store_set_font(store, key, &font);
    std::free(face);
}

static void append_escaped(string_builder *builder, const char *text)
{
    for (const char *p = text; *p; ++p) {
        if (*p == ',' || *p == '=' || *p == '\\')
            string_builder_append_char(builder, '\\');
        string_builder_append_char(builder, *p);
    }
}

void write_map_setting(settings_writer *writer, const char *name, settings_store *store, int key,
                       bool with_values)
{
    string_builder *builder = string_builder_new();
    const char *sub = nullptr;
    bool first = true;
    for (;;) {
        const char *value = store_next_str_sub(store, key, sub, &sub);
        if (!value)
            break;
        // One entry with a line break would cut off the whole text there.
        if (has_line_break(sub) || (with_values && has_line_break(value))) {
            if (writer->left_out)
                writer->left_out(writer->left_out_context, name, sub);
            continue;
        }
        if (!first)
            string_builder_append_char(builder, ',');
        first = false;
        if (key == PortForwardings && std::strcmp(value, "D") == 0) {
            // A dynamic forwarding: its "L" becomes "D" and the value is left out.
            char *dynamic = duplicate_text(sub);
            if (char *local = std::strchr(dynamic, 'L'))
                *local = 'D';
            append_escaped(builder, dynamic);
            std::free(dynamic);
            value = "";
        } else {
            append_escaped(builder, sub);
        }
        if (with_values) {
            string_builder_append_char(builder, '=');
            append_escaped(builder, value);
        }
    }
    char *text = string_builder_take(builder);
    write_text_setting(writer, name, text);
    std::free(text);
}

bool read_map_setting(settings_reader *reader, const char *name, settings_store *store, int key)
{
    while (const char *sub = store_nth_str_sub(store, key, 0)) {
        char *doomed = duplicate_text(sub);
        store_del_str_sub(store, key, doomed);
        std::free(doomed);
    }

    char *text = read_text_setting(reader, name, nullptr);
    if (!text)
        return false;
    const std::size_t length = std::strlen(text);
    char *itemKey = static_cast<char *>(checked_alloc(length + 1, 1));
    char *itemValue = static_cast<char *>(checked_alloc(length + 1, 1));
    const char *p = text;
    while (*p) {
        std::size_t keyLength = 0;
        std::size_t valueLength = 0;
        bool inKey = true;
        while (*p && *p != ',') {
            char c = *p++;
            if (c == '\\') {
                if (!*p)
                    break;
                c = *p++;
            } else if (c == '=') {
                // The value is what follows the last "=".
                inKey = false;
                valueLength = 0;
                continue;
            }
            if (inKey)
                itemKey[keyLength++] = c;
            else
                itemValue[valueLength++] = c;
        }
        itemKey[keyLength] = '\0';
        itemValue[valueLength] = '\0';
        const char *value = itemValue;
        if (key == PortForwardings) {
            if (char *dynamic = std::strchr(itemKey, 'D')) {
                *dynamic = 'L';
                value = "D";
            }
        }
        store_set_str_sub(store, key, itemKey, value);
        if (*p == ',')
            ++p;
    }
    std::free(itemKey);
    std::free(itemValue);
    std::free(text);
    return true;
}

static const char *preference_name(const preference_name_entry *table, int size, int id)
{
    for (int i = 0; i < size; ++i) {
        if (table[i].v == id)
            return table[i].name;
    }
    return nullptr;
}

void write_preference_list(settings_writer *writer, const char *name,
                           const preference_name_entry *table, int size, settings_store *store,
                           int key)
{
    std::size_t maxlen = 0;
    bool first = true;
    for (int i = 0; i < size; ++i) {
        if (const char *item = preference_name(table, size, store_get_int_sub(store, key, i))) {
            maxlen += (first ? 0 : 1) + std::strlen(item);
            first = false;
        }
    }
    char *buf = static_cast<char *>(checked_alloc(maxlen + 1, 1));
    char *p = buf;
    first = true;
    for (int i = 0; i < size; ++i) {
        if (const char *item = preference_name(table, size, store_get_int_sub(store, key, i))) {
            if (!first)
                *p++ = ',';
            first = false;
            const std::size_t n = std::strlen(item);
            std::memcpy(p, item, n);
            p += n;
        }
    }
    if (std::size_t(p - buf) != maxlen)
        fatal_error("p - buf == maxlen");
    *p = '\0';
    write_text_setting(writer, name, buf);
    std::free(buf);
}

static int checked_identifier(const preference_name_entry &entry)
{
    if (entry.v < 0)
        fatal_error("mapping[i].v >= 0");
    if (entry.v >= 32)
        fatal_error("mapping[i].v < 32");
    return entry.v;
}

void parse_preference_list(const char *text, const preference_name_entry *table, int size,
                           settings_store *store, int key)
{
    int list[32];
    bool present[32] = {};
    int n = 0;

    for (const char *p = text; *p;) {
        const char *end = std::strchr(p, ',');
        if (!end)
            end = p + std::strlen(p);
        const std::size_t length = std::size_t(end - p);
        for (int i = 0; length > 0 && i < size; ++i) {
            if (std::strlen(table[i].name) == length &&
                std::memcmp(table[i].name, p, length) == 0) {
                const int id = checked_identifier(table[i]);
                if (!present[id]) {
                    present[id] = true;
                    list[n++] = id;
                }
                break;
            }
        }
        p = *end ? end + 1 : end;
    }

    // The names the text lacks, each beside its relative once that is placed.
    while (n < size) {
        for (int i = 0; i < size; ++i) {
            const int id = checked_identifier(table[i]);
            if (present[id])
                continue;
            const int relative = table[i].vrel;
            if (relative != -1 && !present[relative])
                continue;
            int at;
            if (relative == -1) {
                at = table[i].where < 0 ? n : 0;
            } else {
                int j = 0;
                while (j < n && list[j] != relative)
                    ++j;
                if (j >= n)
                    fatal_error("j < n");
                at = table[i].where < 0 ? j : j + 1;
            }
            std::memmove(list + at + 1, list + at, sizeof(int) * std::size_t(n - at));
            list[at] = id;
            present[id] = true;
            ++n;
        }
    }

    for (int i = 0; i < n; ++i)
        store_set_int_sub(store, key, i, list[i]);
}

void write_clipboard_action(settings_writer *writer, const char *name, settings_store *store,
                            int codekey, int textkey)
{
    switch (store_get_int(store, codekey)) {
    case CLIPUI_IMPLICIT:
        write_text_setting(writer, name, "implicit");
        break;
    case CLIPUI_EXPLICIT:
        write_text_setting(writer, name, "explicit");
        break;
    case CLIPUI_CUSTOM: {
        const char *custom = store_get_str(store, textkey);
        char *text = concat_texts("custom:", custom ? custom : "", nullptr);
        write_text_setting(writer, name, text);
        std::free(text);
        break;
    }
    default:
        write_text_setting(writer, name, "none");
        break;
    }
}

void read_clipboard_action(settings_reader *reader, const char *name, int defcode,
                           settings_store *store, int codekey, int textkey)
{
    store_set_str(store, textkey, "");
    char *text = read_text_value(reader, name);
    if (!text) {
        store_set_int(store, codekey, defcode);
        return;
    }
    if (std::strcmp(text, "implicit") == 0) {
        store_set_int(store, codekey, CLIPUI_IMPLICIT);
    } else if (std::strcmp(text, "explicit") == 0) {
        store_set_int(store, codekey, CLIPUI_EXPLICIT);
    } else if (std::strncmp(text, "custom:", 7) == 0) {
        store_set_int(store, codekey, CLIPUI_CUSTOM);
        store_set_str(store, textkey, text + 7);
    } else {
        store_set_int(store, codekey, CLIPUI_NONE);
    }
    std::free(text);
}

#include "terminal/uxstore.h"

#include "platform/ownerfiles.h"
#include "platform/registrykey.h"
#include "terminal/settingsmemory.h"
#include "terminal/settingsstore.h"
#include "terminal/tree234.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>

#include <cstdlib>
#include <cstring>

bool has_line_break(const char *text)
{
    return text && text[std::strcspn(text, "\r\n")] != '\0';
}

settings_writer *open_writer_on_device(QIODevice *device)
{
    auto *writer = static_cast<settings_writer *>(checked_alloc(1, sizeof(settings_writer)));
    writer->stream = device;
    writer->owns_stream = false;
    writer->key = nullptr;
    writer->left_out = nullptr;
    writer->left_out_context = nullptr;
    writer->failed = false;
    return writer;
}

settings_writer *open_writer_on_registry_key(RegistryKey *key)
{
    auto *buffer = new QBuffer;
    buffer->open(QIODevice::WriteOnly);
    settings_writer *writer = open_writer_on_device(buffer);
    writer->owns_stream = true;
    writer->key = key;
    return writer;
}

static void write_line(settings_writer *writer, const char *name, const char *value)
{
    QByteArray line(name);
    line += '=';
    line += value;
    line += '\n';
    if (writer->stream->write(line) != line.size())
        writer->failed = true;
    if (auto *file = qobject_cast<QFileDevice *>(writer->stream); file && !file->flush())
        writer->failed = true;
}

void write_text_setting(settings_writer *writer, const char *name, const char *text)
{
    if (!text)
        text = "";
    // The reader keeps a value up to its first line end: the rest would be
    // lost, or read as a setting of its own.
    if (has_line_break(text)) {
        if (writer->left_out)
            writer->left_out(writer->left_out_context, name, nullptr);
        return;
    }
    write_line(writer, name, text);
    if (writer->key)
        writer->key->setStringValue(name, text, std::strlen(text) + 1);
}

void write_number_setting(settings_writer *writer, const char *name, int value)
{
    write_line(writer, name, QByteArray::number(value).constData());
    if (writer->key)
        writer->key->setNumberValue(name, std::uint32_t(value));
}

void write_font_setting(settings_writer *writer, const char *name, const font_setting *font)
{
    write_text_setting(writer, name, font->name);
    const struct
    {
        const char *suffix;
        int value;
    } numbers[] = {{"IsBold", font->isbold}, {"CharSet", font->charset}, {"Height", font->height}};
    for (const auto &number : numbers) {
        char *suffixed = concat_texts(name, number.suffix, nullptr);
        write_number_setting(writer, suffixed, number.value);
        std::free(suffixed);
    }
}

bool close_writer(settings_writer *writer, QString *error)
{
    bool stored = !writer->failed;
    QString reason;
    if (writer->owns_stream) {
        delete writer->stream;
    } else if (auto *file = qobject_cast<QSaveFile *>(writer->stream)) {
        stored = commitWhole(*file, writer->failed, &reason);
    } else {
        if (writer->failed)
            reason = writer->stream->errorString();
        writer->stream->close();
    }
    if (writer->key) {
        if (!writer->key->close()) {
            stored = false;
            if (reason.isEmpty())
                reason = writer->key->errorString();
        }
        delete writer->key;
    }
    std::free(writer);
    if (!stored && error)
        *error = reason;
    return stored;
}

int compare_key_texts(void *a, void *b)
{
    return std::strcmp(static_cast<settings_pair *>(a)->key, static_cast<settings_pair *>(b)->key);
}

static char *copy_bytes(const char *bytes, std::size_t length)
{
    char *text = static_cast<char *>(checked_alloc(length + 1, 1));
    std::memcpy(text, bytes, length);
    text[length] = '\0';
    return text;
}

settings_reader *open_reader(QIODevice *device)
{
    settings_reader *reader = tree234_new(compare_key_texts);
    if (!device)
        return reader;
    // Whole lines, however long: pieces of a long value would come back as
    // pairs of their own.
    QByteArray text = device->readAll();
    char *p = text.data();
    char *const end = p + text.size();
    while (p < end) {
        char *lineEnd = static_cast<char *>(std::memchr(p, '\n', std::size_t(end - p)));
        if (lineEnd)
            *lineEnd = '\0';
        else
            lineEnd = end;
        // A line, like any text, ends at its first zero byte.
        const char *line = p;
        p = lineEnd + 1;
        const char *equals = std::strchr(line, '=');
        if (!equals)
            continue;
        const char *value = equals + 1;
        auto *pair = static_cast<settings_pair *>(checked_alloc(1, sizeof(settings_pair)));
        pair->key = copy_bytes(line, std::size_t(equals - line));
        pair->value = copy_bytes(value, std::strcspn(value, "\r"));
        if (tree234_add(reader, pair) != pair) {
            std::free(pair->key);
            std::free(pair->value);
            std::free(pair);
        }
    }
    return reader;
}

static const char *find_value(settings_reader *reader, const char *name)
{
    if (!reader)
        return nullptr;
    settings_pair probe{const_cast<char *>(name), nullptr};
    auto *pair =
        static_cast<settings_pair *>(tree234_find_rel(reader, &probe, nullptr, REL234_EQ, nullptr));
    if (!pair)
        return nullptr;
    if (!pair->value)
        fatal_error("val != NULL");
    return pair->value;
}

char *read_text_value(settings_reader *reader, const char *name)
{
    return duplicate_text(find_value(reader, name));
}

int read_number_value(settings_reader *reader, const char *name, int def)
{
    const char *value = find_value(reader, name);
    if (!value)
        return def;
    int number;
    parse_decimal(value, &number, nullptr);
    return number;
}

void free_reader(settings_reader *reader)
{
    if (!reader)
        return;
    while (tree234_count(reader) > 0) {
        auto *pair = static_cast<settings_pair *>(tree234_delete_at(reader, 0));
        std::free(pair->key);
        std::free(pair->value);
        std::free(pair);
    }
    tree234_free(reader);
}

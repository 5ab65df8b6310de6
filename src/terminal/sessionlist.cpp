#include "terminal/sessionlist.h"

#include "terminal/settingsmemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

const char DefaultSessionName[] = "Default Settings";

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool keptInFileName(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.' || c == '@' || c == '_';
}

} // namespace

char *session_file_name(const char *session)
{
    static const char digits[] = "0123456789ABCDEF";
    string_builder *builder = string_builder_new();
    for (const char *p = session; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // A leading dot would hide the file from the list.
        if (keptInFileName(c) && !(p == session && c == '.')) {
            string_builder_append_char(builder, *p);
        } else {
            const char escape[3] = {'%', digits[c >> 4], digits[c & 15]};
            string_builder_append(builder, escape, 3);
        }
    }
    return string_builder_take(builder);
}

char *session_name_from_file(const char *file)
{
    string_builder *builder = string_builder_new();
    for (const char *p = file; *p; ++p) {
        // Only an escape of a byte the name can hold is one: anything else
        // after a "%" (a short or foreign name, or "%00") stays as it is.
        if (*p == '%' && p[1] && p[2]) {
            const int high = hexValue(p[1]);
            const int low = hexValue(p[2]);
            if (high >= 0 && low >= 0 && (high || low)) {
                string_builder_append_char(builder, static_cast<char>(high * 16 + low));
                p += 2;
                continue;
            }
        }
        string_builder_append_char(builder, *p);
    }
    return string_builder_take(builder);
}

int compare_session_names(const char *a, const char *b)
{
    if (std::strcmp(a, DefaultSessionName) == 0)
        return -1;
    if (std::strcmp(b, DefaultSessionName) == 0)
        return +1;
    return std::strcmp(a, b);
}

void get_session_list(session_list *list, bool build)
{
    std::free(list->buffer);
    std::free(list->names);
    list->buffer = nullptr;
    list->names = nullptr;
    list->count = 0;
    if (!build)
        return;

    string_builder *builder = string_builder_new();
    std::error_code error;
    // Byte names as the file system keeps them; an unreadable folder lists
    // nothing but the defaults.
    for (std::filesystem::directory_iterator entry(".", error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code typeError;
        if (!entry->is_regular_file(typeError))
            continue;
        const std::string file = entry->path().filename().native();
        if (file.empty() || file[0] == '.')
            continue;
        char *name = session_name_from_file(file.c_str());
        string_builder_append_text(builder, name);
        string_builder_append_char(builder, '\0');
        std::free(name);
    }
    string_builder_append_char(builder, '\0');
    list->buffer = string_builder_take(builder);

    int count = 1;
    for (const char *p = list->buffer; *p; p += std::strlen(p) + 1)
        count += std::strcmp(p, DefaultSessionName) != 0;
    list->names = static_cast<const char **>(checked_alloc(count, sizeof(const char *)));
    list->count = count;
    int n = 0;
    list->names[n++] = DefaultSessionName;
    for (const char *p = list->buffer; *p; p += std::strlen(p) + 1) {
        if (std::strcmp(p, DefaultSessionName) != 0)
            list->names[n++] = p;
    }
    std::sort(list->names, list->names + count,
              [](const char *a, const char *b) { return compare_session_names(a, b) < 0; });
}

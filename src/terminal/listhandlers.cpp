#include "terminal/listhandlers.h"

#include "common/dialogrunner.h"
#include "terminal/configwidget.h"
#include "terminal/settingsmemory.h"
#include "terminal/settingsstore.h"
#include "terminal/valuehandlers.h"

#include <QColor>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char *const colour_names[COLOUR_COUNT] = {
    "Default Foreground", "Default Bold Foreground",
    "Default Background", "Default Bold Background",
    "Cursor Text",        "Cursor Colour",
    "ANSI Black",         "ANSI Black Bold",
    "ANSI Red",           "ANSI Red Bold",
    "ANSI Green",         "ANSI Green Bold",
    "ANSI Yellow",        "ANSI Yellow Bold",
    "ANSI Blue",          "ANSI Blue Bold",
    "ANSI Magenta",       "ANSI Magenta Bold",
    "ANSI Cyan",          "ANSI Cyan Bold",
    "ANSI White",         "ANSI White Bold",
};

namespace {

// The group's list shows the map again; without a list, every control.
void refreshList(panel_control *list, ConfigWidget *dialog, settings_store *store,
                 control_handler handler)
{
    if (list)
        handler(list, dialog, store, EVENT_REFRESH);
    else
        dialog->refreshControls();
}

void showNumber(ConfigWidget *dialog, panel_control *box, int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    dialog->setEditText(box, buffer);
}

int currentColour(const colour_record *record, ConfigWidget *dialog)
{
    const int index = dialog->listIndex(record->listbox);
    return index >= 0 && index < COLOUR_COUNT ? index : -1;
}

// The key of the list's current entry in a text-keyed map, or absent.
const char *currentKey(panel_control *list, ConfigWidget *dialog, settings_store *store, int key)
{
    const int index = dialog->listIndex(list);
    return index < 0 ? nullptr : store_nth_str_sub(store, key, index);
}

// A destination needs a ":" that is not inside brackets (an IPv6 address).
bool hasPortSeparator(const char *destination)
{
    int depth = 0;
    for (const char *p = destination; *p; ++p) {
        if (*p == '[')
            ++depth;
        else if (*p == ']' && depth > 0)
            --depth;
        else if (*p == ':' && depth == 0)
            return true;
    }
    return false;
}

} // namespace

void char_class_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store, int event)
{
    auto *record = static_cast<charclass_record *>(ctrl->context.p);
    if (event == EVENT_REFRESH && ctrl == record->listbox) {
        dialog->clearList(ctrl);
        for (int i = 0; i < 128; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "%d\t(0x%02X)\t%c\t%d", i, i,
                          (i >= 33 && i != 127) ? char(i) : ' ',
                          store_get_int_sub(store, Wordness, i));
            dialog->addListItem(ctrl, line);
        }
    } else if (event == EVENT_ACTION && ctrl == record->button) {
        char *text = dialog->editText(record->editbox);
        const int wordClass = leading_integer(text);
        std::free(text);
        const int current = dialog->listIndex(record->listbox);
        for (int i = 0; i < 128; ++i) {
            if (i == current)
                store_set_int_sub(store, Wordness, i, wordClass);
        }
        refreshList(record->listbox, dialog, store, char_class_handler);
    }
}

void colour_editor_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                           int event)
{
    auto *record = static_cast<colour_record *>(ctrl->context.p);
    panel_control *const boxes[3] = {record->redit, record->gedit, record->bedit};

    if (event == EVENT_REFRESH && ctrl == record->listbox) {
        dialog->clearList(ctrl);
        for (const char *name : colour_names)
            dialog->addListItem(ctrl, name);
        for (panel_control *box : boxes)
            dialog->setEditText(box, "");
    } else if (event == EVENT_SELCHANGE && ctrl == record->listbox) {
        const int colour = currentColour(record, dialog);
        for (int c = 0; c < 3; ++c) {
            if (colour < 0)
                dialog->setEditText(boxes[c], "");
            else
                showNumber(dialog, boxes[c], store_get_int_sub(store, Colours, 3 * colour + c));
        }
    } else if (event == EVENT_VALCHANGE) {
        const int colour = currentColour(record, dialog);
        if (colour < 0)
            return;
        for (int c = 0; c < 3; ++c) {
            if (ctrl != boxes[c])
                continue;
            char *text = dialog->editText(ctrl);
            const int value = std::clamp(leading_integer(text), 0, 255);
            std::free(text);
            store_set_int_sub(store, Colours, 3 * colour + c, value);
        }
    } else if (event == EVENT_ACTION && ctrl == record->button) {
        const int colour = currentColour(record, dialog);
        if (colour < 0)
            return;
        QColor chosen(store_get_int_sub(store, Colours, 3 * colour),
                      store_get_int_sub(store, Colours, 3 * colour + 1),
                      store_get_int_sub(store, Colours, 3 * colour + 2), 255);
        if (DialogRunner::runColorDialog(&chosen, dialog)) {
            dialog->setChosenColour(chosen);
            colour_editor_handler(ctrl, dialog, store, EVENT_CALLBACK);
        }
    } else if (event == EVENT_CALLBACK && ctrl == record->button) {
        const int colour = currentColour(record, dialog);
        if (colour < 0)
            return;
        const QColor kept = dialog->chosenColour();
        const int values[3] = {kept.red(), kept.green(), kept.blue()};
        for (int c = 0; c < 3; ++c) {
            store_set_int_sub(store, Colours, 3 * colour + c, values[c]);
            showNumber(dialog, boxes[c], values[c]);
        }
    }
}

void terminal_modes_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                            int event)
{
    auto *record = static_cast<ttymodes_record *>(ctrl->context.p);
    if (event == EVENT_REFRESH) {
        if (ctrl == record->listbox) {
            dialog->clearList(ctrl);
            const char *mode = nullptr;
            for (const char *value = store_next_str_sub(store, TerminalModes, nullptr, &mode);
                 value; value = store_next_str_sub(store, TerminalModes, mode, &mode)) {
                const char *shown = *value == 'A'   ? "(auto)"
                                    : *value == 'N' ? "(don't send)"
                                    : *value        ? value + 1
                                                    : "";
                char *line = format_new_string("%s\t%s", mode, shown);
                dialog->addListItem(ctrl, line);
                std::free(line);
            }
        } else if (ctrl == record->valradio) {
            dialog->setRadioIndex(ctrl, 0);
        }
    } else if (event == EVENT_SELCHANGE && ctrl == record->listbox) {
        const char *mode = currentKey(ctrl, dialog, store, TerminalModes);
        const char *value = mode ? store_get_str_sub(store, TerminalModes, mode) : nullptr;
        if (!value)
            return;
        dialog->setEditText(record->valbox, *value ? value + 1 : "");
        dialog->setRadioIndex(record->valradio, *value == 'A' ? 0 : *value == 'N' ? 1 : 2);
    } else if (event == EVENT_VALCHANGE && ctrl == record->valbox) {
        dialog->setRadioIndex(record->valradio, 2);
    } else if (event == EVENT_ACTION && ctrl == record->setbutton) {
        static const char types[] = {'A', 'N', 'V'};
        const int button = dialog->radioIndex(record->valradio);
        if (button < 0 || button > 2)
            return;
        const int index = dialog->listIndex(record->listbox);
        const char *found = currentKey(record->listbox, dialog, store, TerminalModes);
        if (!found)
            return;
        // The store's key goes when the entry is replaced.
        char *text = dialog->editText(record->valbox);
        if (button == 2 && refuse_line_break(dialog, text)) {
            std::free(text);
            return;
        }
        char *mode = duplicate_text(found);
        char *value = format_new_string("%c%s", types[button], button == 2 ? text : "");
        store_set_str_sub(store, TerminalModes, mode, value);
        std::free(value);
        std::free(text);
        std::free(mode);
        refreshList(record->listbox, dialog, store, terminal_modes_handler);
        dialog->setListIndex(record->listbox, index);
    }
}

void environment_list_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                              int event)
{
    auto *record = static_cast<environment_record *>(ctrl->context.p);
    if (event == EVENT_REFRESH && ctrl == record->listbox) {
        dialog->clearList(ctrl);
        const char *variable = nullptr;
        for (const char *value = store_next_str_sub(store, Environment, nullptr, &variable); value;
             value = store_next_str_sub(store, Environment, variable, &variable)) {
            char *line = format_new_string("%s\t%s", variable, value);
            dialog->addListItem(ctrl, line);
            std::free(line);
        }
    } else if (event == EVENT_ACTION && ctrl == record->addbutton) {
        char *variable = dialog->editText(record->varbox);
        char *value = dialog->editText(record->valbox);
        // Refused, the texts stay in their boxes to be mended.
        if (*variable && *value && !refuse_line_break(dialog, variable) &&
            !refuse_line_break(dialog, value)) {
            store_set_str_sub(store, Environment, variable, value);
            dialog->setEditText(record->varbox, "");
            dialog->setEditText(record->valbox, "");
        }
        std::free(variable);
        std::free(value);
        refreshList(record->listbox, dialog, store, environment_list_handler);
    } else if (event == EVENT_ACTION && ctrl == record->rembutton) {
        if (const char *found = currentKey(record->listbox, dialog, store, Environment)) {
            char *variable = duplicate_text(found);
            dialog->setEditText(record->varbox, variable);
            dialog->setEditText(record->valbox, store_get_str_sub(store, Environment, variable));
            store_del_str_sub(store, Environment, variable);
            std::free(variable);
        }
        refreshList(record->listbox, dialog, store, environment_list_handler);
    }
}

void host_key_list_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                           int event)
{
    auto *record = static_cast<hostkey_record *>(ctrl->context.p);
    if (event == EVENT_REFRESH && ctrl == record->listbox) {
        dialog->clearList(ctrl);
        const char *key = nullptr;
        for (const char *value = store_next_str_sub(store, SSHManualHostKeys, nullptr, &key); value;
             value = store_next_str_sub(store, SSHManualHostKeys, key, &key))
            dialog->addListItem(ctrl, key);
    } else if (event == EVENT_ACTION && ctrl == record->addbutton) {
        char *key = dialog->editText(record->keybox);
        if (!*key)
            dialog->showError("You need to specify a host key or fingerprint");
        else if (store_get_str_sub(store, SSHManualHostKeys, key))
            dialog->showError("Specified host key is already listed");
        else if (!refuse_line_break(dialog, key))
            store_set_str_sub(store, SSHManualHostKeys, key, "");
        std::free(key);
        refreshList(record->listbox, dialog, store, host_key_list_handler);
    } else if (event == EVENT_ACTION && ctrl == record->rembutton) {
        if (const char *found = currentKey(record->listbox, dialog, store, SSHManualHostKeys)) {
            char *key = duplicate_text(found);
            dialog->setEditText(record->keybox, key);
            store_del_str_sub(store, SSHManualHostKeys, key);
            std::free(key);
        }
        refreshList(record->listbox, dialog, store, host_key_list_handler);
    }
}

void forwarding_list_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                             int event)
{
    auto *record = static_cast<portfwd_record *>(ctrl->context.p);
    if (event == EVENT_REFRESH) {
        if (ctrl == record->listbox) {
            dialog->clearList(ctrl);
            const char *key = nullptr;
            for (const char *value = store_next_str_sub(store, PortForwardings, nullptr, &key);
                 value; value = store_next_str_sub(store, PortForwardings, key, &key)) {
                char *line;
                if (std::strcmp(value, "D") == 0) {
                    // Stored as local; shown as the dynamic forwarding it is.
                    char *shown = duplicate_text(key);
                    if (char *local = std::strchr(shown, 'L'))
                        *local = 'D';
                    line = format_new_string("%s\t", shown);
                    std::free(shown);
                } else {
                    line = format_new_string("%s\t%s", key, value);
                }
                dialog->addListItem(ctrl, line);
                std::free(line);
            }
        } else if (ctrl == record->direction || ctrl == record->addressfamily) {
            dialog->setRadioIndex(ctrl, 0);
        }
    } else if (event == EVENT_ACTION && ctrl == record->addbutton) {
        static const char *const families[] = {"", "4", "6"};
        static const char types[] = {'L', 'R', 'D'};
        const int family = dialog->radioIndex(record->addressfamily);
        const int direction = dialog->radioIndex(record->direction);
        const char *prefix = family >= 0 && family < 3 ? families[family] : "";
        char type = direction >= 0 && direction < 3 ? types[direction] : 'L';

        char *source = dialog->editText(record->sourcebox);
        char *destination = nullptr;
        if (!*source) {
            dialog->showError("You need to specify a source port number");
        } else if (!refuse_line_break(dialog, source)) {
            if (type == 'D') {
                destination = duplicate_text("D");
                type = 'L';
            } else {
                destination = dialog->editText(record->destbox);
                if (refuse_line_break(dialog, destination)) {
                    std::free(destination);
                    destination = nullptr;
                } else if (!hasPortSeparator(destination)) {
                    dialog->showError("You need to specify a destination address\n"
                                      "in the form \"host.name:port\"");
                    std::free(destination);
                    destination = nullptr;
                }
            }
        }
        if (destination) {
            char *key = format_new_string("%s%c%s", prefix, type, source);
            if (store_get_str_sub(store, PortForwardings, key))
                dialog->showError("Specified forwarding already exists");
            else
                store_set_str_sub(store, PortForwardings, key, destination);
            std::free(key);
            std::free(destination);
            refreshList(record->listbox, dialog, store, forwarding_list_handler);
        }
        std::free(source);
    } else if (event == EVENT_ACTION && ctrl == record->rembutton) {
        if (const char *found = currentKey(record->listbox, dialog, store, PortForwardings)) {
            char *key = duplicate_text(found);
            const char *value = store_get_str_sub(store, PortForwardings, key);
            const char *rest = key;
            static const char familyLetters[] = "A46";
            int family = 0;
            if (*rest && std::strchr(familyLetters, *rest)) {
                family = int(std::strchr(familyLetters, *rest) - familyLetters);
                ++rest;
            }
            char type = *rest;
            if (*rest)
                ++rest;
            const bool dynamic = value && std::strcmp(value, "D") == 0;
            if (dynamic)
                type = 'D';
            static const char typeLetters[] = "LRD";
            const char *typePosition = type ? std::strchr(typeLetters, type) : nullptr;
            dialog->setRadioIndex(record->addressfamily, family);
            dialog->setRadioIndex(record->direction,
                                  typePosition ? int(typePosition - typeLetters) : 0);
            dialog->setEditText(record->sourcebox, rest);
            dialog->setEditText(record->destbox, dynamic || !value ? "" : value);
            store_del_str_sub(store, PortForwardings, key);
            std::free(key);
        }
        refreshList(record->listbox, dialog, store, forwarding_list_handler);
    }
}

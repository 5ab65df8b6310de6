#include "terminal/valuehandlers.h"

#include "terminal/codepages.h"
#include "terminal/configwidget.h"
#include "terminal/settingsmemory.h"
#include "terminal/settingsstore.h"
#include "terminal/uxstore.h"

#include <QString>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

int keyOf(const panel_control *ctrl)
{
    return static_cast<int>(ctrl->context.i & ~CHECKBOX_INVERT);
}

// The first button whose value is the number, or -1.
int buttonOfValue(const panel_control *ctrl, intptr_t value)
{
    for (int i = 0; i < ctrl->radio.nbuttons; ++i) {
        if (ctrl->radio.buttondata[i].i == value)
            return i;
    }
    return -1;
}

// The checked button when it is one of the control's; -1 otherwise.
int checkedButton(panel_control *ctrl, ConfigWidget *dialog)
{
    const int button = dialog->radioIndex(ctrl);
    return button >= 0 && button < ctrl->radio.nbuttons ? button : -1;
}

struct named_number
{
    const char *name;
    int number;
};

void orderList(panel_control *ctrl, ConfigWidget *dialog, settings_store *store, int event, int key,
               const named_number *names, int count)
{
    if (event == EVENT_REFRESH) {
        dialog->clearList(ctrl);
        for (int i = 0; i < count; ++i) {
            const int number = store_get_int_sub(store, key, i);
            const char *name = "";
            for (int n = 0; n < count; ++n) {
                if (names[n].number == number)
                    name = names[n].name;
            }
            dialog->addListItemWithId(ctrl, name, number);
        }
    } else if (event == EVENT_VALCHANGE) {
        for (int i = 0; i < count; ++i)
            store_set_int_sub(store, key, i, dialog->listItemId(ctrl, i));
    }
}

constexpr named_number cipherNames[] = {
    {"ChaCha20 (SSH-2 only)", 6},
    {"AES-GCM (SSH-2 only)", 7},
    {"3DES", 1},
    {"Blowfish", 2},
    {"DES", 4},
    {"AES (SSH-2 only)", 3},
    {"Arcfour (SSH-2 only)", 5},
    {"-- warn below here --", 0},
};
constexpr named_number kexNames[] = {
    {"Diffie-Hellman group 1 (1024-bit)", 1},
    {"Diffie-Hellman group 14 (2048-bit)", 2},
    {"Diffie-Hellman group 15 (3072-bit)", 3},
    {"Diffie-Hellman group 16 (4096-bit)", 4},
    {"Diffie-Hellman group 17 (6144-bit)", 5},
    {"Diffie-Hellman group 18 (8192-bit)", 6},
    {"Diffie-Hellman group exchange", 7},
    {"RSA-based key exchange", 8},
    {"ECDH key exchange", 9},
    {"NTRU Prime / Curve25519 hybrid kex", 10},
    {"-- warn below here --", 0},
};
constexpr named_number hostkeyNames[] = {
    {"Ed25519", 4}, {"Ed448", 5}, {"ECDSA", 3},
    {"DSA", 2},     {"RSA", 1},   {"-- warn below here --", 0},
};

// Fills a drop list with the entries and selects the one of the value;
// the index selected, -1 when none has the value.
int fillChoices(panel_control *ctrl, ConfigWidget *dialog, const named_number *entries, int count,
                int value)
{
    dialog->clearList(ctrl);
    int selected = -1;
    for (int i = 0; i < count; ++i) {
        dialog->addListItemWithId(ctrl, entries[i].name, entries[i].number);
        if (selected < 0 && entries[i].number == value)
            selected = i;
    }
    return selected;
}

int selectedId(panel_control *ctrl, ConfigWidget *dialog, int none)
{
    const int index = dialog->listIndex(ctrl);
    return index < 0 ? none : dialog->listItemId(ctrl, index);
}

// Serial parity and flow control: the choices the context's mask allows.
void maskedChoice(panel_control *ctrl, ConfigWidget *dialog, settings_store *store, int event,
                  int key, const named_number *all, int count)
{
    if (event == EVENT_REFRESH) {
        named_number offered[8];
        int n = 0;
        for (int i = 0; i < count; ++i) {
            if (ctrl->context.i & (intptr_t(1) << all[i].number))
                offered[n++] = all[i];
        }
        const int value = store_get_int(store, key);
        int selected = fillChoices(ctrl, dialog, offered, n, value);
        if (selected < 0)
            selected = 0;
        dialog->setListIndex(ctrl, selected);
        store_set_int(store, key, selectedId(ctrl, dialog, 0));
    } else if (event == EVENT_SELCHANGE) {
        store_set_int(store, key, selectedId(ctrl, dialog, 0));
    }
}

constexpr char NoPrinter[] = "None (printing disabled)";

} // namespace

bool refuse_line_break(ConfigWidget *dialog, const char *text)
{
    if (!has_line_break(text))
        return false;
    dialog->showError(
        "The terminal settings are saved one per line: a value cannot contain a line break.");
    return true;
}

int leading_integer(const char *text)
{
    int value = 0;
    parse_decimal(text, &value, nullptr);
    return value;
}

int scaled_integer(const char *text, double scale)
{
    const char *p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // Decimal digits only: no hexadecimal, infinity or "nan" forms, and the
    // same point in every locale.
    const bool digits = (*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9');
    if (!digits)
        return 0;
    double value = 0;
    const char *end = p + std::strlen(p);
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        value = HUGE_VAL;
    else if (result.ec != std::errc())
        return 0;
    double product = (negative ? -value : value) * scale;
    if (std::isnan(product))
        return 0;
    product = std::trunc(product);
    if (product >= double(INT_MAX))
        return INT_MAX;
    if (product <= double(INT_MIN))
        return INT_MIN;
    return static_cast<int>(product);
}

void conf_radiobutton_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                              int event)
{
    const int key = keyOf(ctrl);
    if (event == EVENT_REFRESH) {
        // A value no button has checks none and stays as it is.
        dialog->setRadioIndex(ctrl, buttonOfValue(ctrl, store_get_int(store, key)));
    } else if (event == EVENT_VALCHANGE) {
        const int button = checkedButton(ctrl, dialog);
        if (button >= 0)
            store_set_int(store, key, static_cast<int>(ctrl->radio.buttondata[button].i));
    }
}

void conf_radiobutton_flag_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                                   int event)
{
    const int key = keyOf(ctrl);
    if (event == EVENT_REFRESH) {
        dialog->setRadioIndex(ctrl, buttonOfValue(ctrl, store_get_bool(store, key) ? 1 : 0));
    } else if (event == EVENT_VALCHANGE) {
        const int button = checkedButton(ctrl, dialog);
        if (button >= 0)
            store_set_bool(store, key, ctrl->radio.buttondata[button].i != 0);
    }
}

void conf_checkmark_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                            int event)
{
    const int key = keyOf(ctrl);
    const bool invert = (ctrl->context.i & CHECKBOX_INVERT) != 0;
    if (event == EVENT_REFRESH)
        dialog->setChecked(ctrl, store_get_bool(store, key) != invert);
    else if (event == EVENT_VALCHANGE)
        store_set_bool(store, key, dialog->isChecked(ctrl) != invert);
}

void conf_textfield_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                            int event)
{
    const int key = keyOf(ctrl);
    const auto *format = static_cast<const edit_field_format *>(ctrl->context2.p);
    const int form = format ? format->form : edit_field_format::TEXT;
    if (event == EVENT_REFRESH) {
        if (form == edit_field_format::TEXT) {
            const char *text = store_get_str(store, key);
            dialog->setEditText(ctrl, text ? text : "");
        } else if (form == edit_field_format::INTEGER) {
            char buffer[80];
            std::snprintf(buffer, sizeof buffer, "%d", store_get_int(store, key));
            dialog->setEditText(ctrl, buffer);
        } else {
            // "%g", in the C locale whatever the user's.
            const QByteArray shown =
                QByteArray::number(store_get_int(store, key) / format->scale, 'g', 6);
            dialog->setEditText(ctrl, shown.constData());
        }
    } else if (event == EVENT_VALCHANGE) {
        char *text = dialog->editText(ctrl);
        if (form != edit_field_format::TEXT) {
            store_set_int(store, key,
                          form == edit_field_format::INTEGER ? leading_integer(text)
                                                             : scaled_integer(text, format->scale));
        } else if (refuse_line_break(dialog, text)) {
            // Refused: the box shows the stored text again.
            const char *stored = store_get_str(store, key);
            dialog->setEditText(ctrl, stored ? stored : "");
        } else {
            store_set_str(store, key, text);
        }
        std::free(text);
    }
}

void conf_filefield_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                            int event)
{
    const int key = keyOf(ctrl);
    if (event == EVENT_REFRESH) {
        const file_setting *file = store_get_file(store, key);
        dialog->setSelectorText(ctrl, file && file->path ? file->path : "");
    } else if (event == EVENT_VALCHANGE) {
        char *text = dialog->selectorText(ctrl);
        if (refuse_line_break(dialog, text)) {
            const file_setting *file = store_get_file(store, key);
            dialog->setSelectorText(ctrl, file && file->path ? file->path : "");
        } else {
            file_setting *file = new_file_setting(text);
            store_set_file(store, key, file);
            free_file_setting(file);
        }
        std::free(text);
    }
}

void conf_fontfield_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                            int event)
{
    const int key = keyOf(ctrl);
    if (event == EVENT_REFRESH) {
        const font_setting *font = store_get_font(store, key);
        dialog->setSelectorText(ctrl, font && font->name ? font->name : "");
    } else if (event == EVENT_VALCHANGE) {
        // Only the name: the terminal program reads the size from it.
        char *text = dialog->selectorText(ctrl);
        if (refuse_line_break(dialog, text)) {
            const font_setting *font = store_get_font(store, key);
            dialog->setSelectorText(ctrl, font && font->name ? font->name : "");
        } else {
            font_setting *font = new_font_setting(text, 0, 0, 0);
            store_set_font(store, key, font);
            free_font_setting(font);
        }
        std::free(text);
    }
}

void log_type_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store, int event)
{
    if (event == EVENT_REFRESH) {
        int button = buttonOfValue(ctrl, store_get_int(store, LogType));
        // A kind of log whose buttons are absent becomes no log.
        if (button < 0) {
            store_set_int(store, LogType, 0);
            button = 0;
        }
        dialog->setRadioIndex(ctrl, button);
    } else if (event == EVENT_VALCHANGE) {
        const int button = checkedButton(ctrl, dialog);
        if (button >= 0)
            store_set_int(store, LogType, static_cast<int>(ctrl->radio.buttondata[button].i));
    }
}

void keypad_mode_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                         int event)
{
    if (event == EVENT_REFRESH) {
        int button = 0;
        if (store_get_bool(store, NetHackKeypad))
            button = 2;
        else if (store_get_bool(store, ApplicationKeypad))
            button = 1;
        dialog->setRadioIndex(ctrl, button);
    } else if (event == EVENT_VALCHANGE) {
        const int button = dialog->radioIndex(ctrl);
        if (button == 2) {
            store_set_bool(store, ApplicationKeypad, false);
            store_set_bool(store, NetHackKeypad, true);
        } else if (button == 0 || button == 1) {
            store_set_bool(store, ApplicationKeypad, button == 1);
            store_set_bool(store, NetHackKeypad, false);
        }
    }
}

void cipher_order_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                          int event)
{
    orderList(ctrl, dialog, store, event, Cipher, cipherNames, int(std::size(cipherNames)));
}

void kex_order_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store, int event)
{
    orderList(ctrl, dialog, store, event, KEX, kexNames, int(std::size(kexNames)));
}

void hostkey_order_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                           int event)
{
    orderList(ctrl, dialog, store, event, HostKey, hostkeyNames, int(std::size(hostkeyNames)));
}

void printer_field_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                           int event)
{
    if (event == EVENT_REFRESH) {
        if (ctrl->editbox.has_list) {
            // No printers are listed: the terminal program prints through
            // the name alone.
            dialog->clearList(ctrl);
            dialog->addListItem(ctrl, NoPrinter);
        }
        const char *printer = store_get_str(store, Printer);
        dialog->setEditText(ctrl, printer && *printer ? printer : NoPrinter);
    } else if (event == EVENT_VALCHANGE) {
        char *text = dialog->editText(ctrl);
        if (refuse_line_break(dialog, text)) {
            const char *printer = store_get_str(store, Printer);
            dialog->setEditText(ctrl, printer && *printer ? printer : NoPrinter);
        } else {
            store_set_str(store, Printer, std::strcmp(text, NoPrinter) == 0 ? "" : text);
        }
        std::free(text);
    }
}

void charset_field_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                           int event)
{
    if (event == EVENT_REFRESH) {
        char *name =
            duplicate_text(code_page_name(decode_code_page(store_get_str(store, LineCodePage))));
        dialog->clearList(ctrl);
        for (int i = 0; i < CODE_PAGE_COUNT && i < 37; ++i)
            dialog->addListItem(ctrl, code_page_table[i].name);
        dialog->setEditText(ctrl, name);
        store_set_str(store, LineCodePage, name);
        std::free(name);
    } else if (event == EVENT_VALCHANGE) {
        char *text = dialog->editText(ctrl);
        store_set_str(store, LineCodePage, code_page_name(decode_code_page(text)));
        std::free(text);
    }
}

void server_bug_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store, int event)
{
    static constexpr named_number entries[] = {{"Auto", 2}, {"Off", 1}, {"On", 0}};
    const int key = keyOf(ctrl);
    if (event == EVENT_REFRESH)
        dialog->setListIndex(ctrl,
                             fillChoices(ctrl, dialog, entries, 3, store_get_int(store, key)));
    else if (event == EVENT_SELCHANGE)
        store_set_int(store, key, selectedId(ctrl, dialog, 2));
}

void server_bug_manual_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                               int event)
{
    static constexpr named_number entries[] = {{"Off", 1}, {"On", 0}};
    const int key = keyOf(ctrl);
    if (event == EVENT_REFRESH)
        dialog->setListIndex(ctrl,
                             fillChoices(ctrl, dialog, entries, 2, store_get_int(store, key)));
    else if (event == EVENT_SELCHANGE)
        store_set_int(store, key, selectedId(ctrl, dialog, 1));
}

void paste_action_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                          int event)
{
    static constexpr named_number entries[] = {
        {"No action", 0}, {"Last selected text", 1}, {"System clipboard", 2}};
    const int key = keyOf(ctrl);
    if (event == EVENT_REFRESH) {
        const int selected = fillChoices(ctrl, dialog, entries, 3, store_get_int(store, key));
        dialog->setListIndex(ctrl, 0);
        if (selected >= 0)
            dialog->setListIndex(ctrl, selected);
    } else if (event == EVENT_SELCHANGE) {
        const int index = dialog->listIndex(ctrl);
        if (index >= 0)
            store_set_int(store, key, dialog->listItemId(ctrl, index));
    }
}

void proxy_kind_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store, int event)
{
    if (event == EVENT_REFRESH) {
        named_number entries[6] = {
            {"None", 0}, {"SOCKS 5", 2}, {"SOCKS 4", 1}, {"HTTP CONNECT", 3}};
        int count = 4;
        if (ctrl->context.i & 1)
            entries[count++] = {"Local (run a subprogram to connect)", 5};
        entries[count++] = {"'Telnet' (send an ad-hoc command)", 4};
        const int selected =
            fillChoices(ctrl, dialog, entries, count, store_get_int(store, ProxyMethod));
        dialog->setListIndex(ctrl, selected < 0 ? 0 : selected);
    } else if (event == EVENT_SELCHANGE) {
        store_set_int(store, ProxyMethod, selectedId(ctrl, dialog, 2));
    }
}

void parity_choice_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                           int event)
{
    static constexpr named_number all[] = {
        {"None", 0}, {"Odd", 1}, {"Even", 2}, {"Mark", 3}, {"Space", 4}};
    maskedChoice(ctrl, dialog, store, event, SerialParity, all, 5);
}

void flow_choice_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                         int event)
{
    static constexpr named_number all[] = {
        {"None", 0}, {"XON/XOFF", 1}, {"RTS/CTS", 2}, {"DSR/DTR", 3}};
    maskedChoice(ctrl, dialog, store, event, SerialFlowControl, all, 4);
}

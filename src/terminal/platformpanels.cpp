// The desktop platform's part of the settings panels: controls of its own,
// added to the groups the common builder made or to groups made here.
#include "terminal/configwidget.h"
#include "terminal/protocoltable.h"
#include "terminal/settingsbox.h"
#include "terminal/settingsmemory.h"
#include "terminal/settingspanels.h"
#include "terminal/settingsstore.h"
#include "terminal/valuehandlers.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int ProtocolSsh = 3;

// The position of the first control of the kind whose context is the
// number; -1 when there is none.
int findControl(const control_group *group, int kind, intptr_t context)
{
    for (std::size_t i = 0; i < group->ncontrols; ++i) {
        const panel_control *c = group->ctrls[i];
        if (c->kind == kind && c->context.i == context)
            return int(i);
    }
    return -1;
}

struct extra_button
{
    const char *label;
    char shortcut;
    int value;
};

// Appends buttons to a radio whose values its handler stores as they are.
void extendRadio(panel_control *c, std::initializer_list<extra_button> extra)
{
    if (c->handler != conf_radiobutton_handler)
        fatal_error("c->handler == conf_radiobutton_handler");
    const int old = c->radio.nbuttons;
    const int count = old + int(extra.size());
    auto *buttons = static_cast<char **>(checked_alloc(count, sizeof(char *)));
    auto *values = static_cast<int_or_pointer *>(checked_alloc(count, sizeof(int_or_pointer)));
    std::memcpy(buttons, c->radio.buttons, old * sizeof(char *));
    std::memcpy(values, c->radio.buttondata, old * sizeof(int_or_pointer));
    char *shortcuts = nullptr;
    if (c->radio.shortcuts) {
        shortcuts = static_cast<char *>(checked_alloc(count, 1));
        std::memcpy(shortcuts, c->radio.shortcuts, old);
    }
    int i = old;
    for (const extra_button &button : extra) {
        buttons[i] = duplicate_text(button.label);
        values[i] = I(button.value);
        if (shortcuts)
            shortcuts[i] = button.shortcut;
        ++i;
    }
    std::free(c->radio.buttons);
    std::free(c->radio.buttondata);
    std::free(c->radio.shortcuts);
    c->radio.buttons = buttons;
    c->radio.buttondata = values;
    c->radio.shortcuts = shortcuts;
    c->radio.nbuttons = count;
}

// Moves the last control of the group to the position, shifting those from
// there on back by one.
void moveLastTo(control_group *group, std::size_t position)
{
    const std::size_t last = group->ncontrols - 1;
    if (position >= last)
        return;
    panel_control *moved = group->ctrls[last];
    std::memmove(group->ctrls + position + 1, group->ctrls + position,
                 (last - position) * sizeof(panel_control *));
    group->ctrls[position] = moved;
}

} // namespace

void pitch_flag_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *, int event)
{
    if (event == EVENT_REFRESH)
        dialog->setChecked(ctrl, dialog->variablePitch() == 0);
    else if (event == EVENT_VALCHANGE)
        dialog->setVariablePitch(dialog->isChecked(ctrl) ? 0 : 1);
}

void add_platform_panels(settings_box *b, quintptr dialogContext, bool hasHelp, bool midsession,
                         int)
{
    control_group *s;
    panel_control *c;
    int found;

    // Neither button does anything: there is no about box or help file of
    // the terminal program's own.
    s = get_group(b, "", "", nullptr);
    if (!midsession) {
        c = add_push_button(s, "About", 'a', nullptr, nullptr, I(intptr_t(dialogContext)));
        c->column = 0;
        if (hasHelp) {
            c = add_push_button(s, "Help", 'h', nullptr, nullptr, I(intptr_t(dialogContext)));
            c->column = 1;
        }
    }

    s = get_group(b, "Terminal/Keyboard", "features", "Enable extra keyboard features:");
    add_check_box(s, "AltGr acts as Compose key", 't', "config-compose", conf_checkmark_handler,
                  I(ComposeKey));
    add_check_box(s, "Control-Alt is different from AltGr", 'd', "config-ctrlalt",
                  conf_checkmark_handler, I(CtrlAltKeys));

    s = get_group(b, "Terminal/Bell", "style", "Set the style of bell");
    found = findControl(s, CTRL_RADIO, Beep);
    if (found >= 0)
        extendRadio(s->ctrls[found], {{"Beep using the PC speaker", '\0', 3},
                                      {"Play a custom sound file", '\0', 4}});
    add_file_selector(s, "Custom sound file to play as a bell:", '\0', BellSoundFilter, false,
                      "Select bell sound file", "config-bellstyle", I(BellWaveFile));
    add_radio_buttons(s, "Taskbar/caption indication on bell:", 'i', 3, "config-belltaskbar",
                      conf_radiobutton_handler, I(BeepInd),
                      {"Disabled", I(0), "Flashing", I(1), "Steady", I(2), nullptr});

    s = get_group(b, "Window", "size", "Set the size of the window");
    add_radio_buttons(s, "When window is resized:", 'z', 1, "config-winsizelock",
                      conf_radiobutton_handler, I(LockSize),
                      {"Change the number of rows and columns", I(0), "Change the size of the font",
                       I(2), "Change font size only when maximised", I(3),
                       "Forbid resizing completely", I(1), nullptr});

    s = get_group(b, "Window", "scrollback", "Control the scrollback in the window");
    add_check_box(s, "Display scrollbar in full screen mode", 'i', "config-scrollback",
                  conf_checkmark_handler, I(ScrollBarFullScreen));
    found = findControl(s, CTRL_CHECKBOX, ScrollBar);
    if (found >= 0)
        moveLastTo(s, std::size_t(found) + 1);

    s = get_group(b, "Window/Appearance", "font", "Font settings");
    add_check_box(s, "Allow selection of variable-pitch fonts", '\0', "config-font",
                  pitch_flag_handler, P(nullptr));
    add_radio_buttons(s, "Font quality:", 'q', 2, "config-font", conf_radiobutton_handler,
                      I(FontQuality),
                      {"Antialiased", I(1), "Non-Antialiased", I(2), "ClearType", I(3), "Default",
                       I(0), nullptr});
    s = get_group(b, "Window/Appearance", "border", "Adjust the window border");
    add_check_box(s, "Sunken-edge border (slightly thicker)", 's', "config-winborder",
                  conf_checkmark_handler, I(SunkenEdge));

    s = get_group(b, "Window/Behaviour", "main", nullptr);
    add_check_box(s, "Window closes on ALT-F4", '4', "config-altf4", conf_checkmark_handler,
                  I(AltF4));
    add_check_box(s, "System menu appears on ALT-Space", 'y', "config-altspace",
                  conf_checkmark_handler, I(AltSpace));
    add_check_box(s, "System menu appears on ALT alone", 'l', "config-altonly",
                  conf_checkmark_handler, I(AltOnly));
    add_check_box(s, "Ensure window is always on top", 'e', "config-alwaysontop",
                  conf_checkmark_handler, I(AlwaysOnTop));
    add_check_box(s, "Full screen on Alt-Enter", 'f', "config-fullscreen", conf_checkmark_handler,
                  I(FullScreenOnAltEnter));

    s = get_group(b, "Window/Translation", "trans", "Character set translation");
    add_text(s,
             "(Codepages supported by Windows but not listed here, such as CP866 on many "
             "systems, can be entered manually)",
             "config-charset");
    s = get_group(b, "Window/Translation", "tweaks", nullptr);
    add_check_box(s, "Caps Lock acts as Cyrillic switch", 's', "config-cyr", conf_checkmark_handler,
                  I(CapsLockCyr));
    char *linedraw =
        concat_texts("Adjust how ", ApplicationShortName, " handles line drawing characters",
                     static_cast<const char *>(nullptr));
    s = get_group(b, "Window/Translation", "linedraw", linedraw);
    std::free(linedraw);
    found = findControl(s, CTRL_RADIO, FontVTMode);
    if (found >= 0)
        extendRadio(s->ctrls[found], {{"Font has XWindows encoding", 'x', 0},
                                      {"Use font in both ANSI and OEM modes", 'b', 1},
                                      {"Use font in OEM mode only", 'e', 2}});

    s = get_group(b, "Window/Selection", "mouse", "Control use of mouse");
    add_radio_buttons(s, "Action of mouse buttons:", 'm', 1, "config-mouse",
                      conf_radiobutton_handler, I(MouseIsXterm),
                      {"Windows (Middle extends, Right brings up menu)", I(2),
                       "Compromise (Middle extends, Right pastes)", I(0),
                       "xterm (Right extends, Middle pastes)", I(1), nullptr});
    moveLastTo(s, 0);

    s = get_group(b, "Window/Selection/Copy", "format", "Formatting of copied characters");
    add_check_box(s, "Copy to clipboard in RTF as well as plain text", 'f', "config-rtfcopy",
                  conf_checkmark_handler, I(PasteRTF));

    s = get_group(b, "Window/Colours", "general", "General options for colour usage");
    add_check_box(s, "Attempt to use logical palettes", 'l', "config-logpalette",
                  conf_checkmark_handler, I(TryPalette));
    add_check_box(s, "Use system colours", 's', "config-syscolour", conf_checkmark_handler,
                  I(UseSystemColours));

    // The local command is a proxy kind of this platform.
    s = get_group(b, "Connection/Proxy", "basics", nullptr);
    for (std::size_t i = 0; i < s->ncontrols; ++i) {
        c = s->ctrls[i];
        if (c->kind == CTRL_LISTBOX && c->handler == proxy_kind_handler) {
            c->context.i |= 1;
            break;
        }
    }

    if (find_protocol(ProtocolSsh)) {
        s = get_group(b, "Connection/SSH/X11", "x11", "X11 forwarding");
        add_file_selector(s, "X authority file for local display", 't', nullptr, false,
                          "Select X authority file", "config-ssh-xauthority", I(X11AuthFile));
    }
}

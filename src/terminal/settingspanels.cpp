#include "terminal/settingspanels.h"

#include "terminal/listhandlers.h"
#include "terminal/protocoltable.h"
#include "terminal/sessionhandlers.h"
#include "terminal/settingsbox.h"
#include "terminal/settingsmemory.h"
#include "terminal/settingsstore.h"
#include "terminal/valuehandlers.h"

#include <cstdlib>

namespace {

// Titles that name the application: "before MOX after".
class AppText
{
public:
    AppText(const char *before, const char *after)
        : m_Text(
              concat_texts(before, ApplicationShortName, after, static_cast<const char *>(nullptr)))
    {}
    ~AppText() { std::free(m_Text); }
    AppText(const AppText &) = delete;
    AppText &operator=(const AppText &) = delete;
    operator const char *() const { return m_Text; }

private:
    char *m_Text;
};

int_or_pointer format(const edit_field_format &form)
{
    return P(const_cast<edit_field_format *>(&form));
}

int_or_pointer inverted(int key)
{
    return I(key | CHECKBOX_INVERT);
}

int *percentages(std::initializer_list<int> values)
{
    auto *array = static_cast<int *>(checked_alloc(values.size(), sizeof(int)));
    int i = 0;
    for (int value : values)
        array[i++] = value;
    return array;
}

// A list box of tab-separated columns.
void setListColumns(panel_control *ctrl, std::initializer_list<int> widths)
{
    ctrl->listbox.ncols = int(widths.size());
    ctrl->listbox.percentages = percentages(widths);
}

constexpr int ColumnSpanShift = 16;

int columnSpan(int first, int span)
{
    return first | ((span - 1) << ColumnSpanShift);
}

template<typename T>
T *ownedRecord(settings_box *box)
{
    return static_cast<T *>(allocate_owned(box, sizeof(T), release_owned));
}

bool offered(int protocol)
{
    return find_protocol(protocol) != nullptr;
}

constexpr int ProtocolRaw = 0;
constexpr int ProtocolTelnet = 1;
constexpr int ProtocolRlogin = 2;
constexpr int ProtocolSsh = 3;
constexpr int ProtocolBareSsh = 4;
constexpr int ProtocolSerial = 5;
constexpr int ProtocolSupdup = 6;

// The radio gets room for this many buttons before it is filled.
constexpr int ProtocolRadioRoom = 7;
constexpr int ProtocolButtons = 2;

void fillProtocolRadio(panel_control *c)
{
    if (c->radio.nbuttons != 0)
        fatal_error("c->radio.nbuttons == 0");
    std::free(c->radio.buttons);
    std::free(c->radio.shortcuts);
    std::free(c->radio.buttondata);
    c->radio.buttons = static_cast<char **>(checked_alloc(ProtocolRadioRoom, sizeof(char *)));
    c->radio.shortcuts = static_cast<char *>(checked_alloc(ProtocolRadioRoom, 1));
    c->radio.buttondata =
        static_cast<int_or_pointer *>(checked_alloc(ProtocolRadioRoom, sizeof(int_or_pointer)));
    for (int i = 0; i < ProtocolButtons; ++i) {
        if (i >= PROTOCOL_COUNT)
            fatal_error("backends[i]");
        const protocol_entry &entry = protocol_table[i];
        const int n = c->radio.nbuttons++;
        c->radio.buttons[n] = duplicate_text(entry.display_name);
        c->radio.buttondata[n] = I(entry.number);
        c->radio.shortcuts[n] = entry.number == ProtocolSsh      ? 's'
                                : entry.number == ProtocolSerial ? 'r'
                                : entry.number == ProtocolRaw    ? 'w'
                                                                 : '\0';
    }
    // What the buttons leave is the drop list's.
    if (c->radio.nbuttons >= PROTOCOL_COUNT)
        fatal_error("backends[c->radio.nbuttons]");
    const int n = c->radio.nbuttons++;
    c->radio.buttons[n] = duplicate_text("Other:");
    c->radio.buttondata[n] = I(-1);
    c->radio.shortcuts[n] = 't';
}

void buildSessionPanels(settings_box *b, bool midsession, int protocol,
                        session_panel_record *sessions)
{
    control_group *s;
    panel_control *c;

    add_panel_title(b, "Session", AppText("Basic options for your ", " session"));
    if (!midsession) {
        auto *hp = ownedRecord<destination_record>(b);
        s = get_group(b, "Session", "hostport", "Specify the destination you want to connect to");
        add_columns(s, 2, 75, 25);
        c = add_edit_box(s, "Host Name (or IP address)", 'n', 100, "config-hostname",
                         host_field_handler, P(hp), P(nullptr));
        c->column = 0;
        hp->host = c;
        c = add_edit_box(s, "Port", 'p', 100, "config-hostname", port_field_handler, P(hp),
                         P(nullptr));
        c->column = 1;
        hp->port = c;
        add_columns(s, 1);
        add_text(s, "Connection type:", "config-hostname");
        add_columns(s, 2, 62, 38);
        c = add_radio_buttons(s, nullptr, '\0', 3, "config-hostname", protocol_choice_handler,
                              P(hp), {nullptr});
        c->column = 0;
        fillProtocolRadio(c);
        hp->protocolradio = c;
        c = add_drop_list(s, nullptr, '\0', 100, "config-hostname", protocol_choice_handler, P(hp));
        c->column = 1;
        c->align_next_to = hp->protocolradio;
        hp->protocollist = c;
        add_columns(s, 1);
    }

    s = get_group(b, "Session", "savedsessions",
                  midsession ? "Save the current session settings"
                             : "Load, save or delete a stored session");
    add_columns(s, 2, 75, 25);
    c = add_edit_box(s, "Saved Sessions", 'e', 100, "config-saving", session_list_handler,
                     P(sessions), P(nullptr));
    c->column = 0;
    sessions->editbox = c;
    add_columns(s, 1);
    add_columns(s, 2, 75, 25);
    c = add_list_box(s, nullptr, '\0', "config-saving", session_list_handler, P(sessions));
    c->column = 0;
    c->listbox.height = 7;
    sessions->listbox = c;
    sessions->loadbutton = nullptr;
    if (!midsession) {
        c = add_push_button(s, "Load", 'l', "config-saving", session_list_handler, P(sessions));
        c->column = 1;
        sessions->loadbutton = c;
    }
    c = add_push_button(s, "Save", 'v', "config-saving", session_list_handler, P(sessions));
    c->column = 1;
    sessions->savebutton = c;
    sessions->delbutton = nullptr;
    if (!midsession) {
        c = add_push_button(s, "Delete", 'd', "config-saving", session_list_handler, P(sessions));
        c->column = 1;
        sessions->delbutton = c;
    }
    add_columns(s, 1);

    s = get_group(b, "Session", "otheropts", nullptr);
    add_radio_buttons(s, "Close window on exit:", 'x', 4, "config-closeonexit",
                      conf_radiobutton_handler, I(CloseOnExit),
                      {"Always", I(0), "Never", I(1), "Only on clean exit", I(2), nullptr});

    add_panel_title(b, "Session/Logging", "Options controlling session logging");
    s = get_group(b, "Session/Logging", "main", nullptr);
    const bool sshLogging = offered(ProtocolSsh) && (!midsession || protocol == ProtocolSsh);
    if (sshLogging)
        add_radio_buttons(
            s, "Session logging:", '\0', 2, "config-logging", log_type_handler, I(LogType),
            {"None", 't', I(0), "Printable output", 'p', I(1), "All session output", 'l', I(2),
             "SSH packets", 's', I(3), "SSH packets and raw data", 'r', I(4), nullptr});
    else
        add_radio_buttons(s, "Session logging:", '\0', 2, "config-logging", log_type_handler,
                          I(LogType),
                          {"None", 't', I(0), "Printable output", 'p', I(1), "All session output",
                           'l', I(2), nullptr});
    add_file_selector(s, "Log file name:", 'f', nullptr, true, "Select session log file name",
                      "config-logfilename", I(LogFileName));
    add_text(s,
             "(Log file name can contain &Y, &M, &D for date, &T for time, &H for host name, and "
             "&P for port number)",
             "config-logfilename");
    add_radio_buttons(s, "What to do if the log file already exists:", 'e', 1,
                      "config-logfileexists", conf_radiobutton_handler, I(LogFileClash),
                      {"Always overwrite it", I(1), "Always append to the end of it", I(0),
                       "Ask the user every time", I(-1), nullptr});
    add_check_box(s, "Flush log file frequently", 'u', "config-logflush", conf_checkmark_handler,
                  I(LogFlush));
    add_check_box(s, "Include header", 'i', "config-logheader", conf_checkmark_handler,
                  I(LogHeader));
    if (sshLogging) {
        s = get_group(b, "Session/Logging", "ssh", "Options specific to SSH packet logging");
        add_check_box(s, "Omit known password fields", 'k', "config-logssh", conf_checkmark_handler,
                      I(SSHLogOmitPasswords));
        add_check_box(s, "Omit session data", 'd', "config-logssh", conf_checkmark_handler,
                      I(SSHLogOmitData));
    }
}

void buildTerminalPanels(settings_box *b)
{
    control_group *s;

    add_panel_title(b, "Terminal", "Options controlling the terminal emulation");
    s = get_group(b, "Terminal", "general", "Set various terminal options");
    add_check_box(s, "Auto wrap mode initially on", 'w', "config-autowrap", conf_checkmark_handler,
                  I(AutoWrapMode));
    add_check_box(s, "DEC Origin Mode initially on", 'd', "config-decom", conf_checkmark_handler,
                  I(DECOriginMode));
    add_check_box(s, "Implicit CR in every LF", 'r', "config-crlf", conf_checkmark_handler,
                  I(LFImpliesCR));
    add_check_box(s, "Implicit LF in every CR", 'f', "config-lfcr", conf_checkmark_handler,
                  I(CRImpliesLF));
    add_check_box(s, "Use background colour to erase screen", 'e', "config-erase",
                  conf_checkmark_handler, I(BCE));
    add_check_box(s, "Enable blinking text", 'n', "config-blink", conf_checkmark_handler,
                  I(BlinkText));
    add_edit_box(s, "Answerback to ^E:", 's', 100, "config-answerback", conf_textfield_handler,
                 I(Answerback), format(edit_format_text));

    s = get_group(b, "Terminal", "ldisc", "Line discipline options");
    add_radio_buttons(s, "Local echo:", 'l', 3, "config-localecho", conf_radiobutton_handler,
                      I(LocalEcho), {"Auto", I(2), "Force on", I(0), "Force off", I(1), nullptr});
    add_radio_buttons(s, "Local line editing:", 't', 3, "config-localedit",
                      conf_radiobutton_handler, I(LocalEdit),
                      {"Auto", I(2), "Force on", I(0), "Force off", I(1), nullptr});

    s = get_group(b, "Terminal", "printing", "Remote-controlled printing");
    panel_control *printer =
        add_edit_box(s, "Printer to send ANSI printer output to:", 'p', 100, "config-printing",
                     printer_field_handler, I(Printer), P(nullptr));
    printer->editbox.has_list = true;

    add_panel_title(b, "Terminal/Keyboard", "Options controlling the effects of keys");
    s = get_group(b, "Terminal/Keyboard", "mappings", "Change the sequences sent by:");
    add_radio_buttons(s, "The Backspace key", 'b', 2, "config-backspace",
                      conf_radiobutton_flag_handler, I(BackspaceIsDelete),
                      {"Control-H", I(0), "Control-? (127)", I(1), nullptr});
    add_radio_buttons(s, "The Home and End keys", 'e', 2, "config-homeend",
                      conf_radiobutton_flag_handler, I(RXVTHomeEnd),
                      {"Standard", I(0), "rxvt", I(1), nullptr});
    add_radio_buttons(s, "The Function keys and keypad", 'f', 4, "config-funkeys",
                      conf_radiobutton_handler, I(LinuxFunctionKeys),
                      {"ESC[n~", I(0), "Linux", I(1), "Xterm R6", I(2), "VT400", I(3), "VT100+",
                       I(4), "SCO", I(5), "Xterm 216+", I(6), nullptr});
    add_radio_buttons(s, "Shift/Ctrl/Alt with the arrow keys", 'w', 2, "config-sharrow",
                      conf_radiobutton_handler, I(ShiftedArrowKeys),
                      {"Ctrl toggles app mode", I(0), "xterm-style bitmap", I(1), nullptr});

    s = get_group(b, "Terminal/Keyboard", "appkeypad", "Application keypad settings:");
    add_radio_buttons(s, "Initial state of cursor keys:", 'r', 3, "config-appcursor",
                      conf_radiobutton_flag_handler, I(ApplicationCursorKeys),
                      {"Normal", I(0), "Application", I(1), nullptr});
    add_radio_buttons(s, "Initial state of numeric keypad:", 'n', 3, "config-appkeypad",
                      keypad_mode_handler, I(ApplicationKeypad),
                      {"Normal", I(0), "Application", I(1), "NetHack", I(2), nullptr});

    add_panel_title(b, "Terminal/Bell", "Options controlling the terminal bell");
    s = get_group(b, "Terminal/Bell", "style", "Set the style of bell");
    add_radio_buttons(s, "Action to happen when a bell occurs:", 'b', 1, "config-bellstyle",
                      conf_radiobutton_handler, I(Beep),
                      {"None (bell disabled)", I(0), "Make default system alert sound", I(1),
                       "Visual bell (flash window)", I(2), nullptr});

    s = get_group(b, "Terminal/Bell", "overload", "Control the bell overload behaviour");
    add_check_box(s, "Bell is temporarily disabled when over-used", 'd', "config-bellovl",
                  conf_checkmark_handler, I(BellOverload));
    add_edit_box(s, "Over-use means this many bells...", 'm', 20, "config-bellovl",
                 conf_textfield_handler, I(BellOverloadN), format(edit_format_integer));
    add_edit_box(s, "... in this many seconds", 't', 20, "config-bellovl", conf_textfield_handler,
                 I(BellOverloadT), format(edit_format_milliseconds));
    add_text(s, "The bell is re-enabled after a few seconds of silence.", "config-bellovl");
    add_edit_box(s, "Seconds of silence required", 's', 20, "config-bellovl",
                 conf_textfield_handler, I(BellOverloadS), format(edit_format_milliseconds));

    add_panel_title(b, "Terminal/Features", "Enabling and disabling advanced terminal features");
    s = get_group(b, "Terminal/Features", "main", nullptr);
    add_check_box(s, "Disable application cursor keys mode", 'u', "config-features-application",
                  conf_checkmark_handler, I(NoApplicationCursors));
    add_check_box(s, "Disable application keypad mode", 'k', "config-features-application",
                  conf_checkmark_handler, I(NoApplicationKeys));
    add_check_box(s, "Disable xterm-style mouse reporting", 'x', "config-features-mouse",
                  conf_checkmark_handler, I(NoMouseReporting));
    add_check_box(s, "Disable remote-controlled terminal resizing", 's', "config-features-resize",
                  conf_checkmark_handler, I(NoRemoteResize));
    add_check_box(s, "Disable switching to alternate terminal screen", 'w',
                  "config-features-altscreen", conf_checkmark_handler, I(NoAltScreen));
    add_check_box(s, "Disable remote-controlled window title changing", 't',
                  "config-features-retitle", conf_checkmark_handler, I(NoRemoteWinTitle));
    add_radio_buttons(s, "Response to remote title query (SECURITY):", 'q', 3,
                      "config-features-qtitle", conf_radiobutton_handler, I(RemoteQTitleAction),
                      {"None", I(0), "Empty string", I(1), "Window title", I(2), nullptr});
    add_check_box(s, "Disable remote-controlled clearing of scrollback", 'e',
                  "config-features-clearscroll", conf_checkmark_handler, I(NoRemoteClearScroll));
    add_check_box(s, "Disable destructive backspace on server sending ^?", 'b',
                  "config-features-dbackspace", conf_checkmark_handler, I(NoDBackspace));
    add_check_box(s, "Disable remote-controlled character set configuration", 'r',
                  "config-features-charset", conf_checkmark_handler, I(NoRemoteCharset));
    add_check_box(s, "Disable Arabic text shaping", 'l', "config-features-shaping",
                  conf_checkmark_handler, I(DisableArabicShaping));
    add_check_box(s, "Disable bidirectional text display", 'd', "config-features-bidi",
                  conf_checkmark_handler, I(DisableBidi));
}

void buildWindowPanels(settings_box *b, bool midsession, int protocol)
{
    control_group *s;
    panel_control *c;

    add_panel_title(b, "Window", AppText("Options controlling ", "'s window"));
    const protocol_entry *current = find_protocol(protocol);
    // A protocol that forbids resizing leaves the size alone mid-session.
    if (!midsession || !current || !(current->flags & PROTOCOL_FLAG_NO_RESIZE)) {
        s = get_group(b, "Window", "size", "Set the size of the window");
        add_columns(s, 2, 50, 50);
        c = add_edit_box(s, "Columns", 'm', 100, "config-winsize", conf_textfield_handler,
                         I(TermWidth), format(edit_format_integer));
        c->column = 0;
        c = add_edit_box(s, "Rows", 'r', 100, "config-winsize", conf_textfield_handler,
                         I(TermHeight), format(edit_format_integer));
        c->column = 1;
        add_columns(s, 1);
    }

    s = get_group(b, "Window", "scrollback", "Control the scrollback in the window");
    add_edit_box(s, "Lines of scrollback", 's', 50, "config-scrollback", conf_textfield_handler,
                 I(ScrollbackLines), format(edit_format_integer));
    add_check_box(s, "Display scrollbar", 'd', "config-scrollback", conf_checkmark_handler,
                  I(ScrollBar));
    add_check_box(s, "Reset scrollback on keypress", 'k', "config-scrollback",
                  conf_checkmark_handler, I(ScrollOnKey));
    add_check_box(s, "Reset scrollback on display activity", 'p', "config-scrollback",
                  conf_checkmark_handler, I(ScrollOnDisp));
    add_check_box(s, "Push erased text into scrollback", 'e', "config-erasetoscrollback",
                  conf_checkmark_handler, I(EraseToScrollback));

    add_panel_title(b, "Window/Appearance", AppText("Configure the appearance of ", "'s window"));
    s = get_group(b, "Window/Appearance", "cursor", "Adjust the use of the cursor");
    add_radio_buttons(
        s, "Cursor appearance:", '\0', 3, "config-cursor", conf_radiobutton_handler, I(CurType),
        {"Block", 'l', I(0), "Underline", 'u', I(1), "Vertical line", 'v', I(2), nullptr});
    add_check_box(s, "Cursor blinks", 'b', "config-cursor", conf_checkmark_handler, I(BlinkCur));
    s = get_group(b, "Window/Appearance", "font", "Font settings");
    add_font_selector(s, "Font used in the terminal window", 'n', "config-font",
                      conf_fontfield_handler, I(Font));
    s = get_group(b, "Window/Appearance", "mouse", "Adjust the use of the mouse pointer");
    add_check_box(s, "Hide mouse pointer when typing in window", 'p', "config-mouseptr",
                  conf_checkmark_handler, I(HideMousePtr));
    s = get_group(b, "Window/Appearance", "border", "Adjust the window border");
    add_edit_box(s, "Gap between text and window edge:", 'e', 20, "config-winborder",
                 conf_textfield_handler, I(WindowBorder), format(edit_format_integer));

    add_panel_title(b, "Window/Behaviour", AppText("Configure the behaviour of ", "'s window"));
    s = get_group(b, "Window/Behaviour", "title", "Adjust the behaviour of the window title");
    add_edit_box(s, "Window title:", 't', 100, "config-title", conf_textfield_handler, I(WinTitle),
                 format(edit_format_text));
    add_check_box(s, "Separate window and icon titles", 'i', "config-title", conf_checkmark_handler,
                  inverted(WinNameAlways));
    s = get_group(b, "Window/Behaviour", "main", nullptr);
    add_check_box(s, "Warn before closing window", 'w', "config-warnonclose",
                  conf_checkmark_handler, I(WarnOnClose));

    add_panel_title(b, "Window/Translation", "Options controlling character set translation");
    s = get_group(b, "Window/Translation", "trans", "Character set translation");
    c = add_edit_box(s, "Remote character set:", 'r', 100, "config-charset", charset_field_handler,
                     I(LineCodePage), P(nullptr));
    c->editbox.has_list = true;
    s = get_group(b, "Window/Translation", "tweaks", nullptr);
    add_check_box(s, "Treat CJK ambiguous characters as wide", 'w', "config-cjk-ambig-wide",
                  conf_checkmark_handler, I(CJKAmbigWide));
    s = get_group(b, "Window/Translation", "linedraw",
                  AppText("Adjust how ", " handles line drawing characters"));
    add_radio_buttons(s, "Handling of line drawing characters:", '\0', 1, "config-linedraw",
                      conf_radiobutton_handler, I(FontVTMode),
                      {"Use Unicode line drawing code points", 'u', I(4),
                       "Poor man's line drawing (+, - and |)", 'p', I(3), nullptr});
    add_check_box(s, "Copy and paste line drawing characters as lqqqk", 'd', "config-linedrawpaste",
                  conf_checkmark_handler, I(RawCNP));
    add_check_box(s, "Enable VT100 line drawing even in UTF-8 mode", '8', "config-utf8linedraw",
                  conf_checkmark_handler, I(UTF8linedraw));

    add_panel_title(b, "Window/Selection", "Options controlling copy and paste");
    s = get_group(b, "Window/Selection", "mouse", "Control use of mouse");
    add_check_box(s, "Shift overrides application's use of mouse", 'p', "config-mouseshift",
                  conf_checkmark_handler, I(MouseOverride));
    add_radio_buttons(s, "Default selection mode (Alt+drag does the other one):", '\0', 2,
                      "config-rectselect", conf_radiobutton_flag_handler, I(RectSelect),
                      {"Normal", 'n', I(0), "Rectangular block", 'r', I(1), nullptr});
    s = get_group(b, "Window/Selection", "clipboards", "Assign copy/paste actions to clipboards");
    add_check_box(s, "Auto-copy selected text to system clipboard", '\0',
                  "config-selection-autocopy", conf_checkmark_handler, I(MouseAutocopy));
    add_drop_list(s, "Mouse paste action:", '\0', 60, "config-selection-clipactions",
                  paste_action_handler, I(MousePaste));
    add_drop_list(s, "{Ctrl,Shift} + Ins:", '\0', 60, "config-selection-clipactions",
                  paste_action_handler, I(CtrlShiftIns));
    add_drop_list(s, "Ctrl + Shift + {C,V}:", '\0', 60, "config-selection-clipactions",
                  paste_action_handler, I(CtrlShiftCV));
    s = get_group(b, "Window/Selection", "paste",
                  "Control pasting of text from clipboard to terminal");
    add_check_box(s, "Permit control characters in pasted text", '\0', "config-paste-ctrl-char",
                  conf_checkmark_handler, I(PasteControls));

    add_panel_title(b, "Window/Selection/Copy",
                    "Options controlling copying from terminal to clipboard");
    s = get_group(b, "Window/Selection/Copy", "charclass",
                  "Classes of character that group together");
    auto *classes = ownedRecord<charclass_record>(b);
    c = add_list_box(s, "Character classes:", 'e', "config-charclasses", char_class_handler,
                     P(classes));
    c->listbox.multisel = 1;
    setListColumns(c, {15, 25, 20, 40});
    classes->listbox = c;
    add_columns(s, 2, 67, 33);
    c = add_edit_box(s, "Set to class", 't', 50, "config-charclasses", char_class_handler,
                     P(classes), P(nullptr));
    c->column = 0;
    classes->editbox = c;
    c = add_push_button(s, "Set", 's', "config-charclasses", char_class_handler, P(classes));
    c->column = 1;
    classes->button = c;
    add_columns(s, 1);

    add_panel_title(b, "Window/Colours", "Options controlling use of colours");
    s = get_group(b, "Window/Colours", "general", "General options for colour usage");
    add_check_box(s, "Allow terminal to specify ANSI colours", 'i', "config-ansicolour",
                  conf_checkmark_handler, I(ANSIColour));
    add_check_box(s, "Allow terminal to use xterm 256-colour mode", '2', "config-xtermcolour",
                  conf_checkmark_handler, I(Xterm256Colour));
    add_check_box(s, "Allow terminal to use 24-bit colours", '4', "config-truecolour",
                  conf_checkmark_handler, I(TrueColour));
    add_radio_buttons(s, "Indicate bolded text by changing:", 'b', 3, "config-boldcolour",
                      conf_radiobutton_handler, I(BoldAsColour),
                      {"The font", I(1), "The colour", I(2), "Both", I(3), nullptr});
    s = get_group(b, "Window/Colours", "adjust",
                  AppText("Adjust the precise colours ", " displays"));
    auto *colours = ownedRecord<colour_record>(b);
    add_text(s,
             "Select a colour from the list, and then click the Modify button to change its "
             "appearance.",
             "config-colourcfg");
    add_columns(s, 2, 67, 33);
    c = add_list_box(s, "Select a colour to adjust:", 'u', "config-colourcfg",
                     colour_editor_handler, P(colours));
    c->column = 0;
    colours->listbox = c;
    c = add_text(s, "RGB value:", "config-colourcfg");
    c->column = 1;
    c = add_edit_box(s, "Red", 'r', 50, "config-colourcfg", colour_editor_handler, P(colours),
                     P(nullptr));
    c->column = 1;
    colours->redit = c;
    c = add_edit_box(s, "Green", 'n', 50, "config-colourcfg", colour_editor_handler, P(colours),
                     P(nullptr));
    c->column = 1;
    colours->gedit = c;
    c = add_edit_box(s, "Blue", 'e', 50, "config-colourcfg", colour_editor_handler, P(colours),
                     P(nullptr));
    c->column = 1;
    colours->bedit = c;
    c = add_push_button(s, "Modify", 'm', "config-colourcfg", colour_editor_handler, P(colours));
    c->column = 1;
    colours->button = c;
    add_columns(s, 1);
}

void buildConnectionPanels(settings_box *b, bool midsession)
{
    control_group *s;
    panel_control *c;

    add_panel_title(b, "Connection", "Options controlling the connection");
    s = get_group(b, "Connection", "keepalive", "Sending of null packets to keep session active");
    add_edit_box(s, "Seconds between keepalives (0 to turn off)", 'k', 20, "config-keepalive",
                 conf_textfield_handler, I(PingInterval), format(edit_format_integer));
    if (midsession)
        return;

    s = get_group(b, "Connection", "tcp", "Low-level TCP connection options");
    add_check_box(s, "Disable Nagle's algorithm (TCP_NODELAY option)", 'n', "config-nodelay",
                  conf_checkmark_handler, I(TCPNoDelay));
    add_check_box(s, "Enable TCP keepalives (SO_KEEPALIVE option)", 'p', "config-tcp-keepalives",
                  conf_checkmark_handler, I(TCPKeepalives));
    s = get_group(b, "Connection", "ipversion", "Internet protocol version");
    add_radio_buttons(s, nullptr, '\0', 3, "config-address-family", conf_radiobutton_handler,
                      I(AddressFamily),
                      {"Auto", 'u', I(0), "IPv4", '4', I(1), "IPv6", '6', I(2), nullptr});
    s = get_group(b, "Connection", "identity", "Logical name of remote host");
    add_edit_box(s,
                 offered(ProtocolSsh) ? "Logical name of remote host (e.g. for SSH key lookup):"
                                      : "Logical name of remote host:",
                 'm', 100, "config-loghost", conf_textfield_handler, I(LogHost),
                 format(edit_format_text));

    add_panel_title(b, "Connection/Data", "Data to send to the server");
    s = get_group(b, "Connection/Data", "login", "Login details");
    add_edit_box(s, "Auto-login username", 'u', 50, "config-username", conf_textfield_handler,
                 I(UserName), format(edit_format_text));
    {
        // The system's user name is not looked up.
        char *fromSystem = format_new_string("Use system username (%s)", "unknown");
        add_radio_buttons(s, "When username is not specified:", 'n', 4, "config-username-from-env",
                          conf_radiobutton_flag_handler, I(UserNameFromEnvironment),
                          {"Prompt", I(0), fromSystem, I(1), nullptr});
        std::free(fromSystem);
    }
    s = get_group(b, "Connection/Data", "term", "Terminal details");
    add_edit_box(s, "Terminal-type string", 't', 50, "config-termtype", conf_textfield_handler,
                 I(TerminalType), format(edit_format_text));
    add_edit_box(s, "Terminal speeds", 's', 50, "config-termspeed", conf_textfield_handler,
                 I(TerminalSpeed), format(edit_format_text));
    s = get_group(b, "Connection/Data", "env", "Environment variables");
    auto *env = ownedRecord<environment_record>(b);
    add_columns(s, 2, 80, 20);
    c = add_edit_box(s, "Variable", 'v', 60, "config-environ", environment_list_handler, P(env),
                     P(nullptr));
    c->column = 0;
    env->varbox = c;
    c = add_edit_box(s, "Value", 'l', 60, "config-environ", environment_list_handler, P(env),
                     P(nullptr));
    c->column = 0;
    env->valbox = c;
    c = add_push_button(s, "Add", 'd', "config-environ", environment_list_handler, P(env));
    c->column = 1;
    env->addbutton = c;
    c = add_push_button(s, "Remove", 'r', "config-environ", environment_list_handler, P(env));
    c->column = 1;
    env->rembutton = c;
    add_columns(s, 1);
    c = add_list_box(s, nullptr, '\0', "config-environ", environment_list_handler, P(env));
    c->listbox.height = 3;
    setListColumns(c, {30, 70});
    env->listbox = c;

    add_panel_title(b, "Connection/Proxy", "Options controlling proxy usage");
    s = get_group(b, "Connection/Proxy", "basics", nullptr);
    add_drop_list(s, "Proxy type:", 't', 70, "config-proxy-type", proxy_kind_handler, I(0));
    add_columns(s, 2, 80, 20);
    c = add_edit_box(s, "Proxy hostname", 'y', 100, "config-proxy", conf_textfield_handler,
                     I(ProxyHost), format(edit_format_text));
    c->column = 0;
    c = add_edit_box(s, "Port", 'p', 100, "config-proxy", conf_textfield_handler, I(ProxyPort),
                     format(edit_format_integer));
    c->column = 1;
    add_columns(s, 1);
    add_edit_box(s, "Exclude Hosts/IPs", 'e', 100, "config-proxy-exclude", conf_textfield_handler,
                 I(ProxyExcludeList), format(edit_format_text));
    add_check_box(s, "Consider proxying local host connections", 'x', "config-proxy-exclude",
                  conf_checkmark_handler, I(ProxyLocalhost));
    add_radio_buttons(s, "Do DNS name lookup at proxy end:", 'd', 3, "config-proxy-dns",
                      conf_radiobutton_handler, I(ProxyDNS),
                      {"No", I(1), "Auto", I(2), "Yes", I(0), nullptr});
    add_edit_box(s, "Username", 'u', 60, "config-proxy-auth", conf_textfield_handler,
                 I(ProxyUsername), format(edit_format_text));
    c = add_edit_box(s, "Password", 'w', 60, "config-proxy-auth", conf_textfield_handler,
                     I(ProxyPassword), format(edit_format_text));
    c->editbox.password = true;
    add_edit_box(s, "Command to send to proxy (for some types)", 'm', 100, "config-proxy-command",
                 conf_textfield_handler, I(ProxyTelnetCommand), format(edit_format_text));
    add_radio_buttons(s, "Print proxy diagnostics in the terminal window", 'r', 5,
                      "config-proxy-logging", conf_radiobutton_handler, I(ProxyLogToTerm),
                      {"No", I(1), "Yes", I(0), "Only until session starts", I(2), nullptr});
}

void buildSshHostKeyPanel(settings_box *b, bool midsession, bool reduced)
{
    control_group *s;
    panel_control *c;

    if (!reduced) {
        add_panel_title(b, "Connection/SSH/Host keys", "Options controlling SSH host keys");
        s = get_group(b, "Connection/SSH/Host keys", "main", "Host key algorithm preference");
        add_drag_list(s, "Algorithm selection policy:", "config-ssh-hostkey-order",
                      hostkey_order_handler, I(HostKey));
        add_check_box(s, "Prefer algorithms for which a host key is known", 'p',
                      "config-ssh-prefer-known-hostkeys", conf_checkmark_handler,
                      I(PreferKnownHostKeys));
    }
    if (!midsession) {
        s = get_group(b, "Connection/SSH/Host keys", "hostkeys",
                      "Manually configure host keys for this connection");
        const char *help = "config-ssh-kex-manual-hostkeys";
        auto *keys = ownedRecord<hostkey_record>(b);
        add_columns(s, 2, 75, 25);
        c = add_text(s, "Host keys or fingerprints to accept:", help);
        c->column = 0;
        c = add_push_button(s, "Remove", 'r', help, host_key_list_handler, P(keys));
        c->column = 1;
        c->delay_taborder = true;
        keys->rembutton = c;
        c = add_list_box(s, nullptr, '\0', help, host_key_list_handler, P(keys));
        c->listbox.height = 2;
        c->listbox.hscroll = false;
        keys->listbox = c;
        add_tab_delay(s, keys->rembutton);
        c = add_edit_box(s, "Key", 'k', 80, help, host_key_list_handler, P(keys), P(nullptr));
        c->column = 0;
        keys->keybox = c;
        c = add_push_button(s, "Add key", 'y', help, host_key_list_handler, P(keys));
        c->column = 1;
        keys->addbutton = c;
        add_columns(s, 1);
    }
    // Without a handler: the program keeps no certification authorities.
    s = get_group(b, "Connection/SSH/Host keys", "ca",
                  "Configure trusted certification authorities");
    add_push_button(s, "Configure host CAs", '\0', "config-ssh-kex-cert", nullptr, P(nullptr));
}

void buildSshAuthPanels(settings_box *b)
{
    control_group *s;

    add_panel_title(b, "Connection/SSH/Auth", "Options controlling SSH authentication");
    s = get_group(b, "Connection/SSH/Auth", "main", nullptr);
    add_check_box(s, "Display pre-authentication banner (SSH-2 only)", 'd', "config-ssh-banner",
                  conf_checkmark_handler, I(SshBanner));
    add_check_box(s, "Bypass authentication entirely (SSH-2 only)", 'b', "config-ssh-noauth",
                  conf_checkmark_handler, I(SshNoAuth));
    add_check_box(s, "Disconnect if authentication succeeds trivially", 'n',
                  "config-ssh-notrivialauth", conf_checkmark_handler, I(SshNoTrivialAuth));
    s = get_group(b, "Connection/SSH/Auth", "methods", "Authentication methods");
    add_check_box(s, "Attempt authentication using Pageant", 'p', "config-ssh-tryagent",
                  conf_checkmark_handler, I(TryAgent));
    add_check_box(s, "Attempt TIS or CryptoCard auth (SSH-1)", 'm', "config-ssh-tis",
                  conf_checkmark_handler, I(AuthTIS));
    add_check_box(s, "Attempt \"keyboard-interactive\" auth (SSH-2)", 'i', "config-ssh-ki",
                  conf_checkmark_handler, I(AuthKI));
    s = get_group(b, "Connection/SSH/Auth", "aux", "Other authentication-related options");
    add_check_box(s, "Allow agent forwarding", 'f', "config-ssh-agentfwd", conf_checkmark_handler,
                  I(AgentFwd));
    add_check_box(s, "Allow attempted changes of username in SSH-2", '\0', "config-ssh-changeuser",
                  conf_checkmark_handler, I(ChangeUsername));

    add_panel_title(b, "Connection/SSH/Auth/Credentials", "Credentials to authenticate with");
    s = get_group(b, "Connection/SSH/Auth/Credentials", "publickey", "Public-key authentication");
    add_file_selector(s, "Private key file for authentication:", 'k', PrivateKeyFilter, false,
                      "Select private key file", "config-ssh-privkey", I(PublicKeyFile));
    add_file_selector(s, "Certificate to use with the private key (optional):", 'e', nullptr, false,
                      "Select certificate file", "config-ssh-cert", I(DetachedCertificate));
    s = get_group(b, "Connection/SSH/Auth/Credentials", "plugin",
                  "Plugin to provide authentication responses");
    add_edit_box(s, "Plugin command to run", '\0', 100, "config-ssh-authplugin",
                 conf_textfield_handler, I(AuthPlugin), format(edit_format_text));

    add_panel_title(b, "Connection/SSH/Auth/GSSAPI", "Options controlling GSSAPI authentication");
    s = get_group(b, "Connection/SSH/Auth/GSSAPI", "gssapi", nullptr);
    add_check_box(s, "Attempt GSSAPI authentication (SSH-2 only)", 't', "config-ssh-auth-gssapi",
                  conf_checkmark_handler, I(AuthGSSAPI));
    add_check_box(s, "Attempt GSSAPI key exchange (SSH-2 only)", 'k', "config-ssh-auth-gssapi",
                  conf_checkmark_handler, I(AuthGSSAPIKEX));
    add_check_box(s, "Allow GSSAPI credential delegation", 'l', "config-ssh-auth-gssapi-delegation",
                  conf_checkmark_handler, I(GssapiFwd));
}

void buildSshTtyAndX11Panels(settings_box *b)
{
    control_group *s;
    panel_control *c;

    add_panel_title(b, "Connection/SSH/TTY", "Remote terminal settings");
    s = get_group(b, "Connection/SSH/TTY", "sshtty", nullptr);
    add_check_box(s, "Don't allocate a pseudo-terminal", 'p', "config-ssh-pty",
                  conf_checkmark_handler, I(NoPTY));
    s = get_group(b, "Connection/SSH/TTY", "ttymodes", "Terminal modes");
    const char *help = "config-ttymodes";
    auto *modes = ownedRecord<ttymodes_record>(b);
    add_text(s, "Terminal modes to send:", help);
    c = add_list_box(s, nullptr, '\0', help, terminal_modes_handler, P(modes));
    c->listbox.height = 8;
    setListColumns(c, {40, 60});
    modes->listbox = c;
    add_columns(s, 2, 75, 25);
    c = add_text(s, "For selected mode, send:", help);
    c->column = 0;
    c = add_push_button(s, "Set", 's', help, terminal_modes_handler, P(modes));
    c->column = 1;
    c->delay_taborder = true;
    modes->setbutton = c;
    add_columns(s, 1);
    add_columns(s, 2, 75, 25);
    // The handler reads the position alone.
    c = add_radio_buttons(
        s, nullptr, '\0', 3, help, terminal_modes_handler, P(modes),
        {"Auto", '\0', I(0), "Nothing", '\0', I(1), "This:", '\0', I(2), nullptr});
    c->column = 0;
    modes->valradio = c;
    c = add_edit_box(s, nullptr, '\0', 100, help, terminal_modes_handler, P(modes), P(nullptr));
    c->column = 1;
    c->align_next_to = modes->valradio;
    modes->valbox = c;
    add_tab_delay(s, modes->setbutton);

    add_panel_title(b, "Connection/SSH/X11", "Options controlling SSH X11 forwarding");
    s = get_group(b, "Connection/SSH/X11", "x11", "X11 forwarding");
    add_check_box(s, "Enable X11 forwarding", 'e', "config-ssh-x11", conf_checkmark_handler,
                  I(X11Forward));
    add_edit_box(s, "X display location", 'x', 50, "config-ssh-x11", conf_textfield_handler,
                 I(X11Display), format(edit_format_text));
    add_radio_buttons(s, "Remote X11 authentication protocol", 'u', 2, "config-ssh-x11auth",
                      conf_radiobutton_handler, I(X11AuthType),
                      {"MIT-Magic-Cookie-1", I(1), "XDM-Authorization-1", I(2), nullptr});
}

void buildSshTunnelsPanel(settings_box *b)
{
    control_group *s;
    panel_control *c;

    add_panel_title(b, "Connection/SSH/Tunnels", "Options controlling SSH port forwarding");
    s = get_group(b, "Connection/SSH/Tunnels", "portfwd", "Port forwarding");
    add_check_box(s, "Local ports accept connections from other hosts", 't',
                  "config-ssh-portfwd-localhost", conf_checkmark_handler, I(LocalPortAcceptAll));
    add_check_box(s, "Remote ports do the same (SSH-2 only)", 'p', "config-ssh-portfwd-localhost",
                  conf_checkmark_handler, I(RemotePortAcceptAll));
    const char *help = "config-ssh-portfwd";
    auto *forwards = ownedRecord<portfwd_record>(b);
    add_columns(s, 3, 55, 20, 25);
    c = add_text(s, "Forwarded ports:", help);
    c->column = columnSpan(0, 2);
    c = add_push_button(s, "Remove", 'r', help, forwarding_list_handler, P(forwards));
    c->column = 2;
    c->delay_taborder = true;
    forwards->rembutton = c;
    c = add_list_box(s, nullptr, '\0', help, forwarding_list_handler, P(forwards));
    c->listbox.height = 3;
    setListColumns(c, {20, 80});
    forwards->listbox = c;
    add_tab_delay(s, forwards->rembutton);
    add_text(s, "Add new forwarded port:", help);
    c = add_push_button(s, "Add", 'd', help, forwarding_list_handler, P(forwards));
    c->column = 2;
    c->delay_taborder = true;
    forwards->addbutton = c;
    c = add_edit_box(s, "Source port", 's', 40, help, forwarding_list_handler, P(forwards),
                     P(nullptr));
    c->column = 0;
    forwards->sourcebox = c;
    forwards->destbox = add_edit_box(s, "Destination", 'i', 67, help, forwarding_list_handler,
                                     P(forwards), P(nullptr));
    // The handler reads the direction's position alone.
    forwards->direction =
        add_radio_buttons(s, nullptr, '\0', 3, help, forwarding_list_handler, P(forwards),
                          {"Local", 'l', I(0), "Remote", 'm', I(1), "Dynamic", 'y', I(2), nullptr});
    forwards->addressfamily = add_radio_buttons(
        s, nullptr, '\0', 3, "config-ssh-portfwd-address-family", forwarding_list_handler,
        P(forwards), {"Auto", 'u', I(0), "IPv4", '4', I(1), "IPv6", '6', I(2), nullptr});
    add_tab_delay(s, forwards->addbutton);
    add_columns(s, 1);
}

void addBugList(control_group *s, const char *label, char shortcut, int key, const char *help,
                control_handler handler)
{
    add_drop_list(s, label, shortcut, 20, help, handler, I(key));
}

void buildSshBugPanels(settings_box *b)
{
    control_group *s;

    add_panel_title(b, "Connection/SSH/Bugs", "Workarounds for SSH server bugs");
    s = get_group(b, "Connection/SSH/Bugs", "main", "Detection of known bugs in SSH servers");
    addBugList(s, "Chokes on SSH-2 ignore messages", '2', BugIgnore2, "config-ssh-bug-ignore2",
               server_bug_handler);
    addBugList(s, "Handles SSH-2 key re-exchange badly", 'k', BugRekey2, "config-ssh-bug-rekey",
               server_bug_handler);
    addBugList(s, "Chokes on trltty's SSH-2 'winadj' requests", 'j', BugWinadj,
               "config-ssh-bug-winadj", server_bug_handler);
    addBugList(s, "Replies to requests on closed channels", 'q', BugChanReq,
               "config-ssh-bug-chanreq", server_bug_handler);
    addBugList(s, "Ignores SSH-2 maximum packet size", 'x', BugMaxPkt2, "config-ssh-bug-maxpkt2",
               server_bug_handler);
    s = get_group(b, "Connection/SSH/Bugs", "manual", "Manually enabled workarounds");
    addBugList(s, "Discards data sent before its greeting", 'd', BugDropStart,
               "config-ssh-bug-dropstart", server_bug_manual_handler);
    addBugList(s, "Chokes on trltty's full KEXINIT", 'p', BugFilterKexinit,
               "config-ssh-bug-filter-kexinit", server_bug_manual_handler);

    add_panel_title(b, "Connection/SSH/More bugs", "Further workarounds for SSH server bugs");
    s = get_group(b, "Connection/SSH/More bugs", "main", "Detection of known bugs in SSH servers");
    addBugList(s, "Old RSA/SHA2 cert algorithm naming", 'l', BugRSASHA2CertUserauth,
               "config-ssh-bug-rsa-sha2-cert-userauth", server_bug_handler);
    addBugList(s, "Requires padding on SSH-2 RSA signatures", 'p', BugRSAPad2, "config-ssh-bug-sig",
               server_bug_handler);
    addBugList(s, "Only supports pre-RFC4419 SSH-2 DH GEX", 'd', BugOldGex2,
               "config-ssh-bug-oldgex2", server_bug_handler);
    addBugList(s, "Miscomputes SSH-2 HMAC keys", 'm', BugHMAC2, "config-ssh-bug-hmac2",
               server_bug_handler);
    addBugList(s, "Misuses the session ID in SSH-2 PK auth", 'n', BugPKSessID2,
               "config-ssh-bug-pksessid2", server_bug_handler);
    addBugList(s, "Miscomputes SSH-2 encryption keys", 'e', BugDeriveKey2,
               "config-ssh-bug-derivekey2", server_bug_handler);
    addBugList(s, "Chokes on SSH-1 ignore messages", 'i', BugIgnore1, "config-ssh-bug-ignore1",
               server_bug_handler);
    addBugList(s, "Refuses all SSH-1 password camouflage", 's', BugPlainPW1,
               "config-ssh-bug-plainpw1", server_bug_handler);
    addBugList(s, "Chokes on SSH-1 RSA authentication", 'r', BugRSA1, "config-ssh-bug-rsa1",
               server_bug_handler);
}

void buildSshPanels(settings_box *b, bool midsession, int protocolInfo)
{
    control_group *s;

    // A reduced block: only what the session can still change of SSH.
    const bool reduced = protocolInfo == 1 || protocolInfo == -1;
    add_panel_title(b, "Connection/SSH", "Options controlling SSH connections");
    if (midsession && reduced) {
        s = get_group(b, "Connection/SSH", "disclaimer", nullptr);
        add_text(s,
                 "Nothing on this panel may be reconfigured in mid-session; it is only here so "
                 "that sub-panels of it can exist without looking strange.",
                 nullptr);
        buildSshHostKeyPanel(b, midsession, reduced);
        buildSshTunnelsPanel(b);
        return;
    }

    if (!midsession) {
        s = get_group(b, "Connection/SSH", "data", "Data to send to the server");
        add_edit_box(s, "Remote command:", 'r', 100, "config-command", conf_textfield_handler,
                     I(RemoteCommand), format(edit_format_text));
    }
    s = get_group(b, "Connection/SSH", "protocol", "Protocol options");
    if (!midsession)
        add_check_box(s, "Don't start a shell or command at all", 'n', "config-ssh-noshell",
                      conf_checkmark_handler, I(SshNoShell));
    add_check_box(s, "Enable compression", 'e', "config-ssh-comp", conf_checkmark_handler,
                  I(Compression));
    if (!midsession) {
        s = get_group(b, "Connection/SSH", "sharing",
                      "Sharing an SSH connection between trltty tools");
        add_check_box(s, "Share SSH connections if possible", 's', "config-ssh-sharing",
                      conf_checkmark_handler, I(ConnectionSharing));
        add_text(s, "Permitted roles in a shared connection:", "config-ssh-sharing");
        add_check_box(s, "Upstream (connecting to the real server)", 'u', "config-ssh-sharing",
                      conf_checkmark_handler, I(ConnectionSharingUpstream));
        add_check_box(s, "Downstream (connecting to the upstream trltty)", 'd',
                      "config-ssh-sharing", conf_checkmark_handler, I(ConnectionSharingDownstream));
        s = get_group(b, "Connection/SSH", "protocol", "Protocol options");
        add_radio_buttons(s, "SSH protocol version:", '\0', 2, "config-ssh-prot",
                          conf_radiobutton_handler, I(SshProt),
                          {"2", '2', I(3), "1 (INSECURE)", '1', I(0), nullptr});
    }

    if (!reduced) {
        add_panel_title(b, "Connection/SSH/Kex", "Options controlling SSH key exchange");
        s = get_group(b, "Connection/SSH/Kex", "main", "Key exchange algorithm options");
        panel_control *c = add_drag_list(s, "Algorithm selection policy:", "config-ssh-kex-order",
                                         kex_order_handler, I(KEX));
        c->listbox.height = 11;
        add_check_box(s, "Attempt GSSAPI key exchange", 'k', "config-ssh-auth-gssapi",
                      conf_checkmark_handler, I(AuthGSSAPIKEX));
        s = get_group(b, "Connection/SSH/Kex", "repeat", "Options controlling key re-exchange");
        add_edit_box(s, "Max minutes before rekey (0 for no limit)", 't', 20,
                     "config-ssh-kex-rekey", conf_textfield_handler, I(RekeyTime),
                     format(edit_format_integer));
        add_edit_box(s, "Minutes between GSS checks (0 for never)", '\0', 20,
                     "config-ssh-kex-rekey", conf_textfield_handler, I(GssapiRekey),
                     format(edit_format_integer));
        add_edit_box(s, "Max data before rekey (0 for no limit)", 'x', 20, "config-ssh-kex-rekey",
                     conf_textfield_handler, I(RekeyBytes), format(edit_format_text));
        add_text(s, "(Use 1M for 1 megabyte, 1G for 1 gigabyte etc)", "config-ssh-kex-rekey");
    }
    buildSshHostKeyPanel(b, midsession, reduced);

    add_panel_title(b, "Connection/SSH/Cipher", "Options controlling SSH encryption");
    s = get_group(b, "Connection/SSH/Cipher", "encryption", "Encryption options");
    panel_control *c =
        add_drag_list(s, "Encryption cipher selection policy:", "config-ssh-encryption",
                      cipher_order_handler, I(Cipher));
    c->listbox.height = 6;
    add_check_box(s, "Enable legacy use of single-DES in SSH-2", 'i', "config-ssh-encryption",
                  conf_checkmark_handler, I(SSH2DES));

    if (!midsession) {
        buildSshAuthPanels(b);
        buildSshTtyAndX11Panels(b);
    }
    buildSshTunnelsPanel(b);
    if (!midsession)
        buildSshBugPanels(b);
}

void buildProtocolPanels(settings_box *b, bool midsession, int protocol)
{
    control_group *s;

    // No protocol-table entry offers serial lines: there is no serial panel.
    if (offered(ProtocolTelnet) && (!midsession || protocol == ProtocolTelnet)) {
        add_panel_title(b, "Connection/Telnet", "Options controlling Telnet connections");
        s = get_group(b, "Connection/Telnet", "protocol", "Telnet protocol adjustments");
        if (!midsession) {
            add_radio_buttons(
                s, "Handling of OLD_ENVIRON ambiguity:", '\0', 2, "config-oldenviron",
                conf_radiobutton_flag_handler, I(RFCEnviron),
                {"BSD (commonplace)", 'b', I(0), "RFC 1408 (unusual)", 'f', I(1), nullptr});
            add_radio_buttons(s, "Telnet negotiation mode:", 't', 2, "config-ptelnet",
                              conf_radiobutton_flag_handler, I(PassiveTelnet),
                              {"Passive", I(1), "Active", I(0), nullptr});
        }
        add_check_box(s, "Keyboard sends Telnet special commands", 'k', "config-telnetkey",
                      conf_checkmark_handler, I(TelnetKey));
        add_check_box(s, "Return key sends Telnet New Line instead of ^M", 'm', "config-telnetnl",
                      conf_checkmark_handler, I(TelnetRet));
    }
    if (offered(ProtocolRlogin) && !midsession) {
        add_panel_title(b, "Connection/Rlogin", "Options controlling Rlogin connections");
        s = get_group(b, "Connection/Rlogin", "data", "Data to send to the server");
        add_edit_box(s, "Local username:", 'l', 50, "config-rlogin-localuser",
                     conf_textfield_handler, I(LocalUserName), format(edit_format_text));
    }
    if (offered(ProtocolSupdup) && !midsession) {
        add_panel_title(b, "Connection/SUPDUP", "Options controlling SUPDUP connections");
        s = get_group(b, "Connection/SUPDUP", "main", nullptr);
        add_edit_box(s, "Location string", 'l', 70, "supdup-location", conf_textfield_handler,
                     I(SUPDUPLocation), format(edit_format_text));
        add_radio_buttons(s, "Extended ASCII Character set:", 'e', 4, "supdup-ascii",
                          conf_radiobutton_handler, I(SUPDUPCharset),
                          {"None", I(0), "ITS", I(1), "WAITS", I(2), nullptr});
        add_check_box(s, "**MORE** processing", 'm', "supdup-more", conf_checkmark_handler,
                      I(SUPDUPMoreProcessing));
        add_check_box(s, "Terminal scrolling", 's', "supdup-scroll", conf_checkmark_handler,
                      I(SUPDUPScrolling));
    }
}

} // namespace

const char ApplicationShortName[] = "MOX";
const char PrivateKeyFilter[] = "trltty Private Key Files (*.ppk)\0*.ppk\0All Files (*.*)\0*\0";
const char BellSoundFilter[] = "Wave Files (*.wav)\0*.WAV\0All Files (*.*)\0*\0";

void build_settings_panels(settings_box *b, bool midsession, int protocol, int protocolInfo)
{
    control_group *s = get_group(b, "", "", nullptr);
    add_columns(s, 5, 20, 20, 20, 20, 20);
    session_panel_record *sessions = new_session_panel(b, midsession);
    panel_control *c = add_push_button(s, midsession ? "Apply" : "Open", midsession ? 'a' : 'o',
                                       nullptr, session_list_handler, P(sessions));
    c->button.isdefault = true;
    c->column = 3;
    sessions->okbutton = c;
    c = add_push_button(s, "Cancel", 'c', nullptr, session_list_handler, P(sessions));
    c->button.iscancel = true;
    c->column = 4;
    sessions->cancelbutton = c;

    buildSessionPanels(b, midsession, protocol, sessions);
    buildTerminalPanels(b);
    buildWindowPanels(b, midsession, protocol);
    if (protocol >= 0)
        buildConnectionPanels(b, midsession);
    if ((offered(ProtocolSsh) && (!midsession || protocol == ProtocolSsh)) ||
        (offered(ProtocolBareSsh) && (!midsession || protocol == ProtocolBareSsh)))
        buildSshPanels(b, midsession, protocolInfo);
    buildProtocolPanels(b, midsession, protocol);
}

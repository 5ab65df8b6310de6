// The settings box as outline lines, to compare with outlines written by hand
// from the panel descriptions: a line per group ("[path] name \"title\"")
// and one per control with its column, label, shortcut, setting, handler,
// help and what else its kind has.
#pragma once

#include "terminal/listhandlers.h"
#include "terminal/sessionhandlers.h"
#include "terminal/settingsbox.h"
#include "terminal/settingspanels.h"
#include "terminal/settingsstore.h"
#include "terminal/valuehandlers.h"

#include <QStringList>

namespace outline {

// The # operator takes the spelling of the argument before any macro expansion, so number and
// printed name come from one word and cannot drift apart: K(Font) becomes {Font, "Font"}. The
// macro is undefined right after the table so that its one-letter name does not reach the
// including sources.
#define K(name)                                                                                    \
    {                                                                                              \
        name, #name                                                                                \
    }
// The name points at a string literal, so a row owns nothing and stays valid for the whole run.
struct KeyName
{
    int key;
    const char *name;
};
// Every identifier has to exist in the settings header, so a setting removed or renamed there
// stops the build here. keyName() searches from the top, so the order of rows would matter only if
// two had the same value. A key without a row is still printed, as a number.
inline constexpr KeyName keyNames[] = {
    K(HostName),
    K(PortNumber),
    K(Protocol),
    K(AddressFamily),
    K(CloseOnExit),
    K(WarnOnClose),
    K(PingInterval),
    K(TCPNoDelay),
    K(TCPKeepalives),
    K(LogHost),
    K(ProxyExcludeList),
    K(ProxyDNS),
    K(ProxyLocalhost),
    K(ProxyMethod),
    K(ProxyHost),
    K(ProxyPort),
    K(ProxyUsername),
    K(ProxyPassword),
    K(ProxyTelnetCommand),
    K(ProxyLogToTerm),
    K(RemoteCommand),
    K(InternalString21),
    K(NoPTY),
    K(Compression),
    K(KEX),
    K(HostKey),
    K(PreferKnownHostKeys),
    K(RekeyTime),
    K(RekeyBytes),
    K(TryAgent),
    K(AgentFwd),
    K(ChangeUsername),
    K(Cipher),
    K(PublicKeyFile),
    K(DetachedCertificate),
    K(AuthPlugin),
    K(SshProt),
    K(SSH2DES),
    K(SshNoAuth),
    K(SshNoTrivialAuth),
    K(SshBanner),
    K(AuthTIS),
    K(AuthKI),
    K(AuthGSSAPI),
    K(AuthGSSAPIKEX),
    K(GssapiFwd),
    K(GssapiRekey),
    K(GSSLibs),
    K(GSSCustom),
    K(InternalFlag49),
    K(InternalFlag50),
    K(SshNoShell),
    K(InternalString52),
    K(InternalNumber53),
    K(TerminalType),
    K(TerminalSpeed),
    K(TerminalModes),
    K(Environment),
    K(UserName),
    K(UserNameFromEnvironment),
    K(LocalUserName),
    K(RFCEnviron),
    K(PassiveTelnet),
    K(SerialLine),
    K(SerialSpeed),
    K(SerialDataBits),
    K(SerialStopHalfbits),
    K(SerialParity),
    K(SerialFlowControl),
    K(SUPDUPLocation),
    K(SUPDUPCharset),
    K(SUPDUPMoreProcessing),
    K(SUPDUPScrolling),
    K(BackspaceIsDelete),
    K(RXVTHomeEnd),
    K(LinuxFunctionKeys),
    K(ShiftedArrowKeys),
    K(NoApplicationCursors),
    K(NoApplicationKeys),
    K(NoMouseReporting),
    K(NoRemoteResize),
    K(NoAltScreen),
    K(NoRemoteWinTitle),
    K(NoRemoteClearScroll),
    K(NoDBackspace),
    K(NoRemoteCharset),
    K(RemoteQTitleAction),
    K(ApplicationCursorKeys),
    K(ApplicationKeypad),
    K(NetHackKeypad),
    K(TelnetKey),
    K(TelnetRet),
    K(AltF4),
    K(AltSpace),
    K(AltOnly),
    K(LocalEcho),
    K(LocalEdit),
    K(AlwaysOnTop),
    K(FullScreenOnAltEnter),
    K(ScrollOnKey),
    K(ScrollOnDisp),
    K(EraseToScrollback),
    K(ComposeKey),
    K(CtrlAltKeys),
    K(InternalFlag104),
    K(InternalFlag105),
    K(WinTitle),
    K(ScrollbackLines),
    K(DECOriginMode),
    K(AutoWrapMode),
    K(LFImpliesCR),
    K(CurType),
    K(BlinkCur),
    K(Beep),
    K(BeepInd),
    K(BellOverload),
    K(BellOverloadN),
    K(BellOverloadT),
    K(BellOverloadS),
    K(BellWaveFile),
    K(ScrollBar),
    K(ScrollBarFullScreen),
    K(LockSize),
    K(BCE),
    K(BlinkText),
    K(WinNameAlways),
    K(TermWidth),
    K(TermHeight),
    K(Font),
    K(FontQuality),
    K(LogFileName),
    K(LogType),
    K(LogFileClash),
    K(LogFlush),
    K(LogHeader),
    K(SSHLogOmitPasswords),
    K(SSHLogOmitData),
    K(HideMousePtr),
    K(SunkenEdge),
    K(WindowBorder),
    K(Answerback),
    K(Printer),
    K(DisableArabicShaping),
    K(DisableBidi),
    K(StandaloneMode),
    K(ANSIColour),
    K(Xterm256Colour),
    K(TrueColour),
    K(UseSystemColours),
    K(TryPalette),
    K(BoldAsColour),
    K(Colours),
    K(MouseIsXterm),
    K(RectSelect),
    K(PasteControls),
    K(RawCNP),
    K(UTF8linedraw),
    K(PasteRTF),
    K(MouseOverride),
    K(Wordness),
    K(MouseAutocopy),
    K(MousePaste),
    K(CtrlShiftIns),
    K(CtrlShiftCV),
    K(MousePasteCustom),
    K(CtrlShiftInsCustom),
    K(CtrlShiftCVCustom),
    K(FontVTMode),
    K(LineCodePage),
    K(CJKAmbigWide),
    K(UTF8Override),
    K(CapsLockCyr),
    K(X11Forward),
    K(X11Display),
    K(X11AuthType),
    K(X11AuthFile),
    K(LocalPortAcceptAll),
    K(RemotePortAcceptAll),
    K(PortForwardings),
    K(BugIgnore1),
    K(BugPlainPW1),
    K(BugRSA1),
    K(BugHMAC2),
    K(BugDeriveKey2),
    K(BugRSAPad2),
    K(BugPKSessID2),
    K(BugRekey2),
    K(BugMaxPkt2),
    K(BugIgnore2),
    K(BugOldGex2),
    K(BugWinadj),
    K(BugChanReq),
    K(BugDropStart),
    K(BugFilterKexinit),
    K(BugRSASHA2CertUserauth),
    K(InternalFlag195),
    K(ConnectionSharing),
    K(ConnectionSharingUpstream),
    K(ConnectionSharingDownstream),
    K(SSHManualHostKeys),
    K(StampUtmp),
    K(LoginShell),
    K(ScrollbarOnLeft),
    K(ShadowBold),
    K(BoldFont),
    K(WideFont),
    K(WideBoldFont),
    K(ShadowBoldOffset),
    K(CRImpliesLF),
    K(WindowClass),
};
#undef K

// Takes the context's integer at full width, so that a value too large for an int is not cut down
// to one that happens to match a row.
inline QString keyName(intptr_t key)
{
    for (const KeyName &entry : keyNames) {
        if (entry.key == key)
            return QString::fromLatin1(entry.name);
    }
    // A key without a row keeps its number: 5000 would print as "key5000". The outline then
    // differs visibly from the expected one and says which key to add to the table.
    return QStringLiteral("key%1").arg(key);
}

// Ties a handler function to the word printed for it and to the setting it edits. The setting has
// three forms: null means the control's context holds the key, "-" means no single setting is
// involved, and other text is printed as it stands, with a comma between two settings.
struct HandlerName
{
    control_handler handler;
    const char *name;
    // The setting a handler of a fixed setting edits; absent: the context's.
    const char *setting;
};

#define H(name, setting)                                                                           \
    {                                                                                              \
        name, #name, setting                                                                       \
    }
// handlerOf() and settingOf() both look here through handlerEntry(), so a handler without a row
// prints "?" in both places. A handler whose context is not a plain key needs its setting written
// out, or settingOf() would look that context up as a key.
inline const HandlerName handlerNames[] = {
    H(conf_radiobutton_handler, nullptr),
    H(conf_radiobutton_flag_handler, nullptr),
    H(conf_checkmark_handler, nullptr),
    H(conf_textfield_handler, nullptr),
    H(conf_filefield_handler, nullptr),
    H(conf_fontfield_handler, nullptr),
    H(server_bug_handler, nullptr),
    H(server_bug_manual_handler, nullptr),
    H(paste_action_handler, nullptr),
    H(log_type_handler, "LogType"),
    H(keypad_mode_handler, "ApplicationKeypad,NetHackKeypad"),
    H(cipher_order_handler, "Cipher"),
    H(kex_order_handler, "KEX"),
    H(hostkey_order_handler, "HostKey"),
    H(printer_field_handler, "Printer"),
    H(charset_field_handler, "LineCodePage"),
    H(proxy_kind_handler, "ProxyMethod"),
    H(parity_choice_handler, "SerialParity"),
    H(flow_choice_handler, "SerialFlowControl"),
    H(host_field_handler, "HostName"),
    H(port_field_handler, "PortNumber"),
    H(protocol_choice_handler, "Protocol"),
    H(session_list_handler, "-"),
    H(char_class_handler, "Wordness"),
    H(colour_editor_handler, "Colours"),
    H(terminal_modes_handler, "TerminalModes"),
    H(environment_list_handler, "Environment"),
    H(host_key_list_handler, "SSHManualHostKeys"),
    H(forwarding_list_handler, "PortForwardings"),
    H(pitch_flag_handler, "-"),
};
#undef H

// Compares function addresses. The result points into the table above, so it is never freed, and
// it is null when the handler has no row.
inline const HandlerName *handlerEntry(control_handler handler)
{
    for (const HandlerName &entry : handlerNames) {
        if (entry.handler == handler)
            return &entry;
    }
    return nullptr;
}

// The quotes keep a missing label apart from an empty one: null gives a bare -, while "" gives two
// quote marks. They also hold a label with blanks together as one field. Quotes inside the value
// are not escaped, so an expected outline has them as they are.
inline QString text(const char *value)
{
    return value ? QLatin1Char('"') + QString::fromLatin1(value) + QLatin1Char('"')
                 : QStringLiteral("-");
}

// For values written without quotes, such as help contexts. Null still gives a -, so the fields
// after it keep their places.
inline QString plain(const char *value)
{
    return value ? QString::fromLatin1(value) : QStringLiteral("-");
}

// A zero character means that the control has no shortcut.
inline QString shortcut(char c)
{
    return c ? QString(QLatin1Char(c)) : QStringLiteral("-");
}

// The low 16 bits hold the first column and the bits above them the number of further columns
// covered. So 1 prints as "@1", while 0x00010002 has first 2 and span 2 and prints as "@2-3", the
// last column being included.
inline QString column(int value)
{
    const int first = value & 0xffff;
    const int span = (value >> 16) + 1;
    return span == 1 ? QStringLiteral("@%1").arg(first)
                     : QStringLiteral("@%1-%2").arg(first).arg(first + span - 1);
}

// Keeps two cases apart: - for a control with no handler at all, ? for one whose handler is
// missing from the table.
inline QString handlerOf(const panel_control *c)
{
    if (!c->handler)
        return QStringLiteral("-");
    const HandlerName *entry = handlerEntry(c->handler);
    return entry ? QString::fromLatin1(entry->name) : QStringLiteral("?");
}

// The order of the tests matters, because the context means different things for different
// controls and may be read as a key only once the other cases are ruled out.
inline QString settingOf(const panel_control *c)
{
    // A file selector's key is read from its context whatever its handler is, so this comes before
    // the handler tests. Without it, a selector with no handler would print - in place of its
    // setting.
    if (c->kind == CTRL_FILESELECT)
        return keyName(c->context.i);
    if (!c->handler)
        return QStringLiteral("-");
    const HandlerName *entry = handlerEntry(c->handler);
    if (!entry)
        return QStringLiteral("?");
    // A fixed setting wins over the context, which such a handler may use for something else:
    // controlLine() reads a flag from the context of proxy_kind_handler.
    if (entry->setting)
        return QString::fromLatin1(entry->setting);
    // The inversion flag shares the integer with the key. It has to come off before the lookup,
    // which compares whole values, and is then reported as a suffix, so that a checkbox and its
    // inverted twin give different lines.
    QString name = keyName(c->context.i & ~CHECKBOX_INVERT);
    if (c->context.i & CHECKBOX_INVERT)
        name += QStringLiteral("(inverted)");
    return name;
}

// Only for edit boxes, where the second context holds a pointer to a format. Formats are told
// apart by address, not by content, so a copy of a known format prints "?". Null prints "-".
inline QString formatOf(const panel_control *c)
{
    const auto *form = static_cast<const edit_field_format *>(c->context2.p);
    if (!form)
        return QStringLiteral("-");
    if (form == &edit_format_text)
        return QStringLiteral("text");
    if (form == &edit_format_integer)
        return QStringLiteral("integer");
    // The printed word differs from the object's name, so an expected outline has to say "seconds"
    // here.
    if (form == &edit_format_milliseconds)
        return QStringLiteral("seconds");
    if (form == &edit_format_halves)
        return QStringLiteral("halves");
    return QStringLiteral("?");
}

// No blanks around the commas, so the list stays one field of the line: {50, 50} gives "50,50". A
// count of zero gives an empty text and reads nothing.
inline QString percentList(const int *values, int count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QString::number(values[i]);
    return parts.join(QLatin1Char(','));
}

// The filter is a run of zero-terminated strings, taken in pairs of description and pattern and
// ended by an empty description. "Text\0*.txt\0\0" prints as "Text=*.txt" in quotes, with a
// semicolon between pairs when there are more. Null gives -, an empty filter two quote marks.
inline QString filterOf(const char *filter)
{
    if (!filter)
        return QStringLiteral("-");
    QStringList pairs;
    // In "Text\0*.txt\0\0" the pattern starts at 4 + 1 = 5 and the next description at 5 + 5 + 1 =
    // 11, where the closing zero ends the loop. Without that extra zero, or with a description
    // lacking its pattern, the loop would read past the end.
    while (*filter) {
        const char *pattern = filter + qstrlen(filter) + 1;
        pairs << QString::fromLatin1(filter) + QLatin1Char('=') + QString::fromLatin1(pattern);
        filter = pattern + qstrlen(pattern) + 1;
    }
    return QLatin1Char('"') + pairs.join(QLatin1Char(';')) + QLatin1Char('"');
}

// Radios whose handler stores the buttons' values show them.
inline bool showsValues(const panel_control *c)
{
    // For other radios the button data stays out of the line, so a change to it does not show in a
    // comparison.
    return c->handler == conf_radiobutton_handler || c->handler == conf_radiobutton_flag_handler ||
           c->handler == log_type_handler || c->handler == protocol_choice_handler;
}

// Fields come in a fixed order for each kind and are joined by single blanks, so the order here is
// part of the format that handwritten outlines follow. Missing values print as - to hold their
// place, whereas words such as "list" or "default" appear only when the property is set. The kind
// decides which member of the control is read.
inline QString controlLine(const panel_control *c)
{
    QStringList f;
    // Worked out for every kind, though the lines for column layouts and tab delays do not print
    // it.
    const QString col = column(c->column);
    switch (c->kind) {
    case CTRL_COLUMNS:
        // Percentages follow only when there is something to divide: a single column prints
        // "columns 1", two equal ones "columns 2 50,50".
        f << QStringLiteral("columns") << QString::number(c->columns.ncols);
        if (c->columns.ncols > 1)
            f << percentList(c->columns.percentages, c->columns.ncols);
        break;
    case CTRL_TEXT:
        f << QStringLiteral("text") << col << text(c->label) << plain(c->helpctx);
        break;
    case CTRL_EDITBOX:
        f << QStringLiteral("edit") << col << text(c->label) << shortcut(c->editbox.shortcut)
          << QStringLiteral("w%1").arg(c->editbox.percentwidth) << formatOf(c) << settingOf(c)
          << handlerOf(c) << plain(c->helpctx);
        if (c->editbox.has_list)
            f << QStringLiteral("list");
        if (c->editbox.password)
            f << QStringLiteral("password");
        break;
    case CTRL_RADIO: {
        f << QStringLiteral("radio") << col << text(c->label) << shortcut(c->radio.shortcut)
          << QStringLiteral("c%1").arg(c->radio.ncolumns) << settingOf(c) << handlerOf(c)
          << plain(c->helpctx);
        // The bar parts the fixed fields from the buttons, whose number varies.
        f << QStringLiteral("|");
        for (int i = 0; i < c->radio.nbuttons; ++i) {
            QString button = text(c->radio.buttons[i]);
            // The whole array of shortcuts may be absent, and a single entry may be zero, so both
            // are tested. A button "Raw" with shortcut w and value 0 prints as "Raw"(w)=0 where
            // values are shown, and as "Raw"(w) elsewhere.
            if (c->radio.shortcuts && c->radio.shortcuts[i])
                button += QStringLiteral("(%1)").arg(QLatin1Char(c->radio.shortcuts[i]));
            if (showsValues(c))
                button += QLatin1Char('=') + QString::number(c->radio.buttondata[i].i);
            f << button;
        }
        break;
    }
    case CTRL_CHECKBOX:
        f << QStringLiteral("check") << col << text(c->label) << shortcut(c->checkbox.shortcut)
          << settingOf(c) << handlerOf(c) << plain(c->helpctx);
        break;
    case CTRL_BUTTON:
        f << QStringLiteral("button") << col << text(c->label) << shortcut(c->button.shortcut)
          << handlerOf(c) << plain(c->helpctx);
        if (c->button.isdefault)
            f << QStringLiteral("default");
        if (c->button.iscancel)
            f << QStringLiteral("cancel");
        if (c->delay_taborder)
            f << QStringLiteral("delay");
        break;
    case CTRL_LISTBOX:
        f << QStringLiteral("list") << col << text(c->label) << shortcut(c->listbox.shortcut)
          << QStringLiteral("h%1").arg(c->listbox.height)
          << QStringLiteral("w%1").arg(c->listbox.percentwidth);
        // Unlike in the other kinds, the optional words of a list box stand before its setting and
        // handler.
        if (c->listbox.draglist)
            f << QStringLiteral("drag");
        if (c->listbox.multisel)
            f << QStringLiteral("multi");
        if (c->listbox.ncols > 0)
            f << QStringLiteral("cols=") + percentList(c->listbox.percentages, c->listbox.ncols);
        if (c->listbox.hscroll)
            f << QStringLiteral("hscroll");
        f << settingOf(c) << handlerOf(c) << plain(c->helpctx);
        // The setting of this handler is fixed in the table, which leaves its context free for a
        // flag: bit 0 prints as "local".
        if (c->handler == proxy_kind_handler && (c->context.i & 1))
            f << QStringLiteral("local");
        break;
    case CTRL_FILESELECT:
        f << QStringLiteral("file") << col << text(c->label) << shortcut(c->fileselect.shortcut)
          << filterOf(c->fileselect.filter)
          << (c->fileselect.for_writing ? QStringLiteral("write") : QStringLiteral("read"))
          << text(c->fileselect.title) << settingOf(c) << handlerOf(c) << plain(c->helpctx);
        break;
    case CTRL_FONTSELECT:
        f << QStringLiteral("font") << col << text(c->label) << shortcut(c->fontselect.shortcut)
          << settingOf(c) << handlerOf(c) << plain(c->helpctx);
        break;
    case CTRL_TABDELAY:
        // Names the control whose place in the tab order is put off by its label, so the target
        // has to be set. A target without a label prints as -.
        f << QStringLiteral("tabdelay") << text(c->tabdelay.target->label);
        break;
    // A kind without a case of its own still gets a line with its number, so it shows up as a
    // difference rather than dropping out of the outline.
    default:
        f << QStringLiteral("kind%1").arg(c->kind);
        break;
    }
    // Applies to every kind, and so stands after the switch. It tells only that a partner is set,
    // not which control it is.
    if (c->align_next_to)
        f << QStringLiteral("next");
    return QStringLiteral("  ") + f.join(QLatin1Char(' '));
}

// The name has three forms: - for null, two quote marks for an empty one, otherwise the bare text.
// The title is added only when there is one, so path "Window", name "size" and title "Set size"
// give: [Window] size "Set size".
inline QString groupLine(const control_group *g)
{
    QString line = QLatin1Char('[') + QString::fromLatin1(g->path) + QLatin1Char(']');
    line += QLatin1Char(' ') +
            (g->name ? (*g->name ? QString::fromLatin1(g->name) : QStringLiteral("\"\""))
                     : QStringLiteral("-"));
    if (g->title)
        line += QLatin1Char(' ') + text(g->title);
    return line;
}

// Groups prints the headings alone, for tests that care about the panels and their order but not
// their contents.
enum Detail { Groups, Controls };

// Lines follow the order in which the box stores its groups and controls, so a changed order
// counts as a difference too. The box is only read and stays with the caller.
inline QStringList boxOutline(const settings_box *box, Detail detail)
{
    QStringList lines;
    for (std::size_t g = 0; g < box->ngroups; ++g) {
        const control_group *group = box->groups[g];
        lines << groupLine(group);
        if (detail == Controls) {
            for (std::size_t c = 0; c < group->ncontrols; ++c)
                lines << controlLine(group->ctrls[c]);
        }
    }
    return lines;
}

// Both builders into a new box, as the settings widget runs them.
inline settings_box *builtBox(bool midSession, int protocol, int protocolInfo)
{
    // Both builders fill the same box, the common panels first, and the order of the calls can
    // show in the outline. The box is handed to the caller and not freed here.
    settings_box *box = new_settings_box();
    build_settings_panels(box, midSession, protocol, protocolInfo);
    add_platform_panels(box, 0, false, midSession, protocol);
    return box;
}

} // namespace outline

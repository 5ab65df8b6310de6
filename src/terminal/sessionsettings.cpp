#include "terminal/sessionsettings.h"

#include "terminal/settingsencodings.h"
#include "terminal/settingsmemory.h"
#include "terminal/settingsstore.h"
#include "terminal/tree234.h"

#include <QFile>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

enum RowKind {
    ROW_PRESENT,
    ROW_NUMBER,
    ROW_FLAG,
    ROW_TEXT,
    ROW_FILE,
    ROW_FONT,
    ROW_MAP,
    ROW_MAP_KEYS,
    ROW_LIST,
    ROW_COLOURS,
    ROW_WORDNESS,
    ROW_CLIPBOARD,
    // Stored as 2 - value.
    ROW_INVERTED,
    ROW_PROTOCOL,
    // Read with the protocol.
    ROW_PORT,
    // Stored as (value + 2) mod 3.
    ROW_MOD3,
    // The seconds of PingInterval as whole minutes and the seconds left over.
    ROW_PING_MINUTES,
    ROW_PING_SECONDS,
    ROW_MODES,
    ROW_PROXY_METHOD,
    ROW_QTITLE,
    ROW_KEX,
    ROW_SSHPROT,
    // Stored as value - 1.
    ROW_BOLD_AS_COLOUR,
    ROW_BUG_HMAC,
};

struct Row
{
    const char *name;
    RowKind kind;
    int key;
    // Defaults in their stored form.
    int number;
    const char *text;
    // The custom text of a clipboard action.
    int textkey;
};

// The record in the order it is written.
const Row rows[] = {
    {"Present", ROW_PRESENT, -1, 0, nullptr, -1},
    {"HostName", ROW_TEXT, HostName, 0, "", -1},
    {"LogFileName", ROW_FILE, LogFileName, 0, nullptr, -1},
    {"LogType", ROW_NUMBER, LogType, 0, nullptr, -1},
    {"LogFileClash", ROW_NUMBER, LogFileClash, -1, nullptr, -1},
    {"LogFlush", ROW_FLAG, LogFlush, 1, nullptr, -1},
    {"LogHeader", ROW_FLAG, LogHeader, 1, nullptr, -1},
    {"SSHLogOmitPasswords", ROW_FLAG, SSHLogOmitPasswords, 1, nullptr, -1},
    {"SSHLogOmitData", ROW_FLAG, SSHLogOmitData, 0, nullptr, -1},
    {"Protocol", ROW_PROTOCOL, Protocol, 0, nullptr, -1},
    {"PortNumber", ROW_PORT, PortNumber, 0, nullptr, -1},
    {"CloseOnExit", ROW_MOD3, CloseOnExit, 1, nullptr, -1},
    {"WarnOnClose", ROW_FLAG, WarnOnClose, 1, nullptr, -1},
    {"PingInterval", ROW_PING_MINUTES, PingInterval, 0, nullptr, -1},
    {"PingIntervalSecs", ROW_PING_SECONDS, PingInterval, 0, nullptr, -1},
    {"TCPNoDelay", ROW_FLAG, TCPNoDelay, 1, nullptr, -1},
    {"TCPKeepalives", ROW_FLAG, TCPKeepalives, 0, nullptr, -1},
    {"TerminalType", ROW_TEXT, TerminalType, 0, "xterm", -1},
    {"TerminalSpeed", ROW_TEXT, TerminalSpeed, 0, "38400,38400", -1},
    {"TerminalModes", ROW_MODES, TerminalModes, 0, nullptr, -1},
    {"AddressFamily", ROW_NUMBER, AddressFamily, 0, nullptr, -1},
    {"ProxyExcludeList", ROW_TEXT, ProxyExcludeList, 0, "", -1},
    {"ProxyDNS", ROW_MOD3, ProxyDNS, 1, nullptr, -1},
    {"ProxyLocalhost", ROW_FLAG, ProxyLocalhost, 0, nullptr, -1},
    {"ProxyMethod", ROW_PROXY_METHOD, ProxyMethod, 0, nullptr, -1},
    {"ProxyHost", ROW_TEXT, ProxyHost, 0, "proxy", -1},
    {"ProxyPort", ROW_NUMBER, ProxyPort, 80, nullptr, -1},
    {"ProxyUsername", ROW_TEXT, ProxyUsername, 0, "", -1},
    {"ProxyPassword", ROW_TEXT, ProxyPassword, 0, "", -1},
    {"ProxyTelnetCommand", ROW_TEXT, ProxyTelnetCommand, 0, "connect %host %port\\n", -1},
    {"ProxyLogToTerm", ROW_NUMBER, ProxyLogToTerm, 1, nullptr, -1},
    {"Environment", ROW_MAP, Environment, 0, nullptr, -1},
    {"UserName", ROW_TEXT, UserName, 0, "", -1},
    {"UserNameFromEnvironment", ROW_FLAG, UserNameFromEnvironment, 0, nullptr, -1},
    {"LocalUserName", ROW_TEXT, LocalUserName, 0, "", -1},
    {"NoPTY", ROW_FLAG, NoPTY, 0, nullptr, -1},
    {"Compression", ROW_FLAG, Compression, 0, nullptr, -1},
    {"TryAgent", ROW_FLAG, TryAgent, 1, nullptr, -1},
    {"AgentFwd", ROW_FLAG, AgentFwd, 0, nullptr, -1},
    {"GssapiFwd", ROW_FLAG, GssapiFwd, 0, nullptr, -1},
    {"ChangeUsername", ROW_FLAG, ChangeUsername, 0, nullptr, -1},
    {"Cipher", ROW_LIST, Cipher, 0, "", -1},
    {"KEX", ROW_KEX, KEX, 0, nullptr, -1},
    {"HostKey", ROW_LIST, HostKey, 0, "ed25519,ecdsa,rsa,dsa,WARN", -1},
    {"PreferKnownHostKeys", ROW_FLAG, PreferKnownHostKeys, 1, nullptr, -1},
    {"RekeyTime", ROW_NUMBER, RekeyTime, 60, nullptr, -1},
    {"GssapiRekey", ROW_NUMBER, GssapiRekey, 2, nullptr, -1},
    {"RekeyBytes", ROW_TEXT, RekeyBytes, 0, "1G", -1},
    {"SshNoAuth", ROW_FLAG, SshNoAuth, 0, nullptr, -1},
    {"SshNoTrivialAuth", ROW_FLAG, SshNoTrivialAuth, 0, nullptr, -1},
    {"SshBanner", ROW_FLAG, SshBanner, 1, nullptr, -1},
    {"AuthTIS", ROW_FLAG, AuthTIS, 0, nullptr, -1},
    {"AuthKI", ROW_FLAG, AuthKI, 1, nullptr, -1},
    {"AuthGSSAPI", ROW_FLAG, AuthGSSAPI, 1, nullptr, -1},
    {"AuthGSSAPIKEX", ROW_FLAG, AuthGSSAPIKEX, 1, nullptr, -1},
    {"GSSLibs", ROW_LIST, GSSLibs, 0, "", -1},
    {"GSSCustom", ROW_FILE, GSSCustom, 0, nullptr, -1},
    {"SshNoShell", ROW_FLAG, SshNoShell, 0, nullptr, -1},
    {"SshProt", ROW_SSHPROT, SshProt, 3, nullptr, -1},
    {"LogHost", ROW_TEXT, LogHost, 0, "", -1},
    {"SSH2DES", ROW_FLAG, SSH2DES, 0, nullptr, -1},
    {"PublicKeyFile", ROW_FILE, PublicKeyFile, 0, nullptr, -1},
    {"DetachedCertificate", ROW_FILE, DetachedCertificate, 0, nullptr, -1},
    {"AuthPlugin", ROW_TEXT, AuthPlugin, 0, "", -1},
    {"RemoteCommand", ROW_TEXT, RemoteCommand, 0, "", -1},
    {"RFCEnviron", ROW_FLAG, RFCEnviron, 0, nullptr, -1},
    {"PassiveTelnet", ROW_FLAG, PassiveTelnet, 0, nullptr, -1},
    {"BackspaceIsDelete", ROW_FLAG, BackspaceIsDelete, 1, nullptr, -1},
    {"RXVTHomeEnd", ROW_FLAG, RXVTHomeEnd, 0, nullptr, -1},
    {"LinuxFunctionKeys", ROW_NUMBER, LinuxFunctionKeys, 0, nullptr, -1},
    {"ShiftedArrowKeys", ROW_NUMBER, ShiftedArrowKeys, 0, nullptr, -1},
    {"NoApplicationKeys", ROW_FLAG, NoApplicationKeys, 0, nullptr, -1},
    {"NoApplicationCursors", ROW_FLAG, NoApplicationCursors, 0, nullptr, -1},
    {"NoMouseReporting", ROW_FLAG, NoMouseReporting, 0, nullptr, -1},
    {"NoRemoteResize", ROW_FLAG, NoRemoteResize, 0, nullptr, -1},
    {"NoAltScreen", ROW_FLAG, NoAltScreen, 0, nullptr, -1},
    {"NoRemoteWinTitle", ROW_FLAG, NoRemoteWinTitle, 0, nullptr, -1},
    {"NoRemoteClearScroll", ROW_FLAG, NoRemoteClearScroll, 0, nullptr, -1},
    {"RemoteQTitleAction", ROW_QTITLE, RemoteQTitleAction, 0, nullptr, -1},
    {"NoDBackspace", ROW_FLAG, NoDBackspace, 0, nullptr, -1},
    {"NoRemoteCharset", ROW_FLAG, NoRemoteCharset, 0, nullptr, -1},
    {"ApplicationCursorKeys", ROW_FLAG, ApplicationCursorKeys, 0, nullptr, -1},
    {"ApplicationKeypad", ROW_FLAG, ApplicationKeypad, 0, nullptr, -1},
    {"NetHackKeypad", ROW_FLAG, NetHackKeypad, 0, nullptr, -1},
    {"AltF4", ROW_FLAG, AltF4, 1, nullptr, -1},
    {"AltSpace", ROW_FLAG, AltSpace, 0, nullptr, -1},
    {"AltOnly", ROW_FLAG, AltOnly, 0, nullptr, -1},
    {"ComposeKey", ROW_FLAG, ComposeKey, 0, nullptr, -1},
    {"CtrlAltKeys", ROW_FLAG, CtrlAltKeys, 1, nullptr, -1},
    {"TelnetKey", ROW_FLAG, TelnetKey, 0, nullptr, -1},
    {"TelnetRet", ROW_FLAG, TelnetRet, 1, nullptr, -1},
    {"LocalEcho", ROW_NUMBER, LocalEcho, 2, nullptr, -1},
    {"LocalEdit", ROW_NUMBER, LocalEdit, 2, nullptr, -1},
    {"Answerback", ROW_TEXT, Answerback, 0, "trltty", -1},
    {"AlwaysOnTop", ROW_FLAG, AlwaysOnTop, 0, nullptr, -1},
    {"FullScreenOnAltEnter", ROW_FLAG, FullScreenOnAltEnter, 0, nullptr, -1},
    {"HideMousePtr", ROW_FLAG, HideMousePtr, 0, nullptr, -1},
    {"SunkenEdge", ROW_FLAG, SunkenEdge, 0, nullptr, -1},
    {"WindowBorder", ROW_NUMBER, WindowBorder, 1, nullptr, -1},
    {"CurType", ROW_NUMBER, CurType, 0, nullptr, -1},
    {"BlinkCur", ROW_FLAG, BlinkCur, 0, nullptr, -1},
    {"Beep", ROW_NUMBER, Beep, 1, nullptr, -1},
    {"BeepInd", ROW_NUMBER, BeepInd, 0, nullptr, -1},
    {"BellWaveFile", ROW_FILE, BellWaveFile, 0, nullptr, -1},
    {"BellOverload", ROW_FLAG, BellOverload, 1, nullptr, -1},
    {"BellOverloadN", ROW_NUMBER, BellOverloadN, 5, nullptr, -1},
    {"BellOverloadT", ROW_NUMBER, BellOverloadT, 2000, nullptr, -1},
    {"BellOverloadS", ROW_NUMBER, BellOverloadS, 5000, nullptr, -1},
    {"ScrollbackLines", ROW_NUMBER, ScrollbackLines, 2000, nullptr, -1},
    {"DECOriginMode", ROW_FLAG, DECOriginMode, 0, nullptr, -1},
    {"AutoWrapMode", ROW_FLAG, AutoWrapMode, 1, nullptr, -1},
    {"LFImpliesCR", ROW_FLAG, LFImpliesCR, 0, nullptr, -1},
    {"CRImpliesLF", ROW_FLAG, CRImpliesLF, 0, nullptr, -1},
    {"DisableArabicShaping", ROW_FLAG, DisableArabicShaping, 0, nullptr, -1},
    {"DisableBidi", ROW_FLAG, DisableBidi, 0, nullptr, -1},
    {"StandaloneMode", ROW_FLAG, StandaloneMode, 0, nullptr, -1},
    {"WinNameAlways", ROW_FLAG, WinNameAlways, 1, nullptr, -1},
    {"WinTitle", ROW_TEXT, WinTitle, 0, "", -1},
    {"TermWidth", ROW_NUMBER, TermWidth, 80, nullptr, -1},
    {"TermHeight", ROW_NUMBER, TermHeight, 24, nullptr, -1},
    {"Font", ROW_FONT, Font, 0, nullptr, -1},
    {"FontQuality", ROW_NUMBER, FontQuality, 0, nullptr, -1},
    {"FontVTMode", ROW_NUMBER, FontVTMode, 4, nullptr, -1},
    {"UseSystemColours", ROW_FLAG, UseSystemColours, 0, nullptr, -1},
    {"TryPalette", ROW_FLAG, TryPalette, 0, nullptr, -1},
    {"ANSIColour", ROW_FLAG, ANSIColour, 1, nullptr, -1},
    {"Xterm256Colour", ROW_FLAG, Xterm256Colour, 1, nullptr, -1},
    {"TrueColour", ROW_FLAG, TrueColour, 1, nullptr, -1},
    {"BoldAsColour", ROW_BOLD_AS_COLOUR, BoldAsColour, 1, nullptr, -1},
    {"Colour", ROW_COLOURS, Colours, 0, nullptr, -1},
    {"RawCNP", ROW_FLAG, RawCNP, 0, nullptr, -1},
    {"UTF8linedraw", ROW_FLAG, UTF8linedraw, 0, nullptr, -1},
    {"PasteRTF", ROW_FLAG, PasteRTF, 0, nullptr, -1},
    {"MouseIsXterm", ROW_NUMBER, MouseIsXterm, 0, nullptr, -1},
    {"RectSelect", ROW_FLAG, RectSelect, 0, nullptr, -1},
    {"PasteControls", ROW_FLAG, PasteControls, 0, nullptr, -1},
    {"MouseOverride", ROW_FLAG, MouseOverride, 1, nullptr, -1},
    {"Wordness", ROW_WORDNESS, Wordness, 0, nullptr, -1},
    {"MouseAutocopy", ROW_FLAG, MouseAutocopy, 1, nullptr, -1},
    {"MousePaste", ROW_CLIPBOARD, MousePaste, 2, nullptr, MousePasteCustom},
    {"CtrlShiftIns", ROW_CLIPBOARD, CtrlShiftIns, 2, nullptr, CtrlShiftInsCustom},
    {"CtrlShiftCV", ROW_CLIPBOARD, CtrlShiftCV, 0, nullptr, CtrlShiftCVCustom},
    {"LineCodePage", ROW_TEXT, LineCodePage, 0, "", -1},
    {"CJKAmbigWide", ROW_FLAG, CJKAmbigWide, 0, nullptr, -1},
    {"UTF8Override", ROW_FLAG, UTF8Override, 1, nullptr, -1},
    {"Printer", ROW_TEXT, Printer, 0, "", -1},
    {"CapsLockCyr", ROW_FLAG, CapsLockCyr, 0, nullptr, -1},
    {"ScrollBar", ROW_FLAG, ScrollBar, 1, nullptr, -1},
    {"ScrollBarFullScreen", ROW_FLAG, ScrollBarFullScreen, 0, nullptr, -1},
    {"ScrollOnKey", ROW_FLAG, ScrollOnKey, 0, nullptr, -1},
    {"ScrollOnDisp", ROW_FLAG, ScrollOnDisp, 1, nullptr, -1},
    {"EraseToScrollback", ROW_FLAG, EraseToScrollback, 1, nullptr, -1},
    {"LockSize", ROW_NUMBER, LockSize, 0, nullptr, -1},
    {"BCE", ROW_FLAG, BCE, 1, nullptr, -1},
    {"BlinkText", ROW_FLAG, BlinkText, 0, nullptr, -1},
    {"X11Forward", ROW_FLAG, X11Forward, 0, nullptr, -1},
    {"X11Display", ROW_TEXT, X11Display, 0, "", -1},
    {"X11AuthType", ROW_NUMBER, X11AuthType, 1, nullptr, -1},
    {"X11AuthFile", ROW_FILE, X11AuthFile, 0, nullptr, -1},
    {"LocalPortAcceptAll", ROW_FLAG, LocalPortAcceptAll, 0, nullptr, -1},
    {"RemotePortAcceptAll", ROW_FLAG, RemotePortAcceptAll, 0, nullptr, -1},
    {"PortForwardings", ROW_MAP, PortForwardings, 0, nullptr, -1},
    {"BugIgnore1", ROW_INVERTED, BugIgnore1, 0, nullptr, -1},
    {"BugPlainPW1", ROW_INVERTED, BugPlainPW1, 0, nullptr, -1},
    {"BugRSA1", ROW_INVERTED, BugRSA1, 0, nullptr, -1},
    {"BugIgnore2", ROW_INVERTED, BugIgnore2, 0, nullptr, -1},
    {"BugHMAC2", ROW_BUG_HMAC, BugHMAC2, 0, nullptr, -1},
    {"BugDeriveKey2", ROW_INVERTED, BugDeriveKey2, 0, nullptr, -1},
    {"BugRSAPad2", ROW_INVERTED, BugRSAPad2, 0, nullptr, -1},
    {"BugPKSessID2", ROW_INVERTED, BugPKSessID2, 0, nullptr, -1},
    {"BugRekey2", ROW_INVERTED, BugRekey2, 0, nullptr, -1},
    {"BugMaxPkt2", ROW_INVERTED, BugMaxPkt2, 0, nullptr, -1},
    {"BugOldGex2", ROW_INVERTED, BugOldGex2, 0, nullptr, -1},
    {"BugWinadj", ROW_INVERTED, BugWinadj, 0, nullptr, -1},
    {"BugChanReq", ROW_INVERTED, BugChanReq, 0, nullptr, -1},
    {"BugRSASHA2CertUserauth", ROW_INVERTED, BugRSASHA2CertUserauth, 0, nullptr, -1},
    {"BugDropStart", ROW_INVERTED, BugDropStart, 1, nullptr, -1},
    {"BugFilterKexinit", ROW_INVERTED, BugFilterKexinit, 1, nullptr, -1},
    {"StampUtmp", ROW_FLAG, StampUtmp, 1, nullptr, -1},
    {"LoginShell", ROW_FLAG, LoginShell, 1, nullptr, -1},
    {"ScrollbarOnLeft", ROW_FLAG, ScrollbarOnLeft, 0, nullptr, -1},
    {"BoldFont", ROW_FONT, BoldFont, 0, nullptr, -1},
    {"WideFont", ROW_FONT, WideFont, 0, nullptr, -1},
    {"WideBoldFont", ROW_FONT, WideBoldFont, 0, nullptr, -1},
    {"ShadowBold", ROW_FLAG, ShadowBold, 0, nullptr, -1},
    {"ShadowBoldOffset", ROW_NUMBER, ShadowBoldOffset, 1, nullptr, -1},
    {"SerialLine", ROW_TEXT, SerialLine, 0, "COM1", -1},
    {"SerialSpeed", ROW_NUMBER, SerialSpeed, 9600, nullptr, -1},
    {"SerialDataBits", ROW_NUMBER, SerialDataBits, 8, nullptr, -1},
    {"SerialStopHalfbits", ROW_NUMBER, SerialStopHalfbits, 2, nullptr, -1},
    {"SerialParity", ROW_NUMBER, SerialParity, 0, nullptr, -1},
    {"SerialFlowControl", ROW_NUMBER, SerialFlowControl, 1, nullptr, -1},
    {"WindowClass", ROW_TEXT, WindowClass, 0, "", -1},
    {"ConnectionSharing", ROW_FLAG, ConnectionSharing, 0, nullptr, -1},
    {"ConnectionSharingUpstream", ROW_FLAG, ConnectionSharingUpstream, 1, nullptr, -1},
    {"ConnectionSharingDownstream", ROW_FLAG, ConnectionSharingDownstream, 1, nullptr, -1},
    {"SSHManualHostKeys", ROW_MAP_KEYS, SSHManualHostKeys, 0, nullptr, -1},
    {"SUPDUPLocation", ROW_TEXT, SUPDUPLocation, 0, "The Internet", -1},
    {"SUPDUPCharset", ROW_NUMBER, SUPDUPCharset, 0, nullptr, -1},
    {"SUPDUPMoreProcessing", ROW_FLAG, SUPDUPMoreProcessing, 0, nullptr, -1},
    {"SUPDUPScrolling", ROW_FLAG, SUPDUPScrolling, 0, nullptr, -1},
};
static_assert(std::size(rows) == 201);

const struct
{
    const char *name;
    int value;
} protocols[] = {{"ssh", 3}, {"telnet", 1}, {"rlogin", 2}, {"supdup", 6}, {"ssh-connection", 4}};

const char *const terminalModes[] = {
    "INTR",   "QUIT",   "ERASE",   "KILL",   "EOF",    "EOL",     "EOL2",   "START",  "STOP",
    "SUSP",   "DSUSP",  "REPRINT", "WERASE", "LNEXT",  "FLUSH",   "SWTCH",  "STATUS", "DISCARD",
    "IGNPAR", "PARMRK", "INPCK",   "ISTRIP", "INLCR",  "IGNCR",   "ICRNL",  "IUCLC",  "IXON",
    "IXANY",  "IXOFF",  "IMAXBEL", "IUTF8",  "ISIG",   "ICANON",  "XCASE",  "ECHO",   "ECHOE",
    "ECHOK",  "ECHONL", "NOFLSH",  "TOSTOP", "IEXTEN", "ECHOCTL", "ECHOKE", "PENDIN", "OPOST",
    "OLCUC",  "ONLCR",  "OCRNL",   "ONOCR",  "ONLRET", "CS7",     "CS8",    "PARENB", "PARODD",
};
static_assert(std::size(terminalModes) == 54);

constexpr int ColourCount = 22;
const char *const colourDefaults[ColourCount] = {
    "187,187,187", "255,255,255", "0,0,0",       "85,85,85",    "0,0,0",     "0,255,0",
    "0,0,0",       "85,85,85",    "187,0,0",     "255,85,85",   "0,187,0",   "85,255,85",
    "187,187,0",   "255,255,85",  "0,0,187",     "85,85,255",   "187,0,187", "255,85,255",
    "0,187,187",   "85,255,255",  "187,187,187", "255,255,255",
};

const char *const wordnessDefaults[8] = {
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0",
    "0,1,2,1,1,1,1,1,1,1,1,1,1,2,2,2,2,2,2,2,2,2,2,2,2,2,1,1,1,1,1,1",
    "1,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,1,1,1,1,2",
    "1,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,1,1,1,1,1",
    "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
    "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
    "2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,1,2,2,2,2,2,2,2,2",
    "2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,1,2,2,2,2,2,2,2,2",
};

// The KEX defaults, by the older "BugDHGEx2", and the older default lists
// that stand for them.
const char *const kexWithoutGex =
    "ecdh,dh-group18-sha512,dh-group17-sha512,dh-group16-sha512,dh-group15-sha512,"
    "dh-group14-sha1,rsa,WARN,dh-group1-sha1,dh-gex-sha1";
const char *const kexDefault = "ecdh,dh-gex-sha1,dh-group18-sha512,dh-group17-sha512,"
                               "dh-group16-sha512,dh-group15-sha512,dh-group14-sha1,rsa,WARN,"
                               "dh-group1-sha1";
const char *const oldKexWithoutGex = "dh-group14-sha1,dh-group1-sha1,rsa,WARN,dh-gex-sha1";
const char *const oldKexDefault = "dh-gex-sha1,dh-group14-sha1,dh-group1-sha1,rsa,WARN";

int saturate(long long value)
{
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : int(value);
}

void list_table(int key, const preference_name_entry **table, int *size)
{
    switch (key) {
    case Cipher:
        *table = cipher_names;
        *size = int(std::size(cipher_names));
        break;
    case KEX:
        *table = kex_names;
        *size = int(std::size(kex_names));
        break;
    case HostKey:
        *table = hostkey_names;
        *size = int(std::size(hostkey_names));
        break;
    default:
        *table = gsslib_names;
        *size = gsslib_name_count;
        break;
    }
}

// Three decimal numbers joined by ","; blanks may stand before each number,
// anything may follow the third.
bool parse_colour(const char *text, int components[3])
{
    const char *p = text;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (*p != ',')
                return false;
            ++p;
        }
        if (!parse_decimal(p, &components[i], &p))
            return false;
    }
    return true;
}

bool has_int_sub(settings_store *store, int key, int sub)
{
    store_entry probe;
    probe.key = key;
    probe.sub.i = sub;
    return tree234_find_rel(store->tree, &probe, nullptr, REL234_EQ, nullptr) != nullptr;
}

void write_colours(settings_writer *writer, settings_store *store)
{
    for (int n = 0; n < ColourCount; ++n) {
        char *name = format_new_string("Colour%d", n);
        char *text = format_new_string("%d,%d,%d", store_get_int_sub(store, Colours, 3 * n),
                                       store_get_int_sub(store, Colours, 3 * n + 1),
                                       store_get_int_sub(store, Colours, 3 * n + 2));
        write_text_setting(writer, name, text);
        std::free(text);
        std::free(name);
    }
}

void read_colours(settings_reader *reader, settings_store *store)
{
    for (int n = 0; n < ColourCount; ++n) {
        char *name = format_new_string("Colour%d", n);
        char *text = read_text_setting(reader, name, colourDefaults[n]);
        int components[3];
        if (parse_colour(text, components)) {
            for (int c = 0; c < 3; ++c)
                store_set_int_sub(store, Colours, 3 * n + c, components[c]);
        } else {
            // Not three numbers: the colour stays as it was, and a store that
            // had none gets the default, so that nothing reads a missing one.
            parse_colour(colourDefaults[n], components);
            for (int c = 0; c < 3; ++c) {
                if (!has_int_sub(store, Colours, 3 * n + c))
                    store_set_int_sub(store, Colours, 3 * n + c, components[c]);
            }
        }
        std::free(text);
        std::free(name);
    }
}

void write_wordness(settings_writer *writer, settings_store *store)
{
    for (int base = 0; base < 256; base += 32) {
        char *name = format_new_string("Wordness%d", base);
        string_builder *builder = string_builder_new();
        for (int i = 0; i < 32; ++i) {
            char *item =
                format_new_string(i ? ",%d" : "%d", store_get_int_sub(store, Wordness, base + i));
            string_builder_append_text(builder, item);
            std::free(item);
        }
        char *text = string_builder_take(builder);
        write_text_setting(writer, name, text);
        std::free(text);
        std::free(name);
    }
}

void read_wordness(settings_reader *reader, settings_store *store)
{
    for (int base = 0; base < 256; base += 32) {
        char *name = format_new_string("Wordness%d", base);
        char *text = read_text_setting(reader, name, wordnessDefaults[base / 32]);
        const char *p = text;
        for (int i = 0; i < 32; ++i) {
            int value = 0;
            if (p) {
                parse_decimal(p, &value, nullptr);
                p = std::strchr(p, ',');
                if (p)
                    ++p;
            }
            store_set_int_sub(store, Wordness, base + i, value);
        }
        std::free(text);
        std::free(name);
    }
}

void read_terminal_modes(settings_reader *reader, settings_store *store)
{
    if (!read_map_setting(reader, "TerminalModes", store, TerminalModes)) {
        for (const char *mode : terminalModes)
            store_set_str_sub(store, TerminalModes, mode, "A");
        return;
    }
    for (const char *mode : terminalModes) {
        if (!store_get_str_sub(store, TerminalModes, mode))
            store_set_str_sub(store, TerminalModes, mode,
                              std::strcmp(mode, "IUTF8") == 0 ? "A" : "N");
    }
}

void read_protocol(settings_reader *reader, settings_store *store)
{
    char *name = read_text_setting(reader, "Protocol", "default");
    store_set_int(store, Protocol, 0);
    store_set_int(store, PortNumber, 0);
    for (const auto &protocol : protocols) {
        if (std::strcmp(name, protocol.name) == 0) {
            store_set_int(store, Protocol, protocol.value);
            store_set_int(store, PortNumber, read_number_value(reader, "PortNumber", 0));
            break;
        }
    }
    std::free(name);
}

int read_proxy_method(settings_reader *reader)
{
    const int method = read_number_value(reader, "ProxyMethod", -1);
    if (method != -1)
        return method;
    switch (read_number_value(reader, "ProxyType", 0)) {
    case 0:
        return 0;
    case 1:
        return 3;
    case 3:
        return 4;
    case 4:
        return 5;
    default:
        return read_number_value(reader, "ProxySOCKSVersion", 5) == 5 ? 2 : 1;
    }
}

void read_kex(settings_reader *reader, settings_store *store)
{
    const char *def = read_number_value(reader, "BugDHGEx2", 0) == 2 ? kexWithoutGex : kexDefault;
    char *text = read_text_setting(reader, "KEX", def);
    const char *list = text;
    if (std::strcmp(text, oldKexWithoutGex) == 0)
        list = kexWithoutGex;
    else if (std::strcmp(text, oldKexDefault) == 0)
        list = kexDefault;
    parse_preference_list(list, kex_names, int(std::size(kex_names)), store, KEX);
    std::free(text);
}

void save_row(settings_writer *writer, settings_store *store, const Row &row)
{
    switch (row.kind) {
    case ROW_PRESENT:
        write_number_setting(writer, row.name, 1);
        break;
    case ROW_NUMBER:
    case ROW_PORT:
    case ROW_PROXY_METHOD:
    case ROW_QTITLE:
    case ROW_SSHPROT:
        write_number_setting(writer, row.name, store_get_int(store, row.key));
        break;
    case ROW_FLAG:
        write_number_setting(writer, row.name, store_get_bool(store, row.key) ? 1 : 0);
        break;
    case ROW_TEXT:
        write_text_setting(writer, row.name, store_get_str(store, row.key));
        break;
    case ROW_FILE:
        write_text_setting(writer, row.name, store_get_file(store, row.key)->path);
        break;
    case ROW_FONT:
        write_font_setting(writer, row.name, store_get_font(store, row.key));
        break;
    case ROW_MAP:
    case ROW_MODES:
        write_map_setting(writer, row.name, store, row.key, true);
        break;
    case ROW_MAP_KEYS:
        write_map_setting(writer, row.name, store, row.key, false);
        break;
    case ROW_LIST:
    case ROW_KEX: {
        const preference_name_entry *table;
        int size;
        list_table(row.key, &table, &size);
        write_preference_list(writer, row.name, table, size, store, row.key);
        break;
    }
    case ROW_COLOURS:
        write_colours(writer, store);
        break;
    case ROW_WORDNESS:
        write_wordness(writer, store);
        break;
    case ROW_CLIPBOARD:
        write_clipboard_action(writer, row.name, store, row.key, row.textkey);
        break;
    case ROW_INVERTED:
    case ROW_BUG_HMAC:
        write_number_setting(writer, row.name, saturate(2LL - store_get_int(store, row.key)));
        break;
    case ROW_PROTOCOL: {
        const int value = store_get_int(store, Protocol);
        const char *name = "raw";
        for (const auto &protocol : protocols) {
            if (protocol.value == value) {
                name = protocol.name;
                break;
            }
        }
        write_text_setting(writer, row.name, name);
        break;
    }
    case ROW_MOD3:
        write_number_setting(writer, row.name, int((store_get_int(store, row.key) + 2LL) % 3));
        break;
    case ROW_PING_MINUTES:
        write_number_setting(writer, row.name, store_get_int(store, PingInterval) / 60);
        break;
    case ROW_PING_SECONDS:
        write_number_setting(writer, row.name, store_get_int(store, PingInterval) % 60);
        break;
    case ROW_BOLD_AS_COLOUR:
        write_number_setting(writer, row.name, saturate(store_get_int(store, row.key) - 1LL));
        break;
    }
}

void load_row(settings_reader *reader, settings_store *store, const Row &row)
{
    switch (row.kind) {
    case ROW_PRESENT:
    case ROW_PORT:
    case ROW_PING_SECONDS:
        break;
    case ROW_NUMBER:
        store_set_int(store, row.key, read_number_value(reader, row.name, row.number));
        break;
    case ROW_FLAG:
        store_set_bool(store, row.key, read_number_value(reader, row.name, row.number) != 0);
        break;
    case ROW_TEXT: {
        char *text = read_text_setting(reader, row.name, row.text);
        store_set_str(store, row.key, text);
        std::free(text);
        break;
    }
    case ROW_FILE:
        read_file_setting(reader, row.name, store, row.key);
        break;
    case ROW_FONT:
        read_font_setting(reader, row.name, store, row.key);
        break;
    case ROW_MAP:
    case ROW_MAP_KEYS:
        read_map_setting(reader, row.name, store, row.key);
        break;
    case ROW_MODES:
        read_terminal_modes(reader, store);
        break;
    case ROW_LIST: {
        const preference_name_entry *table;
        int size;
        list_table(row.key, &table, &size);
        char *text = read_text_setting(reader, row.name, row.text);
        parse_preference_list(text, table, size, store, row.key);
        std::free(text);
        break;
    }
    case ROW_KEX:
        read_kex(reader, store);
        break;
    case ROW_COLOURS:
        read_colours(reader, store);
        break;
    case ROW_WORDNESS:
        read_wordness(reader, store);
        break;
    case ROW_CLIPBOARD:
        read_clipboard_action(reader, row.name, row.number, store, row.key, row.textkey);
        break;
    case ROW_INVERTED:
        store_set_int(store, row.key,
                      saturate(2LL - read_number_value(reader, row.name, row.number)));
        break;
    case ROW_BUG_HMAC: {
        const int stored = read_number_value(reader, row.name, row.number);
        int value = saturate(2LL - stored);
        if (stored == 0 && read_number_value(reader, "BuggyMAC", 0) == 1)
            value = 0;
        store_set_int(store, row.key, value);
        break;
    }
    case ROW_PROTOCOL:
        read_protocol(reader, store);
        break;
    case ROW_MOD3:
        store_set_int(store, row.key,
                      int((read_number_value(reader, row.name, row.number) + 1LL) % 3));
        break;
    case ROW_PING_MINUTES:
        store_set_int(store, PingInterval,
                      saturate(read_number_value(reader, "PingIntervalSecs", 0) +
                               60LL * read_number_value(reader, "PingInterval", 0)));
        break;
    case ROW_PROXY_METHOD:
        store_set_int(store, ProxyMethod, read_proxy_method(reader));
        break;
    case ROW_QTITLE: {
        const int def = read_number_value(reader, "NoRemoteQTitle", 1) == 0 ? 2 : 1;
        store_set_int(store, RemoteQTitleAction, read_number_value(reader, row.name, def));
        break;
    }
    case ROW_SSHPROT: {
        const int stored = read_number_value(reader, row.name, row.number);
        store_set_int(store, SshProt, stored == 1 ? 0 : stored == 2 ? 3 : stored);
        break;
    }
    case ROW_BOLD_AS_COLOUR:
        store_set_int(store, row.key,
                      saturate(read_number_value(reader, row.name, row.number) + 1LL));
        break;
    }
}

} // namespace

void save_session_settings(settings_writer *writer, settings_store *store)
{
    for (const Row &row : rows)
        save_row(writer, store, row);
}

void load_session_settings(settings_reader *reader, settings_store *store)
{
    // Keys the record does not hold.
    store_set_bool(store, InternalFlag49, false);
    store_set_bool(store, InternalFlag195, false);
    store_set_str(store, RemoteCommand, "");
    store_set_str(store, InternalString21, "");
    store_set_str(store, InternalString52, "");
    for (const Row &row : rows)
        load_row(reader, store, row);
}

bool load_session_settings_from_file(const char *path, settings_store *store)
{
    QFile file(QFile::decodeName(path));
    settings_reader *reader = nullptr;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        reader = open_reader(&file);
    load_session_settings(reader, store);
    free_reader(reader);
    return true;
}

// An absent text, which a setter may leave, counts as empty.
static bool has_text(settings_store *store, int key)
{
    const char *text = store_get_str(store, key);
    return text && *text;
}

bool store_is_launchable(settings_store *store)
{
    if (has_text(store, HostName))
        return true;
    return store_get_int(store, Protocol) == 5 && has_text(store, SerialLine);
}

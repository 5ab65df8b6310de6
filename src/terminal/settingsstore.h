// The typed store of every terminal setting: entries addressed by a key
// number and, for the keys that hold a map, a sub-key. Each key has a fixed
// value type and sub-key type; an accessor used with the wrong key is a
// programming fault that ends the program.
#pragma once

#include <array>

struct tree234;

enum { TYPE_NONE = 0, TYPE_BOOL = 1, TYPE_INT = 2, TYPE_STR = 3, TYPE_FILENAME = 4, TYPE_FONT = 5 };

// The key numbers, named as the session record stores them.
enum settings_key : int {
    HostName = 0,
    PortNumber = 1,
    Protocol = 2,
    AddressFamily = 3,
    CloseOnExit = 4,
    WarnOnClose = 5,
    PingInterval = 6,
    TCPNoDelay = 7,
    TCPKeepalives = 8,
    LogHost = 9,
    ProxyExcludeList = 10,
    ProxyDNS = 11,
    ProxyLocalhost = 12,
    ProxyMethod = 13,
    ProxyHost = 14,
    ProxyPort = 15,
    ProxyUsername = 16,
    ProxyPassword = 17,
    ProxyTelnetCommand = 18,
    ProxyLogToTerm = 19,
    RemoteCommand = 20,
    InternalString21 = 21,
    NoPTY = 22,
    Compression = 23,
    KEX = 24,
    HostKey = 25,
    PreferKnownHostKeys = 26,
    RekeyTime = 27,
    RekeyBytes = 28,
    TryAgent = 29,
    AgentFwd = 30,
    ChangeUsername = 31,
    Cipher = 32,
    PublicKeyFile = 33,
    DetachedCertificate = 34,
    AuthPlugin = 35,
    SshProt = 36,
    SSH2DES = 37,
    SshNoAuth = 38,
    SshNoTrivialAuth = 39,
    SshBanner = 40,
    AuthTIS = 41,
    AuthKI = 42,
    AuthGSSAPI = 43,
    AuthGSSAPIKEX = 44,
    GssapiFwd = 45,
    GssapiRekey = 46,
    GSSLibs = 47,
    GSSCustom = 48,
    InternalFlag49 = 49,
    InternalFlag50 = 50,
    SshNoShell = 51,
    InternalString52 = 52,
    InternalNumber53 = 53,
    TerminalType = 54,
    TerminalSpeed = 55,
    TerminalModes = 56,
    Environment = 57,
    UserName = 58,
    UserNameFromEnvironment = 59,
    LocalUserName = 60,
    RFCEnviron = 61,
    PassiveTelnet = 62,
    SerialLine = 63,
    SerialSpeed = 64,
    SerialDataBits = 65,
    SerialStopHalfbits = 66,
    SerialParity = 67,
    SerialFlowControl = 68,
    SUPDUPLocation = 69,
    SUPDUPCharset = 70,
    SUPDUPMoreProcessing = 71,
    SUPDUPScrolling = 72,
    BackspaceIsDelete = 73,
    RXVTHomeEnd = 74,
    LinuxFunctionKeys = 75,
    ShiftedArrowKeys = 76,
    NoApplicationCursors = 77,
    NoApplicationKeys = 78,
    NoMouseReporting = 79,
    NoRemoteResize = 80,
    NoAltScreen = 81,
    NoRemoteWinTitle = 82,
    NoRemoteClearScroll = 83,
    NoDBackspace = 84,
    NoRemoteCharset = 85,
    RemoteQTitleAction = 86,
    ApplicationCursorKeys = 87,
    ApplicationKeypad = 88,
    NetHackKeypad = 89,
    TelnetKey = 90,
    TelnetRet = 91,
    AltF4 = 92,
    AltSpace = 93,
    AltOnly = 94,
    LocalEcho = 95,
    LocalEdit = 96,
    AlwaysOnTop = 97,
    FullScreenOnAltEnter = 98,
    ScrollOnKey = 99,
    ScrollOnDisp = 100,
    EraseToScrollback = 101,
    ComposeKey = 102,
    CtrlAltKeys = 103,
    InternalFlag104 = 104,
    InternalFlag105 = 105,
    WinTitle = 106,
    ScrollbackLines = 107,
    DECOriginMode = 108,
    AutoWrapMode = 109,
    LFImpliesCR = 110,
    CurType = 111,
    BlinkCur = 112,
    Beep = 113,
    BeepInd = 114,
    BellOverload = 115,
    BellOverloadN = 116,
    BellOverloadT = 117,
    BellOverloadS = 118,
    BellWaveFile = 119,
    ScrollBar = 120,
    ScrollBarFullScreen = 121,
    LockSize = 122,
    BCE = 123,
    BlinkText = 124,
    WinNameAlways = 125,
    TermWidth = 126,
    TermHeight = 127,
    Font = 128,
    FontQuality = 129,
    LogFileName = 130,
    LogType = 131,
    LogFileClash = 132,
    LogFlush = 133,
    LogHeader = 134,
    SSHLogOmitPasswords = 135,
    SSHLogOmitData = 136,
    HideMousePtr = 137,
    SunkenEdge = 138,
    WindowBorder = 139,
    Answerback = 140,
    Printer = 141,
    DisableArabicShaping = 142,
    DisableBidi = 143,
    StandaloneMode = 144,
    ANSIColour = 145,
    Xterm256Colour = 146,
    TrueColour = 147,
    UseSystemColours = 148,
    TryPalette = 149,
    BoldAsColour = 150,
    Colours = 151,
    MouseIsXterm = 152,
    RectSelect = 153,
    PasteControls = 154,
    RawCNP = 155,
    UTF8linedraw = 156,
    PasteRTF = 157,
    MouseOverride = 158,
    Wordness = 159,
    MouseAutocopy = 160,
    MousePaste = 161,
    CtrlShiftIns = 162,
    CtrlShiftCV = 163,
    MousePasteCustom = 164,
    CtrlShiftInsCustom = 165,
    CtrlShiftCVCustom = 166,
    FontVTMode = 167,
    LineCodePage = 168,
    CJKAmbigWide = 169,
    UTF8Override = 170,
    CapsLockCyr = 171,
    X11Forward = 172,
    X11Display = 173,
    X11AuthType = 174,
    X11AuthFile = 175,
    LocalPortAcceptAll = 176,
    RemotePortAcceptAll = 177,
    PortForwardings = 178,
    BugIgnore1 = 179,
    BugPlainPW1 = 180,
    BugRSA1 = 181,
    BugHMAC2 = 182,
    BugDeriveKey2 = 183,
    BugRSAPad2 = 184,
    BugPKSessID2 = 185,
    BugRekey2 = 186,
    BugMaxPkt2 = 187,
    BugIgnore2 = 188,
    BugOldGex2 = 189,
    BugWinadj = 190,
    BugChanReq = 191,
    BugDropStart = 192,
    BugFilterKexinit = 193,
    BugRSASHA2CertUserauth = 194,
    InternalFlag195 = 195,
    ConnectionSharing = 196,
    ConnectionSharingUpstream = 197,
    ConnectionSharingDownstream = 198,
    SSHManualHostKeys = 199,
    StampUtmp = 200,
    LoginShell = 201,
    ScrollbarOnLeft = 202,
    ShadowBold = 203,
    BoldFont = 204,
    WideFont = 205,
    WideBoldFont = 206,
    ShadowBoldOffset = 207,
    CRImpliesLF = 208,
    WindowClass = 209,
};

constexpr int SETTINGS_KEY_COUNT = 210;

extern const std::array<int, SETTINGS_KEY_COUNT> valuetypes;
extern const std::array<int, SETTINGS_KEY_COUNT> subkeytypes;

struct file_setting
{
    char *path;
};

struct font_setting
{
    char *name;
    int isbold;
    int height;
    int charset;
};

struct store_entry
{
    int key;
    union {
        int i;
        char *s;
    } sub;
    union {
        bool boolval;
        int intval;
        char *stringval;
        file_setting *fileval;
        font_setting *fontval;
    } value;
};

struct settings_store
{
    tree234 *tree;
};

int compare_entries(void *a, void *b);

settings_store *store_new();
void store_clear(settings_store *store);
void store_free(settings_store *store);
// Empties destination, then fills it with deep copies of the source's entries.
void store_copy_into(settings_store *destination, settings_store *source);

// What a getter returns stays the store's, valid until the entry changes.
bool store_get_bool(settings_store *store, int primary);
int store_get_int(settings_store *store, int primary);
const char *store_get_str(settings_store *store, int primary);
const file_setting *store_get_file(settings_store *store, int primary);
const font_setting *store_get_font(settings_store *store, int primary);
int store_get_int_sub(settings_store *store, int primary, int sub);
const char *store_get_str_sub(settings_store *store, int primary, const char *sub);
// Walks a text-keyed map in sub-key order: start with previous absent, then
// pass the sub-key the last call gave, until the result is absent.
const char *store_next_str_sub(settings_store *store, int primary, const char *previous,
                               const char **subout);
const char *store_nth_str_sub(settings_store *store, int primary, int n);

// Setters copy what they are given.
void store_set_bool(settings_store *store, int primary, bool value);
void store_set_int(settings_store *store, int primary, int value);
void store_set_str(settings_store *store, int primary, const char *value);
void store_set_file(settings_store *store, int primary, const file_setting *value);
void store_set_font(settings_store *store, int primary, const font_setting *value);
void store_set_int_sub(settings_store *store, int primary, int sub, int value);
void store_set_str_sub(settings_store *store, int primary, const char *sub, const char *value);
void store_del_str_sub(settings_store *store, int primary, const char *sub);
// Takes the entry, replacing an equal one.
void store_insert(settings_store *store, store_entry *entry);

font_setting *new_font_setting(const char *name, int isbold, int height, int charset);
void free_font_setting(font_setting *font);
file_setting *new_file_setting(const char *path);
void free_file_setting(file_setting *file);
void free_entry(store_entry *entry);

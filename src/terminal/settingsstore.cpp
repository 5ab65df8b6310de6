#include "terminal/settingsstore.h"

#include "terminal/settingsmemory.h"
#include "terminal/tree234.h"

#include <cstdlib>
#include <cstring>

namespace {

// The keys of each value type / sub-key type, as the session record groups them.
constexpr int strKeys[] = {
    HostName,         LogHost,          ProxyExcludeList,   ProxyHost,
    ProxyUsername,    ProxyPassword,    ProxyTelnetCommand, RemoteCommand,
    InternalString21, RekeyBytes,       AuthPlugin,         InternalString52,
    TerminalType,     TerminalSpeed,    UserName,           LocalUserName,
    SerialLine,       SUPDUPLocation,   WinTitle,           Answerback,
    Printer,          MousePasteCustom, CtrlShiftInsCustom, CtrlShiftCVCustom,
    LineCodePage,     X11Display,       WindowClass};
constexpr int intKeys[] = {PortNumber,
                           Protocol,
                           AddressFamily,
                           CloseOnExit,
                           PingInterval,
                           ProxyDNS,
                           ProxyMethod,
                           ProxyPort,
                           ProxyLogToTerm,
                           RekeyTime,
                           SshProt,
                           GssapiRekey,
                           InternalNumber53,
                           SerialSpeed,
                           SerialDataBits,
                           SerialStopHalfbits,
                           SerialParity,
                           SerialFlowControl,
                           SUPDUPCharset,
                           LinuxFunctionKeys,
                           ShiftedArrowKeys,
                           RemoteQTitleAction,
                           LocalEcho,
                           LocalEdit,
                           ScrollbackLines,
                           CurType,
                           Beep,
                           BeepInd,
                           BellOverloadN,
                           BellOverloadT,
                           BellOverloadS,
                           LockSize,
                           TermWidth,
                           TermHeight,
                           FontQuality,
                           LogType,
                           LogFileClash,
                           WindowBorder,
                           BoldAsColour,
                           MouseIsXterm,
                           MousePaste,
                           CtrlShiftIns,
                           CtrlShiftCV,
                           FontVTMode,
                           X11AuthType,
                           BugIgnore1,
                           BugPlainPW1,
                           BugRSA1,
                           BugHMAC2,
                           BugDeriveKey2,
                           BugRSAPad2,
                           BugPKSessID2,
                           BugRekey2,
                           BugMaxPkt2,
                           BugIgnore2,
                           BugOldGex2,
                           BugWinadj,
                           BugChanReq,
                           BugDropStart,
                           BugFilterKexinit,
                           BugRSASHA2CertUserauth,
                           ShadowBoldOffset};
constexpr int boolKeys[] = {WarnOnClose,
                            TCPNoDelay,
                            TCPKeepalives,
                            ProxyLocalhost,
                            NoPTY,
                            Compression,
                            PreferKnownHostKeys,
                            TryAgent,
                            AgentFwd,
                            ChangeUsername,
                            SSH2DES,
                            SshNoAuth,
                            SshNoTrivialAuth,
                            SshBanner,
                            AuthTIS,
                            AuthKI,
                            AuthGSSAPI,
                            AuthGSSAPIKEX,
                            GssapiFwd,
                            InternalFlag49,
                            InternalFlag50,
                            SshNoShell,
                            UserNameFromEnvironment,
                            RFCEnviron,
                            PassiveTelnet,
                            SUPDUPMoreProcessing,
                            SUPDUPScrolling,
                            BackspaceIsDelete,
                            RXVTHomeEnd,
                            NoApplicationCursors,
                            NoApplicationKeys,
                            NoMouseReporting,
                            NoRemoteResize,
                            NoAltScreen,
                            NoRemoteWinTitle,
                            NoRemoteClearScroll,
                            NoDBackspace,
                            NoRemoteCharset,
                            ApplicationCursorKeys,
                            ApplicationKeypad,
                            NetHackKeypad,
                            TelnetKey,
                            TelnetRet,
                            AltF4,
                            AltSpace,
                            AltOnly,
                            AlwaysOnTop,
                            FullScreenOnAltEnter,
                            ScrollOnKey,
                            ScrollOnDisp,
                            EraseToScrollback,
                            ComposeKey,
                            CtrlAltKeys,
                            InternalFlag104,
                            InternalFlag105,
                            DECOriginMode,
                            AutoWrapMode,
                            LFImpliesCR,
                            BlinkCur,
                            BellOverload,
                            ScrollBar,
                            ScrollBarFullScreen,
                            BCE,
                            BlinkText,
                            WinNameAlways,
                            LogFlush,
                            LogHeader,
                            SSHLogOmitPasswords,
                            SSHLogOmitData,
                            HideMousePtr,
                            SunkenEdge,
                            DisableArabicShaping,
                            DisableBidi,
                            StandaloneMode,
                            ANSIColour,
                            Xterm256Colour,
                            TrueColour,
                            UseSystemColours,
                            TryPalette,
                            RectSelect,
                            PasteControls,
                            RawCNP,
                            UTF8linedraw,
                            PasteRTF,
                            MouseOverride,
                            MouseAutocopy,
                            CJKAmbigWide,
                            UTF8Override,
                            CapsLockCyr,
                            X11Forward,
                            LocalPortAcceptAll,
                            RemotePortAcceptAll,
                            InternalFlag195,
                            ConnectionSharing,
                            ConnectionSharingUpstream,
                            ConnectionSharingDownstream,
                            StampUtmp,
                            LoginShell,
                            ScrollbarOnLeft,
                            ShadowBold,
                            CRImpliesLF};
constexpr int intListKeys[] = {KEX, HostKey, Cipher, GSSLibs, Colours, Wordness};
constexpr int fileKeys[] = {PublicKeyFile, DetachedCertificate, GSSCustom,
                            BellWaveFile,  LogFileName,         X11AuthFile};
constexpr int mapKeys[] = {TerminalModes, Environment, PortForwardings, SSHManualHostKeys};
constexpr int fontKeys[] = {Font, BoldFont, WideFont, WideBoldFont};

struct KeyTypes
{
    std::array<int, SETTINGS_KEY_COUNT> value;
    std::array<int, SETTINGS_KEY_COUNT> sub;
};

template<std::size_t N>
constexpr void assignTypes(KeyTypes &types, const int (&keys)[N], int value, int sub)
{
    for (int key : keys) {
        if (types.value[key] != -1)
            throw "a key in two groups";
        types.value[key] = value;
        types.sub[key] = sub;
    }
}

// Evaluated at compile time: a key given twice or left out stops the build.
constexpr KeyTypes buildKeyTypes()
{
    KeyTypes types{};
    types.value.fill(-1);
    types.sub.fill(-1);
    assignTypes(types, strKeys, TYPE_STR, TYPE_NONE);
    assignTypes(types, intKeys, TYPE_INT, TYPE_NONE);
    assignTypes(types, boolKeys, TYPE_BOOL, TYPE_NONE);
    assignTypes(types, intListKeys, TYPE_INT, TYPE_INT);
    assignTypes(types, fileKeys, TYPE_FILENAME, TYPE_NONE);
    assignTypes(types, mapKeys, TYPE_STR, TYPE_STR);
    assignTypes(types, fontKeys, TYPE_FONT, TYPE_NONE);
    for (int value : types.value) {
        if (value == -1)
            throw "a key without type";
    }
    return types;
}

constexpr KeyTypes keyTypes = buildKeyTypes();
static_assert(std::size(strKeys) == 27 && std::size(intKeys) == 62 && std::size(boolKeys) == 101 &&
              std::size(intListKeys) == 6 && std::size(fileKeys) == 6 && std::size(mapKeys) == 4 &&
              std::size(fontKeys) == 4);

const char *const typeNames[] = {"TYPE_NONE", "TYPE_BOOL",     "TYPE_INT",
                                 "TYPE_STR",  "TYPE_FILENAME", "TYPE_FONT"};

void expectTypes(int primary, int subtype, int valuetype)
{
    if (subkeytypes[primary] != subtype)
        fatal_error("subkeytypes[primary] == %s", typeNames[subtype]);
    if (valuetypes[primary] != valuetype)
        fatal_error("valuetypes[primary] == %s", typeNames[valuetype]);
}

store_entry *findEntry(settings_store *store, int primary, int intSub, const char *strSub)
{
    store_entry probe;
    probe.key = primary;
    if (subkeytypes[primary] == TYPE_STR)
        probe.sub.s = const_cast<char *>(strSub);
    else
        probe.sub.i = intSub;
    return static_cast<store_entry *>(
        tree234_find_rel(store->tree, &probe, nullptr, REL234_EQ, nullptr));
}

store_entry *findExisting(settings_store *store, int primary, int intSub)
{
    store_entry *entry = findEntry(store, primary, intSub, nullptr);
    if (!entry)
        fatal_error("entry");
    return entry;
}

store_entry *newEntry(int primary)
{
    auto *entry = static_cast<store_entry *>(checked_alloc(1, sizeof(store_entry)));
    std::memset(entry, 0, sizeof(store_entry));
    entry->key = primary;
    return entry;
}

// The first entry of a text-keyed map key, with its position in the tree.
store_entry *firstOfMap(settings_store *store, int primary, int *position)
{
    store_entry probe;
    probe.key = primary;
    probe.sub.s = const_cast<char *>("");
    auto *entry = static_cast<store_entry *>(
        tree234_find_rel(store->tree, &probe, nullptr, REL234_GE, position));
    return entry && entry->key == primary ? entry : nullptr;
}

} // namespace

constinit const std::array<int, SETTINGS_KEY_COUNT> valuetypes = keyTypes.value;
constinit const std::array<int, SETTINGS_KEY_COUNT> subkeytypes = keyTypes.sub;

int compare_entries(void *a, void *b)
{
    const auto *x = static_cast<const store_entry *>(a);
    const auto *y = static_cast<const store_entry *>(b);
    if (x->key != y->key)
        return x->key < y->key ? -1 : 1;
    switch (subkeytypes[x->key]) {
    case TYPE_INT:
        return x->sub.i < y->sub.i ? -1 : x->sub.i > y->sub.i ? 1 : 0;
    case TYPE_STR:
        // strcmp compares as unsigned bytes.
        return std::strcmp(x->sub.s, y->sub.s);
    default:
        return 0;
    }
}

settings_store *store_new()
{
    auto *store = static_cast<settings_store *>(checked_alloc(1, sizeof(settings_store)));
    store->tree = tree234_new(compare_entries);
    return store;
}

void store_clear(settings_store *store)
{
    while (tree234_count(store->tree) > 0)
        free_entry(static_cast<store_entry *>(tree234_delete_at(store->tree, 0)));
}

void store_free(settings_store *store)
{
    store_clear(store);
    tree234_free(store->tree);
    std::free(store);
}

void store_copy_into(settings_store *destination, settings_store *source)
{
    store_clear(destination);
    for (int i = 0;; ++i) {
        auto *from = static_cast<store_entry *>(tree234_index(source->tree, i));
        if (!from)
            break;
        store_entry *copy = newEntry(from->key);
        switch (subkeytypes[from->key]) {
        case TYPE_INT:
            copy->sub.i = from->sub.i;
            break;
        case TYPE_STR:
            copy->sub.s = duplicate_text(from->sub.s);
            break;
        default:
            break;
        }
        switch (valuetypes[from->key]) {
        case TYPE_BOOL:
            copy->value.boolval = from->value.boolval;
            break;
        case TYPE_INT:
            copy->value.intval = from->value.intval;
            break;
        case TYPE_STR:
            copy->value.stringval = duplicate_text(from->value.stringval);
            break;
        case TYPE_FILENAME:
            copy->value.fileval = new_file_setting(from->value.fileval->path);
            break;
        case TYPE_FONT: {
            const font_setting *font = from->value.fontval;
            copy->value.fontval =
                new_font_setting(font->name, font->isbold, font->height, font->charset);
            break;
        }
        }
        store_insert(destination, copy);
    }
}

bool store_get_bool(settings_store *store, int primary)
{
    expectTypes(primary, TYPE_NONE, TYPE_BOOL);
    return findExisting(store, primary, 0)->value.boolval;
}

int store_get_int(settings_store *store, int primary)
{
    expectTypes(primary, TYPE_NONE, TYPE_INT);
    return findExisting(store, primary, 0)->value.intval;
}

const char *store_get_str(settings_store *store, int primary)
{
    expectTypes(primary, TYPE_NONE, TYPE_STR);
    return findExisting(store, primary, 0)->value.stringval;
}

const file_setting *store_get_file(settings_store *store, int primary)
{
    expectTypes(primary, TYPE_NONE, TYPE_FILENAME);
    return findExisting(store, primary, 0)->value.fileval;
}

const font_setting *store_get_font(settings_store *store, int primary)
{
    expectTypes(primary, TYPE_NONE, TYPE_FONT);
    return findExisting(store, primary, 0)->value.fontval;
}

int store_get_int_sub(settings_store *store, int primary, int sub)
{
    expectTypes(primary, TYPE_INT, TYPE_INT);
    return findExisting(store, primary, sub)->value.intval;
}

const char *store_get_str_sub(settings_store *store, int primary, const char *sub)
{
    expectTypes(primary, TYPE_STR, TYPE_STR);
    store_entry *entry = findEntry(store, primary, 0, sub);
    return entry ? entry->value.stringval : nullptr;
}

const char *store_next_str_sub(settings_store *store, int primary, const char *previous,
                               const char **subout)
{
    expectTypes(primary, TYPE_STR, TYPE_STR);
    store_entry *entry;
    if (!previous) {
        entry = firstOfMap(store, primary, nullptr);
    } else {
        store_entry probe;
        probe.key = primary;
        probe.sub.s = const_cast<char *>(previous);
        entry = static_cast<store_entry *>(
            tree234_find_rel(store->tree, &probe, nullptr, REL234_GT, nullptr));
        // Past the map's last entry the next key begins.
        if (entry && entry->key != primary)
            entry = nullptr;
    }
    if (!entry)
        return nullptr;
    *subout = entry->sub.s;
    return entry->value.stringval;
}

const char *store_nth_str_sub(settings_store *store, int primary, int n)
{
    expectTypes(primary, TYPE_STR, TYPE_STR);
    int first;
    if (n < 0 || !firstOfMap(store, primary, &first))
        return nullptr;
    if (n > tree234_count(store->tree) - 1 - first)
        return nullptr;
    auto *entry = static_cast<store_entry *>(tree234_index(store->tree, first + n));
    return entry && entry->key == primary ? entry->sub.s : nullptr;
}

void store_set_bool(settings_store *store, int primary, bool value)
{
    expectTypes(primary, TYPE_NONE, TYPE_BOOL);
    store_entry *entry = newEntry(primary);
    entry->value.boolval = value;
    store_insert(store, entry);
}

void store_set_int(settings_store *store, int primary, int value)
{
    expectTypes(primary, TYPE_NONE, TYPE_INT);
    store_entry *entry = newEntry(primary);
    entry->value.intval = value;
    store_insert(store, entry);
}

void store_set_str(settings_store *store, int primary, const char *value)
{
    expectTypes(primary, TYPE_NONE, TYPE_STR);
    store_entry *entry = newEntry(primary);
    entry->value.stringval = duplicate_text(value);
    store_insert(store, entry);
}

void store_set_file(settings_store *store, int primary, const file_setting *value)
{
    expectTypes(primary, TYPE_NONE, TYPE_FILENAME);
    store_entry *entry = newEntry(primary);
    entry->value.fileval = new_file_setting(value->path);
    store_insert(store, entry);
}

void store_set_font(settings_store *store, int primary, const font_setting *value)
{
    expectTypes(primary, TYPE_NONE, TYPE_FONT);
    store_entry *entry = newEntry(primary);
    entry->value.fontval =
        new_font_setting(value->name, value->isbold, value->height, value->charset);
    store_insert(store, entry);
}

void store_set_int_sub(settings_store *store, int primary, int sub, int value)
{
    expectTypes(primary, TYPE_INT, TYPE_INT);
    store_entry *entry = newEntry(primary);
    entry->sub.i = sub;
    entry->value.intval = value;
    store_insert(store, entry);
}

void store_set_str_sub(settings_store *store, int primary, const char *sub, const char *value)
{
    expectTypes(primary, TYPE_STR, TYPE_STR);
    store_entry *entry = newEntry(primary);
    entry->sub.s = duplicate_text(sub);
    entry->value.stringval = duplicate_text(value);
    store_insert(store, entry);
}

void store_del_str_sub(settings_store *store, int primary, const char *sub)
{
    expectTypes(primary, TYPE_STR, TYPE_STR);
    store_entry probe;
    probe.key = primary;
    probe.sub.s = const_cast<char *>(sub);
    int position;
    auto *entry = static_cast<store_entry *>(
        tree234_find_rel(store->tree, &probe, nullptr, REL234_EQ, &position));
    if (!entry)
        return;
    tree234_delete_at(store->tree, position);
    free_entry(entry);
}

void store_insert(settings_store *store, store_entry *entry)
{
    auto *oldentry = static_cast<store_entry *>(tree234_add(store->tree, entry));
    if (oldentry != entry) {
        int position;
        tree234_find_rel(store->tree, entry, nullptr, REL234_EQ, &position);
        tree234_delete_at(store->tree, position);
        free_entry(oldentry);
        oldentry = static_cast<store_entry *>(tree234_add(store->tree, entry));
    }
    if (oldentry != entry)
        fatal_error("oldentry == entry");
}

font_setting *new_font_setting(const char *name, int isbold, int height, int charset)
{
    auto *font = static_cast<font_setting *>(checked_alloc(1, sizeof(font_setting)));
    font->name = duplicate_text(name);
    font->isbold = isbold;
    font->height = height;
    font->charset = charset;
    return font;
}

void free_font_setting(font_setting *font)
{
    if (!font)
        return;
    std::free(font->name);
    std::free(font);
}

file_setting *new_file_setting(const char *path)
{
    auto *file = static_cast<file_setting *>(checked_alloc(1, sizeof(file_setting)));
    file->path = duplicate_text(path);
    return file;
}

void free_file_setting(file_setting *file)
{
    if (!file)
        return;
    std::free(file->path);
    std::free(file);
}

void free_entry(store_entry *entry)
{
    if (subkeytypes[entry->key] == TYPE_STR)
        std::free(entry->sub.s);
    switch (valuetypes[entry->key]) {
    case TYPE_STR:
        std::free(entry->value.stringval);
        break;
    case TYPE_FILENAME:
        free_file_setting(entry->value.fileval);
        break;
    case TYPE_FONT:
        free_font_setting(entry->value.fontval);
        break;
    default:
        break;
    }
    std::free(entry);
}

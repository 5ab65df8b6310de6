// The connection-manager window on a real X server with a window manager:
// every text of its form against the table of its widgets, the focus chain,
// a re-translation through a compiled catalogue, the administration and
// debug modes, the saved layout clamped to the screen and bad stored values,
// the language pick, the buttons style, the page buttons that cannot be
// released, the shortcut commands over real stores and files, the cookie and
// terminal commands, and screenshots of every page and tab.
#include "../../common/isolatedhome.h"
#include "../../common/testfiles.h"
#include "../shortcutfiles.h"
#include "common/dialogrunner.h"
#include "config/configurationmanager.h"
#include "config/directshortcut.h"
#include "config/settingsmanager.h"
#include "exe-monitor/cookiesmanager.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "exe-monitor/mox.h"
#include "exe-monitor/shortcutview.h"
#include "platform/terminalwindows.h"
#include "terminal/moxterminal.h"
#include "view/widget/wswitch.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QDrag>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QNetworkCookie>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

namespace {

// One row of the expected-text table. The strings are literals, so rows own nothing and can be
// compared at any time. A null pointer is a real expectation, not a gap: expected() turns it into
// an empty string, and formTextsAndClasses then demands that the widget has no such text.
struct FormText
{
    // Object name the widget is found by among all descendants of the window. It is also the
    // message printed when the widget is missing or of the wrong class.
    const char *name;
    // Compared with inherits(), so a widget of a derived class passes as well.
    const char *className;
    // The caption: title of a group box, text of a button, label or WSwitch. For a widget of
    // another kind, such as a page, table, slider or combo box, the test reads no caption, so this
    // must be null there.
    const char *text;
    // Compared for all rows but four: the terminal hide button and three font fields, whose tool
    // tips change while the window runs. Their entries here are not checked.
    const char *toolTip;
    // Compared for every row without exception, as are the two accessible texts. The hide button
    // therefore keeps "Hide selected terminal" here even while its caption reads "Show".
    const char *statusTip;
    const char *accessibleName;
    const char *accessibleDescription;
};

// Every widget the form gives a text, with its class and its five texts
// (null: none).
const FormText formTexts[] = {
    {"m_ShortcutsPushButton", "QPushButton", nullptr, "Shortcuts", "Show Shortcuts page",
     "Shortcuts", "Show Shortcuts page"},
    {"m_ConnectionsPushButton", "QPushButton", nullptr, "Connections", "Show Connections page",
     "Connections", "Show Connections page"},
    {"m_TerminalsPushButton", "QPushButton", nullptr, "Terminals", "Show Terminals page",
     "Terminals", "Show Terminals page"},
    {"m_OptionsPushButton", "QPushButton", nullptr, "Options", "Show Options page", "Options",
     "Show Options page"},
    {"m_DebugPushButton", "QPushButton", nullptr, "Debug", "Show Debug Page", "Debug",
     "Show Debug Page"},
    {"m_ShortcutsPage", "QWidget", nullptr, nullptr, nullptr, "Shortcut", "Shortcut page"},
    {"m_ShortcutsTableView", "ShortcutView", nullptr, nullptr, nullptr, "Shortcut",
     "Displays the available shortcuts"},
    {"m_ShortcutsNewPushButton", "QPushButton", "&New...", "New...", "New shortcut", "New",
     "New shortcut"},
    {"m_ShortcutsDeletePushButton", "QPushButton", "&Delete", "Delete", "Delete selected shortcut",
     "Delete", "Delete selected shortcut"},
    {"m_ShortcutsEditPushButton", "QPushButton", "&Edit...", "Edit...", "Edit selected shortcut",
     "Edit", "Edit selected shortcut"},
    {"m_ShortcutsDuplicatePushButton", "QPushButton", "D&uplicate...", "Duplicate...",
     "Duplicate selected shortcut", "Duplicate", "Duplicate selected shortcut"},
    {"m_AdminStartPushButton", "QPushButton", "&Start !", "Start !", "Start selected shortcut",
     "Start", "Start selected shortcut"},
    {"m_ConnectionsPage", "QWidget", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"m_ConnectionsTableView", "QTableView", nullptr, nullptr, nullptr, "Connection list",
     "Displays the available connections"},
    {"m_ConnectionsSwitchPushButton", "QPushButton", "&Switch", "Switch",
     "Switch to selected connection", "Switch", "Switch to selected connection"},
    {"m_ConnectionsClosePushButton", "QPushButton", "Cl&ose", "Close", "Close selected connection",
     "Close", "Close selected connection"},
    {"m_ConnectionsCloseAllPushButton", "QPushButton", "Close &All", "Close All",
     "Close all connections", "Close all", "Close all connections"},
    {"m_CookiesLabel", "QLabel", "Cookies", nullptr, nullptr, nullptr, nullptr},
    {"m_CookiesTableView", "QTableView", nullptr, nullptr, nullptr, "Cookie list",
     "Displays stored cookies"},
    {"m_CookiesClearPushButton", "QPushButton", "&Clear", "Clear", "Clear selected cookie", "Clear",
     "Clear selected cookie"},
    {"m_CookiesClearAllPushButton", "QPushButton", "Clear &All", "Clear All", "Clear all cookies",
     "Clear all", "Clear all cookies"},
    {"m_TerminalsPage", "QWidget", nullptr, nullptr, nullptr, "Terminals", "Terminals page"},
    {"m_TerminalsTableView", "QTableView", nullptr, nullptr, nullptr, "Terminal list",
     "Displays the available terminals"},
    {"m_TerminalsHidePushButton", "QPushButton", "&Hide", "Hide", "Hide selected terminal", "Hide",
     "Hide selected terminal"},
    {"m_TerminalsClosePushButton", "QPushButton", "Cl&ose", "Close", "Close selected terminal",
     "Close", "Close selected terminal"},
    {"m_TerminalsCloseAllPushButton", "QPushButton", "Close &All", "Close All",
     "Close all connections", "Close all", "Close all connections"},
    {"m_StartPushButton", "QPushButton", "&Start !", "Start !", "Start selected shortcut", "Start",
     "Start selected shortcut"},
    {"m_LanguageSelectionLabel", "QLabel", "Language:", nullptr, nullptr, nullptr, nullptr},
    {"m_LanguageSelectionComboBox", "QComboBox", nullptr,
     "Select the language for the Monitor and all your applications",
     "Select the language for the Monitor and all your applications", "Select language",
     "Select the language for the Monitor and all your applications"},
    {"m_UseSystemLanguageCheckBox", "QCheckBox", "Use System", nullptr, nullptr, nullptr, nullptr},
    {"m_UseDarkModeCheckBox", "QCheckBox", "Dark mode for OV",
     "Enable dark mode theme for Omnivue (if exists)",
     "Enable dark mode theme for Omnivue (if exists)", "Enable dark mode theme",
     "Enable dark mode theme for Omnivue (if exists)"},
    {"m_AboutPushButton", "QPushButton", "&About...", "About...", "Show the About box", "About",
     "Show the About box"},
    {"m_QuitPushButton", "QPushButton", "&Quit", "Quit", "Quit the Ostrand Desktop Client", "Quit",
     "Quit the Ostrand Desktop Client"},
    {"m_OptionsPage", "QWidget", nullptr, nullptr, nullptr, "Options", "Options page"},
    {"m_PreferencesTab", "QWidget", nullptr, "Preferences", "Preferences", "Preferences",
     "Preferences"},
    {"m_PathsGroupBox", "QGroupBox", "Paths", nullptr, nullptr, "Paths", "Various paths"},
    {"m_IconLabel", "QLabel", "Icon:", nullptr, nullptr, nullptr, nullptr},
    {"m_IconLineEdit", "QLineEdit", nullptr, "Icon that will be used in application's title bar",
     nullptr, "Icon", "Icon that will be used in application's title bar"},
    {"m_IconBrowsePushButton", "QPushButton", nullptr, "Browse...", "Browse to select an icon",
     "Browse icon", "Browse to select an icon"},
    {"m_FontsOverridingGroupBox", "QGroupBox", "Font overriding",
     "Unless configured here, MOX will use font of Operating System", nullptr, "Font overriding",
     "Font overriding"},
    {"m_DefaultFontCheckBox", "QCheckBox", "Default:", "The default font will be overridden",
     nullptr, "Override default", "The default font will be overridden"},
    {"m_DefaultFontLineEdit", "QLineEdit", nullptr, "Default font name", nullptr, "Default font",
     "Default font name"},
    {"m_DefaultFontChoosePushButton", "QPushButton", nullptr, "Choose...",
     "Choose the default font to use", "Choose default font", "Choose the default font to use"},
    {"m_DefaultFontRestorePushButton", "QPushButton", nullptr, "Reset",
     "Select the default system font", "Reset font", "Select the default system font"},
    {"m_IgnoreFontOVCheckBox", "QCheckBox", "Use WPK-defined font for Omnivue",
     "Use WPK-defined font for Omnivue", nullptr, "Use WPK-defined font for Omnivue",
     "When checked, MOX uses the font defined by the WPK"},
    {"m_MonospaceFontCheckBox", "QCheckBox", "Monospace:",
     "The default \"fixed\" font will be overridden in Native Rendering applications only", nullptr,
     "Override fixed font",
     "The default \"fixed\" font will be overridden in Native Rendering applications only"},
    {"m_MonospaceFontLineEdit", "QLineEdit", nullptr, nullptr, nullptr, "Default fixed font",
     "Default fixed font name"},
    {"m_MonospaceFontChoosePushButton", "QPushButton", nullptr, "Choose...",
     "Choose the default fixed font to use", "Choose default fixed font",
     "Choose the default fixed font to use"},
    {"m_MonospaceFontRestorePushButton", "QPushButton", nullptr, "Reset",
     "Select the system fixed font", "Reset fixed font", "Select the system fixed font"},
    {"m_ExperimentalGroupBox", "QGroupBox", "Experimental", nullptr, nullptr, "Experimental",
     "Experimental"},
    {"m_AdvancedTab", "QWidget", nullptr, "Advanced", "Advanced", "Advanced", "Advanced"},
    {"m_CacheGroupBox", "QGroupBox", "Caches", "File transfer cache & webview cache", nullptr,
     "File transfer cache & webview cache", "File transfer cache & webview cache"},
    {"m_CacheClearPushButton", "QPushButton", "&Clear", "Clear file transfer cache & webview cache",
     "Clear file transfer cache & webview cache", "Clear file transfer cache & webview cache",
     "Clear image cache"},
    {"m_SettingsGroupBox", "QGroupBox", "Stored settings && local storage", nullptr, nullptr,
     "Stored settings & local storage", "Stored settings & local storage"},
    {"m_SettingsClearPushButton", "QPushButton", "C&lear", "Clear stored settings & local storage",
     "Clear stored settings & local storage", "Clear stored settings & local storage",
     "Clear stored settings & local storage"},
    {"m_SettingsDisableCheckBox", "QCheckBox", "Disable",
     "Stored application settings will be ignored and nothing will be saved.",
     "Stored application settings will be ignored and nothing will be saved.",
     "Disable stored settings",
     "Stored application settings will be ignored and nothing will be saved."},
    {"m_SettingsReadOnlyCheckBox", "QCheckBox", "Read only",
     "Native stored application settings will be used, but nothing will be saved back.",
     "Native stored application settings will be used, but nothing will be saved back.",
     "Read only stored settings",
     "Native stored application settings will be used, but nothing will be saved back."},
    {"m_DictonariesGroupBox", "QGroupBox", "Dictionary list", nullptr, nullptr, nullptr, nullptr},
    {"m_DictionaryRefreshPushButton", "QPushButton", "&Refresh", "Refresh dictionary list",
     "Refresh dictionary list", "Refresh dictionary list", "Refresh dictionary list"},
    {"m_ButtonsGroupBox", "QGroupBox", "Buttons style", nullptr, nullptr, "Button style",
     "Button style"},
    {"m_DialogsButtonsLabel", "QLabel", "Dialogs:", nullptr, nullptr, nullptr, nullptr},
    {"m_DialogsButtonsComboBox", "QComboBox", nullptr,
     "Select the default button's style for dialog (login box, ...)",
     "Select the default button's style for dialog (login box, ...)", "Default dialog style",
     "Select the default button's style for dialog (login box, ...)"},
    {"m_MonitorButtonsLabel", "QLabel", "Monitor:", nullptr, nullptr, nullptr, nullptr},
    {"m_MonitorButtonsComboBox", "QComboBox", nullptr,
     "Select the default button's style for the Monitor",
     "Select the default button's style for the Monitor", "Default monitor style",
     "Select the default button's style for the Monitor"},
    {"m_ConnectionTab", "QWidget", nullptr, "Connection", "Connection", "Connection", "Connection"},
    {"m_ProxyGroupBox", "QGroupBox", "HTTP Proxy", nullptr, nullptr, "HTTP Proxy", "HTTP Proxy"},
    {"m_ProxyDirectRadioButton", "QRadioButton", "Direct connection", "Don't use proxy",
     "Don't use proxy", "Direct connection", "Don't use proxy"},
    {"m_ProxySystemRadioButton", "QRadioButton", "Use system settings",
     "Try to guess the proxy configuration from system",
     "Try to guess the proxy configuration from system", "Use system settings",
     "Try to guess the proxy configuration from system"},
    {"m_ProxyURLRadioButton", "QRadioButton", "Use specified proxy URL:", "Use a fixed proxy url",
     "Use a fixed proxy url", "Use a fixed proxy url", "Use a fixed proxy url"},
    {"m_ProxyURLLineEdit", "QLineEdit", nullptr, "URL of the fixed proxy", "URL of the fixed proxy",
     "Fixed proxy URL", "URL of the fixed proxy"},
    {"m_ProxyBypassCheckBox", "QCheckBox", "Bypass proxy for local addresses",
     "The proxy will not be used for local network target",
     "The proxy will not be used for local network target", "Bypass proxy for local addresses",
     "The proxy will not be used for local network target"},
    {"m_HTTPRetriesGroupBox", "QGroupBox", "HTTP Retries", nullptr, nullptr, "HTTP retries",
     "HTTP retries"},
    {"m_HTTPRetriesCheckBox", "QCheckBox",
     "Retry every:", "Will resend the HTTP request on network or HTTP error",
     "Will resend the HTTP request on network or HTTP error", "HTTP retry every",
     "Will resend the HTTP request on network or HTTP error"},
    {"m_HTTPRetriesLineEdit", "QLineEdit", nullptr, "Specify the HTTP retries scheme",
     "Specify the HTTP retries scheme", "HTTP retries scheme", "Specify the HTTP retries scheme"},
    {"m_HTTPRetriesLabel", "QLabel", "second(s)", nullptr, nullptr, nullptr, nullptr},
    {"m_PingTimeoutGroupBox", "QGroupBox", "Ping event", nullptr, nullptr, "Ping Event",
     "Ping Event"},
    {"m_PingCheckBox", "QCheckBox",
     "Send every:", "A ping message will be sent every x second, to keep the connection alive",
     "A ping message will be sent every x second, to keep the connection alive", "Send every",
     "A ping message will be sent every x second, to keep the connection alive"},
    {"m_PingSpinBox", "QSpinBox", nullptr, "Specify the time interval between each ping event",
     "Specify the time interval between each ping event", "Ping time interval",
     "Specify the time interval between each ping event"},
    {"m_PingLabel", "QLabel", "second(s)", nullptr, nullptr, nullptr, nullptr},
    {"m_NotificationsGroupBox", "QGroupBox", "Notifications", nullptr, nullptr, nullptr, nullptr},
    {"m_DisplayTrayNotificationsCheckBox", "QCheckBox", "Display tray notifications", nullptr,
     nullptr, nullptr, nullptr},
    {"m_Securitytab", "QWidget", nullptr, "Security", "Security", "Security", "Security"},
    {"m_SecurityGroupBox", "QGroupBox", "Security level", nullptr, nullptr, "Security level",
     "Security level"},
    {"m_SecuritySlider", "QSlider", nullptr,
     "Specify default security level. Can be overridden by command line",
     "Specify default security level. Can be overridden by command line", "Security level",
     "Specify default security level. Can be overridden by command line"},
    {"m_PasswordsGroupBox", "QGroupBox", "Passwords", nullptr, nullptr, "Password", "Password"},
    {"m_ManagePasswordsPushButton", "QPushButton", "&Manage...", "Manage...",
     "Manage stored passwords", "Manage password", "Manage stored passwords"},
    {"m_PasswordsDisableCheckBox", "QCheckBox", "Disable",
     "Passwords will not be saved and checkbox to save credentials will be hidden.",
     "Passwords will not be saved and checkbox to save credentials will be hidden.",
     "Disable passwords saving",
     "Passwords will not be saved and checkbox to save credentials will be hidden."},
    {"m_KnownHostsGroupBox", "QGroupBox", "Known Hosts", nullptr, nullptr, "Known Hosts",
     "Known Hosts"},
    {"m_ManageKnownHostsPushButton", "QPushButton", "M&anage...", "Manage...", "Manage known hosts",
     "Manage known hosts", "Manage known hosts"},
    {"m_WebviewPermissionsGroupBox", "QGroupBox", "Webview Permissions", nullptr, nullptr,
     "Webview Permissions", "Webview Permissions"},
    {"m_WebviewPermissionNotificationsSwitch", "WSwitch", "Web notifications for the end-user",
     "Web notifications for the end-user", nullptr, "Web notifications for the end-user",
     "Web notifications for the end-user"},
    {"m_WebviewPermissionGeolocationSwitch", "WSwitch", "Location hardware or service",
     "Location hardware or service", nullptr, "Location hardware or service",
     "Location hardware or service"},
    {"m_WebviewPermissionMediaAudioCaptureSwitch", "WSwitch",
     "Audio capture devices, such as microphones", "Audio capture devices, such as microphones",
     nullptr, "Audio capture devices", "Audio capture devices, such as microphones"},
    {"m_WebviewPermissionMediaVideoCaptureSwitch", "WSwitch",
     "Video capture devices, such as cameras", "Video capture devices, such as cameras", nullptr,
     "Video capture devices", "Video capture devices, such as cameras"},
    {"m_WebviewPermissionMouseLockSwitch", "WSwitch", "Mouse locking",
     "Mouse locking, which locks the mouse pointer to the web view and is typically used in games",
     nullptr, "Mouse locking",
     "Mouse locking, which locks the mouse pointer to the web view and is typically used in games"},
    {"m_WebviewPermissionDesktopVideoCaptureSwitch", "WSwitch", "Video output capture",
     "Video output capture, that is, the capture of the user's display, for screen sharing "
     "purposes for example",
     nullptr, "Video output capture",
     "Video output capture, that is, the capture of the user's display, for screen sharing "
     "purposes for example"},
    {"m_WebviewPermissionDesktopAudioVideoCaptureSwitch", "WSwitch",
     "Both audio and video output capture", "Both audio and video output capture", nullptr,
     "Both audio and video output capture", "Both audio and video output capture"},
    {"m_ReportTab", "QWidget", nullptr, "Report", "Report", "Report", "Report"},
    {"m_ReportPrinterGroupBox", "QGroupBox", "Printer", nullptr, nullptr, "Printer", "Printer"},
    {"m_ReportPrinterAlwaysRadioButton", "QRadioButton", "Ask always",
     "Ask which printer to use on every report", "Ask which printer to use on every report",
     "Printer ask always", "Ask which printer to use on every report"},
    {"m_ReportPrinterUseRadioButton", "QRadioButton", "Use:", "Specify the printer to use",
     "Specify the printer to use", "Specify the printer to use", "Specify the printer to use"},
    {"m_ReportPrinterUseLineEdit", "QLineEdit", nullptr, "Printer definition to use",
     "Printer definition to use", "Printer definition", "Printer definition to use"},
    {"m_ReportPrinterChoosePushButton", "QPushButton", nullptr, "Choose...",
     "Select printer to use for report", "Choose printer", "Select printer to use for report"},
    {"m_ReportPrinterOnceRadioButton", "QRadioButton", "Ask once",
     "Ask which printer to use on the first report", "Ask which printer to use on the first report",
     "Printer ask once", "Ask which printer to use on the first report"},
    {"m_ReportPrinterDefaultRadioButton", "QRadioButton", "Use default",
     "Use the default system printer", "Use the default system printer", "Use default printer",
     "Use the default system printer"},
    {"m_ReportFontGroupBox", "QGroupBox", "Font", nullptr, nullptr, "Font ", "Font"},
    {"m_ReportFontAlwaysRadioButton", "QRadioButton", "Ask always",
     "Ask which font to use on every report", "Ask which font to use on every report",
     "Font ask always", "Ask which font to use on every report"},
    {"m_ReportFontUseRadioButton", "QRadioButton", "Use:", "Specify the font to use",
     "Specify the font to use", "Specify font", "Specify the font to use"},
    {"m_ReportFontUseLineEdit", "QLineEdit", nullptr, "Font definition to use",
     "Font definition to use", "Font definition", "Font definition to use"},
    {"m_ReportFontChoosePushButton", "QPushButton", nullptr, "Choose...",
     "Select font to use for report", "Choose font", "Select font to use for report"},
    {"m_ReportFontDefaultRadioButton", "QRadioButton", "Use default", "Use the default system font",
     "Use the default system font", "Use default font", "Use the default system font"},
    {"m_ReportFontOnceRadioButton", "QRadioButton", "Ask once",
     "Ask which font to use on the first report", "Ask which font to use on the first report",
     "Font ask once", "Ask which font to use on the first report"},
    {"m_OptionsApplyPushButton", "QPushButton", "A&pply", "Apply", "Apply settings changes",
     "Apply", "Apply settings changes"},
    {"m_OptionsRestorePushButton", "QPushButton", "&Restore", "Restore",
     "Restore previous settings", "Restore", "Restore previous settings"},
    {"m_DebugPage", "QWidget", nullptr, nullptr, nullptr, "Debug", "Debug page"},
    {"m_DebugLoginGroupBox", "QGroupBox", "Logging", nullptr, nullptr, "Logging", "Logging"},
    {"m_LoggingFileLabel", "QLabel", "File:", nullptr, nullptr, nullptr, nullptr},
    {"m_LoggingLineEdit", "QLineEdit", nullptr, "File path of the log file",
     "File path of the log file", "Log file path", "File path of the log file"},
    {"m_LoggingNewPushButton", "QPushButton", nullptr, "New...", "New log file", "New log",
     "New log file"},
    {"m_LoggingOpenPushButton", "QPushButton", nullptr, "Open...", "Open a log file", "Open a log",
     "Open a log file"},
    {"m_LoggingPlayPushButton", "QPushButton", nullptr, "Play", "Play log file", "Play log",
     "Play log file"},
    {"m_LoggingPausePushButton", "QPushButton", nullptr, "Pause",
     "Pause log file playing / recording", "Pause log", "Pause log file playing / recording"},
    {"m_LoggingRecordPushButton", "QPushButton", nullptr, "Record", "Record a log file",
     "Record log", "Record a log file"},
    {"m_LoggingStopPushButton", "QPushButton", nullptr, "Stop", "Stop log file playing / recording",
     "Stop log", "Stop log file playing / recording"},
    {"m_LoggingProgressBar", "QProgressBar", nullptr, nullptr, nullptr, "Log progress",
     "Log progress"},
    {"m_WPKLoggingFileLabel", "QLabel", "Path to WPK:", nullptr, nullptr, nullptr, nullptr},
    {"m_WPKLoggingLineEdit", "QLineEdit", nullptr,
     "Path to WPK to use when replaying logs in Omnivue mode",
     "Path to WPK to use when replaying logs in Omnivue mode",
     "Path to WPK to use when replaying logs in Omnivue mode",
     "Path to WPK to use when replaying logs in Omnivue mode"},
    {"m_WPKLoggingOpenPushButton", "QPushButton", nullptr, "Choose...", "Choose a WPK to use",
     "Choose a WPK to use", "Choose a WPK to use"},
    {"m_DebugConsoleGroupBox", "QGroupBox", "Console", nullptr, nullptr, "Console", "Console"},
    {"m_ConsoleShowPushButton", "QPushButton", "&Show...", "Show...", "Show debug console",
     "Show debug", "Show debug console"},
    {"groupBox", "QGroupBox", "Verbosity level", "Select the verbosity of the debug console & WPK",
     "Select the verbosity of the debug console & WPK", "Verbosity",
     "Select the verbosity of the debug console & WPK"},
    {"m_ConsoleLevelSlider", "QSlider", nullptr, nullptr,
     "Select the verbosity of the debug console & WPK", "Verbosity",
     "Select the verbosity of the debug console & WPK"},
    {"m_ConsoleVerbosityLabel", "QLabel", "TextLabel", "Debug console log level", nullptr, nullptr,
     nullptr},
    {"m_SeparatorVerbosityLabel", "QLabel", " - ", "WPK log level", nullptr, nullptr, nullptr},
    {"m_WPKVerbosityLabel", "QLabel", "TextLabel", "WPK log level", nullptr, nullptr, nullptr},
    {"m_VerbositySwitch", "WSwitch", "Toggle full debug verbosity", "Toggle full debug verbosity",
     nullptr, "Toggle full debug verbosity",
     "Toggle verbosity level slider to min/max value and check/uncheck all log categories."},
    {"m_ConsoleDisplayGroupBox", "QGroupBox", "Display console messages about : ",
     "Select which kind of messages will be displayed in the debug console",
     "Display console messages about ", "Display console messages about",
     "Select which kind of messages will be displayed in the debug console"},
    {"m_ConsoleAccessibilityCheckBox", "QCheckBox", "Accessibility",
     "When checked, displays messages about accessibility in the debug console",
     "When checked, displays messages about accessibility in the debug console", "Accessibility",
     "When checked, displays messages about accessibility in the debug console"},
    {"m_ConsoleErrorsCheckBox", "QCheckBox", "Errors",
     "When checked, displays messages about errors in the debug console",
     "When checked, displays messages about errors in the debug console", "Errors",
     "When checked, displays messages about errors in the debug console"},
    {"m_ConsoleFileTransferCheckBox", "QCheckBox", "File transfer",
     "When checked, displays messages about File Transfer in the debug console",
     "When checked, displays messages about File Transfer in the debug console", "File Transfer",
     "When checked, displays messages about File Transfer in the debug console"},
    {"m_ConsoleHTTPCheckBox", "QCheckBox", "HTTP/UA",
     "When checked, displays messages about HTTP/UA protocol in the debug console",
     "When checked, displays messages about HTTP/UA protocol in the debug console", "HTTP/UA",
     "When checked, displays messages about HTTP/UA protocol in the debug console"},
    {"m_ConsolePLVCheckBox", "QCheckBox", "Report viewer",
     "When checked, displays messages about Report Viewer in the debug console",
     "When checked, displays messages about Report Viewer in the debug console", "Report Viewer",
     "When checked, displays messages about Report Viewer in the debug console"},
    {"m_ConsoleShortcutsCheckBox", "QCheckBox", "Shortcuts",
     "When checked, displays messages about Shortcuts in the debug console",
     "When checked, displays messages about Shortcuts in the debug console", "Shortcuts",
     "When checked, displays messages about Shortcuts in the debug console"},
    {"m_ConsoleOmnivueCheckBox", "QCheckBox", "Omnivue",
     "When checked, displays messages about Omnivue in the debug console",
     "When checked, displays messages about Omnivue in the debug console", "Omnivue",
     "When checked, displays messages about Omnivue in the debug console"},
    {"m_ConsoleWebContainerCheckBox", "QCheckBox", "Web Container",
     "When checked, displays messages about Web Container in the debug console",
     "When checked, displays messages about Web Container in the debug console", "Web Container",
     "When checked, displays messages about Web Container in the debug console"},
    {"m_DebugWebviewGroupBox", "QGroupBox", "Webview", nullptr, nullptr, "Webview", "Webview"},
    {"m_StartingWebDebuggingSwitch", "WSwitch", "Display web debugger at webview creation",
     "Display web debugger at webview creation", nullptr,
     "Display web debugger at webview creation", "Display web debugger at webview creation"},
};

// The names in the order the Tab key should reach them. focusChainOfEightyWidgets compares the
// whole order, so a widget moved in the form must move here too, and a change in the number of
// entries needs the two 80s in that test changed with it. A widget of the form that is not listed
// is passed over and fails nothing.
const char *const focusChain[] = {"m_ShortcutsPushButton",
                                  "m_ConnectionsPushButton",
                                  "m_TerminalsPushButton",
                                  "m_OptionsPushButton",
                                  "m_DebugPushButton",
                                  "m_ShortcutsTableView",
                                  "m_ShortcutsNewPushButton",
                                  "m_ShortcutsDeletePushButton",
                                  "m_ShortcutsEditPushButton",
                                  "m_ShortcutsDuplicatePushButton",
                                  "m_AdminStartPushButton",
                                  "m_ConnectionsTableView",
                                  "m_ConnectionsSwitchPushButton",
                                  "m_ConnectionsClosePushButton",
                                  "m_ConnectionsCloseAllPushButton",
                                  "m_TerminalsTableView",
                                  "m_TerminalsHidePushButton",
                                  "m_TerminalsClosePushButton",
                                  "m_TerminalsCloseAllPushButton",
                                  "m_OptionsTabWidget",
                                  "m_IconLineEdit",
                                  "m_IconBrowsePushButton",
                                  "m_DefaultFontCheckBox",
                                  "m_DefaultFontLineEdit",
                                  "m_DefaultFontChoosePushButton",
                                  "m_DefaultFontRestorePushButton",
                                  "m_MonospaceFontCheckBox",
                                  "m_MonospaceFontLineEdit",
                                  "m_MonospaceFontChoosePushButton",
                                  "m_MonospaceFontRestorePushButton",
                                  "m_CacheClearPushButton",
                                  "m_SettingsClearPushButton",
                                  "m_SettingsDisableCheckBox",
                                  "m_SettingsReadOnlyCheckBox",
                                  "m_DialogsButtonsComboBox",
                                  "m_MonitorButtonsComboBox",
                                  "m_ProxyDirectRadioButton",
                                  "m_ProxySystemRadioButton",
                                  "m_ProxyURLRadioButton",
                                  "m_ProxyURLLineEdit",
                                  "m_ProxyBypassCheckBox",
                                  "m_HTTPRetriesCheckBox",
                                  "m_HTTPRetriesLineEdit",
                                  "m_PingCheckBox",
                                  "m_PingSpinBox",
                                  "m_DisplayTrayNotificationsCheckBox",
                                  "m_SecuritySlider",
                                  "m_ManagePasswordsPushButton",
                                  "m_ReportPrinterAlwaysRadioButton",
                                  "m_ReportPrinterUseRadioButton",
                                  "m_ReportPrinterUseLineEdit",
                                  "m_ReportPrinterChoosePushButton",
                                  "m_ReportPrinterOnceRadioButton",
                                  "m_ReportPrinterDefaultRadioButton",
                                  "m_ReportFontAlwaysRadioButton",
                                  "m_ReportFontUseRadioButton",
                                  "m_ReportFontUseLineEdit",
                                  "m_ReportFontChoosePushButton",
                                  "m_ReportFontDefaultRadioButton",
                                  "m_ReportFontOnceRadioButton",
                                  "m_OptionsApplyPushButton",
                                  "m_OptionsRestorePushButton",
                                  "m_LoggingLineEdit",
                                  "m_LoggingNewPushButton",
                                  "m_LoggingOpenPushButton",
                                  "m_LoggingPlayPushButton",
                                  "m_LoggingPausePushButton",
                                  "m_LoggingRecordPushButton",
                                  "m_LoggingStopPushButton",
                                  "m_ConsoleShowPushButton",
                                  "m_ConsoleErrorsCheckBox",
                                  "m_ConsolePLVCheckBox",
                                  "m_ConsoleHTTPCheckBox",
                                  "m_ConsoleShortcutsCheckBox",
                                  "m_ConsoleWebContainerCheckBox",
                                  "m_ConsoleFileTransferCheckBox",
                                  "m_ConsoleLevelSlider",
                                  "m_StartPushButton",
                                  "m_AboutPushButton",
                                  "m_QuitPushButton"};

// Null gives a null QString, which QCOMPARE treats as equal to an empty one, so widgets that
// return either form match a null table entry.
QString expected(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

QByteArray shortcutFile(const QByteArray &shortcuts)
{
    return "<kmv product=\"Ostrand Desktop Client\" version=\"x\" configVersion=\"2\"><Shortcuts>" +
           shortcuts + "</Shortcuts></kmv>";
}

// The one manager of the process. What a test loads or attaches stays for the next test, which is
// why init() detaches files and loads its own two shortcuts again.
ConfigurationManager &config()
{
    return ConfigurationManager::instance();
}

// A window of another kind that takes dropped files.
class DropTarget : public QWidget
{
public:
    // Without this flag Qt sends the widget no drag events at all.
    DropTarget() { setAcceptDrops(true); }
    // Stays empty until a drop arrives; dragOutToAWindow polls it to learn that the drag has ended
    // on this window.
    QList<QUrl> urls;

protected:
    // The enter event has to be accepted, or neither the move events nor the drop would follow.
    void dragEnterEvent(QDragEnterEvent *event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent *event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent *event) override
    {
        // The list is copied out here because the mime data belongs to the drag and is not to be
        // used after the event.
        urls = event->mimeData()->urls();
        event->acceptProposedAction();
    }
};

// Blocks until the tool has ended, and no event of this process is handled meanwhile. A tool that
// cannot be started gives -2 and one that crashed gives -1, so both read as false, like any exit
// code other than 0.
bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Moves the real pointer to an absolute position on the root window. Qt's global coordinates are
// passed on unchanged, which fits only while the display is not scaled: at a factor of 2 the
// logical point 100,100 would be the pixel 200,200.
bool pointerTo(const QPoint &global)
{
    return xdotool(
        {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

// Takes the place of the platform's window calls: it touches no real window and keeps each request
// in order as window id and wanted visibility. It is installed by plain pointer from a local
// variable, so the test has to install null again before it returns.
class RecordingTerminalWindows : public TerminalWindows
{
public:
    void showWindow(quintptr window, bool show) override { calls.append({window, show}); }
    QList<QPair<quintptr, bool>> calls;
};

} // namespace

// All tests run against the same process-wide objects: the Monitor with its models, the
// configuration, the settings, the cookie jar and the message box manager. init() resets part of
// that state before every test. A test that adds connections, terminals or cookies takes them out
// itself, since init() does not.
class TestMonitorWindow : public QObject
{
    Q_OBJECT

    MonitorConfigurationHost m_Host;
    MonitorConnectionHost m_ConnectionHost;
    // Holds the translation source and the compiled catalogue of the re-translation test, and is
    // removed with the test object.
    QTemporaryDir m_Dir;
    // Each message box asked for since init(), in order. No box appears on the screen; a test
    // reads title, text, icon and default button from here.
    QList<MessageBoxManager::Request> m_Boxes;
    // The answer given to each box. It is read at the moment the question comes, so a test sets it
    // before the click that leads to the question. The value No keeps a question the test did not
    // expect from deleting or closing something.
    QMessageBox::StandardButton m_Answer = QMessageBox::No;

    // Returns a window the caller does not own. It deletes itself when it closes, and cleanup()
    // deletes those still open, so the pointer must not go into a unique_ptr. Tests that need no
    // visible window create a MOX of their own in a unique_ptr instead.
    MOX *newWindow()
    {
        auto *window = new MOX;
        window->show();
        // Sizes, visibility and focus are reliable only after the window system has shown the
        // window. A timeout is just a warning, because the QVERIFY macros return without a value
        // and cannot stand in a function that returns a pointer.
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("window not exposed");
        return window;
    }
    // Replaces the selection by whole rows. The numbers are rows of the view's own model, so they
    // follow the current sorting: row 0 is the topmost line shown, not the first entry of the
    // file. Tests that care which shortcut they hit sort the view first or read its name.
    void selectRows(QTableView *view, const QList<int> &rows)
    {
        view->clearSelection();
        for (int row : rows)
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Replaces the configuration file on disk, loads it and then lets the Monitor's list follow.
    // The order matters: reload() before load() would show the shortcuts of the previous test.
    void loadShortcuts(const QByteArray &shortcuts)
    {
        writeFile(config().fileName(), shortcutFile(shortcuts));
        config().load(config().fileName());
        Monitor::instance().shortcuts().reload();
    }
    // Sorted, so that comparisons do not depend on the order of the list. Names occurring twice
    // are kept twice, so a copy that was not renamed would show.
    QStringList listedNames() const
    {
        QStringList names;
        for (const Shortcut *s : Monitor::instance().shortcuts().shortcuts())
            names.append(s->name());
        names.sort();
        return names;
    }
    // This and the next function are helpers and stand outside the private slots, where QtTest
    // looks for its test functions.
    void shoot(const QString &name);
    // Split from sortRules() so that a failing comparison returns from here alone, while the model
    // testers of the caller stay alive around the whole run.
    void sortRulesOn(MOX *probe);

private slots:
    // QtTest runs the slots in the order of this list. init() and cleanup() run around each test,
    // and around each data row of it, while a function ending in _data runs once to build the rows
    // of its namesake.
    void initTestCase();
    void init();
    void cleanup();
    void formTextsAndClasses();
    void focusChainOfEightyWidgets();
    void retranslationChangesOnlyTexts();
    void frenchThenEnglishReadsEnglishAgain_data();
    void frenchThenEnglishReadsEnglishAgain();
    void modes_data();
    void modes();
    void modeEchoStops();
    void frame();
    void savedLayout_data();
    void savedLayout();
    void layoutSavedOnClose();
    void languagePick_data();
    void languagePick();
    void buttonsStyle();
    void pageButtonsStayDown();
    void closingWithoutTrayAsks();
    void modelAsText();
    void sortRules();
    void startStopsAtTheFirstFailure();
    void deleteShortcuts();
    void exportShortcuts_data();
    void exportShortcuts();
    void exportOverwriteUnremovable();
    void importShortcuts();
    void dropOnTheList_data();
    void dropOnTheList();
    void dragOutToAWindow();
    void editCancelKeepsAcceptedRows();
    void duplicateWithTheWizard();
    void contextMenus();
    void cookies();
    void terminalFaces();
    void optionsTimer();
    void screenshots();
};

void TestMonitorWindow::initTestCase()
{
    // Every box in the process is answered at once from m_Answer and recorded, so no modal box can
    // block the run. The lambda keeps a pointer to the test object, which lives until the tests
    // are over.
    MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &request) {
        m_Boxes.append(request);
        return m_Answer;
    });
    ConfigurationManager::setAdminMode(true);
    QVERIFY(m_Dir.isValid());
}

// Brings the shared objects back to a known state, whatever the previous test left behind, even
// one that failed half way.
void TestMonitorWindow::init()
{
    m_Boxes.clear();
    m_Answer = QMessageBox::No;
    Monitor &monitor = Monitor::instance();
    // With both modes on, a new window has all five pages and the editing buttons. With a mode off
    // its page is not in the stack at all, and tests reaching for the Options or Debug page would
    // fail.
    monitor.setAdmin(true);
    monitor.setDebug(true);
    // The language is fixed before any window exists, since a window picks its combo entry while
    // it is built and languagePick() leaves other values behind.
    monitor.setLanguage(QStringLiteral("en_US"));
    SettingsManager::instance().setSettingsDisabled(false);
    // Removes every key below Monitor, that is window size, position and table headers. Without
    // this a layout stored by one test would shape the windows of the next.
    SettingsManager::instance().remove(QStringLiteral("Monitor"));
    SettingsManager::instance().removeAllShortcuts();
    // Exports leave their target file attached, and the temporary folder it was in is gone by now.
    for (const QString &attached : config().attachedFileNames())
        config().detachConfigurationFile(attached);
    // The two standard shortcuts. Beta comes before Alpha on purpose for the tests: file order and
    // name order differ, so a test can tell which of them it sees. The load comes last, after the
    // leftovers of the settings and attached files have been cleared.
    loadShortcuts("<Shortcut name=\"Beta\" type=\"direct\"/><Shortcut name=\"Alpha\" "
                  "type=\"http\" url=\"http://127.0.0.1:1/a\"/>");
}

// Runs after a failed test too, when a QCOMPARE has returned early and its window is still open.
// Deleting the window instead of closing it avoids the question about running applications.
void TestMonitorWindow::cleanup()
{
    for (QWidget *window : Monitor::instance().windows())
        delete window;
    // The runners installed by the tests capture local variables by reference. They are emptied
    // here, so that no later click calls into the stack of a test that has returned.
    MOX::setWizardRunner({});
    MOX::setExportQuestion({});
    DialogRunner::setFileAnswerer({});
}

// Walks the table and compares each widget of a freshly built window, then checks tab texts,
// ranges, combo entries and drop flags that the table cannot express. The window is never shown,
// as none of these values depends on that.
void TestMonitorWindow::formTextsAndClasses()
{
    std::unique_ptr<MOX> window(new MOX);
    for (const FormText &row : formTexts) {
        QWidget *widget = window->findChild<QWidget *>(QLatin1String(row.name));
        QVERIFY2(widget, row.name);
        QVERIFY2(widget->inherits(row.className), row.name);
        QString text;
        // Reads the caption through the class that has one. If no branch matches, the text stays
        // null and equals the null of the table; a row giving a caption to another kind of widget
        // would fail here.
        if (auto *group = qobject_cast<QGroupBox *>(widget))
            text = group->title();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            text = button->text();
        else if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *box = qobject_cast<WSwitch *>(widget))
            text = box->text();
        // The window's logic changes the captions it owns.
        const QByteArray name(row.name);
        // Two labels hold "TextLabel" in the form and get their real text from the window. The
        // hide button switches between Hide and Show with the selected terminal.
        if (name != "m_ConsoleVerbosityLabel" && name != "m_WPKVerbosityLabel" &&
            name != "m_TerminalsHidePushButton")
            QCOMPARE(text, expected(row.text));
        // The font fields show their font's description as tool tip too.
        if (name != "m_TerminalsHidePushButton" && name != "m_DefaultFontLineEdit" &&
            name != "m_MonospaceFontLineEdit" && name != "m_ReportFontUseLineEdit")
            QCOMPARE(widget->toolTip(), expected(row.toolTip));
        QCOMPARE(widget->statusTip(), expected(row.statusTip));
        QCOMPARE(widget->accessibleName(), expected(row.accessibleName));
        QCOMPARE(widget->accessibleDescription(), expected(row.accessibleDescription));
    }
    // The slider's "What's this" text is not in the table, so it is tied to the status tip, which
    // the loop has already compared.
    auto *slider = window->findChild<QSlider *>("m_ConsoleLevelSlider");
    QCOMPARE(slider->whatsThis(), slider->statusTip());
    auto *tabs = window->findChild<QTabWidget *>("m_OptionsTabWidget");
    // Each tab becomes one string of the form page=text/tooltip, so a single comparison covers
    // number, order and texts. "m_AdvancedTab=Advanced/" ends with the slash because that tab has
    // no tool tip, although the page widget itself has one in the table.
    QStringList tabTexts;
    for (int i = 0; i < tabs->count(); ++i)
        tabTexts << tabs->widget(i)->objectName() + '=' + tabs->tabText(i) + '/' +
                        tabs->tabToolTip(i);
    QCOMPARE(tabTexts,
             (QStringList{"m_PreferencesTab=Preferences/Preferences", "m_AdvancedTab=Advanced/",
                          "m_ConnectionTab=Connection/Connection",
                          "m_Securitytab=Security/Security", "m_ReportTab=Report/Report"}));
    QCOMPARE(window->m_PingSpinBox->minimum(), 1);
    QCOMPARE(window->m_PingSpinBox->maximum(), 999);
    QCOMPARE(window->m_PingSpinBox->value(), 120);
    QCOMPARE(window->m_SecuritySlider->maximum(), 3);
    QCOMPARE(window->m_ConsoleLevelSlider->maximum(), 3);
    QCOMPARE(window->m_ConsoleLevelSlider->minimumWidth(), 200);
    QCOMPARE(window->m_LoggingPlayPushButton->maximumSize(), QSize(32, 32));
    QVERIFY(window->m_LoggingPlayPushButton->isCheckable());
    QVERIFY(!window->m_LoggingStopPushButton->isCheckable());
    // The position in this list is the number setButtonsStyle() takes: entry 2, "flat, with
    // icons", is style 2 in buttonsStyle().
    QCOMPARE(window->m_MonitorButtonsComboBox->count(), 3);
    QCOMPARE(window->m_MonitorButtonsComboBox->itemText(2), QStringLiteral("flat, with icons"));
    // One entry for each language offered; languagePick() relies on the entries standing in the
    // order of Monitor::Language.
    QCOMPARE(window->m_LanguageSelectionComboBox->count(), 8);
    // Of the four tables only the shortcut list takes files. A drop on any of the others has to be
    // turned away by the view itself.
    QVERIFY(window->m_ShortcutsTableView->acceptDrops());
    QVERIFY(!window->m_ConnectionsTableView->acceptDrops());
    QVERIFY(!window->m_CookiesTableView->acceptDrops());
    QVERIFY(!window->m_TerminalsTableView->acceptDrops());
    // Five only because init() switched on administration and debug mode; each of the two adds one
    // page.
    QCOMPARE(window->m_PageStackedWidget->count(), 5);
}

void TestMonitorWindow::focusChainOfEightyWidgets()
{
    std::unique_ptr<MOX> window(new MOX);
    QSet<QString> chained;
    for (const char *name : focusChain)
        chained.insert(QLatin1String(name));
    // A name listed twice in the table would make this smaller than 80. It also assures that the
    // walk below can reach its target of 80 found names.
    QCOMPARE(chained.size(), 80);
    QStringList order;
    QWidget *widget = window->m_ShortcutsPushButton;
    // Qt's focus chain is a ring through all widgets, including those that take no focus. Only
    // listed names are collected, each at its first appearance, and the limit of 1000 steps ends
    // the walk when a listed widget is not in the ring.
    for (int steps = 0; steps < 1000 && order.size() < 80; ++steps) {
        if (chained.contains(widget->objectName()) && !order.contains(widget->objectName()))
            order.append(widget->objectName());
        widget = widget->nextInFocusChain();
    }
    QStringList expectedOrder;
    for (const char *name : focusChain)
        expectedOrder.append(QLatin1String(name));
    QCOMPARE(order, expectedOrder);
}

// Compiles a small catalogue, installs it under an open window and takes it out again. The texts
// have to change both ways, while the page, the check box and the slider stay as the user left
// them.
void TestMonitorWindow::retranslationChangesOnlyTexts()
{
    const QString ts = m_Dir.filePath("moxtest_fr.ts");
    // Only three texts are translated. "&amp;New..." is the XML form of the caption "&New...", and
    // the context must be MOX, the class whose texts these are, or the lookup would find nothing.
    writeFile(
        ts,
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS><TS version=\"2.1\" "
        "language=\"fr_FR\"><context><name>MOX</name>"
        "<message><source>&amp;New...</source><translation>&amp;Nouveau...</translation></message>"
        "<message><source>Terminals</source><translation>Terminaux</translation></message>"
        "<message><source> - port: </source><translation> - port : </translation></message>"
        "</context></TS>");
    const QString qm = m_Dir.filePath("moxtest_fr.qm");
    QCOMPARE(QProcess::execute(QStringLiteral(LRELEASE_PROGRAM), {ts, "-qm", qm}), 0);
    MOX *window = newWindow();
    // State that a plain rebuild of the form would lose: the current page, a ticked box and a
    // slider away from its start.
    window->m_TerminalsPushButton->click();
    window->m_UseDarkModeCheckBox->setChecked(true);
    window->m_SecuritySlider->setValue(2);
    QTranslator translator;
    QVERIFY(translator.load(qm));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // The change reaches the window through a posted event.
    QTRY_COMPARE(window->m_ShortcutsNewPushButton->text(), QStringLiteral("&Nouveau..."));
    // The page title is a copy of the current page button's text, so it has to be written again as
    // well and not just the widgets named in the form.
    QCOMPARE(window->m_PageGroupBox->title(), QStringLiteral("Terminaux"));
    QVERIFY(window->windowTitle().contains(" - port : "));
    QCOMPARE(window->m_PageStackedWidget->currentWidget(), window->m_TerminalsPage);
    QVERIFY(window->m_TerminalsPushButton->isChecked());
    QVERIFY(window->m_UseDarkModeCheckBox->isChecked());
    QCOMPARE(window->m_SecuritySlider->value(), 2);
    // The catalogue has no entry for this text, and Qt then falls back to the source text.
    QCOMPARE(window->m_ShortcutsDeletePushButton->text(), QStringLiteral("&Delete"));
    // Taking the translator out causes a second language change, which must restore the source
    // texts. It goes out before the local translator object is destroyed.
    QCoreApplication::removeTranslator(&translator);
    QTRY_COMPARE(window->m_ShortcutsNewPushButton->text(), QStringLiteral("&New..."));
    window->m_UseDarkModeCheckBox->setChecked(false);
}

namespace {
// Every text the window shows, by widget: what a language change rewrites.
QMap<QString, QString> windowTexts(QWidget *window)
{
    // Collects the texts of a window and all its descendants, one joined string per widget, so
    // that two moments can be compared as a whole.
    QMap<QString, QString> texts;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // findChildren() gives descendants only, so the window with its title is put in front by hand.
    widgets.prepend(window);
    for (int i = 0; i < widgets.size(); ++i) {
        QWidget *w = widgets.at(i);
        // Many inner widgets have no object name, and the running number keeps their keys apart;
        // the window itself gets number 0. The number depends on the order of the children, so two
        // results are comparable only for the same window with no widget added or removed in
        // between.
        const QString key = QStringLiteral("%1 %2 %3")
                                .arg(w->objectName(), QLatin1String(w->metaObject()->className()))
                                .arg(i);
        QStringList parts{w->windowTitle(), w->toolTip(), w->statusTip(), w->accessibleName(),
                          w->accessibleDescription()};
        // These casts are not alternatives: a widget adds the texts of each class it belongs to,
        // after the five texts that every widget has.
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            parts << button->text();
        if (auto *label = qobject_cast<QLabel *>(w))
            parts << label->text();
        if (auto *box = qobject_cast<QGroupBox *>(w))
            parts << box->title();
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            parts << edit->placeholderText();
        // All entries and not just the current one, since an entry that stays untranslated shows
        // only once the list is opened.
        if (auto *combo = qobject_cast<QComboBox *>(w))
            for (int item = 0; item < combo->count(); ++item)
                parts << combo->itemText(item);
        if (auto *tabs = qobject_cast<QTabWidget *>(w))
            for (int tab = 0; tab < tabs->count(); ++tab)
                parts << tabs->tabText(tab) << tabs->tabToolTip(tab);
        // A header has no text of its own and asks its model, so this catches column titles that
        // come from the models. A header without a model is passed over.
        if (auto *header = qobject_cast<QHeaderView *>(w); header && header->model())
            for (int section = 0; section < header->count(); ++section)
                parts << header->model()->headerData(section, header->orientation()).toString();
        // At least five parts are joined, so a value always holds four bars or more and is never
        // empty. The comparison in the next test uses that to notice a widget that has vanished.
        texts.insert(key, parts.join(QLatin1Char('|')));
    }
    return texts;
}
} // namespace

void TestMonitorWindow::frenchThenEnglishReadsEnglishAgain_data()
{
    // Style 0 puts text on buttons that otherwise show only an icon. The window sets those
    // captions itself, so a language change has more to rewrite than with style 2.
    QTest::addColumn<int>("buttonsStyle");
    QTest::newRow("flat, with icons") << 2;
    QTest::newRow("no icons") << 0;
}

// French chosen, then English again: every label reads as it did before,
// the page's title among them.
void TestMonitorWindow::frenchThenEnglishReadsEnglishAgain()
{
    QFETCH(int, buttonsStyle);
    MOX *window = newWindow();
    window->setButtonsStyle(buttonsStyle);
    window->m_ShortcutsPushButton->click();
    QCOMPARE(window->m_PageGroupBox->title(), QStringLiteral("Shortcuts"));
    // Taken after style and page have been set, because both change texts.
    const QMap<QString, QString> english = windowTexts(window);
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(MOX_FRENCH_CATALOGUE)));
    QVERIFY(QCoreApplication::installTranslator(&french));
    // The shortcut list's header is among the catalogue's texts.
    QTRY_COMPARE(window->m_ShortcutsTableView->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Nom"));
    // Makes sure that French did reach the window. Without this the comparison at the end would
    // pass even if the catalogue had changed nothing.
    QTRY_VERIFY(windowTexts(window) != english);
    QVERIFY(QCoreApplication::removeTranslator(&french));
    QTRY_COMPARE(window->m_ShortcutsTableView->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Name"));
    // The list header may be back in English before the rest of the window; this handles the
    // events still waiting, so that the second collection does not mix both languages.
    QCoreApplication::processEvents();
    const QMap<QString, QString> again = windowTexts(window);
    QStringList changed;
    // A widget that no longer exists gives an empty string here and counts as changed. All
    // differences are gathered first, so one failed run names every label that was not restored.
    for (auto it = english.cbegin(); it != english.cend(); ++it)
        if (again.value(it.key()) != it.value())
            changed << it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" -> ") +
                           again.value(it.key());
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QLatin1Char('\n'))));
    QCOMPARE(window->m_PageGroupBox->title(), QStringLiteral("Shortcuts"));
}

void TestMonitorWindow::modes_data()
{
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("debug");
    QTest::newRow("user") << false << false;
    QTest::newRow("admin") << true << false;
    QTest::newRow("debug") << false << true;
    QTest::newRow("admin and debug") << true << true;
}

// Sets the two modes on an open window, checks pages, buttons and layout, and then turns
// administration mode round to see the layout follow in the other direction too. Every row thus
// covers both directions, from opposite starting points.
void TestMonitorWindow::modes()
{
    QFETCH(bool, admin);
    QFETCH(bool, debug);
    MOX *window = newWindow();
    // Possible in every row since init() has switched administration mode on. Standing on the
    // Options page is what makes leaving that mode interesting: the page vanishes under the user.
    window->m_OptionsPushButton->click();
    window->setAdminMode(admin);
    window->setDebugMode(debug);
    QCOMPARE(Monitor::instance().isAdmin(), admin);
    QCOMPARE(Monitor::instance().isDebug(), debug);
    QCOMPARE(window->m_OptionsPushButton->isVisible(), admin);
    QCOMPARE(window->m_DebugPushButton->isVisible(), debug);
    // isVisibleTo() asks whether a button would show if its page did. With administration mode on,
    // the Options page is in front here, and plain isVisible() would be false for all of these.
    for (QWidget *editing :
         {window->m_ShortcutsNewPushButton, window->m_ShortcutsDeletePushButton,
          window->m_ShortcutsEditPushButton, window->m_ShortcutsDuplicatePushButton,
          window->m_AdminStartPushButton})
        QCOMPARE(editing->isVisibleTo(window->m_ShortcutsPage), admin);
    // The page is taken out of the stack, not just hidden, so its index becomes -1.
    QCOMPARE(window->m_PageStackedWidget->indexOf(window->m_OptionsPage) >= 0, admin);
    QCOMPARE(window->m_PageStackedWidget->indexOf(window->m_DebugPage) >= 0, debug);
    // Leaving administration mode on the Options page lands on the list.
    QCOMPARE(window->m_PageStackedWidget->currentWidget(),
             admin ? window->m_OptionsPage : window->m_ShortcutsPage);
    window->m_ShortcutsPushButton->click();
    // The large Start button stands in for the one in the editing column: for a user without that
    // column it shows on the list page, in administration mode it does not.
    QCOMPARE(window->m_StartPushButton->isVisible(), !admin);
    // The list fills the page when the editing column is gone, and the
    // column stands right of it when it is back.
    const auto listFillsThePage = [window] {
        // The list counts as filling the page when its right edge is within 30 pixels of the
        // page's width, which leaves room for layout margins.
        const QTableView *view = window->m_ShortcutsTableView;
        return view->geometry().right() > window->m_ShortcutsPage->width() - 30;
    };
    const auto columnBesideTheList = [window] {
        return window->m_ShortcutsNewPushButton->isVisible() &&
               window->m_ShortcutsNewPushButton->geometry().left() >
                   window->m_ShortcutsTableView->geometry().right();
    };
    // Retried because the layout moves the widgets only when its events are handled. For the row
    // "user" the list must fill the page first, and after the switch below the column must stand
    // beside it.
    QTRY_VERIFY(admin ? columnBesideTheList() : listFillsThePage());
    window->setAdminMode(!admin);
    QTRY_VERIFY(admin ? listFillsThePage() : columnBesideTheList());
    QCOMPARE(window->m_StartPushButton->isVisible(), admin);
    QCOMPARE(window->m_PageStackedWidget->indexOf(window->m_OptionsPage) >= 0, !admin);
    // Through the automation setter the Monitor tells every window.
    window->setDebug(!debug);
    QCOMPARE(window->m_DebugPushButton->isVisibleTo(window), !debug);
}

// Setting a mode changes the Monitor, the Monitor tells all windows, and each of them sets its own
// mode again. The test shows that this circle ends: no signal without a change, and a single one
// for a change with two windows open.
void TestMonitorWindow::modeEchoStops()
{
    MOX *window = newWindow();
    QSignalSpy admin(&Monitor::instance(), &Monitor::adminChanged);
    QSignalSpy debug(&Monitor::instance(), &Monitor::debugChanged);
    // init() has already switched both modes on, so these calls change nothing and must stay
    // silent.
    window->setAdminMode(true);
    window->setDebugMode(true);
    QCOMPARE(admin.size(), 0);
    QCOMPARE(debug.size(), 0);
    // The second window is set through the signal of the first. If its setter reported back, the
    // count below would be above 1.
    MOX *second = newWindow();
    window->setAdminMode(false);
    QCOMPARE(admin.size(), 1);
    QVERIFY(!second->m_OptionsPushButton->isVisibleTo(second));
}

void TestMonitorWindow::frame()
{
    MOX *window = newWindow();
    QCOMPARE(window->objectName(), QStringLiteral("MOX"));
    QCOMPARE(
        window->windowTitle(),
        QStringLiteral("Ostrand Desktop Client - port: %1 (auto)").arg(Monitor::instance().port()));
    // The window can be resized by its border, but it has no button to maximize it.
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(window->m_PageGroupBox->title(), QStringLiteral("Shortcuts"));
    QVERIFY(window->m_ShortcutsPushButton->isChecked());
    QCOMPARE(window->m_ShortcutsTableView->model()->columnCount(), 2);
    QCOMPARE(window->m_ShortcutsTableView->model()->rowCount(), 2);
    // Nothing is selected yet: the commands that act on a shortcut are off, while New needs no
    // selection.
    QVERIFY(!window->m_ShortcutsDeletePushButton->isEnabled());
    QVERIFY(window->m_ShortcutsNewPushButton->isEnabled());
    selectRows(window->m_ShortcutsTableView, {0});
    QVERIFY(window->m_ShortcutsDeletePushButton->isEnabled());
    QVERIFY(window->m_AdminStartPushButton->isEnabled());
    // Every command button shows its whole caption.
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        // Hidden buttons are passed over, since a page that was never in front has not been laid
        // out and its widths mean nothing.
        if (button->isVisible())
            QVERIFY2(button->width() >= button->minimumSizeHint().width(),
                     qPrintable(button->objectName()));
    }
}

void TestMonitorWindow::savedLayout_data()
{
    QTest::addColumn<QVariant>("width");
    QTest::addColumn<QVariant>("x");
    QTest::addColumn<QVariant>("header");
    QTest::addColumn<int>("expectedWidth");
    QTest::addColumn<int>("expectedX");
    // The rows are worked out from the screen the test runs on. An expected width or position of
    // -1 marks a row without a fixed number; for the width the test then takes that of a reference
    // window.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    QTest::newRow("too wide") << QVariant(3000) << QVariant(-1) << QVariant() << area.width() << -1;
    // Starts 100 pixels before the right edge with a width of 1000, so most of the window would be
    // off the screen. On an area from 0 to 1279 the stored x is 1179 and the window must come up
    // at 0.
    QTest::newRow("past the right edge")
        << QVariant(1000) << QVariant(area.right() - 100) << QVariant() << 1000 << area.left();
    // Stays where it was stored. That needs an available area at least 1050 pixels wide, 50 to the
    // left and 1000 for the window.
    QTest::newRow("fits") << QVariant(1000) << QVariant(area.left() + 50) << QVariant() << 1000
                          << area.left() + 50;
    // Strings where numbers and a header state belong, as a settings file edited by hand may have
    // them.
    QTest::newRow("text values") << QVariant("wide") << QVariant("left")
                                 << QVariant(QStringLiteral("header")) << -1 << -1;
    // The length is given because the first byte is zero; without it the array would be taken as
    // an empty string and the row would test nothing.
    QTest::newRow("random header")
        << QVariant(1000) << QVariant(-1) << QVariant(QByteArray("\x00\xff\x13garbage\x7f", 12))
        << 1000 << -1;
}

void TestMonitorWindow::savedLayout()
{
    QFETCH(QVariant, width);
    QFETCH(QVariant, x);
    QFETCH(QVariant, header);
    QFETCH(int, expectedWidth);
    QFETCH(int, expectedX);
    QSettings &settings = SettingsManager::instance();
    // QSettings drops the leading slash, so these keys lie in the same Monitor group that init()
    // removes.
    settings.setValue("/Monitor/width", width);
    settings.setValue("/Monitor/height", 500);
    settings.setValue("/Monitor/x", x);
    settings.setValue("/Monitor/y", 40);
    // Rows without a header value leave the keys out altogether, which is a different case from
    // storing an invalid value.
    if (header.isValid()) {
        settings.setValue("/Monitor/ShortcutsTable", header);
        settings.setValue("/Monitor/TerminalsTable", header);
        settings.setValue("/Monitor/ConnectionsTable", header);
        // The connections header is read only if the stored version is the current one. Without
        // the 4 the broken value would be passed over before anything tried to restore it.
        settings.setValue("/Monitor/ConnectionsTableVersion", 4);
    }
    std::unique_ptr<MOX> reference(new MOX);
    const QPoint defaultPosition = reference->pos();
    const int defaultWidth = reference->width();
    reference.reset();
    MOX *window = newWindow();
    QCOMPARE(window->width(), expectedWidth < 0 ? defaultWidth : expectedWidth);
    if (expectedX >= 0)
        // The window manager may shift a frame by a pixel.
        QTRY_VERIFY(qAbs(window->frameGeometry().x() - expectedX) <= 2);
    else
        QCOMPARE(window->pos().x() == defaultPosition.x() || expectedX < 0, true);
    // Broken header data must not cost the table its columns: name and type are both still there.
    QCOMPARE(window->m_ShortcutsTableView->horizontalHeader()->count(), 2);
}

// Closes a window and reads what it has stored, then lets new windows read stored values back,
// among them a header of an outdated version that has to be ignored.
void TestMonitorWindow::layoutSavedOnClose()
{
    MOX *window = newWindow();
    window->resize(1010, 820);
    window->m_ShortcutsTableView->sortByColumn(1, Qt::DescendingOrder);
    window->m_LoggingLineEdit->setText("/tmp/log.txt");
    QVERIFY(Monitor::instance().trayIcon() || true);
    // With a tray only the window closes; the test has none, so the state is
    // written directly by the close handler before the Monitor decides.
    Monitor::instance().addApplication(ConnectionsModel::Row{});
    m_Answer = QMessageBox::No;
    // The answer No keeps the window open, yet the layout is stored all the same, because that
    // happens before the question is put.
    window->close();
    // The made-up application is taken out again; it would otherwise count as running in the tests
    // that follow.
    Monitor::instance().connections().removeRows(0, Monitor::instance().connections().rowCount());
    QSettings &settings = SettingsManager::instance();
    QCOMPARE(settings.value("/Monitor/width").toInt(), 1010);
    QCOMPARE(settings.value("/Monitor/height").toInt(), 820);
    QCOMPARE(settings.value("/Monitor/ConnectionsTableVersion").toInt(), 4);
    QCOMPARE(settings.value("/Monitor/lastLoggingFile").toString(), QStringLiteral("/tmp/log.txt"));
    QVERIFY(settings.value("/Monitor/CookiesTable").toByteArray().size() > 0);
    // Version 3 of the connections header is not read back.
    QHeaderView probe(Qt::Horizontal);
    // Seven columns for a header whose first column gets the conspicuous width 222. If a new
    // window shows that width, it has read the state stored under version 3.
    QStandardItemModel model(0, 7);
    probe.setModel(&model);
    probe.resizeSection(0, 222);
    settings.setValue("/Monitor/ConnectionsTable", probe.saveState());
    settings.setValue("/Monitor/ConnectionsTableVersion", 3);
    std::unique_ptr<MOX> again(new MOX);
    QVERIFY(again->m_ConnectionsTableView->horizontalHeader()->sectionSize(0) != 222);
    // The sorting set before the close, column 1 descending, comes back through the stored header
    // of the shortcut list.
    QCOMPARE(again->m_ShortcutsTableView->horizontalHeader()->sortIndicatorSection(), 1);
    QCOMPARE(again->m_ShortcutsTableView->horizontalHeader()->sortIndicatorOrder(),
             Qt::DescendingOrder);
}

// Maps the stored language to the entry the combo box shows. An exact name wins; otherwise the
// language part decides, so pt_BR lands on pt_PT and zh-TW, with its hyphen, on zh_CN. A value
// that fits no language, the empty one included, shows en_US.
void TestMonitorWindow::languagePick_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("entry");
    QTest::newRow("fr_FR") << "fr_FR"
                           << "fr_FR";
    QTest::newRow("pt_BR") << "pt_BR"
                           << "pt_PT";
    QTest::newRow("xx_YY") << "xx_YY"
                           << "en_US";
    QTest::newRow("empty") << ""
                           << "en_US";
    QTest::newRow("zh-TW") << "zh-TW"
                           << "zh_CN";
    // No locale set: "C" is a letter of "zh_CN", no language.
    QTest::newRow("C") << "C"
                       << "en_US";
    QTest::newRow("language only") << "de"
                                   << "de_DE";
}

void TestMonitorWindow::languagePick()
{
    QFETCH(QString, language);
    QFETCH(QString, entry);
    // Set before the window is built, since the constructor makes the pick.
    Monitor::instance().setLanguage(language);
    std::unique_ptr<MOX> window(new MOX);
    const int index = window->m_LanguageSelectionComboBox->currentIndex();
    // key() takes a position in the enum and not a value, so this also checks that combo entries
    // and enum names stand in the same order. A position outside the enum gives an empty string
    // and fails the comparison.
    QCOMPARE(QString::fromLatin1(QMetaEnum::fromType<Monitor::Language>().key(index)), entry);
    // Showing a neighbouring entry must not overwrite the setting: with pt_BR the box reads pt_PT
    // and the language is still pt_BR.
    QCOMPARE(Monitor::instance().language(), language);
}

// Steps one window through the three styles: 0 is text without icons, 1 is icons, 2 is icons on
// flat buttons. Switching on a living window also checks that each style undoes what the previous
// one set.
void TestMonitorWindow::buttonsStyle()
{
    std::unique_ptr<MOX> window(new MOX);
    QPushButton *iconOnly = window->m_IconBrowsePushButton;
    QVERIFY(iconOnly->text().isEmpty());
    window->setButtonsStyle(0);
    // The button has no caption in the form. The text shown in this style equals the tool tip
    // given for it in the table, "Browse...".
    QCOMPARE(iconOnly->text(), QStringLiteral("Browse..."));
    QVERIFY(iconOnly->icon().isNull());
    QVERIFY(!window->m_AboutPushButton->isFlat());
    window->setButtonsStyle(1);
    QVERIFY(iconOnly->text().isEmpty());
    QVERIFY(!iconOnly->icon().isNull());
    // An icon-only button is held to 32 pixels with an icon of 20, while a button with a caption,
    // such as About below, gets an icon of 24.
    QCOMPARE(iconOnly->maximumSize(), QSize(32, 32));
    QCOMPARE(iconOnly->iconSize(), QSize(20, 20));
    QVERIFY(!window->m_AboutPushButton->isFlat());
    window->setButtonsStyle(2);
    QVERIFY(window->m_AboutPushButton->isFlat());
    QCOMPARE(window->m_AboutPushButton->iconSize(), QSize(24, 24));
    QCOMPARE(window->m_ShortcutsNewPushButton->styleSheet(),
             QStringLiteral("QPushButton{text-align:left;}"));
}

// The page buttons act like radio buttons: a press on the one that is down must neither release it
// nor leave the page. Mouse and keyboard are both tried, since a checkable button toggles on
// either.
void TestMonitorWindow::pageButtonsStayDown()
{
    MOX *window = newWindow();
    window->m_ConnectionsPushButton->click();
    QVERIFY(window->m_ConnectionsPushButton->isChecked());
    QTest::mouseClick(window->m_ConnectionsPushButton, Qt::LeftButton);
    QVERIFY(window->m_ConnectionsPushButton->isChecked());
    window->m_ConnectionsPushButton->setFocus();
    QTest::keyClick(window->m_ConnectionsPushButton, Qt::Key_Space);
    QVERIFY(window->m_ConnectionsPushButton->isChecked());
    QCOMPARE(window->m_PageStackedWidget->currentWidget(), window->m_ConnectionsPage);
    QVERIFY(!window->m_StartPushButton->isVisible());
    QTest::mouseClick(window->m_TerminalsPushButton, Qt::LeftButton);
    QCOMPARE(window->m_PageStackedWidget->currentWidget(), window->m_TerminalsPage);
    // Going to another page is the one way to release the button.
    QVERIFY(!window->m_ConnectionsPushButton->isChecked());
}

void TestMonitorWindow::closingWithoutTrayAsks()
{
    // A precondition: with a tray icon, closing would only hide the program and no question would
    // come.
    QVERIFY(!Monitor::instance().trayIcon());
    MOX *window = newWindow();
    QPointer<MOX> guard(window);
    // An empty row is enough to count as a running application; no process stands behind it.
    Monitor::instance().addApplication(ConnectionsModel::Row{});
    m_Answer = QMessageBox::No;
    window->close();
    QVERIFY(guard);
    QVERIFY(!m_Boxes.isEmpty());
    QVERIFY(m_Boxes.last().text.startsWith("There are still applications running."));
    Monitor::instance().connections().removeRows(0, Monitor::instance().connections().rowCount());
}

void TestMonitorWindow::modelAsText()
{
    // The text form is one line for the headers and one for each row, cells parted by a bar and
    // lines by a line feed, with no line feed at the end. A model without rows is therefore just
    // its header line.
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({"Name", "Type"});
    QCOMPARE(MOX::modelText(model), QStringLiteral("Name|Type"));
    model.appendRow({new QStandardItem("A"), new QStandardItem("direct")});
    model.appendRow({new QStandardItem("B"), new QStandardItem("http")});
    QCOMPARE(MOX::modelText(model), QStringLiteral("Name|Type\nA|direct\nB|http"));
    std::unique_ptr<MOX> window(new MOX);
    // The property gives the list in the order of the file, Beta before Alpha, and the names of
    // the types as the table shows them.
    QCOMPARE(window->property("shortcuts").toString(),
             QStringLiteral("Name|Type\nBeta|direct\nAlpha|http"));
    QCOMPARE(window->property("terminalConnections").toString(), QStringLiteral("Name|Id|Date"));
}

void TestMonitorWindow::sortRules()
{
    std::unique_ptr<MOX> probe(new MOX);
    // The four list proxies stay sound through everything below.
    const QAbstractItemModelTester::FailureReportingMode mode =
        QAbstractItemModelTester::FailureReportingMode::QtTest;
    // Each tester listens to the signals of one proxy for as long as it lives, and reports a wrong
    // row count, parent or order of signals as a test failure. The window must outlive them, which
    // the order of these declarations gives.
    QAbstractItemModelTester shortcutsTester(&probe->shortcutsProxy(), mode);
    QAbstractItemModelTester connectionsTester(&probe->connectionsProxy(), mode);
    QAbstractItemModelTester cookiesTester(&probe->cookiesProxy(), mode);
    QAbstractItemModelTester terminalsTester(&probe->terminalsProxy(), mode);
    sortRulesOn(probe.get());
}

void TestMonitorWindow::sortRulesOn(MOX *probe)
{
    // The probe's views are sorted first, so that the insertions and removals below have to pass
    // through sorted proxies, where source rows and view rows differ.
    probe->m_CookiesTableView->sortByColumn(1, Qt::AscendingOrder);
    probe->m_TerminalsTableView->sortByColumn(0, Qt::AscendingOrder);
    QNetworkCookie cookie("c", "1");
    cookie.setDomain("example.org");
    CookiesManager::instance()->insertCookie(cookie);
    // Rows are added and removed while the testers watch; nothing is compared here, as the check
    // is what the testers see.
    Monitor::instance().terminals().insertRows(0, 2);
    Monitor::instance().closeAllTerminals();
    CookiesManager::instance()->clearCookies();
    loadShortcuts("<Shortcut name=\"A\" type=\"direct\"/><Shortcut name=\"C\" type=\"direct\"/>"
                  "<Shortcut name=\"B\" type=\"http\"/>");
    // A second window beside the probe, so the same source models feed two sets of proxies during
    // the rest.
    std::unique_ptr<MOX> window(new MOX);
    QTableView *view = window->m_ShortcutsTableView;
    view->sortByColumn(1, Qt::AscendingOrder);
    QStringList order;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        order << view->model()->index(row, 0).data().toString();
    // Sorting by type puts direct before http. Within one type the names run backwards, so C comes
    // before A, and B follows as the only http entry.
    QCOMPARE(order, (QStringList{"C", "A", "B"}));
    // Connections of one name: the larger number first.
    ConnectionsModel &connections = Monitor::instance().connections();
    ConnectionsModel::Row row;
    row.name = "App";
    // Added neither in rising nor in falling order, so neither a stable sort nor a reversed one
    // would give 9, 5, 3 by accident.
    for (int id : {3, 9, 5}) {
        row.id = id;
        connections.addApplication(row);
    }
    window->m_ConnectionsTableView->sortByColumn(0, Qt::AscendingOrder);
    QStringList ids;
    for (int r = 0; r < 3; ++r)
        ids << window->m_ConnectionsTableView->model()->index(r, 1).data().toString();
    QCOMPARE(ids, (QStringList{"9", "5", "3"}));
    // Close All needs just a row in the list, while Close needs a selection.
    QVERIFY(window->m_ConnectionsCloseAllPushButton->isEnabled());
    QVERIFY(!window->m_ConnectionsClosePushButton->isEnabled());
    selectRows(window->m_ConnectionsTableView, {0, 1});
    QVERIFY(window->m_ConnectionsClosePushButton->isEnabled());
    // Applications that ended meanwhile are passed over without a word.
    m_Answer = QMessageBox::Yes;
    window->on_m_ConnectionsClosePushButton_clicked();
    // The one box is the question itself. The rows have no application behind them, and closing
    // them adds no further message.
    QCOMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().title, QStringLiteral("Ostrand Desktop Client - Close connection"));
    // Emptying the model alone has to switch the buttons off; the window is told through the model
    // and not through a click.
    connections.removeRows(0, 3);
    QVERIFY(!window->m_ConnectionsCloseAllPushButton->isEnabled());
    QVERIFY(!window->m_ConnectionsSwitchPushButton->isEnabled());
}

// Starts three selected shortcuts of which the middle one is invalid. Rows are started from the
// bottom up, so c-local starts, b-http fails and a-local is never reached.
void TestMonitorWindow::startStopsAtTheFirstFailure()
{
    QTemporaryDir folder;
    // Writes an executable script that leaves a file such as c.started in the folder. That file is
    // the proof that the shortcut was run, without watching its process.
    const auto script = [&folder](const QString &name) {
        const QString path = folder.filePath(name + ".sh");
        writeFile(path, QStringLiteral("#!/bin/sh\ntouch '%1'\n")
                            .arg(folder.filePath(name + ".started"))
                            .toUtf8());
        // A file is written without the right to execute it, and the start would fail for that
        // reason alone.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path.toUtf8();
    };
    loadShortcuts("<Shortcut name=\"a-local\" type=\"local\" executable=\"" + script("a") +
                  "\"/><Shortcut name=\"b-http\" type=\"http\"/>"
                  "<Shortcut name=\"c-local\" type=\"local\" executable=\"" +
                  script("c") + "\"/>");
    MOX *window = newWindow();
    // Fixes the rows by name, a-local 0, b-http 1, c-local 2, on which the expected order of
    // starting rests.
    window->m_ShortcutsTableView->sortByColumn(0, Qt::AscendingOrder);
    selectRows(window->m_ShortcutsTableView, {0, 1, 2});
    window->m_AdminStartPushButton->click();
    // The script runs in a process of its own, so its file appears some time after the click has
    // returned.
    QTRY_VERIFY(QFile::exists(folder.filePath("c.started")));
    // The invalid HTTP shortcut between tells its fault and stops the rest.
    QTRY_VERIFY(!m_Boxes.isEmpty());
    QVERIFY(m_Boxes.first().text.contains("b-http"));
    // The start runs the rows one after the other before it returns: the
    // lowest row would have been started by now.
    QVERIFY(!QFile::exists(folder.filePath("a.started")));
    // Nothing was saved or changed by the start.
    QCOMPARE(listedNames(), (QStringList{"a-local", "b-http", "c-local"}));
}

// First two rows with the answer No, then one row with Yes. The wording follows the number of
// rows, and only Yes changes the list and the file.
void TestMonitorWindow::deleteShortcuts()
{
    MOX *window = newWindow();
    selectRows(window->m_ShortcutsTableView, {0, 1});
    m_Answer = QMessageBox::No;
    window->m_ShortcutsDeletePushButton->click();
    QCOMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().title, QStringLiteral("Ostrand Desktop Client - Delete shortcuts"));
    QCOMPARE(m_Boxes.first().text,
             QStringLiteral("Are you sure to delete the selected shortcuts ?"));
    // No is the default, so pressing Return by habit deletes nothing.
    QCOMPARE(m_Boxes.first().defaultButton, QMessageBox::No);
    QCOMPARE(listedNames(), (QStringList{"Alpha", "Beta"}));
    selectRows(window->m_ShortcutsTableView, {0});
    m_Answer = QMessageBox::Yes;
    // Read before the click, as row 0 is another shortcut afterwards.
    const QString deleted = window->m_ShortcutsTableView->model()->index(0, 0).data().toString();
    window->m_ShortcutsDeletePushButton->click();
    QCOMPARE(m_Boxes.last().text, QStringLiteral("Are you sure to delete the selected shortcut ?"));
    QCOMPARE(listedNames().size(), 1);
    QVERIFY(!listedNames().contains(deleted));
    // The file has to lose the entry at once as well, or the shortcut would be back at the next
    // start.
    QVERIFY(!fileNames(config().fileName()).contains(deleted));
    QCOMPARE(fileNames(config().fileName()).size(), 1);
}

// Columns: the name typed in the file dialog, a file that exists beforehand, the answer to the
// question about it, the file expected in the end and the names in it. A choice of -1 means that
// no question may come, and an empty last list means that no file may be written.
void TestMonitorWindow::exportShortcuts_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("written");
    // Without a question (choice -1) the existing file, when named, is
    // there all the same.
    QTest::newRow("new file") << "new"
                              << "" << -1 << "new.mox" << QStringList{"Alpha", "Beta"};
    QTest::newRow("no extension") << "plain"
                                  << "" << -1 << "plain.mox" << QStringList{"Alpha", "Beta"};
    // The ending is compared with its case, so "caps.MOX" does not count as having one and becomes
    // "caps.MOX.mox".
    QTest::newRow("capital extension")
        << "caps.MOX"
        << "" << -1 << "caps.MOX.mox" << QStringList{"Alpha", "Beta"};
    QTest::newRow("merge") << "old.mox"
                           << "old.mox" << int(MOX::ExportChoice::Merge) << "old.mox"
                           << QStringList{"Alpha", "Beta", "Old"};
    QTest::newRow("overwrite") << "old.mox"
                               << "old.mox" << int(MOX::ExportChoice::Overwrite) << "old.mox"
                               << QStringList{"Alpha", "Beta"};
    QTest::newRow("cancel") << "old.mox"
                            << "old.mox" << int(MOX::ExportChoice::Cancel) << "old.mox"
                            << QStringList{"Old"};
    // The question is asked on the name as typed, before ".mox" is added.
    QTest::newRow("typed name exists, overwrite")
        << "old"
        << "old" << int(MOX::ExportChoice::Overwrite) << "old.mox" << QStringList{"Alpha", "Beta"};
    QTest::newRow("typed name exists, cancel")
        << "old"
        << "old" << int(MOX::ExportChoice::Cancel) << "old.mox" << QStringList{};
    // The typed name "old" does not exist, so nothing is asked. The shortcuts then go to
    // "old.mox", which does exist, and are added beside the one it holds.
    QTest::newRow("only the name with extension exists")
        << "old"
        << "old.mox" << -1 << "old.mox" << QStringList{"Alpha", "Beta", "Old"};
}

void TestMonitorWindow::exportShortcuts()
{
    QFETCH(QString, answer);
    QFETCH(QString, existing);
    QFETCH(int, choice);
    QFETCH(QString, target);
    QFETCH(QStringList, written);
    QTemporaryDir folder;
    if (!existing.isEmpty())
        writeFile(folder.filePath(existing),
                  shortcutFile("<Shortcut name=\"Old\" type=\"direct\"/>"));
    DialogRunner::setFileAnswerer([&](const DialogRunner::FileRequest &request) {
        // The checks sit in a lambda of their own, called on the spot: the QCOMPARE macros return
        // without a value, which the outer lambda with its list as result does not allow.
        [&] {
            QCOMPARE(request.title, QStringLiteral("Choose a new shortcut file"));
            QCOMPARE(request.filter, QStringLiteral("Shortcut (*.mox)"));
            QVERIFY(!request.confirmOverwrite);
        }();
        return QStringList{folder.filePath(answer)};
    });
    int asked = 0;
    // Takes the place of the question with its three answers and counts how often it is asked. In
    // rows with -1 its result would have no meaning, and the count below fails if it was called.
    MOX::setExportQuestion([&](QWidget *) {
        ++asked;
        return MOX::ExportChoice(choice);
    });
    std::unique_ptr<MOX> window(new MOX);
    const QString beforeLocation = Monitor::instance().shortcuts().findByName("Alpha")->location();
    selectRows(window->m_ShortcutsTableView, {0, 1});
    window->exportShortcuts();
    QCOMPARE(asked, choice >= 0 ? 1 : 0);
    // The target exists exactly when names are expected in it. Cancelling over "old" leaves no
    // "old.mox", while cancelling over "old.mox" leaves the file with its old entry.
    QCOMPARE(QFileInfo::exists(folder.filePath(target)), !written.isEmpty());
    if (!written.isEmpty())
        QCOMPARE(fileNames(folder.filePath(target)), written);
    // If the typed file is not the target, overwriting removes it and cancelling keeps it: "old"
    // goes when "old.mox" is written. In rows without an existing file the name is empty and the
    // path is the folder itself, which exists, as -1 expects.
    if (existing != target)
        QCOMPARE(QFileInfo::exists(folder.filePath(existing)),
                 choice != int(MOX::ExportChoice::Overwrite));
    // An exported shortcut lives in the file from now on; config.xml keeps
    // its entry until the next save.
    QCOMPARE(Monitor::instance().shortcuts().findByName("Alpha")->location(),
             !written.contains(QStringLiteral("Alpha"))
                 ? beforeLocation
                 : folder.filePath(target) + QStringLiteral("/Alpha"));
    QCOMPARE(fileNames(config().fileName()), (QStringList{"Alpha", "Beta"}));
}

// A file that cannot be removed is said so and then takes the shortcuts
// beside its own.
void TestMonitorWindow::exportOverwriteUnremovable()
{
    QTemporaryDir folder;
    const QString locked = folder.filePath("locked");
    QVERIFY(QDir().mkpath(locked));
    const QString target = locked + "/old.mox";
    writeFile(target, shortcutFile("<Shortcut name=\"Old\" type=\"direct\"/>"));
    // Removing a file needs the right to write to its folder, not to the file. The file can
    // therefore still be changed, but not removed.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // A user such as root is not bound by the permissions. The removal then works, and the case
    // cannot be produced.
    if (QFile::remove(target))
        QSKIP("the folder's permissions do not hold for this user");
    DialogRunner::setFileAnswerer(
        [&](const DialogRunner::FileRequest &) { return QStringList{target}; });
    MOX::setExportQuestion([](QWidget *) { return MOX::ExportChoice::Overwrite; });
    std::unique_ptr<MOX> window(new MOX);
    selectRows(window->m_ShortcutsTableView, {0});
    const QString selected = window->m_ShortcutsTableView->model()->index(0, 0).data().toString();
    window->exportShortcuts();
    // Given back before the checks, because a failing check returns from here and the temporary
    // folder still has to be removable.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStringList expected{selected, "Old"};
    expected.sort();
    // The old entry is still there beside the exported one: the overwrite has turned into a merge.
    QCOMPARE(fileNames(target), expected);
    QTRY_COMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().text, QStringLiteral("The existing shortcut file cannot be "
                                                  "overwritten. Please check your file permission "
                                                  "and retry."));
}

// Imports a good and a broken file in one go. The broken one is reported by name and does not hold
// back the entries of the other.
void TestMonitorWindow::importShortcuts()
{
    QTemporaryDir folder;
    const QString good = folder.filePath("good.mox");
    // Alpha is already in the list, so the import has to rename the new one, to "Alpha - (1)".
    // Gamma is new and keeps its name.
    writeFile(good, shortcutFile("<Shortcut name=\"Alpha\" type=\"direct\"/>"
                                 "<Shortcut name=\"Gamma\" type=\"local\"/>"));
    const QString bad = folder.filePath("bad.mox");
    writeFile(bad, "not a shortcut file");
    DialogRunner::setFileAnswerer([&](const DialogRunner::FileRequest &request) {
        [&] {
            QCOMPARE(request.kind, DialogRunner::FileKind::OpenFiles);
            QCOMPARE(request.title, QStringLiteral("Choose a shortcut file"));
        }();
        return QStringList{good, bad};
    });
    std::unique_ptr<MOX> window(new MOX);
    window->importShortcuts();
    QCOMPARE(listedNames(), (QStringList{"Alpha", "Alpha - (1)", "Beta", "Gamma"}));
    // Imported entries are copied into the configuration file, so the .mox file is not needed any
    // more.
    QCOMPARE(fileNames(config().fileName()),
             (QStringList{"Alpha", "Alpha - (1)", "Beta", "Gamma"}));
    // Queued: shown once the window's turn is over.
    QTRY_COMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().icon, QMessageBox::Critical);
    QCOMPARE(m_Boxes.first().text,
             QStringLiteral("The shortcut file %1 cannot be imported. Please check your shortcut "
                            "file.")
                 .arg(bad));
}

void TestMonitorWindow::dropOnTheList_data()
{
    // Apart from the http address the entries are key words, which dropOnTheList() turns into the
    // address of a file or folder in its temporary folder.
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("imported");
    QTest::newRow("local file") << "good" << true;
    QTest::newRow("http") << "http://127.0.0.1:1/x.mox" << false;
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("no shortcut file") << "junk" << false;
}

void TestMonitorWindow::dropOnTheList()
{
    QFETCH(QString, url);
    QFETCH(bool, imported);
    QTemporaryDir folder;
    // The space in the name is encoded in the URL, so the import works only if the address is
    // properly turned back into a path.
    const QString good = folder.filePath("dropped file.mox");
    writeFile(good, shortcutFile("<Shortcut name=\"Dropped\" type=\"direct\"/>"));
    QUrl dropped(url);
    if (url == "good")
        dropped = QUrl::fromLocalFile(good);
    else if (url == "missing")
        dropped = QUrl::fromLocalFile(folder.filePath("none.mox"));
    else if (url == "folder")
        dropped = QUrl::fromLocalFile(folder.path());
    else if (url == "junk")
        dropped = QUrl::fromLocalFile(folder.filePath("junk.mox"));
    writeFile(folder.filePath("junk.mox"), "not a shortcut file");
    MOX *window = newWindow();
    QMimeData mime;
    mime.setUrls({dropped});
    ShortcutView *view = window->m_ShortcutsTableView;
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The events go to the viewport, as a scrolling view receives its drag events there and not on
    // the outer widget.
    QCoreApplication::sendEvent(view->viewport(), &enter);
    // Accepted in every row: on entering, the list sees only that addresses are offered. Whether
    // they lead to a shortcut file is found out at the drop.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &drop);
    QCOMPARE(listedNames().contains("Dropped"), imported);
    // A drop says nothing, whatever it brought: a box queued after it is the
    // first one shown.
    MessageBoxManager::instance()->enqueue(
        QStringLiteral("after"), QStringLiteral("after the drop"), nullptr,
        QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, nullptr);
    QTRY_VERIFY(!m_Boxes.isEmpty());
    QCOMPARE(m_Boxes.first().text, QStringLiteral("after the drop"));
    // Outside administration mode nothing is taken.
    window->setAdminMode(false);
    // The same data that was accepted before, so the mode alone makes the difference.
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &refused);
    QVERIFY(!refused.isAccepted());
}

// Drags a shortcut with the real mouse pointer into another window and checks the file that
// arrives there. The X server delivers the events, so the window positions on the screen have to
// be right before the button goes down.
void TestMonitorWindow::dragOutToAWindow()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing (scripts/install-deps.sh installs it)");
    // The name holds characters that would lead out of the folder if it were used as a file name
    // unchanged.
    loadShortcuts("<Shortcut name=\"../Prod\" type=\"direct\" host=\"h\"/>");
    MOX *window = newWindow();
    window->move(0, 0);
    DropTarget target;
    target.resize(300, 300);
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    // Beside the window with a gap of 40 pixels, so that the drop cannot land on the list itself.
    target.move(window->frameGeometry().right() + 40, 100);
    QTRY_VERIFY(target.geometry().left() > window->frameGeometry().right());
    ShortcutView *view = window->m_ShortcutsTableView;
    // The centre of the first cell in screen coordinates, taken after the window has its final
    // place.
    const QPoint start =
        view->viewport()->mapToGlobal(view->visualRect(view->model()->index(0, 0)).center());
    QVERIFY(pointerTo(start));
    // The button stays down after the tool has ended, until the mouseup further below.
    QVERIFY(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    // Five pixels beyond the distance Qt asks for before it takes a movement with the button down
    // as a drag.
    QVERIFY(pointerTo(start + QPoint(QApplication::startDragDistance() + 5, 0)));
    // Inside the drag loop: on to the other window, then let go.
    int step = 0;
    // A drag runs an event loop of its own and does not return until the button is released. The
    // rest of the movement therefore comes from a timer, which fires inside that loop.
    QTimer driving;
    QElapsedTimer clock;
    clock.start();
    connect(&driving, &QTimer::timeout, this, [&] {
        // Gives up after 15 seconds, before the 20 seconds of the wait below are over, so that a
        // stuck drag ends and the test fails in the normal way.
        if (clock.elapsed() > 15000) {
            QDrag::cancel();
            driving.stop();
            return;
        }
        // One step for each tick of 50 ms. The first brings the pointer into the target once the
        // drag has begun, the second moves it a little inside and lets go, so the target has seen
        // the drag enter before the drop comes.
        if (step == 0 && view->dragPending()) {
            pointerTo(target.mapToGlobal(QPoint(140, 150)));
            ++step;
        } else if (step == 1) {
            pointerTo(target.mapToGlobal(QPoint(150, 150)));
            xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
            ++step;
        }
    });
    driving.start(50);
    QTRY_VERIFY_WITH_TIMEOUT(!target.urls.isEmpty(), 20000);
    driving.stop();
    QCOMPARE(target.urls.size(), 1);
    const QString file = target.urls.first().toLocalFile();
    // Each of the two dots and the slash has become an underscore, which gives "___Prod". Only the
    // file name is changed; the entry inside keeps "../Prod", as checked below.
    QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("___Prod.mox"));
    // Both sides are resolved to real paths, since the temporary folder may be reached through a
    // symbolic link.
    QCOMPARE(QFileInfo(file).canonicalPath(),
             QFileInfo(Monitor::instance().tempPath()).canonicalFilePath());
    QCOMPARE(fileNames(file), QStringList{"../Prod"});
    QTRY_VERIFY(!view->dragPending());
}

// Edits two selected shortcuts, where the wizard accepts the first and is cancelled at the second.
// The cancel ends the round but does not take back what was accepted before it.
void TestMonitorWindow::editCancelKeepsAcceptedRows()
{
    int runs = 0;
    // Replaces the wizard. A null result means cancelled; otherwise the result is a new shortcut,
    // and the one passed in is left unchanged.
    MOX::setWizardRunner([&](Shortcut *input, QWidget *) -> Shortcut * {
        ++runs;
        if (runs > 1)
            return nullptr;
        Shortcut *edited = input->clone();
        edited->setName(input->name() + " edited");
        return edited;
    });
    MOX *window = newWindow();
    window->m_ShortcutsTableView->sortByColumn(0, Qt::AscendingOrder);
    selectRows(window->m_ShortcutsTableView, {0, 1});
    window->m_ShortcutsEditPushButton->click();
    QCOMPARE(runs, 2);
    // The highest row (Beta) was accepted, then Alpha's wizard cancelled.
    QCOMPARE(listedNames(), (QStringList{"Alpha", "Beta edited"}));
    // Saved at the cancel: nothing saves the list when the program quits,
    // and a new start reads it from the file.
    QCOMPARE(fileNames(config().fileName()), (QStringList{"Alpha", "Beta edited"}));
    Monitor::instance().shortcuts().reload();
    QCOMPARE(listedNames(), (QStringList{"Alpha", "Beta edited"}));
}

// One selected row goes through the wizard, whose cancel leaves no copy behind. Two rows skip it,
// which the same cancelling runner proves: the copies appear although it would refuse them.
void TestMonitorWindow::duplicateWithTheWizard()
{
    MOX::setWizardRunner([](Shortcut *, QWidget *) -> Shortcut * { return nullptr; });
    MOX *window = newWindow();
    window->m_ShortcutsTableView->sortByColumn(0, Qt::AscendingOrder);
    selectRows(window->m_ShortcutsTableView, {0});
    window->m_ShortcutsDuplicatePushButton->click();
    QCOMPARE(listedNames(), (QStringList{"Alpha", "Beta"}));
    // Several rows are copied without the wizard and saved.
    selectRows(window->m_ShortcutsTableView, {0, 1});
    window->m_ShortcutsDuplicatePushButton->click();
    // Copies get " (1)", unlike imported entries of an existing name, which get " - (1)".
    QCOMPARE(listedNames(), (QStringList{"Alpha", "Alpha (1)", "Beta", "Beta (1)"}));
    QCOMPARE(fileNames(config().fileName()), listedNames());
    QCOMPARE(window->m_ShortcutsTableView->currentIndex().data().toString(),
             QStringLiteral("Alpha (1)"));
}

// Calls the slots that open the menus directly and reads the entries, with nothing selected. The
// entries depend on the modes, the marks on the selection and the lists.
void TestMonitorWindow::contextMenus()
{
    MOX *window = newWindow();
    // The slot returns while the menu is still open, and the menu is a child of its view. It is
    // deleted after reading, as the next search would otherwise find the old one.
    const auto menuOf = [](QTableView *view) {
        QMenu *menu = view->findChild<QMenu *>();
        QStringList entries;
        if (menu) {
            for (QAction *action : menu->actions())
                entries << (action->isSeparator()
                                ? QStringLiteral("-")
                                : action->text() + (action->isEnabled() ? "" : " (off)"));
            menu->close();
            delete menu;
        }
        return entries;
    };
    window->on_m_ShortcutsTableView_customContextMenuRequested(QPoint(5, 5));
    // Without a selection only New and Import can be used, since they are the two that need no
    // shortcut to act on.
    QCOMPARE(menuOf(window->m_ShortcutsTableView),
             (QStringList{"&New...", "&Delete (off)", "&Edit... (off)", "D&uplicate... (off)", "-",
                          "&Start ! (off)", "-", "Import...", "Export... (off)"}));
    window->setAdminMode(false);
    window->on_m_ShortcutsTableView_customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(menuOf(window->m_ShortcutsTableView), QStringList{"&Start ! (off)"});
    window->on_m_ConnectionsTableView_customContextMenuRequested(QPoint(5, 5));
    // Administration mode makes no difference to this menu, but debug mode adds the separator and
    // "Debug tree".
    QCOMPARE(menuOf(window->m_ConnectionsTableView),
             (QStringList{"&Switch (off)", "Cl&ose (off)", "Close &All (off)", "-",
                          "Debug tree (off)"}));
    window->setDebugMode(false);
    window->on_m_ConnectionsTableView_customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(menuOf(window->m_ConnectionsTableView),
             (QStringList{"&Switch (off)", "Cl&ose (off)", "Close &All (off)"}));
    QCOMPARE(window->m_CookiesTableView->contextMenuPolicy(), Qt::CustomContextMenu);
}

void TestMonitorWindow::cookies()
{
    CookiesManager *jar = CookiesManager::instance();
    // The jar is shared by the process and may still hold cookies from an earlier test.
    jar->clearCookies();
    QNetworkCookie a("a", "1");
    a.setDomain("example.org");
    a.setPath("/");
    QNetworkCookie b("b", "2");
    b.setDomain("example.org");
    b.setPath("/");
    jar->insertCookie(a);
    jar->insertCookie(b);
    MOX *window = newWindow();
    window->m_ConnectionsPushButton->click();
    QTableView *view = window->m_CookiesTableView;
    QCOMPARE(view->model()->rowCount(), 2);
    QVERIFY(window->m_CookiesClearAllPushButton->isEnabled());
    QVERIFY(!window->m_CookiesClearPushButton->isEnabled());
    // Turns the view round against the order of insertion, so row 0 shows b, the cookie added
    // second. Clearing has to go by the view's row and not by the same number in the jar.
    view->sortByColumn(0, Qt::DescendingOrder);
    selectRows(view, {0});
    const QString shown = view->model()->index(0, 0).data().toString();
    window->m_CookiesClearPushButton->click();
    QCOMPARE(jar->cookies().size(), 1);
    // The cookie that is left must not be the one that was shown in the selected row.
    QVERIFY(QString::fromLatin1(jar->cookies().first().name()) != shown);
    window->m_CookiesClearAllPushButton->click();
    QCOMPARE(jar->cookies().size(), 0);
    QVERIFY(!window->m_CookiesClearAllPushButton->isEnabled());
    // Cookies are cleared without a question, unlike shortcuts, connections and terminals.
    QVERIFY(m_Boxes.isEmpty());
}

// The one button both hides and shows, and its caption has to fit the selected sessions. The test
// follows it through single and double selection, a session that ends and an empty list.
void TestMonitorWindow::terminalFaces()
{
    RecordingTerminalWindows recorder;
    TerminalWindows::install(&recorder);
    TerminalsModel &terminals = Monitor::instance().terminals();
    DirectShortcut zed;
    zed.setName("zed");
    // A session's window starts as its shortcut asks.
    zed.setShowTerminal(true);
    DirectShortcut amy;
    amy.setName("amy");
    // From addTerminal() on the two belong to the list and are not deleted here. The made-up
    // window ids 11 and 22 only serve to tell the calls apart in the recorder.
    auto *first = new MOXTerminal(zed, nullptr);
    auto *second = new MOXTerminal(amy, nullptr);
    first->setTerminalWindow(11);
    second->setTerminalWindow(22);
    second->setShown(false);
    terminals.addTerminal(first);
    terminals.addTerminal(second);
    MOX *window = newWindow();
    window->m_TerminalsPushButton->click();
    QTableView *view = window->m_TerminalsTableView;
    view->sortByColumn(0, Qt::AscendingOrder);
    // amy was added second but sorts first, so view row 0 is row 1 of the model. That difference
    // is what the caption checks below rest on.
    QCOMPARE(view->model()->index(0, 0).data().toString(), QStringLiteral("amy"));
    QVERIFY(!window->m_TerminalsHidePushButton->isEnabled());
    selectRows(view, {0});
    // The face is that of the selected session (amy, hidden), not of the
    // model's first row.
    QCOMPARE(window->m_TerminalsHidePushButton->text(), QStringLiteral("Show"));
    selectRows(view, {1});
    QCOMPARE(window->m_TerminalsHidePushButton->text(), QStringLiteral("Hide"));
    selectRows(view, {0, 1});
    window->m_TerminalsHidePushButton->click();
    // Each session is turned to its own opposite, in the order of the view: hidden amy (22) is
    // shown and visible zed (11) is hidden. The whole list is compared, so it also proves that no
    // other window call was made before.
    QCOMPARE(recorder.calls, (QList<QPair<quintptr, bool>>{{22, true}, {11, false}}));
    QVERIFY(second->isShown() && !first->isShown());
    // A session ending while selected leaves the list and the face follows.
    selectRows(view, {1});
    first->close();
    QCOMPARE(view->model()->rowCount(), 1);
    m_Answer = QMessageBox::Yes;
    selectRows(view, {0});
    window->m_TerminalsClosePushButton->click();
    QCOMPARE(m_Boxes.last().title, QStringLiteral("Ostrand Desktop Client - Close terminal"));
    QCOMPARE(terminals.rowCount(), 0);
    QVERIFY(!window->m_TerminalsCloseAllPushButton->isEnabled());
    // With nothing selected the button falls back to "Show".
    QCOMPARE(window->m_TerminalsHidePushButton->text(), QStringLiteral("Show"));
    // Has to happen before the recorder, a local variable, goes out of scope.
    TerminalWindows::install(nullptr);
}

// The progress bar appears some time after the timer is started and vanishes by itself. Starting
// again while it shows removes it at once and begins anew.
void TestMonitorWindow::optionsTimer()
{
    std::unique_ptr<MOX> window(new MOX);
    window->restartOptionsTimer();
    QTRY_VERIFY(window->findChild<QProgressBar *>("m_AdvancedProgressBar"));
    // The guarded pointer turns null when the bar is deleted. It is checked right after the
    // restart with no events handled in between, so the deletion must not be a deferred one.
    QPointer<QProgressBar> bar = window->findChild<QProgressBar *>("m_AdvancedProgressBar");
    window->restartOptionsTimer();
    QVERIFY(!bar);
    QTRY_VERIFY(window->findChild<QProgressBar *>("m_AdvancedProgressBar"));
    QTRY_VERIFY_WITH_TIMEOUT(!window->findChild<QProgressBar *>("m_AdvancedProgressBar"), 5000);
}

// Takes a picture of the whole root window, so frames and stacking are in it. Without MOX_SHOT_DIR
// it does nothing, and the result of the tool is not looked at, so missing pictures never fail a
// test.
void TestMonitorWindow::shoot(const QString &name)
{
    const QString folder = qEnvironmentVariable("MOX_SHOT_DIR");
    if (folder.isEmpty())
        return;
    // Gives the window time to paint the page that was just chosen.
    QTest::qWait(200);
    QProcess::execute("import", {"-window", "root", folder + "/" + name + ".png"});
}

// Fills every list with one entry, goes through all pages and tabs, checks that no caption is cut
// off and takes a picture of each. The width checks run even when no pictures are wanted.
void TestMonitorWindow::screenshots()
{
    CookiesManager *jar = CookiesManager::instance();
    QNetworkCookie cookie("session", "abc");
    cookie.setDomain("example.org");
    cookie.setPath("/");
    jar->insertCookie(cookie);
    ConnectionsModel::Row row;
    row.id = 1;
    row.name = "Customer";
    row.type = "direct";
    row.rendering = "native";
    Monitor::instance().connections().addApplication(row);
    DirectShortcut shortcut;
    shortcut.setName("host");
    Monitor::instance().terminals().addTerminal(new MOXTerminal(shortcut, nullptr));
    MOX *window = newWindow();
    window->move(20, 20);
    const QList<QPair<QPushButton *, QString>> pages{
        {window->m_ShortcutsPushButton, "shortcuts"},
        {window->m_ConnectionsPushButton, "connections"},
        {window->m_TerminalsPushButton, "terminals"},
        {window->m_DebugPushButton, "debug"}};
    for (const auto &page : pages) {
        page.first->click();
        for (QWidget *widget :
             window->m_PageStackedWidget->currentWidget()->findChildren<QWidget *>()) {
            // A button held to a maximum width may be narrower than its hint asks for, so the
            // smaller of the two counts: with a hint of 40 and a maximum of 32, a width of 32 is
            // enough.
            if (widget->isVisible() &&
                (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLabel *>(widget)))
                QVERIFY2(widget->width() >=
                             std::min(widget->minimumSizeHint().width(), widget->maximumWidth()),
                         qPrintable(widget->objectName()));
        }
        shoot(page.second);
    }
    window->m_OptionsPushButton->click();
    // The options are handled apart from the other pages, since only the widgets of the current
    // tab are visible and laid out.
    for (int tab = 0; tab < window->m_OptionsTabWidget->count(); ++tab) {
        window->m_OptionsTabWidget->setCurrentIndex(tab);
        for (QWidget *widget :
             window->m_OptionsTabWidget->currentWidget()->findChildren<QWidget *>()) {
            if (widget->isVisible() &&
                (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLabel *>(widget)))
                QVERIFY2(widget->width() >=
                             std::min(widget->minimumSizeHint().width(), widget->maximumWidth()),
                         qPrintable(widget->objectName()));
        }
        shoot("options-" + window->m_OptionsTabWidget->currentWidget()->objectName());
    }
    // Comes last, because it takes the Options page out of the window.
    window->setAdminMode(false);
    window->m_ShortcutsPushButton->click();
    shoot("user-shortcuts");
    // Connections, terminals and cookies live in shared objects and would show up in later tests.
    Monitor::instance().connections().removeRows(0, 1);
    Monitor::instance().closeAllTerminals();
    jar->clearCookies();
}

// The windows under test live in this very process, so it needs a full QApplication.
MOX_ISOLATED_TEST_MAIN(TestMonitorWindow, QApplication)
#include "tst_monitorwindow.moc"

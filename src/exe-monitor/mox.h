// The connection-manager window. It is known to the Monitor for as long as
// it exists, and the first one open is the parent of the client's dialogs.
// It is also the automation class of the program: other programs read and
// set a set of Monitor options through its properties.
#pragma once

#include "exe-monitor/moxform.h"
#include "platform/automationbindable.h"

#include <QButtonGroup>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSortFilterProxyModel>

#include <functional>

class QAbstractItemModel;
class QCompleter;
class QLayoutItem;
class QLineEdit;
class QProgressBar;
class Shortcut;

// The sort proxies of the window's lists: ties on the sorted column are
// broken by a second column, the later value first.
class ShortcutsProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

class ConnectionsProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

class CookiesProxyModel : public ConnectionsProxyModel
{
    Q_OBJECT

public:
    using ConnectionsProxyModel::ConnectionsProxyModel;
};

class TerminalsProxyModel : public ConnectionsProxyModel
{
    Q_OBJECT

public:
    using ConnectionsProxyModel::ConnectionsProxyModel;
};

// The digit runs of the text joined with ";", or the default retry scheme
// when it has none.
QString parseRetryDelays(const QString &text);

class MOX : public QMainWindow, public AutomationBindable, public Ui::MOX
{
    Q_OBJECT
    Q_CLASSINFO("ClassID", "{2311DF65-9D1A-4dda-94AA-90568D989633}")
    Q_CLASSINFO("InterfaceID", "{A31C5317-4015-4080-BB1B-A6E948E99673}")
    Q_CLASSINFO("EventsID", "{A90A2B09-D05D-426c-A471-D9FCA74FADA5}")
    Q_PROPERTY(QString srvUrl READ srvUrl WRITE setSrvUrl)
    Q_PROPERTY(QString pictureUrl READ pictureUrl WRITE setPictureUrl)
    Q_PROPERTY(QString appName READ appName WRITE setAppName)
    Q_PROPERTY(int port READ port WRITE setPort)
    Q_PROPERTY(int applicationCount READ applicationCount)
    Q_PROPERTY(bool debug READ debug WRITE setDebug)
    Q_PROPERTY(bool admin READ admin WRITE setAdmin)
    Q_PROPERTY(QString listeningMode READ listeningMode WRITE setListeningMode)
    Q_PROPERTY(QString proxy READ proxy WRITE setProxy)
    Q_PROPERTY(QString proxyMode READ proxyMode WRITE setProxyMode)
    Q_PROPERTY(QString PKCS12ClientCertificate READ PKCS12ClientCertificate WRITE
                   setPKCS12ClientCertificate)
    Q_PROPERTY(QString KerberosREALM READ KerberosREALM WRITE setKerberosREALM)
    Q_PROPERTY(QString forcedUserName READ forcedUserName WRITE setForcedUserName)
    Q_PROPERTY(int PingTimeOut READ PingTimeOut WRITE setPingTimeOut)
    Q_PROPERTY(QString shortcuts READ shortcuts)
    Q_PROPERTY(QString VMConnections READ VMConnections)
    Q_PROPERTY(QString terminalConnections READ terminalConnections)
    Q_PROPERTY(QString CryptoAPISearch READ CryptoAPISearch WRITE setCryptoAPISearch)

public:
    explicit MOX(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~MOX() override;
    // Enters the class in the automation class factory, creatable, with its
    // pointer type known as "MOX*". The process entry calls it first.
    static void registerAutomationClass();

    // Reloads the option controls from the Monitor and the stores.
    void loadOptions();

    QString srvUrl() const;
    QString pictureUrl() const;
    QString appName() const;
    int port() const;
    int applicationCount() const;
    bool debug() const;
    bool admin() const;
    QString listeningMode() const;
    QString proxy() const;
    QString proxyMode() const;
    QString PKCS12ClientCertificate() const;
    QString KerberosREALM() const;
    QString forcedUserName() const;
    int PingTimeOut() const;
    QString shortcuts() const;
    QString VMConnections() const;
    QString terminalConnections() const;
    QString CryptoAPISearch() const;

    // A model as text: the header titles, then one line per row, the cells
    // joined with "|", the lines with "\n".
    static QString modelText(const QAbstractItemModel &model);

    ShortcutsProxyModel &shortcutsProxy() { return m_ShortcutsProxy; }
    ConnectionsProxyModel &connectionsProxy() { return m_ConnectionsProxy; }
    CookiesProxyModel &cookiesProxy() { return m_CookiesProxy; }
    TerminalsProxyModel &terminalsProxy() { return m_TerminalsProxy; }
    int buttonsStyle() const { return m_MonitorButtonsStyle; }
    void setButtonsStyle(int style);

    // The shortcut wizard as the window runs it: the shortcut it produced
    // (owned by the caller) or null when it was cancelled. Tests install
    // their own; null goes back to the wizard.
    using WizardRunner = std::function<Shortcut *(Shortcut *input, QWidget *parent)>;
    static void setWizardRunner(WizardRunner runner);
    // The answer to the export's merge-or-overwrite question. Tests install
    // their own; null goes back to the question box.
    enum class ExportChoice { Merge, Overwrite, Cancel };
    using ExportQuestion = std::function<ExportChoice(QWidget *parent)>;
    static void setExportQuestion(ExportQuestion question);

    // Restarts the transient progress bar of the Advanced tab.
    void restartOptionsTimer();

public slots:
    // Each setter from setSrvUrl to setListeningMode asks a connected client
    // first (a refusal changes nothing), changes the Monitor, then tells the
    // client.
    void setSrvUrl(const QString &srvUrl);
    void setPictureUrl(const QString &pictureUrl);
    void setAppName(const QString &appName);
    void setPort(int port);
    virtual void setDebug(bool debug);
    virtual void setAdmin(bool admin);
    void setProxy(const QString &_proxy);
    void setProxyMode(const QString &proxyMode);
    void setPKCS12ClientCertificate(const QString &PKCS12ClientCertificate);
    void setKerberosREALM(const QString &KerberosREALM);
    void setForcedUserName(const QString &forcedUserName);
    void setPingTimeOut(int pingTimeOut);
    void setCryptoAPISearch(const QString &cryptoAPISearch);
    void setListeningMode(const QString &listeningMode);
    void setDebugMode(bool debug);
    void setAdminMode(bool admin);

    // Shortcuts page.
    void onShortcutsTableViewSelectionChanged();
    void on_m_ShortcutsTableView_customContextMenuRequested(const QPoint &position);
    void on_m_ShortcutsTableView_activated(const QModelIndex &index);
    void on_m_StartPushButton_clicked();
    void on_m_ShortcutsNewPushButton_clicked();
    void on_m_ShortcutsDeletePushButton_clicked();
    void on_m_ShortcutsEditPushButton_clicked();
    void on_m_ShortcutsDuplicatePushButton_clicked();
    void importShortcuts();
    void exportShortcuts();

    // Connections, cookies and terminals pages.
    void updateConnectionsButtons();
    void openConnectionDebugTree();
    void openConnectionWidgetTree();
    void on_m_ConnectionsSwitchPushButton_clicked();
    void on_m_ConnectionsClosePushButton_clicked();
    void on_m_ConnectionsCloseAllPushButton_clicked();
    void on_m_ConnectionsTableView_doubleClicked(const QModelIndex &index);
    void on_m_ConnectionsTableView_customContextMenuRequested(const QPoint &position);
    void updateCookiesButtons();
    void on_m_CookiesClearPushButton_clicked();
    void on_m_CookiesClearAllPushButton_clicked();
    void updateTerminalsButtons();
    void on_m_TerminalsHidePushButton_clicked();
    void on_m_TerminalsClosePushButton_clicked();
    void on_m_TerminalsCloseAllPushButton_clicked();
    void on_m_TerminalsTableView_customContextMenuRequested(const QPoint &position);

    // Frame.
    void on_m_ShortcutsPushButton_toggled(bool checked);
    void on_m_ConnectionsPushButton_toggled(bool checked);
    void on_m_TerminalsPushButton_toggled(bool checked);
    void on_m_OptionsPushButton_toggled(bool checked);
    void on_m_DebugPushButton_toggled(bool checked);
    void on_m_QuitPushButton_clicked();
    void on_m_AboutPushButton_clicked();
    void on_m_LanguageSelectionComboBox_currentIndexChanged(int index);
    void on_m_UseSystemLanguageCheckBox_stateChanged(int state);
    void on_m_UseDarkModeCheckBox_stateChanged(int state);
    void onOptionsPageShown(QWidget *page);

    // Options page.
    void on_m_OptionsApplyPushButton_clicked();
    void on_m_OptionsRestorePushButton_clicked();
    void on_m_IconLineEdit_textChanged(const QString &text);
    void on_m_OptionsTabWidget_currentChanged(int index);
    void on_m_DefaultFontCheckBox_stateChanged(int state);
    void on_m_DefaultFontLineEdit_textChanged(const QString &text);
    void on_m_DefaultFontChoosePushButton_clicked();
    void on_m_DefaultFontRestorePushButton_clicked();
    void on_m_MonospaceFontCheckBox_stateChanged(int state);
    void on_m_MonospaceFontLineEdit_textChanged(const QString &text);
    void on_m_MonospaceFontChoosePushButton_clicked();
    void on_m_MonospaceFontRestorePushButton_clicked();
    void on_m_IgnoreFontOVCheckBox_stateChanged(int state);
    void on_m_SettingsDisableCheckBox_stateChanged(int state);
    void on_m_SettingsReadOnlyCheckBox_stateChanged(int state);
    void on_m_SettingsClearPushButton_clicked();
    void on_m_IconBrowsePushButton_clicked();
    void on_m_CacheClearPushButton_clicked();
    void on_m_DictionaryRefreshPushButton_clicked();
    void on_m_ManagePasswordsPushButton_clicked();
    void on_m_ManageKnownHostsPushButton_clicked();
    void on_m_MonitorButtonsComboBox_currentIndexChanged(int index);
    void on_m_DialogsButtonsComboBox_currentIndexChanged(int index);
    void on_m_PingCheckBox_stateChanged(int state);
    void on_m_PingSpinBox_valueChanged(int value);
    void on_m_ProxyDirectRadioButton_toggled(bool checked);
    void on_m_ProxySystemRadioButton_toggled(bool checked);
    void on_m_ProxyURLRadioButton_toggled(bool checked);
    void on_m_ProxyURLLineEdit_textChanged(const QString &text);
    void on_m_ProxyBypassCheckBox_toggled(bool checked);
    void on_m_HTTPRetriesCheckBox_stateChanged(int state);
    void on_m_HTTPRetriesLineEdit_textChanged(const QString &text);
    void on_m_DisplayTrayNotificationsCheckBox_stateChanged(int state);
    void on_m_SecuritySlider_valueChanged(int value);
    void on_m_PasswordsDisableCheckBox_stateChanged(int state);
    void on_m_WebviewPermissionNotificationsSwitch_toggled(bool checked);
    void on_m_WebviewPermissionGeolocationSwitch_toggled(bool checked);
    void on_m_WebviewPermissionMediaAudioCaptureSwitch_toggled(bool checked);
    void on_m_WebviewPermissionMediaVideoCaptureSwitch_toggled(bool checked);
    void on_m_WebviewPermissionMouseLockSwitch_toggled(bool checked);
    void on_m_WebviewPermissionDesktopVideoCaptureSwitch_toggled(bool checked);
    void on_m_WebviewPermissionDesktopAudioVideoCaptureSwitch_toggled(bool checked);
    void on_m_ReportPrinterOnceRadioButton_toggled(bool checked);
    void on_m_ReportPrinterAlwaysRadioButton_toggled(bool checked);
    void on_m_ReportPrinterDefaultRadioButton_toggled(bool checked);
    void on_m_ReportPrinterUseRadioButton_toggled(bool checked);
    void on_m_ReportFontOnceRadioButton_toggled(bool checked);
    void on_m_ReportFontAlwaysRadioButton_toggled(bool checked);
    void on_m_ReportFontDefaultRadioButton_toggled(bool checked);
    void on_m_ReportFontUseRadioButton_toggled(bool checked);
    void on_m_ReportFontChoosePushButton_clicked();
    void on_m_ReportPrinterChoosePushButton_clicked();

    // Debug page.
    void on_m_LoggingLineEdit_textChanged(const QString &text);
    void on_m_LoggingNewPushButton_clicked();
    void on_m_LoggingOpenPushButton_clicked();
    void on_m_WPKLoggingOpenPushButton_clicked();
    void on_m_WPKLoggingLineEdit_textChanged(const QString &text);
    void on_m_LoggingPlayPushButton_toggled(bool checked);
    void on_m_LoggingPausePushButton_toggled(bool checked);
    void on_m_LoggingRecordPushButton_toggled(bool checked);
    void on_m_LoggingStopPushButton_clicked();
    void loggingRecord(const QString &file);
    void loggingTooltipAdd(const QString &text);
    void loggingTooltipRemove();
    void on_m_ConsoleShowPushButton_clicked();
    void on_m_ConsoleErrorsCheckBox_stateChanged(int state);
    void on_m_ConsolePLVCheckBox_stateChanged(int state);
    void on_m_ConsoleHTTPCheckBox_stateChanged(int state);
    void on_m_ConsoleShortcutsCheckBox_stateChanged(int state);
    void on_m_ConsoleWebContainerCheckBox_stateChanged(int state);
    void on_m_ConsoleFileTransferCheckBox_stateChanged(int state);
    void on_m_ConsoleAccessibilityCheckBox_stateChanged(int state);
    void on_m_ConsoleOmnivueCheckBox_stateChanged(int state);
    void on_m_StartingWebDebuggingSwitch_toggled(bool checked);
    void on_m_VerbositySwitch_toggled(bool checked);
    void on_m_ConsoleLevelSlider_valueChanged(int position);

signals:
    void configurationAndSettingsChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void applyButtonsStyle();
    // What the form's texts overwrite on a language change and the window
    // shows from its state: the page's title, the log levels, the fonts and
    // the printer as tool tips, the terminal button's word.
    void retranslateStateTexts();
    void showConsoleLevel(int position);
    void setChangeBit(int bit, bool differs);
    // The font in the line edit, at the edit's own point size unless asked
    // to keep the font's.
    void showFont(QLineEdit *edit, const QFont &font, bool keepSize = false);
    void showReportPrinter();
    // The first show of the Options page in a run offers the default
    // printer when none is chosen.
    void fillDefaultReportPrinter();
    void updateDefaultFontButtons();
    void updateMonospaceFontButtons();
    void updateFontBits();
    void updatePermissionBits();
    void updateReportBits();
    void setupDebugPage();
    void loadConsoleOptions();
    void setLoggingRunning(bool running);
    // The console check box at that place of the table changed to state.
    void consoleBoxChanged(int index, int state);
    void equalizeWidths();
    void saveWindowState();
    void restoreWindowState();
    void updateWindowTitle();
    void showPage(QPushButton *button, QWidget *page, bool checked);
    void reloadLanguage();
    // The view's selected rows in ascending order.
    static QList<int> selectedRows(const QTableView *view);
    // The shortcut of a view row, null when none.
    Shortcut *shortcutAtViewRow(int row) const;
    Shortcut *runWizard(Shortcut *input);
    void selectShortcut(const QString &name);
    void queueWarning(const QString &suffix, const QString &text,
                      QMessageBox::Icon icon = QMessageBox::Warning);

    ShortcutsProxyModel m_ShortcutsProxy;
    ConnectionsProxyModel m_ConnectionsProxy;
    CookiesProxyModel m_CookiesProxy;
    TerminalsProxyModel m_TerminalsProxy;
    QButtonGroup m_PageGroup;
    QButtonGroup m_ProxyGroup;
    QButtonGroup m_ReportPrinterGroup;
    QButtonGroup m_ReportFontGroup;
    QCompleter *m_PathCompleter = nullptr;
    QList<QWidget *> m_AlignedWidgets;
    QList<QPushButton *> m_ListCommandButtons;
    QList<QPushButton *> m_StyledButtons;
    QHash<QPushButton *, QIcon> m_ButtonIcons;
    QHash<QPushButton *, QString> m_ButtonTexts;
    QLayoutItem *m_ShortcutCommandLayout = nullptr;
    int m_MonitorButtonsStyle = 2;
    quint32 m_ChangeMask = 0;
    // The options in force that the window keeps, and the edited fonts and
    // printer the controls show.
    QString m_StoredIconPath;
    int m_StoredDefaultFontOverride = 0;
    QFont m_StoredDefaultFont;
    QFont m_EditedDefaultFont;
    bool m_WindowFollowsOverride = false;
    int m_StoredMonospaceOverride = 0;
    QFont m_StoredMonospaceFont;
    QFont m_EditedMonospaceFont;
    int m_StoredIgnoreFontOV = 0;
    QString m_EditedReportPrinter;
    // The printing system is asked whether it answers before the default
    // printer is offered.
    bool m_AskingPrintSystem = false;
    QFont m_EditedReportFont;
    bool m_LoadingConsoleOptions = false;
    int m_OptionsTimer = 0;
    QPointer<QProgressBar> m_OptionsProgressBar;

    // The ask-change-notify round with the client around one change.
    template<typename Change>
    void changeProperty(const char *name, Change change);
};

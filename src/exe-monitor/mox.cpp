#include "exe-monitor/mox.h"

#include "common/datafolders.h"
#include "common/dialogrunner.h"
#include "common/textutils.h"
#include "config/configurationmanager.h"
#include "config/settingsmanager.h"
#include "connection/authorizedhostsmanager.h"
#include "controller/cfeaui.h"
#include "exe-monitor/cookiesmanager.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/shortcutview.h"
#include "exe-monitor/shortcutwizard.h"
#include "exe-monitor/terminalsmodel.h"
#include "platform/automationfrontend.h"
#include "platform/automationserver.h"
#include "platform/terminalwindows.h"
#include "terminal/moxterminal.h"
#include "view/core/view.h"
#include "view/widget/wwebengineprofile.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMetaEnum>
#include <QMetaType>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

MOX::WizardRunner &wizardRunner()
{
    static MOX::WizardRunner runner;
    return runner;
}

MOX::ExportQuestion &exportQuestion()
{
    static MOX::ExportQuestion question;
    return question;
}

QString title(const QString &suffix)
{
    return DataNames::productName + suffix;
}

// The base comparison, and on a tie the second column with the later value
// first.
bool lessWithTie(const QSortFilterProxyModel &proxy, const QModelIndex &left,
                 const QModelIndex &right, int tieColumn,
                 const std::function<bool(const QModelIndex &, const QModelIndex &)> &base)
{
    if (base(left, right))
        return true;
    if (proxy.sortColumn() == tieColumn || !left.isValid() || !right.isValid() || !left.model() ||
        !right.model())
        return false;
    if (base(right, left))
        return false;
    const QModelIndex rightTie = right.sibling(right.row(), tieColumn);
    const QModelIndex leftTie = left.sibling(left.row(), tieColumn);
    if (!rightTie.isValid() || !leftTie.isValid())
        return false;
    return base(rightTie, leftTie);
}

int sourceRow(const QSortFilterProxyModel &proxy, int row)
{
    const QModelIndex source = proxy.mapToSource(proxy.index(row, 0));
    return source.isValid() ? source.row() : -1;
}

} // namespace

bool ShortcutsProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return lessWithTie(*this, left, right, 0, [this](const QModelIndex &a, const QModelIndex &b) {
        return QSortFilterProxyModel::lessThan(a, b);
    });
}

bool ConnectionsProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return lessWithTie(*this, left, right, 1, [this](const QModelIndex &a, const QModelIndex &b) {
        return QSortFilterProxyModel::lessThan(a, b);
    });
}

void MOX::registerAutomationClass()
{
    qRegisterMetaType<MOX *>("MOX*");
    AutomationClassFactory::instance().registerClass(&MOX::staticMetaObject,
                                                     []() -> QObject * { return new MOX; });
}

MOX::MOX(QWidget *, Qt::WindowFlags)
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                               Qt::CustomizeWindowHint)
{
    qRegisterMetaType<MOX *>("MOX*");
    Monitor &monitor = Monitor::instance();
    setupUi(this);

    if (startedAsAutomationServer())
        m_QuitPushButton->hide();
    m_ExperimentalGroupBox->setVisible(monitor.modeFlags() & Monitor::preview);

    for (QComboBox *box : {m_MonitorButtonsComboBox, m_DialogsButtonsComboBox}) {
        box->insertItem(0, tr("none"));
        box->insertItem(1, tr("with icons"));
        box->insertItem(2, tr("flat, with icons"));
    }

    {
        const QSignalBlocker blocker(m_LanguageSelectionComboBox);
        const QMetaEnum languages = QMetaEnum::fromType<Monitor::Language>();
        for (int i = 0; i < languages.keyCount(); ++i)
            m_LanguageSelectionComboBox->insertItem(
                i, languageName(QString::fromLatin1(languages.key(i))));
        m_LanguageSelectionComboBox->setCurrentIndex(-1);
    }

    m_PathCompleter = new QCompleter(this);
    auto *files = new QFileSystemModel(m_PathCompleter);
    files->setRootPath(QString());
    m_PathCompleter->setModel(files);
    m_IconLineEdit->setCompleter(m_PathCompleter);
    m_LoggingLineEdit->setCompleter(m_PathCompleter);

    m_AlignedWidgets = {m_IconLabel, m_DefaultFontCheckBox, m_MonospaceFontCheckBox};
    m_ListCommandButtons = {m_ShortcutsNewPushButton,     m_ShortcutsDeletePushButton,
                            m_ShortcutsEditPushButton,    m_ShortcutsDuplicatePushButton,
                            m_AdminStartPushButton,       m_ConnectionsSwitchPushButton,
                            m_ConnectionsClosePushButton, m_ConnectionsCloseAllPushButton,
                            m_CookiesClearAllPushButton,  m_CookiesClearPushButton,
                            m_TerminalsHidePushButton,    m_TerminalsClosePushButton,
                            m_TerminalsCloseAllPushButton};
    m_StyledButtons = {m_AboutPushButton,
                       m_QuitPushButton,
                       m_ShortcutsNewPushButton,
                       m_ShortcutsDeletePushButton,
                       m_ShortcutsEditPushButton,
                       m_ShortcutsDuplicatePushButton,
                       m_AdminStartPushButton,
                       m_StartPushButton,
                       m_ConnectionsSwitchPushButton,
                       m_ConnectionsClosePushButton,
                       m_ConnectionsCloseAllPushButton,
                       m_CookiesClearAllPushButton,
                       m_CookiesClearPushButton,
                       m_TerminalsHidePushButton,
                       m_TerminalsClosePushButton,
                       m_TerminalsCloseAllPushButton,
                       m_OptionsApplyPushButton,
                       m_OptionsRestorePushButton,
                       m_IconBrowsePushButton,
                       m_DefaultFontChoosePushButton,
                       m_DefaultFontRestorePushButton,
                       m_MonospaceFontChoosePushButton,
                       m_MonospaceFontRestorePushButton,
                       m_CacheClearPushButton,
                       m_SettingsClearPushButton,
                       m_DictionaryRefreshPushButton,
                       m_ManagePasswordsPushButton,
                       m_ManageKnownHostsPushButton,
                       m_ReportPrinterChoosePushButton,
                       m_ReportFontChoosePushButton,
                       m_LoggingNewPushButton,
                       m_LoggingOpenPushButton,
                       m_ConsoleShowPushButton};
    for (QPushButton *button : std::as_const(m_StyledButtons)) {
        m_ButtonIcons.insert(button, button->icon());
        m_ButtonTexts.insert(button, button->text());
    }

    for (QPushButton *button : {m_ShortcutsPushButton, m_ConnectionsPushButton,
                                m_TerminalsPushButton, m_OptionsPushButton, m_DebugPushButton})
        m_PageGroup.addButton(button);
    for (QRadioButton *button :
         {m_ProxyDirectRadioButton, m_ProxySystemRadioButton, m_ProxyURLRadioButton})
        m_ProxyGroup.addButton(button);
    for (QRadioButton *button : {m_ReportPrinterOnceRadioButton, m_ReportPrinterAlwaysRadioButton,
                                 m_ReportPrinterDefaultRadioButton, m_ReportPrinterUseRadioButton})
        m_ReportPrinterGroup.addButton(button);
    for (QRadioButton *button : {m_ReportFontOnceRadioButton, m_ReportFontAlwaysRadioButton,
                                 m_ReportFontUseRadioButton, m_ReportFontDefaultRadioButton})
        m_ReportFontGroup.addButton(button);

    // The sub-layout of the editing column, taken out of the page outside
    // administration mode.
    QLayout *pageLayout = m_ShortcutsPage->layout();
    for (int i = pageLayout->count() - 1; i >= 0 && !m_ShortcutCommandLayout; --i) {
        QLayoutItem *item = pageLayout->itemAt(i);
        if (item->layout() && item->layout()->indexOf(m_ShortcutsNewPushButton) >= 0)
            m_ShortcutCommandLayout = item;
    }

    monitor.registerWindow(this);
    setDebugMode(monitor.isDebug());
    setAdminMode(monitor.isAdmin());
    connect(&monitor, &Monitor::debugChanged, this, &MOX::setDebugMode);
    connect(&monitor, &Monitor::adminChanged, this, &MOX::setAdminMode);

    const auto setUpList = [](QTableView *view, QSortFilterProxyModel &proxy,
                              QAbstractItemModel *source, bool resize) {
        proxy.setSourceModel(source);
        view->setModel(&proxy);
        view->horizontalHeader()->setStretchLastSection(true);
        if (resize)
            view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        view->verticalHeader()->hide();
        QObject::connect(&proxy, &QAbstractItemModel::rowsInserted, view,
                         &QTableView::resizeRowsToContents);
        QObject::connect(&proxy, &QAbstractItemModel::modelReset, view,
                         &QTableView::resizeRowsToContents);
    };
    setUpList(m_ShortcutsTableView, m_ShortcutsProxy, &monitor.shortcuts(), true);
    setUpList(m_ConnectionsTableView, m_ConnectionsProxy, &monitor.connections(), true);
    setUpList(m_CookiesTableView, m_CookiesProxy, CookiesManager::instance()->model(), false);
    setUpList(m_TerminalsTableView, m_TerminalsProxy, &monitor.terminals(), true);

    connect(m_ShortcutsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MOX::onShortcutsTableViewSelectionChanged);
    const auto watch = [this](QSortFilterProxyModel &proxy, QTableView *view,
                              void (MOX::*update)()) {
        connect(&proxy, &QAbstractItemModel::rowsInserted, this, update);
        connect(&proxy, &QAbstractItemModel::rowsRemoved, this, update);
        connect(&proxy, &QAbstractItemModel::modelReset, this, update);
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, update);
    };
    watch(m_ConnectionsProxy, m_ConnectionsTableView, &MOX::updateConnectionsButtons);
    watch(m_CookiesProxy, m_CookiesTableView, &MOX::updateCookiesButtons);
    watch(m_TerminalsProxy, m_TerminalsTableView, &MOX::updateTerminalsButtons);
    // A face shown for the selected session follows its row's changes.
    connect(&m_TerminalsProxy, &QAbstractItemModel::dataChanged, this,
            &MOX::updateTerminalsButtons);

    connect(m_AdminStartPushButton, &QPushButton::clicked, m_StartPushButton,
            &QPushButton::clicked);

    setupDebugPage();
    loadOptions();
    on_m_LoggingLineEdit_textChanged(m_LoggingLineEdit->text());
    // A window opened while a session is recorded shows that recording.
    if (monitor.isRecording())
        loggingRecord(monitor.recordingFile());

    onShortcutsTableViewSelectionChanged();
    updateConnectionsButtons();
    updateCookiesButtons();
    updateTerminalsButtons();

    equalizeWidths();
    adjustSize();

    m_ShortcutsPushButton->setChecked(true);
    m_ShortcutsPushButton->setFocus();

    installEventFilter(this);
    for (QAbstractButton *button : m_PageGroup.buttons())
        button->installEventFilter(this);

    setAttribute(Qt::WA_DeleteOnClose);
    restoreWindowState();

    m_LanguageSelectionComboBox->setEnabled(!m_UseSystemLanguageCheckBox->isChecked() &&
                                            !(monitor.modeFlags() & Monitor::qaMode));
    m_UseSystemLanguageCheckBox->setChecked(monitor.modeFlags() & Monitor::useSystemLanguage);
    m_UseSystemLanguageCheckBox->setEnabled(!(monitor.modeFlags() & Monitor::qaMode));
    m_UseDarkModeCheckBox->setChecked(monitor.modeFlags() & Monitor::useDarkMode);
}

MOX::~MOX()
{
    // Outside administration mode the editing column belongs to no layout.
    if (m_ShortcutCommandLayout && m_ShortcutsPage->layout()->indexOf(m_ShortcutCommandLayout) < 0)
        delete m_ShortcutCommandLayout;
    Monitor &monitor = Monitor::instance();
    if (monitor.windows().contains(this)) {
        disconnect(&monitor, &Monitor::debugChanged, this, &MOX::setDebugMode);
        disconnect(&monitor, &Monitor::adminChanged, this, &MOX::setAdminMode);
        // Views leave the models before the proxies go.
        for (QTableView *view : {static_cast<QTableView *>(m_ShortcutsTableView),
                                 m_ConnectionsTableView, m_CookiesTableView, m_TerminalsTableView})
            view->setModel(nullptr);
        if (startedAsAutomationServer())
            QMetaObject::invokeMethod(&monitor, "endMonitor", Qt::QueuedConnection);
        monitor.unregisterWindow(this);
    }
}

void MOX::setButtonsStyle(int style)
{
    m_MonitorButtonsStyle = style;
    applyButtonsStyle();
}

QString MOX::modelText(const QAbstractItemModel &model)
{
    QStringList titles;
    for (int column = 0; column < model.columnCount(); ++column)
        titles << model.headerData(column, Qt::Horizontal).toString();
    QStringList lines{titles.join(QLatin1Char('|'))};
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        lines << cells.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('\n'));
}

void MOX::setWizardRunner(WizardRunner runner)
{
    wizardRunner() = std::move(runner);
}

void MOX::setExportQuestion(ExportQuestion question)
{
    exportQuestion() = std::move(question);
}

template<typename Change>
void MOX::changeProperty(const char *name, Change change)
{
    if (!requestPropertyChange(name))
        return;
    change(Monitor::instance());
    propertyChanged(name);
}

// --- reading ---

QString MOX::srvUrl() const
{
    return Monitor::instance().srvUrl();
}

QString MOX::pictureUrl() const
{
    return Monitor::instance().pictureUrl();
}

QString MOX::appName() const
{
    return Monitor::instance().appName();
}

int MOX::port() const
{
    return Monitor::instance().port();
}

int MOX::applicationCount() const
{
    return Monitor::instance().connections().rowCount();
}

bool MOX::debug() const
{
    return Monitor::instance().isDebug();
}

bool MOX::admin() const
{
    return Monitor::instance().isAdmin();
}

QString MOX::listeningMode() const
{
    return Monitor::instance().listeningModeName();
}

QString MOX::proxy() const
{
    return Monitor::instance().proxy();
}

QString MOX::proxyMode() const
{
    return Monitor::instance().proxyMode();
}

QString MOX::PKCS12ClientCertificate() const
{
    return Monitor::instance().pkcs12Certificate();
}

QString MOX::KerberosREALM() const
{
    return Monitor::instance().kerberosRealm();
}

QString MOX::forcedUserName() const
{
    return Monitor::instance().forcedUserName();
}

int MOX::PingTimeOut() const
{
    return Monitor::instance().pingTimeout();
}

QString MOX::shortcuts() const
{
    return modelText(Monitor::instance().shortcuts());
}

QString MOX::VMConnections() const
{
    return modelText(Monitor::instance().connections());
}

QString MOX::terminalConnections() const
{
    return modelText(Monitor::instance().terminals());
}

QString MOX::CryptoAPISearch() const
{
    return Monitor::instance().cryptoAPISearch();
}

// --- setting ---

void MOX::setSrvUrl(const QString &srvUrl)
{
    changeProperty("srvUrl", [&](Monitor &monitor) { monitor.setSrvUrl(srvUrl); });
}

void MOX::setPictureUrl(const QString &pictureUrl)
{
    changeProperty("pictureUrl", [&](Monitor &monitor) { monitor.setPictureUrl(pictureUrl); });
}

void MOX::setAppName(const QString &appName)
{
    changeProperty("appName",
                   [&](Monitor &monitor) { monitor.startAutomationApplication(appName); });
}

void MOX::setPort(int port)
{
    changeProperty("port", [&](Monitor &monitor) { monitor.startListening(port, false, false); });
}

void MOX::setDebug(bool debug)
{
    changeProperty("debug", [&](Monitor &monitor) { monitor.setDebug(debug); });
}

void MOX::setAdmin(bool admin)
{
    changeProperty("admin", [&](Monitor &monitor) { monitor.setAdmin(admin); });
}

void MOX::setProxy(const QString &_proxy)
{
    const QString proxy =
        _proxy.startsWith(QLatin1String("http")) ? _proxy : QStringLiteral("http://%1").arg(_proxy);
    changeProperty("proxy", [&](Monitor &monitor) { monitor.setProxy(proxy); });
}

void MOX::setProxyMode(const QString &proxyMode)
{
    changeProperty("proxyMode", [&](Monitor &monitor) { monitor.setProxyMode(proxyMode); });
}

void MOX::setPKCS12ClientCertificate(const QString &PKCS12ClientCertificate)
{
    changeProperty("PKCS12ClientCertificate", [&](Monitor &monitor) {
        monitor.setPkcs12Certificate(PKCS12ClientCertificate);
    });
}

void MOX::setKerberosREALM(const QString &KerberosREALM)
{
    changeProperty("KerberosREALM",
                   [&](Monitor &monitor) { monitor.setKerberosRealm(KerberosREALM); });
}

void MOX::setForcedUserName(const QString &forcedUserName)
{
    changeProperty("forcedUserName",
                   [&](Monitor &monitor) { monitor.setForcedUserName(forcedUserName); });
}

void MOX::setPingTimeOut(int pingTimeOut)
{
    changeProperty("pingTimeOut",
                   [&](Monitor &monitor) { monitor.setFixedPingTimeout(pingTimeOut); });
}

void MOX::setCryptoAPISearch(const QString &cryptoAPISearch)
{
    changeProperty("cryptoAPISearch",
                   [&](Monitor &monitor) { monitor.setCryptoAPISearch(cryptoAPISearch); });
}

void MOX::setListeningMode(const QString &listeningMode)
{
    changeProperty("listeningMode",
                   [&](Monitor &monitor) { monitor.setListeningMode(listeningMode); });
}

// --- modes ---

void MOX::setDebugMode(bool debug)
{
    if (m_DebugPushButton->isVisibleTo(this) == debug)
        return;
    if (!debug && m_PageStackedWidget->currentWidget() == m_DebugPage)
        m_ShortcutsPushButton->click();
    m_DebugPushButton->setVisible(debug);
    if (!debug)
        m_PageStackedWidget->removeWidget(m_DebugPage);
    else if (m_PageStackedWidget->indexOf(m_DebugPage) < 0)
        m_PageStackedWidget->addWidget(m_DebugPage);
    Monitor &monitor = Monitor::instance();
    if (monitor.isDebug() != debug)
        monitor.setDebug(debug);
}

void MOX::setAdminMode(bool admin)
{
    if (m_OptionsPushButton->isVisibleTo(this) == admin)
        return;
    if (!admin && m_PageStackedWidget->currentWidget() == m_OptionsPage)
        m_ShortcutsPushButton->click();
    for (QWidget *widget : {static_cast<QWidget *>(m_OptionsPushButton),
                            static_cast<QWidget *>(m_ShortcutsNewPushButton),
                            static_cast<QWidget *>(m_ShortcutsEditPushButton),
                            static_cast<QWidget *>(m_ShortcutsDeletePushButton),
                            static_cast<QWidget *>(m_ShortcutsDuplicatePushButton),
                            static_cast<QWidget *>(m_AdminStartPushButton)})
        widget->setVisible(admin);
    QLayout *pageLayout = m_ShortcutsPage->layout();
    const bool shortcutsCurrent = m_PageStackedWidget->currentWidget() == m_ShortcutsPage;
    if (admin || !shortcutsCurrent) {
        m_StartPushButton->hide();
        if (!admin) {
            pageLayout->removeItem(m_ShortcutCommandLayout);
            m_PageStackedWidget->removeWidget(m_OptionsPage);
        } else if (m_PageStackedWidget->indexOf(m_OptionsPage) < 0) {
            if (pageLayout->indexOf(m_ShortcutCommandLayout) < 0)
                pageLayout->addItem(m_ShortcutCommandLayout);
            m_PageStackedWidget->addWidget(m_OptionsPage);
        }
    } else {
        m_StartPushButton->show();
        pageLayout->removeItem(m_ShortcutCommandLayout);
        m_PageStackedWidget->removeWidget(m_OptionsPage);
    }
    Monitor &monitor = Monitor::instance();
    if (monitor.isAdmin() != admin)
        monitor.setAdmin(admin);
}

// --- frame ---

void MOX::showPage(QPushButton *button, QWidget *page, bool checked)
{
    if (!checked)
        return;
    m_PageStackedWidget->setCurrentWidget(page);
    m_PageGroupBox->setTitle(button->toolTip());
    if (button == m_ShortcutsPushButton)
        m_StartPushButton->setVisible(m_AdminStartPushButton->isHidden());
    else
        m_StartPushButton->hide();
}

void MOX::on_m_ShortcutsPushButton_toggled(bool checked)
{
    showPage(m_ShortcutsPushButton, m_ShortcutsPage, checked);
}

void MOX::on_m_ConnectionsPushButton_toggled(bool checked)
{
    showPage(m_ConnectionsPushButton, m_ConnectionsPage, checked);
}

void MOX::on_m_TerminalsPushButton_toggled(bool checked)
{
    showPage(m_TerminalsPushButton, m_TerminalsPage, checked);
}

void MOX::on_m_OptionsPushButton_toggled(bool checked)
{
    if (checked)
        fillDefaultReportPrinter();
    showPage(m_OptionsPushButton, m_OptionsPage, checked);
    if (checked)
        onOptionsPageShown(m_OptionsTabWidget->currentWidget());
}

void MOX::on_m_DebugPushButton_toggled(bool checked)
{
    showPage(m_DebugPushButton, m_DebugPage, checked);
}

void MOX::on_m_QuitPushButton_clicked()
{
    QTimer::singleShot(0, &Monitor::instance(), &Monitor::checkBeforeEnd);
}

void MOX::on_m_AboutPushButton_clicked()
{
    Monitor::instance().showAboutBox();
}

void MOX::reloadLanguage()
{
    Monitor &monitor = Monitor::instance();
    monitor.loadTranslations();
    WWebEngineProfile::setAcceptLanguage(monitor.language());
    monitor.applySpellCheckSettings();
}

void MOX::on_m_LanguageSelectionComboBox_currentIndexChanged(int index)
{
    const char *key = QMetaEnum::fromType<Monitor::Language>().key(index);
    if (!key)
        return;
    Monitor::instance().setLanguage(QString::fromLatin1(key));
    reloadLanguage();
}

void MOX::on_m_UseSystemLanguageCheckBox_stateChanged(int)
{
    const bool checked = m_UseSystemLanguageCheckBox->isChecked();
    Monitor::instance().setUseSystemLanguage(checked);
    reloadLanguage();
    m_LanguageSelectionComboBox->setEnabled(!checked &&
                                            !(Monitor::instance().modeFlags() & Monitor::qaMode));
}

void MOX::on_m_UseDarkModeCheckBox_stateChanged(int)
{
    // The Omnivue windows follow the flag when they are made.
    Monitor::instance().setUseDarkMode(m_UseDarkModeCheckBox->isChecked());
}

void MOX::on_m_OptionsTabWidget_currentChanged(int index)
{
    onOptionsPageShown(m_OptionsTabWidget->widget(index));
}

void MOX::onOptionsPageShown(QWidget *page)
{
    if (page != m_Securitytab)
        return;
    m_ManagePasswordsPushButton->setEnabled(
        !SettingsManager::instance().storedPasswordKeys().isEmpty());
    m_ManageKnownHostsPushButton->setEnabled(
        !AuthorizedHostsManager::instance()->hosts().isEmpty());
}

void MOX::updateWindowTitle()
{
    const Monitor &monitor = Monitor::instance();
    QString text = DataNames::productName + tr(" - port: ");
    switch (monitor.listeningMode()) {
    case Monitor::NONE:
        text += tr("none");
        break;
    case Monitor::ANY:
        text += QString::number(monitor.port()) + tr(" (any)");
        break;
    case Monitor::LOOPBACK:
        text += QString::number(monitor.port()) + tr(" (local)");
        break;
    default:
        text += QString::number(monitor.port()) + tr(" (auto)");
        break;
    }
    setWindowTitle(text);
}

void MOX::applyButtonsStyle()
{
    const int style = m_MonitorButtonsStyle;
    for (qsizetype i = m_StyledButtons.size() - 1; i >= 0; --i) {
        QPushButton *button = m_StyledButtons.at(i);
        if (style == 1 || style == 2) {
            button->setFlat(style == 2);
            button->setIcon(m_ButtonIcons.value(button));
            button->setIconSize(style == 2 ? QSize(24, 24) : QSize(20, 20));
            const QString text = m_ButtonTexts.value(button);
            button->setText(text);
            if (text.isEmpty())
                button->setMaximumSize(32, 32);
        } else {
            button->setFlat(false);
            button->setIcon(QIcon());
            if (button->text().isEmpty())
                button->setText(button->toolTip());
            button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
    }
    // Its word follows the selected terminal, not the form.
    updateTerminalsButtons();
    equalizeWidths();
}

void MOX::equalizeWidths()
{
    int widest = 0;
    for (QWidget *widget : std::as_const(m_AlignedWidgets)) {
        widget->setMinimumWidth(0);
        widest = std::max(widest, widget->sizeHint().width());
    }
    for (QWidget *widget : std::as_const(m_AlignedWidgets))
        widget->setMinimumWidth(widest);
    widest = 0;
    for (QPushButton *button : std::as_const(m_ListCommandButtons)) {
        button->setMinimumWidth(0);
        widest = std::max(widest, button->sizeHint().width());
    }
    for (QPushButton *button : std::as_const(m_ListCommandButtons)) {
        button->setMinimumWidth(widest);
        button->setStyleSheet(
            button->icon().isNull() ? QString() : QStringLiteral("QPushButton{text-align:left;}"));
    }
    m_ShortcutsTableView->resizeRowsToContents();
}

void MOX::saveWindowState()
{
    SettingsManager &settings = SettingsManager::instance();
    if (!settings.isWritable())
        return;
    const auto put = [&settings](const char *key, const QVariant &value) {
        settings.QSettings::setValue(QLatin1String("/Monitor/") + QLatin1String(key), value);
    };
    put("width", width());
    put("height", height());
    put("x", frameGeometry().x());
    put("y", frameGeometry().y());
    put("ShortcutsTable", m_ShortcutsTableView->horizontalHeader()->saveState());
    put("TerminalsTable", m_TerminalsTableView->horizontalHeader()->saveState());
    put("ConnectionsTable", m_ConnectionsTableView->horizontalHeader()->saveState());
    put("ConnectionsTableVersion", 4);
    put("CookiesTable", m_CookiesTableView->horizontalHeader()->saveState());
    put("lastLoggingFile", m_LoggingLineEdit->text());
    put("wpkPathLogging", m_WPKLoggingLineEdit->text());
}

void MOX::restoreWindowState()
{
    const QSettings &settings = SettingsManager::instance();
    // Stored values of the wrong type read as absent.
    const auto number = [&settings](const char *key) {
        const QVariant value = settings.value(QLatin1String("/Monitor/") + QLatin1String(key));
        bool ok = false;
        const int result = value.toInt(&ok);
        return ok ? result : -1;
    };
    const auto bytes = [&settings](const char *key) {
        const QVariant value = settings.value(QLatin1String("/Monitor/") + QLatin1String(key));
        return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
    };
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        const int w = number("width");
        const int h = number("height");
        if (w >= 0 && h >= 0)
            resize(std::min(w, area.width()), std::min(h, area.height()));
        int x = number("x");
        int y = number("y");
        if (x >= 0 && y >= 0) {
            if (y < area.top() || y + height() > area.bottom())
                y = area.top();
            if (x < area.left() || x + width() > area.right())
                x = area.left();
            move(x, y);
        }
    }
    const QByteArray shortcuts = bytes("ShortcutsTable");
    if (!shortcuts.isEmpty())
        m_ShortcutsTableView->horizontalHeader()->restoreState(shortcuts);
    const QByteArray terminals = bytes("TerminalsTable");
    if (!terminals.isEmpty())
        m_TerminalsTableView->horizontalHeader()->restoreState(terminals);
    const QByteArray connections = bytes("ConnectionsTable");
    if (!connections.isEmpty() && number("ConnectionsTableVersion") == 4)
        m_ConnectionsTableView->horizontalHeader()->restoreState(connections);

    const QString code = Monitor::instance().language();
    const QMetaEnum languages = QMetaEnum::fromType<Monitor::Language>();
    const int value = languages.keyToValue(code.toLatin1().constData());
    QString reduced = code;
    reduced.replace(QRegularExpression(QStringLiteral("(.*)(_|-).*")), QStringLiteral("\\1"));
    int entry = value;
    if (!reduced.isEmpty() && value == -1) {
        entry = Monitor::en_US;
        for (int i = 0; i < languages.keyCount(); ++i) {
            // The language part itself: "C" (no locale set) is in no
            // language's name, though a letter of "zh_CN".
            if (QString::fromLatin1(languages.key(i)).section(QLatin1Char('_'), 0, 0) == reduced) {
                entry = i;
                break;
            }
        }
    } else if (value == -1) {
        entry = Monitor::en_US;
    }
    // Selecting the entry is no choice of the user's: nothing reloads.
    const QSignalBlocker blocker(m_LanguageSelectionComboBox);
    m_LanguageSelectionComboBox->setCurrentIndex(entry);
}

// --- events ---

bool MOX::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QPushButton *>(watched);
    if (button && m_PageGroup.buttons().contains(button)) {
        if (!button->isChecked())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        default:
            return false;
        }
    }
    if (watched == this) {
        if (event->type() == QEvent::WindowActivate &&
            m_PageStackedWidget->currentWidget() == m_OptionsPage)
            onOptionsPageShown(m_OptionsTabWidget->currentWidget());
        else if (event->type() == QEvent::LanguageChange) {
            retranslateUi(this);
            updateWindowTitle();
            for (QPushButton *styled : std::as_const(m_StyledButtons))
                m_ButtonTexts.insert(styled, styled->text());
            for (QComboBox *box : {m_MonitorButtonsComboBox, m_DialogsButtonsComboBox}) {
                box->setItemText(0, tr("none"));
                box->setItemText(1, tr("with icons"));
                box->setItemText(2, tr("flat, with icons"));
            }
            // Without icons the buttons show their tool tips, new ones now.
            applyButtonsStyle();
            retranslateStateTexts();
        }
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MOX::retranslateStateTexts()
{
    // The title the page was shown with: its button's tool tip (the page's
    // accessible name is "Shortcut" where the button says "Shortcuts").
    if (QAbstractButton *page = m_PageGroup.checkedButton())
        m_PageGroupBox->setTitle(page->toolTip());
    showConsoleLevel(m_ConsoleLevelSlider->value());
    for (QLineEdit *edit : {m_DefaultFontLineEdit, m_MonospaceFontLineEdit, m_ReportFontUseLineEdit,
                            m_ReportPrinterUseLineEdit})
        if (!edit->text().isEmpty())
            edit->setToolTip(edit->text());
    updateTerminalsButtons();
}

void MOX::closeEvent(QCloseEvent *event)
{
    saveWindowState();
    if (Monitor::instance().hasShownTrayIcon()) {
        QMainWindow::closeEvent(event);
        return;
    }
    // Without a tray the window is the program: the Monitor decides, asking
    // while applications run.
    event->ignore();
    Monitor::instance().checkBeforeEnd();
}

void MOX::restartOptionsTimer()
{
    if (m_OptionsTimer) {
        killTimer(m_OptionsTimer);
        m_OptionsTimer = 0;
    }
    delete m_OptionsProgressBar;
    m_OptionsTimer = startTimer(50, Qt::CoarseTimer);
}

void MOX::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_OptionsTimer || m_OptionsTimer == 0) {
        QMainWindow::timerEvent(event);
        return;
    }
    if (!m_OptionsProgressBar) {
        m_OptionsProgressBar = new QProgressBar(m_AdvancedTab);
        m_OptionsProgressBar->setObjectName(QStringLiteral("m_AdvancedProgressBar"));
        m_OptionsProgressBar->setValue(0);
        m_OptionsProgressBar->setTextVisible(false);
        m_AdvancedTab->layout()->addWidget(m_OptionsProgressBar);
        return;
    }
    const int value = m_OptionsProgressBar->value() + 10;
    if (value <= 100) {
        m_OptionsProgressBar->setValue(value);
        return;
    }
    killTimer(m_OptionsTimer);
    m_OptionsTimer = 0;
    delete m_OptionsProgressBar;
}

// --- shortcuts page ---

QList<int> MOX::selectedRows(const QTableView *view)
{
    QList<int> rows;
    if (!view->selectionModel())
        return rows;
    for (const QModelIndex &index : view->selectionModel()->selectedRows(0))
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

Shortcut *MOX::shortcutAtViewRow(int row) const
{
    const QModelIndex source = m_ShortcutsProxy.mapToSource(m_ShortcutsProxy.index(row, 0));
    return source.isValid() ? Monitor::instance().shortcuts().shortcutAt(source.row()) : nullptr;
}

Shortcut *MOX::runWizard(Shortcut *input)
{
    if (const WizardRunner runner = wizardRunner())
        return runner(input, this);
    ShortcutWizard wizard(input, this);
    if (wizard.exec() != QDialog::Accepted)
        return nullptr;
    Shortcut *result = wizard.resultShortcut();
    return result == input ? nullptr : result;
}

void MOX::selectShortcut(const QString &name)
{
    const QModelIndex source = Monitor::instance().shortcuts().indexByName(name);
    const QModelIndex index = m_ShortcutsProxy.mapFromSource(source);
    if (index.isValid())
        m_ShortcutsTableView->setCurrentIndex(index);
}

void MOX::queueWarning(const QString &suffix, const QString &text, QMessageBox::Icon icon)
{
    MessageBoxManager::instance()->enqueue(title(suffix), text, this, icon, QMessageBox::Ok,
                                           QMessageBox::NoButton, nullptr);
}

void MOX::onShortcutsTableViewSelectionChanged()
{
    const bool selected = !selectedRows(m_ShortcutsTableView).isEmpty();
    for (QPushButton *button :
         {m_ShortcutsDeletePushButton, m_ShortcutsEditPushButton, m_ShortcutsDuplicatePushButton,
          m_StartPushButton, m_AdminStartPushButton})
        button->setEnabled(selected);
}

void MOX::on_m_ShortcutsTableView_customContextMenuRequested(const QPoint &position)
{
    auto *menu = new QMenu(m_PageGroupBox->title(), m_ShortcutsTableView);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto entry = [this, menu](QPushButton *button, void (MOX::*slot)()) {
        QAction *action = menu->addAction(button->icon(), button->text(), this, slot);
        action->setEnabled(button->isEnabled());
    };
    const bool admin = m_OptionsPushButton->isVisibleTo(this);
    if (admin) {
        entry(m_ShortcutsNewPushButton, &MOX::on_m_ShortcutsNewPushButton_clicked);
        entry(m_ShortcutsDeletePushButton, &MOX::on_m_ShortcutsDeletePushButton_clicked);
        entry(m_ShortcutsEditPushButton, &MOX::on_m_ShortcutsEditPushButton_clicked);
        entry(m_ShortcutsDuplicatePushButton, &MOX::on_m_ShortcutsDuplicatePushButton_clicked);
        menu->addSeparator();
    }
    entry(m_StartPushButton, &MOX::on_m_StartPushButton_clicked);
    if (admin) {
        menu->addSeparator();
        QAction *import = menu->addAction(QIcon(QStringLiteral(":/MOX/previous.svg")),
                                          tr("Import..."), this, &MOX::importShortcuts);
        import->setEnabled(m_ShortcutsNewPushButton->isEnabled());
        QAction *exportAction = menu->addAction(QIcon(QStringLiteral(":/MOX/next.svg")),
                                                tr("Export..."), this, &MOX::exportShortcuts);
        exportAction->setEnabled(m_ShortcutsDeletePushButton->isEnabled());
    }
    menu->popup(m_ShortcutsTableView->viewport()->mapToGlobal(position));
}

void MOX::on_m_ShortcutsTableView_activated(const QModelIndex &index)
{
    if (index.isValid())
        Monitor::instance().startShortcutAt(sourceRow(m_ShortcutsProxy, index.row()));
}

void MOX::on_m_StartPushButton_clicked()
{
    const QList<int> rows = selectedRows(m_ShortcutsTableView);
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        if (!Monitor::instance().startShortcutAt(sourceRow(m_ShortcutsProxy, rows.at(i))))
            return;
    }
}

void MOX::on_m_ShortcutsNewPushButton_clicked()
{
    Shortcut *created = runWizard(nullptr);
    if (!created)
        return;
    ShortcutsModel &model = Monitor::instance().shortcuts();
    model.setShortcut(created, created);
    const QString name = created->name();
    model.saveAll();
    QTimer::singleShot(0, &Monitor::instance(), &Monitor::realUpdateTrayMenu);
    m_ShortcutsTableView->clearSelection();
    selectShortcut(name);
    m_ShortcutsTableView->setFocus();
}

void MOX::on_m_ShortcutsDeletePushButton_clicked()
{
    const QList<int> rows = selectedRows(m_ShortcutsTableView);
    if (rows.isEmpty())
        return;
    const bool one = rows.size() == 1;
    const QMessageBox::StandardButton answer = MessageBoxManager::instance()->exec(
        title(one ? tr(" - Delete shortcut") : tr(" - Delete shortcuts")),
        one ? tr("Are you sure to delete the selected shortcut ?")
            : tr("Are you sure to delete the selected shortcuts ?"),
        this, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        m_ShortcutsProxy.removeRow(rows.at(i));
    Monitor::instance().shortcuts().saveAll();
    QTimer::singleShot(0, &Monitor::instance(), &Monitor::realUpdateTrayMenu);
}

void MOX::on_m_ShortcutsEditPushButton_clicked()
{
    ShortcutsModel &model = Monitor::instance().shortcuts();
    // The rows are read once: each is mapped to the model when handled, after
    // the previous replacement.
    QList<Shortcut *> shortcuts;
    for (int row : selectedRows(m_ShortcutsTableView))
        shortcuts.append(shortcutAtViewRow(row));
    QString name;
    bool accepted = false;
    for (qsizetype i = shortcuts.size() - 1; i >= 0; --i) {
        Shortcut *shortcut = shortcuts.at(i);
        if (!shortcut || !model.shortcuts().contains(shortcut))
            continue;
        bool duplicated = false;
        if (!shortcut->inSettings() && !ConfigurationManager::instance().ensureWritable()) {
            queueWarning(tr(" - Edit shortcut"),
                         tr("The configuration file is not writable. The edited shortcut will be "
                            "duplicated and stored locally in settings."));
            shortcut = model.duplicate(shortcut);
            duplicated = true;
            if (!shortcut)
                continue;
        }
        Shortcut *edited = runWizard(shortcut);
        if (edited) {
            name = edited->name();
            model.setShortcut(shortcut, edited);
            accepted = true;
            continue;
        }
        if (duplicated) {
            model.setShortcut(shortcut, nullptr);
            continue;
        }
        // Cancelled: what was accepted before is kept, and saved so that
        // quitting does not lose it.
        if (accepted) {
            model.saveAll();
            QTimer::singleShot(0, &Monitor::instance(), &Monitor::realUpdateTrayMenu);
        }
        m_ShortcutsTableView->setFocus();
        return;
    }
    model.saveAll();
    QTimer::singleShot(0, &Monitor::instance(), &Monitor::realUpdateTrayMenu);
    if (!name.isEmpty())
        selectShortcut(name);
    m_ShortcutsTableView->setFocus();
}

void MOX::on_m_ShortcutsDuplicatePushButton_clicked()
{
    ShortcutsModel &model = Monitor::instance().shortcuts();
    const QList<int> rows = selectedRows(m_ShortcutsTableView);
    const bool writable = ConfigurationManager::instance().ensureWritable();
    const QString warning = tr("The configuration file is not writable. The duplicated shortcut "
                               "will be stored locally in settings.");
    QString name;
    if (rows.size() == 1) {
        Shortcut *shortcut = shortcutAtViewRow(rows.first());
        if (!shortcut)
            return;
        if (!shortcut->inSettings() && !writable)
            queueWarning(tr(" - Duplicate shortcut"), warning);
        Shortcut *copy = model.duplicate(shortcut);
        if (!copy)
            return;
        Shortcut *completed = runWizard(copy);
        if (!completed) {
            model.setShortcut(copy, nullptr);
            m_ShortcutsTableView->setFocus();
            QTimer::singleShot(0, &Monitor::instance(), &Monitor::realUpdateTrayMenu);
            return;
        }
        name = completed->name();
        model.setShortcut(copy, completed);
    } else {
        QList<Shortcut *> shortcuts;
        for (int row : rows)
            shortcuts.append(shortcutAtViewRow(row));
        bool warned = false;
        for (qsizetype i = shortcuts.size() - 1; i >= 0; --i) {
            Shortcut *shortcut = shortcuts.at(i);
            if (!shortcut)
                continue;
            if (!warned && !shortcut->inSettings() && !writable) {
                queueWarning(tr(" - Duplicate shortcut"), warning);
                warned = true;
            }
            if (Shortcut *copy = model.duplicate(shortcut))
                name = copy->name();
        }
    }
    model.saveAll();
    QTimer::singleShot(0, &Monitor::instance(), &Monitor::realUpdateTrayMenu);
    if (!name.isEmpty())
        selectShortcut(name);
    m_ShortcutsTableView->setFocus();
}

void MOX::importShortcuts()
{
    DialogRunner::FileRequest request;
    request.kind = DialogRunner::FileKind::OpenFiles;
    request.parent = this;
    request.title = tr("Choose a shortcut file");
    request.directory = QCoreApplication::applicationDirPath();
    request.filter = tr("Shortcut (*.mox)");
    const QStringList files = DialogRunner::runFileDialog(request);
    ShortcutsModel &model = Monitor::instance().shortcuts();
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        const QStringList refused = model.importFiles({files.at(i)});
        if (!refused.isEmpty())
            queueWarning(tr(" - Import shortcut"),
                         tr("The shortcut file %1 cannot be imported. Please check your shortcut "
                            "file.")
                             .arg(files.at(i)),
                         QMessageBox::Critical);
    }
}

void MOX::exportShortcuts()
{
    DialogRunner::FileRequest request;
    request.kind = DialogRunner::FileKind::SaveFile;
    request.parent = this;
    request.title = tr("Choose a new shortcut file");
    request.directory = QCoreApplication::applicationDirPath();
    request.filter = tr("Shortcut (*.mox)");
    request.confirmOverwrite = false;
    const QStringList answer = DialogRunner::runFileDialog(request);
    if (answer.isEmpty() || answer.first().isEmpty())
        return;
    QString file = answer.first();
    const QFileInfo info(file);
    if (info.exists() && info.isFile() && info.isWritable()) {
        ExportChoice choice = ExportChoice::Cancel;
        if (const ExportQuestion question = exportQuestion()) {
            choice = question(this);
        } else {
            QMessageBox box(QMessageBox::Question, title(tr(" - Export shortcut")),
                            tr("The file already exist. Would you like to merge or overwrite the "
                               "shortcut file ?"),
                            QMessageBox::Cancel, this);
            QPushButton *merge = box.addButton(tr("Merge"), QMessageBox::YesRole);
            QPushButton *overwrite = box.addButton(tr("Overwrite"), QMessageBox::YesRole);
            box.exec();
            if (box.clickedButton() == merge)
                choice = ExportChoice::Merge;
            else if (box.clickedButton() == overwrite)
                choice = ExportChoice::Overwrite;
        }
        if (choice == ExportChoice::Cancel)
            return;
        // A file that stays takes the shortcuts beside its own.
        if (choice == ExportChoice::Overwrite && !QFile::remove(file))
            queueWarning(tr(" - Export shortcut"),
                         tr("The existing shortcut file cannot be overwritten. Please check your "
                            "file permission and retry."));
    }

    QModelIndexList sources;
    const QList<int> rows = selectedRows(m_ShortcutsTableView);
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const QModelIndex source =
            m_ShortcutsProxy.mapToSource(m_ShortcutsProxy.index(rows.at(i), 0));
        if (source.isValid())
            sources.prepend(source);
    }
    if (!file.endsWith(QLatin1String(".mox")))
        file += QLatin1String(".mox");
    if (sources.isEmpty())
        return;
    if (!Monitor::instance().shortcuts().exportToFile(file, sources))
        queueWarning(tr(" - Export shortcut"),
                     tr("One or more shortcuts cannot be exported. Please check your file "
                        "permission and retry."));
}

// --- connections, cookies and terminals ---

namespace {

QAction *menuEntry(QMenu *menu, QPushButton *button, QObject *receiver, std::function<void()> slot)
{
    QAction *action = menu->addAction(button->icon(), button->text(), receiver, std::move(slot));
    action->setEnabled(button->isEnabled());
    return action;
}

} // namespace

void MOX::updateConnectionsButtons()
{
    const bool rows = m_ConnectionsProxy.rowCount() > 0;
    const bool selected = rows && !selectedRows(m_ConnectionsTableView).isEmpty();
    m_ConnectionsCloseAllPushButton->setEnabled(rows);
    m_ConnectionsSwitchPushButton->setEnabled(selected);
    m_ConnectionsClosePushButton->setEnabled(selected);
}

void MOX::on_m_ConnectionsSwitchPushButton_clicked()
{
    const QList<int> rows = selectedRows(m_ConnectionsTableView);
    const ConnectionsModel &connections = Monitor::instance().connections();
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const int row = sourceRow(m_ConnectionsProxy, rows.at(i));
        if (row >= 0 && row < connections.m_Rows.size())
            CFEAui::raiseApplication(connections.m_Rows.at(row).id);
    }
}

void MOX::on_m_ConnectionsClosePushButton_clicked()
{
    if (MessageBoxManager::instance()->exec(
            title(tr(" - Close connection")),
            tr("The application is still running. Are you sure to close this application ?"), this,
            QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
            QMessageBox::No) != QMessageBox::Yes)
        return;
    // Read after the question: an application may have ended meanwhile.
    const QList<int> rows = selectedRows(m_ConnectionsTableView);
    const ConnectionsModel &connections = Monitor::instance().connections();
    QList<int> numbers;
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const int row = sourceRow(m_ConnectionsProxy, rows.at(i));
        if (row >= 0 && row < connections.m_Rows.size())
            numbers.append(connections.m_Rows.at(row).id);
    }
    for (int number : std::as_const(numbers)) {
        if (CFEAui *frontEnd = CFEAui::frontEnd(number))
            frontEnd->tryTerminate();
    }
}

void MOX::on_m_ConnectionsCloseAllPushButton_clicked()
{
    if (MessageBoxManager::instance()->exec(
            title(tr(" - Close all connections")),
            tr("The applications are still running. Are you sure to close all applications ?"),
            this, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
            QMessageBox::No) != QMessageBox::Yes)
        return;
    Monitor::instance().terminateAllApplications();
}

void MOX::on_m_ConnectionsTableView_doubleClicked(const QModelIndex &index)
{
    const int row = sourceRow(m_ConnectionsProxy, index.row());
    const ConnectionsModel &connections = Monitor::instance().connections();
    if (row >= 0 && row < connections.m_Rows.size())
        CFEAui::raiseApplication(connections.m_Rows.at(row).id);
}

void MOX::openConnectionDebugTree()
{
    Monitor &monitor = Monitor::instance();
    if (!monitor.isDebug())
        return;
    const QList<int> rows = selectedRows(m_ConnectionsTableView);
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const int row = sourceRow(m_ConnectionsProxy, rows.at(i));
        if (row < 0 || row >= monitor.connections().m_Rows.size())
            continue;
        const int number = monitor.connections().m_Rows.at(row).id;
        CFEAui *frontEnd = CFEAui::frontEnd(number);
        if (frontEnd && frontEnd->view())
            frontEnd->view()->showModelTreeViewer(number);
    }
}

void MOX::openConnectionWidgetTree() {}

void MOX::on_m_ConnectionsTableView_customContextMenuRequested(const QPoint &position)
{
    auto *menu = new QMenu(m_PageGroupBox->title(), m_ConnectionsTableView);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menuEntry(menu, m_ConnectionsSwitchPushButton, this,
              [this] { on_m_ConnectionsSwitchPushButton_clicked(); });
    menuEntry(menu, m_ConnectionsClosePushButton, this,
              [this] { on_m_ConnectionsClosePushButton_clicked(); });
    menuEntry(menu, m_ConnectionsCloseAllPushButton, this,
              [this] { on_m_ConnectionsCloseAllPushButton_clicked(); });
    if (m_DebugPushButton->isVisibleTo(this)) {
        menu->addSeparator();
        QAction *tree = menu->addAction(m_ConsoleShowPushButton->icon(), tr("Debug tree"), this,
                                        &MOX::openConnectionDebugTree);
        tree->setEnabled(m_ConnectionsSwitchPushButton->isEnabled());
    }
    menu->popup(m_ConnectionsTableView->viewport()->mapToGlobal(position));
}

void MOX::updateCookiesButtons()
{
    const bool rows = m_CookiesProxy.rowCount() > 0;
    m_CookiesClearAllPushButton->setEnabled(rows);
    m_CookiesClearPushButton->setEnabled(rows && !selectedRows(m_CookiesTableView).isEmpty());
}

void MOX::on_m_CookiesClearPushButton_clicked()
{
    CookiesManager *manager = CookiesManager::instance();
    // The cookies as listed, taken before the first deletion moves rows.
    QList<QNetworkCookie> cookies;
    const QList<int> rows = selectedRows(m_CookiesTableView);
    const QList<QNetworkCookie> &listed = manager->model()->cookies();
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const int row = sourceRow(m_CookiesProxy, rows.at(i));
        if (row >= 0 && row < listed.size())
            cookies.append(listed.at(row));
    }
    for (const QNetworkCookie &cookie : std::as_const(cookies))
        manager->deleteCookie(cookie);
}

void MOX::on_m_CookiesClearAllPushButton_clicked()
{
    CookiesManager::instance()->clearCookies();
}

void MOX::updateTerminalsButtons()
{
    const bool rows = m_TerminalsProxy.rowCount() > 0;
    const QList<int> selected = selectedRows(m_TerminalsTableView);
    m_TerminalsCloseAllPushButton->setEnabled(rows);
    m_TerminalsHidePushButton->setEnabled(rows && !selected.isEmpty());
    m_TerminalsClosePushButton->setEnabled(rows && !selected.isEmpty());
    static const QIcon hideIcon(QStringLiteral(":/MOX/hide.svg"));
    static const QIcon showIcon(QStringLiteral(":/MOX/stop.svg"));
    bool shown = false;
    if (!selected.isEmpty()) {
        const MOXTerminal *terminal = Monitor::instance().terminals().terminalAt(
            sourceRow(m_TerminalsProxy, selected.first()));
        shown = terminal && terminal->isShown();
    }
    const QString text = shown ? tr("Hide") : tr("Show");
    m_TerminalsHidePushButton->setIcon(shown ? hideIcon : showIcon);
    m_TerminalsHidePushButton->setText(text);
    m_TerminalsHidePushButton->setToolTip(text);
}

void MOX::on_m_TerminalsHidePushButton_clicked()
{
    TerminalsModel &terminals = Monitor::instance().terminals();
    for (int row : selectedRows(m_TerminalsTableView)) {
        MOXTerminal *terminal = terminals.terminalAt(sourceRow(m_TerminalsProxy, row));
        if (!terminal)
            continue;
        terminal->setShown(!terminal->isShown());
        TerminalWindows::instance()->showWindow(terminal->terminalWindow(), terminal->isShown());
    }
    updateTerminalsButtons();
}

void MOX::on_m_TerminalsClosePushButton_clicked()
{
    if (MessageBoxManager::instance()->exec(
            title(tr(" - Close terminal")),
            tr("The terminal is still running. Are you sure to close this terminal ?"), this,
            QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
            QMessageBox::No) != QMessageBox::Yes)
        return;
    TerminalsModel &terminals = Monitor::instance().terminals();
    QList<MOXTerminal *> chosen;
    for (int row : selectedRows(m_TerminalsTableView)) {
        if (MOXTerminal *terminal = terminals.terminalAt(sourceRow(m_TerminalsProxy, row)))
            chosen.append(terminal);
    }
    for (MOXTerminal *terminal : std::as_const(chosen)) {
        const int row = terminals.rowOf(terminal);
        if (row >= 0)
            terminals.removeRow(row);
    }
    Monitor::instance().checkIdle();
}

void MOX::on_m_TerminalsCloseAllPushButton_clicked()
{
    if (MessageBoxManager::instance()->exec(
            title(tr(" - Close all terminals")),
            tr("The terminals are still running. Are you sure to close all terminals ?"), this,
            QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
            QMessageBox::No) != QMessageBox::Yes)
        return;
    Monitor::instance().closeAllTerminals();
    Monitor::instance().checkIdle();
}

void MOX::on_m_TerminalsTableView_customContextMenuRequested(const QPoint &position)
{
    auto *menu = new QMenu(m_PageGroupBox->title(), m_TerminalsTableView);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menuEntry(menu, m_TerminalsHidePushButton, this,
              [this] { on_m_TerminalsHidePushButton_clicked(); });
    menuEntry(menu, m_TerminalsClosePushButton, this,
              [this] { on_m_TerminalsClosePushButton_clicked(); });
    menuEntry(menu, m_TerminalsCloseAllPushButton, this,
              [this] { on_m_TerminalsCloseAllPushButton_clicked(); });
    menu->popup(m_TerminalsTableView->viewport()->mapToGlobal(position));
}

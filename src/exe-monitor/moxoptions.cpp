// The Options page of the connection-manager window: the options in force
// loaded into the controls, the change mask behind Apply and Restore, and
// Apply writing them back to config.xml and the settings store.
#include "common/datafolders.h"
#include "common/dialogrunner.h"
#include "common/filecachemanager.h"
#include "common/printertexts.h"
#include "config/configurationmanager.h"
#include "config/manageknownhosts.h"
#include "config/managepasswords.h"
#include "config/passwordstore.h"
#include "config/settingsmanager.h"
#include "connection/authorizedhostsmanager.h"
#include "controller/cfeaui.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/mox.h"
#include "printsystem.h"
#include "view/widget/ovwebengineview.h"
#include "view/widget/wswitch.h"
#include "view/widget/wwebengineprofile.h"

#include <QAbstractNetworkCache>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QUrl>

namespace {

// Used by parseRetryDelays when the text holds no digit at all, so an emptied field goes back to
// this scheme instead of storing an empty one.
const QString defaultRetryScheme = QStringLiteral("1;1;1;2;2;2;4;4;4");
const QString courierNew = QStringLiteral("Courier New");

ConfigurationManager &config()
{
    return ConfigurationManager::instance();
}

// "Courier New", or the fixed-pitch family that stands for it here.
QFont courierNewFont()
{
    return QFont(Monitor::instance().resolvedFamily(courierNew));
}

// Reads with the full path "Monitor/Fonts/" plus the name, while setFontKey passes "Fonts/" plus
// the name to setMonitorValue. A key renamed in one place has to be renamed in the other.
QVariant fontKey(const QString &name, const QVariant &defaultValue)
{
    return SettingsManager::instance().value(QLatin1String("Monitor/Fonts/") + name, defaultValue,
                                             nullptr, true);
}

// The font as it is, none of its properties taken from the application's
// font: the start-up font shown while an override is in force stays itself.
QFont wholeFont(QFont font)
{
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

void setFontKey(const QString &name, const QVariant &value)
{
    SettingsManager::instance().setMonitorValue(QLatin1String("Fonts/") + name, value);
}

// The text Apply stores for a proxy: a valid URL without its trailing
// slash, anything else with its blanks trimmed.
QString normalisedProxy(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed, QUrl::TolerantMode);
    if (trimmed.isEmpty() || !url.isValid())
        return trimmed;
    // Qt keeps the slash of a root path; the stored form never has one.
    QString result = url.toString();
    if (result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

void setRed(QWidget *widget, bool red, std::initializer_list<QPalette::ColorRole> roles)
{
    // Going back to normal installs the application's palette for this kind of widget, so any
    // other colour set on the widget itself is dropped as well.
    if (!red) {
        widget->setPalette(QApplication::palette(widget));
        return;
    }
    QPalette palette = widget->palette();
    // All three groups are coloured, so the text stays red while the window is inactive or the
    // widget is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role : roles)
            palette.setColor(group, role, Qt::red);
    }
    widget->setPalette(palette);
}

// The checked state belongs to the button inside the switch, so it is read from there.
bool switchOn(const WSwitch *widget)
{
    return widget->switchButton()->isChecked();
}

// The permission switches and the feature numbers they stand for, with the
// first mask bit of each.
struct Permission
{
    // A pointer to member instead of a widget, so that one constant table serves every MOX window;
    // it is resolved with this->*permission.widget.
    WSwitch *MOX::*widget;
    int feature;
    // Bit of m_ChangeMask owned by this switch. It can't be computed from the feature: feature 3
    // has bit 25, but feature 5 has bit 26, because feature 4 has no row.
    int bit;
    // Key under which Apply writes the switch to the configuration. With another text here, Apply
    // would write to another key and leave the old one as it was.
    const char *attribute;
};

// Feature 4 is left out on purpose: it has no switch, and Apply derives it from the audio and
// video capture switches. Loading, change tracking and storing all walk this table, so a new
// switch needs a row with a mask bit that nothing else uses.
const Permission permissions[] = {
    {&MOX::m_WebviewPermissionNotificationsSwitch, 0, 22, "permissionNotificationsSwitched"},
    {&MOX::m_WebviewPermissionGeolocationSwitch, 1, 23, "permissionGeolocationSwitched"},
    {&MOX::m_WebviewPermissionMediaAudioCaptureSwitch, 2, 24, "permissionAudioCaptureSwitched"},
    {&MOX::m_WebviewPermissionMediaVideoCaptureSwitch, 3, 25, "permissionVideoCaptureSwitched"},
    {&MOX::m_WebviewPermissionMouseLockSwitch, 5, 26, "permissionMouseLockingSwitched"},
    {&MOX::m_WebviewPermissionDesktopVideoCaptureSwitch, 6, 27,
     "permissionVideoOutputCaptureSwitched"},
    {&MOX::m_WebviewPermissionDesktopAudioVideoCaptureSwitch, 7, 28,
     "permissionAudioVideoOutputCaptureSwitched"},
};

} // namespace

// Collects each run of digits and joins the runs with semicolons, whatever stands between them.
// "1, 2 and 4" gives "1;2;4", "1.5" gives "1;5" and "-3" gives "3". Text without digits gives the
// default scheme, so the result is never empty.
QString parseRetryDelays(const QString &text)
{
    // Static, so the pattern is built once and not on each keystroke in the retries field.
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    QStringList runs;
    for (const QRegularExpressionMatch &match : digits.globalMatch(text))
        runs.append(match.captured());
    return runs.isEmpty() ? defaultRetryScheme : runs.join(QLatin1Char(';'));
}

// Reads the stored values into the m_Stored fields, which are the baselines for the change bits,
// and then lets the Restore handler put them into the controls. A new m_Stored field has to be
// filled before that last call, or the control shows its old content.
void MOX::loadOptions()
{
    Monitor &monitor = Monitor::instance();
    updateWindowTitle();
    m_StoredIconPath = nativeFilePath(config().monitorValue("iconFilePath", QString()).toString());
    setWindowIcon(monitor.icon());
    // The font check boxes are stored as Qt::CheckState numbers, 0 to 2, and not as booleans, so a
    // partially checked state survives storing and loading.
    m_StoredIgnoreFontOV = fontKey("ignoreFontOV", 0).toInt();
    m_StoredDefaultFontOverride = fontKey("overrideDefaultFont", 0).toInt();
    // Three cases: a stored text that parses becomes the font, one that doesn't parse leaves the
    // font held so far, and an empty one takes the font in force.
    const QString defaultText = fontKey("default", QString()).toString();
    if (!defaultText.isEmpty()) {
        QFont font;
        if (font.fromString(defaultText))
            m_StoredDefaultFont = font;
        // Only the fully checked state, 2, makes the window follow the override. The flag is set
        // only when a font text is stored; otherwise it keeps its earlier value.
        m_WindowFollowsOverride = m_StoredDefaultFontOverride == Qt::Checked;
    } else {
        m_StoredDefaultFont = monitor.stateFlags() & Monitor::overrideDefaultFont
                                  ? monitor.font()
                                  : QApplication::font(m_DefaultFontLineEdit);
    }
    // Without an override of its own the window keeps the font it started
    // with, whatever the applications are given.
    if (m_WindowFollowsOverride)
        setFont(monitor.stateFlags() & Monitor::overrideDefaultFont ? monitor.font()
                                                                    : QApplication::font(this));
    else
        setFont(wholeFont(monitor.systemFont()));
    m_StoredMonospaceOverride = fontKey("overrideMonospaceFont", 0).toInt();
    // The resolved family is set first and remains only if the stored text can't be parsed as a
    // font.
    m_StoredMonospaceFont = courierNewFont();
    QFont monospace;
    if (monospace.fromString(fontKey("monospace", courierNew).toString()))
        m_StoredMonospaceFont = monospace;

    // The value goes through text, so a non-numeric entry is caught by ok. "1" gives 1, while
    // "abc" and "7" both fall back to 2; the result is later used as a combo box index.
    bool ok = false;
    const int style = config().monitorValue("monitorButtonsStyle", 2).toString().toInt(&ok);
    m_MonitorButtonsStyle = ok && style >= 0 && style <= 2 ? style : 2;
    on_m_SecuritySlider_valueChanged(monitor.securityLevel());
    m_LoggingLineEdit->setText(SettingsManager::instance()
                                   .value("Monitor/lastLoggingFile", QString(), nullptr, true)
                                   .toString());
    m_WPKLoggingLineEdit->setText(SettingsManager::instance()
                                      .value("Monitor/wpkPathLogging", QString(), nullptr, true)
                                      .toString());
    loadConsoleOptions();
    // The button is enabled only while there are stored passwords to manage; the handler that
    // opens the dialog applies the same rule again after it closes.
    m_ManagePasswordsPushButton->setEnabled(
        !SettingsManager::instance().storedPasswordKeys().isEmpty());
    m_ManageKnownHostsPushButton->setEnabled(
        !AuthorizedHostsManager::instance()->hosts().isEmpty());
    applyButtonsStyle();
    // Restore doubles as the loader of the controls. It comes last because it copies the m_Stored
    // fields read above and works out the change bits against them.
    on_m_OptionsRestorePushButton_clicked();
}

// Sets or clears one bit and refreshes both buttons, so they stay enabled as long as at least one
// option differs. Example: with bits 5 and 7 set, putting the ping value back clears bit 5 but
// Apply stays enabled through bit 7. The bit must be below 32, and each one should belong to a
// single option.
void MOX::setChangeBit(int bit, bool differs)
{
    if (differs)
        m_ChangeMask |= quint32(1) << bit;
    else
        m_ChangeMask &= ~(quint32(1) << bit);
    m_OptionsApplyPushButton->setEnabled(m_ChangeMask != 0);
    m_OptionsRestorePushButton->setEnabled(m_ChangeMask != 0);
}

// Shows a font as a sample of itself. The edited font field has to be assigned before this is
// called, because setText can fire a textChanged slot that compares that field with the stored
// font.
void MOX::showFont(QLineEdit *edit, const QFont &font, bool keepSize)
{
    QFont shown = font;
    // The sample takes the normal size of the field, so a 40 point font doesn't outgrow it. The
    // text below is still built from the font as passed, not from the resized copy.
    if (!keepSize)
        shown.setPointSizeF(QApplication::font(edit).pointSizeF());
    edit->setFont(wholeFont(shown));
    edit->setText(fontDescription(font));
    edit->setToolTip(edit->text());
    // Moves the view to the start of the text; a long description would otherwise show its end.
    edit->setCursorPosition(0);
}

// Puts the values in force back into the controls, discarding what was edited. Qt's change signals
// fire only when a control really changes, so several handlers are also called directly here:
// labels, enabled states and bits must be right even when a control already held the value.
void MOX::on_m_OptionsRestorePushButton_clicked()
{
    Monitor &monitor = Monitor::instance();
    m_IconLineEdit->setText(m_StoredIconPath);
    m_IconLineEdit->setCursorPosition(0);
    m_DefaultFontCheckBox->setCheckState(Qt::CheckState(m_StoredDefaultFontOverride));
    // Assigned before showFont, whose setText may run updateFontBits at once.
    m_EditedDefaultFont = m_StoredDefaultFont;
    showFont(m_DefaultFontLineEdit, m_EditedDefaultFont);
    m_MonospaceFontCheckBox->setCheckState(Qt::CheckState(m_StoredMonospaceOverride));
    m_EditedMonospaceFont = m_StoredMonospaceFont;
    showFont(m_MonospaceFontLineEdit, m_EditedMonospaceFont);
    m_IgnoreFontOVCheckBox->setCheckState(Qt::CheckState(m_StoredIgnoreFontOV));
    m_SettingsDisableCheckBox->setChecked(SettingsManager::instance().settingsDisabled());
    m_SettingsReadOnlyCheckBox->setChecked(SettingsManager::instance().settingsWriteProtected());
    m_MonitorButtonsComboBox->setCurrentIndex(m_MonitorButtonsStyle);
    m_DialogsButtonsComboBox->setCurrentIndex(monitor.dialogsButtonsStyle());

    // A timeout of zero or less means that the ping is off. With -1 the box is unchecked, the spin
    // box is disabled and offers 120, and the handler called below finds both sides off and clears
    // bit 5.
    const int ping = monitor.pingTimeout();
    m_PingCheckBox->setChecked(ping > 0);
    m_PingLabel->setEnabled(ping > 0);
    m_PingSpinBox->setEnabled(ping > 0);
    m_PingSpinBox->setValue(ping > 0 ? ping : 120);
    on_m_PingSpinBox_valueChanged(m_PingSpinBox->value());

    // The button is chosen before the URL is filled in, because the URL handler called below looks
    // at which button is checked. A type outside 0 to 2 leaves the buttons as they are.
    switch (monitor.proxyType()) {
    case 2:
        m_ProxySystemRadioButton->setChecked(true);
        break;
    case 0:
        m_ProxyDirectRadioButton->setChecked(true);
        break;
    case 1:
        m_ProxyURLRadioButton->setChecked(true);
        break;
    default:
        break;
    }
    m_ProxyURLLineEdit->setText(normalisedProxy(monitor.proxyUrl().toString()));
    m_ProxyURLLineEdit->setCursorPosition(0);
    m_ProxyBypassCheckBox->setChecked(monitor.stateFlags() & Monitor::proxyBypass);
    // Called directly because setting an equal text emits nothing, while the red mark and bit 7
    // also depend on the chosen button.
    on_m_ProxyURLLineEdit_textChanged(m_ProxyURLLineEdit->text());

    m_HTTPRetriesCheckBox->setChecked(monitor.httpRetries());
    m_HTTPRetriesLineEdit->setEnabled(monitor.httpRetries());
    m_HTTPRetriesLabel->setEnabled(monitor.httpRetries());
    m_HTTPRetriesLineEdit->setText(monitor.httpRetriesScheme());
    m_HTTPRetriesLineEdit->setCursorPosition(0);
    on_m_HTTPRetriesLineEdit_textChanged(m_HTTPRetriesLineEdit->text());

    m_DisplayTrayNotificationsCheckBox->setChecked(monitor.trayMessages());
    // A slider already at this level emits nothing, so the handler is also called by hand to fill
    // the description labels and settle bit 15.
    m_SecuritySlider->setValue(monitor.securityLevel());
    on_m_SecuritySlider_valueChanged(m_SecuritySlider->value());
    m_PasswordsDisableCheckBox->setChecked(PasswordStore::instance()->passwordsDisabled());
    for (const Permission &permission : permissions)
        (this->*permission.widget)
            ->switchButton()
            ->setChecked(monitor.permission(permission.feature));
    updatePermissionBits();

    // The position in the array is the stored number: 0 once, 1 always, 2 default, 3 use. Apply
    // and updateReportBits repeat this numbering in their conditions, so the three have to change
    // together.
    QRadioButton *printer[] = {m_ReportPrinterOnceRadioButton, m_ReportPrinterAlwaysRadioButton,
                               m_ReportPrinterDefaultRadioButton, m_ReportPrinterUseRadioButton};
    // A number outside 0 to 3 checks no button. If none was checked before, updateReportBits sees
    // -1, which differs from a number such as 5, and bit 16 is set.
    const int printerBehavior = monitor.reportPrinterBehavior();
    if (printerBehavior >= 0 && printerBehavior <= 3)
        printer[printerBehavior]->setChecked(true);
    m_EditedReportPrinter = monitor.reportPrinter();
    if (!m_EditedReportPrinter.isEmpty())
        showReportPrinter();
    QRadioButton *font[] = {m_ReportFontOnceRadioButton, m_ReportFontAlwaysRadioButton,
                            m_ReportFontDefaultRadioButton, m_ReportFontUseRadioButton};
    const int fontBehavior = monitor.reportFontBehavior();
    if (fontBehavior >= 0 && fontBehavior <= 3)
        font[fontBehavior]->setChecked(true);
    m_EditedReportFont = monitor.reportFont();
    showFont(m_ReportFontUseLineEdit, m_EditedReportFont);
    updateReportBits();
    updateFontBits();
    // The bits of the remaining controls are worked out once more after all controls are filled. A
    // bit that stays set means that the control doesn't show the value in force.
    setChangeBit(0, m_IconLineEdit->text() != m_StoredIconPath);
    setChangeBit(11, m_SettingsDisableCheckBox->isChecked() !=
                         SettingsManager::instance().settingsDisabled());
    setChangeBit(12, m_SettingsReadOnlyCheckBox->isChecked() !=
                         SettingsManager::instance().settingsWriteProtected());
    setChangeBit(13, m_MonitorButtonsComboBox->currentIndex() != m_MonitorButtonsStyle);
    setChangeBit(14, m_DialogsButtonsComboBox->currentIndex() != monitor.dialogsButtonsStyle());
    setChangeBit(20, m_DisplayTrayNotificationsCheckBox->isChecked() != monitor.trayMessages());
    setChangeBit(21, m_PasswordsDisableCheckBox->isChecked() !=
                         PasswordStore::instance()->passwordsDisabled());
    setChangeBit(29, m_IgnoreFontOVCheckBox->checkState() != m_StoredIgnoreFontOV);
}

// Writes every option, not just those whose change bit is set, and moves the m_Stored baselines
// along with them. The order matters: the values go to the configuration first, then the file is
// saved, and finally Monitor reloads from what was written.
void MOX::on_m_OptionsApplyPushButton_clicked()
{
    Monitor &monitor = Monitor::instance();
    ConfigurationManager &configuration = config();
    m_StoredIconPath = nativeFilePath(m_IconLineEdit->text());
    configuration.setMonitorValue("iconFilePath", m_StoredIconPath);
    m_StoredDefaultFontOverride = m_DefaultFontCheckBox->checkState();
    setFontKey("overrideDefaultFont", m_StoredDefaultFontOverride);
    m_StoredDefaultFont = m_EditedDefaultFont;
    // Stored in the text form of QFont::toString, which loadOptions reads back with fromString.
    setFontKey("default", m_StoredDefaultFont.toString());
    m_StoredMonospaceOverride = m_MonospaceFontCheckBox->checkState();
    setFontKey("overrideMonospaceFont", m_StoredMonospaceOverride);
    m_StoredMonospaceFont = m_EditedMonospaceFont;
    setFontKey("monospace", m_StoredMonospaceFont.toString());
    m_StoredIgnoreFontOV = m_IgnoreFontOVCheckBox->checkState();
    setFontKey("ignoreFontOV", m_StoredIgnoreFontOV);

    SettingsManager &settings = SettingsManager::instance();
    settings.setSettingsDisabled(m_SettingsDisableCheckBox->isChecked());
    settings.setSettingsWriteProtected(m_SettingsReadOnlyCheckBox->isChecked());
    // Written whatever the store's flags say.
    settings.setValue("Monitor/settingsWriteProtected", m_SettingsReadOnlyCheckBox->isChecked(),
                      true);
    // The list holds top-level widgets only, and the cast gives null for windows of other kinds,
    // which are skipped. The flag is inverted: disabling the settings turns stored settings off in
    // the views.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *view = qobject_cast<OVWebEngineView *>(widget))
            view->setStoredSettingsForAll(!m_SettingsDisableCheckBox->isChecked());
    }

    m_MonitorButtonsStyle = m_MonitorButtonsComboBox->currentIndex();
    configuration.setMonitorValue("monitorButtonsStyle", m_MonitorButtonsStyle);
    configuration.setMonitorValue("dialogsButtonsStyle", m_DialogsButtonsComboBox->currentIndex());
    // -1 stands for no ping, the same convention that Restore and the change check read as "zero
    // or less".
    const int ping = m_PingCheckBox->isChecked() ? m_PingSpinBox->value() : -1;
    // Set here, it is kept by the reload below.
    monitor.setFixedPingTimeout(ping);
    configuration.setMonitorValue("pingTimeout", ping);
    // The numbers match the switch in Restore. With no button checked the result is 0, a direct
    // connection.
    const int proxyType = m_ProxyDirectRadioButton->isChecked()   ? 0
                          : m_ProxyURLRadioButton->isChecked()    ? 1
                          : m_ProxySystemRadioButton->isChecked() ? 2
                                                                  : 0;
    configuration.setMonitorValue("proxyType", proxyType);
    // Stored in the form that on_m_ProxyURLLineEdit_textChanged compares with. The text is written
    // whichever proxy button is chosen, so an address stays available after switching to another
    // type.
    configuration.setMonitorValue("proxyURL", normalisedProxy(m_ProxyURLLineEdit->text()));
    configuration.setMonitorValue("proxyBypass", m_ProxyBypassCheckBox->isChecked());
    monitor.setHttpRetries(m_HTTPRetriesCheckBox->isChecked());
    configuration.setMonitorValue("httpRetries", monitor.httpRetries());
    // The typed text is reduced to the stored form, "1, 2" to "1;2", but the field keeps what was
    // typed. The change check parses the field too, so the two still count as equal.
    monitor.setHttpRetriesScheme(parseRetryDelays(m_HTTPRetriesLineEdit->text()));
    configuration.setMonitorValue("httpRetriesScheme", monitor.httpRetriesScheme());
    configuration.setMonitorValue("notificationsTrayMessages",
                                  m_DisplayTrayNotificationsCheckBox->isChecked());
    // The reload reads the stored level.
    monitor.setSecurityLevel(-1);
    configuration.setMonitorValue("securityLevel", m_SecuritySlider->value());
    configuration.setMonitorValue("passwordsDisabled", m_PasswordsDisableCheckBox->isChecked());
    // The password store is told directly as well, besides the value written to the configuration.
    PasswordStore::instance()->setPasswordsDisabled(m_PasswordsDisableCheckBox->isChecked());
    for (const Permission &permission : permissions)
        configuration.setMonitorValue(QLatin1String(permission.attribute),
                                      switchOn(this->*permission.widget));

    // Whatever is not one of the first three buttons counts as 3, so there is no "none" value as
    // in updateReportBits.
    const int printerBehavior = m_ReportPrinterOnceRadioButton->isChecked()      ? 0
                                : m_ReportPrinterAlwaysRadioButton->isChecked()  ? 1
                                : m_ReportPrinterDefaultRadioButton->isChecked() ? 2
                                                                                 : 3;
    configuration.setMonitorValue("reportPrinterBehavior", printerBehavior);
    configuration.setMonitorValue("reportPrinter", m_EditedReportPrinter);
    const int fontBehavior = m_ReportFontOnceRadioButton->isChecked()      ? 0
                             : m_ReportFontAlwaysRadioButton->isChecked()  ? 1
                             : m_ReportFontDefaultRadioButton->isChecked() ? 2
                                                                           : 3;
    configuration.setMonitorValue("reportFontBehavior", fontBehavior);
    configuration.setMonitorValue("reportFont", m_EditedReportFont.toString());
    settings.setMonitorValue("lastLoggingFile", m_LoggingLineEdit->text());
    settings.setMonitorValue("wpkPathLogging", m_WPKLoggingLineEdit->text());

    // A failed save only leads to a warning; the steps below run all the same, so the options take
    // effect for this run.
    if (!configuration.save()) {
        // Unseen, the options would silently vanish at the next start.
        queueWarning(tr(" - Options not saved"),
                     tr("The options could not be written to %1. They are in force until the "
                        "client ends.")
                         .arg(QDir::toNativeSeparators(configuration.fileName())));
    }
    // The buttons are disabled by hand because the mask is zeroed directly below, without going
    // through setChangeBit.
    m_OptionsApplyPushButton->setEnabled(false);
    m_OptionsRestorePushButton->setEnabled(false);
    m_ChangeMask = 0;
    // Has to follow the writes above: a reload before them would bring back the old values.
    monitor.loadOptions();
    // The stored permissions come back with the reload; the combined
    // feature has no switch and is not stored.
    for (const Permission &permission : permissions)
        monitor.setPermission(permission.feature, switchOn(this->*permission.widget));
    // On only when both capture switches are on; audio alone or video alone leaves it off.
    monitor.setPermission(4, switchOn(m_WebviewPermissionMediaAudioCaptureSwitch) &&
                                 switchOn(m_WebviewPermissionMediaVideoCaptureSwitch));
}

// --- change tracking ---

void MOX::on_m_IconLineEdit_textChanged(const QString &text)
{
    // An empty path is not an error, so it stays unmarked; a path that is no existing file, a
    // folder included, turns the label red. The mark is only a hint and doesn't hold back Apply.
    setRed(m_IconLabel, !text.isEmpty() && !QFileInfo(text).isFile(), {QPalette::WindowText});
    setChangeBit(0, text != m_StoredIconPath);
}

// Covers both fonts, so each font slot can call it without knowing what changed. The check box and
// the font of each pair have separate bits: 1 and 3 for the default font, 2 and 4 for the
// monospace one.
void MOX::updateFontBits()
{
    updateDefaultFontButtons();
    updateMonospaceFontButtons();
    setChangeBit(1, m_DefaultFontCheckBox->checkState() != m_StoredDefaultFontOverride);
    setChangeBit(3, m_EditedDefaultFont != m_StoredDefaultFont);
    setChangeBit(2, m_MonospaceFontCheckBox->checkState() != m_StoredMonospaceOverride);
    setChangeBit(4, m_EditedMonospaceFont != m_StoredMonospaceFont);
}

// isChecked is also true for a partially checked box, so the font controls are enabled in that
// state too. The restore button is offered only while the edited font differs from the font it
// would bring back.
void MOX::updateDefaultFontButtons()
{
    const bool on = m_DefaultFontCheckBox->isChecked();
    m_DefaultFontLineEdit->setEnabled(on);
    m_DefaultFontChoosePushButton->setEnabled(on);
    m_DefaultFontRestorePushButton->setEnabled(on && m_EditedDefaultFont !=
                                                         Monitor::instance().systemFont());
}

// Works like the default font's counterpart, but the comparison is with the family resolved for
// Courier New, the font that the restore button sets.
void MOX::updateMonospaceFontButtons()
{
    const bool on = m_MonospaceFontCheckBox->isChecked();
    m_MonospaceFontLineEdit->setEnabled(on);
    m_MonospaceFontChoosePushButton->setEnabled(on);
    m_MonospaceFontRestorePushButton->setEnabled(on && m_EditedMonospaceFont != courierNewFont());
}

void MOX::on_m_DefaultFontCheckBox_stateChanged(int)
{
    updateFontBits();
}

// The text is just a description, so it is ignored and the comparison uses m_EditedDefaultFont.
void MOX::on_m_DefaultFontLineEdit_textChanged(const QString &)
{
    updateFontBits();
}

void MOX::on_m_MonospaceFontLineEdit_textChanged(const QString &)
{
    updateFontBits();
}

void MOX::on_m_MonospaceFontCheckBox_stateChanged(int)
{
    updateFontBits();
}

// The dialog works on a copy, so a cancelled dialog or an unchanged font leaves the edited font
// alone. The choice is only held in m_EditedDefaultFont until Apply.
void MOX::on_m_DefaultFontChoosePushButton_clicked()
{
    QFont font = m_EditedDefaultFont;
    if (DialogRunner::runFontDialog(&font, this) && font != m_EditedDefaultFont) {
        m_EditedDefaultFont = font;
        showFont(m_DefaultFontLineEdit, font);
    }
    updateFontBits();
}

// Goes back to the system font, not to the stored one, so bit 3 is set if the two differ and Apply
// is still needed. The sample is shown at the font's own size here.
void MOX::on_m_DefaultFontRestorePushButton_clicked()
{
    m_EditedDefaultFont = Monitor::instance().systemFont();
    showFont(m_DefaultFontLineEdit, m_EditedDefaultFont, true);
    updateFontBits();
}

void MOX::on_m_MonospaceFontChoosePushButton_clicked()
{
    QFont font = m_EditedMonospaceFont;
    if (DialogRunner::runFontDialog(&font, this) && font != m_EditedMonospaceFont) {
        m_EditedMonospaceFont = font;
        showFont(m_MonospaceFontLineEdit, font);
    }
    updateFontBits();
}

// Sets the resolved Courier New and not the last stored font; undoing an edit is left to the
// page's Restore button.
void MOX::on_m_MonospaceFontRestorePushButton_clicked()
{
    m_EditedMonospaceFont = courierNewFont();
    showFont(m_MonospaceFontLineEdit, m_EditedMonospaceFont);
    updateFontBits();
}

// Compares the three-state number itself, so going from partially checked to checked counts as a
// change.
void MOX::on_m_IgnoreFontOVCheckBox_stateChanged(int state)
{
    setChangeBit(29, state != m_StoredIgnoreFontOV);
}

// Write protection can't be edited while settings are disabled altogether. The box keeps its check
// mark meanwhile, and Apply still stores it.
void MOX::on_m_SettingsDisableCheckBox_stateChanged(int)
{
    m_SettingsReadOnlyCheckBox->setEnabled(!m_SettingsDisableCheckBox->isChecked());
    setChangeBit(11, m_SettingsDisableCheckBox->isChecked() !=
                         SettingsManager::instance().settingsDisabled());
}

void MOX::on_m_SettingsReadOnlyCheckBox_stateChanged(int)
{
    setChangeBit(12, m_SettingsReadOnlyCheckBox->isChecked() !=
                         SettingsManager::instance().settingsWriteProtected());
}

void MOX::on_m_MonitorButtonsComboBox_currentIndexChanged(int index)
{
    setChangeBit(13, index != m_MonitorButtonsStyle);
}

// The value in force comes from Monitor, unlike the style of the combo box above, whose baseline
// is this window's m_MonitorButtonsStyle.
void MOX::on_m_DialogsButtonsComboBox_currentIndexChanged(int index)
{
    setChangeBit(14, index != Monitor::instance().dialogsButtonsStyle());
}

// Switching the box changes bit 5 as well, so the spin box handler is reused. The -1 passed for
// "off" doesn't decide anything there, since the unchecked box is tested first.
void MOX::on_m_PingCheckBox_stateChanged(int)
{
    const bool on = m_PingCheckBox->isChecked();
    m_PingLabel->setEnabled(on);
    m_PingSpinBox->setEnabled(on);
    on_m_PingSpinBox_valueChanged(on ? m_PingSpinBox->value() : -1);
}

// Unchanged means either off on both sides or on with the same value. With 120 in force, a checked
// box with 60 and an unchecked box both set bit 5; with -1 in force, an unchecked box clears it
// whatever the spin box shows.
void MOX::on_m_PingSpinBox_valueChanged(int value)
{
    const int timeout = Monitor::instance().pingTimeout();
    const bool same = (timeout <= 0 && !m_PingCheckBox->isChecked()) ||
                      (m_PingCheckBox->isChecked() && value == timeout);
    setChangeBit(5, !same);
}

// Changing the choice toggles two buttons, one off and one on. Only the one going on may set bit
// 6; the one going off would compare with a type that is no longer chosen.
void MOX::on_m_ProxyDirectRadioButton_toggled(bool checked)
{
    if (!checked)
        return;
    m_ProxyURLLineEdit->setEnabled(false);
    m_ProxyBypassCheckBox->setEnabled(false);
    setChangeBit(6, Monitor::instance().proxyType() != 0);
}

void MOX::on_m_ProxySystemRadioButton_toggled(bool checked)
{
    if (!checked)
        return;
    m_ProxyURLLineEdit->setEnabled(false);
    m_ProxyBypassCheckBox->setEnabled(false);
    setChangeBit(6, Monitor::instance().proxyType() != 2);
}

// Handles being switched off too, unlike the other two: leaving this choice has to disable the
// address controls, remove the red mark and clear bit 7. Bit 6 is still set only when the button
// goes on.
void MOX::on_m_ProxyURLRadioButton_toggled(bool checked)
{
    m_ProxyURLLineEdit->setEnabled(checked);
    m_ProxyBypassCheckBox->setEnabled(checked);
    if (checked)
        setChangeBit(6, Monitor::instance().proxyType() != 1);
    on_m_ProxyURLLineEdit_textChanged(m_ProxyURLLineEdit->text());
}

// The address counts only while its button is chosen; with another type it is neither marked red
// nor reported as a change.
void MOX::on_m_ProxyURLLineEdit_textChanged(const QString &text)
{
    const bool chosen = m_ProxyURLRadioButton->isChecked();
    const QUrl url(text, QUrl::TolerantMode);
    const bool acceptable = !chosen || (!text.isEmpty() && url.isValid() && !url.host().isEmpty());
    // Two roles are set so that the caption turns red whichever of them the style paints it with.
    setRed(m_ProxyURLRadioButton, !acceptable, {QPalette::ButtonText, QPalette::WindowText});
    if (chosen)
        setChangeBit(7, Monitor::instance().proxyUrl() !=
                            QUrl(normalisedProxy(text), QUrl::TolerantMode));
    else
        setChangeBit(7, false);
}

void MOX::on_m_ProxyBypassCheckBox_toggled(bool checked)
{
    // The flag test yields the bit's own value, which need not be 1, so it is turned into a bool
    // before being compared with one.
    setChangeBit(8, checked != bool(Monitor::instance().stateFlags() & Monitor::proxyBypass));
}

void MOX::on_m_HTTPRetriesCheckBox_stateChanged(int)
{
    const bool on = m_HTTPRetriesCheckBox->isChecked();
    m_HTTPRetriesLineEdit->setEnabled(on);
    m_HTTPRetriesLabel->setEnabled(on);
    setChangeBit(9, on != Monitor::instance().httpRetries());
}

void MOX::on_m_HTTPRetriesLineEdit_textChanged(const QString &text)
{
    setChangeBit(9, parseRetryDelays(text) != Monitor::instance().httpRetriesScheme());
}

void MOX::on_m_DisplayTrayNotificationsCheckBox_stateChanged(int)
{
    setChangeBit(20, m_DisplayTrayNotificationsCheckBox->isChecked() !=
                         Monitor::instance().trayMessages());
}

void MOX::on_m_SecuritySlider_valueChanged(int value)
{
    // Rows are the levels 0 to 3, columns the title and its three lines, in the order of the
    // labels array below. A null entry is a line that the level doesn't use.
    static const char *const texts[4][4] = {
        {"<b>No security</b>", nullptr, "Any connection is accepted.", nullptr},
        {"<b>Security Level 1</b>", nullptr, "The user is warned when a connection occurs.",
         nullptr},
        {"<b>Security Level 2</b>", "Incoming connections must have the correct key.",
         "The user is warned if the key is not correct.",
         "The key is generated randomly when MOX starts."},
        {"<b>Security Level 3</b>", "Incoming connections must have the correct key.",
         "Other connections will be rejected.", "The key is generated randomly when MOX starts."},
    };
    QLabel *labels[] = {m_SecurityLevelLabel, m_SecurityLine1Label, m_SecurityLine2Label,
                        m_SecurityLine3Label};
    for (int i = 0; i < 4; ++i) {
        // A value outside 0 to 3 must not index the table; it clears all four labels. Unused lines
        // are cleared as well, or the text of the level shown before would remain.
        const char *text = value >= 0 && value <= 3 ? texts[value][i] : nullptr;
        labels[i]->setText(text ? tr(text) : QString());
    }
    setChangeBit(15, value != Monitor::instance().securityLevel());
}

void MOX::on_m_PasswordsDisableCheckBox_stateChanged(int)
{
    const bool checked = m_PasswordsDisableCheckBox->isChecked();
    setChangeBit(21, checked != PasswordStore::instance()->passwordsDisabled());
    // Written at each toggle, Restore's too, Apply or not.
    SettingsManager::instance().setMonitorValue("passwordsDisabled", checked);
}

// Rechecks all switches at each call, so every toggle slot can share it and no bit is left behind
// when several switches change in a row, as in Restore.
void MOX::updatePermissionBits()
{
    for (const Permission &permission : permissions)
        setChangeBit(permission.bit, switchOn(this->*permission.widget) !=
                                         Monitor::instance().permission(permission.feature));
}

void MOX::on_m_WebviewPermissionNotificationsSwitch_toggled(bool)
{
    updatePermissionBits();
}

void MOX::on_m_WebviewPermissionGeolocationSwitch_toggled(bool)
{
    updatePermissionBits();
}

void MOX::on_m_WebviewPermissionMediaAudioCaptureSwitch_toggled(bool)
{
    updatePermissionBits();
}

void MOX::on_m_WebviewPermissionMediaVideoCaptureSwitch_toggled(bool)
{
    updatePermissionBits();
}

void MOX::on_m_WebviewPermissionMouseLockSwitch_toggled(bool)
{
    updatePermissionBits();
}

void MOX::on_m_WebviewPermissionDesktopVideoCaptureSwitch_toggled(bool)
{
    updatePermissionBits();
}

void MOX::on_m_WebviewPermissionDesktopAudioVideoCaptureSwitch_toggled(bool)
{
    updatePermissionBits();
}

// Enables the printer and font choosers and works out bits 16 to 19 from the buttons as they
// stand. A change of choice toggles two buttons and so runs this twice, which does no harm because
// nothing is carried over from the earlier call.
void MOX::updateReportBits()
{
    const Monitor &monitor = Monitor::instance();
    const bool printerUse = m_ReportPrinterUseRadioButton->isChecked();
    m_ReportPrinterUseLineEdit->setEnabled(printerUse);
    m_ReportPrinterChoosePushButton->setEnabled(printerUse);
    // -1 means that no button is checked; it differs from each valid behavior, so bit 16 is set if
    // one of those is in force.
    const int printer = m_ReportPrinterOnceRadioButton->isChecked()      ? 0
                        : m_ReportPrinterAlwaysRadioButton->isChecked()  ? 1
                        : m_ReportPrinterDefaultRadioButton->isChecked() ? 2
                        : printerUse                                     ? 3
                                                                         : -1;
    setChangeBit(16, printer != monitor.reportPrinterBehavior());
    // A different printer counts only while "use" is chosen. After picking a printer and then
    // switching to "default", bit 17 is cleared and bit 16 alone tells whether the choice differs.
    setChangeBit(17, printerUse && m_EditedReportPrinter != monitor.reportPrinter());
    const bool fontUse = m_ReportFontUseRadioButton->isChecked();
    m_ReportFontUseLineEdit->setEnabled(fontUse);
    m_ReportFontChoosePushButton->setEnabled(fontUse);
    const int font = m_ReportFontOnceRadioButton->isChecked()      ? 0
                     : m_ReportFontAlwaysRadioButton->isChecked()  ? 1
                     : m_ReportFontDefaultRadioButton->isChecked() ? 2
                     : fontUse                                     ? 3
                                                                   : -1;
    setChangeBit(18, font != monitor.reportFontBehavior());
    // Same rule as for the printer: an edited font is no change unless the font button for "use"
    // is checked.
    setChangeBit(19, fontUse && m_EditedReportFont != monitor.reportFont());
}

void MOX::on_m_ReportPrinterOnceRadioButton_toggled(bool)
{
    updateReportBits();
}

void MOX::on_m_ReportPrinterAlwaysRadioButton_toggled(bool)
{
    updateReportBits();
}

void MOX::on_m_ReportPrinterDefaultRadioButton_toggled(bool)
{
    updateReportBits();
}

void MOX::on_m_ReportPrinterUseRadioButton_toggled(bool)
{
    updateReportBits();
}

void MOX::on_m_ReportFontOnceRadioButton_toggled(bool)
{
    updateReportBits();
}

void MOX::on_m_ReportFontAlwaysRadioButton_toggled(bool)
{
    updateReportBits();
}

void MOX::on_m_ReportFontDefaultRadioButton_toggled(bool)
{
    updateReportBits();
}

void MOX::on_m_ReportFontUseRadioButton_toggled(bool)
{
    updateReportBits();
}

// As with the other fonts, the dialog edits a copy, and the result stays in m_EditedReportFont
// until Apply. The bits are refreshed even after a cancelled dialog.
void MOX::on_m_ReportFontChoosePushButton_clicked()
{
    QFont font = m_EditedReportFont;
    if (DialogRunner::runFontDialog(&font, this) && font != m_EditedReportFont) {
        m_EditedReportFont = font;
        showFont(m_ReportFontUseLineEdit, font);
    }
    updateReportBits();
}

// m_EditedReportPrinter holds a settings string; the field shows a readable description of it, so
// the string must not be read back from the field.
void MOX::showReportPrinter()
{
    m_ReportPrinterUseLineEdit->setText(printerDescription(m_EditedReportPrinter));
    m_ReportPrinterUseLineEdit->setToolTip(m_ReportPrinterUseLineEdit->text());
    m_ReportPrinterUseLineEdit->setCursorPosition(0);
}

void MOX::on_m_ReportPrinterChoosePushButton_clicked()
{
    QPrinter printer;
    // The dialog opens with the settings chosen before; with an empty string the printer stays as
    // QPrinter sets it up by default.
    if (!m_EditedReportPrinter.isEmpty())
        applyPrinterSettingsString(m_EditedReportPrinter, &printer);
    if (!DialogRunner::runPrintDialog(&printer, this))
        return;
    // Printers are compared through their settings strings, so another paper or layout on the same
    // device can count as a change when the string records it.
    const QString settings = printerSettingsString(printer);
    if (settings == m_EditedReportPrinter)
        return;
    m_EditedReportPrinter = settings;
    showReportPrinter();
    // "Use" needs no test here, because updateReportBits enables the choose button only while that
    // choice is checked.
    setChangeBit(17, m_EditedReportPrinter != Monitor::instance().reportPrinter());
}

namespace {
// The default printer is offered once per run, for every window.
bool defaultPrinterPending = true;
} // namespace

// Offers the system's default printer while no report printer has been chosen. It sets no change
// bit itself, so the offer alone doesn't enable Apply; bit 17 follows when updateReportBits next
// runs with "use" chosen.
void MOX::fillDefaultReportPrinter()
{
    // m_AskingPrintSystem stops this window from asking again while an answer is outstanding. A
    // printer already edited or shown is never replaced.
    if (!defaultPrinterPending || m_AskingPrintSystem || !m_EditedReportPrinter.isEmpty() ||
        !m_ReportPrinterUseLineEdit->text().isEmpty())
        return;
    // The toolkit's printer calls wait on a printing system that does not
    // answer without end: it is asked first, off the GUI thread.
    m_AskingPrintSystem = true;
    // The answer arrives later, so the conditions are tested again inside: meanwhile the user may
    // have chosen a printer, or another window may have used up the one offer. The flag is reset
    // first, whatever the answer, or this window could not ask again.
    PrintSystem::askLater(this, [this](PrintSystem::Answer answer) {
        m_AskingPrintSystem = false;
        // Asked again on a later show.
        if (answer == PrintSystem::Answer::Silent || !defaultPrinterPending ||
            !m_EditedReportPrinter.isEmpty() || !m_ReportPrinterUseLineEdit->text().isEmpty())
            return;
        // Without a printer there is nothing to offer; a later show tries again.
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return;
        const QPrinter printer(info);
        m_EditedReportPrinter = printerSettingsString(printer);
        showReportPrinter();
        defaultPrinterPending = false;
    });
}

void MOX::on_m_SettingsClearPushButton_clicked()
{
    // No is the default button, so a stray Enter deletes nothing.
    const QMessageBox::StandardButton answer = MessageBoxManager::instance()->exec(
        DataNames::productName + tr(" - Clear settings"),
        tr("Are you sure to delete all stored settings and local storage ?\nNote that WPK stored "
           "settings will be cleaned for application currently running.\nIf no applications are "
           "running, local storage will be wiped, but may require a MOX restart to be "
           "effective."),
        this, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    restartOptionsTimer();
    SettingsManager &settings = SettingsManager::instance();
    // Just these two groups are removed here; the window's own options, kept under "Monitor", are
    // not touched.
    settings.remove(QStringLiteral("Application"));
    settings.remove(QStringLiteral("Forms"));
    Monitor &monitor = Monitor::instance();
    emit monitor.settingsCleared();
    // Held by reference, so the list must not gain or lose connections while the loop below runs
    // over it.
    const QList<ConnectionsModel::Row> &rows = monitor.connections().m_Rows;
    // The running web views keep the profile's storage open: it is wiped
    // only while no application runs, also what earlier runs stored before
    // any view of this one made the profile.
    if (rows.isEmpty())
        removeDirectoryRecursively(WWebEngineProfile::defaultProfile()->persistentStoragePath());
    for (const ConnectionsModel::Row &row : rows) {
        // A connection may have no front end, in which case the lookup gives null and the row is
        // skipped.
        if (CFEAui *frontEnd = CFEAui::frontEnd(row.id))
            frontEnd->clearStoredSettings();
    }
}

void MOX::on_m_IconBrowsePushButton_clicked()
{
    const QString current = m_IconLineEdit->text();
    const QFileInfo info(current);
    DialogRunner::FileRequest request;
    request.parent = this;
    request.title = tr("Choose an icon");
    request.filter = tr("Icons (*.png *.xpm *.jpg *.tiff *.bmp *.gif *.ico *.svg)");
    // An existing file opens the dialog in its folder, an existing folder opens in itself, and an
    // empty or missing path starts beside the program. Example: "/opt/icons/a.png" starts in
    // "/opt/icons" if the file exists.
    request.directory = !current.isEmpty() && info.isFile() ? info.absolutePath()
                        : !current.isEmpty() && info.exists()
                            ? info.absoluteFilePath()
                            : QCoreApplication::applicationDirPath();
    const QStringList chosen = DialogRunner::runFileDialog(request);
    // Cancelling leaves the path as it was.
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    // Setting the text runs on_m_IconLineEdit_textChanged, which updates bit 0 and the red mark;
    // nothing is stored before Apply.
    m_IconLineEdit->setText(nativeFilePath(chosen.first()));
    m_IconLineEdit->setCursorPosition(0);
}

void MOX::on_m_CacheClearPushButton_clicked()
{
    restartOptionsTimer();
    FileCacheManager::instance()->clear();
    // Also the cache earlier runs left, before any view of this one made the
    // profile.
    WWebEngineProfile *profile = WWebEngineProfile::defaultProfile();
    profile->clearAllVisitedLinks();
    // The web cache is cleared only while no application is connected, whereas visited links and
    // the other caches are cleared in any case.
    if (Monitor::instance().connections().m_Rows.isEmpty())
        profile->clearHttpCache();
    // A network manager without a cache returns null here.
    if (QAbstractNetworkCache *cache = Monitor::instance().network()->cache())
        cache->clear();
}

void MOX::on_m_DictionaryRefreshPushButton_clicked()
{
    restartOptionsTimer();
    Monitor &monitor = Monitor::instance();
    monitor.scanSpellCheckDictionaries();
}

void MOX::on_m_ManagePasswordsPushButton_clicked()
{
    // Read again at the click, since the passwords may have changed after the button was enabled;
    // with none left, no dialog opens.
    const QStringList keys = SettingsManager::instance().storedPasswordKeys();
    if (!keys.isEmpty()) {
        ManagePasswords dialog(keys, this);
        dialog.exec();
    }
    // The keys are asked for anew because the list passed to the dialog was taken before it ran
    // and may be outdated.
    m_ManagePasswordsPushButton->setEnabled(
        !SettingsManager::instance().storedPasswordKeys().isEmpty());
}

void MOX::on_m_ManageKnownHostsPushButton_clicked()
{
    ManageKnownHosts dialog(AuthorizedHostsManager::instance()->hosts(), this);
    dialog.exec();
    // The hosts are fetched again after the dialog, so the button is disabled once the list is
    // empty.
    m_ManageKnownHostsPushButton->setEnabled(
        !AuthorizedHostsManager::instance()->hosts().isEmpty());
}

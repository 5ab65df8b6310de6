// The Options page of the connection-manager window over a real config.xml
// and settings store: the retry scheme parser, the change mask for each
// control changed and changed back, Apply's attributes and keys read back,
// the proxy texts, the security captions, the password-storage key written
// at once, the combined permission and a config.xml that cannot be saved.
#include "../common/fakecups.h"
#include "../common/isolatedhome.h"
#include "../common/testfiles.h"
#include "common/dialogrunner.h"
#include "common/printertexts.h"
#include "config/configurationmanager.h"
#include "config/passwordstore.h"
#include "config/settingsmanager.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "exe-monitor/mox.h"
#include "view/widget/wswitch.h"
#include "view/widget/wwebengineprofile.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QWebEnginePage>
#include <QtTest>

#include <memory>

namespace {

ConfigurationManager &config()
{
    return ConfigurationManager::instance();
}

// Reads the file from disk instead of asking the manager, so a value that was set but not saved
// does not pass. A missing attribute and an empty one both come back as an empty string.
QString attribute(const QString &name)
{
    QDomDocument document;
    document.setContent(readFile(config().fileName()));
    return document.documentElement().firstChildElement("Monitor").attribute(name);
}

// The active colour group is named explicitly, so the answer does not depend on whether the window
// has the focus.
bool isRed(const QWidget *widget, QPalette::ColorRole role)
{
    return widget->palette().color(QPalette::Active, role) == QColor(Qt::red);
}

} // namespace

// Every test works on a new window over a freshly written config.xml. The Monitor, the settings
// store and the password store are shared by the whole run, so what a test leaves in them has to
// be undone in init() or by the test itself.
class TestOptionsPage : public QObject
{
    Q_OBJECT

    MonitorConfigurationHost m_Host;
    MonitorConnectionHost m_ConnectionHost;
    // The answerer installed in initTestCase() appends each request here and returns m_Answer. A
    // test sets m_Answer before the click that asks.
    QList<MessageBoxManager::Request> m_Boxes;
    QMessageBox::StandardButton m_Answer = QMessageBox::Ok;
    // Made at the end of init() and destroyed in cleanup(), so a test can hold a plain reference
    // to it.
    std::unique_ptr<MOX> m_Window;
    // The printing system of the whole run: libcups keeps the server of a
    // thread once it has asked.
    FakeCups m_Cups;

    // Apply and Restore are expected to change together. This is not the opposite of
    // applyDisabled(): with just one of the two buttons enabled both functions return false, and
    // either check fails.
    bool applyEnabled() const
    {
        return m_Window->m_OptionsApplyPushButton->isEnabled() &&
               m_Window->m_OptionsRestorePushButton->isEnabled();
    }
    bool applyDisabled() const
    {
        return !m_Window->m_OptionsApplyPushButton->isEnabled() &&
               !m_Window->m_OptionsRestorePushButton->isEnabled();
    }
    // Clicks the inner button as a user would, so it flips whatever state the switch is in. A
    // second call takes the change back.
    static void toggle(WSwitch *widget) { widget->switchButton()->click(); }

private slots:
    // Qt Test runs these slots in the order they are declared. State that lasts for the whole run,
    // such as the web profile or the silenced printing system, therefore reaches the tests further
    // down.
    void initTestCase();
    void init();
    void cleanup();
    void parseRetryDelays_data();
    void parseRetryDelays();
    void mask_data();
    void mask();
    void retriesBitFollowsTheLastChange();
    void applyWritesAttributesAndKeys();
    void proxyTexts_data();
    void proxyTexts();
    void securityCaptions_data();
    void securityCaptions();
    void passwordKeyAtOnce();
    void combinedPermission();
    void settingsDisableLocksReadOnly();
    void unsavedConfigurationIsTold();
    void iconBrowse();
    void namedSlots_data();
    void namedSlots();
    void clearCacheReachesTheProfile();
    void immediateActionsShowTheBar();
    void clearSettings_data();
    void clearSettings();
    void windowFollowsTheOverride();
    void restoreDefaultFont();
    void restoreMonospaceFont_data();
    void restoreMonospaceFont();
    void pingKeptAfterApply();
    void reportPrinterChoose();
    void silentPrintingSystem();
    void defaultPrinterOnFirstShow();
};

void TestOptionsPage::initTestCase()
{
    // The request is copied before the answer is returned, so a test can inspect title, text, icon
    // and default button after the box is gone.
    MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &request) {
        m_Boxes.append(request);
        return m_Answer;
    });
    // With admin mode on, config.xml can be saved; unsavedConfigurationIsTold() turns it off to
    // make a save fail.
    ConfigurationManager::setAdminMode(true);
    Monitor::instance().setAdmin(true);
    // The engine reads this when it starts, so it is set before a test makes a web profile.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Two printers, one of them the default, so the result does not depend on the printers of the
    // machine.
    QVERIFY(m_Cups.start({"--printers", "2", "--default", "fake-1"}));
    // Has to be set before the first question to libcups in this process, which is why it is done
    // ahead of the first window.
    qputenv("CUPS_SERVER", m_Cups.server().toUtf8());
}

void TestOptionsPage::init()
{
    // Set again for each test, because one of them switches it off and does not switch it back.
    ConfigurationManager::setAdminMode(true);
    // Just the ping time-out and the retry scheme are given; the other options start from their
    // defaults. The tests use 60 and 1;2 as the unchanged values, so a change here has to be
    // followed there.
    writeFile(config().fileName(), "<kmv product=\"Ostrand Desktop Client\" version=\"x\" "
                                   "configVersion=\"2\"><Monitor pingTimeout=\"60\" "
                                   "httpRetriesScheme=\"1;2\"/><Shortcuts/></kmv>");
    config().load(config().fileName());
    SettingsManager::instance().setSettingsDisabled(false);
    // Drops the keys earlier tests stored through Apply, such as the fonts and the password
    // switch. Other groups of the store are left alone.
    SettingsManager::instance().remove(QStringLiteral("Monitor"));
    // Takes back a level applied by an earlier test. The file names none, and mask() relies on the
    // slider then standing at 2.
    Monitor::instance().setSecurityLevel(-1);
    // An Apply keeps its ping time-out over later reloads: each test starts
    // from the stored 60.
    Monitor::instance().setFixedPingTimeout(60);
    // The reload comes after all the resets and the window after the reload, so the controls start
    // from the values just put in place.
    Monitor::instance().loadOptions();
    m_Boxes.clear();
    m_Answer = QMessageBox::Ok;
    m_Window = std::make_unique<MOX>();
}

void TestOptionsPage::cleanup()
{
    // The window goes first, while the answerers are still in place. These can hold references to
    // local variables of the test that has just returned, so they must not be left for the next
    // one.
    m_Window.reset();
    DialogRunner::setFontAnswerer({});
    DialogRunner::setPrintAnswerer({});
}

// The text as typed and the scheme expected from it, with the delays joined by semicolons.
void TestOptionsPage::parseRetryDelays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("scheme");
    QTest::newRow("spaced") << "2, 4 ,8"
                            << "2;4;8";
    // Without a single delay in the text, the result is the default scheme and not an empty one;
    // the row with letters alone gives the same.
    QTest::newRow("empty") << ""
                           << "1;1;1;2;2;2;4;4;4";
    QTest::newRow("no digits") << "a, b"
                               << "1;1;1;2;2;2;4;4;4";
    // Whatever is not a digit separates: x, y and the two semicolons split the text into 10, 020
    // and 3. The empty piece is dropped, and the digits are kept as typed, so 020 is not shortened
    // to 20.
    QTest::newRow("glued") << "x10y020;;3"
                           << "10;020;3";
}

void TestOptionsPage::parseRetryDelays()
{
    QFETCH(QString, text);
    QFETCH(QString, scheme);
    // The leading colons reach the free function; without them the name would mean this test
    // method.
    QCOMPARE(::parseRetryDelays(text), scheme);
}

// The names select the branches in mask(). A name without a branch there would change nothing, and
// the test would fail at its first applyEnabled().
void TestOptionsPage::mask_data()
{
    QTest::addColumn<QString>("control");
    for (const char *control :
         {"icon",           "ping value",      "ping off",        "proxy system",
          "proxy URL text", "retries off",     "retries text",    "tray",
          "security",       "passwords",       "permission",      "printer",
          "font",           "monitor buttons", "dialogs buttons", "settings disabled",
          "read only",      "ignore font",     "default font",    "monospace font"})
        QTest::newRow(control) << control;
}

// Each control changed enables Apply and Restore; changed back, they are
// disabled again; Restore after a change brings the controls back.
void TestOptionsPage::mask()
{
    QFETCH(QString, control);
    MOX &w = *m_Window;
    // A window just opened must show no change, otherwise the checks below would prove nothing.
    QVERIFY(applyDisabled());
    // Called with true it moves one control away from its starting value, with false it moves it
    // back. The values for false therefore have to match what init() sets up. The permission
    // switch has no value to set, so it is clicked both times.
    const auto change = [&](bool forth) {
        if (control == "icon")
            w.m_IconLineEdit->setText(forth ? "/no/icon.png" : "");
        else if (control == "ping value")
            w.m_PingSpinBox->setValue(forth ? 61 : 60);
        else if (control == "ping off")
            w.m_PingCheckBox->setChecked(!forth);
        else if (control == "proxy system")
            (forth ? w.m_ProxySystemRadioButton : w.m_ProxyDirectRadioButton)->setChecked(true);
        else if (control == "proxy URL text") {
            // A checked radio button of a group cannot be unchecked by itself. On the way back it
            // is the call on the direct button that moves the choice; the text is emptied as well,
            // so that both parts are as before.
            w.m_ProxyURLRadioButton->setChecked(forth);
            w.m_ProxyDirectRadioButton->setChecked(!forth);
            w.m_ProxyURLLineEdit->setText(forth ? "http://proxy:3128" : "");
        } else if (control == "retries off")
            w.m_HTTPRetriesCheckBox->setChecked(!forth);
        else if (control == "retries text")
            w.m_HTTPRetriesLineEdit->setText(forth ? "1, 2, 3" : "1 ; 2");
        else if (control == "tray")
            w.m_DisplayTrayNotificationsCheckBox->setChecked(!forth);
        else if (control == "security")
            w.m_SecuritySlider->setValue(forth ? 3 : 2);
        else if (control == "passwords")
            w.m_PasswordsDisableCheckBox->setChecked(forth);
        else if (control == "permission")
            toggle(w.m_WebviewPermissionMouseLockSwitch);
        else if (control == "printer")
            (forth ? w.m_ReportPrinterOnceRadioButton : w.m_ReportPrinterDefaultRadioButton)
                ->setChecked(true);
        else if (control == "font")
            (forth ? w.m_ReportFontAlwaysRadioButton : w.m_ReportFontDefaultRadioButton)
                ->setChecked(true);
        else if (control == "monitor buttons")
            w.m_MonitorButtonsComboBox->setCurrentIndex(forth ? 0 : 2);
        else if (control == "dialogs buttons")
            w.m_DialogsButtonsComboBox->setCurrentIndex(forth ? 1 : 2);
        else if (control == "settings disabled")
            w.m_SettingsDisableCheckBox->setChecked(forth);
        else if (control == "read only")
            w.m_SettingsReadOnlyCheckBox->setChecked(forth);
        else if (control == "ignore font")
            w.m_IgnoreFontOVCheckBox->setChecked(forth);
        else if (control == "default font")
            w.m_DefaultFontCheckBox->setChecked(forth);
        else if (control == "monospace font")
            w.m_MonospaceFontCheckBox->setChecked(forth);
    };
    change(true);
    QVERIFY(applyEnabled());
    // For the retry text this puts in "1 ; 2" while the stored scheme is "1;2". It still counts as
    // unchanged, so the delays are compared and not the characters typed.
    change(false);
    QVERIFY(applyDisabled());
    change(true);
    // Changed once more, so that Restore has something to undo. The three values below are checked
    // for every row, which also shows that Restore leaves the other controls at their stored
    // values.
    w.m_OptionsRestorePushButton->click();
    QVERIFY(applyDisabled());
    QCOMPARE(w.m_PingSpinBox->value(), 60);
    QCOMPARE(w.m_HTTPRetriesLineEdit->text(), QStringLiteral("1;2"));
    QVERIFY(w.m_ProxyDirectRadioButton->isChecked());
}

// Of the switch and the scheme, the one changed last decides whether the
// retries count as changed.
void TestOptionsPage::retriesBitFollowsTheLastChange()
{
    MOX &w = *m_Window;
    w.m_HTTPRetriesLineEdit->setText("5");
    w.m_HTTPRetriesCheckBox->setChecked(false);
    QVERIFY(applyEnabled());
    // The switch is back at its stored state and was changed last, so the retries count as
    // unchanged although the text still says 5.
    w.m_HTTPRetriesCheckBox->setChecked(true);
    QVERIFY(applyDisabled());
    w.m_HTTPRetriesCheckBox->setChecked(false);
    // The other way round: the text is back at the stored scheme while the switch is still off,
    // and again the last change decides.
    w.m_HTTPRetriesLineEdit->setText("1;2");
    QVERIFY(applyDisabled());
    // setText() works on a disabled line edit too, and the change is noticed. The field is
    // disabled here because the switch is off.
    w.m_HTTPRetriesLineEdit->setText("5");
    QVERIFY(applyEnabled());
    QVERIFY(!w.m_HTTPRetriesLineEdit->isEnabled());
    w.m_OptionsRestorePushButton->click();
    QVERIFY(applyDisabled());
    // Restore brings back both the switch and the text, whichever of them was changed last.
    QVERIFY(w.m_HTTPRetriesCheckBox->isChecked());
    QCOMPARE(w.m_HTTPRetriesLineEdit->text(), QStringLiteral("1;2"));
}

void TestOptionsPage::applyWritesAttributesAndKeys()
{
    MOX &w = *m_Window;
    // Just a path: the file need not exist for the option to be stored.
    const QString icon = QDir::temp().filePath("icon.png");
    w.m_IconLineEdit->setText(icon);
    w.m_MonitorButtonsComboBox->setCurrentIndex(1);
    w.m_DialogsButtonsComboBox->setCurrentIndex(0);
    w.m_PingCheckBox->setChecked(false);
    w.m_ProxyURLRadioButton->setChecked(true);
    // The blanks around the address and the slash at its end are there to be removed; the
    // attribute is compared without them below.
    w.m_ProxyURLLineEdit->setText("  http://proxy.example:3128/ ");
    w.m_ProxyBypassCheckBox->setChecked(true);
    w.m_HTTPRetriesLineEdit->setText("2, 4 ,8");
    w.m_DisplayTrayNotificationsCheckBox->setChecked(false);
    w.m_SecuritySlider->setValue(1);
    toggle(w.m_WebviewPermissionGeolocationSwitch);
    w.m_ReportPrinterAlwaysRadioButton->setChecked(true);
    w.m_ReportFontOnceRadioButton->setChecked(true);
    w.m_IgnoreFontOVCheckBox->setChecked(true);
    w.m_DefaultFontCheckBox->setChecked(true);
    w.m_LoggingLineEdit->setText("/tmp/session.log");
    QVERIFY(applyEnabled());
    w.m_OptionsApplyPushButton->click();
    // After Apply the controls match what is stored, so both buttons go off again.
    QVERIFY(applyDisabled());

    QCOMPARE(attribute("iconFilePath"), icon);
    QCOMPARE(attribute("monitorButtonsStyle"), QStringLiteral("1"));
    QCOMPARE(attribute("dialogsButtonsStyle"), QStringLiteral("0"));
    // A ping switched off is stored as a time-out of -1, not as a separate attribute.
    QCOMPARE(attribute("pingTimeout"), QStringLiteral("-1"));
    QCOMPARE(attribute("proxyType"), QStringLiteral("1"));
    QCOMPARE(attribute("proxyURL"), QStringLiteral("http://proxy.example:3128"));
    QCOMPARE(attribute("proxyBypass"), QStringLiteral("true"));
    QCOMPARE(attribute("httpRetries"), QStringLiteral("true"));
    // The scheme is stored in its parsed form: the typed "2, 4 ,8" becomes "2;4;8".
    QCOMPARE(attribute("httpRetriesScheme"), QStringLiteral("2;4;8"));
    QCOMPARE(attribute("notificationsTrayMessages"), QStringLiteral("false"));
    QCOMPARE(attribute("securityLevel"), QStringLiteral("1"));
    QCOMPARE(attribute("permissionGeolocationSwitched"), QStringLiteral("true"));
    // A permission nobody touched is written too, as false, so the attribute is present and not
    // merely absent.
    QCOMPARE(attribute("permissionNotificationsSwitched"), QStringLiteral("false"));
    // The number is a code for the choice, not its place on the page: Always is 1 and Once is 0,
    // here for the printer and in the next line for the font.
    QCOMPARE(attribute("reportPrinterBehavior"), QStringLiteral("1"));
    QCOMPARE(attribute("reportFontBehavior"), QStringLiteral("0"));
    // No font was chosen in this test, yet one is written, so the attribute does not depend on a
    // visit to the font dialog.
    QVERIFY(!attribute("reportFont").isEmpty());
    SettingsManager &settings = SettingsManager::instance();
    // The key holds 2, the value of Qt::Checked, so it is compared as a number and not as a bool.
    QCOMPARE(settings.value("Monitor/Fonts/ignoreFontOV").toInt(), 2);
    QCOMPARE(settings.value("Monitor/Fonts/overrideDefaultFont").toInt(), 2);
    QVERIFY(!settings.value("Monitor/Fonts/default").toString().isEmpty());
    QCOMPARE(settings.value("Monitor/lastLoggingFile").toString(),
             QStringLiteral("/tmp/session.log"));
    QCOMPARE(settings.value("Monitor/settingsWriteProtected").toBool(), false);

    // The Monitor took them over, and the controls show the values in force.
    Monitor &monitor = Monitor::instance();
    QCOMPARE(monitor.pingTimeout(), -1);
    QCOMPARE(monitor.dialogsButtonsStyle(), 0);
    QCOMPARE(monitor.securityLevel(), 1);
    QCOMPARE(monitor.httpRetriesScheme(), QStringLiteral("2;4;8"));
    // Number 1 is the geolocation permission switched on above.
    QVERIFY(monitor.permission(1));
    QCOMPARE(w.buttonsStyle(), 1);
    QVERIFY(!w.m_PingCheckBox->isChecked());
    QCOMPARE(w.m_HTTPRetriesLineEdit->text(), QStringLiteral("2;4;8"));
    // A save that works is silent; a box here would mean that config.xml could not be written.
    QVERIFY(m_Boxes.isEmpty());
}

// Each row gives the text typed, whether the proxy choice turns red, and what Apply writes. Red is
// a hint and does not stop the text from being stored, as the first three rows show.
void TestOptionsPage::proxyTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("stored");
    QTest::newRow("host and port") << "host:8080" << true << "host:8080";
    QTest::newRow("colons") << "::::" << true << "::::";
    QTest::newRow("long") << QString(4000, 'a') << true << QString(4000, 'a');
    QTest::newRow("url") << "http://p:3128/" << false << "http://p:3128";
    // Three blanks are trimmed to nothing, so an empty address is stored, and an empty address is
    // red as well.
    QTest::newRow("blank") << "   " << true << "";
}

void TestOptionsPage::proxyTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, red);
    QFETCH(QString, stored);
    MOX &w = *m_Window;
    // The URL type has to be chosen for the colour to show, as the last check of this test proves
    // from the other side.
    w.m_ProxyURLRadioButton->setChecked(true);
    w.m_ProxyURLLineEdit->setText(text);
    // Both text roles are checked, because which of them a button's text is drawn with depends on
    // the style.
    QCOMPARE(isRed(w.m_ProxyURLRadioButton, QPalette::ButtonText), red);
    QCOMPARE(isRed(w.m_ProxyURLRadioButton, QPalette::WindowText), red);
    w.m_OptionsApplyPushButton->click();
    // Stored as typed but for blanks and a final slash: nothing is lost.
    QCOMPARE(attribute("proxyURL"), stored);
    // Another type chosen: nothing is red.
    w.m_ProxyDirectRadioButton->setChecked(true);
    // No Apply comes in between, so the colour follows the choice of type at once.
    QVERIFY(!isRed(w.m_ProxyURLRadioButton, QPalette::ButtonText));
}

// The four texts are the heading and the three lines below it, from top to bottom. An empty string
// means that the line must be cleared: levels 0 and 1 use the middle line alone.
void TestOptionsPage::securityCaptions_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("0") << 0
                       << QStringList{"<b>No security</b>", "", "Any connection is accepted.", ""};
    QTest::newRow("1") << 1
                       << QStringList{"<b>Security Level 1</b>", "",
                                      "The user is warned when a connection occurs.", ""};
    QTest::newRow("2") << 2
                       << QStringList{"<b>Security Level 2</b>",
                                      "Incoming connections must have the correct key.",
                                      "The user is warned if the key is not correct.",
                                      "The key is generated randomly when MOX starts."};
    QTest::newRow("3") << 3
                       << QStringList{"<b>Security Level 3</b>",
                                      "Incoming connections must have the correct key.",
                                      "Other connections will be rejected.",
                                      "The key is generated randomly when MOX starts."};
}

void TestOptionsPage::securityCaptions()
{
    QFETCH(int, level);
    QFETCH(QStringList, texts);
    MOX &w = *m_Window;
    // A slider reports a value only when it moves, and it starts at 2. For level 2 it therefore
    // goes to 3 and back; for the other levels 2 is the starting point, and the next call is the
    // move.
    w.m_SecuritySlider->setValue(level == 2 ? 3 : 2);
    w.m_SecuritySlider->setValue(level);
    // The extra parentheses keep the commas inside the braces from being taken as separate
    // arguments of the macro.
    QCOMPARE((QStringList{w.m_SecurityLevelLabel->text(), w.m_SecurityLine1Label->text(),
                          w.m_SecurityLine2Label->text(), w.m_SecurityLine3Label->text()}),
             texts);
}

void TestOptionsPage::passwordKeyAtOnce()
{
    MOX &w = *m_Window;
    w.m_PasswordsDisableCheckBox->setChecked(true);
    // Ticking the box writes the settings key straight away, while the running password store
    // changes with Apply: the next line still finds passwords enabled.
    QCOMPARE(SettingsManager::instance().value("Monitor/passwordsDisabled").toBool(), true);
    QVERIFY(!PasswordStore::instance()->passwordsDisabled());
    w.m_PasswordsDisableCheckBox->setChecked(false);
    QCOMPARE(SettingsManager::instance().value("Monitor/passwordsDisabled").toBool(), false);
    // Restore toggles it back: the key follows.
    w.m_PasswordsDisableCheckBox->setChecked(true);
    // Restore changes the box, and that change writes the key just as a click does. Without it the
    // key would keep the value of a choice that was taken back.
    w.m_OptionsRestorePushButton->click();
    QVERIFY(!w.m_PasswordsDisableCheckBox->isChecked());
    QCOMPARE(SettingsManager::instance().value("Monitor/passwordsDisabled").toBool(), false);
    w.m_PasswordsDisableCheckBox->setChecked(true);
    w.m_OptionsApplyPushButton->click();
    QVERIFY(PasswordStore::instance()->passwordsDisabled());
    QCOMPARE(attribute("passwordsDisabled"), QStringLiteral("true"));
    // The store lives as long as the process and init() does not reset it, so passwords would stay
    // disabled for the tests that follow.
    PasswordStore::instance()->setPasswordsDisabled(false);
}

void TestOptionsPage::combinedPermission()
{
    MOX &w = *m_Window;
    // Audio alone is not enough for permission 4, the combined one; it is granted once video is
    // switched on and applied as well.
    toggle(w.m_WebviewPermissionMediaAudioCaptureSwitch);
    w.m_OptionsApplyPushButton->click();
    QVERIFY(!Monitor::instance().permission(4));
    toggle(w.m_WebviewPermissionMediaVideoCaptureSwitch);
    w.m_OptionsApplyPushButton->click();
    QVERIFY(Monitor::instance().permission(2));
    QVERIFY(Monitor::instance().permission(3));
    QVERIFY(Monitor::instance().permission(4));
    // The combined permission follows from the other two, so the file is expected to hold no entry
    // of its own under that number.
    QVERIFY(!readFile(config().fileName()).contains("permission4"));
    QVERIFY(applyDisabled());
}

void TestOptionsPage::settingsDisableLocksReadOnly()
{
    MOX &w = *m_Window;
    // Disabling the settings locks the read-only box at once, without an Apply, and enabling them
    // unlocks it again.
    w.m_SettingsDisableCheckBox->setChecked(true);
    QVERIFY(!w.m_SettingsReadOnlyCheckBox->isEnabled());
    w.m_SettingsDisableCheckBox->setChecked(false);
    QVERIFY(w.m_SettingsReadOnlyCheckBox->isEnabled());
}

void TestOptionsPage::unsavedConfigurationIsTold()
{
    MOX &w = *m_Window;
    // The whole content is kept, so that the comparison at the end also notices a partial write.
    const QByteArray before = readFile(config().fileName());
    // This is what makes the save fail. It is done after the window was built, so the options are
    // still there to be changed.
    ConfigurationManager::setAdminMode(false);
    w.m_SecuritySlider->setValue(0);
    w.m_OptionsApplyPushButton->click();
    // Polled, as the box need not have been asked for by the time the click returns.
    QTRY_COMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().title, QStringLiteral("Ostrand Desktop Client - Options not saved"));
    QVERIFY(m_Boxes.first().text.contains(QDir::toNativeSeparators(config().fileName())));
    QCOMPARE(m_Boxes.first().icon, QMessageBox::Warning);
    // The failed save must leave the old file as it was, byte for byte.
    QCOMPARE(readFile(config().fileName()), before);
    // In force until the end all the same.
    QCOMPARE(Monitor::instance().securityLevel(), 0);
}

void TestOptionsPage::iconBrowse()
{
    QTemporaryDir dir;
    const QString icon = dir.filePath("app.png");
    // Three letters and not a picture: it is enough that the file exists for the label to keep its
    // colour.
    writeFile(icon, "png");
    QList<DialogRunner::FileRequest> requests;
    // Records what the dialog is asked for and answers with the file. It holds references to local
    // variables and is not cleared in cleanup(), so it is removed right after the click.
    DialogRunner::setFileAnswerer([&](const DialogRunner::FileRequest &request) {
        requests.append(request);
        return QStringList{icon};
    });
    MOX &w = *m_Window;
    // Filled in before the click, because the dialog is expected to open in the directory of the
    // icon already entered.
    w.m_IconLineEdit->setText(icon);
    w.m_IconBrowsePushButton->click();
    DialogRunner::setFileAnswerer({});
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().title, QStringLiteral("Choose an icon"));
    QCOMPARE(requests.first().filter,
             QStringLiteral("Icons (*.png *.xpm *.jpg *.tiff *.bmp *.gif *.ico *.svg)"));
    QCOMPARE(requests.first().directory, dir.path());
    QCOMPARE(w.m_IconLineEdit->text(), QDir::toNativeSeparators(icon));
    QVERIFY(!isRed(w.m_IconLabel, QPalette::WindowText));
    // The label turns red while typing, as soon as the path leads to no file.
    w.m_IconLineEdit->setText(dir.filePath("none.png"));
    QVERIFY(isRed(w.m_IconLabel, QPalette::WindowText));
}

// The signatures are written the way Qt normalises them, with QString and not a const reference,
// since the lookup compares strings.
void TestOptionsPage::namedSlots_data()
{
    QTest::addColumn<QByteArray>("slot");
    for (const char *slot : {"on_m_OptionsTabWidget_currentChanged(int)",
                             "on_m_DefaultFontLineEdit_textChanged(QString)",
                             "on_m_MonospaceFontLineEdit_textChanged(QString)"})
        QTest::newRow(slot) << QByteArray(slot);
}

void TestOptionsPage::namedSlots()
{
    QFETCH(QByteArray, slot);
    const QMetaObject *meta = m_Window->metaObject();
    // The slots are found by name at run time, so renaming one would still compile. A result of -1
    // shows here that a name or its parameter has changed.
    const int index = meta->indexOfSlot(slot.constData());
    QVERIFY(index >= 0);
    QCOMPARE(meta->method(index).methodType(), QMetaMethod::Slot);
}

// With no application running, the shared web profile's cache is cleared,
// also when no view of this run made the profile: the cache on disk is
// earlier runs' too.
void TestOptionsPage::clearCacheReachesTheProfile()
{
    // Before the click there may be no profile. The check is that the button made one or used the
    // one there; the content of the cache is not looked at.
    m_Window->m_CacheClearPushButton->click();
    QVERIFY(WWebEngineProfile::existingProfile());
}

void TestOptionsPage::immediateActionsShowTheBar()
{
    MOX &w = *m_Window;
    for (QPushButton *button : {w.m_CacheClearPushButton, w.m_DictionaryRefreshPushButton}) {
        button->click();
        // The bar is found by its object name, first appearing and then gone. Waiting for it to go
        // also keeps the second button from being checked against the bar of the first.
        QTRY_VERIFY(w.findChild<QProgressBar *>("m_AdvancedProgressBar"));
        QTRY_VERIFY_WITH_TIMEOUT(!w.findChild<QProgressBar *>("m_AdvancedProgressBar"), 5000);
        // Immediate: nothing waits for Apply.
        QVERIFY(applyDisabled());
    }
}

void TestOptionsPage::clearSettings_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("running");
    // What earlier runs stored; when this row runs alone, also before any
    // web profile of this run was made.
    QTest::newRow("yes, no web profile made yet") << true << false;
    QTest::newRow("no") << false << false;
    QTest::newRow("yes, nothing running") << true << false;
    QTest::newRow("yes, an application running") << true << true;
}

void TestOptionsPage::clearSettings()
{
    QFETCH(bool, yes);
    QFETCH(bool, running);
    Monitor &monitor = Monitor::instance();
    // Where the profile keeps what earlier runs stored, before this run
    // made it.
    const bool made = WWebEngineProfile::existingProfile();
    // For the other rows the profile is made now, so that clearing is tried with a live profile.
    // The first row leaves it unmade, unless an earlier test has already made one.
    if (!made && QByteArray(QTest::currentDataTag()) != "yes, no web profile made yet")
        WWebEngineProfile::defaultProfile(nullptr);
    // With a profile, it is asked for its path. Without one, the path is put together from the
    // application's data directory, and the comparison with the profile further down confirms that
    // it is the right place.
    const QString storage =
        made || WWebEngineProfile::existingProfile()
            ? WWebEngineProfile::existingProfile()->persistentStoragePath()
            : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                  "/QtWebEngine/default_profile";
    QVERIFY(QDir().mkpath(storage + "/Local Storage"));
    // Stands for something a page stored in an earlier run. Whether it is still there afterwards
    // tells if the storage was wiped.
    writeFile(storage + "/Local Storage/leveldb.log", "stored");
    SettingsManager &settings = SettingsManager::instance();
    // One key for each of the groups involved: Application and Forms are to be cleared, while
    // Monitor, with the program's own options, has to survive.
    settings.setValue("Application/demo/width", 10);
    settings.setValue("Forms/demo/x", 5);
    settings.setValue("Monitor/keep", 1);
    // A row in the model is enough to count as a running application; nothing has to be started.
    if (running) {
        ConnectionsModel::Row row;
        row.id = 77;
        row.name = "Customer";
        row.type = "direct";
        row.rendering = "omnivue";
        monitor.connections().addApplication(row);
    }
    QSignalSpy cleared(&monitor, &Monitor::settingsCleared);
    // Set before the click, because the box is asked and answered while the click is being
    // handled.
    m_Answer = yes ? QMessageBox::Yes : QMessageBox::No;
    m_Window->m_SettingsClearPushButton->click();
    QCOMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().title, QStringLiteral("Ostrand Desktop Client - Clear settings"));
    QVERIFY(m_Boxes.first().text.startsWith(
        "Are you sure to delete all stored settings and local storage ?\nNote that WPK"));
    // No is the default button, so pressing Enter by mistake deletes nothing.
    QCOMPARE(m_Boxes.first().defaultButton, QMessageBox::No);
    QCOMPARE(m_Boxes.first().icon, QMessageBox::Warning);
    QCOMPARE(cleared.size(), yes ? 1 : 0);
    QCOMPARE(settings.value("Application/demo/width").isValid(), !yes);
    QCOMPARE(settings.value("Forms/demo/x").isValid(), !yes);
    QCOMPARE(settings.value("Monitor/keep").toInt(), 1);
    // The file stays when the answer is no, and also when it is yes but an application is running.
    // In that last case the settings keys are gone while the web storage is kept.
    QCOMPARE(QFileInfo::exists(storage + "/Local Storage/leveldb.log"), !yes || running);
    WWebEngineProfile *profile = WWebEngineProfile::defaultProfile(nullptr);
    QCOMPARE(profile->persistentStoragePath(), storage);
    // The rows belong to the shared Monitor. Left in place, this one would make later tests see a
    // running application.
    if (running)
        monitor.connections().removeRows(0, monitor.connections().rowCount());

    // The engine goes on after its storage was wiped: a new page loads.
    QWebEnginePage page(profile);
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setHtml("<html><body>after</body></html>");
    QVERIFY(loaded.wait(20000));
    QCOMPARE(loaded.first().first().toBool(), true);
}

// With the default font overridden and a font stored, the window takes the
// applications' font; without the override it keeps the font it started
// with, also when a font is stored. A window opened later does the same.
void TestOptionsPage::windowFollowsTheOverride()
{
    Monitor &monitor = Monitor::instance();
    // Taken as the reference for the whole test: the font the window must have without the
    // override.
    const QFont startFont = monitor.systemFont();
    QString family;
    // Takes the first installed family that differs from the starting one. With a single family
    // the change could not be seen, so the test is skipped.
    for (const QString &candidate : QFontDatabase::families()) {
        if (candidate != startFont.family()) {
            family = candidate;
            break;
        }
    }
    if (family.isEmpty())
        QSKIP("only one font family is installed");
    // Changes the font in place as the dialog would, and returns true for accepted. The size grows
    // by 5 points, so that the window's size can be checked apart from the family.
    DialogRunner::setFontAnswerer([&](QFont *font, QWidget *) {
        font->setFamily(family);
        font->setPointSize(startFont.pointSize() + 5);
        return true;
    });
    MOX &w = *m_Window;
    QCOMPARE(w.font(), startFont);
    w.m_DefaultFontCheckBox->setChecked(true);
    w.m_DefaultFontChoosePushButton->click();
    QCOMPARE(w.m_DefaultFontLineEdit->font().family(), family);
    // Shown at the line edit's own size.
    QCOMPARE(w.m_DefaultFontLineEdit->font().pointSizeF(),
             QApplication::font(w.m_DefaultFontLineEdit).pointSizeF());
    w.m_OptionsApplyPushButton->click();
    QVERIFY(monitor.stateFlags() & Monitor::overrideDefaultFont);
    QCOMPARE(monitor.font().family(), family);
    QCOMPARE(w.font().family(), family);
    QCOMPARE(w.font().pointSize(), startFont.pointSize() + 5);
    {
        MOX later;
        QCOMPARE(later.font().family(), family);
    }

    w.m_DefaultFontCheckBox->setChecked(false);
    w.m_OptionsApplyPushButton->click();
    QVERIFY(!(monitor.stateFlags() & Monitor::overrideDefaultFont));
    // Switching the override off leaves the stored font where it is. The window goes back because
    // the flag is off, not because the font is missing.
    QVERIFY(!SettingsManager::instance().value("Monitor/Fonts/default").toString().isEmpty());
    QCOMPARE(w.font(), startFont);
    MOX later;
    QCOMPARE(later.font(), startFont);
    // The stored font stays the edited one, ready for the next override.
    QCOMPARE(w.m_DefaultFontLineEdit->font().family(), family);
}

// Restore-font offers the font the program started with, and puts it in
// as it is.
void TestOptionsPage::restoreDefaultFont()
{
    Monitor &monitor = Monitor::instance();
    MOX &w = *m_Window;
    w.m_DefaultFontCheckBox->setChecked(true);
    // Nothing to restore yet: the field shows the font the program started with.
    QVERIFY(!w.m_DefaultFontRestorePushButton->isEnabled());
    // Size and weight change but the family stays, so Restore has to be offered for more than a
    // different family.
    DialogRunner::setFontAnswerer([](QFont *font, QWidget *) {
        font->setPointSize(font->pointSize() + 7);
        font->setBold(true);
        return true;
    });
    w.m_DefaultFontChoosePushButton->click();
    QVERIFY(w.m_DefaultFontLineEdit->text().contains("Bold"));
    QVERIFY(w.m_DefaultFontRestorePushButton->isEnabled());
    // In force, the chosen font is the applications' font, and still not
    // the one the program started with.
    w.m_OptionsApplyPushButton->click();
    // The program's own font is bold from here on. Taking that as the font to restore would
    // disable the button, so the next checks prove that systemFont() is kept apart.
    QVERIFY(QApplication::font().bold());
    QVERIFY(w.m_DefaultFontLineEdit->text().contains("Bold"));
    QVERIFY(w.m_DefaultFontRestorePushButton->isEnabled());
    w.m_DefaultFontRestorePushButton->click();
    // The font itself and its description are both compared, since the field shows one and is
    // drawn in the other.
    QCOMPARE(w.m_DefaultFontLineEdit->font(), monitor.systemFont());
    QCOMPARE(w.m_DefaultFontLineEdit->text(), fontDescription(monitor.systemFont()));
    QCOMPARE(w.m_DefaultFontLineEdit->toolTip(), w.m_DefaultFontLineEdit->text());
    QVERIFY(!w.m_DefaultFontRestorePushButton->isEnabled());
    // The bold font was applied, so going back to the starting one is a change still to be
    // applied.
    QVERIFY(applyEnabled());
}

// A point size of 0 means that the size is left as the dialog got it. The first row thus answers
// with the same font again, and Restore must stay off.
void TestOptionsPage::restoreMonospaceFont_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("the restored font") << 0 << false << false;
    QTest::newRow("larger") << 30 << false << true;
    QTest::newRow("bold") << 0 << true << true;
}

// Restore-font is offered for any font other than the one it restores, also
// one of the same family.
void TestOptionsPage::restoreMonospaceFont()
{
    QFETCH(int, pointSize);
    QFETCH(bool, bold);
    QFETCH(bool, enabled);
    MOX &w = *m_Window;
    w.m_MonospaceFontCheckBox->setChecked(true);
    // Brings the field to the font that Restore gives, whatever it showed before, so the text read
    // next can serve as the reference.
    w.m_MonospaceFontRestorePushButton->click();
    const QString restored = w.m_MonospaceFontLineEdit->text();
    QVERIFY(!w.m_MonospaceFontRestorePushButton->isEnabled());
    QString family;
    // The family is noted from the font handed to the dialog, so the test need not know which
    // monospace font the system has.
    DialogRunner::setFontAnswerer([&](QFont *font, QWidget *) {
        family = font->family();
        if (pointSize)
            font->setPointSize(pointSize);
        font->setBold(bold);
        return true;
    });
    w.m_MonospaceFontChoosePushButton->click();
    // The text has to differ from the restored one in just those rows where Restore is offered;
    // the size and bold rows keep the family.
    QCOMPARE(w.m_MonospaceFontLineEdit->text() != restored, enabled);
    QVERIFY(w.m_MonospaceFontLineEdit->text().startsWith(family));
    QCOMPARE(w.m_MonospaceFontRestorePushButton->isEnabled(), enabled);
    // In the first row the button is disabled and the click does nothing, yet the same result
    // holds because the font is already the restored one.
    w.m_MonospaceFontRestorePushButton->click();
    QCOMPARE(w.m_MonospaceFontLineEdit->text(), restored);
    QVERIFY(!w.m_MonospaceFontRestorePushButton->isEnabled());
}

// The ping time-out Apply set is in force from then on: a reload of the
// options does not take it back from config.xml.
void TestOptionsPage::pingKeptAfterApply()
{
    Monitor &monitor = Monitor::instance();
    MOX &w = *m_Window;
    w.m_PingSpinBox->setValue(90);
    w.m_OptionsApplyPushButton->click();
    QCOMPARE(attribute("pingTimeout"), QStringLiteral("90"));
    QCOMPARE(monitor.pingTimeout(), 90);
    // Puts 30 into config.xml behind the window's back. After the reload the Monitor still has 90
    // and so does the spin box, and the difference from the file does not count as a change by the
    // user.
    config().setMonitorValue("pingTimeout", 30);
    QVERIFY(config().save());
    monitor.loadOptions();
    QCOMPARE(monitor.pingTimeout(), 90);
    QCOMPARE(w.m_PingSpinBox->value(), 90);
    QVERIFY(applyDisabled());
}

// Choose sets the print dialog up from the chosen printer and takes back
// what it answers; a cancelled or unchanged answer changes nothing.
void TestOptionsPage::reportPrinterChoose()
{
    MOX &w = *m_Window;
    w.m_ReportPrinterUseRadioButton->setChecked(true);
    QVERIFY(w.m_ReportPrinterChoosePushButton->isEnabled());
    // Empties the field, so that a printer already offered there cannot be mistaken for an answer
    // of the dialog.
    w.m_ReportPrinterUseLineEdit->clear();
    const QString before = w.m_ReportPrinterUseLineEdit->text();
    QList<int> copiesSeen;
    // Held by reference in the answerer, so one answerer serves first as a cancelled dialog and
    // then as an accepted one.
    bool accept = false;
    DialogRunner::setPrintAnswerer([&](QPrinter *printer, QWidget *parent) {
        copiesSeen.append(printer->copyCount());
        if (parent != &w)
            return false;
        // The printer is changed before the answer is given, even when that is a cancel. The first
        // click therefore shows that such changes are thrown away.
        printer->setCopyCount(3);
        printer->setPageOrientation(QPageLayout::Landscape);
        return accept;
    });
    w.m_ReportPrinterChoosePushButton->click();
    QCOMPARE(copiesSeen.size(), 1);
    QCOMPARE(w.m_ReportPrinterUseLineEdit->text(), before);

    accept = true;
    w.m_ReportPrinterChoosePushButton->click();
    // A printer set up the same way gives the expected text, so the format of the settings string
    // need not be spelled out here.
    QPrinter expected;
    expected.setCopyCount(3);
    expected.setPageOrientation(QPageLayout::Landscape);
    const QString settings = printerSettingsString(expected);
    QCOMPARE(w.m_ReportPrinterUseLineEdit->text(), printerDescription(settings));
    QVERIFY(w.m_ReportPrinterUseLineEdit->text().contains("Landscape"));
    QCOMPARE(w.m_ReportPrinterUseLineEdit->toolTip(), w.m_ReportPrinterUseLineEdit->text());
    // A long description is shown from its beginning and not scrolled to its end.
    QCOMPARE(w.m_ReportPrinterUseLineEdit->cursorPosition(), 0);
    QVERIFY(applyEnabled());

    // The next dialog starts from the printer chosen.
    w.m_ReportPrinterChoosePushButton->click();
    // Three copies, as accepted the time before; a dialog started from a fresh printer would not
    // show them.
    QCOMPARE(copiesSeen.last(), 3);
    w.m_OptionsApplyPushButton->click();
    QCOMPARE(attribute("reportPrinter"), settings);
    // The code 3 stands for using the printer chosen here.
    QCOMPARE(attribute("reportPrinterBehavior"), QStringLiteral("3"));
    QCOMPARE(Monitor::instance().reportPrinter(), settings);
    QCOMPARE(w.m_ReportPrinterUseLineEdit->text(), printerDescription(settings));
    QVERIFY(applyDisabled());
}

// A printing system that takes the question and never answers leaves the
// window served; the default printer is offered on a later show.
void TestOptionsPage::silentPrintingSystem()
{
    MOX &w = *m_Window;
    // Counted before the printing system goes silent, so that just the requests caused by this
    // page are looked for.
    const qsizetype asked = m_Cups.count(QStringLiteral("REQUEST"));
    QVERIFY(m_Cups.silence(15));
    QElapsedTimer clock;
    clock.start();
    w.m_OptionsPushButton->click();
    // Measured right after the click: the page must open without waiting for the answer about the
    // printer.
    QVERIFY2(clock.elapsed() < 7000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(w.m_PageStackedWidget->currentWidget(), w.m_OptionsPage);
    // Shows that the question really went out. Without this the test would pass even if nobody had
    // asked.
    QTRY_VERIFY_WITH_TIMEOUT(m_Cups.count(QStringLiteral("REQUEST")) > asked, 10000);
    // The asking goes on off the GUI thread, which serves its timers.
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    // Five ticks at 50 ms need about a quarter of a second of running event loop, which a blocked
    // GUI thread could not give.
    timer.start(50);
    QTRY_VERIFY(ticks >= 5);
    // Still without an answer, so no printer may be shown.
    QVERIFY(w.m_ReportPrinterUseLineEdit->text().isEmpty());
}

// The first show of the Options page offers the default printer when none
// is chosen; with no printer on the system the field stays empty.
void TestOptionsPage::defaultPrinterOnFirstShow()
{
    MOX &w = *m_Window;
    QVERIFY(w.m_ReportPrinterUseLineEdit->text().isEmpty());
    w.m_OptionsPushButton->click();
    QCOMPARE(w.m_PageStackedWidget->currentWidget(), w.m_OptionsPage);
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        QVERIFY(w.m_ReportPrinterUseLineEdit->text().isEmpty());
    else
        QTRY_COMPARE_WITH_TIMEOUT(w.m_ReportPrinterUseLineEdit->text(),
                                  printerDescription(printerSettingsString(QPrinter(printer))),
                                  40000);
    // Nothing the user changed: Apply stays off.
    QVERIFY(applyDisabled());
}

MOX_TEST_MAIN(TestOptionsPage)
#include "tst_optionspage.moc"

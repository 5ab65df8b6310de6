// The shortcut wizard on a real X server: the stage lists per kind, protocol
// and scheme, the error marks over real files, the stage messages, the
// terminal-strings editor, New then Finish then Edit through config.xml per
// kind, a pasted command with control characters, Cancel after the terminal
// settings page, stored shortcuts with bad values, custom login forms, and
// screenshots of the pages.
#include "../../common/isolatedhome.h"
#include "../../common/testfiles.h"
#include "common/datafolders.h"
#include "common/dialogrunner.h"
#include "config/configurationmanager.h"
#include "config/directshortcut.h"
#include "config/httpshortcut.h"
#include "config/localshortcut.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "exe-monitor/shortcutsmodel.h"
#include "exe-monitor/shortcutwizard.h"
#include "terminal/settingsstore.h"
#include "terminal/trlttyconfigwidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// Wraps ready-made Shortcut elements in the smallest configuration document the tests load. The
// argument goes in as raw XML with no escaping, so callers must pass complete elements with
// attribute values already escaped.
QByteArray shortcutFile(const QByteArray &shortcuts)
{
    return "<kmv product=\"Ostrand Desktop Client\" version=\"x\" configVersion=\"2\"><Shortcuts>" +
           shortcuts + "</Shortcuts></kmv>";
}

// Gives the one process-wide instance by reference. What a test loads or saves through it stays in
// force for the following tests until init() writes and loads a fresh file.
ConfigurationManager &config()
{
    return ConfigurationManager::instance();
}

// Prefix of the box titles in nameMessages(). Adding a QString to this pointer yields a QString,
// so productName + " - Shortcut name contains a forbidden character" is the full title to compare
// with.
const char *const productName = "Ostrand Desktop Client";

// Builds a minimal Qt Designer form: a QWidget with a vertical layout. The argument lands directly
// inside the layout element, so it has to be a run of item elements such as uiItem() returns.
QByteArray uiForm(const QByteArray &widgets)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ui version=\"4.0\"><class>Login</class>"
           "<widget class=\"QWidget\" name=\"Login\"><layout class=\"QVBoxLayout\" "
           "name=\"l\">" +
           widgets + "</layout></widget></ui>";
}

// Starts from an explicit QByteArray so that each + joins text; two plain char pointers could not
// be added. Equal arguments give equal bytes, and customLoginForms_data() depends on that when it
// cuts a single widget out of a finished form.
QByteArray uiItem(const char *className, const char *name)
{
    return QByteArray("<item><widget class=\"") + className + "\" name=\"" + name + "\"/></item>";
}

} // namespace

// Drives real ShortcutWizard objects and compares their widgets, results and queued boxes. One
// fixture serves the whole run: the scratch folder and the hosts live across all tests, while the
// recorded boxes and the loaded shortcuts are renewed by init() before each test or data row.
class TestShortcutWizard : public QObject
{
    Q_OBJECT

    MonitorConfigurationHost m_Host;
    // Held for its lifetime, like m_Host: no test names either of them. As members they are
    // constructed in declaration order before initTestCase() runs and are destroyed after the last
    // test.
    MonitorConnectionHost m_ConnectionHost;
    // A single scratch folder for the run, removed with its contents when the fixture goes. A file
    // made by one test is still there for the next, and file() with the same name overwrites it.
    QTemporaryDir m_Dir;
    // Boxes in the order the answerer received them. The list is emptied in init() and not between
    // the steps of a test, so counts add up within a test: autoForwardingString() waits for one
    // box and later for two.
    QList<MessageBoxManager::Request> m_Boxes;

    // Makes the given elements the whole stored configuration: the file is written, the
    // configuration is read from it, and then the monitor's list is rebuilt.
    void loadShortcuts(const QByteArray &shortcuts)
    {
        writeFile(config().fileName(), shortcutFile(shortcuts));
        config().load(config().fileName());
        // Has to follow the load, because tests look shortcuts up with findByName() in the
        // monitor's list; without it they would search the list as it stood before.
        Monitor::instance().shortcuts().reload();
    }
    // Creates a one-byte file in the scratch folder and returns its path. The file is not
    // executable unless the caller asks for it, which is what separates the "executable" and "not
    // executable" rows of marks_data().
    QString file(const QString &name, bool executable = false)
    {
        const QString path = m_Dir.filePath(name);
        writeFile(path, "x");
        // Both cases set the full permission set, so the outcome depends neither on the process's
        // umask nor on an earlier file of the same name that had the execute bit.
        QFile::setPermissions(path, executable
                                        ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                        : QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    // Turns the wizard's current stage list into page names, in stage order. Comparing names shows
    // which page was dropped or added, where a bare count would not.
    QStringList stageTips(const ShortcutWizard &wizard) const
    {
        QStringList tips;
        for (QPushButton *button : wizard.stages())
            tips.append(button->toolTip());
        return tips;
    }
    // Creates and shows a wizard that the caller owns. Without input it starts a new shortcut,
    // with input it edits that one. The input is not taken over: several tests pass a stack
    // object, declared before the wizard so that it outlives it.
    std::unique_ptr<ShortcutWizard> shown(Shortcut *input = nullptr)
    {
        auto wizard = std::make_unique<ShortcutWizard>(input);
        wizard->show();
        // isVisible() is true only once the window and all parents of a widget are shown, so tests
        // that check visibility need this wait. A timeout prints a warning and the test still gets
        // its wizard.
        if (!QTest::qWaitForWindowExposed(wizard.get()))
            qWarning("wizard not exposed");
        return wizard;
    }
    // The shortcut as config.xml holds it after Finish.
    Shortcut *storedAgain(Shortcut *result)
    {
        // The order carries the check: the shortcut goes into the configuration, the configuration
        // goes to disk, and the load replaces what is in memory by what the file says. Without the
        // load, a value lost in writing could still be found in memory.
        result->save();
        config().save();
        config().load(config().fileName());
        const QString name = result->name();
        // The new object must be of the class that matches the stored type, as callers cast it or
        // read fields of that class. It is built from the name alone and belongs to the caller.
        switch (result->type()) {
        case Shortcut::Http:
            return new HTTPShortcut(name, false, QString());
        case Shortcut::Local:
            return new LocalShortcut(name, false, QString());
        default:
            return new DirectShortcut(name, false, QString());
        }
    }
    // Makes the row both current and the sole selected one, since ClearAndSelect drops any earlier
    // selection. Tests that need several selected rows go through the selection model themselves.
    static void selectRow(QTableView *table, int row)
    {
        table->selectionModel()->setCurrentIndex(table->model()->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    }
    // Takes a picture when MOX_SHOT_DIR names a folder and does nothing otherwise, so
    // screenshots() still runs its checks without it. The whole root window is grabbed, including
    // whatever else is on the display.
    void shoot(const QString &name)
    {
        const QString folder = qEnvironmentVariable("MOX_SHOT_DIR");
        if (folder.isEmpty())
            return;
        // Runs the event loop for a moment so that pending paint events reach the X server before
        // the grab.
        QTest::qWait(200);
        // Blocks until the external import program ends, so the next page is not shown too early.
        // Its exit code is ignored: a failed grab costs a picture and does not fail the test.
        QProcess::execute("import", {"-window", "root", folder + "/" + name + ".png"});
    }

private slots:
    // Qt Test finds these slots by name. initTestCase() runs once, init() and cleanup() run around
    // every test and every data row, and a slot ending in _data fills the table for the slot with
    // the rest of its name, so the two must be renamed together.
    void initTestCase();
    void init();
    void cleanup();
    void formBasics();
    void stageLists_data();
    void stageLists();
    void newDirectShortcutStart();
    void nameMessages_data();
    void nameMessages();
    void marks_data();
    void marks();
    void stageNavigation();
    void hostCommandReturn();
    void terminalStringsEditor();
    void terminalStringsEditors();
    void autoForwardingString();
    void terminalStringsStageCheck();
    void protocolDefaults();
    void roundTrip_data();
    void roundTrip();
    void controlCharactersInTheCommand();
    void cancelAfterTerminalSettings();
    void finishHandsTerminalSettingsOver();
    void rloginLoadsAsSsh2();
    void kerberosLoadAndGssapi();
    void outOfRangeStoredValues();
    void customLoginForms_data();
    void customLoginForms();
    void httpRegistryHoldsOnlyTheUrl();
    void buttonStyles();
    void autoPortRange();
    void workingDirectoryBrowse_data();
    void workingDirectoryBrowse();
    void screenshots();
};

void TestShortcutWizard::initTestCase()
{
    // Answers every box with Ok at once and records it, so no modal box waits for a user. The
    // lambda keeps a pointer to the fixture, which lives for the whole run.
    MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &request) {
        m_Boxes.append(request);
        return QMessageBox::Ok;
    });
    // Set once, before init() loads the first file, so all loads and saves of the run happen in
    // the same mode.
    ConfigurationManager::setAdminMode(true);
    // A failure here makes Qt Test skip all the tests, which would otherwise fail one by one on
    // files that could not be written.
    QVERIFY(m_Dir.isValid());
}

void TestShortcutWizard::init()
{
    // Drops the boxes of the previous test together with the "drained" marker that its cleanup()
    // left behind, so each test counts from zero.
    m_Boxes.clear();
    // Tests rely on these two names: "Beta" is the taken name of nameMessages(), and
    // controlCharactersInTheCommand() expects both to survive a save. The http entry points at the
    // loopback address.
    loadShortcuts("<Shortcut name=\"Beta\" type=\"direct\"/><Shortcut name=\"Alpha\" "
                  "type=\"http\" url=\"http://127.0.0.1:1/a\"/>");
}

void TestShortcutWizard::cleanup()
{
    // Boxes a test queued last reach the answerer before the next test: a
    // marker queued behind them drains the queue.
    MessageBoxManager::instance()->enqueue("drained", QString(), nullptr, QMessageBox::NoIcon,
                                           QMessageBox::Ok, QMessageBox::NoButton, nullptr);
    // Spins the event loop until the marker arrives or the time limit passes. The emptiness test
    // must come first, because last() may not be called on an empty list.
    QTRY_VERIFY(!m_Boxes.isEmpty() && m_Boxes.last().title == QLatin1String("drained"));
}

// Checks what the form holds straight after construction. The wizard is not shown here, so the
// test looks at properties and not at visibility.
void TestShortcutWizard::formBasics()
{
    ShortcutWizard wizard;
    QCOMPARE(wizard.objectName(), QStringLiteral("ShortcutWizard"));
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Ostrand Desktop Client - New Shortcut"));
    QCOMPARE(wizard.m_EmulationTypeComboBox->count(), 6);
    QCOMPARE(wizard.m_EmulationTypeComboBox->currentText(), QStringLiteral("XTerm R6"));
    // Other tests choose entries of this box by index: 0 is the subject, 2 the hash and 3 a choice
    // that needs no value. Reordering the entries would change what those tests select.
    QCOMPARE(wizard.m_CryptoAPISearchComboBox->itemText(4), QStringLiteral("ASK"));
    QCOMPARE(wizard.m_TerminalStringsStaticMessageComboBox->count(), 2);
    QCOMPARE(wizard.m_TerminalStringsStaticMessageComboBox->itemText(1),
             QStringLiteral("remaining lines"));
    // Six characters are one more than 65535 needs, so the length limit alone does not keep a
    // typed port in range.
    QCOMPARE(wizard.m_ForwardingPortLineEdit->maxLength(), 6);
    // The low end of the range that autoPortRange() leans on: a value of 10 is raised to 1025
    // there.
    QCOMPARE(wizard.m_ForwardingAutoMinSpinBox->minimum(), 1025);
    QCOMPARE(wizard.m_ForwardingAutoMaxSpinBox->value(), 65535);
    // Return in a line edit presses the default button, so this pair makes it go forward and not
    // throw the input away.
    QVERIFY(wizard.m_NextPushButton->isDefault());
    QVERIFY(!wizard.m_CancelPushButton->isDefault());
    // The shared grid cells of the form.
    QVERIFY(wizard.m_HostCommandTextEdit->tabChangesFocus());
    // Pasted rich text arrives as plain text, and the Tab setting above lets the key leave the
    // field and not add a tab to the command.
    QVERIFY(!wizard.m_HostCommandTextEdit->acceptRichText());
    // A stage tool tip names the page; the accessible name stays the digit.
    QCOMPARE(wizard.m_Stage3PushButton->toolTip(), QStringLiteral("Terminal options"));
    QCOMPARE(wizard.m_Stage3PushButton->accessibleName(), QStringLiteral("3"));
    QCOMPARE(wizard.m_Stage3PushButton->statusTip(), QStringLiteral("Stage 3"));
}

// Each row gives a kind, a protocol, a URL and the page names expected for them. An empty protocol
// or URL means that the row leaves it at nothing.
void TestShortcutWizard::stageLists_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("tips");
    const QStringList ssh{"Connection type",      "Host information", "Terminal options",
                          "Port forwarding mode", "Authentication",   "Terminal strings",
                          "Trltty Configuration"};
    QStringList telnet = ssh;
    // Index 3, counted from zero, is the port forwarding page. TELNET is left with six stages, so
    // its terminal strings move from the sixth button to the fifth.
    telnet.removeAt(3);
    QTest::newRow("direct SSH 2") << "direct"
                                  << "ssh2"
                                  << "" << ssh;
    QTest::newRow("direct SSH") << "direct"
                                << "ssh"
                                << "" << ssh;
    QTest::newRow("direct TELNET") << "direct"
                                   << "telnet"
                                   << "" << telnet;
    const QStringList http{"Connection type", "Web server", "Authentication"};
    QTest::newRow("http") << "http"
                          << ""
                          << "http://host/a" << http;
    // The https scheme alone adds the certificate page as a fourth stage; the same address with
    // http has three.
    QTest::newRow("https") << "http"
                           << ""
                           << "https://host/a" << (http + QStringList{"Client certificate mode"});
    // A scheme is case-insensitive, so this address must give the same four stages as the
    // lower-case one.
    QTest::newRow("HTTPS upper case")
        << "http"
        << ""
        << "HTTPS://host/a" << (http + QStringList{"Client certificate mode"});
    // With no URL there is no scheme to read, and the list is the one for plain http.
    QTest::newRow("no url") << "http"
                            << ""
                            << "" << http;
    QTest::newRow("local") << "local"
                           << ""
                           << "" << QStringList{"Connection type", "Local execution information"};
}

// Puts the wizard into the state a row describes and compares the stage list with the buttons on
// screen. Rows for "direct" and "ssh2" click nothing, because those are the choices a new wizard
// starts with.
void TestShortcutWizard::stageLists()
{
    QFETCH(QString, kind);
    QFETCH(QString, protocol);
    QFETCH(QString, url);
    QFETCH(QStringList, tips);
    auto wizard = shown();
    if (protocol == "telnet")
        wizard->m_TELNETRadioButton->setChecked(true);
    else if (protocol == "ssh")
        wizard->m_SSHRadioButton->setChecked(true);
    if (kind == "http")
        wizard->m_HTTPRadioButton->setChecked(true);
    else if (kind == "local")
        wizard->m_LocalRadioButton->setChecked(true);
    wizard->m_HTTPServerLineEdit->setText(url);
    QCOMPARE(stageTips(*wizard), tips);
    const QPushButton *buttons[] = {wizard->m_Stage1PushButton, wizard->m_Stage2PushButton,
                                    wizard->m_Stage3PushButton, wizard->m_Stage4PushButton,
                                    wizard->m_Stage5PushButton, wizard->m_Stage6PushButton,
                                    wizard->m_Stage7PushButton};
    // Buttons past the end of the list must be hidden. With the three http stages, buttons[1] and
    // buttons[2] are visible and buttons[3] to buttons[6] are not. The first stage exists for
    // every kind, so the loop starts at 1.
    for (int i = 1; i < 7; ++i)
        QCOMPARE(buttons[i]->isVisible(), i < tips.size());
    // The caption is gone for a local shortcut, whose two stages leave nothing after the execution
    // page.
    QCOMPARE(wizard->m_OptionalLabel->isVisible(), kind != "local");
}

void TestShortcutWizard::newDirectShortcutStart()
{
    auto wizard = shown();
    QCOMPARE(wizard->stages().size(), 7);
    QVERIFY(wizard->m_Stage1PushButton->isChecked());
    QCOMPARE(wizard->m_MainStackedWidget->currentWidget(), wizard->m_StartPage);
    // The required fields of all three kinds are marked from the start, although the wizard begins
    // as a direct one. A mark describes the field itself; whether it blocks Finish depends on the
    // stages in use.
    for (QWidget *label : {wizard->m_ShortcutNameLabel, wizard->m_HostNameLabel,
                           wizard->m_HTTPServerLabel, wizard->m_LocalExecutableLabel})
        QVERIFY2(wizard->isMarked(label), qPrintable(label->objectName()));
    // The icon is optional, so an empty path counts as valid.
    QVERIFY(!wizard->isMarked(wizard->m_IconLabel));
    // While "Specific port" is off, the field is disabled and shows the default of the chosen
    // protocol, 22 for the SSH kinds.
    QCOMPARE(wizard->m_TerminalPortLineEdit->text(), QStringLiteral("22"));
    QVERIFY(!wizard->m_TerminalPortLineEdit->isEnabled());
    QCOMPARE(wizard->terminalStringsModel().list(), DirectShortcut::defaultTerminalStrings());
    // Next stays enabled on an invalid stage so that a click can tell the user what is missing.
    // Finish and the later stage buttons are disabled until the stages before them are valid.
    QVERIFY(wizard->m_NextPushButton->isEnabled());
    QVERIFY(!wizard->m_PreviousPushButton->isEnabled());
    QVERIFY(!wizard->m_FinishPushButton->isEnabled());
    QVERIFY(!wizard->m_Stage2PushButton->isEnabled());
    QVERIFY(!wizard->m_Stage7PushButton->isEnabled());

    wizard->m_NextPushButton->click();
    QCOMPARE(wizard->m_MainStackedWidget->currentWidget(), wizard->m_StartPage);
    // The box is queued and reaches the answerer from the event loop, so the count must be waited
    // for; right after the click it may still be 0.
    QTRY_COMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().title, QStringLiteral("Ostrand Desktop Client - Shortcut name is "
                                                   "missing"));
    QCOMPARE(m_Boxes.first().text, QStringLiteral("Please enter a name for this shortcut."));
    QCOMPARE(m_Boxes.first().icon, QMessageBox::Critical);
    // The wizard has to be the parent, so that the box belongs to the window it complains about.
    QCOMPARE(m_Boxes.first().parent.data(), wizard.get());
}

// An empty suffix stands for an accepted name; otherwise suffix and text are the title ending and
// body of the expected box.
void TestShortcutWizard::nameMessages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("text");
    QTest::newRow("slash") << "a/b"
                           << " - Shortcut name contains a forbidden character"
                           << "Please enter a name with no '/' character.";
    QTest::newRow("taken") << "Beta"
                           << " - A shortcut with the same name already exists"
                           << "Please enter a different name for this shortcut.";
    // "Beta" is stored by init(), and "beta" is still accepted: names are compared with their
    // case.
    QTest::newRow("other case") << "beta"
                                << ""
                                << "";
    QTest::newRow("new") << "Gamma"
                         << ""
                         << "";
}

// Checks that the mark and the message agree for each name: a marked name keeps the wizard on the
// first page with one box, an unmarked one moves on to the host page.
void TestShortcutWizard::nameMessages()
{
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    QFETCH(QString, text);
    auto wizard = shown();
    wizard->m_ShortcutNameLineEdit->setText(name);
    QCOMPARE(wizard->isMarked(wizard->m_ShortcutNameLabel), !suffix.isEmpty());
    wizard->m_NextPushButton->click();
    if (suffix.isEmpty()) {
        QCOMPARE(wizard->m_MainStackedWidget->currentWidget(), wizard->m_HostPage);
        QVERIFY(wizard->m_Stage2PushButton->isChecked());
        QVERIFY(wizard->m_PreviousPushButton->isEnabled());
        return;
    }
    QTRY_COMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().title, productName + suffix);
    QCOMPARE(m_Boxes.first().text, text);
    // The rejected name is left fully selected, so the user's next keystroke replaces it.
    QCOMPARE(wizard->m_ShortcutNameLineEdit->selectedText(), name);
}

// The field and label columns hold object names, which marks() looks up with findChild(). Renaming
// a widget in the form therefore means changing its rows here.
void TestShortcutWizard::marks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("marked");
    // Both files are created once, before the first row runs, and stay for all rows because the
    // scratch folder lasts for the run.
    const QString plain = file("plain.txt");
    const QString script = file("run.sh", true);
    QTest::newRow("icon empty") << "m_IconLineEdit"
                                << "m_IconLabel"
                                << "" << false;
    QTest::newRow("icon file") << "m_IconLineEdit"
                               << "m_IconLabel" << plain << false;
    QTest::newRow("icon missing") << "m_IconLineEdit"
                                  << "m_IconLabel" << m_Dir.filePath("none.png") << true;
    // The folder exists but is no file; a check for mere existence would let it through.
    QTest::newRow("icon folder") << "m_IconLineEdit"
                                 << "m_IconLabel" << m_Dir.path() << true;
    QTest::newRow("host") << "m_HostNameLineEdit"
                          << "m_HostNameLabel"
                          << "h" << false;
    QTest::newRow("key missing") << "m_KeyFileLineEdit"
                                 << "m_KeyFileLabel"
                                 << "/no/key" << true;
    QTest::newRow("key file") << "m_KeyFileLineEdit"
                              << "m_KeyFileLabel" << plain << false;
    QTest::newRow("executable") << "m_LocalExecutableLineEdit"
                                << "m_LocalExecutableLabel" << script << false;
    QTest::newRow("not executable") << "m_LocalExecutableLineEdit"
                                    << "m_LocalExecutableLabel" << plain << true;
    // A folder usually carries the execute bit, as the right to enter it, so testing the
    // permission alone would accept it as a program.
    QTest::newRow("executable folder") << "m_LocalExecutableLineEdit"
                                       << "m_LocalExecutableLabel" << m_Dir.path() << true;
    QTest::newRow("folder empty") << "m_LocalWorkingDirectoryLineEdit"
                                  << "m_LocalWorkingDirectoryLabel"
                                  << "" << false;
    QTest::newRow("folder") << "m_LocalWorkingDirectoryLineEdit"
                            << "m_LocalWorkingDirectoryLabel" << m_Dir.path() << false;
    QTest::newRow("folder is a file") << "m_LocalWorkingDirectoryLineEdit"
                                      << "m_LocalWorkingDirectoryLabel" << plain << true;
    // QUrl reads the text before the colon as a scheme, so "host:8080" has the scheme "host", the
    // path "8080" and no host at all.
    QTest::newRow("url no host") << "m_HTTPServerLineEdit"
                                 << "m_HTTPServerLabel"
                                 << "host:8080" << true;
    QTest::newRow("url") << "m_HTTPServerLineEdit"
                         << "m_HTTPServerLabel"
                         << "http://h/a" << false;
    QTest::newRow("certificate missing") << "m_CertificateFileLineEdit"
                                         << "m_CertificateFileLabel"
                                         << "/no/cert.pem" << true;
    QTest::newRow("certificate") << "m_CertificateFileLineEdit"
                                 << "m_CertificateFileLabel" << plain << false;
}

// Sets one field of a wizard that is not shown and reads the mark of its label. Marks must follow
// the text even when their page is not on screen.
void TestShortcutWizard::marks()
{
    QFETCH(QString, field);
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(bool, marked);
    ShortcutWizard wizard;
    auto *edit = wizard.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    // setText() emits no change signal when the text stays the same. The detour through "?" makes
    // sure the check also runs for rows whose value is empty, as a fresh field already is.
    edit->setText(QStringLiteral("?"));
    edit->setText(value);
    QCOMPARE(wizard.isMarked(wizard.findChild<QWidget *>(label)), marked);
}

// Walks one wizard through blocked stages, going back, losing the name and finishing. The steps
// build on each other, so the name and host entered first are needed to the end.
void TestShortcutWizard::stageNavigation()
{
    auto wizard = shown();
    wizard->m_ShortcutNameLineEdit->setText("New");
    wizard->m_HostNameLineEdit->setText("host");
    // A name and a host are all a new direct shortcut needs: the defaults satisfy the other
    // stages, so every stage and Finish open at once.
    QVERIFY(wizard->m_FinishPushButton->isEnabled());
    QVERIFY(wizard->m_Stage7PushButton->isEnabled());

    // A marked specific port stops stage 3 and every stage after it.
    wizard->m_TerminalPortCheckBox->setChecked(true);
    // 70000 is above 65535, the highest TCP port.
    wizard->m_TerminalPortLineEdit->setText("70000");
    // The mark sits on the check box, which serves as the caption of the port field.
    QVERIFY(wizard->isMarked(wizard->m_TerminalPortCheckBox));
    QVERIFY(!wizard->m_Stage4PushButton->isEnabled());
    QVERIFY(!wizard->m_FinishPushButton->isEnabled());
    // The stages are switched by the checked state of their buttons, so setChecked() shows the
    // page just as a click does.
    wizard->m_Stage3PushButton->setChecked(true);
    QCOMPARE(wizard->m_MainStackedWidget->currentWidget(), wizard->m_TerminalPage);
    wizard->m_NextPushButton->click();
    QTRY_COMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().title,
             QStringLiteral("Ostrand Desktop Client - Terminal port is missing or invalid"));
    QCOMPARE(m_Boxes.first().text, QStringLiteral("Please enter a valid port for this shortcut "
                                                  "or uncheck \"Specific port\"."));
    // With the box off the stage is valid again, whatever number was typed before.
    wizard->m_TerminalPortCheckBox->setChecked(false);
    QVERIFY(!wizard->isMarked(wizard->m_TerminalPortCheckBox));

    // Clicking the checked stage is swallowed; going back checks nothing.
    QTest::mouseClick(wizard->m_Stage3PushButton, Qt::LeftButton);
    QVERIFY(wizard->m_Stage3PushButton->isChecked());
    wizard->m_PreviousPushButton->click();
    QCOMPARE(wizard->m_MainStackedWidget->currentWidget(), wizard->m_HostPage);

    // Emptying the name while a later stage shows moves back to stage 1.
    wizard->m_Stage5PushButton->setChecked(true);
    QCOMPARE(wizard->m_MainStackedWidget->currentWidget(), wizard->m_AuthenticationPage);
    // The name belongs to stage 1, so losing it closes every later stage, including the one on
    // screen. The wizard must not stay on a page whose stage is closed.
    wizard->m_ShortcutNameLineEdit->clear();
    QVERIFY(wizard->m_Stage1PushButton->isChecked());
    QCOMPARE(wizard->m_MainStackedWidget->currentWidget(), wizard->m_StartPage);

    // Next on the last valid stage finishes.
    wizard->m_ShortcutNameLineEdit->setText("New");
    wizard->m_Stage7PushButton->setChecked(true);
    QCOMPARE(wizard->m_MainStackedWidget->currentWidget(), wizard->m_TrlttyConfigPage);
    QVERIFY(wizard->terminalSettingsWidget());
    // Next is disabled on the last stage; its slot finishes there.
    QVERIFY(!wizard->m_NextPushButton->isEnabled());
    // Called directly because click() does nothing on a disabled button.
    wizard->on_m_NextPushButton_clicked();
    QCOMPARE(wizard->result(), int(QDialog::Accepted));
    // The shortcut built by Finish belongs to whoever fetched it, hence the unique_ptr.
    std::unique_ptr<Shortcut> result(wizard->resultShortcut());
    QCOMPARE(result->name(), QStringLiteral("New"));
}

// In the command editor Return and Enter act as Next and add no line break. The text must read
// "ls" after both presses, whether the stage lets the wizard move on or not.
void TestShortcutWizard::hostCommandReturn()
{
    auto wizard = shown();
    wizard->m_ShortcutNameLineEdit->setText("New");
    wizard->m_Stage2PushButton->setChecked(true);
    wizard->m_HostCommandTextEdit->setFocus();
    QTest::keyClicks(wizard->m_HostCommandTextEdit, "ls");
    QTest::keyClick(wizard->m_HostCommandTextEdit, Qt::Key_Return);
    QCOMPARE(wizard->m_HostCommandTextEdit->toPlainText(), QStringLiteral("ls"));
    // The host page is checked first: the host name is missing.
    QTRY_COMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().title, QStringLiteral("Ostrand Desktop Client - Host name is "
                                                   "missing"));
    wizard->m_HostNameLineEdit->setText("h");
    wizard->m_HostCommandTextEdit->setFocus();
    // The keypad's Enter is a key code of its own, and with Shift a text editor would normally
    // insert a line separator; both have to be caught as well.
    QTest::keyClick(wizard->m_HostCommandTextEdit, Qt::Key_Enter, Qt::ShiftModifier);
    QTRY_COMPARE(wizard->m_MainStackedWidget->currentWidget(), wizard->m_TerminalPage);
    QCOMPARE(wizard->m_HostCommandTextEdit->toPlainText(), QStringLiteral("ls"));
}

void TestShortcutWizard::terminalStringsEditor()
{
    DirectShortcut input;
    input.setName("Empty");
    input.setHostName("h");
    // An empty list is a valid stored choice and differs from a new shortcut, which starts with
    // the default strings.
    input.setTerminalStrings({});
    auto wizard = shown(&input);
    // Editing never puts the defaults into a direct shortcut's list.
    QCOMPARE(wizard->terminalStringsModel().rowCount(), 0);
    wizard->m_TELNETRadioButton->setChecked(true);
    QCOMPARE(wizard->terminalStringsModel().rowCount(), 0);
    QTableView *table = wizard->m_TerminalStringsTableView;
    // With TELNET the forwarding page is gone, so the fifth button opens the terminal strings;
    // with SSH it is the sixth.
    wizard->m_Stage5PushButton->setChecked(true);
    wizard->m_TerminalStringsNewPushButton->click();
    // New appends a row, makes it current and gives it action 0, which is why the editors for that
    // action open without a further click.
    QCOMPARE(wizard->terminalStringsModel().rowCount(), 1);
    QCOMPARE(table->currentIndex().row(), 0);
    QCOMPARE(wizard->m_TerminalStringsStackedWidget->currentWidget(),
             wizard->m_TerminalStringsDialogPage);
    QVERIFY(wizard->m_TerminalStringsDefaultValueLineEdit->isVisible());
    QCOMPARE(wizard->terminalStringsModel().index(0, 1).data().toString(),
             TerminalString::actionText(0));
    QVERIFY(wizard->m_TerminalStringsPageGroupBox->isEnabled());
    // A single row has nowhere to move, so both move buttons stay disabled.
    QVERIFY(!wizard->m_TerminalStringsUpPushButton->isEnabled());
    QVERIFY(!wizard->m_TerminalStringsDownPushButton->isEnabled());

    // Three rows a, b, c; moving b and c up gives b, c, a with both kept.
    auto &model = wizard->terminalStringsModel();
    // Column 0 is the text to look for and column 1 the action. Writing through the model is what
    // an edit in the table does.
    model.setData(model.index(0, 0), "a");
    wizard->m_TerminalStringsNewPushButton->click();
    model.setData(model.index(1, 0), "b");
    wizard->m_TerminalStringsNewPushButton->click();
    model.setData(model.index(2, 0), "c");
    table->clearSelection();
    for (int row : {1, 2})
        table->selectionModel()->select(model.index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Up works because row 0 is not part of the selection; Down is blocked because the last row
    // is.
    QVERIFY(wizard->m_TerminalStringsUpPushButton->isEnabled());
    QVERIFY(!wizard->m_TerminalStringsDownPushButton->isEnabled());
    wizard->m_TerminalStringsUpPushButton->click();
    // Reads the list afresh on each call, so the same lambda shows the order after every move and
    // delete.
    const auto expected = [&model] {
        QStringList texts;
        for (const TerminalString &entry : model.list())
            texts.append(entry.expectedString);
        return texts;
    };
    QCOMPARE(expected(), (QStringList{"b", "c", "a"}));
    QList<int> selected;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        selected.append(index.row());
    // The selection model promises no order for its rows, so they are sorted before the
    // comparison.
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, (QList<int>{0, 1}));
    // Works only if the selection moved along with the rows: b and c are now rows 0 and 1, and
    // moving them down past a restores a, b, c.
    wizard->m_TerminalStringsDownPushButton->click();
    QCOMPARE(expected(), (QStringList{"a", "b", "c"}));

    // Deleting the last row selects the new last row; deleting all leaves
    // the editors on the empty page.
    selectRow(table, 2);
    wizard->m_TerminalStringsDeletePushButton->click();
    QCOMPARE(expected(), (QStringList{"a", "b"}));
    QCOMPARE(table->currentIndex().row(), 1);
    table->selectAll();
    wizard->m_TerminalStringsDeletePushButton->click();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(wizard->m_TerminalStringsStackedWidget->currentWidget(),
             wizard->m_TerminalStringsEmptyPage);
    QVERIFY(!wizard->m_TerminalStringsPageGroupBox->isEnabled());
    // With the list empty, a protocol switch of a new shortcut puts the
    // defaults back; an edited direct shortcut keeps its empty list.
    wizard->m_SSHRadioButton->setChecked(true);
    QCOMPARE(model.rowCount(), 0);

    // Out of range.
    QVERIFY(!model.insertRows(1, 1));
    // The list is empty here. Position 1 lies past its end, a count of 0 asks for nothing, and
    // there is no row to remove or write, so the model must answer false each time and change
    // nothing.
    QVERIFY(!model.insertRows(0, 0));
    QVERIFY(!model.removeRows(0, 1));
    QVERIFY(!model.setData(model.index(5, 0), "x"));
}

// Checks that the detail editors follow the selected row and write to that row alone. The list is:
// row 0 with a timeout, row 1 without, rows 2 and 3 both "Access denied".
void TestShortcutWizard::terminalStringsEditors()
{
    DirectShortcut input;
    input.setName("Strings");
    input.setHostName("h");
    TerminalString timed;
    timed.expectedString = "timed";
    timed.action = TerminalString::ExecuteCommand;
    timed.command = "date";
    timed.timeout = 30;
    // A copy that differs in its text and timeout only. If loading row 1 into the editors wrote
    // anything back to row 0, the 30 there would be lost.
    TerminalString untimed = timed;
    untimed.expectedString = "untimed";
    // A timeout of -1 means that none is set, and the editor shows it as an unchecked box.
    untimed.timeout = -1;
    TerminalString denied;
    denied.expectedString = "Access denied";
    denied.action = TerminalString::MessageBox;
    // The same entry is passed twice, so that a change to the first match can be told from a
    // change to every match.
    input.setTerminalStrings({timed, untimed, denied, denied});
    auto wizard = shown(&input);
    auto &model = wizard->terminalStringsModel();
    QTableView *table = wizard->m_TerminalStringsTableView;
    wizard->m_Stage6PushButton->setChecked(true);
    QCOMPARE(wizard->m_MainStackedWidget->currentWidget(), wizard->m_TerminalStringsPage);

    selectRow(table, 0);
    QCOMPARE(wizard->m_TerminalStringsStackedWidget->currentWidget(),
             wizard->m_TerminalStringsCommandPage);
    QVERIFY(wizard->m_TerminalStringsTimeoutCheckBox->isChecked());
    QCOMPARE(wizard->m_TerminalStringsTimeoutSpinBox->value(), 30);
    selectRow(table, 1);
    QVERIFY(!wizard->m_TerminalStringsTimeoutCheckBox->isChecked());
    QCOMPARE(model.list().at(1).timeout, -1);
    QCOMPARE(model.list().at(0).timeout, 30);

    // An emptied command marks the caption and keeps the old command.
    wizard->m_TerminalStringsCommandLineEdit->clear();
    QVERIFY(wizard->isMarked(wizard->m_TerminalStringsCommandLabel));
    QCOMPARE(model.list().at(1).command, QStringLiteral("date"));
    // The list still holds "date", yet Finish is disabled: what counts is the emptied field the
    // user sees, not the older value behind it.
    QVERIFY(!wizard->m_FinishPushButton->isEnabled());
    wizard->m_NextPushButton->click();
    QTRY_COMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().title, QStringLiteral("Ostrand Desktop Client - Command is missing"));
    QCOMPARE(m_Boxes.first().text, QStringLiteral("Please enter a command to execute."));
    // The new command reaches the list with the text change itself; no focus change or Return is
    // needed.
    wizard->m_TerminalStringsCommandLineEdit->setText("uptime");
    QCOMPARE(model.list().at(1).command, QStringLiteral("uptime"));
    QVERIFY(!wizard->isMarked(wizard->m_TerminalStringsCommandLabel));

    // The line count caption.
    selectRow(table, 2);
    // Entry 1, "remaining lines", swaps the text field for the line counter and turns useMessage
    // off, so the entry works with a number of lines and not with a fixed text.
    wizard->m_TerminalStringsStaticMessageComboBox->setCurrentIndex(1);
    QCOMPARE(wizard->m_TerminalStringsMessageStackedWidget->currentIndex(), 1);
    QVERIFY(!model.list().at(2).useMessage);
    wizard->m_TerminalStringsMessageSpinBox->setValue(3);
    QCOMPARE(wizard->m_TerminalStringsMessageLinesLabel->text(), QStringLiteral("lines"));
    QCOMPARE(model.list().at(2).messageLineCount, 3);

    // Standard authentication replaces the first "Access denied" only, and
    // the open editors show it at once.
    selectRow(table, 2);
    // Choosing Kerberos turns row 2 from a message box into an entry that ends the terminal, with
    // a text that names Kerberos. Row 3, equal until now, keeps its action.
    wizard->m_AuthenticationKerberosRadioButton->setChecked(true);
    QCOMPARE(model.list().at(2).action, int(TerminalString::EndTerminal));
    QCOMPARE(model.list().at(3).action, int(TerminalString::MessageBox));
    QCOMPARE(wizard->m_TerminalStringsCheckboxStackedWidget->currentWidget(),
             wizard->m_TerminalStringsEndTerminalPage);
    QCOMPARE(model.list().at(2).message,
             QStringLiteral("Access denied. Please validate the Kerberos configuration.\n"));

    // The action editor switches the details before the edit is committed.
    table->setCurrentIndex(model.index(0, 1));
    table->edit(model.index(0, 1));
    // The combo box is created by the table's delegate and exists only while the cell is being
    // edited, so it can be looked up only after edit().
    auto *combo = table->findChild<QComboBox *>();
    QVERIFY(combo);
    combo->setCurrentIndex(TerminalString::StringToReturn);
    QCOMPARE(wizard->m_TerminalStringsStackedWidget->currentWidget(),
             wizard->m_TerminalStringsStringToSendPage);
    // Only the visible page has changed; the list keeps the old action until the delegate commits
    // the edit.
    QCOMPARE(model.list().at(0).action, int(TerminalString::ExecuteCommand));
}

// Automatic forwarding needs one entry with the text <TRLAUTOPORT>=. The test tries to lose it in
// two ways, by deleting and by renaming, and expects it back each time.
void TestShortcutWizard::autoForwardingString()
{
    DirectShortcut input;
    input.setName("Forward");
    input.setHostName("h");
    TerminalString forward;
    forward.expectedString = "port is";
    forward.action = TerminalString::PortForwarding;
    input.setTerminalStrings({forward});
    auto wizard = shown(&input);
    auto &model = wizard->terminalStringsModel();
    // The existing forwarding entry is reused: its text "port is" is replaced by the marker. No
    // row is added, and so no box is shown.
    wizard->m_ForwardingAutoRadioButton->setChecked(true);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.list().at(0).expectedString, QStringLiteral("<TRLAUTOPORT>="));
    QVERIFY(m_Boxes.isEmpty());

    // Deleting it puts it back at the end with one warning.
    selectRow(wizard->m_TerminalStringsTableView, 0);
    wizard->m_TerminalStringsDeletePushButton->click();
    QCOMPARE(model.rowCount(), 1);
    // A copy, so the checks below describe the entry as it was put back, whatever happens to the
    // list later.
    const TerminalString added = model.list().at(0);
    QCOMPARE(added.expectedString, QStringLiteral("<TRLAUTOPORT>="));
    QCOMPARE(added.action, int(TerminalString::PortForwarding));
    QVERIFY(added.once);
    QVERIFY(!added.clearPassword);
    QVERIFY(!added.useMessage);
    QCOMPARE(added.timeout, 0);
    QTRY_COMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().title, QStringLiteral("Ostrand Desktop Client - Auto Port "
                                                   "forwarding..."));
    QCOMPARE(m_Boxes.first().text,
             QStringLiteral("Please check the following:\n - The required Terminal String for "
                            "automatic port forwarding was added ; \nplease confirm the execution "
                            "order or change the port forwarding type."));
    QCOMPARE(m_Boxes.first().icon, QMessageBox::Warning);

    // Changing its text in the table brings the marker back; the edited
    // cell is the current one, as when the user types in it.
    wizard->m_TerminalStringsTableView->setCurrentIndex(model.index(0, 0));
    model.setData(model.index(0, 0), "other");
    QCOMPARE(model.list().at(0).expectedString, QStringLiteral("<TRLAUTOPORT>="));
    // The text is restored at once, but the second warning comes through the queue and has to be
    // waited for.
    QTRY_COMPARE(m_Boxes.size(), 2);
    QCOMPARE(m_Boxes.last().title, m_Boxes.first().title);
}

void TestShortcutWizard::terminalStringsStageCheck()
{
    DirectShortcut input;
    input.setName("Check");
    // A default entry has an empty expected string. The host name is filled in later through the
    // form, so this entry is the one thing left that blocks Finish.
    TerminalString blank;
    input.setTerminalStrings({blank});
    auto wizard = shown(&input);
    wizard->m_HostNameLineEdit->setText("h");
    QVERIFY(!wizard->m_FinishPushButton->isEnabled());
    // Stage 6 holds the faulty entry and can be opened; stage 7 behind it cannot.
    QVERIFY(!wizard->m_Stage7PushButton->isEnabled());
    wizard->m_Stage6PushButton->setChecked(true);
    wizard->m_NextPushButton->click();
    QTRY_COMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().title,
             QStringLiteral("Ostrand Desktop Client - Expected String is missing"));
    QCOMPARE(m_Boxes.first().text, QStringLiteral("Please enter a string to look for."));
    // The wizard selects the row it complains about, so the user lands on the entry to mend.
    QCOMPARE(wizard->m_TerminalStringsTableView->currentIndex().row(), 0);
}

void TestShortcutWizard::protocolDefaults()
{
    auto wizard = shown();
    wizard->m_TELNETRadioButton->setChecked(true);
    // Until "Specific port" is checked, the shown port follows the protocol: 23 for TELNET and 22
    // for SSH. Once it is checked, the typed 2222 survives a protocol switch.
    QCOMPARE(wizard->m_TerminalPortLineEdit->text(), QStringLiteral("23"));
    wizard->m_SSHRadioButton->setChecked(true);
    QCOMPARE(wizard->m_TerminalPortLineEdit->text(), QStringLiteral("22"));
    wizard->m_TerminalPortCheckBox->setChecked(true);
    wizard->m_TerminalPortLineEdit->setText("2222");
    wizard->m_TELNETRadioButton->setChecked(true);
    QCOMPARE(wizard->m_TerminalPortLineEdit->text(), QStringLiteral("2222"));
    // TELNET has no key file, no Kerberos and no forwarding stage.
    QVERIFY(!wizard->m_KeyFileLineEdit->isVisibleTo(wizard.get()));
    QVERIFY(wizard->m_AuthenticationStandardRadioButton->isChecked());
    QVERIFY(wizard->m_AuthenticationDetailsGroupBox->isFlat());
    // A new shortcut whose list was emptied gets the defaults again.
    wizard->m_TerminalStringsTableView->selectAll();
    wizard->m_TerminalStringsDeletePushButton->click();
    // Emptying the list does not refill it; the protocol switch that follows does.
    QCOMPARE(wizard->terminalStringsModel().rowCount(), 0);
    wizard->m_SSH2RadioButton->setChecked(true);
    QCOMPARE(wizard->terminalStringsModel().list(), DirectShortcut::defaultTerminalStrings());

    // Ports of the forwarding range keep their order.
    wizard->m_ForwardingAutoMaxSpinBox->setValue(3000);
    wizard->m_ForwardingAutoMinSpinBox->setValue(4000);
    QCOMPARE(wizard->m_ForwardingAutoMaxSpinBox->value(), 4000);
    wizard->m_ForwardingAutoMaxSpinBox->setValue(2000);
    QCOMPARE(wizard->m_ForwardingAutoMinSpinBox->value(), 2000);

    // PKCS#12 bundles carry their key; the test is case-sensitive.
    wizard->m_HTTPRadioButton->setChecked(true);
    wizard->m_ClientCertificateFileRadioButton->setChecked(true);
    wizard->m_CertificateFileLineEdit->setText(file("client.p12"));
    QVERIFY(!wizard->m_CertificateKeyFileLineEdit->isEnabled());
    QVERIFY(!wizard->isMarked(wizard->m_CertificateKeyFileLabel));
    // A second file with the same content, so the case of the suffix is the one difference. With
    // ".P12" a separate key file is required, and the empty key field is marked.
    wizard->m_CertificateFileLineEdit->setText(file("client.P12"));
    QVERIFY(wizard->m_CertificateKeyFileLineEdit->isEnabled());
    QVERIFY(wizard->isMarked(wizard->m_CertificateKeyFileLabel));

    // The store's search values.
    wizard->m_ClientCertificateCryptoAPIRadioButton->setChecked(true);
    wizard->m_CryptoAPISearchComboBox->setCurrentIndex(0);
    wizard->m_SubjectLineEdit->clear();
    QVERIFY(wizard->isMarked(wizard->m_CryptoAPISearchLabel));
    // Entry 3 needs no search value: the mark goes away although the subject is still empty, and
    // the pages for entering a value are disabled.
    wizard->m_CryptoAPISearchComboBox->setCurrentIndex(3);
    QVERIFY(!wizard->isMarked(wizard->m_CryptoAPISearchLabel));
    QVERIFY(!wizard->m_CryptoAPIStackedWidget->isEnabled());
}

void TestShortcutWizard::roundTrip_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("direct") << "direct";
    QTest::newRow("direct kerberos") << "kerberos";
    QTest::newRow("http") << "http";
    QTest::newRow("http certificate store") << "store";
    QTest::newRow("local") << "local";
}

// Fills a new wizard, finishes it, sends the result through the file and opens the reloaded
// shortcut in a second wizard. The kind chooses the same branch in both halves, so a field added
// to one needs its counterpart in the other.
void TestShortcutWizard::roundTrip()
{
    QFETCH(QString, kind);
    const QString icon = file("icon.png");
    const QString key = file("id_rsa");
    const QString certificate = file("client.pem");
    const QString certificateKey = file("client.key");
    const QString script = file("start.sh", true);
    // The kind makes the name unique and keeps it clear of the two shortcuts from init(), which
    // would be refused as taken.
    const QString name = "Round " + kind;

    auto wizard = shown();
    wizard->m_ShortcutNameLineEdit->setText(name);
    wizard->m_IconLineEdit->setText(icon);
    if (kind == "store") {
        wizard->m_HTTPRadioButton->setChecked(true);
        wizard->m_HTTPServerLineEdit->setText("https://server.example/a/r/app");
        wizard->m_ClientCertificateCryptoAPIRadioButton->setChecked(true);
        wizard->m_CryptoAPISearchComboBox->setCurrentIndex(2);
        wizard->m_HashLineEdit->setText("ab:cd");
    } else if (kind == "http") {
        wizard->m_HTTPRadioButton->setChecked(true);
        wizard->m_HTTPServerLineEdit->setText("https://server.example:8443/a/r/app");
        wizard->m_StandardUserLineEdit->setText("web");
        wizard->m_CustomLoginLineEdit->clear();
        wizard->m_LoginAlwaysOnTopCheckBox->setChecked(false);
        wizard->m_ClientCertificateFileRadioButton->setChecked(true);
        wizard->m_CertificateFileLineEdit->setText(certificate);
        wizard->m_CertificateKeyFileLineEdit->setText(certificateKey);
    } else if (kind == "local") {
        wizard->m_LocalRadioButton->setChecked(true);
        wizard->m_LocalExecutableLineEdit->setText(script);
        wizard->m_LocalWorkingDirectoryLineEdit->setText(m_Dir.path());
        // Quotes and spaces have to come back exactly, so this value also tests the escaping in
        // the XML file.
        wizard->m_LocalParametersLineEdit->setText("-x \"a b\"");
    } else {
        wizard->m_HostNameLineEdit->setText("host.example");
        wizard->m_HostCommandTextEdit->setPlainText("fglrun app");
        wizard->m_SSHRadioButton->setChecked(true);
        wizard->m_EmulationTypeComboBox->setCurrentIndex(4);
        wizard->m_TerminalPortCheckBox->setChecked(true);
        wizard->m_TerminalPortLineEdit->setText("2222");
        wizard->m_TerminalBackspaceCheckBox->setChecked(true);
        wizard->m_TerminalShowCheckBox->setChecked(true);
        wizard->m_HostCommandShellCheckBox->setChecked(true);
        wizard->m_ForwardingURLRadioButton->setChecked(true);
        wizard->m_ForwardingURLLineEdit->setText("http://ports.example/p/");
        wizard->m_ForwardingURLCheckBox->setChecked(true);
        if (kind == "kerberos") {
            wizard->m_AuthenticationKerberosRadioButton->setChecked(true);
            wizard->m_KerberosLineEdit->setText("EXAMPLE.ORG");
            wizard->m_KerberosCheckBox->setChecked(false);
        } else {
            wizard->m_StandardUserLineEdit->setText("joe");
            wizard->m_PasswordRequiredCheckBox->setChecked(false);
            wizard->m_KeyFileLineEdit->setText(key);
        }
    }
    QVERIFY(wizard->m_FinishPushButton->isEnabled());
    wizard->m_FinishPushButton->click();
    QCOMPARE(wizard->result(), int(QDialog::Accepted));
    std::unique_ptr<Shortcut> result(wizard->resultShortcut());
    QVERIFY(result);
    // The wizard goes before the result is used, so the result may not depend on anything the
    // wizard owned.
    wizard.reset();
    std::unique_ptr<Shortcut> stored(storedAgain(result.get()));
    QVERIFY(QFile(config().fileName()).open(QIODevice::ReadOnly));
    QVERIFY(readFile(config().fileName()).contains(name.toUtf8()));

    auto edit = shown(stored.get());
    QCOMPARE(edit->windowTitle(), QStringLiteral("Ostrand Desktop Client - Edit Shortcut"));
    QCOMPARE(edit->m_ShortcutNameLineEdit->text(), name);
    // The name is in the stored list by now, yet it is not reported as taken: an edited shortcut
    // may keep its own name.
    QVERIFY(!edit->isMarked(edit->m_ShortcutNameLabel));
    QCOMPARE(edit->m_IconLineEdit->text(), icon);
    if (kind == "store") {
        QVERIFY(edit->m_ClientCertificateCryptoAPIRadioButton->isChecked());
        QCOMPARE(edit->m_CryptoAPISearchComboBox->currentIndex(), 2);
        QCOMPARE(edit->m_HashLineEdit->text(), QStringLiteral("ab:cd"));
        QCOMPARE(edit->m_CryptoAPIStackedWidget->currentWidget(), edit->m_HashPage);
    } else if (kind == "http") {
        QVERIFY(edit->m_HTTPRadioButton->isChecked());
        QCOMPARE(edit->m_HTTPServerLineEdit->text(),
                 QStringLiteral("https://server.example:8443/a/r/app"));
        QCOMPARE(edit->m_StandardUserLineEdit->text(), QStringLiteral("web"));
        QVERIFY(!edit->m_LoginAlwaysOnTopCheckBox->isChecked());
        QVERIFY(edit->m_ClientCertificateFileRadioButton->isChecked());
        QCOMPARE(edit->m_CertificateFileLineEdit->text(), certificate);
        QCOMPARE(edit->m_CertificateKeyFileLineEdit->text(), certificateKey);
        // The https address brings the certificate page back as the fourth stage after loading.
        QCOMPARE(edit->stages().size(), 4);
    } else if (kind == "local") {
        QVERIFY(edit->m_LocalRadioButton->isChecked());
        QCOMPARE(edit->m_LocalExecutableLineEdit->text(), script);
        QCOMPARE(edit->m_LocalWorkingDirectoryLineEdit->text(), m_Dir.path());
        QCOMPARE(edit->m_LocalParametersLineEdit->text(), QStringLiteral("-x \"a b\""));
    } else {
        QVERIFY(edit->m_DirectRadioButton->isChecked());
        QCOMPARE(edit->m_HostNameLineEdit->text(), QStringLiteral("host.example"));
        QCOMPARE(edit->m_HostCommandTextEdit->toPlainText(), QStringLiteral("fglrun app"));
        QVERIFY(edit->m_SSHRadioButton->isChecked());
        QCOMPARE(edit->m_EmulationTypeComboBox->currentIndex(), 4);
        QVERIFY(edit->m_TerminalPortCheckBox->isChecked());
        QCOMPARE(edit->m_TerminalPortLineEdit->text(), QStringLiteral("2222"));
        QVERIFY(edit->m_TerminalBackspaceCheckBox->isChecked());
        QVERIFY(edit->m_TerminalShowCheckBox->isChecked());
        QVERIFY(edit->m_HostCommandShellCheckBox->isChecked());
        QVERIFY(edit->m_ForwardingURLRadioButton->isChecked());
        // Loaded back without its trailing slash.
        QCOMPARE(edit->m_ForwardingURLLineEdit->text(), QStringLiteral("http://ports.example/p"));
        QVERIFY(edit->m_ForwardingURLCheckBox->isChecked());
        // Compared with what Finish returned, so the whole list of terminal strings must survive
        // the file. The cast holds because both kinds in this branch build direct shortcuts.
        QCOMPARE(edit->terminalStringsModel().list(),
                 static_cast<DirectShortcut *>(result.get())->terminalStrings());
        if (kind == "kerberos") {
            QVERIFY(edit->m_AuthenticationKerberosRadioButton->isChecked());
            QCOMPARE(edit->m_KerberosLineEdit->text(), QStringLiteral("EXAMPLE.ORG"));
            QVERIFY(!edit->m_KerberosCheckBox->isChecked());
            QCOMPARE(edit->m_StandardUserLineEdit->text(), QString());
        } else {
            QVERIFY(edit->m_AuthenticationStandardRadioButton->isChecked());
            QCOMPARE(edit->m_StandardUserLineEdit->text(), QStringLiteral("joe"));
            QVERIFY(!edit->m_PasswordRequiredCheckBox->isChecked());
            QCOMPARE(edit->m_KeyFileLineEdit->text(), key);
        }
    }
    // A stored shortcut opens valid and can be finished again without a change, and no step of the
    // trip raised a box.
    QVERIFY(edit->m_FinishPushButton->isEnabled());
    QVERIFY(m_Boxes.isEmpty());
}

// A command pasted with control characters (a terminal's colour codes)
// leaves config.xml readable: the other shortcuts stay, the command keeps
// the rest of its text.
void TestShortcutWizard::controlCharactersInTheCommand()
{
    auto wizard = shown();
    wizard->m_ShortcutNameLineEdit->setText("Pasted");
    wizard->m_HostNameLineEdit->setText("host.example");
    // XML 1.0 forbids both 0x1b and 0x01, even as character references. A hex escape in C++
    // swallows every hex digit after it; here the "[" and the space end it in time.
    wizard->m_HostCommandTextEdit->setPlainText(QStringLiteral("\x1b[1mfglrun\x01 app\x1b[0m"));
    QVERIFY(wizard->m_FinishPushButton->isEnabled());
    wizard->m_FinishPushButton->click();
    QCOMPARE(wizard->result(), int(QDialog::Accepted));
    std::unique_ptr<Shortcut> result(wizard->resultShortcut());
    QVERIFY(result);
    std::unique_ptr<Shortcut> stored(storedAgain(result.get()));
    QVERIFY(!config().isUnreadable());
    // The order counts in this comparison: the new shortcut first, then the two from init().
    QCOMPARE(config().shortcutNames(), (QStringList{"Pasted", "Alpha", "Beta"}));
    auto *direct = dynamic_cast<DirectShortcut *>(stored.get());
    QVERIFY(direct);
    // Just the control characters are gone. The printable rest of the colour codes, "[1m" and
    // "[0m", stays in the command.
    QCOMPARE(direct->hostCommand(), QStringLiteral("[1mfglrun app[0m"));
    QCOMPARE(direct->hostName(), QStringLiteral("host.example"));
}

void TestShortcutWizard::cancelAfterTerminalSettings()
{
    loadShortcuts("<Shortcut name=\"Term\" type=\"direct\" hostName=\"h\"/>");
    // Taken before anything is edited; the last check compares the file with it byte for byte.
    const QByteArray before = readFile(config().fileName());
    Shortcut *listed = Monitor::instance().shortcuts().findByName("Term");
    QVERIFY(listed);
    auto *direct = static_cast<DirectShortcut *>(listed);
    // Set on the object in memory and not saved, so the file does not change through it.
    direct->terminalConfig().setValue("TerminalType", "vt100");
    auto wizard = shown(listed);
    wizard->m_Stage7PushButton->setChecked(true);
    QTRY_VERIFY(wizard->terminalSettingsWidget());
    settings_store *edited = wizard->terminalSettingsWidget()->configuration();
    QCOMPARE(QByteArray(store_get_str(edited, TerminalType)), QByteArray("vt100"));
    // The page edits a store of its own. The change stays there until Finish, and Cancel has to
    // drop it without touching the shortcut.
    store_set_str(edited, TerminalType, "xterm");
    wizard->m_CancelPushButton->click();
    QCOMPARE(wizard->result(), int(QDialog::Rejected));
    // A cancelled edit gives back the very object that was passed in. It belongs to the monitor's
    // list, so it must not go into a unique_ptr here as the result of Finish does.
    QCOMPARE(wizard->resultShortcut(), listed);
    QCOMPARE(direct->terminalConfig().value("TerminalType"), QStringLiteral("vt100"));
    QCOMPARE(readFile(config().fileName()), before);
}

void TestShortcutWizard::finishHandsTerminalSettingsOver()
{
    DirectShortcut input;
    input.setName("Term");
    input.setHostName("h");
    input.terminalConfig().setValue("TerminalType", "vt100");
    auto wizard = shown(&input);
    wizard->m_ShortcutNameLineEdit->setText("Term 2");
    wizard->m_Stage7PushButton->setChecked(true);
    QTRY_VERIFY(wizard->terminalSettingsWidget());
    store_set_str(wizard->terminalSettingsWidget()->configuration(), TerminalType, "xterm");
    wizard->m_FinishPushButton->click();
    std::unique_ptr<Shortcut> result(wizard->resultShortcut());
    // Finish returns a new object and leaves the input alone. Were it the input itself, the
    // unique_ptr would delete an object on the stack.
    QVERIFY(result.get() != &input);
    // Destroying the wizard before reading the value shows that the settings were copied into the
    // result and do not live in the widget's store.
    wizard.reset();
    QCOMPARE(static_cast<DirectShortcut *>(result.get())->terminalConfig().value("TerminalType"),
             QStringLiteral("xterm"));
    QCOMPARE(input.terminalConfig().value("TerminalType"), QStringLiteral("vt100"));
    QCOMPARE(result->name(), QStringLiteral("Term 2"));
}

void TestShortcutWizard::rloginLoadsAsSsh2()
{
    DirectShortcut input;
    input.setName("Old");
    input.setProtocol(DirectShortcut::RLOGIN);
    auto wizard = shown(&input);
    // The protocol is changed while the shortcut is loaded into the form, so the user sees SSH 2
    // already selected along with the warning.
    QVERIFY(wizard->m_SSH2RadioButton->isChecked());
    QTRY_COMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().title, QStringLiteral("Ostrand Desktop Client - Import shortcut"));
    QCOMPARE(m_Boxes.first().text,
             QStringLiteral("Sorry, but for strong security concern, RLOGIN protocol is no more "
                            "supported. SSH2 protocol will be used instead."));
    QCOMPARE(m_Boxes.first().icon, QMessageBox::Warning);
    // The input has no host name, and Finish would stay disabled without one.
    wizard->m_HostNameLineEdit->setText("h");
    wizard->m_FinishPushButton->click();
    std::unique_ptr<Shortcut> result(wizard->resultShortcut());
    QCOMPARE(static_cast<DirectShortcut *>(result.get())->protocol(), int(DirectShortcut::SSH2));
    // Still one box: the warning belongs to loading, and Finish does not repeat it.
    QCOMPARE(m_Boxes.size(), 1);
}

void TestShortcutWizard::kerberosLoadAndGssapi()
{
    DirectShortcut input;
    input.setName("Krb");
    input.setHostName("h");
    input.setAuthenticationMode(AuthenticatedShortcut::Kerberos);
    TerminalString denied;
    denied.expectedString = "Access denied";
    input.setTerminalStrings({denied});
    auto wizard = shown(&input);
    QVERIFY(wizard->m_AuthenticationKerberosRadioButton->isChecked());
    // Loading a Kerberos shortcut adjusts the "Access denied" entry just as clicking the radio
    // button does, although nothing was clicked.
    QCOMPARE(wizard->terminalStringsModel().list().at(0).message,
             QStringLiteral("Access denied. Please validate the Kerberos configuration.\n"));
    wizard->m_Stage7PushButton->setChecked(true);
    QTRY_VERIFY(wizard->terminalSettingsWidget());
    // The three adjacent pieces form one object name. findChild() needs an exact match, so
    // renaming the check box breaks this lookup.
    auto *gssapi = wizard->terminalSettingsWidget()->findChild<QCheckBox *>(
        "ConfigWidgetTrlttyQStackedWidgetQWidgetConnectionSSHKexQGroupBoxKeyexchangealgorithmopti"
        "onsQCheckBoxAttemptGSSAPIkeyexchange");
    QVERIFY(gssapi);
    QVERIFY(gssapi->isEnabled());
    // The terminal page already exists here and must follow the authentication mode: Standard
    // clears and disables the GSSAPI box, and Kerberos enables it and checks it again.
    wizard->m_AuthenticationStandardRadioButton->setChecked(true);
    QVERIFY(!gssapi->isEnabled());
    QVERIFY(!gssapi->isChecked());
    wizard->m_AuthenticationKerberosRadioButton->setChecked(true);
    QVERIFY(gssapi->isEnabled());
    QVERIFY(gssapi->isChecked());
}

void TestShortcutWizard::outOfRangeStoredValues()
{
    // Every listed attribute is unknown or out of range. The form has to turn them into values it
    // can show: minimum port 5 becomes 1025, maximum port 900000 becomes 65535, and forwarding
    // mode "odd" becomes disabled.
    loadShortcuts("<Shortcut name=\"Odd\" type=\"direct\" protocol=\"RSH\" emulationType=\"VT9\" "
                  "terminalPort=\"99999\" isTerminalPortUsed=\"true\" forwardingMode=\"odd\" "
                  "forwardingAutoMinPort=\"5\" forwardingAutoMaxPort=\"900000\" "
                  "forwardingPort=\"-4\" hostName=\"h\"/>"
                  "<Shortcut name=\"OddWeb\" type=\"http\" certificate=\"odd\" url=\"::::\"/>");
    auto *odd = static_cast<DirectShortcut *>(Monitor::instance().shortcuts().findByName("Odd"));
    QVERIFY(odd);
    // Values no stored text gives, as a caller may still hand them over.
    odd->setEmulationType(44);
    odd->setAuthenticationMode(7);
    auto wizard = shown(odd);
    // Emulation 44 has no entry in the list, so the form falls back to entry 2. Finish hands over
    // that 2 and not the stored 44.
    QCOMPARE(wizard->m_EmulationTypeComboBox->currentIndex(), 2);
    QVERIFY(wizard->m_ForwardingDisabledRadioButton->isChecked());
    QCOMPARE(wizard->m_ForwardingAutoMinSpinBox->value(), 1025);
    QCOMPARE(wizard->m_ForwardingAutoMaxSpinBox->value(), 65535);
    QVERIFY(wizard->m_AuthenticationStandardRadioButton->isChecked());
    // The stored port is shown, marked, and stops Finish until mended.
    QCOMPARE(wizard->m_TerminalPortLineEdit->text(), QStringLiteral("99999"));
    QVERIFY(wizard->isMarked(wizard->m_TerminalPortCheckBox));
    QVERIFY(!wizard->m_FinishPushButton->isEnabled());
    wizard->m_TerminalPortLineEdit->setText("2022");
    QVERIFY(wizard->m_FinishPushButton->isEnabled());
    wizard->m_FinishPushButton->click();
    std::unique_ptr<Shortcut> result(wizard->resultShortcut());
    auto *direct = static_cast<DirectShortcut *>(result.get());
    QCOMPARE(direct->emulationType(), 2);
    QCOMPARE(direct->terminalPort(), 2022);
    wizard.reset();

    auto *web = static_cast<HTTPShortcut *>(Monitor::instance().shortcuts().findByName("OddWeb"));
    QVERIFY(web);
    // A negative search type selects the first entry, where an unchecked index would leave the box
    // with no choice at all.
    web->setCryptoAPI(-3);
    web->setCertificate(HTTPShortcut::System);
    auto webWizard = shown(web);
    QVERIFY(webWizard->m_HTTPRadioButton->isChecked());
    QVERIFY(webWizard->isMarked(webWizard->m_HTTPServerLabel));
    QCOMPARE(webWizard->m_CryptoAPISearchComboBox->currentIndex(), 0);
    QVERIFY(!webWizard->m_FinishPushButton->isEnabled());
    QVERIFY(m_Boxes.isEmpty());
}

// Rows with a message expect a mark and one box. Rows that are marked without a message expect no
// box: a box appears for a form that can be read but lacks widgets, not for content that is no
// form.
void TestShortcutWizard::customLoginForms_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("message");
    // The complete form, from which the following rows each remove one widget.
    const QByteArray complete =
        uiItem("QPushButton", "m_OKPushButton") + uiItem("QPushButton", "m_CancelPushButton") +
        uiItem("QLabel", "m_UserNameLabel") + uiItem("QLineEdit", "m_UserNameLineEdit") +
        uiItem("QLabel", "m_PasswordLabel") + uiItem("QLineEdit", "m_PasswordLineEdit") +
        uiItem("QCheckBox", "m_SaveCheckBox");
    QTest::newRow("complete") << uiForm(complete) << false << false << QString();
    QByteArray noOk = complete;
    // Works because uiItem() builds the same bytes here as it did above; if the two calls
    // differed, nothing would be removed and the form would stay complete.
    noOk.replace(uiItem("QPushButton", "m_OKPushButton"), "");
    QTest::newRow("no OK") << uiForm(noOk) << false << true
                           << "The following items are missing:\n- A QPushButton named "
                              "\"m_OKPushButton\"";
    QByteArray noPassword = complete;
    noPassword.replace(uiItem("QLineEdit", "m_PasswordLineEdit"), "");
    QTest::newRow("no password field")
        << uiForm(noPassword) << false << true
        << "The following items are missing:\n- A QLineEdit named \"m_PasswordLineEdit\"";
    QTest::newRow("garbage") << QByteArray("\x01\x02 not a form <<<") << false << true << QString();
    QTest::newRow("folder") << QByteArray() << true << true << QString();
    // Four megabytes of a single letter: a large file that is no form must be marked like any
    // other.
    QTest::newRow("huge") << QByteArray(4 * 1024 * 1024, 'x') << false << true << QString();
}

void TestShortcutWizard::customLoginForms()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, folder);
    QFETCH(bool, marked);
    QFETCH(QString, message);
    // The row's name goes into the file name, so rows do not see each other's files, and the
    // folder row can create a folder where no file is in the way.
    QString path = m_Dir.filePath(QString("login_%1.ui").arg(QTest::currentDataTag()));
    if (folder)
        QDir().mkpath(path);
    else
        writeFile(path, content);
    ShortcutWizard wizard;
    wizard.m_CustomLoginLineEdit->setText(path);
    QCOMPARE(wizard.isMarked(wizard.m_CustomLoginLabel), marked);
    if (message.isEmpty()) {
        // Boxes arrive through the event loop, so the absence of one means something only after
        // the loop has had time to deliver it.
        QTest::qWait(50);
        QVERIFY(m_Boxes.isEmpty());
        return;
    }
    QTRY_COMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().title, QStringLiteral("Invalid Custom Login file"));
    QCOMPARE(m_Boxes.first().text, message);
    QCOMPARE(m_Boxes.first().icon, QMessageBox::Warning);
}

// The registry's copy is taken as soon as the URL is set: the login and
// certificate fields it holds are the defaults.
void TestShortcutWizard::httpRegistryHoldsOnlyTheUrl()
{
    auto wizard = shown();
    wizard->m_ShortcutNameLineEdit->setText("Reg");
    wizard->m_HTTPRadioButton->setChecked(true);
    wizard->m_HTTPServerLineEdit->setText("http://h/a");
    wizard->m_StandardUserLineEdit->setText("joe");
    wizard->m_PasswordRequiredCheckBox->setChecked(false);
    wizard->m_ClientCertificateFileRadioButton->setChecked(true);
    // The file does not exist, but the address is plain http and has no certificate stage, so the
    // bad path does not block Finish.
    wizard->m_CertificateFileLineEdit->setText("/no/cert.pem");
    wizard->m_FinishPushButton->click();
    std::unique_ptr<Shortcut> result(wizard->resultShortcut());
    QVERIFY(result);
    const auto *built = static_cast<const HTTPShortcut *>(result.get());
    QCOMPARE(built->userName(), QStringLiteral("joe"));
    // The registered copy is looked up by the id of the result and compared with a default object,
    // while the result itself carries the user name "joe".
    const HTTPShortcut registered = findHTTPShortcut(result->id());
    const HTTPShortcut defaults;
    QCOMPARE(registered.url(), QUrl("http://h/a"));
    QCOMPARE(registered.userName(), defaults.userName());
    QCOMPARE(registered.passwordRequired(), defaults.passwordRequired());
    QCOMPARE(registered.certificate(), defaults.certificate());
    QCOMPARE(registered.certificateFile(), defaults.certificateFile());
}

void TestShortcutWizard::buttonStyles()
{
    const int style = Monitor::instance().dialogsButtonsStyle();
    // The checks below hold for style 2 only; a different default should fail here and not in the
    // sizes.
    QCOMPARE(style, 2);
    ShortcutWizard wizard;
    QVERIFY(wizard.m_NextPushButton->isFlat());
    QCOMPARE(wizard.m_NextPushButton->iconSize(), QSize(24, 24));
    QCOMPARE(wizard.m_TerminalStringsUpPushButton->styleSheet(),
             QStringLiteral("QPushButton{text-align:left;}"));
    // Every stage button is a square as wide as the "Optional:" caption.
    const int side = wizard.m_OptionalLabel->sizeHint().width();
    QCOMPARE(wizard.m_Stage1PushButton->minimumSize(), QSize(side, side));
}

// The two ends of the automatic port range push each other, inside the
// spin boxes' range.
void TestShortcutWizard::autoPortRange()
{
    // The pairs run: 2000 and 65535, 2000 and 3000, 4000 and 4000, 1500 and 1500. Then 10 is
    // raised to 1025 and 70000 cut to 65535, and each time the other end follows the corrected
    // value, not the typed one.
    ShortcutWizard wizard;
    QSpinBox *low = wizard.m_ForwardingAutoMinSpinBox;
    QSpinBox *high = wizard.m_ForwardingAutoMaxSpinBox;
    low->setValue(2000);
    QCOMPARE(high->value(), 65535);
    high->setValue(3000);
    QCOMPARE(low->value(), 2000);
    low->setValue(4000);
    QCOMPARE(high->value(), 4000);
    high->setValue(1500);
    QCOMPARE(low->value(), 1500);
    high->setValue(10);
    QCOMPARE(high->value(), 1025);
    QCOMPARE(low->value(), 1025);
    low->setValue(70000);
    QCOMPARE(low->value(), 65535);
    QCOMPARE(high->value(), 65535);
}

void TestShortcutWizard::workingDirectoryBrowse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start");
    const QString folder = QFileInfo(m_Dir.path()).absoluteFilePath();
    // The chooser starts in the program's own folder when the field is empty or names nothing that
    // exists.
    const QString program = QCoreApplication::applicationDirPath();
    QTest::newRow("empty") << QString() << program;
    QTest::newRow("a folder") << folder << folder;
    // Existence is enough: a path to a file is handed over as it is, not replaced by its parent
    // folder.
    QTest::newRow("a file") << file("tool.sh") << m_Dir.filePath("tool.sh");
    QTest::newRow("missing") << m_Dir.filePath("gone/away") << program;
}

// The folder chooser starts where the field points when that exists, and
// its answer comes back native with the cursor at the start; a cancelled
// chooser leaves the field alone.
void TestShortcutWizard::workingDirectoryBrowse()
{
    QFETCH(QString, text);
    QFETCH(QString, start);
    ShortcutWizard wizard;
    wizard.m_LocalWorkingDirectoryLineEdit->setText(text);
    DialogRunner::FileRequest seen;
    QStringList answer;
    // Both variables are captured by reference. The first click gets the empty list, which stands
    // for a cancelled chooser; filling answer later changes what the second click gets.
    DialogRunner::setFileAnswerer([&](const DialogRunner::FileRequest &request) {
        seen = request;
        return answer;
    });
    wizard.m_LocalWorkingDirectoryPushButton->click();
    QCOMPARE(seen.kind, DialogRunner::FileKind::OpenDirectory);
    QCOMPARE(seen.title, QStringLiteral("Choose a working directory"));
    QCOMPARE(seen.directory, start);
    QCOMPARE(wizard.m_LocalWorkingDirectoryLineEdit->text(), text);

    answer = {m_Dir.path()};
    // Moves the cursor off the start where the row has text, so that finding it at 0 afterwards is
    // the work of the chooser's answer.
    wizard.m_LocalWorkingDirectoryLineEdit->setCursorPosition(1);
    wizard.m_LocalWorkingDirectoryPushButton->click();
    // The answerer refers to local variables of this function, so it is removed before they go out
    // of scope.
    DialogRunner::setFileAnswerer({});
    QCOMPARE(wizard.m_LocalWorkingDirectoryLineEdit->text(), nativeFilePath(m_Dir.path()));
    QCOMPARE(wizard.m_LocalWorkingDirectoryLineEdit->cursorPosition(), 0);
    QVERIFY(!wizard.isMarked(wizard.m_LocalWorkingDirectoryLabel));
}

void TestShortcutWizard::screenshots()
{
    DirectShortcut input;
    input.setName("Production");
    input.setHostName("erp.example.org");
    input.setHostCommand("fglrun menu");
    auto wizard = shown(&input);
    // A fixed position keeps the window at the same place in every picture, as the whole screen is
    // grabbed.
    wizard->move(20, 20);
    // Runs parallel to the buttons below: names[i] is the file name for the page of buttons[i], so
    // a new stage needs an entry in both.
    const char *names[] = {"start",          "host",    "terminal", "forwarding",
                           "authentication", "strings", "trltty"};
    QPushButton *buttons[] = {wizard->m_Stage1PushButton, wizard->m_Stage2PushButton,
                              wizard->m_Stage3PushButton, wizard->m_Stage4PushButton,
                              wizard->m_Stage5PushButton, wizard->m_Stage6PushButton,
                              wizard->m_Stage7PushButton};
    // The input is valid in every stage, so each button can be checked in turn. The checks in the
    // loop run whether or not pictures are taken.
    for (int i = 0; i < 7; ++i) {
        buttons[i]->setChecked(true);
        QVERIFY(buttons[i]->isChecked());
        QVERIFY(wizard->m_MainStackedWidget->currentWidget()->isVisible());
        shoot(QString("wizard-%1").arg(names[i]));
    }
    // The real geometry: the pages sit right of the stage column.
    QVERIFY(wizard->m_MainStackedWidget->geometry().left() >
            wizard->m_Stage1PushButton->geometry().right());
    QVERIFY(wizard->m_ButtonsGroupBox->geometry().top() >=
            wizard->m_MainStackedWidget->geometry().bottom());
    wizard->m_HTTPRadioButton->setChecked(true);
    wizard->m_HTTPServerLineEdit->setText("https://erp.example.org/a/r/menu");
    wizard->m_Stage2PushButton->setChecked(true);
    shoot("wizard-http");
    // This fourth stage exists because the address above is https; with http there would be three.
    wizard->m_Stage4PushButton->setChecked(true);
    shoot("wizard-certificate");
    wizard->m_LocalRadioButton->setChecked(true);
    wizard->m_Stage2PushButton->setChecked(true);
    shoot("wizard-local");
}

// The Q_OBJECT class is declared in a .cpp file, so the output of moc must be included after it,
// as the next line does. Without it the meta-object code is missing and the program does not link.
MOX_TEST_MAIN(TestShortcutWizard)
#include "tst_shortcutwizard.moc"

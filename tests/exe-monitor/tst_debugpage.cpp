// The Debug page of the connection-manager window: the demo recorded from
// one window while the runtime stand-in plays it over TCP, both windows
// following the recording and the replay of that log to its end; the ".log"
// appended; a log in a missing folder; pause pacing; the web-client folder
// of TRLWPKDIR; the console switches and level written at once; the console
// the Show button opens.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/testfiles.h"
#include "common/dialogrunner.h"
#include "config/settingsmanager.h"
#include "connection/frontendid.h"
#include "controller/cfeaui.h"
#include "exe-monitor/debugconsole.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "exe-monitor/mox.h"
#include "exe-monitor/startupvalues.h"
#include "runtimepeer.h"
#include "view/core/view.h"
#include "view/widget/wswitch.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <memory>

namespace {

// Idle, replaying or recording, as the window's controls say.
QString loggingState(const MOX &w)
{
    // Each state asks for several controls to agree. A window that followed a change only in part
    // matches none of the three and comes out as "mixed", which no test expects.
    if (w.m_LoggingRecordPushButton->isChecked() && !w.m_LoggingPlayPushButton->isEnabled() &&
        w.m_LoggingStopPushButton->isEnabled() && !w.m_LoggingLineEdit->isEnabled())
        return QStringLiteral("recording");
    // Replaying also asks for an enabled Pause button. The recording state above leaves that
    // button out, so a test that cares about it has to check it separately.
    if (w.m_LoggingPlayPushButton->isChecked() && !w.m_LoggingRecordPushButton->isEnabled() &&
        w.m_LoggingStopPushButton->isEnabled() && w.m_LoggingPausePushButton->isEnabled())
        return QStringLiteral("replaying");
    if (!w.m_LoggingPlayPushButton->isChecked() && !w.m_LoggingRecordPushButton->isChecked() &&
        !w.m_LoggingStopPushButton->isEnabled() && !w.m_LoggingPausePushButton->isEnabled() &&
        w.m_LoggingLineEdit->isEnabled())
        return QStringLiteral("idle");
    return QStringLiteral("mixed");
}

} // namespace

// All tests work on the one Monitor, which initTestCase() starts once, while the MOX windows are
// made anew in each test. What a test leaves in the Monitor is therefore seen by the next one
// unless cleanup() or the test itself undoes it.
class TestDebugPage : public QObject
{
    Q_OBJECT

    MonitorConfigurationHost m_Host;
    // The hosts are members, so they outlast every window that a test makes.
    MonitorConnectionHost m_ConnectionHost;
    // One folder serves the whole run and its files stay from test to test. Tests that need a file
    // to be absent use a name of their own or remove the file first.
    QTemporaryDir m_Dir;
    QList<MessageBoxManager::Request> m_Boxes;

    void endReplay()
    {
        // The replay is stopped first, so that it plays no further steps while the front ends are
        // being taken down. The timeout set to 0 by recordAndReplayInTwoWindows() is replaced as
        // well.
        Monitor &monitor = Monitor::instance();
        monitor.stopLogReplay();
        monitor.setLogTimeout(-1);
        for (CFEAui *fe : CFEAui::frontEnds()) {
            // A front end with a view is ended through its connection. One without a view is
            // deleted directly, by way of the event loop.
            if (fe->view())
                fe->endConnection();
            else
                fe->deleteLater();
        }
        // Deletion by deleteLater() happens only when events are processed, so the list is polled
        // until it is empty and the next test starts without front ends.
        QTRY_VERIFY(CFEAui::frontEnds().isEmpty());
    }

private slots:
    void initTestCase();
    void cleanup();
    void recordAndReplayInTwoWindows();
    void windowOpenedWhileRecording_data();
    void windowOpenedWhileRecording();
    void extension_data();
    void extension();
    void emptyNameRecordsNothing();
    void missingFolder();
    void pausePacing();
    void wpkFolder();
    void consoleSwitchesStoredAtOnce();
    void consoleBoxStoresItselfAlone();
    void levelCaptions_data();
    void levelCaptions();
    void consoleButton();
};

void TestDebugPage::initTestCase()
{
    // Every message box is answered with Yes at once, so no test gets stuck in a modal box. The
    // requests are collected in m_Boxes, which cleanup() empties.
    MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &r) {
        m_Boxes.append(r);
        return QMessageBox::Yes;
    });
    // The Monitor is set up through the same parsing as a real command line. The port is looked up
    // at run time, so that a fixed number cannot clash with another program.
    StartupValues values;
    QCOMPARE(parseStartupArguments({"-p", QString::number(freeLoopbackPort()), "-A", "0", "-D"},
                                   values, {}),
             StartupParseResult::Parsed);
    Monitor::instance().init(values);
    QVERIFY(Monitor::instance().port() > 0);
}

void TestDebugPage::cleanup()
{
    // Qt Test calls this after every test function and every data row, also after a failed one.
    // The replay and its front ends go first, then a recording that may still be running.
    endReplay();
    Monitor::instance().startLogRecording(QString(), false);
    // The answerer set by wpkFolder() refers to local variables of that test, so it must be gone
    // before another file dialog could call it.
    DialogRunner::setFileAnswerer({});
    m_Boxes.clear();
}

void TestDebugPage::recordAndReplayInTwoWindows()
{
    Monitor &monitor = Monitor::instance();
    MOX first;
    MOX second;
    QCOMPARE(loggingState(first), QStringLiteral("idle"));
    // The name has no extension and no such file exists yet, so recording is possible and playing
    // is not.
    first.m_LoggingLineEdit->setText(m_Dir.filePath("demo"));
    QVERIFY(first.m_LoggingRecordPushButton->isEnabled());
    QVERIFY(!first.m_LoggingPlayPushButton->isEnabled());
    first.m_LoggingRecordPushButton->click();
    QVERIFY(monitor.isRecording());
    const QString log = QDir::toNativeSeparators(m_Dir.filePath("demo.log"));
    QCOMPARE(first.m_LoggingLineEdit->text(), log);
    // The other window follows through the Monitor's signal.
    QCOMPARE(loggingState(second), QStringLiteral("recording"));
    QCOMPARE(second.m_LoggingLineEdit->text(), log);
    QCOMPARE(loggingState(first), QStringLiteral("recording"));

    RuntimePeer::Options options;
    options.port = quint16(monitor.port());
    options.frontEndId = frontEndId();
    RuntimePeer peer(options);
    peer.setScript(parseRuntimeScript(readFile(MOX_DEMO_SCRIPT)));
    // The spy is attached before the peer starts, so the signal cannot come too early to be
    // counted.
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    QTRY_COMPARE_WITH_TIMEOUT(handshake.size(), 1, 10000);
    // The handshake is reported by the peer's side of the connection. The front end on this side
    // may turn up a little later, so it is waited for separately.
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    View *live = CFEAui::frontEnds().first()->view();
    // Waiting for this node keeps the recording open until the demo has really been played up to
    // it, so the log holds something worth replaying.
    QTRY_VERIFY_WITH_TIMEOUT(live && live->nodeById(22), 10000);

    // Started in the first window, stopped in the second: control has to work in both directions,
    // whichever window began.
    second.m_LoggingStopPushButton->click();
    QVERIFY(!monitor.isRecording());
    QCOMPARE(loggingState(first), QStringLiteral("idle"));
    QCOMPARE(loggingState(second), QStringLiteral("idle"));
    QVERIFY(readFile(log).startsWith("LOGVERSION=2\n"));
    // The live connection is ended before the replay, so the front ends seen from here on can only
    // come from the log.
    peer.close();
    CFEAui::frontEnds().first()->endConnection();
    QTRY_VERIFY(CFEAui::frontEnds().isEmpty());

    // Replayed from the second window to its end: both return to idle.
    monitor.setLogTimeout(0);
    // The name was never typed into this window. It came with the recording, and Play is enabled
    // now that the file exists.
    QVERIFY(second.m_LoggingPlayPushButton->isEnabled());
    QSignalSpy stopped(&monitor, &Monitor::loggingStopped);
    second.m_LoggingPlayPushButton->click();
    // With a timeout of 0 a short replay may already be over when the click returns, so a stop
    // that has been counted is as good as a replay still running.
    QVERIFY(monitor.isReplaying() || stopped.size() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(stopped.size() >= 1, 10000);
    QCOMPARE(loggingState(second), QStringLiteral("idle"));
    QCOMPARE(loggingState(first), QStringLiteral("idle"));
    QVERIFY(second.m_LoggingProgressBar->toolTip().isEmpty());
    QVERIFY(!second.m_LoggingProgressBar->isEnabled());
}

void TestDebugPage::windowOpenedWhileRecording_data()
{
    QTest::addColumn<bool>("fromCommandLine");
    QTest::newRow("from another window") << false;
    QTest::newRow("from the command line") << true;
}

// A window made while a session is recorded starts in the recording state
// with the file being recorded, and goes idle when the recording stops.
void TestDebugPage::windowOpenedWhileRecording()
{
    QFETCH(bool, fromCommandLine);
    Monitor &monitor = Monitor::instance();
    const QString log = QDir::toNativeSeparators(m_Dir.filePath("opened-later.log"));
    // Both rows use the same file name, so the log of the first row is removed before the second
    // begins.
    QFile::remove(log);
    if (fromCommandLine)
        monitor.setRecordingFile(log);
    else
        monitor.startLogRecording(log, true);
    // The two ways of starting must leave the Monitor in the same state: recording, with the name
    // of the file at hand.
    QVERIFY(monitor.isRecording());
    QCOMPARE(monitor.recordingFile(), log);

    // The recording began before this window existed, so there was no signal for it to follow. It
    // has to take its state from the Monitor while it is being built.
    MOX window;
    QCOMPARE(loggingState(window), QStringLiteral("recording"));
    QCOMPARE(window.m_LoggingLineEdit->text(), log);
    QVERIFY(window.m_LoggingRecordPushButton->isEnabled());
    QVERIFY(window.m_LoggingPausePushButton->isEnabled());
    QVERIFY(window.m_LoggingProgressBar->isEnabled());
    // New and Open are locked during a recording, so the file name cannot be changed under it.
    QVERIFY(!window.m_LoggingNewPushButton->isEnabled());
    QVERIFY(!window.m_LoggingOpenPushButton->isEnabled());

    window.m_LoggingStopPushButton->click();
    QVERIFY(!monitor.isRecording());
    QVERIFY(monitor.recordingFile().isEmpty());
    QCOMPARE(loggingState(window), QStringLiteral("idle"));
    // A window made after the stop must start idle, which shows that the Monitor keeps nothing of
    // the ended recording.
    MOX later;
    QCOMPARE(loggingState(later), QStringLiteral("idle"));
}

void TestDebugPage::extension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("recorded");
    QTest::newRow("none") << "session"
                          << "session.log";
    // The extension is recognised whatever its case, so this name stays as it is. Any other
    // extension is kept and extended: "session.txt" becomes "session.txt.log".
    QTest::newRow("capitals") << "SESSION.LOG"
                              << "SESSION.LOG";
    QTest::newRow("other") << "session.txt"
                           << "session.txt.log";
}

void TestDebugPage::extension()
{
    QFETCH(QString, name);
    QFETCH(QString, recorded);
    MOX window;
    window.m_LoggingLineEdit->setText(m_Dir.filePath(name));
    window.m_LoggingRecordPushButton->click();
    QCOMPARE(window.m_LoggingLineEdit->text(), QDir::toNativeSeparators(m_Dir.filePath(recorded)));
    // The file must exist as soon as recording starts, even though no front end has connected and
    // nothing has been played.
    QVERIFY(QFileInfo::exists(m_Dir.filePath(recorded)));
    window.m_LoggingStopPushButton->click();
    QCOMPARE(loggingState(window), QStringLiteral("idle"));
}

void TestDebugPage::emptyNameRecordsNothing()
{
    MOX window;
    window.m_LoggingLineEdit->clear();
    QVERIFY(!window.m_LoggingRecordPushButton->isEnabled());
    // The disabled button would swallow a click, so the slot is called directly. This checks that
    // the slot itself refuses an empty name and leaves the controls as they were.
    window.on_m_LoggingRecordPushButton_toggled(true);
    QVERIFY(!Monitor::instance().isRecording());
    QVERIFY(window.m_LoggingLineEdit->isEnabled());
    QVERIFY(!window.m_LoggingStopPushButton->isEnabled());
}

void TestDebugPage::missingFolder()
{
    MOX window;
    window.m_LoggingLineEdit->setText(m_Dir.filePath("missing/folder/x.log"));
    // Both buttons follow the text as it changes: Play needs an existing file, Record only an
    // existing folder.
    QVERIFY(!window.m_LoggingPlayPushButton->isEnabled());
    QVERIFY(!window.m_LoggingRecordPushButton->isEnabled());
    // An existing folder allows recording but not playing.
    window.m_LoggingLineEdit->setText(m_Dir.filePath("new.log"));
    QVERIFY(!window.m_LoggingPlayPushButton->isEnabled());
    QVERIFY(window.m_LoggingRecordPushButton->isEnabled());
}

void TestDebugPage::pausePacing()
{
    Monitor &monitor = Monitor::instance();
    const QString file = m_Dir.filePath("slow.log");
    // The first step at once, the second a minute later.
    writeFile(file, "LOGVERSION=2\n1:COMMENT:0:NEW\n1:KRT:0:meta Connection {{runtimeVersion "
                    "\"3.20.05\"}}\n1:KRT:60000:om 1 {}\n");
    MOX window;
    window.m_LoggingLineEdit->setText(file);
    window.m_LoggingPlayPushButton->click();
    // The click only sets the replay going, so its start is awaited. The state of the window is
    // checked after that.
    QTRY_VERIFY(monitor.isReplaying());
    QCOMPARE(loggingState(window), QStringLiteral("replaying"));
    // Paced once the log has been read and its first step replayed.
    QTRY_COMPARE(monitor.replayIndex(), 1);
    // The timer is now waiting for the step that is a minute away. That is far longer than the
    // test runs, so the timer can only stop through the buttons below.
    QVERIFY(monitor.replayTimerActive());
    window.m_LoggingPausePushButton->click();
    QVERIFY(!monitor.replayTimerActive());
    // The same button pauses and resumes: the first click stops the timer and the second starts it
    // again for the pending step.
    window.m_LoggingPausePushButton->click();
    QVERIFY(monitor.replayTimerActive());
    window.m_LoggingStopPushButton->click();
    QVERIFY(!monitor.replayTimerActive());
    QCOMPARE(loggingState(window), QStringLiteral("idle"));
}

void TestDebugPage::wpkFolder()
{
    // Read once per run: the variable names a folder that does not exist.
    qputenv("TRLWPKDIR", m_Dir.filePath("nowhere").toUtf8());
    QList<DialogRunner::FileRequest> requests;
    // Takes the place of the file dialog. It keeps each request for the checks below and returns a
    // fixed choice, which does not exist as a file at first.
    DialogRunner::setFileAnswerer([&](const DialogRunner::FileRequest &request) {
        requests.append(request);
        return QStringList{m_Dir.filePath("index.html")};
    });
    MOX window;
    window.m_WPKLoggingLineEdit->clear();
    window.m_WPKLoggingOpenPushButton->click();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().title, QStringLiteral("Choose a WPK"));
    QCOMPARE(requests.first().filter, QStringLiteral("Index (index.html)"));
    // The field is empty and the folder in the variable is missing, so the program's own folder is
    // the one left to start from.
    QCOMPARE(requests.first().directory, QCoreApplication::applicationDirPath());
    QCOMPARE(window.m_WPKLoggingLineEdit->text(),
             QDir::toNativeSeparators(m_Dir.filePath("index.html")));
    // The chosen path reaches the Monitor at once, with no further step such as an Apply button.
    QCOMPARE(Monitor::instance().wpkLoggingPath(), window.m_WPKLoggingLineEdit->text());
    // A named existing file is where the next dialog starts.
    writeFile(m_Dir.filePath("index.html"), "<html/>");
    window.m_WPKLoggingOpenPushButton->click();
    // The request carries the full path of the file, not just the folder it lies in.
    QCOMPARE(requests.last().directory, m_Dir.filePath("index.html"));
}

void TestDebugPage::consoleSwitchesStoredAtOnce()
{
    Monitor &monitor = Monitor::instance();
    SettingsManager &settings = SettingsManager::instance();
    MOX window;
    // The accessibility box is switched off beforehand, to show below that the verbosity switch
    // leaves it alone.
    window.m_ConsoleAccessibilityCheckBox->setChecked(false);
    // Set to off first, so that the click after it surely turns the switch on, whatever state was
    // stored earlier.
    window.m_VerbositySwitch->switchButton()->setChecked(false);
    window.m_VerbositySwitch->switchButton()->click();
    for (QCheckBox *box : {window.m_ConsoleErrorsCheckBox, window.m_ConsoleFileTransferCheckBox,
                           window.m_ConsoleHTTPCheckBox, window.m_ConsolePLVCheckBox,
                           window.m_ConsoleShortcutsCheckBox, window.m_ConsoleOmnivueCheckBox,
                           window.m_ConsoleWebContainerCheckBox})
        QVERIFY2(box->isChecked(), qPrintable(box->objectName()));
    QVERIFY(!window.m_ConsoleAccessibilityCheckBox->isChecked());
    // Turning verbosity on also moves the slider to its last position, 3, which stands for level
    // 100.
    QCOMPARE(window.m_ConsoleLevelSlider->value(), 3);
    QCOMPARE(monitor.consoleMinimumLevel(), 100);
    QVERIFY(monitor.consoleFlags() & Monitor::consoleDisplaysHTTP);
    QVERIFY(monitor.optionFlags() & Monitor::consoleDisplaysErrors);
    QVERIFY(monitor.consoleFlags() & Monitor::verbositySwitched);
    QCOMPARE(settings.value("Monitor/consoleDisplaysHTTP").toBool(), true);
    QCOMPARE(settings.value("Monitor/verbositySwitched").toBool(), true);
    QCOMPARE(settings.value("Monitor/consoleMinimumLevel").toInt(), 100);
    QCOMPARE(settings.value("Monitor/consoleDisplaysAccessibility").toBool(), false);

    // The second click goes the other way: the boxes are cleared, the slider returns to 0, and
    // both are stored at once.
    window.m_VerbositySwitch->switchButton()->click();
    QVERIFY(!window.m_ConsoleHTTPCheckBox->isChecked());
    QCOMPARE(window.m_ConsoleLevelSlider->value(), 0);
    QCOMPARE(settings.value("Monitor/consoleMinimumLevel").toInt(), 0);
    QCOMPARE(settings.value("Monitor/consoleDisplaysHTTP").toBool(), false);

    // The starting state of this switch is not known here, so the setting is compared with the
    // state the button has after the click.
    window.m_StartingWebDebuggingSwitch->switchButton()->click();
    QCOMPARE(settings.value("Monitor/startingWebDebuggingSwitched").toBool(),
             window.m_StartingWebDebuggingSwitch->switchButton()->isChecked());

    // A new window shows the stored state.
    window.m_ConsoleLevelSlider->setValue(2);
    // Built while the first window is still open, so it can only show what was stored or what the
    // Monitor holds.
    MOX other;
    QCOMPARE(other.m_ConsoleLevelSlider->value(), 2);
    QVERIFY(!other.m_ConsoleHTTPCheckBox->isChecked());
}

// A console check box sets its own switch and setting, not its neighbours';
// a partly checked box counts as off.
void TestDebugPage::consoleBoxStoresItselfAlone()
{
    Monitor &monitor = Monitor::instance();
    SettingsManager &settings = SettingsManager::instance();
    const QStringList keys{"consoleDisplaysErrors",        "consoleDisplaysPLV",
                           "consoleDisplaysHTTP",          "consoleDisplaysShortcuts",
                           "consoleDisplaysWebContainer",  "consoleDisplaysFileTransfer",
                           "consoleDisplaysAccessibility", "consoleDisplaysOmnivue"};
    MOX window;
    // The two boxes are cleared before the settings are removed, because changing a box stores its
    // value and would put the key back.
    window.m_ConsolePLVCheckBox->setChecked(false);
    window.m_ConsoleHTTPCheckBox->setChecked(false);
    for (const QString &key : keys)
        settings.remove(QStringLiteral("Monitor/") + key);
    // The Monitor's switch differs from the box: the box must not set it back.
    monitor.setOptionSwitch(Monitor::consoleDisplaysPLV, true);

    window.m_ConsoleHTTPCheckBox->click();
    QVERIFY(monitor.consoleFlags() & Monitor::consoleDisplaysHTTP);
    // The PLV box is off while the Monitor's switch is on. If the HTTP box wrote the state of all
    // boxes, this switch would have been turned off.
    QVERIFY(monitor.optionFlags() & Monitor::consoleDisplaysPLV);
    // All the keys were removed above, so those present now were written by the one click. Just
    // one may be there.
    QStringList stored;
    for (const QString &key : keys)
        if (settings.contains(QStringLiteral("Monitor/") + key))
            stored.append(key);
    QCOMPARE(stored, QStringList{"consoleDisplaysHTTP"});
    QCOMPARE(settings.value("Monitor/consoleDisplaysHTTP").toBool(), true);

    window.m_ConsoleHTTPCheckBox->setTristate(true);
    // This state is neither on nor off, and treating every state but unchecked as on would store
    // true here.
    window.m_ConsoleHTTPCheckBox->setCheckState(Qt::PartiallyChecked);
    QVERIFY(!(monitor.consoleFlags() & Monitor::consoleDisplaysHTTP));
    QCOMPARE(settings.value("Monitor/consoleDisplaysHTTP").toBool(), false);
    // Puts the switch back to match the cleared box, as the Monitor is shared with the tests that
    // follow.
    monitor.setOptionSwitch(Monitor::consoleDisplaysPLV, false);
}

void TestDebugPage::levelCaptions_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("console");
    QTest::addColumn<QString>("wpk");
    // The four positions stand for uneven levels: 0, 10, 20 and 100. The console has a caption for
    // each, while the WPK label knows two: "Info" for positions 0 and 1, "Debug" for 2 and 3.
    QTest::newRow("0") << 0 << 0 << "Lowest"
                       << "Info";
    QTest::newRow("1") << 1 << 10 << "Low"
                       << "Info";
    QTest::newRow("2") << 2 << 20 << "High"
                       << "Debug";
    QTest::newRow("3") << 3 << 100 << "Highest"
                       << "Debug";
}

void TestDebugPage::levelCaptions()
{
    QFETCH(int, position);
    QFETCH(int, level);
    QFETCH(QString, console);
    QFETCH(QString, wpk);
    MOX window;
    // A slider reports a value only when it changes. Moving it elsewhere first makes sure that the
    // next line has an effect: row "1" goes by way of 2, the other rows by way of 1.
    window.m_ConsoleLevelSlider->setValue(position == 1 ? 2 : 1);
    window.m_ConsoleLevelSlider->setValue(position);
    QCOMPARE(Monitor::instance().consoleMinimumLevel(), level);
    QCOMPARE(window.m_ConsoleVerbosityLabel->text(), console);
    QCOMPARE(window.m_WPKVerbosityLabel->text(), wpk);
}

void TestDebugPage::consoleButton()
{
    Monitor &monitor = Monitor::instance();
    MOX window;
    window.m_ConsoleShowPushButton->click();
    // The cast gives null when no console is registered or when the widget is of another type, and
    // the check that follows catches both.
    auto *console = qobject_cast<DebugConsole *>(monitor.debugConsole());
    QVERIFY(console);
    QVERIFY(console->isVisible());
    monitor.writeLog(LogMessage::Comment, LogMessage::Lowest, "hello console", "test");
    // Only part of the view's text is compared, since a time stamp and the log's name may come
    // before the message.
    QTRY_VERIFY(console->globalView()->toPlainText().contains("hello console"));
    // Kept: a second click shows the same console.
    console->hide();
    window.m_ConsoleShowPushButton->click();
    // Comparing the pointers shows that the hidden console was shown again and not replaced by a
    // new one, which would have lost its lines.
    QCOMPARE(monitor.debugConsole(), console);
    QVERIFY(console->isVisible());
}

MOX_TEST_MAIN(TestDebugPage)
#include "tst_debugpage.moc"

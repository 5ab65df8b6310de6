// Session recording and replay: the demo recorded while the runtime stand-in
// plays it over TCP replays into the same tree; steps and totals of both log
// versions; a folder of logs played in turn; malformed logs; the overwrite
// question and the recording's stop.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/residentmemory.h"
#include "../common/testfiles.h"
#include "connection/connection.h"
#include "connection/connectionbackend.h"
#include "connection/frontendid.h"
#include "controller/cfeaui.h"
#include "exe-monitor/debugconsole.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/startupvalues.h"
#include "runtimepeer.h"
#include "view/core/node.h"
#include "view/core/view.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Tag, id and set attributes of every node, one line each, depth first.
void treeText(const Node *node, int depth, QStringList &lines)
{
    // Two spaces per level put the nesting into the text, so a node at depth 2 starts with four
    // spaces. Two trees with the same nodes but a different parent then differ when their lines
    // are compared.
    QString line = QString(depth * 2, QLatin1Char(' ')) + QLatin1String(node->tag()) +
                   QLatin1Char(' ') + QString::number(node->id());
    for (int i = 0; i < node->attributeCount(); ++i) {
        const char *name = node->attributeName(i);
        // An attribute nobody set is left out, so the text shows what messages changed and not
        // what a node reports by default.
        if (!node->isAttributeSet(name))
            continue;
        QString value;
        node->getAttribute(value, name);
        line += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value);
    }
    lines.append(line);
    // The node's own line is appended before the recursion, so a parent comes before its children
    // and siblings keep their order. The comparison of two trees relies on this fixed order.
    for (const NodePointer &child : node->childNodes())
        treeText(child.data(), depth + 1, lines);
}

// Gives an empty list for a null view or a view that has no user interface node yet. Two such
// lists compare equal, so a caller that compares trees has to check first that one of them holds
// lines.
QStringList treeOf(const View *view)
{
    QStringList lines;
    if (view && view->userInterfaceNode())
        treeText(view->userInterfaceNode().data(), 0, lines);
    return lines;
}

QStringList stepTexts(const QList<Monitor::ReplayStep> &steps)
{
    QStringList texts;
    for (const Monitor::ReplayStep &step : steps)
        texts.append(step.text);
    return texts;
}

// The log is read off the GUI thread: its steps are there once the total is
// told. The large log's 256 MB take seconds on a loaded two-core machine.
bool planned(QSignalSpy &total)
{
    // The spy has to be made before the replay is started, because the total may be told inside
    // startLogReplay(). QSignalSpy::wait() returns true only for a signal that comes after it is
    // called, hence the look at what is already recorded.
    return !total.isEmpty() || total.wait(60000);
}

// A version-2 log of one connection whose two steps lie around a large,
// sparse stretch of lines of zeros: it takes a while to read, little room.
bool writeLargeLog(const QString &name)
{
    // The stretch is 256 MiB cut into lines of 32 MiB. That keeps it below both bounds that
    // boundedLogs() expects to refuse, 1024 MiB for the file and 64 MiB for a line, so the log is
    // slow to read but still accepted.
    constexpr qint64 stretch = qint64(256) << 20;
    constexpr qint64 lineLength = qint64(32) << 20;
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("LOGVERSION=2\n3:COMMENT:0:NEW\n"
               "3:KRT:0:meta Connection {{runtimeVersion \"3.20.05\"}}\n");
    const qint64 start = file.pos();
    // Writes a line feed at 32, 64 and so on up to 224 MiB after the start, seven in all. The
    // eighth line of zeros is ended by the line feed that opens the last write.
    for (qint64 at = start + lineLength; at < start + stretch; at += lineLength) {
        // Seeking beyond the end and writing one byte leaves a hole that reads as zeros. On a file
        // system with sparse files the hole takes no room on the disk.
        if (!file.seek(at) || file.write("\n") != 1)
            return false;
    }
    // The leading line feed ends the last line of zeros. Without it the record would not begin a
    // line and would be read as the tail of the zeros.
    return file.seek(start + stretch) && file.write("\n3:KRT:5:om 1 {}\n") > 0;
}

QList<int> stepDelays(const QList<Monitor::ReplayStep> &steps)
{
    QList<int> delays;
    for (const Monitor::ReplayStep &step : steps)
        delays.append(step.delay);
    return delays;
}

} // namespace

// Every test works on the one Monitor of the process, so its state passes from one row to the
// next. cleanup() brings it back to no replay, no recording, a log time-out of -1 and the answer
// Yes, and the tests start from there. A slot ending in _data fills the rows for the slot of the
// same name.
class TestSessionReplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void recordedDemoReplaysTheSameTree();
    void stepsAndTotals_data();
    void stepsAndTotals();
    void continuedRecords_data();
    void continuedRecords();
    void badLines_data();
    void badLines();
    void folderPlaysEveryLogInOrder_data();
    void folderPlaysEveryLogInOrder();
    void replayWithoutStepsStaysUntilStopped_data();
    void replayWithoutStepsStaysUntilStopped();
    void walkPassesOverALogWithoutSteps();
    void webClientCheckEndsTheWalk_data();
    void webClientCheckEndsTheWalk();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void recordingIsPrivate_data();
    void recordingIsPrivate();
    void recordingHeaderInTheConsole_data();
    void recordingHeaderInTheConsole();
    void stoppingTheRecordingCancelsTheReplayStep();
    void resumeWaitsTheLogTimeout_data();
    void resumeWaitsTheLogTimeout();
    void missingFileAndStop();
    void readOffTheGuiThread();
    void stopWhileReading();
    void boundedLogs_data();
    void boundedLogs();
    void hostileLogs_data();
    void hostileLogs();

private:
    // Stops whatever replay runs and waits until its front ends are gone.
    void endReplay();

    QTemporaryDir m_Dir;
    // The questions and messages the monitor wanted to show since the last clear, in order. A test
    // reads its size to tell that a box came, or that none did.
    QList<MessageBoxManager::Request> m_Boxes;
    // What the next box is answered with. It is read when the box is asked for, so a test sets it
    // before the call that may ask.
    QMessageBox::StandardButton m_Answer = QMessageBox::Yes;
};

void TestSessionReplay::initTestCase()
{
    // With an answerer set, requests for a box end up here and the tests run without anyone to
    // click. The lambda notes the request first and then returns the current m_Answer.
    MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &r) {
        m_Boxes.append(r);
        return m_Answer;
    });
    StartupValues values;
    // A free loopback port is looked up for each run, so that runs side by side or a client
    // already started on the machine do not collide with this one.
    QCOMPARE(
        parseStartupArguments({"-p", QString::number(freeLoopbackPort()), "-A", "0"}, values, {}),
        StartupParseResult::Parsed);
    Monitor::instance().init(values);
    // The runtime peers connect to this port. Without a listening monitor the tests that use them
    // could only time out.
    QVERIFY(Monitor::instance().port() > 0);
}

// The order matters: the replay is stopped first so that no further step reaches or makes a front
// end while the existing ones are being ended. The time-out goes back to -1, which means the
// recorded delays.
void TestSessionReplay::endReplay()
{
    Monitor &monitor = Monitor::instance();
    monitor.stopLogReplay();
    monitor.setLogTimeout(-1);
    // A front end with a view is ended through its connection. One that has no view, such as a
    // version-1 connection that never got a hello, is deleted directly.
    for (CFEAui *fe : CFEAui::frontEnds()) {
        if (fe->view())
            fe->endConnection();
        else
            fe->deleteLater();
    }
    // Front ends go through the event loop, so their end has to be waited for. If one stays, the
    // failure returns from this helper only and cleanup() still ends the recording and resets the
    // answer.
    QTRY_VERIFY(CFEAui::frontEnds().isEmpty());
}

// Qt Test runs this after each row, also after one that failed half-way. The boxes are cleared
// last, so a request raised while replay and recording are being stopped does not show up in the
// next row.
void TestSessionReplay::cleanup()
{
    endReplay();
    Monitor::instance().startLogRecording(QString(), false);
    m_Boxes.clear();
    m_Answer = QMessageBox::Yes;
}

void TestSessionReplay::recordedDemoReplaysTheSameTree()
{
    Monitor &monitor = Monitor::instance();
    const QString log = m_Dir.filePath("demo.log");
    QSignalSpy recording(&monitor, &Monitor::loggingRecord);
    monitor.startLogRecording(log, true);
    // The signal is counted straight after the call without a wait, so the recording has to be
    // announced before startLogRecording() returns.
    QCOMPARE(recording.size(), 1);
    QVERIFY(monitor.isRecording());

    RuntimePeer::Options options;
    options.port = quint16(monitor.port());
    options.frontEndId = frontEndId();
    RuntimePeer peer(options);
    peer.setScript(parseRuntimeScript(readFile(MOX_DEMO_SCRIPT)));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    QTRY_COMPARE_WITH_TIMEOUT(handshake.size(), 1, 10000);
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    View *live = CFEAui::frontEnds().first()->view();
    // The demo's last node.
    QTRY_VERIFY_WITH_TIMEOUT(live && live->nodeById(22), 10000);
    // The tree is turned into text while the application is alive, since the view it is read from
    // does not outlast the front end that is ended below.
    const QStringList liveTree = treeOf(live);
    // Guards the comparison at the end: two empty trees would be equal and prove nothing.
    QVERIFY(liveTree.size() > 20);
    // The recording has to end before the replay begins. Stopping it later would also stop the
    // replay's pacing, as stoppingTheRecordingCancelsTheReplayStep() shows, and the log is read
    // only after it is closed.
    monitor.startLogRecording(QString(), false);
    QVERIFY(!monitor.isRecording());

    // The header, the connection's start and its runtime messages.
    const QString text = QString::fromUtf8(readFile(log));
    QVERIFY(text.startsWith("LOGVERSION=2\n-2:COMMENT:"));
    QVERIFY(text.contains("Platform = { "));
    QVERIFY(text.contains(":KRT:"));
    QVERIFY(text.contains(":NEW\n"));

    // The live application goes; its replay shows the same tree.
    peer.close();
    CFEAui::frontEnds().first()->endConnection();
    // With no front end left, the one found after the replay can only come from the log.
    QTRY_VERIFY(CFEAui::frontEnds().isEmpty());

    // A time-out of 0 replaces the recorded delays, so the demo is replayed without the pauses of
    // the live run.
    monitor.setLogTimeout(0);
    QSignalSpy stopped(&monitor, &Monitor::loggingStopped);
    QSignalSpy total(&monitor, &Monitor::loggingTotalStepsChanged);
    QVERIFY(monitor.startLogReplay(log, true));
    QVERIFY(planned(total));
    QCOMPARE(monitor.replayMode(), 2);
    QCOMPARE(monitor.replayConnections().size(), 1);
    // The tree is complete only after the last step, so the end of the log is awaited before
    // anything is compared.
    QTRY_COMPARE_WITH_TIMEOUT(stopped.size(), 1, 10000);
    // The map leads from the source number in the log to the number of the front end made for it.
    // The log has one connection, so its single value is the front end to look at.
    const int number = monitor.replayConnections().values().first();
    CFEAui *fe = CFEAui::frontEnd(number);
    QVERIFY(fe);
    QVERIFY(fe->isLogReplay());
    QCOMPARE(fe->connection()->backEnd()->clientAddress(), QStringLiteral("<log>"));
    QCOMPARE(treeOf(fe->view()), liveTree);
}

void TestSessionReplay::stepsAndTotals_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("delays");
    QTest::addColumn<int>("total");

    // Four lines give steps here. The header, the NEW line, the FE record and the filetransfer
    // record give none, and neither does source 7, which has no NEW line. The line without a
    // prefix is joined to the step before it. The colon in "a:b" stays in the text because it
    // comes after the fields have been split off.
    const QByteArray v2 = "LOGVERSION=2\n"
                          "-2:COMMENT:0:Platform = { }\n"
                          "3:COMMENT:0:NEW\n"
                          "3:KRT:5:meta Connection {{runtimeVersion \"3.20.05\"}}\n"
                          "3:FE:7:meta Client {}\n"
                          "3:KRT:40:om 1 {}\n"
                          "om 2 {}\n"
                          "3:KRT:10:filetransfer\n"
                          "3:KRT:25:om 3 {{text \"a:b\"}}\n"
                          "7:KRT:99:om 9 {}\n"
                          "3:COMMENT:3:end of connection\n";
    // The total adds the delays of the three messages, 5, 40 and 25, counts the END step as 1
    // whatever its own delay of 3, and takes 1 off: 70. The 7 of the FE record and the 10 of the
    // file transfer are not in it.
    QTest::newRow("version 2, recorded delays")
        << v2 << -1 << 2
        << QStringList{"meta Connection {{runtimeVersion \"3.20.05\"}}", "om 1 {}\nom 2 {}",
                       "om 3 {{text \"a:b\"}}", "END"}
        << QList<int>{5, 40, 25, 3} << 5 + 40 + 25 + 1 - 1;
    // The same log with a time-out of 0: each delay becomes 0, and the total is 0 + 0 + 0 + 1 - 1
    // = 0. The texts do not change.
    QTest::newRow("version 2, delays overridden")
        << v2 << 0 << 2
        << QStringList{"meta Connection {{runtimeVersion \"3.20.05\"}}", "om 1 {}\nom 2 {}",
                       "om 3 {{text \"a:b\"}}", "END"}
        << QList<int>{0, 0, 0, 0} << 0;

    // Version 1 has neither a LOGVERSION line nor a delay field, so the message starts after the
    // second colon. With a time-out of -1 there is no recorded delay to use and each step waits
    // 1000 ms. The total counts steps instead of time: 4 - 1 = 3.
    const QByteArray v1 = "3:COMMENT:NEW\n"
                          "3:KRT:meta Connection {{runtimeVersion \"3.20.05\"}}\n"
                          "3:KRT:om 1 {}\n"
                          "3:KRT:om 2 {{text \"x:y\"}}\n"
                          "3:COMMENT:end of connection\n";
    QTest::newRow("version 1") << v1 << -1 << 1
                               << QStringList{"meta Connection {{runtimeVersion \"3.20.05\"}}",
                                              "om 1 {}", "om 2 {{text \"x:y\"}}", "END"}
                               << QList<int>{1000, 1000, 1000, 1000} << 3;

    // In the file each of these lines ends with a single backslash before its line feed. Once a
    // message is carried on, the following lines belong to it, also "three", which has no
    // backslash, until the empty line ends it. Backslashes and line feeds stay in the text.
    const QByteArray continued = "LOGVERSION=2\n"
                                 "4:COMMENT:0:NEW\n"
                                 "4:KRT:1:meta Connection {{runtimeVersion \"3.20.05\"}}\n"
                                 "4:KRT:2:om 1 {{text \"one\\\n"
                                 "two\"}}\\\n"
                                 "three\n"
                                 "\n"
                                 "4:KRT:3:om 2 {}\n";
    // No END step is expected, as the log has no end of connection. The total is 1 + 2 + 3 - 1 =
    // 5.
    QTest::newRow("backslash joins up to the empty line")
        << continued << -1 << 2
        << QStringList{"meta Connection {{runtimeVersion \"3.20.05\"}}",
                       "om 1 {{text \"one\\\ntwo\"}}\\\nthree\n", "om 2 {}"}
        << QList<int>{1, 2, 3} << 5;

    // Each line of a message recorded as a record of its own.
    const QByteArray split = "LOGVERSION=2\n"
                             "4:COMMENT:0:NEW\n"
                             "4:KRT:1:meta Connection {{runtimeVersion \"3.20.05\"}}\n"
                             "4:KRT:2:om 1 {{an 0 Window 1 {}\\\n"
                             "4:KRT:0:{{Form 2 {}\\\n"
                             "4:KRT:0:{}}}}}\n"
                             "4:KRT:3:om 2 {}\n";
    // The three records with backslashes become one step. Their prefixes are dropped, the step
    // waits 2 ms and the two following records with delay 0 make no steps of their own, so the
    // total is again 1 + 2 + 3 - 1 = 5.
    QTest::newRow("lines recorded one by one")
        << split << -1 << 2
        << QStringList{"meta Connection {{runtimeVersion \"3.20.05\"}}",
                       "om 1 {{an 0 Window 1 {}\\\n{{Form 2 {}\\\n{}}}}}\n", "om 2 {}"}
        << QList<int>{1, 2, 3} << 5;
}

void TestSessionReplay::stepsAndTotals()
{
    QFETCH(QByteArray, log);
    QFETCH(int, timeout);
    Monitor &monitor = Monitor::instance();
    const QString file = m_Dir.filePath("steps.log");
    writeFile(file, log);
    // Set before the start, because the delays in the planned steps already depend on it.
    monitor.setLogTimeout(timeout);
    QSignalSpy total(&monitor, &Monitor::loggingTotalStepsChanged);
    QVERIFY(monitor.startLogReplay(file, true));
    QVERIFY(planned(total));
    QTEST(monitor.replayMode(), "mode");
    QTEST(stepTexts(monitor.replaySteps()), "texts");
    QTEST(stepDelays(monitor.replaySteps()), "delays");
    QTEST(monitor.replayTotal(), "total");
    // The total is told once for a log. A second signal would mean that the log was planned twice.
    QCOMPARE(total.size(), 1);
    // Paced from then on: its first step is due or done.
    QVERIFY(monitor.replayTimerActive() || monitor.replayIndex() > 0);
}

// A message carried on over further lines is no hello: it makes no
// connection, and its steps have none to go to.
void TestSessionReplay::continuedRecords_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<bool>>("connected");

    // The backslash after the last brace carries the message on and the empty line ends it at
    // once. The text is the whole hello plus a backslash and a line feed, and that is enough for
    // it not to count as one.
    QTest::newRow("meta Connection carried on")
        << QByteArray("LOGVERSION=2\n"
                      "6:COMMENT:0:NEW\n"
                      "6:KRT:1:meta Connection {{runtimeVersion \"3.20.05\"}}\\\n"
                      "\n"
                      "6:KRT:2:om 1 {}\n")
        << QStringList{"meta Connection {{runtimeVersion \"3.20.05\"}}\\\n", "om 1 {}"}
        << QList<bool>{false, false};
    // The same rule for the other kind of hello, where the rest comes in a second record with a
    // prefix. The step after it is without a connection too, since nothing before it made one.
    QTest::newRow("meta ClientInfo carried on by a record of its own")
        << QByteArray("LOGVERSION=2\n"
                      "6:COMMENT:0:NEW\n"
                      "6:KRT:1:meta ClientInfo {{a \"1\"}\\\n"
                      "6:KRT:0:{b \"2\"}}\n"
                      "6:KRT:2:om 1 {}\n")
        << QStringList{"meta ClientInfo {{a \"1\"}\\\n{b \"2\"}}\n", "om 1 {}"}
        << QList<bool>{false, false};
}

void TestSessionReplay::continuedRecords()
{
    QFETCH(QByteArray, log);
    Monitor &monitor = Monitor::instance();
    const QString file = m_Dir.filePath("continued.log");
    writeFile(file, log);
    monitor.setLogTimeout(-1);
    QSignalSpy total(&monitor, &Monitor::loggingTotalStepsChanged);
    QVERIFY(monitor.startLogReplay(file, true));
    QVERIFY(planned(total));
    QTEST(stepTexts(monitor.replaySteps()), "texts");
    QList<bool> connected;
    // A step's connection is -1 when there is no front end to send it to. Such a step is still
    // planned and keeps its text and its place in the order.
    for (const Monitor::ReplayStep &step : monitor.replaySteps())
        connected.append(step.connection != -1);
    QTEST(connected, "connected");
}

void TestSessionReplay::badLines_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QStringList>("texts");

    // The two lines have no prefix and no step before them to be joined to, so they are dropped.
    // The NEW line after them makes no step.
    QTest::newRow("continuation before any step")
        << QByteArray("LOGVERSION=2\nom 1 {}\nom 2 {}\n3:COMMENT:0:NEW\n") << QStringList{};
    // The two lines with "x" still belong together, so the message after the NEW line gives a
    // step. Source 5 has no NEW line and its message gives none. The lines with too few fields are
    // passed over.
    QTest::newRow("non-numeric ids and missing fields")
        << QByteArray("LOGVERSION=2\nx:COMMENT:0:NEW\nx:KRT:1:om 1 {}\n::\n:\nKRT\n"
                      "0:KRT\n5:KRT:abc:om 5 {}\n")
        << QStringList{"om 1 {}"};
    // The file ends right after the backslash, without a line feed. The carried-on message is
    // still closed and kept, with a line feed added behind the backslash.
    QTest::newRow("backslash record at the end of the file")
        << QByteArray("LOGVERSION=2\n3:COMMENT:0:NEW\n3:KRT:0:om 1 {}\\")
        << QStringList{"om 1 {}\\\n"};
    // The colons after the hex escapes also end them in C++: a letter from a to f or a digit
    // written there would be taken into the escape. The last record has an empty message and a
    // source without a NEW line, so it gives no step.
    QTest::newRow("binary noise") << QByteArray("LOGVERSION=2\n\x01\x02:\xff\xfe:\x80\n3:KRT:1:\n")
                                  << QStringList{};
}

void TestSessionReplay::badLines()
{
    QFETCH(QByteArray, log);
    Monitor &monitor = Monitor::instance();
    const QString file = m_Dir.filePath("bad.log");
    writeFile(file, log);
    QSignalSpy total(&monitor, &Monitor::loggingTotalStepsChanged);
    QSignalSpy stopped(&monitor, &Monitor::loggingStopped);
    QSignalSpy progress(&monitor, &Monitor::loggingProgressChanged);
    QVERIFY(monitor.startLogReplay(file, true));
    QVERIFY(planned(total));
    QTEST(stepTexts(monitor.replaySteps()), "texts");
    // The rows split here: a log without steps stays in replay, while one with steps runs to its
    // end and stops by itself. In the first case the two progress signals are the start's and that
    // of the single turn.
    if (monitor.replaySteps().isEmpty()) {
        // Nothing to play: once its first turn is over it waits to be stopped.
        QTRY_COMPARE_WITH_TIMEOUT(progress.size(), 2, 10000);
        QVERIFY(stopped.isEmpty());
        QVERIFY(monitor.isReplaying());
        return;
    }
    // Played to its end without a front end for the steps.
    QTRY_COMPARE_WITH_TIMEOUT(stopped.size(), 1, 10000);
    QVERIFY(!monitor.isReplaying());
}

// The sub-folders first, then the folder's own files, each from the last
// name to the first whatever the case.
void TestSessionReplay::folderPlaysEveryLogInOrder_data()
{
    QTest::addColumn<bool>("windowStops");
    QTest::newRow("no window") << false;
    // The connection manager's window resets its replay controls on every
    // end of a log, with a stop of the replay.
    QTest::newRow("the window's stop on each end") << true;
}

void TestSessionReplay::folderPlaysEveryLogInOrder()
{
    QFETCH(bool, windowStops);
    Monitor &monitor = Monitor::instance();
    QObject window;
    // The local object is the context of the connection, so the connection ends with this test.
    // Otherwise this handler would go on stopping replays in the tests that follow.
    if (windowStops)
        connect(&monitor, &Monitor::loggingStopped, &window,
                [&monitor] { monitor.stopLogReplay(); });
    QTemporaryDir folder;
    // A log whose total tells it: its one message waits the given delay.
    const auto log = [](int source, int delay, const char *name) {
        const QByteArray k = QByteArray::number(source);
        return "LOGVERSION=2\n" + k + ":COMMENT:0:NEW\n" + k +
               ":KRT:0:meta Connection {{runtimeVersion \"3.20.05\"}}\n" + k +
               ":KRT:" + QByteArray::number(delay) + ":om 0 {{an 0 UserInterface 0 {{name \"" +
               name + "\"}} {}}}\n";
    };
    // The mixed case is deliberate: backwards and without regard to case the order is Sub2, sub1,
    // B, a. Sorted by character codes, capitals come before small letters, and backwards that
    // would give sub1, Sub2, a, B with totals 2, 3, 0, 1.
    writeFile(folder.filePath("a.log"), log(1, 1, "a"));
    writeFile(folder.filePath("B.log"), log(2, 2, "B"));
    writeFile(folder.filePath("sub1/c.log"), log(3, 3, "c"));
    writeFile(folder.filePath("Sub2/d.log"), log(4, 4, "d"));
    QSignalSpy stopped(&monitor, &Monitor::loggingStopped);
    QSignalSpy totals(&monitor, &Monitor::loggingTotalStepsChanged);
    monitor.setLogTimeout(-1);
    QVERIFY(monitor.replayLogFolder(QDir(folder.path())));

    // Each file's application, one after the other: a file's row went
    // before the next file started.
    QTRY_COMPARE_WITH_TIMEOUT(stopped.size(), 4, 10000);
    QList<int> order;
    for (const QList<QVariant> &total : std::as_const(totals))
        order.append(total.first().toInt());
    // The delays 4, 3, 2 and 1 of d, c, B and a, less 1 each.
    QCOMPARE(order, (QList<int>{3, 2, 1, 0}));
    QStringList names;
    for (CFEAui *fe : CFEAui::frontEnds()) {
        if (fe->view() && fe->view()->userInterfaceNode())
            names.append(fe->view()->userInterfaceNode()->getName());
    }
    // The order of frontEnds() is not relied on. This sort is by character code, which puts the
    // capital B before the small letters.
    names.sort();
    QCOMPARE(names, (QStringList{"B", "a", "c", "d"}));
    // The last log's connection stays, unless the window's stop ended it.
    QCOMPARE(monitor.replayConnections().size(), windowStops ? 0 : 1);
    QVERIFY(!monitor.isReplaying());
    // A folder that does not exist is answered with false, and nothing is started.
    QVERIFY(!monitor.replayLogFolder(QDir(m_Dir.filePath("no-such-folder"))));
}

// A log without a step to play is replayed all the same: it stays replaying
// until the user stops it.
void TestSessionReplay::replayWithoutStepsStaysUntilStopped_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<bool>("stopControl");

    // Only the third kind of line, KRT, would give steps. The header, the NEW line and the FE
    // record are read and leave the plan empty.
    QTest::newRow("version 2 without runtime messages, stopped")
        << QByteArray("LOGVERSION=2\n-2:COMMENT:0:Platform = { }\n3:COMMENT:0:NEW\n"
                      "3:FE:0:meta Client {}\n")
        << true;
    QTest::newRow("version 1 of comments, play released")
        << QByteArray("3:COMMENT:NEW\n3:COMMENT:a comment\n") << false;
    QTest::newRow("an empty file, stopped") << QByteArray() << true;
}

void TestSessionReplay::replayWithoutStepsStaysUntilStopped()
{
    QFETCH(QByteArray, log);
    QFETCH(bool, stopControl);
    Monitor &monitor = Monitor::instance();
    const QString file = m_Dir.filePath("nosteps.log");
    writeFile(file, log);
    monitor.setLogTimeout(-1);
    QSignalSpy progress(&monitor, &Monitor::loggingProgressChanged);
    QSignalSpy stopped(&monitor, &Monitor::loggingStopped);
    QVERIFY(monitor.startLogReplay(file, true));
    // The start reports 0, then the one step with nothing left its progress.
    QTRY_COMPARE_WITH_TIMEOUT(progress.size(), 2, 10000);
    QVERIFY(monitor.replaySteps().isEmpty());
    QVERIFY(stopped.isEmpty());
    QVERIFY(monitor.isReplaying());
    // Being in replay and having a timer pending are two different things: here the first holds
    // without the second, so the replay would stay like this for good.
    QVERIFY(!monitor.replayTimerActive());

    if (stopControl) {
        monitor.stopLogReplay();
    } else {
        // The same entry point with false is the released play button. It returns true, ends the
        // replay and tells one loggingStopped.
        QVERIFY(monitor.startLogReplay(file, false));
        QCOMPARE(stopped.size(), 1);
    }
    QVERIFY(!monitor.isReplaying());
}

// In a folder, a log without steps hands on to the next one; the last one
// waits to be stopped like a single log.
void TestSessionReplay::walkPassesOverALogWithoutSteps()
{
    Monitor &monitor = Monitor::instance();
    QTemporaryDir folder;
    const QByteArray empty = "LOGVERSION=2\n-2:COMMENT:0:Platform = { }\n";
    writeFile(folder.filePath("a.log"), empty);
    writeFile(folder.filePath("b.log"), empty);
    // The log with a step gets the last name, so that it is played first and the two empty ones
    // follow it.
    writeFile(folder.filePath("c.log"),
              "LOGVERSION=2\n1:COMMENT:0:NEW\n"
              "1:KRT:0:meta Connection {{runtimeVersion \"3.20.05\"}}\n"
              "1:KRT:1:om 0 {{an 0 UserInterface 0 {{name \"c\"}} {}}}\n");
    QSignalSpy stopped(&monitor, &Monitor::loggingStopped);
    QSignalSpy totals(&monitor, &Monitor::loggingTotalStepsChanged);
    QSignalSpy lastTurn(&monitor, &Monitor::loggingRemoveTooltipRequested);
    monitor.setLogTimeout(-1);
    QVERIFY(monitor.replayLogFolder(QDir(folder.path())));

    // c played, b passed over, a the last.
    QTRY_COMPARE_WITH_TIMEOUT(lastTurn.size(), 2, 10000);
    QList<int> order;
    for (const QList<QVariant> &total : std::as_const(totals))
        order.append(total.first().toInt());
    // For c the delays 0 and 1 give 0 + 1 - 1 = 0. A log without steps has nothing to add up and
    // tells -1.
    QCOMPARE(order, (QList<int>{0, -1, -1}));
    // One end for c and one for b. The last log, a, has not ended, which is why the monitor is
    // still replaying.
    QCOMPARE(stopped.size(), 2);
    QVERIFY(monitor.isReplaying());
    QStringList names;
    for (CFEAui *fe : CFEAui::frontEnds()) {
        if (fe->view() && fe->view()->userInterfaceNode())
            names.append(fe->view()->userInterfaceNode()->getName());
    }
    QCOMPARE(names, QStringList{"c"});
}

void TestSessionReplay::overwriteQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
    QTest::newRow("closed") << int(MessageBoxManager::Closed) << false;
    QTest::newRow("nobody to ask") << int(QMessageBox::NoButton) << false;
}

// Only Yes lets the recording begin. With each of the other answers the call comes back without a
// recording, without loggingRecord and with the old file unchanged.
void TestSessionReplay::overwriteQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    Monitor &monitor = Monitor::instance();
    const QString file = m_Dir.filePath("existing.log");
    writeFile(file, "old recording\n");
    m_Answer = QMessageBox::StandardButton(answer);
    QSignalSpy recording(&monitor, &Monitor::loggingRecord);
    monitor.startLogRecording(file, true);
    QCOMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().text,
             QStringLiteral("Log already exists. Do you want to overwrite it ?"));
    QCOMPARE(m_Boxes.first().title, QStringLiteral("Logging"));
    QCOMPARE(recording.size(), replaced ? 1 : 0);
    QCOMPARE(monitor.isRecording(), replaced);
    // When the file is replaced its old first line must be gone, and when the question is refused
    // it must still be there.
    QCOMPARE(readFile(file).startsWith("old recording"), !replaced);

    m_Boxes.clear();
    // An empty name together with true asks for a recording without saying where. It brings the
    // message and no recording. In the "yes" row one is running at this point, and it is over
    // afterwards.
    monitor.startLogRecording(QString(), true);
    QCOMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().text, QStringLiteral("Please enter file name !"));
    QVERIFY(!monitor.isRecording());
}

// A recording holds field values, passwords among them: from the moment it
// exists only its owner may read it, new or replacing a readable one.
void TestSessionReplay::recordingIsPrivate_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("a new file") << false;
    QTest::newRow("replacing a readable one") << true;
}

void TestSessionReplay::recordingIsPrivate()
{
    QFETCH(bool, existing);
    const QString file = m_Dir.filePath(existing ? "readable.log" : "new.log");
    if (existing) {
        writeFile(file, "old recording\n");
        // Makes the old file readable by group and others, so the row shows that replacing it does
        // not keep these permissions.
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    m_Answer = QMessageBox::Yes;
    // A file created with the usual mode 0666 becomes 0644 under this mask, readable by all. If
    // the runner had a strict mask of its own, such as 077, the check below would pass whatever
    // the recording does. The old mask is put back before the first check, since a failing check
    // leaves the function.
    const mode_t mask = ::umask(022);
    Monitor::instance().startLogRecording(file, true);
    ::umask(mask);
    QVERIFY(Monitor::instance().isRecording());
    // Masks out the six bits of group and others and expects none of them. What the owner may do
    // is not part of the comparison.
    QCOMPARE(QFileInfo(file).permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                  QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
             QFileDevice::Permissions());
    QVERIFY(readFile(file).startsWith("LOGVERSION=2\n"));
    Monitor::instance().startLogRecording(QString(), false);
}

// The header of a recording: the system information, in the visible
// console's Global view and its "-2" log, green as comments are.
void TestSessionReplay::recordingHeaderInTheConsole_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("darkPalette");
    QTest::addColumn<bool>("autoScrolling");
    QTest::newRow("light palette") << true << false << true;
    QTest::newRow("dark palette") << true << true << true;
    QTest::newRow("no auto scrolling") << true << false << false;
    QTest::newRow("hidden console") << false << false << true;
}

void TestSessionReplay::recordingHeaderInTheConsole()
{
    QFETCH(bool, visible);
    QFETCH(bool, darkPalette);
    QFETCH(bool, autoScrolling);
    Monitor &monitor = Monitor::instance();
    // Nothing else reaches the console meanwhile.
    const int level = monitor.consoleMinimumLevel();
    // Keeps other messages out of the views. The header of the recording still gets in, which the
    // visible rows rely on.
    monitor.setConsoleMinimumLevel(-1);
    // A guard is used because the checks below return from the function when they fail. The
    // monitor must not keep a pointer to the local console, nor the changed level, in the next
    // row.
    const auto restore = qScopeGuard([&monitor, level] {
        monitor.setDebugConsole(nullptr);
        monitor.setConsoleMinimumLevel(level);
    });
    DebugConsole console;
    // The header's green depends on the background: the lighter Qt::green is expected on a dark
    // base and Qt::darkGreen on a light one.
    if (darkPalette) {
        QPalette dark = console.palette();
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        console.setPalette(dark);
    }
    console.m_AutoScrollingCheck->setChecked(autoScrolling);
    QPlainTextEdit *global = console.globalView();
    global->appendPlainText(QStringLiteral("before"));
    // The cursor is put at the start, with some text behind it. After the header has been added,
    // its place tells whether the view has scrolled to the end.
    global->moveCursor(QTextCursor::Start);
    monitor.setDebugConsole(&console);
    if (visible) {
        console.show();
        QVERIFY(QTest::qWaitForWindowExposed(&console));
    }

    const QString file = m_Dir.filePath("header.log");
    // The rows share this name, and without the removal the second one would run into the
    // overwrite question.
    QFile::remove(file);
    monitor.startLogRecording(file, true);
    QVERIFY(monitor.isRecording());
    const QString information = monitor.systemInformation();
    const QString text = global->toPlainText();
    QCOMPARE(text.contains(QStringLiteral(":-2 : ") + information), visible);
    QCOMPARE(console.logViews().contains(QStringLiteral("-2")), visible);
    // The session log has the header all the same, one line per part.
    monitor.startLogRecording(QString(), false);
    const QString recorded = QString::fromUtf8(readFile(file));
    // The information has several lines, and the log writes a record for each. It is therefore
    // looked for line by line, as the whole text would not be found in one piece.
    for (const QString &part : information.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(recorded.contains(QStringLiteral("-2:COMMENT:")) && recorded.contains(part),
                 qPrintable(recorded));
    if (!visible)
        return;

    const QColor green = darkPalette ? QColor(Qt::green) : QColor(Qt::darkGreen);
    const qsizetype at = text.indexOf(QStringLiteral(":-2 : "));
    QTextCursor header(global->document());
    // QTextCursor::charFormat() describes the character before the cursor. Three positions after
    // the colon at the start of ":-2 : " that is the "2", which belongs to the header.
    header.setPosition(int(at) + 3);
    QCOMPARE(header.charFormat().foreground().color(), green);
    QCOMPARE(global->textCursor().atEnd(), autoScrolling);

    // The "-2" log: the date and time, ":" and the information, without the
    // log's name.
    QPlainTextEdit *log = console.logView(QStringLiteral("-2"));
    const QString logText = log->toPlainText();
    // The time itself holds colons, so the separator is found by looking for the colon directly in
    // front of the information, not for the first one.
    const qsizetype colon = logText.indexOf(QStringLiteral(":") + information);
    QVERIFY2(colon > 0, qPrintable(logText));
    QVERIFY(!logText.contains(QStringLiteral("-2 : ")));
    // What stands before the separator has to parse as a date, so nothing else, such as the log's
    // name, can have slipped in there.
    QVERIFY(QDateTime::fromString(logText.left(colon), Qt::TextDate).isValid());
    QTextCursor logHeader(log->document());
    // Two positions on, the character before the cursor is the first one of the information.
    logHeader.setPosition(int(colon) + 2);
    QCOMPARE(logHeader.charFormat().foreground().color(), green);
}

// A stop of the recording also stops the replay's pacing: the pending step
// does not run.
void TestSessionReplay::stoppingTheRecordingCancelsTheReplayStep()
{
    Monitor &monitor = Monitor::instance();
    monitor.startLogRecording(m_Dir.filePath("rec.log"), true);
    QVERIFY(monitor.isRecording());
    const QString file = m_Dir.filePath("slow.log");
    // The first step at once, the second a minute later.
    writeFile(file, "LOGVERSION=2\n3:COMMENT:0:NEW\n"
                    "3:KRT:0:meta Connection {{runtimeVersion \"3.20.05\"}}\n"
                    "3:KRT:60000:om 1 {}\n");
    QVERIFY(monitor.startLogReplay(file, true));
    QTRY_COMPARE(monitor.replayIndex(), 1);
    QTRY_VERIFY(monitor.replayTimerActive());
    monitor.startLogRecording(QString(), false);
    QVERIFY(!monitor.isRecording());
    QVERIFY(!monitor.replayTimerActive());
    // The index is still 1, so stopping the recording has not run the pending step early either.
    QCOMPARE(monitor.replayIndex(), 1);
}

void TestSessionReplay::resumeWaitsTheLogTimeout_data()
{
    QTest::addColumn<int>("logTimeout");
    QTest::addColumn<int>("interval");
    // With -1 the recorded 60000 ms would be the next delay of a replay that is not interrupted.
    // Resuming waits 1000 ms instead, the same pace as a version-1 log.
    QTest::newRow("no time-out: 1000 ms") << -1 << 1000;
    QTest::newRow("time-out 300") << 300 << 300;
    QTest::newRow("time-out 2500") << 2500 << 2500;
}

// A paused replay goes on at the log time-out's pace, whatever the next
// step's recorded delay.
void TestSessionReplay::resumeWaitsTheLogTimeout()
{
    QFETCH(int, logTimeout);
    QFETCH(int, interval);
    Monitor &monitor = Monitor::instance();
    monitor.setLogTimeout(logTimeout);
    const QString file = m_Dir.filePath("paused.log");
    writeFile(file, "LOGVERSION=2\n3:COMMENT:0:NEW\n"
                    "3:KRT:0:meta Connection {{runtimeVersion \"3.20.05\"}}\n"
                    "3:KRT:60000:om 1 {}\n");
    QVERIFY(monitor.startLogReplay(file, true));
    // Read, and waiting for a step.
    QTRY_VERIFY(monitor.replayTimerActive());
    monitor.pauseLogReplay(true);
    QVERIFY(!monitor.replayTimerActive());
    auto *dispatcher = QAbstractEventDispatcher::instance();
    // The timers the monitor still has during the pause are noted, so that the one added by
    // resuming can be told from them by its id. The dispatcher is asked because it also knows the
    // interval.
    QList<int> before;
    for (const QAbstractEventDispatcher::TimerInfo &t : dispatcher->registeredTimers(&monitor))
        before.append(t.timerId);
    monitor.pauseLogReplay(false);
    QVERIFY(monitor.replayTimerActive());
    QList<int> resumed;
    for (const QAbstractEventDispatcher::TimerInfo &t : dispatcher->registeredTimers(&monitor))
        if (!before.contains(t.timerId))
            resumed.append(t.interval);
    // Comparing whole lists checks two things at once: exactly one timer was added, and it has the
    // expected interval.
    QCOMPARE(resumed, QList<int>{interval});
}

void TestSessionReplay::missingFileAndStop()
{
    Monitor &monitor = Monitor::instance();
    // A name that is no file is ignored.
    QVERIFY(monitor.startLogReplay(m_Dir.filePath("none.log"), true));
    QVERIFY(!monitor.isReplaying());
    QVERIFY(m_Boxes.isEmpty());
    // A file that cannot be read is said.
    const QString locked = m_Dir.filePath("locked.log");
    writeFile(locked, "LOGVERSION=2\n");
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    // A superuser reads the file in spite of its permissions. There the refusal cannot be brought
    // about, and the rest is skipped.
    if (QFileInfo(locked).isReadable())
        QSKIP("Running with rights that read every file.");
    QSignalSpy stopped(&monitor, &Monitor::loggingStopped);
    // Unlike the missing file, this one gives false, one loggingStopped and a box.
    QVERIFY(!monitor.startLogReplay(locked, true));
    QCOMPARE(stopped.size(), 1);
    QCOMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().text, QStringLiteral("The Log file does not exist !"));
}

void TestSessionReplay::webClientCheckEndsTheWalk_data()
{
    // isNull() tells the rows apart: a default-constructed QByteArray is null and leaves the path
    // empty, while the others are written to a VERSION file beside index.html.
    QTest::addColumn<QByteArray>("webClient"); // its VERSION; null: none chosen
    QTest::addColumn<QString>("box");
    const QString check = QStringLiteral("\nPlease check your logging options.");
    QTest::newRow("no web client chosen")
        << QByteArray() << QStringLiteral("The path to WPK is invalid !") + check;
    // The log was recorded with 6.0.1. Major version 5 is below 6 and is refused, while the 7.0 of
    // the next row is accepted.
    QTest::newRow("an older web client")
        << QByteArray("5.2")
        << QStringLiteral("The major version of WPK used to replay logs (5.2) differs from "
                          "version in the log file (6.0.1).") +
               check;
    QTest::newRow("a newer web client") << QByteArray("7.0") << QString();
}

// An Omnivue log needs the web client it was recorded with, or a newer one:
// a refused log ends the folder's walk, which says so.
void TestSessionReplay::webClientCheckEndsTheWalk()
{
    QFETCH(QByteArray, webClient);
    QFETCH(QString, box);
    Monitor &monitor = Monitor::instance();
    QTemporaryDir folder;
    QTemporaryDir client;
    if (!webClient.isNull()) {
        writeFile(client.filePath("VERSION"), webClient);
        writeFile(client.filePath("index.html"), "<html/>");
        monitor.setWpkLoggingPath(client.filePath("index.html"));
    } else {
        monitor.setWpkLoggingPath(QString());
    }
    const auto restore = qScopeGuard([&monitor] { monitor.setWpkLoggingPath(QString()); });
    // Folders are played from the last name to the first, so b.log with its UCVersion comes before
    // A.log. The refusal therefore happens while another log is still waiting.
    writeFile(folder.filePath("b.log"),
              "LOGVERSION=2\n1:COMMENT:0:NEW\n1:KRT:0:meta Client {{UCVersion \"6.0.1\"}}\n");
    writeFile(folder.filePath("A.log"),
              "LOGVERSION=2\n2:COMMENT:0:NEW\n"
              "2:KRT:0:meta Connection {{runtimeVersion \"3.20.05\"}}\n"
              "2:KRT:0:om 0 {{an 0 UserInterface 0 {{name \"second\"}} {}}}\n");
    QSignalSpy stopped(&monitor, &Monitor::loggingStopped);
    monitor.setLogTimeout(0);
    // The refusal is known before the call returns, which is why the rows with a box expect false
    // and need no wait for it.
    QCOMPARE(monitor.replayLogFolder(QDir(folder.path())), box.isEmpty());
    if (box.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(stopped.size(), 2, 10000);
        QVERIFY(m_Boxes.isEmpty());
        return;
    }
    QCOMPARE(stopped.size(), 1);
    QVERIFY(!monitor.isReplaying());
    QCOMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().title, QStringLiteral("Ostrand Desktop Client - Log Replay"));
    QCOMPARE(m_Boxes.first().text, box);
    QCOMPARE(m_Boxes.first().icon, QMessageBox::Critical);
    // The second log was not started.
    QCoreApplication::processEvents();
    QVERIFY(monitor.replayConnections().isEmpty());
    QVERIFY(CFEAui::frontEnds().isEmpty());
}

// The log is read off the GUI thread: while the call waits for it the event
// loop goes on, a second application is served, and the steps come once the
// log is read.
void TestSessionReplay::readOffTheGuiThread()
{
    Monitor &monitor = Monitor::instance();
    const QString file = m_Dir.filePath("large.log");
    QVERIFY(writeLargeLog(file));
    monitor.setLogTimeout(0);
    QSignalSpy total(&monitor, &Monitor::loggingTotalStepsChanged);
    QSignalSpy stopped(&monitor, &Monitor::loggingStopped);

    RuntimePeer::Options options;
    options.port = quint16(monitor.port());
    options.frontEndId = frontEndId();
    RuntimePeer second(options);
    QSignalSpy handshake(&second, &RuntimePeer::handshakeDone);
    // The peer is started before the replay, so its connection is under way while the call below
    // waits for the large file.
    second.start();
    int passes = 0;
    QTimer pass;
    connect(&pass, &QTimer::timeout, this, [&] { ++passes; });
    // A timer of 0 ms fires whenever the event loop gets round to it. It runs just for the length
    // of the call, so a count above 0 shows that the loop was served inside startLogReplay().
    pass.start(0);
    QVERIFY(monitor.startLogReplay(file, true));
    pass.stop();
    QVERIFY(passes > 0);
    QTRY_COMPARE_WITH_TIMEOUT(handshake.size(), 1, 10000);
    QVERIFY(handshake.first().first().toBool());
    second.close();

    QVERIFY(planned(total));
    // The lines of zeros have no prefix, yet they are not joined to the hello before them: both
    // texts are as they were written.
    QCOMPARE(stepTexts(monitor.replaySteps()),
             (QStringList{"meta Connection {{runtimeVersion \"3.20.05\"}}", "om 1 {}"}));
    QTRY_COMPARE_WITH_TIMEOUT(stopped.size(), 1, 10000);
    QVERIFY(m_Boxes.isEmpty());
}

// A reading that is stopped, or replaced by another log's, comes to nothing.
void TestSessionReplay::stopWhileReading()
{
    Monitor &monitor = Monitor::instance();
    const QString large = m_Dir.filePath("stopped.log");
    QVERIFY(writeLargeLog(large));
    QSignalSpy total(&monitor, &Monitor::loggingTotalStepsChanged);
    // Stopped while the call waits for the reading: the call ends at once.
    QTimer::singleShot(0, &monitor, [&monitor] { monitor.stopLogReplay(); });
    QVERIFY(monitor.startLogReplay(large, true));
    QVERIFY(!monitor.isReplaying());
    // The call returns before the reader has let go of the file, so its closing is polled for.
    // After that no plan can be on its way from it.
    QTRY_VERIFY_WITH_TIMEOUT(!heldOpen(large), 10000);
    QVERIFY(total.isEmpty());

    const QString small = m_Dir.filePath("small.log");
    // The only step waits a minute, so the small replay is still at its start when the checks are
    // made. It has no hello, so it makes no front end.
    writeFile(small, "LOGVERSION=2\n4:COMMENT:0:NEW\n4:KRT:60000:om 4 {}\n");
    bool smallStarted = false;
    // This start runs nested in the outer one and takes its place. Both calls return true, the
    // outer one although its log is never played.
    QTimer::singleShot(0, &monitor, [&] { smallStarted = monitor.startLogReplay(small, true); });
    QVERIFY(monitor.startLogReplay(large, true));
    QVERIFY(smallStarted);
    QVERIFY(planned(total));
    QTRY_VERIFY_WITH_TIMEOUT(!heldOpen(large), 10000);
    // Any plan of the large log would have come by now, behind the small one's.
    QCoreApplication::processEvents();
    QCOMPARE(total.size(), 1);
    QCOMPARE(stepTexts(monitor.replaySteps()), QStringList{"om 4 {}"});
    // The large log's connection was never made.
    QCOMPARE(monitor.replayConnections(), (QHash<int, int>{{4, -1}}));
}

// Logs no recording makes: refused, at once when their size says so, with
// a line in the log window; one of many line feeds only takes its time.
void TestSessionReplay::boundedLogs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("box");
    QTest::newRow("a thousand gigabytes without a line feed")
        << "huge" << false
        << QStringLiteral("The log file is larger than 1024 MiB: it is not replayed.");
    QTest::newRow("a line of 100 MiB")
        << "long line" << false
        << QStringLiteral("The log file holds a line longer than 64 MiB: it is not replayed.");
    QTest::newRow("8 MiB of line feeds") << "line feeds" << true << QString();
}

void TestSessionReplay::boundedLogs()
{
    QFETCH(QString, kind);
    QFETCH(bool, started);
    QFETCH(QString, box);
    Monitor &monitor = Monitor::instance();
    const QString file = m_Dir.filePath("bounded.log");
    QFile::remove(file);
    if (kind == QLatin1String("huge")) {
        QVERIFY(makeHugeSparseFile(file));
    } else if (kind == QLatin1String("long line")) {
        QFile log(file);
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("LOGVERSION=2\n3:COMMENT:0:NEW\n3:KRT:0:");
        // The third line starts at byte 29, after 13 and 16 bytes, and has no line feed up to the
        // end at 100 MiB. It is longer than 64 MiB while the file is well below 1024 MiB, so this
        // row reaches the line bound and not the file bound.
        QVERIFY(log.resize(qint64(100) << 20));
    } else {
        // 8,388,608 empty lines without a version line. None makes a step, so the replay waits to
        // be stopped.
        writeFile(file, QByteArray(8 << 20, '\n'));
    }
    QSignalSpy stopped(&monitor, &Monitor::loggingStopped);
    QSignalSpy progress(&monitor, &Monitor::loggingProgressChanged);
    QCOMPARE(monitor.startLogReplay(file, true), started);
    if (started) {
        // Read to its end, with no step: its one turn comes and it waits to
        // be stopped.
        QTRY_COMPARE_WITH_TIMEOUT(progress.size(), 2, 30000);
        QVERIFY(stopped.isEmpty());
    } else {
        QCOMPARE(stopped.size(), 1);
        // A refused file must already be closed when the call returns, so this is checked without
        // waiting.
        QVERIFY(!heldOpen(file));
    }
    QCOMPARE(monitor.isReplaying(), started);
    QVERIFY(monitor.replaySteps().isEmpty());
    QCOMPARE(m_Boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) {
        QCOMPARE(m_Boxes.first().title, QStringLiteral("Logging"));
        QCOMPARE(m_Boxes.first().text, box);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!heldOpen(file), 10000);
    QFile::remove(file);
}

// Logs made to stall or exhaust the client: every one ends, the client's
// memory stays bounded, and the connections the replay ended are gone.
void TestSessionReplay::hostileLogs_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<QList<int>>("delays");
    QTest::addColumn<QString>("box");

    const QByteArray hello = "meta Connection {{runtimeVersion \"3.20.05\"}}\n";
    // A delay below zero counts as 0, down to the smallest int, so neither the timer nor the total
    // gets a negative number.
    QTest::newRow("negative delays")
        << "LOGVERSION=2\n3:COMMENT:0:NEW\n3:KRT:-1:" + hello +
               "3:KRT:-5:om 1 {}\n3:COMMENT:-2147483648:end of connection\n"
        << -1 << QList<int>{0, 0, 0} << QString();
    // Only -1 stands for the recorded delays. Another value below zero overrides them and counts
    // as 0, so the recorded 9 is not used.
    QTest::newRow("a replay delay below zero")
        << "LOGVERSION=2\n3:COMMENT:0:NEW\n3:KRT:9:" + hello + "3:COMMENT:0:end of connection\n"
        << -7 << QList<int>{0, 0} << QString();
    // The version-1 connection is made at its first record and has no View
    // until a hello comes: its end must still free it.
    QTest::newRow("version 1, ended before any message")
        << QByteArray("3:COMMENT:NEW\n4:COMMENT:NEW\n3:COMMENT:end of connection\n"
                      "4:COMMENT:end of connection\n")
        << 0 << QList<int>{0, 0} << QString();
    // One source that says hello again and again. Each hello asks for a connection, so a single
    // NEW line does not keep the number of connections low.
    QByteArray many = "LOGVERSION=2\n3:COMMENT:0:NEW\n";
    for (int i = 0; i < 60000; ++i)
        many += "3:KRT:0:" + hello;
    QTest::newRow("60,000 hellos")
        << many << -1 << QList<int>{}
        << QStringLiteral("The log file makes more than 1000 connections: it is not replayed.");
    // Exactly at the bound of 1000, which must still be played. Each source from 10 to 1009 gives
    // two steps, the hello and the END, so 2000 delays of 0 are expected.
    QByteArray bound = "LOGVERSION=2\n";
    for (int i = 0; i < 1000; ++i) {
        const QByteArray source = QByteArray::number(10 + i) + ':';
        bound += source + "COMMENT:0:NEW\n" + source + "KRT:0:" + hello + source +
                 "COMMENT:0:end of connection\n";
    }
    QList<int> zeros(2000, 0);
    QTest::newRow("1,000 connections, each ended") << bound << -1 << zeros << QString();
}

void TestSessionReplay::hostileLogs()
{
    QFETCH(QByteArray, log);
    QFETCH(int, timeout);
    QFETCH(QList<int>, delays);
    QFETCH(QString, box);
    Monitor &monitor = Monitor::instance();
    const QString file = m_Dir.filePath("hostile.log");
    writeFile(file, log);
    monitor.setLogTimeout(timeout);
    const qint64 before = residentBytes();
    QSignalSpy total(&monitor, &Monitor::loggingTotalStepsChanged);
    QSignalSpy stopped(&monitor, &Monitor::loggingStopped);
    int passesWhileConnecting = 0;
    QTimer pass;
    // Counts passes of the event loop in which a front end exists but the total has not been told,
    // the time in which the connections are being made.
    connect(&pass, &QTimer::timeout, this, [&] {
        if (total.isEmpty() && !CFEAui::frontEnds().isEmpty())
            ++passesWhileConnecting;
    });
    pass.start(0);
    QCOMPARE(monitor.startLogReplay(file, true), box.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(stopped.size(), 1, 60000);
    QVERIFY(!monitor.isReplaying());
    // Connections are made a few at a time, the event loop serving between.
    QCOMPARE(passesWhileConnecting > 0, delays.size() == 2000);
    if (box.isEmpty()) {
        QVERIFY(m_Boxes.isEmpty());
        QCOMPARE(total.size(), 1);
        QCOMPARE(stepDelays(monitor.replaySteps()), delays);
        // The index has reached the number of steps, so the log was played to its end and not
        // broken off.
        QCOMPARE(monitor.replayIndex(), delays.size());
    } else {
        QCOMPARE(m_Boxes.size(), 1);
        QCOMPARE(m_Boxes.first().text, box);
        QVERIFY(total.isEmpty());
        QVERIFY(monitor.replaySteps().isEmpty());
    }
    // Every connection of the log was ended by it, or never made.
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 30000);
    // Measured after the front ends are gone, so it shows what the replay leaves behind. The bound
    // is 256 MiB, and the shift by 20 in the message turns bytes into MiB.
    const qint64 grown = residentBytes() - before;
    QVERIFY2(grown < qint64(256) << 20, qPrintable(QString::number(grown >> 20) + " MiB"));
}

// Supplies main() for the class above. The class is declared in a source file, so the output of
// moc for it has to be included below.
MOX_ISOLATED_TEST_MAIN(TestSessionReplay, QApplication)
#include "tst_sessionreplay.moc"

// Log records reach the debug console through its switches and minimum
// level, and the session log while a recording runs; records of no
// connection stay out of the session log; traces exist only in QA mode.
// Whether a record would be written is answered by the same rules.
#include "../common/isolatedhome.h"
#include "common/logmessage.h"
#include "config/settingsmanager.h"
#include "exe-monitor/debugconsole.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QThread>
#include <QtTest>

// The console's Global view read back: "colour|text|log" per line.
class Console : public DebugConsole
{
public:
    // Takes each line apart from the right: the last " : " divides the head from the text, and the
    // last colon before it starts the log's name. A line ending in ":4 : text" gives log 4 and
    // text "text". A message that itself holds " : " would be cut at its last one, so the tests
    // here use none.
    QStringList lines() const
    {
        QStringList found;
        const QTextDocument *document = m_GlobalTextEdit->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            const qsizetype named = text.lastIndexOf(QLatin1String(" : "));
            // Skips blocks that are no record, such as the single empty block of an empty
            // document.
            if (text.isEmpty() || named < 0)
                continue;
            // The search starts just before the separator, so the separator's own colon is not
            // found. With stamp at 8 and named at 10, the name is the one character at 9.
            const qsizetype stamp = text.lastIndexOf(QLatin1Char(':'), named - 1);
            // The colour is that of the block's first fragment; a block with text has at least
            // one.
            const QColor colour = block.begin().fragment().charFormat().foreground().color();
            found << QStringLiteral("%1|%2|%3")
                         .arg(colour.name(), text.mid(named + 3),
                              text.mid(stamp + 1, named - stamp - 1));
        }
        return found;
    }
};

// Asks the console's own table for the colour, so the tests compare the choice of kind and do not
// fix colour values.
QString colourOf(int type)
{
    return DebugConsole::colorOfKind(LogMessage::MessageType(type)).name();
}

// The tests share the Monitor and the settings, which outlive each of them. Each test therefore
// hands the Monitor its own console before writing, and those that depend on a switch or on the
// minimum level set it first.
class TestLogRouting : public QObject
{
    Q_OBJECT

private slots:
    void console_data();
    void console();
    void sessionLog();
    void recordsFromWorkerThreads();
    void hostAnswersWhetherItWrites();
    void traceOutsideQaMode();
};

void TestLogRouting::console_data()
{
    // type and level are the numbers of the LogMessage enums, cast back in console(). They are
    // matched with the errors switch and the minimum level of the same row.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("errorsOn");
    QTest::addColumn<int>("minimumLevel");
    QTest::addColumn<bool>("shown");
    QTest::newRow("error, switch off") << 8 << 10 << false << 100 << false;
    // The minimum level acts as an upper bound on the record's number: level 10 is shown at 10 but
    // not at 0, and level 100 is shown at 100 but not at 20.
    QTest::newRow("error, switch on, level 10") << 8 << 10 << true << 10 << true;
    QTest::newRow("error, switch on, minimum 0") << 8 << 10 << true << 0 << false;
    QTest::newRow("comment 100 at minimum 20") << 1 << 100 << false << 20 << false;
    QTest::newRow("comment 100 at minimum 100") << 1 << 100 << false << 100 << true;
    // Level 0 passes even a minimum of 0, and the errors switch, off here, has no say over this
    // type.
    QTest::newRow("runtime message, no switch") << 2 << 0 << false << 0 << true;
    QTest::newRow("HTTP, switch off") << 256 << 0 << false << 100 << false;
}

void TestLogRouting::console()
{
    QFETCH(int, type);
    QFETCH(int, level);
    QFETCH(bool, errorsOn);
    QFETCH(int, minimumLevel);
    QFETCH(bool, shown);

    SettingsManager &settings = SettingsManager::instance();
    QVERIFY(settings.setMonitorValue(QStringLiteral("consoleDisplaysErrors"), errorsOn));
    QVERIFY(settings.setMonitorValue(QStringLiteral("consoleMinimumLevel"), minimumLevel));
    Monitor &monitor = Monitor::instance();
    // The new settings must be stored before this call, which brings them into the Monitor.
    monitor.loadOptions();
    Console console;
    monitor.setDebugConsole(&console);
    console.show();
    // The forecast and the actual write below are checked against the same expected value, so the
    // two cannot drift apart unnoticed.
    QCOMPARE(monitor.wouldWriteLog(LogMessage::MessageType(type), LogMessage::MessageLevel(level),
                                   QStringLiteral("4")),
             shown);
    monitor.writeLog(LogMessage::MessageType(type), LogMessage::MessageLevel(level),
                     QStringLiteral("text"), QStringLiteral("4"));
    QCOMPARE(console.lines(),
             shown ? QStringList{QStringLiteral("%1|text|4").arg(colourOf(type))} : QStringList());

    // A hidden console is not written to.
    console.hide();
    QVERIFY(!monitor.wouldWriteLog(LogMessage::MessageType(type), LogMessage::MessageLevel(level),
                                   QStringLiteral("4")));
    monitor.writeLog(LogMessage::Comment, LogMessage::Lowest, QStringLiteral("x"),
                     QStringLiteral("4"));
    // The count is the one from before hiding: 1 if the row's record was shown, otherwise 0.
    QCOMPARE(console.lines().size(), shown ? 1 : 0);
}

void TestLogRouting::sessionLog()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("session.log"));
    Monitor &monitor = Monitor::instance();
    Console console; // hidden: the session log is written all the same
    monitor.setDebugConsole(&console);
    // With no recording and a hidden console there is nowhere to write, so the answer is no.
    QVERIFY(!monitor.wouldWriteLog(LogMessage::Comment, LogMessage::Low, QStringLiteral("3")));
    monitor.setRecordingFile(file);
    // Whatever the console shows, a connection's record is recorded; one of
    // no connection is not.
    QVERIFY(monitor.wouldWriteLog(LogMessage::Comment, LogMessage::Low, QStringLiteral("3")));
    QVERIFY(
        monitor.wouldWriteLog(LogMessage::Accessibility, LogMessage::Highest, QStringLiteral("3")));
    QVERIFY(!monitor.wouldWriteLog(LogMessage::Error, LogMessage::Low, QStringLiteral("-1")));
    // The blank line inside the text is dropped: "first" and "second" become two lines of the log.
    monitor.writeLog(LogMessage::Comment, LogMessage::Low, QStringLiteral("first\n\nsecond"),
                     QStringLiteral("3"));
    monitor.writeLog(LogMessage::Error, LogMessage::Low, QStringLiteral("of no connection"),
                     QStringLiteral("-1"));
    monitor.writeLog(LogMessage::Http, LogMessage::Highest, QStringLiteral("GET"),
                     QStringLiteral("3"));
    // An empty name ends the recording; the record written after it must not turn up in the file.
    monitor.setRecordingFile(QString());
    QVERIFY(!monitor.wouldWriteLog(LogMessage::Comment, LogMessage::Low, QStringLiteral("3")));
    monitor.writeLog(LogMessage::Comment, LogMessage::Low, QStringLiteral("after"),
                     QStringLiteral("3"));
    QVERIFY(console.lines().isEmpty());

    QFile log(file);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    // Five pieces: the version line, "first", "second", the HTTP record, and the empty piece after
    // the final line break. A record of log -1 or one written after the end would raise the count.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0), QStringLiteral("LOGVERSION=2"));
    QVERIFY(lines.at(1).startsWith(QLatin1String("3:COMMENT:")));
    QVERIFY(lines.at(1).endsWith(QLatin1String(":first")));
    QVERIFY(lines.at(2).endsWith(QLatin1String(":second")));
    QVERIFY(lines.at(3).startsWith(QLatin1String("3:HTTP:")));
    QCOMPARE(lines.at(4), QString());
}

void TestLogRouting::recordsFromWorkerThreads()
{
    // Opens the level limit fully, whatever an earlier row left in the settings, so that a record
    // of the lowest level gets through.
    SettingsManager::instance().setMonitorValue(QStringLiteral("consoleMinimumLevel"), 100);
    Monitor &monitor = Monitor::instance();
    monitor.loadOptions();
    // The worker reaches this host through ConnectionHost::instance(), so it must exist before the
    // thread starts.
    MonitorConnectionHost host;
    Console console;
    monitor.setDebugConsole(&console);
    console.show();
    QThread *worker = QThread::create([] {
        ConnectionHost::instance()->writeLog(LogMessage(LogMessage::FrontEnd, LogMessage::Lowest,
                                                        QStringLiteral("9"), QStringLiteral("om")));
    });
    worker->start();
    // wait() blocks the GUI thread without running its event loop, so the queued record cannot be
    // delivered yet and the console must still be empty afterwards.
    QVERIFY(worker->wait(5000));
    delete worker;
    // Queued to the GUI thread.
    QVERIFY(console.lines().isEmpty());
    // QTRY_COMPARE processes events while it waits, which lets the queued record arrive.
    QTRY_COMPARE(console.lines(), QStringList{colourOf(4) + "|om|9"});
}

// The Monitor's host answers for its GUI thread by the console's switch and
// visibility; a worker's record is queued, so a worker always hears yes.
void TestLogRouting::hostAnswersWhetherItWrites()
{
    SettingsManager &settings = SettingsManager::instance();
    QVERIFY(settings.setMonitorValue(QStringLiteral("consoleMinimumLevel"), 100));
    QVERIFY(settings.setMonitorValue(QStringLiteral("consoleDisplaysAccessibility"), false));
    Monitor &monitor = Monitor::instance();
    monitor.loadOptions();
    MonitorConnectionHost host;
    Console console;
    monitor.setDebugConsole(&console);
    console.show();
    const LogMessage accessibility(LogMessage::Accessibility, LogMessage::Lowest,
                                   QStringLiteral("-1"), QString());
    // Called on the GUI thread with the console visible and the level limit open, so only the
    // accessibility switch can cause the no.
    QVERIFY(!host.wouldWriteLog(accessibility));
    bool fromWorker = false;
    // The lambda holds references to locals of this test; the wait below ends the thread before
    // fromWorker is read.
    QThread *worker = QThread::create(
        [&] { fromWorker = ConnectionHost::instance()->wouldWriteLog(accessibility); });
    worker->start();
    QVERIFY(worker->wait(5000));
    delete worker;
    QVERIFY(fromWorker);

    QVERIFY(settings.setMonitorValue(QStringLiteral("consoleDisplaysAccessibility"), true));
    // The switch takes effect for the host once the options are loaded again.
    monitor.loadOptions();
    QVERIFY(host.wouldWriteLog(accessibility));
    console.hide();
    QVERIFY(!host.wouldWriteLog(accessibility));
    // The default host cannot tell: it says yes.
    ConnectionHost plain;
    QVERIFY(plain.wouldWriteLog(accessibility));
}

void TestLogRouting::traceOutsideQaMode()
{
    QTemporaryDir dir;
    Monitor &monitor = Monitor::instance();
    Console console;
    monitor.setDebugConsole(&console);
    console.show();
    // With the console visible and a recording running, both ways out are open, so an absent trace
    // cannot be put down to either being closed.
    monitor.setRecordingFile(dir.filePath(QStringLiteral("t.log")));
    monitor.trace(QStringLiteral("hello"), "func", "a/b/c.cpp", 12);
    monitor.setRecordingFile(QString());
    QVERIFY(console.lines().isEmpty());
    QFile log(dir.filePath(QStringLiteral("t.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The version line is there although no record was written, so the file is not empty even for
    // a recording without records.
    QCOMPARE(log.readAll(), QByteArray("LOGVERSION=2\n"));
}

MOX_ISOLATED_TEST_MAIN(TestLogRouting, QApplication)

#include "tst_logrouting.moc"

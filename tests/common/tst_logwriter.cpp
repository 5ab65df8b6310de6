/*
 * Checks the session log by writing records and reading the file's bytes back: header, record
 * format, appending, elapsed times, file permissions, a failed opening and writing from threads.
 * Each test opens a log in a fresh temporary folder with openSessionLog(). Records then go either
 * through writeSessionLog(), which splits texts into lines and drops some records, or straight to
 * the writer, which does neither. Most comparisons first set the elapsed milliseconds to 0, so
 * that a slow machine cannot change the result.
 */
#include "common/logmessage.h"
#include "common/logwriter.h"
#include "isolatedhome.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <vector>

class TstLogWriter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name before every test function and again before every data
    // row; it is not a test itself.
    void init();

    void headerOnNewFile();
    void reopeningAppendsAfterOldContent();
    void recordLine_data();
    void recordLine();
    void producerSplitsLinesAndSkipsHidden();
    void clockRestartsOnRuntimeMessages();
    void newFileIsPrivate();
    void unopenableFileIsReported();
    void recordsStayWholeAcrossThreads();
    void queuedSignalCarriesRecord();

private:
    QByteArray fileBytes() const;
    // The file with each record's milliseconds since the clock started
    // written as 0: how long a write takes on a loaded machine is no part of
    // what these tests check (the times have tests of their own).
    QByteArray recordsAtZero() const;
    // Lies inside m_dir, so it is valid only while that folder object lives.
    QString m_path;
    std::unique_ptr<QTemporaryDir> m_dir;
};

QByteArray TstLogWriter::fileBytes() const
{
    QFile file(m_path);
    // The marker makes an unreadable file fail the comparison visibly; an empty result would look
    // like an empty log.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

QByteArray TstLogWriter::recordsAtZero() const
{
    // Matches two fields without colons at the start of a line, then the digits: "5:FE:17:a"
    // becomes "5:FE:0:a". Either field may be empty, as in "3::12:r". The multiline option lets ^
    // match after each newline, and leaving \n out of the fields keeps a match within one line.
    // The header has no colon and stays as it is, as do colons later in the text.
    static const QRegularExpression time(QStringLiteral("^([^:\\n]*:[^:\\n]*):[0-9]+:"),
                                         QRegularExpression::MultilineOption);
    return QString::fromUtf8(fileBytes()).replace(time, QStringLiteral("\\1:0:")).toUtf8();
}

// Replacing the old QTemporaryDir deletes its folder with everything in it, so no test or row sees
// a log left by the one before.
void TstLogWriter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("session.log"));
}

void TstLogWriter::headerOnNewFile()
{
    SessionLog log;
    openSessionLog(log, m_path);
    QVERIFY(log.writer);
    QVERIFY(log.writer->isOpen());
    QCOMPARE(log.kind, 0);
    // Flushed at once: readable before the writer closes.
    QCOMPARE(fileBytes(), QByteArray("LOGVERSION=2\n"));
}

void TstLogWriter::reopeningAppendsAfterOldContent()
{
    {
        // The inner block closes the file, and so flushes it, before the log opens the same path.
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old content\n");
    }
    SessionLog log;
    openSessionLog(log, m_path);
    writeSessionLog(&log, LogMessage(LogMessage::Comment, LogMessage::Low, "-2", "first"));
    // Starting again replaces the writer; the file keeps everything.
    openSessionLog(log, m_path);
    writeSessionLog(&log, LogMessage(LogMessage::Comment, LogMessage::Low, "-2", "second"));
    // Destroys the writer, so the file is read only after writing has ended.
    log.writer.reset();

    // Each opening adds its own header, even in the middle of a file that already has content.
    QCOMPARE(recordsAtZero(), QByteArray("old content\n"
                                         "LOGVERSION=2\n"
                                         "-2:COMMENT:0:first\n"
                                         "LOGVERSION=2\n"
                                         "-2:COMMENT:0:second\n"));
}

void TstLogWriter::recordLine_data()
{
    // Kinds are given as plain numbers so that a row can also use a value without a name of its
    // own. Kinds 16, 64 and 128 leave the name empty but keep both colons, as in "3::0:r", so the
    // text stays in the fourth field.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("comment") << 1 << "-2"
                             << "system" << QByteArray("-2:COMMENT:0:system\n");
    QTest::newRow("runtime") << 2 << "3"
                             << "om 1 {}" << QByteArray("3:KRT:0:om 1 {}\n");
    QTest::newRow("front end") << 4 << "3"
                               << "meta Client{}" << QByteArray("3:FE:0:meta Client{}\n");
    QTest::newRow("error") << 8 << "3"
                           << "x" << QByteArray("3:ERROR:0:x\n");
    QTest::newRow("report viewer has no name") << 16 << "3"
                                               << "r" << QByteArray("3::0:r\n");
    QTest::newRow("shortcut") << 32 << "3"
                              << "s" << QByteArray("3:SHORTCUT:0:s\n");
    QTest::newRow("file transfer has no name") << 64 << "3"
                                               << "f" << QByteArray("3::0:f\n");
    QTest::newRow("unknown kind") << 128 << "3"
                                  << "u" << QByteArray("3::0:u\n");
    QTest::newRow("http") << 256 << "3"
                          << "h" << QByteArray("3:HTTP:0:h\n");
    QTest::newRow("web container") << 512 << "3"
                                   << "w" << QByteArray("3:WEBCONTAINER:0:w\n");
    QTest::newRow("accessibility") << 1024 << "3"
                                   << "a" << QByteArray("3:ACCESSIBILITY:0:a\n");
    QTest::newRow("omnivue") << 2048 << "3"
                             << "o" << QByteArray("3:OMNIVUE:0:o\n");
    QTest::newRow("interceptor") << 4096 << "3"
                                 << "i" << QByteArray("3:REQUEST_INTERCEPTOR:0:i\n");
    // Colons in the text are not escaped. Whoever reads a record must stop splitting after the
    // third colon: "7:FE:0:a:b::c" holds the text "a:b::c".
    QTest::newRow("colons kept") << 4 << "7"
                                 << "a:b::c" << QByteArray("7:FE:0:a:b::c\n");
    // Building the line with chained QString::arg() calls would replace the %1 and %2 that come
    // from the id or the text; both have to reach the file unchanged.
    QTest::newRow("placeholders kept") << 4 << "%2"
                                       << "50% of %1" << QByteArray("%2:FE:0:50% of %1\n");
    // The expected literal is broken after \x9f because a hex escape takes in every hex digit that
    // follows, and the next letter, e, is one.
    QTest::newRow("utf-8") << 1 << "-2" << QString::fromUtf8("Grüße €")
                           << QByteArray("-2:COMMENT:0:Gr\xc3\xbc\xc3\x9f"
                                         "e \xe2\x82\xac\n");
    // The writer itself keeps an empty text as a record; dropping empty lines is left to
    // writeSessionLog().
    QTest::newRow("empty text") << 1 << "-2"
                                << "" << QByteArray("-2:COMMENT:0:\n");
}

void TstLogWriter::recordLine()
{
    QFETCH(int, type);
    QFETCH(QString, id);
    QFETCH(QString, text);
    QFETCH(QByteArray, line);

    SessionLog log;
    openSessionLog(log, m_path);
    // This test goes past writeSessionLog(), so it starts the clock itself before writing.
    log.writer->startClockIfInvalid();
    // Direct write: the writer itself splits nothing and drops nothing.
    log.writer->write(LogMessage(LogMessage::MessageType(type), LogMessage::Highest, id, text));
    QCOMPARE(recordsAtZero(), QByteArray("LOGVERSION=2\n") + line);
}

void TstLogWriter::producerSplitsLinesAndSkipsHidden()
{
    SessionLog log;
    // A log without a writer and a null log are both accepted, and these records are not kept for
    // later: neither appears in the expected file.
    writeSessionLog(&log, LogMessage(LogMessage::Comment, LogMessage::Low, "1", "no writer"));
    writeSessionLog(nullptr, LogMessage(LogMessage::Comment, LogMessage::Low, "1", "no log"));

    openSessionLog(log, m_path);
    // Gives two records, "a" and "b"; the empty line between them and the one after the last
    // newline are dropped.
    writeSessionLog(&log, LogMessage(LogMessage::FrontEnd, LogMessage::Low, "5", "a\n\nb\n"));
    // The id "-1" keeps a record out of the file, while "-2" in the reopening test is written.
    writeSessionLog(&log, LogMessage(LogMessage::FrontEnd, LogMessage::Low, "-1", "hidden"));
    // A text made of nothing but a newline leaves no record at all.
    writeSessionLog(&log, LogMessage(LogMessage::FrontEnd, LogMessage::Low, "5", "\n"));
    QCOMPARE(recordsAtZero(), QByteArray("LOGVERSION=2\n5:FE:0:a\n5:FE:0:b\n"));
}

// Returns the third field of a record: "1:KRT:31:t" gives 31. A line with fewer fields gives 0,
// because value() returns an empty array when the index is out of range.
static int elapsedField(const QByteArray &line)
{
    return line.split(':').value(2).toInt();
}

// A runtime record carries the time since the clock last started and then starts it anew. With
// pauses of 30 and 10 ms the second record has to show at least 30 and the third at least 10, but
// not the sum of both.
void TstLogWriter::clockRestartsOnRuntimeMessages()
{
    SessionLog log;
    openSessionLog(log, m_path);
    auto write = [&](LogMessage::MessageType type) {
        writeSessionLog(&log, LogMessage(type, LogMessage::Low, "1", "t"));
    };

    write(LogMessage::Krt);
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    QTest::qSleep(30); // time has to pass; nothing signals it
    QElapsedTimer sinceSecond;
    // Started before the second record is written and read after the third, so it covers the whole
    // span the third record can report. A clock still running from the first record would exceed
    // it by about the first pause.
    sinceSecond.start();
    const qint64 firstToSecondMax = sinceFirst.elapsed();
    write(LogMessage::Krt);
    QTest::qSleep(10);
    write(LogMessage::FrontEnd);
    const qint64 secondToThirdMax = sinceSecond.elapsed();
    log.writer.reset();

    const QList<QByteArray> lines = fileBytes().split('\n');
    // The last record ends in a newline, so split() adds an empty fifth element.
    QCOMPARE(lines.size(), 5); // header, three records, empty tail
    // The clock starts right before the first record.
    QVERIFY2(elapsedField(lines[1]) <= 2, lines[1]);
    const int second = elapsedField(lines[2]);
    QVERIFY2(second >= 30 && second <= firstToSecondMax + 1, lines[2]);
    // Measured from the second runtime message, not from the first.
    const int third = elapsedField(lines[3]);
    QVERIFY2(third >= 10 && third <= secondToThirdMax, lines[3]);
}

void TstLogWriter::newFileIsPrivate()
{
    SessionLog log;
    openSessionLog(log, m_path);
    QVERIFY(log.writer->isOpen());
    const QFileDevice::Permissions permissions = QFileInfo(m_path).permissions();
    QVERIFY(permissions & QFileDevice::ReadOwner);
    QVERIFY(permissions & QFileDevice::WriteOwner);
    // Only the group and other bits are compared; all four have to be clear. The owner bits are
    // checked above, and execute bits are not looked at.
    QCOMPARE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther),
             QFileDevice::Permissions());
}

void TstLogWriter::unopenableFileIsReported()
{
    // The folder "missing" is never created, so opening the file has to fail.
    const QString path = m_dir->filePath(QStringLiteral("missing/session.log"));
    // Must come before the opening. It also makes the test fail if the warning does not appear, so
    // it checks the report as well as hiding it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^Cannot open session log .*missing/session.log: ")));
    SessionLog log;
    openSessionLog(log, path);
    // A failed opening still leaves a writer object, so having a writer does not mean that the
    // file is open; isOpen() tells.
    QVERIFY(log.writer);
    QVERIFY(!log.writer->isOpen());

    // Reported once at opening, not again for every record.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    writeSessionLog(&log, LogMessage(LogMessage::Krt, LogMessage::Low, "1", "lost"));
    QVERIFY(!QFile::exists(path));
}

void TstLogWriter::recordsStayWholeAcrossThreads()
{
    SessionLog log;
    openSessionLog(log, m_path);
    // The threads share this plain pointer, so log.writer must stay alive until all of them have
    // been waited for.
    LogWriter *writer = log.writer.get();
    // Started before the threads, so the clock is already running when they all begin to write.
    writer->startClockIfInvalid();

    const int threads = 4;
    const int perThread = 400;
    // Has no colon, so every record splits into exactly four fields, and is long enough to make a
    // line broken up by another thread's write show.
    const QString payload(200, QLatin1Char('x'));
    std::vector<std::unique_ptr<QThread>> workers;
    for (int t = 0; t < threads; ++t) {
        // Capturing by value gives each thread its own copy of t, which becomes the id of its
        // records; a reference would follow the loop variable.
        workers.emplace_back(QThread::create([=] {
            for (int i = 0; i < perThread; ++i)
                writer->write(LogMessage(LogMessage::FrontEnd, LogMessage::Low, QString::number(t),
                                         QString::number(i) + payload));
        }));
        workers.back()->start();
    }
    for (auto &worker : workers)
        QVERIFY(worker->wait(60000));
    log.writer.reset();

    QList<QByteArray> lines = fileBytes().split('\n');
    QCOMPARE(lines.takeFirst(), QByteArray("LOGVERSION=2"));
    QCOMPARE(lines.takeLast(), QByteArray());
    // 4 threads with 400 records each have to give 1600 lines, none lost and none run together.
    QCOMPARE(lines.size(), threads * perThread);
    // Holds, for each thread, the number its next record must have. Lines of different threads may
    // mix freely, but those of one thread stay in order: after "2:FE:0:16x..." the next line with
    // id 2 has to carry 17.
    std::vector<int> next(threads, 0);
    for (const QByteArray &line : std::as_const(lines)) {
        const QList<QByteArray> fields = line.split(':');
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields[1], QByteArray("FE"));
        const int t = fields[0].toInt();
        QCOMPARE(fields[3], QByteArray::number(next[t]++) + payload.toLatin1());
    }
}

// A record from a worker thread reaches the GUI thread's log slot whole.
class LogSource : public QObject
{
    Q_OBJECT
signals:
    // The text comes before the id here, while LogMessage takes the id first; the slot that
    // receives this signal swaps them.
    void record(LogMessage::MessageType type, LogMessage::MessageLevel level, const QString &text,
                const QString &id);
    void message(const LogMessage &message);
};

void TstLogWriter::queuedSignalCarriesRecord()
{
    // A queued connection copies its arguments through their meta types, so the types are
    // registered before the signals are used.
    LogMessage::registerMetaTypes();
    QVERIFY(QMetaType::fromName("LogMessage::MessageType").isValid());
    QVERIFY(QMetaType::fromName("LogMessage::MessageLevel").isValid());

    SessionLog log;
    openSessionLog(log, m_path);
    LogSource source;
    QObject receiver;
    connect(
        &source, &LogSource::record, &receiver,
        [&](LogMessage::MessageType type, LogMessage::MessageLevel level, const QString &text,
            const QString &id) { writeSessionLog(&log, LogMessage(type, level, id, text)); },
        Qt::QueuedConnection);
    // Both connections lead to the same receiver, and events posted by one thread to one object
    // arrive in order, so the HTTP record comes before the error.
    connect(
        &source, &LogSource::message, &receiver,
        [&](const LogMessage &m) { writeSessionLog(&log, m); }, Qt::QueuedConnection);

    // The signals are sent from the worker, but the slots run in the receiver's thread. The lambda
    // holds source by reference, so the worker has to finish before this function returns.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        emit source.record(LogMessage::Http, LogMessage::Highest, QStringLiteral("GET /"),
                           QStringLiteral("9"));
        emit source.message(LogMessage(LogMessage::Error, LogMessage::High, QStringLiteral("9"),
                                       QStringLiteral("e")));
    }));
    worker->start();
    QVERIFY(worker->wait(10000));
    // When the worker ends, the two calls are still waiting in the event queue. QTRY_COMPARE runs
    // the event loop while it repeats the comparison; a plain QCOMPARE would find only the header.
    QTRY_COMPARE(recordsAtZero(), QByteArray("LOGVERSION=2\n9:HTTP:0:GET /\n9:ERROR:0:e\n"));
}

MOX_TEST_MAIN(TstLogWriter)
#include "tst_logwriter.moc"

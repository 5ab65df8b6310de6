// The programs a test starts end with it, in order, also what they started
// themselves: the shell scripts here note each SIGTERM they get.
#include "isolatedhome.h"
#include "testprocess.h"
#include "waituntil.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestTestProcess : public QObject
{
    Q_OBJECT

private slots:
    void endsInOrder_data();
    void endsInOrder();
    void deafProgramIsKilled();
};

namespace {

// Notes SIGTERM as name and ends.
QString onTerm(const QString &name, const QString &log)
{
    return QStringLiteral("trap 'echo %1 >> \"%2\"; exit 0' TERM; ").arg(name, log);
}

QStringList lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList read = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    read.removeAll(QString());
    read.sort();
    return read;
}

} // namespace

void TestTestProcess::endsInOrder_data()
{
    QTest::addColumn<bool>("ownSession");
    QTest::addColumn<bool>("leaderEndsFirst");
    QTest::addColumn<QStringList>("ended");
    QTest::newRow("a program of the test's session") << false << false << QStringList{"leader"};
    QTest::newRow("a script and the program it started")
        << true << false << QStringList{"child", "leader"};
    QTest::newRow("the program a script left behind") << true << true << QStringList{"child"};
}

void TestTestProcess::endsInOrder()
{
    QFETCH(bool, ownSession);
    QFETCH(bool, leaderEndsFirst);
    QFETCH(QStringList, ended);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("ended.txt"));
    // Each notes here that its trap is set.
    const QString started = dir.filePath(QStringLiteral("started.txt"));
    const auto ready = [&started](const QString &name) {
        return QStringLiteral("echo %1 >> \"%2\"; ").arg(name, started);
    };
    QString script;
    QStringList waiting;
    // In the background, without the test's input or output: it waits on a
    // program of the group, which goes with the same signal.
    if (ownSession) {
        script = QStringLiteral("(%1%2tail -f /dev/null & wait) >/dev/null 2>&1 & ")
                     .arg(onTerm(QStringLiteral("child"), log), ready(QStringLiteral("child")));
        waiting << QStringLiteral("child");
    }
    // The leader waits on the test's input, which stays open.
    if (leaderEndsFirst) {
        script += QStringLiteral("exit 0");
    } else {
        script += onTerm(QStringLiteral("leader"), log) + ready(QStringLiteral("leader")) +
                  QStringLiteral("read line");
        waiting << QStringLiteral("leader");
    }

    auto program = std::make_unique<TestProcess>(ownSession ? TestProcess::OwnSession
                                                            : TestProcess::SameSession);
    program->start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    QVERIFY(program->waitForStarted(10000));
    const pid_t group = pid_t(program->processId());
    QVERIFY(waitUntil([&] { return lines(started) == waiting; }, 10000));
    if (leaderEndsFirst)
        QVERIFY(waitUntil([&] { return program->state() == QProcess::NotRunning; }, 10000));
    // A test that fails here ends its programs the same way.
    program.reset();
    QCOMPARE(lines(log), ended);
    if (ownSession)
        QVERIFY(!TestProcess::groupRuns(group));
}

void TestTestProcess::deafProgramIsKilled()
{
    TestProcess program(TestProcess::OwnSession);
    program.start(QStringLiteral("bash"),
                  {QStringLiteral("-c"), QStringLiteral("trap '' TERM; exec tail -f /dev/null")});
    QVERIFY(program.waitForStarted(10000));
    const pid_t group = pid_t(program.processId());
    program.end(200);
    QCOMPARE(program.state(), QProcess::NotRunning);
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    QVERIFY(!TestProcess::groupRuns(group));
}

MOX_TEST_GUILESS_MAIN(TestTestProcess)
#include "tst_testprocess.moc"

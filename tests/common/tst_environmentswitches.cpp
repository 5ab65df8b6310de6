/*
 * Each row of the table starts this program again as a child with the switch set or removed, and
 * compares the 0 or 1 the child prints with the expected one. main therefore has two roles: given
 * the probe argument it prints the switch and one other variable and exits, otherwise it runs the
 * tests. The last test stays in the parent and checks that changes made after the first read are
 * not seen.
 */
#include "common/environmentswitches.h"

#include "isolatedhome.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <cstdio>

// The switch is read once per process, so each value is tried in a child
// run of this program that only prints what it sees.
static const char probeArgument[] = "--probe";

class TstEnvironmentSwitches : public QObject
{
    Q_OBJECT

private slots:
    void connectionDebugSwitch_data();
    void connectionDebugSwitch();
    void snapshotIgnoresLaterChanges();
};

void TstEnvironmentSwitches::connectionDebugSwitch_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("unset") << false << QString() << "0";
    QTest::newRow("zero") << true << "0"
                          << "0";
    QTest::newRow("word") << true << "no"
                          << "0";
    QTest::newRow("empty") << true << ""
                           << "0";
    QTest::newRow("negative") << true << "-4"
                              << "0";
    QTest::newRow("one") << true << "1"
                         << "1";
    QTest::newRow("twelve") << true << "12"
                            << "1";
    QTest::newRow("hex is not decimal") << true << "0x10"
                                        << "0";
}

void TstEnvironmentSwitches::connectionDebugSwitch()
{
    QFETCH(bool, set);
    QFETCH(QString, value);
    QFETCH(QString, expected);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The environment the tests run in may hold the switch already; left in, it would decide the
    // "unset" row.
    env.remove(QStringLiteral("MOX_CONNECTIONDEBUG"));
    if (set)
        env.insert(QStringLiteral("MOX_CONNECTIONDEBUG"), value);
    env.insert(QStringLiteral("MOX_TST_VALUE"), QStringLiteral("seen"));

    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(probeArgument)});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList fields = QString::fromLatin1(child.readAllStandardOutput()).split(' ');
    QCOMPARE(fields.value(0), expected);
    QCOMPARE(fields.value(1).trimmed(), QStringLiteral("seen"));
}

void TstEnvironmentSwitches::snapshotIgnoresLaterChanges()
{
    // These reads come before qputenv, so the values are fixed by then at the latest.
    const bool before = connectionDebugEnabled();
    QCOMPARE(environmentValue(QStringLiteral("MOX_TST_LATE_VARIABLE")), QString());

    qputenv("MOX_TST_LATE_VARIABLE", "late");
    // The opposite of what was read: with before false, "1" is set, and a second read of the
    // environment would turn the switch on.
    qputenv("MOX_CONNECTIONDEBUG", before ? "0" : "1");

    QCOMPARE(environmentValue(QStringLiteral("MOX_TST_LATE_VARIABLE")), QString());
    QCOMPARE(connectionDebugEnabled(), before);
}

int main(int argc, char **argv)
{
    // Handled before the application object exists, so the child reads both values without one.
    if (argc > 1 && qstrcmp(argv[1], probeArgument) == 0) {
        std::printf("%d %s\n", connectionDebugEnabled() ? 1 : 0,
                    qPrintable(environmentValue(QStringLiteral("MOX_TST_VALUE"))));
        return 0;
    }
    IsolatedHome home;
    QCoreApplication app(argc, argv);
    TstEnvironmentSwitches test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_environmentswitches.moc"

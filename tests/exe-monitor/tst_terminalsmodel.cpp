// The list of running terminal sessions: its cells, the refresh of a listed
// session, row insertion and removal with the sessions deleted later, and a
// session's own close taking it off the list.
#include "../common/isolatedhome.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "exe-monitor/terminalsmodel.h"
#include "terminal/moxterminal.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

// Checks the list of terminal sessions in two settings: models local to a test, filled by hand,
// and the shared Monitor's list, which sessions join at launch and leave at close. The tests on
// the shared list compare absolute row counts and names, so each of them has to leave it empty for
// the next. Only startedProgramJoinsTheList launches a program; the other sessions are plain
// objects with no process behind them.
class TestTerminalsModel : public QObject
{
    Q_OBJECT

    // The shell's side of the terminal runners.
    MonitorConfigurationHost m_Host;
    QTemporaryDir m_Dir;

private slots:
    void cells();
    void addTwice();
    void insertAndRemove_data();
    void insertAndRemove();
    void sessionCloseLeavesTheList();
    void startedProgramJoinsTheList();
    void hostNamesTheListedSessions();
};

void TestTerminalsModel::cells()
{
    TerminalsModel model;
    // Attached while the model is still empty, so it also checks the signals of the insertion
    // below; what it finds counts as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    DirectShortcut shortcut;
    shortcut.setName("host one");
    auto *terminal = new MOXTerminal(shortcut, nullptr);
    QVERIFY(model.addTerminal(terminal));
    QCOMPARE(model.columnCount(), 3);
    const QStringList headers{model.headerData(0, Qt::Horizontal).toString(),
                              model.headerData(1, Qt::Horizontal).toString(),
                              model.headerData(2, Qt::Horizontal).toString()};
    QCOMPARE(headers, (QStringList{"Name", "Id", "Date"}));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("host one"));
    QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    // The Id column shows the process id, which is 0 as long as no program was launched.
    QCOMPARE(model.index(0, 1).data().toInt(), 0);
    QCOMPARE(model.index(0, 2).data().toString(),
             terminal->startTime().toString("yyyy/MM/dd hh:mm:ss"));
    // An invalid start time would give an empty string on both sides of the comparison above and
    // pass it; parsing the cell back rules that out.
    QVERIFY(QDateTime::fromString(model.index(0, 2).data().toString(), "yyyy/MM/dd hh:mm:ss")
                .isValid());
    QVERIFY(!model.index(0, 1).data(Qt::DecorationRole).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    const Qt::ItemFlags flags = model.flags(model.index(0, 0));
    QVERIFY(flags & Qt::ItemIsSelectable && flags & Qt::ItemIsEnabled);
    // The three flags are joined first, so a single one of them being set fails the check.
    QVERIFY(!(flags & (Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled)));
}

void TestTerminalsModel::addTwice()
{
    TerminalsModel model;
    auto *terminal = new MOXTerminal(DirectShortcut(), nullptr);
    QVERIFY(model.addTerminal(terminal));
    const QString date = model.index(0, 2).data().toString();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Adding a listed session again returns false and makes no second row, but reports the
    // existing row as changed.
    QVERIFY(!model.addTerminal(terminal));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(changed.size(), 1);
    // Argument 1 of dataChanged is the bottom right index; column 2 is the last, so the refresh
    // reaches the end of the row.
    QCOMPARE(changed.first().at(1).toModelIndex().column(), 2);
    QCOMPARE(model.index(0, 2).data().toString(), date);
}

void TestTerminalsModel::insertAndRemove_data()
{
    // Each case starts from two rows. A row and count that do not fit are refused as a whole:
    // removing 2 from row 1 would reach 3, past the 2 there are, so both rows stay.
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("rowsAfter");
    // Row 2 equals the row count and is still a valid place to insert: it appends, giving 3 rows.
    // Row 3 in the next case is past it.
    QTest::newRow("insert at end") << true << 2 << 1 << true << 3;
    QTest::newRow("insert past end") << true << 3 << 1 << false << 2;
    QTest::newRow("insert none") << true << 1 << 0 << false << 2;
    QTest::newRow("remove one") << false << 1 << 1 << true << 1;
    QTest::newRow("remove all") << false << 0 << 2 << true << 0;
    QTest::newRow("remove none") << false << 0 << 0 << false << 2;
    QTest::newRow("remove past end") << false << 1 << 2 << false << 2;
}

void TestTerminalsModel::insertAndRemove()
{
    QFETCH(bool, insert);
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(bool, result);
    QFETCH(int, rowsAfter);
    TerminalsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(model.insertRows(0, 2));
    // Taken before the call under test, since terminalAt() can no longer reach a session whose row
    // was removed.
    QList<QPointer<MOXTerminal>> sessions{model.terminalAt(0), model.terminalAt(1)};
    QCOMPARE(insert ? model.insertRows(row, count) : model.removeRows(row, count), result);
    QCOMPARE(model.rowCount(), rowsAfter);
    // Refused removals and all insertions delete nothing. The row still indexes sessions
    // correctly, as that list keeps the order from before the removal.
    if (!insert && result) {
        // Deleted later, not at once.
        QVERIFY(sessions.at(row));
        QTRY_VERIFY(!sessions.at(row));
    }
}

void TestTerminalsModel::sessionCloseLeavesTheList()
{
    TerminalsModel &model = Monitor::instance().terminals();
    auto *listed = new MOXTerminal(DirectShortcut(), nullptr);
    // Never added to the list: its close has to delete it just the same and leave the model alone.
    auto *unlisted = new MOXTerminal(DirectShortcut(), nullptr);
    model.addTerminal(listed);
    QPointer<MOXTerminal> first(listed), second(unlisted);
    listed->close();
    unlisted->close();
    // The row goes during close() itself, while the deletion waits for the event loop.
    QCOMPARE(model.rowCount(), 0);
    QTRY_VERIFY(!first && !second);
}

void TestTerminalsModel::startedProgramJoinsTheList()
{
    TerminalsModel &model = Monitor::instance().terminals();
    const QString program = m_Dir.filePath(QStringLiteral("trltty"));
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // With exec the sleep replaces the shell and keeps its process id, so ending that process
    // leaves no sleep behind.
    script.write("#!/bin/sh\nexec sleep 30\n");
    // Closed before the launch: the text has to be on disk, and Linux refuses to execute a file
    // that is open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    MOXTerminal::setTerminalProgramPath(program);
    DirectShortcut shortcut;
    shortcut.setPasswordRequired(false);
    shortcut.setUserName(QStringLiteral("ann"));
    shortcut.setHostName(QStringLiteral("127.0.0.1"));
    auto *terminal = new MOXTerminal(shortcut, nullptr);
    terminal->launch(-1);
    // The test never calls addTerminal here; the row comes from the launch.
    QTRY_COMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 1).data().toLongLong(), terminal->processId());
    // Rules out that the comparison above held merely because both ids were 0.
    QVERIFY(terminal->processId() > 0);
    Monitor::instance().closeAllTerminals();
    QCOMPARE(model.rowCount(), 0);
}

// What the qa call getinformation "terminal" "list" reads through the host.
void TestTerminalsModel::hostNamesTheListedSessions()
{
    MonitorConnectionHost host;
    TerminalsModel &model = Monitor::instance().terminals();
    // Holds only if the earlier tests emptied the shared list.
    QCOMPARE(host.terminalShortcutNames(), QStringList());
    DirectShortcut one;
    one.setName(QStringLiteral("one"));
    DirectShortcut two;
    // The bar in the name has to come back as part of one entry, not split it in two.
    two.setName(QStringLiteral("two|b"));
    auto *first = new MOXTerminal(one, nullptr);
    auto *second = new MOXTerminal(two, nullptr);
    model.addTerminal(first);
    model.addTerminal(second);
    // Names come in the order the sessions were added.
    QCOMPARE(host.terminalShortcutNames(), (QStringList{"one", "two|b"}));
    first->close();
    QCOMPARE(host.terminalShortcutNames(), QStringList{"two|b"});
    second->close();
    QCOMPARE(model.rowCount(), 0);
}

MOX_ISOLATED_TEST_MAIN(TestTerminalsModel, QApplication)
#include "tst_terminalsmodel.moc"

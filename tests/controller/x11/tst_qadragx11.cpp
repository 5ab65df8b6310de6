// Drags that the test-automation player hands to the drag simulator on a
// virtual X server: a cell of one table dropped on another reaches the
// runtime stand-in as the tables' drop events, a column header's edge and a
// column header dragged change the real header; a simulator that is missing
// or never ends is reported and the player goes on.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "qax11session.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Builds one table as order text. The ids follow from the table's own: column c is id + 1 + c *
// 10, its Edit the next id and its ValueList the one after. Table 20 with three columns gets
// columns 21, 31 and 41, so its highest id is 43, clear of table 60; a fifth column would be 61
// and clash with that table's first.
QByteArray table(int id, int x, int firstValue, int columns)
{
    QByteArray text = "{Table " + QByteArray::number(id) + " {{tabName \"t" +
                      QByteArray::number(id) + "\"}{posX \"" + QByteArray::number(x) +
                      "\"}{posY \"0\"}{gridWidth \"22\"}{gridHeight \"8\"}{size \"5\"}"
                      "{offset \"0\"}{bufferSize \"5\"}{pageSize \"5\"}{currentRow \"0\"}"
                      "{currentColumn \"0\"}{active \"1\"}{dialogType \"DisplayArray\"}} {";
    for (int c = 0; c < columns; ++c) {
        const int column = id + 1 + c * 10;
        QByteArray values;
        for (int i = 0; i < 5; ++i) {
            // Value ids double as the cell texts. With firstValue 100, row 3 of column 1 is 100 +
            // 10 + 3, shown as "v113"; with 600, row 2 of column 0 is 602, the id that
            // acceptCellDrag() accepts. Five rows fit in the step of ten between columns.
            const int value = firstValue + c * 10 + i;
            values += "{Value " + QByteArray::number(value) + " {{value \"v" +
                      QByteArray::number(value) + "\"}} {}}";
        }
        text += "{TableColumn " + QByteArray::number(column) + " {{colName \"c" +
                QByteArray::number(c) + "\"}{text \"C" + QByteArray::number(c) + "\"}} {{Edit " +
                QByteArray::number(column + 1) + " {{width \"6\"}} {}}{ValueList " +
                QByteArray::number(column + 2) + " {} {" + values + "}}}}";
    }
    return text + "}}";
}

QByteArray twoTables()
{
    // This is order 1, and the session numbers its own orders from 2. Node 95 has to be in the
    // tree because the answers to the drag's questions update it. Table 60 starts at x 24, past
    // the 22 grid cells of table 20, so the two don't overlap.
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} "
           "{{DragDropInfo 95 {} {}}{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {}}"
           "{Form 2 {{name \"f\"}} {{Grid 3 {} {" +
           table(20, 0, 100, 3) + table(60, 24, 600, 1) + "}}}}}}}}}\n";
}

// Time for the player's deadlines that moves only when the test says so.
class TestClock : public QAClock
{
public:
    void singleShot(int ms, QObject *context, std::function<void()> call) override
    {
        // Only a shot of exactly the simulator's timeout is held back; every other delay runs in
        // real time, so the player's ordinary steps go on by themselves.
        if (ms == QAEventPlayer::SimulatorTimeout)
            simulatorShots.append({QPointer<QObject>(context), std::move(call)});
        else
            QAClock::singleShot(ms, context, std::move(call));
    }
    // Held calls in the order they were asked for. The QPointer turns null when the context object
    // is destroyed, which tells a test whether the call may still be run.
    QList<std::pair<QPointer<QObject>, std::function<void()>>> simulatorShots;
};

} // namespace

// Each test calls start() for a fresh session, queues player events, then waits for the queue to
// empty before it looks at the errors. The tests with a failing simulator set PATH before that,
// and init() puts it back for the next one.
class TestQADragX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cellDraggedBetweenTables();
    void columnResizedAndMoved();
    void cellsClickedAndRowsFound();
    void simulatorMissing();
    void simulatorCrashes();
    void simulatorNeverEnds();

private:
    bool start(const QString &procId);

    // The drag's questions are accepted.
    QAX11Session m_qa{acceptCellDrag};
    // Found anew by each start() and not owned here; the nodes belong to the session's view.
    NTable *m_source = nullptr;
    NTable *m_target = nullptr;
    TestClock m_clock;
    QByteArray m_path;
};

void TestQADragX11::initTestCase()
{
    CFEAui::install();
    // Installed once for all tests, so no simulator deadline expires by itself in any of them;
    // simulatorNeverEnds() runs one by hand.
    QAEventPlayer::setClock(&m_clock);
    m_path = qgetenv("PATH");
}

void TestQADragX11::init()
{
    QVERIFY(m_qa.init());
    // Built from the saved PATH and not the current one, so a folder that the previous test put
    // there is dropped.
    qputenv("PATH", QByteArray(MOX_DNDSIM_DIR) + ':' + m_path);
}

void TestQADragX11::cleanup()
{
    m_qa.cleanup();
}

bool TestQADragX11::start(const QString &procId)
{
    // Table 60 is the last node of the tree that the test needs, so waiting for it covers table 20
    // as well.
    if (!m_qa.start(procId, twoTables(), 60))
        return false;
    m_source = dynamic_cast<NTable *>(m_qa.view()->nodeById(20).get());
    m_target = dynamic_cast<NTable *>(m_qa.view()->nodeById(60).get());
    if (!m_source || !m_target)
        return false;
    QWidget *from = m_source->widget();
    if (!waitUntil([&] { return from && from->isVisible() && m_target->widget(); }, 5000))
        return false;
    if (!QTest::qWaitForWindowExposed(from->window()))
        return false;
    // The drags need real cells on the screen, so the window is enlarged and the source's viewport
    // must have grown past 100 pixels before any event is queued.
    from->window()->resize(900, 500);
    auto *view = qobject_cast<QAbstractItemView *>(from);
    return waitUntil([&] { return view->viewport()->height() > 100; }, 10000);
}

void TestQADragX11::cellDraggedBetweenTables()
{
    QVERIFY(start(QStringLiteral("drag-cell")));
    QAEventPlayer *player = QAEventPlayer::instance();
    // The release waits at the drop cell while the target answers.
    player->setDragReleaseDelay(1500);
    // From row 1 of the source to row 2, column 0 of the target, which is cell 602.
    QVERIFY(player->addEvent(new QADragDropEvent(m_qa.view(), 0, m_source->strategy(), 1, 0,
                                                 m_target->strategy(), 2, 0)));
    // The result is kept instead of verified at once, so a failure can print the events received
    // and the player's own error.
    const bool ended = waitUntil(
        [&] {
            return m_qa.events.join(QLatin1Char('\n')).contains(QLatin1String("\"dragFinished\""));
        },
        20000);
    const QString all = m_qa.events.join(QLatin1Char('\n'));
    QVERIFY2(ended, qPrintable(all + QLatin1Char('\n') + player->errorText()));
    const qsizetype drop = all.indexOf(QLatin1String(
        "{DragDropEvent 0{{idRef \"602\"}{dndEventType \"drop\"}{dndBuffer \"row one\"}}}"));
    const qsizetype finished = all.indexOf(
        QLatin1String("{DragDropEvent 0{{idRef \"20\"}{dndEventType \"dragFinished\"}}}"));
    QVERIFY2(drop >= 0, qPrintable(all));
    // Also fails when the source's dragFinished is missing: indexOf() then gives -1, which is
    // below any drop position.
    QVERIFY2(finished > drop, qPrintable(all));
    QTRY_VERIFY_WITH_TIMEOUT(player->queue().isEmpty(), 10000);
    QVERIFY2(player->errors().isEmpty(), qPrintable(player->errorText()));
    // MOX_QA_SHOT=FILE keeps a picture of the screen after the drop.
    const QString shot = qEnvironmentVariable("MOX_QA_SHOT");
    if (!shot.isEmpty())
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), shot});
}

void TestQADragX11::columnResizedAndMoved()
{
    QVERIFY(start(QStringLiteral("drag-column")));
    QAEventPlayer *player = QAEventPlayer::instance();
    QHeaderView *header = m_source->strategy()->headerView();
    QVERIFY(header);
    const int width = header->sectionSize(0);
    QVERIFY(player->addEvent(
        new QADragResizeColumnEvent(m_qa.view(), 0, m_source->strategy(), 0, width + 40)));
    QTRY_VERIFY_WITH_TIMEOUT(player->queue().isEmpty(), 20000);
    QVERIFY2(player->errors().isEmpty(), qPrintable(player->errorText()));
    // The mouse drag may miss by a few pixels: a width of 100 asked to become 140 passes from 136
    // to 144.
    QVERIFY2(qAbs(header->sectionSize(0) - (width + 40)) <= 4,
             qPrintable(QStringLiteral("%1 -> %2").arg(width).arg(header->sectionSize(0))));

    // Logical column 0 must still be in front, or the move to visual position 2, the last of
    // three, would prove nothing.
    QCOMPARE(header->visualIndex(0), 0);
    QVERIFY(
        player->addEvent(new QADragMoveColumnEvent(m_qa.view(), 0, m_source->strategy(), 0, 2)));
    QTRY_VERIFY_WITH_TIMEOUT(player->queue().isEmpty(), 20000);
    QVERIFY2(player->errors().isEmpty(), qPrintable(player->errorText()));
    QTRY_COMPARE(header->visualIndex(0), 2);
}

void TestQADragX11::cellsClickedAndRowsFound()
{
    QVERIFY(start(QStringLiteral("cells")));
    QAEventPlayer *player = QAEventPlayer::instance();
    QCOMPARE(
        player->addTableCellClick(m_qa.view(), 0, m_source->strategy(), QStringLiteral("1"), 2, 1),
        1);
    QTRY_VERIFY_WITH_TIMEOUT(
        m_qa.events.join(QLatin1Char('\n')).contains(QLatin1String("{ currentRow \"2\"}")), 10000);
    QTRY_VERIFY(player->queue().isEmpty());
    // The row found by its text in a column found by its title.
    auto *view = qobject_cast<QAbstractItemView *>(m_source->widget());
    // "v113" is row 3 of the column titled "C1". A row other than the clicked 2 is needed because
    // the events pile up, and the earlier message would otherwise satisfy the next wait.
    QVERIFY(player->addEvent(new QASelectItemViewRow(m_qa.view(), 0, view, QStringLiteral("C1"),
                                                     QStringLiteral("v113"))));
    QTRY_VERIFY_WITH_TIMEOUT(
        m_qa.events.join(QLatin1Char('\n')).contains(QLatin1String("{ currentRow \"3\"}")), 10000);
    QTRY_VERIFY(player->queue().isEmpty());
    QVERIFY2(player->errors().isEmpty(), qPrintable(player->errorText()));
}

void TestQADragX11::simulatorMissing()
{
    QTemporaryDir empty;
    // PATH is replaced, not extended, so no dndsim can be found in it.
    qputenv("PATH", QFile::encodeName(empty.path()));
    QVERIFY(start(QStringLiteral("drag-missing")));
    QAEventPlayer *player = QAEventPlayer::instance();
    QVERIFY(player->addEvent(new QADragDropEvent(m_qa.view(), 0, m_source->strategy(), 1, 0,
                                                 m_target->strategy(), 2, 0)));
    QTRY_COMPARE(player->errorText(), QStringLiteral("Could not invoke dndsim emulator"));
    QTRY_VERIFY(player->queue().isEmpty() && !player->isPlaying());
}

void TestQADragX11::simulatorCrashes()
{
    QTemporaryDir folder;
    QFile fake(folder.filePath(QStringLiteral("dndsim")));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    // The shell kills itself, so unlike a missing program this one does start and then ends by a
    // signal; the player reports both with the same text.
    fake.write("#!/bin/sh\nkill -KILL $$\n");
    // Closed before it is run: this writes out the buffered script, and Linux refuses to execute a
    // file that is still open for writing.
    fake.close();
    fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The folder comes first so that its dndsim is the one found; the saved PATH behind it keeps
    // the system's programs within reach.
    qputenv("PATH", QFile::encodeName(folder.path()) + ':' + m_path);
    QVERIFY(start(QStringLiteral("drag-crash")));
    QAEventPlayer *player = QAEventPlayer::instance();
    QVERIFY(player->addEvent(new QADragDropEvent(m_qa.view(), 0, m_source->strategy(), 1, 0,
                                                 m_target->strategy(), 2, 0)));
    QTRY_COMPARE(player->errorText(), QStringLiteral("Could not invoke dndsim emulator"));
    QTRY_VERIFY(player->queue().isEmpty() && !player->isPlaying());
}

void TestQADragX11::simulatorNeverEnds()
{
    QTemporaryDir folder;
    QFile fake(folder.filePath(QStringLiteral("dndsim")));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    // With exec the sleep takes over the shell's process, so ending the process the player started
    // leaves no sleep behind.
    fake.write("#!/bin/sh\nexec sleep 600\n");
    fake.close();
    fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("PATH", QFile::encodeName(folder.path()) + ':' + m_path);
    QVERIFY(start(QStringLiteral("drag-stuck")));
    QAEventPlayer *player = QAEventPlayer::instance();
    // Deadlines held back during earlier drags may still be listed and would spoil the count of
    // one below.
    m_clock.simulatorShots.clear();
    QVERIFY(player->addEvent(new QADragDropEvent(m_qa.view(), 0, m_source->strategy(), 1, 0,
                                                 m_target->strategy(), 2, 0)));
    QTRY_COMPARE(m_clock.simulatorShots.size(), 1);
    auto *record = player->findDragDropEvent();
    QVERIFY(record && record->process);
    // The deadline is run only once the process is really up, so this tests a stuck simulator and
    // not one that failed to start.
    QTRY_COMPARE(record->process->state(), QProcess::Running);
    // A copy, so the expected message doesn't depend on the record once the deadline has run.
    const QString command = record->commandLine;
    QVERIFY(command.startsWith(QLatin1String("dndsim -t 0 ")));
    // The simulator's 30 s are up.
    auto shot = m_clock.simulatorShots.takeFirst();
    // The call may be run only while its context lives, as a real timer would have it.
    QVERIFY(shot.first);
    shot.second();
    // Compared without waiting: the error has to be set within the call itself.
    QCOMPARE(player->errorText(),
             QStringLiteral("timeout for external simulator command '%1'").arg(command));
    QTRY_VERIFY(player->queue().isEmpty() && !player->isPlaying());
}

MOX_TEST_MAIN(TestQADragX11)
#include "tst_qadragx11.moc"

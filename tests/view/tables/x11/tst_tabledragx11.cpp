// A row dragged from one table to another of the same window with the real
// pointer (xdotool) on a virtual X server: the runtime stand-in answers each
// DragDropEvent, the platform's drag loop runs between the tables, and the
// drop reaches the runtime as a "drop" on the target row carrying the
// source's buffer, followed by the source's "dragFinished".
#include "../../../common/isolatedhome.h"
#include "../../../common/waituntil.h"
#include "../../standinsession.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivateitemview.h"
#include "view/widget/wtabledrag.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDrag>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

namespace {

QByteArray table(int id, int x, int firstValue)
{
    QByteArray values;
    for (int i = 0; i < 5; ++i)
        values += "{Value " + QByteArray::number(firstValue + i) + " {{value \"v" +
                  QByteArray::number(firstValue + i) + "\"}} {}}";
    return "{Table " + QByteArray::number(id) + " {{tabName \"t" + QByteArray::number(id) +
           "\"}{posX \"" + QByteArray::number(x) +
           "\"}{posY \"0\"}{gridWidth \"20\"}{gridHeight \"8\"}{size \"5\"}{offset \"0\"}"
           "{bufferSize \"5\"}{pageSize \"5\"}{currentRow \"0\"}{currentColumn \"0\"}"
           "{active \"1\"}{dialogType \"DisplayArray\"}} {{TableColumn " +
           QByteArray::number(id + 1) + " {{colName \"a\"}{text \"A\"}} {{Edit " +
           QByteArray::number(id + 2) + " {{width \"10\"}} {}}{ValueList " +
           QByteArray::number(id + 3) + " {} {" + values + "}}}}}}";
}

QByteArray twoTables()
{
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} "
           "{{DragDropInfo 95 {} {}}{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {}}"
           "{Form 2 {{name \"f\"}} {{Grid 3 {} {" +
           table(20, 0, 100) + table(60, 24, 600) + "}}}}}}}}}\n";
}

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool pointerTo(const QPoint &global)
{
    return xdotool(
        {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

} // namespace

class TestTableDragX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowFromOneTableToTheOther();
    void cellEditorOutlivesItsDrag_data();
    void cellEditorOutlivesItsDrag();
};

void TestTableDragX11::initTestCase()
{
    CFEAui::install();
}

void TestTableDragX11::rowFromOneTableToTheOther()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing (scripts/install-deps.sh installs it)");
    StandInSession session;
    QVERIFY(session.listen());
    RuntimePeer peer(session.options(QStringLiteral("x11-drag")));
    View *view = StandInSession::start(peer, twoTables(), 60);
    QVERIFY(view);
    auto *source = dynamic_cast<NTable *>(view->nodeById(20).get());
    auto *target = dynamic_cast<NTable *>(view->nodeById(60).get());
    QVERIFY(source && target);
    QTRY_VERIFY(source->widget() && target->widget() && source->widget()->isVisible() &&
                target->widget()->isVisible());
    auto *from = qobject_cast<QAbstractItemView *>(source->widget());
    auto *to = qobject_cast<QAbstractItemView *>(target->widget());
    QVERIFY(from && to);
    // Every event message is answered; what the answer says depends on it.
    qsizetype seen = 0;
    int order = 1;
    QStringList events;
    const auto answerEvents = [&] {
        while (seen < peer.received().size()) {
            const QByteArray data = peer.received().at(seen++).data;
            if (!data.startsWith("event _om"))
                continue;
            events << QString::fromUtf8(data).trimmed();
            QByteArray reply;
            if (data.contains("\"dragStart\""))
                reply = "{un 95 {{dndMimeTypes \"text/plain\"}{dndBuffer \"row one\"}"
                        "{dndOperation \"copy\"}{dndCanCopy \"1\"}{dndCanMove \"0\"}}}";
            else if (data.contains("{idRef \"60\"}{dndEventType \"dragEnter\"}"))
                reply = "{un 95 {{dndIdRef \"60\"}{dndAccepted \"1\"}}}";
            else if (data.contains("{idRef \"602\"}{dndEventType \"dragOver\"}"))
                reply = "{un 95 {{dndIdRef \"602\"}{dndAccepted \"1\"}}}";
            else if (data.contains("pageSize"))
                reply = "{un 20 {{pageSize \"5\"}{bufferSize \"5\"}}}"
                        "{un 60 {{pageSize \"5\"}{bufferSize \"5\"}}}";
            peer.send("om " + QByteArray::number(++order) + " {" + reply + "}\n");
        }
    };
    QTimer answering;
    connect(&answering, &QTimer::timeout, this, answerEvents);
    answering.start(10);

    QVERIFY(QTest::qWaitForWindowExposed(from->window()));
    // Room for the rows: the window is made larger until the layout
    // gives the tables their height.
    QTRY_VERIFY_WITH_TIMEOUT((from->window()->resize(800, 500),
                              from->viewport()->height() > 100 && to->viewport()->height() > 100),
                             10000);
    QTRY_VERIFY(from->isVisible() && to->isVisible());

    const QPoint start =
        from->viewport()->mapToGlobal(from->visualRect(from->model()->index(1, 0)).center());
    const QPoint end =
        to->viewport()->mapToGlobal(to->visualRect(to->model()->index(2, 0)).center());
    QVERIFY(pointerTo(start));
    QVERIFY(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    QVERIFY(pointerTo(start + QPoint(0, QApplication::startDragDistance() + 3)));

    // The pointer's way to the other table, step by step inside the drag
    // loop: each step waits for what the previous one caused.
    auto *own = dynamic_cast<TablePrivateItemView *>(target->strategy());
    QVERIFY(own);
    int step = 0;
    QTimer driving;
    QElapsedTimer clock;
    clock.start();
    connect(&driving, &QTimer::timeout, this, [&] {
        const QString all = events.join(QLatin1Char('\n'));
        // A drag loop that never ends must not hold the test.
        if (clock.elapsed() > 15000) {
            qWarning("step %d: %s", step, qPrintable(all));
            QDrag::cancel();
            driving.stop();
            return;
        }
        switch (step) {
        case 0: {
            if (!view->dragLoopRunning())
                return;
            pointerTo(end - QPoint(0, 4));
            pointerTo(end);
            ++step;
            return;
        }
        case 1:
        case 2:
            // Enter answered: the next move asks about the row.
            if (!all.contains(QLatin1String("{idRef \"60\"}{dndEventType \"dragEnter\"}")) ||
                own->testViewFlag(TablePrivateItemView::answerPending))
                return;
            pointerTo(end + QPoint(step, 0));
            ++step;
            return;
        case 3:
            if (!all.contains(QLatin1String("{idRef \"602\"}{dndEventType \"dragOver\"}")) ||
                own->testViewFlag(TablePrivateItemView::answerPending))
                return;
            pointerTo(end + QPoint(1, 1));
            xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
            ++step;
            return;
        default:
            return;
        }
    });
    driving.start(20);

    const bool ended = waitUntil(
        [&] { return events.join(QLatin1Char('\n')).contains(QLatin1String("\"dragFinished\"")); },
        20000);
    QVERIFY2(ended,
             qPrintable(QStringLiteral("step %1: ").arg(step) + events.join(QLatin1Char('\n'))));
    const QString all = events.join(QLatin1Char('\n'));
    const qsizetype drop = all.indexOf(QLatin1String(
        "{DragDropEvent 0{{idRef \"602\"}{dndEventType \"drop\"}{dndBuffer \"row one\"}}}"));
    const qsizetype finished = all.indexOf(
        QLatin1String("{DragDropEvent 0{{idRef \"20\"}{dndEventType \"dragFinished\"}}}"));
    QVERIFY2(drop >= 0, qPrintable(all));
    QVERIFY2(finished > drop, qPrintable(all));
    QCOMPARE(View::dragSourceId(), -1);
    driving.stop();
    answering.stop();
    QVERIFY(StandInSession::stop(peer));
    QVERIFY(session.close());
}

// Text dragged out of the cell editor of an input array while the runtime
// changes the table under it: Qt's drag loop runs inside the editor's mouse
// handler, so the editor lives until the loop has returned and goes then.
void TestTableDragX11::cellEditorOutlivesItsDrag_data()
{
    QTest::addColumn<QByteArray>("orders");
    QTest::newRow("the current row moves") << QByteArray("{un 20 {{currentRow \"3\"}}}");
    QTest::newRow("the row goes") << QByteArray(
        "{un 20 {{size \"1\"}{bufferSize \"1\"}{currentRow \"0\"}}}"
        "{rn 101}{rn 102}{rn 103}{rn 104}");
    QTest::newRow("the table goes") << QByteArray("{rn 20}");
}

void TestTableDragX11::cellEditorOutlivesItsDrag()
{
    QFETCH(QByteArray, orders);
    StandInSession session;
    QVERIFY(session.listen());
    RuntimePeer peer(session.options(QStringLiteral("x11-editor-drag")));
    QByteArray values;
    for (int i = 0; i < 5; ++i)
        values += "{Value " + QByteArray::number(100 + i) + " {{value \"words " +
                  QByteArray::number(i) + "\"}} {}}";
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} "
        "{{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {}}{Form 2 {{name \"f\"}} "
        "{{Grid 3 {} {{Table 20 {{tabName \"t\"}{posX \"0\"}{posY \"0\"}{gridWidth \"30\"}"
        "{gridHeight \"8\"}{size \"5\"}{offset \"0\"}{bufferSize \"5\"}{pageSize \"5\"}"
        "{currentRow \"1\"}{currentColumn \"0\"}{active \"1\"}{dialogType \"InputArray\"}} "
        "{{TableColumn 21 {{colName \"a\"}{text \"A\"}} {{Edit 22 {{width \"20\"}} {}}"
        "{ValueList 23 {} {" +
        values + "}}}}}}}}}}}}}}\n";
    View *view = StandInSession::start(peer, tree, 104);
    QVERIFY(view);
    qsizetype seen = 0;
    int order = 1;
    bool tableRemoved = false;
    // Every event message is answered; the page stays five rows. A table's
    // measure can still be on its way when the runtime removes the table:
    // the runtime then updates no table (the client would take an update
    // of a node it does not know for a broken runtime and end the session).
    QTimer answering;
    connect(&answering, &QTimer::timeout, this, [&] {
        while (seen < peer.received().size()) {
            const QByteArray data = peer.received().at(seen++).data;
            if (!data.startsWith("event _om"))
                continue;
            const QByteArray reply = data.contains("pageSize") && !tableRemoved
                                         ? "{un 20 {{pageSize \"5\"}{bufferSize \"5\"}}}"
                                         : "";
            peer.send("om " + QByteArray::number(++order) + " {" + reply + "}\n");
        }
    });
    answering.start(10);
    auto *table = qobject_cast<QAbstractItemView *>(view->nodeById(20)->widget());
    QVERIFY(table);
    QTRY_VERIFY(table->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(table->window()));
    QTRY_VERIFY_WITH_TIMEOUT((table->window()->resize(700, 400), table->viewport()->height() > 100),
                             10000);
    QLineEdit *line = nullptr;
    QTRY_VERIFY((line = qobject_cast<QLineEdit *>(
                     table->indexWidget(table->model()->index(1, 0)))) != nullptr);
    QTRY_VERIFY(line->hasFocus());
    QPointer<QLineEdit> editor = line;
    editor->selectAll();
    // A point inside the selected text: past its first letters.
    const QPoint start(editor->contentsRect().left() + 4 +
                           editor->fontMetrics().horizontalAdvance(QStringLiteral("wor")),
                       editor->height() / 2);

    bool dragRan = false;
    bool aliveAfterTheOrders = false;
    int step = 0;
    QTimer driving;
    QElapsedTimer clock;
    clock.start();
    // Runs inside the drag's loop.
    connect(&driving, &QTimer::timeout, this, [&] {
        if (clock.elapsed() > 15000) {
            QDrag::cancel();
            driving.stop();
            return;
        }
        NodePointer node = view ? view->nodeById(20) : NodePointer();
        if (step == 0) {
            // Qt makes the drag a child of the editor it runs from.
            if (!editor || !editor->findChild<QDrag *>())
                return;
            dragRan = true;
            tableRemoved = orders.startsWith("{rn 20}");
            peer.send("om 90 {" + orders + "}\n");
            ++step;
            return;
        }
        const bool applied = orders.startsWith("{rn 20}")
                                 ? !node
                                 : (node && (orders.contains("size") ? node->getSize() == 1
                                                                     : node->getCurrentRow() == 3));
        if (!applied)
            return;
        aliveAfterTheOrders = !editor.isNull();
        driving.stop();
        QDrag::cancel();
    });
    driving.start(10);
    QTest::mousePress(editor, Qt::LeftButton, Qt::NoModifier, start);
    const QPoint away = start + QPoint(0, QApplication::startDragDistance() * 4);
    QMouseEvent move(QEvent::MouseMove, away, editor->mapToGlobal(away), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &move);
    QTRY_VERIFY_WITH_TIMEOUT(!driving.isActive(), 20000);
    QVERIFY(dragRan);
    QVERIFY(aliveAfterTheOrders);
    // Once the loop has returned the editor goes.
    QTRY_VERIFY(editor.isNull());
    if (orders.contains("currentRow \"3\"")) {
        // The runtime's row has its own editor.
        QTRY_VERIFY(qobject_cast<QLineEdit *>(table->indexWidget(table->model()->index(3, 0))));
    }
    answering.stop();
    QVERIFY(StandInSession::stop(peer));
    QVERIFY(session.close());
}

MOX_ISOLATED_TEST_MAIN(TestTableDragX11, QApplication)
#include "tst_tabledragx11.moc"

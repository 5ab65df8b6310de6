// The event queue to the exact order the runtime gets: what travels together,
// in which order, merged or held, and what is never lost.
#include "../common/isolatedhome.h"
#include "appfixture.h"
#include "common/logmessage.h"
#include "view/core/attributenametable.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/fields/ncompleter.h"
#include "view/widget/wlineedit.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// The field's line edit shows a value as if the user had typed it.
void showValue(App &app, int id, const QString &name, const QString &value)
{
    // An id without a node, a node without a line edit and an attribute other than value are
    // passed over without a word, so run() can call this for each configure step.
    const NodePointer node = app.node(id);
    auto *edit = node ? qobject_cast<QLineEdit *>(node->widget()) : nullptr;
    if (edit && name == QLatin1String("value")) {
        edit->setText(value);
        edit->setCursorPosition(0);
    }
}

// One step of a scenario, as words: see run().
void run(App &app, const QString &step)
{
    // The words are the step's name, most often a node id, then the arguments; from the fourth
    // word on they are joined again, so a value may hold spaces: "cfg 3 value a b" gives node 3,
    // attribute value and the rest "a b". For shorter steps mid() yields an empty list and the
    // rest is empty.
    const QStringList w = step.split(QLatin1Char(' '));
    const QString &op = w.at(0);
    const QString rest = w.mid(3).join(QLatin1Char(' '));
    ControllerUI *queue = app.queue();
    const auto attr = [](const QString &name) {
        return internAttributeName(name);
    };
    // All three queue a ConfigureEvent for the given node and attribute; the exclamation mark sets
    // the argument that forces the runtime's own value out, the u the one for an urgent event.
    if (op == QLatin1String("cfg") || op == QLatin1String("cfg!") || op == QLatin1String("cfgu")) {
        // A field commits what its widget shows before an action or a key:
        // a value is what the user typed there.
        showValue(app, w.at(1).toInt(), w.at(2), rest);
        queue->addConfigureEvent(app.node(w.at(1).toInt()), attr(w.at(2)), rest,
                                 op == QLatin1String("cfg!"), op == QLatin1String("cfgu"));
    } else if (op == QLatin1String("act"))
        queue->addActionEvent(app.node(w.at(1).toInt()));
    else if (op == QLatin1String("key"))
        queue->addKeyEvent(w.at(1), w.at(2).toInt());
    else if (op == QLatin1String("row"))
        queue->addRowSelectionEvent(app.node(w.at(1).toInt()), w.at(2), w.at(3).toInt(),
                                    w.at(4).toInt());
    else if (op == QLatin1String("dnd"))
        queue->addDragDropEvent(app.node(w.at(1).toInt()), w.at(2), QStringLiteral("dndOperation"),
                                QStringLiteral("move"));
    else if (op == QLatin1String("qa"))
        queue->addQAEvent(w.mid(1).join(QLatin1Char(' ')));
    else if (op == QLatin1String("fc"))
        queue->addFunctionCallReturn(w.mid(1).join(QLatin1Char(' ')));
    else if (op == QLatin1String("drop"))
        queue->removeNodeEvents(app.node(w.at(1).toInt()));
    else if (op == QLatin1String("status"))
        app.view()->userInterfaceNode()->setAttribute(aui::attr::runtimeStatus, w.at(1));
    else if (op == QLatin1String("busy"))
        app.session.aui()->setBusy(w.at(1) == QLatin1String("1"));
    else if (op == QLatin1String("version"))
        app.view()->setRuntimeVersion(w.at(1), w.at(1).toDouble());
    else if (op == QLatin1String("flush"))
        queue->flush();
    else if (op == QLatin1String("answer"))
        app.answer();
    else if (op == QLatin1String("accel")) {
        // The action is made active as well as given its key. The key rows then send the name with
        // a trailing dash, F3- for the accelerator F3.
        app.node(w.at(1).toInt())->setAttribute(aui::attr::active, QStringLiteral("1"));
        app.node(w.at(1).toInt())->setAttribute(aui::attr::acceleratorName, w.at(2));
    } else
        QFAIL(qPrintable(QLatin1String("unknown step ") + step));
}

// Writes one whole order as the client sends it: number 1 with the action of node 7 becomes "event
// _om 1{}{{ActionEvent 0{{idRef "7"}}}}" and a newline. The payload is put in last, so a percent
// sign in it is not taken for a placeholder.
QString order(int number, const char *payload)
{
    return QStringLiteral("event _om %1{}{%2}\n").arg(number).arg(QString::fromUtf8(payload));
}

} // namespace

// Each test starts with an App of its own, so the order numbers begin at 0 again. Events are
// queued through ControllerUI, flush() or the timer sends them, and answer() plays the runtime's
// reply, without which further events stay in the queue.
class TestEventQueue : public QObject
{
    Q_OBJECT

private slots:
    void scenarios_data();
    void scenarios();
    void flushTimerSendsWhatOnePassQueued();
    void passwordValuesAreMaskedInTheLog();
    void idleActionTypeDependsOnTheRoad();
    void unknownEventTypeIsDropped();
    void removedEventsOfAnUnmarkedNodeAreReported();
    void idleActionLeavesAFieldUnderItsPopup();
    void flushIsTracedForTheHttpConsole();
    void destroyEventIsEscapedAndForced();
    void encodedLength();
};

// A row lists its steps and every order they must produce; an empty list means that nothing goes
// out. The numbers count sent orders: a flush that is refused or has nothing to send uses up none.
void TestEventQueue::scenarios_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");

    const char *cfgA = "{ConfigureEvent 0{{idRef \"3\"}{ value \"x\"}}}";
    const char *act7 = "{ActionEvent 0{{idRef \"7\"}}}";

    QTest::newRow("configure and action")
        << QStringList{"cfg 3 value x", "act 7", "flush"}
        << QStringList{order(0, "{ConfigureEvent 0{{idRef \"3\"}{ value \"x\"}}}"
                                "{ActionEvent 0{{idRef \"7\"}}}")};
    QTest::newRow("configure events come first")
        << QStringList{"key F1- 3", "cfg 3 value x", "flush"}
        << QStringList{order(0, "{ConfigureEvent 0{{idRef \"3\"}{ value \"x\"}}}"
                                "{KeyEvent 0{{keyName \"F1-\"}{idRef \"3\"}}}")};
    // Three flushes, two orders: the first sends up to and including the action, the second finds
    // the answer outstanding, and the third, after the answer, sends the key.
    QTest::newRow("the batch ends at the first action")
        << QStringList{"cfg 3 value x", "act 7", "key F2- 5", "flush", "flush", "answer", "flush"}
        << QStringList{order(0, "{ConfigureEvent 0{{idRef \"3\"}{ value \"x\"}}}"
                                "{ActionEvent 0{{idRef \"7\"}}}"),
                       order(1, "{KeyEvent 0{{keyName \"F2-\"}{idRef \"5\"}}}")};
    QTest::newRow("a later value replaces the earlier one")
        << QStringList{"cfg 3 value x", "cfg 3 value y", "flush"}
        << QStringList{order(0, "{ConfigureEvent 0{{idRef \"3\"}{ value \"y\"}}}")};
    QTest::newRow("two attributes of a node in one event")
        << QStringList{"cfg 3 value x", "cfg 3 cursor 2", "flush"}
        << QStringList{order(0, "{ConfigureEvent 0{{idRef \"3\"}{ value \"x\"}{ cursor \"2\"}}}")};
    // The runtime's value of field 3 is a, so after the second step there is no difference left to
    // report and the queued change is withdrawn.
    QTest::newRow("a value typed back to the runtime's sends nothing")
        << QStringList{"cfg 3 value x", "cfg 3 value a", "flush"} << QStringList{};
    QTest::newRow("the runtime's own value is sent only when forced")
        << QStringList{"cfg 3 value a", "flush", "cfg! 3 value a", "flush"}
        << QStringList{order(0, "{ConfigureEvent 0{{idRef \"3\"}{ value \"a\"}}}")};
    QTest::newRow("a value of a field without focus is never sent")
        << QStringList{"cfg! 5 value q", "act 7", "flush"} << QStringList{order(0, act7)};
    // Braces, quotes, the dollar sign and the backslash each get a backslash in front, so that the
    // runtime takes them as text.
    QTest::newRow("values are escaped")
        << QStringList{"cfg 3 value {x} \"y\" $z\\n", "flush"}
        << QStringList{order(0, "{ConfigureEvent 0{{idRef \"3\"}{ value \"\\{x\\} \\\"y\\\" "
                                "\\$z\\\\n\"}}}")};
    QTest::newRow("an equal action is queued once")
        << QStringList{"act 7", "act 7", "flush", "answer", "flush"} << QStringList{order(0, act7)};
    // No field holds its events back here, so urgent ones queue at the end.
    QTest::newRow("urgent behind an action waits for the answer")
        << QStringList{"act 7", "cfgu 3 value x", "flush", "answer", "flush"}
        << QStringList{order(0, act7), order(1, cfgA)};
    // The front-call answer overtakes the value queued before it and shares its order with
    // nothing. The flush right after it sends nothing, and the value leaves as order 1 once the
    // runtime has answered.
    QTest::newRow("a front-call answer goes alone and first")
        << QStringList{"cfg 3 value x", "fc { FunctionCallEvent 0 { { result \"0\"} } }",
                       "flush",         "flush",
                       "answer",        "flush"}
        << QStringList{order(0, "{ FunctionCallEvent 0 { { result \"0\"} } }"), order(1, cfgA)};
    // Whatever was queued first, the front-call answer takes number 0; the action, queued before
    // the status changed, is kept through the processing phase and becomes number 1. In the row
    // below the action comes during that phase and is not taken at all.
    QTest::newRow("nothing while the runtime is not interactive")
        << QStringList{"act 7",
                       "status processing",
                       "fc { FunctionCallEvent 0 { { result \"0\"} } }",
                       "flush",
                       "status interactive",
                       "flush",
                       "answer",
                       "flush"}
        << QStringList{order(0, "{ FunctionCallEvent 0 { { result \"0\"} } }"), order(1, act7)};
    QTest::newRow("actions are not queued while not interactive")
        << QStringList{"status processing", "act 7", "status interactive", "flush"}
        << QStringList{};
    // The refused flush takes nothing out of the queue, so the second one sends the same events,
    // still under number 0.
    QTest::newRow("refused by a busy front end, sent later")
        << QStringList{"cfg 3 value x", "act 7", "busy 1", "flush", "busy 0", "flush"}
        << QStringList{order(0, "{ConfigureEvent 0{{idRef \"3\"}{ value \"x\"}}}"
                                "{ActionEvent 0{{idRef \"7\"}}}")};
    QTest::newRow("a refused front-call answer is kept")
        << QStringList{"fc { FunctionCallEvent 0 { { result \"0\"} } }", "busy 1", "flush",
                       "busy 0", "flush"}
        << QStringList{order(0, "{ FunctionCallEvent 0 { { result \"0\"} } }")};
    QTest::newRow("row selection, end taken from start")
        << QStringList{"row 9 exset 4 -1", "flush"}
        << QStringList{order(0, "{RowSelectionEvent 0{{idRef \"9\"}{selectionMode \"exset\"}"
                                "{startIndex \"4\"}{endIndex \"4\"}}}")};
    // No node has the id 999, so idRef is left out. In a key name the quote is escaped but the
    // dollar sign is not, unlike in the values above.
    QTest::newRow("key without node, escaped name")
        << QStringList{"key A\"$- 999", "flush"}
        << QStringList{order(0, "{KeyEvent 0{{keyName \"A\\\"$-\"}}}")};
    QTest::newRow("QA event text unchanged")
        << QStringList{"qa {ActionEvent 0{{idRef \"8\"}}}", "flush"}
        << QStringList{order(0, "{ActionEvent 0{{idRef \"8\"}}}")};
    // The first attempt is dropped, not kept for later: after the version is set, one event goes
    // out for the second attempt alone.
    QTest::newRow("drag and drop needs runtime 2.3")
        << QStringList{"dnd 9 dragStart", "flush", "version 2.3", "dnd 9 dragStart", "flush"}
        << QStringList{order(0, "{DragDropEvent 0{{idRef \"9\"}{dndEventType \"dragStart\"}"
                                "{dndOperation \"move\"}}}")};
    // The runtime sees the action bound to the key in the field's window.
    QTest::newRow("a key bound to an action goes as that action")
        << QStringList{"accel 7 F3", "key F3- 3", "flush"}
        << QStringList{order(0, "{ActionEvent 0{{idRef 7}}}")};
    // The key queued first still ends up behind the value. A key sent as its action writes idRef 7
    // without quotes, while the act step writes them, and the expected text tells the two apart.
    QTest::newRow("a bound key and a value")
        << QStringList{"accel 7 F3", "key F3- 3", "cfg 3 value x", "flush"}
        << QStringList{order(0, "{ConfigureEvent 0{{idRef \"3\"}{ value \"x\"}}}"
                                "{ActionEvent 0{{idRef 7}}}")};
    QTest::newRow("a key without node is never looked up")
        << QStringList{"accel 7 F3", "key F3- 999", "flush"}
        << QStringList{order(0, "{KeyEvent 0{{keyName \"F3-\"}}}")};
    QTest::newRow("an unbound key stays a key")
        << QStringList{"accel 7 F3", "key F4- 3", "flush"}
        << QStringList{order(0, "{KeyEvent 0{{keyName \"F4-\"}{idRef \"3\"}}}")};
    QTest::newRow("events of a dropped node go")
        << QStringList{"cfg 3 value x", "act 7", "drop 7", "flush"} << QStringList{order(0, cfgA)};
}

void TestEventQueue::scenarios()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    App app;
    for (const QString &step : std::as_const(steps))
        run(app, step);
    QCOMPARE(app.sentTexts(), expected);
    for (int type : std::as_const(app.session.types))
        QCOMPARE(type, 1);
}

// The 0 ms flush timer of the registry: one order for everything queued in
// one pass of the event loop, none while the answer is outstanding.
void TestEventQueue::flushTimerSendsWhatOnePassQueued()
{
    App app;
    // The action further down commits what the field shows, so the widget must hold the same x as
    // the queued event.
    showValue(app, 3, QStringLiteral("value"), QStringLiteral("x"));
    app.queue()->addConfigureEvent(app.node(3), aui::attr::value, QStringLiteral("x"));
    app.queue()->addActionEvent(app.node(7));
    app.queue()->addKeyEvent(QStringLiteral("F3-"), 3);
    // Queueing alone has set the timer; nobody calls flush() in this test.
    QVERIFY(app.queue()->flushTimerId() != 0);
    QTRY_COMPARE(app.session.sent.size(), 1);
    QCOMPARE(app.sentTexts().first(), order(0, "{ConfigureEvent 0{{idRef \"3\"}{ value \"x\"}}}"
                                               "{ActionEvent 0{{idRef \"7\"}}}"));
    // The mark is gone although a key with the id 3 is still queued: a key event names its field
    // by id and does not count among the node's own events.
    QVERIFY(!app.node(3)->flags().pendingEvents);
    QVERIFY(app.node(3)->flags().pendingEvents == false);
    QCOMPARE(app.queue()->eventsOrder().size(), 1); // the key waits for the answer
    // The answer schedules the next flush.
    app.answer();
    QTRY_COMPARE(app.session.sent.size(), 2);
    QCOMPARE(app.sentTexts().at(1), order(1, "{KeyEvent 0{{keyName \"F3-\"}{idRef \"3\"}}}"));
    QVERIFY(app.queue()->eventsOrder().isEmpty());
}

// The runtime gets the password; the session log, QA errors and the sent-order
// trace never do.
void TestEventQueue::passwordValuesAreMaskedInTheLog()
{
    App app;
    // A value of a field without the focus is not sent, so field 5 has to become the current one,
    // on the runtime's side by the attribute and in the element itself by the request below.
    app.view()->userInterfaceNode()->setAttribute(aui::attr::focus, QStringLiteral("5"));
    // As the render pass would: the field becomes the current one.
    static_cast<FormElement *>(app.node(5).get())->setFocusRequested(true);
    QSignalSpy qaErrors(app.session.frontEnd.data(), &CFEAui::qaError);
    QSignalSpy traced(app.session.frontEnd.data(), &CFEAui::sentCommand2VM);
    showValue(app, 5, QStringLiteral("value"), QStringLiteral("s3cret"));
    app.queue()->addConfigureEvent(app.node(5), aui::attr::value, QStringLiteral("s3cret"));
    app.queue()->addActionEvent(app.node(7));
    // The refusal makes the queue report through qaError, another place where the value could
    // show; the second flush then sends the same events for real.
    app.session.aui()->setBusy(true);
    app.queue()->flush(); // refused: reported through qaError
    app.session.aui()->setBusy(false);
    app.queue()->flush();
    QCOMPARE(app.sentTexts(),
             QStringList{order(0, "{ConfigureEvent 0{{idRef \"5\"}{ value \"s3cret\"}}}"
                                  "{ActionEvent 0{{idRef \"7\"}}}")});
    QCOMPARE(qaErrors.size(), 1);
    QCOMPARE(traced.size(), 1);
    QVERIFY(!traced.first().first().toString().contains(QLatin1String("s3cret")));
    QVERIFY(!qaErrors.first().first().toString().contains(QLatin1String("s3cret")));
    // Without this flag the loop would pass just as well if the order had not been logged at all.
    // The mask has eight characters for a value of six, so it does not give the length away.
    bool logged = false;
    for (const LogMessage &record : std::as_const(app.host.records)) {
        QVERIFY2(!record.text.contains(QLatin1String("s3cret")), qPrintable(record.text));
        if (record.text.startsWith(QLatin1String("event _om 0"))) {
            logged = true;
            QCOMPARE(record.text, order(0, "{ConfigureEvent 0{{idRef \"5\"}{ value \"********\"}}}"
                                           "{ActionEvent 0{{idRef \"7\"}}}"));
        }
    }
    QVERIFY(logged);
}

void TestEventQueue::idleActionTypeDependsOnTheRoad()
{
    App app;
    app.queue()->addActionEvent(app.node(8));
    app.queue()->flush();
    QCOMPARE(app.session.types, QList<int>{1});
}

void TestEventQueue::unknownEventTypeIsDropped()
{
    App app;
    ControllerUI::EventOrder bad;
    bad.node = app.node(9);
    bad.type = 42;
    // The queue takes an event without refusing its type; flush() does that. The warning must be
    // announced before the flush, and the test fails if it does not come. The action behind the
    // bad event must still be sent.
    QVERIFY(app.queue()->addEvent(bad, false));
    app.queue()->addActionEvent(app.node(7));
    QTest::ignoreMessage(QtWarningMsg,
                         "ControllerUI::flush: wrong Event in Event Order (type 42), dropped");
    app.queue()->flush();
    QCOMPARE(app.sentTexts(), QStringList{order(0, "{ActionEvent 0{{idRef \"7\"}}}")});
    QVERIFY(app.queue()->eventsOrder().isEmpty());
}

// With the debug check on, the queue is searched even without the node's mark,
// and an event found there tells of the wrong mark.
void TestEventQueue::removedEventsOfAnUnmarkedNodeAreReported()
{
    App app;
    QSignalSpy errors(app.view(), &View::raiseQAError);
    app.queue()->addActionEvent(app.node(7));
    // Clears the mark by hand while the event is still queued, a state in which the search is
    // skipped unless the checks are on.
    app.node(7)->flags().pendingEvents = false;
    app.queue()->removeNodeEvents(app.node(7));
    QCOMPARE(app.queue()->eventsOrder().size(), 1); // not looked for
    QVERIFY(errors.isEmpty());
    app.view()->setQaChecks(true);
    app.queue()->removeNodeEvents(app.node(7));
    QVERIFY(app.queue()->eventsOrder().isEmpty());
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral("Wrong node flag(getCUIUse) of node 7(Action) in "
                            "controller\\ControllerUI:926"));
    // A marked node is no error.
    app.queue()->addActionEvent(app.node(7));
    app.queue()->removeNodeEvents(app.node(7));
    QVERIFY(app.queue()->eventsOrder().isEmpty());
    QCOMPARE(errors.size(), 1);
}

// An idle action leaves the field alone while its completion list is open;
// any other action commits what the user typed first.
void TestEventQueue::idleActionLeavesAFieldUnderItsPopup()
{
    App app;
    // Field 10 holds an Edit with a Completer of two items, both beginning with x, and the same
    // order gives it the focus, so it becomes the current node.
    app.receive("om 1 {{an 2 FormField 10 {{value \"\"}{active \"1\"}{dialogType \"Input\"}} "
                "{{Edit 11 {} {{Completer 12 {{size \"2\"}} {{Item 13 {{text \"xa\"}} {}}"
                "{Item 14 {{text \"xb\"}} {}}}}}}}} {un 0 {{focus \"10\"}}}}\n");
    QTRY_COMPARE(app.view()->currentNode(), app.node(10));
    app.session.sent.clear();
    auto *completer = dynamic_cast<NCompleter *>(app.node(12).get());
    QVERIFY(completer && completer->completer());
    auto *element = dynamic_cast<FormElement *>(app.node(10).get());
    QLineEdit *edit =
        element && element->controller() ? element->controller()->wLineEdit() : nullptr;
    QVERIFY(edit);
    QTRY_COMPARE(completer->model()->rowCount(), 2);
    // For Qt, setText() is not typing and does not open the completion list, so complete() is
    // called by hand. The x fits both items, xa and xb, so there is something to show.
    edit->setText(QStringLiteral("x"));
    completer->completer()->complete();
    QTRY_VERIFY(app.node(10)->keepsInputForIdleAction());

    app.queue()->addActionEvent(app.node(8));
    app.queue()->flush();
    QCOMPARE(app.sentTexts(), QStringList{order(0, "{ActionEvent 0{{idRef \"8\"}}}")});
    app.answer();
    QVERIFY(app.node(10)->keepsInputForIdleAction());
    app.queue()->addActionEvent(app.node(7));
    app.queue()->flush();
    // value(1) gives an empty string when no second order came, so the check below fails with a
    // message rather than an assertion. The text between the compared start and end is left open:
    // further attributes of the field may stand there.
    const QString sent = app.sentTexts().value(1);
    QVERIFY2(sent.startsWith(QLatin1String("event _om 1{}{{ConfigureEvent 0{{idRef \"10\"}"
                                           "{ value \"x\"}")),
             qPrintable(sent));
    QVERIFY2(sent.endsWith(QLatin1String("}}{ActionEvent 0{{idRef \"7\"}}}}\n")), qPrintable(sent));
}

// With the HTTP console switch on, each flush that may send says what it has.
void TestEventQueue::flushIsTracedForTheHttpConsole()
{
    App app;
    const QString number = QString::number(app.session.connection->number());
    const auto traces = [&app] {
        QStringList texts;
        for (const LogMessage &record : std::as_const(app.host.records))
            if (record.text.startsWith(QLatin1String("ControllerUI::flush()")))
                texts << QStringLiteral("%1 %2 %3 ")
                                 .arg(int(record.type))
                                 .arg(int(record.level))
                                 .arg(record.id) +
                             record.text;
        return texts;
    };
    app.queue()->addActionEvent(app.node(7));
    app.queue()->flush();
    QCOMPARE(app.session.sent.size(), 1);
    QVERIFY(traces().isEmpty());
    app.answer();
    app.host.consoleHttp = true;
    // Queued in this order, key before action, they appear in the trace as [0:5][7:1], each pair
    // an id and an event type. The trace describes the queue before anything is taken out of it.
    app.queue()->addKeyEvent(QStringLiteral("F2-"), 0);
    app.queue()->addActionEvent(app.node(7));
    app.queue()->flush();
    QCOMPARE(app.session.sent.size(), 2);
    QCOMPARE(traces(),
             QStringList{QStringLiteral("1 100 ") + number +
                         QStringLiteral(" ControllerUI::flush(): try to send data.CanSend = 1 ; "
                                        "runtimeStatus = interactive ; m_EventsOrder.count=2 "
                                        "([0:5][7:1]); m_FunctionCallReturn.isNull=1 ; "
                                        "m_KeyEvents.count = 0 ()")});
    // Nothing may be sent: no trace.
    app.queue()->addActionEvent(app.node(8));
    app.queue()->flush();
    QCOMPARE(traces().size(), 1);
}

// Sent even while the token is held; every later runtime message is refused.
void TestEventQueue::destroyEventIsEscapedAndForced()
{
    App app;
    // This action is number 0 and stays unanswered; the DestroyEvent goes out all the same, as
    // number 1. Quotes and braces of the message are escaped as in values.
    app.queue()->addActionEvent(app.node(7));
    app.queue()->flush(); // the token is now held
    app.queue()->sendDestroyEvent(-103, QStringLiteral("Bad \"name\" {x}"));
    QCOMPARE(app.sentTexts().value(1),
             order(1, "{DestroyEvent 0{{status \"-103\"}{message \"Bad \\\"name\\\" \\{x\\}\"}}}"));
    QVERIFY(app.view()->isFailed());
}

void TestEventQueue::encodedLength()
{
    App app;
    // In UTF-8 the last letter of the word takes two bytes, which makes five bytes for four
    // characters; with charLengthSemantics at 1 the characters are counted and the result is 4.
    QVERIFY(app.session.aui()->setEncoding(QStringLiteral("UTF-8")));
    QCOMPARE(app.queue()->encodedLength(QStringLiteral("caf\u00e9")), 5);
    app.view()->userInterfaceNode()->setAttribute(aui::attr::charLengthSemantics,
                                                  QStringLiteral("1"));
    QCOMPARE(app.queue()->encodedLength(QStringLiteral("caf\u00e9")), 4);
}

MOX_ISOLATED_TEST_MAIN(TestEventQueue, QApplication)
#include "tst_eventqueue.moc"

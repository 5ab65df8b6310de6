// The front end's token, its not-responding and termination timers (driven
// through the timer registry's ids, without waiting them out), the QA
// hold-back and the front calls that follow a message.
#include "../common/isolatedhome.h"
#include "appfixture.h"
#include "common/filecachemanager.h"
#include "common/timermanager.h"
#include "controller/fcdispatcher.h"
#include "view/actions/nidleaction.h"
#include "view/nodes/nuserinterface.h"

#include <QTimerEvent>
#include <QWidget>
#include <QtTest>

namespace {

// What the registry delivers when a timer fires.
void fire(QObject *receiver, int id)
{
    QVERIFY(id != 0);
    QTimerEvent event(id);
    QCoreApplication::sendEvent(receiver, &event);
}

} // namespace

class TestCFEAui : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void tokenBeforeTheFirstMessage();
    void forcedSendTakesTheTokenAgain();
    void orderNumbersFollowTheSends();
    void notRespondingShowsBusyUntilTheAnswer();
    void terminationAsksAndEndsOnYes_data();
    void terminationAsksAndEndsOnYes();
    void answerStopsTheTerminationTimer();
    void logReplayEndsWithoutClose();
    void logReplayEndRemovesTheTreeAtOnce();
    void frontEndTakesItsImageFontTableAlong();
    void qaSessionOfAnotherConnectionHoldsEventsBack();
    void heldOrderIsAnnouncedWithTheCounterAsItStands();
    void emptyRegistrySlotIsNoFrontEnd();
    void frontCallWithoutModuleIsAnswered();
    void logReplayFeedsRecordedMessages();
    void replayedMessageWaitsForTheMessageInProgress();
    void viewIsFoundByProcIdUntilTheEnd();
};

void TestCFEAui::cleanup()
{
    CFEAui::setCurrentQAModule(nullptr);
}

void TestCFEAui::tokenBeforeTheFirstMessage()
{
    RecordingHost host;
    Session session;
    session.frontEnd->processHello(
        QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
    session.sent.clear();
    QSignalSpy errors(session.frontEnd.data(), &CFEAui::qaError);
    QVERIFY(!session.aui()->sendCommand(QStringLiteral("{x}")));
    QVERIFY(session.sent.isEmpty());
    // The application is not there yet, so it is not interactive either.
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral("CFEAui::sendCommand:interface is busy,cancel \"{x}\""));
    session.frontEnd->incomingData(
        "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {}}}\n");
    session.aui()->sendCommand(QStringLiteral("{y}"));
    QVERIFY(!session.aui()->sendCommand(QStringLiteral("{z}")));
    QCOMPARE(errors.last().first().toString(),
             QStringLiteral("CFEAui::sendCommand:interface has token,cancel \"{z}\""));
    QCOMPARE(session.sent, QList<QByteArray>{"event _om 0{}{{y}}\n"});
}

void TestCFEAui::forcedSendTakesTheTokenAgain()
{
    App app;
    CFEAui *fe = app.session.frontEnd;
    QVERIFY(app.session.aui()->sendCommand(QStringLiteral("{a}")));
    QVERIFY(fe->notRespondingTimerId() != 0);
    app.session.aui()->setBusy(true);
    QVERIFY(app.session.aui()->sendCommand(QStringLiteral("{b}"), true));
    QVERIFY(fe->holdsToken());
    QVERIFY(fe->notRespondingTimerId() != 0);
    QCOMPARE(app.sentTexts(), (QStringList{"event _om 0{}{{a}}\n", "event _om 1{}{{b}}\n"}));
}

void TestCFEAui::orderNumbersFollowTheSends()
{
    App app;
    QSignalSpy sent(app.session.frontEnd.data(), &CFEAui::sentCommand2VM);
    app.session.aui()->sendCommand(QStringLiteral("{a}"));
    // Whatever the runtime numbers its own orders.
    app.receive("om 77 {{un 0 {{runtimeStatus \"interactive\"}}}}\n");
    app.session.aui()->sendCommand(QStringLiteral("{b}"));
    QCOMPARE(app.sentTexts(), (QStringList{"event _om 0{}{{a}}\n", "event _om 1{}{{b}}\n"}));
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(1).at(1).toInt(), 2);
}

// The View shows the busy state of a runtime silent for 1.5 s: it counts as
// processing, the interrupt action is offered and the idle actions stop
// counting down, until the runtime answers.
void TestCFEAui::notRespondingShowsBusyUntilTheAnswer()
{
    App app;
    CFEAui *fe = app.session.frontEnd;
    View *view = app.view();
    app.receive("om 50 {{un 8 {{timeout \"60\"}}}}\n");
    auto *root = dynamic_cast<NUserInterface *>(view->userInterfaceNode().get());
    auto *idle = dynamic_cast<NIdleAction *>(app.node(8).get());
    QVERIFY(root && root->interruptAction() && idle);
    QVERIFY(!fe->isProcessing());
    QVERIFY(!view->isProcessing());
    QVERIFY(!root->interruptAction()->getActive());
    QVERIFY(idle->timerId() != 0);

    app.session.aui()->sendCommand(QStringLiteral("{a}"));
    fire(fe, fe->notRespondingTimerId());
    QCOMPARE(fe->notRespondingTimerId(), 0);
    QVERIFY(view->isWaiting());
    QVERIFY(view->isProcessing());
    QVERIFY(fe->isProcessing());
    QVERIFY(root->interruptAction()->getActive());
    QCOMPARE(idle->timerId(), 0);

    app.answer();
    QVERIFY(!view->isWaiting());
    QVERIFY(!view->isProcessing());
    QVERIFY(!fe->isProcessing());
    QVERIFY(!root->interruptAction()->getActive());
    QVERIFY(idle->timerId() != 0);
    QVERIFY(fe->auiConnection()->canSend());

    // An answer in time stops the timer: the busy state never shows.
    app.session.aui()->sendCommand(QStringLiteral("{b}"));
    QVERIFY(fe->notRespondingTimerId() != 0);
    app.answer();
    QCOMPARE(fe->notRespondingTimerId(), 0);
    QVERIFY(!view->isWaiting());
    QVERIFY(!root->interruptAction()->getActive());
}

void TestCFEAui::terminationAsksAndEndsOnYes_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes ends the application") << int(QMessageBox::Yes);
    QTest::newRow("no keeps it, the next close asks again") << int(QMessageBox::No);
}

void TestCFEAui::terminationAsksAndEndsOnYes()
{
    QFETCH(int, answer);
    BoxAnswers boxes{QMessageBox::StandardButton(answer)};
    QSignalSpy answered(MessageBoxManager::instance(), &MessageBoxManager::executed);
    App app;
    const QPointer<CFEAui> fe = app.session.frontEnd;
    // The rendered root has its window, which goes with the View.
    QVERIFY(app.view()->userInterfaceNode()->widget());
    fe->tryTerminate();
    QCOMPARE(app.sentTexts(), QStringList{"close\n"});
    QCOMPARE(app.session.types, QList<int>{4});
    QVERIFY(app.view()->isFailed()); // unframed: later messages are refused
    fire(fe, fe->terminationTimerId());
    QCOMPARE(fe->terminationTimerId(), 0);
    QVERIFY(fe->notRespondingBoxId() != 0);
    QTRY_COMPARE(boxes.requests.size(), 1);
    const MessageBoxManager::Request request = boxes.requests.first();
    QCOMPARE(request.title, QStringLiteral("Warning"));
    QCOMPARE(request.text, QStringLiteral("The Runtime system is not responding...\nForce "
                                          "terminating the application ?\nWarning: data may be "
                                          "lost !"));
    QCOMPARE(request.icon, QMessageBox::Warning);
    QCOMPARE(request.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(request.defaultButton, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        // Ended, finished and gone with its View.
        QTRY_VERIFY(fe.isNull());
        return;
    }
    QTRY_COMPARE(answered.size(), 1);
    QVERIFY(!fe->isEnded());
    // The next close asks again while the runtime still says nothing.
    fe->tryTerminate();
    QCOMPARE(app.sentTexts(), (QStringList{"close\n", "close\n"}));
    fire(fe, fe->terminationTimerId());
    QTRY_COMPARE(boxes.requests.size(), 2);
    QCOMPARE(boxes.requests.last().text, request.text);
    QTRY_COMPARE(answered.size(), 2);
    QVERIFY(!fe->isEnded());
}

// Framed, the runtime may still answer the close: its message stops the timer.
void TestCFEAui::answerStopsTheTerminationTimer()
{
    RecordingHost host;
    Session session;
    session.frontEnd->processHello(
        QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"1\"}}\n"));
    session.frontEnd->incomingData(
        "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {}}}");
    View *view = session.frontEnd->view();
    QVERIFY(view->userInterfaceNode()->widget());
    session.sent.clear();
    session.types.clear();
    session.frontEnd->tryTerminate();
    QCOMPARE(session.sent, QList<QByteArray>{QByteArray()});
    QCOMPARE(session.types, QList<int>{4});
    QVERIFY(session.frontEnd->terminationTimerId() != 0);
    session.frontEnd->incomingData("om 1 {{un 0 {{runtimeStatus \"interactive\"}}}}");
    QCOMPARE(session.frontEnd->terminationTimerId(), 0);
}

void TestCFEAui::logReplayEndsWithoutClose()
{
    App app;
    app.session.frontEnd->setLogReplay(true);
    // The rendered root has its window, which goes with the View.
    QVERIFY(app.view()->userInterfaceNode()->widget());
    const QPointer<CFEAui> fe = app.session.frontEnd;
    fe->tryTerminate();
    QVERIFY(app.session.sent.isEmpty());
    QVERIFY(fe->isEnded());
    QCOMPARE(fe->terminationTimerId(), 0);
    QTRY_VERIFY(fe.isNull());
}

// The replayed windows go with the end of the connection, not later when the
// back end's thread has finished.
void TestCFEAui::logReplayEndRemovesTheTreeAtOnce()
{
    App app;
    app.session.frontEnd->setLogReplay(true);
    app.session.backEnd->threadRunning = true;
    const NodePointer root = app.view()->userInterfaceNode();
    const NodePointer window = app.node(1);
    app.session.frontEnd->endConnection();
    QVERIFY(app.session.frontEnd->isEnded());
    QVERIFY(root->flags().removed);
    QVERIFY(window->flags().removed);
    QVERIFY(!app.view()->isEnded());
}

// The image fonts a connection looked up are forgotten with its front end.
void TestCFEAui::frontEndTakesItsImageFontTableAlong()
{
    FileCacheManager *cache = FileCacheManager::instance();
    int number = 0;
    {
        App app;
        number = app.session.connection->number();
        cache->registerImageFontLookup(number);
        cache->unregisterImageFontLookup(number, QStringLiteral("fa"), QStringLiteral("Awesome"),
                                         QStringLiteral("Regular"));
        QVERIFY(!cache->imageFontLookupPending(number));
        QCOMPARE(cache->imageFontEntry(number, QStringLiteral("fa"), nullptr),
                 QStringLiteral("Awesome"));
    }
    QString style = QStringLiteral("kept");
    QCOMPARE(cache->imageFontEntry(number, QStringLiteral("fa"), &style), QString());
    QCOMPARE(style, QString());
    // No count left: as for a connection that never declared a font.
    QVERIFY(cache->imageFontLookupPending(number));
}

void TestCFEAui::qaSessionOfAnotherConnectionHoldsEventsBack()
{
    App app;
    QObject otherQA;
    CFEAui::setCurrentQAModule(&otherQA);
    QSignalSpy errors(app.session.frontEnd.data(), &CFEAui::qaError);
    QVERIFY(app.session.aui()->sendCommand(QStringLiteral("{ActionEvent 0{{idRef \"7\"}}}")));
    QVERIFY(app.session.sent.isEmpty());
    QCOMPARE(app.session.frontEnd->heldQAOrder(), QStringLiteral("{ActionEvent 0{{idRef \"7\"}}}"));
    // A message does not give the token back while the order is held.
    app.answer();
    QVERIFY(!app.session.aui()->canSend());
    // A front-call answer never waits for the player.
    app.session.aui()->sendCommand(QStringLiteral("{ FunctionCallEvent 0 { { result \"0\"} } }"),
                                   true);
    QCOMPARE(app.sentTexts(),
             QStringList{"event _om 0{}{{ FunctionCallEvent 0 { { result \"0\"} } }}\n"});
    QVERIFY(app.session.aui()->qaContinue(QStringLiteral("{ActionEvent 0{{idRef \"7\"}}}")));
    QCOMPARE(app.sentTexts().value(1),
             QStringLiteral("event _om 1{}{{ActionEvent 0{{idRef \"7\"}}}}\n"));
    QVERIFY(app.session.frontEnd->heldQAOrder().isNull());
    QVERIFY(errors.isEmpty());
}

// The remote control hears of every order with the order counter after the
// send: a sent order with the number after its own, a held one with the
// counter as it stands. A held order sent later is not told of again.
void TestCFEAui::heldOrderIsAnnouncedWithTheCounterAsItStands()
{
    App app;
    QSignalSpy told(app.session.frontEnd.data(), &CFEAui::sentCommand2VM);
    QVERIFY(app.session.aui()->sendCommand(QStringLiteral("{a}")));
    app.answer();
    QObject otherQA;
    CFEAui::setCurrentQAModule(&otherQA);
    QVERIFY(app.session.aui()->sendCommand(QStringLiteral("{b}")));
    QCOMPARE(app.sentTexts(), QStringList{"event _om 0{}{{a}}\n"});
    QVERIFY(app.session.aui()->qaContinue(QStringLiteral("{b}")));
    QCOMPARE(app.sentTexts().value(1), QStringLiteral("event _om 1{}{{b}}\n"));
    app.answer();
    QVERIFY(app.session.aui()->sendCommand(QStringLiteral("{c}")));
    QVERIFY(app.session.aui()->qaContinue(QStringLiteral("{c}")));
    QCOMPARE(app.sentTexts().value(2), QStringLiteral("event _om 2{}{{c}}\n"));
    QList<QPair<QString, int>> announced;
    for (const QList<QVariant> &signal : std::as_const(told))
        announced.append({signal.at(0).toString(), signal.at(1).toInt()});
    const QList<QPair<QString, int>> expected{{"{a}", 1}, {"{b}", 1}, {"{c}", 2}};
    QCOMPARE(announced, expected);
}

// A slot asked for by its number holds no front end until one is entered:
// it is neither listed nor counted in the handshake's "connections".
void TestCFEAui::emptyRegistrySlotIsNoFrontEnd()
{
    App app;
    const int before = CFEAui::frontEndCount();
    const int number = app.session.connection->number() + 5000;
    QCOMPARE(CFEAui::registryEntry(number), nullptr);
    QCOMPARE(CFEAui::frontEnd(number), nullptr);
    QCOMPARE(CFEAui::frontEndCount(), before);
    QVERIFY(!CFEAui::frontEnds().contains(nullptr));
    QCOMPARE(CFEAui::findByProcId(QStringLiteral("nobody")), nullptr);
    QCOMPARE(CFEAui::registryEntry(app.session.connection->number()), app.session.frontEnd.data());
}

// Every front call goes to the connection's dispatcher and gets its answer.
void TestCFEAui::frontCallWithoutModuleIsAnswered()
{
    App app;
    app.receive("om 1 {{an 0 FunctionCall 20 {{moduleName \"standard\"}{name \"feinfo\"}} {}}}\n");
    QTRY_COMPARE(app.session.sent.size(), 1);
    // feinfo wants a property: without one the call is wrong.
    QCOMPARE(app.sentTexts().first(),
             QStringLiteral("event _om 0{}{{ FunctionCallEvent 0 { { result \"-3\"} } }}\n"));
    QVERIFY(!app.session.aui()->pendingFunctionCall());
    QVERIFY(app.session.frontEnd->dispatcher());
    QCOMPARE(app.session.frontEnd->qaModule(), &app.session.frontEnd->dispatcher()->qa);
}

void TestCFEAui::logReplayFeedsRecordedMessages()
{
    RecordingHost host;
    Session session;
    session.frontEnd->setLogReplay(true);
    const int number = session.connection->number();
    QSignalSpy steps(session.frontEnd.data(), &CFEAui::proceedNextLoggingStep);
    // Before the hello only a "meta" record can start the application.
    CFEAui::replayLogMessage(number, QStringLiteral("om 0 {}\n"));
    QVERIFY(!session.frontEnd->view());
    QCOMPARE(steps.size(), 1);
    CFEAui::replayLogMessage(
        number,
        QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
    QVERIFY(session.frontEnd->view());
    QCOMPARE(steps.size(), 2);
    CFEAui::replayLogMessage(number, QStringLiteral("om 1 {{an 0 UserInterface 0 {{runtimeStatus "
                                                    "\"interactive\"}} {{Window 1 {} {}}}}}\n"));
    QVERIFY(session.frontEnd->view()->nodeById(1));
    QCOMPARE(session.frontEnd->procId(), QStringLiteral("QALOGPLAYER:%1").arg(number));
    QCOMPARE(steps.size(), 3);
    // A replay answers nothing.
    QVERIFY(session.sent.isEmpty());
    CFEAui::replayLogMessage(number + 1000, QStringLiteral("om 2 {}\n")); // no such connection
}

// A box's event loop inside a message may let the replay's timer deliver the
// next recorded message: it must wait until the current one is parsed.
void TestCFEAui::replayedMessageWaitsForTheMessageInProgress()
{
    RecordingHost host;
    host.debugMode = true;
    Session session;
    const int number = session.connection->number();
    BoxAnswers boxes(QMessageBox::Ignore);
    MessageBoxManager::instance()->setAnswerer([&](const MessageBoxManager::Request &) {
        CFEAui::replayLogMessage(
            number, QStringLiteral("om 0 {{an 0 UserInterface 0 {{name \"replayed\"}} {}}}\n"));
        return QMessageBox::Ignore;
    });
    // A newer interface version asks the user from inside the parser.
    session.frontEnd->processHello(
        QStringLiteral("meta Connection{{interfaceVersion \"111\"}{encapsulation \"0\"}}\n"));
    QCOMPARE(session.sent.size(), 1);
    QVERIFY(session.sent.first().startsWith("client MOX "));
    View *view = session.frontEnd->view();
    QVERIFY(!view->isFailed());
    QVERIFY(view->userInterfaceNode());
    QCOMPARE(view->userInterfaceNode()->getName(), QStringLiteral("replayed"));
}

// The handshake's procId names the View in the registry; the end of the
// connection disposes the View: unregistered, tree removed, View deleted.
void TestCFEAui::viewIsFoundByProcIdUntilTheEnd()
{
    RecordingHost host;
    Session session;
    session.frontEnd->processHello(QStringLiteral(
        "meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}{procId \"p-42\"}}\n"));
    QPointer<View> view = session.frontEnd->view();
    QCOMPARE(findView(QStringLiteral("p-42")), view.data());
    session.frontEnd->incomingData(
        "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 {} {}}}}}\n");
    const NodePointer window = view->nodeById(1);
    QVERIFY(window);
    // The application leaves the host's list before its View ends.
    QList<int> stoppedAtViewEnd;
    QObject::connect(view.data(), &View::viewDeleted, view.data(),
                     [&] { stoppedAtViewEnd = host.stopped; });
    QSignalSpy deleted(view.data(), &View::viewDeleted);
    session.frontEnd->endConnection();
    QCOMPARE(deleted.size(), 1);
    QCOMPARE(stoppedAtViewEnd, QList<int>{session.connection->number()});
    QCOMPARE(host.stopped, QList<int>{session.connection->number()});
    QVERIFY(!viewExists(QStringLiteral("p-42")));
    QVERIFY(window->flags().removed);
    QTRY_VERIFY(!view);
    QTRY_VERIFY(!session.frontEnd);
}

MOX_ISOLATED_TEST_MAIN(TestCFEAui, QApplication)
#include "tst_cfeaui.moc"

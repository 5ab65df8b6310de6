// Event delivery of the client's application object: events registered by
// the test-automation player arrive marked as coming from the window system,
// once QA mode is on.
#include "../common/isolatedhome.h"
#include "controller/qa.h"
#include "exe-monitor/qtsingleapplication.h"

#include <QtTest>

namespace {

class Receiver : public QObject
{
public:
    QList<bool> spontaneous;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) {
            spontaneous.append(e->spontaneous());
            return true;
        }
        return QObject::event(e);
    }
};

} // namespace

class TestQtSingleApplication : public QObject
{
    Q_OBJECT

private slots:
    void registeredEventsAreSpontaneous();
    void lastDeliveredType();
    void firstInstanceHoldsTheLock();
};

void TestQtSingleApplication::registeredEventsAreSpontaneous()
{
    auto *app = qobject_cast<QtSingleApplication *>(qApp);
    Receiver receiver;
    // Outside QA mode a pair marks nothing.
    QEvent early(QEvent::User);
    app->addQAEventPair(&receiver, &early);
    QCoreApplication::sendEvent(&receiver, &early);
    QCOMPARE(receiver.spontaneous, QList<bool>{false});
    receiver.spontaneous.clear();

    QA::setQAModeActive(true);
    QEvent plain(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &plain);

    QEvent twice(QEvent::User);
    app->addQAEventPair(&receiver, &twice);
    app->addQAEventPair(&receiver, &twice);
    QCoreApplication::sendEvent(&receiver, &twice);
    QCoreApplication::sendEvent(&receiver, &twice);

    // A pair for another receiver does not mark this delivery.
    Receiver other;
    QEvent elsewhere(QEvent::User);
    app->addQAEventPair(&other, &elsewhere);
    QCoreApplication::sendEvent(&receiver, &elsewhere);

    QCOMPARE(receiver.spontaneous, (QList<bool>{false, true, true, false}));
}

void TestQtSingleApplication::lastDeliveredType()
{
    auto *app = qobject_cast<QtSingleApplication *>(qApp);
    Receiver receiver;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &event);
    QCOMPARE(app->lastEventType(), int(QEvent::User));
    QVERIFY(app->notify(nullptr, &event)); // nothing to deliver to
}

void TestQtSingleApplication::firstInstanceHoldsTheLock()
{
    auto *app = qobject_cast<QtSingleApplication *>(qApp);
    QVERIFY(!app->isRunning());
    QVERIFY(!app->isRunning());
    QVERIFY(!app->sendMessage(QStringLiteral("show"), 500)); // nobody else to tell
}

MOX_TEST_ENTRY_POINT
{
    IsolatedHome home;
    QtSingleApplication app(argc, argv, QStringLiteral("single application test"));
    TestQtSingleApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qtsingleapplication.moc"

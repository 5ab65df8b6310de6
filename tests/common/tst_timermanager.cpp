#include "common/timermanager.h"

#include "isolatedhome.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <climits>
#include <memory>

namespace {

// Records the timer events handed to it, in one log shared by all receivers
// of a test so that order across receivers shows.
struct Delivery
{
    QString receiver;
    int id;
};

class Receiver : public QObject
{
public:
    Receiver(const QString &name, QList<Delivery> *log)
        : m_name(name)
        , m_log(log)
    {}

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Timer) {
            m_log->append({m_name, static_cast<QTimerEvent *>(event)->timerId()});
            if (onTimer)
                onTimer(static_cast<QTimerEvent *>(event)->timerId());
            return true;
        }
        return QObject::event(event);
    }

    int count(int id) const
    {
        int n = 0;
        for (const Delivery &d : *m_log)
            n += (d.receiver == m_name && d.id == id);
        return n;
    }

    std::function<void(int)> onTimer;

private:
    QString m_name;
    QList<Delivery> *m_log;
};

class ReceiverWidget : public QWidget
{
public:
    explicit ReceiverWidget(QList<Delivery> *log)
        : m_log(log)
    {}

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Timer) {
            m_log->append({QStringLiteral("widget"), static_cast<QTimerEvent *>(event)->timerId()});
            return true;
        }
        return QWidget::event(event);
    }

private:
    QList<Delivery> *m_log;
};

// Sees every event that passes through the receiver's event filters.
class FilterSpy : public QObject
{
public:
    int timerEvents = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        timerEvents += event->type() == QEvent::Timer;
        return false;
    }
};

QStringList deliveredTo(const QList<Delivery> &log)
{
    QStringList names;
    for (const Delivery &d : log)
        names.append(d.receiver);
    return names;
}

} // namespace

class TstTimerManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstCallIdOfProcess();
    void callIdSequence_data();
    void callIdSequence();
    void plainTimerGoesStraightToReceiver();
    void queuedCallsRunOnceInOrder();
    void queuedCallMayQueueAgain();
    void busyEventLoopHoldsQueue();
    void shortTimerHoldsQueue_data();
    void shortTimerHoldsQueue();
    void stopTimerIds();
    void cancelledCallNeverRuns();
    void destroyedReceiverDropsItsCalls_data();
    void destroyedReceiverDropsItsCalls();
    void goneHeadDoesNotStallQueue_data();
    void goneHeadDoesNotStallQueue();
    void destroyedShortTimerReleasesQueue();
    void pendingFrontCallHoldsQueue();
    void ownerlessRegistryIgnoresFrontCallCheck();
    void ownerDestructionDeletesRegistry();
    void destructionStopsTimers();
    void nullRegistry();
    void registryDeletedByQueuedCall();

private:
    QList<Delivery> m_log;
    std::unique_ptr<QObject> m_owner;
    QPointer<TimerManager> m_registry;
};

void TstTimerManager::init()
{
    m_log.clear();
    m_owner = std::make_unique<QObject>();
    m_registry = new TimerManager(m_owner.get(), 7);
}

void TstTimerManager::cleanup()
{
    delete m_registry.data();
    m_owner.reset();
}

void TstTimerManager::firstCallIdOfProcess()
{
    // Must stay the first case that queues anything.
    Receiver r(QStringLiteral("r"), &m_log);
    QCOMPARE(TimerManager::queueCall(m_registry, &r, __FILE__, __LINE__), -2);
    QCOMPARE(TimerManager::queueCall(m_registry, &r, __FILE__, __LINE__), -3);
}

void TstTimerManager::callIdSequence_data()
{
    QTest::addColumn<int>("counter");
    QTest::addColumn<int>("next");
    QTest::newRow("start") << -1 << -2;
    QTest::newRow("middle") << -1000 << -1001;
    QTest::newRow("lowest wraps") << INT_MIN << -1;
    QTest::newRow("before lowest") << INT_MIN + 1 << INT_MIN;
}

void TstTimerManager::callIdSequence()
{
    QFETCH(int, counter);
    QFETCH(int, next);
    QCOMPARE(TimerManager::nextCallId(counter), next);
}

void TstTimerManager::plainTimerGoesStraightToReceiver()
{
    Receiver r(QStringLiteral("r"), &m_log);
    FilterSpy spy;
    r.installEventFilter(&spy);

    int id = TimerManager::startTimer(m_registry, &r, 5, "common\\Receiver", 7);
    QVERIFY(id > 0);
    // Recorded with the source and line its caller named.
    const QList<std::pair<QByteArray, int>> sources{{"common\\Receiver", 7}};
    QCOMPARE(m_registry->timerSources(&r), sources);
    QTRY_VERIFY(r.count(id) >= 3);
    // Handed to event() directly, past the receiver's event filters.
    QCOMPARE(spy.timerEvents, 0);

    TimerManager::stopTimer(m_registry, id);
    QCOMPARE(id, 0);
    QVERIFY(m_registry->timerSources(&r).isEmpty());
    const qsizetype delivered = m_log.size();
    // A queued call that runs proves the loop turned well after the stop.
    Receiver marker(QStringLiteral("marker"), &m_log);
    TimerManager::queueCall(m_registry, &marker, __FILE__, __LINE__);
    QTRY_COMPARE(m_log.last().receiver, QStringLiteral("marker"));
    QCOMPARE(m_log.size(), delivered + 1);
}

void TstTimerManager::queuedCallsRunOnceInOrder()
{
    Receiver a(QStringLiteral("a"), &m_log);
    Receiver b(QStringLiteral("b"), &m_log);
    QList<int> ids;
    QStringList expected;
    for (int i = 0; i < 12; ++i) {
        Receiver *r = (i % 3 == 0) ? &b : &a;
        ids.append(TimerManager::queueCall(m_registry, r, __FILE__, __LINE__));
        expected.append(i % 3 == 0 ? QStringLiteral("b") : QStringLiteral("a"));
        QVERIFY(ids.last() < 0);
    }

    QEventLoop loop;
    b.onTimer = [&](int id) {
        if (id == ids.at(9))
            loop.quit();
    };
    a.onTimer = [&](int id) {
        if (id == ids.last())
            loop.quit();
    };
    QTimer::singleShot(10000, &loop, [&] { loop.exit(1); });
    QCOMPARE(loop.exec(), 0);
    QTRY_COMPARE(m_log.size(), 12);

    QCOMPARE(deliveredTo(m_log), expected);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(m_log.at(i).id, ids.at(i));
    QTest::qWait(100);
    QCOMPARE(m_log.size(), 12);
}

void TstTimerManager::queuedCallMayQueueAgain()
{
    // The show scheduler's pattern: each pass queues the next one.
    Receiver r(QStringLiteral("r"), &m_log);
    int id = 0;
    r.onTimer = [&](int delivered) {
        QCOMPARE(delivered, id);
        if (m_log.size() < 5)
            id = TimerManager::queueCall(m_registry, &r, __FILE__, __LINE__);
    };
    id = TimerManager::queueCall(m_registry, &r, __FILE__, __LINE__);
    QTRY_COMPARE(m_log.size(), 5);
}

void TstTimerManager::busyEventLoopHoldsQueue()
{
    // A 0 ms timer dispatches an event between any two probes.
    int busyTicks = 0;
    QTimer busy;
    busy.setInterval(0);
    connect(&busy, &QTimer::timeout, this, [&] { ++busyTicks; });
    busy.start();

    Receiver r(QStringLiteral("r"), &m_log);
    TimerManager::queueCall(m_registry, &r, __FILE__, __LINE__);
    QTRY_VERIFY(busyTicks >= 500);
    QVERIFY(m_log.isEmpty());

    busy.stop();
    QTRY_COMPARE(m_log.size(), 1);
}

void TstTimerManager::shortTimerHoldsQueue_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("holds");
    QTest::newRow("100 ms is short") << 100 << true;
    QTest::newRow("101 ms is not") << 101 << false;
}

void TstTimerManager::shortTimerHoldsQueue()
{
    QFETCH(int, interval);
    QFETCH(bool, holds);

    Receiver ticking(QStringLiteral("ticking"), &m_log);
    Receiver queued(QStringLiteral("queued"), &m_log);
    // Queued first, so that the short start has to kill the running head timer.
    const int callId = TimerManager::queueCall(m_registry, &queued, __FILE__, __LINE__);
    int timerId = TimerManager::startTimer(m_registry, &ticking, interval, __FILE__, __LINE__);
    QVERIFY(timerId > 0);

    if (!holds) {
        QTRY_COMPARE(queued.count(callId), 1);
        TimerManager::stopTimer(m_registry, timerId);
        return;
    }
    QTRY_VERIFY(ticking.count(timerId) >= 3);
    QCOMPARE(queued.count(callId), 0);
    // Stopping the last short timer restarts the queue.
    TimerManager::stopTimer(m_registry, timerId);
    QTRY_COMPARE(queued.count(callId), 1);
}

void TstTimerManager::stopTimerIds()
{
    int zero = 0;
    TimerManager::stopTimer(m_registry, zero);
    QCOMPARE(zero, 0);

    int unknownCall = -123456;
    TimerManager::stopTimer(m_registry, unknownCall);
    QCOMPARE(unknownCall, 0);

    // An id the registry does not hold is zeroed and leaves the counts alone:
    // a later queued call still runs.
    int unknownTimer = 987654;
    TimerManager::stopTimer(m_registry, unknownTimer);
    QCOMPARE(unknownTimer, 0);
    Receiver r(QStringLiteral("r"), &m_log);
    TimerManager::queueCall(m_registry, &r, __FILE__, __LINE__);
    QTRY_COMPARE(m_log.size(), 1);
}

void TstTimerManager::cancelledCallNeverRuns()
{
    Receiver a(QStringLiteral("a"), &m_log);
    Receiver b(QStringLiteral("b"), &m_log);
    int first = TimerManager::queueCall(m_registry, &a, __FILE__, __LINE__);
    const int second = TimerManager::queueCall(m_registry, &b, __FILE__, __LINE__);
    TimerManager::stopTimer(m_registry, first);
    QCOMPARE(first, 0);
    QTRY_COMPARE(b.count(second), 1);
    QTest::qWait(50);
    QCOMPARE(deliveredTo(m_log), QStringList{QStringLiteral("b")});
}

void TstTimerManager::destroyedReceiverDropsItsCalls_data()
{
    QTest::addColumn<bool>("widget");
    QTest::newRow("widget") << true;
    QTest::newRow("plain object") << false;
}

void TstTimerManager::destroyedReceiverDropsItsCalls()
{
    QFETCH(bool, widget);
    std::unique_ptr<QObject> doomed;
    if (widget)
        doomed = std::make_unique<ReceiverWidget>(&m_log);
    else
        doomed = std::make_unique<Receiver>(QStringLiteral("widget"), &m_log);
    Receiver survivor(QStringLiteral("survivor"), &m_log);

    TimerManager::queueCall(m_registry, doomed.get(), __FILE__, __LINE__);
    TimerManager::queueCall(m_registry, doomed.get(), __FILE__, __LINE__);
    int plain = TimerManager::startTimer(m_registry, doomed.get(), 500, __FILE__, __LINE__);
    QVERIFY(plain > 0);
    const int last = TimerManager::queueCall(m_registry, &survivor, __FILE__, __LINE__);
    doomed.reset();

    QTRY_COMPARE(survivor.count(last), 1);
    QCOMPARE(deliveredTo(m_log), QStringList{QStringLiteral("survivor")});
}

void TstTimerManager::goneHeadDoesNotStallQueue_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("null receiver") << "null";
    QTest::newRow("destroyed unnoticed") << "unnoticed";
    QTest::newRow("destroyed while a short timer holds the queue") << "held";
}

void TstTimerManager::goneHeadDoesNotStallQueue()
{
    // After the head's receiver is gone, the next call runs with nothing
    // else started, stopped or queued.
    QFETCH(QString, how);
    Receiver next(QStringLiteral("next"), &m_log);
    auto gone = std::make_unique<Receiver>(QStringLiteral("gone"), &m_log);

    if (how == QLatin1String("null")) {
        TimerManager::queueCall(m_registry, nullptr, __FILE__, __LINE__);
    } else {
        TimerManager::queueCall(m_registry, gone.get(), __FILE__, __LINE__);
    }
    const int nextId = TimerManager::queueCall(m_registry, &next, __FILE__, __LINE__);

    int shortTimer = 0;
    if (how == QLatin1String("held")) {
        Receiver ticking(QStringLiteral("ticking"), &m_log);
        shortTimer = TimerManager::startTimer(m_registry, &ticking, 100, __FILE__, __LINE__);
        gone->disconnect();
        gone.reset();
        // Stopping the last short timer restarts the queue at the gone head.
        TimerManager::stopTimer(m_registry, shortTimer);
    } else if (how == QLatin1String("unnoticed")) {
        // Its destroyed() never reaches the registry.
        gone->disconnect();
        gone.reset();
    }
    QTRY_COMPARE(next.count(nextId), 1);
    QCOMPARE(deliveredTo(m_log), QStringList{QStringLiteral("next")});
}

void TstTimerManager::destroyedShortTimerReleasesQueue()
{
    auto ticking = std::make_unique<Receiver>(QStringLiteral("ticking"), &m_log);
    Receiver queued(QStringLiteral("queued"), &m_log);
    const int timerId = TimerManager::startTimer(m_registry, ticking.get(), 50, __FILE__, __LINE__);
    const int callId = TimerManager::queueCall(m_registry, &queued, __FILE__, __LINE__);
    QTRY_VERIFY(ticking->count(timerId) >= 2);
    QCOMPARE(queued.count(callId), 0);

    // Its timer goes with it, and the queue moves on without a stop.
    ticking.reset();
    QTRY_COMPARE(queued.count(callId), 1);
}

void TstTimerManager::pendingFrontCallHoldsQueue()
{
    bool pending = true;
    int checks = 0;
    m_registry->setFrontCallPendingCheck([&] {
        ++checks;
        return pending;
    });
    Receiver r(QStringLiteral("r"), &m_log);
    const int callId = TimerManager::queueCall(m_registry, &r, __FILE__, __LINE__);

    // The head is re-armed every 20 ms while the answer is awaited.
    QTRY_VERIFY(checks >= 5);
    QCOMPARE(r.count(callId), 0);

    pending = false;
    QTRY_COMPARE(r.count(callId), 1);
}

void TstTimerManager::ownerlessRegistryIgnoresFrontCallCheck()
{
    // Without an owner there is no application that could await an answer.
    TimerManager registry(nullptr, 0);
    int checks = 0;
    registry.setFrontCallPendingCheck([&] {
        ++checks;
        return true;
    });
    Receiver r(QStringLiteral("r"), &m_log);
    const int callId = TimerManager::queueCall(&registry, &r, __FILE__, __LINE__);
    QTRY_COMPARE(r.count(callId), 1);
    QCOMPARE(checks, 0);
}

void TstTimerManager::ownerDestructionDeletesRegistry()
{
    QCOMPARE(m_registry->owner(), m_owner.get());
    QCOMPARE(m_registry->connectionNumber(), 7);
    m_owner.reset();
    QVERIFY(m_registry);
    QCOMPARE(m_registry->owner(), nullptr);
    QTRY_VERIFY(m_registry.isNull());
}

void TstTimerManager::destructionStopsTimers()
{
    Receiver r(QStringLiteral("r"), &m_log);
    const int id = TimerManager::startTimer(m_registry, &r, 5, __FILE__, __LINE__);
    TimerManager::queueCall(m_registry, &r, __FILE__, __LINE__);
    QTRY_VERIFY(r.count(id) >= 1);
    delete m_registry.data();

    const qsizetype delivered = m_log.size();
    QTest::qWait(60);
    QCOMPARE(m_log.size(), delivered);
}

void TstTimerManager::nullRegistry()
{
    Receiver r(QStringLiteral("r"), &m_log);
    QCOMPARE(TimerManager::startTimer(nullptr, &r, 5, __FILE__, __LINE__), 0);
    QCOMPARE(TimerManager::queueCall(nullptr, &r, __FILE__, __LINE__), 0);
    int id = 42;
    TimerManager::stopTimer(nullptr, id);
    QCOMPARE(id, 0);
    QCOMPARE(TimerManager::startTimer(m_registry, nullptr, 5, __FILE__, __LINE__), 0);
}

void TstTimerManager::registryDeletedByQueuedCall()
{
    // A call that ends the connection may delete the registry under it.
    Receiver r(QStringLiteral("r"), &m_log);
    Receiver other(QStringLiteral("other"), &m_log);
    r.onTimer = [&](int) {
        delete m_registry.data();
    };
    TimerManager::queueCall(m_registry, &r, __FILE__, __LINE__);
    TimerManager::queueCall(m_registry, &other, __FILE__, __LINE__);
    QTRY_VERIFY(m_registry.isNull());
    QTest::qWait(50);
    QCOMPARE(deliveredTo(m_log), QStringList{QStringLiteral("r")});
}

MOX_TEST_MAIN(TstTimerManager)
#include "tst_timermanager.moc"

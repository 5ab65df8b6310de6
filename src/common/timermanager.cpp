/*
 * Keeps Qt timers on behalf of other objects and runs deferred calls one at a time when the event
 * loop is idle. The timers run on the registry itself: timerEvent() looks the id up in m_timers
 * and hands the event to the receiver. Queued calls wait in m_queue behind a single 20 ms timer;
 * its expiry leads through stopTimer() to processQueue(), which posts probes until the first call
 * has two idle rounds and then runs it. Code that leaves m_headTimerId and m_pendingShortTimers
 * both at 0 has to go on to armQueueHead() or processQueue(), or the queue stalls.
 */
#include "common/timermanager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimerEvent>

#include <algorithm>
#include <climits>

namespace {

const int queueTimerInterval = 20;
// Inclusive: 100 counts as short, 101 does not. startTimer() and takeTimer() must apply the same
// test, or m_pendingShortTimers drifts.
const int shortTimerLimit = 100;
// No other event sent to a registry may use this type, as eventFilter() casts to UserEvent on the
// type alone.
const QEvent::Type probeEventType = QEvent::Type(3000);

// The idle probe: posted to the registry at the lowest priority; when two
// arrive with nothing dispatched in between, the event loop is idle.
class UserEvent : public QEvent
{
public:
    explicit UserEvent(int callId)
        : QEvent(probeEventType)
        , m_callId(callId)
    {}
    ~UserEvent() override;

    int callId() const { return m_callId; }

private:
    int m_callId;
};

UserEvent::~UserEvent() = default;

// Remembers the type of the event delivered before the current one on the GUI
// thread, through an application-wide event filter, so that a probe can tell
// whether anything else ran since the previous probe.
class DispatchRecorder : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Application filters run before an object's own, so when a registry's eventFilter()
        // handles a probe, m_current is already that probe and m_previous the event before it.
        m_previous = m_current;
        m_current = event->type();
        return false;
    }

    int previousEventType() const { return m_previous; }

private:
    int m_previous = 0;
    int m_current = 0;
};

// Becomes null when the application deletes the recorder, so that a registry under a later
// application installs a new one.
QPointer<DispatchRecorder> dispatchRecorder;

void ensureDispatchRecorder()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (dispatchRecorder || !app)
        return;
    dispatchRecorder = new DispatchRecorder(app);
    app->installEventFilter(dispatchRecorder);
}

int previousDispatchedEventType()
{
    // Without a recorder the answer 0 differs from the probe type, so no idle round is counted.
    return dispatchRecorder ? dispatchRecorder->previousEventType() : 0;
}

// Shared by every registry; GUI thread only.
int callIdCounter = -1;

} // namespace

TimerManager::TimerManager(QObject *owner, int connectionNumber)
    : m_owner(owner)
    , m_connectionNumber(connectionNumber)
{
    ensureDispatchRecorder();
    if (owner)
        connect(owner, &QObject::destroyed, this, &TimerManager::resetConnection);
}

TimerManager::~TimerManager()
{
    for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it) {
        if (it.value().timerId != 0)
            killTimer(it.value().timerId);
    }
}

// Counting down keeps call ids negative, apart from Qt's positive timer ids and from 0 for none.
// The counter starts at -1, so the first call gets -2; after INT_MIN, where subtracting would
// overflow, the ids go on at -1.
int TimerManager::nextCallId(int counter)
{
    return counter == INT_MIN ? -1 : counter - 1;
}

void TimerManager::setFrontCallPendingCheck(std::function<bool()> check)
{
    m_frontCallPending = std::move(check);
}

TimerManager::TimerEntry TimerManager::makeEntry(QObject *receiver, const char *sourceFile,
                                                 int line, int interval, bool queued)
{
    TimerEntry entry;
    entry.receiver = receiver;
    entry.receiverAddress = receiver;
    // The pointer is kept, not the text, so the text must outlive the entry, as a string literal
    // does.
    entry.sourceFile = sourceFile;
    entry.line = line;
    entry.interval = interval;
    entry.queued = queued;
    return entry;
}

QList<std::pair<QByteArray, int>> TimerManager::timerSources(const QObject *receiver) const
{
    QList<int> ids;
    for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it) {
        if (it->receiverAddress == receiver)
            ids.append(it.key());
    }
    // The hash yields its keys in no fixed order.
    std::sort(ids.begin(), ids.end());
    QList<std::pair<QByteArray, int>> sources;
    for (int id : ids) {
        const TimerEntry entry = m_timers.value(id);
        sources.append({QByteArray(entry.sourceFile), entry.line});
    }
    return sources;
}

int TimerManager::startTimer(TimerManager *registry, QObject *receiver, int interval,
                             const char *sourceFile, int line, bool queued)
{
    if (!registry || !receiver)
        return 0;
    TimerManager &r = *registry;

    TimerEntry entry = makeEntry(receiver, sourceFile, line, interval, queued);

    if (!queued && interval <= shortTimerLimit) {
        // A short timer holds the queue back until it is stopped.
        ++r.m_pendingShortTimers;
        // The queue's timer may already run. It is dropped here while its call stays in m_queue;
        // armQueueHead() starts a new one when the last short timer is gone.
        if (r.m_headTimerId > 0) {
            int headTimer = r.m_headTimerId;
            r.takeTimer(headTimer);
        }
    }

    // Direct, so that the entries are gone before the receiver's destruction goes on; unique, so
    // that many timers of one receiver share a connection.
    connect(receiver, &QObject::destroyed, registry, &TimerManager::obj_destroymap,
            Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));

    if (queued && (r.m_headTimerId != 0 || r.m_pendingShortTimers != 0))
        return 0;
    // The timer belongs to the registry, so its events arrive there and not at the receiver. The
    // name is qualified because the static startTimer() hides QObject's.
    const int id = r.QObject::startTimer(interval, Qt::CoarseTimer);
    if (id <= 0) {
        // Counted above before it existed; a timer that did not start must be uncounted, or the
        // count would not come back to 0.
        if (!queued && interval <= shortTimerLimit)
            --r.m_pendingShortTimers;
        return 0;
    }
    entry.timerId = id;
    r.m_timers.insert(id, entry);
    if (queued)
        r.m_headTimerId = id;
    return id;
}

int TimerManager::queueCall(TimerManager *registry, QObject *receiver, const char *sourceFile,
                            int line)
{
    if (!registry)
        return 0;
    TimerManager &r = *registry;

    // One connection per receiver; its destruction removes all its calls.
    if (receiver)
        connect(receiver, &QObject::destroyed, registry, &TimerManager::obj_destroylist,
                Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));

    TimerEntry entry = makeEntry(receiver, sourceFile, line, 0, true);
    // Gives 0 when the queue's timer already runs or a short timer holds the queue; the call is
    // queued all the same. A null receiver gets an id too, but dropDeadHeads() discards its call
    // once it is first.
    const int timerId = startTimer(registry, receiver, queueTimerInterval, sourceFile, line, true);
    entry.timerId = timerId > 0 ? timerId : 0;

    callIdCounter = nextCallId(callIdCounter);
    entry.callId = callIdCounter;
    r.m_queue.append(entry);
    return entry.callId;
}

void TimerManager::stopTimer(TimerManager *registry, int &id)
{
    if (!registry) {
        id = 0;
        return;
    }
    if (id == 0)
        return;
    TimerManager &r = *registry;
    if (id < 0) {
        r.cancelQueuedCall(id);
        return;
    }
    // Taking the queue's own timer moves the queue on. A plain timer matters to the queue when it
    // was the last short one: the count goes from 1 to 0 and the first call gets its timer again.
    const int shortBefore = r.m_pendingShortTimers;
    if (r.takeTimer(id))
        r.processQueue();
    else if (shortBefore == 1 && r.m_pendingShortTimers == 0)
        r.armQueueHead();
}

// Kills the timer, forgets its entry and undoes its effect on m_headTimerId and
// m_pendingShortTimers; returns whether it was the queue's. Restarting the queue is left to the
// caller. The id is zeroed even when unknown, so callers that still need the number pass a copy.
bool TimerManager::takeTimer(int &id)
{
    const int timerId = id;
    bool queued = false;
    const auto it = m_timers.constFind(timerId);
    if (it != m_timers.cend()) {
        const TimerEntry entry = it.value();
        m_timers.erase(it);
        queued = entry.queued;
        if (!entry.queued && entry.interval <= shortTimerLimit)
            --m_pendingShortTimers;
        // Every Qt timer of the registry is in the table; another id is not ours.
        killTimer(timerId);
    }
    if (m_headTimerId == timerId)
        m_headTimerId = 0;
    id = 0;
    return queued;
}

void TimerManager::cancelQueuedCall(int &id)
{
    for (qsizetype i = 0; i < m_queue.size(); ++i) {
        if (m_queue.at(i).callId != id)
            continue;
        int timerId = m_queue.at(i).timerId;
        if (timerId > 0 && timerId == m_headTimerId)
            takeTimer(timerId);
        m_queue.removeAt(i);
        break;
    }
    id = 0;
    // The cancelled call may have taken the queue's timer with it; if the timer still runs, this
    // starts no other.
    armQueueHead();
}

void TimerManager::timerEvent(QTimerEvent *event)
{
    const auto it = m_timers.constFind(event->timerId());
    if (it != m_timers.cend() && !it.value().queued && it.value().receiver) {
        // Straight to the receiver: not posted, not seen by its event filters.
        QObject *receiver = it.value().receiver;
        // The receiver may start or stop timers here, or delete the registry, so neither the
        // iterator nor a member is used afterwards.
        receiver->event(event);
        return;
    }
    // The queue's timer, a receiver that is gone, or a timer we no longer hold.
    int id = event->timerId();
    stopTimer(this, id);
}

void TimerManager::dropDeadHeads()
{
    // Dead receivers behind a live one stay until they come to the front. A dropped call takes the
    // queue's timer along if it was started for it, or m_headTimerId would go on blocking
    // processQueue().
    while (!m_queue.isEmpty() && !m_queue.first().receiver) {
        int timerId = m_queue.first().timerId;
        if (timerId > 0 && timerId == m_headTimerId)
            takeTimer(timerId);
        m_queue.removeFirst();
    }
}

// Starts the 20 ms timer of the first call whose receiver lives, unless the
// queue's timer already runs or a short timer holds the queue. Calls of
// receivers that are gone are dropped on the way, so one of them at the head
// never leaves the rest of the queue waiting.
void TimerManager::armQueueHead()
{
    dropDeadHeads();
    if (m_queue.isEmpty() || m_headTimerId != 0 || m_pendingShortTimers != 0)
        return;
    TimerEntry &head = m_queue.first();
    const int timerId =
        startTimer(this, head.receiver, queueTimerInterval, head.sourceFile, head.line, true);
    m_queue.first().timerId = timerId > 0 ? timerId : 0;
}

bool TimerManager::frontCallPending() const
{
    // The order matters: the check is not consulted without an owner, and an empty std::function
    // must not be called.
    return m_owner && m_frontCallPending && m_frontCallPending();
}

void TimerManager::postProbe(int priority)
{
    // Carries the id of the first call, so the queue must not be empty; if another call is first
    // on arrival, the probe counts for nothing.
    QCoreApplication::postEvent(this, new UserEvent(m_queue.first().callId), priority);
}

void TimerManager::processQueue()
{
    if (m_headTimerId > 0)
        return;
    dropDeadHeads();
    if (m_queue.isEmpty())
        return;
    const bool waitingForFrontCall = frontCallPending();
    TimerEntry &head = m_queue.first();
    // At best three probes in a row are needed: the first follows some other event and leaves 0
    // rounds, the second makes it 1, the third 2, which gets past this test. An event dispatched
    // in between sets the count back to 0.
    if (head.idleRounds <= 1) {
        if (!m_probePending) {
            m_probePending = true;
            installEventFilter(this);
            postProbe(INT_MIN);
            return;
        }
    } else if (m_pendingShortTimers <= 0 && !waitingForFrontCall) {
        runQueuedCall(head);
        return;
    }
    // Reached while a probe is still under way, or when an idle call is held back. A front call is
    // thus asked about again every 20 ms, and idleRounds is kept, so the call then runs without
    // new probes.
    armQueueHead();
}

void TimerManager::runQueuedCall(const TimerEntry &head)
{
    // Copied, as head refers into m_queue. The call leaves the queue before it runs, so an event
    // loop nested in the receiver cannot run it twice.
    const TimerEntry entry = head;
    m_queue.removeFirst();
    if (entry.receiver) {
        QPointer<TimerManager> self(this);
        QTimerEvent event(entry.callId);
        entry.receiver->event(&event);
        // The call may have ended the connection and deleted the registry.
        if (!self)
            return;
    }
    armQueueHead();
}

bool TimerManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != this)
        return false;
    if (event->type() == probeEventType) {
        const int callId = static_cast<UserEvent *>(event)->callId();
        // Filter and flag are cleared together, and before processQueue(), which may have to post
        // the next probe.
        removeEventFilter(this);
        m_probePending = false;
        if (!m_queue.isEmpty() && callId == m_queue.first().callId) {
            TimerEntry &head = m_queue.first();
            // Idle when the event before this probe was the previous probe.
            if (previousDispatchedEventType() == probeEventType)
                ++head.idleRounds;
            else
                head.idleRounds = 0;
            processQueue();
        }
        return true;
    }
    // Timer events that come while a probe is pending are handled here; returning true keeps them
    // from reaching timerEvent() a second time.
    if (event->type() == QEvent::Timer) {
        QPointer<TimerManager> self(this);
        timerEvent(static_cast<QTimerEvent *>(event));
        if (self && !m_queue.isEmpty())
            postProbe(0);
        return true;
    }
    return false;
}

void TimerManager::resetConnection(QObject *)
{
    // Without an owner frontCallPending() answers false. The deletion waits for the event loop, so
    // calls now on the stack can finish.
    m_owner = nullptr;
    deleteLater();
}

void TimerManager::obj_destroymap(QObject *object)
{
    const int shortBefore = m_pendingShortTimers;
    bool headTimerTaken = false;
    // Collected first, since takeTimer() erases from the table being walked.
    QList<int> ids;
    for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it) {
        if (it.value().receiverAddress == object)
            ids.append(it.key());
    }
    for (int id : std::as_const(ids)) {
        headTimerTaken |= (id == m_headTimerId);
        takeTimer(id);
    }
    // One receiver may hold several short timers, so the count can fall from 2 to 0 here, not just
    // from 1 as in stopTimer().
    if (headTimerTaken || (shortBefore > 0 && m_pendingShortTimers == 0))
        armQueueHead();
}

void TimerManager::obj_destroylist(QObject *object)
{
    bool removed = false;
    // The index moves on past entries that stay; removeAt() shifts the next entry into the place
    // of a removed one.
    for (qsizetype i = 0; i < m_queue.size();) {
        const TimerEntry &entry = m_queue.at(i);
        if (entry.receiverAddress != object) {
            ++i;
            continue;
        }
        int timerId = entry.timerId;
        if (timerId > 0 && timerId == m_headTimerId)
            takeTimer(timerId);
        m_queue.removeAt(i);
        removed = true;
    }
    if (removed)
        armQueueHead();
}

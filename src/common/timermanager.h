#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

class QTimerEvent;

// The timers and deferred calls of one connection's rendering. Every timer is
// recorded with the source file and line that started it and is never
// delivered to a receiver that is gone; a queued call runs, oldest first, only
// once the event loop has been seen idle, no timer of at most 100 ms runs and
// no front call awaits its answer.
//
// Receivers get a QTimerEvent through their event(): a plain timer with its
// positive id, a queued call with its negative call id. Callers keep the id,
// compare it in their timerEvent(), and pass it to stopTimer(), which zeroes
// it. A null registry is accepted everywhere and does nothing.
//
// GUI thread only.
class TimerManager : public QObject
{
    Q_OBJECT

public:
    // The owner's destruction schedules the registry's own deletion.
    TimerManager(QObject *owner, int connectionNumber);
    ~TimerManager() override;

    // A positive timer id, or 0 when receiver is null (or, for a queued start,
    // when the queue's timer already runs or a short timer holds the queue).
    static int startTimer(TimerManager *registry, QObject *receiver, int interval,
                          const char *sourceFile, int line, bool queued = false);
    // Queues one call of receiver; returns its (negative) call id.
    static int queueCall(TimerManager *registry, QObject *receiver, const char *sourceFile,
                         int line);
    // Stops a plain timer or cancels a queued call, and sets id to 0.
    static void stopTimer(TimerManager *registry, int &id);

    // Tells whether the owner's application waits for a front call's answer;
    // queued calls wait meanwhile. Consulted only while the owner lives.
    void setFrontCallPendingCheck(std::function<bool()> check);

    QObject *owner() const { return m_owner; }
    // Set while a message box of the owner runs its modal loop.
    bool isModalBoxOpen() const { return m_modalBoxOpen; }
    void setModalBoxOpen(bool open) { m_modalBoxOpen = open; }
    int connectionNumber() const { return m_connectionNumber; }

    // The source file and line that each running timer of receiver was
    // started with, in id order: what the debugging lists show of it.
    QList<std::pair<QByteArray, int>> timerSources(const QObject *receiver) const;

    // The call id that follows counter: one less, and -1 after the lowest int.
    static int nextCallId(int counter);

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void resetConnection(QObject *owner);
    void obj_destroymap(QObject *object);
    void obj_destroylist(QObject *object);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    struct TimerEntry
    {
        QPointer<QObject> receiver;
        // Identity only, never dereferenced: the guarded pointer of a plain
        // QObject reads null before its destroyed() signal arrives.
        const QObject *receiverAddress = nullptr;
        const char *sourceFile = nullptr;
        int line = 0;
        int interval = 0;
        int timerId = 0;
        int callId = 0;
        bool queued = false;
        int idleRounds = 0;
    };

    static TimerEntry makeEntry(QObject *receiver, const char *sourceFile, int line, int interval,
                                bool queued);
    bool takeTimer(int &id);
    void cancelQueuedCall(int &id);
    void processQueue();
    void runQueuedCall(const TimerEntry &entry);
    void dropDeadHeads();
    void armQueueHead();
    bool frontCallPending() const;
    void postProbe(int priority);

    QHash<int, TimerEntry> m_timers;
    QList<TimerEntry> m_queue;
    QPointer<QObject> m_owner;
    int m_connectionNumber = 0;
    int m_pendingShortTimers = 0;
    int m_headTimerId = 0;
    bool m_probePending = false;
    bool m_modalBoxOpen = false;
    std::function<bool()> m_frontCallPending;
};

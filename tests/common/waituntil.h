// Waiting for a condition while the event loop runs at full speed.
//
// QTest::qWaitFor handles one round of events and then sleeps 10 ms, so work
// that queues each step behind the one before (the browser engine's tasks,
// data handed between threads, chained timers) advances one step per sleep,
// and slower still on a loaded machine: a page that loads in 50 ms took
// seconds. Here each round waits only until the next event, a timer bounding
// the wait so that conditions outside the program are seen too.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

// True once the predicate holds, false when it did not within the timeout
// (milliseconds). Checked after every round of events, as QTest::qWaitFor
// does, and objects deleted later go in each round; no round runs when the
// predicate holds already.
template<typename Predicate>
[[nodiscard]] bool waitUntil(Predicate predicate, int timeout = 5000)
{
    if (predicate())
        return true;
    const QDeadlineTimer deadline(timeout, Qt::PreciseTimer);
    QTimer wake;
    wake.start(10);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (predicate())
            return true;
    } while (!deadline.hasExpired());
    return predicate();
}

#include "printsystem.h"

#include "cupslibrary.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace PrintSystem {

#ifdef PLPRINTING_HAVE_CUPS

namespace {
struct Deadline
{
    QElapsedTimer clock;
    int timeout;
    bool passed = false;
};

// libcups asks this whenever a wait of one second ends without data:
// nonzero waits on.
int waitOn(http_t *, void *data)
{
    auto *deadline = static_cast<Deadline *>(data);
    deadline->passed = deadline->clock.hasExpired(deadline->timeout);
    return deadline->passed ? 0 : 1;
}
} // namespace

Answer ask(int timeout)
{
    const CupsLibrary &cups = cupsLibrary();
    if (!cups.loaded)
        return Answer::Absent;
    Deadline deadline{QElapsedTimer(), timeout};
    deadline.clock.start();
    // A connection of our own: the shared one waits without a bound.
    http_t *http = cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                                     cups.cupsEncryption(), 1, timeout, nullptr);
    if (!http)
        return deadline.clock.hasExpired(timeout) ? Answer::Silent : Answer::Absent;
    cups.httpSetTimeout(http, 1.0, waitOn, &deadline);
    // The cheapest question every server answers, also with no printer.
    ipp_t *response = cups.cupsDoRequest(http, cups.ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    cups.httpClose(http);
    if (response) {
        cups.ippDelete(response);
        return Answer::Answered;
    }
    return deadline.passed || deadline.clock.hasExpired(timeout) ? Answer::Silent : Answer::Absent;
}

#else

Answer ask(int)
{
    // The toolkit asks the system itself where there is no CUPS.
    return Answer::Answered;
}

#endif

void askLater(QObject *context, std::function<void(Answer)> then)
{
    // The thread may outlive the context, and the program: it holds only
    // what it shares with the context, and ends within the bound.
    struct Shared
    {
        std::mutex mutex;
        QObject *context;
    };
    auto shared = std::make_shared<Shared>();
    shared->context = context;
    QObject::connect(context, &QObject::destroyed, [shared] {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->context = nullptr;
    });
    std::thread([shared, then = std::move(then)] {
        const Answer answer = ask();
        const std::lock_guard<std::mutex> lock(shared->mutex);
        // Posted while the context cannot go; Qt drops it if it goes later.
        if (shared->context)
            QMetaObject::invokeMethod(
                shared->context, [then, answer] { then(answer); }, Qt::QueuedConnection);
    }).detach();
}

namespace {
std::atomic<int> underWay{0};
} // namespace

void askBounded(QObject *context, std::function<void()> question, std::function<void(bool)> then,
                int timeout)
{
    struct Shared
    {
        std::mutex mutex;
        QObject *context;
        // Context's thread only.
        std::function<void(bool)> then;

        void tell(bool answered)
        {
            if (!then)
                return;
            // Its captures go here and now, not with the last holder.
            const auto call = std::move(then);
            then = nullptr;
            call(answered);
        }
    };
    auto shared = std::make_shared<Shared>();
    shared->context = context;
    shared->then = std::move(then);
    QObject::connect(context, &QObject::destroyed, [shared] {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->context = nullptr;
    });
    const std::weak_ptr<Shared> weak = shared;
    QTimer::singleShot(timeout, context, [weak] {
        if (const auto shared = weak.lock())
            shared->tell(false);
    });
    QElapsedTimer clock;
    clock.start();
    ++underWay;
    std::thread([shared, question = std::move(question), clock, timeout]() mutable {
        bool answered = ask(timeout) != Answer::Silent;
        if (answered)
            question();
        answered = answered && !clock.hasExpired(timeout);
        // What the question holds goes before the thread counts as ended.
        question = nullptr;
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            if (shared->context)
                QMetaObject::invokeMethod(
                    shared->context, [shared, answered] { shared->tell(answered); },
                    Qt::QueuedConnection);
        }
        --underWay;
    }).detach();
}

int questionsUnderWay()
{
    return underWay;
}

} // namespace PrintSystem

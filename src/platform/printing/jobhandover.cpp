#include "jobhandover.h"

#include "cupslibrary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace PrintSystem {

struct JobHandOver::State
{
    // Set before the thread starts, read-only after.
    JobTicket ticket;
    QElapsedTimer clock;
    int answerTimeout = 0;
    int timeout = 0;

    // When the system last moved: answered, took a block.
    std::atomic<qint64> moved{0};
    // The owner went, or the whole bound passed: nothing more is sent.
    std::atomic<bool> stop{false};
    // A wait on the system was given up.
    std::atomic<bool> stalled{false};

    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    // Null once the owner is gone.
    QObject *context = nullptr;

    // Context's thread only.
    std::function<void(JobOutcome, const QString &)> then;
    bool told = false;

    void move() { moved = clock.elapsed(); }

    // Whether a wait may go on.
    bool waitOn()
    {
        if (stop)
            return false;
        const qint64 now = clock.elapsed();
        if (now - moved > answerTimeout || now > timeout) {
            stalled = true;
            return false;
        }
        return true;
    }

    void tell(JobOutcome outcome, const QString &message)
    {
        if (told)
            return;
        told = true;
        // The owner may go inside.
        const auto call = then;
        call(outcome, message);
    }
};

namespace {

using Result = std::pair<JobOutcome, QString>;

#ifdef PLPRINTING_HAVE_CUPS

// libcups asks this whenever a wait ends without data: nonzero waits on.
int keepWaiting(http_t *, void *data)
{
    return static_cast<JobHandOver::State *>(data)->waitOn() ? 1 : 0;
}

// Create-Job as a request of our own on the bounded connection: libcups'
// cupsCreateJob first looks the printer up itself, and when that fails
// again on its own default connection, whose waits no bound reaches.
int createJob(const CupsLibrary &cups, http_t *http, const QByteArray &printer,
              const QByteArray &title, int count, cups_option_t *options,
              const QByteArray &resource)
{
    char uri[1024];
    cups.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                          cups.ippPort(), "/printers/%s", printer.constData());
    ipp_t *request = cups.ippNewRequest(IPP_OP_CREATE_JOB);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                      cups.cupsUser());
    if (!title.isEmpty())
        cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                          title.constData());
    cups.cupsEncodeOptions2(request, count, options, IPP_TAG_OPERATION);
    cups.cupsEncodeOptions2(request, count, options, IPP_TAG_JOB);
    // Takes the request.
    ipp_t *answer = cups.cupsDoRequest(http, request, resource.constData());
    if (!answer)
        return 0;
    int job = 0;
    if (cups.ippGetStatusCode(answer) <= IPP_STATUS_OK_EVENTS_COMPLETE)
        if (ipp_attribute_t *id = cups.ippFindAttribute(answer, "job-id", IPP_TAG_INTEGER))
            job = cups.ippGetInteger(id, 0);
    cups.ippDelete(answer);
    return job;
}

// Create-Job, the document in blocks, and its last block: a document left
// unfinished is never printed.
Result deliver(JobHandOver::State &state)
{
    const CupsLibrary &cups = cupsLibrary();
    if (!cups.loaded)
        return {JobOutcome::Refused, QCoreApplication::translate(
                                         "PrintSystem", "The printing system cannot be reached.")};
    QFile document(state.ticket.file);
    if (!document.open(QIODevice::ReadOnly))
        return {JobOutcome::Refused, document.errorString()};
    state.move();
    // A connection of our own: the shared one waits without a bound.
    http_t *http = cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                                     cups.cupsEncryption(), 1, state.answerTimeout, nullptr);
    if (!http) {
        if (state.clock.hasExpired(state.answerTimeout))
            return {JobOutcome::Silent, QString()};
        return {JobOutcome::Refused, QString::fromUtf8(cups.cupsLastErrorString())};
    }
    // Each wait ends after a quarter of a second, so that the bounds and a
    // stop take hold at once.
    cups.httpSetTimeout(http, 0.25, keepWaiting, &state);
    cups_option_t *options = nullptr;
    int count = 0;
    for (const auto &[name, value] : state.ticket.options)
        count = cups.cupsAddOption(name.constData(), value.constData(), count, &options);
    const QByteArray printer = state.ticket.printer.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray title = state.ticket.title.toUtf8();
    const QByteArray resource = "/printers/" + printer;

    const auto failure = [&]() -> Result {
        if (state.stalled || state.stop)
            return {JobOutcome::Silent, QString()};
        QString message = QString::fromUtf8(cups.cupsLastErrorString());
        if (cups.cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE || message.isEmpty())
            message = QCoreApplication::translate("PrintSystem", "It ended the connection.");
        return {JobOutcome::Refused, message};
    };
    int job = 0;
    const Result result = [&]() -> Result {
        state.move();
        job = createJob(cups, http, printer, title, count, options, resource);
        if (job <= 0)
            return failure();
        state.move();
        if (cups.cupsStartDocument(http, printer.constData(), job, title.constData(),
                                   CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
            return failure();
        char block[65536];
        for (;;) {
            if (state.stop)
                return failure();
            const qint64 n = document.read(block, sizeof block);
            if (n < 0)
                return {JobOutcome::Refused, document.errorString()};
            if (n == 0)
                break;
            if (cups.cupsWriteRequestData(http, block, size_t(n)) != HTTP_STATUS_CONTINUE)
                return failure();
            state.move();
        }
        if (state.stop)
            return failure();
        // The last, empty block ends the document; only the system's answer
        // to it says that it has the job (libcups' own ending takes a wait
        // given up for an answer).
        state.move();
        if (cups.httpWrite2(http, "", 0) < 0)
            return failure();
        ipp_t *answer = cups.cupsGetResponse(http, resource.constData());
        if (!answer)
            return failure();
        const ipp_status_t status = cups.ippGetStatusCode(answer);
        cups.ippDelete(answer);
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE)
            return failure();
        return {JobOutcome::Taken, QString()};
    }();
    // A job the system refused the document of goes; one that does not
    // answer is not asked again.
    if (result.first == JobOutcome::Refused && job > 0)
        cups.cupsCancelJob2(http, printer.constData(), job, 0);
    cups.cupsFreeOptions(count, options);
    cups.httpClose(http);
    return result;
}

#else

Result deliver(JobHandOver::State &)
{
    return {JobOutcome::Refused,
            QCoreApplication::translate("PrintSystem", "The printing system cannot be reached.")};
}

#endif

} // namespace

JobHandOver::JobHandOver(const JobTicket &ticket, QObject *context,
                         std::function<void(JobOutcome, const QString &)> then, int answerTimeout,
                         int timeout)
    : m_state(std::make_shared<State>())
{
    m_state->ticket = ticket;
    m_state->answerTimeout = answerTimeout;
    m_state->timeout = timeout;
    m_state->context = context;
    m_state->then = std::move(then);
    m_state->clock.start();
    const std::weak_ptr<State> weak = m_state;
    // Past the whole bound the job counts as not taken, whatever the thread
    // still waits for; it sends nothing more.
    QTimer::singleShot(timeout, context, [weak] {
        if (const auto state = weak.lock()) {
            state->stop = true;
            state->tell(JobOutcome::Silent, QString());
        }
    });
    // The thread holds only the state, so it may outlive this and the
    // context.
    std::thread([state = m_state] {
        const Result result = deliver(*state);
        const std::lock_guard<std::mutex> lock(state->mutex);
        state->done = true;
        state->ended.notify_all();
        if (!state->context)
            return;
        const std::weak_ptr<State> weak = state;
        // Posted while the owner cannot go; Qt drops it if the context goes.
        QMetaObject::invokeMethod(
            state->context,
            [weak, result] {
                if (const auto state = weak.lock())
                    state->tell(result.first, result.second);
            },
            Qt::QueuedConnection);
    }).detach();
}

JobHandOver::~JobHandOver()
{
    m_state->told = true;
    m_state->stop = true;
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->context = nullptr;
    // Each wait on the system ends within a quarter of a second; a system
    // that holds a write or its address lookup is not waited for.
    m_state->ended.wait_for(lock, std::chrono::seconds(1), [this] { return m_state->done; });
}

} // namespace PrintSystem

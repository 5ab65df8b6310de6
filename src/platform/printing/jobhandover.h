// Hands a finished document to the printing system on a thread of its own,
// with bounds: a printing system that takes the connection and then holds
// the job must not hold the program that prints.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class QObject;

namespace PrintSystem {

struct JobTicket
{
    // The queue; an instance after "/" is left out.
    QString printer;
    QString title;
    // A PDF file, read when the hand-over starts.
    QString file;
    // Job options as libcups takes them ("copies", "media", "sides", ...).
    QList<std::pair<QByteArray, QByteArray>> options;
};

enum class JobOutcome {
    Taken,   // the system has the whole document
    Refused, // the system said no, or could not be reached
    Silent,  // the system did not answer within a bound
};

// The longest the printing system gets for one answer, and for the whole
// hand-over of a document however long it is.
constexpr int jobAnswerTimeout = 10000;
constexpr int jobTimeout = 300000;

class JobHandOver
{
public:
    // Starts at once. then runs on context's thread with the outcome and
    // the system's message, once, unless this is gone first; past the whole
    // bound it runs with Silent whatever the thread still waits for.
    JobHandOver(const JobTicket &ticket, QObject *context,
                std::function<void(JobOutcome, const QString &)> then,
                int answerTimeout = jobAnswerTimeout, int timeout = jobTimeout);
    // Stops the hand-over: whatever the system has of the document is not
    // finished, so it prints nothing. Waits a moment for the thread, which
    // is left to end by itself after that.
    ~JobHandOver();

    JobHandOver(const JobHandOver &) = delete;
    JobHandOver &operator=(const JobHandOver &) = delete;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace PrintSystem

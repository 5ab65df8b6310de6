// Whether the printing system answers, asked with a bound and off the
// calling thread: the toolkit's printer calls wait for it without end, so a
// program asks here first and touches printers only once it has answered.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace PrintSystem {

enum class Answer {
    Answered, // it answered a request
    Absent,   // nothing to ask: no server, or it refused the connection
    Silent,   // it took the connection and did not answer within the bound
};

// The longest the printing system gets to answer one question.
constexpr int answerTimeout = 10000;

// Asks on the calling thread, waiting up to timeout milliseconds.
Answer ask(int timeout = answerTimeout);

// Asks on a thread of its own; then runs on context's thread, unless
// context is gone by then.
void askLater(QObject *context, std::function<void(Answer)> then);

} // namespace PrintSystem

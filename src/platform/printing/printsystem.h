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

// Asks, then runs question on the same thread of its own when the system
// answered: question may wait on the system as long as it likes (the
// toolkit's printer calls do). then runs on context's thread, unless context
// is gone, once: with true when question ended within timeout, false when
// the system did not answer or the bound passed first. A question that ends
// later is not waited for; what it holds goes with it, on its thread.
void askBounded(QObject *context, std::function<void()> question,
                std::function<void(bool answered)> then, int timeout = answerTimeout);

// Questions of askBounded whose thread has not ended.
int questionsUnderWay();

} // namespace PrintSystem

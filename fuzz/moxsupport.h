// For the targets that link moxcore: the application object that nodes and
// front ends need, quiet logging, and message boxes answered without being
// shown, the queued ones before the next input.
#pragma once

#include "exe-monitor/messageboxmanager.h"
#include "fuzzsupport.h"

#include <QApplication>

namespace fuzz {
// Nodes, widgets and message boxes want a QApplication; nothing is shown.
inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every refused message is logged through Qt: printing it would cost
    // more than parsing it.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static int argc = 1;
    static char name[] = "mox-fuzz";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// The button that the next boxes get.
inline QMessageBox::StandardButton &boxAnswer()
{
    static QMessageBox::StandardButton answer = QMessageBox::Ok;
    return answer;
}

inline int &boxesAnswered()
{
    static int count = 0;
    return count;
}

inline void installBoxAnswerer()
{
    MessageBoxManager::instance()->setAnswerer([](const MessageBoxManager::Request &) {
        ++boxesAnswered();
        return boxAnswer();
    });
}

// Queued boxes are shown one per tick of the manager's zero timer: tick until
// a pass answers none, so the queue does not grow from input to input.
inline void answerQueuedBoxes()
{
    int before;
    do {
        before = boxesAnswered();
        QCoreApplication::processEvents();
    } while (boxesAnswered() != before);
}

// Everything an input left behind goes before the next input.
inline void cleanUp()
{
    flushDeferredDeletes();
    answerQueuedBoxes();
    flushDeferredDeletes();
}

} // namespace fuzz

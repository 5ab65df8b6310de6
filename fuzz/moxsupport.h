// For the targets that link moxcore: the application object that nodes and
// front ends need, quiet logging, message boxes answered without being
// shown (the queued ones before the next input) and the bounds put on
// framed input.
#pragma once

#include "connection/cbeauiplugin.h"
#include "exe-monitor/messageboxmanager.h"
#include "fuzzsupport.h"

#include <QApplication>
#include <QtEndian>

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
    // Never destroyed: at exit Qt's own thread storage may already be gone,
    // and the pointer keeps it reachable for the leak check.
    static QApplication *app = new QApplication(argc, argv);
    Q_UNUSED(app);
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

// The worker sleeps after 100 deliveries within a second (its flood
// throttle): frames beyond this many only make the input slow.
inline constexpr int MaxFrames = 45;
// The plug-in still takes frames of up to 256 MB, a known fault being
// bounded there; until then frames that claim more than this are cut off
// here, or every such input costs a huge allocation.
inline constexpr quint32 MaxFrameLength = 1 << 20;

// The frames of a framed stream that the targets read: the first MaxFrames,
// up to the first that claims more than MaxFrameLength.
inline QByteArray boundedFrames(const QByteArray &stream)
{
    qsizetype at = 0;
    for (int frame = 0; frame < MaxFrames; ++frame) {
        if (stream.size() - at < CBEAUIPlugin::HeaderSize)
            return stream;
        const quint32 payload = qFromBigEndian<quint32>(stream.constData() + at);
        const quint32 plain = qFromBigEndian<quint32>(stream.constData() + at + 4);
        if (payload > MaxFrameLength || plain > MaxFrameLength)
            return stream.left(at);
        if (payload > quint32(stream.size() - at - CBEAUIPlugin::HeaderSize))
            return stream;
        at += CBEAUIPlugin::HeaderSize + qsizetype(payload);
    }
    return stream.left(at);
}

} // namespace fuzz

// Another program on the test screen that copies a text (TEXT, or TEXT
// COUNT times): it owns the X clipboard and the selection with it, prints
// "owned" once both are its own, and ends when its standard input does (a
// line or its end).
#include <QClipboard>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: clipboardowner TEXT [COUNT]\n");
        return 2;
    }
    const QString text =
        QString::fromLocal8Bit(argv[1]).repeated(argc == 3 ? std::atoi(argv[2]) : 1);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    clipboard->setText(text, QClipboard::Selection);
    // Owned once the X server says so.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (!clipboard->ownsClipboard() || !clipboard->ownsSelection())
            return;
        poll.stop();
        std::printf("owned\n");
        std::fflush(stdout);
    });
    poll.start(10);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    return app.exec();
}

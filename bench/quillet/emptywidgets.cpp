// The floor of quillet's start: a Qt Widgets program that says one line
// once its event loop runs, and does nothing else.

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTimer::singleShot(0, &app, [] {
        std::fputs("INFO: listening\n", stdout);
        std::fflush(stdout);
    });
    return QApplication::exec();
}

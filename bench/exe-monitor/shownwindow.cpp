// The floor of mox's start: a Qt Widgets program that shows one window of
// the Monitor's size and title with one line of text, and does nothing else.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ostrand Desktop Client - floor"));
    window.resize(546, 704);
    auto *text = new QLabel(QStringLiteral("Shortcuts Connections Terminals"), &window);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.setCentralWidget(text);
    window.show();
    return QApplication::exec();
}

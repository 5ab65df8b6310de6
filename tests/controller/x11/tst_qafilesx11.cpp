// The "qa" grab of the desktop on a real X server with a window manager:
// the whole screen as the server shows it, the application's window on it,
// checked against ImageMagick's import of the root window.
#include "../../common/isolatedhome.h"
#include "../qaapp.h"
#include "view/core/view.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <QtTest>

namespace {

const QByteArray tree =
    "om 1 {{an 0 UserInterface 0 {{name \"grab\"}{runtimeStatus \"interactive\"}} "
    "{{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {"
    "{Button 11 {{name \"save\"}{text \"Save\"}{actionActive \"1\"}{posX \"0\"}{posY \"0\"}"
    "{gridWidth \"8\"}} {}}}}}}}}}}}\n";

} // namespace

class TestQAFilesX11 : public QObject
{
    Q_OBJECT

private slots:
    void desktopIsTheScreen();
};

void TestQAFilesX11::desktopIsTheScreen()
{
    CFEAui::install();
    RecordingHost host;
    Listener listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
    host.port = listener.serverPort();
    QAApp app(listener.serverPort(), QStringLiteral("grab"), tree, 11);
    QVERIFY(app.fe);
    QWidget *button = app.view()->nodeById(11)->widget();
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(button->window()));
    QTest::qWait(300); // the window manager's frame settles

    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("desktop.png"));
    QCOMPARE(app.qa("grabwidgettofile", {str(QStringLiteral("desktop")), str(ours)}),
             statusReply(0));
    const QString theirs = dir.filePath(QStringLiteral("root.png"));
    QCOMPARE(QProcess::execute(QStringLiteral("import"),
                               {QStringLiteral("-window"), QStringLiteral("root"), theirs}),
             0);
    const QImage shot(ours);
    QCOMPARE(shot.size(), QImage(theirs).size());
    QCOMPARE(shot.size(), button->screen()->geometry().size());
    // The window is on it where the server shows it, on the black root.
    const QRect window = button->window()->geometry();
    int lit = 0;
    for (int y = window.top(); y <= window.bottom(); ++y)
        for (int x = window.left(); x <= window.right(); ++x)
            lit += (shot.pixel(x, y) & 0xffffff) != 0;
    QVERIFY2(lit > window.width() * window.height() / 2, qPrintable(QString::number(lit)));
    QCOMPARE(shot.pixel(window.right() + 40, window.bottom() + 40) & 0xffffff, 0u);
    QProcess compare;
    compare.start(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), ours,
                                              theirs, QStringLiteral("null:")});
    QVERIFY(compare.waitForFinished(30000));
    QCOMPARE(compare.readAllStandardError().trimmed(), QByteArray("0"));
}

MOX_ISOLATED_TEST_MAIN(TestQAFilesX11, QApplication)

#include "tst_qafilesx11.moc"

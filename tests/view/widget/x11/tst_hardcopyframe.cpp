// A hard copy of a main window that the window manager has framed: the
// picture covers the frame, with the icon in the drawn title bar and the
// client area below it.
#include "../../../common/isolatedhome.h"
#include "view/widget/hardcopier.h"
#include "view/widget/wmainwindow.h"

#include <QApplication>
#include <QPainter>
#include <QtTest>

// Shows a main window with a red icon and a blue client, grabs it and compares single pixels with
// the colours expected there. The test waits for the frame before it measures, since the icon and
// client positions are derived from the distance between frame and client area.
class TestHardCopyFrame : public QObject
{
    Q_OBJECT

private slots:
    void framedMainWindow();
};

void TestHardCopyFrame::framedMainWindow()
{
    QPixmap red(32, 32);
    red.fill(Qt::red);
    WMainWindow main(QStringLiteral("framed"));
    main.setWindowTitle(QStringLiteral("Invoices"));
    main.setWindowIcon(QIcon(red));
    auto *client = new QWidget;
    client->setAutoFillBackground(true);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, Qt::blue);
    client->setPalette(palette);
    main.setCentralWidget(client);
    main.resize(300, 200);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QTRY_VERIFY(main.frameGeometry().top() < main.geometry().top());

    const QRect frame = main.frameGeometry();
    // Zero or negative in both parts, as the client's corner lies inside the frame: a frame at
    // (10, 10) with its client at (11, 30) gives (-1, -20), so the title bar is 20 high.
    const QPoint offset = frame.topLeft() - main.geometry().topLeft();
    const QPixmap shot = grabWindowPixmap(&main);
    QCOMPARE(shot.deviceIndependentSize().toSize(), frame.size());
    const QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shot.devicePixelRatio();
    // Takes logical points counted from the frame's corner; at a ratio of 2, (150, 100) reads
    // pixel (300, 200).
    const auto at = [&](int x, int y) {
        return QColor(image.pixel(qRound(x * ratio), qRound(y * ratio)));
    };

    const QRect icon = captionIconRect(-offset.y());
    QVERIFY(icon.width() > 0);
    QCOMPARE(at(icon.center().x(), icon.center().y()), QColor(Qt::red));
    QCOMPARE(at(frame.width() - 2, 1), QColor(Qt::darkGray));
    QCOMPARE(at(-offset.x() + 150, -offset.y() + 100), QColor(Qt::blue));
}

MOX_ISOLATED_TEST_MAIN(TestHardCopyFrame, QApplication)
#include "tst_hardcopyframe.moc"

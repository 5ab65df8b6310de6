// The end bars of the arrow buttons, read from rendered images: the bar is
// what an end kind draws beyond its plain arrow, and it moves 2 pixels right
// and down while the button is pressed.
#include "view/widget/wtoolbuttonarrow.h"

#include <QApplication>
#include <QImage>
#include <QtTest>

namespace {

QImage rendered(WToolButtonArrow::ArrowTypeExt kind, bool down)
{
    WToolButtonArrow arrow(nullptr, WToolButtonArrow::NoArrow);
    arrow.setArrowTypeExt(kind);
    arrow.setDown(down);
    QImage image(arrow.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    arrow.render(&image);
    return image;
}

// The pixels an end kind adds to its plain arrow.
QRect barOf(WToolButtonArrow::ArrowTypeExt end, WToolButtonArrow::ArrowTypeExt plain, bool down)
{
    const QImage withBar = rendered(end, down);
    const QImage without = rendered(plain, down);
    QRect box;
    for (int y = 0; y < withBar.height(); ++y)
        for (int x = 0; x < withBar.width(); ++x)
            if (withBar.pixel(x, y) != without.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TestToolButtons : public QObject
{
    Q_OBJECT

private slots:
    void endBars_data();
    void endBars();
};

void TestToolButtons::endBars_data()
{
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("plain");
    QTest::addColumn<bool>("horizontal");
    using A = WToolButtonArrow;
    QTest::newRow("up") << int(A::UpArrowEnd) << int(A::UpArrow) << true;
    QTest::newRow("down") << int(A::DownArrowEnd) << int(A::DownArrow) << true;
    QTest::newRow("left") << int(A::LeftArrowEnd) << int(A::LeftArrow) << false;
    QTest::newRow("right") << int(A::RightArrowEnd) << int(A::RightArrow) << false;
}

void TestToolButtons::endBars()
{
    QFETCH(int, end);
    QFETCH(int, plain);
    QFETCH(bool, horizontal);
    const auto endKind = WToolButtonArrow::ArrowTypeExt(end);
    const auto plainKind = WToolButtonArrow::ArrowTypeExt(plain);
    const QRect released = barOf(endKind, plainKind, false);
    QVERIFY(!released.isEmpty());
    // A bar two pixels thick across the button.
    if (horizontal)
        QVERIFY(released.height() <= 3 && released.width() > released.height());
    else
        QVERIFY(released.width() <= 3 && released.height() > released.width());
    const QRect pressed = barOf(endKind, plainKind, true);
    QCOMPARE(pressed.topLeft(), released.topLeft() + QPoint(2, 2));
    QCOMPARE(pressed.size(), released.size());
}

QTEST_MAIN(TestToolButtons)
#include "tst_toolbuttons.moc"

// The on/off switch: clicks on the toggle and on the caption, the disabled
// look and the thumb read back from rendered images, and setChecked always
// telling its listeners.
#include "view/widget/wswitch.h"

#include "../../common/isolatedhome.h"

#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The thumb's centre: a circle as tall as the switch with its left edge at
// offset - 7.
// The switch drawn over white.
QImage rendered(Switch *toggle)
{
    QImage image(toggle->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    toggle->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QColor thumbCentre(Switch *toggle)
{
    const QImage image = rendered(toggle);
    const int h = toggle->height();
    return image.pixelColor(toggle->offset() - 7 + h / 2, h / 2);
}

} // namespace

class TestSwitch : public QObject
{
    Q_OBJECT

private slots:
    void clickToggles_data();
    void clickToggles();
    void disabledIgnoresClicksAndLooksFaint();
    void paintsStateColours();
    void narrowWidgetPullsThumbIn();
    void setCheckedAlwaysEmitsToggled();
};

void TestSwitch::clickToggles_data()
{
    QTest::addColumn<bool>("onCaption");
    QTest::newRow("toggle") << false;
    QTest::newRow("caption") << true;
}

void TestSwitch::clickToggles()
{
    QFETCH(bool, onCaption);
    WSwitch frame;
    frame.setText(QStringLiteral("Verbose"));
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    Switch *toggle = frame.switchButton();
    QWidget *target = onCaption ? static_cast<QWidget *>(frame.label()) : toggle;
    QSignalSpy toggled(&frame, &WSwitch::toggled);
    QSignalSpy clicked(&frame, &WSwitch::clicked);

    QTest::mouseClick(target, Qt::LeftButton);
    QVERIFY(toggle->isChecked());
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toBool(), true);
    QCOMPARE(toggled.size(), 1);
    QCOMPARE(toggled.at(0).at(0).toBool(), true);
    // The thumb moves to the right end within its short animation.
    QTRY_COMPARE(toggle->offset(), toggle->width() - 14);

    QTest::mouseClick(target, Qt::LeftButton);
    QVERIFY(!toggle->isChecked());
    QCOMPARE(clicked.size(), 2);
    QCOMPARE(clicked.at(1).at(0).toBool(), false);
    QTRY_COMPARE(toggle->offset(), 7);

    // Only the left button toggles.
    QTest::mouseClick(target, Qt::RightButton);
    QVERIFY(!toggle->isChecked());
    QCOMPARE(clicked.size(), 2);
}

void TestSwitch::disabledIgnoresClicksAndLooksFaint()
{
    WSwitch frame;
    frame.setText(QStringLiteral("Debug"));
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.setEnabled(false);
    Switch *toggle = frame.switchButton();
    QSignalSpy toggled(&frame, &WSwitch::toggled);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QTest::mouseClick(frame.label(), Qt::LeftButton);
    QVERIFY(!toggle->isChecked());
    QCOMPARE(toggled.size(), 0);

    QCOMPARE(thumbCentre(toggle), QColor(QStringLiteral("#BDBDBD")));
    // The track beside the thumb: black at opacity 0.12 over white.
    const QColor track = rendered(toggle).pixelColor(toggle->width() - 6, toggle->height() / 2);
    QVERIFY2(qAbs(track.red() - 224) <= 2, qPrintable(track.name()));
    QCOMPARE(track.red(), track.blue());
}

void TestSwitch::paintsStateColours()
{
    WSwitch frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    Switch *toggle = frame.switchButton();
    QCOMPARE(toggle->offset(), 7);
    QCOMPARE(thumbCentre(toggle), QColor(QStringLiteral("#d5d5d5")));

    toggle->setChecked(true);
    QCOMPARE(toggle->offset(), toggle->width() - 14);
    QCOMPARE(thumbCentre(toggle), QColor(QStringLiteral("#68a0f2")));
    // The left end of the track shows the on colour at half opacity.
    const QColor track = rendered(toggle).pixelColor(5, toggle->height() / 2);
    QVERIFY2(qAbs(track.red() - (0x68 + 255) / 2) <= 2, qPrintable(track.name()));
    QVERIFY2(qAbs(track.blue() - (0xf2 + 255) / 2) <= 2, qPrintable(track.name()));
    // Off, the track is black at opacity 0.38.
    toggle->setChecked(false);
    const QColor off = rendered(toggle).pixelColor(toggle->width() - 6, toggle->height() / 2);
    QVERIFY2(qAbs(off.green() - qRound(255 * 0.62)) <= 2, qPrintable(off.name()));

    // The frame's brush is the on colour.
    frame.setBrush(QColor(Qt::red));
    toggle->setChecked(true);
    QCOMPARE(thumbCentre(toggle), QColor(Qt::red));
}

void TestSwitch::narrowWidgetPullsThumbIn()
{
    Switch toggle;
    toggle.resize(40, 18);
    toggle.setChecked(true);
    QCOMPARE(toggle.offset(), 26);
    toggle.resize(24, 18);
    rendered(&toggle);
    QCOMPARE(toggle.offset(), 10);
}

void TestSwitch::setCheckedAlwaysEmitsToggled()
{
    WSwitch frame;
    QSignalSpy toggled(&frame, &WSwitch::toggled);
    frame.switchButton()->setChecked(false);
    QCOMPARE(toggled.size(), 1);
    QCOMPARE(toggled.at(0).at(0).toBool(), false);
    // A change: once by the state, once more in every case.
    frame.switchButton()->setChecked(true);
    QCOMPARE(toggled.size(), 3);
    QCOMPARE(toggled.at(2).at(0).toBool(), true);
}

MOX_TEST_MAIN(TestSwitch)
#include "tst_switch.moc"

// The decorative widgets and the tool buttons: the round hover button's
// square hint, the fading frame handing its opacity to its children, the
// tool button's image data and the tool bar button's push-button height.
#include "../../common/isolatedhome.h"
#include "view/widget/wfadingframe.h"
#include "view/widget/whoverbutton.h"
#include "view/widget/wtoolbarbutton.h"
#include "view/widget/wtoolbuttonarrow.h"

#include <QPainter>
#include <QPushButton>
#include <QtTest>

// Each slot builds its own widgets, so the tests share no state and do not depend on their order.
// Qt Test finds them as private slots through the meta-object, so a check has to be declared here
// to run at all.
class TestDecorativeWidgets : public QObject
{
    Q_OBJECT

private slots:
    void roundHoverButtonIsSquare();
    void hoverFollowsEnterAndLeave();
    void fadingFrameHandsOnItsOpacity();
    void transparentBorderStaysTransparent();
    void toolButtonKeepsItsImage();
    void toolBarButtonAsHighAsAPushButton();
    void arrowIsAToolButton();
};

void TestDecorativeWidgets::roundHoverButtonIsSquare()
{
    WHoverButton button;
    button.setText(QStringLiteral("A wide label"));
    const QSize plain = button.sizeHint();
    // Guards the comparison below: if the plain hint were already square, it would equal the round
    // hint even when the property did nothing.
    QVERIFY(plain.width() != plain.height());
    button.setProperty("round", true);
    // The width sets the side and the height is dropped, so a plain hint of 90 x 24 would become
    // 90 x 90.
    QCOMPARE(button.sizeHint(), QSize(plain.width(), plain.width()));
}

void TestDecorativeWidgets::hoverFollowsEnterAndLeave()
{
    WHoverButton button;
    // sendEvent delivers synchronously, so the state can be read on the next line, with no window
    // shown and no real mouse.
    QEvent enter(QEvent::HoverEnter);
    QCoreApplication::sendEvent(&button, &enter);
    QVERIFY(button.isHovered());
    QEvent leave(QEvent::HoverLeave);
    QCoreApplication::sendEvent(&button, &leave);
    QVERIFY(!button.isHovered());
}

void TestDecorativeWidgets::fadingFrameHandsOnItsOpacity()
{
    WFadingFrame frame;
    frame.resize(60, 40);
    frame.setBackgroundColor(Qt::red);
    auto *child = new WHoverButton(&frame);
    // Set by name, as a style sheet or an animation would do it. The child has to report the new
    // value without being touched itself.
    frame.setProperty("opacity", 0.5);
    QCOMPARE(child->opacity(), 0.5);
    QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A hidden child is not rendered, so the pixel read below comes from the frame alone.
    child->hide();
    // DrawChildren without DrawWindowBackground keeps the window background out of the image,
    // which would otherwise hide the frame's transparency.
    frame.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Opaque red at opacity 0.5 gives an alpha of about 255 * 0.5 = 127.5; the accepted range of
    // 120 to 135 leaves room for rounding.
    const int alpha = qAlpha(image.pixel(30, 20));
    QVERIFY2(alpha >= 120 && alpha <= 135, qPrintable(QString::number(alpha)));
}

void TestDecorativeWidgets::transparentBorderStaysTransparent()
{
    WFadingFrame frame;
    frame.resize(60, 40);
    frame.setBackgroundColor(Qt::transparent);
    frame.setBorderColor(Qt::transparent);
    frame.setOpacity(0.5);
    QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    frame.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The first pixel lies on the left edge, where a border would be drawn, the second in the
    // middle of the background. Opacity must scale the alpha of the colours, not replace it: 0 *
    // 0.5 stays 0.
    QCOMPARE(qAlpha(image.pixel(0, 20)), 0);
    QCOMPARE(qAlpha(image.pixel(30, 20)), 0);
}

void TestDecorativeWidgets::toolButtonKeepsItsImage()
{
    WToolButton button(nullptr, QStringLiteral("tb"));
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QPixmap pixmap(40, 20);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::blue);
    button.setPixmap(pixmap);
    // The icon size is in logical pixels: 40 x 20 device pixels at a ratio of 2.0 make 20 x 10.
    QCOMPARE(button.iconSize(), QSize(20, 10));
    QCOMPARE(button.property("pixmapPixelRatio").toDouble(), 2.0);
    button.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The style set through the Qt call has to show up in both text properties, and going back to
    // icons only has to clear the label flag again.
    QCOMPARE(button.property("textPosition").toInt(), 1);
    QVERIFY(button.property("usesTextLabel").toBool());
    button.setToolButtonStyle(Qt::ToolButtonIconOnly);
    QVERIFY(!button.property("usesTextLabel").toBool());
}

void TestDecorativeWidgets::toolBarButtonAsHighAsAPushButton()
{
    WToolBarButton button(nullptr, QStringLiteral("save"));
    button.setText(QStringLiteral("Save"));
    button.setToolButtonStyle(Qt::ToolButtonTextOnly);
    QPushButton push(QStringLiteral("Save"));
    // A difference of one pixel is tolerated, since the two hints come from different style
    // calculations.
    QVERIFY(button.sizeHint().height() >= push.sizeHint().height() - 1);
}

void TestDecorativeWidgets::arrowIsAToolButton()
{
    WToolButtonArrow arrow(nullptr, WToolButtonArrow::DownArrow);
    QVERIFY(qobject_cast<QToolButton *>(&arrow));
    // Code that looks for WToolButton with a cast passes over arrows, so it must not count on
    // finding them that way.
    QVERIFY(!qobject_cast<WToolButton *>(&arrow));
    // The extended type has no counterpart in Qt::ArrowType, so the button falls back to the plain
    // arrow of the same direction.
    arrow.setArrowTypeExt(WToolButtonArrow::UpArrowEnd);
    QCOMPARE(arrow.arrowType(), Qt::UpArrow);
}

// The .moc include below brings in the meta-object code of the Q_OBJECT class defined in this
// source file; without it the test does not link.
MOX_TEST_MAIN(TestDecorativeWidgets)
#include "tst_decorativewidgets.moc"

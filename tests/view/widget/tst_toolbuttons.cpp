// The end bars of the arrow buttons, read from rendered images: the bar is
// what an end kind draws beyond its plain arrow, and it moves 2 pixels right
// and down while the button is pressed. Tool-bar buttons against push
// buttons, and tool bars in a window that sizes itself.
#include "../../common/isolatedhome.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wtoolbar.h"
#include "view/widget/wtoolbarbutton.h"
#include "view/widget/wtoolbuttonarrow.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMetaProperty>
#include <QPixmap>
#include <QPushButton>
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
    void arrowPublishesItsKind();
    void toolBarButtonAsHighAsAPushButton_data();
    void toolBarButtonAsHighAsAPushButton();
    void toolBarsDoNotWidenTheirWindow();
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

// The kind is read through the meta-object as the enumeration, read-only;
// the arrow is a plain tool button without the image properties of the
// program's other tool buttons.
void TestToolButtons::arrowPublishesItsKind()
{
    WToolButtonArrow arrow(nullptr, WToolButtonArrow::DownArrow);
    const QMetaObject *meta = arrow.metaObject();
    QCOMPARE(meta->superClass(), &QToolButton::staticMetaObject);
    const QMetaProperty kind = meta->property(meta->indexOfProperty("arrowTypeExt"));
    QVERIFY(kind.isValid());
    QVERIFY(kind.isEnumType());
    QCOMPARE(kind.enumerator().name(), "ArrowTypeExt");
    QVERIFY(!kind.isWritable());
    QCOMPARE(arrow.property("arrowTypeExt").toString(), QStringLiteral("DownArrow"));
    arrow.setArrowTypeExt(WToolButtonArrow::RightArrowEnd);
    QCOMPARE(arrow.property("arrowTypeExt").value<WToolButtonArrow::ArrowTypeExt>(),
             WToolButtonArrow::RightArrowEnd);
    QCOMPARE(arrow.property("arrowTypeExt").toString(), QStringLiteral("RightArrowEnd"));
    for (const char *name : {"imageName", "pixMapData", "textLabel", "textPosition",
                             "pixmapPixelRatio", "usesTextLabel"})
        QVERIFY2(meta->indexOfProperty(name) < 0, name);
}

void TestToolButtons::toolBarButtonAsHighAsAPushButton_data()
{
    QTest::addColumn<int>("buttonStyle");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("iconSide");
    QTest::newRow("text only") << int(Qt::ToolButtonTextOnly) << "Save" << 0;
    QTest::newRow("small icon only") << int(Qt::ToolButtonIconOnly) << QString() << 8;
    QTest::newRow("text beside icon") << int(Qt::ToolButtonTextBesideIcon) << "Save" << 16;
    QTest::newRow("text under icon") << int(Qt::ToolButtonTextUnderIcon) << "Save" << 16;
}

void TestToolButtons::toolBarButtonAsHighAsAPushButton()
{
    QFETCH(int, buttonStyle);
    QFETCH(QString, text);
    QFETCH(int, iconSide);
    QIcon icon;
    if (iconSide > 0) {
        QPixmap picture(iconSide, iconSide);
        picture.fill(Qt::red);
        icon = QIcon(picture);
    }
    WToolBarButton button(nullptr, QStringLiteral("b"));
    button.setToolButtonStyle(Qt::ToolButtonStyle(buttonStyle));
    button.setText(text);
    button.setIcon(icon);
    if (iconSide > 0)
        button.setIconSize(QSize(iconSide, iconSide));
    QPushButton push(buttonStyle == Qt::ToolButtonIconOnly ? QString() : text);
    push.setIcon(icon);
    if (iconSide > 0)
        push.setIconSize(QSize(iconSide, iconSide));
    QVERIFY2(button.sizeHint().height() >= push.sizeHint().height(),
             qPrintable(QStringLiteral("%1 < %2")
                            .arg(button.sizeHint().height())
                            .arg(push.sizeHint().height())));
    // Never lower than the tool button itself would be.
    QToolButton plain;
    plain.setToolButtonStyle(Qt::ToolButtonStyle(buttonStyle));
    plain.setText(text);
    plain.setIcon(icon);
    if (iconSide > 0)
        plain.setIconSize(QSize(iconSide, iconSide));
    QVERIFY(button.sizeHint().height() >= plain.sizeHint().height());
    QCOMPARE(button.sizeHint().width(), plain.sizeHint().width());
}

// A tool bar much wider than the window's contents: the window's size hint
// leaves it out, while the bar itself still reports its real width.
void TestToolButtons::toolBarsDoNotWidenTheirWindow()
{
    WMainWindow main(QStringLiteral("w1"));
    auto *content = new QLabel(QStringLiteral("x"));
    content->setFixedSize(100, 50);
    main.setCentralWidget(content);
    const int before = main.sizeHint().width();
    auto *bar = new WToolBar(&main, NodePointer(), QStringLiteral("top"), 0, true);
    for (int i = 0; i < 40; ++i)
        bar->addAction(QStringLiteral("A long tool-bar entry %1").arg(i));
    main.addToolBar(bar);
    QVERIFY(bar->sizeHint().width() > 2000);
    QVERIFY2(main.sizeHint().width() < before + 100,
             qPrintable(QString::number(main.sizeHint().width())));
}

MOX_TEST_MAIN(TestToolButtons)
#include "tst_toolbuttons.moc"

#include "common/widgetutils.h"

#include "isolatedhome.h"

#include <QDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QToolTip>
#include <QtTest>

namespace {

// A widget whose own roles are none of the named ones, so each mask bit shows on its own.
QWidget *makeRoleWidget()
{
    auto *widget = new QWidget;
    widget->setBackgroundRole(QPalette::AlternateBase);
    widget->setForegroundRole(QPalette::BrightText);
    return widget;
}

const QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// Records the resize events a widget receives.
class ResizeRecorder : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            auto *resize = static_cast<QResizeEvent *>(event);
            received << qMakePair(watched->objectName(), resize->size());
            oldSizesInvalid = oldSizesInvalid && !resize->oldSize().isValid();
        }
        return false;
    }
    QList<QPair<QString, QSize>> received;
    bool oldSizesInvalid = true;
};

using Roles = QList<QPalette::ColorRole>;

// Every role keeps its colour but the changed ones, which take theirs in the given groups.
void comparePalettes(const QPalette &before, const QPalette &after,
                     const QHash<QPalette::ColorRole, QColor> &changes,
                     const QList<QPalette::ColorGroup> &changedGroups = {std::begin(kGroups),
                                                                         std::end(kGroups)})
{
    for (QPalette::ColorRole role :
         {QPalette::AlternateBase, QPalette::Window, QPalette::Base, QPalette::Button,
          QPalette::BrightText, QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        for (QPalette::ColorGroup group : kGroups) {
            const bool changed = changes.contains(role) && changedGroups.contains(group);
            QCOMPARE(after.color(group, role),
                     changed ? changes.value(role) : before.color(group, role));
        }
    }
}

QHash<QPalette::ColorRole, QColor> changesOf(const Roles &roles, const QColor &color)
{
    QHash<QPalette::ColorRole, QColor> changes;
    for (QPalette::ColorRole role : roles)
        changes.insert(role, color);
    return changes;
}

} // namespace

class TestWidgetUtils : public QObject
{
    Q_OBJECT

private slots:
    void backgroundColor_data();
    void backgroundColor();
    void backgroundColorFromPalette();
    void backgroundColorPainted();
    void foregroundColor_data();
    void foregroundColor();
    void colors_data();
    void colors();
    void backgroundPixmapPainted();
    void backgroundGradientPainted();
    void resetBackground();
    void gradientFromString_data();
    void gradientFromString();
    void layoutSpacing_data();
    void layoutSpacing();
    void layoutMargins_data();
    void layoutMargins();
    void resizeEvents();
    void buttonSizes();
    void capsLock_data();
    void capsLock();
    void childDialogs();
    void screensAndFonts();
};

void TestWidgetUtils::backgroundColor_data()
{
    QTest::addColumn<QVariant>("mask");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<Roles>("changed");
    QTest::addColumn<bool>("autoFill");

    const QColor red(Qt::red);
    const Roles all{QPalette::AlternateBase, QPalette::Window, QPalette::Base};
    QTest::newRow("no property") << QVariant() << red << all << true;
    QTest::newRow("all") << QVariant(128) << red << all << true;
    QTest::newRow("own role") << QVariant(1) << red << Roles{QPalette::AlternateBase} << true;
    QTest::newRow("window") << QVariant(2) << red << Roles{QPalette::Window} << true;
    QTest::newRow("base") << QVariant(4) << red << Roles{QPalette::Base} << true;
    QTest::newRow("window and base")
        << QVariant(6) << red << Roles{QPalette::Window, QPalette::Base} << true;
    QTest::newRow("foreground bits only") << QVariant(8 | 16) << red << Roles{} << true;
    QTest::newRow("transparent") << QVariant() << QColor(0, 0, 255, 0) << all << false;
    QTest::newRow("half transparent") << QVariant() << QColor(0, 0, 255, 1) << all << true;
    QTest::newRow("invalid") << QVariant() << QColor() << Roles{} << false;
}

void TestWidgetUtils::backgroundColor()
{
    QFETCH(QVariant, mask);
    QFETCH(QColor, color);
    QFETCH(Roles, changed);
    std::unique_ptr<QWidget> widget(makeRoleWidget());
    if (mask.isValid())
        widget->setProperty("bgRoleProperty", mask);
    widget->setAutoFillBackground(true);
    const QPalette before = widget->palette();

    setBackgroundColor(widget.get(), color);

    QTEST(widget->autoFillBackground(), "autoFill");
    comparePalettes(before, widget->palette(), changesOf(changed, color));
}

void TestWidgetUtils::backgroundColorFromPalette()
{
    std::unique_ptr<QWidget> widget(makeRoleWidget());
    QPalette start = widget->palette();
    start.setColor(QPalette::Text, Qt::green);
    widget->setProperty("bgRoleProperty", 2);
    setBackgroundColor(widget.get(), Qt::red, &start);
    QCOMPARE(widget->palette().color(QPalette::Text), QColor(Qt::green));
    QCOMPARE(widget->palette().color(QPalette::Window), QColor(Qt::red));
}

void TestWidgetUtils::backgroundColorPainted()
{
    QWidget parent;
    parent.resize(40, 40);
    parent.setPalette(QPalette(Qt::white));
    parent.setAutoFillBackground(true);
    auto *child = new QWidget(&parent);
    child->setGeometry(10, 10, 20, 20);
    setBackgroundColor(child, QColor(200, 0, 0));
    QImage image = parent.grab().toImage();
    QCOMPARE(image.pixelColor(15, 15), QColor(200, 0, 0));
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));

    setBackgroundColor(child, QColor());
    image = parent.grab().toImage();
    QCOMPARE(image.pixelColor(15, 15), QColor(Qt::white));
}

void TestWidgetUtils::foregroundColor_data()
{
    QTest::addColumn<QVariant>("mask");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<Roles>("changed");

    const QColor blue(Qt::blue);
    const Roles all{QPalette::BrightText, QPalette::Text, QPalette::WindowText,
                    QPalette::ButtonText};
    QTest::newRow("no property") << QVariant() << blue << all;
    QTest::newRow("all") << QVariant(128) << blue << all;
    QTest::newRow("own role") << QVariant(8) << blue << Roles{QPalette::BrightText};
    QTest::newRow("text") << QVariant(16) << blue << Roles{QPalette::Text};
    QTest::newRow("window text") << QVariant(32) << blue << Roles{QPalette::WindowText};
    QTest::newRow("button text") << QVariant(64) << blue << Roles{QPalette::ButtonText};
    QTest::newRow("background bits only") << QVariant(1 | 2 | 4) << blue << Roles{};
    QTest::newRow("invalid") << QVariant() << QColor() << Roles{};
}

void TestWidgetUtils::foregroundColor()
{
    QFETCH(QVariant, mask);
    QFETCH(QColor, color);
    QFETCH(Roles, changed);
    std::unique_ptr<QWidget> widget(makeRoleWidget());
    if (mask.isValid())
        widget->setProperty("fgRoleProperty", mask);
    const QPalette before = widget->palette();

    setForegroundColor(widget.get(), color);
    comparePalettes(before, widget->palette(), changesOf(changed, color));
}

void TestWidgetUtils::colors_data()
{
    QTest::addColumn<QVariant>("bgMask");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<Roles>("changed"); // roles that take a new colour in the active group
    QTest::addColumn<bool>("autoFill");

    const QColor fg(Qt::blue);
    const QColor bg(Qt::yellow);
    const QColor clear(0, 0, 0, 0);
    const Roles fgRoles{QPalette::BrightText, QPalette::Text, QPalette::WindowText,
                        QPalette::ButtonText};
    const Roles bgRoles{QPalette::AlternateBase, QPalette::Window, QPalette::Base};
    QTest::newRow("both") << QVariant() << fg << bg << fgRoles + bgRoles << true;
    QTest::newRow("transparent keeps Base")
        << QVariant() << QColor() << clear << Roles{QPalette::AlternateBase, QPalette::Window}
        << true;
    QTest::newRow("window only") << QVariant(2) << QColor() << bg << Roles{QPalette::Window}
                                 << true;
    QTest::newRow("base only") << QVariant(4) << QColor() << bg << Roles{QPalette::Base} << true;
    QTest::newRow("foreground, no background") << QVariant() << fg << QColor() << fgRoles << false;
    QTest::newRow("neither") << QVariant() << QColor() << QColor() << Roles{} << false;
}

void TestWidgetUtils::colors()
{
    QFETCH(QVariant, bgMask);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    QFETCH(Roles, changed);
    std::unique_ptr<QWidget> widget(makeRoleWidget());
    if (bgMask.isValid())
        widget->setProperty("bgRoleProperty", bgMask);
    widget->setAutoFillBackground(true);
    const QPalette before = widget->palette();

    setColors(widget.get(), foreground, background, QPalette::Active);

    QTEST(widget->autoFillBackground(), "autoFill");
    const Roles fgRoles{QPalette::BrightText, QPalette::Text, QPalette::WindowText,
                        QPalette::ButtonText};
    QHash<QPalette::ColorRole, QColor> changes;
    for (QPalette::ColorRole role : changed)
        changes.insert(role, fgRoles.contains(role) ? foreground : background);
    comparePalettes(before, widget->palette(), changes, {QPalette::Active});
}

void TestWidgetUtils::backgroundPixmapPainted()
{
    // Two-colour stripes show that the pixmap is tiled, not a single colour.
    QPixmap tile(4, 4);
    tile.fill(Qt::green);
    {
        QPainter painter(&tile);
        painter.fillRect(0, 0, 2, 4, Qt::magenta);
    }
    QWidget widget;
    widget.resize(12, 12);
    setBackgroundPixmap(&widget, tile);
    QVERIFY(widget.autoFillBackground());
    for (QPalette::ColorRole role : {widget.backgroundRole(), QPalette::Base, QPalette::Window})
        QCOMPARE(widget.palette().brush(QPalette::Inactive, role).texture().cacheKey(),
                 tile.cacheKey());
    const QImage image = widget.grab().toImage();
    for (int x = 0; x < 12; ++x)
        QCOMPARE(image.pixelColor(x, 6), QColor(x % 4 < 2 ? Qt::magenta : Qt::green));

    QWidget other;
    setBackgroundPixmap(&other, QPixmap());
    QVERIFY(!other.autoFillBackground());
}

void TestWidgetUtils::backgroundGradientPainted()
{
    QWidget widget;
    widget.resize(10, 101);
    widget.setAutoFillBackground(true);
    setBackgroundGradient(
        &widget, ::gradientFromString(QStringLiteral("linear|top|bottom"), Qt::black, Qt::white));
    const QImage image = widget.grab().toImage();
    QVERIFY(qGray(image.pixel(5, 0)) < 10);
    QVERIFY(qGray(image.pixel(5, 100)) > 245);
    QVERIFY(qAbs(qGray(image.pixel(5, 50)) - 128) < 10);
    for (int y = 0; y < 101; y += 10)
        QCOMPARE(image.pixel(0, y), image.pixel(9, y)); // vertical: rows are uniform

    const QPalette before = widget.palette();
    setBackgroundGradient(&widget, QGradient());
    QCOMPARE(widget.palette(), before);
}

void TestWidgetUtils::resetBackground()
{
    std::unique_ptr<QWidget> widget(makeRoleWidget());
    setBackgroundColor(widget.get(), Qt::red);
    setForegroundColor(widget.get(), Qt::blue);
    resetBackgroundColor(widget.get());
    const QPalette application = QApplication::palette(widget.get());
    for (QPalette::ColorGroup group : kGroups) {
        for (QPalette::ColorRole role : {QPalette::AlternateBase, QPalette::Base, QPalette::Window})
            QCOMPARE(widget->palette().color(group, role), application.color(group, role));
        QCOMPARE(widget->palette().color(group, QPalette::Text), QColor(Qt::blue));
    }
}

void TestWidgetUtils::gradientFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<QPointF>("first");  // start or centre
    QTest::addColumn<QPointF>("second"); // final stop, or (radius, 0)

    const int none = QGradient::NoGradient;
    QTest::newRow("vertical") << "linear|top|bottom" << int(QGradient::LinearGradient)
                              << QPointF(0.5, 0) << QPointF(0.5, 1);
    QTest::newRow("diagonal") << "linear|topleft|bottomright" << int(QGradient::LinearGradient)
                              << QPointF(0, 0) << QPointF(1, 1);
    QTest::newRow("right to left") << "linear|right|left" << int(QGradient::LinearGradient)
                                   << QPointF(1, 0.5) << QPointF(0, 0.5);
    QTest::newRow("corners") << "linear|topright|bottomleft" << int(QGradient::LinearGradient)
                             << QPointF(1, 0) << QPointF(0, 1);
    QTest::newRow("unknown position") << "linear|middle|Bottom" << int(QGradient::LinearGradient)
                                      << QPointF(0, 0) << QPointF(0, 0);
    QTest::newRow("radial") << "radial|center|0.75" << int(QGradient::RadialGradient)
                            << QPointF(0.5, 0.5) << QPointF(0.75, 0);
    QTest::newRow("radial bad radius")
        << "radial|top|wide" << int(QGradient::RadialGradient) << QPointF(0.5, 0) << QPointF(0, 0);
    QTest::newRow("two parts") << "linear|top" << none << QPointF() << QPointF();
    QTest::newRow("four parts") << "linear|top|bottom|left" << none << QPointF() << QPointF();
    QTest::newRow("capital L") << "Linear|top|bottom" << none << QPointF() << QPointF();
    QTest::newRow("other kind") << "conical|top|bottom" << none << QPointF() << QPointF();
    QTest::newRow("empty") << "" << none << QPointF() << QPointF();
}

void TestWidgetUtils::gradientFromString()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(QPointF, first);
    QFETCH(QPointF, second);
    const QGradient gradient = ::gradientFromString(text, Qt::red, Qt::blue);
    QCOMPARE(int(gradient.type()), type);
    if (type == QGradient::NoGradient)
        return;
    QCOMPARE(gradient.coordinateMode(), QGradient::ObjectBoundingMode);
    const QGradientStops stops{{0, QColor(Qt::red)}, {1, QColor(Qt::blue)}};
    QCOMPARE(gradient.stops(), stops);
    if (type == QGradient::LinearGradient) {
        const auto &linear = static_cast<const QLinearGradient &>(gradient);
        QCOMPARE(linear.start(), first);
        QCOMPARE(linear.finalStop(), second);
    } else {
        const auto &radial = static_cast<const QRadialGradient &>(gradient);
        QCOMPARE(radial.center(), first);
        QCOMPARE(radial.radius(), second.x());
    }
}

void TestWidgetUtils::layoutSpacing_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("spacing"); // -1: the style's own
    QTest::newRow("minimal") << "minimal" << 1;
    QTest::newRow("MINIMAL") << "MINIMAL" << 1;
    QTest::newRow("system wins") << "system minimal" << -1;
    QTest::newRow("System") << "mySystem" << -1;
    QTest::newRow("compact") << "compact" << 3;
    QTest::newRow("empty") << "" << 3;
}

void TestWidgetUtils::layoutSpacing()
{
    QFETCH(QString, style);
    QFETCH(int, spacing);
    QWidget widget;
    auto *layout = new QHBoxLayout(&widget);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *first = new QWidget;
    auto *second = new QWidget;
    first->setFixedSize(10, 10);
    second->setFixedSize(10, 10);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch();
    QWidget probe;
    const int styleDefault = (new QHBoxLayout(&probe))->spacing();
    layout->setSpacing(7);

    applyLayoutSpacing(layout, style);

    const int expected = spacing == -1 ? styleDefault : spacing;
    QCOMPARE(layout->spacing(), expected);
    widget.resize(100, 10);
    layout->activate();
    QCOMPARE(second->x() - first->geometry().right() - 1, expected);
}

void TestWidgetUtils::layoutMargins_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QList<int>>("given");
    QTest::addColumn<QList<int>>("expected"); // -1: the style's own margin

    QTest::newRow("system keeps all")
        << "system" << QList<int>{-1, 5, -1, 0} << QList<int>{-1, 5, -1, 0};
    QTest::newRow("minimal") << "Minimal" << QList<int>{-1, 5, -2, 0} << QList<int>{1, 5, 1, 0};
    QTest::newRow("default") << "" << QList<int>{-1, -1, 8, -1} << QList<int>{3, 3, 8, 3};
    QTest::newRow("system beats minimal")
        << "minimal system" << QList<int>{2, 2, 2, 2} << QList<int>{2, 2, 2, 2};
}

void TestWidgetUtils::layoutMargins()
{
    QFETCH(QString, style);
    QFETCH(QList<int>, given);
    QFETCH(QList<int>, expected);
    QWidget widget;
    auto *layout = new QGridLayout(&widget);
    auto *child = new QWidget;
    layout->addWidget(child);
    QWidget probe;
    const QMargins styleMargins = (new QGridLayout(&probe))->contentsMargins();

    applyLayoutMargins(layout, style, given[0], given[1], given[2], given[3]);

    const QMargins margins = layout->contentsMargins();
    QCOMPARE(margins.left(), expected[0] < 0 ? styleMargins.left() : expected[0]);
    QCOMPARE(margins.top(), expected[1] < 0 ? styleMargins.top() : expected[1]);
    QCOMPARE(margins.right(), expected[2] < 0 ? styleMargins.right() : expected[2]);
    QCOMPARE(margins.bottom(), expected[3] < 0 ? styleMargins.bottom() : expected[3]);
    widget.resize(100, 100);
    layout->activate();
    QCOMPARE(child->geometry().topLeft(), QPoint(margins.left(), margins.top()));
    QCOMPARE(child->geometry().right(), 99 - margins.right());
    QCOMPARE(child->geometry().bottom(), 99 - margins.bottom());
}

void TestWidgetUtils::resizeEvents()
{
    QWidget top;
    top.setObjectName(QStringLiteral("top"));
    top.resize(50, 40);
    auto *pending = new QWidget(&top);
    pending->setObjectName(QStringLiteral("pending"));
    pending->resize(20, 10);
    auto *grandchild = new QWidget(pending);
    grandchild->setObjectName(QStringLiteral("grandchild"));
    grandchild->resize(5, 5);
    auto *window = new QWidget(&top, Qt::Window);
    window->setObjectName(QStringLiteral("window"));
    auto *done = new QWidget(&top);
    done->setObjectName(QStringLiteral("done"));
    done->setAttribute(Qt::WA_PendingResizeEvent, false);

    ResizeRecorder recorder;
    for (QWidget *widget : {&top, pending, grandchild, window, done})
        widget->installEventFilter(&recorder);

    sendResizeEvents(&top, false);
    QCOMPARE(recorder.received, (QList<QPair<QString, QSize>>{{"top", QSize(50, 40)}}));

    recorder.received.clear();
    sendResizeEvents(&top, true);
    QCOMPARE(recorder.received,
             (QList<QPair<QString, QSize>>{
                 {"top", QSize(50, 40)}, {"pending", QSize(20, 10)}, {"grandchild", QSize(5, 5)}}));
    // Once delivered they are no longer pending.
    recorder.received.clear();
    sendResizeEvents(&top, true);
    QCOMPARE(recorder.received, (QList<QPair<QString, QSize>>{{"top", QSize(50, 40)}}));
    QVERIFY(recorder.oldSizesInvalid);
}

void TestWidgetUtils::buttonSizes()
{
    QPushButton button;
    const int iconMetric = button.style()->pixelMetric(QStyle::PM_ButtonIconSize, nullptr, &button);
    QFont tiny = button.font();
    tiny.setPixelSize(2);
    button.setFont(tiny);
    QCOMPARE(buttonHeightHint(&button), iconMetric);
    QFont large = button.font();
    large.setPixelSize(iconMetric * 3);
    button.setFont(large);
    QCOMPARE(buttonHeightHint(&button), QFontMetrics(large).height());
    QVERIFY(buttonHeightHint(&button) > iconMetric);

    QPixmap pixmap(33, 20);
    pixmap.setDevicePixelRatio(2);
    setButtonIconSize(&button, pixmap);
    QCOMPARE(button.iconSize(), QSize(16, 10));
    setButtonIconSize(&button, QPixmap(24, 12));
    QCOMPARE(button.iconSize(), QSize(24, 12));
}

void TestWidgetUtils::capsLock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("warn");
    QTest::newRow("a with shift") << "a" << true << true;
    QTest::newRow("A without shift") << "A" << false << true;
    QTest::newRow("a without shift") << "a" << false << false;
    QTest::newRow("A with shift") << "A" << true << false;
    QTest::newRow("digit") << "1" << false << false;
    QTest::newRow("digit with shift") << "1" << true << false;
    QTest::newRow("non-ASCII letter") << QString(QChar(0xe9)) << true << false;
    QTest::newRow("two letters") << "ab" << true << false;
    QTest::newRow("no text") << "" << true << false;
}

void TestWidgetUtils::capsLock()
{
    QFETCH(QString, text);
    QFETCH(bool, shift);
    QFETCH(bool, warn);
    QWidget window;
    auto *field = new QWidget(&window);
    field->setGeometry(20, 40, 100, 20);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Start from the opposite state so that each row shows a change.
    const QKeyEvent warnKey(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("a"));
    const QKeyEvent plainKey(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    capsLockWarning(warn ? &plainKey : &warnKey, field);
    QTRY_COMPARE(QToolTip::isVisible(), !warn);

    const QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown,
                          shift ? Qt::ShiftModifier : Qt::NoModifier, text);
    capsLockWarning(&event, field);
    QTRY_COMPARE(QToolTip::isVisible(), warn);
    if (warn)
        QCOMPARE(QToolTip::text(), QStringLiteral("WARNING: Caps Lock is on!"));
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestWidgetUtils::childDialogs()
{
    QWidget top;
    auto *panel = new QWidget(&top);
    auto *label = new QLabel(panel);
    auto *outer = new QDialog(panel);
    auto *inner = new QDialog(outer);
    outer->show();
    QSignalSpy outerFinished(outer, &QDialog::finished);
    QSignalSpy innerFinished(inner, &QDialog::finished);
    std::unique_ptr<QDialog> ownOuter(outer);
    std::unique_ptr<QDialog> ownInner(inner);

    detachChildDialogs(&top);

    QCOMPARE(outer->parent(), nullptr);
    QCOMPARE(inner->parent(), nullptr);
    QVERIFY(outer->isWindow());
    QVERIFY(!outer->isVisible());
    QCOMPARE(outer->result(), int(QDialog::Rejected));
    QCOMPARE(outerFinished.size(), 1);
    QCOMPARE(outerFinished.at(0).at(0).toInt(), int(QDialog::Rejected));
    QCOMPARE(innerFinished.size(), 1);
    QCOMPARE(label->parent(), panel);
    QVERIFY(top.findChildren<QDialog *>().isEmpty());
}

void TestWidgetUtils::screensAndFonts()
{
    // The offscreen platform has one screen.
    QVERIFY(!hasMultipleScreens());

    const QStringList &families = fontFamilies();
    QStringList expected = QFontDatabase::families();
    for (QString &family : expected)
        family = family.toLower();
    QCOMPARE(families, expected);
    QCOMPARE(&fontFamilies(), &families);
}

MOX_TEST_MAIN(TestWidgetUtils)
#include "tst_widgetutils.moc"

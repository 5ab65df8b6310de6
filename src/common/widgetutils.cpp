/*
 * Sets colours, brushes, spacing, sizes and styles of widgets through independent functions;
 * widgets and layouts passed in must not be null unless a function tests for it. The colour
 * functions copy a palette, change some roles and set it back, the roles being chosen by bit masks
 * kept on the widget as dynamic properties. Pixmaps, gradients and resetBackgroundColor() pass
 * over those masks. gradientFromString() makes what setBackgroundGradient() takes, and turns an
 * unreadable text into a gradient that function ignores.
 */
#include "widgetutils.h"

#include "common/keywords.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QHash>
#include <QKeyEvent>
#include <QLayout>
#include <QLinearGradient>
#include <QPixmap>
#include <QPointer>
#include <QRadialGradient>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>

namespace {

// Dynamic properties that hold the masks. Both share one numbering: bits 0 to 2 are read for
// backgrounds, bits 3 to 6 for foregrounds.
const char *const kBackgroundRoles = "bgRoleProperty";
const char *const kForegroundRoles = "fgRoleProperty";
// Bit 7, above the bits of the single roles: when set, the lower bits no longer matter.
constexpr int kAllRoles = 128;

int roleMask(const QWidget *widget, const char *property)
{
    // The roles are a dynamic property: without any, no meta-object walk.
    if (widget->dynamicPropertyNames().isEmpty())
        return kAllRoles;
    // A value that does not convert to a number gives 0, which selects no role at all.
    const QVariant value = widget->property(property);
    return value.isValid() ? value.toInt() : kAllRoles;
}

bool selects(int mask, int bit)
{
    // A mask of 5 has bits 0 and 2 and selects the widget's own background role and Base; 24 has
    // bits 3 and 4 and selects its own foreground role and Text.
    return (mask & kAllRoles) || (mask & (1 << bit));
}

QList<QPalette::ColorRole> foregroundRoles(const QWidget *widget)
{
    const int mask = roleMask(widget, kForegroundRoles);
    QList<QPalette::ColorRole> roles;
    // The widget's own role may be one of the fixed ones below; it is then listed twice, and the
    // same brush is set again.
    if (selects(mask, 3))
        roles << widget->foregroundRole();
    if (selects(mask, 4))
        roles << QPalette::Text;
    if (selects(mask, 5))
        roles << QPalette::WindowText;
    if (selects(mask, 6))
        roles << QPalette::ButtonText;
    return roles;
}

// Brushes set here cover the background whatever the widget's role mask says.
void setBackgroundBrush(QWidget *widget, const QBrush &brush)
{
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {widget->backgroundRole(), QPalette::Base, QPalette::Window})
        palette.setBrush(role, brush);
    widget->setPalette(palette);
}

void sendResizeEvent(QWidget *widget)
{
    // The invalid old size stands for a widget that had none before. Clearing the attribute keeps
    // Qt from sending the event again when the widget is shown.
    QResizeEvent event(widget->size(), QSize());
    QCoreApplication::sendEvent(widget, &event);
    widget->setAttribute(Qt::WA_PendingResizeEvent, false);
}

void sendPendingResizeEvents(QWidget *widget)
{
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        // A child with nothing pending is passed over together with everything below it.
        if (!child || child->isWindow() || !child->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        // Parent before children: its handler may lay them out, and their own events should report
        // the sizes that result.
        sendResizeEvent(child);
        sendPendingResizeEvents(child);
    }
}

int styleSpacing(const QString &style)
{
    // Pixels, used for the gap between items and for margins left unset.
    return style.contains(Keyword::spacingMinimal, Qt::CaseInsensitive) ? 1 : 3;
}

} // namespace

QList<QPalette::ColorRole> backgroundRoles(const QWidget *widget)
{
    const int mask = roleMask(widget, kBackgroundRoles);
    QList<QPalette::ColorRole> roles;
    if (selects(mask, 0))
        roles << widget->backgroundRole();
    if (selects(mask, 1))
        roles << QPalette::Window;
    if (selects(mask, 2))
        roles << QPalette::Base;
    return roles;
}

void setBackgroundColor(QWidget *widget, const QColor &color, const QPalette *palette)
{
    // No colour means no filling. The palette is not touched, so a colour set earlier stays in it.
    if (!color.isValid()) {
        widget->setAutoFillBackground(false);
        return;
    }
    QPalette result = palette ? *palette : widget->palette();
    for (QPalette::ColorRole role : backgroundRoles(widget))
        result.setBrush(role, color);
    // A fully transparent colour goes into the palette but is not painted.
    widget->setAutoFillBackground(color.alpha() != 0);
    widget->setPalette(result);
}

void setForegroundColor(QWidget *widget, const QColor &color)
{
    if (!color.isValid())
        return;
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : foregroundRoles(widget))
        palette.setBrush(role, color);
    widget->setPalette(palette);
}

// Changes a single colour group, where setBackgroundColor() and setForegroundColor() change all of
// them. An invalid colour leaves its roles alone; an invalid background also turns the filling
// off.
void setColors(QWidget *widget, const QColor &foreground, const QColor &background,
               QPalette::ColorGroup group)
{
    QPalette palette = widget->palette();
    if (foreground.isValid()) {
        for (QPalette::ColorRole role : foregroundRoles(widget))
            palette.setBrush(group, role, foreground);
    }
    if (background.isValid()) {
        widget->setAutoFillBackground(true);
        const int mask = roleMask(widget, kBackgroundRoles);
        if (selects(mask, 0))
            palette.setBrush(group, widget->backgroundRole(), background);
        // Bit 2 does not make Base fully transparent. A widget whose own background role is Base
        // has already got the colour through bit 0.
        if (selects(mask, 2) && background.alpha() != 0)
            palette.setBrush(group, QPalette::Base, background);
        if (selects(mask, 1))
            palette.setBrush(group, QPalette::Window, background);
    } else {
        widget->setAutoFillBackground(false);
        if (!foreground.isValid())
            return;
    }
    widget->setPalette(palette);
}

void setBackgroundPixmap(QWidget *widget, const QPixmap &pixmap)
{
    setBackgroundBrush(widget, QBrush(pixmap));
    // A null pixmap leaves the filling flag as it was.
    if (!pixmap.isNull())
        widget->setAutoFillBackground(true);
}

void setBackgroundGradient(QWidget *widget, const QGradient &gradient)
{
    // The result of gradientFromString() for a text it cannot read: the present background stays.
    if (gradient.type() == QGradient::NoGradient)
        return;
    setBackgroundBrush(widget, QBrush(gradient));
}

void resetBackgroundColor(QWidget *widget)
{
    // Copied group by group, so that the disabled look stays apart from the active one. setColor()
    // puts in plain colours, so a pixmap or gradient goes as well; foreground roles and the
    // filling flag stay.
    const QPalette application = QApplication::palette(widget);
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role :
             {widget->backgroundRole(), QPalette::Base, QPalette::Window})
            palette.setColor(group, role, application.color(group, role));
    }
    widget->setPalette(palette);
}

void sendResizeEvents(QWidget *widget, bool recursive)
{
    // The widget gets its event whether or not one is pending; its children must have one pending.
    sendResizeEvent(widget);
    if (recursive)
        sendPendingResizeEvents(widget);
}

void applyLayoutSpacing(QLayout *layout, const QString &style)
{
    // Tested first, so it wins when the style names both spacings. With -1 the layout takes its
    // gap from its parent layout or the style.
    if (style.contains(Keyword::spacingSystem, Qt::CaseInsensitive))
        layout->setSpacing(-1);
    else
        layout->setSpacing(styleSpacing(style));
}

void applyLayoutMargins(QLayout *layout, const QString &style, int left, int top, int right,
                        int bottom)
{
    // With system spacing, negative margins go through to the layout, which then uses its own
    // default.
    if (!style.contains(Keyword::spacingSystem, Qt::CaseInsensitive)) {
        const int fallback = styleSpacing(style);
        // The pointers change the parameters themselves. With a fallback of 3, the margins -1, 0,
        // 5, -1 become 3, 0, 5, 3: a 0 is a real margin, a negative value an unset one.
        for (int *value : {&left, &top, &right, &bottom}) {
            if (*value < 0)
                *value = fallback;
        }
    }
    layout->setContentsMargins(left, top, right, bottom);
}

int buttonHeightHint(const QWidget *widget)
{
    const int iconSize = widget->style()->pixelMetric(QStyle::PM_ButtonIconSize, nullptr, widget);
    // Frame and padding are not included.
    return qMax(iconSize, widget->fontMetrics().height());
}

void setButtonIconSize(QAbstractButton *button, const QPixmap &pixmap)
{
    // Pixmaps are measured in device pixels, icons in logical ones: 64 at a ratio of 2 gives 32.
    // Fractions are cut off, so 33 gives 16.
    const qreal ratio = pixmap.devicePixelRatio();
    button->setIconSize(QSize(int(pixmap.width() / ratio), int(pixmap.height() / ratio)));
}

void capsLockWarning(const QKeyEvent *event, QWidget *widget)
{
    const QString text = event->text();
    // Other keys, such as digits, tell nothing about Caps Lock; they hide a warning shown before.
    if (text.size() == 1 && text.at(0).unicode() < 128 && text.at(0).isLetter()) {
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        // Shift and Caps Lock cancel each other out, so a lower-case letter with Shift, or an
        // upper-case one without it, means that Caps Lock is on.
        if (text.at(0).isLower() == shift) {
            // At the right edge, half a height above the top: (200, -15) for a widget of 200 by
            // 30.
            const QPoint corner(widget->width(), -widget->height() / 2);
            QToolTip::showText(
                widget->mapToGlobal(corner),
                QCoreApplication::translate("WidgetUtils", "WARNING: Caps Lock is on!"), widget);
            return;
        }
    }
    QToolTip::hideText();
}

void detachChildDialogs(QWidget *widget)
{
    const QList<QDialog *> dialogs = widget->findChildren<QDialog *>();
    for (QDialog *dialog : dialogs) {
        // Without the parent, the dialog is not deleted along with it. The flags are passed again
        // because setParent() with a parent alone drops the window type. reject() then ends a
        // running exec().
        dialog->setParent(nullptr, dialog->windowFlags());
        dialog->reject();
    }
}

void removeEventFilterBelow(QObject *object, QObject *filter)
{
    if (!object || !filter)
        return;
    object->removeEventFilter(filter);
    // Reaches all levels below the object as they are now; children added later are not covered.
    // Removing a filter that was not installed does nothing.
    const QList<QObject *> children = object->findChildren<QObject *>();
    for (QObject *child : children)
        child->removeEventFilter(filter);
}

bool hasMultipleScreens()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The siblings include the screen itself, so a single screen gives 1.
    return screen && screen->virtualSiblings().size() > 1;
}

const QStringList &fontFamilies()
{
    // Built on the first call, so fonts added later are missing. Names to look up must be in lower
    // case too.
    static const QStringList families = [] {
        QStringList list = QFontDatabase::families();
        for (QString &family : list)
            family = family.toLower();
        return list;
    }();
    return families;
}

QPointF gradientPoint(const QString &name)
{
    // Fractions of the painted area, x to the right and y down. An unknown name, or one in upper
    // case, gives (0, 0), the same as topleft.
    static const QHash<QString, QPointF> points = {
        {QStringLiteral("topleft"), {0, 0}},     {QStringLiteral("top"), {0.5, 0}},
        {QStringLiteral("topright"), {1, 0}},    {QStringLiteral("right"), {1, 0.5}},
        {QStringLiteral("bottomright"), {1, 1}}, {QStringLiteral("bottom"), {0.5, 1}},
        {QStringLiteral("bottomleft"), {0, 1}},  {QStringLiteral("left"), {0, 0.5}},
        {QStringLiteral("center"), {0.5, 0.5}},
    };
    return points.value(name, QPointF(0, 0));
}

QGradient gradientFromString(const QString &text, const QColor &c1, const QColor &c2)
{
    // Kind, start, then end or radius: linear|top|bottom runs from (0.5, 0) to (0.5, 1), and
    // radial|center|0.5 has its centre at (0.5, 0.5) and a radius of 0.5. A radius that is not a
    // number reads as 0.
    const QStringList parts = text.split(u'|');
    if (parts.size() != 3)
        return QGradient();
    QGradient gradient;
    if (parts.at(0) == QLatin1String("linear"))
        gradient = QLinearGradient(gradientPoint(parts.at(1)), gradientPoint(parts.at(2)));
    else if (parts.at(0) == QLatin1String("radial"))
        gradient = QRadialGradient(gradientPoint(parts.at(1)), parts.at(2).toDouble());
    else
        return QGradient();
    // The points are fractions of the filled object; in the default mode they would be taken as
    // logical coordinates, about one pixel apart.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, c1);
    gradient.setColorAt(1, c2);
    return gradient;
}

QStyle *styleByName(const QString &name)
{
    // The application owns the styles, as it owns the one QApplication::setStyle
    // is given: they are deleted with it, and made anew should another follow.
    static QHash<QString, QPointer<QStyle>> styles;
    // An entry may hold null, because its style was deleted or the name could not be created;
    // creation is then tried again.
    const auto found = styles.constFind(name);
    if (found != styles.constEnd() && found.value())
        return found.value();
    QStyle *style = QStyleFactory::create(name);
    if (style) {
        style->setObjectName(name);
        style->setParent(QCoreApplication::instance());
    }
    // The key is the name as spelled, so two spellings that differ in case hold two separate
    // styles.
    styles.insert(name, style);
    return style;
}

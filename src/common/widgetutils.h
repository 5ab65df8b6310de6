#pragma once

// Shared ways of applying the runtime's presentation attributes (colours, background images
// and gradients, spacing, margins) to widgets, so that every widget class treats them alike.
//
// A widget narrows which palette roles a colour touches through two int properties:
// "bgRoleProperty" (1 own background role, 2 Window, 4 Base, 128 all three) and
// "fgRoleProperty" (8 own foreground role, 16 Text, 32 WindowText, 64 ButtonText, 128 all
// four). A widget without the property gets all roles.

#include <QGradient>
#include <QPalette>

class QAbstractButton;
class QColor;
class QKeyEvent;
class QLayout;
class QObject;
class QPixmap;
class QPointF;
class QStyle;
#include <QStringList>
class QWidget;

// The roles setBackgroundColor gives the colour, as "bgRoleProperty" says.
QList<QPalette::ColorRole> backgroundRoles(const QWidget *widget);
void setBackgroundColor(QWidget *widget, const QColor &color, const QPalette *palette = nullptr);
void setForegroundColor(QWidget *widget, const QColor &color);
void setColors(QWidget *widget, const QColor &foreground, const QColor &background,
               QPalette::ColorGroup group);
void setBackgroundPixmap(QWidget *widget, const QPixmap &pixmap);
void setBackgroundGradient(QWidget *widget, const QGradient &gradient);
void resetBackgroundColor(QWidget *widget);

// Delivers resize events now instead of when the widget is first shown.
void sendResizeEvents(QWidget *widget, bool recursive);

// "system" keeps the style's values; "minimal" uses 1 pixel, anything else 3.
void applyLayoutSpacing(QLayout *layout, const QString &style);
void applyLayoutMargins(QLayout *layout, const QString &style, int left, int top, int right,
                        int bottom);

int buttonHeightHint(const QWidget *widget);
void setButtonIconSize(QAbstractButton *button, const QPixmap &pixmap);

// Call on every key press in a password field.
void capsLockWarning(const QKeyEvent *event, QWidget *widget);

// Takes every dialog below the widget out of its tree and rejects it, so that nothing modal
// outlives the widget.
void detachChildDialogs(QWidget *widget);

// Takes the filter off the object and every object below it. A widget whose
// children die after its own destructor ran calls it there: the filter must
// not see their last events through an owner that is half gone.
void removeEventFilterBelow(QObject *object, QObject *filter);

bool hasMultipleScreens();
// Names of all installed font families in lower case, listed once per process.
const QStringList &fontFamilies();

// Point of a gradient position name ("top", "bottomleft", ...) in the unit box.
QPointF gradientPoint(const QString &name);
// "linear|from|to" or "radial|centre|radius", from c1 to c2 across the object's bounding box;
// anything else gives a gradient of the NoGradient kind.
QGradient gradientFromString(const QString &text, const QColor &c1, const QColor &c2);

// A style made by the toolkit's factory, once per name; null for unknown
// names. Owned by the application and deleted with it.
QStyle *styleByName(const QString &name);

// What the two proxy styles share: the focused display-array text frame, the
// blue focus rectangle, and the choice of style at start-up.
#pragma once

#include <QStyle>

class QPainter;
class QStyleOption;
class QWidget;

namespace ProxyStyleSupport {

// Answers whether the widget is the text edit of a display array. The
// start-up installs isDisplayArrayTextEdit; without a test no frame counts
// as a display-array frame.
using DisplayArrayTest = bool (*)(const QWidget *widget);
void setDisplayArrayTest(DisplayArrayTest test);
// A WTextEdit whose field controller still exists and has a node whose
// effective dialog type is "DisplayArray".
bool isDisplayArrayTextEdit(const QWidget *widget);

// The generic frame of a focused, enabled text edit of a display array.
bool isDisplayArrayTextFrame(QStyle::PrimitiveElement element, const QStyleOption *option,
                             const QWidget *widget);

// A focused, read-only line-edit frame.
bool isFocusedReadOnlyLineEdit(QStyle::PrimitiveElement element, const QStyleOption *option);

// The 1 pixel "#1638cf" rectangle inside the option's rectangle; the pen is
// restored, the brush left alone.
void drawFocusRectangle(const QStyleOption *option, QPainter *painter);

// Sets the application style to "windowsvista" and wraps it, or the XP style,
// in the matching proxy; other styles are left as they are.
void installApplicationStyle();

} // namespace ProxyStyleSupport

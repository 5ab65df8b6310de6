// One notch of the mouse wheel sent through the operating system, for test
// scripts whose widgets must see a wheel that did not come from the toolkit.
#pragma once

#include <QPoint>
#include <QString>

namespace PlatformWheel {

// direction: "down", "up", "left" or "right"; any other sends nothing.
// global: where the pointer stands. False when nothing could be sent (no
// window system that takes input from programs).
bool send(const QPoint &global, const QString &direction);

} // namespace PlatformWheel

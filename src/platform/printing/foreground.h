#pragma once

class QWidget;

namespace Foreground {
// Makes the window the foreground window with the keyboard focus, even when
// another program's window has it.
void bringToFront(QWidget *window);
} // namespace Foreground

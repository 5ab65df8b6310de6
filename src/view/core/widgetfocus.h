// The one place where the client moves the keyboard focus. Callers pass their
// own source file and line, so that a lost focus can be traced to them.
#pragma once

#include <Qt>

class QWidget;

// Gives target the focus with reason. Widgets of the test-automation remote
// control are left alone; a field's line edit takes the focus only while its
// form element asks for it. The target is remembered as the last widget asked
// to take the focus. A null target is reported as an error.
void setWidgetFocus(QWidget *target, Qt::FocusReason reason, const char *file, int line);

// The ACCESSIBILITY record of a widget whose accessible name or description
// the client set: where it was set, the widget and the texts.
#pragma once

class QString;
class QWidget;

// " FILE:LINE - OBJECTNAME", then " - accessibleName: '...'" and
// " - accessibleDescription: '...'" for the texts that are not null.
void writeAccessibilityRecord(const QWidget *widget, const QString &name,
                              const QString &description, const char *file, int line);

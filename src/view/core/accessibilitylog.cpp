/*
 * Builds one log line for a widget's accessible texts and hands it to the connection host; without
 * a host or a widget nothing is written.
 */
#include "view/core/accessibilitylog.h"

#include "common/logmessage.h"
#include "connection/connectionhost.h"

#include <QWidget>

void writeAccessibilityRecord(const QWidget *widget, const QString &name,
                              const QString &description, const char *file, int line)
{
    ConnectionHost *host = ConnectionHost::instance();
    if (!host || !widget)
        return;
    const QLatin1String path(file);
    // Only the file's last path part is logged: in "src/a/b.cpp" the last slash is at 5, so the
    // slice starts at 6; without a slash, -1 + 1 keeps the whole text.
    QString text = QStringLiteral(" %1:%2 - %3")
                       .arg(path.sliced(path.lastIndexOf(QLatin1Char('/')) + 1),
                            QString::number(line), widget->objectName());
    if (!name.isNull())
        text += QStringLiteral(" - accessibleName: '%1'").arg(name);
    if (!description.isNull())
        text += QStringLiteral(" - accessibleDescription: '%1'").arg(description);
    host->writeLog(
        LogMessage(LogMessage::Accessibility, LogMessage::Lowest, QStringLiteral("-1"), text));
}

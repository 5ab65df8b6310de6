/*
 * Lists a menu's actions as one string, with separators and states marked.
 */
#include "view/widget/wtopmenugroup.h"

WTopMenuGroup::WTopMenuGroup(const QString &title, QWidget *parent)
    : QMenu(title, parent)
{}

QString WTopMenuGroup::items() const
{
    QStringList entries;
    const QList<QAction *> all = actions();
    for (const QAction *action : all) {
        // Suffixes add up in a fixed order: a hidden, disabled "Save" reads
        // "Save!hidden!disabled". A separator can carry them too.
        QString entry = action->isSeparator() ? QStringLiteral("SEPARATOR") : action->text();
        if (!action->isVisible())
            entry += QLatin1String("!hidden");
        if (!action->isEnabled())
            entry += QLatin1String("!disabled");
        if (action->isChecked())
            entry += QLatin1String("!checked");
        entries << entry;
    }
    return entries.join(QLatin1Char('|'));
}

// The menu of one TopMenuGroup in one window; test automation reads its
// entries through "items".
#pragma once

#include <QMenu>

class WTopMenuGroup : public QMenu
{
    Q_OBJECT
    Q_PROPERTY(QString items READ items)

public:
    WTopMenuGroup(const QString &title, QWidget *parent);

    // Every entry in order: "SEPARATOR" or its text, then "!hidden",
    // "!disabled", "!checked" as they apply; joined by "|".
    QString items() const;
};

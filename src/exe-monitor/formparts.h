// The small pieces the Monitor's hand-built forms are made of: named
// widgets, flat groups and the designer's default spacers.
#pragma once

#include <QGroupBox>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QWidget>

namespace FormParts {

// Object names are what style sheets, tests and the QA tools find.
template<typename W>
W *make(QWidget *parent, const char *name)
{
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

inline QGroupBox *flatGroup(QWidget *parent, const char *name)
{
    auto *group = make<QGroupBox>(parent, name);
    group->setFlat(true);
    return group;
}

inline QSpacerItem *vStretch()
{
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

inline QSpacerItem *hStretch(int width = 40)
{
    return new QSpacerItem(width, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace FormParts

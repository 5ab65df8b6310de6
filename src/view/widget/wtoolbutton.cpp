/*
 * Extends QToolButton with image details; setPixmap() sets icon, icon size and pixel ratio
 * together, while the image name and description are set separately by the caller.
 */
#include "view/widget/wtoolbutton.h"

#include "common/widgetutils.h"

#include <QPixmap>

WToolButton::WToolButton(QWidget *parent)
    : QToolButton(parent)
{}

WToolButton::WToolButton(QWidget *parent, const QString &name)
    : QToolButton(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
}

WToolButton::~WToolButton() = default;

void WToolButton::setPixmap(const QPixmap &pixmap)
{
    setIcon(QIcon(pixmap));
    setButtonIconSize(this, pixmap);
    m_pixmapPixelRatio = pixmap.devicePixelRatio();
}

void WToolButton::initStyleOption(QStyleOptionToolButton *option) const
{
    QToolButton::initStyleOption(option);
}

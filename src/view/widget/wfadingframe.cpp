/*
 * Multiplies the alpha of both colours by the opacity at paint time, so the stored colours keep
 * their own alpha. The setters repaint at once.
 */
#include "view/widget/wfadingframe.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionFrame>

namespace {

// An alpha of 0.5 at opacity 0.5 gives 0.25.
QColor withOpacity(QColor color, double opacity)
{
    if (color.alpha() != 0)
        color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

WFadingFrame::WFadingFrame(QWidget *parent, Qt::WindowFlags flags)
    : QFrame(parent, flags)
{
    const QPalette palette = QApplication::palette();
    m_backgroundColor = palette.color(QPalette::Current, QPalette::Light);
    m_borderColor = palette.color(QPalette::Current, QPalette::Shadow);
}

WFadingFrame::~WFadingFrame() = default;

void WFadingFrame::setOpacity(double opacity)
{
    m_opacity = opacity;
    // A child without such a property gets a dynamic one; a nested frame of this class passes the
    // value on through its own setter.
    for (QObject *child : children())
        child->setProperty("opacity", opacity);
    repaint();
}

void WFadingFrame::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    repaint();
}

void WFadingFrame::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    repaint();
}

void WFadingFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QStyleOptionFrame option;
    initStyleOption(&option);
    painter.setBrush(withOpacity(m_backgroundColor, m_opacity));
    painter.setPen(withOpacity(m_borderColor, m_opacity));
    painter.setRenderHint(QPainter::Antialiasing);
    // A frame shape leaves the drawing to the style; without one, corners of radius 8 are drawn
    // here.
    if (frameShape() != QFrame::NoFrame)
        style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, this);
    else
        painter.drawRoundedRect(rect(), 8, 8);
}

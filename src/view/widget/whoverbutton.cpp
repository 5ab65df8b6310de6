#include "view/widget/whoverbutton.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

WHoverButton::WHoverButton(QWidget *parent)
    : QPushButton(parent)
{
    const QPalette palette = QApplication::palette();
    m_backgroundColor = palette.color(QPalette::Current, QPalette::Light);
    m_borderColor = Qt::transparent;
    m_hoverColor = palette.color(QPalette::Current, QPalette::Highlight);
    m_normalBackground = m_backgroundColor;
    m_fontColor = palette.color(QPalette::Current, QPalette::ButtonText);
    m_hoverFontColor = palette.color(QPalette::Current, QPalette::HighlightedText);
    setStyleSheet(QStringLiteral("padding: 4px"));
    setCursor(Qt::PointingHandCursor);
}

WHoverButton::~WHoverButton() = default;

void WHoverButton::setHoverColor(const QColor &color)
{
    m_hoverColor = color;
    repaint();
}

void WHoverButton::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    m_normalBackground = color;
    repaint();
}

void WHoverButton::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    repaint();
}

void WHoverButton::setFontColor(const QColor &color)
{
    m_fontColor = color;
    repaint();
}

void WHoverButton::setHoverFontColor(const QColor &color)
{
    m_hoverFontColor = color;
    repaint();
}

void WHoverButton::setOpacity(double opacity)
{
    m_opacity = opacity;
    repaint();
}

bool WHoverButton::event(QEvent *event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::Enter)
        m_hovered = true;
    else if (event->type() == QEvent::HoverLeave || event->type() == QEvent::Leave)
        m_hovered = false;
    return QPushButton::event(event);
}

QSize WHoverButton::sizeHint() const
{
    const QSize hint = QPushButton::sizeHint();
    return m_round ? QSize(hint.width(), hint.width()) : hint;
}

void WHoverButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_MouseOver;
    QColor fill = m_hovered ? m_hoverColor : m_backgroundColor;
    QColor pen = m_borderColor;
    // The test is on the background colour also while the hover colour is used.
    if (m_backgroundColor.alpha() != 0)
        fill = withOpacity(fill, m_opacity);
    if (m_borderColor.alpha() != 0)
        pen = withOpacity(pen, m_opacity);
    if (isDown())
        fill = fill.lightnessF() < 0.5 ? fill.lighter(130) : fill.darker(130);
    painter.setBrush(QBrush(fill));
    painter.setPen(pen);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    if (m_round)
        painter.drawEllipse(rect());
    else
        painter.drawRoundedRect(rect(), 8, 8);
    const QColor text = withOpacity(m_hovered ? m_hoverFontColor : m_fontColor, m_opacity);
    option.palette.setBrush(QPalette::All, QPalette::ButtonText, text);
    style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, this);
}

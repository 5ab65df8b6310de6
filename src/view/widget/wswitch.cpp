/*
 * Draws a sliding toggle and pairs it with a caption. The thumb position is an animated integer
 * property: each step goes through setOffset, which schedules a repaint, and paintEvent derives
 * everything else from the checked state. The outer frame filters left presses on both children,
 * turns them into a click of the toggle and relays its signals.
 */
#include "view/widget/wswitch.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace {

const QColor offColor(QStringLiteral("#d5d5d5"));
const QColor disabledThumb(QStringLiteral("#BDBDBD"));

} // namespace

Switch::Switch(QWidget *parent)
    : QAbstractButton(parent)
    , m_thumb(offColor)
    , m_animation(new QPropertyAnimation(this, "offset", this))
    , m_onBrush(QColor(QStringLiteral("#68a0f2")))
{
    setOffset(7);
    setCheckable(true);
    QAbstractButton::setChecked(false);
    animateClick(0);
    emit toggled(false);
}

Switch::~Switch() = default;

QSize Switch::sizeHint() const
{
    return QSize(32, 18);
}

void Switch::setOffset(int offset)
{
    m_offset = offset;
    update();
}

void Switch::setOnBrush(const QBrush &brush)
{
    m_onBrush = brush;
    update();
}

// Reads the checked state to find the target, so the state must be changed before this is called.
// At width 32 the thumb goes to 32 - 14 = 18 when on and to 7 when off.
void Switch::animateClick(int msec)
{
    m_animation->stop();
    const int end = isChecked() ? width() - 14 : 7;
    if (msec <= 0) {
        setOffset(end);
        return;
    }
    // Switching on starts from the left end; switching off starts from wherever the thumb is, even
    // in the middle of a movement.
    m_animation->setStartValue(isChecked() ? 7 : m_offset);
    m_animation->setEndValue(end);
    m_animation->setDuration(msec);
    m_animation->start();
}

void Switch::click()
{
    QAbstractButton::click();
    animateClick(90);
}

// The base class emits toggled itself on a change, so slots must cope with hearing the same state
// again. The base function is not virtual: a call through a QAbstractButton pointer does not come
// here and leaves the thumb in place.
void Switch::setChecked(bool on)
{
    QAbstractButton::setChecked(on);
    animateClick(0);
    emit toggled(on);
}

void Switch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    const int w = width();
    const int h = height();
    // Chosen anew at each paint, so a changed brush or state needs no more than update().
    m_thumb = isChecked() ? m_onBrush : QBrush(offColor);
    // A narrower widget pulls the thumb in.
    if (w - 14 < m_offset)
        m_offset = w - 14;
    const QRect track(2, 2, w - 4, h - 4);
    if (isEnabled()) {
        painter.setBrush(isChecked() ? m_onBrush : QBrush(Qt::black));
        painter.setOpacity(isChecked() ? 0.5 : 0.38);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawRoundedRect(track, 8.0, 8.0, Qt::AbsoluteSize);
        painter.setBrush(m_thumb);
        painter.setOpacity(1.0);
    } else {
        painter.setBrush(Qt::black);
        painter.setOpacity(0.12);
        painter.drawRoundedRect(track, 8.0, 8.0, Qt::AbsoluteSize);
        painter.setOpacity(1.0);
        painter.setBrush(disabledThumb);
    }
    // The offset lies 7 pixels right of the ellipse's left edge: offsets 7 and 18 draw it from x =
    // 0 and x = 11. Its diameter is the full widget height.
    painter.drawEllipse(QRectF(m_offset - 7, m_thumbHeight - 7, h, h));
}

WSwitch::WSwitch(QWidget *parent)
    : QFrame(parent)
    , m_label(new QLabel(this))
    , m_switch(new Switch(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_switch);
    layout->addWidget(m_label);
    m_label->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    // Signals are passed on as they are; setting the state from code gives toggled without
    // clicked.
    connect(m_switch, &Switch::clicked, this, &WSwitch::clicked);
    connect(m_switch, &Switch::toggled, this, &WSwitch::toggled);
    m_label->installEventFilter(this);
    m_switch->installEventFilter(this);
}

WSwitch::~WSwitch() = default;

QString WSwitch::text() const
{
    return m_label->text();
}

void WSwitch::setText(const QString &text)
{
    m_label->setText(text);
}

int WSwitch::offset() const
{
    return m_switch->offset();
}

void WSwitch::setOffset(int offset)
{
    m_switch->setOffset(offset);
}

QBrush WSwitch::brush() const
{
    return m_switch->onBrush();
}

void WSwitch::setBrush(const QBrush &brush)
{
    m_switch->setOnBrush(brush);
}

bool WSwitch::eventFilter(QObject *watched, QEvent *event)
{
    // Taking the press here means that the switch toggles on press, not on release, and that its
    // own press handling never sees the left button.
    if ((watched == m_label || watched == m_switch) && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The caption toggles like the switch; a disabled switch still takes
        // the press, so that nothing behind it reacts.
        if (m_switch->isEnabled())
            m_switch->click();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void WSwitch::enterEvent(QEnterEvent *event)
{
    setCursor(Qt::PointingHandCursor);
    QFrame::enterEvent(event);
}

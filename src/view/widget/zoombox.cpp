#include "view/widget/zoombox.h"

#include "view/styles/colornames.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFontMetrics>
#include <QPropertyAnimation>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

ZoomBox::ZoomBox(QObject *zoomTarget, QWidget *parent)
    : QFrame(parent)
{
    setupUi(this);
    m_CloseButton->setStyleSheet(QStringLiteral("padding: 2px; border: none; border: 0px"));
    // The "×" keeps its colour under the pointer.
    m_CloseButton->setHoverFontColor(m_CloseButton->fontColor());
    m_CloseButton->update();

    QFont small = QApplication::font();
    const int smallSize = std::max(8, small.pointSize() - 3);
    small.setPointSize(smallSize);
    m_ZoomResetButton->setFont(small);
    m_ZoomFactor->setFont(small);
    m_ZoomFactor->setFixedWidth(QFontMetrics(small).boundingRect(QStringLiteral("000%")).width() +
                                4);

    QFont symbols = m_ZoomFrame->font();
    symbols.setPointSize(smallSize + 4);
    m_CloseButton->setFont(symbols);
    symbols.setPointSize(smallSize + 10);
    m_ZoomPlusButton->setFont(symbols);
    m_ZoomMinusButton->setFont(symbols);

    // The target is any object with the zoom interface: connected by name.
    if (zoomTarget) {
        connect(m_ZoomResetButton, SIGNAL(released()), zoomTarget, SLOT(resetZoom()));
        connect(m_ZoomPlusButton, SIGNAL(released()), zoomTarget, SLOT(zoomIn()));
        connect(m_ZoomMinusButton, SIGNAL(released()), zoomTarget, SLOT(zoomOut()));
        connect(zoomTarget, SIGNAL(zoomFactorChanged(qreal)), this,
                SLOT(on_ZoomFactorChanged(qreal)));
    }
    connect(m_CloseButton, &QAbstractButton::released, this, &QWidget::hide);

    for (QObject *watched :
         {static_cast<QObject *>(m_ZoomPlusButton), static_cast<QObject *>(m_ZoomMinusButton),
          static_cast<QObject *>(m_ZoomResetButton), static_cast<QObject *>(m_CloseButton),
          static_cast<QObject *>(m_ZoomFactor), static_cast<QObject *>(this)})
        watched->installEventFilter(this);
    hide();
}

ZoomBox::~ZoomBox()
{
    stopHideTimer();
}

void ZoomBox::stopHideTimer()
{
    if (m_hideTimerId != 0)
        killTimer(m_hideTimerId);
    m_hideTimerId = 0;
}

void ZoomBox::startHideTimer()
{
    stopHideTimer();
    m_hideTimerId = startTimer(HideDelay, Qt::CoarseTimer);
}

bool ZoomBox::anyButtonHovered() const
{
    for (const WHoverButton *button :
         {m_ZoomFactor, m_ZoomMinusButton, m_ZoomPlusButton, m_ZoomResetButton, m_CloseButton}) {
        if (button->isHovered())
            return true;
    }
    return false;
}

void ZoomBox::on_ZoomFactorChanged(qreal zoomFactor)
{
    m_ZoomFactor->setText(QStringLiteral("%1%").arg(std::lround(zoomFactor * 100.0)));
    stopHideTimer();
    fade(false);
    if (!anyButtonHovered())
        startHideTimer();
}

void ZoomBox::fade(bool out)
{
    if (!out)
        show();
    auto *animation = new QPropertyAnimation(m_ZoomFrame, "opacity", this);
    animation->setDuration(FadeDuration);
    animation->setStartValue(m_ZoomFrame->opacity());
    animation->setEndValue(out ? 0.0 : 1.0);
    if (out)
        connect(animation, &QAbstractAnimation::finished, this, &QWidget::hide);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool ZoomBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter) {
        stopHideTimer();
    } else if (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave) {
        startHideTimer();
    }
    return QFrame::eventFilter(watched, event);
}

void ZoomBox::timerEvent(QTimerEvent *event)
{
    if (m_hideTimerId == 0 || event->timerId() != m_hideTimerId) {
        QFrame::timerEvent(event);
        return;
    }
    stopHideTimer();
    fade(true);
}

void ZoomBox::setStyleProperty(const QString &name, const QVariant &value)
{
    if (name == QLatin1String("fontColor") || name == QLatin1String("hoverColor") ||
        name == QLatin1String("hoverFontColor")) {
        const QByteArray property = name.toLatin1();
        for (WHoverButton *button :
             {m_ZoomResetButton, m_ZoomMinusButton, m_ZoomPlusButton, m_ZoomFactor, m_CloseButton})
            button->setProperty(property.constData(), value);
        return;
    }
    if (name != QLatin1String("backgroundColor"))
        return;
    QColor color = colorFromName(value.toString());
    if (color.lightnessF() < 0.5) {
        color = color.lighter(140);
        m_CloseButton->setHoverColor(QColor(Qt::darkGray));
        m_ZoomResetButton->setBackgroundColor(color.lighter(160));
    } else {
        color = color.darker(107);
        m_CloseButton->setHoverColor(QColor(Qt::lightGray));
        m_ZoomResetButton->setBackgroundColor(color.darker(107));
    }
    m_CloseButton->update();
    m_ZoomResetButton->update();
    m_ZoomFrame->setProperty("backgroundColor", color);
}

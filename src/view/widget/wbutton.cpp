/*
 * Turns the width word into one of three width modes and, for a fixed width, trims the label to
 * the space available. A new text or a resize restarts a timer, and timerEvent() then calls
 * fitText(), which shortens the displayed text while m_fullText keeps the whole. Both go through
 * the timer manager of the owning view, if there is one. sizeHint() reads the same mode, and focus
 * changes move the default state.
 */
#include "view/widget/wbutton.h"

#include "common/timermanager.h"
#include "view/core/view.h"

#include <QStyle>
#include <QTimerEvent>

WButton::WButton(const QString &text, QWidget *parent, const QString &name, View *view,
                 const NodePointer &node, const QString &width, Qt::Alignment alignment)
    : WPushButton(parent, name, view, node, true, alignment)
{
    QPushButton::setText(text);
    applyStyleSheet();
    if (width.isEmpty() || width == QLatin1String("normal"))
        return;
    if (width == QLatin1String("shrink")) {
        m_widthMode = Shrink;
        return;
    }
    m_widthMode = FixedWidth;
    if (width.endsWith(QLatin1String("em")) && width.size() > 2) {
        bool ok = false;
        const uint count = width.left(width.size() - 2).trimmed().toUInt(&ok);
        // "10em" gives ten times the font's widest character. An unreadable number counts as 1,
        // and the cap of 10000 limits the product. A bare "em" does not get here and takes the 82
        // below.
        m_width = int(qMin<uint>(ok ? count : 1, 10000)) * fontMetrics().maxWidth();
    } else if (width == QLatin1String("tiny")) {
        m_width = 30;
    } else if (width == QLatin1String("small")) {
        m_width = 50;
    } else if (width == QLatin1String("medium")) {
        m_width = 70;
    } else if (width == QLatin1String("large")) {
        m_width = 90;
    } else if (width == QLatin1String("huge")) {
        m_width = 110;
    } else {
        m_width = 82;
    }
    // "0em" ends up here and is treated as "shrink".
    if (m_width == 0) {
        m_widthMode = Shrink;
        m_width = -1;
        return;
    }
    if (m_fullText.isNull())
        m_fullText = text;
    restartFitTimer();
}

WButton::~WButton()
{
    // The view may be gone already, so the timer manager can be null.
    TimerManager::stopTimer(ownerView() ? ownerView()->timerManager() : nullptr, m_fitTimer);
}

void WButton::restartFitTimer()
{
    TimerManager *timers = ownerView() ? ownerView()->timerManager() : nullptr;
    // Stopping the pending timer first leaves a single fit outstanding, however many changes come
    // in a row.
    TimerManager::stopTimer(timers, m_fitTimer);
    m_fitTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__, false);
}

void WButton::setText(const QString &text)
{
    if (m_widthMode == FixedWidth && m_width > 0) {
        // Only here is the full text replaced; fitText() calls QPushButton::setText() directly, so
        // a cut label never overwrites it.
        m_fullText = text;
        restartFitTimer();
    }
    QPushButton::setText(text);
    applyStyleSheet();
}

void WButton::resizeEvent(QResizeEvent *event)
{
    if (m_widthMode == FixedWidth && m_width > 0)
        restartFitTimer();
    WPushButton::resizeEvent(event);
}

void WButton::timerEvent(QTimerEvent *event)
{
    // Zero means no fit is pending; other timers go on to the base class.
    if (m_fitTimer == 0 || event->timerId() != m_fitTimer) {
        WPushButton::timerEvent(event);
        return;
    }
    TimerManager::stopTimer(ownerView() ? ownerView()->timerManager() : nullptr, m_fitTimer);
    fitText();
}

// Cut without an ellipsis: the longest prefix of the full text that fits.
void WButton::fitText()
{
    const int width = this->width() > 0 ? this->width() : sizeHint().width();
    // With a width of 70, a margin of 4 and a 16 pixel icon, 70 - 8 - 16 leaves 46 for the text.
    const int available = width - 2 * style()->pixelMetric(QStyle::PM_ButtonMargin) -
                          (icon().isNull() ? 0 : iconSize().width());
    if (available <= 0)
        return;
    const QFontMetrics metrics = fontMetrics();
    const auto fits = [&](const QString &t) {
        return metrics.boundingRect(t).width() <= available;
    };
    QString shown = text();
    // If the current label fits, cutting starts again from the full text, so a widened button
    // regains characters. If it does not, it is shortened further from where it is.
    if (fits(shown)) {
        if (m_fullText.isEmpty())
            return;
        shown = m_fullText;
    }
    while (!shown.isEmpty() && !fits(shown))
        shown.chop(1);
    QPushButton::setText(shown);
    applyStyleSheet();
}

QSize WButton::sizeHint() const
{
    QSize size = QPushButton::sizeHint();
    // Focus makes the button the default one, so the indicator's room above and below is taken off
    // the height again.
    if (isDefault())
        size.rheight() -= 2 * style()->pixelMetric(QStyle::PM_ButtonDefaultIndicator);
    const int iconWidth = icon().isNull() ? 0 : iconSize().width();
    if (m_widthMode == Shrink)
        size.setWidth(fontMetrics().boundingRect(text()).width() +
                      2 * style()->pixelMetric(QStyle::PM_ButtonMargin) +
                      2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + iconWidth);
    else if (m_widthMode == FixedWidth)
        size.setWidth(m_width);
    size.setHeight(qMax(getCommonMinimumHeight(), size.height()));
    return size;
}

void WButton::focusInEvent(QFocusEvent *event)
{
    setDefault(true);
    WPushButton::focusInEvent(event);
}

void WButton::focusOutEvent(QFocusEvent *event)
{
    setDefault(false);
    WPushButton::focusOutEvent(event);
}

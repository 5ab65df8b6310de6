#include "view/widget/wcalendar.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QTextCharFormat>

WCalendar::WCalendar(QWidget *parent, const QString &name, const DateRanges *ranges)
    : QCalendarWidget(parent)
    , m_ranges(ranges)
{
    setObjectName(name);
    // The day table takes the keys first; the closing keys must reach us.
    if (auto *view = findChild<QAbstractItemView *>())
        view->installEventFilter(this);
}

WCalendar::~WCalendar() = default;

QString WCalendar::dayColor(Qt::DayOfWeek day) const
{
    return weekdayTextFormat(day).foreground().color().name();
}

void WCalendar::closeHost()
{
    if (QWidget *host = parentWidget())
        host->close();
    else
        close();
}

bool WCalendar::closingKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        m_cancelled = true;
        closeHost();
        return true;
    }
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) &&
        event->modifiers().testFlag(Qt::AltModifier)) {
        closeHost();
        return true;
    }
    return false;
}

bool WCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && closingKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QCalendarWidget::eventFilter(watched, event);
}

void WCalendar::keyPressEvent(QKeyEvent *event)
{
    QCalendarWidget::keyPressEvent(event);
    closingKey(event);
}

void WCalendar::hideEvent(QHideEvent *event)
{
    QCalendarWidget::hideEvent(event);
    emit closed();
}

void WCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    if (m_showOnlyCurrentMonth && (date.month() != monthShown() || date.year() != yearShown()))
        return;
    if (m_ranges && !m_ranges->isEmpty() && !isDateInRanges(*m_ranges, date)) {
        const qreal opacity = painter->opacity();
        painter->setOpacity(opacity / 5);
        QCalendarWidget::paintCell(painter, rect, date);
        painter->setOpacity(opacity);
        return;
    }
    QCalendarWidget::paintCell(painter, rect, date);
}

// The calendar of a date field's pop-up: Escape cancels, Alt+Up or Alt+Down
// closes; days outside the field's include list are drawn faded.
#pragma once

#include "view/fields/fdatetimeformats.h"

#include <QCalendarWidget>

class WCalendar : public QCalendarWidget
{
    Q_OBJECT
    Q_PROPERTY(bool showOnlyCurrentMonth READ showOnlyCurrentMonth)
    Q_PROPERTY(QString mondayColor READ mondayColor)
    Q_PROPERTY(QString tuesdayColor READ tuesdayColor)
    Q_PROPERTY(QString wednesdayColor READ wednesdayColor)
    Q_PROPERTY(QString thursdayColor READ thursdayColor)
    Q_PROPERTY(QString fridayColor READ fridayColor)
    Q_PROPERTY(QString saturdayColor READ saturdayColor)
    Q_PROPERTY(QString sundayColor READ sundayColor)

public:
    WCalendar(QWidget *parent, const QString &name, const DateRanges *ranges);
    ~WCalendar() override;

    bool isCancelled() const { return m_cancelled; }
    void setCancelled(bool cancelled) { m_cancelled = cancelled; }
    bool showOnlyCurrentMonth() const { return m_showOnlyCurrentMonth; }
    void setShowOnlyCurrentMonth(bool on) { m_showOnlyCurrentMonth = on; }

    QString mondayColor() const { return dayColor(Qt::Monday); }
    QString tuesdayColor() const { return dayColor(Qt::Tuesday); }
    QString wednesdayColor() const { return dayColor(Qt::Wednesday); }
    QString thursdayColor() const { return dayColor(Qt::Thursday); }
    QString fridayColor() const { return dayColor(Qt::Friday); }
    QString saturdayColor() const { return dayColor(Qt::Saturday); }
    QString sundayColor() const { return dayColor(Qt::Sunday); }

signals:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    QString dayColor(Qt::DayOfWeek day) const;
    // Escape and Alt+Up/Down: true when the key closed the calendar.
    bool closingKey(QKeyEvent *event);
    void closeHost();

    const DateRanges *m_ranges = nullptr;
    bool m_cancelled = false;
    bool m_showOnlyCurrentMonth = false;
};

// The hour, minute and second chooser below the calendar of a date-and-time
// field: Escape cancels, Return closes.
#pragma once

#include "view/widget/wsplitter.h"

#include <QPointer>
#include <QTime>

class QComboBox;
class QLabel;

class WTimePicker : public WHBox
{
    Q_OBJECT

public:
    WTimePicker(const QString &name, QWidget *parent);
    ~WTimePicker() override;

    // The hour items take the format's hour part ("hh AP" shows 12-hour
    // values); the chosen hour stays 0 to 23.
    void setTimeFormat(const QString &format);
    const QString &timeFormat() const { return m_timeFormat; }
    QTime time() const;
    void setTime(const QTime &time);
    void setShowSeconds(bool on);
    bool isCancelled() const { return m_cancelled; }
    void setCancelled(bool cancelled) { m_cancelled = cancelled; }
    QComboBox *hourBox() const { return m_hourBox; }
    QComboBox *minuteBox() const { return m_minuteBox; }
    QComboBox *secondBox() const { return m_secondBox; }

signals:
    void timeChanged(const QTime &time);

public slots:
    void onTimeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void closeHost();

    QComboBox *m_hourBox = nullptr;
    QComboBox *m_minuteBox = nullptr;
    QComboBox *m_secondBox = nullptr;
    QLabel *m_secondSeparator = nullptr;
    QTime m_time;
    QString m_timeFormat;
    bool m_cancelled = false;
};

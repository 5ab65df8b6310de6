// Controller of a DateEdit field, and of a DateTimeEdit field whose style
// enables the calendar: a line edit with a button that opens a calendar
// (and, for date and time, an hour/minute/second chooser) in a pop-up.
// Values go to the runtime in its own format; the calendar keeps to the
// field's "include" list.
#pragma once

#include "view/fields/fbuttonimages.h"
#include "view/fields/fdatetimeformats.h"
#include "view/fields/fwidget.h"
#include "view/widget/wcalendar.h"
#include "view/widget/wdatetimeedit.h"
#include "view/widget/wtimepicker.h"

#include <QPointer>

class FDateTimeEdit : public FWidget, public FieldButtonImages
{
    Q_OBJECT

public:
    // The button's picture from the style, or the clock or calendar.
    void updateButtonIcon();
    FDateTimeEdit(View *view, const Shared<FormElement> &formElement,
                  const Shared<Decoration> &decoration, QWidget *parent);
    ~FDateTimeEdit() override;

    void updateAttribute(const char *name, const QString &value) override;
    void setFocus() override;
    bool hasFocus() const override;
    void setPixmap(const QPixmap &pixmap, const QString &name, bool background,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool background,
                Node::pixmapType type) override;
    void setSVGByFile(const QString &file, const QString &name, bool background,
                      Node::pixmapType type) override;
    void setFrame(bool on) override;
    void askForValueValidation(bool sendCursor) const override;
    void resetInputState() override;
    void doApplyColor(const QColor &foreground, const QColor &background) const override;
    void afterUpdateDone() override;
    int getPixelWidth() const override;
    void updateAccessibility(const QString &name, const QString &description) override;

    void setButtonPixmap(const QPixmap &pixmap, const QString &name, bool found) override;
    void setButtonSVG(const QByteArray &data, const QString &name, Node::pixmapType type) override;
    void setButtonSVGByFile(const QString &file, const QString &name,
                            Node::pixmapType type) override;

    bool isPopupVisible() const;
    // The field keeps its input for idle actions while the calendar is open.
    bool isCompleterPopupVisible() const override { return isPopupVisible(); }
    void hidePopup();
    // The width of the field's text, measured on its value format.
    int preferredWidth() const;
    int cachedPreferredWidth();
    void dropPreferredWidth() { m_preferredWidth = -1; }

    // The field's date: its text read in the field format, the year by the
    // century rules. forCalendar: a text that does not parse still gives
    // the date the calendar opens on (the include list's default).
    QDateTime fieldDateTime(bool forCalendar) const;
    QDate applyCentury(const QDate &date) const;
    const DateRanges &includeRanges() const { return m_includes; }
    void updateIncludeRanges(const QString &include);

    bool isDateTimeKind() const { return m_dateTimeKind; }
    WDateTimeEdit *dateEdit() const { return m_dateEdit.data(); }
    WDateTimeEditButton *button() const { return m_button.data(); }
    QWidget *popup() const { return m_popup.data(); }
    WCalendar *calendar() const { return m_calendar.data(); }
    WTimePicker *timePicker() const { return m_timePicker.data(); }
    bool isClickAllowed() const { return m_clickAllowed; }

public slots:
    void clicked() override;
    void on_m_WTimePicker_timeChanged(const QTime &time);
    void on_m_WCalendar_selectionChanged();
    void on_m_WCalendar_activated(const QDate &date);
    void calendarClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    DateTimeFormats *formats() const;
    QString fieldFormat() const;
    QString textForDate(const QDate &date, const QTime &time) const;
    void writeText(const QString &text);
    void createPopup();
    void applyWeekdays();
    void placePopup();

    bool m_dateTimeKind = true;
    QPointer<QWidget> m_popup;
    QPointer<WDateTimeEdit> m_dateEdit;
    QPointer<WDateTimeEditButton> m_button;
    int m_rearmTimer = 0;
    bool m_iconPending = false;
    bool m_clickAllowed = true;
    QPointer<WCalendar> m_calendar;
    QPointer<WTimePicker> m_timePicker;
    QString m_savedText;
    int m_preferredWidth = -1;
    DateRanges m_includes;
    bool m_valuePending = false;
    // The text the runtime's value showed as: until the user changes it the
    // runtime gets its own value back.
    QString m_shownText;
    bool m_shownValid = false;
};

/*
 * Runs a date field that has a line edit and a button opening a pop-up calendar, with a time
 * chooser for date-and-time fields. Runtime attributes arrive through updateAttribute; value and
 * icon changes wait for afterUpdateDone. Opening the pop-up saves the field's text, and each
 * selection then writes its date straight into the line edit. Closing restores the saved text on
 * cancel, or reports a change if the text differs from it. askForValueValidation converts the text
 * to the runtime's format on the way back. The include list is shared with the calendar by address
 * and limits what a selection may write.
 */
#include "view/fields/fdatetimeedit.h"

#include "common/textutils.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wcalendar.h"
#include "view/widget/wdatetimeedit.h"
#include "view/widget/wtimepicker.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QTextCharFormat>
#include <QTimerEvent>

#include <cmath>

namespace {

// Monday comes first, so index i stands for Qt::DayOfWeek(i + 1). applyWeekdays relies on this
// order, and looks for the words as case-insensitive substrings of the style values.
const char *const weekdayWords[] = {"monday", "tuesday",  "wednesday", "thursday",
                                    "friday", "saturday", "sunday"};

// The calendar's own weekend and working-day looks, taken once.
struct WeekdayFormats
{
    // Set before the first calendar gets its weekday formats changed. Reading the looks again
    // later could pick up formats that applyWeekdays itself had set.
    bool taken = false;
    QTextCharFormat weekend;
    QTextCharFormat working;
};

// One copy shared by all fields of this class, filled by the first calendar that opens.
WeekdayFormats &weekdayFormats()
{
    static WeekdayFormats formats;
    return formats;
}

// True when the parent node of the decoration belongs to a dialog of type Construct; a missing
// decoration or parent gives false. In that case askForValueValidation sends the text as typed.
bool inConstruct(const Decoration *decoration)
{
    const NodePointer parent = decoration ? decoration->parentNode() : NodePointer();
    return parent && parent->effectiveDialogType() == aui::val::Construct;
}

} // namespace

// The base gets no widget at first, because the WDateTimeEdit needs this controller as an
// argument; setWidgets hands it over afterwards. The format is updated before the include list,
// since the list is parsed with the value format. A missing decoration counts as the date-and-time
// kind.
FDateTimeEdit::FDateTimeEdit(View *view, const Shared<FormElement> &formElement,
                             const Shared<Decoration> &decoration, QWidget *parent)
    : FWidget(view, formElement, decoration, nullptr, QString())
{
    m_dateTimeKind = !(decoration && decoration->tag() == aui::tag::DateEdit);
    const QString name = formElement ? formElement->qaObjectName() : QString();
    m_dateEdit = new WDateTimeEdit(parent, name, this);
    m_button = m_dateEdit->button();
    setWidgets(m_dateEdit, m_dateEdit->editor());
    if (DateTimeFormats *own = formats())
        own->updateFormat(QString());
    // A null string makes updateIncludeRanges read the attribute from the parent node.
    updateIncludeRanges(QString());
    if (isValueCellElement(formElement.get()))
        m_dateEdit->setFrameStyle(QFrame::NoFrame);
    installEventFilterOn(m_dateEdit->editor());
    installEventFilterOn(m_button);
    refreshAccessibility();
}

// The pop-up has no parent widget, so it must be deleted here. This also happens before m_includes
// goes away, whose address the calendar was given. If the pop-up is already gone, the QPointer is
// null and the delete does nothing.
FDateTimeEdit::~FDateTimeEdit()
{
    TimerManager::stopTimer(view() ? view()->timerManager() : nullptr, m_rearmTimer);
    delete m_popup.data();
}

// May be null, so callers check the result before they use a format.
DateTimeFormats *FDateTimeEdit::formats() const
{
    return DateTimeFormats::of(decoration());
}

QString FDateTimeEdit::fieldFormat() const
{
    const DateTimeFormats *own = formats();
    return own ? own->dateFormat() : QString();
}

// --- runtime to widget ---

void FDateTimeEdit::updateAttribute(const char *name, const QString &value)
{
    if (name == aui::attr::active) {
        if (m_button)
            m_button->setEnabled(value == QLatin1String("1"));
        // The icon is asked for once in afterUpdateDone, however often the attribute changes in
        // one update.
        m_iconPending = true;
    } else if (name == aui::attr::include) {
        updateIncludeRanges(value);
    } else if (name == aui::attr::value) {
        // The value passed in is not kept: afterUpdateDone reads the current one from the form
        // element, so several changes in one update lead to a single write.
        m_valuePending = true;
    } else {
        FWidget::updateAttribute(name, value);
    }
}

void FDateTimeEdit::afterUpdateDone()
{
    if (m_valuePending && formElement()) {
        m_valuePending = false;
        const QString value = formElement()->getValue();
        FWidget::updateAttribute(aui::attr::value, value);
        if (QLineEdit *edit = lineEdit()) {
            // Taken back from the line edit and not from the value, because the two may differ in
            // format. askForValueValidation compares with this text to see whether the user has
            // typed anything.
            m_shownText = edit->text();
            m_shownValid = true;
        }
    }
    FWidget::afterUpdateDone();
    if (m_iconPending) {
        m_iconPending = false;
        updateButtonIcon();
    }
    // An update may have changed the font, format or grid width, so the next cachedPreferredWidth
    // measures again.
    m_preferredWidth = -1;
}

// Only fields below a FormField, Matrix or TableColumn get a list; for others it stays empty,
// which means no limit. A null argument reads the parent's attribute, while an empty but non-null
// one is taken as given. The list is changed in place because the calendar holds its address.
void FDateTimeEdit::updateIncludeRanges(const QString &include)
{
    m_includes.clear();
    const Decoration *own = decoration();
    const NodePointer parent = own ? own->parentNode() : NodePointer();
    if (!parent || !(parent->tag() == aui::tag::FormField || parent->tag() == aui::tag::Matrix ||
                     parent->tag() == aui::tag::TableColumn))
        return;
    QString text = include;
    if (text.isNull())
        parent->getAttribute(text, aui::attr::include);
    const DateTimeFormats *f = formats();
    m_includes = parseIncludeRanges(text, f ? f->valueFormat() : QString(), fieldToday());
}

// A picture named in the style wins. Without one, a date-and-time field asks for the clock and a
// date field for the calendar glyph.
void FDateTimeEdit::updateButtonIcon()
{
    QString icon = styleValue(StyleAttribute::buttonIcon, 0);
    if (icon.isEmpty())
        icon = m_dateTimeKind ? QStringLiteral("font:FontAwesome.ttf:f017")
                              : QStringLiteral("font:FontAwesome.ttf:f073");
    if (view() && view()->pixMapFactory() && formElement())
        view()->pixMapFactory()->requestPixmap(NodePointer(formElement()), icon, true, false);
}

// The image name is set even if the factory withholds images; only the picture itself is left out
// then.
void FDateTimeEdit::setButtonPixmap(const QPixmap &pixmap, const QString &name, bool found)
{
    if (!m_button)
        return;
    m_button->setImageName(View::qaImageName(name, found));
    PixMapFactory *factory = view() ? view()->pixMapFactory() : nullptr;
    if (!factory || !factory->withholdsImages())
        m_button->setPixmap(pixmap);
    if (factory && View::qaFlag())
        m_button->setPixMapDataStr(factory->qaImageDescription(name));
}

// Only the foreground picture belongs to the button; a background one is ignored here and in the
// two SVG variants below.
void FDateTimeEdit::setPixmap(const QPixmap &pixmap, const QString &name, bool background,
                              Node::pixmapType type)
{
    if (!background)
        setButtonPixmap(pixmap, name, type != Node::PIXMAPTYPENOTFOUND);
}

void FDateTimeEdit::setSVG(const QByteArray &data, const QString &name, bool background,
                           Node::pixmapType type)
{
    if (!background)
        setButtonSVG(data, name, type);
}

void FDateTimeEdit::setSVGByFile(const QString &file, const QString &name, bool background,
                                 Node::pixmapType type)
{
    if (!background)
        setButtonSVGByFile(file, name, type);
}

void FDateTimeEdit::setButtonSVG(const QByteArray &data, const QString &name, Node::pixmapType type)
{
    FWidget::setButtonSVG(m_button, data, name, type);
}

void FDateTimeEdit::setButtonSVGByFile(const QString &file, const QString &name,
                                       Node::pixmapType type)
{
    FWidget::setButtonSVGFile(m_button, file, name, type, Shared<Node>(formElement()));
}

// --- reading the field ---

QDate FDateTimeEdit::applyCentury(const QDate &date) const
{
    // A four-digit year in the format is unambiguous and stays as read. Otherwise the century mode
    // set on the decoration goes before the dbCentury attribute of the user interface node, and
    // the current year serves as the reference.
    if (fieldFormat().contains(QLatin1String("yyyy")))
        return date;
    QString mode;
    const Decoration *own = decoration();
    if (own && own->isSetCentury()) {
        mode = own->getCentury();
    } else if (view() && view()->userInterfaceNode()) {
        view()->userInterfaceNode()->getAttribute(mode, aui::attr::dbCentury);
    }
    return applyCenturyMode(date, mode, fieldToday().year());
}

// Tries the field format first. With forCalendar, a failed parse falls back to the user
// interface's date format and then to a date from the include list. An invalid result is possible
// in both modes, and clicked then takes today.
QDateTime FDateTimeEdit::fieldDateTime(bool forCalendar) const
{
    QLineEdit *edit = lineEdit();
    QString text = edit ? edit->text() : QString();
    text.remove(QLatin1Char('\''));
    QDateTime result = parseFieldDateTime(text, fieldFormat());
    if (result.isValid()) {
        result.setDate(applyCentury(result.date()));
        return result;
    }
    if (!forCalendar)
        return QDateTime();
    QString uiFormat;
    if (auto *ui = view() ? view()->userInterfaceNode().get() : nullptr) {
        QString dbDate;
        ui->getAttribute(dbDate, aui::attr::dbDate);
        uiFormat = toQtDateFormat(dbDate);
    }
    // Only the part before the first space is tried, so "12/31/2024 10:20" is read as
    // "12/31/2024".
    const QDate date = parseFieldDate(text.section(QLatin1Char(' '), 0, 0), uiFormat);
    if (date.isValid())
        return QDateTime(date, QTime());
    if (m_includes.isEmpty())
        return QDateTime();
    // Today if the list allows it, otherwise the start of the first range. The list is not empty
    // at this point, so first() is valid.
    const QDate today = fieldToday();
    return QDateTime(isDateInRanges(m_includes, today) ? today : m_includes.first().first, QTime());
}

// --- the pop-up ---

void FDateTimeEdit::createPopup()
{
    // Runs once, at the first opening; later openings reuse the same widgets. The calendar gets a
    // pointer to m_includes and so sees later changes of the list without being told.
    const QString name = formElement() ? formElement()->qaObjectName() : QString();
    m_popup = new QWidget(nullptr, Qt::Popup);
    m_popup->setObjectName(name + QLatin1String("_POPUP"));
    m_popup->installEventFilter(this);
    m_calendar = new WCalendar(m_popup, name + QLatin1String("_CALENDAR"), &m_includes);
    m_calendar->setShowOnlyCurrentMonth(
        isTrueString(styleValue(StyleAttribute::showCurrentMonthOnly, 0)));
    m_calendar->setProperty("dontFlushOnIdle", true);
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_calendar);
    if (m_dateTimeKind) {
        m_timePicker = new WTimePicker(name + QLatin1String("_TIMEPICKER"), m_popup);
        layout->addWidget(m_timePicker);
        connect(m_timePicker, &WTimePicker::timeChanged, this,
                &FDateTimeEdit::on_m_WTimePicker_timeChanged);
    }
    // While the calendar is open, focus that goes to the field goes to it;
    // hidePopup gives the field its own back.
    m_popup->setFocusProxy(m_calendar);
    if (m_dateEdit)
        m_dateEdit->setFocusProxy(m_calendar);
    if (QLineEdit *edit = lineEdit())
        edit->setFocusProxy(m_calendar);
    if (view() && formElement())
        view()->addQWidget(m_popup, NodePointer(formElement()));
    m_calendar->setVerticalHeaderFormat(isTrueString(styleValue(StyleAttribute::showWeekNumber, 0))
                                            ? QCalendarWidget::ISOWeekNumbers
                                            : QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(isTrueString(styleValue(StyleAttribute::showGrid, 0)));
    connect(m_calendar, &QCalendarWidget::activated, this,
            &FDateTimeEdit::on_m_WCalendar_activated);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            &FDateTimeEdit::on_m_WCalendar_selectionChanged);
    connect(m_calendar, &WCalendar::closed, this, &FDateTimeEdit::calendarClosed);
}

// Runs at each opening so that style changes take effect. Needs m_calendar, which createPopup
// sets.
void FDateTimeEdit::applyWeekdays()
{
    WeekdayFormats &looks = weekdayFormats();
    if (!looks.taken) {
        looks.taken = true;
        looks.weekend = m_calendar->weekdayTextFormat(Qt::Sunday);
        looks.working = m_calendar->weekdayTextFormat(Qt::Monday);
    }
    const FormElement *element = formElement();
    const QString first = styleValue(StyleAttribute::firstDayOfWeek, 0);
    if (!first.isEmpty()) {
        // Monday stays the first day if the style names no known weekday. "sunday" is found at i =
        // 6 and gives day 7, which is Qt::Sunday. An empty style leaves the calendar's own first
        // day alone.
        int day = 1;
        for (int i = 0; i < 7; ++i) {
            if (first.contains(QLatin1String(weekdayWords[i]), Qt::CaseInsensitive)) {
                day = i + 1;
                break;
            }
        }
        m_calendar->setFirstDayOfWeek(Qt::DayOfWeek(day));
    }
    // daysOff not set at all means the weekend; set but empty, no day off.
    QString daysOff;
    bool daysOffSet = false;
    if (element && view()) {
        daysOff = styleValue(StyleAttribute::daysOff, 0);
        daysOffSet = !daysOff.isNull();
    }
    // Every day is set, not just the days off, so that a day off from an earlier opening gets its
    // working look back. With daysOff "friday", only i = 4 gets the weekend look, and Saturday and
    // Sunday look like working days.
    for (int i = 0; i < 7; ++i) {
        const bool off = daysOffSet
                             ? daysOff.contains(QLatin1String(weekdayWords[i]), Qt::CaseInsensitive)
                             : i >= 5;
        m_calendar->setWeekdayTextFormat(Qt::DayOfWeek(i + 1), off ? looks.weekend : looks.working);
    }
}

// Places the pop-up below the field, or above it if it would cross the lower screen edge. It uses
// the size hint, as the pop-up is not shown yet.
void FDateTimeEdit::placePopup()
{
    QWidget *field = m_dateEdit.data();
    if (!field || !m_popup)
        return;
    const int h = qMax(field->height(), field->minimumHeight());
    const QSize hint = m_popup->sizeHint();
    QScreen *screen = field->screen() ? field->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QPoint position = field->mapToGlobal(QPoint(0, h));
    // QRect::bottom() is the last row inside, so + 1 gives the edge. With the edge at 1080, a
    // field 24 high ending at y = 1000 and a pop-up 200 high, 1200 is too low; y becomes 1000 -
    // 200 - 24 = 776, and the pop-up ends at 976, the field's top.
    if (position.y() + hint.height() > available.bottom() + 1)
        position.setY(position.y() - hint.height() - h);
    if (position.x() + hint.width() > available.right() + 1)
        position.setX(available.right() + 1 - hint.width());
    m_popup->move(position);
}

// Opens the pop-up on the field's date. The text is saved before anything is written, since
// calendarClosed restores it on cancel and hidePopup compares with it.
void FDateTimeEdit::clicked()
{
    if (isReadOnly() || !m_dateEdit)
        return;
    if (!m_popup) {
        createPopup();
    } else {
        // A cancel flag left from the last time would make calendarClosed throw away the new
        // choice.
        m_calendar->setCancelled(false);
        if (m_timePicker)
            m_timePicker->setCancelled(false);
    }
    if (m_button)
        m_button->setDown(true);
    applyWeekdays();
    QLineEdit *edit = lineEdit();
    m_savedText = edit ? edit->text() : QString();
    const QDateTime field = fieldDateTime(true);
    {
        // Setting the date would emit selectionChanged and write the text while the time chooser
        // still holds its previous time. The slot is called by hand once everything is set.
        const QSignalBlocker blocker(m_calendar);
        m_calendar->setSelectedDate(field.isValid() ? field.date() : fieldToday());
    }
    if (m_timePicker) {
        const QString type = formats() ? formats()->varType() : QString();
        m_timePicker->setShowSeconds(type.contains(QLatin1String("SECOND")) ||
                                     type.contains(QLatin1String("FRACTION")));
        // The time chooser needs only the time part, so the date part and its following space are
        // cut out. In a construct, "yyyy-MM-dd HH:mm" becomes "HH:mm".
        QString format = fieldFormat();
        if (isConstruct()) {
            format.remove(QLatin1String("yyyy-MM-dd "));
        } else {
            QString uiFormat;
            if (auto *ui = view() ? view()->userInterfaceNode().get() : nullptr) {
                QString dbDate;
                ui->getAttribute(dbDate, aui::attr::dbDate);
                uiFormat = toQtDateFormat(dbDate);
            }
            format.remove(uiFormat + QLatin1Char(' '));
        }
        m_timePicker->setTimeFormat(format);
        m_timePicker->setTime(field.isValid() ? field.time() : fieldNow().time());
    }
    placePopup();
    m_popup->show();
    setWidgetFocus(m_calendar, Qt::ShortcutFocusReason, __FILE__, __LINE__);
    // Writes the opening date into the field at once, even if it was empty, and applies the
    // include list to it. A cancel takes this back through m_savedText.
    on_m_WCalendar_selectionChanged();
    if (m_button)
        m_button->setDown(true);
}

bool FDateTimeEdit::isPopupVisible() const
{
    return m_popup && m_popup->isVisible();
}

// A date field ignores the time. In a construct the fraction digits are filled with zeros, so
// three digits append ".000".
QString FDateTimeEdit::textForDate(const QDate &date, const QTime &time) const
{
    if (!m_dateTimeKind)
        return formatFieldDate(date, fieldFormat());
    QString text = formatFieldDateTime(QDateTime(date, time), fieldFormat());
    const int digits = formats() ? formats()->fractionDigits() : 0;
    if (isConstruct() && digits > 0)
        text += QLatin1Char('.') + QString(digits, QLatin1Char('0'));
    return text;
}

// Puts the text into the line edit without calling doOnChange. hidePopup does that once at the
// end, however many dates were passed through.
void FDateTimeEdit::writeText(const QString &text)
{
    WLineEdit *own = wLineEdit();
    if (!own)
        return;
    own->setValueText(text);
    own->setRememberedCursor(-1);
    own->restoreCursorPosition();
}

void FDateTimeEdit::on_m_WCalendar_selectionChanged()
{
    if (!m_calendar)
        return;
    const QTime time = m_timePicker ? m_timePicker->time() : QTime();
    const QDate selected = m_calendar->selectedDate();
    if (!m_includes.isEmpty() && !isDateInRanges(m_includes, selected)) {
        // The text still holds the last accepted date, so it serves as the starting point from
        // which steppedAllowedDate looks for a replacement. It has to be read before writeText
        // changes it.
        const QDateTime field = fieldDateTime(true);
        const QDate from = field.isValid() ? field.date() : fieldToday();
        const QDate candidate = steppedAllowedDate(m_includes, from, selected);
        // The corrections below would otherwise emit selectionChanged and enter this slot again.
        const QSignalBlocker blocker(m_calendar);
        // With no allowed date to go to, the calendar returns to the field's date and the text
        // stays as it is.
        if (!candidate.isValid()) {
            m_calendar->setSelectedDate(from);
            return;
        }
        writeText(textForDate(candidate, time));
        m_calendar->setSelectedDate(candidate);
        return;
    }
    writeText(textForDate(selected, time));
}

void FDateTimeEdit::on_m_WTimePicker_timeChanged(const QTime &time)
{
    if (m_calendar)
        writeText(textForDate(m_calendar->selectedDate(), time));
}

// A date was chosen for good. m_savedText is left alone here, so that hidePopup can still tell
// whether the field has changed since the opening.
void FDateTimeEdit::on_m_WCalendar_activated(const QDate &date)
{
    const QTime time = m_timePicker ? m_timePicker->time() : QTime();
    const QString text = textForDate(date, time);
    if (text != m_savedText)
        writeText(text);
    hidePopup();
}

// Reached from the calendar's closed signal and from a press outside the pop-up. On cancel the
// saved text is written back first, so hidePopup finds no difference and reports no change.
void FDateTimeEdit::calendarClosed()
{
    if ((m_calendar && m_calendar->isCancelled()) || (m_timePicker && m_timePicker->isCancelled()))
        writeText(m_savedText);
    hidePopup();
}

void FDateTimeEdit::hidePopup()
{
    if (m_popup) {
        // Keeps signals the calendar may emit while being hidden from leading back into this
        // method through calendarClosed.
        const QSignalBlocker blocker(m_calendar);
        m_popup->hide();
    }
    QLineEdit *edit = lineEdit();
    // The proxies must be undone before the focus call below, or the focus would be passed on to
    // the hidden calendar.
    if (m_dateEdit && edit) {
        m_dateEdit->setFocusProxy(edit);
        edit->setFocusProxy(nullptr);
    }
    // Compared before m_savedText takes over the new text, otherwise no change would ever be seen.
    const bool changed = edit && edit->text() != m_savedText;
    if (edit)
        m_savedText = edit->text();
    if (edit)
        setWidgetFocus(edit, Qt::PopupFocusReason, __FILE__, __LINE__);
    if (m_button)
        m_button->setDown(false);
    // For a short time the button does not open the calendar, so that the press that closed the
    // pop-up cannot open it again when it reaches the button.
    m_clickAllowed = false;
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    TimerManager::stopTimer(timers, m_rearmTimer);
    m_rearmTimer = TimerManager::startTimer(timers, this, 10, __FILE__, __LINE__);
    // Without a running timer nothing would allow clicks again, so they are allowed at once.
    if (!m_rearmTimer)
        m_clickAllowed = true;
    // Comes last, when the pop-up is hidden and focus and timer are settled.
    if (changed)
        doOnChange();
}

void FDateTimeEdit::timerEvent(QTimerEvent *event)
{
    if (m_rearmTimer != 0 && event->timerId() == m_rearmTimer) {
        // Timers started on an object repeat until stopped; this one is needed once.
        TimerManager::stopTimer(view() ? view()->timerManager() : nullptr, m_rearmTimer);
        m_clickAllowed = true;
        return;
    }
    FWidget::timerEvent(event);
}

bool FDateTimeEdit::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_popup.data() && type == QEvent::Hide)
        return true;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        FormElement *element = formElement();
        if (element && element->handleDebugClick(qobject_cast<QWidget *>(watched), mouse))
            return true;
        // The field is not current yet. The press is noted in the view and focus is requested;
        // setFocus finds the note and opens the calendar then.
        if (activeState() == 1 && element && !element->focusRequested()) {
            if (watched == m_button.data() && mouse->button() == Qt::LeftButton && view())
                view()->setButtonPressedNode(NodePointer(element));
            // The text position under the mouse, also for a press on the
            // button beside the text.
            QLineEdit *edit = lineEdit();
            int cursor = -1;
            if (edit)
                cursor =
                    edit->cursorPositionAt(edit->mapFromGlobal(mouse->globalPosition().toPoint()));
            requestFocusAt(cursor);
            return FWidget::eventFilter(watched, event);
        }
        // An open Qt::Popup also receives presses outside its area, with positions beyond its
        // rectangle. Such a press closes the calendar and goes no further.
        if (watched == m_popup.data() && m_calendar && m_calendar->isVisible() &&
            !m_popup->rect().contains(mouse->position().toPoint())) {
            calendarClosed();
            return true;
        }
        if (watched == m_button.data() && mouse->button() == Qt::LeftButton &&
            m_button->isEnabled() && m_clickAllowed) {
            // The field may be deleted while clicked runs, so the matrix is told only if this
            // object still exists.
            const QPointer<FDateTimeEdit> guard(this);
            clicked();
            if (guard)
                handleMatrixClick();
            return true;
        }
    } else if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Alt with the up or down arrow opens the calendar from the keyboard, provided the button
        // is enabled.
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
            key->modifiers().testFlag(Qt::AltModifier) && m_button && m_button->isEnabled()) {
            clicked();
            return true;
        }
        if (watched == lineEdit() && handleAcceleratorKey(key))
            return true;
    }
    return FWidget::eventFilter(watched, event);
}

// --- focus, frame, colours ---

void FDateTimeEdit::setFocus()
{
    FWidget::setFocus();
    // Completes a button press held since the field was not current. The note is cleared before
    // the calendar opens, so it opens only once for that press.
    if (view() && formElement() && view()->buttonPressedNode().get() == formElement()) {
        view()->setButtonPressedNode(NodePointer());
        clicked();
    }
}

bool FDateTimeEdit::hasFocus() const
{
    // The calendar counts as well, so the field remains the focused one while its pop-up has the
    // keyboard.
    QLineEdit *edit = lineEdit();
    return (m_dateEdit && m_dateEdit->hasFocus()) || (edit && edit->hasFocus()) ||
           (m_calendar && m_calendar->hasFocus());
}

void FDateTimeEdit::setFrame(bool on)
{
    if (m_dateEdit)
        m_dateEdit->setFrameStyle(on ? 1 : 0);
}

void FDateTimeEdit::resetInputState()
{
    FWidget::resetInputState();
    // Closes through hidePopup and not calendarClosed, so the text chosen so far stays and is
    // reported if it changed.
    if (m_calendar && m_calendar->isVisible())
        hidePopup();
}

void FDateTimeEdit::doApplyColor(const QColor &foreground, const QColor &background) const
{
    QLineEdit *edit = lineEdit();
    // Starts from a fresh palette so that earlier colours do not linger. The base gets an invalid
    // foreground and applies just the background; the text colour is then set on the line edit
    // alone.
    if (edit)
        edit->setPalette(QPalette());
    FWidget::doApplyColor(QColor(), background);
    if (edit)
        setForegroundColor(edit, foreground);
}

// --- sizes ---

int FDateTimeEdit::preferredWidth() const
{
    // With a sample attribute the base class does the measuring. Otherwise the value format is
    // measured with each letter as a zero: "yyyy-MM-dd" becomes "0000-00-00".
    const Decoration *own = decoration();
    if (own && own->isAttributeSet(aui::attr::sample))
        return FWidget::getPixelWidth() + 8;
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]"));
    QString sample = formats() ? formats()->valueFormat() : QString();
    sample.replace(letters, QStringLiteral("0"));
    QLineEdit *edit = lineEdit();
    const QFontMetrics metrics(edit ? edit->font() : QApplication::font());
    double width = metrics.horizontalAdvance(sample);
    const int grid = own ? own->effectiveGridWidth() : 0;
    // Widens the result for a larger grid width and never shrinks it. Ten characters at 70 pixels
    // with a grid width of 20 give 70 * 20 / 10 = 140, and 144 with the margin. The check for an
    // empty sample avoids a division by zero.
    if (grid > sample.size() && !sample.isEmpty())
        width = width * grid / double(sample.size());
    return int(std::lround(width)) + 4;
}

// A negative width means not measured yet. getPixelWidth does not use this cache and measures each
// time.
int FDateTimeEdit::cachedPreferredWidth()
{
    if (m_preferredWidth < 0)
        m_preferredWidth = preferredWidth();
    return m_preferredWidth;
}

int FDateTimeEdit::getPixelWidth() const
{
    return (m_button ? m_button->sizeHint().width() : 0) + preferredWidth() + 2 * frameWidth();
}

void FDateTimeEdit::updateAccessibility(const QString &name, const QString &description)
{
    // Focus can be on either widget, so both get the same name and description.
    for (QWidget *w : {static_cast<QWidget *>(lineEdit()), static_cast<QWidget *>(m_button)}) {
        if (!w)
            continue;
        logButtonFieldAccessibility(w, name, description, __FILE__, __LINE__);
        w->setAccessibleName(name);
        w->setAccessibleDescription(description);
    }
}

// --- value for the runtime ---

void FDateTimeEdit::askForValueValidation(bool sendCursor) const
{
    QLineEdit *edit = lineEdit();
    if (!edit || !view() || view()->isClosed() || !formElement() || !view()->userInterfaceNode())
        return;
    QString value = edit->text();
    // Sending the runtime's own value keeps parts that the field's format does not show, which
    // reading the text again would lose.
    if (m_shownValid && value == m_shownText) {
        // Untouched: the runtime's own text, which the queue then drops.
        value = formElement()->getValue();
    } else if (!value.isEmpty() && !inConstruct(decoration())) {
        const DateTimeFormats *own = formats();
        if (own && own->varType().startsWith(QLatin1String("DATETIME"))) {
            // Without forCalendar, text that is no date stays invalid here and is not replaced by
            // a date from the include list. A valid one goes out in the value format, and three
            // fraction digits add ".000" to it.
            const QDateTime read = fieldDateTime(false);
            if (read.isValid())
                value = formatFieldDateTime(read, own->valueFormat());
            // A text that reads as no date gets its zeros too; with an
            // include list it goes as typed (the list would put a date of
            // its own in its place).
            if ((read.isValid() || m_includes.isEmpty()) && own->fractionDigits() > 0)
                value += QLatin1Char('.') + QString(own->fractionDigits(), QLatin1Char('0'));
        }
    }
    if (ControllerUI *queue = view()->controllerUI())
        queue->addConfigureEvent(NodePointer(formElement()), aui::attr::value, value);
    // The value is queued before the cursor position is sent. The cast is needed because this
    // method is const and sendCursorPosition is not.
    if (sendCursor)
        const_cast<FDateTimeEdit *>(this)->sendCursorPosition();
}

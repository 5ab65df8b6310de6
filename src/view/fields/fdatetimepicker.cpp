/*
 * Keeps a spin-box editor and the runtime's value in step through two zero-delay timers. A new
 * runtime value starts the value timer, which ends in applyValue; a change in the picker marks the
 * field as edited and starts the change timer, which ends in doOnChange. Signals are blocked while
 * the program itself writes to the picker, so that its own writes do not count as edits. The
 * edited flag decides what askForValueValidation sends: the runtime's text as it came, or the
 * picker's content formatted anew.
 */
#include "view/fields/fdatetimepicker.h"

#include "common/timermanager.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/widget/wdatetimepicker.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTimerEvent>

namespace {

// The name and lines the picker's timers are listed under.
const char timerSource[] = "view\\FDateTimePicker";
constexpr int valueTimerLine = 118;
constexpr int changeTimerLine = 65;

} // namespace

FDateTimePicker::FDateTimePicker(View *view, const Shared<FormElement> &formElement,
                                 const Shared<Decoration> &decoration, QWidget *parent)
    : FWidget(view, formElement, decoration, nullptr, QString())
{
    m_isDateTime = decoration && decoration->tag() == aui::tag::DateTimeEdit;
    const QString name = formElement ? formElement->qaObjectName() : QString();
    auto *picker = new WDateTimePicker(parent, this);
    picker->setObjectName(name);
    // The inner widgets get the filter too, because a mouse press on the editor reaches that child
    // and not the picker.
    for (QWidget *child : picker->findChildren<QWidget *>())
        installEventFilterOn(child);
    installEventFilterOn(picker);
    connect(picker->editor(), &QLineEdit::textChanged, picker, &WDateTimePicker::onTextChanged);
    setWidgets(picker, nullptr);
    refreshAccessibility();
    picker->editor()->setObjectName(name + QLatin1String("_FIELD"));
    // A cell of a table or screen array, drawn by its table view or as a
    // field of its own.
    if (formElement && formElement->isInValueContainer())
        picker->setFrame(false);
    connect(picker, &QDateTimeEdit::dateTimeChanged, this, &FDateTimePicker::prepareDoOnChange);
    // The formats have to be computed before updateDisplayFormat, which reads them. The empty type
    // stands for the parent's varType.
    if (DateTimeFormats *own = formats())
        own->updateFormat(QString());
    updateDisplayFormat();
}

FDateTimePicker::~FDateTimePicker()
{
    // The view can be null here, so the timer manager is looked up with a test, as in the other
    // methods.
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    TimerManager::stopTimer(timers, m_valueTimer);
    TimerManager::stopTimer(timers, m_onChangeTimer);
}

WDateTimePicker *FDateTimePicker::picker() const
{
    return qobject_cast<WDateTimePicker *>(widget());
}

DateTimeFormats *FDateTimePicker::formats() const
{
    return DateTimeFormats::of(decoration());
}

QString FDateTimePicker::editFormat() const
{
    const DateTimeFormats *own = formats();
    return own ? own->dateFormat() : QString();
}

void FDateTimePicker::updateDisplayFormat()
{
    if (WDateTimePicker *own = picker()) {
        // Without the blocker, a date change caused by the new format would reach
        // prepareDoOnChange and pass for an edit.
        const QSignalBlocker blocker(own);
        own->setDisplayFormat(editFormat());
    }
}

void FDateTimePicker::updateAttribute(const char *name, const QString &value)
{
    WDateTimePicker *own = picker();
    const QSignalBlocker blocker(own);
    if (name == aui::attr::active) {
        if (own)
            own->setReadOnly(value != QLatin1String("1"));
    } else if (name == aui::attr::value) {
        // The value argument is not used: applyValue asks the form element when the timer fires.
        // Restarting the timer lets several updates in one pass of the event loop end in a single
        // write to the picker.
        TimerManager *timers = view() ? view()->timerManager() : nullptr;
        TimerManager::stopTimer(timers, m_valueTimer);
        m_valueTimer = TimerManager::startTimer(timers, this, 0, timerSource, valueTimerLine);
        setChangePending(false);
        // Without a running timer nothing would call applyValue later, so the value is applied at
        // once.
        if (!m_valueTimer)
            applyValue();
    } else {
        FWidget::updateAttribute(name, value);
    }
}

void FDateTimePicker::applyValue()
{
    // Qt object timers repeat until stopped, so this comes before the early return as well.
    TimerManager::stopTimer(view() ? view()->timerManager() : nullptr, m_valueTimer);
    WDateTimePicker *own = picker();
    if (!own || !formElement())
        return;
    const QSignalBlocker blocker(own);
    m_runtimeValue = formElement()->getValue();
    // Cleared while signals are blocked, so the writes below cannot set it again through
    // prepareDoOnChange.
    m_userEdited = false;
    const QString text = cutFraction(m_runtimeValue);
    const DateTimeFormats *f = formats();
    const QString format = f ? f->valueFormat() : QString();
    if (m_isDateTime) {
        const QDateTime read = parseFieldDateTime(text, format);
        own->setDateTime(read.isValid() ? read : QDateTime(QDate(1980, 1, 1), QTime(0, 0)));
    } else {
        const QTime read = QTime::fromString(text, format);
        own->setTime(read.isValid() ? read : QTime(0, 0));
    }
    // The blocked signal would otherwise have led to this call through prepareDoOnChange, so it is
    // made by hand.
    notifyAccessibility();
}

void FDateTimePicker::notifyAccessibility()
{
    // The event is built just when an assistive client is active.
    if (WDateTimePicker *own = picker(); own && QAccessible::isActive()) {
        QAccessibleEvent event(own, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void FDateTimePicker::prepareDoOnChange()
{
    notifyAccessibility();
    m_userEdited = true;
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    // Restarting the timer merges the changes of one pass, such as several steps of the spin box,
    // into one doOnChange.
    TimerManager::stopTimer(timers, m_onChangeTimer);
    m_onChangeTimer = TimerManager::startTimer(timers, this, 0, timerSource, changeTimerLine);
}

void FDateTimePicker::timerEvent(QTimerEvent *event)
{
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    // The zero test keeps a stopped timer from matching an event. A pending value is handled apart
    // from a pending change, and other timers go on to the base.
    if (m_valueTimer != 0 && event->timerId() == m_valueTimer) {
        applyValue();
        return;
    }
    if (m_onChangeTimer != 0 && event->timerId() == m_onChangeTimer) {
        // Stopped before the call, so that a change made during doOnChange can start a fresh timer
        // without it being stopped afterwards.
        TimerManager::stopTimer(timers, m_onChangeTimer);
        doOnChange();
        return;
    }
    FWidget::timerEvent(event);
}

void FDateTimePicker::askForValueValidation(bool) const
{
    WDateTimePicker *own = picker();
    if (!own || !view() || view()->isClosed() || !formElement())
        return;
    QString value;
    if (!m_userEdited) {
        // Shown, not edited: the runtime's own text (an empty value stays
        // empty, a fraction keeps its digits).
        value = formElement()->getValue();
    } else {
        const DateTimeFormats *f = formats();
        const QString format = f ? f->valueFormat() : QString();
        value = m_isDateTime ? formatFieldDateTime(own->dateTime(), format)
                             : formatFieldTime(own->time(), format);
        // The picker's fraction is not read; zeros fill its place to the length of the type. With
        // 3 digits, "12:30:45" is sent as "12:30:45.000".
        if (f && f->fractionDigits() > 0)
            value += QLatin1Char('.') + QString(f->fractionDigits(), QLatin1Char('0'));
    }
    if (ControllerUI *queue = view()->controllerUI())
        queue->addConfigureEvent(NodePointer(formElement()), aui::attr::value, value);
}

void FDateTimePicker::copyToClipboard() const
{
    // The copy uses the format shown in the field, not the value format used for the runtime, and
    // gets no zeros for a fraction.
    if (WDateTimePicker *own = picker())
        QGuiApplication::clipboard()->setText(
            m_isDateTime ? formatFieldDateTime(own->dateTime(), editFormat())
                         : formatFieldTime(own->time(), editFormat()));
}

void FDateTimePicker::setFrame(bool on)
{
    if (WDateTimePicker *own = picker())
        own->setFrame(on);
}

int FDateTimePicker::getPixelWidth() const
{
    WDateTimePicker *own = picker();
    if (!own)
        return FWidget::getPixelWidth();
    QStyleOptionSpinBox option;
    own->initStyleOption(&option);
    option.rect = QRect(QPoint(0, 0), own->size());
    const QRect down =
        own->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, own);
    // QRect's right edge is left plus width minus one, so a button 16 pixels wide adds 15, and 5
    // more as a margin.
    return FWidget::getPixelWidth() + (down.right() - down.left()) + 5;
}

bool FDateTimePicker::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    FormElement *element = formElement();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::Wheel) &&
        element) {
        // The wheel test comes first because the cast to QMouseEvent is valid for presses and
        // double clicks alone.
        if (type != QEvent::Wheel && element->handleDebugClick(qobject_cast<QWidget *>(watched),
                                                               static_cast<QMouseEvent *>(event)))
            return true;
        const Node *container = decoration() ? decoration()->parentNode().get() : nullptr;
        // This case has to come before the general table column below. In a display array the
        // event asks for focus and is swallowed, wheel included, so the picker's value cannot
        // change.
        if (container && container->tag() == aui::tag::TableColumn && container->parentNode() &&
            container->parentNode()->effectiveDialogType() == aui::val::DisplayArray) {
            element->requestFocus(-1);
            return true;
        }
        if (container && container->tag() == aui::tag::Matrix) {
            handleMatrixClick();
            // Swallowing the event in a read-only field keeps the spin box from acting on it;
            // otherwise the picker still gets it.
            return isReadOnly();
        }
        if (container && container->tag() == aui::tag::TableColumn) {
            if (!element->focusRequested())
                element->requestFocus(-1);
            return isReadOnly();
        }
        if (activeState() == 1 && !element->focusRequested()) {
            element->requestFocus(-1);
            // Returning false passes the event on, so the same click both asks for focus and works
            // on the picker.
            return false;
        }
        return FWidget::eventFilter(watched, event);
    }
    // Restricting this to the picker itself avoids handling a key a second time when an inner
    // widget is watched too.
    if (type == QEvent::KeyPress && activeState() == 1 && watched == widget()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Alt)
            return true;
        ControllerUI *queue = view() ? view()->controllerUI() : nullptr;
        if (queue && queue->filterKeyPress(key))
            return true;
    }
    return FWidget::eventFilter(watched, event);
}

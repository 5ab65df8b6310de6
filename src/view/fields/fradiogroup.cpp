#include "view/fields/fradiogroup.h"

#include "common/logmessage.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "controller/controllerui.h"
#include "view/actions/localactionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wbuttongroup.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>

namespace {

void logButtonAccessibility(const QWidget *button, const QString &name, const QString &description,
                            int line)
{
    QString text =
        QStringLiteral(" fradiogroup.cpp:%1 - %2").arg(QString::number(line), button->objectName());
    if (!name.isEmpty())
        text += QStringLiteral(" - accessibleName: '%1'").arg(name);
    if (!description.isEmpty())
        text += QStringLiteral(" - accessibleDescription: '%1'").arg(description);
    if (ConnectionHost *host = ConnectionHost::instance())
        host->writeLog(
            LogMessage(LogMessage::Accessibility, LogMessage::Lowest, QStringLiteral("-1"), text));
}

bool printable(const QString &text)
{
    if (text.isEmpty())
        return false;
    const char16_t code = text.at(0).unicode();
    return code >= 32 && code <= 127;
}

} // namespace

FRadioGroup::FRadioGroup(View *view, const Shared<FormElement> &formElement,
                         const Shared<Decoration> &decoration, QWidget *parent)
    : FWidget(view, formElement, decoration, nullptr, QString())
{
    QString orientation;
    if (decoration)
        decoration->getAttribute(orientation, aui::attr::orientation);
    const QString name = formElement ? formElement->qaObjectName() : QString();
    auto *frame =
        new WButtonGroup(orientation == QLatin1String("horizontal") ? 1 : 2, parent, name, this);
    setWidgets(frame, nullptr);
    frame->setFocusPolicy(Qt::NoFocus);
    installEventFilterOn(frame);
    connect(frame->group(), &QButtonGroup::buttonClicked, this, &FRadioGroup::clicked);
    connect(frame->group(), &QButtonGroup::buttonToggled, this,
            qOverload<QAbstractButton *, bool>(&FRadioGroup::updateAccessibility));
    if (decoration) {
        for (const NodePointer &child : decoration->childNodes()) {
            if (child->tag() == aui::tag::Item)
                itemAdded(child.get());
        }
    }
}

FRadioGroup::~FRadioGroup()
{
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    TimerManager::stopTimer(timers, m_searchTimer);
    TimerManager::stopTimer(timers, m_clickedTimer);
}

WButtonGroup *FRadioGroup::group() const
{
    return qobject_cast<WButtonGroup *>(widget());
}

bool FRadioGroup::isConstructDialog() const
{
    const Node *parent = decoration() ? decoration()->parentNode().get() : nullptr;
    return parent && parent->effectiveDialogType() == aui::val::Construct;
}

bool FRadioGroup::fieldNotNull() const
{
    const Node *parent = decoration() ? decoration()->parentNode().get() : nullptr;
    return parent && parent->getNotNull();
}

// --- buttons ---

void FRadioGroup::itemAdded(Node *item)
{
    WButtonGroup *frame = group();
    if (!frame || !item || item->tag() != aui::tag::Item)
        return;
    const QString name = item->getName();
    if (m_nameToButton.contains(name))
        return;
    const QSignalBlocker blocker(frame);
    const QString element = formElement() ? formElement()->qaObjectName() : QString();
    auto *button = new WRadioButton(item->getText(), frame,
                                    element + QLatin1Char('_') + item->getText(), this);
    const QString description = item->isSetComment() && !item->getComment().isEmpty()
                                    ? item->getComment()
                                    : QStringLiteral(" ");
    const QString accessible =
        item->isSetText() && !item->getText().isEmpty() ? item->getText() : description;
    logButtonAccessibility(button, accessible, description, __LINE__);
    button->setAccessibleName(accessible);
    button->setAccessibleDescription(description);
    const bool cell = formElement() && formElement()->isInValueContainer();
    if (!cell && decoration() && decoration()->getSizePolicy() == QLatin1String("fixed"))
        button->fixedSize = QSize(cachedPixelWidth(), button->QRadioButton::sizeHint().height());
    frame->insertButton(button);
    button->show();
    button->setProperty("itemId", item->id());
    m_nameToButton.insert(name, button);
    m_buttonToName.insert(button, name);
    installEventFilterOn(button);
    if (view())
        view()->addQWidget(button, NodePointer(item));
    m_buttons.append(button);
    scheduleDeferredUpdate();
}

void FRadioGroup::itemRemoved(Node *item)
{
    if (!item)
        return;
    WRadioButton *button = m_nameToButton.value(item->getName());
    // An Item whose name another Item had first has no button.
    if (!button || button->property("itemId").toInt() != item->id())
        return;
    m_buttons.removeOne(button);
    m_nameToButton.remove(item->getName());
    m_buttonToName.remove(button);
    if (m_pressedButton == button)
        m_pressedButton = nullptr;
    if (m_currentButton == button)
        m_currentButton = nullptr;
    delete button;
}

void FRadioGroup::itemAttributeChanged(Node *item, const char *name, const QString &value)
{
    if (!item)
        return;
    const QString oldName = item->getName();
    WRadioButton *button = m_nameToButton.value(oldName);
    if (!button || button->property("itemId").toInt() != item->id())
        return;
    if (name == aui::attr::text) {
        button->setText(value);
    } else if (name == aui::attr::name) {
        // Taking a name another button has leaves that button's Item without
        // one, as an Item added under a taken name.
        m_nameToButton.remove(oldName);
        m_nameToButton.insert(value, button);
        m_buttonToName.insert(button, value);
    }
}

// --- value ---

QString FRadioGroup::currentValue() const
{
    const WButtonGroup *frame = group();
    if (!frame)
        return QString();
    if (frame->group()->exclusive()) {
        for (WRadioButton *button : m_buttons) {
            if (button->isChecked())
                return m_buttonToName.value(button);
        }
        return QString();
    }
    QString value;
    bool first = true;
    bool emptyChecked = false;
    for (WRadioButton *button : m_buttons) {
        if (!button->isChecked())
            continue;
        const QString name = m_buttonToName.value(button);
        if (!first)
            value += QLatin1Char('|');
        value += name;
        first = false;
        emptyChecked = emptyChecked || name.isEmpty();
    }
    if (value.isEmpty() && emptyChecked)
        return QStringLiteral("=");
    return value;
}

void FRadioGroup::askForValueValidation(bool) const
{
    if (!view() || view()->isClosed() || !formElement())
        return;
    if (ControllerUI *queue = view()->controllerUI())
        queue->addConfigureEvent(NodePointer(formElement()), aui::attr::value, currentValue());
}

void FRadioGroup::copyToClipboard() const
{
    if (!isPassword())
        QGuiApplication::clipboard()->setText(currentValue());
}

void FRadioGroup::updateAttribute(const char *name, const QString &value)
{
    WButtonGroup *frame = group();
    if (!frame)
        return;
    const QSignalBlocker blocker(frame);
    if (name == aui::attr::active) {
        frame->setEnabled(value == QLatin1String("1"));
        return;
    }
    if (name == aui::attr::uActive) {
        frame->setEnabled(activeState() == 1 && value == QLatin1String("1"));
        return;
    }
    if (name == aui::attr::value) {
        setChangePending(false);
        QButtonGroup *buttons = frame->group();
        const bool exclusive = buttons->exclusive();
        buttons->setExclusive(false);
        for (WRadioButton *button : std::as_const(m_buttons)) {
            const QString buttonName = m_buttonToName.value(button);
            button->setChecked(buttonName == value ||
                               (buttonName.isNull() && value == QLatin1String("=")));
        }
        const bool current = formElement() && formElement()->focusRequested();
        for (const QString &part : value.split(QLatin1Char('|'))) {
            if (WRadioButton *button = m_nameToButton.value(part)) {
                button->setChecked(true);
                if (current)
                    m_currentButton = button;
            }
        }
        if (current) {
            for (WRadioButton *button : std::as_const(m_buttons)) {
                if (button->isChecked()) {
                    setWidgetFocus(button, Qt::OtherFocusReason, __FILE__, __LINE__);
                    break;
                }
            }
        }
        buttons->setExclusive(exclusive);
        return;
    }
    FWidget::updateAttribute(name, value);
    if (name == aui::attr::dialogType)
        frame->group()->setExclusive(value != aui::val::Construct);
}

void FRadioGroup::updateAccessibility(QAbstractButton *button, bool)
{
    if (button && QAccessible::isActive()) {
        QAccessibleEvent event(button, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void FRadioGroup::clicked()
{
    const WButtonGroup *frame = group();
    if (!frame)
        return;
    for (WRadioButton *button : std::as_const(m_buttons)) {
        if (button->isChecked()) {
            makeCurrent(button);
            break;
        }
    }
    if (formElement() && !formElement()->focusRequested())
        formElement()->requestFocus(-1);
    if (!view())
        return;
    TimerManager *timers = view()->timerManager();
    TimerManager::stopTimer(timers, m_clickedTimer);
    m_clickedTimer = TimerManager::startTimer(timers, this, 50, __FILE__, __LINE__);
}

void FRadioGroup::timerEvent(QTimerEvent *event)
{
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    if (event->timerId() == m_clickedTimer && m_clickedTimer != 0) {
        TimerManager::stopTimer(timers, m_clickedTimer);
        doOnChange();
        return;
    }
    if (event->timerId() == m_searchTimer && m_searchTimer != 0) {
        TimerManager::stopTimer(timers, m_searchTimer);
        return;
    }
    FWidget::timerEvent(event);
}

// --- focus ---

void FRadioGroup::makeCurrent(WRadioButton *button)
{
    m_currentButton = button;
    if (button)
        setWidgetFocus(button, Qt::OtherFocusReason, __FILE__, __LINE__);
}

void FRadioGroup::toggleNonExclusive(WRadioButton *button)
{
    QButtonGroup *buttons = group()->group();
    const bool exclusive = buttons->exclusive();
    buttons->setExclusive(false);
    button->setChecked(!button->isChecked());
    buttons->setExclusive(exclusive);
}

void FRadioGroup::setFocus()
{
    WButtonGroup *frame = group();
    if (!frame)
        return;
    // Only the field clicked last replays its click, once.
    if (m_pressedButton && view() && view()->isPendingClick(formElement())) {
        view()->setPendingTarget(NodePointer(formElement()), 1, true);
        if (!(fieldNotNull() && m_pressedButton->isChecked() && !isConstructDialog())) {
            QButtonGroup *buttons = frame->group();
            if (m_pressedButton->isChecked())
                buttons->setExclusive(false);
            m_pressedButton->setChecked(!m_pressedButton->isChecked());
            clicked();
            if (!isConstructDialog())
                buttons->setExclusive(true);
        }
        m_currentButton = m_pressedButton;
    } else if (!m_currentButton) {
        for (WRadioButton *button : std::as_const(m_buttons)) {
            if (button->isChecked()) {
                m_currentButton = button;
                break;
            }
        }
        if (!m_currentButton) {
            setWidgetFocus(frame, Qt::OtherFocusReason, __FILE__, __LINE__);
            if (!m_buttons.isEmpty())
                m_currentButton = m_buttons.first();
        }
    }
    if (m_currentButton)
        setWidgetFocus(m_currentButton, Qt::OtherFocusReason, __FILE__, __LINE__);
    m_pressedButton = nullptr;
    if (view() && view()->localActionManager())
        view()->localActionManager()->setFocusNode(NodePointer(formElement()));
    if (changePending())
        doOnChange();
}

bool FRadioGroup::hasFocus() const
{
    for (WRadioButton *button : m_buttons) {
        if (button->hasFocus())
            return true;
    }
    return false;
}

void FRadioGroup::resetInputState()
{
    FWidget::resetInputState();
    m_pressedButton = nullptr;
    m_currentButton = nullptr;
}

// The buttons paint their own background over the group's.
void FRadioGroup::setBackgroundPixmap(const QPixmap &pixmap, bool framesOnly)
{
    FWidget::setBackgroundPixmap(pixmap, framesOnly);
    if (!group())
        return;
    for (WRadioButton *button : std::as_const(m_buttons))
        ::setBackgroundPixmap(button, pixmap);
}

// --- keys and mouse ---

WRadioButton *FRadioGroup::focusedButton() const
{
    const WButtonGroup *frame = group();
    QWidget *focused = frame ? frame->focusWidget() : nullptr;
    auto *button = qobject_cast<WRadioButton *>(focused);
    return m_buttons.contains(button) ? button : nullptr;
}

void FRadioGroup::moveTo(bool next)
{
    if (m_buttons.isEmpty())
        return;
    WRadioButton *reference = focusedButton();
    const int count = int(m_buttons.size());
    int target;
    if (!reference) {
        // No button holds the focus: forward starts at the first, backward
        // at the last; the value stays.
        target = next ? 0 : count - 1;
        makeCurrent(m_buttons.at(target));
        return;
    }
    const int index = int(m_buttons.indexOf(reference));
    target = next ? (index + 1) % count : (index - 1 + count) % count;
    WRadioButton *button = m_buttons.at(target);
    if (reference->isChecked() && !isConstructDialog()) {
        button->setChecked(true);
        doOnChange();
    }
    makeCurrent(button);
}

void FRadioGroup::clearSearchTimer()
{
    TimerManager::stopTimer(view() ? view()->timerManager() : nullptr, m_searchTimer);
}

int FRadioGroup::search(const QString &prefix, int start) const
{
    const int count = int(m_buttons.size());
    if (start < 0 || start >= count)
        start = count == 0 ? -1 : 0;
    if (prefix.isEmpty() || start < 0)
        return start;
    for (int i = 0; i < count; ++i) {
        const int index = (start + i) % count;
        if (m_buttons.at(index)->text().startsWith(prefix, Qt::CaseInsensitive))
            return index;
    }
    return -1;
}

void FRadioGroup::selectFound(int index)
{
    WRadioButton *button = m_buttons.at(index);
    makeCurrent(button);
    if (isConstructDialog())
        return;
    const WButtonGroup *frame = group();
    if (frame && frame->firstCheckedButton()) {
        button->setChecked(true);
        doOnChange();
    }
}

void FRadioGroup::keyboardSearch(const QString &typed)
{
    WRadioButton *reference = focusedButton();
    if (!reference) {
        auto *focused = qobject_cast<WRadioButton *>(QApplication::focusWidget());
        reference = m_buttons.contains(focused) ? focused : m_currentButton;
    }
    const int start = reference ? int(m_buttons.indexOf(reference)) : -1;
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    if (m_searchTimer != 0) {
        TimerManager::stopTimer(timers, m_searchTimer);
        QString prefix = (reference ? reference->text().left(m_typedLength) : QString()) + typed;
        int found = search(prefix, start);
        if (found < 0 && m_typedLength > 0) {
            found = search(typed, 0);
            prefix = typed;
        }
        m_typedLength = 0;
        if (found >= 0) {
            selectFound(found);
            m_typedLength = int(prefix.size());
        }
    } else {
        m_typedLength = 0;
        const bool first = styleValue(StyleAttribute::autoSelectionStart) == QLatin1String("first");
        const int found = search(typed, first ? 0 : start + 1);
        if (found >= 0) {
            selectFound(found);
            m_typedLength = int(typed.size());
        }
    }
    bool ok = false;
    const uint timeout = styleValue(StyleAttribute::completionTimeout).toUInt(&ok);
    m_searchTimer = TimerManager::startTimer(
        timers, this, ok ? int(std::min<uint>(timeout, 3600000)) : 400, __FILE__, __LINE__);
}

bool FRadioGroup::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ChildRemoved || type == QEvent::Destroy)
        return false;
    FormElement *element = formElement();
    auto *button = qobject_cast<WRadioButton *>(watched);
    if (button && !m_buttons.contains(button))
        button = nullptr;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (element && element->handleDebugClick(qobject_cast<QWidget *>(watched), mouse))
            return true;
        if (mouse->button() != Qt::RightButton && button)
            m_pressedButton = button;
        if (activeState() == 1 && element && !element->focusRequested()) {
            if (!isReadOnly() && view())
                view()->setPendingTarget(NodePointer(element), 1, false);
            element->requestFocus(-1);
            return true;
        }
        return FWidget::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonRelease) {
        if (!element || !element->focusRequested() || isReadOnly())
            return true;
        if (m_pressedButton && m_pressedButton->isChecked() && !fieldNotNull() &&
            !isConstructDialog()) {
            toggleNonExclusive(m_pressedButton);
            m_pressedButton->setDown(false);
            doOnChange();
            return true;
        }
        return FWidget::eventFilter(watched, event);
    }
    if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        ControllerUI *queue = view() ? view()->controllerUI() : nullptr;
        if ((queue && queue->filterKeyPress(key)) || isReadOnly())
            return true;
        const int code = key->key();
        if (code == Qt::Key_Space && button) {
            makeCurrent(button);
            if (!(button->isChecked() && fieldNotNull() && !isConstructDialog())) {
                toggleNonExclusive(button);
                doOnChange();
            }
            return true;
        }
        if (code == Qt::Key_Space || code == Qt::Key_Left || code == Qt::Key_Up) {
            moveTo(false);
            return true;
        }
        if (code == Qt::Key_Right || code == Qt::Key_Down) {
            moveTo(true);
            return true;
        }
        if (m_buttons.isEmpty() || !printable(key->text()))
            return true;
        keyboardSearch(key->text());
        return true;
    }
    return FWidget::eventFilter(watched, event);
}

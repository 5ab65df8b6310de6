/*
 * Builds radio buttons from the config and maps them to values through parallel lists that share
 * one index. Values from outside check or clear buttons, while clicks request the focus and, for
 * the KEY class, start an action; a flag keeps the two directions apart. Construct dialogs lift
 * the exclusive choice, so several values can be reported at once. Keys pass the controller's
 * filter first and then reach handleKey(), which may send an arrow key through the event filter a
 * second time.
 */
#include "view/fields/fripradio.h"

#include "common/widgetutils.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/fields/fripcommon.h"
#include "view/widget/wbuttongroup.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

QList<QPair<QString, QString>> FRipRADIO::pairsOf(const QString &config)
{
    const QStringList words = ripConfigWords(config);
    QList<QPair<QString, QString>> pairs;
    qsizetype i = 0;
    // A last value without a label is dropped, since a pair needs two words.
    while (i + 1 < words.size()) {
        const QString &value = words.at(i);
        qsizetype last = i + 1;
        QString label = words.at(last);
        // A pair without a label ends the list.
        if (label.isEmpty())
            break;
        if (label.startsWith(QLatin1Char('{'))) {
            // For "1 {Very big} 2 Small" the label starts at index 1 and runs to index 2, giving
            // "Very big", and the next pair starts at index 3. A label in one word such as "{Yes}"
            // already ends with the brace, so the loop does not move.
            while (last + 1 < words.size() && !words.at(last).endsWith(QLatin1Char('}')))
                ++last;
            label = words.mid(i + 1, last - i).join(QLatin1Char(' ')).mid(1);
            // An unclosed label ends at the last word and keeps its last letter.
            if (label.endsWith(QLatin1Char('}')))
                label.chop(1);
        }
        pairs.append({value, label});
        i = last + 1;
    }
    return pairs;
}

FRipRADIO::FRipRADIO(View *view, const Shared<FormElement> &formElement,
                     const Shared<Decoration> &decoration, QWidget *parent)
    : FWidget(view, formElement, decoration, nullptr, QString())
{
    const QString name = formElement ? formElement->qaObjectName() : QString();
    auto *frame = new WButtonGroup(2, parent, name, this);
    setWidgets(frame, nullptr);
    connect(frame->group(), &QButtonGroup::buttonClicked, this, &FRipRADIO::clicked);
    const QList<QPair<QString, QString>> pairs = pairsOf(ripConfig(decoration.get()));
    for (const auto &[value, label] : pairs) {
        auto *button = new WRadioButton(label, frame, name + QLatin1Char('_') + label, this);
        frame->insertButton(button);
        button->show();
        installEventFilterOn(button);
        // The buttons take no focus by mouse or Tab themselves; setFocus(), moveFocus() and the
        // event filter place it.
        button->setFocusPolicy(Qt::NoFocus);
        // The index is taken before the append, so it is the position the button is about to get
        // in both lists. If a value occurs twice, the map keeps the later button.
        m_valueToButton.insert(value, int(m_buttons.size()));
        m_buttonValues.append(value);
        m_buttons.append(button);
    }
}

FRipRADIO::~FRipRADIO() = default;

WButtonGroup *FRipRADIO::group() const
{
    return qobject_cast<WButtonGroup *>(widget());
}

QList<WRadioButton *> FRipRADIO::buttons() const
{
    QList<WRadioButton *> list;
    for (const QPointer<WRadioButton> &button : m_buttons) {
        if (button)
            list.append(button.data());
    }
    return list;
}

QAbstractButton *FRipRADIO::firstChecked() const
{
    for (const QPointer<WRadioButton> &button : m_buttons) {
        if (button && button->isChecked())
            return button.data();
    }
    return nullptr;
}

QString FRipRADIO::checkedValues() const
{
    QString text;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        if (!m_buttons.at(i) || !m_buttons.at(i)->isChecked())
            continue;
        if (!text.isEmpty())
            text += QLatin1Char('|');
        // With the first and third of "A", "B" and "C" checked, the result is "A|C"; with none
        // checked it is empty.
        text += m_buttonValues.at(i);
    }
    return text;
}

void FRipRADIO::updateAttribute(const char *name, const QString &value)
{
    WButtonGroup *frame = group();
    if (name == aui::attr::active) {
        if (frame)
            frame->setEnabled(value == QLatin1String("1"));
        return;
    }
    if (name == aui::attr::value) {
        if (!frame || ripApplyEnableValue(value, frame))
            return;
        // The flag is off while a value is applied, so a click signal raised in between would not
        // start an action. It also starts as false, so KEY actions are possible only once a value
        // other than "!" or "*" has been applied.
        m_userClick = false;
        if (!value.isEmpty()) {
            // An unknown value gives -1 and leaves the present choice as it is.
            const int index = m_valueToButton.value(value, -1);
            if (index >= 0 && m_buttons.at(index))
                m_buttons.at(index)->setChecked(true);
        } else {
            // An exclusive group keeps its checked button unless it lets go.
            QButtonGroup *buttons = frame->group();
            const bool exclusive = buttons->exclusive();
            buttons->setExclusive(false);
            for (const QPointer<WRadioButton> &button : std::as_const(m_buttons)) {
                if (button)
                    button->setChecked(false);
            }
            // The former setting is restored, because it differs between Construct and other
            // dialogs.
            buttons->setExclusive(exclusive);
        }
        m_userClick = true;
        return;
    }
    FWidget::updateAttribute(name, value);
    // Outside Construct, checking one button releases the others.
    if (name == aui::attr::dialogType && frame)
        frame->group()->setExclusive(value != aui::val::Construct);
}

void FRipRADIO::clicked(QAbstractButton *)
{
    View *own = view();
    FormElement *element = formElement();
    if (!own || !element)
        return;
    // Without a current node the user interface node stands in; it differs from this element, so
    // the focus is requested.
    const NodePointer current = own->currentNode() ? own->currentNode() : own->userInterfaceNode();
    if (current.get() != element)
        element->requestFocus(-1);
    if (!m_userClick || !ripIsKeyClass(decoration()))
        return;
    QString action;
    // The first checked button in list order names the action, in lower case, even if several are
    // checked.
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i) && m_buttons.at(i)->isChecked()) {
            action = m_buttonValues.at(i).toLower();
            break;
        }
    }
    if (ControllerUI *queue = own->controllerUI())
        queue->performAction(action, element->window());
}

void FRipRADIO::askForValueValidation(bool) const
{
    if (!view() || !formElement() || !group())
        return;
    if (ControllerUI *queue = view()->controllerUI())
        queue->addConfigureEvent(NodePointer(formElement()), aui::attr::value, checkedValues());
}

// The buttons paint their own background over the group's.
void FRipRADIO::setBackgroundPixmap(const QPixmap &pixmap, bool framesOnly)
{
    FWidget::setBackgroundPixmap(pixmap, framesOnly);
    for (const QPointer<WRadioButton> &button : std::as_const(m_buttons)) {
        if (button)
            ::setBackgroundPixmap(button.data(), pixmap);
    }
}

void FRipRADIO::setFocus()
{
    FWidget::setFocus();
    // The focus goes to the first checked button, else to the first button, else to the group
    // itself, so a config without pairs still has a target.
    QWidget *target = firstChecked();
    if (!target && !m_buttons.isEmpty())
        target = m_buttons.first().data();
    if (!target)
        target = group();
    if (target)
        setWidgetFocus(target, Qt::ShortcutFocusReason, __FILE__, __LINE__);
}

bool FRipRADIO::hasFocus() const
{
    for (const QPointer<WRadioButton> &button : m_buttons) {
        if (button && button->hasFocus())
            return true;
    }
    return false;
}

void FRipRADIO::moveFocus(int step)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i) && m_buttons.at(i)->hasFocus())
            at = i;
    }
    // With no focused button, a step down starts at index 0, while a step up gives -1 and does
    // nothing. The ends do not wrap: from the last of three buttons, 2 + 1 = 3 is out of range.
    const qsizetype next = at < 0 ? (step > 0 ? 0 : -1) : at + step;
    if (next < 0 || next >= m_buttons.size() || !m_buttons.at(next))
        return;
    setWidgetFocus(m_buttons.at(next), Qt::ShortcutFocusReason, __FILE__, __LINE__);
}

bool FRipRADIO::handleKey(QAbstractButton *button, QKeyEvent *event)
{
    FormElement *element = formElement();
    const bool cell = element && element->tag() == aui::tag::Value;
    switch (event->key()) {
    case Qt::Key_Space:
        setWidgetFocus(button, Qt::ShortcutFocusReason, __FILE__, __LINE__);
        // A checked button of a field that must not be null stays checked. In an exclusive group
        // Qt also refuses to uncheck the checked button.
        if (!(button->isChecked() && element && element->getNotNull())) {
            button->setChecked(!button->isChecked());
            // setChecked() does not raise the group's click signal, so the slot is called by hand.
            clicked(button);
        }
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!cell)
            return false;
        QKeyEvent forwarded(QEvent::KeyPress,
                            event->key() == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down,
                            Qt::NoModifier);
        // The replacement key comes back through eventFilter(). The flag keeps it from passing the
        // controller's key filter and the read-only test twice, and must be reset after the send
        // so that real keys are filtered again.
        m_forwardingKey = true;
        QCoreApplication::sendEvent(button, &forwarded);
        m_forwardingKey = false;
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const Node *field = decoration() ? decoration()->parentNode().get() : nullptr;
        // Outside Construct the arrow is not consumed, so Qt's own radio button handling gets it.
        if (!field || field->effectiveDialogType() != aui::val::Construct)
            return false;
        moveFocus(event->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    default:
        return FWidget::eventFilter(button, event);
    }
}

bool FRipRADIO::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<WRadioButton *>(watched);
    // Only the buttons placed directly in this group are handled here; other watched objects go to
    // the base class.
    if (!button || button->parentWidget() != group())
        return FWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        ripSetPendingTarget(this);
        // Qt does not uncheck a radio button on a click, so a press on a checked one does it here.
        // The press is consumed, because passing it on would let the click check the button again.
        if (button->isChecked() && ripContainerDialogType(this) == aui::val::Construct) {
            button->setChecked(false);
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        setWidgetFocus(button, Qt::ShortcutFocusReason, __FILE__, __LINE__);
        return FWidget::eventFilter(watched, event);
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // A forwarded arrow key has passed these tests as the original Left or Right.
        if (!m_forwardingKey) {
            ControllerUI *queue = view() ? view()->controllerUI() : nullptr;
            if ((queue && queue->filterKeyPress(key)) || isReadOnly())
                return true;
        }
        return handleKey(button, key);
    }
    default:
        return FWidget::eventFilter(watched, event);
    }
}

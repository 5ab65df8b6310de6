/*
 * Keeps a line edit and its button working as one field. Attribute changes enter through
 * updateAttribute, which sends some to the editor or the button and leaves others to FWidget,
 * while the button's enabled state is worked out from the field and its decoration together.
 * eventFilter swallows a press on an active field that is not current and asks for focus; for a
 * press on the button it also leaves the field as a note in the view. setFocus or setCurrent later
 * takes that note, clears it and lets the click run. Images take their own path to the button, and
 * background images are dropped on the way.
 */
#include "view/fields/fbuttonedit.h"

#include "common/logmessage.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "view/actions/actionmanager.h"
#include "view/actions/actionnode.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/styles/pixmapfactory.h"
#include "view/widget/wbuttonedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

void logButtonFieldAccessibility(const QWidget *widget, const QString &name,
                                 const QString &description, const char *file, int line)
{
    const QLatin1String path(file);
    // lastIndexOf gives -1 for a path without a slash, so the slice then starts at 0 and keeps the
    // whole name. For "src/view/x.cpp" it gives 8, and the slice from 9 is "x.cpp".
    QString text = QStringLiteral(" %1:%2 - %3")
                       .arg(path.sliced(path.lastIndexOf(QLatin1Char('/')) + 1),
                            QString::number(line), widget->objectName());
    if (!name.isEmpty())
        text += QStringLiteral(" - accessibleName: '%1'").arg(name);
    if (!description.isEmpty())
        text += QStringLiteral(" - accessibleDescription: '%1'").arg(description);
    if (ConnectionHost *host = ConnectionHost::instance())
        host->writeLog(
            LogMessage(LogMessage::Accessibility, LogMessage::Lowest, QStringLiteral("-1"), text));
}

FButtonEdit::FButtonEdit(View *view, const Shared<FormElement> &formElement,
                         const Shared<Decoration> &decoration, QWidget *parent)
    : FWidget(view, formElement, decoration, nullptr, QString())
{
    const QString name = formElement ? formElement->qaObjectName() : QString();
    m_buttonEdit = new WButtonEdit(parent, name, this);
    m_button = m_buttonEdit->button();
    setWidgets(m_buttonEdit, m_buttonEdit->editor());
    if (isValueCellElement(formElement.get()))
        m_buttonEdit->setFrameStyle(QFrame::NoFrame);
    refreshAccessibility();
    // The editor and the button share one filter, because a press on either must be held back
    // while the field is not current; eventFilter tells them apart by the watched object.
    installEventFilterOn(m_buttonEdit->editor());
    installEventFilterOn(m_button);
    connect(m_button, &QToolButton::clicked, this, &FButtonEdit::clicked);
    QString active;
    if (decoration)
        decoration->getAttribute(active, aui::attr::actionActive);
    // Replays an actionActive that was set before this controller existed. Any set value other
    // than "0" goes in as "1". A subclass's updateButtonEnabled is not reached from here, since
    // virtual calls in a constructor stop at this class.
    if (decoration && decoration->isAttributeSet(aui::attr::actionActive) &&
        active != QLatin1String("0"))
        updateAttribute(aui::attr::actionActive, QStringLiteral("1"));
}

FButtonEdit::~FButtonEdit() = default;

QString FButtonEdit::decorationValue(const char *name) const
{
    // This compares addresses, not text, so it relies on callers passing the shared aui::attr
    // constants. An equal name stored elsewhere could miss the pending value and read the stored
    // one.
    if (m_changing == name)
        return m_changingValue;
    QString value;
    if (decoration())
        decoration()->getAttribute(value, name);
    return value;
}

bool FButtonEdit::isCurrentField() const
{
    return formElement() && formElement()->focusRequested();
}

bool isValueCellElement(const FormElement *element)
{
    return element && element->isInValueContainer();
}

void FButtonEdit::updateAttribute(const char *name, const QString &value)
{
    QLineEdit *editor = lineEdit();
    // Holds for the whole call, so text set from here is not announced by the editor as a change;
    // a null editor is accepted.
    const QSignalBlocker blocker(editor);
    if (name == aui::attr::uActive || name == aui::attr::actionActive) {
        // Lets decorationValue answer with the incoming value while the decoration still holds the
        // old one. When actionActive goes from "1" to "0", updateButtonEnabled must see "0", or
        // the button would stay enabled. The name is cleared right after, so later reads go to the
        // decoration again.
        m_changing = name;
        m_changingValue = value;
        // The small margin lets a version that floating point stores just under 2.4 still count as
        // 2.4.
        if (view() && view()->runtimeVersionNumber() >= 2.4 - 1e-9) {
            updateButtonEnabled();
        } else if (name == aui::attr::uActive && m_button) {
            // The older rule needs both the field active and the value exactly "1", and a change
            // of actionActive has no effect on the button. The newer rule accepts either side
            // being active.
            m_button->setEnabled(activeState() == 1 && value == QLatin1String("1"));
        }
        m_changing = nullptr;
    } else if (name == aui::attr::comment) {
        if (editor)
            editor->setToolTip(value);
        // A button tooltip that is already there stays, while the editor's is replaced.
        // onActionAdded does the reverse, so the action's comment leads on the button and the
        // decoration's on the editor.
        if (m_button && m_button->toolTip().isEmpty())
            m_button->setToolTip(value);
    } else if (name == aui::attr::image) {
        if (view() && view()->pixMapFactory() && formElement())
            view()->pixMapFactory()->requestPixmap(NodePointer(formElement()), value, true, false);
    } else if (name == aui::attr::uneditable || name == aui::attr::notEditable) {
        // Blocks typing only; the button keeps its enabled state.
        if (WLineEdit *own = wLineEdit())
            own->setReadOnly(value == QLatin1String("1"));
    } else if (name == aui::attr::dialogType) {
        FWidget::updateAttribute(name, value);
        if (value == aui::val::Construct)
            setReadOnly(false);
    } else {
        FWidget::updateAttribute(name, value);
    }
    if (name == aui::attr::action && view() && view()->actionManager()) {
        ActionManager *actions = view()->actionManager();
        // The action may be created after the field, so later arrivals are watched as well as the
        // existing ones looked up. The connection is unique because this runs at each change of
        // the action attribute and would otherwise stack up.
        connect(actions, &ActionManager::actionAdded, this, &FButtonEdit::onActionAdded,
                Qt::UniqueConnection);
        const ActionNodePointer action =
            actions->findAction(value, decoration() ? decoration()->window() : NodePointer());
        // onActionAdded compares names through decorationValue. On a change from "zoom" to "find"
        // it must already read "find", or it would turn away the action just found.
        m_changing = name;
        m_changingValue = value;
        if (action)
            onActionAdded(action);
        m_changing = nullptr;
    }
}

// The button needs one of two active states, the field's or the decoration's, and actionActive
// must not be "0". An inactive field with uActive "yes" and actionActive "1" gets an enabled
// button; with actionActive "0" the button is off whatever the other two say.
void FButtonEdit::updateButtonEnabled()
{
    if (!m_button)
        return;
    const bool fieldActive = activeState() == 1;
    const QString active = decorationValue(aui::attr::uActive);
    const bool decorationActive = active == QLatin1String("1") || active == QLatin1String("yes") ||
                                  active == QLatin1String("true");
    const bool actionOn = decorationValue(aui::attr::actionActive) != QLatin1String("0");
    m_button->setEnabled((fieldActive || decorationActive) && actionOn);
}

void FButtonEdit::onActionAdded(ActionNodePointer action)
{
    if (!action || !decoration())
        return;
    QString own = decorationValue(aui::attr::action);
    // A decoration that names no action is matched by its own identifier.
    if (own.isEmpty())
        own = decoration()->identifierName();
    if (own != action->identifierName())
        return;
    // The same action can arrive both from the lookup in updateAttribute and from the manager's
    // signal, so the connection must not double.
    connect(action.get(), &Node::onSetAttribute, this, &FButtonEdit::setActionAttribute,
            Qt::UniqueConnection);
    QString comment;
    action->getAttribute(comment, aui::attr::comment);
    if (action->isAttributeSet(aui::attr::comment)) {
        if (m_button)
            m_button->setToolTip(comment);
        if (QLineEdit *editor = lineEdit(); editor && editor->toolTip().isEmpty())
            editor->setToolTip(comment);
    }
}

void FButtonEdit::setActionAttribute(const char *name, const QString &value)
{
    if (name == aui::attr::comment && m_button)
        m_button->setToolTip(value);
}

void FButtonEdit::clicked()
{
    if (!view() || !decoration())
        return;
    if (ActionManager *actions = view()->actionManager())
        actions->performAction(NodePointer(decoration()));
    // The action is performed before focus is asked for, and focus is asked for only when the
    // field is neither current nor marked so.
    if (!isCurrentField() && !isCurrentMarked() && formElement())
        formElement()->requestFocus(-1);
}

void FButtonEdit::setFocus()
{
    FWidget::setFocus();
    if (view() && formElement() && view()->buttonPressedNode().get() == formElement()) {
        // The note is cleared before the click starts, so setCurrent cannot run it a second time.
        // animateClick shows the button down and emits clicked a moment later; on a disabled
        // button it does nothing.
        view()->setButtonPressedNode(NodePointer());
        if (m_button)
            m_button->animateClick();
    }
}

void FButtonEdit::setCurrent(bool current)
{
    FWidget::setCurrent(current);
    // A click held back on a screen-array cell runs once its row is current.
    if (current && view() && formElement() && view()->buttonPressedNode().get() == formElement()) {
        view()->setButtonPressedNode(NodePointer());
        clicked();
    }
}

void FButtonEdit::setPixmap(const QPixmap &pixmap, const QString &name, bool background,
                            Node::pixmapType type)
{
    if (!background)
        setButtonPixmap(pixmap, name, type != Node::PIXMAPTYPENOTFOUND);
}

void FButtonEdit::setSVG(const QByteArray &data, const QString &name, bool background,
                         Node::pixmapType type)
{
    if (!background)
        setButtonSVG(data, name, type);
}

void FButtonEdit::setSVGByFile(const QString &file, const QString &name, bool background,
                               Node::pixmapType type)
{
    if (!background)
        setButtonSVGByFile(file, name, type);
}

void FButtonEdit::afterUpdateDone()
{
    FWidget::afterUpdateDone();
    // The field's own active state takes part in the rule and may have
    // changed in this batch.
    if (view() && view()->runtimeVersionNumber() >= 2.4 - 1e-9)
        updateButtonEnabled();
}

void FButtonEdit::setFrame(bool on)
{
    if (m_buttonEdit)
        m_buttonEdit->setFrameStyle(on ? QFrame::Box : QFrame::NoFrame);
}

void FButtonEdit::doApplyColor(const QColor &foreground, const QColor &background) const
{
    FWidget::doApplyColor(foreground, background);
    // An invalid foreground falls back to the application's text colour, so a colour from an
    // earlier style does not stay on the editor.
    if (QLineEdit *editor = lineEdit())
        setForegroundColor(editor, foreground.isValid()
                                       ? foreground
                                       : QApplication::palette().color(QPalette::Text));
}

int FButtonEdit::getPixelWidth() const
{
    // With a base width of 100 and a button hint of 20 this gives 124; without a button it gives
    // 104.
    return FWidget::getPixelWidth() + (m_button ? m_button->sizeHint().width() : 0) + 4;
}

void FButtonEdit::updateAccessibility(const QString &name, const QString &description)
{
    for (QWidget *w : {static_cast<QWidget *>(lineEdit()), static_cast<QWidget *>(m_button)}) {
        if (!w)
            continue;
        logButtonFieldAccessibility(w, name, description, __FILE__, __LINE__);
        w->setAccessibleName(name);
        w->setAccessibleDescription(description);
    }
}

void FButtonEdit::setButtonPixmap(const QPixmap &pixmap, const QString &name, bool found)
{
    if (!m_button)
        return;
    PixMapFactory *factory = view() ? view()->pixMapFactory() : nullptr;
    // Leaves the earlier picture, image name and height as they were.
    if (factory && factory->withholdsImages())
        return;
    m_button->setPixmap(pixmap);
    // Must follow setPixmap, because the size hint depends on the picture just set; the minimum
    // keeps a layout from squeezing the button below it.
    m_button->setMinimumHeight(m_button->sizeHint().height());
    m_button->setImageName(View::qaImageName(name, found));
    if (factory && View::qaFlag())
        m_button->setPixMapDataStr(factory->qaImageDescription(name));
}

void FButtonEdit::setButtonSVG(const QByteArray &data, const QString &name, Node::pixmapType type)
{
    FWidget::setButtonSVG(m_button, data, name, type);
}

void FButtonEdit::setButtonSVGByFile(const QString &file, const QString &name,
                                     Node::pixmapType type)
{
    FWidget::setButtonSVGFile(m_button, file, name, type, Shared<Node>(formElement()));
}

bool FButtonEdit::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    FormElement *element = formElement();
    // Qt sends the second press of a quick pair as a double click, so both types need the same
    // treatment.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && element) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (element->handleDebugClick(qobject_cast<QWidget *>(watched), mouse))
            return true;
        if (isCurrentField() || isCurrentMarked() || activeState() != 1)
            return FWidget::eventFilter(watched, event);
        // The runtime first makes the field current; the click waits.
        int cursor = 0;
        if (watched == m_button.data()) {
            if (view())
                view()->setButtonPressedNode(NodePointer(element));
        } else {
            // This click replaces one held back on another field.
            if (view())
                view()->setPendingTarget(NodePointer(element), 1, false);
            // Carries the character position under the mouse into the focus request; a press on
            // the button sends 0.
            if (QLineEdit *editor = lineEdit())
                cursor = editor->cursorPositionAt(mouse->position().toPoint());
        }
        // The widget never saw this press, so the matching release must be kept from it too. The
        // first release, on either widget, resets the flag.
        m_swallowRelease = true;
        element->requestFocus(cursor);
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        if (m_swallowRelease) {
            m_swallowRelease = false;
            if (auto *button = qobject_cast<QAbstractButton *>(watched))
                button->setDown(false);
            return true;
        }
        return false;
    }
    if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Alt with Up or Down works like a click, provided the button is enabled. It is tested
        // before the accelerators and so wins over one bound to the same keys.
        if (m_button && m_button->isEnabled() &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
            key->modifiers().testFlag(Qt::AltModifier)) {
            clicked();
            return true;
        }
        if (handleAcceleratorKey(key))
            return true;
    }
    return FWidget::eventFilter(watched, event);
}

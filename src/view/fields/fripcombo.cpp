/*
 * Drives a combo box from the attributes of a form element: the list comes from the include text,
 * the selection from the value, and the chosen text goes back as a configure event when validation
 * is asked for. A new include or dialog type rebuilds the list and ends in the value branch, so
 * the selection is put back after the rebuild. The event filter holds back a press on a field
 * without the focus, and setFocus() replays it by opening the popup.
 */
#include "view/fields/fripcombo.h"

#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/fripcommon.h"
#include "view/widget/wcombobox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>

FRipCOMBO::FRipCOMBO(View *view, const Shared<FormElement> &formElement,
                     const Shared<Decoration> &decoration, QWidget *parent)
    : FWidget(view, formElement, decoration, nullptr, QString())
{
    const QString name = formElement ? formElement->qaObjectName() : QString();
    auto *box = new WComboBox(parent, name, this);
    if (formElement && formElement->isArrayCell())
        box->setFrame(false);
    // combo() casts the widget registered here, so this must come before loadColumnInclude(),
    // which would otherwise find no box and fill nothing.
    setWidgets(box, nullptr);
    installEventFilterOn(box);
    installEventFilterOn(box->view());
    if (formElement && formElement->tag() == aui::tag::Value)
        loadColumnInclude();
}

FRipCOMBO::~FRipCOMBO() = default;

WComboBox *FRipCOMBO::combo() const
{
    return qobject_cast<WComboBox *>(widget());
}

void FRipCOMBO::loadColumnInclude()
{
    const Node *parent = decoration() ? decoration()->parentNode().get() : nullptr;
    QString include;
    if (parent && (parent->tag() == aui::tag::TableColumn || parent->tag() == aui::tag::Matrix))
        parent->getAttribute(include, aui::attr::include);
    // With another kind of parent the include stays empty, and splitting an empty text still gives
    // one empty item.
    updateAttribute(aui::attr::include, include);
}

void FRipCOMBO::removeExtraItem()
{
    WComboBox *box = combo();
    if (!m_extraItem)
        return;
    m_extraItem = false;
    if (!box)
        return;
    // The value branch adds the extra text only when no item matches it, so an exact match finds
    // the extra item and not a regular one.
    const int index = box->findText(m_extraText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        box->removeItem(index);
}

void FRipCOMBO::updateAttribute(const char *name, const QString &value)
{
    WComboBox *box = combo();
    FormElement *element = formElement();
    if (name == aui::attr::active) {
        if (box)
            box->setEnabled(value == QLatin1String("1"));
        return;
    }
    if (name == aui::attr::include) {
        if (!box)
            return;
        // The value is read from the element, not from the box, because clear() drops the
        // selection. The call at the end selects it again, or adds it as the extra item if the new
        // list lacks it.
        const QString saved = element ? element->getValue() : QString();
        removeExtraItem();
        box->clear();
        QStringList items = value.split(QLatin1Char('|'), Qt::KeepEmptyParts);
        // A field's own dialog type is stored only after its controller saw it.
        const bool construct = element && element->tag() == aui::tag::Value
                                   ? ripContainerDialogType(this) == aui::val::Construct
                                   : isConstruct();
        // A Construct dialog gets an empty choice at the end: "A|B" becomes "A", "B" and an empty
        // item.
        if (construct)
            items.append(QString());
        for (const QString &item : std::as_const(items))
            box->addItem(item, QVariant());
        updateAttribute(aui::attr::value, saved);
        return;
    }
    if (name == aui::attr::value) {
        if (!box || ripApplyEnableValue(value, box))
            return;
        const int index = box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A match leaves an earlier extra item in place. With the list "A|B", the value "C" is
        // added at index 2, a later "A" selects index 0 and keeps "C", and a later "D" replaces
        // "C".
        if (index >= 0) {
            box->setCurrentIndex(index, __FILE__, __LINE__);
            return;
        }
        removeExtraItem();
        m_extraText = value;
        m_extraItem = true;
        box->addItem(value, QVariant());
        box->checkAdjustPolicy();
        box->setCurrentIndex(box->count() - 1, __FILE__, __LINE__);
        return;
    }
    FWidget::updateAttribute(name, value);
    // The dialog type decides about the empty choice, so the list is rebuilt after the base class
    // has handled the change.
    if (name == aui::attr::dialogType) {
        if (element && element->tag() == aui::tag::Value)
            loadColumnInclude();
        else if (element)
            updateAttribute(aui::attr::include, element->getInclude());
    }
}

void FRipCOMBO::setFrame(bool on)
{
    if (WComboBox *box = combo())
        box->setFrame(on);
}

void FRipCOMBO::askForValueValidation(bool) const
{
    WComboBox *box = combo();
    if (!box || !view() || !formElement())
        return;
    if (ControllerUI *queue = view()->controllerUI())
        queue->addConfigureEvent(NodePointer(formElement()), aui::attr::value, box->currentText());
}

void FRipCOMBO::setFocus()
{
    FWidget::setFocus();
    WComboBox *box = combo();
    if (box && ripIsPendingTarget(this) && !isReadOnly()) {
        // Cleared before the popup opens, so that one held press opens the list once and a later
        // setFocus() does not repeat it.
        ripClearPendingTarget(this);
        box->showPopup();
    }
}

void FRipCOMBO::timerEvent(QTimerEvent *event)
{
    FWidget::timerEvent(event);
}

bool FRipCOMBO::eventFilter(QObject *watched, QEvent *event)
{
    WComboBox *box = combo();
    FormElement *element = formElement();
    if (!box || watched != box || !element)
        return FWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (element->handleDebugClick(box, static_cast<QMouseEvent *>(event)))
            return true;
        if (!ripWindowIsCurrent(this))
            return true;
        // A press on the current field opens the list at once; only one that
        // waits for the focus is kept for the replay.
        if (element->focusRequested())
            return false;
        element->requestFocus(-1);
        ripSetPendingTarget(this);
        return true;
    }
    case QEvent::MouseButtonRelease:
    // These never reach the box; the press alone decides whether the list opens.
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
        return true;
    case QEvent::KeyPress: {
        ControllerUI *queue = view() ? view()->controllerUI() : nullptr;
        // The controller's key filter runs first, even for a read-only field; what it leaves over
        // is then swallowed if the field is read-only.
        if ((queue && queue->filterKeyPress(static_cast<QKeyEvent *>(event))) || isReadOnly())
            return true;
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (!isReadOnly()) {
            setCurrent(event->type() == QEvent::FocusIn);
            applyStyleColors();
        }
        break;
    default:
        break;
    }
    return FWidget::eventFilter(watched, event);
}

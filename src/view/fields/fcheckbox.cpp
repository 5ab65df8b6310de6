/*
 * Drives a check box in two forms: a WCheckBox on a form, or a table cell without a widget of its
 * own, whose state lives in a WTableItem. getCheckState turns a value into a check state and
 * stateToValue turns it back, both guided by the decoration's valueChecked and valueUnchecked. A
 * left click on a box without focus is noted in the view while focus is requested; setFocus
 * replays it, the box toggles, and clicked passes the change on to doOnChange. updateAttribute
 * blocks the box's signals, so states set by the program do not look like clicks.
 */
#include "view/fields/fcheckbox.h"

#include "common/widgetutils.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/ncheckbox.h"
#include "view/widget/wcheckbox.h"
#include "view/widget/wtablemodel.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

// Tests by class name, so no header of either style is needed; a null widget gives false.
bool usesMoxProxyStyle(const QWidget *widget)
{
    const QStyle *style = widget ? widget->style() : nullptr;
    return style && (style->inherits("MOXXPStyle") || style->inherits("MOXVistaStyle"));
}

FCheckBox::FCheckBox(View *view, const Shared<FormElement> &formElement,
                     const Shared<Decoration> &decoration, QWidget *parent, int column,
                     TablePrivate *table)
    : FWidget(view, formElement, decoration, column != -1 ? parent : nullptr, QString())
    , m_column(column)
{
    // A column of -1 means a form field, and any other number a cell. A cell creates no WCheckBox
    // and leaves before the widget setup, so the methods below test the box or m_column before
    // using either.
    if (column != -1) {
        setTableStrategy(table);
        setObjectName((formElement ? formElement->qaObjectName() : QString()) +
                      QLatin1String("_CheckBoxItem"));
        return;
    }
    const QString name = formElement ? formElement->qaObjectName() : QString();
    auto *box = new WCheckBox(parent, name, this);
    setWidgets(box, nullptr);
    refreshAccessibility();
    box->setText(decoration ? decoration->getText() : QString());
    installEventFilterOn(box);
    // The dialog type is read from the decoration's parent, so it is applied only when there is
    // one; this settles whether the box starts with two or three states.
    if (decoration && decoration->parentNode())
        updateAttribute(aui::attr::dialogType, getDialogType());
    const bool cell = formElement && formElement->isInValueContainer();
    // Cells are left out of the fixed size. The qualified call takes QCheckBox's own height, past
    // any override in WCheckBox.
    if (!cell && decoration && decoration->getSizePolicy() == QLatin1String("fixed"))
        box->fixedSize = QSize(cachedPixelWidth(), box->QCheckBox::sizeHint().height());
    if (cell)
        box->setProperty("fgRoleProperty", 64);
    // Connected last, so state changes during the setup above do not reach clicked.
    connect(box, &QCheckBox::stateChanged, this, &FCheckBox::clicked);
}

FCheckBox::~FCheckBox() = default;

WCheckBox *FCheckBox::getWCheckBox() const
{
    return qobject_cast<WCheckBox *>(widget());
}

WTableItem *FCheckBox::getTableItem()
{
    return m_column == -1 ? nullptr : tableItem(tableStrategy(), m_column, false);
}

WTableItem *FCheckBox::getTableItemDebug()
{
    return getTableItem();
}

int FCheckBox::toggleState()
{
    WTableItem *item = getTableItem();
    // -1 marks a missing item and cannot be mistaken for a Qt check state, which is 0, 1 or 2.
    return item ? item->checkState.toInt() : -1;
}

int FCheckBox::paintCount()
{
    WTableItem *item = getTableItem();
    return item ? item->paintCount : -1;
}

QString FCheckBox::getDialogType() const
{
    const Node *parent = decoration() ? decoration()->parentNode().get() : nullptr;
    return parent ? parent->effectiveDialogType() : QString();
}

Shared<NCheckBox> FCheckBox::getMyDeco() const
{
    return Shared<NCheckBox>(dynamic_cast<NCheckBox *>(decoration()));
}

// The FormField, or the TableColumn or Matrix of a cell.
const Node *FCheckBox::container() const
{
    return decoration() ? decoration()->parentNode().get() : nullptr;
}

bool FCheckBox::bothValuesSet() const
{
    const Decoration *d = decoration();
    QString checked;
    QString unchecked;
    if (d) {
        d->getAttribute(checked, aui::attr::valueChecked);
        d->getAttribute(unchecked, aui::attr::valueUnchecked);
    }
    // The test is for null, not for empty: an attribute set to an empty, non-null string counts as
    // a value.
    return d && d->isAttributeSet(aui::attr::valueChecked) && !checked.isNull() &&
           d->isAttributeSet(aui::attr::valueUnchecked) && !unchecked.isNull();
}

// With valueChecked "Y" and valueUnchecked "N", "Y" gives Checked, "N" gives Unchecked and "X"
// gives PartiallyChecked. If both attributes hold the same text, Checked wins because it is tested
// first. A non-null box may be changed along the way.
Qt::CheckState FCheckBox::getCheckState(const QString &value, QCheckBox *box) const
{
    const Decoration *d = decoration();
    QString checked;
    QString unchecked;
    bool checkedSet = false;
    bool uncheckedSet = false;
    if (d) {
        d->getAttribute(checked, aui::attr::valueChecked);
        d->getAttribute(unchecked, aui::attr::valueUnchecked);
        checkedSet = d->isAttributeSet(aui::attr::valueChecked) && !checked.isNull();
        uncheckedSet = d->isAttributeSet(aui::attr::valueUnchecked) && !unchecked.isNull();
    }
    if (checkedSet && value == checked)
        return Qt::Checked;
    if (uncheckedSet && value == unchecked)
        return Qt::Unchecked;
    // Cells pass no box and stop here, so even "=" shows as partial in a cell.
    if (!box)
        return Qt::PartiallyChecked;
    if (value != QLatin1String("=")) {
        // An unmatched value needs the third state to be visible, even on a box that normally has
        // two. clicked takes it away again where it is not allowed.
        box->setTristate(true);
        return Qt::PartiallyChecked;
    }
    // "=" stands for the side that has no value of its own; when neither side has one, it reads as
    // Checked.
    if (!checkedSet)
        return Qt::Checked;
    if (!uncheckedSet)
        return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

QString FCheckBox::stateToValue(Qt::CheckState state) const
{
    if (state == Qt::PartiallyChecked)
        return QStringLiteral("");
    const char *name = state == Qt::Checked ? aui::attr::valueChecked : aui::attr::valueUnchecked;
    QString value;
    const Decoration *d = decoration();
    if (d)
        d->getAttribute(value, name);
    // In Construct a state without a value is reported as "=", which getCheckState can read back.
    // With only valueUnchecked set to "N", a ticked box gives "=", and "=" gives Checked again.
    if ((!d || !d->isAttributeSet(name) || value.isNull()) &&
        getDialogType() == aui::val::Construct)
        return QStringLiteral("=");
    return value.isNull() ? QStringLiteral("") : value;
}

void FCheckBox::setWTableItemValue(WTableItem *item, const QString &value)
{
    if (!item)
        return;
    // The item keeps the raw value because the state alone cannot give it back: "X" and "Z" may
    // both show as partial.
    item->lastValue = value;
    item->setCheckState(int(getCheckState(value, nullptr)));
}

void FCheckBox::updateAttribute(const char *name, const QString &value)
{
    WCheckBox *box = getWCheckBox();
    // Without the blocker, setCheckState would emit stateChanged and clicked would handle it as a
    // change by the user. A null box, as in a cell, is accepted.
    const QSignalBlocker blocker(box);
    if (name == aui::attr::value) {
        // An incoming value replaces a change still waiting; otherwise setFocus would send that
        // change through doOnChange later.
        setChangePending(false);
        if (box)
            box->setCheckState(getCheckState(value, box));
        if (m_column != -1)
            setWTableItemValue(getTableItem(), value);
        return;
    }
    if (name == aui::attr::active) {
        if (box)
            box->setEnabled(value == QLatin1String("1"));
        return;
    }
    if (name == aui::attr::text) {
        if (box)
            box->setText(value);
        if (WTableItem *item = getTableItem())
            item->setText(value);
        return;
    }
    if (name == aui::attr::dialogType && box) {
        if (value == aui::val::Construct) {
            box->setTristate(true);
        } else {
            const Node *field = container();
            const FormElement *element = formElement();
            const QString current = element ? element->getValue() : QString();
            QString checked;
            QString unchecked;
            decoration()->getAttribute(checked, aui::attr::valueChecked);
            decoration()->getAttribute(unchecked, aui::attr::valueUnchecked);
            // Outside Construct the third state needs both values set and a reason: the container
            // accepts null, or the current value is neither of the two. With "Y" and "N" on a
            // not-null field, "X" gives three states and "Y" gives two.
            box->setTristate(bothValuesSet() && ((field && !field->getNotNull()) ||
                                                 (current != checked && current != unchecked)));
        }
    }
    FWidget::updateAttribute(name, value);
    if (name == aui::attr::color || name == aui::attr::reverse) {
        // Comes after the base class has handled the change, so the item is committed last.
        if (WTableItem *item = getTableItem())
            item->commit();
    }
}

void FCheckBox::clicked()
{
    WCheckBox *box = getWCheckBox();
    // The replay ends here, before any early return, so that eventFilter lets mouse presses
    // through again.
    m_replayingClick = false;
    if (box && QAccessible::isActive()) {
        QAccessibleEvent event(box, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    const QSignalBlocker blocker(box);
    const Node *field = container();
    // By now the click has moved the box on, for example from partial to checked on a not-null
    // field. Dropping the third state makes further clicks alternate between the other two.
    if (box && box->isTristate() && (!bothValuesSet() || (field && field->getNotNull())) &&
        getDialogType() != aui::val::Construct)
        box->setTristate(false);
    FormElement *element = formElement();
    // An active field without focus does not reach doOnChange from here: it asks for focus
    // instead, or does nothing more in a TableColumn.
    if (activeState() == 1 && element && !element->focusRequested()) {
        if (field && field->tag() == aui::tag::TableColumn)
            return;
        element->requestFocus(-1);
        return;
    }
    doOnChange();
}

void FCheckBox::askForValueValidation(bool) const
{
    WCheckBox *box = getWCheckBox();
    if (!box || !view() || view()->isClosed() || !formElement())
        return;
    // Queues the value that matches the box's present state, leaving the box untouched; the flag
    // argument is not used.
    if (ControllerUI *queue = view()->controllerUI())
        queue->addConfigureEvent(NodePointer(formElement()), aui::attr::value,
                                 stateToValue(box->checkState()));
}

void FCheckBox::setFocus()
{
    FWidget::setFocus();
    WCheckBox *box = getWCheckBox();
    // Only the field clicked last replays its click, once.
    if (box && view() && view()->isPendingClick(formElement())) {
        view()->setPendingTarget(NodePointer(formElement()), 1, true);
        // Must be set before animateClick, which toggles the box only a moment later. Until then
        // eventFilter swallows real presses and releases, which could toggle it twice.
        m_replayingClick = true;
        box->animateClick();
    }
    if (changePending())
        doOnChange();
}

bool FCheckBox::eventFilter(QObject *watched, QEvent *event)
{
    WCheckBox *box = getWCheckBox();
    FormElement *element = formElement();
    if (!box || !box->isEnabled() || !element)
        return FWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (element->handleDebugClick(box, mouse) || m_replayingClick)
            return true;
        // With focus, the press goes on to the box unless the field is read-only.
        if (element->focusRequested())
            return isReadOnly();
        // Only a left click on a writable field is kept for replay; other presses just ask for
        // focus.
        if (mouse->button() == Qt::LeftButton && !isReadOnly() && view())
            view()->setPendingTarget(NodePointer(element), 1, false);
        element->requestFocus(-1);
        return true;
    }
    if (type == QEvent::MouseButtonRelease)
        return !(element->focusRequested() && !isReadOnly() && !m_replayingClick);
    if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (ControllerUI *queue = view() ? view()->controllerUI() : nullptr;
            queue && queue->filterKeyPress(key))
            return true;
        switch (key->key()) {
        case Qt::Key_Space:
            return isReadOnly();
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            // A Qt button uses the arrow keys to move focus to a neighbouring widget; swallowing
            // them keeps focus here.
            return true;
        default:
            return false;
        }
    }
    return FWidget::eventFilter(watched, event);
}

void FCheckBox::doApplyColor(const QColor &foreground, const QColor &background) const
{
    if (m_column != -1) {
        auto *self = const_cast<FCheckBox *>(this);
        WTableItem *item = self->getTableItem();
        if (!item)
            return;
        item->setColors(foreground, background);
        if (formElement() && decoration()) {
            const QFont font = formElement()->computeFont(decoration()->decorationFont(), -1);
            if (font != item->font) {
                item->font = font;
                // Only marks the item; afterUpdateDone sends one notice for the whole batch. An
                // unchanged font sets no mark.
                item->setFlag(WTableItem::changed, true);
            }
        }
        return;
    }
    WCheckBox *box = getWCheckBox();
    if (!box)
        return;
    // The three roles go back to the application's brushes in each colour group first, so nothing
    // from an earlier style shows through when the new style leaves a colour out.
    QPalette palette = box->palette();
    const QPalette application = QApplication::palette(box);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::ButtonText, QPalette::Text}) {
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setBrush(group, role, QBrush(application.color(group, role)));
    }
    box->setPalette(palette);
    box->setProperty("fgRoleProperty", 32);
    if (!background.isValid()) {
        // The proxy styles draw the box over its parent's background.
        QColor own = Qt::transparent;
        if (!usesMoxProxyStyle(box)) {
            box->setProperty("bgRoleProperty", 4);
            own = application.color(box->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                    QPalette::Base);
        }
        ::setBackgroundColor(box, own);
        box->setProperty("bgRoleProperty", 1);
    }
    FWidget::doApplyColor(foreground, background);
}

void FCheckBox::afterUpdateDone()
{
    FWidget::afterUpdateDone();
    if (m_column == -1)
        return;
    WTableItem *item = getTableItem();
    // A locked item keeps its changed mark, so the notice goes out after a later batch that finds
    // it unlocked.
    if (item && item->testFlag(WTableItem::changed) && !item->testFlag(WTableItem::locked)) {
        item->notifyChanged();
        item->setFlag(WTableItem::changed, false);
    }
}

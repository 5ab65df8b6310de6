#include "view/fields/fripcheck.h"

#include "common/widgetutils.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/fcheckbox.h"
#include "view/fields/fripbmp.h"
#include "view/fields/fripcommon.h"
#include "view/fields/nvalue.h"
#include "view/widget/wcheckbox.h"
#include "view/widget/wtablemodel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

QString FRipCHECK::labelOf(const QString &config)
{
    const QStringList words = ripConfigWords(config);
    QString label = words.size() > 2 ? words.mid(2).join(QLatin1Char(' ')) : QString();
    if (label.startsWith(QLatin1Char('{')))
        label = label.mid(1, label.size() - 2);
    return label;
}

FRipCHECK::FRipCHECK(View *view, const Shared<FormElement> &formElement,
                     const Shared<Decoration> &decoration, QWidget *parent, int column,
                     TablePrivate *table)
    : FWidget(view, formElement, decoration, nullptr, QString())
    , m_column(column)
{
    const QString label = labelOf(ripConfig(decoration.get()));
    if (column != -1) {
        setTableStrategy(table);
        attachToContainer(formElement);
        return;
    }
    const QString name = formElement ? formElement->qaObjectName() : QString();
    auto *box = new WCheckBox(parent, name, this);
    box->setText(label);
    setWidgets(box, nullptr);
    installEventFilterOn(box);
    connect(box, &QCheckBox::stateChanged, this, &FRipCHECK::clicked);
}

FRipCHECK::~FRipCHECK() = default;

WCheckBox *FRipCHECK::checkBox() const
{
    return qobject_cast<WCheckBox *>(widget());
}

WTableItem *FRipCHECK::getTableItemDebug()
{
    return tableItem(tableStrategy(), m_column, false);
}

void FRipCHECK::updateAttribute(const char *name, const QString &value)
{
    WCheckBox *box = checkBox();
    const QSignalBlocker blocker(box);
    if (name == aui::attr::active && box) {
        box->setEnabled(value == QLatin1String("1"));
        return;
    }
    if (name == aui::attr::value) {
        if (box) {
            if (!ripApplyEnableValue(value, box))
                box->setChecked(value == ripConfigWord(ripConfig(decoration()), 1));
        } else if (WTableItem *item = getTableItemDebug()) {
            setWTableItemValue(item, value);
        }
        return;
    }
    if (name == aui::attr::text) {
        if (box)
            box->setText(value);
        if (WTableItem *item = getTableItemDebug())
            item->setText(value);
        return;
    }
    FWidget::updateAttribute(name, value);
}

void FRipCHECK::setWTableItemValue(WTableItem *item, const QString &value)
{
    if (!item)
        return;
    item->lastValue = value;
    const bool on = value == ripConfigWord(ripConfig(decoration()), 1);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void FRipCHECK::askForValueValidation(bool) const
{
    WCheckBox *box = checkBox();
    if (!box || !view() || !formElement())
        return;
    const QString config = ripConfig(decoration());
    if (ControllerUI *queue = view()->controllerUI())
        queue->addConfigureEvent(NodePointer(formElement()), aui::attr::value,
                                 ripConfigWord(config, box->isChecked() ? 1 : 2));
}

void FRipCHECK::clicked()
{
    if (!ripIsKeyClass(decoration()))
        return;
    WCheckBox *box = checkBox();
    const QString config = ripConfig(decoration());
    const QString name = ripConfigWord(config, box && box->isChecked() ? 1 : 2).toLower();
    ripPerformAction(this, name, true);
}

void FRipCHECK::setFocus()
{
    FWidget::setFocus();
    WCheckBox *box = checkBox();
    if (box && ripIsPendingTarget(this)) {
        // Used once: a later focus must not click again.
        ripClearPendingTarget(this);
        m_replaying = true;
        box->animateClick();
    }
}

bool FRipCHECK::beyondLastRow() const
{
    auto *cell = dynamic_cast<NValue *>(formElement());
    Node *table = cell ? cell->tableNode() : nullptr;
    if (!table)
        return false;
    const int limit = ripContainerDialogType(this) == aui::val::Construct ? 1 : table->getSize();
    return qint64(table->getOffset()) + cell->index() >= limit;
}

bool FRipCHECK::eventFilter(QObject *watched, QEvent *event)
{
    WCheckBox *box = checkBox();
    FormElement *element = formElement();
    if (!box || watched != box || !element)
        return FWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_releaseGuard = false;
        if (element->handleDebugClick(box, mouse))
            return true;
        if (!box->isEnabled() || !ripWindowIsCurrent(this) || beyondLastRow())
            return true;
        if (element->focusRequested())
            return isReadOnly();
        if (mouse->button() == Qt::LeftButton && !isReadOnly())
            ripSetPendingTarget(this);
        element->requestFocus(-1);
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_releaseGuard) {
            m_replaying = false;
            return isReadOnly();
        }
        if (mouse->modifiers() & Qt::ControlModifier)
            return isReadOnly();
        if (element->focusRequested() || activeState() != 1 || !box->isEnabled())
            return isReadOnly();
        ripSetPendingTarget(this);
        element->requestFocus(-1);
        return isReadOnly();
    }
    if (type == QEvent::KeyPress) {
        if (ControllerUI *queue = view() ? view()->controllerUI() : nullptr;
            queue && queue->filterKeyPress(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return FWidget::eventFilter(watched, event);
}

void FRipCHECK::doApplyColor(const QColor &foreground, const QColor &background) const
{
    if (WCheckBox *box = checkBox()) {
        FWidget::doApplyColor(foreground, background);
        if (!background.isValid()) {
            const QPalette application = QApplication::palette(box);
            box->setProperty("bgRoleProperty", 4);
            if (!usesMoxProxyStyle(box))
                ::setBackgroundColor(
                    box, application.color(box->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                           QPalette::Base));
            box->setProperty("bgRoleProperty", 1);
        }
    }
    auto *self = const_cast<FRipCHECK *>(this);
    applyRipCellColors(self, self->getTableItemDebug(), foreground, background);
}

void FRipCHECK::afterUpdateDone()
{
    FWidget::afterUpdateDone();
    WTableItem *item = getTableItemDebug();
    if (item && item->testFlag(WTableItem::changed) && !item->testFlag(WTableItem::locked)) {
        item->notifyChanged();
        item->setFlag(WTableItem::changed, false);
    }
}

/*
 * Gives the field controllers null-tolerant helpers for reading decoration attributes, testing the
 * current window, performing actions and keeping a click until the focus arrives. The pending
 * click is no state of its own but lives in the View as one node, so the helpers that test and
 * clear it first compare that node with the field's element.
 */
#include "view/fields/fripcommon.h"

#include "view/actions/acceleratornames.h"
#include "view/actions/actionmanager.h"
#include "view/actions/actionnode.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/decoration.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/nodes/nuserinterface.h"

#include <QWidget>

QStringList ripConfigWords(const QString &config)
{
    return config.split(QLatin1Char(' '), Qt::KeepEmptyParts);
}

QString ripConfigWord(const QString &config, int n)
{
    const QStringList words = ripConfigWords(config);
    // Words count from 1: for "open F4", word 2 is "F4" and word 3 is empty. An empty result can
    // thus mean a missing word or one between two blanks.
    return n >= 1 && n <= words.size() ? words.at(n - 1) : QString();
}

QString ripConfig(const Decoration *decoration)
{
    QString config;
    if (decoration)
        decoration->getAttribute(config, aui::attr::config);
    return config;
}

bool ripIsKeyClass(const Decoration *decoration)
{
    QString className;
    if (decoration)
        decoration->getAttribute(className, aui::attr::className);
    // The whole text has to match: "Key" counts, "KEYS" does not.
    return className.toUpper() == QLatin1String("KEY");
}

bool ripApplyEnableValue(const QString &value, QWidget *widget)
{
    if (value == QLatin1String("!")) {
        if (widget)
            widget->setEnabled(true);
        // The value is reported as consumed even without a widget, so callers do not go on to show
        // the sign as text.
        return true;
    }
    if (value == QLatin1String("*")) {
        if (widget)
            widget->setEnabled(false);
        return true;
    }
    return false;
}

bool ripWindowIsCurrent(const FWidget *field)
{
    View *view = field ? field->view() : nullptr;
    FormElement *element = field ? field->formElement() : nullptr;
    if (!view || !element)
        return false;
    auto *root = dynamic_cast<NUserInterface *>(view->userInterfaceNode().get());
    const NodePointer front = root ? root->currentWindowNode() : NodePointer();
    // A window that is removed or about to be removed no longer counts as current, even while the
    // root still names it.
    if (!front || front->flags().removed || front->flags().beingRemoved)
        return false;
    return element->window() == front;
}

bool ripPerformAction(const FWidget *field, const QString &name, bool acceleratorFirst)
{
    View *view = field ? field->view() : nullptr;
    FormElement *element = field ? field->formElement() : nullptr;
    ActionManager *actions = view ? view->actionManager() : nullptr;
    if (!actions || !element || name.isEmpty())
        return false;
    const NodePointer window = element->window();
    ActionNodePointer action;
    if (acceleratorFirst)
        action = actions->findActionByAccelerator(canonicalAcceleratorName(name), window);
    // The plain name is the fallback when the accelerator lookup finds nothing, and the only
    // lookup when acceleratorFirst is off.
    if (!action)
        action = actions->findAction(name, window);
    if (!action)
        return false;
    action->perform();
    // True says that an action was found and started, not how it ended.
    return true;
}

bool ripIsPendingTarget(const FWidget *field)
{
    View *view = field ? field->view() : nullptr;
    return view && field->formElement() && view->pressedNode().get() == field->formElement();
}

void ripSetPendingTarget(const FWidget *field)
{
    if (View *view = field ? field->view() : nullptr; view && field->formElement())
        view->setPendingTarget(NodePointer(field->formElement()), 1, false);
}

void ripClearPendingTarget(const FWidget *field)
{
    // Another field's pending click is left alone. A true result also proves that the field and
    // its view exist, which the next line relies on.
    if (ripIsPendingTarget(field))
        field->view()->setPressedNode(NodePointer(), 0);
}

QString ripContainerDialogType(const FWidget *field)
{
    FormElement *element = field ? field->formElement() : nullptr;
    const NodePointer container = element ? element->valueContainer() : NodePointer();
    return container ? container->effectiveDialogType() : QString();
}

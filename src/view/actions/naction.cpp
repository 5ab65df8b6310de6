/*
 * Keeps one action's button, accelerator keys and images in step with its attributes. Attribute
 * changes go out to the action manager, the button or the pixmap factory. Images come in through
 * setPixmap and the two SVG setters, where apply chooses between the base class's handling and the
 * button's background. The panel is not stored: it is looked up through the window when needed,
 * and is null when the window is not an NWindow.
 */
#include "view/actions/naction.h"

#include "view/actions/actionframe.h"
#include "view/actions/actionmanager.h"
#include "view/actions/localactionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nwindow.h"
#include "view/styles/pixmapfactory.h"
#include "view/widget/wactionframe.h"
#include "view/widget/wbutton.h"

#include <QWidget>

#include <algorithm>

// Withdraws the action from the strip, the panel and the action manager before the base class runs
// its own removal.
void NAction::removing()
{
    if (ActionFrame *panel = actionPanel()) {
        if (WActionFrameWidget *strip = panel->panelWidget())
            strip->removeAction(NodePointer(this));
        // Another action may be the current one, and then it keeps that place.
        if (panel->current().get() == this)
            panel->clearCurrent();
    }
    if (View *owner = view())
        owner->actionManager()->removeAction(ActionNodePointer(this));
    AuiAction::removing();
}

void NAction::attributeChanged(const char *name, const QString &value)
{
    View *owner = view();
    if (name == aui::attr::acceleratorName || name == aui::attr::acceleratorName2 ||
        name == aui::attr::acceleratorName3 || name == aui::attr::acceleratorName4) {
        // The outer test admits four names only, so the last case can only be acceleratorName4:
        // acceleratorName3 gives slot 3, acceleratorName4 gives slot 4.
        const int slot = name == aui::attr::acceleratorName    ? 1
                         : name == aui::attr::acceleratorName2 ? 2
                         : name == aui::attr::acceleratorName3 ? 3
                                                               : 4;
        if (owner)
            owner->actionManager()->changeAccelerator(ActionNodePointer(this), value, slot);
    } else if (name == aui::attr::active) {
        // Only the exact text "1" enables the button; an empty value disables it like "0".
        if (QWidget *button = widget())
            button->setEnabled(value == QLatin1String("1"));
    } else if (name == aui::attr::text) {
        ActionFrame *panel = actionPanel();
        // Without a panel or a strip the text counts as shown; only a strip that hides texts
        // blanks the button.
        const bool shown = !panel || !panel->panelWidget() || panel->panelWidget()->textsShown();
        if (auto *button = qobject_cast<WButton *>(widget())) {
            button->setText(shown ? value : QString());
            applyComment(getComment());
        }
    } else if (name == aui::attr::image) {
        // Raised before the request, so an image delivered during the call would already find the
        // flag set.
        flags().imagePending = true;
        if (owner && owner->pixMapFactory())
            owner->pixMapFactory()->requestPixmap(NodePointer(this), value, false, false);
    } else if (name == aui::attr::comment) {
        applyComment(value);
    } else if (name == aui::attr::defaultView) {
        if (ActionFrame *panel = actionPanel())
            panel->clearActions();
    } else if (name == aui::attr::hidden) {
        AuiAction::attributeChanged(name, value);
    }
}

void NAction::takeFocus()
{
    if (View *owner = view())
        owner->localActionManager()->setFocusNode(NodePointer(this));
    AuiAction::takeFocus();
    auto *host = dynamic_cast<NWindow *>(window().get());
    ActionFrame *ring = host ? host->ringMenu() : nullptr;
    if (WActionFrameWidget *strip = ring ? ring->panelWidget() : nullptr) {
        const QList<NodePointer> &entries = strip->actions();
        // An empty ring menu, or one with no available button, keeps its current action, because
        // any_of is false for an empty list.
        if (std::any_of(entries.cbegin(), entries.cend(),
                        &WActionFrameWidget::isActionButtonAvailable))
            ring->setCurrentAction(NodePointer(this));
    }
    if (View *owner = view())
        owner->setFocusTaken(true);
}

bool NAction::setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                        Node::pixmapType type)
{
    if (!apply)
        return AuiAction::setPixmap(pixmap, name, apply, type);
    // A null pixmap is not put on the button, but setImageOnly still receives it.
    if (widget() && !pixmap.isNull())
        applyPixmap(pixmap);
    setImageOnly(pixmap);
    return true;
}

void NAction::setSVG(const QByteArray &data, const QString &name, bool apply, Node::pixmapType type)
{
    if (!apply) {
        AuiAction::setSVG(data, name, apply, type);
        return;
    }
    if (imagesWithheld())
        return;
    // Calls Node directly and so bypasses AuiAction, whose version serves the path without apply.
    // Data that cannot be read as SVG leaves the pixmap null, and setImageOnly gets it in that
    // state.
    Node::setSVG(data, name, apply, type);
    QPixmap loaded;
    loaded.loadFromData(data, "SVG");
    setImageOnly(loaded);
}

void NAction::setSVGByFile(const QString &file, const QString &name, bool apply,
                           Node::pixmapType type)
{
    if (!apply) {
        AuiAction::setSVGByFile(file, name, apply, type);
        return;
    }
    if (imagesWithheld())
        return;
    Node::setSVGByFile(file, name, apply, type);
    QPixmap loaded;
    loaded.load(file, "SVG");
    setImageOnly(loaded);
}

void NAction::show()
{
    flags().visibilityApplied = true;
    showInPanel(actionPanel(), true);
}

void NAction::hide()
{
    flags().visibilityApplied = true;
    showInPanel(actionPanel(), false);
}

ActionFrame *NAction::actionPanel()
{
    auto *host = dynamic_cast<NWindow *>(window().get());
    return host ? host->actionPanel() : nullptr;
}

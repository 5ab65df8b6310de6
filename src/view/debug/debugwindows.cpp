/*
 * Opens the two debugging windows of a View and refreshes them as its tree changes. Both show
 * methods do nothing outside debug mode, decide whether the window must be modal, reuse the View's
 * window if its modality fits, and make a new one otherwise. refreshViews works on existing
 * windows only and never creates one.
 */
#include "view/debug/debugwindows.h"

#include "connection/connectionhost.h"
#include "view/actions/nmenu.h"
#include "view/actions/nmenuaction.h"
#include "view/core/view.h"
#include "view/debug/modeltreeviewer.h"
#include "view/debug/widgettreeview.h"

#include <QDialog>

namespace {

bool debugMode()
{
    const ConnectionHost *host = ConnectionHost::instance();
    return host && host->isDebugMode();
}

// A window over a dialog of the application must be modal too, or the
// dialog's modal loop would keep it from taking input.
bool insideDialog(const QWidget *widget)
{
    return widget && widget->window() && widget->window()->inherits("QDialog");
}

// A menu shown as a small window holds the application the way a dialog
// does.
bool isChoiceOfMenuWindow(const NodePointer &node)
{
    const auto *choice = dynamic_cast<const NMenuAction *>(node.get());
    const NMenu *menu = choice ? choice->menu() : nullptr;
    return menu && menu->presentation() == NMenu::MenuWindow;
}

// The node nearest above the widget, the widget itself first.
NodePointer nodeAbove(const View *view, QWidget *widget)
{
    // The walk follows QObject parents, so a widget without a node of its own is judged by what
    // contains it.
    for (QObject *object = widget; object; object = object->parent()) {
        if (NodePointer node = view->nodeOfWidget(object))
            return node;
        // Checked after the lookup, so the window's own node still counts, but the parent of a
        // dialog is not reached.
        if (object->isWidgetType() && static_cast<QWidget *>(object)->isWindow())
            break;
    }
    return NodePointer();
}

} // namespace

ModelTreeViewer *DebugWindows::viewerOf(const View *view)
{
    return view ? qobject_cast<ModelTreeViewer *>(view->modelTreeViewer()) : nullptr;
}

WidgetTreeView *DebugWindows::inspectorOf(const View *view)
{
    return view ? qobject_cast<WidgetTreeView *>(view->widgetTreeView()) : nullptr;
}

void DebugWindows::showModelTreeViewer(View *view, int nodeId)
{
    if (!view || !debugMode())
        return;
    const NodePointer node = view->nodeById(nodeId);
    const bool modal = insideDialog(node ? node->widget() : nullptr) || isChoiceOfMenuWindow(node);
    ModelTreeViewer *viewer = viewerOf(view);
    // Qt ignores a change of modality on a visible window, so a viewer of the wrong kind is
    // replaced.
    if (viewer && viewer->isModal() != modal) {
        delete viewer;
        viewer = nullptr;
    }
    if (!viewer) {
        viewer = new ModelTreeViewer(view);
        viewer->setModal(modal);
        view->setModelTreeViewer(viewer);
    }
    ModelTreeViewer::showAndSelect(viewer, nodeId);
    // exec blocks until the viewer is closed, so the selection has to be made before it.
    if (modal)
        viewer->exec();
}

void DebugWindows::showWidgetTreeView(View *view, QWidget *widget)
{
    if (!view || !debugMode())
        return;
    const bool modal = insideDialog(widget) || isChoiceOfMenuWindow(nodeAbove(view, widget));
    WidgetTreeView *inspector = inspectorOf(view);
    if (inspector && inspector->isModal() != modal) {
        delete inspector;
        inspector = nullptr;
    }
    if (!inspector) {
        inspector = new WidgetTreeView(view);
        // The inspector's widgets are built here, before refresh and show use them.
        inspector->setupUi();
        inspector->setModal(modal);
        view->setWidgetTreeView(inspector);
    }
    inspector->refresh(widget);
    inspector->show();
    inspector->setFocus();
    if (modal)
        inspector->exec();
}

void DebugWindows::refreshViews(View *view, bool nodesAdded)
{
    if (!view || view->isClosed())
        return;
    if (ModelTreeViewer *viewer = viewerOf(view)) {
        // Noted for a hidden viewer too: the flag stays set until its next refresh, which
        // showAndSelect runs when the viewer is shown again.
        if (nodesAdded)
            viewer->reexpandOnRefresh = true;
        if (viewer->isVisible())
            viewer->refresh();
    }
    if (WidgetTreeView *inspector = inspectorOf(view); inspector && inspector->isVisible())
        inspector->refresh(nullptr);
}

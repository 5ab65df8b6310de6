// The debugging tools' entry points that the view layer calls: the AUI tree
// viewer and the widget inspector. The tools install themselves; without
// them the requests do nothing.
#pragma once

class QWidget;
class View;

class DebugTools
{
public:
    virtual ~DebugTools();

    // The installed tools, or null.
    static DebugTools *instance();
    // Installs the tools (not owned); null removes them.
    static void install(DebugTools *tools);

    virtual void showModelTreeViewer(View *view, int nodeId) = 0;
    virtual void showWidgetTreeView(View *view, QWidget *widget) = 0;
    // After a runtime message: the visible windows of the View follow its
    // tree; nodesAdded tells that the message added nodes.
    virtual void refreshViews(View *view, bool nodesAdded);
};

// The debugging windows behind the View's requests: the AUI debug tree and
// the widget inspector, one of each per View, made on first use, kept by
// the View and following its tree after every runtime message.
#pragma once

#include "view/core/debugtools.h"

class ModelTreeViewer;
class WidgetTreeView;

class DebugWindows : public DebugTools
{
public:
    void showModelTreeViewer(View *view, int nodeId) override;
    void showWidgetTreeView(View *view, QWidget *widget) override;
    void refreshViews(View *view, bool nodesAdded) override;

    static ModelTreeViewer *viewerOf(const View *view);
    static WidgetTreeView *inspectorOf(const View *view);
};

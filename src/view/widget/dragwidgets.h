// Text editors that a drag runs from. Qt runs the drag's event loop inside
// the editor's mouse handler, so an editor must outlive that loop: one that
// its field, row or table loses meanwhile leaves the widget tree and
// deletes itself once its drag has ended.
#pragma once

class QObject;
class QWidget;

// The editor inside widget (or widget itself) from which a drag runs now:
// a WLineEdit, or the WTextEditWithSearch of a WTextEdit; null when none.
QWidget *draggingEditor(QWidget *widget);
// Takes every editor inside widget from which a drag runs out of the widget
// tree; each deletes itself when its drag ends. True when widget itself was
// such an editor.
bool detachDraggingEditors(QWidget *widget);
// A widget that its owner gives up: deleted later, or, while a drag runs
// from it, detached as above. Returns the editor that still drags, or null.
QObject *releaseDragWidget(QObject *widget);

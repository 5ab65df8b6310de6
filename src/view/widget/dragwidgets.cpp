/*
 * Finds the line and text edits that a drag runs from and takes them out of a widget tree that is
 * about to go. The search covers the widget and its descendants, and both the query and the
 * detaching use it. releaseDragWidget joins the two and schedules an ordinary deletion unless the
 * widget itself was detached.
 */
#include "view/widget/dragwidgets.h"

#include "view/widget/wlineedit.h"
#include "view/widget/wtextedit.h"
#include "view/widget/wtexteditwithsearch.h"

#include <QList>

namespace {

// The widget that leaves the tree for a dragging editor: a text edit goes
// with its frame.
QWidget *heldWidget(QWidget *editor)
{
    if (qobject_cast<WTextEdit *>(editor)) {
        if (auto *frame = qobject_cast<WTextEditWithSearch *>(editor->parentWidget()))
            return frame;
    }
    return editor;
}

QList<QWidget *> draggingEditors(QWidget *widget)
{
    QList<QWidget *> found;
    if (!widget)
        return found;
    // findChildren does not return the widget it is called on, so that one is added by hand.
    QList<WLineEdit *> lines = widget->findChildren<WLineEdit *>();
    if (auto *self = qobject_cast<WLineEdit *>(widget))
        lines.prepend(self);
    for (WLineEdit *line : lines) {
        if (line->hasDragActive())
            found << line;
    }
    QList<WTextEdit *> texts = widget->findChildren<WTextEdit *>();
    if (auto *self = qobject_cast<WTextEdit *>(widget))
        texts.prepend(self);
    for (WTextEdit *text : texts) {
        if (text->hasDragActive())
            found << text;
    }
    return found;
}

} // namespace

QWidget *draggingEditor(QWidget *widget)
{
    const QList<QWidget *> found = draggingEditors(widget);
    return found.isEmpty() ? nullptr : heldWidget(found.first());
}

bool detachDraggingEditors(QWidget *widget)
{
    bool self = false;
    // The list is complete before the loop starts, so taking editors out of the tree does not
    // disturb the search.
    for (QWidget *editor : draggingEditors(widget)) {
        if (auto *line = qobject_cast<WLineEdit *>(editor))
            line->deleteAfterDrag();
        else if (auto *text = qobject_cast<WTextEdit *>(editor))
            text->deleteAfterDrag();
        QWidget *held = heldWidget(editor);
        if (held == widget)
            self = true;
        held->hide();
        // Without a parent, the editor is no longer deleted along with the old tree.
        held->setParent(nullptr);
    }
    return self;
}

QObject *releaseDragWidget(QObject *widget)
{
    auto *own = qobject_cast<QWidget *>(widget);
    if (!widget)
        return nullptr;
    // Asked before detaching, because a detached child can no longer be found under the widget.
    QWidget *dragging = draggingEditor(own);
    const bool self = detachDraggingEditors(own);
    if (!self)
        widget->deleteLater();
    return dragging;
}

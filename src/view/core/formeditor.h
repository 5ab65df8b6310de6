// The edit mode of a form designer: an application-wide event filter that
// takes the mouse presses inside the edited window, finds the element under
// the mouse (a field, a table column from its header, a folder page from its
// tab, or the nearest element that owns a widget), remembers it and performs
// the action "trlfed_select" in the View.
#pragma once

#include "view/core/node.h"

#include <QObject>
#include <QPointer>

class QMouseEvent;
class View;

class FormEditor : public QObject
{
    Q_OBJECT

public:
    // parent: the edited Window node; window: its widget.
    FormEditor(QObject *parent, View *view, QWidget *window);
    ~FormEditor() override;

    const NodePointer &clickedNode() const { return m_clickedNode; }
    QWidget *trackedWindow() const { return m_windowGuard.data(); }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void handleHeaderClicked(int section);
    void currentPageChanged(int index);
    void removeNode(const NodePointer &node);

private:
    // True when the press is consumed; picked tells whether a node was
    // picked.
    bool pickNode(QMouseEvent *event, QWidget *pressed, bool &picked);

    View *m_view = nullptr;
    QPointer<QWidget> m_windowGuard;
    int m_clickedSection = -1;
    int m_clickedPage = -1;
    NodePointer m_clickedNode;
};

// The nodes a form designer selected in a View, in selection order, each
// shown with a blinking frame over its widget. Made on first use and kept by
// the View.
#pragma once

#include "view/core/node.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QFrame;
class View;

class NodeSelection : public QObject
{
    Q_OBJECT

public:
    explicit NodeSelection(View *view);
    ~NodeSelection() override;

    // The View's selection, made when it has none.
    static NodeSelection *of(View *view);

    const QList<NodePointer> &nodes() const { return m_nodes; }
    bool contains(const NodePointer &node) const { return m_nodes.contains(node); }
    // Appends without a frame (the web client draws its own).
    void append(const NodePointer &node);
    // Appends and frames the node's widget.
    void select(const NodePointer &node);
    // Removes every frame and empties the list.
    void clear();
    int frameCount() const;

public slots:
    void removeNode(const NodePointer &node);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    struct Entry
    {
        NodePointer node;
        QPointer<QFrame> frame;
    };
    void placeFrame(Entry &entry);

    QList<NodePointer> m_nodes;
    QList<Entry> m_frames;
    int m_blinkTimer = 0;
};

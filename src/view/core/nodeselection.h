// The nodes selected in a View, in selection order, pointed out on screen:
// the widgets that show them blink red, grids and boxes switch their layout
// markers on and off, table cells blink in reverse video. Nine steps of
// 200 ms end in the look saved when the highlight began. The debug tree
// owns one; the form designer's is made on first use and kept by the View.
#pragma once

#include "view/core/node.h"

#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>

class View;
class QWidget;
class WTableItem;

class NodeSelection : public QObject
{
    Q_OBJECT

public:
    explicit NodeSelection(View *view);
    ~NodeSelection() override;

    // The View's selection for the form designer, made when it has none.
    static NodeSelection *of(View *view);

    const QList<NodePointer> &nodes() const { return m_nodes; }
    bool contains(const NodePointer &node) const { return m_nodes.contains(node); }
    // Lists the node and, unless the application renders in a host
    // widget, highlights it; a node already listed is left alone.
    void addNode(const NodePointer &node);
    // Lists without a highlight (the web client draws its own).
    void append(const NodePointer &node);
    // Lists the node and highlights it (again).
    void select(const NodePointer &node);
    // Switches every highlight off and empties the list; a running blink
    // timer finds nothing left.
    void clear();
    // Highlight records alive now.
    int frameCount() const { return int(m_highlights.size()); }
    int blinkCount() const { return m_blinkCount; }
    int blinkTimerId() const { return m_blinkTimerId; }

    struct Highlight
    {
        QPointer<QWidget> widget;
        QPointer<QWidget> fieldWidget;
        QPointer<QWidget> grid;
        QPointer<QObject> boxLayout;
        NodePointer selectedNode;
        NodePointer highlightedNode;
        NodePointer cellNode;
        QPointer<WTableItem> tableItem;
        bool savedAutoFill = false;
        QPalette savedPalette;
        bool savedEnabled = true;
        bool savedFieldWidgetEnabled = true;
        QString savedReverse;
        QString savedColor;
        bool reverseWasOn = false;
    };
    const QList<Highlight *> &highlights() const { return m_highlights; }

public slots:
    void removeNode(const NodePointer &node);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // The View is ending: the highlights and the blink timer go while its
    // timers and widgets are still there, and the nodes are let go.
    void viewGone();
    void highlight(const NodePointer &node);
    void selectValues(const NodePointer &valueList, const NodePointer &selected);
    void selectValue(const NodePointer &value, const NodePointer &selected);
    Highlight *addHighlight(QWidget *widget, const NodePointer &node, const NodePointer &selected,
                            WTableItem *item = nullptr);
    void applyHighlight(Highlight *record, bool on);
    void applyCellHighlight(Highlight *record, bool on);
    void dropHighlights(const NodePointer &selected, const NodePointer &node);
    // The item that shows a cell in its table's view, while its controller
    // has no widget to show it; null otherwise.
    static WTableItem *cellItem(const NodePointer &value);
    void restartBlinking();
    bool hosted() const;

    QList<NodePointer> m_nodes;
    // A selection on the stack or in a debug window may outlive its View.
    QPointer<View> m_view;
    QList<Highlight *> m_highlights;
    int m_blinkTimerId = 0;
    int m_blinkCount = 0;
};

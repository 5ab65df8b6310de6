// A node that renders differently in the traditional (character-cell) and the
// modern mode holds one strategy object that does the mode-dependent work.
#pragma once

#include "view/core/node.h"

class QColor;
class QPixmap;
class QWidget;

// Base of every rendering strategy. It holds a counted reference to its node;
// the node deletes the strategy when it leaves the tree, which breaks the
// cycle.
class CompatNodePrivate
{
public:
    explicit CompatNodePrivate(const NodePointer &owner);
    CompatNodePrivate(const CompatNodePrivate &) = delete;
    CompatNodePrivate &operator=(const CompatNodePrivate &) = delete;
    virtual ~CompatNodePrivate();

    // Builds the node's widgets and returns the main widget.
    virtual QWidget *createWidget() = 0;
    // True in every traditional strategy.
    virtual bool isCompat() const = 0;
    virtual QWidget *layoutWidget() const;
    virtual void releaseWidgets();
    virtual void afterChildrenBuilt();
    virtual void applyColors(const QColor &foreground, const QColor &background);
    virtual void applyPixmap(const QPixmap &pixmap);
    virtual bool isModal() const;
    virtual void afterSizeChange();

    const NodePointer &node() const { return m_node; }

private:
    NodePointer m_node;
};

// Secondary base of the nodes that own a strategy.
class CompatNode
{
public:
    CompatNode() = default;
    CompatNode(const CompatNode &) = delete;
    CompatNode &operator=(const CompatNode &) = delete;
    // The deriving node deletes the strategy when it leaves the tree.
    virtual ~CompatNode();

    // Chooses the strategy class and creates it; called once per node.
    virtual void createPrivate() = 0;

    CompatNodePrivate *compatPrivate() const { return m_private; }

protected:
    void setCompatPrivate(CompatNodePrivate *strategy) { m_private = strategy; }
    // Deletes the strategy and forgets it.
    void deleteCompatPrivate();

private:
    CompatNodePrivate *m_private = nullptr;
};

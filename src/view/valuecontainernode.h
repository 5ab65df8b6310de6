// Base of the TableColumn and Matrix elements: one field shown many times.
// It keeps its special children apart: the ValueList that holds the cell
// values and the decoration that says how each cell is edited. Holds no
// attribute value; the element classes do.
#pragma once

#include "view/node.h"

class ValueContainerNode : public Node
{
    Q_OBJECT

public:
    ValueContainerNode(View *view, const NodePointer &parent, int id, const char *tag);
    ~ValueContainerNode() override;

    // A ValueList child becomes the value list, a Value child is left to the
    // list, any other child becomes the decoration (the newest wins).
    void childCreated(const NodePointer &child) override;
    void removing() override;

    // The column's comment is its decoration's.
    const QString &getComment() const override;
    bool isSetComment() const override;
    bool hasComment() const override;

    const NodePointer &valueList() const { return m_valueList; }
    const NodePointer &decoration() const { return m_decoration; }
    // The index-th value of the list; null outside the list or without one.
    NodePointer valueAt(int index) const;

    virtual void makeValueCurrent(const NodePointer &value, int row);
    // The column of the table view; 0 here.
    virtual int columnIndex() const;

private:
    NodePointer m_valueList;
    NodePointer m_decoration;
};

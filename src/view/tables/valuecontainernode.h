// Base of the TableColumn and Matrix elements: one field shown many times.
// It keeps its special children apart: the ValueList that holds the cell
// values and the decoration that says how each cell is edited. It measures
// the cell size once on a sample controller, makes the controller of each
// cell and spreads decoration news to the values. Holds no attribute value;
// the element classes do.
#pragma once

#include "view/core/node.h"

#include <QPointer>

class Decoration;
class FWidget;
class TablePrivate;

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

    // The first bufferSize values end their batch.
    void afterUpdateDone() override;
    // The image of an image column sizes its cells when it arrives.
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void setSVGByFile(const QString &file, const QString &name, bool apply,
                      Node::pixmapType type) override;

    const NodePointer &valueList() const { return m_valueList; }
    const NodePointer &decoration() const { return m_decoration; }
    // The index-th value of the list; null outside the list or without one.
    NodePointer valueAt(int index) const;
    // The number of values of the list, at most the buffer size.
    int bufferedValueCount() const;

    virtual void makeValueCurrent(const NodePointer &value, int row);
    // Height of one cell, at least 7.
    virtual int rowHeight();
    // An Item of the decoration is about to change an attribute.
    virtual void itemAttributeChanged(Node *item, const char *name, const QString &value);
    // The column of the table view; 0 here.
    virtual int columnIndex() const;
    // The field of a value got the focus.
    virtual void valueFocused(const NodePointer &value, int cursor, int cursor2);

    // An Item came to or left the decoration's list: every value's
    // controllers hear of it.
    void itemAdded(Node *item);
    void itemRemoved(Node *item);
    // The controller of one value: a cell controller in a table view, a
    // field controller on this node's widget otherwise.
    FWidget *createValueWidget(const NodePointer &value);
    // Measures the cells once (while a size is below 0).
    void updateCellSize();
    int cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }
    TablePrivate *tableView() const { return m_tableView; }
    void setTableView(TablePrivate *strategy) { m_tableView = strategy; }
    const NodePointer &templateValue() const { return m_templateValue; }
    // The sample controller of an image column, kept until its image came.
    FWidget *imageController() const;

protected:
    // A Value made only to measure the cells when the list is empty; it is
    // no child and keeps no identifier.
    NodePointer createTemplateValue();
    // The cell size from the image controller once its image is known; a
    // temporary image keeps the controller for the final one.
    void updateCellSizeFromImage(Node::pixmapType type);

private:
    void installItemDelegate(Decoration *decoration, const NodePointer &value);

    int m_cellWidth = -1;
    int m_cellHeight = -1;
    TablePrivate *m_tableView = nullptr;
    NodePointer m_valueList;
    NodePointer m_templateValue;
    NodePointer m_decoration;
    QPointer<FWidget> m_imageController;
};

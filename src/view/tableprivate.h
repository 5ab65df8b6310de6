// Base of the table strategies: the object behind a Table or Matrix node
// that makes the view widget and its model and answers what the node, the
// model, the delegates and the cell controllers ask about the view.
#pragma once

#include "view/node.h"

#include <QModelIndex>
#include <QRect>

class QAction;
class QItemSelectionModel;
class QMenu;
class QWidget;
class WTableModel;

class TablePrivate
{
public:
    explicit TablePrivate(const NodePointer &node);
    virtual ~TablePrivate();
    TablePrivate(const TablePrivate &) = delete;
    TablePrivate &operator=(const TablePrivate &) = delete;

    // 0 table and frozen views, 1 trees, 2 picture flow, 3 matrices.
    virtual int viewKind() const = 0;
    virtual QWidget *widget() const = 0;
    virtual QWidget *viewport() const { return widget(); }
    virtual int columnWidth(int column) const = 0;
    virtual int rowHeight() const = 0;
    virtual int rowHeightAt(int) const { return 0; }
    virtual QRect cellRect(int row, int column) const;
    virtual QRect visualRect(const QModelIndex &index) const = 0;
    virtual QItemSelectionModel *selectionModel() const { return nullptr; }
    virtual bool isMatrix() const { return false; }
    // Adds "Copy Cell", "Copy Visible Column", "Copy Row" and "Copy Visible
    // Table" (or "Copy Visible Tree").
    virtual void addCopyActions(QMenu *) {}
    // Runs one of the actions addCopyActions added; others are ignored.
    virtual void handleCopyAction(QAction *) {}
    virtual QAction *copyCellAction() const { return nullptr; }

    const NodePointer &node() const { return m_node; }
    WTableModel *model() const { return m_model; }

protected:
    // The strategy owns the model it makes.
    void setModel(WTableModel *model);

private:
    NodePointer m_node;
    WTableModel *m_model = nullptr;
};

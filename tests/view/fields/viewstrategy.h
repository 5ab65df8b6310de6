// A table strategy for cell tests that need a real item view but none of
// the table view widgets.
#pragma once

#include "../modeltester.h"
#include "view/tables/tableprivate.h"
#include "view/widget/wtablemodel.h"

#include <QTableView>

#include <algorithm>

// The least strategy: one QTableView over the model, which the model
// tester watches.
class ViewStrategy : public TablePrivate
{
public:
    explicit ViewStrategy(const NodePointer &table)
        : TablePrivate(table)
        , view(new QTableView)
    {
        auto *model = new WTableModel(nullptr, this, QStringLiteral("t"));
        setModel(model);
        model->addColumns(1);
        model->setRowCount(std::max(table->getSize(), table->getOffset() + table->getBufferSize()));
        view->setModel(watchedModel(model));
    }
    ~ViewStrategy() override { delete view; }

    int viewKind() const override { return 0; }
    QWidget *widget() const override { return view; }
    int columnWidth(int column) const override { return view->columnWidth(column); }
    int rowHeight() const override { return view->rowHeight(0); }
    int rowHeightAt(int row) const override { return view->rowHeight(row); }
    QRect visualRect(const QModelIndex &index) const override { return view->visualRect(index); }
    QItemSelectionModel *selectionModel() const override { return view->selectionModel(); }

    QTableView *view;
};

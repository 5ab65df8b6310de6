// The delegate of a tree's first column: the platform's own item look,
// with the branch lines and expanders the tree view draws beside it.
#pragma once

#include <QStyledItemDelegate>

class TablePrivateTreeView;

class WItemDelegateForTree : public QStyledItemDelegate
{
    Q_OBJECT

public:
    WItemDelegateForTree(QWidget *treeView, TablePrivateTreeView *strategy);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    TablePrivateTreeView *m_strategy = nullptr;
};

#include "view/widget/witemdelegatefortree.h"

#include "view/tables/tableprivatetree.h"
#include "view/widget/wtablemodel.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>

WItemDelegateForTree::WItemDelegateForTree(QWidget *treeView, TablePrivateTreeView *strategy)
    : QStyledItemDelegate(treeView)
    , m_strategy(strategy)
{}

QSize WItemDelegateForTree::sizeHint(const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    auto *view = qobject_cast<QWidget *>(parent());
    const QStyle *style = view ? view->style() : QApplication::style();
    QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(-1, -1), view);
    const QVariant wanted = index.data(Qt::SizeHintRole);
    if (wanted.isValid())
        size.setHeight(wanted.toSize().height());
    return size;
}

void WItemDelegateForTree::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const auto *model = qobject_cast<const WTableModel *>(index.model());
    WTableItem *cell = model ? model->item(index) : nullptr;
    const bool dragLook = m_strategy &&
                          m_strategy->testViewFlag(TablePrivateItemView::dragRunning) &&
                          option.state.testFlag(QStyle::State_Enabled) &&
                          option.state.testFlag(QStyle::State_Selected);
    if (!dragLook) {
        if (cell)
            ++cell->paintCount;
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Qt renders the drag image from the selected cells: one selection
    // panel across the row, without the texts.
    if (m_strategy->isRowPainted(index))
        return;
    if (cell)
        ++cell->paintCount;
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.backgroundBrush = QBrush();
    opt.text.clear();
    opt.features &= ~QStyleOptionViewItem::HasDisplay;
    const QHeaderView *header = m_strategy->headerView();
    const int left = m_strategy->visualRect(index.siblingAtColumn(0)).left();
    const int right = (header ? header->length() : 0) - left - 1;
    opt.rect = QRect(QPoint(0, option.rect.top()), QPoint(right, option.rect.bottom()));
    opt.showDecorationSelected = true;
    auto *view = qobject_cast<QWidget *>(parent());
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
    m_strategy->markRowPainted(index);
}

#include "view/widget/wmatrix.h"

#include "view/nmatrix.h"
#include "view/tableprivatetableview.h"
#include "view/widget/witemdelegate.h"

#include <QHeaderView>
#include <QMouseEvent>

WMatrix::WMatrix(QWidget *parent, TablePrivateTableView *strategy, const QString &name)
    : WTableView(parent, strategy, name)
{}

QSize WMatrix::minimumSizeHint() const
{
    return sizeHint();
}

int WMatrix::numRows() const
{
    return strategy ? strategy->fittingRowCount() : 0;
}

QHeaderView *WMatrix::horizontalHeader() const
{
    return QTableView::horizontalHeader();
}

void WMatrix::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index == m_hovered)
        return;
    m_hovered = index;
    auto *delegate = qobject_cast<WItemDelegate *>(itemDelegateForColumn(index.column()));
    if (!delegate)
        delegate = qobject_cast<WItemDelegate *>(itemDelegate());
    setCursor(index.isValid() && delegate && delegate->isClickable() ? Qt::PointingHandCursor
                                                                     : Qt::ArrowCursor);
}

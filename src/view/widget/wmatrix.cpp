#include "view/widget/wmatrix.h"

#include "view/tables/nmatrix.h"
#include "view/tables/tableprivatetableview.h"
#include "view/widget/wimagedelegate.h"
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
    // Only an image with an action shows the hand; buttons and pictures
    // of the cells are fields.
    auto *image = index.isValid() ? qobject_cast<WImageDelegate *>(delegateAt(index)) : nullptr;
    setCursor(image && image->isClickable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

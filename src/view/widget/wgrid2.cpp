#include "view/widget/wgrid2.h"

#include "view/widget/wgridlayout.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSpacerItem>

#include <algorithm>

namespace {

constexpr int SpacerStretch = 255;

} // namespace

WGrid2::WGrid2(QWidget *parent, const QString &name, const QString &layoutName)
    : WGrid(parent, name, layoutName)
{
    setAcceptDrops(true);
}

void WGrid2::addItem(QLayoutItem *item, int row, int column)
{
    computeMinMax(row, row, column, column);
    WGrid::addItem(item, row, column);
}

void WGrid2::addWidget(QWidget *widget, int row, int column, Qt::Alignment alignment)
{
    computeMinMax(row, row, column, column);
    // A widget added again moves: it leaves the rows it covered.
    remove(widget);
    WGrid::addWidget(widget, row, column, alignment);
    if (widget)
        coverRows(row, row, 1);
}

void WGrid2::addMultiCellWidget(QWidget *widget, int fromRow, int toRow, int fromCol, int toCol,
                                Qt::Alignment alignment)
{
    computeMinMax(fromRow, toRow, fromCol, toCol);
    remove(widget);
    WGrid::addMultiCellWidget(widget, fromRow, toRow, fromCol, toCol, alignment);
    if (widget)
        coverRows(fromRow, toRow, 1);
}

void WGrid2::remove(QWidget *widget)
{
    // A widget that was never in a layout is in none: no scan of the
    // grid's items (each new child of a big grid would scan all before it).
    if (!widget || !widget->testAttribute(Qt::WA_LaidOut))
        return;
    const int index = m_layout->indexOf(widget);
    if (index < 0)
        return;
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    m_layout->getItemPosition(index, &row, &column, &rows, &columns);
    WGrid::remove(widget);
    coverRows(row, row + std::max(1, rows) - 1, -1);
}

void WGrid2::coverRows(int fromRow, int toRow, int uses)
{
    if (m_emptyRowHeight <= 0 || fromRow < 0 || toRow < fromRow)
        return;
    if (m_rowUses.size() <= toRow) {
        m_rowUses.resize(toRow + 1, 0);
        m_blankRows.resize(toRow + 1, false);
    }
    for (int row = fromRow; row <= toRow; ++row)
        m_rowUses[row] = std::max(0, m_rowUses.at(row) + uses);
    updateEmptyRows(fromRow);
}

void WGrid2::updateEmptyRows(int fromRow)
{
    int last = int(m_rowUses.size()) - 1;
    while (last >= 0 && m_rowUses.at(last) == 0)
        --last;
    // The rows that may change: the ones touched, and those between the
    // last covered row before and now.
    const int first = std::min({fromRow, m_lastCoveredRow + 1, last + 1});
    m_lastCoveredRow = last;
    for (int row = std::max(0, first); row < m_rowUses.size(); ++row) {
        const bool blank = row < last && m_rowUses.at(row) == 0;
        if (blank == m_blankRows.at(row))
            continue;
        m_blankRows[row] = blank;
        m_layout->setRowMinimumHeight(row, blank ? m_emptyRowHeight : 0);
    }
}

void WGrid2::addMultiCellItem(QLayoutItem *item, int fromRow, int toRow, int fromCol, int toCol,
                              Qt::Alignment alignment)
{
    computeMinMax(fromRow, toRow, fromCol, toCol);
    WGrid::addMultiCellItem(item, fromRow, toRow, fromCol, toCol, alignment);
}

void WGrid2::computeMinMax(int fromRow, int toRow, int fromCol, int toCol)
{
    m_minRow = std::min(m_minRow, fromRow);
    m_maxRow = std::max(m_maxRow, toRow);
    m_minCol = std::min(m_minCol, fromCol);
    m_maxCol = std::max(m_maxCol, toCol);
    // The spacer stays below and right of everything.
    if (m_spacer && (m_maxRow >= m_spacerRow || m_maxCol >= m_spacerCol))
        addSpacerItem(m_spacer, m_spacerRow, m_spacerCol);
}

void WGrid2::resetSpacerStretch()
{
    const Qt::Orientations directions = m_spacer->expandingDirections();
    if (directions & Qt::Horizontal)
        m_layout->setRowStretch(m_spacerRow, 0);
    if (directions & Qt::Vertical)
        m_layout->setColumnStretch(m_spacerCol, 0);
}

void WGrid2::addSpacerItem(QSpacerItem *spacer, int row, int column)
{
    if (!spacer)
        return;
    if (spacer == m_spacer) {
        resetSpacerStretch();
        m_layout->removeItem(spacer);
    } else {
        removeSpacerItem();
        m_spacer = spacer;
    }
    m_spacerRow = std::max(row, m_maxRow + 1);
    m_spacerCol = std::max(column, m_maxCol + 1);
    // Straight into the layout: the spacer is not part of the block.
    m_layout->addItem(spacer, m_spacerRow, m_spacerCol);
    const Qt::Orientations directions = spacer->expandingDirections();
    if (directions & Qt::Horizontal)
        m_layout->setRowStretch(m_spacerRow, SpacerStretch);
    if (directions & Qt::Vertical)
        m_layout->setColumnStretch(m_spacerCol, SpacerStretch);
}

void WGrid2::removeSpacerItem()
{
    if (!m_spacer)
        return;
    resetSpacerStretch();
    m_layout->removeItem(m_spacer);
    delete std::exchange(m_spacer, nullptr);
    m_spacerRow = -1;
    m_spacerCol = -1;
}

QRect WGrid2::cellGeometry(int row, int column) const
{
    return m_layout->cellRect(row, column);
}

int WGrid2::getSpacerItemControlTypes() const
{
    return m_spacer ? int(m_spacer->controlTypes()) : -1;
}

QString WGrid2::getRowStretch() const
{
    QString text;
    for (int row = 0; row < m_layout->rowCount(); ++row)
        text += QStringLiteral("%1:").arg(m_layout->rowStretch(row));
    return text;
}

QString WGrid2::getColStretch() const
{
    QString text;
    for (int column = 0; column < m_layout->columnCount(); ++column)
        text += QStringLiteral("%1:").arg(m_layout->columnStretch(column));
    return text;
}

void WGrid2::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QStringLiteral("text/plain")))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WGrid2::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
}

#include "terminal/trlttygridlayout.h"

#include <QLabel>

#include <algorithm>

TrlttyGridLayout::TrlttyGridLayout(int columns, QWidget *parent)
    : QGridLayout(parent)
    , m_Columns(columns > 0 ? columns : 1)
{
    setContentsMargins(2, 2, 2, 2);
}

TrlttyGridLayout *TrlttyGridLayout::cellFor(int position)
{
    int column;
    int span = 1;
    if (position >= 0 && position < 65536) {
        column = position < m_Columns ? position : position % m_Columns;
    } else {
        column = position & 0xFFFF;
        span = ((position >> 16) & 0xFFFF) + 1;
    }
    if (column < m_LastColumn)
        ++m_Row;
    m_LastColumn = column;

    if (QLayoutItem *item = itemAtPosition(m_Row, column)) {
        if (auto *cell = qobject_cast<TrlttyGridLayout *>(item->layout()))
            return cell;
    }
    auto *cell = new TrlttyGridLayout(1);
    addLayout(cell, m_Row, column, 1, span);
    return cell;
}

void TrlttyGridLayout::addToCell(TrlttyGridLayout *cell, QWidget *widget, QLayout *layout)
{
    const int row = cell->m_NextCellRow++;
    if (widget)
        cell->addWidget(widget, row, 0);
    else
        cell->addLayout(layout, row, 0);
}

void TrlttyGridLayout::addAt(int position, QWidget *widget)
{
    addToCell(cellFor(position), widget, nullptr);
}

void TrlttyGridLayout::addAt(int position, QLayout *layout)
{
    addToCell(cellFor(position), nullptr, layout);
}

namespace {

template<typename Control>
TrlttyGridLayout *pairUp(QLabel *label, Control *control, int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == 100) {
        auto *grid = new TrlttyGridLayout(1);
        grid->addAt(0, label);
        grid->addAt(0, control);
        return grid;
    }
    auto *grid = new TrlttyGridLayout(2);
    grid->setColumnStretch(0, 100 - percent);
    grid->setColumnStretch(1, percent);
    grid->addAt(0, label);
    grid->addAt(1, control);
    return grid;
}

} // namespace

TrlttyGridLayout *labelAndControl(QLabel *label, QWidget *control, int percent)
{
    return pairUp(label, control, percent);
}

TrlttyGridLayout *labelAndControl(QLabel *label, QLayout *control, int percent)
{
    return pairUp(label, control, percent);
}

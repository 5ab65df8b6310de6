#include "view/widget/wgrid.h"

#include "view/widget/wgridlayout.h"

#include <QPainter>
#include <QSpacerItem>

WGrid::WGrid(QWidget *parent, const QString &name, const QString &layoutName)
    : WBaseGrid(parent, name, layoutName)
    , m_layout(new WGridLayout(this, layoutName))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

const QGridLayout *WGrid::getGridLayout() const
{
    return m_layout;
}

QGridLayout *WGrid::getGridLayout()
{
    return m_layout;
}

int WGrid::getNumCols() const
{
    return m_layout->columnCount();
}

int WGrid::getNumRows() const
{
    return m_layout->rowCount();
}

int WGrid::getHorizontalSpacing() const
{
    return m_layout->horizontalSpacing();
}

int WGrid::getVerticalSpacing() const
{
    return m_layout->verticalSpacing();
}

bool WGrid::hasSpacer() const
{
    return m_spacer != nullptr;
}

int WGrid::spacing() const
{
    return m_layout->spacing();
}

void WGrid::setRowStretch(int row, int stretch)
{
    m_layout->setRowStretch(row, stretch);
}

void WGrid::setColumnStretch(int column, int stretch)
{
    m_layout->setColumnStretch(column, stretch);
}

int WGrid::rowStretch(int row) const
{
    return row < m_layout->rowCount() ? m_layout->rowStretch(row) : -1;
}

int WGrid::colStretch(int column) const
{
    return column < m_layout->columnCount() ? m_layout->columnStretch(column) : -1;
}

void WGrid::setRowMinimumHeight(int row, int pixels)
{
    m_layout->setRowMinimumHeight(row, pixels);
}

void WGrid::setColumnMinimumWidth(int column, int pixels)
{
    m_layout->setColumnMinimumWidth(column, pixels);
}

int WGrid::rowMinimumHeight(int row) const
{
    return m_layout->rowMinimumHeight(row);
}

int WGrid::columnMinimumWidth(int column) const
{
    return m_layout->columnMinimumWidth(column);
}

void WGrid::addItem(QLayoutItem *item, int row, int column)
{
    m_layout->addItem(item, row, column);
}

void WGrid::addWidget(QWidget *widget, int row, int column, Qt::Alignment alignment)
{
    m_layout->addWidget(widget, row, column, alignment);
}

void WGrid::addMultiCellWidget(QWidget *widget, int fromRow, int toRow, int fromCol, int toCol,
                               Qt::Alignment alignment)
{
    m_layout->addWidget(widget, fromRow, fromCol, toRow - fromRow + 1, toCol - fromCol + 1,
                        alignment);
}

void WGrid::addMultiCellItem(QLayoutItem *item, int fromRow, int toRow, int fromCol, int toCol,
                             Qt::Alignment alignment)
{
    m_layout->addItem(item, fromRow, fromCol, toRow - fromRow + 1, toCol - fromCol + 1, alignment);
}

void WGrid::remove(QWidget *widget)
{
    m_layout->removeWidget(widget);
}

void WGrid::removeItem(QLayoutItem *item)
{
    m_layout->removeItem(item);
}

void WGrid::addSpacerItem(QSpacerItem *spacer, int row, int column)
{
    m_spacer = spacer;
    addItem(spacer, row, column);
}

void WGrid::removeSpacerItem()
{
    if (!m_spacer)
        return;
    removeItem(m_spacer);
    delete std::exchange(m_spacer, nullptr);
}

const QSpacerItem *WGrid::getSpacerItem() const
{
    return m_spacer;
}

QSpacerItem *WGrid::getSpacerItem()
{
    return m_spacer;
}

void WGrid::activate()
{
    m_layout->activate();
}

QRect WGrid::cellRect(int row, int column) const
{
    return m_layout->cellRect(row, column);
}

bool WGrid::findWidget(QWidget *widget, int &row, int &column) const
{
    return m_layout->find(widget, row, column);
}

void WGrid::drawCellMarkers()
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(QBrush(Qt::green, Qt::SolidPattern));
    const int columns = m_layout->columnCount();
    const int rows = m_layout->rowCount();
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row)
            painter.drawRect(m_layout->cellRect(row, column));
    }
}

void WGrid::checkDebug()
{
    // Showing the parent again makes the children lay out and paint anew.
    if (QWidget *parent = parentWidget(); parent && parent->isVisible()) {
        parent->hide();
        parent->show();
    }
    update();
}

void WGrid::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_debug)
        drawCellMarkers();
}

namespace {

// "c0=5 c1=0 " and the like: one entry per index, each followed by a blank.
template<typename Value>
QString report(QChar letter, int count, Value value)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += letter + QString::number(i) + QLatin1Char('=') + QString::number(value(i)) +
                QLatin1Char(' ');
    return text;
}

} // namespace

QString WGrid::getColWeights() const
{
    return report(QLatin1Char('c'), m_layout->columnCount(),
                  [this](int i) { return m_layout->columnStretch(i); });
}

QString WGrid::getRowWeights() const
{
    return report(QLatin1Char('r'), m_layout->rowCount(),
                  [this](int i) { return m_layout->rowStretch(i); });
}

QString WGrid::getColMinWidths() const
{
    return report(QLatin1Char('c'), m_layout->columnCount(),
                  [this](int i) { return m_layout->columnMinimumWidth(i); });
}

QString WGrid::getRowMinHeights() const
{
    return report(QLatin1Char('r'), m_layout->rowCount(),
                  [this](int i) { return m_layout->rowMinimumHeight(i); });
}

QString WGrid::getColWidths() const
{
    return report(QLatin1Char('c'), m_layout->columnCount(),
                  [this](int i) { return m_layout->cellRect(0, i).width(); });
}

QString WGrid::getRowHeights() const
{
    return report(QLatin1Char('r'), m_layout->rowCount(),
                  [this](int i) { return m_layout->cellRect(i, 0).height(); });
}

QString WGrid::getContentsMarginsQStr() const
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    m_layout->getContentsMargins(&left, &top, &right, &bottom);
    return QStringLiteral("left=%1 top=%2 right=%3 bottom=%4")
        .arg(left)
        .arg(top)
        .arg(right)
        .arg(bottom);
}

bool WGrid::getGridInfo(QWidget *widget, int &fromRow, int &toRow, int &fromCol, int &toCol) const
{
    if (!m_layout->find(widget, fromRow, fromCol))
        return false;
    toRow = fromRow;
    toCol = fromCol;
    const QRect geometry = widget->frameGeometry();
    const int columns = m_layout->columnCount();
    const int rows = m_layout->rowCount();
    for (int column = fromCol; column < columns; ++column) {
        for (int row = fromRow; row < rows; ++row) {
            if (!m_layout->cellRect(row, column).intersects(geometry))
                break;
            toRow = row;
            toCol = column;
        }
    }
    return true;
}

bool WGrid::getGridInfo(const QRect &rect, int &fromRow, int &toRow, int &fromCol, int &toCol) const
{
    fromRow = -1;
    fromCol = -1;
    const int columns = m_layout->columnCount();
    const int rows = m_layout->rowCount();
    const QRect first = m_layout->cellRect(0, 0);
    const QRect last = m_layout->cellRect(rows - 1, columns - 1);
    QRect area = rect;
    bool left = false;
    bool above = false;
    bool right = false;
    bool below = false;
    if (area.right() < first.left()) {
        area.setRight(first.left());
        left = true;
    }
    if (area.bottom() < first.top()) {
        area.setBottom(first.top());
        above = true;
    }
    if (area.left() > last.right()) {
        area.setLeft(last.left());
        right = true;
    }
    if (area.top() > last.bottom()) {
        area.setTop(last.bottom());
        below = true;
    }
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            if (!m_layout->cellRect(row, column).intersects(area))
                continue;
            if (fromCol == -1)
                fromCol = column;
            if (fromRow == -1)
                fromRow = row;
            toCol = column;
            toRow = row;
        }
    }
    if (fromRow == -1 || fromCol == -1)
        return false;
    if (below)
        fromRow = toRow = rows;
    if (right)
        fromCol = toCol = columns;
    if (left)
        fromCol = toCol = -1;
    if (above)
        fromRow = toRow = -1;
    return true;
}

void WGrid::setRowColSpacing(int rowHeight, int columnWidth)
{
    for (int row = 0; row < m_layout->rowCount(); ++row)
        m_layout->setRowMinimumHeight(row, rowHeight);
    for (int column = 0; column < m_layout->columnCount(); ++column)
        m_layout->setColumnMinimumWidth(column, columnWidth);
    m_layout->activate();
    m_layout->invalidate();
    update();
}

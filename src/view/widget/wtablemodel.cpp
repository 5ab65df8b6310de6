#include "view/widget/wtablemodel.h"

#include "view/auivocabulary.h"
#include "view/ntable.h"
#include "view/tableprivate.h"
#include "view/valuecontainernode.h"

#include <QApplication>
#include <QPalette>
#include <QSvgRenderer>
#include <QWidget>

QColor WTableModel::windowColor;
QColor WTableModel::baseColor;
QColor WTableModel::textColor;
QColor WTableModel::disabledTextColor;

// --- WTableItem ---

WTableItem::WTableItem(TablePrivate *owner, int itemRow, int itemColumn)
    : strategy(owner)
    , row(itemRow)
    , column(itemColumn)
{}

WTableItem::~WTableItem()
{
    if (svgRenderer)
        svgRenderer->deleteLater();
}

void WTableItem::setText(const QString &value)
{
    if (text == value)
        return;
    text = value;
    setFlag(changed, true);
}

void WTableItem::setColors(const QColor &foregroundColor, const QColor &backgroundColor)
{
    if (foreground == foregroundColor && background == backgroundColor)
        return;
    foreground = foregroundColor;
    background = backgroundColor;
    setFlag(changed, true);
}

void WTableItem::setCheckState(int state)
{
    const QVariant wanted(state);
    if (checkState == wanted)
        return;
    checkState = wanted;
    setFlag(changed, true);
}

void WTableItem::clearImage()
{
    pixmap = QPixmap();
    setFlag(hasPixmap, false);
    if (svgRenderer)
        svgRenderer->deleteLater();
    svgRenderer = nullptr;
    setFlag(hasSvg, false);
    setFlag(imageFontSvg, false);
    imageName.clear();
}

void WTableItem::setPixmap(const QPixmap &image, const QString &name)
{
    clearImage();
    pixmap = image;
    imageName = name;
    setFlag(hasPixmap, true);
    setFlag(changed, true);
}

void WTableItem::setSvg(QSvgRenderer *renderer, const QString &name, Node::pixmapType type)
{
    clearImage();
    setFlag(imageFontSvg, type == Node::PIXMAPTYPETTF);
    svgRenderer = renderer;
    imageName = name;
    setFlag(hasSvg, true);
    setFlag(changed, true);
}

void WTableItem::commit()
{
    if (testFlag(locked) || !(testFlag(stale) || testFlag(changed)))
        return;
    notifyChanged();
    setFlag(changed, false);
}

bool WTableItem::notifyChanged()
{
    WTableModel *model = strategy ? strategy->model() : nullptr;
    if (!model)
        return false;
    const QModelIndex index = model->indexForItemRow(row, column);
    if (!index.isValid())
        return false;
    model->updateIndex(index);
    return true;
}

void WTableItem::setValueNode(const NodePointer &value)
{
    m_valueId = value ? value->id() : -1;
}

bool WTableItem::isShownEnabled() const
{
    const Node *table = strategy ? strategy->node().get() : nullptr;
    if (!table || !table->getActive())
        return true;
    const QString type = table->effectiveDialogType();
    if (type != aui::val::Input && type != aui::val::Construct)
        return true;
    if (row != table->getCurrentRow())
        return false;
    if (table->tag() == aui::tag::Table) {
        const auto *owner = static_cast<const NTable *>(table);
        const NodePointer columnNode = owner->columnNode(column);
        return columnNode && columnNode->getActive();
    }
    return true;
}

QColor WTableItem::backgroundColor() const
{
    if (testFlag(debugHighlight))
        return QColor(Qt::red);
    if (background.isValid())
        return background;
    const QWidget *view = strategy ? strategy->widget() : nullptr;
    if (view && !view->isEnabled() && strategy->isMatrix())
        return WTableModel::windowColor;
    return isShownEnabled() ? WTableModel::baseColor : WTableModel::windowColor;
}

QColor WTableItem::foregroundColor() const
{
    if (testFlag(debugHighlight))
        return QColor(Qt::yellow);
    if (foreground.isValid())
        return foreground;
    const QWidget *view = strategy ? strategy->widget() : nullptr;
    if (view && !view->isEnabled() && strategy->isMatrix())
        return WTableModel::disabledTextColor;
    return isShownEnabled() ? WTableModel::textColor : WTableModel::disabledTextColor;
}

// --- WTableModel ---

WTableModel::WTableModel(QObject *parent, TablePrivate *owner, const QString &name)
    : QAbstractItemModel(parent)
    , m_strategy(owner)
{
    setObjectName(name + QLatin1String("_model"));
    const Node *table = owner ? owner->node().get() : nullptr;
    m_isMatrix = table && table->tag() != aui::tag::Table;
    const QPalette palette = QApplication::palette();
    windowColor = palette.color(QPalette::Window);
    baseColor = palette.color(QPalette::Base);
    textColor = palette.color(QPalette::Text);
    disabledTextColor = palette.color(QPalette::Disabled, QPalette::Text);
}

WTableModel::~WTableModel()
{
    m_lastItem = nullptr;
    for (QList<WTableItem *> *cells : std::as_const(m_columns)) {
        qDeleteAll(*cells);
        delete cells;
    }
}

QModelIndex WTableModel::index(int row, int column, const QModelIndex &parent) const
{
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex WTableModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int WTableModel::rowCount(const QModelIndex &) const
{
    return m_rows;
}

int WTableModel::columnCount(const QModelIndex &) const
{
    return int(m_headerTitles.size());
}

bool WTableModel::hasChildren(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.model() != this)
        return false;
    return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

QVariant WTableModel::data(const QModelIndex &index, int role) const
{
    const WTableItem *cell = item(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        return cell ? QVariant(cell->text) : QVariant();
    case Qt::DecorationRole:
        if (cell && cell->testFlag(WTableItem::hasPixmap) && !cell->pixmap.isNull())
            return cell->pixmap;
        return QVariant();
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        const NodePointer value = valueNode(index, false);
        const Node *list = value ? value->parentNode().get() : nullptr;
        const auto *container =
            list ? dynamic_cast<const ValueContainerNode *>(list->parentNode().get()) : nullptr;
        if (container && container->decoration() && container->decoration()->isSetComment())
            return container->decoration()->getComment();
        const Node *table = m_strategy ? m_strategy->node().get() : nullptr;
        if (table && table->isSetComment())
            return table->getComment();
        return QVariant();
    }
    case Qt::FontRole:
        return cell ? QVariant(cell->font) : QVariant();
    case Qt::TextAlignmentRole:
        return cell ? QVariant(cell->alignment) : QVariant();
    case Qt::BackgroundRole:
        return cell ? QVariant(cell->backgroundColor()) : QVariant();
    case Qt::ForegroundRole:
        return cell ? QVariant(cell->foregroundColor()) : QVariant();
    case Qt::CheckStateRole:
        return cell ? cell->checkState : QVariant();
    default:
        return QVariant();
    }
}

bool WTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role == Qt::DecorationRole) {
        emit dataChanged(index, index);
        return true;
    }
    if (role != Qt::EditRole && role != Qt::CheckStateRole)
        return false;
    // A row outside the buffer has no cell: nothing to store.
    WTableItem *cell = item(index);
    if (!cell)
        return false;
    if (role == Qt::EditRole)
        cell->setText(value.toString());
    else
        cell->setCheckState(value.toInt());
    emit dataChanged(index, index);
    return true;
}

QVariant WTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 &&
        section < m_headerTitles.size())
        return m_headerTitles.at(section);
    return QVariant();
}

Qt::ItemFlags WTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    const int r = rowOf(index);
    const Node *table = m_strategy ? m_strategy->node().get() : nullptr;
    if (table) {
        const bool display = table->effectiveDialogType() == aui::val::DisplayArray;
        if (display && r >= table->getSize())
            return Qt::ItemIsDropEnabled;
        if (!display && r >= std::max(table->getSize(), table->getBufferSize()))
            return Qt::ItemIsDropEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsSelectable;
}

QModelIndex WTableModel::indexForRow(int row, int column) const
{
    return index(row, column, QModelIndex());
}

QModelIndex WTableModel::indexForItemRow(int row, int column) const
{
    return indexForRow(row, column);
}

void WTableModel::updateIndex(const QModelIndex &index)
{
    emit dataChanged(index, index, {});
}

void WTableModel::addColumns(int count)
{
    if (count <= 0)
        return;
    const int c = columnCount();
    beginInsertColumns(QModelIndex(), c, c + count - 1);
    resizeCells(m_rows, c + count);
    for (int i = 0; i < count; ++i)
        m_headerTitles.append(QString());
    endInsertColumns();
}

void WTableModel::addColumn(const QString &title)
{
    const int c = columnCount();
    beginInsertColumns(QModelIndex(), c, c);
    resizeCells(m_rows, c + 1);
    m_headerTitles.append(title);
    endInsertColumns();
}

void WTableModel::addRows(int count)
{
    if (count <= 0)
        return;
    const int r = rowCount();
    beginInsertRows(QModelIndex(), r, r + count - 1);
    resizeCells(r + count, columnCount());
    endInsertRows();
}

void WTableModel::removeLastRows(int count)
{
    if (count <= 0)
        return;
    const int r = rowCount();
    count = std::min(count, r);
    beginRemoveRows(QModelIndex(), r - count, r - 1);
    resizeCells(r - count, columnCount());
    endRemoveRows();
}

void WTableModel::setRowCount(int rows)
{
    rows = std::max(0, rows);
    if (rowCount() < rows)
        addRows(rows - rowCount());
    else if (rowCount() > rows)
        removeLastRows(rowCount() - rows);
    else
        resizeCells(rowCount(), columnCount());
}

WTableItem *WTableModel::item(const QModelIndex &index) const
{
    return item(index.row(), index.column());
}

WTableItem *WTableModel::item(int row, int column) const
{
    if (m_lastItem && m_lastItem->row == row && m_lastItem->column == column)
        return m_lastItem;
    if (row < 0 || row >= m_rows || column < 0 || column >= columnCount() ||
        column >= m_columns.size())
        return nullptr;
    const QList<WTableItem *> &cells = *m_columns.at(column);
    const int i = row - m_offset;
    if (i < 0 || i >= cells.size())
        return nullptr;
    m_lastItem = cells.at(i);
    return m_lastItem;
}

NodePointer WTableModel::valueNodeAt(int row, int column, bool skipHidden) const
{
    const Node *table = m_strategy ? m_strategy->node().get() : nullptr;
    if (!table)
        return NodePointer();
    const int d = row - table->getOffset();
    if (m_isMatrix) {
        const auto *matrix = dynamic_cast<const ValueContainerNode *>(table);
        return matrix ? matrix->valueAt(d) : NodePointer();
    }
    const auto *owner = dynamic_cast<const NTable *>(table);
    if (!owner)
        return NodePointer();
    // Hidden columns are never skipped here: the view has every column.
    Q_UNUSED(skipHidden);
    const NodePointer columnNode = owner->columnNode(column);
    const auto *container = dynamic_cast<const ValueContainerNode *>(columnNode.get());
    return container ? container->valueAt(d) : NodePointer();
}

NodePointer WTableModel::valueNode(const QModelIndex &index, bool skipHidden) const
{
    return valueNodeAt(index.row(), index.column(), skipHidden);
}

int WTableModel::rowOf(const QModelIndex &index) const
{
    return index.isValid() ? index.row() : -1;
}

void WTableModel::resizeCells(int rows, int columns)
{
    const Node *table = m_strategy ? m_strategy->node().get() : nullptr;
    const int o = table ? std::max(0, table->getOffset()) : 0;
    const int n = table ? std::max(0, table->getBufferSize()) : 0;
    if (o == m_offset && n == m_bufferCount && rows == m_rows && columns == m_columns.size())
        return;
    m_lastItem = nullptr;
    while (m_columns.size() > columns) {
        QList<WTableItem *> *cells = m_columns.takeLast();
        qDeleteAll(*cells);
        delete cells;
    }
    while (m_columns.size() < columns)
        m_columns.append(new QList<WTableItem *>());
    for (int c = 0; c < m_columns.size(); ++c) {
        QList<WTableItem *> &cells = *m_columns[c];
        QList<WTableItem *> moved;
        moved.reserve(n);
        // Cells of rows in both windows keep their contents.
        for (int r = o; r < o + n; ++r) {
            const int old = r - m_offset;
            if (c < m_columns.size() && old >= 0 && old < cells.size() && cells.at(old)) {
                moved.append(cells.at(old));
                cells[old] = nullptr;
            } else {
                moved.append(new WTableItem(m_strategy, r, c));
            }
        }
        qDeleteAll(cells);
        cells = moved;
    }
    m_offset = o;
    m_bufferCount = n;
    m_rows = rows;
}

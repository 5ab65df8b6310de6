/*
 * Serves a table's cells to Qt views while holding contents just for the rows inside the buffer
 * window, which is read from the table node's offset and buffer size. The row count covers the
 * whole table, so a row outside the window has a valid index but no cell, and data() then gives
 * empty values for it. Setters on a cell only mark it changed; commit() sends it through the
 * strategy back to the model, which emits dataChanged. resizeCells() is the one place that makes,
 * moves and drops cells as the window, the rows or the columns change. Structural changes call it
 * between Qt's begin and end notifications.
 */
#include "view/widget/wtablemodel.h"

#include "view/core/auivocabulary.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"
#include "view/tables/valuecontainernode.h"
#include "view/widget/abstractitemview.h"

#include "common/pixmaputils.h"
#include "common/textutils.h"
#include "view/fields/decoration.h"
#include "view/styles/styleregistry.h"

#include <QApplication>
#include <QMimeData>
#include <QPalette>
#include <QSvgRenderer>
#include <QWidget>

// Shared by every model. Each WTableModel constructor reads them again from the application
// palette, so the latest model built sets the default colors for the cells of all tables.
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
    // The cell owns the renderer given to setSvg(). deleteLater() leaves the deletion to the event
    // loop, so code still using the renderer in the current call can finish.
    if (svgRenderer)
        svgRenderer->deleteLater();
}

// An equal text returns early and leaves the changed flag alone, so a later commit() does not
// repaint a cell that only got its old value again.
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
    // Kept as a QVariant because data() hands it out unchanged for Qt::CheckStateRole.
    const QVariant wanted(state);
    if (checkState == wanted)
        return;
    checkState = wanted;
    setFlag(changed, true);
}

// Drops either kind of image, so that a cell holds a pixmap or an SVG but not both. It does not
// set the changed flag: setPixmap() and setSvg() do that, and a caller that only wants the image
// gone must mark the cell itself.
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
    // Must run before the new values are stored, since it resets the pixmap, the name and the
    // flags.
    clearImage();
    pixmap = image;
    imageName = name;
    setFlag(hasPixmap, true);
    setFlag(changed, true);
}

// Takes ownership of the renderer. It has to be a different one from the renderer the cell already
// holds, because clearImage() schedules that one for deletion.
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
    // A locked cell keeps its flags, so the change is still pending when commit() is called after
    // unlocking. A stale cell is sent even if none of its values changed, and the stale flag is
    // not cleared here.
    if (testFlag(locked) || !(testFlag(stale) || testFlag(changed)))
        return;
    notifyChanged();
    setFlag(changed, false);
}

// Returns false when there is no strategy, no model, or no index for the cell's row and column,
// for example when the buffer window reaches past the last row of the model.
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
    // Only the id is kept, so the cell does not keep the value node alive; -1 stands for no value.
    m_valueId = value ? value->id() : -1;
}

// Decides between the normal and the greyed default colors. Outside an active input or construct
// dialog every cell counts as enabled. Inside one, only the current row does, and in a table the
// cell's column must be active as well.
bool WTableItem::isShownEnabled() const
{
    const Node *table = strategy ? strategy->node().get() : nullptr;
    if (!table || !table->getActive())
        return true;
    const QString type = table->effectiveDialogType();
    if (type != aui::val::Input && type != aui::val::Construct)
        return true;
    // Both numbers count from the start of the table, not from the start of the buffer window.
    if (row != table->getCurrentRow())
        return false;
    if (table->tag() == aui::tag::Table) {
        const auto *owner = static_cast<const NTable *>(table);
        const NodePointer columnNode = owner->columnNode(column);
        return columnNode && columnNode->getActive();
    }
    return true;
}

// The first match wins: debug highlight, the cell's own color, the window color for a matrix whose
// widget is disabled, then the color for the enabled state. foregroundColor() uses the same order,
// so text and background stay a matching pair.
QColor WTableItem::backgroundColor() const
{
    if (testFlag(debugHighlight))
        return QColor(Qt::red);
    if (background.isValid())
        return background;
    const QWidget *view = strategy ? strategy->widget() : nullptr;
    // A disabled widget greys only a matrix here; a table goes on to isShownEnabled(). The
    // strategy needs no check of its own, because view is null without it.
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
    // Any node other than a table counts as a matrix. valueNodeAt() relies on this flag to choose
    // where it looks for values.
    setModelFlag(isMatrix, table && table->tag() != aui::tag::Table);
    const QPalette palette = QApplication::palette();
    windowColor = palette.color(QPalette::Window);
    baseColor = palette.color(QPalette::Base);
    textColor = palette.color(QPalette::Text);
    disabledTextColor = palette.color(QPalette::Disabled, QPalette::Text);
}

WTableModel::~WTableModel()
{
    m_lastItem = nullptr;
    // The model owns the column lists and their cells through plain pointers, so both levels are
    // deleted here.
    for (QList<WTableItem *> *cells : std::as_const(m_columns)) {
        qDeleteAll(*cells);
        delete cells;
    }
}

const Node *WTableModel::tableNode() const
{
    return m_strategy ? m_strategy->node().get() : nullptr;
}

// Gives the window the table node wants now, which can differ from m_offset and m_bufferCount
// until resizeCells() runs. Negative values become 0, large ones are capped, and without a table
// the window is empty.
void WTableModel::bufferWindow(int *offset, int *count) const
{
    const Node *table = tableNode();
    *offset = table ? std::clamp(table->getOffset(), 0, MaxRows) : 0;
    *count = table ? std::clamp(table->getBufferSize(), 0, MaxBufferRows) : 0;
}

QModelIndex WTableModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex() tests against rowCount() and columnCount(). Both are 0 under a valid parent, so
    // only top-level cells get an index.
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex WTableModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int WTableModel::rowCount(const QModelIndex &parent) const
{
    // Counts all rows of the table, not just the buffered ones that have cells.
    return parent.isValid() ? 0 : m_rows;
}

int WTableModel::columnCount(const QModelIndex &parent) const
{
    // The header titles define the number of columns. m_columns can be longer, since its lists
    // stay once made.
    return parent.isValid() ? 0 : int(m_headerTitles.size());
}

bool WTableModel::hasChildren(const QModelIndex &parent) const
{
    if (parent.isValid())
        return false;
    return rowCount() > 0 && columnCount() > 0;
}

// Climbs from the value to its list and on to the container that holds the list. A comment set on
// the container's decoration wins over the strategy's comment; a null string means there is
// neither.
QString WTableModel::commentOf(const NodePointer &value) const
{
    const Node *list = value ? value->parentNode().get() : nullptr;
    const auto *container =
        list ? dynamic_cast<const ValueContainerNode *>(list->parentNode().get()) : nullptr;
    if (container && container->decoration() && container->decoration()->isSetComment())
        return container->decoration()->getComment();
    if (m_strategy && m_strategy->hasComment())
        return m_strategy->comment();
    return QString();
}

QVariant WTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return QVariant();
    // Null for a row outside the buffer window; each role below has to allow for that.
    const WTableItem *cell = item(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        return cell ? QVariant(cell->text) : QVariant();
    case Qt::DecorationRole:
        // The setters clear the other kind of image first, so the order of these two tests does
        // not hide a pixmap.
        if (cell && cell->testFlag(WTableItem::hasSvg) && cell->svgRenderer)
            return svgToPixmap(cell->svgRenderer, -1, -1, false, false);
        if (cell && cell->testFlag(WTableItem::hasPixmap) && !cell->pixmap.isNull())
            return cell->pixmap;
        return QVariant();
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        const QString comment = commentOf(valueNode(index, false));
        // Tests for null, not for empty: an empty comment that was set is still returned as a
        // valid value.
        return comment.isNull() ? QVariant() : QVariant(comment);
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
    if (!index.isValid() || index.model() != this)
        return false;
    // Stores nothing: the image is put into the cell directly, and this call only makes the views
    // read it again.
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
    // Emitted even when the cell already held the value. The cell's changed flag stays set after a
    // real change, so a later commit() signals once more.
    emit dataChanged(index, index);
    return true;
}

QVariant WTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0 || section >= m_headerTitles.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return orientation == Qt::Horizontal ? QVariant(m_headerTitles.at(section)) : QVariant();
    case Qt::ToolTipRole: {
        const Node *table = tableNode();
        const QString comment =
            commentOf(valueNodeAt(table ? table->getOffset() : 0, section, false));
        return comment.isNull() ? QVariant() : QVariant(comment);
    }
    case Qt::FontRole: {
        const Node *table = tableNode();
        const QWidget *own = table ? table->widget() : nullptr;
        return own ? own->font() : QFont();
    }
    case Qt::TextAlignmentRole:
        // The same alignment is returned for both orientations.
        return headerAlignment(section);
    case Qt::AccessibleTextRole:
        return headerData(section, orientation, Qt::DisplayRole);
    case Qt::AccessibleDescriptionRole:
        return headerData(section, orientation, Qt::ToolTipRole);
    default:
        return QVariant();
    }
}

// Maps the style to a horizontal alignment and always centers vertically. An unset or unknown
// style leaves the horizontal part at 0.
int WTableModel::headerAlignment(int section) const
{
    Node *table = const_cast<Node *>(tableNode());
    QString style;
    if (table)
        table->styleAttribute(style, StyleAttribute::headerAlignment, nullptr);
    int horizontal = 0;
    if (style == QLatin1String("left")) {
        horizontal = Qt::AlignLeft;
    } else if (style == QLatin1String("center")) {
        horizontal = Qt::AlignCenter;
    } else if (style == QLatin1String("right")) {
        horizontal = Qt::AlignRight;
    } else if (style == QLatin1String("auto")) {
        // For "auto" the first buffered value decides: an explicit justify on its decoration, else
        // whether its container aligns as a number. Without such a value the column node's own
        // number alignment is used, and left if there is no column.
        const NodePointer value = valueNodeAt(table ? table->getOffset() : 0, section, false);
        const Node *list = value ? value->parentNode().get() : nullptr;
        const auto *container =
            list ? dynamic_cast<const ValueContainerNode *>(list->parentNode().get()) : nullptr;
        const auto *decoration =
            container ? dynamic_cast<const Decoration *>(container->decoration().get()) : nullptr;
        if (decoration && decoration->hasJustify() && decoration->isSetJustify()) {
            horizontal = int(alignmentFromString(decoration->getJustify()));
        } else if (container) {
            horizontal = container->getNumAlign() ? Qt::AlignRight : Qt::AlignLeft;
        } else {
            const auto *owner = dynamic_cast<const NTable *>(table);
            const NodePointer column = owner ? owner->columnNode(section, false) : NodePointer();
            horizontal = column && column->getNumAlign() ? Qt::AlignRight : Qt::AlignLeft;
        }
    }
    return horizontal | Qt::AlignVCenter;
}

bool WTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                int role)
{
    if (role != Qt::EditRole || orientation != Qt::Horizontal || section < 0 ||
        section >= m_headerTitles.size())
        return false;
    m_headerTitles[section] = value.toString();
    // Views hear of a new title only through headerTextChanged, and only while this flag is set.
    if (testModelFlag(notifyHeaderText))
        emit headerTextChanged(Qt::Horizontal, section, section);
    return true;
}

// setHeaderData() has a signature fixed by Qt, so the wish to notify travels in a model flag. The
// former flag is put back afterwards, so the choice holds for this one call.
void WTableModel::setHeaderText(int column, const QString &text, bool notify)
{
    const bool before = testModelFlag(notifyHeaderText);
    setModelFlag(notifyHeaderText, notify);
    setHeaderData(column, Qt::Horizontal, text, Qt::EditRole);
    setModelFlag(notifyHeaderText, before);
}

// The accepted types come first and keep their order; the three standard ones follow unless
// already listed.
QStringList WTableModel::mimeTypes() const
{
    QStringList types = acceptedMimeTypes;
    for (const char *type : {"text/plain", "text/uri-list", "text/x-vcard"}) {
        const QString name = QLatin1String(type);
        if (!types.contains(name))
            types.append(name);
    }
    return types;
}

QMimeData *WTableModel::mimeData(const QModelIndexList &indexes) const
{
    const Node *table = tableNode();
    // A non-null table also proves that m_strategy is set, since tableNode() reads it from there.
    if (testModelFlag(dragging) && table && table->tag() == aui::tag::Table)
        return m_strategy->mimeData(indexes);
    QString text;
    int previousRow = -1;
    for (const QModelIndex &index : indexes) {
        if (!index.isValid())
            continue;
        // Cells of one row are joined by a tab, and a change of row starts a new line: A and B in
        // row 0 and C in row 1 give "A", tab, "B", newline, "C". The indexes are taken in the
        // order given, so they should come row by row.
        if (!text.isEmpty())
            text += index.row() == previousRow ? QLatin1Char('\t') : QLatin1Char('\n');
        text += data(index, Qt::DisplayRole).toString();
        previousRow = index.row();
    }
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("text/plain"), text.toLocal8Bit());
    return mime;
}

bool WTableModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                               const QModelIndex &parent)
{
    // A table's drops go to the runtime through its item view.
    const Node *owner = m_strategy ? m_strategy->node().get() : nullptr;
    AbstractItemView *items = m_strategy ? m_strategy->itemView() : nullptr;
    // A matrix refuses drops at this point, as does a table without an item view.
    if (!owner || owner->tag() != aui::tag::Table || !items)
        return false;
    return items->dropMimeData(data, action, row, column, parent);
}

Qt::DropActions WTableModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions WTableModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

bool WTableModel::removeRows(int, int, const QModelIndex &)
{
    // The runtime removes rows; a drag that asks for it ended as a move.
    if (testModelFlag(dragging))
        setModelFlag(moveRequested, true);
    return false;
}

// Rows past the data accept drops but can't be selected or dragged. With size 3 and a buffer of
// 10, a display array has usable rows 0 to 2, while in any other dialog rows 0 to 9 are usable, so
// that rows still to be filled can be entered.
Qt::ItemFlags WTableModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the empty area of the view, which must accept drops too.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    const int r = rowOf(index);
    if (const Node *table = tableNode()) {
        const bool display = table->effectiveDialogType() == aui::val::DisplayArray;
        if (display && r >= table->getSize())
            return Qt::ItemIsDropEnabled;
        if (!display && r >= std::max(table->getSize(), table->getBufferSize()))
            return Qt::ItemIsDropEnabled;
    }
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    // While the mouse is moving, cells lose the selectable flag, so the move does not extend the
    // selection.
    if (!testModelFlag(mouseMoving))
        result |= Qt::ItemIsSelectable;
    return result;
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
    // An empty role list tells the views that any role may have changed.
    emit dataChanged(index, index, {});
}

void WTableModel::addColumns(int count)
{
    if (count <= 0)
        return;
    const int c = columnCount();
    beginInsertColumns(QModelIndex(), c, c + count - 1);
    // The cell lists are made before the titles are appended, so columnCount() never promises a
    // column that has no list. Both steps must happen before endInsertColumns(), when views read
    // the new columns.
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
    // Also sets m_rows, and so has to run between the begin and end calls.
    resizeCells(r + count, columnCount());
    endInsertRows();
}

void WTableModel::removeLastRows(int count)
{
    if (count <= 0)
        return;
    const int r = rowCount();
    // A count above the number of rows removes them all: with 3 rows and a count of 5, rows 0 to 2
    // go.
    count = std::min(count, r);
    beginRemoveRows(QModelIndex(), r - count, r - 1);
    resizeCells(r - count, columnCount());
    endRemoveRows();
}

void WTableModel::setRowCount(int rows)
{
    rows = std::clamp(rows, 0, MaxRows);
    // A buffer window that moved with the count changes the cells of rows
    // the model keeps: a change of their data, told before the rows come or
    // go, so that no kept row changes inside the insertion or removal.
    int o = 0;
    int n = 0;
    bufferWindow(&o, &n);
    if ((o != m_offset || n != m_bufferCount) && rows != rowCount()) {
        // Covers the old and the new window, cut to the rows the model has now. With 20 rows, a
        // window moving from rows 0-9 to rows 5-14 reports rows 0 to 14: the first five lost their
        // cells and the last five gained them.
        const int first = std::min(o, m_offset);
        const int last = std::min(std::max(o + n, m_offset + m_bufferCount), m_rows) - 1;
        // Passes the old row count on purpose, so only the window moves here.
        resizeCells(m_rows, columnCount());
        if (first <= last && columnCount() > 0)
            emit dataChanged(index(first, 0), index(last, columnCount() - 1));
    }
    // The window is already in place, so the resizeCells() call inside the insertion or removal
    // changes the row count but no cells.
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
    // Views ask for many roles of one cell in a row, and this saves the lookup. It also skips the
    // range checks, which is sound only because resizeCells() resets m_lastItem whenever the
    // window or the row count changes.
    if (m_lastItem && m_lastItem->row == row && m_lastItem->column == column)
        return m_lastItem;
    if (row < 0 || row >= m_rows || column < 0 || column >= columnCount() ||
        column >= m_columns.size())
        return nullptr;
    const QList<WTableItem *> &cells = *m_columns.at(column);
    // Cells are stored from the start of the window: with offset 10, row 12 is cell 2, and row 9
    // gives -1 and has no cell.
    const int i = row - m_offset;
    if (i < 0 || i >= cells.size())
        return nullptr;
    m_lastItem = cells.at(i);
    return m_lastItem;
}

void WTableModel::refreshBufferedRows()
{
    int o = 0;
    int n = 0;
    bufferWindow(&o, &n);
    // Only rows the model has: the last one is o + n - 1, not o + n.
    const int last = std::min(o + n, m_rows) - 1;
    // Nothing to report for an empty buffer or a window past the end: offset 12 in a model of 10
    // rows gives a last row of 9.
    if (n <= 0 || o > last || columnCount() == 0)
        return;
    emit dataChanged(index(o, 0), index(last, columnCount() - 1));
}

void WTableModel::updateBufferWindow()
{
    // Passes the current rows and column lists, so only a changed offset or buffer size has any
    // effect.
    resizeCells(m_rows, int(m_columns.size()));
}

NodePointer WTableModel::valueNodeAt(int row, int column, bool skipHidden) const
{
    const Node *table = tableNode();
    if (!table)
        return NodePointer();
    // Computed in 64 bits so that the subtraction can't overflow. The result is the position in
    // the buffer; rows before the offset have no value node.
    const qint64 d = qint64(row) - table->getOffset();
    if (d < 0 || d > std::numeric_limits<int>::max())
        return NodePointer();
    // A matrix holds its values itself, so the column and skipHidden play no part.
    if (testModelFlag(isMatrix)) {
        const auto *matrix = dynamic_cast<const ValueContainerNode *>(table);
        return matrix ? matrix->valueAt(int(d)) : NodePointer();
    }
    const auto *owner = dynamic_cast<const NTable *>(table);
    if (!owner)
        return NodePointer();
    const NodePointer columnNode = owner->columnNode(column, skipHidden);
    const auto *container = dynamic_cast<const ValueContainerNode *>(columnNode.get());
    return container ? container->valueAt(int(d)) : NodePointer();
}

NodePointer WTableModel::valueNode(const QModelIndex &index, bool skipHidden) const
{
    return valueNodeAt(index.row(), index.column(), skipHidden);
}

int WTableModel::rowOf(const QModelIndex &index) const
{
    return index.isValid() ? index.row() : -1;
}

// Brings the cells in line with the table's current window and records the new row count. Every
// column list ends up with exactly n cells, for rows o to o + n - 1, whether or not the model has
// that many rows. It emits nothing; callers tell the views.
void WTableModel::resizeCells(int rows, int columns)
{
    int o = 0;
    int n = 0;
    bufferWindow(&o, &n);
    // Fewer columns than lists is no reason to work, as surplus lists are kept.
    if (o == m_offset && n == m_bufferCount && rows == m_rows && columns <= m_columns.size()) {
        m_rows = rows;
        return;
    }
    // Reset before any cell is deleted, or item() could return a deleted one.
    m_lastItem = nullptr;
    // Column lists are never removed.
    while (m_columns.size() < columns)
        m_columns.append(new QList<WTableItem *>());
    // The rows in both windows. From rows 10-14 to rows 12-16 they are 12 to 14; from an empty old
    // window keptFirst is greater than keptLast.
    const int keptFirst = std::max(o, m_offset);
    const int keptLast = std::min(o + n, m_offset + m_bufferCount) - 1;
    for (int c = 0; c < m_columns.size(); ++c) {
        QList<WTableItem *> &cells = *m_columns[c];
        // With an unchanged window, columns already filled are left alone and only newly added,
        // still empty lists are filled below.
        if (o == m_offset && n == m_bufferCount && cells.size() == n)
            continue;
        if (keptFirst > keptLast || cells.isEmpty()) {
            // No overlap: every cell is new.
            qDeleteAll(cells);
            cells.clear();
            cells.reserve(n);
            for (int r = o; r < o + n; ++r)
                cells.append(new WTableItem(m_strategy, r, c));
            continue;
        }
        // Cells of rows in both windows keep their contents; the ends are
        // dropped or made, so a move of a few rows touches a few cells.
        const int dropFront = keptFirst - m_offset;
        if (dropFront > 0) {
            for (int i = 0; i < dropFront; ++i)
                delete cells.at(i);
            cells.remove(0, dropFront);
        }
        const int keptCount = keptLast - keptFirst + 1;
        // Applies when the new window ends earlier: from rows 10-14 to rows 8-12, cells 13 and 14
        // are deleted here and 8 and 9 are put in front below.
        if (cells.size() > keptCount) {
            for (qsizetype i = keptCount; i < cells.size(); ++i)
                delete cells.at(i);
            cells.resize(keptCount);
        }
        QList<WTableItem *> front;
        for (int r = o; r < keptFirst; ++r)
            front.append(new WTableItem(m_strategy, r, c));
        if (!front.isEmpty())
            cells = front + cells;
        for (int r = keptLast + 1; r < o + n; ++r)
            cells.append(new WTableItem(m_strategy, r, c));
    }
    // Stored only now, because the loop needs the old window to find the kept cells.
    m_offset = o;
    m_bufferCount = n;
    m_rows = rows;
}

#include "view/tables/tableprivateitemview.h"

#include "common/textutils.h"
#include "connection/connectionhost.h"
#include "view/actions/actionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/decoration.h"
#include "view/styles/styleregistry.h"
#include "view/tables/ntable.h"
#include "view/tables/valuecontainernode.h"
#include "view/widget/abstractitemview.h"
#include "view/widget/wheaderview.h"
#include "view/widget/wscrollbar.h"
#include "view/widget/wtablemodel.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>

TablePrivateItemView::TablePrivateItemView(const NodePointer &owner)
    : TablePrivate(owner)
{
    QString hidden;
    if (owner)
        owner->styleAttribute(hidden, StyleAttribute::headerHidden, nullptr);
    setViewFlag(headerHidden, isTrueString(hidden));
}

TablePrivateItemView::~TablePrivateItemView()
{
    clearPendingMouseEvent();
}

void TablePrivateItemView::createOwnScrollBar(QObject *view, const QString &name)
{
    ownScrollBar = new WScrollBar(Qt::Vertical);
    ownScrollBar->setObjectName(name + QLatin1String("_ScrollBar"));
    ownScrollBar->setTracking(true);
    ownScrollBar->setMinimum(0);
    setVerticalScrollBar();
    QObject::disconnect(ownScrollBar, &QAbstractSlider::valueChanged, nullptr, nullptr);
    QObject::disconnect(ownScrollBar, &QAbstractSlider::rangeChanged, nullptr, nullptr);
    QObject::connect(ownScrollBar, SIGNAL(valueChanged(int)), view,
                     SLOT(verticalScrollbarValueChanged(int)));
    QObject::connect(ownScrollBar, SIGNAL(rangeChanged(int, int)), view,
                     SLOT(verticalScrollbarRangeChanged(int, int)));
}

QWidget *TablePrivateItemView::createWidget(QWidget *parent)
{
    QWidget *view = createView(parent);
    const QString base = view ? view->objectName() : QStringLiteral("(object is NULL)");
    if (!view)
        return nullptr;
    // The bar shows the runtime's offset; the view's own scrolling is cut
    // off from it and follows only what the strategy sets.
    createOwnScrollBar(view, base);
    header = new WHeaderView(view, node(), NodePointer(), nullptr);
    setHorizontalHeader();
    setUpHeader(header, base + QLatin1String("_HHEADER"));
    if (node())
        view->installEventFilter(node().get());
    return view;
}

int TablePrivateItemView::fittingRowCount() const
{
    int height = viewportHeight();
    if (height == 0)
        return 0;
    const auto *table = dynamic_cast<const NTable *>(node().get());
    if (table && table->hasSummaryLine() && itemViewPart && itemViewPart->summaryLine)
        height -= itemViewPart->summaryLine->height();
    const int row = rowHeight();
    if (row <= 0)
        return 0;
    return std::max(0, height / row);
}

void TablePrivateItemView::setScrollMaximum(int maximum)
{
    if (!ownScrollBar || maximum == ownScrollBar->maximum())
        return;
    ownScrollBar->setOwnerUpdating(true);
    ownScrollBar->setMaximum(std::max(0, maximum));
    ownScrollBar->setOwnerUpdating(false);
}

void TablePrivateItemView::setScrollPageStep(int step)
{
    if (!ownScrollBar || step == ownScrollBar->pageStep())
        return;
    ownScrollBar->setOwnerUpdating(true);
    ownScrollBar->setPageStep(step);
    ownScrollBar->setOwnerUpdating(false);
}

void TablePrivateItemView::setScrollValue(int value)
{
    if (!ownScrollBar || value == ownScrollBar->value())
        return;
    if (value > ownScrollBar->maximum())
        setScrollMaximum(value);
    // Both marks: the view knows the move is the program's and asks the
    // runtime for no offset.
    ownScrollBar->setOwnerUpdating(true);
    if (itemViewPart)
        itemViewPart->programmaticScroll = true;
    ownScrollBar->setValue(value);
    if (itemViewPart)
        itemViewPart->programmaticScroll = false;
    ownScrollBar->setOwnerUpdating(false);
}

int TablePrivateItemView::verticalScrollBarWidth() const
{
    if (!ownScrollBar || ownScrollBar->isHidden())
        return 0;
    if (ownScrollBar->isVisible())
        return ownScrollBar->geometry().width();
    return ownScrollBar->sizeHint().width();
}

int TablePrivateItemView::extraWidth() const
{
    return 2 * frameWidth() + verticalScrollBarWidth();
}

int TablePrivateItemView::extraHeight() const
{
    int height = 2 * frameWidth();
    if (!testViewFlag(headerHidden) && header) {
        const int own = header->geometry().height();
        height += own > 0 ? own : header->sizeHint().height();
    }
    return height;
}

QList<QWidget *> TablePrivateItemView::widgets() const
{
    QList<QWidget *> list = TablePrivate::widgets();
    if (ownScrollBar)
        list.append(ownScrollBar.data());
    if (header)
        list.append(header.data());
    return list;
}

void TablePrivateItemView::clearCurrent()
{
    contextIndexField = QPersistentModelIndex();
}

QItemSelectionModel *TablePrivateItemView::selectionModel() const
{
    QAbstractItemView *view = itemViewPart ? itemViewPart->asItemView() : nullptr;
    return view ? view->selectionModel() : nullptr;
}

QRect TablePrivateItemView::visualRect(const QModelIndex &index) const
{
    QAbstractItemView *view = itemViewPart ? itemViewPart->asItemView() : nullptr;
    return view ? view->visualRect(index) : QRect();
}

QScrollBar *TablePrivateItemView::scrollBar() const
{
    return ownScrollBar.data();
}

QHeaderView *TablePrivateItemView::headerView() const
{
    return header.data();
}

bool TablePrivateItemView::isOwnHeader(QObject *object) const
{
    return object && object == header.data();
}

void TablePrivateItemView::setHeaderText(int column, const QString &text, bool notify)
{
    WTableModel *own = model();
    if (!own)
        return;
    const bool before = own->testModelFlag(WTableModel::notifyHeaderText);
    own->setModelFlag(WTableModel::notifyHeaderText, notify);
    own->setHeaderData(column, Qt::Horizontal, text, Qt::EditRole);
    own->setModelFlag(WTableModel::notifyHeaderText, before);
}

void TablePrivateItemView::clearPendingMouseEvent()
{
    delete std::exchange(pendingMouse, nullptr);
}

void TablePrivateItemView::keepPendingMouseEvent(QMouseEvent *event)
{
    clearPendingMouseEvent();
    if (event)
        pendingMouse = new QMouseEvent(event->type(), event->position(), event->globalPosition(),
                                       event->button(), event->buttons(), event->modifiers(),
                                       QPointingDevice::primaryPointingDevice());
}

QWidget *TablePrivateItemView::itemViewport(const QModelIndex &index) const
{
    QAbstractItemView *view = itemViewPart ? itemViewPart->viewForIndex(index) : nullptr;
    return view ? view->viewport() : nullptr;
}

QModelIndex TablePrivateItemView::editorIndexAt(const QPoint &point) const
{
    return editorView ? editorView->indexAt(point) : QModelIndex();
}

QWidget *TablePrivateItemView::editorWidgetAt(const QModelIndex &index) const
{
    if (!editorView || !index.isValid() || index != QModelIndex(editorIndex))
        return nullptr;
    editorWidget = editorView->indexWidget(index);
    return editorWidget.data();
}

void TablePrivateItemView::connectMouseOverEditor(QObject *receiver)
{
    QAbstractItemView *view = itemViewPart ? itemViewPart->asItemView() : nullptr;
    if (!view || !receiver)
        return;
    QObject::connect(view->selectionModel(),
                     SIGNAL(currentChanged(const QModelIndex &, const QModelIndex &)), receiver,
                     SLOT(refreshMouseOverEditorHighlight(const QModelIndex &)));
    QObject::connect(view, SIGNAL(focusChange(const QModelIndex &)), receiver,
                     SLOT(refreshMouseOverEditorHighlight(const QModelIndex &)));
}

void TablePrivateItemView::sendEventSilently(QEvent *event)
{
    QWidget *own = widget();
    if (!own || !event)
        return;
    const bool before = own->blockSignals(true);
    QCoreApplication::sendEvent(own, event);
    own->blockSignals(before);
}

bool TablePrivateItemView::isPasswordColumn(int column) const
{
    const auto *table = dynamic_cast<const NTable *>(node().get());
    const NodePointer columnNode = table ? table->columnNode(column) : NodePointer();
    if (!columnNode)
        return true;
    auto *container = dynamic_cast<ValueContainerNode *>(columnNode.get());
    const Node *d = container ? container->decoration().get() : nullptr;
    return d && d->hasIsPassword() && d->isSetIsPassword() && d->getIsPassword();
}

void TablePrivateItemView::setUpHeader(QHeaderView *own, const QString &name)
{
    if (!own)
        return;
    own->setObjectName(name);
    own->setSectionsClickable(true);
    own->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (Node *table = node().get()) {
        QObject::connect(own, SIGNAL(sectionClicked(int)), table, SLOT(changeOrder(int)));
        own->installEventFilter(table);
    }
}

// --- row-painted flags ---

bool TablePrivateItemView::isRowPainted(const QModelIndex &index) const
{
    const Node *table = node().get();
    const WTableModel *own = model();
    if (!table || !own)
        return true;
    const int position = own->rowOf(index) - table->getOffset();
    if (position < 0 || position >= table->getBufferSize() || rowPainted.isEmpty() ||
        position >= rowPainted.size())
        return true;
    return rowPainted.at(position) != 0;
}

void TablePrivateItemView::markRowPainted(const QModelIndex &index)
{
    const Node *table = node().get();
    const WTableModel *own = model();
    if (!table || !own)
        return;
    const int position = own->rowOf(index) - table->getOffset();
    if (position >= 0 && position < table->getBufferSize() && position < rowPainted.size())
        rowPainted[position] = 1;
}

void TablePrivateItemView::resetRowPainted()
{
    const Node *table = node().get();
    const int count = table ? std::clamp(table->getBufferSize(), 0, WTableModel::MaxBufferRows) : 0;
    rowPainted = QByteArray(count, '\0');
}

// --- context menu ---

bool TablePrivateItemView::isViewCurrentNode() const
{
    const View *owner = node() ? node()->view() : nullptr;
    return owner && owner->currentNode() == node();
}

void TablePrivateItemView::showContextMenu()
{
    if (isCurrentCellActive()) {
        doContextMenu(true);
        return;
    }
    View *owner = node() ? node()->view() : nullptr;
    if (!owner || owner->isClosed())
        return;
    if (!contextIndexField.isValid() && isViewCurrentNode()) {
        doContextMenu(false);
        return;
    }
    // The runtime's cursor is elsewhere: the menu waits until the runtime
    // made the table current.
    if (owner->contextMenuReplay()) {
        contextIndexField = QPersistentModelIndex();
        contextMenuPos = QPoint();
        return;
    }
    if (!owner->cursorNode()) {
        owner->setCursorNode(node());
        node()->flags().contextMenuPending = true;
    } else if (owner->cursorNode() == node()) {
        node()->flags().contextMenuPending = true;
    }
}

void TablePrivateItemView::doContextMenu(bool onCell)
{
    if (testViewFlag(contextMenuOpen))
        return;
    setViewFlag(contextMenuOpen, true);
    if (onCell && !isCurrentCellActive()) {
        setViewFlag(contextMenuOpen, false);
        return;
    }
    const NodePointer keep(node());
    const QPointer<View> owner(keep ? keep->view() : nullptr);
    const std::weak_ptr<int> alive = lifeToken();
    QWidget *editor = currentEditorWidget();
    if (keep && keep->getDialogType() != aui::val::DisplayArray && editor) {
        // The open cell editor shows its own menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, editor->mapFromGlobal(contextMenuPos),
                                contextMenuPos);
        QCoreApplication::sendEvent(editor, &event);
        if (alive.expired())
            return;
        if (owner && !owner->isClosed()) {
            setViewFlag(contextMenuOpen, false);
            contextIndexField = QPersistentModelIndex();
            contextMenuPos = QPoint();
        }
        return;
    }
    QPointer<QMenu> menu = new QMenu(widget());
    menu->setObjectName(QStringLiteral("Table_ContextMenu"));
    if (owner && owner->actionManager())
        owner->actionManager()->populateContextMenu(menu);
    // Test automation finds the table menu by its own name.
    menu->setObjectName(QStringLiteral("Table_ContextMenu"));
    if (onCell && contextIndexField.isValid())
        addCopyActions(menu);
    QAction *chosen = nullptr;
    if (owner && !owner->isClosed()) {
        chosen = owner->execPopupMenu(menu, contextMenuPos);
    } else if (ConnectionHost *host = ConnectionHost::instance()) {
        host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"), "doContextMenu",
                      "view\\TablePrivateItemView", __LINE__, -2);
    }
    delete menu.data();
    // The runtime may have removed the table while the menu ran.
    if (alive.expired())
        return;
    if (owner && !owner->isClosed()) {
        handleCopyAction(chosen);
        setViewFlag(contextMenuOpen, false);
        contextMenuPos = QPoint();
    }
}

QModelIndex TablePrivateItemView::copyReference() const
{
    return contextIndexField.isValid() ? QModelIndex(contextIndexField) : currentIndex();
}

void TablePrivateItemView::addCopyActions(QMenu *menu)
{
    if (!menu || !copyEnabled())
        return;
    if (!menu->actions().isEmpty())
        menu->addSeparator();
    copyCellEntry = menu->addAction(QCoreApplication::translate("TablePrivate", "Copy Cell"));
    copyColumnEntry =
        menu->addAction(QCoreApplication::translate("TablePrivate", "Copy Visible Column"));
    copyRowEntry = menu->addAction(QCoreApplication::translate("TablePrivate", "Copy Row"));
    copyTableEntry = menu->addAction(
        isTree() ? QCoreApplication::translate("TablePrivate", "Copy Visible Tree")
                 : QCoreApplication::translate("TablePrivate", "Copy Visible Table"));
    if (isPasswordColumn(copyReference().column())) {
        copyCellEntry->setEnabled(false);
        copyColumnEntry->setEnabled(false);
    }
}

void TablePrivateItemView::handleCopyAction(QAction *action)
{
    const QModelIndex reference = copyReference();
    if (action && reference.isValid()) {
        if (action == copyCellEntry)
            copyCell(reference.row(), reference.column());
        else if (action == copyColumnEntry)
            copyVisibleColumn(reference.column());
        else if (action == copyRowEntry)
            copyRow(reference.row());
        else if (action == copyTableEntry)
            copyVisibleTable();
    } else if (action && action == copyTableEntry) {
        copyVisibleTable();
    }
    copyCellEntry = copyColumnEntry = copyRowEntry = copyTableEntry = nullptr;
    contextIndexField = QPersistentModelIndex();
}

QString TablePrivateItemView::cellText(int row, int column) const
{
    const WTableModel *own = model();
    return own ? own->data(own->index(row, column), Qt::DisplayRole).toString() : QString();
}

QString TablePrivateItemView::rowText(int row) const
{
    const QHeaderView *own = headerView();
    if (!own)
        return QString();
    QStringList cells;
    for (int visual = 0; visual < own->count(); ++visual) {
        const int column = own->logicalIndex(visual);
        if (column < 0 || isColumnHidden(column))
            continue;
        cells.append(cellText(row, column));
    }
    return cells.join(QLatin1Char('\t'));
}

void TablePrivateItemView::copyCell(int row, int column)
{
    if (isPasswordColumn(column))
        return;
    QGuiApplication::clipboard()->setText(cellText(row, column), QClipboard::Clipboard);
}

// The rows "Copy Visible Table" takes: the page the viewport shows, a
// partly visible last row included.
static std::pair<int, int> visibleRows(const TablePrivate *strategy)
{
    const Node *table = strategy->node().get();
    const WTableModel *own = strategy->model();
    if (!table || !own)
        return {0, 0};
    const int rowHeight = strategy->rowHeight();
    const int remainder = rowHeight > 0 ? strategy->viewportHeight() % rowHeight : 0;
    const int first = std::max(0, table->getOffset());
    const qint64 end = std::min<qint64>(
        qint64(first) + strategy->fittingRowCount() + (remainder != 0 ? 1 : 0), own->rowCount());
    return {first, int(std::max<qint64>(first, end))};
}

void TablePrivateItemView::copyVisibleColumn(int column)
{
    // A password's values never reach the clipboard.
    if (isPasswordColumn(column))
        return;
    const int rows = model() ? model()->rowCount() : 0;
    QString text;
    for (int row = 0; row < rows; ++row)
        text += cellText(row, column) + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void TablePrivateItemView::copyRow(int row)
{
    QGuiApplication::clipboard()->setText(rowText(row), QClipboard::Clipboard);
}

void TablePrivateItemView::copyVisibleTable()
{
    const auto [first, end] = visibleRows(this);
    QString text;
    for (int row = first; row < end; ++row)
        text += rowText(row) + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

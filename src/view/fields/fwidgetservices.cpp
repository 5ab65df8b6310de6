// The services of the field controllers that the widgets and the cell
// controllers call: kept and replayed context menus, "Copy Field", the
// table copy menu of a cell and the binding of a cell to its table item.
#include "connection/connectionhost.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/fwidget.h"
#include "view/styles/pixmapfactory.h"
#include "view/tables/nmatrix.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"
#include "view/tables/tableprivatematrix.h"
#include "view/tables/valuecontainernode.h"
#include "view/widget/wbuttoneditbutton.h"
#include "view/widget/wtablemodel.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

#include <limits>

namespace {

// Leaves a trace record in place of a popup that is not opened because the view is closed. The
// caller passes its own function name and line; without a ConnectionHost instance nothing is
// written.
void traceSkippedMenu(const char *function, int line)
{
    if (ConnectionHost *host = ConnectionHost::instance())
        host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"), function, __FILE__,
                      line, -2);
}

// The TableColumn or Matrix of a cell's Value.
ValueContainerNode *containerOfCell(const Node *value)
{
    if (!value || value->tag() != aui::tag::Value)
        return nullptr;
    // A cell's Value sits two levels below its container: Value, list node, then TableColumn or
    // Matrix. A missing parent or a container of another type gives null.
    const Node *list = value->parentNode().get();
    return list ? dynamic_cast<ValueContainerNode *>(list->parentNode().get()) : nullptr;
}

// The table strategy of a cell's array: the Table above its column, or its
// Matrix; null while the array has no item view.
TablePrivate *strategyOfCell(const Node *value)
{
    ValueContainerNode *container = containerOfCell(value);
    // A Matrix is itself the container and holds the strategy, while a TableColumn has to go one
    // level up to its Table. Both casts accept null, so a node that is no cell simply ends in
    // null.
    if (auto *matrix = dynamic_cast<NMatrix *>(container))
        return matrix->strategy();
    auto *table = container ? dynamic_cast<NTable *>(container->parentNode().get()) : nullptr;
    return table ? table->strategy() : nullptr;
}

// The column's place among the table's columns (the model column).
int columnIndexOf(const ValueContainerNode *container)
{
    // A Matrix container, like a null one, answers column 0.
    if (!container || container->tag() != aui::tag::TableColumn)
        return 0;
    const Node *table = container->parentNode().get();
    if (!table)
        return 0;
    // Only TableColumn siblings count. With the children [other, column A, column B], the search
    // for B skips the first, raises index to 1 at A and returns 1.
    int index = 0;
    for (const NodePointer &child : table->childNodes()) {
        if (child.get() == container)
            return index;
        if (child->tag() == aui::tag::TableColumn)
            ++index;
    }
    return 0;
}

bool differs(const Node *a, const Node *b, const char *name)
{
    QString left;
    QString right;
    a->getAttribute(left, name);
    b->getAttribute(right, name);
    // Being set is compared as well as the text: an attribute set on one node and unset on the
    // other differs even when both read the same.
    return a->isAttributeSet(name) != b->isAttributeSet(name) || left != right;
}

} // namespace

void FWidget::itemAdded(Node *) {}

void FWidget::itemRemoved(Node *) {}

void FWidget::itemAttributeChanged(Node *, const char *, const QString &) {}

// tableItem() compares lastValue with the element's value to decide on a refill, so an override
// that does not record it has its item filled again on each refresh.
void FWidget::setWTableItemValue(WTableItem *item, const QString &value)
{
    if (item)
        item->lastValue = value;
}

void FWidget::setWTableItemImage(WTableItem *item, const QString &name)
{
    if (item)
        item->imageName = name;
}

WTableItem *FWidget::getTableItemDebug()
{
    return nullptr;
}

void FWidget::setPixmap(const QPixmap &, const QString &, bool, Node::pixmapType) {}

// Controllers that take no vector or animated picture of their own show it
// as a plain picture.
void FWidget::setSVG(const QByteArray &data, const QString &name, bool background,
                     Node::pixmapType type)
{
    QPixmap pixmap;
    pixmap.loadFromData(data, "SVG");
    // Data that cannot be loaded still arrives here, as a null pixmap, so an override of
    // setPixmap() must cope with one.
    setPixmap(pixmap, name, background, type);
}

void FWidget::setSVGByFile(const QString &file, const QString &name, bool background,
                           Node::pixmapType type)
{
    QPixmap pixmap;
    pixmap.load(file, "SVG");
    setPixmap(pixmap, name, background, type);
}

void FWidget::setMovie(const QByteArray &data, const QString &name, bool background,
                       Node::pixmapType type)
{
    QPixmap pixmap;
    // Without a format name Qt detects it from the data; an animation is reduced to a single still
    // picture.
    pixmap.loadFromData(data);
    setPixmap(pixmap, name, background, type);
}

bool FWidget::isPassword() const
{
    const Decoration *d = m_decoration.get();
    return d && d->hasIsPassword() && d->isSetIsPassword() && d->getIsPassword();
}

// Ends in one of three ways: false leaves the menu to the widget, "Copy Field" is shown at once,
// or a copy of the event is kept until replayPendingContextMenu().
bool FWidget::handleContextMenuEvent(QContextMenuEvent *event, QObject *)
{
    if (!event || !m_view || m_view->contextMenuReplay())
        return false;
    FormElement *element = m_formElement.get();
    const NodePointer &current =
        m_view->currentNode() ? m_view->currentNode() : m_view->userInterfaceNode();
    const bool focusPending = bool(m_view->cursorNode());
    // Waiting makes sense only for a plain field that is not current, has not asked for the focus
    // itself and sees another focus change under way. In the other cases the menu is decided now.
    const bool showNow = !element || element->isArrayCell() || current.get() == element ||
                         element->focusRequested() || !focusPending;
    if (showNow) {
        // An older kept request is dropped here, so it cannot be replayed after this newer one.
        delete std::exchange(m_pendingContextMenu, nullptr);
        // An array cell with a cursor node still wanted gets here with focusPending true and
        // leaves the menu to its widget. "Copy Field" needs both conditions false.
        if (focusPending || (element && element->focusRequested()))
            return false;
        invokeCopyToClipboard();
        return true;
    }
    // The runtime has still to make this field current: keep the request
    // and show it once the focus answer came.
    m_view->cursorNode()->flags().contextMenuPending = true;
    delete m_pendingContextMenu;
    // Qt's event lives only as long as its delivery, so a copy is needed for the later replay. The
    // newest request replaces the one kept before.
    m_pendingContextMenu = new QContextMenuEvent(event->reason(), event->pos(), event->globalPos(),
                                                 event->modifiers());
    event->accept();
    return true;
}

void FWidget::replayPendingContextMenu()
{
    if (!m_pendingContextMenu)
        return;
    QWidget *target = m_lineEdit ? static_cast<QWidget *>(m_lineEdit.data()) : m_widget.data();
    // Without a target the request stays kept.
    if (!target)
        return;
    // The delivered event can open a menu with its own event loop, in which this controller may be
    // destroyed; self is therefore tested before any member is read again.
    const QPointer<FWidget> self(this);
    const QPointer<QWidget> guard(target);
    QContextMenuEvent *kept = m_pendingContextMenu;
    kept->accept();
    QCoreApplication::sendEvent(target, kept);
    // The event stays in the member during delivery. If a handler deleted or replaced it there, as
    // handleContextMenuEvent() can, the pointers differ and it must not be deleted a second time.
    if (self && guard && m_pendingContextMenu == kept) {
        m_pendingContextMenu = nullptr;
        delete kept;
    }
}

void FWidget::invokeCopyToClipboard()
{
    const QPointer<View> view(m_view);
    if (!view)
        return;
    const NodePointer &root = view->userInterfaceNode();
    // The menu is a child of the root widget and goes with it if that is destroyed while the popup
    // is open. The QPointer is then null and the delete below does nothing.
    QPointer<QMenu> menu = new QMenu(root ? root->widget() : nullptr);
    menu->setObjectName(QStringLiteral("copyfield_contextmenu"));
    QAction *copy = menu->addAction(tr("Copy Field"));
    QAction *chosen = nullptr;
    const QPointer<FWidget> self(this);
    if (view->isClosed())
        traceSkippedMenu("invokeCopyToClipboard", __LINE__);
    else
        chosen = view->execPopupMenu(menu.data(), QCursor::pos());
    delete menu.data();
    // Both actions may be gone with the menu by now, so the pointers are only compared, not
    // followed. View and controller are checked before m_formElement is touched.
    if (!view || view->isClosed() || !self || !chosen || chosen != copy)
        return;
    // The runtime's value, not the text being edited; never a password.
    if (m_formElement && !isPassword())
        QGuiApplication::clipboard()->setText(m_formElement->getValue());
}

// Returning false leaves the menu with the caller. Past the strategy check the menu is deleted
// here and the result is true, even when nothing was chosen.
bool FWidget::doContextMenuInTable(QContextMenuEvent *event, QMenu *menu)
{
    if (!event || !m_formElement || !m_formElement->isArrayCell() || !m_view)
        return false;
    TablePrivate *strategy = strategyOfCell(m_formElement.get());
    if (!strategy)
        return false;
    const QPointer<QMenu> guard(menu);
    const QPointer<View> view(m_view);
    const QPointer<FWidget> self(this);
    if (menu)
        strategy->addCopyActions(menu);
    QAction *chosen = nullptr;
    if (view->isClosed())
        traceSkippedMenu("doContextMenuInTable", __LINE__);
    else if (guard)
        chosen = view->execPopupMenu(guard.data(), event->globalPos());
    delete guard.data();
    // The runtime may have removed the table, and its strategy, meanwhile.
    if (!view || view->isClosed() || !self || strategyOfCell(m_formElement.get()) != strategy)
        return true;
    // The test for null keeps a missing choice from matching a missing copy action. In a
    // DisplayArray the cell copy goes through the controller's virtual copyToClipboard();
    // everything else, null included, goes to the strategy.
    if (chosen && chosen == strategy->copyCellAction() &&
        m_formElement->effectiveDialogType() == aui::val::DisplayArray)
        copyToClipboard();
    else
        strategy->handleCopyAction(chosen);
    return true;
}

void FWidget::attachToContainer(const Shared<FormElement> &element)
{
    // A strategy the table code gave stays while the array has none yet.
    if (TablePrivate *strategy = strategyOfCell(element.get()))
        m_table = strategy;
}

WTableItem *FWidget::tableItem(TablePrivate *strategy, int column, bool refresh)
{
    if (!strategy || !strategy->model() || !m_formElement)
        return nullptr;
    const Node *table = strategy->node().get();
    // A runtime's offset may stand at the largest int.
    const qint64 start = qint64(table ? table->getOffset() : 0) + m_formElement->indexInParent();
    // Offset 40 and index 2 give row 42. Offset 2147483647 and index 1 give 2147483648, which the
    // 64-bit sum holds and this test rejects; an int sum would overflow.
    if (start > std::numeric_limits<int>::max())
        return nullptr;
    const int row = int(start);
    // A negative column asks for the place to be worked out from the cell's container.
    if (column < 0)
        column = columnIndexOf(containerOfCell(m_formElement.get()));
    WTableItem *cell = strategy->model()->item(row, column);
    if (!cell)
        return nullptr;
    bool fill = false;
    // An item already bound to this element is left alone unless a refresh is wanted; only its
    // stale flag can then cause a fill.
    if (cell->valueId() != m_formElement->id() || refresh) {
        if (cell->valueId() == -1) {
            fill = true;
        } else if (refresh) {
            const bool image = m_formElement->isSetImage();
            if (cell->lastValue != m_formElement->getValue() ||
                (image && cell->lastImage != m_formElement->getImage())) {
                fill = true;
            } else if (m_view) {
                // Value and image are equal, but the item may have shown another element. A row
                // with the same text in another colour still needs a fill, so the two nodes'
                // display attributes are compared.
                const NodePointer previous = m_view->nodeById(cell->valueId());
                const Node *other = previous.get();
                if (other && other != m_formElement.get()) {
                    for (const char *name : {aui::attr::color, aui::attr::bold,
                                             aui::attr::underline, aui::attr::reverse}) {
                        if (differs(other, m_formElement.get(), name))
                            fill = true;
                    }
                }
            }
        }
        // Every rebound table item is filled again: after a scroll a Value
        // whose text the runtime did not resend stands for another row.
        const bool rebound = cell->valueId() != m_formElement->id();
        // The binding changes here, so rebound has to be worked out before this call.
        cell->setValueNode(NodePointer(m_formElement.get()));
        if (rebound && !strategy->isMatrix())
            fill = true;
    }
    // The filling flag stops recursion: if a step below asks for the same item again, the nested
    // call returns it without another fill.
    if ((cell->testFlag(WTableItem::stale) || fill) && !cell->testFlag(WTableItem::filling)) {
        cell->setFlag(WTableItem::filling, true);
        setWTableItemValue(cell, m_formElement->getValue());
        if (m_formElement->isSetImage())
            setWTableItemImage(cell, m_formElement->getImage());
        // Colours or alignment still pending are not applied during this fill.
        if (!m_stylePending && !m_colorsPending)
            applyStyleColors();
        if (!m_alignmentPending)
            updateAlignment();
        cell->setFlag(WTableItem::filling, false);
        cell->setFlag(WTableItem::stale, false);
    }
    return cell;
}

namespace {

// Names the button's image for test automation; false while the factory
// only cleans up its cache, when the button keeps the picture it shows.
bool nameButtonImage(View *view, WButtonEditButton *button, const QString &name, int found)
{
    button->setImageName(View::qaImageName(name, found != Node::PIXMAPTYPENOTFOUND));
    PixMapFactory *factory = view ? view->pixMapFactory() : nullptr;
    if (factory && View::qaFlag())
        button->setPixMapDataStr(factory->qaImageDescription(name));
    // Without a factory nothing is withheld and the caller goes on to set the picture.
    return !factory || !factory->withholdsImages();
}

} // namespace

void FWidget::setButtonSVG(WButtonEditButton *button, const QByteArray &data, const QString &name,
                           int found)
{
    // The null test must come first, because nameButtonImage() uses the button at once. The image
    // name is updated even when the picture is then withheld.
    if (!button || !nameButtonImage(m_view, button, name, found))
        return;
    button->setSVG(data, Node::pixmapType(found));
    // The size hint is asked for after the picture is set, so that a hint depending on it counts
    // the new one.
    button->setMinimumHeight(button->sizeHint().height());
}

void FWidget::setButtonSVGFile(WButtonEditButton *button, const QString &file, const QString &name,
                               int found, const Shared<Node> &node)
{
    if (!button || !nameButtonImage(m_view, button, name, found))
        return;
    button->setSVG(file, name, Node::pixmapType(found), node.get());
    button->setMinimumHeight(button->sizeHint().height());
}

void FWidget::deleteWidget()
{
    QWidget *w = m_widget.data();
    // Cleared before the delete, so that code running during the widget's destruction already gets
    // null from widget(). A second call deletes null, which does nothing.
    m_widget.clear();
    delete w;
}

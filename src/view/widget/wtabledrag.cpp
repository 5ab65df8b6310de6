/*
 * Runs drag and drop for a table view, both for drags that start in it and for drags over it. The
 * viewport's event filter turns a press and move into a dragStart event; executeDrag then runs the
 * Qt drag and finishDrag reports its end. For a drag over the table, the handlers queue events
 * through the controller, and the runtime's reply arrives in NDragDropInfo and
 * dragDropInfoUpdated. The answerPending flag spans that gap and holds back further dragOver
 * events. The drop target table per view, the focus frame and the pending start are shared by all
 * tables.
 */
#include "view/widget/wtabledrag.h"

#include "common/mailitems.h"
#include "common/timermanager.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/nvalue.h"
#include "view/nodes/nuserinterface.h"
#include "view/tables/ndragdropinfo.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivateitemview.h"
#include "view/tables/valuecontainernode.h"
#include "view/widget/abstractitemview.h"
#include "view/widget/wtablemodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QEasingCurve>
#include <QFile>
#include <QFocusFrame>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

#include <cmath>

namespace {

const QString groupDescriptorType =
    QStringLiteral("application/x-qt-windows-mime;value=\"FileGroupDescriptorW\"");
const QString fileContentsType =
    QStringLiteral("application/x-qt-windows-mime;value=\"FileContents\"");
const QString uriListType = QStringLiteral("text/uri-list");

// Set by reportDragStart and cleared by executeDrag or resetDragState; there is one flag for all
// tables.
bool s_dragStartPending = false;
// A QPointer, because Qt puts the frame under a parent of the widget it tracks, and it can be
// destroyed with that parent.
QPointer<QFocusFrame> s_focusFrame;
// One entry per View while a table of it waits for an answer.
QHash<const View *, NodePointer> s_dropTargetTables;

QString operationText(Qt::DropAction action)
{
    if (action == Qt::MoveAction)
        return QStringLiteral("move");
    if (action == Qt::CopyAction)
        return QStringLiteral("copy");
    return QString();
}

QString feedbackOf(const NDragDropInfo *info)
{
    const QString &feedback = info ? info->getDndFeedback() : QString();
    return feedback.isEmpty() ? QStringLiteral("insert") : feedback;
}

// A node the runtime removed meanwhile is no node.
bool alive(const NodePointer &node)
{
    return node && node->view() && !node->flags().beingRemoved && !node->flags().removed;
}

Qt::DropAction runQtDrag(QAbstractItemView *view, QMimeData *data, Qt::DropActions actions,
                         Qt::DropAction defaultAction)
{
    auto *drag = new QDrag(view);
    // The drag takes ownership of the data. exec blocks in a nested event loop until the drag
    // ends, so other events are still handled meanwhile.
    drag->setMimeData(data);
    return drag->exec(actions, defaultAction);
}

void destroyFocusFrame()
{
    delete s_focusFrame.data();
}

} // namespace

// --- DndTimer ---

DndTimer::DndTimer(View *owner, TableDrag *drag, bool scrolling)
    : view(owner)
    , target(drag)
    , autoScroll(scrolling)
{}

DndTimer::~DndTimer()
{
    stop();
}

void DndTimer::start()
{
    stop();
    TimerManager *timers = view ? view->timerManager() : nullptr;
    // Scrolling ticks every 50 ms, a leave waits 150 ms. Without a timer manager timerId stays 0
    // and nothing fires.
    if (timers)
        timerId = TimerManager::startTimer(timers, this, autoScroll ? 50 : 150,
                                           "view\\widget\\TableDrag", __LINE__);
}

void DndTimer::stop()
{
    if (timerId != 0)
        TimerManager::stopTimer(view ? view->timerManager() : nullptr, timerId);
    timerId = 0;
}

void DndTimer::timerEvent(QTimerEvent *event)
{
    if (timerId == 0 || event->timerId() != timerId)
        return;
    if (autoScroll) {
        // The tick may call stopAutoScroll, which destroys this object, so no member is used after
        // it.
        target->autoScrollTick();
        return;
    }
    // The leave timer is a single shot, unlike the scroll timer, which repeats until its tick ends
    // it.
    stop();
    target->leaveTimeout();
}

// --- indicators ---

WDropIndicator::WDropIndicator(QWidget *parent)
    : QWidget(parent)
{
    // The bars lie over the view; mouse events and drops must reach the viewport below them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoChildEventsForParent);
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(false);
}

void WDropIndicator::paintEvent(QPaintEvent *)
{
    const QColor colour(77, 114, 220);
    QPainter painter(this);
    painter.setPen(colour);
    painter.fillRect(rect(), colour);
}

WIndicatorRect::WIndicatorRect(QWidget *view)
    : QObject(view)
{
    // Bars 0 to 3 frame the marked row, 4 to 7 the parent row of a tree. They stay hidden until
    // placeFrame shows them.
    for (int i = 0; i < 8; ++i) {
        auto *bar = new WDropIndicator(view);
        bar->setObjectName(view->objectName() + QStringLiteral("_dropIndicator%1").arg(i));
        bar->hide();
        indicators.append(bar);
    }
}

WIndicatorRect::~WIndicatorRect()
{
    // As children of the view the bars may be gone already; the pointers are null then and delete
    // does nothing.
    for (const QPointer<WDropIndicator> &bar : std::as_const(indicators))
        delete bar.data();
}

void WIndicatorRect::placeFrame(const QRect &rect, int first)
{
    const int x1 = rect.left();
    const int y1 = rect.top();
    const int x2 = rect.right();
    const int y2 = rect.bottom();
    auto place = [this](int i, int left, int top, int right, int bottom) {
        if (WDropIndicator *bar = indicators.value(i)) {
            bar->setGeometry(QRect(QPoint(left, top), QPoint(right, bottom)));
            bar->show();
            bar->raise();
        }
    };
    // Each bar is two pixels thick. A rectangle from top 20 to bottom 43 gets a top bar on pixel
    // rows 20 and 21 and a bottom bar on 43 and 44. With a height of 1 or less, the top bar alone
    // serves as the insertion line and the other three are hidden.
    place(first, x1, y1, x2, y1 + 1);
    if (rect.height() <= 1) {
        for (int i = first + 1; i <= first + 3; ++i) {
            if (WDropIndicator *bar = indicators.value(i))
                bar->hide();
        }
        return;
    }
    place(first + 1, x1, y2, x2, y2 + 1);
    place(first + 2, x1, y1, x1 + 1, y2);
    place(first + 3, x2, y1, x2 + 1, y2);
}

void WIndicatorRect::hideFrom(int first)
{
    for (int i = first; i < indicators.size(); ++i) {
        if (WDropIndicator *bar = indicators.at(i))
            bar->hide();
    }
}

// --- TableDrag ---

TableDrag::TableDrag(AbstractItemView *view)
    : m_view(view)
    , m_widget(view->asWidget())
{
    if (QWidget *port = view->asScrollArea()->viewport())
        port->installEventFilter(this);
}

TableDrag::~TableDrag()
{
    // Runs while the view is being destroyed: no calls into it.
    for (const QString &file : std::as_const(m_droppedFiles))
        QFile::remove(file);
    // Only an empty folder goes: another view of the application may still
    // have files in it.
    if (!m_droppedFilesFolder.isEmpty())
        QDir().rmdir(m_droppedFilesFolder);
    // The shared frame must let go of a widget that is being destroyed. m_widget was stored by the
    // constructor, so the view is not asked for it here.
    if (s_focusFrame && m_widget && s_focusFrame->widget() == m_widget)
        s_focusFrame->setWidget(nullptr);
}

TableDrag::DragLoop &TableDrag::dragLoop()
{
    static DragLoop loop = runQtDrag;
    return loop;
}

bool TableDrag::dragStartPending()
{
    return s_dragStartPending;
}

QFocusFrame *TableDrag::focusFrame(bool create)
{
    if (!s_focusFrame && create) {
        s_focusFrame = new QFocusFrame;
        s_focusFrame->setAcceptDrops(false);
        static bool routine = false;
        if (!routine) {
            routine = true;
            // Registered once, though the frame may be created again later. The routine deletes
            // the frame while the application object shuts down.
            qAddPostRoutine(destroyFocusFrame);
        }
    }
    return s_focusFrame.data();
}

NodePointer TableDrag::dropTargetTable(const View *view)
{
    return s_dropTargetTables.value(view);
}

void TableDrag::setDropTargetTable(const View *view, const NodePointer &table)
{
    if (table)
        s_dropTargetTables.insert(view, table);
    else
        s_dropTargetTables.remove(view);
}

NodePointer TableDrag::takeDropTargetTable(const View *view)
{
    return s_dropTargetTables.take(view);
}

void TableDrag::forgetNode(const View *view, const NodePointer &node)
{
    // The entry goes if it is this very node; another table may have become the target in the
    // meantime.
    if (node && s_dropTargetTables.value(view) == node)
        s_dropTargetTables.remove(view);
}

void TableDrag::forgetView(const View *view)
{
    // Keys are plain addresses: an entry left behind could be found by a new View at the same
    // address.
    s_dropTargetTables.remove(view);
}

bool TableDrag::isAlive(const NodePointer &node)
{
    return alive(node);
}

View *TableDrag::view() const
{
    return m_view->node ? m_view->node->view() : nullptr;
}

NDragDropInfo *TableDrag::info() const
{
    const View *owner = view();
    return owner ? dynamic_cast<NDragDropInfo *>(owner->dragDropInfoNode().get()) : nullptr;
}

bool TableDrag::testFlag(int flag) const
{
    // Flags live in the view's strategy. With any other kind of strategy they read as false and
    // setting them has no effect.
    const auto *own = dynamic_cast<const TablePrivateItemView *>(m_view->strategy);
    return own && own->testViewFlag(TablePrivateItemView::ViewFlag(flag));
}

void TableDrag::setFlag(int flag, bool on)
{
    if (auto *own = dynamic_cast<TablePrivateItemView *>(m_view->strategy))
        own->setViewFlag(TablePrivateItemView::ViewFlag(flag), on);
}

bool TableDrag::isDragActive() const
{
    return testFlag(TablePrivateItemView::dragActive);
}

bool TableDrag::queue(const NodePointer &node, const QString &type, const QString &name1,
                      const QString &value1, const QString &name2, const QString &value2)
{
    View *owner = view();
    // The drag events of this class pass through here. One is dropped, with false as the result,
    // if the table has no view, the node is null or there is no controller.
    if (!owner || !node || !owner->controllerUI())
        return false;
    if (qEnvironmentVariableIsSet("MOX_DNDDEBUG"))
        qDebug("dnd: %s for %d", qPrintable(type), node->id());
    return owner->controllerUI()->addDragDropEvent(node, type, name1, value1, name2, value2);
}

// Finds the buffer row and column of a cell, and succeeds for a live NValue of this table in a
// value container. The row counts from the table's offset: with offset 100, buffer row 3 is
// program row 103. After false, row and column must not be used, since they may be unset or hold a
// negative column.
bool TableDrag::cellPlace(const NodePointer &value, int *row, int *column) const
{
    const auto *cell = dynamic_cast<const NValue *>(value.get());
    if (!cell || !alive(value) || cell->tableNode() != m_view->node.get())
        return false;
    const auto *container = dynamic_cast<const ValueContainerNode *>(cell->container());
    if (!container)
        return false;
    *row = cell->index();
    *column = container->columnIndex();
    return *column >= 0;
}

NodePointer TableDrag::cellAt(int row, int column) const
{
    const auto *table = dynamic_cast<const NTable *>(m_view->node.get());
    if (!table || row < 0 || row >= table->getBufferSize())
        return NodePointer();
    return table->valueAt(row, column);
}

QModelIndex TableDrag::modelIndex(int programRow, int column) const
{
    const WTableModel *model = m_view->strategy ? m_view->strategy->model() : nullptr;
    return model ? model->indexForRow(programRow, column) : QModelIndex();
}

// --- drags from the table ---

Qt::DropAction TableDrag::runtimeDropAction() const
{
    const NDragDropInfo *own = info();
    if (!own)
        return Qt::IgnoreAction;
    if (own->getDndOperation() == QLatin1String("copy"))
        return Qt::CopyAction;
    if (own->getDndOperation() == QLatin1String("move"))
        return Qt::MoveAction;
    return Qt::IgnoreAction;
}

Qt::DropActions TableDrag::runtimeDropActions() const
{
    const NDragDropInfo *own = info();
    if (!own)
        return Qt::IgnoreAction;
    Qt::DropActions actions = runtimeDropAction();
    if (own->getDndCanMove())
        actions |= Qt::MoveAction;
    if (own->getDndCanCopy())
        actions |= Qt::CopyAction;
    return actions;
}

void TableDrag::reportDragStart(const QModelIndex &pressed)
{
    // One drag is reported at a time, until finishDrag clears the flag.
    if (isDragActive())
        return;
    const WTableModel *model = m_view->strategy ? m_view->strategy->model() : nullptr;
    const Node *table = m_view->node.get();
    if (!pressed.isValid() || !model || !table) {
        m_view->setDragEnabled(false);
        return;
    }
    const int row = model->rowOf(pressed);
    if (row < 0 || row >= table->getSize()) {
        m_view->setDragEnabled(false);
        return;
    }
    setFlag(TablePrivateItemView::dragActive, true);
    s_dragStartPending = true;
    if (View *owner = view())
        owner->endDrag(m_view->node);
    // This just announces the drag; the Qt drag runs later, in executeDrag.
    queue(m_view->node, QStringLiteral("dragStart"));
}

QMimeData *TableDrag::mimeData() const
{
    auto *data = new QMimeData;
    const NDragDropInfo *own = info();
    if (!own) {
        data->setText(QStringLiteral("No DragDropInfo available:"));
        return data;
    }
    const QString &type = own->getDndMimeTypes();
    const QString &buffer = own->getDndBuffer();
    if (type.isEmpty()) {
        data->setText(QStringLiteral("No drag data from the program"));
    } else if (type == uriListType) {
        QList<QUrl> urls;
        const QStringList lines = buffer.split(QLatin1Char('\n'));
        for (const QString &line : lines)
            urls.append(QUrl(line, QUrl::TolerantMode));
        data->setUrls(urls);
    } else if (type == QLatin1String("text/plain")) {
        data->setText(buffer);
    } else {
        data->setData(type, buffer.toLocal8Bit());
    }
    return data;
}

void TableDrag::executeDrag()
{
    s_dragStartPending = false;
    startAutoScrollIfNeeded();
    WTableModel *model = m_view->strategy ? m_view->strategy->model() : nullptr;
    QAbstractItemView *itemView = m_view->asItemView();
    if (!model || !itemView)
        return;
    model->setModelFlag(WTableModel::dragging, true);
    // Cleared so that a request left from an earlier drag is not counted below.
    model->setModelFlag(WTableModel::moveRequested, false);
    itemView->setDefaultDropAction(runtimeDropAction());
    const QPointer<QAbstractItemView> guard(itemView);
    const QPointer<WTableModel> modelGuard(model);
    // While this is set, a button release in the event filter does not finish the drag.
    setFlag(TablePrivateItemView::dragRunning, true);
    const Qt::DropAction result =
        dragLoop()(itemView, mimeData(), runtimeDropActions(), runtimeDropAction());
    // The nested loop may have seen the table go.
    if (!guard || !modelGuard)
        return;
    setFlag(TablePrivateItemView::dragRunning, false);
    // Move is the one result passed on by name. A copy ends as IgnoreAction, and finishDrag sends
    // dragFinished without an operation for it.
    const bool moved = result == Qt::MoveAction || model->testModelFlag(WTableModel::moveRequested);
    model->setModelFlag(WTableModel::dragging, false);
    finishDrag(moved ? Qt::MoveAction : Qt::IgnoreAction);
}

void TableDrag::finishDrag(Qt::DropAction action)
{
    // A second call returns here, since both the button release and executeDrag can end a drag.
    if (!isDragActive())
        return;
    View *owner = view();
    // The runtime hears of the end if the view still has this table as drag source; the state
    // below is cleared in either case.
    if (owner && owner->dragSource() == m_view->node && info()) {
        const QString operation = operationText(action);
        if (operation.isEmpty())
            queue(m_view->node, QStringLiteral("dragFinished"));
        else
            queue(m_view->node, QStringLiteral("dragFinished"), QStringLiteral("dndOperation"),
                  operation);
        owner->endDrag(NodePointer());
    }
    setFlag(TablePrivateItemView::dragActive, false);
    resetDragState();
}

bool TableDrag::eventFilter(QObject *, QEvent *event)
{
    QAbstractItemView *itemView = m_view->asItemView();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        m_pressPosition = press->position().toPoint();
        // A persistent index follows the cell if the model changes between press and drag start.
        // Other buttons store an invalid index and do not arm a drag.
        m_pressedIndex = press->button() == Qt::LeftButton
                             ? QPersistentModelIndex(itemView->indexAt(m_pressPosition))
                             : QPersistentModelIndex();
        m_pressArmed = press->button() == Qt::LeftButton;
        break;
    }
    case QEvent::MouseMove: {
        // A press and a move beyond the platform's start distance start a
        // drag; the views add no threshold of their own.
        const auto *move = static_cast<QMouseEvent *>(event);
        if (m_pressArmed && (move->buttons() & Qt::LeftButton) && itemView->dragEnabled() &&
            (move->position().toPoint() - m_pressPosition).manhattanLength() >=
                QApplication::startDragDistance()) {
            m_pressArmed = false;
            reportDragStart(QModelIndex(m_pressedIndex));
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressArmed = false;
        // A drag reported but not run yet ends with the button's release.
        if (isDragActive() && !testFlag(TablePrivateItemView::dragRunning))
            finishDrag(Qt::IgnoreAction);
        break;
    default:
        break;
    }
    return false;
}

// --- drags over the table ---

void TableDrag::handleDragEnter(QDragEnterEvent *event)
{
    const Node *table = m_view->node.get();
    if (!table)
        return;
    if (!table->getActive()) {
        event->ignore();
        // Only the tree still hears drags while it is inactive.
        if (!m_view->isTree())
            return;
    }
    if (table->getDialogType() == aui::val::InputArray) {
        // A tree's Qt handler may have taken the drag already: no moves
        // must follow an enter the runtime never heard of.
        event->ignore();
        return;
    }
    enterRoot(event);
}

void TableDrag::enterRoot(QDragEnterEvent *event)
{
    // The data belongs to the drag. It is kept for a rebuild in dragDropInfoUpdated, when the
    // runtime asks for another type.
    m_dragMimeData = const_cast<QMimeData *>(event->mimeData());
    m_dropBuffer.clear();
    buildDropBuffer();
    const QStringList formats = event->mimeData() ? event->mimeData()->formats() : QStringList();
    m_mimeTypes = formats.join(QLatin1Char('\n'));
    // Promised files are announced as a URI list, because buildDropBuffer writes them to disk and
    // hands over file URLs.
    if (formats.contains(groupDescriptorType) && formats.contains(fileContentsType))
        m_mimeTypes = uriListType;
    if (WTableModel *model = m_view->strategy ? m_view->strategy->model() : nullptr)
        model->acceptedMimeTypes = formats;
    m_dropOperation = operationText(event->proposedAction());
    // State 2 is a leave still waiting for its timer. An enter within the 150 ms cancels it;
    // m_enterReported is still set then, so reportEnter sends no second dragEnter.
    if (m_leaveState == 2 && m_leaveTimer)
        m_leaveTimer->stop();
    m_leaveState = 1;
    event->accept();
    reportEnter();
}

void TableDrag::reportEnter()
{
    if (m_leaveTimer)
        m_leaveTimer->stop();
    if (m_enterReported)
        return;
    // Set before the event is queued; moves send no dragOver until the flag is cleared again.
    setFlag(TablePrivateItemView::answerPending, true);
    resetDropTarget();
    makeDropTargetTable();
    m_enterReported = true;
    if (!m_mimeTypes.isEmpty())
        queue(m_view->node, QStringLiteral("dragEnter"), QStringLiteral("dndMimeTypes"),
              m_mimeTypes, QStringLiteral("dndOperation"), m_dropOperation);
    else
        queue(m_view->node, QStringLiteral("dragEnter"), QStringLiteral("dndOperation"),
              m_dropOperation);
}

void TableDrag::makeDropTargetTable()
{
    View *owner = view();
    if (!owner)
        return;
    const NodePointer previous = dropTargetTable(owner);
    if (previous && previous != m_view->node) {
        if (auto *other = dynamic_cast<NTable *>(previous.get()))
            other->refreshDropFeedback();
    }
    setDropTargetTable(owner, m_view->node);
}

// Turns the dragged data into the string sent with the drop event. Text is preferred unless the
// runtime requires a URI list, then come URLs, one per line, then promised files, then the exact
// required format read as UTF-8. Failures end up in the buffer as an error text, so the program
// receives them in place of data.
void TableDrag::buildDropBuffer()
{
    const NDragDropInfo *own = info();
    const QMimeData *data = m_dragMimeData.data();
    if (!own || !data)
        return;
    m_dropBuffer.clear();
    const QString required = own->getDndRequiredMimeType();
    m_requiredMimeType = required;
    const QStringList formats = data->formats();
    if (required != uriListType && data->hasText()) {
        m_dropBuffer = data->text();
    } else if (data->hasUrls()) {
        QStringList lines;
        const QList<QUrl> urls = data->urls();
        for (const QUrl &url : urls)
            lines.append(url.toString());
        m_dropBuffer = lines.join(QLatin1Char('\n'));
    } else if (formats.contains(groupDescriptorType) && formats.contains(fileContentsType)) {
        const QList<mailitems::Item> items =
            mailitems::parseFileGroupDescriptor(data->data(groupDescriptorType));
        if (items.isEmpty()) {
            m_dropBuffer = QStringLiteral("Error, no Outlook file dropped!");
        } else {
            const View *owner = view();
            const auto *ui =
                owner ? dynamic_cast<const AuiUserInterface *>(owner->userInterfaceNode().get())
                      : nullptr;
            QString procId = ui ? ui->getProcId() : QString();
            // A procId of a:1 becomes a_1, as Windows allows no colon in file names.
            procId.replace(QLatin1Char(':'), QLatin1Char('_'));
            const QString folder =
                QDir::tempPath() + QLatin1Char('/') + mailitems::dropFolderName(procId);
            QString reason;
            if (!mailitems::prepareDropFolder(folder, &reason)) {
                qWarning("Dropped mail items not written to %s: %s", qPrintable(folder),
                         qPrintable(reason));
                m_dropBuffer = QStringLiteral("Error, can't create tmp path '%1'!").arg(folder);
                return;
            }
            // Kept for the destructor, which removes the written files and then the folder if it
            // is empty.
            m_droppedFilesFolder = folder;
            bool first = true;
            for (const mailitems::Item &item : items) {
                if (item.fileName.isEmpty()) {
                    qWarning("Dropped mail item %d has no usable file name", item.index);
                    continue;
                }
                const QString path = folder + QLatin1Char('/') + item.fileName;
                QString type = fileContentsType;
                // With one item the plain type is requested; with more, the index picks the item,
                // as in ;index=1.
                if (items.size() > 1)
                    type += QStringLiteral(";index=%1").arg(item.index);
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                    m_dropBuffer = QStringLiteral("Error, can't open '%1' !").arg(path);
                    break;
                }
                file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                const QByteArray contents = data->data(type);
                // An error replaces the whole buffer, including the paths already collected; the
                // files completed so far stay listed for removal.
                if (file.write(contents) != contents.size()) {
                    m_dropBuffer = QStringLiteral("Error, can't write to '%1'!").arg(path);
                    break;
                }
                // A rebuild during the same drag can write the same paths again, so duplicates are
                // skipped.
                if (!m_droppedFiles.contains(path))
                    m_droppedFiles.append(path);
                if (!first)
                    m_dropBuffer += QLatin1Char('\n');
                first = false;
                m_dropBuffer += QStringLiteral("file://%1").arg(path);
            }
        }
    } else {
        for (auto it = formats.crbegin(); it != formats.crend(); ++it) {
            if (*it == required) {
                // The return skips the error text below: a matching format with empty data leaves
                // an empty buffer.
                m_dropBuffer = QString::fromUtf8(data->data(*it));
                return;
            }
        }
    }
    if (m_dropBuffer.isEmpty())
        m_dropBuffer = QStringLiteral("Error, no Drag and Drop data for mimeType '%1' available.")
                           .arg(required);
}

// Finds the cell the runtime is asked about and fills n with it; null means no drop at this place.
// The answer the runtime gave last is applied too: it can refuse the row without a new question or
// set the drop action of the event. dropMimeData passes no event and compares the result with the
// stored target.
NodePointer TableDrag::computeDropTarget(const QModelIndex &index, DropTarget &n, int position,
                                         QDropEvent *event)
{
    const NDragDropInfo *own = info();
    if (!own)
        return NodePointer();
    const NodePointer named = alive(own->referencedNode()) ? own->referencedNode() : NodePointer();
    const NodePointer namedValue = named && named->tag() == aui::tag::Value ? named : NodePointer();
    const bool namedTable = named && named->tag() == aui::tag::Table;
    // An explicit refusal that names the whole table rules out all its cells. isSetDndAccepted
    // tells it apart from an answer not given yet.
    if (namedTable && own->isSetDndAccepted() && !own->getDndAccepted()) {
        resetDropTarget();
        return NodePointer();
    }
    n.position = position;
    n.feedback = feedbackOf(own);
    const WTableModel *model = m_view->strategy ? m_view->strategy->model() : nullptr;
    const Node *table = m_view->node.get();
    if (!model || !table)
        return NodePointer();
    if (n.feedback == QLatin1String("all")) {
        // The whole table is one target, so the cell in column 0 at the table's offset stands for
        // it wherever the pointer is.
        NodePointer t = model->valueNode(modelIndex(table->getOffset(), 0), false);
        if (QFocusFrame *frame = focusFrame(true))
            frame->setWidget(m_view->asWidget());
        n.targetNode = t;
        return t;
    }
    NodePointer t = model->valueNode(index, false);
    if (!t)
        return NodePointer();
    if (n.feedback == QLatin1String("select")) {
        if (position != 0)
            return NodePointer();
    } else if (!m_view->isTree() && (position == 2 || position == 4) &&
               n.feedback == QLatin1String("insert")) {
        // Below a row means before the next one, because the runtime inserts before the target.
        t = nextRowTarget(t, n);
    } else if (m_view->isTree() && n.feedback == QLatin1String("insert")) {
        t = treeTarget(index, t, n, position);
    }
    t = clampTarget(t);
    int row = 0;
    int column = 0;
    int namedRow = 0;
    int namedColumn = 0;
    // An answer for a cell counts for its whole row; the columns are not compared.
    if (t && cellPlace(t, &row, &column) && cellPlace(namedValue, &namedRow, &namedColumn) &&
        row == namedRow) {
        if (own->getDndAccepted()) {
            if (event && own->getDndOperation() == QLatin1String("move"))
                event->setDropAction(Qt::MoveAction);
            else if (event && own->getDndOperation() == QLatin1String("copy"))
                event->setDropAction(Qt::CopyAction);
        } else {
            // In a tree the same row takes insertions into, above and below
            // its item: only the insertion point that was refused is gone.
            const bool treeInsert = m_view->isTree() && n.feedback == QLatin1String("insert");
            if (!treeInsert ||
                (t == m_dropTarget.targetNode && n.parentRowNode == m_dropTarget.parentRowNode &&
                 n.parentNode == m_dropTarget.parentNode))
                return NodePointer();
        }
    }
    n.targetNode = t;
    return t;
}

NodePointer TableDrag::nextRowTarget(const NodePointer &t, DropTarget &n) const
{
    const Node *table = m_view->node.get();
    int row = 0;
    int column = 0;
    if (!table || !cellPlace(t, &row, &column))
        return NodePointer();
    const qint64 offset = table->getOffset();
    const qint64 size = table->getSize();
    const int buffer = table->getBufferSize();
    NodePointer next;
    // With offset 10, size 50 and row 4, the next row is buffer row 5. Under the last data row,
    // the first blank line is the target if the buffer has one: offset 0, size 3 and buffer 5 give
    // row 3 after row 2. With no such line the result is null.
    if (offset + row + 1 < size)
        next = cellAt(row + 1, column);
    else if (row + 1 < buffer && size - offset < buffer)
        next = cellAt(int(size - offset), column);
    // The row under the pointer is kept, because dropMimeData computes the target again from it.
    if (next != t)
        n.pointerNode = t;
    return next;
}

NodePointer TableDrag::clampTarget(const NodePointer &t) const
{
    const Node *table = m_view->node.get();
    int row = 0;
    int column = 0;
    if (!table || !cellPlace(t, &row, &column))
        return t;
    const qint64 offset = table->getOffset();
    const qint64 size = table->getSize();
    if (offset + row < size)
        return t;
    // Blank lines are pulled up to the data. With offset 0, size 3 and the pointer on row 6,
    // insert takes row 3, just after the data, and the other modes take row 2, the last with data.
    // Without insert, an empty table gives -1 and t stays.
    const qint64 last = size - offset - (feedbackOf(info()) == QLatin1String("insert") ? 0 : 1);
    if (last < 0 || last > std::numeric_limits<int>::max())
        return t;
    const NodePointer clamped = cellAt(int(last), column);
    return clamped ? clamped : t;
}

void TableDrag::handleDragMove(QDropEvent *event, QModelIndex index, int position)
{
    QWidget *port = m_view->asScrollArea()->viewport();
    const QPoint local = event->position().toPoint();
    m_view->trackPointer(port->mapToGlobal(local));
    if (!m_scrollTimer && autoScrollWanted()) {
        m_scrollTimer = std::make_unique<DndTimer>(view(), this, true);
        m_scrollTimer->start();
        m_scrollClock.restart();
    }
    const Node *table = m_view->node.get();
    if (!table)
        return;
    const WTableModel *model = m_view->strategy ? m_view->strategy->model() : nullptr;
    // Below the last row Qt finds no index. If the end of the table is showing, as with offset 40,
    // page 10 and size 50, the last row is taken with position 4, which computeDropTarget treats
    // like position 2 in a plain table.
    if (event->isAccepted() && !index.isValid() && model &&
        qint64(table->getOffset()) + table->getPageSize() >= table->getSize()) {
        const QModelIndex last = modelIndex(std::max(table->getSize() - 1, 0), 0);
        if (last.isValid() && local.y() > m_view->strategy->visualRect(last).bottom() + 1) {
            index = last;
            position = 4;
        }
    }
    if (event->isAccepted() && index.isValid()) {
        event->accept();
        DropTarget n;
        const NodePointer t = computeDropTarget(index, n, position, event);
        if (!t) {
            event->setDropAction(Qt::IgnoreAction);
            hideIndicators();
            return;
        }
        const bool pending = testFlag(TablePrivateItemView::answerPending);
        // Nothing is sent while the place is unchanged or an answer is due. In the latter case a
        // move within the same target still updates the stored position, so that the answer is
        // drawn where the pointer is now.
        if ((event->dropAction() == event->proposedAction() && n.sameAs(m_dropTarget)) || pending) {
            if (m_dropTarget.targetNode == t && m_dropTarget.parentRowNode == n.parentRowNode)
                m_dropTarget = n;
            return;
        }
        setFlag(TablePrivateItemView::answerPending, true);
        makeDropTargetTable();
        QString operation = operationText(event->proposedAction());
        // If the proposed action changed, that change is sent. Otherwise the runtime's own choice
        // is used, provided the drag source allows it.
        if (operation == m_dropOperation && info()) {
            if (event->possibleActions() & runtimeDropAction())
                operation = info()->getDndOperation();
        }
        if (operation != m_dropOperation)
            m_dropOperation = operation;
        // A tree insertion names a parent: its id, or -1 when there is no parent node. Other
        // targets without a parent node leave it out.
        if (n.parentNode)
            queue(t, QStringLiteral("dragOver"), QStringLiteral("dndOperation"), operation,
                  QStringLiteral("dndParentIdRef"), QString::number(n.parentNode->id()));
        else if (m_view->isTree() && n.feedback == QLatin1String("insert"))
            queue(t, QStringLiteral("dragOver"), QStringLiteral("dndOperation"), operation,
                  QStringLiteral("dndParentIdRef"), QStringLiteral("-1"));
        else
            queue(t, QStringLiteral("dragOver"), QStringLiteral("dndOperation"), operation);
        m_dropTarget = n;
        return;
    }
    // While an answer is due the target stays, since dragDropInfoUpdated draws from it.
    if (!testFlag(TablePrivateItemView::answerPending))
        resetDropTarget();
    hideIndicators();
    event->ignore();
}

void TableDrag::handleDragLeave(QDragLeaveEvent *event)
{
    event->accept();
    // The leave is reported after 150 ms without a new enter, so that a short exit does not end
    // the drag for the runtime.
    m_leaveState = 2;
    if (!m_leaveTimer)
        m_leaveTimer = std::make_unique<DndTimer>(view(), this, false);
    m_leaveTimer->start();
    stopAutoScroll();
}

void TableDrag::leaveTimeout()
{
    if (m_leaveState == 2)
        confirmLeave();
}

void TableDrag::confirmLeave()
{
    resetDragState();
    setFlag(TablePrivateItemView::answerPending, false);
    if (s_focusFrame && s_focusFrame->widget() == m_view->asWidget())
        s_focusFrame->setWidget(nullptr);
    hideIndicators();
    m_view->asItemView()->setDragDropOverwriteMode(false);
    View *owner = view();
    if (!owner)
        return;
    // Another table of the view may have taken over as target meanwhile. Then the leave is sent if
    // the runtime's last answer still names this table or one of its cells.
    bool report = dropTargetTable(owner) == m_view->node;
    if (!report) {
        if (const NDragDropInfo *own = info(); own && alive(own->referencedNode())) {
            const NodePointer &named = own->referencedNode();
            int row = 0;
            int column = 0;
            report = named == m_view->node || cellPlace(named, &row, &column);
        }
    }
    if (report)
        queue(m_view->node, QStringLiteral("dragLeave"));
}

void TableDrag::resetDropTarget()
{
    m_dropTarget = DropTarget();
    hideIndicators();
}

// Clears what drags in both directions leave behind. The dragActive and answerPending flags are
// not touched: finishDrag clears the first itself and confirmLeave the second.
void TableDrag::resetDragState()
{
    m_enterReported = false;
    resetDropTarget();
    m_dropBuffer.clear();
    m_requiredMimeType.clear();
    m_leaveState = 0;
    stopAutoScroll();
    s_dragStartPending = false;
}

void TableDrag::hideIndicators()
{
    if (m_indicators)
        m_indicators->hideFrom(0);
}

void TableDrag::dragDropInfoUpdated()
{
    setFlag(TablePrivateItemView::answerPending, false);
    if (const NDragDropInfo *own = info()) {
        if (own->getDndFeedback() == QLatin1String("select"))
            m_view->asItemView()->setDragDropOverwriteMode(true);
        else if (feedbackOf(own) == QLatin1String("insert"))
            m_view->asItemView()->setDragDropOverwriteMode(false);
        if (own->getDndRequiredMimeType() != m_requiredMimeType && m_dragMimeData)
            buildDropBuffer();
    }
    showDropIndicator(m_dropTarget.position);
}

void TableDrag::showDropIndicator(int position)
{
    const NDragDropInfo *own = info();
    if (!own || !m_dropTarget.targetNode) {
        hideIndicators();
        return;
    }
    const QString feedback = feedbackOf(own);
    QWidget *port = m_view->asScrollArea()->viewport();
    // An answer for another cell, such as one the pointer has left, draws nothing: the named node
    // must be the current target.
    const bool draw = own->referencedNode() == m_dropTarget.targetNode && own->getDndAccepted() &&
                      (position != 3 || feedback == QLatin1String("all")) &&
                      port->cursor().shape() != Qt::ForbiddenCursor;
    if (!draw) {
        hideIndicators();
        return;
    }
    if (feedback == QLatin1String("all")) {
        if (QFocusFrame *frame = focusFrame(true))
            frame->setWidget(m_view->asWidget());
        hideIndicators();
        return;
    }
    const Node *table = m_view->node.get();
    const bool tree = m_view->isTree();
    // A tree marks the row under the pointer, not the row the runtime
    // inserts before.
    const NodePointer &marked =
        tree && m_dropTarget.pointerNode ? m_dropTarget.pointerNode : m_dropTarget.targetNode;
    int row = 0;
    int column = 0;
    if (!table || !cellPlace(marked, &row, &column)) {
        hideIndicators();
        return;
    }
    const int r = table->getOffset() + row;
    if (r < table->getOffset()) {
        hideIndicators();
        return;
    }
    QRect rect = m_view->rowRect(r);
    if (feedback == QLatin1String("insert")) {
        if (tree) {
            rect = treeInsertLine(rect, position);
        } else {
            // A line between the row above and the target row.
            const QRect above = m_view->rowRect(r - 1);
            // With the row above ending at y 39, the one-pixel line makes placeFrame draw a bar on
            // 39 and 40, astride the border of the two rows. Without a row above, it starts one
            // pixel over the target row.
            const int y = above.isValid() ? above.bottom() : rect.top() - 1;
            rect = QRect(QPoint(rect.left(), y), QPoint(rect.right(), y));
        }
    }
    placeIndicatorFrame(rect, 0);
    // Between two rows of a tree, the parent item that takes the new row
    // gets a frame of its own.
    if (tree && m_dropTarget.parentRowNode && (position == 1 || position == 2) &&
        cellPlace(m_dropTarget.parentRowNode, &row, &column)) {
        const WTableModel *model = m_view->strategy ? m_view->strategy->model() : nullptr;
        const QModelIndex parentCell =
            model ? model->indexForRow(table->getOffset() + row, 0) : QModelIndex();
        if (parentCell.isValid()) {
            placeIndicatorFrame(m_view->strategy->visualRect(parentCell), 4);
            return;
        }
    }
    // No parent frame is wanted, so the bars of an earlier one are hidden. placeIndicatorFrame
    // above has made sure that m_indicators exists.
    m_indicators->hideFrom(4);
}

void TableDrag::placeIndicatorFrame(QRect rect, int first)
{
    if (rect.height() < 1)
        rect.setHeight(1);
    // rect is in viewport coordinates, but the bars are children of the view: with the viewport at
    // y 24, a row at 40 is drawn at 64.
    rect.translate(0, m_view->asScrollArea()->viewport()->y());
    if (!m_indicators)
        m_indicators = new WIndicatorRect(m_view->asWidget());
    m_indicators->placeFrame(rect, first);
}

bool TableDrag::dropMimeData()
{
    if (!m_dropTarget.targetNode)
        return false;
    // The target may already be the row after the pointer's. Computing again from it would step
    // one row too far, so the pointer's row is preferred.
    const NodePointer t0 =
        m_dropTarget.pointerNode ? m_dropTarget.pointerNode : m_dropTarget.targetNode;
    const Node *table = m_view->node.get();
    int row = 0;
    int column = 0;
    NodePointer t;
    DropTarget n;
    if (table && cellPlace(t0, &row, &column)) {
        t = computeDropTarget(modelIndex(table->getOffset() + row, column), n,
                              m_dropTarget.position, nullptr);
        // The drop counts if the latest answer still leads to the stored target; otherwise nothing
        // is queued and the result is false.
        if (t != m_dropTarget.targetNode)
            t = nullptr;
    }
    const NodePointer parent = n.parentNode;
    resetDropTarget();
    // Queued before resetDragState, which empties m_dropBuffer.
    if (t) {
        if (parent)
            queue(t, QStringLiteral("drop"), QStringLiteral("dndBuffer"), m_dropBuffer,
                  QStringLiteral("dndParentIdRef"), QString::number(parent->id()));
        else
            queue(t, QStringLiteral("drop"), QStringLiteral("dndBuffer"), m_dropBuffer);
    }
    resetDragState();
    return bool(t);
}

void TableDrag::finishDrop(QDropEvent *event, bool accepted)
{
    if (accepted) {
        event->setDropAction(runtimeDropAction());
        event->accept();
    } else {
        event->ignore();
    }
    if (s_focusFrame && s_focusFrame->widget() == m_view->asWidget())
        s_focusFrame->setWidget(nullptr);
    hideIndicators();
    stopAutoScroll();
}

// --- auto-scroll ---

int TableDrag::autoScrollMargin(int rowHeight, int pageSize)
{
    // The zone at the edges shrinks with the page: rows of 20 pixels give 40 from four rows on, 20
    // for two or three, 10 for one and 0 for none.
    if (pageSize >= 4)
        return 2 * rowHeight;
    if (pageSize >= 2)
        return rowHeight;
    if (pageSize == 1)
        return rowHeight / 2;
    return 0;
}

bool TableDrag::autoScrollWanted() const
{
    const Node *table = m_view->node.get();
    QAbstractItemView *itemView = m_view->asItemView();
    if (m_scrollTimer || !table || !itemView)
        return false;
    QWidget *port = itemView->viewport();
    const QPoint p = port->mapFromGlobal(m_view->cursorPos);
    const int h = itemView->visualRect(itemView->indexAt(p)).height();
    const int m = autoScrollMargin(h, table->getPageSize());
    const QRect visible = port->rect();
    // The pointer must be moving towards the edge, 1 being up and 2 down, and there must be rows
    // left to show on that side.
    if (p.y() - visible.top() <= m && m_view->moveDirection == 1 && table->getOffset() > 0)
        return true;
    return visible.bottom() - p.y() <= m && m_view->moveDirection == 2 &&
           table->getOffset() < table->getSize() - table->getPageSize();
}

void TableDrag::startAutoScrollIfNeeded()
{
    if (!autoScrollWanted())
        return;
    m_scrollTimer = std::make_unique<DndTimer>(view(), this, true);
    m_scrollTimer->start();
    m_scrollClock.restart();
}

void TableDrag::stopAutoScroll()
{
    m_scrollTimer.reset();
}

void TableDrag::autoScrollTick()
{
    const Node *table = m_view->node.get();
    QAbstractItemView *itemView = m_view->asItemView();
    const QAbstractSlider *bar = m_view->verticalScrollBar();
    if (!table || !itemView || !bar) {
        stopAutoScroll();
        return;
    }
    const int v = bar->value();
    QWidget *port = itemView->viewport();
    const QPoint p = port->mapFromGlobal(m_view->cursorPos);
    const QRect under = itemView->visualRect(itemView->indexAt(p));
    const int m = autoScrollMargin(under.height(), table->getPageSize());
    const QRect visible = port->rect();
    int distance = 0;
    bool down = false;
    if (p.y() <= m && under.top() <= m) {
        distance = p.y();
    } else if (visible.bottom() - p.y() <= m) {
        distance = visible.bottom() - p.y();
        down = true;
    } else {
        stopAutoScroll();
        return;
    }
    if (!autoScrollStep(distance, v, m, down)) {
        stopAutoScroll();
        return;
    }
    // The rows move under a resting pointer, so the old target no longer fits.
    resetDropTarget();
    if (m_view->isDragSelecting()) {
        // A resting pointer sends no moves; this one lets the selection grow to the row now under
        // it.
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(port->mapToGlobal(p)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
    }
    port->update();
}

bool TableDrag::autoScrollStep(int distance, int value, int margin, bool down)
{
    const Node *table = m_view->node.get();
    if (!table)
        return false;
    const double x =
        distance > 0 ? std::clamp(double(margin - distance) / distance, 0.0, 1.0) : 1.0;
    // Speed grows steeply towards the edge. With margin 40, distance 30 gives x = 0.33 and speed
    // 1, distance 25 gives 0.6 and 12, distance 20 or less gives 1 and 100. The lower bound of 1
    // also keeps the division below from dividing by zero.
    const int speed = std::clamp(
        int(std::floor(100 * QEasingCurve(QEasingCurve::InQuart).valueForProgress(x))), 1, 100);
    const int limit = down ? std::min(value + speed, table->getSize() - table->getPageSize())
                           : std::max(value - speed, 0);
    // Speed is in rows per second. At 100 a row takes 10 ms, so 50 ms give 5 rows; at 12 it takes
    // 83 ms, so 50 ms give 0.
    int k = int(m_scrollClock.elapsed() / (1000 / speed));
    // A pointer that moved further down gets its first row at once, without waiting for the clock.
    if (k == 0 && down && m_view->previousCursorPos.y() < m_view->cursorPos.y()) {
        k = 1;
        m_view->previousCursorPos = m_view->cursorPos;
    }
    if (limit == value)
        return false;
    if (k > 0) {
        m_view->verticalScrollValueChanged(down ? value + k : value - k);
        // Restarted after an actual scroll, not on each tick, so that slow speeds add up their
        // time over several ticks.
        m_scrollClock.restart();
    }
    return true;
}

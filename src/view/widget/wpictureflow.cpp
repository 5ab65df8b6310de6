#include "view/widget/wpictureflow.h"

#include "common/pixmaputils.h"
#include "common/timermanager.h"
#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/actions/actionnode.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"
#include "view/widget/wtablemodel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QWheelEvent>

WPictureFlow::WPictureFlow(QWidget *parent, TablePrivate *owner)
    : PictureFlow(parent)
    , AbstractTableView(owner, owner ? owner->node() : NodePointer())
{
    setObjectName((node ? node->qaObjectName() : QString()) + QLatin1String("_PictureFlow"));
    if (WTableModel *model = owner ? owner->model() : nullptr) {
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    dataChanged(topLeft, bottomRight);
                });
        connect(model, &QAbstractItemModel::rowsInserted, this, &WPictureFlow::rowsInserted);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &WPictureFlow::rowsRemoved);
        connect(model, &QAbstractItemModel::modelReset, this, &WPictureFlow::modelReset);
    }
    connect(this, &PictureFlow::centerIndexChanged, this, &WPictureFlow::indexChanged);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

WPictureFlow::~WPictureFlow()
{
    TimerManager *timers = node && node->view() ? node->view()->timerManager() : nullptr;
    TimerManager::stopTimer(timers, wheelTimer);
}

QImage WPictureFlow::rowImage(int row) const
{
    WTableModel *model = strategy ? strategy->model() : nullptr;
    const WTableItem *cell = model ? model->item(row, 0) : nullptr;
    if (!cell)
        return QImage();
    // An SVG is drawn at the size its slide shows it.
    if (cell->testFlag(WTableItem::hasSvg) && cell->svgRenderer) {
        const QSize size = slideSize();
        if (size.width() > 0 && size.height() > 0)
            return svgToPixmap(cell->svgRenderer, size.width(), size.height(), false, true)
                .toImage();
        return QImage();
    }
    if (cell->testFlag(WTableItem::hasPixmap) && !cell->pixmap.isNull())
        return cell->pixmap.toImage();
    return QImage();
}

void WPictureFlow::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    WTableModel *model = strategy ? strategy->model() : nullptr;
    if (!model || !topLeft.isValid() || !bottomRight.isValid())
        return;
    const int last = std::min(bottomRight.row(), slideCount() - 1);
    for (int row = std::max(0, topLeft.row()); row <= last; ++row) {
        // A row without cell keeps its slide.
        if (model->item(row, 0))
            setSlide(row, rowImage(row));
    }
}

void WPictureFlow::rowsInserted(const QModelIndex &, int, int)
{
    WTableModel *model = strategy ? strategy->model() : nullptr;
    const auto *table = dynamic_cast<const NTable *>(node.get());
    if (!model || !table)
        return;
    const int count = std::min(model->rowCount(), table->effectiveSize());
    while (slideCount() < count)
        addSlide(QImage());
}

void WPictureFlow::reloadSlides()
{
    clear();
    rowsInserted(QModelIndex(), 0, 0);
    if (WTableModel *model = strategy ? strategy->model() : nullptr; model && model->rowCount() > 0)
        dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, 0));
    jumpOnNextPosition = true;
    placeOn(node ? node->getCurrentRow() : 0);
}

void WPictureFlow::placeOn(int row)
{
    positioned = true;
    if (jumpOnNextPosition) {
        jumpOnNextPosition = false;
        setCenterIndex(row);
    }
    showSlide(row);
}

void WPictureFlow::indexChanged(int index)
{
    if (positioned)
        return;
    if (auto *table = dynamic_cast<NTable *>(node.get())) {
        const NodePointer keep(node);
        table->setCurrentRow(index, false, Qt::NoModifier);
    }
}

void WPictureFlow::sendTableAction(const QString &name)
{
    View *owner = node ? node->view() : nullptr;
    if (name.isEmpty() || !owner)
        return;
    const NodePointer keep(node);
    const NodePointer window = node->window();
    ActionManager *actions = owner->actionManager();
    ActionNodePointer action =
        actions->findAction(node->getTabName() + QLatin1Char('.') + name, window);
    if (!action)
        action = actions->findAction(name, window);
    if (action)
        action->perform();
}

void WPictureFlow::keyPressEvent(QKeyEvent *event)
{
    ControllerUI *events = node && node->view() ? node->view()->controllerUI() : nullptr;
    if (events && events->filterKeyPress(event))
        return;
    const bool control = event->modifiers() == Qt::ControlModifier;
    QString name;
    if (event->key() == Qt::Key_Left)
        name = QLatin1String(control ? "prevpage" : "prevrow");
    else if (event->key() == Qt::Key_Right)
        name = QLatin1String(control ? "nextpage" : "nextrow");
    sendTableAction(name);
}

void WPictureFlow::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const int step = std::abs(delta.y()) > std::abs(delta.x()) ? delta.y() : delta.x();
    wheelTotal = int(std::clamp<qint64>(qint64(wheelTotal) + step, -1000000, 1000000));
    TimerManager *timers = node && node->view() ? node->view()->timerManager() : nullptr;
    TimerManager::stopTimer(timers, wheelTimer);
    // One notch is 120: more than that goes at once, less waits for more.
    if (std::abs(wheelTotal) > 120)
        flushWheel();
    else
        wheelTimer =
            TimerManager::startTimer(timers, this, 100, "view\\widget\\WPictureFlow", __LINE__);
    event->accept();
}

void WPictureFlow::flushWheel()
{
    const QString name = QLatin1String(wheelTotal < 0 ? "nextrow" : "prevrow");
    wheelTotal = 0;
    sendTableAction(name);
}

void WPictureFlow::timerEvent(QTimerEvent *event)
{
    if (wheelTimer != 0 && event->timerId() == wheelTimer) {
        TimerManager *timers = node && node->view() ? node->view()->timerManager() : nullptr;
        TimerManager::stopTimer(timers, wheelTimer);
        flushWheel();
        return;
    }
    PictureFlow::timerEvent(event);
}

void WPictureFlow::resizeEvent(QResizeEvent *event)
{
    const int m = std::min(width(), height());
    setSlideSize(QSize(3 * m / 5, 3 * m / 4));
    PictureFlow::resizeEvent(event);
}

QString WPictureFlow::zoneAction(int x) const
{
    const int w = width();
    const int s = slideSize().width();
    if (x > (s + w) / 2)
        return QStringLiteral("nextrow");
    if (x < (w - s) / 2)
        return QStringLiteral("prevrow");
    return QString();
}

void WPictureFlow::mousePressEvent(QMouseEvent *event)
{
    if (node && node->handleDebugClick(this, event))
        return;
    const QString name = zoneAction(int(event->position().x()));
    if (!name.isEmpty()) {
        sendTableAction(name);
        return;
    }
    // The centre slide: the runtime's current cell is confirmed.
    if (auto *table = dynamic_cast<NTable *>(node.get())) {
        const NodePointer keep(node);
        table->setCurrentCellFromView(table->getCurrentRow() - std::max(0, table->getOffset()),
                                      table->getCurrentColumn(), -1);
    }
}

void WPictureFlow::mouseDoubleClickEvent(QMouseEvent *event)
{
    QString name = zoneAction(int(event->position().x()));
    if (name.isEmpty()) {
        const auto *table = dynamic_cast<const NTable *>(node.get());
        name =
            table && table->isSetDoubleClick() ? table->getDoubleClick() : QStringLiteral("accept");
    }
    sendTableAction(name);
}

// The records that act on one widget or node directly: folder pages, QA
// events for the runtime, popup-menu entries and groups, splitters, widget
// methods, rows found by their text, tabs, and waits for an event that the
// operating system delivers.
#include "connection/connectionhost.h"
#include "controller/controllerui.h"
#include "controller/qaeventplayer.h"
#include "view/actions/nstartmenugroup.h"
#include "view/actions/ntopmenugroup.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nfolder.h"
#include "view/nodes/nuserinterface.h"
#include "view/tables/tableprivate.h"
#include "view/widget/abstractitemview.h"
#include "view/widget/wtablemodel.h"
#include "view/widget/wtableview.h"
#include "view/widget/wtreeview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

#include <climits>

namespace {

QString nameOf(const QObject *object)
{
    return object ? object->objectName() : QStringLiteral("(object is NULL)");
}

QString classOf(const QObject *object)
{
    return object ? QString::fromLatin1(object->metaObject()->className())
                  : QStringLiteral("(object is NULL)");
}

QWidget *userInterfaceWidget(View *view)
{
    const NodePointer &ui = view ? view->userInterfaceNode() : NodePointer();
    return ui && !ui->flags().removed ? ui->widget() : nullptr;
}

// QSplitter::moveSplitter is protected: reached through a pointer to the
// member, named through a class that makes it public.
struct SplitterMover : QSplitter
{
    using QSplitter::moveSplitter;
};

void moveSplitterHandle(QSplitter *splitter, int position, int index)
{
    void (QSplitter::*move)(int, int) = &SplitterMover::moveSplitter;
    (splitter->*move)(position, index);
}

} // namespace

QAResizeSplitterEvent::QAResizeSplitterEvent(View *view, int delay, QSplitter *splitter,
                                             int position, int index)
    : QAEvent(ResizeSplitter, view, delay)
    , splitter(splitter)
    , position(position)
    , handleIndex(index)
{}

QASelectItemViewRow::QASelectItemViewRow(View *view, int delay, QAbstractItemView *itemView,
                                         const QString &columnTitle, const QString &rowText)
    : QAEvent(SelectItemViewRow, view, delay)
    , itemView(itemView)
    , columnTitle(columnTitle)
    , rowText(rowText)
{}

QATabWidgetEvent::QATabWidgetEvent(View *view, int delay, QTabWidget *tabWidget, int index)
    : QAEvent(TabWidget, view, delay)
    , tabWidget(tabWidget)
    , tabIndex(index)
{}

QAExternalEvent::QAExternalEvent(View *view, const QString &text, int awaitedType,
                                 QAEventPlayer *player, QObject *receiver, const QString &command,
                                 qint64 created)
    : QAEvent(External, view, 501, text)
    , awaitedType(awaitedType)
    , player(player)
    , receiver(receiver)
    , command(command)
    , created(created)
{
    if (receiver)
        receiver->installEventFilter(player);
}

QAExternalEvent::~QAExternalEvent()
{
    if (receiver)
        receiver->removeEventFilter(player);
}

bool QAEventPlayer::playSpecialEvent(QAEvent *event)
{
    switch (event->type) {
    case QAEvent::SendFolder:
        return playFolderEvent(static_cast<QASendFolderEvent *>(event));
    case QAEvent::PlayerVM:
        if (ControllerUI *controller = event->view->controllerUI())
            controller->addQAEvent(event->text);
        return true;
    case QAEvent::ActivateContextMenuItem:
        return playContextMenuItem(static_cast<QAActivateContextMenuItem *>(event));
    case QAEvent::PopupGroup:
        return playPopupGroup(static_cast<QAPopupGroupEvent *>(event));
    case QAEvent::ResizeSplitter: {
        auto *splitter = static_cast<QAResizeSplitterEvent *>(event);
        if (!splitter->splitter) {
            reportError(event->view, QStringLiteral("Splitter not found..."));
            return true;
        }
        moveSplitterHandle(splitter->splitter, splitter->position, splitter->handleIndex);
        return true;
    }
    case QAEvent::WidgetMethod: {
        auto *method = static_cast<QAWidgetMethod *>(event);
        QWidget *widget = method->widget;
        if (!widget) {
            reportError(event->view, QStringLiteral("Widget not found"));
            return true;
        }
        switch (method->method) {
        case QAWidgetMethod::Resize:
            widget->resize(method->argument1, method->argument2);
            break;
        case QAWidgetMethod::Move:
            widget->move(method->argument1, method->argument2);
            break;
        case QAWidgetMethod::ShowMaximized:
            widget->showMaximized();
            break;
        case QAWidgetMethod::ShowMinimized:
            widget->showMinimized();
            break;
        case QAWidgetMethod::ShowNormal:
            widget->showNormal();
            break;
        case QAWidgetMethod::Show:
            widget->show();
            break;
        case QAWidgetMethod::Hide:
            widget->hide();
            break;
        default:
            break;
        }
        return true;
    }
    case QAEvent::DragDrop:
    case QAEvent::DragResizeColumn:
    case QAEvent::DragMoveColumn:
        return playDragDrop(static_cast<QADragDropEvent *>(event));
    case QAEvent::SelectItemViewRow:
        return playSelectItemViewRow(static_cast<QASelectItemViewRow *>(event));
    case QAEvent::TabWidget:
        return playTabWidgetEvent(static_cast<QATabWidgetEvent *>(event));
    case QAEvent::External:
        return playExternalEvent(static_cast<QAExternalEvent *>(event));
    default:
        return true;
    }
}

bool QAEventPlayer::playFolderEvent(QASendFolderEvent *event)
{
    const NodePointer node = event->view->nodeById(event->nodeId);
    if (!node) {
        reportError(event->view,
                    QStringLiteral("can't get Folder Node for id '%1'").arg(event->nodeId));
        return true;
    }
    auto *folder = dynamic_cast<NFolder *>(node.get());
    if (!folder) {
        reportError(event->view, QStringLiteral("id '%1' is not a Folder").arg(event->nodeId));
        return true;
    }
    folder->selectPage(event->pageWidget, false);
    return true;
}

bool QAEventPlayer::checkPopupAction(QMenu *menu, QAction *action, QAActivateContextMenuItem *event)
{
    const QString text = action->text().remove(QLatin1Char('&'));
    bool hit = text.contains(event->itemText1);
    if (!hit && !event->itemText2.isEmpty())
        hit = text.contains(event->itemText2);
    if (!hit && !event->itemText3.isEmpty())
        hit = text.contains(event->itemText3);
    if (!hit)
        return false;
    ConnectionHost::instance()->traceId(
        QStringLiteral("setActiveAction menu:%1 text:%2").arg(nameOf(menu), action->text()),
        "QAEventPlayer::checkPopupAction", __FILE__, __LINE__, -1);
    menu->setActiveAction(action);
    return true;
}

bool QAEventPlayer::playContextMenuItem(QAActivateContextMenuItem *event)
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    const auto dropCompanion = [this, event] {
        // Only the key queued with this record goes; the record behind it
        // may already be another View's.
        if (event->companion && m_queue.contains(event->companion))
            discard(event->companion);
        event->companion = nullptr;
    };
    if (!menu) {
        if (++event->tryCount <= 10)
            return false;
        QWidget *popup = QApplication::activePopupWidget();
        QWidget *focus = QApplication::focusWidget();
        QWidget *active = QApplication::activeWindow();
        reportError(event->view,
                    QStringLiteral("active Popup '%1(%2)' is not a Menu Popup, Focus:%3(%4), "
                                   "Active:%5(%6)")
                        .arg(nameOf(popup), classOf(popup), nameOf(focus), classOf(focus),
                             nameOf(active), classOf(active)));
        dropCompanion();
        return true;
    }
    markProcIdContext(menu, event->view);
    QList<QAction *> tested;
    bool matched = false;
    for (QObject *child : menu->children()) {
        auto *action = qobject_cast<QAction *>(child);
        if (!action)
            continue;
        tested.append(action);
        if (checkPopupAction(menu, action, event)) {
            matched = true;
            break;
        }
    }
    // Actions shown by the menu that are not its children (added from
    // elsewhere) are found where they are drawn.
    if (!matched) {
        for (int y = 0; y < menu->height(); y += 10) {
            QAction *action = menu->actionAt(QPoint(5, y));
            if (!action || tested.contains(action))
                continue;
            tested.append(action);
            if (checkPopupAction(menu, action, event))
                matched = true;
        }
    }
    if (!matched) {
        QString items = QStringLiteral("\"%1\"").arg(event->itemText1);
        if (!event->itemText2.isEmpty())
            items += QStringLiteral(", \"%1\"").arg(event->itemText2);
        if (!event->itemText3.isEmpty())
            items += QStringLiteral(", \"%1\"").arg(event->itemText3);
        reportError(event->view,
                    QStringLiteral("could not find item %1 in the popup menu").arg(items));
        dropCompanion();
    }
    return true;
}

bool QAEventPlayer::popupMenu(QMenu *menu, View *view)
{
    if (!menu)
        return false;
    QPoint position(0, 0);
    if (QWidget *window = currentWindowWidget(view))
        position = window->mapToGlobal(QPoint(0, 0));
    markProcIdContext(menu, view);
    menu->popup(position);
    return true;
}

bool QAEventPlayer::playPopupGroup(QAPopupGroupEvent *event)
{
    View *view = event->view;
    if (event->nodeId == QAPopupGroupEvent::WindowMenuId) {
        auto *menu = qobject_cast<QMenu *>(
            findWidget(userInterfaceWidget(view), view, QStringLiteral("WindowMenu")));
        if (!popupMenu(menu, view))
            reportError(view, QStringLiteral("Can't exec popup for MDI WindowMenu"));
        return true;
    }
    const NodePointer node = view->nodeById(event->nodeId);
    if (!node)
        return true;
    // The group's menu in the current window, else the one made last.
    auto *ui = dynamic_cast<NUserInterface *>(view->userInterfaceNode().get());
    const NodePointer window = ui ? ui->currentWindowNode() : NodePointer();
    QMenu *menu = nullptr;
    if (node->tag() == aui::tag::TopMenuGroup) {
        if (auto *group = dynamic_cast<NTopMenuGroup *>(node.get()))
            menu = group->menuOf(window) ? group->menuOf(window) : group->lastMenu();
    } else if (node->tag() == aui::tag::StartMenuGroup) {
        // A start menu shown as a tree has items, no menu.
        if (auto *group = dynamic_cast<NStartMenuGroup *>(node.get()))
            menu = group->menuOf(window) ? group->menuOf(window) : group->lastMenu();
    } else {
        return true;
    }
    if (!popupMenu(menu, view)) {
        reportError(view, QStringLiteral("Can't exec popup for id:%1,classname:%2")
                              .arg(event->nodeId)
                              .arg(QLatin1String(node->tag())));
    }
    return true;
}

bool QAEventPlayer::playSelectItemViewRow(QASelectItemViewRow *event)
{
    View *view = event->view;
    QAbstractItemView *itemView = event->itemView;
    if (!itemView || !itemView->model()) {
        reportError(view, QStringLiteral("itemView not found"));
        return true;
    }
    QAbstractItemModel *model = itemView->model();
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() ==
            event->columnTitle) {
            column = c;
            break;
        }
    }
    if (column < 0) {
        reportError(view, QStringLiteral("did not find column title '%1'").arg(event->columnTitle));
        return true;
    }
    auto *table = qobject_cast<QTableView *>(itemView);
    auto *tree = qobject_cast<QTreeView *>(itemView);
    if (!table && !tree) {
        reportError(view, QStringLiteral("'%1(%2)' is neither table nor tree")
                              .arg(itemView->objectName(), classOf(itemView)));
        return true;
    }
    const auto matches = [&](const QModelIndex &index) {
        return model->data(index, Qt::DisplayRole).toString() == event->rowText;
    };
    auto *own = dynamic_cast<AbstractItemView *>(itemView);
    TablePrivate *strategy = own ? own->strategy : nullptr;
    auto *ownModel = qobject_cast<WTableModel *>(model);
    const int rows = model->rowCount();
    int found = -1;
    int base = 0;
    if (strategy && ownModel) {
        // The page on screen: the program's rows from the runtime's offset,
        // as many as fit (a view that fits none shows none); rows the model
        // lacks are skipped.
        base = strategy->node() ? strategy->node()->rowBase() : 0;
        const int count = strategy->fittingRowCount();
        for (qint64 row = base; row < qint64(base) + count && row <= INT_MAX; ++row) {
            const QModelIndex index = ownModel->indexForRow(int(row), column);
            if (index.isValid() && matches(index)) {
                found = int(row);
                break;
            }
        }
    } else {
        const int height =
            table ? table->rowHeight(0) : tree->visualRect(model->index(0, column)).height();
        if (height == 0) {
            reportError(view, QStringLiteral("rowHeight of '%1(%2)' is 0")
                                  .arg(itemView->objectName(), classOf(itemView)));
            return true;
        }
        const int first = itemView->verticalScrollBar()->value() / height;
        const int header = table ? table->horizontalHeader()->height() : tree->header()->height();
        const int count = (itemView->height() - header) / height;
        for (int row = first; row < qMin(rows, first + count); ++row) {
            if (matches(model->index(row, column))) {
                found = row;
                break;
            }
        }
        // Plain views are searched whole once more, and the row found comes
        // to the top.
        for (int row = 0; found < 0 && row < rows; ++row) {
            if (matches(model->index(row, column))) {
                found = row;
                itemView->scrollTo(model->index(row, column), QAbstractItemView::PositionAtTop);
            }
        }
    }
    if (found < 0) {
        reportError(view, QStringLiteral("did not find row with '%1'").arg(event->rowText));
        return true;
    }
    auto *click = new QAKeyOrMouseEvent(
        view, 0, QStringLiteral("(1->%1)").arg(itemView->objectName()), itemView, 1);
    click->column = column;
    // The program's own views (the tree too) take the page row, which the
    // mouse sequence shifts by the row base again; a plain tree takes the
    // row's pixel centre.
    if (strategy && ownModel)
        click->row = found - base;
    else if (tree)
        click->row = tree->visualRect(model->index(found, column)).center().y();
    else
        click->row = found;
    click->stopMessage = QLatin1String("");
    m_queue.insert(1, click);
    return true;
}

bool QAEventPlayer::playTabWidgetEvent(QATabWidgetEvent *event)
{
    QTabWidget *tabs = event->tabWidget;
    if (!tabs) {
        reportError(event->view, QStringLiteral("tabWidget not found"));
        return true;
    }
    QTabBar *bar = tabs->tabBar();
    const QPointF local = bar->tabRect(event->tabIndex).center();
    const QPointF global = bar->mapToGlobal(local);
    QCoreApplication::postEvent(bar,
                                new QMouseEvent(QEvent::MouseButtonPress, local, local, global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(bar,
                                new QMouseEvent(QEvent::MouseButtonRelease, local, local, global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    return true;
}

QAExternalEvent *QAEventPlayer::firstExternal() const
{
    for (QAEvent *event : m_queue) {
        if (event->isExternal())
            return static_cast<QAExternalEvent *>(event);
    }
    return nullptr;
}

bool QAEventPlayer::eventFilter(QObject *watched, QEvent *event)
{
    QAExternalEvent *external = firstExternal();
    if (external && watched == external->receiver && int(event->type()) == external->awaitedType)
        external->arrived = true;
    return false;
}

void QAEventPlayer::externalFinished(int, QProcess::ExitStatus)
{
    if (QAExternalEvent *external = firstExternal())
        external->finished = true;
}

void QAEventPlayer::externalError(QProcess::ProcessError)
{
    QAExternalEvent *external = firstExternal();
    if (!external)
        return;
    reportError(external->view, QStringLiteral("Could not invoke simulator command '%1', PATH:'%2'")
                                    .arg(external->command, qEnvironmentVariable("PATH")));
    externalFinished(0, QProcess::NormalExit);
}

bool QAEventPlayer::playExternalEvent(QAExternalEvent *event)
{
    if (event->finished && event->arrived)
        return true;
    if (clock()->now() - event->created <= 1000)
        return false;
    reportError(event->view,
                QStringLiteral("timeout for external simulator command '%1'").arg(event->command));
    return true;
}

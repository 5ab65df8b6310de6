/*
 * Turns a mouse press inside one window into a chosen node. eventFilter() sorts out the events
 * that do not concern it and hands the rest to pickNode(), which finds the widget, maps it to a
 * node id and stores the node; the select action is performed afterwards. For table headers and
 * tab bars the press is replayed on the widget, and a slot connected just for that moment reports
 * the section or page through m_clickedSection or m_clickedPage. Both are therefore set to -1
 * before each replay.
 */
#include "view/core/formeditor.h"

#include "view/actions/actionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nfolder.h"
#include "view/tables/ntable.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wtabwidget.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabBar>
#include <QTableView>

namespace {

const QString selectAction = QStringLiteral("trlfed_select");
const QString viewportName = QStringLiteral("qt_scrollarea_viewport");
const QString headerMark = QStringLiteral("HHEADER");

// The press and release handlers, reached directly so that the synthetic
// events do not pass the application's filters again.
struct HeaderAccess : QHeaderView
{
    using QHeaderView::mousePressEvent;
    using QHeaderView::mouseReleaseEvent;
};
struct TabBarAccess : QTabBar
{
    using QTabBar::mousePressEvent;
    using QTabBar::mouseReleaseEvent;
};

QMouseEvent copyOf(const QMouseEvent *event, QEvent::Type type)
{
    // Only the type differs from the received event: position, button and modifiers stay, so a
    // release lands on the spot of its press.
    return QMouseEvent(type, event->position(), event->scenePosition(), event->globalPosition(),
                       event->button(), event->buttons(), event->modifiers(),
                       QPointingDevice::primaryPointingDevice());
}

// The table's horizontal header under the press, or null.
QHeaderView *headerUnder(QTableView *table, const QPoint &global)
{
    const QList<QHeaderView *> headers = table->findChildren<QHeaderView *>();
    for (QHeaderView *header : headers) {
        if (!header->objectName().contains(headerMark))
            continue;
        // The press is known in global coordinates, so the header's rectangle is moved there
        // before the test.
        const QRect onScreen(header->mapToGlobal(QPoint(0, 0)), header->size());
        if (onScreen.contains(global))
            return header;
    }
    return nullptr;
}

} // namespace

FormEditor::FormEditor(QObject *parent, View *view, QWidget *window)
    : QObject(parent)
    , m_view(view)
    , m_windowGuard(window)
{
    // The picked node is held by a counted pointer; this connection lets go of it when the View
    // deletes the node.
    if (view)
        connect(view, &View::nodeDeleted, this, &FormEditor::removeNode);
}

FormEditor::~FormEditor()
{
    // The filter sits on the application, which may already be gone when the editor is destroyed
    // at exit.
    if (qApp)
        qApp->removeEventFilter(this);
    m_clickedNode = NodePointer();
}

void FormEditor::handleHeaderClicked(int section)
{
    m_clickedSection = section;
}

void FormEditor::currentPageChanged(int index)
{
    m_clickedPage = index;
}

void FormEditor::removeNode(const NodePointer &node)
{
    if (m_clickedNode && m_clickedNode == node)
        m_clickedNode = NodePointer();
}

bool FormEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The widget test also makes the static_cast below valid, since an application filter sees the
    // events of every kind of object.
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    // The edited window is gone: the filter takes itself out at the first press that follows.
    if (!m_windowGuard) {
        qApp->removeEventFilter(this);
        return false;
    }
    auto *pressed = static_cast<QWidget *>(watched);
    if (pressed->window() != m_windowGuard->window())
        return false;
    bool picked = false;
    // Picking replays clicks and runs node handlers, which may destroy this editor. The guard is
    // tested before a member is touched, and the result is kept in a local for the return.
    QPointer<FormEditor> self(this);
    const bool consumed = pickNode(static_cast<QMouseEvent *>(event), pressed, picked);
    if (picked && self && m_view && m_view->actionManager())
        m_view->actionManager()->performActionByName(selectAction);
    return consumed;
}

bool FormEditor::pickNode(QMouseEvent *event, QWidget *pressed, bool &picked)
{
    picked = false;
    // Cleared before any early return, so that a press that finds nothing does not leave the
    // previous choice behind.
    m_clickedNode = NodePointer();
    if (!m_view)
        return false;
    const QPoint global = event->globalPosition().toPoint();
    QWidget *under = QApplication::widgetAt(global);
    QWidget *target = pressed;
    // A press on a scroll area arrives at its viewport, which no node owns by itself; the header
    // or table is the viewport's parent.
    if (pressed->objectName() == viewportName) {
        QWidget *parent = pressed->parentWidget();
        auto *header = qobject_cast<QHeaderView *>(parent);
        if (header && header->objectName().contains(headerMark))
            target = header;
        else if (auto *table = qobject_cast<QTableView *>(parent))
            if (QHeaderView *found = headerUnder(table, global))
                target = found;
    }

    int id = -1;
    bool result = true;
    auto *header = qobject_cast<QHeaderView *>(target);
    auto *tabBar = qobject_cast<QTabBar *>(target);
    if (header && qobject_cast<QTableView *>(header->parentWidget())) {
        id = m_view->nodeIdOfWidget(header->parentWidget());
        const NodePointer owner = m_view->nodeById(id);
        if (auto *table = dynamic_cast<NTable *>(owner.get())) {
            m_clickedSection = -1;
            // The connection lives only for the replay: the slot runs inside the release handler,
            // and m_clickedSection can be read right after it.
            const QMetaObject::Connection link = connect(header, &QHeaderView::sectionClicked, this,
                                                         &FormEditor::handleHeaderClicked);
            // The header is given the press as it was received, on its own
            // coordinates: a click on a section reports that section.
            QMouseEvent press = copyOf(event, QEvent::MouseButtonPress);
            QMouseEvent release = copyOf(event, QEvent::MouseButtonRelease);
            (header->*&HeaderAccess::mousePressEvent)(&press);
            (header->*&HeaderAccess::mouseReleaseEvent)(&release);
            disconnect(link);
            // If no section reported a click, or the section has no column node, the table itself
            // is picked.
            const NodePointer column =
                m_clickedSection >= 0 ? table->columnNode(m_clickedSection) : NodePointer();
            id = column ? column->id() : owner->id();
        }
    } else if (tabBar && qobject_cast<WTabWidget *>(tabBar->parentWidget())) {
        auto *tabs = static_cast<WTabWidget *>(tabBar->parentWidget());
        id = m_view->nodeIdOfWidget(tabs);
        const NodePointer owner = m_view->nodeById(id);
        if (owner) {
            auto *folder = qobject_cast<NFolder *>(owner.get());
            m_clickedPage = -1;
            // The folder must not take the page change of the replay for one to act on; its slot
            // is connected again below.
            if (folder)
                disconnect(tabs, &QTabWidget::currentChanged, folder, &NFolder::setCurrentChanged);
            connect(tabBar, &QTabBar::currentChanged, this, &FormEditor::currentPageChanged);
            // The received press is used as it is and only the release is made up, so that the tab
            // bar is not left in a pressed state.
            QMouseEvent release = copyOf(event, QEvent::MouseButtonRelease);
            (tabBar->*&TabBarAccess::mousePressEvent)(event);
            (tabBar->*&TabBarAccess::mouseReleaseEvent)(&release);
            disconnect(tabBar, nullptr, this, nullptr);
            if (folder)
                connect(tabs, &QTabWidget::currentChanged, folder, &NFolder::setCurrentChanged);
            // A click on the tab that is already current emits no change, so the current index
            // stands in.
            const int page = m_clickedPage >= 0 ? m_clickedPage : tabBar->currentIndex();
            const QList<NodePointer> &children = owner->childNodes();
            // The page number is held within the children: with three children, page 5 picks the
            // child at 2.
            if (page >= 0 && !children.isEmpty())
                id = children.at(qMin(page, int(children.size()) - 1))->id();
            // Not consumed, so the press goes on to the tab bar.
            result = false;
        }
    } else {
        id = m_view->nodeIdOfWidget(target);
    }

    if (id == -1) {
        // Nothing was found directly: the nearest widget above the mouse position's widget that
        // belongs to a node wins.
        for (QWidget *w = under; w; w = w->parentWidget()) {
            QWidget *parent = w->parentWidget();
            // The vertical scroll bar of a main window's scroll view belongs to no element; going
            // further up would pick the window instead.
            if (w->objectName() == QLatin1String("qt_vbar") && parent &&
                parent->inherits("QScrollView") &&
                qobject_cast<WMainWindow *>(parent->parentWidget()))
                break;
            const int owner = m_view->nodeIdOfWidget(w);
            if (owner != -1) {
                id = owner;
                target = w;
                break;
            }
        }
    }
    if (id == -1)
        return false;
    QWidget *parent = target->parentWidget();
    // When the parent widget belongs to the same node, the outer one is used for the debug click
    // below.
    if (parent && m_view->nodeIdOfWidget(parent) == id)
        target = parent;

    const NodePointer node = m_view->nodeById(id);
    if (!node)
        return false;
    parent = target->parentWidget();
    // A debug click opened its view: taken, so that the widget does not
    // open it a second time.
    if (node->handleDebugClick(target, event) ||
        (parent && node->widget() == parent && node->handleDebugClick(parent, event)))
        return true;
    m_clickedNode = node;
    picked = true;
    return result;
}

// Folders and their pages.
#include "view/nodes/nfolder.h"

#include "common/logmessage.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/actions/actionnode.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/nodes/npage.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/styles/colornames.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/tables/nmatrix.h"
#include "view/tables/ntable.h"
#include "view/tables/ntablecolumn.h"
#include "view/widget/wgrid2.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wtabwidget.h"

#include <QApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTimerEvent>

#include <algorithm>
#include <climits>

namespace {

// Without a slash lastIndexOf() returns -1, so the slice starts at 0 and the whole name is kept.
// "src/view/nodes/nfolder.cpp" gives "nfolder.cpp".
QLatin1String sourceName(const char *path)
{
    const QLatin1String full(path);
    return full.sliced(full.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isSpacerItem(const NodePointer &node)
{
    return node && node->tag() == aui::tag::SpacerItem;
}

// The position among the preceding children that count: SpacerItems never
// (unless child is one), and with visibleOnly the hidden ones neither.
int tabPosition(const Node *folder, const NodePointer &child, bool visibleOnly)
{
    // For page A, a SpacerItem, hidden page B and page C, the position of C is 2, or 1 with
    // visibleOnly. A child that is not in the list gets the number of all counted siblings, which
    // is the end.
    const bool countSpacers = isSpacerItem(child);
    int position = 0;
    for (const NodePointer &sibling : folder->childNodes()) {
        if (sibling == child)
            break;
        if (!countSpacers && isSpacerItem(sibling))
            continue;
        if (visibleOnly && sibling->getHidden() != 0)
            continue;
        ++position;
    }
    return position;
}

// The end of the text of a field's line edit, -1 without one.
int endOfText(const NodePointer &node)
{
    // Each step may give null: the node need not be a form element, nor have a controller, nor a
    // line edit.
    auto *element = dynamic_cast<FormElement *>(node.get());
    FWidget *controller = element ? element->controller() : nullptr;
    const WLineEdit *edit = controller ? controller->wLineEdit() : nullptr;
    return edit ? int(edit->text().size()) : -1;
}

// A node counts as its own ancestor here, so selectPage() also finds a page that is itself the
// current node. A null node gives false.
bool isAncestorOf(const Node *ancestor, const Node *node)
{
    for (const Node *n = node; n; n = n->parentNode().get()) {
        if (n == ancestor)
            return true;
    }
    return false;
}

} // namespace

// Takes the largest width and height, not the sum, because the children share one place: visible
// children of 10 x 4 and 6 x 8 give 10 x 8. The result is at least 1 x 1.
QSize visibleChildrenSpan(const Node *node)
{
    // The cast lets const callers fill the cache on first use. A negative value means "not
    // computed", so after a change of a child's size or visibility the cache must be made negative
    // again, or the old span stays.
    auto *self = const_cast<Node *>(node);
    if (self->layoutCacheWidth() < 0 || self->layoutCacheHeight() < 0) {
        int width = 1;
        int height = 1;
        for (const NodePointer &child : node->childNodes()) {
            if (child->isHidden())
                continue;
            width = std::max(width, child->effectiveGridWidth());
            height = std::max(height, child->effectiveGridHeight());
        }
        self->setLayoutCache(width, height);
    }
    return QSize(self->layoutCacheWidth(), self->layoutCacheHeight());
}

// --- NFolder ---

NFolder::NFolder(View *view, const NodePointer &parent, int id)
    : AuiFolder(view, parent, id)
{}

NFolder::~NFolder() = default;

// Null before createView() and when the widget is of another kind; callers have to test it.
QTabWidget *NFolder::tabWidget() const
{
    return qobject_cast<QTabWidget *>(widget());
}

// Timers, pending action and signal go before the base class removes the folder. A tab change or
// timer during the removal would otherwise still select a page or perform an action.
void NFolder::removing()
{
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    TimerManager::stopTimer(timers, m_showTimer);
    TimerManager::stopTimer(timers, m_reconnectTimer);
    TimerManager::stopTimer(timers, m_actionTimer);
    m_pendingAction = nullptr;
    if (QTabWidget *tabs = tabWidget())
        disconnect(tabs, &QTabWidget::currentChanged, this, &NFolder::setCurrentChanged);
    AuiFolder::removing();
}

void NFolder::attributeChanged(const char *name, const QString &value)
{
    QTabWidget *tabs = tabWidget();
    // QTabWidget learns of a tab change from its tab bar's signal. With the bar blocked, an
    // attribute change cannot reach setCurrentChanged() that way. QSignalBlocker accepts null.
    const QSignalBlocker blocker(tabs ? tabs->tabBar() : nullptr);
    AuiFolder::attributeChanged(name, value);
}

// The folder is never narrower than its widest visible page, even if its own attribute asks for
// less.
int NFolder::effectiveGridWidth() const
{
    return std::max(AuiFolder::effectiveGridWidth(), visibleChildrenSpan(this).width());
}

int NFolder::effectiveGridHeight() const
{
    return std::max(AuiFolder::effectiveGridHeight(), visibleChildrenSpan(this).height());
}

void NFolder::createView()
{
    const NodePointer &parent = parentNode();
    QWidget *parentWidget = parent ? parent->widget() : nullptr;
    auto *tabs = new WTabWidget(parentWidget);
    tabs->setObjectName(qaObjectName());
    // Neither the tab widget nor its bar takes the keyboard focus, so a click on a tab does not
    // pull it away from the current field. selectPage() decides where it goes.
    tabs->setFocusPolicy(Qt::NoFocus);
    setWidget(tabs);
    // Over a parent with a fully transparent window colour, the folder takes the application's
    // colour, so that it does not inherit the transparency.
    if (parentWidget && parentWidget->palette().color(QPalette::Window).alpha() == 0) {
        QPalette palette = tabs->palette();
        palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
        tabs->setPalette(palette);
    }
    QString position;
    styleAttribute(position, StyleAttribute::position, nullptr);
    // An unset or unknown position puts the tabs on top.
    tabs->setTabPosition(position == QLatin1String("bottom")  ? QTabWidget::South
                         : position == QLatin1String("left")  ? QTabWidget::West
                         : position == QLatin1String("right") ? QTabWidget::East
                                                              : QTabWidget::North);
    // Both are watched: the presses on tabs arrive at the bar, others at the tab widget itself.
    // eventFilter() tells them apart.
    tabs->installEventFilter(this);
    tabs->tabBar()->installEventFilter(this);
    connect(tabs, &QTabWidget::currentChanged, this, &NFolder::setCurrentChanged);
    tabs->tabBar()->setObjectName(QStringLiteral("tab control"));
    tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
}

void NFolder::insertChildWidget(const NodePointer &child, int)
{
    auto *page = dynamic_cast<NPage *>(child.get());
    QTabWidget *tabs = tabWidget();
    // laidOut makes a second call for the same child harmless.
    if (!child || child->flags().laidOut || !tabs)
        return;
    // Qt runs the filter installed last first. Installing it again puts this folder ahead of
    // filters added in the meantime.
    tabs->removeEventFilter(this);
    tabs->installEventFilter(this);
    QWidget *pageWidget = child->widget();
    if (page && pageWidget && page->getHidden() == 0 && tabs->indexOf(pageWidget) < 0) {
        // This position counts hidden siblings although they have no tab. With A shown and B
        // hidden, C gets 2 while there is one tab; insertTab() appends when the index lies past
        // the end.
        tabs->insertTab(tabPosition(this, child, false), pageWidget, page->getText());
        if (getHidden() == 0 && !tabs->isVisible())
            show();
        // Tooltip and icon belong to the tab, and NPage drops them while its tabIndex() is -1.
        // They are therefore announced again once the tab exists.
        page->notifyComment();
        page->notifyImage();
        page->applyStyle(nullptr);
    }
    if (pageWidget) {
        const QString comment = page ? page->getComment() : QString();
        const QString text = page ? page->getText() : QString();
        // The tab text names the page for assistive tools; a page without text falls back to its
        // comment.
        const QString name = text.isEmpty() ? comment : text;
        QString trace =
            QStringLiteral(" %1:%2 - %3")
                .arg(sourceName(__FILE__), QString::number(__LINE__), pageWidget->objectName());
        if (!name.isEmpty())
            trace += QStringLiteral(" - accessibleName: '%1'").arg(name);
        if (!comment.isEmpty())
            trace += QStringLiteral(" - accessibleDescription: '%1'").arg(comment);
        ConnectionHost::instance()->writeLog(
            LogMessage(LogMessage::Accessibility, LogMessage::Lowest, QStringLiteral("-1"), trace));
        pageWidget->setAccessibleName(name);
        pageWidget->setAccessibleDescription(comment);
    }
    // Set even if no tab was made, for example for a hidden page. Such a page gets its tab later
    // from showPage().
    child->flags().laidOut = true;
}

// Sets the font of the tab bar alone; the pages set theirs in NPage::applyFont(). A null state is
// passed on as -1.
void NFolder::applyFont(int *state)
{
    if (QTabWidget *tabs = tabWidget())
        applyStyleFont(tabs->tabBar(), state ? *state : -1);
}

// Reports the first child that is not hidden and stops there, as one page shows at a time. With
// all children hidden nothing is emitted.
void NFolder::afterChildrenBuilt()
{
    for (const NodePointer &child : childNodes()) {
        if (!child->isSetHidden() || child->getHidden() == 0) {
            emit checkVisibility(child->widget());
            return;
        }
    }
}

bool NFolder::applyPixmap(const QPixmap &pixmap)
{
    if (QTabWidget *tabs = tabWidget()) {
        setBackgroundPixmap(tabs->tabBar(), pixmap);
        setBackgroundPixmap(tabs, pixmap);
    }
    return true;
}

void NFolder::restoreConnections()
{
    // setCurrentPageWidget() cuts this connection for a while. Qt::UniqueConnection keeps a
    // repeated call from connecting twice, which would handle each tab change twice.
    if (QTabWidget *tabs = tabWidget())
        connect(tabs, &QTabWidget::currentChanged, this, &NFolder::setCurrentChanged,
                Qt::UniqueConnection);
}

void NFolder::setCurrentChanged(int index)
{
    QTabWidget *tabs = tabWidget();
    const NodePointer enclosing = window();
    const auto *main = enclosing ? qobject_cast<WMainWindow *>(enclosing->widget()) : nullptr;
    // Changes are ignored until the first show has settled and while the main window is being
    // shown, so that building the form selects no page. On a signal the index already is the
    // current one, which counts as "same" and leaves the focus alone; after a shortcut it counts
    // as a real move, and the focus follows.
    if (tabs && !flags().removed && m_shownOnce && !(main && main->isInShowProcess()))
        selectPage(tabs->widget(index), index == tabs->currentIndex() && !m_shortcutSeen);
    m_shortcutSeen = false;
}

NPage *NFolder::pageOfWidget(QWidget *pageWidget) const
{
    if (!pageWidget)
        return nullptr;
    // Searches from the last child backwards. If the child that owns the widget is not a page, the
    // result is null.
    const QList<NodePointer> &children = childNodes();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if ((*it)->widget() == pageWidget)
            return dynamic_cast<NPage *>(it->get());
    }
    return nullptr;
}

// Brings the focus to a node in the way its kind needs. BeforePageAction prepares the current node
// for the page's action, ChosenInPage enters a newly shown page, and KeepCurrent gives the focus
// back to the node that had it. Kinds without a branch get the focus for KeepCurrent alone.
void NFolder::focusByKind(const NodePointer &node, FocusMove move)
{
    View *own = view();
    if (!node || !own)
        return;
    const char *kind = node->tag();
    if (kind == aui::tag::FormField) {
        if (move == ChosenInPage)
            node->takeFocus();
        // A chosen field first tries to become the current node directly. The request, with the
        // cursor behind its last character, follows only if that did not make it current; the
        // other moves send it every time.
        if (move != ChosenInPage || node != own->currentNode()) {
            if (auto *element = dynamic_cast<FormElement *>(node.get()))
                element->requestFocus(endOfText(node));
        }
    } else if (kind == aui::tag::TableColumn) {
        // The table shows the column's cell of the current row, and the
        // runtime hears of that cell.
        auto *column = dynamic_cast<NTableColumn *>(node.get());
        if (NTable *table = column ? column->table() : nullptr) {
            // Holds the table while takeFocus() and the cell change run.
            const NodePointer keep(table);
            table->takeFocus();
            // Turns the row of the whole list into the row on screen: current row 12 at offset 10
            // gives 2. A negative offset counts as 0, and a current row above the visible part
            // gives row 0.
            const int row = std::max(0, table->getCurrentRow() - std::max(0, table->getOffset()));
            table->setCurrentCellFromView(row, column->columnIndex(), -1);
        }
    } else if (kind == aui::tag::Matrix) {
        auto *matrix = dynamic_cast<NMatrix *>(node.get());
        const NodePointer value = matrix ? matrix->currentValue() : NodePointer();
        if (auto *element = dynamic_cast<FormElement *>(value.get()))
            element->requestFocus(-1);
    } else if (move == BeforePageAction) {
        // Only a field, a column or a screen array is prepared for the
        // page's action.
    } else if (kind == aui::tag::Button) {
        // The field being left is asked to validate its value before the runtime gets the focus
        // event with the button's id. The reverse order would announce the button while the old
        // value is still unchecked.
        const NodePointer &current = own->currentNode();
        if (current && current != node)
            current->askForValueValidation(true);
        if (own->controllerUI() && own->userInterfaceNode())
            own->controllerUI()->addConfigureEvent(own->userInterfaceNode(), aui::attr::focus,
                                                   QString::number(node->id()), true);
    } else if (move == KeepCurrent) {
        node->takeFocus();
    }
}

void NFolder::selectPage(QWidget *pageWidget, bool sameAsCurrent)
{
    // showInFolder() below changes the current tab, whose signal leads back here through
    // setCurrentChanged(). The flag ends that inner call.
    if (m_selecting)
        return;
    m_selecting = true;
    // Keeps the folder alive to the end of the call. It is declared before the scope guard and so
    // released after it, which means the guard still writes to a living object.
    const NodePointer self(this);
    const auto done = qScopeGuard([this] {
        m_selecting = false;
        m_shortcutSeen = false;
    });
    NPage *page = pageOfWidget(pageWidget);
    View *own = view();
    if (!page || !own)
        return;
    // Holds the page too, since the focus changes below may remove nodes.
    const NodePointer pagePointer(page);
    // A table whose geometry did not change gets no resize on the switch,
    // yet the runtime must hear its page size for the page now shown.
    for (const NodePointer &node : page->childrenByTag(aui::tag::Table, true)) {
        if (auto *table = dynamic_cast<NTable *>(node.get()))
            table->scheduleRefresh();
    }
    // Without a current node, the root of the user interface stands in as the starting point.
    NodePointer current = own->currentNode();
    if (!current)
        current = own->userInterfaceNode();

    bool focusHandled = false;
    if (page->isSetAction() && own->actionManager()) {
        const ActionNodePointer action =
            own->actionManager()->findAction(page->identifierName(), page->window());
        if (page->getHidden() == 0 && action && action->isPerformable()) {
            // Lets a field, column or matrix settle before the action is performed.
            if (current)
                focusByKind(current, BeforePageAction);
            TimerManager *timers = own->timerManager();
            TimerManager::stopTimer(timers, m_actionTimer);
            // The action is not performed here but when the timer fires. A further page change
            // within the delay restarts the timer and replaces the action, so quick clicks through
            // several tabs perform just the last one.
            m_pendingAction = NodePointer(action.get());
            m_actionTimer =
                TimerManager::startTimer(timers, this, PageActionDelay, __FILE__, __LINE__);
            // With an action on its way, no focus is moved here.
            focusHandled = true;
        }
    }
    if (!focusHandled && !sameAsCurrent && current) {
        if (isAncestorOf(page, current.get()))
            current->takeFocus();
        // The nearest folder around the current node that also holds the
        // page: the user moved between two of its pages or inside one.
        NFolder *common = nullptr;
        for (NodePointer n = current; n; n = n->parentNode()) {
            auto *folder = dynamic_cast<NFolder *>(n.get());
            // Example: in nested folders the current field lies on page 1 of the outer folder and
            // page 2 of it is selected. The inner folder does not hold page 2, so the walk goes on
            // up to the outer one.
            if (folder && folder->tabWidget() && folder->tabWidget()->isAncestorOf(pageWidget)) {
                common = folder;
                break;
            }
        }
        // Gives the child of the common folder that contains the node. Two different results mean
        // that the user really went to another page; equal ones mean a move within the same page.
        const auto pageIn = [common](const Node *node) -> const Node * {
            for (const Node *n = node; n; n = n->parentNode().get()) {
                if (n->parentNode().get() == common)
                    return n;
            }
            return nullptr;
        };
        if (common && pageIn(current.get()) != pageIn(page)) {
            // The candidate of smallest positive tab index, first in order.
            NodePointer chosen;
            // The list is a stack, with the next node at its end. Pushing children in reverse
            // makes the walk follow the order of the form, without recursion.
            QList<NodePointer> pending = page->childNodes();
            std::reverse(pending.begin(), pending.end());
            while (!pending.isEmpty()) {
                const NodePointer node = pending.takeLast();
                bool qualifies = false;
                if (node->hasTabIndex()) {
                    // Nodes with an "active" attribute are judged by it. Buttons without one are
                    // judged by what is on screen: not hidden and with an enabled widget.
                    if (node->hasActive())
                        qualifies = node->getActive();
                    else if (node->tag() == aui::tag::Button)
                        qualifies =
                            !node->isHidden() && node->widget() && node->widget()->isEnabled();
                }
                if (qualifies) {
                    const int index = node->getTabIndex();
                    // The strict comparison keeps the earlier node on a tie: of the indexes 3, 0,
                    // 2, 2 the first 2 wins. Zero, negative values and those from 32767 on are
                    // passed over.
                    if (index > 0 && index < 32767 && (!chosen || index < chosen->getTabIndex()))
                        chosen = node;
                    // A qualifying node is not searched further; the children of other nodes are.
                    continue;
                }
                const QList<NodePointer> &children = node->childNodes();
                for (auto it = children.crbegin(); it != children.crend(); ++it)
                    pending.append(*it);
            }
            if (chosen) {
                focusByKind(chosen, ChosenInPage);
            } else {
                // A page with nothing to enter takes the widget focus itself, and its tab is made
                // current at once.
                setWidgetFocus(pageWidget, Qt::OtherFocusReason, __FILE__, __LINE__);
                if (page->getHidden() == 0 && tabWidget())
                    tabWidget()->setCurrentWidget(pageWidget);
            }
        } else {
            focusByKind(current, KeepCurrent);
        }
    }
    emit checkVisibility(pageWidget);
    // Makes the tab current if nothing above has done so, while m_selecting still holds back the
    // signal. A hidden page stays hidden.
    page->showInFolder();
}

void NFolder::setCurrentPageWidget(QWidget *pageWidget)
{
    QTabWidget *tabs = tabWidget();
    if (!tabs || !pageWidget || tabs->currentWidget() == pageWidget)
        return;
    // Changes the tab on behalf of the program, not the user. With the signal connected,
    // selectPage() would run and could perform the page's action or move the focus.
    disconnect(tabs, &QTabWidget::currentChanged, this, &NFolder::setCurrentChanged);
    tabs->setCurrentWidget(pageWidget);
    // Gives the focus back to the current node after the switch. If that node is this very page,
    // its takeFocus() ends at the test above, as the widget is now current.
    if (View *own = view(); own && own->currentNode())
        own->currentNode()->takeFocus();
    emit checkVisibility(pageWidget);
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    TimerManager::stopTimer(timers, m_reconnectTimer);
    // The signal is connected again from the event loop, after the present call chain has ended. A
    // second call before that restarts the timer.
    m_reconnectTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
}

void NFolder::showPage(NPage *page)
{
    QTabWidget *tabs = tabWidget();
    QWidget *pageWidget = page ? page->widget() : nullptr;
    if (!tabs || !pageWidget)
        return;
    // Counterpart of hidePage(), which hides a folder that has lost its last tab.
    if (tabs->count() == 0)
        show();
    if (tabs->indexOf(pageWidget) < 0) {
        // Hidden siblings have no tab and are left out: behind shown A and hidden B, page C goes
        // to index 1.
        tabs->insertTab(tabPosition(this, NodePointer(page), true), pageWidget, page->getText());
        page->notifyImage();
        page->notifyComment();
        // Title colour, icon and tooltip are kept per tab and were lost with the old one, so they
        // are set anew.
        page->applyFont(nullptr);
    }
}

void NFolder::hidePage(NPage *page)
{
    QTabWidget *tabs = tabWidget();
    QWidget *pageWidget = page ? page->widget() : nullptr;
    if (!tabs || !pageWidget)
        return;
    {
        // Removing a tab makes another one current. The block keeps that from counting as a choice
        // of the user.
        const QSignalBlocker blocker(tabs->tabBar());
        const int index = tabs->indexOf(pageWidget);
        if (tabs->currentWidget() == pageWidget) {
            tabs->removeTab(index);
            // As the signal is blocked, the page that moves up is shown explicitly. After the last
            // tab there is no current widget, and pageOfWidget() returns null.
            if (NPage *shown = pageOfWidget(tabs->currentWidget()))
                shown->show();
        } else {
            // A page that is not current is hidden first and then loses its tab, if it has one:
            // index is -1 when it was never inserted.
            pageWidget->hide();
            if (index >= 0)
                tabs->removeTab(index);
        }
    }
    if (tabs->count() == 0)
        hide();
}

int NFolder::visiblePageCount() const
{
    int count = 0;
    for (const NodePointer &child : childNodes()) {
        if (child->getHidden() == 0)
            ++count;
    }
    return count;
}

void NFolder::showNextPage()
{
    QTabWidget *tabs = tabWidget();
    if (!tabs)
        return;
    int index = tabs->currentIndex() + 1;
    // Wraps round: with three visible pages, index 2 leads to 3 and so back to 0.
    if (index == visiblePageCount())
        index = 0;
    // Called directly, before the tab changes. The index thus differs from the current one, and
    // selectPage() treats it as a real move that takes the focus along.
    setCurrentChanged(index);
    // Covers the case where setCurrentChanged() ignored the change; if the page is already current
    // this does nothing.
    if (auto *page = pageOfWidget(tabs->widget(index)))
        page->showInFolder();
}

void NFolder::showPreviousPage()
{
    QTabWidget *tabs = tabWidget();
    if (!tabs)
        return;
    const int current = tabs->currentIndex();
    // From the first of three pages this gives 3 - 1 = 2, the last one.
    const int index = (current == 0 ? visiblePageCount() : current) - 1;
    setCurrentChanged(index);
    if (auto *page = pageOfWidget(tabs->widget(index)))
        page->showInFolder();
}

// A current window that is being removed counts as none, so the answer is then false. Without a
// user interface node there is nothing to compare with, and the answer is true.
bool NFolder::windowIsCurrent()
{
    View *own = view();
    auto *root = own ? dynamic_cast<NUserInterface *>(own->userInterfaceNode().get()) : nullptr;
    if (!root)
        return true;
    NodePointer current = root->currentWindowNode();
    if (current && (current->flags().removed || current->flags().beingRemoved))
        current = nullptr;
    return current && current == window();
}

bool NFolder::eventFilter(QObject *watched, QEvent *event)
{
    QTabWidget *tabs = tabWidget();
    // Other watched objects, and events before the tab widget exists, go to the base class.
    if (!tabs || (watched != tabs && watched != tabs->tabBar()))
        return AuiFolder::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (handleDebugClick(static_cast<QWidget *>(watched), mouse))
            return true;
        // A click in a window that is not the current one is swallowed, so its tabs do not react.
        if (!windowIsCurrent())
            return true;
        if (watched == tabs->tabBar()) {
            // The position is relative to the watched widget, here the bar, as tabAt() expects. A
            // click beside the tabs gives -1.
            const int index = tabs->tabBar()->tabAt(mouse->position().toPoint());
            // A click on the current tab still runs selectPage(), so the page's action is
            // performed again while the focus stays where it is.
            if (index >= 0)
                selectPage(tabs->widget(index), index == tabs->currentIndex());
        }
        // Tabs change through the selection, never the tab bar's own way.
        return true;
    }
    case QEvent::Show:
        // Each show event before the first settling restarts the timer, so the delay counts from
        // the last of them. Until it fires, setCurrentChanged() ignores tab changes.
        if (!m_shownOnce) {
            TimerManager *timers = view() ? view()->timerManager() : nullptr;
            TimerManager::stopTimer(timers, m_showTimer);
            m_showTimer =
                TimerManager::startTimer(timers, this, ShowSettleDelay, __FILE__, __LINE__);
        }
        break;
    case QEvent::Shortcut:
        // The event goes on to the tab bar, which then changes the tab; setCurrentChanged() reads
        // the flag and clears it.
        m_shortcutSeen = true;
        break;
    default:
        break;
    }
    return AuiFolder::eventFilter(watched, event);
}

void NFolder::timerEvent(QTimerEvent *event)
{
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    const int id = event->timerId();
    // The test against 0 keeps a timer field that is not in use from matching.
    if (id == m_showTimer && id != 0) {
        TimerManager::stopTimer(timers, m_showTimer);
        m_shownOnce = true;
    } else if (id == m_reconnectTimer && id != 0) {
        TimerManager::stopTimer(timers, m_reconnectTimer);
        restoreConnections();
    } else if (id == m_actionTimer && id != 0) {
        TimerManager::stopTimer(timers, m_actionTimer);
        // The member is emptied before the action runs, because performing it may select another
        // page, which stores a new pending action.
        const NodePointer action = std::exchange(m_pendingAction, NodePointer());
        // The action or the folder may have gone meanwhile.
        auto *node = dynamic_cast<ActionNode *>(action.get());
        if (node && !node->flags().removed && !flags().removed)
            node->perform();
    } else {
        AuiFolder::timerEvent(event);
    }
}

// --- NPage ---

NFolder *NPage::folder() const
{
    return dynamic_cast<NFolder *>(parentNode().get());
}

// Is -1 for a page that has no tab at present, such as a hidden one. Callers use this to skip tab
// changes.
int NPage::tabIndex() const
{
    const NFolder *owner = folder();
    const QTabWidget *tabs = owner ? owner->tabWidget() : nullptr;
    return tabs && widget() ? tabs->indexOf(widget()) : -1;
}

// Does nothing for a hidden page or one already current, so repeated calls cause no further tab
// signals.
void NPage::showInFolder()
{
    const NFolder *owner = folder();
    QTabWidget *tabs = owner ? owner->tabWidget() : nullptr;
    if (tabs && widget() && tabs->currentWidget() != widget() && getHidden() == 0)
        tabs->setCurrentWidget(widget());
}

void NPage::removing()
{
    // The action registered in createView() is withdrawn while the page still has its attributes
    // and view.
    if (isSetAction() && view() && view()->actionManager())
        view()->actionManager()->unregisterActionView(NodePointer(this));
    AuiPage::removing();
}

void NPage::attributeChanged(const char *name, const QString &value)
{
    const NFolder *owner = folder();
    QTabWidget *tabs = owner ? owner->tabWidget() : nullptr;
    const int index = tabIndex();
    if (name == aui::attr::text) {
        // Without a tab the text is not lost: insertTab() gets it from getText() when the page is
        // shown.
        if (tabs && index >= 0)
            tabs->setTabText(index, value);
    } else if (name == aui::attr::hidden) {
        AuiPage::attributeChanged(name, value);
    } else if (name == aui::attr::image) {
        // The picture does not go on the tab here; setPixmap() receives it with apply false and
        // sets it as the tab's icon.
        if (view() && view()->pixMapFactory())
            view()->pixMapFactory()->requestPixmap(NodePointer(this), value, false, false);
    } else if (name == aui::attr::comment) {
        if (tabs && index >= 0)
            tabs->setTabToolTip(index, value);
    }
}

// The name under which selectPage() looks up the page's action; empty if the page has none.
QString NPage::identifierName() const
{
    return isSetAction() ? getAction() : QString();
}

// For a page, taking the focus means becoming the current tab. The folder does this without
// performing the page's action.
void NPage::takeFocus()
{
    if (NFolder *owner = folder())
        owner->setCurrentPageWidget(widget());
}

QWidget *NPage::layoutWidget() const
{
    return m_pageGrid.data();
}

bool NPage::setPixmap(const QPixmap &pixmap, const QString &, bool apply, Node::pixmapType)
{
    // With apply the picture becomes the page's background, and a null one is ignored. Otherwise
    // it is the tab's icon, where a null picture clears the icon.
    if (apply) {
        if (widget() && !pixmap.isNull())
            applyPixmap(pixmap);
        return true;
    }
    const NFolder *owner = folder();
    QTabWidget *tabs = owner ? owner->tabWidget() : nullptr;
    if (const int index = tabIndex(); tabs && index >= 0)
        tabs->setTabIcon(index, QIcon(pixmap));
    return true;
}

void NPage::show()
{
    if (!flags().showScheduling) {
        // Works on a copy of the list, so that a child's show() may change the original.
        const QList<NodePointer> children = childNodes();
        for (const NodePointer &child : children) {
            if (!child->isHidden())
                child->show();
        }
    }
    // The tab must exist before showWidget(), which acts only if this page is the folder's current
    // one.
    if (NFolder *owner = folder())
        owner->showPage(this);
    showWidget();
}

void NPage::hide()
{
    if (!flags().showScheduling) {
        const QList<NodePointer> children = childNodes();
        for (const NodePointer &child : children)
            child->hide();
    }
    // The folder removes the tab first and moves another page up, so hiding the widget leaves no
    // empty current tab.
    if (NFolder *owner = folder())
        owner->hidePage(this);
    hideWidget();
}

void NPage::showWidget()
{
    const NFolder *owner = folder();
    const QTabWidget *tabs = owner ? owner->tabWidget() : nullptr;
    QWidget *own = widget();
    // A page behind another one is not shown here, or it would cover the current page.
    if (tabs && own && tabs->currentWidget() == own) {
        own->show();
        own->raise();
    }
}

void NPage::insertChildWidget(const NodePointer &child, int)
{
    QWidget *childWidget = child ? child->widget() : nullptr;
    // A child without a widget is not marked as laid out, so a later call can still place it.
    if (!child || child->flags().laidOut || !childWidget || !m_pageGrid)
        return;
    // A page has a single cell. More than one child would lie on top of each other, which is why
    // visibleChildrenSpan() takes the maximum.
    m_pageGrid->addWidget(childWidget, 0, 0);
    child->flags().laidOut = true;
}

void NPage::createView()
{
    NFolder *owner = folder();
    auto *grid = new WGrid2(owner ? owner->widget() : nullptr, qaObjectName(), QString());
    grid->setAcceptDrops(true);
    m_pageGrid = grid;
    setWidget(grid);
    const QString mode = layoutSpacingMode(window(), nullptr);
    if (QGridLayout *layout = grid->getGridLayout()) {
        applyLayoutSpacing(layout, mode);
        // The margin is 3 pixels unless the spacing mode names "system", for the style's own
        // value, or "minimal", for 1. "system" is tested first and wins if both occur.
        int margin = 3;
        if (mode.contains(QLatin1String("system"), Qt::CaseInsensitive))
            margin = grid->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
        else if (mode.contains(QLatin1String("minimal"), Qt::CaseInsensitive))
            margin = 1;
        layout->setContentsMargins(margin, margin, margin, margin);
    }
    grid->setEnabled(true);
    if (isSetAction() && view() && view()->actionManager())
        view()->actionManager()->registerActionView(NodePointer(this));
    // Requests the icon explicitly, since the image may have been set before there was a page
    // widget.
    if (isSetImage())
        attributeChanged(aui::attr::image, getImage());
}

void NPage::applyFont(int *state)
{
    applyStyleFont(m_pageGrid, state ? *state : -1);
    const NFolder *owner = folder();
    QTabWidget *tabs = owner ? owner->tabWidget() : nullptr;
    const StyleRegistry *registry = view() ? view()->styleRegistry() : nullptr;
    const int index = tabIndex();
    // The title colour belongs to a tab index, so a page without a tab is skipped; showPage()
    // calls this again after inserting it.
    if (!tabs || !registry || index < 0)
        return;
    const QString color =
        registry->lookup(StyleAttribute::textColor, "Page::title", styleName(), 0, nullptr);
    tabs->tabBar()->setTabTextColor(index, colorFromName(color));
}

bool NPage::applyPixmap(const QPixmap &pixmap)
{
    // The picture is kept in any case and painted now only if the page is visible.
    m_background = pixmap;
    m_hasBackground = true;
    if (m_pageGrid && m_pageGrid->isVisible())
        setBackgroundPixmap(m_pageGrid, pixmap);
    return true;
}

// The page grows with its widest visible child; its own attribute is the lower limit. The folder
// in turn takes the widest of its pages.
int NPage::effectiveGridWidth() const
{
    return std::max(AuiPage::effectiveGridWidth(), visibleChildrenSpan(this).width());
}

int NPage::effectiveGridHeight() const
{
    return std::max(AuiPage::effectiveGridHeight(), visibleChildrenSpan(this).height());
}

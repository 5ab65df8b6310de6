// The render pass of a View: after each parsed runtime message it builds the
// widgets of new nodes, installs menus, hands the focus over, reports field
// changes, shows pending messages, resumes pasting, queues windows for
// showing and starts deferred work.
#include "view/core/view.h"

#include "common/timermanager.h"
#include "connection/connection.h"
#include "connection/connectionbackend.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "view/actions/actionframe.h"
#include "view/actions/actionmanager.h"
#include "view/actions/localactionmanager.h"
#include "view/actions/nstartmenu.h"
#include "view/actions/ntoolbar.h"
#include "view/actions/ntopmenu.h"
#include "view/core/auivocabulary.h"
#include "view/core/pastebuffer.h"
#include "view/core/showscheduler.h"
#include "view/core/widgetfocus.h"
#include "view/fields/fwebcontainer.h"
#include "view/nodes/mdimanager.h"
#include "view/nodes/nform.h"
#include "view/nodes/nmessage.h"
#include "view/nodes/npage.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/nodes/statusbar.h"
#include "view/styles/styleregistry.h"
#include "view/tables/ndragdropinfo.h"
#include "view/tables/nmatrix.h"
#include "view/tables/ntable.h"
#include "view/tables/valuecontainernode.h"
#include "view/widget/ovwebengineview.h"
#include "view/widget/wtabledrag.h"
#include "view/widget/wtoolbar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>

#include <limits>

namespace {

// Re-runs the attribute's change with its current value, as the element
// classes' notify accessors do: the widget shows the runtime's state again.
void reapply(const NodePointer &node, const char *name)
{
    // A missing node or an attribute that was not set is skipped, so no empty value is pushed into
    // the widget.
    if (!node || !node->isAttributeSet(name))
        return;
    QString value;
    node->getAttribute(value, name);
    node->attributeChanged(name, value);
}

// A null node counts as no display array, so callers can pass the result of containerOfValue
// unchecked.
bool isDisplayArray(const NodePointer &node)
{
    return node && node->effectiveDialogType() == QLatin1String("DisplayArray");
}

// The container of a Value: its ValueList's parent (a TableColumn or Matrix).
NodePointer containerOfValue(const NodePointer &value)
{
    // Both steps up may meet null, and either one gives a null container: a null value, a value
    // without a list, or a list without a parent.
    const NodePointer &list = value ? value->parentNode() : NodePointer();
    return list ? list->parentNode() : NodePointer();
}

// The Value of the current row among the displayed ones. Row and offset
// come from the runtime: their difference is taken without overflow.
NodePointer currentCell(const ValueContainerNode *values, const Node *owner)
{
    if (!values || !owner)
        return {};
    // With current row 12 and offset 10 the index is 2, the third displayed Value. With row 3 and
    // offset 10 it is -7, and the result is a null node. Both numbers are widened before the
    // subtraction, so the range test below sees the true difference before it is narrowed to int.
    const qint64 row = qint64(owner->getCurrentRow()) - owner->getOffset();
    return row >= 0 && row <= std::numeric_limits<int>::max() ? values->valueAt(int(row))
                                                              : NodePointer();
}

// Whether a Value is its container's current cell.
bool isCurrentCell(const NodePointer &value)
{
    const NodePointer container = containerOfValue(value);
    if (!container)
        return false;
    // A column does not carry the current row itself: row and offset are read from the table above
    // it. Any other container, such as a Matrix, is its own owner.
    const NodePointer owner =
        container->tag() == aui::tag::TableColumn ? container->parentNode() : container;
    auto *values = dynamic_cast<ValueContainerNode *>(container.get());
    if (!owner || !values)
        return false;
    // This compares node identity, not contents. When the current row lies outside the displayed
    // rows, currentCell gives null, which cannot equal the value here, because a null value has
    // already left through the container test.
    return currentCell(values, owner.get()) == value;
}

NUserInterface *asUserInterface(const NodePointer &node)
{
    return dynamic_cast<NUserInterface *>(node.get());
}

} // namespace

// Runs the numbered steps in a fixed order over shared members. The old node is read before
// m_CurrentNode changes, widgets are built before menus and focus need them, and pointer marks are
// used before they are cleared. Message display and the sending to web containers can end the
// View, so the code after them checks a guard first. An open View needs its root node by the time
// this is called.
void View::render()
{
    // 1. Nothing for a closed View.
    if (isClosed())
        return;
    // The pass keeps to the root it began with, even if m_UserInterface is set anew by something
    // it calls.
    const NodePointer ui = m_UserInterface;
    NUserInterface *root = asUserInterface(ui);
    // Taken now because step 23 empties m_Messages, and step 24 must still know whether a message
    // was waiting when the pass began.
    const qsizetype messagesAtStart = m_Messages.size();

    // 2. The new current node: the one the runtime's "focus" names.
    QString focus;
    ui->getAttribute(focus, aui::attr::focus);
    bool numeric = false;
    // Text that is empty or not a number and an id without a node both end at the root, so the
    // later steps can use the current node without a null test.
    const int focusId = focus.toInt(&numeric);
    NodePointer current = numeric ? m_NodesById.value(focusId) : NodePointer();
    if (!current)
        current = ui;

    // 3. The old current node.
    const NodePointer old = m_CurrentNode;
    // Read before anything is built, so that step 12 can notice a dialog type that changes during
    // this pass while the current node stays the same.
    const QString oldDialogType = old ? old->effectiveDialogType() : QString();
    if (old && old->widget())
        clearFocusGivenMark(old->widget());
    // Set before the build phase, so code reached from buildView that asks for the current node
    // already gets the new one.
    m_CurrentNode = current;

    // 4. Build phase.
    processToBeRendered(false);

    // 5. A finished View only recomputes its current node.
    if (m_Flags.finished) {
        // The build loop stops as soon as it sees the finished flag, so a View that was finished
        // before this pass builds nothing. Menu requests, pointer marks and messages stay
        // untouched.
        removeReplacedRoots();
        return;
    }

    // 6-8. Menus.
    const int refresh = std::exchange(m_MenuRefresh, 0);
    // A general refresh drops the queue of single windows, whatever its kind. The request was
    // reset to 0 before the work starts, so one that is raised during installation is kept for the
    // next pass.
    if (refresh != 0) {
        m_MenuInstallQueue.clear();
        // Kinds 3 and 4 both install the two sorts of menu and differ only in their order: 3 puts
        // the start menus first, 4 the top menus.
        if (refresh == 1) {
            installStartMenus();
        } else if (refresh == 2) {
            installTopMenus();
        } else if (refresh == 3) {
            installStartMenus();
            installTopMenus();
        } else if (refresh == 4) {
            installTopMenus();
            installStartMenus();
        }
    }
    if (!m_MenuInstallQueue.isEmpty()) {
        // The queue is emptied before the loop, so a window queued while these menus are installed
        // waits for the next pass instead of changing the list being walked.
        const QList<NodePointer> queue = std::exchange(m_MenuInstallQueue, {});
        for (const NodePointer &node : queue) {
            installTopMenusInWindow(node);
            if (auto *window = dynamic_cast<NWindow *>(node.get()))
                window->installStartMenu();
            else if (NUserInterface *owner = asUserInterface(node))
                owner->installStartMenu();
        }
    }
    NTopMenu::installOwnTopMenus(this);

    // 9. Field change.
    const NodePointer C = m_CursorNode;
    const NodePointer &N = current;
    // C and P are copies because steps 21-22 clear the members. Step 26 still reads C and compares
    // it with whatever m_CursorNode holds by then.
    const NodePointer P = m_PressedNode;
    bool fieldChanged = false;
    bool forced = false;
    if (C) {
        // A Value is judged by its cell, since the current node may be the whole table. If C lies
        // in column 2 and the table's current column is now 4, the field has changed even though
        // the table is still current. In a Matrix only the row counts.
        if (C->tag() == aui::tag::Value) {
            const NodePointer container = containerOfValue(C);
            if (container && container->tag() == aui::tag::TableColumn) {
                auto *column = dynamic_cast<ValueContainerNode *>(container.get());
                auto *table = dynamic_cast<NTable *>(container->parentNode().get());
                // A column or table that cannot be resolved counts as a changed field, so C is
                // still settled.
                fieldChanged = !column || !table ||
                               column->columnIndex() != table->getCurrentColumn() ||
                               !isCurrentCell(C);
            } else {
                fieldChanged = !isCurrentCell(C);
            }
        } else {
            // Outside cells the field has changed as soon as the runtime names another node than
            // C.
            fieldChanged = N != C;
            // Here the table is both cursor node and current node. The pressed cell P is compared
            // with the cell the runtime made current; if they differ, forced gets C reapplied
            // although the current node did not change. Display arrays are exempt.
            if (!fieldChanged && C->tag() == aui::tag::Table && P) {
                auto *table = static_cast<NTable *>(C.get());
                auto *column = dynamic_cast<ValueContainerNode *>(
                    table->columnNode(table->getCurrentColumn()).get());
                const NodePointer cell = currentCell(column, table);
                forced = cell != P && P->tag() == aui::tag::Value &&
                         !isDisplayArray(containerOfValue(P));
            }
        }
        bool handled = true;
        if (fieldChanged || forced) {
            // C->afterUpdate() is called only when the new current node is a different one and
            // neither a Table nor a Matrix. When the focus goes to one of those two, C just gets
            // its state reapplied and afterUpdateDone().
            if (N->tag() == aui::tag::Matrix) {
                if (C->tag() == aui::tag::Value && containerOfValue(C) == N && isCurrentCell(C) &&
                    !forced)
                    handled = false;
            } else if (N->tag() != aui::tag::Table) {
                if (N != C)
                    C->afterUpdate();
                else if (!forced)
                    handled = false;
            }
        } else {
            handled = false;
        }
        // For a move from one edit field to another the order is afterUpdate, value reapplied,
        // afterUpdateDone. Tables and matrices have their current row reapplied instead of a
        // value.
        if (handled) {
            if (C->tag() == aui::tag::Table || C->tag() == aui::tag::Matrix)
                reapply(C, aui::attr::currentRow);
            else
                reapply(C, aui::attr::value);
            C->afterUpdateDone();
            // The menu opens on the pressed cell P, but the pending mark sits on C. Both are kept,
            // so that the replay can clear the mark where it was set.
            if (P && P->tag() == aui::tag::Value && !isDisplayArray(containerOfValue(P)) &&
                C->flags().contextMenuPending)
                replayMenuAfterPass(P, C);
        }
    }

    // 10. Forms that bring an element into view; the actions' views.
    processVisibleIdForms();
    m_ActionManager->refreshActionViews();

    // 11. Did the old current node move to another cell?
    bool moved = !old;
    // Compares with what step 20 stored when the table was last current. If row 5 was saved with
    // offset 0 and the offset is now 1, that counts as moved too: the same row stands on another
    // displayed line.
    if (auto *table = dynamic_cast<NTable *>(old.get())) {
        moved = table->getCurrentRow() != table->savedCurrentRow ||
                table->getCurrentColumn() != table->savedCurrentColumn ||
                table->getOffset() != table->savedOffset;
    } else if (auto *matrix = dynamic_cast<NMatrix *>(old.get())) {
        moved = matrix->getCurrentRow() != matrix->savedCurrentRow ||
                matrix->getOffset() != matrix->savedOffset;
    }

    // 12-13. Focus hand-over and the current-row marks.
    const bool currentChanged = old != N;
    // Waiting messages alone are enough for a hand-over. They are still in m_Messages at this
    // point, because they are shown only in step 23.
    const bool handOver = fieldChanged || moved || currentChanged ||
                          (root && root->focusChanged()) || !m_Messages.isEmpty();
    if (!handOver) {
        // The old and the new current node are the same here, so only a new dialog type can make
        // the row marks stale.
        if (N->effectiveDialogType() != oldDialogType) {
            markScreenRecordRows(old, false);
            markScreenRecordRows(N, true);
        }
    } else {
        if (currentChanged) {
            // The selection and focus node of the local actions belong to the node being left.
            // They are reset before the new node takes the focus, and step 17 then updates the
            // actions.
            m_LocalActionManager->hasSelection = false;
            m_LocalActionManager->setFocusNode(NodePointer());
            if (old) {
                const NodePointer oldPage = old->page();
                const NodePointer cursorPage = C ? C->page() : NodePointer();
                // When the cursor was on a different page from the old current node, and the focus
                // is not going to the cursor's node, the tabs around the old node are selected
                // before its afterUpdate.
                if (C && C != N && oldPage && cursorPage && oldPage != cursorPage)
                    showInPages(old, false, true);
                old->afterUpdate();
            }
        }
        // The pages around N take the focus before N itself does; the other way round, a page
        // would have it at the end.
        showInPages(N, true, false);
        if (currentChanged)
            N->applyStyle(nullptr);
        N->takeFocus();
        // Clearing comes before marking because both nodes may belong to the same screen record.
        // In the opposite order the clearing would wipe the marks just set.
        markScreenRecordRows(old, false);
        markScreenRecordRows(N, true);
    }

    // 14.
    if (root)
        root->setFocusChanged(false);

    // 15. Cursor.
    if (currentChanged || moved || N->cursorChanged() || !m_Messages.isEmpty()) {
        // Applied after takeFocus, so that the cursor is placed in a widget that has already been
        // given the focus.
        N->applyCursor();
        N->flags().cursorChanged = false;
    }
    // A cursor change asked for on a node that is no longer current lapses here; otherwise it
    // would be applied when that node becomes current again.
    if (old)
        old->flags().cursorChanged = false;

    // 16-17. Comment; local actions after a hand-over.
    QString comment;
    if (N->hasComment() && N->isSetComment())
        comment = N->getComment();
    // Called with empty text as well, when the current node has no comment of its own.
    showCommandComment(N, comment);
    if (handOver)
        m_LocalActionManager->updateAllLocalActions();

    // 18-19. MDI area and the form's scroll position.
    // Called by name: only an MDI area that has the slot keeps its current
    // window in sight.
    if (QWidget *area = root ? root->mdiAreaWidget() : nullptr;
        area && area->metaObject()->indexOfSlot("ensureVisible()") >= 0)
        QTimer::singleShot(100, area, "1ensureVisible()");
    // A menu action as current node leaves the form's scrolling as it is.
    if (auto *form = dynamic_cast<NForm *>(N->form().get());
        form && N->tag() != aui::tag::MenuAction)
        form->ensureNodeVisible(old, N);

    // 20. A table as current node keeps what this pass saw.
    if (auto *table = dynamic_cast<NTable *>(N.get())) {
        // This is the baseline for step 11 of a later pass. It is stored after that comparison;
        // stored earlier, no movement would be found.
        table->savedCurrentRow = table->getCurrentRow();
        table->savedCurrentColumn = table->getCurrentColumn();
        table->savedOffset = table->getOffset();
    }

    // 21-22.
    m_PressedNode = nullptr;
    // The marks serve a single pass. They are cleared before messages and deferred work run, so a
    // mark set from here on belongs to the next pass.
    m_PressedRow = 0;
    m_ButtonPressedNode = nullptr;
    m_CursorNode = nullptr;
    m_ActionManager->updateViewActiveStates();

    // 23. Pending messages, in the current window.
    const NodePointer window = root ? root->currentWindow() : NodePointer();
    // Without a usable current window the messages stay queued. They then force a hand-over in the
    // next pass and stop pasting there.
    if (window && !window->flags().removed && window->widget()) {
        const QPointer<QWidget> windowWidget = window->widget();
        // Showing a message may take the window's widget or the View with it. After a lost View no
        // member may be touched; after a lost widget only the replaced roots are still removed,
        // and the rest of the pass is left out.
        const QPointer<View> guard(this);
        showPendingMessages();
        if (!guard || !windowWidget) {
            if (guard)
                removeReplacedRoots();
            return;
        }
        setProcessing(m_Flags.processing);
        // The panel's current button takes the focus back after the orders.
        if (auto *host = dynamic_cast<NWindow *>(window.get())) {
            // Held weakly because updating the first frame could remove the second. If both names
            // stand for the same frame, it is updated once.
            const QPointer<ActionFrame> panel = host->actionPanel();
            const QPointer<ActionFrame> ring = host->ringMenu();
            if (panel)
                panel->updateFocus();
            if (ring && ring != panel)
                ring->updateFocus();
        }
    }

    // 24. Pasting goes on only where it stopped and only without a message.
    if (m_PasteBuffer->hasPendingValues()) {
        // If values were being pasted into field A and the runtime has moved on to field B, the
        // remaining values are discarded rather than put into B. A message that was waiting at the
        // start of the pass has the same effect.
        if (m_PasteBuffer->target() == N && messagesAtStart == 0)
            m_PasteBuffer->pasteNext();
        else
            m_PasteBuffer->clear();
    }

    // 25. Show phase.
    processToBeRendered(true);
    restartFormGeometryTimers();
    m_Flags.hiddenChanged = false;

    // 26. Deferred work.
    // The answer of the runtime to a table's last drag question.
    if (auto *table = dynamic_cast<NTable *>(TableDrag::takeDropTargetTable(this).get()))
        table->refreshDropFeedback();
    // The zero timer lets the drag begin from the event loop after this pass has returned, not
    // inside it. timerEvent tests the same conditions again, since they may have changed by then.
    if (m_DragSource && m_DragTimer == 0 && dragDropInfoFree() && !m_Flags.dragLoopRunning)
        m_DragTimer = TimerManager::startTimer(timerManager(), this, 0, "view\\View", __LINE__);
    if (m_DeferredNode) {
        // The member is emptied first, so deferredUpdate can defer another node without having it
        // overwritten.
        const NodePointer deferred = std::exchange(m_DeferredNode, nullptr);
        if (auto *table = dynamic_cast<NTable *>(deferred.get()))
            table->deferredUpdate();
    }
    const QPointer<View> guard(this);
    // Each controller leaves the list as it sends; one that goes while
    // another sends has left it already.
    while (!m_ReadyWebContainers.isEmpty()) {
        FWebContainer *listed = m_ReadyWebContainers.takeFirst();
        listed->sendPendingToPage();
        if (!guard)
            return;
    }
    // Node and mark are the same here. If C is this node as well, the entry kept now makes
    // menuReplayKept(C) true below, and its mark is not dropped.
    if (N->flags().contextMenuPending)
        replayMenuAfterPass(N, N);
    // A C that has become the cursor node again is left to the next pass, and one already kept is
    // left to its replay. Of the others, only a Value or a Matrix with the state mark set by
    // markScreenRecordRows gets its menu; the rest lose the pending mark.
    if (C && C->flags().contextMenuPending && C != m_CursorNode && !menuReplayKept(C)) {
        // A screen array's menu belongs to its current row.
        if (C->tag() == aui::tag::Value || (C->tag() == aui::tag::Matrix && C->flags().stateMark))
            replayMenuAfterPass(C, C);
        else
            C->flags().contextMenuPending = false;
    }
    // Asked again because the work above may have closed the View without deleting it.
    if (!isClosed()) {
        clearWaiting();
        const QString remote = remoteControllerName();
        if (!m_Waiting && !remote.isNull() && remote != m_ProcId && m_QaRemoteTimer >= 0 &&
            !m_ControllerUI->isFunctionCallPending()) {
            // The previous timer or queued call is stopped first, so that at most one remote check
            // is outstanding. A negative id keeps this check off altogether.
            TimerManager::stopTimer(timerManager(), m_QaRemoteTimer);
            m_QaRemoteTimer = TimerManager::queueCall(timerManager(), this, "view\\View", __LINE__);
        }
    }
    // 27.
    removeReplacedRoots();
}

bool View::menuReplayKept(const NodePointer &marked) const
{
    // Entries are matched by the node that carries the mark, not by the node the menu opens on.
    for (const MenuReplay &kept : m_MenuReplays)
        if (kept.marked == marked)
            return true;
    return false;
}

void View::replayMenuAfterPass(const NodePointer &node, const NodePointer &marked)
{
    // A mark stands for one menu; a later pass finds it again until then.
    if (menuReplayKept(marked))
        return;
    m_MenuReplays.append(MenuReplay{node, marked});
    // One zero timer serves all kept menus. It fires after the running pass, so no menu loop
    // starts in the middle of rendering.
    if (m_MenuReplayTimer == 0)
        m_MenuReplayTimer =
            TimerManager::startTimer(timerManager(), this, 0, "view\\View", __LINE__);
}

// Each menu runs a loop of its own; the View may end in it.
void View::replayKeptMenus()
{
    const QPointer<View> guard(this);
    // The list is read anew each round, because passes that run while a menu is open may append to
    // it. Each entry is taken out before its menu starts.
    while (!m_MenuReplays.isEmpty()) {
        const MenuReplay replay = m_MenuReplays.takeFirst();
        if (isClosed()) {
            m_MenuReplays.clear();
            return;
        }
        // A later pass may have settled it, or the runtime removed it.
        if (!replay.marked->flags().contextMenuPending || replay.node->flags().removed)
            continue;
        m_Flags.contextMenuReplay = true;
        replay.node->replayPendingContextMenu();
        // The guard is tested before isClosed(), which would otherwise be called on a deleted
        // View.
        if (!guard || isClosed())
            return;
        m_Flags.contextMenuReplay = false;
        // Cleared only once the menu has ended. If a pass queued the same mark again while the
        // menu was open, that entry finds the mark gone and is skipped.
        replay.marked->flags().contextMenuPending = false;
    }
}

// Both phases walk the same queue. The build phase leaves ordinary nodes in it, so the show phase
// meets them again, schedules those that need showing and then empties the queue. The rest of the
// pass runs between the two, so widgets exist for menus and focus before their showing is
// scheduled here.
void View::processToBeRendered(bool showPhase)
{
    // Walking a copy keeps the loop valid while function calls are removed from the queue and
    // while buildView runs code that may change it.
    const QList<NodePointer> snapshot = m_ToBeRendered;
    for (const NodePointer &node : snapshot) {
        // Tested for each node, because building one node can finish the View.
        if (m_Flags.finished)
            break;
        if (!node || node->flags().removed)
            continue;
        if (node->tag() == aui::tag::FunctionCall) {
            // Parked for the front-call dispatcher; it is never built.
            m_FunctionCall = node;
            // The flag and the place in the queue are given up together. If several function calls
            // are queued, the last one stays in m_FunctionCall.
            node->flags().queuedForRender = false;
            m_ToBeRendered.removeOne(node);
            continue;
        }
        if (!showPhase) {
            // A node that already has a widget is passed over, so being queued again does not
            // build it twice.
            if (!node->widget()) {
                node->updateHidden(false, true);
                node->buildView();
                resetLayoutRequests();
            }
            continue;
        }
        if (node->flags().needsShow) {
            node->flags().needsShow = false;
            node->scheduleShow();
        }
        // In QA mode this checks the rule that a node in the queue carries queuedForRender.
        if (m_Flags.qaChecks && !node->flags().queuedForRender)
            wrongNodeFlag("getToBeRendered", node, "view\\View", __LINE__);
        node->flags().queuedForRender = false;
    }
    if (showPhase) {
        // Covers nodes the loop did not finish: removed ones, those after an early break, and any
        // queued during this phase. No node keeps the flag once the queue is empty.
        for (const NodePointer &node : std::as_const(m_ToBeRendered))
            node->flags().queuedForRender = false;
        m_ToBeRendered.clear();
    }
}

// Walks from the innermost page outwards. For a field on a page nested in another page, the inner
// page is handled first, then the outer one. A null node does nothing.
void View::showInPages(const NodePointer &node, bool takeFocus, bool selectTab)
{
    NodePointer page = node ? node->page() : NodePointer();
    while (page) {
        if (takeFocus)
            page->takeFocus();
        // Only the first child of the page has its hidden state reapplied.
        if (!page->childNodes().isEmpty())
            reapply(page->childNodes().first(), aui::attr::hidden);
        if (selectTab) {
            if (auto *p = dynamic_cast<NPage *>(page.get()))
                p->showInFolder();
        }
        // The search goes on from the page's parent, so the walk moves outwards; a page without a
        // parent ends it.
        const NodePointer &parent = page->parentNode();
        page = parent ? parent->page() : NodePointer();
    }
}

void View::processVisibleIdForms()
{
    // Taken out as a whole, so a form that asks again during the loop is served in the next pass.
    const QList<NodePointer> forms = std::exchange(m_VisibleIdForms, {});
    auto *root = asUserInterface(m_UserInterface);
    for (const NodePointer &node : forms) {
        auto *form = dynamic_cast<NForm *>(node.get());
        if (!form)
            continue;
        const int visibleId = form->getVisibleId();
        // Zero means that no element is asked for. An id that has no node is ignored as well.
        if (visibleId != 0) {
            if (const NodePointer target = m_NodesById.value(visibleId)) {
                showInPages(target, false, true);
                auto *window = dynamic_cast<NWindow *>(target->window().get());
                // Keyboard focus moves to the element only in an MDI child window outside a tabbed
                // container; elsewhere just its pages are brought forward.
                if (window && window->isMdiChild() && !(root && root->isTabbedContainer()) &&
                    target->widget())
                    target->widget()->setFocus();
            }
        }
        // Reset even when nothing was found, so the request does not stay pending.
        form->setVisibleIdPending(false);
    }
}

void View::markScreenRecordRows(const NodePointer &node, bool mark)
{
    if (!node || !node->isSetScreenRecord())
        return;
    const QString dialogType = node->effectiveDialogType();
    if (dialogType != QLatin1String("DisplayArray") && dialogType != QLatin1String("InputArray"))
        return;
    const NodePointer &parent = node->parentNode();
    if (!parent)
        return;
    // The siblings include the node itself. If three active siblings share a screen record and one
    // is current in a display array, all three are marked and restyled.
    for (const NodePointer &sibling : parent->childNodes()) {
        if (!sibling->hasActive() || !sibling->getActive() || !sibling->isSetScreenRecord() ||
            sibling->getScreenRecord() != node->getScreenRecord() ||
            sibling->effectiveDialogType() != dialogType)
            continue;
        // An input array is restyled too, but its mark is false even when mark is true.
        sibling->flags().stateMark = mark && dialogType == QLatin1String("DisplayArray");
        sibling->applyStyle(nullptr);
    }
}

void View::restartFormGeometryTimers()
{
    if (!m_UserInterface)
        return;
    for (const NodePointer &child : m_UserInterface->childNodes()) {
        auto *window = dynamic_cast<NWindow *>(child.get());
        if (!window || !window->geometryUpdatePending())
            continue;
        for (const NodePointer &formNode : child->childNodes()) {
            auto *form = dynamic_cast<NForm *>(formNode.get());
            // The first visible form of the window is enough; forms without a widget or hidden
            // ones are passed over.
            if (form && form->widget() && form->widget()->isVisible()) {
                form->restartGeometryTimer();
                break;
            }
        }
        // The request is used up even if the window had no visible form.
        window->setGeometryUpdatePending(false);
    }
}

// --- menus ---

void View::installStartMenus()
{
    if (!m_UserInterface)
        return;
    for (const NodePointer &child : m_UserInterface->childNodes()) {
        // Windows that have not been built yet are passed over.
        if (auto *window = dynamic_cast<NWindow *>(child.get()); window && child->widget())
            window->installStartMenu();
    }
    auto *root = asUserInterface(m_UserInterface);
    if (root && (m_MdiMode == MdiContainer || root->isTraditionalMode()))
        root->installStartMenu();
}

void View::installTopMenus()
{
    if (!m_UserInterface)
        return;
    // In a container the root carries the top menus and the child windows get none here. In the
    // other modes each built window gets its own.
    if (m_MdiMode == MdiContainer) {
        installTopMenusInWindow(m_UserInterface);
        return;
    }
    for (const NodePointer &child : m_UserInterface->childNodes()) {
        if (child->tag() == aui::tag::Window && child->widget())
            installTopMenusInWindow(child);
    }
}

void View::installTopMenusInWindow(const NodePointer &window)
{
    if (!window)
        return;
    // Recorded once per window, even when there are no top menus yet.
    if (!m_TopMenuWindows.contains(window))
        m_TopMenuWindows.append(window);
    for (const NodePointer &topMenu : std::as_const(m_TopMenus)) {
        if (auto *menu = dynamic_cast<NTopMenu *>(topMenu.get()))
            menu->createWindowMenuBar(window);
    }
}

void View::releaseStartMenu()
{
    auto *startMenu = dynamic_cast<NStartMenu *>(m_StartMenu.get());
    if (startMenu && m_UserInterface) {
        for (const NodePointer &child : m_UserInterface->childNodes()) {
            auto *window = dynamic_cast<NWindow *>(child.get());
            // Windows without a widget and compat windows are left out of the release.
            if (!window || !child->widget() || window->isCompatWindow())
                continue;
            startMenu->releaseWindowMenu(child);
            startMenu->releaseWindowTree(child);
        }
        if (m_MdiMode == MdiContainer) {
            startMenu->releaseWindowMenu(m_UserInterface);
            startMenu->releaseWindowTree(m_UserInterface);
        }
    }
    // Dropped last, because startMenu is a plain pointer into this node and is used in the calls
    // above.
    m_StartMenu = nullptr;
}

void View::updateWindowToolBarVisibility()
{
    auto *root = asUserInterface(m_UserInterface);
    const NodePointer current = root ? root->currentWindow() : NodePointer();
    for (const NodePointer &toolBar : std::as_const(m_WindowToolBars)) {
        const NodePointer window = toolBar->window();
        // A window's tool bar node has no widget of its own: its bar is the
        // one made in the root window for that window.
        auto *node = dynamic_cast<NToolBar *>(toolBar.get());
        QWidget *widget = toolBar->widget();
        if (node && window)
            widget = node->toolBarOf(window);
        // The widget has to be registered in m_WidgetNodes before it is touched; others are
        // skipped.
        if (!window || !widget || !m_WidgetNodes.contains(widget))
            continue;
        const bool hidden = toolBar->isSetHidden() && toolBar->getHidden() != 0;
        // With windows A and B and A current, only A's bar can be visible, and a hidden attribute
        // takes it away too. Without a current window all bars handled here are hidden.
        widget->setVisible(!hidden && window == current);
    }
}

// --- the UserInterface and MDI ---

void View::setUserInterface(const NodePointer &userInterface)
{
    m_UserInterface = userInterface;
    // Clearing the root also ends the model tree viewer. The MDI mode keeps its last value.
    if (!userInterface) {
        delete m_ModelTreeViewer.data();
        return;
    }
    QString type;
    userInterface->getAttribute(type, aui::attr::type);
    const Connection *owner = m_Connection ? m_Connection->connection() : nullptr;
    const bool omnivue = owner && owner->isOmnivue();
    if (omnivue && m_OVWebView) {
        QString name;
        userInterface->getAttribute(name, aui::attr::name);
        nameOVWebView(name);
        // The application's own web view stands for its UserInterface.
        if (m_Flags.ownsWebView)
            addQWidget(m_OVWebView, userInterface);
    }
    if (!omnivue && type == QLatin1String("container")) {
        m_MdiMode = MdiContainer;
        if (userInterface->isAttributeSet(aui::attr::name)) {
            QString name;
            userInterface->getAttribute(name, aui::attr::name);
            MDIManager &manager = MDIManager::instance();
            // Container names are unique among Views. Setting a new root on the View that already
            // holds the name is allowed and registers it again; any other View reports the error,
            // becomes finished and tells the runtime to end. A container without a name is not
            // registered.
            if (View *existing = manager.containerView(name); existing && existing != this) {
                const QString text = QStringLiteral("The container '%1' already exists").arg(name);
                const NodePointer &existingRoot = existing->userInterfaceNode();
                manager.showError(text, this, existingRoot ? existingRoot->widget() : nullptr);
                m_Flags.finished = true;
                m_ControllerUI->sendDestroyEvent(-100, text);
            } else {
                manager.registerContainer(name, this);
            }
        }
    } else if (!omnivue && type == QLatin1String("child")) {
        m_MdiMode = MdiChild;
    } else {
        // Omnivue roots end up here even with type "container" or "child", which makes them
        // Ordinary.
        m_MdiMode = type == QLatin1String("qa_remote_controller") ? QaRemote : Ordinary;
    }
}

void View::removeChildView(View *container, View *child)
{
    if (!container || !child)
        return;
    container->m_MdiChildViews.removeAll(QPointer<View>(child));
    // Also sweeps out entries whose View has already been destroyed, since a QPointer to a deleted
    // object is null.
    container->m_MdiChildViews.removeAll(QPointer<View>());
    if (container->isClosed())
        return;
    // A container that is ending itself has let go of its root already.
    const NodePointer containerRoot = container->userInterfaceNode();
    if (!containerRoot || containerRoot->flags().beingRemoved)
        return;
    setWidgetFocus(containerRoot->widget(), Qt::ShortcutFocusReason, __FILE__, __LINE__);
    NodePointer target;
    // If the parent program's View still exists, its current node gets the focus, or its root if
    // it has none. Otherwise the container's current node gets it, and failing that the
    // container's root.
    if (!child->containerDestroyed() && !child->procIdParent().isEmpty()) {
        if (View *parentView = findView(child->procIdParent())) {
            target = parentView->currentNode() ? parentView->currentNode()
                                               : parentView->userInterfaceNode();
        }
    }
    if (!target)
        target = container->currentNode() ? container->currentNode() : containerRoot;
    if (target)
        target->takeFocus();
}

// --- messages ---

void View::showPendingMessages()
{
    // Errors go first. Each message leaves its queue before it is shown, and one added meanwhile
    // is still shown by the same loop.
    while (!m_ErrorMessages.isEmpty())
        showMessage(m_ErrorMessages.takeFirst());
    while (!m_Messages.isEmpty())
        showMessage(m_Messages.takeFirst());
}

void View::showMessage(const NodePointer &message)
{
    if (!message)
        return;
    NodePointer target = message->parentNode();
    // A message whose parent is not a window goes to the current window. If there is none, it is
    // dropped, since the caller has already taken it from the queue.
    if (!target || target->tag() != aui::tag::Window) {
        auto *root = asUserInterface(m_UserInterface);
        target = root ? root->currentWindow() : NodePointer();
    }
    auto *window = dynamic_cast<NWindow *>(target.get());
    if (!window)
        return;
    if (auto *node = dynamic_cast<NMessage *>(message.get()))
        node->setDisplayTarget(target);
    // The message's own window, which need not be the current one.
    StatusBar *bar = window->statusBar();
    QString type;
    message->getAttribute(type, aui::attr::type);
    const bool error = type == QLatin1String("error");
    QString position;
    message->styleAttribute(position, StyleAttribute::position, nullptr);
    // The message's own position wins over the window's, which has separate settings for errors
    // and messages. If all are empty, the text goes to the label and the line, not to a box.
    if (position.isEmpty())
        target->styleAttribute(position,
                               error ? StyleAttribute::errorMessagePosition
                                     : StyleAttribute::messagePosition,
                               nullptr);
    const QString text = message->getText();
    // For an error with text, "popup" gives only the box, "both" gives the box and the status bar
    // label, and any other position gives the label and the error line.
    const bool popup = position == QLatin1String("popup");
    const bool inBox = (popup || position == QLatin1String("both")) && !text.isEmpty();
    if (inBox) {
        ConnectionHost::instance()->queueMessageBox(
            error ? tr("Error message") : tr("Message"), text, target->widget(),
            error ? QMessageBox::Warning : QMessageBox::Information, QMessageBox::Ok,
            QMessageBox::Ok, nullptr);
    }
    if (error) {
        if (!text.isEmpty())
            QApplication::beep();
        if (bar && !popup)
            bar->updateMessageLabel(message, StatusBar::ErrorLabel);
        if (!inBox || text.isEmpty())
            window->showErrorLine(message);
        return;
    }
    if (bar && !popup)
        bar->updateMessageLabel(message, StatusBar::MessageLabel);
    // Unlike the error line, this is called even when the text was also put in a box.
    window->showMessageLine(message);
}

// --- deferred work ---

bool View::dragDropInfoFree() const
{
    // Missing drag information counts as not free, so no drag starts without it.
    const auto *info = dynamic_cast<const NDragDropInfo *>(m_DragDropInfo.get());
    return info && !info->dragDropBusy;
}

void View::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    // Zero stands for no timer, so an unused member cannot match an event.
    if (id != 0 && id == m_DragTimer) {
        TimerManager::stopTimer(timerManager(), m_DragTimer);
        if (m_DragSource && dragDropInfoFree() && !m_Flags.dragLoopRunning) {
            // The drag runs a loop of its own, in which the View can be deleted or m_DragDropInfo
            // replaced. The weak pointers make sure that the busy mark is taken off the same
            // object that received it, if it still exists.
            const QPointer<View> guard(this);
            // The info that started the drag stays marked while it runs.
            const QPointer<NDragDropInfo> info =
                dynamic_cast<NDragDropInfo *>(m_DragDropInfo.get());
            // While this is set, neither render() nor this handler starts a second drag.
            m_Flags.dragLoopRunning = true;
            if (info)
                info->dragDropBusy = true;
            m_DragSource->startDrag();
            if (info)
                info->dragDropBusy = false;
            if (!guard)
                return;
            m_Flags.dragLoopRunning = false;
            // A close requested during the drag is completed here, once the loop has ended.
            // Nothing of the View is touched afterwards.
            if (m_Flags.closing)
                dispose();
        }
        return;
    }
    if (id != 0 && id == m_MenuReplayTimer) {
        TimerManager::stopTimer(timerManager(), m_MenuReplayTimer);
        replayKeptMenus();
        return;
    }
    if (id != 0 && id == m_QaRemoteTimer) {
        TimerManager::stopTimer(timerManager(), m_QaRemoteTimer);
        const auto *root = dynamic_cast<NUserInterface *>(m_UserInterface.get());
        const NodePointer window = root ? root->currentWindow() : NodePointer();
        const auto *w = dynamic_cast<NWindow *>(window.get());
        // The remote controller is notified only when the application has an active dialog in a
        // current window and is neither waiting nor in a function call.
        if (!m_Waiting && !remoteControllerName().isNull() &&
            !m_ControllerUI->isFunctionCallPending() && w && !window->flags().removed &&
            w->hasActiveDialog()) {
            if (View *remote = qaRemoteView())
                emit remote->notifyQA(m_ProcId);
            // No new timer is started after the notification; render() queues the next check.
            return;
        }
        // Polled until the application waits in a dialog.
        if (!remoteControllerName().isNull())
            m_QaRemoteTimer =
                TimerManager::startTimer(timerManager(), this, 1000, __FILE__, __LINE__);
        return;
    }
    if (id != 0 && id == m_WindowStateTimer) {
        TimerManager::stopTimer(timerManager(), m_WindowStateTimer);
        if (auto *web = qobject_cast<OVWebEngineView *>(m_OVWebView.data()))
            web->restoreWindowState(QString());
        return;
    }
    if (id != 0 && id == m_ThemeTimer) {
        TimerManager::stopTimer(timerManager(), m_ThemeTimer);
        readOVThemeColors();
        return;
    }
    // Timers not handled above are passed to the current node and then to QObject.
    if (m_CurrentNode)
        m_CurrentNode->currentNodeTimer();
    QObject::timerEvent(event);
}

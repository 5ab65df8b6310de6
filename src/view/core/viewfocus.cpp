// The View's answers on focus, cursor, popup and context menus, the
// processing and waiting states, full screen, the end of a drag and the
// comment of the current node.
#include "view/core/view.h"

#include "connection/connection.h"
#include "connection/connectionbackend.h"
#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "view/actions/actionframe.h"
#include "view/actions/actionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/debugtools.h"
#include "view/core/showscheduler.h"
#include "view/fields/fwidget.h"
#include "view/fields/nvalue.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/nodes/statusbar.h"
#include "view/tables/nmatrix.h"
#include "view/tables/ntable.h"
#include "view/widget/wmainwindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>

namespace {

// Both values are shared by all Views of the process. The depth counts the popup menus now running
// inside execPopupMenu, and -1 as source id means that no drag source is set.
int s_openPopupDepth = 0;
int s_dragSourceId = -1;

// Gives the class name or the object name for the messages of checkFocus, with a fixed text for
// null so that the caller need not test each widget first.
QString objectText(const QObject *object, bool className)
{
    if (!object)
        return QStringLiteral("(object is NULL)");
    return className ? QString::fromLatin1(object->metaObject()->className())
                     : object->objectName();
}

// The Matrix a field controller's node belongs to: the Matrix itself, its
// widget element or one of its Values.
NodePointer enclosingMatrix(const NodePointer &node)
{
    NodePointer candidate = node;
    // Tests the node, its parent and its grandparent, in that order. A Matrix further up is not
    // reported, and a chain that ends early stops the loop.
    for (int level = 0; candidate && level < 3; ++level) {
        if (candidate->tag() == aui::tag::Matrix)
            return candidate;
        candidate = candidate->parentNode();
    }
    return {};
}

bool isPasswordAttribute(const NodePointer &node)
{
    // An attribute that was not set counts as false, so the value is read only after both the has
    // and the is-set checks.
    return node && node->hasIsPassword() && node->isSetIsPassword() && node->getIsPassword();
}

// A field hides its value when its widget element does; a password must
// not reach the clipboard through "Copy Field".
bool isPasswordField(const NodePointer &node)
{
    if (isPasswordAttribute(node))
        return true;
    // The attribute may sit on the widget element rather than on the node given, so the search
    // moves to the enclosing Matrix, or stays on the node when there is none. The node must not be
    // null here, because its tag is read next.
    const NodePointer owner = enclosingMatrix(node);
    const NodePointer &field = owner ? owner : node;
    if (field->tag() != aui::tag::FormField && field->tag() != aui::tag::Matrix &&
        field->tag() != aui::tag::TableColumn)
        return false;
    // For these three container kinds the first child is taken as the widget element. A container
    // with no children yet counts as not a password.
    const QList<NodePointer> &children = field->childNodes();
    return !children.isEmpty() && isPasswordAttribute(children.first());
}

} // namespace

int View::openPopupDepth()
{
    return s_openPopupDepth;
}

int View::dragSourceId()
{
    return s_dragSourceId;
}

bool View::focusPlaced() const
{
    // Once the focus has been taken, the widgets need no further look.
    if (m_Flags.focusTaken)
        return true;
    // A field made current while its window was hidden gets the focus when
    // the window becomes active, with no focus request of its own. Without a
    // widget to hold the focus, or in a window that no show pass will bring,
    // there is nothing to wait for: held keys would wait for good.
    const QWidget *target = currentFocusWidget();
    // Before any node is current, the root node stands in for it, as in the other methods that
    // work on the current node.
    const NodePointer node = m_CurrentNode ? m_CurrentNode : m_UserInterface;
    if (!target ||
        (target->window()->isHidden() && !(m_Scheduler && m_Scheduler->isToBeShown(m_CurrentNode))))
        return true;
    // Also a popup of the current node (a list, a picker) that has the focus.
    const QWidget *own = node ? node->widget() : nullptr;
    // Climbs from the focused widget through its parents, so focus inside a compound field counts
    // as well as focus on the field itself. With no focused widget the loop does not run and the
    // answer is false.
    for (const QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w == target || w == own)
            return true;
    return false;
}

// Finds the widget that should hold the focus: first the web view if there is one, then a widget
// chosen by the kind of the current node, then the root's widget. At the end the widget that
// really has the focus may replace that choice. Returns null for a closed View or a removed root,
// so callers must test the result.
QWidget *View::currentFocusWidget() const
{
    if (m_OVWebView)
        return m_OVWebView.data();
    if (isClosed() || !m_UserInterface || m_UserInterface->flags().removed)
        return nullptr;
    const NodePointer node = m_CurrentNode ? m_CurrentNode : m_UserInterface;
    QWidget *w = nullptr;
    const char *tag = node->tag();
    if (tag == aui::tag::FormField) {
        auto *element = dynamic_cast<FormElement *>(node.get());
        // The controller's focus widget is preferred because the outer widget of a compound field
        // may not be the one that takes keys.
        if (const FWidget *own = element ? element->controller() : nullptr) {
            w = own->focusWidget();
            if (!w)
                w = own->widget();
        } else {
            w = node->widget();
        }
    } else if (tag == aui::tag::MenuAction || tag == aui::tag::IdleAction) {
        // An action in a ring menu is represented by the panel's current button, whichever action
        // node is current. Without one, the action's own widget is tried, then its window's.
        const NodePointer window = node->window();
        auto *host = dynamic_cast<NWindow *>(window.get());
        ActionFrame *panel = host ? host->ringMenu() : nullptr;
        if (panel && panel->current())
            w = panel->current()->widget();
        else
            w = node->widget();
        if (!w && window)
            w = window->widget();
    } else if (tag == aui::tag::Matrix || tag == aui::tag::Table) {
        NodePointer cell;
        if (auto *table = dynamic_cast<NTable *>(node.get()))
            cell = table->currentCellValue();
        else if (auto *matrix = dynamic_cast<NMatrix *>(node.get()))
            cell = matrix->currentValue();
        // The table view edits through its cell editor while one is open.
        auto *value = dynamic_cast<NValue *>(cell.get());
        // An open cell editor comes before the cell's controller, and the whole table widget is
        // the last resort, for instance when there is no current cell.
        const FWidget *own = value && value->cellEditor() ? value->cellEditor() : nullptr;
        if (!own)
            own = value ? value->controller() : nullptr;
        if (own)
            w = own->focusWidget() ? own->focusWidget() : own->widget();
        if (!w)
            w = node->widget();
    } else {
        w = node->widget();
    }
    if (!w)
        w = m_UserInterface->widget();
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return w;
    // A focused widget without a parent is a window of its own, so it is returned as it is.
    if (!focus->parentWidget())
        return focus;
    // The climb starts at the grandparent of the focused widget. With focus -> viewport -> w the
    // focused widget is returned; with focus -> w the loop does not see w, and w itself is
    // returned.
    for (QWidget *ancestor = focus->parentWidget()->parentWidget(); ancestor;
         ancestor = ancestor->parentWidget()) {
        if (ancestor == w)
            return focus;
    }
    return w;
}

// Tells whether the application's focus lies where the node expects it. On a mismatch the message
// describes both sides for diagnosis; a null node gives false and leaves the message untouched.
bool View::checkFocus(const NodePointer &node, QString &message) const
{
    if (!node)
        return false;
    const NodePointer window = node->window();
    // An open message box of the window is where the focus belongs now.
    auto *host = dynamic_cast<NWindow *>(window.get());
    QWidget *top = host ? host->popupParentWidget() : (window ? window->widget() : nullptr);
    QWidget *nodeWidget = node->widget();
    QWidget *topCheck = nullptr;
    if (qobject_cast<QDialog *>(top) || qobject_cast<QMessageBox *>(top)) {
        topCheck = top;
    } else {
        QWidget *rootWidget = m_UserInterface ? m_UserInterface->widget() : nullptr;
        topCheck = rootWidget ? rootWidget->window() : nullptr;
        // An MDI child lives inside its container's window, so the focus is compared with the
        // container's root widget instead of the child's own top-level window.
        if (m_MdiMode == MdiChild) {
            if (View *container = containerView()) {
                const NodePointer &root = container->userInterfaceNode();
                topCheck = root ? root->widget() : nullptr;
            }
        }
    }
    // A minimised window is not expected to hold the focus, so this is not reported as a mismatch.
    if (top && top->isMinimized())
        return true;
    QWidget *focus = QApplication::focusWidget();
    if (!focus) {
        message = QStringLiteral("no current widget focus, node:%1 %2")
                      .arg(QLatin1String(node->tag()))
                      .arg(node->id());
        return false;
    }
    QWidget *focusTop = focus->window();
    // Three matches are accepted: the window of the root or container, the window of the node, and
    // a focused widget below the node's own widget. The last covers nodes whose window differs
    // from both others.
    if (focusTop == topCheck || focusTop == top || (nodeWidget && nodeWidget->isAncestorOf(focus)))
        return true;
    // The first arg call fills %1 to %7 together, and the second fills the marker that is left,
    // %8. Adding a text means renumbering both.
    message = QStringLiteral("focusTop:%1(%2)!= top:%3(%4) && topCheck:%5(%6), node:%7 %8")
                  .arg(objectText(focusTop, false), objectText(focusTop, true),
                       objectText(top, false), objectText(top, true), objectText(topCheck, false),
                       objectText(topCheck, true), QLatin1String(node->tag()))
                  .arg(node->id());
    return false;
}

void View::activateCurrentWindow()
{
    auto *root = dynamic_cast<NUserInterface *>(m_UserInterface.get());
    const NodePointer window = root ? root->currentWindow() : NodePointer();
    // The window may already be marked as removed while its node still exists, so the flag is
    // tested before activating it.
    if (auto *w = dynamic_cast<NWindow *>(window.get()); w && !window->flags().removed)
        w->activate();
}

// Queues the cursor of a node as configure events. Two values of cursor are special: -2 asks for
// the start state, and -1 asks for the node's own cursor. So (-2, 4) becomes 0 and -1, (-1, -1) on
// a node whose cursor is 5 becomes 5 and 5, and (3, 7) stays as given.
void View::sendCursor(const NodePointer &node, int cursor, int cursor2, bool urgent)
{
    if (!node)
        return;
    const bool start = cursor == -2;
    if (start) {
        cursor = 0;
        cursor2 = -1;
    } else if (cursor == -1) {
        cursor = node->getCursor();
    }
    // An unset second position collapses onto the first, which means no selection. The start state
    // is left out, since its -1 must survive.
    if (!start && cursor2 == -1)
        cursor2 = cursor;
    m_ControllerUI->addConfigureEvent(node, aui::attr::cursor, QString::number(cursor), false,
                                      urgent);
    if (!m_Connection || !m_Connection->isHandshakeDone())
        m_ControllerUI->addConfigureEvent(node, aui::attr::cursor2, QString::number(cursor2), false,
                                          urgent);
    // An urgent cursor claims the cursor node only if none is set yet. A TableColumn passes the
    // role to its parent.
    if (urgent && !m_CursorNode)
        setCursorNode(node->tag() == aui::tag::TableColumn ? node->parentNode() : node);
}

// Runs the menu modally and returns the chosen action, or null when nothing was chosen, the menu
// was null or empty, or the View closed meanwhile.
QAction *View::execPopupMenu(QMenu *menu, const QPoint &position)
{
    // exec runs a nested event loop in which the View itself can be deleted. After it, no member
    // may be touched until the guard has been tested. The depth is a file-level variable, so it
    // can be counted down before that test.
    const QPointer<View> guard(this);
    // Popups can nest: opening a second one raises the depth from 1 to 2, and on return the outer
    // menu is put back as the open one. The QPointer yields null if that menu was deleted in
    // between.
    const QPointer<QMenu> previous = m_OpenPopup;
    m_OpenPopup = menu;
    ++s_openPopupDepth;
    QAction *chosen = nullptr;
    if (menu && !menu->isEmpty())
        chosen = menu->exec(position);
    --s_openPopupDepth;
    if (!guard)
        return nullptr;
    m_OpenPopup = previous;
    // A close that came while the menu was open is finished here, and the choice is dropped
    // because there is no longer a View to act on it.
    if (m_Flags.closing) {
        dispose();
        return nullptr;
    }
    return chosen;
}

// Fills a context menu with the window's actions, then with "Copy Field" for the field. With
// matrixRule set, an active Matrix in a DisplayArray dialog loses the general copy and select-all
// entries.
void View::fillDefaultContextMenu(QObject *field, QWidget *widget, QMenu *menu, bool matrixRule)
{
    if (!menu)
        return;
    menu->setObjectName(QStringLiteral("default_contextmenu"));
    // The menu deletes itself after hiding, so callers must not keep it. Deletion is deferred
    // because aboutToHide is emitted while the menu is still in use.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    m_ActionManager->populateContextMenu(menu);
    // Controllers are not in the widget table: the field's node comes from
    // the controller itself (its element, or the decoration of a label
    // without one).
    const auto *controller = qobject_cast<const FWidget *>(field);
    // The style comes from the given widget, else from the controller's widget, else it stays the
    // menu's own.
    QStyle *style = menu->style();
    if (widget)
        style = widget->style();
    else if (controller && controller->widget())
        style = controller->widget()->style();
    NodePointer node;
    if (controller)
        node = controller->formElement() ? NodePointer(controller->formElement())
                                         : NodePointer(controller->decoration());
    else if (field)
        node = nodeOfWidget(field);
    const auto *element = dynamic_cast<const FormElement *>(node.get());
    if (field && node && !menu->isEmpty())
        menu->addSeparator();
    if (field && node && !(element && element->suppressesFieldEntries())) {
        const NodePointer matrix = enclosingMatrix(node);
        if (matrixRule && matrix && matrix->getActive() &&
            matrix->effectiveDialogType() == QLatin1String("DisplayArray")) {
            const QString copy =
                QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
            const QString all =
                QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText);
            // actions() returns its list by value, so removing entries from the menu does not
            // disturb this loop.
            for (QAction *entry : menu->actions()) {
                // Entries are recognised by the shortcut shown in their text. The empty checks
                // matter: contains with an empty text is true for every entry, so a platform
                // without such a shortcut would lose the whole menu.
                if ((!copy.isEmpty() && entry->text().contains(copy)) ||
                    (!all.isEmpty() && entry->text().contains(all))) {
                    entry->setVisible(false);
                    menu->removeAction(entry);
                }
            }
        }
        QAction *copyField = menu->addAction(tr("Copy Field"));
        // The text-based connect is resolved at run time because field is known only as a QObject.
        // Its class must offer a copyToClipboard() slot, and a renamed slot would be noticed only
        // when the program runs.
        connect(copyField, SIGNAL(triggered()), field, SLOT(copyToClipboard()));
        copyField->setEnabled(!isPasswordField(node));
    }
    // setStyle does not take ownership, so the style still belongs to whoever provided it.
    if (style && style != menu->style())
        menu->setStyle(style);
}

// The parent owns a menu that is not shown; one that is shown deletes itself when it hides.
QMenu *View::createDefaultContextMenu(QObject *field, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    fillDefaultContextMenu(field, parent, menu, false);
    return menu;
}

void View::setProcessing(bool on)
{
    m_Flags.processing = on;
    updateInsertLabel();
    const NodePointer node = m_CurrentNode ? m_CurrentNode : m_UserInterface;
    if (node)
        node->setProcessing(on);
}

void View::setInsertMode(bool on)
{
    // The flag must be stored before the label is refreshed, since updateInsertLabel reads it.
    m_Flags.insertMode = on;
    updateInsertLabel();
    const NodePointer node = m_CurrentNode ? m_CurrentNode : m_UserInterface;
    if (node)
        node->setInsertMode(on);
}

void View::updateInsertLabel()
{
    // The processing flag stays set from the start: whether the runtime
    // works now is what its status says.
    if (StatusBar *bar = statusBar())
        bar->setInsertLabelEnabled(!m_Flags.insertMode && !isProcessing());
}

// Moves the keys typed ahead in the parent's View to this one, at most once. Returns true only
// when the move took place; when the parent is not found or is closed the flag stays clear, so a
// later call can try again.
bool View::takeParentTypeAhead()
{
    if (m_Flags.typeAheadTaken || m_ProcIdParent.isEmpty())
        return false;
    // The registry entry must be the parent itself: an entry left under
    // another name moves nothing.
    View *parent = findView(m_ProcIdParent);
    if (!parent || parent == this || parent->procId() != m_ProcIdParent || parent->isClosed())
        return false;
    m_ControllerUI->takeTypeAhead(*parent->controllerUI());
    m_Flags.typeAheadTaken = true;
    return true;
}

void View::setWaiting(bool on)
{
    if (m_Waiting == on)
        return;
    m_Waiting = on;
    // The status is read and reported again with the same value, so that the root node works out
    // its display anew under the changed waiting state. The new value must therefore be stored
    // first.
    if (m_UserInterface && m_UserInterface->isAttributeSet(aui::attr::runtimeStatus)) {
        QString status;
        m_UserInterface->getAttribute(status, aui::attr::runtimeStatus);
        m_UserInterface->attributeChanged(aui::attr::runtimeStatus, status);
    }
}

void View::clearWaiting()
{
    // The back end's processing state is cleared even if this View was not waiting. Each link of
    // the chain may be absent.
    Connection *owner = m_Connection ? m_Connection->connection() : nullptr;
    if (ConnectionBackEnd *backEnd = owner ? owner->backEnd() : nullptr)
        backEnd->setProcessing(false);
    if (m_Waiting)
        setWaiting(false);
}

bool View::toggleFullScreen()
{
    if (QWidget *web = m_OVWebView.data()) {
        // The exclusive or flips only the full-screen bit: maximised plus full screen becomes
        // maximised, and the next call restores both.
        web->setWindowState(web->windowState() ^ Qt::WindowFullScreen);
        web->show();
        return true;
    }
    auto *root = dynamic_cast<NUserInterface *>(m_UserInterface.get());
    const NodePointer window = root ? root->currentWindow() : NodePointer();
    auto *w = dynamic_cast<NWindow *>(window.get());
    if (!w || window->flags().removed || !window->widget())
        return false;
    // Marks the state change as a full-screen toggle for as long as it runs. A return added before
    // the matching call below would leave the mark set.
    w->setFullScreenToggling(true);
    QWidget *widget = window->widget();
    // For an MDI child the state belongs to the parent widget that frames it, if it has one.
    QWidget *target = w->isMdiChild() && widget->parentWidget() ? widget->parentWidget() : widget;
    if (auto *main = qobject_cast<WMainWindow *>(target)) {
        // The new state is derived from the window's own widget, not from the main window, which
        // is left alone if it already has that state.
        const Qt::WindowStates toggled = widget->windowState() ^ Qt::WindowFullScreen;
        if (main->windowState() != toggled) {
            main->setWindowState(toggled);
            main->show();
        }
    } else {
        target->setWindowState(target->windowState() ^ Qt::WindowFullScreen);
        target->show();
    }
    w->setFullScreenToggling(false);
    return true;
}

// Also records the next source. With source 12 and target 30, node 12 gets dragFinished and 30
// becomes the source. A null target clears the source without an event, and the same target again
// sends nothing.
void View::endDrag(const NodePointer &target)
{
    if (m_DragSource && target && target != m_DragSource)
        m_ControllerUI->addDragDropEvent(m_DragSource, QStringLiteral("dragFinished"));
    m_DragSource = target;
    s_dragSourceId = target ? target->id() : -1;
}

bool View::currentFieldMustUnsetPalette() const
{
    const NodePointer node = m_CurrentNode ? m_CurrentNode : m_UserInterface;
    if (!node || node->tag() != aui::tag::FormField)
        return false;
    // The element has no controller until its widget side is built, and then there is no palette
    // to unset.
    auto *element = dynamic_cast<FormElement *>(node.get());
    const FWidget *own = element ? element->controller() : nullptr;
    return own && own->mustUnsetPalette();
}

void View::showCommandComment(const NodePointer &node, const QString &text)
{
    if (isClosed() || !node || node->flags().removed)
        return;
    auto *root = dynamic_cast<NUserInterface *>(m_UserInterface.get());
    // The text goes to the window that is current now, which need not be the window of the node.
    if (auto *window = dynamic_cast<NWindow *>(root ? root->currentWindow().get() : nullptr))
        window->showCommentLine(node, text);
}

void View::showWidgetTreeView(QWidget *widget)
{
    // Without a DebugTools instance the request is silently ignored.
    if (DebugTools *tools = DebugTools::instance())
        tools->showWidgetTreeView(this, widget);
}

void View::showModelTreeViewer(int nodeId)
{
    if (DebugTools *tools = DebugTools::instance())
        tools->showModelTreeViewer(this, nodeId);
}

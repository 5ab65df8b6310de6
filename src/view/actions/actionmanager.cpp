/*
 * Files actions by name and by accelerator slot, and action views by window and name, then
 * resolves triggers, names and keys against these indexes. Lookups read a list from its end, so
 * the fitting entry nearest the end wins. performAction queues an event, performs the action
 * found, or falls back to the view's local actions, leaving the trigger for takeLastTrigger. The
 * render pass writes the active state into the views and creates or releases default views,
 * depending on which views are filed. Index keys are rebuilt from a node's present name, window
 * and accelerators, so a node must be taken out before these change.
 */
#include "view/actions/actionmanager.h"

#include "controller/controllerui.h"
#include "view/actions/acceleratornames.h"
#include "view/actions/actionnode.h"
#include "view/actions/localactionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSet>

#include <utility>

namespace {

QString windowId(Node *node)
{
    // Without a node or a window the id is "0", the prefix under which views outside any window
    // are filed and later looked up.
    const NodePointer window = node ? node->window() : NodePointer();
    return window ? QString::number(window->id()) : QStringLiteral("0");
}

// The accelerator of one slot as filed: canonical, upper case.
QString acceleratorKey(const ActionNode *action, int slot)
{
    const QString *name = nullptr;
    switch (slot) {
    case 1:
        name = &action->getAcceleratorName();
        break;
    case 2:
        name = &action->getAcceleratorName2();
        break;
    case 3:
        name = &action->getAcceleratorName3();
        break;
    default:
        name = &action->getAcceleratorName4();
        break;
    }
    // An empty name gives an empty key, which callers read as "nothing filed in this slot".
    return name->isEmpty() ? QString() : canonicalAcceleratorName(name->toUpper());
}

// With all set, every equal entry goes; otherwise one filing is taken back, which suits lists that
// hold a node once per registration.
template<class List, class T>
void removeFromIndex(QHash<QString, List> &index, const QString &key, const T &node, bool all)
{
    const auto it = index.find(key);
    if (it == index.end())
        return;
    if (all)
        it->removeAll(node);
    else
        it->removeOne(node);
    // Emptied lists lose their key, so contains(key) on an index means that at least one entry is
    // filed. The view checks in refreshActionViews and populateContextMenu depend on this.
    if (it->isEmpty())
        index.erase(it);
}

// Position among the parent's children, SpacerItems not counted (unless the
// node is one itself).
int siblingPosition(const NodePointer &node)
{
    const NodePointer &parent = node->parentNode();
    if (!parent)
        return 0;
    // For the children action, SpacerItem, action, the last one gets position 1, because the
    // spacer is skipped. A SpacerItem asking for its own position counts every child before it.
    const bool spacer = node->tag() == aui::tag::SpacerItem;
    int position = 0;
    for (const NodePointer &child : parent->childNodes()) {
        if (child == node)
            break;
        if (spacer || child->tag() != aui::tag::SpacerItem)
            ++position;
    }
    return position;
}

// Strict about absence: a null node, or one without an active attribute, counts as inactive.
bool isActive(const NodePointer &node)
{
    return node && node->hasActive() && node->getActive();
}

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

ActionManager::ActionManager(View *view)
    : m_View(view)
{
    // Registered under this name so that the pointer type can also travel through queued signal
    // connections.
    qRegisterMetaType<ActionNodePointer>("ActionNodePointer");
}

ActionManager::~ActionManager() = default;

// A node "save" in window 12 gives "12.save", and "0.save" without a window. Other methods
// assemble the same key by hand from windowId, a dot and the action's name, so the format must
// change everywhere at once.
QString ActionManager::actionViewKey(const NodePointer &node)
{
    return windowId(node.get()) + QLatin1Char('.') + node->identifierName();
}

// The lenient parent test: a missing parent, or one without an active attribute, does not block
// the action.
bool ActionManager::parentLacksOrIsActive(const NodePointer &node)
{
    const NodePointer &parent = node->parentNode();
    return !parent || !parent->hasActive() || parent->getActive();
}

// The strict counterpart for the render pass: the parent must exist and have its active attribute
// explicitly set and true, so a mere default is not enough.
bool ActionManager::parentDeclaresAndIsActive(const NodePointer &node)
{
    const NodePointer &parent = node->parentNode();
    return parent && parent->hasActive() && parent->isSetActive() && parent->getActive();
}

// --- filing ---

void ActionManager::registerAction(const ActionNodePointer &action)
{
    if (!action || m_Actions.contains(action))
        return;
    for (int slot = 1; slot <= 4; ++slot) {
        const QString key = acceleratorKey(action.get(), slot);
        if (!key.isEmpty())
            m_ActionsByAccelerator[slot - 1][key].append(action);
    }
    if (action->isSetName()) {
        QList<ActionNodePointer> &named = m_ActionsByName[action->getName()];
        if (named.isEmpty() || named.last() != action) {
            named.append(action);
            m_Actions.append(action);
        }
    }
    emit actionAdded(action);
}

void ActionManager::removeAction(const ActionNodePointer &action)
{
    // Both indexes are searched by keys read from the action now, so this must run while it still
    // has the names and accelerators it was filed under.
    if (!action)
        return;
    // An unnamed action is filed again by every registration: every filing
    // goes, so that a removed node is never found by its keys.
    removeFromIndex(m_ActionsByName, action->identifierName(), action, true);
    // Filing uses getName, which can differ from identifierName, so both keys are emptied of the
    // action.
    if (action->getName() != action->identifierName())
        removeFromIndex(m_ActionsByName, action->getName(), action, true);
    m_Actions.removeAll(action);
    for (int slot = 1; slot <= 4; ++slot) {
        const QString key = acceleratorKey(action.get(), slot);
        if (!key.isEmpty())
            removeFromIndex(m_ActionsByAccelerator[slot - 1], key, action, true);
    }
    if (m_LastTrigger == NodePointer(action))
        m_LastTrigger = nullptr;
}

// Moves one slot's filing to a new key. The old key is read from the action itself, so the call
// must come before the action takes the new accelerator; otherwise both keys would match and
// nothing would move. An empty new name just removes the filing.
void ActionManager::changeAccelerator(const ActionNodePointer &action, const QString &newName,
                                      int slot)
{
    if (!action || slot < 1 || slot > 4)
        return;
    const QString newKey = canonicalAcceleratorName(newName);
    const QString oldKey = acceleratorKey(action.get(), slot);
    if (oldKey == newKey)
        return;
    auto &index = m_ActionsByAccelerator[slot - 1];
    if (!oldKey.isEmpty())
        removeFromIndex(index, oldKey, action, false);
    if (newKey.isEmpty())
        return;
    const auto existing = index.find(newKey);
    if (slot == 1 && existing != index.end()) {
        // Siblings keep their order in the first index: the earlier child of
        // one parent stands before the later one.
        QList<ActionNodePointer> &list = *existing;
        const NodePointer self(action);
        const int position = siblingPosition(self);
        qsizetype at = list.size();
        // Walks back over later siblings at the tail and stops at the first entry that has another
        // parent or an earlier place. With siblings A, B, C and a list holding A, C, filing B
        // starts at 2, passes C to 1, stops at A and gives A, B, C.
        while (at > 0) {
            const ActionNodePointer &entry = list.at(at - 1);
            if (entry->parentNode() == action->parentNode() &&
                position < siblingPosition(NodePointer(entry)))
                --at;
            else
                break;
        }
        list.insert(at, action);
        return;
    }
    index[newKey].append(action);
}

void ActionManager::registerActionView(const NodePointer &node)
{
    if (!node)
        return;
    View *owner = m_View.data();
    if (owner && LocalActionManager::isLocalActionName(node)) {
        QList<NodePointer> &views = owner->localActionManager()->localActionViews();
        if (!views.contains(node))
            views.append(node);
    }
    // Unlike the local list above, these two take the node again at each registration, so every
    // registration needs its own unregisterActionView.
    m_ActionViewsByKey[actionViewKey(node)].append(node);
    m_ActionViews.append(node);
}

void ActionManager::unregisterActionView(const NodePointer &node)
{
    if (!node)
        return;
    if (View *owner = m_View.data())
        owner->localActionManager()->localActionViews().removeOne(node);
    m_ActionViews.removeOne(node);
    // The key comes from the node's present window and identifier. A node already detached or
    // renamed would leave its old entry behind.
    removeFromIndex(m_ActionViewsByKey, actionViewKey(node), node, false);
    if (m_LastTrigger == node)
        m_LastTrigger = nullptr;
}

QList<ActionNodePointer> ActionManager::actionsByAccelerator(int slot, const QString &key) const
{
    if (slot < 1 || slot > 4)
        return {};
    return m_ActionsByAccelerator[slot - 1].value(key);
}

// --- resolution ---

ActionNodePointer ActionManager::findAction(const QString &name, const NodePointer &window) const
{
    const auto it = m_ActionsByName.constFind(name);
    if (it == m_ActionsByName.constEnd())
        return nullptr;
    // With a window given, actions of other windows are skipped and one without a window fits
    // anywhere. For a list of global, window 1, window 2, a search for window 1 finds the second
    // entry and one for window 3 the global one. A null window takes the last entry.
    for (qsizetype i = it->size() - 1; i >= 0; --i) {
        const ActionNodePointer &action = it->at(i);
        if (!window)
            return action;
        const NodePointer own = action->window();
        if (!own || own == window)
            return action;
    }
    return nullptr;
}

ActionNodePointer ActionManager::findActionByAccelerator(const QString &name,
                                                         const NodePointer &window) const
{
    const QString key = name.toUpper();
    // Slots are tried in order, so an active match in slot 1 beats any in slot 2, however recent.
    for (const auto &index : m_ActionsByAccelerator) {
        const auto it = index.constFind(key);
        if (it == index.constEnd())
            continue;
        for (qsizetype i = it->size() - 1; i >= 0; --i) {
            const ActionNodePointer &action = it->at(i);
            const NodePointer own = action->window();
            // Here a null window matches only actions without a window, unlike in findAction. An
            // inactive candidate does not end the search, so an earlier active one can still
            // answer the key.
            if (own && own != window)
                continue;
            if (parentLacksOrIsActive(NodePointer(action)) && isActive(NodePointer(action)))
                return action;
        }
    }
    return nullptr;
}

// --- performing ---

void ActionManager::performAction(const NodePointer &trigger, const QString &name)
{
    View *owner = m_View.data();
    if (!trigger || !owner)
        return;
    const NodePointer keep = trigger;
    const double version = owner->runtimeVersionNumber();
    QString flag;
    trigger->getAttribute(flag, aui::attr::actionActive);
    // Up to version 3.0 a ScrollGrid's flag counts only if explicitly set; clearing it keeps a
    // default value from triggering either flag rule below. The small tolerance makes 3.0 itself
    // fall on the inclusive side of both version tests.
    if (trigger->tag() == aui::tag::ScrollGrid && version <= 3.0 + 1e-9 &&
        !trigger->isAttributeSet(aui::attr::actionActive))
        flag.clear();
    // The flag "1" only queues an event for the controller; no action is looked up, even if one
    // has the trigger's name.
    if (flag == QLatin1String("1")) {
        m_LastTrigger = trigger;
        if (ControllerUI *queue = owner->controllerUI())
            queue->addActionEvent(trigger);
        return;
    }
    // Only a null name falls back to the trigger's identifier; an empty but non-null name is
    // looked up as it is.
    const QString actionName = name.isNull() ? trigger->identifierName() : name;
    const ActionNodePointer action = findAction(actionName, trigger->window());
    bool runs =
        action && isActive(NodePointer(action)) && parentLacksOrIsActive(NodePointer(action));
    // From version 3.0 on, the flag "0" holds back every found action except "interrupt", in any
    // letter case. The local lookup below still follows.
    if (runs && version >= 3.0 - 1e-9 && flag == QLatin1String("0"))
        runs = actionName.toLower() == QLatin1String("interrupt");
    if (runs) {
        // Stored before perform, so that code running inside the action can already fetch it with
        // takeLastTrigger.
        m_LastTrigger = trigger;
        action->perform();
        return;
    }
    // Reached when no action was found and also when one was found but may not run, so a local
    // action of the same name can step in.
    const NodePointer local = owner->localActionManager()->findLocalAction(actionName);
    if (auto *localAction = dynamic_cast<ActionNode *>(local.get())) {
        m_LastTrigger = trigger;
        localAction->perform();
    }
}

// Performs without a trigger and without testing the active state. If there is no front window,
// the last filing of the name is taken, whatever its window.
void ActionManager::performActionByName(const QString &name)
{
    const ActionNodePointer action = findAction(name, frontWindow());
    if (!action)
        return;
    action->setPendingRow(-1);
    action->perform();
}

NodePointer ActionManager::takeLastTrigger()
{
    // Reading empties the memory, so a trigger is handed out once and a second call returns null.
    return std::exchange(m_LastTrigger, NodePointer());
}

NodePointer ActionManager::frontWindow() const
{
    const View *owner = m_View.data();
    auto *root = owner ? dynamic_cast<NUserInterface *>(owner->userInterfaceNode().get()) : nullptr;
    const NodePointer window = root ? root->currentWindowNode() : NodePointer();
    // A window already flagged as removed counts as no front window.
    return window && !window->flags().removed ? window : NodePointer();
}

// --- render pass ---

void ActionManager::updateViewActiveStates()
{
    View *owner = m_View.data();
    if (!owner)
        return;
    // The hooks may file further views: the end is read again at every step.
    for (qsizetype i = 0; i < m_ActionViews.size(); ++i) {
        // A copy rather than a reference, because a view filed by the hooks below can move the
        // list's storage.
        const NodePointer view = m_ActionViews.at(i);
        const NodePointer viewWindow = view->window();
        const ActionNodePointer action = findAction(view->identifierName(), viewWindow);
        if (action && action->tag() == aui::tag::LocalAction)
            continue;
        QString value = flagText(false);
        if (action) {
            const NodePointer &parent = action->parentNode();
            QString menuStyle;
            if (parent && parent->tag() == aui::tag::Menu) {
                menuStyle = parent->getStyle();
                if (menuStyle.isEmpty())
                    menuStyle = QStringLiteral("default");
            }
            // Actions in a menu whose style contains "dialog" or "winmsg" do not activate views
            // through the first test; their views depend on a local action of the same name.
            const bool menuDialog = menuStyle.contains(QLatin1String("dialog")) ||
                                    menuStyle.contains(QLatin1String("winmsg"));
            const bool active = isActive(NodePointer(action)) &&
                                parentDeclaresAndIsActive(NodePointer(action)) &&
                                (!viewWindow || action->window() == viewWindow) && !menuDialog;
            if (active) {
                value = flagText(true);
            } else {
                const NodePointer local =
                    owner->localActionManager()->findLocalAction(action->identifierName());
                // isActive comes first because it rejects a null local action, which
                // parentLacksOrIsActive would dereference.
                value = flagText(isActive(local) && parentLacksOrIsActive(local));
            }
        }
        view->attributeChanged(aui::attr::uActive, value);
        view->notifyComment();
    }
}

void ActionManager::refreshActionViews()
{
    View *owner = m_View.data();
    if (!owner)
        return;
    owner->localActionManager()->updateAllLocalActions();
    for (qsizetype i = 0; i < m_Actions.size(); ++i) {
        const ActionNodePointer action = m_Actions.at(i);
        const char *tag = action->tag();
        // These two kinds take part only if their default view was set explicitly.
        if ((tag == aui::tag::LocalAction || tag == aui::tag::IdleAction) &&
            !action->isSetDefaultView())
            continue;
        // Under an inactive or undeclared parent the action is switched off and its default view
        // is neither created nor released in this pass.
        if (!parentDeclaresAndIsActive(NodePointer(action))) {
            action->attributeChanged(aui::attr::active, flagText(false));
            continue;
        }
        const NodePointer window = action->window();
        const QString name = QLatin1Char('.') + action->getName();
        const bool inWindow = m_ActionViewsByKey.contains(windowId(action.get()) + name);
        const bool outside = m_ActionViewsByKey.contains(QStringLiteral("0") + name);
        auto *host = dynamic_cast<NWindow *>(window.get());
        // Views outside a window count as other views only if the action's window has a tool bar.
        const bool otherViews = inWindow || (host && host->hasToolBar() && outside);
        const QString &defaultView = action->getDefaultView();
        // "yes" always creates the default view and "no" always releases it. Any other value
        // creates it only while no other view offers the action.
        if ((!otherViews && defaultView != QLatin1String("no")) ||
            defaultView == QLatin1String("yes"))
            action->createActionView();
        else
            action->releaseActionView();
        action->notifyActive();
    }
}

void ActionManager::populateContextMenu(QMenu *menu)
{
    if (!menu)
        return;
    menu->setObjectName(QStringLiteral("ostrand_popup"));
    const QList<QAction *> entries = menu->actions();
    if (!entries.isEmpty()) {
        const QString pasteKey =
            QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        const QString cutKey = QKeySequence(QKeySequence::Cut).toString(QKeySequence::NativeText);
        const QString copyKey = QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
        // The labels come from Qt's own "QLineEdit" translations, so that entries of a standard
        // edit menu are recognised in the running language too.
        const QString pasteLabel = QCoreApplication::translate("QLineEdit", "&Paste");
        const QString cutLabel = QCoreApplication::translate("QLineEdit", "Cu&t");
        const QString copyLabel = QCoreApplication::translate("QLineEdit", "&Copy");
        const NodePointer window = frontWindow();
        const auto rebind = [this, &window](QAction *entry, const QString &name) {
            const ActionNodePointer action = findAction(name, window);
            if (!action)
                return;
            // Cuts every receiver of the entry, so the built-in edit no longer runs beside the
            // action. If no action is found, the entry keeps its built-in behaviour.
            disconnect(entry, &QAction::triggered, nullptr, nullptr);
            entry->setEnabled(isActive(NodePointer(action)));
            ActionNode *target = action.get();
            // The node is the connection's context, so the lambda is not called after the node is
            // destroyed.
            connect(entry, &QAction::triggered, target, [target] { target->perform(); });
        };
        const auto holds = [](const QString &text, const QString &key, const QString &label) {
            // The empty check matters: contains with an empty key is true for every text, so a
            // platform without that shortcut would match each entry.
            return (!key.isEmpty() && text.contains(key)) || text.startsWith(label);
        };
        for (QAction *entry : entries) {
            const QString text = entry->text();
            if (holds(text, pasteKey, pasteLabel)) {
                rebind(entry, QStringLiteral("editpaste"));
            } else if (holds(text, cutKey, cutLabel)) {
                rebind(entry, QStringLiteral("editcut"));
            } else if (holds(text, copyKey, copyLabel)) {
                QString marked = text;
                const qsizetype tab = marked.indexOf(QLatin1Char('\t'));
                // The mark goes before the tab that separates the shortcut: "&Copy", tab, "Ctrl+C"
                // becomes "&Copy (Native)", tab, "Ctrl+C". Without a tab it goes at the end.
                marked.insert(tab < 0 ? marked.size() : tab,
                              QCoreApplication::translate("ActionManager", " (Native)"));
                entry->setText(marked);
            }
        }
        menu->addSeparator();
    }

    // The newest action of each name, listed in registration order.
    QList<ActionNodePointer> kept;
    QSet<QString> names;
    for (qsizetype i = m_Actions.size() - 1; i >= 0; --i) {
        const ActionNodePointer &action = m_Actions.at(i);
        const NodePointer &parent = action->parentNode();
        // Tested before the name is noted, so an inactive or hidden newer action does not mask an
        // older usable one of the same name. An action without a parent is dropped too, as
        // isActive rejects null.
        if (!isActive(NodePointer(action)) || !isActive(parent) ||
            (action->hasHidden() && action->getHidden() == 1))
            continue;
        if (names.contains(action->getName()))
            continue;
        names.insert(action->getName());
        // Prepending undoes the backward walk: from save, open, save the list becomes open, save,
        // with the later save kept.
        kept.prepend(action);
    }
    for (const ActionNodePointer &action : std::as_const(kept)) {
        const QString name = QLatin1Char('.') + action->getName();
        const bool inWindow = m_ActionViewsByKey.contains(windowId(action.get()) + name);
        const bool outside = m_ActionViewsByKey.contains(QStringLiteral("0") + name);
        auto *host = dynamic_cast<NWindow *>(action->window().get());
        const QString &mode = action->getContextMenu();
        // An empty mode or "yes" always lists the action. "auto" lists it only if no view in its
        // window, nor an outside view reachable through a tool bar, offers it; other modes leave
        // it out.
        const bool listed = mode.isEmpty() || mode == QLatin1String("yes") ||
                            (mode == QLatin1String("auto") && !inWindow &&
                             (!(host && host->hasToolBar()) || !outside));
        if (!listed || action->getText().isEmpty())
            continue;
        QAction *entry = menu->addAction(action->getText());
        const QString accelerator = action->getAcceleratorName().toUpper();
        if (!accelerator.isEmpty())
            entry->setShortcut(acceleratorKeySequence(accelerator));
        if (!action->image().isNull())
            entry->setIcon(QIcon(action->image()));
        ActionNode *target = action.get();
        // Listed entries go through clicked, whereas the rebound cut and paste entries call
        // perform directly.
        connect(entry, &QAction::triggered, target, &ActionNode::clicked);
    }
}

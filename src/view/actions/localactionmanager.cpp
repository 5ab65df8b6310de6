/*
 * Makes the client's built-in local actions as LocalAction nodes, files them by name and keeps
 * their state in step with the focus. One name can hold several nodes, since a set is made per
 * dialog, and a lookup takes the one filed last. setFocusNode does no evaluation itself: it
 * restarts a zero timer, and timerEvent then updates the focus-dependent actions and tells the
 * registered views their active and checked state. hasSelection is a public flag that these
 * updates read.
 */
#include "view/actions/localactionmanager.h"

#include "common/timermanager.h"
#include "view/actions/actionmanager.h"
#include "view/actions/nlocalaction.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodefactory.h"
#include "view/core/view.h"

#include <QSet>
#include <QTimerEvent>

namespace {

// A name with its first and second key; an empty key is not stored on the node. The tables feed
// both the creation methods and isLocalActionName, so a row added to one is made for new dialogs
// and recognised as a local name.
struct Builtin
{
    const char *name;
    const char *key;
    const char *key2;
};

const Builtin clipboardActions[] = {
    {"editcopy", "CONTROL-C", "CONTROL-INSERT"},
    {"editcut", "CONTROL-X", "SHIFT-DELETE"},
    {"editpaste", "CONTROL-V", "SHIFT-INSERT"},
};

const Builtin richTextActions[] = {
    {"richtextbold", "CONTROL-B", ""},         {"richtextitalic", "CONTROL-I", ""},
    {"richtextunderline", "CONTROL-U", ""},    {"richtextalignleft", "CONTROL-L", ""},
    {"richtextaligncenter", "CONTROL-E", ""},  {"richtextalignright", "CONTROL-R", ""},
    {"richtextalignjustify", "CONTROL-J", ""}, {"richtextlistbullet", "", ""},
    {"richtextlistdecimal", "", ""},           {"richtextdecreaseindent", "", ""},
    {"richtextincreaseindent", "", ""},        {"richtextincreasefontsize", "", ""},
    {"richtextdecreasefontsize", "", ""},
};

const Builtin fieldActions[] = {
    {"nextfield", "TAB", ""},
    {"prevfield", "SHIFT-TAB", ""},
};

const Builtin listActions[] = {
    {"firstrow", "HOME", ""},       {"prevpage", "PRIOR", ""}, {"prevrow", "UP", ""},
    {"nextrow", "DOWN", ""},        {"nextpage", "NEXT", ""},  {"lastrow", "END", ""},
    {"selectall", "CONTROL-A", ""},
};

const Builtin tabActions[] = {
    {"nexttab", "CONTROL-TAB", "CONTROL-NEXT"},
    {"prevtab", "CONTROL-SHIFT-TAB", "CONTROL-PRIOR"},
};

// Re-evaluated at every focus change, in this order.
const char *const focusNames[] = {
    "editcopy",
    "editcut",
    "editpaste",
    "richtextbold",
    "richtextitalic",
    "richtextunderline",
    "richtextaligncenter",
    "richtextalignjustify",
    "richtextalignleft",
    "richtextalignright",
    "richtextlistbullet",
    "richtextlistdecimal",
};

bool activeUnderActiveParent(const NodePointer &node)
{
    // A null node counts as inactive, so timerEvent can hand over the result of a failed lookup as
    // it is.
    if (!node || !node->getActive())
        return false;
    const NodePointer &parent = node->parentNode();
    return !parent || !parent->hasActive() || parent->getActive();
}

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

LocalActionManager::LocalActionManager(View *view)
    : m_view(view)
{
    // Without this a node deleted between setFocusNode and the timer would still be asked for its
    // window.
    if (view)
        connect(view, &View::nodeDeleted, this, &LocalActionManager::removeNode);
}

// The timer registry forgets a receiver's timers when it is destroyed; the
// View may already be half gone here.
LocalActionManager::~LocalActionManager() = default;

bool LocalActionManager::isLocalActionName(const QString &name)
{
    // Built at the first call and shared by later ones.
    static const QSet<QString> names = [] {
        QSet<QString> all;
        for (const Builtin &b : clipboardActions)
            all.insert(QLatin1String(b.name));
        for (const Builtin &b : richTextActions)
            all.insert(QLatin1String(b.name));
        for (const Builtin &b : fieldActions)
            all.insert(QLatin1String(b.name));
        for (const Builtin &b : listActions)
            all.insert(QLatin1String(b.name));
        for (const Builtin &b : tabActions)
            all.insert(QLatin1String(b.name));
        // Stands in no table: the name is recognised, but createDefaultLocalActions makes no node
        // for it.
        all.insert(QStringLiteral("interrupt"));
        return all;
    }();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "orders.nextrow" is tested as "nextrow" and a name without a dot as a whole. "orders."
    // leaves an empty text, which is not in the set.
    return names.contains(dot < 0 ? name : name.mid(dot + 1));
}

bool LocalActionManager::isLocalActionName(const NodePointer &node)
{
    return node && isLocalActionName(node->identifierName());
}

// Files 3 + 13 + 2 + 7 + 2 = 27 nodes. Nothing checks for an earlier set, so a second call for the
// same dialog adds another 27. For names not yet filed, the order here is also the order in which
// updateAllLocalActions visits them.
void LocalActionManager::createDefaultLocalActions(const NodePointer &dialog)
{
    if (!dialog)
        return;
    const auto add = [this, &dialog](const Builtin &b) {
        addLocalAction(QLatin1String(b.name), dialog, QLatin1String(b.key), QLatin1String(b.key2));
    };
    for (const Builtin &b : clipboardActions)
        add(b);
    createRichTextActions(dialog);
    for (const Builtin &b : fieldActions)
        add(b);
    createListNavigationActions(dialog, QString());
    for (const Builtin &b : tabActions)
        add(b);
}

void LocalActionManager::createRichTextActions(const NodePointer &dialog)
{
    for (const Builtin &b : richTextActions)
        addLocalAction(QLatin1String(b.name), dialog, QLatin1String(b.key), QLatin1String(b.key2));
}

void LocalActionManager::createListNavigationActions(const NodePointer &dialog,
                                                     const QString &prefix)
{
    QString head = prefix;
    // "orders" and "orders." both become "orders.", so the names below have exactly one dot added
    // at most.
    if (!head.isEmpty() && !head.endsWith(QLatin1Char('.')))
        head += QLatin1Char('.');
    for (const Builtin &b : listActions) {
        // A prefixed action gets no key, so HOME or UP is not claimed a second time beside the
        // plain action of the dialog.
        if (head.isEmpty())
            addLocalAction(QLatin1String(b.name), dialog, QLatin1String(b.key), QString());
        else
            addLocalAction(head + QLatin1String(b.name), dialog, QString(), QString());
    }
}

NodePointer LocalActionManager::addLocalAction(const QString &name, const NodePointer &parent,
                                               const QString &accelerator,
                                               const QString &accelerator2)
{
    Node *made = createNode(m_view, parent, m_nextId, u"LocalAction");
    // A failed creation returns before anything is filed and leaves the id unused.
    if (!made)
        return NodePointer();
    // The first node gets -1000, the next -1001.
    --m_nextId;
    NodePointer node(made);
    node->storeAttribute(aui::attr::name, name);
    // Starts inactive; a later update decides whether it becomes available.
    node->storeAttribute(aui::attr::active, QStringLiteral("0"));
    if (!accelerator.isEmpty())
        node->storeAttribute(aui::attr::acceleratorName, accelerator);
    if (!accelerator2.isEmpty())
        node->storeAttribute(aui::attr::acceleratorName2, accelerator2);
    // The lookup inserts an empty list for a new name. That emptiness is the sign to add the name
    // to m_localActionNames, which thus holds it once however many nodes share it.
    QList<NodePointer> &filed = m_localActions[name];
    if (filed.isEmpty())
        m_localActionNames.append(name);
    filed.append(node);
    return node;
}

void LocalActionManager::removeLocalAction(const NodePointer &node)
{
    if (!node)
        return;
    // The node is sought under its present identifier name, so it must still carry the name it was
    // filed with.
    const auto it = m_localActions.find(node->identifierName());
    if (it == m_localActions.end())
        return;
    it->removeAll(node);
    // The name goes when its last node goes, in list and table together. The key is read before
    // erase, which ends the iterator.
    if (it->isEmpty()) {
        m_localActionNames.removeOne(it.key());
        m_localActions.erase(it);
    }
}

NodePointer LocalActionManager::findLocalAction(const QString &name) const
{
    // constFind leaves the table alone, where the [] operator would file an empty list for an
    // unknown name.
    const auto it = m_localActions.constFind(name);
    return it == m_localActions.constEnd() || it->isEmpty() ? NodePointer() : it->last();
}

void LocalActionManager::updateLocalAction(const QString &name, bool selection)
{
    // An unknown name, or a node that is not an NLocalAction, is passed over.
    if (auto *action = dynamic_cast<NLocalAction *>(findLocalAction(name).get()))
        action->updateAvailability(selection);
}

void LocalActionManager::updateAllLocalActions()
{
    if (!isUsable())
        return;
    // A copy: an update may re-file keys, never names. The list, not the
    // table's keys: walking a table's buckets costs more than the updates.
    const QList<QString> names = m_localActionNames;
    for (const QString &name : names)
        updateLocalAction(name, hasSelection);
}

// False once the view has ended or its root is missing or removed; both update paths ask this
// before they touch nodes.
bool LocalActionManager::isUsable() const
{
    if (!m_view || m_view->isEnded())
        return false;
    const NodePointer &root = m_view->userInterfaceNode();
    return root && !root->flags().removed;
}

void LocalActionManager::setFocusNode(const NodePointer &node)
{
    m_focusNode = node;
    TimerManager *timers = m_view ? m_view->timerManager() : nullptr;
    // Stopping the pending timer first merges quick focus changes: a move from one field through
    // null to another ends in one run, with the last node.
    TimerManager::stopTimer(timers, m_updateTimer);
    m_updateTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__, false);
}

void LocalActionManager::timerEvent(QTimerEvent *event)
{
    // 0 means that no update timer is pending; other timers go to the base class.
    if (event->timerId() != m_updateTimer || m_updateTimer == 0) {
        QObject::timerEvent(event);
        return;
    }
    // Stopped before the work, since a Qt timer repeats until it is killed and a focus change
    // calls for one run.
    TimerManager::stopTimer(m_view ? m_view->timerManager() : nullptr, m_updateTimer);
    if (isUsable()) {
        // Row, field and tab moves are not in this list; updateAllLocalActions covers them.
        for (const char *name : focusNames)
            updateLocalAction(QLatin1String(name), hasSelection);
        ActionManager *actions = m_view->actionManager();
        // Views of the list are only told; the list itself stays as it is.
        const QList<NodePointer> views = m_localActionViews;
        for (const NodePointer &view : views) {
            const QString name = view->identifierName();
            bool done = false;
            if (m_focusNode && actions) {
                // An application action of the same name goes first: if it is active in the
                // focused window, the view shows its state and the local action is not asked.
                const ActionNodePointer action = actions->findAction(name, m_focusNode->window());
                if (action && activeUnderActiveParent(NodePointer(action))) {
                    view->attributeChanged(aui::attr::active, flagText(true));
                    if (action->isAttributeSet(aui::attr::uChecked)) {
                        QString checked;
                        action->getAttribute(checked, aui::attr::uChecked);
                        view->attributeChanged(aui::attr::uChecked, checked);
                    }
                    done = true;
                }
            }
            // Reached without a focus node too, or when the application's action is missing or
            // inactive. The local action is then the newest of the name, whatever its window.
            if (!done) {
                const NodePointer local = findLocalAction(name);
                view->attributeChanged(aui::attr::active, flagText(activeUnderActiveParent(local)));
                // With no local action the view is told active "0" and checked "0". One that
                // exists without a checked value leaves the view's own as it is.
                if (!local || local->isAttributeSet(aui::attr::uChecked)) {
                    QString checked = flagText(false);
                    if (local)
                        local->getAttribute(checked, aui::attr::uChecked);
                    view->attributeChanged(aui::attr::uChecked, checked);
                }
            }
            // The comment itself has not changed; sending it again lets a view rebuild texts that
            // also depend on other state, such as a tooltip with an accelerator.
            if (view->hasComment() && view->isSetComment())
                view->attributeChanged(aui::attr::comment, view->getComment());
        }
    }
    // The node serves one run, so focusNode() answers null from here until the next setFocusNode.
    m_focusNode = nullptr;
}

void LocalActionManager::removeNode(const NodePointer &node)
{
    // Concerns the focus alone; removeLocalAction is what takes a node out of the table. A pending
    // timer still fires and then shows the local actions' state.
    if (m_focusNode == node)
        m_focusNode = nullptr;
}

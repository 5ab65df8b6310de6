#include "view/core/view.h"

#include "common/datafolders.h"
#include "common/timermanager.h"
#include "connection/connection.h"
#include "controller/auiconnection.h"
#include "controller/cfeaui.h"
#include "controller/controllerui.h"
#include "platform/clipboardwatch.h"
#include "view/actions/actionmanager.h"
#include "view/actions/localactionmanager.h"
#include "view/actions/ntoolbar.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodeselection.h"
#include "view/core/pastebuffer.h"
#include "view/core/showscheduler.h"
#include "view/nodes/mdimanager.h"
#include "view/nodes/nform.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wtabledrag.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <algorithm>

#include <utility>
#include <vector>

namespace {

QHash<QString, QPointer<View>> &registry()
{
    static QHash<QString, QPointer<View>> views;
    return views;
}

// The registry's Views in its order, for View::ofWidget, which every idle
// action asks on every input event: walking the hash costs its buckets, not
// its few entries. Rebuilt when the registry may have changed.
int s_registryRevision = 0;

const QList<QPointer<View>> &registryOrder()
{
    static QList<QPointer<View>> order;
    static int revision = -1;
    if (revision != s_registryRevision) {
        order.clear();
        for (const QPointer<View> &view : std::as_const(registry()))
            order.append(view);
        revision = s_registryRevision;
    }
    return order;
}

int s_liveViews = 0;
QString s_remoteControllerName;
bool s_qaFlag = false;

// What the watch knows now: it never waits on the clipboard's owner.
bool clipboardHoldsText()
{
    const ClipboardWatch *watch = ClipboardWatch::instance();
    return watch && watch->hasText();
}

} // namespace

View::View(AUIConnection *connection, QObject *parent)
    : QObject(parent)
    , m_ControllerUI(std::make_unique<ControllerUI>(this))
    , m_ActionManager(std::make_unique<ActionManager>(this))
    , m_LocalActionManager(std::make_unique<LocalActionManager>(this))
    , m_StyleRegistry(std::make_unique<StyleRegistry>(connection))
    , m_PixMapFactory(new PixMapFactory(connection))
    , m_Connection(connection)
    , m_Scheduler(std::make_unique<ShowScheduler>(this))
    , m_PasteBuffer(std::make_unique<PasteBuffer>(this))
    , m_WebClientVersion(QStringLiteral("-"))
    , m_WebClientTheme(QStringLiteral("-"))
{
    m_Flags.clipboardHasText = clipboardHoldsText();
    if (const ClipboardWatch *watch = ClipboardWatch::instance(); watch && watch->answerPending())
        m_ClipboardStartChange = watch->change();
    makePrivateFolder(webComponentsPath());
    m_BaseUrl = QUrl::fromUserInput(webComponentsPath() + QLatin1Char('/'));
    m_WebComponentUrl = m_BaseUrl;
    ++s_liveViews;
    if (!m_Connection)
        return;
    if (Connection *owner = m_Connection->connection())
        connect(m_PixMapFactory, &PixMapFactory::writeLog, owner,
                qOverload<LogMessage::MessageType, LogMessage::MessageLevel, const QString &>(
                    &Connection::writeLog));
    m_Connection->setView(this);
    m_ConnectionNumber = m_Connection->connectionNumber();
    m_TimerManager = m_Connection->timerManager();
    setProcId(m_Connection->procId());
    m_ProcIdParent = m_Connection->procIdParent();
    if (CFEAui *fe = m_Connection->frontEnd()) {
        connect(fe, &CFEAui::sentCommand2VM, this, &View::handleSentCommand2VM);
        connect(fe, &CFEAui::qaError, this, &View::raiseError);
    }
    if (ClipboardWatch *watch = ClipboardWatch::instance()) {
        // Every copy counts, also one that leaves the answer as it was; the
        // watch, connected before, has taken it in by then.
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                &View::clipboardDataChanged);
        connect(watch, &ClipboardWatch::hasTextChanged, this, &View::clipboardDataChanged);
    }
    // The web view of the Omnivue mode is chosen once the connection is
    // admitted (chooseOVWebView).
}

View::~View()
{
    emit viewDeleted(this);
    m_MenuReplays.clear();
    // The form-edit highlight goes before the nodes it frames.
    delete findChild<NodeSelection *>(QString(), Qt::FindDirectChildrenOnly);
    delete m_WidgetTreeView.data();
    delete m_ModelTreeViewer.data();
    removeAllNodes();
    delete std::exchange(m_PixMapFactory, nullptr);
    TimerManager *timers = timerManager();
    TimerManager::stopTimer(timers, m_DragTimer);
    TimerManager::stopTimer(timers, m_MenuReplayTimer);
    TimerManager::stopTimer(timers, m_WindowStateTimer);
    TimerManager::stopTimer(timers, m_ThemeTimer);
    TimerManager::stopTimer(timers, m_QaRemoteTimer);
    releaseOVWebView();
    --s_liveViews;
    // The scheduler goes before the rest: its destructor reaches the View.
    m_Scheduler.reset();
    if (m_Connection && m_Connection->view() == this)
        m_Connection->setView(nullptr);
}

void View::removeAllNodes()
{
    // Parent and children hold each other: only removeFromTree breaks the
    // cycle. While tearing down, removals leave the identifier table alone
    // (only a node nobody else holds leaves it at once, see
    // releaseTornDownNode); the rest is taken over and released in one pass
    // afterwards.
    removeReplacedRoots();
    m_Flags.tearingDown = true;
    for (const NodePointer &node : std::as_const(m_ToBeRendered))
        node->flags().queuedForRender = false;
    m_ToBeRendered.clear();
    if (m_UserInterface)
        NodePointer(m_UserInterface)->removeFromTree();
    // Roots created without a parent, and trees the root did not reach; each
    // entry's reference goes as soon as its node is out of the tree.
    // Walked in identifier order, which is mostly the order the nodes were
    // made in: freeing them in the hash's order costs a cache miss a node.
    m_NodesById.takeAll([](int, NodePointer &node) {
        if (!node->flags().removed) {
            NodePointer top = node;
            while (top->parentNode() && !top->parentNode()->flags().removed)
                top = top->parentNode();
            top->removeFromTree();
        }
        // A node someone still holds must not reach back into this View.
        node->m_view = nullptr;
        node = nullptr;
    });
    m_UserInterface = nullptr;
    m_CurrentNode = nullptr;
    m_FocusNode = nullptr;
    m_PressedNode = nullptr;
    m_ButtonPressedNode = nullptr;
    m_CursorNode = nullptr;
    m_StartMenu = nullptr;
    m_FunctionCall = nullptr;
    m_DragDropInfo = nullptr;
    m_DragSource = nullptr;
    TableDrag::forgetView(this);
    m_DeferredNode = nullptr;
    m_ActionDefaultList = nullptr;
    if (m_Connection)
        m_Connection->setPendingFunctionCall(nullptr);
    m_StretchChangedNodes.clear();
    m_LayoutRequests.clear();
    m_Windows.clear();
    m_UserInterfaceToolBars.clear();
    m_WindowToolBars.clear();
    m_TopMenuWindows.clear();
    m_TopMenus.clear();
    m_ErrorMessages.clear();
    m_Messages.clear();
    m_MenuInstallQueue.clear();
    m_WindowTopMenuQueue.clear();
    m_VisibleIdForms.clear();
    m_WidgetNodes.clear();
    m_Flags.tearingDown = false;
}

void View::dispose()
{
    if (!m_ProcId.isNull()) {
        auto it = registry().find(m_ProcId);
        if (it != registry().end() && it.value() == this) {
            registry().erase(it);
            ++s_registryRevision;
            if (s_remoteControllerName == m_ProcId)
                s_remoteControllerName = QString();
        }
        m_ProcId = QString();
    }
    if (m_UserInterface) {
        const NodePointer root = m_UserInterface;
        root->invalidateWindowLayout();
        root->removeFromTree();
    }
    releaseOVWebView();
    deleteLater();
}

// --- registry ---

void View::setProcId(const QString &procId)
{
    m_ProcId = procId;
    if (procId.isEmpty())
        return;
    QHash<QString, QPointer<View>> &views = registry();
    for (auto it = views.begin(); it != views.end();) {
        if (it.value() == this)
            it = views.erase(it);
        else
            ++it;
    }
    views.insert(procId, this);
    ++s_registryRevision;
}

bool View::removeProcId(const QString &procId)
{
    ++s_registryRevision;
    return registry().remove(procId) > 0;
}

QPointer<View> &View::procIdEntry(const QString &procId)
{
    // The caller may store a View in the entry.
    ++s_registryRevision;
    return registry()[procId];
}

QStringList View::procIds()
{
    return registry().keys();
}

View *View::ofWidget(QWidget *widget)
{
    const QList<QPointer<View>> *live = &registryOrder();
    // A View is gone (its pointer in the registry became null): drop it.
    const auto gone = [](const QPointer<View> &view) {
        return view.isNull();
    };
    if (std::any_of(live->cbegin(), live->cend(), gone)) {
        QHash<QString, QPointer<View>> &views = registry();
        for (auto it = views.begin(); it != views.end();) {
            if (it.value().isNull())
                it = views.erase(it);
            else
                ++it;
        }
        ++s_registryRevision;
        live = &registryOrder();
    }
    for (QWidget *w = widget; w && !live->isEmpty(); w = w->parentWidget()) {
        for (const QPointer<View> &view : *live) {
            const auto it = view->m_WidgetNodes.constFind(w);
            if (it != view->m_WidgetNodes.cend() && it.value() && it.value()->id() != -1)
                return view;
        }
    }
    return nullptr;
}

int View::liveViewCount()
{
    return s_liveViews;
}

QString View::remoteControllerName()
{
    return s_remoteControllerName;
}

void View::setRemoteControllerName(const QString &name)
{
    s_remoteControllerName = name;
}

bool View::qaFlag()
{
    return s_qaFlag;
}

void View::setQaFlag(bool on)
{
    s_qaFlag = on;
}

bool viewExists(const QString &procId)
{
    return registry().contains(procId);
}

View *findView(const QString &procId)
{
    return registry().value(procId).data();
}

View *qaRemoteView()
{
    const QString name = View::remoteControllerName();
    if (name.isNull())
        return nullptr;
    View *view = findView(name);
    if (!view)
        View::setRemoteControllerName(QStringLiteral(""));
    return view;
}

namespace {

// Closes one dialog or message box of the application, its own dialogs first.
void closeDialog(QObject *object, const QString &procId, bool all)
{
    if (!qobject_cast<QDialog *>(object) && !qobject_cast<QMessageBox *>(object))
        return;
    const QVariant context = object->property("qaProcIdContext");
    if (!all && !(context.isValid() && context.toString() == procId))
        return;
    for (QObject *child : object->children()) {
        if (qobject_cast<QDialog *>(child) || qobject_cast<QMessageBox *>(child)) {
            QCloseEvent event;
            QCoreApplication::sendEvent(child, &event);
        }
    }
    QCloseEvent event;
    QCoreApplication::sendEvent(object, &event);
    if (!all)
        object->setProperty("qaProcIdContext", QVariant());
}

bool isOmnivueView(const QObject *object)
{
    return object->inherits("OVWebEngineView");
}

} // namespace

void closeDialogsOfProcId(const QString &procId, bool all)
{
    if (!View::qaFlag() && !all)
        return;
    // The connection-manager window first, then every other top-level widget.
    QWidget *manager = nullptr;
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget *top : topLevels) {
        if (top->inherits("MOX")) {
            manager = top;
            break;
        }
    }
    if (manager) {
        const QObjectList children = manager->children();
        for (QObject *child : children) {
            if (!isOmnivueView(child))
                closeDialog(child, procId, all);
        }
    }
    for (QWidget *top : topLevels) {
        if (top != manager && !isOmnivueView(top))
            closeDialog(top, procId, all);
    }
}

// --- nodes by identifier and by widget ---

void View::registerNode(Node *node)
{
    // Nothing made while the table is walked for teardown may enter it.
    if (m_Flags.tearingDown)
        return;
    ++m_RegisteredNodeCount;
    const NodePointer &entry = m_NodesById.value(node->id());
    // A parentless node whose identifier a newer node takes is in no tree and
    // out of the runtime's reach: it is removed after the message (or with
    // the View), else nothing would ever break its cycles.
    if (entry && entry.get() != node && !entry->parentNode() && entry != m_UserInterface &&
        !entry->flags().removed)
        m_ReplacedRoots.append(entry);
    m_NodesById.set(node->id(), NodePointer(node));
}

void View::restoreNodeId(int id, const NodePointer &previous)
{
    m_NodesById.set(id, previous);
}

void View::removeReplacedRoots()
{
    while (!m_ReplacedRoots.isEmpty())
        m_ReplacedRoots.takeFirst()->removeFromTree();
}

void View::addQWidget(QWidget *widget, const NodePointer &node)
{
    if (!widget)
        return;
    m_WidgetNodes.insert(widget, node);
    // Exactly one connection per widget, however often it is registered.
    disconnect(widget, &QObject::destroyed, this, &View::removeQWidget);
    connect(widget, &QObject::destroyed, this, &View::removeQWidget);
}

void View::removeQWidget(QObject *object)
{
    m_WidgetNodes.remove(object);
    if (object == m_PreviousField)
        m_PreviousField = nullptr;
}

int View::nodeIdOfWidget(QObject *object) const
{
    const auto it = m_WidgetNodes.constFind(object);
    return it != m_WidgetNodes.cend() && it.value() ? it.value()->id() : -1;
}

void View::wrongNodeFlag(const char *list, const NodePointer &node, const char *file, int line)
{
    raiseError(QStringLiteral("Wrong node flag(%1) of node %2(%3) in %4:%5")
                   .arg(QLatin1String(list))
                   .arg(node->id())
                   .arg(QLatin1String(node->tag()), QLatin1String(file))
                   .arg(line));
}

namespace {

// Every removed node passes these lists, nearly always empty: removeAll would
// copy the reference each time before finding nothing.
void removeFromList(QList<NodePointer> &list, const NodePointer &node)
{
    if (!list.isEmpty())
        list.removeAll(node);
}

} // namespace

void View::detachNode(const NodePointer &node)
{
    if (!node)
        return;
    // Keep the node alive while the slots that may hold it are cleared.
    const NodePointer keep = node;
    emit nodeDeleted(keep);
    if (keep->flags().queuedForRender) {
        keep->flags().queuedForRender = false;
        m_ToBeRendered.removeOne(keep);
    } else if (m_Flags.qaChecks && m_ToBeRendered.removeOne(keep)) {
        wrongNodeFlag("getToBeRendered", keep, "view\\View", __LINE__);
    }
    if (m_Scheduler)
        m_Scheduler->removeToBeShown(keep);
    if (m_CurrentNode == keep) {
        m_CurrentNode = nullptr;
        m_Flags.focusTaken = false;
    }
    if (m_FocusNode == keep)
        m_FocusNode = nullptr;
    if (m_PressedNode == keep)
        m_PressedNode = nullptr;
    if (m_ButtonPressedNode == keep)
        m_ButtonPressedNode = nullptr;
    if (m_CursorNode == keep)
        m_CursorNode = nullptr;
    removeFromList(m_StretchChangedNodes, keep);
    m_ControllerUI->removeNodeEvents(keep);
    if (keep->flags().imagePending && m_PixMapFactory)
        m_PixMapFactory->forgetNode(keep);
    if (m_FunctionCall == keep)
        m_FunctionCall = nullptr;
    if (m_DragSource == keep)
        m_DragSource = nullptr;
    TableDrag::forgetNode(this, keep);
    if (m_DeferredNode == keep)
        m_DeferredNode = nullptr;
    // Menus, tool bars and windows leave every registration list.
    for (QList<NodePointer> *list :
         {&m_Windows, &m_TopMenus, &m_TopMenuWindows, &m_WindowTopMenuQueue, &m_MenuInstallQueue,
          &m_UserInterfaceToolBars, &m_WindowToolBars, &m_ErrorMessages, &m_Messages})
        removeFromList(*list, keep);
    if (m_Flags.tearingDown)
        return;
    // A newer node may have taken the identifier since: leave its entry alone.
    if (m_NodesById.value(keep->id()) == keep)
        m_NodesById.remove(keep->id());
}

void View::releaseTornDownNode(const NodePointer &node)
{
    if (!m_Flags.tearingDown || node->refcount() != 2 || m_NodesById.value(node->id()) != node)
        return;
    // As the final pass over the table would do it.
    node->m_view = nullptr;
    m_NodesById.remove(node->id());
}

// --- registration ---

int View::registerWindow(const NodePointer &window)
{
    m_Windows.append(window);
    const QList<NodePointer> toolBars = m_UserInterfaceToolBars;
    for (const NodePointer &toolBar : toolBars) {
        if (auto *node = dynamic_cast<NToolBar *>(toolBar.get()))
            node->createWindowToolBar(window);
    }
    return int(toolBars.size());
}

void View::registerMenuNode(const NodePointer &node)
{
    if (!node)
        return;
    if (node->tag() == aui::tag::TopMenu) {
        m_MenuRefresh = m_MenuRefresh == 0 ? 2 : 3;
        if (!m_TopMenus.contains(node))
            m_TopMenus.append(node);
    } else if (node->tag() == aui::tag::StartMenu) {
        m_MenuRefresh = m_MenuRefresh == 0 ? 1 : 4;
    }
}

void View::registerMessageNode(const NodePointer &message)
{
    if (!message)
        return;
    QString type;
    message->getAttribute(type, aui::attr::type);
    if (type == QLatin1String("error"))
        m_ErrorMessages.append(message);
    else
        m_Messages.append(message);
}

void View::unregisterMessageNode(const NodePointer &message)
{
    m_ErrorMessages.removeAll(message);
    m_Messages.removeAll(message);
}

NodePointer View::findActionDefault(const QString &name, const NodePointer &form) const
{
    const auto findIn = [&name](const NodePointer &list) -> NodePointer {
        if (!list)
            return NodePointer();
        for (const NodePointer &child : list->childNodes()) {
            if (child->tag() == aui::tag::ActionDefault && child->getName() == name)
                return child;
        }
        return NodePointer();
    };
    if (const auto *owner = dynamic_cast<const NForm *>(form.get())) {
        if (const NodePointer found = findIn(owner->actionDefaultList()))
            return found;
    }
    return findIn(m_ActionDefaultList);
}

NodePointer View::setCursorNode(const NodePointer &node)
{
    m_CursorNode = node;
    return m_CursorNode;
}

void View::setPendingTarget(const NodePointer &node, int kind, bool flag)
{
    m_PressedNode = node;
    m_PressedRow = kind;
    m_PendingTargetFlag = flag;
}

void View::setLastDirectory(const QString &file)
{
    if (!file.isEmpty())
        m_LastDirectory = QFileInfo(file).dir().path();
}

void View::requestShowUserInterface()
{
    auto *ui = dynamic_cast<NUserInterface *>(m_UserInterface.get());
    const NodePointer current = ui ? ui->currentWindow() : NodePointer();
    m_Scheduler->setPendingCurrent(current && !current->flags().removed ? current : NodePointer());
}

void View::scheduleShowUserInterface()
{
    auto *ui = dynamic_cast<NUserInterface *>(m_UserInterface.get());
    const NodePointer current = ui ? ui->currentWindow() : NodePointer();
    m_Scheduler->setPendingFocusWindow(current && !current->flags().removed ? current
                                                                            : NodePointer());
}

// --- the render pass ---

void View::addToBeRendered(const NodePointer &node)
{
    if (!node)
        return;
    node->flags().queuedForRender = true;
    node->flags().needsShow = true;
    m_ToBeRendered.append(node);
}

void View::addLayoutRequest(const NodePointer &node)
{
    if (node && !m_LayoutRequests.contains(node))
        m_LayoutRequests.append(node);
}

void View::resetLayoutRequests()
{
    // Nodes whose stretch changed are asked again with the queued ones.
    for (const NodePointer &node : std::as_const(m_StretchChangedNodes)) {
        if (!m_LayoutRequests.contains(node))
            m_LayoutRequests.append(node);
    }
    m_StretchChangedNodes.clear();
    // A copy: asking a container may queue further requests, which this
    // pass drops with the rest.
    const QList<NodePointer> requests = m_LayoutRequests;
    for (const NodePointer &node : requests) {
        for (Node *n = node.get(); n; n = n->parentNode().get())
            n->setLayoutCache(-1, -1);
        // Only stretchable nodes store kinds; the others are asked for 0, 0.
        const bool stored = node->flags().stretchable;
        node->requestSizePolicy(stored ? node->horizontalStretch() : 0,
                                stored ? node->verticalStretch() : 0, true);
    }
    m_LayoutRequests.clear();
}

void View::addStretchChangedNode(const NodePointer &node)
{
    if (!m_StretchChangedNodes.contains(node))
        m_StretchChangedNodes.append(node);
}

// --- queries ---

bool View::isClosed() const
{
    return m_Flags.stopRequested || m_Flags.closing || !m_UserInterface ||
           m_UserInterface->flags().removed;
}

bool View::isProcessing() const
{
    if (!m_UserInterface)
        return false;
    if (m_Waiting)
        return true;
    QString status;
    m_UserInterface->getAttribute(status, aui::attr::runtimeStatus);
    return status != QLatin1String("interactive");
}

QString View::applicationText() const
{
    if (!m_UserInterface)
        return QString();
    QString text;
    m_UserInterface->getAttribute(
        text, m_UserInterface->isAttributeSet(aui::attr::name) ? aui::attr::name : aui::attr::text);
    return text;
}

QString View::settingsKeyPrefix() const
{
    return QLatin1String("Application/") + settingsGroupName(applicationText()) + QLatin1Char('/');
}

QString View::settingsGroupName(const QString &name)
{
    if (!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')))
        return name;
    QString escaped = name;
    escaped.replace(QLatin1Char('%'), QLatin1String("%25"));
    escaped.replace(QLatin1Char('/'), QLatin1String("%2F"));
    escaped.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return escaped;
}

StatusBar *View::statusBar() const
{
    auto *root = dynamic_cast<NUserInterface *>(m_UserInterface.get());
    const NodePointer current = root ? root->currentWindow() : NodePointer();
    if (!current || current->flags().removed)
        return nullptr;
    auto *window = dynamic_cast<NWindow *>(current.get());
    return window ? window->statusBar() : nullptr;
}

View *View::containerView() const
{
    if (m_MdiMode != MdiChild)
        return nullptr;
    auto *root = dynamic_cast<NUserInterface *>(m_UserInterface.get());
    return root ? MDIManager::instance().containerView(root->getContainer()) : nullptr;
}

QString View::qaImageName(const QString &name, bool found)
{
    const QString plain = name.startsWith(QLatin1String("file:")) ? name.mid(5) : name;
    return found ? plain : QStringLiteral("not found:%1").arg(plain);
}

TimerManager *View::timerManager() const
{
    return m_TimerManager.data();
}

QWidget *View::hostWidget() const
{
    return m_HostWidget.data();
}

void View::setHostWidget(QWidget *widget)
{
    m_HostWidget = widget;
}

void View::clearFocusGivenMark(QWidget *widget)
{
    if (auto *edit = qobject_cast<WLineEdit *>(widget))
        edit->setFocusGiven(false);
}

// --- slots ---

void View::raiseError(const QString &text)
{
    if (!m_Flags.qaChecks)
        return;
    View *remote = qaRemoteView();
    emit(remote ? remote : this)->raiseQAError(text);
}

void View::clipboardDataChanged()
{
    // The owner may answer the question open at this View's start only now:
    // that answer is still the start's reading, taken before the
    // UserInterface is there.
    bool startReading = false;
    if (m_ClipboardStartChange != 0) {
        const ClipboardWatch *watch = ClipboardWatch::instance();
        const bool sameChange = watch && watch->change() == m_ClipboardStartChange;
        startReading = sameChange && !watch->answerPending();
        if (!sameChange || startReading)
            m_ClipboardStartChange = 0;
    }
    if (isClosed() && !startReading)
        return;
    const bool hasText = clipboardHoldsText();
    if (hasText == m_Flags.clipboardHasText)
        return;
    m_Flags.clipboardHasText = hasText;
    if (!isClosed())
        m_LocalActionManager->updateAllLocalActions();
}

void View::setPreviousField(QObject *field)
{
    if (field == m_PreviousField)
        return;
    if (m_PreviousField)
        disconnect(m_PreviousField, &QObject::destroyed, this, &View::resetPreviousField);
    m_PreviousField = field;
    if (field)
        connect(field, &QObject::destroyed, this, &View::resetPreviousField);
}

void View::resetPreviousField()
{
    m_PreviousField = nullptr;
}

void View::handleSentCommand2VM(const QString &command, int number)
{
    if (m_ProcId == s_remoteControllerName)
        return;
    if (View *remote = qaRemoteView())
        emit remote->qaLogSentCommand2VM(m_ProcId, command, number);
}

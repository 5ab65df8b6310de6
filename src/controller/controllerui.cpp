/*
 * Queues what the user does in the client and turns it into protocol text for the runtime. The
 * add... methods put records into m_EventsOrder, with attribute values kept apart in
 * m_ConfigureValues, and a zero-delay timer then leads to flush(). That method sends function call
 * answers first, then one batch of events made by buildBatch(), and replays held keys when neither
 * is waiting. Key presses enter through filterKeyPress() or storeKeyEvent(), which hold a copy of
 * the key while the runtime is busy or earlier input is still queued. A batch counts as sent, and
 * reaches the QA recorder, once sendText() has accepted it; until then the queue can be put back.
 */
#include "controller/controllerui.h"

#include "common/logmessage.h"
#include "common/timermanager.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/auiescape.h"
#include "controller/cfeaui.h"
#include "controller/qa.h"
#include "view/actions/actionmanager.h"
#include "view/actions/actionnode.h"
#include "view/actions/localactionmanager.h"
#include "view/actions/nmenu.h"
#include "view/actions/nstartmenu.h"
#include "view/core/auivocabulary.h"
#include "view/core/showscheduler.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wprintablewindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>
#include <QtDebug>

#include <utility>

namespace {

const char flushSource[] = "controller\\ControllerUI";
constexpr int flushLine = 942;
constexpr int removeNodeEventsLine = 926;
// What the session log shows in place of a password field's value.
const QString maskedValue = QStringLiteral("********");

// Key names travel between double quotes with a narrower escaping than values.
QString escapeKeyName(const QString &name)
{
    // Backslash, newline and double quote are the characters escaped here; others pass unchanged.
    // A key named " becomes \" so that it cannot end the quoted keyName field early.
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('"'))
            out += QLatin1String("\\\"");
        else
            out += c;
    }
    return out;
}

bool isActionTag(const char *tag)
{
    // The tag is compared by address, not by text, so it has to be one of the aui::tag constants
    // itself; an equal string stored elsewhere would not match.
    return tag == aui::tag::Action || tag == aui::tag::IdleAction || tag == aui::tag::MenuAction ||
           tag == aui::tag::LocalAction;
}

// A field that shows a password: the node itself or its widget decoration.
bool isPasswordNode(const NodePointer &node)
{
    if (node->getIsPassword())
        return true;
    // One level of children is searched, which is where a widget decoration sits. The node is
    // dereferenced unchecked, so callers test it for null first.
    for (const NodePointer &child : node->childNodes())
        if (child->getIsPassword())
            return true;
    return false;
}

QString attribute(const NodePointer &node, const char *name)
{
    // Stays a null string when getAttribute() writes nothing, so callers compare or convert the
    // result without a separate test for a missing attribute.
    QString value;
    node->getAttribute(value, name);
    return value;
}

// The value as the user gave it, from its escaped form in the queue.
QString plainValue(const QString &escaped)
{
    // A backslash followed by n gives a newline, and a backslash before another character gives
    // that character: the four characters a, \, n, b come out as a, newline, b. A single backslash
    // at the very end has nothing to escape and is kept as it is.
    QString out;
    out.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        QChar c = escaped.at(i);
        if (c == QLatin1Char('\\') && i + 1 < escaped.size()) {
            c = escaped.at(++i);
            if (c == QLatin1Char('n'))
                c = QLatin1Char('\n');
        }
        out += c;
    }
    return out;
}

// The keypad's decimal key, whatever the system's separator.
bool isKeypadDecimal(const QKeyEvent *event)
{
    // Comma and period exist on the main keyboard too, so they count here only with the keypad
    // modifier; the native code is accepted without it.
    return ((event->key() == Qt::Key_Comma || event->key() == Qt::Key_Period) &&
            (event->modifiers() & Qt::KeypadModifier)) ||
           event->nativeVirtualKey() == 110;
}

} // namespace

ControllerUI::ControllerUI(View *view)
    : m_view(view)
{}

ControllerUI::~ControllerUI()
{
    // The flush timer is left alone: the registry holds this object weakly.
    qDeleteAll(m_KeyEvents);
}

bool ControllerUI::isInteractive() const
{
    // The conditional yields a temporary NodePointer whose life the const reference extends, so
    // root can be tested below even when there is no view. Without a root the answer is false, and
    // flush() then sends nothing.
    const NodePointer &root = m_view ? m_view->userInterfaceNode() : NodePointer();
    return root && attribute(root, aui::attr::runtimeStatus) == aui::val::interactive;
}

NodePointer ControllerUI::focusNode() const
{
    // With no current node the root user interface node stands in, so keys and validation still
    // have a receiver as long as the window tree exists. The result is null without a view or a
    // root.
    if (!m_view)
        return NodePointer();
    return m_view->currentNode() ? m_view->currentNode() : m_view->userInterfaceNode();
}

void ControllerUI::commitFocusedField()
{
    if (const NodePointer node = focusNode())
        node->askForValueValidation(true);
}

// Common entrance to the queue for the events that belong to nodes. False means that nothing was
// added: either this controller no longer accepts events, or an equal one is already waiting.
bool ControllerUI::addEvent(EventOrder event, bool urgent)
{
    if (!m_Accepting)
        return false;
    if (event.node) {
        // Two edits of one field give two ConfigureEvent records with the same node, type, empty
        // text and empty trigger, so the second is dropped. Nothing is lost, because the newest
        // value sits in m_ConfigureValues and is read when the batch is built. Events without a
        // node, such as QA text, are not compared, and repeats of them all stay.
        for (const EventOrder &queued : std::as_const(m_EventsOrder)) {
            if (queued.node == event.node && queued.type == event.type &&
                queued.text == event.text && queued.trigger == event.trigger) {
                scheduleFlush();
                return false;
            }
        }
    }
    // Events queued while a web component's page still owes its value wait
    // behind it.
    event.delayed = m_view && m_view->currentFieldMustUnsetPalette();
    if (event.node)
        event.node->flags().pendingEvents = true;
    if (urgent) {
        // An urgent event passes the delayed ones but not those queued normally before it. With a,
        // b (delayed), c (delayed) in the queue, it lands at position 1, between a and b; with no
        // delayed event it goes to the end.
        qsizetype at = 0;
        while (at < m_EventsOrder.size() && !m_EventsOrder.at(at).delayed)
            ++at;
        m_EventsOrder.insert(at, std::move(event));
    } else {
        m_EventsOrder.append(std::move(event));
    }
    scheduleFlush();
    return true;
}

// Queues an action for the runtime, and does nothing while the runtime is not interactive. The
// focused field is asked for its value first: buildBatch() stops at the first action, so a value
// queued after it would miss the batch the action travels in.
void ControllerUI::addActionEvent(const NodePointer &action)
{
    if (!action || !isInteractive())
        return;
    // An idle action must not validate a field under its open list.
    const NodePointer focus = focusNode();
    if (!(action->tag() == aui::tag::IdleAction && focus && focus->keepsInputForIdleAction()))
        commitFocusedField();
    EventOrder event;
    event.node = action;
    event.type = ActionEvent;
    const NodePointer trigger = m_view ? m_view->actionManager()->takeLastTrigger() : NodePointer();
    // Taking the name also empties m_KeyName. filterKeyPress() reads a null name after the key was
    // handled as the sign that an action already used it, and then does not record the key a
    // second time.
    event.text = std::exchange(m_KeyName, QString());
    // A key triggered the action: no node did.
    if (event.text.isNull())
        event.trigger = trigger;
    addEvent(std::move(event), false);
}

// Stores the new value for one attribute of a node and queues a single ConfigureEvent for the
// node. The result is false when the runtime already has the value and force is not set, and also
// when addEvent() finds the node's event queued already; in that second case the value is still
// updated.
bool ControllerUI::addConfigureEvent(const NodePointer &node, const char *name,
                                     const QString &value, bool force, bool urgent)
{
    if (!node || !name)
        return false;
    // Values are kept and compared in escaped form. The same escaping is applied to the node's
    // attribute here and again in buildBatch(), so both comparisons are like with like.
    const QString escaped = auiEscape(value);
    auto entry = m_ConfigureValues.find(node.get());
    if (!force && auiEscape(attribute(node, name)) == escaped) {
        // A value typed back to what the runtime has must not leave the
        // earlier edit queued: the flush then drops it.
        if (entry != m_ConfigureValues.end()) {
            for (auto &pair : entry->values)
                if (pair.first == name)
                    pair.second = escaped;
        }
        // The value itself needs no event, but an urgent caller still wants the events already
        // waiting to go out. While a field still owes its value, flush() would return without
        // sending, so no timer is started.
        if (urgent && !m_EventsOrder.isEmpty() &&
            !(m_view && m_view->currentFieldMustUnsetPalette()))
            scheduleFlush();
        return false;
    }
    if (entry == m_ConfigureValues.end())
        entry = m_ConfigureValues.insert(node.get(), ConfigureValues{node, {}});
    bool replaced = false;
    // Attribute names are compared by address, so callers pass the aui::attr constants. Typing a,
    // then ab, leaves one pair holding ab rather than two pairs for the same attribute.
    for (auto &pair : entry->values) {
        if (pair.first == name) {
            pair.second = escaped;
            replaced = true;
        }
    }
    if (!replaced)
        entry->values.append({name, escaped});
    EventOrder event;
    event.node = node;
    event.type = ConfigureEvent;
    event.force = force ? 1 : 0;
    return addEvent(std::move(event), urgent);
}

// Returns the value still waiting to be sent, in its escaped form, so a caller that shows it has
// to undo the escaping. A null string means that nothing is waiting for this attribute.
QString ControllerUI::configureValue(const NodePointer &node, const char *name) const
{
    const auto entry = m_ConfigureValues.constFind(node.get());
    if (entry == m_ConfigureValues.constEnd())
        return QString();
    for (const auto &pair : entry->values)
        if (pair.first == name)
            return pair.second;
    return QString();
}

void ControllerUI::addKeyEvent(const QString &keyName, int nodeId)
{
    // The field's value is asked for before the key is queued. The node may turn out null for an
    // unknown id; buildBatch() then writes the key without an idRef.
    commitFocusedField();
    EventOrder event;
    event.node = m_view ? m_view->nodeById(nodeId) : NodePointer();
    event.type = KeyEvent;
    event.text = escapeKeyName(keyName);
    addEvent(std::move(event), false);
}

void ControllerUI::addRowSelectionEvent(const NodePointer &table, const QString &mode, int start,
                                        int end)
{
    EventOrder event;
    event.node = table;
    event.type = RowSelectionEvent;
    // An end of -1 means a single row: start 3 and end -1 give "3 3" after the mode. buildBatch()
    // splits this text at the spaces again, so the mode must not contain one.
    event.text = QStringLiteral("%1 %2 %3").arg(mode).arg(start).arg(end == -1 ? start : end);
    addEvent(std::move(event), false);
}

bool ControllerUI::addDragDropEvent(const NodePointer &node, const QString &type,
                                    const QString &name1, const QString &value1,
                                    const QString &name2, const QString &value2)
{
    // Runtime versions are numbers of two fields: 2.3 and later know the event.
    if (!m_view || m_view->runtimeVersionNumber() < 2.3 - 1e-9)
        return false;
    EventOrder event;
    event.node = node;
    event.type = DragDropEvent;
    event.text = type;
    event.trigger = node;
    event.name1 = name1;
    event.value1 = value1;
    event.name2 = name2;
    event.value2 = value2;
    return addEvent(std::move(event), false);
}

// The text goes into the payload exactly as given, so the caller supplies a complete event with
// its braces and escaping. It has no node, hence no pending flag and no check for duplicates.
void ControllerUI::addQAEvent(const QString &text)
{
    if (!m_Accepting)
        return;
    EventOrder event;
    event.type = QAEvent;
    event.text = text;
    event.delayed = m_view && m_view->currentFieldMustUnsetPalette();
    m_EventsOrder.append(std::move(event));
    scheduleFlush();
}

bool ControllerUI::sendCloseAction(const NodePointer &node)
{
    commitFocusedField();
    if (!node || !m_view)
        return false;
    // Anything that is not a window goes through the ordinary lookup, which also tries local
    // actions. For a window, the action found must belong to that very window. True then means
    // that it was performed; what perform() itself returned is not passed on.
    if (node->tag() != aui::tag::Window)
        return performAction(QStringLiteral("close"), node);
    const NodePointer action = m_view->actionManager()->findAction(QStringLiteral("close"), node);
    // A "close" of no window, or of another one, does not close this one.
    auto *performer = dynamic_cast<ActionNode *>(action.get());
    if (!performer || action->window() != node)
        return false;
    performer->perform();
    return true;
}

bool ControllerUI::performAction(const QString &name, const NodePointer &window)
{
    if (!m_view)
        return false;
    // The action from the action manager comes first. If there is none, or it is not performable
    // at the moment, a local action of the same name is tried, so a disabled action does not block
    // the client's own one.
    if (auto *action =
            dynamic_cast<ActionNode *>(m_view->actionManager()->findAction(name, window).get())) {
        if (action->isPerformable()) {
            action->perform();
            return true;
        }
    }
    if (auto *local =
            dynamic_cast<ActionNode *>(m_view->localActionManager()->findLocalAction(name).get()))
        return local->perform();
    return false;
}

void ControllerUI::removeNodeEvents(const NodePointer &node)
{
    if (!node)
        return;
    // The pendingEvents flag spares a walk through the queue for nodes with nothing waiting. With
    // QA checks on, the queue is walked anyway, to verify the flag.
    const bool checked = m_view && m_view->qaChecks();
    if (!node->flags().pendingEvents && !checked)
        return;
    const qsizetype removed =
        m_EventsOrder.removeIf([&node](const EventOrder &event) { return event.node == node; });
    // Events found although the flag was off mean that the bookkeeping is wrong, which is
    // reported. This point is reached with the flag off only when checked is true, and checked
    // implies a view, so m_view can be used here without a test.
    if (removed > 0 && !node->flags().pendingEvents)
        m_view->wrongNodeFlag("getCUIUse", node, flushSource, removeNodeEventsLine);
    node->flags().pendingEvents = false;
}

void ControllerUI::sendDestroyEvent(int status, const QString &message)
{
    AUIConnection *connection = m_view ? m_view->connection() : nullptr;
    if (!connection)
        return;
    // In this mode the front end passes the message on itself, so the view is not marked as failed
    // here and no DestroyEvent command is sent.
    if (connection->isOmnivue()) {
        if (CFEAui *frontEnd = connection->frontEnd())
            frontEnd->relayDestroyEvent(message);
        return;
    }
    m_view->setFailed(true);
    connection->sendCommand(QStringLiteral("{DestroyEvent 0{{status \"%1\"}{message \"%2\"}}}")
                                .arg(status)
                                .arg(auiEscape(message)),
                            true, 1);
}

void ControllerUI::addFunctionCallReturn(const QString &answer)
{
    // Answers queue up in order and go out one per flush, ahead of events. They are accepted even
    // when m_Accepting is off, unlike events and keys.
    m_functionCallReturns.append(answer);
    scheduleFlush();
}

// Stays true from the moment the connection has an open call until its answer has left the queue,
// so an answer that is written but not yet sent still counts as pending.
bool ControllerUI::isFunctionCallPending() const
{
    const AUIConnection *connection = m_view ? m_view->connection() : nullptr;
    return (connection && connection->pendingFunctionCall()) || !m_functionCallReturns.isEmpty();
}

// With character semantics the length is counted in UTF-16 units, otherwise in bytes of the
// connection's encoding. The word "é" as one precomposed letter has length 1 in the first case and
// 2 in the second when the encoding is UTF-8, which is also what is used without a connection.
int ControllerUI::encodedLength(const QString &text) const
{
    const NodePointer &root = m_view ? m_view->userInterfaceNode() : NodePointer();
    if (root && attribute(root, aui::attr::charLengthSemantics).toInt() != 0)
        return int(text.size());
    const AUIConnection *connection = m_view ? m_view->connection() : nullptr;
    return int(connection ? connection->fromUnicode(text).size() : text.toUtf8().size());
}

TimerManager *ControllerUI::timers() const
{
    return m_view && m_view->connection() ? m_view->connection()->timerManager() : nullptr;
}

// Restarting a zero timer instead of sending directly lets everything queued while one user event
// is handled leave in one batch. Stopping the old timer first keeps at most one running.
void ControllerUI::scheduleFlush()
{
    if (m_EventsOrder.isEmpty() && m_KeyEvents.isEmpty() && m_functionCallReturns.isEmpty())
        return;
    TimerManager::stopTimer(timers(), m_FlushTimer);
    m_FlushTimer = TimerManager::startTimer(timers(), this, 0, flushSource, flushLine, false);
}

void ControllerUI::timerEvent(QTimerEvent *event)
{
    // Stopped before flush() runs, because a QObject timer repeats until it is stopped, and
    // because flush() may schedule a new one that a later stop would cancel.
    if (m_FlushTimer != 0 && event->timerId() == m_FlushTimer) {
        TimerManager::stopTimer(timers(), m_FlushTimer);
        flush();
    }
    QObject::timerEvent(event);
}

bool ControllerUI::sendText(const QString &payload, const QString &logPayload, int msgType)
{
    // The view and its connection must exist; flush() checks both before it calls. False means
    // that the text was refused and still has to be sent.
    AUIConnection *connection = m_view->connection();
    return connection->sendCommand(payload, false, msgType, logPayload);
}

// Each early return leaves the queues as they are, so a later flush finds the same work. One pass
// handles one kind of work: an answer, a batch of events or one held key. This keeps a held key
// from overtaking the events queued before it.
void ControllerUI::flush()
{
    AUIConnection *connection = m_view ? m_view->connection() : nullptr;
    if (!connection || m_view->isStopped() || m_view->isEnded())
        return;
    const NodePointer &root = m_view->userInterfaceNode();
    if (!root || root->flags().removed)
        return;
    if (!connection->canSend())
        return;
    // While the runtime waits for a function call to be answered, the answer is what may be sent;
    // events stay queued until the call is closed.
    const bool callWaits = m_view->pendingFunctionCall() || connection->pendingFunctionCall();
    if (callWaits && m_functionCallReturns.isEmpty())
        return;
    if (!isInteractive())
        return;
    if (m_view->currentFieldMustUnsetPalette())
        return;
    traceFlush();

    if (!m_functionCallReturns.isEmpty()) {
        // A refused answer stays first in line.
        if (sendText(m_functionCallReturns.first(), m_functionCallReturns.first(), 1))
            m_functionCallReturns.removeFirst();
        return;
    }

    if (!m_EventsOrder.isEmpty()) {
        // Kept so that a refused send loses nothing.
        const QList<EventOrder> queued = m_EventsOrder;
        const QHash<const Node *, ConfigureValues> values = m_ConfigureValues;
        QList<QPair<NodePointer, int>> rows;
        QString payload;
        QString logPayload;
        bool idleAction = false;
        // This call empties the consumed part of the queue, clears pending flags, drops the values
        // it used and resets the rows of the actions, so the copies above have to be taken before
        // it.
        buildBatch(&payload, &logPayload, &idleAction, &rows);
        if (!payload.isEmpty()) {
            const int msgType = idleAction && connection->connectionMode() == 1 ? 6 : 1;
            if (!sendText(payload, logPayload, msgType)) {
                // Undoes what buildBatch() changed. The recorder lists are emptied because the
                // next attempt fills them again; otherwise a batch sent at the second try would be
                // recorded twice. The rows hold nodes that passed a cast to ActionNode in
                // buildBatch(), so the static_cast below fits.
                m_RecordedConfigs.clear();
                m_RecordedActions.clear();
                m_EventsOrder = queued;
                m_ConfigureValues = values;
                for (const EventOrder &event : queued)
                    if (event.node)
                        event.node->flags().pendingEvents = true;
                for (const auto &row : std::as_const(rows))
                    static_cast<ActionNode *>(row.first.get())->setPendingRow(row.second);
            } else {
                recordSentBatch();
                m_view->localActionManager()->updateAllLocalActions();
            }
        } else if (!m_KeyEvents.isEmpty()) {
            // The queued events came to nothing, for instance a value typed back to what the
            // runtime has. No message left, so no reply will restart things, and the held keys
            // need a pass of their own.
            scheduleFlush();
        }
        return;
    }

    if (!m_KeyEvents.isEmpty())
        replayKey();
}

void ControllerUI::traceFlush() const
{
    ConnectionHost *host = ConnectionHost::instance();
    // The text is built only if the host's console shows the traffic, since this runs on each pass
    // that gets beyond the checks in flush().
    if (!host || !host->consoleDisplaysHttp())
        return;
    AUIConnection *connection = m_view->connection();
    const NodePointer &root = m_view->userInterfaceNode();
    QString events = QStringLiteral("(");
    for (const EventOrder &event : m_EventsOrder)
        events +=
            QStringLiteral("[%1:%2]").arg(event.node ? event.node->id() : -1).arg(int(event.type));
    events += QLatin1Char(')');
    QString keys = QStringLiteral("(");
    for (const QKeyEvent *key : m_KeyEvents)
        keys += QStringLiteral("[%1]").arg(keyName(key));
    keys += QLatin1Char(')');
    const QString text =
        QStringLiteral("ControllerUI::flush(): try to send data.CanSend = %1 ; runtimeStatus = %2 "
                       "; m_EventsOrder.count=%3 %4; m_FunctionCallReturn.isNull=%5 ; "
                       "m_KeyEvents.count = %6 %7")
            .arg(QString::number(connection->canSend() ? 1 : 0),
                 root ? attribute(root, aui::attr::runtimeStatus) : QStringLiteral("-1"),
                 QString::number(m_EventsOrder.size()), events,
                 QString::number(m_functionCallReturns.isEmpty() ? 1 : 0),
                 QString::number(m_KeyEvents.size()), keys);
    host->writeLog(LogMessage(LogMessage::Comment, LogMessage::Highest,
                              QString::number(connection->connectionNumber()), text));
}

// Uses up the queue from the front, through the first action or to its end. Configure events are
// gathered apart and written before all others, so the runtime has the values when it handles a
// key or an action. From value A, action B, value C it makes A then B; C keeps its place in the
// queue and its stored value. The log text differs from the payload only where a password is
// masked.
void ControllerUI::buildBatch(QString *payload, QString *logPayload, bool *idleAction,
                              QList<QPair<NodePointer, int>> *rows)
{
    QString configurePart;
    QString configureLog;
    QString eventPart;
    qsizetype index = 0;
    bool endedAtAction = false;
    for (; index < m_EventsOrder.size() && !endedAtAction; ++index) {
        // This is a reference into m_EventsOrder, so nothing in the loop may add to or remove from
        // the queue; the used entries are removed after it.
        const EventOrder &event = m_EventsOrder.at(index);
        if (event.node)
            event.node->flags().pendingEvents = false;
        switch (event.type) {
        case NoEvent:
            break;
        case ActionEvent: {
            if (!event.node)
                break;
            QString row;
            if (isActionTag(event.node->tag())) {
                // Row 0 is a valid row, so -1 stands for none. The row is noted for flush() before
                // it is reset, because it belongs to this one event and has to come back if the
                // send is refused.
                if (auto *action = qobject_cast<ActionNode *>(event.node.get());
                    action && action->pendingRow() >= 0) {
                    rows->append({event.node, action->pendingRow()});
                    row = QStringLiteral(" {row \"%1\"} ").arg(action->pendingRow());
                    action->setPendingRow(-1);
                }
            }
            eventPart += QStringLiteral("{ActionEvent 0{{idRef \"%1\"}").arg(event.node->id()) +
                         row + QLatin1String("}}");
            if (QA::currentRecorder())
                m_RecordedActions.append({event.node, event.trigger, event.text, {}});
            *idleAction = event.node->tag() == aui::tag::IdleAction;
            // The batch ends with its first action: what follows waits for the
            // runtime's answer.
            endedAtAction = true;
            break;
        }
        case ConfigureEvent: {
            if (!event.node)
                break;
            const auto entry = m_ConfigureValues.find(event.node.get());
            if (entry == m_ConfigureValues.end())
                break;
            const bool password = isPasswordNode(event.node);
            // For node 12 and the value ab the finished text is {ConfigureEvent 0{{idRef "12"}{
            // value "ab"}}}: this head, one group for each changed attribute, then two closing
            // braces. The head alone is never sent, as included shows whether a group was added.
            const QString head =
                QStringLiteral("{ConfigureEvent 0{{idRef \"%1\"}").arg(event.node->id());
            QString text = head;
            QString logText = head;
            bool included = false;
            QStringList recorded;
            for (const auto &pair : std::as_const(entry->values)) {
                const char *name = pair.first;
                // The value attribute is sent for the focus node alone; other attributes of a node
                // go out wherever the focus is.
                if (name == aui::attr::value && !event.node->isFocusNode())
                    continue;
                // Compared again at sending time, since the attribute or the queued value may have
                // changed after the event was queued. This is where a value typed back to the
                // original is dropped, unless the event is forced.
                if (!event.force && auiEscape(attribute(event.node, name)) == pair.second)
                    continue;
                included = true;
                // The name is filled in first and the value in a separate last step, so a %1 or %2
                // typed by the user is not taken for a placeholder.
                const QString part = QStringLiteral("{ %1 \"%2\"}").arg(QLatin1String(name));
                text += part.arg(pair.second);
                const bool masked = password && name == aui::attr::value;
                logText += part.arg(masked ? maskedValue : pair.second);
                // The recorder gets names and values in turn, the values unescaped. A password is
                // masked here as in the log, while the payload carries the real text.
                recorded << QLatin1String(name) << (masked ? maskedValue : plainValue(pair.second));
            }
            if (included && QA::currentRecorder())
                m_RecordedConfigs.append({event.node, NodePointer(), QString(), recorded});
            m_ConfigureValues.erase(entry);
            if (included) {
                configurePart += text + QLatin1String("}}");
                configureLog += logText + QLatin1String("}}");
            }
            break;
        }
        case KeyEvent: {
            // A key bound to an action of the node's window goes as that
            // action, its id without quotes.
            const ActionNodePointer action =
                event.node ? m_view->actionManager()->findActionByAccelerator(event.text,
                                                                              event.node->window())
                           : ActionNodePointer();
            if (action) {
                eventPart += QLatin1String("{ActionEvent 0{{idRef ") +
                             QString::number(action->id()) + QLatin1String("}}}");
            } else {
                // The closing piece serves both forms: {KeyEvent 0{{keyName "F5"}}} without a
                // node, and {KeyEvent 0{{keyName "F5"}{idRef "7"}}} with node 7. The text was
                // already escaped by addKeyEvent().
                eventPart += QLatin1String("{KeyEvent 0{{keyName \"") + event.text;
                if (event.node)
                    eventPart += QLatin1String("\"}{idRef \"") + QString::number(event.node->id());
                eventPart += QLatin1String("\"}}}");
            }
            if (QA::currentRecorder())
                m_RecordedActions.append({NodePointer(action), event.node, event.text, {}});
            break;
        }
        case QAEvent:
            eventPart += event.text;
            break;
        case RowSelectionEvent: {
            if (!event.node)
                break;
            const QStringList parts = event.text.split(QLatin1Char(' '));
            eventPart +=
                QStringLiteral("{RowSelectionEvent 0{{idRef \"%1\"}").arg(event.node->id()) +
                QStringLiteral("{selectionMode \"%1\"}{startIndex \"%2\"}{endIndex \"%3\"}}}")
                    .arg(parts.value(0), parts.value(1), parts.value(2));
            break;
        }
        case DragDropEvent: {
            if (!event.node)
                break;
            eventPart += QStringLiteral("{DragDropEvent 0{{idRef \"%1\"}").arg(event.node->id()) +
                         QStringLiteral("{dndEventType \"%1\"}").arg(event.text);
            // Each name and value pair is optional and left out when its name is empty. The values
            // were queued raw and are escaped here, unlike configure values, which are stored
            // escaped.
            if (!event.name1.isEmpty())
                eventPart +=
                    QStringLiteral("{%1 \"%2\"}").arg(event.name1, auiEscape(event.value1));
            if (!event.name2.isEmpty())
                eventPart +=
                    QStringLiteral("{%1 \"%2\"}").arg(event.name2, auiEscape(event.value2));
            eventPart += QLatin1String("}}");
            break;
        }
        default:
            // Nothing else belongs here; one bad record must not stop the client.
            qWarning("ControllerUI::flush: wrong Event in Event Order (type %d), dropped",
                     int(event.type));
            break;
        }
    }
    // After the loop, index equals the number of events used, the action included: an action at
    // position 1 leaves index at 2. Values belonging to the remaining events must survive, so
    // m_ConfigureValues is cleared only when the whole queue was used.
    if (endedAtAction) {
        m_EventsOrder.remove(0, index);
    } else {
        m_EventsOrder.clear();
        m_ConfigureValues.clear();
    }
    *payload = configurePart + eventPart;
    *logPayload = configureLog + eventPart;
}

// --- keys ---

QString ControllerUI::keyName(const QKeyEvent *event)
{
    // Builds the canonical name under which accelerators are looked up. The parts are sorted and
    // each is followed by a hyphen, so Ctrl+Shift+F5 becomes CONTROL-F5-SHIFT- however it was
    // pressed. Code that compares names must use the same order and keep the final hyphen.
    QStringList parts;
    const int key = event->key();
    if (key != 0) {
        switch (key) {
        case Qt::Key_Minus:
            parts << QStringLiteral("MINUS");
            break;
        case Qt::Key_Escape:
            parts << QStringLiteral("ESCAPE");
            break;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Backtab; both give TAB, and the Shift modifier adds its own
        // part, so the name is SHIFT-TAB-.
        case Qt::Key_Backtab:
            parts << QStringLiteral("TAB");
            break;
        case Qt::Key_Backspace:
            parts << QStringLiteral("BACKSPACE");
            break;
        case Qt::Key_Insert:
            parts << QStringLiteral("INSERT");
            break;
        case Qt::Key_Delete:
            parts << QStringLiteral("DELETE");
            break;
        case Qt::Key_PageUp:
            parts << QStringLiteral("PRIOR");
            break;
        case Qt::Key_PageDown:
            parts << QStringLiteral("NEXT");
            break;
        default: {
            // A single letter or digit is named by what it typed, in upper case through
            // QKeySequence: a gives A-. With Ctrl held the text is usually a control character, so
            // the key code is used instead.
            const QString text = event->text();
            if (text.size() == 1 && text.at(0).isLetterOrNumber())
                parts << QKeySequence(text).toString(QKeySequence::PortableText);
            else
                parts << QKeySequence(key).toString(QKeySequence::PortableText);
        }
        }
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("SHIFT");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("ALT");
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("CONTROL");
    parts.sort(Qt::CaseSensitive);
    QString name;
    for (const QString &part : std::as_const(parts))
        name += part + QLatin1Char('-');
    return name;
}

// Returns 0 when the key does not ask for a hard copy, 1 with Shift and 2 with Alt, where Alt wins
// over Shift. Ctrl+P and Print alone give 0 and go on as ordinary keys; Ctrl+Shift+P gives 1.
int ControllerUI::hardCopyVariant(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool printKey = event->key() == Qt::Key_Print ||
                          (event->key() == Qt::Key_P && (modifiers & Qt::ControlModifier));
    if (!printKey)
        return 0;
    if (modifiers & Qt::AltModifier)
        return 2;
    if (modifiers & Qt::ShiftModifier)
        return 1;
    return 0;
}

int ControllerUI::separatorKey() const
{
    const QKeySequence sequence(m_DecimalSeparator);
    return sequence.isEmpty() ? int(Qt::Key_Period) : sequence[0].key();
}

bool ControllerUI::isReplayedKey(const QKeyEvent *event) const
{
    // Compares addresses, not contents. Held keys are copies made by storeKey(), and replayKey()
    // sends the stored object itself, so a freshly typed key never equals the first one in the
    // list.
    return !m_KeyEvents.isEmpty() && m_KeyEvents.first() == event;
}

QKeyEvent *ControllerUI::replayingKey() const
{
    return m_ReplayingKey && !m_KeyEvents.isEmpty() ? m_KeyEvents.first() : nullptr;
}

bool ControllerUI::mustHoldKey() const
{
    const AUIConnection *connection = m_view ? m_view->connection() : nullptr;
    if (connection && !connection->canSend())
        return true;
    // Earlier input that has not been handled yet must stay ahead of this key, even if the
    // connection could send right now.
    if (!m_EventsOrder.isEmpty() || !m_KeyEvents.isEmpty())
        return true;
    const NodePointer &root = m_view ? m_view->userInterfaceNode() : NodePointer();
    return root && attribute(root, aui::attr::runtimeStatus) != aui::val::interactive;
}

bool ControllerUI::mustHoldTypedKey() const
{
    if (mustHoldKey())
        return true;
    if (!m_view)
        return false;
    // Right after a window opens the key belongs to the field the runtime
    // made current, not to whatever still has the focus.
    if (const ShowScheduler *scheduler = m_view->showScheduler(); scheduler && scheduler->isBusy())
        return true;
    return !m_view->focusPlaced();
}

bool ControllerUI::isInterruptAction(const ActionNodePointer &action) const
{
    const auto *root =
        m_view ? dynamic_cast<const NUserInterface *>(m_view->userInterfaceNode().get()) : nullptr;
    return action && root && root->interruptAction() &&
           action.get() == root->interruptAction().get();
}

void ControllerUI::switchContainerTab(bool forward)
{
    auto *root =
        m_view ? dynamic_cast<NUserInterface *>(m_view->userInterfaceNode().get()) : nullptr;
    NUserInterface *container = root && root->isTabbedContainer() ? root : nullptr;
    // Keys typed in a child's tab reach the child's own filter.
    if (!container && root && root->containerView())
        container =
            dynamic_cast<NUserInterface *>(root->containerView()->userInterfaceNode().get());
    if (!container || !container->isTabbedContainer())
        return;
    auto *tabs = qobject_cast<QTabWidget *>(container->tabWidget());
    const int count = tabs ? tabs->count() : 0;
    if (count == 0)
        return;
    // Adding count - 1 steps back without a negative operand: with three tabs, going back from tab
    // 0 gives (0 + 2) % 3 = 2, and going forward from tab 2 gives 0.
    tabs->setCurrentIndex((tabs->currentIndex() + (forward ? 1 : count - 1)) % count);
}

void ControllerUI::storeKey(const QKeyEvent *event)
{
    // Repeats of a held arrow key are dropped, so that they do not pile up during a wait and keep
    // moving the cursor after the key was released.
    const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (arrow && event->isAutoRepeat())
        return;
    if (isKeypadDecimal(event) && !m_DecimalSeparator.isEmpty()) {
        // The separator is put in place of the keypad key at this point. The new event has no
        // keypad modifier and no native code, so isKeypadDecimal() does not match it again at
        // replay.
        m_KeyEvents.append(new QKeyEvent(event->type(), separatorKey(), Qt::NoModifier,
                                         m_DecimalSeparator, false, 1));
        return;
    }
    // The caller's event does not outlive its handler, hence a copy. The list owns it until
    // replayKey() deletes it, takeTypeAhead() hands it over or drops it, or the destructor runs.
    m_KeyEvents.append(
        new QKeyEvent(event->type(), event->key(), event->modifiers(), event->text(), false, 1));
}

namespace {

// The current window's start-menu shortcut opens the pop-up tree.
bool openStartMenuTree(View *view, const QString &keyName)
{
    auto *root = view ? dynamic_cast<NUserInterface *>(view->userInterfaceNode().get()) : nullptr;
    const NodePointer current = root ? root->currentWindow() : NodePointer();
    auto *window = dynamic_cast<NWindow *>(current.get());
    if (!window || current->flags().removed || current->flags().beingRemoved)
        return false;
    // The window keeps its shortcut in the canonical word form already.
    if (keyName.toUpper() != window->startMenuAccelerator())
        return false;
    if (window->style(StyleAttribute::startMenuPosition) != QLatin1String("poptree"))
        return false;
    // A view without a start menu of its own uses the one of its container, when there is one.
    View *owner = view->startMenu() ? view : root->containerView();
    auto *startMenu = owner ? dynamic_cast<NStartMenu *>(owner->startMenu().get()) : nullptr;
    if (!startMenu)
        return false;
    const NodePointer keep(owner->startMenu());
    startMenu->activateTree();
    return true;
}

// The current window: its accelerators, and those outside any window.
NodePointer acceleratorScope(View *view)
{
    auto *root = dynamic_cast<NUserInterface *>(view->userInterfaceNode().get());
    const NodePointer current = root ? root->currentWindow() : NodePointer();
    if (!current || current->flags().removed || current->flags().beingRemoved)
        return NodePointer();
    return current;
}

} // namespace

// Returns true when the client has used or stored the key. found is written after the print and
// start menu cases, so it stays null for them; filterKeyPress() takes true with a null found as a
// key of the client's own. The order matters: the node goes before accelerators, and holding goes
// before anything that would act on the key.
bool ControllerUI::handleKeyPress(QKeyEvent *event, ActionNodePointer *found)
{
    if (const int variant = hardCopyVariant(event)) {
        // The key is the client's even when the active window cannot print.
        if (auto *window = qobject_cast<WPrintableWindow *>(QApplication::activeWindow()))
            window->print(variant == 2);
        return true;
    }
    bool nodeTookKey = false;
    if (const NodePointer node = focusNode())
        nodeTookKey = node->handleKey(event);
    // Kept in a member so that addActionEvent() can attach the key to the action it triggers.
    // filterKeyPress() clears it again afterwards.
    m_KeyName = keyName(event);
    if (openStartMenuTree(m_view, m_KeyName))
        return true;
    ActionNodePointer accelerator;
    if (!nodeTookKey && m_view)
        accelerator =
            m_view->actionManager()->findActionByAccelerator(m_KeyName, acceleratorScope(m_view));
    *found = accelerator;

    // The interrupt goes on at once: it is what a busy runtime waits for.
    if (m_Accepting && !isReplayedKey(event) && !isInterruptAction(accelerator) &&
        mustHoldTypedKey()) {
        // True tells the caller to stop here; the widget gets the key when replayKey() sends the
        // copy. Replayed keys skip this branch, or they would be stored again without end.
        storeKey(event);
        scheduleFlush();
        return true;
    }
    if (isKeypadDecimal(event) && !m_DecimalSeparator.isEmpty()) {
        if (QWidget *target = QApplication::focusWidget())
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, separatorKey(),
                                                              Qt::NoModifier, m_DecimalSeparator));
        return true;
    }
    if (accelerator && accelerator->isPerformable()) {
        const NodePointer keep(accelerator);
        QA::recordAction(m_view, NodePointer(), NodePointer(), m_KeyName);
        accelerator->perform();
        return true;
    }
    // The keypad's Insert counts as Insert.
    if (event->key() == Qt::Key_Insert &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (m_view)
            m_view->setInsertMode(!m_view->insertMode());
        return true;
    }
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        // The menu opens at the widget, not wherever the mouse pointer is.
        if (target)
            QCoreApplication::postEvent(
                target, new QContextMenuEvent(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                              target->mapToGlobal(QPoint(0, 0))));
        return true;
    }
    // The widget still gets the key.
    if ((event->modifiers() & Qt::ControlModifier) &&
        (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab))
        switchContainerTab(event->key() == Qt::Key_Tab);
    return false;
}

bool ControllerUI::performMenuMnemonic(QKeyEvent *event)
{
    // A typed letter picks a choice of the menu whose choice is current,
    // unless that choice's own button has the key.
    const NodePointer current = m_view ? m_view->currentNode() : NodePointer();
    if (!current || current->tag() != aui::tag::MenuAction ||
        event->modifiers() == Qt::ControlModifier)
        return false;
    const QWidget *button = current->widget();
    // A choice's button with the focus gets the key itself, so nothing is done here for it.
    if (button && button->hasFocus())
        return false;
    auto *menu = dynamic_cast<NMenu *>(current->parentNode().get());
    if (!menu)
        return false;
    // The keypad flag is dropped so that a digit from the keypad counts like one from the main
    // row. Without modifiers the typed text is used, so a stays a, while Shift+A gives the key's
    // name A.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const QString key = modifiers == Qt::NoModifier
                            ? event->text()
                            : QKeySequence(event->key()).toString(QKeySequence::PortableText);
    const NodePointer keep(current);
    return menu->performByMnemonic(key);
}

// Runs handleKeyPress(), then sees to the recorder, and last tries menu mnemonics and the
// full-screen key. m_KeyName is null again before either of those two is tried.
bool ControllerUI::filterKeyPress(QKeyEvent *event)
{
    // A held key replayed after the flush was recorded when it was typed.
    const bool record = !isReplayedKey(event);
    ActionNodePointer accelerator;
    const bool consumed = handleKeyPress(event, &accelerator);
    if (consumed && !accelerator) {
        // The client's own key: a script plays it back by its name.
        if (record)
            QA::recordAction(m_view, NodePointer(), NodePointer(), m_KeyName);
        // Else the next action the user clicks would pass for this key's.
        m_KeyName = QString();
        return true;
    }
    // Still set means that no action took the name, so the key is reported as typed text. Had
    // addActionEvent() used it, the name would be null here.
    if (!m_KeyName.isNull()) {
        if (record)
            recordKey(event);
        m_KeyName = QString();
    }
    if (consumed)
        return true;
    if (performMenuMnemonic(event))
        return true;
    if (event->key() == Qt::Key_F11)
        return m_view && m_view->toggleFullScreen();
    return false;
}

void ControllerUI::takeTypeAhead(ControllerUI &from)
{
    // With the same object on both sides, the keys would be deleted and then kept as dangling
    // pointers.
    if (&from == this)
        return;
    qDeleteAll(m_KeyEvents);
    // The pointers change owner: the other list is left empty, so the other destructor does not
    // delete them too. Keys held here before were deleted just above and are not replayed.
    m_KeyEvents = std::exchange(from.m_KeyEvents, {});
    const AUIConnection *connection = from.m_view ? from.m_view->connection() : nullptr;
    if (connection && !connection->canSend())
        from.m_Accepting = false;
    scheduleFlush();
}

// True means that the key was stored and the caller must not handle it. This uses the narrower
// mustHoldKey(), so a window that is just opening does not hold the key here as it does in
// handleKeyPress().
bool ControllerUI::storeKeyEvent(QKeyEvent *event)
{
    if (!m_Accepting || isReplayedKey(event))
        return false;
    if (!mustHoldKey())
        return false;
    storeKey(event);
    scheduleFlush();
    return true;
}

void ControllerUI::replayKey()
{
    // The widget that should hold the focus: a composite field's own editor.
    QWidget *target = m_view->currentFocusWidget();
    // Without a widget to receive it the key stays in the list for a later flush.
    if (!target)
        return;
    const NodePointer current = m_view->currentNode();
    if (target->window()->isHidden()) {
        // The keys go to a window that is about to be shown: the show
        // scheduler flushes again once it is.
        ShowScheduler *scheduler = m_view->showScheduler();
        if (scheduler && scheduler->isToBeShown(current))
            scheduler->setFlushWanted(true);
        return;
    }
    // The key stays first in the list while it is delivered, because isReplayedKey() recognises it
    // there; taken out earlier, it would be seen as new and could be held once more.
    QKeyEvent *event = m_KeyEvents.first();
    // The former value is put back afterwards instead of false, so a replay nested inside the
    // delivery does not end the outer one's state.
    const bool outer = std::exchange(m_ReplayingKey, true);
    QCoreApplication::sendEvent(target, event);
    m_ReplayingKey = outer;
    m_KeyEvents.removeOne(event);
    // sendEvent() does not take ownership, unlike postEvent(), so the event is deleted here.
    delete event;
    // One key per pass: events that this key queued are sent first, and the next key waits until
    // the runtime has dealt with them.
    scheduleFlush();
}

// --- the QA recorder ---

void ControllerUI::recordKey(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty() || !QA::currentRecorder() || !m_view)
        return;
    // Keys that are no text (Return, Tab, accelerators) reach the recorder
    // as the actions and values they lead to.
    for (const QChar c : text)
        if (!c.isPrint())
            return;
    const NodePointer node = focusNode();
    const auto *edit = qobject_cast<const QLineEdit *>(QApplication::focusWidget());
    // The widget's echo mode is checked as well as the node, which also covers an input whose node
    // is not marked as a password.
    const bool password =
        (node && isPasswordNode(node)) || (edit && edit->echoMode() != QLineEdit::Normal);
    if (!password) {
        QA::recordKey(m_view, text);
        return;
    }
    // As the sent order's trace shows the value: masked, its length too.
    if (std::exchange(m_MaskRecorded, true))
        return;
    QA::recordKey(m_view, maskedValue);
}

void ControllerUI::recordSentBatch()
{
    // Once the batch is sent, the next password input may record its mask again; until then five
    // typed letters give a single mask.
    m_MaskRecorded = false;
    // The lists are moved out before the recorder is called, so they are already empty for the
    // next batch. Values are recorded before actions, as they are ordered in the payload.
    const QList<RecordedEvent> configs = std::exchange(m_RecordedConfigs, {});
    const QList<RecordedEvent> actions = std::exchange(m_RecordedActions, {});
    for (const RecordedEvent &config : configs)
        QA::recordConfig(m_view, config.node, config.texts);
    for (const RecordedEvent &action : actions)
        QA::recordAction(m_view, action.node, action.second, action.text);
}

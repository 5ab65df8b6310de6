// Remote control and recording: one application drives the others through
// the "qa" module, hears of their orders and waits as notifications, reads
// their trees, lets their held-back orders go on and records what the user
// does in them.
#include "common/qarecordingflag.h"
#include "common/timermanager.h"
#include "controller/auiconnection.h"
#include "controller/cfeaui.h"
#include "controller/controllerui.h"
#include "controller/frontcallhost.h"
#include "controller/qa.h"
#include "view/actions/actionmanager.h"
#include "view/actions/actionnode.h"
#include "view/core/attributenametable.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {

QA *recorder = nullptr;

// Bits of the call flags: the Monitor's connectionRemoved is connected, the
// own View's notification signals are connected.
constexpr quint8 connectionRemovedConnected = 1;
constexpr quint8 viewSignalsConnected = 2;

QString notifyKind()
{
    return QStringLiteral("qa_remote_notify");
}

QString recordCommandKind()
{
    return QStringLiteral("qa_remote_recordcmd");
}

// A front-call answer: the remote control never hears of those.
bool isFunctionCallAnswer(const QString &command)
{
    const qsizetype at = command.indexOf(QLatin1String("FunctionCallEvent"));
    return at == 1 || at == 2;
}

QString idText(const NodePointer &node)
{
    return node ? QString::number(node->id()) : QStringLiteral("-1");
}

QString tagText(const NodePointer &node)
{
    return node ? QString::fromLatin1(node->tag()) : QStringLiteral("NULL");
}

// Only declared attributes count: an undeclared name is no attribute of the
// node, whatever the runtime sent under it.
QString attributeValue(const NodePointer &node, const QString &name)
{
    QString value;
    if (const char *atom = internAttributeName(name))
        node->getAttribute(value, atom);
    return value;
}

bool hasAttributeSet(const NodePointer &node, const QString &name)
{
    const char *atom = internAttributeName(name);
    return atom && node->isAttributeSet(atom);
}

bool hasAttributeName(const NodePointer &node, const QString &name)
{
    for (int i = 0; i < node->attributeCount(); ++i)
        if (name == QLatin1String(node->attributeName(i)))
            return true;
    return false;
}

bool matches(const NodePointer &node, const QString &tag, const QString &attribute,
             const QString &value)
{
    if (tag != QLatin1String(node->tag()))
        return false;
    return attribute.isEmpty() ||
           (hasAttributeSet(node, attribute) && attributeValue(node, attribute) == value);
}

} // namespace

// --- the recorder ---

QA *QA::currentRecorder()
{
    return recorder;
}

void QA::setRecorder(QA *module)
{
    recorder = module;
    // Orders of the other applications wait for rc_recordcontinueaut meanwhile.
    CFEAui::setCurrentQAModule(module);
    setQARecordingFlag(module != nullptr);
}

bool QA::recordsFor(View *view)
{
    return recorder && (!view || view != recorder->m_ownView.data());
}

void QA::appendRecordField(const QString &text)
{
    if (recorder)
        recorder->m_recordFields.append(text);
}

void QA::recordKey(View *view, const QString &text)
{
    if (!view || !recordsFor(view))
        return;
    appendRecordField(QStringLiteral("KEY"));
    appendRecordField(QStringLiteral("2"));
    appendRecordField(view->procId());
    appendRecordField(text);
}

void QA::recordAction(View *view, const NodePointer &action, const NodePointer &second,
                      const QString &text)
{
    if (!view || !recordsFor(view))
        return;
    appendRecordField(QStringLiteral("ACTION"));
    appendRecordField(QStringLiteral("7"));
    appendRecordField(view->procId());
    appendRecordField(idText(action));
    appendRecordField(action ? attributeValue(action, QStringLiteral("name"))
                             : QStringLiteral("NULL"));
    appendRecordField(tagText(action));
    appendRecordField(idText(second));
    appendRecordField(tagText(second));
    appendRecordField(text.isNull() ? QStringLiteral("NULL") : text);
}

void QA::recordConfig(View *view, const NodePointer &node, const QStringList &texts)
{
    if (!view || !recordsFor(view))
        return;
    appendRecordField(QStringLiteral("CONFIG"));
    appendRecordField(QString::number(texts.size() + 2));
    appendRecordField(view->procId());
    appendRecordField(idText(node));
    for (const QString &text : texts)
        appendRecordField(text);
}

void QA::recordScriptItem(View *view, const QString &line)
{
    if (!recordsFor(view))
        return;
    QA *module = recorder;
    View *own = module->m_ownView.data();
    const QString procId = view ? view->procId() : own ? own->procId() : QString();
    appendRecordField(QStringLiteral("SCRIPTITEM"));
    appendRecordField(QStringLiteral("2"));
    appendRecordField(procId);
    appendRecordField(line);
    module->m_notificationQueue.append({procId, recordCommandKind()});
    module->flushNotifications();
}

// --- delivery ---

void QA::flushNotifications()
{
    View *own = connection ? m_ownView.data() : nullptr;
    if (m_notificationQueue.isEmpty() || !own || !connection->canSend())
        return;
    const NodePointer &root = own->userInterfaceNode();
    if (root) {
        QString status;
        root->getAttribute(status, aui::attr::runtimeStatus);
        if (status != aui::val::interactive)
            return;
    }
    if (own->controllerUI() && own->controllerUI()->isFunctionCallPending())
        return;
    auto *ui = dynamic_cast<NUserInterface *>(root.get());
    const NodePointer window = ui ? ui->currentWindow() : NodePointer();
    auto *w = dynamic_cast<NWindow *>(window.get());
    if (!w || window->flags().removed || window->flags().beingRemoved) {
        m_notificationQueue.clear();
        return;
    }
    if (!w->activeMenu())
        return;
    const QANotification head = m_notificationQueue.first();
    const ActionNodePointer action = own->actionManager()->findAction(head.kind, window);
    if (!action || !action->isPerformable()) {
        m_notificationQueue.removeFirst();
        raiseError(QStringLiteral("event %1 not active in the remote control app").arg(head.kind));
        return;
    }
    // One at a time: the next waits until the current one was fetched.
    if (!m_currentNotificationText.isNull())
        return;
    m_currentNotificationText = head.text;
    m_currentNotificationKind = head.kind;
    m_notificationQueue.removeFirst();
    const ActionNodePointer keep(action);
    action->perform();
}

// --- slots ---

void QA::notifyQA(const QString &procId)
{
    View *own = m_ownView.data();
    if (own && procId != own->procId())
        m_notificationQueue.append({procId, notifyKind()});
    flushNotifications();
}

void QA::qaLogSentCommand2VM(const QString &procId, const QString &command, int number)
{
    if (isFunctionCallAnswer(command))
        return;
    m_sentCommands.append({procId, command, number});
    if (recorder) {
        m_notificationQueue.append({procId, recordCommandKind()});
        flushNotifications();
    }
}

void QA::connectionRemoved(int id)
{
    View *own = connection ? m_ownView.data() : nullptr;
    if (!own || own->procId() != View::remoteControllerName())
        return;
    CFEAui *frontEnd = CFEAui::frontEnd(id);
    if (!frontEnd)
        return;
    const View *gone = frontEnd->view();
    const QString procId = gone ? gone->procId() : frontEnd->procId();
    if (procId.isEmpty())
        return;
    m_notificationQueue.removeIf(
        [&procId](const QANotification &notification) { return notification.text == procId; });
    m_sentCommands.removeIf(
        [&procId](const QASentCommand &command) { return command.procId == procId; });
    m_notificationQueue.append({procId, QStringLiteral("qa_remote_exit")});
    if (m_targetProcId == procId)
        m_targetProcId = QString();
    flushNotifications();
}

void QA::loggingStopped()
{
    QObject::disconnect(m_loggingStopped);
    m_loggingStopped = QMetaObject::Connection();
    TimerManager *timers = m_ownView ? m_ownView->timerManager() : nullptr;
    TimerManager::stopTimer(timers, m_logReadyTimer);
    m_logReadyTimer = TimerManager::startTimer(timers, this, 600, __FILE__, __LINE__);
}

void QA::sendLogFileReady()
{
    View *own = m_ownView.data();
    if (!own || own->procId() != View::remoteControllerName())
        return;
    m_notificationQueue.append(
        {QStringLiteral("qa_logfile_ready:0"), QStringLiteral("qa_logfile_ready")});
    flushNotifications();
}

void QA::connectConnectionRemoved()
{
    if (m_callFlags & connectionRemovedConnected)
        return;
    FrontCallHost::instance()->connectConnectionRemoved(this,
                                                        [this](int id) { connectionRemoved(id); });
    m_callFlags |= connectionRemovedConnected;
}

// --- front calls ---

void QA::rcNotifyRemote()
{
    View *own = m_ownView.data();
    View::setRemoteControllerName(own ? own->procId() : QString());
    connectConnectionRemoved();
    if (own && !(m_callFlags & viewSignalsConnected)) {
        connect(own, &View::notifyQA, this, &QA::notifyQA);
        connect(own, &View::qaLogSentCommand2VM, this, &QA::qaLogSentCommand2VM);
        // A Menu of this View that turns active asks for the next delivery.
        connect(own, &View::qaFlushNotifications, this, &QA::flushNotifications);
        m_callFlags |= viewSignalsConnected;
    }
    returnStatus(FCStatus::Ok);
}

void QA::rcGetNotifyProcId()
{
    const bool take = count() >= 1 && intParam(0) != 0;
    if (take && m_currentNotificationText.isNull() && !m_notificationQueue.isEmpty()) {
        const QANotification head = m_notificationQueue.takeFirst();
        m_currentNotificationText = head.text;
        m_currentNotificationKind = head.kind;
    }
    QString command;
    int number = -1;
    if (!m_currentNotificationText.isNull() &&
        (!recorder || m_currentNotificationKind == recordCommandKind())) {
        const QString procId = m_currentNotificationText;
        const auto sameProcId = [&procId](const QASentCommand &sent) {
            return sent.procId == procId;
        };
        const auto found = std::find_if(m_sentCommands.begin(), m_sentCommands.end(), sameProcId);
        if (found != m_sentCommands.end()) {
            command = found->command;
            number = found->number;
            m_sentCommands.erase(found);
        }
        const bool more = std::any_of(m_sentCommands.cbegin(), m_sentCommands.cend(), sameProcId);
        const bool waiting =
            std::any_of(m_notificationQueue.cbegin(), m_notificationQueue.cend(),
                        [&procId](const QANotification &entry) { return entry.text == procId; });
        // The remote control hears of the next command of the application.
        if (more && !waiting)
            notifyQA(procId);
    }
    beginResult(FCStatus::Ok);
    addIntReturn(4, false, number);
    addStringReturn(3, false, command);
    addStringReturn(2, false, m_currentNotificationKind);
    addStringReturn(1, false, m_currentNotificationText);
    sendResult();
    m_currentNotificationText = QString();
    m_currentNotificationKind = QString();
}

void QA::setProcId()
{
    if (wrongCount(count() != 1))
        return;
    const QString procId = paramValue(0);
    int result = 1;
    if (procId.isEmpty())
        m_targetProcId = QString(); // the own View, without an error on the next call
    else if (findView(procId))
        m_targetProcId = procId;
    else
        result = 0;
    beginResult(FCStatus::Ok);
    addIntReturn(1, false, result);
    sendResult();
}

void QA::raiseProcId()
{
    if (wrongCount(count() != 1))
        return;
    View *target = findView(paramValue(0));
    auto *ui = target ? dynamic_cast<NUserInterface *>(target->userInterfaceNode().get()) : nullptr;
    const NodePointer window = ui ? ui->currentWindow() : NodePointer();
    auto *w = dynamic_cast<NWindow *>(window.get());
    if (w && !window->flags().removed && w->widget()) {
        const NodePointer keep(window);
        w->activate();
        w->applyPendingFocus();
    }
    returnStatus(FCStatus::Ok);
}

void QA::terminateProcId()
{
    if (wrongCount(count() != 1))
        return;
    const QString procId = paramValue(0);
    View *target = findView(procId);
    int result = 0;
    if (target && target != m_ownView.data()) {
        if (CFEAui *frontEnd = CFEAui::frontEnd(target->connectionNumber())) {
            frontEnd->tryTerminate();
            result = 1;
        }
    }
    if (m_targetProcId == procId)
        m_targetProcId = QString();
    beginResult(FCStatus::Ok);
    addIntReturn(1, false, result);
    sendResult();
}

void QA::getProcIdList()
{
    QStringList live;
    for (const QString &procId : View::procIds())
        if (findView(procId))
            live.append(procId);
    beginResult(FCStatus::Ok);
    addStringReturn(1, false, live.join(QLatin1Char(' ')));
    sendResult();
}

void QA::playLogFile()
{
    if (wrongCount(count() != 1))
        return;
    const QString file = paramValue(0);
    int result = 0;
    if (QFileInfo::exists(file)) {
        FrontCallHost *host = FrontCallHost::instance();
        QObject::disconnect(m_loggingStopped);
        // Connected first: a replay refused at once ends at once too, and
        // the remote control still hears of it.
        m_loggingStopped = host->connectLoggingStopped(this, [this] { loggingStopped(); });
        // The call waits for the log to be read, serving events meanwhile:
        // this connection may end before it returns.
        const QPointer<QA> self(this);
        host->startQALogReplay(file);
        if (!self)
            return;
        connectConnectionRemoved();
        result = 1;
    }
    beginResult(FCStatus::Ok);
    addIntReturn(1, false, result);
    sendResult();
}

NodePointer QA::findNodeInChildren(const NodePointer &node, const QString &tag,
                                   const QString &attribute, const QString &value)
{
    // Depth first over an explicit stack: a deep tree must not exhaust ours.
    QList<NodePointer> pending;
    for (qsizetype i = node->childNodes().size() - 1; i >= 0; --i)
        pending.append(node->childNodes().at(i));
    while (!pending.isEmpty()) {
        const NodePointer current = pending.takeLast();
        if (matches(current, tag, attribute, value))
            return current;
        for (qsizetype i = current->childNodes().size() - 1; i >= 0; --i)
            pending.append(current->childNodes().at(i));
    }
    return NodePointer();
}

void QA::rcGetInfo()
{
    const int given = count();
    if (wrongCount(given < 3))
        return;
    const QString operation = paramValue(0);
    const bool needsFour =
        operation == QLatin1String("getAttr") || operation == QLatin1String("attrExists");
    if (wrongCount((needsFour && given != 4) ||
                   (operation == QLatin1String("findNode") && given != 6)))
        return;
    View *target = findView(paramValue(1));
    const NodePointer node = target ? target->nodeById(intParam(2)) : NodePointer();
    QString result;
    if (!node) {
        // Unknown application or node: the empty text.
    } else if (operation == QLatin1String("getAttr")) {
        result = attributeValue(node, paramValue(3));
    } else if (operation == QLatin1String("getParent")) {
        result = idText(node->parentNode());
    } else if (operation == QLatin1String("getTagName")) {
        result = QString::fromLatin1(node->tag());
    } else if (operation == QLatin1String("getChildren")) {
        for (const NodePointer &child : node->childNodes())
            result += QString::number(child->id()) + QLatin1Char(' ');
        result = result.trimmed();
    } else if (operation == QLatin1String("findNode")) {
        const QString tag = paramValue(3);
        const QString attribute = paramValue(4);
        const QString value = paramValue(5);
        const NodePointer found = matches(node, tag, attribute, value)
                                      ? node
                                      : findNodeInChildren(node, tag, attribute, value);
        result = idText(found);
    } else if (operation == QLatin1String("attrExists")) {
        result = hasAttributeName(node, paramValue(3)) ? QStringLiteral("1") : QStringLiteral("0");
    }
    beginResult(FCStatus::Ok);
    addStringReturn(1, false, result);
    sendResult();
}

void QA::rcRecord()
{
    if (wrongCount(count() != 1))
        return;
    if (intParam(0) != 0) {
        setRecorder(this);
    } else {
        setRecorder(nullptr);
        m_recordFields.clear();
    }
    returnStatus(FCStatus::Ok);
}

void QA::rcGetRecorderInfo()
{
    const int total = int(m_recordFields.size());
    const int taken = std::min(total, 10);
    beginResult(FCStatus::Ok);
    // Each return goes in front of the earlier ones: the last field first.
    for (int i = taken - 1; i >= 0; --i)
        addStringReturn(i + 1, false, m_recordFields.at(i));
    addIntReturn(1, false, total);
    m_recordFields.remove(0, taken);
    sendResult();
}

void QA::rcRecordContinueAut()
{
    if (wrongCount(count() != 2))
        return;
    View *target = findView(paramValue(0));
    AUIConnection *targetConnection = target ? target->connection() : nullptr;
    const bool sent = targetConnection && targetConnection->qaContinue(paramValue(1));
    beginResult(FCStatus::Ok);
    addIntReturn(1, false, sent ? 1 : 0);
    sendResult();
}

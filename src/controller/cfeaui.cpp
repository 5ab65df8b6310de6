#include "controller/cfeaui.h"

#include "common/clientidentity.h"
#include "common/filecachemanager.h"
#include "common/logmessage.h"
#include "common/timermanager.h"
#include "config/sandboxmanager.h"
#include "connection/cbeauiplugin.h"
#include "connection/cbehttpv2.h"
#include "connection/cbehttpv2threadprivate.h"
#include "connection/connection.h"
#include "connection/connectionbackend.h"
#include "connection/connectionbackendthreadprivate.h"
#include "connection/connectionhost.h"
#include "connection/connectionlimits.h"
#include "controller/auiconnection.h"
#include "controller/auiescape.h"
#include "controller/auimessageparser.h"
#include "controller/controllerui.h"
#include "controller/fcdispatcher.h"
#include "controller/krtfiletransfermanager.h"
#include "controller/pingmanager.h"
#include "platform/systemidentity.h"
#include "view/core/auivocabulary.h"
#include "view/core/debugtools.h"
#include "view/core/view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QHostInfo>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTimerEvent>
#include <QWidget>

#include <utility>

namespace {

QHash<int, CFEAui *> &frontEndRegistry()
{
    static QHash<int, CFEAui *> registry;
    return registry;
}

QPointer<QObject> &currentQA()
{
    static QPointer<QObject> module;
    return module;
}

constexpr int notRespondingMsec = 1500;
constexpr int terminationMsec = 3000;

const QString clientName = QStringLiteral("MOX");

// {key "value"}
QString field(const QString &key, const QString &value)
{
    return QLatin1Char('{') + key + QLatin1String(" \"") + value + QLatin1String("\"}");
}

QString localHostName()
{
    return QString::fromLocal8Bit(QHostInfo::localHostName().toLocal8Bit());
}

} // namespace

CFEAui::CFEAui(Connection *connection, QObject *parent)
    : ConnectionFrontEnd(connection)
    , m_auiConnection(new AUIConnection(connection, this))
{
    if (parent)
        setParent(parent);
    connection->setAuiConnection(m_auiConnection);
    registryEntry(connection->number()) = this;
}

CFEAui::~CFEAui()
{
    const int number = connection()->number();
    if (frontEndRegistry().value(number) == this)
        frontEndRegistry().remove(number);
    if (m_view) {
        disconnect(m_view, nullptr, this, nullptr);
        delete m_view;
    }
    delete m_dispatcher;
    TimerManager::stopTimer(m_timers, m_notRespondingTimer);
    TimerManager::stopTimer(m_timers, m_terminationTimer);
    delete m_parser;
    delete m_timers;
    connection()->setAuiConnection(nullptr);
    delete m_auiConnection;
    FileCacheManager::instance()->removeImageFontTable(number);
}

void CFEAui::install()
{
    registerFactory(Aui, [](Connection *connection) { return new CFEAui(connection); });
}

CFEAui *CFEAui::frontEnd(int connectionNumber)
{
    return frontEndRegistry().value(connectionNumber);
}

CFEAui *&CFEAui::registryEntry(int connectionNumber)
{
    return frontEndRegistry()[connectionNumber];
}

CFEAui *CFEAui::findByProcId(const QString &procId)
{
    if (procId.isEmpty())
        return nullptr;
    for (CFEAui *fe : std::as_const(frontEndRegistry())) {
        if (fe && fe->procId() == procId)
            return fe;
    }
    return nullptr;
}

// A slot left empty by registryEntry() holds no front end.
QList<CFEAui *> CFEAui::frontEnds()
{
    QList<CFEAui *> list;
    for (CFEAui *fe : std::as_const(frontEndRegistry())) {
        if (fe)
            list.append(fe);
    }
    return list;
}

int CFEAui::frontEndCount()
{
    return int(frontEnds().size());
}

void CFEAui::replayLogMessage(int connectionNumber, const QString &text)
{
    CFEAui *fe = frontEnd(connectionNumber);
    if (!fe)
        return;
    // A replayed message meets the same re-entry guard as a received one.
    if (fe->m_decoding) {
        fe->m_queued.append({QByteArray(), text});
        return;
    }
    fe->runDecoding([fe, &text] { fe->replayMessage(text); });
}

void CFEAui::replayMessage(const QString &text)
{
    if (m_view) {
        processMessage(text);
    } else if (text.startsWith(QLatin1String("meta"))) {
        processHello(text);
        processMessage(text);
    } else {
        emit proceedNextLoggingStep();
        return;
    }
    const NodePointer root = m_view ? m_view->userInterfaceNode() : NodePointer();
    if (m_view && !m_view->isStopped() && !m_view->isEnded() && root && !root->flags().removed &&
        m_procId.isEmpty())
        setProcId(QStringLiteral("QALOGPLAYER:%1").arg(connection()->number()));
    if (!connection()->isOmnivue())
        emit proceedNextLoggingStep();
}

void CFEAui::raiseApplication(int connectionNumber)
{
    const CFEAui *fe = frontEnd(connectionNumber);
    if (!fe)
        return;
    View *view = fe->view();
    QWidget *window = nullptr;
    if (fe->rendersThroughWebClient()) {
        // The web client's window is the application's only one.
        QWidget *web = view ? view->ovWebView() : nullptr;
        window = web ? web->window() : nullptr;
    } else {
        if (!view || view->isStopped() || view->isEnded())
            return;
        const NodePointer &root = view->userInterfaceNode();
        if (!root || root->flags().removed || !root->widget())
            return;
        QString type;
        root->getAttribute(type, aui::attr::type);
        if (type == QLatin1String("container"))
            window = root->widget()->window();
        if (!window) {
            QWidget *focus = view->currentFocusWidget();
            window = focus ? focus->window() : nullptr;
        }
    }
    if (!window)
        return;
    if (window->isHidden() || window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

void CFEAui::createPlugin(ConnectionBackEndThreadPrivate *threadPrivate)
{
    if (isEncapsulated())
        threadPrivate->setPlugin(new CBEAUIPlugin(
            threadPrivate, !m_compressionName.isEmpty(), [this](const QByteArray &payload) {
                // Type-5 payloads go to the manager of the same worker thread.
                if (KRTFileTransferManager *manager = m_fileTransferManager.load())
                    manager->processFrame(payload);
            }));
}

void CFEAui::createThreadedObjects(ConnectionBackEndThreadPrivate *threadPrivate)
{
    ConnectionBackEnd *backEnd = connection()->backEnd();
    auto *ping = new PingManager(threadPrivate, backEnd && backEnd->isHttp());
    // Over HTTP the period follows from the server's time-out, known since
    // the first reply.
    if (auto *http = qobject_cast<CBEHttpV2ThreadPrivate *>(threadPrivate))
        ping->setHttpPeriod(http->pingPeriod());
    connect(this, &ConnectionFrontEnd::dataReceived, ping, &PingManager::restartPing,
            Qt::QueuedConnection);
    connect(ping, &PingManager::logComment, this, &CFEAui::onLogComment);
    delete m_pingManager.exchange(ping);

    auto *files = new KRTFileTransferManager(threadPrivate, m_auiConnection);
    connect(&SandBoxManager::instance(), &SandBoxManager::returnAccess, files,
            &KRTFileTransferManager::FTAccess);
    connect(files, &KRTFileTransferManager::writeLog, connection(), &Connection::writeLogFT);
    // The QA module's transfer questions cross to this thread and their
    // answers back, queued both ways.
    if (m_dispatcher) {
        QA *qa = &m_dispatcher->qa;
        connect(qa, &QA::slowDownFT, files, &KRTFileTransferManager::onSlowDownFT);
        connect(qa, &QA::getFTCount, files, &KRTFileTransferManager::onGetFTCount);
        connect(qa, &QA::getFTImageListCount, files,
                &KRTFileTransferManager::onGetFTImageListCount);
        connect(qa, &QA::getFTSnapshot, files, &KRTFileTransferManager::onGetFTSnapshot);
        connect(files, &KRTFileTransferManager::returnFTCount, qa, &QA::onReturnFTCount);
        connect(files, &KRTFileTransferManager::returnFTSnapshot, qa, &QA::onReturnFTSnapshot);
    }
    delete m_fileTransferManager.exchange(files);
}

void CFEAui::deleteThreadedObjects(ConnectionBackEndThreadPrivate *)
{
    delete m_pingManager.exchange(nullptr);
    delete m_fileTransferManager.exchange(nullptr);
}

void CFEAui::setProcId(const QString &id)
{
    m_procId = id;
    if (m_view)
        m_view->setProcId(id);
}

void CFEAui::onLogComment(const QString &comment, bool important)
{
    connection()->writeLog(LogMessage::Comment,
                           important ? LogMessage::MessageLevel(20) : LogMessage::MessageLevel(100),
                           comment);
}

void CFEAui::processHello(const QString &hello)
{
    connection()->readProcIds(QString::fromLatin1(hello.toLatin1()));
    m_timers = new TimerManager(m_auiConnection, connection()->number());
    m_view = new View(m_auiConnection);
    m_dispatcher = new FCDispatcher(m_auiConnection);
    // Queued calls wait while a front call awaits its answer.
    m_timers->setFrontCallPendingCheck([this] {
        return m_view && m_view->controllerUI() && m_view->controllerUI()->isFunctionCallPending();
    });
    connect(m_view, &QObject::destroyed, this, &CFEAui::viewDestroyed);
    m_parser = new AuiMessageParser(m_auiConnection, m_view);
    emit frontEndReady();
    connection()->writeLog(LogMessage::Comment, LogMessage::Lowest, QStringLiteral("NEW"));
    incomingData(hello.toLatin1());
    emit connection()->helloMessageParsed();
}

void CFEAui::connectToBackEnd()
{
    ConnectionBackEnd *backEnd = connection()->backEnd();
    if (!backEnd)
        return;
    connect(backEnd, &ConnectionBackEnd::incomingData, this, &ConnectionFrontEnd::onIncomingData);
    connect(backEnd, &ConnectionBackEnd::endConnection, this, &ConnectionFrontEnd::onEndConnection);
    connect(this, &ConnectionFrontEnd::sendData, backEnd, &ConnectionBackEnd::sendData);
    connect(this, &ConnectionFrontEnd::stopBackEnd, backEnd, &ConnectionBackEnd::stopBackEnd);
}

bool CFEAui::isProcessing()
{
    return m_view && m_view->isProcessing();
}

QString CFEAui::toUnicode(const QByteArray &bytes) const
{
    return m_auiConnection->toUnicode(bytes);
}

void CFEAui::incomingData(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    // A nested event loop inside a message may deliver more: keep the order.
    // Held bytes count against the reader, which pauses when too many wait.
    if (m_decoding) {
        if (ConnectionBackEnd *backEnd = connection()->backEnd())
            backEnd->bytesHeld(bytes.size());
        m_queued.append({bytes, QString()});
        return;
    }
    runDecoding([this, &bytes] { decodeIncoming(bytes); });
}

void CFEAui::runDecoding(const std::function<void()> &work)
{
    m_decoding = true;
    work();
    while (!m_queued.isEmpty()) {
        const QueuedInput input = m_queued.takeFirst();
        if (input.bytes.isEmpty()) {
            replayMessage(input.replayText);
            continue;
        }
        decodeIncoming(input.bytes);
        if (ConnectionBackEnd *backEnd = connection()->backEnd())
            backEnd->bytesTaken(input.bytes.size());
    }
    m_decoding = false;
    if (std::exchange(m_finishAfterDecoding, false))
        finish();
}

void CFEAui::messageTooLong()
{
    m_partialLine.clear();
    connection()->writeLog(LogMessage::Error, LogMessage::Lowest,
                           QStringLiteral("The runtime system sent a message of more than %1 "
                                          "bytes, the application will be closed.")
                               .arg(ConnectionLimits::MaxMessageBytes));
    if (m_view)
        m_view->setFailed(true);
    endConnection();
}

void CFEAui::decodeIncoming(const QByteArray &bytes)
{
    ConnectionBackEnd *backEnd = connection()->backEnd();
    const bool http = backEnd && backEnd->isHttp();
    if (isEncapsulated() && !http) {
        // The framing plug-in delivers whole messages.
        emit dataReceived();
        processMessage(m_auiConnection->toUnicode(bytes));
        return;
    }
    qsizetype start = 0;
    while (start < bytes.size()) {
        if (m_view && m_view->isFailed())
            return;
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype lineEnd = end < 0 ? bytes.size() : end + 1;
        if (m_partialLine.size() + (lineEnd - start) > ConnectionLimits::MaxMessageBytes) {
            messageTooLong();
            return;
        }
        if (end < 0) {
            m_partialLine += bytes.mid(start);
            return;
        }
        emit dataReceived();
        QString text;
        if (m_partialLine.isEmpty()) {
            text = m_auiConnection->toUnicode(bytes.mid(start, end + 1 - start));
        } else {
            m_partialLine += bytes.mid(start, end + 1 - start);
            text = m_auiConnection->toUnicode(m_partialLine);
            m_partialLine.clear();
        }
        processMessage(text);
        start = end + 1;
        if (http)
            afterHttpMessage();
    }
    // The whole chunk was taken: a runtime still at work has more to say.
    if (http && m_view && (m_view->isProcessing() || m_view->isFailed()))
        queueOnHttpPrivate([](CBEHttpV2ThreadPrivate *p) { p->askForChanges(); });
}

void CFEAui::afterHttpMessage()
{
    auto *backEnd = qobject_cast<CBEHttpV2 *>(connection()->backEnd());
    if (!backEnd)
        return;
    emit backEnd->sendFEProcessingToThread(isProcessing());
    if (!m_view)
        return;
    const NodePointer &root = m_view->userInterfaceNode();
    if (!root)
        return;
    QString status;
    root->getAttribute(status, aui::attr::runtimeStatus);
    if (status == QLatin1String("childstart"))
        queueOnHttpPrivate([](CBEHttpV2ThreadPrivate *p) { p->sendNewTask(); });
}

void CFEAui::queueOnHttpPrivate(const std::function<void(CBEHttpV2ThreadPrivate *)> &call)
{
    auto *backEnd = qobject_cast<CBEHttpV2 *>(connection()->backEnd());
    CBEHttpV2ThreadPrivate *p = backEnd ? backEnd->httpPrivate() : nullptr;
    if (p)
        QMetaObject::invokeMethod(
            p, [p, call] { call(p); }, Qt::QueuedConnection);
}

void CFEAui::processMessage(const QString &text)
{
    TimerManager::stopTimer(m_timers, m_notRespondingTimer);
    connection()->writeLog(LogMessage::Krt, LogMessage::Lowest, text);
    if (!m_view || m_view->isFailed())
        return;
    if (parseMessage(text) && m_view && m_view->userInterfaceNode()) {
        if (m_QAOrder.isNull())
            setFlag(TokenHeld, false);
        TimerManager::stopTimer(m_timers, m_terminationTimer);
    }
    if (!m_view || m_view->isStopped() || m_view->isEnded())
        return;
    const NodePointer &root = m_view->userInterfaceNode();
    if (root && !root->flags().removed) {
        m_view->controllerUI()->setAccepting(true);
        m_view->controllerUI()->scheduleFlush();
    }
}

bool CFEAui::parseMessage(const QString &text)
{
    // The orders may open a window beside the field that has the focus now.
    m_view->setPreviousField(m_view->currentFocusWidget());
    const quint64 registeredBefore = m_view->registeredNodeCount();
    if (!m_parser->parse(text))
        return false;
    if (m_view->isFailed()) {
        if (const NodePointer root = m_view->userInterfaceNode()) {
            root->invalidateWindowLayout();
            root->removeFromTree();
        }
        return false;
    }
    if (connection()->isOmnivue()) {
        m_view->clearWaiting();
    } else {
        m_view->render();
        if (!m_view)
            return false;
    }
    const NodePointer &root = m_view->userInterfaceNode();
    if (m_view->isStopped() || m_view->isEnded() || !root || root->flags().removed)
        return false;
    if (DebugTools *tools = DebugTools::instance())
        tools->refreshViews(m_view, m_view->registeredNodeCount() != registeredBefore);
    runPendingFunctionCall();
    return true;
}

void CFEAui::runPendingFunctionCall()
{
    const NodePointer call = m_auiConnection->pendingFunctionCall();
    if (!call)
        return;
    m_auiConnection->setPendingFunctionCall(NodePointer());
    if (connection()->isOmnivue())
        return;
    runFunctionCall(call->id());
}

void CFEAui::runFunctionCall(int nodeId)
{
    const NodePointer call = m_view ? m_view->nodeById(nodeId) : NodePointer();
    if (call && m_dispatcher)
        m_dispatcher->dispatch(call);
}

QObject *CFEAui::qaModule() const
{
    return m_dispatcher ? &m_dispatcher->qa : nullptr;
}

void CFEAui::setCurrentQAModule(QObject *module)
{
    currentQA() = module;
}

QObject *CFEAui::currentQAModule()
{
    return currentQA().data();
}

void CFEAui::sendAnswer(const QString &text, const QByteArray &bytes, int msgType)
{
    connection()->writeLog(LogMessage::FrontEnd, LogMessage::Lowest, text);
    emit sendData(bytes, msgType);
}

void CFEAui::sendError(int number, const QString &text)
{
    const QString line = QLatin1String("meta Error{") +
                         field(QStringLiteral("number"), QString::number(number)) +
                         field(QStringLiteral("message"), auiEscape(text)) + QLatin1String("}\n");
    sendAnswer(line, m_auiConnection->fromUnicode(line), 0);
}

void CFEAui::sendClientMeta(int msgType, const QVariant &extra)
{
    if (isLogReplay())
        return;
    const QString host = localHostName();
    const QString address = m_auiConnection->clientAddress();
    const QString appId = QLatin1Char('{') + derivedUuid(m_procId) + QLatin1Char('}');
    const QString clientInfo =
        QStringList{QLatin1String("host-name =") + host,
                    QLatin1String("hw-addr   =") + macAddressForIp(address),
                    QLatin1String("host-addr =") + address,
                    QLatin1String("user-name =") + currentUserName(),
                    QLatin1String("app-id    =") + appId,
                    QLatin1String("cx-mode   =") + (m_auiConnection->connectionMode() == 1
                                                        ? QLatin1String("hvn")
                                                        : QLatin1String("direct"))}
            .join(QLatin1Char('^'));
    QString text = QLatin1String("meta Client{");
    text += field(QStringLiteral("name"), clientName);
    text += field(QStringLiteral("version"), versionString());
    text += field(QStringLiteral("host"), host);
    text += field(QStringLiteral("connections"), QString::number(frontEndCount()));
    text +=
        field(QStringLiteral("port"), QString::number(ConnectionHost::instance()->listeningPort()));
    text += field(QStringLiteral("frontEndID2"), frontEndIdForIdentity());
    text += field(QStringLiteral("encapsulation"),
                  isEncapsulated() ? QStringLiteral("1") : QStringLiteral("0"));
    text += field(QStringLiteral("clientInfo"), clientInfo);
    text += field(QStringLiteral("gitVersion"), auiEscape(gitVersionString()));
    if (connection()->isOmnivue())
        text += field(QStringLiteral("encoding"), m_auiConnection->encodingName());
    const bool fileTransfer = isFileTransferEnabled();
    if (m_view && m_view->fileTransferVersion() >= 2)
        text += field(QStringLiteral("filetransfer"),
                      fileTransfer ? QStringLiteral("2") : QStringLiteral("0"));
    else
        text += field(QStringLiteral("filetransfer"),
                      fileTransfer ? QStringLiteral("1") : QStringLiteral("0"));
    const QVariantMap map = extra.toMap();
    // The web client's own entries: values are protocol strings, and a key
    // that is no plain word would break the message. They are the page's
    // text, so they are bounded far above what a web client reports.
    static const QRegularExpression word(QStringLiteral("^\\w+$"));
    constexpr int maxEntries = 32;
    constexpr qsizetype maxKey = 64;
    constexpr qsizetype maxValue = 1024;
    int taken = 0;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (taken == maxEntries) {
            connection()->writeLog(LogMessage::Error, LogMessage::Lowest,
                                   QStringLiteral("meta Client: %1 more entries left out, at most "
                                                  "%2 are sent")
                                       .arg(std::distance(it, map.cend()))
                                       .arg(maxEntries));
            break;
        }
        const QString key = LogMessage::excerpt(it.key(), maxKey);
        if (it.key().size() > maxKey || !word.match(it.key()).hasMatch()) {
            connection()->writeLog(LogMessage::Error, LogMessage::Lowest,
                                   QStringLiteral("meta Client: entry '%1' left out, its key is "
                                                  "not a word of at most %2 characters")
                                       .arg(key)
                                       .arg(maxKey));
            continue;
        }
        const QString value = it.value().toString();
        if (value.size() > maxValue) {
            connection()->writeLog(LogMessage::Error, LogMessage::Lowest,
                                   QStringLiteral("meta Client: entry '%1' left out, its value "
                                                  "has %2 characters, at most %3 are sent")
                                       .arg(key)
                                       .arg(value.size())
                                       .arg(maxValue));
            continue;
        }
        text += field(it.key(), auiEscape(value));
        ++taken;
    }
    if (!m_compressionName.isEmpty())
        text += field(QStringLiteral("compression"), m_compressionName);
    text += QLatin1String("}\n");
    sendAnswer(text, m_auiConnection->fromUnicode(text), msgType);
}

void CFEAui::sendClientLine()
{
    QString text = QStringLiteral("client %1 %2 %3 connections: %4 frontEndID2: %5")
                       .arg(clientName, localHostName(), versionString())
                       .arg(frontEndCount())
                       .arg(frontEndIdForIdentity());
    if (isEncapsulated())
        text += QLatin1String(" encapsulation: 1");
    if (!m_compressionName.isEmpty())
        text += QLatin1String(" compression: ") + m_compressionName;
    if (isFileTransferEnabled())
        text += QLatin1String(" filetransfer: 1");
    text += QLatin1Char('\n');
    setFlag(ClientLineSent, true);
    sendAnswer(text, text.toLocal8Bit(), 0);
}

void CFEAui::afterHandshake() {}

void CFEAui::wantToClose() {}

void CFEAui::tryTerminate()
{
    if (!m_view)
        return;
    const NodePointer &root = m_view->userInterfaceNode();
    if (!isLogReplay() && ((root && root->widget()) || connection()->isOmnivue())) {
        connection()->writeLog(LogMessage::Comment, LogMessage::Lowest,
                               QStringLiteral("Trying to close the application..."));
        connection()->writeLog(LogMessage::FrontEnd, LogMessage::Lowest, QStringLiteral("close"));
        if (isEncapsulated()) {
            emit sendData(QByteArray(), 4);
        } else {
            m_view->setFailed(true);
            emit sendData(m_auiConnection->fromUnicode(QStringLiteral("close\n")), 4);
        }
        TimerManager::stopTimer(m_timers, m_terminationTimer);
        m_terminationTimer =
            TimerManager::startTimer(m_timers, this, terminationMsec, __FILE__, __LINE__);
        return;
    }
    endConnection();
}

bool CFEAui::sendCommand(const QString &eventText, bool force, int msgType, const QString &logText)
{
    if (!m_view || (m_finishFlags & Finished))
        return false;
    if (!force) {
        QString status;
        if (const NodePointer &root = m_view->userInterfaceNode())
            root->getAttribute(status, aui::attr::runtimeStatus);
        if (isBusy() || status != QLatin1String("interactive")) {
            emit qaError(QStringLiteral("CFEAui::sendCommand:interface is busy,cancel \"%1\"")
                             .arg(logText.isNull() ? eventText : logText));
            return false;
        }
        if (holdsToken()) {
            emit qaError(QStringLiteral("CFEAui::sendCommand:interface has token,cancel \"%1\"")
                             .arg(logText.isNull() ? eventText : logText));
            return false;
        }
    }
    setFlag(TokenHeld, true);
    if (ConnectionBackEnd *backEnd = connection()->backEnd())
        backEnd->setProcessing(true);
    TimerManager::stopTimer(m_timers, m_notRespondingTimer);
    m_notRespondingTimer =
        TimerManager::startTimer(m_timers, this, notRespondingMsec, __FILE__, __LINE__);

    // A QA session driven from another connection sends this one's events
    // itself; front-call answers never wait for it.
    QObject *qa = currentQAModule();
    const bool functionCallAnswer = eventText.indexOf(QLatin1String("FunctionCallEvent")) == 1 ||
                                    eventText.indexOf(QLatin1String("FunctionCallEvent")) == 2;
    if (qa && qa != qaModule() && !functionCallAnswer) {
        if (!m_QAOrder.isNull())
            emit qaError(QStringLiteral("CFEAui::sendCommand '%1':m_QAOrder is not null!!: '%2'")
                             .arg(eventText, m_QAOrder));
        m_QAOrder = eventText;
        m_QAOrderLog = logText;
        m_QAOrderType = msgType;
        // Taken: the QA player sends it through qaContinue(). The remote
        // control hears of it now, with the counter as it stands: no order
        // number has been used yet.
        emit sentCommand2VM(logText.isNull() ? eventText : logText, int(m_orderCounter));
        return true;
    }
    writeOrder(eventText, msgType, logText);
    return true;
}

void CFEAui::writeOrder(const QString &eventText, int msgType, const QString &logText,
                        bool announce)
{
    const QString order = QStringLiteral("event _om %1{}{%2}\n").arg(m_orderCounter);
    const QString text = order.arg(eventText);
    connection()->writeLog(LogMessage::FrontEnd, LogMessage::Lowest,
                           logText.isNull() ? text : order.arg(logText));
    ++m_orderCounter;
    emit sendData(m_auiConnection->fromUnicode(text), msgType);
    if (announce)
        emit sentCommand2VM(logText.isNull() ? eventText : logText, int(m_orderCounter));
}

void CFEAui::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    if (id != 0 && id == m_notRespondingTimer)
        notResponding();
    else if (id != 0 && id == m_terminationTimer)
        terminationTimedOut();
    else
        ConnectionFrontEnd::timerEvent(event);
}

void CFEAui::notResponding()
{
    TimerManager::stopTimer(m_timers, m_notRespondingTimer);
    // The View re-announces the runtime's status: the application shows as
    // busy until the View renders the answer.
    if (m_view && !m_view->isWaiting())
        m_view->setWaiting(true);
}

void CFEAui::terminationTimedOut()
{
    TimerManager::stopTimer(m_timers, m_terminationTimer);
    if (ConnectionHost::instance()->isQAModeActive()) {
        endConnection();
        return;
    }
    // A question still waiting for its answer stays the only one.
    if (m_notRespondingBoxId != 0)
        return;
    m_notRespondingBoxId = ConnectionHost::instance()->queueMessageBox(
        tr("Warning"),
        tr("The Runtime system is not responding...\nForce terminating the application "
           "?\nWarning: data may be lost !"),
        ConnectionHost::instance()->dialogParent(), QMessageBox::Warning,
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, this);
}

void CFEAui::on_MessageBoxManager_executed(int id, QMessageBox::StandardButton result)
{
    if (id == 0 || id != m_notRespondingBoxId)
        return;
    // Answered either way: after a No the next close asks again, while the
    // runtime still says nothing.
    m_notRespondingBoxId = 0;
    if (result == QMessageBox::Yes)
        endConnection();
}

void CFEAui::sendInterrupt()
{
    connection()->writeLog(LogMessage::FrontEnd, LogMessage::Lowest, QStringLiteral("interrupt"));
    if (isEncapsulated())
        emit sendData(QByteArray(), 3);
    else
        emit sendData(m_auiConnection->fromUnicode(QStringLiteral("interrupt\n")), 3);
}

bool CFEAui::qaContinue(const QString &command)
{
    if (m_QAOrder.isNull()) {
        emit qaError(QStringLiteral("CFEAui::qaContinue:no order for '%1' available").arg(command));
        return false;
    }
    bool sent = false;
    // The remote control knows a held password value only masked.
    if (m_QAOrder == command || (!m_QAOrderLog.isNull() && m_QAOrderLog == command)) {
        writeOrder(m_QAOrder, m_QAOrderType, m_QAOrderLog, false);
        sent = true;
    } else {
        emit qaError(QStringLiteral("CFEAui::qaContinue: no such command:\"%1\"").arg(command));
    }
    m_QAOrder = QString();
    m_QAOrderLog = QString();
    m_QAOrderType = 1;
    return sent;
}

void CFEAui::endConnection()
{
    m_auiConnection->setPendingFunctionCall(NodePointer());
    if (m_flags & Ended)
        return;
    setFlag(Ended, true);
    connection()->writeLog(LogMessage::Comment, LogMessage::Lowest,
                           QStringLiteral("end of connection"));
    // A replayed application has no runtime to wait for: its windows go now,
    // not once the back end's thread has finished.
    if (isLogReplay() && !connection()->isOmnivue() && m_view) {
        if (const NodePointer root = m_view->userInterfaceNode()) {
            root->invalidateWindowLayout();
            root->removeFromTree();
        }
    }
    stopConnection();
}

void CFEAui::stopConnection()
{
    // The application leaves the host's list before its View ends; the host
    // restores the busy cursor of its start with it.
    ConnectionHost::instance()->connectionStopped(connection()->number());
    ConnectionBackEnd *backEnd = connection()->backEnd();
    if (!backEnd || backEnd->isThreadFinished()) {
        finish();
    } else {
        connect(backEnd, &ConnectionBackEnd::comThreadFinished, this,
                &ConnectionFrontEnd::onComThreadFinished, Qt::UniqueConnection);
        emit stopBackEnd();
        setFlag(WaitingForThread, true);
    }
}

void CFEAui::comThreadFinished()
{
    finish();
}

void CFEAui::finish()
{
    if (!m_view || (m_finishFlags & Finished))
        return;
    // The View and this front end must outlive the message on the stack.
    if (m_decoding) {
        m_finishAfterDecoding = true;
        return;
    }
    TimerManager::stopTimer(m_timers, m_notRespondingTimer);
    TimerManager::stopTimer(m_timers, m_terminationTimer);
    m_finishFlags |= Finished;
    if (!m_view->isEnded()) {
        m_view->setEnded(true);
        emit m_view->viewDeleted(m_view);
        closeDialogsOfProcId(m_view->procId(), false);
    }
    // The View goes first; its destruction lets this front end go. A popup
    // menu of the View is closed, and the popup's end disposes the View; a
    // drag loop disposes it when it returns.
    if (QMenu *popup = m_view->openPopup()) {
        popup->setParent(nullptr);
        QCloseEvent close;
        QCoreApplication::sendEvent(popup, &close);
        return;
    }
    if (m_view->dragLoopRunning())
        return;
    m_view->dispose();
}

void CFEAui::viewDestroyed(QObject *)
{
    m_view = nullptr;
    deleteLater();
}

QWidget *CFEAui::dialogParentWidget()
{
    return m_view ? m_view->currentFocusWidget() : nullptr;
}

void CFEAui::setServerPromptShown(bool shown)
{
    if (m_view)
        m_view->setServerPromptShown(shown);
}

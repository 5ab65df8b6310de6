#include "controller/cfeaui.h"

#include "common/clientidentity.h"
#include "common/logmessage.h"
#include "common/timermanager.h"
#include "connection/cbeauiplugin.h"
#include "connection/connection.h"
#include "connection/connectionbackend.h"
#include "connection/connectionbackendthreadprivate.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/auiescape.h"
#include "controller/auimessageparser.h"
#include "platform/systemidentity.h"
#include "view/auivocabulary.h"
#include "view/view.h"

#include <QHash>
#include <QHostInfo>
#include <QWidget>

#include <utility>

namespace {

QHash<int, CFEAui *> &frontEndRegistry()
{
    static QHash<int, CFEAui *> registry;
    return registry;
}

const QString clientName = QStringLiteral("MOX");
const QString gitVersion = QStringLiteral("5.01.01-202504081202-0-g28c39cadb");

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
    frontEndRegistry().insert(connection->number(), this);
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
    delete m_parser;
    delete m_timers;
    connection()->setAuiConnection(nullptr);
    delete m_auiConnection;
}

void CFEAui::install()
{
    registerFactory(Aui, [](Connection *connection) { return new CFEAui(connection); });
}

CFEAui *CFEAui::frontEnd(int connectionNumber)
{
    return frontEndRegistry().value(connectionNumber);
}

QList<CFEAui *> CFEAui::frontEnds()
{
    return frontEndRegistry().values();
}

int CFEAui::frontEndCount()
{
    return int(frontEndRegistry().size());
}

void CFEAui::raiseApplication(int connectionNumber)
{
    const CFEAui *fe = frontEnd(connectionNumber);
    View *view = fe ? fe->view() : nullptr;
    if (!view || view->isStopped() || view->isEnded())
        return;
    const NodePointer &root = view->userInterfaceNode();
    if (!root || root->flags().removed || !root->widget())
        return;
    QString type;
    root->getAttribute(type, aui::attr::type);
    QWidget *window = nullptr;
    if (type == QLatin1String("container")) {
        window = root->widget()->window();
    } else {
        // The window that holds the focus of the current node.
        const NodePointer &current = view->currentNode();
        QWidget *focus = current ? current->widget() : nullptr;
        window = (focus ? focus : root->widget())->window();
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
        threadPrivate->setPlugin(new CBEAUIPlugin(threadPrivate, !m_compressionName.isEmpty()));
}

void CFEAui::processHello(const QString &hello)
{
    connection()->readProcIds(QString::fromLatin1(hello.toLatin1()));
    m_timers = new TimerManager(m_auiConnection, connection()->number());
    m_view = new View(m_auiConnection);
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
    const NodePointer &root = m_view ? m_view->userInterfaceNode() : NodePointer();
    if (!root)
        return false;
    QString status;
    root->getAttribute(status, aui::attr::runtimeStatus);
    return status != QLatin1String("interactive");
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
    if (m_decoding) {
        m_queuedChunks.append(bytes);
        return;
    }
    m_decoding = true;
    decodeIncoming(bytes);
    while (!m_queuedChunks.isEmpty())
        decodeIncoming(m_queuedChunks.takeFirst());
    m_decoding = false;
    if (std::exchange(m_finishAfterDecoding, false))
        finish();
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
        const qsizetype end = bytes.indexOf('\n', start);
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
    }
}

void CFEAui::processMessage(const QString &text)
{
    connection()->writeLog(LogMessage::Krt, LogMessage::Lowest, text);
    if (!m_view || m_view->isFailed())
        return;
    if (parseMessage(text) && m_view && m_view->userInterfaceNode() && m_QAOrder.isNull())
        setFlag(TokenHeld, false);
}

bool CFEAui::parseMessage(const QString &text)
{
    if (!m_parser->parse(text))
        return false;
    if (m_view->isFailed()) {
        if (const NodePointer root = m_view->userInterfaceNode()) {
            root->invalidateWindowLayout();
            root->removeFromTree();
        }
        return false;
    }
    const NodePointer &root = m_view->userInterfaceNode();
    return !m_view->isStopped() && !m_view->isEnded() && root && !root->flags().removed;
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
    text += field(QStringLiteral("gitVersion"), auiEscape(gitVersion));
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
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        text += field(it.key(), it.value().toString());
    if (!m_compressionName.isEmpty())
        text += field(QStringLiteral("compression"), m_compressionName);
    text += QLatin1String("}\n");
    setFlag(ClientLineSent, true);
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
        return;
    }
    endConnection();
}

void CFEAui::sendCommand(const QString &eventText, bool force, int msgType)
{
    if (!m_view || (m_finishFlags & Finished))
        return;
    if (!force) {
        QString status;
        if (const NodePointer &root = m_view->userInterfaceNode())
            root->getAttribute(status, aui::attr::runtimeStatus);
        if (isBusy() || status != QLatin1String("interactive")) {
            emit qaError(QStringLiteral("CFEAui::sendCommand:interface is busy,cancel \"%1\"")
                             .arg(eventText));
            return;
        }
        if (holdsToken()) {
            emit qaError(QStringLiteral("CFEAui::sendCommand:interface has token,cancel \"%1\"")
                             .arg(eventText));
            return;
        }
    }
    setFlag(TokenHeld, true);
    if (ConnectionBackEnd *backEnd = connection()->backEnd())
        backEnd->setProcessing(true);
    writeOrder(eventText, msgType);
}

void CFEAui::writeOrder(const QString &eventText, int msgType)
{
    const QString text =
        QStringLiteral("event _om %1{}{%2}\n").arg(m_orderCounter++).arg(eventText);
    connection()->writeLog(LogMessage::FrontEnd, LogMessage::Lowest, text);
    emit sendData(m_auiConnection->fromUnicode(text), msgType);
    emit sentCommand2VM(eventText, int(m_orderCounter));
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
    if (m_QAOrder == command) {
        writeOrder(m_QAOrder, m_QAOrderType);
        sent = true;
    } else {
        emit qaError(QStringLiteral("CFEAui::qaContinue: no such command:\"%1\"").arg(command));
    }
    m_QAOrder = QString();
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
    stopConnection();
}

void CFEAui::stopConnection()
{
    ConnectionBackEnd *backEnd = connection()->backEnd();
    if (!backEnd || backEnd->isThreadFinished()) {
        finish();
        return;
    }
    connect(backEnd, &ConnectionBackEnd::comThreadFinished, this,
            &ConnectionFrontEnd::onComThreadFinished, Qt::UniqueConnection);
    emit stopBackEnd();
    setFlag(WaitingForThread, true);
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
    m_finishFlags |= Finished;
    m_view->setEnded(true);
    // The View goes first; its destruction lets this front end go.
    m_view->deleteLater();
}

void CFEAui::viewDestroyed(QObject *)
{
    m_view = nullptr;
    deleteLater();
}

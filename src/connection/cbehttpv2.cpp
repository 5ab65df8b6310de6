#include "connection/cbehttpv2.h"

#include "common/logmessage.h"
#include "connection/cbehttpv2thread.h"
#include "connection/cbehttpv2threadprivate.h"
#include "connection/connection.h"
#include "connection/connectionfrontend.h"
#include "connection/connectionhost.h"
#include "connection/httpprotocolmanager.h"
#include "platform/systemidentity.h"

#include <QThread>
#include <QTimer>

CBEHttpV2::CBEHttpV2(Connection *connection, const HTTPShortcutHandle &shortcut, bool newTask,
                     const QString &applicationName, const QString &sessionId, const QString &appId)
    : CBEHttpProtocol(connection, shortcut)
    , m_newTask(newTask)
    , m_applicationName(newTask ? QString() : applicationName)
    , m_sessionId(newTask ? sessionId : QString())
    , m_appId(newTask ? appId : QStringLiteral("0"))
{}

CBEHttpV2::~CBEHttpV2()
{
    // The worker thread calls back into this object until it has finished.
    deleteThread();
    m_shortcut->ended();
}

Connection *CBEHttpV2::startApplication(const HTTPShortcutHandle &shortcut, const QUrl &serverUrl,
                                        const QString &applicationName)
{
    auto *connection = new Connection;
    std::unique_ptr<HTTPShortcutHandle> copy = shortcut.clone();
    copy->setUrl(serverUrl);
    auto *backEnd =
        new CBEHttpV2(connection, *copy, false, applicationName, QString(), QStringLiteral("0"));
    copy->registerRunning();
    backEnd->createThread();
    connection->setBackEnd(backEnd);
    return connection;
}

void CBEHttpV2::createThread()
{
    auto *thread = new CBEHttpV2Thread(this);
    setThread(thread);
    connect(thread, &ConnectionBackEndThread::privateReady, this,
            &ConnectionBackEnd::threadStarted);
    thread->start(QThread::InheritPriority);
}

QString CBEHttpV2::clientAddress()
{
    static const QString address = firstNetworkAddress().toString();
    return address;
}

QUrl CBEHttpV2::url()
{
    QMutexLocker lock(&m_infoMutex);
    return m_serverRoot;
}

QUrl CBEHttpV2::baseUrl() const
{
    QMutexLocker lock(&m_infoMutex);
    return QUrl::fromUserInput(m_webComponentUrl);
}

void CBEHttpV2::setSessionInfo(const QUrl &serverRoot, const QString &webComponentUrl)
{
    QMutexLocker lock(&m_infoMutex);
    m_serverRoot = serverRoot;
    m_webComponentUrl = webComponentUrl;
}

CBEHttpV2ThreadPrivate *CBEHttpV2::httpPrivate()
{
    return static_cast<CBEHttpV2ThreadPrivate *>(threadPrivate());
}

bool CBEHttpV2::endsWithRuntimeStop()
{
    return false;
}

bool CBEHttpV2::isHttp()
{
    return true;
}

bool CBEHttpV2::isProcessing()
{
    return m_processing;
}

void CBEHttpV2::setProcessing(bool processing)
{
    m_processing = processing;
    emit sendProcessingToThread(processing);
}

void CBEHttpV2::stop()
{
    emit stopHttp();
}

Connection *CBEHttpV2::startNewTask(const HTTPShortcutHandle &shortcut, const QString &sessionId,
                                    const QString &appId)
{
    auto *connection = new Connection;
    auto *backEnd = new CBEHttpV2(connection, shortcut, true, QString(), sessionId, appId);
    backEnd->createThread();
    connection->setBackEnd(backEnd);
    return connection;
}

void CBEHttpV2::newConnection(QString sessionId, QByteArray bAppId)
{
    startNewTask(*m_shortcut, sessionId, QString::fromLatin1(bAppId));
}

QWidget *CBEHttpV2::dialogParentWidget() const
{
    ConnectionFrontEnd *frontEnd = connection() ? connection()->frontEnd() : nullptr;
    QWidget *parent = frontEnd ? frontEnd->dialogParentWidget() : nullptr;
    return parent ? parent : ConnectionHost::instance()->dialogParent();
}

void CBEHttpV2::onSSOLoginRequest(QUrl application, QByteArray html, QUrl url)
{
    ConnectionHost::instance()->ssoLoginRequest(*m_shortcut, application, html, url,
                                                connection()->number(), dialogParentWidget());
}

void CBEHttpV2::onPromptRequest(QUrl url, QString sessionId)
{
    // Set first: the prompt may run a loop of its own, in which the
    // application's idle and timer actions must not fire.
    if (ConnectionFrontEnd *frontEnd = connection()->frontEnd())
        frontEnd->setServerPromptShown(true);
    ConnectionHost::instance()->promptRequest(*m_shortcut, url, sessionId, dialogParentWidget());
}

void CBEHttpV2::onClosePromptDialog(QString sessionId)
{
    if (ConnectionFrontEnd *frontEnd = connection()->frontEnd())
        frontEnd->setServerPromptShown(false);
    ConnectionHost::instance()->closePromptDialog(sessionId);
}

void CBEHttpV2::onCloseSession(QUrl url, QString sessionId)
{
    ConnectionHost::instance()->sessionClosed(*m_shortcut, url, sessionId);
}

void CBEHttpV2::getNewTask(QUrl url, QString sessionId)
{
    HTTPProtocolManager::instance()->getNewTask(url, *m_shortcut, sessionId,
                                                QString::number(connection()->number()));
}

void CBEHttpV2::onUrlChanged(QUrl shortcutUrl)
{
    m_shortcut->setUrl(shortcutUrl);
    m_shortcut->registerRunning();
}

void CBEHttpV2::onLog(QString msg, bool err)
{
    ConnectionHost::instance()->writeLog(LogMessage(err ? LogMessage::Error : LogMessage::Http,
                                                    err ? LogMessage::Lowest : LogMessage::Highest,
                                                    QString::number(connection()->number()), msg));
}

void CBEHttpV2::onProcessingM()
{
    m_processing = true;
}

void CBEHttpV2::onSetWPKUrl(QUrl wpkUrl)
{
    connection()->setBaseUrl(wpkUrl);
}

void CBEHttpV2::onCloseAppFromThread()
{
    if (CBEHttpV2ThreadPrivate *p = httpPrivate())
        QMetaObject::invokeMethod(
            p, [p] { p->sendCloseApp(); }, Qt::QueuedConnection);
}

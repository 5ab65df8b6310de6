#include "connection/cbehttpv2.h"

#include "common/logmessage.h"
#include "connection/cbehttpv2thread.h"
#include "connection/cbehttpv2threadprivate.h"
#include "connection/connection.h"
#include "connection/connectionhost.h"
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

void CBEHttpV2::newConnection(QString sessionId, QByteArray bAppId)
{
    auto *connection = new Connection;
    auto *backEnd = new CBEHttpV2(connection, *m_shortcut, true, QString(), sessionId,
                                  QString::fromLatin1(bAppId));
    backEnd->createThread();
    connection->setBackEnd(backEnd);
}

void CBEHttpV2::onSSOLoginRequest(QUrl application, QByteArray, QUrl)
{
    // The sign-on page is shown by the client's shell; without one the
    // session cannot go on.
    onLog(QStringLiteral("Single sign-on requested for %1")
              .arg(CBEHttpV2ThreadPrivate::traceUrl(application)),
          false);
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

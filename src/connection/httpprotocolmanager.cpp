#include "connection/httpprotocolmanager.h"

#include "common/logmessage.h"
#include "connection/cbehttpv2.h"
#include "connection/cbehttpv2threadprivate.h"
#include "connection/connectionhost.h"
#include "connection/connectionlimits.h"
#include "connection/httpconstants.h"
#include "connection/httpshortcuthandle.h"
#include "connection/requestinerror.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

namespace {

void writeLog(LogMessage::MessageType type, LogMessage::MessageLevel level, const QString &id,
              const QString &text)
{
    ConnectionHost::instance()->writeLog(LogMessage(type, level, id, text));
}

const char *contextProperties[] = {ReplyProperty::httpShortcut, ReplyProperty::sessionId,
                                   ReplyProperty::connectionId};

void copyContext(const QObject *from, QObject *to)
{
    for (const char *name : contextProperties) {
        const QVariant value = from->property(name);
        if (value.isValid())
            to->setProperty(name, value);
    }
}

} // namespace

HTTPProtocolManager *HTTPProtocolManager::instance()
{
    // A child of the application, so that it goes before the application.
    static QPointer<HTTPProtocolManager> manager;
    if (!manager)
        manager = new HTTPProtocolManager(QCoreApplication::instance());
    return manager;
}

void HTTPProtocolManager::log(const QString &connectionId, const char *function,
                              QNetworkReply *reply)
{
    writeLog(LogMessage::Http, LogMessage::Highest, connectionId,
             CBEHttpV2ThreadPrivate::traceText(
                 function,
                 QStringLiteral("*** SEND NEW TASK[") + CBEHttpV2ThreadPrivate::replyId(reply) +
                     QStringLiteral("]\n*** URL[") +
                     CBEHttpV2ThreadPrivate::traceUrl(reply->request().url()) + QLatin1Char(']')));
}

void HTTPProtocolManager::watch(QNetworkReply *reply)
{
    connect(reply, &QNetworkReply::finished, this, &HTTPProtocolManager::on_FinishedNewTask);
    connect(reply, &QNetworkReply::errorOccurred, this, &HTTPProtocolManager::on_ErrorNewTask);
    // Only the head is read: the body goes as it comes, and past a message's
    // worth the server is not listened to any longer.
    CBEHttpV2ThreadPrivate::limitReadBuffer(reply);
    auto taken = std::make_shared<qint64>(0);
    connect(reply, &QIODevice::readyRead, this, [this, reply, taken] {
        if (!CBEHttpV2ThreadPrivate::isReadBufferFull(reply))
            return;
        *taken += reply->readAll().size();
        if (*taken <= ConnectionLimits::MaxMessageBytes)
            return;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        writeLog(LogMessage::Error, LogMessage::Lowest,
                 reply->property(ReplyProperty::connectionId).toString(),
                 QStringLiteral("The new task requested at %1 failed: the application server "
                                "sent a reply of more than %2 bytes.")
                     .arg(CBEHttpV2ThreadPrivate::traceUrl(reply->request().url()))
                     .arg(ConnectionLimits::MaxMessageBytes));
    });
}

void HTTPProtocolManager::getNewTask(QUrl url, const HTTPShortcutHandle &shortcut,
                                     QString sessionId, QString connectionId)
{
    url.setUserName(shortcut.userName());
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, HttpNames::userAgent);
    request.setRawHeader("X-Kelmar-Client-Features", "prompt");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = ConnectionHost::instance()->networkAccessManager()->get(request);
    log(connectionId, "getNewTask", reply);
    watch(reply);
    reply->setProperty(ReplyProperty::httpShortcut, shortcut.id());
    reply->setProperty(ReplyProperty::sessionId, sessionId);
    reply->setProperty(ReplyProperty::connectionId, connectionId);
}

void HTTPProtocolManager::on_FinishedNewTask()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError ||
        !reply->hasRawHeader(HttpNames::newTaskHeader.toLatin1()))
        return;
    const QByteArray appId = reply->rawHeader(HttpNames::newTaskHeader.toLatin1());
    const QString sessionId = reply->property(ReplyProperty::sessionId).toString();
    const int id = reply->property(ReplyProperty::httpShortcut).toInt();
    std::unique_ptr<HTTPShortcutHandle> shortcut = ConnectionHost::instance()->findHttpShortcut(id);
    if (shortcut && shortcut->id() == id) {
        CBEHttpV2::startNewTask(*shortcut, sessionId, QString::fromLatin1(appId));
        return;
    }
    writeLog(LogMessage::Error, LogMessage::Lowest,
             reply->property(ReplyProperty::connectionId).toString(),
             QStringLiteral("HTTPProtocolManager::on_FinishedNewTask:no shortcut for shId:%1 "
                            ",appId:%2, sessionId:%3")
                 .arg(id)
                 .arg(QString::fromLatin1(appId), sessionId));
}

void HTTPProtocolManager::on_ErrorNewTask(QNetworkReply::NetworkError)
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    const int tries = reply->property(ReplyProperty::retryCount).toInt();
    const QList<int> delays = ConnectionHost::instance()->httpRetryDelays();
    if (tries < delays.size()) {
        auto *pending = new RequestInError(reply->request(), int(reply->operation()), tries,
                                           reply->errorString());
        pending->setParent(this);
        copyContext(reply, pending);
        connect(pending, &RequestInError::retryRequest, this, &HTTPProtocolManager::retryRequest);
        pending->scheduleRetry(delays.at(tries));
    }
    // Past the last retry the request is dropped: the HTTP trace tells it.
}

void HTTPProtocolManager::retryRequest()
{
    auto *pending = qobject_cast<RequestInError *>(sender());
    if (!pending)
        return;
    pending->deleteLater();
    QNetworkReply *reply =
        ConnectionHost::instance()->networkAccessManager()->get(pending->request);
    watch(reply);
    reply->setProperty(ReplyProperty::retryCount, pending->retryIndex + 1);
    copyContext(pending, reply);
    const QString connectionId = pending->property(ReplyProperty::connectionId).toString();
    writeLog(LogMessage::Http, LogMessage::Highest, connectionId,
             QStringLiteral("HTTP RETRY[%1/%2]\n*** ERROR[%3]")
                 .arg(pending->retryIndex)
                 .arg(ConnectionHost::instance()->httpRetryDelays().size() + 1)
                 .arg(pending->errorString));
    log(connectionId, "retryRequest", reply);
}

#include "connection/cbehttpv2threadprivate.h"

#include "connection/cbehttpprotocol.h"
#include "connection/cbehttpv2.h"
#include "connection/connectionbackendthread.h"
#include "connection/connectionhost.h"
#include "connection/connectionlimits.h"
#include "connection/httpconstants.h"
#include "connection/inetworkreply.h"
#include "connection/networkauthentication.h"
#include "connection/requestinerror.h"
#include "connection/sessiontunnel.h"
#include "connection/sharedcookiejar.h"

#include <QAuthenticator>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <atomic>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace {

std::atomic<int> s_replyHeadTimeout{ConnectionLimits::ReplyHeadTimeoutMs};
const char headTimerName[] = "replyHead";
// From this size a body's buffer asks for huge pages.
constexpr qsizetype hugeBodyBytes = 4 * 1024 * 1024;
// When a head's time is out, on the clock of QDeadlineTimer, in nanoseconds:
// the timer only looks, since a restart from its remaining time rounds up
// and a proxy asking again every millisecond would keep it off for ever.
const char headDeadlineProperty[] = "replyHeadDeadline";
// The relay's mark of the reply, made before any of its bytes went out.
const char headMarkProperty[] = "replyHeadMark";

qint64 nowNSecs()
{
    return QDeadlineTimer::current().deadlineNSecs();
}

// The head has its whole time from now.
void startHeadTime(QTimer *head, int msec)
{
    head->setProperty(headDeadlineProperty, nowNSecs() + qint64(msec) * 1000000);
    head->start(msec);
}

const QString uaTitle = QStringLiteral("Error in UA protocol");

const QRegularExpression &applicationPathPattern()
{
    static const QRegularExpression pattern(QStringLiteral("(.*)/.a/r/(.*)"));
    return pattern;
}

// Any reply to a data post, whatever its URL's other parts hold.
bool isDataRequest(const QUrl &url)
{
    return url.path().contains(QLatin1String("/ua/sua/"));
}

QUrl withoutFrontEndIds(const QUrl &url)
{
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("frontEndId1"));
    query.removeAllQueryItems(QStringLiteral("frontEndId2"));
    QUrl result = url;
    if (query.isEmpty())
        result.setQuery(QString());
    else
        result.setQuery(query);
    return result;
}

QUrl withPath(QUrl url, const QString &path)
{
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

} // namespace

CBEHttpV2ThreadPrivate::CBEHttpV2ThreadPrivate(ConnectionBackEndThread *thread,
                                               const Settings &settings)
    : ConnectionBackEndThreadPrivate(thread)
    , m_startUrl(settings.startUrl)
    , m_shortcutId(settings.shortcutId)
    , m_connectionNumber(settings.connectionNumber)
    , m_userName(settings.userName)
    , m_applicationName(settings.newTask ? QString() : settings.applicationName)
    , m_sessionId(settings.newTask ? settings.sessionId : QString())
    , m_appId(settings.newTask ? settings.appId : QStringLiteral("0"))
    , m_newTaskMode(settings.newTask)
    , m_networkManager(new QNetworkAccessManager)
    , m_tunnel(new SessionTunnel(this))
    , m_retryDelays(ConnectionHost::instance()->httpRetryDelays())
{
    m_networkManager->setProxyFactory(new SessionProxyFactory(m_tunnel));
    m_tunnel->setOldestHeadAwaited([this] { return oldestHeadAwaited(); });
    connect(m_tunnel, &SessionTunnel::headTooLarge, this, &CBEHttpV2ThreadPrivate::headTooLarge);
}

CBEHttpV2ThreadPrivate::~CBEHttpV2ThreadPrivate()
{
    // Replies still out go with their manager; none may call back into a
    // half-destroyed object.
    const auto replies = m_networkManager->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies)
        reply->disconnect(this);
    // The manager waits for its network thread, which may be stuck reading
    // a head that never ends until its socket closes.
    m_tunnel->setOldestHeadAwaited({});
    m_tunnel->closeAll();
    delete m_networkManager;
}

void CBEHttpV2ThreadPrivate::setReplyHeadTimeout(int msec)
{
    s_replyHeadTimeout.store(msec);
}

int CBEHttpV2ThreadPrivate::replyHeadTimeout()
{
    return s_replyHeadTimeout.load();
}

QString CBEHttpV2ThreadPrivate::traceText(const char *function, const QString &message)
{
    return QStringLiteral("\n*** DATE[") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) +
           QStringLiteral("]\n*** FUNCTION[") + QLatin1String(function) + QStringLiteral("]\n") +
           message;
}

QString CBEHttpV2ThreadPrivate::traceUrl(const QUrl &url)
{
    QUrl shown = url;
    shown.setPassword(QString());
    if (shown.hasQuery()) {
        QUrlQuery query(shown);
        auto items = query.queryItems(QUrl::FullyEncoded);
        for (auto &item : items) {
            if (item.first == QLatin1String("frontEndId1"))
                item.second = QStringLiteral("********");
        }
        query.setQueryItems(items);
        shown.setQuery(query);
    }
    return shown.toString(QUrl::RemovePassword);
}

QString CBEHttpV2ThreadPrivate::replyId(const QObject *reply)
{
    return QString::number(quintptr(reply), 16).toUpper().rightJustified(8, QLatin1Char(' '));
}

int CBEHttpV2ThreadPrivate::pingPeriodFor(int timeout)
{
    if (timeout <= 1)
        return 1;
    if (timeout <= 5)
        return timeout - 1;
    return timeout - 5;
}

void CBEHttpV2ThreadPrivate::trace(const char *function, const QString &message)
{
    emit logSignal(traceText(function, message), false);
}

void CBEHttpV2ThreadPrivate::traceSending(const char *function, QNetworkReply *reply,
                                          const QString &extra)
{
    trace(function, QStringLiteral("*** SENDING REQUEST[") + replyId(reply) +
                        QStringLiteral("]\n*** URL[") + traceUrl(reply->request().url()) +
                        QLatin1Char(']') + extra);
}

QString CBEHttpV2ThreadPrivate::applicationPath() const
{
    if (m_applicationName.isEmpty())
        return QString();
    return HttpNames::requestPathPattern.arg(HttpNames::startCommand, m_applicationName);
}

void CBEHttpV2ThreadPrivate::start()
{
    // The session's cookies live in the client's one jar.
    m_networkManager->setCookieJar(new ForwardingCookieJar);
    // The host answers these by asking the user while this thread waits: the
    // heads awaited get back the time the question took (connections made
    // in this order run in it).
    const auto questionAsked = [this] {
        m_questionClock.start();
    };
    connect(m_networkManager, &QNetworkAccessManager::authenticationRequired, this, questionAsked);
    connect(m_networkManager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            questionAsked);
    connect(m_networkManager, &QNetworkAccessManager::sslErrors, this, questionAsked);
    ConnectionHost::instance()->watchNetworkManager(m_networkManager);
    connect(m_networkManager, &QNetworkAccessManager::authenticationRequired, this,
            &CBEHttpV2ThreadPrivate::restartHeadTimers);
    connect(m_networkManager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &CBEHttpV2ThreadPrivate::restartHeadTimers);
    connect(m_networkManager, &QNetworkAccessManager::sslErrors, this,
            &CBEHttpV2ThreadPrivate::restartHeadTimers);
    if (m_newTaskMode) {
        writeToPeer(QByteArray(), 1);
        return;
    }
    QUrl hello = withPath(m_startUrl, m_startUrl.path(QUrl::FullyDecoded) + applicationPath());
    sendHelloTo(CBEHttpProtocol::withFrontEndIds(hello));
}

void CBEHttpV2ThreadPrivate::sendHelloTo(const QUrl &url)
{
    QNetworkReply *reply = m_networkManager->get(makeRequest(url, "GET"));
    traceSending("sendHelloTo", reply);
    watchReply(reply);
}

QUrl CBEHttpV2ThreadPrivate::uaUrl(const QString &command, bool withAppId, bool withPageId) const
{
    QUrl url = m_startUrl;
    if (withAppId) {
        QUrlQuery query;
        query.addQueryItem(HttpNames::applicationIdQueryKey, m_appId);
        if (withPageId)
            query.addQueryItem(HttpNames::pageQueryKey, QString::number(m_pageCounter));
        url.setQuery(query);
    }
    return withPath(url, m_startUrl.path(QUrl::FullyDecoded) +
                             HttpNames::requestPathPattern.arg(command, m_sessionId));
}

QNetworkRequest CBEHttpV2ThreadPrivate::makeRequest(const QUrl &url, const QByteArray &method) const
{
    QUrl target = url;
    target.setUserName(m_userName);
    QNetworkRequest request(target);
    if (method != "GET")
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/octet-stream"));
    request.setHeader(QNetworkRequest::UserAgentHeader, HttpNames::userAgent);
    request.setRawHeader("X-Kelmar-Client-Features", "prompt");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    return request;
}

void CBEHttpV2ThreadPrivate::watchReply(QNetworkReply *reply)
{
    reply->setProperty(ReplyProperty::httpShortcut, m_shortcutId);
    connect(reply, &QNetworkReply::errorOccurred, this, &CBEHttpV2ThreadPrivate::errorHandler);
    connect(reply, &QNetworkReply::finished, this, &CBEHttpV2ThreadPrivate::finishedHandler);
    connect(this, &CBEHttpV2ThreadPrivate::abortAll, reply, &QNetworkReply::abort);
    // The network layer reads a body as fast as the server sends it and hands
    // it over in batches that no check sees while other work keeps this
    // thread busy: it holds no more than its buffer, and the session counts
    // what it takes. Through the relay the server sends only so much more
    // than the session took; the network layer reads what came from there
    // into a buffer of its own, and a reply held to a smaller one would wait
    // for a read of the socket that does not come again (Qt 6.4).
    if (!m_tunnel->relays(reply->url()))
        limitReadBuffer(reply);
    connect(reply, &QIODevice::readyRead, this, [this, reply] {
        if (isReadBufferFull(reply))
            takeBody(reply);
    });
    // A head comes whole or not at all from the network layer, which reads it
    // without bound: it has its time from the request on (again once the
    // request went out, and after a question to the user). The request
    // itself may never be reported as sent: the network layer's thread reads
    // a fast server's head before it gets to that.
    auto *head = new QTimer(reply);
    head->setObjectName(QLatin1String(headTimerName));
    head->setSingleShot(true);
    head->setProperty(headMarkProperty, m_tunnel->headAwaited());
    startHeadTime(head, replyHeadTimeout());
    connect(reply, &QNetworkReply::requestSent, head,
            [head] { startHeadTime(head, replyHeadTimeout()); });
    connect(reply, &QNetworkReply::metaDataChanged, head, &QTimer::stop);
    // The relay holds the other connections while a head is awaited.
    connect(reply, &QNetworkReply::metaDataChanged, m_tunnel, &SessionTunnel::resume);
    connect(head, &QTimer::timeout, this, [this, reply, head] {
        if (reply->isFinished())
            return;
        // A question to the user gave the head more time.
        if (const qint64 left = head->property(headDeadlineProperty).toLongLong() - nowNSecs();
            left > 0) {
            head->start(int((left + 999999) / 1000000));
            return;
        }
        cutReply(reply, tr("The application server did not complete the head of its reply "
                           "within %1 seconds.")
                            .arg(replyHeadTimeout() / 1000.0));
    });
}

void CBEHttpV2ThreadPrivate::headTooLarge(const QString &proxyName)
{
    // A reply whose head came may be a large body the session takes in
    // its turn: only a window that filled before any head did is a head
    // that does not end.
    const auto timers = m_networkManager->findChildren<QTimer *>(QLatin1String(headTimerName));
    QList<QNetworkReply *> headless;
    for (QTimer *timer : timers) {
        auto *reply = qobject_cast<QNetworkReply *>(timer->parent());
        if (!reply || reply->isFinished())
            continue;
        if (!timer->isActive())
            return;
        headless.append(reply);
    }
    const QString error =
        proxyName.isEmpty() ? tr("The application server sent a reply head of more than %1 bytes.")
                                  .arg(SessionTunnel::WindowBytes)
                            : tr("The proxy %1 sent an answer head of more than %2 bytes.")
                                  .arg(proxyName)
                                  .arg(SessionTunnel::WindowBytes);
    for (QNetworkReply *reply : std::as_const(headless)) {
        if (m_ended)
            break;
        cutReply(reply, error);
    }
}

quint64 CBEHttpV2ThreadPrivate::oldestHeadAwaited() const
{
    quint64 oldest = 0;
    const auto timers = m_networkManager->findChildren<QTimer *>(QLatin1String(headTimerName));
    for (const QTimer *timer : timers) {
        const auto *reply = qobject_cast<const QNetworkReply *>(timer->parent());
        if (!reply || reply->isFinished() || !timer->isActive())
            continue;
        const quint64 mark = timer->property(headMarkProperty).toULongLong();
        if (oldest == 0 || mark < oldest)
            oldest = mark;
    }
    return oldest;
}

void CBEHttpV2ThreadPrivate::limitReadBuffer(QNetworkReply *reply)
{
    reply->setReadBufferSize(ReplyReadBufferBytes);
    // Qt 6.4 hands the size on only to a transfer that has started, and a
    // post starts in a queued call made by the manager: the size is set
    // again behind that call.
    if (reply->operation() != QNetworkAccessManager::GetOperation)
        QMetaObject::invokeMethod(
            reply, [reply] { reply->setReadBufferSize(ReplyReadBufferBytes); },
            Qt::QueuedConnection);
}

bool CBEHttpV2ThreadPrivate::isReadBufferFull(const QNetworkReply *reply)
{
    // Every read before the end costs the network layer's thread a round of
    // its own: a body that fits is taken whole once it is complete.
    return reply->bytesAvailable() >= ReplyReadBufferBytes / 2;
}

void CBEHttpV2ThreadPrivate::restartHeadTimers()
{
    // Only the time the question took: answered at once (from the store, a
    // proxy asking again after every refusal), the heads keep their time.
    const qint64 asked = m_questionClock.isValid() ? m_questionClock.nsecsElapsed() : 0;
    const qint64 latest = nowNSecs() + qint64(replyHeadTimeout()) * 1000000;
    const auto timers = m_networkManager->findChildren<QTimer *>(QLatin1String(headTimerName));
    for (QTimer *timer : timers) {
        if (timer->isActive())
            timer->setProperty(
                headDeadlineProperty,
                qMin(latest, timer->property(headDeadlineProperty).toLongLong() + asked));
    }
}

void CBEHttpV2ThreadPrivate::takeBody(QNetworkReply *reply)
{
    QByteArray &body = m_bodies[reply];
    const qsizetype before = body.size();
    // A body whose length is told grows in place, never copied on the way;
    // no more than a message may hold is set aside for it.
    if (body.capacity() == 0) {
        const qint64 told = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (told > reply->bytesAvailable())
            body.reserve(qsizetype(qMin<qint64>(told, ConnectionLimits::MaxMessageBytes + 1)));
        // A large body is written through once: huge pages spare it a fault
        // every few kilobytes.
        if (body.capacity() >= hugeBodyBytes) {
            const auto page = quintptr(sysconf(_SC_PAGESIZE));
            const quintptr from = (quintptr(body.data()) + page - 1) & ~(page - 1);
            const quintptr to = (quintptr(body.data()) + quintptr(body.capacity())) & ~(page - 1);
            madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
        }
    }
    // Read in place: what the network layer holds is copied once. One byte
    // past what a message may hold tells the cut; more would only grow the
    // buffer set aside.
    const qint64 available =
        qMin(reply->bytesAvailable(), qint64(ConnectionLimits::MaxMessageBytes) + 1 - before);
    body.resize(before + qsizetype(available));
    const qint64 read = reply->read(body.data() + before, available);
    body.truncate(before + qsizetype(qMax<qint64>(0, read)));
    m_tunnel->taken(body.size() - before);
    // A server cannot make the client hold more than one message's worth.
    if (body.size() > ConnectionLimits::MaxMessageBytes)
        cutReply(reply, tr("The application server sent a reply of more than %1 bytes.")
                            .arg(ConnectionLimits::MaxMessageBytes));
}

QByteArray CBEHttpV2ThreadPrivate::bodyOf(QNetworkReply *reply)
{
    return m_bodies.take(reply) + reply->readAll();
}

void CBEHttpV2ThreadPrivate::cutReply(QNetworkReply *reply, const QString &error)
{
    m_bodies.remove(reply);
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    if (isDataRequest(reply->request().url()))
        m_requestInProgress = false;
    endConnection(error);
}

void CBEHttpV2ThreadPrivate::writeToPeer(const QByteArray &bytes, int msgType)
{
    if (m_ended)
        return;
    switch (msgType) {
    case 2:
        sendPing();
        break;
    case 3:
        sendInterrupt();
        break;
    case 4:
        sendCloseApp();
        break;
    default:
        queueOrPost(bytes, msgType);
        break;
    }
}

void CBEHttpV2ThreadPrivate::queueOrPost(const QByteArray &bytes, int msgType)
{
    if (m_requestInProgress || !m_pendingRequests.isEmpty())
        m_pendingRequests.append({bytes, msgType});
    else
        postRequest(bytes, msgType);
}

void CBEHttpV2ThreadPrivate::postRequest(const QByteArray &data)
{
    postRequest(data, 1);
}

void CBEHttpV2ThreadPrivate::postRequest(const QByteArray &data, int msgType)
{
    if (m_ended)
        return;
    if (m_promptDisplayed)
        trace("postRequest", QStringLiteral("*** PROMPT DISPLAYED, NO APP AND PAGE ID\n"));
    if (m_requestInProgress) {
        trace("postRequest", QStringLiteral("*** REQUEST IN PROGRESS, ADD TO QUEUE\n"));
        m_pendingRequests.append({data, msgType});
        return;
    }
    m_requestInProgress = true;
    const bool numbered = !m_promptDisplayed;
    const QUrl url = uaUrl(HttpNames::dataCommand, numbered, numbered);
    QNetworkRequest request = makeRequest(url, "POST");
    if (msgType == 6)
        request.setRawHeader("X-Kelmar-User-Activity", "no");
    QNetworkReply *reply = m_networkManager->post(request, data);
    m_lastPostedData = data;
    if (numbered)
        ++m_pageCounter;
    // The body is the runtime's and the user's data: the log shows its size,
    // the front end's own record holds the text.
    traceSending("postRequest", reply, QStringLiteral("\n*** BUFFER[%1 bytes]").arg(data.size()));
    watchReply(reply);
}

void CBEHttpV2ThreadPrivate::postFromList()
{
    if (m_pendingRequests.isEmpty())
        return;
    const Pending next = m_pendingRequests.takeFirst();
    postRequest(next.data, next.type);
}

void CBEHttpV2ThreadPrivate::askForChanges()
{
    if (m_ended || m_requestInProgress)
        return;
    if (m_pendingRequests.isEmpty() || m_promptDisplayed)
        postRequest(QByteArray(), 1);
    else
        postFromList();
}

void CBEHttpV2ThreadPrivate::askForChangesProcessing()
{
    if (m_frontEndProcessing || m_processing)
        askForChanges();
}

void CBEHttpV2ThreadPrivate::postEmpty(const char *function, const QUrl &url)
{
    QNetworkReply *reply = m_networkManager->post(makeRequest(url, "POST"), QByteArray());
    traceSending(function, reply);
    watchReply(reply);
}

void CBEHttpV2ThreadPrivate::sendPing()
{
    if (m_ended || !m_firstReplyHandled)
        return;
    postEmpty("sendPing", m_pingUrl);
}

void CBEHttpV2ThreadPrivate::sendInterrupt()
{
    if (m_ended || !m_firstReplyHandled)
        return;
    postEmpty("sendInterrupt", m_interruptUrl);
}

void CBEHttpV2ThreadPrivate::sendCloseApp()
{
    if (m_ended)
        return;
    // Before the first reply there is no session to close on the server.
    if (!m_firstReplyHandled) {
        endConnection();
        return;
    }
    postEmpty("sendCloseApp", m_closeUrl);
    m_processing = true;
    emit sendProcessingToMain();
}

void CBEHttpV2ThreadPrivate::sendNewTask()
{
    if (m_ended)
        return;
    trace("sendNewTask", QStringLiteral("*** SENDING NEW TASK"));
    emit askNewTask(m_newTaskUrl, m_sessionId);
}

void CBEHttpV2ThreadPrivate::stopHttp()
{
    if (QThread *thread = backEndThread())
        QMetaObject::invokeMethod(
            this, [thread] { thread->quit(); }, Qt::QueuedConnection);
}

void CBEHttpV2ThreadPrivate::onProcessingT(bool processing)
{
    m_processing = processing;
}

void CBEHttpV2ThreadPrivate::onProcessingTFE(bool processing)
{
    m_frontEndProcessing = processing;
}

bool CBEHttpV2ThreadPrivate::isRetryable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return true;
    default:
        return false;
    }
}

double CBEHttpV2ThreadPrivate::serverVersion(const QByteArray &value)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("HVN/([0-9].[0-9]{2}).*")),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(value));
    if (!match.hasMatch())
        return -1;
    bool ok = false;
    const double version = match.captured(1).toDouble(&ok);
    return ok ? version : -1;
}

void CBEHttpV2ThreadPrivate::errorHandler(QNetworkReply::NetworkError error)
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    // Aborting this reply again would report the same failure once more.
    disconnect(this, &CBEHttpV2ThreadPrivate::abortAll, reply, &QNetworkReply::abort);
    trace("errorHandler", QStringLiteral("*** REQ IN ERROR[") + replyId(reply) +
                              QStringLiteral("]\n*** URL[") + traceUrl(reply->request().url()) +
                              QStringLiteral("]\n*** ERROR[") + reply->errorString() +
                              QLatin1Char(']'));
    if (error == QNetworkReply::OperationCanceledError && isDataRequest(reply->request().url()))
        m_requestInProgress = false;
    // An ended session is not tried again: its replies are only cut short.
    if (m_ended || m_aborting) {
        reply->deleteLater();
        return;
    }
    QString message;
    if (const QByteArray body = bodyOf(reply); !body.isEmpty())
        message = QStringLiteral("Server replied: %1")
                      .arg(QString::fromUtf8(body.left(ConnectionLimits::MaxHelloBytes)));
    bool retry = true;
    // The relay could not reach the proxy; the network layer saw only its
    // connection close, which it would try again and again.
    if (const QString failure = m_tunnel->takeUpstreamFailure(); !failure.isEmpty()) {
        message = failure;
        retry = false;
    }
    if (reply->hasRawHeader("X-Kelmar-Server")) {
        const double version = serverVersion(reply->rawHeader("X-Kelmar-Server"));
        if (version >= 0 && version < 3.0) {
            message = QStringLiteral("Invalid Application Server version (%1). Please connect "
                                     "with a version 3.00 or higher.")
                          .arg(version, 0, 'f', 2);
            retry = false;
        }
    }
    const int retryIndex = reply->property(ReplyProperty::retryCount).toInt();
    if (retry && !reply->property(sslDialogProperty).isValid() && isRetryable(error) &&
        retryIndex < m_retryDelays.size()) {
        auto *pending = new RequestInError(reply->request(), int(reply->operation()), retryIndex,
                                           reply->errorString());
        // Owned, so that a retry that never fires goes with the thread.
        pending->setParent(this);
        connect(pending, &RequestInError::retryRequest, this,
                &CBEHttpV2ThreadPrivate::retryRequest);
        pending->scheduleRetry(m_retryDelays.at(retryIndex));
        reply->deleteLater();
        return;
    }
    message += QStringLiteral("\n\nDetails:\n%1").arg(reply->errorString());
    endConnection(message);
    reply->deleteLater();
}

void CBEHttpV2ThreadPrivate::retryRequest()
{
    auto *pending = qobject_cast<RequestInError *>(sender());
    if (!pending)
        return;
    pending->deleteLater();
    // A retry that falls due after the end sends nothing.
    if (m_ended)
        return;
    QNetworkReply *reply = nullptr;
    if (pending->operation == QNetworkAccessManager::GetOperation)
        reply = m_networkManager->get(pending->request);
    else if (pending->operation == QNetworkAccessManager::PostOperation)
        reply = m_networkManager->post(pending->request, isDataRequest(pending->request.url())
                                                             ? m_lastPostedData
                                                             : QByteArray());
    if (!reply)
        return;
    emit logSignal(QStringLiteral("HTTP RETRY[%1/%2]\n*** ERROR[%3]")
                       .arg(pending->retryIndex + 1)
                       .arg(m_retryDelays.size())
                       .arg(pending->errorString),
                   false);
    traceSending("retryRequest", reply);
    watchReply(reply);
    reply->setProperty(ReplyProperty::retryCount, pending->retryIndex + 1);
}

void CBEHttpV2ThreadPrivate::onSSOResult(const QUrl &url, int id)
{
    if (id != m_connectionNumber || m_ended)
        return;
    if (url.isEmpty()) {
        trace("onSSOResult", QStringLiteral("*** RESULT [Authentication canceled]"));
        endConnection(QStringLiteral("Authentication canceled."));
        return;
    }
    trace("onSSOResult", QStringLiteral("*** SSO RESULT URL[") + traceUrl(url) + QLatin1Char(']'));
    sendHelloTo(CBEHttpProtocol::withFrontEndIds(url));
}

void CBEHttpV2ThreadPrivate::onPromptDialogCanceled(const QString &sessionId)
{
    if (sessionId.isEmpty() || sessionId != m_sessionId || m_ended)
        return;
    emit sendCloseAppToMain();
}

void CBEHttpV2ThreadPrivate::onSessionClosed(const QString &sessionId)
{
    if (sessionId.isEmpty() || sessionId != m_sessionId)
        return;
    endConnection();
}

void CBEHttpV2ThreadPrivate::endConnection()
{
    endConnection(QString());
}

void CBEHttpV2ThreadPrivate::endConnection(const QString &error)
{
    // The replies aborted here report their cancellation at once: that is
    // not the failure this session ends with.
    const bool aborting = std::exchange(m_aborting, true);
    emit abortAll();
    m_aborting = aborting;
    // An abort does not reach the network thread while it reads a head that
    // goes on without end: the session lets go of its server here.
    m_tunnel->closeAll();
    if (m_ended)
        return;
    m_ended = true;
    if (m_promptDisplayed)
        emit closePromptDialog(m_sessionId);
    trace("endConnection", QStringLiteral("*** END CONNECTION"));
    if (!error.isEmpty()) {
        emit messageBox(error, uaTitle);
        emit logSignal(error, true);
    }
    if (m_pageCounter == 2 && !m_promptDisplayed)
        emit messageBox(QStringLiteral("Error with application %1. (session number: %2)\nMore "
                                       "details should be available in the Application Server "
                                       "logs.")
                            .arg(m_applicationName, m_sessionId),
                        uaTitle);
    // Without a hello the connection has no front end and releases itself
    // (and this thread) on the same signal.
    emit connectionEnded();
}

void CBEHttpV2ThreadPrivate::finishedHandler()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    m_tunnel->replyEnded();
    reply->deleteLater();
    trace("finishedHandler", QStringLiteral("*** REQ FINISHED[") + replyId(reply) +
                                 QStringLiteral("]\n*** URL[") + traceUrl(reply->request().url()) +
                                 QLatin1Char(']'));
    if (reply->error() != QNetworkReply::NoError) {
        m_bodies.remove(reply);
        trace("finishedHandler",
              QStringLiteral("*** ERROR MESSAGE[") + reply->errorString() + QLatin1Char(']'));
        return;
    }
    if (m_ended) {
        m_bodies.remove(reply);
        return;
    }
    // The last of the body may come with the end; past the limit that ends
    // the session.
    takeBody(reply);
    if (m_ended)
        return;
    m_retryDelays = ConnectionHost::instance()->httpRetryDelays();
    QtNetworkReply wrapped(reply, m_bodies.take(reply));
    if (isDataRequest(reply->request().url()))
        m_requestInProgress = false;
    if (handleRedirect(reply))
        return;
    m_redirectsInRow = 0;
    if (handleSSO(wrapped))
        return;
    if (!parseHeaders(wrapped))
        return;
    if (!m_firstReplyHandled && !checkFirstReplyHeaders(wrapped))
        return;
    if (wrapped.bytesAvailable() <= 0) {
        if (!m_firstReplyHandled) {
            endConnection(QStringLiteral("Invalid first request (no data available)"));
            return;
        }
        askForChangesProcessing();
    } else {
        handleKRTData(wrapped);
        if (m_ended)
            return;
        if (m_viewerStream)
            postRequest(QByteArray(), 1);
    }
    if (!m_firstReplyHandled) {
        const QUrl root = m_startUrl.adjusted(QUrl::RemovePassword | QUrl::RemovePath |
                                              QUrl::RemoveQuery | QUrl::RemoveFragment);
        m_pingUrl = uaUrl(HttpNames::pingCommand, true, false);
        m_interruptUrl = uaUrl(HttpNames::interruptCommand, true, false);
        m_closeUrl = uaUrl(HttpNames::closeCommand, true, false);
        m_newTaskUrl = uaUrl(HttpNames::newTaskCommand, false, false);
        m_firstReplyHandled = true;
        if (QThread *thread = backEndThread())
            static_cast<CBEHttpV2 *>(static_cast<ConnectionBackEndThread *>(thread)->backEnd())
                ->setSessionInfo(root, m_webComponentUrl);
    }
}

bool CBEHttpV2ThreadPrivate::handleRedirect(QNetworkReply *reply)
{
    const QVariant attribute = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (!attribute.isValid())
        return false;
    QUrl target = reply->url().resolved(attribute.toUrl());
    if (target.isEmpty() || !target.isValid())
        return false;
    if (++m_redirectsInRow > MaxRedirects) {
        endConnection(tr("The application server redirected the session more than %1 times.")
                          .arg(MaxRedirects));
        return true;
    }
    // The session's network manager would read local files or the data the
    // address itself holds and hand them on as the server's.
    if (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https")) {
        endConnection(tr("The application server redirected the session to %1, which is not "
                         "followed.")
                          .arg(traceUrl(target)));
        return true;
    }
    // The session id, the client's identifiers and the user's data would
    // travel in clear.
    if (reply->url().scheme() == QLatin1String("https") &&
        target.scheme() != QLatin1String("https")) {
        endConnection(tr("The application server redirected the session from a secure "
                         "address to %1, which is not followed.")
                          .arg(traceUrl(target)));
        return true;
    }
    QString path = target.path(QUrl::FullyDecoded);
    path.replace(applicationPathPattern(), QStringLiteral("\\1/ua/r/\\2"));
    target.setPath(path, QUrl::DecodedMode);
    const QRegularExpressionMatch match = applicationPathPattern().match(path);
    if (!m_firstReplyHandled && match.hasMatch() && !match.captured(2).isEmpty()) {
        m_startUrl =
            withPath(withoutFrontEndIds(target), match.captured(1)).adjusted(QUrl::RemoveUserInfo);
        m_applicationName = match.captured(2);
        target = CBEHttpProtocol::withFrontEndIds(target);
        emit urlChanged(m_startUrl);
    }
    QNetworkReply *next = m_networkManager->get(makeRequest(target, "GET"));
    traceSending("handleRedirect", next);
    watchReply(next);
    return true;
}

bool CBEHttpV2ThreadPrivate::handleSSO(QtNetworkReply &reply)
{
    if (m_firstReplyHandled || !reply.rawHeader(HttpNames::contentTypeHeader)
                                    .contains(HttpNames::htmlMediaType.toLatin1()))
        return false;
    const QUrl application =
        withPath(m_startUrl, m_startUrl.path(QUrl::FullyDecoded) + applicationPath());
    trace("handleSSO", QStringLiteral("*** SSO URL[") + traceUrl(application) + QLatin1Char(']'));
    emit requestSSOLogin(application, reply.readAll(), reply.url());
    return true;
}

bool CBEHttpV2ThreadPrivate::parseHeaders(QtNetworkReply &reply)
{
    const QByteArray endUrl = reply.rawHeader("X-Kelmar-End-Url");
    if (!endUrl.isEmpty()) {
        trace("parseHeaders", QStringLiteral("*** HEADER END URL[") + QString::fromLatin1(endUrl) +
                                  QLatin1Char(']'));
        m_endUrl = QUrl::fromUserInput(QString::fromLatin1(endUrl));
    }
    const QByteArray newTask = reply.rawHeader(HttpNames::newTaskHeader);
    if (!newTask.isEmpty()) {
        trace("parseHeaders", QStringLiteral("*** HEADER NEW TASK"));
        emit newConnection(m_sessionId, newTask);
    }
    if (!reply.rawHeader("X-Kelmar-Session-Closed").isEmpty()) {
        trace("parseHeaders", QStringLiteral("*** HEADER SESSION CLOSE"));
        emit closeSession(m_endUrl, m_sessionId);
    }
    if (!reply.rawHeader("X-Kelmar-Closed").isEmpty()) {
        trace("parseHeaders", QStringLiteral("*** HEADER CLOSE"));
        endConnection();
        return false;
    }
    const QByteArray error = reply.rawHeader("X-Kelmar-Error");
    if (!error.isEmpty()) {
        const QString text = QString::fromUtf8(error);
        trace("parseHeaders", QStringLiteral("*** HEADER ERROR[") + text + QLatin1Char(']'));
        endConnection(text);
        return false;
    }
    const QByteArray prompt = reply.rawHeader("X-Kelmar-Prompt");
    if (!prompt.isEmpty()) {
        if (!m_promptDisplayed) {
            trace("parseHeaders", QStringLiteral("*** HEADER PROMPT"));
            m_promptDisplayed = true;
            emit requestPrompt(QUrl(QString::fromLatin1(prompt)), m_sessionId);
        }
        if (!m_requestInProgress) {
            trace("parseHeaders",
                  QStringLiteral("*** PROMPT DISPLAYED, NO REQUEST IN PROGRESS ASK FOR CHANGES"));
            askForChanges();
        }
    } else if (m_promptDisplayed) {
        trace("parseHeaders", QStringLiteral("*** PROMPT END"));
        m_promptDisplayed = false;
        emit closePromptDialog(m_sessionId);
    }
    return true;
}

bool CBEHttpV2ThreadPrivate::checkFirstReplyHeaders(QtNetworkReply &reply)
{
    const QString missing = QStringLiteral("Missing %1 header");
    const QByteArray id = reply.rawHeader("X-Kelmar-Id");
    if (id.isEmpty()) {
        if (!m_newTaskMode) {
            endConnection(missing.arg(QStringLiteral("X-Kelmar-Id")));
            return false;
        }
    } else if (m_sessionId.isEmpty()) {
        m_sessionId = QString::fromLatin1(id);
    }
    const QByteArray timeout = reply.rawHeader(HttpNames::timeoutHeader);
    if (timeout.isEmpty()) {
        endConnection(missing.arg(HttpNames::timeoutHeader));
        return false;
    }
    bool ok = false;
    int seconds = QString::fromLatin1(timeout).toInt(&ok, 10);
    if (!ok)
        seconds = 0;
    if (seconds < 1) {
        endConnection(QStringLiteral("Invalid %1 header content: %2")
                          .arg(HttpNames::timeoutHeader)
                          .arg(seconds));
        return false;
    }
    m_pingPeriod = pingPeriodFor(seconds);
    const QByteArray webComponent = reply.rawHeader(HttpNames::webComponentHeader);
    if (webComponent.isEmpty()) {
        endConnection(missing.arg(HttpNames::webComponentHeader));
        return false;
    }
    m_webComponentUrl = QString::fromLatin1(webComponent);
    if (reply.hasRawHeader(QStringLiteral("X-Kelmar-WPK")))
        emit setWPKUrl(QUrl::fromUserInput(QString::fromLatin1(reply.rawHeader("X-Kelmar-WPK"))));
    return true;
}

void CBEHttpV2ThreadPrivate::handleKRTData(QtNetworkReply &reply)
{
    QByteArray body = reply.readAll();
    trace("handleKRTData", QStringLiteral("*** REQ[") + replyId(reply.reply()) + QLatin1Char(']'));
    if (m_firstReplyHandled) {
        if (m_helloParsed) {
            deliver(body);
            return;
        }
        if (m_earlyData.size() + body.size() > ConnectionLimits::MaxMessageBytes) {
            endConnection(tr("The application server sent more than %1 bytes before the "
                             "application started.")
                              .arg(ConnectionLimits::MaxMessageBytes));
            return;
        }
        m_earlyData.append(body);
        return;
    }
    if (body.startsWith("PLV")) {
        m_viewerStream = true;
        m_earlyData.append(body.mid(4));
        body.truncate(4);
    }
    emit helloMessageRead(body);
}

void CBEHttpV2ThreadPrivate::helloMessageParsed()
{
    m_helloParsed = true;
    if (m_earlyData.isEmpty())
        return;
    const QByteArray early = m_earlyData;
    m_earlyData.clear();
    deliver(early);
}

// "playsound" of the module "standard": a local or downloaded sound through
// the platform's media player, answered at its end or at once.
#include "controller/standard.h"

#include "common/timermanager.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/fcdispatcher.h"
#include "controller/frontcallnames.h"
#include "view/core/view.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimerEvent>

namespace {

constexpr int loadTimeout = 5000;
const char waitProperty[] = "soundWaits";

std::function<QMediaPlayer *()> &playerFactory()
{
    static std::function<QMediaPlayer *()> factory;
    return factory;
}

QString enumName(const char *enumerator, int value)
{
    const QMetaObject &meta = QMediaPlayer::staticMetaObject;
    const QMetaEnum e = meta.enumerator(meta.indexOfEnumerator(enumerator));
    return QString::fromLatin1(e.valueToKey(value));
}

// Disconnects, stops and deletes a player later; its audio output goes with
// it. Taking its source stops it and takes the decoder out while the player
// lives: Qt 6.4's GStreamer player, deleted with a decoder of a device in its
// pipeline, had the decoder's pads removed as the pipeline went, and each
// removal called into the player already destroyed.
void dropPlayer(QMediaPlayer *player)
{
    player->disconnect();
    player->setSource(QUrl());
    player->deleteLater();
}

} // namespace

void Standard::setMediaPlayerFactory(std::function<QMediaPlayer *()> factory)
{
    playerFactory() = std::move(factory);
}

void Standard::trace(const QString &text, const char *function, int line) const
{
    ConnectionHost::instance()->traceId(text, function, __FILE__, line,
                                        connection ? connection->connectionNumber() : 0);
}

void Standard::answerSound(int status, const QString &message)
{
    const quint64 call = std::exchange(m_soundCall, 0);
    if (!replyStillWanted(call, QStringLiteral("sound result")))
        return;
    if (status == FCStatus::Ok)
        answerInt(1, 0);
    else
        dispatcher->sendStatus(status, message);
}

void Standard::playSound()
{
    if (!acceptCount(1, -1))
        return;
    const QString text = paramValue(0);
    const QFileInfo file(text);
    QUrl url;
    if (!text.isEmpty() && file.exists() && file.isFile() && file.isReadable()) {
        url = QUrl::fromLocalFile(file.absoluteFilePath());
    } else {
        if (QUrl(text, QUrl::StrictMode).scheme().isEmpty()) {
            dispatcher->sendStatus(FCStatus::Failed, QStringLiteral("Invalid url %1").arg(text));
            return;
        }
        url = QUrl::fromUserInput(text);
    }
    stopSound();
    bool wait = true;
    if (paramCount() >= 2) {
        if (paramDataType(1) != QLatin1String("INTEGER")) {
            dispatcher->sendStatus(
                FCStatus::Failed, QStringLiteral("Second parameter (%1) should be of type boolean.")
                                      .arg(paramValue(1)));
            return;
        }
        wait = paramValue(1).toInt() != 0;
    }
    m_soundCall = wait ? deferReply() : 0;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        getSoundFileFromHttp(url, wait);
    else
        connectAndPlay(url, QByteArray(), wait);
    if (!wait)
        answerInt(1, 0);
}

void Standard::getSoundFileFromHttp(const QUrl &url, bool wait)
{
    trace(QStringLiteral("soundUrl:%1").arg(url.toString()), "Standard::getSoundFileFromHttp",
          __LINE__);
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "*/*");
    request.setTransferTimeout(loadTimeout);
    QNetworkReply *reply = ConnectionHost::instance()->networkAccessManager()->get(request);
    reply->setProperty(waitProperty, wait);
    connect(reply, &QNetworkReply::finished, this, &Standard::on_httpRequestFinished);
}

void Standard::on_httpRequestFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    const bool wait = reply->property(waitProperty).toBool();
    if (reply->error() != QNetworkReply::NoError) {
        const QString message = QStringLiteral("Cannot download sound file: '%1', error: '%2'")
                                    .arg(reply->url().toString(), reply->errorString());
        trace(message, "Standard::on_httpRequestFinished", __LINE__);
        if (wait)
            answerSound(FCStatus::Failed, message);
        return;
    }
    connectAndPlay(reply->url(), reply->readAll(), wait);
}

void Standard::connectAndPlay(const QUrl &url, const QByteArray &data, bool wait)
{
    trace(QStringLiteral("soundUrl:%1 arr len:%2 needToWait:%3")
              .arg(url.toString(), QString::number(data.size()),
                   wait ? QStringLiteral("1") : QStringLiteral("0")),
          "Standard::connectAndPlay", __LINE__);
    stopSound();
    player = playerFactory() ? playerFactory()() : new QMediaPlayer;
    // Owned by its player (it would outlive every sound otherwise); given
    // before the source, so that the pipeline is built once.
    player->setAudioOutput(new QAudioOutput(player));
    if (wait) {
        TimerManager *timers = viewGuard ? viewGuard->timerManager() : nullptr;
        TimerManager::stopTimer(timers, soundTimerId);
        soundTimerId = TimerManager::startTimer(timers, this, loadTimeout, __FILE__, __LINE__);
    }
    // Sounds go to the player as devices where they can: Qt 6.4's GStreamer
    // player then gets their data from this thread's event loop, after the
    // source is set. Given a file's URL, its decoder could link its first
    // pad while setSource still seeked, and the two waited on each other for
    // good, this thread with them.
    QIODevice *device = nullptr;
    if (!data.isEmpty()) {
        auto *buffer = new QBuffer(player);
        buffer->setData(data);
        device = buffer;
    } else if (url.isLocalFile()) {
        device = new QFile(url.toLocalFile(), player);
    }
    if (device && device->open(QIODevice::ReadOnly))
        player->setSourceDevice(device, url);
    else
        player->setSource(url);
    connect(player.data(), &QMediaPlayer::mediaStatusChanged, this, &Standard::mediaStatusChanged);
    connect(player.data(), &QMediaPlayer::errorOccurred, this, &Standard::playSounderror);
    player->setProperty(fcnames::needToWaitProperty, wait);
    player->play();
}

void Standard::mediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    TimerManager *timers = viewGuard ? viewGuard->timerManager() : nullptr;
    if (status == QMediaPlayer::LoadedMedia) {
        trace(QStringLiteral("LoadedMedia"), "Standard::mediaStatusChanged", __LINE__);
        TimerManager::stopTimer(timers, soundTimerId);
        return;
    }
    if (status != QMediaPlayer::EndOfMedia) {
        trace(QStringLiteral("status:%1").arg(enumName("MediaStatus", status)),
              "Standard::mediaStatusChanged", __LINE__);
        return;
    }
    TimerManager::stopTimer(timers, soundTimerId);
    auto *ended = qobject_cast<QMediaPlayer *>(sender());
    if (!ended)
        return;
    const bool wait = ended->property(fcnames::needToWaitProperty).toBool();
    trace(QStringLiteral("EndOfMedia, needToWait:%1").arg(wait ? 1 : 0),
          "Standard::mediaStatusChanged", __LINE__);
    dropPlayer(ended);
    if (wait)
        answerSound(FCStatus::Ok, QString());
}

void Standard::playSounderror(QMediaPlayer::Error error, const QString &errorString)
{
    trace(QStringLiteral("playSoundError:%1, noerror:%2")
              .arg(errorString,
                   error == QMediaPlayer::NoError ? QStringLiteral("1") : QStringLiteral("0")),
          "Standard::playSounderror", __LINE__);
    if (error == QMediaPlayer::NoError)
        return;
    TimerManager::stopTimer(viewGuard ? viewGuard->timerManager() : nullptr, soundTimerId);
    const QString message = enumName("Error", error) + QStringLiteral(": ") + errorString;
    auto *failed = qobject_cast<QMediaPlayer *>(sender());
    if (!failed)
        return;
    const bool wait = failed->property(fcnames::needToWaitProperty).toBool();
    dropPlayer(failed);
    if (wait)
        answerSound(FCStatus::Failed, message);
}

void Standard::timerEvent(QTimerEvent *event)
{
    if (!soundTimerId || event->timerId() != soundTimerId)
        return;
    TimerManager::stopTimer(viewGuard ? viewGuard->timerManager() : nullptr, soundTimerId);
    stopSound();
    answerSound(FCStatus::Failed, QStringLiteral("Timeout while trying to load the resource."));
}

void Standard::stopSound()
{
    if (!player)
        return;
    dropPlayer(player.data());
    player.clear();
}

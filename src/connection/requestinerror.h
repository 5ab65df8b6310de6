// One failed request of an application-server session, waiting for its
// retry.
#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QString>

class RequestInError : public QObject
{
    Q_OBJECT
public:
    RequestInError(const QNetworkRequest &request, int operation, int retryIndex,
                   const QString &errorString)
        : request(request)
        , operation(operation)
        , retryIndex(retryIndex)
        , errorString(errorString)
    {}

    // A day: more would overflow the timer.
    static constexpr int MaxDelaySeconds = 86400;
    // Emits retryRequest after the delay, in this object's thread.
    void scheduleRetry(int seconds);

    QNetworkRequest request;
    // QNetworkAccessManager::Operation: 2 GET, 4 POST.
    int operation;
    // Retries the request had before this failure.
    int retryIndex;
    QString errorString;

signals:
    void retryRequest();
};

// Reply properties that tag the requests of a session.
namespace ReplyProperty {
inline constexpr char url[] = "Kelmar-CBEHttpV2-Property-URL";
inline constexpr char httpShortcut[] = "Kelmar-CBEHttpV2-Property-HTTPShortcut";
inline constexpr char sessionId[] = "Kelmar-CBEHttpV2-Property-SessionId";
inline constexpr char connectionId[] = "Kelmar-CBEHttpV2-Property-ConnectionId";
inline constexpr char retryCount[] = "Kelmar-CBEHttpV2-Property-RetryCount";
} // namespace ReplyProperty

#include "connection/requestinerror.h"

#include <QTimer>

void RequestInError::scheduleRetry(int seconds)
{
    QTimer::singleShot(qBound(0, seconds, MaxDelaySeconds) * 1000, this,
                       [this] { emit retryRequest(); });
}

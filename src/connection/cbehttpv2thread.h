#pragma once

#include "connection/connectionbackendthread.h"

#include <QUrl>

class CBEHttpV2;

// The worker thread of an HTTP back end: the private object and its network
// access manager are made and used here.
class CBEHttpV2Thread : public ConnectionBackEndThread
{
    Q_OBJECT
public:
    explicit CBEHttpV2Thread(CBEHttpV2 *backEnd);

protected:
    ConnectionBackEndThreadPrivate *createPrivate() override;

private:
    QUrl m_startUrl;
    int m_shortcutId;
    int m_connectionNumber;
    QString m_userName;
    bool m_newTask;
    QString m_applicationName;
    QString m_sessionId;
    QString m_appId;
};

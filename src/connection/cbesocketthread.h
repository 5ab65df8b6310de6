#pragma once

#include "connection/connectionbackendthread.h"

class CBESocket;

// The worker thread of a TCP back end: adopts the accepted descriptor.
class CBESocketThread : public ConnectionBackEndThread
{
    Q_OBJECT
public:
    CBESocketThread(CBESocket *backEnd, qintptr socketDescriptor);

protected:
    ConnectionBackEndThreadPrivate *createPrivate() override;

private:
    qintptr m_socketDescriptor;
};

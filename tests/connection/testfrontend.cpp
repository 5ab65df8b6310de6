#include "testfrontend.h"

#include "connection/cbeauiplugin.h"
#include "connection/cbesocket.h"
#include "connection/connection.h"
#include "connection/connectionbackend.h"
#include "connection/connectionbackendthreadprivate.h"

#include <QThread>

TestFrontEnd::TestFrontEnd(Connection *connection, Kind kind)
    : ConnectionFrontEnd(connection)
    , m_kind(kind)
{
    made().append(this);
}

TestFrontEnd::~TestFrontEnd() = default;

void TestFrontEnd::install()
{
    static const bool done = [] {
        for (Kind kind : {Aui, OmnivueAui})
            registerFactory(kind, [kind](Connection *c) { return new TestFrontEnd(c, kind); });
        return true;
    }();
    Q_UNUSED(done)
}

QList<QPointer<TestFrontEnd>> &TestFrontEnd::made()
{
    static QList<QPointer<TestFrontEnd>> list;
    return list;
}

void TestFrontEnd::createPlugin(ConnectionBackEndThreadPrivate *threadPrivate)
{
    m_workerThread.storeRelease(QThread::currentThread());
    if (m_framing)
        threadPrivate->setPlugin(new CBEAUIPlugin(threadPrivate, m_compressed));
}

void TestFrontEnd::createThreadedObjects(ConnectionBackEndThreadPrivate *)
{
    m_workerThread.storeRelease(QThread::currentThread());
}

void TestFrontEnd::processHello(const QString &hello)
{
    m_hello = hello;
    connection()->readProcIds(hello);
    emit frontEndReady();
    m_framing = hello.contains(QLatin1String("{encapsulation \"1\"}"));
    m_compressed = m_framing && hello.contains(QLatin1String("{compression \"zlib\"}"));
    QByteArray answer = "meta Client{{name \"MOX\"}{encapsulation \"";
    answer += m_framing ? "1" : "0";
    answer += "\"}";
    if (m_compressed)
        answer += "{compression \"zlib\"}";
    answer += "}\n";
    emit sendData(answer, 0);
    emit connection()->helloMessageParsed();
}

void TestFrontEnd::connectToBackEnd()
{
    ConnectionBackEnd *be = connection()->backEnd();
    connect(be, &ConnectionBackEnd::incomingData, this, &ConnectionFrontEnd::onIncomingData);
    connect(be, &ConnectionBackEnd::endConnection, this, &ConnectionFrontEnd::onEndConnection);
    connect(this, &ConnectionFrontEnd::sendData, be, &ConnectionBackEnd::sendData);
    connect(this, &ConnectionFrontEnd::stopBackEnd, be, &ConnectionBackEnd::stopBackEnd);
}

void TestFrontEnd::incomingData(const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        ++m_emptyDeliveries;
        return;
    }
    if (m_keepMessages)
        m_messages.append(bytes);
    emit messageArrived(bytes);
}

void TestFrontEnd::endConnection()
{
    if (m_ended)
        return;
    m_ended = true;
    emit ended();
    ConnectionBackEnd *be = connection()->backEnd();
    connect(be, &ConnectionBackEnd::comThreadFinished, this,
            &ConnectionFrontEnd::onComThreadFinished);
    emit stopBackEnd();
    if (be->isThreadFinished())
        comThreadFinished();
}

void TestFrontEnd::comThreadFinished()
{
    deleteLater();
}

void TestListener::incomingConnection(qintptr descriptor)
{
    Connection *connection = CBESocket::createConnection(descriptor);
    connections.append(connection);
    emit accepted(connection);
}

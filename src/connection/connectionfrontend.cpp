#include "connection/connectionfrontend.h"

#include "connection/connection.h"

#include <QHash>
#include <QMutex>

namespace {

struct FactoryRegistry
{
    QMutex mutex;
    QHash<int, ConnectionFrontEnd::Factory> factories;
};

FactoryRegistry &registry()
{
    static FactoryRegistry instance;
    return instance;
}

} // namespace

void ConnectionFrontEnd::registerFactory(Kind kind, Factory factory)
{
    FactoryRegistry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.factories.insert(kind, std::move(factory));
}

ConnectionFrontEnd *ConnectionFrontEnd::create(Kind kind, Connection *connection)
{
    Factory factory;
    {
        FactoryRegistry &r = registry();
        QMutexLocker lock(&r.mutex);
        factory = r.factories.value(kind);
    }
    return factory ? factory(connection) : nullptr;
}

ConnectionFrontEnd::ConnectionFrontEnd(Connection *connection)
    : m_connection(connection)
{}

ConnectionFrontEnd::~ConnectionFrontEnd()
{
    delete m_connection;
}

bool ConnectionFrontEnd::isProcessing()
{
    return false;
}

void ConnectionFrontEnd::endConnection() {}

void ConnectionFrontEnd::comThreadFinished() {}

void ConnectionFrontEnd::createThreadedObjects(ConnectionBackEndThreadPrivate *) {}

void ConnectionFrontEnd::deleteThreadedObjects(ConnectionBackEndThreadPrivate *) {}

QString ConnectionFrontEnd::toUnicode(const QByteArray &bytes) const
{
    return QString::fromLocal8Bit(bytes);
}

QWidget *ConnectionFrontEnd::dialogParentWidget()
{
    return nullptr;
}

void ConnectionFrontEnd::setServerPromptShown(bool) {}

void ConnectionFrontEnd::onIncomingData(QByteArray bytes)
{
    incomingData(bytes);
}

void ConnectionFrontEnd::onEndConnection()
{
    endConnection();
}

void ConnectionFrontEnd::onComThreadFinished()
{
    comThreadFinished();
}

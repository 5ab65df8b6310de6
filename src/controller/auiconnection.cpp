#include "controller/auiconnection.h"

#include <QStringEncoder>

AUIConnection::AUIConnection(int connectionNumber, QObject *parent)
    : QObject(parent)
    , m_connectionNumber(connectionNumber)
{}

AUIConnection::~AUIConnection() = default;

bool AUIConnection::setEncoding(const QByteArray &name)
{
    if (!QStringEncoder(name.constData()).isValid())
        return false;
    m_encoding = name;
    return true;
}

QByteArray AUIConnection::fromUnicode(const QString &text) const
{
    QStringEncoder encoder(m_encoding.constData());
    return encoder.encode(text);
}

void AUIConnection::sendCommand(const QString &text, bool force, int messageType)
{
    emit commandSent(text, force, messageType);
}

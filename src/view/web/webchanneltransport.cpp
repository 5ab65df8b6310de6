#include "view/web/webchanneltransport.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QWebSocket>

WebChannelTransport::WebChannelTransport(QWebSocket *socket, QObject *parent)
    : QWebChannelAbstractTransport(parent)
    , m_socket(socket)
{
    connect(socket, &QWebSocket::textMessageReceived, this,
            &WebChannelTransport::textMessageReceived);
    connect(socket, &QWebSocket::disconnected, this, &QObject::deleteLater);
    connect(socket, &QWebSocket::aboutToClose, this, &WebChannelTransport::abortSocket);
}

WebChannelTransport::~WebChannelTransport()
{
    if (!m_socket)
        return;
    m_socket->blockSignals(true);
    m_socket->abort();
    m_socket->blockSignals(false);
    m_socket->deleteLater();
}

void WebChannelTransport::sendMessage(const QJsonObject &message)
{
    if (!m_socket)
        return;
    m_socket->sendTextMessage(
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void WebChannelTransport::textMessageReceived(const QString &message)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8(), &error);
    // Arrays, scalars and text that is no JSON never reach the channel.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    emit messageReceived(document.object(), this);
}

void WebChannelTransport::abortSocket()
{
    if (!m_socket)
        return;
    m_socket->blockSignals(true);
    m_socket->abort();
    m_socket->blockSignals(false);
    // With its signals blocked the socket never reports the disconnection:
    // the transport goes now, so the channel drops it all the same.
    deleteLater();
}

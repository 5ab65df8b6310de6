// Carries the web-channel protocol over one web socket that a page opened:
// one compact JSON object per text frame. It owns the socket and goes when
// the socket disconnects.
#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWebChannelAbstractTransport>
#include <QWebSocket>

class WebChannelTransport : public QWebChannelAbstractTransport
{
    Q_OBJECT

public:
    WebChannelTransport(QWebSocket *socket, QObject *parent);
    ~WebChannelTransport() override;

    void sendMessage(const QJsonObject &message) override;

    QWebSocket *socket() const { return m_socket; }

public slots:
    // Ends the socket at once, without the closing handshake.
    void abortSocket();

private slots:
    void textMessageReceived(const QString &message);

private:
    QPointer<QWebSocket> m_socket;
};

// Facade of one runtime connection for the view layer: its View, its number
// and its text encoding.
#pragma once

#include "view/node.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class View;

class AUIConnection : public QObject
{
    Q_OBJECT

public:
    explicit AUIConnection(int connectionNumber = 0, QObject *parent = nullptr);
    ~AUIConnection() override;

    // The application's View, or null while none exists.
    View *view() const { return m_view; }
    void setView(View *view) { m_view = view; }

    // Process-wide number of the connection.
    int connectionNumber() const { return m_connectionNumber; }

    // Name of the encoding the runtime announced ("UTF-8", "ISO-8859-1", ...);
    // UTF-8 until then. An unknown name keeps the current encoding and
    // answers false.
    QByteArray encoding() const { return m_encoding; }
    bool setEncoding(const QByteArray &name);
    QByteArray fromUnicode(const QString &text) const;

    // The application renders inside a host widget of the View.
    bool rendersInHostWidget() const { return m_rendersInHostWidget; }
    void setRendersInHostWidget(bool on) { m_rendersInHostWidget = on; }

    // The application renders through the web client (the Omnivue mode).
    bool isOmnivue() const { return m_omnivue; }
    void setOmnivue(bool on) { m_omnivue = on; }

    // The one front call that awaits its answer; setting another releases
    // the node held before.
    const NodePointer &pendingFunctionCall() const { return m_pendingFunctionCall; }
    void setPendingFunctionCall(const NodePointer &node) { m_pendingFunctionCall = node; }

    // Hands an order to the front end, which writes it to the runtime.
    void sendCommand(const QString &text, bool force, int messageType);

signals:
    void commandSent(const QString &text, bool force, int messageType);

private:
    View *m_view = nullptr;
    NodePointer m_pendingFunctionCall;
    int m_connectionNumber = 0;
    QByteArray m_encoding = QByteArrayLiteral("UTF-8");
    bool m_rendersInHostWidget = false;
    bool m_omnivue = false;
};

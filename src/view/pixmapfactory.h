// Resolves the images that the nodes of one application display.
#pragma once

#include "common/logmessage.h"
#include "view/node.h"

#include <QObject>

class AUIConnection;

class PixMapFactory : public QObject
{
    Q_OBJECT

public:
    explicit PixMapFactory(AUIConnection *connection);
    ~PixMapFactory() override;

    AUIConnection *connection() const { return m_connection; }

    // Abandons the outstanding requests of a node that leaves the tree.
    void forgetNode(const NodePointer &node);

signals:
    void writeLog(const LogMessage::MessageType type, const LogMessage::MessageLevel level,
                  const QString &text);

private:
    AUIConnection *m_connection;
};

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

    // Resolves an image for the node; the result arrives through the node's
    // setPixmap (or its SVG, image-font or movie setters) with the apply
    // flag passed on. An empty name delivers the empty pixmap at once.
    void requestPixmap(const NodePointer &node, const QString &name, bool placeholder, bool apply);
    // Abandons the outstanding requests of a node that leaves the tree.
    void forgetNode(const NodePointer &node);

signals:
    void writeLog(const LogMessage::MessageType type, const LogMessage::MessageLevel level,
                  const QString &text);

private:
    AUIConnection *m_connection;
};

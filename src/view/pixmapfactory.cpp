#include "view/pixmapfactory.h"

#include <QPixmap>

PixMapFactory::PixMapFactory(AUIConnection *connection)
    : m_connection(connection)
{}

PixMapFactory::~PixMapFactory() = default;

void PixMapFactory::requestPixmap(const NodePointer &node, const QString &name, bool, bool apply)
{
    if (!node)
        return;
    if (name.isEmpty()) {
        node->setPixmap(QPixmap(), name, apply, Node::PIXMAPTYPENOTFOUND);
        return;
    }
    // Images are read by the image loader; until it runs, the request stays
    // pending on the node.
    node->flags().imagePending = true;
    node->setPendingImageName(name);
}

void PixMapFactory::forgetNode(const NodePointer &node)
{
    if (!node)
        return;
    node->flags().imagePending = false;
    node->clearPendingImageName();
}

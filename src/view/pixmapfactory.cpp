#include "view/pixmapfactory.h"

PixMapFactory::PixMapFactory(AUIConnection *connection)
    : m_connection(connection)
{}

PixMapFactory::~PixMapFactory() = default;

void PixMapFactory::forgetNode(const NodePointer &node)
{
    if (!node)
        return;
    node->flags().imagePending = false;
    node->clearPendingImageName();
}

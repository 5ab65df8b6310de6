/*
 * Sets a node's gridHeight and then its gridWidth to "1"; the node must not be null.
 */
#include "view/nodes/gridspandefaults.h"

#include "view/core/auivocabulary.h"
#include "view/core/node.h"

void setDefaultGridSpans(Node *node)
{
    static const QString one = QStringLiteral("1");
    node->setAttributeWithoutCheck(aui::attr::gridHeight, one, false);
    node->setAttributeWithoutCheck(aui::attr::gridWidth, one, false);
}

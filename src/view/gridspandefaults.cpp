#include "view/gridspandefaults.h"

#include "view/auivocabulary.h"
#include "view/node.h"

void setDefaultGridSpans(Node *node)
{
    static const QString one = QStringLiteral("1");
    node->setAttributeWithoutCheck(aui::attr::gridHeight, one, false);
    node->setAttributeWithoutCheck(aui::attr::gridWidth, one, false);
}

#include "view/ntable.h"

#include "view/auivocabulary.h"
#include "view/nform.h"

void NTable::setDefaultAttributes()
{
    static const QString zero = QStringLiteral("0");
    static const QString none = QStringLiteral("-1");
    setAttributeWithoutCheck(aui::attr::active, zero, false);
    setAttributeWithoutCheck(aui::attr::dialogType, aui::val::DisplayArray, false);
    setAttributeWithoutCheck(aui::attr::wantFixedPageSize, zero, false);
    setAttributeWithoutCheck(aui::attr::unsizableColumns, zero, false);
    setAttributeWithoutCheck(aui::attr::currentRow, none, false);
    setAttributeWithoutCheck(aui::attr::sortColumn, none, false);
    if (auto *owner = dynamic_cast<NForm *>(form().get()); owner && isSetTabName())
        owner->registerTable(getTabName(), NodePointer(this));
}

NodePointer NTable::columnNode(int index) const
{
    int column = 0;
    for (const NodePointer &child : childNodes()) {
        if (child->tag() != aui::tag::TableColumn)
            continue;
        if (column++ == index)
            return child;
    }
    return NodePointer();
}

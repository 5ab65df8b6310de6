#include "view/nmatrix.h"

#include "view/auivocabulary.h"

NMatrix::NMatrix(View *view, const NodePointer &parent, int id)
    : AuiMatrix(view, parent, id)
{
    // One column stepping down one row, inactive, until the runtime says
    // otherwise.
    setAttributeWithoutCheck(aui::attr::stepY, QStringLiteral("1"), false);
    setAttributeWithoutCheck(aui::attr::stepX, QStringLiteral("0"), false);
    setAttributeWithoutCheck(aui::attr::columnCount, QStringLiteral("1"), false);
    setAttributeWithoutCheck(aui::attr::active, QStringLiteral("0"), false);
}

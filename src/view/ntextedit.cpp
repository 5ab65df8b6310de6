#include "view/ntextedit.h"

#include "view/auivocabulary.h"

NTextEdit::NTextEdit(View *view, const NodePointer &parent, int id)
    : AuiTextEdit(view, parent, id)
{
    // A multi-line editor: vertical scroll bar, returns typed, tabs move on.
    setAttributeWithoutCheck(aui::attr::scrollBars, aui::val::vertical, false);
    setAttributeWithoutCheck(aui::attr::wantTabs, QStringLiteral("0"), false);
    setAttributeWithoutCheck(aui::attr::wantReturns, QStringLiteral("1"), false);
    setAttributeWithoutCheck(aui::attr::stretch, aui::val::none, false);
    announceToParent();
}

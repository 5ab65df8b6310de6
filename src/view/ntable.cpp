#include "view/ntable.h"

#include "view/auivocabulary.h"
#include "view/nform.h"
#include "view/pastebuffer.h"
#include "view/valuecontainernode.h"
#include "view/view.h"

#include <QClipboard>
#include <QGuiApplication>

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

NodePointer NTable::currentValueNode() const
{
    const int row = getCurrentRow() - getOffset();
    if (getCurrentRow() < 0 || row < 0)
        return NodePointer();
    auto *column = dynamic_cast<ValueContainerNode *>(columnNode(getCurrentColumn()).get());
    return column ? column->valueAt(row) : NodePointer();
}

void NTable::editPaste()
{
    const NodePointer cell = currentValueNode();
    if (!cell)
        return;
    const QString text = QGuiApplication::clipboard()->text();
    PasteBuffer *buffer = view() ? view()->pasteBuffer() : nullptr;
    if (!buffer || !(text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\t')))) {
        cell->editPaste();
        return;
    }
    buffer->start(NodePointer(this), text);
    if (buffer->hasPendingValues())
        buffer->pasteNext();
}

#include "view/fields/nitem.h"

#include "view/core/auivocabulary.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/fields/ncompleter.h"
#include "view/tables/valuecontainernode.h"

namespace {

// The owner is looked up each time: an Item may move to another list.
Node *grandparent(const Node *item)
{
    const Node *parent = item->parentNode().get();
    return parent ? parent->parentNode().get() : nullptr;
}

FWidget *fieldController(Node *owner)
{
    if (!owner || owner->tag() != aui::tag::FormField)
        return nullptr;
    auto *element = dynamic_cast<FormElement *>(owner);
    return element ? element->controller() : nullptr;
}

NCompleter *completerParent(const Node *item)
{
    Node *parent = item->parentNode().get();
    return parent && parent->tag() == aui::tag::Completer ? dynamic_cast<NCompleter *>(parent)
                                                          : nullptr;
}

bool isColumn(const Node *node)
{
    return node && (node->tag() == aui::tag::Matrix || node->tag() == aui::tag::TableColumn);
}

} // namespace

void NItem::createView()
{
    Node *owner = grandparent(this);
    if (FWidget *controller = fieldController(owner)) {
        controller->itemAdded(this);
        controller->scheduleDeferredUpdate();
    }
    if (isColumn(owner)) {
        if (auto *column = dynamic_cast<ValueContainerNode *>(owner))
            column->itemAdded(this);
    }
    if (NCompleter *completer = completerParent(this))
        completer->scheduleRebuild();
}

void NItem::removing()
{
    Node *owner = grandparent(this);
    if (owner && owner->tag() == aui::tag::FormField) {
        // A field that goes as a whole drops its list with its controller.
        if (!owner->flags().beingRemoved) {
            if (FWidget *controller = fieldController(owner)) {
                controller->itemRemoved(this);
                controller->scheduleDeferredUpdate();
            }
        }
    } else if (isColumn(owner)) {
        if (auto *column = dynamic_cast<ValueContainerNode *>(owner))
            column->itemRemoved(this);
    } else if (NCompleter *completer = completerParent(this)) {
        completer->scheduleRebuild();
    }
    AuiItem::removing();
}

void NItem::attributeChanged(const char *name, const QString &value)
{
    Node *owner = grandparent(this);
    if (FWidget *controller = fieldController(owner)) {
        controller->itemAttributeChanged(this, name, value);
        controller->scheduleDeferredUpdate();
    } else if (isColumn(owner)) {
        if (auto *column = dynamic_cast<ValueContainerNode *>(owner))
            column->itemAttributeChanged(this, name, value);
    } else if (name == aui::attr::text) {
        if (NCompleter *completer = completerParent(this))
            completer->scheduleRebuild();
    }
}

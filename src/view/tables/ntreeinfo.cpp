/*
 * Ties a tree's top node to its table in both directions: the constructor stores the table and
 * enters itself as its treeInfo, and removing() cuts both links. Once the children are built,
 * initModel() makes this node the root of the table's tree model and lines up the scroll position
 * with the table's offset.
 */
#include "view/tables/ntreeinfo.h"

#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"
#include "view/widget/wtreemodel.h"

NTreeInfo::NTreeInfo(View *view, const NodePointer &parent, int id)
    : AuiTreeInfo(view, parent, id)
{
    if (auto *owner = dynamic_cast<NTable *>(parent.get())) {
        m_table = parent;
        owner->treeInfo = NodePointer(this);
    }
}

NTreeInfo::~NTreeInfo() = default;

NTable *NTreeInfo::table() const
{
    return static_cast<NTable *>(m_table.get());
}

void NTreeInfo::initModel()
{
    // Cleared before the model is looked up, so the failing path below also leaves nothing
    // pending.
    m_initPending = false;
    NTable *owner = table();
    TablePrivate *strategy = owner ? owner->strategy() : nullptr;
    auto *model = strategy ? qobject_cast<WTreeModel *>(strategy->model()) : nullptr;
    if (!model) {
        if (ControllerUI *events = view() ? view()->controllerUI() : nullptr)
            events->sendDestroyEvent(-3, QStringLiteral("Cannot initialize tree model without "
                                                        "TreeInfo"));
        return;
    }
    model->resetTree(NodePointer(this));
    // Read once, so that scroll bar, view and stored attribute all get the same number.
    const int offset = owner->getOffset();
    strategy->setScrollValue(offset);
    strategy->setOffset(offset);
    owner->storeAttribute(aui::attr::offset, QString::number(offset));
}

void NTreeInfo::removing()
{
    NTable *owner = table();
    // Only this TreeInfo: a newer one may have replaced it.
    if (owner && owner->treeInfo.get() == this) {
        owner->treeInfo = nullptr;
        TablePrivate *strategy = owner->strategy();
        auto *model = strategy ? qobject_cast<WTreeModel *>(strategy->model()) : nullptr;
        // The model lets go of this root only if it still shows it.
        if (model && model->rootInfo().get() == this)
            model->resetTree(NodePointer());
    }
    AuiTreeInfo::removing();
    m_table = nullptr;
}

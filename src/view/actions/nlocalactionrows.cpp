// The Table and Matrix branches of the row local actions: which row and
// page moves are available on a table or a screen array, their keys, and
// the moves themselves.
#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/actions/nlocalaction.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nform.h"
#include "view/nodes/nwindow.h"
#include "view/tables/nmatrix.h"
#include "view/tables/ntable.h"

namespace {

bool isRowName(const QString &base)
{
    for (const char *name :
         {"nextrow", "prevrow", "firstrow", "lastrow", "nextpage", "prevpage", "selectall"}) {
        if (base == QLatin1String(name))
            return true;
    }
    return false;
}

// The node that carries the rows of the target: a Table or Matrix itself,
// for a field of a record of plain fields the ScrollArea beside it.
NodePointer rowCarrier(const NodePointer &target)
{
    if (!target)
        return NodePointer();
    if (target->tag() == aui::tag::Table || target->tag() == aui::tag::Matrix)
        return target;
    if (target->tag() == aui::tag::FormField) {
        const NodePointer &parent = target->parentNode();
        const QList<NodePointer> areas =
            parent ? parent->childrenByTag(aui::tag::ScrollArea, false) : QList<NodePointer>();
        if (!areas.isEmpty())
            return areas.first();
    }
    return NodePointer();
}

} // namespace

NodePointer NLocalAction::rowTarget() const
{
    const QString &name = getName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot > 0) {
        // A prefixed name: the node the first visible Form of the action's
        // window registered under the prefix.
        auto *host = dynamic_cast<NWindow *>(const_cast<NLocalAction *>(this)->window().get());
        auto *owner = host ? dynamic_cast<NForm *>(host->childForm().get()) : nullptr;
        if (owner) {
            if (NodePointer found = owner->findNodeByName(name.left(dot)))
                return found;
        }
    }
    return currentNode();
}

bool NLocalAction::updateRowAvailability(const QString &base)
{
    if (!isRowName(base))
        return false;
    const NodePointer target = rowTarget();
    auto *table = dynamic_cast<NTable *>(target.get());
    // A prefixed action keeps no key of its own unless it is bound to a
    // screen array: then it takes the keys like the plain one.
    const bool keyed =
        !getName().contains(QLatin1Char('.')) || (target && target->tag() == aui::tag::Matrix);
    const QString type = target && target->hasDialogType() ? target->getDialogType() : QString();
    const bool display = type == aui::val::DisplayArray;
    const bool inputArray = type == aui::val::InputArray;
    int row = -2;
    int size = 0;
    if (target && target->hasActive() && target->getActive()) {
        if (const NodePointer carrier = rowCarrier(target)) {
            row = carrier->getCurrentRow();
            size = table ? table->effectiveSize() : carrier->getSize();
        }
    }
    bool active = false;
    if (base == QLatin1String("nextrow")) {
        active = inputArray || (display && row != -2 && row < size - 1);
    } else if (base == QLatin1String("prevrow")) {
        active = (inputArray || display) && row > 0;
    } else if (base == QLatin1String("nextpage")) {
        active = (display || inputArray) && row != -2 && row + 1 != size;
    } else if (base == QLatin1String("prevpage")) {
        active = (display || inputArray) && row != 0 && row != -2 && size > 0;
    } else if (base == QLatin1String("selectall")) {
        active =
            display && table && table->isSetMultiRowSelection() && table->getMultiRowSelection();
    } else {
        const bool first = base == QLatin1String("firstrow");
        if (m_defaultAccelerator.isNull())
            m_defaultAccelerator = first ? QStringLiteral("HOME") : QStringLiteral("END");
        QString key;
        if (display)
            key = m_defaultAccelerator;
        else if (inputArray)
            key = first ? QStringLiteral("CONTROL-HOME") : QStringLiteral("CONTROL-END");
        if (!key.isEmpty() && keyed && getAcceleratorName() != key) {
            if (View *owner = view())
                owner->actionManager()->changeAccelerator(ActionNodePointer(this), key, 1);
            setAttributeWithoutCheck(aui::attr::acceleratorName, key, true);
        }
        if (display || inputArray)
            active = first ? row != 0 && row != -2 && size > 0 : row != -2 && row + 1 != size;
    }
    store(aui::attr::active, active);
    return true;
}

bool NLocalAction::performRowAction(const QString &base)
{
    if (!isRowName(base))
        return false;
    const NodePointer target = rowTarget();
    if (auto *table = dynamic_cast<NTable *>(target.get())) {
        if (base != QLatin1String("selectall")) {
            table->applyScrollAction(base);
        } else if (table->getMultiRowSelection()) {
            if (ControllerUI *events = view() ? view()->controllerUI() : nullptr)
                events->addRowSelectionEvent(target, QStringLiteral("set"), 0,
                                             std::max(0, table->getSize()) - 1);
        }
        return true;
    }
    if (base == QLatin1String("selectall"))
        return true;
    if (auto *matrix = dynamic_cast<NMatrix *>(target.get())) {
        matrix->applyScrollAction(base);
    } else if (const NodePointer area = rowCarrier(target)) {
        // A record of plain fields moves through its ScrollArea.
        NMatrix::applyScrollAction(area.get(), base,
                                   target->effectiveDialogType() == aui::val::DisplayArray);
    }
    return true;
}

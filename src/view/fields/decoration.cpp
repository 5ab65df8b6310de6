/*
 * Connects a decoration node to whatever shows it: the FormField, Matrix or TableColumn above it,
 * or, when standalone, a controller of its own. Attribute changes arrive in attributeChanged(),
 * which first moves the widget if a grid cell changed and then passes the change to the
 * controller, the field or Node. Work that is needed once per batch is only flagged there, and
 * afterUpdateDone() carries it out. Styles go the other way, from the decoration to the field or
 * to each value in the list. Factory methods choose the table delegate and cell controller, and
 * neutral getters close the class.
 */
#include "view/fields/decoration.h"

#include "common/defaultvalues.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/ftableedit.h"
#include "view/fields/fwidget.h"
#include "view/nodes/griddednode.h"
#include "view/nodes/ngrid.h"
#include "view/tables/nmatrix.h"
#include "view/tables/tableprivateitemview.h"
#include "view/tables/valuecontainernode.h"
#include "view/widget/wcheckboxdelegate.h"
#include "view/widget/wcomboboxdelegate.h"
#include "view/widget/wfielddelegates.h"
#include "view/widget/wimagedelegate.h"
#include "view/widget/wlabeldelegate.h"
#include "view/widget/wradiogroupdelegate.h"
#include "view/widget/wstyledcelldelegates.h"
#include "view/widget/wtexteditdelegate.h"

#include <QWidget>

#include <utility>

Decoration::Decoration(View *view, const NodePointer &parent, int id, const char *tag)
    : Node(view, parent, id, tag)
    // The application font, as the node's own was just made: a copy spares
    // asking the application again.
    , m_font(ownFont())
{}

Decoration::~Decoration() = default;

void Decoration::setDefaultAttributes()
{
    static const QString one = QStringLiteral("1");
    setAttributeWithoutCheck(aui::attr::gridHeight, one, false);
    setAttributeWithoutCheck(aui::attr::gridWidth, one, false);
}

void Decoration::childCreated(const NodePointer &child)
{
    if (child && child->tag() == aui::tag::Completer)
        m_completer = child;
}

// Undoes the links in both directions before Node's own removal runs last. The element's pointer
// is cleared only if it still names this node, so a field that has already received another
// decoration keeps it.
void Decoration::removing()
{
    // The completer is a child: holding it past removal would keep both alive.
    m_completer = nullptr;
    const NodePointer &parent = parentNode();
    // Reports the removal only when the field itself stays. If the parent is being removed or is
    // already gone, losing its decoration is the normal course.
    if (parent && !parent->flags().beingRemoved && !parent->flags().removed && parentIsField() &&
        view() && view()->controllerUI()) {
        view()->controllerUI()->sendDestroyEvent(
            -4, QStringLiteral("Decoration with id %1 has been destroyed where it should not have")
                    .arg(id()));
    }
    // The field no longer shows its value through a node that is leaving.
    if (auto *element = dynamic_cast<FormElement *>(parent.get());
        element && element->decoration() == this)
        element->setDecoration(nullptr);
    Node::removing();
}

// Moves the widget to its new cell. It stores the attribute itself, because the removal must see
// the old value and the insertion the new one: for posX going from 0 to 2, the widget leaves
// column 0, 2 is stored, and the widget enters column 2.
void Decoration::moveInGrid(const char *name, const QString &value)
{
    if (name != aui::attr::posX && name != aui::attr::posY && name != aui::attr::gridWidth &&
        name != aui::attr::gridHeight)
        return;
    QString current;
    getAttribute(current, name);
    // Equal text alone is not enough to stop: a value that is held but does not count as set still
    // goes on to be stored.
    if (current == value && isAttributeSet(name))
        return;
    // The node that occupies the cell is the decoration itself when standalone, otherwise its
    // FormField. A Matrix or TableColumn parent is refused, as is a node not yet laid out, which
    // has no old cell to leave.
    const NodePointer placed = m_standalone ? NodePointer(this) : parentNode();
    if (!placed || (!m_standalone && placed->tag() != aui::tag::FormField) ||
        !placed->flags().laidOut)
        return;
    const NodePointer container = placed->parentNode();
    // A two-column form layout orders its rows by the children, not by cells.
    const auto *grid = dynamic_cast<const NGrid *>(container.get());
    // A missing container ends here too, as the cast of a null pointer gives null.
    if (!dynamic_cast<const GriddedNode *>(container.get()) || (grid && grid->formLayoutHost()))
        return;
    // Out at the old cells: the spacer columns of enhanced gridding are
    // counted by cell.
    container->removeChildWidget(placed);
    // Must stay between the removal and the insertion, which both go by the stored cell.
    storeAttribute(name, value);
    // The sizes in cells of the containers above count the new cells.
    for (Node *node = container.get(); node; node = node->parentNode().get())
        node->setLayoutCache(-1, -1);
    // Comes after the caches are reset to -1, so that no size counted with the old cells is in
    // them when the widget goes back in.
    container->insertChildWidget(placed);
    m_cellChanged = true;
}

void Decoration::refreshMovedWidget()
{
    // Reads and clears the flag in one step. If posX and posY both change in one batch, the widget
    // moves twice but its geometry is updated once.
    if (!std::exchange(m_cellChanged, false))
        return;
    // The controller measures its size again at the batch's end: the layout
    // must ask for it.
    const NodePointer placed = m_standalone ? NodePointer(this) : parentNode();
    if (QWidget *moved = placed ? placed->widget() : nullptr)
        moved->updateGeometry();
}

void Decoration::attributeChanged(const char *name, const QString &value)
{
    // Has to come before any forwarding, while the attribute still holds its old value; otherwise
    // moveInGrid() would find old and new equal and do nothing.
    moveInGrid(name, value);
    // A standalone Image or Label has its own controller, no field.
    if (m_standalone) {
        // Visibility of a standalone node is Node's business; the other attributes go to the
        // controller and stop there if it has none.
        if (name == aui::attr::hidden)
            Node::attributeChanged(name, value);
        else if (FWidget *controller = standaloneController())
            controller->updateAttribute(name, value);
        return;
    }
    if (name == aui::attr::bold || name == aui::attr::underline || name == aui::attr::fontPitch)
        m_fontChanged = true;
    const NodePointer &parent = parentNode();
    // While the view is in an update, a FormField's decoration handles its own hidden attribute
    // through Node; show() and hide() then pass the result to the field. Outside an update, or
    // below a Matrix or TableColumn, hidden goes to the parent like the other attributes.
    const bool ownHidden = name == aui::attr::hidden && parent &&
                           parent->tag() == aui::tag::FormField && view() &&
                           view()->isUpdateInProgress();
    if (!parent || ownHidden || !parentIsField()) {
        Node::attributeChanged(name, value);
        return;
    }
    parent->attributeChanged(name, value);
}

// Ends a batch in a fixed order: font first, then the parent's own finishing work, and the
// geometry request last.
void Decoration::afterUpdateDone()
{
    if (m_standalone) {
        if (FWidget *controller = standaloneController())
            controller->afterUpdateDone();
        refreshMovedWidget();
        return;
    }
    // Held by value, so the parent stays referenced while its hooks run.
    const NodePointer parent = parentNode();
    // One recomputation serves the whole batch, even if bold, underline and fontPitch all changed.
    // Only a FormField's controller is told here.
    if (m_fontChanged) {
        updateFont();
        m_fontChanged = false;
        auto *element = dynamic_cast<FormElement *>(parent.get());
        if (element && parent->tag() == aui::tag::FormField && element->controller())
            element->controller()->setFont();
    }
    if (parent && parentIsField())
        parent->afterUpdateDone();
    refreshMovedWidget();
}

void Decoration::show()
{
    const NodePointer parent = parentNode();
    // A changed hidden attribute concerns the whole field, so the FormField is shown in place of
    // this node. hide() mirrors this, and the two conditions must stay alike.
    if (flags().hiddenChanged && parent && parent->tag() == aui::tag::FormField) {
        parent->show();
        return;
    }
    Node::show();
}

void Decoration::hide()
{
    const NodePointer parent = parentNode();
    if (flags().hiddenChanged && parent && parent->tag() == aui::tag::FormField) {
        parent->hide();
        return;
    }
    Node::hide();
}

namespace {

// The nodes a decoration's style goes to: its FormField, or every Value of
// its TableColumn's or Matrix's list, in list order.
QList<NodePointer> styledNodes(const NodePointer &parent)
{
    if (!parent)
        return {};
    if (parent->tag() == aui::tag::FormField)
        return {parent};
    if (parent->tag() != aui::tag::TableColumn && parent->tag() != aui::tag::Matrix)
        return {};
    // A parent that is no value container, or has no list yet, yields an empty result, and the
    // loops of the callers then do nothing.
    const auto *container = dynamic_cast<const ValueContainerNode *>(parent.get());
    const NodePointer list = container ? container->valueList() : NodePointer();
    return list ? list->childNodes() : QList<NodePointer>();
}

} // namespace

void Decoration::applyFont(int *state)
{
    if (m_standalone) {
        // A missing state is passed on as -1, here and in the copies below.
        applyStyleFont(widget(), state ? *state : -1);
        return;
    }
    // Refreshes the decoration's own font first, even if there is no target to pass it to.
    updateFont();
    // A copy: a value's hooks may change the list.
    const QList<NodePointer> targets = styledNodes(parentNode());
    for (const NodePointer &target : targets) {
        // Each its own copy: a lookup may change the state it is given.
        int own = state ? *state : -1;
        // Asked anew for each target, since the hooks of an earlier one may have removed it; the
        // copied list keeps the pointer but not the node's place in the tree. A null state stays
        // null for the target.
        if (!target->flags().removed)
            target->applyFont(state ? &own : nullptr);
    }
}

void Decoration::applyStyle(int *state)
{
    if (m_standalone) {
        Node::applyStyle(state);
        return;
    }
    const QList<NodePointer> targets = styledNodes(parentNode());
    for (const NodePointer &target : targets) {
        // A fresh copy for each value: if the lookup for the first turns state 3 into something
        // else, the second still starts from 3.
        int own = state ? *state : -1;
        if (!target->flags().removed)
            target->applyStyle(state ? &own : nullptr);
    }
}

// Follows the same routing as applyStyle(), but with finished colours, so there is no state to
// copy.
void Decoration::applyColors(const QColor &foreground, const QColor &background)
{
    if (m_standalone) {
        if (FWidget *controller = standaloneController())
            controller->applyColorAttributes(foreground, background);
        return;
    }
    const QList<NodePointer> targets = styledNodes(parentNode());
    for (const NodePointer &target : targets) {
        if (!target->flags().removed)
            target->applyColors(foreground, background);
    }
}

FWidget *Decoration::standaloneController() const
{
    // No controller by default. Callers test for null, and a standalone node without one lets
    // attribute, colour and end-of-batch calls pass without effect.
    return nullptr;
}

void Decoration::styleAttribute(QString &value, int attribute, int *state)
{
    // A missing state counts as 0 here, unlike the -1 used when fonts and styles are applied. The
    // result comes back through value.
    value = lookupFieldStyle(view(), attribute, tag(), getStyle(), state ? *state : 0);
}

QAbstractItemDelegate *Decoration::createItemDelegate(TablePrivate *table, int column)
{
    // Delegates work on item views only; a null table or one of another kind gives no delegate.
    auto *items = dynamic_cast<TablePrivateItemView *>(table);
    if (!items)
        return nullptr;
    // The tag alone decides. A new kind of decoration needs its own branch here, or its columns
    // end at the null below.
    const char *kind = tag();
    if (kind == aui::tag::ButtonEdit)
        return new WButtonEditDelegate(items, column);
    // RipCHECK and RipCOMBO columns paint and edit through the view's own.
    if (kind == aui::tag::CheckBox)
        return new WCheckBoxDelegate(items, column);
    if (kind == aui::tag::ComboBox)
        return new WComboBoxDelegate(items, column);
    if (kind == aui::tag::DateEdit)
        return new WDateEditDelegate(items, column);
    if (kind == aui::tag::DateTimeEdit)
        return new WDateTimeEditDelegate(items, column);
    if (kind == aui::tag::Image)
        return new WImageDelegate(items, column);
    if (kind == aui::tag::Label)
        return new WLabelDelegate(items, column);
    if (kind == aui::tag::ProgressBar)
        return new WProgressBarDelegate(items, column);
    if (kind == aui::tag::RadioGroup)
        return new WRadioGroupDelegate(items, column);
    if (kind == aui::tag::RipBMP)
        return new WRipBMPDelegate(items, column);
    if (kind == aui::tag::RipBUTTON)
        return new WRipButtonDelegate(items, column);
    if (kind == aui::tag::RipRADIO)
        return new WRipRADIODelegate(items, column);
    if (kind == aui::tag::Slider)
        return new WSliderDelegate(items, column);
    if (kind == aui::tag::SpinEdit)
        return new WSpinEditDelegate(items, column);
    if (kind == aui::tag::TextEdit)
        return new WTextEditDelegate(items, column);
    if (kind == aui::tag::TimeEdit)
        return new WTimeEditDelegate(items, column);
    // Served by the general WItemDelegate, which is not the same as returning null.
    if (kind == aui::tag::WebComponent)
        return new WItemDelegate(items, column);
    // Reached by RipCHECK and RipCOMBO, and by tags not listed above.
    return nullptr;
}

FWidget *Decoration::createFieldController(const Shared<FormElement> &, QWidget *)
{
    return nullptr;
}

FWidget *Decoration::createCellController(const Shared<FormElement> &formElement,
                                          TablePrivate *table, int column)
{
    // The row is the element's position among its parent's children, so it is fixed at creation; a
    // null element gives row 0.
    const int row = formElement ? formElement->indexInParent() : 0;
    return new FTableEdit(view(), formElement, Shared<Decoration>(this), table, row, column);
}

void Decoration::updateFont()
{
    // The container of the field (a FormField's parent, a column's Table);
    // until it has a widget the font stays as it was.
    const NodePointer &parent = parentNode();
    // Two levels up, because the field is the direct parent: for a decoration in a FormField
    // within a grid, the font starts from the grid's widget.
    const NodePointer grandparent = parent ? parent->parentNode() : NodePointer();
    QWidget *base = grandparent ? grandparent->widget() : nullptr;
    if (!base)
        return;
    // Starts from the container's present font, not from m_font, so repeated calls do not pile one
    // change on another.
    m_font = computeFont(base->font(), -1);
}

void Decoration::announceToParent()
{
    if (parentNode())
        parentNode()->childCreated(NodePointer(this));
}

bool Decoration::parentIsField() const
{
    const char *tag = parentNode() ? parentNode()->tag() : nullptr;
    return tag == aui::tag::FormField || tag == aui::tag::Matrix || tag == aui::tag::TableColumn;
}

// Narrower than parentIsField(): a TableColumn always counts, a Matrix only while it has a
// strategy, and a FormField does not.
bool Decoration::parentDrawsCells() const
{
    const Node *parent = parentNode().get();
    if (!parent)
        return false;
    if (parent->tag() == aui::tag::TableColumn)
        return true;
    const auto *matrix = dynamic_cast<const NMatrix *>(parent);
    return matrix && matrix->strategy();
}

void Decoration::copyAttributesTo(const NodePointer &) const {}

QString Decoration::displayText(const QString &value) const
{
    return value;
}

const QString &Decoration::getColor() const
{
    // Returned by reference, as in the other text getters here, so a replacement must also return
    // a string that outlives the call.
    return emptyString();
}

bool Decoration::isSetColor() const
{
    return false;
}

bool Decoration::hasColor() const
{
    return false;
}

const QString &Decoration::getPlaceholder() const
{
    return emptyString();
}

bool Decoration::isSetPlaceholder() const
{
    return false;
}

bool Decoration::hasPlaceholder() const
{
    return false;
}

bool Decoration::getReverse() const
{
    return false;
}

const QString &Decoration::getPicture() const
{
    return emptyString();
}

bool Decoration::isSetPicture() const
{
    return false;
}

const QString &Decoration::getJustify() const
{
    return emptyString();
}

bool Decoration::isSetJustify() const
{
    return false;
}

bool Decoration::hasJustify() const
{
    return false;
}

const QString &Decoration::getShift() const
{
    return emptyString();
}

bool Decoration::getAutoNext() const
{
    return false;
}

bool Decoration::getScroll() const
{
    return false;
}

bool Decoration::isSetScroll() const
{
    return false;
}

bool Decoration::hasScroll() const
{
    return false;
}

const QString &Decoration::getCentury() const
{
    return emptyString();
}

bool Decoration::isSetCentury() const
{
    return false;
}

bool Decoration::hasCentury() const
{
    return false;
}

const QString &Decoration::getFormat() const
{
    return emptyString();
}

bool Decoration::isSetFormat() const
{
    return false;
}

bool Decoration::hasFormat() const
{
    return false;
}

int Decoration::getMaxLength() const
{
    // Means that no length was given, in line with isSetMaxLength() and hasMaxLength() below.
    return 0;
}

bool Decoration::isSetMaxLength() const
{
    return false;
}

bool Decoration::hasMaxLength() const
{
    return false;
}

const QString &Decoration::get_TargetType() const
{
    return emptyString();
}

// Does nothing at this level, like notifyWidth(), so either can be called on a decoration that has
// no use for the notice.
void Decoration::notifyFontPitch() {}

void Decoration::notifyWidth() {}

/*
 * Gives the Values of one container their widgets and measures the cell size they share.
 * childCreated sorts out the value list and the decoration; createValueWidget then asks the
 * decoration for a field controller, or for a cell controller once there is a table view.
 * updateCellSize measures a temporary widget built for the first Value, or for a template value
 * when the list is empty. For an image column that widget is kept until setPixmap or setSVGByFile
 * delivers the image, which sets the size again and passes the height to the table view.
 */
#include "view/tables/valuecontainernode.h"

#include "common/defaultvalues.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/decoration.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/fields/nvalue.h"
#include "view/nodes/nwindow.h"
#include "view/styles/pixmapfactory.h"
#include "view/tables/tableprivate.h"
#include "view/tables/tableprivateitemview.h"
#include "view/widget/compatwgrid.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace {

// createTemplateValue registers its sample under this id and gives the id back to its previous
// node at once, so several containers can use it in turn.
constexpr int TemplateValueId = -5000;

FWidget *controllerOf(const NodePointer &value)
{
    // A dynamic_cast of a null pointer yields null, so an empty NodePointer needs no test of its
    // own here or in cellEditorOf.
    auto *element = dynamic_cast<FormElement *>(value.get());
    return element ? element->controller() : nullptr;
}

// The sample controller and its widget, which has no parent, go together.
// The controller goes first: as an event filter of the widget's children it
// must not see them while the widget is destroyed.
void deleteSample(FWidget *controller, QWidget *widget)
{
    // Turns null if the controller's destructor deletes the widget itself; the second delete then
    // does nothing instead of freeing the widget twice.
    const QPointer<QWidget> sample(widget);
    delete controller;
    delete sample.data();
}

void dropImageController(QPointer<FWidget> &controller)
{
    FWidget *own = controller.data();
    // Cleared before anything is deleted, so code that runs during the destruction finds no
    // controller instead of a half-destroyed one.
    controller.clear();
    if (!own)
        return;
    deleteSample(own, own->widget());
}

FWidget *cellEditorOf(const NodePointer &value)
{
    auto *cell = dynamic_cast<NValue *>(value.get());
    return cell ? cell->cellEditor() : nullptr;
}

} // namespace

ValueContainerNode::ValueContainerNode(View *view, const NodePointer &parent, int id,
                                       const char *tag)
    : Node(view, parent, id, tag)
{}

ValueContainerNode::~ValueContainerNode()
{
    // Matters when the node is destroyed without removing having run; after removing the pointer
    // is null and this does nothing.
    dropImageController(m_imageController);
}

void ValueContainerNode::childCreated(const NodePointer &child)
{
    if (!child)
        return;
    // A Value matches neither branch, so it is never taken for the decoration. A child with any
    // other tag is, and the last one created wins.
    if (child->tag() == aui::tag::ValueList)
        m_valueList = child;
    else if (child->tag() != aui::tag::Value)
        m_decoration = child;
}

void ValueContainerNode::removing()
{
    m_valueList = nullptr;
    m_decoration = nullptr;
    // The exchange empties the member first, so a call back into this node while the sample is
    // being removed no longer finds it.
    if (const NodePointer sample = std::exchange(m_templateValue, nullptr)) {
        sample->invalidateWindowLayout();
        sample->removeFromTree();
    }
    m_tableView = nullptr;
    dropImageController(m_imageController);
    Node::removing();
}

const QString &ValueContainerNode::getComment() const
{
    return m_decoration ? m_decoration->getComment() : emptyString();
}

bool ValueContainerNode::isSetComment() const
{
    return m_decoration && m_decoration->isSetComment();
}

bool ValueContainerNode::hasComment() const
{
    return m_decoration && m_decoration->hasComment();
}

void ValueContainerNode::afterUpdateDone()
{
    const int count = bufferedValueCount();
    for (int i = 0; i < count; ++i) {
        if (const NodePointer value = valueAt(i))
            value->afterUpdateDone();
    }
}

// Any index outside the list gives a null pointer, as does a missing list, so callers test the
// result and not the range.
NodePointer ValueContainerNode::valueAt(int index) const
{
    if (!m_valueList)
        return NodePointer();
    const QList<NodePointer> &values = m_valueList->childNodes();
    return index >= 0 && index < values.size() ? values.at(index) : NodePointer();
}

// With 10 Values a buffer size of 25 gives 10, a size of 4 gives 4 and a negative one gives 0.
int ValueContainerNode::bufferedValueCount() const
{
    if (!m_valueList)
        return 0;
    // The runtime may say more or fewer rows than it sent Values.
    return std::clamp(getBufferSize(), 0, int(m_valueList->childNodes().size()));
}

void ValueContainerNode::makeValueCurrent(const NodePointer &, int) {}

int ValueContainerNode::rowHeight()
{
    updateCellSize();
    // The result is never below 7: a height still unmeasured (negative) or 0 gives 7, while 8 and
    // above pass unchanged.
    return m_cellHeight < 8 ? 7 : m_cellHeight;
}

void ValueContainerNode::itemAttributeChanged(Node *item, const char *name, const QString &value)
{
    if (!m_valueList)
        return;
    // Iterates over a copy, so that a handler which changes the children does not disturb the
    // loop. itemAdded and itemRemoved do the same.
    const QList<NodePointer> values = m_valueList->childNodes();
    for (const NodePointer &cell : values) {
        FWidget *field = controllerOf(cell);
        if (field)
            field->itemAttributeChanged(item, name, value);
        // The cell editor is a controller apart from the Value's own, so both have to be told.
        if (FWidget *editor = cellEditorOf(cell))
            editor->itemAttributeChanged(item, name, value);
        if (field && name == aui::attr::text)
            field->scheduleDeferredUpdate();
    }
}

int ValueContainerNode::columnIndex() const
{
    return 0;
}

void ValueContainerNode::valueFocused(const NodePointer &, int, int) {}

void ValueContainerNode::itemAdded(Node *item)
{
    if (!m_valueList)
        return;
    const QList<NodePointer> values = m_valueList->childNodes();
    for (const NodePointer &cell : values) {
        FWidget *field = controllerOf(cell);
        if (field)
            field->itemAdded(item);
        if (FWidget *editor = cellEditorOf(cell))
            editor->itemAdded(item);
        if (field)
            field->scheduleDeferredUpdate();
    }
}

void ValueContainerNode::itemRemoved(Node *item)
{
    // During teardown nothing is forwarded; below, cells that are going away themselves are
    // skipped for the same reason.
    if (flags().removed || flags().beingRemoved || !m_valueList)
        return;
    const QList<NodePointer> values = m_valueList->childNodes();
    for (const NodePointer &cell : values) {
        if (cell->flags().removed || cell->flags().beingRemoved)
            continue;
        FWidget *field = controllerOf(cell);
        if (field)
            field->itemRemoved(item);
        if (FWidget *editor = cellEditorOf(cell))
            editor->itemRemoved(item);
        if (field)
            field->scheduleDeferredUpdate();
    }
}

void ValueContainerNode::installItemDelegate(Decoration *decoration, const NodePointer &value)
{
    // The first Value of a column gives the column its delegate, once.
    auto *items = dynamic_cast<TablePrivateItemView *>(m_tableView);
    auto *cell = dynamic_cast<NValue *>(value.get());
    // A negative column has no place in the view, and a column that already has a delegate keeps
    // it, so calling this again for the same Value is harmless.
    const int column = columnIndex();
    if (!items || !cell || cell->index() != 0 || column < 0 || items->itemDelegateForColumn(column))
        return;
    if (QAbstractItemDelegate *delegate = decoration->createItemDelegate(items, column))
        items->setItemDelegateForColumn(column, delegate);
}

FWidget *ValueContainerNode::createValueWidget(const NodePointer &value)
{
    auto *decoration = dynamic_cast<Decoration *>(m_decoration.get());
    auto *element = dynamic_cast<FormElement *>(value.get());
    if (!decoration || !element)
        return nullptr;
    const Shared<FormElement> cell(element);
    // Without a table view the Value is an ordinary field, parented to this node's widget. With
    // one, the column's delegate is installed before the cell controller is created.
    if (!m_tableView)
        return decoration->createFieldController(cell, widget());
    installItemDelegate(decoration, value);
    FWidget *controller = decoration->createCellController(cell, m_tableView, columnIndex());
    if (controller)
        controller->updateAttribute(aui::attr::numAlign, QLatin1String(getNumAlign() ? "1" : "0"));
    return controller;
}

NodePointer ValueContainerNode::createTemplateValue()
{
    View *owner = view();
    if (!owner)
        return NodePointer();
    // Remembered because constructing the sample takes over the id; restoreNodeId below puts this
    // node, or none, back.
    const NodePointer previous = owner->nodeById(TemplateValueId);
    // Under this node, which is its container, so that it finds the array's
    // styles as a listed Value does; taken out of the children again, so
    // that the runtime never sees it there.
    const NodePointer sample(new NValue(owner, NodePointer(this), TemplateValueId));
    takeChild(sample.get());
    owner->restoreNodeId(TemplateValueId, previous);
    static_cast<NValue *>(sample.get())->setContainer(NodePointer(this));
    // The new sample is stored before the old one is removed, so the member never points at a node
    // being taken down.
    if (const NodePointer old = std::exchange(m_templateValue, sample))
        old->removeFromTree();
    return m_templateValue;
}

void ValueContainerNode::updateCellSize()
{
    // Negative means not measured yet. The early returns below leave it so, and the next call
    // tries again; a decoration that yields no widget sets 0, which counts as measured.
    if (m_cellWidth >= 0 && m_cellHeight >= 0)
        return;
    auto *decoration = dynamic_cast<Decoration *>(m_decoration.get());
    if (!decoration)
        return;
    NodePointer sample = valueAt(0);
    if (!sample)
        sample = m_templateValue ? m_templateValue : createTemplateValue();
    auto *element = dynamic_cast<FormElement *>(sample.get());
    if (!element)
        return;
    FWidget *controller = decoration->createFieldController(Shared<FormElement>(element), nullptr);
    QWidget *cell = controller ? controller->widget() : nullptr;
    const bool imageColumn = decoration->tag() == aui::tag::Image ||
                             (decoration->isSetImage() && !decoration->getImage().isEmpty());
    if (cell) {
        // The parent's style font goes on first, so the Value's own font can override it. Both
        // must be applied before sizeHint is read, since the hint depends on the font.
        if (parentNode())
            parentNode()->applyStyleFont(cell, -1);
        if (!imageColumn)
            sample->applyFontToWidget(cell, -1);
        const QSize hint = cell->sizeHint();
        m_cellWidth = std::max(controller->getPixelWidth(), hint.width());
        m_cellHeight = std::max(controller->getPixelHeight(), hint.height());
    } else {
        m_cellWidth = 0;
        m_cellHeight = 0;
    }
    if (imageColumn && controller) {
        // Kept until the image came: the image then sizes the cells.
        dropImageController(m_imageController);
        // Stored before the request, because the pixmap factory may answer within the call, and
        // setPixmap needs the controller to be in place. After the request the local controller
        // and cell may already be deleted.
        m_imageController = controller;
        if (View *owner = view(); owner && owner->pixMapFactory())
            owner->pixMapFactory()->requestPixmap(NodePointer(this), decoration->getImage(), false,
                                                  false);
    } else {
        // The sample's widget has no parent: it goes with its controller.
        deleteSample(controller, cell);
    }
    // On the character cells of a traditional window a cell is one row of
    // the window's grid high, also when the image answered at once.
    if (auto *own = dynamic_cast<NWindow *>(window().get()); own && own->isCompatWindow()) {
        if (auto *grid = qobject_cast<CompatWGrid *>(own->layoutWidget()))
            m_cellHeight = int(grid->cellHeight());
    }
}

FWidget *ValueContainerNode::imageController() const
{
    return m_imageController.data();
}

bool ValueContainerNode::setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                                   Node::pixmapType type)
{
    // An image that is not to be applied to this node's widget is meant for the waiting sample, as
    // long as there is one.
    if (!apply && m_imageController) {
        m_imageController->setPixmap(pixmap, name, false, type);
        updateCellSizeFromImage(type);
        return true;
    }
    if (widget() && apply && !pixmap.isNull())
        return applyPixmap(pixmap);
    return Node::setPixmap(pixmap, name, apply, type);
}

void ValueContainerNode::setSVGByFile(const QString &file, const QString &name, bool apply,
                                      Node::pixmapType type)
{
    if (!apply && m_imageController) {
        m_imageController->setSVGByFile(file, name, false, type);
        updateCellSizeFromImage(type);
        return;
    }
    Node::setSVGByFile(file, name, apply, type);
}

void ValueContainerNode::updateCellSizeFromImage(Node::pixmapType type)
{
    FWidget *controller = m_imageController.data();
    if (!controller)
        return;
    // Both the widget and the cached sizes are read before the controller is dropped further down,
    // since the widget goes with it.
    const QWidget *cell = controller->widget();
    const QSize hint = cell ? cell->sizeHint() : QSize(0, 0);
    const int margin = QApplication::style()->pixelMetric(QStyle::PM_HeaderGripMargin);
    // With a cached width of 16, a hint of 20 and a margin of 4 the cell becomes 20 + 8 = 28 wide;
    // a cached height of 16 and a hint of 18 make it 21 high.
    m_cellWidth = std::max(controller->cachedPixelWidth(), hint.width()) + 2 * margin;
    m_cellHeight = std::max(controller->cachedPixelHeight(), hint.height()) + 3;
    // A temporary image keeps the controller, so that the final one can still be measured when it
    // comes.
    if (type != PIXMAPTYPETEMPORARY)
        dropImageController(m_imageController);
    if (m_tableView)
        m_tableView->setMinimumRowHeight(m_cellHeight);
}

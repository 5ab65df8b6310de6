/*
 * Holds the behaviour shared by all elements of the tree: links to parent and children, attribute
 * storage, building, showing and removal. A node joins its parent in the constructor, gets its
 * widgets through buildView() from the top down, and takes attribute changes from then on through
 * attributeChanged(). removeFromTree() undoes this in two steps, beginRemoval() before a node's
 * children and endRemoval() after them. Nodes refer to each other by counted pointers, so the
 * links up the tree and the cached ancestors have to be dropped on removal. The many getters
 * further down are defaults for elements that lack the attribute.
 */
#include "view/core/node.h"

#include "common/defaultvalues.h"
#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodefactory.h"
#include "view/core/showscheduler.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/tables/nscrollgrid.h"
#include "view/widget/dragwidgets.h"

#include <QColor>
#include <QCursor>
#include <QGradient>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstring>

Node::Node(View *view, const NodePointer &parent, int id, const char *tag)
    : m_view(view)
    , m_parent(parent)
    , m_tag(tag)
    , m_id(id)
{
    // The object is still a plain Node here: a virtual call on it from the View or the parent
    // reaches Node's own version, not that of the derived class.
    if (m_view)
        m_view->registerNode(this);
    if (m_parent)
        m_parent->addChild(NodePointer(this));
}

Node::~Node()
{
    m_dynamicAttributes.reset();
    m_cloneSource = nullptr;
    m_cachedForm = nullptr;
    m_cachedPage = nullptr;
    m_cachedWindow = nullptr;
    // The widget is only forgotten here; deleting it is the work of releaseView() during removal.
    m_widget.clear();
    m_children.clear();
    m_parent = nullptr;
}

// --- tree links and queries ---

QWidget *Node::widget() const
{
    // These three elements stand for the host widget when the connection renders into one.
    // m_widget is not touched, so deleteWidget() does not delete the host's widget.
    if (m_view && (m_tag == aui::tag::Window || m_tag == aui::tag::Form ||
                   m_tag == aui::tag::UserInterface)) {
        const AUIConnection *connection = m_view->connection();
        if (connection && connection->rendersInHostWidget())
            return m_view->hostWidget();
    }
    return m_widget.data();
}

void Node::setWidget(QWidget *widget)
{
    m_widget = widget;
}

bool Node::matchesTag(const char *tag) const
{
    // Tags are compared by address, so the argument must be an atom of aui::tag and not a literal
    // with the same text. A Grid also answers to its alternative tag.
    return m_tag == tag || (m_tag == aui::tag::Grid && m_alternativeTag == tag);
}

QList<NodePointer> Node::childrenByTag(const char *tag, bool recursive) const
{
    QList<NodePointer> found;
    for (const NodePointer &child : m_children) {
        if (child->matchesTag(tag))
            found.append(child);
        // A matching child is searched too: matches nested in it follow it in the list, in
        // document order.
        if (recursive)
            found.append(child->childrenByTag(tag, true));
    }
    return found;
}

NodePointer Node::ancestorByTag(const char *tag) const
{
    // Starts at the parent, so a node is not its own ancestor.
    for (Node *node = m_parent.get(); node; node = node->m_parent.get()) {
        if (node->matchesTag(tag))
            return NodePointer(node);
    }
    return nullptr;
}

NodePointer Node::nextSibling() const
{
    if (!m_parent)
        return nullptr;
    const QList<NodePointer> &siblings = m_parent->m_children;
    const int index = indexInParent();
    // The index is -1 for a node that was already taken out of its parent.
    if (index < 0 || index + 1 >= siblings.size())
        return nullptr;
    return siblings.at(index + 1);
}

// The stored number is the position plus the count of children removed from the front. With five
// children numbered 0 to 4 and the first one removed, the offset is 1 and the child numbered 3 is
// at 3 - 1 = 2. This spares renumbering the rest on each removal from the front.
int Node::indexInParent() const
{
    if (!m_parent || m_indexInParent < 0)
        return -1;
    Node *parent = m_parent.get();
    int index = m_indexInParent - parent->m_frontRemoved;
    // Only the first m_indexedChildren positions are known to be right. A result beyond them is
    // stale, and the children from there on are numbered afresh.
    if (index >= parent->m_indexedChildren) {
        // No stored number is relied on any more, so the offset can start again at 0.
        if (parent->m_indexedChildren == 0)
            parent->m_frontRemoved = 0;
        const QList<NodePointer> &siblings = parent->m_children;
        for (int i = parent->m_indexedChildren; i < siblings.size(); ++i)
            siblings.at(i)->m_indexInParent = i + parent->m_frontRemoved;
        parent->m_indexedChildren = int(siblings.size());
        index = m_indexInParent - parent->m_frontRemoved;
    }
    return index;
}

void Node::takeChild(Node *child)
{
    // Asked before the removal, since this may renumber the children and so needs the list
    // complete. The child must have this node as its parent.
    const int index = child->indexInParent();
    if (index < 0)
        return;
    m_children.removeAt(index);
    // Marks the child as out of the list although its m_parent is still set; indexInParent()
    // answers -1 from now on.
    child->m_indexInParent = -1;
    // Children leave a removed parent from the front: the others keep their
    // numbers, one less through the shared offset.
    if (index == 0 && m_indexedChildren > 0 && m_frontRemoved < (1 << 30)) {
        // Both change together: the limit on the offset above keeps position plus offset within an
        // int.
        ++m_frontRemoved;
        --m_indexedChildren;
    } else {
        // Positions before the gap stay right: taking out position 2 of five keeps 0 and 1, and
        // the rest are renumbered when asked for.
        m_indexedChildren = std::min(m_indexedChildren, index);
    }
}

QString Node::formName() const
{
    const NodePointer enclosing = const_cast<Node *>(this)->form();
    if (!enclosing)
        return QStringLiteral("_notfound_");
    return enclosing->getName();
}

bool Node::isInCurrentTable() const
{
    if (!m_view)
        return false;
    const NodePointer table = m_view->currentNode();
    if (!table || table->tag() != aui::tag::Table)
        return false;
    // The climb ends at the table's own window. It starts at the parent, so the table does not
    // count as inside itself.
    const NodePointer stop = table->window();
    for (Node *node = m_parent.get(); node && node != stop.get(); node = node->m_parent.get()) {
        if (node == table.get())
            return true;
    }
    return false;
}

bool Node::allMatricesVertical(bool runtimeOnly) const
{
    // True when there is no Matrix at all. Below other children the search goes on, but not inside
    // a Matrix.
    for (const NodePointer &child : m_children) {
        if (runtimeOnly && child->id() <= 0)
            continue;
        if (child->tag() == aui::tag::Matrix) {
            QString stepX;
            QString stepY;
            child->getAttribute(stepX, aui::attr::stepX);
            child->getAttribute(stepY, aui::attr::stepY);
            // Vertical means no step sideways and at least 1 down: steps 0 and 1 pass, 1 and 1
            // fail. A stepY text that is no number reads as 0 and fails.
            if (stepX.toInt() != 0 || stepY.toInt() < 1)
                return false;
        } else if (!child->allMatricesVertical(runtimeOnly)) {
            return false;
        }
    }
    return true;
}

QString Node::debugDescription(const NodePointer &node)
{
    if (!node)
        return QStringLiteral("(NULL)");
    // Gives text such as Folder(12),name:'f1',active:'1'; a part appears only when the element has
    // that attribute.
    QString text = QStringLiteral("%1(%2)").arg(QString::fromLatin1(node->tag())).arg(node->id());
    if (node->hasName())
        text += QStringLiteral(",name:'%1'").arg(node->getName());
    if (node->hasText())
        text += QStringLiteral(",text:'%1'").arg(node->getText());
    if (node->hasActive())
        text += QStringLiteral(",active:'%1'").arg(node->getActive() ? 1 : 0);
    if (node->hasValue())
        text += QStringLiteral(",value:'%1'").arg(node->getValue());
    return text;
}

QList<NodePointer> *Node::horizontalExpandingChildren(bool create)
{
    // Without create the result may be null, which callers must test. The node owns the list, and
    // beginRemoval() destroys it, so the pointer must not be kept.
    if (!m_horizontalExpandingChildren && create)
        m_horizontalExpandingChildren = std::make_unique<QList<NodePointer>>();
    return m_horizontalExpandingChildren.get();
}

QList<NodePointer> *Node::verticalExpandingChildren(bool create)
{
    if (!m_verticalExpandingChildren && create)
        m_verticalExpandingChildren = std::make_unique<QList<NodePointer>>();
    return m_verticalExpandingChildren.get();
}

void Node::setPendingImageName(const QString &name)
{
    m_pendingImageName = std::make_unique<QString>(name);
}

void Node::clearPendingImageName()
{
    m_pendingImageName.reset();
}

NodePointer Node::nearestByTag(const char *tag)
{
    // Unlike ancestorByTag() this starts at the node itself and compares the plain tag, so a
    // Grid's alternative tag does not count.
    for (Node *node = this; node; node = node->m_parent.get()) {
        if (node->m_tag == tag)
            return NodePointer(node);
    }
    return nullptr;
}

// --- attributes ---

void Node::setStyleName(const QString &value)
{
    const AUIConnection *connection = m_view ? m_view->connection() : nullptr;
    // A form's nodes mostly share a few style names: the last conversion is
    // kept per encoding, so that they share its text too.
    struct LastStyle
    {
        QTextCodec *codec = nullptr;
        QString text;
        QByteArray encoded;
    };
    static LastStyle last;
    QTextCodec *codec = connection ? connection->codec() : nullptr;
    // A null encoding means nothing is kept yet, or that the last text encoded to null; both are
    // converted again. The same text under another codec may give other bytes, hence the codec
    // test.
    if (last.encoded.isNull() || last.codec != codec || last.text != value) {
        last.codec = codec;
        last.text = value;
        last.encoded = AUIConnection::encode(codec, value);
    }
    m_styleName = last.encoded;
    // A null result would read as "no style"; an empty style is still a style.
    if (m_styleName.isNull())
        m_styleName = QByteArray("");
}

void Node::setAttribute(const char *name, const QString &value)
{
    // Before the view is built a value is just stored. Afterwards the hook runs ahead of the
    // storing below, so an override still finds the old value unless it stores the new one itself.
    if (m_flags.viewBuilt) {
        if (name == aui::attr::style) {
            setStyleName(value);
            applyStyle(nullptr);
        }
        attributeChanged(name, value);
    } else if (name == aui::attr::style) {
        setStyleName(value);
    }
    storeAttribute(name, value);
    if (m_flags.attributeSignalsWatched)
        emit onSetAttribute(name, value);
}

void Node::setAttributeWithoutCheck(const char *name, const QString &value, bool erase)
{
    // Without erase a value that is already set wins. Neither attributeChanged() nor applyStyle()
    // runs here.
    if (erase || !isAttributeSet(name))
        storeAttribute(name, value);
    // Sent even when the value was not stored: each clone gets the same erase flag and decides by
    // its own state.
    if (m_flags.attributeSignalsWatched)
        emit onSetAttributeWithoutCheck(name, value, erase);
}

void Node::connectNotify(const QMetaMethod &signal)
{
    // Emitting a signal nobody watches still costs a call per attribute.
    if (signal == QMetaMethod::fromSignal(&Node::onSetAttribute) ||
        signal == QMetaMethod::fromSignal(&Node::onSetAttributeWithoutCheck))
        m_flags.attributeSignalsWatched = true;
    QObject::connectNotify(signal);
}

void Node::attributeChanged(const char *name, const QString &value)
{
    if (name == aui::attr::hidden) {
        // Stored ahead of setAttribute()'s own storing, because updateHidden() asks getHidden()
        // for the new value. The widget itself follows in eventuallyShowAfterUpdate().
        storeAttribute(name, value);
        if (m_view && m_view->isUpdateInProgress()) {
            updateHidden(false, true);
            m_flags.hiddenChanged = true;
        }
    } else if (name == aui::attr::cursor || name == aui::attr::cursor2) {
        m_flags.cursorChanged = true;
    } else if (name == aui::attr::actionActive) {
        // Any text other than "1", an empty one included, counts as inactive and drops the node's
        // events.
        if (value != QLatin1String("1") && m_view && m_view->controllerUI())
            m_view->controllerUI()->removeNodeEvents(NodePointer(this));
    }
}

void Node::eventuallyShowAfterUpdate()
{
    if (!m_flags.hiddenChanged)
        return;
    // Decided from the final value: several changes of "hidden" within one update lead to one show
    // or hide.
    const bool hiddenNow = getHidden() != 0;
    // Must come before hide(): it does nothing for a widget that is not laid out, and hiding asks
    // the parent to take the widget out.
    if (hiddenNow)
        invalidateWindowLayout();
    else if (m_view)
        m_view->setShownAfterUpdate(true);
    if (hiddenNow)
        hide();
    else
        show();
    m_flags.hiddenChanged = false;
}

void Node::afterUpdateDone() {}

void Node::attributesUpdated() {}

void Node::setDynamicAttribute(const char *name, const QString &value)
{
    if (!name)
        return;
    // Dynamic attributes are properties of a separate object, made on first use. They cannot
    // collide with the properties of the node itself.
    if (!m_dynamicAttributes)
        m_dynamicAttributes = std::make_unique<QObject>();
    m_dynamicAttributes->setProperty(name, QVariant(value));
}

void Node::getDynamicAttribute(QString &value, const char *name) const
{
    // A name without atom (null) matches nothing.
    if (!m_dynamicAttributes || !name) {
        value = emptyString();
        return;
    }
    // A name that was not set gives an invalid QVariant, whose text is a null string.
    value = m_dynamicAttributes->property(name).toString();
}

bool Node::isDynamicAttributeSet(const QString &name) const
{
    // Property names are bytes: the same local 8-bit conversion is undone in
    // dynamicAttributeName().
    return m_dynamicAttributes &&
           m_dynamicAttributes->dynamicPropertyNames().contains(name.toLocal8Bit());
}

int Node::dynamicAttributeCount() const
{
    return m_dynamicAttributes ? int(m_dynamicAttributes->dynamicPropertyNames().size()) : 0;
}

QString Node::dynamicAttributeName(int index) const
{
    if (!m_dynamicAttributes)
        return QString();
    const QList<QByteArray> names = m_dynamicAttributes->dynamicPropertyNames();
    if (index < 0 || index >= names.size())
        return QString();
    return QString::fromLocal8Bit(names.at(index));
}

int Node::totalAttributeCount() const
{
    return attributeCount() + dynamicAttributeCount();
}

QString Node::identifierName() const
{
    // A set action takes precedence over the name, even when its text is empty.
    if (hasAction() && isSetAction())
        return getAction();
    return getName();
}

QString Node::effectiveDialogType() const
{
    return hasDialogType() ? getDialogType() : QString();
}

bool Node::isDialogTypeSet() const
{
    return isSetDialogType();
}

// --- removal and visibility ---

void Node::removeFromTree()
{
    // A second call, for instance from a hook that runs during the removal, does nothing.
    if (m_flags.removed)
        return;
    // Without recursion: a runtime may send a tree deeper than the stack.
    // Each node is taken out before its children and finished after them.
    QList<NodePointer> pending{beginRemoval()};
    // The last entry is the node being worked on. For A with children B and C the order is: begin
    // A, begin B, end B, begin C, end C, end A.
    while (!pending.isEmpty()) {
        Node *node = pending.last().get();
        if (node->m_children.isEmpty()) {
            // This reference keeps the node alive while endRemoval() drops the one it holds on
            // itself, and until the View has taken it over.
            const NodePointer done = pending.takeLast();
            done->endRemoval(done);
            if (done->m_view)
                done->m_view->releaseTornDownNode(done);
            continue;
        }
        // Large trees miss the cache on every node: the next sibling is
        // asked for while this one goes.
        if (node->m_children.size() > 1)
            __builtin_prefetch(node->m_children.at(1).get());
        const NodePointer child = node->m_children.first();
        if (!child->m_flags.removed)
            pending.append(child->beginRemoval());
        // A child that was already removed, or did not leave the list, must
        // not stop the walk.
        if (!node->m_children.isEmpty() && node->m_children.first() == child) {
            node->m_children.removeFirst();
            // The list was changed without takeChild(), so no stored number may be relied on.
            node->m_indexedChildren = 0;
            // A list can hold a child whose parent is another node; its number belongs to that
            // other list.
            if (child->m_parent.get() == node)
                child->m_indexInParent = -1;
        }
    }
}

NodePointer Node::beginRemoval()
{
    // The hooks below run while the node is still linked to its parent and has its widget. They
    // can see that it is going, but removed is not yet set.
    m_flags.beingRemoved = true;
    removing();
    if (m_parent)
        m_parent->childRemoving(NodePointer(this));
    // The container no longer counts this node among its expanding children.
    if (m_flags.stretchable)
        requestSizePolicy(0, 0, false);
    // The request above skips hidden widgets: the parent's lists must not
    // keep a removed node alive either way.
    if (m_parent) {
        const NodePointer keep(this);
        if (m_parent->m_horizontalExpandingChildren)
            m_parent->m_horizontalExpandingChildren->removeAll(keep);
        if (m_parent->m_verticalExpandingChildren)
            m_parent->m_verticalExpandingChildren->removeAll(keep);
    }
    m_horizontalExpandingChildren.reset();
    m_verticalExpandingChildren.reset();
    // Set before the node leaves its parent, so that a nested removal or a running buildView()
    // skips it.
    m_flags.removed = true;
    // Disappears at once; the widget is deleted in endRemoval(), after the children are done.
    if (QWidget *w = m_widget.data())
        w->hide();
    // Keeps the node alive until the tree's own reference is dropped.
    NodePointer self(this);
    if (m_parent)
        m_parent->takeChild(this);
    return self;
}

void Node::endRemoval(const NodePointer &self)
{
    // The widgets go first, while the View and the parent can still be reached.
    releaseView();
    m_parent = nullptr;
    // The cached flags stay set, so a removed node that had looked up its window, page or form
    // answers null from now on.
    m_cachedWindow = nullptr;
    m_cachedPage = nullptr;
    m_cachedForm = nullptr;
    if (m_view)
        m_view->detachNode(self);
    m_styleName = QByteArray();
    m_pendingImageName.reset();
    // Must be last: from here only the caller's reference, passed as self, keeps the node alive.
    dropOwnReference();
}

void Node::updateHidden(bool parentHidden, bool propagate)
{
    const bool wasHidden = m_flags.hidden;
    // A hidden parent hides the node whatever its own attribute says; the attribute counts only if
    // the element has it and it is set.
    m_flags.hidden = parentHidden || (hasHidden() && isSetHidden() && getHidden() > 0);
    // Without propagate only the hidden state is refreshed; the old factors and the stretchChanged
    // mark stay for a later call that propagates.
    if (propagate && m_flags.stretchable &&
        (wasHidden != m_flags.hidden || m_flags.stretchChanged)) {
        const int oldHorizontal = m_stretchHorizontal;
        const int oldVertical = m_stretchVertical;
        stretchFactors(m_stretchHorizontal, m_stretchVertical);
        // A hidden node takes no share of the space: factors 2 and 1 become 0 and 0, and the View
        // is told because they changed.
        if (m_flags.hidden) {
            m_stretchHorizontal = 0;
            m_stretchVertical = 0;
        }
        if (m_view && (oldHorizontal != m_stretchHorizontal || oldVertical != m_stretchVertical))
            m_view->addStretchChangedNode(NodePointer(this));
        m_flags.stretchChanged = false;
    }
    for (const NodePointer &child : std::as_const(m_children))
        child->updateHidden(m_flags.hidden, propagate);
}

void Node::invalidateWindowLayout()
{
    // A widget outside the layout cannot alter it, and the three top-level elements are not laid
    // out inside a window.
    if (!m_widget || !m_flags.laidOut || m_tag == aui::tag::Window || m_tag == aui::tag::Form ||
        m_tag == aui::tag::UserInterface)
        return;
    auto *enclosing = dynamic_cast<NWindow *>(window().get());
    if (enclosing && !enclosing->isCompatWindow())
        enclosing->setNeedsRelayout(true);
}

void Node::buildView()
{
    // A function call has no widget and no children to build; the View keeps it as pending.
    if (m_tag == aui::tag::FunctionCall) {
        if (m_view)
            m_view->setPendingFunctionCall(NodePointer(this));
        return;
    }
    // Widgets nested this deep make the toolkit's palette and layout work
    // quadratic: a tree that deep shows nothing below the limit.
    int depth = 0;
    // The climb stops one step past the limit, so a very deep tree does not cost its full depth
    // for each node.
    for (const Node *n = m_parent.get(); n && depth <= MaxViewDepth; n = n->m_parent.get())
        ++depth;
    if (depth > MaxViewDepth) {
        // Only the first node below the limit has a parent that was built, so a branch that is cut
        // off warns once and not for each node in it.
        if (m_view && m_parent && m_parent->m_flags.viewBuilt)
            qWarning("Nodes nested more than %d deep are not shown", MaxViewDepth);
        return;
    }
    // Keeps the node alive through hooks that may remove it.
    const NodePointer self(this);
    createView();
    // createView() can run foreign code that ends the View, so this is tested again after each
    // child as well.
    if (!m_view || m_view->isTerminating())
        return;
    // From here on setAttribute() passes changes to the widgets; createView() itself still runs
    // without that.
    m_flags.viewBuilt = true;
    if (m_widget) {
        applyStyle(nullptr);
        // The list may hold objects that are not widgets; only the widgets are registered with the
        // View under this node.
        for (QObject *object : widgets()) {
            if (auto *w = qobject_cast<QWidget *>(object))
                m_view->addQWidget(w, self);
        }
        // A hidden node has its widget but no place in the layout yet; show() inserts it later.
        if (!m_flags.hidden)
            insertIntoParent();
    }
    // Children are built in order; a copy, since building may add or remove.
    const QList<NodePointer> children = m_children;
    for (const NodePointer &child : children) {
        // Building an earlier sibling may have removed this child, which the copied list still
        // holds.
        if (child->m_flags.removed)
            continue;
        child->buildView();
        if (!m_view || m_view->isTerminating())
            return;
    }
    afterChildrenBuilt();
    if (m_widget)
        updateAccessibility();
    m_flags.subtreeBuilt = true;
}

NodePointer Node::createClone(const NodePointer &source, const NodePointer &parent,
                              const char *cloneTag, int cloneId)
{
    if (!source)
        return NodePointer();
    const NodePointer clone(createNode(m_view, parent, cloneId, QString::fromLatin1(cloneTag)));
    if (!clone)
        return NodePointer();
    clone->m_cloneSource = source;
    const int count = source->attributeCount();
    for (int index = 0; index < count; ++index) {
        const char *name = source->attributeName(index);
        // Names that begin with an underscore, such as "_Active", and attributes without a value
        // are not copied.
        if (!name || name[0] == '_' || !source->isAttributeSet(name))
            continue;
        QString value;
        source->getAttribute(value, name);
        // The source's current value replaces what the clone stored at its
        // creation (an inactive field, a hidden label, check-box values):
        // a cloned row must show the source's state.
        clone->setAttributeWithoutCheck(name, value, true);
        // setAttributeWithoutCheck() stores the text only, so the encoded style name has to be set
        // here.
        if (name == aui::attr::style)
            clone->setStyleName(value);
    }
    // Runs after the copying, so that the defaults are chosen with the source's values in place.
    clone->setDefaultAttributes();
    if (parent)
        parent->afterChildCreated();
    clone->creationDone();
    if (m_view)
        m_view->addToBeRendered(clone);
    // Connected last: the clone follows later changes of the source, while the copying above is
    // not repeated to it. Qt cuts the connections when either node is destroyed.
    connect(source.get(), &Node::onSetAttribute, clone.get(), &Node::setAttribute);
    connect(source.get(), &Node::onSetAttributeWithoutCheck, clone.get(),
            &Node::setAttributeWithoutCheck);
    connect(source.get(), &Node::onEventuallyShowAfterUpdate, clone.get(),
            &Node::eventuallyShowAfterUpdate);
    connect(source.get(), &Node::onAfterUpdateDone, clone.get(), &Node::afterUpdateDone);
    return clone;
}

void Node::raiseAndActivate(QWidget *widget, QWidget *windowWidget)
{
    // The test-automation player decides which window is active.
    if (m_view && m_view->qaPlayerAttached())
        return;
    auto *ui = m_view ? dynamic_cast<NUserInterface *>(m_view->userInterfaceNode().get()) : nullptr;
    // The mark has to span both calls below and be taken back after them, so no return may come in
    // between.
    if (ui)
        ui->setActivating(true);
    if (widget)
        widget->raise();
    if (windowWidget)
        windowWidget->activateWindow();
    if (ui)
        ui->setActivating(false);
}

void Node::deleteWidget()
{
    QWidget *w = m_widget.data();
    // Cleared first, so that code which runs while the widget is destroyed finds no widget in the
    // node.
    m_widget.clear();
    if (!w)
        return;
    // A drag from a text field runs its own event loop inside the editor's
    // mouse handler: the editor leaves the widget tree now and is deleted
    // once that loop has returned.
    if (!detachDraggingEditors(w))
        delete w;
}

// --- virtual interface: Node behaviour ---

void Node::removing() {}

void Node::releaseView()
{
    deleteWidget();
}

void Node::updateParentMenu() {}

void Node::setDefaultAttributes() {}

void Node::childCreated(const NodePointer &) {}

const char *Node::tag() const
{
    return m_tag;
}

int Node::id() const
{
    return m_id;
}

QList<QObject *> Node::widgets() const
{
    // Goes through widget(), so a top-level element drawn into a host widget lists that host.
    QList<QObject *> list;
    if (QWidget *w = widget())
        list.append(w);
    return list;
}

void Node::refreshStyle() {}

bool Node::isCompatRendered() const
{
    return true;
}

void Node::addChild(const NodePointer &child)
{
    // Only a child that names this node as its parent is numbered. With three children and an
    // offset of 2 it gets 5, and 5 - 2 = 3 is its position.
    if (child->m_parent.get() == this) {
        child->m_indexInParent = int(m_children.size()) + m_frontRemoved;
        // The new number counts as right only if all before it do; otherwise the next query
        // renumbers it with the others.
        if (m_indexedChildren == m_children.size())
            ++m_indexedChildren;
    }
    m_children.append(child);
}

bool Node::handleKey(QKeyEvent *)
{
    return false;
}

bool Node::hasStateMark() const
{
    return m_flags.stateMark;
}

void Node::updateCurrentStyle() {}

// From here on, an element without an attribute answers with empty text, 0 or false, so that any
// node can be asked whatever its class. The "has" function tells a missing attribute from an empty
// value, and the "isSet" function tells whether a value was given. Texts are returned by
// reference, which is why the shared empty string is used and not a temporary.
const QString &Node::getText() const
{
    return emptyString();
}

bool Node::isSetText() const
{
    return false;
}

bool Node::hasText() const
{
    return false;
}

int Node::getCommentLine() const
{
    return 0;
}

bool Node::isSetCommentLine() const
{
    return false;
}

bool Node::hasCommentLine() const
{
    return false;
}

const QString &Node::getAction() const
{
    return emptyString();
}

bool Node::isSetAction() const
{
    return false;
}

bool Node::hasAction() const
{
    return false;
}

const QString &Node::getName() const
{
    return emptyString();
}

bool Node::isSetName() const
{
    return false;
}

bool Node::hasName() const
{
    return false;
}

int Node::getHidden() const
{
    return 0;
}

bool Node::isSetHidden() const
{
    return false;
}

bool Node::hasHidden() const
{
    return false;
}

const QString &Node::getDialogType() const
{
    return emptyString();
}

bool Node::isSetDialogType() const
{
    return false;
}

bool Node::hasDialogType() const
{
    return false;
}

bool Node::getMultiRowSelection() const
{
    return false;
}

bool Node::isSetMultiRowSelection() const
{
    return false;
}

bool Node::hasMultiRowSelection() const
{
    return false;
}

bool Node::getActive() const
{
    return false;
}

bool Node::isSetActive() const
{
    return false;
}

bool Node::hasActive() const
{
    return false;
}

const QString &Node::getTabName() const
{
    return emptyString();
}

bool Node::isSetTabName() const
{
    return false;
}

const QString &Node::getTag() const
{
    return emptyString();
}

bool Node::isSetTag() const
{
    return false;
}

bool Node::hasTag() const
{
    return false;
}

const QString &Node::getSample() const
{
    return emptyString();
}

bool Node::isSetSample() const
{
    return false;
}

bool Node::hasSample() const
{
    return false;
}

const QString &Node::getWidth() const
{
    return emptyString();
}

bool Node::isSetWidth() const
{
    return false;
}

bool Node::hasWidth() const
{
    return false;
}

const QString &Node::getHeight() const
{
    return emptyString();
}

bool Node::isSetHeight() const
{
    return false;
}

bool Node::hasHeight() const
{
    return false;
}

int Node::getGridWidth() const
{
    return 0;
}

bool Node::isSetGridWidth() const
{
    return false;
}

bool Node::hasGridWidth() const
{
    return false;
}

int Node::getGridHeight() const
{
    return 0;
}

bool Node::isSetGridHeight() const
{
    return false;
}

bool Node::hasGridHeight() const
{
    return false;
}

const QString &Node::getFontPitch() const
{
    return emptyString();
}

bool Node::isSetFontPitch() const
{
    return false;
}

bool Node::hasFontPitch() const
{
    return false;
}

bool Node::getBold() const
{
    return false;
}

bool Node::isSetBold() const
{
    return false;
}

bool Node::hasBold() const
{
    return false;
}

bool Node::getUnderline() const
{
    return false;
}

bool Node::isSetUnderline() const
{
    return false;
}

bool Node::hasUnderline() const
{
    return false;
}

const QString &Node::getComment() const
{
    return emptyString();
}

bool Node::isSetComment() const
{
    return false;
}

bool Node::hasComment() const
{
    return false;
}

void Node::notifyComment() {}

bool Node::getIsPassword() const
{
    return false;
}

bool Node::isSetIsPassword() const
{
    return false;
}

bool Node::hasIsPassword() const
{
    return false;
}

bool Node::getUneditable() const
{
    return false;
}

bool Node::isSetUneditable() const
{
    return false;
}

bool Node::hasUneditable() const
{
    return false;
}

bool Node::getNotEditable() const
{
    return false;
}

bool Node::isSetNotEditable() const
{
    return false;
}

bool Node::hasNotEditable() const
{
    return false;
}

const QString &Node::getImage() const
{
    return emptyString();
}

bool Node::isSetImage() const
{
    return false;
}

bool Node::hasImage() const
{
    return false;
}

const QString &Node::getSizePolicy() const
{
    return emptyString();
}

bool Node::isSetSizePolicy() const
{
    return false;
}

bool Node::hasSizePolicy() const
{
    return false;
}

int Node::getTabIndex() const
{
    return 0;
}

bool Node::hasTabIndex() const
{
    return false;
}

const QString &Node::getStyle() const
{
    return emptyString();
}

int Node::getCursor() const
{
    return 0;
}

int Node::getCursor2() const
{
    return 0;
}

int Node::getCurrentRow() const
{
    return 0;
}

int Node::getOffset() const
{
    return 0;
}

int Node::getPageSize() const
{
    return 0;
}

int Node::getBufferSize() const
{
    return 0;
}

int Node::getSize() const
{
    return 0;
}

int Node::rowBase() const
{
    return 0;
}

bool Node::getNotNull() const
{
    return false;
}

bool Node::getNumAlign() const
{
    return false;
}

bool Node::getNoEntry() const
{
    return false;
}

int Node::getPosX() const
{
    return 0;
}

int Node::getPosY() const
{
    return 0;
}

const QString &Node::getScreenRecord() const
{
    return emptyString();
}

bool Node::hasScreenRecord() const
{
    return false;
}

bool Node::isSetScreenRecord() const
{
    return false;
}

const QString &Node::getValue() const
{
    return emptyString();
}

bool Node::hasValue() const
{
    return false;
}

bool Node::isSetValue() const
{
    return false;
}

bool Node::isFocusNode() const
{
    // The user interface's "focus" attribute holds a node id: the text "17" matches the node with
    // id 17.
    if (!m_view || !m_view->userInterfaceNode())
        return false;
    QString focus;
    m_view->userInterfaceNode()->getAttribute(focus, aui::attr::focus);
    // Integers travel in base 10; a text that does not convert reads as 0.
    return focus.toInt() == m_id;
}

void Node::currentNodeTimer() {}

void Node::pendingNodeRendered() {}

// Cell spans, character metrics, size policies and spacers: nodelayout.cpp.

void Node::applyCursor() {}

bool Node::cursorChanged() const
{
    return m_flags.cursorChanged;
}

void Node::scheduleShow()
{
    m_flags.showScheduling = true;
    // The children come first, so a window appears with its content ready. Showing can change the
    // child list, hence the copy.
    const QList<NodePointer> children = m_children;
    for (const NodePointer &child : children)
        child->scheduleShow();
    if (m_tag == aui::tag::Window) {
        // A window of the traditional character grid is shown at once; the
        // others are shown by the show scheduler.
        auto *window = dynamic_cast<NWindow *>(this);
        if (window && window->isCompatWindow()) {
            // Taken off the scheduler's list because it is shown right below; otherwise it would
            // be shown a second time.
            if (m_view && m_view->showScheduler())
                m_view->showScheduler()->removeToBeShown(NodePointer(this));
            show();
        }
    } else if (m_tag == aui::tag::UserInterface) {
        auto *ui = dynamic_cast<NUserInterface *>(this);
        if (ui && ui->isTraditionalMode() && m_view && m_view->showScheduler())
            m_view->showScheduler()->addToBeShown(NodePointer(this));
    } else if (hasHidden()) {
        if (isSetHidden() && getHidden() != 0)
            hide();
        else
            show();
    }
    m_flags.showScheduling = false;
}

QWidget *Node::layoutWidget() const
{
    return nullptr;
}

void Node::editCopy() {}

void Node::editCut() {}

void Node::editPaste() {}

bool Node::isEditable() const
{
    return false;
}

void Node::askForValueValidation(bool) {}

void Node::setInsertMode(bool) {}

void Node::show()
{
    showWidget();
    m_flags.visibilityApplied = true;
    // Catches up for a node that was hidden when its view was built; a widget already laid out is
    // not inserted again.
    insertIntoParent();
}

void Node::hide()
{
    m_flags.visibilityApplied = true;
    hideWidget();
}

void Node::showWidget()
{
    if (QWidget *w = m_widget.data()) {
        w->show();
        // An explicit cursor keeps the widget from inheriting that of its parent widget.
        w->setCursor(Qt::ArrowCursor);
    }
}

void Node::hideWidget()
{
    if (QWidget *w = m_widget.data())
        w->hide();
    // The rows of a resizable grid are measured again without the widget.
    NScrollGrid::updateLayoutAbove(this);
    // Only a widget that the parent has laid out is taken out of it again.
    if (m_parent && m_flags.laidOut)
        m_parent->removeChildWidget(NodePointer(this));
}

void Node::insertChildWidget(const NodePointer &, int) {}

void Node::removeChildWidget(const NodePointer &) {}

void Node::attachLabelWidget(QWidget *) {}

void Node::childRemoving(const NodePointer &) {}

const Node *Node::childHolding(const Node *descendant) const
{
    // A clone accepts the children of its source as well, so a descendant of the source is found
    // through the clone too.
    const Node *source = m_cloneSource.get();
    const Node *holder = descendant;
    // From a Label in a Page in this node the climb ends at the Page. It gives null when the
    // descendant lies outside.
    while (holder && holder->parentNode().get() != this &&
           (!source || holder->parentNode().get() != source))
        holder = holder->parentNode().get();
    return holder;
}

void Node::insertIntoParent()
{
    if (m_parent && m_widget && !m_flags.laidOut)
        m_parent->insertChildWidget(NodePointer(this));
}

NodePointer Node::findWindow()
{
    // A Window looks above itself.
    if (m_flags.windowCached && m_tag != aui::tag::Window)
        return m_cachedWindow;
    // Searched without filling the cache, which window() alone does. For a Window this gives the
    // enclosing one, not itself.
    return m_parent ? m_parent->nearestByTag(aui::tag::Window) : NodePointer();
}

// A node of the tag asked for answers itself without caching: holding a
// reference to itself would keep it alive for good.

NodePointer Node::window()
{
    if (m_tag == aui::tag::Window)
        return NodePointer(this);
    // The flag is separate from the pointer so that finding no window is remembered as well and
    // the climb is not repeated. page() and form() work alike.
    if (!m_flags.windowCached) {
        m_cachedWindow = nearestByTag(aui::tag::Window);
        m_flags.windowCached = true;
    }
    return m_cachedWindow;
}

NodePointer Node::page()
{
    if (m_tag == aui::tag::Page)
        return NodePointer(this);
    if (!m_flags.pageCached) {
        m_cachedPage = nearestByTag(aui::tag::Page);
        m_flags.pageCached = true;
    }
    return m_cachedPage;
}

NodePointer Node::form()
{
    if (m_tag == aui::tag::Form)
        return NodePointer(this);
    if (!m_flags.formCached) {
        m_cachedForm = nearestByTag(aui::tag::Form);
        m_flags.formCached = true;
    }
    return m_cachedForm;
}

QString Node::qaObjectName() const
{
    // A Folder named "f 1" in the window "w1" with container index 2 gives "w1_Folder_name_f_1_2".
    QString objectName;
    if (const NodePointer enclosing = const_cast<Node *>(this)->window())
        objectName = enclosing->getName() + QLatin1Char('_');
    objectName += QLatin1String(m_tag);
    const auto append = [&objectName](QLatin1String prefix, const QString &value) {
        if (!value.isEmpty())
            objectName += prefix + QString(value).replace(QLatin1Char(' '), QLatin1Char('_'));
    };
    // Only the first of tag, name and text that is set is used; if its value is empty, nothing is
    // appended and the next one is not tried.
    if (hasTag() && isSetTag())
        append(QLatin1String("_tag_"), getTag());
    else if (hasName() && isSetName())
        append(QLatin1String("_name_"), getName());
    else if (hasText() && isSetText())
        append(QLatin1String("_txt_"), getText());
    if (m_containerIndex > 0)
        objectName += QLatin1Char('_') + QString::number(m_containerIndex);
    return objectName;
}

void Node::afterUpdate() {}

// An element that leaves this empty has no widget: buildView() then skips styling and insertion
// but still builds the children.
void Node::createView() {}

void Node::creationDone() {}

bool Node::transparentByDefault() const
{
    return false;
}

void Node::setProcessing(bool) {}

bool Node::isHidden() const
{
    // The state as updateHidden() last worked it out, hidden ancestors included; getHidden() gives
    // just the node's own attribute.
    return m_flags.hidden;
}

void Node::installEventFilterOn(QObject *) {}

// Leaves both values as they are, so updateHidden() goes on with the factors the node already has.
void Node::stretchFactors(int &, int &) {}

void Node::afterChildCreated() {}

void Node::afterChildrenBuilt() {}

void Node::replayPendingContextMenu() {}

bool Node::isPopupVisible() const
{
    return false;
}

bool Node::keepsInputForIdleAction() const
{
    return false;
}

bool Node::hasHorizontalExpandingChildren() const
{
    // The list may exist and be empty once its entries are removed, so a non-null pointer alone is
    // not enough.
    return m_horizontalExpandingChildren && !m_horizontalExpandingChildren->isEmpty();
}

bool Node::hasVerticalExpandingChildren() const
{
    return m_verticalExpandingChildren && !m_verticalExpandingChildren->isEmpty();
}

void Node::startDrag() {}

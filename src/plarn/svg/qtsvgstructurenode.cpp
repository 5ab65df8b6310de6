/*
 * Implements the nodes that own other nodes: they pass drawing, bounds and link searches down to
 * their children and delete them at the end. Groups and anchors draw all visible children between
 * applying and reverting their own style, which is how children come to inherit it, while a switch
 * draws at most one. Ids from the whole tree go into a single table in the document node, so
 * findById gives the same answer from anywhere in the tree.
 */
#include "qtsvgstructurenode.h"

#include "qtsvgtinydocument.h"

#include <QLocale>
#include <QPainter>

QtSvgStructureNode::QtSvgStructureNode(QtSvgNode *parent)
    : QtSvgNode(parent)
{}

QtSvgStructureNode::~QtSvgStructureNode()
{
    // These two lists own their nodes. The id table and the linked scopes point to the same nodes
    // and must not delete them.
    qDeleteAll(m_children);
    qDeleteAll(m_definitions);
}

void QtSvgStructureNode::addChild(QtSvgNode *child, const QString &id, bool isDefinition)
{
    if (!isDefinition) {
        m_children.append(child);
        // A definitions node is also an ordinary child, which gives it an owner; the second list
        // just lets scopedStyle reach its names.
        if (child->nodeKind() == NodeKind::Definitions)
            m_linkedScopes.append(static_cast<QtSvgDefs *>(child));
    } else {
        m_definitions.append(child);
    }
    if (id.isEmpty())
        return;
    // The parent chain must already lead to the document, otherwise the id is not entered. A
    // repeated id replaces the earlier node in the table, though both stay owned.
    if (QtSvgTinyDocument *document = ownerDocument())
        static_cast<QtSvgStructureNode *>(document)->m_idTable.insert(id, child);
}

QtSvgNode *QtSvgStructureNode::findById(const QString &id) const
{
    const QtSvgTinyDocument *document = ownerDocument();
    if (!document)
        return nullptr;
    // The id is compared as given, without dropping a leading '#' as namedStyle does. An unknown
    // id gives null.
    return static_cast<const QtSvgStructureNode *>(document)->m_idTable.value(id);
}

QtSvgStyleProperty *QtSvgStructureNode::scopedStyle(const QString &id) const
{
    for (const QtSvgNode *node = this; node; node = node->parent()) {
        // namedStyle climbs to the root by itself, so a name held by this node or an ancestor wins
        // over one inside a linked definitions node.
        if (QtSvgStyleProperty *property = node->namedStyle(id))
            return property;
        const NodeKind kind = node->nodeKind();
        // Relies on the order of NodeKind: values up to Switch are structure nodes, and the cast
        // below is valid for them alone.
        if (kind > NodeKind::Switch)
            continue;
        const auto *structure = static_cast<const QtSvgStructureNode *>(node);
        for (const QtSvgDefs *scope : structure->m_linkedScopes) {
            if (QtSvgStyleProperty *property = scope->namedStyle(id))
                return property;
        }
    }
    return nullptr;
}

QtSvgNode *QtSvgStructureNode::previousSibling(const QtSvgNode *child) const
{
    const qsizetype index = m_children.indexOf(child);
    // Both the first child (index 0) and a node that is not a child here (index -1) give null.
    return index > 0 ? m_children.at(index - 1) : nullptr;
}

QRectF QtSvgStructureNode::localBounds()
{
    // An empty rectangle counts as not yet computed, so a structure without any extent walks its
    // children again on each call.
    if (m_cachedBounds.isEmpty()) {
        QRectF bounds;
        for (QtSvgNode *child : std::as_const(m_children))
            bounds |= child->localBounds();
        m_cachedBounds = bounds;
    }
    return m_cachedBounds;
}

QRectF QtSvgStructureNode::mappedBounds(const QTransform &t)
{
    const QTransform mine = ownTransformThen(t);
    QRectF bounds;
    // Children map their own bounds, so their transforms count as well. Under a rotation this can
    // also give a tighter result than mapping the united rectangle.
    for (QtSvgNode *child : std::as_const(m_children))
        bounds |= child->mappedBounds(mine);
    return bounds;
}

QString QtSvgStructureNode::linkAt(const QTransform &t, const QPointF &point)
{
    const QTransform mine = ownTransformThen(t);
    // Runs from last to first because later children are painted over earlier ones, so the topmost
    // link is found first.
    for (qsizetype i = m_children.size() - 1; i >= 0; --i) {
        const QString link = m_children.at(i)->linkAt(mine, point);
        if (!link.isEmpty())
            return link;
    }
    return QString();
}

void QtSvgStructureNode::drawChildren(QPainter *painter)
{
    for (QtSvgNode *child : std::as_const(m_children)) {
        // Skipping a hidden child skips its whole subtree, whatever the flags below it say.
        if (child->isVisible())
            child->draw(painter);
    }
}

void QtSvgG::draw(QPainter *painter)
{
    applyStyles(painter);
    drawChildren(painter);
    revertStyles(painter);
}

QtSvgAnchor::QtSvgAnchor(QtSvgNode *parent, const QString &href)
    : QtSvgStructureNode(parent)
    , m_href(href)
{}

void QtSvgAnchor::draw(QPainter *painter)
{
    applyStyles(painter);
    drawChildren(painter);
    revertStyles(painter);
}

const QSet<QString> &QtSvgSwitch::supportedFeatures()
{
    // Built at the first call and shared by all switches. The entries are full feature names, so a
    // child that asks for just the short part does not match.
    static const QSet<QString> features = [] {
        QSet<QString> set;
        for (const char *name : {"SVG",
                                 "SVG-static",
                                 "CoreAttribute",
                                 "Structure",
                                 "ConditionalProcessing",
                                 "ConditionalProcessingAttribute",
                                 "Image",
                                 "Prefetch",
                                 "Shape",
                                 "Text",
                                 "PaintAttribute",
                                 "OpacityAttribute",
                                 "GraphicsAttribute",
                                 "Gradient",
                                 "SolidColor",
                                 "XlinkAttribute",
                                 "ExternalResourcesRequiredAttribute",
                                 "Font",
                                 "Hyperlinking",
                                 "Extensibility"})
            set.insert(QStringLiteral("http://www.w3.org/Graphics/SVG/feature/1.2/#") +
                       QLatin1String(name));
        return set;
    }();
    return features;
}

QtSvgSwitch::QtSvgSwitch(QtSvgNode *parent)
    : QtSvgStructureNode(parent)
{
    // A locale name such as "en_US" becomes "en-US", with the prefix "en". A name without a dash,
    // such as "C", is its own prefix.
    m_systemLanguage = QLocale().name().replace(QLatin1Char('_'), QLatin1Char('-'));
    const qsizetype dash = m_systemLanguage.indexOf(QLatin1Char('-'));
    m_systemLanguagePrefix = dash < 0 ? m_systemLanguage : m_systemLanguage.left(dash);
}

// An empty list sets no condition, so a child without any requirements passes and can serve as the
// fallback at the end of a switch.
bool QtSvgSwitch::passes(const QtSvgNode *child) const
{
    const QSet<QString> &features = supportedFeatures();
    for (const QString &feature : child->requiredFeatures()) {
        if (!features.contains(feature))
            return false;
    }
    // No extension is supported.
    if (!child->requiredExtensions().isEmpty())
        return false;
    const QStringList languages = child->systemLanguages();
    if (!languages.isEmpty()) {
        bool matched = false;
        for (const QString &language : languages)
            matched = matched || language.startsWith(m_systemLanguagePrefix);
        if (!matched)
            return false;
    }
    // Any required format or font refuses the child.
    return child->requiredFormats().isEmpty() && child->requiredFonts().isEmpty();
}

void QtSvgSwitch::draw(QPainter *painter)
{
    applyStyles(painter);
    for (QtSvgNode *child : children()) {
        if (child->isVisible() && passes(child)) {
            child->draw(painter);
            // Stops after the first match, so later children stay undrawn even if they pass too.
            break;
        }
    }
    revertStyles(painter);
}

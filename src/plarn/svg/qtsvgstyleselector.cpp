/*
 * Finds the CSS declarations that concern an SVG node and appends them to a list of XML
 * attributes. Style sheets are parsed into the engine as they are added; for each node the engine
 * then picks the matching rules, asking back through the Engine overrides for names, ids, classes,
 * parents and siblings. A style attribute needs no matching, so it bypasses the engine and is just
 * split into tokens. Both ways append and do not replace, so the order of calls decides the order
 * of entries, and a name can occur more than once.
 */
#include "qtsvgstyleselector.h"

#include "qtsvgstructurenode.h"

#include <QXmlAttributes>

#include <QtGui/private/qcssparser_p.h>

namespace {

// The switch has no default, so a compiler that checks switches over enums can report a kind
// without a name here.
QString nodeTypeName(const QtSvgNode *node)
{
    switch (node->nodeKind()) {
    case NodeKind::Document:
        return QStringLiteral("svg");
    case NodeKind::Group:
        return QStringLiteral("g");
    case NodeKind::Definitions:
        return QStringLiteral("defs");
    case NodeKind::Anchor:
        return QStringLiteral("a");
    case NodeKind::Switch:
        return QStringLiteral("switch");
    case NodeKind::Animation:
        return QStringLiteral("animation");
    case NodeKind::Circle:
        return QStringLiteral("circle");
    case NodeKind::Ellipse:
        return QStringLiteral("ellipse");
    case NodeKind::Image:
        return QStringLiteral("image");
    case NodeKind::Line:
        return QStringLiteral("line");
    case NodeKind::Path:
        return QStringLiteral("path");
    case NodeKind::Polygon:
        return QStringLiteral("polygon");
    case NodeKind::Polyline:
        return QStringLiteral("polyline");
    case NodeKind::Rect:
        return QStringLiteral("rect");
    case NodeKind::Text:
        return QStringLiteral("text");
    case NodeKind::Use:
        return QStringLiteral("use");
    }
    return QString();
}

QtSvgNode *nodeOf(QCss::StyleSelector::NodePtr node)
{
    // The handle stores a void pointer, so the cast must go back to the very type that went in.
    // handleOf takes a QtSvgNode pointer for that reason: a derived pointer is converted to the
    // base before it is stored.
    return static_cast<QtSvgNode *>(node.ptr);
}

QCss::StyleSelector::NodePtr handleOf(QtSvgNode *node)
{
    QCss::StyleSelector::NodePtr handle;
    handle.ptr = node;
    return handle;
}

bool isIdName(const QString &name)
{
    return name == QLatin1String("id") || name == QLatin1String("xml:id");
}

QString valueText(const QCss::Value &value)
{
    switch (value.type) {
    case QCss::Value::Uri:
        return QStringLiteral("url(") + value.variant.toString() + QLatin1Char(')');
    case QCss::Value::Function: {
        const QStringList parts = value.variant.toStringList();
        // A function value is a pair of name and arguments: "rotate" and "45" become "rotate(45)".
        // Another shape gives a null string.
        if (parts.size() != 2)
            return QString();
        return parts.at(0) + QLatin1Char('(') + parts.at(1) + QLatin1Char(')');
    }
    case QCss::Value::Number:
    case QCss::Value::Percentage:
        return QString::number(value.variant.toDouble());
    case QCss::Value::Color: {
        const QColor color = value.variant.value<QColor>();
        // A valid colour is written as #rrggbb, for instance #ff0000 for pure red; otherwise the
        // text of the variant is passed on.
        return color.isValid() ? color.name() : value.variant.toString();
    }
    default:
        return value.toString();
    }
}

} // namespace

// Answers the engine's questions about SVG nodes; a style sheet sees only
// the element name, id and class of a node.
class QtSvgStyleSelector::Engine : public QCss::StyleSelector
{
public:
    Engine() { nameCaseSensitivity = Qt::CaseInsensitive; }

    bool nodeNameEquals(NodePtr node, const QString &nodeName) const override
    {
        return QString::compare(nodeTypeName(nodeOf(node)), nodeName, Qt::CaseInsensitive) == 0;
    }
    QString attributeValue(NodePtr node, const QCss::AttributeSelector &selector) const override
    {
        const QtSvgNode *n = nodeOf(node);
        if (isIdName(selector.name))
            return n->id();
        // Class selectors such as .a arrive here too, as a test on the attribute named class.
        if (selector.name == QLatin1String("class"))
            return n->className();
        return QString();
    }
    bool hasAttributes(NodePtr node) const override
    {
        const QtSvgNode *n = nodeOf(node);
        // Counts just the two attributes that attributeValue can answer for.
        return !n->id().isEmpty() || !n->className().isEmpty();
    }
    QStringList nodeIds(NodePtr node) const override { return {nodeOf(node)->id()}; }
    QStringList nodeNames(NodePtr node) const override { return {nodeTypeName(nodeOf(node))}; }
    // The document has no parent, so handleOf wraps a null pointer for it, and this test ends the
    // engine's walk up the tree.
    bool isNullNode(NodePtr node) const override { return node.ptr == nullptr; }
    NodePtr parentNode(NodePtr node) const override { return handleOf(nodeOf(node)->parent()); }
    NodePtr previousSiblingNode(NodePtr node) const override
    {
        QtSvgNode *n = nodeOf(node);
        QtSvgNode *parent = n->parent();
        // The cast below is valid only for containers, and this test relies on NodeKind listing
        // them no later than Switch. A container kind placed after Switch would seem to have no
        // siblings; another kind placed before it would be cast wrongly.
        if (!parent || parent->nodeKind() > NodeKind::Switch)
            return handleOf(nullptr);
        return handleOf(static_cast<QtSvgStructureNode *>(parent)->previousSibling(n));
    }
    // Handles are bare pointers into the tree, so a copy is the handle itself and there is nothing
    // to free.
    NodePtr duplicateNode(NodePtr node) const override { return node; }
    void freeNode(NodePtr) const override {}
};

QtSvgStyleSelector::QtSvgStyleSelector()
    : m_engine(std::make_unique<Engine>())
{}

// Defaulted here and not in the header, because unique_ptr can delete an Engine only where the
// class is complete.
QtSvgStyleSelector::~QtSvgStyleSelector() = default;

void QtSvgStyleSelector::addStyleSheet(const QString &css)
{
    QCss::Parser parser(css);
    QCss::StyleSheet sheet;
    // The case rule must agree with the Engine constructor and nodeNameEquals, or a selector RECT
    // would be treated differently in parsing and in matching.
    parser.parse(&sheet, Qt::CaseInsensitive);
    m_engine->styleSheets.append(sheet);
}

bool QtSvgStyleSelector::hasStyleSheets() const
{
    // True after any call of addStyleSheet, even with empty text, since the sheet is appended
    // whatever parse returns.
    return !m_engine->styleSheets.isEmpty();
}

void QtSvgStyleSelector::appendMatchingDeclarations(QtSvgNode *node,
                                                    QXmlAttributes &attributes) const
{
    if (m_engine->styleSheets.isEmpty())
        return;
    const QList<QCss::Declaration> declarations = m_engine->declarationsForNode(handleOf(node));
    for (const QCss::Declaration &declaration : declarations) {
        const QString &name = declaration.d->property;
        // "stroke-dasharray: 5 3" holds two values and is skipped here, while readStyleAttribute
        // keeps such a list as text.
        if (name.isEmpty() || declaration.d->values.size() != 1)
            continue;
        attributes.append(name, QString(), name, valueText(declaration.d->values.constFirst()));
    }
}

// Reads name, colon and value up to the next semicolon, over and over. It stops at the first
// declaration without a colon and keeps those before it: "fill:red;stroke" yields just fill.
void QtSvgStyleSelector::readStyleAttribute(const QString &style, QXmlAttributes &attributes)
{
    QList<QCss::Symbol> symbols;
    QCss::Scanner::scan(QCss::Scanner::preprocess(style), &symbols);
    qsizetype i = 0;
    const qsizetype count = symbols.size();
    auto skipSpace = [&] {
        while (i < count && symbols.at(i).token == QCss::S)
            ++i;
    };
    while (true) {
        skipSpace();
        if (i >= count)
            return;
        const QString name = symbols.at(i++).lexem();
        skipSpace();
        if (i >= count || symbols.at(i).token != QCss::COLON)
            return;
        ++i;
        skipSpace();
        if (i >= count)
            return;
        QString value;
        // Joins the tokens unchanged, spaces and commas included, so a list of values survives
        // whole.
        while (i < count && symbols.at(i).token != QCss::SEMICOLON)
            value += symbols.at(i++).lexem();
        // The last declaration may lack its semicolon, so there may be nothing to step over.
        if (i < count)
            ++i;
        attributes.append(name, QString(), name, value);
    }
}

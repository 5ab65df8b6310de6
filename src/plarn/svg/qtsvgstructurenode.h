#pragma once

#include "qtsvgnode.h"

#include <QSet>

class QtSvgDefs;

// A node that holds children: the document, groups, definitions, anchors
// and switches.
class PLARN_INTERNAL_EXPORT QtSvgStructureNode : public QtSvgNode
{
public:
    explicit QtSvgStructureNode(QtSvgNode *parent = nullptr);
    ~QtSvgStructureNode() override;

    // Union of the children's own bounds, computed once.
    QRectF localBounds() override;
    QRectF mappedBounds(const QTransform &t) override;
    QString linkAt(const QTransform &t, const QPointF &point) override;

    // Takes the child. A definition is only entered under its id, not drawn.
    void addChild(QtSvgNode *child, const QString &id, bool isDefinition = false);
    QtSvgNode *findById(const QString &id) const;
    QtSvgStyleProperty *scopedStyle(const QString &id) const;
    QtSvgNode *previousSibling(const QtSvgNode *child) const;
    const QList<QtSvgNode *> &children() const { return m_children; }

protected:
    void drawChildren(QPainter *painter);

private:
    QList<QtSvgNode *> m_children;
    QHash<QString, QtSvgNode *> m_idTable;
    QList<QtSvgDefs *> m_linkedScopes;
    QRectF m_cachedBounds;
    QList<QtSvgNode *> m_definitions;
};

class PLARN_INTERNAL_EXPORT QtSvgG : public QtSvgStructureNode
{
public:
    using QtSvgStructureNode::QtSvgStructureNode;
    void draw(QPainter *painter) override;
    NodeKind nodeKind() const override { return NodeKind::Group; }
};

class PLARN_INTERNAL_EXPORT QtSvgDefs : public QtSvgStructureNode
{
public:
    using QtSvgStructureNode::QtSvgStructureNode;
    void draw(QPainter *) override {}
    NodeKind nodeKind() const override { return NodeKind::Definitions; }
};

class PLARN_INTERNAL_EXPORT QtSvgAnchor : public QtSvgStructureNode
{
public:
    QtSvgAnchor(QtSvgNode *parent, const QString &href);
    void draw(QPainter *painter) override;
    NodeKind nodeKind() const override { return NodeKind::Anchor; }
    QString href() const { return m_href; }

private:
    QString m_href;
};

// Draws its first visible child whose conditions this renderer meets.
class PLARN_INTERNAL_EXPORT QtSvgSwitch : public QtSvgStructureNode
{
public:
    // The language comes from the default locale at construction.
    explicit QtSvgSwitch(QtSvgNode *parent);
    void draw(QPainter *painter) override;
    NodeKind nodeKind() const override { return NodeKind::Switch; }

    QString systemLanguage() const { return m_systemLanguage; }
    QString systemLanguagePrefix() const { return m_systemLanguagePrefix; }
    static const QSet<QString> &supportedFeatures();
    bool passes(const QtSvgNode *child) const;

private:
    QString m_systemLanguage;
    QString m_systemLanguagePrefix;
};

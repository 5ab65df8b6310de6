#pragma once

#include "qtsvgstyle.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>

class QPainter;
class QtSvgTinyDocument;

// The kinds of node; 0 to 4 hold children. The values 6 and 16 are not used.
enum class NodeKind {
    Document = 0,
    Group = 1,
    Definitions = 2,
    Anchor = 3,
    Switch = 4,
    Animation = 5,
    Circle = 7,
    Ellipse = 8,
    Image = 9,
    Line = 10,
    Path = 11,
    Polygon = 12,
    Polyline = 13,
    Rect = 14,
    Text = 15,
    Use = 17,
};

// The style properties a node applies while it draws: one per kind, and the
// animated transforms in the order added.
struct PLARN_INTERNAL_EXPORT QtSvgStyle
{
    QSvgRefPtr<QtSvgFillStyle> fill;
    QSvgRefPtr<QtSvgFontStyle> font;
    QSvgRefPtr<QtSvgStrokeStyle> stroke;
    QSvgRefPtr<QtSvgSolidColorStyle> solidColor;
    QSvgRefPtr<QtSvgGradientStyle> gradient;
    QSvgRefPtr<QtSvgTransformStyle> transform;
    QSvgRefPtr<QtSvgAnimateColor> animateColor;
    QList<QSvgRefPtr<QtSvgAnimateTransform>> animateTransforms;
    QSvgRefPtr<QtSvgOpacityStyle> opacity;
    QSvgRefPtr<QtSvgClipStyle> clip;

    void apply(QPainter *painter, const QRectF &bounds, QtSvgNode *node);
    void revert(QPainter *painter);
    QtSvgStyleProperty *property(StyleKind kind) const;
};

// A node of a parsed SVG document.
class PLARN_INTERNAL_EXPORT QtSvgNode
{
public:
    explicit QtSvgNode(QtSvgNode *parent = nullptr);
    QtSvgNode(const QtSvgNode &) = delete;
    QtSvgNode &operator=(const QtSvgNode &) = delete;
    virtual ~QtSvgNode();

    virtual void draw(QPainter *painter) = 0;
    virtual NodeKind nodeKind() const = 0;
    // In the node's own coordinates, without its own transform.
    virtual QRectF localBounds();
    // localBounds through the node's own transform, then t.
    virtual QRectF mappedBounds(const QTransform &t);
    virtual bool containsPoint(const QPointF &point);
    // The target of the hyperlink under the point (in the coordinates t maps
    // from), or an empty text.
    virtual QString linkAt(const QTransform &t, const QPointF &point);

    QtSvgNode *parent() const { return m_parent; }
    // Takes a reference on the property.
    void addStyleProperty(QtSvgStyleProperty *property, const QString &id, bool linkOnly = false);
    void applyStyles(QPainter *painter);
    void revertStyles(QPainter *painter);
    QtSvgStyle &styleRecord() { return m_style; }
    QtSvgStyleProperty *inheritedStyle(StyleKind kind) const;
    QtSvgStyleProperty *namedStyle(const QString &id) const;
    QtSvgTinyDocument *ownerDocument() const;
    // The node's own transform and then t.
    QTransform ownTransformThen(const QTransform &t) const;

    // Showing a node shows its hidden ancestors too.
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    void setId(const QString &id) { m_id = id; }
    QString id() const { return m_id; }
    void setClassName(const QString &name) { m_className = name; }
    QString className() const { return m_className; }

    void setRequiredFeatures(const QStringList &list) { m_requiredFeatures = list; }
    QStringList requiredFeatures() const { return m_requiredFeatures; }
    void setRequiredExtensions(const QStringList &list) { m_requiredExtensions = list; }
    QStringList requiredExtensions() const { return m_requiredExtensions; }
    void setSystemLanguages(const QStringList &list) { m_systemLanguages = list; }
    QStringList systemLanguages() const { return m_systemLanguages; }
    void setRequiredFormats(const QStringList &list) { m_requiredFormats = list; }
    QStringList requiredFormats() const { return m_requiredFormats; }
    void setRequiredFonts(const QStringList &list) { m_requiredFonts = list; }
    QStringList requiredFonts() const { return m_requiredFonts; }

private:
    QtSvgStyle m_style;
    QtSvgNode *m_parent;
    QHash<QString, QSvgRefPtr<QtSvgStyleProperty>> m_namedStyles;
    QStringList m_requiredFeatures;
    QStringList m_requiredExtensions;
    QStringList m_systemLanguages;
    QStringList m_requiredFormats;
    QStringList m_requiredFonts;
    bool m_visible = true;
    QString m_id;
    QString m_className;
};

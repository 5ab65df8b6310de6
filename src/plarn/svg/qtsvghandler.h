#pragma once

#include "qtsvgstyle.h"
#include "qtsvgvalues.h"

#include <QColor>
#include <QList>
#include <QXmlDefaultHandler>

#include <memory>

class PLAbstractFontProvider;
class QtSvgNode;
class QtSvgRenderer;
class QtSvgStyleSelector;
class QtSvgText;
class QtSvgTinyDocument;

// Builds the node tree of one SVG document from the events of a SAX reader.
class PLARN_INTERNAL_EXPORT QtSvgHandler : public QXmlDefaultHandler
{
public:
    // Open elements beyond this depth refuse the document: drawing and
    // measuring recurse once per level.
    static constexpr int MaxDepth = 512;
    // Elements of any kind beyond this refuse the document while it is read:
    // a page of millions would hold the thread that reads it for seconds.
    static constexpr int MaxElements = 400000;

    explicit QtSvgHandler(QtSvgRenderer *renderer = nullptr);
    ~QtSvgHandler() override;

    void setFontProvider(PLAbstractFontProvider *provider) { m_fontProvider = provider; }

    QtSvgTinyDocument *document() const { return m_document; }
    // Why the handler refused the document; empty when it did not.
    QString refusal() const { return m_refusal; }
    // The document made more nodes than a page may draw; reading stopped
    // there.
    bool pastDrawingBounds() const { return m_pastDrawingBounds; }
    int animationEnd() const { return m_animationEnd; }
    void raiseAnimationEnd(int end) { m_animationEnd = std::max(m_animationEnd, end); }

    bool startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const QXmlAttributes &attributes) override;
    bool endElement(const QString &namespaceURI, const QString &localName,
                    const QString &qName) override;
    bool characters(const QString &text) override;
    bool processingInstruction(const QString &target, const QString &data) override;
    QString errorString() const override;
    bool fatalError(const QXmlParseException &exception) override;

    // For the attribute and element readers.
    QList<QColor> &colorStack() { return m_colorStack; }
    QList<int> &colorTagStack() { return m_colorTagStack; }
    QtSvgValues::LengthUnit defaultUnit() const { return m_defaultUnit; }
    void setDefaultUnit(QtSvgValues::LengthUnit unit) { m_defaultUnit = unit; }
    QtSvgStyleSelector *selector() const { return m_selector.get(); }
    void setInStyle(bool inStyle) { m_inStyle = inStyle; }
    int whitespaceMode() const
    {
        return m_whitespaceModes.isEmpty() ? 0 : m_whitespaceModes.last();
    }
    // Makes the colour current for the element being read and its content.
    void pushColor(const QColor &color);

private:
    enum Outcome { Unknown = 0, Node = 1, NoNode = 2 };

    void setCurrentStyle(QtSvgStyleProperty *property);
    // False, with the node adopted, once the page holds more nodes than it
    // may draw.
    bool attachOrAdopt(QtSvgNode *node, const QXmlAttributes &attributes);
    void runAttributeSteps(QtSvgNode *node, const QXmlAttributes &attributes);
    QtSvgNode *top() const { return m_nodes.isEmpty() ? nullptr : m_nodes.last(); }

    QtSvgTinyDocument *m_document = nullptr;
    QString m_refusal;
    QList<QtSvgNode *> m_nodes;
    QList<int> m_outcomes;
    QList<int> m_whitespaceModes;
    QSvgRefPtr<QtSvgStyleProperty> m_currentStyle;
    QtSvgValues::LengthUnit m_defaultUnit = QtSvgValues::Px;
    QList<QColor> m_colorStack;
    QList<int> m_colorTagStack;
    bool m_inStyle = false;
    std::unique_ptr<QtSvgStyleSelector> m_selector;
    int m_animationEnd = 0;
    QtSvgRenderer *m_renderer;
    PLAbstractFontProvider *m_fontProvider = nullptr;
    bool m_pastDrawingBounds = false;
    int m_elements = 0;
    qint64 m_treeNodes = 0;
    bool m_colorPushed = false;
    bool m_colorTagRaised = false;
};

// The steps that read presentation attributes, style sheets, paint servers
// and animations into style properties.
namespace QtSvgAttributes {
PLARN_INTERNAL_EXPORT int whitespaceMode(const QXmlAttributes &attributes, int enclosing);
PLARN_INTERNAL_EXPORT void readCoreAttributes(QtSvgNode *node, const QXmlAttributes &attributes);
PLARN_INTERNAL_EXPORT void applyPresentationAttributes(QtSvgNode *node,
                                                       const QXmlAttributes &attributes,
                                                       QtSvgHandler *handler);
PLARN_INTERNAL_EXPORT void applyStyleSheetRules(QtSvgNode *node, QtSvgHandler *handler);
PLARN_INTERNAL_EXPORT void readTextFormat(QtSvgText *text, const QXmlAttributes &attributes,
                                          bool initial, QtSvgHandler *handler);
PLARN_INTERNAL_EXPORT bool readTspan(QtSvgNode *parent, const QXmlAttributes &attributes,
                                     QtSvgHandler *handler);
PLARN_INTERNAL_EXPORT bool readStyleElement(QtSvgNode *parent, const QXmlAttributes &attributes,
                                            QtSvgHandler *handler);
PLARN_INTERNAL_EXPORT bool addClipOutline(const QString &element, QtSvgStyleProperty *current,
                                          const QXmlAttributes &attributes, QtSvgHandler *handler);

PLARN_INTERNAL_EXPORT QtSvgStyleProperty *
makeLinearGradient(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *handler);
PLARN_INTERNAL_EXPORT QtSvgStyleProperty *
makeRadialGradient(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *handler);
PLARN_INTERNAL_EXPORT QtSvgStyleProperty *
makeSolidColor(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *handler);
PLARN_INTERNAL_EXPORT bool readStop(QtSvgStyleProperty *current, const QXmlAttributes &attributes,
                                    QtSvgHandler *handler);
PLARN_INTERNAL_EXPORT bool readAnimateColor(QtSvgNode *parent, const QXmlAttributes &attributes,
                                            QtSvgHandler *handler);
PLARN_INTERNAL_EXPORT bool readAnimateTransform(QtSvgNode *parent, const QXmlAttributes &attributes,
                                                QtSvgHandler *handler);

// The default pen that stroke reading starts from.
PLARN_INTERNAL_EXPORT QPen &defaultPen();
} // namespace QtSvgAttributes

#pragma once

#include "plarn_global.h"

#include <QString>

#include <memory>

class QXmlAttributes;
class QtSvgNode;

// The style sheets of one document and the CSS engine that matches their
// rules to nodes. The engine is Qt's private CSS parser; this class and its
// source file are the only place that uses it.
class PLARN_INTERNAL_EXPORT QtSvgStyleSelector
{
public:
    QtSvgStyleSelector();
    ~QtSvgStyleSelector();
    QtSvgStyleSelector(const QtSvgStyleSelector &) = delete;
    QtSvgStyleSelector &operator=(const QtSvgStyleSelector &) = delete;

    void addStyleSheet(const QString &css);
    bool hasStyleSheets() const;
    // The declarations that match the node, least specific first, as
    // attributes; lists and shorthands are left out.
    void appendMatchingDeclarations(QtSvgNode *node, QXmlAttributes &attributes) const;

    // Appends the declarations of a style attribute.
    static void readStyleAttribute(const QString &style, QXmlAttributes &attributes);

private:
    class Engine;
    std::unique_ptr<Engine> m_engine;
};

// A View with a StyleList built in the test, and nodes that the styles
// apply to.
#pragma once

#include "view/core/auivocabulary.h"
#include "view/core/nodefactory.h"
#include "view/core/view.h"
#include "view/styles/styleregistry.h"

#include <QStringList>
#include <QWidget>

// A View with a StyleList; styles are written as in the runtime's tree,
// "Edit.big:focus fontSize=14 fontFamily=DejaVu_Serif", an underscore in a
// value standing for a blank.
struct Styles
{
    explicit Styles(AUIConnection *connection = nullptr)
        : view(connection)
    {
        list = NodePointer(createNode(&view, nullptr, 1, u"StyleList"));
    }
    ~Styles()
    {
        // The widgets are the test's own.
        for (const NodePointer &node : std::as_const(nodes)) {
            node->setWidget(nullptr);
            node->removeFromTree();
        }
        list->removeFromTree();
    }
    Styles(const Styles &) = delete;
    Styles &operator=(const Styles &) = delete;

    NodePointer add(const QString &spec)
    {
        const QStringList words = spec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        NodePointer style(createNode(&view, list, nextId++, u"Style"));
        style->setAttribute(aui::attr::name, words.first());
        for (const QString &word : words.mid(1)) {
            const qsizetype equals = word.indexOf(QLatin1Char('='));
            addAttribute(style, word.left(equals),
                         word.mid(equals + 1).replace(QLatin1Char('_'), QLatin1Char(' ')));
        }
        return style;
    }
    NodePointer addAttribute(const NodePointer &style, const QString &name, const QString &value)
    {
        NodePointer attribute(createNode(&view, style, nextId++, u"StyleAttribute"));
        attribute->setAttribute(aui::attr::name, name);
        attribute->setAttribute(aui::attr::value, value);
        return attribute;
    }
    // Several styles separated by semicolons.
    void addAll(const QString &specs)
    {
        for (const QString &spec : specs.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            add(spec.trimmed());
    }
    // A node of the tag with the style names and a widget of its own.
    NodePointer node(const char16_t *tag, const QString &classes, QWidget *widget)
    {
        NodePointer created(createNode(&view, nullptr, nextId++, tag));
        if (!classes.isNull())
            created->setAttribute(aui::attr::style, classes);
        created->setWidget(widget);
        nodes.append(created);
        return created;
    }
    StyleRegistry *registry() { return view.styleRegistry(); }

    View view;
    NodePointer list;
    QList<NodePointer> nodes;
    int nextId = 10;
};

// View class of the "Style" element: parses its name into element, class and
// pseudo-states, files itself in the View's style registry and keeps the
// values of its StyleAttribute children by style attribute id.
#pragma once

#include "view/aui/auistyle.h"

#include <QHash>

#include <array>
#include <memory>

class NStyle : public AuiStyle
{
public:
    NStyle(View *view, const NodePointer &parent, int id);
    ~NStyle() override;

    void removing() override;
    void childCreated(const NodePointer &child) override;
    void storeAttribute(const char *name, const QString &value) override;

    // Element, class and pseudo-state mask of the name: "Edit.big:focus",
    // ".big", "Window", "*", ":odd".
    int parseName();
    // Appends the style and its attributes as XML.
    void toXml(QString &text) const;

    const QString &element() const { return m_element; }
    const QString &className() const { return m_className; }
    int stateMask() const { return m_stateMask; }
    bool isRegistered() const { return m_registered; }
    // The style's value of a style attribute; null when it has none.
    const QString *value(int id) const
    {
        // Most look-ups ask for an attribute the style does not set: one
        // bit answers them.
        if (id < 0 || id >= int(m_defined.size()) * 64 ||
            !(m_defined[size_t(id / 64)] & (quint64(1) << (id % 64))))
            return nullptr;
        const auto it = m_attributes->constFind(id);
        return it == m_attributes->constEnd() ? nullptr : &*it;
    }

private:
    QString m_element;
    QString m_className;
    int m_stateMask = 0;
    std::unique_ptr<QHash<int, QString>> m_attributes;
    // A bit per attribute id held in m_attributes.
    std::array<quint64, 2> m_defined{};
    bool m_registered = false;
};

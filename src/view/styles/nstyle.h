// View class of the "Style" element: parses its name into element, class and
// pseudo-states, files itself in the View's style registry and keeps the
// values of its StyleAttribute children by style attribute id.
#pragma once

#include "view/aui/auistyle.h"

#include <QList>
#include <QString>

#include <array>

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
    // Appends the style and its attributes as XML; names and values are not
    // escaped.
    void toXml(QString &text) const;

    const QString &element() const { return m_element; }
    const QString &className() const { return m_className; }
    int stateMask() const { return m_stateMask; }
    bool isRegistered() const { return m_registered; }
    // The style's value of a style attribute; null when it has none.
    const QString *value(int id) const
    {
        if (id < 0 || id >= MaxAttributeId || m_slots[size_t(id)] == NoSlot)
            return nullptr;
        return &m_values.at(m_slots[size_t(id)]);
    }

private:
    QString m_element;
    QString m_className;
    int m_stateMask = 0;
    static constexpr int MaxAttributeId = 128;
    static constexpr quint8 NoSlot = 0xff;

    // The values in the order their ids were first given, and per id the
    // index of its value: a look-up is one array read.
    QList<QString> m_values;
    std::array<quint8, MaxAttributeId> m_slots = emptySlots();
    static constexpr std::array<quint8, MaxAttributeId> emptySlots()
    {
        std::array<quint8, MaxAttributeId> result{};
        result.fill(NoSlot);
        return result;
    }
    bool m_registered = false;
};

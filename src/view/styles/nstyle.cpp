#include "view/styles/nstyle.h"

#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/styles/nstyleattribute.h"
#include "view/styles/styleregistry.h"

#include <QStringList>

NStyle::NStyle(View *view, const NodePointer &parent, int id)
    : AuiStyle(view, parent, id)
{}

NStyle::~NStyle() = default;

void NStyle::storeAttribute(const char *name, const QString &value)
{
    AuiStyle::storeAttribute(name, value);
    if (name != aui::attr::name || m_registered)
        return;
    // Filed once, by its first name; a later name is stored only.
    m_registered = true;
    m_stateMask = parseName();
    if (View *owner = view(); owner && owner->styleRegistry())
        owner->styleRegistry()->addStyle(Shared<NStyle>(this));
}

int NStyle::parseName()
{
    QString text = getName();
    // A double colon is no pseudo-state separator.
    text.replace(QLatin1String("::"), QLatin1String(";;"));
    const QStringList parts = text.split(QLatin1Char(':'));
    qsizetype first = 0;
    if (!text.startsWith(QLatin1Char(':'))) {
        const QStringList selector = parts.first().split(QLatin1Char('.'));
        m_element = selector.first();
        m_element.replace(QLatin1String(";;"), QLatin1String("::"));
        m_className = selector.size() > 1 ? selector.at(1) : QString();
        m_className.replace(QLatin1String(";;"), QLatin1String("::"));
        first = 1;
    }
    int mask = 0;
    for (qsizetype i = first; i < parts.size(); ++i)
        mask |= StyleState::bitOf(parts.at(i));
    return mask;
}

void NStyle::childCreated(const NodePointer &child)
{
    const int id = styleAttributeIdOf(child);
    if (id == StyleAttribute::unknownId || !child || child->tag() != aui::tag::StyleAttribute)
        return;
    StyleRegistry *registry = view() ? view()->styleRegistry() : nullptr;
    const QString &value = child->getValue();
    if (!value.isNull()) {
        if (id >= 0 && id < MaxAttributeId) {
            quint8 &slot = m_slots[size_t(id)];
            if (slot == NoSlot) {
                slot = quint8(m_values.size());
                m_values.append(value);
            } else {
                m_values[slot] = value;
            }
        }
        // Answers cached since the style was filed would miss this value.
        if (m_registered && registry)
            registry->styleAttributesChanged();
    }
    if (registry)
        registry->countAttribute(id);
}

void NStyle::removing()
{
    if (View *owner = view(); owner && owner->styleRegistry())
        owner->styleRegistry()->removeStyle(Shared<NStyle>(this));
    m_values.clear();
    m_slots = emptySlots();
    AuiStyle::removing();
}

void NStyle::toXml(QString &text) const
{
    // Names and values as the runtime sent them, unescaped: the text only
    // goes to the clipboard, for the developer to read.
    text += QStringLiteral("<Style name=\"%1\">\n").arg(getName());
    for (const NodePointer &child : childNodes()) {
        QString name;
        QString value;
        child->getAttribute(name, aui::attr::name);
        child->getAttribute(value, aui::attr::value);
        text += QStringLiteral("    <StyleAttribute name=\"%1\" value=\"%2\"/>\n").arg(name, value);
    }
    text += QLatin1String("</Style>\n");
}

/*
 * Supplies the common behaviour of nodes that sit inside a field and describe how it looks. A new
 * node reports itself to its parent through childCreated(), and the same hook lets it keep its own
 * Completer child until removing() lets go of it. Attribute changes that touch the font raise a
 * flag before they go on to Node. The remaining getters and tests give neutral answers, so a kind
 * of node without a given attribute counts as not having it.
 */
#include "view/decoration.h"

#include "common/defaultvalues.h"
#include "view/auivocabulary.h"

Decoration::Decoration(View *view, const NodePointer &parent, int id, const char *tag)
    : Node(view, parent, id, tag)
{}

Decoration::~Decoration() = default;

void Decoration::setDefaultAttributes()
{
    static const QString one = QStringLiteral("1");
    setAttributeWithoutCheck(aui::attr::gridHeight, one, false);
    setAttributeWithoutCheck(aui::attr::gridWidth, one, false);
}

void Decoration::childCreated(const NodePointer &child)
{
    // The tag is compared with ==, not strcmp, so tags should come from the vocabulary's
    // constants. Other children are ignored, and a later Completer replaces an earlier one.
    if (child && child->tag() == aui::tag::Completer)
        m_completer = child;
}

void Decoration::removing()
{
    // The completer is a child: holding it past removal would keep both alive.
    m_completer = nullptr;
    Node::removing();
}

void Decoration::attributeChanged(const char *name, const QString &value)
{
    // Just marks the font as outdated; nothing is recomputed here, and the change still reaches
    // Node.
    if (name == aui::attr::bold || name == aui::attr::underline || name == aui::attr::fontPitch)
        m_fontChanged = true;
    Node::attributeChanged(name, value);
}

void Decoration::announceToParent()
{
    if (parentNode())
        parentNode()->childCreated(NodePointer(this));
}

bool Decoration::parentIsField() const
{
    // Without a parent the tag is null, which matches none of the three, so the answer is false.
    const char *tag = parentNode() ? parentNode()->tag() : nullptr;
    return tag == aui::tag::FormField || tag == aui::tag::Matrix || tag == aui::tag::TableColumn;
}

void Decoration::copyAttributesTo(const NodePointer &) const {}

QString Decoration::displayText(const QString &value) const
{
    return value;
}

const QString &Decoration::getColor() const
{
    // The result is a reference, so the string behind it must outlive the call; a local could not
    // be returned here.
    return emptyString();
}

bool Decoration::isSetColor() const
{
    return false;
}

bool Decoration::hasColor() const
{
    return false;
}

const QString &Decoration::getPlaceholder() const
{
    return emptyString();
}

bool Decoration::isSetPlaceholder() const
{
    return false;
}

bool Decoration::hasPlaceholder() const
{
    return false;
}

bool Decoration::getReverse() const
{
    return false;
}

const QString &Decoration::getPicture() const
{
    return emptyString();
}

bool Decoration::isSetPicture() const
{
    return false;
}

const QString &Decoration::getJustify() const
{
    return emptyString();
}

bool Decoration::isSetJustify() const
{
    return false;
}

bool Decoration::hasJustify() const
{
    return false;
}

const QString &Decoration::getShift() const
{
    return emptyString();
}

bool Decoration::getAutoNext() const
{
    return false;
}

bool Decoration::getScroll() const
{
    return false;
}

bool Decoration::isSetScroll() const
{
    return false;
}

bool Decoration::hasScroll() const
{
    return false;
}

const QString &Decoration::getCentury() const
{
    return emptyString();
}

bool Decoration::isSetCentury() const
{
    return false;
}

bool Decoration::hasCentury() const
{
    return false;
}

const QString &Decoration::getFormat() const
{
    return emptyString();
}

bool Decoration::isSetFormat() const
{
    return false;
}

bool Decoration::hasFormat() const
{
    return false;
}

int Decoration::getMaxLength() const
{
    // Read this together with isSetMaxLength(): as that is false, 0 means no limit was given, not
    // a limit of zero characters.
    return 0;
}

bool Decoration::isSetMaxLength() const
{
    return false;
}

bool Decoration::hasMaxLength() const
{
    return false;
}

const QString &Decoration::get_TargetType() const
{
    return emptyString();
}

void Decoration::notifyFontPitch() {}

void Decoration::notifyWidth() {}

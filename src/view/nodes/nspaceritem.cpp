#include "view/nodes/nspaceritem.h"

#include "view/core/auivocabulary.h"

#include <QSpacerItem>

#include <utility>

NSpacerItem::~NSpacerItem()
{
    // Only a spacer no layout took is still ours.
    delete m_spacer;
}

QSpacerItem *NSpacerItem::makeSpacer() const
{
    // Expanding along the box; an HBox's spacer keeps its height.
    const NodePointer &parent = parentNode();
    const bool inHBox = parent && parent->tag() == aui::tag::HBox;
    return new QSpacerItem(0, 0, QSizePolicy::Expanding,
                           inHBox ? QSizePolicy::Fixed : QSizePolicy::Expanding);
}

QSpacerItem *NSpacerItem::takeLayoutItem()
{
    if (!m_spacer)
        m_spacer = makeSpacer();
    return std::exchange(m_spacer, nullptr);
}

void NSpacerItem::show()
{
    showWidget();
}

void NSpacerItem::showWidget()
{
    // There is no widget to bring it in: the box places the spacer itself.
    if (const NodePointer &parent = parentNode())
        parent->insertChildWidget(NodePointer(this));
}

void NSpacerItem::createView()
{
    delete m_spacer;
    m_spacer = makeSpacer();
    // The build pass puts a new node's widget into its container; a spacer
    // has none. One the runtime appends to a box already built shows itself,
    // which puts it into the box; the box shows those of its own build.
    const NodePointer &parent = parentNode();
    if (parent && parent->flags().subtreeBuilt && !isHidden())
        show();
}

void NSpacerItem::removing()
{
    // No widget goes with the node to take the spacer out of its box.
    const NodePointer &parent = parentNode();
    if (parent && flags().laidOut)
        parent->removeChildWidget(NodePointer(this));
    AuiSpacerItem::removing();
}

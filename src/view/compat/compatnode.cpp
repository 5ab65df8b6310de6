#include "view/compat/compatnode.h"

#include <QColor>
#include <QPixmap>

CompatNodePrivate::CompatNodePrivate(const NodePointer &owner)
    : m_node(owner)
{}

CompatNodePrivate::~CompatNodePrivate() = default;

QWidget *CompatNodePrivate::layoutWidget() const
{
    return nullptr;
}

void CompatNodePrivate::releaseWidgets() {}

void CompatNodePrivate::afterChildrenBuilt() {}

void CompatNodePrivate::applyColors(const QColor &, const QColor &) {}

void CompatNodePrivate::applyPixmap(const QPixmap &) {}

bool CompatNodePrivate::isModal() const
{
    return false;
}

void CompatNodePrivate::afterSizeChange() {}

CompatNode::~CompatNode() = default;

void CompatNode::deleteCompatPrivate()
{
    delete std::exchange(m_private, nullptr);
}

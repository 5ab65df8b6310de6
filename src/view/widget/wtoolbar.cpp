/*
 * Ties a tool bar to its node and to the nearest WMainWindow above it, found by walking up the
 * parents. That window is told when the tool bar is destroyed, and decides whether its width
 * counts in a size hint.
 */
#include "view/widget/wtoolbar.h"

#include "view/widget/wmainwindow.h"

namespace {

WMainWindow *enclosingMainWindow(const QWidget *widget)
{
    for (QWidget *up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto *main = qobject_cast<WMainWindow *>(up))
            return main;
    }
    return nullptr;
}

} // namespace

WToolBar::WToolBar(QWidget *parent, const NodePointer &node, const QString &position, int kind,
                   bool textShown)
    : QToolBar(parent)
    , m_node(node)
    , m_position(position)
    , m_kind(kind)
    , m_textShown(textShown)
{}

WToolBar::~WToolBar()
{
    if (WMainWindow *main = enclosingMainWindow(this))
        main->removeWToolBar(this);
    // Released only after the call above, during which node() still answers.
    m_node = nullptr;
}

QSize WToolBar::sizeHint() const
{
    QSize hint = QToolBar::sizeHint();
    // Tool bars never widen the size hint of their window.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *main = qobject_cast<WMainWindow *>(up)) {
            // Only the width is dropped, and only while the window works out its own hint.
            if (main->inSizeHint())
                hint.setWidth(0);
            break;
        }
    }
    return hint;
}

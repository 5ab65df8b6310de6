/*
 * Carries out on the actual widget what the button node asks for, with a push button as the base
 * case and the link and command link changing parts of it. createWidget must run first, as it
 * stores the node and widget that the other methods work on; until then they do nothing or return
 * an empty result. Icons take one path: the scale style is read from the node, a pixmap is made to
 * size, and setIcon puts it on the button. Accessible texts are written to the accessibility
 * record just before they are set on the widget.
 */
#include "view/nodes/nbuttonprivate.h"

#include "common/pixmaputils.h"
#include "common/textutils.h"
#include "common/widgetutils.h"
#include "view/actions/acceleratornames.h"
#include "view/actions/actionmanager.h"
#include "view/actions/actionnode.h"
#include "view/actions/ntoolbaritem.h"
#include "view/core/accessibilitylog.h"
#include "view/core/view.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wbuttonlink.h"
#include "view/widget/wcommandlinkbutton.h"
#include "view/widget/wpushbutton.h"

#include <QPixmap>
#include <QSvgRenderer>

namespace {

// A style's side for an icon, bounded: a value of many digits would make a
// pixmap of gigabytes.
constexpr int MaximumIconSide = 1024;

int iconSideOf(const QString &scale)
{
    // A style value of 4096 is cut to 1024. Zero or less passes through, and the callers then
    // leave the size as it was.
    return qMin(toIntIgnoringNonDigits(scale), MaximumIconSide);
}

} // namespace

NButtonPrivate::~NButtonPrivate() = default;

QWidget *NButtonPrivate::createWidget(QWidget *parent, const QString &name, View *view,
                                      const NodePointer &node)
{
    m_node = node;
    m_widget = new WPushButton(parent, name, view, node, false, Qt::AlignJustify);
    return m_widget;
}

void NButtonPrivate::setEnabled(bool enabled)
{
    if (m_widget)
        m_widget->setEnabled(enabled);
}

void NButtonPrivate::setText(const QString &text)
{
    // The cast fails for a widget that is not a WPushButton, and then only the accessible name
    // changes.
    if (auto *button = qobject_cast<WPushButton *>(m_widget))
        button->setText(text);
    updateAccessibleName(text);
}

void NButtonPrivate::setToolTip(const QString &toolTip, const QString &)
{
    if (m_widget)
        m_widget->setToolTip(toolTip);
    updateAccessibleDescription(toolTip);
}

void NButtonPrivate::updateAccessibleName(const QString &text)
{
    if (!m_widget)
        return;
    // An empty text is stored as one space, which updateAccessibleDescription recognises as a
    // missing name.
    const QString shown = text.isEmpty() ? QStringLiteral(" ") : text;
    writeAccessibilityRecord(m_widget, shown, QString(), __FILE__, __LINE__);
    m_widget->setAccessibleName(shown);
}

void NButtonPrivate::updateAccessibleDescription(const QString &text)
{
    if (!m_widget)
        return;
    const QString shown = text.isEmpty() ? QStringLiteral(" ") : text;
    writeAccessibilityRecord(m_widget, QString(), shown, __FILE__, __LINE__);
    m_widget->setAccessibleDescription(shown);
    // An image button with a comment is announced by its comment.
    const QString name = m_widget->accessibleName();
    // The name is replaced only while it is blank, so a name taken from the text survives a later
    // change of the comment.
    if (name.isEmpty() || name == QLatin1String(" ")) {
        writeAccessibilityRecord(m_widget, shown, QString(), __FILE__, __LINE__);
        m_widget->setAccessibleName(shown);
    }
}

void NButtonPrivate::setIcon(const QPixmap &pixmap, const QString &imageName, int pixmapType)
{
    // The icon works on any QAbstractButton, but the image name is passed on only to a
    // WPushButton.
    auto *button = qobject_cast<QAbstractButton *>(m_widget);
    if (!button)
        return;
    button->setIcon(QIcon(pixmap));
    setButtonIconSize(button, pixmap);
    if (auto *push = qobject_cast<WPushButton *>(m_widget))
        push->setImageName(imageName, Node::pixmapType(pixmapType));
}

QString NButtonPrivate::scaleIconStyle() const
{
    QString value;
    if (m_node) {
        // -1 lets the node take the state from its widget, so a disabled button can have a
        // different icon scale.
        int state = -1;
        m_node->styleAttribute(value, StyleAttribute::scaleIcon, &state);
    }
    return value;
}

void NButtonPrivate::setScaledIcon(const QPixmap &pixmap, const QString &imageName, int pixmapType)
{
    const QString scale = scaleIconStyle();
    QPixmap shown = pixmap;
    // A true value fits the icon to the button's height hint, and a number such as "32" asks for
    // 32 by 32. An empty or false value, or a number that is not above 0, keeps the pixmap as it
    // came.
    if (isTrueString(scale)) {
        shown = scalePixmapToHeight(pixmap, buttonHeightHint(m_widget), true);
    } else if (!scale.isEmpty() && !isFalseString(scale)) {
        const int n = iconSideOf(scale);
        if (n > 0)
            shown = scalePixmapToSize(pixmap, n, n, true, false);
    }
    setIcon(shown, imageName, pixmapType);
}

void NButtonPrivate::setSVG(QSvgRenderer *renderer, const QString &imageName, int pixmapType)
{
    if (!renderer)
        return;
    const QString scale = scaleIconStyle();
    QSize size = renderer->defaultSize();
    // A glyph with no scale, or a false one, is sized by the button's height hint and not by its
    // default size. With a default size of 48 by 48, an unset scale gives 48 by 48 for an ordinary
    // SVG but a square of the hint's height for a glyph. A scale of "16" gives 16 by 16 for both.
    const bool glyph = pixmapType == Node::PIXMAPTYPETTF;
    if (isTrueString(scale) || (glyph && (scale.isEmpty() || isFalseString(scale)))) {
        const int side = buttonHeightHint(m_widget);
        size = QSize(side, side);
    } else if (!scale.isEmpty() && !isFalseString(scale)) {
        const int n = iconSideOf(scale);
        if (n > 0)
            size = QSize(n, n);
    }
    setIcon(svgToPixmap(renderer, size.width(), size.height(), false, true), imageName, pixmapType);
}

void NButtonPrivate::setFlat(bool flat)
{
    if (auto *button = qobject_cast<QPushButton *>(m_widget))
        button->setFlat(flat);
}

bool NButtonPrivate::isEnabled() const
{
    return m_widget && m_widget->isEnabled();
}

bool NButtonPrivate::hasFocus() const
{
    return m_widget && m_widget->hasFocus();
}

bool NButtonPrivate::hasBeenShown() const
{
    // A widget of another kind yields false here, so the subclasses answer for themselves.
    auto *button = qobject_cast<WPushButton *>(m_widget);
    return button && button->hasAlreadyBeenShown();
}

void NButtonPrivate::setFixedSizeDependsOnImage(bool on)
{
    if (auto *button = qobject_cast<WPushButton *>(m_widget))
        button->setFixedSizeDependsOnImage(on);
}

void NButtonPrivate::updateDefault(const QString &name)
{
    auto *button = qobject_cast<WPushButton *>(m_widget);
    View *owner = m_node ? m_node->view() : nullptr;
    if (!button || !owner)
        return;
    ActionManager *actions = owner->actionManager();
    const NodePointer window = m_node->window();
    // Any of the three lookups may find nothing. The test that action is set keeps an unknown name
    // from matching a missing Enter or Return action, as two null pointers would compare equal.
    const ActionNodePointer action = actions->findAction(name, window);
    const ActionNodePointer enter =
        actions->findActionByAccelerator(canonicalAcceleratorName(QStringLiteral("enter")), window);
    const ActionNodePointer ret = actions->findActionByAccelerator(
        canonicalAcceleratorName(QStringLiteral("return")), window);
    // The default flag follows the action: it goes once the action is no
    // longer the Return or Enter one.
    const bool isDefault = action && (action == enter || action == ret);
    button->setDefault(isDefault);
    // An auto-default button still acts as the dialog's default while it has the focus.
    if (!isDefault)
        button->setAutoDefault(true);
    updateAccessibleName(name);
}

void NButtonPrivate::setStyleSheet(const QString &sheet)
{
    if (m_widget)
        m_widget->setStyleSheet(sheet);
}

QString NButtonPrivate::styleSheet() const
{
    return m_widget ? m_widget->styleSheet() : QString();
}

bool NButtonPrivate::acceptsStyle(QWidget *, int) const
{
    return true;
}

// --- link ---

QWidget *NButtonPrivateLink::createWidget(QWidget *parent, const QString &name, View *view,
                                          const NodePointer &node)
{
    m_node = node;
    auto *link = new WButtonLink(parent, name, view, node);
    // The link starts enabled and without text; the node sends the real text after the widget has
    // been made.
    link->setLinkEnabled(true);
    link->setLinkText(QString());
    m_widget = link;
    return link;
}

void NButtonPrivateLink::setEnabled(bool enabled)
{
    if (auto *link = qobject_cast<WButtonLink *>(m_widget)) {
        // The state must change before the text is set again, so that setLinkText runs under the
        // new state.
        link->setLinkEnabled(enabled);
        link->setLinkText(link->linkText());
    }
}

void NButtonPrivateLink::setText(const QString &text)
{
    if (auto *link = qobject_cast<WButtonLink *>(m_widget))
        link->setLinkText(text);
}

bool NButtonPrivateLink::isEnabled() const
{
    // This reads the same flag that setEnabled writes. The node compares against it to decide
    // whether a restyle is due.
    auto *link = qobject_cast<WButtonLink *>(m_widget);
    return link && link->isLinkEnabled();
}

// --- command link ---

QWidget *NButtonPrivateCommandLink::createWidget(QWidget *parent, const QString &name, View *,
                                                 const NodePointer &node)
{
    m_node = node;
    m_widget = new WCommandLinkButton(parent, name, node);
    return m_widget;
}

void NButtonPrivateCommandLink::setText(const QString &text)
{
    // Line breaks become spaces, so "Save\nall" is shown as "Save all".
    if (auto *button = qobject_cast<WCommandLinkButton *>(m_widget))
        button->setText(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

void NButtonPrivateCommandLink::setToolTip(const QString &toolTip, const QString &comment)
{
    // The tooltip may carry an accelerator while the description gets the bare comment: "Save
    // (F2)" in one and "Save" in the other.
    NButtonPrivate::setToolTip(toolTip, comment);
    if (auto *button = qobject_cast<WCommandLinkButton *>(m_widget))
        button->setDescription(comment);
}

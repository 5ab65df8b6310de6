/*
 * Raises a tool button's size hint to the height the style gives a push button with the same icon
 * and text. The contents are measured by hand, passed to the style as a push button, and only the
 * resulting height is compared with the tool button's own hint; the width stays as it was.
 */
#include "view/widget/wtoolbarbutton.h"

#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>

WToolBarButton::WToolBarButton(QWidget *parent, const QString &name)
    : WToolButton(parent, name)
{}

QSize WToolBarButton::sizeHint() const
{
    ensurePolished();
    QStyleOptionToolButton tool;
    initStyleOption(&tool);
    QStyleOptionButton push;
    push.state = tool.state;
    push.direction = tool.direction;
    push.rect = tool.rect;
    push.fontMetrics = tool.fontMetrics;
    push.palette = tool.palette;
    push.icon = tool.icon;
    push.iconSize = tool.iconSize;
    push.text = tool.text;

    const Qt::ToolButtonStyle buttonStyle = toolButtonStyle();
    int w = 0;
    int h = 0;
    if (buttonStyle != Qt::ToolButtonTextOnly) {
        w = tool.iconSize.width();
        h = tool.iconSize.height();
    }
    if (buttonStyle != Qt::ToolButtonIconOnly) {
        const QFontMetrics metrics(font());
        QSize textSize = metrics.size(Qt::TextShowMnemonic, text());
        textSize.setWidth(textSize.width() + 2 * metrics.horizontalAdvance(QLatin1Char(' ')));
        if (buttonStyle == Qt::ToolButtonTextUnderIcon) {
            // Stacked contents add up: a 16 pixel icon over a 15 pixel text gives 16 + 15 + 4 =
            // 35. Side by side the higher one counts, here 16.
            h += textSize.height() + 4;
            w = qMax(w, textSize.width());
        } else if (buttonStyle == Qt::ToolButtonTextBesideIcon) {
            w += textSize.width() + 4;
            h = qMax(h, textSize.height());
        } else {
            w = textSize.width();
            h = textSize.height();
        }
    }
    push.rect.setSize(QSize(w, h));
    // The menu part widens the contents only; it reaches the hint just as far as the style lets
    // width affect height.
    if (popupMode() == QToolButton::MenuButtonPopup)
        w += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &push, this);
    const int pushHeight =
        style()->sizeFromContents(QStyle::CT_PushButton, &push, QSize(w, h), this).height();
    QSize hint = WToolButton::sizeHint();
    if (hint.height() < pushHeight)
        hint.setHeight(pushHeight);
    return hint;
}

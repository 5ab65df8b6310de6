#include "view/widget/wgroupbox.h"

#include "view/core/view.h"

#include <QGridLayout>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QVBoxLayout>

namespace {

bool titleCentredOnFrame(const QWidget *widget)
{
    const int alignment =
        widget->style()->styleHint(QStyle::SH_GroupBox_TextLabelVerticalAlignment, nullptr, widget);
    return alignment & Qt::AlignVCenter;
}

bool titleOnTop(const QWidget *widget)
{
    const int alignment =
        widget->style()->styleHint(QStyle::SH_GroupBox_TextLabelVerticalAlignment, nullptr, widget);
    return alignment & Qt::AlignTop;
}

} // namespace

WGroupBox::WGroupBox(QWidget *parent, const QString &name, View *view, const QString &spacingMode)
    : QGroupBox(parent)
    , m_view(view)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    if (spacingMode.contains(QLatin1String("minimal"), Qt::CaseInsensitive)) {
        layout->setContentsMargins(1, 1, 1, 1);
    } else if (!spacingMode.contains(QLatin1String("system"), Qt::CaseInsensitive)) {
        const QMargins defaults = layout->contentsMargins();
        layout->setContentsMargins(defaults.left(), 3, defaults.right(), defaults.bottom());
    }
    adjustTitleSpace(title());
}

void WGroupBox::adjustTitleSpace(const QString &text)
{
    if (titleCentredOnFrame(this)) {
        QLayout *own = layout();
        QLayout *frameLayout = parentWidget() ? parentWidget()->layout() : nullptr;
        const auto grow = [](QLayout *target, int amount) {
            if (!target)
                return;
            QMargins margins = target->contentsMargins();
            margins.setTop(margins.top() + amount);
            target->setContentsMargins(margins);
        };
        if (text.isEmpty() && m_titleOffset == -1) {
            m_titleOffset = fontMetrics().height();
            grow(frameLayout, m_titleOffset / 2);
            grow(own, m_titleOffset / 2 + m_titleOffset % 2);
        } else if (!text.isEmpty() && m_titleOffset > 0) {
            grow(frameLayout, -(m_titleOffset / 2));
            grow(own, -(m_titleOffset / 2 + m_titleOffset % 2));
            m_titleOffset = -1;
        }
    } else if (titleOnTop(this) && text.isEmpty()) {
        setTitle(QStringLiteral(" "));
    }
}

QString WGroupBox::paletteForegroundColor() const
{
    return palette().color(foregroundRole()).name();
}

QString WGroupBox::paletteBackgroundColor() const
{
    return palette().color(backgroundRole()).name();
}

void WGroupBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    if (m_titleColor.isValid())
        option.textColor = m_titleColor;
    m_paintedTitleColor = option.textColor;
    if (m_borderMode != BorderNone) {
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
        return;
    }
    const QRect label =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    if (!(option.subControls & QStyle::SC_GroupBoxLabel) || option.text.isEmpty())
        return;
    if (option.textColor.isValid())
        painter.setPen(option.textColor);
    int flags = int(option.textAlignment) | Qt::AlignHCenter | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    style()->drawItemText(&painter, label, flags, option.palette, isEnabled(), option.text,
                          m_titleColor.isValid() ? QPalette::NoRole : QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = label;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

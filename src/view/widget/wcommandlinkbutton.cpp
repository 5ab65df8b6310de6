#include "view/widget/wcommandlinkbutton.h"

#include "view/core/accessibilitylog.h"

#include <QStyle>
#include <QTextLayout>

#include <cmath>

WCommandLinkButton::WCommandLinkButton(QWidget *parent, const QString &name,
                                       const NodePointer &node)
    : QCommandLinkButton(parent)
    , m_node(node)
{
    setObjectName(name);
    if (node) {
        setAccessibleName(node->hasTag() ? node->getTag() : QString());
        setAccessibleDescription(node->hasComment() ? node->getComment() : QString());
        writeAccessibilityRecord(this, accessibleName(), accessibleDescription(), __FILE__,
                                 __LINE__);
    }
}

WCommandLinkButton::~WCommandLinkButton() = default;

QSize WCommandLinkButton::sizeHint() const
{
    const QSize own = QCommandLinkButton::sizeHint();
    QFont titleFont = font();
    if (style()->inherits("MOXVistaStyle")) {
        titleFont.setPointSizeF(12);
    } else {
        titleFont.setWeight(QFont::Bold);
        titleFont.setPointSizeF(9);
    }
    QFont descriptionFont = font();
    descriptionFont.setPointSizeF(9);
    const QStringList titleLines = text().split(QLatin1Char('\n'));
    const QStringList descriptionLines = description().split(QLatin1Char('\n'));
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics descriptionMetrics(descriptionFont);
    int textWidth = 0;
    for (const QString &line : titleLines)
        textWidth = qMax(textWidth, titleMetrics.horizontalAdvance(line));
    for (const QString &line : descriptionLines)
        textWidth = qMax(textWidth, descriptionMetrics.horizontalAdvance(line));
    const int iconWidth = icon().actualSize(iconSize()).width();
    const int width = qMax(own.width(), textWidth + iconWidth + 17);
    int descriptionHeight = 0;
    if (!description().isEmpty()) {
        QTextLayout layout(description(), descriptionFont);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textWidth);
            height += line.height();
        }
        layout.endLayout();
        descriptionHeight = int(std::lround(height));
    }
    const int floor = description().isEmpty() ? 41 : 60;
    const int height =
        qMax(floor, titleMetrics.height() * int(titleLines.size()) + descriptionHeight + 14);
    return QSize(width, height);
}

QSize WCommandLinkButton::minimumSizeHint() const
{
    return sizeHint();
}

#include "view/widget/wbuttoneditbutton.h"

#include "common/pixmaputils.h"
#include "common/textutils.h"
#include "common/widgetutils.h"
#include "common/wttfsvgrenderer.h"
#include "view/actions/ntoolbaritem.h"
#include "view/fields/fwidget.h"
#include "view/styles/styleregistry.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QSvgRenderer>

WButtonEditButton::WButtonEditButton(QWidget *parent, const QString &name, FWidget *controller)
    : WToolButton(parent, name)
    , m_controller(controller)
{
    if (!controller)
        return;
    const QString scale = controller->styleValue(StyleAttribute::scaleIcon);
    if (!scale.isEmpty() && !isFalseString(scale))
        m_iconSize = toIntIgnoringNonDigits(scale);
    m_scaleToHeight = isTrueString(scale);
}

WButtonEditButton::~WButtonEditButton() = default;

void WButtonEditButton::followFieldHeight()
{
    m_scaleToHeight = true;
    m_iconSize = 0;
}

QSize WButtonEditButton::sizeHint() const
{
    return minimumSizeHint();
}

QSize WButtonEditButton::minimumSizeHint() const
{
    QSize size;
    if (icon().isNull()) {
        QStyleOptionToolButton option;
        option.initFrom(this);
        size = style()->sizeFromContents(QStyle::CT_ToolButton, &option, QSize(16, 10), this);
    } else {
        size = WToolButton::sizeHint();
    }
    size = size.expandedTo(QSize(16, 16));
    if (m_scaleToHeight || (m_glyph && m_iconSize == 0)) {
        // The height of the field's line edit, from its own font: the box
        // around it, and the width of the field, would ask this button.
        int height = 1;
        if (const QLineEdit *edit = m_controller ? m_controller->lineEdit() : nullptr)
            height = qMax(1, edit->QLineEdit::sizeHint().height());
        size.scale(32767, height, Qt::KeepAspectRatio);
    }
    return size;
}

void WButtonEditButton::setPixmap(const QPixmap &pixmap)
{
    m_glyph = false;
    QPixmap shown = pixmap;
    if (m_scaleToHeight) {
        const QSize hint = sizeHint();
        const QSize size = pixmap.deviceIndependentSize().toSize();
        if (hint.width() < size.width() || hint.height() < size.height())
            shown = scalePixmapToHeight(pixmap, hint.height(), false);
    } else if (m_iconSize > 0) {
        shown = scalePixmapToSize(pixmap, m_iconSize, m_iconSize, true, false);
    }
    WToolButton::setPixmap(shown);
}

void WButtonEditButton::setSVG(QSvgRenderer *renderer, Node::pixmapType type)
{
    if (!renderer)
        return;
    m_glyph = type == Node::PIXMAPTYPETTF;
    QSize size = renderer->defaultSize();
    if (m_scaleToHeight || (m_glyph && m_iconSize == 0)) {
        const int side = buttonHeightHint(this);
        size = QSize(side, side);
    } else if (m_iconSize > 0) {
        size = QSize(m_iconSize, m_iconSize);
    }
    const QPixmap pixmap = svgToPixmap(renderer, size.width(), size.height(), false, true);
    setIcon(QIcon(pixmap));
    const qreal ratio = pixmap.devicePixelRatio();
    setIconSize(ratio != 1.0 ? (QSizeF(pixmap.size()) / ratio).toSize() : pixmap.size());
    setPixmapPixelRatio(ratio);
}

void WButtonEditButton::setSVG(const QByteArray &data, Node::pixmapType type)
{
    QSvgRenderer renderer(data);
    setSVG(&renderer, type);
}

void WButtonEditButton::setSVG(const QString &file, const QString &name, Node::pixmapType type,
                               Node *node)
{
    WTTFSvgRenderer renderer(file, name, node);
    setSVG(&renderer, type);
}

#include "view/widget/wimagedelegate.h"

#include "common/pixmaputils.h"
#include "view/actions/actionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/decoration.h"
#include "view/fields/nimage.h"
#include "view/tables/tableprivateitemview.h"
#include "view/widget/wtablemodel.h"

#include <QApplication>
#include <QPainter>

namespace {

QString attribute(const Node *node, const char *name)
{
    QString value;
    if (node)
        node->getAttribute(value, name);
    return value;
}

} // namespace

bool WImageDelegate::isClickable() const
{
    return m_decoration && m_decoration->isAttributeSet(aui::attr::action) &&
           !attribute(m_decoration.get(), aui::attr::action).isEmpty();
}

void WImageDelegate::triggerAction(const DecorationPointer &image)
{
    if (!image || attribute(image.get(), aui::attr::actionActive).toInt() == 0)
        return;
    // The image's own rule: only an action node is performed.
    if (auto *node = dynamic_cast<NImage *>(image.get()))
        node->triggerAction();
}

void WImageDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    if (isOutsideBuffer(index))
        return;
    const QStyleOptionViewItem opt = cellOption(option, index);
    painter->save();
    const bool dragLook =
        m_strategy && m_strategy->testViewFlag(TablePrivateItemView::dragRunning) &&
        (opt.state & QStyle::State_Enabled) && (opt.state & QStyle::State_Selected);
    if (!dragLook)
        drawBackground(painter, opt, index);
    WTableItem *cell = nullptr;
    if (!hasCellData(index, &cell) || !cell) {
        painter->restore();
        return;
    }
    const QColor frame = QApplication::palette().color(QPalette::Inactive, QPalette::Window);
    const bool clickable = isClickable();
    const bool active = attribute(m_decoration.get(), aui::attr::actionActive).toInt() != 0;
    const bool pressed = cell->pressed;
    if (clickable && (!active || pressed))
        painter->setOpacity(0.6);
    const int w = opt.rect.width() - 2;
    const int h = opt.rect.height() - 2;
    QPixmap picture;
    if (cell->testFlag(WTableItem::hasSvg) && cell->svgRenderer) {
        picture = svgToPixmap(cell->svgRenderer, w, h, true, true);
    } else if (cell->testFlag(WTableItem::hasPixmap) && !cell->pixmap.isNull()) {
        picture = cell->pixmap;
        if (attribute(m_decoration.get(), aui::attr::autoScale) == QLatin1String("1"))
            picture = scalePixmapToSize(picture, w, h, false, true);
    }
    const bool pressedLook = pressed && clickable && active;
    if (!picture.isNull()) {
        const int shift = pressedLook ? 1 : 0;
        const qreal ratio = picture.devicePixelRatio() > 0 ? picture.devicePixelRatio() : 1;
        const int width = int(picture.width() / ratio);
        const int height = int(picture.height() / ratio);
        const QRect target(opt.rect.left() + (opt.rect.width() - width) / 2 + shift,
                           opt.rect.top() + (opt.rect.height() - height) / 2 + shift,
                           picture.width(), picture.height());
        drawDecoration(painter, opt, target, picture);
    }
    if (pressedLook) {
        painter->setOpacity(1);
        painter->setPen(QPen(frame, 1));
        painter->drawRect(opt.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

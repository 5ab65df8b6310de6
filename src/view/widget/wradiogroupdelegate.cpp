#include "view/widget/wradiogroupdelegate.h"

#include "common/widgetutils.h"
#include "view/core/auivocabulary.h"
#include "view/fields/decoration.h"
#include "view/fields/fwidget.h"
#include "view/fields/nvalue.h"
#include "view/tables/tableprivateitemview.h"
#include "view/widget/wbuttongroup.h"
#include "view/widget/wtablemodel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

bool isDragLook(const TablePrivateItemView *strategy, const QStyleOptionViewItem &option)
{
    return strategy && strategy->testViewFlag(TablePrivateItemView::dragRunning) &&
           (option.state & QStyle::State_Enabled) && (option.state & QStyle::State_Selected);
}

QString valueText(const NodePointer &value)
{
    QString text;
    if (value)
        value->getAttribute(text, aui::attr::value);
    return text;
}

QList<NodePointer> itemsOf(const DecorationPointer &decoration)
{
    QList<NodePointer> items;
    if (!decoration)
        return items;
    for (const NodePointer &child : decoration->childNodes()) {
        if (child->tag() == aui::tag::Item)
            items.append(child);
    }
    return items;
}

} // namespace

void WRadioGroupDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    if (isOutsideBuffer(index))
        return;
    const QStyleOptionViewItem opt = cellOption(option, index);
    const bool dragLook = isDragLook(m_strategy, opt);
    if (!dragLook)
        drawBackground(painter, opt, index);
    if (!hasCellData(index))
        return;
    auto *model = qobject_cast<const WTableModel *>(index.model());
    const NodePointer value = model ? model->valueNode(index, false) : NodePointer();
    FWidget *controller = ensurePaintController(value, m_decoration, true);
    auto *group = controller ? qobject_cast<WButtonGroup *>(controller->widget()) : nullptr;
    if (!group)
        return;
    group->adjustSize();
    group->setFixedSize(group->sizeHint());
    group->group()->setExclusive(false);
    sendResizeEvents(group, true);
    QString background = QStringLiteral("dnd");
    QString foreground = background;
    if (!dragLook) {
        const bool selected = opt.showDecorationSelected && (opt.state & QStyle::State_Selected);
        const auto [back, fore] =
            applyCellColors(opt.palette, selected, opt.state & QStyle::State_Enabled,
                            opt.state & QStyle::State_Active, index, group);
        background = back.name();
        foreground = fore.name();
    }
    const QPoint press = m_strategy ? m_strategy->editorPressPosition() : QPoint();
    const QPoint relative = press - opt.rect.topLeft();
    const QModelIndex under = m_strategy ? m_strategy->editorIndexAt(press) : QModelIndex();
    const QString text = valueText(value);
    const QList<NodePointer> items = itemsOf(m_decoration);
    const QList<QAbstractButton *> buttons = group->group()->buttons();
    QString digits;
    int hovered = -1;
    for (int i = 0; i < buttons.size(); ++i) {
        QAbstractButton *button = buttons.at(i);
        QString name;
        if (i < items.size())
            items.at(i)->getAttribute(name, aui::attr::name);
        button->setChecked(i < items.size() && name == text);
        button->setProperty("_q_stylestate", group->property("_q_stylestate").toInt());
        digits += button->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        if (relative != QPoint(0, 0)) {
            const bool over =
                under == index &&
                button->geometry().contains(button->parentWidget()->mapFrom(group, relative));
            button->setAttribute(Qt::WA_UnderMouse, over);
            if (over)
                hovered = i;
        }
    }
    const auto *cellValue = dynamic_cast<const NValue *>(value.get());
    const QString key =
        QString::number(group->isEnabled() ? 1 : 0) +
        QString::number(cellValue && cellValue->isEvenRow() ? 1 : 0) + QString::number(hovered) +
        digits + background + foreground + QLatin1Char('|') + opt.font.key() + QLatin1Char('|') +
        QString::number(group->width()) + QLatin1Char('x') + QString::number(group->height());
    auto found = m_pixmapCache.constFind(key);
    if (found == m_pixmapCache.constEnd()) {
        group->setWindowFlags(Qt::SplashScreen);
        group->setFont(index.data(Qt::FontRole).value<QFont>());
        if (dragLook) {
            QPalette palette = group->palette();
            palette.setBrush(QPalette::Window, Qt::transparent);
            palette.setBrush(QPalette::WindowText, Qt::black);
            group->setPalette(palette);
        }
        found = m_pixmapCache.insert(key, group->grab());
    }
    const QPixmap &picture = *found;
    const QSize logical = (QSizeF(picture.size()) / picture.devicePixelRatio()).toSize();
    const QRect target(opt.rect.topLeft(), logical);
    if (dragLook) {
        const QPainter::CompositionMode before = painter->compositionMode();
        painter->setCompositionMode(QPainter::CompositionMode_Darken);
        painter->drawPixmap(target, picture);
        painter->setCompositionMode(before);
    } else {
        painter->drawPixmap(target, picture);
    }
}

void WRadioGroupDelegate::setEditorData(QWidget *editor, const QModelIndex &) const
{
    auto *group = qobject_cast<WButtonGroup *>(editor);
    if (!group)
        return;
    sendResizeEvents(group, true);
    const QList<QAbstractButton *> buttons = group->group()->buttons();
    for (QAbstractButton *button : buttons)
        replayPendingPress(button);
}

void WRipRADIODelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    if (isOutsideBuffer(index))
        return;
    if (!hasCellData(index)) {
        drawBackground(painter, option, index);
        return;
    }
    auto *model = qobject_cast<const WTableModel *>(index.model());
    const NodePointer value = model ? model->valueNode(index, false) : NodePointer();
    FWidget *controller = ensurePaintController(value, m_decoration, true);
    auto *group = controller ? qobject_cast<WButtonGroup *>(controller->widget()) : nullptr;
    if (!group)
        return;
    group->setFixedSize(option.rect.size());
    group->group()->setExclusive(true);
    sendResizeEvents(group, true);
    applyCellColors(
        option.palette, option.showDecorationSelected && (option.state & QStyle::State_Selected),
        option.state & QStyle::State_Enabled, option.state & QStyle::State_Active, index, group);
    const QPoint press = m_strategy ? m_strategy->editorPressPosition() : QPoint();
    const QPoint relative = press - option.rect.topLeft();
    const QString text = valueText(value);
    const QList<QAbstractButton *> buttons = group->group()->buttons();
    for (QAbstractButton *button : buttons) {
        controller->updateAttribute(aui::attr::value, text);
        if (relative == QPoint(0, 0))
            continue;
        button->setAttribute(Qt::WA_UnderMouse);
        QMouseEvent move(QEvent::MouseMove, QPointF(button->mapFrom(group, relative)),
                         QPointF(button->mapToGlobal(button->mapFrom(group, relative))),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier,
                         QPointingDevice::primaryPointingDevice());
        QCoreApplication::sendEvent(button, &move);
    }
    group->setWindowFlags(Qt::SplashScreen);
    painter->drawPixmap(option.rect, group->grab());
}

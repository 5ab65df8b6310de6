/*
 * Paints the cells of html text columns by rendering a label into each cell, and leaves columns of
 * other formats to WItemDelegate. Each paint fills the label from the cell's model data; for the
 * cell the strategy names as its pressedEditorIndex, a second, live label is filled the same way,
 * laid over the cell and shown. That live label is created on demand, kept in mouseOverLabel and
 * reused for later cells until it is destroyed, when a slot clears the pointer.
 */
#include "view/widget/wlabeldelegate.h"

#include "view/core/auivocabulary.h"
#include "view/fields/decoration.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/styles/styleregistry.h"
#include "view/tables/tableprivateitemview.h"
#include "view/widget/wlabel.h"
#include "view/widget/wtablemodel.h"

#include <QAbstractItemView>

namespace {

bool isHtmlColumn(const DecorationPointer &decoration)
{
    if (!decoration)
        return false;
    QString format;
    int state = 0;
    decoration->styleAttribute(format, StyleAttribute::textFormat, &state);
    return format == QLatin1String("html");
}

} // namespace

void WLabelDelegate::prepareLabel(WLabel *label, const QModelIndex &index,
                                  const QStyleOptionViewItem &option,
                                  const NodePointer &value) const
{
    if (!label)
        return;
    label->setFixedSize(option.rect.size());
    QString text;
    // Without a value node the label keeps the text and font it had; only its size and colors
    // follow the cell.
    if (value) {
        value->getAttribute(text, aui::attr::value);
        label->setText(text);
        label->setFont(index.data(Qt::FontRole).value<QFont>());
        value->applyStyle();
    }
    applyCellColors(
        option.palette, option.showDecorationSelected && (option.state & QStyle::State_Selected),
        option.state & QStyle::State_Enabled, option.state & QStyle::State_Active, index, label);
}

WLabel *WLabelDelegate::ensureMouseOverLabel(const QModelIndex &index) const
{
    QWidget *viewport = m_strategy ? m_strategy->itemViewport(index) : nullptr;
    if (!viewport)
        return nullptr;
    if (!mouseOverLabel) {
        // The method is const because paint is, but the connections need a receiver that is not.
        auto *self = const_cast<WLabelDelegate *>(this);
        mouseOverLabel =
            new WLabel(viewport, QStringLiteral("TABLE_MOUSEOVER_LABEL"), paintController());
        mouseOverLabel->setObjectName(QStringLiteral("TABLE_MOUSEOVER_LABEL"));
        // The string form finds viewportLeave at run time, since the static type here is only
        // QWidget.
        if (QWidget *own = m_strategy->widget())
            connect(own, SIGNAL(viewportLeave()), mouseOverLabel, SLOT(checkHide()));
        // The label is a child of the viewport and can be deleted with it; the slot then clears
        // the pointer, and the next hover makes a new label.
        connect(mouseOverLabel, &QObject::destroyed, self,
                &WLabelDelegate::mouseOverEditorDestroyed);
        m_strategy->connectMouseOverEditor(self);
        mouseOverLabel->checkHide();
        mouseOverLabel->setTextFormat(Qt::RichText);
        mouseOverLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // External links open through the label's own scheme check, not
        // straight through the desktop.
    }
    // The geometry set in paint is relative to the parent, so the label has to sit in the viewport
    // of its own cell. setParent also hides a widget, which is why paint calls show afterwards.
    if (mouseOverLabel->parentWidget() != viewport)
        mouseOverLabel->setParent(viewport);
    return mouseOverLabel;
}

void WLabelDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    if (isOutsideBuffer(index))
        return;
    if (!isHtmlColumn(m_decoration)) {
        WItemDelegate::paint(painter, option, index);
        return;
    }
    const QStyleOptionViewItem opt = cellOption(option, index);
    if (!hasCellData(index)) {
        drawBackground(painter, opt, index);
        return;
    }
    const bool hovered = m_strategy && m_strategy->pressedEditorIndex() == index;
    auto *model = qobject_cast<const WTableModel *>(index.model());
    const NodePointer value = model ? model->valueNode(index, false) : NodePointer();
    FWidget *controller = ensurePaintController(value, m_decoration, true);
    auto *label = controller ? qobject_cast<WLabel *>(controller->widget()) : nullptr;
    if (!label)
        return;
    prepareLabel(label, index, opt, value);
    if (hovered) {
        if (WLabel *over = ensureMouseOverLabel(index)) {
            // Hiding comes before the refill, so a release held back from the table reaches the
            // label while it still shows its old text.
            over->checkHide();
            prepareLabel(over, index, option, value);
            over->setGeometry(opt.rect);
            // The live label acts for the cell under the pointer.
            if (auto *element = dynamic_cast<FormElement *>(value.get()))
                controller->setFormElement(element);
            over->show();
        }
    } else if (mouseOverLabel) {
        mouseOverLabel->checkHide();
    }
    renderWidgetIntoCell(label, painter, opt);
}

void WLabelDelegate::refreshMouseOverEditorHighlight(const QModelIndex &newIndex)
{
    if (newIndex.row() < 0 || newIndex.column() < 0 || !newIndex.model() || !mouseOverLabel ||
        !m_strategy)
        return;
    // The index may lie in another column of the row, while the label belongs to this delegate's
    // column: with m_column 2, an index at row 4, column 7 gives the cell at row 4, column 2.
    const QModelIndex cell = newIndex.sibling(newIndex.row(), m_column);
    QWidget *own = m_strategy->widget();
    if (!own)
        return;
    applyCellColors(own->palette(), false, own->isEnabled(), own->hasFocus(), cell, mouseOverLabel);
}

void WLabelDelegate::mouseOverEditorDestroyed()
{
    mouseOverLabel = nullptr;
}

/*
 * Paints check box cells from cached pictures and places the real check box that edits a cell. A
 * paint call gives the column's shared check box the font and colours of the cell, works out where
 * the picture goes, and builds a key from the cell's state, colours, font, label and size. For a
 * key not yet in the cache, one of six template boxes, shared by all delegates of this class, is
 * dressed the same way and grabbed. The editor is centred by the same sum as the picture, so that
 * it covers it.
 */
#include "view/widget/wcheckboxdelegate.h"

#include "view/fields/fwidget.h"
#include "view/fields/nvalue.h"
#include "view/tables/tableprivateitemview.h"
#include "view/widget/wtablemodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>

namespace {

// The pictures of cells are grabbed from these, one per state and hover.
QCheckBox *checkBoxTemplate(Qt::CheckState state, bool hovered)
{
    static QPointer<QCheckBox> boxes[6];
    // Qt::CheckState runs from 0 to 2 and hover adds 3, so a checked box under the mouse takes
    // slot 2 + 3 = 5. The caller has to keep the state within that range.
    QPointer<QCheckBox> &box = boxes[int(state) + (hovered ? 3 : 0)];
    if (!box) {
        box = new QCheckBox;
        box->setObjectName(QStringLiteral("_CELL_CHECKBOX_TEMPLATE"));
        box->setTristate(state == Qt::PartiallyChecked);
        box->setCheckState(state);
        box->setAttribute(Qt::WA_UnderMouse, hovered);
        // The boxes have no parent, so they go when the application object does. The captured
        // reference stays valid because the array is static.
        QObject::connect(qApp, &QObject::destroyed, box, [&box] { delete box.data(); });
    }
    return box;
}

// True for a selected, enabled cell while a drag runs. paint() then leaves out the cell background
// and the cell colours and blends the picture over what is already there.
bool isDragLook(const TablePrivateItemView *strategy, const QStyleOptionViewItem &option)
{
    return strategy && strategy->testViewFlag(TablePrivateItemView::dragRunning) &&
           (option.state & QStyle::State_Enabled) && (option.state & QStyle::State_Selected);
}

QString bit(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

WCheckBoxDelegate::WCheckBoxDelegate(TablePrivateItemView *strategy, int column)
    : WItemDelegate(strategy, column)
{
    // The width of the indicator depends on the style, so it is measured on a throwaway box and
    // kept for the centring in paint() and updateEditorGeometry().
    QCheckBox box;
    QStyleOptionButton option;
    option.initFrom(&box);
    indicatorWidth =
        QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box).width();
}

void WCheckBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    if (isOutsideBuffer(index))
        return;
    QStyleOptionViewItem opt = cellOption(option, index);
    const bool dragLook = isDragLook(m_strategy, opt);
    if (!dragLook)
        drawBackground(painter, opt, index);
    WTableItem *cell = nullptr;
    if (!hasCellData(index, &cell) || !cell)
        return;
    ++cell->paintCount;
    auto *model = qobject_cast<const WTableModel *>(index.model());
    const NodePointer value = model ? model->valueNode(index, false) : NodePointer();
    FWidget *controller = ensurePaintController(value, m_decoration, false);
    auto *box = controller ? qobject_cast<QCheckBox *>(controller->widget()) : nullptr;
    if (!box)
        return;
    const QFont font = index.data(Qt::FontRole).value<QFont>();
    // The font has to be set before the size hint is read, because the hint follows font and
    // label.
    box->setFont(font);
    const QRect cellRect = option.rect;
    const QSize hint = box->sizeHint();
    QRect placed;
    const int y = cellRect.top() + cellRect.height() / 2 - hint.height() / 2;
    // A box without a label is centred by its indicator alone. In a cell at 100 with width 50, an
    // indicator 13 wide starts at 100 + 25 - 6 = 119. In a cell 8 wide the sum gives 98, and max()
    // holds it at the left edge, 100.
    if (alignment == (Qt::AlignHCenter | Qt::AlignVCenter) && box->text().isEmpty()) {
        box->adjustSize();
        box->setFixedSize(hint);
        box->setFixedWidth(indicatorWidth);
        const int x =
            std::max(cellRect.left(), cellRect.left() + cellRect.width() / 2 - indicatorWidth / 2);
        placed = QRect(x, y, indicatorWidth, hint.height());
    } else {
        placed = QRect(cellRect.left(), y, hint.width(), hint.height());
        box->setGeometry(placed);
    }
    opt.rect = placed;
    const QPoint pointer = m_strategy ? m_strategy->editorPressPosition() : QPoint();
    const QModelIndex under = m_strategy ? m_strategy->editorIndexAt(pointer) : QModelIndex();
    QString background;
    QString foreground;
    bool hovered = false;
    if (dragLook) {
        // The word takes the place of both colour names in the key, which keeps drag pictures
        // apart from the coloured ones.
        background = foreground = QStringLiteral("dnd");
    } else {
        const bool selected = opt.showDecorationSelected && (opt.state & QStyle::State_Selected);
        const auto [back, fore] =
            applyCellColors(opt.palette, selected, opt.state & QStyle::State_Enabled,
                            opt.state & QStyle::State_Active, index, box);
        background = back.name();
        foreground = fore.name();
        // The pointer must be over the box itself; elsewhere in the cell it does not count as
        // hover.
        hovered = under == index && placed.contains(pointer);
    }
    const int state = index.data(Qt::CheckStateRole).toInt();
    const auto *cellValue = dynamic_cast<const NValue *>(value.get());
    // Font, text and size belong to the key: cells of one column may differ
    // in them, and a picture of another size or label must not be reused.
    const QString key = bit(box->isEnabled()) + bit(cellValue && cellValue->isEvenRow()) +
                        bit(hovered) + QString::number(state) + background + foreground +
                        QLatin1Char('|') + font.key() + QLatin1Char('|') + box->text() +
                        QLatin1Char('|') + QString::number(placed.width()) + QLatin1Char('x') +
                        QString::number(placed.height());
    // An enabled, checked box in an even row without hover has a key that starts with 1102,
    // followed by the two colour names.
    auto found = m_pixmapCache.constFind(key);
    if (found == m_pixmapCache.constEnd()) {
        // The state comes from the model as a plain number, so it is clamped before it picks one
        // of the templates.
        QCheckBox *shape = checkBoxTemplate(Qt::CheckState(std::clamp(state, 0, 2)), hovered);
        shape->setPalette(box->palette());
        shape->setText(box->text());
        shape->setWindowFlags(Qt::SplashScreen);
        shape->setGeometry(box->geometry());
        shape->setFixedSize(placed.size());
        shape->setFont(font);
        if (dragLook) {
            QPalette palette = shape->palette();
            palette.setBrush(QPalette::Window, Qt::transparent);
            shape->setPalette(palette);
        }
        found = m_pixmapCache.insert(key, shape->grab());
    }
    if (dragLook) {
        const QPainter::CompositionMode before = painter->compositionMode();
        // Darken keeps the darker of picture and ground for each colour channel, so light parts of
        // the picture do not cover what lies below.
        painter->setCompositionMode(QPainter::CompositionMode_Darken);
        painter->drawPixmap(placed, *found);
        painter->setCompositionMode(before);
    } else {
        painter->drawPixmap(placed, *found);
    }
}

void WCheckBoxDelegate::adjustCellPalette(const QPalette &palette, bool selected, bool enabled,
                                          bool active, const QModelIndex &, QWidget *widget) const
{
    if (!widget || widget->style()->inherits("MOXXPStyle") ||
        widget->style()->inherits("MOXVistaStyle"))
        return;
    // A selected cell in an active view changes just the text colour of the box, in all three
    // groups; its other colours stay. In the other cases the box takes over the whole palette of
    // the cell.
    if (selected && enabled && active) {
        QPalette own = widget->palette();
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            own.setColor(group, QPalette::Text, palette.color(group, QPalette::HighlightedText));
        widget->setPalette(own);
    } else {
        widget->setPalette(palette);
    }
}

void WCheckBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<QCheckBox *>(editor);
    if (!box)
        return;
    // Loading the state is not a change by the user, so the box must not report it. Signals are
    // back before the pending press is replayed.
    const bool blocked = box->blockSignals(true);
    box->setCheckState(Qt::CheckState(index.data(Qt::CheckStateRole).toInt()));
    box->blockSignals(blocked);
    replayPendingPress(editor);
}

void WCheckBoxDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    if (!editor)
        return;
    auto *box = qobject_cast<QCheckBox *>(editor);
    // Boxes with a label or another alignment are placed by the base class; the rest of this
    // method is the centring of paint().
    if (alignment != (Qt::AlignHCenter | Qt::AlignVCenter) || !box || !box->text().isEmpty()) {
        WItemDelegate::updateEditorGeometry(editor, option, index);
        return;
    }
    editor->adjustSize();
    const QRect cell = option.rect;
    const int x = std::max(cell.left(), cell.left() + cell.width() / 2 - indicatorWidth / 2);
    const int height = editor->sizeHint().height();
    // Unlike the picture, the editor is cut to the cell: an indicator 13 wide in a cell 8 wide
    // gives an editor 8 wide.
    editor->setGeometry(x, cell.top() + cell.height() / 2 - height / 2,
                        std::min(indicatorWidth, cell.width()), height);
}

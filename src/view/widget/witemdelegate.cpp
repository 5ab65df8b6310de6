/*
 * Paints the cells of tables, matrices and trees, and opens field controllers as their editors.
 * Painting runs from paint through cellOption and hasCellData to the picture and text, and leaves
 * what it drew in the cell's WTableItem. Editing runs from createEditor, which takes the column's
 * decoration, builds a controller on the value node and records the cell in openEditorIndex. That
 * index is static, hence shared by the delegates, and stops the open cell of a table or matrix
 * from being painted under its editor. A separate hidden controller, made on demand, serves cells
 * that are painted as widgets.
 */
#include "view/widget/witemdelegate.h"

#include "common/pixmaputils.h"
#include "common/qarecordingflag.h"
#include "common/textutils.h"
#include "common/widgetutils.h"
#include "controller/frontcallhost.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/decoration.h"
#include "view/fields/fcombobox.h"
#include "view/fields/fdatetimeedit.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/fields/nvalue.h"
#include "view/styles/styleregistry.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivateitemview.h"
#include "view/tables/valuecontainernode.h"
#include "view/widget/abstractitemview.h"
#include "view/widget/dragwidgets.h"
#include "view/widget/wtablemodel.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

// Persistent, so it follows its cell when rows are inserted or removed and becomes invalid when
// the row goes. While it is valid, hasCellData refuses that cell and cellOption looks at the
// editor's focus.
QPersistentModelIndex WItemDelegate::openEditorIndex;

namespace {

// The program's switches, which the QA player may turn while it runs.
bool debugPrefix()
{
    const FrontCallHost *host = FrontCallHost::instance();
    return host->debugSwitch(FrontCallHost::DebugSwitch::Tree) ||
           host->debugSwitch(FrontCallHost::DebugSwitch::DragAndDrop);
}

// The style widget of the row panel drawn into drag images.
QListView *rowStyleView()
{
    static QPointer<QListView> view;
    if (!view) {
        view = new QListView;
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Kept until the application goes.
        QObject::connect(qApp, &QObject::destroyed, view, [] { delete view.data(); });
    }
    return view;
}

QPalette::ColorGroup groupOf(const QStyleOptionViewItem &option)
{
    // Disabled wins over the window's state, so a disabled cell in an active window still takes
    // the disabled colours.
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
}

} // namespace

WItemDelegate::WItemDelegate(TablePrivateItemView *owner, int column)
    : QItemDelegate(owner ? owner->widget() : nullptr)
    , m_column(column)
    , m_strategy(owner)
{
    // Both kinds must be known before getDecoration runs below, because it reads m_isMatrix to
    // choose where the decoration comes from. With column -1 the delegate keeps a null decoration.
    m_isMatrix = owner && owner->viewKind() == 3;
    m_isTree = owner && owner->viewKind() == 1;
    if (column != -1)
        m_decoration = getDecoration(column);
}

WItemDelegate::~WItemDelegate()
{
    // Painting takes the controller's widget out of the viewport: nothing
    // else deletes it then.
    FWidget *paint = m_paintController.data();
    QWidget *painted = paint ? paint->widget() : nullptr;
    if (painted && !painted->parentWidget())
        delete painted;
    // The guarded pointer is read again here rather than reusing the local one: if the controller
    // went together with its widget, this deletes null.
    delete m_paintController.data();
}

FWidget *WItemDelegate::ensurePaintController(const NodePointer &value,
                                              const DecorationPointer &decoration,
                                              bool renameChildren) const
{
    // One controller serves the whole delegate: once it exists it is returned whatever value and
    // decoration are passed, so a caller that paints another cell has to give it that cell's
    // contents itself.
    if (m_paintController)
        return m_paintController;
    auto *element = dynamic_cast<FormElement *>(value.get());
    if (!element || !decoration || !m_strategy)
        return nullptr;
    AbstractItemView *items = m_strategy->itemView();
    QWidget *parent = items && items->asScrollArea() ? items->asScrollArea()->viewport() : nullptr;
    FWidget *controller = decoration->createFieldController(Shared<FormElement>(element), parent);
    if (!controller)
        return nullptr;
    m_paintController = controller;
    if (QWidget *widget = controller->widget()) {
        // The widget is a child of the viewport but exists only to be rendered, so it must stay
        // hidden. The suffix tells its object name from that of an editor built from the same
        // decoration.
        widget->hide();
        const QLatin1String suffix("_FOR_TABLEPAINT");
        widget->setObjectName(widget->objectName() + suffix);
        if (renameChildren) {
            const QList<QWidget *> children = widget->findChildren<QWidget *>();
            for (QWidget *child : children)
                child->setObjectName(child->objectName() + suffix);
        }
    }
    decoration->copyAttributesTo(value);
    controller->updateAlignment();
    return controller;
}

bool WItemDelegate::styleHighlightsCurrentRow() const
{
    Node *array = m_strategy ? m_strategy->node().get() : nullptr;
    View *owner = array ? array->view() : nullptr;
    const StyleRegistry *styles = owner ? owner->styleRegistry() : nullptr;
    // The lookups below are skipped when the style never mentions highlightCurrentCell. Otherwise
    // both attributes must be other than false for the answer to be true.
    if (!styles || !styles->isAttributeUsed(StyleAttribute::highlightCurrentCell))
        return false;
    QString row;
    QString cell;
    int state = 0;
    array->styleAttribute(row, StyleAttribute::highlightCurrentRow, &state);
    state = 0;
    array->styleAttribute(cell, StyleAttribute::highlightCurrentCell, &state);
    return !isFalseString(row) && !isFalseString(cell);
}

void WItemDelegate::paintDetachedText(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QColor &background, const QString &text) const
{
    // An invalid colour means no fill: the text goes on top of whatever is already painted.
    if (background.isValid())
        painter->fillRect(option.rect, background);
    drawDisplay(painter, option, option.rect, text);
}

QSize WItemDelegate::detachedTextSize(const QStyleOptionViewItem &option, const QString &text) const
{
    // The rectangle is 1048576 pixels each way, far wider than ordinary text, so lines break only
    // where the text itself breaks them and the result is the text's natural size.
    return textRectangle(nullptr, QRect(0, 0, 1 << 20, 1 << 20), option.font, text).size();
}

DecorationPointer WItemDelegate::getDecoration(int col) const
{
    if (col == -1)
        return m_decoration;
    const Node *array = m_strategy ? m_strategy->node().get() : nullptr;
    if (!array)
        return DecorationPointer();
    // A matrix has one decoration, held by the array node itself, so the column number plays no
    // part. In a table each column node holds its own. A node that is not a value container gives
    // a null decoration, and createEditor then opens nothing.
    if (m_isMatrix) {
        auto *container = dynamic_cast<const ValueContainerNode *>(array);
        return container
                   ? DecorationPointer(dynamic_cast<Decoration *>(container->decoration().get()))
                   : DecorationPointer();
    }
    auto *table = dynamic_cast<const NTable *>(array);
    const NodePointer columnNode = table ? table->columnNode(col) : NodePointer();
    auto *container = dynamic_cast<ValueContainerNode *>(columnNode.get());
    return container ? DecorationPointer(dynamic_cast<Decoration *>(container->decoration().get()))
                     : DecorationPointer();
}

bool WItemDelegate::eventFilter(QObject *, QEvent *)
{
    // The editors are field controllers: they handle their keys and focus
    // themselves.
    return false;
}

bool WItemDelegate::wantsMouseOver(bool) const
{
    return false;
}

bool WItemDelegate::isClickable() const
{
    return false;
}

bool WItemDelegate::paintsWithoutSize() const
{
    return false;
}

bool WItemDelegate::highlightsCurrentRow() const
{
    return false;
}

void WItemDelegate::refreshMouseOverEditorHighlight(const QModelIndex &) {}

void WItemDelegate::adjustCellPalette(const QPalette &, bool, bool, bool, const QModelIndex &,
                                      QWidget *) const
{}

bool WItemDelegate::isOutsideBuffer(const QModelIndex &index) const
{
    if (m_isTree)
        return false;
    const Node *array = m_strategy ? m_strategy->node().get() : nullptr;
    if (!array)
        return true;
    // Only the rows the runtime has buffered count: with offset 20 and a buffer of 10, rows 20 to
    // 29 are inside, 19 and 30 outside. A tree has no such window, and without an array node every
    // row is outside.
    const qint64 offset = array->getOffset();
    return index.row() < offset || index.row() >= offset + qint64(array->getBufferSize());
}

bool WItemDelegate::hasCellData(const QModelIndex &index, WTableItem **item) const
{
    auto *model = qobject_cast<const WTableModel *>(index.model());
    WTableItem *cell = model ? model->item(index) : nullptr;
    // The caller gets the item even when the answer is false, so a non-null item alone does not
    // mean that the cell may be painted. The cell under the open editor is the exception: its item
    // is reset to null.
    if (item)
        *item = cell;
    if (m_isTree)
        return cell != nullptr;
    if (openEditorIndex.isValid() && index == QModelIndex(openEditorIndex)) {
        if (item)
            *item = nullptr;
        return false;
    }
    if (m_isMatrix)
        return cell != nullptr;
    const Node *array = m_strategy ? m_strategy->node().get() : nullptr;
    const auto *table = dynamic_cast<const NTable *>(array);
    if (!table)
        return false;
    const qint64 offset = table->getOffset();
    const int size = table->effectiveSize();
    // The last buffered row is cut at the array's size: offset 20, buffer 10 and size 25 give rows
    // 20 to 24. A size of -1 makes the range empty, so such an array shows cells only through
    // paintsWithoutSize or in a Construct dialog.
    const qint64 end = std::min<qint64>(size, offset + table->getBufferSize());
    const bool counts = (index.row() >= offset && index.row() < end) ||
                        (size == -1 && paintsWithoutSize()) ||
                        table->getDialogType() == aui::val::Construct;
    return counts && cell != nullptr;
}

QStyleOptionViewItem WItemDelegate::cellOption(const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    QStyleOptionViewItem opt = setOptions(index, option);
    opt.features = option.features;
    opt.locale = option.locale;
    opt.widget = option.widget;
    // While an editor is open the keyboard focus usually sits in it and not in the view. Focus in
    // the editor, its parent or the view therefore counts as active, and selected cells keep the
    // active highlight.
    if (openEditorIndex.isValid() && m_strategy) {
        QWidget *editor = m_strategy->editorWidgetAt(QModelIndex(openEditorIndex));
        QWidget *own = m_strategy->widget();
        if (editor &&
            (editor->hasFocus() || (editor->parentWidget() && editor->parentWidget()->hasFocus()) ||
             (own && own->hasFocus())))
            opt.state |= QStyle::State_Active;
    }
    // Only these font properties pass into the cell.
    const QFont source = index.data(Qt::FontRole).value<QFont>();
    // Rebuilding the font drops every other property, such as letter spacing or stretch.
    // pointSize() is a whole number, so a size like 9.5 is put back by setPointSizeF; a font sized
    // in pixels reports -1 there and skips that step.
    QFont font(source.family(), source.pointSize(), source.weight(), source.italic());
    if (source.pointSizeF() > 0)
        font.setPointSizeF(source.pointSizeF());
    font.setUnderline(source.underline());
    font.setStrikeOut(source.strikeOut());
    font.setKerning(source.kerning());
    // Without a font from the model, source is only a default-constructed font, and the option's
    // own font must stay.
    if (index.data(Qt::FontRole).isValid())
        opt.font = font;
    return opt;
}

std::pair<QColor, QColor> WItemDelegate::applyCellColors(const QPalette &palette, bool selected,
                                                         bool enabled, bool active,
                                                         const QModelIndex &index,
                                                         QWidget *widget) const
{
    QColor background;
    QColor foreground;
    // A selected cell ignores the model's colours and takes the palette's highlight pair. An
    // unselected cell takes the model's, which are invalid colours when the model has none for
    // that role.
    if (selected) {
        const QPalette::ColorGroup group = !enabled ? QPalette::Disabled
                                           : active ? QPalette::Active
                                                    : QPalette::Inactive;
        background = palette.color(group, QPalette::Highlight);
        foreground = palette.color(group, QPalette::HighlightedText);
    } else {
        background = index.data(Qt::BackgroundRole).value<QColor>();
        foreground = index.data(Qt::ForegroundRole).value<QColor>();
    }
    if (widget) {
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            ::setColors(widget, foreground, background, group);
    }
    // Called after the colours are set on the widget, so that an adjustment made here is not
    // overwritten. The returned pair is the one chosen above, whatever the adjustment does to the
    // widget.
    adjustCellPalette(palette, selected, enabled, active, index, widget);
    return {background, foreground};
}

void WItemDelegate::renderWidgetIntoCell(QWidget *widget, QPainter *painter,
                                         const QStyleOptionViewItem &option) const
{
    if (!widget || !painter)
        return;
    // The widget is shared between cells, so it takes the size of this cell before each rendering.
    widget->setFixedSize(option.rect.size());
    const qreal ratio = QApplication::activeWindow()
                            ? QApplication::activeWindow()->devicePixelRatioF()
                            : qApp->devicePixelRatio();
    // The picture is made in device pixels: a cell of 100 by 20 at ratio 1.5 needs 150 by 30.
    // Setting the ratio on it lets the widget render, and the picture be drawn, in the cell's
    // logical coordinates.
    QPixmap picture(
        QSize(qRound(option.rect.width() * ratio), qRound(option.rect.height() * ratio)));
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // DrawChildren alone leaves out the widget's own window background, so the transparent fill
    // shows the cell's background through.
    widget->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    painter->drawPixmap(option.rect.topLeft(), picture);
    const bool dragLook =
        m_strategy && m_strategy->testViewFlag(TablePrivateItemView::dragRunning) &&
        (option.state & QStyle::State_Enabled) && (option.state & QStyle::State_Selected);
    // A second draw makes anti-aliased edges as dense as on screen.
    if (dragLook) {
        const QPainter::CompositionMode before = painter->compositionMode();
        painter->setCompositionMode(QPainter::CompositionMode_Darken);
        painter->drawPixmap(option.rect.topLeft(), picture);
        painter->setCompositionMode(before);
    } else {
        painter->drawPixmap(option.rect.topLeft(), picture);
    }
}

void WItemDelegate::replayPendingPress(QWidget *widget) const
{
    const QMouseEvent *press = m_strategy ? m_strategy->pendingMouseEvent() : nullptr;
    if (!press || !widget || press->button() != Qt::LeftButton)
        return;
    const QPoint local = widget->mapFromGlobal(press->globalPosition().toPoint());
    // A press outside the widget stays pending, so a later call for another widget can still take
    // it.
    if (!widget->rect().contains(local))
        return;
    // The event queue takes ownership of the posted event, so it has to be a copy on the heap.
    // Clearing the pending press afterwards keeps it from being delivered twice.
    QCoreApplication::postEvent(widget, new QMouseEvent(press->type(), QPointF(local),
                                                        press->globalPosition(), press->button(),
                                                        press->buttons(), press->modifiers(),
                                                        QPointingDevice::primaryPointingDevice()));
    m_strategy->clearPendingMouseEvent();
}

void WItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    if (isOutsideBuffer(index))
        return;
    QStyleOptionViewItem opt = cellOption(option, index);
    const bool dragLook =
        m_strategy && m_strategy->testViewFlag(TablePrivateItemView::dragRunning) &&
        (opt.state & QStyle::State_Enabled) && (opt.state & QStyle::State_Selected);
    // In a drag image a selected cell has no background of its own; the row panel drawn below
    // stands in for it.
    if (!dragLook)
        drawBackground(painter, opt, index);
    WTableItem *cell = nullptr;
    if (!hasCellData(index, &cell) || !cell)
        return;
    // Records the colour that lies behind the text, by the same test the base class uses when it
    // fills the background: the highlight only if the selection covers the decoration too.
    if (opt.showDecorationSelected && (opt.state & QStyle::State_Selected))
        cell->realBackground = opt.palette.color(groupOf(opt), QPalette::Highlight);
    else
        cell->realBackground = index.data(Qt::BackgroundRole).value<QColor>();
    // The panel spans the whole row, so the first cell painted draws it and marks the row. Drawn
    // again by the next cell, it would cover the text already there.
    if (dragLook && !m_strategy->isRowPainted(index)) {
        QStyleOptionViewItem row = opt;
        const QHeaderView *header = m_strategy->headerView();
        const QRect first = m_strategy->visualRect(index.sibling(index.row(), 0));
        row.rect.setLeft(0);
        row.rect.setRight((header ? header->length() : 0) - first.left() - 1);
        row.showDecorationSelected = true;
        QListView *style = rowStyleView();
        style->style()->drawControl(QStyle::CE_ItemViewItem, &row, painter, style);
        m_strategy->markRowPainted(index);
    }
    painter->save();
    QString text = cell->text;
    // The ids go only into the local copy, so the cell's text stays unchanged. With tree item 12
    // and value 345 the cell reads "12 345 " before its text; a tree item id of -1 is left out.
    if (debugPrefix()) {
        QString prefix;
        if (cell->treeItemId() != -1)
            prefix += QString::number(cell->treeItemId()) + QLatin1Char(' ');
        prefix += QString::number(cell->valueId()) + QLatin1Char(' ');
        text.prepend(prefix);
    }
    ++cell->paintCount;
    QRect textRect = opt.rect;
    if (cell->testFlag(WTableItem::hasPixmap) || cell->testFlag(WTableItem::hasSvg)) {
        if (m_strategy && m_strategy->showGrid())
            textRect.setLeft(textRect.left() + 5);
        textRect.translate(1, 1);
        const int h = textRect.height() - 2;
        // The picture gets a slot at least 22 wide. In a cell at x 0, 20 high and with a grid, the
        // slot starts at 5 + 1 = 6, h is 18 and w is 22, so the text starts at 6 + 22 + 3 = 31.
        // The text moves over even if no picture could be made, which keeps the texts of a column
        // in line.
        const int w = std::max(h, 22);
        QPixmap picture;
        if (cell->testFlag(WTableItem::hasSvg) && cell->svgRenderer)
            picture = svgToPixmap(cell->svgRenderer, w, h, true, false);
        // Runs after the SVG branch, so a cell that has both shows its pixmap.
        if (cell->testFlag(WTableItem::hasPixmap) && !cell->pixmap.isNull())
            picture = scalePixmapToSize(cell->pixmap, w, h, true, false);
        if (!picture.isNull())
            drawDecoration(painter, opt,
                           QRect(textRect.topLeft(), picture.deviceIndependentSize().toSize()),
                           picture);
        textRect.setLeft(textRect.left() + w + 3);
    }
    if (m_isMatrix) {
        // Matrix text is neither shortened with an ellipsis nor wrapped; its rectangle is instead
        // kept no wider than the view's size hint.
        opt.textElideMode = Qt::ElideNone;
        opt.features &= ~QStyleOptionViewItem::WrapText;
        if (auto *view = qobject_cast<QWidget *>(parent()))
            textRect.setWidth(std::min(textRect.width(), view->sizeHint().width()));
    }
    cell->fontUsedInPaint = opt.font;
    // With the selected state on, drawDisplay would fill the text rectangle with the highlight,
    // over the row panel.
    if (dragLook)
        opt.state &= ~QStyle::State_Selected;
    if (qaRecordingFlag()) {
        // What is recorded is the text and rectangle as drawn, including any debug prefix and the
        // shift made for a picture.
        cell->paintedText = text;
        cell->paintedTextRect = textRect;
    }
    drawDisplay(painter, opt, textRect, text);
    painter->restore();
}

QWidget *WItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                     const QModelIndex &index) const
{
    auto *model = qobject_cast<const WTableModel *>(index.model());
    const NodePointer valueNode = model ? model->valueNode(index, false) : NodePointer();
    auto *value = dynamic_cast<NValue *>(valueNode.get());
    const DecorationPointer decoration = getDecoration(index.column());
    auto *element = dynamic_cast<FormElement *>(valueNode.get());
    // Checked before anything is created: a null return makes the view open no editor, and no
    // shared state has changed yet.
    if (!value || !element || !decoration)
        return nullptr;
    FWidget *controller = decoration->createFieldController(Shared<FormElement>(element), parent);
    if (!controller)
        return nullptr;
    QWidget *editor = controller->widget();
    if (controller->objectName().isEmpty())
        controller->setObjectName(
            QStringLiteral("FWIDGET_EDITOR_%1")
                .arg(editor ? QString::fromLatin1(editor->metaObject()->className())
                            : QStringLiteral("(object is NULL)")));
    // The controller gets the value and then the two cursor positions directly, because
    // setEditorData does nothing in this class.
    controller->updateAttribute(aui::attr::value, value->getValue());
    if (const Node *columnNode = decoration->parentNode().get()) {
        controller->updateAttribute(aui::attr::cursor, QString::number(columnNode->getCursor()));
        controller->updateAttribute(aui::attr::cursor2, QString::number(columnNode->getCursor2()));
    }
    // The value just given is the runtime's; nothing typed waits yet.
    if (auto *combo = dynamic_cast<FComboBox *>(controller))
        combo->setPendingValueText(QString());
    // If the value's cell editor is the controller used for painting, the delegate forgets it
    // before the new one is attached. The next ensurePaintController call then builds another.
    if (m_paintController && value->cellEditor() == m_paintController)
        m_paintController = nullptr;
    value->attachTableEditor(controller);
    if (decoration->tag() == aui::tag::DateEdit || decoration->tag() == aui::tag::DateTimeEdit) {
        if (auto *dates = dynamic_cast<FDateTimeEdit *>(controller))
            dates->updateButtonIcon();
    }
    controller->setFrame(false);
    if (m_strategy)
        m_strategy->cellEditor = controller;
    openEditorIndex = index;
    if (View *owner = value->view()) {
        // Each widget of the controller, not just the outer one, is registered with the view under
        // the value node.
        for (QObject *object : controller->widgetList()) {
            if (auto *own = qobject_cast<QWidget *>(object))
                owner->addQWidget(own, valueNode);
        }
    }
    if (!editor) {
        controller->deleteLater();
        return nullptr;
    }
    // The controller lives as long as its editor.
    QObject::connect(editor, &QObject::destroyed, controller, &QObject::deleteLater);
    const Node *array = m_strategy ? m_strategy->node().get() : nullptr;
    // Only an editor in the array's current row takes the colours and the focus; one opened in
    // another row must not pull the focus away.
    if (array && index.row() == array->getCurrentRow()) {
        applyEditorColors(editor, index);
        editor->setFocus();
    }
    return editor;
}

void WItemDelegate::destroyEditor(QWidget *editor, const QModelIndex &) const
{
    // The view lets go of the editor of a row that went, perhaps while a
    // drag from the editor runs.
    releaseDragWidget(editor);
}

// Both transfers are empty on purpose of the design in createEditor: the controller carries the
// value, so the base class must not copy model data into or out of the editor widget.
void WItemDelegate::setEditorData(QWidget *, const QModelIndex &) const {}

void WItemDelegate::setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const {}

void WItemDelegate::applyEditorColors(QWidget *editor, const QModelIndex &index) const
{
    if (!editor)
        return;
    const Node *array = m_strategy ? m_strategy->node().get() : nullptr;
    // A display array shows its current row as selected, so the editor takes the highlight pair
    // and blends into the row. In other dialogs it takes the cell's own colours from the model,
    // for the disabled group as well.
    if ((array && array->getDialogType() == aui::val::DisplayArray) || highlightsCurrentRow()) {
        const QWidget *own = m_strategy->widget();
        const QPalette palette = own ? own->palette() : QApplication::palette();
        // Each group keeps its own highlight: the editor of the current cell
        // shows the active one while its window is active.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            ::setColors(editor, palette.color(group, QPalette::HighlightedText),
                        palette.color(group, QPalette::Highlight), group);
        return;
    }
    const QColor foreground = index.data(Qt::ForegroundRole).value<QColor>();
    const QColor background = index.data(Qt::BackgroundRole).value<QColor>();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        ::setColors(editor, foreground, background, group);
}

void WItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    if (!editor)
        return;
    auto *model = qobject_cast<const WTableModel *>(index.model());
    // The index may point to a cell without an item; its editor is hidden rather than left at an
    // old position.
    if (!model || !model->item(index)) {
        editor->hide();
        return;
    }
    QStyleOptionViewItem opt = option;
    // With this flag doLayout gives the text the whole free area; without it the rectangle would
    // shrink to the size of the text, and the editor with it. The check and decoration rectangles
    // are empty, so nothing is set aside for them.
    opt.showDecorationSelected = true;
    const QString text = index.data(Qt::DisplayRole).toString();
    QRect textRect = textRectangle(nullptr, opt.rect, opt.font, text);
    QRect checkRect;
    QRect decorationRect;
    doLayout(opt, &checkRect, &decorationRect, &textRect, false);
    editor->setGeometry(textRect);
}

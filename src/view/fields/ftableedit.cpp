/*
 * Feeds one table cell from a Value's attributes and reads the cell back for tests.
 * updateAttribute() mostly records what has to change, and afterUpdateDone() then writes the held
 * value and image into the item and commits it. Images take a longer way: the name goes to the
 * pixmap factory, and the picture comes in through setPixmap() or one of the SVG setters. No item
 * pointer is kept between calls; each method looks the item up again, since a row can lose its
 * item. The getters in the second half follow the same lookup and fall back to a fixed result when
 * there is no item.
 */
#include "view/fields/ftableedit.h"

#include "common/defaultvalues.h"
#include "common/textutils.h"
#include "common/wttfsvgrenderer.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/styles/pixmapfactory.h"
#include "view/tables/tableprivate.h"
#include "view/widget/wtablemodel.h"

#include <QItemSelectionModel>
#include <QStyle>
#include <QSvgRenderer>
#include <QWidget>

// Both table and value may be null: without a table the base gets no widget, and without a value
// the object name is just "_TableItem".
FTableEdit::FTableEdit(View *view, const Shared<FormElement> &value,
                       const Shared<Decoration> &decoration, TablePrivate *table, int, int column)
    : FWidget(view, value, decoration, table ? table->widget() : nullptr, QString())
    , m_column(column)
{
    // The item lookups go through tableStrategy(), so they depend on the table stored here.
    setTableStrategy(table);
    setObjectName((value ? value->qaObjectName() : QString()) + QLatin1String("_TableItem"));
}

FTableEdit::~FTableEdit() = default;

// Null when the row has no item at the moment, so callers test the result and fetch it again after
// work that can change the rows.
WTableItem *FTableEdit::getTableItem()
{
    return tableItem(tableStrategy(), m_column, false);
}

WTableItem *FTableEdit::getTableItemDebug()
{
    return getTableItem();
}

void FTableEdit::updateAttribute(const char *name, const QString &value)
{
    // The value is only stored here. If "a" and then "b" arrive before afterUpdateDone(), the cell
    // is written once, with "b".
    if (name == aui::attr::value) {
        m_pendingValue = value;
        m_valuePending = true;
    } else if (name == aui::attr::justify || name == aui::attr::numAlign) {
        // The new value is not kept, because updateAlignment() reads justify and numAlign from the
        // decoration itself.
        setAlignmentPending(true);
    } else if (name == aui::attr::color || name == aui::attr::reverse) {
        setColorsPending(true);
    } else if (name == aui::attr::image && decoration() &&
               decoration()->tag() != aui::tag::ButtonEdit) {
        // Held like the value, and also marked on the node. A ButtonEdit's image does not come
        // this way; it goes to the base class.
        m_pendingImage = value;
        m_imagePending = true;
        if (formElement())
            formElement()->flags().imagePending = true;
    } else {
        FWidget::updateAttribute(name, value);
    }
}

void FTableEdit::afterUpdateDone()
{
    // Each pending flag is cleared only when an item was there to write to; otherwise the text or
    // image stays held for the next call. The text goes in before the base's work because
    // updateAlignment() looks for a line break in item->text.
    WTableItem *item = getTableItem();
    if (m_valuePending && item) {
        setWTableItemValue(item, m_pendingValue);
        m_valuePending = false;
    }
    if (m_imagePending && item) {
        setWTableItemImage(item, m_pendingImage);
        m_imagePending = false;
    }
    FWidget::afterUpdateDone();
    // The base's work may have dropped the row's item.
    if ((item = getTableItem()))
        item->commit();
}

// A null item means "look it up": the text still reaches the current item, but lastValue is
// recorded only on an item that was passed in.
void FTableEdit::setWTableItemValue(WTableItem *item, const QString &value)
{
    if (item)
        item->lastValue = value;
    WTableItem *cell = item ? item : getTableItem();
    if (!cell)
        return;
    const Decoration *d = decoration();
    if (d && d->hasIsPassword() && d->isSetIsPassword() && d->getIsPassword()) {
        // Only the mask is shown and reported; the raw value serves the
        // re-use comparison of the item.
        const QWidget *view = tableStrategy() ? tableStrategy()->widget() : nullptr;
        // The mask character comes from the table's style, with U+25CF as the fallback. The mask
        // is as long as the value, so "abc" gives three mask characters.
        const QStyle *style = view ? view->style() : nullptr;
        const QChar mask =
            style ? QChar(style->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, view))
                  : QChar(0x25cf);
        cell->setText(QString(value.size(), mask));
        return;
    }
    // The cell shows the decoration's display form, while lastValue above keeps the value as it
    // came.
    cell->setText(d ? d->displayText(value) : value);
    cell->commit();
}

// The item is not used: the request is made for the Value's node, and setPixmap() or setSVG()
// finds the item when the picture arrives.
void FTableEdit::setWTableItemImage(WTableItem *, const QString &name)
{
    setWTableItemImageInt(name);
}

void FTableEdit::setWTableItemImageInt(const QString &name)
{
    View *owner = view();
    PixMapFactory *factory = owner ? owner->pixMapFactory() : nullptr;
    // A name only starts a request here, so the cell keeps its present picture until the factory
    // answers. An empty name takes the other path: the factory forgets the node and the cell gets
    // the empty pixmap at once.
    if (!name.isEmpty()) {
        if (factory && formElement())
            factory->requestPixmap(NodePointer(formElement()), name, false, false);
        return;
    }
    if (factory && formElement())
        factory->forgetNode(NodePointer(formElement()));
    setPixmap(emptyPixmap(), emptyString(), false, Node::PIXMAPTYPEFOUND);
}

void FTableEdit::setPixmap(const QPixmap &pixmap, const QString &name, bool, Node::pixmapType)
{
    WTableItem *item = getTableItem();
    if (!item)
        return;
    const PixMapFactory *factory = view() ? view()->pixMapFactory() : nullptr;
    // When the factory withholds images the picture and lastImage stay as they were, but the test
    // description and the commit below still happen. Without a factory the pixmap is set.
    if (!factory || !factory->withholdsImages()) {
        item->setPixmap(pixmap, name);
        if (formElement())
            item->lastImage = formElement()->getImage();
    }
    if (View::qaFlag() && factory)
        item->pixMapData = factory->qaImageDescription(name);
    item->commit();
}

// The renderer made here is handed over to the overload that takes a QSvgRenderer, which either
// passes it to the item or deletes it.
void FTableEdit::setSVG(const QByteArray &data, const QString &name, bool background,
                        Node::pixmapType type)
{
    setSVG(new QSvgRenderer(data), name, background, type);
}

void FTableEdit::setSVGByFile(const QString &file, const QString &name, bool background,
                              Node::pixmapType type)
{
    setSVG(new WTTFSvgRenderer(file + QStringLiteral("view\\FTableEdit"), name, decoration()), name,
           background, type);
}

void FTableEdit::setSVG(QSvgRenderer *renderer, const QString &name, bool, Node::pixmapType type)
{
    // The column the Value stands in now, not the one it was made for.
    WTableItem *item = tableItem(tableStrategy(), -1, false);
    const PixMapFactory *factory = view() ? view()->pixMapFactory() : nullptr;
    const bool withheld = factory && factory->withholdsImages();
    // The renderer has one of two fates: it is deleted here, or it goes to item->setSvg() below.
    // Once images are withheld it is gone, so nothing after this line may use it in that case.
    if (!item || withheld)
        delete renderer;
    if (!item)
        return;
    if (!withheld) {
        item->setSvg(renderer, name, type);
        if (formElement())
            item->lastImage = formElement()->getImage();
    }
    if (View::qaFlag() && factory)
        item->pixMapData = factory->qaImageDescription(name);
    item->commit();
}

// Only marks the item as changed; the commit follows in afterUpdateDone(). The cast is needed
// because the method is const and getTableItem() is not.
void FTableEdit::updateAlignment() const
{
    auto *self = const_cast<FTableEdit *>(this);
    WTableItem *item = self->getTableItem();
    if (!item)
        return;
    const Decoration *d = decoration();
    // Text with a line break starts at the top of the cell and single-line text is centred
    // vertically.
    const int vertical = item->text.contains(QLatin1Char('\n')) ? Qt::AlignTop : Qt::AlignVCenter;
    int horizontal = Qt::AlignLeft;
    // A justify that is set wins over numAlign. With neither, or with numAlign on a ComboBox, the
    // text stays left. So a numAlign cell holding "12" without justify becomes AlignRight |
    // AlignVCenter.
    if (d && d->hasJustify() && d->isSetJustify()) {
        horizontal = int(alignmentFromString(d->getJustify()));
    } else if (d && d->parentNode() && d->parentNode()->getNumAlign() &&
               d->tag() != aui::tag::ComboBox) {
        horizontal = Qt::AlignRight;
    }
    const int alignment = horizontal | vertical;
    if (alignment != item->alignment) {
        item->alignment = alignment;
        item->setFlag(WTableItem::changed, true);
    }
}

// The changed flag is set only when the computed font differs, so applying the same font again
// does not mark the item.
void FTableEdit::applyFont(WTableItem *item) const
{
    if (!item || !formElement() || !decoration())
        return;
    const QFont font = formElement()->computeFont(decoration()->decorationFont(), -1);
    if (font != item->font) {
        item->font = font;
        item->setFlag(WTableItem::changed, true);
    }
}

void FTableEdit::doApplyColor(const QColor &foreground, const QColor &background) const
{
    auto *self = const_cast<FTableEdit *>(this);
    WTableItem *item = self->getTableItem();
    if (!item)
        return;
    // The font is worked out again along with the colours, since computeFont() is asked through
    // the same node and decoration.
    item->setColors(foreground, background);
    applyFont(item);
}

void FTableEdit::setFont()
{
    // The decoration's font must be renewed first, because applyFont() computes the item's font
    // from it.
    if (decoration())
        decoration()->updateFont();
    applyFont(getTableItem());
}

// --- test-automation properties ---

QString FTableEdit::paletteBackgroundColor()
{
    WTableItem *item = getTableItem();
    return item ? item->backgroundColor().name() : QString();
}

QString FTableEdit::paletteForegroundColor()
{
    WTableItem *item = getTableItem();
    return item ? item->foregroundColor().name() : QString();
}

// Taken from the table widget's palette, not from the item, so it is available even when the row
// has no item.
QString FTableEdit::paletteHighLightColor() const
{
    const QWidget *view = tableStrategy() ? tableStrategy()->widget() : nullptr;
    return view ? view->palette().color(QPalette::Highlight).name() : QString();
}

QString FTableEdit::text()
{
    WTableItem *item = getTableItem();
    return item ? item->text : QString();
}

QString FTableEdit::toolTip()
{
    WTableItem *item = getTableItem();
    WTableModel *model = tableStrategy() ? tableStrategy()->model() : nullptr;
    if (!item || !model)
        return QString();
    // The tooltip is asked from the model, as the view would do it, so the item's row has to be
    // turned into a model index first.
    return model->data(model->indexForItemRow(item->row, item->column), Qt::ToolTipRole).toString();
}

// 0 stands both for the first row and for a missing item; paintCount() and valueId() return -1 for
// the latter.
int FTableEdit::row()
{
    WTableItem *item = getTableItem();
    return item ? item->row : 0;
}

int FTableEdit::col()
{
    WTableItem *item = getTableItem();
    return item ? item->column : 0;
}

int FTableEdit::x()
{
    WTableItem *item = getTableItem();
    if (!item)
        return 0;
    // An invalid rectangle gives 0, the same as a missing item.
    const QRect rect = tableStrategy()->cellRect(item->row, item->column);
    return rect.isValid() ? rect.left() : 0;
}

int FTableEdit::y()
{
    WTableItem *item = getTableItem();
    if (!item)
        return 0;
    const QRect rect = tableStrategy()->cellRect(item->row, item->column);
    return rect.isValid() ? rect.top() : 0;
}

int FTableEdit::width()
{
    WTableItem *item = getTableItem();
    return item ? tableStrategy()->columnWidth(item->column) : 0;
}

int FTableEdit::height()
{
    WTableItem *item = getTableItem();
    return item ? tableStrategy()->rowHeightAt(item->row) : 0;
}

int FTableEdit::alignment()
{
    WTableItem *item = getTableItem();
    return item ? item->alignment : 0;
}

QString FTableEdit::font()
{
    WTableItem *item = getTableItem();
    return item ? item->font.toString() : QString();
}

QString FTableEdit::fontUsedInPaint()
{
    WTableItem *item = getTableItem();
    return item ? item->fontUsedInPaint.toString() : QString();
}

QString FTableEdit::realBackground()
{
    WTableItem *item = getTableItem();
    return item ? item->realBackground.name() : QString();
}

int FTableEdit::paintCount()
{
    WTableItem *item = getTableItem();
    return item ? item->paintCount : -1;
}

int FTableEdit::valueId()
{
    WTableItem *item = getTableItem();
    return item ? item->valueId() : -1;
}

QString FTableEdit::imageName()
{
    WTableItem *item = getTableItem();
    return item ? item->imageName : QString();
}

int FTableEdit::treeItemId()
{
    WTableItem *item = getTableItem();
    return item ? item->treeItemId() : -1;
}

int FTableEdit::treeExpanded()
{
    WTableItem *item = getTableItem();
    return item ? item->treeExpanded() : -1;
}

// Asks about the whole row; isItemSelectedInModel() asks about this one cell.
bool FTableEdit::isSelectedInModel()
{
    WTableItem *item = getTableItem();
    const QItemSelectionModel *selection =
        tableStrategy() ? tableStrategy()->selectionModel() : nullptr;
    return item && selection && selection->isRowSelected(item->row, QModelIndex());
}

bool FTableEdit::isItemSelectedInModel()
{
    WTableItem *item = getTableItem();
    const QItemSelectionModel *selection =
        tableStrategy() ? tableStrategy()->selectionModel() : nullptr;
    if (!item || !selection || !tableStrategy()->model())
        return false;
    return selection->isSelected(
        tableStrategy()->model()->indexForItemRow(item->row, item->column));
}

QString FTableEdit::lastPaintedText()
{
    WTableItem *item = getTableItem();
    return item ? item->paintedText : QString();
}

int FTableEdit::lastPaintedX()
{
    WTableItem *item = getTableItem();
    return item ? item->paintedTextRect.left() : -1;
}

int FTableEdit::lastPaintedY()
{
    WTableItem *item = getTableItem();
    return item ? item->paintedTextRect.top() : -1;
}

int FTableEdit::lastPaintedWidth()
{
    // QRect's right edge is inclusive, hence the + 1: left 10 and right 19 make a width of 10. The
    // height is worked out the same way.
    WTableItem *item = getTableItem();
    return item ? item->paintedTextRect.right() - item->paintedTextRect.left() + 1 : -1;
}

int FTableEdit::lastPaintedHeight()
{
    WTableItem *item = getTableItem();
    return item ? item->paintedTextRect.bottom() - item->paintedTextRect.top() + 1 : -1;
}

int FTableEdit::viewportY() const
{
    const QWidget *viewport = tableStrategy() ? tableStrategy()->viewport() : nullptr;
    return viewport ? viewport->y() : 0;
}

QString FTableEdit::pixMapData()
{
    WTableItem *item = getTableItem();
    return item ? item->pixMapData : QString();
}

int FTableEdit::ucWidth()
{
    WTableItem *item = getTableItem();
    // Without an item the width of an empty string is measured, so there is no separate fallback
    // value here.
    return textColumnWidth(item ? item->text : QString());
}

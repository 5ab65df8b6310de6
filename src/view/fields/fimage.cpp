/*
 * Shows an image in one of two ways, fixed at construction: in a scroll view of its own, or, in
 * cell mode, in an item of a table that draws it. A new value is passed to the view's pixmap
 * factory as a request; the setters for pixmaps, SVG, glyphs and movies then put a picture in
 * place. In cell mode the request waits for afterUpdateDone. When the factory withholds images,
 * the setters leave the picture alone but still record the QA description. Sizes follow the last
 * picture unless the attributes say otherwise.
 */
#include "view/fields/fimage.h"

#include "common/defaultvalues.h"
#include "common/wttfsvgrenderer.h"
#include "view/actions/localactionmanager.h"
#include "view/aui/auiimage.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/fields/nimage.h"
#include "view/nodes/nuserinterface.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/tables/tableprivate.h"
#include "view/widget/wimagescrollview.h"
#include "view/widget/wtablemodel.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QMouseEvent>
#include <QPointer>
#include <QSvgRenderer>
#include <QWindow>

#include <algorithm>

namespace {

QString objectNameOf(const Shared<FormElement> &formElement)
{
    return formElement ? formElement->qaObjectName() + QLatin1String("_TableItem") : QString();
}

// The QA text of an image that shows nothing.
const QString &emptyImageDescription()
{
    static const QString text = QStringLiteral("{ \"cacheInfo\":\"NONE\"}");
    return text;
}

// The active window's ratio is preferred because screens can differ; the application's value
// serves when no window is active.
qreal activeDevicePixelRatio()
{
    if (const QWidget *window = QApplication::activeWindow())
        return window->devicePixelRatioF();
    return qApp->devicePixelRatio();
}

} // namespace

FImage::FImage(View *view, const Shared<FormElement> &formElement,
               const Shared<Decoration> &decoration, QWidget *parent, int cell)
    : FWidget(view, formElement, decoration,
              formElement && formElement->isInValueContainer() ? parent : nullptr,
              objectNameOf(formElement))
    , m_column(cell)
{
    // Cell mode needs a parent and a cell index as well as the container. It creates no widget, so
    // methods used in both modes have to test m_cellMode or a null view. With an index of -1 a
    // field in a container still gets its own scroll view.
    if (formElement && formElement->isInValueContainer() && parent && cell != -1) {
        // The table code hands over its strategy; the item is found through it.
        m_cellMode = true;
        return;
    }
    // An image without a form element takes its name from the decoration. The casts give both
    // branches one common type.
    const Node *named = formElement ? static_cast<const Node *>(formElement.get())
                                    : static_cast<const Node *>(decoration.get());
    const QString name = named ? named->qaObjectName() : QString();
    auto *imageView = new WImageScrollView(parent, name + QLatin1String("_ScrollView"), this);
    setWidgets(imageView, nullptr);
    refreshAccessibility();
    const AuiImage *own = image();
    // A picture scaled to the view has nothing to scroll, so both bars are turned off.
    if (own && own->getAutoScale()) {
        imageView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        imageView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // The size hint is stored before a picture is set.
    if (decoration && decoration->getSizePolicy() == QLatin1String("fixed"))
        imageView->fixedSize = imageView->sizeHint();
    imageView->installEventFilter(this);
}

FImage::~FImage() = default;

WImageScrollView *FImage::getWImageScrollView() const
{
    return qobject_cast<WImageScrollView *>(widget());
}

const AuiImage *FImage::image() const
{
    return dynamic_cast<const AuiImage *>(decoration());
}

// The item is looked up at each call instead of being kept, because the table can drop it between
// two calls. The result is null outside cell mode and has to be tested.
WTableItem *FImage::cellItem()
{
    return m_cellMode ? tableItem(tableStrategy(), m_column, false) : nullptr;
}

WTableItem *FImage::getTableItemDebug()
{
    return cellItem();
}

QString FImage::imageName()
{
    const WTableItem *item = cellItem();
    return item ? item->imageName : QString();
}

QString FImage::pixMapData()
{
    const WTableItem *item = cellItem();
    return item ? item->pixMapData : QString();
}

// Without a view or factory nothing is withheld.
bool FImage::withheld() const
{
    const PixMapFactory *factory = view() ? view()->pixMapFactory() : nullptr;
    return factory && factory->withholdsImages();
}

QString FImage::qaDescription(const QString &name) const
{
    const PixMapFactory *factory = view() ? view()->pixMapFactory() : nullptr;
    // The description is built just for QA runs; otherwise the text stays empty and the setters
    // store that.
    return View::qaFlag() && factory ? factory->qaImageDescription(name) : QString();
}

// --- attributes ---

void FImage::updateAttribute(const char *name, const QString &value)
{
    if (name == aui::attr::value || name == aui::attr::image) {
        const NodePointer node(referenceNode());
        PixMapFactory *factory = view() ? view()->pixMapFactory() : nullptr;
        // Clearing happens at once and needs no picture from the factory, which is told to forget
        // the node.
        if (value.isEmpty()) {
            if (factory && node)
                factory->forgetNode(node);
            if (WImageScrollView *imageView = getWImageScrollView()) {
                imageView->setPixmap(QPixmap());
                if (View::qaFlag())
                    imageView->setPixMapData(emptyImageDescription());
            }
        }
        // The row's item may not exist yet, so a cell notes the change and leaves the work to
        // afterUpdateDone. An empty value takes this path too, which is how the cell gets cleared.
        if (m_cellMode) {
            m_valuePending = true;
        } else if (!value.isEmpty() && factory && node) {
            factory->requestPixmap(node, decoration() ? decoration()->displayText(value) : value,
                                   false, false);
        }
        return;
    }
    // The stretch change is just flagged here; in cell mode the attribute goes to the base
    // instead.
    if (name == aui::attr::stretch && !m_cellMode) {
        if (Decoration *own = decoration())
            own->flags().stretchChanged = true;
        return;
    }
    FWidget::updateAttribute(name, value);
}

void FImage::afterUpdateDone()
{
    FWidget::afterUpdateDone();
    WTableItem *item = cellItem();
    // With no item at hand the flag stays set, and the value is tried again after the next update.
    if (m_valuePending && item && formElement()) {
        setWTableItemValue(item, formElement()->getValue());
        m_valuePending = false;
    }
    // Filling the item may have dropped the row's item.
    if ((item = cellItem()))
        item->commit();
}

// The item passed in is ignored, as the setters look it up again when the picture is there.
void FImage::setWTableItemValue(WTableItem *, const QString &value)
{
    setWTableItemValueInt(value);
}

void FImage::setWTableItemValueInt(const QString &value)
{
    // An empty value goes straight to setPixmap with an empty picture; other values wait for the
    // factory.
    if (value.isEmpty()) {
        setPixmap(emptyPixmap(), emptyString(), false, Node::PIXMAPTYPEFOUND);
        return;
    }
    PixMapFactory *factory = view() ? view()->pixMapFactory() : nullptr;
    if (factory && formElement())
        factory->requestPixmap(NodePointer(formElement()), value, false, false);
}

// --- focus ---

void FImage::setFocus()
{
    // A cell has no widget to focus, so the table's widget gets the keyboard and the action
    // manager is told which node is meant.
    if (m_cellMode) {
        if (TablePrivate *table = tableStrategy())
            setWidgetFocus(table->widget(), Qt::ShortcutFocusReason, __FILE__, __LINE__);
        if (view() && view()->localActionManager() && formElement())
            view()->localActionManager()->setFocusNode(NodePointer(formElement()));
        return;
    }
    Node *own = decoration();
    // An image outside a table passes the focus to its window, or to the user interface node if it
    // has none.
    NodePointer window = own ? own->window() : NodePointer();
    if (!window && view())
        window = view()->userInterfaceNode();
    if (window)
        window->takeFocus();
}

bool FImage::hasFocus() const
{
    return true;
}

// --- images ---

void FImage::setPixmap(const QPixmap &pixmap, const QString &name, bool, Node::pixmapType)
{
    const bool keep = withheld();
    const QString description = qaDescription(name);
    if (m_cellMode) {
        WTableItem *item = cellItem();
        if (!item)
            return;
        // Text and lastImage are stored together with the picture, so the item records which value
        // and image it shows. When images are withheld, these stay as they were and just the
        // description changes.
        if (!keep) {
            item->clearImage();
            item->setPixmap(pixmap, name);
            item->setFlag(WTableItem::changed, true);
            if (formElement()) {
                item->setText(formElement()->getValue());
                item->lastImage = formElement()->getImage();
            }
        }
        item->pixMapData = description;
        item->commit();
        return;
    }
    WImageScrollView *imageView = getWImageScrollView();
    if (!imageView)
        return;
    // A negative natural width means no picture has arrived yet. An empty one then has nothing to
    // clear, so the view is left alone apart from its QA text.
    if (pixmap.isNull() && m_naturalSize.width() < 0) {
        if (View::qaFlag())
            imageView->setPixMapData(description);
        return;
    }
    QPixmap shown = pixmap;
    // An empty picture leaves the natural size as it was, so a field that is cleared later keeps
    // its width and height.
    if (!pixmap.isNull()) {
        m_naturalSize = pixmap.size();
        const AuiImage *own = image();
        if (own && own->getAutoScale()) {
            // At a ratio of 2, a picture of 100 by 50 counts as 200 by 100 for the field's size,
            // while the pixmap itself is marked with ratio 2.
            const qreal ratio = activeDevicePixelRatio();
            m_naturalSize = (QSizeF(m_naturalSize) * ratio).toSize();
            shown.setDevicePixelRatio(ratio);
        }
    }
    if (!keep)
        imageView->setPixmap(shown);
    imageView->setPixMapData(description);
}

void FImage::setSVG(const QByteArray &data, const QString &name, bool background,
                    Node::pixmapType type)
{
    if (m_cellMode) {
        // The new renderer belongs to the other overload from here on, which hands it to the item
        // or deletes it.
        setSVG(new QSvgRenderer(data), name, background, type);
        return;
    }
    WImageScrollView *imageView = getWImageScrollView();
    if (!imageView)
        return;
    const QString description = qaDescription(name);
    if (withheld()) {
        imageView->setPixMapData(description);
        return;
    }
    // This has to come before svgContainer is asked for the widget that is loaded below.
    imageView->setupSvgWidget();
    WSvgWidgetContainer *frame = imageView->svgContainer();
    WSvgWidget *svg = frame->svgWidget();
    svg->load(data);
    // The frame moves from the scroll view to the container, so the border encloses the drawing
    // and not the whole area.
    imageView->setFrameShape(QFrame::NoFrame);
    frame->setFrameShape(QFrame::Box);
    if (Decoration *own = decoration()) {
        // For data that is no valid SVG, the style goes to the scroll view instead.
        if (svg->renderer()->isValid())
            own->applyFrameStyle(frame, nullptr);
        else
            own->applyFrameStyle(imageView, nullptr);
    }
    imageView->applySizePolicy(svg->renderer()->defaultSize(), frame);
    imageView->updateScaledContent();
    imageView->setPixMapData(description);
}

// Takes ownership of the renderer, so callers must not use it after the call.
void FImage::setSVG(QSvgRenderer *renderer, const QString &name, bool, Node::pixmapType type)
{
    WTableItem *item = m_cellMode ? cellItem() : nullptr;
    const bool keep = withheld();
    // With no item, or with images withheld, nobody takes the renderer over, so it is deleted. The
    // code below does not touch it in those cases: it returns or skips setSvg.
    if (!item || keep)
        delete renderer;
    if (!item)
        return;
    if (!keep) {
        item->setSvg(renderer, name, type);
        if (formElement()) {
            item->setText(formElement()->getValue());
            item->lastImage = formElement()->getImage();
        }
    }
    item->pixMapData = qaDescription(name);
    item->commit();
}

void FImage::setSVGByFile(const QString &file, const QString &name, bool background,
                          Node::pixmapType type)
{
    // The renderer is created before the target is known, so the early exits below have to delete
    // it. The cell branch passes it to setSVG, which takes it over.
    auto *renderer = new WTTFSvgRenderer(file + QStringLiteral("view\\FImage:%1").arg(__LINE__),
                                         name, decoration());
    if (m_cellMode) {
        setSVG(renderer, name, background, type);
        return;
    }
    WImageScrollView *imageView = getWImageScrollView();
    if (!imageView) {
        delete renderer;
        return;
    }
    const QString description = qaDescription(name);
    if (withheld()) {
        delete renderer;
        imageView->setPixMapData(description);
        return;
    }
    // The label must be set up first, since the glyph and frame calls below work on it.
    imageView->setupLabel();
    imageView->setGlyphMode(true);
    imageView->setGlyphRenderer(renderer);
    imageView->setFrameShape(QFrame::NoFrame);
    imageView->label()->setFrameShape(QFrame::Box);
    if (Decoration *own = decoration())
        own->applyFrameStyle(imageView->label(), nullptr);
    // The size policy gets a fixed 20 by 20 here, where the SVG and movie setters pass the size of
    // their picture.
    imageView->applySizePolicy(QSize(20, 20), imageView->container());
    imageView->setPixMapData(description);
}

void FImage::setMovie(const QByteArray &data, const QString &name, bool background,
                      Node::pixmapType type)
{
    if (m_cellMode) {
        // A cell has nowhere to play the animation: it shows the first frame.
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        // The reader works on the buffer, so the buffer is declared first and outlives it. Data
        // that cannot be read gives a null image, and setPixmap then clears the cell.
        QImageReader reader(&buffer);
        setPixmap(QPixmap::fromImage(reader.read()), name, background, type);
        return;
    }
    WImageScrollView *imageView = getWImageScrollView();
    if (!imageView)
        return;
    const QString description = qaDescription(name);
    if (withheld()) {
        imageView->setPixMapData(description);
        return;
    }
    // Label and movie are read after this call, because it sets up what is played.
    imageView->playMovie(data);
    WDragImageLabel *label = imageView->label();
    Decoration *own = decoration();
    // A valid movie gets its frame around the label; for data that does not play, the frame goes
    // back to the scroll view.
    if (imageView->movie()->isValid()) {
        imageView->setFrameShape(QFrame::NoFrame);
        label->setFrameShape(QFrame::Box);
        if (own)
            own->applyFrameStyle(label, nullptr);
    } else {
        imageView->setFrameShape(QFrame::Box);
        label->setFrameShape(QFrame::NoFrame);
        if (own)
            own->applyFrameStyle(imageView, nullptr);
    }
    imageView->applySizePolicy(imageView->movie()->currentPixmap().size(), imageView->container());
    imageView->updateScaledContent();
    imageView->setPixMapData(description);
}

// --- colours, sizes, alignment ---

void FImage::doApplyColor(const QColor &foreground, const QColor &background) const
{
    if (m_cellMode) {
        // cellItem is not const while this override is, hence the cast; the change is made to the
        // item and not to the controller.
        auto *self = const_cast<FImage *>(this);
        if (WTableItem *item = self->cellItem())
            item->setColors(foreground, background);
        return;
    }
    // The foreground is passed on as an invalid colour, since a picture has no text to colour. A
    // missing background becomes transparent.
    FWidget::doApplyColor(QColor(), background.isValid() ? background : QColor(Qt::transparent));
    WImageScrollView *imageView = getWImageScrollView();
    if (!imageView)
        return;
    QPalette palette = imageView->palette();
    // The active window colour, read after the base has run, is copied to the three groups, so the
    // background looks the same when the window is inactive or the field is disabled.
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, imageView->backgroundRole(), QBrush(window, Qt::SolidPattern));
    imageView->setPalette(palette);
    // The viewport is a widget of its own inside the scroll area and the one the content is seen
    // on, so it gets the palette too.
    imageView->viewport()->setPalette(palette);
}

// Takes the first source that applies: the picture's natural size, a set pixel size, a size text
// with "px", then the base class. The result is kept between 0 and MaxPixelSize.
int FImage::pixelSize(bool width) const
{
    const AuiImage *own = image();
    if (!own)
        return qBound(0, width ? FWidget::getPixelWidth() : FWidget::getPixelHeight(),
                      MaxPixelSize);
    const int natural = width ? m_naturalSize.width() : m_naturalSize.height();
    qlonglong result = 0;
    // A picture 64 pixels wide in a frame of 1 gives 66. A scaled or fixed image skips this, as
    // its size comes from the attributes and not from the picture.
    if (!own->getAutoScale() && own->getSizePolicy() != QLatin1String("fixed") && natural >= 0) {
        result = natural + 2 * frameWidth();
    } else if (width ? own->isSetPixelWidth() : own->isSetPixelHeight()) {
        result = width ? own->getPixelWidth() : own->getPixelHeight();
    } else {
        const QString &text = width ? own->getWidth() : own->getHeight();
        const qsizetype px = text.indexOf(QLatin1String("px"));
        bool ok = false;
        // "120 px" gives 120. A text without "px", or with no number before it, leaves ok false
        // and falls back to the base. The 64-bit result lets a number too large for int reach the
        // clamp below intact.
        if (px >= 0)
            result = text.left(px).trimmed().toLongLong(&ok);
        if (!ok)
            result = width ? FWidget::getPixelWidth() : FWidget::getPixelHeight();
    }
    return int(std::clamp<qlonglong>(result, 0, MaxPixelSize));
}

int FImage::getPixelWidth() const
{
    return pixelSize(true);
}

int FImage::getPixelHeight() const
{
    return pixelSize(false);
}

Qt::Alignment FImage::alignmentFromStyle(const QString &value)
{
    const auto has = [&value](const char *word) {
        return value.contains(QLatin1String(word), Qt::CaseInsensitive);
    };
    Qt::Alignment alignment;
    // Both directions are worked out separately: "bottom right" gives bottom and right, "center"
    // centres both ways and an empty text means top left. A text such as "top" sets no horizontal
    // flag.
    if (value.isEmpty() || has("top"))
        alignment |= Qt::AlignTop;
    else if (has("bottom"))
        alignment |= Qt::AlignBottom;
    else if (has("center") || has("verticalCenter"))
        alignment |= Qt::AlignVCenter;
    if (value.isEmpty() || has("left"))
        alignment |= Qt::AlignLeft;
    else if (has("right"))
        alignment |= Qt::AlignRight;
    else if (has("center") || has("horizontalCenter"))
        alignment |= Qt::AlignHCenter;
    return alignment;
}

Qt::Alignment FImage::getAlignmentStyle() const
{
    QString value;
    if (FormElement *element = formElement()) {
        // The state is passed by address, so both lookups start from a fresh local copy.
        int state = stylePseudoState();
        element->styleAttribute(value, StyleAttribute::alignment, &state);
    }
    // The decoration's style is consulted when the form element is missing or gives no alignment.
    if (value.isEmpty()) {
        if (Decoration *own = decoration()) {
            int state = stylePseudoState();
            own->styleAttribute(value, StyleAttribute::alignment, &state);
        }
    }
    return alignmentFromStyle(value);
}

// --- clicks ---

void FImage::clicked()
{
    if (m_cellMode || !view())
        return;
    Node *reference = formElement() ? static_cast<Node *>(formElement()) : decoration();
    if (!reference)
        return;
    const NodePointer window = reference->window();
    auto *root = dynamic_cast<NUserInterface *>(view()->userInterfaceNode().get());
    const NodePointer current = root ? root->currentWindowNode() : NodePointer();
    // A click counts just in the current window while that window is not removed, so an image in
    // another window does not start its action.
    if (!window || window != current || current->flags().removed)
        return;
    // The action belongs to NImage; for an image with another decoration the cast gives null and
    // the click ends here.
    if (auto *own = dynamic_cast<NImage *>(decoration()))
        own->triggerAction();
}

bool FImage::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel: {
        // A picture in a screen array scrolls the array, not itself.
        const Decoration *own = decoration();
        const NodePointer array = own ? own->parentNode() : NodePointer();
        // Outside a screen array the wheel event goes on to the scroll view, which scrolls as
        // usual.
        if (!array || array->tag() != aui::tag::Matrix || array->flags().removed)
            return false;
        return array->eventFilter(watched, event);
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            !(formElement() && formElement()->isInValueContainer())) {
            // The matrix click can lead to this controller being deleted. The guard then turns
            // null, clicked is skipped and the return touches no member.
            const QPointer<FImage> guard(this);
            handleMatrixClick();
            if (guard)
                clicked();
            return true;
        }
        return FWidget::eventFilter(watched, event);
    }
    case QEvent::Enter: {
        const AuiImage *own = image();
        auto *target = qobject_cast<QWidget *>(watched);
        // The hand cursor marks an image with an action; the event itself goes on to the widget.
        if (own && own->isSetAction() && target)
            target->setCursor(Qt::PointingHandCursor);
        return false;
    }
    default:
        return FWidget::eventFilter(watched, event);
    }
}

/*
 * Builds a titled frame whose children sit either in a grid inside its group box or directly in
 * the parent's grid, with the frame laid over them. createView settles which of the two applies,
 * and the show, hide and spacer code branches on that choice. The parent places m_frame, while
 * widget() normally means the inner grid or, in the second layout, the parent's own widget;
 * insertIntoParent and hideWidget therefore point widget() at the frame for one call and then
 * restore it. Spacers put into a grid are tracked together with that grid, so they can be taken
 * out when the group is hidden, rearranged or removed.
 */
#include "view/nodes/ngroup.h"

#include "common/logmessage.h"
#include "common/textutils.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "view/core/view.h"
#include "view/nodes/nwindow.h"
#include "view/styles/colornames.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wbasegrid.h"
#include "view/widget/wgroupbox.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

#include <algorithm>

namespace {

// These values index m_spacers and are what frameSpacer takes as its side.
enum Side { Top = 0, Bottom = 1, Left = 2, Right = 3 };

QLatin1String sourceName(const char *path)
{
    // Without a slash lastIndexOf gives -1, so the slice starts at 0 and keeps the whole path;
    // "nodes/ngroup.cpp" has its slash at 5 and gives "ngroup.cpp".
    const QLatin1String full(path);
    return full.sliced(full.lastIndexOf(QLatin1Char('/')) + 1);
}

// Stands for "no text" in accessible names and descriptions; attributeChanged treats a name equal
// to it as still unset.
const QString oneSpace = QStringLiteral(" ");

} // namespace

NGroup::NGroup(View *view, const NodePointer &parent, int id)
    : AuiGroup(view, parent, id)
{}

NGroup::~NGroup()
{
    removeFrameSpacers();
}

bool NGroup::inheritsPosition() const
{
    // After createView the stored answer counts, so a later attribute change cannot disagree with
    // the widgets already built.
    if (m_viewCreated)
        return m_childrenInParent;
    const NodePointer &parent = parentNode();
    return parent && (parent->tag() == aui::tag::Group || parent->tag() == aui::tag::Grid) &&
           getGridChildrenInParent();
}

WGroupBox *NGroup::groupBox() const
{
    return m_frame ? qobject_cast<WGroupBox *>(m_frame->groupBox()) : nullptr;
}

void NGroup::createView()
{
    // Must be asked before m_viewCreated is set; afterwards inheritsPosition would just return the
    // member's initial false.
    m_childrenInParent = inheritsPosition();
    m_viewCreated = true;
    const QString name = qaObjectName();
    const QString spacingMode = layoutSpacingMode(window(), nullptr);
    const NodePointer &parent = parentNode();
    QWidget *parentWidget = parent ? parent->widget() : nullptr;

    auto *frame = new WGroupFrame(parentWidget, name, name + QLatin1String("_WGrid"));
    if (QGridLayout *layout = frame->getGridLayout())
        layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new WGroupBox(frame, name + QLatin1String("_GroupBox"), view(), spacingMode);
    frame->addWidget(box, 1, 1);
    frame->setGroupBox(box);
    m_frame = frame;
    // The parent must find the frame in widget() when childCreated runs; only then does widget()
    // move on to the grid that matters for the children.
    setWidget(frame);
    if (parent)
        parent->childCreated(NodePointer(this));

    // The group box stays empty here: children go to the parent's widget and grid. If that layout
    // widget is no WBaseGrid, the cast stores null and reserveFrameSpace does nothing.
    if (m_childrenInParent) {
        setWidget(parentWidget);
        setGridWidget(qobject_cast<WBaseGrid *>(parentLayoutWidget()));
    } else {
        WBaseGrid *grid = createGridWidget(box, name + QLatin1String("_WIDGET"),
                                           name + QLatin1String("_GridLayout"));
        box->layout()->addWidget(grid);
        setGridWidget(grid);
        setWidget(grid);
    }
    // Sets the first title by the same path as later changes. It has to come after m_frame is set,
    // since without a group box the text would be dropped.
    attributeChanged(aui::attr::text, getText());
}

void NGroup::setAccessible(QWidget *target, const QString &name, const QString &description,
                           int line)
{
    if (!target)
        return;
    QString trace = QStringLiteral(" %1:%2 - %3")
                        .arg(sourceName(__FILE__), QString::number(line), target->objectName());
    if (!name.isEmpty())
        trace += QStringLiteral(" - accessibleName: '%1'").arg(name);
    if (!description.isEmpty())
        trace += QStringLiteral(" - accessibleDescription: '%1'").arg(description);
    ConnectionHost::instance()->writeLog(
        LogMessage(LogMessage::Accessibility, LogMessage::Lowest, QStringLiteral("-1"), trace));
    target->setAccessibleName(name);
    target->setAccessibleDescription(description);
}

void NGroup::attributeChanged(const char *name, const QString &value)
{
    if (name == aui::attr::text) {
        if (WGroupBox *box = groupBox()) {
            // The title shows every "&" itself: no shortcut is meant.
            box->setTitle(QString(value).replace(QLatin1Char('&'), QLatin1String("&&")));
            box->adjustTitleSpace(box->title());
            // The accessible name takes the raw text, without the doubled "&" that the title
            // needs.
            setAccessible(m_frame, value, m_frame->accessibleDescription(), __LINE__);
        }
        return;
    }
    AuiGroup::attributeChanged(name, value);
    if (name == aui::attr::comment && m_frame) {
        const QString description = value.isEmpty() ? oneSpace : value;
        QString accessibleName = m_frame->accessibleName();
        // A comment serves as the name only while no real one is set: with the name " " and the
        // comment "Totals" the name becomes "Totals", but a name "Orders" taken from the title
        // stays.
        if (accessibleName.isEmpty() || (accessibleName == oneSpace && !value.isEmpty()))
            accessibleName = value;
        setAccessible(m_frame, accessibleName, description, __LINE__);
    }
}

void NGroup::updateAccessibility()
{
    setAccessible(widget(), oneSpace, oneSpace, __LINE__);
    const QString description = hasComment() && !getComment().isEmpty() ? getComment() : oneSpace;
    // The name falls back from the title to the comment and then to a single space, so it is never
    // empty.
    const QString name = isSetText() && !getText().isEmpty() ? getText() : description;
    setAccessible(m_frame, name, description, __LINE__);
}

void NGroup::afterChildrenBuilt()
{
    // Hiding waits until the children exist, because a group laid over the parent's grid has to
    // hide each of them itself.
    if (getHidden() == 1)
        hide();
    bool horizontal = false;
    bool vertical = false;
    addSpacers(horizontal, vertical);
}

void NGroup::addSpacers(bool &horizontal, bool &vertical)
{
    horizontal = false;
    vertical = false;
    // The grid belongs to the parent in this case, so this group adds no stretch to it.
    if (inheritsPosition())
        return;
    // An enclosing Grid or ScrollGrid counts at any depth, not just as the direct parent.
    bool inside = false;
    for (NodePointer node = parentNode(); node; node = node->parentNode()) {
        if (node->tag() == aui::tag::Grid || node->tag() == aui::tag::ScrollGrid) {
            inside = true;
            break;
        }
    }
    const QList<NodePointer> &children = childNodes();
    if (children.size() == 1 && children.first()->tag() == aui::tag::Group) {
        const auto *group = dynamic_cast<const GriddedNode *>(children.first().get());
        // A sole nested group with its own grid ends the work here; one that inherits its position
        // has its children in this grid, so the spacer is still considered.
        if (!group || !group->inheritsPosition())
            return;
    }
    auto *grid = qobject_cast<WBaseGrid *>(layoutWidget());
    if (!grid)
        return;
    horizontal = inside && !hasHorizontalExpandingChildren();
    if (inside)
        vertical = !hasVerticalExpandingChildren();
    else
        vertical = children.size() == 1 && children.first()->tag() == aui::tag::VBox;
    // The old spacer goes before the new decision, so repeated calls do not pile up spacers and
    // one that is no longer wanted disappears.
    grid->removeSpacerItem();
    if (!horizontal && !vertical)
        return;
    // The spacer lands beyond both the declared size and the cells in use: with a grid height of 5
    // and a last used row of 7 it goes to row 8.
    const int row = std::max(getGridHeight(), grid->lastUsedRow() + 1);
    const int column = std::max(getGridWidth(), grid->lastUsedColumn() + 1);
    grid->addSpacerItem(new QSpacerItem(0, 0,
                                        horizontal ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                                        vertical ? QSizePolicy::Expanding : QSizePolicy::Fixed),
                        row, column);
}

void NGroup::removeFrameSpacers()
{
    WBaseGrid *grid = m_spacerGrid.data();
    for (QSpacerItem *&spacer : m_spacers) {
        if (!spacer)
            continue;
        if (grid)
            grid->removeItem(spacer);
        // Without its grid the layout that held the item is gone with it.
        if (grid)
            delete spacer;
        // The loop variable is a reference, so this clears the array entry itself. The destructor
        // can then run this again after removing() without deleting anything twice.
        spacer = nullptr;
    }
    m_spacerGrid.clear();
}

void NGroup::reserveFrameSpace(int fromRow, int toRow, int fromCol, int toCol, int spacing)
{
    WBaseGrid *grid = gridWidget();
    if (!grid)
        return;
    const int line = heightOfLines(QFontMetrics(grid->font()), 1);
    // Spacers from an earlier call are dropped first; overwriting the pointers would leave the old
    // items in the grid with nothing tracking them.
    removeFrameSpacers();
    const int side = hasEnhancedGridding() ? spacing + 5 : 5;
    const auto make = [](int width, int height) {
        return new QSpacerItem(width, height, QSizePolicy::Fixed, QSizePolicy::Fixed);
    };
    // With a line height of 16 the top takes 18 pixels for the title and the bottom 8. The sides
    // take 5, or 9 with enhanced gridding and a spacing of 4.
    m_spacers[Top] = make(0, line + 2);
    m_spacers[Bottom] = make(0, (line + 1) / 2);
    m_spacers[Left] = make(side, 0);
    m_spacers[Right] = make(side, 0);
    grid->addItem(m_spacers[Top], fromRow, fromCol);
    grid->addItem(m_spacers[Bottom], toRow, fromCol);
    grid->addItem(m_spacers[Left], fromRow, fromCol);
    grid->addItem(m_spacers[Right], fromRow, toCol);
    m_spacerGrid = grid;
}

void NGroup::insertIntoParent()
{
    QWidget *own = widget();
    // The parent places the frame, in either mode.
    setWidget(m_frame);
    AuiGroup::insertIntoParent();
    setWidget(own);
}

void NGroup::showWidget()
{
    if (flags().showScheduling)
        return;
    if (m_frame)
        m_frame->show();
    // In the other layout widget() is the parent's widget, whose visibility is not this group's to
    // change.
    if (!m_childrenInParent) {
        if (QWidget *grid = widget())
            grid->show();
    }
}

void NGroup::hideWidget()
{
    QWidget *own = widget();
    setWidget(m_frame);
    if (parentNode() && flags().laidOut)
        parentNode()->removeChildWidget(NodePointer(this));
    setWidget(own);
    if (m_frame)
        m_frame->hide();
    if (m_childrenInParent) {
        removeFrameSpacers();
        // These children are not inside the frame, so hiding it does not hide them. The list is a
        // copy, which keeps the loop valid if the node's child list changes meanwhile.
        const QList<NodePointer> children = childNodes();
        for (const NodePointer &child : children)
            child->hide();
    } else if (own) {
        own->hide();
    }
}

void NGroup::show()
{
    showWidget();
    flags().visibilityApplied = true;
    insertIntoParent();
    if (m_childrenInParent) {
        const QList<NodePointer> children = childNodes();
        for (const NodePointer &child : children) {
            // Children hidden in their own right stay hidden when the group comes back.
            if (!child->isHidden())
                child->show();
        }
    }
}

void NGroup::hide()
{
    flags().visibilityApplied = true;
    hideWidget();
}

void NGroup::removing()
{
    // Releasing the view deletes the frame, never the parent's widget.
    setWidget(m_frame);
    // In the shared layout the spacers sit in the parent's grid, which can outlive this group, so
    // they are taken out here.
    removeFrameSpacers();
    AuiGroup::removing();
}

QFont NGroup::font()
{
    if (m_frame)
        return m_frame->font();
    return AuiGroup::font();
}

void NGroup::applyColors(const QColor &foreground, const QColor &background)
{
    setColors(m_frame, foreground, background, QPalette::All);
    setColors(groupBox(), foreground, background, QPalette::All);
}

void NGroup::applyFont(int *state)
{
    const int pseudoState = state ? *state : -1;
    applyStyleFont(m_frame, pseudoState);
    applyStyleFont(groupBox(), pseudoState);
    WGroupBox *box = groupBox();
    const StyleRegistry *registry = view() ? view()->styleRegistry() : nullptr;
    if (!box || !registry)
        return;
    // The title colour is looked up with state 0 whatever pseudo-state the fonts above used.
    const QString color =
        registry->lookup(StyleAttribute::textColor, "Group::title", styleName(), 0, nullptr);
    box->setTitleColor(colorFromName(color));
    box->update();
}

void NGroup::applyFrameStyle(QObject *target, int *state)
{
    WGroupBox *box = groupBox();
    // Frame and box both lead to the box, which draws the border; any other target gets the
    // inherited handling.
    if (!box || (target != box && target != m_frame)) {
        AuiGroup::applyFrameStyle(target, state);
        return;
    }
    QString border;
    styleAttribute(border, StyleAttribute::border, state);
    if (border == QLatin1String("none")) {
        box->setBorderMode(WGroupBox::BorderNone);
        box->setFlat(false);
    } else if (border == QLatin1String("flat")) {
        box->setBorderMode(WGroupBox::BorderFlat);
        // Only "flat" sets the flat flag; an empty or unknown border value ends in the normal
        // border below.
        box->setFlat(true);
    } else {
        box->setBorderMode(WGroupBox::BorderNormal);
        box->setFlat(false);
    }
}

bool NGroup::applyPixmap(const QPixmap &pixmap)
{
    setBackgroundPixmap(groupBox(), pixmap);
    return true;
}

QSize NGroup::cellSpan() const
{
    auto *self = const_cast<NGroup *>(this);
    // A negative width or height marks the cache as unset, so both must be valid before it is
    // used.
    if (self->layoutCacheWidth() >= 0 && self->layoutCacheHeight() >= 0)
        return QSize(self->layoutCacheWidth(), self->layoutCacheHeight());
    QSize span;
    const QList<NodePointer> &children = childNodes();
    static const char *const spanningTags[] = {
        aui::tag::Table, aui::tag::Grid,   aui::tag::VBox,      aui::tag::HBox,
        aui::tag::Group, aui::tag::Folder, aui::tag::ScrollGrid};
    const bool single =
        children.size() == 1 && std::find(std::begin(spanningTags), std::end(spanningTags),
                                          children.first()->tag()) != std::end(spanningTags);
    // A single container child decides the span alone; the group's own size attributes are not
    // consulted.
    if (single) {
        span =
            QSize(children.first()->effectiveGridWidth(), children.first()->effectiveGridHeight());
    } else {
        const QSize content = self->gridSize();
        // The larger value wins on each axis: attributes of 10 by 2 and content of 6 by 5 give 10
        // by 5.
        span = QSize(std::max(AuiGroup::effectiveGridWidth(), content.width()),
                     std::max(AuiGroup::effectiveGridHeight(), content.height()));
    }
    self->setLayoutCache(span.width(), span.height());
    return span;
}

QSize NGroup::gridSize()
{
    // Computed anew each time. The node's cache holds the result of cellSpan, which may be larger
    // than the content, so it must not be returned here.
    return computeGridSize();
}

int NGroup::effectiveGridWidth() const
{
    return cellSpan().width();
}

int NGroup::effectiveGridHeight() const
{
    return cellSpan().height();
}

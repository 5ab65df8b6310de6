/*
 * Ties one form node to its window: it builds the form's widgets through a strategy object, shows
 * and hides them, and keeps the window size in the shared settings store. createView settles
 * whether settings may be used, applies the version, picks the strategy and lets it create the
 * widgets; afterChildrenBuilt then restores the stored size and sets the minimum size. The size is
 * written back in removing, while window and strategy are still there. Scroll area, grid and
 * tables are held through QPointer, so each use has to allow for null. Work that must wait for the
 * event loop runs on two zero-delay timers handled in timerEvent.
 */
#include "view/nodes/nform.h"

#include "common/textutils.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "config/settingsmanager.h"
#include "controller/controllerui.h"
#include "view/actions/localactionmanager.h"
#include "view/compat/nformprivate.h"
#include "view/compat/nwindowprivate.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/styles/styleregistry.h"
#include "view/tables/nmatrix.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"
#include "view/tables/tableprivatematrix.h"
#include "view/widget/wbasegrid.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wscrollview.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLayout>
#include <QPalette>
#include <QPixmap>
#include <QTimerEvent>

namespace {

// Passed with the line number to every startTimer call here, as the place the timer was started
// from.
const char timerSource[] = "view\\NForm";

// "minWidth" and "minHeight" come from the runtime: far more characters or
// lines than any screen shows are cut before they are measured.
constexpr int MaxMinimumCells = 4096;

SettingsManager &store()
{
    return SettingsManager::instance();
}

const QString widthKey = QStringLiteral("width");
const QString heightKey = QStringLiteral("height");
const QString versionKey = QStringLiteral("version");

TimerManager *timersOf(const View *view)
{
    return view ? view->timerManager() : nullptr;
}

} // namespace

NForm::NForm(View *view, const NodePointer &parent, int id)
    : AuiForm(view, parent, id)
{}

NForm::~NForm() = default;

// The cast needs no check because createPrivate installs nothing but NFormPrivate kinds. The
// result is null until createPrivate has run, so callers that may come earlier have to test it.
NFormPrivate *NForm::strategy() const
{
    return static_cast<NFormPrivate *>(compatPrivate());
}

bool NForm::isCompatForm() const
{
    return strategy() && strategy()->isCompat();
}

// Null when the form stands in no window or the window node is of another class; the callers then
// do nothing or treat the window as not traditional.
NWindow *NForm::windowNode()
{
    return dynamic_cast<NWindow *>(window().get());
}

// The widget that goes into the window: the scroll area if there is one, otherwise the form's own
// widget. Showing and hiding must use this one, since the form's widget may lie inside the scroll
// area.
QWidget *NForm::topWidget() const
{
    if (WScrollView *scroll = m_scrollView.data())
        return scroll;
    return widget();
}

WScrollView *NForm::scrollView() const
{
    return m_scrollView.data();
}

WBaseGrid *NForm::layoutGrid() const
{
    return m_layoutGrid.data();
}

void NForm::setScrollView(WScrollView *scrollView)
{
    m_scrollView = scrollView;
}

void NForm::setLayoutGrid(WBaseGrid *grid)
{
    m_layoutGrid = grid;
}

// --- the settings store ---

QString NForm::settingsPrefix() const
{
    // Without a view there is no prefix, and usesSettings takes the empty result as "keep
    // nothing". With a group name of "orders" the width lies under the view's prefix followed by
    // "Forms/orders/width".
    const View *owner = view();
    if (!owner)
        return QString();
    return owner->settingsKeyPrefix() + QLatin1String("Forms/") +
           View::settingsGroupName(getName()) + QLatin1Char('/');
}

// The gate for applying a version and for restoring and saving the size. It relies on
// m_forceDefaultSettings, so readForceDefaultSettings has to run first.
bool NForm::usesSettings() const
{
    return !m_forceDefaultSettings && !store().settingsDisabled() && !settingsPrefix().isEmpty();
}

void NForm::removeStoredGroup(const QString &prefix)
{
    if (!getName().isEmpty()) {
        // The prefix ends in a slash; cutting it off names the group itself, which goes with all
        // its keys.
        store().remove(prefix.chopped(1));
        return;
    }
    // The store reads "Forms//" as "Forms/": the unnamed forms' group is the
    // keys right under it, beside the groups of every other form.
    store().beginGroup(QLatin1Char('/') + prefix);
    // The names are collected and the group closed before anything is removed, because the removal
    // below uses full keys: "width" becomes the prefix plus "width". Inside the open group the
    // same key would be looked up in the wrong place.
    const QStringList keys = store().childKeys();
    store().endGroup();
    for (const QString &key : keys)
        store().remove(prefix + key);
}

void NForm::readForceDefaultSettings()
{
    // Either side can force the defaults: the window's style is asked first, and the form's own
    // style counts only if the window does not force them.
    NWindow *window = windowNode();
    bool forced = window && isTrueString(window->style(StyleAttribute::forceDefaultSettings));
    if (!forced) {
        QString own;
        styleAttribute(own, StyleAttribute::forceDefaultSettings, nullptr);
        forced = isTrueString(own);
    }
    m_forceDefaultSettings = forced;
}

void NForm::applyVersion(const QString &version)
{
    if (!usesSettings())
        return;
    const QString prefix = settingsPrefix();
    bool found = false;
    // A missing version counts as a changed one. With "1.0" stored and "1.1" given, the group is
    // dropped together with its width and height, so restoreWindowSize later finds nothing and the
    // window keeps its default size. With "1.1" stored, the size survives.
    const QString stored = store().value(prefix + versionKey, QString(), &found).toString();
    if (!found || stored != version) {
        // Removing is writing: a write-protected store keeps what it has.
        if (store().isWritable() && !(store().flags() & SettingsManager::SettingsWriteProtected))
            removeStoredGroup(prefix);
        emit store().formSettingsChanged();
    }
    store().setValue(prefix + versionKey, version);
    emit store().formSettingsChanged();
}

void NForm::restoreWindowSize()
{
    NWindow *window = windowNode();
    if (!window || !usesSettings())
        return;
    const QString prefix = settingsPrefix();
    bool found = false;
    // Both values must be present and differ from -1, the default for a missing key; a width
    // without a height leaves the window as it is.
    const int width = store().value(prefix + widthKey, -1, &found).toInt();
    if (!found || width == -1)
        return;
    const int height = store().value(prefix + heightKey, -1, &found).toInt();
    if (!found || height == -1)
        return;
    window->setStoredSize(QSize(width, height));
}

void NForm::saveWindowSize()
{
    NWindow *window = windowNode();
    if (!window || !usesSettings())
        return;
    auto *main = qobject_cast<WMainWindow *>(window->widget());
    // A window whose visibility was never applied has no size worth keeping, and writing it would
    // replace the size stored by an earlier run.
    if (!main || !window->flags().visibilityApplied)
        return;
    const QString prefix = settingsPrefix();
    const QSize size = main->getRestoredSize();
    store().setValue(prefix + widthKey, size.width());
    emit store().formSettingsChanged();
    store().setValue(prefix + heightKey, size.height());
    emit store().formSettingsChanged();
}

// --- tables, visibility, geometry ---

void NForm::registerTable(const QString &name, const NodePointer &table)
{
    // Nameless tables stay out of the index, as they would all compete for the same empty key. A
    // table that was deleted reads as null here, so its name is free again as well.
    if (!table || name.isEmpty())
        return;
    // A table that left the tree gives its name up.
    const Node *existing = m_tableIndex.value(name);
    if (existing && !existing->flags().removed)
        return;
    m_tableIndex.insert(name, table.get());
}

NodePointer NForm::findNodeByName(const QString &name) const
{
    // A table can be flagged as removed while its object still exists; it is then reported as not
    // found, just like an unknown name.
    Node *table = m_tableIndex.value(name);
    return table && !table->flags().removed ? NodePointer(table) : NodePointer();
}

void NForm::addTableNavigationActions(const NodePointer &dialog)
{
    View *own = view();
    if (!own || !dialog)
        return;
    // QHash has no fixed order, so the actions are created in no particular sequence of tables.
    for (auto it = m_tableIndex.cbegin(); it != m_tableIndex.cend(); ++it) {
        if (it.value() && !it.value()->flags().removed)
            own->localActionManager()->createListNavigationActions(dialog, it.key());
    }
}

void NForm::ensureNodeVisible(const NodePointer &focusNode, const NodePointer &node)
{
    // Starts with the node's own widget and narrows it down to a cell where one is known. If no
    // cell widget is found, the whole widget remains the target.
    QWidget *target = node ? node->widget() : nullptr;
    if (!target)
        return;
    // A table or screen array scrolls to its current cell, not to its own
    // top-left corner.
    if (auto *matrix = dynamic_cast<NMatrix *>(node.get())) {
        // In field mode the current value is a node with its own widget; otherwise the strategy is
        // asked for the cell. A display array keeps the whole table as its target.
        if (matrix->isFieldMode()) {
            const NodePointer field = matrix->currentValue();
            if (field && field->widget())
                target = field->widget();
        } else if (matrix->getDialogType() != aui::val::DisplayArray && matrix->strategy()) {
            if (QWidget *cell = matrix->strategy()->currentCellWidget())
                target = cell;
        }
    } else if (auto *table = dynamic_cast<NTable *>(node.get())) {
        if (table->getDialogType() != aui::val::DisplayArray && table->strategy()) {
            if (QWidget *cell = table->strategy()->currentCellWidget())
                target = cell;
        }
    }
    // A display array that has the focus itself does not move the form; the same array is scrolled
    // to when another node has the focus.
    if (node == focusNode && node->effectiveDialogType() == aui::val::DisplayArray)
        return;
    if (WScrollView *scroll = m_scrollView.data())
        WScrollView::scrollToWidget(scroll, target);
}

void NForm::restartGeometryTimer()
{
    if (!m_scrollView)
        return;
    TimerManager *timers = timersOf(view());
    // A pending timer is replaced, so several calls before the next pass of the event loop end in
    // a single updateGeometry.
    TimerManager::stopTimer(timers, m_geometryTimer);
    m_geometryTimer = TimerManager::startTimer(timers, this, 0, timerSource, __LINE__);
}

void NForm::resizeWindowToHint()
{
    NWindow *window = windowNode();
    QWidget *outer = window ? window->outerWidget() : nullptr;
    if (!outer)
        return;
    // The size hint is only right after these steps: the cached geometry is dropped, the style
    // applied and the layout recalculated. Asked for earlier, it could still describe the previous
    // form.
    outer->updateGeometry();
    outer->ensurePolished();
    if (QLayout *layout = outer->layout())
        layout->activate();
    const QSize hint = outer->sizeHint();
    // The main window also gets the hint as its restored size, since saveWindowSize asks for that
    // size and not for the current one.
    if (auto *main = qobject_cast<WMainWindow *>(window->widget()))
        main->setRestoredSize(hint);
    outer->resize(hint);
}

void NForm::applyMinimumSize()
{
    QWidget *main = widget();
    if (!main)
        return;
    WScrollView *scroll = m_scrollView.data();
    if (isSetMinWidth()) {
        // Out-of-range values are pulled to the nearest limit: -5 becomes 0 and 10000 becomes
        // 4096, which keeps the pixel product small.
        const int characters = qBound(0, getMinWidth(), MaxMinimumCells);
        if (scroll)
            scroll->setMinimumWidthFloor(
                widthOfCharacters(QFontMetrics(scroll->font()), characters));
        else
            main->setMinimumWidth(widthOfCharacters(QFontMetrics(main->font()), characters));
    }
    if (isSetMinHeight()) {
        const int pixels =
            heightOfLines(QFontMetrics(main->font()), qBound(0, getMinHeight(), MaxMinimumCells));
        if (scroll)
            scroll->setMinimumHeightFloor(pixels);
        else
            main->setMinimumHeight(pixels);
    }
}

void NForm::timerEvent(QTimerEvent *event)
{
    TimerManager *timers = timersOf(view());
    // Qt timers repeat until they are stopped. With a delay of 0 each would fire on every pass of
    // the event loop, so both are stopped before their work is done.
    if (event->timerId() == m_geometryTimer) {
        TimerManager::stopTimer(timers, m_geometryTimer);
        if (m_scrollView)
            m_scrollView->updateGeometry();
    } else if (event->timerId() == m_resizeTimer) {
        TimerManager::stopTimer(timers, m_resizeTimer);
        resizeWindowToHint();
    } else {
        AuiForm::timerEvent(event);
    }
}

bool NForm::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's size follows the area; the area's geometry follows the grid.
    if (event->type() == QEvent::Resize && watched == m_layoutGrid.data() && m_scrollView) {
        m_scrollView->updateGeometry();
        // Returning true ends the event here, so neither the base class filter nor the grid's own
        // resize handler sees it.
        return true;
    }
    return AuiForm::eventFilter(watched, event);
}

// --- Node ---

void NForm::removing()
{
    TimerManager *timers = timersOf(view());
    TimerManager::stopTimer(timers, m_geometryTimer);
    TimerManager::stopTimer(timers, m_resizeTimer);
    // The View's list must not keep a form that is leaving the tree; the flag is cleared along
    // with the entry so that the two agree.
    if (m_inVisibleIdList && view()) {
        view()->visibleIdForms().removeAll(NodePointer(this));
        m_inVisibleIdList = false;
    }
    // Has to come before the base class takes the node out, because it still needs the window node
    // and its main window.
    saveWindowSize();
    m_tableIndex.clear();
    deleteCompatPrivate();
    AuiForm::removing();
}

void NForm::releaseView()
{
    // The scroll area holds the grid; left behind, it would stay in the
    // window under the next form.
    QWidget *scroll = m_scrollView.data();
    // Cleared before the base class runs, so that topWidget and the other users no longer reach
    // the area while the view is taken down. For a form without a scroll area the delete gets null
    // and does nothing.
    m_scrollView.clear();
    AuiForm::releaseView();
    delete scroll;
}

void NForm::attributeChanged(const char *name, const QString &value)
{
    if (name == aui::attr::hidden) {
        AuiForm::attributeChanged(name, value);
        // A hidden form gives up the view of its top menu, and any value other than "1" builds it
        // again. Only the first TopMenu child is handled.
        for (const NodePointer &child : childNodes()) {
            if (child->tag() != aui::tag::TopMenu)
                continue;
            if (value == QLatin1String("1"))
                child->releaseView();
            else
                child->createView();
            break;
        }
    } else if (name == aui::attr::version) {
        applyVersion(value);
    } else if (name == aui::attr::visibleId) {
        // Only queues the form; the value is not used here. The flag keeps a second change of the
        // attribute from adding the form twice.
        if (!m_inVisibleIdList && view()) {
            view()->visibleIdForms().append(NodePointer(this));
            m_inVisibleIdList = true;
        }
    }
}

void NForm::addSpacers(bool &horizontal, bool &vertical)
{
    horizontal = true;
    vertical = true;
}

QWidget *NForm::layoutWidget() const
{
    return m_layoutGrid.data();
}

bool NForm::setPixmap(const QPixmap &pixmap, const QString &, bool apply, Node::pixmapType)
{
    // The picture becomes the form's background only if that is asked for, the widget exists and
    // the pixmap is not null. In all other cases it becomes the icon of the parent's widget.
    if (apply && widget() && !pixmap.isNull()) {
        applyPixmap(pixmap);
        return true;
    }
    const NodePointer &parent = parentNode();
    QWidget *parentWidget = parent ? parent->widget() : nullptr;
    if (auto *main = qobject_cast<WMainWindow *>(parentWidget))
        main->setWindowIcon(QIcon(pixmap));
    else if (parentWidget)
        parentWidget->setWindowIcon(QIcon(pixmap));
    return true;
}

bool NForm::applyPixmap(const QPixmap &pixmap)
{
    QWidget *main = widget();
    if (!main)
        return false;
    setBackgroundPixmap(main, pixmap);
    return true;
}

void NForm::show()
{
    showWidget();
    flags().visibilityApplied = true;
    insertIntoParent();
    // While showing is being scheduled the children are left alone; only the form's own widget is
    // shown.
    if (flags().showScheduling)
        return;
    // The loop runs over its own copy of the list, so a child that changes the tree while being
    // shown does not disturb it.
    const QList<NodePointer> children = childNodes();
    for (const NodePointer &child : children) {
        if (!child->isHidden())
            child->show();
    }
}

void NForm::hide()
{
    flags().visibilityApplied = true;
    // Hiding the form's widget hides its children too.
    hideWidget();
}

void NForm::showWidget()
{
    NWindow *window = windowNode();
    QWidget *top = topWidget();
    if (!window || !top)
        return;
    // The widget has to be in the window before it is shown; a widget without a parent would open
    // as a window of its own.
    window->insertFormWidget(top);
    top->show();
    if (window->isCompatWindow())
        return;
    QString reset;
    styleAttribute(reset, StyleAttribute::resetFormSize, nullptr);
    if (!isTrueString(reset))
        return;
    // Once now, and again once the event loop has laid the new form out.
    TimerManager *timers = timersOf(view());
    TimerManager::stopTimer(timers, m_resizeTimer);
    m_resizeTimer = TimerManager::startTimer(timers, this, 0, timerSource, __LINE__);
    resizeWindowToHint();
}

void NForm::hideWidget()
{
    if (QWidget *top = topWidget())
        top->hide();
    if (const NodePointer &parent = parentNode())
        parent->removeChildWidget(NodePointer(this));
    const QList<NodePointer> children = childNodes();
    for (const NodePointer &child : children)
        child->hide();
}

void NForm::insertChildWidget(const NodePointer &child, int flag)
{
    // laidOut keeps a child from being put into the grid twice; removeChildWidget clears it, so
    // the child can be inserted again later.
    if (!child || child->flags().laidOut || !child->widget())
        return;
    if (WBaseGrid *grid = m_layoutGrid.data())
        grid->addWidget(child->widget(), 1, 1, Qt::Alignment(flag));
    child->flags().laidOut = true;
}

void NForm::removeChildWidget(const NodePointer &child)
{
    if (!child || !child->flags().laidOut)
        return;
    WBaseGrid *grid = m_layoutGrid.data();
    if (grid && child->widget())
        grid->remove(child->widget());
    child->flags().laidOut = false;
}

void NForm::createView()
{
    // Known before the version is applied: a form that keeps no settings
    // must not have its stored state dropped or its version written.
    readForceDefaultSettings();
    if (isSetVersion())
        attributeChanged(aui::attr::version, getVersion());
    // A strategy that is already there is kept, so building the view again does not replace it.
    if (!strategy())
        createPrivate();
    // While this runs, the strategy hands over the scroll area and the grid through setScrollView
    // and setLayoutGrid; before it, both are null on a first build.
    QWidget *main = strategy()->createWidget();
    setWidget(main);
    if (main)
        main->setProperty("bgRoleProperty", 2);
    if (isSetVisibleId())
        attributeChanged(aui::attr::visibleId, QString::number(getVisibleId()));
}

void NForm::applyFont(int *state)
{
    // Only the scroll area gets the font, so a form without one is left alone. A null state is
    // passed on as -1.
    if (WScrollView *scroll = m_scrollView.data())
        applyStyleFont(scroll, state ? *state : -1);
}

void NForm::applyColors(const QColor &foreground, const QColor &background)
{
    WScrollView *scroll = m_scrollView.data();
    if (!scroll)
        return;
    // Starts from an empty palette so that colours set by an earlier call do not linger.
    scroll->setPalette(QPalette());
    setColors(scroll, foreground, background, QPalette::All);
}

void NForm::afterChildrenBuilt()
{
    restoreWindowSize();
    applyMinimumSize();
}

// --- CompatNode ---

void NForm::createPrivate()
{
    if (strategy())
        return;
    readForceDefaultSettings();
    View *owner = view();
    const auto *ui =
        owner ? dynamic_cast<NUserInterface *>(owner->userInterfaceNode().get()) : nullptr;
    // A Screen child counts only in traditional mode; in any other mode the form is treated as
    // having none.
    const bool hasScreen =
        ui && ui->isTraditionalMode() && !childrenByTag(aui::tag::Screen, true).isEmpty();
    NWindow *window = windowNode();
    const bool windowIsTraditional = window && window->strategy() && window->strategy()->isCompat();
    // When window and form agree, the form takes their common kind: both traditional gives the
    // compat strategy, neither gives the modern one. A form with no window counts as being in a
    // modern one.
    if (windowIsTraditional == hasScreen) {
        if (hasScreen)
            setCompatPrivate(new NFormPrivateCompat(this));
        else
            setCompatPrivate(new NFormPrivateModern(this));
    } else if (hasScreen) {
        // A modern window may hold a screen form.
        setCompatPrivate(new NFormPrivateModern(this));
    } else {
        // A traditional window cannot take a form without a screen. The controller is told so, and
        // the compat strategy is still installed, because createView calls strategy() right
        // afterwards without a check.
        if (owner && owner->controllerUI())
            owner->controllerUI()->sendDestroyEvent(
                -5, QStringLiteral("Current form (LAYOUT) is too complex for the current window"));
        setCompatPrivate(new NFormPrivateCompat(this));
    }
}

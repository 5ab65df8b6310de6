/*
 * Runs one application window: it chooses a drawing strategy, builds the widget through it, places
 * the window at its first show and answers the widget's events. creationDone registers the window
 * with the user interface and createPrivate picks the traditional or the modern strategy;
 * createView then makes the widget. From there eventFilter leads the flow, handing shows to the
 * placement methods, activation to the View and close requests to the controller. Strategy calls
 * go through strategy(), which can be null, so callers test it. Removal runs backwards: widgets
 * released, strategy deleted, window unregistered.
 */
#include "view/nodes/nwindow.h"

#include "common/logmessage.h"
#include "common/monotonicclock.h"
#include "common/textutils.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "config/settingsmanager.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "platform/nativewindow.h"
#include "view/actions/actionframe.h"
#include "view/actions/actionmanager.h"
#include "view/actions/nmenuaction.h"
#include "view/actions/nstartmenu.h"
#include "view/actions/ntoolbar.h"
#include "view/compat/nwindowprivatecompat.h"
#include "view/compat/nwindowprivatemodern.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/core/windowplacesettings.h"
#include "view/nodes/nform.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/statusbar.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/widget/windowmenucontainer.h"
#include "view/widget/windownotifier.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wmdisubwindow.h"
#include "view/widget/wmessagebox.h"
#include "view/widget/wnumericfields.h"
#include "view/widget/wscrollview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QSpinBox>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>

using WindowPlaceSettings::frameOf;
using WindowPlaceSettings::moveFrameTo;

namespace {

const char timerSource[] = "view\\NWindow";

// Gives null for a missing view as well as for a root node of another type, so callers need a
// single test.
NUserInterface *userInterfaceOf(const View *view)
{
    return view ? dynamic_cast<NUserInterface *>(view->userInterfaceNode().get()) : nullptr;
}

// The available geometry of the screen a widget is on, else of the primary
// screen.
QRect availableGeometryOf(const QWidget *widget)
{
    const QScreen *screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The union of the available geometries of all screens.
QRect screensArea()
{
    QRect area;
    for (const QScreen *screen : QGuiApplication::screens())
        area =
            area.isNull() ? screen->availableGeometry() : area.united(screen->availableGeometry());
    return area;
}

// Widgets that show their own context menu inside a window.
bool hasOwnContextMenu(const QObject *widget)
{
    // inherits() compares class names along the meta-object chain, so subclasses of these widgets
    // match too, without their headers being included here.
    static const char *const classes[] = {"WCheckBox",    "WComboBox", "WImageScrollView",
                                          "WLabel",       "WLineEdit", "WProgressBar",
                                          "WRadioButton", "WSlider"};
    return std::any_of(std::begin(classes), std::end(classes),
                       [widget](const char *name) { return widget->inherits(name); });
}

} // namespace

NWindow::WCentralWidget::WCentralWidget(QWidget *parent)
    : QWidget(parent)
{}

QSize NWindow::WCentralWidget::sizeHint() const
{
    if (!m_child)
        return QWidget::sizeHint();
    // The margins of the layout around the child count too: without them the
    // window opens as small as the form's minimum, and the form's tables and
    // text boxes lose rows to the margins.
    QSize hint = m_child->sizeHint();
    // An invalid hint is passed on unchanged. Adding margins of 9 on each side to (-1, -1) would
    // give 17x17, which looks like a real size.
    if (const QLayout *own = layout(); own && hint.isValid()) {
        const QMargins margins = own->contentsMargins();
        hint += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    }
    return hint;
}

NWindow::NWindow(View *view, const NodePointer &parent, int id)
    : AuiWindow(view, parent, id)
    , m_creationTime(MonotonicClock::nowMsecs())
{
    // Where the field that had the focus before this window came is shown:
    // "field" placement opens the window next to it.
    if (auto *field = view ? qobject_cast<QWidget *>(view->previousField()) : nullptr) {
        // Global coordinates are taken now, while the old field still exists; placeAtField uses
        // them much later, when the focus has moved on. Without a field the origin stays null and
        // that placement does nothing.
        m_fieldOrigin = field->mapToGlobal(QPoint(0, 0));
        m_fieldHeight = field->height();
    }
}

// A bar that was handed over without ownership is left alone.
NWindow::~NWindow()
{
    if (m_ownsStatusBar)
        StatusBar::dispose(m_statusBar.data());
}

// The cast relies on createPrivate being the place where the strategy is installed, with one of
// the two NWindowPrivate classes. Any other object set as the compat private would break it.
NWindowPrivate *NWindow::strategy() const
{
    return static_cast<NWindowPrivate *>(compatPrivate());
}

void NWindow::setWindowFlag(WindowFlag flag, bool on)
{
    if (on)
        m_windowFlags |= flag;
    else
        m_windowFlags &= quint8(~flag);
}

StatusBar *NWindow::statusBar() const
{
    return m_statusBar.data();
}

// Passing the current bar again must not dispose of it, hence the comparison before the old one
// goes. Ownership of a null bar is never recorded, so the destructor has nothing to dispose of
// then.
void NWindow::setStatusBar(StatusBar *bar, bool owned)
{
    if (m_ownsStatusBar && m_statusBar != bar)
        StatusBar::dispose(m_statusBar.data());
    m_statusBar = bar;
    m_ownsStatusBar = owned && bar;
}

void NWindow::setActionFrames(ActionFrame *actionPanel, ActionFrame *ringMenu)
{
    m_actionPanel = actionPanel;
    m_ringMenu = ringMenu;
}

// Both pointers are copied first because panel and ring menu can be the same frame: after the
// first delete the comparison still tells that the second must be skipped. The dock sizes are
// kept, since they are gone with the docks.
void NWindow::releaseFrames()
{
    ActionFrame *panel = m_actionPanel.data();
    ActionFrame *ring = m_ringMenu.data();
    if (panel) {
        if (QDockWidget *dock = panel->dockWidget())
            m_actionPanelSize = dock->size();
        delete panel;
    }
    if (ring && ring != panel) {
        if (QDockWidget *dock = ring->dockWidget())
            m_ringMenuSize = dock->size();
        delete ring;
    }
    m_actionPanel.clear();
    m_ringMenu.clear();
}

// A flag marks the position as present, so that (0, 0) can be a stored position like any other.
void NWindow::setStoredPosition(const QPoint &position)
{
    m_storedPosition = position;
    m_stateFlags |= HasStoredPosition;
}

QString NWindow::style(int attribute)
{
    QString value;
    styleAttribute(value, attribute, nullptr);
    return value;
}

// --- the window's own virtual operations ---

void NWindow::restoreWindowSettings()
{
    // Only a modern window whose widget is a WMainWindow loads its state here, and only when
    // neither the window nor the settings manager rules out stored settings.
    NWindowPrivate *own = strategy();
    if (!own || isCompatWindow() || forcesDefaultSettings() ||
        SettingsManager::instance().settingsDisabled())
        return;
    auto *main = qobject_cast<WMainWindow *>(widget());
    if (!main)
        return;
    // Loading the window's state must not move the frames.
    const auto areaOf = [main](ActionFrame *frame) {
        QDockWidget *dock = frame ? frame->dockWidget() : nullptr;
        return dock ? main->dockWidgetArea(dock) : Qt::RightDockWidgetArea;
    };
    const Qt::DockWidgetArea panelArea = areaOf(m_actionPanel.data());
    const Qt::DockWidgetArea ringArea = areaOf(m_ringMenu.data());
    main->loadWindowSettings(own->settingsPrefix());
    if (m_actionPanel && m_actionPanel->dockWidget() && panelArea != Qt::NoDockWidgetArea)
        main->addDockWidget(panelArea, m_actionPanel->dockWidget());
    if (m_ringMenu && m_ringMenu->dockWidget() && ringArea != Qt::NoDockWidgetArea)
        main->addDockWidget(ringArea, m_ringMenu->dockWidget());
}

void NWindow::insertFormWidget(QWidget *formWidget)
{
    if (NWindowPrivate *own = strategy())
        own->insertFormWidget(formWidget);
}

void NWindow::showMessageLine(const NodePointer &message)
{
    if (NWindowPrivate *own = strategy())
        own->showMessageLine(message);
}

void NWindow::showErrorLine(const NodePointer &message)
{
    if (NWindowPrivate *own = strategy())
        own->showErrorLine(message);
}

void NWindow::showCommentLine(const NodePointer &node, const QString &text)
{
    if (NWindowPrivate *own = strategy())
        own->showCommentLine(node, text);
}

void NWindow::activate()
{
    if (NWindowPrivate *own = strategy())
        own->activate();
}

// --- queries ---

NodePointer NWindow::childForm() const
{
    // The first visible form wins. Hidden forms are skipped here, whereas formCount includes them.
    for (const NodePointer &child : childNodes()) {
        if (child->tag() == aui::tag::Form && !child->isHidden())
            return child;
    }
    return NodePointer();
}

int NWindow::formCount() const
{
    return int(std::count_if(childNodes().begin(), childNodes().end(),
                             [](const NodePointer &c) { return c->tag() == aui::tag::Form; }));
}

NodePointer NWindow::activeMenu() const
{
    for (const NodePointer &child : childNodes()) {
        if (child->tag() == aui::tag::Menu && child->isSetActive() && child->getActive())
            return child;
    }
    return NodePointer();
}

// An active menu counts as a dialog here. An active attribute that was not set explicitly does not
// count for either.
bool NWindow::hasActiveDialog() const
{
    for (const NodePointer &child : childNodes()) {
        if (child->tag() == aui::tag::Dialog && child->isSetActive() && child->getActive())
            return true;
    }
    return bool(activeMenu());
}

QWidget *NWindow::enclosingWorkspace(QWidget *from) const
{
    QWidget *start = from ? from : widget();
    // A framed window sits inside a sub-window, so the search begins at its parent; a frameless
    // one may lie directly in the workspace and the search begins at the widget itself. The same
    // step is applied to a widget passed in.
    if (start && !isFrameless())
        start = start->parentWidget();
    for (QWidget *w = start; w; w = w->parentWidget()) {
        if (qobject_cast<QMdiArea *>(w))
            return w;
    }
    return nullptr;
}

// The widget to move or measure: for an MDI child the one around it, otherwise its own. A child
// that has no parent widget, as after hideWidget, falls back to its own.
QWidget *NWindow::outerWidget() const
{
    QWidget *own = widget();
    if (own && isMdiChild() && own->parentWidget())
        return own->parentWidget();
    return own;
}

bool NWindow::isInOwnContainer() const
{
    return isMdiChild() && view() && view()->mdiMode() == View::MdiContainer;
}

bool NWindow::hasToolBar()
{
    // A child shown in another application's container has a tool bar unless both the container's
    // style and its own switch it off. The container's value is asked first, and any value that is
    // not a false string settles it.
    if (isMdiChild() && view() && view()->mdiMode() != View::MdiContainer && parentNode()) {
        QString containerValue;
        parentNode()->styleAttribute(containerValue, StyleAttribute::toolBarPosition, nullptr);
        if (!isFalseString(containerValue))
            return true;
    }
    return !isFalseString(style(StyleAttribute::toolBarPosition));
}

// The start menu is built into the window by the start-menu node; the
// window only says where it goes. A window drawn by the traditional
// strategy is no host, nor one inside its own container: their
// UserInterface is.
void NWindow::installStartMenu()
{
    View *owner = view();
    auto *startMenu = owner ? dynamic_cast<NStartMenu *>(owner->startMenu().get()) : nullptr;
    if (!startMenu || isCompatWindow() || isInOwnContainer())
        return;
    const QString position = style(StyleAttribute::startMenuPosition);
    if (position == QLatin1String("menu"))
        startMenu->createWindowMenu(NodePointer(this));
    else if (position == QLatin1String("tree"))
        startMenu->createWindowTree(NodePointer(this));
}

void NWindow::applyPendingFocus()
{
    View *owner = view();
    if (!owner)
        return;
    // Without a current node the root takes its place, so focus still goes somewhere when the
    // program named no field.
    const NodePointer target =
        owner->currentNode() ? owner->currentNode() : owner->userInterfaceNode();
    if (!target)
        return;
    // The user works in the start-menu tree: the focus stays there.
    if (auto *startMenu = dynamic_cast<NStartMenu *>(owner->startMenu().get());
        startMenu && startMenu->treeHasFocus())
        return;
    // A menu choice has no field to focus. If the front window has an action panel, the panel
    // updates its own focus; only without one does the choice restore the focus on its own widget.
    if (target->tag() == aui::tag::MenuAction) {
        auto *ui = userInterfaceOf(owner);
        auto *front = ui ? dynamic_cast<NWindow *>(ui->currentWindowNode().get()) : nullptr;
        if (ActionFrame *panel = front ? front->actionPanel() : nullptr)
            panel->updateFocus();
        else if (auto *choice = dynamic_cast<NMenuAction *>(target.get());
                 choice && choice->widget())
            choice->restoreFocus();
        return;
    }
    if (target->widget())
        target->takeFocus();
}

// A window that shows a message box parents its popups on the box, so
// that they open over it instead of behind it.
QWidget *NWindow::popupParentWidget() const
{
    QWidget *own = widget();
    if (QMessageBox *box = own ? ConnectionHost::instance()->openMessageBox(own) : nullptr)
        return box;
    if (WMessageBox *tip = m_statusBar ? m_statusBar->openTipBox() : nullptr)
        return tip;
    return own;
}

// A call with false changes nothing; it does not clear the flag. The timer is restarted only while
// the scroll view holds a minimum size, as there is nothing to reset otherwise.
void NWindow::restartFormScrollTimer(bool active)
{
    if (!active)
        return;
    setWindowFlag(FormScrollTimer, true);
    // The size the form's area took at the first show would keep a dialog
    // or menu from shrinking the window.
    auto *form = dynamic_cast<NForm *>(childForm().get());
    WScrollView *scroll = form ? form->scrollView() : nullptr;
    if (scroll && (scroll->minimumWidth() > 0 || scroll->minimumHeight() > 0))
        scroll->restartMinimumResetTimer();
}

// The parts are sorted so that the order in which the keys were written does not matter:
// "shift-f4" and "F4-SHIFT" both become "F4-SHIFT-". Empty text stands for the default, which ends
// up as "CONTROL-F12-SHIFT-". Whatever is compared with this member has to be upper case, sorted
// and ended with a dash in the same way.
void NWindow::acceleratorText(const QString &text)
{
    QString canonical = text.toUpper();
    if (canonical.isEmpty())
        canonical = QStringLiteral("CONTROL-SHIFT-F12");
    QStringList parts = canonical.split(QLatin1Char('-'));
    std::sort(parts.begin(), parts.end());
    m_startMenuAccelerator.clear();
    for (const QString &part : std::as_const(parts))
        m_startMenuAccelerator += part + QLatin1Char('-');
}

// The order of precedence is: "compact" set on the form, then the style, then a fallback. The
// fallback is "system" if the form names some other spacing and "compact" if it names none. The
// state argument is touched only when the style is asked, so a caller must give it a value
// beforehand.
QString layoutSpacingMode(const NodePointer &node, int *state)
{
    if (!node)
        return QStringLiteral("compact");
    bool otherSpacing = false;
    if (const NodePointer form = node->form()) {
        QString spacing;
        if (form->isAttributeSet(aui::attr::spacing)) {
            form->getAttribute(spacing, aui::attr::spacing);
            if (spacing == QLatin1String("compact"))
                return spacing;
            otherSpacing = true;
        }
    }
    QString styled;
    node->styleAttribute(styled, StyleAttribute::layoutSpacing, state);
    if (!styled.isEmpty())
        return styled;
    return otherSpacing ? QStringLiteral("system") : QStringLiteral("compact");
}

// --- placement ---

QPoint NWindow::centredOn(const QRect &area, const QSize &size)
{
    // QRect::right() is left + width - 1, hence the + 1. For an area from 0 to 1919 and a window
    // 800 wide, (1919 - 0 - 800 + 1) / 2 gives 560. A window larger than the area gets a negative
    // offset: 2000 wide starts at -40.
    return QPoint(area.left() + (area.right() - size.width() + 1 - area.left()) / 2,
                  area.top() + (area.bottom() - area.top() - size.height() + 1) / 2);
}

// With screens from 0 to 1919, a window 600 wide at 1500 would end at 2100, past 1920, and is
// moved to 1320. One 2500 wide at 100 is moved to 0, so its left edge stays in view and the right
// one does not. The left and top edges are tested first and win when the window sticks out at both
// ends. The size is never changed.
QPoint NWindow::clampedToScreens(const QRect &window, const QRect &screens)
{
    QPoint position = window.topLeft();
    if (window.left() < screens.left())
        position.setX(screens.left());
    else if (window.left() + window.width() > screens.right() + 1)
        position.setX(std::max(0, screens.right() + 1 - window.width()));
    if (window.top() < screens.top())
        position.setY(screens.top());
    else if (window.top() + window.height() > screens.bottom() + 1)
        position.setY(std::max(0, screens.bottom() + 1 - window.height()));
    return position;
}

void NWindow::handleFirstShow()
{
    auto *main = qobject_cast<WMainWindow *>(widget());
    QWidget *outer = outerWidget();
    if (!main || !outer)
        return;
    // The change to maximized or full screen is not made inside the show event but by a timer of 0
    // ms, handled in timerEvent. The stored position is applied first, so that the window is on
    // the right screen when it grows. An MDI child leaves here without being placed or timed.
    if (main->mustMaximize() || main->mustSetFullScreen()) {
        if (!isMdiChild()) {
            if (hasStoredPosition())
                moveFrameTo(outer, m_storedPosition);
            if (main->mustMaximize() || main->mustSetFullScreen()) {
                TimerManager *timers = view() ? view()->timerManager() : nullptr;
                TimerManager::stopTimer(timers, m_timerId);
                m_timerId = TimerManager::startTimer(timers, this, 0, timerSource, __LINE__);
            }
        }
        return;
    }
    // A window manager on X11 frames a window only once it is mapped: until
    // then the window has no frame and its position goes to the client area,
    // not to the frame. It is placed again once its frame is known. A window
    // shown minimized is placed only then: given a position now, it is
    // mapped restored.
    QWindow *handle = outer->windowHandle();
    QMargins frame;
    // True only for a top-level window with a native handle, on a platform that adds frames late,
    // while the margins are still unknown.
    const bool framedLater = !isMdiChild() && outer->isWindow() && handle &&
                             NativeWindow::framesComeLater() &&
                             !NativeWindow::frameMargins(outer, &frame);
    if (!framedLater || !outer->isMinimized())
        placeAtFirstShow();
    if (framedLater) {
        // The position is read back after the placement and not taken from the style, so it is
        // right for every kind of placement. eventFilter uses it at the first exposure.
        m_unframedPosition = outer->pos();
        m_framePending = true;
        handle->installEventFilter(this);
    }
}

// "center2" and "previous" go before a stored position, and so does "field"; plain "center" counts
// only when nothing is stored. It can run twice for one window, the second time from eventFilter
// once the frame is known, so it must not depend on having run before.
void NWindow::placeAtFirstShow()
{
    QWidget *outer = outerWidget();
    const QString position = style(StyleAttribute::position);
    if ((position == QLatin1String("center2") || position == QLatin1String("previous")) && view() &&
        !view()->isClosed()) {
        placeOnReference(position);
    } else if (position == QLatin1String("field")) {
        placeAtField();
        // Field placement leaves early and is not held within the screens; placeAtField makes its
        // own choice between below and above.
        return;
    } else if (hasStoredPosition()) {
        moveFrameTo(outer, m_storedPosition);
    } else if (position == QLatin1String("center")) {
        if (isMdiChild()) {
            if (QWidget *parent = outer->parentWidget())
                outer->move(centredOn(parent->rect(), outer->sizeHint()));
        } else {
            const NUserInterface *ui = userInterfaceOf(view());
            // The screen is taken from the current window, then from the root's widget, and only
            // then from the window itself, so the new window opens on the screen the user is
            // working on.
            const NodePointer current = ui ? ui->currentWindow() : NodePointer();
            const QWidget *reference = current && current->widget() ? current->widget()
                                       : ui                         ? ui->widget()
                                                                    : nullptr;
            moveFrameTo(outer, centredOn(availableGeometryOf(reference ? reference : outer),
                                         outer->sizeHint()));
        }
    }
    if (!isMdiChild())
        holdWithinScreens();
}

void NWindow::placeOnReference(const QString &position)
{
    const NUserInterface *ui = userInterfaceOf(view());
    if (!ui)
        return;
    const QList<NodePointer> &list = ui->windowList();
    // The reference is the next window in the list. With A, B, C in the list, A is placed on B and
    // B on C; C, which has no next one, and a window not yet listed both take the second entry, B.
    const qsizetype own = list.indexOf(NodePointer(this));
    NodePointer reference;
    if (own >= 0 && own + 1 < list.size())
        reference = list.at(own + 1);
    else if (!list.isEmpty())
        reference = list.size() < 2 ? list.first() : list.at(1);
    QWidget *referenceWidget = reference ? reference->widget() : nullptr;
    if (!referenceWidget)
        return;
    // The reference has to be the widget that carries the position: the sub-window for an MDI
    // child, the whole top-level window in a tabbed container.
    if (auto *window = dynamic_cast<NWindow *>(reference.get());
        window && window->isMdiChild() && referenceWidget->parentWidget())
        referenceWidget = referenceWidget->parentWidget();
    else if (ui->isTabbedContainer())
        referenceWidget = referenceWidget->window();
    sendResizeEvents(referenceWidget, true);
    // A top-level window gives the corner of its frame; any other gives its position within its
    // parent.
    const QRect rect(referenceWidget->isWindow() ? frameOf(referenceWidget).topLeft()
                                                 : referenceWidget->pos(),
                     referenceWidget->size());
    QWidget *outer = outerWidget();
    if (position == QLatin1String("center2"))
        moveFrameTo(outer, centredOn(rect, outer->sizeHint()));
    else
        moveFrameTo(outer, rect.topLeft());
}

void NWindow::placeAtField()
{
    if (m_fieldOrigin.isNull())
        return;
    QWidget *outer = outerWidget();
    // A field at y 500 with a height of 20 puts the window at 520. If its frame is 300 high, its
    // bottom is at 819; on a screen whose usable area ends at 767 it goes above instead, with its
    // top at 500 - 300 = 200. Above is not tested for room.
    const QPoint below(m_fieldOrigin.x(), m_fieldOrigin.y() + m_fieldHeight);
    if (outer->isWindow()) {
        QRect placed = frameOf(outer);
        const QPoint above(m_fieldOrigin.x(), m_fieldOrigin.y() - placed.height());
        placed.moveTopLeft(below);
        const bool fitsBelow = placed.bottom() <= availableGeometryOf(outer).bottom();
        moveFrameTo(outer, fitsBelow ? below : above);
        return;
    }
    // This widget lies inside another one, so the global point has to be translated into the
    // coordinates of whatever contains the moved widget.
    QWidget *moved = isFrameless() && !isMdiChild() ? widget() : outer->parentWidget();
    if (!moved)
        moved = outer;
    QWidget *frame = moved->parentWidget();
    moved->move(frame ? frame->mapFromGlobal(below) : below);
}

void NWindow::holdWithinScreens()
{
    QWidget *outer = outerWidget();
    const QRect screens = screensArea();
    if (!outer || screens.isNull())
        return;
    const QRect frame = frameOf(outer);
    const QPoint position = clampedToScreens(frame, screens);
    // No move is sent when the window already fits, so a window in a good place gets no needless
    // move.
    if (position != frame.topLeft())
        moveFrameTo(outer, position);
}

// --- the window widget's events ---

bool NWindow::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *own = widget();
    // These events come from the native QWindow and not from the widget, so this test must stand
    // before the one for the window's own widget. The filter and the flag are cleared before
    // moving, so the placement is not repeated.
    if (m_framePending && event->type() == QEvent::Expose) {
        QWidget *outer = outerWidget();
        QWindow *handle = outer ? outer->windowHandle() : nullptr;
        if (watched == handle && handle->isExposed()) {
            handle->removeEventFilter(this);
            m_framePending = false;
            // The frame goes where the first show meant it to be and is
            // held within the screens whole.
            moveFrameTo(outer, m_unframedPosition);
            // placeAtFirstShow may have no position style to apply and then only holds the window
            // within the screens; that is why the remembered position is set just before it.
            placeAtFirstShow();
        }
        return false;
    }
    if (!own || watched != own)
        return false;
    View *owner = view();
    switch (event->type()) {
    case QEvent::Hide:
        // Hidden by the program before it was framed: a later show places
        // nothing again. A minimized window waits.
        if (m_framePending && !event->spontaneous()) {
            m_framePending = false;
            if (QWidget *outer = outerWidget(); outer && outer->windowHandle())
                outer->windowHandle()->removeEventFilter(this);
        }
        return false;
    case QEvent::MouseButtonPress:
        return handleDebugClick(own, static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        // The event is accepted but still passed on, since false is returned. A click on a child's
        // empty area thus brings the focus back to its current node.
        if (owner && owner->mdiMode() == View::MdiChild) {
            if (const NodePointer target = focusTarget())
                target->takeFocus();
            event->accept();
        }
        return false;
    case QEvent::KeyPress: {
        if (!owner)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // The controller sees each key first and can swallow it. A key meant for a matrix is then
        // handed over as if the matrix had filtered it, and counts as handled whatever the matrix
        // returns.
        if (owner->controllerUI() && owner->controllerUI()->filterKeyPress(key))
            return true;
        const NodePointer target = focusTarget();
        if (target && target->tag() == aui::tag::Matrix) {
            target->eventFilter(watched, event);
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
    case QEvent::WindowActivate: {
        bool consumed = false;
        handleActivation(event, &consumed);
        return consumed;
    }
    case QEvent::Enter:
        updateBusyCursor(true);
        return false;
    case QEvent::Leave:
        updateBusyCursor(false);
        return false;
    case QEvent::Resize:
        // The menu widget may need another height at the new width; updateGeometry() makes the
        // layout ask it again.
        if (!isCompatWindow()) {
            if (auto *main = qobject_cast<QMainWindow *>(own); main && main->menuWidget())
                main->menuWidget()->updateGeometry();
        }
        return false;
    case QEvent::Show:
        // The flag is cleared before the placement, so a further show event, including one caused
        // by the placement itself, does not place the window again.
        if (testWindowFlag(FirstShowPending) && !isCompatWindow()) {
            setWindowFlag(FirstShowPending, false);
            handleFirstShow();
        }
        if (owner && own == owner->currentFocusWidget() && own != QApplication::focusWidget())
            setWidgetFocus(own, Qt::ShortcutFocusReason, __FILE__, __LINE__);
        return false;
    case QEvent::Close:
        // A window never closes itself: the runtime removes it.
        if (owner && owner->controllerUI() && hasActiveDialog() &&
            !isFalseString(style(StyleAttribute::windowOptionClose)))
            owner->controllerUI()->sendCloseAction(NodePointer(this));
        // Ignored and also filtered out, so the widget's own close handling never runs. The
        // request reaches the controller only if a dialog or menu is active and the close option
        // is not switched off.
        event->ignore();
        return true;
    case QEvent::ContextMenu:
        handleContextMenu(static_cast<QContextMenuEvent *>(event));
        return true;
    case QEvent::WindowStateChange:
        if (!isCompatWindow() && !flags().beingRemoved)
            handleStateChange(static_cast<QWindowStateChangeEvent *>(event));
        return false;
    default:
        return false;
    }
}

NodePointer NWindow::focusTarget() const
{
    View *owner = view();
    if (!owner)
        return NodePointer();
    return owner->currentNode() ? owner->currentNode() : owner->userInterfaceNode();
}

// Sorts out what an activation means. A container that schedules its own activation consumes the
// event; a sub-window that is not the workspace's current one stops here; a window other than the
// current one with an active dialog is reported to the program; what remains makes the View show
// its user interface again.
void NWindow::handleActivation(QEvent *, bool *consumed)
{
    View *owner = view();
    NUserInterface *ui = userInterfaceOf(owner);
    if (!owner || !ui)
        return;
    owner->takeParentTypeAhead();
    NWindowPrivate *own = strategy();
    if ((isMdiChild() || (own && own->isModal())) && ui->scheduleContainerActivation()) {
        *consumed = true;
        return;
    }
    QWidget *workspace = enclosingWorkspace();
    // In a tabbed container this test is skipped and activation goes on. Elsewhere the workspace's
    // own idea of the current sub-window decides.
    if (isMdiChild() && !ui->isTabbedContainer()) {
        auto *area = qobject_cast<QMdiArea *>(workspace);
        if (!area || currentSubWindow(area) != outerWidget()) {
            // The focus arrives in a window behind the current one: the
            // sub-window must not bring it forward on that change.
            if (auto *sub = qobject_cast<WMdiSubWindow *>(outerWidget()))
                sub->skipNextFocusChange();
            return;
        }
    }
    const bool current = ui->currentWindow() == this;
    if (hasActiveDialog() && !current) {
        // The program is told the id of the window the user chose and can make it the current one.
        // Nothing is changed locally, so the display goes on following the program.
        if (ControllerUI *controller = owner->controllerUI())
            controller->addConfigureEvent(owner->userInterfaceNode(), aui::attr::currentWindow,
                                          QString::number(id()));
        return;
    }
    if (owner->mdiMode() == View::QaRemote)
        return;
    if (current)
        owner->scheduleShowUserInterface();
    else
        owner->requestShowUserInterface();
}

void NWindow::updateBusyCursor(bool entering)
{
    View *owner = view();
    if (!owner)
        return;
    bool busy = false;
    // Entering depends on this View alone. On leaving, the pointer may still be over the
    // container, so the wait cursor stays if the container is busy, or if this View is itself the
    // container and is busy.
    if (entering) {
        busy = owner->isProcessing();
    } else {
        if (owner->isClosed())
            return;
        const View *container = owner->containerView();
        busy = (owner->mdiMode() == View::MdiChild && container && container->isProcessing()) ||
               (owner->mdiMode() == View::MdiContainer && owner->isProcessing());
    }
    if (busy) {
        // Qt keeps override cursors on a stack. Pushing only when there is none keeps it one deep,
        // so that the single restore below takes it off.
        if (!QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (QApplication::overrideCursor() && !owner->keepsOverrideCursor()) {
        QApplication::restoreOverrideCursor();
    }
}

void NWindow::handleStateChange(QWindowStateChangeEvent *event)
{
    auto *main = qobject_cast<WMainWindow *>(widget());
    QWidget *outer = outerWidget();
    if (!main || !outer)
        return;
    // An MDI child's state is kept by the sub-window around it, so it is read from there.
    const Qt::WindowStates state =
        qobject_cast<WMainWindow *>(outer) ? main->windowState() : outer->windowState();
    const Qt::WindowStates old = event->oldState();
    // Nothing but the active bit was added: going from maximized to maximized and active leaves
    // just that bit, and a mere activation must not touch the remembered size. Going from
    // maximized and active to active adds no bit at all and does pass this test.
    if ((state & ~old) == Qt::WindowActive)
        return;
    if (!isMdiChild() && !fullScreenToggling())
        main->setKmvWindowState(state);
    // Back to a normal, active window: the new state has been reported above, but the remembered
    // size is neither saved nor reset.
    if (state == Qt::WindowActive)
        return;
    // The size is saved only on the step into the maximized state, not at later changes while it
    // lasts.
    if (!(state & Qt::WindowMaximized))
        main->resetRestoredSize();
    else if (!(old & Qt::WindowMaximized))
        main->saveRestoredSize();
}

// The result is true on every path, so the widget's default handling does not run as well. A mouse
// request is first offered to the widget under the pointer; a keyboard request goes straight to
// the window's menu.
bool NWindow::handleContextMenu(QContextMenuEvent *event)
{
    QWidget *own = widget();
    if (event->reason() != QContextMenuEvent::Keyboard) {
        if (QWidget *under = QApplication::widgetAt(event->globalPos())) {
            if (hasOwnContextMenu(under)) {
                // A new event is needed because the position is relative to the receiver.
                // sendEvent() delivers it before returning, so it can live on the stack.
                QContextMenuEvent forwarded(event->reason(),
                                            under->mapFromGlobal(event->globalPos()),
                                            event->globalPos(), event->modifiers());
                QCoreApplication::sendEvent(under, &forwarded);
                return true;
            }
            if (under->inherits("WTextEdit"))
                return true;
            // The pointer is over the line edit inside a spin box, while the menu belongs to the
            // composite field two levels up: line edit, then QSpinBox, then the field that gets
            // the event.
            if (QWidget *box = under->parentWidget(); box && qobject_cast<QSpinBox *>(box)) {
                QWidget *editor = box->parentWidget();
                if (editor &&
                    (dynamic_cast<WSpinEdit *>(editor) || editor->inherits("WDateTimePicker"))) {
                    QContextMenuEvent forwarded(event->reason(),
                                                editor->mapFromGlobal(event->globalPos()),
                                                event->globalPos(), event->modifiers());
                    QCoreApplication::sendEvent(editor, &forwarded);
                    return true;
                }
            }
        }
    }
    View *owner = view();
    auto *menu = new QMenu(own);
    menu->setObjectName(QStringLiteral("default_contextmenu"));
    if (owner && owner->actionManager())
        owner->actionManager()->populateContextMenu(menu);
    // A keyboard request has no useful pointer position, so the menu opens 10 pixels inside the
    // window's corner.
    const QPoint position = event->reason() == QContextMenuEvent::Keyboard
                                ? own->mapToGlobal(QPoint(10, 10))
                                : event->globalPos();
    const NodePointer root = owner ? owner->userInterfaceNode() : NodePointer();
    // The menu is a child of the window and may be destroyed along with it while it is open. The
    // guard is then null and the delete at the end does nothing; otherwise the menu is deleted
    // there.
    const QPointer<QMenu> guard(menu);
    if (!owner || owner->isEnded() || owner->isClosed() || !root || root->flags().beingRemoved) {
        if (ConnectionHost *host = ConnectionHost::instance())
            host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"), "eventFilter",
                          __FILE__, __LINE__, owner ? owner->connectionNumber() : -1);
    } else {
        owner->execPopupMenu(menu, position);
    }
    delete guard.data();
    return true;
}

// --- Node ---

void NWindow::timerEvent(QTimerEvent *event)
{
    // The base class may run timers of its own and gets every event that is not for this one.
    if (event->timerId() != m_timerId || m_timerId == 0) {
        AuiWindow::timerEvent(event);
        return;
    }
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    // Qt timers repeat, so this one is stopped first and started again only for a retry.
    TimerManager::stopTimer(timers, m_timerId);
    auto *main = qobject_cast<WMainWindow *>(widget());
    if (!main)
        return;
    // The window may still be fitting itself to the screen.
    if (main->getResizeState() != 0 && m_showRetries < 5) {
        ++m_showRetries;
        m_timerId = TimerManager::startTimer(timers, this, 100, timerSource, __LINE__);
        return;
    }
    m_showRetries = 0;
    QWidget *outer = outerWidget();
    if (main->mustMaximize()) {
        // The request is withdrawn before the state is set, so that it is carried out once. If
        // both are wanted, maximizing wins and the full-screen request stays set.
        main->setMaximized(false);
        outer->showMaximized();
    } else if (main->mustSetFullScreen()) {
        main->setFullScreen(false);
        outer->showFullScreen();
    }
}

void NWindow::removing()
{
    TimerManager::stopTimer(view() ? view()->timerManager() : nullptr, m_timerId);
    // The window's settings are saved first, with its tool bars as the user
    // left them; then the View's tool bars and menus let go of it.
    if (NWindowPrivate *own = strategy())
        own->releaseWidgets();
    if (View *owner = view())
        releaseWindowCopies(owner, NodePointer(this));
    // The strategy must outlive releaseWidgets, which does its work through it. The parent then
    // drops the window from its list while this node is still whole.
    deleteCompatPrivate();
    if (auto *ui = dynamic_cast<NUserInterface *>(parentNode().get()))
        ui->removeWindow(NodePointer(this));
    AuiWindow::removing();
}

void NWindow::releaseView()
{
    View *owner = view();
    NUserInterface *ui = userInterfaceOf(owner);
    // The list is left alone while the connection or the root itself is going down.
    if (owner && !owner->isClosed() && !owner->isEnded() && ui && !ui->flags().beingRemoved)
        ui->updateMonitorWindowList();
    if (isMdiChild()) {
        QWidget *own = widget();
        QWidget *start = own && isFrameless() ? own : own ? own->parentWidget() : nullptr;
        auto *sub = qobject_cast<QMdiSubWindow *>(own ? own->parentWidget() : nullptr);
        // The nearest workspace above is told first, since it must let go of the sub-window before
        // that is deleted.
        for (QWidget *w = start; w; w = w->parentWidget()) {
            if (auto *area = qobject_cast<QMdiArea *>(w)) {
                removeFromMdiArea(area, sub);
                break;
            }
        }
        if (sub) {
            // Deleting the sub-window also deletes the window widget, which is its child. The base
            // class's release is therefore skipped.
            delete sub;
            return;
        }
    }
    AuiWindow::releaseView();
}

void NWindow::attributeChanged(const char *name, const QString &value)
{
    if (name == aui::attr::text) {
        if (QWidget *own = widget())
            (isCompatWindow() ? own->window() : own)->setWindowTitle(value);
        if (NUserInterface *ui = userInterfaceOf(view()); ui && isMdiChild()) {
            if (WindowMenuContainer *container = ui->windowMenuContainer())
                container->setWindowTitle(NodePointer(this), value);
        }
    } else if (name == aui::attr::image) {
        // The View's image factory hands the picture to setPixmap.
        if (View *owner = view(); owner && owner->pixMapFactory())
            owner->pixMapFactory()->requestPixmap(NodePointer(this), value, true, false);
    } else if (name == aui::attr::width || name == aui::attr::height) {
        // Only noted here. afterUpdateDone passes it on, so a change of both width and height in
        // one update leads to a single resize.
        m_stateFlags |= SizeChanged;
    } else {
        AuiWindow::attributeChanged(name, value);
    }
}

int NWindow::getGridWidth() const
{
    // A width of "80" spans 81 columns. Text that is empty or no number converts to 0 and gives 1,
    // so the result is not zero in that case.
    return getWidth().toInt() + 1;
}

int NWindow::getGridHeight() const
{
    return getHeight().toInt() + 1;
}

void NWindow::afterUpdateDone()
{
    if (m_stateFlags & SizeChanged) {
        // Cleared before the strategy is called, so that a size change noted during the call is
        // kept for the next update.
        m_stateFlags &= quint8(~SizeChanged);
        if (NWindowPrivate *own = strategy())
            own->afterSizeChange();
    }
    AuiWindow::afterUpdateDone();
}

void NWindow::addSpacers(bool &horizontal, bool &vertical)
{
    if (NWindowPrivate *own = strategy())
        own->expansionFlags(&horizontal, &vertical);
}

void NWindow::takeFocus()
{
    if (View *owner = view(); owner && owner->startMenu()) {
        owner->startMenu()->takeFocus();
        return;
    }
    AuiWindow::takeFocus();
}

QWidget *NWindow::layoutWidget() const
{
    NWindowPrivate *own = strategy();
    return own ? own->layoutWidget() : nullptr;
}

bool NWindow::setPixmap(const QPixmap &pixmap, const QString &, bool apply, Node::pixmapType)
{
    QWidget *own = widget();
    // The same callback serves two purposes: with apply set the picture goes to the strategy to be
    // drawn in the window, without it the picture becomes the icon. A null picture to be applied
    // is ignored but still reported as handled.
    if (apply) {
        if (!pixmap.isNull() && own)
            applyPixmap(pixmap);
        return true;
    }
    if (!own)
        return false;
    const QIcon icon(pixmap);
    if (NUserInterface *ui = userInterfaceOf(view()); ui && isMdiChild()) {
        if (WindowMenuContainer *container = ui->windowMenuContainer())
            container->setWindowIcon(NodePointer(this), pixmap);
    }
    if (auto *sub = qobject_cast<QMdiSubWindow *>(own->parentWidget()))
        sub->setWindowIcon(icon);
    else if (auto *main = qobject_cast<WMainWindow *>(own))
        main->setWindowIcon(icon);
    else
        own->setWindowIcon(icon);
    return true;
}

void NWindow::hideWidget()
{
    // The widget is taken out of its sub-window, which also hides it; from then on the sub-window
    // no longer owns it and will not delete it.
    if (isMdiChild()) {
        if (QWidget *own = widget())
            own->setParent(nullptr);
    }
    AuiWindow::hideWidget();
}

QString NWindow::qaObjectName() const
{
    return getName() + QLatin1String("_Window");
}

void NWindow::createView()
{
    View *owner = view();
    NUserInterface *ui = userInterfaceOf(owner);
    if (ui)
        ui->updateMonitorWindowList();
    // Both flags are read before the widget is created, so the strategy finds them set when it
    // builds the widget.
    setWindowFlag(ForceDefaultSettings, isTrueString(style(StyleAttribute::forceDefaultSettings)));
    setWindowFlag(Frameless, isFalseString(style(StyleAttribute::border)));
    // Normally creationDone has chosen the strategy already; this catches a window whose view is
    // created without it.
    if (!strategy())
        createPrivate();
    QWidget *own = strategy()->createWidget();
    setWidget(own);
    if (!own)
        return;
    // The window registered before it had its main window: the application
    // tool bars join it now. A window inside its own container has them in
    // the container's window.
    if (owner && !isInOwnContainer()) {
        const QList<NodePointer> toolBars = owner->userInterfaceToolBars();
        for (const NodePointer &toolBar : toolBars) {
            if (auto *node = dynamic_cast<NToolBar *>(toolBar.get()))
                node->createWindowToolBar(NodePointer(this));
        }
    }

    // A glass background only where a desktop window manager composes.
    if (isTrueString(style(StyleAttribute::blurBackground)) &&
        NativeWindow::resolveDwmFunctions() && NativeWindow::isCompositionEnabled()) {
        // The translucent background follows the result of the call: without the extended frame
        // the window keeps an opaque one.
        const bool glass = NativeWindow::extendFrameIntoClientArea(own);
        if (glass)
            WindowNotifier::instance()->addWidget(own);
        own->setAttribute(Qt::WA_TranslucentBackground, glass);
        own->setContentsMargins(0, 0, 0, 0);
    }

    // Attributes that arrived before there was a widget had nothing to act on, so text, tag and
    // image are sent through attributeChanged once more.
    if (auto *main = qobject_cast<WMainWindow *>(own->window())) {
        if (isSetText())
            attributeChanged(aui::attr::text, getText());
        if (isSetTag())
            attributeChanged(aui::attr::tag, getTag());
        if (isSetImage()) {
            attributeChanged(aui::attr::image, getImage());
        } else if (const NodePointer &owner = parentNode(); owner && owner->widget()) {
            // A window without an image of its own takes over the icon of its parent's widget.
            const QIcon icon = owner->widget()->windowIcon();
            if (!icon.isNull())
                main->setWindowIcon(icon);
        }
        if (isCompatWindow() && ui) {
            QString current;
            ui->getAttribute(current, aui::attr::currentWindow);
            // A new traditional window may have come to the front on creation. If the program
            // names another window as the current one, that window is activated again instead.
            if (current.toInt() == id()) {
                activate();
            } else {
                const NodePointer currentWindow = ui->currentWindow();
                auto *window = dynamic_cast<NWindow *>(currentWindow.get());
                if (window && !currentWindow->flags().beingRemoved && currentWindow->widget())
                    window->activate();
            }
        }
    }
    own->setCursor(Qt::ArrowCursor);
}

void NWindow::applyColors(const QColor &foreground, const QColor &background)
{
    if (NWindowPrivate *own = strategy())
        own->applyColors(foreground, background);
}

void NWindow::applyFontToWidget(QWidget *target, int)
{
    if (NWindowPrivate *own = strategy())
        own->applyFont(target);
}

QFont NWindow::inheritedFont()
{
    return isCompatWindow() ? AuiWindow::inheritedFont() : QApplication::font();
}

// In a tabbed container the policies asked for by children are dropped, so the tab's size is not
// governed by them.
void NWindow::setChildSizePolicy(const NodePointer &child, int horizontal, int vertical, bool force)
{
    const NUserInterface *ui = userInterfaceOf(view());
    if (isMdiChild() && ui && ui->isTabbedContainer())
        return;
    AuiWindow::setChildSizePolicy(child, horizontal, vertical, force);
}

// The strategy is chosen here and not in the constructor because createPrivate looks at the child
// nodes, which do not exist that early.
void NWindow::creationDone()
{
    AuiWindow::creationDone();
    if (auto *ui = dynamic_cast<NUserInterface *>(parentNode().get()))
        ui->addWindow(NodePointer(this));
    if (!strategy())
        createPrivate();
}

void NWindow::afterChildrenBuilt()
{
    if (NWindowPrivate *own = strategy())
        own->afterChildrenBuilt();
}

bool NWindow::applyPixmap(const QPixmap &pixmap)
{
    NWindowPrivate *own = strategy();
    if (!own)
        return false;
    own->applyPixmap(pixmap);
    return true;
}

void NWindow::updateAccessibility()
{
    QWidget *own = widget();
    if (!own)
        return;
    const QString text = getText();
    QString trace =
        QStringLiteral(" %1:%2 - %3")
            .arg(QLatin1String("nwindow.cpp"), QString::number(__LINE__), own->objectName());
    // An empty text is left out of the trace but is still set below, which clears an earlier
    // accessible name and description.
    if (!text.isEmpty()) {
        trace += QStringLiteral(" - accessibleName: '%1'").arg(text);
        trace += QStringLiteral(" - accessibleDescription: '%1'").arg(text);
    }
    ConnectionHost::instance()->writeLog(
        LogMessage(LogMessage::Accessibility, LogMessage::Lowest, QStringLiteral("-1"), trace));
    own->setAccessibleName(text);
    own->setAccessibleDescription(text);
}

// Shows nothing itself; it just resets the cursor.
void NWindow::showWidget()
{
    if (QWidget *own = widget())
        own->setCursor(Qt::ArrowCursor);
}

bool NWindow::isCompatRendered() const
{
    return isCompatWindow();
}

// --- CompatNode ---

void NWindow::createPrivate()
{
    // Calling this again is harmless: a window keeps its first strategy, even if its children
    // change later.
    if (strategy())
        return;
    const NUserInterface *ui = userInterfaceOf(view());
    // Traditional drawing needs a user interface in traditional mode, a window not named "Prompt",
    // and either no form at all or at least one Screen node. A window with one Form and no Screen
    // is therefore drawn the modern way even in traditional mode. Hidden forms count too.
    const bool traditional = ui && ui->isTraditionalMode() &&
                             getName() != QLatin1String("Prompt") &&
                             (formCount() == 0 || !childrenByTag(aui::tag::Screen, true).isEmpty());
    if (traditional) {
        setCompatPrivate(new NWindowPrivateCompat(this));
        setWindowFlag(Traditional, true);
    } else {
        setCompatPrivate(new NWindowPrivateModern(this));
    }
}

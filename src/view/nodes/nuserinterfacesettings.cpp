// The container window of an MDI container application: its first size, its
// stored state, position and size, its action frames and the places they
// were docked at, kept under "MDIContainer/<name>/".
#include "common/textutils.h"
#include "config/settingsmanager.h"
#include "platform/nativewindow.h"
#include "view/actions/actionframe.h"
#include "view/compat/nwindowprivatemodern.h"
#include "view/core/storedviewsettings.h"
#include "view/core/view.h"
#include "view/core/windowplacesettings.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wmainwindow.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <utility>

using namespace WindowPlaceSettings;

namespace {

SettingsManager &store()
{
    return SettingsManager::instance();
}

QString rootStyle(Node *node, int attribute)
{
    QString value;
    node->styleAttribute(value, attribute, nullptr);
    return value;
}

// "400px" is 400 pixels; a plain number counts characters or lines.
int measure(const NUserInterface *root, const QString &text, bool horizontal,
            const QFontMetrics &metrics)
{
    // The digits before "px" are converted alone, so " 400px" gives 400. Text that is no number
    // converts to 0 in both branches, because toInt() returns 0 on failure. A plain "80" becomes
    // the width of 80 characters or the height of 80 lines in the given font.
    const qsizetype px = text.indexOf(QLatin1String("px"));
    if (px >= 0)
        return text.left(px).trimmed().toInt();
    const int n = text.trimmed().toInt();
    return horizontal ? root->widthOfCharacters(metrics, n) : root->heightOfLines(metrics, n);
}

} // namespace

ActionFrame *NUserInterface::actionPanel() const
{
    return m_actionPanel.data();
}

ActionFrame *NUserInterface::ringMenu() const
{
    return m_ringMenu.data();
}

// The root's own switch and the global one must both allow the store. Reading the dock areas,
// reading the stored geometry and writing everything back depend on this one answer, so a session
// that ignores stored values does not overwrite them either.
bool NUserInterface::usesStore() const
{
    return !m_forceDefaultSettings && !store().settingsDisabled();
}

void NUserInterface::createActionFrames(WMainWindow *window)
{
    if (!window)
        return;
    const bool useStore = usesStore();
    const auto position = [&](int attribute, const QString &key) {
        return dockArea(m_settingsGroup, key, rootStyle(this, attribute), useStore);
    };
    const int panelArea = position(StyleAttribute::actionPanelPosition, actionPanelKey);
    const int ringArea = position(StyleAttribute::ringMenuPosition, ringMenuKey);
    const QString spacing = layoutSpacingMode(NodePointer(this), nullptr);

    ActionFrame *panel = nullptr;
    if (panelArea != Qt::NoDockWidgetArea) {
        panel = new ActionFrame(
            view(), window, panelArea,
            !isTrueString(rootStyle(this, StyleAttribute::actionPanelButtonTextHidden)),
            NWindowPrivateModern::buttonAlignmentFromText(
                rootStyle(this, StyleAttribute::actionPanelButtonTextAlign)),
            spacing);
    }
    const Qt::Alignment ringAlignment = NWindowPrivateModern::buttonAlignmentFromText(
        rootStyle(this, StyleAttribute::ringMenuButtonTextAlign));
    ActionFrame *ring = nullptr;
    // Panel and ring menu docked at the same area share one ActionFrame, so both members then
    // point to the same object. Code that deletes or docks the frames has to compare the two
    // pointers first. If neither has an area, panel is null and both members stay null.
    if (panel && panelArea == ringArea) {
        ring = panel;
        ring->setRingMenuTextAlignment(ringAlignment);
    } else if (ringArea != Qt::NoDockWidgetArea) {
        ring = new ActionFrame(
            view(), window, ringArea,
            !isTrueString(rootStyle(this, StyleAttribute::ringMenuButtonTextHidden)), ringAlignment,
            spacing);
    }
    m_actionPanel = panel;
    m_ringMenu = ring;
}

void NUserInterface::releaseActionFrames()
{
    const View *owner = view();
    // An MDI child must not delete these frames, since other windows still show them.
    if (owner && owner->mdiMode() == View::MdiChild) {
        // The container's frames: only forgotten.
        m_actionPanel = nullptr;
        m_ringMenu = nullptr;
        return;
    }
    // A shared frame is deleted once, through m_actionPanel. Deleting a null pointer does nothing,
    // so a missing frame needs no test.
    if (m_ringMenu != m_actionPanel)
        delete m_ringMenu.data();
    delete m_actionPanel.data();
    m_actionPanel = nullptr;
    m_ringMenu = nullptr;
}

void NUserInterface::applyInitialGeometry(WMainWindow *main)
{
    const QFontMetrics metrics(main->font());
    if (isSetWidth() || isSetHeight()) {
        QSize size = main->sizeHint();
        if (isSetWidth())
            size.setWidth(measure(this, getWidth(), true, metrics));
        if (isSetHeight())
            size.setHeight(measure(this, getHeight(), false, metrics));
        // expandedTo() takes the larger value of each dimension: a requested 300x900 with a
        // minimum of 400x200 opens as 400x900.
        main->resize(size.expandedTo(main->minimumSizeHint()));
        main->setRestoredSize(main->QWidget::size());
    }

    enum Pending { None, Maximize, Minimize, FullScreen } pending = None;
    bool stateFound = false;
    // stateFound separates a stored "normal" from the default of the same text. Only a state that
    // was really stored may override the style further down.
    const QString stored =
        store().value(m_settingsGroup + stateKey, QStringLiteral("normal"), &stateFound).toString();
    const QString windowState = rootStyle(this, StyleAttribute::windowState);
    // Centring comes before the stored position is read, so that a stored position, if there is
    // one, replaces it.
    if (rootStyle(this, StyleAttribute::position) == QLatin1String("center")) {
        if (const QScreen *screen = main->screen()) {
            QRect frame = frameOf(main);
            frame.moveCenter(screen->availableGeometry().center());
            moveRootFrameTo(main, frame.topLeft());
            // The frame's size is known only once it is drawn: centred again then.
            m_pendingFrameCentred = m_framePending;
        }
    }
    // The three "force" values win over anything stored. The plain "maximized", "minimized" and
    // "fullscreen" are first-time defaults: they count only when the store is off or holds no
    // state yet.
    if (windowState == QLatin1String("forceMaximized")) {
        pending = Maximize;
    } else if (windowState == QLatin1String("forceMinimized")) {
        pending = Minimize;
    } else if (windowState == QLatin1String("forceFullscreen")) {
        pending = FullScreen;
    } else if (!usesStore() || !stateFound) {
        if (windowState == QLatin1String("maximized"))
            pending = Maximize;
        else if (windowState == QLatin1String("minimized"))
            pending = Minimize;
        else if (windowState == QLatin1String("fullscreen"))
            pending = FullScreen;
    } else {
        bool xFound = false;
        bool yFound = false;
        bool wFound = false;
        bool hFound = false;
        const int x = store().value(m_settingsGroup + posXKey, main->x(), &xFound).toInt();
        const int y = store().value(m_settingsGroup + posYKey, main->y(), &yFound).toInt();
        const QSize current = main->QWidget::size();
        const int w = store().value(m_settingsGroup + widthKey, current.width(), &wFound).toInt();
        const int h = store().value(m_settingsGroup + heightKey, current.height(), &hFound).toInt();
        if (stored == QLatin1String("maximized")) {
            pending = Maximize;
        } else if (stored == QLatin1String("minimized")) {
            pending = Minimize;
        } else if (stored == QLatin1String("fullscreen")) {
            pending = FullScreen;
        } else {
            // Half a position or half a size is ignored: both values of a pair must have been
            // stored, and the size must be positive. A window stored as maximized, minimized or
            // full screen takes neither from the store.
            if (xFound && yFound)
                moveRootFrameTo(main, QPoint(x, y));
            if (wFound && hFound && w > 0 && h > 0) {
                main->resize(QSize(w, h));
                main->setRestoredSize(QSize(w, h));
            }
        }
    }
    // The state comes last, after the size and position of the normal window have been set.
    if (pending == Maximize)
        main->setMaximized(true);
    else if (pending == Minimize)
        main->setMinimized(true);
    else if (pending == FullScreen)
        main->setFullScreen(true);
}

// Every call withdraws an earlier request for centring, so the last caller decides. A caller that
// wants the window centred again sets m_pendingFrameCentred after this returns, as
// applyInitialGeometry does.
void NUserInterface::moveRootFrameTo(QWidget *outer, const QPoint &place)
{
    // A window manager on X11 frames a window only once it is mapped: until
    // then a position goes to the client area, and the window would open a
    // title bar away from where it was left. It is placed again once its
    // frame is known.
    m_pendingFrameCentred = false;
    QWindow *handle = outer->windowHandle();
    QMargins frame;
    // Waiting makes sense only for a top-level window whose platform adds frames late, whose
    // margins are still unknown and which is not on the screen yet. In the other cases the move
    // below is final.
    if (outer->isWindow() && NativeWindow::framesComeLater() &&
        !NativeWindow::frameMargins(outer, &frame) && !(handle && handle->isExposed())) {
        m_framePending = true;
        m_pendingFramePosition = place;
        if (handle)
            handle->installEventFilter(this);
    }
    moveFrameTo(outer, place);
}

// Covers the case where moveRootFrameTo ran before the widget had a native window, so no filter
// could be installed. Installing the same filter twice does no harm, as Qt keeps one entry per
// filter object.
void NUserInterface::watchFirstExposure()
{
    QWidget *outer = m_traditional ? compatOuterWindow() : widget();
    if (m_framePending && outer && outer->windowHandle())
        outer->windowHandle()->installEventFilter(this);
}

void NUserInterface::placeFramedRootWindow(QObject *watched)
{
    QWidget *outer = m_traditional ? compatOuterWindow() : widget();
    QWindow *handle = outer ? outer->windowHandle() : nullptr;
    // Events of other objects, and those that arrive while the window is still not exposed, leave
    // the wait in place.
    if (!handle || watched != handle || !handle->isExposed())
        return;
    // The filter is removed before the window is moved, so this placement happens once.
    handle->removeEventFilter(this);
    m_framePending = false;
    // A window that is not in its normal state by now keeps its place; the remembered position is
    // dropped.
    if (outer->isMaximized() || outer->isMinimized() || outer->isFullScreen())
        return;
    const QScreen *screen = outer->screen();
    // std::exchange stands first in the condition so that the request is cleared even when there
    // is no screen. The centre is worked out anew because the frame now has its real size.
    if (std::exchange(m_pendingFrameCentred, false) && screen) {
        QRect frame = frameOf(outer);
        frame.moveCenter(screen->availableGeometry().center());
        m_pendingFramePosition = frame.topLeft();
    }
    moveFrameTo(outer, m_pendingFramePosition);
}

// The dock areas are noted before the window state is loaded and put back afterwards, because the
// areas chosen in createActionFrames must hold against those in the saved state. The right-hand
// default for a missing dock is never used, as keep() skips a null dock.
void NUserInterface::loadContainerSettings(WMainWindow *main)
{
    const auto areaOf = [main](ActionFrame *frame) {
        QDockWidget *dock = frame ? frame->dockWidget() : nullptr;
        return dock ? main->dockWidgetArea(dock) : Qt::RightDockWidgetArea;
    };
    const Qt::DockWidgetArea panelArea = areaOf(m_actionPanel);
    const Qt::DockWidgetArea ringArea = areaOf(m_ringMenu);
    main->loadWindowSettings(m_settingsGroup);
    const auto keep = [main](ActionFrame *frame, Qt::DockWidgetArea area) {
        QDockWidget *dock = frame ? frame->dockWidget() : nullptr;
        if (dock && area != Qt::NoDockWidgetArea)
            main->addDockWidget(area, dock);
    };
    keep(m_actionPanel, panelArea);
    if (m_ringMenu != m_actionPanel)
        keep(m_ringMenu, ringArea);
}

// Only "maximized" and "normal" are written here; a minimized or full-screen window is stored as
// normal. The position is that of the frame while the size is that of the client area, which
// matches how applyInitialGeometry uses them: one goes to moveFrameTo, the other to resize().
void NUserInterface::saveContainerSettings(WMainWindow *main)
{
    if (!usesStore())
        return;
    savePlace(m_settingsGroup,
              main->isMaximized() ? QStringLiteral("maximized") : QStringLiteral("normal"),
              frameOf(main).topLeft());
    store().setValue(m_settingsGroup + widthKey, main->geometry().width());
    store().setValue(m_settingsGroup + heightKey, main->geometry().height());
    main->saveWindowSettings(m_settingsGroup);
    saveDockAreas(m_settingsGroup, main, m_actionPanel, m_ringMenu);
}

#include "view/widget/wmainwindow.h"

#include "common/textutils.h"
#include "common/timermanager.h"
#include "config/settingsmanager.h"
#include "view/actions/actionmanager.h"
#include "view/actions/actionnode.h"
#include "view/actions/ntoolbar.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wmdisubwindow.h"
#include "view/widget/wmessagebox.h"
#include "view/widget/wscrollview.h"
#include "view/widget/wtoolbar.h"

#include <QApplication>
#include <QGridLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

const QString windowResizedAction = QStringLiteral("windowresized");

TimerManager *timersOf(const View *view)
{
    return view ? view->timerManager() : nullptr;
}

int screenIndexOf(const QWidget *widget)
{
    const QScreen *screen = widget->screen();
    return screen ? int(QGuiApplication::screens().indexOf(const_cast<QScreen *>(screen))) : -1;
}

} // namespace

QString pointerToHex(const void *pointer)
{
    return QString::number(quintptr(pointer), 16).toUpper().rightJustified(8, QLatin1Char(' '));
}

WMainWindow::WMainWindow(const QString &name, QWidget *parent, View *view, Qt::WindowFlags flags,
                         bool tabbedContainer)
    : WPrintableWindow(parent, flags)
    , m_view(view)
{
    m_flags.tabbedContainer = tabbedContainer;
    // A window shown on another screen later finds it changed at its next move.
    m_screenIndex = screenIndexOf(this);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(name);

    auto *central = new NWindow::WCentralWidget(this);
    central->setObjectName(name + QLatin1String("_CentralWidget"));
    auto *layout = new QGridLayout(central);
    layout->setSpacing(0);
    central->setCursor(Qt::ArrowCursor);
    central->setAutoFillBackground(false);
    setCentralWidget(central);

    addHardCopyToSystemMenu(this);

    if (QScreen *primary = QGuiApplication::primaryScreen()) {
        connect(primary, &QScreen::geometryChanged, this, &WMainWindow::deskChanged);
        connect(primary, &QScreen::availableGeometryChanged, this, &WMainWindow::deskChanged);
    }
}

WMainWindow::~WMainWindow()
{
    TimerManager *timers = timersOf(m_view);
    TimerManager::stopTimer(timers, m_hardCopyTimer);
    TimerManager::stopTimer(timers, m_resizeTimer);
    TimerManager::stopTimer(timers, m_limitTimer);
    TimerManager::stopTimer(timers, m_screenCheckTimer);
    // A box still open over the window must end its loop, and must not go with
    // the window while whoever runs it still holds it.
    const QList<WMessageBox *> boxes = findChildren<WMessageBox *>();
    for (WMessageBox *box : boxes) {
        box->setAbandoned(true);
        box->hide();
        box->setParent(nullptr, box->windowFlags());
        box->done(-1);
    }
}

WMainWindow *WMainWindow::createWMainWindow(QWidget *parent, const QString &name, View *view,
                                            Qt::WindowFlags flags, bool tabbedContainer)
{
    auto *window = new WMainWindow(name, parent, view, flags, tabbedContainer);
    for (QWidget *up = parent; up; up = up->parentWidget()) {
        if (auto *main = qobject_cast<WMainWindow *>(up)) {
            window->setImageName(main->imageName());
            break;
        }
    }
    return window;
}

void WMainWindow::setView(View *view)
{
    m_view = view;
}

View *WMainWindow::getView() const
{
    return m_view.data();
}

// --- menu bar and status bar ---

QMenuBar *WMainWindow::menuBar(bool)
{
    if (!m_menuBar) {
        auto *bar = new QMenuBar(this);
        bar->setObjectName(QStringLiteral("MenuBar"));
        setMenuBar(bar);
        m_menuBar = bar;
        if (isWindow() || bar->isVisible())
            bar->setVisible(!topMenuHidden());
    }
    m_flags.hasMenuBar = true;
    return m_menuBar;
}

bool WMainWindow::topMenuHidden() const
{
    const View *view = m_view.data();
    auto *root = dynamic_cast<NUserInterface *>(view ? view->userInterfaceNode().get() : nullptr);
    const NodePointer window = root ? root->currentWindow() : NodePointer();
    if (!window || window->flags().beingRemoved || window->flags().removed)
        return false;
    QString hide;
    window->styleAttribute(hide, StyleAttribute::hideTopMenu, nullptr);
    return isTrueString(hide);
}

QStatusBar *WMainWindow::statusBar()
{
    m_flags.hasStatusBar = true;
    return WPrintableWindow::statusBar();
}

// --- showing and state ---

void WMainWindow::setVisible(bool visible)
{
    // Every way of showing (show, showNormal, showMaximized) ends here.
    if (!visible) {
        WPrintableWindow::setVisible(false);
        return;
    }
    QWidget *parent = parentWidget();
    if (parent && parent->isMinimized())
        QApplication::alert(parent, 0);
    if (m_menuBar)
        m_menuBar->show();
    const bool wasInShowProcess = m_flags.inShowProcess;
    m_flags.inShowProcess = true;
    WPrintableWindow::setVisible(true);
    m_flags.inShowProcess = wasInShowProcess;
}

void WMainWindow::setMaximized(bool on)
{
    m_flags.mustMaximize = on;
    if (on)
        m_flags.mustMinimize = m_flags.mustSetFullScreen = false;
}

void WMainWindow::setMinimized(bool on)
{
    m_flags.mustMinimize = on;
    if (on)
        m_flags.mustMaximize = m_flags.mustSetFullScreen = false;
}

void WMainWindow::setFullScreen(bool on)
{
    m_flags.mustSetFullScreen = on;
    if (on)
        m_flags.mustMaximize = m_flags.mustMinimize = false;
}

void WMainWindow::startFlash()
{
    QApplication::alert(this, 0);
}

QMdiSubWindow *WMainWindow::mdiSubWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

QSize WMainWindow::size() const
{
    if (const QMdiSubWindow *sub = mdiSubWindow())
        return sub->size();
    return WPrintableWindow::size();
}

bool WMainWindow::isMDIChild() const
{
    return qobject_cast<WMdiSubWindow *>(parentWidget()) != nullptr;
}

bool WMainWindow::isMDIContainer() const
{
    const QWidget *central = centralWidget();
    return central && central->inherits("WWorkspace");
}

bool WMainWindow::isTabbedMdiChild() const
{
    const QWidget *parent = parentWidget();
    return parent && parent->inherits("QStackedWidget") && parent->parentWidget() &&
           parent->parentWidget()->inherits("WTabbedMdi");
}

QString WMainWindow::mdiType() const
{
    if (isMDIChild())
        return QStringLiteral("MDI child");
    if (isTabbedMdiChild())
        return QStringLiteral("Tabbed MDI child");
    if (!centralWidget())
        return QStringLiteral("Hidden UserInterface");
    if (isMDIContainer())
        return QStringLiteral("MDI Container");
    if (m_flags.tabbedContainer)
        return QStringLiteral("Tabbed MDI Container");
    return QStringLiteral("Normal");
}

// --- the restored size ---

void WMainWindow::saveRestoredSize()
{
    // Maximized, the window's own size is the screen's: the size it had
    // before is the one to restore.
    QSize restored = isMaximized() ? m_sizeBeforeResize : size();
    if (restored.width() < 0 || restored.height() < 0 || restored == QSize(0, 0))
        restored = sizeHint();
    m_restoredSize = restored;
}

void WMainWindow::setRestoredSize(const QSize &size)
{
    if (size.width() >= 0 && size.height() >= 0 && size != QSize(0, 0)) {
        m_restoredSize = size;
        m_sizeBeforeResize = size;
    } else {
        saveRestoredSize();
    }
}

QSize WMainWindow::getRestoredSize() const
{
    const QMdiSubWindow *sub = mdiSubWindow();
    if (!sub)
        return normalGeometry().size();
    if (isRestoredSizeValid())
        return m_restoredSize;
    const QSize subSize = sub->size();
    if (subSize.width() >= 0 && subSize.height() >= 0)
        return subSize;
    return sizeHint();
}

bool WMainWindow::isRestoredSizeValid() const
{
    return m_restoredSize.width() >= 0 && m_restoredSize.height() >= 0 &&
           m_restoredSize != QSize(0, 0);
}

// --- focus, activation and icon ---

bool WMainWindow::isInNativeHost() const
{
    const QObject *host = parent();
    return host && qstrcmp(host->metaObject()->className(), "QWinWidget") == 0;
}

void WMainWindow::setFocus()
{
    if (isInNativeHost() || m_flags.inShowProcess)
        return;
    WPrintableWindow::setFocus();
}

void WMainWindow::activateWindow()
{
    if (isInNativeHost())
        return;
    WPrintableWindow::activateWindow();
}

void WMainWindow::keyPressEvent(QKeyEvent *)
{
    // Left accepted: a key that reached the window never goes on to its parent.
}

bool WMainWindow::focusNextPrevChild(bool)
{
    return false;
}

void WMainWindow::closeEvent(QCloseEvent *)
{
    // The window's node filters the close request and asks the runtime.
}

void WMainWindow::setWindowIcon(const QIcon &icon)
{
    QTimer::singleShot(0, this, [this, icon] { QWidget::setWindowIcon(icon); });
}

// --- hard copy ---

void WMainWindow::print(bool fitToPage)
{
    m_flags.hardCopyFitToPage = fitToPage;
    TimerManager *timers = timersOf(m_view);
    TimerManager::stopTimer(timers, m_hardCopyTimer);
    m_hardCopyTimer = TimerManager::startTimer(timers, this, 400, __FILE__, __LINE__);
}

// --- size hints ---

QSize WMainWindow::minimumSizeHint() const
{
    const QSize hint = WPrintableWindow::minimumSizeHint();
    m_firstMinimumSizeHint = hint;
    const QSize available = availableGeometry().size();
    return QSize(qMin(hint.width(), available.width()), qMin(hint.height(), available.height()));
}

QSize WMainWindow::firstMinimumSizeHint()
{
    if (m_flags.firstMinimumSizeHintGiven)
        return QSize(-1, -1);
    m_flags.firstMinimumSizeHintGiven = true;
    if (m_firstMinimumSizeHint == QSize(-1, -1))
        return WPrintableWindow::minimumSizeHint();
    return m_firstMinimumSizeHint;
}

QSize WMainWindow::sizeHint() const
{
    const bool wasInSizeHint = m_flags.inSizeHint;
    m_flags.inSizeHint = true;
    const QSize hint = WPrintableWindow::sizeHint();
    m_flags.inSizeHint = wasInSizeHint;
    return hint;
}

// --- the screen ---

QRect WMainWindow::availableGeometry() const
{
    const QScreen *screen = this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void WMainWindow::getMaxGeometry(int &width, int &height)
{
    const QSize available = availableGeometry().size();
    width = available.width();
    height = available.height();
    if (width == m_lastAvailableWidth && height == m_lastAvailableHeight)
        return;
    if (m_lastAvailableWidth != 0 && m_lastAvailableHeight != 0) {
        m_flags.deskChanged = true;
        if (m_scrollView && m_scrollView->adaptMinSize())
            m_scrollView->updateGeometry();
    }
    m_lastAvailableWidth = width;
    m_lastAvailableHeight = height;
}

int WMainWindow::getMaxWidth()
{
    int width = 0;
    int height = 0;
    getMaxGeometry(width, height);
    return width;
}

int WMainWindow::getMaxHeight()
{
    int width = 0;
    int height = 0;
    getMaxGeometry(width, height);
    return height;
}

void WMainWindow::deskChanged()
{
    const bool before = m_flags.deskChanged;
    int width = 0;
    int height = 0;
    getMaxGeometry(width, height);
    if (m_flags.deskChanged && !before) {
        m_resizeState = SizeCheckDue;
        restartLimitTimer(0);
    }
}

// --- screen fit ---

void WMainWindow::setScrollView(WScrollView *scrollView)
{
    m_scrollView = scrollView;
}

WScrollView *WMainWindow::scrollView() const
{
    return m_scrollView.data();
}

void WMainWindow::screenChanged()
{
    const int index = screenIndexOf(this);
    if (index != -1 && index != m_screenIndex) {
        deskChanged();
        m_screenIndex = index;
    }
}

void WMainWindow::restartLimitTimer(int msec)
{
    TimerManager *timers = timersOf(m_view);
    TimerManager::stopTimer(timers, m_limitTimer);
    // Without a form that scrolls the check would end at once: no timer.
    if (!m_scrollView) {
        m_resizeState = NoSizeCheck;
        return;
    }
    m_limitTimer =
        TimerManager::startTimer(timers, this, msec == 0 ? 10 : msec, __FILE__, __LINE__);
}

void WMainWindow::killLimitTimer()
{
    TimerManager::stopTimer(timersOf(m_view), m_limitTimer);
}

bool WMainWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            return handleSeparator(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        return handleSeparator(static_cast<QMouseEvent *>(event));
    case QEvent::Move:
        if (const int index = screenIndexOf(this); index != -1 && index != m_screenIndex) {
            TimerManager *timers = timersOf(m_view);
            TimerManager::stopTimer(timers, m_screenCheckTimer);
            m_screenCheckTimer = TimerManager::startTimer(timers, this, 500, __FILE__, __LINE__);
        }
        break;
    case QEvent::LayoutRequest:
        if (!m_flags.separatorDrag && m_resizeState == NoSizeCheck) {
            m_resizeState = SizeCheckDue;
            restartLimitTimer(0);
        }
        break;
    case QEvent::WindowStateChange:
        if (qobject_cast<WMdiSubWindow *>(parentWidget()) && m_scrollView) {
            if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
                m_scrollView->setMinimumSize(100, 100);
                QWidget *sub = parentWidget();
                const QWidget *area = sub->parentWidget();
                if (!m_flags.stateResendGuard && area &&
                    (sub->width() > area->width() || sub->height() > area->height())) {
                    m_flags.stateResendGuard = true;
                    for (QWidget *target :
                         {static_cast<QWidget *>(this), sub, sub->parentWidget()}) {
                        QResizeEvent resize(target->size(), QSize(-1, -1));
                        QApplication::sendEvent(target, &resize);
                    }
                    m_flags.stateResendGuard = false;
                }
            } else if (!(windowState() & Qt::WindowMinimized)) {
                m_scrollView->setMinimumSize(0, 0);
            }
        }
        m_resizeState = SizeCheckDue;
        m_resizeCount = 0;
        restartLimitTimer(0);
        break;
    default:
        break;
    }
    return WPrintableWindow::event(event);
}

bool WMainWindow::handleSeparator(QMouseEvent *event)
{
    const bool handled = WPrintableWindow::event(event);
    if (!event->isAccepted())
        return handled;
    if (!m_scrollView)
        return true;
    if (event->type() == QEvent::MouseButtonPress) {
        m_flags.separatorDrag = true;
        m_scrollView->setMinimumSize(100, 100);
    } else {
        m_scrollView->setMinimumSize(0, 0);
        m_flags.separatorDrag = false;
    }
    return true;
}

void WMainWindow::checkGeometry()
{
    killLimitTimer();
    const QSize frame = frameSize();
    const int dw = frame.width() - width();
    const int dh = frame.height() - height();
    int maxW = 0;
    int maxH = 0;
    getMaxGeometry(maxW, maxH);

    // The window manager fits a maximized window to a changed work area itself;
    // resizing it here, before the manager did, would take its maximized state off.
    const bool maximized = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (maximized)
        m_flags.deskChanged = false;
    if (qobject_cast<WMdiSubWindow *>(parentWidget()) || isMDIContainer() || isTabbedMdiChild() ||
        m_flags.tabbedContainer || isMinimized() || maximized || m_flags.separatorDrag ||
        !m_scrollView || !m_scrollView->adaptMinSize()) {
        m_resizeState = NoSizeCheck;
        return;
    }
    const bool splash = (windowFlags() & Qt::WindowType_Mask) == Qt::SplashScreen;
    bool change = false;
    int newH = splash ? frame.height() : frame.height() - dh;
    if (frame.height() > maxH) {
        newH = maxH - dh;
        change = true;
    }
    int newW = splash ? frame.width() : frame.width() - dw;
    if (frame.width() > maxW) {
        newW = maxW - dw;
        change = true;
    }
    if (!splash && dw == 0 && dh == 0) {
        // The frame is not known yet: look again a little later, twice.
        if (m_resizeCount >= 2)
            return;
        ++m_resizeCount;
        restartLimitTimer(150);
        return;
    }
    if (!change) {
        resetSizeCheck();
        return;
    }
    if (m_resizeCount >= 2)
        return;
    if (m_resizeState == SizeCheckDue) {
        m_scrollView->updateGeometry();
        m_resizeState = ScrollViewToldToFit;
        restartLimitTimer(0);
    } else if (m_resizeState == ScrollViewToldToFit) {
        limitResizeAndMove(QSize(newW, newH));
    }
}

void WMainWindow::limitResizeAndMove(const QSize &size)
{
    QWidget::resize(size);
    if (m_resizeState != NoSizeCheck) {
        m_resizeState = SizeCheckDue;
        restartLimitTimer(0);
    }
    moveWhenTooLarge();
    ++m_resizeCount;
}

void WMainWindow::resetSizeCheck()
{
    killLimitTimer();
    m_flags.deskChanged = false;
    m_resizeState = NoSizeCheck;
    m_resizeCount = 0;
    moveWhenTooLarge();
}

void WMainWindow::moveWhenTooLarge()
{
    const QScreen *screen = this->screen();
    // The window manager places maximized and full-screen windows itself.
    if (!screen || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect available = screen->availableGeometry();
    int x = pos().x();
    int y = pos().y();
    const QRect frame = frameGeometry();
    const QSize fs = m_lastFrameSize == QSize(0, 0) ? frameSize() : m_lastFrameSize;
    const bool pressed = QApplication::mouseButtons() != Qt::NoButton;
    if (fs.width() >= available.width()) {
        x = available.left();
    } else if (!pressed) {
        if (frame.right() > available.right())
            x = frame.left() - (frame.right() - available.right());
        else if (frame.left() < available.left())
            x = available.left();
    }
    if (fs.height() >= available.height()) {
        y = available.top();
    } else if (!pressed) {
        if (frame.bottom() > available.bottom())
            y = frame.top() - (frame.bottom() - available.bottom());
        else if (frame.top() < available.top())
            y = available.top();
    }
    if (QPoint(x, y) != pos())
        move(x, y);
}

// --- resizes ---

void WMainWindow::resizeEvent(QResizeEvent *event)
{
    m_sizeBeforeResize = event->oldSize();
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    if (frame.width() != client.width() && frame.height() != client.height())
        m_lastFrameSize = frame.size();
    // The runtime hears of a resize once the user has stopped for half a second.
    TimerManager *timers = timersOf(m_view);
    TimerManager::stopTimer(timers, m_resizeTimer);
    m_resizeTimer = TimerManager::startTimer(timers, this, 500, __FILE__, __LINE__);
    int maxW = 0;
    int maxH = 0;
    getMaxGeometry(maxW, maxH);
    const QSize frameNow = frame.size();
    if (frameNow.width() <= maxW && frameNow.height() <= maxH) {
        if (m_resizeState != NoSizeCheck)
            resetSizeCheck();
    } else if (frameNow.width() > maxW && frameNow.height() > maxH &&
               m_resizeState == NoSizeCheck) {
        m_resizeState = SizeCheckDue;
        restartLimitTimer(0);
    }
    WPrintableWindow::resizeEvent(event);
}

void WMainWindow::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    TimerManager *timers = timersOf(m_view);
    if (id != 0 && id == m_hardCopyTimer) {
        TimerManager::stopTimer(timers, m_hardCopyTimer);
        WPrintableWindow::print(m_flags.hardCopyFitToPage);
        return;
    }
    if (id != 0 && id == m_limitTimer) {
        checkGeometry();
        return;
    }
    if (id != 0 && id == m_screenCheckTimer) {
        TimerManager::stopTimer(timers, m_screenCheckTimer);
        screenChanged();
        return;
    }
    if (id != 0 && id == m_resizeTimer) {
        TimerManager::stopTimer(timers, m_resizeTimer);
        notifyResized();
        return;
    }
    WPrintableWindow::timerEvent(event);
}

void WMainWindow::notifyResized()
{
    View *view = m_view.data();
    ActionManager *actions = view ? view->actionManager() : nullptr;
    if (!actions)
        return;
    const NodePointer found = actions->findAction(windowResizedAction, view->userInterfaceNode());
    // perform() itself checks that the action and its dialog are active.
    if (auto *action = dynamic_cast<ActionNode *>(found.get()))
        action->perform();
}

// --- tool bars and window settings ---

namespace {

QString toolBarKey(const QString &prefix, const WToolBar *bar)
{
    return prefix + QLatin1String("toolBars/") + View::settingsGroupName(bar->objectName());
}

} // namespace

void WMainWindow::addWToolBar(Qt::ToolBarArea area, WToolBar *bar)
{
    if (!bar)
        return;
    QList<WToolBar *> &list = m_toolBarsByArea[area];
    // The bar goes to its own area; an order class the rules do not know is
    // appended rather than lost.
    if (list.isEmpty()) {
        list.append(bar);
        addToolBar(area, bar);
        return;
    }
    const int order = bar->kind();
    if (list.size() == 2) {
        if (order == 0) {
            insertToolBar(list.first(), bar);
            insertToolBarBreak(list.first());
            list.prepend(bar);
        } else if (order == 1) {
            insertToolBar(list.last(), bar);
            list.insert(1, bar);
        } else {
            addToolBar(area, bar);
            list.append(bar);
        }
        return;
    }
    if (list.first()->kind() == 0) {
        addToolBarBreak(area);
        addToolBar(area, bar);
        list.append(bar);
    } else if (order == 2) {
        addToolBar(area, bar);
        list.append(bar);
    } else {
        insertToolBar(list.first(), bar);
        list.prepend(bar);
    }
}

void WMainWindow::prependWToolBar(Qt::ToolBarArea area, WToolBar *bar, bool breakAfter)
{
    if (!bar)
        return;
    QList<WToolBar *> &bars = m_toolBarsByArea[area];
    if (!bars.isEmpty()) {
        WToolBar *first = bars.first();
        insertToolBar(first, bar);
        // The new bar gets a line of its own.
        if (breakAfter)
            insertToolBarBreak(first);
        bars.prepend(bar);
    } else {
        bars.append(bar);
        addToolBar(area, bar);
    }
    bool dockAreasMatch = false;
    loadToolbarSettings(bar, dockAreasMatch);
}

void WMainWindow::removeWToolBar(WToolBar *bar)
{
    for (auto it = m_toolBarsByArea.begin(); it != m_toolBarsByArea.end();) {
        it->removeAll(bar);
        if (it->isEmpty())
            it = m_toolBarsByArea.erase(it);
        else
            ++it;
    }
}

void WMainWindow::loadToolbarSettings(WToolBar *bar, bool &dockAreasMatch)
{
    if (!bar)
        return;
    const QString base = toolBarKey(m_settingsPrefix, bar);
    const SettingsManager &store = SettingsManager::instance();
    bool found = false;
    const QVariant shown = store.value(base + QLatin1String("/usesTextLabel"), 1, &found);
    if (found) {
        if (auto *node = dynamic_cast<NToolBar *>(bar->node().get()))
            node->setUsesTextLabel(bar, shown.toInt() != 0);
    }
    if (dockAreasMatch) {
        bool areaFound = false;
        const QVariant area =
            store.value(base + QLatin1String("/krtDockArea"), QVariant(), &areaFound);
        if (!areaFound || area.toString() != bar->position())
            dockAreasMatch = false;
    }
}

void WMainWindow::saveWindowSettings(const QString &prefix)
{
    SettingsManager &store = SettingsManager::instance();
    store.setValue(prefix + QLatin1String("windowSettings"), saveState(0));
    for (auto it = m_toolBarsByArea.cbegin(); it != m_toolBarsByArea.cend(); ++it) {
        for (const WToolBar *bar : it.value()) {
            const QString base = toolBarKey(prefix, bar);
            store.setValue(base + QLatin1String("/usesTextLabel"),
                           bar->textShown() ? QStringLiteral("1") : QStringLiteral("0"));
            store.setValue(base + QLatin1String("/krtDockArea"), bar->position());
        }
    }
}

void WMainWindow::loadWindowSettings(const QString &prefix)
{
    m_settingsPrefix = prefix;
    bool dockAreasMatch = true;
    const auto areas = m_toolBarsByArea;
    for (auto it = areas.cbegin(); it != areas.cend(); ++it) {
        for (WToolBar *bar : it.value())
            loadToolbarSettings(bar, dockAreasMatch);
    }
    const QByteArray state =
        SettingsManager::instance().value(prefix + QLatin1String("windowSettings")).toByteArray();
    if (!dockAreasMatch || state.isEmpty() || m_flags.settingsLoaded)
        return;
    // A container's layout belongs to its children's windows. Bytes that are
    // no saved state leave the layout as it is.
    if (!isMDIContainer() && !m_flags.tabbedContainer)
        restoreState(state, 0);
    updateGeometry();
    m_flags.settingsLoaded = true;
    for (const QList<WToolBar *> &list : std::as_const(m_toolBarsByArea)) {
        for (WToolBar *bar : list)
            bar->show();
    }
}

// --- what test automation reads ---

QString WMainWindow::paletteForegroundColor() const
{
    return palette().color(foregroundRole()).name();
}

QString WMainWindow::paletteBackgroundColor() const
{
    return palette().color(backgroundRole()).name();
}

QString WMainWindow::centralWidgetPtr() const
{
    return pointerToHex(centralWidget());
}

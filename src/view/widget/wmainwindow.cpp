#include "view/widget/wmainwindow.h"

#include "common/textutils.h"
#include "common/timermanager.h"
#include "config/settingsmanager.h"
#include "view/actionmanager.h"
#include "view/actionnode.h"
#include "view/ntoolbar.h"
#include "view/nuserinterface.h"
#include "view/nwindow.h"
#include "view/styleregistry.h"
#include "view/view.h"
#include "view/widget/wmdisubwindow.h"
#include "view/widget/wmessagebox.h"
#include "view/widget/wtoolbar.h"

#include <QApplication>
#include <QGridLayout>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>

namespace {

const QString windowResizedAction = QStringLiteral("windowresized");

TimerManager *timersOf(const View *view)
{
    return view ? view->timerManager() : nullptr;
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
    if (m_lastAvailableWidth != 0 && m_lastAvailableHeight != 0)
        m_flags.deskChanged = true;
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
    int width = 0;
    int height = 0;
    getMaxGeometry(width, height);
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

// --- window settings ---

void WMainWindow::saveWindowSettings(const QString &prefix)
{
    SettingsManager::instance().setValue(prefix + QLatin1String("windowSettings"), saveState(0));
}

void WMainWindow::loadWindowSettings(const QString &prefix)
{
    m_settingsPrefix = prefix;
    const QByteArray state =
        SettingsManager::instance().value(prefix + QLatin1String("windowSettings")).toByteArray();
    if (state.isEmpty() || m_flags.settingsLoaded)
        return;
    // A container's layout belongs to its children's windows.
    if (!isMDIContainer() && !m_flags.tabbedContainer)
        restoreState(state, 0);
    updateGeometry();
    m_flags.settingsLoaded = true;
}

// --- tool bars ---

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
    const QString base = m_settingsPrefix + QLatin1String("toolBars/") + bar->objectName();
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

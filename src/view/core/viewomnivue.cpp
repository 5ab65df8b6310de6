// What the View does for an application that the web client renders: the
// web view it renders into, the page it loads, the window state and theme.
#include "view/core/view.h"

#include "common/timermanager.h"
#include "connection/connection.h"
#include "controller/auiconnection.h"
#include "controller/cfeaui.h"
#include "view/widget/ovwebengineview.h"
#include "view/widget/wwebengineview.h"
#include "view/widget/zoombox.h"

#include <QApplication>
#include <QPointer>
#include <QWebEnginePage>

namespace {

// Delays in milliseconds: the first puts off restoring the window state for a legacy web client,
// the second puts off reading the theme.
constexpr int legacyStateMsec = 400;
constexpr int themeReadMsec = 400;

// The web client's theme values and the zoom-box properties they feed.
const struct
{
    const char *script;
    const char *property;
} themeScripts[] = {
    {"wpk.ThemeService.getValue('palette-primary');", "hoverColor"},
    {"wpk.ThemeService.getValue('palette-background');", "backgroundColor"},
    {"wpk.ThemeService.getValue('palette-text-secondary');", "fontColor"},
    {"wpk.ThemeService.getValue('palette-text-primary');", "hoverFontColor"},
};

// Gives null both when the widget has been destroyed and when it is of another class, so one test
// by the caller covers both.
OVWebEngineView *ovWindow(const QPointer<QWidget> &widget)
{
    return qobject_cast<OVWebEngineView *>(widget.data());
}

} // namespace

// Decides which web view the application renders into: the parent application's window, shared and
// counted, or a window of its own. Without a front end that renders through the web client none is
// chosen.
void View::chooseOVWebView()
{
    if (m_Flags.webViewChosen)
        return;
    // Set before the conditions are checked, so the decision is made once, even when it ends
    // without a web view.
    m_Flags.webViewChosen = true;
    const CFEAui *fe = m_Connection ? m_Connection->frontEnd() : nullptr;
    if (!fe || !fe->rendersThroughWebClient() ||
        !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (!m_ProcIdParent.isEmpty()) {
        OVWebEngineView *parentWindow = nullptr;
        for (OVWebEngineView *window : OVWebEngineView::windows()) {
            if (window->isNameInUse(m_ProcIdParent)) {
                parentWindow = window;
                break;
            }
        }
        if (parentWindow) {
            // A multi-window desktop gives the child its own window unless a process id is being
            // waited for and the client is not legacy. Otherwise only a legacy client gets its
            // own.
            const bool ownWindow =
                parentWindow->isDesktopMultiWindow()
                    ? (m_Connection->procIdWaiting().isEmpty() || parentWindow->isLegacyWebClient())
                    : parentWindow->isLegacyWebClient();
            if (!ownWindow) {
                parentWindow->insertConnectionId(m_ConnectionNumber);
                // Each sharer raises the use count, and releaseOVWebView lowers it again.
                // ownsWebView stays unset, so this View leaves the window's state and names alone.
                parentWindow->setUseCount(parentWindow->useCount() + 1);
                m_OVWebView = parentWindow;
                return;
            }
        }
    }
    // A window of its own: the application is treated as top level.
    m_ProcIdParent = QString();
    // An existing test-runner window is used in place of a new one, and releaseOVWebView does not
    // close it.
    OVWebEngineView *window = OVWebEngineView::testRunnerWindow();
    if (!window)
        window = new OVWebEngineView(false);
    window->setUpChannel(m_ConnectionNumber, m_ProcId);
    m_Flags.ownsWebView = true;
    m_OVWebView = window;
}

void View::releaseOVWebView()
{
    OVWebEngineView *window = ovWindow(m_OVWebView);
    // Cleared before anything else, so a second or nested call finds no window and cannot lower
    // the count twice.
    m_OVWebView = nullptr;
    if (!window)
        return;
    window->setUseCount(window->useCount() - 1);
    if (window->useCount() > 0 || window == OVWebEngineView::testRunnerWindow())
        return;
    // A live page is asked to close, which lets it run its own unload handling first. The other
    // branch is queued, so forceClose runs only after the current call has returned to the event
    // loop.
    if (window->isPageSocketReady())
        window->page()->triggerAction(QWebEnginePage::RequestClose);
    else
        // A page that never came up cannot answer the request.
        QMetaObject::invokeMethod(window, &OVWebEngineView::forceClose, Qt::QueuedConnection);
}

void View::loadOVPage(const QUrl &url, bool logReplay)
{
    OVWebEngineView *window = ovWindow(m_OVWebView);
    if (!window)
        return;
    window->loadWebClient(url, logReplay);
    // A shared window was already set up by the View that owns it, so only the owner initialises
    // it from its settings.
    if (m_Flags.ownsWebView)
        window->initWindow(settingsKeyPrefix());
}

void View::applyOVWindowState(const QString &state)
{
    OVWebEngineView *window = ovWindow(m_OVWebView);
    if (!window || !m_Flags.ownsWebView)
        return;
    // A legacy client does not take the state here: the timer is started and the state argument is
    // not used on this path.
    if (window->isLegacyWebClient()) {
        restartWindowStateTimer(legacyStateMsec);
        return;
    }
    window->restoreWindowState(state);
}

void View::restartWindowStateTimer(int msec)
{
    // Stopping the old timer first keeps at most one pending; repeated calls restart the wait.
    TimerManager::stopTimer(timerManager(), m_WindowStateTimer);
    m_WindowStateTimer = TimerManager::startTimer(timerManager(), this, msec, __FILE__, __LINE__);
}

void View::scheduleOVThemeRead()
{
    if (!m_OVWebView)
        return;
    // Several requests within the delay lead to a single read, 400 ms after the last one.
    TimerManager::stopTimer(timerManager(), m_ThemeTimer);
    m_ThemeTimer =
        TimerManager::startTimer(timerManager(), this, themeReadMsec, __FILE__, __LINE__);
}

void View::readOVThemeColors()
{
    OVWebEngineView *window = ovWindow(m_OVWebView);
    if (isClosed() || !m_UserInterface || m_UserInterface->flags().removed || !window)
        return;
    const QPointer<View> guard(this);
    for (const auto &entry : themeScripts) {
        // Built for each script and captured by value, because runJavaScript answers later, when
        // the loop has moved on. The answers set separate properties, so their order does not
        // matter.
        const QString property = QString::fromLatin1(entry.property);
        window->page()->runJavaScript(QString::fromLatin1(entry.script),
                                      [guard, property](const QVariant &value) {
                                          // The answer may come after the View began to close.
                                          View *view = guard.data();
                                          if (!view || view->isClosed() || !view->m_UserInterface ||
                                              view->m_UserInterface->flags().removed)
                                              return;
                                          if (OVWebEngineView *w = ovWindow(view->m_OVWebView))
                                              w->zoomBox()->setStyleProperty(property, value);
                                      });
    }
}

// Names the window, its inner view and its page, so that "main" gives OV_main, OV_main_WEBVIEW and
// OV_main_PAGE. A View that shares a window does not rename it.
void View::nameOVWebView(const QString &name)
{
    OVWebEngineView *window = ovWindow(m_OVWebView);
    if (!window || !m_Flags.ownsWebView)
        return;
    window->setObjectName(QStringLiteral("OV_%1").arg(name));
    window->webEngineView()->setObjectName(QStringLiteral("OV_%1_WEBVIEW").arg(name));
    window->page()->setObjectName(QStringLiteral("OV_%1_PAGE").arg(name));
}

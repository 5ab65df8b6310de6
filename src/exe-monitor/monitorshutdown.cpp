// When the program ends: the idle check, the request to end and the ordered
// shutdown.
#include "exe-monitor/monitor.h"

#include "exe-monitor/cookiesmanager.h"

#include "common/datafolders.h"
#include "config/settingsmanager.h"
#include "connection/authorizedhostsmanager.h"
#include "connection/plvmanager.h"
#include "controller/cfeaui.h"
#include "controller/dll.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/mox.h"
#include "platform/automationfrontend.h"
#include "terminal/moxterminal.h"
#include "view/core/view.h"
#include "view/widget/ovwebengineview.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>

namespace {

// How long the end waits for the applications' Views and pages to go once
// their connections were ended: their threads end in a moment, a page
// answers its close at once.
constexpr int quitWaitMsec = 10000;
constexpr int quitPollMsec = 20;

} // namespace

void Monitor::addApplication(const ConnectionsModel::Row &row)
{
    if (m_ListenTimer) {
        killTimer(m_ListenTimer);
        m_ListenTimer = 0;
    }
    m_Connections.addApplication(row);
}

void Monitor::removeConnection(int number)
{
    const int row = m_Connections.rowOf(number);
    if (row == -1 || !m_Connections.removeRows(row, 1))
        return;
    emit connectionRemoved(number);
    startCoarseTimer(m_IdleTimer, 1000);
}

void Monitor::setEndWhenIdle(bool on)
{
    if (on)
        m_StateFlags |= endWhenIdle;
    else
        m_StateFlags &= quint8(~endWhenIdle);
}

void Monitor::setUpdateRequest(const QString &file, const QString &question, bool flag, int caller)
{
    m_UpdateFile = file;
    m_UpdateQuestion = question;
    m_UpdateFlag = flag;
    m_UpdateCaller = caller;
    m_ModeFlags |= updatePending;
}

void Monitor::checkIdle()
{
    if (m_Connections.rowCount() > 0 || m_Terminals.rowCount() > 0 || m_OmnivueView)
        return;
    if (!QApplication::activeModalWidget() && !(m_ModeFlags & updatePending) &&
        (m_StateFlags & endWhenIdle) && !PLVManager::isViewerRunning()) {
        QTimer::singleShot(0, this, &Monitor::endMonitor);
        return;
    }
    if (m_ListeningMode == AUTO && listenerOnAnyAddress())
        startCoarseTimer(m_ListenTimer, 120000);
}

void Monitor::terminateAllApplications()
{
    for (int row = m_Connections.rowCount() - 1; row >= 0; --row) {
        if (CFEAui *frontEnd = CFEAui::frontEnd(m_Connections.m_Rows.at(row).id))
            frontEnd->tryTerminate();
    }
}

void Monitor::closeAllTerminals()
{
    if (m_Terminals.rowCount() > 0)
        m_Terminals.removeRows(0, m_Terminals.rowCount());
}

void Monitor::addTerminal(MOXTerminal *terminal)
{
    if (m_IdleTimer) {
        killTimer(m_IdleTimer);
        m_IdleTimer = 0;
    }
    if (m_ListenTimer) {
        killTimer(m_ListenTimer);
        m_ListenTimer = 0;
    }
    m_Terminals.addTerminal(terminal);
}

void Monitor::checkBeforeEnd()
{
    if (m_IdleTimer) {
        killTimer(m_IdleTimer);
        m_IdleTimer = 0;
    }
    if (m_OptionFlags & quitting)
        return;
    if (startedAsAutomationServer()) {
        m_OptionFlags |= quitting;
        terminateAllApplications();
        closeAllTerminals();
        emit aboutToQuit();
        return;
    }
    if (QApplication::activeModalWidget()) {
        const QString refusal = tr("All modal windows must be closed to quit MOX!");
        MessageBoxManager::instance()->enqueue(tr("Error"), refusal, nullptr, QMessageBox::Warning,
                                               QMessageBox::Ok, QMessageBox::NoButton, nullptr);
        // Nothing changes: a pending update stays pending, unanswered.
        return;
    }

    const bool updating = m_ModeFlags & updatePending;
    bool applications = m_Connections.rowCount() > 0;
    if (updating && m_Connections.rowCount() == 1 &&
        m_Connections.containsConnection(m_UpdateCaller))
        applications = false;
    // During an update a terminal whose window is hidden does not count.
    const QList<MOXTerminal *> running = m_Terminals.terminals();
    const bool terminals = std::any_of(running.cbegin(), running.cend(), [updating](auto *t) {
        return !updating || (t && t->isShown());
    });

    bool confirmed = true;
    if (applications || terminals) {
        QString text;
        if (updating && !m_UpdateQuestion.isEmpty()) {
            text = m_UpdateQuestion;
        } else {
            const QString action = updating ? tr("update") : tr("exit");
            if (applications && terminals)
                text = tr("There are still applications and terminals running.\nAre you sure you "
                          "want to %1 ?");
            else if (applications)
                text = tr("There are still applications running.\nAre you sure you want to %1 ?");
            else
                text = tr("There are still terminals running.\nAre you sure you want to %1 ?");
            text = text.arg(action);
        }
        confirmed = MessageBoxManager::instance()->exec(
                        DataNames::productName, text, currentParentWidget(), QMessageBox::Warning,
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    }

    if (confirmed) {
        if (updating) {
            emit updateResult(0, QString());
            QTimer::singleShot(100, this, &Monitor::endMonitor);
        } else {
            QTimer::singleShot(0, this, &Monitor::endMonitor);
        }
        return;
    }
    if (updating) {
        m_UpdateFile.clear();
        m_UpdateQuestion.clear();
        m_UpdateFlag = false;
        m_ModeFlags &= quint8(~updatePending);
        // The decision is told to the connection that asked: its call waits.
        emit updateResult(-4, tr("User has canceled the update."));
        m_UpdateCaller = -1;
    }
}

void Monitor::terminate()
{
    if (m_Terminating)
        return;
    m_Terminating = true;
    writeLog(LogMessage::Comment, LogMessage::Lowest,
             QStringLiteral("Termination requested: the program ends without asking."), QString());
    // Boxes first: a dialog's loop returns only once the loops above it have.
    MessageBoxManager::instance()->closeAll();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog->isVisible() && dialog->isModal())
            dialog->done(QDialog::Rejected);
    }
    if (!(m_OptionFlags & quitting))
        QTimer::singleShot(0, this, &Monitor::endMonitor);
}

void Monitor::endMonitor()
{
    m_OptionFlags |= quitting;
    terminateAllApplications();
    if (m_Connections.rowCount() == 0) {
        emit aboutToQuit();
        return;
    }
    m_StateFlags |= endWhenIdle;
    QTimer::singleShot(3000, this, &Monitor::aboutToQuit);
}

void Monitor::closeRegisteredMOX()
{
    closeAllTerminals();
    if (m_Windows.isEmpty() && (m_OptionFlags & quitting)) {
        quitMonitor();
        return;
    }
    for (qsizetype i = m_Windows.size() - 1; i >= 0; --i) {
        QWidget *window = m_Windows.at(i);
        window->close();
        window->deleteLater();
    }
}

void Monitor::quitMonitor()
{
    if (!m_Windows.isEmpty()) {
        closeAllTerminals();
        if (!m_Windows.isEmpty()) {
            for (qsizetype i = m_Windows.size() - 1; i >= 0; --i) {
                m_Windows.at(i)->close();
                m_Windows.at(i)->deleteLater();
            }
            return;
        }
        if (!(m_OptionFlags & quitting))
            return;
    }

    // Once: the last window's end and the signal may both come here.
    if (m_FinishingQuit)
        return;
    m_FinishingQuit = true;
    // The browser profile goes with the application, after the event loop,
    // and each page must go before it: no application's View may outlive
    // the loop. Those whose runtime did not answer the request to close end
    // now; a View goes once its connection's thread has ended.
    const QList<CFEAui *> frontEnds = CFEAui::frontEnds();
    for (CFEAui *frontEnd : frontEnds) {
        if (!frontEnd->isEnded())
            frontEnd->endConnection();
    }
    m_QuitDeadline = QDeadlineTimer(quitWaitMsec);
    finishQuitWithoutPages();
}

QList<QWidget *> Monitor::windowsWithPages()
{
    QList<QWidget *> windows;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return windows;
    const QList<QWidget *> topLevels = QApplication::topLevelWidgets();
    for (QWidget *window : topLevels) {
        if (qobject_cast<QWebEngineView *>(window) || window->findChild<QWebEngineView *>())
            windows.append(window);
    }
    return windows;
}

void Monitor::finishQuitWithoutPages()
{
    if (View::liveViewCount() == 0) {
        // Windows whose pages no View holds any more: the web client's
        // windows that wait for their page to answer the close, developer
        // tools, sign-on and end pages.
        const QList<QWidget *> windows = windowsWithPages();
        for (QWidget *window : windows) {
            if (m_ClosingPageWindows.contains(window))
                continue;
            m_ClosingPageWindows.append(window);
            if (auto *webClient = qobject_cast<OVWebEngineView *>(window)) {
                webClient->forceClose();
            } else {
                window->close();
                window->deleteLater();
            }
        }
        m_ClosingPageWindows.removeIf([](const QPointer<QWidget> &gone) { return !gone; });
        if (windows.isEmpty()) {
            finishQuit();
            return;
        }
    }
    if (m_QuitDeadline.hasExpired()) {
        writeLog(LogMessage::Comment, LogMessage::Lowest,
                 QStringLiteral("The program ends with %1 applications and %2 web windows that "
                                "did not end in time.")
                     .arg(View::liveViewCount())
                     .arg(windowsWithPages().size()),
                 QString());
        finishQuit();
        return;
    }
    QTimer::singleShot(quitPollMsec, this, &Monitor::finishQuitWithoutPages);
}

void Monitor::finishQuit()
{
    m_Shortcuts.clear();
    saveState();

    m_Server.close();
    const QStringList libraries = DLL::loadedLibraries();
    for (const QString &library : libraries)
        DLL::unloadLibrary(library);
    handOverUpdate();

    if (m_Port > 0)
        removeDirectoryRecursively(tempPath(), QDir::AllEntries | QDir::NoDotAndDotDot);

    delete m_DefaultParent;
    m_DebugConsole = nullptr;
    delete m_SystemTrayIcon;
    m_SystemTrayIcon = nullptr;

    // Not quit(): that asks every window to close first, and the window of an
    // application whose runtime did not answer its close refuses, so the
    // program would never end.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

void Monitor::saveState()
{
    AuthorizedHostsManager::instance()->save();
    CookiesManager::instance()->saveCookies();

    SettingsManager &settings = SettingsManager::instance();
    if (settings.isWritable()) {
        const bool spellCheck = m_WebProfile
                                    ? m_WebProfile->isSpellCheckEnabled()
                                    : settingsFlag(QStringLiteral("spellCheckEnabled"), true);
        settings.setMonitorValue(QStringLiteral("spellCheckEnabled"), spellCheck);
        settings.setMonitorValue(QStringLiteral("allSpellCheckLanguages"), m_AllSpellLanguages);
        if (m_WebProfile)
            settings.setMonitorValue(QStringLiteral("spellCheckLanguages"),
                                     m_WebProfile->spellCheckLanguages());
        settings.setMonitorValue(QStringLiteral("useSystemLanguage"),
                                 bool(m_ModeFlags & useSystemLanguage));
        settings.setMonitorValue(QStringLiteral("language"), m_Language);
        settings.setMonitorValue(QStringLiteral("useDarkMode"), bool(m_ModeFlags & useDarkMode));
    }
}

void Monitor::endWithoutDisplay()
{
    m_OptionFlags |= quitting;
    m_Terminating = true;
    std::fputs("Warning: The display is gone: MOX ends without its windows.\n", stderr);
    // What the ordered end keeps, without a widget: each would talk to the
    // display that is gone. The runtimes see their connections end with the
    // process; a pending update stays for the next start.
    saveState();
    SettingsManager::instance().sync();
    m_Server.close();
    const QStringList libraries = DLL::loadedLibraries();
    for (const QString &library : libraries)
        DLL::unloadLibrary(library);
    if (m_Port > 0)
        removeDirectoryRecursively(tempPath(), QDir::AllEntries | QDir::NoDotAndDotDot);
}

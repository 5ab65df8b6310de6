// The Monitor's side of the application server's pages: the sign-on, prompt
// and end-page dialogs of the HTTP sessions, and the developer tools of the
// web views.
#include "exe-monitor/monitor.h"

#include "exe-monitor/serverpages.h"
#include "view/widget/wwebengineview.h"

#include <QWebEnginePage>

// Opens the dialogs that the server's pages need and turns their outcome into signals of the
// Monitor. A sign-on request is answered through ssoResult under the id it came with, whether a
// URL was found or the dialog was rejected. Prompts and end pages are tracked by session id in two
// lists, so a session has at most one entry in each. The slots that handle a dialog's end find it
// through sender(), so they work only as targets of a signal connection.
void Monitor::onSSOLoginRequest(const HTTPShortcut &shortcut, const QUrl &application,
                                const QByteArray &html, const QUrl &url, int id, QWidget *parent)
{
    auto *dialog = new SSODialog(shortcut, application, html, url, id,
                                 parent ? parent : currentParentWidget());
    connect(dialog, &SSODialog::foundApp, this, &Monitor::onSSOFoundApp);
    connect(dialog, &QDialog::rejected, this, &Monitor::onSSORejected);
    dialog->show();
}

void Monitor::onSSOFoundApp(const QUrl &url)
{
    auto *dialog = qobject_cast<SSODialog *>(sender());
    if (!dialog)
        return;
    emit ssoResult(url, dialog->id());
    // The dialog is still emitting the signal that led here, so its deletion waits for the event
    // loop.
    dialog->deleteLater();
}

void Monitor::onSSORejected()
{
    auto *dialog = qobject_cast<SSODialog *>(sender());
    if (!dialog)
        return;
    // The empty URL marks a sign-on that found no application.
    emit ssoResult(QUrl(), dialog->id());
    dialog->deleteLater();
}

void Monitor::onPromptRequest(const HTTPShortcut &shortcut, const QUrl &url,
                              const QString &sessionId, QWidget *parent)
{
    if (m_PromptSessions.contains(sessionId))
        return;
    auto *dialog =
        new PromptDialog(shortcut, url, sessionId, parent ? parent : currentParentWidget());
    connect(dialog, &QDialog::rejected, this, &Monitor::onPromptRejected);
    connect(this, &Monitor::closePromptDialog, dialog, &PromptDialog::onClosePromptDialog);
    // Listed before exec(), which runs its own event loop: a second request for this session
    // arriving meanwhile finds the id and returns.
    m_PromptSessions.append(sessionId);
    dialog->exec();
}

void Monitor::onClosePromptDialog(const QString &sessionId)
{
    // Taking the id out first makes a repeated close for the same session end here, without a
    // signal.
    if (!m_PromptSessions.removeOne(sessionId))
        return;
    emit closePromptDialog(sessionId);
}

void Monitor::onPromptRejected()
{
    auto *dialog = qobject_cast<PromptDialog *>(sender());
    if (!dialog)
        return;
    m_PromptSessions.removeOne(dialog->sessionId());
    emit promptDialogCanceled(dialog->sessionId());
    dialog->deleteLater();
}

void Monitor::onCloseSession(const HTTPShortcut &shortcut, const QUrl &url,
                             const QString &sessionId)
{
    // Sent even when no end page follows, as with an empty URL.
    emit closeSession(sessionId);
    if (url.isEmpty() || m_EndUrlSessions.contains(sessionId))
        return;
    auto *dialog = new EndUrlDialog(shortcut, url, sessionId, currentParentWidget());
    connect(dialog, &QDialog::rejected, this, &Monitor::onEndUrlDialogClosed);
    m_EndUrlSessions.append(sessionId);
    dialog->show();
}

void Monitor::onEndUrlDialogClosed()
{
    auto *dialog = qobject_cast<EndUrlDialog *>(sender());
    if (!dialog)
        return;
    // The list holds session ids: an id left in it would suppress later end pages of that session.
    m_EndUrlSessions.removeOne(dialog->text());
    dialog->deleteLater();
}

void Monitor::openDeveloperTools(QWebEngineView *view)
{
    if (!view)
        return;
    auto *window = new WBrowserWindow(QStringLiteral("Developer Tools"));
    window->show();
    window->raise();
    window->activateWindow();
    // The tools window closes once the view it inspects is destroyed.
    connect(view, &QObject::destroyed, window, &QWidget::close);
    view->page()->setDevToolsPage(window->view()->page());
    view->page()->triggerAction(QWebEnginePage::InspectElement);
}

#include "exe-monitor/serverpages.h"

#include "exe-monitor/monitor.h"
#include "view/widget/wwebengineprofile.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineSettings>

#include <utility>

QSize serverPageSize(QWidget *parent)
{
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize();
    const QSize available = screen->availableSize();
    return QSize(available.width() * 2 / 3, available.height() * 2 / 3);
}

QString serverPageObjectName(const HTTPShortcut &shortcut, const QString &suffix)
{
    return QString(shortcut.name()).replace(QLatin1Char(' '), QLatin1Char('_')) + suffix;
}

QUrl withShortcutUser(QUrl url, const HTTPShortcut &shortcut)
{
    url.setUserName(shortcut.userName());
    return url;
}

namespace {

WCommonWebView *makeWebView(QWidget *parent, const QString &objectName)
{
    auto *view = new WCommonWebView(parent);
    view->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    view->setObjectName(objectName + QStringLiteral("_Webview"));
    return view;
}

void setCommonLook(QDialog *dialog, const HTTPShortcut &shortcut, const QString &word,
                   const QString &suffix)
{
    dialog->setWindowIcon(Monitor::instance().icon());
    dialog->setWindowTitle(shortcut.name() + QStringLiteral(" - ") + word);
    dialog->setObjectName(serverPageObjectName(shortcut, suffix));
}

} // namespace

PromptDialog::PromptDialog(const HTTPShortcut &shortcut, const QUrl &url, const QString &sessionId,
                           QWidget *parent)
    : QDialog(parent, Qt::Dialog)
    , m_SessionId(sessionId)
    , m_Shortcut(shortcut)
    , m_Url(withShortcutUser(url, shortcut))
{
    setCommonLook(this, shortcut, tr("login"), QStringLiteral("_Prompt_login_window"));
    setModal(true);
    m_Layout = new QVBoxLayout(this);
    m_Layout->setSizeConstraint(QLayout::SetFixedSize);
    m_WebView = makeWebView(this, objectName());
    m_WebView->hide();
    m_WebView->setMinimumSize(serverPageSize(parent));
    m_Label = new QLabel(tr("Your credentials have been invalidated, please log-in again:"), this);
    m_Layout->addWidget(m_Label);
    m_ButtonBox = new QDialogButtonBox(this);
    m_LoginButton = new QPushButton(tr("&Login"), m_ButtonBox);
    m_LoginButton->setObjectName(objectName() + QStringLiteral("_Button_Login"));
    m_LoginButton->setDefault(true);
    m_LoginButton->setToolTip(tr("Click here to access to authentication page"));
    m_ButtonBox->addButton(m_LoginButton, QDialogButtonBox::ActionRole);
    m_QuitButton = new QPushButton(tr("&Quit"), m_ButtonBox);
    m_QuitButton->setObjectName(objectName() + QStringLiteral("_Button_Quit"));
    m_QuitButton->setAutoDefault(false);
    m_QuitButton->setToolTip(tr("Click here to quit the application"));
    m_ButtonBox->addButton(m_QuitButton, QDialogButtonBox::RejectRole);
    m_Layout->addWidget(m_ButtonBox);
    connect(m_ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ButtonBox, &QDialogButtonBox::clicked, this, &PromptDialog::loadUrl);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
}

PromptDialog::~PromptDialog()
{
    QApplication::restoreOverrideCursor();
}

void PromptDialog::loadUrl(QAbstractButton *button)
{
    if (button != m_LoginButton)
        return;
    m_Label->hide();
    m_ButtonBox->hide();
    m_WebView->load(m_Url);
    m_Layout->addWidget(m_WebView);
    m_WebView->show();
    m_Layout->setContentsMargins(0, 0, 0, 0);
}

void PromptDialog::onClosePromptDialog(QString sessionId)
{
    if (sessionId != m_SessionId)
        return;
    accept();
    deleteLater();
}

SSODialog::SSODialog(const HTTPShortcut &shortcut, const QUrl &application, const QByteArray &html,
                     const QUrl &url, int id, QWidget *parent)
    : QDialog(parent)
    , m_Shortcut(shortcut)
    , m_Id(id)
{
    setCommonLook(this, shortcut, tr("SSO login"), QStringLiteral("_SSO_login_window"));
    resize(serverPageSize(parent));
    auto *layout = new QVBoxLayout(this);
    m_WebView = makeWebView(this, objectName());
    layout->addWidget(m_WebView);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Any request for the application's page, whatever its query, ends the
    // sign-on.
    auto *interceptor = new WWebEngineUrlRequestInterceptor(
        m_WebView, application.adjusted(QUrl::RemoveQuery).toString(), QString(), false);
    interceptor->install();
    connect(m_WebView, &WWebEngineView::urlLoaded, this, &SSODialog::on_FoundApp);
    m_WebView->setHtml(QString::fromUtf8(html), withShortcutUser(url, shortcut));
}

void SSODialog::on_FoundApp(QUrl url)
{
    // The page may ask for the application again before the dialog goes:
    // the session restarts once.
    if (std::exchange(m_Found, true))
        return;
    emit foundApp(url);
    accept();
}

EndUrlDialog::EndUrlDialog(const HTTPShortcut &shortcut, const QUrl &url, const QString &text,
                           QWidget *parent)
    : QDialog(parent)
    , m_Text(text)
    , m_Shortcut(shortcut)
    , m_Url(withShortcutUser(url, shortcut))
{
    setCommonLook(this, shortcut, tr("Ending Page"), QStringLiteral("_Ending_Page_window"));
    resize(serverPageSize(parent));
    auto *layout = new QVBoxLayout(this);
    m_WebView = makeWebView(this, objectName());
    layout->addWidget(m_WebView);
    m_WebView->load(m_Url);
}

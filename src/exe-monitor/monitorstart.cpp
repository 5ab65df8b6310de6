// Start requests: the instance message of a second start, files handed over
// by the desktop, shortcut files named by a URL, shortcut rows and names, the
// automation start and the test-cafe pages; every one ends in Shortcut::run.
#include "exe-monitor/monitor.h"

#include "common/datafolders.h"
#include "config/directshortcut.h"
#include "config/httpshortcut.h"
#include "config/localshortcut.h"
#include "config/passwordscrambler.h"
#include "config/passwordstore.h"
#include "controller/qa.h"
#include "exe-monitor/aboutbox.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/mox.h"
#include "exe-monitor/startupvalues.h"
#include "terminal/settingsstore.h"
#include "view/widget/ovwebengineview.h"
#include "view/widget/wwebengineprofile.h"
#include "view/widget/wwebengineview.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUrlQuery>
#include <QWebEngineProfile>

namespace {

// Lines of the instance message.
enum MessageLine {
    CommandLine = 0,
    HostLine = 1,
    UserLine = 2,
    PasswordLine = 3,
    TrlttyKeyLine = 4,
    ProtocolLine = 5,
    ShowTerminalLine = 6,
    ShowFirstLoginLine = 9,
    CmdLine = 10,
    StartLine = 11,
    ShortcutFileLine = 12,
    UrlLine = 13,
    TestcafeLine = 14,
    TerminalPortLine = 15,
};

const QString testcafeKey = QStringLiteral("testcafeUrl");

// A terminal port from 1 to 65535, else 0.
int terminalPortValue(const QString &text)
{
    bool ok = false;
    const int port = text.toInt(&ok, 10);
    return ok && port >= 1 && port <= 65535 ? port : 0;
}

void setShowFirstLogin(Shortcut *shortcut, int value)
{
    if (value == -1)
        return;
    if (auto *authenticated = dynamic_cast<AuthenticatedShortcut *>(shortcut))
        authenticated->setShowFirstLogin(value == 0 || value == 1);
}

// The shortcut's URL with another host, and the registry told.
void replaceHttpHost(HTTPShortcut *http, const QString &host)
{
    QUrl url = http->url();
    url.setHost(host);
    http->setUrl(url);
    httpShortcutRegistryEntry(http->id()) = *http;
}

void storePassword(const QString &user, const QString &host, int port, const QString &password)
{
    if (user.isEmpty())
        return;
    PasswordStore::instance()->setPassword(user + passwordHostKey(host, port), password);
}

// Whether the shortcut would run a program on this computer when started.
bool runsLocalProgram(const Shortcut *shortcut)
{
    if (shortcut->type() == Shortcut::Local)
        return true;
    const auto *direct = dynamic_cast<const DirectShortcut *>(shortcut);
    if (!direct)
        return false;
    const TerminalStringList strings = direct->terminalStrings();
    for (const TerminalString &string : strings) {
        if (string.action == TerminalString::ExecuteCommand)
            return true;
    }
    // The terminal program itself runs a local proxy command or an
    // authentication plug-in.
    settings_store *settings = direct->terminalConfig().store();
    const char *plugin = store_get_str(settings, AuthPlugin);
    return store_get_int(settings, ProxyMethod) == 5 || (plugin && *plugin);
}

} // namespace

void Monitor::queueCriticalBox(const QString &text)
{
    MessageBoxManager::instance()->enqueue(DataNames::productName, text, nullptr,
                                           QMessageBox::Critical, QMessageBox::Ok,
                                           QMessageBox::NoButton, nullptr);
}

void Monitor::runShortcut(Shortcut *shortcut, bool copy, bool messageOverrides)
{
    if (!shortcut)
        return;
    Shortcut *started = copy ? shortcut->clone() : shortcut;
    applyConnectionOverrides(started);
    if (messageOverrides)
        applyMessageOverrides(started);
    started->run();
    started->release();
}

void Monitor::processInstanceMessage(const QString &message)
{
    m_InstanceMessage = message.split(QLatin1Char('\n'));
    // A copy: a box below may let the next message replace the member.
    const QStringList lines = m_InstanceMessage;
    const qsizetype count = lines.size();
    const QString command = lines.value(CommandLine);

    if (command.contains(QLatin1String("shortcutFile")) && count > ShortcutFileLine) {
        const QUrl url = QUrl::fromUserInput(lines.at(ShortcutFileLine));
        if (!url.scheme().startsWith(QLatin1String("FILE"), Qt::CaseInsensitive)) {
            downloadShortcutFile(url);
            return;
        }
        if (startFromShortcutFile(url.toLocalFile(), lines.at(StartLine)))
            return;
    }
    if (command.contains(QLatin1String("shortcut"))) {
        if (count < 12)
            return;
        const QString name = lines.at(StartLine);
        if (Shortcut *shortcut = m_Shortcuts.findByName(name, Qt::CaseInsensitive))
            runShortcut(shortcut, true, true);
        else
            queueCriticalBox(tr("The shortcut '%1' cannot be found.").arg(name));
        return;
    }
    if (command.contains(QChar(0x0D))) {
        const QString text = lines.value(UrlLine);
        const QUrl url = QUrl::fromUserInput(text);
        if (text.isEmpty() || url.isEmpty() || !url.isValid()) {
            queueCriticalBox(tr("The application url '%1' is not valid.").arg(text));
            return;
        }
        auto *http = new HTTPShortcut;
        http->setUrl(url);
        if (!url.userName().isEmpty())
            http->setUserName(url.userName());
        if (!url.password().isEmpty())
            http->setPassword(url.password());
        httpShortcutRegistryEntry(http->id()) = *http;
        runShortcut(http, false, true);
        return;
    }
    if (command.contains(QLatin1String("direct"))) {
        runShortcut(new DirectShortcut, false, true);
        return;
    }
    if (command.contains(QLatin1String("show"))) {
        QWidget *window = m_Windows.isEmpty() ? new MOX : m_Windows.first();
        window->show();
        return;
    }
    if (command.contains(QLatin1String("help"))) {
        showAboutBox();
        return;
    }
    if (command.contains(QChar(0x0E)))
        openTestcafePage(QUrl::fromUserInput(lines.value(TestcafeLine)));
}

void Monitor::handleFileOpen(const QString &file)
{
    QStringList lines(13);
    lines[CommandLine] = QStringLiteral("shortcutFile");
    lines[ShortcutFileLine] = file;
    processInstanceMessage(lines.join(QLatin1Char('\n')));
}

bool Monitor::confirmDownloadedShortcut(Shortcut *shortcut)
{
    if (!m_DownloadedShortcut || !runsLocalProgram(shortcut))
        return true;
    // A file from the network must not run a program here unasked; with the
    // boxes off nobody can be asked.
    if (m_StateFlags & errorBoxesOff)
        return false;
    return MessageBoxManager::instance()->exec(
               DataNames::productName,
               tr("The downloaded shortcut '%1' runs a program on this computer.\nDo you want to "
                  "start it ?")
                   .arg(shortcut->name()),
               currentParentWidget(), QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No) == QMessageBox::Yes;
}

bool Monitor::startFromShortcutFile(const QString &path, const QString &name)
{
    Shortcut *shortcut = ShortcutsModel::findConfigured(m_Shortcuts, path, name);
    if (!shortcut)
        return false;
    if (!confirmDownloadedShortcut(shortcut)) {
        shortcut->release();
        return true;
    }
    applyConnectionOverrides(shortcut);
    applyMessageOverrides(shortcut);
    shortcut->run();
    shortcut->release();
    return true;
}

void Monitor::downloadShortcutFile(const QUrl &url)
{
    QNetworkReply *reply = m_Network->get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, &Monitor::on_shortcut_replyfinished);
}

void Monitor::on_shortcut_replyfinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool statusOk = !status.isValid() || (status.toInt() >= 200 && status.toInt() <= 299);
    QTemporaryFile file;
    if (reply->error() == QNetworkReply::NoError && statusOk && file.open()) {
        file.write(reply->readAll());
        file.close();
        m_DownloadedShortcut = true;
        const bool started = startFromShortcutFile(file.fileName(), QString());
        m_DownloadedShortcut = false;
        if (started)
            return;
        // A page that is no shortcut file (an HTML error page) says so too.
    }
    MessageBoxManager::instance()->enqueue(
        tr("Cannot download the mox file"),
        tr("The remote mox file cannot be downloaded. Please check network status, mox file URL "
           "and try again."),
        nullptr, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton, nullptr);
}

bool Monitor::startShortcutAt(int row)
{
    Shortcut *shortcut = m_Shortcuts.shortcuts().value(row);
    if (!shortcut)
        return false;
    Shortcut *copy = shortcut->clone();
    applyConnectionOverrides(copy);
    const bool result = copy->run();
    copy->release();
    return result;
}

bool Monitor::startShortcutByName(const QString &name, bool quiet)
{
    Shortcut *shortcut = m_Shortcuts.findByName(name, Qt::CaseInsensitive);
    if (!shortcut) {
        if (!quiet)
            queueCriticalBox(tr("The shortcut '%1' cannot be found.").arg(name));
        return false;
    }
    Shortcut *copy = shortcut->clone();
    applyConnectionOverrides(copy);
    const bool result = copy->run();
    copy->release();
    return result;
}

Shortcut *Monitor::applyConnectionOverrides(Shortcut *shortcut)
{
    if (!shortcut)
        return shortcut;
    auto *authenticated = dynamic_cast<AuthenticatedShortcut *>(shortcut);
    if (authenticated) {
        if (!m_User.isEmpty())
            authenticated->setUserName(m_User);
        setShowFirstLogin(shortcut, m_ShowFirstLogin);
    }
    if (auto *http = dynamic_cast<HTTPShortcut *>(shortcut)) {
        if (!m_Host.isEmpty())
            replaceHttpHost(http, m_Host);
        if (!m_Password.isEmpty()) {
            storePassword(http->userName(), http->url().host(), http->url().port(-1), m_Password);
            http->setPassword(m_Password);
        }
    } else if (auto *direct = dynamic_cast<DirectShortcut *>(shortcut)) {
        if (m_TerminalProtocol != -1)
            direct->setProtocol(m_TerminalProtocol);
        if (!m_Host.isEmpty())
            direct->setHostName(m_Host);
        if (const int port = terminalPortValue(m_TerminalPort)) {
            direct->setTerminalPort(port);
            direct->setTerminalPortUsed(true);
        }
        if (!m_Password.isEmpty()) {
            storePassword(direct->userName(), direct->hostName(), direct->terminalPort(),
                          m_Password);
            direct->setPassword(m_Password);
        }
        if (!m_TrlttyKey.isEmpty())
            direct->setKeyFile(m_TrlttyKey);
        if (!m_Command.isEmpty())
            direct->setHostCommand(m_Command);
        if (m_ShowTerminal != -1)
            direct->setShowTerminal(m_ShowTerminal == 0);
    } else if (auto *local = dynamic_cast<LocalShortcut *>(shortcut)) {
        if (!m_Command.isEmpty())
            local->setParameters(m_Command);
    }
    return shortcut;
}

Shortcut *Monitor::applyMessageOverrides(Shortcut *shortcut)
{
    if (!shortcut || m_InstanceMessage.isEmpty())
        return shortcut;
    const auto line = [this](int index) {
        return m_InstanceMessage.value(index);
    };
    const auto number = [&line](int index) {
        return line(index).toInt(nullptr, 10);
    };

    if (auto *authenticated = dynamic_cast<AuthenticatedShortcut *>(shortcut)) {
        if (!line(UserLine).isEmpty())
            authenticated->setUserName(line(UserLine));
        if (!line(ShowFirstLoginLine).isEmpty())
            setShowFirstLogin(shortcut, number(ShowFirstLoginLine));
    }
    // The message's password is stored for the user, never set on the
    // shortcut itself.
    if (auto *http = dynamic_cast<HTTPShortcut *>(shortcut)) {
        if (!line(HostLine).isEmpty())
            replaceHttpHost(http, line(HostLine));
        if (!line(PasswordLine).isEmpty())
            storePassword(http->userName(), http->url().host(), http->url().port(-1),
                          line(PasswordLine));
    } else if (auto *direct = dynamic_cast<DirectShortcut *>(shortcut)) {
        if (!line(ProtocolLine).isEmpty() && number(ProtocolLine) != -1) {
            direct->setProtocol(number(ProtocolLine));
            direct->setTerminalPort(defaultPortForProtocol(number(ProtocolLine)));
        }
        if (!line(HostLine).isEmpty())
            direct->setHostName(line(HostLine));
        if (!line(PasswordLine).isEmpty())
            storePassword(direct->userName(), direct->hostName(), direct->terminalPort(),
                          line(PasswordLine));
        if (const int port = terminalPortValue(line(TerminalPortLine))) {
            direct->setTerminalPort(port);
            direct->setTerminalPortUsed(true);
        }
        if (!line(TrlttyKeyLine).isEmpty())
            direct->setKeyFile(line(TrlttyKeyLine));
        if (!line(CmdLine).isEmpty())
            direct->setHostCommand(line(CmdLine));
        if (!line(ShowTerminalLine).isEmpty() && number(ShowTerminalLine) != -1)
            direct->setShowTerminal(number(ShowTerminalLine) == 0);
    } else if (auto *local = dynamic_cast<LocalShortcut *>(shortcut)) {
        if (!line(CmdLine).isEmpty())
            local->setParameters(line(CmdLine));
    }
    return shortcut;
}

void Monitor::launchTestcafeApp(QUrl url)
{
    static const QRegularExpression pathPattern(
        QStringLiteral("/[^/]*/(.*)/ua/w/[^/]*/index.html.*"));
    const QUrlQuery query(url);
    const QRegularExpressionMatch match = pathPattern.match(url.path(QUrl::FullyDecoded));
    if (!match.hasMatch()) {
        qCritical("%s", qPrintable(QStringLiteral("Cannot find url to server or expected query "
                                                  "string '%1' in '%2'")
                                       .arg(testcafeKey, url.toString(QUrl::RemovePassword))));
        // Through the ordinary end, which asks before it stops anything running.
        checkBeforeEnd();
        return;
    }
    const QUrl server = QUrl::fromUserInput(match.captured(1));
    QUrl application(QString::fromUtf8(QByteArray::fromBase64(
                         query.queryItemValue(testcafeKey, QUrl::FullyDecoded).toUtf8())),
                     QUrl::StrictMode);
    application.setHost(server.host());
    application.setPort(server.port());
    application.setScheme(server.scheme());
    if (application.isEmpty() || !application.isValid())
        return;
    if (m_OmnivueView)
        QMetaObject::invokeMethod(m_OmnivueView.data(), "forceClose");
    qInfo("%s", qPrintable(QStringLiteral("Start test cafe on url: ") +
                           application.toString(QUrl::RemovePassword)));
    auto *http = new HTTPShortcut;
    http->setUrl(application);
    httpShortcutRegistryEntry(http->id()) = *http;
    http->run();
    http->release();
}

void Monitor::startFromStartupValues(const StartupValues &values)
{
    const QUrl &shortcutUrl = values.shortcutUrl;
    if (!shortcutUrl.isEmpty() && shortcutUrl.isValid()) {
        if (!shortcutUrl.scheme().startsWith(QLatin1String("FILE"), Qt::CaseInsensitive)) {
            downloadShortcutFile(shortcutUrl);
            return;
        }
        if (startFromShortcutFile(shortcutUrl.toLocalFile(), values.start))
            return;
    }
    if (!values.start.isEmpty()) {
        startShortcutByName(values.start, false);
        return;
    }
    if (!values.testcafe.isEmpty()) {
        openTestcafePage(QUrl::fromUserInput(values.testcafe));
        return;
    }
    const QUrl url = QUrl::fromUserInput(values.url);
    if (!values.url.isEmpty() && url.isValid() && !url.isEmpty()) {
        auto *http = new HTTPShortcut;
        http->setUrl(url);
        if (!url.userName().isEmpty())
            http->setUserName(url.userName());
        if (!url.password().isEmpty())
            http->setPassword(url.password());
        httpShortcutRegistryEntry(http->id()) = *http;
        runShortcut(http, false, false);
        return;
    }
    if (!values.command.isEmpty())
        runShortcut(new DirectShortcut, false, false);
}

void Monitor::showAboutBox()
{
    AboutBox box(currentParentWidget());
    box.exec();
}

QWidget *Monitor::testcafeView() const
{
    return m_OmnivueView;
}

void Monitor::openTestcafePage(const QUrl &url)
{
    QA::setQAModeActive(true);
    auto *view = qobject_cast<OVWebEngineView *>(m_OmnivueView.data());
    if (!view) {
        view = new OVWebEngineView(true);
        m_OmnivueView = view;
        WWebEngineView *inner = view->webEngineView();
        // A child of the inner view: it leaves the profile when the view goes.
        auto *interceptor =
            new WWebEngineUrlRequestInterceptor(inner, QString(), testcafeKey, true);
        interceptor->install();
        connect(inner, &WWebEngineView::urlLoaded, this, &Monitor::launchTestcafeApp,
                Qt::UniqueConnection);
        connect(view, &OVWebEngineView::closed, this, [this] {
            m_OmnivueView = nullptr;
            checkIdle();
        });
    }
    view->initWindow(QString());
    view->restoreWindowState(QString());
    view->webEngineView()->load(url);
}

/*
 * Drives an application that a web page draws: runtime messages are passed to the page through a
 * script bridge, and the page's events go back as orders. Once the runtime is admitted, a web view
 * is chosen and its page loaded or awaited; when the page's socket is ready, a "ready" message
 * carries the hello and the client settings to it. The page's own ready signal then sets m_ready,
 * and the delayed "meta Client" answer is sent. Until that flag is set, runtime text takes a
 * separate path that handles "meta" lines and the file transfer line, and holds messages of a log
 * replay.
 */
#include "controller/cfeovaui.h"

#include "config/settingsmanager.h"
#include "connection/cbehttpv2.h"
#include "connection/cbehttpv2threadprivate.h"
#include "connection/connection.h"
#include "connection/connectionbackend.h"
#include "connection/connectionhost.h"
#include "connection/httpconstants.h"
#include "controller/auiconnection.h"
#include "controller/fcdispatcher.h"
#include "controller/filetransferrequest.h"
#include "controller/qaeventplayer.h"
#include "view/core/view.h"
#include "view/styles/pixmapfactory.h"
#include "view/widget/ovjscriptreceiver.h"
#include "view/widget/ovwebengineview.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaEnum>
#include <QPixmap>
#include <QRegularExpression>

namespace {

// Used in both directions: afterHandshake() sends it, and processMessage() takes a text starting
// with it, newline included, as the sign that the page may be loaded.
const QString fileTransferLine = QStringLiteral("filetransfer\n");
const QString wpkLoadError =
    QStringLiteral("Cannot load WPK, please check your application settings.");
// Has a fixed length, so a masked log record does not show how long the password was.
const QString maskedValue = QStringLiteral("********");

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Maps the host's console level to the page's scale: 0, 10, 20 and 100 become 1, 2, 3 and 4.
// Another level, or a host that is not in debug mode, gives 0.
int webClientLogLevel(bool debug, int consoleLevel)
{
    if (!debug)
        return 0;
    switch (consoleLevel) {
    case 0:
        return 1;
    case 10:
        return 2;
    case 20:
        return 3;
    case 100:
        return 4;
    default:
        return 0;
    }
}

// One key of the QA notation: a single character, "\n", or a key name with
// "+"-joined modifiers.
bool parseQAKey(const QString &value, int *key, Qt::KeyboardModifiers *modifiers, QString *text)
{
    *modifiers = Qt::NoModifier;
    // Must come before the one-character case: "\n" also has size 1 and would otherwise give key
    // code 10 instead of the Return key.
    if (value == QLatin1String("\n")) {
        *key = Qt::Key_Return;
        *text = QStringLiteral("\r");
        return true;
    }
    if (value.size() == 1) {
        // ASCII letters take the upper-case code that Qt uses for its letter keys, while the text
        // keeps its case: "a" gives key 65 and text "a". Other characters use their own code, so
        // "é" gives 233.
        const QChar c = value.at(0);
        *key = c.isLetter() && c.unicode() < 128 ? int(c.toUpper().unicode()) : int(c.unicode());
        *text = value;
        return true;
    }
    // Named keys read as the event player reads them.
    int combination = 0;
    int latin1 = 0;
    QString names;
    QAEventPlayer::parseKeySequence(value, *modifiers, combination, *key, latin1, *text, names);
    // A named combination may leave the text empty although its key is a printable ASCII one. The
    // text is then derived from the key: key 65 gives "a".
    if (text->isEmpty() && *key >= 0x20 && *key < 0x7f)
        *text = QString(QChar(*key)).toLower();
    return *key != 0;
}

// Password values of the page's events stay out of the log.
QString maskPasswords(const View *view, const QString &events)
{
    // Capture 1 is the node id, capture 2 the run of attributes after it. The inner alternation
    // steps over backslash escapes, so an escaped quote inside a value does not end the match
    // early.
    static const QRegularExpression configure(QStringLiteral(
        R"re(\{ConfigureEvent 0\{\{idRef "(\d+)"\}((?:\{ ?\w+ "(?:[^"\\]|\\.)*"\})*)\}\})re"));
    static const QRegularExpression value(QStringLiteral(R"re(\{( ?)value "(?:[^"\\]|\\.)*"\})re"));
    QString text = events;
    qsizetype offset = 0;
    QRegularExpressionMatch match;
    while ((match = configure.match(text, offset)).hasMatch()) {
        offset = match.capturedEnd();
        const NodePointer node = view->nodeById(match.captured(1).toInt());
        // A node counts as a password field when it or one of its direct children is one, because
        // the event may name the container and not the field inside it. An id that the view does
        // not know leaves the text unmasked.
        bool password = node && node->getIsPassword();
        if (node && !password) {
            for (const NodePointer &child : node->childNodes())
                password = password || child->getIsPassword();
        }
        if (!password)
            continue;
        QString values = match.captured(2);
        // Capture 1 keeps the optional space after the brace. For a password node 12,
        // {ConfigureEvent 0{{idRef "12"}{value "abc"}}} becomes {ConfigureEvent 0{{idRef
        // "12"}{value "********"}}}; attributes with other names stay as they are.
        values.replace(value, QStringLiteral("{\\1value \"") + maskedValue + QStringLiteral("\"}"));
        text.replace(match.capturedStart(2), match.capturedLength(2), values);
        // The replacement may change the length of the text, so the end taken from the match no
        // longer fits. The search goes on right after the new values instead.
        offset = match.capturedStart(2) + values.size();
    }
    return text;
}

} // namespace

CFEOVAui::CFEOVAui(Connection *connection, QObject *parent)
    : CFEAui(connection, parent)
{}

CFEOVAui::~CFEOVAui() = default;

void CFEOVAui::install()
{
    // The factory runs per connection of this kind; nothing is created at registration.
    registerFactory(OmnivueAui, [](Connection *connection) { return new CFEOVAui(connection); });
}

// Null while there is no view, or while its web view is missing or of another class. Callers
// therefore test the result, and bridge() passes the null on.
OVWebEngineView *CFEOVAui::window() const
{
    return view() ? qobject_cast<OVWebEngineView *>(view()->ovWebView()) : nullptr;
}

OVJScriptReceiver *CFEOVAui::bridge() const
{
    OVWebEngineView *w = window();
    return w ? w->bridge() : nullptr;
}

void CFEOVAui::writeOV(const QString &text) const
{
    connection()->writeLog(LogMessage::Omnivue, LogMessage::Highest, text);
}

// True while the view has not ended and its user interface node exists and is not marked as
// removed. endConnection() and on_updateFont() ask this before they talk to the page.
bool CFEOVAui::uiAlive() const
{
    const View *v = view();
    if (!v || v->isEnded())
        return false;
    const NodePointer &root = v->userInterfaceNode();
    return root && !root->flags().removed;
}

void CFEOVAui::processHello(const QString &hello)
{
    // Stored before the base class handles the hello, because admission during that handling can
    // lead straight to sendReady(), whose payload contains this text.
    m_hello = hello;
    CFEAui::processHello(hello);
}

void CFEOVAui::connectionAdmitted()
{
    // The browser engine starts with the first window: not for a line that
    // is no hello, nor for a runtime the user refuses.
    if (!view() || window())
        return;
    view()->chooseOVWebView();
    OVWebEngineView *w = window();
    if (!w)
        return;
    // In connection mode 1 and in a log replay the page is loaded or awaited at once. Otherwise
    // that waits until the file transfer line arrives in processMessage().
    const bool indirect = auiConnection()->connectionMode() == 1 || isLogReplay();
    // A view that owns its web view connects the view's signals and loads the page. One that does
    // not must not load a page over the existing one, so it waits for that page's socket.
    if (view()->ownsWebView()) {
        connect(w, &OVWebEngineView::socketReady, this, &CFEOVAui::on_socketReady,
                Qt::UniqueConnection);
        if (auto *web = qobject_cast<WWebEngineView *>(w->webEngineView())) {
            connect(web, &WWebEngineView::showModelTreeView, this, &CFEOVAui::showModelTreeView);
            connect(web, &WWebEngineView::updateFont, this, &CFEOVAui::on_updateFont);
        }
        connect(w, &OVWebEngineView::fontOptionsChanged, this, &CFEOVAui::on_updateFont);
        if (indirect)
            view()->loadOVPage(connection()->baseUrl(), isLogReplay());
    } else if (indirect) {
        waitForPageSocket();
    }
    connectBridge();
}

// The bridge's signals carry a procId. The slots that act on them compare it with this front end's
// own and ignore signals meant for another application.
void CFEOVAui::connectBridge()
{
    OVJScriptReceiver *b = bridge();
    if (!b)
        return;
    connect(b, &OVJScriptReceiver::childStartSignal, this, &CFEOVAui::on_childStart);
    connect(b, &OVJScriptReceiver::closeSignal, this, &CFEOVAui::on_close);
    connect(b, &OVJScriptReceiver::interruptSignal, this, &CFEOVAui::on_interrupt);
    connect(b, &OVJScriptReceiver::sendSignal, this, &CFEOVAui::on_send);
    connect(b, &OVJScriptReceiver::showDebuggerSignal, this, &CFEOVAui::on_showDebugger);
    connect(b, &OVJScriptReceiver::OVReadySignal, this, &CFEOVAui::on_OVReady);
    connect(b, &OVJScriptReceiver::nativeCallSignal, this, &CFEOVAui::on_nativeCall);
    connect(b, &OVJScriptReceiver::logProcessedSignal, this, &CFEOVAui::on_logProcessed);
    connect(b, &OVJScriptReceiver::writeLog, this, &CFEOVAui::on_writeLog);
}

void CFEOVAui::waitForPageSocket()
{
    OVWebEngineView *w = window();
    if (!w)
        return;
    // The page may have connected long before, and then no further socketReady needs to come, so
    // the ready message goes out directly. Otherwise on_socketReady() sends it, and the unique
    // connection keeps a repeated call from sending it twice for one signal.
    if (w->isPageSocketReady())
        sendReady();
    else
        connect(w, &OVWebEngineView::socketReady, this, &CFEOVAui::on_socketReady,
                Qt::UniqueConnection);
}

void CFEOVAui::sendClientMeta(int, const QVariant &)
{
    // Sent from on_OVReady, once the web client supplied its entries.
}

void CFEOVAui::afterHandshake()
{
    connection()->writeLog(LogMessage::FrontEnd, LogMessage::Lowest, fileTransferLine);
    // The back end is told to wait for the confirmation before the line is sent, so that the
    // waiting is requested ahead of a possible reply. processMessage() ends the waiting when the
    // runtime's line arrives.
    if (ConnectionBackEnd *backEnd = connection()->backEnd())
        emit backEnd->sendWaitForFTConf2Thread(true);
    emit sendData(auiConnection()->fromUnicode(fileTransferLine), 0);
}

void CFEOVAui::clearStoredSettings()
{
    callWpk(QStringLiteral("clearStoredSettings"), QJsonObject());
}

void CFEOVAui::processMessage(const QString &text)
{
    // With the page ready, the base class handles the message first and the page then receives the
    // same text. The view is tested again in between, because handling a message may have ended
    // it.
    if (m_ready) {
        CFEAui::processMessage(text);
        if (!view())
            return;
        const QJsonObject message{{QStringLiteral("procId"), view()->procId()},
                                  {QStringLiteral("content"), text}};
        writeOV(QStringLiteral("Emit receive(%1)").arg(compact(message)));
        if (OVJScriptReceiver *b = bridge())
            emit b->receive(message.toVariantMap());
        return;
    }
    // Handshake lines have to reach the base class before the page is ready, since it is the
    // handshake that leads to the page being loaded.
    if (text.startsWith(QLatin1String("meta"))) {
        CFEAui::processMessage(text);
        return;
    }
    if (text.startsWith(fileTransferLine)) {
        connection()->writeLog(LogMessage::Krt, LogMessage::Lowest, text);
        if (view() && view()->ownsWebView())
            view()->loadOVPage(connection()->baseUrl(), false);
        else
            waitForPageSocket();
        if (ConnectionBackEnd *backEnd = connection()->backEnd())
            emit backEnd->sendWaitForFTConf2Thread(false);
        return;
    }
    // In a replay, messages can come before the page can take them. They are kept in order, and
    // on_OVReady() puts them through this method again once m_ready is set.
    if (isLogReplay())
        m_pendingMessages.append(text);
}

QJsonObject CFEOVAui::webClientFontJson()
{
    const ConnectionHost::WebClientOptions options = ConnectionHost::instance()->webClientOptions();
    // Explicit nulls, not missing keys, tell the page that there is no font to apply.
    if (options.ignoreFont)
        return {{QStringLiteral("family"), QJsonValue::Null},
                {QStringLiteral("size"), QJsonValue::Null},
                {QStringLiteral("weight"), QJsonValue::Null},
                {QStringLiteral("italic"), QJsonValue::Null}};
    const QFont font = options.hasFont ? options.font : QApplication::font();
    // QFont reports a pixel size of -1 when the size was set in points. A font of 10 points gives
    // "10pt", one of 14 pixels gives "14px".
    const QString size = font.pixelSize() == -1 ? QStringLiteral("%1pt").arg(font.pointSizeF())
                                                : QStringLiteral("%1px").arg(font.pixelSize());
    return {{QStringLiteral("family"), font.family()},
            {QStringLiteral("size"), size},
            {QStringLiteral("weight"), int(font.weight())},
            {QStringLiteral("italic"), font.italic()}};
}

// Collects what the page needs to start: the hello, log level, language, font and the resource
// prefix, which is "___/3" for connection number 3. The HTTP headers are added for connection mode
// 1 alone.
QJsonObject CFEOVAui::readyPayload() const
{
    ConnectionHost *host = ConnectionHost::instance();
    const ConnectionHost::WebClientOptions options = host->webClientOptions();
    const bool debug = host->isDebugMode();
    QJsonObject payload{
        {QStringLiteral("meta"), m_hello},
        {QStringLiteral("debugMode"), debug},
        {QStringLiteral("logLevel"), webClientLogLevel(debug, options.consoleLevel)},
        {QStringLiteral("language"),
         options.useSystemLanguage ? QLocale::system().name() : host->language()},
        {QStringLiteral("font"), webClientFontJson()},
        {QStringLiteral("nativeResourcePrefix"),
         QStringLiteral("___/%1").arg(connection()->number())},
        {QStringLiteral("isLogReplay"), isLogReplay()},
    };
    if (auiConnection()->connectionMode() == 1) {
        QJsonObject headers;
        // If the back end is of another class, the headers object is still inserted, but empty.
        // Without the worker's private object the timeout is 0.
        if (auto *http = qobject_cast<CBEHttpV2 *>(connection()->backEnd())) {
            headers.insert(HttpNames::headerPrefix + QStringLiteral("WebComponent"),
                           http->baseUrl().toString());
            const CBEHttpV2ThreadPrivate *p = http->httpPrivate();
            headers.insert(HttpNames::headerPrefix + QStringLiteral("Timeout"),
                           p ? p->pingPeriod() : 0);
            // Set with the server's first reply, before the hello came here.
            const QString session =
                http->sessionId().isEmpty() && p ? p->sessionId() : http->sessionId();
            headers.insert(HttpNames::headerPrefix, session);
        }
        payload.insert(QStringLiteral("headers"), headers);
    }
    return payload;
}

// Does nothing until the page's socket is ready, so a call that comes too early is harmless:
// waitForPageSocket() and on_socketReady() get here again. The payload is built once, so the log
// shows exactly what the page receives.
void CFEOVAui::sendReady()
{
    OVWebEngineView *w = window();
    if (!w || !w->isPageSocketReady())
        return;
    const QJsonObject payload = readyPayload();
    writeOV(QStringLiteral("Emit ready(%1)").arg(compact(payload)));
    if (OVJScriptReceiver *b = bridge())
        emit b->ready(payload.toVariantMap());
}

void CFEOVAui::on_socketReady()
{
    sendReady();
}

void CFEOVAui::on_OVReady(const QString &procId, const QVariant &content)
{
    if (procId != this->procId())
        return;
    const QVariantMap map = content.toMap();
    // Must be set before the two setters below, because setDarkMode() and setStoredSettings() do
    // nothing while it is false.
    m_ready = true;
    const ConnectionHost::WebClientOptions options = ConnectionHost::instance()->webClientOptions();
    setDarkMode(options.darkMode);
    if (!SettingsManager::instance().settingsDisabled())
        setStoredSettings(true);
    View *v = view();
    if (v && map.contains(QStringLiteral("UCVersion"))) {
        const QString version = map.value(QStringLiteral("UCVersion")).toString();
        v->setWebClientVersion(version);
        // Just the major number counts: "4.1.2" gives 4, "3.9" gives 3. A version that does not
        // start with a number gives 0 and so is treated as legacy as well.
        if (version.split(QLatin1Char('.')).value(0).toInt() < 4) {
            if (OVWebEngineView *w = window())
                w->setLegacyWebClient(true);
            // Legacy clients get an empty window state applied here; for others the state comes
            // with the wpkReady call in handleNativeCall().
            v->applyOVWindowState(QString());
        }
    }
    if (map.contains(QStringLiteral("icon")))
        loadApplicationIcon(map.value(QStringLiteral("icon")).toString());
    if (v && map.contains(QStringLiteral("theme")))
        v->setWebClientTheme(map.value(QStringLiteral("theme")).toString());
    if (v)
        ConnectionHost::instance()->setApplicationWebClient(
            connection()->number(), v->webClientVersion(), v->webClientTheme());
    if (isLogReplay()) {
        emit proceedNextLoggingStep();
        // The member is emptied before the loop, so the held messages are replayed once. Since
        // m_ready is now true, processMessage() forwards them to the page and does not hold them
        // again.
        const QStringList held = std::exchange(m_pendingMessages, {});
        for (const QString &message : held)
            processMessage(message);
    } else {
        auiConnection()->setEncoding(QStringLiteral("UTF-8"));
        // The call names the base class on purpose: this class's own override is empty, and
        // calling it would leave the runtime without an answer. The page's entries go along as
        // extra data, with message type 0 in connection mode 1 and type 1 otherwise.
        CFEAui::sendClientMeta(auiConnection()->connectionMode() != 1 ? 1 : 0, map);
    }
    // Asks for the view anew instead of using v, since the replayed messages may have ended it.
    if (view())
        view()->scheduleOVThemeRead();
}

void CFEOVAui::on_send(const QString &procId, const QVariant &content, const QVariant &options)
{
    if (procId != this->procId() || !view())
        return;
    // Events that the page marks with userActivity "no" go out as message type 6; a missing option
    // or another value gives type 1.
    const int type =
        options.toMap().value(QStringLiteral("userActivity")).toString() == QLatin1String("no") ? 6
                                                                                                : 1;
    const QString text = content.toString();
    // The page's text, whatever its size, goes whole to the runtime only.
    const QString logText = LogMessage::excerpt(maskPasswords(view(), text));
    // The order carries the unmasked text, while the log gets the masked excerpt. When both are
    // equal an empty log text is passed, which means that the order itself may be logged.
    sendCommand(text, true, type, logText == text ? QString() : logText);
}

// A replay has no runtime to ask, so it ends at once. With the page ready the base class does the
// terminating; without it, the page's failure to load is shown and logged, and the connection is
// ended directly.
void CFEOVAui::tryTerminate()
{
    if (isLogReplay()) {
        endConnection();
        return;
    }
    if (m_ready) {
        CFEAui::tryTerminate();
        return;
    }
    connection()->displayMessageBox(wpkLoadError);
    ConnectionHost::instance()->writeLog(LogMessage(
        LogMessage::Error, LogMessage::Lowest, QString::number(connection()->number()),
        wpkLoadError +
            QStringLiteral("\nFailed to load url: '%1'").arg(connection()->baseUrl().toString())));
    endConnection();
}

void CFEOVAui::endConnection()
{
    // The page is told of the end before the base class ends the connection. The message is left
    // out when a stop was received, the page is not ready, the interface is gone or the connection
    // has already ended.
    if (!isStopReceived() && m_ready && uiAlive() && !isEnded()) {
        if (OVJScriptReceiver *b = bridge()) {
            const QVariant message =
                makeMessage(QStringLiteral("End of connection"), QStringLiteral("end"));
            emit b->end(message);
        }
    }
    CFEAui::endConnection();
}

// Passes the wish to the page and closes nothing itself. A close that the page asks for arrives in
// on_close(), which calls tryTerminate().
void CFEOVAui::wantToClose()
{
    OVJScriptReceiver *b = bridge();
    if (!b || !m_ready)
        return;
    writeOV(QStringLiteral("Emit wantToClose()"));
    emit b->wantToClose();
}

void CFEOVAui::debugNode(uint nodeId)
{
    writeOV(QStringLiteral("Emit debugNode(%1)").arg(nodeId));
    if (OVJScriptReceiver *b = bridge())
        emit b->debugNode(int(nodeId));
}

bool CFEOVAui::relayDestroyEvent(const QString &message)
{
    // Returning false without a ready page leaves the destroy event to the caller.
    OVJScriptReceiver *b = bridge();
    if (!b || !m_ready)
        return false;
    emit b->destroyEvent(makeMessage(message, QStringLiteral("destroyEvent")));
    return true;
}

void CFEOVAui::sendFrontCallResult()
{
    FCDispatcher *d = dispatcher();
    if (!d || !view())
        return;
    QJsonObject content{{QStringLiteral("status"), d->status},
                        {QStringLiteral("result"), d->result}};
    // The key result2 is present just when there is a second result, so the page can tell the two
    // cases apart.
    if (!d->result2.isEmpty())
        content.insert(QStringLiteral("result2"), d->result2);
    content.insert(QStringLiteral("errorMessage"), d->errorMessage);
    // The outcome has been copied into content by now. Resetting the dispatcher's fields before
    // the signal keeps this result or error from showing up in the next front call.
    d->status = 0;
    d->result.clear();
    d->result2.clear();
    d->errorMessage.clear();
    const QJsonObject message{{QStringLiteral("procId"), view()->procId()},
                              {QStringLiteral("content"), content}};
    writeOV(QStringLiteral("Emit frontCallResult(%1)").arg(compact(message)));
    if (OVJScriptReceiver *b = bridge())
        emit b->frontCallResult(message.toVariantMap());
}

void CFEOVAui::setDarkMode(bool enable)
{
    if (m_ready)
        callWpk(QStringLiteral("darkMode"), {{QStringLiteral("enable"), enable}});
}

void CFEOVAui::setStoredSettings(bool enable)
{
    if (m_ready)
        callWpk(QStringLiteral("storedSettings"), {{QStringLiteral("enable"), enable}});
}

// Wraps content with the procId and logs it under the given name; the caller emits the signal.
// With callWpk("darkMode", ...) the content holds "name" and "args", while the log line reads
// "Emit wpkCall(...)".
QVariant CFEOVAui::envelope(const QJsonObject &content, const QString &name) const
{
    const QJsonObject object{{QStringLiteral("procId"), view() ? view()->procId() : QString()},
                             {QStringLiteral("content"), content}};
    writeOV(QStringLiteral("Emit %1(%2)").arg(name, compact(object)));
    return object.toVariantMap();
}

QVariant CFEOVAui::makeMessage(const QString &text, const QString &name) const
{
    return envelope({{QStringLiteral("message"), text}}, name);
}

void CFEOVAui::callWpk(const QString &name, const QJsonObject &args)
{
    OVJScriptReceiver *b = bridge();
    if (!b)
        return;
    emit b->wpkCall(envelope({{QStringLiteral("name"), name}, {QStringLiteral("args"), args}},
                             QStringLiteral("wpkCall")));
}

void CFEOVAui::loadApplicationIcon(const QString &name)
{
    ConnectionBackEnd *backEnd = connection()->backEnd();
    const QString file = backEnd && backEnd->isHttp()
                             ? QStringLiteral("%1/%2").arg(connection()->baseUrl().toString(), name)
                             : QStringLiteral("wpk://%1").arg(name);
    FileTransferRequest::create(auiConnection(), this, file);
}

void CFEOVAui::on_FileReceived(FileTransferRequest *, const QByteArray &data)
{
    QPixmap pixmap;
    OVWebEngineView *w = window();
    // Data that is not a readable image leaves the current window icon in place.
    if (w && pixmap.loadFromData(data))
        w->setWindowIcon(QIcon(pixmap));
}

// A failed transfer needs no handling: the window keeps the icon it has.
void CFEOVAui::on_FileError(FileTransferRequest *) {}

void CFEOVAui::showModelTreeView(QWidget *w)
{
    if (view())
        view()->showWidgetTreeView(w);
}

void CFEOVAui::on_childStart(const QString &) {}

void CFEOVAui::on_close(const QString &procId)
{
    if (procId == this->procId())
        tryTerminate();
}

void CFEOVAui::on_interrupt(const QString &procId)
{
    if (procId == this->procId())
        sendInterrupt();
}

void CFEOVAui::on_logProcessed(const QString &procId)
{
    if (procId == this->procId())
        emit proceedNextLoggingStep();
}

void CFEOVAui::on_showDebugger(const QString &procId, const QVariant &content)
{
    if (procId != this->procId() || !view())
        return;
    bool ok = false;
    // The content is read as a double and cut to an integer, so 42.0 selects node 42. Content that
    // is not a number gives -1, which stands for no particular node.
    const double id = content.toDouble(&ok);
    view()->showModelTreeViewer(ok ? int(id) : -1);
}

void CFEOVAui::on_nativeCall(const QString &procId, const QVariant &content)
{
    if (procId == this->procId())
        handleNativeCall(content);
}

void CFEOVAui::on_writeLog(const QString &procId, LogMessage::MessageType type,
                           LogMessage::MessageLevel level, const QString &text)
{
    if (procId != this->procId())
        return;
    // The record of an event carries its text: password values are masked
    // there as in the record of the order.
    static const QString sendCall = QStringLiteral("Receiving OVJScriptReceiver::send(");
    static const QString tail = QStringLiteral("{})");
    // An event record consists of the prefix, a JSON object and the closing "{})" for empty
    // options. Cutting off both ends leaves the object, whose "content" is the event text to mask.
    // The record is rebuilt when masking changed something and otherwise written as it came.
    if (view() && text.startsWith(sendCall) && text.endsWith(tail)) {
        const QString json = text.mid(sendCall.size(), text.size() - sendCall.size() - tail.size());
        QJsonObject data = QJsonDocument::fromJson(json.toUtf8()).object();
        const QString events = data.value(QStringLiteral("content")).toString();
        const QString masked = maskPasswords(view(), events);
        if (masked != events) {
            data.insert(QStringLiteral("content"), masked);
            connection()->writeLog(type, level, sendCall + compact(data) + tail);
            return;
        }
    }
    connection()->writeLog(type, level, text);
}

void CFEOVAui::on_updateFont()
{
    // The font signals come from the window and can fire while the interface is already being
    // taken down.
    if (uiAlive())
        callWpk(QStringLiteral("updateFont"), webClientFontJson());
}

void CFEOVAui::handleNativeCall(const QVariant &content)
{
    View *v = view();
    if (!v || content.isNull() || !content.canConvert<QVariantMap>())
        return;
    const QVariantMap call = content.toMap();
    if (!call.contains(QStringLiteral("name")))
        return;
    const QVariant args = call.value(QStringLiteral("args"));
    // Arguments may come as a list or as a map. The form that was not used stays empty, so the
    // cases below can query both without further type checks.
    const QVariantList argsList =
        args.typeId() == QMetaType::QVariantList ? args.toList() : QVariantList();
    const QVariantMap argsMap =
        args.typeId() == QMetaType::QVariantMap ? args.toMap() : QVariantMap();
    const QVariant name = call.value(QStringLiteral("name"));
    // A name that is neither a key nor a value of the kinds is 0: a title.
    const QMetaEnum kinds = QMetaEnum::fromType<NativeCallType>();
    bool known = false;
    int kind = 0;
    // The page may name the call by its enum key or by its number. A number counts as known if the
    // enum has a key for it.
    if (name.typeId() == QMetaType::QString) {
        kind = kinds.keyToValue(name.toString().toLatin1().constData(), &known);
    } else {
        kind = name.toInt(&known);
        known = known && kinds.valueToKey(kind) != nullptr;
    }
    if (!known)
        kind = windowTitle;
    OVWebEngineView *w = window();
    switch (NativeCallType(kind)) {
    case windowTitle: {
        QString title;
        // A list's first entry is preferred over the "title" key. With neither, the method returns
        // and the title stays, which also makes an unknown call without arguments do nothing.
        if (!argsList.isEmpty())
            title = argsList.first().toString();
        else if (argsMap.contains(QStringLiteral("title")))
            title = argsMap.value(QStringLiteral("title")).toString();
        else
            return;
        if (w)
            w->setWindowTitle(title);
        break;
    }
    case error:
        break;
    case desktopMultiWindow:
        if (w)
            w->setDesktopMultiWindow(true);
        break;
    case applicationIcon: {
        if (!argsMap.contains(QStringLiteral("type")) || !argsMap.contains(QStringLiteral("icon")))
            return;
        const QString icon = argsMap.value(QStringLiteral("icon")).toString();
        // A "theme" icon is fetched as a file and set on the window by on_FileReceived(). Other
        // types go to the pixmap factory, which needs the user interface node, so they are skipped
        // while there is none.
        if (argsMap.value(QStringLiteral("type")).toString() == QLatin1String("theme"))
            loadApplicationIcon(icon);
        else if (!icon.isEmpty() && v->userInterfaceNode())
            v->pixMapFactory()->requestPixmap(v->userInterfaceNode(), icon, true, false);
        break;
    }
    case qaEvent: {
        // QA events keep "type" and "value" beside "name" in the call itself, not in its
        // arguments.
        const QString type = call.value(QStringLiteral("type")).toString();
        if (type == QLatin1String("KEY"))
            playQAKey(call.value(QStringLiteral("value")).toString());
        else if (type == QLatin1String("OVCLOSE"))
            auiConnection()->wantToClose();
        break;
    }
    case wpkReady:
        v->applyOVWindowState(argsMap.value(QStringLiteral("windowState")).toString());
        break;
    case themeChanged:
        if (argsMap.contains(QStringLiteral("name"))) {
            v->setWebClientTheme(argsMap.value(QStringLiteral("name")).toString());
            ConnectionHost::instance()->setApplicationWebClient(
                connection()->number(), v->webClientVersion(), v->webClientTheme());
        }
        // The theme is read again even when the call gave no name, as the colours may have changed
        // under the same one.
        v->scheduleOVThemeRead();
        break;
    case keyEvent:
        if (argsMap.value(QStringLiteral("key")).toString() == QLatin1String("f11"))
            v->toggleFullScreen();
        break;
    }
}

void CFEOVAui::playQAKey(const QString &value)
{
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    if (!parseQAKey(value, &key, &modifiers, &text) || key == 0)
        return;
    if (OVWebEngineView *w = window()) {
        const bool singleLetter = value.size() == 1;
        if (!singleLetter && value != QLatin1String("\n")) {
            // Shift alone still types a character, so key 65 with Shift sends the text "A". With
            // Control or another modifier, or a key code of 128 and up, the text from the parser
            // is used.
            const bool plain = (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
            w->qaKeyClick(key, modifiers, plain && key < 128 ? QString(QChar(key)) : text);
        } else if (value.at(0).unicode() > 126 || value == QLatin1String("\n")) {
            w->qaKeyClick(key, modifiers, text);
        } else {
            // The value holds one character here, so this makes a single click: "a" is sent as key
            // 65 with text "a".
            for (const QChar c : value)
                w->qaKeyClick(int(c.toUpper().unicode()), modifiers, QString(c));
        }
        // The web client's QA hook waits for this before it goes on.
        w->page()->runJavaScript(QStringLiteral("resetWaitForNativeQAKey()"));
    }
}

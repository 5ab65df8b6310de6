/*
 * Puts a web page into a form field or decoration and links it to the runtime. A script component
 * talks through a web socket channel: the constructor sets up receiver, server and channel, the
 * page completes a handshake, and changes marked pending until then are sent. A URL component has
 * no channel and loads its value as an address once a batch of updates ends. Files the page
 * requests from the local web server become file transfers, whose results go back to the waiting
 * connection. Values from the page land in m_value, and m_flags decides when they are queued for
 * the runtime.
 */
#include "view/fields/fwebcontainer.h"

#include "common/datafolders.h"
#include "common/logmessage.h"
#include "connection/cbehttpv2.h"
#include "connection/connection.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/cfeaui.h"
#include "controller/controllerui.h"
#include "controller/filetransferrequest.h"
#include "view/actions/actionmanager.h"
#include "view/actions/actionnode.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/nwebcomponent.h"
#include "view/web/webchannelserver.h"
#include "view/web/webchanneltransport.h"
#include "view/widget/jscriptreceiver.h"
#include "view/widget/wwebcontainer.h"
#include "view/widget/wwebengineview.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebSocket>

namespace {

// A null node yields an empty string, so callers can pass formElement() or decoration() without
// checking them first.
QString attributeOf(const Node *node, const char *name)
{
    QString value;
    if (node)
        node->getAttribute(value, name);
    return value;
}

const QString loopbackHost = QStringLiteral("127.0.0.1");
const QString schemeName = QStringLiteral("ostrand-ft");

// A file reference of the runtime's cache: "__VM__/path?query".
bool isFileReference(const QString &text, QUrl *url)
{
    if (!text.startsWith(WebServerPath::vmPrefix))
        return false;
    const QUrl parsed(text);
    // The query is required: a name with the right prefix but no "?..." is treated as an ordinary
    // text. The caller's url is written only when the result is true.
    if (!parsed.isValid() || !parsed.hasQuery())
        return false;
    *url = parsed;
    return true;
}

// The folder comes back without its trailing slash, "a/b/c.html" giving "a/b", so callers that
// need a prefix append the slash themselves. A bare file name gives an empty string.
QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

// The number before the first "px"; -1 without "px".
int pxNumber(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1String("px"));
    if (at < 0)
        return -1;
    // "120px" gives 120 and " 80 px" gives 80. Text before "px" that is no whole number gives 0,
    // not -1, and callers take 0 as a valid size.
    return text.left(at).trimmed().toInt();
}

} // namespace

// Walks the property tree recursively into a JSON object. Every leaf becomes a JSON string, so a
// property "zoom" of 3 arrives as {"zoom":"3"}. Of two children with the same name the later one
// wins, and a null dictionary gives an empty object.
QJsonObject propertiesToJson(const Node *dict)
{
    QJsonObject object;
    if (!dict)
        return object;
    for (const NodePointer &child : dict->childNodes()) {
        const char *tag = child->tag();
        const QString name = attributeOf(child.get(), aui::attr::name);
        if (tag == aui::tag::Property) {
            object.insert(name, attributeOf(child.get(), aui::attr::value));
        } else if (tag == aui::tag::PropertyDict) {
            object.insert(name, propertiesToJson(child.get()));
        } else if (tag == aui::tag::PropertyArray) {
            // Arrays are flat: only plain properties are taken, by value and in order, and their
            // names are dropped. A dictionary or array nested in an array is skipped.
            QJsonArray array;
            for (const NodePointer &item : child->childNodes())
                if (item->tag() == aui::tag::Property)
                    array.append(attributeOf(item.get(), aui::attr::value));
            object.insert(name, array);
        }
    }
    return object;
}

// The base class starts without a widget, because the container needs this controller first;
// setWidgets supplies it further down. Receiver, socket server and channel are ready before the
// page is created and loaded, so the page finds them when its script starts.
FWebContainer::FWebContainer(View *view, const Shared<FormElement> &formElement,
                             const Shared<Decoration> &decoration, QWidget *parent, int kind)
    : FWidget(view, formElement, decoration, nullptr, QString())
    , m_kind(kind)
{
    m_flags.fileReferences = view && view->fileTransferVersion() >= 2;
    if (m_kind == ScriptComponent) {
        m_receiver = new JScriptReceiver(this, view);
        // One id names both the socket server and the object registered in the channel; it is new
        // for each controller, so components in one process don't share a name.
        m_componentId = QUuid::createUuid().toString(QUuid::WithBraces);
        m_socketServer = new WebChannelServer(
            QStringLiteral("OIcapi Web Socket Server - %1").arg(m_componentId), this);
        // Only the component's own page may reach its object.
        m_socketServer->setPageUrl([this] {
            // Looked up at call time, since the container is created further down and its address
            // changes as pages load. Until it exists the result is an empty URL.
            WWebContainer *container = webContainer();
            return container ? container->view()->url() : QUrl();
        });
        connect(m_socketServer, &WebChannelServer::refused, this, [this](const QString &reason) {
            writeLog(0, QStringLiteral("[Internal] Page socket: %1").arg(reason));
        });
        // Without a listening server there is no channel and the receiver's signals stay
        // unconnected. The page can still load, but the handshake that sets pageReady is never
        // started from here.
        if (m_socketServer->listen()) {
            connect(m_socketServer, &WebChannelServer::newConnection, this,
                    &FWebContainer::handleNewConnection);
            m_channel = new QWebChannel(this);
            m_channel->registerObject(m_componentId, m_receiver);
            connect(m_receiver, &JScriptReceiver::ready, this,
                    &FWebContainer::on_webComponentReady);
            connect(m_receiver, &JScriptReceiver::error, this,
                    &FWebContainer::on_webComponentError);
        } else {
            writeLog(0,
                     QStringLiteral("[Internal] Error: oIcapi web socket server fails to start."));
        }
    }

    // Both branches are cast to Node to give the conditional a common type. The form element names
    // the widget when there is one, otherwise the decoration does.
    const Node *named = formElement ? static_cast<const Node *>(formElement.get())
                                    : static_cast<const Node *>(decoration.get());
    auto *container = new WWebContainer(this, parent, named ? named->qaObjectName() : QString());
    // Must come before the first loadUrl below, so that the page is guarded from its first load
    // on.
    if (m_socketServer && m_socketServer->isListening())
        m_socketServer->guardPage(container->view()->page());
    setWidgets(container, nullptr);
    refreshAccessibility();

    if (decoration && attributeOf(decoration.get(), aui::attr::sizePolicy) == aui::val::fixed)
        container->fixedSize = QSize(getPixelWidth(), getPixelHeight());

    auto *component = dynamic_cast<NWebComponent *>(decoration.get());
    if (component && m_kind == ScriptComponent) {
        // componentUrl builds folder and file names from the type name, so it has to be set before
        // that call.
        m_componentTypeName = attributeOf(component, aui::attr::componentType);
        const QUrl url = componentUrl(baseUrl());
        if (!url.isEmpty())
            container->loadUrl(url);
        // Nothing is sent here, as the page has not even loaded; the properties wait for the
        // handshake or a later sendPendingToPage.
        if (component->properties())
            markPropertiesPending();
    }
}

FWebContainer::~FWebContainer()
{
    // Taken off the view's list first, so that no later round over that list meets a controller
    // being destroyed.
    if (View *owner = view())
        owner->readyWebContainers().removeAll(this);
    // The receiver goes first: it takes back its busy cursor while the
    // controller is whole.
    delete std::exchange(m_receiver, nullptr);
    if (m_transport)
        m_transport->deleteLater();
    if (m_channel)
        m_channel->deleteLater();
    if (m_socketServer) {
        // Disconnected before close(), so that signals raised while the server shuts down don't
        // run the slots of a half-destroyed controller.
        m_socketServer->disconnect(this);
        m_socketServer->close();
        m_socketServer->deleteLater();
    }
    // Deleted with the widget tree; a widget still up must no longer reach
    // this controller.
    if (WWebContainer *container = webContainer())
        container->detachController();
}

// Null while no widget is set or when it is of another class, which is why callers test the result
// each time.
WWebContainer *FWebContainer::webContainer() const
{
    return qobject_cast<WWebContainer *>(widget());
}

int FWebContainer::socketPort() const
{
    // -1 stands for no server at all, as with a URL component, as well as for one that failed to
    // listen.
    return m_socketServer && m_socketServer->isListening() ? int(m_socketServer->serverPort()) : -1;
}

void FWebContainer::writeLog(int level, const QString &text) const
{
    const View *owner = view();
    const QString source = QString::number(owner ? owner->connectionNumber() : 0);
    ConnectionHost::instance()->writeLog(
        LogMessage(LogMessage::WebContainer, LogMessage::MessageLevel(level), source, text));
}

// Picks where component files are looked for. In connection mode 1 the address of the HTTP back
// end wins, unless a QA player is attached and its web container option is on. A missing link or a
// back end of another class falls through to the view's own setting.
QUrl FWebContainer::baseUrl() const
{
    View *owner = view();
    if (!owner)
        return QUrl();
    AUIConnection *connection = owner->connection();
    const bool ignoreServer = owner->qaPlayerAttached() && owner->webContainerQaOption();
    if (connection && connection->connectionMode() == 1 && !ignoreServer) {
        Connection *link = connection->connection();
        if (auto *http = link ? dynamic_cast<CBEHttpV2 *>(link->backEnd()) : nullptr)
            return http->baseUrl();
    }
    return owner->webComponentUrl();
}

// Finds the address of the component's main page by three routes: straight below an HTTP base, a
// file on the local disk, or the local web server, which fetches files from the runtime. Only the
// last route sets m_mainFile and m_pathPrefix, which serveUrl and on_FileError rely on.
QUrl FWebContainer::componentUrl(const QUrl &base)
{
    View *owner = view();
    AUIConnection *connection = owner ? owner->connection() : nullptr;
    if (base.scheme().startsWith(QLatin1String("http")) ||
        (connection && connection->isLogReplay())) {
        // For a type "Map" this is the base followed by "/Map/Map.html". A log replay takes this
        // route whatever the scheme of the base.
        return QUrl::fromUserInput(base.toString() + QLatin1Char('/') + m_componentTypeName +
                                   QLatin1Char('/') + m_componentTypeName + QLatin1String(".html"));
    }
    if (!m_flags.fileReferences) {
        const QString found = findLocalMainFile(base);
        if (!found.isEmpty()) {
            writeLog(100,
                     QStringLiteral("[Internal] main web component file found in %1").arg(found));
            return QUrl::fromLocalFile(found);
        }
    }
    // Made on first need and kept, since its port is part of the addresses built here and in
    // loadComponentUrl.
    if (!m_webServer)
        m_webServer = new FWebServer(this, this);
    const QString file = attributeOf(decoration(), aui::attr::componentFile);
    QString target;
    QUrl reference;
    // The reference "__VM__/x/map.html?t=1" gives the main file "__VM__/x/map.html" and the prefix
    // "__VM__/x/", while the target keeps the query. Without a reference the names are built from
    // the component type below the web components folder. The path is decoded because serveUrl
    // compares it with decoded request paths.
    if (m_flags.fileReferences && isFileReference(file, &reference)) {
        m_mainFile = reference.path(QUrl::FullyDecoded);
        m_pathPrefix = folderOf(m_mainFile) + QLatin1Char('/');
        target = m_mainFile + QLatin1Char('?') + reference.query(QUrl::FullyEncoded);
    } else {
        m_pathPrefix = WebServerPath::webComponentsFolder + m_componentTypeName + QLatin1Char('/');
        m_mainFile = m_pathPrefix + m_componentTypeName + QLatin1String(".html");
        target = m_mainFile;
    }
    const QUrl result(schemeName + QLatin1String("://") + loopbackHost + QLatin1Char(':') +
                      QString::number(m_webServer->port()) + QLatin1Char('/') + target);
    m_webServer->setObjectName(QStringLiteral("%1 %2").arg(m_mainFile, result.toString()));
    return result;
}

QString FWebContainer::findLocalMainFile(const QUrl &base)
{
    // A name that reaches out of its folder is never looked for on disk.
    if (m_componentTypeName.contains(QLatin1Char('/')) ||
        m_componentTypeName.contains(QLatin1Char('\\')) ||
        m_componentTypeName.contains(QLatin1String("..")))
        return QString();
    if (!base.isLocalFile())
        return QString();
    // The trailing slash is needed both for appending names and for the test whether the base
    // already is the web components folder.
    QString first = base.toLocalFile();
    if (!first.endsWith(QLatin1Char('/')))
        first += QLatin1Char('/');
    QStringList folders{first};
    if (!first.endsWith(WebServerPath::webComponentsFolder))
        folders.append(first + WebServerPath::webComponentsFolder);
    // With a type "Map" and a plain base the order is Map/Map.html, then Map.html, then the same
    // two below the web components folder. The first that exists as a file wins, so a copy
    // directly in the base hides one further down.
    for (const QString &folder : std::as_const(folders)) {
        for (const QString &name :
             {m_componentTypeName + QLatin1Char('/') + m_componentTypeName + QLatin1String(".html"),
              m_componentTypeName + QLatin1String(".html")}) {
            const QFileInfo info(folder + name);
            writeLog(100, QStringLiteral("[Internal] Search main web component file in %1")
                              .arg(info.absoluteFilePath()));
            if (info.exists() && info.isFile())
                return info.absoluteFilePath();
        }
    }
    return QString();
}

// --- the page's files ---

void FWebContainer::handleRequest(ServerRequest *request)
{
    // A request whose connection is gone is dropped, as there is nobody left to answer.
    if (request && request->connection)
        serveUrl(request->connection.data(), request->connection->url());
}

// Offers no replacement for a missing file; the second try under a shorter name is made in
// on_FileError.
bool FWebContainer::handleMissingFile(ServerRequest *, FileTransferRequest *)
{
    return false;
}

// Turns the path of a page request into the name the runtime knows and starts its transfer. While
// m_pathPrefix is set the whole path is that name; otherwise the name is relative to the
// component's folder.
void FWebContainer::serveUrl(FWebServerConnection *connection, const QUrl &url)
{
    if (!connection)
        return;
    const QString path = url.path(QUrl::FullyDecoded).mid(1);
    QString relative;
    QString wanted;
    if (!m_pathPrefix.isEmpty()) {
        relative = path.mid(m_pathPrefix.size());
        wanted = path;
    } else {
        // The prefix is empty once on_FileError has fallen back to the short name of the main
        // file. The page's address still holds the long path, so it is cut here: for type "Map",
        // the web components folder plus "Map/js/a.js" asks for "js/a.js".
        const QString folder = m_componentTypeName + QLatin1Char('/');
        if (path == QLatin1String("favicon.ico") ||
            !path.startsWith(WebServerPath::webComponentsFolder) ||
            !path.mid(WebServerPath::webComponentsFolder.size()).startsWith(folder)) {
            connection->http404(path);
            return;
        }
        relative = path.mid(WebServerPath::webComponentsFolder.size() + folder.size());
        wanted = relative;
    }
    // Only the runtime's own files: never a URL for the client to fetch, nor
    // a name out of the runtime's folders.
    if (!WebServerPath::isRuntimeFileName(wanted)) {
        connection->http404(path);
        return;
    }
    if (m_flags.fileReferences && url.hasQuery()) {
        // The runtime's own query, up to a second question mark.
        const QString query = url.query(QUrl::FullyEncoded).section(QLatin1Char('?'), 0, 0);
        // A page that uses a file reference as a relative link has it resolved below its own
        // folder. With the prefix "__VM__/x/" a request for "__VM__/x/__VM__/y.png?t=1" therefore
        // asks for "__VM__/y.png?t=1". The second case covers files beside the main file; for
        // other names the query is dropped.
        if (relative.startsWith(WebServerPath::vmPrefix))
            wanted = relative + QLatin1Char('?') + query;
        else if (path.startsWith(WebServerPath::vmPrefix) && path.startsWith(m_pathPrefix))
            wanted = path + QLatin1Char('?') + query;
    }
    requestFile(wanted, connection);
}

void FWebContainer::requestFile(const QString &name, QObject *client)
{
    View *owner = view();
    AUIConnection *connection = owner ? owner->connection() : nullptr;
    // Answered at once, because no transfer would ever come back to finish the browser's request.
    if (!connection) {
        if (auto *answer = qobject_cast<FWebServerConnection *>(client))
            answer->http404(name);
        return;
    }
    // The client travels as the transfer's context, which on_FileReceived and on_FileError read
    // back to find the connection to answer.
    FileTransferRequest::createForPage(connection, this, name, client);
}

void FWebContainer::on_FileReceived(FileTransferRequest *transfer, const QByteArray &data)
{
    auto *client = transfer ? qobject_cast<FWebServerConnection *>(transfer->context()) : nullptr;
    if (client)
        client->on_FileReceived(transfer, data);
}

// Decides between a final 404 and a second try. The main file and files such as images are asked
// for again without the prefix; a css, html or js file below the prefix, or a name outside it, is
// refused directly.
void FWebContainer::on_FileError(FileTransferRequest *transfer)
{
    auto *client = transfer ? qobject_cast<FWebServerConnection *>(transfer->context()) : nullptr;
    if (!client)
        return;
    QString name = transfer->fileName();
    const bool main = name == m_mainFile;
    if (!main) {
        if (m_pathPrefix.isEmpty() || !name.startsWith(m_pathPrefix)) {
            client->http404(name);
            return;
        }
        // The query is cut off first, so that "a/b.png?t=1" has the suffix "png".
        const QString suffix = QFileInfo(name.section(QLatin1Char('?'), 0, 0)).suffix();
        if (suffix == QLatin1String("css") || suffix == QLatin1String("html") ||
            suffix == QLatin1String("js")) {
            client->http404(name);
            return;
        }
    }
    // Once more with the name below the component's folder.
    name = name.mid(m_pathPrefix.size());
    // Cleared only after the name was cut, since the cut needs the prefix's length. From here on
    // serveUrl asks for the component's other files by their short names as well, in line with the
    // main file.
    if (main)
        m_pathPrefix.clear();
    requestFile(name, client);
}

// --- attributes ---

void FWebContainer::updateAttribute(const char *name, const QString &text)
{
    // Value and image are only marked here. A script component keeps the text and joins the view's
    // list; a URL component reads the attribute again in afterUpdateDone. Names are compared by
    // address, so callers must pass the vocabulary's own constants.
    if (name == aui::attr::value || name == aui::attr::image) {
        m_flags.valuePending = true;
        if (m_kind == ScriptComponent) {
            registerPending();
            m_value = text;
        }
    } else if (name == aui::attr::scrollBars) {
        // Both axes are set on every change, so going from "vertical" to "horizontal" also hides
        // the bar that was on. Any other text hides both.
        const bool vertical = text == QLatin1String("vertical") || text == aui::val::both;
        const bool horizontal = text == QLatin1String("horizontal") || text == aui::val::both;
        const QString script = QStringLiteral("document.body.style[\"%1\"] = \"%2\"");
        if (WWebContainer *container = webContainer()) {
            container->runJavaScript(
                script.arg(QLatin1String("overflow-y"),
                           vertical ? QLatin1String("auto") : QLatin1String("hidden")));
            container->runJavaScript(
                script.arg(QLatin1String("overflow-x"),
                           horizontal ? QLatin1String("auto") : QLatin1String("hidden")));
        }
    } else if (name == aui::attr::comment) {
        if (WWebContainer *container = webContainer())
            container->view()->setToolTip(text);
    } else {
        FWidget::updateAttribute(name, text);
    }
    // Only noted here and reported in afterUpdateDone, so that a batch changing both attributes
    // reaches the page as one state change with the final values.
    if (name == aui::attr::active || name == aui::attr::dialogType)
        m_flags.stateChanged = true;
}

void FWebContainer::afterUpdateDone()
{
    FWidget::afterUpdateDone();
    FormElement *element = formElement();
    if (m_flags.stateChanged) {
        m_flags.stateChanged = false;
        if (element && m_receiver)
            m_receiver->emitOnStateChanged(element->getActive() ? QStringLiteral("1")
                                                                : QStringLiteral("0"),
                                           element->getDialogType());
    }
    // A script component stops here with its value still pending; sendPendingToPage delivers that
    // one.
    if (m_kind != UrlComponent || !m_flags.valuePending || !element)
        return;
    m_flags.valuePending = false;
    const QString text = attributeOf(element, aui::attr::value);
    QUrl reference;
    if (m_flags.fileReferences && isFileReference(text, &reference)) {
        loadComponentUrl(reference);
        return;
    }
    WWebContainer *container = webContainer();
    // An address already on show is not loaded again, which would throw away what the user did in
    // the page.
    if (!container || container->view()->url().toString() == text)
        return;
    const QUrl url = QUrl::fromUserInput(text);
    // Remembered in the form fromUserInput gives it, with a missing scheme filled in, because
    // askForValueValidation compares it with the address the view reports.
    m_loadedUrl = url.toString();
    container->loadUrl(url);
}

// Loads a file reference through the local web server. Main file and prefix must be set before the
// load, as the page's first request is resolved with them.
void FWebContainer::loadComponentUrl(const QUrl &url)
{
    if (!m_webServer)
        m_webServer = new FWebServer(this, this);
    m_mainFile = url.path(QUrl::FullyDecoded);
    m_pathPrefix = folderOf(m_mainFile) + QLatin1Char('/');
    m_loadedUrl = schemeName + QLatin1String("://") + loopbackHost + QLatin1Char(':') +
                  QString::number(m_webServer->port()) + QLatin1Char('/') + m_mainFile +
                  QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    if (WWebContainer *container = webContainer())
        container->loadUrl(QUrl(m_loadedUrl));
}

// --- to the page ---

void FWebContainer::markPropertiesPending()
{
    m_flags.propertiesPending = true;
    registerPending();
}

void FWebContainer::registerPending()
{
    // While the flag is set, further changes add no second entry to the view's list. Without a
    // view it stays clear, so a later change can still register.
    if (m_flags.listed)
        return;
    if (View *owner = view()) {
        m_flags.listed = true;
        owner->readyWebContainers().append(this);
    }
}

void FWebContainer::sendPendingToPage()
{
    // Cleared before the checks, so that a change arriving after this call registers again. If the
    // page isn't ready yet, the pending flags stay set and on_ICHostReadyCalled delivers them.
    m_flags.listed = false;
    auto *component = dynamic_cast<NWebComponent *>(decoration());
    if (!m_flags.pageReady || !component || m_kind != ScriptComponent || !m_receiver)
        return;
    if (m_flags.propertiesPending) {
        const NodePointer &properties = component->properties();
        const QString json =
            properties ? QString::fromUtf8(QJsonDocument(propertiesToJson(properties.get()))
                                               .toJson(QJsonDocument::Compact))
                       : QString();
        // Cleared before the signal goes out, so that a change made in response to it is marked
        // anew and not lost. Properties go ahead of the value, so the page is configured when its
        // data arrives.
        m_flags.propertiesPending = false;
        if (!json.isEmpty())
            m_receiver->emitOnPropertyChange(json);
    }
    if (m_flags.valuePending) {
        m_flags.valuePending = false;
        FormElement *element = formElement();
        // A value the runtime never set is not announced as empty data; the pending flag is
        // dropped all the same.
        if (element && element->isAttributeSet(aui::attr::value))
            m_receiver->emitOnData(m_value);
    }
}

void FWebContainer::on_webComponentReady()
{
    writeLog(100, QStringLiteral("[API] Call oICAPI.onICHostReady(1.0)"));
    m_receiver->emitOnICHostReady(QStringLiteral("1.0"));
    // The unique connection matters when a page reloads and reports ready again: a second plain
    // connection would run on_ICHostReadyCalled twice for each answer.
    connect(m_receiver, &JScriptReceiver::onICHostReadyCalled, this,
            &FWebContainer::on_ICHostReadyCalled, Qt::UniqueConnection);
}

void FWebContainer::on_ICHostReadyCalled()
{
    // Set first, as sendPendingToPage returns early without it. Properties and value then go out
    // before the held-back scripts and the receiver's own pending calls.
    m_flags.pageReady = true;
    sendPendingToPage();
    if (WWebContainer *container = webContainer())
        container->flushPendingScripts();
    if (m_receiver)
        m_receiver->replayPending();
}

void FWebContainer::handleNewConnection()
{
    // The server lets a socket through only while no page socket is
    // connected: one left from a page that reloaded goes now.
    while (QWebSocket *socket = m_socketServer->nextPendingConnection()) {
        if (!m_channel) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The old transport is replaced, not reused, because each one is bound to its own socket.
        // The channel and the registered object live on across page reloads.
        if (m_transport)
            m_transport->deleteLater();
        m_transport = new WebChannelTransport(socket, this);
        m_channel->connectTo(transport());
    }
}

// --- to the runtime ---

void FWebContainer::sendValue(bool urgent)
{
    View *owner = view();
    FormElement *element = formElement();
    // Nothing is queued for a closed view, nor for a component that is only a decoration and has
    // no form element to report a value for.
    if (!owner || owner->isClosed() || !element)
        return;
    if (ControllerUI *queue = owner->controllerUI())
        queue->addConfigureEvent(NodePointer(element), aui::attr::value, m_value, false, urgent);
}

// Brings the field's value to the runtime. A script component normally has to be asked for its
// data first, so this call may end without queuing anything. The cursor argument is ignored, since
// a page has no cursor position to report.
void FWebContainer::askForValueValidation(bool) const
{
    auto *self = const_cast<FWebContainer *>(this);
    if (m_kind == ScriptComponent) {
        // The page is just setting the value through takeValueFromPage. It is queued only from
        // within valueChanged; a call from elsewhere in that span sends nothing.
        if (m_flags.setByPage && !m_flags.inValueChanged)
            return;
        if (m_flags.pageReady && m_receiver) {
            // A flush already asked for is still open, and asking again or sending m_value now
            // would get ahead of it.
            if (m_receiver->isFlushPending())
                return;
            if (!m_flags.setByPage) {
                m_receiver->emitOnFlushData();
                return;
            }
        }
        // Reached when the value has just come from the page, or when the page isn't ready and
        // can't be asked; m_value is then the latest known.
        self->sendValue(false);
        return;
    }
    View *owner = view();
    FormElement *element = formElement();
    WWebContainer *container = webContainer();
    if (!element || !owner || owner->isClosed() || !container)
        return;
    // The address counts as the value only if the user has moved on from the page loaded by this
    // controller.
    const QString shown = container->view()->url().toString();
    if (shown != m_loadedUrl)
        if (ControllerUI *queue = owner->controllerUI())
            queue->addConfigureEvent(NodePointer(element), aui::attr::value, shown, false, false);
}

void FWebContainer::valueChanged()
{
    m_flags.inValueChanged = true;
    // The base call can run code that deletes this controller; the guard keeps the flag from being
    // written into freed memory.
    const QPointer<FWebContainer> guard(this);
    FWidget::valueChanged();
    if (guard)
        m_flags.inValueChanged = false;
}

void FWebContainer::takeValueFromPage(const QString &value)
{
    // A value the page sends back unchanged triggers no change handling.
    if (value == m_value)
        return;
    m_value = value;
    const QPointer<FWebContainer> guard(this);
    // Set around doOnChange so that askForValueValidation takes m_value as it stands and does not
    // ask the page to flush what it has just delivered.
    m_flags.setByPage = true;
    doOnChange();
    if (guard)
        m_flags.setByPage = false;
}

// Runs an action the page names, the field's own before the general one. For the field
// "formonly.map" and the name "Zoom" it tries "map.Zoom", then "Zoom", then "zoom". A field action
// that was found but not performed also falls through to the general names.
void FWebContainer::triggerAction(const QString &name)
{
    View *owner = view();
    ActionManager *actions = owner ? owner->actionManager() : nullptr;
    if (!actions || !decoration())
        return;
    const NodePointer window = decoration()->window();
    QString field = formElement() ? attributeOf(formElement(), aui::attr::name) : QString();
    field.remove(QStringLiteral("formonly."));
    const QPointer<FWebContainer> guard(this);
    if (auto *action = dynamic_cast<ActionNode *>(
            actions->findAction(field + QLatin1Char('.') + name, window).get())) {
        if (ActionNodePointer(action)->perform())
            return;
    }
    // The field's action may have deleted this controller or taken away its view, even when it
    // reported failure.
    if (!guard || !view())
        return;
    ActionNodePointer found(dynamic_cast<ActionNode *>(actions->findAction(name, window).get()));
    if (!found)
        found = ActionNodePointer(
            dynamic_cast<ActionNode *>(actions->findAction(name.toLower(), window).get()));
    if (found)
        found->perform();
}

// --- focus and events ---

void FWebContainer::setFocus()
{
    if (WWebContainer *container = webContainer()) {
        // The shortcut reason is not among those eventFilter answers with requestFocusAt, so focus
        // set by the program isn't reported back as a user's move. The page hears of the focus
        // below even if the view already had it.
        if (!container->view()->hasFocus())
            container->view()->setFocus(Qt::ShortcutFocusReason);
    }
    if (m_receiver)
        m_receiver->emitOnFocus(true);
}

void FWebContainer::resetInputState()
{
    // Drops a value not yet delivered; pending properties are left alone.
    m_flags.valuePending = false;
    if (m_receiver)
        m_receiver->emitOnFocus(false);
}

void FWebContainer::editPaste()
{
    if (WWebContainer *container = webContainer())
        container->view()->page()->triggerAction(QWebEnginePage::Paste);
}

bool FWebContainer::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse presses end here: only the debug click may consume them, and the base filter doesn't
    // see them.
    if (event->type() == QEvent::MouseButtonPress) {
        Node *node = formElement() ? static_cast<Node *>(formElement()) : decoration();
        return node && node->handleDebugClick(qobject_cast<QWidget *>(watched),
                                              static_cast<QMouseEvent *>(event));
    }
    // Only focus the user moved by mouse or Tab is passed on, and only for a URL component.
    if (event->type() == QEvent::FocusIn && m_kind == UrlComponent) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
            reason == Qt::BacktabFocusReason)
            requestFocusAt(0);
    }
    return FWidget::eventFilter(watched, event);
}

// Size in pixels along one axis, from the decoration where it gives one and else from the base
// class. A web component counts only a size in px: "300px" gives 300, a size in another unit the
// base value.
int FWebContainer::pixelSize(bool horizontal) const
{
    const Decoration *own = decoration();
    const int base = horizontal ? FWidget::getPixelWidth() : FWidget::getPixelHeight();
    if (!own)
        return base;
    const char *sizeName = horizontal ? aui::attr::width : aui::attr::height;
    if (own->tag() == aui::tag::WebComponent) {
        const int px = pxNumber(attributeOf(own, sizeName));
        return px >= 0 ? px : base;
    }
    // A browser image.
    const bool autoScale = attributeOf(own, aui::attr::autoScale) == QLatin1String("1");
    // An image that is neither auto-scaled nor fixed keeps the base size. Otherwise an explicit
    // pixel size comes before the general one, which again counts only in px.
    if (!autoScale && attributeOf(own, aui::attr::sizePolicy) != aui::val::fixed)
        return base;
    const char *pixelName = horizontal ? aui::attr::pixelWidth : aui::attr::pixelHeight;
    if (own->isAttributeSet(pixelName))
        return attributeOf(own, pixelName).toInt();
    const int px = pxNumber(attributeOf(own, sizeName));
    return px >= 0 ? px : base;
}

int FWebContainer::getPixelWidth() const
{
    return pixelSize(true);
}

int FWebContainer::getPixelHeight() const
{
    return pixelSize(false);
}

bool FWebContainer::mustUnsetPalette() const
{
    // True during the same open flush for which askForValueValidation holds back.
    return m_receiver && m_receiver->isFlushPending();
}

void FWebContainer::on_webComponentError(const QString &text)
{
    writeLog(0, QStringLiteral("[Internal] JS error: %1").arg(LogMessage::excerpt(text)));
    // Most script errors are just logged. A page without onICHostReady can't complete the
    // handshake, so this one ends the connection, and the flag makes sure that happens once even
    // if the error repeats.
    if (!text.contains(QLatin1String("onICHostReady is not defined")) || m_flags.errorShown)
        return;
    m_flags.errorShown = true;
    View *owner = view();
    if (!owner)
        return;
    owner->setEnded(true);
    const QString message = tr("Error: %1").arg(LogMessage::excerpt(text, 1024));
    ConnectionHost *host = ConnectionHost::instance();
    // In QA mode no box is queued; the message still reaches the log below.
    if (!host->isQAMode())
        host->queueMessageBox(DataNames::productName, message, nullptr, QMessageBox::Critical,
                              QMessageBox::Ok, QMessageBox::Ok, nullptr);
    host->writeLog(LogMessage(LogMessage::Error, LogMessage::Lowest,
                              QString::number(owner->connectionNumber()), message));
    AUIConnection *connection = owner->connection();
    if (CFEAui *frontEnd = connection ? connection->frontEnd() : nullptr)
        frontEnd->endConnection();
}

WebChannelTransport *FWebContainer::transport() const
{
    // Null until handleNewConnection has accepted a page socket.
    return static_cast<WebChannelTransport *>(m_transport.data());
}

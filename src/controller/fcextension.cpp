#include "controller/fcextension.h"

#include "controller/auiconnection.h"
#include "controller/auiescape.h"
#include "controller/cfeaui.h"
#include "controller/fcdispatcher.h"
#include "controller/frontcallhost.h"
#include "view/aui/auifunctioncallparameter.h"
#include "view/core/view.h"
#include "view/widget/ovwebengineview.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace {

const QString resultOpening = QStringLiteral("{FunctionCallEvent 0 {{result \"");
const QString resultOpeningClose = QStringLiteral("\"}}{ ");
const QString integerReturn = QStringLiteral(
    "{FunctionCallReturn %1 {{dataType \"INTEGER\"}{isNull \"%2\"}{value \"%3\"}}{}}");
const QString stringReturn = QStringLiteral(
    "{FunctionCallReturn %1 {{dataType \"STRING\"}{isNull \"%2\"}{value \"%3\"}}{}}");
const QString resultEnd = QStringLiteral("}}");

AuiFunctionCallParameter *parameter(const FCDispatcher *dispatcher, int i)
{
    if (!dispatcher->current || i < 0 || i >= dispatcher->current->childNodes().size())
        return nullptr;
    return dynamic_cast<AuiFunctionCallParameter *>(dispatcher->current->childNodes().at(i).get());
}

} // namespace

FCExtension::FCExtension(FCDispatcher *dispatcher, AUIConnection *connection)
    : dispatcher(dispatcher)
    , connection(connection)
{}

FCExtension::~FCExtension()
{
    if (waitLoop) {
        waitLoop->quit();
        waitLoop->deleteLater();
    }
}

View *FCExtension::view() const
{
    return connection ? connection->view() : nullptr;
}

void FCExtension::returnStatus(int code)
{
    dispatcher->sendStatus(code, QString());
}

void FCExtension::beginResult(int status)
{
    dispatcher->header = resultOpening + QString::number(status) + resultOpeningClose;
    dispatcher->returns.clear();
    dispatcher->status = status;
}

void FCExtension::addIntReturn(int position, bool isNull, int value)
{
    const QString text = isNull ? QString() : QString::number(value);
    dispatcher->returns.prepend(integerReturn.arg(
        QString::number(position), isNull ? QStringLiteral("1") : QStringLiteral("0"), text));
    if (position == 2)
        dispatcher->result2 = text;
    else
        dispatcher->result = text;
}

void FCExtension::addStringReturn(int position, bool isNull, const QString &value)
{
    // One arg call: a value holding "%1" must not be taken for a place marker.
    dispatcher->returns.prepend(stringReturn.arg(QString::number(position),
                                                 isNull ? QStringLiteral("1") : QStringLiteral("0"),
                                                 auiEscape(value)));
    dispatcher->result = value;
}

void FCExtension::sendResult()
{
    if (!dispatcher->current) {
        dispatcher->dropLateReply(dispatcher->header + dispatcher->returns);
        return;
    }
    dispatcher->current = NodePointer();
    if (connection && connection->isOmnivue()) {
        if (CFEAui *frontEnd = connection->frontEnd())
            frontEnd->sendFrontCallResult();
        return;
    }
    dispatcher->returns = dispatcher->header + dispatcher->returns + resultEnd;
    dispatcher->deliver(dispatcher->returns);
}

void FCExtension::returnString(const QString &text)
{
    beginResult(FCStatus::Ok);
    addStringReturn(0, false, text);
    sendResult();
}

void FCExtension::returnErrorString(const QString &message)
{
    beginResult(FCStatus::Ok);
    addStringReturn(0, true, QString());
    addStringReturn(0, false, QStringLiteral("error:%1").arg(message));
    sendResult();
}

QString FCExtension::paramValue(int i) const
{
    const AuiFunctionCallParameter *p = parameter(dispatcher, i);
    return p ? p->getValue() : QString();
}

QString FCExtension::paramDataType(int i) const
{
    const AuiFunctionCallParameter *p = parameter(dispatcher, i);
    return p ? p->getDataType() : QString();
}

bool FCExtension::paramIsNull(int i) const
{
    const AuiFunctionCallParameter *p = parameter(dispatcher, i);
    return p && p->getIsNull() != 0;
}

int FCExtension::paramCount() const
{
    return dispatcher->current ? int(dispatcher->current->childNodes().size()) : 0;
}

quint64 FCExtension::deferReply() const
{
    return dispatcher->openCall();
}

bool FCExtension::replyStillWanted(quint64 call, const QString &what) const
{
    if (call != 0 && dispatcher->openCall() == call)
        return true;
    dispatcher->dropLateReply(what);
    return false;
}

void FCExtension::runJavaScript(const QString &script)
{
    View *owner = view();
    auto *web = owner ? qobject_cast<OVWebEngineView *>(owner->ovWebView()) : nullptr;
    if (!web) {
        dispatcher->sendStatus(FCStatus::Failed,
                               QStringLiteral("No Omnivue web view to run the script in"));
        return;
    }
    if (!scriptResultConnected) {
        connect(web, &OVWebEngineView::javaScriptResult, this, &FCExtension::on_javaScriptResult);
        scriptResultConnected = true;
    }
    const int id = web->callCounter() + 1;
    web->setCallCounter(id);
    pendingScriptId = id;
    m_scriptCall = deferReply();
    if (!waitLoop)
        waitLoop = new QEventLoop(this);
    // The wait ends with the answer, or when the web view or the View goes.
    QEventLoop *loop = waitLoop;
    const QMetaObject::Connection webGone =
        connect(web, &QObject::destroyed, loop, &QEventLoop::quit);
    const QMetaObject::Connection viewGone =
        connect(owner, &QObject::destroyed, loop, &QEventLoop::quit);
    QPointer<FCExtension> self(this);
    web->runJavaScript(script, id);
    if (pendingScriptId == id)
        loop->exec();
    if (!self)
        return;
    disconnect(webGone);
    disconnect(viewGone);
    if (pendingScriptId != id)
        return; // answered
    pendingScriptId = -1;
    scriptResultConnected = false;
    if (replyStillWanted(m_scriptCall, QStringLiteral("script without answer")))
        dispatcher->sendStatus(FCStatus::Failed,
                               QStringLiteral("The web view went before the script answered"));
}

void FCExtension::on_javaScriptResult(const QVariant &result, int id)
{
    if (id != pendingScriptId)
        return;
    if (waitLoop && waitLoop->isRunning())
        waitLoop->quit();
    pendingScriptId = -1;
    QString text = QStringLiteral("error");
    if (result.canConvert<QString>())
        text = result.toString();
    if (replyStillWanted(m_scriptCall, QStringLiteral("script value")))
        returnString(text);
}

bool FCTableModule::hasFunction(const QString &name) const
{
    return functions.contains(name);
}

bool FCTableModule::runFunction(const QString &lowerName)
{
    const auto it = functions.constFind(lowerName);
    if (it == functions.constEnd())
        return false;
    // A copy: the handler may run a nested event loop.
    const std::function<void()> handler = it.value();
    handler();
    return true;
}

QString widgetObjectPath(QWidget *widget)
{
    if (!widget || !widget->isWidgetType())
        return QString();
    QList<QWidget *> chain;
    for (QWidget *w = widget; w; w = w->parentWidget())
        chain.prepend(w);
    QWidget *top = chain.first();
    QString path;
    if (View *owner = View::ofWidget(widget)) {
        const NodePointer &root = owner->userInterfaceNode();
        QWidget *rootWidget = root ? root->widget() : nullptr;
        if (rootWidget && rootWidget != top->window() &&
            top != FrontCallHost::instance()->currentParentWidget())
            path = QLatin1Char('/') + rootWidget->objectName();
    }
    for (QWidget *w : chain)
        path += QLatin1Char('/') + w->objectName();
    return path;
}

QWidget *findWidgetByPath(const QString &path)
{
    QStringList parts = path.split(QLatin1Char('/'));
    while (!parts.isEmpty() && parts.first().isEmpty())
        parts.removeFirst();
    if (parts.isEmpty())
        return nullptr;
    QString search = parts.takeFirst();
    View *owner = nullptr;
    const QStringList ids = View::procIds();
    for (const QString &id : ids) {
        View *candidate = findView(id);
        const NodePointer root = candidate ? candidate->userInterfaceNode() : NodePointer();
        QWidget *rootWidget = root ? root->widget() : nullptr;
        if (rootWidget && rootWidget->objectName() == search) {
            owner = candidate;
            if (!parts.isEmpty())
                search = parts.takeFirst();
            break;
        }
    }
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        if (top->objectName() != search || View::ofWidget(top) != owner)
            continue;
        QWidget *found = top;
        for (const QString &part : std::as_const(parts)) {
            found = found->findChild<QWidget *>(part);
            if (!found)
                break;
        }
        if (found)
            return found;
    }
    return nullptr;
}

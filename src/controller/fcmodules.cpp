// The modules "monitor", "webcomponent" and "wci".
#include "controller/fcmodules.h"

#include "controller/auiconnection.h"
#include "controller/fcdispatcher.h"
#include "controller/frontcallhost.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/mdimanager.h"
#include "view/nodes/nuserinterface.h"
#include "view/widget/wwebcontainer.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString attributeText(const NodePointer &node, const char *name)
{
    QString value;
    node->getAttribute(value, name);
    return value;
}

// The web-component container of a FormField of that name, or null.
WWebContainer *containerOf(const NodePointer &field, const QString &name)
{
    if (!field || field->tag() != aui::tag::FormField || field->getName() != name)
        return nullptr;
    const QList<NodePointer> &children = field->childNodes();
    if (children.isEmpty() || children.first()->tag() != aui::tag::WebComponent)
        return nullptr;
    return qobject_cast<WWebContainer *>(field->widget());
}

// Depth-first: the node itself, then each child's subtree in order.
WWebContainer *findFormField(const NodePointer &node, const QString &name, int depth = 0)
{
    if (!node || depth > Node::MaxViewDepth)
        return nullptr;
    if (WWebContainer *found = containerOf(node, name))
        return found;
    for (const NodePointer &child : node->childNodes())
        if (WWebContainer *found = findFormField(child, name, depth + 1))
            return found;
    return nullptr;
}

QString variantToText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(value.toList()))
                                     .toJson(QJsonDocument::Compact));
    if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash ||
        (value.canConvert<QVariantMap>() && !value.canConvert<QString>()))
        return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(value.toMap()))
                                     .toJson(QJsonDocument::Compact));
    if (value.canConvert<QString>())
        return value.toString();
    return QString();
}

bool isQuotedType(const QString &type)
{
    return type == QLatin1String("STRING") || type == QLatin1String("DATE") ||
           type == QLatin1String("MONEY") || type.startsWith(QLatin1String("DATETIME")) ||
           type.startsWith(QLatin1String("INTERVAL"));
}

} // namespace

// --- "monitor" ---

FCMonitor::FCMonitor(FCDispatcher *dispatcher, AUIConnection *connection)
    : FCTableModule(dispatcher, connection)
    , connectionNumber(connection ? connection->connectionNumber() : 0)
{
    functions.insert(QStringLiteral("update"), [this] { update(); });
    connect(UpdateNotifier::instance(), &UpdateNotifier::updateResult, this,
            &FCMonitor::sendUpdateResult);
}

void FCMonitor::update()
{
    const int count = paramCount();
    if (count < 1) {
        returnStatus(FCStatus::WrongCall);
        return;
    }
    const QString file = paramValue(0);
    QString question;
    bool elevated = false;
    if (count > 1) {
        if (paramDataType(1) != QLatin1String("STRING")) {
            dispatcher->sendStatus(FCStatus::Failed,
                                   QStringLiteral("Second parameter (%1) should be of type string.")
                                       .arg(paramValue(1)));
            return;
        }
        question = paramValue(1);
    }
    if (count > 2) {
        if (paramDataType(2) != QLatin1String("INTEGER")) {
            dispatcher->sendStatus(FCStatus::Failed,
                                   QStringLiteral("Third parameter (%1) should be of type boolean.")
                                       .arg(paramValue(2)));
            return;
        }
        elevated = paramValue(2).toInt() != 0;
    }
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists()) {
        dispatcher->sendStatus(FCStatus::Failed, QStringLiteral("Cannot find file %1").arg(file));
        return;
    }
    if (!info.isFile() || !info.isReadable()) {
        dispatcher->sendStatus(FCStatus::Failed,
                               QStringLiteral("Cannot access to file %1").arg(file));
        return;
    }
    m_call = deferReply();
    FrontCallHost::instance()->handOverUpdate(file, question, elevated, connectionNumber);
}

void FCMonitor::sendUpdateResult(int connection, int result, const QString &errorMessage)
{
    // Every module hears every decision; only the asking connection's open
    // call is answered.
    if (connection != connectionNumber || m_call == 0)
        return;
    const quint64 call = std::exchange(m_call, 0);
    if (!replyStillWanted(call, QStringLiteral("update result")))
        return;
    if (!errorMessage.isEmpty()) {
        dispatcher->sendStatus(FCStatus::Failed, errorMessage);
        return;
    }
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, result);
    sendResult();
}

// --- "webcomponent" ---

FCWebComponent::FCWebComponent(FCDispatcher *dispatcher, AUIConnection *connection)
    : FCTableModule(dispatcher, connection)
{
    functions.insert(QStringLiteral("frontcallapiversion"), [this] { frontCallApiVersion(); });
    functions.insert(QStringLiteral("getvariable"), [this] { getVariable(); });
    functions.insert(QStringLiteral("call"), [this] { call(); });
    functions.insert(QStringLiteral("gettitle"), [this] { getTitle(); });
}

bool FCWebComponent::findComponent(const QString &name)
{
    if (container)
        disconnect(container.data(), nullptr, this, nullptr);
    container.clear();
    View *owner = view();
    if (owner && owner->userInterfaceNode() &&
        attributeText(owner->userInterfaceNode(), aui::attr::type) ==
            QLatin1String("qa_remote_controller")) {
        const QString target = dispatcher->qa.remoteControlTarget();
        if (View *driven = target.isEmpty() ? nullptr : findView(target))
            owner = driven;
    }
    WWebContainer *found = nullptr;
    if (owner) {
        const NodePointer start =
            owner->currentNode() ? owner->currentNode() : owner->userInterfaceNode();
        found = containerOf(start, name);
        auto *root = dynamic_cast<NUserInterface *>(owner->userInterfaceNode().get());
        const NodePointer window = root ? root->currentWindow() : NodePointer();
        if (!found && window && !window->flags().beingRemoved) {
            const QList<NodePointer> forms = window->childrenByTag(aui::tag::Form, true);
            for (const NodePointer &form : forms) {
                if (attributeText(form, aui::attr::hidden).toInt() != 0)
                    continue;
                if ((found = findFormField(form, name)))
                    break;
            }
        }
    }
    if (!found) {
        dispatcher->sendStatus(FCStatus::Failed,
                               QStringLiteral("Can't find component:%1").arg(name));
        return false;
    }
    container = found;
    return true;
}

void FCWebComponent::frontCallApiVersion()
{
    returnString(QStringLiteral("2.0"));
}

void FCWebComponent::getVariable()
{
    if (paramCount() != 2) {
        returnStatus(FCStatus::WrongCall);
        return;
    }
    if (!findComponent(paramValue(0)))
        return;
    errorCheckPending = false;
    m_call = deferReply();
    connect(container.data(), &WWebContainer::javaScriptResult, this,
            &FCWebComponent::on_javaScriptResult, Qt::UniqueConnection);
    awaitedId = container->runJavaScript(paramValue(1));
}

void FCWebComponent::call()
{
    const int count = paramCount();
    if (count < 2) {
        returnStatus(FCStatus::WrongCall);
        return;
    }
    if (!findComponent(paramValue(0)))
        return;
    QString script = QStringLiteral("__trl_errmsg__=undefined;try { %1(").arg(paramValue(1));
    for (int i = 2; i < count; ++i) {
        if (i > 2)
            script += QLatin1Char(',');
        if (paramIsNull(i))
            script += QLatin1String("null");
        else if (isQuotedType(paramDataType(i)))
            script += QLatin1Char('"') + escapeJavaScriptString(paramValue(i)) + QLatin1Char('"');
        else
            script += paramValue(i);
    }
    // A thrown value without a message property is an error too: its text
    // is the message.
    script += QLatin1String(") } catch(msg) { __trl_errmsg__=msg.message;"
                            "if(__trl_errmsg__===undefined)__trl_errmsg__=String(msg);} ");
    errorCheckPending = true;
    callValue = QVariant();
    m_call = deferReply();
    connect(container.data(), &WWebContainer::javaScriptResult, this,
            &FCWebComponent::on_javaScriptResult, Qt::UniqueConnection);
    awaitedId = container->runJavaScript(script);
}

bool FCWebComponent::stillWanted(const char *what) const
{
    return replyStillWanted(m_call, QString::fromLatin1(what));
}

void FCWebComponent::on_javaScriptResult(const QVariant &result, int id)
{
    if (id != awaitedId || !container)
        return;
    disconnect(container.data(), &WWebContainer::javaScriptResult, this,
               &FCWebComponent::on_javaScriptResult);
    if (errorCheckPending) {
        callValue = result;
        errorCheckPending = false;
        connect(container.data(), &WWebContainer::javaScriptResult, this,
                &FCWebComponent::on_javaScriptError, Qt::UniqueConnection);
        awaitedId = container->runJavaScript(QStringLiteral("__trl_errmsg__"));
        return;
    }
    if (stillWanted("script value"))
        replyWithValue(result);
}

void FCWebComponent::on_javaScriptError(const QVariant &error, int id)
{
    if (id != awaitedId || !container)
        return;
    disconnect(container.data(), &WWebContainer::javaScriptResult, this,
               &FCWebComponent::on_javaScriptError);
    if (!stillWanted("script error check"))
        return;
    if (!error.toString().isEmpty()) {
        dispatcher->sendStatus(FCStatus::Failed, variantToText(error));
        return;
    }
    replyWithValue(std::exchange(callValue, QVariant()));
}

void FCWebComponent::replyWithValue(const QVariant &value)
{
    QString text;
    switch (value.typeId()) {
    case QMetaType::Bool:
        text = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        text = QString::number(value.toLongLong());
        break;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        text = QString::number(value.toULongLong());
        break;
    case QMetaType::Double:
        text = QString::number(value.toDouble(), 'g', 6);
        break;
    default:
        text = variantToText(value);
    }
    returnString(text);
}

void FCWebComponent::getTitle()
{
    if (paramCount() != 1) {
        returnStatus(FCStatus::WrongCall);
        return;
    }
    if (!findComponent(paramValue(0)))
        return;
    returnString(container->title());
}

// --- "wci" ---

Internal::Internal(FCDispatcher *dispatcher, AUIConnection *connection)
    : FCTableModule(dispatcher, connection)
{
    functions.insert(QStringLiteral("childcount"), [this] {
        if (paramCount() != 1)
            returnStatus(FCStatus::WrongCall);
        else
            answerCount(MDIManager::instance().childCount(paramValue(0)));
    });
    functions.insert(QStringLiteral("childinstances"), [this] {
        if (paramCount() != 2)
            returnStatus(FCStatus::WrongCall);
        else
            answerCount(MDIManager::instance().childInstanceCount(paramValue(0), paramValue(1)));
    });
    functions.insert(QStringLiteral("containerexists"), [this] {
        if (paramCount() != 1)
            returnStatus(FCStatus::WrongCall);
        else
            answerCount(MDIManager::instance().hasContainer(paramValue(0)) ? 1 : 0);
    });
}

void Internal::answerCount(int value)
{
    beginResult(FCStatus::Ok);
    addIntReturn(1, false, value);
    sendResult();
}

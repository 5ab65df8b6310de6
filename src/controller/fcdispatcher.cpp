#include "controller/fcdispatcher.h"

#include "common/logmessage.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/auiescape.h"
#include "controller/cfeaui.h"
#include "controller/controllerui.h"
#include "controller/frontcallnames.h"
#include "view/aui/auifunctioncall.h"
#include "view/core/view.h"

namespace {

const QString formEditModule = QStringLiteral("formedit");

} // namespace

FCDispatcher::FCDispatcher(AUIConnection *connection)
    : connection(connection)
    , qa(this, connection)
    , standard(this, connection)
    , debugger(this, connection)
    , formEdit(this, connection)
    , internal(this, connection)
    , extensions(this, connection)
    , webComponent(this, connection)
    , monitor(this, connection)
    , localStorage(this, connection)
{}

FCDispatcher::~FCDispatcher() = default;

void FCDispatcher::dispatch(const NodePointer &node)
{
    auto *call = dynamic_cast<AuiFunctionCall *>(node.get());
    if (!call)
        return;
    // The runtime moved on while a call was open: that call gets its one
    // answer now, and its module's reply, should it still come, is dropped.
    if (current) {
        // A waiting call's busy mark goes with it, or no answer could leave.
        if (connection)
            connection->setBusy(false);
        sendStatus(
            FCStatus::Failed,
            QStringLiteral("Front call %1 replaced by a newer one before it answered").arg(name));
    }
    current = node;
    ++m_callId;
    name = call->getName();
    const int paramCount = call->getParamCount();
    const int returnCount = call->getReturnCount();
    const QString module = call->getModuleName();

    if (call->getIsSystem()) {
        if (module == fcnames::internalModule)
            runTableModule(internal);
        else
            extensions.call(module, this, paramCount, returnCount);
        return;
    }
    if (module == fcnames::standardModule)
        standard.call(name);
    else if (module == fcnames::debuggerModule)
        runTableModule(debugger);
    else if (module == formEditModule)
        runTableModule(formEdit);
    else if (module == fcnames::qaModule)
        qa.callFunction(this);
    else if (module == fcnames::webComponentModule)
        runTableModule(webComponent);
    else if (module == fcnames::monitorModule)
        runTableModule(monitor);
    else if (module == fcnames::localStorageModule)
        runTableModule(localStorage);
    else
        extensions.call(module, this, paramCount, returnCount);
}

void FCDispatcher::runTableModule(FCTableModule &module)
{
    if (!module.runFunction(name.toLower()))
        sendStatus(FCStatus::NoFunction, QString());
}

void FCDispatcher::sendStatus(int code, const QString &message)
{
    if (!current) {
        dropLateReply(QStringLiteral("status %1").arg(code));
        return;
    }
    status = code;
    errorMessage = message;
    current = NodePointer();
    if (isOmnivue()) {
        if (CFEAui *frontEnd = connection->frontEnd())
            frontEnd->sendFrontCallResult();
        return;
    }
    QString text = QStringLiteral("{ FunctionCallEvent 0 { { result \"") + QString::number(code) +
                   QStringLiteral("\"}");
    if (code == FCStatus::Failed)
        text += QStringLiteral(" { errorMessage \"") + auiEscape(message) + QStringLiteral("\"}");
    text += QStringLiteral(" } }");
    deliver(text);
}

void FCDispatcher::deliver(const QString &text)
{
    View *view = connection ? connection->view() : nullptr;
    if (!view || !view->controllerUI()) {
        dropLateReply(text);
        return;
    }
    view->controllerUI()->addFunctionCallReturn(text);
}

bool FCDispatcher::isOmnivue() const
{
    return connection && connection->isOmnivue();
}

void FCDispatcher::dropLateReply(const QString &what) const
{
    const int number = connection ? connection->connectionNumber() : 0;
    ConnectionHost::instance()->writeLog(
        LogMessage(LogMessage::Error, LogMessage::High, QString::number(number),
                   QStringLiteral("Front call reply dropped, its call is no longer open: %1")
                       .arg(what.left(200))));
}

#include "view/widget/ovjscriptreceiver.h"

#include "controller/cfeaui.h"
#include "view/core/view.h"
#include "view/widget/ovwebengineview.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString logProcId = QStringLiteral("__LOG__");

} // namespace

OVJScriptReceiver::OVJScriptReceiver(const QString &defaultProcId, QObject *parent)
    : QObject(parent)
    , m_defaultProcId(defaultProcId)
{}

bool OVJScriptReceiver::unpack(const QVariant &data, const char *callName, QString *procId,
                               QVariant *content)
{
    const QString text = QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(data.toMap()))
                                               .toJson(QJsonDocument::Compact)) +
                         QStringLiteral("{}");
    procId->clear();
    *content = QVariant();
    if (data.canConvert<QVariantMap>()) {
        const QVariantMap map = data.toMap();
        if (map.contains(QStringLiteral("procId")))
            *procId = map.value(QStringLiteral("procId")).toString();
        if (map.contains(QStringLiteral("content")))
            *content = map.value(QStringLiteral("content"));
    }
    if (procId->isEmpty()) {
        *procId = m_defaultProcId;
        *content = data;
    }
    if (procId->isEmpty())
        return false;
    const QString line =
        *procId == logProcId
            ? LogMessage::excerpt(data.toMap().value(QStringLiteral("message")).toString())
            : QStringLiteral("Receiving OVJScriptReceiver::%1(%2)")
                  .arg(QString::fromLatin1(callName), LogMessage::excerpt(text));
    emit writeLog(*procId, LogMessage::Omnivue, LogMessage::Highest, line);
    return true;
}

void OVJScriptReceiver::childStart(const QVariant &data)
{
    QString procId;
    QVariant content;
    if (unpack(data, "childStart", &procId, &content))
        emit childStartSignal(procId);
}

void OVJScriptReceiver::close(const QVariant &data)
{
    QString procId;
    QVariant content;
    if (unpack(data, "close", &procId, &content))
        emit closeSignal(procId);
}

void OVJScriptReceiver::interrupt(const QVariant &data)
{
    QString procId;
    QVariant content;
    if (unpack(data, "interrupt", &procId, &content))
        emit interruptSignal(procId);
}

void OVJScriptReceiver::onSocketReady()
{
    emit socketReadySignal();
}

void OVJScriptReceiver::send(const QVariant &data, const QVariant &options)
{
    QString procId;
    QVariant content;
    if (unpack(data, "send", &procId, &content))
        emit sendSignal(procId, content, options);
}

void OVJScriptReceiver::showDebugger(const QVariant &data)
{
    QString procId;
    QVariant content;
    if (unpack(data, "showDebugger", &procId, &content))
        emit showDebuggerSignal(procId, content);
}

void OVJScriptReceiver::OVReady(const QVariant &data)
{
    QString procId;
    QVariant content;
    if (unpack(data, "OVReady", &procId, &content))
        emit OVReadySignal(procId, content);
}

QVariant OVJScriptReceiver::frontcall(const QVariant &data)
{
    QString procId;
    QVariant content;
    if (!unpack(data, "frontcall", &procId, &content))
        return QVariant();
    // Only an application this window renders: the page must not run the
    // front calls of another window's, or of a native one.
    CFEAui *frontEnd = nullptr;
    if (const auto *window = qobject_cast<const OVWebEngineView *>(parent())) {
        for (const int number : window->connections()) {
            CFEAui *candidate = CFEAui::frontEnd(number);
            if (candidate && candidate->procId() == procId) {
                frontEnd = candidate;
                break;
            }
        }
    }
    if (!frontEnd)
        return QVariant();
    View *view = frontEnd->view();
    if (view && view->ownsWebView()) {
        auto *window = qobject_cast<OVWebEngineView *>(view->ovWebView());
        // An older web client shows its window soon after the first call.
        if (window && window->windowOpacity() == 0.0 && window->isLegacyWebClient())
            view->restartWindowStateTimer(200);
    }
    bool ok = false;
    const double id = content.toDouble(&ok);
    frontEnd->runFunctionCall(ok ? int(id) : -1);
    return QVariant();
}

void OVJScriptReceiver::nativeCall(const QVariant &data)
{
    QString procId;
    QVariant content;
    if (unpack(data, "nativeCall", &procId, &content))
        emit nativeCallSignal(procId, content);
}

void OVJScriptReceiver::logProcessed(const QVariant &data)
{
    QString procId;
    QVariant content;
    if (unpack(data, "logProcessed", &procId, &content))
        emit logProcessedSignal(procId);
}

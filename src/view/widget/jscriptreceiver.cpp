/*
 * Links a web container field with the script in its page. Calls to the page go out as signals;
 * until the page is ready, those for data, focus, properties and state are held by name and sent
 * later by replayPending. Calls from the page come in through the capitalised slots and are mostly
 * passed to the controller. A flush asks the page for its current value and ends with EndFlushData
 * or with the give-up timer; both paths stop the timers, restore the cursor and send the value.
 */
#include "view/widget/jscriptreceiver.h"

#include "common/logmessage.h"
#include "common/timermanager.h"
#include "view/core/view.h"
#include "view/fields/fwebcontainer.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QTimerEvent>

namespace {

// Shared by all receivers, in milliseconds. A changed value applies to flushes started afterwards.
int giveUpMsec = 5000;

} // namespace

JScriptReceiver::JScriptReceiver(FWebContainer *controller_, View *view)
    : QObject(controller_)
    , controller(controller_)
    , viewGuard(view)
{}

JScriptReceiver::~JScriptReceiver()
{
    // The override cursor belongs to the whole application, so a receiver that goes during a flush
    // must take its own back.
    stopFlushTimers();
    restoreCursor();
}

int JScriptReceiver::flushGiveUpTimeout()
{
    return giveUpMsec;
}

void JScriptReceiver::setFlushGiveUpTimeout(int msec)
{
    giveUpMsec = msec;
}

// active is inserted without quotes and so has to be valid JSON by itself.
QString JScriptReceiver::stateText(const QString &active, const QString &dialogType)
{
    // The dialog type goes in as a JSON string, so no type can break the
    // object the page parses.
    QString escaped;
    escaped.reserve(dialogType.size());
    for (const QChar c : dialogType) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            escaped += QLatin1Char('\\');
            escaped += c;
        } else if (c.unicode() < 0x20) {
            escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            escaped += c;
        }
    }
    // Both arguments go into a single arg call, so a %1 or %2 inside the first is not replaced by
    // the second.
    return QStringLiteral("{ \"active\":%1,\"dialogType\":\"%2\" }").arg(active, escaped);
}

bool JScriptReceiver::pageReady() const
{
    return controller && controller->isPageReady();
}

void JScriptReceiver::log(const QString &text) const
{
    if (controller)
        controller->writeLog(100, text);
}

void JScriptReceiver::emitOnICHostReady(const QString &version)
{
    // Sent without asking whether the page is ready, and never held.
    emit onICHostReady(version);
}

void JScriptReceiver::emitOnData(const QString &value)
{
    if (!pageReady()) {
        // The name must match the slot exactly, as replayPending looks it up at run time.
        pendingEmits.append({QByteArrayLiteral("emitOnData"), {value}});
        return;
    }
    log(QStringLiteral("[API] Call oICAPI.onData(%1)").arg(value));
    emit dataChanged(value);
}

void JScriptReceiver::emitOnFocus(bool focus)
{
    if (!pageReady()) {
        pendingEmits.append({QByteArrayLiteral("emitOnFocus"), {focus}});
        return;
    }
    log(QStringLiteral("[API] Call oICAPI.onFocus(%1)").arg(focus ? 1 : 0));
    emit focusChanged(focus);
}

void JScriptReceiver::emitOnPropertyChange(const QString &json)
{
    if (!pageReady()) {
        pendingEmits.append({QByteArrayLiteral("emitOnPropertyChange"), {json}});
        return;
    }
    log(QStringLiteral("[API] Call oICAPI.onProperty(%1)").arg(json));
    emit propertyChanged(json);
}

void JScriptReceiver::emitOnStateChanged(const QString &active, const QString &dialogType)
{
    if (!pageReady()) {
        pendingEmits.append({QByteArrayLiteral("emitOnStateChanged"), {active, dialogType}});
        return;
    }
    const QString state = stateText(active, dialogType);
    log(QStringLiteral("[API] Call oICAPI.onStateChanged(%1,%2)").arg(active, dialogType));
    emit stateChanged(state);
}

void JScriptReceiver::emitOnFlushData()
{
    // A flush is no part of the handshake's order: it is asked for while
    // calls are held, so the action it precedes does not go without it.
    if (!controller || !controller->isPageReady() || flushPending)
        return;
    // Further requests are ignored until this flush has ended or been given up.
    flushPending = true;
    TimerManager *timers = viewGuard ? viewGuard->timerManager() : nullptr;
    stopFlushTimers();
    // The first timer shows the busy cursor after half a second, so a quick answer causes no
    // flicker; the second ends the wait.
    flushTimer = TimerManager::startTimer(timers, this, 500, __FILE__, __LINE__);
    giveUpTimer = TimerManager::startTimer(timers, this, giveUpMsec, __FILE__, __LINE__);
    log(QStringLiteral("[API] Call oICAPI.onFlushData()"));
    // The signal comes last: a page that answers at once runs EndFlushData inside this call, which
    // must find the flag and the timers already set.
    emit flushData();
}

void JScriptReceiver::replayPending()
{
    // The list is emptied first. If the page stops being ready during the replay, the calls are
    // held again in a fresh list instead of growing the one being walked.
    const QList<QPair<QByteArray, QVariantList>> queued = std::exchange(pendingEmits, {});
    // A replayed call may lead to the deletion of this object, so it is checked before each step.
    const QPointer<JScriptReceiver> guard(this);
    for (const auto &[slot, args] : queued) {
        if (!guard)
            return;
        // By name, as they were asked for.
        if (slot == "emitOnFocus") {
            // invokeMethod finds a slot by its argument types as well, so the bool must not be
            // passed as a string.
            QMetaObject::invokeMethod(this, slot.constData(), Qt::DirectConnection,
                                      Q_ARG(bool, args.value(0).toBool()));
        } else if (args.size() == 2) {
            // Two arguments occur only for emitOnStateChanged; the remaining calls carry one
            // string.
            QMetaObject::invokeMethod(this, slot.constData(), Qt::DirectConnection,
                                      Q_ARG(QString, args.value(0).toString()),
                                      Q_ARG(QString, args.value(1).toString()));
        } else {
            QMetaObject::invokeMethod(this, slot.constData(), Qt::DirectConnection,
                                      Q_ARG(QString, args.value(0).toString()));
        }
    }
}

void JScriptReceiver::qa_SetData(const QString &text)
{
    if (controller)
        controller->setQaData(text);
}

void JScriptReceiver::SetData(const QString &value)
{
    log(QStringLiteral("[API] oICAPI.SetData(%1) has been called").arg(LogMessage::excerpt(value)));
    if (controller)
        controller->takeValueFromPage(value);
}

void JScriptReceiver::Ready()
{
    emit ready();
}

void JScriptReceiver::SetFocus()
{
    log(QStringLiteral("[API] oICAPI.SetFocus() has been called"));
    FormElement *element = controller ? controller->formElement() : nullptr;
    View *owner = viewGuard.data();
    if (!element || !owner || owner->isClosed())
        return;
    // A field that is already the current node does not ask for the focus again.
    if (owner->currentNode().get() != element)
        element->requestFocus(-1);
}

void JScriptReceiver::Action(const QString &name)
{
    log(QStringLiteral("[API] oICAPI.Action(%1) has been called").arg(LogMessage::excerpt(name)));
    if (controller)
        controller->triggerAction(name);
}

void JScriptReceiver::EndFlushData()
{
    // Also without a flush pending (one given up, say): the value the page
    // set before it ended goes at once. An equal value is not queued again.
    stopFlushTimers();
    restoreCursor();
    // Cleared before the value is sent, so a flush requested while sending is not ignored.
    flushPending = false;
    if (controller)
        controller->sendValue(true);
}

void JScriptReceiver::Error(const QString &errorMsg)
{
    emit error(errorMsg);
}

void JScriptReceiver::OnICHostReadyCalled()
{
    emit onICHostReadyCalled();
}

void JScriptReceiver::timerEvent(QTimerEvent *event)
{
    if (flushTimer != 0 && event->timerId() == flushTimer) {
        // Stopped at its first tick, as the cursor is to be set once per flush.
        TimerManager::stopTimer(viewGuard ? viewGuard->timerManager() : nullptr, flushTimer);
        if (flushPending && !busyCursorSet) {
            // Override cursors form a stack, so each one set needs exactly one restore;
            // busyCursorSet keeps that count.
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
            busyCursorSet = true;
        }
        return;
    }
    if (giveUpTimer != 0 && event->timerId() == giveUpTimer) {
        // The application's events must not wait for a page that never
        // answers: the value the page last gave goes as it is.
        stopFlushTimers();
        restoreCursor();
        flushPending = false;
        if (controller) {
            controller->writeLog(0, QStringLiteral("[Internal] The page did not end its flush "
                                                   "within %1 ms; its stored value is sent.")
                                        .arg(giveUpMsec));
            // With the default limit, the user sees the busy cursor from 0.5 to 5 seconds before
            // the stored value is sent.
            controller->sendValue(true);
        }
        return;
    }
    QObject::timerEvent(event);
}

void JScriptReceiver::stopFlushTimers()
{
    // The view may already be gone, and then there is no manager to pass.
    TimerManager *timers = viewGuard ? viewGuard->timerManager() : nullptr;
    TimerManager::stopTimer(timers, flushTimer);
    TimerManager::stopTimer(timers, giveUpTimer);
}

void JScriptReceiver::restoreCursor()
{
    // The flag is read and cleared in one step, so a second call leaves other override cursors
    // alone.
    if (std::exchange(busyCursorSet, false))
        QGuiApplication::restoreOverrideCursor();
}

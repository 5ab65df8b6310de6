// The front-call dispatcher of one connection: picks the module that serves a
// FunctionCall node, runs the function and answers the runtime exactly once
// per call, through the event queue or, in the Omnivue mode, through the
// front end's hook.
#pragma once

#include "controller/dll.h"
#include "controller/fcmodules.h"
#include "controller/qa.h"
#include "controller/standard.h"
#include "view/core/node.h"

#include <QString>

class AUIConnection;

class FCDispatcher
{
public:
    explicit FCDispatcher(AUIConnection *connection);
    ~FCDispatcher();
    FCDispatcher(const FCDispatcher &) = delete;
    FCDispatcher &operator=(const FCDispatcher &) = delete;

    void dispatch(const NodePointer &node);
    void sendStatus(int code, const QString &message);

    // The id of the open call, 0 when none; every dispatch makes a new one.
    quint64 openCall() const { return current ? m_callId : 0; }
    // Logs a reply that came after its call was closed; it is not sent.
    void dropLateReply(const QString &what) const;
    // Hands a complete reply text to the event queue (or the Omnivue hook);
    // used by the module base.
    void deliver(const QString &text);

    QString name;
    AUIConnection *connection = nullptr;
    NodePointer current;
    QString returns;
    QString header;
    QA qa;
    Standard standard;
    FCDebugger debugger;
    FCFormEdit formEdit;
    Internal internal;
    DLL extensions;
    FCWebComponent webComponent;
    FCMonitor monitor;
    FCLocalStorage localStorage;
    QString result;
    QString result2;
    int status = 0;
    QString errorMessage;

private:
    void runTableModule(FCTableModule &module);
    bool isOmnivue() const;

    quint64 m_callId = 0;
};

// A front end past its handshake with an interactive application on screen:
// two fields (the second a password field), an action, an idle action and a
// table. What the front end sends is recorded as text.
#pragma once

#include "../common/waituntil.h"
#include "controller/controllerui.h"
#include "sessionfixture.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"

#include <QtTest>

struct App
{
    App()
    {
        session.frontEnd->processHello(
            QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
        receive("om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"3\"}} "
                "{{Window 1 {} {{Form 2 {} {{FormField 3 {{value \"a\"}} {{Edit 4 {} {}}}} "
                "{FormField 5 {{value \"b\"}} {{Edit 6 {{isPassword \"1\"}} {}}}} "
                "{Action 7 {{name \"accept\"}} {}} {IdleAction 8 {} {}} {Table 9 {} {}}}}}}}}}\n");
        // Only what follows the handshake answer counts.
        session.sent.clear();
        session.types.clear();
    }

    // One runtime message through the whole receiving path.
    void receive(const QByteArray &message) { session.frontEnd->incomingData(message); }
    // The runtime's answer to an order: the application is interactive again.
    void answer()
    {
        receive("om " + QByteArray::number(++orders) +
                " {{un 0 {{runtimeStatus \"interactive\"}}}}\n");
    }
    // The table measures its rows a moment after the tree arrived and then
    // tells the runtime its page size. A test that counts what is sent over
    // more than that moment lets it happen and answers it first.
    bool settleTable()
    {
        const bool sent = waitUntil([this] {
            return sentTexts().join(QString()).contains(QLatin1String("{idRef \"9\"}{ pageSize"));
        });
        if (!sent)
            return false;
        answer();
        session.sent.clear();
        session.types.clear();
        return true;
    }
    QStringList sentTexts() const
    {
        QStringList texts;
        for (const QByteArray &bytes : session.sent)
            texts << QString::fromUtf8(bytes);
        return texts;
    }

    View *view() const { return session.frontEnd->view(); }
    ControllerUI *queue() const { return view()->controllerUI(); }
    NodePointer node(int id) const { return view()->nodeById(id); }

    RecordingHost host;
    Session session;
    int orders = 0;
};

// One application past its handshake, fed through the whole receiving path
// (parser, render pass, show scheduler), with a window that holds the fields
// under test. What the client sends is recorded as text.
#pragma once

#include "../../common/waituntil.h"
#include "../../controller/sessionfixture.h"
#include "../readyforkeys.h"
#include "controller/controllerui.h"
#include "view/core/showscheduler.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/widget/wlineedit.h"

#include <QtTest>

struct FieldApp
{
    // body: the children of the Grid; rootAttributes: extra attributes of
    // the UserInterface (its "focus" names the current field).
    // formExtra: further children of the Form (actions).
    explicit FieldApp(const QByteArray &body, const QByteArray &rootAttributes = QByteArray(),
                      const QByteArray &encoding = QByteArray("UTF-8"),
                      const QByteArray &formExtra = QByteArray())
    {
        session.frontEnd->processHello(
            QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}"
                           "{encoding \"%1\"}}\n")
                .arg(QString::fromLatin1(encoding)));
        receive("om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}" + rootAttributes +
                "} {{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {" + body + "}}" +
                formExtra + "}}}}}}}\n");
        session.sent.clear();
    }

    void receive(const QByteArray &message) { session.frontEnd->incomingData(message); }
    void order(const QByteArray &orders)
    {
        receive("om " + QByteArray::number(++orders_) + " {" + orders + "}\n");
    }
    QStringList sentTexts() const
    {
        QStringList texts;
        for (const QByteArray &bytes : session.sent)
            texts << QString::fromUtf8(bytes);
        return texts;
    }

    View *view() const { return session.frontEnd->view(); }
    NodePointer node(int id) const { return view()->nodeById(id); }
    FWidget *controller(int id) const
    {
        auto *element = dynamic_cast<FormElement *>(node(id).get());
        return element ? element->controller() : nullptr;
    }
    WLineEdit *edit(int id) const
    {
        FWidget *own = controller(id);
        return own ? own->wLineEdit() : nullptr;
    }

    // The user types into a window that is on screen: its show passes are
    // over.
    bool shown() const
    {
        const View *own = view();
        return waitUntil([own] { return !own->showScheduler()->isBusy(); });
    }

    RecordingHost host;
    Session session;
    int orders_ = 0;
};

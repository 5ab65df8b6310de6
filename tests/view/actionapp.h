// One application with actions: the App fixture on a connection that
// records what the client sends and the interrupts it asks for.
#pragma once

#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/actions/localactionmanager.h"
#include "windowfixture.h"

#include <QStringList>

class RecordingConnection : public TimedConnection
{
public:
    bool sendCommand(const QString &eventText, bool, int, const QString &) override
    {
        sent << eventText;
        return true;
    }
    void sendInterrupt() override { ++interrupts; }
    bool canSend() const override { return true; }
    QStringList sent;
    int interrupts = 0;
};

struct ActionApp
{
    ActionApp()
    {
        view = new View(&connection);
        ui = NodePointer(new StyledRoot(view, {}));
        ui->setAttribute(aui::attr::name, QStringLiteral("orders"));
        ui->setAttribute(aui::attr::runtimeStatus, QStringLiteral("interactive"));
        ui->setDefaultAttributes();
        ui->creationDone();
        view->setUserInterface(ui);
        view->setRuntimeVersion(QStringLiteral("3.20.05"), 3.2);
    }
    ~ActionApp()
    {
        ui->removeFromTree();
        ui = nullptr;
        delete view.data();
    }
    ActionManager *actions() const { return view->actionManager(); }
    LocalActionManager *locals() const { return view->localActionManager(); }
    ControllerUI *queue() const { return view->controllerUI(); }

    // A node made as the parser makes it, with attributes, not yet built.
    NodePointer make(const NodePointer &parent, int id, const char16_t *tag,
                     const QList<QPair<const char *, QString>> &attributes = {})
    {
        NodePointer node(createNode(view, parent, id, QStringView(tag)));
        for (const auto &[name, value] : attributes)
            node->setAttribute(name, value);
        node->setDefaultAttributes();
        node->creationDone();
        return node;
    }
    NodePointer window(int id, const QString &name)
    {
        return make(ui, id, u"Window", {{aui::attr::name, name}});
    }
    NodePointer dialog(const NodePointer &parent, int id, bool active = true)
    {
        return make(parent, id, u"Dialog",
                    {{aui::attr::active, active ? QStringLiteral("1") : QStringLiteral("0")}});
    }
    NodePointer action(const NodePointer &parent, int id, const QString &name,
                       const QString &key = QString(), bool active = true)
    {
        QList<QPair<const char *, QString>> attributes{
            {aui::attr::name, name},
            {aui::attr::active, active ? QStringLiteral("1") : QStringLiteral("0")}};
        if (!key.isEmpty())
            attributes.append({aui::attr::acceleratorName, key});
        return make(parent, id, u"Action", attributes);
    }
    // The runtime makes a window current.
    void makeCurrent(int id)
    {
        const QString value = QString::number(id);
        ui->attributeChanged(aui::attr::currentWindow, value);
        ui->storeAttribute(aui::attr::currentWindow, value);
        ui->afterUpdateDone();
    }
    // Builds the subtree as the render pass does.
    static void build(const NodePointer &node)
    {
        node->updateHidden(false, true);
        node->buildView();
    }
    // The texts of the queued events, as they would be sent.
    QString flushed()
    {
        connection.sent.clear();
        queue()->flush();
        return connection.sent.join(QLatin1Char('|'));
    }

    RecordingConnection connection;
    QPointer<View> view;
    NodePointer ui;
};

// One application whose windows carry the presentation styles the test
// gives, with Dialogs and Menus built as the render pass builds them.
#pragma once

#include "actionapp.h"
#include "view/actions/actionframe.h"
#include "view/actions/nmenu.h"
#include "view/actions/nmenuaction.h"
#include "view/widget/wactionframe.h"
#include "view/widget/wbutton.h"

#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QTimer>

struct PanelApp : ActionApp
{
    NWindow *styledWindow(int id, const QString &name, const Styles &styles)
    {
        auto *node = new StyledWindow(view, ui, id, styles);
        node->setAttribute(aui::attr::name, name);
        node->setDefaultAttributes();
        node->creationDone();
        build(NodePointer(node));
        return node;
    }
    // A menu choice made as the parser makes it.
    NodePointer choice(const NodePointer &menu, int id, const QString &name,
                       const QString &text = QString(), bool hidden = false)
    {
        QList<QPair<const char *, QString>> attributes{{aui::attr::name, name},
                                                       {aui::attr::active, QStringLiteral("1")}};
        if (!text.isEmpty())
            attributes.append({aui::attr::text, text});
        if (hidden)
            attributes.append({aui::attr::hidden, QStringLiteral("1")});
        return make(menu, id, u"MenuAction", attributes);
    }
    NodePointer menu(const NodePointer &parent, int id, const QString &style, bool active = true)
    {
        QList<QPair<const char *, QString>> attributes{
            {aui::attr::active, active ? QStringLiteral("1") : QStringLiteral("0")}};
        if (!style.isNull())
            attributes.append({aui::attr::style, style});
        return make(parent, id, u"Menu", attributes);
    }
    // The runtime changes an attribute of a built node.
    static void change(const NodePointer &node, const char *name, const QString &value)
    {
        node->attributeChanged(name, value);
        node->storeAttribute(name, value);
        node->afterUpdateDone();
    }
    void refresh() { actions()->refreshActionViews(); }
    // Everything sent so far, the queue flushed first, kept for the next
    // look (for polling).
    QString sentSoFar()
    {
        queue()->flush();
        return connection.sent.join(QLatin1Char('|'));
    }
    // Everything sent so far, the queue flushed first.
    QString taken()
    {
        queue()->flush();
        const QString all = connection.sent.join(QLatin1Char('|'));
        connection.sent.clear();
        return all;
    }
    static WActionFrameWidget *strip(NWindow *window)
    {
        return window->actionPanel() ? window->actionPanel()->panelWidget() : nullptr;
    }
    static QStringList names(const QList<NodePointer> &nodes)
    {
        QStringList out;
        for (const NodePointer &node : nodes)
            out << node->getName();
        return out;
    }
    // Names of the buttons in the strip's container, in layout order.
    static QStringList buttonOrder(WActionFrameWidget *panel)
    {
        QStringList out;
        QLayout *layout = panel->buttonContainer()->layout();
        for (int i = 0; i < layout->count(); ++i) {
            if (auto *button = qobject_cast<WButton *>(layout->itemAt(i)->widget()))
                out << button->getOwnerNode()->getName();
        }
        return out;
    }
};

// Runs answer on the next pop-up menu that opens, from inside its loop.
inline void onNextPopup(std::function<void(QMenu *)> answer)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(menu);
        }
    });
    timer->start(10);
}

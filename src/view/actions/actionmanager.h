// The actions of one application: action nodes by name and by accelerator,
// the nodes that trigger actions by name (buttons, toolbar items, ...), and
// what a gesture that names an action performs.
#pragma once

#include "view/core/node.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

class QMenu;
class View;

class ActionManager : public QObject
{
    Q_OBJECT

public:
    explicit ActionManager(View *view);
    ~ActionManager() override;

    View *view() const { return m_View.data(); }

    // --- filing ---
    // Files an action under its four accelerators and, when named, its name.
    void registerAction(const ActionNodePointer &action);
    // Unfiles the action everywhere it stands.
    void removeAction(const ActionNodePointer &action);
    // An accelerator of the action (slot 1 to 4) is about to change.
    void changeAccelerator(const ActionNodePointer &action, const QString &newName, int slot);
    // Nodes that trigger an action by their identifier name, filed by window.
    void registerActionView(const NodePointer &node);
    void unregisterActionView(const NodePointer &node);

    // --- resolution ---
    // The newest action of the name whose window is none or the given one
    // (any window when the given one is null).
    ActionNodePointer findAction(const QString &name, const NodePointer &window) const;
    // The newest performable action bound to a canonical key name in the
    // window (or in none); acceleratorName wins over acceleratorName2, ...
    ActionNodePointer findActionByAccelerator(const QString &name, const NodePointer &window) const;

    // --- performing ---
    // A gesture on a trigger (button, menu entry, ...) names an action.
    void performAction(const NodePointer &trigger, const QString &name = QString());
    // Test automation names an action of the front window.
    void performActionByName(const QString &name);
    // The node of the latest perform; the next action event takes it.
    NodePointer takeLastTrigger();
    const NodePointer &lastTrigger() const { return m_LastTrigger; }
    void setLastTrigger(const NodePointer &trigger) { m_LastTrigger = trigger; }

    // --- render pass ---
    void updateViewActiveStates();
    void refreshActionViews();
    // Adds the application's entries to a widget's context menu.
    void populateContextMenu(QMenu *menu);

    // --- what is filed (debugging tools, tests) ---
    const QList<ActionNodePointer> &actions() const { return m_Actions; }
    const QList<NodePointer> &actionViews() const { return m_ActionViews; }
    QList<ActionNodePointer> actionsByAccelerator(int slot, const QString &key) const;
    QList<NodePointer> actionViewsByKey(const QString &key) const
    {
        return m_ActionViewsByKey.value(key);
    }
    // Window id, "." and the identifier name; "0" for no window.
    static QString actionViewKey(const NodePointer &node);

signals:
    void actionAdded(ActionNodePointer action);

private:
    // The front window of the UserInterface, null when none or removed.
    NodePointer frontWindow() const;
    static bool parentLacksOrIsActive(const NodePointer &node);
    static bool parentDeclaresAndIsActive(const NodePointer &node);

    QPointer<View> m_View;
    QList<NodePointer> m_ActionViews;
    QHash<QString, QList<NodePointer>> m_ActionViewsByKey;
    QHash<QString, QList<ActionNodePointer>> m_ActionsByName;
    QList<ActionNodePointer> m_Actions;
    std::array<QHash<QString, QList<ActionNodePointer>>, 4> m_ActionsByAccelerator;
    NodePointer m_LastTrigger;
};

// View class of the "Message" element.
#pragma once

#include "view/aui/auimessage.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/nodes/statusbar.h"
#include "view/styles/styleregistry.h"

#include <utility>

class NMessage : public AuiMessage
{
public:
    NMessage(View *view, const NodePointer &parent, int id)
        : AuiMessage(view, parent, id)
    {}

    // The node that shows the message now (a window, or the UserInterface
    // whose status bar shows it); null while it is not shown.
    const NodePointer &displayTarget() const { return m_displayTarget; }
    void setDisplayTarget(const NodePointer &target) { m_displayTarget = target; }

    // A new message waits in the View's list of its kind for the next pass.
    void setDefaultAttributes() override
    {
        AuiMessage::setDefaultAttributes();
        if (View *owner = view())
            owner->registerMessageNode(NodePointer(this));
    }

    // After each update the message waits once more, in the list of its
    // current kind, for the next pass.
    void afterUpdateDone() override
    {
        AuiMessage::afterUpdateDone();
        if (View *owner = view()) {
            const NodePointer self(this);
            owner->unregisterMessageNode(self);
            owner->registerMessageNode(self);
        }
    }

    // Messages are styled in the "message" or, for errors, the "error"
    // pseudo-state; the "*" styles answer when they match a larger state.
    void styleAttribute(QString &value, int attribute, int *state) override
    {
        const StyleRegistry *registry = view() ? view()->styleRegistry() : nullptr;
        if (!registry || !registry->isAttributeUsed(attribute)) {
            value = QString();
            return;
        }
        QString type;
        getAttribute(type, aui::attr::type);
        int pseudoState = type == QLatin1String("error") ? StyleState::error : StyleState::message;
        if (state) {
            if (*state == -1)
                *state = pseudoState;
            else
                pseudoState = *state;
        }
        int matched = -1;
        value = registry->lookup(attribute, tag(), styleName(), pseudoState, &matched);
        if (matched == pseudoState)
            return;
        if (matched < 0)
            value = QString();
        int starMatched = -1;
        const QString star = registry->lookupUniversal(attribute, pseudoState, &starMatched);
        if (starMatched > matched)
            value = star;
    }

    // A message drawn on the cells of a traditional window takes the
    // fixed-pitch font; one that a status bar shows keeps the proportional one.
    bool isCompatRendered() const override
    {
        View *owner = view();
        const auto *root =
            owner ? dynamic_cast<const NUserInterface *>(owner->userInterfaceNode().get())
                  : nullptr;
        if (!root || !root->isTraditionalMode())
            return false;
        for (NodePointer n = parentNode(); n; n = n->parentNode()) {
            if (auto *window = dynamic_cast<const NWindow *>(n.get()))
                return window->isCompatWindow() && !window->statusBar();
        }
        return !owner->statusBar();
    }

    // What the message showed is cleared, unless the whole application is
    // ending anyway.
    void removing() override
    {
        const NodePointer target = std::exchange(m_displayTarget, nullptr);
        View *owner = view();
        const NodePointer root = owner ? owner->userInterfaceNode() : NodePointer();
        if (target && owner && !owner->isStopped() && !owner->isTerminating() && root &&
            !root->flags().removed) {
            QString type;
            getAttribute(type, aui::attr::type);
            const bool error = type == QLatin1String("error");
            storeAttribute(aui::attr::text, QString());
            if (auto *window = dynamic_cast<NWindow *>(target.get())) {
                if (error)
                    window->showErrorLine(NodePointer(this));
                else
                    window->showMessageLine(NodePointer(this));
            } else if (!target->flags().removed) {
                if (StatusBar *bar = owner->statusBar()) {
                    bar->showErrorMessage(QString());
                    bar->updateMessageLabel(NodePointer(this), StatusBar::MessageLabel);
                }
            }
        }
        AuiMessage::removing();
    }

private:
    NodePointer m_displayTarget;
};

// View class of the "LocalAction" element: an action that the client
// performs itself, made by the LocalActionManager with a negative id.
#pragma once

#include "view/aui/auilocalaction.h"

class NLocalAction : public AuiLocalAction
{
public:
    NLocalAction(View *view, const NodePointer &parent, int id)
        : AuiLocalAction(view, parent, id)
    {}

    // The key that an ActionDefault gave, upper case; null when none.
    const QString &defaultAccelerator() const { return m_defaultAccelerator; }

    // Recomputes "active" and "_Checked" for the focused node.
    void updateAvailability(bool selection);
    // The part of the name after its last ".".
    QString baseName() const;

    void removing() override;
    void createView() override;
    bool perform() override;
    ActionFrame *actionPanel() override;

private:
    NodePointer currentNode() const;
    void store(const char *name, bool on);
    void copyInterruptKey();
    // The row and select-all names on a Table target; false when the name
    // or the target is not one of theirs.
    bool updateRowAvailability(const QString &base);
    bool performRowAction(const QString &base);
    NodePointer rowTarget() const;

    QString m_defaultAccelerator;
};

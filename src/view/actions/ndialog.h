// View class of the "Dialog" element: the actions of one interactive
// statement. While active it lends the window's action panel to its actions
// and runs its timer actions.
#pragma once

#include "view/actions/qareadycheck.h"
#include "view/aui/auidialog.h"

class NDialog : public AuiDialog
{
public:
    NDialog(View *view, const NodePointer &parent, int id);
    ~NDialog() override;
    // Never drawn in the traditional mode's fixed-pitch font.
    bool isCompatRendered() const override { return false; }

    const QaReadyCheck &qaReady() const { return m_qaReady; }

    // Node
    void removing() override;
    void setDefaultAttributes() override;
    void attributeChanged(const char *name, const QString &value) override;
    void createView() override;
    QFont inheritedFont() override;
    void afterChildrenBuilt() override;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QaReadyCheck m_qaReady;
};

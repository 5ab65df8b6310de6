#include "view/nwindow.h"

#include "common/monotonicclock.h"
#include "view/auivocabulary.h"
#include "view/nuserinterface.h"
#include "view/view.h"

#include <QWidget>

NWindow::NWindow(View *view, const NodePointer &parent, int id)
    : AuiWindow(view, parent, id)
    , m_creationTime(MonotonicClock::nowMsecs())
{}

void NWindow::creationDone()
{
    AuiWindow::creationDone();
    if (auto *ui = dynamic_cast<NUserInterface *>(parentNode().get()))
        ui->addWindow(NodePointer(this));
}

void NWindow::removing()
{
    if (auto *ui = dynamic_cast<NUserInterface *>(parentNode().get()))
        ui->removeWindow(NodePointer(this));
    AuiWindow::removing();
}

void NWindow::activate()
{
    View *owner = view();
    if (!owner)
        return;
    const NodePointer &root = owner->userInterfaceNode();
    auto *ui = dynamic_cast<NUserInterface *>(root.get());
    if (!ui)
        return;
    QString type;
    ui->getAttribute(type, aui::attr::type);
    if (type == QLatin1String("container") || type == QLatin1String("qa_remote_controller"))
        return;
    const NodePointer current = ui->currentWindow();
    QWidget *widget = current ? current->widget() : nullptr;
    if (!widget)
        return;
    widget->raise();
    widget->activateWindow();
}

void NWindow::applyPendingFocus()
{
    View *owner = view();
    if (const NodePointer focus = owner ? owner->focusNode() : NodePointer())
        focus->takeFocus();
}

#include "view/compat/nwindowprivate.h"

#include "common/widgetutils.h"
#include "view/actions/nmenu.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"

#include <QApplication>
#include <QColor>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

NWindowPrivate::NWindowPrivate(NWindow *window)
    : CompatNodePrivate(NodePointer(window))
    , m_window(window)
{}

NWindowPrivate::~NWindowPrivate() = default;

void NWindowPrivate::applyColors(const QColor &foreground, const QColor &background)
{
    m_window->Node::applyColors(foreground, background);
}

void NWindowPrivate::applyPixmap(const QPixmap &pixmap)
{
    if (QWidget *widget = m_window->widget())
        setBackgroundPixmap(widget, pixmap);
}

bool NWindowPrivate::isTabbed() const
{
    return false;
}

QString NWindowPrivate::settingsPrefix() const
{
    return QString();
}

void NWindowPrivate::insertFormWidget(QWidget *) {}

void NWindowPrivate::expansionFlags(bool *, bool *) {}

void NWindowPrivate::applyFont(QWidget *) {}

void NWindowPrivate::activate()
{
    View *view = m_window->view();
    if (!view || view->mdiMode() == View::MdiContainer || view->mdiMode() == View::QaRemote)
        return;
    // A message box keeps the focus it has.
    QWidget *focus = QApplication::focusWidget();
    if (focus && qobject_cast<QMessageBox *>(focus->window()))
        return;
    auto *ui = dynamic_cast<NUserInterface *>(view->userInterfaceNode().get());
    if (!ui)
        return;
    const NodePointer current = ui->currentWindow();
    if (!current || current->flags().beingRemoved)
        return;
    auto *currentWindow = dynamic_cast<NWindow *>(current.get());

    // A window with an active menu leaves the raising to the menu, unless the
    // menu is shown as an action panel; a front call's own dialog stays on top.
    const NodePointer menuNode = m_window->activeMenu();
    auto *menu = dynamic_cast<NMenu *>(menuNode.get());
    const bool panel = menu && menu->usesActionPanel();
    if ((!menuNode || panel) && !ui->isFrontCallDialogOpen()) {
        QWidget *widget = current->widget();
        if (widget && currentWindow && currentWindow->isMdiChild() && widget->parentWidget())
            widget = widget->parentWidget();
        if (widget) {
            // A field of this MDI window already has the focus: nothing moves.
            if (focus && m_window->isMdiChild() && !focus->objectName().isEmpty() &&
                widget->findChild<QWidget *>(focus->objectName()))
                return;
            if (widget->isHidden())
                widget->show();
            if (widget->isMinimized()) {
                if (QWidget *root = ui->widget())
                    setWidgetFocus(root, Qt::ShortcutFocusReason, __FILE__, __LINE__);
            } else {
                QWidget *raised = panel && menu->widget() ? menu->widget() : widget;
                m_window->raiseAndActivate(raised, raised);
                if (m_window->isMdiChild())
                    setWidgetFocus(raised, Qt::ActiveWindowFocusReason, __FILE__, __LINE__);
            }
        }
    }

    const NodePointer &startMenu = view->startMenu();
    QWidget *startMenuWidget = startMenu ? startMenu->widget() : nullptr;
    if (startMenuWidget && startMenuWidget->hasFocus()) {
        setWidgetFocus(startMenuWidget, Qt::ShortcutFocusReason, __FILE__, __LINE__);
        return;
    }
    const NodePointer target =
        view->currentNode() ? view->currentNode() : view->userInterfaceNode();
    if (target)
        target->takeFocus();
}

void NWindowPrivate::showMessageLine(const NodePointer &) {}

void NWindowPrivate::showErrorLine(const NodePointer &) {}

void NWindowPrivate::showCommentLine(const NodePointer &, const QString &) {}

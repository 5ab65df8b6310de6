// Focus requests, display-array keys, debug clicks and accessible texts of a
// node.
#include "view/core/node.h"

#include "common/logmessage.h"
#include "connection/connectionhost.h"
#include "controller/controllerui.h"
#include "view/actions/localactionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/debugtools.h"
#include "view/core/view.h"
#include "view/core/viewconstants.h"
#include "view/core/widgetfocus.h"
#include "view/nodes/nwindow.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

QLatin1String fileName(const char *path)
{
    const QLatin1String full(path);
    return full.sliced(full.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isRightPress(const QMouseEvent *event)
{
    return event && event->type() == QEvent::MouseButtonPress && event->button() == Qt::RightButton;
}

// Qt follows a right press (or its release, where menus open on release)
// with a context-menu event, whether or not the press was taken: a debug
// gesture takes that menu too, or the field's own menu would open beside
// the debugging window.
class GestureMenuFilter : public QObject
{
public:
    // Installed while the press is delivered, so it sees only what follows.
    static void takeNextMenu()
    {
        if (!s_active) {
            s_active = new GestureMenuFilter;
            QCoreApplication::instance()->installEventFilter(s_active);
        }
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ContextMenu:
            if (static_cast<QContextMenuEvent *>(event)->reason() != QContextMenuEvent::Mouse)
                break;
            event->accept();
            finish();
            return true;
        case QEvent::MouseButtonRelease:
            // A menu that comes with the release is sent before this runs.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
                QTimer::singleShot(0, this, &GestureMenuFilter::finish);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The gesture ended unseen: the next one is the user's own.
            finish();
            break;
        default:
            break;
        }
        return false;
    }

private:
    GestureMenuFilter()
        : QObject(QCoreApplication::instance())
    {}

    void finish()
    {
        if (s_active != this)
            return;
        s_active = nullptr;
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }

    static GestureMenuFilter *s_active;
};

GestureMenuFilter *GestureMenuFilter::s_active = nullptr;

// Without the debugging tools the press stays an ordinary right click.
bool openWidgetTreeView(View *view, QWidget *widget, QMouseEvent *event)
{
    if (!DebugTools::instance())
        return false;
    event->accept();
    GestureMenuFilter::takeNextMenu();
    view->showWidgetTreeView(widget);
    return true;
}

} // namespace

void Node::takeFocus()
{
    // The test-automation remote control never takes the focus from the
    // applications it drives.
    if (!m_view || m_view->mdiMode() == View::QaRemote)
        return;
    const NodePointer enclosing = window();
    const auto *windowNode = dynamic_cast<const NWindow *>(enclosing.get());
    QWidget *windowWidget = enclosing ? enclosing->widget() : nullptr;
    // The MDI sub-window that holds the window comes to the front.
    if (windowNode && windowNode->isMdiChild() && windowWidget && windowWidget->parentWidget())
        windowWidget->parentWidget()->raise();

    QWidget *target = nullptr;
    if (QWidget *own = widget()) {
        if (!own->hasFocus()) {
            own->setEnabled(true);
            target = own;
        }
    } else {
        const NodePointer &root = m_view->userInterfaceNode();
        QWidget *fallback = windowWidget ? windowWidget : root ? root->widget() : nullptr;
        if (fallback && !fallback->hasFocus())
            target = fallback;
    }
    if (!target) {
        m_view->setFocusTaken(false);
        return;
    }
    if (LocalActionManager *actions = m_view->localActionManager())
        actions->setFocusNode(NodePointer(this));
    setWidgetFocus(target, Qt::ShortcutFocusReason, __FILE__, __LINE__);
    m_view->setFocusTaken(target->hasFocus());
}

void Node::updateLocalActions()
{
    if (m_view && m_view->localActionManager())
        m_view->localActionManager()->setFocusNode(NodePointer(this));
}

bool Node::forwardDisplayArrayKey(QKeyEvent *event)
{
    if (!event || !m_view || !m_view->controllerUI())
        return false;
    if (effectiveDialogType() != aui::val::DisplayArray)
        return false;
    const QString text = event->text();
    if (text.size() != 1)
        return false;
    m_view->controllerUI()->addKeyEvent(text, -1);
    return true;
}

bool Node::handleDebugClick(QWidget *widget, QMouseEvent *event)
{
    if (!isRightPress(event) || !m_view)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return openWidgetTreeView(m_view, widget, event);
    if (modifiers != Qt::ControlModifier)
        return false;
    int nodeId = m_view->nodeIdOfWidget(widget);
    if (nodeId == -1 && m_id != 0)
        nodeId = m_view->nodeIdOfWidget(this->widget());
    if (nodeId == -1 || !DebugTools::instance())
        return false;
    event->accept();
    GestureMenuFilter::takeNextMenu();
    m_view->showModelTreeViewer(nodeId);
    return true;
}

bool Node::handleWidgetDebugClick(QWidget *widget, QMouseEvent *event)
{
    if (!isRightPress(event))
        return false;
    View *view = View::ofWidget(widget);
    if (!view)
        return false;
    if (event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
        return openWidgetTreeView(view, widget, event);
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (const NodePointer node = view->nodeOfWidget(w))
            return node->handleDebugClick(w, event);
    }
    return false;
}

void Node::updateAccessibility()
{
    QWidget *w = widget();
    if (!w)
        return;
    // Never the value: a password field must not be read out.
    const QString comment = hasComment() ? getComment() : QString();
    const QString text = hasText() ? getText() : QString();
    const QString description = comment.isEmpty() ? ViewText::oneSpace : comment;
    const QString name = text.isEmpty() ? description : text;

    QString trace = QStringLiteral(" %1:%2 - %3")
                        .arg(fileName(__FILE__), QString::number(__LINE__), w->objectName());
    if (!name.isEmpty())
        trace += QStringLiteral(" - accessibleName: '%1'").arg(name);
    if (!description.isEmpty())
        trace += QStringLiteral(" - accessibleDescription: '%1'").arg(description);
    // Identifier -1: the debug console shows it, the session log never does.
    ConnectionHost::instance()->writeLog(
        LogMessage(LogMessage::Accessibility, LogMessage::Lowest, QStringLiteral("-1"), trace));

    w->setAccessibleName(name);
    w->setAccessibleDescription(description);
}

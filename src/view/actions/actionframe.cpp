#include "view/actions/actionframe.h"

#include "common/textutils.h"
#include "common/timermanager.h"
#include "connection/connectionhost.h"
#include "view/actions/actionmanager.h"
#include "view/actions/actionnode.h"
#include "view/actions/nmenuaction.h"
#include "view/actions/nstartmenu.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wactionframe.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimerEvent>

namespace {

TimerManager *timersOf(const View *view)
{
    return view ? view->timerManager() : nullptr;
}

QString styleOf(const NodePointer &node, int attribute)
{
    QString value;
    if (node)
        node->styleAttribute(value, attribute, nullptr);
    return value;
}

int alignmentFromText(const QString &text)
{
    if (text == QLatin1String("right"))
        return 2;
    if (text == QLatin1String("center"))
        return 1;
    return 0;
}

int decorationFromText(const QString &text)
{
    if (text == QLatin1String("dockable"))
        return WActionFrameWidget::DecorationDockable;
    if (isTrueString(text))
        return WActionFrameWidget::DecorationYes;
    if (isFalseString(text))
        return WActionFrameWidget::DecorationNo;
    return WActionFrameWidget::DecorationDefault;
}

Qt::DockWidgetArea areaFromText(const QString &text)
{
    if (text == QLatin1String("left"))
        return Qt::LeftDockWidgetArea;
    if (text == QLatin1String("bottom"))
        return Qt::BottomDockWidgetArea;
    if (text == QLatin1String("top"))
        return Qt::TopDockWidgetArea;
    if (isFalseString(text))
        return Qt::NoDockWidgetArea;
    return Qt::RightDockWidgetArea;
}

NUserInterface *userInterfaceOf(const View *view)
{
    return view ? dynamic_cast<NUserInterface *>(view->userInterfaceNode().get()) : nullptr;
}

bool isHotKeyChoice(const NodePointer &action)
{
    const auto *choice = dynamic_cast<const NMenuAction *>(action.get());
    return choice && choice->isInActionPanel();
}

} // namespace

ActionFrame::ActionFrame(View *view, QMainWindow *mainWindow, int area, bool buttonTextsShown,
                         Qt::Alignment alignment, const QString &spacing)
    : QObject(mainWindow) // goes with its window should nobody release it first
    , m_View(view)
    , m_mainWindow(mainWindow)
    , m_menuAlignment(alignment)
    , m_dialogAlignment(alignment)
    , m_area(area)
    , m_spacing(spacing)
{
    if (!mainWindow)
        return;
    m_dock = new WActionFrame(view, mainWindow->objectName() + QLatin1String("_ActionFrame"),
                              mainWindow, buttonTextsShown, alignment, spacing);
    m_panel = m_dock->panel();
    m_dock->installEventFilter(this);
    mainWindow->addDockWidget(Qt::DockWidgetArea(area), m_dock);
    // The main window tells the dock its place only once it is laid out.
    if (m_panel->dockArea() == -1)
        m_panel->on_dockLocationChanged(mainWindow->dockWidgetArea(m_dock));
    connect(m_panel, &WActionFrameWidget::previousClicked, this, &ActionFrame::goPrevious);
    connect(m_panel, &WActionFrameWidget::nextClicked, this, &ActionFrame::goNext);
    connect(m_panel, &WActionFrameWidget::wheelUpDown, this, &ActionFrame::wheelUpDown);
    if (view)
        connect(view, &View::nodeDeleted, this, &ActionFrame::release);
}

ActionFrame::~ActionFrame()
{
    TimerManager::stopTimer(timersOf(m_View), m_resetTimer);
    m_Owner = nullptr;
    m_Current = nullptr;
    delete m_dock.data();
}

WActionFrameWidget *ActionFrame::panelWidget() const
{
    return m_panel.data();
}

QDockWidget *ActionFrame::dockWidget() const
{
    return m_dock.data();
}

bool ActionFrame::buttonTextsShown() const
{
    return m_panel && m_panel->textsShown();
}

void ActionFrame::dropOwner()
{
    if (m_dock)
        m_dock->setWindowTitle(QString());
    if (m_panel)
        m_panel->setTitle(QString());
    m_Owner = nullptr;
}

NodePointer ActionFrame::parentWindow() const
{
    return m_Owner ? m_Owner->window() : NodePointer();
}

// --- owner and style ---

void ActionFrame::applyStyle(const NodePointer &owner, const QString &title)
{
    if (owner == m_Owner)
        return;
    clearActions();
    m_Owner = owner;
    if (!owner || !m_panel)
        return;

    View *view = m_View.data();
    NUserInterface *root = userInterfaceOf(view);
    NodePointer source;
    if (root && owner.get() == root) {
        source = owner;
    } else {
        source = owner->window();
        auto *host = dynamic_cast<NWindow *>(source.get());
        if (root && root->isTraditionalMode() && (!host || host->isCompatWindow()))
            source = view->userInterfaceNode();
    }

    if (m_dock)
        m_dock->setWindowTitle(title);
    m_panel->setTitle(title);

    const bool menu = owner->tag() == aui::tag::Menu;
    namespace SA = StyleAttribute;
    m_panel->setAlign(
        alignmentFromText(styleOf(source, menu ? SA::ringMenuHAlign : SA::actionPanelHAlign)));
    m_panel->setInitialExpand(isTrueString(
        styleOf(source, menu ? SA::ringMenuInitialExpand : SA::actionPanelInitialExpand)));
    m_panel->setRingMenu(menu);
    m_panel->setWrap(
        !isFalseString(styleOf(source, menu ? SA::ringMenuScroll : SA::actionPanelScroll)));
    m_panel->setPageSteps(
        styleOf(source, menu ? SA::ringMenuScrollStep : SA::actionPanelScrollStep) ==
        QLatin1String("page"));

    if (!m_dock)
        return;
    const int decoration = decorationFromText(
        styleOf(source, menu ? SA::ringMenuDecoration : SA::actionPanelDecoration));
    const bool floatable = m_dock->features().testFlag(QDockWidget::DockWidgetFloatable);
    if (floatable && decoration != WActionFrameWidget::DecorationDockable) {
        m_dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        m_dock->setTitleBarWidget(m_dock->emptyTitle());
    } else if (!floatable && decoration == WActionFrameWidget::DecorationDockable) {
        m_dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        m_dock->setTitleBarWidget(nullptr);
    }
    const bool changed = m_panel->decoration() != decoration;
    m_panel->setDecoration(decoration);
    const Qt::DockWidgetArea area =
        m_mainWindow ? m_mainWindow->dockWidgetArea(m_dock) : Qt::DockWidgetArea(m_area);
    m_panel->on_dockLocationChanged(area, changed);
}

void ActionFrame::release(const NodePointer &node)
{
    if (node && node == m_Owner)
        dropOwner();
}

void ActionFrame::clearActions()
{
    if (m_Owner) {
        const QList<NodePointer> children = m_Owner->childNodes();
        for (qsizetype i = children.size() - 1; i >= 0; --i) {
            const char *tag = children.at(i)->tag();
            if (tag != aui::tag::Action && tag != aui::tag::LocalAction &&
                tag != aui::tag::MenuAction)
                continue;
            if (auto *action = dynamic_cast<ActionNode *>(children.at(i).get()))
                action->releaseActionView();
        }
    } else if (m_panel) {
        m_panel->clearActions();
    }
    m_Current = nullptr;
}

void ActionFrame::setButtonSpacing(int spacing)
{
    if (m_panel)
        m_panel->setButtonSpacing(spacing);
}

// --- scrolling ---

void ActionFrame::scrollStep(bool forward)
{
    if (!m_panel || !m_panel->hasVisibleActiveAction())
        return;
    m_panel->scrollTo(m_panel->ensureActionVisible(forward, -1));
}

void ActionFrame::goPrevious()
{
    scrollStep(false);
}

void ActionFrame::goNext()
{
    scrollStep(true);
}

void ActionFrame::wheelUpDown(int delta)
{
    if (delta != 0)
        scrollStep(delta > 0);
}

void ActionFrame::selectPrevious(bool moveFocus)
{
    select(false, moveFocus);
}

void ActionFrame::selectNext(bool moveFocus)
{
    select(true, moveFocus);
}

void ActionFrame::select(bool forward, bool moveFocus)
{
    if (!m_panel)
        return;
    const NodePointer noted = m_panel->actionAt(m_panel->currentIndex());
    if (!m_panel->hasVisibleActiveAction())
        return;
    if (!moveFocus) {
        scrollStep(forward);
        return;
    }
    const int current = m_panel->currentIndex();
    const int found =
        forward ? m_panel->nextActiveIndex(current + 1) : m_panel->previousActiveIndex(current - 1);
    // Stepping stops at the ends: a search that wrapped does not count.
    const bool ahead = forward ? found > current : (found < current || current < 0);
    if (found >= 0 && found != current && ahead && found < m_panel->actions().size())
        m_panel->setCurrentIndex(found);
    m_panel->scrollTo(m_panel->ensureActionVisible(forward, m_panel->currentIndex()));
    const NodePointer now = m_panel->actionAt(m_panel->currentIndex());
    if (now != noted)
        setCurrentAction(now);
}

// --- current action and focus ---

bool ActionFrame::isFocusWidgetActive(QWidget *widget)
{
    if (!widget)
        return true;
    if (!widget->inherits("WLabel") && !widget->inherits("WDateTimePicker") &&
        !widget->inherits("WLineEdit") && !widget->inherits("WTextEdit"))
        return true;
    View *view = View::ofWidget(widget);
    const NodePointer node = view ? view->nodeOfWidget(widget) : NodePointer();
    return node && !node->flags().removed && node->getActive();
}

bool ActionFrame::mayTakeFocus(QWidget *button) const
{
    View *view = m_View.data();
    NUserInterface *root = userInterfaceOf(view);
    const NodePointer front = root ? root->currentWindowNode() : NodePointer();
    auto *frontWindow = dynamic_cast<NWindow *>(front.get());
    QWidget *outer = frontWindow ? frontWindow->outerWidget() : nullptr;
    if (view->mdiMode() == View::MdiContainer) {
        QWidget *focus = QApplication::focusWidget();
        const bool elsewhere = focus && focus != (root ? root->widget() : nullptr) &&
                               focus != outer && focus->parentWidget() != button->parentWidget() &&
                               isFocusWidgetActive(focus);
        return !elsewhere;
    }
    if (view->mdiMode() == View::MdiChild && frontWindow &&
        frontWindow->style(StyleAttribute::windowType) != QLatin1String("modal")) {
        QWidget *subWindow = outer;
        if (frontWindow->isCompatWindow() && root && root->widget())
            subWindow = root->widget()->parentWidget();
        QMdiArea *area = nullptr;
        for (QWidget *up = subWindow ? subWindow->parentWidget() : nullptr; up && !area;
             up = up->parentWidget())
            area = qobject_cast<QMdiArea *>(up);
        if (!area)
            return true;
        QMdiSubWindow *active = area->activeSubWindow();
        return !active || active == subWindow;
    }
    return true;
}

void ActionFrame::focusCurrentButton()
{
    QWidget *button = m_Current ? m_Current->widget() : nullptr;
    if (!button || !m_panel)
        return;
    setWidgetFocus(button, Qt::ShortcutFocusReason, __FILE__, __LINE__);
    m_panel->scrollTo(m_panel->ensureActionVisible(true, m_panel->currentIndex()));
}

void ActionFrame::setCurrentAction(const NodePointer &action)
{
    View *view = m_View.data();
    if (!m_panel || !view)
        return;
    if (action != m_Current && !isHotKeyChoice(action)) {
        m_panel->setCurrentAction(action);
        m_Current = m_panel->actionAt(m_panel->currentIndex());
    }
    QWidget *button = m_Current ? m_Current->widget() : nullptr;
    if (m_Current && !m_Current->isHidden() && m_Current->getActive() && button) {
        const NodePointer &focusNode = view->currentNode();
        const char *tag = focusNode ? focusNode->tag() : nullptr;
        if ((tag == aui::tag::Action || tag == aui::tag::MenuAction) && mayTakeFocus(button))
            focusCurrentButton();
        return;
    }
    if (m_Current && !m_Current->getActive()) {
        selectPrevious(true);
        return;
    }
    if (view->mdiMode() == View::MdiChild && action) {
        NUserInterface *root = userInterfaceOf(view);
        if (const NodePointer front = root ? root->currentWindowNode() : NodePointer())
            front->takeFocus();
    }
}

void ActionFrame::updateFocus()
{
    if (!m_Owner || !m_Owner->getActive() || !m_panel)
        return;
    if (!m_Current) {
        setCurrentAction(m_panel->actionAt(m_panel->currentIndex()));
    } else {
        QWidget *button = m_Current->widget();
        if (button != QApplication::focusWidget())
            setCurrentAction(m_Current);
    }
}

void ActionFrame::restoreFocus()
{
    QWidget *button = m_Current ? m_Current->widget() : nullptr;
    if (!button)
        return;
    // The user works in the start-menu tree: the focus stays there.
    if (View *own = m_View.data()) {
        if (auto *startMenu = dynamic_cast<NStartMenu *>(own->startMenu().get());
            startMenu && startMenu->treeHasFocus())
            return;
    }
    if (button->isHidden()) {
        setCurrentAction(m_Current);
        return;
    }
    if (m_Current->tag() != aui::tag::Action && m_Current->getActive()) {
        setWidgetFocus(button, Qt::ShortcutFocusReason, __FILE__, __LINE__);
        return;
    }
    View *view = m_View.data();
    if (!view)
        return;
    const NodePointer target =
        view->currentNode() ? view->currentNode() : view->userInterfaceNode();
    if (target)
        target->takeFocus();
}

// --- context menu and reset ---

bool ActionFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ContextMenu || !m_panel)
        return QObject::eventFilter(watched, event);
    View *view = m_View.data();
    auto *request = static_cast<QContextMenuEvent *>(event);
    QPointer<QMenu> menu = new QMenu(m_panel);
    if (view) {
        view->actionManager()->populateContextMenu(menu);
        if (!menu->isEmpty())
            menu->addSeparator();
    }
    QAction *texts = menu->addAction(tr("Enable Text"));
    texts->setCheckable(true);
    texts->setChecked(m_panel->textsShown());
    connect(texts, &QAction::triggered, m_panel.data(), &WActionFrameWidget::switchTextVisibility);
    QAction *reset = menu->addAction(tr("Reset to Defaults"));
    connect(reset, &QAction::triggered, this, &ActionFrame::resetToDefaults);
    auto *widget = qobject_cast<QWidget *>(watched);
    const QPoint position = request->reason() == QContextMenuEvent::Keyboard && widget
                                ? widget->mapToGlobal(QPoint(10, 10))
                                : QCursor::pos();
    if (!view || view->isEnded() || !view->userInterfaceNode()) {
        if (ConnectionHost *host = ConnectionHost::instance())
            host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"), "eventFilter",
                          __FILE__, __LINE__, -2);
    } else {
        view->execPopupMenu(menu, position);
    }
    delete menu.data();
    return true;
}

void ActionFrame::resetToDefaults()
{
    if (!m_Owner || !parentWindow() || !m_dock)
        return;
    // The traditional mode's panels and an MDI container's shared ones belong
    // to the UserInterface, whose widget holds their dock.
    Node *root = m_View ? m_View->userInterfaceNode().get() : nullptr;
    auto *ui = dynamic_cast<NUserInterface *>(root);
    auto *host = dynamic_cast<NWindow *>(parentWindow().get());
    Node *source = nullptr;
    int attribute = StyleAttribute::actionPanelPosition;
    if (ui && ui->actionPanel() == this) {
        source = ui;
    } else if (ui && ui->ringMenu() == this) {
        source = ui;
        attribute = StyleAttribute::ringMenuPosition;
    } else if (host && host->actionPanel() == this) {
        source = host;
    } else if (host && host->ringMenu() == this) {
        source = host;
        attribute = StyleAttribute::ringMenuPosition;
    } else {
        return;
    }
    QString position;
    source->styleAttribute(position, attribute, nullptr);
    auto *main = qobject_cast<QMainWindow *>(source->widget());
    if (!main)
        return;
    const Qt::DockWidgetArea area = areaFromText(position);
    m_dock->setFloating(false);
    main->removeDockWidget(m_dock);
    if (area != Qt::NoDockWidgetArea)
        main->addDockWidget(area, m_dock);
    m_dock->show();
    m_savedMaximum = m_dock->maximumSize();
    m_dock->setMaximumSize(m_dock->sizeHint());
    TimerManager *timers = timersOf(m_View);
    TimerManager::stopTimer(timers, m_resetTimer);
    m_resetTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
    if (m_panel && !m_panel->textsShown())
        m_panel->switchTextVisibility();
}

void ActionFrame::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_resetTimer || m_resetTimer == 0) {
        QObject::timerEvent(event);
        return;
    }
    TimerManager::stopTimer(timersOf(m_View), m_resetTimer);
    if (m_dock)
        m_dock->setMaximumSize(m_savedMaximum);
}

/*
 * Shows each window node as one tab and turns clicks on close buttons into close requests for the
 * controller. addWindow and removeWindow keep m_nodes, the tabs and, with page buttons,
 * m_closeButtons in the same order, so one index serves all three. A close click leaves the tab in
 * place until removeWindow is called for its node. Page buttons are children laid over the tab
 * bar, so they are placed again when tabs come or go, after a resize and, through a zero-delay
 * timer, after a tool button click.
 */
#include "view/widget/wtabbedmdi.h"

#include "common/logmessage.h"
#include "common/textutils.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wmainwindow.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QSizePolicy>
#include <QTabBar>

namespace {

// Padding on both sides of a label leaves room for the close button laid over the right end of the
// tab.
const QString fourBlanks = QStringLiteral("    ");

QString styleOf(const NodePointer &node, int attribute)
{
    QString value;
    if (node)
        node->styleAttribute(value, attribute, nullptr);
    return value;
}

QString nodeText(const NodePointer &node)
{
    QString text;
    node->getAttribute(text, aui::attr::text);
    if (text.isEmpty())
        node->getAttribute(text, aui::attr::name);
    return text;
}

} // namespace

WCloseTabButton::WCloseTabButton(bool closable, QWidget *parent)
    : QToolButton(parent)
    , m_closable(closable)
{
    // Filtering its own events lets the button see Enter and Leave before QToolButton does. A
    // button whose window may not be closed stays disabled under the mouse too.
    installEventFilter(this);
}

bool WCloseTabButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::Enter)
            setEnabled(m_closable);
        else if (event->type() == QEvent::Leave)
            setEnabled(false);
    }
    return QToolButton::eventFilter(watched, event);
}

int WTabbedMdi::closeMethodFromText(const QString &text)
{
    if (text == QLatin1String("both"))
        return CloseBoth;
    if (text == QLatin1String("none"))
        return CloseNone;
    if (text == QLatin1String("page"))
        return ClosePage;
    // Unknown or empty text falls back to the corner button. The comparison is case-sensitive, so
    // "Both" ends here as well.
    return CloseCorner;
}

WTabbedMdi::WTabbedMdi(View *view, QWidget *parent, const QString &name, int closeMethod)
    : WTabWidget(parent)
    , m_view(view)
    , m_closeMethod(closeMethod)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    tabBar()->setObjectName(name + QLatin1String("_TabBar"));
    if (cornerButton()) {
        auto *button = new QToolButton(this);
        button->setObjectName(name + QLatin1String("_CloseButton"));
        button->setIcon(QIcon(QStringLiteral(":/MOX/close.svg")));
        button->setAutoRaise(true);
        button->setEnabled(false);
        button->setAccessibleName(tr("Close"));
        QString trace = QStringLiteral(" %1:%2 - %3")
                            .arg(QStringLiteral("wtabbedmdi.cpp"))
                            .arg(__LINE__)
                            .arg(button->objectName());
        if (!button->accessibleName().isEmpty())
            trace += QStringLiteral(" - accessibleName: '%1'").arg(button->accessibleName());
        if (ConnectionHost *host = ConnectionHost::instance())
            host->writeLog(LogMessage(LogMessage::Accessibility, LogMessage::Lowest,
                                      QStringLiteral("-1"), trace));
        setCornerWidget(button, Qt::TopRightCorner);
        m_cornerButton = button;
        connect(this, &QTabWidget::currentChanged, this, &WTabbedMdi::tabChanged);
        connect(button, &QToolButton::clicked, this, &WTabbedMdi::closeClicked);
    }
    if (parent) {
        const QColor background = parent->palette().color(QPalette::Window);
        for (QWidget *child : findChildren<QWidget *>())
            setBackgroundColor(child, background);
    }
    // This picks up the tool buttons that exist now: the tab bar's scroll arrows, whose clicks
    // shift the tabs under the page buttons, and the corner button. Page buttons are created later
    // in addWindow and are not connected here.
    for (QToolButton *button : findChildren<QToolButton *>())
        connect(button, &QToolButton::clicked, this, &WTabbedMdi::on_PrevNext_Clicked);

    const NodePointer root = view ? view->userInterfaceNode() : NodePointer();
    if (isTrueString(styleOf(root, StyleAttribute::windowMenu)))
        createWindowMenu();
    tabBar()->installEventFilter(this);
    if (parent)
        parent->installEventFilter(this);
}

WTabbedMdi::~WTabbedMdi()
{
    if (m_view)
        TimerManager::stopTimer(m_view->timerManager(), m_updateTimer);
}

QString WTabbedMdi::label(const QString &text) const
{
    return pageButtons() ? fourBlanks + text + fourBlanks : text;
}

int WTabbedMdi::indexOfNode(const Node *node) const
{
    for (qsizetype i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes.at(i).get() == node)
            return int(i);
    }
    return -1;
}

void WTabbedMdi::addWindow(const NodePointer &node)
{
    QWidget *w = node ? node->widget() : nullptr;
    if (!w || indexOf(w) >= 0)
        return;
    w->setParent(this);
    // With Ignored the page's size hint has no say, and the page takes the space the container
    // has.
    w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    const int index = addTab(w, w->windowIcon(), label(nodeText(node)));
    if (pageButtons()) {
        auto *button = new WCloseTabButton(
            !isFalseString(styleOf(node, StyleAttribute::windowOptionClose)), tabBar());
        button->setObjectName(w->objectName() + QLatin1String("_CLOSE"));
        button->setFocusPolicy(Qt::NoFocus);
        button->setIcon(QIcon(QStringLiteral(":/MOX/close.svg")));
        button->setAutoRaise(true);
        button->setEnabled(false);
        m_closeButtons.append(button);
        button->show();
        connect(button, &QToolButton::clicked, this, &WTabbedMdi::closeTabClicked);
        placeCloseButton(index);
    }
    // The node must be in the list before setCurrentIndex, whose signal can run tabChanged with
    // this index.
    m_nodes.append(node);
    placeCloseButtons();
    setCurrentIndex(index);
    // QTabWidget makes a first tab current inside addTab, while m_nodes is still empty and
    // tabChanged returns early; setCurrentIndex(0) then emits nothing. The direct call covers that
    // case.
    tabChanged(index);
}

void WTabbedMdi::removeWindow(const NodePointer &node)
{
    const int index = indexOfNode(node.get());
    if (index < 0)
        return;
    // The lists shrink before removeTab, because that can emit currentChanged with an index
    // counted after the removal. With tabs A, B, C and B removed, index 1 must already find C.
    m_nodes.removeAt(index);
    if (pageButtons() && index < m_closeButtons.size())
        delete m_closeButtons.takeAt(index);
    removeTab(index);
    // Without tabs the new index is -1 and tabChanged returns early, so the corner button is
    // disabled here.
    if (m_nodes.isEmpty() && m_cornerButton)
        m_cornerButton->setEnabled(false);
    placeCloseButtons();
}

void WTabbedMdi::placeCloseButton(int index)
{
    if (index < 0 || index >= m_closeButtons.size())
        return;
    WCloseTabButton *button = m_closeButtons.at(index);
    const QRect tab = tabBar()->tabRect(index);
    // m centres the square vertically and is also its distance from the right edge. A tab from top
    // 0 to bottom 24 gives m = 4: the button runs from y 4 to 19, which is 16 pixels as both ends
    // count.
    const int m = (tab.bottom() - tab.top() - 15) / 2;
    const QRect square(QPoint(tab.right() - m - 15, tab.top() + m),
                       QPoint(tab.right() - m, tab.top() + m + 15));
    button->setGeometry(square);
    // The hover state follows the cursor, which did not move.
    const QPoint cursor = tabBar()->mapFromGlobal(QCursor::pos());
    // sendEvent passes through the button's own event filter at once, so its enabled state is up
    // to date on return.
    QEvent hover(square.contains(cursor) ? QEvent::Enter : QEvent::Leave);
    QApplication::sendEvent(button, &hover);
}

void WTabbedMdi::placeCloseButtons()
{
    if (!pageButtons())
        return;
    for (int i = 0; i < m_closeButtons.size(); ++i)
        placeCloseButton(i);
}

void WTabbedMdi::tabChanged(int index)
{
    if (index < 0 || index >= m_nodes.size())
        return;
    const NodePointer node = m_nodes.at(index);
    if (cornerButton() && m_cornerButton)
        m_cornerButton->setEnabled(
            !isFalseString(styleOf(node, StyleAttribute::windowOptionClose)));
    View *view = m_view.data();
    // Focus and comment are left alone while the view is processing or waiting; the corner button
    // above is updated regardless.
    if (!view || view->isProcessing() || view->isWaiting())
        return;
    const NodePointer root = view->userInterfaceNode();
    if (!root || root->flags().beingRemoved || node->tag() != aui::tag::Window)
        return;
    const NodePointer target = view->currentNode() ? view->currentNode() : root;
    if (target->widget())
        target->takeFocus();
    QString comment;
    target->getAttribute(comment, aui::attr::comment);
    view->showCommandComment(target, comment);
}

void WTabbedMdi::closeNode(const NodePointer &node)
{
    View *view = node ? node->view() : nullptr;
    ControllerUI *events = view ? view->controllerUI() : nullptr;
    if (!events)
        return;
    if (node->tag() == aui::tag::Window) {
        events->sendCloseAction(node);
    } else if (node->tag() == aui::tag::UserInterface) {
        const NodePointer root = view->userInterfaceNode();
        // For a UserInterface tab the request names the view's root, or a null node once that root
        // is being removed.
        events->sendCloseAction(root && !root->flags().beingRemoved ? root : NodePointer());
    }
}

void WTabbedMdi::closeClicked(bool)
{
    const int index = currentIndex();
    if (index >= 0 && index < m_nodes.size())
        closeNode(m_nodes.at(index));
}

void WTabbedMdi::closeTabClicked(bool)
{
    const auto index = m_closeButtons.indexOf(qobject_cast<WCloseTabButton *>(sender()));
    if (index >= 0 && index < m_nodes.size())
        closeNode(m_nodes.at(index));
}

void WTabbedMdi::restartUpdateTimer()
{
    TimerManager *timers = m_view ? m_view->timerManager() : nullptr;
    // Stopping the old timer first merges several requests into one run on a later pass of the
    // event loop.
    TimerManager::stopTimer(timers, m_updateTimer);
    m_updateTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
}

void WTabbedMdi::on_PrevNext_Clicked(bool)
{
    restartUpdateTimer();
}

bool WTabbedMdi::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && (watched == tabBar() || watched == parentWidget())) {
        placeCloseButtons();
        // The filter runs before the watched widget handles the resize, so the tab rectangles read
        // above may still be the old ones; the timer places the buttons again afterwards.
        restartUpdateTimer();
    }
    return WTabWidget::eventFilter(watched, event);
}

void WTabbedMdi::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != 0 && event->timerId() == m_updateTimer) {
        // The timer is stopped on its first tick; with a zero interval it would otherwise keep
        // firing.
        TimerManager::stopTimer(m_view ? m_view->timerManager() : nullptr, m_updateTimer);
        placeCloseButtons();
        return;
    }
    WTabWidget::timerEvent(event);
}

QSize WTabbedMdi::sizeHint() const
{
    // A hint of 500 by 900 becomes 800 by 900.
    return WTabWidget::sizeHint().expandedTo(QSize(800, 600));
}

WMainWindow *WTabbedMdi::mainWindow() const
{
    return qobject_cast<WMainWindow *>(window());
}

QList<QWidget *> WTabbedMdi::windows() const
{
    QList<QWidget *> list;
    for (const NodePointer &node : m_nodes) {
        if (QWidget *w = node->widget())
            list.append(w);
    }
    return list;
}

QIcon WTabbedMdi::defaultIcon() const
{
    return window()->windowIcon();
}

void WTabbedMdi::showWindow(QWidget *window)
{
    const int index = window ? indexOf(window) : -1;
    if (index >= 0)
        setCurrentIndex(index);
}

void WTabbedMdi::setWindowIcon(const NodePointer &window, const QPixmap &pixmap)
{
    // A node without a tab is still passed on to the window menu container below.
    if (const int index = indexOfNode(window.get()); index >= 0)
        setTabIcon(index, QIcon(pixmap));
    WindowMenuContainer::setWindowIcon(window, pixmap);
}

void WTabbedMdi::setWindowTitle(const NodePointer &window, const QString &title)
{
    if (const int index = indexOfNode(window.get()); index >= 0)
        setTabText(index, label(title));
    WindowMenuContainer::setWindowTitle(window, title);
}

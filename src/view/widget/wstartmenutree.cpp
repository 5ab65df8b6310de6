#include "view/widget/wstartmenutree.h"

#include "common/timermanager.h"
#include "connection/connectionhost.h"
#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"

#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTimerEvent>

WStartMenuTree::WStartMenuTree(QWidget *parent, const QString &name, const QSize &preferred,
                               const QSize &minimum, const NodePointer &node, View *view)
    : QTreeWidget(parent)
    , m_preferred(preferred)
    , m_minimum(minimum)
    , m_node(node)
    , m_view(view)
{
    // The font the user chose for the program, else the one the parent's
    // class is given.
    QFont font = QApplication::font(parent);
    if (const ConnectionHost *host = ConnectionHost::instance()) {
        const ConnectionHost::WebClientOptions options = host->webClientOptions();
        if (options.hasFont)
            font = options.font;
    }
    setFont(font);
    if (parent && parent->font() != font)
        QApplication::setFont(QFont(), "QAbstractItemView");
    setObjectName(name);
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QTreeWidget::itemExpanded, this, &WStartMenuTree::on_itemExpanded);
    header()->setStretchLastSection(false);
    header()->hide();
    header()->setSectionResizeMode(QHeaderView::Fixed);
    if (qobject_cast<QDockWidget *>(parent))
        m_minimum = m_preferred;
    verticalScrollBar()->setObjectName(name + QLatin1String("_VSCROLL"));
    horizontalScrollBar()->setObjectName(name + QLatin1String("_HSCROLL"));
}

WStartMenuTree::~WStartMenuTree()
{
    if (m_view)
        TimerManager::stopTimer(m_view->timerManager(), m_adjustTimer);
}

QString WStartMenuTree::paletteBackgroundColor() const
{
    return palette().color(QPalette::Base).name();
}

QString WStartMenuTree::selectedText() const
{
    const QTreeWidgetItem *item = currentItem();
    return item ? item->text(0) : QString();
}

QSize WStartMenuTree::sizeHint() const
{
    return m_preferred;
}

QSize WStartMenuTree::minimumSizeHint() const
{
    return QWidget::minimumSizeHint().expandedTo(m_minimum);
}

void WStartMenuTree::showEvent(QShowEvent *event)
{
    QTreeWidget::showEvent(event);
    if (qobject_cast<QDockWidget *>(parentWidget()) && m_view) {
        TimerManager::stopTimer(m_view->timerManager(), m_adjustTimer);
        m_adjustTimer =
            TimerManager::startTimer(m_view->timerManager(), this, 0, __FILE__, __LINE__, false);
    }
}

void WStartMenuTree::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_adjustTimer || m_adjustTimer == 0) {
        QTreeWidget::timerEvent(event);
        return;
    }
    TimerManager::stopTimer(m_view ? m_view->timerManager() : nullptr, m_adjustTimer);
    m_adjusted = true;
    if (QWidget *dock = parentWidget())
        dock->setMinimumHeight(qMin(m_preferred.height(), 120));
    setMinimumSize(minimumSizeHint());
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void WStartMenuTree::mousePressEvent(QMouseEvent *event)
{
    if (m_node && m_node->handleDebugClick(this, event))
        return;
    if (m_view && m_view->qaChecks())
        setWidgetFocus(this, Qt::ShortcutFocusReason, __FILE__, __LINE__);
    QTreeWidget::mousePressEvent(event);
}

void WStartMenuTree::keyPressEvent(QKeyEvent *event)
{
    if (m_view && m_view->controllerUI() && m_view->controllerUI()->filterKeyPress(event))
        return;
    if (event->key() == Qt::Key_Escape) {
        if (m_view) {
            NodePointer target = m_view->currentNode();
            if (!target)
                target = m_view->userInterfaceNode();
            if (target)
                target->takeFocus();
        }
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void WStartMenuTree::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    resizeColumnToContents(0);
}

void WStartMenuTree::on_itemExpanded(QTreeWidgetItem *item)
{
    if (item && item->isDisabled())
        item->setExpanded(false);
    resizeColumnToContents(0);
}

void WStartMenuTree::contextMenuEvent(QContextMenuEvent *event)
{
    QPointer<QMenu> menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ostrand_popup"));
    if (m_view)
        m_view->actionManager()->populateContextMenu(menu);
    const QPoint position = event->reason() == QContextMenuEvent::Keyboard
                                ? mapToGlobal(QPoint(10, 10))
                                : QCursor::pos();
    const NodePointer root = m_view ? m_view->userInterfaceNode() : NodePointer();
    if (!m_view || m_view->isEnded() || !root || root->flags().removed) {
        if (ConnectionHost *host = ConnectionHost::instance())
            host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"),
                          "contextMenuEvent", __FILE__, __LINE__, -2);
    } else {
        m_view->execPopupMenu(menu, position);
    }
    delete menu.data();
}

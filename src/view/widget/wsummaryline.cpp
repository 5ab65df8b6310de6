/*
 * Ties a child widget to a scroll area: event filters on the area and its viewport react to show
 * and resize by asking the view to place the line again, and painting is handed back to the view
 * too. Colours, font and height are read once, in the constructor. The context menu can copy the
 * aggregate of the column under the pointer. The view pointer may be null, in which case placing,
 * drawing and the menu are skipped.
 */
#include "view/widget/wsummaryline.h"

#include "connection/connectionhost.h"
#include "view/actions/actionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/styles/colornames.h"
#include "view/styles/styleregistry.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"
#include "view/widget/abstractitemview.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPaintEvent>
#include <QPointer>

WSummaryLine::WSummaryLine(QAbstractScrollArea *owner, AbstractItemView *mixIn)
    : QWidget(owner)
    , view(mixIn)
{
    // Without an owner no filters are installed, both colours stay invalid and lineHeight stays 0.
    if (!owner)
        return;
    owner->viewport()->installEventFilter(this);
    owner->installEventFilter(this);
    setObjectName(owner->objectName() + QLatin1String("_summaryLine"));
    Node *table = mixIn ? mixIn->node.get() : nullptr;
    if (table) {
        QString name;
        int state = StyleState::summaryLine;
        table->styleAttribute(name, StyleAttribute::backgroundColor, &state);
        if (!name.isEmpty())
            backgroundColor = colorFromName(name);
        // The state is passed by address, so it is set afresh for each query instead of being
        // relied on after the first.
        state = StyleState::summaryLine;
        table->styleAttribute(name, StyleAttribute::textColor, &state);
        if (!name.isEmpty())
            textColor = colorFromName(name);
        table->applyFontToWidget(this, StyleState::summaryLine);
    }
    // Measured after the style's font is applied; an earlier reading would give the height of the
    // default font.
    lineHeight = fontMetrics().height();
}

WSummaryLine::~WSummaryLine() = default;

bool WSummaryLine::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Resize && event->type() != QEvent::Show)
        return false;
    auto *items = qobject_cast<QAbstractItemView *>(watched);
    // The filter also watches the viewport, which is no item view itself; its parent is.
    if (!items && watched)
        items = qobject_cast<QAbstractItemView *>(watched->parent());
    if (items && view)
        view->placeSummaryLine(items);
    // False lets the watched widget go on to handle its own resize or show.
    return false;
}

void WSummaryLine::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (view)
        view->paintSummaryLine(this, nullptr);
}

void WSummaryLine::contextMenuEvent(QContextMenuEvent *event)
{
    View *owner = view && view->node ? view->node->view() : nullptr;
    if (!owner)
        return;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("Aggregate_ContextMenu"));
    owner->actionManager()->populateContextMenu(menu);
    if (!menu->isEmpty())
        menu->addSeparator();
    QAction *copy = menu->addAction(tr("Copy Aggregate"));
    const NodePointer userInterface = owner->userInterfaceNode();
    if (owner->isEnded() || owner->isClosed() || !userInterface || userInterface->flags().removed) {
        if (ConnectionHost *host = ConnectionHost::instance())
            host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"),
                          "contextMenuEvent", __FILE__, __LINE__, -2);
        // The menu is a child of this line and would live as long as the line if it were not
        // deleted on this path.
        delete menu;
        return;
    }
    // The line, and the menu with it, may go while the menu runs (the runtime
    // removes the table): then nothing here is touched again.
    const QPointer<WSummaryLine> self(this);
    const QPointer<QMenu> guard(menu);
    QAction *chosen = owner->execPopupMenu(menu, event->globalPos());
    if (!self || !guard) {
        // When the menu has already gone, guard holds null and the delete does nothing.
        delete guard.data();
        return;
    }
    if (chosen == copy && view && view->strategy) {
        TablePrivate *strategy = view->strategy;
        const int x = event->pos().x();
        for (int column = view->firstVisibleColumn(false); column != -1;
             column = view->nextVisibleColumn(column, false)) {
            const int left = view->columnViewportPosition(column);
            // Both edges count as inside, so a shared edge goes to the column visited first: with
            // columns at 0 (width 50) and 50 (width 30), x = 50 picks the first.
            if (x < left || x > left + strategy->columnWidth(column))
                continue;
            auto *table = dynamic_cast<NTable *>(view->node.get());
            const NodePointer node = table ? table->columnNode(column) : NodePointer();
            QString value;
            if (node)
                node->getAttribute(value, aui::attr::aggregateValue);
            // A column without a node or aggregate leaves the clipboard as it was.
            if (!value.isEmpty())
                QGuiApplication::clipboard()->setText(value);
            break;
        }
    }
    delete menu;
}

// The table header's context menu (show or hide columns, the strategy's
// freeze entries, adjust size, the reset entries) and the column chooser it
// opens with "More...".
#include "connection/connectionhost.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/tables/ntable.h"
#include "view/tables/ntablecolumn.h"
#include "view/tables/tableprivate.h"
#include "view/widget/columnlisttoolbox.h"
#include "view/widget/wheaderview.h"
#include "view/widget/wtablemodel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

namespace {

// Menu entries take one line, so each line break and the blanks around it become one space: "Unit
// \n  Price" turns into "Unit Price".
QString oneLine(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\\s*\\n+\\s*"));
    return QString(text).replace(breaks, QStringLiteral(" "));
}

bool viewUsable(const View *view)
{
    if (!view || view->isEnded())
        return false;
    const NodePointer &ui = view->userInterfaceNode();
    return ui && !ui->flags().beingRemoved;
}

} // namespace

// Builds the menu, runs it in a nested event loop and then acts on the chosen entry. Column
// entries are known by a property, the others by their action pointer.
void NTable::manageHeaderContextMenu(QHeaderView *header, QContextMenuEvent *event)
{
    QWidget *own = widget();
    if (!m_strategy || !header || !own)
        return;
    // Holds the node while the menu runs; without it, the members read after the loop could belong
    // to a deleted object.
    const NodePointer self(this);
    const QPointer<View> owner(view());
    // A missing event is treated like the keyboard: the menu opens near the widget's top left
    // corner, and the column under that point counts as the one meant.
    const bool keyboard = !event || event->reason() == QContextMenuEvent::Keyboard;
    const QPoint position = keyboard ? own->mapToGlobal(QPoint(10, 10)) : event->globalPos();
    const int under = header->logicalIndexAt(header->mapFromGlobal(position));

    // The menu is a child of the table's widget and goes with it. The QPointer then becomes null,
    // and the deletes below do nothing.
    QPointer<QMenu> menu = new QMenu(own);
    menu->setObjectName(QStringLiteral("ostrand_popup"));
    const int count = m_strategy->model() ? m_strategy->model()->columnCount() : 0;
    if (!getUnhidableColumns()) {
        // Counted before the entries are made, since each needs the total. With 5 columns of which
        // 4 are hidden, 5 == 4 + 1 holds and the one visible column cannot be unticked.
        int hiddenInView = 0;
        for (int i = 0; i < count; ++i)
            hiddenInView += m_strategy->isColumnHidden(i) ? 1 : 0;
        const bool current = isCurrentNode();
        const bool displayArray = getDialogType() == aui::val::DisplayArray;
        for (int i = 0; i < count; ++i) {
            auto *column = dynamic_cast<NTableColumn *>(columnNode(i).get());
            // showColumnChooser skips columns by the same test, so menu and chooser offer the same
            // set.
            if (!column || column->getUnhidable() || column->getHidden() == 1)
                continue;
            QAction *entry = menu->addAction(oneLine(column->getText()));
            entry->setCheckable(true);
            entry->setData(i);
            const bool hiddenInViewToo = column->isHidden() && m_strategy->isColumnHidden(i);
            entry->setChecked(!hiddenInViewToo);
            const bool lastVisible = !m_strategy->isColumnHidden(i) && count == hiddenInView + 1;
            bool disabled = lastVisible;
            // Outside a display array, the column holding the current cell of the current table
            // cannot be hidden.
            if (current && !displayArray && i == getCurrentColumn())
                disabled = true;
            entry->setEnabled(!disabled);
            entry->setProperty("moxColumnEntry", true);
        }
    }
    menu->addSeparator();
    m_strategy->addFreezeActions(under, menu);
    QAction *more = nullptr;
    if (!getUnhidableColumns())
        more = menu->addAction(tr("More..."));
    QAction *adjust = nullptr;
    const auto *underColumn = dynamic_cast<NTableColumn *>(columnNode(under).get());
    if (underColumn && !underColumn->getUnsizable())
        adjust = menu->addAction(tr("Adjust Size"));
    QAction *reset = menu->addAction(tr("Reset to Defaults"));
    // The two reset entries act through their signal while the menu is still open, so the code
    // after the loop only has to leave them out.
    connect(reset, &QAction::triggered, this, &NTable::resetToDefaults);
    QAction *resetSortEntry = menu->addAction(tr("Reset Sort Order"));
    connect(resetSortEntry, &QAction::triggered, this, &NTable::resetSort);

    if (!viewUsable(owner)) {
        if (ConnectionHost *host = ConnectionHost::instance())
            host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"),
                          "manageHeaderContextMenu", __FILE__, __LINE__, -2);
        delete menu.data();
        return;
    }
    QAction *chosen = owner->execPopupMenu(menu, position);
    // The nested loop may have seen the runtime remove the table.
    if (!chosen || !owner || flags().beingRemoved || flags().removed || !m_strategy || !menu) {
        delete menu.data();
        return;
    }
    if (chosen->property("moxColumnEntry").toBool()) {
        // The column is looked up again by index, as the nodes may have changed while the menu was
        // open.
        if (auto *column = dynamic_cast<NTableColumn *>(columnNode(chosen->data().toInt()).get()))
            column->setHiddenByUser(!column->isHidden());
    } else if (chosen == more) {
        showColumnChooser(position);
    } else if (chosen == adjust) {
        // Fitting one column can leave room free at the end of the header, so the fill rule is
        // applied again.
        m_strategy->resizeColumnToContents(under);
        if (auto *own = qobject_cast<WHeaderView *>(m_strategy->headerView()))
            own->applyResizeFillsEmptySpace();
    } else if (chosen != reset && chosen != resetSortEntry) {
        // What remains are the entries the strategy added itself, and it gets them back with the
        // same column index.
        m_strategy->onFreezeAction(under, chosen);
    }
    delete menu.data();
}

void NTable::showColumnChooser(const QPoint &globalPosition)
{
    QWidget *own = widget();
    if (!own)
        return;
    const NodePointer self(this);
    // On the heap: the runtime may remove the table, and its widget with
    // the dialog, while the dialog runs.
    QPointer<ColumnListToolboxManager> dialog = new ColumnListToolboxManager(own, self);
    // setupUi has to come first, because it creates the list and the buttons used below.
    dialog->form().setupUi(dialog);
    dialog->fillColumns();
    dialog->form().m_List->setModel(dialog->model());
    connect(dialog->form().m_All, &QPushButton::clicked, dialog.data(),
            &ColumnListToolboxManager::allClicked);
    connect(dialog->form().m_None, &QPushButton::clicked, dialog.data(),
            &ColumnListToolboxManager::noneClicked);

    // Moved to the wanted point first, so that the frame rectangle read below already lies there.
    dialog->move(globalPosition);
    if (const QScreen *screen = own->screen()) {
        const QRect available = screen->availableGeometry();
        const QRect frame = dialog->frameGeometry();
        QPoint at = frame.topLeft();
        // QRect::right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919, a
        // frame 300 wide at x 1700 would end at 2000, beyond 1920, and moves to 1620. std::max
        // keeps the left edge visible if the frame is wider than the screen.
        if (at.x() < available.left())
            at.setX(available.left());
        else if (at.x() + frame.width() > available.right() + 1)
            at.setX(std::max(available.left(), available.right() + 1 - frame.width()));
        if (at.y() < available.top())
            at.setY(available.top());
        else if (at.y() + frame.height() > available.bottom() + 1)
            at.setY(std::max(available.top(), available.bottom() + 1 - frame.height()));
        dialog->move(at);
    }
    setWidgetFocus(dialog, Qt::ShortcutFocusReason, __FILE__, __LINE__);
    const int result = dialog->exec();
    if (!dialog)
        return;
    if (result == QDialog::Accepted && !flags().beingRemoved && !flags().removed) {
        // Counts the rows of the list, not the columns, so it advances only past the skip test. If
        // the second of three columns is unhidable, rows 0 and 1 stand for the first and third.
        // The rows made by fillColumns must keep this order and selection.
        int entry = 0;
        for (const NodePointer &child : childNodes()) {
            auto *column = dynamic_cast<NTableColumn *>(child.get());
            if (!column || column->getUnhidable() || column->getHidden() == 1)
                continue;
            const bool ticked = dialog->isRowChecked(entry++);
            // Only columns whose tick differs from their present state cause a request.
            if (ticked && column->getHidden() != 0)
                column->setHiddenByUser(false);
            else if (!ticked && column->getHidden() == 0)
                column->setHiddenByUser(true);
        }
    }
    delete dialog.data();
}

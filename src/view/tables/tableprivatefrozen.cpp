#include "view/tables/tableprivatefrozen.h"

#include "common/widgetutils.h"
#include "config/settingsmanager.h"
#include "view/styles/styleregistry.h"
#include "view/tables/ntable.h"
#include "view/widget/witemdelegate.h"
#include "view/widget/wscrollbar.h"
#include "view/widget/wtablemodel.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>

namespace {

// The test switch, read once per process as the strategy choice reads it.
bool frozenTableTest()
{
    static const bool on = !qEnvironmentVariableIsEmpty("MOX_FROZEN_TABLE_TEST");
    return on;
}

int styleCount(Node *table, int attribute)
{
    QString value;
    int state = 0;
    table->styleAttribute(value, attribute, &state);
    bool ok = false;
    const int count = value.toInt(&ok, 10);
    return ok ? count : 0;
}

} // namespace

TablePrivateFrozenTableView::TablePrivateFrozenTableView(const NodePointer &owner)
    : TablePrivateTableView(owner)
{}

TablePrivateFrozenTableView::~TablePrivateFrozenTableView()
{
    storeCounts();
    if (m_frozenView)
        m_frozenView->detachFromTable();
}

QString TablePrivateFrozenTableView::settingsGroup() const
{
    // The counts live beside the table's other column state.
    const auto *table = dynamic_cast<const NTable *>(node().get());
    return table ? table->settingsKey() : QString();
}

void TablePrivateFrozenTableView::storeCounts()
{
    SettingsManager &store = SettingsManager::instance();
    if (!m_frozenView || !m_freezeChanged || store.settingsDisabled() ||
        store.settingsWriteProtected() || !store.isWritable())
        return;
    const int left = m_frozenView->leftCount();
    const int columns = model() ? model()->columnCount() : 0;
    const int right =
        m_frozenView->rightStart() >= 0 ? columns - m_frozenView->rightStart() - 1 : 0;
    const QString group = settingsGroup();
    if (group.isEmpty())
        return;
    if (left >= 0)
        store.setValue(group + QLatin1String("leftFrozenColumns"), left);
    if (right >= 0)
        store.setValue(group + QLatin1String("rightFrozenColumns"), right);
}

QWidget *TablePrivateFrozenTableView::createView(QWidget *parent)
{
    m_freezeChanged = false;
    const QString name = node() ? node()->qaObjectName() : QString();
    setModel(new WTableModel(nullptr, this, name));
    auto *view = new WFrozenTableView(parent, this, name);
    const QString barName = view->horizontalScrollBar()->objectName();
    auto *bar = new NoPaintScrollBar(Qt::Horizontal);
    bar->setObjectName(barName);
    view->setHorizontalScrollBar(bar);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (QWidget *box = bar->parentWidget())
        box->installEventFilter(view);
    m_frozenView = view;
    m_tableView = view;
    m_views = {view};
    itemViewPart = view;
    view->installSelectionModel();
    setItemDelegate(new WLineEditDelegate(this, 0));
    return view;
}

void TablePrivateFrozenTableView::installFrozenHeader(WFrozenHeaderView *frozen)
{
    header = frozen;
    if (m_tableView)
        m_tableView->setHorizontalHeader(frozen);
}

void TablePrivateFrozenTableView::setViews(const QList<WTableView *> &views)
{
    m_views.clear();
    for (WTableView *view : views)
        m_views.append(view);
}

QList<WTableView *> TablePrivateFrozenTableView::liveViews() const
{
    QList<WTableView *> list;
    for (const QPointer<WTableView> &view : m_views) {
        if (view)
            list.append(view);
    }
    return list;
}

void TablePrivateFrozenTableView::applyColumns()
{
    Node *table = node().get();
    if (m_frozenView && table) {
        int left = styleCount(table, StyleAttribute::leftFrozenColumns);
        int right = styleCount(table, StyleAttribute::rightFrozenColumns);
        SettingsManager &store = SettingsManager::instance();
        const auto *own = dynamic_cast<const NTable *>(table);
        const QString group = settingsGroup();
        if (own && own->storedSettingsEnabled() && !own->tableStyleMismatch() &&
            !store.settingsDisabled() && !group.isEmpty()) {
            const int storedLeft =
                store.value(group + QLatin1String("leftFrozenColumns"), -1).toInt();
            const int storedRight =
                store.value(group + QLatin1String("rightFrozenColumns"), -1).toInt();
            if (storedLeft >= 0)
                left = storedLeft;
            if (storedRight >= 0)
                right = storedRight;
        }
        const int last = model() ? model()->columnCount() - 1 : -1;
        left = std::min(std::max(left, frozenTableTest() ? 1 : -1), last);
        right = std::min(right, last - left);
        m_frozenView->setFrozenColumns(left, right);
        table->applyStyle(nullptr);
    }
    TablePrivateTableView::applyColumns();
}

void TablePrivateFrozenTableView::addFreezeActions(int section, QMenu *menu)
{
    if (section < 0 || !menu || !m_frozenView)
        return;
    QHeaderView *own = m_frozenView->horizontalHeader();
    const int count = own->count();
    const int index = own->visualIndex(section);
    const int leftCount = m_frozenView->leftCount();
    const int rightStart = m_frozenView->rightStart();
    QAction *left = menu->addAction(QCoreApplication::translate("TablePrivate", "Left Frozen"));
    left->setData(1);
    left->setCheckable(true);
    QAction *right = menu->addAction(QCoreApplication::translate("TablePrivate", "Right Frozen"));
    right->setData(2);
    right->setCheckable(true);
    QAction *none = menu->addAction(QCoreApplication::translate("TablePrivate", "Unfreeze"));
    none->setData(3);
    if (leftCount > 0 && index < leftCount) {
        left->setEnabled(true);
        left->setChecked(true);
        right->setEnabled(false);
        right->setChecked(false);
        none->setEnabled(true);
    } else if (rightStart >= 0 && index > rightStart) {
        left->setEnabled(false);
        left->setChecked(false);
        right->setEnabled(true);
        right->setChecked(true);
        none->setEnabled(true);
    } else {
        left->setChecked(false);
        right->setChecked(false);
        left->setEnabled((rightStart < 0 && index < count - 1) || index < rightStart);
        right->setEnabled((leftCount < 0 && index > 0) || leftCount < index);
        none->setEnabled(!(leftCount < 1 && rightStart < 0));
    }
    menu->addSeparator();
}

void TablePrivateFrozenTableView::onFreezeAction(int section, QAction *action)
{
    if (section < 0 || !action || !m_frozenView)
        return;
    const int a = action->data().toInt();
    if (a < 1 || a > 3)
        return;
    QHeaderView *own = m_frozenView->horizontalHeader();
    const int count = own->count();
    const int index = own->visualIndex(section);
    int left = m_frozenView->leftCount();
    int right = m_frozenView->rightStart() >= 0 ? count - m_frozenView->rightStart() - 1 : 0;
    if (a == 1) {
        left = action->isChecked() ? index + 1 : index;
    } else if (a == 2) {
        right = action->isChecked() ? count - index : count - index - 1;
    } else {
        left = 0;
        right = 0;
    }
    m_freezeChanged = true;
    m_frozenView->setFrozenColumns(left, right);
}

QList<QWidget *> TablePrivateFrozenTableView::widgets() const
{
    QList<QWidget *> list = TablePrivateTableView::widgets();
    const QList<WTableView *> views = liveViews();
    for (qsizetype i = 1; i < views.size(); ++i) {
        list.append(views.at(i));
        list.append(views.at(i)->horizontalHeader());
    }
    return list;
}

void TablePrivateFrozenTableView::setItemDelegate(QAbstractItemDelegate *delegate)
{
    for (WTableView *view : liveViews())
        view->setItemDelegate(delegate);
}

void TablePrivateFrozenTableView::setItemDelegateForColumn(int column,
                                                           QAbstractItemDelegate *delegate)
{
    for (WTableView *view : liveViews())
        view->setItemDelegateForColumn(column, delegate);
}

void TablePrivateFrozenTableView::setShowGrid(bool on)
{
    for (WTableView *view : liveViews())
        view->setShowGrid(on);
}

void TablePrivateFrozenTableView::clearSelection()
{
    for (WTableView *view : liveViews())
        view->clearSelection();
}

void TablePrivateFrozenTableView::setSelectionMode(int mode)
{
    const QPointer<WTableView> own = m_tableView;
    for (WTableView *view : liveViews()) {
        m_tableView = view;
        TablePrivateTableView::setSelectionMode(mode);
    }
    m_tableView = own;
}

void TablePrivateFrozenTableView::resetPalette()
{
    for (WTableView *view : liveViews())
        view->setPalette(QApplication::palette(view));
}

void TablePrivateFrozenTableView::setPalette(const QPalette &palette)
{
    if (!m_frozenView)
        return;
    m_frozenView->setPalette(palette);
    if (!m_frozenView->centrePart())
        return;
    QPalette shared = palette;
    if (m_frozenView->hasFocus()) {
        for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
            shared.setBrush(QPalette::Inactive, role, shared.brush(QPalette::Active, role));
    }
    const QList<WTableView *> views = liveViews();
    for (qsizetype i = 1; i < views.size(); ++i)
        views.at(i)->setPalette(shared);
}

void TablePrivateFrozenTableView::setColors(const QColor &foreground, const QColor &background)
{
    for (WTableView *view : liveViews()) {
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            ::setColors(view, foreground, background, group);
    }
}

void TablePrivateFrozenTableView::setBackgroundColor(const QColor &background)
{
    for (WTableView *view : liveViews())
        ::setBackgroundColor(view, background);
}

void TablePrivateFrozenTableView::applyNodeStyle(int state)
{
    if (!node())
        return;
    for (WTableView *view : liveViews())
        node()->applyStyleFont(view, state);
}

void TablePrivateFrozenTableView::setMinimumRowHeight(int height)
{
    if (m_frozenView && m_frozenView->verticalHeader()->defaultSectionSize() < height)
        m_frozenView->setDefaultRowHeight(height);
}

QRect TablePrivateFrozenTableView::visualRect(const QModelIndex &index) const
{
    return m_frozenView ? m_frozenView->baseVisualRect(index) : QRect();
}

void TablePrivateFrozenTableView::setColumnWidth(int column, int width)
{
    if (m_frozenView)
        m_frozenView->setColumnWidth(column, width);
}

void TablePrivateFrozenTableView::setColumnHidden(int column, bool hidden)
{
    if (m_frozenView)
        m_frozenView->setColumnHidden(column, hidden);
}

void TablePrivateFrozenTableView::clearCurrent()
{
    for (WTableView *view : liveViews())
        view->clearFocus();
}

bool TablePrivateFrozenTableView::isOwnHeader(QObject *object) const
{
    if (TablePrivateTableView::isOwnHeader(object))
        return true;
    const QList<WTableView *> views = liveViews();
    for (qsizetype i = 1; i < views.size(); ++i) {
        if (object == views.at(i)->horizontalHeader())
            return true;
    }
    return false;
}

void TablePrivateFrozenTableView::setScrollMaximum(int maximum)
{
    TablePrivateTableView::setScrollMaximum(maximum);
    const QList<WTableView *> views = liveViews();
    for (qsizetype i = 1; i < views.size(); ++i) {
        if (auto *bar = qobject_cast<WScrollBar *>(views.at(i)->QTableView::verticalScrollBar())) {
            bar->setOwnerUpdating(true);
            bar->setMaximum(std::max(0, maximum));
            bar->setOwnerUpdating(false);
        }
    }
}

void TablePrivateFrozenTableView::setScrollPageStep(int step)
{
    TablePrivateTableView::setScrollPageStep(step);
    const QList<WTableView *> views = liveViews();
    for (qsizetype i = 1; i < views.size(); ++i) {
        if (auto *bar = qobject_cast<WScrollBar *>(views.at(i)->QTableView::verticalScrollBar())) {
            bar->setOwnerUpdating(true);
            bar->setPageStep(step);
            bar->setOwnerUpdating(false);
        }
    }
}

void TablePrivateFrozenTableView::setScrollValue(int value)
{
    TablePrivateTableView::setScrollValue(value);
    const QList<WTableView *> views = liveViews();
    for (qsizetype i = 1; i < views.size(); ++i) {
        if (auto *bar = qobject_cast<WScrollBar *>(views.at(i)->QTableView::verticalScrollBar())) {
            bar->setOwnerUpdating(true);
            const bool blocked = bar->blockSignals(true);
            if (value > bar->maximum())
                bar->setMaximum(value);
            bar->setValue(value);
            bar->blockSignals(blocked);
            bar->setOwnerUpdating(false);
        }
    }
}

void TablePrivateFrozenTableView::setOffset(int offset)
{
    if (!node() || node()->flags().removed)
        return;
    for (WTableView *view : liveViews())
        view->scrollToOffset(offset);
}

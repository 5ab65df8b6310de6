// The table's stored column state: its settings group, the signature of the
// program's table that the user's choices belong to, reading at build time,
// writing at removal, the restored column order, the header-click sort and
// the reset entries of the header menu.
#include "common/textutils.h"
#include "config/settingsmanager.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nwindow.h"
#include "view/styles/styleregistry.h"
#include "view/tables/ntable.h"
#include "view/tables/ntablecolumn.h"
#include "view/tables/tableprivate.h"
#include "view/widget/wheaderview.h"

#include <QHeaderView>

namespace {

SettingsManager &store()
{
    return SettingsManager::instance();
}

// Used for both writing and comparing the signature, so a column without a decoration looks the
// same on both sides.
QString decorationWidth(const NTableColumn *column)
{
    const Node *d = column->decoration().get();
    return d ? d->getWidth() : QString();
}

} // namespace

bool NTable::settingsReadable() const
{
    return m_storedSettingsEnabled && !store().settingsDisabled();
}

// A non-empty tab name identifies the table; failing that its name, if no text is set, or else its
// text. Form "orders" with tab name "items" and tag "x" gives the group "orders.items.x". The
// closing slash matters, because entry names are appended directly to the key.
void NTable::buildSettingsKey()
{
    QString group = formName();
    if (isSetTabName() && !getTabName().isEmpty())
        group += QLatin1Char('.') + getTabName();
    else if (!isSetText())
        group += QLatin1String(".name_") + getName();
    else
        group += QLatin1String(".title_") + getText();
    if (!getTag().isEmpty())
        group += QLatin1Char('.') + getTag();
    // The names come from the program: one holding "/" or "\" must not
    // reach into the groups of other tables.
    m_settingsKey =
        QLatin1String("Forms/Table Columns/") + View::settingsGroupName(group) + QLatin1Char('/');
}

// Decides whether the stored state still belongs to this table. If not, it asks for a new
// signature and leaves the stored sort unread.
void NTable::readStoredSettings()
{
    QString force;
    int state = 0;
    styleAttribute(force, StyleAttribute::forceDefaultSettings, &state);
    bool forced = isTrueString(force);
    // The window's style can force the defaults for a table that does not do so itself.
    if (!forced) {
        const NodePointer own = window();
        if (auto *w = dynamic_cast<NWindow *>(own.get()))
            forced = isTrueString(w->style(StyleAttribute::forceDefaultSettings));
    }
    // All results are reset first, since each early return below relies on them standing at
    // "nothing restored".
    m_storedSettingsEnabled = !forced;
    m_writeSettingsSignature = false;
    m_tableStyleMismatch = false;
    m_storedSortColumn = -1;
    m_storedSortType.clear();
    m_storedSortPending = false;
    m_restoreOrderPending = false;
    buildSettingsKey();
    if (!settingsReadable() || !m_strategy)
        return;
    // A layout saved for another kind of view is not used. An absent entry reads as -1.
    if (store().value(m_settingsKey + QLatin1String("tableStyle"), -1).toInt() !=
        m_strategy->viewKind()) {
        m_tableStyleMismatch = true;
        m_writeSettingsSignature = true;
        return;
    }
    const int columns = store().value(m_settingsKey + QLatin1String("numColumns"), -1).toInt();
    // numColumns is written only by saveStoredSettings, so -1 means that no user state has been
    // saved yet, even if a signature exists.
    if (columns == -1 || !settingsSignatureMatches()) {
        m_writeSettingsSignature = true;
        return;
    }
    const QString sortName = store().value(m_settingsKey + QLatin1String("sortColName")).toString();
    m_storedSortColumn = store().value(m_settingsKey + QLatin1String("sortColumn"), -1).toInt();
    m_storedSortType = store().value(m_settingsKey + QLatin1String("sortType")).toString();
    const QList<NodePointer> children = childNodes();
    // The stored sort is an index, so it counts only if it is in range and the column there still
    // has the name saved with it. Otherwise -1 keeps afterStoredSettingsBuilt from sending a sort.
    bool keep = m_storedSortColumn >= 0 && m_storedSortColumn < children.size();
    if (keep) {
        const auto *column = dynamic_cast<NTableColumn *>(children.at(m_storedSortColumn).get());
        keep = column && column->isSetColName() && column->getColName() == sortName;
    }
    if (!keep)
        m_storedSortColumn = -1;
}

// Runs after the columns have created their views, because it is their createView that marks the
// order as pending.
void NTable::afterStoredSettingsBuilt()
{
    if (m_writeSettingsSignature)
        writeSettingsSignature();
    if (m_restoreOrderPending)
        restoreColumnOrder(false);
    if (m_storedSortColumn != -1) {
        // An inactive table sends nothing yet; the pending flag keeps the sort for later.
        if (getActive())
            sendStoredSort();
        else
            m_storedSortPending = true;
    }
}

// Compares what the program declares now with the KRT_ entries, as text. A missing entry counts as
// a difference: with "6" columns stored and 5 present, the user's layout is not applied.
bool NTable::settingsSignatureMatches() const
{
    if (!settingsReadable())
        return false;
    auto stored = [this](const QString &name, QString *text) {
        bool found = false;
        *text = store().value(m_settingsKey + name, QVariant(), &found).toString();
        return found;
    };
    QString text;
    if (!stored(QStringLiteral("KRT_numColumns"), &text) ||
        text != QString::number(childNodes().size()))
        return false;
    if (!stored(QStringLiteral("KRT_pageSize"), &text) || text != QString::number(getPageSize()))
        return false;
    if (!stored(QStringLiteral("KRT_sortColumn"), &text) ||
        text != QString::number(getSortColumn()))
        return false;
    // The sort type is compared only if the program names a sort column.
    if (getSortColumn() != -1 &&
        (!stored(QStringLiteral("KRT_sortType"), &text) || text != getSortType()))
        return false;
    for (const NodePointer &child : childNodes()) {
        const auto *column = dynamic_cast<NTableColumn *>(child.get());
        if (!column)
            continue;
        // Relative to the table's group, because the lambda puts m_settingsKey in front.
        const QString prefix = QString::number(column->columnIndex()) + QLatin1Char('/');
        if (!stored(prefix + QLatin1String("KRT_hidden"), &text) || text == QLatin1String("-1"))
            return false;
        // A hidden state the program did not set is not compared, but its entry must exist.
        if (column->isSetHidden() && text != QString::number(column->getHidden()))
            return false;
        if (!stored(prefix + QLatin1String("KRT_width"), &text) || text != decorationWidth(column))
            return false;
    }
    return true;
}

// Writes the program's side of the table. The user's side is kept under other names by
// saveStoredSettings, so the two can be told apart. Whatever is added here also has to be compared
// in settingsSignatureMatches, and the other way round.
void NTable::writeSettingsSignature()
{
    if (!m_storedSettingsEnabled)
        return;
    SettingsManager &settings = store();
    settings.setValue(m_settingsKey + QLatin1String("KRT_numColumns"), int(childNodes().size()));
    settings.setValue(m_settingsKey + QLatin1String("KRT_pageSize"), getPageSize());
    settings.setValue(m_settingsKey + QLatin1String("KRT_sortColumn"), getSortColumn());
    settings.setValue(m_settingsKey + QLatin1String("KRT_sortType"), getSortType());
    for (const NodePointer &child : childNodes()) {
        const auto *column = dynamic_cast<NTableColumn *>(child.get());
        // Without an index there is no group to write to.
        if (!column || column->columnIndex() < 0)
            continue;
        const QString prefix =
            m_settingsKey + QString::number(column->columnIndex()) + QLatin1Char('/');
        settings.setValue(prefix + QLatin1String("KRT_hidden"), column->getHidden());
        settings.setValue(prefix + QLatin1String("KRT_width"), decorationWidth(column));
    }
}

// Needs the live widget and strategy, since the columns read their visual positions from the
// header.
void NTable::saveStoredSettings()
{
    if (!widget() || !m_strategy || m_settingsKey.isEmpty() || !settingsReadable())
        return;
    SettingsManager &settings = store();
    const QList<NodePointer> children = childNodes();
    settings.setValue(m_settingsKey + QLatin1String("numColumns"), int(children.size()));
    for (const NodePointer &child : children) {
        if (auto *column = dynamic_cast<NTableColumn *>(child.get()))
            column->saveSettings();
    }
    const int sort = getSortColumn();
    QString sortName;
    // The name is stored beside the index so that readStoredSettings can notice a different column
    // at that place. With no sort, at -1, it stays empty.
    if (sort >= 0 && sort < children.size()) {
        if (const auto *column = dynamic_cast<NTableColumn *>(children.at(sort).get());
            column && column->isSetColName())
            sortName = column->getColName();
    }
    settings.setValue(m_settingsKey + QLatin1String("sortColumn"), sort);
    settings.setValue(m_settingsKey + QLatin1String("sortColName"), sortName);
    settings.setValue(m_settingsKey + QLatin1String("sortType"), getSortType());
    // Compared first of all when the table is built again.
    settings.setValue(m_settingsKey + QLatin1String("tableStyle"), m_strategy->viewKind());
}

// The column is queued before the type, so the runtime knows which column the type is for.
// changeOrder and resetSort keep the same order.
void NTable::sendStoredSort()
{
    m_storedSortPending = false;
    queue(aui::attr::sortColumn, m_storedSortColumn);
    if (ControllerUI *events = view() ? view()->controllerUI() : nullptr)
        events->addConfigureEvent(NodePointer(this), aui::attr::sortType, m_storedSortType);
    attributeChanged(aui::attr::sortType, m_storedSortType);
}

void NTable::changeOrder(int column)
{
    // The header shows the runtime's order until the runtime answers.
    applySortIndicator();
    attributeChanged(aui::attr::sortColumn, QString::number(getSortColumn()));
    if (getUnsortableColumns())
        return;
    // A section without a column (a stale header) asks nothing.
    const auto *target = dynamic_cast<NTableColumn *>(columnNode(column).get());
    // The checks for a view and a target come before any request, so a click that fails them
    // leaves the focus where it is.
    if (!target)
        return;
    View *owner = view();
    if (!owner)
        return;
    // Remembered now, because the validation below may make this table the current one.
    const bool wasCurrent = isCurrentNode();
    if (!wasCurrent) {
        owner->scheduleShowUserInterface();
        validateCurrentNode(true);
        if (owner->userInterfaceNode())
            owner->controllerUI()->addConfigureEvent(owner->userInterfaceNode(), aui::attr::focus,
                                                     QString::number(id()));
    }
    const QString &type = getDialogType();
    // Other dialog types cannot sort by a click and are only redrawn.
    if (type != aui::val::DisplayArray && type != aui::val::InputArray) {
        refresh();
        return;
    }
    if (target->getUnsortable())
        return;
    // The cell being edited is validated before the rows can change places. If the table was not
    // current, validateCurrentNode has already run.
    if (wasCurrent)
        validateCurrentCell(true);
    // A first click on a column gives "asc", a second "desc", a third "asc" again. The sort column
    // is queued only if it changes; for the same column the type alone is enough.
    QString order = QStringLiteral("asc");
    if (column == getSortColumn()) {
        if (getSortType() == QLatin1String("asc"))
            order = QStringLiteral("desc");
    } else {
        queue(aui::attr::sortColumn, column);
    }
    owner->controllerUI()->addConfigureEvent(NodePointer(this), aui::attr::sortType, order);
}

// If columns 0, 1 and 2 began with tab indexes 10, 20 and 30 and now stand in the order 2, 0, 1,
// then column 2 gets 10, column 0 gets 20 and column 1 gets 30.
void NTable::redealTabIndexes()
{
    QHeaderView *header = m_strategy ? m_strategy->headerView() : nullptr;
    ControllerUI *events = view() ? view()->controllerUI() : nullptr;
    if (!header || !events)
        return;
    // The tab indexes the program gave the columns, in column order, are
    // dealt out again in the header's visual order.
    const QList<int> initial = m_strategy->tabIndexByColumn.values();
    qsizetype next = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const NodePointer node = columnNode(header->logicalIndex(visual));
        auto *column = dynamic_cast<NTableColumn *>(node.get());
        if (!column)
            continue;
        if (column->initialTabIndex != 0 && next < initial.size()) {
            // The next value is used up even if no event follows; otherwise the columns after this
            // one would get the wrong index.
            const int wanted = initial.at(next++);
            if (column->getTabIndex() != 0 && column->getTabIndex() != wanted)
                events->addConfigureEvent(node, aui::attr::tabIndex, QString::number(wanted));
        }
        // Ordinals count from 1, visual positions from 0.
        if (column->isSetOrdinal() && column->getOrdinal() != visual + 1)
            events->addConfigureEvent(node, aui::attr::ordinal, QString::number(visual + 1));
    }
}

void NTable::on_HorizontalHeaderSectionMoved(int, int, int)
{
    QHeaderView *header = m_strategy ? m_strategy->headerView() : nullptr;
    if (!header)
        return;
    redealTabIndexes();
    // The values are unchanged; they are sent again so that the table applies them to the header
    // as it now stands.
    attributeChanged(aui::attr::sortColumn, QString::number(getSortColumn()));
    attributeChanged(aui::attr::unsizableColumns,
                     getUnsizableColumns() ? QStringLiteral("1") : QStringLiteral("0"));
    header->viewport()->update();
    refresh();
}

// With init the sections return to the program's order, otherwise they go to the positions read by
// createView.
void NTable::restoreColumnOrder(bool init)
{
    m_restoreOrderPending = false;
    auto *header = m_strategy && m_strategy->hasColumns()
                       ? qobject_cast<WHeaderView *>(m_strategy->headerView())
                       : nullptr;
    if (!header)
        return;
    for (const NodePointer &child : childNodes()) {
        const auto *column = dynamic_cast<NTableColumn *>(child.get());
        if (!column || column->columnIndex() < 0 || column->columnIndex() >= header->count())
            continue;
        const int target = init ? column->columnIndex() : column->visualColumn;
        // Read anew for each column, since earlier swaps have moved sections. For A, B, C with
        // targets 2, 0, 1, the first swap gives C, B, A and the second B, C, A; C then already
        // stands at 1 and is left alone.
        const int current = header->visualIndex(column->columnIndex());
        if (target >= 0 && target < header->count() && target != current)
            header->swapSectionsSilently(current, target);
    }
    // Done once after all swaps, so tab indexes and ordinals are dealt from the final order.
    redealTabIndexes();
    applyColumnWidths();
}

void NTable::applyColumnWidths()
{
    if (!m_strategy || !m_strategy->hasColumns())
        return;
    for (const NodePointer &child : childNodes()) {
        auto *column = dynamic_cast<NTableColumn *>(child.get());
        // Hidden columns keep their resolved width and get no section width here.
        if (!column || column->columnIndex() < 0 || column->isHidden())
            continue;
        column->attributeChanged(aui::attr::unsizable, column->getUnsizable()
                                                           ? QStringLiteral("1")
                                                           : QStringLiteral("0"));
        // Without this, resolvedWidth would return the width it kept and ignore a changed stored
        // or design width.
        column->effectiveWidth = -1;
        m_strategy->setColumnWidth(column->columnIndex(), column->resolvedWidth());
    }
    m_strategy->cachedPreferredWidth = -1;
}

// Puts visibility, order, widths and sort back and removes the stored group. Visibility and sort
// are requests to the runtime, while order and widths change in the view at once.
void NTable::resetToDefaults()
{
    if (!m_strategy || !m_strategy->hasColumns() || childNodes().isEmpty())
        return;
    ControllerUI *events = view() ? view()->controllerUI() : nullptr;
    for (const NodePointer &child : childNodes()) {
        auto *column = dynamic_cast<NTableColumn *>(child.get());
        if (!column || !widget() || column->designWidth < 0)
            continue;
        // Has to be cleared before the widths are applied, as the stored width would win over the
        // design width.
        column->storedPixelWidth = -1;
        if (column->getHidden() != 1 && events)
            events->addConfigureEvent(child, aui::attr::hidden,
                                      QString::number(column->initialHidden));
    }
    restoreColumnOrder(true);
    // A sort column of -1 takes the sort off, unlike resetSort, which returns to the sort the
    // table began with.
    m_storedSortColumn = -1;
    sendStoredSort();
    store().remove(m_settingsKey);
    applyColumnWidths();
    m_offsetClampPending = true;
    if (QWidget *port = m_strategy->viewport())
        port->update();
}

// Leaves the stored group and the column layout alone; only the sort is asked back.
void NTable::resetSort()
{
    queue(aui::attr::sortColumn, m_initialSortColumn);
    if (ControllerUI *events = view() ? view()->controllerUI() : nullptr)
        events->addConfigureEvent(NodePointer(this), aui::attr::sortType, m_initialSortType);
    m_offsetClampPending = true;
}

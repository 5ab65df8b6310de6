/*
 * Links one table column to the table's header, to its cells and to the stored settings. Creating
 * the view reads the stored layout, records the program's starting values and settles a width.
 * Later attribute changes either act on the view at once or set a flag that afterUpdateDone works
 * off when the update is complete. The table and its strategy are looked up through the parent
 * node on each use, and the code copes with either being absent. Settings are keyed by column
 * index, so the table has to number the column before its view is created or its settings are read
 * or written.
 */
#include "view/tables/ntablecolumn.h"

#include "common/textutils.h"
#include "config/settingsmanager.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/fwidget.h"
#include "view/fields/nvalue.h"
#include "view/styles/styleregistry.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"
#include "view/widget/abstractitemview.h"

#include <QHeaderView>

NTableColumn::NTableColumn(View *view, const NodePointer &parent, int id)
    : AuiTableColumn(view, parent, id)
{
    // Numbered by the table when it builds its view.
    setContainerIndex(-1);
}

NTableColumn::~NTableColumn() = default;

// Null when the parent is missing or is not an NTable, so callers test the result before using it.
NTable *NTableColumn::table() const
{
    return dynamic_cast<NTable *>(parentNode().get());
}

int NTableColumn::columnIndex() const
{
    return containerIndex();
}

int NTableColumn::getBufferSize() const
{
    const NTable *owner = table();
    return owner ? owner->getBufferSize() : 0;
}

void NTableColumn::setDefaultAttributes()
{
    QString force;
    if (NTable *owner = table()) {
        int state = 0;
        owner->styleAttribute(force, StyleAttribute::forceDefaultSettings, &state);
    }
    m_rememberSettings = !isTrueString(force);
    // One aggregate attribute on one column is enough for the table to be told that it has
    // aggregates.
    if (isSetAggregateType() || isSetAggregateValue() || isSetAggregateText()) {
        if (NTable *owner = table())
            owner->markAggregates();
    }
}

// The index is the logical one and stays put when sections are dragged. If logical column 2 is
// dragged to the front, this returns 0 while columnIndex() stays 2.
int NTableColumn::visualIndex() const
{
    const NTable *owner = table();
    const TablePrivate *strategy = owner ? owner->strategy() : nullptr;
    const QHeaderView *header = strategy ? strategy->headerView() : nullptr;
    return header ? header->visualIndex(columnIndex()) : columnIndex();
}

// Nothing is hidden or shown here: the change is queued, and the view follows when the attribute
// comes back through attributeChanged. The flag is what later lets saveSettings store the
// visibility. A user's hiding is "2", which keeps it apart from 1, the state the header menu
// offers no entry for.
void NTableColumn::setHiddenByUser(bool hide)
{
    m_visibilityChangedByUser = true;
    if (ControllerUI *queue = view() ? view()->controllerUI() : nullptr)
        queue->addConfigureEvent(NodePointer(this), aui::attr::hidden,
                                 QLatin1String(hide ? "2" : "0"));
}

int NTableColumn::resolvedWidth()
{
    // A value of -1 means not resolved yet, and the result is then kept until someone sets -1
    // again. With a stored width of 120 and a design width of 80 the result is 120; without a
    // stored width it is 80. Changing one of the sources alone therefore has no effect on a width
    // already resolved.
    if (effectiveWidth == -1) {
        updateCellSize();
        if (storedPixelWidth > 0)
            effectiveWidth = storedPixelWidth;
        else if (designWidth > 0)
            effectiveWidth = designWidth;
        else
            effectiveWidth = cellWidth();
    }
    return effectiveWidth;
}

void NTableColumn::createView()
{
    NTable *owner = table();
    TablePrivate *strategy = owner ? owner->strategy() : nullptr;
    setTableView(strategy);
    bool startHidden = getHidden() != 0;
    // Runs before the index test below, so the stored widths are reset to -1 even for a column
    // that is not numbered yet.
    const bool restored = restoreSettings(&startHidden);
    const int index = columnIndex();
    if (index == -1 || !strategy)
        return;
    strategy->setHeaderText(index, getText(), false);
    visualColumn = index;
    // The stored position is only noted here. The table's restoreColumnOrder moves the sections
    // later, in one pass over all columns. For example, index 1 with a stored realColumn of 3 sets
    // visualColumn to 3 and marks the order as pending.
    if (restored) {
        visualColumn = SettingsManager::instance()
                           .value(settingsPrefix() + QLatin1String("realColumn"), index)
                           .toInt();
        if (visualColumn != index)
            owner->markRestoreOrderPending();
    }
    // Goes through the width branch of attributeChanged to set designWidth, which resolvedWidth
    // below may need. That branch takes the measured cell width, not the number passed here.
    if (const NodePointer &d = decoration(); d && d->isSetWidth())
        attributeChanged(aui::attr::width, d->getWidth());
    flags().hidden = startHidden || (parentNode() && parentNode()->isHidden());
    // The program's values are kept because later events overwrite the attributes: resetToDefaults
    // goes back to initialHidden, and redealTabIndexes deals out the initial tab indexes.
    initialHidden = getHidden();
    initialTabIndex = getTabIndex();
    updateCellSize();
    // Drops a width resolved earlier, so that the stored and design widths set above are taken
    // into account.
    effectiveWidth = -1;
    resolvedWidth();
    strategy->setMinimumRowHeight(cellHeight());
    // Columns with tab index 0 stay out of the map. redealTabIndexes skips them in the same way,
    // so entries and columns match in number.
    if (initialTabIndex != 0)
        strategy->tabIndexByColumn.insert(index, initialTabIndex);
}

QString NTableColumn::settingsPrefix() const
{
    const NTable *owner = table();
    return owner ? owner->settingsKey() + QString::number(columnIndex()) + QLatin1Char('/')
                 : QString();
}

// The stored layout applies only if both the column name and the declared width still match what
// was saved. The start hidden state is set on each path, also when the result is false.
bool NTableColumn::restoreSettings(bool *startHidden)
{
    const NTable *owner = table();
    const SettingsManager &store = SettingsManager::instance();
    bool skip = !m_rememberSettings || store.settingsDisabled() || !owner ||
                !owner->storedSettingsEnabled() || !owner->storedLayoutFits() ||
                owner->settingsKey().isEmpty() || columnIndex() < 0;
    const QString prefix = settingsPrefix();
    // Groups are keyed by index, so another column may now stand at this place; the name tells
    // whether it is still the same one.
    if (!skip && store.value(prefix + QLatin1String("colName")).toString() != getColName())
        skip = true;
    const Node *d = decoration().get();
    // The declared width is compared, not the pixels. If the program used to declare 10 and now
    // declares 15, the stored pixel width is dropped and the new design counts.
    const int declared = d && d->isSetWidth() ? d->getWidth().toInt() : -1;
    storedDecorationWidth = skip ? -1 : store.value(prefix + QLatin1String("width"), -1).toInt();
    storedPixelWidth = -1;
    if (skip || storedDecorationWidth != declared) {
        *startHidden = getHidden() != 0;
        return false;
    }
    storedPixelWidth = store.value(prefix + QLatin1String("pixelWidth"), -1).toInt();
    // An absent entry differs from a stored "false": saveSettings writes visibility only after the
    // user changed it, so without an entry the program's value decides.
    bool found = false;
    const QVariant visible = store.value(prefix + QLatin1String("visible"), QVariant(), &found);
    const int hidden = getHidden();
    ControllerUI *events = view() ? view()->controllerUI() : nullptr;
    if (!found) {
        *startHidden = hidden == 1 || hidden == 2;
    } else if (isTrueString(visible.toString())) {
        *startHidden = hidden == 1 || hidden == 2;
        // The user had the column shown, but the program starts it as 2. It begins hidden and
        // appears once the runtime has processed the queued "0".
        if (hidden == 2 && events)
            events->addConfigureEvent(NodePointer(this), aui::attr::hidden, QStringLiteral("0"));
    } else {
        *startHidden = true;
        // The reverse case: the view hides the column right away and the runtime is told. A
        // program value of 1 already hides it and is left alone.
        if (hidden != 1 && events)
            events->addConfigureEvent(NodePointer(this), aui::attr::hidden, QStringLiteral("2"));
    }
    return true;
}

void NTableColumn::saveSettings()
{
    SettingsManager &store = SettingsManager::instance();
    const NTable *owner = table();
    if (!m_rememberSettings || store.settingsDisabled() || !owner ||
        owner->settingsKey().isEmpty() || columnIndex() < 0)
        return;
    const QString prefix = settingsPrefix();
    // The width the view last gave the column, a user's resize included;
    // without one the stored, then the design, then the cell width.
    int width = effectiveWidth;
    if (width <= 0)
        width = storedPixelWidth;
    if (width <= 0)
        width = designWidth > 0 ? designWidth : cellWidth();
    store.setValue(prefix + QLatin1String("pixelWidth"), width);
    const QString visible = prefix + QLatin1String("visible");
    // With hidden at 1 a remembered visibility has no meaning, so an old entry is removed rather
    // than kept for a later run.
    if (getHidden() == 1) {
        if (!store.settingsWriteProtected() && store.isWritable())
            store.remove(visible);
    } else if (m_visibilityChangedByUser) {
        // Without a change by the user, the entry from an earlier run stays as it is.
        store.setValue(visible, getHidden() != 2);
    }
    store.setValue(prefix + QLatin1String("realColumn"), visualIndex());
    store.setValue(prefix + QLatin1String("text"), getText());
    // The name and the declared width are the two values restoreSettings checks before it accepts
    // the rest.
    if (isSetColName())
        store.setValue(prefix + QLatin1String("colName"), getColName());
    if (const Node *d = decoration().get())
        store.setValue(prefix + QLatin1String("width"), d->getWidth().toInt());
}

void NTableColumn::applyUnsizable(bool unsizable)
{
    const NTable *owner = table();
    TablePrivate *strategy = owner ? owner->strategy() : nullptr;
    QHeaderView *header = strategy ? strategy->headerView() : nullptr;
    const int index = columnIndex();
    // The resize mode may be set only for a section that exists, and the header can have fewer
    // sections than the index suggests.
    if (index == -1 || !header || index >= header->count())
        return;
    // Fixed stops the user's dragging only; widths set by code still take effect. The column, the
    // table or a hidden state can each cause it.
    const bool fixed = unsizable || owner->getUnsizableColumns() || getHidden() != 0;
    header->setSectionResizeMode(index, fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
}

void NTableColumn::forwardToValues(const char *name, const QString &value)
{
    const NodePointer &list = valueList();
    if (!list) {
        AuiTableColumn::attributeChanged(name, value);
        return;
    }
    // However many Values the list holds, only the buffer's rows take it.
    const int count = bufferedValueCount();
    for (int i = 0; i < count; ++i) {
        if (const NodePointer cell = valueAt(i))
            cell->attributeChanged(name, value);
    }
}

void NTableColumn::attributeChanged(const char *name, const QString &value)
{
    NTable *owner = table();
    TablePrivate *strategy = owner ? owner->strategy() : nullptr;
    const int index = columnIndex();
    if (name == aui::attr::text) {
        m_headerTextPending = true;
    } else if (name == aui::attr::width) {
        // The cell has to be measured again before cellWidth() is read. effectiveWidth is left
        // alone, so a width already resolved holds until applyColumnWidths runs.
        updateCellSize();
        designWidth = cellWidth();
        if (strategy)
            strategy->cachedPreferredWidth = -1;
    } else if (name == aui::attr::dialogType) {
        m_dialogTypeChanged = true;
    } else if (name == aui::attr::unsizable) {
        applyUnsizable(value == QLatin1String("1"));
    } else if (name == aui::attr::unsortable) {
        QHeaderView *header = strategy ? strategy->headerView() : nullptr;
        // The header has a single sort indicator, so it is touched only if it stands on this
        // column.
        if (index != -1 && header && header->sortIndicatorSection() == index)
            header->setSortIndicatorShown(value != QLatin1String("1"));
    } else if (name == aui::attr::cursor || name == aui::attr::cursor2) {
        if (const NodePointer cell = owner ? owner->currentCellValue() : NodePointer())
            cell->attributeChanged(name, value);
    } else if (name == aui::attr::hidden) {
        // Both 1 and 2 hide the column; only "0" shows it.
        const bool hide = value != QLatin1String("0");
        if (strategy && index != -1)
            strategy->setColumnHidden(index, hide);
        AuiTableColumn::attributeChanged(name, value);
        flags().hidden = hide || (parentNode() && parentNode()->isHidden());
        if (QHeaderView *header = strategy ? strategy->headerView() : nullptr) {
            QString fill;
            owner->styleAttribute(fill, StyleAttribute::resizeFillsEmptySpace, nullptr);
            if (isTrueString(fill))
                header->setStretchLastSection(true);
        }
        // A hidden column is fixed, so the resize mode has to be worked out again after each
        // change of visibility.
        applyUnsizable(getUnsizable());
    } else if (name == aui::attr::aggregateText || name == aui::attr::aggregateValue) {
        if (owner)
            owner->markAggregates();
        if (AbstractItemView *items = strategy ? strategy->itemView() : nullptr) {
            if (items->summaryLine)
                items->summaryLine->update();
        }
    } else {
        forwardToValues(name, value);
    }
    // Unlike dialogType, active has also gone to the Values through the last branch above; the
    // flag adds the read-only update in afterUpdateDone.
    if (name == aui::attr::active)
        m_activeChanged = true;
}

void NTableColumn::afterUpdateDone()
{
    if (m_headerTextPending) {
        m_headerTextPending = false;
        const NTable *owner = table();
        if (TablePrivate *strategy = owner ? owner->strategy() : nullptr)
            strategy->setHeaderText(columnIndex(), getText(), true);
    }
    if (m_activeChanged || m_dialogTypeChanged) {
        // Worked out once for the column after all attributes have arrived, because it depends on
        // both the dialog type and the active state.
        const bool readOnly = getDialogType() == aui::val::DisplayArray || !getActive();
        const int count = bufferedValueCount();
        for (int i = 0; i < count; ++i) {
            const NodePointer cell = valueAt(i);
            auto *element = dynamic_cast<FormElement *>(cell.get());
            if (!element)
                continue;
            if (FWidget *field = element->controller())
                field->setReadOnly(readOnly);
            // attributeChanged only noted the dialog type, so this is where the cells receive it.
            if (m_dialogTypeChanged)
                cell->attributeChanged(aui::attr::dialogType, getDialogType());
        }
        m_activeChanged = false;
        m_dialogTypeChanged = false;
    }
    AuiTableColumn::afterUpdateDone();
}

void NTableColumn::insertChildWidget(const NodePointer &child, int)
{
    // The laidOut flag makes a second call for the same child do nothing.
    if (!child || child->flags().laidOut)
        return;
    if (child->tag() == aui::tag::Value && isHidden() && child->widget())
        child->widget()->hide();
    child->flags().laidOut = true;
}

void NTableColumn::valueFocused(const NodePointer &value, int cursor, int)
{
    auto *cell = dynamic_cast<NValue *>(value.get());
    NTable *owner = table();
    if (!cell || !owner)
        return;
    // The sum is made in 64 bits so that a large offset cannot overflow. With offset 10 and an
    // effective size of 13, index 3 is accepted and index 4 is ignored.
    if (qint64(owner->getOffset()) + cell->index() <= owner->effectiveSize())
        owner->setCurrentCellFromView(cell->index(), columnIndex(), cursor);
}

/*
 * Backs a popup in which the user ticks the columns a table should show. fillColumns turns the
 * table node's column children into entries, CLTModel serves those to a list view as checkable
 * rows, and the buttons and check boxes change the ticks inside the model. isEntryChecked reads
 * the result back by row. Unticking a box or choosing none leaves at least one entry ticked. Rows
 * are places in the filtered list, so Entry::column is what ties a row to its table column.
 */
#include "view/widget/columnlisttoolbox.h"

#include "view/core/auivocabulary.h"
#include "view/tables/ntable.h"
#include "view/tables/ntablecolumn.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QString tr(const char *text)
{
    // The context string is part of the lookup key: changing it loses the translations filed under
    // it.
    return QCoreApplication::translate("ColumnListToolbox", text);
}

} // namespace

// --- CLTModel ---

QModelIndex CLTModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= m_entries.size())
        return QModelIndex();
    // The index carries no pointer, so the row number is its sole link to an entry.
    return createIndex(row, column);
}

QModelIndex CLTModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int CLTModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no children, which keeps the list flat for views that ask below a row.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int CLTModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant CLTModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return QVariant();
    const Entry &entry = m_entries.at(index.row());
    if (role == Qt::DisplayRole)
        return entry.title;
    if (role == Qt::CheckStateRole)
        return entry.shown ? Qt::Checked : Qt::Unchecked;
    return QVariant();
}

bool CLTModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= m_entries.size())
        return false;
    // Qt::Checked is 2, so a partial state (1) counts as an untick.
    const bool tick = value.toInt() == Qt::Checked;
    // The last ticked column cannot be unticked.
    if (!tick && tickedCount() <= 1)
        return true;
    m_entries[index.row()].shown = tick;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags CLTModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return Qt::NoItemFlags;
    // Without ItemIsEnabled the row is greyed and Qt's delegate ignores clicks on its box, which
    // locks the tick.
    if (m_entries.at(index.row()).enabled)
        return Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return Qt::ItemIsUserCheckable;
}

void CLTModel::setEntries(const QList<Entry> &entries)
{
    // The row count may change here, so views must drop their old indexes; a dataChanged would not
    // be enough.
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

int CLTModel::tickedCount() const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                             [](const Entry &entry) { return entry.shown; }));
}

void CLTModel::tickAll()
{
    beginResetModel();
    for (Entry &entry : m_entries)
        entry.shown = true;
    endResetModel();
}

// With four entries, keep = 2 leaves just the third ticked. An index outside the list would leave
// none, so the caller must pass a valid row.
void CLTModel::keepOnly(int keep)
{
    beginResetModel();
    for (int i = 0; i < m_entries.size(); ++i)
        m_entries[i].shown = i == keep;
    endResetModel();
}

// --- ColumnListToolbox ---

void ColumnListToolbox::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ColumnListToolbox"));
    dialog->resize(266, 326);
    vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(11, 11, 11, 11);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    hboxLayout = new QHBoxLayout();
    hboxLayout->setSpacing(6);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->addItem(new QSpacerItem(590, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_All = new QPushButton(dialog);
    m_All->setObjectName(QStringLiteral("m_All"));
    hboxLayout->addWidget(m_All);
    m_None = new QPushButton(dialog);
    m_None->setObjectName(QStringLiteral("m_None"));
    hboxLayout->addWidget(m_None);
    // hboxLayout was made without a parent; this hands it to vboxLayout.
    vboxLayout->addLayout(hboxLayout);
    m_List = new QListView(dialog);
    m_List->setObjectName(QStringLiteral("m_List"));
    vboxLayout->addWidget(m_List);
    m_LblWarning = new QLabel(dialog);
    m_LblWarning->setObjectName(QStringLiteral("m_LblWarning"));
    vboxLayout->addWidget(m_LblWarning);
    hboxLayout1 = new QHBoxLayout();
    hboxLayout1->setSpacing(6);
    hboxLayout1->setObjectName(QStringLiteral("hboxLayout1"));
    hboxLayout1->addItem(new QSpacerItem(598, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_Ok = new QPushButton(dialog);
    m_Ok->setObjectName(QStringLiteral("m_Ok"));
    m_Ok->setDefault(true);
    hboxLayout1->addWidget(m_Ok);
    vboxLayout->addLayout(hboxLayout1);

    dialog->setWindowTitle(tr("Column chooser"));
    m_All->setText(tr("&All"));
    m_None->setText(tr("&None"));
    m_LblWarning->setText(tr("At least one column must be selected"));
    m_Ok->setText(tr("&OK"));
    QObject::connect(m_Ok, &QPushButton::clicked, dialog, &QDialog::accept);
    // Matches slots to child widgets by object name, so it has to follow the naming above.
    QMetaObject::connectSlotsByName(dialog);
}

// --- ColumnListToolboxManager ---

ColumnListToolboxManager::ColumnListToolboxManager(QWidget *parent, const NodePointer &table)
    : QDialog(parent, Qt::Popup)
    , m_table(table)
{}

ColumnListToolboxManager::~ColumnListToolboxManager()
{
    m_model.setEntries({});
    m_table = nullptr;
}

void ColumnListToolboxManager::fillColumns()
{
    const auto *table = dynamic_cast<NTable *>(m_table.get());
    if (!table)
        return;
    // A break and the blanks around it become one space: "Net \n\n amount" turns into "Net
    // amount".
    static const QRegularExpression breaks(QStringLiteral("\\s*\\n+\\s*"));
    const bool displayArray = table->getDialogType() == aui::val::DisplayArray;
    QList<CLTModel::Entry> entries;
    for (const NodePointer &child : table->childNodes()) {
        const auto *column = dynamic_cast<NTableColumn *>(child.get());
        // Skipped columns make rows and column indexes drift apart: if index 1 is left out, row 1
        // can hold index 2. A column that isHidden() reports but getHidden() does not give as 1
        // stays listed, unticked.
        if (!column || column->getUnhidable() || column->getHidden() == 1)
            continue;
        CLTModel::Entry entry;
        entry.title = QString(column->getText()).replace(breaks, QStringLiteral(" "));
        entry.column = column->columnIndex();
        entry.shown = !column->isHidden();
        // The current column of an input dialog cannot be hidden; it is
        // compared by its column index, not its place among all children.
        entry.enabled = displayArray || entry.column != table->getCurrentColumn();
        entries.append(entry);
    }
    // Replaces the earlier entries, so ticks not yet applied to the columns are lost.
    m_model.setEntries(entries);
}

bool ColumnListToolboxManager::isEntryChecked(int row) const
{
    // A row out of range gives an invalid index and an empty variant, which reads as 0 and so as
    // unticked.
    return m_model.data(m_model.index(row, 0), Qt::CheckStateRole).toInt() == Qt::Checked;
}

void ColumnListToolboxManager::allClicked()
{
    m_model.tickAll();
}

void ColumnListToolboxManager::noneClicked()
{
    const auto *table = dynamic_cast<NTable *>(m_table.get());
    const QList<CLTModel::Entry> &entries = m_model.entries();
    if (entries.isEmpty())
        return;
    // -1 means nothing chosen yet; both loops stop once it is set.
    int keep = -1;
    // Outside a display array the current column wins, even over ticked ones before it. With
    // entries for columns 0, 2 and 3 and current column 2, keep becomes 1, the row and not the
    // column index.
    if (table && table->getDialogType() != aui::val::DisplayArray) {
        for (int i = 0; i < entries.size() && keep < 0; ++i) {
            if (entries.at(i).column == table->getCurrentColumn())
                keep = i;
        }
    }
    // Reached without a choice in a display array, or when the current column was filtered out of
    // the list. The first ticked entry is kept, and row 0 if none is ticked.
    for (int i = 0; i < entries.size() && keep < 0; ++i) {
        if (entries.at(i).shown)
            keep = i;
    }
    // Hiding every column is never offered.
    m_model.keepOnly(keep < 0 ? 0 : keep);
}

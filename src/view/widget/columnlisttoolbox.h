// The column chooser: a small popup dialog listing the table's columns with
// a tick each; the table node sends the changed visibility to the runtime
// when the user confirms.
#pragma once

#include "view/core/node.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QList>
#include <QString>

class QHBoxLayout;
class QLabel;
class QListView;
class QPushButton;
class QVBoxLayout;

// One entry per listed column, in the table's column order.
class CLTModel : public QAbstractItemModel
{
public:
    struct Entry
    {
        QString title;
        int column = -1; // the column index of the TableColumn
        bool shown = false;
        bool enabled = true;
    };

    using QAbstractItemModel::QAbstractItemModel;

    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setEntries(const QList<Entry> &entries);
    const QList<Entry> &entries() const { return m_entries; }
    int tickedCount() const;
    void tickAll();
    // Unticks every entry but keep (none ticked when keep is out of range).
    void keepOnly(int keep);

private:
    QList<Entry> m_entries;
};

// The form of the dialog.
class ColumnListToolbox
{
public:
    void setupUi(QDialog *dialog);

    QVBoxLayout *vboxLayout = nullptr;
    QHBoxLayout *hboxLayout = nullptr;
    QPushButton *m_All = nullptr;
    QPushButton *m_None = nullptr;
    QListView *m_List = nullptr;
    QLabel *m_LblWarning = nullptr;
    QHBoxLayout *hboxLayout1 = nullptr;
    QPushButton *m_Ok = nullptr;
};

class ColumnListToolboxManager : public QDialog
{
    Q_OBJECT

public:
    ColumnListToolboxManager(QWidget *parent, const NodePointer &table);
    ~ColumnListToolboxManager() override;

    // The table's columns that the user may show or hide: neither
    // "unhidable" nor hidden by the program.
    void fillColumns();
    bool isEntryChecked(int row) const;
    bool isRowChecked(int row) const { return isEntryChecked(row); }
    CLTModel *model() { return &m_model; }
    ColumnListToolbox &form() { return m_form; }

public slots:
    void allClicked();
    // One entry stays ticked: the current column's in an input dialog,
    // else the first ticked one; never none.
    void noneClicked();

private:
    NodePointer m_table;
    ColumnListToolbox m_form;
    CLTModel m_model;
};

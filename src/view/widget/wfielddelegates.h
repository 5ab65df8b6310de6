// The delegates of the text-like field columns: cells paint as text (also
// before the array has a size), and the editor is filled from the model
// and written back in the widget's own terms.
#pragma once

#include "view/widget/witemdelegate.h"

// Exchanges plain text with the line edit of the cell. The editor is touched only when its text
// differs from the model's.
class WButtonEditDelegate : public WItemDelegate
{
    Q_OBJECT

public:
    using WItemDelegate::WItemDelegate;
    bool paintsWithoutSize() const override { return true; }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};

// Loads the model's string as a value text and stores the line edit's text as it stands.
class WDateEditDelegate : public WItemDelegate
{
    Q_OBJECT

public:
    using WItemDelegate::WItemDelegate;
    bool paintsWithoutSize() const override { return true; }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};

// Serves two editors: the spin-box picker exchanges a QDateTime, a field with a line edit
// exchanges text.
class WDateTimeEditDelegate : public WItemDelegate
{
    Q_OBJECT

public:
    using WItemDelegate::WItemDelegate;
    bool paintsWithoutSize() const override { return true; }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};

// Exchanges an int with a QSpinBox. Unlike the other delegates here it leaves paintsWithoutSize()
// to the base class.
class WSpinEditDelegate : public WItemDelegate
{
    Q_OBJECT

public:
    using WItemDelegate::WItemDelegate;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};

// Exchanges a QTime with a QDateTimeEdit, so the date part of the editor plays no role in the
// model.
class WTimeEditDelegate : public WItemDelegate
{
    Q_OBJECT

public:
    using WItemDelegate::WItemDelegate;
    bool paintsWithoutSize() const override { return true; }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};

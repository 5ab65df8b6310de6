// The delegate of ComboBox and RipCOMBO columns: cells paint as text, the
// editor is the combo box of the cell's field.
#pragma once

#include "view/widget/witemdelegate.h"

class WComboBoxDelegate : public WItemDelegate
{
    Q_OBJECT

public:
    using WItemDelegate::WItemDelegate;

    bool paintsWithoutSize() const override { return true; }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    // The column's combo box takes typed text in a query.
    bool isQueryEditable() const;
};

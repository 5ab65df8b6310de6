// The delegates of RadioGroup and RipRADIO columns: a radio-group cell is a
// cached picture of the column's hidden group in the cell's state; a
// RipRADIO cell is grabbed from the group on every paint.
#pragma once

#include "view/widget/witemdelegate.h"

class WRadioGroupDelegate : public WItemDelegate
{
    Q_OBJECT

public:
    using WItemDelegate::WItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    bool wantsMouseOver(bool displayArray) const override { return !displayArray; }
    bool highlightsCurrentRow() const override { return styleHighlightsCurrentRow(); }

    int cacheSize() const { return int(m_pixmapCache.size()); }
};

class WRipRADIODelegate : public WRadioGroupDelegate
{
    Q_OBJECT

public:
    using WRadioGroupDelegate::WRadioGroupDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

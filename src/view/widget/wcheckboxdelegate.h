// The delegate of CheckBox and RipCHECK columns: each cell is a picture of
// the column's hidden check box in the cell's state, grabbed once per state.
#pragma once

#include "view/widget/witemdelegate.h"

class WCheckBoxDelegate : public WItemDelegate
{
    Q_OBJECT

public:
    WCheckBoxDelegate(TablePrivateItemView *strategy, int column);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    bool wantsMouseOver(bool displayArray) const override { return !displayArray; }
    bool highlightsCurrentRow() const override { return styleHighlightsCurrentRow(); }
    void adjustCellPalette(const QPalette &palette, bool selected, bool enabled, bool active,
                           const QModelIndex &index, QWidget *widget) const override;

    int cacheSize() const { return int(m_pixmapCache.size()); }

    const int alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    int indicatorWidth = 0;
};

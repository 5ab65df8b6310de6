// The delegate of Image columns: the cell's picture centred in the cell,
// dimmed while its action is off, shifted with a frame while pressed.
#pragma once

#include "view/widget/witemdelegate.h"

class WImageDelegate : public WItemDelegate
{
    Q_OBJECT

public:
    using WItemDelegate::WItemDelegate;

    bool isClickable() const override;
    bool paintsWithoutSize() const override { return true; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // Runs the image's action when it is active.
    static void triggerAction(const DecorationPointer &image);
};

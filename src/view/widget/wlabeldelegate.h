// The delegate of Label columns. Cells of an HTML label are rendered from a
// hidden label; the cell under the pointer gets a live rich-text label laid
// over it, whose links can be clicked.
#pragma once

#include "view/widget/witemdelegate.h"

class WLabel;

class WLabelDelegate : public WItemDelegate
{
    Q_OBJECT

public:
    using WItemDelegate::WItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool wantsMouseOver(bool) const override { return true; }
    bool paintsWithoutSize() const override { return true; }

    void prepareLabel(WLabel *label, const QModelIndex &index, const QStyleOptionViewItem &option,
                      const NodePointer &value) const;
    WLabel *ensureMouseOverLabel(const QModelIndex &index) const;
    WLabel *mouseOverWidget() const { return mouseOverLabel; }

public slots:
    void refreshMouseOverEditorHighlight(const QModelIndex &newIndex) override;
    void mouseOverEditorDestroyed();

private:
    mutable WLabel *mouseOverLabel = nullptr;
};

// The delegate of TextEdit columns. Cells are rendered from a hidden text
// editor; over the cell under the pointer a live read-only editor is laid,
// which can be scrolled and selected, and each cell keeps the scroll
// position it was left at.
#pragma once

#include "common/livepointer.h"
#include "view/widget/witemdelegate.h"

#include <QHash>
#include <QPointer>
#include <QRect>

class WTextEditWithSearch;

class WTextEditDelegate : public WItemDelegate
{
    Q_OBJECT

public:
    using WItemDelegate::WItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool wantsMouseOver(bool) const override { return true; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

    void prepareTextEdit(WTextEditWithSearch *editor, const QModelIndex &index,
                         const QStyleOptionViewItem &option, const NodePointer &value) const;
    WTextEditWithSearch *ensureMouseOverEditor(const QModelIndex &index) const;
    void saveMouseOverScroll() const;
    WTextEditWithSearch *mouseOverWidget() const;
    int shownRow() const { return mouseOverRow; }
    QPair<int, int> scrollPosition(const QModelIndex &index) const
    {
        return scrollPositions.value(QPersistentModelIndex(index));
    }
    bool hasScrollPosition(const QModelIndex &index) const
    {
        return scrollPositions.contains(QPersistentModelIndex(index));
    }

protected slots:
    void refreshMouseOverEditorHighlight(const QModelIndex &newIndex) override;
    void mouseOverEditorDestroyed();
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void setMouseOverGeometry();

private:
    void takeAwayEditor() const;

    mutable LivePointer<WTextEditWithSearch> mouseOverEditor;
    mutable int mouseOverRow = -1;
    mutable QHash<QPersistentModelIndex, QPair<int, int>> scrollPositions;
    mutable QRect mouseOverGeometry;
    mutable QPointer<QWidget> paintedEditor;
};

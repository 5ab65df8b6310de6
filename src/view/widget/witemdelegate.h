// The cell delegate base of the table, tree and screen-array views: paints
// a cell from its WTableItem, skips rows outside the runtime's buffer, and
// edits a cell with a real field controller bound to the cell's Value.
#pragma once

#include "view/core/node.h"
#include "view/fields/fwidget.h"

#include <QHash>
#include <QItemDelegate>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>

class Decoration;
class FWidget;
class TablePrivateItemView;
class WTableItem;

using DecorationPointer = Shared<Decoration>;

class WItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    WItemDelegate(TablePrivateItemView *strategy, int column);
    ~WItemDelegate() override;

    bool eventFilter(QObject *object, QEvent *event) override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    virtual bool wantsMouseOver(bool displayArray) const;
    virtual bool isClickable() const;
    virtual bool paintsWithoutSize() const;
    virtual bool highlightsCurrentRow() const;
    virtual void applyEditorColors(QWidget *editor, const QModelIndex &index) const;
    virtual void adjustCellPalette(const QPalette &palette, bool selected, bool enabled,
                                   bool active, const QModelIndex &index, QWidget *widget) const;

    bool isOutsideBuffer(const QModelIndex &index) const;
    bool hasCellData(const QModelIndex &index, WTableItem **item = nullptr) const;
    QStyleOptionViewItem cellOption(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const;
    std::pair<QColor, QColor> applyCellColors(const QPalette &palette, bool selected, bool enabled,
                                              bool active, const QModelIndex &index,
                                              QWidget *widget) const;
    void renderWidgetIntoCell(QWidget *widget, QPainter *painter,
                              const QStyleOptionViewItem &option) const;
    void replayPendingPress(QWidget *widget) const;
    // The hidden field controller that widget-drawn cells of the column are
    // rendered from; made from the first cell that needs it.
    FWidget *ensurePaintController(const NodePointer &value, const DecorationPointer &decoration,
                                   bool renameChildren) const;
    FWidget *paintController() const { return m_paintController.data(); }
    // Whether the table's style highlights the current row of a widget-drawn
    // column: only when some style defines "highlightCurrentCell".
    bool styleHighlightsCurrentRow() const;
    // Draws text over a background outside the model: the summary line.
    void paintDetachedText(QPainter *painter, const QStyleOptionViewItem &option,
                           const QColor &background, const QString &text) const;
    QSize detachedTextSize(const QStyleOptionViewItem &option, const QString &text) const;

    int column() const { return m_column; }
    TablePrivateItemView *strategy() const { return m_strategy; }

    // The cell of the cell editor made last; its cell is left to the
    // editor, which covers it.
    static QPersistentModelIndex openEditorIndex;

public slots:
    virtual void refreshMouseOverEditorHighlight(const QModelIndex &newIndex);
    DecorationPointer getDecoration(int col = -1) const;

protected:
    int m_column = -1;
    DecorationPointer m_decoration;
    TablePrivateItemView *m_strategy = nullptr;
    mutable QHash<QString, QPixmap> m_pixmapCache;
    mutable QPointer<FWidget> m_paintController;
    bool m_isMatrix = false;
    bool m_isTree = false;
};

// The default delegate of every column without one of its own; it paints
// also while the array has no size yet.
class WLineEditDelegate : public WItemDelegate
{
    Q_OBJECT

public:
    using WItemDelegate::WItemDelegate;
    bool paintsWithoutSize() const override { return true; }
};

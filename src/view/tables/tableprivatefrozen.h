// The frozen-column strategy: a plain table shown as a WFrozenTableView
// whose leftmost and rightmost columns can be frozen. Every column,
// selection, delegate, colour and scroll operation goes to all the views
// that together show the table; the counts come from the style, the
// settings store and the header menu, and are stored when the strategy goes.
#pragma once

#include "view/tables/tableprivatetableview.h"
#include "view/widget/wfrozentableview.h"

class TablePrivateFrozenTableView : public TablePrivateTableView
{
public:
    explicit TablePrivateFrozenTableView(const NodePointer &node);
    ~TablePrivateFrozenTableView() override;

    void applyColumns() override;
    void addFreezeActions(int section, QMenu *menu) override;
    void onFreezeAction(int section, QAction *action) override;
    QList<QWidget *> widgets() const override;
    void setItemDelegate(QAbstractItemDelegate *delegate) override;
    void setItemDelegateForColumn(int column, QAbstractItemDelegate *delegate) override;
    void setShowGrid(bool on) override;
    void clearSelection() override;
    void setSelectionMode(int mode) override;
    void resetPalette() override;
    void setPalette(const QPalette &palette) override;
    void setColors(const QColor &foreground, const QColor &background) override;
    void setBackgroundColor(const QColor &background) override;
    void applyNodeStyle(int state) override;
    void setMinimumRowHeight(int height) override;
    QRect visualRect(const QModelIndex &index) const override;
    void setColumnWidth(int column, int width) override;
    void setColumnHidden(int column, bool hidden) override;
    void clearCurrent() override;
    bool isOwnHeader(QObject *object) const override;
    void setScrollMaximum(int maximum) override;
    void setScrollPageStep(int step) override;
    void setScrollValue(int value) override;
    void setOffset(int offset) override;

    WFrozenTableView *frozenView() const { return m_frozenView.data(); }
    // Called by the frozen view.
    void installFrozenHeader(WFrozenHeaderView *header);
    void setViews(const QList<WTableView *> &views);
    const QList<QPointer<WTableView>> &views() const { return m_views; }
    bool freezeChanged() const { return m_freezeChanged; }
    // The settings group of the table: "Forms/Table Columns/<name>/".
    QString settingsGroup() const;

protected:
    QWidget *createView(QWidget *parent) override;

private:
    QList<WTableView *> liveViews() const;
    void storeCounts();

    QPointer<WFrozenTableView> m_frozenView;
    QList<QPointer<WTableView>> m_views;
    bool m_freezeChanged = false;
};

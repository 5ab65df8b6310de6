// A table whose first and last columns can be frozen: while any column is
// frozen, up to three parts lie over the table, the left and right parts
// that do not scroll sideways and the centre between them. The parts share
// the table's model, selection and delegates; their headers follow the
// table's header. Focus, the current cell, scrolling by the runtime and all
// events to the runtime stay with the table itself.
#pragma once

#include "view/widget/wheaderview.h"
#include "view/widget/wtableview.h"

#include <QPointer>
#include <QScrollBar>

class TablePrivateFrozenTableView;
class WFrozenHeaderView;
class WFrozenTableView;

// A horizontal bar that can stop painting while parts lie over it.
class NoPaintScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    using QScrollBar::QScrollBar;
    bool noPaint = false;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!noPaint)
            QScrollBar::paintEvent(event);
    }
};

class WFrozenSubTableView : public WTableView
{
    Q_OBJECT

public:
    WFrozenSubTableView(WFrozenTableView *table, TablePrivateTableView *strategy,
                        const QString &name, WHeaderView *sizeHintHeader);

    void installSelectionModel() override {}
    bool hasRowTails() const override;
    WHeaderView *partHeader() const { return m_header; }

protected slots:
    void horizontalScrollbarValueChanged(int value) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    WFrozenTableView *m_table = nullptr;
    WHeaderView *m_header = nullptr;
};

class WFrozenHeaderView : public WHeaderView
{
    Q_OBJECT

public:
    WFrozenHeaderView(WFrozenTableView *table, const NodePointer &node);

    void setPartHeaders(WHeaderView *left, WHeaderView *right, WHeaderView *centre);
    void setVisible(bool visible) override;
    QSize sizeHint() const override;
    int sectionPosition(int logical) const override;
    void resizeSection(int logical, int size) override;
    void moveSection(int from, int to) override;
    void swapSectionsSilently(int first, int second) override;
    void setColors(const QColor &foreground, const QColor &background) override;
    void setSectionResizeMode(int logical, ResizeMode mode) override;
    void setSortIndicator(int logical, Qt::SortOrder order) override;
    void setSortIndicatorShown(bool shown) override;

    WHeaderView *leftHeader() const { return m_left; }
    WHeaderView *rightHeader() const { return m_right; }
    WHeaderView *centreHeader() const { return m_centre; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void syncPartHeaderSection(WHeaderView *part, int visual);
    // The section under the point of the header that shows it there: the
    // left or right part header over the frozen columns, else this one.
    int sectionUnder(const QPoint &point) const;

    WFrozenTableView *m_table = nullptr;
    QPointer<WHeaderView> m_left;
    QPointer<WHeaderView> m_right;
    QPointer<WHeaderView> m_centre;
    int m_pressedSection = -1;
};

class WFrozenTableView : public WTableView
{
    Q_OBJECT

public:
    WFrozenTableView(QWidget *parent, TablePrivateFrozenTableView *strategy, const QString &name);
    ~WFrozenTableView() override;

    // The one entry point for the counts: left columns frozen on the left,
    // right columns on the right; at least one column stays in the centre.
    void setFrozenColumns(int left, int right);
    int leftCount() const { return m_leftCount; }
    int rightStart() const { return m_rightStart; }
    WFrozenSubTableView *leftPart() const { return m_left; }
    WFrozenSubTableView *rightPart() const { return m_right; }
    WFrozenSubTableView *centrePart() const { return m_centre; }
    WFrozenHeaderView *frozenHeader() const { return m_frozenHeader; }
    // The views that show the table: the table first, then its parts.
    QList<WTableView *> views() const;

    // Broadcasts to every view of the table.
    virtual void setColumnWidth(int column, int width);
    virtual void setColumnHidden(int column, bool hidden);
    virtual void resizeColumnToContents(int column);
    virtual void setDefaultRowHeight(int height);
    virtual void resizeSection(int logical, int size);
    virtual void moveSection(int from, int to);
    virtual void swapSections(int first, int second);
    virtual void setHeaderColors(const QColor &foreground, const QColor &background);
    virtual bool isHorizontalScrollBarVisible() const;

    // A press on a part, replayed on the table at the same cell.
    void replayPress(QMouseEvent *event, QTableView *part);
    void wheelFromPart(QWheelEvent *event) { wheelEvent(event); }
    void refreshPartPalettes();
    void layoutParts();
    void lendHorizontalBar(bool toTheParts);
    int leftContentWidth() const;
    int rightContentWidth() const;
    int centreContentWidth() const;
    int contentRightEdge() const;
    int centreRightLimit() const;

    // --- WTableView ---
    void baseScrollTo(const QModelIndex &index, ScrollHint hint) override;
    void detachFromTable() override;
    QRect baseVisualRect(const QModelIndex &index) const override;
    void setLastHorizontalValue(int value) override;

    // --- AbstractItemView ---
    void setDragEnabled(bool on) override;
    QAbstractItemView *viewForIndex(const QModelIndex &index) override;
    bool isColumnOnScreen(int column) override;
    int columnViewportPosition(int column) const override;
    int rowViewportPosition(int row) const override;
    int firstVisibleColumn(bool onScreenOnly) override;
    int nextVisibleColumn(int column, bool onScreenOnly) override;
    int lastVisibleColumn() override;

public slots:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;

protected slots:
    void on_HorizontalHeader_sectionResized(int logicalIndex, int oldSize, int newSize);
    void on_LeftHorizontalHeader_sectionResized(int logicalIndex, int oldSize, int newSize);
    void on_RightHorizontalHeader_sectionResized(int logicalIndex, int oldSize, int newSize);
    void on_Center_sectionResized(int logicalIndex, int oldSize, int newSize);
    void on_HorizontalHeader_sectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void on_LeftHorizontalHeader_sectionMoved(int logicalIndex, int oldVisualIndex,
                                              int newVisualIndex);
    void on_RightHorizontalHeader_sectionMoved(int logicalIndex, int oldVisualIndex,
                                               int newVisualIndex);
    void on_Center_sectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void on_subScrollValueChanged(int value);
    void updateGeometries() override;

protected:
    // Qt's move, with the centre scrolled so that a cell next to a frozen
    // part comes out from under it.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool eventFilter(QObject *object, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum Guard : quint16 {
        syncingHidden = 0x001,
        inMainResize = 0x002,
        leftResizing = 0x004,
        centreResizing = 0x008,
        rightResizing = 0x010,
        movingAll = 0x020,
        inMainMove = 0x040,
        leftMoving = 0x080,
        centreMoving = 0x100,
        rightMoving = 0x200,
    };
    bool guarded(Guard flag) const { return (m_guards & flag) != 0; }
    void setGuard(Guard flag, bool on)
    {
        m_guards = on ? quint16(m_guards | flag) : quint16(m_guards & ~flag);
    }
    // Sets the flags for the life of the object and restores them after.
    class GuardScope;

    WFrozenSubTableView *createPart(const QString &tableName, const QString &partName);
    void configurePart(WFrozenSubTableView *part, const QString &tableName,
                       const QString &partName);
    void syncLeftHidden();
    void syncCentreHidden();
    void syncRightHidden();
    void scheduleHiddenSync();
    void scheduleLayout();
    void restartTimer(int &id);
    int columnCountOfModel() const;
    void partResized(Guard flag, QTableView *part, int logical, int oldSize, int newSize);
    void partMoved(Guard flag, QTableView *part, int logical, int oldVisual, int newVisual);
    QHeaderView *ownHeader() const { return horizontalHeader(); }

    TablePrivateFrozenTableView *m_strategy = nullptr;
    int m_leftCount = -1;
    int m_rightStart = -1;
    QPointer<WFrozenSubTableView> m_left;
    QPointer<WFrozenSubTableView> m_right;
    QPointer<WFrozenSubTableView> m_centre;
    FakeCornerButton *m_leftCorner = nullptr;
    FakeCornerButton *m_rightCorner = nullptr;
    WFrozenHeaderView *m_frozenHeader = nullptr;
    quint16 m_guards = 0;
    int m_leftSyncTimer = 0;
    int m_centreSyncTimer = 0;
    int m_rightSyncTimer = 0;
    int m_layoutTimer = 0;
};

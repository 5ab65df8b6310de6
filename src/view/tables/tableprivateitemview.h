// The part of every table strategy whose widget is a Qt item view: a
// vertical scroll bar of the strategy's own whose value is the table's
// offset, the header, the table menu with its copy entries, the page the
// viewport holds, and the state the view, its mix-in and the delegates
// share (current and context cell, open cell editor, pressed editor).
#pragma once

#include "view/tables/tableprivate.h"

#include <QByteArray>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>

#include <memory>

class AbstractItemView;
class QAbstractItemDelegate;
class QAbstractItemView;
class QEvent;
class WHeaderView;
class WScrollBar;

class TablePrivateItemView : public TablePrivate
{
public:
    enum ViewFlag : quint8 {
        dragRunning = 0x01,
        headerHidden = 0x02,
        dragActive = 0x04,
        answerPending = 0x08,
        contextMenuOpen = 0x10,
    };

    explicit TablePrivateItemView(const NodePointer &node);
    ~TablePrivateItemView() override;

    QWidget *createWidget(QWidget *parent) override;
    bool isItemView() const override { return true; }
    int fittingRowCount() const override;
    void setScrollMaximum(int maximum) override;
    void setScrollPageStep(int step) override;
    void setScrollValue(int value) override;
    int extraWidth() const override;
    int extraHeight() const override;
    int verticalScrollBarWidth() const override;
    QList<QWidget *> widgets() const override;
    void clearCurrent() override;
    QItemSelectionModel *selectionModel() const override;
    QRect visualRect(const QModelIndex &index) const override;
    bool hasColumns() const override { return true; }
    QModelIndex currentIndex() const override { return QModelIndex(currentIndexField); }
    QModelIndex contextIndex() const override { return QModelIndex(contextIndexField); }
    QScrollBar *scrollBar() const override;
    QHeaderView *headerView() const override;
    bool isOwnHeader(QObject *object) const override;
    AbstractItemView *itemView() const override { return itemViewPart; }
    QAction *copyCellAction() const override { return copyCellEntry; }
    const QMouseEvent *pendingMouseEvent() const override { return pendingMouse; }
    void setHeaderText(int column, const QString &text, bool notify) override;
    void doContextMenu(bool onCell) override;
    void showContextMenu() override;
    void addCopyActions(QMenu *menu) override;
    void handleCopyAction(QAction *action) override;
    void copyCell(int row, int column) override;
    void copyVisibleColumn(int column) override;
    void copyRow(int row) override;
    void copyVisibleTable() override;

    void clearPendingMouseEvent();
    void keepPendingMouseEvent(QMouseEvent *event);
    QWidget *itemViewport(const QModelIndex &index) const;
    QModelIndex editorIndexAt(const QPoint &point) const;
    QWidget *editorWidgetAt(const QModelIndex &index) const;
    QPoint editorPressPosition() const { return editorPressPoint; }
    void setEditorPressPosition(const QPoint &point) { editorPressPoint = point; }
    void setPressedEditorIndex(const QModelIndex &index) { pressedEditorIndexField = index; }
    QModelIndex pressedEditorIndex() const { return QModelIndex(pressedEditorIndexField); }
    void connectMouseOverEditor(QObject *receiver);
    virtual bool isCurrentCellActive() const = 0;
    virtual QAbstractItemDelegate *itemDelegateForColumn(int column) const = 0;
    virtual void setItemDelegate(QAbstractItemDelegate *delegate) = 0;
    virtual void setItemDelegateForColumn(int column, QAbstractItemDelegate *delegate) = 0;
    void sendEventSilently(QEvent *event);
    virtual bool copyEnabled() const { return true; }
    virtual bool isPasswordColumn(int column) const;
    virtual void setVerticalScrollBar() = 0;
    virtual void setHorizontalHeader() = 0;
    virtual void setUpHeader(QHeaderView *header, const QString &name);
    virtual bool isTree() const { return false; }
    virtual int columnViewportPosition(int column) const = 0;

    bool testViewFlag(ViewFlag flag) const { return (viewFlags & flag) != 0; }
    void setViewFlag(ViewFlag flag, bool on)
    {
        viewFlags = on ? quint8(viewFlags | flag) : quint8(viewFlags & ~flag);
    }
    // The strategy's own bar, whose value is the runtime's offset, wired to the view.
    void createOwnScrollBar(QObject *view, const QString &name);
    bool isRowPainted(const QModelIndex &index) const;
    void markRowPainted(const QModelIndex &index);
    void resetRowPainted();

    QPersistentModelIndex contextIndexField;
    QPoint contextMenuPos;
    quint8 viewFlags = 0;
    QByteArray rowPainted;
    AbstractItemView *itemViewPart = nullptr;
    QPointer<WScrollBar> ownScrollBar;
    QPointer<WHeaderView> header;
    QPointer<QObject> cellEditor;
    QMouseEvent *pendingMouse = nullptr;
    QPersistentModelIndex closedEditorIndex;
    QPoint editorPressPoint{-1, -1};
    QPersistentModelIndex pressedEditorIndexField;
    QPersistentModelIndex hoverIndex;
    QPersistentModelIndex currentIndexField;
    QPointer<QAbstractItemView> editorView;
    mutable QPointer<QWidget> editorWidget;
    QPersistentModelIndex editorIndex;
    QAction *copyCellEntry = nullptr;
    QAction *copyColumnEntry = nullptr;
    QAction *copyRowEntry = nullptr;
    QAction *copyTableEntry = nullptr;

protected:
    // Expires with the strategy: the nested loop of a menu may see the
    // runtime remove the table.
    std::weak_ptr<int> lifeToken() const { return m_life; }
    // The reference cell of the copy entries: the context cell, else the
    // current one.
    QModelIndex copyReference() const;
    QString rowText(int row) const;
    QString cellText(int row, int column) const;
    bool isViewCurrentNode() const;

private:
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

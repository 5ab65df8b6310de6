// The cells of a table view and the model over them. The model keeps one
// WTableItem per buffered row and column; rows outside the runtime's buffer
// window exist in the model but have no cell. Cell controllers fill the
// items and commit them, one dataChanged per changed cell.
#pragma once

#include "view/core/node.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QVariant>

class QMimeData;
class QSvgRenderer;
class TablePrivate;

class WTableItem : public QObject
{
    Q_OBJECT

public:
    enum Flag : quint8 {
        stale = 0x01,
        debugHighlight = 0x02,
        changed = 0x04,
        filling = 0x08,
        locked = 0x10,
        hasPixmap = 0x20,
        hasSvg = 0x40,
        imageFontSvg = 0x80,
    };

    WTableItem(TablePrivate *strategy, int row, int column);
    ~WTableItem() override;

    void setText(const QString &text);
    void setColors(const QColor &foreground, const QColor &background);
    void setCheckState(int state);
    void clearImage();
    void setPixmap(const QPixmap &pixmap, const QString &name);
    // Takes the renderer.
    void setSvg(QSvgRenderer *renderer, const QString &name, Node::pixmapType type);
    // Tells the model that the cell changed, when it is not locked and is
    // new or changed.
    void commit();

    QColor backgroundColor() const;
    QColor foregroundColor() const;
    bool isShownEnabled() const;

    virtual bool notifyChanged();
    virtual void setTreeItemNode(const NodePointer &) {}
    virtual int treeItemId() const { return -1; }
    virtual void setValueNode(const NodePointer &value);
    virtual int valueId() const { return m_valueId; }
    virtual int treeExpanded() const { return -1; }

    bool testFlag(Flag flag) const { return (flags & flag) != 0; }
    void setFlag(Flag flag, bool on) { flags = on ? quint8(flags | flag) : quint8(flags & ~flag); }

    QColor background;
    QColor foreground;
    int alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QFont font;
    QFont fontUsedInPaint;
    QPixmap pixmap;
    QSvgRenderer *svgRenderer = nullptr;
    QString imageName;
    QString pixMapData;
    QVariant checkState;
    QColor realBackground;
    TablePrivate *strategy = nullptr;
    int row = 0;
    int column = 0;
    QString text;
    QString paintedText;
    QRect paintedTextRect;
    int paintCount = 0;
    QString lastValue;
    QString lastImage;
    quint8 flags = stale;
    bool pressed = false;

private:
    int m_valueId = -1;
};

class WTableModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum ModelFlag : quint8 {
        isMatrix = 0x01,
        dragging = 0x02,
        moveRequested = 0x04,
        mouseMoving = 0x08,
        notifyHeaderText = 0x10,
    };

    // Rows and buffered rows beyond these are not made: a runtime that sends
    // more would only make the client allocate without end.
    static constexpr int MaxRows = 2000000;
    static constexpr int MaxBufferRows = 10000;

    WTableModel(QObject *parent, TablePrivate *strategy, const QString &name);
    ~WTableModel() override;

    // A flat model: a valid parent has no rows, columns or children.
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    bool removeRows(int row, int count, const QModelIndex &parent) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    virtual QModelIndex indexForRow(int row, int column) const;
    virtual QModelIndex indexForItemRow(int row, int column) const;
    virtual void updateIndex(const QModelIndex &index);
    virtual void addColumns(int count);
    virtual void addColumn(const QString &title);
    virtual void addRows(int count);
    virtual void removeLastRows(int count);
    virtual void setRowCount(int rows);
    virtual WTableItem *item(const QModelIndex &index) const;
    virtual WTableItem *item(int row, int column) const;
    // Repaint request for the buffered rows that the model has.
    virtual void refreshBufferedRows();
    // Follows a moved buffer window at an unchanged row count.
    virtual void updateBufferWindow();
    virtual NodePointer valueNode(const QModelIndex &index, bool skipHidden) const;
    virtual int rowOf(const QModelIndex &index) const;

    // Follows the node's offset and buffer size: cells of the overlap keep
    // their contents, the others are made stale or dropped.
    void resizeCells(int rows, int columns);
    NodePointer valueNodeAt(int row, int column, bool skipHidden) const;
    int headerAlignment(int section) const;
    // setHeaderData for the horizontal header with notify for this call.
    void setHeaderText(int column, const QString &text, bool notify);
    TablePrivate *strategy() const { return m_strategy; }
    int bufferOffset() const { return m_offset; }
    int bufferCount() const { return m_bufferCount; }
    bool testModelFlag(ModelFlag flag) const { return (m_modelFlags & flag) != 0; }
    void setModelFlag(ModelFlag flag, bool on)
    {
        m_modelFlags = on ? quint8(m_modelFlags | flag) : quint8(m_modelFlags & ~flag);
    }
    QList<QString> acceptedMimeTypes;

    // Taken from the application palette by each model's construction.
    static QColor windowColor;
    static QColor baseColor;
    static QColor textColor;
    static QColor disabledTextColor;

signals:
    void headerTextChanged(Qt::Orientation orientation, int first, int last);

private:
    // The node's offset and buffer size, bounded.
    void bufferWindow(int *offset, int *count) const;
    const Node *tableNode() const;
    QString commentOf(const NodePointer &value) const;

    QList<QString> m_headerTitles;
    TablePrivate *m_strategy = nullptr;
    QList<QList<WTableItem *> *> m_columns;
    int m_offset = 0;
    int m_bufferCount = 0;
    int m_rows = 0;
    mutable WTableItem *m_lastItem = nullptr;
    quint8 m_modelFlags = notifyHeaderText;
};

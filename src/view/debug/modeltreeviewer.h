// The AUI debug tree: a developer's window onto one application's AUI tree,
// its nodes on the left, the attributes of the selected one on the right.
// Selecting a node makes its widgets blink; keys and a context menu offer
// the debugging actions and the exports.
#pragma once

#include "view/core/node.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QPointer>

class NodeSelection;
class QAction;
class QGridLayout;
class QIODevice;
class QSortFilterProxyModel;
class QSplitter;
class QTableView;
class QTreeView;
class WLabel;
class View;

class ModelTreeViewer : public QDialog
{
    Q_OBJECT

public:
    // One row per node; an index carries its node's AUI id as internal id.
    class NodeListModel : public QAbstractItemModel
    {
    public:
        explicit NodeListModel(View *view);

        QModelIndex index(int row, int column, const QModelIndex &parent) const override;
        QModelIndex parent(const QModelIndex &child) const override;
        int rowCount(const QModelIndex &parent) const override;
        int columnCount(const QModelIndex &parent) const override;
        QVariant data(const QModelIndex &index, int role) const override;
        QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
        Qt::ItemFlags flags(const QModelIndex &index) const override;

        static QString nodeName(const NodePointer &node);
        static QIcon iconForNode(const NodePointer &node);
        // The picture's file name under ":/MOX/debugTree/".
        static QString iconFileForNode(const NodePointer &node);
        // Resets the model (the tree changed shape).
        void reset();

    private:
        View *m_view;
    };

    // One row per attribute of one node: declared ones, then dynamic ones.
    class AttributeListModel : public QAbstractItemModel
    {
    public:
        AttributeListModel();

        void setNode(const NodePointer &node);
        const NodePointer &node() const { return m_node; }

        QModelIndex index(int row, int column, const QModelIndex &parent) const override;
        QModelIndex parent(const QModelIndex &child) const override;
        int rowCount(const QModelIndex &parent) const override;
        int columnCount(const QModelIndex &parent) const override;
        QVariant data(const QModelIndex &index, int role) const override;
        QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
        Qt::ItemFlags flags(const QModelIndex &index) const override;

        QString markText(int row) const;
        QString valueText(int row) const;

    private:
        NodePointer m_node;
    };

    explicit ModelTreeViewer(View *view);
    ~ModelTreeViewer() override;

    static void showAndSelect(ModelTreeViewer *viewer, int id);
    void refresh();
    void selectNode(int id);

    // Written by the protocol front end when a message added nodes.
    bool reexpandOnRefresh = false;

    // The node of the tree's current row, or null.
    NodePointer selectedNode() const;
    NodeSelection *selection() const { return m_selection; }
    QTreeView *tree() const { return m_Tree; }
    QTableView *attributes() const { return m_Attr; }
    NodeListModel *nodeModel() const { return m_nodeModel; }
    AttributeListModel *attributeModel() const { return m_attributeModel; }
    const QList<QAction *> &actions() const { return m_actions; }

    // A field whose value no debug tool shows: the node or its widget
    // child is a password field, or it is a Value of such a column.
    static bool isPasswordNode(const NodePointer &node);
    static const QString &passwordMask();

    // The tree debug file's element for node and its subtree.
    static void writeNodeXml(QIODevice *device, const NodePointer &node, int indent);
    static QString xmlAttributeText(const char *name, const QString &value);
    static QString xPathOf(const NodePointer &node);
    static QString styleListText(const NodePointer &node);

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void currentNodeChanged(const QModelIndex &current, const QModelIndex &previous);
    void removeNode(const NodePointer &n);
    void resizeFirstColumnToContents();
    void copyNodeToClipboard();
    void findNode();
    void create42f();
    void toggleVisible();
    void toggleZ();
    void toggleLabelDebug();
    // Records the chosen check line as a script line of the QA recording.
    void insertQACheck();
    void copyXPathBase();
    void exportCanvas();
    void styleExport();

private:
    View *m_view;
    QGridLayout *m_gridLayout = nullptr;
    QSplitter *m_splitter = nullptr;
    QTreeView *m_Tree = nullptr;
    QTableView *m_Attr = nullptr;
    bool m_labelDebugOn = false;
    // The label of the selected node, shown red.
    QPointer<WLabel> m_redLabel;
    NodeSelection *m_selection = nullptr;
    QList<QAction *> m_actions;
    NodeListModel *m_nodeModel = nullptr;
    AttributeListModel *m_attributeModel = nullptr;
    QSortFilterProxyModel *m_attributeProxy = nullptr;
    NodePointer m_currentNode;
    bool m_nodeRemovedPending = false;
};

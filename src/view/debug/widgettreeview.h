// The widget tree inspector: the QObject tree of one application's user
// interface, every Qt property of the selected object, a blink or the layout
// markers on screen, and QA lines of a property for the clipboard.
#pragma once

#include <QAbstractItemModel>
#include <QDialog>
#include <QPointer>
#include <QSet>

// Names are enough for these types because the header holds them by pointer alone; code that calls
// into them needs the full includes.
class QGridLayout;
class QMenu;
class QSortFilterProxyModel;
class QSplitter;
class QTableView;
class QTreeView;
class View;

class WidgetTreeView : public QDialog
{
    Q_OBJECT

public:
    // The two overrides index() and parent() must agree: the parent of an index made for row 2
    // under some node has to be that node's own index, or the view loses its place in the tree.
    class ObjectListModel : public QAbstractItemModel
    {
    public:
        ObjectListModel(View *view, WidgetTreeView *inspector);

        QModelIndex index(int row, int column, const QModelIndex &parent) const override;
        QModelIndex parent(const QModelIndex &child) const override;
        int rowCount(const QModelIndex &parent) const override;
        int columnCount(const QModelIndex &parent) const override;
        QVariant data(const QModelIndex &index, int role) const override;
        QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
        Qt::ItemFlags flags(const QModelIndex &index) const override;

        QWidget *rootWidget() const;
        // The Windows' main windows that have no parent object.
        QList<QWidget *> rootWindows() const;
        bool isViewGone() const;
        QModelIndex indexFor(int row, int column, QObject *object) const;
        void reset();

    private:
        // A bare pointer, which does not turn null when the View is destroyed, unlike the QPointer
        // members of the inspector.
        View *m_view;
        WidgetTreeView *m_inspector;
    };

    class AttributeListModel : public QAbstractItemModel
    {
    public:
        void setObject(QObject *object);
        // Null once the shown object has been destroyed, since the QPointer clears itself; callers
        // must check.
        QObject *object() const { return m_object.data(); }

        QModelIndex index(int row, int column, const QModelIndex &parent) const override;
        QModelIndex parent(const QModelIndex &child) const override;
        int rowCount(const QModelIndex &parent) const override;
        int columnCount(const QModelIndex &parent) const override;
        QVariant data(const QModelIndex &index, int role) const override;
        QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
        Qt::ItemFlags flags(const QModelIndex &index) const override;

        // The text the table shows for a property's value.
        static QVariant valueText(const QObject *object, const QByteArray &name);

    private:
        // Watches the object without owning it, so inspecting an object does not prolong its life.
        QPointer<QObject> m_object;
    };

    explicit WidgetTreeView(View *view);
    ~WidgetTreeView() override;

    void setupUi();
    void refresh(QObject *object);

    QObject *objectForIndex(const QModelIndex &index) const;
    QObject *currentObject() const { return m_current.data(); }
    QWidget *highlightedWidget() const { return m_highlighted.data(); }
    int blinkCount() const { return m_blinkCount; }
    // Qt gives running timers a nonzero id, so 0 can stand for no timer.
    int blinkTimerId() const { return m_blinkTimerId; }
    QTreeView *tree() const { return m_tree; }
    QTableView *attributes() const { return m_table; }
    ObjectListModel *objectModel() const { return m_objectModel; }
    AttributeListModel *attributeModel() const { return m_attributeModel; }
    QMenu *treeMenu() const { return m_treeMenu; }
    QMenu *attributeMenu() const { return m_attributeMenu; }

    static QString sizePolicyName(int policy);
    // The texts of the QA lines, quoted as a test script's strings.
    static QString checkLine(const QString &object, const QString &name, const QString &value);
    static QString getLine(const QString &object, const QString &name);

protected:
    // Returning true would stop the event from reaching the watched object.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

protected slots:
    // Takes the same arguments as the selection model's currentChanged signal; either index can be
    // invalid, as when nothing was selected before.
    void currentNodeChanged(const QModelIndex &current, const QModelIndex &previous);
    void exportCheck();
    void exportGet();
    void exportName();
    void toggleZ();
    void toggleVisible();
    // Qt reports this point in widget coordinates, for a scroll area those of its viewport, so a
    // menu needs it mapped to global ones.
    void treeCustomContextMenuRequested(const QPoint &point);
    void attrCustomContextMenuRequested(const QPoint &point);
    void removeObject(QObject *object);
    void resizeFirstColumnToContents();

private:
    friend class ObjectListModel;
    void clearHighlight();
    void startBlinkTimer();
    void stopBlinkTimer();
    QString objectNameText() const;
    void attributeTexts(QString &name, QString &value) const;

    View *m_view;
    QPointer<QWidget> m_highlighted;
    QPointer<QObject> m_current;
    // The plain pointers from here on start as null, and accessors such as tree() return them
    // unchecked.
    QGridLayout *m_layout = nullptr;
    QSplitter *m_splitter = nullptr;
    QTreeView *m_tree = nullptr;
    QTableView *m_table = nullptr;
    QMenu *m_attributeMenu = nullptr;
    QMenu *m_treeMenu = nullptr;
    // Guarded, because the widget tree around it can delete this widget first.
    QPointer<QWidget> m_debugGrid;
    QPointer<QObject> m_debugLayout;
    QColor m_savedColor;
    int m_blinkTimerId = 0;
    bool m_plainTimer = false;
    // Sixteen bits wide: after 65535 the count starts again at 0.
    quint16 m_blinkCount = 0;
    // Not a persistent index, so the model does not update it when rows move or the model is
    // reset.
    QModelIndex m_remembered;
    // Holds bare addresses that do not clear themselves: an entry must go with its object, or a
    // new object at the same address would seem registered already. Being mutable, the set can
    // grow inside const methods.
    mutable QSet<QObject *> m_registered;
    ObjectListModel *m_objectModel = nullptr;
    AttributeListModel *m_attributeModel = nullptr;
    // Its indexes and those of its source model are not interchangeable; mapToSource() and
    // mapFromSource() convert between them.
    QSortFilterProxyModel *m_proxy = nullptr;
};

#include "view/debug/widgettreeview.h"

#include "common/textutils.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/debug/modeltreeviewer.h"
#include "view/widget/wboxlayout.h"
#include "view/widget/wgrid.h"
#include "view/widget/wmainwindow.h"

#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QSizePolicy>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QTimerEvent>
#include <QTreeView>

namespace {

constexpr int blinkInterval = 200;
constexpr int lastBlinkStep = 8;

// As the check lines quote their values: the line stays one string however
// the text reads.
QString escapedForLine(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    out.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    out.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return out;
}

bool hidesText(const QObject *object)
{
    const auto *edit = qobject_cast<const QLineEdit *>(object);
    return edit && edit->echoMode() != QLineEdit::Normal;
}

} // namespace

// --- the object model ---

WidgetTreeView::ObjectListModel::ObjectListModel(View *view, WidgetTreeView *inspector)
    : m_view(view)
    , m_inspector(inspector)
{}

void WidgetTreeView::ObjectListModel::reset()
{
    beginResetModel();
    endResetModel();
}

QWidget *WidgetTreeView::ObjectListModel::rootWidget() const
{
    const NodePointer root = m_view ? m_view->userInterfaceNode() : NodePointer();
    return root ? root->widget() : nullptr;
}

QList<QWidget *> WidgetTreeView::ObjectListModel::rootWindows() const
{
    QList<QWidget *> windows;
    const NodePointer root = m_view ? m_view->userInterfaceNode() : NodePointer();
    if (!root)
        return windows;
    for (const NodePointer &child : root->childNodes()) {
        if (!child || qstrcmp(child->tag(), aui::tag::Window) != 0)
            continue;
        QWidget *widget = child->widget();
        if (widget && widget->inherits("WMainWindow") && !widget->parent())
            windows << widget;
    }
    return windows;
}

bool WidgetTreeView::ObjectListModel::isViewGone() const
{
    return !m_view || m_view->isClosed() || !rootWidget();
}

QModelIndex WidgetTreeView::ObjectListModel::indexFor(int row, int column, QObject *object) const
{
    if (object && !m_inspector->m_registered.contains(object)) {
        m_inspector->m_registered.insert(object);
        connect(object, &QObject::destroyed, m_inspector, &WidgetTreeView::removeObject);
    }
    return createIndex(row, column, object);
}

QModelIndex WidgetTreeView::ObjectListModel::index(int row, int column,
                                                   const QModelIndex &parent) const
{
    if (isViewGone() || !hasIndex(row, column, parent))
        return QModelIndex();
    if (!parent.isValid())
        return indexFor(row, column, rootWidget());
    QObject *object = m_inspector->objectForIndex(parent);
    if (!object)
        return QModelIndex();
    const QObjectList &children = object->children();
    if (row < children.size()) {
        if (QObject *child = children.at(row))
            return indexFor(row, column, child);
        return QModelIndex();
    }
    if (object == rootWidget()) {
        const QList<QWidget *> windows = rootWindows();
        const int at = row - int(children.size());
        if (at >= 0 && at < windows.size())
            return indexFor(row, column, windows.at(at));
    }
    return QModelIndex();
}

QModelIndex WidgetTreeView::ObjectListModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || isViewGone())
        return QModelIndex();
    QObject *object = m_inspector->objectForIndex(child);
    if (!object)
        return QModelIndex();
    QWidget *root = rootWidget();
    QObject *p = object->parent();
    if (!p) {
        auto *widget = qobject_cast<QWidget *>(object);
        if (widget && rootWindows().contains(widget))
            return indexFor(0, 0, root);
        return QModelIndex();
    }
    if (p == root)
        return indexFor(0, 0, root);
    if (!p->parent()) {
        auto *widget = qobject_cast<QWidget *>(p);
        const int at = widget ? int(rootWindows().indexOf(widget)) : -1;
        if (at < 0)
            return QModelIndex();
        return indexFor(int(root->children().size()) + at, 0, p);
    }
    return indexFor(int(p->parent()->children().indexOf(p)), 0, p);
}

int WidgetTreeView::ObjectListModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return 1;
    if (parent.column() > 0)
        return 0;
    QObject *object = m_inspector->objectForIndex(parent);
    if (!object || isViewGone())
        return 0;
    int rows = int(object->children().size());
    if (object == rootWidget()) {
        for (QWidget *window : rootWindows())
            if (!object->children().contains(window))
                ++rows;
    }
    return rows;
}

int WidgetTreeView::ObjectListModel::columnCount(const QModelIndex &) const
{
    return 3;
}

QVariant WidgetTreeView::ObjectListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    QObject *object = m_inspector->objectForIndex(index);
    if (!object)
        return QVariant();
    switch (index.column()) {
    case 0:
        return QString::fromLatin1(object->metaObject()->className());
    case 1:
        return object->objectName();
    case 2:
        return QStringLiteral("%1").arg(quintptr(object), 8, 16, QLatin1Char(' ')).toUpper();
    default:
        return QVariant();
    }
}

QVariant WidgetTreeView::ObjectListModel::headerData(int section, Qt::Orientation orientation,
                                                     int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    static const char *const names[] = {"ClassName", "Name", "ptr"};
    return section >= 0 && section < 3 ? QVariant(QString::fromLatin1(names[section])) : QVariant();
}

Qt::ItemFlags WidgetTreeView::ObjectListModel::flags(const QModelIndex &index) const
{
    // The root has no flags: Qt's model tester asks for none or drops.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// --- the attribute model ---

void WidgetTreeView::AttributeListModel::setObject(QObject *object)
{
    beginResetModel();
    m_object = object;
    endResetModel();
}

QModelIndex WidgetTreeView::AttributeListModel::index(int row, int column,
                                                      const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || column >= 2 || row >= rowCount(QModelIndex()))
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex WidgetTreeView::AttributeListModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int WidgetTreeView::AttributeListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_object)
        return 0;
    return m_object->metaObject()->propertyCount() + int(m_object->dynamicPropertyNames().size());
}

int WidgetTreeView::AttributeListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QString WidgetTreeView::sizePolicyName(int policy)
{
    switch (policy) {
    case 0:
        return QStringLiteral("Fixed");
    case 1:
        return QStringLiteral("Minimum");
    case 3:
        return QStringLiteral("MinimumExpanding");
    case 4:
        return QStringLiteral("Maximum");
    case 5:
        return QStringLiteral("Preferred");
    case 7:
        return QStringLiteral("Expanding");
    case 13:
        return QStringLiteral("Ignored");
    default:
        return QString();
    }
}

QVariant WidgetTreeView::AttributeListModel::valueText(const QObject *object,
                                                       const QByteArray &name)
{
    if (name == "text" && hidesText(object))
        return ModelTreeViewer::passwordMask();
    const QVariant value = object->property(name.constData());
    switch (value.typeId()) {
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QStringLiteral("x:%1 y:%2 w:%3 h:%4")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QStringLiteral("%1:%2").arg(s.width()).arg(s.height());
    }
    case QMetaType::QSizePolicy: {
        const auto p = value.value<QSizePolicy>();
        return QStringLiteral("%1:%2 - stretch(%3:%4)")
            .arg(sizePolicyName(int(p.horizontalPolicy())), sizePolicyName(int(p.verticalPolicy())))
            .arg(p.horizontalStretch())
            .arg(p.verticalStretch());
    }
    case QMetaType::Int: {
        QByteArray enumName = name;
        if (!enumName.isEmpty())
            enumName[0] = QChar::toUpper(uchar(enumName.at(0)));
        if (enumName.contains("ScrollBarPolicy"))
            enumName = "ScrollBarPolicy";
        const int number = value.toInt();
        QString key = eventEnumName(&Qt::staticMetaObject, enumName.constData(), number);
        if (key.isEmpty())
            key = eventEnumName(object->metaObject(), enumName.constData(), number);
        if (!key.isEmpty())
            return QStringLiteral("%1 : %2").arg(key).arg(number);
        return number;
    }
    default:
        return value;
    }
}

QVariant WidgetTreeView::AttributeListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || !m_object)
        return QVariant();
    const QMetaObject *meta = m_object->metaObject();
    const int declared = meta->propertyCount();
    QByteArray name;
    if (index.row() < declared)
        name = meta->property(index.row()).name();
    else
        name = m_object->dynamicPropertyNames().value(index.row() - declared);
    if (index.column() == 0)
        return QString::fromLatin1(name);
    if (index.column() == 1)
        return valueText(m_object, name);
    return QVariant();
}

QVariant WidgetTreeView::AttributeListModel::headerData(int section, Qt::Orientation orientation,
                                                        int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return QStringLiteral("Name");
    if (section == 1)
        return QStringLiteral("Value");
    return QVariant();
}

Qt::ItemFlags WidgetTreeView::AttributeListModel::flags(const QModelIndex &index) const
{
    // The root has no flags: Qt's model tester asks for none or drops.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// --- the inspector ---

WidgetTreeView::WidgetTreeView(View *view)
    : QDialog(nullptr)
    , m_view(view)
{
    m_layout = new QGridLayout(this);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeView(m_splitter);
    m_tree->setObjectName(QStringLiteral("objectTree"));
    m_table = new QTableView(m_splitter);
    m_table->setObjectName(QStringLiteral("attributeTable"));
    m_attributeMenu = new QMenu(this);
    m_treeMenu = new QMenu(this);
    m_objectModel = new ObjectListModel(view, this);
    m_attributeModel = new AttributeListModel;
    m_proxy = new QSortFilterProxyModel(this);
}

WidgetTreeView::~WidgetTreeView()
{
    for (QObject *object : std::as_const(m_registered))
        disconnect(object, &QObject::destroyed, this, &WidgetTreeView::removeObject);
    m_registered.clear();
    clearHighlight();
    m_tree->setModel(nullptr);
    m_table->setModel(nullptr);
    delete m_proxy;
    delete m_objectModel;
    delete m_attributeModel;
}

void WidgetTreeView::setupUi()
{
    if (ConnectionHost *host = ConnectionHost::instance())
        setWindowIcon(host->applicationIcon());
    setWindowTitle(tr("Debug Widget Tree"));
    m_layout->addWidget(m_splitter, 1, 1);
    m_tree->setModel(m_objectModel);
    m_proxy->setSourceModel(m_attributeModel);
    m_table->setModel(m_proxy);
    m_table->setSortingEnabled(true);
    m_proxy->sort(0, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &WidgetTreeView::currentNodeChanged);
    hide();
    installEventFilter(this);
    setMinimumSize(800, 600);
    m_tree->installEventFilter(this);
    m_attributeMenu->addAction(tr("Copy qa_check... to clipboard"), this,
                               &WidgetTreeView::exportCheck);
    m_attributeMenu->addAction(tr("Copy qa_get... to clipboard"), this, &WidgetTreeView::exportGet);
    m_treeMenu->addAction(QStringLiteral("Toggle Visibility"), this,
                          &WidgetTreeView::toggleVisible);
    m_treeMenu->addAction(QStringLiteral("Toggle Z-order of Grid Lines"), this,
                          &WidgetTreeView::toggleZ);
    m_treeMenu->addAction(QStringLiteral("Copy object name to clipboard"), this,
                          &WidgetTreeView::exportName);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            &WidgetTreeView::treeCustomContextMenuRequested);
    connect(m_table, &QWidget::customContextMenuRequested, this,
            &WidgetTreeView::attrCustomContextMenuRequested);
    setWindowFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    connect(m_tree, &QTreeView::expanded, this, &WidgetTreeView::resizeFirstColumnToContents);
    connect(m_tree, &QTreeView::collapsed, this, &WidgetTreeView::resizeFirstColumnToContents);
}

QObject *WidgetTreeView::objectForIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    auto *object = static_cast<QObject *>(index.internalPointer());
    return m_registered.contains(object) ? object : nullptr;
}

void WidgetTreeView::refresh(QObject *object)
{
    m_objectModel->reset();
    m_remembered = QModelIndex();
    QWidget *root = m_objectModel->rootWidget();
    QObject *target = object ? object : m_current ? m_current.data() : root;
    m_current = target;
    QList<QObject *> path;
    for (QObject *o = target; o && o != root; o = o->parent())
        path.prepend(o);
    QModelIndex index = m_objectModel->index(0, 0, QModelIndex());
    if (index.isValid())
        m_tree->expand(index);
    for (QObject *o : std::as_const(path)) {
        if (!index.isValid())
            break;
        QObject *parent = objectForIndex(index);
        const int position = parent ? int(parent->children().indexOf(o)) : -1;
        int row = position > 0 ? position : -1;
        if (row < 0) {
            for (int r = 0;; ++r) {
                const QModelIndex candidate = m_objectModel->index(r, 0, index);
                if (!candidate.isValid())
                    break;
                if (objectForIndex(candidate) == o) {
                    row = r;
                    break;
                }
            }
        }
        index = m_objectModel->index(row, 0, index);
        if (index.isValid())
            m_tree->expand(index);
    }
    m_tree->selectionModel()->select(index, QItemSelectionModel::Select);
    m_tree->setCurrentIndex(index);
    m_tree->resizeColumnToContents(0);
    m_tree->resizeColumnToContents(1);
}

void WidgetTreeView::currentNodeChanged(const QModelIndex &current, const QModelIndex &)
{
    clearHighlight();
    QObject *object = objectForIndex(current);
    if (object) {
        m_current = object;
        auto *widget = qobject_cast<QWidget *>(object);
        if (auto *grid = qobject_cast<WGrid *>(object)) {
            m_debugGrid = grid;
            grid->doDebugOn();
        } else if (widget) {
            m_highlighted = widget;
            m_savedColor = widget->palette().color(widget->backgroundRole());
            m_blinkCount = 0;
            startBlinkTimer();
        } else if (auto *box = qobject_cast<WBoxLayout *>(object)) {
            m_debugLayout = box;
            box->doDebugOn();
        }
    }
    m_attributeModel->setObject(object);
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
    m_remembered = current;
}

void WidgetTreeView::startBlinkTimer()
{
    TimerManager *timers = m_view ? m_view->timerManager() : nullptr;
    m_plainTimer = !timers;
    if (timers)
        m_blinkTimerId = TimerManager::startTimer(timers, this, blinkInterval, __FILE__, __LINE__);
    else
        m_blinkTimerId = startTimer(blinkInterval, Qt::CoarseTimer);
}

void WidgetTreeView::stopBlinkTimer()
{
    if (!m_blinkTimerId)
        return;
    if (m_plainTimer) {
        killTimer(m_blinkTimerId);
        m_blinkTimerId = 0;
    } else {
        TimerManager::stopTimer(m_view ? m_view->timerManager() : nullptr, m_blinkTimerId);
    }
}

void WidgetTreeView::timerEvent(QTimerEvent *event)
{
    if (m_blinkTimerId && event->timerId() == m_blinkTimerId) {
        stopBlinkTimer();
        if (QWidget *widget = m_highlighted.data())
            setBackgroundColor(widget, m_blinkCount % 2 == 1 ? QColor(Qt::red) : m_savedColor);
        if (m_blinkCount < lastBlinkStep) {
            ++m_blinkCount;
            startBlinkTimer();
        }
    }
    QDialog::timerEvent(event);
}

void WidgetTreeView::clearHighlight()
{
    stopBlinkTimer();
    if (QWidget *widget = m_highlighted.data()) {
        setBackgroundColor(widget, m_savedColor);
        m_highlighted = nullptr;
    }
    if (auto *grid = qobject_cast<WGrid *>(m_debugGrid.data())) {
        grid->doDebugOff();
        m_debugGrid = nullptr;
    }
    if (auto *box = qobject_cast<WBoxLayout *>(m_debugLayout.data())) {
        box->doDebugOff();
        m_debugLayout = nullptr;
    }
}

void WidgetTreeView::toggleVisible()
{
    auto *widget = qobject_cast<QWidget *>(objectForIndex(m_remembered));
    if (widget)
        widget->setVisible(!widget->isVisible());
}

void WidgetTreeView::toggleZ()
{
    QObject *object = objectForIndex(m_remembered);
    if (auto *grid = qobject_cast<WGrid *>(object)) {
        if (grid->getDebug())
            grid->toggleZ();
    } else if (auto *box = qobject_cast<WBoxLayout *>(object)) {
        if (box->getDebug())
            box->toggleZ();
    }
}

QString WidgetTreeView::objectNameText() const
{
    const QModelIndex current = m_tree->currentIndex();
    const QModelIndex name =
        current.isValid() ? current.siblingAtColumn(1) : m_objectModel->index(0, 1, QModelIndex());
    return name.data(Qt::DisplayRole).toString();
}

void WidgetTreeView::attributeTexts(QString &name, QString &value) const
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid())
        return;
    name = current.siblingAtColumn(0).data(Qt::DisplayRole).toString();
    value = current.siblingAtColumn(1).data(Qt::DisplayRole).toString();
}

QString WidgetTreeView::checkLine(const QString &object, const QString &name, const QString &value)
{
    return QStringLiteral("CALL qa_checkClientAttrOfObj(\"%1\",\"%2\",\"%3\")")
        .arg(escapedForLine(object), escapedForLine(name), escapedForLine(value));
}

QString WidgetTreeView::getLine(const QString &object, const QString &name)
{
    return QStringLiteral("LET xxx = qa_getClientAttrOfObj(\"%1\",\"%2\")")
        .arg(escapedForLine(object), escapedForLine(name));
}

void WidgetTreeView::exportCheck()
{
    QString name;
    QString value;
    attributeTexts(name, value);
    QGuiApplication::clipboard()->setText(checkLine(objectNameText(), name, value));
}

void WidgetTreeView::exportGet()
{
    QString name;
    QString value;
    attributeTexts(name, value);
    QGuiApplication::clipboard()->setText(getLine(objectNameText(), name));
}

void WidgetTreeView::exportName()
{
    QGuiApplication::clipboard()->setText(objectNameText());
}

void WidgetTreeView::treeCustomContextMenuRequested(const QPoint &point)
{
    m_remembered = m_tree->indexAt(point);
    if (m_remembered.isValid())
        m_treeMenu->popup(m_tree->viewport()->mapToGlobal(point));
}

void WidgetTreeView::attrCustomContextMenuRequested(const QPoint &point)
{
    if (m_table->indexAt(point).isValid())
        m_attributeMenu->popup(m_table->viewport()->mapToGlobal(point));
}

void WidgetTreeView::removeObject(QObject *object)
{
    m_registered.remove(object);
}

void WidgetTreeView::resizeFirstColumnToContents()
{
    m_tree->resizeColumnToContents(0);
}

bool WidgetTreeView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::FocusIn) {
            m_tree->setFocus();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_D &&
                key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
                return true;
        }
    } else if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            if (key->key() == Qt::Key_V) {
                toggleVisible();
                return true;
            }
            if (key->key() == Qt::Key_Z) {
                toggleZ();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

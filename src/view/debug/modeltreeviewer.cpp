/*
 * Shows the node tree of a View in a dialog, with the attributes of the current node beside it,
 * and exports parts of the tree as text. Tree indexes carry node ids instead of pointers, and the
 * ids are looked up in the View when they are used. A change of the current row, by the user or by
 * selectNode, arrives in currentNodeChanged, which moves the highlights and fills the attribute
 * table. Removed nodes are only noted at first; the next refresh resets the tree model and selects
 * again. Password values are masked in the table and in the exported XML.
 */
#include "view/debug/modeltreeviewer.h"

#include "common/dialogrunner.h"
#include "config/settingsmanager.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/cfeaui.h"
#include "controller/qa.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodeselection.h"
#include "view/core/nodeunknown.h"
#include "view/core/view.h"
#include "view/nodes/ncanvas.h"
#include "view/nodes/ngrid.h"
#include "view/styles/nstyle.h"
#include "view/tables/ntable.h"
#include "view/widget/wbasegrid.h"
#include "view/widget/wboxlayout.h"
#include "view/widget/wlabel.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QTreeView>

namespace {

// A null node matches no tag, so the result of parentNode or selectedNode can be passed unchecked.
// The comparison is case-sensitive.
bool hasTag(const NodePointer &node, const char *tag)
{
    return node && qstrcmp(node->tag(), tag) == 0;
}

// Unlike hasTag, this needs a node that is not null.
QString tagText(const NodePointer &node)
{
    return QString::fromLatin1(node->tag());
}

// The node must have the attribute, it must have been set, and it must be true. An attribute that
// was never set does not make a password field.
bool isPasswordDecoration(const NodePointer &node)
{
    return node && node->hasIsPassword() && node->isSetIsPassword() && node->getIsPassword();
}

// A password field's own value; other attributes stay readable.
bool masksAttribute(const NodePointer &node, const QString &name)
{
    return name == QLatin1String(aui::attr::value) && ModelTreeViewer::isPasswordNode(node);
}

// Attribute text: markup characters and the white space a parser would fold
// are references; the file stays well-formed whatever the runtime sent.
QString xmlEscaped(const QString &value)
{
    QString out;
    // Each input character yields at least one output character, so the input's length is the
    // least the result needs.
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\t':
        case '\n':
        case '\r':
            // References: a parser would fold the characters themselves
            // into spaces.
            out += QStringLiteral("&#%1;").arg(c.unicode());
            // A tab becomes &#9; and a line feed becomes &#10;, which a parser turns back into the
            // same characters.
            break;
        default:
            // XML has no form at all for the other control characters.
            if (c.unicode() < 0x20 || c.unicode() == 0xfffe || c.unicode() == 0xffff)
                out += QChar(QChar::ReplacementCharacter);
            else
                out += c;
        }
    }
    return out;
}

// The label debug colours: pale yellow over the label's own background,
// which is saved the first time and given back when switched off.
// Marks a label for the viewer: the label keeps its own colour to go back to.
void markLabel(WLabel *label, void (WLabel::*mark)(bool), bool on, bool forceSave = false)
{
    // The colour has to be saved before the highlight is applied, or there would be no own colour
    // to go back to. With forceSave the label is asked to save again even if it did so before.
    label->saveBackgroundColor(forceSave);
    (label->*mark)(on);
    label->applyDebugHighlight();
}

} // namespace

// --- the node list ---

ModelTreeViewer::NodeListModel::NodeListModel(View *view)
    : m_view(view)
{}

// The model keeps no copy of the tree, so the two signals are all a reset takes. Attached views
// drop their indexes, expanded rows and current row, and refresh has to select the node again
// afterwards.
void ModelTreeViewer::NodeListModel::reset()
{
    beginResetModel();
    endResetModel();
}

// The index stores the node's id as its internal id. An index whose node has gone therefore finds
// nothing at the next lookup instead of pointing at freed memory.
QModelIndex ModelTreeViewer::NodeListModel::index(int row, int column,
                                                  const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= 2)
        return QModelIndex();
    // The user interface node is the single top row and is given the internal id 0; another top
    // row does not exist.
    if (!m_view || !m_view->userInterfaceNode() || !parent.isValid())
        return row == 0 ? createIndex(row, column, quintptr(0)) : QModelIndex();
    const NodePointer p = m_view->nodeById(int(parent.internalId()));
    // Rows past the end and empty places in the child list get an invalid index.
    if (!p || row >= p->childNodes().size() || !p->childNodes().at(row))
        return QModelIndex();
    return createIndex(row, column, quintptr(p->childNodes().at(row)->id()));
}

// Finds the parent's own row by searching the grandparent's children, since a node's position is
// not stored in the index. The result is always in column 0, the only column that has children.
QModelIndex ModelTreeViewer::NodeListModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || !m_view || m_view->isClosed())
        return QModelIndex();
    const NodePointer node = m_view->nodeById(int(child.internalId()));
    const NodePointer &root = m_view->userInterfaceNode();
    if (!node || node == root || !node->parentNode())
        return QModelIndex();
    const NodePointer parent = node->parentNode();
    // Qt compares indexes by row, column and internal id. This index has to equal the one index()
    // makes for the top row, which carries the id 0.
    if (parent == root)
        return createIndex(0, 0, quintptr(root->id()));
    const NodePointer grand = parent->parentNode();
    if (!grand)
        return QModelIndex();
    // If the parent is the third child of its own parent, r is 2 and the index is row 2 with the
    // parent's id. A parent missing from that list gives -1 and thus an invalid index.
    const int r = int(grand->childNodes().indexOf(parent));
    return r < 0 ? QModelIndex() : createIndex(r, 0, quintptr(parent->id()));
}

int ModelTreeViewer::NodeListModel::rowCount(const QModelIndex &parent) const
{
    if (!m_view || m_view->isClosed())
        return 0;
    // The invalid index stands above the user interface node, which is its only child.
    if (!parent.isValid())
        return 1;
    // By Qt's convention only cells of the first column have children; otherwise the subtree would
    // appear under the id column as well.
    if (parent.column() > 0)
        return 0;
    const NodePointer node = m_view->nodeById(int(parent.internalId()));
    return node ? int(node->childNodes().size()) : 0;
}

int ModelTreeViewer::NodeListModel::columnCount(const QModelIndex &) const
{
    return 2;
}

// Gives the text of the first column, which is the tag except for a few kinds of node that say
// more about themselves. The node must not be null.
QString ModelTreeViewer::NodeListModel::nodeName(const NodePointer &node)
{
    if (hasTag(node, aui::tag::Grid)) {
        if (auto *grid = dynamic_cast<NGrid *>(node.get()))
            return QString::fromLatin1(grid->elementName());
    }
    // Styles and their attributes share one tag each, so the name is added to tell them apart, as
    // in "Style - " followed by the name.
    if (hasTag(node, aui::tag::Style) || hasTag(node, aui::tag::StyleAttribute)) {
        QString name;
        node->getAttribute(name, aui::attr::name);
        return tagText(node) + QLatin1String(" - ") + name;
    }
    if (hasTag(node, aui::tag::Table)) {
        auto *table = dynamic_cast<NTable *>(node.get());
        return table && table->treeInfo ? QStringLiteral("Table(Tree)") : tagText(node);
    }
    // An unknown node reports the tag it came with, marked by "(U)". Link and RecordView are shown
    // without the mark.
    if (auto *unknown = dynamic_cast<NodeUnknown *>(node.get())) {
        const QString &name = unknown->tagText();
        if (name == QLatin1String("Link") || name == QLatin1String("RecordView"))
            return name;
        return name + QLatin1String("(U)");
    }
    return tagText(node);
}

// Chooses a picture by tag. The node must not be null; data() has checked that before it asks for
// an icon.
QString ModelTreeViewer::NodeListModel::iconFileForNode(const NodePointer &start)
{
    NodePointer node = start;
    // A form field or table column is drawn as the widget it contains, so the search goes down
    // through first children. One with no child yet counts as an edit field.
    while (hasTag(node, aui::tag::FormField) || hasTag(node, aui::tag::TableColumn)) {
        if (node->childNodes().isEmpty())
            return QStringLiteral("Edit.svg");
        node = node->childNodes().first();
    }
    static const QHash<QByteArray, QString> files = {
        {"Action", "Action.svg"},
        {"ActionDefault", "ActionDefault.svg"},
        {"LocalAction", "LocalAction.svg"},
        {"IdleAction", "IDLEAction.svg"},
        {"MenuAction", "MenuAction.svg"},
        {"Button", "Button.svg"},
        {"RipBUTTON", "Button.svg"},
        {"Canvas", "Canvas.svg"},
        {"Edit", "Edit.svg"},
        {"Grid", "Grid.svg"},
        {"Group", "Group.svg"},
        {"VBox", "VBox.svg"},
        {"HBox", "HBox.svg"},
        {"Table", "Table.svg"},
        {"Matrix", "Matrix.svg"},
        {"ComboBox", "ComboBox.svg"},
        {"RipCOMBO", "ComboBox.svg"},
        {"RadioGroup", "RadioGroup.svg"},
        {"RipRADIO", "RadioGroup.svg"},
        {"CheckBox", "CheckBox.svg"},
        {"RipCHECK", "CheckBox.svg"},
        {"Label", "Label.svg"},
        {"RipLABEL", "Label.svg"},
        {"ButtonEdit", "ButtonEdit.svg"},
        {"DateEdit", "DateEdit.svg"},
        {"Window", "Window.svg"},
        {"Form", "Form.svg"},
        {"Dialog", "Dialog.svg"},
        {"Value", "Value.svg"},
        {"Style", "Style.svg"},
        {"StyleAttribute", "Style.svg"},
        {"ScrollGrid", "ScrollGrid.svg"},
        {"Slider", "Slider.svg"},
        {"SpinEdit", "SpinEdit.svg"},
        {"ProgressBar", "ProgressBar.svg"},
        {"TextEdit", "TextEdit.svg"},
        {"TimeEdit", "TimeEdit.svg"},
        {"Image", "Image.svg"},
        {"Folder", "Folder.svg"},
        {"Page", "Page.svg"},
        {"SpacerItem", "Spacer.svg"},
        {"ToolBar", "ToolBar.svg"},
        {"ToolBarItem", "ToolBarItem.svg"},
        {"ToolBarSeparator", "ToolBarSeparator.svg"},
        {"Menu", "Menu.svg"},
        {"TopMenu", "Menu.svg"},
        {"StartMenu", "Menu.svg"},
        {"TopMenuCommand", "MenuCommand.svg"},
        {"StartMenuCommand", "MenuCommand.svg"},
        {"TopMenuGroup", "MenuGroup.svg"},
        {"StartMenuGroup", "MenuGroup.svg"},
        {"TopMenuSeparator", "MenuSeparator.svg"},
        {"StartMenuSeparator", "MenuSeparator.svg"},
    };
    const auto found = files.constFind(QByteArray(node->tag()));
    if (found != files.constEnd())
        return *found;
    // The tag has no picture of its own. Directly inside a field or column it is still taken for
    // an input widget, and elsewhere it gets the general cube.
    const NodePointer parent = node->parentNode();
    if (hasTag(parent, aui::tag::FormField) || hasTag(parent, aui::tag::TableColumn))
        return QStringLiteral("Edit.svg");
    return QStringLiteral("BlueCube.svg");
}

QIcon ModelTreeViewer::NodeListModel::iconForNode(const NodePointer &node)
{
    // Each picture is made once and kept for the life of the process.
    static QHash<QString, QIcon> icons;
    // The cache is keyed by file and not by tag, since several tags share a picture: Button and
    // RipBUTTON both lead to Button.svg and so to one icon.
    const QString file = iconFileForNode(node);
    auto found = icons.find(file);
    if (found == icons.end())
        found = icons.insert(file, QIcon(QPixmap(QStringLiteral(":/MOX/debugTree/") + file)));
    return *found;
}

// A node that is no longer in the View yields empty data, so a row still on screen before the next
// refresh does no harm.
QVariant ModelTreeViewer::NodeListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_view)
        return QVariant();
    const NodePointer node = m_view->nodeById(int(index.internalId()));
    if (!node)
        return QVariant();
    // selectedNode and currentNodeChanged read the id back from column 1 under this role, so that
    // column must keep showing the plain number.
    if (role == Qt::DisplayRole)
        return index.column() != 0 ? QVariant(node->id()) : QVariant(nodeName(node));
    if (role == Qt::DecorationRole && index.column() == 0)
        return iconForNode(node);
    return QVariant();
}

QVariant ModelTreeViewer::NodeListModel::headerData(int section, Qt::Orientation orientation,
                                                    int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return QStringLiteral("ClassName");
    if (section == 1)
        return QStringLiteral("Node Id");
    return QVariant();
}

Qt::ItemFlags ModelTreeViewer::NodeListModel::flags(const QModelIndex &index) const
{
    // The root has no flags: Qt's model tester asks for none or drops.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// --- the attribute list ---

ModelTreeViewer::AttributeListModel::AttributeListModel() = default;

// The model is reset even when the node stays the same, because its attribute values may have
// changed. Passing a null node empties the table.
void ModelTreeViewer::AttributeListModel::setNode(const NodePointer &node)
{
    beginResetModel();
    m_node = node;
    endResetModel();
}

// The list is flat, so the parent is ignored and the internal id is not used; the row number alone
// identifies an attribute.
QModelIndex ModelTreeViewer::AttributeListModel::index(int row, int column,
                                                       const QModelIndex &) const
{
    if (row < 0 || column < 0 || row >= rowCount(QModelIndex()) || column >= 4)
        return QModelIndex();
    return createIndex(row, column, quintptr(0));
}

QModelIndex ModelTreeViewer::AttributeListModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

// Declared attributes come first and the dynamic ones follow. A valid parent has no rows, as a
// flat model requires.
int ModelTreeViewer::AttributeListModel::rowCount(const QModelIndex &parent) const
{
    return m_node && !parent.isValid() ? m_node->totalAttributeCount() : 0;
}

int ModelTreeViewer::AttributeListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

// Gives the text of the "D" column: "1" for a declared attribute that is set, "0" for one that is
// not, and "U" for a dynamic one. data() also uses it to decide which rows are bold.
QString ModelTreeViewer::AttributeListModel::markText(int row) const
{
    if (!m_node || row < 0)
        return QString();
    const int declared = m_node->attributeCount();
    if (row < declared)
        return m_node->isAttributeSet(m_node->attributeName(row)) ? QStringLiteral("1")
                                                                  : QStringLiteral("0");
    if (row < m_node->totalAttributeCount())
        return QStringLiteral("U");
    return QString();
}

// Reads the value at the moment it is asked for, so nothing is cached between two repaints. Rows
// outside both ranges give an empty text.
QString ModelTreeViewer::AttributeListModel::valueText(int row) const
{
    if (!m_node || row < 0)
        return QString();
    const int declared = m_node->attributeCount();
    QString value;
    QString name;
    if (row < declared) {
        name = QLatin1String(m_node->attributeName(row));
        m_node->getAttribute(value, m_node->attributeName(row));
    } else if (row < m_node->totalAttributeCount()) {
        // With 10 declared attributes, row 12 is the dynamic attribute number 2.
        name = m_node->dynamicAttributeName(row - declared);
        m_node->getDynamicAttribute(value, name.toLocal8Bit().constData());
    } else {
        return QString();
    }
    // The mask is put on here, so both value columns and the QA check lines built from the table
    // receive the masked text.
    return masksAttribute(m_node, name) ? passwordMask() : value;
}

QVariant ModelTreeViewer::AttributeListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_node)
        return QVariant();
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0: {
            const int declared = m_node->attributeCount();
            if (row < declared)
                return QString::fromLatin1(m_node->attributeName(row));
            return m_node->dynamicAttributeName(row - declared);
        }
        case 1:
            return markText(row);
        case 2:
            return valueText(row);
        case 3:
            // Spaces become underscores, which makes leading, trailing and doubled spaces visible:
            // two spaces around "a" show as "_a_".
            return valueText(row).replace(QLatin1Char(' '), QLatin1Char('_'));
        default:
            return QVariant();
        }
    case Qt::FontRole: {
        const QString mark = markText(row);
        // Set and dynamic attributes are bold; declared ones that are not set keep the normal
        // font.
        if (mark == QLatin1String("1") || mark == QLatin1String("U")) {
            QFont font;
            font.setWeight(QFont::Bold);
            return font;
        }
        return QVariant();
    }
    case Qt::TextAlignmentRole:
        return index.column() == 1 ? QVariant(int(Qt::AlignCenter)) : QVariant();
    default:
        return QVariant();
    }
}

QVariant ModelTreeViewer::AttributeListModel::headerData(int section, Qt::Orientation orientation,
                                                         int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return QStringLiteral("Name");
    case 1:
        return QStringLiteral("D");
    case 2:
        return QStringLiteral("Value");
    case 3:
        return QStringLiteral("Value with '_'");
    default:
        return QVariant();
    }
}

Qt::ItemFlags ModelTreeViewer::AttributeListModel::flags(const QModelIndex &index) const
{
    // The root has no flags: Qt's model tester asks for none or drops.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// --- the viewer ---

ModelTreeViewer::ModelTreeViewer(View *view)
    : QDialog(nullptr, Qt::WindowFlags())
    , m_view(view)
{
    // Holds the highlights of the current node. It has no Qt parent here, and the destructor
    // deletes it.
    m_selection = new NodeSelection(view);
    struct ActionRow
    {
        const char *text;
        QKeySequence shortcut;
        void (ModelTreeViewer::*slot)();
    };
    // The order matters: the context menu in eventFilter puts the first six entries above the
    // separator and the rest below it. A new row has to respect that split.
    const ActionRow rows[] = {
        {QT_TR_NOOP("&Copy Node String To Clipboard"), QKeySequence(Qt::CTRL | Qt::Key_C),
         &ModelTreeViewer::copyNodeToClipboard},
        {QT_TR_NOOP("Find Node..."), QKeySequence(Qt::CTRL | Qt::Key_F),
         &ModelTreeViewer::findNode},
        {QT_TR_NOOP("Toggle Visibility"), QKeySequence(Qt::CTRL | Qt::Key_V),
         &ModelTreeViewer::toggleVisible},
        {QT_TR_NOOP("Toggle Z Order of Debug Grid"), QKeySequence(Qt::CTRL | Qt::Key_Z),
         &ModelTreeViewer::toggleZ},
        {QT_TR_NOOP("Toggle Label debug"), QKeySequence(Qt::CTRL | Qt::Key_L),
         &ModelTreeViewer::toggleLabelDebug},
        {QT_TR_NOOP("Create .&42f &File"), QKeySequence(Qt::CTRL | Qt::Key_I),
         &ModelTreeViewer::create42f},
        {QT_TR_NOOP("Copy &XPath to clipboard"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X),
         &ModelTreeViewer::copyXPathBase},
        {QT_TR_NOOP("Copy Canvas 4GL code to clipboard"), QKeySequence(),
         &ModelTreeViewer::exportCanvas},
        {QT_TR_NOOP("Copy StyleList 4st to clipboard"), QKeySequence(),
         &ModelTreeViewer::styleExport},
    };
    for (const ActionRow &row : rows) {
        auto *action = new QAction(tr(row.text), this);
        // Added to no widget: the shortcut only labels the menu entry, the
        // event filter handles the keys.
        action->setShortcut(row.shortcut);
        connect(action, &QAction::triggered, this, row.slot);
        m_actions << action;
    }
    // Neither model is given a parent, so the destructor has to delete both. The proxy does have
    // one but is deleted there as well, to be gone before its source.
    m_nodeModel = new NodeListModel(view);
    m_attributeModel = new AttributeListModel;
    m_attributeProxy = new QSortFilterProxyModel(this);

    if (ConnectionHost *host = ConnectionHost::instance())
        setWindowIcon(host->applicationIcon());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ModelTreeViewer"));
    resize(822, 635);
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_Tree = new QTreeView(m_splitter);
    m_Tree->setObjectName(QStringLiteral("m_Tree"));
    m_Attr = new QTableView(m_splitter);
    m_Attr->setObjectName(QStringLiteral("m_Attr"));
    m_gridLayout->addWidget(m_splitter, 0, 0, 1, 1);
    setWindowTitle(tr("Dialog"));
    hide();
    resize(800, 600);

    m_Tree->setModel(m_nodeModel);
    m_attributeProxy->setSourceModel(m_attributeModel);
    m_Attr->setModel(m_attributeProxy);
    // With sorting on, a row in the view is a row of the proxy and not of the attribute model, so
    // the context menu reads its cells through the proxy.
    m_Attr->setSortingEnabled(true);
    m_Attr->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_attributeProxy->sort(0, Qt::AscendingOrder);
    m_Attr->horizontalHeader()->show();
    // Focus given to the dialog goes to the tree, where the event filter handles the command keys.
    setFocusProxy(m_Tree);
    m_Tree->installEventFilter(this);
    m_Attr->installEventFilter(this);

    // The tree gets its selection model from setModel, so this connection has to come after that
    // call. Setting another model later would leave it attached to the old selection model.
    connect(m_Tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ModelTreeViewer::currentNodeChanged);
    // Removals are reported by the View, since the node model itself does not follow the tree.
    if (view)
        connect(view, &View::nodeDeleted, this, &ModelTreeViewer::removeNode);
    connect(m_Tree, &QTreeView::expanded, this, &ModelTreeViewer::resizeFirstColumnToContents);
    connect(m_Tree, &QTreeView::collapsed, this, &ModelTreeViewer::resizeFirstColumnToContents);
    // This replaces the window's flags as a whole, so a further flag has to be listed here too. It
    // also leaves the window hidden; showAndSelect shows it.
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
}

// Takes the parts down in order: the views let go of their models first, then the proxy goes, then
// the models. The views are child widgets and outlive this body, so they must not keep pointers to
// deleted models.
ModelTreeViewer::~ModelTreeViewer()
{
    SettingsManager &settings = SettingsManager::instance();
    // The position is written only if the settings can be written, are in use and are not
    // write-protected.
    if (settings.isWritable() && !settings.settingsDisabled() &&
        !settings.settingsWriteProtected()) {
        settings.setValue(QStringLiteral("/debugTreePosX"), x());
        settings.setValue(QStringLiteral("/debugTreePosY"), y());
    }
    m_currentNode = NodePointer();
    m_Tree->setModel(nullptr);
    m_Attr->setModel(nullptr);
    delete m_attributeProxy;
    delete m_nodeModel;
    delete m_attributeModel;
    // The list is emptied before its actions are deleted, so m_actions never holds dangling
    // pointers.
    qDeleteAll(std::exchange(m_actions, {}));
    delete m_selection;
}

const QString &ModelTreeViewer::passwordMask()
{
    static const QString mask = QStringLiteral("********");
    return mask;
}

// A password field can be recognised from three places: the node itself, one of its children, or,
// for a value in a table, the widget of its column. A null node is not a password.
bool ModelTreeViewer::isPasswordNode(const NodePointer &node)
{
    if (!node)
        return false;
    if (isPasswordDecoration(node))
        return true;
    for (const NodePointer &child : node->childNodes())
        if (isPasswordDecoration(child))
            return true;
    // A Value node sits in a list under its column, and the widget that carries the password mark
    // is a sibling of that list. The search goes up two levels and then looks through the column's
    // children.
    if (hasTag(node, aui::tag::Value)) {
        const NodePointer list = node->parentNode();
        const NodePointer column = list ? list->parentNode() : NodePointer();
        if (column)
            for (const NodePointer &child : column->childNodes())
                if (isPasswordDecoration(child))
                    return true;
    }
    return false;
}

// Brings the viewer to the front, updates it and then selects the given node. The id 0 means no
// particular node and keeps the selection that refresh has restored. A null viewer is ignored.
void ModelTreeViewer::showAndSelect(ModelTreeViewer *viewer, int id)
{
    if (!viewer)
        return;
    viewer->showNormal();
    viewer->activateWindow();
    viewer->raise();
    viewer->setFocus();
    // Refreshing first matters for a viewer that was hidden: it may have missed changes, and
    // selectNode needs a tree model that matches the View.
    viewer->refresh();
    if (id != 0)
        viewer->selectNode(id);
    View *view = viewer->m_view;
    const AUIConnection *connection = view ? view->connection() : nullptr;
    QString title = QStringLiteral("AUI Debug Tree, encoding: ");
    title += connection ? connection->codecName() : QString();
    title += QStringLiteral(",VM: ") + (view ? view->runtimeVersion() : QString());
    // The general number format drops trailing zeros, so 4.0 appears as "4" and 3.20 as "3.2".
    title += QStringLiteral(",double:%1").arg(view ? view->runtimeVersionNumber() : 0.0, 0, 'g');
    title += connection && connection->isCompressed() ? QStringLiteral(", Compression enabled")
                                                      : QStringLiteral(", Encapsulation enabled");
    viewer->setWindowTitle(title);
}

// Brings the tree and the attribute table up to date with the View while keeping the current node.
// Without a View or a user interface node nothing happens, and the pending flags stay set for a
// later call.
void ModelTreeViewer::refresh()
{
    if (!m_view || !m_view->userInterfaceNode())
        return;
    // The id is taken before the reset, which clears the tree's current row. It is 0 when there is
    // no current node, for example after removeNode has dropped it.
    const int id = m_currentNode ? m_currentNode->id() : 0;
    // A reset closes all expanded rows, so it is done only if a node has really been removed since
    // the last refresh.
    if (m_nodeRemovedPending)
        m_nodeModel->reset();
    selectNode(id);
    // Cleared only now, because selectNode still reads reexpandOnRefresh.
    m_nodeRemovedPending = false;
    reexpandOnRefresh = false;
}

// Opens the tree down to the node and makes its row current. If the node is unknown or outside
// this tree, the top row is selected instead. refresh also uses it with the current node's id, to
// show changed attribute values.
void ModelTreeViewer::selectNode(int id)
{
    if (!m_view)
        return;
    const QModelIndex cur = m_Tree->currentIndex();
    // True when the tree already stands on this node and the id still belongs to the same node
    // object. The current row is then not expanded again, so a row the user has closed stays
    // closed.
    const bool alreadyCurrent = m_currentNode && id != 0 && cur.internalId() == quintptr(id) &&
                                m_view->nodeById(id) == m_currentNode;
    const NodePointer node = m_view->nodeById(id);
    // Set directly, because currentNodeChanged does not run when the current row stays the same.
    m_attributeModel->setNode(node);
    const NodePointer &root = m_view->userInterfaceNode();
    QList<NodePointer> path;
    // Collects the nodes from just below the root down to the target. For a form in a window the
    // path is window, form; for the root itself it is empty.
    for (NodePointer p = node; p && p != root; p = p->parentNode())
        path.prepend(p);
    if (node && root && (path.isEmpty() ? node != root : path.first()->parentNode() != root))
        path.clear(); // not in this View's tree
    QModelIndex a = m_nodeModel->index(0, 0, QModelIndex());
    QModelIndex b = m_nodeModel->index(0, 1, QModelIndex());
    // The node model does not announce added rows, so closing and reopening a row is what makes
    // the tree ask for its children again.
    if (reexpandOnRefresh)
        m_Tree->collapse(a);
    m_Tree->expand(a);
    // Each step starts at the parent's index in a and looks up the row of the next node. If the
    // window is child 2 of the root and the form is child 0 of the window, a becomes row 2 under
    // the top row, then row 0 under that.
    for (const NodePointer &p : std::as_const(path)) {
        const NodePointer parent = m_view->nodeById(int(a.internalId()));
        if (!parent)
            break;
        const int r = int(parent->childNodes().indexOf(p));
        // A node that cannot be found ends the descent, and the last row reached is selected.
        if (r < 0)
            break;
        // b has to be computed before a, since both need the parent's index and the next line
        // overwrites it.
        b = m_nodeModel->index(r, 1, a);
        a = m_nodeModel->index(r, 0, a);
        if (!(alreadyCurrent && a == cur)) {
            if (reexpandOnRefresh)
                m_Tree->collapse(a);
            m_Tree->expand(a);
        }
    }
    // From a to b covers both columns, so the whole row is marked. The current index is then moved
    // with NoUpdate to leave that selection alone, and this move is what calls currentNodeChanged.
    m_Tree->selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
    m_Tree->selectionModel()->setCurrentIndex(a, QItemSelectionModel::NoUpdate);
    m_Tree->resizeColumnToContents(0);
    m_Tree->resizeColumnToContents(1);
}

// Returns the node of the current row, looked up anew from the id shown in column 1. Most commands
// start here, and they must expect a null result.
NodePointer ModelTreeViewer::selectedNode() const
{
    if (!m_view)
        return NodePointer();
    const QModelIndex current = m_Tree->currentIndex();
    if (!current.isValid())
        return NodePointer();
    // The flag keeps a missing text apart from the id 0: a row whose node has gone shows no id,
    // and reading that as 0 would pick a node nobody selected.
    bool ok = false;
    const int id = current.siblingAtColumn(1).data(Qt::DisplayRole).toString().toInt(&ok);
    return ok ? m_view->nodeById(id) : NodePointer();
}

// Moves everything that follows the current node: the red label, the highlight, the remembered
// node and the front end's notion of it. If the node is the same as before, only the attribute
// table is filled again.
void ModelTreeViewer::currentNodeChanged(const QModelIndex &current, const QModelIndex &)
{
    const int id = current.siblingAtColumn(1).data(Qt::DisplayRole).toString().toInt();
    const NodePointer node = m_view ? m_view->nodeById(id) : NodePointer();
    if (node != m_currentNode) {
        // The old label loses its mark before m_redLabel is replaced, because afterwards nothing
        // would point to it any more.
        if (WLabel *label = m_redLabel.data())
            markLabel(label, &WLabel::setRedHighlight, false);
        // Nodes whose widget is not a label, or that have no widget, leave this null, and then no
        // label is marked.
        m_redLabel = qobject_cast<WLabel *>(node ? node->widget() : nullptr);
        if (WLabel *label = m_redLabel.data())
            markLabel(label, &WLabel::setRedHighlight, true);
        m_selection->clear();
        m_selection->addNode(node);
        m_Attr->horizontalHeader()->show();
        m_Attr->resizeColumnsToContents();
        m_Attr->resizeRowsToContents();
        m_currentNode = node;
        const AUIConnection *connection = m_view ? m_view->connection() : nullptr;
        if (CFEAui *frontEnd = connection ? connection->frontEnd() : nullptr)
            frontEnd->debugNode(uint(id));
    }
    m_attributeModel->setNode(node);
}

// Drops the viewer's references to a node that is leaving the View. The tree itself is not touched
// here; the flag makes the next refresh reset the model once, however many nodes were removed.
void ModelTreeViewer::removeNode(const NodePointer &n)
{
    if (n == m_currentNode)
        m_currentNode = NodePointer();
    // The attribute table must not show a node that left the tree.
    if (n && n == m_attributeModel->node())
        m_attributeModel->setNode(NodePointer());
    m_nodeRemovedPending = true;
}

void ModelTreeViewer::resizeFirstColumnToContents()
{
    m_Tree->resizeColumnToContents(0);
}

// Copies the id and the tag, for example "12 Button". Without a node the clipboard keeps its
// content.
void ModelTreeViewer::copyNodeToClipboard()
{
    const NodePointer node = selectedNode();
    if (!node)
        return;
    QGuiApplication::clipboard()->setText(QString::number(node->id()) + QLatin1Char(' ') +
                                          tagText(node));
}

void ModelTreeViewer::findNode()
{
    DialogRunner::IntRequest request;
    request.parent = this;
    request.title = tr("Find Node");
    request.label = tr("Enter Node number:");
    // The range is symmetric and fits an int, so negative ids can be entered as well.
    request.minimum = -2147483647;
    request.maximum = 2147483647;
    bool ok = false;
    const int id = DialogRunner::runIntInput(request, &ok);
    // A cancelled dialog leaves the selection alone. An id that does not exist leads to the top
    // row, as selectNode describes.
    if (ok)
        showAndSelect(this, id);
}

void ModelTreeViewer::toggleVisible()
{
    const NodePointer node = selectedNode();
    QWidget *widget = node ? node->widget() : nullptr;
    if (!widget)
        return;
    // The widget's state decides, but the change goes through the node, so that the node does the
    // showing and hiding. isVisible is also false when only a parent is hidden, and show() is
    // called then.
    if (widget->isVisible())
        node->hide();
    else
        node->show();
}

// Works only on a node that the selection highlights. The first matching record is used, and its
// highlight is either a grid or a box layout.
void ModelTreeViewer::toggleZ()
{
    const NodePointer node = selectedNode();
    if (!node || !m_selection->contains(node))
        return;
    for (NodeSelection::Highlight *record : m_selection->highlights()) {
        if (record->selectedNode != node)
            continue;
        if (auto *grid = qobject_cast<WBaseGrid *>(record->grid.data()))
            grid->toggleZ();
        else if (auto *box = qobject_cast<WBoxLayout *>(record->boxLayout.data()))
            box->toggleZ();
        return;
    }
}

void ModelTreeViewer::toggleLabelDebug()
{
    m_labelDebugOn = !m_labelDebugOn;
    NodePointer node = selectedNode();
    // Climbs from the selected node to its window. The walk also ends at the user interface node,
    // which lies above the windows, and then no labels are changed.
    while (node && !hasTag(node, aui::tag::Window) && !hasTag(node, aui::tag::UserInterface))
        node = node->parentNode();
    if (!node || !hasTag(node, aui::tag::Window) || !node->widget())
        return;
    const QList<WLabel *> labels = node->widget()->findChildren<WLabel *>();
    for (qsizetype i = labels.size() - 1; i >= 0; --i)
        // Switching on saves the label's colour anew: the program may have
        // changed it since the last time.
        markLabel(labels.at(i), &WLabel::setYellowHighlight, m_labelDebugOn, m_labelDebugOn);
}

// Handles the command keys and the context menus of both views, which call the same slots as the
// menu entries. Returning true consumes an event; false lets the view handle it as well.
bool ModelTreeViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_Tree && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        void (ModelTreeViewer::*action)() = nullptr;
        // Other modifiers held together with Ctrl are not looked at, so Ctrl+Shift+F finds a node
        // too.
        if (key->modifiers() & Qt::ControlModifier) {
            switch (key->key()) {
            case Qt::Key_C:
                action = &ModelTreeViewer::copyNodeToClipboard;
                break;
            case Qt::Key_F:
                action = &ModelTreeViewer::findNode;
                break;
            case Qt::Key_I:
                action = &ModelTreeViewer::create42f;
                break;
            case Qt::Key_L:
                action = &ModelTreeViewer::toggleLabelDebug;
                break;
            case Qt::Key_V:
                action = &ModelTreeViewer::toggleVisible;
                break;
            case Qt::Key_Z:
                action = &ModelTreeViewer::toggleZ;
                break;
            default:
                break;
            }
        } else if ((key->modifiers() & Qt::AltModifier) && key->key() == Qt::Key_X) {
            action = &ModelTreeViewer::copyXPathBase;
        }
        if (!action)
            return false;
        (this->*action)();
        // Consumed: the tree's own Ctrl+C would put the row's text on the
        // clipboard over the node string.
        return true;
    }
    if (watched == m_Tree && event->type() == QEvent::ContextMenu) {
        const auto *context = static_cast<QContextMenuEvent *>(event);
        // The popup runs its own event loop, in which the menu may be destroyed. The guarded
        // pointer is then null, and deleting null does nothing.
        QPointer<QMenu> menu = new QMenu(this);
        // The first six actions work on the node and the view of it, up to the file export; the
        // clipboard exports follow after the separator.
        for (int i = 0; i < 6; ++i)
            menu->addAction(m_actions.at(i));
        menu->addSeparator();
        for (int i = 6; i < m_actions.size(); ++i)
            menu->addAction(m_actions.at(i));
        // The View is the one that runs the popup, so a closed View gets a trace line instead of a
        // menu.
        if (m_view && !m_view->isClosed()) {
            m_view->execPopupMenu(menu, context->globalPos());
        } else if (ConnectionHost *host = ConnectionHost::instance()) {
            host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"), "eventFilter",
                          __FILE__, __LINE__, -2);
        }
        delete menu.data();
        return false;
    }
    if (watched == m_Attr && event->type() == QEvent::ContextMenu) {
        // Check lines are offered only while a QA recording runs; without
        // a node or a recording the menu stays shut.
        const NodePointer node = selectedNode();
        if (!node)
            return true;
        const QModelIndex current = m_Attr->currentIndex();
        // The name is in column 0 and the value in column 2 of the row as sorted. With no current
        // row both texts are empty.
        const QString name =
            m_attributeProxy->index(current.row(), 0, current.parent()).data().toString();
        const QString value =
            m_attributeProxy->index(current.row(), 2, current.parent()).data().toString();
        if (!QA::currentRecorder())
            return true;
        const QStringList lines = QA::checkLinesForNode(node, name, value);
        if (!lines.isEmpty()) {
            const auto *context = static_cast<QContextMenuEvent *>(event);
            QMenu menu;
            for (const QString &line : lines) {
                // The entry's text is the script line itself; insertQACheck reads it back from the
                // action that was chosen.
                QAction *entry = menu.addAction(line);
                connect(entry, &QAction::triggered, this, &ModelTreeViewer::insertQACheck);
            }
            // exec returns only after the choice has been handled, so the menu can live on the
            // stack.
            menu.exec(context->globalPos());
        }
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

// sender() is set only while a signal is being delivered, so a direct call of this slot records
// nothing.
void ModelTreeViewer::insertQACheck()
{
    if (auto *entry = qobject_cast<QAction *>(sender()))
        QA::recordScriptItem(m_view, entry->text());
}

// --- exports ---

QString ModelTreeViewer::xmlAttributeText(const char *name, const QString &value)
{
    return QLatin1String(name) + QLatin1String(" = \"") + xmlEscaped(value) + QLatin1String("\" ");
}

// Writes the node and everything below it, one element per line, with two more spaces for each
// level. A node without children is closed in its own line; otherwise the opening line must be
// written before the recursion and the closing tag after it. A null node writes nothing.
void ModelTreeViewer::writeNodeXml(QIODevice *device, const NodePointer &node, int indent)
{
    if (!node)
        return;
    const QString pad(indent, QLatin1Char(' '));
    QString line = QStringLiteral("%1<%2 ").arg(pad, tagText(node));
    // Worked out once per element, as it may have to search the children of the node and of its
    // column.
    const bool password = isPasswordNode(node);
    for (int i = 0; i < node->attributeCount(); ++i) {
        const char *name = node->attributeName(i);
        // Attributes that were never set are left out, and so are declared ones whose name starts
        // with an underscore. The dynamic attributes below are written without this test.
        if (!name || name[0] == '_' || !node->isAttributeSet(name))
            continue;
        QString value;
        node->getAttribute(value, name);
        if (password && qstrcmp(name, aui::attr::value) == 0)
            value = passwordMask();
        line += xmlAttributeText(name, value);
    }
    for (int i = 0; i < node->dynamicAttributeCount(); ++i) {
        const QByteArray name = node->dynamicAttributeName(i).toLocal8Bit();
        QString value;
        node->getDynamicAttribute(value, name.constData());
        if (password && name == aui::attr::value)
            value = passwordMask();
        line += xmlAttributeText(name.constData(), value);
    }
    if (!node->childNodes().isEmpty()) {
        line += QLatin1String(">\n");
        device->write(line.toUtf8());
        for (const NodePointer &child : node->childNodes())
            writeNodeXml(device, child, indent + 2);
        device->write(QStringLiteral("%1</%2>\n").arg(pad, tagText(node)).toUtf8());
    } else {
        line += QLatin1String("/>\n");
        device->write(line.toUtf8());
    }
}

// Asks for a file name and writes the selected node with its subtree there. Each step may end the
// command early: no node, no name chosen, no consent to overwrite, or a file that cannot be
// opened.
void ModelTreeViewer::create42f()
{
    const NodePointer node = selectedNode();
    if (!node)
        return;
    DialogRunner::FileRequest request;
    request.kind = DialogRunner::FileKind::SaveFile;
    request.parent = this;
    request.title = tr("Tree Debug File");
    request.filter = tr("XML Files (*.42f *.xml)");
    // The question below is the one asked before overwriting.
    request.confirmOverwrite = false;
    const QStringList chosen = DialogRunner::runFileDialog(request);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    const QString fileName = chosen.first();
    if (QFileInfo::exists(fileName)) {
        ConnectionHost *host = ConnectionHost::instance();
        // An existing file is replaced only after an explicit yes. Without a host there is nobody
        // to ask, and the file is left as it is.
        if (!host || host->execMessageBox(QStringLiteral("Ostrand Desktop Client"),
                                          fileName + tr(" already exists, overwrite ?"), this,
                                          QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                          QMessageBox::Yes) != QMessageBox::Yes)
            return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // The declared encoding has to match writeNodeXml, which converts its text to UTF-8.
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    writeNodeXml(&file, node, 0);
    file.close();
}

// Joins the tags from the top node down to the given one, so a label in a grid of a form ends in
// /Form/Grid/Label. Positions are not included, and siblings with the same tag share one path. A
// null node gives just "/".
QString ModelTreeViewer::xPathOf(const NodePointer &start)
{
    QStringList tags;
    for (NodePointer node = start; node; node = node->parentNode())
        tags.prepend(QString::fromLocal8Bit(node->tag()));
    return QLatin1Char('/') + tags.join(QLatin1Char('/'));
}

void ModelTreeViewer::copyXPathBase()
{
    QGuiApplication::clipboard()->setText(xPathOf(selectedNode()));
}

// The tag is checked before the cast, and for other nodes the clipboard keeps its content.
void ModelTreeViewer::exportCanvas()
{
    const NodePointer node = selectedNode();
    auto *canvas = hasTag(node, aui::tag::Canvas) ? dynamic_cast<NCanvas *>(node.get()) : nullptr;
    if (canvas)
        QGuiApplication::clipboard()->setText(canvas->exportAsSource());
}

// Each child gets one indented line, which is blank after the indent if the child is not a style.
// The node must not be null; styleExport makes sure of that through hasTag.
QString ModelTreeViewer::styleListText(const NodePointer &node)
{
    QString text = QStringLiteral("<StyleList>\n");
    for (const NodePointer &child : node->childNodes()) {
        QString style;
        if (auto *s = dynamic_cast<NStyle *>(child.get()))
            s->toXml(style);
        text += QLatin1String("    ") + style + QLatin1Char('\n');
    }
    text += QLatin1String("</StyleList>\n");
    return text;
}

void ModelTreeViewer::styleExport()
{
    const NodePointer node = selectedNode();
    if (hasTag(node, aui::tag::StyleList))
        QGuiApplication::clipboard()->setText(styleListText(node));
}

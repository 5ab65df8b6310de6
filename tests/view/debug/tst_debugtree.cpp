// The AUI debug tree against the runtime stand-in over loopback: its two
// models under Qt's model tester while the runtime adds and removes nodes,
// names and icons, attribute marks, the exports and what a removed node
// leaves behind.
#include "../../common/isolatedhome.h"
#include "../modeltester.h"
#include "../standinsession.h"
#include "common/widgetutils.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodeselection.h"
#include "view/core/view.h"
#include "view/debug/debugwindows.h"
#include "view/debug/modeltreeviewer.h"
#include "view/debug/widgettreeview.h"
#include "view/widget/wlabel.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDomDocument>
#include <QHeaderView>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

// Values with the protocol's escapes: < & " $ { and text beyond Latin-1.
const QByteArray debugTree =
    "om 1 {{an 0 UserInterface 0 {{name \"ui\"}{runtimeStatus \"interactive\"}} {"
    "{StyleList 1 {} {{Style 2 {{name \"bold\"}} {{StyleAttribute 3 {{name \"fontWeight\"}"
    "{value \"bold\"}} {}}}} {Style 4 {{name \"Edit\"}} {}}}}"
    "{Window 10 {{name \"w\"}} {{Form 11 {{name \"f\"}} {{VBox 12 {} {"
    "{Grid 13 {} {"
    "{FormField 20 {{colName \"a\"}{value \"x < & \\\" \\$ \\{ \xc3\xa9 \xe2\x82\xac\"}"
    "{active \"1\"}{dialogType \"Input\"}} {{Edit 21 {{width \"10\"}} {}}}}"
    "{FormField 22 {{colName \"p\"}{value \"secret\"}{active \"1\"}{dialogType \"Input\"}} "
    "{{Edit 23 {{isPassword \"1\"}} {}}}}"
    "{FormField 25 {{colName \"c\"}{value \"a  b \"}} {}}"
    "}}"
    "{SpacerItem 14 {} {}}"
    "{HBox 15 {} {{SpacerItem 16 {} {}} {Foo 17 {} {}} {Link 18 {} {}} {Button 19 "
    "{{name \"ok\"}{text \"OK\"}} {}}}}"
    "}}}}}}}}}\n";

// Asks the View to show its debug tree with node id selected, then fetches the window that
// DebugWindows keeps for that View. The callers keep the result in a QPointer and check it before
// use, because a request can open nothing.
ModelTreeViewer *openViewer(View *view, int id)
{
    view->showModelTreeViewer(id);
    return DebugWindows::viewerOf(view);
}

// An invalid index gives an empty string here, since its data is an invalid QVariant.
QString displayed(const QModelIndex &index)
{
    return index.data(Qt::DisplayRole).toString();
}

// The attribute table's row of name, through the viewer's own proxy.
int attributeRow(QAbstractItemModel *model, const QString &name)
{
    for (int row = 0; row < model->rowCount(); ++row)
        if (displayed(model->index(row, 0)) == name)
            return row;
    // An index made with row -1 is invalid and displays as an empty string, so a missing name
    // makes a later comparison with a text fail instead of reading another row.
    return -1;
}

// Writes the node and its children from indentation 0 into memory. The bytes are decoded as UTF-8,
// so values such as the euro sign of field 20 can be compared as text.
QString exportOf(const NodePointer &node)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ModelTreeViewer::writeNodeXml(&buffer, node, 0);
    return QString::fromUtf8(buffer.data());
}

} // namespace

// The test functions share one session and one set of debug windows, but each starts a runtime
// peer of its own on its stack and stops it before cleanup closes the session.
class TestDebugTree : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once, but init and cleanup around every test function and every
    // data row, so namesAndIcons gets a session opened anew for each of its 13 rows.
    void initTestCase();
    void init();
    void cleanup();
    void modelsFollowTheRuntime();
    void namesAndIcons_data();
    void namesAndIcons();
    void attributeMarks();
    void passwordMasked();
    void spacerSelection();
    void removedNodes();
    void treeFileWellFormed();
    void treeFileLayout();
    void xPathAndStyleList();
    void manyChildren();
    void viewClosedWithBothWindows();
    void onlyInDebugMode();
    void labelDebugFollowsTheProgram();

private:
    View *start(RuntimePeer &peer);

    StandInSession m_session;
    // Installed by address in init and withdrawn in cleanup, so it has to live as long as the test
    // object and not just for one function.
    DebugWindows m_tools;
};

void TestDebugTree::initTestCase()
{
    CFEAui::install();
}

void TestDebugTree::init()
{
    QVERIFY(m_session.listen());
    // Without debug mode the View's requests open no window. It is set again before each test
    // because onlyInDebugMode switches it off.
    m_session.host()->debugMode = true;
    DebugTools::install(&m_tools);
}

void TestDebugTree::cleanup()
{
    DebugTools::install(nullptr);
    QVERIFY(m_session.close());
}

// 19 is the Button, the node written last in debugTree, although 25 is the highest id. A change to
// the order of the tree's nodes may need another id here.
View *TestDebugTree::start(RuntimePeer &peer)
{
    return StandInSession::start(peer, debugTree, 19);
}

// Both models stay consistent while the runtime appends, changes and
// removes nodes under a shown tree.
void TestDebugTree::modelsFollowTheRuntime()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    // Edit 21 is chosen because it lies deep enough to matter twice: its grandparent is the Grid
    // that gains a field, and its parent is the field that is removed later.
    QPointer<ModelTreeViewer> viewer = openViewer(view, 21);
    QVERIFY(viewer);
    // Both models are watched before the runtime changes anything, so the insertions and the
    // removal below all happen under the model tester.
    watchedModel(viewer->nodeModel());
    watchedModel(viewer->attributeModel());
    QTRY_VERIFY(viewer->isVisible());
    QVERIFY(viewer->windowTitle().startsWith(QLatin1String("AUI Debug Tree, encoding: ")));
    QCOMPARE(viewer->selectedNode(), view->nodeById(21));
    QCOMPARE(viewer->attributeModel()->node(), view->nodeById(21));

    // The new field comes with a child of its own. The wait is for 31, the inner node, so that
    // both are in the View when it ends.
    peer.send("om 2 {{an 13 FormField 30 {{colName \"n\"}} {{Edit 31 {} {}}}}}\n");
    QTRY_VERIFY(view->nodeById(31));
    // The View can know the new node before the viewer has caught up, so the row counts are read
    // after this flag has dropped.
    QTRY_VERIFY(!viewer->reexpandOnRefresh);
    // The new node shows under its grid.
    const QModelIndex grid = viewer->tree()->currentIndex().parent().parent();
    // The node model keeps the node's id as the index's internal id. From Edit 21 the first parent
    // is FormField 20 and the second is Grid 13.
    QCOMPARE(int(grid.internalId()), 13);
    // The rows are now 20, 22, 25 and the new 30, so the new field is row 3. Column 1 shows the
    // id.
    QCOMPARE(viewer->nodeModel()->rowCount(grid), 4);
    QCOMPARE(displayed(viewer->nodeModel()->index(3, 1, grid)), QStringLiteral("30"));

    // Removing field 20 takes its child 21, the node on show, along with it. The case tested is
    // therefore the loss of the selected node through its parent.
    peer.send("om 3 {{rn 20}}\n");
    QTRY_VERIFY(!view->nodeById(21));
    // The shown node went: the tree is reset and the UserInterface selected.
    QTRY_COMPARE(viewer->selectedNode(), view->userInterfaceNode());
    // The attribute table may be empty or may already show the UserInterface. What it must not do
    // is go on pointing at the removed Edit.
    QVERIFY(!viewer->attributeModel()->node() ||
            viewer->attributeModel()->node() == view->userInterfaceNode());
    // Of the four rows, 22, 25 and 30 are left.
    QCOMPARE(viewer->nodeModel()->rowCount(grid.sibling(grid.row(), 0)), 3);
    QVERIFY(StandInSession::stop(peer));
}

// The rows pin down the naming rules. A Style or StyleAttribute has its name appended, while
// Window 10 shows just its type although it is named "w". A type the program does not know gets
// "(U)", as Foo does. Link is known, so it has no mark, yet it shares the BlueCube icon.
void TestDebugTree::namesAndIcons_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");
    QTest::newRow("root") << 0 << "UserInterface"
                          << "BlueCube.svg";
    QTest::newRow("style") << 2 << "Style - bold"
                           << "Style.svg";
    QTest::newRow("style attribute") << 3 << "StyleAttribute - fontWeight"
                                     << "Style.svg";
    QTest::newRow("window") << 10 << "Window"
                            << "Window.svg";
    QTest::newRow("form") << 11 << "Form"
                          << "Form.svg";
    QTest::newRow("vbox") << 12 << "VBox"
                          << "VBox.svg";
    QTest::newRow("grid") << 13 << "Grid"
                          << "Grid.svg";
    // A field takes the icon of the widget below it, here Edit 21. Field 25 in the next row has no
    // child and still gets the Edit icon.
    QTest::newRow("field shows its widget") << 20 << "FormField"
                                            << "Edit.svg";
    QTest::newRow("field without child") << 25 << "FormField"
                                         << "Edit.svg";
    QTest::newRow("spacer") << 14 << "SpacerItem"
                            << "Spacer.svg";
    QTest::newRow("unknown") << 17 << "Foo(U)"
                             << "BlueCube.svg";
    QTest::newRow("link") << 18 << "Link"
                          << "BlueCube.svg";
    QTest::newRow("button") << 19 << "Button"
                            << "Button.svg";
}

void TestDebugTree::namesAndIcons()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QString, icon);
    RuntimePeer peer(m_session.options(QStringLiteral("tree-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    const NodePointer node = view->nodeById(id);
    QVERIFY(node);
    QCOMPARE(ModelTreeViewer::NodeListModel::nodeName(node), name);
    QCOMPARE(ModelTreeViewer::NodeListModel::iconFileForNode(node), icon);
    // QIcon counts as non-null once it has a file name, even if no such file exists. The resource
    // is therefore looked up by itself, which catches an icon that was left out of the resource
    // file.
    QVERIFY(QFile::exists(QStringLiteral(":/MOX/debugTree/") + icon));
    QVERIFY(!ModelTreeViewer::NodeListModel::iconForNode(node).isNull());
    // The first half asks the static functions directly. This half checks that the same name, id
    // and icon reach the tree through the model.
    QPointer<ModelTreeViewer> viewer = openViewer(view, id);
    QVERIFY(viewer);
    const QModelIndex current = viewer->tree()->currentIndex();
    QCOMPARE(displayed(current), name);
    QCOMPARE(displayed(current.siblingAtColumn(1)), QString::number(id));
    QCOMPARE(int(current.internalId()), id);
    QVERIFY(!current.data(Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(StandInSession::stop(peer));
}

// "1" set, "0" unset, "U" dynamic, bold and centred; spaces as '_'.
void TestDebugTree::attributeMarks()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    // Set on the node directly, not sent by the runtime, and before the viewer opens, so the table
    // lists it from the start. The spaces at both ends show whether the last column marks leading
    // and trailing ones.
    view->nodeById(25)->setDynamicAttribute("extra", QStringLiteral(" x "));
    QPointer<ModelTreeViewer> viewer = openViewer(view, 25);
    QVERIFY(viewer);
    // This is the sorting proxy and not attributeModel() itself, so row numbers follow the names
    // and each attribute has to be looked up with attributeRow.
    QAbstractItemModel *table = viewer->attributes()->model();
    QCOMPARE(table->columnCount(), 4);
    QCOMPARE(table->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Value with '_'"));
    const int value = attributeRow(table, QStringLiteral("value"));
    QVERIFY(value >= 0);
    QCOMPARE(displayed(table->index(value, 1)), QStringLiteral("1"));
    // Column 2 holds the value untouched and column 3 the same value with each space made visible:
    // two spaces inside and one at the end become "a__b_".
    QCOMPARE(displayed(table->index(value, 2)), QStringLiteral("a  b "));
    QCOMPARE(displayed(table->index(value, 3)), QStringLiteral("a__b_"));
    QVERIFY(table->index(value, 0).data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(table->index(value, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // Field 25 was sent without "hidden", yet the table lists it: attributes that are not set have
    // a row too, marked "0" and without a font of their own.
    const int hidden = attributeRow(table, QStringLiteral("hidden"));
    QVERIFY(hidden >= 0);
    QCOMPARE(displayed(table->index(hidden, 1)), QStringLiteral("0"));
    QVERIFY(!table->index(hidden, 0).data(Qt::FontRole).isValid());
    const int extra = attributeRow(table, QStringLiteral("extra"));
    QVERIFY(extra >= 0);
    QCOMPARE(displayed(table->index(extra, 1)), QStringLiteral("U"));
    QCOMPARE(displayed(table->index(extra, 3)), QStringLiteral("_x_"));
    // Sorted by name through the proxy.
    for (int row = 1; row < table->rowCount(); ++row)
        QVERIFY(displayed(table->index(row - 1, 0)) <= displayed(table->index(row, 0)));
    QVERIFY(StandInSession::stop(peer));
}

// No debug tool shows a password field's value: the table's two value
// columns and the tree file mask it, other attributes stay readable.
void TestDebugTree::passwordMasked()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    // The value sits on FormField 22, but the isPassword mark sits on its child Edit 23, so the
    // field has to be judged by its child. Field 20 also has an Edit, without the mark, and must
    // stay readable.
    QVERIFY(ModelTreeViewer::isPasswordNode(view->nodeById(22)));
    QVERIFY(!ModelTreeViewer::isPasswordNode(view->nodeById(20)));
    QPointer<ModelTreeViewer> viewer = openViewer(view, 22);
    QVERIFY(viewer);
    QAbstractItemModel *table = viewer->attributes()->model();
    const int value = attributeRow(table, QStringLiteral("value"));
    // The mask is eight asterisks for the six letters of "secret", so it does not give away the
    // length.
    QCOMPARE(displayed(table->index(value, 2)), QStringLiteral("********"));
    QCOMPARE(displayed(table->index(value, 3)), QStringLiteral("********"));
    QCOMPARE(displayed(table->index(attributeRow(table, QStringLiteral("colName")), 2)),
             QStringLiteral("p"));
    // The export covers the field and its child, and the value must appear in neither.
    const QString file = exportOf(view->nodeById(22));
    QVERIFY(file.contains(QLatin1String("value = \"********\"")));
    QVERIFY(!file.contains(QLatin1String("secret")));
    QVERIFY(StandInSession::stop(peer));
}

// A node whose parent has a SpacerItem before it is selected itself.
void TestDebugTree::spacerSelection()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    QPointer<ModelTreeViewer> viewer = openViewer(view, 17);
    QVERIFY(viewer);
    QCOMPARE(viewer->selectedNode(), view->nodeById(17));
    // Spacers take a row like other nodes. Under HBox 15 the spacer 16 is row 0 and Foo 17 is row
    // 1.
    QCOMPARE(viewer->tree()->currentIndex().row(), 1);
    viewer->selectNode(15);
    QCOMPARE(viewer->selectedNode(), view->nodeById(15));
    // Under VBox 12 the order is Grid 13, spacer 14, HBox 15, so the HBox is row 2.
    QCOMPARE(viewer->tree()->currentIndex().row(), 2);
    // An id that names no node selects the UserInterface row.
    viewer->selectNode(999);
    QCOMPARE(viewer->selectedNode(), view->userInterfaceNode());
    QVERIFY(StandInSession::stop(peer));
}

// A node removed between its selection and an action: the actions do
// nothing; removed while shown or blinking: its records go untouched.
void TestDebugTree::removedNodes()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    QPointer<ModelTreeViewer> viewer = openViewer(view, 19);
    QVERIFY(viewer);
    const NodePointer button = view->nodeById(19);
    // Opening the viewer on the Button has also highlighted it: the selection holds a record for
    // it, at least one frame and a running blink timer. The removal below thus hits a node that is
    // in use in all three ways.
    QVERIFY(viewer->selection()->contains(button));
    QVERIFY(viewer->selection()->frameCount() >= 1);
    QVERIFY(viewer->selection()->blinkTimerId() != 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    peer.send("om 2 {{rn 19}}\n");
    QTRY_VERIFY(!view->nodeById(19));
    QVERIFY(!viewer->selection()->contains(button));
    // A record names a selected and a highlighted node. Both are compared, so a record that merely
    // highlights the removed Button is found as well.
    for (const NodeSelection::Highlight *record : viewer->selection()->highlights())
        QVERIFY(record->selectedNode != button && record->highlightedNode != button);
    // Until the tree follows, the row names no node: every action does
    // nothing.
    viewer->copyNodeToClipboard();
    viewer->toggleVisible();
    viewer->toggleZ();
    viewer->exportCanvas();
    viewer->styleExport();
    QTRY_COMPARE(viewer->selectedNode(), view->userInterfaceNode());
    // Blinking on, a further step after the node left finds nothing.
    QTimerEvent step(viewer->selection()->blinkTimerId());
    // Sending the event by hand runs one blink step at once, without waiting for the timer to
    // fire.
    QCoreApplication::sendEvent(viewer->selection(), &step);
    QVERIFY(StandInSession::stop(peer));
}

// The tree file is well-formed XML whatever the values hold.
void TestDebugTree::treeFileWellFormed()
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        QSKIP("xmllint is not installed");
    RuntimePeer peer(m_session.options(QStringLiteral("tree-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    const NodePointer field = view->nodeById(20);
    // Three cases in one value: a tab, which XML allows, a control character, which it does not,
    // and angle brackets, which need escaping. A raw tab in an attribute may be read back as a
    // space, so it has to be written in a form that survives the parser.
    field->setDynamicAttribute("note", QStringLiteral("tab\there\x01<end>"));
    const QString beyondLatin1 = QStringLiteral("\u20ac \u4e2d & \u00e9");
    field->setDynamicAttribute("wide", beyondLatin1);
    QTemporaryDir dir;
    // The whole tree, a field with the awkward values and a child, and a node without children.
    for (const int id : {0, 20, 21}) {
        const QString path = dir.filePath(QStringLiteral("n%1.42f").arg(id));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // writeNodeXml starts with the element itself, so the XML declaration has to be written
        // before it.
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        ModelTreeViewer::writeNodeXml(&file, view->nodeById(id), 0);
        // QFile buffers its writes, so the file is closed before another process reads it.
        file.close();
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), path});
        QVERIFY(lint.waitForFinished(20000));
        // xmllint can print a warning and still exit with 0, so its error output must be empty
        // too.
        QCOMPARE(lint.readAllStandardError(), QByteArray());
        QCOMPARE(lint.exitCode(), 0);
    }
    // Read back, the values are those of the node.
    QFile file(dir.filePath(QStringLiteral("n20.42f")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    const QDomElement root = document.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("FormField"));
    QString value;
    // The expected text is taken from the node, where the protocol's escapes are already undone,
    // and not from the order that was sent.
    field->getAttribute(value, aui::attr::value);
    QCOMPARE(root.attribute(QStringLiteral("value")), value);
    // XML has no form for most control characters: they become U+FFFD.
    QCOMPARE(root.attribute(QStringLiteral("note")),
             QStringLiteral("tab\there") + QChar(0xfffd) + QStringLiteral("<end>"));
    QCOMPARE(root.attribute(QStringLiteral("wide")), beyondLatin1);
    QCOMPARE(root.firstChildElement().tagName(), QStringLiteral("Edit"));
    QVERIFY(StandInSession::stop(peer));
}

// The layout: two spaces more per level, attributes on the start line.
void TestDebugTree::treeFileLayout()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The last argument is the indentation in spaces, here 2. The runtime sent just the width, so
    // the grid sizes in the expected line were set on this side. A node without children closes
    // itself.
    ModelTreeViewer::writeNodeXml(&buffer, view->nodeById(21), 2);
    QCOMPARE(QString::fromUtf8(buffer.data()),
             QStringLiteral("  <Edit width = \"10\" gridWidth = \"1\" gridHeight = \"1\" />\n"));
    const QStringList lines = exportOf(view->nodeById(15)).split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("<HBox gridWidth = \"1\" gridHeight = \"1\" >"));
    QCOMPARE(lines.at(1), QStringLiteral("  <SpacerItem />"));
    QVERIFY(lines.at(4).startsWith(QLatin1String("  <Button ")));
    QCOMPARE(lines.at(5), QStringLiteral("</HBox>"));
    // Escaped for XML, not for the protocol.
    const QString field = exportOf(view->nodeById(20));
    // The dollar sign and the brace, which the protocol escapes with a backslash, stand here as
    // they are.
    QVERIFY(field.contains(QStringLiteral("value = \"x &lt; &amp; &quot; $ { ")));
    QVERIFY(StandInSession::stop(peer));
}

void TestDebugTree::xPathAndStyleList()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    QCOMPARE(ModelTreeViewer::xPathOf(view->userInterfaceNode()), QStringLiteral("/UserInterface"));
    // The path is made of type names alone, without ids or positions, so Edit 23 in the next field
    // would have the same one.
    QCOMPARE(ModelTreeViewer::xPathOf(view->nodeById(21)),
             QStringLiteral("/UserInterface/Window/Form/VBox/Grid/FormField/Edit"));
    QCOMPARE(ModelTreeViewer::xPathOf(NodePointer()), QStringLiteral("/"));
    // This is a layout of its own, not that of the tree file: the attributes have the same
    // indentation as their Style and the end tag has none. Style 4 has no attributes and still
    // gets both tags.
    QCOMPARE(ModelTreeViewer::styleListText(view->nodeById(1)),
             QStringLiteral("<StyleList>\n"
                            "    <Style name=\"bold\">\n"
                            "    <StyleAttribute name=\"fontWeight\" value=\"bold\"/>\n"
                            "</Style>\n\n"
                            "    <Style name=\"Edit\">\n"
                            "</Style>\n\n"
                            "</StyleList>\n"));
    // A style's text goes into the export as the runtime sent it.
    peer.send("om 2 {{an 1 Style 5 {{name \"Table\"}} {{StyleAttribute 6 {{name \"QStyleSheet\"}"
              "{value \"a > b & \\\"c\\\" <d>\"}} {}}}}}\n");
    QTRY_VERIFY(view->nodeById(6));
    // New styles come after the two compared above, so the end of the text is enough.
    QVERIFY2(ModelTreeViewer::styleListText(view->nodeById(1))
                 .endsWith(QStringLiteral(
                     "    <Style name=\"Table\">\n"
                     "    <StyleAttribute name=\"QStyleSheet\" value=\"a > b & \"c\" <d>\"/>\n"
                     "</Style>\n\n"
                     "</StyleList>\n")),
             qPrintable(ModelTreeViewer::styleListText(view->nodeById(1))));
    QVERIFY(StandInSession::stop(peer));
}

// 10,000 children under one node: listed, selected, exported.
void TestDebugTree::manyChildren()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    // Everything goes out as one order. The ids run from 2000 to 11999, and the last one shows
    // that the whole order has been taken in.
    QByteArray order = "om 2 {{an 0 Window 1000 {{name \"many\"}} {";
    for (int i = 0; i < 10000; ++i)
        order += "{Action " + QByteArray::number(2000 + i) + " {{name \"a\"}} {}}";
    order += "}}}\n";
    peer.send(order);
    QTRY_VERIFY_WITH_TIMEOUT(view->nodeById(11999), 20000);
    QPointer<ModelTreeViewer> viewer = openViewer(view, 11999);
    QVERIFY(viewer);
    QCOMPARE(viewer->selectedNode(), view->nodeById(11999));
    // Rows count from 0, so the last of 10,000 children is row 9999.
    QCOMPARE(viewer->tree()->currentIndex().row(), 9999);
    QCOMPARE(viewer->nodeModel()->rowCount(viewer->tree()->currentIndex().parent()), 10000);
    // One line for each Action, plus the start and end tags of the Window: 10,000 + 2.
    QCOMPARE(exportOf(view->nodeById(1000)).count(QLatin1Char('\n')), 10002);
    QVERIFY(StandInSession::stop(peer));
}

// The View goes with both windows open: they go with it.
void TestDebugTree::viewClosedWithBothWindows()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    QPointer<ModelTreeViewer> viewer = openViewer(view, 21);
    view->showWidgetTreeView(view->nodeById(20)->widget());
    QPointer<WidgetTreeView> inspector = DebugWindows::inspectorOf(view);
    QVERIFY(viewer && inspector);
    QVERIFY(inspector->isVisible());
    QVERIFY(StandInSession::stop(peer));
    // The View may be deleted a little after the peer has stopped, hence the wait. The two windows
    // are then checked without one: they must be gone by the time the View is.
    QTRY_VERIFY(!view);
    QVERIFY(!viewer);
    QVERIFY(!inspector);
}

// Outside debug mode the requests open nothing.
void TestDebugTree::onlyInDebugMode()
{
    // Switched off before the peer starts, so the View never runs in debug mode.
    m_session.host()->debugMode = false;
    RuntimePeer peer(m_session.options(QStringLiteral("tree-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    view->showModelTreeViewer(21);
    // The widget exists, so the request is valid in itself and debug mode is all that holds it
    // back.
    view->showWidgetTreeView(view->nodeById(20)->widget());
    QVERIFY(!view->modelTreeViewer());
    QVERIFY(!view->widgetTreeView());
    QVERIFY(StandInSession::stop(peer));
}

// Label debug mode gives back the colour the label had when it was switched
// on, also after the program changed that colour in between.
void TestDebugTree::labelDebugFollowsTheProgram()
{
    RuntimePeer peer(m_session.options(QStringLiteral("tree-1")));
    QPointer<View> view = StandInSession::start(
        peer,
        "om 1 {{an 0 UserInterface 0 {{name \"ui\"}{runtimeStatus \"interactive\"}} {"
        "{Window 10 {{name \"w\"}} {{Form 11 {{name \"f\"}} {{Grid 12 {} {"
        "{Label 20 {{text \"Plain\"}} {}}}}}}}}}}}\n",
        20);
    QVERIFY(view);
    QPointer<ModelTreeViewer> viewer = openViewer(view, 11);
    QVERIFY(viewer);
    // The form's blink is over before colours are compared.
    QTRY_COMPARE(viewer->selection()->blinkTimerId(), 0);
    // The tree has a single Label, and the count makes sure that the widget measured below is that
    // one and not a label the window added.
    const QList<WLabel *> labels = view->nodeById(10)->widget()->findChildren<WLabel *>();
    QCOMPARE(labels.size(), 1);
    WLabel *label = labels.first();
    // Reads the palette anew at each call, through the role the label paints its background with.
    const auto background = [label] {
        return label->palette().color(label->backgroundRole());
    };
    const QColor own = background();
    // The colour that label debug mode gives to labels.
    const QColor yellow(254, 254, 204);

    // The first round, without interference: on gives yellow, off gives back the label's own
    // colour.
    viewer->toggleLabelDebug();
    QCOMPARE(background(), yellow);
    viewer->toggleLabelDebug();
    QCOMPARE(background(), own);

    // The program gives the label a colour of its own meanwhile.
    setBackgroundColor(label, QColor(0, 255, 0));
    QCOMPARE(background(), QColor(0, 255, 0));
    // The second round must save the colour afresh when it is switched on. If the one from the
    // first round were kept, the label would end up with its old colour instead of green.
    viewer->toggleLabelDebug();
    QCOMPARE(background(), yellow);
    viewer->toggleLabelDebug();
    QCOMPARE(background(), QColor(0, 255, 0));
    QVERIFY(StandInSession::stop(peer));
}

// The test creates real widgets, so it needs a QApplication and not just a QGuiApplication.
MOX_ISOLATED_TEST_MAIN(TestDebugTree, QApplication)

#include "tst_debugtree.moc"

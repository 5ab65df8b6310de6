// The node factory: the class made for every tag, the tags it does not know,
// and what creating a node does besides constructing it.
#include "../../common/isolatedhome.h"
#include "common/filecachemanager.h"
#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "view/actions/naction.h"
#include "view/actions/nactiondefaultlist.h"
#include "view/actions/ndialog.h"
#include "view/actions/nidleaction.h"
#include "view/actions/nlocalaction.h"
#include "view/actions/nmenu.h"
#include "view/actions/nmenuaction.h"
#include "view/actions/nstartmenu.h"
#include "view/actions/nstartmenucommand.h"
#include "view/actions/nstartmenugroup.h"
#include "view/actions/ntoolbar.h"
#include "view/actions/ntoolbaritem.h"
#include "view/actions/ntoolbarseparator.h"
#include "view/actions/ntopmenu.h"
#include "view/actions/ntopmenucommand.h"
#include "view/actions/ntopmenugroup.h"
#include "view/actions/ntopmenuseparator.h"
#include "view/aui/auielements.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodefactory.h"
#include "view/core/nodeunknown.h"
#include "view/core/view.h"
#include "view/fields/nbuttonedit.h"
#include "view/fields/ncheckbox.h"
#include "view/fields/ncombobox.h"
#include "view/fields/ncompleter.h"
#include "view/fields/ndateedit.h"
#include "view/fields/ndatetimeedit.h"
#include "view/fields/nedit.h"
#include "view/fields/nformfield.h"
#include "view/fields/nimage.h"
#include "view/fields/nitem.h"
#include "view/fields/nlabel.h"
#include "view/fields/nprogressbar.h"
#include "view/fields/nradiogroup.h"
#include "view/fields/nripbmp.h"
#include "view/fields/nripbutton.h"
#include "view/fields/nripcheck.h"
#include "view/fields/nripcombo.h"
#include "view/fields/nripfield_bmp.h"
#include "view/fields/nriplabel.h"
#include "view/fields/nripradio.h"
#include "view/fields/nslider.h"
#include "view/fields/nspinedit.h"
#include "view/fields/ntextedit.h"
#include "view/fields/ntimeedit.h"
#include "view/fields/nvalue.h"
#include "view/fields/nwebcomponent.h"
#include "view/nodes/nbutton.h"
#include "view/nodes/ncanvas.h"
#include "view/nodes/ncanvasarc.h"
#include "view/nodes/ncanvascircle.h"
#include "view/nodes/ncanvasline.h"
#include "view/nodes/ncanvasoval.h"
#include "view/nodes/ncanvaspolygon.h"
#include "view/nodes/ncanvasrectangle.h"
#include "view/nodes/ncanvastext.h"
#include "view/nodes/nfolder.h"
#include "view/nodes/nform.h"
#include "view/nodes/ngrid.h"
#include "view/nodes/ngroup.h"
#include "view/nodes/nhbox.h"
#include "view/nodes/nhline.h"
#include "view/nodes/nmessage.h"
#include "view/nodes/npage.h"
#include "view/nodes/nproperty.h"
#include "view/nodes/npropertyarray.h"
#include "view/nodes/npropertydict.h"
#include "view/nodes/nrectangle.h"
#include "view/nodes/nripgraphic.h"
#include "view/nodes/nscreen.h"
#include "view/nodes/nscrollarea.h"
#include "view/nodes/nspaceritem.h"
#include "view/nodes/nstack.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nvbox.h"
#include "view/nodes/nwindow.h"
#include "view/styles/nimagefont.h"
#include "view/styles/nstyle.h"
#include "view/styles/nstyleattribute.h"
#include "view/tables/ndragdropinfo.h"
#include "view/tables/nmatrix.h"
#include "view/tables/nrowinfo.h"
#include "view/tables/nrowinfolist.h"
#include "view/tables/nscrollgrid.h"
#include "view/tables/ntable.h"
#include "view/tables/ntablecolumn.h"
#include "view/tables/ntreeinfo.h"
#include "view/tables/ntreeitem.h"
#include "view/tables/nvaluelist.h"

#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <typeindex>
#include <typeinfo>

namespace {

// A parent of any tag that records what its new children tell it.
class Probe : public NodeUnknown
{
public:
    // The base class gets an empty NodePointer in the parent position, so a probe has no parent of
    // its own. It is constructed directly, not through createNode, and therefore leaves the
    // creator table untouched.
    Probe(View *view, int id)
        : NodeUnknown(view, NodePointer(), id, QStringLiteral("Probe"))
    {}
    // Keeps the order of the calls, so a test can check both how often the parent was told and
    // which node came first. The base implementation is not called.
    void childCreated(const NodePointer &child) override { told.append(child); }
    // Records the request instead of placing a widget. Node and flag go into two lists at the same
    // index, so entry i of one belongs to entry i of the other.
    void insertChildWidget(const NodePointer &child, int flag) override
    {
        inserted.append(child);
        insertFlags.append(flag);
    }
    QList<NodePointer> told;
    QList<NodePointer> inserted;
    QList<int> insertFlags;
};

// What creating one tag must lead to: the exact class of the node, and whether the probe's
// childCreated() is called for it.
struct Made
{
    // std::type_index has no default constructor, but QHash::value() needs a default Made for a
    // missing key. The void type serves here because no node can ever have it.
    std::type_index type = std::type_index(typeid(void));
    bool tellsParent;
};

// Builds one table row from a class. The argument defaults to false, so rows spell out just the
// tags that tell their parent: is<NEdit>(true) gives the type of NEdit with tellsParent true,
// while is<NForm>() gives NForm with false.
template<class T>
Made is(bool tellsParent = false)
{
    return {std::type_index(typeid(T)), tellsParent};
}

// What each tag makes, in the order of the vocabulary. Label and Image tell
// only a field parent; the probe is none.
const QHash<QString, Made> &expected()
{
    // Built once, on the first call, and shared by all rows of everyTag. A tag added to the
    // vocabulary needs a row here too, since everyTag fails for a tag it cannot find. PageControl
    // has no row because it is a second name for Folder and has its own test.
    static const QHash<QString, Made> table = {
        {"UserInterface", is<NUserInterface>()},
        {"StartMenu", is<NStartMenu>()},
        {"StartMenuGroup", is<NStartMenuGroup>()},
        {"StartMenuCommand", is<NStartMenuCommand>()},
        {"StartMenuSeparator", is<AuiStartMenuSeparator>()},
        {"ToolBar", is<NToolBar>()},
        {"ToolBarItem", is<NToolBarItem>()},
        {"ToolBarAutoItems", is<AuiToolBarAutoItems>()},
        {"ToolBarSeparator", is<NToolBarSeparator>()},
        {"TopMenu", is<NTopMenu>()},
        {"TopMenuGroup", is<NTopMenuGroup>()},
        {"TopMenuCommand", is<NTopMenuCommand>()},
        {"TopMenuAutoCommands", is<AuiTopMenuAutoCommands>()},
        {"TopMenuSeparator", is<NTopMenuSeparator>()},
        {"StyleList", is<AuiStyleList>()},
        {"Style", is<NStyle>()},
        {"StyleAttribute", is<NStyleAttribute>()},
        {"ActionDefaultList", is<NActionDefaultList>()},
        {"ActionDefault", is<AuiActionDefault>()},
        {"Message", is<NMessage>()},
        {"FunctionCall", is<AuiFunctionCall>()},
        {"FunctionCallParameter", is<AuiFunctionCallParameter>()},
        {"Window", is<NWindow>()},
        {"Form", is<NForm>()},
        {"Screen", is<NScreen>()},
        {"HBox", is<NHBox>()},
        {"VBox", is<NVBox>()},
        {"Grid", is<NGrid>()},
        {"Group", is<NGroup>()},
        {"Folder", is<NFolder>()},
        {"Page", is<NPage>()},
        {"ScrollGrid", is<NScrollGrid>()},
        {"Label", is<NLabel>()},
        {"Image", is<NImage>()},
        {"Button", is<NButton>()},
        {"HLine", is<NHLine>()},
        {"Canvas", is<NCanvas>()},
        {"CanvasArc", is<NCanvasArc>()},
        {"CanvasCircle", is<NCanvasCircle>()},
        {"CanvasLine", is<NCanvasLine>()},
        {"CanvasOval", is<NCanvasOval>()},
        {"CanvasPolygon", is<NCanvasPolygon>()},
        {"CanvasRectangle", is<NCanvasRectangle>()},
        {"CanvasText", is<NCanvasText>()},
        {"Matrix", is<NMatrix>()},
        {"Edit", is<NEdit>(true)},
        {"Completer", is<NCompleter>(true)},
        {"Item", is<NItem>()},
        {"XEdit", is<AuiXEdit>()},
        {"ButtonEdit", is<NButtonEdit>(true)},
        {"TextEdit", is<NTextEdit>(true)},
        {"DateEdit", is<NDateEdit>(true)},
        {"CheckBox", is<NCheckBox>(true)},
        {"ComboBox", is<NComboBox>(true)},
        {"RadioGroup", is<NRadioGroup>(true)},
        {"ProgressBar", is<NProgressBar>(true)},
        {"RipBMP", is<NRipBMP>(true)},
        {"RipBUTTON", is<NRipBUTTON>(true)},
        {"RipCHECK", is<NRipCHECK>(true)},
        {"RipCOMBO", is<NRipCOMBO>(true)},
        {"RipFIELD_BMP", is<NRipFIELD_BMP>(true)},
        {"RipLABEL", is<NRipLABEL>(true)},
        {"RipRADIO", is<NRipRADIO>(true)},
        {"Slider", is<NSlider>(true)},
        {"SpinEdit", is<NSpinEdit>(true)},
        {"TimeEdit", is<NTimeEdit>(true)},
        {"DateTimeEdit", is<NDateTimeEdit>(true)},
        {"WebComponent", is<NWebComponent>(true)},
        {"PropertyDict", is<NPropertyDict>()},
        {"Property", is<NProperty>()},
        {"PropertyArray", is<NPropertyArray>()},
        {"ValueList", is<NValueList>(true)},
        {"Value", is<NValue>()},
        {"Action", is<NAction>()},
        {"FormField", is<NFormField>()},
        {"Table", is<NTable>()},
        {"TableColumn", is<NTableColumn>()},
        {"RowInfoList", is<NRowInfoList>(true)},
        {"RowInfo", is<NRowInfo>()},
        {"TreeInfo", is<NTreeInfo>()},
        {"TreeItem", is<NTreeItem>()},
        {"TableActions", is<AuiTableActions>()},
        {"TableAction", is<AuiTableAction>()},
        {"ScrollArea", is<NScrollArea>()},
        {"SpacerItem", is<NSpacerItem>()},
        {"Rectangle", is<NRectangle>()},
        {"RipGraphic", is<NRipGraphic>(true)},
        {"Stack", is<NStack>()},
        {"Menu", is<NMenu>()},
        {"IdleAction", is<NIdleAction>()},
        {"MenuAction", is<NMenuAction>()},
        {"Dialog", is<NDialog>()},
        {"DragDropInfo", is<NDragDropInfo>()},
        {"ImageFonts", is<AuiImageFonts>()},
        {"ImageFont", is<NImageFont>()},
        {"LocalAction", is<NLocalAction>()},
        {"DefaultActions", is<AuiDefaultActions>()},
        {"Config", is<AuiConfig>()},
    };
    return table;
}

// Tags whose node class is a bare element class. Every name has a space on both sides, including
// the first and the last, so that a search for the tag with its spaces matches whole names: "
// Action " is not found although "ActionDefault" is in the list. Keep the space at the start of
// each continued literal, or two names run together.
const QString modelOnly = QStringLiteral(
    " StartMenuSeparator ToolBarAutoItems TopMenuAutoCommands StyleList ActionDefault FunctionCall"
    " FunctionCallParameter XEdit TableActions TableAction ImageFonts DefaultActions Config ");

// One application: a connection, its View and a parent to create under.
struct App
{
    // The number identifies the connection. Tests that do not care share 0; a test that touches
    // state kept per connection number passes its own.
    explicit App(int number = 0)
        : connection(number)
        , view(&connection)
    {
        // The probe takes id 1, so tests number their own nodes from 2 upwards, or use 0 for a
        // UserInterface.
        probe = NodePointer(new Probe(&view, 1));
    }
    // Runs the factory and wraps the raw pointer it returns. The caller's NodePointer then keeps
    // the node alive, so tests that watch a node being released call createNode directly. Note
    // that the argument order differs from createNode, which takes the id before the tag.
    NodePointer make(const QString &tag, const NodePointer &parent, int id)
    {
        return NodePointer(createNode(&view, parent, id, tag));
    }
    // The order of these three members matters: the view is constructed with the address of the
    // connection, and the probe with that of the view. Destruction runs the other way, so the
    // probe member goes first and the connection last.
    AUIConnection connection;
    View view;
    NodePointer probe;
    // The static cast holds because the constructor stores a Probe here and no test puts another
    // node in its place.
    Probe *parent() const { return static_cast<Probe *>(probe.get()); }
};

// Reads an attribute as text. The result may be a default that was never stored, as with
// dialogType in formFieldStartsInactive, so use isAttributeSet() to tell the two apart.
QString text(const NodePointer &node, const char *name)
{
    QString value;
    node->getAttribute(value, name);
    return value;
}

// The exact command text expected when the application is ended. For example, status -3 and
// message "x" give {DestroyEvent 0{{status "-3"}{message "x"}}}. Spacing counts, because the tests
// compare the whole string.
QString destroyEvent(int status, const QString &message)
{
    return QStringLiteral("{DestroyEvent 0{{status \"%1\"}{message \"%2\"}}}")
        .arg(status)
        .arg(message);
}

} // namespace

// Qt Test runs the slots in the order they are declared, after initTestCase.
// tableFilledAtFirstNode must stay the first test, as any earlier call of createNode would fill
// the creator table. The others build a fresh App for each run, which leaves the creator table and
// the FileCacheManager instance as state shared between them.
class TestNodeFactory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tableFilledAtFirstNode();
    void everyTag_data();
    void everyTag();
    void unknownTags_data();
    void unknownTags();
    void pageControlIsFolder();
    void screenIsGridFromTheStart();
    void xEditStaysInTheModel();
    void separatorsEnterTheirBar();
    void ripButtonActivatesItsField();
    void formFieldStartsInactive();
    void functionCallBecomesPending();
    void replacedFunctionCallIsAnswered();
    void stackEndsNativeApplication();
    void webComponentInTableEndsApplication();
    void dragDropInfoReplacesTheLast();
    void imageFontLookupCounted();
    void rowInfoKnowsItsTable();
    void parentlessNodesTellNoOne();
};

void TestNodeFactory::initTestCase()
{
    // Sends the writable standard locations to test directories, so the run does not touch the
    // user's own files. It has to happen before a test asks for such a path.
    QStandardPaths::setTestModeEnabled(true);
}

// Runs first: nothing has been created before in this process.
void TestNodeFactory::tableFilledAtFirstNode()
{
    // Checked before the App exists, to show that the table starts out empty and is not filled by
    // static initialisation.
    QVERIFY(!nodeCreatorsRegistered());
    QCOMPARE(nodeCreatorCount(), 0);
    App app;
    app.make(QStringLiteral("Window"), app.probe, 2);
    QVERIFY(nodeCreatorsRegistered());
    // One Window is enough to register the creators of all tags at once. The Form after it must
    // leave the count unchanged, so filling happens a single time and not per node.
    QCOMPARE(nodeCreatorCount(), aui::TagCount);
    app.make(QStringLiteral("Form"), app.probe, 3);
    QCOMPARE(nodeCreatorCount(), aui::TagCount);
}

void TestNodeFactory::everyTag_data()
{
    QTest::addColumn<QString>("tag");
    // One row per vocabulary tag, named after the tag, so a failure shows which tag broke.
    for (int i = 0; i < aui::TagCount; ++i)
        QTest::newRow(qPrintable(aui::tagStrings()[i])) << aui::tagStrings()[i];
}

void TestNodeFactory::everyTag()
{
    QFETCH(QString, tag);
    // Needed before value(), which would quietly return a default Made for a missing tag and make
    // the type check below fail with a misleading message.
    QVERIFY2(expected().contains(tag), qPrintable(tag));
    const Made want = expected().value(tag);
    // The other tests use connection numbers 0 and 4711, so anything a tag records under its
    // connection number stays apart from theirs.
    App app(100);
    // Received text: the same characters at another address.
    const QString received = QString(tag.data(), tag.size());
    const NodePointer node = app.make(received, app.probe, 7);

    QVERIFY(node);
    // Dereferencing gives the dynamic type, and the comparison is exact: a subclass of the
    // expected class fails here, where a dynamic_cast would accept it. On failure the message is
    // the name of the class that was really made.
    QVERIFY2(std::type_index(typeid(*node)) == want.type, typeid(*node).name());
    int index = 0;
    // Finds the position of the tag, which is also the position of its atom in tagAtoms. The loop
    // needs no bound because every row of the data comes from this same array.
    while (aui::tagStrings()[index] != tag)
        ++index;
    // Screen is the one tag whose node reports another atom: it calls itself Grid.
    const char *atom = tag == QLatin1String("Screen") ? aui::tag::Grid : aui::tagAtoms[index];
    QCOMPARE(node->tag(), atom);
    QCOMPARE(node->id(), 7);
    QCOMPARE(app.view.nodeById(7), node);
    QCOMPARE(node->parentNode(), app.probe);
    // The new node must be registered in the view and linked with its parent in both directions by
    // the time createNode returns.
    QCOMPARE(app.probe->childNodes().last(), node);
    // Every class built on its element class; model-only tags stop there.
    QVERIFY(node->attributeCount() > 0);
    // Compares two booleans, so it checks both ways: a listed tag must have a class with "Aui" in
    // its name, and an unlisted one must not. For Form, " Form " is not in the list and NForm has
    // no "Aui", so both sides are false and the check holds.
    QCOMPARE(modelOnly.contains(u' ' + tag + u' '),
             QByteArray(typeid(*node).name()).contains("Aui"));
    // Each row has a fresh probe, so the count is exactly 0 or 1. A second notification for the
    // same node would fail as well.
    QCOMPARE(app.parent()->told.size(), want.tellsParent ? 1 : 0);
    if (want.tellsParent)
        QCOMPARE(app.parent()->told.first(), node);
}

// Matching is exact and case-sensitive. "Windo" and "Windows" lie one character either side of a
// real tag, which catches a comparison that stops at the shorter text.
void TestNodeFactory::unknownTags_data()
{
    QTest::addColumn<QString>("tag");
    QTest::newRow("lower case") << "window";
    QTest::newRow("empty") << "";
    QTest::newRow("other") << "Widget";
    QTest::newRow("prefix") << "Windo";
    QTest::newRow("longer") << "Windows";
    QTest::newRow("page control lower") << "pagecontrol";
}

void TestNodeFactory::unknownTags()
{
    QFETCH(QString, tag);
    App app;
    const NodePointer node = app.make(tag, app.probe, 5);
    // An unknown tag still yields a node, never null, and that node is registered under its id
    // like any other.
    auto *unknown = qobject_cast<NodeUnknown *>(node.get());
    QVERIFY(unknown);
    QCOMPARE(node->tag(), aui::tag::Unknown);
    // All unknown nodes share one atom, so the text that was received survives in tagText() alone.
    QCOMPARE(unknown->tagText(), tag);
    QCOMPARE(app.view.nodeById(5), node);
}

// PageControl is accepted as another name for Folder. The node keeps no trace of it in tag(),
// which reports Folder.
void TestNodeFactory::pageControlIsFolder()
{
    App app;
    const NodePointer node = app.make(QStringLiteral("PageControl"), app.probe, 2);
    QVERIFY(dynamic_cast<NFolder *>(node.get()));
    QCOMPARE(node->tag(), aui::tag::Folder);
}

// A Screen reports the Grid atom as soon as it is created, yet a search for Screen must still find
// it. The search therefore cannot rest on tag() alone.
void TestNodeFactory::screenIsGridFromTheStart()
{
    App app;
    const NodePointer form = app.make(QStringLiteral("Form"), app.probe, 2);
    const NodePointer screen = app.make(QStringLiteral("Screen"), form, 3);
    QCOMPARE(screen->tag(), aui::tag::Grid);
    QVERIFY(dynamic_cast<AuiGrid *>(screen.get()));
    QCOMPARE(form->childrenByTag(aui::tag::Screen, false), QList<NodePointer>{screen});
    const NodePointer grid = app.make(QStringLiteral("Grid"), form, 4);
    // A plain Grid beside it must not turn up as a Screen, while a search for Grid returns both,
    // in the order they were created.
    QCOMPARE(form->childrenByTag(aui::tag::Screen, false), QList<NodePointer>{screen});
    QCOMPARE(form->childrenByTag(aui::tag::Grid, false), (QList<NodePointer>{screen, grid}));
}

void TestNodeFactory::xEditStaysInTheModel()
{
    App app;
    const NodePointer field = app.make(QStringLiteral("FormField"), app.probe, 2);
    const NodePointer xedit = app.make(QStringLiteral("XEdit"), field, 3);
    // The XEdit is a child of the field in the tree, but it does not become the field's decoration
    // and takes no width in the grid.
    QCOMPARE(field->childNodes(), QList<NodePointer>{xedit});
    QCOMPARE(static_cast<NFormField *>(field.get())->decoration(), nullptr);
    QCOMPARE(xedit->getGridWidth(), 0);
    // Even filling in the defaults must not store a gridWidth, or the width of 0 checked above
    // would no longer hold.
    xedit->setDefaultAttributes();
    QVERIFY(!xedit->isAttributeSet(aui::attr::gridWidth));

    // The counterpart: an Edit in the same field does become its decoration, which shows that the
    // null result above comes from XEdit and not from the field.
    const NodePointer edit = app.make(QStringLiteral("Edit"), field, 4);
    QCOMPARE(static_cast<NFormField *>(field.get())->decoration(), edit.get());
}

void TestNodeFactory::separatorsEnterTheirBar()
{
    for (const QString &tag :
         {QStringLiteral("ToolBarSeparator"), QStringLiteral("TopMenuSeparator")}) {
        // A new App for each tag, so id 2 is free again and the probe's lists start empty.
        App app;
        const NodePointer node = app.make(tag, app.probe, 2);
        // Separators reach their parent through insertChildWidget with flag 0, and childCreated is
        // not called for them.
        QCOMPARE(app.parent()->inserted, QList<NodePointer>{node});
        QCOMPARE(app.parent()->insertFlags, QList<int>{0});
        QVERIFY(app.parent()->told.isEmpty());
    }
}

void TestNodeFactory::ripButtonActivatesItsField()
{
    App app;
    const NodePointer field = app.make(QStringLiteral("FormField"), app.probe, 2);
    // Set before the spy is attached, so this change is not counted and the single signal recorded
    // later can only come from creating the button.
    field->setAttribute(aui::attr::active, QStringLiteral("0"));
    QSignalSpy spy(field.get(), &Node::onSetAttributeWithoutCheck);
    const NodePointer rip = app.make(QStringLiteral("RipBUTTON"), field, 3);
    QCOMPARE(text(field, aui::attr::active), QStringLiteral("1"));
    // Creating the button changes the field once and announces it with the attribute name, the new
    // value "1" and true.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).value<const char *>(), aui::attr::active);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("1"));
    QCOMPARE(spy.at(0).at(2).toBool(), true);
    QCOMPARE(static_cast<NFormField *>(field.get())->decoration(), rip.get());

    // The other rip kinds leave the field as it is.
    const NodePointer other = app.make(QStringLiteral("FormField"), app.probe, 4);
    app.make(QStringLiteral("RipCHECK"), other, 5);
    // This field was never given a value by the test, so "0" is the one it received at creation.
    QCOMPARE(text(other, aui::attr::active), QStringLiteral("0"));
}

void TestNodeFactory::formFieldStartsInactive()
{
    App app;
    const NodePointer field = app.make(QStringLiteral("FormField"), app.probe, 2);
    // The two attributes differ in kind. active is really stored at creation, with a value that
    // reads as false, whereas dialogType reads as "Input" purely by default and counts as not set.
    QVERIFY(field->isAttributeSet(aui::attr::active));
    QVERIFY(!field->getActive());
    QCOMPARE(text(field, aui::attr::dialogType), QStringLiteral("Input"));
    QVERIFY(!field->isAttributeSet(aui::attr::dialogType));
    // The runtime's own value replaces it.
    field->setAttribute(aui::attr::active, QStringLiteral("1"));
    QVERIFY(field->getActive());
}

void TestNodeFactory::functionCallBecomesPending()
{
    App app;
    // An empty parent and id 0 make the UserInterface the root of a tree of its own, next to the
    // probe.
    const NodePointer ui = app.make(QStringLiteral("UserInterface"), NodePointer(), 0);
    const NodePointer call = app.make(QStringLiteral("FunctionCall"), ui, 2);
    // Creating the node is enough to make it the pending call; no further step is needed. At this
    // point nothing has been answered yet.
    QCOMPARE(app.connection.pendingFunctionCall(), call);
    QVERIFY(app.view.controllerUI()->isFunctionCallPending());
    QVERIFY(app.view.controllerUI()->functionCallReturns().isEmpty());
    // Its parameters do not replace it.
    app.make(QStringLiteral("FunctionCallParameter"), call, 3);
    QCOMPARE(app.connection.pendingFunctionCall(), call);
}

// The connection keeps one pending front call: the second replaces the
// first, which is released and answered with an error instead of leaving
// the runtime waiting for it.
void TestNodeFactory::replacedFunctionCallIsAnswered()
{
    App app;
    const NodePointer ui = app.make(QStringLiteral("UserInterface"), NodePointer(), 0);
    // A QPointer does not own the node and turns null when it is deleted. Going through make()
    // would hold a NodePointer, and even a discarded one would add an owner for a moment; the raw
    // pointer leaves ownership to the tree.
    QPointer<Node> first = createNode(&app.view, ui, 2, u"FunctionCall");
    const NodePointer second = app.make(QStringLiteral("FunctionCall"), ui, 3);
    QCOMPARE(app.connection.pendingFunctionCall(), second);
    const QStringList answers = app.view.controllerUI()->functionCallReturns();
    QCOMPARE(answers.size(), 1);
    // Just the start and the end of the answer are compared, so the wording of the error message
    // may change without breaking the test. The result code -4 is fixed.
    QVERIFY2(answers.first().startsWith(
                 QStringLiteral("{ FunctionCallEvent 0 { { result \"-4\"} { errorMessage \"")),
             qPrintable(answers.first()));
    QVERIFY(answers.first().endsWith(QStringLiteral("\"} } }")));
    // Only the tree holds the first one now.
    QVERIFY(first);
    // Removal from the tree must delete the node at once. If the connection still held the
    // replaced call, the QPointer would not be null here.
    first->removeFromTree();
    QVERIFY(!first);

    // A call that was taken for running is not answered twice.
    app.connection.setPendingFunctionCall(NodePointer());
    app.make(QStringLiteral("FunctionCall"), ui, 4);
    QCOMPARE(app.view.controllerUI()->functionCallReturns().size(), 1);
}

// Each case has its own block and its own App, so the failed state of the first cannot reach the
// second. The node is created and registered even when the application is ended.
void TestNodeFactory::stackEndsNativeApplication()
{
    {
        App app;
        QSignalSpy sent(&app.connection, &AUIConnection::commandSent);
        const NodePointer stack = app.make(QStringLiteral("Stack"), app.probe, 2);
        QVERIFY(dynamic_cast<NStack *>(stack.get()));
        QCOMPARE(app.view.nodeById(2), stack);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).at(0).toString(),
                 destroyEvent(-3, QStringLiteral("Stack-based layout is not implemented yet")));
        QCOMPARE(sent.at(0).at(1).toBool(), true);
        QCOMPARE(sent.at(0).at(2).toInt(), 1);
        QVERIFY(app.view.isFailed());
    }
    {
        App app;
        // Has to come before the Stack is created, because the decision to end the application is
        // made during creation.
        app.connection.setOmnivue(true);
        QSignalSpy sent(&app.connection, &AUIConnection::commandSent);
        const NodePointer stack = app.make(QStringLiteral("Stack"), app.probe, 2);
        QVERIFY(stack);
        QCOMPARE(sent.size(), 0);
        QVERIFY(!app.view.isFailed());
    }
}

// The same tag behaves differently by parent: under a FormField it is completed, under a
// TableColumn it ends the application. One spy covers both, so its count goes from 0 to 1.
void TestNodeFactory::webComponentInTableEndsApplication()
{
    App app;
    QSignalSpy sent(&app.connection, &AUIConnection::commandSent);
    const NodePointer field = app.make(QStringLiteral("FormField"), app.probe, 2);
    const NodePointer inForm = app.make(QStringLiteral("WebComponent"), field, 3);
    QCOMPARE(sent.size(), 0);
    // Unlike dialogType of a form field, these values are stored on the node when it is created,
    // which isAttributeSet() confirms.
    QCOMPARE(text(inForm, aui::attr::scrollBars), QStringLiteral("both"));
    QCOMPARE(text(inForm, aui::attr::stretch), QStringLiteral("both"));
    QVERIFY(inForm->isAttributeSet(aui::attr::scrollBars));
    QCOMPARE(static_cast<NFormField *>(field.get())->decoration(), inForm.get());

    const NodePointer column = app.make(QStringLiteral("TableColumn"), app.probe, 4);
    const NodePointer inTable = app.make(QStringLiteral("WebComponent"), column, 5);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).at(0).toString(),
             destroyEvent(-3, QStringLiteral("Cannot initialize table including web component")));
    // Left unfinished: nothing stored, the column not told.
    QVERIFY(!inTable->isAttributeSet(aui::attr::scrollBars));
    QCOMPARE(static_cast<NTableColumn *>(column.get())->decoration(), NodePointer());
}

// The view remembers one DragDropInfo, the latest. The QPointer shows that the view lets go of the
// earlier one: once out of the tree, nothing keeps it alive.
void TestNodeFactory::dragDropInfoReplacesTheLast()
{
    App app;
    const NodePointer ui = app.make(QStringLiteral("UserInterface"), NodePointer(), 0);
    QPointer<Node> first = createNode(&app.view, ui, 2, u"DragDropInfo");
    QCOMPARE(app.view.dragDropInfoNode().get(), first.data());
    const NodePointer second = app.make(QStringLiteral("DragDropInfo"), ui, 3);
    QCOMPARE(app.view.dragDropInfoNode(), second);
    first->removeFromTree();
    QVERIFY(!first);
}

void TestNodeFactory::imageFontLookupCounted()
{
    // A connection number no other test of this process uses.
    App app(4711);
    // The cache manager is one instance for the whole process, which is why this test needs its
    // own number and clears its table at the end.
    FileCacheManager *cache = FileCacheManager::instance();
    const NodePointer fonts = app.make(QStringLiteral("ImageFonts"), app.probe, 2);
    const NodePointer first = app.make(QStringLiteral("ImageFont"), fonts, 3);
    const NodePointer second = app.make(QStringLiteral("ImageFont"), fonts, 4);
    // Creating an ImageFont already counts as a started lookup, so two are open here.
    QVERIFY(cache->imageFontLookupPending(4711));
    QSignalSpy ended(cache, &FileCacheManager::allImageFontLookupEnded);

    // Emitting the node's signal plays the part of a finished lookup. The first brings the open
    // lookups from two to one, so the connection is still pending; the second brings them to zero.
    emit static_cast<NImageFont *>(first.get())
        ->lookupHasEnded(4711, QStringLiteral("icons"), QStringLiteral("Icons"), QString());
    QVERIFY(cache->imageFontLookupPending(4711));
    emit static_cast<NImageFont *>(second.get())
        ->lookupHasEnded(4711, QStringLiteral("more"), QString(), QString());
    QVERIFY(!cache->imageFontLookupPending(4711));
    // The end is announced once for the connection, not once per font, and carries the connection
    // number.
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.at(0).at(0).toInt(), 4711);
    cache->removeImageFontTable(4711);
}

void TestNodeFactory::rowInfoKnowsItsTable()
{
    App app;
    const NodePointer table = app.make(QStringLiteral("Table"), app.probe, 2);
    const NodePointer list = app.make(QStringLiteral("RowInfoList"), table, 3);
    const NodePointer row = app.make(QStringLiteral("RowInfo"), list, 4);
    // The table is two levels up, so the row has to reach it through the RowInfoList that lies
    // between them.
    QCOMPARE(static_cast<NRowInfo *>(row.get())->table(), table.get());
}

// Elements that tell their parent may arrive without one: nothing to tell.
void TestNodeFactory::parentlessNodesTellNoOne()
{
    App app;
    int id = 10;
    // A mix of tags that notify a parent in different ways, through childCreated, through
    // insertChildWidget or by changing an attribute of the field. Each must cope with an empty
    // parent and still be registered in the view.
    for (const QString &tag :
         {QStringLiteral("ButtonEdit"), QStringLiteral("RipBUTTON"), QStringLiteral("Edit"),
          QStringLiteral("CheckBox"), QStringLiteral("ToolBarSeparator"),
          QStringLiteral("ValueList"), QStringLiteral("RowInfo"), QStringLiteral("Label"),
          QStringLiteral("WebComponent")}) {
        const NodePointer node = app.make(tag, NodePointer(), id);
        QVERIFY(node);
        // QCOMPARE evaluates its arguments once, so the increment moves on by one per tag and the
        // nine nodes get the ids 10 to 18.
        QCOMPARE(app.view.nodeById(id++), node);
    }
}

MOX_TEST_MAIN(TestNodeFactory)
#include "tst_nodefactory.moc"

// The field-widget elements as the runtime builds them: the values their
// view classes store at creation, the default step, and the order in which
// copyAttributesTo hands the set attributes to the node that builds the
// widget.
#include "../../common/isolatedhome.h"
#include "controller/auiconnection.h"
#include "view/aui/auiitem.h"
#include "view/core/attributenametable.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodefactory.h"
#include "view/core/view.h"
#include "view/fields/decoration.h"
#include "view/fields/ncombobox.h"
#include "view/fields/nformfield.h"

#include <QTest>

namespace {

using Calls = QList<QPair<QString, QString>>;
using Attributes = QList<QPair<QString, QString>>;

// Receives copied attributes: only its view hook runs.
class Target : public AuiItem
{
public:
    // Built with a null view, an empty parent and id 1, so it stands outside the tree of the App
    // under test. A fresh one is made for each replay, which is why both lists start empty.
    Target()
        : AuiItem(nullptr, NodePointer(), 1)
    {}
    void attributeChanged(const char *name, const QString &value) override
    {
        // Both lists grow together, so index i means the same notification in calls and in names.
        // The pointer check in copied() depends on that.
        calls.append({QString::fromLatin1(name), value});
        names.append(name);
    }
    Calls calls;
    // Keeps the pointers as received. Comparing text could not tell the interned name from another
    // string with the same letters.
    QList<const char *> names;
};

// One application; nodes are appended the way the message parser does it:
// create, the attributes in the order received, then the default step.
struct App
{
    // The view takes the address of the connection, and the root node takes the address of the
    // view, so the three have to come up in this order.
    App()
        : view(&connection)
    {
        // The grid takes id 1. Tests number their own nodes from 2, apart from the user interface
        // with id 0 in containerDefaults.
        root = append(QStringLiteral("Grid"), NodePointer(), 1, {});
    }
    // The tag picks the node class in createNode. An empty parent pointer makes a top node, as for
    // the grid and for the user interface in containerDefaults.
    NodePointer append(const QString &tag, const NodePointer &parent, int id,
                       const Attributes &attributes)
    {
        const NodePointer node(createNode(&view, parent, id, tag));
        for (const auto &[name, value] : attributes)
            node->setAttribute(internAttributeName(name), value);
        // Runs after the sent attributes so that defaults can fill the gaps around them: with
        // gridWidth "3" sent, the width stays 3 and the height becomes 1.
        node->setDefaultAttributes();
        return node;
    }
    // Declared before view because members are built in declaration order and destroyed in
    // reverse: the root pointer is let go first, then the view, then the connection it points to.
    AUIConnection connection;
    View view;
    NodePointer root;
};

// Replays one decoration onto a new Target and returns the name and value pairs in order of
// arrival. A wrong name pointer is written into the result, not asserted here, so the caller's
// comparison fails and shows which attribute it was. The node has to be a Decoration, since the
// cast result is used directly.
Calls copied(const NodePointer &decoration)
{
    NodePointer target(new Target);
    // A typed view of the node that target holds; it is valid as long as target is.
    auto *recorder = static_cast<Target *>(target.get());
    qobject_cast<Decoration *>(decoration.get())->copyAttributesTo(target);
    // A separate copy, so the marks added below do not change the recorder's own list.
    Calls calls = recorder->calls;
    // Every name is passed as its atom; another pointer would show here.
    for (int i = 0; i < calls.size(); ++i) {
        // Compares addresses, not letters. The name is looked up before the mark is appended;
        // looking it up afterwards would ask for a different name.
        if (internAttributeName(calls[i].first) != recorder->names[i])
            calls[i].first += QStringLiteral(" (not the atom)");
    }
    target->removeFromTree();
    return calls;
}

// Returns whatever getAttribute reports, including the default of an attribute that is not set:
// color on a new label reads "black". Pair it with isAttributeSet where stored and default values
// must be told apart.
QString text(const NodePointer &node, const char *name)
{
    QString value;
    node->getAttribute(value, name);
    return value;
}

} // namespace

// Lets the list type travel through QTest columns and QFETCH. Attributes and Calls are aliases of
// one type, so this declaration serves both, and a second one for Calls would be a redefinition.
Q_DECLARE_METATYPE(Attributes)

class TestDecorations : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs the private slots as tests. A slot whose name ends in _data is called first to
    // supply the rows for the slot without that ending.
    void copyOrder_data();
    void copyOrder();
    void standaloneLabel();
    void creationValues_data();
    void creationValues();
    void comboBoxNeverMovesOn();
    void gridSpansKeepTheRuntimesValue_data();
    void gridSpansKeepTheRuntimesValue();
    void fieldAdoptsItsDecoration();
    void completerKeptByItsEdit();
    void undeclaredNamesAreNotCopied();
    void tableDefaults();
    void containerDefaults();
};

// The want column is the complete replay: sent values, creation values and defaults mixed, in the
// order the class declares them. An extra or missing attribute fails the row just as a wrong order
// does.
void TestDecorations::copyOrder_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<Attributes>("attributes");
    QTest::addColumn<Calls>("want");

    // Nobody sent sizePolicy, yet it leads the list because it was set at creation. The grid spans
    // are missing because this label sits under a field.
    QTest::newRow("Label") << "Label" << Attributes{{"text", "Name"}, {"bold", "1"}}
                           << Calls{{"sizePolicy", "initial"}, {"text", "Name"}, {"bold", "1"}};
    QTest::newRow("Image") << "Image" << Attributes{{"image", "logo.png"}}
                           << Calls{{"image", "logo.png"},
                                    {"stretch", "none"},
                                    {"gridWidth", "1"},
                                    {"gridHeight", "1"}};
    // Sent with isPassword first and wanted with text first, so a replay in order of arrival would
    // fail the four rows that use it.
    const Attributes textAndPassword{{"isPassword", "1"}, {"text", "t"}};
    const Calls spansTextPassword{
        {"gridWidth", "1"}, {"gridHeight", "1"}, {"text", "t"}, {"isPassword", "1"}};
    QTest::newRow("Edit") << "Edit" << textAndPassword << spansTextPassword;
    QTest::newRow("ButtonEdit") << "ButtonEdit" << textAndPassword << spansTextPassword;
    QTest::newRow("DateEdit") << "DateEdit" << textAndPassword << spansTextPassword;
    QTest::newRow("DateTimeEdit") << "DateTimeEdit" << textAndPassword << spansTextPassword;
    // The spans from the default step land between two sent attributes: color is declared before
    // them and text after them.
    QTest::newRow("TimeEdit, declaration order")
        << "TimeEdit" << Attributes{{"text", "t"}, {"color", "red"}}
        << Calls{{"color", "red"}, {"gridWidth", "1"}, {"gridHeight", "1"}, {"text", "t"}};
    // The replay hands on autoNext as stored, although a combo box answers false when asked for
    // it; comboBoxNeverMovesOn checks that side.
    QTest::newRow("ComboBox") << "ComboBox" << Attributes{{"autoNext", "1"}}
                              << Calls{{"sizePolicy", "initial"},
                                       {"gridWidth", "1"},
                                       {"gridHeight", "1"},
                                       {"autoNext", "1"}};
    // Nothing was sent, so the five entries come from creation and the default step alone.
    QTest::newRow("CheckBox") << "CheckBox" << Attributes{}
                              << Calls{{"valueChecked", "1"},
                                       {"valueUnchecked", "0"},
                                       {"sizePolicy", "initial"},
                                       {"gridWidth", "1"},
                                       {"gridHeight", "1"}};
    // The range reads as 0 to 100 but is not set, as creationValues_data states, so a replay must
    // leave it out.
    QTest::newRow("ProgressBar: range not set")
        << "ProgressBar" << Attributes{} << Calls{{"gridWidth", "1"}, {"gridHeight", "1"}};
    // The text "yes" is no number and comes back as "0": what is replayed is the stored value, not
    // the text that was sent.
    QTest::newRow("RadioGroup") << "RadioGroup" << Attributes{{"_Active", "yes"}}
                                << Calls{{"sizePolicy", "initial"},
                                         {"gridWidth", "1"},
                                         {"gridHeight", "1"},
                                         {"_Active", "0"}};
    // Here text was sent first, yet config is wanted first. The seven tags in the loop below share
    // this one expectation.
    const Attributes ripAttributes{{"text", "t"}, {"config", "c"}, {"isPassword", "1"}};
    const Calls ripCalls{{"config", "c"},
                         {"gridWidth", "1"},
                         {"gridHeight", "1"},
                         {"text", "t"},
                         {"isPassword", "1"}};
    for (const char *rip :
         {"RipBMP", "RipBUTTON", "RipCHECK", "RipCOMBO", "RipFIELD_BMP", "RipLABEL", "RipRADIO"})
        QTest::newRow(rip) << rip << ripAttributes << ripCalls;
    // Unlike the ProgressBar, the Slider has its range and step set without their being sent, so
    // they are part of the replay.
    QTest::newRow("Slider") << "Slider" << Attributes{}
                            << Calls{{"valueMin", "0"},
                                     {"valueMax", "100"},
                                     {"step", "1"},
                                     {"gridWidth", "1"},
                                     {"gridHeight", "1"}};
    // Integer attributes come back as formatted numbers: "05" is replayed as "5", and "x", which
    // cannot be read as a number, as "0".
    QTest::newRow("SpinEdit: integers in base 10")
        << "SpinEdit" << Attributes{{"maxLength", "x"}, {"step", "05"}}
        << Calls{{"step", "5"}, {"maxLength", "0"}, {"gridWidth", "1"}, {"gridHeight", "1"}};
    QTest::newRow("TextEdit") << "TextEdit" << Attributes{}
                              << Calls{{"scrollBars", "vertical"}, {"stretch", "none"},
                                       {"gridWidth", "1"},         {"gridHeight", "1"},
                                       {"wantTabs", "0"},          {"wantReturns", "1"}};
    QTest::newRow("WebComponent") << "WebComponent" << Attributes{{"componentType", "chart"}}
                                  << Calls{{"scrollBars", "both"},
                                           {"componentType", "chart"},
                                           {"stretch", "both"},
                                           {"gridWidth", "1"},
                                           {"gridHeight", "1"}};
}

// Each decoration is appended under a FormField and replayed to a recording
// target: only set attributes, in declaration order, never a creation value
// that nobody stored.
void TestDecorations::copyOrder()
{
    QFETCH(QString, tag);
    QFETCH(Attributes, attributes);
    QFETCH(Calls, want);
    App app;
    // The field as parent matters: a label placed directly under the grid also has hidden and the
    // spans set, and the Label row would no longer match.
    const NodePointer field = app.append(QStringLiteral("FormField"), app.root, 2, {});
    const NodePointer decoration = app.append(tag, field, 3, attributes);
    QCOMPARE(copied(decoration), want);
    // Replaying twice gives the same; the decoration itself is unchanged.
    QCOMPARE(copied(decoration), want);
}

// Separates what a label stores from what it merely reports. Both kinds give a text when read, but
// only the stored ones count as set.
void TestDecorations::standaloneLabel()
{
    App app;
    const NodePointer label = app.append(QStringLiteral("Label"), app.root, 2, {{"text", "Hi"}});
    for (const char *set : {aui::attr::hidden, aui::attr::sizePolicy, aui::attr::gridWidth,
                            aui::attr::gridHeight, aui::attr::text})
        QVERIFY2(label->isAttributeSet(set), set);
    QCOMPARE(text(label, aui::attr::hidden), QStringLiteral("0"));
    QCOMPARE(text(label, aui::attr::gridWidth), QStringLiteral("1"));
    QCOMPARE(text(label, aui::attr::gridHeight), QStringLiteral("1"));
    // None of these may count as set, although color, justify and fontPitch give a text when read
    // just below.
    for (const char *unset :
         {aui::attr::color, aui::attr::justify, aui::attr::stretch, aui::attr::fontPitch})
        QVERIFY2(!label->isAttributeSet(unset), unset);
    QCOMPARE(text(label, aui::attr::color), QStringLiteral("black"));
    QCOMPARE(text(label, aui::attr::justify), QStringLiteral("left"));
    QCOMPARE(text(label, aui::attr::fontPitch), QStringLiteral("default"));

    // Under a field a label is no layout item: no hidden, no spans.
    const NodePointer field = app.append(QStringLiteral("FormField"), app.root, 3, {});
    const NodePointer inField = app.append(QStringLiteral("Label"), field, 4, {});
    QVERIFY(!inField->isAttributeSet(aui::attr::hidden));
    QVERIFY(!inField->isAttributeSet(aui::attr::gridWidth));
    QVERIFY(inField->isAttributeSet(aui::attr::sizePolicy));
}

// The set column tells whether the value is stored or is just the answer for an unset attribute.
// The same value occurs both ways: valueMax reads "100" for Slider and ProgressBar, but only the
// Slider has it set.
void TestDecorations::creationValues_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("set");
    QTest::newRow("Matrix stepY") << "Matrix"
                                  << "stepY"
                                  << "1" << true;
    QTest::newRow("Matrix stepX") << "Matrix"
                                  << "stepX"
                                  << "0" << true;
    QTest::newRow("Matrix columnCount") << "Matrix"
                                        << "columnCount"
                                        << "1" << true;
    QTest::newRow("Matrix active") << "Matrix"
                                   << "active"
                                   << "0" << true;
    // A Matrix reports "Input" without having it set; a Table, checked in tableDefaults, has
    // "DisplayArray" set from the start.
    QTest::newRow("Matrix dialogType") << "Matrix"
                                       << "dialogType"
                                       << "Input" << false;
    QTest::newRow("ProgressBar valueMax") << "ProgressBar"
                                          << "valueMax"
                                          << "100" << false;
    QTest::newRow("ProgressBar valueMin") << "ProgressBar"
                                          << "valueMin"
                                          << "0" << false;
    QTest::newRow("Slider orientation") << "Slider"
                                        << "orientation"
                                        << "horizontal" << false;
    QTest::newRow("Slider valueMax") << "Slider"
                                     << "valueMax"
                                     << "100" << true;
    QTest::newRow("TextEdit scrollBars") << "TextEdit"
                                         << "scrollBars"
                                         << "vertical" << true;
    QTest::newRow("Rip shift") << "RipLABEL"
                               << "shift"
                               << "none" << false;
    QTest::newRow("Rip keyboardHint") << "RipCOMBO"
                                      << "keyboardHint"
                                      << "default" << false;
    QTest::newRow("Menu style") << "Menu"
                                << "style"
                                << "default" << true;
    QTest::newRow("Button sizePolicy") << "Button"
                                       << "sizePolicy"
                                       << "initial" << true;
    QTest::newRow("Button hidden") << "Button"
                                   << "hidden"
                                   << "0" << true;
    QTest::newRow("Button stretch") << "Button"
                                    << "stretch"
                                    << "none" << false;
    QTest::newRow("HLine gridWidth") << "HLine"
                                     << "gridWidth"
                                     << "1" << true;
    // A Canvas gets no span from the default step: it reads 0 and stays unset, while HLine above
    // and Rectangle below have 1 stored.
    QTest::newRow("Canvas gridWidth") << "Canvas"
                                      << "gridWidth"
                                      << "0" << false;
    QTest::newRow("Rectangle gridHeight") << "Rectangle"
                                          << "gridHeight"
                                          << "1" << true;
    QTest::newRow("RipGraphic gridWidth") << "RipGraphic"
                                          << "gridWidth"
                                          << "1" << true;
    QTest::newRow("Group gridWidth") << "Group"
                                     << "gridWidth"
                                     << "1" << true;
    QTest::newRow("HBox gridHeight") << "HBox"
                                     << "gridHeight"
                                     << "1" << true;
    // The counterpart of the HBox row: a VBox has no height span of its own, so the read gives 0
    // and the attribute is unset.
    QTest::newRow("VBox gridHeight") << "VBox"
                                     << "gridHeight"
                                     << "0" << false;
    QTest::newRow("Value color") << "Value"
                                 << "color"
                                 << "black" << false;
    QTest::newRow("TableColumn aggregateType") << "TableColumn"
                                               << "aggregateType"
                                               << "sum" << false;
    QTest::newRow("DragDropInfo dndOperation") << "DragDropInfo"
                                               << "dndOperation"
                                               << "copy" << false;
    QTest::newRow("UserInterface runtimeStatus") << "UserInterface"
                                                 << "runtimeStatus"
                                                 << "interactive" << true;
}

// As appended with no attribute of its own under a FormField.
void TestDecorations::creationValues()
{
    QFETCH(QString, tag);
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    QFETCH(bool, set);
    App app;
    const NodePointer field = app.append(QStringLiteral("FormField"), app.root, 2, {});
    // The same parent is used for every row, including tags such as Menu or UserInterface that are
    // no field decorations.
    const NodePointer node = app.append(tag, field, 3, {});
    const char *name = internAttributeName(attribute);
    // Value and flag are checked separately, because a stored default and an unset one read the
    // same.
    QCOMPARE(text(node, name), value);
    QCOMPARE(node->isAttributeSet(name), set);
}

// The stored attribute and the answer to getAutoNext are two things for a combo box: "1" can be
// read back, yet the getter says false.
void TestDecorations::comboBoxNeverMovesOn()
{
    App app;
    const NodePointer field = app.append(QStringLiteral("FormField"), app.root, 2, {});
    const NodePointer combo = app.append(QStringLiteral("ComboBox"), field, 3, {{"autoNext", "1"}});
    QCOMPARE(text(combo, aui::attr::autoNext), QStringLiteral("1"));
    QVERIFY(!static_cast<NComboBox *>(combo.get())->getAutoNext());
    // Asked again through the base class: a getter that merely hid the base one would pass the
    // line above and fail here.
    QVERIFY(!qobject_cast<Decoration *>(combo.get())->getAutoNext());
    // Another decoration answers what it stored.
    const NodePointer edit = app.append(QStringLiteral("Edit"), field, 4, {{"autoNext", "1"}});
    QVERIFY(qobject_cast<Decoration *>(edit.get())->getAutoNext());
}

void TestDecorations::gridSpansKeepTheRuntimesValue_data()
{
    QTest::addColumn<QString>("tag");
    for (const char *tag : {"ButtonEdit", "TextEdit", "DateEdit", "SpinEdit", "Image", "Button",
                            "HLine", "Rectangle", "RipGraphic"})
        QTest::newRow(tag) << tag;
}

// Only the width is sent. The 3 has to survive the default step, while the missing height is
// filled with 1 and counts as set.
void TestDecorations::gridSpansKeepTheRuntimesValue()
{
    QFETCH(QString, tag);
    App app;
    const NodePointer node = app.append(tag, app.root, 2, {{"gridWidth", "3"}});
    QCOMPARE(node->getGridWidth(), 3);
    QCOMPARE(node->getGridHeight(), 1);
    QVERIFY(node->isSetGridHeight());
}

// Follows the field's decoration from none to the Edit, then to the ComboBox, and back to none.
// After the combo box is removed the field does not return to the Edit, although that node was not
// removed.
void TestDecorations::fieldAdoptsItsDecoration()
{
    App app;
    const NodePointer field = app.append(QStringLiteral("FormField"), app.root, 2, {});
    auto *formField = static_cast<NFormField *>(field.get());
    QCOMPARE(formField->decoration(), nullptr);
    const NodePointer edit = app.append(QStringLiteral("Edit"), field, 3, {});
    QCOMPARE(formField->decoration(), edit.get());
    // A newer decoration takes the place.
    NodePointer combo = app.append(QStringLiteral("ComboBox"), field, 4, {});
    QCOMPARE(formField->decoration(), combo.get());
    // Gone with the node: no dangling decoration.
    combo->removeFromTree();
    // Drops this test's own reference too, so the check below runs while no local pointer keeps
    // the node alive.
    combo = nullptr;
    QCOMPARE(static_cast<NFormField *>(field.get())->decoration(), nullptr);
}

void TestDecorations::completerKeptByItsEdit()
{
    App app;
    const NodePointer field = app.append(QStringLiteral("FormField"), app.root, 2, {});
    const NodePointer edit = app.append(QStringLiteral("ButtonEdit"), field, 3, {});
    const NodePointer completer = app.append(QStringLiteral("Completer"), edit, 4, {});
    QCOMPARE(qobject_cast<Decoration *>(edit.get())->completer(), completer);
    // An item under the completer is no completer of the edit.
    app.append(QStringLiteral("Item"), completer, 5, {});
    QCOMPARE(qobject_cast<Decoration *>(edit.get())->completer(), completer);
    // The local pointer keeps the edit alive outside the tree, so it can still be asked; by then
    // it must have let go of its completer.
    edit->removeFromTree();
    QCOMPARE(qobject_cast<Decoration *>(edit.get())->completer(), NodePointer());
}

// An attribute can be stored and set on a node without being one that the node's class declares
// for copying. The ProgressBar accepts valueChecked, but the replay leaves it out.
void TestDecorations::undeclaredNamesAreNotCopied()
{
    App app;
    const NodePointer field = app.append(QStringLiteral("FormField"), app.root, 2, {});
    const NodePointer progress =
        app.append(QStringLiteral("ProgressBar"), field, 3, {{"valueChecked", "1"}});
    QCOMPARE(text(progress, aui::attr::valueChecked), QStringLiteral("1"));
    QVERIFY(progress->isAttributeSet(aui::attr::valueChecked));
    const Calls calls = copied(progress);
    QVERIFY(!calls.contains(qMakePair(QStringLiteral("valueChecked"), QStringLiteral("1"))));
    // The two are the grid spans from the default step, as in the ProgressBar row of
    // copyOrder_data.
    QCOMPARE(calls.size(), 2);
}

void TestDecorations::tableDefaults()
{
    App app;
    const NodePointer table = app.append(QStringLiteral("Table"), app.root, 2, {});
    // None of these six is sent, yet they have to be set, not just readable. QVERIFY2 prints the
    // name, because the loop would not show which one failed.
    const QList<QPair<const char *, QString>> want = {
        {aui::attr::dialogType, "DisplayArray"}, {aui::attr::currentRow, "-1"},
        {aui::attr::sortColumn, "-1"},           {aui::attr::active, "0"},
        {aui::attr::wantFixedPageSize, "0"},     {aui::attr::unsizableColumns, "0"}};
    for (const auto &[name, value] : want) {
        QCOMPARE(text(table, name), value);
        QVERIFY2(table->isAttributeSet(name), name);
    }
    QVERIFY(!table->isAttributeSet(aui::attr::stretch));
    QCOMPARE(text(table, aui::attr::stretch), QStringLiteral("none"));

    // Sent values replace the creation values: "Input" for "DisplayArray" and 3 for -1.
    const NodePointer sent = app.append(QStringLiteral("Table"), app.root, 3,
                                        {{"dialogType", "Input"}, {"currentRow", "3"}});
    QCOMPARE(text(sent, aui::attr::dialogType), QStringLiteral("Input"));
    QCOMPARE(sent->getCurrentRow(), 3);
}

void TestDecorations::containerDefaults()
{
    App app;
    const NodePointer ui = app.append(QStringLiteral("UserInterface"), NodePointer(), 0,
                                      {{"runtimeStatus", "childstart"}});
    QCOMPARE(text(ui, aui::attr::runtimeStatus), QStringLiteral("childstart"));
    // A set attribute may hold an empty text: image was not sent, counts as set and reads as
    // empty.
    QVERIFY(ui->isAttributeSet(aui::attr::image));
    QCOMPARE(ui->getImage(), QString());

    // A menu's own style replaces the one its view class gave it.
    const NodePointer menu = app.append(QStringLiteral("Menu"), ui, 5, {{"style", "popup"}});
    QCOMPARE(menu->getStyle(), QStringLiteral("popup"));
}

MOX_TEST_MAIN(TestDecorations)
#include "tst_decorations.moc"

// ComboBox, CheckBox and RadioGroup fields as the runtime drives them: the
// entries and the null entry, values to widget state and back, type-ahead,
// held-back clicks, kept context menus and hostile lists.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "common/logmessage.h"
#include "exe-monitor/moxxpstyle.h"
#include "exe-monitor/startup.h"
#include "fieldapp.h"
#include "typing.h"
#include "view/core/auivocabulary.h"
#include "view/fields/fcheckbox.h"
#include "view/fields/fcombobox.h"
#include "view/fields/fradiogroup.h"
#include "view/fields/ftextedit.h"
#include "view/fields/ncheckbox.h"
#include "view/fields/ncombobox.h"
#include "view/fields/ncompleter.h"
#include "view/nodes/nscrollarea.h"
#include "view/styles/styleregistry.h"
#include "view/tables/nmatrix.h"
#include "view/widget/wbuttongroup.h"
#include "view/widget/wcheckbox.h"
#include "view/widget/wcombobox.h"
#include "view/widget/wscrollbar.h"
#include "view/widget/wtextedit.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QStyleFactory>
#include <QTimer>

namespace {

// Builds the order text of one Item node. item(6, "a", "A") gives {Item 6 {{name "a"}{text "A"}}
// {}}. Name and text go in as they are, without escaping, so a quote or a brace in them would
// change the structure of the order.
QByteArray item(int id, const QByteArray &name, const QByteArray &text)
{
    // A null name, as from QByteArray(), leaves the name attribute out altogether, which is how
    // the tests make a nameless Item. An empty but non-null name would still write {name ""}, so
    // null and empty must not be swapped here.
    const QByteArray named = name.isNull() ? QByteArray() : "{name \"" + name + "\"}";
    return "{Item " + QByteArray::number(id) + " {" + named + "{text \"" + text + "\"}} {}}";
}

// A FormField 4 with a ComboBox 5 and its Items 6, 7, ...
QByteArray comboField(const QByteArray &field, const QByteArray &combo, const QByteArray &items)
{
    // The field's attributes come after colName and active, the combo's stand in the ComboBox's
    // own list and the Items become its children. The ids 4 and 5 are fixed because settled(),
    // comboOf() and valueReported() look up node 4, and Item ids in the tests start at 6 to stay
    // clear of them.
    return "{FormField 4 {{colName \"c\"}{active \"1\"}" + field + "} {{ComboBox 5 {" + combo +
           "} {" + items + "}}}}";
}

// The usual pair of entries. The names differ from the texts, so that a test can tell a value sent
// as the name "b" from the shown text "B".
const QByteArray ab = item(6, "a", "A") + item(7, "b", "B");

// An Edit field 9, made current by "{focus \"9\"}", before the fields under
// test.
const QByteArray currentEdit =
    "{FormField 9 {{colName \"e\"}{active \"1\"}{dialogType \"Input\"}} {{Edit 10 {} {}}}}";

// The combo of field 4 once its deferred list and selection updates ran.
// The controller of field 4 once its deferred updates ran.
template<class Controller>
Controller *settled(const FieldApp &app)
{
    // qobject_cast yields null when node 4 has no controller or one of another class, so a null
    // result means either a wrong kind of field or updates that did not finish in time. Callers
    // that check the result with QVERIFY cover both.
    auto *own = qobject_cast<Controller *>(app.controller(4));
    if (own && !waitUntil([own] { return !own->isDeferredUpdatePending(); }))
        return nullptr;
    return own;
}

// Waits until neither kind of update is pending. Both flags are read in one condition, so it holds
// just when they are clear at the same moment, also if one kind of update starts the other. Like
// settled(), it returns null for another kind of controller or when the wait runs out.
FComboBox *comboOf(const FieldApp &app)
{
    auto *combo = qobject_cast<FComboBox *>(app.controller(4));
    if (combo && !waitUntil([combo] {
            return !combo->isUpdatePending() && !combo->isDeferredUpdatePending();
        }))
        return nullptr;
    return combo;
}

// Answers the next popup menu with the entry of that text (or closes it).
void answerNextMenu(const QString &text)
{
    // A menu that runs its own event loop does not return to the test until it closes, so the
    // answer has to come from a timer that fires inside that loop. This function must therefore be
    // called before the menu is opened. The timer has no parent and deletes itself once it has met
    // a menu.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, text] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before any key is sent, because handling the key may run events, and a second
        // tick would then act on a menu that is already closing. deleteLater() is used since the
        // timer is still emitting the signal that runs this lambda.
        timer->stop();
        timer->deleteLater();
        for (QAction *action : menu->actions()) {
            if (action->text() == text) {
                // Return triggers the active entry, so the entry has to be made active first. This
                // takes the same way as a user's choice with the keyboard, including the closing
                // of the menu.
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        // Reached when no entry has the wanted text. The menu has to be closed here too, otherwise
        // its event loop would go on and the test would hang.
        menu->close();
    });
    timer->start();
}

// Records the trace lines of the host.
class TracingHost : public RecordingHost
{
public:
    void traceId(const QString &text, const char *function, const char *, int, int) override
    {
        // Keeps the text and the function name with one blank between them.
        // menuOnEndedViewOnlyTraces() looks for exactly this joined form, so the separator and the
        // order matter to it.
        traces << text + QLatin1Char(' ') + QLatin1String(function);
    }
    QStringList traces;
};

// A type-ahead prefix that outlives any machine's pace; the tests end it
// themselves.
struct LongCompletionTimeout
{
    // Sets the style lookup for the whole process. An instance has to be declared before the
    // FieldApp, so that the lookup is in force while the widgets are made, and, as locals are
    // destroyed in reverse order, it is put back after they are gone.
    LongCompletionTimeout()
    {
        // The empty string for other attributes stands for "no style set", so the lookup changes
        // the timeout and nothing else. The value is a text of milliseconds: "60000" reaches the
        // box as 60000, which comboTypeAhead() checks.
        setFieldStyleLookup([](int attribute, const char *, const QString &, int) {
            return attribute == StyleAttribute::completionTimeout ? QStringLiteral("60000")
                                                                  : QString();
        });
    }
    ~LongCompletionTimeout() { setFieldStyleLookup({}); }
};

// The value of field 4 reached the runtime, or waits in the queue.
bool valueReported(const FieldApp &app, const QString &value)
{
    // The start of the event as it is sent. The blank before "value" belongs to the format. The
    // closing brackets are left out, so an event that carries more attributes after the value
    // still matches.
    const QString event =
        QStringLiteral("{ConfigureEvent 0{{idRef \"4\"}{ value \"%1\"}").arg(value);
    // Whether the value is already sent or still queued depends on whether the runtime is busy at
    // that moment. Both places are looked at again on each poll, so a value that moves from the
    // queue to the sent texts during the wait is found as well.
    return waitUntil([&] {
        const QString queued =
            app.view()->controllerUI()->configureValue(app.node(4), aui::attr::value);
        // The null check is needed for the empty value: in Qt a null QString equals an empty one,
        // so without it valueReported(app, "") would be true with nothing queued at all.
        // radioNullableUncheck() relies on this difference.
        return app.sentTexts().join(QString()).contains(event) ||
               (!queued.isNull() && queued == value);
    });
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot with a _data
// partner once per row. The tests build a FieldApp of their own, but the style lookup, the effects
// and the application style belong to the process. A test that changes one of these restores it
// through a scope guard or a destructor, which also runs when a failed QVERIFY leaves the function
// early.
class TestChoiceFields : public QObject
{
    Q_OBJECT

private slots:
    // Without the animation a list is visible as soon as showPopup() returns, and no effect widget
    // stands in for it. rollEffectEndsWithTheCombo() needs the animation and switches it on for
    // its own duration.
    void initTestCase() { QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false); }
    void nullEntryMatrix_data();
    void nullEntryMatrix();
    void comboDisplayText_data();
    void comboDisplayText();
    void comboChoiceQueuesItemName();
    void comboTypedTextQueuesAsTyped();
    void comboHostileLists();
    void comboQueryEditableSwitchesLineEdit();
    void comboTypeAhead_data();
    void comboTypeAhead();
    void comboLeftRightLimits();
    void comboReadOnlyOpensNothing();
    void comboPressWaitsForFocus();
    void comboPopupOpening();
    void comboWheelOnNonCurrentField();
    void comboWheelScrollsTheDisplayArraysRecord();
    void editableComboLogsItsEditsTexts();
    void comboFieldRemovedWhilePressWaits();
    void comboItemRemovedClearsEditText();
    void comboEntriesFollowTheItems();
    void comboEntriesKeepTheirItemsThroughLaterOrders();
    void completerComboFiltersAndEscapeRestores();
    void completerPopupTabMovesOn_data();
    void completerPopupTabMovesOn();
    void rollEffectEndsWithTheCombo();
    void comboListNeverScrollsSideways();

    void checkBoxValues_data();
    void checkBoxValues();
    void checkBoxClickWaitsForFocus();
    void checkBoxReadOnlyKeys();
    void heldClickGoesToTheLastClickedField_data();
    void heldClickGoesToTheLastClickedField();
    void clickOnAnyFieldReplacesTheHeldClick_data();
    void clickOnAnyFieldReplacesTheHeldClick();
    void checkBoxAccessibleState();
    void checkBoxBackgroundUnderTheProxyStyle();

    void radioValues_data();
    void radioValues();
    void transparentDecorations_data();
    void transparentDecorations();
    void radioNullableUncheck();
    void radioKeys();
    void radioSpaceAndUpWithoutFocusedButton();
    void radioTypeAhead_data();
    void radioTypeAhead();
    void radioDuplicateNamesAndRename();
    void radioRenameToATakenName();
    void radioToggleSignalsReachAccessibility();

    void copyField_data();
    void copyField();
    void menuKeptUntilFocusAnswer();
    void keptMenuDroppedWithField();
    void menuOnEndedViewOnlyTraces();
    void viewEndsWhileMenuRuns();
    void completerSize_data();
    void completerSize();
    void characterInputLimit_data();
    void characterInputLimit();
};

// --- combo box ---

void TestChoiceFields::nullEntryMatrix_data()
{
    // The rows below must give their values in the order and with the types of these columns;
    // QFETCH finds them by name. "list" holds the entry texts joined with "|", so a blank entry
    // shows as nothing between or after the bars: "A|B|" is A, B and a blank third entry, and
    // "|A|B" has the blank one on top.
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("combo");
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("list");
    // The index counts from 0, and -1 means that the combo box added no null entry of its own. In
    // "A|B|" that entry is number 2, in "Choose|A|B" it is number 0.
    QTest::addColumn<int>("nullIndex");
    // When the blank entry is chosen, the expected text is one space and not the empty string,
    // although "list" shows the same entry as empty. The two columns must not be made alike.
    QTest::addColumn<QString>("current");

    const QByteArray input = "{dialogType \"Input\"}";
    const QByteArray construct = "{dialogType \"Construct\"}";
    const QByteArray notNull = "{notNull \"1\"}";
    // The null name makes item() leave out the name attribute. Such an Item takes the part of the
    // null entry itself, which is why the rows that use it expect -1 and no extra blank entry.
    const QByteArray nameless = item(6, QByteArray(), "None") + item(7, "a", "A");
    QTest::newRow("nullable: blank entry last")
        << input + "{value \"b\"}" << QByteArray() << ab << "A|B|" << 2 << "B";
    QTest::newRow("nullable, no value: blank chosen")
        << input << QByteArray() << ab << "A|B|" << 2 << " ";
    QTest::newRow("notNull: no null entry")
        << input + notNull + "{value \"b\"}" << QByteArray() << ab << "A|B" << -1 << "B";
    // A notNull field has no null entry while its value names an Item. Here x names none, so there
    // must be something to show in place of it, and the blank entry stands on top at index 0
    // instead of at the end.
    QTest::newRow("notNull, value matches nothing: blank on top")
        << input + notNull + "{value \"x\"}" << QByteArray() << ab << "|A|B" << 0 << " ";
    // No value is set in this row, so nothing matches and the entry on top carries the placeholder
    // text. The next row sets the value a with the same placeholder, and the entry is gone: "A|B"
    // with index -1.
    QTest::newRow("notNull with placeholder: placeholder on top")
        << input + notNull << QByteArray("{placeholder \"Choose\"}") << ab << "Choose|A|B" << 0
        << "Choose";
    QTest::newRow("placeholder gone once a value is chosen")
        << input + notNull + "{value \"a\"}" << QByteArray("{placeholder \"Choose\"}") << ab
        << "A|B" << -1 << "A";
    QTest::newRow("nameless Item is the null entry")
        << input << QByteArray() << nameless << "None|A" << -1 << "None";
    // In a Construct the value "=" is matched by the nameless Item. comboDisplayText_data() has
    // the counterpart without such an Item, where "=" is shown as it stands.
    QTest::newRow("nameless Item stands for = in Construct")
        << construct + "{value \"=\"}" << QByteArray() << nameless << "None|A" << -1 << "None";
    QTest::newRow("Construct: blank entry last")
        << construct + "{value \"a\"}" << QByteArray() << ab << "A|B|" << 2 << "A";
    // The list is the same as for any nullable field, with the blank entry at index 2, but the
    // edit text is the value itself. Current text and chosen entry are thus separate things in an
    // editable combo box.
    QTest::newRow("editable: unmatched value shown as text")
        << input + "{value \"x\"}" << QByteArray("{editable \"1\"}") << ab << "A|B|" << 2 << "x";
    QTest::newRow("editable notNull: no null entry")
        << input + notNull + "{value \"b\"}" << QByteArray("{editable \"1\"}") << ab << "A|B" << -1
        << "B";
}

void TestChoiceFields::nullEntryMatrix()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, combo);
    QFETCH(QByteArray, items);
    QFETCH(QString, list);
    QFETCH(int, nullIndex);
    QFETCH(QString, current);
    FieldApp app(comboField(field, combo, items));
    FComboBox *controller = comboOf(app);
    QVERIFY(controller);
    WComboBox *box = controller->combo();
    // The list is filled by a later update, so it is waited for. Once it is right, the index and
    // the text below belong to the same state and can be compared at once.
    QTRY_COMPARE(box->property("itemList").toString(), list);
    // The property is read by name. A name that does not exist would give an invalid QVariant,
    // whose toInt() is 0, the same as a null entry on top; the rows that expect 2 or -1 would show
    // such a slip.
    QCOMPARE(box->property("nullItemIndex").toInt(), nullIndex);
    QCOMPARE(box->currentText(), current);
}

void TestChoiceFields::comboDisplayText_data()
{
    QTest::addColumn<QByteArray>("combo");
    QTest::addColumn<QByteArray>("dialogType");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");

    const QByteArray yesNo = item(6, "1", "Yes") + item(7, "0", "No");
    // The value is not set on the field in these rows. It is passed to displayText() directly, so
    // the rows test the translation from value to text alone, without any selection in the widget.
    QTest::newRow("named") << QByteArray() << QByteArray("Input") << "1"
                           << "Yes";
    // An Input field that is not editable shows nothing for a value without an Item. The two rows
    // that follow show the same value 2 as text, one because the combo is editable, the other
    // because the dialog is a Construct.
    QTest::newRow("unknown") << QByteArray() << QByteArray("Input") << "2"
                             << "";
    QTest::newRow("unknown, editable")
        << QByteArray("{editable \"1\"}") << QByteArray("Input") << "2"
        << "2";
    QTest::newRow("unknown, Construct") << QByteArray() << QByteArray("Construct") << "2"
                                        << "2";
    QTest::newRow("= in Construct, no nameless item")
        << QByteArray() << QByteArray("Construct") << "="
        << "=";
}

void TestChoiceFields::comboDisplayText()
{
    QFETCH(QByteArray, combo);
    QFETCH(QByteArray, dialogType);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    FieldApp app(comboField("{dialogType \"" + dialogType + "\"}", combo,
                            item(6, "1", "Yes") + item(7, "0", "No")));
    // Node 5 is the decoration inside field 4. It translates values with its Item children: "1" is
    // the name of Item 6, so the shown text is that Item's "Yes".
    auto *decoration = dynamic_cast<NComboBox *>(app.node(5).get());
    QVERIFY(decoration);
    QCOMPARE(decoration->displayText(value), shown);
    QCOMPARE(decoration->getSizePolicy(), QStringLiteral("initial"));
}

void TestChoiceFields::comboChoiceQueuesItemName()
{
    FieldApp app(comboField("{dialogType \"Input\"}{value \"a\"}", QByteArray(), ab),
                 "{focus \"4\"}");
    FComboBox *controller = comboOf(app);
    WComboBox *box = controller->combo();
    QTRY_COMPARE(box->currentText(), QStringLiteral("A"));
    // The qualified call runs QComboBox's own function, whatever WComboBox may define under that
    // name. The box's signals are not blocked here, so the change is reported by the normal way
    // and the test need not ask for it.
    box->QComboBox::setCurrentIndex(1);
    ControllerUI *queue = app.view()->controllerUI();
    QVERIFY(valueReported(app, QStringLiteral("b")));
    // The blank entry stands for the empty value.
    {
        // With the signals blocked the index changes without a report. The value checked below can
        // then come just from the explicit askForValueValidation() call.
        const QSignalBlocker blocker(box);
        box->QComboBox::setCurrentIndex(box->property("nullItemIndex").toInt());
    }
    // Compares the widget with the field's value and queues the difference. The blank entry has no
    // Item and so no name to send, and the value that results is the empty string.
    controller->askForValueValidation(false);
    QCOMPARE(queue->configureValue(app.node(4), aui::attr::value), QString(""));
}

void TestChoiceFields::comboTypedTextQueuesAsTyped()
{
    FieldApp app(comboField("{dialogType \"Input\"}{value \"a\"}", "{editable \"1\"}", ab),
                 "{focus \"4\"}");
    FComboBox *controller = comboOf(app);
    QVERIFY(controller->lineEdit());
    // The runtime's value has to be on display before the test replaces the text; an update that
    // came later could put "A" back over it.
    QTRY_COMPARE(controller->lineEdit()->text(), QStringLiteral("A"));
    ControllerUI *queue = app.view()->controllerUI();
    controller->lineEdit()->setText(QStringLiteral("free"));
    controller->askForValueValidation(false);
    // No entry has the text "free", so the text itself is the value. Further down "B" is the text
    // of Item 7 and is sent as that Item's name "b".
    QCOMPARE(queue->configureValue(app.node(4), aui::attr::value), QStringLiteral("free"));
    // Text of an entry sends the entry's name.
    controller->lineEdit()->setText(QStringLiteral("B"));
    controller->askForValueValidation(false);
    QCOMPARE(queue->configureValue(app.node(4), aui::attr::value), QStringLiteral("b"));
}

void TestChoiceFields::comboHostileLists()
{
    // Duplicate names and an Item without text.
    FieldApp app(comboField("{dialogType \"Input\"}{value \"c\"}", QByteArray(),
                            item(6, "a", "A") + item(7, "a", "A2") + "{Item 8 {{name \"c\"}} {}}"),
                 "{focus \"4\"}");
    // Three Items that test the matching: two share the name a, and the third has a name but no
    // text. The value c can be found by its name alone.
    FComboBox *controller = comboOf(app);
    WComboBox *box = controller->combo();
    // Four entries: A, A2, the Item without text, and the blank null entry. The last two both show
    // as empty, so the index 2 below is what tells that the Item was chosen and not the null entry
    // at index 3.
    QTRY_COMPARE(box->property("itemList").toString(), QStringLiteral("A|A2||"));
    QCOMPARE(box->currentIndex(), 2);
    // The second "a" reports its name.
    box->QComboBox::setCurrentIndex(1);
    QVERIFY(valueReported(app, QStringLiteral("a")));
}

void TestChoiceFields::comboQueryEditableSwitchesLineEdit()
{
    FieldApp app(comboField("{dialogType \"Input\"}", "{queryEditable \"1\"}", ab));
    FComboBox *controller = comboOf(app);
    WComboBox *box = controller->combo();
    // queryEditable takes effect in a Construct only. The test goes from Input to Construct and
    // back on the same widget, so the line edit has to be made and removed while the field lives.
    QVERIFY(!box->isEditable());
    const QString name = box->objectName();
    // The name ending in "_Edit" belongs to whatever a test script should address as the edit.
    // Without a line edit the proxy has it. Once a line edit exists it takes the name and the
    // proxy becomes "_PROXY", so that the two do not share one name.
    QCOMPARE(box->getQAProxy()->objectName(), name + QLatin1String("_Edit"));
    app.order("{un 4 {{dialogType \"Construct\"}}}");
    QVERIFY(box->isEditable());
    QVERIFY(controller->lineEdit());
    QCOMPARE(controller->lineEdit()->objectName(), name + QLatin1String("_Edit"));
    QCOMPARE(box->getQAProxy()->objectName(), name + QLatin1String("_PROXY"));
    app.order("{un 4 {{dialogType \"Input\"}}}");
    QVERIFY(!box->isEditable());
    // The line edit must be gone from the controller as well as from the box, and the proxy gets
    // the "_Edit" name back. A controller that kept the old line edit would point to a widget the
    // combo box no longer uses.
    QVERIFY(!controller->lineEdit());
    QCOMPARE(box->getQAProxy()->objectName(), name + QLatin1String("_Edit"));
}

void TestChoiceFields::comboTypeAhead_data()
{
    // The three lists run in parallel: key i is typed after the prefix was cleared, if expire i is
    // true, and chosen i is the text expected right after it. They must have the same length.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<bool>>("expire");
    QTest::addColumn<QStringList>("chosen");

    // A long timeout keeps the prefix; expiry is forced by the test, so no
    // case depends on the machine's speed.
    QTest::newRow("b, b after timeout, b wraps")
        << QStringList{"b", "b", "b"} << QList<bool>{true, true, true}
        << QStringList{"Banana", "Blueberry", "Banana"};
    // With the prefix kept, the second b extends it instead of starting a new search. No entry
    // starts with "bb", so Banana stays, where the row above moves on to Blueberry for the same
    // two keys.
    QTest::newRow("b b quickly keeps Banana")
        << QStringList{"b", "b"} << QList<bool>{false, false} << QStringList{"Banana", "Banana"};
    // The prefix grows from "b" to "bl". Banana no longer fits it and Blueberry does, so the
    // second key moves the choice.
    QTest::newRow("b l quickly selects Blueberry")
        << QStringList{"b", "l"} << QList<bool>{false, false} << QStringList{"Banana", "Blueberry"};
    QTest::newRow("b x quickly: nothing starts with x")
        << QStringList{"b", "x"} << QList<bool>{false, false} << QStringList{"Banana", "Banana"};
    // The choice stays on Apple, the runtime's value, although the prefix was cleared before the
    // key.
    QTest::newRow("accented letter starts no search")
        << QStringList{QStringLiteral("\u00e9")} << QList<bool>{true} << QStringList{"Apple"};
}

void TestChoiceFields::comboTypeAhead()
{
    QFETCH(QStringList, keys);
    QFETCH(QList<bool>, expire);
    QFETCH(QStringList, chosen);
    const LongCompletionTimeout timeout;
    FieldApp app(
        comboField("{dialogType \"Input\"}{value \"a\"}", QByteArray(),
                   item(6, "a", "Apple") + item(7, "b", "Banana") + item(8, "c", "Blueberry")),
        "{focus \"4\"}");
    // Keys reach the combo box's search just when the view takes input, so this has to hold before
    // the first key is typed.
    QVERIFY(viewReadyForKeys(app.view()));
    WComboBox *box = comboOf(app)->combo();
    QTRY_COMPARE(box->currentText(), QStringLiteral("Apple"));
    // Shows that the lookup installed above has reached this box. With a short timeout the rows
    // that keep their prefix would depend on the speed of the machine.
    QCOMPARE(box->completionTimeout(), 60000);
    for (int i = 0; i < keys.size(); ++i) {
        // Clearing comes before the key, so expire i decides whether key i starts a new prefix or
        // extends the one of key i-1. For the first key there is nothing to clear yet.
        if (expire.at(i))
            box->clearCompletionTimer();
        type(box, keys.at(i));
        QCOMPARE(box->currentText(), chosen.at(i));
    }
}

void TestChoiceFields::comboLeftRightLimits()
{
    FieldApp app(comboField("{dialogType \"Input\"}{notNull \"1\"}{value \"x\"}", QByteArray(), ab),
                 "{focus \"4\"}");
    QVERIFY(viewReadyForKeys(app.view()));
    WComboBox *box = comboOf(app)->combo();
    // The value x names no Item of this notNull field, so the list is blank, A, B. The blank entry
    // at index 0 is what the Left key must not reach.
    QTRY_VERIFY(box->containsEmptyItemForNULLValue());
    box->QComboBox::setCurrentIndex(1);
    QTest::keyClick(box, Qt::Key_Left);
    // From A at index 1 the Left key would go to the blank entry, which a notNull field may not
    // choose, so the index stays 1. The three Right keys then go from 1 to 2 and stay there: the
    // last index is 2 and the choice does not wrap.
    QCOMPARE(box->currentIndex(), 1);
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClick(box, Qt::Key_Right);
    QCOMPARE(box->currentIndex(), box->count() - 1);
}

void TestChoiceFields::comboReadOnlyOpensNothing()
{
    FieldApp app(comboField("{dialogType \"Input\"}{noEntry \"1\"}", QByteArray(), ab),
                 "{focus \"4\"}");
    WComboBox *box = comboOf(app)->combo();
    // The entries have to be there first. An empty combo box opens no list in any case, and the
    // checks below would then say nothing about noEntry.
    QTRY_VERIFY(box->count() > 0);
    box->showPopup();
    // showPopup() is called directly, so it is this function itself that must refuse for a
    // read-only field, and not just the handling of the mouse. The widget and the box's own flag
    // are both checked.
    QVERIFY(!box->view()->isVisible());
    QVERIFY(!box->isPopupVisible());
}

void TestChoiceFields::comboPressWaitsForFocus()
{
    FieldApp app(currentEdit + comboField("{dialogType \"Input\"}{value \"a\"}", QByteArray(), ab),
                 "{focus \"9\"}");
    WComboBox *box = comboOf(app)->combo();
    QTRY_VERIFY(box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Field 9 is the current one, so the click asks the runtime for the focus and is held back.
    // The list may open only after the runtime has agreed, which the order below stands for.
    QVERIFY(!box->view()->isVisible());
    // The runtime makes the field current: the list opens 50 ms later.
    app.order("{un 0 {{focus \"4\"}}}");
    QTRY_VERIFY(box->view()->isVisible());
    // An open popup takes mouse and keys for the whole application, so it must not be left over
    // when the test ends.
    box->hidePopup();
}

// Opening the list drops a pending deferred update; opening it and the end
// of its hiding leave COMMENT records of level 100 naming the combo, the
// field and the node that wants the focus.
void TestChoiceFields::comboPopupOpening()
{
    FieldApp app(currentEdit + comboField("{dialogType \"Input\"}{value \"a\"}", QByteArray(), ab),
                 "{focus \"4\"}");
    FComboBox *combo = comboOf(app);
    QVERIFY(combo);
    WComboBox *box = combo->combo();
    QTRY_VERIFY(box->isVisible());
    // Gives the view a wanted node that differs from the current one. The records below can then
    // be checked for both: field 4 as current and field 9 as wanted.
    app.view()->setCursorNode(app.node(9));
    // The records made while the application started are dropped, so that the counts of 1 and 2
    // below are those of the popup alone.
    app.host.records.clear();
    // Collects the matching records anew on each call, which lets QTRY_COMPARE wait for one that
    // comes later. Records of another type, level or connection are passed over.
    const auto traces = [&app] {
        QStringList texts;
        for (const LogMessage &record : std::as_const(app.host.records))
            if (record.type == LogMessage::Comment && record.level == LogMessage::Highest &&
                record.id == QString::number(app.view()->connectionNumber()))
                texts << record.text;
        return texts;
    };
    // A deferred re-selection waiting when the list opens is dropped.
    combo->scheduleDeferredUpdate();
    // Checked straight after the call with no event loop in between, so the pending update must
    // have been cancelled by showPopup() and cannot simply have run.
    box->showPopup();
    QVERIFY(!combo->isDeferredUpdatePending());
    // The part that both records end with: the widget, the field that owns it, the current field
    // and the wanted one.
    const QString tail =
        QStringLiteral(" w:%1 owner:FormField 4 current:FormField 4 wanted:FormField 9")
            .arg(combo->widget()->objectName());
    QCOMPARE(traces().size(), 1);
    // Start and end of the record are compared apart, and what stands between the file name and
    // the message is left open. The test does not break when code in that file moves.
    QVERIFY2(traces().first().startsWith("WComboBox::showPopup():wcombobox.cpp:"),
             qPrintable(traces().first()));
    QVERIFY2(traces().first().endsWith(" showPopup:" + box->objectName() + tail),
             qPrintable(traces().first()));
    box->hidePopup();
    // The record about the hiding is written from a timer event, so it is not there yet when
    // hidePopup() returns and has to be waited for.
    QTRY_COMPARE(traces().size(), 2);
    QVERIFY2(traces().last().startsWith("WComboBox::timerEvent():wcombobox.cpp:"),
             qPrintable(traces().last()));
    QVERIFY2(traces().last().endsWith(" call popupHidden" + tail), qPrintable(traces().last()));
}

void TestChoiceFields::comboWheelOnNonCurrentField()
{
    FieldApp app(currentEdit + comboField("{dialogType \"Input\"}{value \"a\"}", QByteArray(), ab),
                 "{focus \"9\"}");
    WComboBox *box = comboOf(app)->combo();
    QTRY_COMPARE(box->currentText(), QStringLiteral("A"));
    // An angle of -120 is one notch of the wheel downwards, which takes a plain QComboBox from A
    // to B. As field 9 is the current one, the value of field 4 must stay.
    QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    QCOMPARE(box->currentText(), QStringLiteral("A"));
}

// In a display array the wheel over a combo box of the record, wherever the
// pointer is, scrolls the record's scroll area, not the box.
void TestChoiceFields::comboWheelScrollsTheDisplayArraysRecord()
{
    // The field names the ScrollArea "rec" as its screenRecord, and that name is the link between
    // the two. With a size of 9, a page of 2 and an offset of 0 there is room to scroll down; a
    // size no larger than the page would leave the bar at 0 whatever the wheel does.
    FieldApp app(currentEdit +
                     comboField("{dialogType \"DisplayArray\"}{value \"a\"}{screenRecord \"rec\"}",
                                "{posY \"0\"}{width \"6\"}", ab) +
                     "{ScrollArea 20 {{name \"rec\"}{posY \"0\"}{gridWidth \"6\"}"
                     "{gridHeight \"2\"}{pageSize \"2\"}{size \"9\"}{offset \"0\"}"
                     "{active \"1\"}} {}}",
                 "{focus \"9\"}");
    WComboBox *box = comboOf(app)->combo();
    auto *area = dynamic_cast<NScrollArea *>(app.node(20).get());
    QVERIFY(area && area->scrollBar());
    QTRY_COMPARE(box->currentText(), QStringLiteral("A"));
    QCOMPARE(area->scrollBar()->value(), 0);
    QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    QCOMPARE(box->currentText(), QStringLiteral("A"));
    // Only a move away from 0 is asked for. How far one notch goes depends on the system's wheel
    // settings.
    QVERIFY(area->scrollBar()->value() > 0);
}

// The line edit of an editable combo box takes the box's accessible texts
// and logs them when it is made.
void TestChoiceFields::editableComboLogsItsEditsTexts()
{
    FieldApp app(comboField("{dialogType \"Input\"}", "{editable \"1\"}", ab), "{focus \"4\"}");
    FComboBox *combo = settled<FComboBox>(app);
    QVERIFY(combo && combo->lineEdit());
    const QString name = combo->lineEdit()->objectName();
    QVERIFY(name.endsWith(QLatin1String("_Edit")));
    QStringList records;
    // Records with the id "-1" are bound to no connection. The name of the line edit, which ends
    // in "_Edit", separates its record from those of other widgets.
    for (const LogMessage &record : std::as_const(app.host.records))
        if (record.type == LogMessage::Accessibility && record.id == QLatin1String("-1") &&
            record.text.startsWith(QLatin1String(" fcombobox.cpp:")) &&
            record.text.contains(" - " + name))
            records << record.text;
    // Exactly one record: the texts are logged when the line edit is made and not again by the
    // updates that follow.
    QCOMPARE(records.size(), 1);
    const QWidget *box = combo->combo();
    QVERIFY2(records.first().endsWith(" - " + name + " - accessibleName: '" +
                                      box->accessibleName() + "' - accessibleDescription: '" +
                                      box->accessibleDescription() + "'"),
             qPrintable(records.first()));
}

void TestChoiceFields::comboFieldRemovedWhilePressWaits()
{
    FieldApp app(currentEdit + comboField("{dialogType \"Input\"}", QByteArray(), ab),
                 "{focus \"9\"}");
    // The guarded pointer becomes null when the box is destroyed. That may happen at the removal
    // or later, so the test has to allow for both.
    QPointer<WComboBox> box = comboOf(app)->combo();
    QTRY_VERIFY(box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    app.order("{rn 4}");
    QVERIFY(!app.node(4));
    // A held press opens the list 50 ms after the focus comes, so 80 ms are enough for a timer
    // that was left running to fire. After that the box is either gone or its list is still
    // closed.
    QTest::qWait(80);
    QVERIFY(!box || !box->view()->isVisible());
}

void TestChoiceFields::comboItemRemovedClearsEditText()
{
    FieldApp app(comboField("{dialogType \"Input\"}{value \"b\"}", "{editable \"1\"}", ab),
                 "{focus \"4\"}");
    FComboBox *controller = comboOf(app);
    QTRY_COMPARE(controller->lineEdit()->text(), QStringLiteral("B"));
    app.order("{rn 7}");
    // Compared without waiting: the text of the removed Item goes together with the node. The list
    // follows with a later update, and therefore the next line waits.
    QCOMPARE(controller->lineEdit()->text(), QString());
    QTRY_COMPARE(controller->combo()->property("itemList").toString(), QStringLiteral("A|"));
}

void TestChoiceFields::comboEntriesFollowTheItems()
{
    // The Items of one message, an unnamed one among them, then one appended
    // by a later order: entries in the Items' order, each with its node; the
    // null entry stands last while the value names no Item, and the unnamed
    // Item takes its place once one does.
    FieldApp app(
        comboField("{dialogType \"Input\"}{value \"d\"}", QByteArray(),
                   item(6, "a", "A") + item(7, QByteArray(), "Unnamed") + item(8, "c", "C")),
        "{focus \"4\"}");
    FComboBox *controller = comboOf(app);
    QVERIFY(controller);
    WComboBox *box = controller->combo();
    QVERIFY(box);
    // The value d names no Item yet, so the box adds its own null entry at index 3, although an
    // unnamed Item is there. Three Items and the null entry make four entries.
    QTRY_COMPARE(box->property("itemList").toString(), QStringLiteral("A|Unnamed|C|"));
    QCOMPARE(controller->unnamedItemCount(), 1);
    QCOMPARE(controller->nullItemIndex(), 3);
    const QList<int> ids{6, 7, 8};
    for (int row = 0; row < ids.size(); ++row) {
        // An entry carries the id of its Item as user data, and itemNode() leads from the row to
        // that node. Both ways must agree, as the value that is sent depends on finding the right
        // Item.
        QCOMPARE(box->itemData(row).toInt(), ids.at(row));
        QVERIFY(controller->itemNode(row));
        QCOMPARE(controller->itemNode(row)->id(), ids.at(row));
    }
    app.order("{an 5 Item 9 {{name \"d\"}{text \"D\"}} {}}");
    QTRY_COMPARE(box->property("itemList").toString(), QStringLiteral("A|Unnamed|C|D"));
    QTRY_COMPARE(box->currentText(), QStringLiteral("D"));
    QCOMPARE(box->itemData(3).toInt(), 9);
    // Now the value names Item 9. The box's own null entry is gone, and the unnamed Item at index
    // 1 does its work. Row 3, which was the null entry, is Item 9.
    QCOMPARE(controller->nullItemIndex(), -1);
    app.order("{rn 7}");
    QTRY_COMPARE(box->property("itemList").toString(), QStringLiteral("A|C|D|"));
    QCOMPARE(controller->unnamedItemCount(), 0);
    // Without the unnamed Item a nullable field needs the box's own null entry again. It stands
    // after A, C and D, at index 3.
    QCOMPARE(controller->nullItemIndex(), 3);
}

void TestChoiceFields::comboEntriesKeepTheirItemsThroughLaterOrders()
{
    // Items removed from the middle, appended, taken out and sent again at
    // the end, renamed, several in one set: after each order every entry
    // still leads to its own Item, and choosing it sends that Item's name.
    FieldApp app(comboField("{dialogType \"Input\"}{value \"b\"}", QByteArray(),
                            item(6, "a", "A") + item(7, "b", "B") + item(8, "c", "C")),
                 "{focus \"4\"}");
    FComboBox *controller = comboOf(app);
    QVERIFY(controller);
    WComboBox *box = controller->combo();
    ControllerUI *queue = app.view()->controllerUI();
    // One step of the sequence. The steps build on each other: the ids of a step are those of the
    // step before with its orders applied, so a step cannot be moved or left out alone.
    struct Step
    {
        // Empty in the first step, which checks the list as the FieldApp made it before any order.
        QByteArray orders;
        QString list;
        // The expected Item id of each row, top to bottom. -1 stands for the blank null entry,
        // which has no Item.
        QList<int> ids;
    };
    const QList<Step> steps{
        {QByteArray(), QStringLiteral("A|B|C|"), {6, 7, 8, -1}},
        {"{rn 7}", QStringLiteral("A|C|"), {6, 8, -1}},
        {"{an 5 Item 9 {{name \"d\"}{text \"D\"}} {}}", QStringLiteral("A|C|D|"), {6, 8, 9, -1}},
        {"{rn 6}{an 5 Item 10 {{name \"a\"}{text \"A\"}} {}}",
         QStringLiteral("C|D|A|"),
         {8, 9, 10, -1}},
        {"{un 8 {{text \"C2\"}}}", QStringLiteral("C2|D|A|"), {8, 9, 10, -1}},
        {"{an 5 Item 11 {{name \"e\"}{text \"E\"}} {}}{an 5 Item 12 {{name \"f\"}{text "
         "\"F\"}} {}}",
         QStringLiteral("C2|D|A|E|F|"),
         {8, 9, 10, 11, 12, -1}},
        {"{rn 9}{rn 11}", QStringLiteral("C2|A|F|"), {8, 10, 12, -1}},
    };
    for (const Step &step : steps) {
        if (!step.orders.isEmpty())
            app.order(step.orders);
        QTRY_COMPARE(box->property("itemList").toString(), step.list);
        // The list can be right while a selection update still waits. comboOf() lets that finish,
        // so that it does not change the index in the middle of the loop below.
        QVERIFY(comboOf(app));
        QCOMPARE(box->count(), step.ids.size());
        for (int row = 0; row < step.ids.size(); ++row) {
            const int id = step.ids.at(row);
            // The plain call reads Qt::UserRole by default, so this line and the next must give
            // the same id. The null entry has to answer -1, which also differs from the 0 that
            // missing data would turn into.
            QCOMPARE(box->itemData(row).toInt(), id);
            QCOMPARE(box->itemData(row, Qt::UserRole).toInt(), id);
            const QModelIndex index = box->model()->index(row, 0);
            // multiData() fetches several roles in one call, and a model may implement it apart
            // from data(). The entries must therefore give the same text and id by this way too.
            QModelRoleData roles[] = {QModelRoleData(Qt::DisplayRole),
                                      QModelRoleData(Qt::UserRole)};
            index.multiData(roles);
            QCOMPARE(roles[0].data().toString(), box->itemText(row));
            QCOMPARE(roles[1].data().toInt(), id);
            const NodePointer node = controller->itemNode(row);
            // The null entry has no node and so no name to compare; that it stands at the row
            // nullItemIndex() tells is all there is to check.
            if (id < 0) {
                QVERIFY(!node);
                QCOMPARE(controller->nullItemIndex(), row);
                continue;
            }
            QVERIFY(node);
            QCOMPARE(node->id(), id);
            {
                // The blocker lasts just for the change of the index. No report goes out by
                // itself, and the value is taken by the call after the block, once for each row.
                const QSignalBlocker blocker(box);
                box->QComboBox::setCurrentIndex(row);
            }
            controller->askForValueValidation(false);
            // Sending the name of the neighbouring Item is the error this loop looks for: after
            // {rn 7}, row 1 must send "c" of Item 8 and no longer "b".
            QCOMPARE(queue->configureValue(app.node(4), aui::attr::value), node->getName());
        }
    }
    // Data set on an entry afterwards replaces its id as on any entry: the
    // entry then stands for its text alone.
    box->setItemData(0, QStringLiteral("other"), Qt::UserRole);
    // The text "other" is not the id of an Item, so itemNode() finds nothing for row 0. The other
    // entries keep their ids: after the last step the rows are 8, 10, 12 and -1, so row 1 still
    // holds 10 and findData(12) gives row 2.
    QCOMPARE(box->itemData(0).toString(), QStringLiteral("other"));
    QVERIFY(!controller->itemNode(0));
    QCOMPARE(box->itemData(1).toInt(), 10);
    QCOMPARE(box->findData(12), 2);
}

void TestChoiceFields::completerComboFiltersAndEscapeRestores()
{
    // The completer is switched on by a style attribute, which the box reads through this lookup.
    // It has to be set before the FieldApp is made. The long timeout keeps the typed letters
    // together on a slow machine.
    setFieldStyleLookup([](int attribute, const char *, const QString &, int) {
        if (attribute == StyleAttribute::comboboxCompleter)
            return QStringLiteral("1");
        return attribute == StyleAttribute::completionTimeout ? QStringLiteral("60000") : QString();
    });
    const auto restore = qScopeGuard([] { setFieldStyleLookup({}); });
    FieldApp app(
        comboField("{dialogType \"Input\"}{value \"a\"}", QByteArray(),
                   item(6, "a", "Apple") + item(7, "b", "Banana") + item(8, "c", "Blueberry")),
        "{focus \"4\"}");
    FComboBox *controller = comboOf(app);
    WComboBox *box = controller->combo();
    QVERIFY(box->isCompleterEnabled());
    // The combo has no editable attribute here; the line edit is there because the completer needs
    // a place for the typed letters.
    QVERIFY(controller->lineEdit());
    QTRY_COMPARE(controller->lineEdit()->text(), QStringLiteral("Apple"));
    // The filter is built from what is typed into an empty field. With "Apple" left in place the
    // letters would not start a new filter.
    controller->lineEdit()->clear();
    // A letter no entry starts with changes nothing.
    type(box, QStringLiteral("x"));
    QCOMPARE(controller->lineEdit()->text(), QString());
    // The keys are sent to the list's view, where they arrive once the list is open. They must
    // still reach the filter: "b" leaves Banana and Blueberry, and "bl" leaves Blueberry alone.
    type(box->view(), QStringLiteral("b"));
    QTRY_VERIFY(box->view()->isVisible());
    QCOMPARE(box->completerFilterString(), QStringLiteral("b"));
    QCOMPARE(box->view()->model()->rowCount(), 2);
    type(box->view(), QStringLiteral("l"));
    QCOMPARE(controller->lineEdit()->text(), QStringLiteral("bl"));
    QCOMPARE(box->view()->model()->rowCount(), 1);
    // Escape: the field shows the runtime's value again, every entry back
    // (the three and the blank one).
    QTest::keyClick(box->view(), Qt::Key_Escape);
    QTRY_VERIFY(!box->view()->isVisible());
    QTRY_COMPARE(controller->lineEdit()->text(), QStringLiteral("Apple"));
    QCOMPARE(box->view()->model()->rowCount(), 4);
    // The restore also schedules the box's update; a user's next keys come
    // after it, so the test's do too.
    QTRY_VERIFY(!controller->isUpdatePending());

    // Tab in the open list chooses the highlighted row and closes the list.
    type(box->view(), QStringLiteral("ba"));
    QTRY_VERIFY(box->view()->isVisible());
    // The filter "ba" leaves Banana as the row to choose. The list must be closed and the text set
    // when the key has been handled, so both are checked without waiting.
    QTest::keyClick(box->view(), Qt::Key_Tab);
    QVERIFY(!box->view()->isVisible());
    QCOMPARE(box->currentText(), QStringLiteral("Banana"));
    QVERIFY(valueReported(app, QStringLiteral("b")));
}

// With the completer, Tab or Backtab in the open list chooses the highlighted
// row, closes the list and performs "nextfield" or "prevfield": the value
// goes to the runtime ahead of the action.
void TestChoiceFields::completerPopupTabMovesOn_data()
{
    QTest::addColumn<int>("key");
    // The ids are those of the two Action nodes that the test adds, 9 for prevfield and 10 for
    // nextfield. They appear again in the ActionEvent that is expected.
    QTest::addColumn<int>("actionId");
    QTest::newRow("Tab: next field") << int(Qt::Key_Tab) << 10;
    QTest::newRow("Backtab: previous field") << int(Qt::Key_Backtab) << 9;
}

void TestChoiceFields::completerPopupTabMovesOn()
{
    QFETCH(int, key);
    QFETCH(int, actionId);
    setFieldStyleLookup([](int attribute, const char *, const QString &, int) {
        if (attribute == StyleAttribute::comboboxCompleter)
            return QStringLiteral("1");
        return attribute == StyleAttribute::completionTimeout ? QStringLiteral("60000") : QString();
    });
    const auto restore = qScopeGuard([] { setFieldStyleLookup({}); });
    // The two Actions are sent along as active nodes of their own, so that Tab and Backtab have
    // something to perform. Without them the list could close, but there would be no ActionEvent
    // to wait for.
    FieldApp app(
        comboField("{dialogType \"Input\"}{value \"a\"}", QByteArray(),
                   item(6, "a", "Apple") + item(7, "b", "Banana") + item(8, "c", "Blueberry")),
        "{focus \"4\"}", "UTF-8",
        "{Action 9 {{name \"prevfield\"}{active \"1\"}} {}}"
        "{Action 10 {{name \"nextfield\"}{active \"1\"}} {}}");
    FComboBox *controller = comboOf(app);
    WComboBox *box = controller->combo();
    QTRY_COMPARE(controller->lineEdit()->text(), QStringLiteral("Apple"));
    controller->lineEdit()->clear();
    type(box->view(), QStringLiteral("bl"));
    QTRY_VERIFY(box->view()->isVisible());
    QCOMPARE(box->view()->model()->rowCount(), 1);

    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so the modifier is sent as
    // well to match a real key press.
    QTest::keyClick(box->view(), Qt::Key(key),
                    key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(!box->view()->isVisible());
    QCOMPARE(box->currentText(), QStringLiteral("Blueberry"));
    const QString action = QStringLiteral("{ActionEvent 0{{idRef \"%1\"}}}").arg(actionId);
    QTRY_VERIFY(app.sentTexts().join(QString()).contains(action));
    // Taken after the action has arrived. As the value must go first, it has to be in this text
    // already, and no further waiting is needed.
    const QString sent = app.sentTexts().join(QString());
    const qsizetype value =
        sent.indexOf(QLatin1String("{ConfigureEvent 0{{idRef \"4\"}{ value \"c\"}"));
    // indexOf() gives -1 when the value was not sent, and -1 is smaller than any position, so the
    // order alone would also hold for a missing value. The first condition rules that out.
    QVERIFY2(value >= 0 && value < sent.indexOf(action), qPrintable(sent));
    // The list shows every entry again for the next field's visit.
    QTRY_COMPARE(box->completerFilterString(), QString());
    QCOMPARE(box->view()->model()->rowCount(), 4);
}

// The popup's opening animation does not outlive the combo box: removing the
// field while it runs ends it with the combo.
void TestChoiceFields::rollEffectEndsWithTheCombo()
{
    // Qt animates a combo box only if the general effects are on too, so both have to be set. The
    // guard below turns both off again for the tests that follow.
    QApplication::setEffectEnabled(Qt::UI_General, true);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, true);
    const auto restore = qScopeGuard([] {
        QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
        QApplication::setEffectEnabled(Qt::UI_General, false);
    });
    // The style rolls out the list of an editable combo box.
    FieldApp app(comboField("{dialogType \"Input\"}{value \"a\"}", "{editable \"1\"}", ab),
                 "{focus \"4\"}");
    // Guarded pointers are needed for the box and for the effect, since the test asks whether the
    // objects are gone. A plain pointer could not tell.
    QPointer<WComboBox> box = comboOf(app)->combo();
    QTRY_VERIFY(box->isVisible());
    box->showPopup();
    QPointer<QWidget> roll = box->rollEffect();
    QVERIFY(roll);
    // QRollEffect is a class internal to Qt with no public header, so it is recognised by its
    // class name.
    QVERIFY(roll->inherits("QRollEffect"));
    app.order("{rn 4}");
    // The removal of the field destroys the combo with some delay. When the box is gone, the next
    // line carries out the deletions that are still posted, so an effect that was passed to
    // deleteLater() has no reason to live on.
    QTRY_VERIFY(!box);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!roll);
}

// An entry wider than the screen is cut at the popup's edge: the list never
// scrolls sideways, opened again or with its scroll bar kept on (as a test
// script may set it on the "_LIST" object).
void TestChoiceFields::comboListNeverScrollsSideways()
{
    // 400 wide letters make the entry wider than the list can become. A short text would fit, and
    // there would be nothing to scroll.
    FieldApp app(comboField("{dialogType \"Input\"}{value \"a\"}", "{editable \"1\"}",
                            item(6, "a", "A") + item(7, "b", QByteArray(400, 'W'))),
                 "{focus \"4\"}");
    WComboBox *box = comboOf(app)->combo();
    QTRY_VERIFY(box->isVisible());
    QAbstractItemView *list = box->view();
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int opening = 1; opening <= 2; ++opening) {
        box->showPopup();
        QTRY_VERIFY(list->isVisible());
        // Makes sure that the case is the intended one: the column asks for more width than the
        // viewport has. Only then does a scroll range of 0 mean that sideways scrolling is
        // suppressed.
        QVERIFY(list->sizeHintForColumn(0) > list->viewport()->width());
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        box->hidePopup();
        // The list has to be closed for good before the next round. The second opening lays the
        // list out again, and the range must be 0 then too.
        QTRY_VERIFY(!list->isVisible());
    }
}

// --- check box ---

void TestChoiceFields::checkBoxValues_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("checkBox");
    QTest::addColumn<QString>("value");
    // The numbers of Qt::CheckState: 0 is unchecked, 1 partially checked and 2 checked.
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("tristate");

    const QByteArray yn = "{valueChecked \"Y\"}{valueUnchecked \"N\"}";
    const QByteArray input = "{dialogType \"Input\"}";
    QTest::newRow("defaults: 1 checks") << input << QByteArray() << "1" << 2 << true;
    QTest::newRow("defaults: 0 unchecks") << input << QByteArray() << "0" << 0 << true;
    QTest::newRow("Y checks") << input << yn << "Y" << 2 << true;
    QTest::newRow("N unchecks") << input << yn << "N" << 0 << true;
    // A value that is neither the checked nor the unchecked one gives the third state. With Y and
    // N set, "maybe" therefore leads to 1.
    QTest::newRow("other value: partial") << input << yn << "maybe" << 1 << true;
    // A notNull field has no null value to show, and the third state stands for null, so the box
    // has two states.
    QTest::newRow("notNull Y: not tristate")
        << input + "{notNull \"1\"}" << yn << "Y" << 2 << false;
    QTest::newRow("Construct: = with both set is partial")
        << QByteArray("{dialogType \"Construct\"}") << yn << "=" << 1 << true;
}

void TestChoiceFields::checkBoxValues()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, checkBox);
    QFETCH(QString, value);
    QFETCH(int, state);
    QFETCH(bool, tristate);
    FieldApp app("{FormField 4 {{colName \"c\"}{active \"1\"}" + field + "{value \"" +
                 value.toUtf8() + "\"}} {{CheckBox 5 {" + checkBox + "{text \"Ok\"}} {}}}}");
    auto *controller = settled<FCheckBox>(app);
    QVERIFY(controller);
    WCheckBox *box = controller->getWCheckBox();
    QCOMPARE(box->property("toggleState").toInt(), state);
    QCOMPARE(box->isTristate(), tristate);
    QCOMPARE(box->text(), QStringLiteral("Ok"));
    // Holds for each row, also for the one without a third state: partially checked is read back
    // as the empty value and not as the value that led to it, such as "maybe".
    QCOMPARE(controller->stateToValue(Qt::PartiallyChecked), QString(""));
    QCOMPARE(app.node(5)->getSizePolicy(), QStringLiteral("initial"));
}

void TestChoiceFields::checkBoxClickWaitsForFocus()
{
    FieldApp app(
        "{FormField 9 {{colName \"e\"}{active \"1\"}{dialogType \"Input\"}} "
        "{{Edit 10 {} {}}}}"
        "{FormField 4 {{colName \"c\"}{active \"1\"}{dialogType \"Input\"}"
        "{notNull \"1\"}{value \"N\"}} {{CheckBox 5 {{valueChecked \"Y\"}{valueUnchecked \"N\"}"
        "{text \"Ok\"}} {}}}}",
        "{focus \"9\"}");
    auto *controller = settled<FCheckBox>(app);
    WCheckBox *box = controller->getWCheckBox();
    QTRY_VERIFY(box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The box must not toggle under the mouse and then back; the click has no effect at all while
    // field 9 is current.
    QCOMPARE(box->checkState(), Qt::Unchecked);
    ControllerUI *queue = app.view()->controllerUI();
    // A null string means that nothing is queued for the field. An empty string would be a queued
    // empty value.
    QVERIFY(queue->configureValue(app.node(4), aui::attr::value).isNull());
    app.order("{un 0 {{focus \"4\"}}}");
    // The held click is replayed, then the value goes.
    QTRY_COMPARE(box->checkState(), Qt::Checked);
    QVERIFY(valueReported(app, QStringLiteral("Y")));
    QVERIFY(!box->isTristate());
}

void TestChoiceFields::heldClickGoesToTheLastClickedField_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("check box") << QByteArray("{FormField 4 {{colName \"c\"}{active \"1\"}"
                                             "{dialogType \"Input\"}{value \"0\"}} "
                                             "{{CheckBox 5 {{text \"Ok\"}} {}}}}");
    // The value b keeps the first button unchecked. That is the one the test clicks, so a wrongly
    // replayed click would show as a change from B to A.
    QTest::newRow("radio group") << QByteArray("{FormField 4 {{colName \"r\"}{active \"1\"}"
                                               "{dialogType \"Input\"}{value \"b\"}} "
                                               "{{RadioGroup 5 {} {" +
                                               ab + "}}}}");
    QTest::newRow("combo box") << comboField("{dialogType \"Input\"}{value \"a\"}", QByteArray(),
                                             ab);
}

// One pending click for the whole View: a click on field 4, then on
// another field, leaves nothing for field 4 to replay when the runtime
// makes it current after all.
void TestChoiceFields::heldClickGoesToTheLastClickedField()
{
    QFETCH(QByteArray, field);
    // Three fields take part: 9 is current, 4 is clicked first and 12 second. As neither 4 nor 12
    // is current, both clicks are held back, and the second has to take the place of the first.
    FieldApp app(currentEdit + field +
                     "{FormField 12 {{colName \"o\"}{active \"1\"}{dialogType \"Input\"}} "
                     "{{Edit 13 {} {}}}}",
                 "{focus \"9\"}");
    FWidget *controller = settled<FWidget>(app);
    QVERIFY(controller);
    // The click has to hit the widget that handles it. For a radio group that is a button and not
    // the frame, and for a combo the box itself, taken after its updates are done.
    QWidget *target = controller->widget();
    if (auto *radio = qobject_cast<FRadioGroup *>(controller))
        target = radio->buttons().first();
    else if (qobject_cast<FComboBox *>(controller))
        target = comboOf(app)->combo();
    WLineEdit *other = app.edit(12);
    QVERIFY(target && other);
    QTRY_VERIFY(target->isVisible() && other->isVisible());
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(app.view()->pressedNode(), app.node(4));
    QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(app.view()->pressedNode(), app.node(12));
    app.order("{un 0 {{focus \"4\"}}}");
    // Field 4 has asked for the focus with its click, and this is still recorded. The replay must
    // therefore depend on which node was pressed last, and not on the request alone.
    QVERIFY(dynamic_cast<FormElement *>(app.node(4).get())->focusRequested());
    if (auto *box = qobject_cast<FCheckBox *>(controller)) {
        QVERIFY(!box->getWCheckBox()->isDown());
        QCOMPARE(box->getWCheckBox()->checkState(), Qt::Unchecked);
    } else if (auto *radio = qobject_cast<FRadioGroup *>(controller)) {
        QVERIFY(!radio->buttons().first()->isChecked());
        QVERIFY(radio->buttons().last()->isChecked());
    } else {
        // A held press opens the list with a delay, so a closed list would prove nothing at this
        // point. The flag tells at once whether an opening is still to come.
        QVERIFY(!qobject_cast<FComboBox *>(controller)->isPressReplayPending());
    }
}

void TestChoiceFields::clickOnAnyFieldReplacesTheHeldClick_data()
{
    QTest::addColumn<QByteArray>("decoration"); // of the field clicked second
    QTest::newRow("edit") << QByteArray("{Edit 13 {} {}}");
    QTest::newRow("button edit's text") << QByteArray("{ButtonEdit 13 {} {}}");
    QTest::newRow("text edit") << QByteArray("{TextEdit 13 {} {}}");
}

// A held-back click on a check box, then a click into another field that
// is not current: when the runtime makes the box current after all, the
// box does not toggle by itself.
void TestChoiceFields::clickOnAnyFieldReplacesTheHeldClick()
{
    QFETCH(QByteArray, decoration);
    FieldApp app(currentEdit +
                     "{FormField 4 {{colName \"c\"}{active \"1\"}{dialogType \"Input\"}"
                     "{value \"0\"}} {{CheckBox 5 {{text \"Ok\"}} {}}}}"
                     "{FormField 12 {{colName \"o\"}{active \"1\"}{dialogType \"Input\"}} {" +
                     decoration + "}}",
                 "{focus \"9\"}");
    auto *box = settled<FCheckBox>(app);
    QVERIFY(box);
    FWidget *other = app.controller(12);
    QVERIFY(other && other->widget());
    // The edit and the button edit take the click in their line edit. A text edit is a scroll
    // area, which gets its mouse events through the viewport, so that is the target there.
    QWidget *target = other->lineEdit();
    if (auto *text = qobject_cast<FTextEdit *>(other))
        target = text->editor()->viewport();
    QVERIFY(target);
    QTRY_VERIFY(box->getWCheckBox()->isVisible() && target->isVisible());
    QTest::mouseClick(box->getWCheckBox(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(app.view()->pressedNode(), app.node(4));
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(app.view()->pressedNode(), app.node(12));
    app.order("{un 0 {{focus \"4\"}}}");
    QVERIFY(dynamic_cast<FormElement *>(app.node(4).get())->focusRequested());
    // Lets events that are already posted run, so that a replay that was merely put off would show
    // before the state is checked.
    QCoreApplication::processEvents();
    QVERIFY(!box->getWCheckBox()->isDown());
    QCOMPARE(box->getWCheckBox()->checkState(), Qt::Unchecked);
}

void TestChoiceFields::checkBoxReadOnlyKeys()
{
    FieldApp app("{FormField 4 {{colName \"c\"}{active \"1\"}{dialogType \"Input\"}"
                 "{noEntry \"1\"}{value \"0\"}} {{CheckBox 5 {} {}}}}",
                 "{focus \"4\"}");
    auto *controller = settled<FCheckBox>(app);
    WCheckBox *box = controller->getWCheckBox();
    // Space would toggle an editable box. With noEntry the key must have no effect, although the
    // field is current.
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(box->checkState(), Qt::Unchecked);
    app.order("{un 4 {{noEntry \"0\"}}}");
    // The field can be edited again here, so it is the key itself that must not toggle the box.
    // That an arrow key does nothing is thus not due to noEntry.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->checkState(), Qt::Unchecked);
    app.order("{un 4 {{active \"0\"}}}");
    QVERIFY(!box->isEnabled());
}

// The application's accessibility factory gives check boxes, ours and
// plain ones, an interface that reports the third state as mixed.
void TestChoiceFields::checkBoxAccessibleState()
{
    // Has to come before the first interface is asked for, because Qt keeps the interface it has
    // once made for an object.
    installAccessibleFactory();
    FieldApp app("{FormField 4 {{colName \"c\"}{active \"1\"}{dialogType \"Input\"}"
                 "{value \"maybe\"}} {{CheckBox 5 {{valueChecked \"Y\"}{valueUnchecked \"N\"}"
                 "{text \"Ok\"}} {}}}}");
    auto *controller = settled<FCheckBox>(app);
    QVERIFY(controller);
    WCheckBox *box = controller->getWCheckBox();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(dynamic_cast<AccessibleCheckBox *>(accessible));
    QCOMPARE(accessible->role(), QAccessible::CheckBox);
    QCOMPARE(box->checkState(), Qt::PartiallyChecked);
    QVERIFY(accessible->state().checkStateMixed);
    QVERIFY(!accessible->state().checked);

    // The runtime's value changes the state the interface reports.
    app.order("{un 4 {{value \"Y\"}}}");
    QTRY_COMPARE(box->checkState(), Qt::Checked);
    // The interface fetched at the start is asked again after the change. It has to read the state
    // from the box at the time of the question and may not keep a copy.
    QVERIFY(accessible->state().checked);
    QVERIFY(!accessible->state().checkStateMixed);
    app.order("{un 4 {{value \"N\"}}}");
    QTRY_COMPARE(box->checkState(), Qt::Unchecked);
    QVERIFY(!accessible->state().checked);
    QVERIFY(!accessible->state().checkStateMixed);

    QCheckBox plain;
    plain.setTristate(true);
    plain.setCheckState(Qt::PartiallyChecked);
    QAccessibleInterface *plainAccessible = QAccessible::queryAccessibleInterface(&plain);
    QVERIFY(dynamic_cast<AccessibleCheckBox *>(plainAccessible));
    QVERIFY(plainAccessible->state().checkStateMixed);
    // Other objects are left to the toolkit's own interfaces.
    QObject notAWidget;
    // The factory must look at both arguments. Here the class name fits but the object is no check
    // box, and in the next line it is the other way round. A null result lets Qt go on to its own
    // interfaces.
    QVERIFY(!accessibleFactory(QStringLiteral("QCheckBox"), &notAWidget));
    QVERIFY(!accessibleFactory(QStringLiteral("QLabel"), box));
}

// Under the program's proxy styles the box keeps no background of its own:
// a colour reaches the box's own role only, not the check square, and the
// filling goes with the colour.
void TestChoiceFields::checkBoxBackgroundUnderTheProxyStyle()
{
    const QString previous = QApplication::style()->name();
    // QApplication takes over the style it is given and may delete the one before, so the old
    // object cannot be kept for later. The name is stored instead, and the guard makes a new style
    // from it. The guard stands before the FieldApp, so the widgets are gone when the style
    // changes back.
    QApplication::setStyle(new MOXXPStyle(QStyleFactory::create(previous)));
    const auto restore =
        qScopeGuard([&previous] { QApplication::setStyle(QStyleFactory::create(previous)); });
    FieldApp app("{FormField 4 {{colName \"c\"}{active \"1\"}{dialogType \"Input\"}"
                 "{value \"1\"}} {{CheckBox 5 {{text \"Ok\"}} {}}}}");
    auto *controller = settled<FCheckBox>(app);
    QVERIFY(controller);
    QCOMPARE(static_cast<Node *>(controller->getMyDeco().get()), app.node(5).get());
    WCheckBox *box = controller->getWCheckBox();
    QVERIFY(usesMoxProxyStyle(box));
    QCOMPARE(box->property("bgRoleProperty").toInt(), 1);
    QVERIFY(!box->autoFillBackground());

    // Taken before any colour is set, as the measure for the two checks that the Base role keeps
    // its colour.
    const QColor base = QApplication::palette(box).color(QPalette::Active, QPalette::Base);
    app.order("{un 5 {{color \"yellow\"}{reverse \"1\"}}}");
    QTRY_VERIFY(box->autoFillBackground());
    // The yellow is in the role that the box names as its background role, which differs from
    // Base. Filling a widget uses that role, so the colour shows without touching the rest of the
    // palette.
    QVERIFY(box->palette().color(QPalette::Active, box->backgroundRole()) != base);
    QCOMPARE(box->palette().color(QPalette::Active, QPalette::Base), base);

    app.order("{un 5 {{reverse \"0\"}{color \"white\"}}}");
    QTRY_VERIFY(!box->autoFillBackground());
    QCOMPARE(box->palette().color(QPalette::Active, QPalette::Base), base);
}

// --- radio group ---

void TestChoiceFields::radioValues_data()
{
    QTest::addColumn<QByteArray>("dialogType");
    QTest::addColumn<QString>("value");
    // The texts of the checked buttons in their order, without a separator: "AC" means that A and
    // C are checked and B is not.
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("b checks B") << QByteArray("Input") << "b"
                                << "B"
                                << "b";
    QTest::newRow("x checks none") << QByteArray("Input") << "x"
                                   << ""
                                   << "";
    QTest::newRow("empty checks none") << QByteArray("Input") << ""
                                       << ""
                                       << "";
    // In a Construct the bar separates alternatives, so several buttons can be checked at once,
    // and the value is read back with the same bars.
    QTest::newRow("a|c in Construct") << QByteArray("Construct") << "a|c"
                                      << "AC"
                                      << "a|c";
    // The empty part between the bars names no button and is passed over. Reading back builds the
    // value from the checked buttons, so "a||c" becomes "a|c".
    QTest::newRow("a||c in Construct") << QByteArray("Construct") << "a||c"
                                       << "AC"
                                       << "a|c";
}

void TestChoiceFields::radioValues()
{
    QFETCH(QByteArray, dialogType);
    QFETCH(QString, value);
    QFETCH(QString, checked);
    QFETCH(QString, readBack);
    FieldApp app("{FormField 4 {{colName \"r\"}{active \"1\"}{dialogType \"" + dialogType +
                 "\"}{value \"" + value.toUtf8() + "\"}} {{RadioGroup 5 {} {" + item(6, "a", "A") +
                 item(7, "b", "B") + item(8, "c", "C") + "}}}}");
    auto *controller = settled<FRadioGroup>(app);
    QVERIFY(controller);
    QCOMPARE(controller->buttons().size(), 3);
    QString shown;
    for (WRadioButton *button : controller->buttons())
        if (button->isChecked())
            shown += button->text();
    QCOMPARE(shown, checked);
    // The value comes from the buttons and not from the attribute that was sent: x names no
    // button, and so the result is empty.
    QCOMPARE(controller->currentValue(), readBack);
    QCOMPARE(controller->buttons().first()->objectName(),
             app.node(4)->qaObjectName() + QLatin1String("_A"));
    QVERIFY(app.node(5)->transparentByDefault());
}

void TestChoiceFields::transparentDecorations_data()
{
    QTest::addColumn<QByteArray>("decoration");
    QTest::addColumn<QByteArray>("container");
    QTest::addColumn<bool>("transparent");
    // The decoration is node 11 in each container.
    const QByteArray field = "{FormField 10 {{colName \"a\"}{active \"1\"}} {%1}}";
    // %1 is the place for the decoration, and in the matrix %2 is the place for stepY. The
    // decoration always has id 11, and its containers use other ids, so that the test finds it the
    // same way in all rows.
    const QByteArray column = "{Table 20 {{size \"1\"}{bufferSize \"1\"}} {{TableColumn 10 "
                              "{{colName \"a\"}} {%1{ValueList 12 {} {{Value 100 {} {}}}}}}}}";
    const QByteArray matrix = "{Matrix 10 {{colName \"m\"}{active \"1\"}{stepY \"%2\"}"
                              "{dialogType \"InputArray\"}{size \"2\"}{pageSize \"2\"}"
                              "{bufferSize \"2\"}{offset \"0\"}{currentRow \"0\"}} {%1"
                              "{ValueList 12 {} {{Value 100 {} {}}{Value 101 {} {}}}}}}";
    const QByteArray radio =
        "{RadioGroup 11 {{posX \"0\"}{posY \"0\"}{width \"8\"}} {" + item(13, "a", "A") + "}}";
    const QByteArray label = "{Label 11 {{posX \"0\"}{posY \"0\"}{width \"8\"}} {}}";
    // Two decorations in four containers give eight rows. The container decides the result, and
    // the label shows that it does not depend on the kind of decoration.
    for (const auto &[name, decoration] : {std::pair("radio", radio), std::pair("label", label)}) {
        // replace() changes the array it is called on, so it works on a copy, and the template can
        // be used again for the next decoration.
        const QByteArray inField = QByteArray(field).replace("%1", decoration);
        const QByteArray inColumn = QByteArray(column).replace("%1", decoration);
        const QByteArray inMatrix = QByteArray(matrix).replace("%1", decoration);
        QTest::addRow("%s of a form field", name) << inField << QByteArray() << true;
        QTest::addRow("%s of a table column", name) << inColumn << QByteArray() << false;
        // stepY 2 shows the screen array as field widgets, stepY 1 through
        // its table view.
        QTest::addRow("%s of a field-mode matrix", name)
            << QByteArray(inMatrix).replace("%2", "2") << QByteArray("field mode") << true;
        QTest::addRow("%s of a table-view matrix", name)
            << QByteArray(inMatrix).replace("%2", "1") << QByteArray("table view") << false;
    }
}

void TestChoiceFields::transparentDecorations()
{
    QFETCH(QByteArray, decoration);
    QFETCH(QByteArray, container);
    QFETCH(bool, transparent);
    FieldApp app(decoration);
    if (!container.isEmpty()) {
        auto *matrix = dynamic_cast<NMatrix *>(app.node(10).get());
        QVERIFY(matrix);
        // Checks that stepY really led to the intended mode. Otherwise a row could pass or fail
        // for the wrong container.
        QCOMPARE(matrix->isFieldMode(), container == "field mode");
    }
    QVERIFY(app.node(11));
    QCOMPARE(app.node(11)->transparentByDefault(), transparent);
}

void TestChoiceFields::radioNullableUncheck()
{
    FieldApp app("{FormField 4 {{colName \"r\"}{active \"1\"}{dialogType \"Input\"}"
                 "{value \"a\"}} {{RadioGroup 5 {} {" +
                     item(6, "a", "A") + item(7, "b", "B") + "}}}}",
                 "{focus \"4\"}");
    auto *controller = settled<FRadioGroup>(app);
    WRadioButton *a = controller->buttons().at(0);
    QTRY_VERIFY(a->isVisible());
    // The click is near the left edge at half the height, where the button's indicator is. Qt's
    // radio buttons do not uncheck on a click, so it is the nullable field that makes this
    // possible.
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(3, a->height() / 2));
    QVERIFY(!a->isChecked());
    // The value is now the empty string, and valueReported() tells it apart from a queue with
    // nothing in it.
    QVERIFY(valueReported(app, QString("")));
    // A notNull field keeps its button checked.
    app.order("{un 4 {{notNull \"1\"}{value \"a\"}}}");
    QVERIFY(a->isChecked());
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(3, a->height() / 2));
    QVERIFY(a->isChecked());
}

void TestChoiceFields::radioKeys()
{
    FieldApp app("{FormField 4 {{colName \"r\"}{active \"1\"}{dialogType \"Input\"}"
                 "{notNull \"1\"}{value \"c\"}} {{RadioGroup 5 {} {" +
                     item(6, "a", "A") + item(7, "b", "B") + item(8, "c", "C") + "}}}}",
                 "{focus \"4\"}");
    QVERIFY(viewReadyForKeys(app.view()));
    auto *controller = settled<FRadioGroup>(app);
    WRadioButton *c = controller->buttons().at(2);
    QTRY_VERIFY(c->isVisible());
    // A widget gets the keyboard focus only in an active window, so the window is activated before
    // the focus is set. The focus is then waited for, as the platform may give it later.
    QApplication::setActiveWindow(c->window());
    controller->setFocus();
    QTRY_VERIFY(c->hasFocus());
    // Down on the last wraps to the first; the checked mark moves along.
    QTest::keyClick(c, Qt::Key_Down);
    // The group c, a, b is a ring for the arrow keys: from index 2 the Down key leads to index 0.
    // In an Input the checked mark goes with it, and so the value a is reported.
    QCOMPARE(controller->currentButton(), controller->buttons().at(0));
    QVERIFY(controller->buttons().at(0)->isChecked());
    QVERIFY(valueReported(app, QStringLiteral("a")));
}

void TestChoiceFields::radioSpaceAndUpWithoutFocusedButton()
{
    FieldApp app("{FormField 4 {{colName \"r\"}{active \"1\"}{dialogType \"Input\"}"
                 "{notNull \"1\"}{value \"a\"}} {{RadioGroup 5 {} {" +
                     item(6, "a", "A") + item(7, "b", "B") + item(8, "c", "C") + "}}}}",
                 "{focus \"4\"}");
    QVERIFY(viewReadyForKeys(app.view()));
    auto *controller = settled<FRadioGroup>(app);
    WRadioButton *a = controller->buttons().at(0);
    QTRY_VERIFY(a->isVisible());
    // Space on the checked button of a notNull field changes nothing.
    QTest::keyClick(a, Qt::Key_Space);
    QVERIFY(a->isChecked());
    // Up on the group frame with no focused button: the last one, no value change.
    controller->group()->setFocus();
    QTest::keyClick(controller->group(), Qt::Key_Up);
    // The search for a previous button starts from none and so ends at the last one, index 2.
    // Current and checked are separate here: the current button changes, while A stays checked and
    // nothing is queued.
    QCOMPARE(controller->currentButton(), controller->buttons().at(2));
    QVERIFY(a->isChecked());
    QVERIFY(app.view()->controllerUI()->configureValue(app.node(4), aui::attr::value).isNull());
}

void TestChoiceFields::radioTypeAhead_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<bool>>("expire");
    QTest::addColumn<QStringList>("current");

    // Nothing is checked, so the search moves the focus only and no report
    // makes the runtime busy.
    QTest::newRow("c, c after timeout wraps to Cat")
        << QStringList{"c", "c"} << QList<bool>{true, true} << QStringList{"Cow", "Cat"};
    // The prefix "co" still fits Cow, so the current button may stay. With an expired prefix the
    // "o" would be a new search, and no text starts with it.
    QTest::newRow("c o quickly stays on Cow")
        << QStringList{"c", "o"} << QList<bool>{true, false} << QStringList{"Cow", "Cow"};
    QTest::newRow("d, then x finds nothing")
        << QStringList{"d", "x"} << QList<bool>{true, true} << QStringList{"Dog", "Dog"};
}

void TestChoiceFields::radioTypeAhead()
{
    QFETCH(QStringList, keys);
    QFETCH(QList<bool>, expire);
    QFETCH(QStringList, current);
    const LongCompletionTimeout timeout;
    FieldApp app("{FormField 4 {{colName \"r\"}{active \"1\"}{dialogType \"Input\"}} "
                 "{{RadioGroup 5 {} {" +
                     item(6, "t", "Cat") + item(7, "w", "Cow") + item(8, "d", "Dog") + "}}}}",
                 "{focus \"4\"}");
    QVERIFY(viewReadyForKeys(app.view()));
    auto *controller = settled<FRadioGroup>(app);
    QTRY_VERIFY(controller->buttons().at(0)->isVisible());
    QApplication::setActiveWindow(controller->group()->window());
    controller->setFocus();
    // With nothing checked the focus goes to the first button, Cat. The first "c" looks further
    // from there and finds Cow, and a new "c" then wraps round to Cat.
    QCOMPARE(controller->currentButton(), controller->buttons().at(0));
    for (int i = 0; i < keys.size(); ++i) {
        if (expire.at(i))
            controller->clearSearchTimer();
        type(controller->currentButton(), keys.at(i));
        QCOMPARE(controller->currentButton()->text(), current.at(i));
    }
    // Moving the focus by letters must not check a button while none is checked. Otherwise typing
    // would change the value.
    QVERIFY(!controller->buttons().at(0)->isChecked());
}

void TestChoiceFields::radioDuplicateNamesAndRename()
{
    FieldApp app("{FormField 4 {{colName \"r\"}{active \"1\"}{dialogType \"Input\"}"
                 "{value \"a\"}} {{RadioGroup 5 {} {" +
                 item(6, "a", "A") + item(7, "a", "Again") + item(8, "b", "B") + "}}}}");
    auto *controller = settled<FRadioGroup>(app);
    // Three Items but two buttons: the second Item with the name a gets none. Index 1 is therefore
    // the button of Item 8, which is renamed next.
    QCOMPARE(controller->buttons().size(), 2);
    app.order("{un 8 {{name \"z\"}}}");
    app.order("{un 4 {{value \"z\"}}}");
    QVERIFY(controller->buttons().at(1)->isChecked());
    QCOMPARE(controller->currentValue(), QStringLiteral("z"));
    app.order("{rn 7}");
    // Item 7 had no button, so its removal must not take away the one of Item 6, which has the
    // same name.
    QCOMPARE(controller->buttons().size(), 2);
}

// An Item renamed to a name another button has takes that name: the value
// checks its button, and the Item that had the name is left without one.
void TestChoiceFields::radioRenameToATakenName()
{
    FieldApp app("{FormField 4 {{colName \"r\"}{active \"1\"}{dialogType \"Input\"}"
                 "{value \"\"}} {{RadioGroup 5 {} {" +
                 item(6, "a", "A") + item(7, "b", "B") + "}}}}");
    auto *controller = settled<FRadioGroup>(app);
    QVERIFY(controller);
    // The button of Item 7, kept by pointer, so that the checks below speak of the same button
    // whatever name it has.
    WRadioButton *second = controller->buttons().at(1);
    app.order("{un 7 {{name \"a\"}}}");
    app.order("{un 4 {{value \"a\"}}}");
    QVERIFY(second->isChecked());
    QCOMPARE(controller->currentValue(), QStringLiteral("a"));
    // The old name is free: the value b checks nothing.
    app.order("{un 4 {{value \"b\"}}}");
    QVERIFY(!second->isChecked());
    QCOMPARE(controller->currentValue(), QString());
    // A's Item has no button now: its text changes nothing.
    app.order("{un 6 {{text \"Other\"}}}");
    // Item 6 has lost its name to Item 7 and with it the link to its button. The button stays in
    // the group with its old text.
    QCOMPARE(controller->buttons().at(0)->text(), QStringLiteral("A"));
}

// The runtime's value and a replayed click toggle the buttons with the
// group's toggle signal going out (a screen reader hears of the change),
// and nothing more reaches the runtime for it.
void TestChoiceFields::radioToggleSignalsReachAccessibility()
{
    FieldApp app(currentEdit +
                     "{FormField 4 {{colName \"r\"}{active \"1\"}"
                     "{dialogType \"Input\"}{value \"a\"}} {{RadioGroup 5 {} {" +
                     ab + "}}}}",
                 "{focus \"9\"}");
    auto *controller = settled<FRadioGroup>(app);
    QVERIFY(controller);
    QSignalSpy toggled(controller->group()->group(), &QButtonGroup::buttonToggled);
    app.order("{un 4 {{value \"b\"}}}");
    QVERIFY(controller->buttons().at(1)->isChecked());
    // One change of the value gives two signals: A is switched off and B is switched on.
    QCOMPARE(toggled.size(), 2);
    QVERIFY(app.view()->controllerUI()->configureValue(app.node(4), aui::attr::value).isNull());

    // A click on A while the Edit is current waits for the focus, then replays.
    WRadioButton *first = controller->buttons().at(0);
    QTRY_VERIFY(first->isVisible());
    // Starts the count anew, so that the 2 below are B off and A on from the replayed click alone.
    // A second replay or a repeated report would show as a higher number.
    toggled.clear();
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(!first->isChecked());
    app.order("{un 0 {{focus \"4\"}}}");
    QTRY_VERIFY(first->isChecked());
    QCOMPARE(toggled.size(), 2);
    QVERIFY(valueReported(app, QStringLiteral("a")));
    const QString sent = app.sentTexts().join(QString());
    // At most one, because the value may still wait in the queue and not be sent yet, a case that
    // valueReported() accepts as well.
    QVERIFY(sent.count(QStringLiteral("{ConfigureEvent 0{{idRef \"4\"}{ value ")) <= 1);
}

// --- menus and clipboard ---

void TestChoiceFields::copyField_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<bool>("copyDirectly");
    QTest::addColumn<QString>("copied");
    // The value b is copied and not the shown text B.
    QTest::newRow("combo copies the runtime value")
        << comboField("{dialogType \"Input\"}{value \"b\"}", QByteArray(), ab) << false
        << QStringLiteral("b");
    QTest::newRow("password never copied")
        << QByteArray("{FormField 4 {{colName \"p\"}{active \"1\"}{dialogType \"Input\"}"
                      "{value \"secret\"}} {{Edit 5 {{isPassword \"1\"}} {}}}}")
        << true << QStringLiteral("before");
}

// No focus request outstanding: the one-entry menu, and its entry.
void TestChoiceFields::copyField()
{
    QFETCH(QByteArray, field);
    QFETCH(bool, copyDirectly);
    QFETCH(QString, copied);
    FieldApp app(currentEdit + field, "{focus \"9\"}");
    // A marker text. It stands for "nothing was copied" in the password row and proves in the
    // other one that the clipboard was changed by this test.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    FWidget *controller = app.controller(4);
    QTRY_VERIFY(controller->widget()->isVisible());
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3),
                            controller->widget()->mapToGlobal(QPoint(3, 3)));
    // Armed before the event is handled, since the handler does not return until the menu is
    // closed.
    answerNextMenu(QStringLiteral("Copy Field"));
    QVERIFY(controller->handleContextMenuEvent(&event, controller->widget()));
    // The password row also calls the copy function without the menu, so it is the function itself
    // that must refuse, and not just a missing menu entry.
    if (copyDirectly)
        controller->copyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void TestChoiceFields::menuKeptUntilFocusAnswer()
{
    FieldApp app(currentEdit + "{FormField 4 {{colName \"c\"}{active \"1\"}{dialogType \"Input\"}} "
                               "{{Edit 5 {} {}}}}",
                 "{focus \"9\"}");
    FWidget *controller = app.controller(4);
    QTRY_VERIFY(controller->widget()->isVisible());
    // A click asked for the focus; the right click comes before the answer.
    app.node(4).get()->setProperty("unused", 0);
    // Puts the field into the state after a click: the focus is asked for and the answer is still
    // to come. A context menu now has to wait, as the runtime may still decide otherwise.
    static_cast<FormElement *>(app.node(4).get())->requestFocus(0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(3, 3));
    // The event counts as handled although no menu appears. The controller keeps it, and the two
    // lines below tell this from a menu that was simply refused.
    QVERIFY(controller->handleContextMenuEvent(&event, controller->widget()));
    QVERIFY(controller->hasPendingContextMenu());
    QVERIFY(!QApplication::activePopupWidget());
    // The answer: the field is current, its own menu runs (closed by a timer).
    bool shown = false;
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &shown] {
        if (auto *menu = QApplication::activePopupWidget()) {
            shown = true;
            menu->close();
            timer->stop();
            timer->deleteLater();
        }
    });
    // Started before the order, because the kept menu may run its event loop while the order is
    // being carried out. The timer then closes it from within.
    timer->start();
    app.order("{un 0 {{focus \"4\"}}}");
    QTRY_VERIFY(shown);
    QVERIFY(!controller->hasPendingContextMenu());
}

void TestChoiceFields::keptMenuDroppedWithField()
{
    FieldApp app(currentEdit + comboField("{dialogType \"Input\"}", QByteArray(), ab),
                 "{focus \"9\"}");
    FComboBox *controller = comboOf(app);
    static_cast<FormElement *>(app.node(4).get())->requestFocus(0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(3, 3));
    QVERIFY(controller->handleContextMenuEvent(&event, controller->combo()));
    QVERIFY(controller->hasPendingContextMenu());
    // The field goes while its menu is kept, and the runtime answers with another field. The kept
    // menu must go with the field; the controller is not touched any more after this line.
    app.order("{rn 4}");
    app.order("{un 0 {{focus \"9\"}}}");
    QVERIFY(!app.node(4));
    QVERIFY(!QApplication::activePopupWidget());
}

void TestChoiceFields::menuOnEndedViewOnlyTraces()
{
    FieldApp app(comboField("{dialogType \"Input\"}{value \"a\"}", QByteArray(), ab));
    TracingHost host;
    FComboBox *controller = comboOf(app);
    // The end of the application is set by hand while the widgets still exist. The event is
    // handled all the same, but the check of the view leaves a trace line in place of the menu.
    app.view()->setEnded(true);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(3, 3));
    QVERIFY(controller->handleContextMenuEvent(&event, controller->combo()));
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(host.traces.contains(
        QStringLiteral("execPopupMenuS: view deleted or ended invokeCopyToClipboard")));
    // Put back so that the FieldApp is taken down in its normal state.
    app.view()->setEnded(false);
}

void TestChoiceFields::completerSize_data()
{
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<QStringList>("offered");

    // The size limits how many Items are offered. With 2 the third Item, which has no text, and
    // the fourth are not reached.
    QTest::newRow("size 2 of 3") << QByteArray("2") << QStringList{"x1", "x2"};
    // A size larger than the number of children must not read past them. The Item without text is
    // left out, so four Items give three texts.
    QTest::newRow("size above the children") << QByteArray("10") << QStringList{"x1", "x2", "x4"};
    // A negative size and one that is no number both offer nothing. Neither may be taken as "no
    // limit".
    QTest::newRow("negative size") << QByteArray("-3") << QStringList{};
    QTest::newRow("size not a number") << QByteArray("many") << QStringList{};
}

void TestChoiceFields::completerSize()
{
    QFETCH(QByteArray, size);
    QFETCH(QStringList, offered);
    FieldApp app("{FormField 4 {{colName \"c\"}{active \"1\"}{dialogType \"Input\"}} "
                 "{{Edit 5 {} {{Completer 6 {} {}}}}}}",
                 "{focus \"4\"}");
    auto *completer = dynamic_cast<NCompleter *>(app.node(6).get());
    QVERIFY(completer);
    QTRY_VERIFY(completer->completer());
    // One message: the Items (one without text) and the size.
    app.order("{an 6 Item 7 {{text \"x1\"}} {}} {an 6 Item 8 {{text \"x2\"}} {}} "
              "{an 6 Item 9 {} {}} {an 6 Item 10 {{text \"x4\"}} {}} {un 6 {{size \"" +
              size + "\"}}}");
    // Items and size come in one message, and the size stands last. The list has to be built from
    // the state after the whole message, so the result is waited for.
    QTRY_COMPARE(completer->model()->stringList(), offered);
    // The field was never typed into: no popup.
    QVERIFY(!completer->isPopupVisible());
}

void TestChoiceFields::viewEndsWhileMenuRuns()
{
    FieldApp app(comboField("{dialogType \"Input\"}{value \"a\"}", QByteArray(), ab));
    FComboBox *controller = comboOf(app);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Guarded, because the timer's lambda uses the view later, from within the menu's event loop.
    QPointer<View> view = app.view();
    // The application ends while the menu is open; the user still picks.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, view] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer->stop();
        timer->deleteLater();
        // The view ends before the entry is chosen, so the check made before the menu opened no
        // longer holds. It has to be made again after the menu returns.
        if (view)
            view->setEnded(true);
        menu->setActiveAction(menu->actions().first());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    timer->start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(3, 3));
    QVERIFY(controller->handleContextMenuEvent(&event, controller->combo()));
    // The choice was made, but for an ended view it has no effect, and the marker text is still on
    // the clipboard.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

void TestChoiceFields::characterInputLimit_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<bool>("cell");
    // The number of characters the field accepts, with 0 for no limit. It follows gridWidth and
    // not the length in the type: VARCHAR(20) with a gridWidth of 10 gives 10.
    QTest::addColumn<int>("limit");

    QTest::newRow("VARCHAR in Input")
        << QByteArray("{dialogType \"Input\"}{varType \"VARCHAR(20)\"}")
        << QByteArray("{gridWidth \"10\"}") << false << 10;
    QTest::newRow("STRING in Input") << QByteArray("{dialogType \"Input\"}{varType \"STRING\"}")
                                     << QByteArray("{gridWidth \"7\"}") << false << 7;
    QTest::newRow("TEXT in Input") << QByteArray("{dialogType \"Input\"}{varType \"TEXT\"}")
                                   << QByteArray("{gridWidth \"6\"}") << false << 6;
    QTest::newRow("CHAR in Input") << QByteArray("{dialogType \"Input\"}{varType \"CHAR(5)\"}")
                                   << QByteArray("{gridWidth \"5\"}") << false << 5;
    // A field that scrolls takes more text than it is wide, so the width sets no limit. The type
    // and the width are the same as in the first row, which leaves the scroll attribute as the one
    // difference.
    QTest::newRow("scroll: none") << QByteArray("{dialogType \"Input\"}{varType \"VARCHAR(20)\"}")
                                  << QByteArray("{gridWidth \"10\"}{scroll \"1\"}") << false << 0;
    QTest::newRow("Construct: none")
        << QByteArray("{dialogType \"Construct\"}{varType \"VARCHAR(20)\"}")
        << QByteArray("{gridWidth \"10\"}") << false << 0;
    QTest::newRow("INTEGER: none") << QByteArray("{dialogType \"Input\"}{varType \"INTEGER\"}")
                                   << QByteArray("{gridWidth \"10\"}") << false << 0;
    // The runtime's type names are upper case.
    QTest::newRow("lower-case type: none")
        << QByteArray("{dialogType \"Input\"}{varType \"varchar(20)\"}")
        << QByteArray("{gridWidth \"10\"}") << false << 0;
    // For a cell the type and the dialog come from the Matrix, while the width comes from the Edit
    // inside it. The next row differs in the dialog alone: a DisplayArray takes no input, and the
    // limit is 0.
    QTest::newRow("screen-array cell of an InputArray: the Matrix's type")
        << QByteArray("{dialogType \"InputArray\"}{varType \"CHAR(8)\"}")
        << QByteArray("{gridWidth \"8\"}") << true << 8;
    QTest::newRow("screen-array cell of a DisplayArray: none")
        << QByteArray("{dialogType \"DisplayArray\"}{varType \"CHAR(8)\"}")
        << QByteArray("{gridWidth \"8\"}") << true << 0;
}

void TestChoiceFields::characterInputLimit()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, edit);
    QFETCH(bool, cell);
    QFETCH(int, limit);
    if (cell) {
        // The cell's controller belongs to the Value node 100, so this is asked for and not the
        // Matrix or the Edit.
        FieldApp app("{Matrix 10 {{colName \"m\"}{active \"1\"}{size \"1\"}{pageSize \"1\"}"
                     "{bufferSize \"1\"}{offset \"0\"}{currentRow \"0\"}" +
                     field + "} {{Edit 11 {{posX \"0\"}{posY \"0\"}" + edit +
                     "} {}}{ValueList 12 {} {{Value 100 {{value \"v\"}} {}}}}}}");
        QVERIFY(app.controller(100));
        QCOMPARE(app.controller(100)->characterInputLimit(), limit);
        return;
    }
    FieldApp app("{FormField 4 {{colName \"c\"}{active \"1\"}" + field + "} {{Edit 5 {" + edit +
                 "} {}}}}");
    QCOMPARE(app.controller(4)->characterInputLimit(), limit);
}

// The test class is declared in a source file and has Q_OBJECT, so the code that moc makes for it
// is included below, after the class is known.
MOX_TEST_MAIN(TestChoiceFields)
#include "tst_choicefields.moc"

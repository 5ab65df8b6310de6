// Choice fields against the runtime stand-in over loopback: a combo-box
// choice reaches the runtime as the Item's name; a click on a check box that
// is not current waits for the focus, then clicks and sends; the runtime's
// completer suggestions pop up under the field and a pick goes at once, and
// leave with the field when the runtime makes another one current; choice
// cells of a screen array shown as fields list their Items, keep their
// natural size and take no part in size fixing, and a radio group cell's
// frame opens the field's menu.
#include "../../common/isolatedhome.h"
#include "../popupwatcher.h"
#include "../standinsession.h"
#include "typing.h"
#include "view/core/view.h"
#include "view/fields/fcheckbox.h"
#include "view/fields/fcombobox.h"
#include "view/fields/formelement.h"
#include "view/fields/fradiogroup.h"
#include "view/fields/fwidget.h"
#include "view/fields/ncompleter.h"
#include "view/tables/nmatrix.h"
#include "view/widget/wbuttongroup.h"
#include "view/widget/wcheckbox.h"
#include "view/widget/wcombobox.h"
#include "view/widget/wlineedit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QStringListModel>
#include <QtTest>

namespace {

const QByteArray choiceFields =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {{Window 1 "
    "{{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
    "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}{value \"a\"}} "
    "{{ComboBox 5 {} {{Item 10 {{name \"a\"}{text \"A\"}} {}}{Item 11 {{name \"b\"}"
    "{text \"B\"}} {}}}}}}"
    "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}{notNull \"1\"}"
    "{value \"N\"}} {{CheckBox 7 {{valueChecked \"Y\"}{valueUnchecked \"N\"}{text \"Ok\"}} "
    "{}}}}}}}}}}}}}\n";

// A field whose Edit has a Completer the runtime fills while the user types.
const QByteArray completerField =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} {{Window 1 "
    "{{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
    "{FormField 20 {{active \"1\"}{dialogType \"Input\"}{colName \"city\"}} "
    "{{Edit 21 {} {{Completer 22 {} {}}}}}}}}}}}}}}}\n";

// A screen array 20 shown as field widgets (stepY 2) of two rows whose
// cells are drawn by decoration (node 21), beside a FormField 30 whose
// decoration 31 is the same; the focus is on the Edit field 40.
QByteArray fieldModeArray(const QByteArray &decoration, const QByteArray &dialogType = "InputArray")
{
    const QByteArray cells = QByteArray(decoration).replace("%ID", "21");
    const QByteArray field = QByteArray(decoration).replace("%ID", "31");
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"40\"}} {"
           "{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {"
           "{Matrix 20 {{colName \"m\"}{active \"1\"}{stepY \"2\"}{dialogType \"" +
           dialogType +
           "\"}{size \"2\"}{pageSize \"2\"}{bufferSize \"2\"}{offset \"0\"}"
           "{currentRow \"0\"}} {" +
           cells +
           "{ValueList 22 {} {{Value 100 {{value \"b\"}} {}}{Value 101 {{value \"a\"}} {}}}}}}"
           "{FormField 30 {{colName \"x\"}{active \"1\"}{dialogType \"Input\"}"
           "{value \"b\"}} {" +
           field +
           "}}"
           "{FormField 40 {{colName \"e\"}{active \"1\"}{dialogType \"Input\"}} "
           "{{Edit 41 {{posX \"40\"}{posY \"0\"}{width \"5\"}} {}}}}"
           "}}}}}}}}}\n";
}

// Items a/A and b/B with ids from base.
QByteArray twoItems(int base)
{
    return "{Item " + QByteArray::number(base) + " {{name \"a\"}{text \"A\"}} {}}{Item " +
           QByteArray::number(base + 1) + " {{name \"b\"}{text \"B\"}} {}}";
}

// Rows of a check box, a radio group and a combo box decoration of the size
// policy, for fieldModeArray.
void addChoiceCellRows(const QByteArray &policy)
{
    QTest::addColumn<QByteArray>("decoration");
    const QByteArray place = "{posX \"0\"}{posY \"0\"}{width \"8\"}{sizePolicy \"" + policy + "\"}";
    QTest::newRow("check box") << "{CheckBox %ID {" + place + "{text \"Ok\"}} {}}";
    QTest::newRow("radio group") << "{RadioGroup %ID {" + place + "} {" + twoItems(23) + "}}";
    QTest::newRow("combo box") << "{ComboBox %ID {" + place + "} {" + twoItems(23) + "}}";
}

QStringList entriesOf(const WComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The same field before a plain one.
const QByteArray completerAndPlainField =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} {{Window 1 "
    "{{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
    "{FormField 20 {{active \"1\"}{dialogType \"Input\"}{colName \"city\"}} "
    "{{Edit 21 {} {{Completer 22 {} {}}}}}}"
    "{FormField 40 {{active \"1\"}{dialogType \"Input\"}{colName \"zip\"}} "
    "{{Edit 41 {{posY \"1\"}} {}}}}}}}}}}}}}\n";

FWidget *controllerOf(View *view, int id)
{
    auto *element = view ? dynamic_cast<FormElement *>(view->nodeById(id).get()) : nullptr;
    return element ? element->controller() : nullptr;
}

} // namespace

class TestChoiceSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void comboChoiceSendsItemName();
    void checkBoxClickWaitsForTheRuntime();
    void completerPickGoesAtOnce();
    void fieldModeComboCellsListTheItems();
    void fieldModeCellsKeepTheirNaturalSize_data();
    void fieldModeCellsKeepTheirNaturalSize();
    void fieldModeCellsTakeNoPartInSizeFixing_data();
    void fieldModeCellsTakeNoPartInSizeFixing();
    void fieldModeComboCellKeepsItsSizeAsItemsCome();
    void fieldModeRadioGroupFrameShowsTheFieldMenu();
    void comboLeavesTheCurrentRowWithTheFocus();
    void comboPressAsksForTheCursorUnderTheMouse();
    void completerLeavesWithTheField();

private:
    StandInSession m_session;
};

void TestChoiceSession::initTestCase()
{
    CFEAui::install();
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
}

void TestChoiceSession::init()
{
    QVERIFY(m_session.listen());
}

void TestChoiceSession::cleanup()
{
    QVERIFY(m_session.close());
}

void TestChoiceSession::comboChoiceSendsItemName()
{
    RuntimePeer peer(m_session.options(QStringLiteral("choices-1")));
    QPointer<View> view = StandInSession::start(peer, choiceFields, 7);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *combo = qobject_cast<FComboBox *>(controllerOf(view, 4));
    QVERIFY(combo);
    WComboBox *box = combo->combo();
    QTRY_COMPARE(box->currentText(), QStringLiteral("A"));
    QTRY_VERIFY(!combo->isUpdatePending() && !combo->isDeferredUpdatePending());
    const qsizetype before = peer.received().size();
    // The user picks "B" from the list.
    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());
    box->view()->setCurrentIndex(box->model()->index(1, 0));
    QTest::keyClick(box->view(), Qt::Key_Return);
    QTRY_COMPARE(peer.received().size(), before + 1);
    QCOMPARE(peer.received().at(before).data,
             "event _om 0{}{{ConfigureEvent 0{{idRef \"4\"}{ value \"b\"}}}}\n");
    QVERIFY(StandInSession::stop(peer));
}

void TestChoiceSession::checkBoxClickWaitsForTheRuntime()
{
    RuntimePeer peer(m_session.options(QStringLiteral("choices-1")));
    QPointer<View> view = StandInSession::start(peer, choiceFields, 7);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *check = qobject_cast<FCheckBox *>(controllerOf(view, 6));
    QVERIFY(check);
    WCheckBox *box = check->getWCheckBox();
    QTRY_VERIFY(box->isVisible());
    const qsizetype before = peer.received().size();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
    // Only the focus request goes; the box waits.
    QTRY_COMPARE(peer.received().size(), before + 1);
    QVERIFY(peer.received().at(before).data.contains("{ConfigureEvent 0{{idRef \"6\"}{ cursor"));
    QCOMPARE(box->checkState(), Qt::Unchecked);
    peer.send("om 2 {{un 0 {{focus \"6\"}}}}\n");
    QTRY_COMPARE(box->checkState(), Qt::Checked);
    QTRY_COMPARE(peer.received().size(), before + 2);
    QCOMPARE(peer.received().at(before + 1).data,
             "event _om 1{}{{ConfigureEvent 0{{idRef \"6\"}{ value \"Y\"}}}}\n");
    QVERIFY(StandInSession::stop(peer));
}

// The user types; the runtime answers the typed text with its suggestions in
// one message: one rebuild, the list pops up. Picking a suggestion sends the
// value and the cursor at once; suggestions that still hold the pick do not
// open the list again.
void TestChoiceSession::completerPickGoesAtOnce()
{
    RuntimePeer peer(m_session.options(QStringLiteral("choices-1")));
    QPointer<View> view = StandInSession::start(peer, completerField, 22);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(20));
    FWidget *field = controllerOf(view, 20);
    QVERIFY(field && field->wLineEdit());
    WLineEdit *edit = field->wLineEdit();
    QTRY_VERIFY(edit->hasFocus());
    auto *completer = dynamic_cast<NCompleter *>(view->nodeById(22).get());
    QVERIFY(completer);
    QTRY_VERIFY(completer->completer());
    const qsizetype before = peer.received().size();

    QTest::keyClicks(edit, QStringLiteral("pa"));
    QTRY_COMPARE(peer.received().size(), before + 1);
    QCOMPARE(peer.received().at(before).data,
             "event _om 0{}{{ConfigureEvent 0{{idRef \"20\"}{ value \"pa\"}{ cursor \"2\"}{ "
             "cursor2 \"2\"}}}}\n");
    QSignalSpy rebuilt(completer->model(), &QAbstractItemModel::modelReset);
    peer.send("om 2 {{an 22 Item 30 {{text \"Paris\"}} {}} {an 22 Item 31 {{text \"Parma\"}} {}} "
              "{an 22 Item 32 {{text \"Pavia\"}} {}} {un 22 {{size \"3\"}}}}\n");
    QTRY_VERIFY(completer->isPopupVisible());
    QCOMPARE(rebuilt.size(), 1);
    QCOMPARE(completer->model()->stringList(), (QStringList{"Paris", "Parma", "Pavia"}));
    QAbstractItemView *popup = completer->completer()->popup();
    QCOMPARE(popup->objectName(), edit->objectName() + QLatin1String("_COMPLETER_POPUP"));

    popup->setCurrentIndex(popup->model()->index(1, 0));
    QTest::keyClick(popup, Qt::Key_Return);
    QVERIFY(!completer->isPopupVisible());
    QCOMPARE(edit->text(), QStringLiteral("Parma"));
    QTRY_COMPARE(peer.received().size(), before + 2);
    QCOMPARE(peer.received().at(before + 1).data,
             "event _om 1{}{{ConfigureEvent 0{{idRef \"20\"}{ value \"Parma\"}{ cursor \"5\"}{ "
             "cursor2 \"5\"}}}}\n");

    // The runtime's next suggestions still hold the pick: the list stays shut.
    peer.send("om 3 {{rn 32} {un 22 {{size \"2\"}}}}\n");
    QTRY_COMPARE(rebuilt.size(), 2);
    QCOMPARE(completer->model()->stringList(), (QStringList{"Paris", "Parma"}));
    QVERIFY(!completer->isPopupVisible());
    QVERIFY(StandInSession::stop(peer));
}

// A screen array shown as field widgets: each cell's combo box lists the
// decoration's Items and shows its own value, the runtime's later value
// too; a cell is drawn without the field's frame.
void TestChoiceSession::fieldModeComboCellsListTheItems()
{
    RuntimePeer peer(m_session.options(QStringLiteral("choices-1")));
    QPointer<View> view = StandInSession::start(
        peer,
        fieldModeArray("{ComboBox %ID {{posX \"0\"}{posY \"0\"}{width \"8\"}} {" + twoItems(23) +
                       "}}"),
        41);
    QVERIFY(view);
    auto *matrix = dynamic_cast<NMatrix *>(view->nodeById(20).get());
    QVERIFY(matrix && matrix->isFieldMode());
    auto *first = qobject_cast<FComboBox *>(controllerOf(view, 100));
    auto *second = qobject_cast<FComboBox *>(controllerOf(view, 101));
    auto *field = qobject_cast<FComboBox *>(controllerOf(view, 30));
    QVERIFY(first && second && field);
    const QStringList entries{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral(" ")};
    QTRY_COMPARE(entriesOf(first->combo()), entries);
    QTRY_COMPARE(entriesOf(second->combo()), entries);
    QTRY_COMPARE(first->combo()->currentText(), QStringLiteral("B"));
    QTRY_COMPARE(second->combo()->currentText(), QStringLiteral("A"));
    QVERIFY(!first->combo()->hasFrame());
    QVERIFY(field->combo()->hasFrame());
    peer.send("om 2 {{un 100 {{value \"a\"}}}}\n");
    QTRY_COMPARE(first->combo()->currentText(), QStringLiteral("A"));
    QCOMPARE(entriesOf(first->combo()), entries);
    QVERIFY(StandInSession::stop(peer));
}

void TestChoiceSession::fieldModeCellsKeepTheirNaturalSize_data()
{
    addChoiceCellRows("fixed");
}

// The "fixed" size policy gives a FormField the width of its field; the cells
// of a screen array, shown as fields too, keep their natural size.
void TestChoiceSession::fieldModeCellsKeepTheirNaturalSize()
{
    QFETCH(QByteArray, decoration);
    RuntimePeer peer(m_session.options(QStringLiteral("choices-1")));
    QPointer<View> view = StandInSession::start(peer, fieldModeArray(decoration), 41);
    QVERIFY(view);
    auto *matrix = dynamic_cast<NMatrix *>(view->nodeById(20).get());
    QVERIFY(matrix && matrix->isFieldMode());
    // The widget whose size the layout takes: the check box, each radio
    // button, the combo box.
    const auto sized = [&view](int id) -> SizeFixable * {
        FWidget *own = controllerOf(view, id);
        if (auto *group = qobject_cast<FRadioGroup *>(own))
            return group->buttons().isEmpty() ? nullptr : group->buttons().first();
        if (auto *combo = qobject_cast<FComboBox *>(own))
            return combo->combo();
        return own ? dynamic_cast<WCheckBox *>(own->widget()) : nullptr;
    };
    SizeFixable *cell = sized(100);
    SizeFixable *field = sized(30);
    QVERIFY(cell && field);
    QTRY_VERIFY(cell->widget->isVisible() && field->widget->isVisible());
    QVERIFY(field->fixedSize.isValid());
    QCOMPARE(field->widget->sizeHint(), field->fixedSize);
    QVERIFY2(
        !cell->fixedSize.isValid(),
        qPrintable(
            QStringLiteral("%1x%2").arg(cell->fixedSize.width()).arg(cell->fixedSize.height())));
    QVERIFY(StandInSession::stop(peer));
}

void TestChoiceSession::fieldModeCellsTakeNoPartInSizeFixing_data()
{
    addChoiceCellRows("initial");
}

// The "initial" size policy: the show pass records the size of a FormField's
// widget (for a radio group, of its frame and of each button); the cells of a
// screen array shown as fields record none.
void TestChoiceSession::fieldModeCellsTakeNoPartInSizeFixing()
{
    QFETCH(QByteArray, decoration);
    RuntimePeer peer(m_session.options(QStringLiteral("choices-1")));
    QPointer<View> view = StandInSession::start(peer, fieldModeArray(decoration), 41);
    QVERIFY(view);
    auto *matrix = dynamic_cast<NMatrix *>(view->nodeById(20).get());
    QVERIFY(matrix && matrix->isFieldMode());
    const auto sized = [&view](int id) {
        QList<SizeFixable *> parts;
        FWidget *own = controllerOf(view, id);
        if (auto *group = qobject_cast<FRadioGroup *>(own)) {
            parts << dynamic_cast<WButtonGroup *>(group->widget());
            for (WRadioButton *button : group->buttons())
                parts << button;
        } else if (auto *combo = qobject_cast<FComboBox *>(own)) {
            parts << combo->combo();
        } else if (own) {
            parts << dynamic_cast<WCheckBox *>(own->widget());
        }
        return parts;
    };
    const QList<SizeFixable *> field = sized(30);
    QList<SizeFixable *> cells = sized(100) + sized(101);
    QVERIFY(!field.isEmpty() && !cells.isEmpty());
    QVERIFY(!field.contains(nullptr) && !cells.contains(nullptr));
    for (SizeFixable *part : field)
        QTRY_VERIFY(part->fixedSize.isValid());
    for (SizeFixable *part : cells) {
        QTRY_VERIFY(part->widget->isVisible());
        QVERIFY2(!part->fixedSize.isValid(), qPrintable(QStringLiteral("%1 %2x%3")
                                                            .arg(part->widget->objectName())
                                                            .arg(part->fixedSize.width())
                                                            .arg(part->fixedSize.height())));
    }
    QVERIFY(StandInSession::stop(peer));
}

// The "dynamic" size policy: a FormField's combo box grows with a longer
// Item the runtime adds; a cell of a screen array shown as fields keeps the
// size it was shown with.
void TestChoiceSession::fieldModeComboCellKeepsItsSizeAsItemsCome()
{
    RuntimePeer peer(m_session.options(QStringLiteral("choices-1")));
    QPointer<View> view =
        StandInSession::start(peer,
                              fieldModeArray("{ComboBox %ID {{posX \"0\"}{posY \"0\"}{width \"3\"}"
                                             "{sizePolicy \"dynamic\"}} {" +
                                             twoItems(23) + "}}"),
                              41);
    QVERIFY(view);
    QPointer<FComboBox> cell = qobject_cast<FComboBox *>(controllerOf(view, 100));
    QPointer<FComboBox> field = qobject_cast<FComboBox *>(controllerOf(view, 30));
    QVERIFY(cell && field);
    QTRY_VERIFY(cell->combo()->isVisible() && field->combo()->isVisible());
    QTRY_COMPARE(cell->combo()->count(), 3);
    const int cellWidth = cell->combo()->sizeHint().width();
    const int fieldWidth = field->combo()->sizeHint().width();
    const QString longer = QStringLiteral("An entry much longer than the others");
    peer.send("om 2 {{an 21 Item 50 {{name \"c\"}{text \"" + longer.toLatin1() +
              "\"}} {}}{an 31 Item 51 {{name \"c\"}{text \"" + longer.toLatin1() + "\"}} {}}}\n");
    QTRY_VERIFY(cell && cell->combo() && cell->combo()->findText(longer) >= 0);
    QTRY_VERIFY(field && field->combo() && field->combo()->findText(longer) >= 0);
    QTRY_VERIFY(field->combo()->sizeHint().width() > fieldWidth);
    QCOMPARE(cell->combo()->sizeHint().width(), cellWidth);
    QVERIFY(StandInSession::stop(peer));
}

// A right click on the frame of a radio group beside its buttons: in a cell
// of a screen array shown as fields, the current one, it opens the field's
// menu as its first button would.
void TestChoiceSession::fieldModeRadioGroupFrameShowsTheFieldMenu()
{
    RuntimePeer peer(m_session.options(QStringLiteral("choices-1")));
    QByteArray tree = fieldModeArray("{RadioGroup %ID {{posX \"0\"}{posY \"0\"}{width \"8\"}"
                                     "{orientation \"horizontal\"}} {" +
                                     twoItems(23) + "}}");
    tree.replace("{focus \"40\"}", "{focus \"20\"}");
    QPointer<View> view = StandInSession::start(peer, tree, 41);
    QVERIFY(view);
    auto *cell = qobject_cast<FRadioGroup *>(controllerOf(view, 100));
    QVERIFY(cell);
    auto *frame = qobject_cast<WButtonGroup *>(cell->widget());
    QVERIFY(frame);
    QTRY_VERIFY(frame->isVisible());
    QTRY_VERIFY(cell->formElement()->focusRequested());
    QStringList entries;
    PopupWatcher watcher(QStringLiteral("ostrand_popup"), [&entries](QWidget *popup) {
        entries = PopupWatcher::describe(qobject_cast<QMenu *>(popup));
    });
    const QPoint corner(frame->width() - 1, frame->height() - 1);
    QContextMenuEvent event(QContextMenuEvent::Mouse, corner, frame->mapToGlobal(corner));
    QCoreApplication::sendEvent(frame, &event);
    QCOMPARE(watcher.seen, 1);
    QVERIFY2(entries.contains(QStringLiteral("Copy Field")), qPrintable(entries.join(u'|')));
    QVERIFY(StandInSession::stop(peer));
}

// A combo box of a display array shows the current-row colours while it is
// the current field; once the runtime moves the focus on, it shows its own
// colours again.
void TestChoiceSession::comboLeavesTheCurrentRowWithTheFocus()
{
    RuntimePeer peer(m_session.options(QStringLiteral("choices-1")));
    QPointer<View> view = StandInSession::start(
        peer,
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"6\"}} {{Window 1 "
        "{{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
        "{FormField 4 {{active \"1\"}{dialogType \"DisplayArray\"}{colName \"a\"}} "
        "{{Edit 5 {{posX \"0\"}{posY \"0\"}{width \"5\"}} {}}}}"
        "{FormField 6 {{active \"1\"}{dialogType \"DisplayArray\"}{colName \"b\"}"
        "{value \"a\"}} {{ComboBox 7 {{posX \"10\"}{posY \"0\"}{width \"8\"}} {" +
            twoItems(10) + "}}}}}}}}}}}}}\n",
        11);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(6));
    auto *combo = qobject_cast<FComboBox *>(controllerOf(view, 6));
    QVERIFY(combo);
    WComboBox *box = combo->combo();
    QTRY_COMPARE(box->currentText(), QStringLiteral("A"));
    const QColor highlighted = combo->defaultHighlightedTextColor();
    QTRY_VERIFY(combo->isCurrentMarked());
    QCOMPARE(box->palette().color(QPalette::Active, box->foregroundRole()), highlighted);
    peer.send("om 2 {{un 0 {{focus \"4\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    QTRY_VERIFY(!combo->isCurrentMarked());
    QVERIFY(box->palette().color(QPalette::Active, box->foregroundRole()) != highlighted);
    QVERIFY(StandInSession::stop(peer));
}

// A press on the line edit of an editable combo box that is not current asks
// for the focus at the character under the mouse, in the line edit's own
// coordinates.
void TestChoiceSession::comboPressAsksForTheCursorUnderTheMouse()
{
    RuntimePeer peer(m_session.options(QStringLiteral("choices-1")));
    QPointer<View> view = StandInSession::start(
        peer,
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {{Window 1 "
        "{{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
        "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} "
        "{{Edit 5 {{posX \"0\"}{posY \"0\"}{width \"5\"}} {}}}}"
        "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}"
        "{value \"iiiiiiiiiiiiiiii\"}} {{ComboBox 7 {{posX \"10\"}{posY \"0\"}{width \"20\"}"
        "{editable \"1\"}} {" +
            twoItems(10) + "}}}}}}}}}}}}}\n",
        11);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *combo = qobject_cast<FComboBox *>(controllerOf(view, 6));
    QVERIFY(combo);
    QTRY_VERIFY(combo->lineEdit());
    QLineEdit *edit = combo->lineEdit();
    QTRY_COMPARE(edit->text(), QStringLiteral("iiiiiiiiiiiiiiii"));
    QTRY_VERIFY(edit->isVisible());
    QTRY_VERIFY(!combo->isUpdatePending() && !combo->isDeferredUpdatePending());
    // A point whose character differs from that of the same point taken in
    // the combo box's coordinates.
    const QPoint offset = edit->mapTo(combo->combo(), QPoint(0, 0));
    QVERIFY(offset.x() > 0);
    int x = 0;
    while (x < edit->width() / 2 &&
           edit->cursorPositionAt(QPoint(x, 0)) == edit->cursorPositionAt(QPoint(x, 0) - offset))
        ++x;
    QVERIFY(x < edit->width() / 2);
    const QPoint pressed(x, edit->height() / 2);
    const int cursor = edit->cursorPositionAt(pressed);
    const qsizetype before = peer.received().size();
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, pressed);
    QTRY_COMPARE(peer.received().size(), before + 1);
    const QByteArray expected = "{ConfigureEvent 0{{idRef \"6\"}{ cursor \"" +
                                QByteArray::number(cursor) + "\"}{ cursor2 \"" +
                                QByteArray::number(cursor) + "\"}}}";
    QVERIFY2(peer.received().at(before).data.contains(expected),
             peer.received().at(before).data.constData());
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, pressed);
    QVERIFY(StandInSession::stop(peer));
}

// The suggestions are open under the field when the runtime makes the other
// field current: the list closes, and the field's line edit no longer
// completes; back in the field, it completes again.
void TestChoiceSession::completerLeavesWithTheField()
{
    RuntimePeer peer(m_session.options(QStringLiteral("choices-1")));
    QPointer<View> view = StandInSession::start(peer, completerAndPlainField, 41);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(20));
    FWidget *field = controllerOf(view, 20);
    QVERIFY(field && field->wLineEdit());
    WLineEdit *edit = field->wLineEdit();
    QTRY_VERIFY(edit->hasFocus());
    auto *completer = dynamic_cast<NCompleter *>(view->nodeById(22).get());
    QVERIFY(completer);
    QTRY_VERIFY(completer->completer());
    QCOMPARE(edit->completer(), completer->completer());
    const qsizetype before = peer.received().size();
    QTest::keyClicks(edit, QStringLiteral("pa"));
    QTRY_COMPARE(peer.received().size(), before + 1);
    peer.send("om 2 {{an 22 Item 30 {{text \"Paris\"}} {}} {an 22 Item 31 {{text \"Parma\"}} {}} "
              "{un 22 {{size \"2\"}}}}\n");
    QTRY_VERIFY(completer->isPopupVisible());

    peer.send("om 3 {{un 20 {{value \"pa\"}{cursor \"2\"}{cursor2 \"2\"}}} "
              "{un 0 {{focus \"40\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(40));
    QTRY_VERIFY(!view->isProcessing());
    QVERIFY(!completer->isPopupVisible());
    QCOMPARE(edit->completer(), nullptr);

    peer.send("om 4 {{un 0 {{focus \"20\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(20));
    QTRY_VERIFY(edit->completer());
    QCOMPARE(edit->completer(), completer->completer());
    QVERIFY(StandInSession::stop(peer));
}

MOX_TEST_MAIN(TestChoiceSession)
#include "tst_choicesession.moc"

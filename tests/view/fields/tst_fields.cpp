// Edit and Label fields as the runtime drives them: update batches to widget
// state, the style pseudo-state, typing under the field's rules, pictures,
// html labels and hostile values.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "fieldapp.h"
#include "typing.h"
#include "view/core/showscheduler.h"
#include "view/fields/fbuttonedit.h"
#include "view/fields/fdatetimeedit.h"
#include "view/fields/flabel.h"
#include "view/fields/nlabel.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wbuttoneditbutton.h"
#include "view/widget/wlabel.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>

namespace {

using Strings = QList<QString>;

// Records the lookups and answers from a table of (attribute, value).
struct StyleDouble
{
    // The installed function captures this, so the object must stay at its address while it is
    // installed. Tests create it before the FieldApp: the lookups made while the tree is built are
    // then answered, and the app is gone before the lookup is taken away.
    explicit StyleDouble(QHash<int, QString> values = {})
        : answers(std::move(values))
    {
        setFieldStyleLookup(
            [this](int attribute, const char *tag, const QString &classes, int state) {
                // One line for each lookup, its parts joined by single blanks. Empty classes
                // therefore leave two blanks in a row, as in "textColor Edit  17".
                lookups.append(QStringLiteral("%1 %2 %3 %4")
                                   .arg(StyleAttribute::name(attribute), QLatin1String(tag),
                                        classes, QString::number(state)));
                // An attribute without an entry gives a null string, so a double made without
                // answers just records.
                return answers.value(attribute);
            });
    }
    // Puts an empty function back; otherwise a later test would call into a destroyed object.
    ~StyleDouble() { setFieldStyleLookup({}); }
    QHash<int, QString> answers;
    QStringList lookups;
};

// Gives the field's line edit the keyboard focus in its shown window.
bool focusEdit(const FieldApp &app, QLineEdit *edit)
{
    // A wait that times out returns false, and the caller's QVERIFY reports it, so no keys are
    // typed at a widget without focus.
    if (!waitUntil([edit] { return edit->isVisible(); }))
        return false;
    // Focus given inside an inactive window takes effect when that window becomes active, so the
    // window is activated first.
    QApplication::setActiveWindow(edit->window());
    edit->setFocus(Qt::OtherFocusReason);
    if (!waitUntil([edit] { return edit->hasFocus(); }))
        return false;
    // Keys wait for the show pass that the window's showing asked for.
    const View *view = app.view();
    return waitUntil([view] { return !view->showScheduler()->isBusy(); });
}

// Builds the field as node 4 and its Edit as node 5; the update orders in the tests name these
// ids. Both arguments are pasted in as they are, as {name "value"} pairs, so braces and quotes in
// them must already be balanced and escaped.
QByteArray editField(const QByteArray &fieldAttributes, const QByteArray &editAttributes)
{
    return "{FormField 4 {{colName \"c\"}" + fieldAttributes + "} {{Edit 5 {" + editAttributes +
           "} {}}}}";
}

// Counts over everything sent so far, so within a test the number can only grow.
int actionEvents(const QStringList &sent, int actionId)
{
    // The closing quote belongs to the pattern: an event for action 90 is not counted for action
    // 9.
    const QString needle = QStringLiteral("{ActionEvent 0{{idRef \"%1\"}").arg(actionId);
    int count = 0;
    // One sent text can hold several events, so occurrences are counted, not texts.
    for (const QString &text : sent)
        count += int(text.count(needle));
    return count;
}

// Stands for the desktop: records what it is asked to open.
class LinkHandler : public QObject
{
    Q_OBJECT

public:
    // Holds what QUrl::toString gives, which may differ in spelling from the link that was
    // activated.
    QStringList opened;

public slots:
    void open(const QUrl &url) { opened << url.toString(); }
};

} // namespace

class TestFields : public QObject
{
    Q_OBJECT

private slots:
    void batch_data();
    void batch();
    void colours_data();
    void colours();
    void repeatedColourStepFollowsItsInputs();
    void styleLookupUsesDecorationAndState();
    void batchOrderAfterFontChange();
    void typing_data();
    void typing();
    void autoNextOnceWhenFull();
    void pasteIsFiltered_data();
    void pasteIsFiltered();
    void editOperations_data();
    void editOperations();
    void buttonSvgImages_data();
    void buttonSvgImages();
    void hugePasteIsTrimmedQuickly();
    void editPasteLeavesReadOnlyFieldsAlone();
    void movieOfAFieldThatIsNoImage();
    void focusByTabKeepsSelection();
    void picture_data();
    void picture();
    void picturePaste_data();
    void picturePaste();
    void decorationHandsHiddenToItsField();
    void standaloneAndDecorationLabels();
    void labelFieldShowsTheTextOfItsValuesItem();
    void labelDebugHighlights();
    void labelMenuOnEndedViewOnlyTraces();
    void htmlLabelOpensOnlyWebAndMailLinks();
    void fixedLabelSize();
    void labelMeasuresAsItsTextDocument_data();
    void labelMeasuresAsItsTextDocument();
    void labelFollowsTextAndFontChanges();
    void labelPaletteIsSetInOneStepToTheSameEnd();
    void labelPalettesFollowTheApplicationAndParentPalettes();
    void labelGetsItsTextControlBeforePainting();
    void removedWhileContextMenuRuns();
    void widgetDeletedBeforeController();
};

// The first three columns are pieces for editField and order; the other seven are the state the
// line edit and its controller must show afterwards.
void TestFields::batch_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QByteArray>("update");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("password");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<int>("pseudoState");

    // An active field of an Input dialog holding "abc". Rows that add nothing affecting input
    // expect it editable and in pseudo-state 17.
    const QByteArray input = "{active \"1\"}{dialogType \"Input\"}{value \"abc\"}";
    // Without a maxLength the line edit keeps its own default limit.
    const int left = Qt::AlignLeft;
    const int right = Qt::AlignRight;
    QTest::newRow("value, active input") << input << QByteArray() << QByteArray() << "abc" << false
                                         << 32767 << false << left << "" << 17;
    QTest::newRow("password") << input << QByteArray("{isPassword \"1\"}") << QByteArray() << "abc"
                              << true << 32767 << false << left << "" << 17;
    QTest::newRow("maxLength 5") << input << QByteArray("{maxLength \"5\"}") << QByteArray()
                                 << "abc" << false << 5 << false << left << "" << 17;
    // A limit that was sent but cannot be used gives 32000, not the 32767 of a field without
    // maxLength. The rows with -3 and with a number beyond int end at the same value.
    QTest::newRow("maxLength abc") << input << QByteArray("{maxLength \"abc\"}") << QByteArray()
                                   << "abc" << false << 32000 << false << left << "" << 17;
    QTest::newRow("maxLength -3") << input << QByteArray("{maxLength \"-3\"}") << QByteArray()
                                  << "abc" << false << 32000 << false << left << "" << 17;
    // A usable limit is taken as it is, even above the 32767 a line edit starts with.
    QTest::newRow("maxLength above the default limit")
        << input << QByteArray("{maxLength \"40000\"}") << QByteArray() << "abc" << false
        << 40000 << false << left << "" << 17;
    QTest::newRow("maxLength beyond int")
        << input << QByteArray("{maxLength \"99999999999\"}") << QByteArray() << "abc" << false
        << 32000 << false << left << "" << 17;
    QTest::newRow("noEntry in Input") << input + "{noEntry \"1\"}" << QByteArray() << QByteArray()
                                      << "abc" << false << 32767 << true << left << "" << 18;
    // The same noEntry that makes an Input field read-only has no such effect in a Construct
    // dialog. No value was sent, so the text is empty.
    QTest::newRow("noEntry in Construct")
        << QByteArray("{active \"1\"}{dialogType \"Construct\"}{noEntry \"1\"}") << QByteArray()
        << QByteArray() << "" << false << 32767 << false << left << "" << 81;
    // The placeholder is sent but expected to be empty: an inactive field does not show it.
    QTest::newRow("inactive") << QByteArray("{active \"0\"}{value \"x\"}")
                              << QByteArray("{placeholder \"type\"}") << QByteArray() << "x"
                              << false << 32767 << true << left << "" << 2;
    QTest::newRow("placeholder in Input")
        << input << QByteArray("{placeholder \"type\"}") << QByteArray() << "abc" << false << 32767
        << false << left << "type" << 17;
    // Being active is not enough for a placeholder. In a DisplayArray dialog the field is
    // read-only and shows none.
    QTest::newRow("placeholder not in DisplayArray")
        << QByteArray("{active \"1\"}{dialogType \"DisplayArray\"}")
        << QByteArray("{placeholder \"type\"}") << QByteArray() << "" << false << 32767 << true
        << left << "" << 33;
    QTest::newRow("justify right") << input << QByteArray("{justify \"right\"}") << QByteArray()
                                   << "abc" << false << 32767 << false << right << "" << 17;
    // Right alignment through an attribute of the field itself; the row above reaches the same
    // result through justify on the decoration.
    QTest::newRow("numAlign") << input + "{numAlign \"1\"}" << QByteArray() << QByteArray() << "abc"
                              << false << 32767 << false << right << "" << 17;
    // The value arrives in the first order and the limit in the second, yet the text must end up
    // cut: "hello" with a limit of 3 becomes "hel".
    QTest::newRow("update: value, password off, shorter limit")
        << input << QByteArray("{isPassword \"1\"}")
        << QByteArray("{un 4 {{value \"hello\"}}} {un 5 {{isPassword \"0\"}{maxLength \"3\"}}}")
        << "hel" << false << 3 << false << left << "" << 17;
    QTest::newRow("update: deactivated")
        << input << QByteArray() << QByteArray("{un 4 {{active \"0\"}}}") << "abc" << false << 32767
        << true << left << "" << 2;
    // Two orders in a row. Reactivation must not make the field editable, because noEntry still
    // holds: the end state is 18, the same as in the plain noEntry row.
    QTest::newRow("update: reactivated keeps own read-only")
        << input + "{noEntry \"1\"}" << QByteArray()
        << QByteArray("{un 4 {{active \"0\"}}} {un 4 {{active \"1\"}}}") << "abc" << false << 32767
        << true << left << "" << 18;
    // Nothing but the dialog type changes, and that alone turns the read-only field into an
    // editable one.
    QTest::newRow("update: Construct makes noEntry editable")
        << input + "{noEntry \"1\"}" << QByteArray()
        << QByteArray("{un 4 {{dialogType \"Construct\"}}}") << "abc" << false << 32767 << false
        << left << "" << 81;
}

// One tree and optional update orders; the widget shows the batch's result.
void TestFields::batch()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, edit);
    QFETCH(QByteArray, update);
    FieldApp app(editField(field, edit));
    // Rows without an update check the widget as first built; the others check that an existing
    // widget follows a change.
    if (!update.isEmpty())
        app.order(update);
    WLineEdit *line = app.edit(4);
    QVERIFY(line);
    // QTEST compares with the row's column of the given name, so the expected values need no
    // QFETCH.
    QTEST(line->text(), "text");
    QTEST(line->echoMode() == QLineEdit::Password, "password");
    QTEST(line->maxLength(), "maxLength");
    QTEST(line->isReadOnly(), "readOnly");
    // Just the horizontal part varies between rows; the vertical part is the same for all of them
    // and is checked at the end.
    QTEST(int(line->alignment() & Qt::AlignHorizontal_Mask), "alignment");
    QTEST(line->placeholderText(), "placeholder");
    QTEST(app.controller(4)->stylePseudoState(), "pseudoState");
    QCOMPARE(line->alignment() & Qt::AlignVertical_Mask, Qt::AlignVCenter);
}

void TestFields::colours_data()
{
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("background");
    QTest::addColumn<bool>("reverse");

    // The colours for "unchanged" are read from the running application, so the rows hold under
    // whichever palette the desktop supplies.
    const QString text = QApplication::palette().color(QPalette::Active, QPalette::Text).name();
    const QString base = QApplication::palette().color(QPalette::Active, QPalette::Base).name();
    QTest::newRow("white is no colour") << QByteArray("{color \"white\"}") << text << base << false;
    // The text shades darken green, yellow and cyan only.
    QTest::newRow("red stays red")
        << QByteArray("{color \"red\"}") << QColor(Qt::red).name() << base << false;
    QTest::newRow("green, darker")
        << QByteArray("{color \"green\"}") << QStringLiteral("#004000") << base << false;
    // With reverse the colour moves to the background and the text keeps the application's colour.
    // Red is already at full brightness, so lighter(150) takes away saturation instead and the
    // result is a paler red.
    QTest::newRow("red reverse: lighter background")
        << QByteArray("{color \"red\"}{reverse \"1\"}") << text
        << QColor(Qt::red).lighter(150).name() << true;
    // Making black lighter by a factor leaves it black, so the wanted background is a fixed grey,
    // not a computed shade.
    QTest::newRow("black reverse")
        << QByteArray("{color \"black\"}{reverse \"1\"}") << text << "#c0c0c0" << true;
}

void TestFields::colours()
{
    QFETCH(QByteArray, edit);
    FieldApp app(editField("{active \"1\"}{dialogType \"Input\"}", edit));
    WLineEdit *line = app.edit(4);
    QVERIFY(line);
    QTEST(line->palette().color(QPalette::Active, QPalette::Text).name(), "foreground");
    // The background is read through the widget's own background role, not through a fixed palette
    // role.
    QTEST(line->palette().color(QPalette::Active, line->backgroundRole()).name(), "background");
    QTEST(app.controller(4)->isReverse(), "reverse");
}

// A colour step with the last step's inputs, on the palettes it left, is
// skipped; colours changed from outside, a new application palette and a new
// colour attribute each give a full step again, on the current field too.
void TestFields::repeatedColourStepFollowsItsInputs()
{
    // The first run has an empty root and the second puts the focus on node 4, which makes it the
    // current field.
    for (const QByteArray &root : {QByteArray(), QByteArray("{focus \"4\"}")}) {
        FieldApp app(
            editField("{active \"1\"}{dialogType \"Input\"}", "{color \"red\"}{reverse \"1\"}"),
            root);
        WLineEdit *line = app.edit(4);
        QVERIFY(line);
        // The palette after building is the reference for the rest of the loop: skipped and
        // repeated steps alike have to end here.
        const QPalette built = line->palette();
        const bool filled = line->autoFillBackground();
        // Comparing palettes looks at the colours and not at the resolve mask, which records the
        // roles set explicitly and not inherited. Two equal palettes with different masks would
        // react differently to a later change of the parent, so the mask is compared as well.
        const auto keeps = [line](const QPalette &expected) {
            return line->palette() == expected &&
                   line->palette().resolveMask() == expected.resolveMask();
        };
        const QString lighter = QColor(Qt::red).lighter(150).name();
        QCOMPARE(built.color(QPalette::Active, line->backgroundRole()).name(), lighter);

        // Nothing has changed since the tree was built, so this step may be skipped, and the
        // palette must be the same either way.
        app.node(4)->applyStyle(nullptr);
        QVERIFY(keeps(built));

        // Text and background are overwritten from outside while the field's own attributes stay
        // the same. A skip decided by the attributes alone would leave magenta on cyan.
        QPalette foreign = line->palette();
        foreign.setColor(QPalette::Text, Qt::magenta);
        foreign.setColor(line->backgroundRole(), Qt::cyan);
        line->setPalette(foreign);
        app.node(4)->applyStyle(nullptr);
        QVERIFY(keeps(built));
        // The palette still matches here and just the fill flag is wrong, so comparing palettes is
        // not enough to decide on a skip.
        line->setAutoFillBackground(!filled);
        app.node(4)->applyStyle(nullptr);
        QCOMPARE(line->autoFillBackground(), filled);

        // The reverse colour's text is the application's.
        const QPalette application = QApplication::palette();
        QPalette changed = application;
        changed.setColor(QPalette::Text, Qt::darkGreen);
        QApplication::setPalette(changed);
        app.node(4)->applyStyle(nullptr);
        // Read into a variable before the application palette is put back, because a failing
        // QCOMPARE leaves the function at once and would hand the changed palette to the tests
        // that follow.
        const QString text = line->palette().color(QPalette::Active, QPalette::Text).name();
        QApplication::setPalette(application);
        QCOMPARE(text, QColor(Qt::darkGreen).name());
        app.node(4)->applyStyle(nullptr);
        QVERIFY(keeps(built));

        // Through blue and back to red by update orders: the second change must restore the first
        // palette exactly, mask included.
        app.order("{un 5 {{color \"blue\"}}}");
        QCOMPARE(line->palette().color(QPalette::Active, line->backgroundRole()).name(),
                 QColor(Qt::blue).lighter(150).name());
        app.order("{un 5 {{color \"red\"}}}");
        QVERIFY(keeps(built));
    }
}

// Lookups name the decoration's tag and classes; the current field adds 128.
void TestFields::styleLookupUsesDecorationAndState()
{
    // No answers are given, so the double serves as a log of what the fields ask.
    StyleDouble styles;
    FieldApp app(editField("{active \"1\"}{dialogType \"Input\"}", "{style \"big red\"}") +
                     "{FormField 6 {{active \"1\"}{dialogType \"Input\"}} {{Edit 7 {} {}}}}",
                 "{focus \"4\"}");
    // The focus attribute takes effect with a delay, and the state in the lookups depends on which
    // node is current, so wait for it first.
    QTRY_VERIFY(app.view()->currentNode() == app.node(4));
    // Building the two fields has already logged lookups. After clearing, index 0 is the first
    // lookup of the call below.
    styles.lookups.clear();
    app.controller(4)->applyStyleColors();
    // 145 is the 17 of an active Input field plus 128 for the current field.
    QCOMPARE(styles.lookups.value(0), QStringLiteral("textColor Edit big red 145"));
    app.controller(6)->applyStyleColors();
    // Index 3 is the first lookup of the second call, as the first call logs three. If
    // applyStyleColors asks for more or fewer attributes, this index has to move. Field 6 has no
    // classes and is not current, hence the two blanks and the plain 17.
    QCOMPARE(styles.lookups.value(3), QStringLiteral("textColor Edit  17"));
}

// A font attribute of the decoration is applied once, at the end of the
// batch, after the value.
void TestFields::batchOrderAfterFontChange()
{
    FieldApp app(editField("{active \"1\"}{dialogType \"Input\"}", QByteArray()));
    WLineEdit *line = app.edit(4);
    QVERIFY(line);
    // Rules out a font that is bold from the start, which would make the check after the order
    // meaningless.
    QVERIFY(!line->font().bold());
    // The decoration's font order stands before the field's value order in one call, and both have
    // to have arrived when the call returns.
    app.order("{un 5 {{bold \"1\"}}} {un 4 {{value \"v\"}}}");
    QVERIFY(line->font().bold());
    QCOMPARE(line->text(), QStringLiteral("v"));
}

// The edit, root and encoding columns set the rules, and typed is sent to the line edit as keys. A
// character that breaks a rule is missing from want.
void TestFields::typing_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QByteArray>("root");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<bool>("insertMode");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("want");

    const QByteArray input = "{active \"1\"}{dialogType \"Input\"}";
    // Each é takes two bytes in UTF-8. Two of them use 4 of the 5 bytes and the third would need
    // 6, so it is refused whole, not cut in half.
    QTest::newRow("maxLength 5 counts UTF-8 bytes")
        << input << QByteArray("{maxLength \"5\"}") << QByteArray() << QByteArray("UTF-8") << true
        << 0 << QStringLiteral("\u00e9\u00e9\u00e9") << QStringLiteral("\u00e9\u00e9");
    // With charLengthSemantics set on the root the same limit counts characters: five fit, and the
    // sixth is refused.
    QTest::newRow("maxLength 5 counts characters")
        << input << QByteArray("{maxLength \"5\"}") << QByteArray("{charLengthSemantics \"1\"}")
        << QByteArray("UTF-8") << true << 0
        << QStringLiteral("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9")
        << QStringLiteral("\u00e9\u00e9\u00e9\u00e9\u00e9");
    QTest::newRow("maxLength 0 is no limit")
        << input << QByteArray("{maxLength \"0\"}") << QByteArray() << QByteArray("UTF-8") << true
        << 0 << QStringLiteral("abcdefgh") << QStringLiteral("abcdefgh");
    // QString::toUpper turns ß into "SS", which would lengthen the text. The field must keep it as
    // one character while raising its neighbours.
    QTest::newRow("shift up keeps sharp s")
        << input << QByteArray("{shift \"up\"}") << QByteArray() << QByteArray("UTF-8") << true << 0
        << QStringLiteral("a\u00dfb") << QStringLiteral("A\u00dfB");
    QTest::newRow("shift down") << input << QByteArray("{shift \"down\"}") << QByteArray()
                                << QByteArray("UTF-8") << true << 0 << QStringLiteral("AbC")
                                << QStringLiteral("abc");
    // A double-width character takes two columns, so two of them fill the four and the third is
    // refused.
    QTest::newRow("double width in a CHAR(4) of 4 columns")
        << input + "{varType \"CHAR(4)\"}" << QByteArray("{gridWidth \"4\"}") << QByteArray()
        << QByteArray("UTF-8") << true << 0 << QStringLiteral("\u4e2d\u6587\u5b57")
        << QStringLiteral("\u4e2d\u6587");
    // The same field and text in a Construct dialog: the column limit does not apply and the three
    // characters go in.
    QTest::newRow("width limit only in Input dialogs")
        << QByteArray("{active \"1\"}{dialogType \"Construct\"}{varType \"CHAR(4)\"}")
        << QByteArray("{gridWidth \"4\"}") << QByteArray() << QByteArray("UTF-8") << true << 0
        << QStringLiteral("\u4e2d\u6587\u5b57") << QStringLiteral("\u4e2d\u6587\u5b57");
    // In overwrite mode the character at the cursor is replaced: "x" typed at position 0 of "abc"
    // gives "xbc". The next row types the same in insert mode.
    QTest::newRow("overwrite mode replaces")
        << input + "{value \"abc\"}" << QByteArray() << QByteArray() << QByteArray("UTF-8") << false
        << 0 << QStringLiteral("x") << QStringLiteral("xbc");
    QTest::newRow("insert mode inserts")
        << input + "{value \"abc\"}" << QByteArray() << QByteArray() << QByteArray("UTF-8") << true
        << 0 << QStringLiteral("x") << QStringLiteral("xabc");
    // The en dash has no place in Latin-1, so a plain hyphen is stored for it and the character is
    // not refused.
    QTest::newRow("Latin-1: typographic dash becomes ASCII")
        << input << QByteArray() << QByteArray() << QByteArray("ISO-8859-1") << true << 0
        << QStringLiteral("a\u2013b") << QStringLiteral("a-b");
    QTest::newRow("read-only takes nothing")
        << input + "{noEntry \"1\"}{value \"abc\"}" << QByteArray() << QByteArray()
        << QByteArray("UTF-8") << true << 0 << QStringLiteral("x") << QStringLiteral("abc");
}

void TestFields::typing()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, edit);
    QFETCH(QByteArray, root);
    QFETCH(QByteArray, encoding);
    QFETCH(bool, insertMode);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    // The focus attribute is added to the row's root attributes, so the field under test is the
    // current one in each row.
    FieldApp app(editField(field, edit), root + "{focus \"4\"}", encoding);
    WLineEdit *line = app.edit(4);
    QVERIFY(line);
    QVERIFY(focusEdit(app, line));
    // Insert mode is a property of the view, not of the line edit, so it is set there for each
    // row.
    app.view()->setInsertMode(insertMode);
    line->setCursorPosition(cursor);
    type(line, typed);
    QTEST(line->text(), "want");
}

void TestFields::autoNextOnceWhenFull()
{
    // Moving on is seen from outside as an ActionEvent for this action. Its id 9 is what
    // actionEvents looks for in the sent texts.
    const QByteArray next = "{Action 9 {{name \"nextfield\"}{active \"1\"}} {}}";
    FieldApp app(
        editField("{active \"1\"}{dialogType \"Input\"}", "{maxLength \"3\"}{autoNext \"1\"}"),
        "{focus \"4\"}", "UTF-8", next);
    WLineEdit *line = app.edit(4);
    QVERIFY(line);
    QVERIFY(focusEdit(app, line));

    // In the middle: no move.
    type(line, QStringLiteral("ac"));
    // Typing "b" between "a" and "c" fills the field to its three characters but leaves the cursor
    // at 2, not at the end. Being full is therefore not enough to move on.
    line->setCursorPosition(1);
    type(line, QStringLiteral("b"));
    QCOMPARE(line->text(), QStringLiteral("abc"));
    // Runs the pending events, so a move that was only queued would already be counted on the next
    // line.
    QTest::qWait(0);
    QCOMPARE(actionEvents(app.sentTexts(), 9), 0);

    // Pasting to full: no move either.
    line->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
    line->pasteClipboard();
    QCOMPARE(line->text(), QStringLiteral("xyz"));
    QTest::qWait(0);
    QCOMPARE(actionEvents(app.sentTexts(), 9), 0);

    // Typing the third character at the end: one move.
    line->clear();
    type(line, QStringLiteral("ab"));
    // Two of three characters: the cursor is at the end, but the field is not full yet.
    QCOMPARE(actionEvents(app.sentTexts(), 9), 0);
    type(line, QStringLiteral("c"));
    QTRY_COMPARE(actionEvents(app.sentTexts(), 9), 1);
    // Waits on after the first event has been seen. A second, late one would otherwise go
    // unnoticed.
    QTest::qWait(20);
    QCOMPARE(actionEvents(app.sentTexts(), 9), 1);
}

void TestFields::pasteIsFiltered_data()
{
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("want");

    QTest::newRow("CR and LF dropped")
        << QByteArray() << QStringLiteral("a\r\nb") << QStringLiteral("ab");
    QTest::newRow("trimmed to maxLength")
        << QByteArray("{maxLength \"4\"}") << QStringLiteral("abcdef") << QStringLiteral("abcd");
    // Counted in UTF-8 bytes: two é fill the limit of 4, so the third is dropped although the text
    // has only three characters.
    QTest::newRow("trimmed in bytes")
        << QByteArray("{maxLength \"4\"}") << QStringLiteral("\u00e9\u00e9\u00e9")
        << QStringLiteral("\u00e9\u00e9");
    QTest::newRow("shift up") << QByteArray("{shift \"up\"}") << QStringLiteral("ab")
                              << QStringLiteral("AB");
    // The filter leaves nothing to insert, yet the paste still has to be counted.
    QTest::newRow("only line breaks")
        << QByteArray("{maxLength \"4\"}") << QStringLiteral("\r\n") << QString();
}

void TestFields::pasteIsFiltered()
{
    QFETCH(QByteArray, edit);
    QFETCH(QString, clip);
    FieldApp app(editField("{active \"1\"}{dialogType \"Input\"}", edit), "{focus \"4\"}");
    WLineEdit *line = app.edit(4);
    QVERIFY(line);
    QGuiApplication::clipboard()->setText(clip);
    line->pasteClipboard();
    QTEST(line->text(), "want");
    // One paste counts once, however much of the clipboard text the filter removed, even where
    // nothing is left.
    QCOMPARE(line->pasteCount(), 1);
}

// The Paste of the editor actions on a read-only field pastes nothing, and
// so takes no value of a multi-value paste either.
void TestFields::editPasteLeavesReadOnlyFieldsAlone()
{
    FieldApp app(
        editField("{active \"1\"}{dialogType \"DisplayArray\"}{value \"kept\"}", QByteArray()),
        "{focus \"4\"}");
    WLineEdit *line = app.edit(4);
    QVERIFY(line);
    // Confirms the starting point: in a DisplayArray dialog the field is read-only although it is
    // active.
    QVERIFY(line->isReadOnly());
    // The clipboard holds something that differs from the value, so a paste that went through
    // would be visible in the text.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    app.controller(4)->editPaste();
    QCOMPARE(line->pasteCount(), 0);
    QCOMPARE(line->text(), QStringLiteral("kept"));
}

// A movie for a field whose decoration is no Image shows its first frame as
// the field's picture: here on the button of a ButtonEdit.
void TestFields::movieOfAFieldThatIsNoImage()
{
    // The field is node 4 and its ButtonEdit node 5. The movie is set on the field and the picture
    // is looked for on the button.
    FieldApp app("{FormField 4 {{colName \"b\"}{active \"1\"}{dialogType \"Input\"}} "
                 "{{ButtonEdit 5 {} {}}}}");
    auto *controller = qobject_cast<FButtonEdit *>(app.controller(4));
    QVERIFY(controller && controller->button());
    // A single still picture, saved as PNG in memory, is enough where just the first frame is
    // shown.
    QImage frame(8, 8, QImage::Format_ARGB32);
    frame.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    // Stops here if no PNG can be written; without it an empty icon would say nothing about the
    // field.
    QVERIFY(buffer.open(QIODevice::WriteOnly) && frame.save(&buffer, "PNG"));
    // Goes to the field node and not to the decoration: the field has to pass the frame on to
    // whatever its decoration can show it on.
    app.node(4)->setMovie(data, QStringLiteral("spin.png"), false, Node::PIXMAPTYPEFOUND);
    QVERIFY(!controller->button()->icon().isNull());
}

void TestFields::editOperations_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("pastes");
    QTest::addColumn<int>("cuts");

    const QByteArray active("{active \"1\"}{dialogType \"Input\"}{value \"abc\"}");
    const QByteArray inactive("{active \"0\"}{dialogType \"Input\"}{value \"abc\"}");
    // The cursor is put after the last character, so "clip" is appended to "abc".
    QTest::newRow("paste") << active << "paste"
                           << "abcclip"
                           << "clip" << 1 << 0;
    // An inactive field is read-only: text and clipboard stay as they were and no paste is
    // counted.
    QTest::newRow("paste into a read-only field: nothing") << inactive << "paste"
                                                           << "abc"
                                                           << "clip" << 0 << 0;
    QTest::newRow("cut") << active << "cut"
                         << ""
                         << "abc" << 0 << 1;
    QTest::newRow("copy") << active << "copy"
                          << "abc"
                          << "abc" << 0 << 0;
    // Copying does not change the field, so it has to work on an inactive one too.
    QTest::newRow("copy to clipboard: the line edit's text") << inactive << "copyToClipboard"
                                                             << "abc"
                                                             << "abc" << 0 << 0;
}

// The base edit operations work on the line edit.
void TestFields::editOperations()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, operation);
    FieldApp app(editField(field, QByteArray()), "{focus \"4\"}");
    FWidget *controller = app.controller(4);
    WLineEdit *line = app.edit(4);
    QVERIFY(controller && line);
    QCOMPARE(line->text(), QStringLiteral("abc"));
    // Copy and cut start from "before", which they must replace by "abc". A call that did nothing
    // would leave it there and fail the row.
    if (operation == QLatin1String("copy") || operation == QLatin1String("cut"))
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    else
        QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    line->setCursorPosition(3);
    // Paste runs without a selection, since it would replace the selected text and give "clip",
    // not "abcclip".
    if (operation != QLatin1String("paste"))
        line->selectAll();
    if (operation == QLatin1String("paste"))
        controller->editPaste();
    else if (operation == QLatin1String("cut"))
        controller->editCut();
    else if (operation == QLatin1String("copy"))
        controller->editCopy();
    else
        controller->copyToClipboard();
    QTEST(line->text(), "text");
    QTEST(QGuiApplication::clipboard()->text(), "clipboard");
    QTEST(line->pasteCount(), "pastes");
    QTEST(line->cutCount(), "cuts");
}

// Two kinds of button, each with and without the clean-up flag. The flag decides whether the
// picture may change.
void TestFields::buttonSvgImages_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<bool>("cleanup");
    const QByteArray buttonEdit(
        "{FormField 4 {{colName \"c\"}{active \"1\"}{dialogType \"Input\"}} "
        "{{ButtonEdit 5 {{width \"10\"}} {}}}}");
    const QByteArray dateEdit("{FormField 4 {{colName \"c\"}{active \"1\"}{dialogType \"Input\"}"
                              "{varType \"DATE\"}} {{DateEdit 5 {{width \"10\"}} {}}}}");
    QTest::newRow("button edit") << buttonEdit << false;
    QTest::newRow("button edit: a clean-up leaves the picture") << buttonEdit << true;
    QTest::newRow("calendar") << dateEdit << false;
    QTest::newRow("calendar: a clean-up leaves the picture") << dateEdit << true;
}

// The SVG of a field's button: named and described for test automation,
// shown unless the image cache is only cleaning up, and the button is at
// least as tall as it wants to be.
void TestFields::buttonSvgImages()
{
    QFETCH(QByteArray, field);
    QFETCH(bool, cleanup);
    View::setQaFlag(true);
    // The flag is static, so it outlives this test. The guard turns it off again even when a
    // failed check leaves the function early.
    const auto restore = qScopeGuard([] { View::setQaFlag(false); });
    FieldApp app(field);
    app.view()->setQaChecks(true);
    FWidget *controller = app.controller(4);
    WButtonEditButton *button = nullptr;
    // The two controllers are reached through different classes, so both casts are tried. If
    // neither fits, the pointer stays null and the next check reports it.
    if (auto *edit = qobject_cast<FButtonEdit *>(controller))
        button = edit->button();
    else if (auto *date = qobject_cast<FDateTimeEdit *>(controller))
        button = date->button();
    QVERIFY(button);
    PixMapFactory *factory = app.view()->pixMapFactory();
    // Outside a request the description names no node.
    QVERIFY2(factory->qaImageDescription(QStringLiteral("pic.svg"))
                 .startsWith(QLatin1String("{ \"node\":\"NULL:-1\", \"path\":\"\", ")),
             qPrintable(factory->qaImageDescription(QStringLiteral("pic.svg"))));
    // A request in a View with its checks on puts the factory in QA mode.
    factory->requestPixmap(app.node(4), QStringLiteral("pic.svg"), false, false);
    // Set to zero so that the height found later can be traced to the SVG and not to the button's
    // construction.
    button->setMinimumHeight(0);
    // An icon's cache key changes when other content is set, so comparing keys tells whether the
    // icon was replaced without comparing pictures.
    const qint64 before = button->icon().cacheKey();
    // The request is filled in by hand and passed to the slot together with the SVG text, so the
    // result does not wait for pic.svg to be loaded from anywhere.
    PixMapData request;
    request.node = app.node(4);
    request.node->flags().imageChanged = true;
    request.path = QStringLiteral("pic.svg");
    request.cacheInfo = cleanup ? PixMapData::CLEANUP : PixMapData::NONE;
    factory->updateSVG_slot(request,
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                            "<rect width=\"4\" height=\"4\" fill=\"blue\"/></svg>");
    // Name and description are updated in both cases, also during a clean-up; just the visible
    // parts below depend on the flag.
    QVERIFY2(button->imageName().contains(QLatin1String("pic.svg")),
             qPrintable(button->imageName()));
    const QString cacheInfo = cleanup ? QStringLiteral("\"cacheInfo\":\"CLEANUP\"")
                                      : QStringLiteral("\"cacheInfo\":\"NONE\"");
    QVERIFY2(button->pixMapDataStr().contains(cacheInfo), qPrintable(button->pixMapDataStr()));
    // During a clean-up the icon must be the very same one and the height must stay at zero.
    // Otherwise there is a new icon, and the minimum height grows to what the button asks for.
    if (cleanup) {
        QCOMPARE(button->icon().cacheKey(), before);
        QCOMPARE(button->minimumHeight(), 0);
    } else {
        QVERIFY(button->icon().cacheKey() != before);
        QCOMPARE(button->minimumHeight(), button->sizeHint().height());
    }
}

void TestFields::hugePasteIsTrimmedQuickly()
{
    FieldApp app(editField("{active \"1\"}{dialogType \"Input\"}", "{maxLength \"10\"}"),
                 "{focus \"4\"}");
    WLineEdit *line = app.edit(4);
    QVERIFY(line);
    // About a million characters against a limit of ten, given straight to the filter without the
    // clipboard. No time is measured: slow trimming would show as a test that hardly ends.
    line->insertFiltered(QString(1024 * 1024, QLatin1Char('x')));
    QCOMPARE(line->text(), QString(10, QLatin1Char('x')));
}

// Tabbing in never selects the whole text; the selection of the last
// focus-out comes back.
void TestFields::focusByTabKeepsSelection()
{
    // The second field exists just to take the focus away from the first.
    FieldApp app(editField("{active \"1\"}{dialogType \"Input\"}{value \"hello\"}", QByteArray()) +
                 "{FormField 6 {{active \"1\"}{dialogType \"Input\"}} {{Edit 7 {} {}}}}");
    WLineEdit *line = app.edit(4);
    QVERIFY(line);
    QVERIFY(focusEdit(app, line));
    // Start 1 and length 2 select "el" in "hello".
    line->setSelection(1, 2);
    app.edit(6)->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(!line->hasFocus());
    // The reason matters: QLineEdit itself selects the whole text when Tab brings it the focus and
    // nothing is selected.
    line->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(line->hasFocus());
    QCOMPARE(line->selectedText(), QStringLiteral("el"));
    // The second round leaves without a selection. This is the case where the line edit's own
    // behaviour would select everything on return.
    line->deselect();
    app.edit(6)->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(!line->hasFocus());
    line->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(line->hasFocus());
    QVERIFY(!line->hasSelectedText());
}

void TestFields::picture_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("value");
    // Steps: a text is typed; "<" Left, ">" Right, "B" Backspace, "D"
    // Delete, "H" Home, "E" End, "@n" puts the block cursor on cell n.
    QTest::addColumn<Strings>("steps");
    QTest::addColumn<QString>("want");
    QTest::addColumn<int>("cursor");

    const QString date = QStringLiteral("##/##");
    // The # cells of the picture show as blanks and the slash as itself, so an empty field reads "
    // /  " with the cursor on cell 0.
    QTest::newRow("empty shows the template")
        << date << QByteArray() << QString() << Strings{} << QStringLiteral("  /  ") << 0;
    // 1 and 2 fill cells 0 and 1, the cursor steps over the slash at 2, and 3 and 4 fill cells 3
    // and 4. It ends at 5, after the last cell.
    QTest::newRow("digits fill the cells")
        << date << QByteArray() << QString() << Strings{QStringLiteral("1234")}
        << QStringLiteral("12/34") << 5;
    // The x is refused without moving the cursor, which stays on cell 1 where the digit was
    // expected.
    QTest::newRow("letter on a digit cell")
        << date << QByteArray() << QString() << Strings{QStringLiteral("1"), QStringLiteral("x")}
        << QStringLiteral("1 /  ") << 1;
    // Cell 2 holds the slash, so the 5 goes into the next free cell, 3, and the cursor moves on to
    // 4.
    QTest::newRow("typing on a literal goes on")
        << date << QByteArray() << QString() << Strings{QStringLiteral("@2"), QStringLiteral("5")}
        << QStringLiteral("  /5 ") << 4;
    // Going back from cell 3 steps over the slash and blanks the 2 in cell 1. The slash itself is
    // not removed.
    QTest::newRow("backspace from the cell after the slash")
        << date << QByteArray() << QStringLiteral("12/34")
        << Strings{QStringLiteral("@3"), QStringLiteral("B")} << QStringLiteral("1 /34") << 1;
    // The cell is blanked in place: 2/34 does not move to the left as it would in a plain line
    // edit.
    QTest::newRow("delete restores the cell")
        << date << QByteArray() << QStringLiteral("12/34")
        << Strings{QStringLiteral("@0"), QStringLiteral("D")} << QStringLiteral(" 2/34") << 0;
    // Without a selection (no block cursor) Delete restores no cell; the
    // cursor goes to the placeholder at or after it.
    QTest::newRow("delete without a selection")
        << date << QByteArray() << QStringLiteral("12/34")
        << Strings{QStringLiteral("#1"), QStringLiteral("D")} << QStringLiteral("12/34") << 1;
    // Position 2 is the slash, so the cursor goes on to the next placeholder at 3, and the text
    // stays as it is.
    QTest::newRow("delete without a selection on a literal")
        << date << QByteArray() << QStringLiteral("12/34")
        << Strings{QStringLiteral("#2"), QStringLiteral("D")} << QStringLiteral("12/34") << 3;
    // The euro sign is one character but three bytes in UTF-8. Position 3 has to hit the digit
    // after it, so "12€34" becomes "12€ 4".
    QTest::newRow("delete after a multi-byte literal")
        << QStringLiteral("##\u20ac##") << QByteArray() << QStringLiteral("12\u20ac34")
        << Strings{QStringLiteral("@3"), QStringLiteral("D")} << QStringLiteral("12\u20ac 4") << 3;
    QTest::newRow("right skips literals")
        << date << QByteArray() << QString() << Strings{QStringLiteral("@1"), QStringLiteral(">")}
        << QStringLiteral("  /  ") << 3;
    QTest::newRow("left skips literals")
        << date << QByteArray() << QString() << Strings{QStringLiteral("@3"), QStringLiteral("<")}
        << QStringLiteral("  /  ") << 1;
    // Home goes to position 0 even though a literal stands there, unlike Left and Right, which
    // step over literals.
    QTest::newRow("home on position 0")
        << QStringLiteral("/##") << QByteArray() << QString()
        << Strings{QStringLiteral("@2"), QStringLiteral("H")} << QStringLiteral("/  ") << 0;
    // End goes behind the last cell, to 5, and not to the last cell itself.
    QTest::newRow("end after the text")
        << date << QByteArray() << QString() << Strings{QStringLiteral("E")}
        << QStringLiteral("  /  ") << 5;
    QTest::newRow("CJK refused") << QStringLiteral("XX") << QByteArray() << QString()
                                 << Strings{QStringLiteral("\u4e2d")} << QStringLiteral("  ") << 0;
    // The 1 is refused on the letter cell, so b takes cell 0 and 2 takes the digit cell after it.
    QTest::newRow("letters only on A cells")
        << QStringLiteral("A#") << QByteArray() << QString()
        << Strings{QStringLiteral("1"), QStringLiteral("b2")} << QStringLiteral("b2") << 2;
    QTest::newRow("shift up in a picture")
        << QStringLiteral("AA") << QByteArray("{shift \"up\"}") << QString()
        << Strings{QStringLiteral("ab")} << QStringLiteral("AB") << 2;
    // Positions are characters even when a literal takes several bytes.
    QTest::newRow("multi-byte literal")
        << QStringLiteral("##\u20ac##") << QByteArray() << QString()
        << Strings{QStringLiteral("1234")} << QStringLiteral("12\u20ac34") << 5;
    // A picture without a cell to type in: neither the digit nor Backspace changes the text, and
    // the cursor stays at 0.
    QTest::newRow("literals only")
        << QStringLiteral("--") << QByteArray() << QString()
        << Strings{QStringLiteral("1"), QStringLiteral("B")} << QStringLiteral("--") << 0;
    // The value does not fit the template and has no slash. It is shown as it came, and typing
    // replaces just the first character.
    QTest::newRow("value longer than the picture")
        << date << QByteArray() << QStringLiteral("123456")
        << Strings{QStringLiteral("@0"), QStringLiteral("9")} << QStringLiteral("923456") << 1;
}

// Plays the steps of a row one by one on a focused field and compares the text and cursor left at
// the end.
void TestFields::picture()
{
    QFETCH(QString, picture);
    QFETCH(QByteArray, edit);
    QFETCH(QString, value);
    QFETCH(Strings, steps);
    // The value goes into the order between quotes without escaping, so the rows must not contain
    // quotes or braces.
    const QByteArray field =
        "{active \"1\"}{dialogType \"Input\"}{value \"" + value.toUtf8() + "\"}";
    FieldApp app(editField(field, "{picture \"" + picture.toUtf8() + "\"}" + edit),
                 "{focus \"4\"}");
    WLineEdit *line = app.edit(4);
    QVERIFY(line);
    QVERIFY(focusEdit(app, line));
    // Taking the focus may have moved the cursor; the steps of each row count from position 0.
    line->setCursorPosition(0);
    // The press is sent straight to the line edit and handled before sendEvent returns, so the
    // next step already sees its effect.
    const auto key = [line](int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(line, &press);
    };
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1Char('@'))) {
            line->setPictureCursor(step.mid(1).toInt(), 1);
        } else if (step.startsWith(QLatin1Char('#'))) {
            // "#n" is the counterpart of "@n": a bare cursor at n without a selected cell, which
            // Delete treats differently.
            line->deselect();
            line->setCursorPosition(step.mid(1).toInt());
        } else if (step == QLatin1String("<"))
            key(Qt::Key_Left);
        else if (step == QLatin1String(">"))
            key(Qt::Key_Right);
        else if (step == QLatin1String("B"))
            key(Qt::Key_Backspace);
        else if (step == QLatin1String("D"))
            key(Qt::Key_Delete);
        else if (step == QLatin1String("H"))
            key(Qt::Key_Home);
        else if (step == QLatin1String("E"))
            key(Qt::Key_End);
        else
            type(line, step);
    }
    QTEST(line->text(), "want");
    // The block cursor is a one-cell selection, and cursorPosition may give its far end. The start
    // of the selection is the cell meant by the column.
    const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    QTEST(start, "cursor");
}

// The cursor column counts as in picture(): the selected cell if there is one, else the position.
void TestFields::picturePaste_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("want");
    QTest::addColumn<int>("cursor");

    // The slash in the clipboard falls on the slash of the picture and is taken there. After a
    // paste that fills the field the cursor is on the last cell, 4, whereas typing the same digits
    // leaves it at 5.
    QTest::newRow("separator accepted") << QStringLiteral("12/34") << QStringLiteral("12/34") << 4;
    // Pasting ends at the first refused character: the 34 behind the x is not tried on the later
    // cells.
    QTest::newRow("stops at a refused letter")
        << QStringLiteral("1x34") << QStringLiteral("1 /  ") << 1;
    // Without a slash in the clipboard the digits still go around the literal and fill the same
    // cells.
    QTest::newRow("digits skip the literal")
        << QStringLiteral("1234") << QStringLiteral("12/34") << 4;
    QTest::newRow("empty") << QString() << QStringLiteral("  /  ") << 0;
    QTest::newRow("longer than the picture")
        << QStringLiteral("123456789") << QStringLiteral("12/34") << 4;
}

void TestFields::picturePaste()
{
    QFETCH(QString, clip);
    FieldApp app(editField("{active \"1\"}{dialogType \"Input\"}", "{picture \"##/##\"}"),
                 "{focus \"4\"}");
    WLineEdit *line = app.edit(4);
    QVERIFY(line);
    QVERIFY(focusEdit(app, line));
    line->setCursorPosition(0);
    line->insertFiltered(clip);
    QTEST(line->text(), "want");
    const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    QTEST(start, "cursor");
}

// An update order that hides the decoration hides the whole field.
void TestFields::decorationHandsHiddenToItsField()
{
    FieldApp app(editField("{active \"1\"}{dialogType \"Input\"}", QByteArray()));
    WLineEdit *line = app.edit(4);
    QVERIFY(line);
    // Waits until the widget is really shown. Otherwise the check after the hiding order could
    // pass because the window had not come up yet.
    QTRY_VERIFY(line->isVisible());
    app.order("{un 5 {{hidden \"1\"}}}");
    QTRY_VERIFY(!line->isVisible());
    // The way back is checked too: showing the decoration must bring the field's widget back.
    app.order("{un 5 {{hidden \"0\"}}}");
    QTRY_VERIFY(line->isVisible());
}

// The tree viewer's marks: yellow, red winning over it, and the label's own
// background back once both are off.
void TestFields::labelDebugHighlights()
{
    FieldApp app("{Label 4 {{text \"Name\"}} {}}");
    auto *standalone = dynamic_cast<NLabel *>(app.node(4).get());
    QVERIFY(standalone && standalone->controller());
    WLabel *label = standalone->controller()->label();
    const QColor own = label->palette().color(label->backgroundRole());
    // Reads the palette anew on each call, through the label's current background role, so it
    // shows the state after the latest change.
    const auto background = [label] {
        return label->palette().color(label->backgroundRole());
    };
    label->saveBackgroundColor(false);
    label->setYellowHighlight(true);
    label->applyDebugHighlight();
    QCOMPARE(background(), QColor(254, 254, 204));
    label->saveBackgroundColor(true);
    label->setRedHighlight(true);
    label->applyDebugHighlight();
    QCOMPARE(background(), QColor(254, 2, 3));
    // Yellow is still switched on at this point, so taking red off must uncover yellow and not the
    // label's own colour.
    label->setRedHighlight(false);
    label->applyDebugHighlight();
    QCOMPARE(background(), QColor(254, 254, 204));
    // With both marks off, the colour read before the first mark has to be back.
    label->setYellowHighlight(false);
    label->applyDebugHighlight();
    QCOMPARE(background(), own);
}

// A label's menu on a View that has ended shows nothing and leaves a trace.
void TestFields::labelMenuOnEndedViewOnlyTraces()
{
    FieldApp app("{Label 4 {{text \"Name\"}} {}}");
    auto *standalone = dynamic_cast<NLabel *>(app.node(4).get());
    QVERIFY(standalone && standalone->controller());
    struct TracingHost : RecordingHost
    {
        // Keeps the text, the function name and the id; the two unnamed arguments are left out of
        // the expected line.
        void traceId(const QString &text, const char *function, const char *, int, int id) override
        {
            traces << QStringLiteral("%1 %2 %3").arg(text, QLatin1String(function)).arg(id);
        }
        QStringList traces;
    } host;
    app.view()->setEnded(true);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(3, 3));
    // The event is handled before sendEvent returns, so a menu would be up by now if one had been
    // opened.
    QCoreApplication::sendEvent(standalone->controller()->label(), &event);
    QVERIFY(!QApplication::activePopupWidget());
    // Comparing the whole list also rules out a second trace.
    QCOMPARE(host.traces, QStringList{QStringLiteral(
                              "execPopupMenuS: view deleted or ended contextMenuEvent -2")});
    // Taken back so that the app is torn down with a view that is not marked as ended.
    app.view()->setEnded(false);
}

void TestFields::standaloneAndDecorationLabels()
{
    // Node 4 is a label on its own. Node 6 is the decoration of field 5, which shows the field's
    // value because the decoration has no text.
    FieldApp app("{Label 4 {{text \"Name\"}} {}} {FormField 5 {{value \"v1\"}} {{Label 6 {} {}}}}");
    auto *standalone = dynamic_cast<NLabel *>(app.node(4).get());
    auto *decoration = dynamic_cast<NLabel *>(app.node(6).get());
    QVERIFY(standalone && decoration);
    QVERIFY(standalone->isStandalone());
    QCOMPARE(standalone->getHidden(), 0);
    QVERIFY(standalone->isSetHidden());
    QCOMPARE(standalone->getGridWidth(), 1);
    QVERIFY(standalone->isSetGridWidth() && standalone->isSetGridHeight());
    QVERIFY(standalone->transparentByDefault());
    // The same class in its other role: under a field it has no spans, while sizePolicy is given
    // in both positions.
    QVERIFY(!decoration->isStandalone());
    QVERIFY(!decoration->isSetGridWidth() && !decoration->isSetGridHeight());
    QCOMPARE(decoration->getSizePolicy(), QStringLiteral("initial"));
    QVERIFY(standalone->controller());
    QCOMPARE(standalone->controller()->label()->text(), QStringLiteral("Name"));
    auto *field = dynamic_cast<FLabel *>(app.controller(5));
    QVERIFY(field);
    QCOMPARE(field->label()->text(), QStringLiteral("v1"));
    // Text, then value: the last one set shows.
    app.order("{un 4 {{text \"First\"}}} {un 5 {{value \"v2\"}}}");
    QCOMPARE(standalone->controller()->label()->text(), QStringLiteral("First"));
    QCOMPARE(field->label()->text(), QStringLiteral("v2"));
    // Label fields are read-only.
    QVERIFY(field->isReadOnly());
    // Copy and Select All of the label widget.
    WLabel *label = field->label();
    // Selecting and copying must work although the field is read-only.
    label->selectAll();
    QVERIFY(label->hasSelectedText());
    label->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("v2"));
}

// A bold word is shown in bold; readers and the clipboard get the plain
// text; of the links only web and mail links reach the desktop.
// A Label field with Item children shows the text of the Item whose name is
// the value, and the value itself where no Item has that name.
void TestFields::labelFieldShowsTheTextOfItsValuesItem()
{
    // The value "1" matches the name of item 7, so its text "Yes" is shown and not the value.
    FieldApp app("{FormField 5 {{value \"1\"}} {{Label 6 {} {{Item 7 {{name \"1\"}{text \"Yes\"}} "
                 "{}}{Item 8 {{name \"0\"}{text \"No\"}} {}}}}}}");
    auto *field = dynamic_cast<FLabel *>(app.controller(5));
    QVERIFY(field && field->label());
    QCOMPARE(field->label()->text(), QStringLiteral("Yes"));
    app.order("{un 5 {{value \"0\"}}}");
    QCOMPARE(field->label()->text(), QStringLiteral("No"));
    // No item is named "2", so the value itself appears and the text of the item shown before must
    // not remain.
    app.order("{un 5 {{value \"2\"}}}");
    QCOMPARE(field->label()->text(), QStringLiteral("2"));
}

void TestFields::htmlLabelOpensOnlyWebAndMailLinks()
{
    // The html format comes from the style and not from the value. The double must exist before
    // the app, because the format is looked up while the field is built.
    StyleDouble styles({{StyleAttribute::textFormat, QStringLiteral("html")}});
    FieldApp app("{FormField 5 {{value \"\"}} {{Label 6 {} {}}}}");
    auto *field = dynamic_cast<FLabel *>(app.controller(5));
    QVERIFY(field);
    QVERIFY(field->isRichText());
    // The quotes around the link are escaped twice: once for C++ and once for the quoted value
    // inside the order.
    app.order("{un 5 {{value \"an <b>important</b> <a href=\\\"file:///bin/sh\\\">file</a>\"}}}");
    // The tags are gone, but the words inside them remain, the link's text included.
    QCOMPARE(field->plainText(), QStringLiteral("an important file"));
    QCOMPARE(field->label()->accessibleName(), QStringLiteral("an important file"));
    field->copyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("an important file"));

    LinkHandler handler;
    // Handlers are set for file and ssh too, so a link wrongly passed on is recorded here and does
    // not start a program on the desktop.
    for (const char *scheme : {"file", "http", "https", "mailto", "ssh"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &handler, "open");
    WLabel *label = field->label();
    for (const char *link : {"file:///bin/sh", "http://a.example/", "ssh://host",
                             "HTTPS://b.example/", "mailto:x@example.org", "javascript:alert(1)"})
        QMetaObject::invokeMethod(label, "linkActivated",
                                  Q_ARG(QString, QString::fromLatin1(link)));
    // Taken away before the comparison: a failing QCOMPARE returns at once, and the handler is a
    // local object that must not remain registered.
    for (const char *scheme : {"file", "http", "https", "mailto", "ssh"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    // QUrl writes the scheme in lower case, so the HTTPS link comes back as https. The list also
    // fixes the order of opening and shows that file, ssh and javascript are missing.
    QCOMPARE(handler.opened,
             (QStringList{QStringLiteral("http://a.example/"), QStringLiteral("https://b.example/"),
                          QStringLiteral("mailto:x@example.org")}));
}

void TestFields::fixedLabelSize()
{
    // One character needs far less room than 20 columns by 2 rows, so a size this large can only
    // come from the fixed grid values.
    FieldApp app("{FormField 5 {{value \"x\"}} {{Label 6 {{sizePolicy \"fixed\"}{gridWidth \"20\"}"
                 "{gridHeight \"2\"}} {}}}}");
    auto *field = dynamic_cast<FLabel *>(app.controller(5));
    QVERIFY(field);
    const QSize hint = field->label()->sizeHint();
    // At least, not exactly: the label may add a frame or margins around the field's pixel size.
    QVERIFY2(hint.width() >= field->getPixelWidth(), qPrintable(QString::number(hint.width())));
    QVERIFY(hint.height() >= field->getPixelHeight());
    // Keeps the width comparison above from passing just because the computed width is zero.
    QVERIFY(field->getPixelWidth() > 0);
}

// A label measured by its font's metrics has the size its text document
// gives it, as a QLabel selectable from the start measures; where the
// metrics would differ (tabs, lines, a fallback font's glyphs, a font with
// leading) it measures through the document.
void TestFields::labelMeasuresAsItsTextDocument_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("indent");
    QTest::addColumn<bool>("framed");

    // An empty family and a pixel size of 0 leave the default font as it is, and an indent of -1
    // is QLabel's own default. If a named family is not installed, Qt substitutes another for both
    // labels, so the comparison still holds.
    const auto row = [](const char *tag, const char *text, const char *family, int pixelSize,
                        bool bold, int alignment, int margin, int indent, bool framed) {
        QTest::newRow(tag) << QString::fromUtf8(text) << QString::fromUtf8(family) << pixelSize
                           << bold << alignment << margin << indent << framed;
    };
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    row("caption", "Caption 12:", "", 0, false, left, 0, -1, false);
    row("accents", "Größe, Čechy, Œuvre €", "DejaVu Sans", 15, true, left, 0, -1, false);
    row("cyrillic", "Заказ номер 7", "DejaVu Serif", 11, false, left, 0, -1, false);
    row("right, margin", "  spaced  ", "", 0, false, Qt::AlignRight | Qt::AlignVCenter, 3, -1,
        false);
    row("centred, indent", "Total", "DejaVu Sans", 9, false, Qt::AlignHCenter | Qt::AlignTop, 0, 5,
        false);
    row("framed", "In a box", "", 0, false, left, 1, -1, true);
    row("right to left", "שלום", "DejaVu Sans", 13, false, left, 0, -1, false);
    // A tab and a line break cannot be measured as one plain run of glyphs, so these two rows have
    // to go through the document, as does the empty text.
    row("tab", "a\tb", "", 0, false, left, 0, -1, false);
    row("two lines", "one\ntwo", "", 0, false, left, 0, -1, false);
    row("combining mark", "e\u0301t\u00e9", "", 0, false, left, 0, -1, false);
    row("fallback glyphs", "Name 名前", "DejaVu Sans", 12, false, left, 0, -1, false);
    row("font with leading", "Caption 65:", "Liberation Sans", 14, false, left, 0, -1, false);
    row("empty", "", "", 0, false, left, 0, -1, false);
}

void TestFields::labelMeasuresAsItsTextDocument()
{
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(int, alignment);
    QFETCH(int, margin);
    QFETCH(int, indent);
    QFETCH(bool, framed);

    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Applied to both labels, so a difference in size can only come from the way they measure.
    const auto configure = [&](QLabel *label) {
        label->setFont(font);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::Alignment(alignment));
        label->setMargin(margin);
        label->setIndent(indent);
        if (framed)
            label->setFrameShape(QFrame::Box);
    };
    QLabel reference;
    configure(&reference);
    // Set before the text, so this label measures through its text document: it gives the size
    // that the other has to reach.
    reference.setTextInteractionFlags(Qt::TextSelectableByMouse);
    reference.setText(text);
    WLabel label(nullptr, QStringLiteral("l"), nullptr);
    configure(&label);
    label.setInteraction(Qt::TextSelectableByMouse);
    label.setText(text);
    QCOMPARE(label.sizeHint(), reference.sizeHint());
    // The minimum is compared with the reference's full size hint: a layout must not squeeze the
    // label below its text.
    QCOMPARE(label.minimumSizeHint(), reference.sizeHint());
    // Only these two rows insist on the quick way. Where it is taken in other rows may depend on
    // the installed fonts, and there just the size counts.
    const bool plainLine = QTest::currentDataTag() == QByteArray("caption") ||
                           QTest::currentDataTag() == QByteArray("accents");
    if (plainLine)
        QVERIFY(label.measuresWithoutDocument());
    if (text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n')) || text.isEmpty())
        QVERIFY(!label.measuresWithoutDocument());
}

// The size is measured again after every change of text, font or margin.
void TestFields::labelFollowsTextAndFontChanges()
{
    QLabel reference;
    reference.setTextInteractionFlags(Qt::TextSelectableByMouse);
    WLabel label(nullptr, QStringLiteral("l"), nullptr);
    label.setInteraction(Qt::TextSelectableByMouse);
    // Makes one change on both labels and compares the sizes. Changes add up, so each check covers
    // the sum of the ones before it. The WLabel is passed as a QLabel, whose setters are not
    // virtual, so it has to notice changes it did not receive through functions of its own.
    const auto both = [&](auto change) {
        change(&reference);
        change(static_cast<QLabel *>(&label));
        return label.sizeHint() == reference.sizeHint();
    };
    // The size a label measured for the first time gives with the same
    // settings: what a kept measure must equal.
    const auto measuredAfresh = [&label] {
        WLabel fresh(nullptr, QStringLiteral("f"), nullptr);
        fresh.setInteraction(Qt::TextSelectableByMouse);
        fresh.setTextFormat(label.textFormat());
        fresh.setText(label.text());
        fresh.setFont(label.font());
        fresh.setAlignment(label.alignment());
        fresh.setIndent(label.indent());
        fresh.setMargin(label.margin());
        fresh.setFrameStyle(label.frameStyle());
        fresh.setLineWidth(label.lineWidth());
        fresh.setContentsMargins(label.contentsMargins());
        fresh.setMinimumSize(label.minimumSize());
        return fresh.sizeHint();
    };
    // For changes that the reference does not follow, here the minimum sizes. The label is
    // compared with a newly measured twin.
    const auto kept = [&](auto change) {
        change(static_cast<QLabel *>(&label));
        return label.sizeHint() == measuredAfresh();
    };
    QVERIFY(both([](QLabel *l) { l->setText(QStringLiteral("Short")); }));
    QVERIFY(both([](QLabel *l) { l->setText(QStringLiteral("A much longer caption")); }));
    QVERIFY(both([](QLabel *l) { l->setTextFormat(Qt::PlainText); }));
    QVERIFY(label.measuresWithoutDocument());
    // Each input of the measure, changed after the label was measured, and
    // each asked twice: the kept measure is never stale.
    QVERIFY(both([](QLabel *l) { l->setAlignment(Qt::AlignRight | Qt::AlignBottom); }));
    QVERIFY(both([](QLabel *l) { l->setIndent(6); }));
    // A change that does nothing: the second question is answered from the kept measure, which has
    // to be the same.
    QVERIFY(both([](QLabel *) {}));
    QVERIFY(both([](QLabel *l) { l->setIndent(-1); }));
    QVERIFY(both([](QLabel *l) { l->setFrameStyle(QFrame::Box | QFrame::Plain); }));
    QVERIFY(both([](QLabel *l) { l->setLineWidth(3); }));
    QVERIFY(both([](QLabel *l) { l->setContentsMargins(1, 2, 3, 4); }));
    QVERIFY(kept([](QLabel *l) { l->setMinimumWidth(300); }));
    QVERIFY(kept([](QLabel *l) { l->setMinimumSize(0, 60); }));
    QVERIFY(kept([](QLabel *) {}));
    // Brings the reference level again: the two steps above left the label with a minimum of 0 by
    // 60, and both() needs equal starting points.
    reference.setMinimumSize(0, 60);
    QVERIFY(both([](QLabel *l) { l->setMinimumSize(0, 0); }));
    QVERIFY(both([](QLabel *l) {
        QFont font = l->font();
        font.setBold(true);
        l->setFont(font);
    }));
    QVERIFY(both([](QLabel *l) { l->setText(QStringLiteral("A much longer caption!")); }));
    QVERIFY(both([](QLabel *) {}));
    QVERIFY(both([](QLabel *l) {
        QFont font = l->font();
        font.setPixelSize(23);
        l->setFont(font);
    }));
    QVERIFY(both([](QLabel *l) { l->setMargin(4); }));
    // From plain text to a tab and back in the next step: the label has to change its way of
    // measuring each time and not keep the earlier size.
    QVERIFY(both([](QLabel *l) { l->setText(QStringLiteral("tab\tstop")); }));
    QVERIFY(both([](QLabel *l) { l->setText(QStringLiteral("plain again")); }));
    QVERIFY(both([](QLabel *l) { l->setWordWrap(true); }));
    // With word wrap the height depends on the width given, so the size hint alone would not show
    // a wrong measure.
    QCOMPARE(label.heightForWidth(40), reference.heightForWidth(40));
}

// A label's colours go on its palette in one step; the palette, its resolve
// mask and the widget's flags are those of the two steps (fresh palette,
// then background) the other fields take, under a plain parent and under one
// with colours of its own, and they follow a later change of the parent.
void TestFields::labelPaletteIsSetInOneStepToTheSameEnd()
{
    for (const bool colouredParent : {false, true}) {
        FieldApp app("{Label 4 {{text \"Name\"}} {}} {Label 5 {{text \"Other\"}{posY \"1\"}} {}}");
        // Two labels, so that the second is also checked when something kept from the first might
        // be reused for it.
        for (const int id : {4, 5}) {
            auto *standalone = dynamic_cast<NLabel *>(app.node(id).get());
            FLabel *field = standalone ? standalone->controller() : nullptr;
            QVERIFY(field);
            WLabel *label = field->label();
            QWidget *parent = label->parentWidget();
            QVERIFY(parent);
            // A parent with its own colours shows whether inherited roles come through the label's
            // palette or are covered by it.
            if (colouredParent) {
                QPalette coloured = parent->palette();
                coloured.setColor(QPalette::WindowText, Qt::darkRed);
                coloured.setColor(QPalette::Disabled, QPalette::Text, Qt::green);
                parent->setPalette(coloured);
                // The label's colours are set afresh under the new parent.
                app.node(id)->applyStyle(nullptr);
            }
            // The twin takes the two steps under the same parent, so it inherits the same colours.
            // It is destroyed at the end of the round, before its parent, and then leaves the
            // parent's list of children by itself.
            QLabel twin(parent);
            QPalette fresh;
            // Disabled text gets the colour of inactive text, so a label that is disabled is not
            // greyed out.
            fresh.setColor(QPalette::Disabled, QPalette::Text,
                           fresh.color(QPalette::Inactive, QPalette::Text));
            twin.setPalette(fresh);
            // The second step starts from the palette the widget holds after the first, with the
            // parent's colours already merged in, and not from the fresh one.
            QPalette second = twin.palette();
            // Fully transparent on three roles. If the background role is Window itself, it is
            // simply written twice.
            for (const QPalette::ColorRole role :
                 {twin.backgroundRole(), QPalette::Window, QPalette::Base})
                second.setBrush(role, QColor(0, 0, 0, 0));
            twin.setAutoFillBackground(false);
            twin.setPalette(second);
            QVERIFY(label->palette() == twin.palette());
            // Equal colours with another mask would pass the check above and then part ways when
            // the parent changes.
            QCOMPARE(label->palette().resolveMask(), twin.palette().resolveMask());
            QCOMPARE(label->testAttribute(Qt::WA_SetPalette),
                     twin.testAttribute(Qt::WA_SetPalette));
            QCOMPARE(label->autoFillBackground(), twin.autoFillBackground());
            // The mask decides which roles give way to the parent, so this change shows in
            // practice whether the two masks agree.
            QPalette later = parent->palette();
            later.setColor(QPalette::Text, Qt::magenta);
            parent->setPalette(later);
            QVERIFY(label->palette() == twin.palette());
            QCOMPARE(label->palette().resolveMask(), twin.palette().resolveMask());
        }
    }
}

// Labels with the same background share the palette they start from: a
// label with a style background gets its own, and each follows a change of
// the application palette (a theme change) and of its parent's palette,
// built before or after the change, as the two steps would give.
void TestFields::labelPalettesFollowTheApplicationAndParentPalettes()
{
    // Kept to go back to at the end, for the last comparison and for the tests that follow.
    const QPalette original = QApplication::palette();
    RecordingHost host;
    Session session;
    session.frontEnd->processHello(
        QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
    // A hand-written tree, as it needs a style list: class "warn" gives label 5 a red background,
    // while 4 and 6 have none and so start from the same palette.
    session.frontEnd->incomingData(
        "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {"
        "{StyleList 20 {} {{Style 21 {{name \"Label.warn\"}} {{StyleAttribute 22 "
        "{{name \"backgroundColor\"}{value \"#ff0000\"}} {}}}}}}"
        "{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {"
        "{Label 4 {{text \"Plain\"}} {}}"
        "{Label 5 {{text \"Warn\"}{style \"warn\"}{posY \"1\"}} {}}"
        "{Label 6 {{text \"Plain too\"}{posY \"2\"}} {}}}}}}}}}}\n");
    View *view = session.frontEnd->view();
    // Gives null when the node is missing, is no label or has no controller yet, so the callers
    // can check the result.
    const auto labelOf = [view](int id) -> WLabel * {
        auto *standalone = dynamic_cast<NLabel *>(view->nodeById(id).get());
        return standalone && standalone->controller() ? standalone->controller()->label() : nullptr;
    };
    // Rebuilds the two-step palette on a twin for the given background and compares colours,
    // resolve mask, the set-palette attribute and the fill flag.
    const auto sameAsTwoSteps = [&](int id, const QColor &background) {
        WLabel *label = labelOf(id);
        if (!label || !label->parentWidget())
            return false;
        QLabel twin(label->parentWidget());
        QPalette fresh;
        fresh.setColor(QPalette::Disabled, QPalette::Text,
                       fresh.color(QPalette::Inactive, QPalette::Text));
        twin.setPalette(fresh);
        QPalette second = twin.palette();
        for (const QPalette::ColorRole role :
             {twin.backgroundRole(), QPalette::Window, QPalette::Base})
            second.setBrush(role, background);
        // The background is filled only where there is something to see: a transparent one, with
        // alpha 0, leaves the parent visible.
        twin.setAutoFillBackground(background.alpha() != 0);
        twin.setPalette(second);
        return label->palette() == twin.palette() &&
               label->palette().resolveMask() == twin.palette().resolveMask() &&
               label->testAttribute(Qt::WA_SetPalette) == twin.testAttribute(Qt::WA_SetPalette) &&
               label->autoFillBackground() == twin.autoFillBackground();
    };
    const QColor transparent(0, 0, 0, 0);
    const QColor red(0xff, 0, 0);
    // The ids given must be transparent labels; label 5 with its red background is checked along
    // with them on each call.
    const auto allAsTwoSteps = [&](const QList<int> &plain) {
        for (const int id : plain) {
            if (!sameAsTwoSteps(id, transparent))
                return false;
        }
        return sameAsTwoSteps(5, red);
    };
    QVERIFY(allAsTwoSteps({4, 6}));
    QCOMPARE(labelOf(5)->palette().color(QPalette::Window), red);

    // A theme change: labels coloured again and one made afterwards start
    // from the new application palette, not from a kept one.
    QPalette theme = original;
    // The inactive text colour is the one that the first step copies to disabled text, so a stale
    // palette shows up there.
    theme.setColor(QPalette::Inactive, QPalette::Text, QColor(0x12, 0x34, 0x56));
    theme.setColor(QPalette::Window, QColor(0xee, 0xdd, 0xcc));
    QApplication::setPalette(theme);
    for (const int id : {4, 5, 6})
        view->nodeById(id)->applyStyle(nullptr);
    // Label 7 is created after the change, while 4, 5 and 6 were merely styled again. Both ways
    // must lead to the new palette.
    session.frontEnd->incomingData("om 1 {{an 3 Label 7 {{text \"Later\"}{posY \"3\"}} {}}}\n");
    QVERIFY(labelOf(7));
    QVERIFY(allAsTwoSteps({4, 6, 7}));
    // The new inactive text colour has to arrive as the disabled text colour of the new label.
    QCOMPARE(labelOf(7)->palette().color(QPalette::Disabled, QPalette::Text),
             QColor(0x12, 0x34, 0x56));

    // The parent's colours come through under the shared palette.
    QWidget *parent = labelOf(4)->parentWidget();
    QPalette coloured = parent->palette();
    coloured.setColor(QPalette::WindowText, Qt::darkRed);
    parent->setPalette(coloured);
    // Label 8 is made under a parent that already has its own colours, whereas 4 to 7 were there
    // when the parent changed.
    session.frontEnd->incomingData("om 2 {{an 3 Label 8 {{text \"Last\"}{posY \"4\"}} {}}}\n");
    QVERIFY(labelOf(8));
    QVERIFY(allAsTwoSteps({4, 6, 7, 8}));
    // A shared starting palette must not claim the window text role, or the parent's dark red
    // would be hidden.
    QCOMPARE(labelOf(8)->palette().color(QPalette::WindowText), QColor(Qt::darkRed));

    // Back to the first palette: the entries of the theme are not used.
    QApplication::setPalette(original);
    for (const int id : {4, 5, 6, 7, 8})
        view->nodeById(id)->applyStyle(nullptr);
    QVERIFY(allAsTwoSteps({4, 6, 7, 8}));
    // The disabled text is back to the first palette's inactive colour; a kept entry from the
    // theme would still give the other one.
    QCOMPARE(labelOf(4)->palette().color(QPalette::Disabled, QPalette::Text),
             original.color(QPalette::Inactive, QPalette::Text));
}

// A selectable plain label gets its text control (Qt's document) when it
// is first painted, selected or focused: painted as a label selectable from
// the start, focused by a click as it is.
void TestFields::labelGetsItsTextControlBeforePainting()
{
    QLabel reference;
    reference.setTextFormat(Qt::PlainText);
    reference.setTextInteractionFlags(Qt::TextSelectableByMouse);
    reference.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    reference.setText(QStringLiteral("Caption 6:"));
    WLabel label(nullptr, QStringLiteral("l"), nullptr);
    label.setTextFormat(Qt::PlainText);
    label.setInteraction(Qt::TextSelectableByMouse);
    label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label.setText(QStringLiteral("Caption 6:"));
    // Setting text, alignment and interaction has not needed the text control yet.
    QVERIFY(label.isInteractionDeferred());
    // A little larger than needed, so that the right alignment has room to show: in an exact fit a
    // wrong position could go unseen.
    const QSize size = reference.sizeHint() + QSize(7, 5);
    reference.resize(size);
    label.resize(size);
    // Grabbing paints the label at once, without a shown window. That first paint is what has to
    // create the control, as the next check confirms.
    QCOMPARE(label.grab().toImage(), reference.grab().toImage());
    QVERIFY(!label.isInteractionDeferred());
    QCOMPARE(label.textInteractionFlags(), reference.textInteractionFlags());
    QCOMPARE(label.focusPolicy(), Qt::ClickFocus);

    // The second way to the control: a focus event sent directly to a label that was never
    // painted.
    WLabel focused(nullptr, QStringLiteral("f"), nullptr);
    focused.setInteraction(Qt::TextSelectableByMouse);
    focused.setText(QStringLiteral("focus"));
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(&focused, &focusIn);
    QCOMPARE(focused.textInteractionFlags(), Qt::TextSelectableByMouse);

    // The third way: selecting before a paint or focus. Without the control there would be nothing
    // to hold the selection, and the text would come back empty.
    WLabel selected(nullptr, QStringLiteral("s"), nullptr);
    selected.setInteraction(Qt::TextSelectableByMouse);
    selected.setText(QStringLiteral("select me"));
    selected.selectAll();
    QCOMPARE(selected.selectedText(), QStringLiteral("select me"));
}

// The runtime removes the field while its context menu runs: the menu
// closes over a dead field without touching it.
void TestFields::removedWhileContextMenuRuns()
{
    FieldApp app(editField("{active \"1\"}{dialogType \"Input\"}{value \"abc\"}", QByteArray()),
                 "{focus \"4\"}");
    // Becomes null if removing the field deletes the widget, so the last check can tell whether
    // there is still something to ask.
    QPointer<WLineEdit> line = app.edit(4);
    QVERIFY(line);
    QVERIFY(focusEdit(app, line));
    bool removed = false;
    // Due as soon as an event loop runs, which is the loop of the open menu inside sendEvent
    // below. The field is thus removed while its own menu handler is still on the stack.
    QTimer::singleShot(0, [&] {
        app.order("{rn 4}");
        removed = true;
        // Closing the popup ends the menu's loop; otherwise sendEvent would not return and the
        // test would hang.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            line->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(line, &event);
    // If no menu opened, the timer has not fired yet, and this wait gives it the chance.
    QTRY_VERIFY(removed);
    QVERIFY(!app.node(4));
    // The widget, when it still lives, no longer has a controller.
    if (line)
        QVERIFY(!line->controller());
}

// The widget dies first: updates, focus and cursor changes go nowhere.
void TestFields::widgetDeletedBeforeController()
{
    FieldApp app(editField("{active \"1\"}{dialogType \"Input\"}{value \"abc\"}", QByteArray()));
    FWidget *own = app.controller(4);
    QVERIFY(own && own->wLineEdit());
    // The controller in own stays, and the calls that follow reach it with its widget gone.
    delete own->wLineEdit();
    // The accessor has to answer null now, not the old address.
    QVERIFY(!own->lineEdit());
    // Updates both nodes, value and cursor on the field and font and colour on the decoration, so
    // each of these steps meets the missing widget.
    app.order("{un 4 {{value \"new\"}{cursor \"1\"}}} {un 5 {{bold \"1\"}{color \"red\"}}}");
    own->setFocus();
    own->askForValueValidation(true);
    own->resetInputState();
    QVERIFY(!own->hasFocus());
    // The same as the direct setFocus above, but coming from the runtime through the root's focus
    // attribute.
    app.order("{un 0 {{focus \"4\"}}}");
    // Removal comes last: taking down the controller must not touch the widget a second time.
    app.order("{rn 4}");
    QVERIFY(!app.node(4));
}

MOX_ISOLATED_TEST_MAIN(TestFields, QApplication)
#include "tst_fields.moc"

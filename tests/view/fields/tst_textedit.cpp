// TextEdit fields as the runtime drives them: the controller's attributes,
// the editor's value forms, the input rules, paste, the navigation keys,
// rich-text commands, the search bar, the tool box, links and the editor
// outliving its field.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "exe-monitor/startup.h"
#include "fieldapp.h"
#include "typing.h"
#include "view/core/auivocabulary.h"
#include "view/fields/ftextedit.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wtextedit.h"
#include "view/widget/wtexteditwithsearch.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextList>
#include <QToolButton>

namespace {

// Answers the field's presentation-style lookups from a table.
struct StyleDouble
{
    // Installs the lookup for as long as this object lives. Tests declare it before their
    // FieldApp, so the field's lookups are answered while it is built, and the reverse order of
    // destruction keeps the table alive until the field is gone.
    explicit StyleDouble(QHash<int, QString> values = {})
        : answers(std::move(values))
    {
        // The lambda holds this object's address, so the object has to stay where it was created.
        // Class, name and the last argument are ignored: the answer depends on the attribute
        // number alone, and an attribute missing from the table gives a null string.
        setFieldStyleLookup([this](int attribute, const char *, const QString &, int) {
            return answers.value(attribute);
        });
    }
    // Puts an empty lookup in place of the lambda, which would otherwise point at a destroyed
    // table as soon as the test function returns.
    ~StyleDouble() { setFieldStyleLookup({}); }
    QHash<int, QString> answers;
};

// Builds the wire text of field 4 with its TextEdit 5. Both arguments are spliced in unchanged, so
// a caller has to escape quotes inside a value. With {value "ab"} and nothing for the edit the
// result ends in {value "ab"}} {{TextEdit 5 {} {}}}}.
QByteArray textField(const QByteArray &fieldAttributes, const QByteArray &editAttributes)
{
    return "{FormField 4 {{colName \"c\"}{active \"1\"}{dialogType \"Input\"}" + fieldAttributes +
           "} {{TextEdit 5 {" + editAttributes + "} {}}}}";
}

// Gives null when field 4 has no controller or one of another kind, so tests check the result, or
// that of editorOf(), before they use it.
FTextEdit *textController(const FieldApp &app)
{
    return qobject_cast<FTextEdit *>(app.controller(4));
}

WTextEdit *editorOf(const FieldApp &app)
{
    FTextEdit *own = textController(app);
    return own ? own->editor() : nullptr;
}

// Focus given to a hidden widget or one in an inactive window is merely remembered, so this waits
// for the editor to show and activates its window first. False means that one of the two waits ran
// out.
bool focusEditor(WTextEdit *edit)
{
    if (!waitUntil([edit] { return edit->isVisible(); }))
        return false;
    QApplication::setActiveWindow(edit->window());
    edit->setFocus(Qt::OtherFocusReason);
    return waitUntil([edit] { return edit->hasFocus(); });
}

// Delivers one KeyPress straight to the target and returns once it has been handled, so a check
// may follow at once. No shortcut override precedes it and no release follows. The caller supplies
// the text because the input rules also look at control characters such as \x7f.
void press(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString &text = QString())
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &event);
}

// Counts occurrences, not messages, since one message may carry several events. The closing quote
// belongs to the needle, so looking for action 9 does not count an event of action 90.
int actionEvents(const QStringList &sent, int actionId)
{
    const QString needle = QStringLiteral("{ActionEvent 0{{idRef \"%1\"}").arg(actionId);
    int count = 0;
    for (const QString &text : sent)
        count += int(text.count(needle));
    return count;
}

// Passed as extra content of the window. An ActionEvent for id 9 then shows that the field
// reported a change of its text.
const QByteArray touched = "{Action 9 {{name \"dialogtouched\"}{active \"1\"}} {}}";

} // namespace

// Each test builds its own FieldApp, so what could leak from one to the next is process-wide: the
// style lookup and the URL handlers, which scope objects put back, and the clipboard, which
// cleanup() empties.
class TestTextEdit : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void focusTraces();
    // Qt Test calls a slot ending in _data first to fill the table, then runs the slot of the same
    // name once per row, with cleanup() after each row.
    void defaultsAndScrollBars_data();
    void defaultsAndScrollBars();
    void valueFormats_data();
    void valueFormats();
    void richTextEncodesAndCachesHtml();
    void sameValueKeepsCursorAndUndo();
    void uneditableAndNotEditable();
    void inputRules_data();
    void inputRules();
    void returnAndTab_data();
    void returnAndTab();
    void editingKeysInAFullField_data();
    void editingKeysInAFullField();
    void touchOnlyWhenTheTextChanged();
    void windowAcceleratorsRunOnce_data();
    void windowAcceleratorsRunOnce();
    void pasteFiltersNulAndHtml_data();
    void pasteFiltersNulAndHtml();
    void hugePasteWithNulsIsBounded();
    void editPasteShortensWithoutTouchingClipboard();
    void localAccelerators_data();
    void localAccelerators();
    void fontSizeSteps_data();
    void fontSizeSteps();
    void characterCommands();
    void listCommands();
    void onlyCharacterCommandsReportAChange_data();
    void onlyCharacterCommandsReportAChange();
    void localActionRunsCommand();
    void searchBar();
    void searchKeysOnlyWithIntegratedSearch();
    void toolBox_data();
    void toolBox();
    void linksOpenOnlyForWebAndMail_data();
    void linksOpenOnlyForWebAndMail();
    void runtimeCursorIsMappedForRichText();
    void accessibleTextOnlyWhileShown();
    void orphanedEditorDeletesItselfOnRelease();
    void fieldRemovedWhileMenuOpen();

private:
    // The URLs handed to the desktop services during the links test, which empties the list at the
    // start of each row.
    QList<QUrl> m_opened;

public slots:
    // Called by name through the meta-object system, from the string "recordUrl" given to
    // setUrlHandler(). It has to stay a slot taking one QUrl; after a rename the code still
    // compiles but no URL is recorded.
    void recordUrl(const QUrl &url) { m_opened.append(url); }
};

// Runs after each row as well as after each plain test, so text copied by one paste row cannot
// satisfy the next.
void TestTextEdit::cleanup()
{
    QGuiApplication::clipboard()->clear();
}

// Focus in and out of the editor leave a COMMENT record of level 100 with
// the reason, the selection and who holds and wants the focus.
void TestTextEdit::focusTraces()
{
    FieldApp app(textField("{value \"one two\"}", QByteArray()), "{focus \"4\"}");
    FTextEdit *controller = textController(app);
    QVERIFY(controller);
    WTextEdit *editor = controller->editor();
    // Selects positions 0 to 3 of "one two", which is the "one" both traces have to quote.
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    // Building the field and moving the cursor may already have logged something; dropping it
    // leaves the two events below as the source of what is compared.
    app.host.records.clear();
    // The events are sent by hand so that their reasons are known: the trace prints the enum's
    // number, 1 for TabFocusReason and 0 for MouseFocusReason. No real change of focus is needed.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(editor, &in);
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(editor, &out);
    // The common end of both traces. The widget's name is read from the controller instead of
    // being written out, while owner and current are both field 4, which holds the focus
    // throughout.
    const QString tail = QStringLiteral(" w:%1 owner:FormField 4 current:FormField 4")
                             .arg(controller->widget()->objectName());
    QStringList traces;
    // Records of other types are passed over, but each Comment record must have the highest level
    // and the number of this view's connection. An additional comment would also make the final
    // list comparison fail.
    for (const LogMessage &record : std::as_const(app.host.records)) {
        if (record.type != LogMessage::Comment)
            continue;
        QCOMPARE(record.level, LogMessage::Highest);
        QCOMPARE(record.id, QString::number(app.view()->connectionNumber()));
        traces << record.text;
    }
    // The source name and number inside these strings are part of the logged text, so they are
    // compared literally like everything else in the trace.
    QCOMPARE(traces, QStringList({"WTextEdit::focusInEvent():wtextedit.cpp:300 event:reason:1, "
                                  "selectedText:one" +
                                      tail,
                                  "WTextEdit::focusOutEvent():wtextedit.cpp:308 event:reason:0, "
                                  "selectedText:one" +
                                      tail}));
}

// In all rows wrapping follows the horizontal bar: where it is on, lines are not wrapped, and
// where it is off they wrap at the widget's width. The vertical bar does not matter for this.
void TestTextEdit::defaultsAndScrollBars_data()
{
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("wrap");

    QTest::newRow("default vertical") << QByteArray() << int(Qt::ScrollBarAlwaysOn)
                                      << int(Qt::ScrollBarAlwaysOff) << int(QTextEdit::WidgetWidth);
    QTest::newRow("horizontal: no wrapping")
        << QByteArray("{scrollBars \"horizontal\"}") << int(Qt::ScrollBarAlwaysOff)
        << int(Qt::ScrollBarAlwaysOn) << int(QTextEdit::NoWrap);
    QTest::newRow("both") << QByteArray("{scrollBars \"both\"}") << int(Qt::ScrollBarAlwaysOn)
                          << int(Qt::ScrollBarAlwaysOn) << int(QTextEdit::NoWrap);
    QTest::newRow("none wraps at the width")
        << QByteArray("{scrollBars \"none\"}") << int(Qt::ScrollBarAlwaysOff)
        << int(Qt::ScrollBarAlwaysOff) << int(QTextEdit::WidgetWidth);
}

void TestTextEdit::defaultsAndScrollBars()
{
    QFETCH(QByteArray, edit);
    FieldApp app(textField(QByteArray(), edit), "{focus \"4\"}");
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    QTEST(int(editor->verticalScrollBarPolicy()), "vertical");
    QTEST(int(editor->horizontalScrollBarPolicy()), "horizontal");
    QTEST(int(editor->lineWrapMode()), "wrap");
    // No row sets wantReturns or wantTabs, so the values read from node 5 are the defaults: Return
    // belongs to the editor, Tab does not.
    QString value;
    app.node(5)->getAttribute(value, aui::attr::wantReturns);
    QCOMPARE(value, QStringLiteral("1"));
    app.node(5)->getAttribute(value, aui::attr::wantTabs);
    QCOMPARE(value, QStringLiteral("0"));
    QCOMPARE(editor->objectName() + QStringLiteral("_VBOX"),
             textController(app)->frame()->objectName());
}

// The first three rows use the same markup, so only the format decides between showing the tags
// and rendering them. An empty format stands for detection by content: "a < b" has an angle
// bracket but no tag and stays plain.
void TestTextEdit::valueFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("plain");

    const QString html = QStringLiteral("<b>bold</b> text");
    QTest::newRow("plain shows the tags") << QStringLiteral("plain") << html << html;
    QTest::newRow("html renders") << QStringLiteral("html") << html << QStringLiteral("bold text");
    QTest::newRow("auto detects html") << QString() << html << QStringLiteral("bold text");
    QTest::newRow("auto keeps plain text")
        << QString() << QStringLiteral("a < b") << QStringLiteral("a < b");
}

void TestTextEdit::valueFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, value);
    StyleDouble styles({{StyleAttribute::textFormat, format}});
    FieldApp app(textField(QByteArray(), QByteArray()), "{focus \"4\"}");
    // The value comes as an update after the field exists, not with the tree. It sits between
    // quotes on the wire, hence the escaping, although none of the present rows contains a quote.
    app.order("{un 4 {{value \"" + value.toUtf8().replace('"', "\\\"") + "\"}}}");
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    QTEST(editor->toPlainText(), "plain");
}

// The value of a rich field is the editor's HTML with every unit of 128 or
// more as a numeric entity; the HTML is regenerated once per change.
void TestTextEdit::richTextEncodesAndCachesHtml()
{
    StyleDouble styles({{StyleAttribute::textFormat, QStringLiteral("html")}});
    FieldApp app(textField(QByteArray(), QByteArray()), "{focus \"4\"}");
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    QVERIFY(textController(app)->isRichText());
    // One letter inside the first 256 code points and one outside the 16-bit range. The second is
    // held as two units, 0xD83D and 0xDE00, and each is written by itself: &#55357;&#56832;. The
    // first becomes &#233;.
    editor->setPlainText(QStringLiteral("caf\u00e9 \U0001F600"));
    const QString value = editor->text();
    QVERIFY(value.contains(QStringLiteral("caf&#233; &#55357;&#56832;")));
    for (const QChar c : value)
        QVERIFY(c.unicode() < 128);

    // The HTML was just read, so the cache is current here. The three insertions cost nothing
    // until text() is called, and the second call reuses the result: the counter rises by 1, where
    // regenerating on each insertion would add 3 or more.
    const int before = editor->getNbToHTMLCall();
    editor->insertPlainText(QStringLiteral("x"));
    editor->insertPlainText(QStringLiteral("y"));
    editor->insertPlainText(QStringLiteral("z"));
    QVERIFY(editor->text().contains(QLatin1String("xyz")));
    editor->text();
    QCOMPARE(editor->getNbToHTMLCall(), before + 1);
    // The same counter has to be reachable as a Qt property, which is looked up by this exact
    // name.
    QCOMPARE(editor->property("nbToHTMLCall").toInt(), before + 1);
}

void TestTextEdit::sameValueKeepsCursorAndUndo()
{
    FieldApp app(textField("{value \"hello world\"}", QByteArray()), "{focus \"4\"}");
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(3);
    editor->setTextCursor(cursor);
    // Typing X at position 3 turns "hello world" into "helXlo world" and leaves the cursor at 4,
    // with one step to undo.
    editor->insertPlainText(QStringLiteral("X"));
    // The runtime echoes the text the editor already shows. Setting it again would move the cursor
    // to 0 and empty the undo history, so the field has to notice that nothing differs. The update
    // to "new" further down shows that a real change still gets through.
    app.order("{un 4 {{value \"helXlo world\"}}}");
    QCOMPARE(editor->textCursor().position(), 4);
    QVERIFY(editor->document()->isUndoAvailable());
    app.order("{un 4 {{value \"new\"}}}");
    QCOMPARE(editor->toPlainText(), QStringLiteral("new"));
}

void TestTextEdit::uneditableAndNotEditable()
{
    FieldApp app(textField(QByteArray(), QByteArray()), "{focus \"4\"}");
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    QVERIFY(!editor->isReadOnly());
    app.order("{un 5 {{uneditable \"1\"}}}");
    QVERIFY(editor->isReadOnly());
    app.order("{un 5 {{uneditable \"0\"}}}");
    QVERIFY(!editor->isReadOnly());
    // Either attribute alone makes the editor read-only. After notEditable is set, turning
    // uneditable off must not unlock it, so the state has to be worked out from both and not from
    // the one that arrived last.
    app.order("{un 5 {{notEditable \"1\"}}}");
    app.order("{un 5 {{uneditable \"0\"}}}");
    QVERIFY(editor->isReadOnly());
}

void TestTextEdit::inputRules_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QByteArray>("root");
    QTest::addColumn<bool>("insertMode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("want");

    // The letter takes two bytes: 9 + 2 = 11 is over 10, so it is refused whole and the text stays
    // at nine bytes.
    QTest::newRow("9 of 10 UTF-8 bytes: a 2-byte letter is swallowed")
        << QByteArray("{value \"123456789\"}") << QByteArray("{maxLength \"10\"}") << QByteArray()
        << true << QStringLiteral("\u00e9") << QStringLiteral("123456789");
    // The letter a brings the text to exactly 10 bytes and is accepted; b would be the eleventh
    // and is dropped. A limit is therefore inclusive, and typing stops at it key by key.
    QTest::newRow("9 of 10 UTF-8 bytes: an ASCII letter fits")
        << QByteArray("{value \"123456789\"}") << QByteArray("{maxLength \"10\"}") << QByteArray()
        << true << QStringLiteral("ab") << QStringLiteral("123456789a");
    // With charLengthSemantics set on the root, three accented letters fill a limit of 3 although
    // they take six bytes. The fourth is refused.
    QTest::newRow("characters counted")
        << QByteArray() << QByteArray("{maxLength \"3\"}")
        << QByteArray("{charLengthSemantics \"1\"}") << true
        << QStringLiteral("\u00e9\u00e9\u00e9\u00e9") << QStringLiteral("\u00e9\u00e9\u00e9");
    // The full upper-case form of sharp s is two letters, which would make the text longer than
    // what was typed. The expected result keeps the one character.
    QTest::newRow("shift up keeps sharp s, digits unchanged")
        << QByteArray() << QByteArray("{shift \"up\"}") << QByteArray() << true
        << QStringLiteral("a\u00df1b") << QStringLiteral("A\u00df1B");
    QTest::newRow("shift down") << QByteArray() << QByteArray("{shift \"down\"}") << QByteArray()
                                << true << QStringLiteral("AbC") << QStringLiteral("abc");
    // The grid offers 5 x 2 = 10 columns and each of these characters takes two, so five fit and
    // the sixth is refused. The five take 15 bytes in UTF-8, which shows that bytes are not held
    // against the 10 of the type here.
    QTest::newRow("5 columns by 2 rows, double width counts 2")
        << QByteArray("{varType \"CHAR(10)\"}") << QByteArray("{gridWidth \"5\"}{gridHeight \"2\"}")
        << QByteArray() << true << QStringLiteral("\u4e2d\u6587\u5b57\u4e2d\u6587\u5b57")
        << QStringLiteral("\u4e2d\u6587\u5b57\u4e2d\u6587");
    QTest::newRow("overwrite replaces")
        << QByteArray("{value \"abc\"}") << QByteArray() << QByteArray() << false
        << QStringLiteral("x") << QStringLiteral("xbc");
    QTest::newRow("insert inserts") << QByteArray("{value \"abc\"}") << QByteArray() << QByteArray()
                                    << true << QStringLiteral("x") << QStringLiteral("xabc");
}

void TestTextEdit::inputRules()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, edit);
    QFETCH(QByteArray, root);
    QFETCH(bool, insertMode);
    QFETCH(QString, typed);
    FieldApp app(textField(field, edit), root + "{focus \"4\"}");
    QVERIFY(viewReadyForKeys(app.view()));
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    QVERIFY(focusEditor(editor));
    // The view and the controller each have an insert mode. Both are set so that they agree,
    // whichever of them the typing goes by.
    app.view()->setInsertMode(insertMode);
    textController(app)->setInsertMode(insertMode);
    QTextCursor cursor = editor->textCursor();
    // The rows starting with "abc" type at the front, where inserting and overwriting differ. The
    // others type at the end: characterCount() includes the closing paragraph separator, so
    // "123456789" counts 10 and its end is position 9.
    cursor.setPosition(field.contains("abc") ? 0 : editor->document()->characterCount() - 1);
    editor->setTextCursor(cursor);
    type(editor, typed);
    QTEST(editor->toPlainText(), "want");
}

void TestTextEdit::returnAndTab_data()
{
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("want");
    QTest::addColumn<int>("blocks");

    // The line feed in the wanted text is there for the reader: the test strips it and relies on
    // the block count of 2 to tell that a new paragraph was made.
    QTest::newRow("Return inserts a line")
        << QByteArray() << QByteArray("ab") << int(Qt::Key_Return) << int(Qt::NoModifier)
        << QStringLiteral("ab\n") << 2;
    // Five of five bytes are used, so there is no room for a line break. The key still must not
    // travel on as if the editor had no use for it; the text and the single block stay as they
    // were.
    QTest::newRow("Return in a full field is consumed")
        << QByteArray("{maxLength \"5\"}") << QByteArray("abcde") << int(Qt::Key_Return)
        << int(Qt::NoModifier) << QStringLiteral("abcde") << 1;
    QTest::newRow("Tab without wantTabs inserts nothing")
        << QByteArray() << QByteArray("ab") << int(Qt::Key_Tab) << int(Qt::NoModifier)
        << QStringLiteral("ab") << 1;
    QTest::newRow("Tab with wantTabs")
        << QByteArray("{wantTabs \"1\"}") << QByteArray("ab") << int(Qt::Key_Tab)
        << int(Qt::NoModifier) << QStringLiteral("ab\t") << 1;
    QTest::newRow("Return without wantReturns goes to the runtime")
        << QByteArray("{wantReturns \"0\"}") << QByteArray("ab") << int(Qt::Key_Return)
        << int(Qt::NoModifier) << QStringLiteral("ab") << 1;
    // The break is U+2028, a line separator within one paragraph, so the block count stays 1. It
    // works although wantReturns is off, which governs plain Return.
    QTest::newRow("Control+Return breaks the line inside the paragraph")
        << QByteArray("{wantReturns \"0\"}") << QByteArray("ab") << int(Qt::Key_Return)
        << int(Qt::ControlModifier) << QStringLiteral("ab\u2028") << 1;
    QTest::newRow("Control+Return in a full field is consumed")
        << QByteArray("{maxLength \"5\"}") << QByteArray("abcde") << int(Qt::Key_Return)
        << int(Qt::ControlModifier) << QStringLiteral("abcde") << 1;
    QTest::newRow("Shift+Return in a full field is consumed")
        << QByteArray("{maxLength \"5\"}") << QByteArray("abcde") << int(Qt::Key_Return)
        << int(Qt::ShiftModifier) << QStringLiteral("abcde") << 1;
    // The counterpart of the full field: four of five are used and the break still fits. It counts
    // for no more than one, although U+2028 would take three bytes in UTF-8.
    QTest::newRow("Control+Return with room breaks the line")
        << QByteArray("{maxLength \"5\"}") << QByteArray("abcd") << int(Qt::Key_Return)
        << int(Qt::ControlModifier) << QStringLiteral("abcd\u2028") << 1;
}

void TestTextEdit::returnAndTab()
{
    QFETCH(QByteArray, edit);
    QFETCH(QByteArray, value);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    FieldApp app(textField("{value \"" + value + "\"}", edit), "{focus \"4\"}");
    QVERIFY(viewReadyForKeys(app.view()));
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    QVERIFY(focusEditor(editor));
    editor->moveCursor(QTextCursor::End);
    const QString text = key == Qt::Key_Tab ? QStringLiteral("\t") : QStringLiteral("\r");
    press(editor, key, Qt::KeyboardModifiers(modifiers), text);
    QFETCH(QString, want);
    // The raw text is compared because toPlainText() would turn both U+2028 and the paragraph
    // separator into a line feed and hide which of them was inserted. The paragraph separators are
    // removed here and checked through the block count.
    QCOMPARE(editor->document()->toRawText().remove(QChar(0x2029)), want.remove(QLatin1Char('\n')));
    QTEST(editor->document()->blockCount(), "blocks");
}

void TestTextEdit::editingKeysInAFullField_data()
{
    // Each row begins with the cursor at the start of "abcde" in a field limited to 5. The text
    // column is not empty even for keys that insert nothing, which is what could make a length
    // check swallow them.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("editFirst");
    QTest::addColumn<QString>("want");
    QTest::addColumn<QString>("selected");

    // The texts X11 gives these keys.
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << QStringLiteral("\x7f")
                            << false << QStringLiteral("bcde") << QString();
    QTest::newRow("Control+Delete") << int(Qt::Key_Delete) << int(Qt::ControlModifier)
                                    << QStringLiteral("\x7f") << false << QString() << QString();
    QTest::newRow("Control+A") << int(Qt::Key_A) << int(Qt::ControlModifier)
                               << QStringLiteral("\x01") << false << QStringLiteral("abcde")
                               << QStringLiteral("abcde");
    // With editFirst the field goes from "abcde" to "bcde" and then "qbcde". Undo takes back the q
    // alone and leaves "bcde", not the original text.
    QTest::newRow("Control+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier)
                               << QStringLiteral("\x1a") << true << QStringLiteral("bcde")
                               << QString();
}

// Keys whose text is a control character that inserts nothing still act in
// a field at its maximum length.
void TestTextEdit::editingKeysInAFullField()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, editFirst);
    FieldApp app(textField("{value \"abcde\"}", "{maxLength \"5\"}"), "{focus \"4\"}");
    QVERIFY(viewReadyForKeys(app.view()));
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    QVERIFY(focusEditor(editor));
    editor->moveCursor(QTextCursor::Start);
    if (editFirst) {
        // Delete the first character and type another: full again, with
        // the typing to undo.
        press(editor, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
        type(editor, QStringLiteral("q"));
        QCOMPARE(editor->toPlainText(), QStringLiteral("qbcde"));
    }
    press(editor, key, Qt::KeyboardModifiers(modifiers), text);
    QTEST(editor->toPlainText(), "want");
    QTEST(editor->textCursor().selectedText(), "selected");
}

// Return in a field without wantReturns reaches the runtime as a key and
// changes nothing: no "dialogtouched".
void TestTextEdit::touchOnlyWhenTheTextChanged()
{
    FieldApp app(textField("{value \"ab\"}", "{wantReturns \"0\"}"), "{focus \"4\"}", "UTF-8",
                 touched);
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    QVERIFY(focusEditor(editor));
    // Drops what starting up and taking the focus sent, so the counts below belong to the two
    // keys.
    app.session.sent.clear();
    press(editor, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCOMPARE(actionEvents(app.sentTexts(), 9), 0);
    // The list is not emptied between the keys, so the count of 1 is the total for Return and x
    // together.
    type(editor, QStringLiteral("x"));
    QTRY_COMPARE(actionEvents(app.sentTexts(), 9), 1);
}

// Each key has another possible use: a line break, a tab or a switch of the insert mode. The rows
// check that the window's action comes first. The empty text of the function key and of Insert is
// what such keys carry.
void TestTextEdit::windowAcceleratorsRunOnce_data()
{
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QByteArray>("accelerator");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::newRow("Return without wantReturns")
        << QByteArray("{wantReturns \"0\"}") << QByteArray("RETURN") << int(Qt::Key_Return)
        << int(Qt::NoModifier) << QStringLiteral("\r");
    QTest::newRow("Tab without wantTabs") << QByteArray() << QByteArray("TAB") << int(Qt::Key_Tab)
                                          << int(Qt::NoModifier) << QStringLiteral("\t");
    QTest::newRow("a function key")
        << QByteArray() << QByteArray("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << QString();
    // The client's own meaning of the key (the insert mode) gives way to
    // the window's action.
    QTest::newRow("Insert") << QByteArray() << QByteArray("INSERT") << int(Qt::Key_Insert)
                            << int(Qt::NoModifier) << QString();
}

// A key bound to an action of the field's window runs that action, once,
// and nothing else.
void TestTextEdit::windowAcceleratorsRunOnce()
{
    QFETCH(QByteArray, edit);
    QFETCH(QByteArray, accelerator);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    // Action 9 is bound to the key through acceleratorName, so an ActionEvent for 9 shows that the
    // key found its action.
    FieldApp app(textField("{value \"ab\"}", edit), "{focus \"4\"}", "UTF-8",
                 "{Action 9 {{name \"go\"}{active \"1\"}{acceleratorName \"" + accelerator +
                     "\"}} {}}");
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    QVERIFY(focusEditor(editor));
    editor->moveCursor(QTextCursor::End);
    app.session.sent.clear();
    // Insert would normally switch this mode. It is remembered here so that the check below also
    // catches a key that ran the action and switched the mode as well.
    const bool insertMode = app.view()->insertMode();
    press(editor, key, Qt::KeyboardModifiers(modifiers), text);
    QTRY_COMPARE(actionEvents(app.sentTexts(), 9), 1);
    QCOMPARE(editor->toPlainText(), QStringLiteral("ab"));
    QCOMPARE(app.view()->insertMode(), insertMode);
    // The wait above ends at the first event. Running the event loop once more gives a second,
    // queued run of the action the chance to show up before the count is checked again.
    QCoreApplication::processEvents();
    QCOMPARE(actionEvents(app.sentTexts(), 9), 1);
}

void TestTextEdit::pasteFiltersNulAndHtml_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("want");
    QTest::addColumn<bool>("bold");

    // The length is passed explicitly because a NUL would otherwise end the string: without the 5
    // only "a" would reach the clipboard.
    QTest::newRow("NULs removed") << QStringLiteral("plain") << QString::fromUtf16(u"a\0b\0c", 5)
                                  << QString() << QStringLiteral("abc") << false;
    QTest::newRow("only NULs inserts nothing")
        << QStringLiteral("plain") << QString::fromUtf16(u"\0\0", 2) << QString() << QString()
        << false;
    QTest::newRow("plain field never takes HTML")
        << QStringLiteral("plain") << QStringLiteral("bold") << QStringLiteral("<b>bold</b>")
        << QStringLiteral("bold") << false;
    // Twelve units: three for the opening tag, two letters, the NUL, two letters and four for the
    // closing tag. The NUL sits inside the word, so the text is right only if it is removed from
    // the HTML as well.
    QTest::newRow("html field takes HTML without NULs")
        << QStringLiteral("html") << QStringLiteral("bold")
        << QString::fromUtf16(u"<b>bo\0ld</b>", 12) << QStringLiteral("bold") << true;
}

void TestTextEdit::pasteFiltersNulAndHtml()
{
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QString, html);
    StyleDouble styles({{StyleAttribute::textFormat, format}});
    FieldApp app(textField(QByteArray(), QByteArray()), "{focus \"4\"}");
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    // Not deleted here: the clipboard takes ownership of the data in setMimeData().
    auto *data = new QMimeData;
    data->setText(text);
    if (!html.isEmpty())
        data->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(data);
    editor->paste();
    QTEST(editor->toPlainText(), "want");
    QVERIFY(!editor->toPlainText().contains(QChar(0)));
    // A cursor's character format is that of the character before it, so position 1 reads the
    // first pasted letter. In the row that pastes nothing, position 1 does not exist; the cursor
    // stays at 0, whose format is not bold, as that row expects.
    QTextCursor cursor(editor->document());
    cursor.setPosition(1);
    QFETCH(bool, bold);
    QCOMPARE(cursor.charFormat().fontWeight() >= QFont::Bold, bold);
}

// Pastes about a million units, one in seven of them a NUL, into a field limited to 100. The
// result has to be cut to the limit and free of NULs.
void TestTextEdit::hugePasteWithNulsIsBounded()
{
    FieldApp app(textField(QByteArray(), "{maxLength \"100\"}"), "{focus \"4\"}");
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    QString huge;
    huge.reserve(1 << 20);
    while (huge.size() < (1 << 20))
        huge += QString::fromUtf16(u"abc\0def", 7);
    QGuiApplication::clipboard()->setText(huge);
    editor->paste();
    // Exactly 100 means the NULs are taken out before the text is cut. Cutting first would keep
    // 100 units with 14 NULs among them and leave 86 letters.
    QCOMPARE(editor->toPlainText().size(), 100);
    QVERIFY(!editor->toPlainText().contains(QChar(0)));
}

// Pasting into a limited field inserts the shortened text; the clipboard
// keeps what the user copied.
void TestTextEdit::editPasteShortensWithoutTouchingClipboard()
{
    // Three of five are used, so "xyz" is cut to "xy" and the text becomes "abcxy".
    FieldApp app(textField("{value \"abc\"}", "{maxLength \"5\"}"), "{focus \"4\"}");
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    QVERIFY(focusEditor(editor));
    editor->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
    // The view keeps its own note of whether the clipboard holds text; the test waits until it has
    // caught up with the line above before it pastes.
    QTRY_VERIFY(app.view()->clipboardHasText());
    int changes = 0;
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [&changes] { ++changes; });
    textController(app)->editPaste();
    QCOMPARE(editor->toPlainText(), QStringLiteral("abcxy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("xyz"));
    QCOMPARE(changes, 0);
    // Full: nothing more.
    textController(app)->editPaste();
    QCOMPARE(editor->toPlainText(), QStringLiteral("abcxy"));
    // Over a selection of three the three fit.
    editor->selectAll();
    // Selects "abc" of "abcxy". The selected text counts as room, 5 - 3 + 3 = 5, so the whole
    // "xyz" goes in although the field was full a moment ago.
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    textController(app)->editPaste();
    QCOMPARE(editor->toPlainText(), QStringLiteral("xyzxy"));
}

void TestTextEdit::localAccelerators_data()
{
    // The wanted answer "stays" is the return value of handleNavigationKey(): true when the editor
    // keeps the key, false when it is left to others.
    QTest::addColumn<QString>("local");
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("stays");

    const QString autoValue = QStringLiteral("auto");
    // At the end of the last line these four keys have nothing left to do in the editor, so under
    // "auto" they leave it. The numbers in the row names are Qt's key codes.
    for (const int key :
         {int(Qt::Key_Down), int(Qt::Key_Right), int(Qt::Key_End), int(Qt::Key_Delete)})
        QTest::addRow("auto at end: %d leaves", key)
            << autoValue << true << key << int(Qt::NoModifier) << false;
    // From the end of the text these can still move the cursor or delete, so the same setting
    // keeps them in the editor.
    for (const int key :
         {int(Qt::Key_Up), int(Qt::Key_Left), int(Qt::Key_Home), int(Qt::Key_Backspace)})
        QTest::addRow("auto at end: %d stays", key)
            << autoValue << true << key << int(Qt::NoModifier) << true;
    // Unlike "auto", an empty setting keeps a plain arrow key even where the cursor cannot move:
    // Up stays although the cursor is on the first line.
    QTest::newRow("empty: Up on the first line stays")
        << QString() << false << int(Qt::Key_Up) << int(Qt::NoModifier) << true;
    QTest::newRow("false value: nothing stays")
        << QStringLiteral("no") << false << int(Qt::Key_Left) << int(Qt::NoModifier) << false;
    // At the start Control+Home has nowhere to go and leaves, while Control+End in the next row
    // still has the whole text ahead of it and stays.
    QTest::newRow("Control+Home at start leaves")
        << autoValue << false << int(Qt::Key_Home) << int(Qt::ControlModifier) << false;
    QTest::newRow("Control+End at start stays")
        << autoValue << false << int(Qt::Key_End) << int(Qt::ControlModifier) << true;
    QTest::newRow("Control+Left leaves")
        << QString() << false << int(Qt::Key_Left) << int(Qt::ControlModifier) << false;
    QTest::newRow("Shift+Left leaves")
        << QString() << false << int(Qt::Key_Left) << int(Qt::ShiftModifier) << false;
    QTest::newRow("other keys leave")
        << QString() << false << int(Qt::Key_PageDown) << int(Qt::NoModifier) << false;
}

void TestTextEdit::localAccelerators()
{
    QFETCH(QString, local);
    StyleDouble styles({{StyleAttribute::localAccelerators, local}});
    FieldApp app(textField(QByteArray(), QByteArray()), "{focus \"4\"}");
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    editor->setPlainText(QStringLiteral("one\ntwo\nthree"));
    QFETCH(bool, atEnd);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    editor->moveCursor(atEnd ? QTextCursor::End : QTextCursor::Start);
    // The event is handed to the controller and not sent to the editor, so the answer is seen by
    // itself and the cursor stays where moveCursor() put it.
    QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QTEST(textController(app)->handleNavigationKey(&event), "stays");
}

void TestTextEdit::fontSizeSteps_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("larger");
    QTest::addColumn<int>("smaller");

    // Size 0 gets the neighbours of 8, namely 9 and 7, so a text without a known size can still be
    // stepped.
    QTest::newRow("0") << 0 << 9 << 7;
    // 1 is the lower end: stepping down from it gives 1 again, not 0.
    QTest::newRow("1") << 1 << 2 << 1;
    QTest::newRow("11") << 11 << 12 << 10;
    QTest::newRow("12") << 12 << 14 << 11;
    // A size between the steps need not go to the nearest one: 13 goes down to 11, not 12, and 27
    // to 25, not 26, while 29 goes down to 28. These rows hold the exact results, which a plain
    // search for the next listed size would change.
    QTest::newRow("13") << 13 << 14 << 11;
    QTest::newRow("14") << 14 << 16 << 12;
    QTest::newRow("27") << 27 << 28 << 25;
    QTest::newRow("28") << 28 << 36 << 26;
    QTest::newRow("29") << 29 << 36 << 28;
    QTest::newRow("30") << 30 << 36 << 28;
    QTest::newRow("48") << 48 << 72 << 36;
    // From 72 upwards the steps are the multiples of ten: 72 goes to 80, 81 and 85 lie between 80
    // and 90, and 90 goes on to 100. Down from 80 the way leads back to 72.
    QTest::newRow("72") << 72 << 80 << 48;
    QTest::newRow("80") << 80 << 90 << 72;
    QTest::newRow("81") << 81 << 90 << 80;
    QTest::newRow("85") << 85 << 90 << 80;
    QTest::newRow("90") << 90 << 100 << 80;
}

void TestTextEdit::fontSizeSteps()
{
    QFETCH(int, size);
    QTEST(FTextEdit::nextLargerFontSize(size), "larger");
    QTEST(FTextEdit::nextSmallerFontSize(size), "smaller");
}

void TestTextEdit::characterCommands()
{
    StyleDouble styles({{StyleAttribute::textFormat, QStringLiteral("html")}});
    FieldApp app(textField(QByteArray(), QByteArray()), "{focus \"4\"}");
    QVERIFY(viewReadyForKeys(app.view()));
    FTextEdit *own = textController(app);
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    QVERIFY(focusEditor(editor));
    editor->setPlainText(QStringLiteral("one two"));
    // Position 5 lies inside "two", which spans 4 to 7, and nothing is selected.
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(5);
    editor->setTextCursor(cursor);
    own->richTextBold();
    // The whole word under the cursor, and what is typed next.
    QTextCursor probe(editor->document());
    // The probe is a cursor of its own, so reading formats does not move the editor's. At 5 it
    // reads the t of "two", at 2 the n of "one", which must have stayed normal.
    probe.setPosition(5);
    QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
    probe.setPosition(2);
    QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Normal));
    // At the end of the bold word the first call switches bold off and the second on again, so the
    // s typed next has to be bold. It becomes the eighth character, hence the probe at 8.
    editor->moveCursor(QTextCursor::End);
    own->richTextBold();
    own->richTextBold();
    type(editor, QStringLiteral("s"));
    probe.setPosition(8);
    QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
    // The toggle looks only at Normal: demibold becomes normal.
    QTextCharFormat demi;
    demi.setFontWeight(QFont::DemiBold);
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(demi);
    editor->setTextCursor(cursor);
    own->richTextBold();
    probe.setPosition(2);
    QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Normal));

    // Size steps from the current size; alignment on the paragraph.
    editor->setTextCursor(cursor);
    editor->setFontPointSize(12);
    // From 12 the steps are 14, then back to 12 and down to 11, the same steps fontSizeSteps()
    // lists.
    own->richTextIncreaseFontSize();
    QCOMPARE(int(editor->fontPointSize()), 14);
    own->richTextDecreaseFontSize();
    own->richTextDecreaseFontSize();
    QCOMPARE(int(editor->fontPointSize()), 11);
    own->richTextAlignCenter();
    QCOMPARE(editor->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Twice in and once out leaves an indent of 1. The two calls further down go one step past the
    // margin, and the indent has to stop at 0 and not become negative.
    own->richTextIncreaseIndent();
    own->richTextIncreaseIndent();
    own->richTextDecreaseIndent();
    QCOMPARE(editor->textCursor().blockFormat().indent(), 1);
    own->richTextDecreaseIndent();
    own->richTextDecreaseIndent();
    QCOMPARE(editor->textCursor().blockFormat().indent(), 0);
}

void TestTextEdit::listCommands()
{
    StyleDouble styles({{StyleAttribute::textFormat, QStringLiteral("html")}});
    FieldApp app(textField(QByteArray(), QByteArray()), "{focus \"4\"}");
    FTextEdit *own = textController(app);
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    editor->setPlainText(QStringLiteral("a\nb"));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(0);
    // The paragraph starts with an indent of 2. Making it a list moves that indent to the list, 2
    // + 1 = 3, and sets the paragraph's own to 0; if both kept it, the text would be indented
    // twice.
    QTextBlockFormat indented;
    indented.setIndent(2);
    cursor.setBlockFormat(indented);
    editor->setTextCursor(cursor);
    own->richTextListBullet();
    QTextList *list = editor->textCursor().currentList();
    QVERIFY(list);
    QCOMPARE(list->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(list->format().indent(), 3);
    QCOMPARE(editor->textCursor().blockFormat().indent(), 0);
    QVERIFY(own->isListBullet());
    // A numbered list takes the bullet list's indent.
    own->richTextListDecimal();
    list = editor->textCursor().currentList();
    QVERIFY(list);
    QCOMPARE(list->format().style(), QTextListFormat::ListDecimal);
    QCOMPARE(list->format().indent(), 3);
    // The same command again removes the list. The paragraph ends at indent 0 and does not get its
    // earlier 2 back.
    own->richTextListDecimal();
    QVERIFY(!editor->textCursor().currentList());
    QCOMPARE(editor->textCursor().blockFormat().indent(), 0);
}

void TestTextEdit::onlyCharacterCommandsReportAChange_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("reports");
    // These change paragraphs, lists, indents or sizes and must work without sending
    // "dialogtouched"; bold, italic and underline below do send it.
    const char *const quiet[] = {"richtextalignleft",        "richtextalignright",
                                 "richtextaligncenter",      "richtextalignjustify",
                                 "richtextlistbullet",       "richtextlistdecimal",
                                 "richtextincreasefontsize", "richtextdecreasefontsize",
                                 "richtextincreaseindent",   "richtextdecreaseindent"};
    for (const char *name : quiet)
        QTest::newRow(name) << QString::fromLatin1(name) << false;
    for (const char *name : {"richtextbold", "richtextitalic", "richtextunderline"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
}

void TestTextEdit::onlyCharacterCommandsReportAChange()
{
    QFETCH(QString, command);
    QFETCH(bool, reports);
    StyleDouble styles({{StyleAttribute::textFormat, QStringLiteral("html")}});
    FieldApp app(textField(QByteArray(), QByteArray()), "{focus \"4\"}", "UTF-8", touched);
    FTextEdit *own = textController(app);
    QVERIFY(own);
    own->editor()->setPlainText(QStringLiteral("word"));
    // Forgets anything sent while the field was built and filled, so the count reflects the
    // command alone.
    app.session.sent.clear();
    QVERIFY(own->performRichTextAction(command));
    if (reports)
        QTRY_COMPARE(actionEvents(app.sentTexts(), 9), 1);
    else
        QCOMPARE(actionEvents(app.sentTexts(), 9), 0);
}

void TestTextEdit::localActionRunsCommand()
{
    StyleDouble styles({{StyleAttribute::textFormat, QStringLiteral("html")}});
    FieldApp app(textField(QByteArray(), QByteArray()), "{focus \"4\"}");
    FTextEdit *own = textController(app);
    QVERIFY(own);
    own->editor()->setPlainText(QStringLiteral("word"));
    QVERIFY(own->performRichTextAction(QStringLiteral("richtextitalic")));
    QTextCursor probe(own->editor()->document());
    probe.setPosition(2);
    QVERIFY(probe.charFormat().fontItalic());
    // The return value tells whether the name was a rich-text command. "editcopy" is none, so the
    // answer is false.
    QVERIFY(!own->performRichTextAction(QStringLiteral("editcopy")));
}

void TestTextEdit::searchBar()
{
    StyleDouble styles({{StyleAttribute::integratedSearch, QStringLiteral("yes")}});
    FieldApp app(textField(QByteArray(), QByteArray()), "{focus \"4\"}");
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    WTextEditWithSearch *frame = textController(app)->frame();
    // The search bar is already there, though hidden, because the style asks for the integrated
    // search; without it searchBox() is null.
    WTextEditSearch *bar = frame->searchBox();
    QVERIFY(bar);
    QCOMPARE(bar->objectName(), frame->objectName() + QStringLiteral("_SEARCHBOX"));
    QCOMPARE(bar->m_Text->objectName(), bar->objectName() + QStringLiteral("_m_Text"));
    QVERIFY(!bar->isVisible());
    // Searched without regard to case, "foo" is found at 0, at 8 as the start of "foobar", and at
    // 15. The steps below go through these positions.
    editor->setPlainText(QStringLiteral("Foo bar foobar foo"));
    QVERIFY(focusEditor(editor));

    press(editor, Qt::Key_F, Qt::ControlModifier, QStringLiteral("\x06"));
    QTRY_VERIFY(bar->isVisible());
    QTRY_VERIFY(bar->m_Text->hasFocus());
    // The editor gives up its own frame while the bar is open and gets it back on closing, which
    // is checked after Escape.
    QCOMPARE(editor->frameStyle(), 0);

    // Typing grows the match in place.
    QTest::keyClicks(bar->m_Text, QStringLiteral("fo"));
    // The match stays at 0 as letters are added, because each search starts again from the current
    // match. Starting behind it would jump to 8 at the second letter.
    QCOMPARE(editor->textCursor().selectionStart(), 0);
    QTest::keyClicks(bar->m_Text, QStringLiteral("o"));
    QCOMPARE(editor->textCursor().selectionStart(), 0);
    QCOMPARE(editor->selectedText(), QStringLiteral("Foo"));
    // Return and F3 move on; whole words skip "foobar".
    QTest::keyClick(bar->m_Text, Qt::Key_Return);
    QCOMPARE(editor->textCursor().selectionStart(), 8);
    bar->m_Whole->setChecked(true);
    QTest::keyClick(bar->m_Text, Qt::Key_F3);
    QCOMPARE(editor->textCursor().selectionStart(), 15);
    QVERIFY(!bar->m_Wrapped->isVisible());
    // Past the last match: wrapped to the top.
    QTest::keyClick(bar->m_Text, Qt::Key_F3);
    QCOMPARE(editor->textCursor().selectionStart(), 0);
    QVERIFY(bar->m_Wrapped->isVisible());
    // From 0 the next whole word is at 15, reached without passing the end, so the wrap notice has
    // to go away again.
    QTest::keyClick(bar->m_Text, Qt::Key_F3);
    QVERIFY(!bar->m_Wrapped->isVisible());
    // Backward, case sensitive: "foo" only at 15.
    bar->m_Case->setChecked(true);
    // The selection is at 15. Going back, "Foo" at 0 differs in case and "foobar" is no whole
    // word, so the search comes round to 15 again.
    QTest::keyClick(bar->m_Text, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(editor->textCursor().selectionStart(), 15);
    // A miss: red, selection collapsed where it was.
    QTest::keyClicks(bar->m_Text, QStringLiteral("zzz"));
    QCOMPARE(bar->m_Text->palette().color(bar->m_Text->backgroundRole()), QColor(255, 102, 102));
    QVERIFY(!editor->textCursor().hasSelection());
    // Three Backspaces turn "foozzz" back into "foo"; after a search that finds something the
    // field must lose its red background.
    QTest::keyClick(bar->m_Text, Qt::Key_Backspace);
    QTest::keyClick(bar->m_Text, Qt::Key_Backspace);
    QTest::keyClick(bar->m_Text, Qt::Key_Backspace);
    QTest::keyClick(bar->m_Text, Qt::Key_Return);
    QVERIFY(bar->m_Text->palette().color(bar->m_Text->backgroundRole()) != QColor(255, 102, 102));
    // Tab goes to the editor, not the next field; Escape closes.
    QTest::keyClick(bar->m_Text, Qt::Key_Tab);
    QTRY_VERIFY(editor->hasFocus());
    QVERIFY(bar->isVisible());
    frame->showSearch();
    QTRY_VERIFY(bar->m_Text->hasFocus());
    QTest::keyClick(bar->m_Text, Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QTRY_VERIFY(editor->hasFocus());
    QVERIFY(editor->frameStyle() != 0);
    // Read-only closes an open bar.
    frame->showSearch();
    textController(app)->setReadOnly(true);
    QVERIFY(!bar->isVisible());
}

void TestTextEdit::searchKeysOnlyWithIntegratedSearch()
{
    FieldApp app(textField(QByteArray(), QByteArray()), "{focus \"4\"}");
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    QVERIFY(!textController(app)->frame()->searchBox());
    QVERIFY(focusEditor(editor));
    app.session.sent.clear();
    // Without the style there is no bar to open, and F3 must not create one.
    press(editor, Qt::Key_F3);
    QVERIFY(!textController(app)->frame()->searchBox());
}

void TestTextEdit::toolBox_data()
{
    QTest::addColumn<QString>("show");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("floating");

    QTest::newRow("docked") << QStringLiteral("1") << true << false;
    QTest::newRow("auto-show when unset") << QString() << true << true;
    QTest::newRow("auto-show for other values") << QStringLiteral("auto") << true << true;
    QTest::newRow("none for false") << QStringLiteral("none") << false << false;
}

void TestTextEdit::toolBox()
{
    QFETCH(QString, show);
    QFETCH(bool, exists);
    QFETCH(bool, floating);
    // The rich-text format is set in each row, so whether there is a tool box depends on the
    // second style alone.
    StyleDouble styles({{StyleAttribute::textFormat, QStringLiteral("html")},
                        {StyleAttribute::showEditToolBox, show}});
    FieldApp app(textField(QByteArray(), QByteArray()), "{focus \"4\"}");
    WTextEditWithSearch *frame = textController(app)->frame();
    QVERIFY(frame);
    QCOMPARE(frame->toolBox() != nullptr, exists);
    if (!exists)
        return;
    QFrame *box = frame->toolBox();
    QCOMPARE(box->objectName(), frame->objectName() + QStringLiteral("_REToolBox"));
    QCOMPARE(frame->toolBoxFloating(), floating);
    // A floating box is a child of the editor and lies over the text; a docked one has another
    // parent.
    QCOMPARE(box->parentWidget() == frame->editor(), floating);
    const QList<QToolButton *> buttons = frame->toolButtons();
    // As many buttons as there are commands in the rows of onlyCharacterCommandsReportAChange():
    // three for characters and ten others.
    QCOMPARE(buttons.size(), 13);
    QCOMPARE(buttons.first()->objectName(), box->objectName() + QStringLiteral("_Bold"));
    // Unfocused: disabled and unchecked.
    for (QToolButton *button : buttons) {
        QVERIFY(!button->isEnabled());
        QVERIFY(!button->isChecked());
    }
    WTextEdit *editor = frame->editor();
    editor->setPlainText(QStringLiteral("word"));
    QVERIFY(focusEditor(editor));
    QTRY_VERIFY(buttons.first()->isEnabled());
    QVERIFY(box->isEnabled());
    // Nothing is selected, so the button makes the whole word at the cursor bold. Its checked
    // state follows the format at the cursor, which is why the test waits for it.
    buttons.first()->click();
    QTRY_VERIFY(buttons.first()->isChecked());
    QTextCursor probe(editor->document());
    probe.setPosition(2);
    QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
    if (floating) {
        // Collapsed means a height of 0, not a hidden box. The new heights are waited for, since
        // they need not be reached within the call.
        QCOMPARE(box->height(), 0);
        frame->expandToolBox();
        QTRY_COMPARE(box->height(), frame->toolBoxHeight());
        frame->collapseToolBox();
        QTRY_COMPARE(box->height(), 0);
    }
    textController(app)->setReadOnly(true);
    QVERIFY(!box->isEnabled());
}

void TestTextEdit::linksOpenOnlyForWebAndMail_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    QTest::newRow("http") << QStringLiteral("http://example.com/a") << true;
    QTest::newRow("https") << QStringLiteral("https://example.com/a") << true;
    QTest::newRow("mailto") << QStringLiteral("mailto:a@example.com") << true;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("custom scheme") << QStringLiteral("evil:run") << false;
}

void TestTextEdit::linksOpenOnlyForWebAndMail()
{
    QFETCH(QString, url);
    // The refused schemes get a handler as well. Were one of them opened after all, the URL would
    // land in m_opened and fail the row instead of going to the desktop unnoticed.
    for (const char *scheme : {"http", "https", "mailto", "file", "evil"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "recordUrl");
    // The handlers are process-wide and point at this object. The guard removes them even when a
    // QVERIFY below leaves the function early.
    const auto restore = qScopeGuard([] {
        for (const char *scheme : {"http", "https", "mailto", "file", "evil"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    });
    m_opened.clear();
    StyleDouble styles({{StyleAttribute::textFormat, QStringLiteral("html")}});
    FieldApp app(textField(QByteArray(), QByteArray()), "{focus \"4\"}");
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    // Emitting the signal stands in for the click, so the document needs no link and the connected
    // slots have run when the next line checks the result.
    emit editor->anchorClicked(QUrl(url));
    QFETCH(bool, opened);
    QCOMPARE(!m_opened.isEmpty(), opened);
    // Following a link must not load its target into the editor, so the empty document stays empty
    // for accepted and refused URLs alike.
    QCOMPARE(editor->document()->toPlainText(), QString());
}

// For a rich field the runtime's cursor counts HTML source characters: shown
// at the mapped plain position when the value is the editor's own HTML.
void TestTextEdit::runtimeCursorIsMappedForRichText()
{
    StyleDouble styles({{StyleAttribute::textFormat, QStringLiteral("html")}});
    FieldApp app(textField(QByteArray(), QByteArray()), "{focus \"4\"}");
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    editor->setHtml(QStringLiteral("<p>abc</p><p>def</p>"));
    const QString value = editor->text();
    // The offset in the HTML source just behind the d of "def". In plain text "abc" and the
    // paragraph separator take positions 0 to 3 and the d is at 4, so the cursor behind it belongs
    // at 5.
    const int source = int(value.lastIndexOf(QLatin1String("def"))) + 1;
    QByteArray escaped = value.toUtf8();
    // Backslashes are doubled first. In another order the ones added for quotes and line breaks
    // would be doubled too, and the value would no longer equal the editor's own HTML, on which
    // the mapping depends.
    escaped.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n");
    app.order("{un 4 {{value \"" + escaped + "\"}{cursor \"" + QByteArray::number(source) +
              "\"}{cursor2 \"" + QByteArray::number(source) + "\"}}}");
    QCOMPARE(editor->textCursor().position(), 5);
    // Another value: the numbers are plain positions.
    app.order("{un 4 {{value \"xyz\"}{cursor \"2\"}{cursor2 \"1\"}}}");
    // cursor gives the position and cursor2 the anchor, so 2 and 1 select the y from left to
    // right.
    QCOMPARE(editor->textCursor().position(), 2);
    QCOMPARE(editor->textCursor().anchor(), 1);
}

void TestTextEdit::accessibleTextOnlyWhileShown()
{
    // Has to come before the first query for the editor, since Qt keeps the interface it has once
    // created for an object.
    installAccessibleFactory();
    FieldApp app(textField("{value \"some text\"}{text \"Notes\"}", QByteArray()), "{focus \"4\"}");
    WTextEdit *editor = editorOf(app);
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(editor);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("some text"));
    QCOMPARE(accessible->text(QAccessible::Name), editor->accessibleName());
    // The interface stays valid while the widget is hidden, but it must no longer give out the
    // field's text.
    editor->hide();
    QCOMPARE(accessible->text(QAccessible::Value), QString());
}

void TestTextEdit::orphanedEditorDeletesItselfOnRelease()
{
    FieldApp app(textField(QByteArray(), QByteArray()), "{focus \"4\"}");
    // Guarded pointers, here and for the frame below, because the test asks whether the objects
    // still exist after something else has deleted them.
    QPointer<WTextEdit> editor = editorOf(app);
    QVERIFY(editor);
    QPointer<WTextEditWithSearch> frame = textController(app)->frame();
    QTRY_VERIFY(editor->isVisible());
    // The controller goes first, as a table cell's may during a drag.
    delete textController(app);
    QVERIFY(editor);
    // The editor outlives its controller and has to drop the link to it, or the release below
    // would reach a deleted object.
    QVERIFY(!editor->getFTextEdit());
    QTest::mouseRelease(editor->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // The deletion is waited for because it may be left to the event loop. The editor lies inside
    // the frame and goes with it.
    QTRY_VERIFY(!frame);
    QVERIFY(!editor);
}

// The runtime removes the field while its context menu runs: the menu ends
// and nothing touches the gone editor.
void TestTextEdit::fieldRemovedWhileMenuOpen()
{
    // Needed for the menu's find entry, by which the timer recognises that the right menu is open.
    StyleDouble styles({{StyleAttribute::integratedSearch, QStringLiteral("1")}});
    FieldApp app(textField("{value \"some text\"}", QByteArray()), "{focus \"4\"}");
    QPointer<WTextEdit> editor = editorOf(app);
    QVERIFY(editor);
    QVERIFY(focusEditor(editor));
    bool sawFind = false;
    // The menu runs its own event loop inside the sendEvent() below, so the test cannot go on
    // until it closes. The timer is set beforehand and fires inside that loop, where it removes
    // the field.
    QTimer::singleShot(0, this, [&app, &sawFind] {
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        sawFind = menu && menu->findChild<QAction *>(QStringLiteral("popup_menu_find_action"));
        app.order("{rn 4}");
        // The removal may already have closed the menu, so the popup is looked up again instead of
        // using the earlier pointer. One that is still open is closed, or sendEvent() would not
        // return.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3),
                            editor->viewport()->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(editor->viewport(), &event);
    // Also proves that the timer ran while the menu was open; otherwise the checks that follow
    // would say nothing about a removal during it.
    QVERIFY(sawFind);
    QVERIFY(!app.node(4));
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

// The tests show widgets and give them the focus, so they need a full QApplication.
MOX_ISOLATED_TEST_MAIN(TestTextEdit, QApplication)
#include "tst_textedit.moc"

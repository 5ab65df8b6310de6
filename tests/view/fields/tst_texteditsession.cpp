// A rich TextEdit field against the runtime stand-in over loopback: the
// runtime's HTML value and cursor come in, the user types, and the value,
// the cursor mapped to the HTML source and the action go back in order.
#include "../../common/isolatedhome.h"
#include "../readyforkeys.h"
#include "../standinsession.h"
#include "typing.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/ftextedit.h"
#include "view/fields/htmltextwalker.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wtextedit.h"
#include "view/widget/wtexteditwithsearch.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

namespace {

// Gives one order that builds the whole form: field 4 holds TextEdit 5, and Dialog 20 holds action
// 21. The value is pasted between the quotes as it stands, so a caller must pass text that needs
// no escaping there; "<p>ab</p><p>cd</p>" needs none.
QByteArray richField(const QByteArray &value)
{
    // wantReturns "0" and the action's RETURN accelerator belong together: the typed Return has to
    // fire action 21 and add no line to the text.
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{currentWindow "
           "\"1\"}{focus \"4\"}} "
           "{{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
           "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}{value \"" +
           value +
           "\"}} {{TextEdit 5 {{wantReturns \"0\"}{gridHeight \"3\"}{gridWidth \"20\"}} {}}}}}}}}"
           "{Dialog 20 {{active \"1\"}} {{Action 21 {{name \"accept\"}{active \"1\"}"
           "{acceleratorName \"RETURN\"}} {}}}}}}}}}\n";
}

// Goes from node 4 to its controller and on to the editor. A null view, a missing node or another
// kind of controller gives null, so callers check the result once in place of each step.
WTextEdit *editorOf(View *view)
{
    // The raw pointer outlives this expression, so it is good only while the view keeps node 4 in
    // its tree.
    auto *element = view ? dynamic_cast<FormElement *>(view->nodeById(4).get()) : nullptr;
    auto *own = element ? qobject_cast<FTextEdit *>(element->controller()) : nullptr;
    return own ? own->editor() : nullptr;
}

// The fields' styles of the session tests: rich text.
void richTextLookup()
{
    // The answer is the same for each style name and node: "html" for the text format, a null
    // string for the rest. It stays set across tests, which is why a test that replaces it has to
    // put it back.
    setFieldStyleLookup([](int attribute, const char *, const QString &, int) {
        return attribute == StyleAttribute::textFormat ? QStringLiteral("html") : QString();
    });
}

} // namespace

class TestTextEditSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void richValueTypedAndSent();
    void frameStyleGoesToTheEditor_data();
    void frameStyleGoesToTheEditor();
    void frameHandsAMouseMenuToTheEditor_data();
    void frameHandsAMouseMenuToTheEditor();

private:
    // One session object serves the whole run: init() opens it before each data row and cleanup()
    // closes it after, so no row meets the connection of the row before.
    StandInSession m_session;
};

void TestTextEditSession::initTestCase()
{
    CFEAui::install();
    richTextLookup();
}

void TestTextEditSession::init()
{
    QVERIFY(m_session.listen());
}

void TestTextEditSession::cleanup()
{
    QVERIFY(m_session.close());
}

void TestTextEditSession::richValueTypedAndSent()
{
    RuntimePeer peer(m_session.options(QStringLiteral("textedit-1")));
    QPointer<View> view = StandInSession::start(peer, richField("<p>ab</p><p>cd</p>"), 4);
    QVERIFY(view);
    WTextEdit *editor = editorOf(view);
    QVERIFY(editor);
    // The two paragraphs become two lines, five characters with the newline between them. The
    // cursor arithmetic below builds on this.
    QCOMPARE(editor->toPlainText(), QStringLiteral("ab\ncd"));
    QTRY_VERIFY(editor->isVisible());
    // A widget has the keyboard focus only in the active window, so the window is activated first
    // and the focus is waited for before a key is sent.
    QApplication::setActiveWindow(editor->window());
    editor->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(editor->hasFocus());
    QVERIFY(readyForKeys(editor));
    editor->moveCursor(QTextCursor::End);
    // Counted after the focus has settled, so the message at this index is the first one that
    // comes after the typing starts.
    const qsizetype before = peer.received().size();

    type(editor, QStringLiteral("\u00e9"));
    // Sent straight to the editor and handled before sendEvent returns, so the text can be
    // compared at once: the letter is there, a third line is not.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(editor, &press);
    QCOMPARE(editor->toPlainText(), QStringLiteral("ab\ncd\u00e9"));

    QTRY_VERIFY(peer.received().size() > before);
    const QByteArray message = peer.received().at(before).data;
    // The value: the editor's HTML, the letter as its entity.
    const QString html = editor->text();
    QVERIFY(html.contains(QLatin1String("cd&#233;</p>")));
    // The cursor after the entity, counted in the HTML source.
    int cursor = 6;
    int cursor2 = 6;
    HtmlTextWalker::plainToSource(html, cursor, cursor2);
    QCOMPARE(html.mid(cursor - 6, 6), QStringLiteral("&#233;"));
    const qsizetype valueAt = message.indexOf("{ value \"");
    const qsizetype cursorAt = message.indexOf("{ cursor \"" + QByteArray::number(cursor) + "\"}");
    const qsizetype actionAt = message.indexOf("{ActionEvent 0{{idRef \"21\"}");
    // indexOf gives -1 for a missing part, and the chain of comparisons rejects that too, so this
    // proves that the three parts are there and in this order.
    QVERIFY2(valueAt > 0 && cursorAt > valueAt && actionAt > cursorAt, message.constData());
    QVERIFY(message.contains("&#233;"));
    // These two bytes are the letter in UTF-8: it must not travel raw beside its entity.
    QVERIFY(!message.contains("\xc3\xa9"));
    QVERIFY(StandInSession::stop(peer));
}

void TestTextEditSession::frameStyleGoesToTheEditor_data()
{
    QTest::addColumn<QByteArray>("attributes"); // the style's StyleAttribute elements
    QTest::addColumn<int>("frameStyle");
    QTest::addColumn<int>("lineWidth");
    const QByteArray none = "{StyleAttribute 23 {{name \"border\"}{value \"none\"}} {}}";
    const QByteArray box = "{StyleAttribute 23 {{name \"border\"}{value \"box\"}} {}}";
    QTest::newRow("none takes the editor's frame") << none << int(QFrame::NoFrame) << 1;
    // A frame style is shape and shadow in one int, here 1 | 16 = 17. The first two rows set no
    // line width and expect 1; the third asks for 3.
    QTest::newRow("box replaces it") << box << int(QFrame::Box | QFrame::Plain) << 1;
    QTest::newRow("widths") << box + "{StyleAttribute 24 {{name \"lineWidth\"}{value \"3\"}} {}}"
                            << int(QFrame::Box | QFrame::Plain) << 3;
}

// The field's frame style is the editor's: the frame around the editor and
// its search bar stays without a frame of its own.
void TestTextEditSession::frameStyleGoesToTheEditor()
{
    QFETCH(QByteArray, attributes);
    QFETCH(int, frameStyle);
    QFETCH(int, lineWidth);
    // The field's style "boxed" finds the entry "TextEdit.boxed". A row fills in nodes 23 and 24,
    // so 25 stays free for the search attribute that each row gets.
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {"
        "{StyleList 20 {} {{Style 21 {{name \"TextEdit.boxed\"}} {" +
        attributes + "{StyleAttribute 25 {{name \"integratedSearch\"}{value \"yes\"}} {}}" +
        "}}}}"
        "{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
        "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} "
        "{{TextEdit 5 {{style \"boxed\"}{gridHeight \"3\"}{gridWidth \"20\"}} {}}}}}}}}}}}}}\n";
    // The runtime's styles, not the plain-text stand-in of the other tests.
    setFieldStyleLookup({});
    // Runs on an early return from a failed check as well. Being made before the peer, it is
    // destroyed after it, so the lookup changes back when the peer has gone.
    const auto restore = qScopeGuard([] { richTextLookup(); });
    RuntimePeer peer(m_session.options(QStringLiteral("textedit-frame")));
    QPointer<View> view = StandInSession::start(peer, tree, 4);
    QVERIFY(view);
    WTextEdit *editor = editorOf(view);
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    auto *element = dynamic_cast<FormElement *>(view->nodeById(4).get());
    // Neither cast is checked here, because editorOf() has just succeeded by the same two steps.
    WTextEditWithSearch *outer = qobject_cast<FTextEdit *>(element->controller())->frame();
    QVERIFY(outer);
    QCOMPARE(editor->frameStyle(), frameStyle);
    QCOMPARE(editor->lineWidth(), lineWidth);
    QCOMPARE(outer->frameShape(), QFrame::NoFrame);
    // The search bar takes the editor's frame round both, and gives it back.
    outer->showSearch();
    // In the box rows 17 moves from the editor to the outer frame and back on closing, so there is
    // one frame on screen at a time.
    QCOMPARE(outer->frameStyle(), frameStyle);
    QCOMPARE(editor->frameStyle(), int(QFrame::NoFrame));
    outer->closeSearch();
    QCOMPARE(editor->frameStyle(), frameStyle);
    QVERIFY(StandInSession::stop(peer));
}

void TestTextEditSession::frameHandsAMouseMenuToTheEditor_data()
{
    QTest::addColumn<int>("reason");
    QTest::newRow("mouse") << int(QContextMenuEvent::Mouse);
    QTest::newRow("keyboard") << int(QContextMenuEvent::Keyboard);
}

// A context menu asked for on the frame around the editor (a right click on
// the empty part of the search bar) opens the editor's menu.
void TestTextEditSession::frameHandsAMouseMenuToTheEditor()
{
    QFETCH(int, reason);
    RuntimePeer peer(m_session.options(QStringLiteral("textedit-menu")));
    QPointer<View> view = StandInSession::start(peer, richField("plain"), 5);
    QVERIFY(view);
    WTextEdit *editor = editorOf(view);
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *element = dynamic_cast<FormElement *>(view->nodeById(4).get());
    WTextEditWithSearch *outer = qobject_cast<FTextEdit *>(element->controller())->frame();
    QVERIFY(outer);
    QStringList entries;
    QTimer poll;
    // The entries are checked as soon as sendEvent returns, so the menu has to run its own event
    // loop inside that call. This timer fires in that loop, reads the menu and closes it with
    // Escape, which lets sendEvent return.
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        // Stopped before the key is sent, so a further tick cannot read the entries twice.
        poll.stop();
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                entries << action->text();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    poll.start(10);
    // The middle of the last pixel row that still belongs to the frame.
    const QPoint at(outer->width() / 2, outer->height() - 1);
    QContextMenuEvent event(QContextMenuEvent::Reason(reason), at, outer->mapToGlobal(at));
    QCoreApplication::sendEvent(outer, &event);
    QVERIFY2(!entries.isEmpty(), "no menu opened");
    QVERIFY(StandInSession::stop(peer));
}

MOX_ISOLATED_TEST_MAIN(TestTextEditSession, QApplication)
#include "tst_texteditsession.moc"

// The test-automation player: the script language as a table, and scripts
// that an application of the runtime stand-in sends with "startqa" and
// "playeventlist", played on its real widgets, with what reaches the runtime.
#include "../common/isolatedhome.h"
#include "../common/waituntil.h"
#include "../view/eventtext.h"
#include "../view/readyforkeys.h"
#include "controller/frontcallhost.h"
#include "controller/qaeventplayer.h"
#include "exe-monitor/qtsingleapplication.h"
#include "qaapp.h"
#include "view/core/view.h"
#include "view/fields/fwidget.h"
#include "view/widget/wcombobox.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QtTest>

namespace {

// The application object delivers the player's posted events as coming from
// the window system, as the Monitor's host arranges it.
class PairHost : public FrontCallHost
{
public:
    // The host installs itself for as long as it lives. The destructor passes null, so the
    // front-call layer is not left with a pointer to a destroyed host.
    PairHost() { FrontCallHost::install(this); }
    ~PairHost() override { FrontCallHost::install(nullptr); }
    void registerQAEventPair(QObject *receiver, QEvent *event) override
    {
        // Anything but a QtSingleApplication gives null in the cast, and the pair is then dropped
        // without a word. That is why the entry point below makes that class and not a plain
        // QApplication.
        if (auto *app = qobject_cast<QtSingleApplication *>(QCoreApplication::instance()))
            app->addQAEventPair(receiver, event);
    }
};

// Time that moves only when the test says so; single shots wait for it.
class TestClock : public QAClock
{
public:
    qint64 now() const override { return m_now; }
    void singleShot(int ms, QObject *context, std::function<void()> call) override
    {
        // Nothing runs here; the shot is merely stored with its length. The context goes into a
        // QPointer so that fire() can tell whether the object died in the meantime.
        shots.append({ms, QPointer<QObject>(context), std::move(call)});
    }
    // Moves what now() returns and runs no stored shot. A test that needs both a later time and a
    // shot calls advance() and fire() separately.
    void advance(qint64 ms) { m_now += ms; }
    // Runs every shot of that length; false when none was there.
    bool fire(int ms)
    {
        bool any = false;
        // The index moves on only past a shot that is kept, because takeAt() shifts the rest down.
        // With lengths 10, 5, 10 and fire(10), the first goes, 5 is skipped at index 0, and the
        // last goes at index 1, leaving 5.
        for (qsizetype i = 0; i < shots.size();) {
            if (shots.at(i).ms != ms) {
                ++i;
                continue;
            }
            // The shot leaves the list before its call runs, so the call may store further shots
            // without disturbing this one. A new shot of the same length lands at the end and runs
            // in this same loop.
            Shot shot = shots.takeAt(i);
            if (shot.context)
                shot.call();
            // A shot whose context is gone, or was null from the start, counts as found although
            // its call is skipped. True therefore means that such a shot was waiting, not that
            // something ran.
            any = true;
        }
        return any;
    }

    struct Shot
    {
        int ms;
        QPointer<QObject> context;
        std::function<void()> call;
    };
    QList<Shot> shots;

private:
    // The tests move this by differences, such as WaitTimeout or 1001, and compare nothing with
    // the start value itself.
    qint64 m_now = 1000000;
};

// Counts the spontaneous mouse presses and releases a widget receives.
class SpontaneousFilter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonRelease) {
            // One click is a press and a release, so it adds two here. The second press of a
            // double click has an event type of its own and is not counted.
            ++mouse;
            if (event->spontaneous())
                ++spontaneous;
        }
        // False lets the event go on to the widget, so watching a button or check box does not
        // stop it from reacting.
        return false;
    }
    int mouse = 0;
    int spontaneous = 0;
};

// One application: a window with a dialog that has its actions, two edits,
// a two-state and a tri-state check box and a button.
const QByteArray formTree =
    "om 1 {{an 0 UserInterface 0 {{name \"qa\"}{runtimeStatus \"interactive\"}{focus \"3\"}} "
    "{{Window 1 {{name \"w\"}} {{Dialog 20 {{active \"1\"}} {{Action 21 {{name \"save\"}"
    "{active \"1\"}} {}}}}{Form 2 {{name \"f\"}} {{Grid 30 {{width \"30\"}{height \"6\"}} {"
    "{FormField 3 {{name \"f.a\"}{colName \"a\"}{active \"1\"}{dialogType \"Input\"}} "
    "{{Edit 4 {{posX \"0\"}{posY \"0\"}{width \"10\"}{gridWidth \"10\"}} {}}}}"
    "{FormField 5 {{name \"f.b\"}{colName \"b\"}{active \"1\"}{dialogType \"Input\"}} "
    "{{Edit 6 {{posX \"0\"}{posY \"1\"}{width \"10\"}{gridWidth \"10\"}} {}}}}"
    "{FormField 7 {{name \"f.c\"}{colName \"c\"}{active \"1\"}{dialogType \"Input\"}"
    "{notNull \"1\"}{value \"0\"}} {{CheckBox 8 {{text \"Two\"}{posX \"0\"}{posY \"2\"}"
    "{gridWidth \"10\"}} {}}}}"
    "{FormField 9 {{name \"f.d\"}{colName \"d\"}{active \"1\"}{dialogType \"Input\"}"
    "{value \"1\"}} {{CheckBox 10 {{text \"Tri\"}{posX \"0\"}{posY \"3\"}{gridWidth \"10\"}} "
    "{}}}}"
    "{Button 11 {{name \"save\"}{text \"Save\"}{actionActive \"1\"}{posX \"0\"}{posY "
    "\"4\"}{gridWidth \"8\"}} {}}"
    "}}}}}}}}\n";

// A folder of two pages, a splitter of two groups and a top menu.
const QByteArray containerTree =
    "om 1 {{an 0 UserInterface 0 {{name \"qa2\"}{runtimeStatus \"interactive\"}{focus \"3\"}} "
    "{{Window 1 {{name \"w\"}} {{Dialog 20 {{active \"1\"}} {{Action 21 {{name \"open\"}"
    "{active \"1\"}} {}}}}"
    "{TopMenu 50 {} {{TopMenuGroup 51 {{text \"File\"}} {{TopMenuCommand 52 {{name \"open\"}"
    "{text \"&Open\"}} {}}}}}}"
    "{Form 2 {{name \"f\"}} {{VBox 30 {} {"
    "{Folder 40 {} {{Page 41 {{text \"one\"}} {{Grid 42 {} {{FormField 3 {{name \"f.a\"}"
    "{colName \"a\"}{active \"1\"}{dialogType \"Input\"}} {{Edit 4 {{width \"10\"}"
    "{gridWidth \"10\"}} {}}}}}}}}"
    "{Page 43 {{text \"two\"}} {{Grid 44 {} {{Label 45 {{text \"L\"}} {}}}}}}}}"
    "{HBox 60 {{splitter \"1\"}} {{Group 61 {{text \"g1\"}} {{Grid 62 {} {{Label 63 "
    "{{text \"a\"}} {}}}}}}{Group 64 {{text \"g2\"}} {{Grid 65 {} {{Label 66 {{text \"b\"}} "
    "{}}}}}}}}"
    "}}}}}}}}}\n";

// The widgets of formTree by node id, under the names the View gives them.
QString widgetName(int id)
{
    // The names are built from the node's class and its colName or name, so they must follow
    // formTree when a field there is renamed. Node 4 is the Edit inside the FormField with colName
    // "a", which gives w_FormField_a.
    switch (id) {
    case 4:
        return QStringLiteral("w_FormField_a");
    case 6:
        return QStringLiteral("w_FormField_b");
    case 8:
        return QStringLiteral("w_FormField_c");
    case 10:
        return QStringLiteral("w_FormField_d");
    case 11:
        return QStringLiteral("w_Button_save");
    // A null name is no filter for findChild(), which would then return the first widget of the
    // wanted type. Callers therefore keep to the ids listed above.
    default:
        return QString();
    }
}

template<class T>
T *widgetNow(View *view, int id)
{
    // Several applications can live in this one process with the same tree and so with equal
    // widget names. Checking each top-level window for its View first keeps a search for one
    // application from finding the other's field.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (View::ofWidget(top) != view)
            continue;
        if (auto *found = top->findChild<T *>(widgetName(id)))
            return found;
    }
    return nullptr;
}

// The widget of the node once the View built it; null after 5 s.
template<class T>
T *widgetOf(View *view, int id)
{
    // The lambda stores its result here on each round, so the value returned is that of the last
    // look, null included. Callers have to check it before use.
    T *found = nullptr;
    (void)waitUntil([&] { return (found = widgetNow<T>(view, id)) != nullptr; }, 5000);
    return found;
}

// The stand-in's application of formTree, past its handshake.
class FormApp : public QAApp
{
public:
    // The awaited id goes with the tree: 11 is the last node written in formTree, 66 the last one
    // in containerTree. Whoever passes another tree passes its id too.
    FormApp(quint16 port, const QString &procId, const QByteArray &tree = formTree,
            int awaited = 11)
        : QAApp(port, procId, tree, awaited)
    {}
};

bool playerIdle()
{
    // Both halves matter. In pendingErrorsStopLookups the player comes to rest with nothing
    // scheduled and a record still queued, and such a player is not idle in this sense.
    return !QAEventPlayer::instance()->isPlaying() && QAEventPlayer::instance()->queue().isEmpty();
}

} // namespace

// The clock and the pair host last for the whole run, while the recording host and the listener
// are made anew for each test function and each data row. The applications are locals of the test
// functions, so they are already closing when cleanup() starts.
class TestQAPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills a table, and Qt Test then runs the slot of the same name once
    // for each row, with init() and cleanup() around every run.
    void tokens_data();
    void tokens();
    void keySequence_data();
    void keySequence();

    void scriptsTypeAndClick();
    void playerMarksTheApplicationItDrives();
    void timingFollowsTheRegistry_data();
    void timingFollowsTheRegistry();
    void errorDropsTheViewsRecords();
    void badInput_data();
    void badInput();
    void waitTimesOut();
    void pendingErrorsStopLookups();
    void sleepCarriesIntoTheNextScript();
    void goneTargetsAreReported_data();
    void goneTargetsAreReported();
    void viewClosedMidScript();
    void checkBoxWords();
    void commandWords();
    void foldersSplittersAndMenus();
    void menuGroupOpensAtTheCurrentWindow();
    void nativeWheelWithoutWindowSystem();
    void comboButtonOpensTheList();

private:
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<PairHost> m_pairs;
    // The player is given this object's address, so it has to be a member that outlives the single
    // test functions, not a local of one.
    TestClock m_clock;
};

void TestQAPlayer::initTestCase()
{
    CFEAui::install();
    // The clock is set before the first application exists, so no wait or error box of these tests
    // is timed by the real clock.
    QAEventPlayer::setClock(&m_clock);
    m_pairs = std::make_unique<PairHost>();
}

void TestQAPlayer::init()
{
    m_host = std::make_unique<RecordingHost>();
    m_listener = std::make_unique<Listener>();
    // Port 0 lets the system choose a free port, which is known only after listen() succeeded. The
    // host's port is therefore filled in afterwards.
    QVERIFY(m_listener->listen(QHostAddress::LocalHost, 0));
    m_host->port = m_listener->serverPort();
    // The player is one object for the whole process. Errors left by the function before would
    // otherwise show up in this one's errorText(), and its leftover shots could be run by this
    // one's fire().
    QAEventPlayer::instance()->clearErrors();
    m_clock.shots.clear();
}

void TestQAPlayer::cleanup()
{
    // The order counts. The error box goes first, together with its waiting shot, then the
    // listener, and the recording host is kept until every front end is gone and the player is
    // idle, so it still exists while they close.
    QAEventPlayer::instance()->closeErrorBox();
    m_clock.fire(QAEventPlayer::ErrorBoxTime);
    m_listener.reset();
    // Closing is not finished when the FormApp is destroyed, so this gives the front ends up to 10
    // s. A front end left over here would be there in the next test as well.
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    QTRY_VERIFY(playerIdle());
    m_host.reset();
}

void TestQAPlayer::tokens_data()
{
    QTest::addColumn<QString>("script");
    // Each element is one token, and the later tests count on a script yielding one record for
    // each token.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("two characters") << "ab" << QStringList{"a", "b"};
    QTest::newRow("group and character") << "<a>a" << QStringList{"a", "a"};
    // Inside angle brackets, modifier words get Qt's spelling and the hyphen becomes a plus sign,
    // while the letter keeps its case. The result suits parseKeySequence(), whose rows below take
    // "Ctrl+c".
    QTest::newRow("control") << "<ctrl-c>" << QStringList{"Ctrl+c"};
    QTest::newRow("words") << "<ctrl-shift-a>" << QStringList{"Ctrl+Shift+a"};
    QTest::newRow("escape") << "<ESCAPE>" << QStringList{"Esc"};
    QTest::newRow("control word") << "<control+F5>" << QStringList{"Ctrl+F5"};
    // A plain word is brought to one upper-case letter followed by lower case, so "pagedown" and
    // "PageUp" end in the same form. Words that carry an argument after a colon keep theirs, as
    // the next rows show.
    QTest::newRow("first upper") << "<pagedown><PageUp><PgUp>"
                                 << QStringList{"Pagedown", "Pageup", "Pgup"};
    QTest::newRow("keypad") << "<keypad+5>" << QStringList{"Keypad+5"};
    QTest::newRow("sleep keeps its case") << "<Sleep:200>" << QStringList{"Sleep:200"};
    QTest::newRow("wheel word") << "<WheelDown>" << QStringList{"Wheeldown"};
    QTest::newRow("commands") << "<ROOT:w><wait:a b><UNICODE:x41><ime:x:y><closeapp>"
                              << QStringList{"ROOT:w", "wait:a b", "UNICODE:x41", "ime:x:y",
                                             "closeapp"};
    // Outside brackets the comma is a key like any other. Inside them it leaves one empty token,
    // not none, and badInput() shows what playing that token reports.
    QTest::newRow("comma outside and inside") << ",<,>" << QStringList{",", ""};
    // A mouse group stays one token and keeps its parentheses, which sets it apart from a key
    // word.
    QTest::newRow("mouse group") << "(Left->ok)x" << QStringList{"(Left->ok)", "x"};
    QTest::newRow("tab and line feed skipped") << "a\tb\n" << QStringList{"a", "b"};
    QTest::newRow("diacritics") << QString::fromUtf8("ïøÖ")
                                << QStringList{QString::fromUtf8("ï"), QString::fromUtf8("ø"),
                                               QString::fromUtf8("Ö")};
    // Splitting at an empty string yields every character on its own, plus an empty part at both
    // ends that SkipEmptyParts removes. The space after the 1 is a token too.
    QTest::newRow("symbols")
        << "1 .-+:*;^'~|?!$%&/{}[]\\`#\"=@"
        << QString("1 .-+:*;^'~|?!$%&/{}[]\\`#\"=@").split(QString(), Qt::SkipEmptyParts);
    // A bracket without its partner is dropped and the text behind it is typed as single
    // characters, so nothing of the script is lost but the bracket.
    QTest::newRow("unbalanced angle") << "<ab" << QStringList{"a", "b"};
    QTest::newRow("unbalanced parenthesis") << "(ab" << QStringList{"a", "b"};
    QTest::newRow("closing alone") << "a>b)" << QStringList{"a", "b"};
    // Empty groups yield no token at all, unlike "<,>" above, which yields an empty one.
    QTest::newRow("empty groups") << "<>()" << QStringList{};
    QTest::newRow("nothing") << "" << QStringList{};
}

void TestQAPlayer::tokens()
{
    QFETCH(QString, script);
    QFETCH(QStringList, expected);
    QCOMPARE(QAEventPlayer::tokenize(script), expected);
}

void TestQAPlayer::keySequence_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("combination");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("latin1");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("names");

    // Takes the expected number from Qt's own parser: the first combination of the sequence, as
    // key and modifiers in one int. For "Ctrl+C" that is Qt::Key_C with the Ctrl bit set.
    const auto seq = [](const char *text) {
        return QKeySequence(QString::fromLatin1(text))[0].toCombined();
    };
    // The key code does not depend on case, the text does: Qt::Key_A is 65, while the Latin-1 code
    // of the typed letter is 97.
    QTest::newRow("a") << "a" << seq("A") << 0 << int(Qt::Key_A) << 97 << "a"
                       << "";
    // With Ctrl held there is no text to type, so the Latin-1 code is 0 and the text is empty,
    // although the key is a letter.
    QTest::newRow("Ctrl+c") << "Ctrl+c" << seq("Ctrl+C") << int(Qt::ControlModifier)
                            << int(Qt::Key_C) << 0 << QString() << "Ctrl";
    QTest::newRow("all modifiers")
        << "Ctrl+Alt+Shift+Meta+x" << seq("Ctrl+Alt+Shift+Meta+X")
        << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier)
        << int(Qt::Key_X) << 0 << QString() << "CtrlAltShiftMeta";
    QTest::newRow("Pageup") << "Pageup" << seq("PgUp") << 0 << int(Qt::Key_PageUp) << 0 << QString()
                            << "";
    QTest::newRow("Pgdown") << "Pagedown" << seq("PgDown") << 0 << int(Qt::Key_PageDown) << 0
                            << QString() << "";
    // A comma separates combinations in the text of a QKeySequence, so the expected value is taken
    // from Qt::Key_Comma here. Its code 44 is also the character's Latin-1 code.
    QTest::newRow("comma") << "," << int(Qt::Key_Comma) << 0 << int(Qt::Key_Comma) << 44 << ","
                           << "";
    // The keypad bit appears in the modifiers but not in the combination, which equals that of a
    // plain 5.
    QTest::newRow("keypad 5") << "Keypad+5" << seq("5") << int(Qt::KeypadModifier) << int(Qt::Key_5)
                              << 0 << QString() << "";
    // Here the combination does carry the keypad bit, unlike in the row above, so it is put
    // together from the key and the modifier instead of being read from a text.
    QTest::newRow("keypad delete")
        << "Keypaddelete" << (Qt::Key_Delete | Qt::KeypadModifier).toCombined()
        << int(Qt::KeypadModifier) << int(Qt::Key_Delete) << 0 << QString() << "";
    QTest::newRow("tab") << "Tab" << seq("Tab") << 0 << int(Qt::Key_Tab) << 9 << "\t"
                         << "";
    // Shift turns Tab into a key of its own, Qt::Key_Backtab, yet Shift stays in the modifiers and
    // the text is still a tab character.
    QTest::newRow("backtab") << "Shift+Tab" << seq("Shift+Backtab") << int(Qt::ShiftModifier)
                             << int(Qt::Key_Backtab) << 9 << "\t"
                             << "Shift";
    // Enter gets the keypad modifier without being asked, which tells it from Return below. The
    // combination again lacks that bit.
    QTest::newRow("enter") << "Enter" << seq("Enter") << int(Qt::KeypadModifier)
                           << int(Qt::Key_Enter) << 0 << QString() << "";
    QTest::newRow("alt f4") << "Alt+F4" << seq("Alt+F4") << int(Qt::AltModifier) << int(Qt::Key_F4)
                            << 0 << QString() << "Alt";
    QTest::newRow("return") << "Return" << seq("Return") << 0 << int(Qt::Key_Return) << 0
                            << QString() << "";
    // A command word is no key, and every output has to say so: zeros and empty strings. The call
    // must still write them, as the start values in keySequence() are different.
    QTest::newRow("command word") << "Wheeldown" << 0 << 0 << 0 << 0 << QString() << "";
    QTest::newRow("sleep") << "Sleep:200" << 0 << 0 << 0 << 0 << QString() << "";
}

void TestQAPlayer::keySequence()
{
    QFETCH(QString, text);
    Qt::KeyboardModifiers modifiers;
    // Zero is a proper result in many rows, so the numbers start at -1. An output that the call
    // left untouched then fails the comparison.
    int combination = -1;
    int key = -1;
    int latin1 = -1;
    QString keyText;
    QString names;
    QAEventPlayer::parseKeySequence(text, modifiers, combination, key, latin1, keyText, names);
    QTEST(combination, "combination");
    QTEST(int(modifiers), "modifiers");
    QTEST(key, "key");
    QTEST(latin1, "latin1");
    QTEST(keyText, "keyText");
    QTEST(names, "names");
}

void TestQAPlayer::scriptsTypeAndClick()
{
    FormApp app(m_listener->serverPort(), QStringLiteral("typing"));
    View *view = app.view();
    QVERIFY(view);
    auto *first = widgetOf<QLineEdit>(view, 4);
    auto *second = widgetOf<QLineEdit>(view, 6);
    auto *save = widgetOf<QPushButton>(view, 11);
    QVERIFY(first && second && save);
    QVERIFY(!first->objectName().isEmpty() && !save->objectName().isEmpty());
    // Keys go to whatever has the focus, so the script must not start before the first field has
    // it. The button has to be visible to be clicked later.
    QTRY_VERIFY(save->isVisible() && first->hasFocus());
    QCOMPARE(app.qa("startqa"), statusReply(0));
    QVERIFY(View::qaFlag());

    // The reply comes when the script is taken, not when it is played: 2 is the number of records
    // queued. The text is therefore waited for separately.
    QCOMPARE(app.play(QStringLiteral("ab")), intReply(2, 0));
    QTRY_COMPARE(first->text(), QStringLiteral("ab"));
    QTRY_VERIFY(playerIdle());
    // The runtime moves the focus; the next script types there.
    app.order("{un 0 {{focus \"5\"}}}");
    QTRY_VERIFY(second->hasFocus());
    QCOMPARE(app.play(QStringLiteral("c")), intReply(1, 0));
    QTRY_COMPARE(second->text(), QStringLiteral("c"));
    QTRY_VERIFY(playerIdle());
    // What the first two scripts caused is kept, and later events are appended to it, since the
    // final check looks at the end of the whole stream.
    QString all = app.events();

    SpontaneousFilter filter;
    save->installEventFilter(&filter);
    QCOMPARE(app.play(QStringLiteral("(Left->%1)").arg(save->objectName())), intReply(1, 0));
    // The comma expression fetches and appends on every round before it looks, so an event that
    // arrives in pieces over several rounds is still put together in full.
    QTRY_VERIFY((all += app.events(), all.contains(QLatin1String("ActionEvent"))));
    // The value typed in the current field goes with the button's action.
    const QString expected = QStringLiteral(
        "{ConfigureEvent 0{{idRef \"5\"}{ cursor \"1\"}{ cursor2 \"1\"}{ value \"c\"}}}"
        "{ActionEvent 0{{idRef \"11\"}}}");
    // Only the tail is compared, because the typing and the focus change before it have left
    // events of their own. The cursor stands at 1, behind the single "c".
    QVERIFY2(all.endsWith(expected), qPrintable(all));
    QCOMPARE(filter.mouse, 2);
    // Both the press and the release count as coming from the window system. This rests on
    // PairHost handing the pairs on to the application object.
    QCOMPARE(filter.spontaneous, 2);
    QVERIFY(QAEventPlayer::instance()->errors().isEmpty());
}

// The application the player drives neither raises nor activates its own
// windows: the player marks its View, and only that one, once it takes the
// application's script.
void TestQAPlayer::playerMarksTheApplicationItDrives()
{
    FormApp first(m_listener->serverPort(), QStringLiteral("driven-a"));
    FormApp second(m_listener->serverPort(), QStringLiteral("driven-b"));
    QVERIFY(first.view() && second.view());
    auto *edit = widgetOf<QLineEdit>(first.view(), 4);
    QVERIFY(edit);
    // Connecting is not enough to be marked; neither View is before a script arrives.
    QVERIFY(!first.view()->qaPlayerAttached());
    QVERIFY(!second.view()->qaPlayerAttached());

    QCOMPARE(first.play(QStringLiteral("a")), intReply(1, 0));
    QVERIFY(first.view()->qaPlayerAttached());
    QVERIFY(!second.view()->qaPlayerAttached());
    QTRY_VERIFY(playerIdle());
    // Still the application the player drives once the script is played.
    QVERIFY(first.view()->qaPlayerAttached());

    QCOMPARE(second.play(QStringLiteral("b")), intReply(1, 0));
    QVERIFY(second.view()->qaPlayerAttached());
    // The mark moves over, it does not add up. It goes from the first View when the second one's
    // script is taken, not when the first one's script ended.
    QVERIFY(!first.view()->qaPlayerAttached());
    QTRY_VERIFY(playerIdle());
}

void TestQAPlayer::timingFollowsTheRegistry_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("firstIsTimer");
    QTest::addColumn<bool>("stepIsTimer");
    // The two rows sit on either side of each limit: a first delay from 500 ms and a step from 300
    // ms use a timer, one millisecond less a queued call.
    QTest::newRow("499 and 299: queued calls") << 499 << 299 << false << false;
    QTest::newRow("500 and 300: timers") << 500 << 300 << true << true;
}

void TestQAPlayer::timingFollowsTheRegistry()
{
    QFETCH(int, delay);
    QFETCH(int, step);
    QFETCH(bool, firstIsTimer);
    QFETCH(bool, stepIsTimer);
    FormApp app(m_listener->serverPort(), QStringLiteral("timing"));
    View *view = app.view();
    QVERIFY(view);
    auto *first = widgetOf<QLineEdit>(view, 4);
    QVERIFY(first);
    QTRY_VERIFY(first->hasFocus());
    QAEventPlayer *player = QAEventPlayer::instance();
    // What each step left scheduled, read once it has returned: the queued
    // calls come some 45 ms apart, inside one of QTRY's 50 ms waits at times.
    // The next step waits for a timer and idle rounds behind this reading.
    struct Step
    {
        QString text;
        int pendingId;
    };
    QList<Step> steps;
    // Declared after the list it writes to, so it is destroyed first. That ends the connection and
    // discards calls still queued, and none of them can reach a list that is gone.
    QObject context;
    // textChanged is emitted while the key is still being delivered, before the player has set up
    // its next step. Reading pendingId() there would come too early, so the reading is queued
    // behind the current step.
    connect(first, &QLineEdit::textChanged, &context, [&] {
        QMetaObject::invokeMethod(
            &context,
            [&] {
                steps.append({first->text(), player->pendingId()});
            },
            Qt::QueuedConnection);
    });
    // The third argument is the delay before the first record, the fourth the pause between
    // records. No event loop runs between this call and the next check, so the first record is
    // still waiting then.
    QCOMPARE(player->addEventList(QStringLiteral("xy"), view, delay, step,
                                  view->userInterfaceNode()->widget()),
             2);
    // A timer has a positive id, a queued call a negative one.
    QCOMPARE(player->pendingId() > 0, firstIsTimer);
    QTRY_COMPARE(first->text(), QStringLiteral("xy"));
    QTRY_COMPARE(steps.size(), 2);
    QCOMPARE(steps[0].text, QStringLiteral("x"));
    // After "x" one record is left, so something has to be scheduled. After "y" nothing is, and
    // the id below is 0.
    QVERIFY(steps[0].pendingId != 0);
    QCOMPARE(steps[0].pendingId > 0, stepIsTimer);
    QCOMPARE(steps[1].text, QStringLiteral("xy"));
    QCOMPARE(steps[1].pendingId, 0);
    QTRY_VERIFY(playerIdle());
}

void TestQAPlayer::errorDropsTheViewsRecords()
{
    FormApp app(m_listener->serverPort(), QStringLiteral("failing"));
    View *view = app.view();
    QVERIFY(view);
    auto *first = widgetOf<QLineEdit>(view, 4);
    auto *twoState = widgetOf<QCheckBox>(view, 8);
    QVERIFY(first && twoState);
    QVERIFY(first);
    QTRY_VERIFY(first->hasFocus());
    QCOMPARE(app.qa("startqa"), statusReply(0));
    QSignalSpy raised(view, &View::raiseQAError);
    // The faulty record comes first and two keys follow, so the reply still counts 3, while none
    // of the three may have an effect. Node 7 has notNull set, which gives this check box no third
    // state.
    const QString script = QStringLiteral("(CheckNULL->%1)zz").arg(twoState->objectName());
    QCOMPARE(app.play(script), intReply(3, 0));
    QTRY_COMPARE(QAEventPlayer::instance()->errorText(),
                 QStringLiteral("CheckNULL only works in TriState toggleType"));
    // The View hears of the error once, although three of its records were queued.
    QCOMPARE(raised.size(), 1);
    QTRY_VERIFY(playerIdle());
    // The rest of the script went with the error.
    QCOMPARE(first->text(), QString());

    QMessageBox *box = nullptr;
    // The box comes up later than the error text, so the search is repeated until one is found
    // that is visible too.
    QTRY_VERIFY((box = qobject_cast<QMessageBox *>([] {
                     for (QWidget *top : QApplication::topLevelWidgets())
                         if (top->objectName() == QLatin1String("_QAEventPlayerError") &&
                             top->isVisible())
                             return top;
                     // The cast gives both returns of the lambda the same type, which its deduced
                     // return type needs.
                     return static_cast<QWidget *>(nullptr);
                 }())));
    QCOMPARE(box->windowTitle(), QStringLiteral("QAEventPlayer Error"));
    QCOMPARE(box->text(), QStringLiteral("CheckNULL only works in TriState toggleType"));
    // A second error joins the first without a second box.
    QAEventPlayer::instance()->reportError(nullptr, QStringLiteral("second"));
    QCoreApplication::processEvents();
    // Hidden windows are counted as well, so a second box that was made but not shown would also
    // be noticed.
    int boxes = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        boxes += top->objectName() == QLatin1String("_QAEventPlayerError") ? 1 : 0;
    QCOMPARE(boxes, 1);
    // True shows that the box had left a shot of this length with the clock. Running that shot
    // takes the box away, with no real time passing.
    QVERIFY(m_clock.fire(QAEventPlayer::ErrorBoxTime));
    QTRY_VERIFY(!QAEventPlayer::instance()->isErrorBoxShown());

    // The View takes no more scripts.
    QCOMPARE(app.play(QStringLiteral("abc")), intReply(0, 0));
}

void TestQAPlayer::badInput_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("error");
    // An empty error means that the script plays through, and typed is what the first field holds
    // afterwards. Rows with an error expect nothing typed.
    QTest::addColumn<QString>("typed");

    QTest::newRow("above U+10FFFF") << "<UNICODE:x110000>"
                                    << "no valid unicode:x110000"
                                    << "";
    QTest::newRow("empty code") << "<UNICODE:>"
                                << "no valid unicode, length is 0"
                                << "";
    // Without the leading x the digits are read as decimal, so "abc" is refused although it would
    // do as hexadecimal.
    QTest::newRow("not a number") << "<UNICODE:abc>"
                                  << "no valid unicode:abc"
                                  << "";
    // The code does not fit into one QChar and becomes a surrogate pair, x1F600 turning into D83D
    // and DE00, which has to arrive in the field as one character.
    QTest::newRow("above U+FFFF") << "<UNICODE:x1F600>"
                                  << "" << QString::fromUtf8("😀");
    // Decimal 233 is hexadecimal E9, the code point of the accented e.
    QTest::newRow("decimal") << "<UNICODE:233>"
                             << "" << QString::fromUtf8("é");
    QTest::newRow("unknown word") << "<,>"
                                  << "Key \"\" not recognized !"
                                  << "";
    QTest::newRow("unknown mouse") << "(Fly->x)"
                                   << "Mouse Sequence \"Fly->x\" not recognized !"
                                   << "";
    QTest::newRow("no such widget")
        << "(Left->nowhere)"
        << "widget \"nowhere\" for Mouse Sequence \"Left->nowhere\" not found !"
        << "";
    QTest::newRow("entry select")
        << "(EntrySelect[1,2]->%1)"
        << "event \"EntrySelect[1,2]\" for Mouse Sequence \"EntrySelect[1,2]->%1\" not known,\r\n"
           " valid are 1 or Left, 2 orMid, 3 or Right, +, Double-1 or DoubleLeft, "
           "Scroll[Down, PageDown, Up, PageUp] !"
        << "";
    QTest::newRow("no such root") << "<ROOT:nowhere>"
                                  << "did not find widget for <ROOT:nowhere>"
                                  << "";
    // Both opening brackets are dropped, as in the tokens table, and what is left are three
    // ordinary keys.
    QTest::newRow("unbalanced") << "<ab(c"
                                << ""
                                << "abc";
}

void TestQAPlayer::badInput()
{
    QFETCH(QString, script);
    QFETCH(QString, error);
    QFETCH(QString, typed);
    FormApp app(m_listener->serverPort(), QStringLiteral("bad"));
    View *view = app.view();
    QVERIFY(view);
    auto *first = widgetOf<QLineEdit>(view, 4);
    QVERIFY(first);
    QTRY_VERIFY(first->hasFocus());
    // A script of this test may type at once, with a delay of 0, so the window must be ready to
    // take keys and not merely hold the right focus widget.
    QVERIFY(viewReadyForKeys(view));
    QAEventPlayer *player = QAEventPlayer::instance();
    // %1 names the first edit.
    script.replace(QLatin1String("%1"), first->objectName());
    // The widget name is part of the expected message too, so the placeholder is replaced in both
    // strings.
    error.replace(QLatin1String("%1"), first->objectName());
    QVERIFY(player->addEventList(script, view, 0, 0, view->userInterfaceNode()->widget()) > 0);
    QTRY_VERIFY(playerIdle());
    // The text is compared as a whole, so a second error joined to the first would fail here as
    // well.
    QCOMPARE(player->errorText(), error);
    QCOMPARE(first->text(), typed);
    QCOMPARE(QAEventPlayer::hasQAError(view), !error.isEmpty());
}

void TestQAPlayer::waitTimesOut()
{
    FormApp app(m_listener->serverPort(), QStringLiteral("waiting"));
    View *view = app.view();
    QVERIFY(view);
    auto *first = widgetOf<QLineEdit>(view, 4);
    QVERIFY(first);
    QTRY_VERIFY(first->hasFocus());
    QAEventPlayer *player = QAEventPlayer::instance();
    // The script is handed straight to the player, with a step of 10 ms and without the runtime's
    // request, so the record behind it can be looked at while it waits.
    QCOMPARE(player->addEventList(QStringLiteral("<WAIT:later>x"), view, 0, 10,
                                  view->userInterfaceNode()->widget()),
             2);
    // Still waiting after 15000 ms; given up one millisecond later.
    QTRY_VERIFY(player->queue().size() == 2 &&
                static_cast<QAKeyOrMouseEvent *>(player->queue().first())->waitStart >= 0);
    // Exactly the limit and no more. The clock stands still afterwards, so however long the next
    // lines take, the wait cannot run out.
    m_clock.advance(QAEventPlayer::WaitTimeout);
    QTest::qWait(0);
    // Something being scheduled shows that the player goes on looking for the widget instead of
    // having given up or come to rest.
    QTRY_VERIFY(player->pendingId() != 0);
    QVERIFY(player->errors().isEmpty());
    // The widget appears: the wait is satisfied and the script goes on.
    auto *later = new QLineEdit(first->parentWidget());
    // The wait looks for a name, so the widget counts from here on. It is never shown, which means
    // that existing under that name is enough.
    later->setObjectName(QStringLiteral("later"));
    QTRY_COMPARE(first->text(), QStringLiteral("x"));
    QVERIFY(player->errors().isEmpty());
    delete later;

    QCOMPARE(player->addEventList(QStringLiteral("<WAIT:never>y"), view, 0, 10,
                                  view->userInterfaceNode()->widget()),
             2);
    // The start time must be noted before the clock moves. Advancing earlier would make the wait
    // start at the later time, with its whole span still ahead.
    QTRY_VERIFY(!player->queue().isEmpty() &&
                static_cast<QAKeyOrMouseEvent *>(player->queue().first())->waitStart >= 0);
    m_clock.advance(QAEventPlayer::WaitTimeout + 1);
    QTRY_COMPARE(player->errorText(), QStringLiteral("Wait Widget \"never\" did not appear !"));
    QTRY_VERIFY(playerIdle());
    // The "y" behind the failed wait was dropped with it, so the field still holds the "x" of the
    // first script.
    QCOMPARE(first->text(), QStringLiteral("x"));
}

void TestQAPlayer::pendingErrorsStopLookups()
{
    FormApp app(m_listener->serverPort(), QStringLiteral("pending"));
    View *view = app.view();
    QVERIFY(view);
    auto *first = widgetOf<QLineEdit>(view, 4);
    auto *second = widgetOf<QLineEdit>(view, 6);
    QVERIFY(first && second);
    QTRY_VERIFY(first->hasFocus());
    QAEventPlayer *player = QAEventPlayer::instance();
    QWidget *ui = view->userInterfaceNode()->widget();
    // An error of another application, not fetched yet; its box is gone.
    player->reportError(nullptr, QStringLiteral("earlier"));
    // The box is opened with a delay. Closing it before it is there would leave it to appear later
    // and take the focus during the scripts below.
    QTRY_VERIFY(player->isErrorBoxShown());
    player->closeErrorBox();
    QTRY_VERIFY(!player->isErrorBoxShown());
    // The error box was the active window, so the field's window has to be activated again before
    // the field can have the keyboard focus.
    first->activateWindow();
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());

    // A wait gives up at once, and the script goes on.
    QCOMPARE(player->addEventList(QStringLiteral("<WAIT:never>y"), view, 0, 10, ui), 2);
    // The test's clock is not advanced here, so the wait can end only because an error is pending,
    // not because its time ran out.
    QTRY_VERIFY(playerIdle());
    QCOMPARE(first->text(), QStringLiteral("y"));

    // The focus word drops its record and stops playing: the field keeps
    // no focus and the key behind it is not typed.
    QCOMPARE(player->addEventList(QStringLiteral("<FOCUS:w_FormField_b>z"), view, 0, 0, ui), 2);
    // This is the state of rest that is not idle: one record queued and nothing scheduled to play
    // it.
    QTRY_VERIFY(player->queue().size() == 1 && player->pendingId() == 0);
    QCOMPARE(player->queue().first()->text, QStringLiteral("z"));
    QVERIFY(!second->hasFocus());
    QCOMPARE(first->text(), QStringLiteral("y"));
    QCOMPARE(player->errors(), QStringList{QStringLiteral("earlier")});
    // The next request plays what is left.
    player->clearErrors();
    // The count covers the new record alone, not the "z" left from before. Both are then played in
    // the order in which they were queued.
    QCOMPARE(player->addEventList(QStringLiteral("w"), view, 0, 0, ui), 1);
    QTRY_VERIFY(playerIdle());
    // Traced through: "y" came from the first script, "z" was left over from the second and "w" is
    // the new one.
    QTRY_COMPARE(first->text(), QStringLiteral("yzw"));

    // A mouse record stops the same way: dropped, the key behind it kept.
    player->reportError(nullptr, QStringLiteral("later"));
    QTRY_VERIFY(player->isErrorBoxShown());
    player->closeErrorBox();
    QTRY_VERIFY(!player->isErrorBoxShown());
    QCOMPARE(player->addEventList(QStringLiteral("(Left->w_FormField_b)v"), view, 0, 0, ui), 2);
    QTRY_VERIFY(player->queue().size() == 1 && player->pendingId() == 0);
    QCOMPARE(player->queue().first()->text, QStringLiteral("v"));
    QCOMPARE(player->errors(), QStringList{QStringLiteral("later")});
    // The pending error keeps "v" from being played, so the queue would never empty by itself.
    // Removing the View's records is what makes the player idle again.
    player->removeView(view);
    QTRY_VERIFY(playerIdle());

    // Its lookup already stops: the scroll bar it names is not moved, and a
    // widget it does not find adds no text of its own.
    auto *bar = new QScrollBar(Qt::Vertical, ui);
    bar->setObjectName(QStringLiteral("qaPendingBar"));
    // The value 2 differs from the 7 that the script asks for, and 7 lies within the range, so a
    // scroll that did happen would show.
    bar->setRange(0, 20);
    bar->setValue(2);
    QCOMPARE(player->addEventList(QStringLiteral("(Scroll[7]->qaPendingBar)"), view, 0, 0, ui), 1);
    QTRY_VERIFY(player->queue().isEmpty());
    QCOMPARE(bar->value(), 2);
    QCOMPARE(player->addEventList(QStringLiteral("(Left->noSuchPendingWidget)"), view, 0, 0, ui),
             1);
    QTRY_VERIFY(player->queue().isEmpty());
    QCOMPARE(player->errors(), QStringList{QStringLiteral("later")});
    // The error has served its purpose and is taken away before the test ends, so nothing of it
    // stays with the player.
    player->clearErrors();
}

void TestQAPlayer::sleepCarriesIntoTheNextScript()
{
    FormApp app(m_listener->serverPort(), QStringLiteral("sleeping"));
    View *view = app.view();
    QVERIFY(view);
    auto *first = widgetOf<QLineEdit>(view, 4);
    QVERIFY(first);
    QTRY_VERIFY(first->hasFocus());
    QAEventPlayer *player = QAEventPlayer::instance();
    QWidget *root = view->userInterfaceNode()->widget();
    // The sleep is a record of its own and is counted. With nothing behind it in this script, its
    // 20 ms are kept for whatever comes next.
    QCOMPARE(player->addEventList(QStringLiteral("a<Sleep:20>"), view, 0, 0, root), 2);
    QTRY_VERIFY(playerIdle());
    QCOMPARE(player->addEventList(QStringLiteral("b"), view, 490, 0, root), 1);
    // 490 + the carried 20 ms: a timer, not a queued call.
    QCOMPARE(static_cast<QAKeyOrMouseEvent *>(player->queue().first())->delay, 510);
    // Without the carried time, 490 would lie below the limit of 500 ms and give a queued call
    // with a negative id.
    QVERIFY(player->pendingId() > 0);
    QTRY_COMPARE(first->text(), QStringLiteral("ab"));
}

void TestQAPlayer::goneTargetsAreReported_data()
{
    // The kind picks the branch in the test that sets up the target and makes it vanish or appear
    // twice.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    // The View's window is its current one: two of the name under the
    // UserInterface's own main window, never shown here, are not counted.
    QTest::newRow("name borne twice in the UserInterface's own window")
        << "twice"
        << "widget \"twice\" for Mouse Sequence \"Left->twice\" not found !";
    QTest::newRow("name borne twice in the current window")
        << "current"
        << "found more than 1 object for twice:2 class:QPushButton";
    // Two of the name under the root, neither in the View's window: not
    // found there, nor under the View's own widget.
    QTest::newRow("name borne twice outside the View")
        << "outside"
        << "widget \"twice\" for Mouse Sequence \"Left->twice\" not found !";
    QTest::newRow("root") << "root"
                          << "rootWidget died while playing (a)";
    QTest::newRow("tab widget") << "tab"
                                << "tabWidget not found";
    QTest::newRow("splitter") << "splitter"
                              << "Splitter not found...";
    QTest::newRow("table") << "table"
                           << "drag table or drop table died already";
    QTest::newRow("widget") << "widget"
                            << "Widget not found";
    QTest::newRow("MDI window menu borne twice")
        << "windowmenu"
        << "found more than 1 object for WindowMenu:2 class:QMenu "
           "Can't exec popup for MDI WindowMenu";
    QTest::newRow("no MDI window menu") << "nowindowmenu"
                                        << "Can't exec popup for MDI WindowMenu";
}

void TestQAPlayer::goneTargetsAreReported()
{
    QFETCH(QString, kind);
    FormApp app(m_listener->serverPort(), QStringLiteral("gone"));
    View *view = app.view();
    QVERIFY(view);
    auto *first = widgetOf<QLineEdit>(view, 4);
    QVERIFY(first);
    QTRY_VERIFY(first->hasFocus());
    QAEventPlayer *player = QAEventPlayer::instance();
    QWidget *root = view->userInterfaceNode()->widget();

    // Declared after the application, so they are destroyed before it. A widget that is deleted
    // ahead of its parent leaves the parent's list of children, so nothing is freed twice.
    std::unique_ptr<QWidget> one;
    std::unique_ptr<QWidget> two;
    if (kind == QLatin1String("twice") || kind == QLatin1String("current")) {
        QWidget *parent = kind == QLatin1String("twice") ? root : first->parentWidget();
        one = std::make_unique<QPushButton>(parent);
        two = std::make_unique<QPushButton>(parent);
        one->setObjectName(QStringLiteral("twice"));
        two->setObjectName(QStringLiteral("twice"));
        player->addEventList(QStringLiteral("(Left->twice)"), view, 0, 0, root);
    } else if (kind == QLatin1String("outside")) {
        // A window of its own without a parent, so the View does not own it. Its two buttons are
        // its children and go with it.
        one = std::make_unique<QWidget>();
        for (int i = 0; i < 2; ++i)
            (new QPushButton(one.get()))->setObjectName(QStringLiteral("twice"));
        player->addEventList(QStringLiteral("(Left->twice)"), view, 0, 0, one.get());
    } else if (kind == QLatin1String("root")) {
        // Even a delay of 0 passes through the event loop. Deleting the root right after queueing
        // therefore comes before the first record is played, and the same holds for the tab
        // widget, the splitter and the plain widget below.
        auto *gone = new QWidget;
        player->addEventList(QStringLiteral("ab"), view, 0, 0, gone);
        delete gone;
    } else if (kind == QLatin1String("tab")) {
        auto *tabs = new QTabWidget;
        player->addEvent(new QATabWidgetEvent(view, 0, tabs, 0));
        delete tabs;
    } else if (kind == QLatin1String("splitter")) {
        auto *splitter = new QSplitter;
        player->addEvent(new QAResizeSplitterEvent(view, 0, splitter, 10, 1));
        delete splitter;
    } else if (kind == QLatin1String("table")) {
        // Null tables stand for dead ones, so there is no object to delete here.
        player->addEvent(new QADragDropEvent(view, 0, nullptr, 0, 0, nullptr, 1, 0));
    } else if (kind == QLatin1String("windowmenu") || kind == QLatin1String("nowindowmenu")) {
        if (kind == QLatin1String("windowmenu")) {
            // In the current window, the one the lookup counts.
            one = std::make_unique<QMenu>(first->window());
            two = std::make_unique<QMenu>(first->window());
            one->setObjectName(QStringLiteral("WindowMenu"));
            two->setObjectName(QStringLiteral("WindowMenu"));
        }
        // WindowMenuId takes the place of a menu group's node id. With two menus of the name or
        // with none, the popup cannot be opened, and the first case reports the count as well.
        player->addEvent(new QAPopupGroupEvent(view, 0, QAPopupGroupEvent::WindowMenuId));
    } else {
        auto *widget = new QWidget;
        player->addWidgetMethod(view, 0, widget, QAWidgetMethod::Resize, 10, 10);
        delete widget;
    }
    QTRY_VERIFY(playerIdle());
    QTEST(player->errorText(), "error");
    QVERIFY(QAEventPlayer::hasQAError(view));
    // In the root case "ab" was queued, and neither key may have reached the field that holds the
    // focus.
    QCOMPARE(first->text(), QString());
}

void TestQAPlayer::viewClosedMidScript()
{
    // Held by pointer so that the application can be ended in the middle of the function and not
    // at its end.
    auto app = std::make_unique<FormApp>(m_listener->serverPort(), QStringLiteral("closing"));
    View *view = app->view();
    QVERIFY(view);
    auto *first = widgetOf<QLineEdit>(view, 4);
    QVERIFY(first);
    QTRY_VERIFY(first->hasFocus());
    QAEventPlayer *player = QAEventPlayer::instance();
    // Long enough that the player is still far from its end when three characters have arrived, so
    // closing really happens during play.
    const QString script(100000, QLatin1Char('k'));
    QCOMPARE(player->addEventList(script, view, 0, 0, view->userInterfaceNode()->widget()), 100000);
    QTRY_VERIFY(first->text().size() >= 3);
    // From here on the View and its field must not be used any more; what follows asks the player
    // alone.
    app.reset();
    QTRY_VERIFY(playerIdle());
    // A View that closes takes its records with it quietly. This is not one of the errors for dead
    // targets.
    QVERIFY(player->errors().isEmpty());
}

void TestQAPlayer::checkBoxWords()
{
    FormApp app(m_listener->serverPort(), QStringLiteral("boxes"));
    View *view = app.view();
    QVERIFY(view);
    auto *first = widgetOf<QLineEdit>(view, 4);
    auto *tri = widgetOf<QCheckBox>(view, 10);
    QVERIFY(first && tri);
    QTRY_VERIFY(first->hasFocus() && tri->isVisible());
    QVERIFY(tri->isTristate());
    // The value "1" of node 9 makes the box checked, and the missing notNull gives it the third
    // state. Both are the starting point for the two words below.
    QCOMPARE(tri->checkState(), Qt::Checked);
    SpontaneousFilter filter;
    tri->installEventFilter(&filter);
    QAEventPlayer *player = QAEventPlayer::instance();
    // Already checked: nothing is sent.
    QCOMPARE(player->addEventList(QStringLiteral("(CheckOn->%1)").arg(tri->objectName()), view, 0,
                                  0, view->userInterfaceNode()->widget()),
             1);
    QTRY_VERIFY(playerIdle());
    // The record was counted and played, yet no mouse event came, because the box already had the
    // wanted state.
    QCOMPARE(filter.mouse, 0);
    // Unchecked wanted: one click, a press and a release.
    QCOMPARE(player->addEventList(QStringLiteral("(CheckOff->%1)").arg(tri->objectName()), view, 0,
                                  0, view->userInterfaceNode()->widget()),
             1);
    // In Qt's order a tri-state box goes from unchecked to partially checked to checked and then
    // back, so a single click leads from checked to unchecked.
    QTRY_COMPARE(filter.mouse, 2);
    QTRY_VERIFY(playerIdle());
    QVERIFY2(player->errors().isEmpty(), qPrintable(player->errorText()));
}

void TestQAPlayer::commandWords()
{
    FormApp app(m_listener->serverPort(), QStringLiteral("commands"));
    View *view = app.view();
    QVERIFY(view);
    auto *first = widgetOf<QLineEdit>(view, 4);
    auto *second = widgetOf<QLineEdit>(view, 6);
    QVERIFY(first && second);
    QTRY_VERIFY(first->hasFocus());
    QAEventPlayer *player = QAEventPlayer::instance();
    QWidget *ui = view->userInterfaceNode()->widget();
    // An input method's commit string; a root found once among the windows;
    // the focus given to a widget found by its name.
    QCOMPARE(player->addEventList(QStringLiteral("<IME:xy:pre><ROOT:w_FormField_b>"
                                                 "<FOCUS:w_FormField_b>"),
                                  view, 0, 0, ui),
             3);
    QTRY_VERIFY(playerIdle());
    QVERIFY2(player->errors().isEmpty(), qPrintable(player->errorText()));
    // What stands before the second colon is committed to the field; the "pre" behind it does not
    // become part of the text.
    QCOMPARE(first->text(), QStringLiteral("xy"));
    QTRY_VERIFY(second->hasFocus());
    // All windows share one process, so the window itself has to tell which application it belongs
    // to.
    QCOMPARE(second->window()->property("qaProcIdContext").toString(), view->procId());
}

void TestQAPlayer::foldersSplittersAndMenus()
{
    FormApp app(m_listener->serverPort(), QStringLiteral("containers"), containerTree, 66);
    View *view = app.view();
    QVERIFY(view);
    QTabWidget *tabs = nullptr;
    QSplitter *splitter = nullptr;
    QTRY_VERIFY(view->nodeById(40)->widget() && view->nodeById(60)->widget());
    // The folder's widget may be the tab widget itself or merely contain one, so both are tried.
    tabs = qobject_cast<QTabWidget *>(view->nodeById(40)->widget());
    if (!tabs)
        tabs = view->nodeById(40)->widget()->findChild<QTabWidget *>();
    splitter = qobject_cast<QSplitter *>(view->nodeById(60)->widget());
    QVERIFY(tabs && splitter);
    QWidget *second = view->nodeById(43)->widget();
    QVERIFY(second);
    QTRY_VERIFY(tabs->isVisible() && splitter->isVisible());
    QAEventPlayer *player = QAEventPlayer::instance();

    // The folder shows its second page, then a click on the first tab.
    QVERIFY(player->addEvent(new QASendFolderEvent(view, 0, 40, second)));
    QTRY_COMPARE(tabs->currentIndex(), 1);
    QVERIFY(player->addEvent(new QATabWidgetEvent(view, 0, tabs, 0)));
    QTRY_COMPARE(tabs->currentIndex(), 0);

    // The splitter's handle moves.
    const QList<int> before = splitter->sizes();
    // The splitter's own move: it tells its moved signal, as a drag does.
    QSignalSpy moved(splitter, &QSplitter::splitterMoved);
    // The handle numbered 1 is the one between the two groups, as QSplitter counts a hidden handle
    // 0 before the first. The target is the first group's width plus 30.
    QVERIFY(player->addEvent(new QAResizeSplitterEvent(view, 0, splitter, before.at(0) + 30, 1)));
    QTRY_COMPARE(moved.size(), 1);
    QCOMPARE(moved.first().at(1).toInt(), 1);
    // As far as the other side's least size lets it.
    QTRY_VERIFY(splitter->sizes().at(0) > before.at(0));
    // 30 pixels are the most the handle may move. The second group can stop it earlier, which is
    // why no exact size is compared.
    QVERIFY(splitter->sizes().at(0) <= before.at(0) + 30);

    // The menu group pops up; its entry is chosen by its text without "&",
    // and the Return queued with it runs the command's action.
    QVERIFY(player->addEvent(new QAPopupGroupEvent(view, 0, 51)));
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    // The count is 2 because the choice of the entry and the Return that triggers it are separate
    // records.
    QCOMPARE(player->addContextMenuItem(view, 0, QStringLiteral("Open"), QString(), QString()), 2);
    QString all;
    QTRY_VERIFY2((all += app.events(), all.contains(QLatin1String("ActionEvent"))),
                 qPrintable(all + player->errorText() + QString::number(player->queue().size())));
    // The event names node 21, the dialog's action "open", and not the menu command 52, which
    // merely shares its name.
    QVERIFY2(all.contains(QLatin1String("{ActionEvent 0{{idRef \"21\"}}}")), qPrintable(all));
    QTRY_VERIFY(playerIdle());
    QVERIFY2(player->errors().isEmpty(), qPrintable(player->errorText()));

    // An entry that no menu holds: the Return queued with it goes too, but
    // not the record behind it, here another application's.
    FormApp other(m_listener->serverPort(), QStringLiteral("other"));
    View *otherView = other.view();
    QVERIFY(otherView);
    // Its window is up before the menu opens: a window shown later closes it.
    auto *otherEdit = widgetOf<QLineEdit>(otherView, 4);
    QVERIFY(otherEdit);
    QTRY_VERIFY(otherEdit->isVisible() && otherEdit->hasFocus());
    QVERIFY(player->addEvent(new QAPopupGroupEvent(view, 0, 51)));
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QCOMPARE(player->addContextMenuItem(view, 0, QStringLiteral("Nothing"), QStringLiteral("Else"),
                                        QString()),
             2);
    // A minute is far longer than the rest of this test takes, so the record is sure to be still
    // queued when the menu entry fails. It goes when its own application closes.
    QCOMPARE(player->addEventList(QStringLiteral("x"), otherView, 60000, 0,
                                  otherView->userInterfaceNode()->widget()),
             1);
    QTRY_COMPARE(player->errorText(),
                 QStringLiteral("could not find item \"Nothing\", \"Else\" in the popup menu"));
    QTRY_VERIFY(player->queue().size() == 1);
    QCOMPARE(player->queue().first()->view, otherView);
    QCOMPARE(player->queue().first()->text, QStringLiteral("x"));
    // Had the Return been played after all, it could have triggered the menu's first entry, and an
    // action event would be here.
    QVERIFY(!app.events().contains(QLatin1String("ActionEvent")));
}

// A menu group pops up at the corner of the window the user sees, not at
// the UserInterface's own main window, which an ordinary application never
// shows.
void TestQAPlayer::menuGroupOpensAtTheCurrentWindow()
{
    FormApp app(m_listener->serverPort(), QStringLiteral("corner"), containerTree, 66);
    View *view = app.view();
    QVERIFY(view);
    QTRY_VERIFY(view->nodeById(1) && view->nodeById(1)->widget() &&
                view->nodeById(1)->widget()->isVisible());
    QWidget *window = view->nodeById(1)->widget()->window();
    // A place away from the screen's origin, so a menu that opened at the corner of some unmoved
    // window would be told apart.
    window->move(150, 120);
    QTRY_COMPARE(window->pos(), QPoint(150, 120));
    // Read only after the move has taken effect; before that, the corner would be the old one.
    const QPoint corner = view->nodeById(1)->widget()->mapToGlobal(QPoint(0, 0));
    QAEventPlayer *player = QAEventPlayer::instance();
    QVERIFY(player->addEvent(new QAPopupGroupEvent(view, 0, 51)));
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr);
    QCOMPARE(menu->pos(), corner);
    // No entry was queued to choose, so the test closes the menu itself before it waits for the
    // player.
    menu->close();
    QTRY_VERIFY(playerIdle());
    QVERIFY2(player->errors().isEmpty(), qPrintable(player->errorText()));
}

void TestQAPlayer::nativeWheelWithoutWindowSystem()
{
    FormApp app(m_listener->serverPort(), QStringLiteral("wheel"));
    View *view = app.view();
    QVERIFY(view);
    auto *first = widgetOf<QLineEdit>(view, 4);
    QVERIFY(first);
    QTRY_VERIFY(first->hasFocus());
    QWidget *ui = view->userInterfaceNode()->widget();
    // The property sits on the UserInterface's widget, which is also the root handed to the
    // player, while the wheel is aimed at a field.
    ui->setProperty("QA_NATIVE_WHEEL", true);
    QAEventPlayer *player = QAEventPlayer::instance();
    QCOMPARE(player->addEventList(QStringLiteral("(WheelDown->%1)").arg(first->objectName()), view,
                                  0, 0, ui),
             1);
    // The record that waits for the system's wheel.
    QTRY_VERIFY(!player->queue().isEmpty() && player->queue().first()->isExternal());
    QVERIFY(player->errors().isEmpty());
    // Waiting for the external wheel is measured on the test's clock, so 1001 ms pass at once and
    // the record gives up. Nothing sends a wheel event here.
    m_clock.advance(1001);
    QTRY_COMPARE(player->errorText(), QStringLiteral("timeout for external simulator command "
                                                     "'send_platform_wheel_event()'"));
    QTRY_VERIFY(playerIdle());
    // Setting an invalid QVariant removes a dynamic property again.
    ui->setProperty("QA_NATIVE_WHEEL", QVariant());
}

// A combo box made while the player runs has its drop-down button for
// scripts: a click on it lands on the arrow and opens the list, also of an
// editable combo, whose text fills the middle of the box.
void TestQAPlayer::comboButtonOpensTheList()
{
    FormApp app(m_listener->serverPort(), QStringLiteral("combo"));
    View *view = app.view();
    QVERIFY(view);
    auto *first = widgetOf<QLineEdit>(view, 4);
    QVERIFY(first);
    QTRY_VERIFY(first->hasFocus());
    // This has to come before the combo box is added below, because the box gets its button for
    // scripts when it is made.
    QCOMPARE(app.qa("startqa"), statusReply(0));
    // The field is added under the grid, node 30, of the application already running, in row 5
    // below the button.
    app.order("{an 30 FormField 40 {{name \"f.k\"}{colName \"k\"}{active \"1\"}"
              "{dialogType \"Input\"}{value \"x\"}} {{ComboBox 41 {{editable \"1\"}"
              "{posX \"0\"}{posY \"5\"}{width \"10\"}{gridWidth \"10\"}} {{Item 42 "
              "{{name \"x\"}{text \"Ex\"}} {}}{Item 43 {{name \"y\"}{text \"Why\"}} {}}}}}}");
    app.order("{un 0 {{focus \"40\"}}}");
    WComboBox *combo = nullptr;
    QVERIFY(waitUntil(
        [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                // The pointer is assigned inside the condition, so it keeps the box that was found
                // when the loop returns.
                if (View::ofWidget(top) == view &&
                    (combo = top->findChild<WComboBox *>(QStringLiteral("w_FormField_k"))))
                    return true;
            }
            return false;
        },
        5000));
    // The focus of an editable combo box lies with its inner line edit, not with the box itself.
    QTRY_VERIFY(combo->isVisible() && combo->isEditable() && combo->lineEdit()->hasFocus());
    const QString button = combo->objectName() + QStringLiteral("_BUTTON");
    QCOMPARE(app.qa("getattribute", {str("objectName"), str(button.toUtf8()), str("className")}),
             qaReply({{qaString(1, "WComboBoxQAButton")}, {qaInteger(2, 0)}}));
    // The list must be closed beforehand, or its being visible after the click would prove
    // nothing.
    QVERIFY(!combo->view()->isVisible());
    QCOMPARE(app.play(QStringLiteral("(Left->%1)").arg(button)), intReply(1, 0));
    QTRY_VERIFY(combo->view()->isVisible());
    QTRY_VERIFY(playerIdle());
    QVERIFY2(QAEventPlayer::instance()->errors().isEmpty(),
             qPrintable(QAEventPlayer::instance()->errorText()));
    // The list is a popup window and would otherwise still be open while the application closes.
    combo->hidePopup();
}

// The isolated home is made before the application object and destroyed after it, so whatever the
// application reads or writes at its start and end stays within it.
MOX_TEST_ENTRY_POINT
{
    IsolatedHome home;
    QtSingleApplication app(argc, argv, QStringLiteral("qa player test"));
    app.setOrganizationName(QStringLiteral("MoxTest"));
    app.setApplicationName(QStringLiteral("mox"));
    TestQAPlayer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qaplayer.moc"

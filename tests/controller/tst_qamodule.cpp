// The "qa" module through the runtime stand-in: dispatch, QA mode, the
// object search and QA errors, widget attributes, check lines, tables and
// screen arrays, pixels, menus and folders, on the real widgets of a tree the
// stand-in sent. The fatal QA errors run in a child process.
#include "../common/isolatedhome.h"
#include "../common/waituntil.h"
#include "controller/fcdispatcher.h"
#include "controller/qa.h"
#include "controller/qaeventplayer.h"
#include "qaapp.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/fields/nvalue.h"
#include "view/tables/nmatrix.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"
#include "view/tables/tableprivatematrix.h"
#include "view/widget/wcombobox.h"
#include "view/widget/wtablemodel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A form of fields, a button, a folder, a table and a screen array, and a
// top menu with a command that has a key.
const QByteArray formTree =
    "om 1 {{an 0 UserInterface 0 {{name \"qa\"}{runtimeStatus \"interactive\"}{focus \"3\"}} "
    "{{Window 1 {{name \"w\"}} {{Dialog 9 {{active \"1\"}} {{Action 10 {{name \"save\"}"
    "{active \"1\"}} {}}}}"
    "{TopMenu 80 {} {{TopMenuGroup 81 {{text \"File\"}} {{TopMenuCommand 82 {{name \"save\"}"
    "{text \"Save\"}{acceleratorName \"control-s\"}} {}}}}}}"
    "{Form 2 {{name \"f\"}} {{VBox 30 {} {"
    "{Grid 31 {{width \"40\"}{height \"5\"}} {"
    "{FormField 3 {{name \"f.a\"}{colName \"cust_name\"}{active \"1\"}{dialogType \"Input\"}"
    "{value \"a\"}} {{Edit 4 {{posX \"0\"}{posY \"0\"}{width \"10\"}{gridWidth \"10\"}} {}}}}"
    "{FormField 5 {{name \"f.k\"}{colName \"kind\"}{active \"1\"}{dialogType \"Input\"}"
    "{value \"x\"}} {{ComboBox 6 {{posX \"0\"}{posY \"1\"}{width \"10\"}{gridWidth \"10\"}} "
    "{{Item 7 {{name \"x\"}{text \"Ex\"}} {}}{Item 8 {{name \"y\"}{text \"Why\"}} {}}}}}}"
    "{FormField 12 {{name \"f.p\"}{colName \"pw\"}{active \"1\"}{dialogType \"Input\"}"
    "{value \"s\"}} {{Edit 13 {{posX \"0\"}{posY \"2\"}{width \"10\"}{gridWidth \"10\"}"
    "{isPassword \"1\"}} {}}}}"
    "{Button 11 {{name \"save\"}{text \"Save\"}{actionActive \"1\"}{posX \"0\"}{posY \"3\"}"
    "{gridWidth \"8\"}} {}}}}"
    "{Folder 40 {} {{Page 41 {{text \"one\"}} {{Grid 42 {} {{Label 43 {{text \"L\"}} {}}}}}}"
    "{Page 44 {{text \"two\"}} {{Grid 45 {} {{Label 46 {{text \"M\"}} {}}}}}}}}"
    "{Grid 50 {} {{Table 20 {{tabName \"t\"}{posX \"0\"}{posY \"0\"}{gridWidth \"40\"}"
    "{gridHeight \"5\"}{size \"3\"}{offset \"0\"}{bufferSize \"3\"}{pageSize \"3\"}"
    "{currentRow \"1\"}{currentColumn \"0\"}{active \"1\"}{dialogType \"DisplayArray\"}} {"
    "{TableColumn 21 {{colName \"a\"}{text \"Name\"}} {{Edit 22 {{width \"10\"}} {}}"
    "{ValueList 23 {} {{Value 24 {{value \"a0\"}} {}}{Value 25 {{value \"a1\"}} {}}"
    "{Value 26 {{value \"a2\"}} {}}}}}}"
    "{TableColumn 27 {{colName \"b\"}{text \"Town\"}} {{Edit 28 {{width \"10\"}} {}}"
    "{ValueList 29 {} {{Value 32 {{value \"b0\"}} {}}{Value 33 {{value \"b1\"}} {}}"
    "{Value 34 {{value \"b2\"}} {}}}}}}"
    "{TableColumn 35 {{colName \"c\"}{text \"Zip\"}} {{Edit 36 {{width \"6\"}} {}}"
    "{ValueList 37 {} {{Value 38 {{value \"c0\"}} {}}{Value 39 {{value \"c1\"}} {}}"
    "{Value 47 {{value \"c2\"}} {}}}}}}}}}}"
    "{Grid 70 {} {{Matrix 60 {{colName \"m\"}{active \"1\"}{posX \"0\"}{posY \"0\"}"
    "{pageSize \"2\"}{size \"2\"}{bufferSize \"2\"}{offset \"0\"}{currentRow \"0\"}"
    "{dialogType \"DisplayArray\"}} {{Edit 61 {{posX \"0\"}{posY \"0\"}"
    "{width \"8\"}} {}}{ValueList 62 {} {{Value 63 {{value \"m0\"}} {}}"
    "{Value 64 {{value \"m1\"}} {}}}}}}}}"
    "}}}}}}}}}\n";

// A successful reply with result 0 and an empty value list. It is compared byte for byte, so the
// space between the inner braces counts. Calls that neither fail nor have a value to tell answer
// this, such as getpopupmenuinfo for a menu that is not found.
QByteArray noValues()
{
    return "{FunctionCallEvent 0 {{result \"0\"}}{ }}";
}

// The table tells the runtime its page size once it is measured; the
// answer lets the next call's reply come first. False when it never told:
// its message would be taken for a call's reply.
bool settle(QAApp &app)
{
    // Each poll goes through the whole list of received messages again, so a message that came
    // before this call counts too. Both texts must stand in one message: node 20 is the table in
    // formTree. A tree without that node would use up the 5000 ms and answer false.
    const bool told = waitUntil(
        [&app] {
            for (const auto &message : app.peer->received())
                if (message.data.contains("{idRef \"20\"}") && message.data.contains("pageSize"))
                    return true;
            return false;
        },
        5000);
    // Runs the pending events whether or not the page size was told; the caller learns of a
    // timeout from the result alone.
    app.events();
    return told;
}

QA *qaOf(QAApp &app)
{
    return app.fe ? static_cast<QA *>(app.fe->qaModule()) : nullptr;
}

// The widget of the UserInterface node, or null while the View or that node is not there. Several
// tests use its object name to put the search root back after setrootwidget has moved it.
QWidget *uiWidget(QAApp &app)
{
    View *view = app.view();
    return view && view->userInterfaceNode() ? view->userInterfaceNode()->widget() : nullptr;
}

// Looks a node up by the id it has in the tree and casts its widget. The result is null for an
// absent View, an unknown id, a node without a widget and a widget of another class, so callers
// check it before use. With T as QWidget, any widget passes.
template<class T>
T *nodeWidget(QAApp &app, int id)
{
    const NodePointer node = app.view() ? app.view()->nodeById(id) : NodePointer();
    return node ? qobject_cast<T *>(node->widget()) : nullptr;
}

// Node 31 is the grid that holds the three fields and the save button. Tests hang their own
// widgets and actions under it: there the module's search finds them, and Qt's parent ownership
// deletes them together with the window.
QWidget *formWidget(QAApp &app)
{
    const NodePointer node = app.view() ? app.view()->nodeById(31) : NodePointer();
    return node ? node->widget() : nullptr;
}

// A property whose reading starts another QA call of the same module, or
// deletes the module's View.
class ReentrantWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString reenter READ reenter)
    Q_PROPERTY(QString dropView READ dropView)

public:
    // The parent matters twice: it puts the widget inside the tree that getattribute searches, and
    // it owns the object, which is why runFatalChild creates it with a bare new.
    ReentrantWidget(QWidget *parent, CFEAui *frontEnd)
        : QWidget(parent)
        , m_frontEnd(frontEnd)
    {
        // The same name runFatalChild passes to getattribute; change both together, or the
        // property is not read and the child ends with 13.
        setObjectName(QStringLiteral("reentrant"));
    }
    // Runs while getattribute is still reading the property, so the dispatcher has a call under
    // way. Calling the same module again at this point is the nested call that must end the
    // process; the empty string is returned only if it did not.
    QString reenter() const
    {
        FCDispatcher *dispatcher = m_frontEnd->dispatcher();
        dispatcher->qa.callFunction(dispatcher);
        return QString();
    }
    // Deletes the View underneath the getattribute call that is reading this property. When the
    // getter returns, the module continues in a call whose View is gone, which has to end in the
    // "view deleted while QA call" error.
    QString dropView() const
    {
        delete m_frontEnd->view();
        return QString();
    }

private:
    // A QPointer does not own the front end and turns null when that object is destroyed. The
    // getters dereference it unchecked, so they may be read only while the front end lives.
    QPointer<CFEAui> m_frontEnd;
};

// The child process's parts: a client listening, the stand-in's
// application and a widget whose property re-enters.
int runFatalChild(const QByteArray &mode)
{
    // Host and listener are local objects declared before the application object, so on an
    // ordinary return they are destroyed after it.
    RecordingHost host;
    Listener listener;
    // Port 0 lets the system pick a free port, which is then read back for the host. The return
    // codes 10 to 13 each name the step that went wrong and differ from 1, the exit code
    // fatalErrors() expects of a fatal QA error.
    if (!listener.listen(QHostAddress::LocalHost, 0))
        return 10;
    host.port = listener.serverPort();
    // Answers message boxes without a user and prints them, so the parent process can tell from
    // standard output whether a box was asked for. The flush is needed because output into a pipe
    // is buffered and the process may end without writing the buffer out.
    MessageBoxManager::instance()->setAnswerer([](const MessageBoxManager::Request &request) {
        std::printf("box %s: %s\n", qPrintable(request.title), qPrintable(request.text));
        std::fflush(stdout);
        return QMessageBox::Ok;
    });
    QAApp app(listener.serverPort(), QStringLiteral("fatal"), formTree, 11);
    if (!app.fe)
        return 11;
    // The suffix "qa" selects QA mode: "nested-qa" and "dropview-qa" run startqa first, plain
    // "nested" does not. Whether a box appears depends on this.
    if (mode.endsWith("qa") && app.qa("startqa") != statusReply(0))
        return 12;
    new ReentrantWidget(uiWidget(app), app.fe);
    // Both "nested" and "nested-qa" read the reenter property; any other mode reads dropView.
    const QByteArray property = mode.startsWith("nested") ? "reenter" : "dropView";
    // Reading the property sets off the fatal error inside this call, so the process is expected
    // to end here, before a reply is made.
    app.qa("getattribute", {str("objectName"), str("reentrant"), str(property)});
    return 13; // the fatal error never came
}

} // namespace

// Qt Test runs init() before and cleanup() after every data row, so each row gets its own host,
// listener and application, held in the three members below. What outlives a row is process-wide:
// the event player, QA mode, the font dialog switch and the style. A test that changes the player
// or the font dialog switch has to put it back. Functions ending in _data fill the table for the
// function of the same name and see no application.
class TestQAModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void functionTable();
    void dispatch_data();
    void dispatch();
    void closedOrDeletedViewAnswersMinusOne();
    void startQASwitchesEveryConnection();
    void fatalErrors_data();
    void fatalErrors();

    void findObject_data();
    void findObject();
    void errorsAndSmallCalls();
    void qaErrorAction();

    void attributes();
    void computedAttributesAndFonts();
    void widgetMethods();
    void checkLines_data();
    void checkLines();

    void tableQueries();
    void editedTableCell();
    void matrixQueries();
    void matrixOfFields();
    void matrixRowWithoutItem_data();
    void matrixRowWithoutItem();
    void buttonEditImageIsWhatTheButtonShows_data();
    void buttonEditImageIsWhatTheButtonShows();

    void imageRoutines();
    void highlightedRows();
    void widgetColours();
    void grabTableCell();

    void menusAndFolders();
    void startMenu_data();
    void startMenu();
    void popupMenusAndActions();

private:
    // Returns a borrowed pointer to what m_app owns, or null when a step of the start failed. It
    // is valid until cleanup() or until m_app is assigned again.
    QAApp *startApp(const QString &procId);

    // Members are destroyed in reverse order of declaration, so the application goes before the
    // listener and the listener before the host. cleanup() keeps the same order by hand; keep the
    // two alike.
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<QAApp> m_app;
};

// Runs once for the whole process, before the first init(). The child of fatalErrors() does not
// come through here, which is why main() installs the front end for it separately.
void TestQAModule::initTestCase()
{
    CFEAui::install();
    // Colours are compared with Fusion's palette.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Setting the style's own palette keeps the colours of the desktop's theme out of the
    // comparisons in widgetColours().
    QApplication::setPalette(QApplication::style()->standardPalette());
}

// The listener must be listening before its port is read, since the system chooses the port. If
// the QVERIFY fails, Qt Test does not run the test function for that row.
void TestQAModule::init()
{
    m_host = std::make_unique<RecordingHost>();
    m_listener = std::make_unique<Listener>();
    QVERIFY(m_listener->listen(QHostAddress::LocalHost, 0));
    m_host->port = m_listener->serverPort();
    // The player is a single instance shared by the whole process, so an error noted by an earlier
    // test would otherwise still be there.
    QAEventPlayer::instance()->clearErrors();
}

void TestQAModule::cleanup()
{
    // The application goes first, while its listener still exists.
    m_app.reset();
    m_listener.reset();
    // Front ends may take a moment to go after their application ended. Waiting until the list is
    // empty keeps one test's front end out of the next test. On a timeout the macro returns from
    // cleanup(), so the two lines after it are not run.
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    QAEventPlayer::instance()->clearErrors();
    m_host.reset();
}

// Brings up the standard tree in three steps: node 64 has arrived, the save button is visible, and
// the table has told its page size. Tests may then send calls and read replies in order. Tests
// with a changed tree build m_app themselves and repeat the steps they need.
QAApp *TestQAModule::startApp(const QString &procId)
{
    // Node 64 is the last node of formTree, so once it exists the nodes before it have been built
    // as well.
    m_app = std::make_unique<QAApp>(m_listener->serverPort(), procId, formTree, 64);
    if (!m_app->fe) {
        qWarning("no front end with node 64");
        return nullptr;
    }
    // Every widget is there once the window is shown.
    const auto shown = [this] {
        // The View, the node and its widget are each checked, because the poll may run before any
        // of them exists.
        const NodePointer button = m_app->view() ? m_app->view()->nodeById(11) : NodePointer();
        return button && button->widget() && button->widget()->isVisible();
    };
    if (!waitUntil(shown, 5000))
        return nullptr;
    // Without this the table's page size message could be read as the reply to the test's first
    // call.
    if (!settle(*m_app))
        return nullptr;
    return m_app.get();
}

// The number of functions is fixed here on purpose: adding or removing one in the module means
// changing 109 as well.
void TestQAModule::functionTable()
{
    const QStringList names = QA::functionNames();
    QCOMPARE(names.size(), 109);
    for (const QString &name : names)
        QCOMPARE(name, name.toLower());
    // Names two entries outright, so that renaming one of them is noticed although the count stays
    // the same.
    QVERIFY(names.contains(QStringLiteral("setlogwpkpath")));
    QVERIFY(names.contains(QStringLiteral("clearwebkitcache")));
}

// An empty expected value does not mean an empty reply. It tells dispatch() to accept any reply
// that carries values, for rows whose exact answer depends on the state of the application.
void TestQAModule::dispatch_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QList<Param>>("params");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("another case") << QByteArray("GetFocusedWidgetName") << QList<Param>{}
                                  << QByteArray("");
    // A name that is not in the table answers -1, which keeps it apart from the -3 of a known name
    // with a wrong number of parameters.
    QTest::newRow("unknown name") << QByteArray("nosuchcall") << QList<Param>{} << statusReply(-1);
    // Wrong counts, one a function.
    const QList<std::pair<QByteArray, int>> wrong = {
        {"getattribute", 2},
        {"gettooltip", 0},
        {"gettooltip", 2},
        {"getclientobjcount", 0},
        {"getclientobjcount", 3},
        {"getfontproperty", 2},
        {"callwidgetmethod", 1},
        {"gettableattributebyid", 3},
        {"gettablecolumninfo", 5},
        {"gettablewidgetcolumnattribute", 2},
        {"gettablefocuscolumnrow", 1},
        {"gettablecurrentrowdata", 0},
        {"getmatrixinfo", 2},
        {"checktableishighlighted", 2},
        {"checktableishighlighted", 5},
        {"checkmatrixishighlighted", 1},
        {"checkmatrixishighlighted", 4},
        {"grabtablecell", 2},
        {"checkwidgetbackground", 1},
        {"getwidgetbackground", 2},
        {"getsystemcolor", 2},
        {"testassert", 0},
        {"testraiseerror", 0},
        {"setrootwidget", 2},
        {"closewidget", 0},
        {"getwinid", 2},
        {"getclientobjtypecount", 0},
        {"noderef", 1},
        {"getstartmenuinfo", 0},
        {"gettopmenuinfo", 0},
        {"getfolderinfo", 1},
        {"isnodevisiblemdi", 0},
        {"getpopupmenuinfo", 2},
        {"updateactionframewidgetnames", 1},
        {"isqactioniconnull", 2},
        {"playeventlist", 2},
    };
    // Every pair becomes a row of its own that must answer -3. A function listed twice is tried on
    // both sides of what it takes: gettooltip takes one parameter and is called with none and with
    // two, getclientobjcount takes one or two and is called with none and with three.
    for (const auto &[function, count] : wrong) {
        QList<Param> params;
        // The content does not matter: the count has to be refused before a parameter is used,
        // whether the function would read it as text or as a number.
        for (int k = 0; k < count; ++k)
            params.append(str(QStringLiteral("1")));
        // The count is part of the row's name, so the two rows of one function can be told apart,
        // as in "gettooltip with 0" and "gettooltip with 2".
        QTest::addRow("%s with %d", function.constData(), count)
            << function << params << statusReply(-3);
    }
    // setattribute is the exception among the wrong counts: it answers an error text instead of
    // the status -3.
    QTest::newRow("setattribute with 3")
        << QByteArray("setattribute") << QList<Param>{str("id"), str("11"), str("enabled")}
        << errorReply("wrong count of attributes,must be 4");
    // The sub-commands that need more parameters than given.
    QTest::newRow("getItemAttribute with 2")
        << QByteArray("getstartmenuinfo") << QList<Param>{str("getItemAttribute"), num(82)}
        << statusReply(-3);
    QTest::newRow("top menu with 2")
        << QByteArray("gettopmenuinfo") << QList<Param>{str("getItemAttribute"), num(82)}
        << statusReply(-3);
    // isPixmapLike needs a fourth parameter, the name of the image; folder and page index alone
    // are too few.
    QTest::newRow("isPixmapLike with 3")
        << QByteArray("getfolderinfo") << QList<Param>{str("isPixmapLike"), num(40), num(0)}
        << statusReply(-3);
}

// Each row starts a fresh application, so no call sees a search root or an error left by another
// row.
void TestQAModule::dispatch()
{
    QFETCH(QByteArray, function);
    QFETCH(QList<Param>, params);
    QFETCH(QByteArray, expected);
    QAApp *app = startApp(QStringLiteral("dispatch"));
    QVERIFY(app);
    const QByteArray answer = app->qa(function, params);
    if (expected.isEmpty()) {
        // Found under its lower-case name: an answer with values.
        QVERIFY2(answer.contains("FunctionCallReturn 1"), answer.constData());
    } else {
        QCOMPARE(answer, expected);
    }
    // The module's name is compared as it is: "QA" is another module.
    const QByteArray other = app->call(Call{"QA", "getpid", {}, 1});
    // Something has to come back, since a runtime waits for its reply, but it must not hold the
    // number that getpid answers.
    QVERIFY2(!other.isEmpty() && !other.contains("INTEGER"), other.constData());
}

// Sets the dispatcher's fields and calls the module directly instead of going through the
// connection, because a stopped View is not a state in which an ordinary call could be sent and
// answered.
void TestQAModule::closedOrDeletedViewAnswersMinusOne()
{
    QAApp *app = startApp(QStringLiteral("closing"));
    QVERIFY(app);
    FCDispatcher *dispatcher = app->fe->dispatcher();
    View *view = app->view();
    // Any node will do as the call here: field 3 is taken because the tree surely has it, and
    // neither call gets as far as reading it.
    const NodePointer call = view->nodeById(3);

    // A closing View: every call answers -1.
    view->setStopped(true);
    // current and name are what the module reads of a call. name stays "getpid" for the second
    // half as well, a call that would succeed on an open View.
    dispatcher->current = call;
    dispatcher->name = QStringLiteral("getpid");
    dispatcher->qa.callFunction(dispatcher);
    QCOMPARE(dispatcher->status, -1);
    // Opened again, so that the second -1 can come from nothing but the signal below.
    view->setStopped(false);

    // Once the module heard that its View went, it answers -1 for good.
    emit view->viewDeleted(view);
    // The View was not deleted, only the signal was emitted. The module must therefore remember it
    // and not ask the View again.
    dispatcher->current = call;
    // Reset to 0 first; otherwise the -1 of the first half would still stand there and the check
    // would pass without the call having done anything.
    dispatcher->status = 0;
    dispatcher->qa.callFunction(dispatcher);
    QCOMPARE(dispatcher->status, -1);
    // The refused call must also be let go, so the dispatcher does not hold on to a node of a View
    // that went.
    QVERIFY(!dispatcher->current);
}

// Separates two things startqa switches: the mode of the whole process, and the checks and error
// collection of the one View that called it. Two applications on one listener show the difference.
void TestQAModule::startQASwitchesEveryConnection()
{
    QAApp *app = startApp(QStringLiteral("starting"));
    QVERIFY(app);
    QAApp other(m_listener->serverPort(), QStringLiteral("other"), formTree, 64);
    QVERIFY(other.fe);
    // The second application has a table of its own, which must have told its page size as well.
    QVERIFY(settle(other));
    // The extra parameter is accepted, unlike in the functions that count theirs.
    QCOMPARE(app->qa("startqa", {str("ignored")}), statusReply(0));
    QVERIFY(QA::isQAModeActive());
    QVERIFY(app->view()->qaChecks());
    // Only the View that ran startqa makes QA checks; the other one stays as it was although the
    // process is now in QA mode.
    QVERIFY(!other.view()->qaChecks());
    // The connection layer's own answer follows, for every connection.
    ConnectionHost plain;
    QVERIFY(plain.isQAModeActive());
    // Its notifications reach the sessions that run QA, as QA errors.
    plain.notifyQAConnections(QStringLiteral("Connection::displayMessageBox:boom"));
    // Looks into the module directly, which leaves the text in place; the geterrors calls below
    // would take it away.
    QCOMPARE(qaOf(*app)->collectedErrors(), QStringLiteral("Connection::displayMessageBox:boom"));
    QCOMPARE(qaOf(other)->collectedErrors(), QString());
    // geterrors hands out the collected text and empties it, so the same call repeated answers an
    // empty string.
    QCOMPARE(app->qa("geterrors"), qaReply({{qaString(1, "Connection::displayMessageBox:boom")}}));
    QCOMPARE(app->qa("geterrors"), qaReply({{qaString(1, "")}}));
}

// The box column says whether the error is also shown to a user: it is outside QA mode and is not
// within it, where nobody may be there to close a box. The file with the text is expected in every
// row.
void TestQAModule::fatalErrors_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("box");
    QTest::newRow("nested") << QByteArray("nested") << QStringLiteral("nested QA call") << true;
    QTest::newRow("nested in QA mode")
        << QByteArray("nested-qa") << QStringLiteral("nested QA call") << false;
    QTest::newRow("view deleted") << QByteArray("dropview-qa")
                                  << QStringLiteral("view deleted while QA call") << false;
}

// Starts this same program again as a child, because a fatal QA error ends its process and would
// take the test run with it. Exit code, error file and output are then judged from outside.
void TestQAModule::fatalErrors()
{
    QFETCH(QByteArray, mode);
    QFETCH(QString, text);
    QFETCH(bool, box);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess child;
    // The error file is looked for in this directory below, so the child must run in it. A fresh
    // one per row also keeps an error file of an earlier row from being read.
    child.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // main() looks at this variable and goes to runFatalChild() instead of running the tests;
    // without it the child would start the whole test again, and so on.
    env.insert(QStringLiteral("MOX_QA_FATAL_CHILD"), QString::fromLatin1(mode));
    // The child ends without cleaning up: its temporary home goes with dir.
    env.insert(QStringLiteral("TMPDIR"), dir.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-silent")});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray out = child.readAllStandardOutput();
    // A crash must not count as the fatal error: the process has to end by exiting. The code 1
    // then tells the intended end from the codes 10 to 13 of runFatalChild().
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 1, (out + child.readAllStandardError()).constData());
    QFile file(dir.filePath(QStringLiteral("mox.moxerror")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole content is compared, so a second error in the file, or one without its line end,
    // would fail the row.
    QCOMPARE(QString::fromLocal8Bit(file.readAll()), text + QLatin1Char('\n'));
    // Compares two truth values, so it fails both when an expected box is absent and when one
    // appears in QA mode.
    QCOMPARE(out.contains("box QA Error: " + text.toLocal8Bit()), box);
}

// The columns className and unique are the arguments of findObject; expected, count and error are
// its three results. An empty class name stands for a search without a class.
void TestQAModule::findObject_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<QString>("expected"); // the found object's tag property
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("error");

    // With a class and unique set, two matches are an error, yet an object is still returned: the
    // last one found. The text ends in the number of matches, here 2.
    QTest::newRow("two under one window, unique")
        << "ok" << QByteArray("QWidget") << true << "second" << 2
        << "1.found more than 1 object for ok:2";
    // The same two widgets without a class: the count is 2 again, but the first one is returned
    // and no error is noted, although unique is set.
    QTest::newRow("two, no class") << "ok" << QByteArray() << true << "first" << 2 << "";
    QTest::newRow("one") << "single" << QByteArray("QWidget") << true << "single" << 1 << "";
    QTest::newRow("an action by class")
        << "act" << QByteArray("QAction") << true << "act" << 1 << "";
    // The action exists, but a search for widgets must not count it: QAction is not derived from
    // QWidget.
    QTest::newRow("an action as widget")
        << "act" << QByteArray("QWidget") << true << "act" << 0 << "";
    QTest::newRow("nowhere") << "nosuch" << QByteArray("QWidget") << true << "" << 0 << "";
    QTest::newRow("another View's top level")
        << "elsewhere" << QByteArray("QWidget") << true << "elsewhere" << 1 << "";
    // Qt's search for children leaves out the object it starts from, so a root that itself bears
    // the name has to be looked at separately.
    QTest::newRow("the root itself")
        << "rooted" << QByteArray("QWidget") << true << "rooted" << 1 << "";
}

// Calls the module's search directly and not by way of a QA function, since only there are the
// object and the number of matches both to be had.
void TestQAModule::findObject()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, className);
    QFETCH(bool, unique);
    QFETCH(QString, expected);
    QFETCH(int, count);
    QFETCH(QString, error);
    QAApp *app = startApp(QStringLiteral("finding"));
    QVERIFY(app);
    QWidget *form = formWidget(*app);
    QVERIFY(form);
    // Marks each object with a dynamic property of its own. Two objects share the name "ok", so
    // the name alone could not tell which one was returned.
    const auto tagged = [](QObject *object, const char *tag) {
        object->setProperty("testTag", QString::fromLatin1(tag));
        return object;
    };
    auto *first = tagged(new QWidget(form), "first");
    first->setObjectName(QStringLiteral("ok"));
    tagged(new QWidget(form), "second")->setObjectName(QStringLiteral("ok"));
    tagged(new QWidget(form), "single")->setObjectName(QStringLiteral("single"));
    tagged(new QAction(form), "act")->setObjectName(QStringLiteral("act"));
    // A top-level widget of no View of this module.
    QWidget elsewhere;
    // It has no parent and belongs to no View, so it is reached only if the search goes on to the
    // application's other top-level widgets. Living on the stack, it is gone when the test ends.
    elsewhere.setObjectName(QStringLiteral("elsewhere"));
    tagged(&elsewhere, "elsewhere");
    QWidget *root = uiWidget(*app);
    const QString rootName = root->objectName();
    // Only this row renames the root; in the other rows a renamed root would change nothing but
    // could hide a wrong match.
    if (name == QLatin1String("rooted")) {
        root->setObjectName(name);
        tagged(root, "rooted");
    }

    // found starts at -1, a value no row expects, so a search that forgets to set the count fails
    // even where 0 is right.
    QA *qa = qaOf(*app);
    int found = -1;
    QObject *object =
        qa->findObject(name, className.isEmpty() ? "" : className.constData(), unique, found);
    // The name is put back before the comparisons, because a failing one returns from the function
    // at once.
    root->setObjectName(rootName);
    QCOMPARE(found, count);
    QCOMPARE(object ? object->property("testTag").toString() : QString(), expected);
    QCOMPARE(qa->collectedErrors(), error);
    // The widget form refuses what is no widget.
    if (className == "QAction")
        QVERIFY(!qa->findWidget(name));
    // Deleted by hand; the other children go with the form.
    delete first;
}

// Follows one application through many calls, so their order matters: each geterrors empties what
// the calls before it left, and each moved search root is put back before the next group.
void TestQAModule::errorsAndSmallCalls()
{
    QAApp *app = startApp(QStringLiteral("errors"));
    QVERIFY(app);
    QWidget *form = formWidget(*app);
    (new QWidget(form))->setObjectName(QStringLiteral("dup"));
    (new QWidget(form))->setObjectName(QStringLiteral("dup"));
    // Two errors, then both run together.
    QCOMPARE(app->qa("closewidget", {str("dup")}), qaReply({{qaInteger(0, 1)}}));
    // A name that is not found answers an empty string and leaves an error, which is the second of
    // the two read below.
    QCOMPARE(app->qa("setrootwidget", {str("nosuchroot")}), qaReply({{qaString(1, "")}}));
    // The texts are joined with nothing between them: "…for dup:2" is followed directly by "did
    // not find…".
    QCOMPARE(app->qa("geterrors"),
             qaReply({{qaString(1, "1.found more than 1 object for dup:2did not find widget for "
                                   "<ROOT:nosuchroot>")}}));
    // The second call shows that the first one emptied the collection.
    QCOMPARE(app->qa("geterrors"), qaReply({{qaString(1, "")}}));

    // A root widget moves the search.
    QCOMPARE(app->qa("setrootwidget", {str("w_Button_save")}),
             qaReply({{qaString(1, "w_Button_save")}}));
    // The root itself counts as one match, although nothing below the button has its name.
    QCOMPARE(app->qa("getclientobjcount", {str("w_Button_save")}), qaReply({{qaInteger(0, 1)}}));
    // Back to the window's root, from which the two "dup" widgets can be reached again.
    QCOMPARE(app->qa("setrootwidget", {str(uiWidget(*app)->objectName())}),
             qaReply({{qaString(1, uiWidget(*app)->objectName().toUtf8())}}));
    QCOMPARE(app->qa("getclientobjcount", {str("dup")}), qaReply({{qaInteger(0, 2)}}));
    // "<all>" answers the same as no second parameter, while another word there, as in the next
    // call, matches nothing and answers 0. Counting two widgets is no error: the geterrors near
    // the end of this test answers "raised" alone.
    QCOMPARE(app->qa("getclientobjcount", {str("dup"), str("<all>")}),
             qaReply({{qaInteger(0, 2)}}));
    QCOMPARE(app->qa("getclientobjcount", {str("dup"), str("<some>")}),
             qaReply({{qaInteger(0, 0)}}));

    // Works out the expected number independently: the push buttons under each top-level widget
    // that belongs to this View. Classes derived from QPushButton count too, as findChildren
    // matches them as well.
    int buttons = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (View::ofWidget(top) == app->view())
            buttons += int(top->findChildren<QPushButton *>().size());
    // Guards the comparison below: with no button at all, 0 would equal 0 and prove nothing.
    QVERIFY(buttons > 0);
    const QByteArray typeCount = app->qa("getclientobjtypecount", {str("QPushButton")});
    QVERIFY2(typeCount.contains("{value \"" + QByteArray::number(buttons) + "\"}"),
             typeCount.constData());
    // A root inside a window that is searched too: each button counts once.
    QWidget *grid = formWidget(*app);
    QVERIFY(grid);
    grid->setObjectName(QStringLiteral("qaGridRoot"));
    QCOMPARE(app->qa("setrootwidget", {str(grid->objectName())}),
             qaReply({{qaString(1, grid->objectName().toUtf8())}}));
    // The grid lies inside the window, so its button can be reached from the root and again from
    // the window. The reply must be the same as before the root was moved.
    QCOMPARE(app->qa("getclientobjtypecount", {str("QPushButton")}), typeCount);
    // Put back, since the calls below look for the save button and the node's widgets from the
    // usual root.
    app->qa("setrootwidget", {str(uiWidget(*app)->objectName())});

    QCOMPARE(app->qa("testassert", {str("x")}), statusReply(0));
    QCOMPARE(app->qa("noderef", {str("addRef"), num(3)}), statusReply(0));
    // The second of the pair answers -4 with an empty error text, so the result differs although
    // addRef on the same node answered 0.
    QCOMPARE(app->qa("noderef", {str("release"), num(3)}),
             QByteArray("{ FunctionCallEvent 0 { { result \"-4\"} { errorMessage \"\"} } }"));
    // The module runs inside the test program, so the process id it tells is the test's own.
    QCOMPARE(app->qa("getpid"), qaReply({{qaInteger(1, int(QCoreApplication::applicationPid()))}}));
    QWidget *button = nodeWidget<QWidget>(*app, 11);
    QVERIFY(button);
    // The window id is sent as decimal text, not as an integer value. Asking for winId() in the
    // expected value creates the native window if there is none yet; the id then stays the same.
    QCOMPARE(app->qa("getwinid", {str("w_Button_save")}),
             qaReply({{qaString(0, QByteArray::number(quint64(button->winId())))}}));
    QCOMPARE(app->qa("getwinid", {str("nosuch")}), statusReply(-3));

    // testraiseerror reaches the sessions in QA mode only.
    QCOMPARE(app->qa("startqa"), statusReply(0));
    // startqa has to come first: without it this View takes no notice of the raised error and
    // geterrors would have nothing to tell.
    QCOMPARE(app->qa("testraiseerror", {str("raised")}), statusReply(0));
    QCOMPARE(app->qa("geterrors"), qaReply({{qaString(1, "raised")}}));
    // A QA error stops the player on that View.
    QVERIFY(QAEventPlayer::hasQAError(app->view()));
}

void TestQAModule::qaErrorAction()
{
    QAApp *app = startApp(QStringLiteral("qaerror"));
    QVERIFY(app);
    // The standard tree has no such action, so it is added under node 9, the window's dialog. The
    // order travels over the connection, so the node appears some time later and is waited for.
    app->order("{an 9 Action 14 {{name \"qa_error\"}{active \"1\"}} {}}");
    QTRY_VERIFY(app->view()->nodeById(14));
    QCOMPARE(app->qa("startqa"), statusReply(0));
    // On a native connection a QA error performs the window's "qa_error"
    // action, which the runtime hears of.
    const qsizetype before = app->peer->received().size();
    // The count of messages was taken just before this call. The search below starts there, so an
    // older event cannot pass for the one caused by the error.
    app->qa("testraiseerror", {str("raised")});
    const auto actionSent = [&] {
        // Read anew in every poll, as the list grows while the test waits.
        const auto &received = app->peer->received();
        for (qsizetype k = before; k < received.size(); ++k)
            if (received.at(k).data.contains("{ActionEvent 0{{idRef \"14\"}}}"))
                return true;
        return false;
    };
    // The event does not have to be there when the call's reply is, hence the wait.
    QTRY_VERIFY(actionSent());
}

// Goes through the codes that come second in a getattribute reply: 0 for success, -1 for no such
// object, -2 for no such property, -3 for an error that is still pending. The last group shows
// that a removed node is not remembered.
void TestQAModule::attributes()
{
    QAApp *app = startApp(QStringLiteral("attributes"));
    QVERIFY(app);
    auto *button = nodeWidget<QPushButton>(*app, 11);
    QVERIFY(button);
    // A fixed size keeps the layout from choosing one, so that "80:24" can be expected below.
    button->setFixedSize(80, 24);
    QTRY_COMPARE(button->size(), QSize(80, 24));
    QCOMPARE(app->qa("getattribute", {str("objectName"), str("w_Button_save"), str("enabled")}),
             qaReply({{qaString(1, "true")}, {qaInteger(2, 0)}}));
    // The first value is the one from before the change, "true", and not the one just set. A
    // caller can use it to restore the property.
    QCOMPARE(app->qa("setattribute",
                     {str("objectName"), str("w_Button_save"), str("enabled"), str("false")}),
             qaReply({{qaString(1, "true")}, {qaInteger(2, 0)}}));
    QVERIFY(!button->isEnabled());
    // A widget can be named by the id of its node as well as by its object name. A size is written
    // as width, colon, height.
    QCOMPARE(app->qa("getattribute", {str("id"), str("11"), str("size")}),
             qaReply({{qaString(1, "80:24")}, {qaInteger(2, 0)}}));
    // An enumeration answers its number.
    button->setFocusPolicy(Qt::StrongFocus);
    QCOMPARE(app->qa("getattribute", {str("id"), str("11"), str("focusPolicy")}),
             qaReply({{qaString(1, QByteArray::number(int(Qt::StrongFocus)))}, {qaInteger(2, 0)}}));
    // A new dynamic property.
    QCOMPARE(app->qa("setattribute", {str("id"), str("11"), str("qaNote"), str("noted")}),
             qaReply({{qaString(1, "")}, {qaInteger(2, 0)}}));
    // Setting an unknown name created the property and answered an empty old value; reading it
    // back now gives what was stored.
    QCOMPARE(app->qa("getattribute", {str("id"), str("11"), str("qaNote")}),
             qaReply({{qaString(1, "noted")}, {qaInteger(2, 0)}}));
    // The window carries the process id given to startApp(), so windows of several applications in
    // one process can be told apart.
    QCOMPARE(button->window()->property("qaProcIdContext").toString(),
             QStringLiteral("attributes"));
    // No node has the id 999, which is -1: the object itself was not found.
    QCOMPARE(app->qa("getattribute", {str("id"), str("999"), str("enabled")}),
             qaReply({{qaString(1, "")}, {qaInteger(2, -1)}}));
    (new QAction(formWidget(*app)))->setObjectName(QStringLiteral("plainAction"));
    // Here the object is found and only the property is unknown, hence -2 and not -1.
    QCOMPARE(app->qa("getattribute", {str("objectName"), str("plainAction"), str("nothing")}),
             qaReply({{qaString(1, "")}, {qaInteger(2, -2)}}));
    // A selector other than "id" is taken as a search by object name, so "other" finds the button
    // like "objectName" does.
    QCOMPARE(app->qa("getattribute", {str("other"), str("w_Button_save"), str("size")}),
             qaReply({{qaString(1, "80:24")}, {qaInteger(2, 0)}}));
    // A name found twice: -3 from that call on, until geterrors.
    (new QWidget(formWidget(*app)))->setObjectName(QStringLiteral("twice"));
    (new QWidget(formWidget(*app)))->setObjectName(QStringLiteral("twice"));
    QCOMPARE(app->qa("getattribute", {str("objectName"), str("twice"), str("enabled")}),
             qaReply({{qaString(1, "")}, {qaInteger(2, -3)}}));
    // Node 11 is not ambiguous at all: the -3 comes from the error still waiting to be read, and
    // it holds up calls for other widgets too.
    QCOMPARE(app->qa("getattribute", {str("id"), str("11"), str("enabled")}),
             qaReply({{qaString(1, "")}, {qaInteger(2, -3)}}));
    // Refused for the same reason, and without writing anything: the last check of this test still
    // reads "noted" and not "changed".
    QCOMPARE(app->qa("setattribute", {str("id"), str("11"), str("qaNote"), str("changed")}),
             qaReply({{qaString(1, "")}, {qaInteger(2, -3)}}));
    // Reading the errors also lifts the -3 for the calls that follow.
    QCOMPARE(app->qa("geterrors"),
             qaReply({{qaString(1, "1.found more than 1 object for twice:2")}}));
    // A name that 500 widgets carry.
    for (int k = 0; k < 500; ++k)
        (new QWidget(formWidget(*app)))->setObjectName(QStringLiteral("many"));
    // The reply stays the same as for two widgets; just the number in the error text grows, to
    // 500.
    QCOMPARE(app->qa("getattribute", {str("objectName"), str("many"), str("enabled")}),
             qaReply({{qaString(1, "")}, {qaInteger(2, -3)}}));
    QCOMPARE(app->qa("geterrors"),
             qaReply({{qaString(1, "1.found more than 1 object for many:500")}}));
    // A node the runtime removed between two calls.
    QCOMPARE(app->qa("getattribute", {str("id"), str("46"), str("text")}),
             qaReply({{qaString(1, "M")}, {qaInteger(2, 0)}}));
    // Removes the label on the second folder page, after the call above had read it through the
    // same id. The module must look the id up again and not keep the old widget.
    app->order("{rn 46}");
    QTRY_VERIFY(!app->view()->nodeById(46));
    // An ordinary "not found", as for an id that was never there.
    QCOMPARE(app->qa("getattribute", {str("id"), str("46"), str("text")}),
             qaReply({{qaString(1, "")}, {qaInteger(2, -1)}}));
    QCOMPARE(app->qa("getattribute", {str("id"), str("11"), str("qaNote")}),
             qaReply({{qaString(1, "noted")}, {qaInteger(2, 0)}}));
}

// Covers attributes that are worked out by the module and not read as plain properties of the
// widget, then tool tips, fonts and focus. Expected values are taken from the live button where
// they depend on the screen or the style.
void TestQAModule::computedAttributesAndFonts()
{
    QAApp *app = startApp(QStringLiteral("computed"));
    QVERIFY(app);
    QWidget *button = nodeWidget<QWidget>(*app, 11);
    QVERIFY(button);
    const auto get = [&](const char *attribute) {
        return app->qa("getattribute", {str("id"), str("11"), str(attribute)});
    };
    // The name comes from the widget's own meta object, so it is that of the actual class, which
    // may be derived from QPushButton.
    QCOMPARE(get("className"),
             qaReply({{qaString(1, button->metaObject()->className())}, {qaInteger(2, 0)}}));
    QCOMPARE(get("shown"), qaReply({{qaString(1, "true")}, {qaInteger(2, 0)}}));
    QCOMPARE(get("hidden"), qaReply({{qaString(1, "false")}, {qaInteger(2, 0)}}));
    QCOMPARE(
        get("parentWidget"),
        qaReply({{qaString(1, button->parentWidget()->objectName().toUtf8())}, {qaInteger(2, 0)}}));
    // The corner of the button in screen coordinates, which is why it is computed here and not
    // written as a number.
    QCOMPARE(get("globalX"),
             qaReply({{qaString(1, QByteArray::number(button->mapToGlobal(QPoint()).x()))},
                      {qaInteger(2, 0)}}));
    // The role the button itself uses as its background decides which palette entry is read; the
    // colour is written as "#rrggbb".
    QCOMPARE(
        get("paletteBackgroundColor"),
        qaReply({{qaString(1, button->palette().color(button->backgroundRole()).name().toUtf8())},
                 {qaInteger(2, 0)}}));
    // This is a switch of the whole process that is merely reached by way of a widget; any widget
    // would answer the same.
    QCOMPARE(get("useQtFontDialog"), qaReply({{qaString(1, "1")}, {qaInteger(2, 0)}}));
    // Unlike a property, which answers its old value, this one answers the new one: "0", although
    // it was "1" a line before.
    QCOMPARE(app->qa("setattribute", {str("id"), str("11"), str("useQtFontDialog"), str("0")}),
             qaReply({{qaString(1, "0")}, {qaInteger(2, 0)}}));
    QVERIFY(!qaUseQtFontDialog());
    // Set back, because the switch would outlast this application and reach later tests.
    app->qa("setattribute", {str("id"), str("11"), str("useQtFontDialog"), str("1")});

    // The combo box's list: its rows.
    QCOMPARE(app->qa("gettooltip", {str("nosuch")}),
             qaReply({{qaString(1, "")}, {qaInteger(2, 0)}}));
    button->setToolTip(QStringLiteral("Saves"));
    // The second value says whether the widget was found, 1 here and 0 for the unknown name above,
    // so that an empty tool tip can be told from no widget.
    QCOMPARE(app->qa("gettooltip", {str("w_Button_save")}),
             qaReply({{qaString(1, "Saves")}, {qaInteger(2, 1)}}));

    const QFontMetrics metrics(button->font());
    // "width" measures the text given as the fourth parameter, in the button's font. The other
    // properties do without that parameter.
    QCOMPARE(app->qa("getfontproperty", {str("id"), str("11"), str("width"), str("Save")}),
             qaReply({{qaInteger(1, metrics.horizontalAdvance(QStringLiteral("Save")))},
                      {qaInteger(2, 0)}}));
    QCOMPARE(app->qa("getfontproperty", {str("id"), str("11"), str("height")}),
             qaReply({{qaInteger(1, metrics.height())}, {qaInteger(2, 0)}}));
    // An unknown font property gives -1 as the value and -2 as the code; an unknown widget, in the
    // next call, gives -1 for both. Check the code, as the value is the same.
    QCOMPARE(app->qa("getfontproperty", {str("id"), str("11"), str("weight")}),
             qaReply({{qaInteger(1, -1)}, {qaInteger(2, -2)}}));
    QCOMPARE(app->qa("getfontproperty", {str("objectName"), str("nosuch"), str("bold")}),
             qaReply({{qaInteger(1, -1)}, {qaInteger(2, -1)}}));

    // Focus: none, then the edit's.
    auto *edit = button->window()->findChild<QLineEdit *>();
    QVERIFY(edit);
    // The focus arrives after the window is shown, so it is waited for before the widget is
    // dereferenced below.
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(app->qa("getfocusedwidgetname", {str("ignored")}),
             qaReply({{qaString(1, QApplication::focusWidget()->objectName().toUtf8())}}));
    QApplication::focusWidget()->clearFocus();
    // Clearing the focus of one widget may hand it to another. The text for "no widget" is
    // therefore compared only when nothing has the focus.
    if (!QApplication::focusWidget())
        QCOMPARE(app->qa("getfocusedwidgetname"), qaReply({{qaString(1, "__NO__WIDGET__")}}));
}

// callwidgetmethod does not run the method within the call: it puts an event into the player's
// queue. The length of the queue therefore shows which calls were accepted.
void TestQAModule::widgetMethods()
{
    QAApp *app = startApp(QStringLiteral("methods"));
    QVERIFY(app);
    QAEventPlayer *player = QAEventPlayer::instance();
    // Taken as a base, since the player is shared and its queue need not be empty.
    const qsizetype before = player->queue().size();
    QCOMPARE(app->qa("callwidgetmethod", {str("w_Button_save"), str("resize"), num(100)}),
             errorReply("must be two arguments for resize"));
    // A refused call must leave no event behind.
    QCOMPARE(player->queue().size(), before);
    // The quotation marks around the wrong name are escaped in the reply. The text comes with code
    // -2 as an ordinary reply, while a wrong number of arguments above gives an error reply.
    QCOMPARE(
        app->qa("callwidgetmethod", {str("w_Button_save"), str("spin")}),
        qaReply(
            {{qaString(1, "wrong argument \\\"spin\\\", must be one of resize,move,showMaximized,"
                          "showMinimized,showNormal,show,hide")},
             {qaInteger(2, -2)}}));
    QCOMPARE(app->qa("callwidgetmethod", {str("nosuch"), str("hide")}),
             qaReply({{qaString(1, "")}, {qaInteger(2, -1)}}));
    // Code 0 says that the method was accepted and queued.
    QCOMPARE(app->qa("callwidgetmethod", {str("w_Button_save"), str("hide")}),
             qaReply({{qaString(1, "")}, {qaInteger(2, 0)}}));
    QCOMPARE(player->queue().size(), before + 1);
    QCOMPARE(player->queue().last()->type, int(QAEvent::WidgetMethod));
    // Takes this View out of the shared player, so the queued hide does not reach into the next
    // test.
    player->removeView(app->view());
}

// Each row names a node, an attribute and a value, and the lines of test script that must come of
// them. No line is expected where the node cannot be addressed or its value must not be written
// down.
void TestQAModule::checkLines_data()
{
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("lines");

    // Traces the escaping: the quotation mark becomes backslash and quotation mark, the one
    // backslash becomes two, and the line end becomes backslash and n. The line thus stays a
    // single valid string in the script.
    QTest::newRow("field value") << 3 << "value"
                                 << "O\"Brien\\\n"
                                 << QStringList{"CALL qa_checkFieldValue(\"cust_name\","
                                                "\"O\\\"Brien\\\\\\n\")"};
    // An attribute other than the value goes into a line of another function, which also names the
    // attribute.
    QTest::newRow("field attribute")
        << 3 << "active"
        << "1" << QStringList{"CALL qa_checkOmAttrOfField(\"cust_name\",\"active\",\"1\")"};
    QTest::newRow("decoration, escaped like the others")
        << 4 << "width"
        << "1\"0"
        << QStringList{"CALL qa_checkOmAttrOfFieldDecoration(\"cust_name\",\"width\",\"1\\\"0\")"};
    // A combo box gives three lines: the attribute, the text shown and the list of items. The word
    // COMBOITEMS is replaced in checkLines() with the list the real combo box tells.
    QTest::newRow("combo box")
        << 6 << "width"
        << "10"
        << QStringList{"CALL qa_checkOmAttrOfFieldDecoration(\"kind\",\"width\",\"10\")",
                       "CALL qa_checkComboText(\"kind\",\"Ex\")",
                       "CALL qa_checkComboItemList(\"kind\",\"COMBOITEMS\")"};
    // A node outside the fields is addressed by its type and a key attribute: name for a button,
    // tabName for the table in the next row.
    QTest::newRow("button by name")
        << 11 << "text"
        << "Save"
        << QStringList{"CALL qa_checkOmAttrOfNode(\"Button\",\"name\",\"save\",\"text\",\"Save\")"};
    QTest::newRow("table by tabName")
        << 20 << "size"
        << "3"
        << QStringList{"CALL qa_checkOmAttrOfNode(\"Table\",\"tabName\",\"t\",\"size\",\"3\")"};
    // Grid 31 has just a width and a height, nothing that would find it again in a script, so
    // there is no line.
    QTest::newRow("no key attribute") << 31 << "width"
                                      << "40" << QStringList{};
    // The edit in field 12 is marked isPassword, so its value must not turn up in a script.
    QTest::newRow("password value") << 12 << "value"
                                    << "secret" << QStringList{};
}

// checkLinesForNode() is static and is called directly; the application is there to supply real
// nodes and, for the combo box, a real widget.
void TestQAModule::checkLines()
{
    QFETCH(int, node);
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    QFETCH(QStringList, lines);
    QAApp *app = startApp(QStringLiteral("lines"));
    QVERIFY(app);
    // Only the combo box row needs its widget. The node is 6, but the controller belongs to the
    // field around it, node 5.
    if (node == 6) {
        auto *field = dynamic_cast<FormElement *>(app->view()->nodeById(5).get());
        QVERIFY(field && field->controller());
        // The controller's widget may be the combo box itself or a widget that contains one, so
        // both are tried.
        auto *combo = qobject_cast<WComboBox *>(field->controller()->widget());
        if (!combo)
            combo = field->controller()->widget()->findChild<WComboBox *>();
        QVERIFY(combo);
        // The value "x" is shown by its item's text "Ex". Until the items are in place the text
        // line would be another one, so it is waited for.
        QTRY_COMPARE(combo->currentText(), QStringLiteral("Ex"));
        // The list goes through the same escaping as the module's own lines. Index 2 exists
        // because the row for node 6 has three lines.
        lines[2].replace(QLatin1String("COMBOITEMS"), escapeCheckLineValue(combo->itemList()));
    }
    QCOMPARE(QA::checkLinesForNode(app->view()->nodeById(node), attribute, value), lines);
}

// Queries a table that only displays, so its cells are items of the model without an editor. Next
// to each good answer stand the refusals, each with a wrong id or name in one place, which shows
// which check gives which text.
void TestQAModule::tableQueries()
{
    QAApp *app = startApp(QStringLiteral("tables"));
    QVERIFY(app);
    auto *table = dynamic_cast<NTable *>(app->view()->nodeById(20).get());
    QVERIFY(table && table->strategy());
    TablePrivate *strategy = table->strategy();
    // The table's widget is used through Qt's general item view class; its object name serves as
    // the table name in the later calls.
    auto *items = qobject_cast<QAbstractItemView *>(strategy->widget());
    QVERIFY(items);
    QTRY_VERIFY(items->model()->rowCount() >= 3);
    // The cell in row 1, column 1 is node 33 with "b1". It is checked for null in every poll, as
    // the item may not exist at first.
    QTRY_COMPARE(strategy->model()->item(1, 1) ? strategy->model()->item(1, 1)->text : QString(),
                 QStringLiteral("b1"));

    // A cell without a live widget: the table item.
    QCOMPARE(app->qa("gettableattributebyid", {str("t"), num(27), num(33), str("text")}),
             qaReply({{qaString(0, "b1")}}));
    // For a cell without an editor an unknown attribute is no error reply: the word "error" comes
    // as an ordinary value.
    QCOMPARE(app->qa("gettableattributebyid", {str("t"), num(27), num(33), str("colour")}),
             qaReply({{qaString(0, "error")}}));
    // Node 24 is a value, but of column 21 and not of column 27: both ids are valid and only their
    // connection is wrong.
    QCOMPARE(app->qa("gettableattributebyid", {str("t"), num(27), num(24), str("text")}),
             errorReply("valueId not belongs to TableColumn"));
    QCOMPARE(app->qa("gettableattributebyid", {str("u"), num(27), num(33), str("text")}),
             errorReply("no table column pointer"));
    // Node 60 exists but is the screen array and no table column, so it gets the same text as a
    // wrong table name.
    QCOMPARE(app->qa("gettableattributebyid", {str("t"), num(60), num(33), str("text")}),
             errorReply("no table column pointer"));
    QCOMPARE(app->qa("gettableattributebyid", {str("t"), num(27), num(999), str("text")}),
             errorReply("no value pointer"));
    // Node 28 is the column's edit: found, but no value. The unknown id 999 above has a text of
    // its own.
    QCOMPARE(app->qa("gettableattributebyid", {str("t"), num(27), num(28), str("text")}),
             errorReply("valueId no Value"));

    QCOMPARE(app->qa("gettablecolumninfo", {str("t"), num(20), num(27), str("text")}),
             qaReply({{qaString(0, "Town")}}));
    QCOMPARE(app->qa("gettablecolumninfo", {str("t"), num(20), num(27), str("visible")}),
             qaReply({{qaString(0, "1")}}));
    // Column 27 is the second of the table, hence section 1 of the header. The width is read from
    // the header, because the font and the layout decide it.
    QCOMPARE(app->qa("gettablecolumninfo", {str("t"), num(20), num(27), str("pixelWidth")}),
             qaReply({{qaString(0, QByteArray::number(strategy->headerView()->sectionSize(1)))}}));
    QCOMPARE(app->qa("gettablecolumninfo", {str("t"), num(20), num(27), str("colour")}),
             errorReply("wrong attribute \\\"colour\\\", should be text, pixelWidth , resizable, "
                        "visible, x or alignment, "));
    // Node 21 is a column given in the table's place; in the next call a value stands in the
    // column's place.
    QCOMPARE(app->qa("gettablecolumninfo", {str("t"), num(21), num(27), str("text")}),
             errorReply("table not found"));
    QCOMPARE(app->qa("gettablecolumninfo", {str("t"), num(20), num(24), str("text")}),
             errorReply("table column not found"));
    // This function takes the widget's object name and a column index counted from 0, not the
    // names and ids of nodes.
    QCOMPARE(app->qa("gettablewidgetcolumnattribute",
                     {str(items->objectName()), num(1), str("isVisible")}),
             qaReply({{qaString(0, "1")}}));
    QCOMPARE(
        app->qa("gettablewidgetcolumnattribute", {str(items->objectName()), num(1), str("width")}),
        errorReply("wrong attribute \\\"width\\\", should be 'visible'."));

    // No cell is edited while the table only displays.
    QCOMPARE(app->qa("gettablefocuscolumnrow", {str("t"), num(20)}),
             errorReply("no visible current cell"));
    // A plain item view by its name.
    const QModelIndex current = items->currentIndex();
    // No table is named like the widget, so the node id 999 plays no part and the item view is
    // found by its name. The answer is the column title, a comma and the row: for the first column
    // in row 1 that is "Name,1".
    QCOMPARE(
        app->qa("gettablefocuscolumnrow", {str(items->objectName()), num(999)}),
        qaReply({{qaString(
            0, items->model()->headerData(current.column(), Qt::Horizontal).toString().toUtf8() +
                   "," + QByteArray::number(current.row()))}}));

    // The current row's texts.
    const QByteArray row = QByteArray::number(current.row());
    // The texts of the current row, joined by a bar; for row 1 this is "a1|b1|c1". The row number
    // comes from the view, so the check holds for whichever row is current.
    QCOMPARE(app->qa("gettablecurrentrowdata", {str(items->objectName())}),
             qaReply({{qaString(0, "a" + row + "|b" + row + "|c" + row)}}));
    // A title as second parameter picks out one column. It is the title in the header, "Town", and
    // not the column name "b".
    QCOMPARE(app->qa("gettablecurrentrowdata", {str(items->objectName()), str("Town")}),
             qaReply({{qaString(0, "b" + row)}}));
    QCOMPARE(app->qa("gettablecurrentrowdata", {str(items->objectName()), str("County")}),
             errorReply("colTitle 'County' not found"));
    QCOMPARE(app->qa("gettablecurrentrowdata", {str("nosuch")}), errorReply("table not found"));
}

// The counterpart to tableQueries(): the table takes input and has the focus, so its current cell
// has an editor and the answers come from a live widget.
void TestQAModule::editedTableCell()
{
    // The table is current and edited: its cell has a live editor.
    QByteArray tree = formTree;
    // The pattern goes on to the first table column, because the screen array has the same
    // dialogType and must keep it. A pattern that matches nothing leaves the tree as it was,
    // without any notice.
    tree.replace("{dialogType \"DisplayArray\"}} {{TableColumn",
                 "{dialogType \"InputArray\"}} {{TableColumn");
    tree.replace("{focus \"3\"}", "{focus \"20\"}");
    m_app = std::make_unique<QAApp>(m_listener->serverPort(), QStringLiteral("edited"), tree, 64);
    QAApp *app = m_app.get();
    QVERIFY(app->fe);
    QVERIFY(settle(*app));
    auto *table = dynamic_cast<NTable *>(app->view()->nodeById(20).get());
    QVERIFY(table && table->strategy());
    TablePrivate *strategy = table->strategy();
    // Row and column become current after the tree has arrived, so this is waited for before a
    // cell is asked for.
    QTRY_COMPARE(strategy->currentColumn(), 0);
    QCOMPARE(app->qa("gettableattributebyid", {str("t"), num(21), num(25), str("text")}),
             qaReply({{qaString(0, "a1")}}));
    // With a live editor an unknown attribute is an error reply, "property not found", and not the
    // value "error" of a cell without one.
    QCOMPARE(app->qa("gettableattributebyid", {str("t"), num(21), num(25), str("nosuch")}),
             errorReply("property not found"));
    // Addressed by table and node id, the answer uses the column's name, "a", where the item view
    // in tableQueries() gave the title from its header.
    QCOMPARE(app->qa("gettablefocuscolumnrow", {str("t"), num(20)}),
             qaReply({{qaString(0, "a," + QByteArray::number(strategy->currentViewRow()))}}));
    // The header no longer says what the column node says.
    strategy->model()->setHeaderData(0, Qt::Horizontal, QStringLiteral("Renamed"), Qt::DisplayRole);
    // The model may refuse the new title. The mismatch is checked only if the title was really
    // taken.
    if (strategy->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString() ==
        QLatin1String("Renamed")) {
        QCOMPARE(app->qa("gettablefocuscolumnrow", {str("t"), num(20)}),
                 errorReply("column label does not match: Name != Renamed"));
        // The old title is restored, so that header and column node agree again.
        strategy->model()->setHeaderData(0, Qt::Horizontal, QStringLiteral("Name"),
                                         Qt::DisplayRole);
    }
}

// Here the screen array is shown as a table with one column: its values are items in column 0 of
// the model.
void TestQAModule::matrixQueries()
{
    QAApp *app = startApp(QStringLiteral("matrix"));
    QVERIFY(app);
    auto *matrix = dynamic_cast<NMatrix *>(app->view()->nodeById(60).get());
    QVERIFY(matrix);
    // Strategy, model and item are created one after the other, so each is checked in turn until
    // the second value has arrived.
    QTRY_VERIFY(matrix->strategy() && matrix->strategy()->model() &&
                matrix->strategy()->model()->item(1, 0) &&
                matrix->strategy()->model()->item(1, 0)->text == QLatin1String("m1"));
    // Rows count from 0: row 1 is the second value, node 64.
    QCOMPARE(app->qa("getmatrixinfo", {num(60), num(1), str("text")}),
             qaReply({{qaString(1, "m1")}, {qaInteger(2, 0)}}));
    QCOMPARE(app->qa("getmatrixinfo", {num(60), num(1), str("alignment")}),
             qaReply({{qaString(1, "1")}, {qaInteger(2, 0)}}));
    // A row at the page size is outside.
    QCOMPARE(app->qa("getmatrixinfo", {num(60), num(2), str("text")}),
             qaReply({{qaString(1, "")}, {qaInteger(2, -1)}}));
    // Node 20 is a table and no screen array; the answer is the same as for a row outside.
    QCOMPARE(app->qa("getmatrixinfo", {num(20), num(0), str("text")}),
             qaReply({{qaString(1, "")}, {qaInteger(2, -1)}}));
    // The cells of this array are plain edits and have no button, so there is no image to tell.
    QCOMPARE(app->qa("getmatrixinfo", {num(60), num(0), str("buttonEditImage")}),
             qaReply({{qaString(1, "")}, {qaInteger(2, -1)}}));
}

// The same array in its other form: each value has a field widget of its own and there is no
// model. Some attributes are unknown in this form, and asking for them leaves a QA error.
void TestQAModule::matrixOfFields()
{
    // Cells two grid lines apart: one field per row, no table view.
    QByteArray tree = formTree;
    // The page size of 2 belongs to the screen array alone, the table has 3, so this touches
    // nothing else.
    tree.replace("{pageSize \"2\"}", "{pageSize \"2\"}{stepY \"2\"}");
    m_app = std::make_unique<QAApp>(m_listener->serverPort(), QStringLiteral("fields"), tree, 64);
    QAApp *app = m_app.get();
    QVERIFY(app->fe);
    QVERIFY(settle(*app));
    auto *matrix = dynamic_cast<NMatrix *>(app->view()->nodeById(60).get());
    QVERIFY(matrix);
    // In this form the value node itself must have a widget; node 64 belongs to row 1, which is
    // asked for next.
    QTRY_VERIFY(matrix->isFieldMode() && app->view()->nodeById(64)->widget());
    QCOMPARE(app->qa("getmatrixinfo", {num(60), num(1), str("text")}),
             qaReply({{qaString(1, "m1")}, {qaInteger(2, 0)}}));
    // Any row below the page size is looked at, a negative one too: an
    // attribute the fields lack is a QA error there as well.
    QCOMPARE(app->qa("getmatrixinfo", {num(60), num(-1), str("text")}),
             qaReply({{qaString(1, "")}, {qaInteger(2, -1)}}));
    QCOMPARE(app->qa("geterrors"), qaReply({{qaString(1, "")}}));
    // The reply is the same as for the text just before. The difference lies in the error that
    // geterrors tells afterwards.
    QCOMPARE(app->qa("getmatrixinfo", {num(60), num(-1), str("alignment")}),
             qaReply({{qaString(1, "")}, {qaInteger(2, -1)}}));
    QCOMPARE(app->qa("geterrors"),
             qaReply({{qaString(1, "no QA support for attribute:alignment in non table Matrix")}}));
    // Row 2 is at the page size and is turned away before the attribute is looked at, so no error
    // is left this time.
    QCOMPARE(app->qa("getmatrixinfo", {num(60), num(2), str("alignment")}),
             qaReply({{qaString(1, "")}, {qaInteger(2, -1)}}));
    QCOMPARE(app->qa("geterrors"), qaReply({{qaString(1, "")}}));
}

// Row 2 is the row being edited, for which the model has no item; row 1 has one. Code -1 goes with
// an empty text in each of these rows.
void TestQAModule::matrixRowWithoutItem_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("code");
    // Not found whatever the attribute; the button still tells its image,
    // none here: the runtime sends no file.
    QTest::newRow("no item: the button's image") << 2 << "buttonEditImage" << QByteArray() << -1;
    QTest::newRow("no item: text") << 2 << "text" << QByteArray() << -1;
    QTest::newRow("no item: an item attribute") << 2 << "alignment" << QByteArray() << -1;
    // The counter-check: a row with an item still answers its text in the same application.
    QTest::newRow("an item: text") << 1 << "text" << QByteArray("m1") << 0;
    QTest::newRow("an item: a cell without its button")
        << 1 << "buttonEditImage" << QByteArray() << -1;
}

// Makes the model shorter than the page: page and size are 3 but the buffer is 2, and the current
// row is 2, counted from 0. The editor then stands on a row the model has no item for.
void TestQAModule::matrixRowWithoutItem()
{
    QFETCH(int, row);
    QFETCH(QString, attribute);
    QFETCH(QByteArray, text);
    QFETCH(int, code);
    // A screen array of button edits shown as a table and edited on its
    // last row, whose table holds items for the first two rows only.
    QByteArray tree = formTree;
    // One pattern covers the array's attributes and its edit together, so numbers, dialog type and
    // cell kind change in one step. If the tree's text changes, this pattern has to follow.
    tree.replace("{pageSize \"2\"}{size \"2\"}{bufferSize \"2\"}{offset \"0\"}{currentRow \"0\"}"
                 "{dialogType \"DisplayArray\"}} {{Edit 61 {{posX \"0\"}{posY \"0\"}"
                 "{width \"8\"}} {}}",
                 "{pageSize \"3\"}{size \"3\"}{bufferSize \"2\"}{offset \"0\"}{currentRow \"2\"}"
                 "{dialogType \"InputArray\"}} {{ButtonEdit 61 {{posX \"0\"}{posY \"0\"}"
                 "{width \"8\"}{image \"zoom\"}} {}}");
    // Adds the third value, node 65, which is also the node the application waits for.
    tree.replace("{Value 64 {{value \"m1\"}} {}}",
                 "{Value 64 {{value \"m1\"}} {}}{Value 65 {{value \"m2\"}} {}}");
    tree.replace("{focus \"3\"}", "{focus \"60\"}");
    m_app = std::make_unique<QAApp>(m_listener->serverPort(), QStringLiteral("noitem"), tree, 65);
    QAApp *app = m_app.get();
    QVERIFY(app->fe);
    QVERIFY(settle(*app));
    auto *matrix = dynamic_cast<NMatrix *>(app->view()->nodeById(60).get());
    auto *last = dynamic_cast<NValue *>(app->view()->nodeById(65).get());
    QVERIFY(matrix && last);
    // The last value must have its editor with a widget before the array is asked about the
    // button.
    QTRY_VERIFY(matrix->strategy() && matrix->strategy()->model() && last->cellEditor() &&
                last->cellEditor()->widget());
    // This and the next line check the situation itself: an item for row 1 and none for row 2.
    // Without that the rows would pass or fail for other reasons.
    QVERIFY(matrix->strategy()->model()->item(1, 0));
    QVERIFY(!matrix->strategy()->model()->item(2, 0));
    QCOMPARE(app->qa("getmatrixinfo", {num(60), num(row), str(attribute)}),
             qaReply({{qaString(1, text)}, {qaInteger(2, code)}}));
}

// shown is the name expected back. For a file the runtime does not have it is "not found:" and the
// name without its "file:" prefix.
void TestQAModule::buttonEditImageIsWhatTheButtonShows_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("an image the runtime sends") << QByteArray("pic.png") << QByteArray("pic.png");
    QTest::newRow("an image the runtime lacks")
        << QByteArray("file:nosuchimage.png") << QByteArray("not found:nosuchimage.png");
}

void TestQAModule::buttonEditImageIsWhatTheButtonShows()
{
    QFETCH(QByteArray, image);
    QFETCH(QByteArray, shown);
    QTemporaryDir files;
    QVERIFY(files.isValid());
    QImage picture(24, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(files.filePath(QStringLiteral("pic.png"))));
    // A screen array of button edits shown as a table, edited on its last
    // row; the runtime hands over the files it has.
    QByteArray tree = formTree;
    // Current row 1 puts the editor on the second value, node 64; the image name of the data row
    // is inserted into the tree.
    tree.replace("{currentRow \"0\"}{dialogType \"DisplayArray\"}} {{Edit 61 {{posX \"0\"}"
                 "{posY \"0\"}{width \"8\"}} {}}",
                 "{currentRow \"1\"}{dialogType \"InputArray\"}} {{ButtonEdit 61 {{posX \"0\"}"
                 "{posY \"0\"}{width \"8\"}{image \"" +
                     image + "\"}} {}}");
    tree.replace("{focus \"3\"}", "{focus \"60\"}");
    // Makes sure that the first replacement took effect, as a pattern that is not found would pass
    // in silence.
    QVERIFY(tree.contains("ButtonEdit 61"));
    // The options are filled in by hand here, because file transfer and the directory with the
    // files have to be set before the connection starts.
    RuntimePeer::Options options;
    options.port = m_listener->serverPort();
    options.frontEndId = frontEndId();
    options.procId = QStringLiteral("buttonimage");
    options.fileTransfer = true;
    options.filesDir = files.path();
    m_app = std::make_unique<QAApp>(options, tree, 64);
    QAApp *app = m_app.get();
    QVERIFY(app->fe);
    QVERIFY(settle(*app));
    auto *last = dynamic_cast<NValue *>(app->view()->nodeById(64).get());
    QVERIFY(last);
    // The call below is about the live button, so the editor has to exist first.
    QTRY_VERIFY(last->cellEditor() && last->cellEditor()->widget());
    // The name the button shows, once its image is looked up.
    QTRY_COMPARE_WITH_TIMEOUT(app->qa("getmatrixinfo", {num(60), num(1), str("buttonEditImage")}),
                              qaReply({{qaString(1, shown)}, {qaInteger(2, 0)}}), 10000);
}

// Checks the pixel routines on small images whose result can be worked out by hand, and the
// cropping also against another program. No application tree is needed.
void TestQAModule::imageRoutines()
{
    const QString fixtures = QString::fromLocal8Bit(qgetenv("MOX_TEST_FIXTURES"));
    // A one-pixel white frame around a black square.
    QImage framed(12, 10, QImage::Format_RGB32);
    framed.fill(Qt::white);
    // Rows 1 to 8 and columns 1 to 10 turn black, so the frame is one pixel wide and the content
    // 10 by 8.
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 11; ++x)
            framed.setPixel(x, y, qRgb(0, 0, 0));
    const QImage cropped = QA::cropToContent(framed);
    QCOMPARE(cropped.size(), QSize(10, 8));
    // Pure black also proves that no white pixel of the frame was left inside the crop.
    QCOMPARE(QA::averageColorName(cropped), QStringLiteral("#000000"));
    // Content on an edge stays.
    QImage edge(8, 8, QImage::Format_RGB32);
    edge.fill(Qt::white);
    // Red fills the three upper rows over the full width. Just the white below may be cut off,
    // which leaves 8 by 3.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x)
            edge.setPixel(x, y, qRgb(200, 0, 0));
    edge.setPixel(7, 7, qRgb(255, 255, 255));
    QCOMPARE(QA::cropToContent(edge).size(), QSize(8, 3));
    QImage white(5, 5, QImage::Format_RGB32);
    white.fill(Qt::white);
    // An image of one colour has no content, and the result is a null image, not an image of the
    // old size.
    QVERIFY(QA::cropToContent(white).isNull());
    // Mean: known sums.
    QImage halves(4, 2, QImage::Format_RGB32);
    halves.fill(qRgb(10, 20, 30));
    for (int x = 0; x < 4; ++x)
        halves.setPixel(x, 1, qRgb(20, 41, 250));
    // Half of the pixels are (10, 20, 30) and half (20, 41, 250), so the means are 15, 30.5 and
    // 140. The expected 30 shows that the fraction is dropped and not rounded up.
    QCOMPARE(QA::averageColorName(halves), QColor(15, 30, 140).name());
    // An image without pixels has no mean; the empty string also spares a division by zero.
    QCOMPARE(QA::averageColorName(QImage()), QString());

    // ImageMagick's trim judges a fixture independently.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage fixture(40, 30, QImage::Format_RGB32);
    // The ground is light grey and not white, so the crop must take its background from the image
    // itself.
    fixture.fill(qRgb(240, 240, 240));
    // A block of two colours from column 5 to 32 and row 7 to 18, which makes it 28 by 12 at the
    // position 5, 7.
    for (int y = 7; y < 19; ++y)
        for (int x = 5; x < 33; ++x)
            fixture.setPixel(x, y, (x + y) % 3 ? qRgb(30, 90, 160) : qRgb(200, 30, 30));
    const QString source = dir.filePath(QStringLiteral("fixture.png"));
    QVERIFY(fixture.save(source));
    const QString trimmed = dir.filePath(QStringLiteral("trimmed.png"));
    QProcess convert;
    convert.start(QStringLiteral("convert"),
                  {source, QStringLiteral("-trim"), QStringLiteral("+repage"), trimmed});
    // Fails as well when the program convert cannot be started, so it has to be installed where
    // the tests run.
    QVERIFY(convert.waitForFinished(30000));
    QCOMPARE(convert.exitCode(), 0);
    QImage expected(trimmed);
    QVERIFY(!expected.isNull());
    const QImage ours = QA::cropToContent(fixture);
    QCOMPARE(ours.size(), expected.size());
    // Where the trimmed box lies in the source, as ImageMagick sees it.
    QProcess box;
    box.start(QStringLiteral("convert"),
              {source, QStringLiteral("-format"), QStringLiteral("%@"), QStringLiteral("info:")});
    QVERIFY(box.waitForFinished(30000));
    // The output has the form width x height + x + y, here 28x12+5+7. Splitting at "x" and "+"
    // gives four parts: the size first, then the position.
    const QStringList geometry =
        QString::fromLatin1(box.readAllStandardOutput()).split(QRegularExpression("[x+]"));
    QCOMPARE(geometry.size(), 4);
    // Copies the box ImageMagick named out of the source and compares every pixel, so a crop of
    // the right size at the wrong place fails too.
    QCOMPARE(ours, fixture.copy(geometry[2].toInt(), geometry[3].toInt(), geometry[0].toInt(),
                                geometry[1].toInt()));
    Q_UNUSED(fixtures);

    // A third of the pixels in the highlight colour is enough, a quarter not.
    QWidget widget;
    QPalette palette = widget.palette();
    // Active and inactive highlight get clearly different colours, so it shows which of the two
    // the last argument of isMostlyColor() selects.
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 120, 215));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(200, 200, 200));
    widget.setPalette(palette);
    QImage row(12, 2, QImage::Format_RGB32);
    row.fill(Qt::white);
    // 8 of the 24 pixels are coloured, just a third. Each channel is 2 away from the highlight (0,
    // 120, 215), so small differences must be let through.
    for (int x = 0; x < 8; ++x)
        row.setPixel(x, 0, qRgb(2, 122, 213));
    QVERIFY(QA::isMostlyColor(row, &widget, false));
    QVERIFY(!QA::isMostlyColor(row, &widget, true));
    QImage quarter(12, 2, QImage::Format_RGB32);
    quarter.fill(Qt::white);
    // 6 of 24 pixels is a quarter. The colour is exact here, so only the share can be what fails.
    for (int x = 0; x < 6; ++x)
        quarter.setPixel(x, 0, qRgb(0, 120, 215));
    QVERIFY(!QA::isMostlyColor(quarter, &widget, false));
    // No pixels at all count as not highlighted.
    QVERIFY(!QA::isMostlyColor(QImage(), &widget, false));
}

// Compares the module's answer with what the test finds in its own grab of the same row. The row
// must show exactly one of two highlight colours, so a mix-up of active and inactive would be
// noticed.
void TestQAModule::highlightedRows()
{
    QAApp *app = startApp(QStringLiteral("highlight"));
    QVERIFY(app);
    auto *table = dynamic_cast<NTable *>(app->view()->nodeById(20).get());
    QVERIFY(table && table->strategy());
    auto *items = qobject_cast<QAbstractItemView *>(table->strategy()->widget());
    QVERIFY(items);
    QTRY_VERIFY(items->isVisible() && items->model()->rowCount() >= 3);
    // The runtime's current row 1 is drawn selected.
    items->selectionModel()->select(items->model()->index(1, 0),
                                    QItemSelectionModel::ClearAndSelect |
                                        QItemSelectionModel::Rows);
    // The two highlight colours are set far apart; with equal ones the check further down could
    // not tell which state was drawn.
    QPalette palette = items->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 120, 215));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(255, 255, 255));
    items->setPalette(palette);
    QImage grab = QA::grabCellImage(table->strategy(), 1, -1);
    QVERIFY(!grab.isNull());
    // Both readings of one grab; they serve as the expected values for the calls that follow.
    const bool drawnActive = QA::isMostlyColor(grab, items, false);
    const bool drawnInactive = QA::isMostlyColor(grab, items, true);
    // Offscreen, no window is active: the row shows the inactive colour,
    // which differs.
    QVERIFY(drawnActive != drawnInactive);
    QCOMPARE(app->qa("checktableishighlighted", {str("t"), num(20), num(1), num(0)}),
             qaReply({{qaInteger(0, drawnInactive ? 1 : 0)}}));
    // Without the fourth parameter the active colour is looked for; the call above passed 0 and
    // asked for the inactive one.
    QCOMPARE(app->qa("checktableishighlighted", {str("t"), num(20), num(1)}),
             qaReply({{qaInteger(0, drawnActive ? 1 : 0)}}));
    // Row 0 is not selected, so neither colour can fill it.
    QCOMPARE(app->qa("checktableishighlighted", {str("t"), num(20), num(0)}),
             qaReply({{qaInteger(0, 0)}}));
    // A row that is not there grabs nothing: not highlighted.
    QCOMPARE(app->qa("checktableishighlighted", {str("t"), num(20), num(50)}),
             qaReply({{qaInteger(0, 0)}}));
    // Node 21 is a column. The next call has the right node but a name that is not the table's,
    // and gets another text.
    QCOMPARE(app->qa("checktableishighlighted", {str("t"), num(21), num(1)}),
             errorReply("tabId is not a Table"));
    QCOMPARE(app->qa("checktableishighlighted", {str("u"), num(20), num(1)}),
             errorReply("not the right tabName"));
    QCOMPARE(app->qa("checkmatrixishighlighted", {num(20), num(0)}),
             errorReply("columnId is no Matrix"));
    // This failure is told twice, in the reply and as a collected error with another text.
    QCOMPARE(app->qa("geterrors"), qaReply({{qaString(1, "no matrix found")}}));
    // Whether the array's row is highlighted depends on the drawing, so just the kind of the
    // answer is checked: a number and no error.
    const QByteArray matrixAnswer = app->qa("checkmatrixishighlighted", {num(60), num(0)});
    QVERIFY2(matrixAnswer.contains("INTEGER"), matrixAnswer.constData());
}

// Compares colours with a small swatch of known colour, and system colours with the palette Qt
// keeps for the button's class.
void TestQAModule::widgetColours()
{
    QAApp *app = startApp(QStringLiteral("colours"));
    QVERIFY(app);
    auto *button = nodeWidget<QPushButton>(*app, 11);
    QVERIFY(button);
    auto *plain = new QWidget(formWidget(*app));
    plain->setObjectName(QStringLiteral("swatch"));
    // Without this a plain child widget does not paint its own background, and the grab would show
    // the colour of its parent.
    plain->setAutoFillBackground(true);
    QPalette palette = plain->palette();
    // (12, 200, 34) is "#0cc822" in hexadecimal, the value expected from getwidgetbackground
    // below.
    palette.setColor(QPalette::Window, QColor(12, 200, 34));
    plain->setPalette(palette);
    plain->setGeometry(0, 0, 20, 10);
    plain->show();
    // "#0dc623" is (13, 198, 35), at most 2 away in each channel, and still matches. "#10c822" in
    // the next call is 4 away in red alone and does not.
    QCOMPARE(app->qa("checkwidgetbackground", {str("swatch"), str("#0dc623")}),
             qaReply({{qaInteger(0, 1)}}));
    QCOMPARE(app->qa("checkwidgetbackground", {str("swatch"), str("#10c822")}),
             qaReply({{qaInteger(0, 0)}}));
    QCOMPARE(app->qa("getwidgetbackground", {str("swatch")}), qaReply({{qaString(0, "#0cc822")}}));
    QCOMPARE(app->qa("getwidgetbackground", {str("nosuch")}), statusReply(-3));
    // A widget of no size: nothing mostly, no mean.
    plain->setFixedSize(0, 0);
    // With no pixel the answer is "no match", even for the very colour that is set.
    QCOMPARE(app->qa("checkwidgetbackground", {str("swatch"), str("#0cc822")}),
             qaReply({{qaInteger(0, 0)}}));
    QCOMPARE(app->qa("getwidgetbackground", {str("swatch")}), qaReply({{qaString(0, "")}}));

    // The palette of the class, not the one of this button, so a colour set on the widget itself
    // has no say in it.
    const QPalette fusion = QApplication::palette(button->metaObject()->className());
    // The third parameter selects the state: 1 the active group, 0 the disabled one in the call
    // after this.
    QCOMPARE(
        app->qa("getsystemcolor", {str("w_Button_save"), str("background"), num(1)}),
        qaReply({{qaString(
                     1, fusion.color(QPalette::Active, button->backgroundRole()).name().toUtf8())},
                 {qaInteger(2, 1)}}));
    QCOMPARE(
        app->qa("getsystemcolor", {str("w_Button_save"), str("text"), num(0)}),
        qaReply(
            {{qaString(1,
                       fusion.color(QPalette::Disabled, button->foregroundRole()).name().toUtf8())},
             {qaInteger(2, 1)}}));
    // Here the second value tells success, so 0 means that the widget was not found.
    QCOMPARE(app->qa("getsystemcolor", {str("nosuch"), str("background"), num(1)}),
             qaReply({{qaString(1, "")}, {qaInteger(2, 0)}}));
}

// Writes a cell to a file and reads it back, then tries targets that cannot or must not be
// written. Those are answered with an error that names the path.
void TestQAModule::grabTableCell()
{
    QAApp *app = startApp(QStringLiteral("grab"));
    QVERIFY(app);
    auto *table = dynamic_cast<NTable *>(app->view()->nodeById(20).get());
    QVERIFY(table && table->strategy());
    QTRY_VERIFY(table->strategy()->widget()->isVisible());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("row.png"));
    QCOMPARE(app->qa("grabtablecell", {num(27), num(1), str(file)}), statusReply(0));
    QImage saved(file);
    QVERIFY(!saved.isNull());
    // Node 27 is the column with index 1, so a grab made directly with row 1 and column 1 must
    // have the same size as the saved picture.
    QCOMPARE(saved.size(), QA::grabCellImage(table->strategy(), 1, 1).size());
    // A screen array is accepted in place of a table column.
    QCOMPARE(app->qa("grabtablecell", {num(60), num(0), str(dir.filePath("m.png"))}),
             statusReply(0));
    // A file that cannot be written is no success.
    const QString unwritable = dir.filePath(QStringLiteral("no/such/folder/row.png"));
    // The folders in this path do not exist, so the file cannot be opened.
    QCOMPARE(app->qa("grabtablecell", {num(27), num(1), str(unwritable)}),
             errorReply("cannot write " + unwritable.toUtf8()));
    // A FIFO nobody reads would hold the GUI thread for good: only a
    // regular file or a new one is written.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // encodeName turns the path into the form the system call expects; 0 means that the pipe was
    // made.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening a pipe for writing waits for a reader. An answer coming back at all is part of what
    // is checked here.
    QCOMPARE(app->qa("grabtablecell", {num(27), num(1), str(fifo)}),
             errorReply("cannot write " + fifo.toUtf8()));
    // /dev/null can be opened and written without any error, so only a look at the kind of file
    // can turn it away.
    QCOMPARE(app->qa("grabtablecell", {num(27), num(1), str(QStringLiteral("/dev/null"))}),
             errorReply("cannot write /dev/null"));
    // Node 20 is the table itself: a column is needed to know which cell is meant.
    QCOMPARE(app->qa("grabtablecell", {num(20), num(1), str(file)}),
             errorReply("first param is neither Matrix nor TableColumn"));
}

// Covers the top menu, the folder pages and a few small calls. In the menu and folder replies the
// value comes first and a 1 or 0 for found or not found second.
void TestQAModule::menusAndFolders()
{
    QAApp *app = startApp(QStringLiteral("menus"));
    QVERIFY(app);
    const QByteArray command =
        app->qa("gettopmenuinfo", {str("getItemAttribute"), num(82), str("text")});
    // "control-s" of the tree is Ctrl+S in Qt. The text is made with NativeText, since keys are
    // written differently from platform to platform.
    const QByteArray key =
        QKeySequence(QStringLiteral("Ctrl+S")).toString(QKeySequence::NativeText).toUtf8();
    // The entry's text as the menu shows it, with the mnemonic its group gave.
    QCOMPARE(command, qaReply({{qaString(0, "&Save\t" + key)}, {qaInteger(1, 1)}}));
    const QByteArray group =
        app->qa("gettopmenuinfo", {str("getItemAttribute"), num(81), str("text")});
    // A group has no key, so there must be no tab, which separates text and key in a menu entry.
    QVERIFY2(group.contains("File\"") && !group.contains("\t"), group.constData());
    QCOMPARE(app->qa("gettopmenuinfo", {str("getItemAttribute"), num(82), str("active")}),
             qaReply({{qaString(0, "1")}, {qaInteger(1, 1)}}));
    // An attribute the module does not know gives a fixed text, but still with 1, because the
    // entry itself was found.
    QCOMPARE(app->qa("gettopmenuinfo", {str("getItemAttribute"), num(82), str("font")}),
             qaReply({{qaString(0, "__QA__ATTRIBUTE_NOT_TESTED__")}, {qaInteger(1, 1)}}));
    // Node 11 is a button of the form and no menu entry, hence an empty text with 0.
    QCOMPARE(app->qa("gettopmenuinfo", {str("getItemAttribute"), num(11), str("text")}),
             qaReply({{qaString(0, "")}, {qaInteger(1, 0)}}));
    QCOMPARE(app->qa("gettopmenuinfo", {str("other")}),
             qaReply({{qaString(0, "")}, {qaInteger(1, 0)}}));
    // The standard tree has no start menu, so even a known question is answered with 0;
    // startMenu() has the trees that do.
    QCOMPARE(app->qa("getstartmenuinfo", {str("getStyle")}),
             qaReply({{qaString(0, "")}, {qaInteger(1, 0)}}));

    // Asked by the page's own node. The next call reaches a page by its folder and an index
    // counted from 0.
    QCOMPARE(app->qa("getfolderinfo", {str("getTitle"), num(44)}),
             qaReply({{qaString(0, "two")}, {qaInteger(1, 1)}}));
    QCOMPARE(app->qa("getfolderinfo", {str("getTitleByIndex"), num(40), num(0)}),
             qaReply({{qaString(0, "one")}, {qaInteger(1, 1)}}));
    // The folder has two pages, so 2 is the first index past the end.
    QCOMPARE(app->qa("getfolderinfo", {str("getTitleByIndex"), num(40), num(2)}),
             qaReply({{qaString(0, "")}, {qaInteger(1, 0)}}));
    // Without an index: the first page.
    QCOMPARE(app->qa("getfolderinfo", {str("getTitleByIndex"), num(40)}),
             qaReply({{qaString(0, "one")}, {qaInteger(1, 1)}}));
    // Answers the index as text; 0 is the first page.
    QCOMPARE(app->qa("getfolderinfo", {str("getFolderPageIndex"), num(40)}),
             qaReply({{qaString(0, "0")}, {qaInteger(1, 1)}}));
    // Node 41 is a page and not a folder, so there is no index to tell.
    QCOMPARE(app->qa("getfolderinfo", {str("getFolderPageIndex"), num(41)}),
             qaReply({{qaString(0, "")}, {qaInteger(1, 0)}}));
    // An unknown question yields success without values, unlike the top menu above, which answers
    // an empty text and 0.
    QCOMPARE(app->qa("getfolderinfo", {str("what"), num(40)}), noValues());
    // The kind of the node is checked before the image: "x.png" does not exist either, yet the
    // text speaks of the folder.
    QCOMPARE(app->qa("getfolderinfo", {str("isPixmapLike"), num(41), num(0), str("x.png")}),
             qaReply({{qaString(0, "not a folder...")}, {qaInteger(1, 0)}}));
    QCOMPARE(app->qa("getfolderinfo", {str("isPixmapLike"), num(40), num(0), str("missing.png")}),
             qaReply({{qaString(0, "pixmap missing.png not found")}, {qaInteger(1, 0)}}));
    QCOMPARE(app->qa("getfolderinfo", {str("clickOnFolder"), num(40), num(1)}),
             qaReply({{qaInteger(0, 1)}}));
    // The page index may be left out for a click, as for the title.
    QCOMPARE(app->qa("getfolderinfo", {str("clickOnFolder"), num(40)}),
             qaReply({{qaInteger(0, 1)}}));
    // Takes the View out of the shared player, so the clicks on the folder cannot reach the next
    // test.
    QAEventPlayer::instance()->removeView(app->view());

    // Node 11 exists and gives -2, the unknown node 999 gives -1; the first value is 0 in both.
    QCOMPARE(app->qa("isnodevisiblemdi", {num(11)}),
             qaReply({{qaInteger(0, 0)}, {qaInteger(1, -2)}}));
    QCOMPARE(app->qa("isnodevisiblemdi", {num(999)}),
             qaReply({{qaInteger(0, 0)}, {qaInteger(1, -1)}}));
    QCOMPARE(app->qa("updateactionframewidgetnames"), noValues());
}

namespace {

// A start menu in the form the window's style gives it.
QByteArray startMenuTree(const QByteArray &position)
{
    // With an empty position the whole style list is left out, so the tree says nothing about
    // where the menu goes, which differs from a style with an empty value.
    const QByteArray styles =
        position.isEmpty() ? QByteArray()
                           : "{StyleList 90 {} {{Style 91 {{name \"Window\"}} {{StyleAttribute 92 "
                             "{{name \"startMenuPosition\"}{value \"" +
                                 position + "\"}} {}}}}}}";
    return "om 1 {{an 0 UserInterface 0 {{name \"sm\"}{runtimeStatus \"interactive\"}} {" + styles +
           "{StartMenu 100 {{text \"Programs\"}} {{StartMenuGroup 101 {{name \"g\"}"
           "{text \"File\"}} {{StartMenuCommand 102 {{name \"c\"}{text \"Open\"}"
           "{exec \"open\"}} {}}}}}}"
           "{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {{Label 4 "
           "{{text \"L\"}} {}}}}}}}}}}}\n";
}

} // namespace

// One row for each place the menu can take, and one without a style. There the style is expected
// empty, while the texts are those of the tree items, without a mnemonic.
void TestQAModule::startMenu_data()
{
    QTest::addColumn<QByteArray>("position");
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("commandText");
    QTest::addColumn<QByteArray>("groupText");

    // The dock's and the pop-up window's title is the start menu's text; a
    // menu entry has its mnemonic, the tree items have none.
    QTest::newRow("tree") << QByteArray("tree") << QByteArray("tree") << QByteArray("Programs")
                          << QByteArray("Open") << QByteArray("File");
    QTest::newRow("menu") << QByteArray("menu") << QByteArray("menu") << QByteArray()
                          << QByteArray("&Open") << QByteArray("&File");
    QTest::newRow("poptree") << QByteArray("poptree") << QByteArray("poptree")
                             << QByteArray("Programs") << QByteArray("Open") << QByteArray("File");
    QTest::newRow("no style") << QByteArray() << QByteArray() << QByteArray() << QByteArray("Open")
                              << QByteArray("File");
}

// The same calls for each form of the menu: only the values differ, the second number stays 1 as
// long as a start menu and the entry exist.
void TestQAModule::startMenu()
{
    QFETCH(QByteArray, position);
    QFETCH(QByteArray, style);
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, commandText);
    QFETCH(QByteArray, groupText);
    // Waits for node 4, the label that ends this tree. settle() is not used, since there is no
    // table whose page size could come in between.
    m_app = std::make_unique<QAApp>(m_listener->serverPort(), QStringLiteral("start"),
                                    startMenuTree(position), 4);
    QAApp *app = m_app.get();
    QVERIFY(app->fe);
    // Guards the calls below: without a start menu they would answer 0 in every form.
    QVERIFY(app->view()->startMenu());

    QCOMPARE(app->qa("getstartmenuinfo", {str("getStyle")}),
             qaReply({{qaString(0, style)}, {qaInteger(1, 1)}}));
    QCOMPARE(app->qa("getstartmenuinfo", {str("getTitle")}),
             qaReply({{qaString(0, title)}, {qaInteger(1, 1)}}));
    QCOMPARE(app->qa("getstartmenuinfo", {str("getItemAttribute"), num(102), str("text")}),
             qaReply({{qaString(0, commandText)}, {qaInteger(1, 1)}}));
    // A truth value is written as "0" or "1" here, not as "true" or "false" as in getattribute.
    QCOMPARE(app->qa("getstartmenuinfo", {str("getItemAttribute"), num(102), str("hidden")}),
             qaReply({{qaString(0, "0")}, {qaInteger(1, 1)}}));
    QCOMPARE(app->qa("getstartmenuinfo", {str("getItemAttribute"), num(101), str("text")}),
             qaReply({{qaString(0, groupText)}, {qaInteger(1, 1)}}));
    // Other nodes, no node, other sub-commands and a wrong count.
    QCOMPARE(app->qa("getstartmenuinfo", {str("getItemAttribute"), num(100), str("text")}),
             qaReply({{qaString(0, "")}, {qaInteger(1, 0)}}));
    // An id without a node is answered like node 100 above, which is the start menu itself and not
    // one of its entries.
    QCOMPARE(app->qa("getstartmenuinfo", {str("getItemAttribute"), num(999), str("text")}),
             qaReply({{qaString(0, "")}, {qaInteger(1, 0)}}));
    QCOMPARE(app->qa("getstartmenuinfo", {str("getSize")}),
             qaReply({{qaString(0, "")}, {qaInteger(1, 0)}}));
    // The attribute's name is lacking, so the count is refused although the node is a valid entry.
    QCOMPARE(app->qa("getstartmenuinfo", {str("getItemAttribute"), num(102)}), statusReply(-3));
}

// The menu is never shown: the module finds it by its object name under the form and reads its
// actions.
void TestQAModule::popupMenusAndActions()
{
    QAApp *app = startApp(QStringLiteral("popups"));
    QVERIFY(app);
    auto *menu = new QMenu(formWidget(*app));
    menu->setObjectName(QStringLiteral("popup"));
    QAction *open = menu->addAction(QStringLiteral("Open"));
    // A pixmap with a size makes the icon count as present, whatever it shows; its content is not
    // looked at.
    QAction *close = menu->addAction(QIcon(QPixmap(4, 4)), QStringLiteral("Close"));
    // Gives the two entries opposite states, so that "enabled" is seen to answer both 1 and 0.
    close->setEnabled(false);
    Q_UNUSED(open);
    const auto popup = [&](const char *info, const char *argument) {
        return app->qa("getpopupmenuinfo", {str("popup"), str(info), str(argument)});
    };
    QCOMPARE(popup("hasItem", "Open"), qaReply({{qaInteger(1, 1)}}));
    QCOMPARE(popup("hasItem", "Save"), qaReply({{qaInteger(1, 0)}}));
    QCOMPARE(popup("enabled", "Close"), qaReply({{qaInteger(1, 0)}}));
    QCOMPARE(popup("enabled", "Open"), qaReply({{qaInteger(1, 1)}}));
    // No entry has this text, which is -1, so that a caller can tell it from an entry that is
    // disabled.
    QCOMPARE(popup("enabled", "Print"), qaReply({{qaInteger(1, -1)}}));
    QCOMPARE(popup("hasIconForText", "Close"), qaReply({{qaInteger(1, 1)}}));
    // The entry exists, so the error is about the question and not about the text.
    QCOMPARE(popup("size", "Close"),
             errorReply("wrong info \\\"size\\\", should be hasItem, enabled or hasIconForText"));
    // "copy" names a standard action and no entry of this menu. The expected key comes from Qt, as
    // it depends on the platform.
    QCOMPARE(
        popup("keyFor", "copy"),
        qaReply({{qaString(
            1, QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText).toUtf8())}}));
    // Taken from Qt's own translations for QLineEdit, so the expected text follows the language in
    // use.
    QCOMPARE(popup("textFor", "paste"),
             qaReply({{qaString(1, QCoreApplication::translate("QLineEdit", "&Paste").toUtf8())}}));
    QCOMPARE(popup("textFor", "undo"),
             errorReply("wrong param \\\"undo\\\", should be one of cut, copy or paste"));
    // A menu that is not found gives success without values, not an error.
    QCOMPARE(app->qa("getpopupmenuinfo", {str("nomenu"), str("hasItem"), str("Open")}), noValues());

    auto *named = new QAction(formWidget(*app));
    named->setObjectName(QStringLiteral("plainAction"));
    // 1 means that the icon is null; the action has none until one is set below.
    QCOMPARE(app->qa("isqactioniconnull", {str("plainAction")}), qaReply({{qaInteger(0, 1)}}));
    named->setIcon(QIcon(QPixmap(4, 4)));
    QCOMPARE(app->qa("isqactioniconnull", {str("plainAction")}), qaReply({{qaInteger(0, 0)}}));
    // Here an unknown name is an error reply that repeats the name.
    QCOMPARE(app->qa("isqactioniconnull", {str("noAction")}),
             errorReply("No QAction named 'noAction' was found"));
}

int main(int argc, char *argv[])
{
    // Comes before the application object, so that whatever looks up the home directory afterwards
    // finds the temporary one.
    IsolatedHome home;
    QApplication app(argc, argv);
    // Organisation and application name decide where Qt keeps settings, so they are set before the
    // front end is installed or a test runs.
    app.setOrganizationName(QStringLiteral("MoxTest"));
    app.setApplicationName(QStringLiteral("mox"));
    // Set by fatalErrors() for its child. In an ordinary run it is empty and the tests follow.
    const QByteArray fatalChild = qgetenv("MOX_QA_FATAL_CHILD");
    if (!fatalChild.isEmpty()) {
        // initTestCase() is not reached in the child, so the front end is installed here.
        CFEAui::install();
        return runFatalChild(fatalChild);
    }
    TestQAModule test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qamodule.moc"

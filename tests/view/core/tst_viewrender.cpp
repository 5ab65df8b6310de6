// The render pass and the View's focus answers: the current node the runtime
// names, pending messages by position, the duplicate MDI container, focus
// back from an ended MDI child, cursor reports, the focus widget, drags, full
// screen, popup menus and the default context menu.
#include "../../common/isolatedhome.h"
#include "../../controller/sessionfixture.h"
#include "../recordingnode.h"
#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nmessage.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/styles/styleregistry.h"
#include "view/tables/ndragdropinfo.h"
#include "view/widget/wmainwindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace aui;

namespace {

// An application past its handshake; what it sends is recorded as text.
struct Runtime
{
    // Takes the front end through the handshake and then feeds it the tree. The extra bytes go
    // into the connection line, for instance a procId that other applications can refer to.
    explicit Runtime(const QByteArray &tree, const QByteArray &helloExtra = {})
    {
        session.frontEnd->processHello(
            QString::fromLatin1("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}" +
                                helloExtra + "}\n"));
        // The answer to the handshake is dropped, so that answerToTree holds only what the tree
        // itself caused.
        session.sent.clear();
        receive(tree);
        for (const QByteArray &bytes : std::as_const(session.sent))
            answerToTree << QString::fromUtf8(bytes);
        session.sent.clear();
    }
    // Messages go in as the bytes a runtime would send, so the tests run through parsing, tree
    // update and render pass together.
    void receive(const QByteArray &message) { session.frontEnd->incomingData(message); }
    View *view() const { return session.frontEnd->view(); }
    NodePointer node(int id) const { return view()->nodeById(id); }
    QStringList sentTexts() const
    {
        QStringList texts;
        for (const QByteArray &bytes : session.sent)
            texts << QString::fromUtf8(bytes);
        return texts;
    }

    // Owns the front end, so the View returned by view() is gone once the Runtime has ended,
    // unless it was disposed before.
    Session session;
    // What the application sent while it handled the tree.
    QStringList answerToTree;
};

QByteArray formTree(const QByteArray &uiAttributes)
{
    // Builds UserInterface 0, Window 1 and Form 2, and in the form the fields 3 and 5 with their
    // Edit nodes 4 and 6. The given attributes join those of the UserInterface. Field 3 carries
    // the cursor "4" that the sendCursor rows count on.
    return "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}" + uiAttributes +
           "} {{Window 1 {} {{Form 2 {} {{FormField 3 {{value \"a\"}{cursor \"4\"}} "
           "{{Edit 4 {} {}}}} {FormField 5 {{value \"b\"}} {{Edit 6 {} {}}}}}}}}}}}\n";
}

QString order(int number, const QString &payload)
{
    // The event number starts at 0 in these tests, as in "event _om 0{}{...}". The payload is
    // filled in last, so a percent sign in it is not taken for a placeholder.
    return QStringLiteral("event _om %1{}{%2}\n").arg(number).arg(payload);
}

// A window that records what it is asked to show itself and answers the
// position styles the test gives it.
class ShowingWindow : public NWindow
{
public:
    ShowingWindow(View *view, const NodePointer &parent, int id, QStringList *log)
        : NWindow(view, parent, id)
        , m_log(log)
    {}
    void showMessageLine(const NodePointer &message) override
    {
        m_log->append(QStringLiteral("window message ") + message->getText());
    }
    void showErrorLine(const NodePointer &message) override
    {
        m_log->append(QStringLiteral("window error ") + message->getText());
    }
    void styleAttribute(QString &value, int attribute, int *) override
    {
        // An attribute without an entry gives a null string, so a test sees nothing but the styles
        // it has set itself.
        value = positions.value(attribute);
    }
    QHash<int, QString> positions;

private:
    QStringList *m_log;
};

// A message with its own "position" style.
class PositionedMessage : public NMessage
{
public:
    PositionedMessage(View *view, const NodePointer &parent, int id, const QString &position)
        : NMessage(view, parent, id)
        , m_position(position)
    {}
    void styleAttribute(QString &value, int attribute, int *) override
    {
        // Only the position is answered. An empty one lets the style of the window decide, which
        // the message rows below make use of.
        value = attribute == StyleAttribute::position ? m_position : QString();
    }

private:
    QString m_position;
};

// Counts the replays of a context menu kept while the runtime was busy.
class ReplayProbe : public RecordingNode
{
public:
    using RecordingNode::RecordingNode;
    // Counting takes the place of opening a menu, which would block the test in a loop of its own.
    void replayPendingContextMenu() override { ++replays; }
    int replays = 0;
};

// A drag source that tells whether the runtime's drag info was marked busy
// while its drag ran.
class DragProbe : public RecordingNode
{
public:
    using RecordingNode::RecordingNode;
    void startDrag() override
    {
        ++drags;
        // The mark is read inside the drag, because by the time startDrag has returned and the
        // test looks again it is cleared.
        auto *info = dynamic_cast<NDragDropInfo *>(view()->dragDropInfoNode().get());
        busyDuringDrag = info && info->dragDropBusy;
    }
    int drags = 0;
    bool busyDuringDrag = false;
};

// A View with a UserInterface and one current window with a widget, built
// in the test.
struct WindowedView
{
    WindowedView()
    {
        ui = NodePointer(new NUserInterface(&view, nullptr, 0));
        ui->setAttribute(attr::runtimeStatus, QStringLiteral("interactive"));
        view.setUserInterface(ui);
        // The raw pointer gives access to the members of the test class, while windowNode below
        // holds the reference that keeps the same object alive.
        window = new ShowingWindow(&view, ui, 1, &log);
        windowNode = NodePointer(window);
        // The nodes are made by hand and not by a received tree, so the step that ends their
        // creation is called here.
        windowNode->creationDone();
        windowNode->setWidget(new QWidget);
    }
    // The members are destroyed in reverse order, the log first and the View last. Taking the tree
    // down here means that the window can still write to its log.
    ~WindowedView() { view.dispose(); }
    NodePointer message(int id, const QString &type, const QString &text, const QString &position)
    {
        // The message hangs below the window, and the constructor passes its position on as a
        // style, not as an attribute.
        NodePointer node(new PositionedMessage(&view, windowNode, id, position));
        node->setAttribute(attr::type, type);
        node->setAttribute(attr::text, text);
        node->setDefaultAttributes();
        return node;
    }

    View view{nullptr};
    NodePointer ui;
    ShowingWindow *window = nullptr;
    NodePointer windowNode;
    QStringList log;
};

// Records the boxes queued through the message-box manager.
struct Boxes
{
    // Queued boxes are answered from the event loop.
    QStringList texts() const
    {
        QStringList list;
        // Each request becomes title, text and icon number, for example "box Message/Hi/1", where
        // 1 is QMessageBox::Information.
        for (const MessageBoxManager::Request &request : answers.requests)
            list.append(QStringLiteral("box %1/%2/%3")
                            .arg(request.title, request.text)
                            .arg(int(request.icon)));
        return list;
    }
    RecordingHost host;
    BoxAnswers answers;
};

} // namespace

class TestViewRender : public QObject
{
    Q_OBJECT

private slots:
    void currentNodeIsTheOneTheRuntimeNames_data();
    void currentNodeIsTheOneTheRuntimeNames();
    void functionCallInATreeIsParkedAndNeverBuilt();
    void pendingMessagesByPosition_data();
    void pendingMessagesByPosition();
    void errorsComeBeforeMessagesAndEachOnce();
    void duplicateContainerEndsTheSecondApplication();
    void containerRenderCallsNoMissingSlot();
    void endedMdiChildGivesTheFocusBack_data();
    void endedMdiChildGivesTheFocusBack();
    void sendCursor_data();
    void sendCursor();
    void urgentCursorMakesTheTableTheCursorNode();
    void extremeRowsOfTheRuntimeMatchNoCell_data();
    void extremeRowsOfTheRuntimeMatchNoCell();
    void currentFocusWidget();
    void endDrag();
    void dragStartsOnceItsInfoIsFree();
    void toggleFullScreenTwiceRestoresTheState();
    void nestedPopupsCountTwoWhileBothRun();
    void viewClosedDuringAPopupIsDisposed();
    void keptContextMenuOfTheLeftField_data();
    void keptContextMenuOfTheLeftField();
    void defaultContextMenu_data();
    void defaultContextMenu();
};

void TestViewRender::currentNodeIsTheOneTheRuntimeNames_data()
{
    QTest::addColumn<QByteArray>("focus");
    QTest::addColumn<int>("expected");
    QTest::newRow("a field") << QByteArray("3") << 3;
    // Whatever names no node falls back to node 0, the UserInterface, and not to the node that was
    // current before.
    QTest::newRow("no such node") << QByteArray("99") << 0;
    QTest::newRow("not a number") << QByteArray("x") << 0;
    QTest::newRow("empty") << QByteArray("") << 0;
}

void TestViewRender::currentNodeIsTheOneTheRuntimeNames()
{
    QFETCH(QByteArray, focus);
    QFETCH(int, expected);
    RecordingHost host;
    // The test starts on field 5, which no row expects, so a focus change that was ignored would
    // be noticed.
    Runtime app(formTree("{focus \"5\"}"));
    QCOMPARE(app.view()->currentNode(), app.node(5));
    app.receive("om 1 {{un 0 {{focus \"" + focus + "\"}}}}\n");
    QCOMPARE(app.view()->currentNode(), app.node(expected));
}

void TestViewRender::functionCallInATreeIsParkedAndNeverBuilt()
{
    RecordingHost host;
    Runtime app(formTree("{focus \"3\"}"));
    app.receive("om 1 {{an 0 FunctionCall 20 {{moduleName \"standard\"}{name \"feinfo\"}} "
                "{{FunctionCallParameter 21 {{dataType \"STRING\"}{value \"ostype\"}} {}}}}}\n");
    // The dispatcher answered it; the node itself got no widget.
    QTRY_COMPARE(app.sentTexts().size(), 1);
    QVERIFY(app.sentTexts().first().contains("{value \"WINDOWS\"}"));
    // The answered call stays in the tree, but it must not wait for a render pass, as that would
    // try to build it.
    QVERIFY(app.node(20));
    QVERIFY(!app.node(20)->widget());
    QVERIFY(!app.node(20)->flags().queuedForRender);
}

void TestViewRender::pendingMessagesByPosition_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("windowPosition");
    QTest::addColumn<QStringList>("expected"); // boxes, then what the window shows

    // The icon is part of the expected text, so a box with the right words but the wrong severity
    // fails the row.
    const QString warning = QString::number(int(QMessageBox::Warning));
    const QString information = QString::number(int(QMessageBox::Information));
    QTest::newRow("error in a box only") << "error"
                                         << "Bad"
                                         << "popup"
                                         << "" << QStringList{"box Error message/Bad/" + warning};
    // For an error, "both" does not include the line in the window: ShowingWindow records nothing.
    QTest::newRow("error in a box and the status bar")
        << "error"
        << "Bad"
        << "both"
        << "" << QStringList{"box Error message/Bad/" + warning};
    QTest::newRow("error by default in the window") << "error"
                                                    << "Bad"
                                                    << ""
                                                    << "" << QStringList{"window error Bad"};
    // The message has no position of its own here, so the "popup" of the window's style applies.
    QTest::newRow("error position from the window's style")
        << "error"
        << "Bad"
        << ""
        << "popup" << QStringList{"box Error message/Bad/" + warning};
    // An error without a text goes to the window's line although "popup" was asked for; nothing
    // follows the words "window error " because the text is empty.
    QTest::newRow("empty error never opens a box") << "error"
                                                   << ""
                                                   << "popup"
                                                   << "" << QStringList{"window error "};
    // Unlike an error, an ordinary message with "popup" is shown in the window as well as in the
    // box.
    QTest::newRow("message in a box and the window")
        << "info"
        << "Hi"
        << "popup"
        << "" << QStringList{"box Message/Hi/" + information, "window message Hi"};
    QTest::newRow("message by default in the window") << "info"
                                                      << "Hi"
                                                      << ""
                                                      << "" << QStringList{"window message Hi"};
    QTest::newRow("message position from the window's style")
        << "info"
        << "Hi"
        << ""
        << "both" << QStringList{"box Message/Hi/" + information, "window message Hi"};
    QTest::newRow("empty message never opens a box") << "info"
                                                     << ""
                                                     << "both"
                                                     << "" << QStringList{"window message "};
}

void TestViewRender::pendingMessagesByPosition()
{
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QString, position);
    QFETCH(QString, windowPosition);
    QFETCH(QStringList, expected);

    Boxes boxes;
    WindowedView app;
    // Errors and messages take their position from two different window styles. Only the one that
    // fits the type is set, so a mix-up of the two would show.
    app.window->positions.insert(type == QLatin1String("error")
                                     ? int(StyleAttribute::errorMessagePosition)
                                     : int(StyleAttribute::messagePosition),
                                 windowPosition);
    const NodePointer message = app.message(2, type, text, position);
    app.view.render();
    // The boxes stand first in each row, so counting them also tells where the window's entries
    // begin. For a box followed by "window message Hi" the count is 1 and mid(1) leaves the
    // window's entry.
    QStringList expectedBoxes;
    for (const QString &entry : std::as_const(expected)) {
        if (entry.startsWith(QLatin1String("box ")))
            expectedBoxes << entry;
    }
    // The window's lines are written during the pass and can be compared at once; the boxes have
    // to be waited for.
    QCOMPARE(app.log, expected.mid(expectedBoxes.size()));
    QTRY_COMPARE(boxes.texts(), expectedBoxes);
    // The message remembers the window it was shown for.
    QCOMPARE(static_cast<NMessage *>(message.get())->displayTarget(), app.windowNode);
    // Shown once: the next pass has nothing pending.
    app.log.clear();
    app.view.render();
    QVERIFY(app.log.isEmpty());
    // A box queued by mistake would appear only after a turn of the event loop, so one is taken
    // before the boxes are compared again.
    QCoreApplication::processEvents();
    QCOMPARE(boxes.texts(), expectedBoxes);
}

void TestViewRender::errorsComeBeforeMessagesAndEachOnce()
{
    Boxes boxes;
    WindowedView app;
    // The error is created between the two ordinary messages and must still come out first. The
    // other two keep their order.
    app.message(2, QStringLiteral("info"), QStringLiteral("first"), QString());
    app.message(3, QStringLiteral("error"), QStringLiteral("second"), QString());
    app.message(4, QStringLiteral("info"), QStringLiteral("third"), QString());
    app.view.render();
    QCOMPARE(app.log,
             (QStringList{"window error second", "window message first", "window message third"}));
}

void TestViewRender::duplicateContainerEndsTheSecondApplication()
{
    Boxes boxes;
    const QByteArray tree = "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}"
                            "{type \"container\"}{name \"desk\"}} {}}}\n";
    // This application has to stay alive for the whole test, because it is what keeps the name
    // "desk" taken.
    Runtime first(tree);
    QVERIFY(!first.view()->isFailed());
    QCOMPARE(first.view()->mdiMode(), int(View::MdiContainer));
    // A turn of the event loop makes sure that no box is still waiting before the list is found
    // empty.
    QCoreApplication::processEvents();
    QVERIFY(boxes.texts().isEmpty());

    Runtime second(tree);
    const QString text = QStringLiteral("The container 'desk' already exists");
    QVERIFY(second.view()->isFailed());
    QTRY_COMPARE(
        boxes.texts(),
        QStringList{
            QStringLiteral("box MDI Error/%1/%2").arg(text).arg(int(QMessageBox::Critical))});
    // The refusal is sent while the tree is handled, inside the constructor of the second Runtime,
    // so it is found in answerToTree. It is the first event of that session and therefore has the
    // number 0.
    QCOMPARE(second.answerToTree,
             QStringList{order(0, QStringLiteral("{DestroyEvent 0{{status \"-100\"}{message "
                                                 "\"%1\"}}}")
                                      .arg(text))});
    // The first container goes on.
    QVERIFY(!first.view()->isFailed());
}

// The MDI area is asked by name to keep the current field in sight; the
// call finds its slot, so no warning is printed.
void TestViewRender::containerRenderCallsNoMissingSlot()
{
    // Qt reports a call by name that finds no slot with a warning and goes on. Without this line
    // such a call would pass unnoticed.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("No such slot")));
    RecordingHost host;
    Runtime container(formTree("{type \"container\"}{name \"slotdesk\"}{focus \"3\"}"));
    auto *ui = dynamic_cast<NUserInterface *>(container.view()->userInterfaceNode().get());
    QVERIFY(ui && ui->mdiAreaWidget());
    // indexOfSlot gives -1 for an unknown signature, so this checks the slot itself, apart from
    // the call made in the render pass.
    QVERIFY(ui->mdiAreaWidget()->metaObject()->indexOfSlot("ensureVisible()") >= 0);
    QCOMPARE(container.view()->currentNode(), container.node(3));
    // A changed focus leads to another pass, this time with the container already shown.
    container.receive("om 1 {{un 0 {{focus \"5\"}}}}\n");
    QCOMPARE(container.view()->currentNode(), container.node(5));
}

void TestViewRender::endedMdiChildGivesTheFocusBack_data()
{
    QTest::addColumn<bool>("parentAlive");
    QTest::newRow("to the parent application") << true;
    // The parent application runs in this row too; the child merely names a procId that no View
    // has.
    QTest::newRow("to the container without a parent") << false;
}

void TestViewRender::endedMdiChildGivesTheFocusBack()
{
    QFETCH(bool, parentAlive);
    RecordingHost host;
    Runtime container(
        "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{type \"container\"}"
        "{name \"mdi\"}{focus \"3\"}} {{Window 1 {} {{Form 3 {} {}}}}}}}\n",
        "{procId \"box\"}");
    // The container's root window shows and takes the activation first.
    QWidget *containerWindow = container.node(0)->widget();
    QVERIFY(containerWindow);
    // Waiting here keeps a late activation of the container from taking the focus away from the
    // test's own window further down.
    QTRY_COMPARE(QApplication::activeWindow(), containerWindow);
    // The parent has to be registered as "owner" before the child names it in procIdParent.
    Runtime parent(formTree("{focus \"2\"}"), "{procId \"owner\"}");
    Runtime child("om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{type \"child\"}"
                  "{container \"mdi\"}} {}}}\n",
                  parentAlive ? QByteArray("{procIdParent \"owner\"}")
                              : QByteArray("{procIdParent \"gone\"}"));
    QCOMPARE(child.view()->mdiMode(), int(View::MdiChild));

    // The three line edits share one window, so the focus can move between them without a change
    // of the active window.
    QWidget top;
    auto *layout = new QVBoxLayout(&top);
    auto *containerEdit = new QLineEdit;
    auto *parentEdit = new QLineEdit;
    auto *other = new QLineEdit;
    layout->addWidget(containerEdit);
    layout->addWidget(parentEdit);
    layout->addWidget(other);
    // The current nodes are forms: a plain widget of theirs takes the focus.
    container.node(3)->setWidget(containerEdit);
    parent.node(2)->setWidget(parentEdit);
    top.show();
    top.activateWindow();
    // The focus starts on a line edit that belongs to neither application, so wherever it goes
    // next is the work of removeChildView.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());

    View::removeChildView(container.view(), child.view());
    QLineEdit *expected = parentAlive ? parentEdit : containerEdit;
    QTRY_VERIFY(expected->hasFocus());
}

void TestViewRender::sendCursor_data()
{
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("cursor2");
    QTest::addColumn<bool>("legacyHello");
    QTest::addColumn<QString>("expected");
    // A cursor of -2 reports 0 with a cursor2 of -1, and the 7 that was passed along is not used.
    QTest::newRow("start of the field") << -2 << 7 << false << "{ cursor \"0\"}{ cursor2 \"-1\"}";
    // Without a selection end the cursor is sent twice: 5 and -1 become 5 and 5.
    QTest::newRow("no selection end") << 5 << -1 << false << "{ cursor \"5\"}{ cursor2 \"5\"}";
    QTest::newRow("a selection") << 2 << 6 << false << "{ cursor \"2\"}{ cursor2 \"6\"}";
    // The runtime's own cursor is not sent back to it.
    QTest::newRow("the node's own cursor") << -1 << -1 << false << "{ cursor2 \"4\"}";
    // The same call as in the row without a selection end, but a runtime that got the older client
    // line is sent the cursor alone.
    QTest::newRow("older client line: no cursor2") << 5 << -1 << true << "{ cursor \"5\"}";
}

void TestViewRender::sendCursor()
{
    QFETCH(int, cursor);
    QFETCH(int, cursor2);
    QFETCH(bool, legacyHello);
    QFETCH(QString, expected);
    RecordingHost host;
    // In debug mode a runtime of another interface version is answered with
    // the older client line once the user lets it go on.
    host.debugMode = legacyHello;
    // Ignore is the answer that lets the session go on when the box about the interface version
    // comes up.
    BoxAnswers answers(QMessageBox::Ignore);
    Session session;
    session.frontEnd->processHello(
        QStringLiteral("meta Connection{{interfaceVersion \"%1\"}{encapsulation \"0\"}}\n")
            .arg(legacyHello ? 111 : 110));
    QCOMPARE(session.sent.size(), 1);
    // The client line shows which kind of session was set up. Without this check the legacy row
    // could pass for the wrong reason.
    QCOMPARE(session.sent.first().startsWith("client MOX "), legacyHello);
    session.frontEnd->incomingData(formTree("{focus \"3\"}"));
    // Answers to the tree are dropped, so that the cursor event is the only one counted below.
    session.sent.clear();
    View *view = session.frontEnd->view();
    view->sendCursor(view->nodeById(3), cursor, cursor2, false);
    // The event is collected first and leaves with the flush.
    view->controllerUI()->flush();
    QCOMPARE(session.sent.size(), 1);
    QCOMPARE(QString::fromUtf8(session.sent.first()),
             order(0, QStringLiteral("{ConfigureEvent 0{{idRef \"3\"}%1}}").arg(expected)));
    // The report was not urgent, so the field does not become the cursor node.
    QVERIFY(!view->cursorNode());
}

void TestViewRender::urgentCursorMakesTheTableTheCursorNode()
{
    RecordingHost host;
    Runtime app("om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"10\"}} "
                "{{Window 1 {} {{Table 10 {{currentRow \"0\"}} {{TableColumn 11 {} "
                "{{ValueList 12 {} {{Value 13 {{value \"x\"}} {}}}}}}}}}}}}}\n");
    // The report comes from column 11, but the node to remember is the table 10 around it.
    app.view()->sendCursor(app.node(11), 3, -1, true);
    QCOMPARE(app.view()->cursorNode(), app.node(10));
    // A second urgent report keeps the first cursor node.
    app.view()->sendCursor(app.node(3 + 10), 1, -1, true);
    // The second report came from node 13, the value in the same table, and the cursor node is
    // still the table.
    QCOMPARE(app.view()->cursorNode(), app.node(10));
}

void TestViewRender::extremeRowsOfTheRuntimeMatchNoCell_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("offset");
    // Taking an offset of 1 from the lowest int would leave the range of int, as would taking -5
    // from the highest one in the next row. The last row stays in range but gives -3, a row before
    // the first.
    QTest::newRow("lowest row") << QByteArray("-2147483648") << QByteArray("1");
    QTest::newRow("highest row, negative offset") << QByteArray("2147483647") << QByteArray("-5");
    QTest::newRow("row before the offset") << QByteArray("0") << QByteArray("3");
}

// The pass compares the cell the user left with the runtime's current cell;
// rows and offsets far out of range name no cell.
void TestViewRender::extremeRowsOfTheRuntimeMatchNoCell()
{
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, offset);
    RecordingHost host;
    Runtime app("om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"10\"}} "
                "{{Window 1 {} {{Table 10 {{currentRow \"0\"}} {{TableColumn 11 {} "
                "{{ValueList 12 {} {{Value 13 {{value \"x\"}} {}}}}}}}}}}}}}\n");
    View *view = app.view();
    // The cursor node is the value itself, so the pass has a cell to compare with the current row
    // and offset it has just received.
    view->setCursorNode(app.node(13));
    app.receive("om 1 {{un 10 {{currentRow \"" + row + "\"}{offset \"" + offset + "\"}}}}\n");
    // The row is kept as it was sent, not cut to the rows that exist; only the comparison has to
    // cope with it.
    QCOMPARE(app.node(10)->getCurrentRow(), row.toInt());
    // The pass uses up the cursor node even when no cell matches.
    QVERIFY(!view->cursorNode());
    QCOMPARE(view->currentNode(), app.node(10));
}

void TestViewRender::currentFocusWidget()
{
    RecordingHost host;
    // The Form stands for itself through its widget (a field would answer
    // through its controller).
    Runtime app(formTree("{focus \"2\"}"));
    View *view = app.view();

    QWidget top;
    // Two depths are needed: one line edit sits directly in the widget of the node, the other one
    // level deeper in a holder.
    auto *field = new QWidget(&top);
    auto *child = new QLineEdit(field);
    auto *grandChildHolder = new QWidget(field);
    auto *grandChild = new QLineEdit(grandChildHolder);
    // Form 2 is the current node, so this widget is the one the focus is compared with.
    app.node(2)->setWidget(field);
    top.show();
    top.activateWindow();

    // The focus widget's own parent is not compared: the node's widget.
    child->setFocus();
    QTRY_VERIFY(child->hasFocus());
    QCOMPARE(view->currentFocusWidget(), field);
    // Deeper inside the node's widget: the focus widget itself.
    grandChild->setFocus();
    QTRY_VERIFY(grandChild->hasFocus());
    QCOMPARE(view->currentFocusWidget(), grandChild);
    // A top-level focus widget is taken as it is.
    QLineEdit lone;
    lone.show();
    lone.activateWindow();
    lone.setFocus();
    QTRY_VERIFY(lone.hasFocus());
    QCOMPARE(view->currentFocusWidget(), &lone);
    // A closed View has no focus widget.
    view->setEnded(true);
    QCOMPARE(view->currentFocusWidget(), nullptr);
    // The View is opened again, so that the session ends in the same way as in the other tests.
    view->setEnded(false);
}

void TestViewRender::endDrag()
{
    RecordingHost host;
    Runtime app(formTree("{focus \"3\"}"));
    View *view = app.view();
    // Drag events reach runtimes from 2.3 on.
    view->setRuntimeVersion(QStringLiteral("2.3"), 2.3);
    view->setDragSource(app.node(3));
    view->endDrag(app.node(3));
    // The identifier is static, one for all Views, while dragSource belongs to this View.
    QCOMPARE(View::dragSourceId(), 3);
    view->controllerUI()->flush();
    // A drag that ends on its own source sends nothing. The flush before it makes sure that no
    // event is merely waiting.
    QVERIFY(app.sentTexts().isEmpty());

    // Ending on another node tells the old source 3 that its drag is finished and makes node 5 the
    // new source.
    view->endDrag(app.node(5));
    QCOMPARE(view->dragSource(), app.node(5));
    QCOMPARE(View::dragSourceId(), 5);
    view->controllerUI()->flush();
    QCOMPARE(app.sentTexts(),
             QStringList{order(0, QStringLiteral("{DragDropEvent 0{{idRef \"3\"}{dndEventType "
                                                 "\"dragFinished\"}}}"))});

    // A null node clears the source altogether, and -1 then stands for no source.
    view->endDrag(NodePointer());
    QVERIFY(!view->dragSource());
    QCOMPARE(View::dragSourceId(), -1);
}

// The pass starts the drag of a drag source only while the runtime's drag
// info is not in a drag already; the drag marks it for its time.
void TestViewRender::dragStartsOnceItsInfoIsFree()
{
    RecordingHost host;
    Runtime app(formTree("{focus \"3\"}"));
    View *view = app.view();
    app.receive("om 1 {{an 0 DragDropInfo 40 {} {}}}\n");
    auto *info = dynamic_cast<NDragDropInfo *>(view->dragDropInfoNode().get());
    QVERIFY(info);
    auto *probe = new DragProbe(view, app.node(2), 50, tag::FormField);
    // This reference owns the probe; the raw pointer is there for reading its counters.
    const NodePointer keep(probe);
    view->setDragSource(keep);
    // The mark is set by hand to stand for a drag that is already running.
    info->dragDropBusy = true;
    // An update without content changes nothing in the tree but still brings a render pass.
    app.receive("om 2 {}\n");
    // A timer identifier of 0 means that no drag has been scheduled.
    QCOMPARE(view->dragTimerId(), 0);
    info->dragDropBusy = false;
    app.receive("om 3 {}\n");
    QVERIFY(view->dragTimerId() != 0);
    // The pass only starts the timer; the drag itself runs from the event loop, which is why the
    // count is waited for.
    QTRY_COMPARE(probe->drags, 1);
    QVERIFY(probe->busyDuringDrag);
    // The mark has to be taken back after the drag, or no later drag could start.
    QVERIFY(!info->dragDropBusy);
    view->setDragSource(NodePointer());
}

void TestViewRender::toggleFullScreenTwiceRestoresTheState()
{
    {
        View bare(nullptr);
        const NodePointer ui(new NUserInterface(&bare, nullptr, 0));
        bare.setUserInterface(ui);
        // There is a UserInterface but no window to switch, so the answer is false and nothing
        // else happens.
        QVERIFY(!bare.toggleFullScreen());
        bare.dispose();
    }
    WindowedView app;
    auto *main = new WMainWindow;
    // The fixture's plain window makes way for a main window.
    delete app.windowNode->widget();
    app.windowNode->setWidget(main);
    main->show();
    // The whole state is kept for the comparison, so a second toggle that lost another flag of the
    // window would be noticed.
    const Qt::WindowStates before = main->windowState();
    QVERIFY(app.view.toggleFullScreen());
    QVERIFY(main->windowState() & Qt::WindowFullScreen);
    // The window's toggling mark is down again by the time toggleFullScreen returns.
    QVERIFY(!app.window->fullScreenToggling());
    QVERIFY(app.view.toggleFullScreen());
    QCOMPARE(main->windowState(), before);
    delete main;
}

void TestViewRender::nestedPopupsCountTwoWhileBothRun()
{
    WindowedView app;
    // The depth is static, so it is compared with its value at the start of the test.
    const int before = View::openPopupDepth();
    QMenu outer;
    QAction *outerEntry = outer.addAction(QStringLiteral("outer"));
    QMenu inner;
    QAction *innerEntry = inner.addAction(QStringLiteral("inner"));
    int depthInside = 0;
    QAction *innerChosen = nullptr;
    // execPopupMenu returns only when its menu is closed, so everything done with an open menu has
    // to be scheduled beforehand. A zero timer started from aboutToShow fires once the loop of the
    // menu runs.
    connect(&outer, &QMenu::aboutToShow, this, [&] {
        QTimer::singleShot(0, this, [&] {
            connect(&inner, &QMenu::aboutToShow, this, [&] {
                QTimer::singleShot(0, this, [&] {
                    // At this point the loops of both menus are running, one inside the other, so
                    // the depth is two above the start.
                    depthInside = View::openPopupDepth();
                    inner.setActiveAction(innerEntry);
                    QTest::keyClick(&inner, Qt::Key_Return);
                });
            });
            // This call blocks until the inner menu has closed, so the entry of the outer one is
            // chosen afterwards and the menus end in the reverse order of their opening.
            innerChosen = app.view.execPopupMenu(&inner, QPoint(20, 20));
            outer.setActiveAction(outerEntry);
            QTest::keyClick(&outer, Qt::Key_Return);
        });
    });
    QAction *chosen = app.view.execPopupMenu(&outer, QPoint(10, 10));
    QCOMPARE(depthInside, before + 2);
    QCOMPARE(innerChosen, innerEntry);
    QCOMPARE(chosen, outerEntry);
    QCOMPARE(View::openPopupDepth(), before);

    // An empty menu is not shown.
    QMenu empty;
    // An empty or null menu must return at once and leave the depth alone; nothing would ever
    // close it.
    QCOMPARE(app.view.execPopupMenu(&empty, QPoint()), nullptr);
    QCOMPARE(app.view.execPopupMenu(nullptr, QPoint()), nullptr);
    QCOMPARE(View::openPopupDepth(), before);
}

void TestViewRender::viewClosedDuringAPopupIsDisposed()
{
    RecordingHost host;
    Runtime app(formTree("{focus \"3\"}"));
    QPointer<View> view = app.view();
    QMenu menu;
    QAction *entry = menu.addAction(QStringLiteral("entry"));
    connect(&menu, &QMenu::aboutToShow, this, [&] {
        QTimer::singleShot(0, this, [&] {
            // The View ends while the loop of the menu is still running, so it cannot be deleted
            // on the spot: execPopupMenu has yet to return into it.
            view->setEnded(true);
            entry->trigger();
            menu.close();
        });
    });
    // The entry was triggered, but a View that closed in the meantime gives no choice back to its
    // caller.
    QCOMPARE(view->execPopupMenu(&menu, QPoint(5, 5)), nullptr);
    // Disposed: the tree is gone and the View goes with the event loop.
    QTRY_VERIFY(!view);
}

void TestViewRender::keptContextMenuOfTheLeftField_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<bool>("currentRow"); // the display array's current-row mark
    QTest::addColumn<int>("replays");
    QTest::newRow("matrix in its current row") << QByteArray("Matrix") << true << 1;
    QTest::newRow("matrix outside its current row") << QByteArray("Matrix") << false << 0;
    // A value replays its menu without the mark, and the plain field in the next row does not
    // replay even with it: the mark decides for a matrix only.
    QTest::newRow("value") << QByteArray("Value") << false << 1;
    QTest::newRow("other field") << QByteArray("FormField") << true << 0;
}

// The node the cursor left during the pass replays its kept context menu only
// where the menu still belongs to the current row; the mark goes in any case.
void TestViewRender::keptContextMenuOfTheLeftField()
{
    QFETCH(QByteArray, tag);
    QFETCH(bool, currentRow);
    QFETCH(int, replays);
    RecordingHost host;
    Runtime app(formTree("{focus \"3\"}"));
    View *view = app.view();
    const char *atom = tag == "Matrix" ? tag::Matrix : tag == "Value" ? tag::Value : tag::FormField;
    auto *probe = new ReplayProbe(view, app.node(2), 50, atom);
    const NodePointer keep(probe);
    // Both flags are set by hand, as if a menu had been asked for while the runtime was busy.
    probe->flags().contextMenuPending = true;
    probe->flags().stateMark = currentRow;
    // As cursor node the probe is the one the pass finds left behind, since field 3 is the current
    // node.
    view->setCursorNode(keep);
    app.receive("om 1 {}\n");
    // Not inside the pass: a menu runs a loop of its own.
    QCOMPARE(probe->replays, 0);
    QVERIFY(!view->cursorNode());
    // The flag is waited for and not the count: two rows expect no replay, and there the cleared
    // flag is the only sign that the delayed step has run.
    QTRY_VERIFY(!probe->flags().contextMenuPending);
    QCOMPARE(probe->replays, replays);
}

void TestViewRender::defaultContextMenu_data()
{
    QTest::addColumn<QByteArray>("tree");
    QTest::addColumn<int>("fieldNode");
    QTest::addColumn<bool>("fieldEntries");
    QTest::addColumn<bool>("copyEnabled");
    QTest::addColumn<bool>("editEntriesKept");

    // The start breaks off inside the child list of Form 2 and the end closes what is open, so a
    // row supplies just the field. Its identifier has to be 3 to match the focus.
    const QByteArray start = "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}"
                             "{focus \"3\"}} {{Window 1 {} {{Form 2 {} {";
    const QByteArray end = "}}}}}}}\n";
    QTest::newRow("a field") << start + "{FormField 3 {} {{Edit 4 {} {}}}}" + end << 3 << true
                             << true << true;
    // The entry for copying the field is offered for a password but disabled, so the text cannot
    // leave the field that way.
    QTest::newRow("a password field")
        << start + "{FormField 3 {} {{Edit 4 {{isPassword \"1\"}} {}}}}" + end << 3 << true << false
        << true;
    // The same tree as before, with the widget registered for the Edit node 4 instead of the field
    // 3. The answer must not depend on which of the two is met.
    QTest::newRow("a password widget")
        << start + "{FormField 3 {} {{Edit 4 {{isPassword \"1\"}} {}}}}" + end << 4 << true << false
        << true;
    // A screen array of fields: each cell has a widget of its own.
    const QByteArray displayArray = start +
                                    "{Matrix 3 {{active \"1\"}{dialogType \"DisplayArray\"}"
                                    "{stepY \"2\"}} "
                                    "{{Edit 4 {} {}} {ValueList 5 {} {{Value 6 {} {}}}}}}" +
                                    end;
    QTest::newRow("a display array") << displayArray << 3 << true << true << false;
    QTest::newRow("a display array cell") << displayArray << 6 << true << true << false;
    // Only the active attribute differs from the row before, and the widget's own edit entries are
    // kept again.
    QTest::newRow("an inactive display array")
        << start +
               "{Matrix 3 {{active \"0\"}{dialogType \"DisplayArray\"}{stepY \"2\"}} "
               "{{Edit 4 {} {}} {ValueList 5 {} {{Value 6 {} {}}}}}}" +
               end
        << 6 << true << true << true;
    QTest::newRow("an input array cell")
        << start +
               "{Matrix 3 {{active \"1\"}{dialogType \"InputArray\"}} "
               "{{Edit 4 {} {}} {ValueList 5 {} {{Value 6 {} {}}}}}}" +
               end
        << 4 << true << true << true;
    // Cells drawn by a table view: the view's copy entries stand for the
    // field's.
    QTest::newRow("a cell of a screen array drawn as a table")
        << start +
               "{Matrix 3 {{active \"1\"}{dialogType \"DisplayArray\"}} "
               "{{Edit 4 {} {}} {ValueList 5 {} {{Value 6 {} {}}}}}}" +
               end
        << 6 << false << true << true;
    QTest::newRow("a table cell")
        << start +
               "{Table 3 {{active \"1\"}{dialogType \"InputArray\"}{size \"1\"}"
               "{bufferSize \"1\"}{offset \"0\"}{currentRow \"0\"}{currentColumn \"0\"}} "
               "{{TableColumn 7 {{colName \"a\"}} {{Edit 4 {} {}} {ValueList 5 {} "
               "{{Value 6 {} {}}}}}}}}" +
               end
        << 6 << false << true << true;
}

void TestViewRender::defaultContextMenu()
{
    QFETCH(QByteArray, tree);
    QFETCH(int, fieldNode);
    QFETCH(bool, fieldEntries);
    QFETCH(bool, copyEnabled);
    QFETCH(bool, editEntriesKept);
    RecordingHost host;
    Runtime app(tree);
    View *view = app.view();
    // The field controller stands in as a line edit registered for the node.
    QLineEdit field;
    // The menu code finds the node through the View's widget table, so the line edit has to be
    // registered first.
    view->addQWidget(&field, app.node(fieldNode));

    auto *menu = new QMenu;
    // The entries carry the shortcut after a tab, in the spelling of the platform. Building it
    // from QKeySequence lets the comparison hold on every system.
    const QString copy = QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
    const QString all = QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText);
    menu->addAction(QStringLiteral("&Copy\t") + copy);
    menu->addAction(QStringLiteral("Select All\t") + all);
    menu->addAction(QStringLiteral("Undo"));
    view->fillDefaultContextMenu(&field, &field, menu, true);

    // The ActionManager names every menu it fills.
    QCOMPARE(menu->objectName(), QStringLiteral("ostrand_popup"));
    QStringList texts;
    for (QAction *entry : menu->actions())
        texts << entry->text();
    // The widget's own copy entry is marked as such.
    QCOMPARE(texts.contains(QStringLiteral("&Copy (Native)\t") + copy), editEntriesKept);
    QCOMPARE(texts.contains(QStringLiteral("Select All\t") + all), editEntriesKept);
    QVERIFY(texts.contains(QStringLiteral("Undo")));
    QCOMPARE(texts.contains(QStringLiteral("Copy Field")), fieldEntries);
    // The separator before the field's entries is there either way.
    QAction *copyField = menu->actions().constLast();
    // copyEnabled counts only in rows that have the field's entries. In the table rows there is no
    // such entry, and the separator is the last action.
    if (fieldEntries) {
        QCOMPARE(copyField->text(), QStringLiteral("Copy Field"));
        QCOMPARE(copyField->isEnabled(), copyEnabled);
    } else {
        QVERIFY(copyField->isSeparator());
    }
    // The menu goes when it hides.
    QPointer<QMenu> guard(menu);
    // The menu is never shown here, so the signal is sent by hand. The deletion follows from the
    // event loop, which is why the guard is waited for.
    emit menu->aboutToHide();
    QTRY_VERIFY(!guard);

    // Built anew, the menu leaves the edit entries to the caller.
    QMenu *fresh = view->createDefaultContextMenu(&field, &field);
    QStringList freshTexts;
    for (QAction *entry : fresh->actions())
        freshTexts << entry->text();
    QCOMPARE(freshTexts.contains(QStringLiteral("Copy Field")), fieldEntries);
    if (fieldEntries) {
        QCOMPARE(fresh->actions().constLast()->text(), QStringLiteral("Copy Field"));
        QCOMPARE(fresh->actions().constLast()->isEnabled(), copyEnabled);
    }
    // This menu was never shown or hidden, so the test deletes it itself.
    delete fresh;
}

MOX_ISOLATED_TEST_MAIN(TestViewRender, QApplication)
#include "tst_viewrender.moc"

// Remote control and recording of the "qa" module: a remote-control
// application of the runtime stand-in hears notifications as its own
// actions, reads the trees of the applications under test, records what the
// user does in them and lets their held-back orders go on; application ends
// and log replays reach it through the Monitor.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/waituntil.h"
#include "../controller/qaapp.h"
#include "common/qarecordingflag.h"
#include "controller/qa.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "view/core/showscheduler.h"
#include "view/debug/modeltreeviewer.h"
#include "view/widget/hardcopier.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

// The remote control: a menu whose actions hear the four notifications.
const QByteArray remoteTree =
    "om 1 {{an 0 UserInterface 0 {{name \"rc\"}{runtimeStatus \"interactive\"}} "
    "{{Window 1 {{name \"w\"}} {{Menu 20 {{active \"1\"}} {"
    "{MenuAction 21 {{name \"qa_remote_notify\"}{active \"1\"}} {}}"
    "{MenuAction 22 {{name \"qa_remote_recordcmd\"}{active \"1\"}} {}}"
    "{MenuAction 23 {{name \"qa_logfile_ready\"}{active \"1\"}} {}}"
    "{MenuAction 24 {{name \"qa_remote_exit\"}{active \"1\"}} {}}}}}}}}}\n";

// A remote control whose menu offers none of them.
const QByteArray bareRemoteTree =
    "om 1 {{an 0 UserInterface 0 {{name \"bare\"}{runtimeStatus \"interactive\"}} "
    "{{Window 1 {{name \"w\"}} {{Menu 20 {{active \"1\"}} {"
    "{MenuAction 21 {{name \"other\"}{active \"1\"}} {}}}}}}}}}\n";

// An application under test: a field with an undeclared attribute, a
// password field, a combo box, a button and an action with a key in an
// active dialog.
const QByteArray autTree =
    "om 1 {{an 0 UserInterface 0 {{name \"aut\"}{runtimeStatus \"interactive\"}{focus \"3\"}} "
    "{{Window 1 {{name \"w\"}} {{Dialog 9 {{active \"1\"}} {{Action 10 {{name \"save\"}"
    "{active \"1\"}{acceleratorName \"control-s\"}{defaultView \"no\"}} {}}}}"
    "{Form 2 {{name \"f\"}} {{Grid 31 {{width \"40\"}{height \"4\"}} {"
    "{FormField 3 {{name \"f.a\"}{colName \"cust\"}{active \"1\"}{dialogType \"Input\"}"
    "{value \"a\"}{zzMark \"m1\"}} {{Edit 4 {{posX \"0\"}{posY \"0\"}{width \"10\"}{gridWidth "
    "\"10\"}} {}}}}"
    "{FormField 12 {{name \"f.p\"}{colName \"pw\"}{active \"1\"}{dialogType \"Input\"}"
    "{value \"s\"}} {{Edit 13 {{posX \"0\"}{posY \"1\"}{width \"10\"}{gridWidth \"10\"}"
    "{isPassword \"1\"}} {}}}}"
    "{FormField 5 {{name \"f.k\"}{colName \"kind\"}{active \"1\"}{dialogType \"Input\"}"
    "{value \"x\"}} {{ComboBox 6 {{posX \"0\"}{posY \"2\"}{width \"10\"}{gridWidth \"10\"}} "
    "{{Item 7 {{name \"x\"}{text \"Ex\"}} {}}{Item 8 {{name \"y\"}{text \"Why\"}} {}}}}}}"
    "{Button 11 {{name \"save\"}{text \"Save\"}{actionActive \"1\"}{posX \"0\"}{posY \"3\"}"
    "{gridWidth \"8\"}} {}}}}}}}}}}\n";

// An application under test with a pop-up start-menu tree, the runtime's
// decimal separator ",", a field that has the focus and a button.
const QByteArray keysTree =
    "om 1 {{an 0 UserInterface 0 {{name \"keys\"}{runtimeStatus \"interactive\"}"
    "{decimalSeparator \",\"}{focus \"3\"}} {"
    "{StyleList 90 {} {{Style 91 {{name \"Window\"}} {{StyleAttribute 92 "
    "{{name \"startMenuPosition\"}{value \"poptree\"}} {}}}}}}"
    "{StartMenu 100 {{text \"Programs\"}} {{StartMenuGroup 101 {{name \"g\"}"
    "{text \"File\"}} {{StartMenuCommand 102 {{name \"c\"}{text \"Open\"}"
    "{exec \"open\"}} {}}}}}}"
    "{Window 1 {{name \"w\"}} {{Dialog 9 {{active \"1\"}} {{Action 10 {{name \"save\"}"
    "{active \"1\"}{defaultView \"no\"}} {}}}}"
    "{Form 2 {{name \"f\"}} {{Grid 31 {{width \"40\"}{height \"2\"}} {"
    "{FormField 3 {{name \"f.a\"}{colName \"cust\"}{active \"1\"}{dialogType \"Input\"}"
    "{value \"\"}} {{Edit 4 {{posX \"0\"}{posY \"0\"}{width \"10\"}{gridWidth \"10\"}} "
    "{}}}}"
    "{Button 11 {{name \"save\"}{text \"Save\"}{actionActive \"1\"}{posX \"0\"}"
    "{posY \"1\"}{gridWidth \"8\"}} {}}}}}}}}}}}\n";

// The record of a key that the client handles itself: an action without
// nodes, under the key's protocol name (null: "NULL").
QStringList keyAction(const QString &procId, const QString &name)
{
    return {QStringLiteral("ACTION"),
            QStringLiteral("7"),
            procId,
            QStringLiteral("-1"),
            QStringLiteral("NULL"),
            QStringLiteral("NULL"),
            QStringLiteral("-1"),
            QStringLiteral("NULL"),
            name.isNull() ? QStringLiteral("NULL") : name};
}

// The answer of rc_getnotifyprocid.
QByteArray notification(const QByteArray &text, const QByteArray &kind,
                        const QByteArray &command = QByteArray(), int number = -1)
{
    return qaReply(
        {qaString(1, text), qaString(2, kind), qaString(3, command), qaInteger(4, number)});
}
// The answer of rc_getrecorderinfo.
QByteArray recorderInfo(int total, const QList<QByteArray> &fields)
{
    QList<QByteArray> returns{qaInteger(1, total)};
    for (qsizetype k = 0; k < fields.size(); ++k)
        returns << qaString(int(k) + 1, fields.at(k));
    return qaReply(returns);
}

QA *qaOf(QAApp &app)
{
    return app.fe ? static_cast<QA *>(app.fe->qaModule()) : nullptr;
}

template<class T>
T *nodeWidget(QAApp &app, int id)
{
    const NodePointer node = app.view() ? app.view()->nodeById(id) : NodePointer();
    return node ? qobject_cast<T *>(node->widget()) : nullptr;
}

// Whether the application's runtime received the text since message from.
bool received(QAApp &app, const QByteArray &text, qsizetype from = 0)
{
    const auto &all = app.peer->received();
    for (qsizetype k = from; k < all.size(); ++k)
        if (all.at(k).data.contains(text))
            return true;
    return false;
}

// The remote control's runtime got the action event of that menu action.
bool heard(QAApp &remote, int actionId, qsizetype from)
{
    return received(remote, "{ActionEvent 0{{idRef \"" + QByteArray::number(actionId) + "\"}}}",
                    from);
}

// The runtime of the remote control enters its menu again, as after each
// action: the next notification may come.
void menuAgain(QAApp &remote)
{
    remote.order("{un 20 {{active \"0\"}}}{un 20 {{active \"1\"}}}");
}

// The order number the application's last event went out with ("event _om N").
int lastOrderNumber(QAApp &app)
{
    for (qsizetype k = app.peer->received().size() - 1; k >= 0; --k) {
        const QByteArray &data = app.peer->received().at(k).data;
        if (data.startsWith("event _om ") && data.contains("ActionEvent"))
            return data.mid(10, data.indexOf('{') - 10).toInt();
    }
    return -1;
}

// All fields the recorder holds, read ten at a time.
QStringList readRecording(QAApp &remote)
{
    QStringList fields;
    for (int round = 0; round < 20; ++round) {
        const QByteArray answer = remote.qa("rc_getrecorderinfo");
        static const QRegularExpression value(
            QStringLiteral("\\{value \"((?:[^\"\\\\]|\\\\.)*)\"\\}"));
        auto it = value.globalMatch(QString::fromUtf8(answer));
        if (!it.hasNext())
            break;
        const int total = it.next().captured(1).toInt();
        if (total == 0)
            break;
        while (it.hasNext()) {
            QString field = it.next().captured(1);
            static const QRegularExpression escape(QStringLiteral("\\\\(.)"));
            fields << field.replace(escape, QStringLiteral("\\1"));
        }
    }
    return fields;
}

} // namespace

class TestQARemote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void wrongCounts_data();
    void wrongCounts();
    void treesOfOtherApplications_data();
    void treesOfOtherApplications();
    void procIdsChooseTheView();
    void notificationsOneAtATime();
    void applicationEndAndTerminate();
    void withoutNotificationActions();
    void logFileReadyAfterReplay();
    void recordingHoldsOrdersBack();
    void recorderReadTenAtATime();
    void recordKinds();
    void clientKeysRecordedByName_data();
    void clientKeysRecordedByName();
    void heldKeysRecordedOnce();
    void menuMnemonicRecordedAsKeyAndAction();
    void recorderGoesWithItsModule();
    void checkLineMenuOnlyWhileRecording();

private:
    QAApp *start(std::unique_ptr<QAApp> &slot, const QString &procId, const QByteArray &tree,
                 int awaited);

    MonitorConnectionHost m_host;
    std::unique_ptr<QAApp> m_remote;
    std::unique_ptr<QAApp> m_aut1;
    std::unique_ptr<QAApp> m_aut2;
    QTemporaryDir m_dir;
};

void TestQARemote::initTestCase()
{
    CFEAui::install();
    const int port = freeLoopbackPort();
    QVERIFY(port != 0);
    QVERIFY(Monitor::instance().startListening(port, false, false));
    MessageBoxManager::instance()->setAnswerer(
        [](const MessageBoxManager::Request &) { return QMessageBox::Yes; });
    QVERIFY(m_dir.isValid());
}

void TestQARemote::cleanup()
{
    m_aut2.reset();
    m_aut1.reset();
    m_remote.reset();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    Monitor::instance().setLogTimeout(-1);
}

QAApp *TestQARemote::start(std::unique_ptr<QAApp> &slot, const QString &procId,
                           const QByteArray &tree, int awaited)
{
    slot = std::make_unique<QAApp>(quint16(Monitor::instance().port()), procId, tree, awaited);
    if (!slot->fe)
        return nullptr;
    slot->answersAmidEvents = true;
    const NodePointer window = slot->view()->nodeById(1);
    if (!waitUntil([&] { return window->widget() && window->widget()->isVisible(); }, 5000))
        return nullptr;
    slot->events();
    return slot.get();
}

void TestQARemote::wrongCounts_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<int>("params");
    QTest::addColumn<QByteArray>("expected");
    const QList<std::pair<QByteArray, int>> wrong = {{"rc_getinfo", 0},
                                                     {"rc_getinfo", 2},
                                                     {"setprocid", 0},
                                                     {"setprocid", 2},
                                                     {"raiseprocid", 0},
                                                     {"raiseprocid", 2},
                                                     {"playlogfile", 0},
                                                     {"playlogfile", 2},
                                                     {"terminateprocid", 0},
                                                     {"terminateprocid", 2},
                                                     {"rc_record", 0},
                                                     {"rc_record", 2},
                                                     {"rc_recordcontinueaut", 1},
                                                     {"rc_recordcontinueaut", 3}};
    for (const auto &[function, params] : wrong)
        QTest::addRow("%s with %d", function.constData(), params)
            << function << params << statusReply(-3);
    // The three operations that read more than the node: exactly their count.
    QTest::newRow("getAttr with 3") << QByteArray("rc_getinfo:getAttr") << 3 << statusReply(-3);
    QTest::newRow("getAttr with 5") << QByteArray("rc_getinfo:getAttr") << 5 << statusReply(-3);
    QTest::newRow("attrExists with 5")
        << QByteArray("rc_getinfo:attrExists") << 5 << statusReply(-3);
    QTest::newRow("findNode with 5") << QByteArray("rc_getinfo:findNode") << 5 << statusReply(-3);
    QTest::newRow("findNode with 7") << QByteArray("rc_getinfo:findNode") << 7 << statusReply(-3);
    // Calls that read nothing take any count.
    QTest::newRow("getprocidlist with 2")
        << QByteArray("getprocidlist") << 2 << qaReply({qaString(1, "remote")});
    QTest::newRow("rc_notifyremote with 1") << QByteArray("rc_notifyremote") << 1 << statusReply(0);
    QTest::newRow("rc_getnotifyprocid with 3")
        << QByteArray("rc_getnotifyprocid") << 3 << notification("", "");
    QTest::newRow("rc_getrecorderinfo with 1")
        << QByteArray("rc_getrecorderinfo") << 1 << recorderInfo(0, {});
}

void TestQARemote::wrongCounts()
{
    QFETCH(QByteArray, function);
    QFETCH(int, params);
    QFETCH(QByteArray, expected);
    QAApp *remote = start(m_remote, QStringLiteral("remote"), remoteTree, 24);
    QVERIFY(remote);
    QList<Param> list;
    const QList<QByteArray> parts = function.split(':');
    for (int k = 0; k < params; ++k)
        list << str(k == 0 && parts.size() > 1 ? QString::fromLatin1(parts.at(1))
                                               : QStringLiteral("0"));
    QCOMPARE(remote->qa(parts.first(), list), expected);
    // Nothing was changed: no recording runs.
    QVERIFY(!QA::currentRecorder());
}

void TestQARemote::treesOfOtherApplications_data()
{
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QByteArray>("expected");
    const auto row = [](const char *name, const QStringList &params, const QByteArray &result) {
        QTest::newRow(name) << params << result;
    };
    row("getAttr", {"getAttr", "aut1", "3", "colName"}, "cust");
    row("getAttr of an undeclared name", {"getAttr", "aut1", "3", "nosuch"}, "");
    row("getParent", {"getParent", "aut1", "4"}, "3");
    row("getParent of the root", {"getParent", "aut1", "0"}, "-1");
    row("getTagName", {"getTagName", "aut1", "13", "extra"}, "Edit");
    row("getChildren", {"getChildren", "aut1", "31"}, "3 12 5 11");
    row("getChildren of a leaf", {"getChildren", "aut1", "4"}, "");
    row("findNode by tag", {"findNode", "aut1", "0", "Edit", "", ""}, "4");
    row("findNode by attribute", {"findNode", "aut1", "0", "FormField", "colName", "pw"}, "12");
    row("findNode of the start node", {"findNode", "aut1", "3", "FormField", "", ""}, "3");
    row("findNode without match", {"findNode", "aut1", "0", "FormField", "colName", "PW"}, "-1");
    row("findNode value must be set", {"findNode", "aut1", "0", "Edit", "isPassword", "1"}, "13");
    row("attrExists declared", {"attrExists", "aut1", "4", "isPassword"}, "1");
    row("attrExists not a name", {"attrExists", "aut1", "4", "colour"}, "0");
    // What the runtime sends under an undeclared name is no attribute.
    row("getAttr of an undeclared name sent", {"getAttr", "aut1", "3", "zzMark"}, "");
    row("attrExists of an undeclared name sent", {"attrExists", "aut1", "3", "zzMark"}, "0");
    row("findNode by an undeclared name sent",
        {"findNode", "aut1", "0", "FormField", "zzMark", "m1"}, "-1");
    row("other operation", {"getSiblings", "aut1", "4"}, "");
    row("unknown procId", {"getTagName", "ghost", "4"}, "");
    row("unknown node", {"getTagName", "aut1", "999"}, "");
    row("case of the operation", {"gettagname", "aut1", "4"}, "");
}

void TestQARemote::treesOfOtherApplications()
{
    QFETCH(QStringList, params);
    QFETCH(QByteArray, expected);
    QAApp *remote = start(m_remote, QStringLiteral("remote"), remoteTree, 24);
    QVERIFY(start(m_aut1, QStringLiteral("aut1"), autTree, 11));
    QVERIFY(remote);
    QList<Param> list;
    for (int k = 0; k < params.size(); ++k)
        list << (k == 2 ? num(params.at(k).toInt()) : str(params.at(k)));
    QCOMPARE(remote->qa("rc_getinfo", list), qaReply({qaString(1, expected)}));
}

// setprocid chooses the View the other calls work on; unknown procIds leave
// the choice, the empty one goes back to the own View.
void TestQARemote::procIdsChooseTheView()
{
    QAApp *remote = start(m_remote, QStringLiteral("remote"), remoteTree, 24);
    QAApp *aut = start(m_aut1, QStringLiteral("aut1"), autTree, 11);
    QVERIFY(remote && aut);
    const QByteArray onTarget = qaReply({qaString(1, "a"), qaInteger(2, 0)});
    const QByteArray onOwn = qaReply({qaString(1, ""), qaInteger(2, -1)});
    const QList<Param> editText{str("id"), str("3"), str("text")};
    QCOMPARE(remote->qa("getattribute", editText), onOwn);
    QCOMPARE(remote->qa("setprocid", {str("aut1")}), qaReply({qaInteger(1, 1)}));
    QCOMPARE(remote->qa("getattribute", editText), onTarget);
    QCOMPARE(remote->qa("setprocid", {str("ghost")}), qaReply({qaInteger(1, 0)}));
    QCOMPARE(remote->qa("getattribute", editText), onTarget);
    QCOMPARE(qaOf(*remote)->remoteControlTarget(), QStringLiteral("aut1"));
    QCOMPARE(remote->qa("setprocid", {str("")}), qaReply({qaInteger(1, 1)}));
    QCOMPARE(remote->qa("getattribute", editText), onOwn);
    QCOMPARE(remote->qa("geterrors"), qaReply({qaString(1, "")}));
    // raiseprocid answers 0 whether or not there is such an application.
    QCOMPARE(remote->qa("raiseprocid", {str("aut1")}), statusReply(0));
    QTRY_COMPARE(QApplication::activeWindow(), nodeWidget<QWidget>(*aut, 1)->window());
    QCOMPARE(remote->qa("raiseprocid", {str("ghost")}), statusReply(0));
    // The list of procIds, in any order.
    const QByteArray list = remote->qa("getprocidlist");
    QVERIFY(list == qaReply({qaString(1, "remote aut1")}) ||
            list == qaReply({qaString(1, "aut1 remote")}));
}

// Notifications reach the remote control one at a time as its actions; two
// commands of one application are fetched one after the other.
void TestQARemote::notificationsOneAtATime()
{
    QAApp *remote = start(m_remote, QStringLiteral("remote"), remoteTree, 24);
    QAApp *aut = start(m_aut1, QStringLiteral("aut1"), autTree, 11);
    QVERIFY(remote && aut);
    QCOMPARE(remote->qa("rc_getnotifyprocid"), notification("", ""));
    QCOMPARE(remote->qa("rc_notifyremote"), statusReply(0));
    const qsizetype before = remote->peer->received().size();

    // Two orders of the application; the second one's answer leaves it
    // waiting in its dialog, which the remote control hears of.
    auto *button = nodeWidget<QPushButton>(*aut, 11);
    QVERIFY(button);
    const QByteArray save = "{ActionEvent 0{{idRef \"11\"}}}";
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(received(*aut, save));
    const int first = lastOrderNumber(*aut) + 1;
    const qsizetype seen = aut->peer->received().size();
    aut->events();
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(received(*aut, save, seen));
    const int second = lastOrderNumber(*aut) + 1;
    aut->events();
    QTRY_VERIFY_WITH_TIMEOUT(heard(*remote, 21, before), 10000);
    remote->events();

    QCOMPARE(remote->qa("rc_getnotifyprocid"),
             notification("aut1", "qa_remote_notify", escaped(QString::fromLatin1(save)), first));
    // The next one waits for the menu to be active again.
    const qsizetype again = remote->peer->received().size();
    menuAgain(*remote);
    QTRY_VERIFY(heard(*remote, 21, again));
    remote->events();
    QCOMPARE(remote->qa("rc_getnotifyprocid"),
             notification("aut1", "qa_remote_notify", escaped(QString::fromLatin1(save)), second));
    // Fetched without a delivery, taking the head of the queue.
    QByteArray next = remote->qa("rc_getnotifyprocid", {num(1)});
    while (next == notification("aut1", "qa_remote_notify"))
        next = remote->qa("rc_getnotifyprocid", {num(1)});
    QCOMPARE(next, notification("", ""));
}

// An application's end takes its notifications and commands with it and is
// announced; terminateprocid ends others, never the remote control itself.
void TestQARemote::applicationEndAndTerminate()
{
    QAApp *remote = start(m_remote, QStringLiteral("remote"), remoteTree, 24);
    QAApp *aut1 = start(m_aut1, QStringLiteral("aut1"), autTree, 11);
    QAApp *aut2 = start(m_aut2, QStringLiteral("aut2"), autTree, 11);
    QVERIFY(remote && aut1 && aut2);
    QCOMPARE(remote->qa("rc_notifyremote"), statusReply(0));
    QCOMPARE(remote->qa("terminateprocid", {str("remote")}), qaReply({qaInteger(1, 0)}));
    QCOMPARE(remote->qa("terminateprocid", {str("ghost")}), qaReply({qaInteger(1, 0)}));
    QVERIFY(std::none_of(remote->peer->received().cbegin(), remote->peer->received().cend(),
                         [](const RuntimePeer::Message &m) { return m.type == 4; }));
    QCOMPARE(remote->qa("setprocid", {str("aut2")}), qaReply({qaInteger(1, 1)}));

    // A command of aut2 waits for the remote control when aut2 ends.
    QTest::mouseClick(nodeWidget<QPushButton>(*aut2, 11), Qt::LeftButton);
    QTRY_VERIFY(received(*aut2, "{ActionEvent 0{{idRef \"11\"}}}"));
    const qsizetype before = remote->peer->received().size();
    QCOMPARE(remote->qa("terminateprocid", {str("aut2")}), qaReply({qaInteger(1, 1)}));
    QCOMPARE(qaOf(*remote)->remoteControlTarget(), QString());
    // Told to close (an encapsulated message of kind 4), the runtime goes.
    QTRY_VERIFY(std::any_of(aut2->peer->received().cbegin(), aut2->peer->received().cend(),
                            [](const RuntimePeer::Message &m) { return m.type == 4; }));
    QSignalSpy removed(&Monitor::instance(), &Monitor::connectionRemoved);
    aut2->peer->close();
    QVERIFY(removed.wait(10000));
    menuAgain(*remote);
    QTRY_VERIFY_WITH_TIMEOUT(heard(*remote, 24, before), 10000);
    remote->events();
    QCOMPARE(remote->qa("rc_getnotifyprocid"), notification("aut2", "qa_remote_exit"));
    const QByteArray list = remote->qa("getprocidlist");
    QVERIFY2(list == qaReply({qaString(1, "remote aut1")}) ||
                 list == qaReply({qaString(1, "aut1 remote")}),
             list.constData());
    m_aut2.reset();
}

// Without the action of a kind the remote control cannot hear it: a QA
// error, and the notification is dropped.
void TestQARemote::withoutNotificationActions()
{
    QAApp *remote = start(m_remote, QStringLiteral("bare"), bareRemoteTree, 21);
    QVERIFY(remote);
    QCOMPARE(remote->qa("rc_notifyremote"), statusReply(0));
    // One step, whose application never said hello: the replay ends at once.
    const QString file = m_dir.filePath(QStringLiteral("short.log"));
    QFile log(file);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("LOGVERSION=2\n3:COMMENT:0:NEW\n3:KRT:0:om 1 {}\n");
    log.close();
    QCOMPARE(remote->qa("playlogfile", {str(file)}), qaReply({qaInteger(1, 1)}));
    QTRY_VERIFY_WITH_TIMEOUT(!qaOf(*remote)->collectedErrors().isEmpty(), 10000);
    QCOMPARE(remote->qa("geterrors"),
             qaReply({qaString(1, "event qa_logfile_ready not active in the remote control app")}));
    QCOMPARE(remote->qa("rc_getnotifyprocid", {num(1)}), notification("", ""));
}

// The end of a replay reaches the remote control 600 ms later.
void TestQARemote::logFileReadyAfterReplay()
{
    QAApp *remote = start(m_remote, QStringLiteral("remote"), remoteTree, 24);
    QVERIFY(remote);
    QCOMPARE(remote->qa("rc_notifyremote"), statusReply(0));
    QCOMPARE(remote->qa("playlogfile", {str(m_dir.filePath(QStringLiteral("none.log")))}),
             qaReply({qaInteger(1, 0)}));
    const QString file = m_dir.filePath(QStringLiteral("session.log"));
    QFile log(file);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("3:COMMENT:NEW\n"
              "3:KRT:meta Connection {{runtimeVersion \"3.20.05\"}}\n"
              "3:KRT:om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {}}}\n"
              "3:COMMENT:end of connection\n");
    log.close();
    // Timed from the stop itself, not from when the test saw it.
    QElapsedTimer sinceStop;
    QObject context;
    connect(&Monitor::instance(), &Monitor::loggingStopped, &context, [&sinceStop] {
        if (!sinceStop.isValid())
            sinceStop.start();
    });
    const qsizetype before = remote->peer->received().size();
    QCOMPARE(remote->qa("playlogfile", {str(file)}), qaReply({qaInteger(1, 1)}));
    QCOMPARE(Monitor::instance().logTimeout(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(sinceStop.isValid(), 10000);
    // The replayed application ended first: its exit comes first.
    QTRY_VERIFY_WITH_TIMEOUT(heard(*remote, 24, before), 10000);
    remote->events();
    QVERIFY(remote->qa("rc_getnotifyprocid").contains("qa_remote_exit"));
    const qsizetype again = remote->peer->received().size();
    menuAgain(*remote);
    QTRY_VERIFY_WITH_TIMEOUT(heard(*remote, 23, again), 10000);
    // A coarse timer may fire up to 5 % early.
    QVERIFY2(sinceStop.elapsed() >= 570, QByteArray::number(sinceStop.elapsed()));
    remote->events();
    QCOMPARE(remote->qa("rc_getnotifyprocid"),
             notification("qa_logfile_ready:0", "qa_logfile_ready"));
}

// While a recording runs the other applications' orders wait for
// rc_recordcontinueaut; only the same text lets one go.
void TestQARemote::recordingHoldsOrdersBack()
{
    QAApp *remote = start(m_remote, QStringLiteral("remote"), remoteTree, 24);
    QAApp *aut = start(m_aut1, QStringLiteral("aut1"), autTree, 11);
    QVERIFY(remote && aut);
    QCOMPARE(aut->qa("startqa"), statusReply(0));
    aut->events();
    QCOMPARE(remote->qa("rc_notifyremote"), statusReply(0));
    QCOMPARE(remote->qa("rc_record", {num(1)}), statusReply(0));
    QCOMPARE(QA::currentRecorder(), qaOf(*remote));
    QVERIFY(qaRecordingFlag());

    const QByteArray save = "{ActionEvent 0{{idRef \"11\"}}}";
    const qsizetype autSeen = aut->peer->received().size();
    qsizetype before = remote->peer->received().size();
    QTest::mouseClick(nodeWidget<QPushButton>(*aut, 11), Qt::LeftButton);
    QTRY_VERIFY(!aut->fe->heldQAOrder().isNull());
    menuAgain(*remote);
    QTRY_VERIFY_WITH_TIMEOUT(heard(*remote, 22, before), 10000);
    QVERIFY(!received(*aut, save, autSeen));
    QCOMPARE(aut->fe->heldQAOrder(), QString::fromLatin1(save));
    remote->events();
    const QByteArray fetched = remote->qa("rc_getnotifyprocid");
    QVERIFY2(fetched.startsWith(qaReply({qaString(1, "aut1"), qaString(2, "qa_remote_recordcmd"),
                                         qaString(3, escaped(QString::fromLatin1(save)))})
                                    .chopped(3)),
             fetched.constData());

    // Another text drops the held order with a QA error.
    const QString other = QStringLiteral("{ActionEvent 0{{idRef \"10\"}}}");
    QCOMPARE(remote->qa("rc_recordcontinueaut", {str("aut1"), str(other)}),
             qaReply({qaInteger(1, 0)}));
    QTRY_VERIFY(!qaOf(*remote)->collectedErrors().isEmpty());
    QCOMPARE(
        remote->qa("geterrors"),
        qaReply({qaString(
            1, escaped(QStringLiteral("CFEAui::qaContinue: no such command:\"%1\"").arg(other)))}));
    QCOMPARE(remote->qa("rc_recordcontinueaut", {str("aut1"), str(QString::fromLatin1(save))}),
             qaReply({qaInteger(1, 0)}));
    QCOMPARE(remote->qa("rc_recordcontinueaut", {str("ghost"), str(QString::fromLatin1(save))}),
             qaReply({qaInteger(1, 0)}));
    (void)remote->qa("geterrors");

    // The next order goes on under its own text, once the runtime spoke.
    aut->order("{un 0 {{runtimeStatus \"interactive\"}}}");
    before = remote->peer->received().size();
    QTest::mouseClick(nodeWidget<QPushButton>(*aut, 11), Qt::LeftButton);
    QTRY_VERIFY(!aut->fe->heldQAOrder().isNull());
    QCOMPARE(remote->qa("rc_recordcontinueaut", {str("aut1"), str(QString::fromLatin1(save))}),
             qaReply({qaInteger(1, 1)}));
    QTRY_VERIFY(received(*aut, save, autSeen));
    QCOMPARE(remote->qa("rc_record", {num(0)}), statusReply(0));
    QVERIFY(!QA::currentRecorder());
    QVERIFY(!qaRecordingFlag());
}

// 23 fields are read as 23 and ten, 13 and ten, 3 and three, then 0.
void TestQARemote::recorderReadTenAtATime()
{
    QAApp *remote = start(m_remote, QStringLiteral("remote"), remoteTree, 24);
    QAApp *aut = start(m_aut1, QStringLiteral("aut1"), autTree, 11);
    QVERIFY(remote && aut);
    QCOMPARE(remote->qa("rc_record", {num(1)}), statusReply(0));
    View *view = aut->view();
    QA::recordKey(view, QStringLiteral("k"));
    QA::recordAction(view, view->nodeById(10), view->nodeById(11), QString());
    QA::recordConfig(view, view->nodeById(3), {QStringLiteral("value"), QStringLiteral("v")});
    QA::recordKey(view, QStringLiteral("m"));
    // The recorder's own View records nothing.
    QA::recordKey(remote->view(), QStringLiteral("own"));
    QCOMPARE(
        remote->qa("rc_getrecorderinfo"),
        recorderInfo(23, {"KEY", "2", "aut1", "k", "ACTION", "7", "aut1", "10", "save", "Action"}));
    QCOMPARE(remote->qa("rc_getrecorderinfo"),
             recorderInfo(
                 13, {"11", "Button", "NULL", "CONFIG", "4", "aut1", "3", "value", "v", "KEY"}));
    QCOMPARE(remote->qa("rc_getrecorderinfo"), recorderInfo(3, {"2", "aut1", "m"}));
    QCOMPARE(remote->qa("rc_getrecorderinfo"), recorderInfo(0, {}));
    // Ending the recording empties what is left.
    QA::recordKey(view, QStringLiteral("z"));
    QCOMPARE(remote->qa("rc_record", {num(0)}), statusReply(0));
    QA::recordKey(view, QStringLiteral("lost"));
    QCOMPARE(remote->qa("rc_getrecorderinfo"), recorderInfo(0, {}));
}

// What the user does in the application under test, as the recorder writes
// it: typed keys (a password field's as one mask), values sent (a
// password's masked as in the trace), actions by button and by key, and the
// keys typed in an open combo-box list.
void TestQARemote::recordKinds()
{
    QAApp *remote = start(m_remote, QStringLiteral("remote"), remoteTree, 24);
    QAApp *aut = start(m_aut1, QStringLiteral("aut1"), autTree, 11);
    QVERIFY(remote && aut);
    QCOMPARE(remote->qa("rc_record", {num(1)}), statusReply(0));
    auto *edit = nodeWidget<QLineEdit>(*aut, 3);
    auto *password = nodeWidget<QLineEdit>(*aut, 12);
    QVERIFY(edit && password);
    edit->window()->activateWindow();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // Typed once the window is shown, not held back meanwhile.
    QTRY_VERIFY(!aut->view()->showScheduler()->isBusy());
    QTest::keyClicks(edit, QStringLiteral("bc"));
    QCOMPARE(readRecording(*remote),
             QStringList({"KEY", "2", "aut1", "b", "KEY", "2", "aut1", "c"}));

    // The action by key: first the key's record, then the event's.
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!aut->fe->heldQAOrder().isNull());
    const QStringList sent = readRecording(*remote);
    QCOMPARE(sent.mid(0, 9), QStringList({"ACTION", "7", "aut1", "-1", "NULL", "NULL", "-1", "NULL",
                                          "CONTROL-S-"}));
    // The batch sent: its values (typed at the start of the field), then
    // its action, which no key name reached.
    QCOMPARE(sent.mid(9),
             QStringList({"CONFIG", "8", "aut1", "3", "value", "bca", "cursor", "2", "cursor2", "2",
                          "ACTION", "7", "aut1", "10", "save", "Action", "-1", "NULL", "NULL"}));
    const QString held = aut->fe->heldQAOrder();
    QCOMPARE(remote->qa("rc_recordcontinueaut", {str("aut1"), str(held)}),
             qaReply({qaInteger(1, 1)}));
    aut->events();

    // A password field: one mask for its typing, the mask for its value.
    aut->order("{un 0 {{focus \"12\"}}}");
    QTRY_VERIFY(password->hasFocus());
    QTRY_COMPARE(aut->view()->currentNode(), aut->view()->nodeById(12));
    QTest::keyClicks(password, QStringLiteral("xyz"));
    QCOMPARE(readRecording(*remote), QStringList({"KEY", "2", "aut1", "********"}));
    QTest::mouseClick(nodeWidget<QPushButton>(*aut, 11), Qt::LeftButton);
    QTRY_VERIFY(!aut->fe->heldQAOrder().isNull());
    const QStringList secret = readRecording(*remote);
    QVERIFY2(!secret.join(QLatin1Char(' ')).contains(QLatin1String("xyz")),
             qPrintable(secret.join(QLatin1Char(' '))));
    QCOMPARE(secret.mid(secret.indexOf(QStringLiteral("CONFIG")), 6),
             QStringList({"CONFIG", "8", "aut1", "12", "value", "********"}));
    QCOMPARE(secret.mid(secret.indexOf(QStringLiteral("ACTION")), 9),
             QStringList({"ACTION", "7", "aut1", "11", "save", "Button", "11", "Button", "NULL"}));
    // The remote control continues the order under the text it heard of.
    const QString heldText = aut->fe->heldQAOrder();
    QVERIFY(heldText.contains(QLatin1String("xyz")));
    QString masked = heldText;
    masked.replace(QRegularExpression(QStringLiteral("\\{ value \"[^\"]*\"\\}")),
                   QStringLiteral("{ value \"********\"}"));
    QVERIFY(!masked.contains(QLatin1String("xyz")));
    QCOMPARE(remote->qa("rc_recordcontinueaut", {str("aut1"), str(masked)}),
             qaReply({qaInteger(1, 1)}));
    QTRY_VERIFY(received(*aut, "xyz"));
    aut->events();

    // Keys typed in the open list of a combo box, by their protocol names.
    auto *combo = nodeWidget<QComboBox>(*aut, 5);
    QVERIFY(combo);
    aut->order("{un 0 {{focus \"5\"}}}");
    QTRY_VERIFY(combo->hasFocus());
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_W);
    combo->hidePopup();
    QCOMPARE(readRecording(*remote), QStringList({"KEY", "2", "aut1", "W-"}));
}

// Keys the client handles itself (insert mode, context menu, the keypad's
// decimal key, hard copies, the start menu) are recorded as actions without
// nodes under their protocol names; a hard-copy key has no name yet when it
// is handled. The action the user clicks next is recorded as its own.
void TestQARemote::clientKeysRecordedByName_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("after"); // records that follow

    const int none = Qt::NoModifier;
    const QStringList nothing;
    QTest::newRow("Insert") << int(Qt::Key_Insert) << none << "INSERT-" << nothing;
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << "F10-SHIFT-"
                               << nothing;
    // The separator it stands for is typed as a key of its own.
    const QStringList comma{"KEY", "2", "keys", ","};
    QTest::newRow("keypad decimal point")
        << int(Qt::Key_Period) << int(Qt::KeypadModifier) << ".-" << comma;
    QTest::newRow("keypad decimal comma")
        << int(Qt::Key_Comma) << int(Qt::KeypadModifier) << ",-" << comma;
    QTest::newRow("Alt+Shift+Print")
        << int(Qt::Key_Print) << int(Qt::AltModifier | Qt::ShiftModifier) << QString() << nothing;
    QTest::newRow("Shift+Control+P")
        << int(Qt::Key_P) << int(Qt::ShiftModifier | Qt::ControlModifier) << QString() << nothing;
    QTest::newRow("start-menu key")
        << int(Qt::Key_F12) << int(Qt::ControlModifier | Qt::ShiftModifier) << "CONTROL-F12-SHIFT-"
        << nothing;
}

void TestQARemote::clientKeysRecordedByName()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, name);
    QFETCH(QStringList, after);

    // A hard copy is not printed: its dialog would wait for an answer.
    HardCopier::instance()->setDialogAnswerer([](QPrinter &) { return false; });
    QAApp *remote = start(m_remote, QStringLiteral("remote"), remoteTree, 24);
    QAApp *aut = start(m_aut1, QStringLiteral("keys"), keysTree, 11);
    QVERIFY(remote && aut);
    auto *edit = nodeWidget<QLineEdit>(*aut, 3);
    QVERIFY(edit);
    edit->window()->activateWindow();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTRY_COMPARE(aut->view()->currentNode(), aut->view()->nodeById(3));
    // Keys wait while the window is being shown.
    QTRY_VERIFY(aut->view()->focusPlaced() && !aut->view()->showScheduler()->isBusy());
    // The context menu is asked for, not opened with a loop of its own.
    struct Menus : QObject
    {
        bool eventFilter(QObject *, QEvent *event) override
        {
            return event->type() == QEvent::ContextMenu && ++asked;
        }
        int asked = 0;
    } menus;
    edit->installEventFilter(&menus);
    QCOMPARE(remote->qa("rc_record", {num(1)}), statusReply(0));
    const bool insertMode = aut->view()->insertMode();

    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (!after.isEmpty())
        QTRY_COMPARE(edit->text(), QStringLiteral(","));
    QCOMPARE(readRecording(*remote), keyAction(QStringLiteral("keys"), name) + after);
    if (key == Qt::Key_Insert)
        QCOMPARE(aut->view()->insertMode(), !insertMode);
    if (key == Qt::Key_F10)
        QTRY_COMPARE(menus.asked, 1);

    // The name went with the key's own record.
    QTest::mouseClick(nodeWidget<QPushButton>(*aut, 11), Qt::LeftButton);
    QTRY_VERIFY(!aut->fe->heldQAOrder().isNull());
    const QStringList clicked = readRecording(*remote);
    QCOMPARE(clicked.mid(clicked.indexOf(QStringLiteral("ACTION")), 9),
             QStringList({"ACTION", "7", "keys", "11", "save", "Button", "11", "Button", "NULL"}));
}

// A key held back while the runtime is busy is recorded once, when it is
// typed, the way the client took it then; its replay adds nothing.
void TestQARemote::heldKeysRecordedOnce()
{
    QAApp *remote = start(m_remote, QStringLiteral("remote"), remoteTree, 24);
    QAApp *aut = start(m_aut1, QStringLiteral("keys"), keysTree, 11);
    QVERIFY(remote && aut);
    auto *edit = nodeWidget<QLineEdit>(*aut, 3);
    QVERIFY(edit);
    edit->window()->activateWindow();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTRY_VERIFY(aut->view()->focusPlaced() && !aut->view()->showScheduler()->isBusy());
    QCOMPARE(remote->qa("rc_record", {num(1)}), statusReply(0));
    const bool insertMode = aut->view()->insertMode();

    aut->order("{un 0 {{runtimeStatus \"processing\"}}}");
    QTRY_VERIFY(aut->view()->isProcessing());
    QTest::keyClick(edit, Qt::Key_Insert);
    QTest::keyClick(edit, Qt::Key_X);
    ControllerUI *queue = aut->view()->controllerUI();
    QCOMPARE(queue->storedKeyCount(), 2);
    QCOMPARE(aut->view()->insertMode(), insertMode);
    QCOMPARE(readRecording(*remote), keyAction(QStringLiteral("keys"), QStringLiteral("INSERT-")) +
                                         keyAction(QStringLiteral("keys"), QStringLiteral("X-")));

    aut->order("{un 0 {{runtimeStatus \"interactive\"}}}");
    QTRY_COMPARE(queue->storedKeyCount(), 0);
    QTRY_COMPARE(edit->text(), QStringLiteral("x"));
    QCOMPARE(aut->view()->insertMode(), !insertMode);
    QCOMPARE(readRecording(*remote), QStringList());
}

// A letter that picks a choice of the current menu is a typed key, and the
// choice it picks is recorded as that action, not as the letter's.
void TestQARemote::menuMnemonicRecordedAsKeyAndAction()
{
    const QByteArray menuTree =
        "om 1 {{an 0 UserInterface 0 {{name \"m\"}{runtimeStatus \"interactive\"}"
        "{focus \"21\"}} {{Window 1 {{name \"w\"}} {{Menu 20 {{active \"1\"}} {"
        "{MenuAction 21 {{name \"open\"}{text \"Open\"}{active \"1\"}} {}}"
        "{MenuAction 22 {{name \"close\"}{text \"Close\"}{active \"1\"}} {}}}}}}}}}\n";
    QAApp *remote = start(m_remote, QStringLiteral("remote"), remoteTree, 24);
    QAApp *aut = start(m_aut1, QStringLiteral("menu"), menuTree, 22);
    QVERIFY(remote && aut);
    QTRY_COMPARE(aut->view()->currentNode(), aut->view()->nodeById(21));
    QWidget *open = aut->view()->nodeById(21)->widget();
    QVERIFY(open);
    open->window()->activateWindow();
    QTRY_VERIFY(open->hasFocus() && aut->view()->focusPlaced() &&
                !aut->view()->showScheduler()->isBusy());
    // The key reaches the window while the current choice's own button has
    // not the focus.
    open->clearFocus();
    QVERIFY(!QApplication::focusWidget());
    QCOMPARE(remote->qa("rc_record", {num(1)}), statusReply(0));
    QTest::keyClick(aut->view()->userInterfaceNode()->widget(), Qt::Key_C);
    QTRY_VERIFY(!aut->fe->heldQAOrder().isNull());
    QVERIFY2(aut->fe->heldQAOrder().contains(QLatin1String("{ActionEvent 0{{idRef \"22\"}}}")),
             qPrintable(aut->fe->heldQAOrder()));
    const QStringList recorded = readRecording(*remote);
    QCOMPARE(recorded.mid(0, 4), QStringList({"KEY", "2", "menu", "c"}));
    QCOMPARE(recorded.mid(recorded.indexOf(QStringLiteral("ACTION")), 9),
             QStringList(
                 {"ACTION", "7", "menu", "22", "close", "MenuAction", "22", "MenuAction", "NULL"}));
}

// Destroying the recording module ends the recording: nothing points to
// it, and the other applications' orders go straight out again.
void TestQARemote::recorderGoesWithItsModule()
{
    QAApp *remote = start(m_remote, QStringLiteral("remote"), remoteTree, 24);
    QAApp *aut = start(m_aut1, QStringLiteral("aut1"), autTree, 11);
    QVERIFY(remote && aut);
    QCOMPARE(remote->qa("rc_record", {num(1)}), statusReply(0));
    QVERIFY(CFEAui::currentQAModule());
    m_remote.reset();
    QTRY_VERIFY(CFEAui::frontEnds().size() == 1);
    QVERIFY(!QA::currentRecorder());
    QVERIFY(!CFEAui::currentQAModule());
    QVERIFY(!qaRecordingFlag());
    QA::recordKey(aut->view(), QStringLiteral("k"));
    const qsizetype seen = aut->peer->received().size();
    QTest::mouseClick(nodeWidget<QPushButton>(*aut, 11), Qt::LeftButton);
    QTRY_VERIFY(received(*aut, "{ActionEvent 0{{idRef \"11\"}}}", seen));
}

// The debug tree's attribute menu offers check lines only while a
// recording runs; the chosen one is recorded and announced.
void TestQARemote::checkLineMenuOnlyWhileRecording()
{
    QAApp *remote = start(m_remote, QStringLiteral("remote"), remoteTree, 24);
    QAApp *aut = start(m_aut1, QStringLiteral("aut1"), autTree, 11);
    QVERIFY(remote && aut);
    QCOMPARE(remote->qa("rc_notifyremote"), statusReply(0));
    ModelTreeViewer viewer(aut->view());
    viewer.show();
    viewer.selectNode(3);
    QTRY_COMPARE(viewer.selectedNode(), aut->view()->nodeById(3));
    QTableView *table = viewer.attributes();
    QModelIndex colName;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        if (table->model()->index(row, 0).data().toString() == QLatin1String("colName"))
            colName = table->model()->index(row, 0);
    QVERIFY(colName.isValid());
    table->setCurrentIndex(colName);
    const auto openMenu = [table] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                table->viewport()->mapToGlobal(QPoint(5, 5)));
        return QCoreApplication::sendEvent(table, &event);
    };

    // No recording: the event is taken and no menu opens.
    int menus = 0;
    QTimer watch;
    QStringList entries;
    QString pick;
    connect(&watch, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        ++menus;
        entries.clear();
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            entries << action->text();
            if (action->text() == pick)
                chosen = action;
        }
        if (chosen)
            chosen->trigger();
        menu->close();
    });
    watch.start(10);
    QVERIFY(openMenu());
    QCOMPARE(menus, 0);

    QCOMPARE(remote->qa("rc_record", {num(1)}), statusReply(0));
    const QString line =
        QStringLiteral("CALL qa_checkOmAttrOfField(\"cust\",\"colName\",\"cust\")");
    pick = line;
    const qsizetype before = remote->peer->received().size();
    // Not taken: the table itself may answer it too.
    openMenu();
    QCOMPARE(menus, 1);
    QCOMPARE(entries, QStringList{line});
    menuAgain(*remote);
    QTRY_VERIFY_WITH_TIMEOUT(heard(*remote, 22, before), 10000);
    remote->events();
    QCOMPARE(readRecording(*remote), QStringList({"SCRIPTITEM", "2", "aut1", line}));
    QCOMPARE(remote->qa("rc_getnotifyprocid"), notification("aut1", "qa_remote_recordcmd"));
    QCOMPARE(remote->qa("rc_record", {num(0)}), statusReply(0));
}

MOX_TEST_MAIN(TestQARemote)
#include "tst_qaremote.moc"

// The "qa" calls that drive the Monitor, made by a runtime stand-in over the
// Monitor's own listener: shortcuts run, deleted and imported, the Monitor's
// options, a message box shown on the X server and answered from a timer,
// terminal sessions of the terminal program's stand-in queried and closed,
// the clean-up in its order and the window brought up.
#include "../../common/isolatedhome.h"
#include "../../common/loopbackports.h"
#include "../../common/testfiles.h"
#include "../../controller/qaapp.h"
#include "config/configurationmanager.h"
#include "config/directshortcut.h"
#include "config/localshortcut.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/startupvalues.h"
#include "exe-monitor/terminalsmodel.h"
#include "terminal/moxterminal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const QByteArray tree =
    "om 1 {{an 0 UserInterface 0 {{name \"qa\"}{runtimeStatus \"interactive\"}} "
    "{{Window 1 {{name \"main\"}} {{Form 2 {} {{FormField 3 {{value \"a\"}} "
    "{{Edit 4 {} {}}}}}}}}}}}\n";

QByteArray ret(int position, const QByteArray &type, const QByteArray &value)
{
    return "{FunctionCallReturn " + QByteArray::number(position) + " {{dataType \"" + type +
           "\"}{isNull \"0\"}{value \"" + value + "\"}}{}}";
}
QByteArray noValues()
{
    return qaReply({});
}

// A local shortcut that touches the file when it runs.
LocalShortcut *touching(const QString &name, const QString &file)
{
    auto *shortcut = new LocalShortcut;
    shortcut->setName(name);
    shortcut->setExecutable(QStringLiteral("/usr/bin/touch"));
    shortcut->setParameters(QLatin1Char('"') + file + QLatin1Char('"'));
    return shortcut;
}

QStringList listedNames()
{
    QStringList names;
    for (const Shortcut *shortcut : Monitor::instance().shortcuts().shortcuts())
        names.append(shortcut->name());
    return names;
}

} // namespace

Q_DECLARE_METATYPE(QList<Param>)

class TestQAMonitor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void wrongCounts_data();
    void wrongCounts();
    void shortcuts();
    void importedConfiguration();
    void options();
    void messageBoxOfAnotherType();
    void warningAnsweredFromATimer_data();
    void warningAnsweredFromATimer();
    void terminalProperty();
    void cleanupClosesInOrder();
    void cleanupPopupGoesWithItsParent();
    void ensureMonitorVisible();

private:
    QByteArray qa(const QByteArray &function, const QList<Param> &params = {})
    {
        return m_App ? m_App->qa(function, params) : QByteArray();
    }
    // The shortcut "Term" runs the terminal program's stand-in, which waits.
    void addTerminalShortcut();

    QTemporaryDir m_Dir;
    QTcpServer m_TerminalHost;
    std::unique_ptr<QAApp> m_App;
};

void TestQAMonitor::initTestCase()
{
    QVERIFY(m_Dir.isValid());
    const QString configuration = m_Dir.filePath(QStringLiteral("config.xml"));
    writeFile(configuration, "<kmv configVersion=\"2\"><Shortcuts/></kmv>");
    StartupValues values;
    // -A 0: local runtimes are accepted without a question.
    QCOMPARE(parseStartupArguments(
                 {"-c", configuration, "-p", QString::number(freeLoopbackPort()), "-A", "0"},
                 values, {}),
             StartupParseResult::Parsed);
    Monitor &monitor = Monitor::instance();
    monitor.init(values);
    QVERIFY(monitor.port() > 0);

    QVERIFY(m_TerminalHost.listen(QHostAddress::LocalHost));
    const QString script = m_Dir.filePath(QStringLiteral("terminal.txt"));
    writeFile(script, "out ready\nwait 100000\n");
    qputenv("TRLTTY_STANDIN_SCRIPT", QFile::encodeName(script));
    MOXTerminal::setTerminalProgramPath(QStringLiteral(MOX_TRLTTY_STANDIN));

    m_App = std::make_unique<QAApp>(quint16(monitor.port()), QStringLiteral("QAMON"), tree, 4);
    QVERIFY(m_App->fe);
}

void TestQAMonitor::cleanupTestCase()
{
    m_App.reset();
    Monitor::instance().closeAllTerminals();
}

void TestQAMonitor::wrongCounts_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QList<Param>>("params");
    const Param a = str(QStringLiteral("a"));
    const Param one = num(1);
    QTest::newRow("shortcut none") << QByteArray("shortcut") << QList<Param>{};
    QTest::newRow("shortcut three")
        << QByteArray("shortcut") << QList<Param>{str(QStringLiteral("delete")), a, a};
    // Each of these reads a name it was not given.
    QTest::newRow("shortcut execute without name")
        << QByteArray("shortcut") << QList<Param>{str(QStringLiteral("execute"))};
    QTest::newRow("shortcut delete without name")
        << QByteArray("shortcut") << QList<Param>{str(QStringLiteral("delete"))};
    QTest::newRow("shortcut import without name")
        << QByteArray("shortcut") << QList<Param>{str(QStringLiteral("import"))};
    QTest::newRow("monitormessagebox two")
        << QByteArray("monitormessagebox") << QList<Param>{str(QStringLiteral("warning")), a};
    QTest::newRow("getterminalproperty two")
        << QByteArray("getterminalproperty") << QList<Param>{a, a};
    QTest::newRow("setmonitorproxy none") << QByteArray("setmonitorproxy") << QList<Param>{};
    QTest::newRow("setmonitorproxy three")
        << QByteArray("setmonitorproxy") << QList<Param>{a, one, one};
    QTest::newRow("sethttpretry none") << QByteArray("sethttpretry") << QList<Param>{};
    QTest::newRow("sethttpretry two") << QByteArray("sethttpretry") << QList<Param>{one, one};
    QTest::newRow("sethttpretryscheme two")
        << QByteArray("sethttpretryscheme") << QList<Param>{a, a};
    QTest::newRow("setmonitorexitafterlastconnectionclosed none")
        << QByteArray("setmonitorexitafterlastconnectionclosed") << QList<Param>{};
    QTest::newRow("setmonitorexitafterlastconnectionclosed two")
        << QByteArray("setmonitorexitafterlastconnectionclosed") << QList<Param>{one, one};
    QTest::newRow("setalwaysaccepthostkey none")
        << QByteArray("setalwaysaccepthostkey") << QList<Param>{};
    QTest::newRow("setalwaysaccepthostkey two")
        << QByteArray("setalwaysaccepthostkey") << QList<Param>{one, one};
    QTest::newRow("log2file one") << QByteArray("log2file") << QList<Param>{a};
    QTest::newRow("setlogwpkpath none") << QByteArray("setlogwpkpath") << QList<Param>{};
}

void TestQAMonitor::wrongCounts()
{
    QFETCH(QByteArray, function);
    QFETCH(QList<Param>, params);
    Monitor &monitor = Monitor::instance();
    ShortcutsModel &model = monitor.shortcuts();
    // A shortcut without a name is what a missing name would have found.
    model.append(touching(QString(), m_Dir.filePath(QStringLiteral("unnamed"))));
    const int rows = model.rowCount();
    const bool retries = monitor.httpRetries();
    const QString scheme = monitor.httpRetriesScheme();
    const int proxyType = monitor.proxyType();
    const quint8 flags = monitor.stateFlags();
    const QString wpk = monitor.wpkLoggingPath();
    QSignalSpy boxes(MessageBoxManager::instance(), &MessageBoxManager::requested);

    QCOMPARE(qa(function, params), statusReply(-3));
    QCOMPARE(model.rowCount(), rows);
    QCOMPARE(monitor.httpRetries(), retries);
    QCOMPARE(monitor.httpRetriesScheme(), scheme);
    QCOMPARE(monitor.proxyType(), proxyType);
    QCOMPARE(monitor.stateFlags(), flags);
    QCOMPARE(monitor.wpkLoggingPath(), wpk);
    QVERIFY(!monitor.isRecording());
    QCOMPARE(boxes.size(), 0);
    QCOMPARE(ConfigurationManager::instance().fileName(),
             QFileInfo(m_Dir.filePath(QStringLiteral("config.xml"))).absoluteFilePath());
    model.clear();
    QVERIFY(!QFile::exists(m_Dir.filePath(QStringLiteral("unnamed"))));
}

void TestQAMonitor::shortcuts()
{
    ShortcutsModel &model = Monitor::instance().shortcuts();
    model.clear();
    const QString first = m_Dir.filePath(QStringLiteral("first"));
    const QString second = m_Dir.filePath(QStringLiteral("second"));
    const QString other = m_Dir.filePath(QStringLiteral("other"));
    model.append(touching(QStringLiteral("qaRunnerMain"), other));
    model.append(touching(QStringLiteral("Twice"), first));
    model.append(touching(QStringLiteral("QARUNNER2"), other));
    model.append(touching(QStringLiteral("Twice"), second));
    model.append(touching(QStringLiteral("Other"), other));
    model.append(touching(QStringLiteral("myqaRunner"), other));

    const auto shortcut = [this](const QString &command, const QString &name) {
        return qa("shortcut", {str(command), str(name)});
    };
    // The later of two runs, and only it.
    QCOMPARE(shortcut(QStringLiteral("execute"), QStringLiteral("Twice")),
             qaReply({ret(1, "INTEGER", "1")}));
    QTRY_VERIFY(QFile::exists(second));
    QVERIFY(!QFile::exists(first));
    // Names are exact.
    QCOMPARE(shortcut(QStringLiteral("execute"), QStringLiteral("twice")),
             qaReply({ret(1, "INTEGER", "0")}));
    QCOMPARE(shortcut(QStringLiteral("execute"), QStringLiteral("Missing")),
             qaReply({ret(1, "INTEGER", "0")}));
    QCOMPARE(shortcut(QStringLiteral("rename"), QStringLiteral("Twice")),
             qaReply({ret(1, "INTEGER", "0")}));
    QCOMPARE(qa("shortcut", {str(QStringLiteral("rename"))}), qaReply({ret(1, "INTEGER", "0")}));

    // Delete takes the later one too; the earlier now runs.
    QCOMPARE(shortcut(QStringLiteral("delete"), QStringLiteral("Twice")),
             qaReply({ret(1, "INTEGER", "1")}));
    QCOMPARE(listedNames(),
             (QStringList{"qaRunnerMain", "Twice", "QARUNNER2", "Other", "myqaRunner"}));
    QCOMPARE(shortcut(QStringLiteral("delete"), QStringLiteral("Nobody")),
             qaReply({ret(1, "INTEGER", "0")}));
    QCOMPARE(shortcut(QStringLiteral("execute"), QStringLiteral("Twice")),
             qaReply({ret(1, "INTEGER", "1")}));
    QTRY_VERIFY(QFile::exists(first));

    // Only names that begin with qaRunner, in any case, stay.
    QCOMPARE(qa("shortcut", {str(QStringLiteral("deleteall"))}), qaReply({ret(1, "INTEGER", "1")}));
    QCOMPARE(listedNames(), (QStringList{"qaRunnerMain", "QARUNNER2"}));
    QCOMPARE(shortcut(QStringLiteral("deleteall"), QString()), qaReply({ret(1, "INTEGER", "1")}));
    QCOMPARE(listedNames(), (QStringList{"qaRunnerMain", "QARUNNER2"}));
    QVERIFY(!QFile::exists(other));
    model.clear();
}

void TestQAMonitor::importedConfiguration()
{
    ConfigurationManager &configuration = ConfigurationManager::instance();
    const QString before = configuration.fileName();
    const QString imported = m_Dir.filePath(QStringLiteral("imported.xml"));
    const QString ran = m_Dir.filePath(QStringLiteral("imported-ran"));
    writeFile(imported, "<kmv configVersion=\"2\"><Shortcuts><Shortcut name=\"Imported\" "
                        "type=\"local\" executable=\"/usr/bin/touch\" parameters=\"" +
                            ran.toUtf8() + "\"/></Shortcuts></kmv>");
    const QString broken = m_Dir.filePath(QStringLiteral("broken.xml"));
    writeFile(broken, "<kmv configVersion=\"2\"><Shortcuts>");

    const auto import = [this](const QString &path) {
        return qa("shortcut", {str(QStringLiteral("import")), str(path)});
    };
    // What cannot be read leaves the configuration as it was.
    QCOMPARE(import(m_Dir.filePath(QStringLiteral("missing.xml"))),
             qaReply({ret(1, "INTEGER", "0")}));
    QCOMPARE(import(broken), qaReply({ret(1, "INTEGER", "0")}));
    QCOMPARE(import(m_Dir.path()), qaReply({ret(1, "INTEGER", "0")}));
    QCOMPARE(configuration.fileName(), before);

    // The file's shortcuts join those listed before; the own configuration
    // stays the main one, and the file is not kept attached.
    Monitor::instance().shortcuts().append(
        touching(QStringLiteral("Before"), m_Dir.filePath(QStringLiteral("before-ran"))));
    QCOMPARE(import(imported), qaReply({ret(1, "INTEGER", "1")}));
    QCOMPARE(configuration.fileName(), before);
    QVERIFY(configuration.attachedFileNames().isEmpty());
    QStringList names = listedNames();
    names.sort();
    QCOMPARE(names, (QStringList{"Before", "Imported"}));
    QCOMPARE(qa("shortcut", {str(QStringLiteral("execute")), str(QStringLiteral("Imported"))}),
             qaReply({ret(1, "INTEGER", "1")}));
    QTRY_VERIFY(QFile::exists(ran));
    // The stores are emptied again for the tests that follow.
    Monitor::instance().shortcuts().clear();
    Monitor::instance().shortcuts().saveAll();
}

void TestQAMonitor::options()
{
    Monitor &monitor = Monitor::instance();
    // Retries: the answer is the option before the call.
    QVERIFY(monitor.httpRetries());
    QCOMPARE(qa("sethttpretry", {num(0)}), qaReply({ret(0, "INTEGER", "1")}));
    QVERIFY(!monitor.httpRetries());
    QCOMPARE(qa("sethttpretry", {num(0)}), qaReply({ret(0, "INTEGER", "0")}));
    QCOMPARE(qa("sethttpretry", {num(7)}), qaReply({ret(0, "INTEGER", "0")}));
    QVERIFY(monitor.httpRetries());

    QCOMPARE(qa("sethttpretryscheme", {str(QStringLiteral("2;3"))}), noValues());
    QCOMPARE(monitor.httpRetriesScheme(), QStringLiteral("2;3"));
    QCOMPARE(qa("sethttpretryscheme", {str(QString())}), noValues());
    QCOMPARE(monitor.httpRetriesScheme(), QStringLiteral("1;1;1;2;2;2;4;4;4"));
    QCOMPARE(qa("sethttpretryscheme", {str(QStringLiteral("5"))}), noValues());
    QCOMPARE(qa("sethttpretryscheme"), noValues());
    QCOMPARE(monitor.httpRetriesScheme(), QStringLiteral("1;1;1;2;2;2;4;4;4"));

    // Proxy: SYSTEM in any case is the system's configuration; without a
    // second parameter local addresses bypass the proxy.
    QCOMPARE(qa("setmonitorproxy", {str(QStringLiteral("proxy.example:3128")), num(0)}),
             noValues());
    QCOMPARE(monitor.proxyType(), 1);
    QCOMPARE(monitor.proxyUrl(), QUrl(QStringLiteral("http://proxy.example:3128")));
    QVERIFY(!monitor.proxyBypassesLocal());
    QCOMPARE(qa("setmonitorproxy", {str(QStringLiteral("SYSTEM"))}), noValues());
    QCOMPARE(monitor.proxyType(), 2);
    QVERIFY(monitor.proxyBypassesLocal());
    QCOMPARE(qa("setmonitorproxy", {str(QString()), num(0)}), noValues());
    QCOMPARE(monitor.proxyType(), 0);
    QVERIFY(!monitor.proxyBypassesLocal());
    QCOMPARE(qa("setmonitorproxy", {str(QStringLiteral("sYsTeM")), num(3)}), noValues());
    QCOMPARE(monitor.proxyType(), 2);
    QVERIFY(monitor.proxyBypassesLocal());
    // The URL set before is kept by the other modes.
    QCOMPARE(monitor.proxyUrl(), QUrl(QStringLiteral("http://proxy.example:3128")));

    QCOMPARE(qa("setmonitorexitafterlastconnectionclosed", {num(1)}), noValues());
    QVERIFY(monitor.stateFlags() & Monitor::endWhenIdle);
    QCOMPARE(qa("setmonitorexitafterlastconnectionclosed", {num(0)}), noValues());
    QVERIFY(!(monitor.stateFlags() & Monitor::endWhenIdle));

    QCOMPARE(qa("setalwaysaccepthostkey", {num(2)}), noValues());
    QVERIFY(monitor.alwaysAcceptHostKey());
    QCOMPARE(qa("setalwaysaccepthostkey", {num(0)}), noValues());
    QVERIFY(!monitor.alwaysAcceptHostKey());

    // The web client's folder: the answer is the path before; the version
    // comes from the folder's VERSION file.
    const QString wpk = m_Dir.filePath(QStringLiteral("wpk"));
    QVERIFY(QDir().mkpath(wpk));
    writeFile(wpk + QStringLiteral("/VERSION"), "7.01");
    const QString index = wpk + QStringLiteral("/index.html");
    QCOMPARE(qa("setlogwpkpath", {str(index)}), qaReply({ret(0, "STRING", "")}));
    QCOMPARE(monitor.wpkLoggingPath(), index);
    QCOMPARE(monitor.wpkVersion(), QStringLiteral("7.01"));
    QCOMPARE(qa("setlogwpkpath", {str(QStringLiteral("/nowhere/index.html"))}),
             qaReply({ret(0, "STRING", index.toUtf8())}));
    QCOMPARE(monitor.wpkVersion(), QString());

    // The session log: recorded to the file until switched off.
    const QString log = m_Dir.filePath(QStringLiteral("session.log"));
    QCOMPARE(qa("log2file", {str(log), num(1)}), noValues());
    QVERIFY(monitor.isRecording());
    QCOMPARE(QFileInfo(monitor.recordingFile()).absoluteFilePath(),
             QFileInfo(log).absoluteFilePath());
    QCOMPARE(qa("log2file", {str(log), num(0)}), noValues());
    QVERIFY(!monitor.isRecording());
    QVERIFY(QFileInfo(log).size() > 0);
}

void TestQAMonitor::messageBoxOfAnotherType()
{
    QSignalSpy boxes(MessageBoxManager::instance(), &MessageBoxManager::requested);
    QCOMPARE(qa("monitormessagebox", {str(QStringLiteral("information")), str(QStringLiteral("t")),
                                      str(QStringLiteral("x"))}),
             qaReply({ret(1, "STRING", "nobutton")}));
    QCOMPARE(boxes.size(), 0);
}

void TestQAMonitor::warningAnsweredFromATimer_data()
{
    QTest::addColumn<bool>("press");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("OK pressed") << true << QByteArray("ok");
    // Closed through its window: no button was pressed.
    QTest::newRow("closed") << false << QByteArray("nobutton");
}

void TestQAMonitor::warningAnsweredFromATimer()
{
    QFETCH(bool, press);
    QFETCH(QByteArray, name);
    QVERIFY(m_App);
    MessageBoxManager *manager = MessageBoxManager::instance();
    QSignalSpy boxes(manager, &MessageBoxManager::requested);
    const qsizetype sent = m_App->peer->received().size();
    QPointer<QMessageBox> seen;
    qsizetype sentWhileOpen = -1;
    QString shownTitle;
    QString shownText;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons shownButtons;
    bool visible = false;
    // The box runs its own loop: this timer looks for it through the
    // manager and presses its button.
    QTimer answer;
    answer.setInterval(20);
    const QString shot = qEnvironmentVariable("QAMONITOR_SHOT");
    int ticks = 0;
    connect(&answer, &QTimer::timeout, this, [&] {
        QMessageBox *box = manager->boxFor(Monitor::instance().currentParentWidget());
        if (!box || !box->isVisible())
            return;
        // A picture of the box, when asked for, once it has been painted.
        if (!shot.isEmpty() && press && ++ticks < 10)
            return;
        if (!shot.isEmpty() && press)
            QProcess::execute(QStringLiteral("import"),
                              {QStringLiteral("-window"), QStringLiteral("root"), shot});
        answer.stop();
        seen = box;
        visible = box->isVisible();
        shownTitle = box->windowTitle();
        shownText = box->text();
        shownIcon = box->icon();
        shownButtons = box->standardButtons();
        sentWhileOpen = m_App->peer->received().size();
        if (press)
            box->button(QMessageBox::Ok)->click();
        else
            box->close();
    });
    answer.start();

    QCOMPARE(qa("monitormessagebox",
                {str(QStringLiteral("warning")), str(QStringLiteral("Disk almost full")),
                 str(QStringLiteral("Storage")), str(QStringLiteral("x"))}),
             qaReply({ret(1, "STRING", name)}));
    QVERIFY(sentWhileOpen >= 0);
    QVERIFY(visible);
    QCOMPARE(shownTitle, QStringLiteral("Storage"));
    QCOMPARE(shownText, QStringLiteral("Disk almost full"));
    QCOMPARE(shownIcon, QMessageBox::Warning);
    QCOMPARE(shownButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Nothing was answered while the box was open.
    QCOMPARE(sentWhileOpen, sent);
    QCOMPARE(boxes.size(), 1);
    QTRY_VERIFY(!manager->boxFor(Monitor::instance().currentParentWidget()));
}

void TestQAMonitor::addTerminalShortcut()
{
    auto *shortcut = new DirectShortcut;
    shortcut->setName(QStringLiteral("Term"));
    shortcut->setPasswordRequired(false);
    shortcut->setUserName(QStringLiteral("ann"));
    shortcut->setHostName(QStringLiteral("127.0.0.1"));
    shortcut->setTerminalPortUsed(true);
    shortcut->setTerminalPort(m_TerminalHost.serverPort());
    shortcut->setTerminalStrings({});
    shortcut->terminalConfig().setValue(QStringLiteral("TermWidth"), QStringLiteral("99"));
    Monitor::instance().shortcuts().append(shortcut);
}

void TestQAMonitor::terminalProperty()
{
    const auto property = [this](const QString &name, const QString &object, const QString &key) {
        return qa("getterminalproperty", {str(name), str(object), str(key)});
    };
    QCOMPARE(
        property(QStringLiteral("Term"), QStringLiteral("session"), QStringLiteral("TermWidth")),
        qaReply(
            {ret(1, "STRING", ""), ret(2, "STRING", "did not find Terminal for Shortcut 'Term'")}));

    // Run through the shortcut call, as a test program would.
    addTerminalShortcut();
    QCOMPARE(qa("shortcut", {str(QStringLiteral("execute")), str(QStringLiteral("Term"))}),
             qaReply({ret(1, "INTEGER", "1")}));
    TerminalsModel &terminals = Monitor::instance().terminals();
    QTRY_COMPARE(terminals.rowCount(), 1);
    QPointer<MOXTerminal> runner = terminals.terminalAt(0);
    QTRY_VERIFY_WITH_TIMEOUT(runner && runner->terminalWindow() != 0, 10000);

    QCOMPARE(
        property(QStringLiteral("Term"), QStringLiteral("session"), QStringLiteral("TermWidth")),
        qaReply({ret(1, "STRING", "99"), ret(2, "STRING", "")}));
    QCOMPARE(property(QStringLiteral("Term"), QStringLiteral("window"), QStringLiteral("visible")),
             qaReply({ret(1, "STRING", "0"), ret(2, "STRING", "")}));
    QCOMPARE(property(QStringLiteral("Term"), QStringLiteral("window"), QStringLiteral("size")),
             qaReply({ret(1, "STRING", ""), ret(2, "STRING", "no such property")}));
    // The name is exact.
    QCOMPARE(property(QStringLiteral("term"), QStringLiteral("window"), QStringLiteral("visible")),
             qaReply({ret(1, "STRING", ""),
                      ret(2, "STRING", "did not find Terminal for Shortcut 'term'")}));
    Monitor::instance().shortcuts().clear();
}

void TestQAMonitor::cleanupClosesInOrder()
{
    TerminalsModel &terminals = Monitor::instance().terminals();
    if (terminals.rowCount() == 0) {
        addTerminalShortcut();
        QCOMPARE(qa("shortcut", {str(QStringLiteral("execute")), str(QStringLiteral("Term"))}),
                 qaReply({ret(1, "INTEGER", "1")}));
        Monitor::instance().shortcuts().clear();
    }
    QTRY_COMPARE(terminals.rowCount(), 1);
    QPointer<MOXTerminal> runner = terminals.terminalAt(0);

    // What closes, in the order it closes.
    QStringList closed;
    struct Recorder : QObject
    {
        QStringList *closed = nullptr;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Close && !watched->objectName().isEmpty() &&
                !closed->contains(watched->objectName()))
                closed->append(watched->objectName());
            return false;
        }
    } recorder;
    recorder.closed = &closed;
    connect(&terminals, &QAbstractItemModel::rowsRemoved, this,
            [&closed] { closed.append(QStringLiteral("terminal")); });

    QDialog plain;
    plain.setObjectName(QStringLiteral("plain"));
    plain.show();
    QDialog modal;
    modal.setObjectName(QStringLiteral("modal"));
    modal.setModal(true);
    modal.show();
    // Made first: the pop-up, should it stay its child, leaves it before.
    QWidget holder;
    QMenu popup;
    popup.setObjectName(QStringLiteral("popup"));
    popup.addAction(QStringLiteral("One"));
    popup.setParent(&holder, popup.windowFlags());
    QTRY_VERIFY(plain.isVisible() && modal.isVisible());
    popup.popup(QPoint(100, 100));
    QTRY_VERIFY(QApplication::activePopupWidget() == &popup);
    QCOMPARE(QApplication::activeModalWidget(), &modal);

    for (QObject *watched : {static_cast<QObject *>(&plain), static_cast<QObject *>(&modal),
                             static_cast<QObject *>(&popup)})
        watched->installEventFilter(&recorder);
    QCOMPARE(qa("cleanup"), statusReply(0));
    disconnect(&terminals, &QAbstractItemModel::rowsRemoved, this, nullptr);

    // The dialogs of every application first, then the pop-up (taken from
    // its parent), then the terminal sessions.
    QCOMPARE(closed.size(), 4);
    QCOMPARE(QSet<QString>(closed.cbegin(), closed.cbegin() + 2),
             (QSet<QString>{"plain", "modal"}));
    QCOMPARE(closed.at(2), QStringLiteral("popup"));
    QCOMPARE(closed.at(3), QStringLiteral("terminal"));
    QVERIFY(!plain.isVisible());
    QVERIFY(!modal.isVisible());
    QVERIFY(!popup.isVisible());
    QVERIFY(popup.parent() == nullptr);
    QCOMPARE(terminals.rowCount(), 0);
    QTRY_VERIFY(!runner);
}

void TestQAMonitor::cleanupPopupGoesWithItsParent()
{
    // Taken from its parent, a pop-up still goes when that parent goes.
    // It opens over a window of its own that the window manager has made
    // active: the focus moves left by the windows before are over by then.
    // Else one of them could leave the application without a focus window for
    // a moment, and going inactive closes every pop-up before the call comes.
    auto *holder = new QWidget;
    holder->resize(200, 100);
    holder->show();
    holder->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(holder));
    auto *popup = new QMenu(holder);
    popup->addAction(QStringLiteral("One"));
    popup->popup(QPoint(100, 100));
    QTRY_VERIFY(QApplication::activePopupWidget() == popup);
    const QPointer<QMenu> guard(popup);
    QCOMPARE(qa("cleanup"), statusReply(0));
    QVERIFY(guard && !guard->parent());
    delete holder;
    QTRY_VERIFY(!guard);
}

void TestQAMonitor::ensureMonitorVisible()
{
    // The window manager's answers: slow on a loaded machine.
    constexpr int windowManagerMs = 30000;
    Monitor &monitor = Monitor::instance();
    QVERIFY(monitor.windows().isEmpty());
    // The application's show pass raises and activates its current window
    // after the orders that carry each call, unless the test-automation
    // player decides the active window, as in a test run: else it took the
    // activation back from the Monitor now and then.
    m_App->view()->setQaPlayerAttached(true);
    QCOMPARE(qa("ensuremonitorvisible"), noValues());
    QCOMPARE(monitor.windows().size(), 1);
    QWidget *window = monitor.windows().first();
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), windowManagerMs);
    QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow(), windowManagerMs);
    QVERIFY(!window->isMinimized());

    // Minimized and behind another window, it comes back to the front.
    QWidget other;
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(other.isActiveWindow(), windowManagerMs);
    window->showMinimized();
    // Minimized for the window manager too, not only asked for.
    QTRY_VERIFY_WITH_TIMEOUT(!window->windowHandle()->isExposed(), windowManagerMs);
    QVERIFY(window->isMinimized());
    QCOMPARE(qa("ensuremonitorvisible", {num(1)}), noValues());
    QCOMPARE(monitor.windows().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isMinimized(), windowManagerMs);
    QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow(), windowManagerMs);
    m_App->view()->setQaPlayerAttached(false);
    if (!qEnvironmentVariableIsEmpty("QAMONITOR_WINDOW_SHOT"))
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"),
                           qEnvironmentVariable("QAMONITOR_WINDOW_SHOT")});
}

MOX_TEST_MAIN(TestQAMonitor)
#include "tst_qamonitor.moc"

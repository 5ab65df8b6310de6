// Start requests: instance messages of a second start, files handed over by
// the desktop, shortcut files local and downloaded from the application-server
// stand-in, the overrides of the command line and of the message laid over the
// started shortcut, and test-cafe pages. A fixture script stands in for a local
// program and records its arguments.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/testfiles.h"
#include "../common/waituntil.h"
#include "appserver.h"
#include "config/configurationmanager.h"
#include "config/directshortcut.h"
#include "config/httpshortcut.h"
#include "config/localshortcut.h"
#include "config/passwordscrambler.h"
#include "config/passwordstore.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/mox.h"
#include "exe-monitor/qtsingleapplication.h"
#include "exe-monitor/startup.h"
#include "exe-monitor/startupvalues.h"

#include <QApplication>
#include <QFileOpenEvent>
#include <QtTest>

namespace {

// The 16 lines of an instance message; unset numbers are "-1".
QString message(const QString &word, const QMap<int, QString> &lines)
{
    QStringList all(16);
    all[0] = word;
    for (int i : {5, 6, 7, 8, 9})
        all[i] = QStringLiteral("-1");
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        all[it.key()] = it.value();
    return all.join(QLatin1Char('\n'));
}

} // namespace

class TestStartRequests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void instanceMessages_data();
    void instanceMessages();
    void garbageMessages_data();
    void garbageMessages();
    void filesOpenedByTheDesktop();
    void fileShortcutNamedByItsLastPart();
    void connectionOverrides();
    void messageOverridesOfDirect_data();
    void messageOverridesOfDirect();
    void messageOverridesOfHttp();
    void downloadedShortcutFile_data();
    void downloadedShortcutFile();
    void passwordStaysOutOfTheLog();
    void testcafeUrlMapping();
    void testcafePageInTheView();
    void testcafeUrlOfTheWrongForm();

private:
    // The local shortcut's arguments once the script has run; empty when it
    // did not run.
    QString waitForRun(int msec = 5000);
    QString shortcutFile(const QString &name, const QString &marker);

    QTemporaryDir m_Dir;
    QString m_Script;
    QString m_Output;
    QList<MessageBoxManager::Request> m_Boxes;
    QMessageBox::StandardButton m_Answer = QMessageBox::Ok;
};

void TestStartRequests::initTestCase()
{
    MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &r) {
        m_Boxes.append(r);
        return m_Answer;
    });
    m_Output = m_Dir.filePath("ran.txt");
    m_Script = m_Dir.filePath("program.sh");
    writeFile(m_Script, "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + m_Output.toUtf8() +
                            ".tmp\"\nprintf '\\nTRLSERVER=%s\\n' \"$TRLSERVER\" >> \"" +
                            m_Output.toUtf8() + ".tmp\"\nmv \"" + m_Output.toUtf8() + ".tmp\" \"" +
                            m_Output.toUtf8() + "\"\n");
    QFile::setPermissions(m_Script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString config = m_Dir.filePath("config.xml");
    writeFile(config, "<kmv configVersion=\"2\"><Shortcuts>"
                      "<Shortcut name=\"Run\" type=\"local\" executable=\"" +
                          m_Script.toUtf8() +
                          "\" parameters=\"configured\"/>"
                          "<Shortcut name=\"Web\" type=\"http\"/>"
                          "</Shortcuts></kmv>");
    StartupValues values;
    QCOMPARE(parseStartupArguments({"-c", config, "-p", QString::number(freeLoopbackPort()), "-H",
                                    "overhost", "-U", "cmduser", "-P", "cmdpass",
                                    "--terminalPort=22", "-T", "telnet"},
                                   values, {}),
             StartupParseResult::Parsed);
    Monitor::instance().init(values);
    QCOMPARE(Monitor::instance().shortcuts().rowCount(), 2);
}

void TestStartRequests::init()
{
    m_Boxes.clear();
    m_Answer = QMessageBox::Ok;
    QFile::remove(m_Output);
}

void TestStartRequests::cleanupTestCase()
{
    QApplication::restoreOverrideCursor();
}

QString TestStartRequests::waitForRun(int msec)
{
    if (!waitUntil([this] { return QFile::exists(m_Output); }, msec))
        return QString();
    return QString::fromUtf8(readFile(m_Output));
}

QString TestStartRequests::shortcutFile(const QString &name, const QString &marker)
{
    const QString file = m_Dir.filePath(name);
    writeFile(file, "<kmv configVersion=\"2\"><Shortcuts>"
                    "<Shortcut name=\"First\" type=\"local\" executable=\"" +
                        m_Script.toUtf8() +
                        "\" parameters=\"first\"/>"
                        "<Shortcut name=\"Last\" type=\"local\" executable=\"" +
                        m_Script.toUtf8() + "\" parameters=\"" + marker.toUtf8() +
                        "\"/></Shortcuts></kmv>");
    return file;
}

void TestStartRequests::instanceMessages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("box");

    const QString file = shortcutFile(QStringLiteral("two.mox"), QStringLiteral("last"));
    const QString other = shortcutFile(QStringLiteral("other.mox"), QStringLiteral("last"));
    const QString empty = m_Dir.filePath("empty.mox");
    writeFile(empty, "<kmv configVersion=\"2\"><Shortcuts/></kmv>");

    QTest::newRow("named shortcut, any case, Cmd as parameters")
        << message("shortcut", {{11, "rUN"}, {10, "from message"}}) << "from|message|" << QString();
    QTest::newRow("named shortcut missing") << message("shortcut", {{11, "Nothing"}}) << QString()
                                            << "The shortcut 'Nothing' cannot be found.";
    QTest::newRow("fewer than 12 lines")
        << QString("shortcut\n\n\n\n\n\n\n\n\n\n") << QString() << QString();
    QTest::newRow("file handed over: its last shortcut")
        << message("shortcutFile", {{12, file}}) << "last|" << QString();
    QTest::newRow("file with the shortcut named")
        << message("shortcutFile", {{12, other}, {11, "First"}}) << "first|" << QString();
    QTest::newRow("file without shortcut falls through to the name")
        << message("shortcutFile", {{12, empty}}) << QString()
        << "The shortcut '' cannot be found.";
    QTest::newRow("application url not valid")
        << message(QString(QChar(0x0D)), {{13, ""}}) << QString()
        << "The application url '' is not valid.";
}

void TestStartRequests::instanceMessages()
{
    QFETCH(QString, text);
    QFETCH(QString, arguments);
    QFETCH(QString, box);
    Monitor::instance().processInstanceMessage(text);
    if (!arguments.isEmpty()) {
        QCOMPARE(waitForRun().section(QLatin1Char('\n'), 0, 0), arguments);
        QVERIFY(m_Boxes.isEmpty());
        return;
    }
    if (!box.isEmpty()) {
        QTRY_COMPARE(m_Boxes.size(), 1);
        QCOMPARE(m_Boxes.first().text, box);
        QCOMPARE(m_Boxes.first().title, QStringLiteral("Ostrand Desktop Client"));
        QCOMPARE(m_Boxes.first().icon, QMessageBox::Critical);
    }
    QVERIFY(waitForRun(300).isEmpty());
    if (box.isEmpty())
        QVERIFY(m_Boxes.isEmpty());
}

void TestStartRequests::garbageMessages_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("only line feeds") << QString(40, QLatin1Char('\n'));
    QTest::newRow("unknown word") << message("launch", {{11, "Run"}});
    QTest::newRow("control characters") << QString::fromLatin1("\x01\x02\x7f\n\x0f\n");
    QTest::newRow("long") << QString(200000, QLatin1Char('x'));
    QTest::newRow("shortcut file without a path") << message("shortcutFile", {});
}

void TestStartRequests::garbageMessages()
{
    QFETCH(QString, text);
    Monitor::instance().processInstanceMessage(text);
    QCOMPARE(Monitor::instance().instanceMessageLines(), text.split(QLatin1Char('\n')));
    QVERIFY(waitForRun(300).isEmpty());
    for (const MessageBoxManager::Request &box : std::as_const(m_Boxes))
        QVERIFY2(box.text.startsWith(QLatin1String("The shortcut '")) ||
                     box.text.startsWith(QLatin1String("The remote mox file")),
                 qPrintable(box.text));
}

void TestStartRequests::filesOpenedByTheDesktop()
{
    // Each hand-over starts the file's last shortcut, the same file again too;
    // the file does not stay among the configured shortcuts.
    const QString file = shortcutFile(QStringLiteral("opened twice.mox"), QStringLiteral("opened"));
    for (int time = 0; time < 2; ++time) {
        QFile::remove(m_Output);
        QFileOpenEvent event(file);
        QCoreApplication::sendEvent(qApp, &event);
        QCOMPARE(waitForRun().section(QLatin1Char('\n'), 0, 0), QStringLiteral("opened|"));
    }
    QVERIFY(m_Boxes.isEmpty());
    QCOMPARE(Monitor::instance().shortcuts().rowCount(), 2);

    // A file that is gone tells the user, as the message of a second start does.
    QFileOpenEvent missing(m_Dir.filePath("gone.mox"));
    QCoreApplication::sendEvent(qApp, &missing);
    QTRY_COMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().text, QStringLiteral("The shortcut '' cannot be found."));
}

// A shortcut read from a file is named by what follows the last "/" of its
// name there; a program that cannot start shows that name.
void TestStartRequests::fileShortcutNamedByItsLastPart()
{
    const QString program = m_Dir.filePath("no such program");
    const QString file = m_Dir.filePath("parts.mox");
    writeFile(file, "<kmv configVersion=\"2\"><Shortcuts><Shortcut name=\"EU/Sales\" "
                    "type=\"local\" executable=\"" +
                        program.toUtf8() + "\"/></Shortcuts></kmv>");
    Monitor::instance().processInstanceMessage(message("shortcutFile", {{12, file}}));
    const QString text = QStringLiteral("Can't start shortcut Sales: can't execute ") + program;
    const auto told = [&] {
        return std::find_if(m_Boxes.cbegin(), m_Boxes.cend(),
                            [&](const auto &box) { return box.text == text; });
    };
    QTRY_VERIFY(told() != m_Boxes.cend());
    QCOMPARE(told()->title, QStringLiteral("Ostrand Desktop Client - Sales"));
    QCOMPARE(told()->icon, QMessageBox::Warning);
    QCOMPARE(Monitor::instance().shortcuts().rowCount(), 2);
}

void TestStartRequests::connectionOverrides()
{
    Monitor &monitor = Monitor::instance();
    // Command-line values: host, user, password, terminal port 22, TELNET.
    HTTPShortcut http;
    http.setUrl(QUrl("http://orig.example:8080/ua/r/app?x=1"));
    monitor.applyConnectionOverrides(&http);
    QCOMPARE(http.url(), QUrl("http://overhost:8080/ua/r/app?x=1"));
    QCOMPARE(http.userName(), QStringLiteral("cmduser"));
    QCOMPARE(http.password(), QStringLiteral("cmdpass"));
    QCOMPARE(httpShortcutRegistryEntry(http.id()).url(), http.url());
    QCOMPARE(PasswordStore::instance()->password("cmduser" + passwordHostKey("overhost", 8080)),
             QStringLiteral("cmdpass"));

    DirectShortcut direct;
    direct.setTerminalPort(2222);
    monitor.applyConnectionOverrides(&direct);
    QCOMPARE(direct.protocol(), 0);
    QCOMPARE(direct.hostName(), QStringLiteral("overhost"));
    QCOMPARE(direct.terminalPort(), 22);
    QVERIFY(direct.isTerminalPortUsed());
    QCOMPARE(direct.password(), QStringLiteral("cmdpass"));
    QCOMPARE(PasswordStore::instance()->password("cmduser" + passwordHostKey("overhost", 22)),
             QStringLiteral("cmdpass"));
}

void TestStartRequests::messageOverridesOfDirect_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("expectedPort");
    QTest::addColumn<bool>("used");
    QTest::newRow("telnet without port") << "0"
                                         << "" << 23 << false;
    QTest::newRow("port 22") << "-1"
                             << "22" << 22 << true;
    QTest::newRow("port 0") << "-1"
                            << "0" << 2222 << false;
    QTest::newRow("port 65536") << "-1"
                                << "65536" << 2222 << false;
    QTest::newRow("port text") << "-1"
                               << "ssh" << 2222 << false;
}

void TestStartRequests::messageOverridesOfDirect()
{
    QFETCH(QString, protocol);
    QFETCH(QString, port);
    Monitor &monitor = Monitor::instance();
    monitor.processInstanceMessage(message("nothing", {{1, "msghost"},
                                                       {2, "msguser"},
                                                       {3, "msgpass"},
                                                       {5, protocol},
                                                       {15, port},
                                                       {6, "0"},
                                                       {10, "remote command"},
                                                       {4, "key.pem"}}));
    DirectShortcut direct;
    direct.setTerminalPort(2222);
    monitor.applyMessageOverrides(&direct);
    QTEST(direct.terminalPort(), "expectedPort");
    QTEST(direct.isTerminalPortUsed(), "used");
    QCOMPARE(direct.hostName(), QStringLiteral("msghost"));
    QCOMPARE(direct.userName(), QStringLiteral("msguser"));
    QCOMPARE(direct.hostCommand(), QStringLiteral("remote command"));
    QCOMPARE(direct.keyFile(), QStringLiteral("key.pem"));
    QVERIFY(direct.showTerminal());
    // Stored for the user, never set on the shortcut.
    QVERIFY(direct.password().isEmpty());
    const int keyPort = protocol == QLatin1String("0") ? 23 : 2222;
    QCOMPARE(PasswordStore::instance()->password("msguser" + passwordHostKey("msghost", keyPort)),
             QStringLiteral("msgpass"));
}

void TestStartRequests::messageOverridesOfHttp()
{
    Monitor &monitor = Monitor::instance();
    monitor.processInstanceMessage(message("nothing", {{1, "msghost"}, {3, "webpass"}}));
    HTTPShortcut http;
    http.setUserName(QStringLiteral("webuser"));
    http.setUrl(QUrl("https://orig.example/ua/r/app"));
    monitor.applyMessageOverrides(&http);
    QCOMPARE(http.url(), QUrl("https://msghost/ua/r/app"));
    QVERIFY(http.password().isEmpty());
    QCOMPARE(PasswordStore::instance()->password("webuser" + passwordHostKey("msghost", -1)),
             QStringLiteral("webpass"));

    // An empty user keeps the password out of the store.
    monitor.processInstanceMessage(message("nothing", {{3, "lost"}}));
    HTTPShortcut anonymous;
    anonymous.setUrl(QUrl("http://nouser.example/"));
    monitor.applyMessageOverrides(&anonymous);
    QVERIFY(PasswordStore::instance()->password(passwordHostKey("nouser.example", -1)).isEmpty());
}

void TestStartRequests::downloadedShortcutFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("box");
    const QString warning = QStringLiteral("The remote mox file cannot be downloaded. Please check "
                                           "network status, mox file URL and try again.");
    const QString question = QStringLiteral("The downloaded shortcut 'Last' runs a program on "
                                            "this computer.\nDo you want to start it ?");
    QTest::newRow("200, confirmed")
        << "/files/app.mox" << int(QMessageBox::Yes) << "remote|" << question;
    QTest::newRow("200, refused") << "/files/app.mox" << int(QMessageBox::No) << QString()
                                  << question;
    // The terminal program would run a local proxy command, or a plug-in.
    QTest::newRow("direct, proxy command, refused")
        << "/files/proxy.mox" << int(QMessageBox::No) << QString() << question;
    QTest::newRow("direct, plug-in, refused")
        << "/files/plugin.mox" << int(QMessageBox::No) << QString() << question;
    QTest::newRow("404") << "/files/none.mox" << int(QMessageBox::Ok) << QString() << warning;
    QTest::newRow("HTML page") << "/files/page.html" << int(QMessageBox::Ok) << QString()
                               << warning;
}

void TestStartRequests::downloadedShortcutFile()
{
    QFETCH(QString, path);
    QFETCH(int, answer);
    QFETCH(QString, arguments);
    QFETCH(QString, box);
    QTemporaryDir root;
    QDir(root.path()).mkpath("files");
    QFile::copy(shortcutFile(QStringLiteral("remote.mox"), QStringLiteral("remote")),
                root.filePath("files/app.mox"));
    for (const auto &[file, entry] :
         {std::pair{"files/proxy.mox", "key=\"ProxyMethod\" value=\"5\""},
          std::pair{"files/plugin.mox", "key=\"AuthPlugin\" value=\"helper --token\""}})
        writeFile(root.filePath(QLatin1String(file)),
                  QByteArray("<kmv configVersion=\"2\"><Shortcuts><Shortcut name=\"Last\" "
                             "type=\"direct\" hostName=\"127.0.0.1\"><TrlttyConfigDiff><Entry ") +
                      entry + "/></TrlttyConfigDiff></Shortcut></Shortcuts></kmv>");
    writeFile(root.filePath("files/page.html"),
              "<!DOCTYPE html><html><body>Login required</body></html>");
    AppServer server;
    server.options().staticRoot = root.path();
    QVERIFY(server.listen());
    m_Answer = QMessageBox::StandardButton(answer);
    const QString url = QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(path);
    Monitor::instance().processInstanceMessage(message("shortcutFile", {{12, url}}));
    QTRY_COMPARE_WITH_TIMEOUT(m_Boxes.size(), 1, 10000);
    QCOMPARE(m_Boxes.first().text, box);
    if (arguments.isEmpty())
        QVERIFY(waitForRun(500).isEmpty());
    else
        QCOMPARE(waitForRun().section(QLatin1Char('\n'), 0, 0), arguments);
}

void TestStartRequests::passwordStaysOutOfTheLog()
{
    Monitor &monitor = Monitor::instance();
    const QString log = m_Dir.filePath("session.log");
    monitor.startLogRecording(log, true);
    QVERIFY(monitor.isRecording());
    monitor.processInstanceMessage(
        message("shortcut", {{11, "Run"}, {2, "someone"}, {3, "Pa55-w0rd-xyz"}, {10, "args"}}));
    QVERIFY(!waitForRun().isEmpty());
    monitor.startLogRecording(QString(), false);
    const QByteArray text = readFile(log);
    QVERIFY(text.contains("SHORTCUT"));
    QVERIFY(!text.contains("Pa55-w0rd-xyz"));
}

void TestStartRequests::testcafeUrlMapping()
{
    // The page names the server in its path and the application, Base64, in
    // its query; the application runs on the server's scheme, host and port.
    AppServer server;
    AppServer::Rule rule;
    rule.pathContains = "/ua/r/";
    rule.times = -1;
    rule.response.status = 404;
    server.addRule(rule);
    QVERIFY(server.listen());
    const QByteArray application =
        QByteArray("https://elsewhere.example:9/ua/r/orders?x=1").toBase64();
    const QUrl page(QStringLiteral("http://proxy.example/tc/127.0.0.1:%1/ua/w/wc/index.html"
                                   "?testcafeUrl=%2")
                        .arg(server.port())
                        .arg(QString::fromLatin1(application)));
    Monitor::instance().launchTestcafeApp(page);
    QTRY_VERIFY_WITH_TIMEOUT(!server.requests().isEmpty(), 10000);
    QCOMPARE(server.requests().first().path(), QByteArray("/ua/r/orders"));
    QVERIFY(server.requests().first().target.contains("x=1"));
    QApplication::restoreOverrideCursor();
}

void TestStartRequests::testcafePageInTheView()
{
    // The browser engine loads the page; its request, seen on the way out,
    // starts the application named in its query, and the view closes.
    AppServer server;
    AppServer::Rule rule;
    rule.pathContains = "/ua/r/";
    rule.times = -1;
    rule.response.status = 404;
    server.addRule(rule);
    QTemporaryDir root;
    QDir(root.path()).mkpath("tc");
    QVERIFY(server.listen());
    const QString pagePath = QStringLiteral("tc/127.0.0.1:%1/ua/w/wc").arg(server.port());
    QDir(root.path()).mkpath(pagePath);
    writeFile(root.filePath(pagePath + "/index.html"),
              "<!DOCTYPE html><html><body>test cafe</body></html>");
    server.options().staticRoot = root.path();
    const QByteArray application = QByteArray("https://elsewhere.example:9/ua/r/cafe").toBase64();
    const QUrl page(QStringLiteral("http://127.0.0.1:%1/%2/index.html?testcafeUrl=%3")
                        .arg(server.port())
                        .arg(pagePath, QString::fromLatin1(application)));
    Monitor &monitor = Monitor::instance();
    monitor.openTestcafePage(page);
    QVERIFY(monitor.testcafeView());
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(server.requests().cbegin(), server.requests().cend(),
                    [](const AppServer::Request &r) { return r.path() == "/ua/r/cafe"; }),
        30000);
    QTRY_VERIFY(!monitor.testcafeView());
    QApplication::restoreOverrideCursor();
}

void TestStartRequests::testcafeUrlOfTheWrongForm()
{
    // Ends through the ordinary request to end: with nothing running it
    // asks nobody, and nothing is killed unasked.
    Monitor &monitor = Monitor::instance();
    QVERIFY(!monitor.isQuitting());
    QTest::ignoreMessage(QtCriticalMsg,
                         "Cannot find url to server or expected query string 'testcafeUrl' in "
                         "'http://host/app/page.html'");
    monitor.launchTestcafeApp(QUrl("http://host/app/page.html"));
    QTRY_VERIFY(monitor.isQuitting());
}

MOX_TEST_ENTRY_POINT
{
    IsolatedHome home;
    // The browser engine needs this before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The program's own application object: files handed over by the
    // desktop arrive as its events.
    QtSingleApplication app(argc, argv, singleInstanceIdentifier());
    app.setOrganizationName(QStringLiteral("MoxTest"));
    app.setApplicationName(QStringLiteral("mox"));
    int result;
    {
        TestStartRequests tc;
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&tc, argc, argv);
    }
    // Under this application object the Monitor opened its window: it goes
    // before the application does, not with the Monitor at exit.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (qobject_cast<MOX *>(window))
            delete window;
    return result;
}
#include "tst_startrequests.moc"

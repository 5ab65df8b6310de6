// What reaches an Omnivue window's page and what the page reaches: another
// local process racing the page for its channel, a page whose socket goes
// and comes back, too much on the channel, names of files that are no
// runtime files, local files, and front calls of other applications.
#include "../common/isolatedhome.h"
#include "../common/waituntil.h"
#include "../view/channelattacker.h"
#include "exe-monitor/startup.h"
#include "omnivuefixture.h"
#include "view/web/webchannelserver.h"
#include "view/web/webchanneltransport.h"
#include "view/widget/ovjscriptreceiver.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

using namespace OmnivueTest;

namespace {

// A loopback HTTP server that counts who came.
class CountingServer : public QTcpServer
{
public:
    int connections = 0;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        ++connections;
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecret");
        socket->disconnectFromHost();
    }
};

} // namespace

class TestOmnivueChannel : public QObject, protected OmnivueFixture
{
    Q_OBJECT

private:
    // The one window, once its page's socket server listens.
    static OVWebEngineView *listeningWindow()
    {
        if (OVWebEngineView::windows().size() != 1)
            return nullptr;
        OVWebEngineView *window = *OVWebEngineView::windows().begin();
        return window->socketPort() > 0 ? window : nullptr;
    }
    // What the page's request for that URL got: the status and text, or
    // "error"; empty when nothing came back within the time.
    static QString request(OVWebEngineView *window, const QString &url)
    {
        js(window, QStringLiteral("window.got = ''; (function () { var r = new XMLHttpRequest();"
                                  "r.onload = function () { window.got = r.status + ' ' + "
                                  "r.responseText; }; r.onerror = function () { window.got = "
                                  "'error'; }; r.open('GET', '%1'); r.send(); })(); 1")
                       .arg(url));
        QString got;
        (void)waitUntil(
            [&] { return !(got = js(window, QStringLiteral("window.got")).toString()).isEmpty(); },
            10000);
        return got;
    }

private slots:
    void initTestCase()
    {
        CFEAui::install();
        CFEOVAui::install();
    }
    void init() { setUpSession(); }
    void cleanup()
    {
        QApplication::clipboard()->clear();
        tearDownSession();
    }

    // Another local process polls the channel's port from the moment it
    // listens: it gets nothing, and the page gets its channel.
    void channelBelongsToPage()
    {
        RuntimePeer peer(options(QStringLiteral("APP1")));
        // The web client's files wait: meanwhile no page can connect.
        peer.setHolding(true);
        peer.setScript(parseRuntimeScript(tree));
        peer.start();
        OVWebEngineView *window = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((window = listeningWindow()), 20000);
        const QPointer<OVWebEngineView> guard(window);
        QProcess attacker;
        QByteArray said;
        connect(&attacker, &QProcess::readyReadStandardOutput, &attacker,
                [&] { said += attacker.readAllStandardOutput(); });
        QVERIFY(ChannelAttacker::start(attacker, window->socketPort(), 4));
        QTRY_VERIFY_WITH_TIMEOUT(said.count("attempt ") >= 4, 20000);
        QVERIFY2(!said.contains("TAKEN"), said.constData());
        QVERIFY(!window->isPageSocketReady());

        peer.release();
        QVERIFY(waitReady(QStringLiteral("APP1")));
        QTRY_COMPARE_WITH_TIMEOUT(attacker.state(), QProcess::NotRunning, 30000);
        said += attacker.readAllStandardOutput();
        QVERIFY2(said.contains("taken=0"), said.constData());
        QVERIFY(!said.contains("TAKEN"));
        QVERIFY(!said.contains("HTTP/1.1"));
        QVERIFY(countRecords(session.host()->records,
                             QStringLiteral("is no socket of this process's pages")) > 0);
        for (const RuntimePeer::Message &message : peer.received())
            QVERIFY(!message.data.contains("attacker"));

        // The page is the application's: the runtime's orders reach it and
        // its events the runtime.
        QVERIFY(guard);
        QTRY_COMPARE_WITH_TIMEOUT(js(window, QStringLiteral("ovState.received.length")).toInt(), 1,
                                  10000);
        const qsizetype before = peer.received().size();
        js(window, QStringLiteral("ovClient.send('APP1', '{ActionEvent 0{{idRef \"3\"}}}')"));
        QVERIFY(waitFor(peer, "event _om", before));
        QVERIFY(StandInSession::stop(peer));
    }

    // The page's socket goes: the page connects again and is heard, and a
    // new channel replaces the old one without touching the gone transport.
    void pageSocketGoneAndBack()
    {
        RuntimePeer peer(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        const QPointer<WebChannelTransport> first = window->transport();
        QVERIFY(first);
        first->abortSocket();
        QTRY_VERIFY_WITH_TIMEOUT(!first, 10000);
        QVERIFY(!window->transport());

        // As the bridge of a reloaded page would.
        QVERIFY(reconnectBridge(window));
        QVERIFY(window->transport());
        const qsizetype before = peer.received().size();
        js(window, QStringLiteral("window.again.send({procId: 'APP1', content: '{ActionEvent "
                                  "0{{idRef \"3\"}}}'}, {}); 1"));
        QVERIFY(waitFor(peer, "event _om", before));

        // A test-runner window sets a channel up for each application.
        const QPointer<WebChannelTransport> second = window->transport();
        second->abortSocket();
        QTRY_VERIFY_WITH_TIMEOUT(!second, 10000);
        const quint16 oldPort = window->socketPort();
        window->setUpChannel(fe->view()->connectionNumber(), QStringLiteral("APP1"));
        QVERIFY(window->bridge());
        QVERIFY(window->socketPort() != oldPort);
        QVERIFY(StandInSession::stop(peer));
    }

    // A message over the limit drops the page's socket with a log line; the
    // client goes on.
    void tooMuchFromThePage()
    {
        RuntimePeer peer(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        const QPointer<WebChannelTransport> transport = window->transport();
        QVERIFY(transport);
        js(window, QStringLiteral("OOVAPI.api.send(new Array(%1).join('x'), {}); 1")
                       .arg(WebChannelServer::maxMessageSize + 2));
        QTRY_VERIFY_WITH_TIMEOUT(!transport, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(
            countRecords(session.host()->records,
                         QStringLiteral("the page's socket sent too much and was dropped")),
            1, 10000);
        // The listener still serves the next application.
        RuntimePeer next(options(QStringLiteral("APP2")));
        QVERIFY(startApp(next));
        QVERIFY(StandInSession::stop(next));
        QVERIFY(StandInSession::stop(peer));
    }

    // A page's call is logged, long ones cut.
    void longCallsLoggedCut()
    {
        OVJScriptReceiver bridge(QStringLiteral("A"));
        QSignalSpy logs(&bridge, &OVJScriptReceiver::writeLog);
        bridge.send(QVariantMap{{QStringLiteral("content"), QString(100000, QLatin1Char('e'))}},
                    QVariant());
        QCOMPARE(logs.size(), 1);
        const QString line = logs.at(0).at(3).toString();
        QVERIFY(line.startsWith(QStringLiteral("Receiving OVJScriptReceiver::send({\"content\":")));
        QVERIFY(line.size() < 5000);
        QVERIFY(line.endsWith(QStringLiteral(" more characters cut))")));
    }

    // The page's text goes whole to the runtime only: the session log cuts
    // the events, the ready data and the calls a page sends, and the ready
    // data the runtime gets is bounded too.
    void pageTextCutInTheLog()
    {
        const QString huge(3 * 1024 * 1024, QLatin1Char('h'));
        QJsonObject extra{{QStringLiteral("aSmall"), QStringLiteral("kept")},
                          {QStringLiteral("big"), huge},
                          {QString(100, QLatin1Char('k')), QStringLiteral("long key")}};
        for (int i = 0; i < 40; ++i)
            extra.insert(QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0')), QString::number(i));
        writeConfig(QJsonObject{{QStringLiteral("extra"), extra}});
        RuntimePeer peer(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        const qsizetype meta = indexOf(peer, "meta Client");
        QVERIFY(meta >= 0);
        const QByteArray client = peer.received().at(meta).data;
        QVERIFY2(client.size() < 8192, QByteArray::number(client.size()).constData());
        QVERIFY(client.contains("{aSmall \"kept\"}"));
        QVERIFY(!client.contains("{big "));
        QVERIFY(!client.contains("kkkk"));

        const qsizetype before = peer.received().size();
        js(window, QStringLiteral("ovClient.send('APP1', '{ConfigureEvent 0{{idRef \"4\"}{value "
                                  "\"' + 'e'.repeat(3 * 1024 * 1024) + '\"}}}'); "
                                  "ovClient.call('nativeCall', {procId: 'APP1', content: {name: "
                                  "'n'.repeat(3 * 1024 * 1024), args: ['cut']}}); 1"));
        QVERIFY(waitFor(peer, "event _om", before));
        // The runtime gets the page's event whole.
        QVERIFY(peer.received().at(indexOf(peer, "event _om", before)).data.size() >
                3 * 1024 * 1024);
        // The page's call is logged as it arrives, its text cut.
        QTRY_VERIFY_WITH_TIMEOUT(
            countRecords(
                session.host()->records,
                QStringLiteral(
                    R"(Receiving OVJScriptReceiver::nativeCall({"content":{"args":["cut"])")) == 1,
            10000);
        qsizetype longest = 0;
        for (const LogMessage &record : session.host()->records)
            longest = std::max(longest, record.text.size());
        QVERIFY2(longest < 16 * 1024, QByteArray::number(longest).constData());
        QVERIFY(countRecords(session.host()->records, QStringLiteral("meta Client: entry 'big' "
                                                                     "left out")) == 1);
        QVERIFY(countRecords(session.host()->records,
                             QStringLiteral("more entries left out, at most 32 are sent")) == 1);
        QVERIFY(StandInSession::stop(peer));
    }

    // Names from the page's URL are file names of the runtime's: anything
    // else is not found at once, without a transfer and without a fetch.
    void pageFilesOnly_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("a URL for the client to fetch")
            << "___/<n>/__krt__/http://127.0.0.1:<port>/secret";
        QTest::newRow("percent-encoded dots") << "___/<n>/__krt__/..%2f..%2fsecret.txt";
        QTest::newRow("twice-encoded dots") << "___/<n>/__krt__/%252e%252e/secret.txt";
        QTest::newRow("an absolute name") << "___/<n>/__krt__//etc/secret.txt";
        QTest::newRow("backslashes") << "___/<n>/__krt__/..%5c..%5csecret.txt";
        QTest::newRow("a drive") << "___/<n>/__krt__/C:/secret.txt";
        QTest::newRow("a file URL") << "___/<n>/__krt__/file:///etc/secret.txt";
        QTest::newRow("a cached name with dots") << "___/<n>/__krt__/webcomponents/x/__VM__/"
                                                    "..%2f..%2fsecret.txt?s=1&t=2";
        QTest::newRow("out of the web client's folder") << "..%2fsecret.txt";
        QTest::newRow("the web client's URL for the client to fetch")
            << "http://127.0.0.1:<port>/secret";
        QTest::newRow("an application of no window") << "___/999/__krt__/secret.png";
    }
    void pageFilesOnly()
    {
        QFETCH(QString, path);
        CountingServer http;
        QVERIFY(http.listen(QHostAddress::LocalHost, 0));
        RuntimePeer peer(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        path.replace(QStringLiteral("<n>"), QString::number(fe->view()->connectionNumber()))
            .replace(QStringLiteral("<port>"), QString::number(http.serverPort()));
        const QString got = request(
            window,
            QStringLiteral("ostrand-ft://127.0.0.1:%1/").arg(window->webServer()->port()) + path);
        QCOMPARE(got, QStringLiteral("error"));
        QCOMPARE(http.connections, 0);
        QVERIFY2(!peer.record().contains("secret"), peer.record().constData());
        // The page's own files still come.
        QVERIFY(request(window, QStringLiteral("webclient.json")).startsWith(QLatin1String("200")));
        QVERIFY(StandInSession::stop(peer));
    }

    // A name in the page's address that looks like a web address is still
    // a file name of the runtime's: the client fetches nothing, asks the
    // runtime for that name, and the page gets not found.
    void pageNamesAreNeverFetched_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ask");
        QTest::newRow("user http") << "___/<n>/__krt__/http@127.0.0.1:<port>/x"
                                   << "http@127.0.0.1:<port>/x";
        QTest::newRow("user https") << "___/<n>/__krt__/https@127.0.0.1:<port>/x"
                                    << "https@127.0.0.1:<port>/x";
        QTest::newRow("user httpx") << "___/<n>/__krt__/httpx@127.0.0.1:<port>/x"
                                    << "httpx@127.0.0.1:<port>/x";
        QTest::newRow("encoded at sign") << "___/<n>/__krt__/http%40127.0.0.1:<port>/x"
                                         << "http@127.0.0.1:<port>/x";
        QTest::newRow("address as a number") << "___/<n>/__krt__/http@2130706433:<port>/x"
                                             << "http@2130706433:<port>/x";
        QTest::newRow("a host name") << "___/<n>/__krt__/http.example.test/x"
                                     << "http.example.test/x";
        QTest::newRow("the web client's own name") << "http@127.0.0.1:<port>/x"
                                                   << "wpk://http@127.0.0.1:<port>/x";
    }
    void pageNamesAreNeverFetched()
    {
        QFETCH(QString, path);
        QFETCH(QString, ask);
        CountingServer http;
        QVERIFY(http.listen(QHostAddress::LocalHost, 0));
        RuntimePeer peer(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        const QString port = QString::number(http.serverPort());
        path.replace(QStringLiteral("<n>"), QString::number(fe->view()->connectionNumber()))
            .replace(QStringLiteral("<port>"), port);
        ask.replace(QStringLiteral("<port>"), port);
        const qsizetype before = peer.received().size();
        const QString got = request(
            window,
            QStringLiteral("ostrand-ft://127.0.0.1:%1/").arg(window->webServer()->port()) + path);
        QCOMPARE(got, QStringLiteral("error"));
        QCOMPARE(http.connections, 0);
        QCOMPARE(fileAsksSince(peer, before), QStringList{ask});
        QVERIFY(StandInSession::stop(peer));
    }

    // The runtime's files of one application, as the page names them: the
    // plain name, the cache's query with the name percent-encoded, a cached
    // component file behind its mark, and component files asked for again
    // below their folder. Each ask ends with the size and time of the
    // client's own cached copy, which are left out here; a runtime file
    // reference is asked for by its path.
    void runtimeFilesOfAnApplication_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("asks");
        QTest::addColumn<QString>("answer");
        QTest::newRow("a file of the application")
            << "___/<n>/__krt__/images/logo.png" << QStringList{"images/logo.png"} << "200";
        QTest::newRow("a cached file, its name encoded")
            << "___/<n>/__krt__/images/my logo.png?s=5&t=7"
            << QStringList{"images/my%20logo.png?s=5&t=7"} << "error";
        QTest::newRow("cache items not above 0")
            << "___/<n>/__krt__/images/logo.png?s=0&t=7" << QStringList{"images/logo.png"} << "200";
        QTest::newRow("a cached component file behind its mark")
            << "___/<n>/__krt__/webcomponents/chart/__VM__/webcomponents/chart/chart.html?s=1&t=2"
            << QStringList{"__VM__/webcomponents/chart/chart.html"} << "200";
        QTest::newRow("a cached component file")
            << "___/<n>/__krt__/webcomponents/chart/chart.html?s=1&t=2"
            << QStringList{"__VM__/webcomponents/chart/chart.html"} << "200";
        QTest::newRow("a component file asked for again below its folder")
            << "___/<n>/__krt__/webcomponents/chart/img/logo.png"
            << QStringList{"webcomponents/chart/img/logo.png", "img/logo.png"} << "200";
        QTest::newRow("a cached component file asked for again")
            << "___/<n>/__krt__/webcomponents/chart/img/logo.png?s=1&t=2"
            << QStringList{"__VM__/webcomponents/chart/img/logo.png", "__VM__/img/logo.png"}
            << "200";
        QTest::newRow("a component file of two parts is not asked again")
            << "___/<n>/__krt__/webcomponents/missing.js" << QStringList{"webcomponents/missing.js"}
            << "error";
    }
    void runtimeFilesOfAnApplication()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, asks);
        QFETCH(QString, answer);
        for (const char *name :
             {"images/logo.png", "webcomponents/chart/chart.html", "img/logo.png"}) {
            const QString file = wpk->filePath(QString::fromLatin1(name));
            QVERIFY(QDir().mkpath(QFileInfo(file).path()));
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(name);
        }
        RuntimePeer peer(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        const qsizetype before = peer.received().size();
        path.replace(QStringLiteral("<n>"), QString::number(fe->view()->connectionNumber()));
        const QString got = request(
            window,
            QStringLiteral("ostrand-ft://127.0.0.1:%1/").arg(window->webServer()->port()) + path);
        QCOMPARE(got.section(QLatin1Char(' '), 0, 0), answer);
        QCOMPARE(fileAsksSince(peer, before), asks);
        QVERIFY(StandInSession::stop(peer));
    }

    // The page reads no local file.
    void noLocalFiles()
    {
        QTemporaryDir dir;
        QFile secret(dir.filePath(QStringLiteral("secret.txt")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("the user's own");
        secret.close();
        RuntimePeer peer(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        const QString read =
            js(fe->window(),
               QStringLiteral("(function () { try { var r = new XMLHttpRequest(); r.open('GET', "
                              "'%1', false); r.send(); return 'read ' + r.responseText; } catch "
                              "(e) { return 'refused'; } })()")
                   .arg(QUrl::fromLocalFile(secret.fileName()).toString()))
                .toString();
        QCOMPARE(read, QStringLiteral("refused"));
        QVERIFY(StandInSession::stop(peer));
    }

    // A page runs front calls of its own window's applications only: the
    // FunctionCall nodes of an application drawn with Qt widgets stay its.
    void frontCallsOfThisWindowOnly()
    {
        RuntimePeer::Options nativeOptions = session.options(QStringLiteral("NATIVE1"));
        RuntimePeer native(nativeOptions);
        native.setScript(parseRuntimeScript(
            "om 1 {{an 0 UserInterface 0 {{name \"n\"}{runtimeStatus \"interactive\"}} {}}}\n"
            "om 2 {{an 0 FunctionCall 20 {{moduleName \"standard\"}{name \"cbset\"}"
            "{paramCount \"1\"}{returnCount \"0\"}} {{FunctionCallParameter 21 "
            "{{dataType \"STRING\"}{value \"from the native one\"}} {}}}}}\n"));
        native.start();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::clipboard()->text(),
                                  QStringLiteral("from the native one"), 20000);
        QVERIFY(waitFor(native, "event _om"));
        QVERIFY(CFEAui::findByProcId(QStringLiteral("NATIVE1"))->view()->nodeById(20));
        QApplication::clipboard()->setText(QStringLiteral("the user's"));

        RuntimePeer peer(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        const qsizetype before = peer.received().size();
        // The channel takes the calls in order: once the event is out, the
        // front call was refused or ran.
        js(fe->window(),
           QStringLiteral("ovClient.call('frontcall', {procId: 'NATIVE1', content: 20});"
                          "ovClient.send('APP1', '{ActionEvent 0{{idRef \"3\"}}}')"));
        QVERIFY(waitFor(peer, "event _om", before));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("the user's"));
        QVERIFY(StandInSession::stop(peer));
        QVERIFY(StandInSession::stop(native));
    }
};

MOX_TEST_ENTRY_POINT
{
    return runWebEngineTests<TestOmnivueChannel>(argc, argv);
}

#include "tst_omnivuechannel.moc"

// Each web channel is its own page's: a sandboxed frame of an ordinary page in
// another application's form, and another application's web client, race
// for the channel of an Omnivue page and of a web component the moment its
// port opens (a local process reads the ports off the system's socket table
// and tells them). They get nothing; the real page gets its channel, also
// after it loaded again.
#include "../common/isolatedhome.h"
#include "../common/waituntil.h"
#include "../view/hostileframe.h"
#include "omnivuefixture.h"
#include "view/fields/formelement.h"
#include "view/fields/fwebcontainer.h"
#include "view/web/webchannelserver.h"
#include "view/web/webchanneltransport.h"
#include "view/widget/wwebcontainer.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>

using namespace OmnivueTest;

namespace {

// One window of a form field 4 whose WebComponent 5 has the given attributes.
QByteArray formTree(const QByteArray &component, const QByteArray &field)
{
    return "om 1 {{an 0 UserInterface 0 {{name \"wc\"}{runtimeStatus \"interactive\"}"
           "{currentWindow \"1\"}{focus \"4\"}} {{Window 1 {{name \"w\"}} {"
           "{Form 2 {{name \"f\"}} {{Grid 3 {{width \"60\"}{height \"20\"}} {"
           "{FormField 4 {{name \"formonly.chart\"}{colName \"chart\"}{active \"1\"}"
           "{dialogType \"Input\"}" +
           field +
           "} {{WebComponent 5 {{posX \"0\"}{posY \"0\"}{gridWidth \"40\"}{gridHeight \"10\"}" +
           component + "} {}}}}}}}}}}}}}\n";
}

FWebContainer *controllerOf(const QString &procId)
{
    CFEAui *fe = CFEAui::findByProcId(procId);
    View *view = fe ? fe->view() : nullptr;
    auto *element = view ? dynamic_cast<FormElement *>(view->nodeById(4).get()) : nullptr;
    return element ? qobject_cast<FWebContainer *>(element->controller()) : nullptr;
}

QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    return runPageScript(page, script);
}

// Whether the client asked the runtime's file transfer for a file of that
// name.
bool asked(const RuntimePeer &peer, const QString &name)
{
    return !fileAsksSince(peer).filter(name).isEmpty();
}

// The page's own document comes, the files it then asks for wait: the page
// has its address but has not connected yet.
bool holdAfter(RuntimePeer &peer, const QString &page)
{
    if (!waitUntil([&] { return asked(peer, page); }, 30000))
        return false;
    peer.release();
    peer.setHolding(true);
    return true;
}

bool sentAttackerEvent(const RuntimePeer &peer)
{
    for (const RuntimePeer::Message &message : peer.received())
        if (message.data.contains("attacker"))
            return true;
    return false;
}

} // namespace

class TestChannelIsolation : public QObject, protected OmnivueFixture
{
    Q_OBJECT

private:
    QProcess hostile;
    QByteArray said;
    quint16 hostilePort = 0;
    std::unique_ptr<RuntimePeer> hostApp;

    bool startHostileServer()
    {
        said.clear();
        connect(&hostile, &QProcess::readyReadStandardOutput, this,
                [this] { said += hostile.readAllStandardOutput(); });
        if (!HostileFrame::start(hostile, QCoreApplication::applicationPid()) ||
            !waitUntil([this] { return said.contains('\n'); }, 10000))
            return false;
        hostilePort = said.left(said.indexOf('\n')).mid(5).toUShort();
        return hostilePort != 0;
    }
    // An application drawn with widgets whose form shows the hostile page in
    // a URL component; true once the page's frame polls the ports.
    bool startHostileForm()
    {
        hostApp = std::make_unique<RuntimePeer>(session.options(QStringLiteral("HOSTILE")));
        const QByteArray url =
            "http://127.0.0.1:" + QByteArray::number(hostilePort) + "/hostile.html";
        hostApp->setScript(parseRuntimeScript(formTree("", "{value \"" + url + "\"}")));
        hostApp->start();
        return waitUntil([this] { return said.contains("polling"); }, 30000);
    }
    // Until the attacker was refused at the port three times, or got in.
    bool raced(quint16 port)
    {
        const QByteArray taken = "TAKEN " + QByteArray::number(port);
        const QByteArray closed = "closed " + QByteArray::number(port) + '\n';
        return waitUntil([&] { return said.contains(taken) || said.count(closed) >= 3; }, 30000);
    }
    bool takenAny() const { return said.contains("TAKEN") || said.contains("frame "); }
    // Nothing the client logs names the page's key.
    bool keyLogged() const
    {
        for (const LogMessage &record : session.host()->records)
            if (record.text.contains(WebChannelServer::keyItemName()))
                return true;
        return false;
    }

    // The Omnivue application APP2 in a window of its own, its web client's
    // files held back until the attacker has raced; returns its window.
    OVWebEngineView *startHeldOmnivue(RuntimePeer &peer)
    {
        peer.setHolding(true);
        peer.setScript(parseRuntimeScript(tree));
        peer.start();
        OVWebEngineView *window = nullptr;
        (void)waitUntil(
            [&] {
                CFEOVAui *fe = frontEnd(QStringLiteral("APP2"));
                window = fe ? fe->window() : nullptr;
                return window && window->socketPort() > 0;
            },
            30000);
        return window && holdAfter(peer, QStringLiteral("index.html")) ? window : nullptr;
    }
    // The real page of APP2 has its channel: the runtime's orders reach it,
    // a password's value too, and only its events reach the runtime.
    void pageHasItsChannel(RuntimePeer &peer, OVWebEngineView *window)
    {
        QVERIFY(waitReady(QStringLiteral("APP2")));
        QTRY_COMPARE_WITH_TIMEOUT(js(window, QStringLiteral("ovState.received.length")).toInt(), 1,
                                  10000);
        peer.send("om 2 {{un 6 {{value \"s3cret\"}}}}\n");
        QTRY_COMPARE_WITH_TIMEOUT(js(window, QStringLiteral("ovState.received.length")).toInt(), 2,
                                  10000);
        const qsizetype before = peer.received().size();
        js(window, QStringLiteral("ovClient.send('APP2', '{ActionEvent 0{{idRef \"3\"}}}')"));
        QVERIFY(waitFor(peer, "event _om", before));
        QVERIFY(!sentAttackerEvent(peer));
    }
    // The page loads again, as the window loads it: its socket goes, the
    // attacker races again, and the new document's bridge gets the channel.
    void reloadPage(RuntimePeer &peer, OVWebEngineView *window)
    {
        const QPointer<WebChannelTransport> old = window->transport();
        QVERIFY(old);
        const QByteArray closed = "closed " + QByteArray::number(window->socketPort()) + '\n';
        const qsizetype refusals = said.count(closed);
        window->loadWebClient(QUrl::fromLocalFile(wpk->filePath(QStringLiteral("index.html"))),
                              false);
        QTRY_VERIFY_WITH_TIMEOUT(!old, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            js(window, QStringLiteral("typeof OOVAPI !== 'undefined' && !!OOVAPI.api")).toBool(),
            20000);
        QVERIFY(window->transport());
        QTRY_VERIFY_WITH_TIMEOUT(said.count(closed) >= refusals + 3, 30000);
        const qsizetype before = peer.received().size();
        js(window, QStringLiteral("OOVAPI.api.send({procId: 'APP2', content: '{ActionEvent "
                                  "0{{idRef \"3\"}}}'}, {}); 1"));
        QVERIFY(waitFor(peer, "event _om", before));
        QVERIFY(!sentAttackerEvent(peer));
    }

private slots:
    void initTestCase()
    {
        CFEAui::install();
        CFEOVAui::install();
        QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() +
                              QStringLiteral("/webchannelbridge.js")));
    }
    void init()
    {
        setUpSession();
        QVERIFY(startHostileServer());
    }
    void cleanup()
    {
        hostile.kill();
        hostile.waitForFinished(10000);
        hostile.disconnect(this);
        if (hostApp)
            (void)StandInSession::stop(*hostApp);
        hostApp.reset();
        tearDownSession();
    }

    // A sandboxed frame of an ordinary page in one application's form races
    // for a later Omnivue application's channel.
    void frameAgainstOmnivuePage()
    {
        QVERIFY(startHostileForm());
        RuntimePeer peer(options(QStringLiteral("APP2")));
        OVWebEngineView *window = startHeldOmnivue(peer);
        QVERIFY(window);
        QVERIFY(raced(window->socketPort()));
        QVERIFY2(!takenAny(), said.constData());
        peer.release();
        pageHasItsChannel(peer, window);
        reloadPage(peer, window);
        QVERIFY2(!takenAny(), said.constData());
        QVERIFY(!said.contains("s3cret"));
        QVERIFY(countRecords(session.host()->records,
                             QStringLiteral("the socket does not carry the page's key")) > 0);
        QVERIFY(!keyLogged());
        QVERIFY(StandInSession::stop(peer));
    }

    // A sandboxed frame inside the Omnivue page itself races for the page's
    // channel while the page's socket is gone: only the page's main frame
    // gets it back.
    void frameInsideThePage()
    {
        RuntimePeer peer(options(QStringLiteral("APP2")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        js(window, QStringLiteral("(function () { var f = document.createElement('iframe'); "
                                  "f.sandbox = 'allow-scripts'; f.src = "
                                  "'http://127.0.0.1:%1/frame.html'; "
                                  "document.body.appendChild(f); })(); 1")
                       .arg(hostilePort));
        QVERIFY(waitUntil([this] { return said.contains("polling"); }, 20000));
        const QPointer<WebChannelTransport> transport = window->transport();
        QVERIFY(transport);
        transport->abortSocket();
        QTRY_VERIFY_WITH_TIMEOUT(!transport, 10000);
        QVERIFY(raced(window->socketPort()));
        QVERIFY2(!takenAny(), said.constData());
        // The page's main frame opens the bare port, as its bridge does.
        QVERIFY(reconnectBridge(window));
        const qsizetype before = peer.received().size();
        js(window, QStringLiteral("window.again.send({procId: 'APP2', content: '{ActionEvent "
                                  "0{{idRef \"3\"}}}'}, {}); 1"));
        QVERIFY(waitFor(peer, "event _om", before));
        QVERIFY2(!takenAny(), said.constData());
        QVERIFY(!sentAttackerEvent(peer));
        QVERIFY(StandInSession::stop(peer));
    }

    // A channel set up for a page already shown, as the test runner's window
    // sets one up for each application: the page's main frame gets in.
    void channelForAShownPage()
    {
        auto *window = new OVWebEngineView(true);
        const QPointer<OVWebEngineView> guard(window);
        QSignalSpy loaded(window->webEngineView(), &QWebEngineView::loadFinished);
        window->webEngineView()->setHtml(QStringLiteral("<html><body>runner</body></html>"));
        QVERIFY(loaded.wait(20000));
        window->setUpChannel(999, QStringLiteral("R1"));
        QVERIFY(window->socketPort() > 0);
        js(window, QStringLiteral("window.opened = ''; (function () { var s = new WebSocket("
                                  "'ws://127.0.0.1:%1'); s.onopen = function () { window.opened "
                                  "= 'open'; }; s.onclose = function () { window.opened = "
                                  "'closed'; }; })(); 1")
                       .arg(window->socketPort()));
        QTRY_VERIFY_WITH_TIMEOUT(!js(window, QStringLiteral("window.opened")).toString().isEmpty(),
                                 10000);
        QCOMPARE(js(window, QStringLiteral("window.opened")).toString(), QStringLiteral("open"));
        QTRY_VERIFY_WITH_TIMEOUT(window->transport(), 10000);
        window->forceClose();
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 10000);
    }

    // Another application's web client, in its own window's main frame,
    // races for the next application's channel.
    void webClientAgainstOmnivuePage()
    {
        RuntimePeer first(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(first);
        QVERIFY(fe);
        OVWebEngineView *attacking = fe->window();
        js(attacking, HostileFrame::attackInPage(hostilePort));
        QVERIFY(waitUntil([this] { return said.contains("polling"); }, 20000));
        RuntimePeer peer(options(QStringLiteral("APP2")));
        OVWebEngineView *window = startHeldOmnivue(peer);
        QVERIFY(window);
        QVERIFY(window != attacking);
        QVERIFY(raced(window->socketPort()));
        QVERIFY2(!said.contains("TAKEN " + QByteArray::number(window->socketPort())),
                 said.constData());
        peer.release();
        pageHasItsChannel(peer, window);
        QVERIFY(!said.contains("s3cret"));
        QVERIFY2(!said.contains("frame " + QByteArray::number(window->socketPort())),
                 said.constData());
        // The attacking page's own application still runs.
        const qsizetype before = first.received().size();
        js(attacking, QStringLiteral("ovClient.send('APP1', '{ActionEvent 0{{idRef \"3\"}}}')"));
        QVERIFY(waitFor(first, "event _om", before));
        QVERIFY(!keyLogged());
        QVERIFY(StandInSession::stop(peer));
        QVERIFY(StandInSession::stop(first));
    }

    // The sandboxed frame races for the channel of a web component in a
    // later application's form, whose page the runtime serves.
    void frameAgainstWebComponent()
    {
        QTemporaryDir files;
        QVERIFY(QDir().mkpath(files.filePath(QStringLiteral("webcomponents/guarded"))));
        QFile page(files.filePath(QStringLiteral("webcomponents/guarded/guarded.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<!DOCTYPE html><html><head><script src=\"later.js\"></script></head>"
                   "<body><script>window.calls = [];"
                   "function onICHostReady(version) { calls.push('ready ' + version);"
                   " oICAPI.onData = function (value) { calls.push('data ' + value); }; }"
                   "</script></body></html>");
        page.close();
        QFile later(files.filePath(QStringLiteral("webcomponents/guarded/later.js")));
        QVERIFY(later.open(QIODevice::WriteOnly));
        later.write("window.later = true;");
        later.close();

        QVERIFY(startHostileForm());
        RuntimePeer::Options componentOptions = session.options(QStringLiteral("COMPONENT"));
        componentOptions.fileTransfer = true;
        componentOptions.filesDir = files.path();
        RuntimePeer peer(componentOptions);
        peer.setHolding(true);
        peer.setScript(
            parseRuntimeScript(formTree("{componentType \"guarded\"}", "{value \"first\"}")));
        peer.start();
        FWebContainer *controller = nullptr;
        QVERIFY(waitUntil(
            [&] {
                controller = controllerOf(QStringLiteral("COMPONENT"));
                return controller && controller->socketPort() > 0;
            },
            30000));
        const QPointer<FWebContainer> guard(controller);
        QVERIFY(holdAfter(peer, QStringLiteral("guarded.html")));
        QVERIFY(raced(quint16(controller->socketPort())));
        QVERIFY2(!takenAny(), said.constData());

        peer.release();
        QTRY_VERIFY_WITH_TIMEOUT(guard && guard->isPageReady(), 30000);
        QWebEnginePage *shown = controller->webContainer()->view()->page();
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(shown, QStringLiteral("calls.join(',')"))
                                     .toString()
                                     .contains(QStringLiteral("data first")),
                                 10000);
        peer.send("om 2 {{un 4 {{value \"s3cret\"}}}}\n");
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(shown, QStringLiteral("calls.join(',')"))
                                     .toString()
                                     .contains(QStringLiteral("data s3cret")),
                                 10000);
        // Another round of the race while the page holds its channel.
        const QByteArray closed = "closed " + QByteArray::number(controller->socketPort()) + '\n';
        const qsizetype refusals = said.count(closed);
        QTRY_VERIFY_WITH_TIMEOUT(said.count(closed) >= refusals + 3, 30000);
        QVERIFY2(!takenAny(), said.constData());
        QVERIFY(!said.contains("s3cret"));
        QVERIFY(!sentAttackerEvent(peer));
        QVERIFY(!keyLogged());
        QVERIFY(StandInSession::stop(peer));
    }
};

MOX_TEST_ENTRY_POINT
{
    return runWebEngineTests<TestChannelIsolation>(argc, argv);
}

#include "tst_channelisolation.moc"

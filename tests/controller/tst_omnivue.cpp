// Applications of runtimes from 4.00 on, rendered by the web client: the
// runtime stand-in over loopback, the stand-in web client in the real browser
// engine, the window, its page bridge and the native calls.
#include "../common/isolatedhome.h"
#include "../view/standinsession.h"
#include "controller/cfeovaui.h"
#include "exe-monitor/startup.h"
#include "view/widget/ovjscriptreceiver.h"
#include "view/widget/ovwebengineview.h"
#include "view/widget/wwebengineview.h"
#include "view/widget/zoombox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>

#include <memory>

namespace {

const QByteArray tree =
    "om 1 {{an 0 UserInterface 0 {{name \"orders\"}{text \"Orders\"}"
    "{runtimeStatus \"interactive\"}{currentWindow \"1\"}{focus \"4\"}} {"
    "{Window 1 {{name \"orders\"}{text \"Orders\"}} {"
    "{Form 2 {{name \"orders\"}} {{Grid 3 {} {"
    "{FormField 4 {{name \"o.code\"}{colName \"code\"}{active \"1\"}{value \"\"}} "
    "{{Edit 5 {{width \"10\"}} {}}}}"
    "{FormField 6 {{name \"o.pin\"}{colName \"pin\"}{active \"1\"}{value \"\"}} "
    "{{Edit 7 {{width \"10\"}{isPassword \"1\"}} {}}}}}}}}}}}}}\n";

// Runs a script in the page and returns its value; invalid after 10 s.
QVariant js(OVWebEngineView *window, const QString &script)
{
    auto result = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    window->page()->runJavaScript(script, [result](const QVariant &value) {
        result->first = true;
        result->second = value;
    });
    if (!QTest::qWaitFor([result] { return result->first; }, 10000))
        return QVariant();
    return result->second;
}

int countRecords(const QList<LogMessage> &records, const QString &text)
{
    int n = 0;
    for (const LogMessage &r : records)
        n += r.text.contains(text) ? 1 : 0;
    return n;
}

} // namespace

class TestOmnivue : public QObject
{
    Q_OBJECT

private:
    StandInSession session;
    std::unique_ptr<QTemporaryDir> wpk;

    RuntimePeer::Options options(const QString &procId) const
    {
        RuntimePeer::Options o = session.options(procId);
        o.runtimeVersion = QStringLiteral("4.00.02");
        o.compression = true;
        o.wpkDir = wpk->path();
        o.fileTransfer = true;
        o.filesDir = wpk->path();
        return o;
    }
    void writeConfig(const QJsonObject &config)
    {
        QFile file(wpk->filePath(QStringLiteral("webclient.json")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(config).toJson());
    }
    // The front end of the one application; null when it never came.
    static CFEOVAui *frontEnd(const QString &procId)
    {
        return qobject_cast<CFEOVAui *>(CFEAui::findByProcId(procId));
    }
    static bool waitReady(const QString &procId)
    {
        return QTest::qWaitFor(
            [procId] {
                CFEOVAui *fe = frontEnd(procId);
                return fe && fe->isReady();
            },
            30000);
    }
    static qsizetype indexOf(const RuntimePeer &peer, const QByteArray &start, qsizetype from = 0)
    {
        for (qsizetype i = from; i < peer.received().size(); ++i) {
            if (peer.received().at(i).data.startsWith(start))
                return i;
        }
        return -1;
    }
    static bool waitFor(const RuntimePeer &peer, const QByteArray &start, qsizetype from = 0)
    {
        return QTest::qWaitFor([&] { return indexOf(peer, start, from) >= 0; }, 30000);
    }

private slots:
    void initTestCase()
    {
        CFEAui::install();
        CFEOVAui::install();
        QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() +
                              QStringLiteral("/webchannelovbridge.js")));
    }
    void init()
    {
        QVERIFY(session.listen());
        wpk = std::make_unique<QTemporaryDir>();
        const QDir source(QStringLiteral(MOX_WEBCLIENT_DIR));
        for (const QString &name : source.entryList(QDir::Files))
            QVERIFY(QFile::copy(source.filePath(name), wpk->filePath(name)));
    }
    void cleanup()
    {
        for (OVWebEngineView *w : OVWebEngineView::windows())
            w->forceClose();
        QVERIFY(session.close());
        QTRY_VERIFY_WITH_TIMEOUT(OVWebEngineView::windows().isEmpty(), 10000);
        wpk.reset();
    }

    // The whole road of a direct connection, as the runtime records it.
    void directRoad()
    {
        writeConfig({{QStringLiteral("theme"), QStringLiteral("ocean")},
                     {QStringLiteral("extra"),
                      QJsonObject{{QStringLiteral("wcTheme"), QStringLiteral("say \"hi\" {x}")}}}});
        RuntimePeer peer(options(QStringLiteral("APP1")));
        peer.setScript(parseRuntimeScript(tree + "wait\n"));
        peer.start();
        QVERIFY(waitReady(QStringLiteral("APP1")));
        QVERIFY(waitFor(peer, "meta Client"));
        QVERIFY(peer.webClientMode());
        QVERIFY(peer.framing());
        QVERIFY(!peer.compressed());

        // The raw exchange, then the web client's files, then "meta Client".
        const QList<RuntimePeer::Message> &got = peer.received();
        QCOMPARE(got.first().type, 0);
        QCOMPARE(got.first().data, QByteArray("filetransfer\n"));
        const qsizetype meta = indexOf(peer, "meta Client");
        QCOMPARE(got.at(meta).type, 1);
        const QByteArray record = peer.record();
        // Asked with the cache query of file transfer 2: nothing cached yet.
        QVERIFY2(record.contains("[5] GETFILE id=-1 name=wpk://index.html?s=0&t=0\n"),
                 record.constData());
        QVERIFY(record.contains("name=wpk://webclient.js?s=0&t=0\n"));
        QVERIFY(record.contains("name=wpk://webclient.json?s=0&t=0\n"));
        const QByteArray client = got.at(meta).data;
        QVERIFY2(client.contains("{encoding \"UTF-8\"}"), client.constData());
        QVERIFY(client.contains("{UCVersion \"4.01.00\"}"));
        QVERIFY(client.contains("{theme \"ocean\"}"));
        // The page's own values are protocol strings.
        QVERIFY2(client.contains("{wcTheme \"say \\\"hi\\\" \\{x\\}\"}"), client.constData());
        QVERIFY(!client.contains("compression"));

        CFEOVAui *fe = frontEnd(QStringLiteral("APP1"));
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        QVERIFY(window);
        QVERIFY(fe->view()->ownsWebView());
        // The runtime's tree: parsed into the local tree, no widgets, relayed.
        const QPointer<View> view(fe->view());
        QTRY_VERIFY_WITH_TIMEOUT(!view || view->nodeById(7), 10000);
        if (!view) {
            for (const LogMessage &r : session.host()->records)
                qDebug() << r.type << r.text.left(300);
        }
        QVERIFY(view);
        QVERIFY(!fe->view()->nodeById(4)->widget());
        QTRY_COMPARE_WITH_TIMEOUT(js(window, QStringLiteral("ovState.received.length")).toInt(), 1,
                                  10000);
        QVERIFY(js(window, QStringLiteral("ovState.received[0].content"))
                    .toString()
                    .startsWith(QStringLiteral("om 1 {{an 0 UserInterface 0")));
        QCOMPARE(js(window, QStringLiteral("ovState.received[0].procId")).toString(),
                 QStringLiteral("APP1"));
        QCOMPARE(window->objectName(), QStringLiteral("OV_orders"));
        QCOMPARE(window->webEngineView()->objectName(), QStringLiteral("OV_orders_WEBVIEW"));
        QCOMPARE(window->page()->objectName(), QStringLiteral("OV_orders_PAGE"));
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Orders"), 10000);
        QCOMPARE(window->windowOpacity(), 1.0);
        QCOMPARE(fe->view()->webClientVersion(), QStringLiteral("4.01.00"));
        QCOMPARE(fe->view()->webClientTheme(), QStringLiteral("ocean"));

        // Events: the page sends the inner list; numbering and wrapping are ours.
        QSignalSpy sent(fe, &ConnectionFrontEnd::sendData);
        const qsizetype before = got.size();
        js(window, QStringLiteral("ovClient.send('APP1', '{ActionEvent 0{{idRef \"3\"}}}')"));
        QVERIFY(waitFor(peer, "event _om", before));
        qsizetype at = indexOf(peer, "event _om", before);
        QCOMPARE(got.at(at).type, 1);
        QCOMPARE(got.at(at).data, QByteArray("event _om 0{}{{ActionEvent 0{{idRef \"3\"}}}}\n"));
        peer.send("om 2 {}\n");
        js(window, QStringLiteral("ovClient.send('APP1', '{KeyEvent 0{{keyName \"F1\"}}}', 'no')"));
        QVERIFY(waitFor(peer, "event _om 1", at + 1));
        at = indexOf(peer, "event _om 1", at + 1);
        // Without user activity: type 6 for the transport, framed as type 1.
        QCOMPARE(got.at(at).type, 1);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).at(1).toInt(), 1);
        QCOMPARE(sent.at(1).at(1).toInt(), 6);

        // The password field's value stays out of the record of the event.
        session.host()->records.clear();
        peer.send("om 3 {}\n");
        js(window, QStringLiteral("ovClient.send('APP1', '{ConfigureEvent 0{{idRef \"6\"}{value "
                                  "\"1234\"}}}{ConfigureEvent 0{{idRef \"4\"}{value \"A7\"}}}')"));
        QVERIFY(waitFor(peer, "event _om 2", at + 1));
        at = indexOf(peer, "event _om 2", at + 1);
        QVERIFY(got.at(at).data.contains("{value \"1234\"}"));
        QCOMPARE(countRecords(session.host()->records, QStringLiteral("1234")), 0);
        QCOMPARE(countRecords(session.host()->records,
                              QStringLiteral("{idRef \"6\"}{value \"********\"}}}{ConfigureEvent "
                                             "0{{idRef \"4\"}{value \"A7\"}}}")),
                 1);

        // Closing the window asks the page, whose close sends "close" (an
        // empty frame of type 4) to the runtime.
        const QPointer<OVWebEngineView> guard(window);
        window->close();
        QVERIFY(window->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!got.isEmpty() && got.last().type == 4, 10000);
        QCOMPARE(got.last().data, QByteArray());
        QCOMPARE(countRecords(session.host()->records, QStringLiteral("Emit wantToClose()")), 0);
        QVERIFY(StandInSession::stop(peer));
    }
};

int main(int argc, char **argv)
{
    IsolatedHome home;
    registerFileTransferScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("MoxTest"));
    app.setApplicationName(QStringLiteral("mox"));
    TestOmnivue test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_omnivue.moc"

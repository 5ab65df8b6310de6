// Applications of runtimes from 4.00 on against the runtime stand-in over
// loopback, with the stand-in web client in the real browser engine: the
// session, the web client's files and the waits the Omnivue tests share.
#pragma once

#include "../common/waituntil.h"
#include "../common/webenginemain.h"
#include "../view/pagescript.h"
#include "../view/standinsession.h"
#include "controller/cfeovaui.h"
#include "view/widget/ovwebengineview.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace OmnivueTest {

inline const QByteArray tree =
    "om 1 {{an 0 UserInterface 0 {{name \"orders\"}{text \"Orders\"}"
    "{runtimeStatus \"interactive\"}{currentWindow \"1\"}{focus \"4\"}} {"
    "{Window 1 {{name \"orders\"}{text \"Orders\"}} {"
    "{Form 2 {{name \"orders\"}} {{Grid 3 {} {"
    "{FormField 4 {{name \"o.code\"}{colName \"code\"}{active \"1\"}{value \"\"}} "
    "{{Edit 5 {{width \"10\"}} {}}}}"
    "{FormField 6 {{name \"o.pin\"}{colName \"pin\"}{active \"1\"}{value \"\"}} "
    "{{Edit 7 {{width \"10\"}{isPassword \"1\"}} {}}}}}}}}}}}}}\n";

// Runs a script in the page and returns its value; invalid after 10 s.
inline QVariant js(OVWebEngineView *window, const QString &script)
{
    return runPageScript(window->page(), script);
}

// The names the client asked the runtime's file transfer for after the first
// `from` messages, without the size and time of its cached copy.
inline QStringList fileAsksSince(const RuntimePeer &peer, qsizetype from = 0)
{
    static const QRegularExpression cacheItems(QStringLiteral("\\?s=\\d+&t=\\d+$"));
    QStringList asked;
    for (qsizetype i = from; i < peer.received().size(); ++i) {
        const RuntimePeer::Message &message = peer.received().at(i);
        const QByteArray text =
            message.type == 5 ? RuntimePeer::fileFrameText(message.data) : QByteArray();
        if (text.startsWith("GETFILE"))
            asked << QString::fromUtf8(text.mid(text.indexOf(" name=") + 6)).remove(cacheItems);
    }
    return asked;
}

// The page's main frame opens the bare port of its channel again, as its
// bridge does; true once it has the bridge object, as window.again.
inline bool reconnectBridge(OVWebEngineView *window)
{
    js(window, QStringLiteral("window.again = null; (function () { var s = new WebSocket("
                              "'ws://127.0.0.1:' + OOVAPI.__KELMAR_PORT__); s.onopen = function () "
                              "{ new QWebChannel(s, function (c) { window.again = "
                              "c.objects[OOVAPI.__KELMAR_WC_ID__]; }); }; })(); 1"));
    return waitUntil(
        [window] { return js(window, QStringLiteral("window.again !== null")).toBool(); }, 10000);
}

inline int countRecords(const QList<LogMessage> &records, const QString &text)
{
    int n = 0;
    for (const LogMessage &r : records)
        n += r.text.contains(text) ? 1 : 0;
    return n;
}

} // namespace OmnivueTest

class OmnivueFixture
{
protected:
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
        return waitUntil(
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
        return waitUntil([&] { return indexOf(peer, start, from) >= 0; }, 30000);
    }

    // Starts an application and waits until its web client is ready.
    CFEOVAui *startApp(RuntimePeer &peer, const QByteArray &script = OmnivueTest::tree)
    {
        peer.setScript(parseRuntimeScript(script));
        peer.start();
        const QString procId = peer.hello().contains("procId \"")
                                   ? QString::fromUtf8(peer.hello())
                                         .section(QStringLiteral("{procId \""), 1)
                                         .section(QLatin1Char('"'), 0, 0)
                                   : QString();
        if (!waitReady(procId))
            return nullptr;
        CFEOVAui *fe = frontEnd(procId);
        // The tree of the script is there before a test sends more.
        if (script == OmnivueTest::tree &&
            !waitUntil([fe] { return fe->view() && fe->view()->nodeById(7); }, 10000))
            return nullptr;
        return fe;
    }

    // For init() and cleanup().
    void setUpSession()
    {
        QVERIFY(session.listen());
        wpk = std::make_unique<QTemporaryDir>();
        const QDir source(QStringLiteral(MOX_WEBCLIENT_DIR));
        for (const QString &name : source.entryList(QDir::Files))
            QVERIFY(QFile::copy(source.filePath(name), wpk->filePath(name)));
    }
    void tearDownSession()
    {
        View::setRemoteControllerName(QString());
        for (OVWebEngineView *w : OVWebEngineView::windows())
            w->forceClose();
        QVERIFY(session.close());
        QTRY_VERIFY_WITH_TIMEOUT(OVWebEngineView::windows().isEmpty(), 10000);
        wpk.reset();
    }
};

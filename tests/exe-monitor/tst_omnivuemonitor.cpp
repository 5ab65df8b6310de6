// What the Monitor shows and broadcasts of an application that renders
// through the web client: its running-applications row (the rendering, the
// web client's version and theme), and the font options reaching the page.
// The runtime stand-in connects to the Monitor's own listener; the stand-in
// web client runs in the real browser engine.
#include "../common/loopbackports.h"
#include "../common/webenginemain.h"
#include "../view/pagescript.h"
#include "config/settingsmanager.h"
#include "connection/connection.h"
#include "connection/frontendid.h"
#include "controller/cfeovaui.h"
#include "exe-monitor/connectionsmodel.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "exe-monitor/startup.h"
#include "runtimepeer.h"
#include "runtimescript.h"
#include "view/core/view.h"
#include "view/widget/ovwebengineview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QtTest>

#include <memory>

namespace {

// The user interface and its window come in one message. The lower-case name stock is what the
// row's first column is compared with; the upper-case STOCK is the process id given in the peer's
// options.
const QByteArray tree = "om 1 {{an 0 UserInterface 0 {{name \"stock\"}{text \"Stock\"}"
                        "{runtimeStatus \"interactive\"}} {"
                        "{Window 1 {{name \"stock\"}{text \"Stock\"}} {}}}}}\n";

// Waits for the script's result and hands it back as a QVariant. Callers turn arrays into text
// with JSON.stringify first, so that a mismatch prints the whole list.
QVariant js(OVWebEngineView *window, const QString &script)
{
    return runPageScript(window->page(), script);
}

} // namespace

class TestOmnivueMonitor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Both kinds of front end are installed before the listener starts, so that no connection
        // can arrive ahead of them.
        CFEAui::install();
        CFEOVAui::install();
        const int port = freeLoopbackPort();
        QVERIFY(port != 0);
        QVERIFY(Monitor::instance().startListening(port, false, false));
        // Questions are answered Yes at once, since nobody is there to close a box and one left
        // open would hold up the run.
        MessageBoxManager::instance()->setAnswerer(
            [](const MessageBoxManager::Request &) { return QMessageBox::Yes; });
        QVERIFY(m_Wpk.isValid());
        // The test works on a copy, so rewriting webclient.json below leaves the source directory
        // alone. Plain files of the top directory are copied, not subdirectories.
        const QDir source(QStringLiteral(MOX_WEBCLIENT_DIR));
        for (const QString &name : source.entryList(QDir::Files))
            QVERIFY(QFile::copy(source.filePath(name), m_Wpk.filePath(name)));
        // Truncating drops the copied content, leaving the theme as the one entry. The file is
        // flushed when config goes out of scope, before a peer reads the directory.
        QFile config(m_Wpk.filePath(QStringLiteral("webclient.json")));
        QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        config.write(QJsonDocument(QJsonObject{{QStringLiteral("theme"), QStringLiteral("ocean")}})
                         .toJson());
    }
    void cleanupTestCase()
    {
        for (OVWebEngineView *w : OVWebEngineView::windows())
            w->forceClose();
        // The answerer stays until the front ends are gone, so a question asked while closing
        // still gets its answer.
        QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
        MessageBoxManager::instance()->setAnswerer({});
    }

    // The row the application's user interface adds, then the theme the web
    // client reports later; then the font options the user changes reach the
    // page, once per change.
    void rowAndFont()
    {
        RuntimePeer::Options options;
        options.port = quint16(Monitor::instance().port());
        options.frontEndId = frontEndId();
        options.procId = QStringLiteral("STOCK");
        options.runtimeVersion = QStringLiteral("4.00.02");
        // The web client's directory and the directory for transferred files are the same
        // temporary one.
        options.wpkDir = m_Wpk.path();
        options.fileTransfer = true;
        options.filesDir = m_Wpk.path();
        RuntimePeer peer(options);
        peer.setScript(parseRuntimeScript(tree));
        peer.start();
        CFEOVAui *fe = nullptr;
        // The condition assigns fe on each poll and stops at the first part that is null or false.
        // A time-out leaves the function, so the lines below can use fe, its view and its
        // connection.
        QTRY_VERIFY_WITH_TIMEOUT(
            (fe = qobject_cast<CFEOVAui *>(CFEAui::findByProcId(QStringLiteral("STOCK")))) &&
                fe->isReady() && fe->view() && fe->view()->userInterfaceNode(),
            30000);
        // Kept as a plain number because it is needed again after the application has ended.
        const int number = fe->connection()->number();
        ConnectionsModel &rows = Monitor::instance().connections();
        QTRY_VERIFY_WITH_TIMEOUT(rows.rowOf(number) >= 0, 10000);
        const int row = rows.rowOf(number);
        const auto cell = [&rows, row](int column) {
            return rows.data(rows.index(row, column)).toString();
        };
        QCOMPARE(cell(0), QStringLiteral("stock"));
        QCOMPARE(cell(2), QStringLiteral("direct"));
        QCOMPARE(cell(3), QStringLiteral("omnivue"));
        // The peer reported 4.00.02 as its runtime version, so 4.01.00 shows that the column holds
        // the web client's version.
        QCOMPARE(cell(4), QStringLiteral("4.01.00"));
        QCOMPARE(cell(5), QStringLiteral("ocean"));

        // The call is handed to the front end directly instead of coming from the page, so the
        // cell can be compared without waiting. The version is checked again to show that the
        // theme alone changed.
        fe->handleNativeCall(
            QVariantMap{{QStringLiteral("name"), QStringLiteral("themeChanged")},
                        {QStringLiteral("args"),
                         QVariantMap{{QStringLiteral("name"), QStringLiteral("dusk")}}}});
        QCOMPARE(cell(5), QStringLiteral("dusk"));
        QCOMPARE(cell(4), QStringLiteral("4.01.00"));

        OVWebEngineView *window = fe->window();
        QVERIFY(window);
        const QString fontCalls = QStringLiteral(
            "JSON.stringify(ovState.wpkCalls.filter(function (c) { return c.content.name === "
            "'updateFont'; }).map(function (c) { return c.content.args; }))");
        // The list must start empty: the counts and the index 1 used further down rely on it.
        QCOMPARE(js(window, fontCalls).toString(), QStringLiteral("[]"));
        // The web client keeps its own font: four nulls.
        QVERIFY(SettingsManager::instance().setValue("Monitor/Fonts/ignoreFontOV", true));
        // Set up before the reload, so that the first signal is counted.
        QSignalSpy fontSignals(&Monitor::instance(), &Monitor::updateFont);
        Monitor::instance().loadOptions();
        QVERIFY(Monitor::instance().stateFlags() & Monitor::ignoreFontOmnivue);
        QCOMPARE(fontSignals.size(), 1);
        // The signal is counted at once, but the page gets the call later, hence the polling. The
        // text comparison also fixes the order of the keys.
        QTRY_COMPARE_WITH_TIMEOUT(
            js(window, fontCalls).toString(),
            QStringLiteral("[{\"family\":null,\"italic\":null,\"size\":null,\"weight\":null}]"),
            10000);
        // Reloading without a change sends nothing; turning it off sends the
        // client's font.
        Monitor::instance().loadOptions();
        QCOMPARE(fontSignals.size(), 1);
        QVERIFY(SettingsManager::instance().setValue("Monitor/Fonts/ignoreFontOV", false));
        Monitor::instance().loadOptions();
        QCOMPARE(fontSignals.size(), 2);
        // Waiting for two calls comes first, because the next script reads element 1, which does
        // not exist until the second call is there.
        QTRY_COMPARE_WITH_TIMEOUT(
            js(window, QStringLiteral("ovState.wpkCalls.filter(function (c) { return "
                                      "c.content.name === 'updateFont'; }).length"))
                .toInt(),
            2, 10000);
        const QString last =
            js(window,
               QStringLiteral("JSON.stringify(ovState.wpkCalls.filter(function (c) { "
                              "return c.content.name === 'updateFont'; })[1].content.args)"))
                .toString();
        // The expected values come from the application's font at run time, so the test does not
        // depend on the fonts installed. The size is not compared.
        const QFont font = QApplication::font();
        QVERIFY2(last.contains(QStringLiteral("\"family\":\"%1\"").arg(font.family())),
                 qPrintable(last));
        QVERIFY2(last.contains(QStringLiteral("\"italic\":false")), qPrintable(last));
        QVERIFY2(last.contains(QStringLiteral("\"weight\":%1").arg(int(font.weight()))),
                 qPrintable(last));

        // The spy exists before Stop is sent, so a quick end is not missed.
        QSignalSpy finished(&peer, &RuntimePeer::finished);
        peer.send("meta Stop\n");
        QVERIFY(finished.wait(10000));
        // A row number of -1 means that the connection has no row any more.
        QTRY_COMPARE_WITH_TIMEOUT(rows.rowOf(number), -1, 10000);
    }

private:
    MonitorConnectionHost m_Host;
    // Deleted from disk with the test object, so it outlasts the peer that uses it.
    QTemporaryDir m_Wpk;
};

MOX_TEST_ENTRY_POINT
{
    return runWebEngineTests<TestOmnivueMonitor>(argc, argv);
}

#include "tst_omnivuemonitor.moc"

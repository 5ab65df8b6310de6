// The end of the program with pages open: an application the web client
// renders and one with a web component, both connected to runtimes that do
// not answer the request to close, as when the program is told to end. The
// shared browser profile outlives every page: the calls that reach a page
// after the end's last step began (the View's end, a node taken from its
// tree, the theme read, a queued close of the web client's window) find it
// alive, and the end finishes only once no View and no page is left.
#include "../common/loopbackports.h"
#include "../common/waituntil.h"
#include "../common/webenginemain.h"
#include "connection/frontendid.h"
#include "controller/cfeovaui.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "runtimepeer.h"
#include "runtimescript.h"
#include "view/core/node.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/fwebcontainer.h"
#include "view/widget/ovwebengineview.h"
#include "view/widget/wwebcontainer.h"
#include "view/widget/wwebengineprofile.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QtTest>

#include <memory>

namespace {

const QByteArray webClientTree = "om 1 {{an 0 UserInterface 0 {{name \"stock\"}{text \"Stock\"}"
                                 "{runtimeStatus \"interactive\"}} {"
                                 "{Window 1 {{name \"stock\"}{text \"Stock\"}} {}}}}}\n";
// Form field 4 with its web component 5.
const QByteArray componentTree =
    "om 1 {{an 0 UserInterface 0 {{name \"wc\"}{runtimeStatus \"interactive\"}"
    "{currentWindow \"1\"}{focus \"4\"}} {{Window 1 {{name \"w\"}{text \"Chart\"}} {"
    "{Form 2 {{name \"f\"}} {{Grid 3 {{width \"60\"}{height \"20\"}} {"
    "{FormField 4 {{name \"formonly.chart\"}{colName \"chart\"}{active \"1\"}"
    "{dialogType \"Input\"}{value \"v1\"}} {{WebComponent 5 {{componentType \"chart\"}"
    "{posX \"0\"}{posY \"0\"}{gridWidth \"40\"}{gridHeight \"10\"}} {}}}}}}}}}}}}}\n";

QStringList s_profileWarnings;
QtMessageHandler s_previousHandler = nullptr;

void recordProfileWarnings(QtMsgType type, const QMessageLogContext &context,
                           const QString &message)
{
    if (message.contains(QLatin1String("Release of profile requested")))
        s_profileWarnings.append(message);
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}

WWebContainer *componentOf(View *view)
{
    auto *element = view ? dynamic_cast<FormElement *>(view->nodeById(4).get()) : nullptr;
    auto *controller = element ? qobject_cast<FWebContainer *>(element->controller()) : nullptr;
    return controller ? controller->webContainer() : nullptr;
}

} // namespace

class TestWebShutdown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pagesGoBeforeTheProfile();

private:
    MonitorConnectionHost m_Host;
    QTemporaryDir m_Wpk;
};

void TestWebShutdown::initTestCase()
{
    s_previousHandler = qInstallMessageHandler(recordProfileWarnings);
    CFEAui::install();
    CFEOVAui::install();
    const int port = freeLoopbackPort();
    QVERIFY(port != 0);
    QVERIFY(Monitor::instance().startListening(port, false, false));
    // Nobody answers the question whether to end a runtime that does not
    // answer: its application stays until the program ends it.
    MessageBoxManager::instance()->setAnswerer(
        [](const MessageBoxManager::Request &) { return QMessageBox::No; });
    QVERIFY(m_Wpk.isValid());
    const QDir source(QStringLiteral(MOX_WEBCLIENT_DIR));
    for (const QString &name : source.entryList(QDir::Files))
        QVERIFY(QFile::copy(source.filePath(name), m_Wpk.filePath(name)));
}

void TestWebShutdown::cleanupTestCase()
{
    MessageBoxManager::instance()->setAnswerer({});
    qInstallMessageHandler(s_previousHandler);
}

void TestWebShutdown::pagesGoBeforeTheProfile()
{
    Monitor &monitor = Monitor::instance();
    RuntimePeer::Options webClient;
    webClient.port = quint16(monitor.port());
    webClient.frontEndId = frontEndId();
    webClient.procId = QStringLiteral("STOCK");
    webClient.runtimeVersion = QStringLiteral("4.00.02");
    webClient.wpkDir = m_Wpk.path();
    webClient.fileTransfer = true;
    webClient.filesDir = m_Wpk.path();
    RuntimePeer webClientPeer(webClient);
    webClientPeer.setScript(parseRuntimeScript(webClientTree + "wait\n"));
    QSignalSpy webClientEnded(&webClientPeer, &RuntimePeer::finished);
    webClientPeer.start();

    RuntimePeer::Options native;
    native.port = quint16(monitor.port());
    native.frontEndId = frontEndId();
    native.procId = QStringLiteral("CHART");
    RuntimePeer nativePeer(native);
    nativePeer.setScript(parseRuntimeScript(componentTree + "wait\n"));
    QSignalSpy nativeEnded(&nativePeer, &RuntimePeer::finished);
    nativePeer.start();

    CFEOVAui *webClientFe = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (webClientFe = qobject_cast<CFEOVAui *>(CFEAui::findByProcId(QStringLiteral("STOCK")))) &&
            webClientFe->isReady() && webClientFe->view() && webClientFe->window() &&
            webClientFe->window()->isPageSocketReady(),
        30000);
    CFEAui *nativeFe = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((nativeFe = CFEAui::findByProcId(QStringLiteral("CHART"))) &&
                                 componentOf(nativeFe->view()),
                             30000);
    const QPointer<View> webClientView = webClientFe->view();
    const QPointer<OVWebEngineView> window = webClientFe->window();
    const QPointer<View> nativeView = nativeFe->view();
    const QPointer<QWebEnginePage> componentPage = componentOf(nativeView)->view()->page();
    QVERIFY(componentPage);
    QVERIFY(WWebEngineProfile::existingProfile());

    // The last step of the end takes the default parent; the pages must be
    // gone by then.
    const QPointer<QWidget> defaultParent = monitor.defaultParentWidget();
    int viewsAtTheLastStep = -1;
    bool pagesAtTheLastStep = true;
    connect(defaultParent, &QObject::destroyed, this, [&] {
        viewsAtTheLastStep = View::liveViewCount();
        pagesAtTheLastStep = componentPage || window;
    });
    // Runs after the Monitor's own answer to the signal: the quit step.
    bool profileAfterTheQuitStep = false;
    bool routesCalled = false;
    connect(&monitor, &Monitor::aboutToQuit, this, [&] {
        if (routesCalled)
            return;
        routesCalled = true;
        profileAfterTheQuitStep = WWebEngineProfile::existingProfile() != nullptr;
        // The calls that reach pages while their applications end.
        if (webClientView)
            webClientView->readOVThemeColors();
        if (nativeView) {
            if (const NodePointer component = nativeView->nodeById(5))
                component->removeFromTree();
        }
        if (window)
            QMetaObject::invokeMethod(window, &OVWebEngineView::forceClose, Qt::QueuedConnection);
        if (webClientView)
            webClientView->dispose();
    });

    monitor.terminate();
    QTRY_VERIFY_WITH_TIMEOUT(routesCalled, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(defaultParent.isNull(), 20000);
    QVERIFY(profileAfterTheQuitStep);
    QCOMPARE(viewsAtTheLastStep, 0);
    QVERIFY(!pagesAtTheLastStep);
    QVERIFY(!monitor.server().isListening());
    // The profile goes with the application, after every page.
    QVERIFY(WWebEngineProfile::existingProfile());
    QVERIFY2(s_profileWarnings.isEmpty(), qPrintable(s_profileWarnings.join(QLatin1Char('\n'))));
    // The runtimes saw their connections end.
    QTRY_VERIFY_WITH_TIMEOUT(!webClientEnded.isEmpty() && !nativeEnded.isEmpty(), 10000);
}

MOX_TEST_ENTRY_POINT
{
    return runWebEngineTests<TestWebShutdown>(argc, argv);
}

#include "tst_webshutdown.moc"

#include "exe-monitor/startup.h"

#include "common/clientidentity.h"
#include "common/datafolders.h"
#include "common/pasteguard.h"
#include "controller/qa.h"
#include "exe-monitor/debugflags.h"
#include "exe-monitor/globaleventfilter.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/proxystylesupport.h"
#include "exe-monitor/qtsingleapplication.h"
#include "exe-monitor/startupvalues.h"
#include "platform/automationfrontend.h"
#include "platform/clipboardwatch.h"
#include "platform/runtimefolder.h"
#include "platform/systemidentity.h"
#include "terminationsignal.h"
#include "view/debug/debugwindows.h"
#include "view/fields/fwidget.h"
#include "view/widget/wcheckbox.h"
#include "view/widget/wdatetimeedit.h"
#include "view/widget/wdatetimepicker.h"
#include "view/widget/wnumericfields.h"
#include "view/widget/wtextedit.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStyleHints>
#include <QThread>
#include <QWebEngineUrlScheme>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// The maker's web domain.
const QString organisationDomain = QStringLiteral("kelmar.com");

void showStartupError(const QString &title, const QString &text)
{
    QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
}

QStringList wordsOf(int argc, char **argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words.append(QString::fromLocal8Bit(argv[i]));
    return words;
}

void readDebugSwitches()
{
    const auto isSet = [](const char *name) {
        return qEnvironmentVariableIsSet(name);
    };
    if (isSet("MOX_TREEDEBUG"))
        MoxDebug::tree = true;
    if (isSet("MOX_DNDDEBUG"))
        MoxDebug::dragAndDrop = true;
    if (isSet("MOX_INTERFACEDEBUG"))
        MoxDebug::interfaceDebug = true;
    if (isSet("MOX_QADEBUG"))
        MoxDebug::qa = true;
    // MOX_EVENTDEBUG is read by the input event logger once the
    // application exists.
}

// The browser engine cannot sandbox its processes for root, and ends the
// whole program when it is asked to try. As root (a container, a root
// login) it runs without its sandbox, and the program says so once.
void letBrowserEngineRunAsRoot()
{
    if (!runsAsSuperUser() || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
        qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox"))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
    qWarning("MOX runs as root: the browser engine runs without its sandbox, which cannot work "
             "for root.");
}

// A login without a session of its own (su -, runuser -l, cron) has no
// XDG_RUNTIME_DIR: Qt then takes TMPDIR/runtime-USER and warns each time a
// part asks. The folder of this user's locks and sockets is named for Qt and
// the programs mox starts: that one, made owner-only here, unless another
// account made it first; then one in the user's own settings folder.
void provideRuntimeFolder()
{
#ifdef Q_OS_UNIX
    QString problem;
    const QString folder = RuntimeFolder::path(&problem);
    if (folder.isEmpty()) {
        qWarning("There is no runtime folder for this user: %s", qPrintable(problem));
        return;
    }
    if (!problem.isEmpty())
        qWarning("Not a runtime folder of this user's own: %s. The runtime folder is %s.",
                 qPrintable(problem), qPrintable(folder));
    if (qEnvironmentVariable("XDG_RUNTIME_DIR") != folder)
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
#endif
}

} // namespace

QString singleInstanceIdentifier()
{
    return DataNames::productName + QLatin1Char(' ') + DataNames::version;
}

void registerFileTransferScheme()
{
    QWebEngineUrlScheme scheme(QByteArrayLiteral("ostrand-ft"));
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Local, so that no page from the network reaches it; but its pages may
    // not read local files themselves (no LocalAccessAllowed): they get only
    // what their server hands them.
    scheme.setFlags(
        QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
        QWebEngineUrlScheme::ServiceWorkersAllowed | QWebEngineUrlScheme::ViewSourceAllowed |
        QWebEngineUrlScheme::ContentSecurityPolicyIgnored | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    // Each factory looks at the object only for a class name of its own:
    // the browser engine also asks about its own items, whose types it
    // keeps to itself (the sanitizer build takes a call on them for a fault).
    if (!object)
        return nullptr;
    for (const auto factory :
         {accessibleCheckBoxFactory, accessibleSpinEditFactory, accessibleDateTimeEditFactory,
          accessibleCalendarButtonFactory, accessibleTextEditFactory}) {
        if (QAccessibleInterface *accessible = factory(className, object))
            return accessible;
    }
    return nullptr;
}

void installAccessibleFactory()
{
    QAccessible::installFactory(accessibleFactory);
}

namespace {

// How far the program is: the end of a lost display depends on it.
enum class Stage { Starting, Running, Ended };
std::atomic<Stage> s_stage{Stage::Starting};
std::atomic<bool> s_monitorMade{false};

// The toolkit ends the process with exit() when the X server goes: the
// destructors of static objects would then close widgets on the dead
// display. It says so first.
bool isDisplayLost(QtMsgType type, const QString &text)
{
    return type == QtWarningMsg && text.startsWith(QLatin1String("The X11 connection broke")) &&
           s_monitorMade.load() && s_stage.load() != Stage::Ended;
}

void endWithoutDisplay()
{
    // While starting, nothing has changed that needs saving, and the
    // Monitor's state is not complete enough to be saved. The Monitor is the
    // GUI thread's.
    const bool onGuiThread = QCoreApplication::instance() &&
                             QThread::currentThread() == QCoreApplication::instance()->thread();
    if (s_stage.exchange(Stage::Ended) == Stage::Running && onGuiThread)
        Monitor::instance().endWithoutDisplay();
    std::fflush(nullptr);
    std::_Exit(1);
}

// Any other exit() from under the Monitor ends the same way.
void exitUnderTheMonitor()
{
    if (s_stage.load() != Stage::Ended)
        endWithoutDisplay();
}

} // namespace

void messageHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    const QByteArray local = text.toLocal8Bit();
    if (isDisplayLost(type, text)) {
        std::fprintf(stderr, "Warning: %s\n", local.constData());
        endWithoutDisplay();
    }
    switch (type) {
    case QtDebugMsg:
        // Test runs read the client's debug lines in QA mode.
        if (MoxDebug::any() || QA::isQAModeActive()) {
            std::fprintf(stdout, "%s\n", local.constData());
            std::fflush(stdout);
        }
        break;
    case QtWarningMsg:
        std::fprintf(stderr, "Warning: %s\n", local.constData());
        break;
    case QtCriticalMsg:
        std::fprintf(stderr, "Critical: %s\n", local.constData());
        break;
    case QtFatalMsg:
        std::fprintf(stderr, "Fatal: %s\n", local.constData());
        std::abort();
    case QtInfoMsg:
        break;
    }
}

int moxMain(int argc, char **argv)
{
    registerFileTransferScheme();
    qputenv("QT_BEARER_POLL_TIMEOUT", QByteArrayLiteral("10000000"));
    if (qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--enable-webgl-software-rendering"))
        QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);

    provideRuntimeFolder();
    StartupValues values = StartupValues::defaults();
    values.restartArguments = restartArgumentsFrom(wordsOf(argc, argv));

    qInstallMessageHandler(messageHandler);
    // Before any engine object exists: the engine reads it once.
    letBrowserEngineRunAsRoot();
    QCoreApplication::setOrganizationName(QStringLiteral("Kelmar"));
    QCoreApplication::setOrganizationDomain(organisationDomain);
    QCoreApplication::setApplicationName(DataNames::productName);

    QtSingleApplication app(argc, argv, singleInstanceIdentifier());
    // Before any text box exists, those of Qt's own dialogs included.
    PasteGuard::install();
    // Current before the first runtime's View asks it.
    ClipboardWatch::instance();
    ProxyStyleSupport::installApplicationStyle();
    QGuiApplication::styleHints()->setShowShortcutsInContextMenus(true);
    QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, false);
    QApplication::setQuitOnLastWindowClosed(false);

    const bool automationServer = startedAsAutomationServer();
    if (!automationServer) {
        // The toolkit has taken its own options out of argv by now.
        const QStringList restart = values.restartArguments;
        if (parseStartupArguments(wordsOf(argc, argv), values, showStartupError) ==
            StartupParseResult::InvalidMoxFile)
            return -2;
        values.restartArguments = restart;
    }
    applyEnvironmentToStartup(values, [](const QString &name) {
        return qEnvironmentVariableIsSet(name.toLocal8Bit().constData());
    });
    readDebugSwitches();
    // Sees what the start-up does from here on, the Monitor's own start too.
    GlobalEventFilter::installFromEnvironment();

    if (!automationServer && !values.newInstance && app.isRunning()) {
        const QString message = instanceMessage(values);
        if (message.isNull())
            return 0;
        if (app.sendMessage(message, 5000))
            return 0;
        // A full instance of its own; the lock too when the other let it go.
        qWarning("The mox already running did not take this start over: this one runs on its own.");
        app.isRunning();
    }
    // Help (and a command line that cannot be read) only shows the about box
    // and ends: a later start must not hand its command to this one.
    if (values.help)
        app.releaseInstance();

    installAccessibleFactory();

    Monitor &monitor = Monitor::instance();
    // Registered after the Monitor was made, so that it runs before the
    // Monitor's destructor.
    std::atexit(exitUnderTheMonitor);
    s_monitorMade = true;
    // Ending the session or the terminal ends the program in order. Caught
    // before the listener opens: a request that comes as soon as runtimes can
    // connect waits for the event loop instead of killing the program.
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::requested, &monitor, &Monitor::terminate);
    monitor.init(values);
    // The debugging windows answer the debug clicks only in debug mode:
    // otherwise those clicks stay ordinary right clicks.
    static DebugWindows debugWindows;
    const auto installDebugWindows = [](bool on) {
        DebugTools::install(on ? &debugWindows : nullptr);
    };
    installDebugWindows(monitor.isDebug());
    QObject::connect(&monitor, &Monitor::debugChanged, &monitor, installDebugWindows);
    if (monitor.listeningMode() != Monitor::NONE && monitor.port() == -1) {
        app.releaseInstance();
        monitor.checkBeforeEnd();
        s_stage = Stage::Ended;
        return -1;
    }
    s_stage = Stage::Running;
    app.serveMessages();
    const int result = app.exec();
    s_stage = Stage::Ended;
    return result;
}

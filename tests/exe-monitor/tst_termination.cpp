// The real program ended from outside, on a virtual X server of its own: a
// termination signal ends it in order (the applications told to close, the
// settings saved) without asking anybody, within a few seconds, also while
// boxes are open or pages show in the browser engine for runtimes that do
// not answer the close; the X server going away ends it without a crash.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/waituntil.h"
#include "runtimepeer.h"
#include "runtimescript.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

// The title as a POSIX extended expression, as xdotool matches names.
QString extendedRegexFor(const QString &text)
{
    QString pattern;
    for (const QChar c : text) {
        if (QStringLiteral("\\^$.[]|()?*+{}").contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern;
}

// An X server of the test's own.
class VirtualDisplay
{
public:
    ~VirtualDisplay() { stop(); }

    // A display number of its own at random: tests that start at once would
    // all take the lowest free one, each soon after another server left it.
    // A taken number ends the server at once; it is tried again elsewhere.
    bool start()
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int number = QRandomGenerator::global()->bounded(100, 60100);
            if (startServer(number) && reachable()) {
                m_number = number;
                return true;
            }
            qWarning("Display :%d could not be had: another", number);
            kill();
        }
        return false;
    }
    // The server goes as when the session ends: at once, by a signal. What
    // it had no time to remove, its socket and its lock, goes after it.
    void kill()
    {
        m_server.kill();
        m_server.waitForFinished(10000);
        if (m_number < 0)
            return;
        QFile::remove(QStringLiteral("/tmp/.X11-unix/X%1").arg(m_number));
        QFile::remove(QStringLiteral("/tmp/.X%1-lock").arg(m_number));
        m_number = -1;
    }
    void stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(10000))
            kill();
    }
    QString name() const { return m_name; }

private:
    bool startServer(int display)
    {
        m_name = QLatin1Char(':') + QString::number(display);
        // Without -noreset the server resets when its last client leaves:
        // the probe's leaving, and mox connecting meanwhile is refused.
        m_server.start(QStringLiteral("Xvfb"),
                       {m_name, QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!m_server.waitForStarted(10000))
            return false;
        // The server writes its display number once it accepts clients.
        QByteArray number;
        const bool ready = waitUntil(
            [&] {
                number += m_server.readAllStandardOutput();
                return number.endsWith('\n') || m_server.state() == QProcess::NotRunning;
            },
            30000);
        return ready && number.trimmed() == QByteArray::number(display);
    }
    // Whether a client can open the display (without xprop: taken as yes).
    bool reachable() const
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
            return true;
        QProcess probe;
        probe.start(QStringLiteral("xprop"),
                    {QStringLiteral("-display"), m_name, QStringLiteral("-root")});
        return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
               probe.exitCode() == 0;
    }

    QProcess m_server;
    QString m_name;
    int m_number = -1; // the display this server held, once it ran
};

enum class Scene { Application, MessageBox, AboutBox, WebPages };

// The program gives its applications 3 s to close; what it does after that
// is slowed by a loaded machine (and under AddressSanitizer by the leak check
// over the whole heap), so the limit only tells an end from none.
#ifdef __SANITIZE_ADDRESS__
constexpr int endLimit = 60000;
#else
constexpr int endLimit = 30000;
#endif

} // namespace

Q_DECLARE_METATYPE(Scene)

class TestTermination : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void signalEndsInOrder_data();
    void signalEndsInOrder();
    void displayGoneIsNoCrash_data();
    void displayGoneIsNoCrash();
    void signalEndsInOrderWithPagesOpen();

private:
    // Starts mox on the display; with a port, it listens there.
    bool startMox(const QStringList &arguments);
    // Starts the runtime stand-in with the script; returns once mox answered
    // its handshake.
    bool startRuntime(const QByteArray &script);
    // Whether a window of that exact title shows on the display, seen in two
    // searches in a row since init(); once so seen it stays seen. A window
    // can go and come back while the program sets up (a box that moves to
    // another parent) and a search can miss it then, and QTRY_* asks its
    // condition again after it held.
    bool windowShows(const QString &title);
    bool runtimeEnded();
    QString settingsFile() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    VirtualDisplay m_display;
    QProcess m_mox;
    QString m_moxErrors;
    // Variables in place of the suite's, for one start.
    QProcessEnvironment m_overrides;
    QProcess m_runtime;
    int m_port = -1;
    QString m_record;
    QStringList m_seenWindows;
    QStringList m_lastFound;
    bool m_haveXdotool = false;
};

void TestTermination::initTestCase()
{
    connect(&m_mox, &QProcess::readyReadStandardError, this, [this] {
        const QByteArray errors = m_mox.readAllStandardError();
        m_moxErrors += QString::fromLocal8Bit(errors);
        std::fwrite(errors.constData(), 1, size_t(errors.size()), stderr);
    });
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is missing (scripts/install-deps.sh installs it)");
    m_haveXdotool = !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

void TestTermination::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(m_display.start());
    m_port = freeLoopbackPort();
    QVERIFY(m_port > 0);
    m_record = m_dir->filePath(QStringLiteral("record.txt"));
    m_seenWindows.clear();
    m_lastFound.clear();
}

void TestTermination::cleanup()
{
    for (QProcess *process : {&m_runtime, &m_mox}) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(10000);
        }
    }
    m_display.stop();
}

QString TestTermination::settingsFile() const
{
    return m_dir->filePath(QStringLiteral("config/Kelmar/Ostrand Desktop Client.conf"));
}

bool TestTermination::startMox(const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), m_display.name());
    for (const QString &name : m_overrides.keys())
        environment.insert(name, m_overrides.value(name));
    // Its own home, so that what it saves at the end is its own.
    const QList<QPair<QString, QString>> folders{{"HOME", "home"},
                                                 {"XDG_CONFIG_HOME", "config"},
                                                 {"XDG_DATA_HOME", "data"},
                                                 {"XDG_CACHE_HOME", "cache"}};
    for (const auto &[name, folder] : folders) {
        const QString path = m_dir->filePath(folder);
        QDir().mkpath(path);
        environment.insert(name, path);
    }
    m_mox.setProcessEnvironment(environment);
    // Kept, and passed on as it comes (initTestCase).
    m_moxErrors.clear();
    m_mox.setProcessChannelMode(QProcess::SeparateChannels);
    // A fresh instance that accepts local runtimes without a question.
    m_mox.start(QStringLiteral(MOX_PROGRAM), QStringList{QStringLiteral("-n")} + arguments);
    return m_mox.waitForStarted(10000);
}

bool TestTermination::startRuntime(const QByteArray &script)
{
    QFile file(m_dir->filePath(QStringLiteral("script.txt")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(script);
    file.close();
    m_runtime.start(QStringLiteral(MOX_RUNTIME_PROGRAM),
                    {QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--script"),
                     file.fileName(), QStringLiteral("--record"), m_record});
    if (!m_runtime.waitForStarted(10000))
        return false;
    return waitUntil(
        [this] {
            QFile record(m_record);
            return record.open(QIODevice::ReadOnly) &&
                   record.readAll().contains("meta Client{{name \"MOX\"}");
        },
        60000);
}

bool TestTermination::windowShows(const QString &title)
{
    if (m_seenWindows.contains(title))
        return true;
    QProcess search;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display.name());
    search.setProcessEnvironment(environment);
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"),
                  QLatin1Char('^') + extendedRegexFor(title) + QLatin1Char('$')});
    const bool found =
        search.waitForFinished(10000) && !search.readAllStandardOutput().trimmed().isEmpty();
    const bool before = m_lastFound.contains(title);
    m_lastFound.removeAll(title);
    if (!found)
        return false;
    if (!before) {
        m_lastFound.append(title);
        return false;
    }
    m_seenWindows.append(title);
    return true;
}

bool TestTermination::runtimeEnded()
{
    return m_runtime.state() == QProcess::NotRunning || m_runtime.waitForFinished(10000);
}

namespace {

// An application with a window: it is listed, so ending asks about it.
const QByteArray application =
    "om 1 {{an 0 UserInterface 0 {{name \"app\"}{text \"App\"}{runtimeStatus \"interactive\"}"
    "{currentWindow \"1\"}} {{Window 1 {{name \"w\"}{text \"Running application\"}} "
    "{{Form 2 {{name \"f\"}} {{Grid 3 {{width \"20\"}{height \"2\"}} {{Label 4 {{text \"Hi\"}"
    "{posX \"0\"}{posY \"0\"}{gridWidth \"10\"}} {}}}}}}}}}}}\n"
    "wait\n";
// The runtime's message, which the client shows in a box.
const QByteArray messageBox = "meta Message{{type \"Info\"}{number \"7\"}{text \"Hello\"}}\n";

} // namespace

void TestTermination::signalEndsInOrder_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("SIGTERM, application running") << SIGTERM << Scene::Application << QStringList();
    QTest::newRow("SIGINT, application running") << SIGINT << Scene::Application << QStringList();
    QTest::newRow("SIGHUP, application running") << SIGHUP << Scene::Application << QStringList();
    QTest::newRow("SIGTERM, box of the runtime open")
        << SIGTERM << Scene::MessageBox << QStringList();
    QTest::newRow("SIGINT, about box of --help")
        << SIGINT << Scene::AboutBox << QStringList{QStringLiteral("--help")};
    QTest::newRow("SIGTERM, about box of an unknown option")
        << SIGTERM << Scene::AboutBox << QStringList{QStringLiteral("--nosuch")};
}

void TestTermination::signalEndsInOrder()
{
    QFETCH(int, signal);
    QFETCH(Scene, scene);
    QFETCH(QStringList, arguments);
    if (scene != Scene::Application && !m_haveXdotool)
        QSKIP("xdotool is missing (scripts/install-deps.sh installs it)");

    if (scene == Scene::AboutBox) {
        QVERIFY(startMox(arguments));
        const QString title = QStringLiteral("Ostrand Desktop Client - About");
        QTRY_VERIFY_WITH_TIMEOUT(windowShows(title) || m_mox.state() == QProcess::NotRunning,
                                 60000);
        QVERIFY2(windowShows(title), "mox ended before its box showed");
    } else {
        QVERIFY(startMox({QStringLiteral("-A"), QStringLiteral("0"), QStringLiteral("-p"),
                          QString::number(m_port), QStringLiteral("-q")}));
        QTRY_VERIFY_WITH_TIMEOUT(listensOnLoopback(quint16(m_port)), 60000);
        QVERIFY(startRuntime(scene == Scene::MessageBox ? messageBox + application : application));
        if (scene == Scene::MessageBox)
            QTRY_VERIFY_WITH_TIMEOUT(windowShows(QStringLiteral("Runtime system Info message (7)")),
                                     30000);
        else if (m_haveXdotool)
            QTRY_VERIFY_WITH_TIMEOUT(windowShows(QStringLiteral("Running application")), 30000);
    }

    QVERIFY(::kill(pid_t(m_mox.processId()), signal) == 0);
    QVERIFY2(m_mox.waitForFinished(endLimit),
             qPrintable(QStringLiteral("mox did not end within %1 ms").arg(endLimit)));
    QCOMPARE(m_mox.exitStatus(), QProcess::NormalExit);
    if (scene == Scene::AboutBox) {
        // Nothing listened: the program ends with -1, as when the box is closed.
        QCOMPARE(m_mox.exitCode(), 255);
        return;
    }
    QCOMPARE(m_mox.exitCode(), 0);
    QFile settings(settingsFile());
    QVERIFY2(settings.open(QIODevice::ReadOnly), qPrintable(settings.fileName()));
    QVERIFY(settings.readAll().contains("useDarkMode="));
    // The application saw the client go.
    QVERIFY(runtimeEnded());
}

// An application the web client renders and one with a web component, their
// runtimes still connected and silent at the request to close: the program
// ends them itself, and every page goes before the browser profile.
void TestTermination::signalEndsInOrderWithPagesOpen()
{
    QTemporaryDir wpk;
    QVERIFY(wpk.isValid());
    const QDir source(QStringLiteral(MOX_WEBCLIENT_DIR));
    for (const QString &name : source.entryList(QDir::Files))
        QVERIFY(QFile::copy(source.filePath(name), wpk.filePath(name)));
    // Off the X server: there, with every allocation unwound in full as the
    // sanitizer build's leak check needs it, the browser engine stops
    // loading pages. When a page goes, the engine deletes one of its objects
    // through a pointer to a smaller type, which the real program has no
    // pass over (tests/common/enginedeletes.cpp is linked into test programs
    // only): that one check is left out for this start.
    m_overrides.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (qEnvironmentVariableIsSet("ASAN_OPTIONS"))
        m_overrides.insert(QStringLiteral("ASAN_OPTIONS"),
                           qEnvironmentVariable("ASAN_OPTIONS") +
                               QStringLiteral(":new_delete_type_mismatch=0"));
    const bool started = startMox({QStringLiteral("-A"), QStringLiteral("0"), QStringLiteral("-p"),
                                   QString::number(m_port), QStringLiteral("-q")});
    m_overrides.clear();
    QVERIFY(started);
    QTRY_VERIFY_WITH_TIMEOUT(listensOnLoopback(quint16(m_port)), 60000);

    RuntimePeer::Options webClient;
    webClient.port = quint16(m_port);
    webClient.procId = QStringLiteral("STOCK");
    webClient.runtimeVersion = QStringLiteral("4.00.01");
    webClient.wpkDir = wpk.path();
    webClient.fileTransfer = true;
    webClient.filesDir = wpk.path();
    RuntimePeer webClientPeer(webClient);
    webClientPeer.setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{name \"stock\"}{text \"Stock\"}"
        "{runtimeStatus \"interactive\"}} {{Window 1 {{name \"stock\"}{text \"Stock\"}} "
        "{}}}}}\nwait\n"));
    QSignalSpy webClientEnded(&webClientPeer, &RuntimePeer::finished);
    webClientPeer.start();

    RuntimePeer::Options native;
    native.port = quint16(m_port);
    native.procId = QStringLiteral("CHART");
    RuntimePeer nativePeer(native);
    nativePeer.setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{name \"wc\"}{runtimeStatus \"interactive\"}"
        "{currentWindow \"1\"}{focus \"4\"}} {{Window 1 {{name \"w\"}{text \"Chart window\"}} {"
        "{Form 2 {{name \"f\"}} {{Grid 3 {{width \"60\"}{height \"20\"}} {"
        "{FormField 4 {{name \"formonly.chart\"}{colName \"chart\"}{active \"1\"}"
        "{dialogType \"Input\"}{value \"v1\"}} {{WebComponent 5 {{componentType \"chart\"}"
        "{posX \"0\"}{posY \"0\"}{gridWidth \"40\"}{gridHeight \"10\"}} "
        "{}}}}}}}}}}}}}\n"
        // Answered once the tree (and its web component) is made.
        "om 2 {{an 0 FunctionCall 20 {{moduleName \"standard\"}{name \"feinfo\"}"
        "{paramCount \"1\"}{returnCount \"1\"}} {{FunctionCallParameter 21 "
        "{{dataType \"STRING\"}{value \"fename\"}} {}}}}}\nwait\n"));
    QSignalSpy nativeEnded(&nativePeer, &RuntimePeer::finished);
    nativePeer.start();

    // The web client came up in the engine and reported ready; the web
    // component's application answered its front call.
    const auto said = [](const RuntimePeer &peer, const QByteArray &start) {
        for (const RuntimePeer::Message &message : peer.received())
            if (message.data.startsWith(start))
                return true;
        return false;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(said(webClientPeer, "meta Client") ||
                                  m_mox.state() == QProcess::NotRunning,
                              webClientPeer.record().constData(), 60000);
    QTRY_VERIFY2_WITH_TIMEOUT(said(nativePeer, "event _om") ||
                                  m_mox.state() == QProcess::NotRunning,
                              nativePeer.record().constData(), 30000);

    QVERIFY(::kill(pid_t(m_mox.processId()), SIGTERM) == 0);
    QVERIFY2(m_mox.waitForFinished(endLimit),
             qPrintable(QStringLiteral("mox did not end within %1 ms").arg(endLimit)));
    m_moxErrors += QString::fromLocal8Bit(m_mox.readAllStandardError());
    QCOMPARE(m_mox.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_mox.exitCode(), 0);
    QVERIFY2(!m_moxErrors.contains(QLatin1String("Release of profile requested")),
             qPrintable(m_moxErrors));
    // The runtimes saw the client go.
    QTRY_VERIFY_WITH_TIMEOUT(!webClientEnded.isEmpty() && !nativeEnded.isEmpty(), 10000);
}

void TestTermination::displayGoneIsNoCrash_data()
{
    QTest::addColumn<bool>("withApplication");
    QTest::newRow("nothing running") << false;
    QTest::newRow("application running") << true;
}

// The user logs out, or the X server stops: the program ends in order,
// touching no widget on the display that is gone.
void TestTermination::displayGoneIsNoCrash()
{
    QFETCH(bool, withApplication);
    QVERIFY(startMox({QStringLiteral("-A"), QStringLiteral("0"), QStringLiteral("-p"),
                      QString::number(m_port), QStringLiteral("-q")}));
    QTRY_VERIFY_WITH_TIMEOUT(listensOnLoopback(quint16(m_port)), 60000);
    // A handshake is answered from the event loop: the program has started.
    QVERIFY(startRuntime(withApplication ? application : QByteArray("close\n")));
    if (!withApplication)
        QVERIFY(runtimeEnded());
    else if (m_haveXdotool)
        QTRY_VERIFY_WITH_TIMEOUT(windowShows(QStringLiteral("Running application")), 30000);

    m_display.kill();
    QVERIFY2(m_mox.waitForFinished(10000), "mox did not end after its display went");
    QCOMPARE(m_mox.exitStatus(), QProcess::NormalExit);
    QVERIFY2(m_mox.exitCode() != 139, "the exit status of a crash");
    QCOMPARE(m_mox.exitCode(), 1);
    QFile settings(settingsFile());
    QVERIFY2(settings.open(QIODevice::ReadOnly), qPrintable(settings.fileName()));
    QVERIFY(settings.readAll().contains("useDarkMode="));
    QVERIFY(!listensOnLoopback(quint16(m_port)));
    if (withApplication)
        QVERIFY(runtimeEnded());
}

MOX_ISOLATED_GUILESS_MAIN(TestTermination)
#include "tst_termination.moc"

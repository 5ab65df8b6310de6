// `make run` as a newcomer meets it: the repository's run-mox.sh with the
// built mox, without a desktop (a virtual screen with a window manager, and
// what to type to see it), a second start taken over by the first mox, the
// Makefile's configure step, which runs CMake only when it must, and the
// install step of an account that cannot install.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/testprocess.h"
#include "../common/waituntil.h"
#include "scriptfiles.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class TestRunScripts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutDesktopWindowsHaveFrames();
    void secondStartSaysTakenOver();
    void configureRunsCMakeOnlyWhenNeeded();
    void installNeedsRootOrSudo_data();
    void installNeedsRootOrSudo();
};

namespace {

const QString runMox = QStringLiteral(MOX_SOURCE_DIR "/scripts/run-mox.sh");

// Where no desktop is: the script picks its virtual screen.
QProcessEnvironment withoutDesktop()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// A tool's standard output, or a null array when it fails.
QByteArray run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QByteArray();
    const QByteArray out = process.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

} // namespace

void TestRunScripts::initTestCase()
{
    for (const char *tool : {"Xvfb", "openbox", "xdotool", "xprop", "xauth", "make"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is missing (scripts/install-deps.sh installs it)")
                                 .arg(QLatin1String(tool))));
}

// Without a desktop the script says how to see the screen, where a window
// manager frames the Monitor's window (a title bar, not at 0,0), and Ctrl+C
// (SIGINT to the whole group, as the terminal sends it) ends it all.
void TestRunScripts::withoutDesktopWindowsHaveFrames()
{
    const int port = freeLoopbackPort();
    QVERIFY(port != 0);
    // A session of its own, as a terminal's foreground group.
    TestProcess script(TestProcess::OwnSession);
    script.setProcessEnvironment(withoutDesktop());
    script.start(QStringLiteral("bash"),
                 {runMox, QStringLiteral(MOX_BUILD_DIR), QStringLiteral("-n"), QStringLiteral("-A"),
                  QStringLiteral("0"), QStringLiteral("-p"), QString::number(port),
                  QStringLiteral("-q")});
    QVERIFY(script.waitForStarted(10000));
    const pid_t group = pid_t(script.processId());

    QByteArray err;
    const QRegularExpression screenLine(QStringLiteral(
        "Virtual screen (:\\d+); to see it: XAUTHORITY=(\\S+) import -display \\1 -window root "
        "shot.png\\n"));
    QRegularExpressionMatch screen;
    QVERIFY2(waitUntil(
                 [&] {
                     err += script.readAllStandardError();
                     screen = screenLine.match(QString::fromLocal8Bit(err));
                     return screen.hasMatch() || script.state() == QProcess::NotRunning;
                 },
                 60000),
             err.constData());
    QVERIFY2(screen.hasMatch(), err.constData());
    QProcessEnvironment display = withoutDesktop();
    display.insert(QStringLiteral("DISPLAY"), screen.captured(1));
    display.insert(QStringLiteral("XAUTHORITY"), screen.captured(2));

    // The Monitor's window, once its frame is there.
    const QString title = QStringLiteral("Ostrand Desktop Client - port: %1 (auto)").arg(port);
    QByteArray window;
    QByteArray extents;
    QVERIFY2(waitUntil(
                 [&] {
                     window = run(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--name"),
                                   QLatin1Char('^') + QRegularExpression::escape(title) +
                                       QLatin1Char('$')},
                                  display)
                                  .trimmed();
                     if (window.isEmpty() || window.contains('\n'))
                         return false;
                     extents = run(QStringLiteral("xprop"),
                                   {QStringLiteral("-id"), QString::fromLatin1(window),
                                    QStringLiteral("_NET_FRAME_EXTENTS")},
                                   display);
                     return extents.contains(" = ");
                 },
                 60000),
             (err + script.readAllStandardError()).constData());
    // left, right, top, bottom: a title bar on top.
    const QList<QByteArray> sides = extents.mid(extents.indexOf(" = ") + 3).trimmed().split(',');
    QCOMPARE(sides.size(), 4);
    QVERIFY2(sides.at(2).trimmed().toInt() > 10, extents.constData());
    const QByteArray geometry =
        run(QStringLiteral("xdotool"),
            {QStringLiteral("getwindowgeometry"), QString::fromLatin1(window)}, display);
    QVERIFY2(geometry.contains("Position: ") && !geometry.contains("Position: 0,0"),
             geometry.constData());

    QVERIFY2(err.startsWith("No desktop display: starting mox on a virtual X server with a window "
                            "manager"),
             err.constData());
    QVERIFY(::kill(-group, SIGINT) == 0);
    QVERIFY(script.waitForFinished(60000));
    QVERIFY(waitUntil([&] { return ::kill(-group, 0) != 0; }, 30000));
    QVERIFY(!listensOnLoopback(quint16(port)));
    const QString number = screen.captured(1).mid(1);
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + number));
    QVERIFY(!QFileInfo::exists(screen.captured(2)));
}

// A second start while a mox runs: the command goes to the running one, and
// the script says so instead of ending without a word.
void TestRunScripts::secondStartSaysTakenOver()
{
    const int port = freeLoopbackPort();
    QVERIFY(port != 0);
    TestProcess first;
    first.start(QStringLiteral(MOX_BUILD_DIR "/src/mox"),
                {QStringLiteral("-A"), QStringLiteral("0"), QStringLiteral("-p"),
                 QString::number(port), QStringLiteral("-q")});
    QVERIFY(first.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listensOnLoopback(quint16(port)), 60000);

    // Should the start not be taken over, it runs a mox on a screen of its
    // own, which must go with it.
    TestProcess second(TestProcess::OwnSession);
    second.setProcessEnvironment(withoutDesktop());
    second.start(QStringLiteral("bash"), {runMox, QStringLiteral(MOX_BUILD_DIR)});
    QVERIFY(second.waitForFinished(60000));
    const QByteArray err = second.readAllStandardError();
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QVERIFY2(second.exitCode() == 0, err.constData());
    QVERIFY2(err.contains("A mox already running (process " +
                          QByteArray::number(first.processId()) + ") took this start over"),
             err.constData());
    QCOMPARE(first.state(), QProcess::Running);

    first.terminate();
    QVERIFY(first.waitForFinished(30000));
}

// `make configure` on a configured folder: CMake runs again only when the
// folder was configured otherwise. Run as copies, with stand-ins for CMake
// and the package tools.
void TestRunScripts::configureRunsCMakeOnlyWhenNeeded()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString tree = root.filePath(QStringLiteral("tree"));
    for (const char *name : {"Makefile", "scripts/install-deps.sh"}) {
        QFile original(QStringLiteral(MOX_SOURCE_DIR "/") + QLatin1String(name));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QVERIFY(writeFile(tree + QLatin1Char('/') + QLatin1String(name), original.readAll()));
    }
    const QString stubs = root.filePath(QStringLiteral("stubs"));
    const QString called = root.filePath(QStringLiteral("called"));
    // CMake's stand-in notes its call and leaves a configured folder.
    QVERIFY(
        writeFile(stubs + QStringLiteral("/cmake"),
                  "#!/bin/sh\necho \"$*\" >> '" + called.toLocal8Bit() +
                      "'\nwhile [ $# -gt 0 ]; do\n  if [ \"$1\" = -B ]; then mkdir -p \"$2\" && "
                      ": > \"$2/build.ninja\"; fi\n  shift\ndone\n",
                  true));
    // Every package counts as installed.
    QVERIFY(writeFile(stubs + QStringLiteral("/dpkg-query"),
                      "#!/bin/sh\nprintf 'install ok installed'\n", true));

    const auto configure = [&](const QStringList &more) {
        QProcess make;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), stubs + QStringLiteral(":/usr/bin:/bin"));
        // A suite run by make (make asan) hands its variables down: not here.
        for (const char *name : {"MAKEFLAGS", "MFLAGS", "MAKELEVEL", "MAKEOVERRIDES", "BUILD_DIR",
                                 "BUILD_TYPE", "CMAKE_ARGS"})
            env.remove(QString::fromLatin1(name));
        make.setProcessEnvironment(env);
        make.setWorkingDirectory(tree);
        make.start(QStringLiteral("make"), QStringList{QStringLiteral("configure")} + more);
        return make.waitForFinished(60000) && make.exitStatus() == QProcess::NormalExit &&
               make.exitCode() == 0;
    };
    const auto calls = [&] {
        QFile file(called);
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    };
    QVERIFY(configure({}));
    QCOMPARE(calls(), 1);
    QVERIFY(configure({}));
    QCOMPARE(calls(), 1);
    QVERIFY(configure({QStringLiteral("CMAKE_ARGS=-DMOX_SANITIZE=ON")}));
    QCOMPARE(calls(), 2);
    QVERIFY(configure({QStringLiteral("CMAKE_ARGS=-DMOX_SANITIZE=ON")}));
    QCOMPARE(calls(), 2);
    // Another folder is configured on its own.
    QVERIFY(configure({QStringLiteral("BUILD_DIR=other")}));
    QCOMPARE(calls(), 3);
    QVERIFY(configure({QStringLiteral("BUILD_DIR=other")}));
    QCOMPARE(calls(), 3);
    // A folder whose configuring broke off is configured again.
    QVERIFY(QFile::remove(tree + QStringLiteral("/other/build.ninja")));
    QVERIFY(configure({QStringLiteral("BUILD_DIR=other")}));
    QCOMPARE(calls(), 4);
}

// Missing packages: root installs them, another user through sudo; without
// sudo the step says to run it as root instead of failing on a missing
// command. Run as a copy, with stand-ins for the package tools on a search
// path that holds nothing else.
void TestRunScripts::installNeedsRootOrSudo_data()
{
    QTest::addColumn<int>("uid");
    QTest::addColumn<bool>("withSudo");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("calls");

    QTest::newRow("root") << 0 << false << 0 << QByteArray("apt-get update\napt-get install");
    QTest::newRow("user with sudo")
        << 1000 << true << 0 << QByteArray("sudo apt-get update\nsudo apt-get install");
    QTest::newRow("user without sudo") << 1000 << false << 1 << QByteArray();
}

void TestRunScripts::installNeedsRootOrSudo()
{
    QFETCH(int, uid);
    QFETCH(bool, withSudo);
    QFETCH(int, status);
    QFETCH(QByteArray, calls);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QFile original(QStringLiteral(MOX_SOURCE_DIR "/scripts/install-deps.sh"));
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QString script = root.filePath(QStringLiteral("install-deps.sh"));
    QVERIFY(writeFile(script, original.readAll()));
    const QString stubs = root.filePath(QStringLiteral("stubs"));
    const QByteArray called = root.filePath(QStringLiteral("called")).toLocal8Bit();
    // No package counts as installed.
    QVERIFY(writeFile(stubs + QStringLiteral("/dpkg-query"), "#!/bin/sh\nexit 1\n", true));
    QVERIFY(writeFile(stubs + QStringLiteral("/id"),
                      "#!/bin/sh\necho " + QByteArray::number(uid) + "\n", true));
    QVERIFY(writeFile(stubs + QStringLiteral("/apt-get"),
                      "#!/bin/sh\necho \"apt-get $1\" >> '" + called + "'\n", true));
    if (withSudo)
        QVERIFY(writeFile(stubs + QStringLiteral("/sudo"),
                          "#!/bin/sh\nprintf 'sudo ' >> '" + called + "'\nexec \"$@\"\n", true));
    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    QVERIFY(!grep.isEmpty());
    QVERIFY(QFile::link(grep, stubs + QStringLiteral("/grep")));

    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), stubs);
    install.setProcessEnvironment(env);
    install.start(QStringLiteral("/bin/bash"), {script});
    QVERIFY(install.waitForFinished(60000));
    const QByteArray err = install.readAllStandardError();
    QCOMPARE(install.exitStatus(), QProcess::NormalExit);
    QVERIFY2(install.exitCode() == status, err.constData());
    QFile record(QString::fromLocal8Bit(called));
    const QByteArray made = record.open(QIODevice::ReadOnly) ? record.readAll().trimmed() : "";
    QCOMPARE(made, calls);
    if (status != 0) {
        QVERIFY2(err.contains("install-deps.sh: these packages are missing: build-essential"),
                 err.constData());
        QVERIFY2(err.contains("run 'bash scripts/install-deps.sh' as root"), err.constData());
        QVERIFY2(!err.contains("command not found"), err.constData());
    }
}

MOX_TEST_GUILESS_MAIN(TestRunScripts)
#include "tst_runscripts.moc"

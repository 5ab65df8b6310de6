// The repository's scripts asked for help or given arguments they do not
// take: each answers (help on standard output and status 0, a usage error
// on standard error and status 2) and writes nothing. Each runs as a copy
// in a folder of its own, with the commands a script might start (the
// package tools, the X server, the build tools) replaced by stand-ins that
// only note that they were called.
#include "../common/isolatedhome.h"
#include "scriptfiles.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestScriptHelp : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutWriting_data();
    void answersWithoutWriting();
};

namespace {

// What the folder holds: each file's path, size and time of change.
QStringList snapshot(const QString &root)
{
    // An entry reads like "/scripts/run-mox.sh 1234 1700000000000": the path below root, the size
    // in bytes and the change time in milliseconds. The root folder gets no entry of its own.
    QStringList entries;
    // Hidden is needed for dot files and for folders such as .ci, which the iterator would
    // otherwise pass over.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Folders get -1 because the size reported for a folder depends on the file system. Their
        // change time stays in, so a file made and removed again inside a listed folder can still
        // show.
        entries.append(QStringLiteral("%1 %2 %3")
                           .arg(info.filePath().mid(root.size()))
                           .arg(info.isDir() ? -1 : info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch()));
    }
    // QDirIterator promises no order, so without sorting two snapshots of an unchanged folder
    // could differ.
    entries.sort();
    return entries;
}

} // namespace

void TestScriptHelp::answersWithoutWriting_data()
{
    // The columns must match the QFETCH names and types in the test slot, and each row streams its
    // values in this order. Rows asking for help expect status 0, the others 2.
    QTest::addColumn<QString>("script"); // from the repository's root
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");

    const QStringList python{QStringLiteral("fuzz/make-seeds.py"),
                             QStringLiteral("src/quillet/resources/make-images.py"),
                             QStringLiteral("src/common/resources/make-icons.py")};
    // Four rows for each of the three scripts, twelve in all. addRow formats the row name like
    // printf, giving for example "fuzz/make-seeds.py --nosuch".
    for (const QString &script : python) {
        QTest::addRow("%s --help", qPrintable(script)) << script << QStringList{"--help"} << 0;
        QTest::addRow("%s -h", qPrintable(script)) << script << QStringList{"-h"} << 0;
        QTest::addRow("%s --nosuch", qPrintable(script)) << script << QStringList{"--nosuch"} << 2;
        QTest::addRow("%s word", qPrintable(script)) << script << QStringList{"word"} << 2;
    }
    const QString includes = QStringLiteral("scripts/check-includes.py");
    QTest::newRow("check-includes --help") << includes << QStringList{"--help"} << 0;
    QTest::newRow("check-includes --nosuch") << includes << QStringList{"--nosuch"} << 2;
    // "nosuch" names nothing in the test folder, which holds only the script's copy and an empty
    // home.
    QTest::newRow("check-includes no README") << includes << QStringList{"nosuch"} << 2;
    QTest::newRow("check-includes two roots") << includes << QStringList{".", "."} << 2;

    const QString alone = QStringLiteral("scripts/check-tests-alone.py");
    QTest::newRow("check-tests-alone --help") << alone << QStringList{"--help"} << 0;
    // An empty list starts the script with no arguments at all, which is not the same as passing
    // one empty argument.
    QTest::newRow("check-tests-alone nothing") << alone << QStringList{} << 2;
    QTest::newRow("check-tests-alone --nosuch") << alone << QStringList{"--nosuch", "."} << 2;
    QTest::newRow("check-tests-alone no build") << alone << QStringList{"nosuch"} << 2;

    const QString batches = QStringLiteral("scripts/deal-batches.py");
    QTest::newRow("deal-batches --help") << batches << QStringList{"--help"} << 0;
    QTest::newRow("deal-batches nothing") << batches << QStringList{} << 2;
    QTest::newRow("deal-batches --nosuch") << batches << QStringList{"--nosuch", "."} << 2;
    QTest::newRow("deal-batches --update alone") << batches << QStringList{"--update"} << 2;
    QTest::newRow("deal-batches --update no root")
        << batches << QStringList{"--update", "list.txt"} << 2;
    QTest::newRow("deal-batches --tests no size")
        << batches << QStringList{"--tests", "x", "."} << 2;
    QTest::newRow("deal-batches --includes alone") << batches << QStringList{"--includes"} << 2;

    const QString generator = QStringLiteral("src/view/aui/generate_elements.py");
    QTest::newRow("generate_elements --help") << generator << QStringList{"--help"} << 0;
    QTest::newRow("generate_elements nothing") << generator << QStringList{} << 2;
    QTest::newRow("generate_elements --nosuch")
        << generator << QStringList{"elements.def", "out", "--nosuch"} << 2;

    const QString deps = QStringLiteral("scripts/install-deps.sh");
    QTest::newRow("install-deps --help") << deps << QStringList{"--help"} << 0;
    QTest::newRow("install-deps -h") << deps << QStringList{"-h"} << 0;
    QTest::newRow("install-deps word") << deps << QStringList{"word"} << 2;

    const QString run = QStringLiteral("scripts/run-mox.sh");
    QTest::newRow("run-mox --help") << run << QStringList{"--help"} << 0;
    QTest::newRow("run-mox no build") << run << QStringList{} << 2;
    QTest::newRow("run-mox build folder without mox")
        << run << QStringList{"nosuch", "-p", "1"} << 2;

    const QString demo = QStringLiteral("scripts/run-demo.sh");
    QTest::newRow("run-demo --help") << demo << QStringList{"--help"} << 0;
    QTest::newRow("run-demo no build") << demo << QStringList{} << 2;
    QTest::newRow("run-demo two words") << demo << QStringList{"build", "more"} << 2;

    const QString wm = QStringLiteral("scripts/run-with-wm.sh");
    QTest::newRow("run-with-wm --help") << wm << QStringList{"--help"} << 0;
    QTest::newRow("run-with-wm nothing") << wm << QStringList{} << 2;

    const QString fuzzer = QStringLiteral("fuzz/run-fuzzer.sh");
    QTest::newRow("run-fuzzer --help") << fuzzer << QStringList{"--help"} << 0;
    QTest::newRow("run-fuzzer one word") << fuzzer << QStringList{"binary"} << 2;
    // This row and the next each spoil one thing: here /bin/true is an existing program but "soon"
    // is no number, there 10 is a number but the binary does not exist.
    QTest::newRow("run-fuzzer seconds not a number")
        << fuzzer << QStringList{"/bin/true", "name", "soon", "out"} << 2;
    QTest::newRow("run-fuzzer no binary")
        << fuzzer << QStringList{"nosuch", "name", "10", "out"} << 2;

    const QString ci = QStringLiteral(".ci/run");
    // This path has no extension, so the test slot runs it with bash, as it does every script not
    // ending in .py.
    QTest::newRow(".ci/run --help") << ci << QStringList{"--help"} << 0;
    QTest::newRow(".ci/run word") << ci << QStringList{"word"} << 2;

    const QString login = QStringLiteral("tests/terminal/fixtures/loginserver.py");
    QTest::newRow("loginserver --help") << login << QStringList{"--help"} << 0;
    QTest::newRow("loginserver nothing") << login << QStringList{} << 2;
    const QString scramble = QStringLiteral("tests/config/fixtures/scramble.py");
    QTest::newRow("scramble --help") << scramble << QStringList{"--help"} << 0;
    QTest::newRow("scramble nothing") << scramble << QStringList{} << 2;
    QTest::newRow("scramble unknown") << scramble << QStringList{"shuffle", "k", "00"} << 2;
    const QString expat = QStringLiteral("tests/plarn/expat_events.py");
    QTest::newRow("expat_events --help") << expat << QStringList{"--help"} << 0;
    QTest::newRow("expat_events nothing") << expat << QStringList{} << 2;
}

void TestScriptHelp::answersWithoutWriting()
{
    QFETCH(QString, script);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The copy keeps its path from the repository, so a script that finds its root from its own
    // location arrives in this tree and not in the real sources.
    const QString tree = root.filePath(QStringLiteral("tree"));
    const QString copy = tree + QLatin1Char('/') + script;
    QFile original(QStringLiteral(MOX_SOURCE_DIR "/") + script);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QVERIFY(writeFile(copy, original.readAll(), true));
    // Any command that would install, build or start a display.
    const QString stubs = root.filePath(QStringLiteral("stubs"));
    const QString called = root.filePath(QStringLiteral("called"));
    for (const char *name :
         {"apt-get", "apt", "sudo", "dpkg", "dpkg-query", "xvfb-run", "Xvfb", "openbox", "xprop",
          "cmake", "ninja", "make", "ctest", "clang", "clang++"}) {
        // A call of "make all" appends the line "make all" and then fails with status 1, so a
        // script does not carry on as if the tool had worked. The file comes into being with the
        // first call.
        const QByteArray stub = "#!/bin/sh\necho \"" + QByteArray(name) + " $*\" >> '" +
                                called.toLocal8Bit() + "'\nexit 1\n";
        QVERIFY(writeFile(stubs + QLatin1Char('/') + QLatin1String(name), stub, true));
    }
    const QString home = tree + QStringLiteral("/home");
    QVERIFY(QDir().mkpath(home));
    // Taken after the copy and the home folder are in place and before the script starts; anything
    // the test itself added later would count as written by the script.
    const QStringList before = snapshot(tree);

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), stubs + QStringLiteral(":/usr/bin:/bin"));
    // Home and temporary folder both point into the tree, so files a script leaves in either place
    // turn up in the second snapshot.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("TMPDIR"), tree);
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(tree);
    const QString interpreter =
        script.endsWith(QLatin1String(".py")) ? QStringLiteral("python3") : QStringLiteral("bash");
    process.start(interpreter, QStringList{copy} + arguments);
    // False when the script could not be started as well as when it is still running after 60
    // seconds. On that early return the QProcess destructor kills a running child and
    // QTemporaryDir removes the folder.
    QVERIFY(process.waitForFinished(60000));
    const QByteArray out = process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();
    const QByteArray both = "stdout: " + out + "\nstderr: " + err;

    // Checked before the exit code, which means something only after a normal exit.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == status,
             qPrintable(QStringLiteral("status %1\n").arg(process.exitCode()) + both));
    // Help goes to standard output, a usage error to standard error; both
    // say how the script is called.
    const QByteArray &answer = status == 0 ? out : err;
    // Lowering the case lets both "usage:" and "Usage:" match.
    QVERIFY2(answer.toLower().contains("usage"), both.constData());
    // A traceback can be printed by a script that still ends with the expected status, so the
    // status check alone would not show it.
    QVERIFY2(!err.contains("Traceback"), both.constData());
    // The lambda reads the record into the failure message, which then names the commands that
    // were started and their arguments.
    QVERIFY2(!QFileInfo::exists(called), qPrintable(QStringLiteral("started: ") + [&] {
        QFile f(called);
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }()));
    QCOMPARE(snapshot(tree), before);
}

MOX_TEST_GUILESS_MAIN(TestScriptHelp)
#include "tst_scripthelp.moc"

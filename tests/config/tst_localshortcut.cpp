// Local shortcuts running shell-script fixtures: the environment and
// arguments a local program gets, the tail of its output in the box of an
// abnormal end, a program that cannot start, and when a released shortcut
// deletes itself.
#include "../common/isolatedhome.h"
#include "../common/testfiles.h"
#include "common/clientidentity.h"
#include "common/textutils.h"
#include "config/localshortcut.h"
#include "connection/frontendid.h"
#include "recordinghosts.h"

#include <QSignalSpy>
#include <QtTest>

#include <signal.h>

namespace {

// Writes "name=value" lines of its environment and one "ARG=" line per
// argument into env.txt of its working folder, then 5000 characters in 50
// numbered blocks to its output, "err" to its error output, and exits 3.
const QByteArray failingProgram = "#!/bin/sh\n"
                                  "{\n"
                                  "  printf 'TRLSERVER=%s\\n' \"$TRLSERVER\"\n"
                                  "  printf '_TRLFEID=%s\\n' \"$_TRLFEID\"\n"
                                  "  printf '_TRLFEID2=%s\\n' \"$_TRLFEID2\"\n"
                                  "  printf 'PATH=%s\\n' \"$PATH\"\n"
                                  "  for a in \"$@\"; do printf 'ARG=%s\\n' \"$a\"; done\n"
                                  "} > env.txt\n"
                                  "i=0\n"
                                  "while [ $i -lt 50 ]; do printf '%0100d' $i; i=$((i+1)); done\n"
                                  "printf err >&2\n"
                                  "exit 3\n";

QString numberedBlocks()
{
    QString text;
    for (int i = 0; i < 50; ++i)
        text += QStringLiteral("%1").arg(i, 100, 10, QLatin1Char('0'));
    return text;
}

QString program(const QTemporaryDir &dir, const QString &name, const QByteArray &script)
{
    const QString path = dir.filePath(name);
    writeFile(path, script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList envLines(const QTemporaryDir &dir)
{
    return QString::fromUtf8(readFile(dir.filePath("env.txt"))).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestLocalShortcut : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void runsItsProgram();
    void normalEndIsSilent();
    void missingProgram();
    void crash();
    void trlrunFolderOnPath_data();
    void trlrunFolderOnPath();
    void releasedButRunning();
    void restartEndsThePreviousProcess();
    void notReleasedStays();

private:
    QTemporaryDir *m_Dir = nullptr;
    RecordingConnectionHost *m_Host = nullptr;
};

void TestLocalShortcut::init()
{
    m_Dir = new QTemporaryDir;
    m_Host = new RecordingConnectionHost;
    m_Host->port = 6405;
}

void TestLocalShortcut::cleanup()
{
    // Process objects handed to deferred deletion end their programs now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete m_Host;
    delete m_Dir;
}

void TestLocalShortcut::runsItsProgram()
{
    auto *shortcut = new LocalShortcut;
    shortcut->setName(QStringLiteral("Local"));
    shortcut->setExecutable(program(*m_Dir, "app.sh", failingProgram));
    shortcut->setWorkingDirectory(m_Dir->path());
    shortcut->setParameters(QStringLiteral("first \"two words\" srv@SRVNUM"));
    QSignalSpy destroyed(shortcut, &QObject::destroyed);
    QVERIFY(shortcut->start());
    shortcut->release();
    QVERIFY(destroyed.wait(10000));

    QCOMPARE(envLines(*m_Dir), (QStringList{
                                   "TRLSERVER=127.0.0.1:5",
                                   "_TRLFEID=" + frontEndId(),
                                   "_TRLFEID2=" + frontEndIdForIdentity(),
                                   "PATH=" + qEnvironmentVariable("PATH"),
                                   "ARG=first",
                                   "ARG=two words",
                                   "ARG=srv5",
                               }));
    QCOMPARE(m_Host->boxes.size(), 1);
    const RecordingConnectionHost::Box &box = m_Host->boxes.first();
    QCOMPARE(box.title, QStringLiteral("Ostrand Desktop Client - Local"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!box.parent);
    QCOMPARE(box.text, QStringLiteral("Local shortcut process exited. Exit code: 3.") +
                           QStringLiteral("\n\nStandard output:\n\n") +
                           numberedBlocks().right(2048) +
                           QStringLiteral("\n\nStandard error:\n\nerr"));
}

void TestLocalShortcut::normalEndIsSilent()
{
    auto *shortcut = new LocalShortcut;
    shortcut->setExecutable(program(*m_Dir, "ok.sh", "#!/bin/sh\necho fine\nexit 0\n"));
    QSignalSpy destroyed(shortcut, &QObject::destroyed);
    QVERIFY(shortcut->start());
    shortcut->release();
    QVERIFY(destroyed.wait(10000));
    QVERIFY(m_Host->boxes.isEmpty());
}

void TestLocalShortcut::missingProgram()
{
    auto *shortcut = new LocalShortcut;
    shortcut->setName(QStringLiteral("L"));
    const QString missing = m_Dir->filePath("missing");
    shortcut->setExecutable(missing);
    QSignalSpy destroyed(shortcut, &QObject::destroyed);
    // Still true: a start of several shortcuts goes on with the next one.
    QVERIFY(shortcut->start());
    shortcut->release();
    QVERIFY(destroyed.wait(10000));
    QStringList texts;
    for (const RecordingConnectionHost::Box &box : std::as_const(m_Host->boxes)) {
        QCOMPARE(box.title, QStringLiteral("Ostrand Desktop Client - L"));
        texts.append(QString::number(box.icon) + ':' + box.text);
    }
    texts.sort();
    QCOMPARE(texts, (QStringList{QString::number(QMessageBox::Warning) +
                                     ":Can't start shortcut L: can't execute " + missing,
                                 QString::number(QMessageBox::Critical) + ':' +
                                     processErrorText(QProcess::FailedToStart)}));
}

void TestLocalShortcut::crash()
{
    auto *shortcut = new LocalShortcut;
    shortcut->setName(QStringLiteral("C"));
    shortcut->setExecutable(
        program(*m_Dir, "crash.sh", "#!/bin/sh\necho before >&2\nkill -SEGV $$\n"));
    QSignalSpy destroyed(shortcut, &QObject::destroyed);
    QVERIFY(shortcut->start());
    shortcut->release();
    QVERIFY(destroyed.wait(10000));
    QStringList texts;
    for (const RecordingConnectionHost::Box &box : std::as_const(m_Host->boxes))
        texts.append(box.text);
    QCOMPARE(texts.size(), 2);
    QVERIFY(texts.contains(processErrorText(QProcess::Crashed)));
    const QString died = texts.at(texts.at(0) == processErrorText(QProcess::Crashed) ? 1 : 0);
    QVERIFY2(died.startsWith(QLatin1String("Local shortcut process died unexpectly. Exit code: ")),
             qPrintable(died));
    QVERIFY(died.endsWith(QLatin1String("\n\nStandard error:\n\nbefore\n")));
}

void TestLocalShortcut::trlrunFolderOnPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("appended");
    QTest::newRow("trlrun") << "bin/trlrun" << true;
    QTest::newRow("other program") << "bin/run" << false;
    QTest::newRow("case matters") << "bin/TRLRUN" << false;
}

void TestLocalShortcut::trlrunFolderOnPath()
{
    QFETCH(QString, name);
    QFETCH(bool, appended);
    auto *shortcut = new LocalShortcut;
    shortcut->setExecutable(program(*m_Dir, name.toLatin1().constData(),
                                    "#!/bin/sh\nprintf 'PATH=%s\\n' \"$PATH\" > env.txt\n"));
    shortcut->setWorkingDirectory(m_Dir->path());
    QSignalSpy destroyed(shortcut, &QObject::destroyed);
    QVERIFY(shortcut->start());
    shortcut->release();
    QVERIFY(destroyed.wait(10000));
    const QString path = qEnvironmentVariable("PATH");
    QCOMPARE(envLines(*m_Dir),
             QStringList{"PATH=" + (appended ? path + QDir::listSeparator() + m_Dir->filePath("bin")
                                             : path)});
}

void TestLocalShortcut::releasedButRunning()
{
    auto *shortcut = new LocalShortcut;
    shortcut->setExecutable(program(*m_Dir, "wait.sh", "#!/bin/sh\nexec sleep 60\n"));
    QPointer<LocalShortcut> alive(shortcut);
    QVERIFY(shortcut->start());
    QPointer<QProcess> process(shortcut->process());
    const qint64 pid = process->processId();
    shortcut->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive);
    QCOMPARE(process->state(), QProcess::Running);

    // Deleting the shortcut ends its program, quietly.
    delete shortcut;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!process);
    QTRY_VERIFY(::kill(pid_t(pid), 0) != 0);
    QVERIFY(m_Host->boxes.isEmpty());
}

void TestLocalShortcut::restartEndsThePreviousProcess()
{
    LocalShortcut shortcut;
    shortcut.setExecutable(program(*m_Dir, "wait.sh", "#!/bin/sh\nexec sleep 60\n"));
    QVERIFY(shortcut.start());
    QPointer<QProcess> first(shortcut.process());
    const qint64 pid = first->processId();
    QVERIFY(shortcut.start());
    QVERIFY(!first);
    QVERIFY(shortcut.process());
    QTRY_VERIFY(::kill(pid_t(pid), 0) != 0);
    QVERIFY(m_Host->boxes.isEmpty());
}

void TestLocalShortcut::notReleasedStays()
{
    // The listed shortcut itself is never deleted by its process's end.
    LocalShortcut shortcut;
    shortcut.setExecutable(program(*m_Dir, "ok.sh", "#!/bin/sh\nexit 0\n"));
    QVERIFY(shortcut.start());
    QSignalSpy finished(shortcut.process(), &QProcess::finished);
    QVERIFY(finished.wait(10000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(shortcut.process()->exitCode(), 0);
}

MOX_ISOLATED_GUILESS_MAIN(TestLocalShortcut)
#include "tst_localshortcut.moc"

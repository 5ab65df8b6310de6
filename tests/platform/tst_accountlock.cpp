// The account's lock and the instance messages without a runtime folder of
// the session (su -, runuser -l, cron): another account that made the
// temporary folder's runtime-USER first blocks neither.
#include "../common/isolatedhome.h"
#include "platform/accountlock.h"
#include "platform/localpeer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList asNobody()
{
    return {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
            QStringLiteral("--clear-groups")};
}

// Runs a shell command as the user nobody: empty when it succeeded, else its
// error output.
QString runAsNobody(const QString &command)
{
    QProcess shell;
    shell.start(QStringLiteral("setpriv"),
                asNobody() + QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), command});
    if (!shell.waitForFinished(20000) || shell.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("setpriv did not end");
    if (shell.exitCode() == 0)
        return QString();
    const QString error = QString::fromLocal8Bit(shell.readAllStandardError()).trimmed();
    return error.isEmpty() ? QStringLiteral("failed") : error;
}

QString userName()
{
    const passwd *user = ::getpwuid(::getuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString();
}

struct FolderState
{
    bool exists = false;
    bool link = false;
    uint owner = 0;
    int mode = 0;
};

FolderState stateOf(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {true, S_ISLNK(info.st_mode), uint(info.st_uid), int(info.st_mode & 07777)};
}

// Sets the variables for the test's life and puts them back afterwards.
class Environment
{
public:
    ~Environment()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }
    void set(const char *name, const QByteArray &value)
    {
        if (!m_saved.contains(name))
            m_saved.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

private:
    QMap<QByteArray, QByteArray> m_saved;
};

} // namespace

class TestAccountLock : public QObject
{
    Q_OBJECT

private slots:
    void takenRuntimeFolderBlocksNothing_data();
    void takenRuntimeFolderBlocksNothing();
    void noFolderSaysWhatFailed();

private:
    // A shared temporary folder as /tmp is (sticky, anyone may write), which
    // the user nobody reaches; empty with the reason in problem otherwise.
    QString sharedFolder(QTemporaryDir &dir, QString *problem) const;
};

QString TestAccountLock::sharedFolder(QTemporaryDir &dir, QString *problem) const
{
    if (::geteuid() != 0) {
        *problem = QStringLiteral("a folder of another user needs root");
        return QString();
    }
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
        *problem = QStringLiteral("setpriv is missing");
        return QString();
    }
    if (!dir.isValid() || ::chmod(QFile::encodeName(dir.path()).constData(), 01777) != 0) {
        *problem = QStringLiteral("no shared folder can be made");
        return QString();
    }
    const QString reach = runAsNobody(QStringLiteral("test -w '%1'").arg(dir.path()));
    if (!reach.isEmpty()) {
        *problem = QStringLiteral("the user nobody cannot write in %1: %2").arg(dir.path(), reach);
        return QString();
    }
    return dir.path();
}

void TestAccountLock::takenRuntimeFolderBlocksNothing_data()
{
    // What nobody makes at TMPDIR/runtime-USER (a shell command, %1 the name,
    // %2 a folder of nobody's own beside it); empty: nothing, the user's own.
    QTest::addColumn<QString>("planted");
    QTest::newRow("nothing there") << QString();
    QTest::newRow("a 0700 folder") << QStringLiteral("mkdir -m 0700 '%1'");
    QTest::newRow("a 0777 folder") << QStringLiteral("mkdir -m 0777 '%1'");
    QTest::newRow("a link to a folder of nobody's")
        << QStringLiteral("mkdir -m 0777 '%2' && ln -s '%2' '%1'");
    QTest::newRow("a dangling link") << QStringLiteral("ln -s '%2/missing' '%1'");
}

// Whatever nobody made there first, the lock is taken in a folder of the
// user's own that only the user may enter, a second lock of the name waits
// for it, and a second start's message reaches the first; nobody's entry
// stays as nobody made it.
void TestAccountLock::takenRuntimeFolderBlocksNothing()
{
    QFETCH(QString, planted);
    QTemporaryDir dir;
    QString problem;
    const QString shared = sharedFolder(dir, &problem);
    if (shared.isEmpty()) {
        if (!planted.isEmpty())
            QSKIP(qPrintable(problem));
        // Without another account, the user's own folder still serves.
        QVERIFY(dir.isValid());
    }
    const QString temp = shared.isEmpty() ? dir.path() : shared;
    const QString runtime = temp + QStringLiteral("/runtime-") + userName();
    if (!planted.isEmpty()) {
        const QString made = runAsNobody(
            QString(planted)
                .replace(QStringLiteral("%1"), runtime)
                .replace(QStringLiteral("%2"), temp + QStringLiteral("/nobodys-folder")));
        QVERIFY2(made.isEmpty(), qPrintable(made));
    }
    const FolderState before = stateOf(runtime);
    Environment environment;
    environment.set("XDG_RUNTIME_DIR", QByteArray());
    environment.set("TMPDIR", QFile::encodeName(temp));

    AccountLock lock(QStringLiteral("TrlttyTmpSession"));
    QCOMPARE(lock.tryLock(), AccountLock::Taken);
    const QString file = lock.fileName();
    const QString folder = QFileInfo(file).absolutePath();
    const FolderState own = stateOf(folder);
    QVERIFY2(own.exists && !own.link && own.owner == ::getuid() && own.mode == 0700,
             qPrintable(folder));
    const FolderState lockFile = stateOf(file);
    QVERIFY(lockFile.exists && !lockFile.link && lockFile.owner == ::getuid());
    if (!planted.isEmpty()) {
        QVERIFY2(!folder.startsWith(runtime), qPrintable(folder));
        const FolderState after = stateOf(runtime);
        QVERIFY(after.exists == before.exists && after.link == before.link &&
                after.owner == before.owner && after.mode == before.mode);
    } else {
        QCOMPARE(folder, runtime);
    }
    AccountLock second(QStringLiteral("TrlttyTmpSession"));
    QCOMPARE(second.fileName(), file);
    QCOMPARE(second.tryLock(), AccountLock::Busy);

    LocalPeer first(QStringLiteral("taken runtime test"));
    LocalPeer later(QStringLiteral("taken runtime test"));
    QVERIFY(!first.isClient());
    QCOMPARE(QFileInfo(first.serverName()).absolutePath(), folder);
    QVERIFY(later.isClient());
    QSignalSpy received(&first, &LocalPeer::messageReceived);
    QFuture<bool> sent =
        QtConcurrent::run([&later] { return later.sendMessage(QStringLiteral("show"), 5000); });
    QVERIFY(received.wait(10000));
    QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("show"));
    QTRY_VERIFY(sent.isFinished());
    QVERIFY(sent.result());
}

// With the temporary folder's taken and the settings folder unusable there is
// no folder for the lock: the failure names both.
void TestAccountLock::noFolderSaysWhatFailed()
{
    QTemporaryDir dir;
    QString problem;
    const QString shared = sharedFolder(dir, &problem);
    if (shared.isEmpty())
        QSKIP(qPrintable(problem));
    const QString runtime = shared + QStringLiteral("/runtime-") + userName();
    const QString made = runAsNobody(QStringLiteral("mkdir -m 0700 '%1'").arg(runtime));
    QVERIFY2(made.isEmpty(), qPrintable(made));
    // A settings folder that is a file: nothing can be made in it.
    const QString settings = dir.filePath(QStringLiteral("settings"));
    QFile file(settings);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Environment environment;
    environment.set("XDG_RUNTIME_DIR", QByteArray());
    environment.set("TMPDIR", QFile::encodeName(shared));
    environment.set("XDG_CONFIG_HOME", QFile::encodeName(settings));

    AccountLock lock(QStringLiteral("TrlttyTmpSession"));
    QCOMPARE(lock.tryLock(), AccountLock::Failed);
    const QString error = lock.errorString();
    QVERIFY2(error.startsWith(QStringLiteral("there is no runtime folder for this user: ")),
             qPrintable(error));
    QVERIFY2(error.contains(runtime + QStringLiteral(" belongs to another user")),
             qPrintable(error));
    QVERIFY2(error.contains(settings), qPrintable(error));
}

MOX_ISOLATED_GUILESS_MAIN(TestAccountLock)
#include "tst_accountlock.moc"

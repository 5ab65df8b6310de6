#include "../common/isolatedhome.h"
#include "platform/localpeer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QLocalSocket>
#include <QSignalSpy>
#include <QtConcurrent>
#include <QtEndian>
#include <QtTest>
#include <unistd.h>

class TestLocalPeer : public QObject
{
    Q_OBJECT

private slots:
    void oneHolderPerIdentifier();
    void messageIsAcknowledged();
    void silentHolderIsNotAcknowledged();
    void heldMessageIsAnsweredOnlyWhenServed_data();
    void heldMessageIsAnsweredOnlyWhenServed();
    void socketIsPrivateToTheUser();
    void oversizedMessageIsRefused();
    void foreignRuntimeFolderIsNotUsed();
    void anyLengthOfRuntimeFolder_data();
    void anyLengthOfRuntimeFolder();
};

void TestLocalPeer::oneHolderPerIdentifier()
{
    LocalPeer first(QStringLiteral("holder test"));
    LocalPeer second(QStringLiteral("holder test"));
    LocalPeer other(QStringLiteral("another identifier"));
    QVERIFY(!first.isClient());
    QVERIFY(!first.isClient()); // keeps the lock it took
    QVERIFY(second.isClient());
    QVERIFY(!other.isClient());
    // The holder itself has nobody to send to.
    QVERIFY(!first.sendMessage(QStringLiteral("show"), 1000));
}

void TestLocalPeer::messageIsAcknowledged()
{
    LocalPeer first(QStringLiteral("message test"));
    LocalPeer second(QStringLiteral("message test"));
    QVERIFY(!first.isClient());
    QSignalSpy received(&first, &LocalPeer::messageReceived);

    const QString message = QStringLiteral("shortcut\nhöst\n\n€uro\n") + QString(2000, u'x');
    // The sender blocks; the holder answers from this thread's event loop.
    QFuture<bool> sent =
        QtConcurrent::run([&second, message] { return second.sendMessage(message, 5000); });
    QVERIFY(received.wait(10000));
    QCOMPARE(received.at(0).at(0).toString(), message);
    QTRY_VERIFY(sent.isFinished());
    QVERIFY(sent.result());
}

void TestLocalPeer::silentHolderIsNotAcknowledged()
{
    LocalPeer first(QStringLiteral("silent test"));
    LocalPeer second(QStringLiteral("silent test"));
    QVERIFY(!first.isClient());
    // No event loop runs here while the sender waits: nothing answers.
    QFuture<bool> sent =
        QtConcurrent::run([&second] { return second.sendMessage(QStringLiteral("show"), 300); });
    sent.waitForFinished();
    QVERIFY(!sent.result());
}

// A holder that does not serve yet keeps a message unanswered: serving answers
// it and acts on it; letting go closes it unanswered, so that the sender starts
// on its own, and frees the lock for it.
void TestLocalPeer::heldMessageIsAnsweredOnlyWhenServed_data()
{
    QTest::addColumn<bool>("serves");
    QTest::newRow("then serves") << true;
    QTest::newRow("then lets go") << false;
}

void TestLocalPeer::heldMessageIsAnsweredOnlyWhenServed()
{
    QFETCH(bool, serves);
    LocalPeer first(QStringLiteral("held test"));
    LocalPeer second(QStringLiteral("held test"));
    first.holdMessages();
    QVERIFY(!first.isClient());
    QSignalSpy received(&first, &LocalPeer::messageReceived);

    // Far longer than the test needs: the answer must come from what the
    // holder does, not from the time-out.
    QFuture<bool> sent =
        QtConcurrent::run([&second] { return second.sendMessage(QStringLiteral("show"), 60000); });
    QTRY_COMPARE_WITH_TIMEOUT(first.waitingMessages(), 1, 30000);
    QVERIFY(received.isEmpty());
    QVERIFY(!sent.isFinished());
    if (serves) {
        first.serveMessages();
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("show"));
        QTRY_VERIFY_WITH_TIMEOUT(sent.isFinished(), 30000);
        QVERIFY(sent.result());
        return;
    }
    first.release();
    QTRY_VERIFY_WITH_TIMEOUT(sent.isFinished(), 30000);
    QVERIFY(!sent.result());
    QVERIFY(received.isEmpty());
    QVERIFY(!second.isClient()); // the lock is free: the sender takes it
}

void TestLocalPeer::socketIsPrivateToTheUser()
{
    LocalPeer first(QStringLiteral("private test"));
    QVERIFY(!first.isClient());
    const QFileInfo socket(first.serverName());
    QVERIFY(socket.exists());
    QCOMPARE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
}

void TestLocalPeer::oversizedMessageIsRefused()
{
    LocalPeer first(QStringLiteral("oversized test"));
    QVERIFY(!first.isClient());
    QSignalSpy received(&first, &LocalPeer::messageReceived);

    QLocalSocket socket;
    QSignalSpy closed(&socket, &QLocalSocket::disconnected);
    socket.connectToServer(first.serverName());
    QVERIFY(socket.waitForConnected(5000));
    uchar size[4];
    qToBigEndian(quint32(0xFFFFFFF0u), size);
    socket.write(reinterpret_cast<const char *>(size), 4);
    socket.write("show");
    QVERIFY(closed.wait(5000));
    QCOMPARE(received.size(), 0);
}

// A runtime folder that another user owns is refused; the fallback must not be
// a fixed name in the shared temporary folder, which anyone could take first:
// it is one in the user's own settings folder, where later starts find it,
// and where that cannot be had, a fresh folder of an unguessable name.
void TestLocalPeer::foreignRuntimeFolderIsNotUsed()
{
    if (::getuid() != 0)
        QSKIP("needs root to give folders to another user");
    // Both places Qt looks for a runtime folder belong to somebody else.
    QTemporaryDir shared;
    QVERIFY(shared.isValid());
    const QString foreignRuntime = shared.filePath(QStringLiteral("xdg"));
    const QString foreignFallback = shared.filePath(QStringLiteral("runtime-root"));
    for (const QString &path : {foreignRuntime, foreignFallback}) {
        QVERIFY(QDir().mkdir(path));
        QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
    }
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTemp = qgetenv("TMPDIR");
    const QByteArray savedSettings = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(foreignRuntime));
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    LocalPeer first(QStringLiteral("fallback test"));
    LocalPeer second(QStringLiteral("fallback test"));
    // Nor can anything be made in the settings folder.
    const QString notAFolder = shared.filePath(QStringLiteral("settings"));
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(notAFolder));
    LocalPeer alone(QStringLiteral("fallback test, no settings"));
    LocalPeer otherAlone(QStringLiteral("fallback test, no settings"));
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("TMPDIR", savedTemp);
    qputenv("XDG_CONFIG_HOME", savedSettings);

    const QFileInfo privateOnly(QFile::decodeName(savedSettings));
    const auto checkOwnerOnly = [](const QFileInfo &folder) {
        QCOMPARE(folder.ownerId(), ::getuid());
        QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
    };
    QVERIFY(!first.isClient());
    const QFileInfo socket(first.serverName());
    QVERIFY(socket.exists());
    const QFileInfo folder(socket.absolutePath());
    QCOMPARE(folder.absolutePath(), privateOnly.absoluteFilePath());
    QVERIFY(folder.fileName().startsWith(QLatin1String("mox-runtime-")));
    checkOwnerOnly(folder);
    // A later start finds the first.
    QCOMPARE(second.serverName(), first.serverName());
    QVERIFY(second.isClient());

    QVERIFY(!alone.isClient());
    const QFileInfo own(QFileInfo(alone.serverName()).absolutePath());
    QCOMPARE(own.absolutePath(), QFileInfo(shared.path()).absoluteFilePath());
    QVERIFY(own.fileName().startsWith(QLatin1String("mox-")));
    checkOwnerOnly(own);
    // Each such start gets a folder of its own: the name cannot be guessed.
    QVERIFY(QFileInfo(otherAlone.serverName()).absolutePath() != own.absoluteFilePath());
}

void TestLocalPeer::anyLengthOfRuntimeFolder_data()
{
    // The folder's length; 0: the home's own.
    QTest::addColumn<int>("length");
    QTest::newRow("the home's own") << 0;
    // A socket's path has room for 107 bytes.
    QTest::newRow("the socket's path just past its room") << 80;
    QTest::newRow("long") << 400;
}

// Whatever the length of the runtime folder, the holder listens there, on a
// socket that is the owner's alone and goes with the holder, and a second
// start's message arrives.
void TestLocalPeer::anyLengthOfRuntimeFolder()
{
    QFETCH(int, length);
    const QString home = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString folder = home;
    while (folder.size() < length)
        folder += QStringLiteral("/runtime-folder");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
    auto first = std::make_unique<LocalPeer>(QStringLiteral("length test"));
    LocalPeer second(QStringLiteral("length test"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home));

    QVERIFY(!first->isClient());
    const QString socket = first->serverName();
    QCOMPARE(QFileInfo(socket).absolutePath(), folder);
    if (length > 0)
        QVERIFY(QFile::encodeName(socket).size() > 107);
    QVERIFY(QFileInfo::exists(socket));
    QCOMPARE(QFileInfo(socket).permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                  QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());

    QSignalSpy received(first.get(), &LocalPeer::messageReceived);
    QFuture<bool> sent =
        QtConcurrent::run([&second] { return second.sendMessage(QStringLiteral("show"), 5000); });
    QVERIFY(received.wait(10000));
    QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("show"));
    QTRY_VERIFY(sent.isFinished());
    QVERIFY(sent.result());

    first.reset();
    QVERIFY(!QFileInfo::exists(socket));
    QDir(home + QStringLiteral("/runtime-folder")).removeRecursively();
}

MOX_ISOLATED_GUILESS_MAIN(TestLocalPeer)
#include "tst_localpeer.moc"

// Files between the client and the runtime stand-in over a framed, compressed
// loopback connection: the runtime's puts and gets, the client's asks with
// the file cache, shared and aborted transfers, downloads and bad payloads.
#include "../common/isolatedhome.h"
#include "../common/smalldisk.h"
#include "../common/waituntil.h"
#include "common/filecachemanager.h"
#include "connection/cbesocket.h"
#include "connection/frontendid.h"
#include "controller/filetransferrequest.h"
#include "controller/krtfiletransfermanager.h"
#include "runtimepeer.h"
#include "sessionfixture.h"
#include "view/core/view.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Listener : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        CBESocket::createConnection(descriptor);
    }
};

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray sha256(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

QByteArray be(qint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A runtime payload: kind, id and what follows.
QByteArray payload(quint8 kind, qint32 id, const QByteArray &rest = QByteArray())
{
    return char(kind) + be(id) + rest;
}

// Body sizes of a file of the given size: 32000-byte bodies, then the rest,
// which is empty when the size is a multiple of 32000.
QStringList bodyLines(qint32 id, qsizetype size)
{
    QStringList lines;
    qsizetype left = size;
    for (;;) {
        const qsizetype chunk = qMin<qsizetype>(left, 32000);
        lines.append(QStringLiteral("[5] BODY id=%1 bytes=%2").arg(id).arg(chunk));
        left -= chunk;
        if (chunk < 32000)
            break;
    }
    lines.append(QStringLiteral("[5] EOF id=%1").arg(id));
    return lines;
}

// How a put over an existing file fails to come to its end.
enum class PutEnd { DiskFull, RuntimeAborts, RuntimeGone };

} // namespace

// Receives the answers of file requests, as the image factory and the image
// fonts do.
class Requester : public QObject
{
    Q_OBJECT

public:
    struct Answer
    {
        int uid = 0;
        bool ok = false;
        QByteArray data;
        bool fromCache = false;
    };
    QList<Answer> answers;

public slots:
    void on_FileReceived(FileTransferRequest *request, const QByteArray &data)
    {
        answers.append({request->uid(), true, data, request->isFromCache()});
    }
    void on_FileError(FileTransferRequest *request)
    {
        answers.append({request->uid(), false, QByteArray(), false});
    }
};

class TestFileTransfer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void handshakeAnswersVersionTwo();
    void putFile_data();
    void putFile();
    void getFile_data();
    void getFile();
    void runtimeStepErrors();
    void askFile_data();
    void askFile();
    void cachedMarkerAndReferences();
    void sharedAndAbortedTransfers();
    void snapshotText();
    void cacheNameConfinement_data();
    void cacheNameConfinement();
    void badPayloads_data();
    void badPayloads();
    void runtimeGoneMidPut();
    void failedPutKeepsTheFile_data();
    void failedPutKeepsTheFile();
    void putThroughALinkWritesTheLinkedFile();
    void putToAPipeWritesThroughIt();
    void downloads();
    void standInProgramServesFiles();

private:
    // Starts the stand-in with file transfer and waits for the application's
    // View; the script runs after the user interface exists.
    void startPeer(const QByteArray &script = QByteArray(),
                   const QString &runtimeVersion = QStringLiteral("3.20.05"));
    QStringList fileLines() const;
    QString managerSnapshot();
    QString runtimeFile(const QString &name) const { return m_runtime.filePath(name); }
    QString clientFile(const QString &name) const { return m_client.filePath(name); }
    FileTransferRequest *ask(const QString &name, const QFileInfo &cacheFile = QFileInfo());
    bool hasLog(const QString &text) const;

    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<RuntimePeer> m_peer;
    QPointer<CFEAui> m_frontEnd;
    // The runtime's folder lies inside the test's own: names that climb out
    // of it ("../up.png") stay private to this run.
    QTemporaryDir m_scratch;
    QDir m_runtime;
    QTemporaryDir m_client;
    Requester m_requester;
};

void TestFileTransfer::initTestCase()
{
    CFEAui::install();
    QVERIFY(m_scratch.isValid() && m_client.isValid());
    QVERIFY(QDir(m_scratch.path()).mkpath(QStringLiteral("runtime")));
    m_runtime.setPath(m_scratch.filePath(QStringLiteral("runtime")));
}

void TestFileTransfer::init()
{
    m_host = std::make_unique<RecordingHost>();
    m_listener = std::make_unique<Listener>();
    QVERIFY(m_listener->listen(QHostAddress::LocalHost, 0));
    m_host->port = m_listener->serverPort();
    m_requester.answers.clear();
    FileCacheManager::instance()->clear();
}

void TestFileTransfer::cleanup()
{
    m_peer.reset();
    m_listener.reset();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    m_host.reset();
}

void TestFileTransfer::startPeer(const QByteArray &script, const QString &runtimeVersion)
{
    RuntimePeer::Options options;
    options.port = m_listener->serverPort();
    options.frontEndId = frontEndId();
    options.fileTransfer = true;
    options.filesDir = m_runtime.path();
    options.runtimeVersion = runtimeVersion;
    m_peer = std::make_unique<RuntimePeer>(options);
    m_peer->setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {}}}\n" + script));
    QSignalSpy handshake(m_peer.get(), &RuntimePeer::handshakeDone);
    m_peer->start();
    QVERIFY(handshake.wait(5000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    m_frontEnd = CFEAui::frontEnds().first();
    QTRY_VERIFY(m_frontEnd->view() && m_frontEnd->view()->userInterfaceNode());
    QVERIFY(m_frontEnd->fileTransferManager());
}

// The manager's lists change on the connection's worker thread as frames
// arrive: it reports them from there, as for the QA module.
QString TestFileTransfer::managerSnapshot()
{
    KRTFileTransferManager *manager = m_frontEnd ? m_frontEnd->fileTransferManager() : nullptr;
    if (!manager)
        return QString();
    QSignalSpy snapshot(manager, &KRTFileTransferManager::returnFTSnapshot);
    if (!QMetaObject::invokeMethod(manager, "onGetFTSnapshot", Qt::QueuedConnection) ||
        !waitUntil([&snapshot] { return !snapshot.isEmpty(); }, 5000))
        return QString();
    return snapshot.first().first().toString();
}

QStringList TestFileTransfer::fileLines() const
{
    QStringList lines;
    for (const RuntimePeer::Message &m : m_peer->received()) {
        if (m.type == 5)
            lines.append(QString::fromUtf8(RuntimePeer::recordLine(5, m.data)).trimmed());
    }
    return lines;
}

FileTransferRequest *TestFileTransfer::ask(const QString &name, const QFileInfo &cacheFile)
{
    return FileTransferRequest::create(m_frontEnd->auiConnection(), &m_requester, name, nullptr,
                                       cacheFile);
}

bool TestFileTransfer::hasLog(const QString &text) const
{
    for (const LogMessage &record : m_host->records) {
        if (record.text.contains(text))
            return true;
    }
    return false;
}

void TestFileTransfer::handshakeAnswersVersionTwo()
{
    startPeer();
    const QByteArray answer = m_peer->received().value(0).data;
    QVERIFY2(answer.contains("{filetransfer \"2\"}"), answer.constData());
    QVERIFY(m_frontEnd->isFileTransferEnabled());
    QCOMPARE(m_frontEnd->view()->fileTransferVersion(), 2);
}

static void sizeTable()
{
    QTest::addColumn<int>("size");
    for (int size : {0, 1, 31999, 32000, 64001})
        QTest::addRow("%d bytes", size) << size;
}

void TestFileTransfer::putFile_data()
{
    sizeTable();
}

// The runtime puts a file onto the client: the client accepts it with the
// name, takes every body and confirms the end; the file is complete.
void TestFileTransfer::putFile()
{
    QFETCH(int, size);
    const QByteArray data = randomBytes(size, quint32(size) + 1);
    QVERIFY(writeFile(runtimeFile(QStringLiteral("put.bin")), data));
    const QString target = clientFile(QStringLiteral("put-%1.bin").arg(size));
    startPeer(QByteArray("putfile put.bin ") + target.toUtf8() + '\n');
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->lastFileStatus(), 0, 10000);
    QCOMPARE(sha256(readFile(target)), sha256(data));
    QCOMPARE(fileLines(), QStringList({QStringLiteral("[5] ACK id=1 name=") + target,
                                       QStringLiteral("[5] STATUS id=1 status=0")}));
}

void TestFileTransfer::getFile_data()
{
    sizeTable();
}

// The runtime gets a client file: accepted with its name, streamed in bodies
// of 32000 bytes (an empty one after a full last one) and ended once.
void TestFileTransfer::getFile()
{
    QFETCH(int, size);
    const QByteArray data = randomBytes(size, quint32(size) + 7);
    const QString source = clientFile(QStringLiteral("get-%1.bin").arg(size));
    QVERIFY(writeFile(source, data));
    const QString copy = QStringLiteral("got-%1.bin").arg(size);
    startPeer("getfile " + source.toUtf8() + ' ' + copy.toUtf8() + '\n');
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->lastFileStatus(), 0, 10000);
    QCOMPARE(sha256(readFile(runtimeFile(copy))), sha256(data));
    QCOMPARE(fileLines(),
             QStringList(QStringLiteral("[5] ACK id=1 name=") + source) + bodyLines(1, size));
    // The runtime's status 0 closed the transfer: a later one gets id 2 alone.
    QTRY_COMPARE(managerSnapshot(), QStringLiteral("{ \"imageList\" : [], \"fileList\" : []}"));
}

// A file that cannot be read or written ends the step with the error status;
// nothing half written stays.
void TestFileTransfer::runtimeStepErrors()
{
    QVERIFY(writeFile(runtimeFile(QStringLiteral("e.bin")), "abc"));
    const QString unwritable = clientFile(QStringLiteral("no/such/folder/e.bin"));
    startPeer("getfile " + clientFile(QStringLiteral("missing.bin")).toUtf8() +
              " never.bin\nputfile e.bin " + unwritable.toUtf8() + "\n");
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->lastFileStatus(), 5, 10000);
    QVERIFY(!QFile::exists(runtimeFile(QStringLiteral("never.bin"))));
    QVERIFY(!QFile::exists(unwritable));
    QCOMPARE(fileLines(), QStringList({QStringLiteral("[5] STATUS id=1 status=4"),
                                       QStringLiteral("[5] STATUS id=2 status=5")}));
    QVERIFY(hasLog(QStringLiteral("FT error: Error with source file (read)")));
    QVERIFY(hasLog(QStringLiteral("FT error: Error with destination file (write)")));
}

void TestFileTransfer::askFile_data()
{
    sizeTable();
}

// The client asks for a file: one ask with ?s=0&t=0 (no copy held), the
// bodies, and the client's status 0 at the end; the requester gets the bytes
// (an empty file is an error: there is nothing to show).
void TestFileTransfer::askFile()
{
    QFETCH(int, size);
    const QByteArray data = randomBytes(size, quint32(size) + 3);
    const QString name = QStringLiteral("img/ask-%1.bin").arg(size);
    QVERIFY(writeFile(runtimeFile(name), data));
    startPeer();
    ask(name);
    QTRY_COMPARE_WITH_TIMEOUT(m_requester.answers.size(), 1, 10000);
    QCOMPARE(m_requester.answers.first().ok, size > 0);
    QCOMPARE(sha256(m_requester.answers.first().data), sha256(size > 0 ? data : QByteArray()));
    QTRY_COMPARE(fileLines().size(), 2);
    QCOMPARE(fileLines(),
             QStringList({QStringLiteral("[5] GETFILE id=-1 name=%1?s=0&t=0").arg(name),
                          QStringLiteral("[5] STATUS id=-1 status=0")}));
    // Kept in the file cache with the runtime's size and time.
    const QFileInfo cached = FileCacheManager::instance()->cachedFileInfo(name);
    QCOMPARE(cached.size(), qint64(size));
    QCOMPARE(cached.lastModified().toSecsSinceEpoch(),
             QFileInfo(runtimeFile(name)).lastModified().toSecsSinceEpoch());
}

// A copy in the cache is announced with its size and time and confirmed by
// the cached marker; a runtime reference that matches the copy needs no frame,
// one second off asks again; an older runtime sends no size and time.
void TestFileTransfer::cachedMarkerAndReferences()
{
    const QByteArray data = randomBytes(5000, 11);
    const QString name = QStringLiteral("pics/logo.png");
    QVERIFY(writeFile(runtimeFile(name), data));
    const qint64 time = QFileInfo(runtimeFile(name)).lastModified().toSecsSinceEpoch();
    startPeer();
    ask(name);
    QTRY_COMPARE(m_requester.answers.size(), 1);
    ask(name);
    QTRY_COMPARE(m_requester.answers.size(), 2);
    QCOMPARE(m_requester.answers.at(1).data, data);
    QCOMPARE(m_requester.answers.at(1).fromCache, false);
    QTRY_COMPARE(fileLines().size(), 3);
    QCOMPARE(fileLines().at(2),
             QStringLiteral("[5] GETFILE id=-2 name=%1?s=5000&t=%2").arg(name).arg(time));

    // The requester's own copy: the marker itself is the answer.
    const QString own = clientFile(QStringLiteral("own.png"));
    QVERIFY(writeFile(own, data));
    {
        QFile file(own);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(time),
                                 QFileDevice::FileModificationTime));
    }
    ask(name, QFileInfo(own));
    QTRY_COMPARE(m_requester.answers.size(), 3);
    QCOMPARE(m_requester.answers.at(2).data, QByteArray("!!__cached__!!"));
    QCOMPARE(m_requester.answers.at(2).fromCache, true);

    const int asked = m_peer->fileAsksServed();
    ask(QStringLiteral("__VM__/%1?s=5000&t=%2").arg(name).arg(time));
    QTRY_COMPARE(m_requester.answers.size(), 4);
    QCOMPARE(m_requester.answers.at(3).data, data);
    QCOMPARE(m_requester.answers.at(3).fromCache, true);
    QCOMPARE(m_peer->fileAsksServed(), asked);
    QVERIFY(hasLog(QStringLiteral("[Internal] had file: '__VM__/%1").arg(name)));

    ask(QStringLiteral("__VM__/%1?s=5000&t=%2").arg(name).arg(time + 1));
    QTRY_COMPARE(m_requester.answers.size(), 5);
    QCOMPARE(m_peer->fileAsksServed(), asked + 1);
    QCOMPARE(m_requester.answers.at(4).data, data);

    // A missing runtime file: the error reaches the requester.
    ask(QStringLiteral("pics/none.png"));
    QTRY_COMPARE(m_requester.answers.size(), 6);
    QCOMPARE(m_requester.answers.at(5).ok, false);
    QVERIFY(hasLog(QStringLiteral("FT: getFile error 4: Error with source file (read)")));
}

// Two requesters of one file share one transfer; when one of them goes
// before the answer, the runtime hears "Aborted" and the other gets the error.
void TestFileTransfer::sharedAndAbortedTransfers()
{
    QVERIFY(writeFile(runtimeFile(QStringLiteral("a.png")), "first"));
    QVERIFY(writeFile(runtimeFile(QStringLiteral("b.png")), "second"));
    startPeer();
    m_peer->setHolding(true);
    FileTransferRequest *one = ask(QStringLiteral("a.png"));
    FileTransferRequest *two = ask(QStringLiteral("a.png"));
    QTRY_COMPARE(m_peer->heldCount(), 1);
    QTRY_VERIFY(one->FTid() == -1 && two->FTid() == -1);
    m_peer->release();
    QTRY_COMPARE(m_requester.answers.size(), 2);
    QCOMPARE(m_requester.answers.at(0).data, QByteArray("first"));
    QCOMPARE(m_requester.answers.at(1).data, QByteArray("first"));
    QCOMPARE(fileLines().count(QStringLiteral("[5] GETFILE id=-1 name=a.png?s=0&t=0")), 1);

    m_peer->setHolding(true);
    QPointer<FileTransferRequest> three = ask(QStringLiteral("b.png"));
    QPointer<FileTransferRequest> four = ask(QStringLiteral("b.png"));
    const int fourUid = four->uid();
    QTRY_COMPARE(m_peer->heldCount(), 1);
    QTRY_VERIFY(three && three->FTid() == -2 && four && four->FTid() == -2);
    delete three.data();
    QTRY_COMPARE(m_requester.answers.size(), 3);
    QCOMPARE(m_requester.answers.at(2).ok, false);
    QCOMPARE(m_requester.answers.at(2).uid, fourUid);
    QTRY_VERIFY(fileLines().contains(QStringLiteral("[5] STATUS id=-2 status=3")));
    // The held ask was withdrawn with it.
    QCOMPARE(m_peer->heldCount(), 0);
    QTRY_COMPARE(m_frontEnd->fileTransferManager()->pendingCount(), 0);
}

// The QA snapshot, character for character, with the protocol's escaping.
void TestFileTransfer::snapshotText()
{
    startPeer();
    m_peer->setHolding(true);
    QVERIFY(writeFile(runtimeFile(QStringLiteral("q\"{x}.png")), "x"));
    const int uid = ask(QStringLiteral("q\"{x}.png"))->uid();
    QTRY_COMPARE(m_peer->heldCount(), 1);
    KRTFileTransferManager *manager = m_frontEnd->fileTransferManager();
    QSignalSpy snapshot(manager, &KRTFileTransferManager::returnFTSnapshot);
    QVERIFY(QMetaObject::invokeMethod(manager, "onGetFTSnapshot", Qt::QueuedConnection));
    // The manager answers on its own thread, maybe before a wait would start.
    QTRY_COMPARE_WITH_TIMEOUT(snapshot.size(), 1, 5000);
    QCOMPARE(snapshot.first().first().toString(),
             QStringLiteral("{ \"imageList\" : [{ \"FTid\":-1, \"FTuid\":%1, "
                            "\"sendSizeAndModif\":1, \"url\":\"q\\\"\\{x\\}.png\", "
                            "\"state\":\"Asked\", \"name\":\"\", \"size\":0, "
                            "\"modificationTime\":0, \"cacheFile\":\"\" }], \"fileList\" : []}")
                 .arg(uid));
    m_peer->release();
    QTRY_COMPARE(m_requester.answers.size(), 1);
}

void TestFileTransfer::cacheNameConfinement_data()
{
    QTest::addColumn<QString>("name");
    // Where the copy lands inside the cache; empty when it is refused.
    QTest::addColumn<QString>("cached");
    QTest::newRow("..") << QStringLiteral("..") << QString();
    QTest::newRow("../up.png") << QStringLiteral("../up.png") << QStringLiteral("_/up.png");
    QTest::newRow("..\\up.png") << QStringLiteral("..\\up.png") << QStringLiteral("_/up.png");
    QTest::newRow("absolute") << QStringLiteral("ABS/abs.png") << QString();
    QTest::newRow("symlink out") << QStringLiteral("out/x.png") << QString();
    QTest::newRow("empty") << QString() << QString();
}

// Names that the client turns into cache paths stay inside the cache folder:
// a name that would lead out is not stored, with a log line, and nothing is
// written outside.
void TestFileTransfer::cacheNameConfinement()
{
    QFETCH(QString, name);
    QFETCH(QString, cached);
    QTemporaryDir outside;
    FileCacheManager *cache = FileCacheManager::instance();
    QDir(cache->folder()).mkpath(QStringLiteral("."));
    QFile::remove(cache->folder() + QStringLiteral("/out"));
    QVERIFY(QFile::link(outside.path(), cache->folder() + QStringLiteral("/out")));
    name.replace(QLatin1String("ABS"), outside.path() + QStringLiteral("/src"));
    // The runtime serves every one of these names.
    const QString served = QDir::isAbsolutePath(name) ? name : runtimeFile(name);
    if (!name.isEmpty() && name != QLatin1String(".."))
        QVERIFY(writeFile(served, "picture"));
    const QStringList before =
        QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    startPeer();
    ask(name);
    QTRY_COMPARE_WITH_TIMEOUT(m_requester.answers.size(), 1, 10000);
    QCOMPARE(m_requester.answers.first().ok, !name.isEmpty() && name != QLatin1String(".."));
    QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    if (cached.isEmpty()) {
        if (m_requester.answers.first().ok)
            QVERIFY(hasLog(QStringLiteral("Cannot store file: '%1' in the file cache").arg(name)));
    } else {
        QCOMPARE(readFile(cache->folder() + QLatin1Char('/') + cached), QByteArray("picture"));
    }
    QFile::remove(cache->folder() + QStringLiteral("/out"));
    QFile::remove(served);
}

void TestFileTransfer::badPayloads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("answer"); // the client's frame, or empty
    QTest::addColumn<QString>("log");

    const QString dropped = QStringLiteral("FT: dropped a payload");
    QTest::newRow("shorter than kind and id") << QByteArray("\x01\x00", 2) << QString() << dropped;
    QTest::newRow("put name longer than payload")
        << payload(1, 40, QByteArray(4, '\0') + be(50) + "abc") << QString() << dropped;
    QTest::newRow("put without name length")
        << payload(1, 41, QByteArray(2, '\0')) << QString() << dropped;
    QTest::newRow("get name longer than payload")
        << payload(2, 42, be(9) + "x.png") << QString() << dropped;
    QTest::newRow("get with zero name length") << payload(2, 43, be(0)) << QString() << dropped;
    QTest::newRow("status without status")
        << payload(5, 44, QByteArray("\x00\x00", 2)) << QString() << dropped;
    QTest::newRow("ack name longer than payload")
        << payload(6, -1, be(100) + "n") << QString() << dropped;
    QTest::newRow("body for no transfer")
        << payload(3, 45, "data") << QStringLiteral("[5] STATUS id=45 status=6") << QString();
    QTest::newRow("end for no transfer")
        << payload(4, 46) << QStringLiteral("[5] STATUS id=46 status=6")
        << QStringLiteral("FT error: Invalide State (KRT)");
    QTest::newRow("unknown kind") << payload(9, 47, "zz") << QString() << QString();
}

// Payloads that do not hold what they announce are dropped with a log line;
// the connection goes on serving.
void TestFileTransfer::badPayloads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, answer);
    QFETCH(QString, log);
    QVERIFY(writeFile(runtimeFile(QStringLiteral("after.png")), "still served"));
    startPeer();
    m_peer->send(bytes, 5);
    if (!answer.isEmpty())
        QTRY_VERIFY(fileLines().contains(answer));
    if (!log.isEmpty())
        QTRY_VERIFY(hasLog(log));
    ask(QStringLiteral("after.png"));
    QTRY_COMPARE(m_requester.answers.size(), 1);
    QCOMPARE(m_requester.answers.first().data, QByteArray("still served"));
    // The client confirms the file after it handed it over, so the answer
    // may come before the runtime has the confirmation; whatever the client
    // said to the bad payload it wrote before, on the same connection.
    QTRY_VERIFY(fileLines().contains(QStringLiteral("[5] STATUS id=-1 status=0")));
    if (answer.isEmpty())
        QCOMPARE(fileLines().size(), 2);
}

// The runtime goes away in the middle of a PUT: no partial file stays.
void TestFileTransfer::runtimeGoneMidPut()
{
    const QString target = clientFile(QStringLiteral("partial.bin"));
    startPeer();
    m_peer->send(payload(1, 9,
                         QByteArray(4, '\0') + be(qint32(target.toUtf8().size() + 1)) +
                             target.toUtf8() + '\0'),
                 5);
    QTRY_VERIFY(fileLines().contains(QStringLiteral("[5] ACK id=9 name=") + target));
    // The same id again while the transfer runs.
    m_peer->send(payload(1, 9, QByteArray(4, '\0') + be(2) + "y" + '\0'), 5);
    QTRY_VERIFY(fileLines().contains(QStringLiteral("[5] STATUS id=9 status=6")));
    m_peer->send(payload(3, 9, randomBytes(1000, 5)), 5);
    // The body waits beside the file until the put's end has come.
    QTRY_VERIFY(managerSnapshot().contains(QStringLiteral("\"state\": \"Sending\"")));
    QVERIFY(!QFile::exists(target));
    QVERIFY(!QFile::exists(clientFile(QStringLiteral("y"))));

    // A body for a GET transfer: refused, the client's file unchanged.
    const QString source = clientFile(QStringLiteral("source.bin"));
    QVERIFY(writeFile(source, randomBytes(70000, 6)));
    m_peer->setHolding(true);
    m_peer->send(payload(2, 10, be(qint32(source.toUtf8().size() + 1)) + source.toUtf8() + '\0'),
                 5);
    m_peer->send(payload(3, 10, "overwrite"), 5);
    QTRY_VERIFY(fileLines().contains(QStringLiteral("[5] STATUS id=10 status=6")));
    QTRY_VERIFY(fileLines().contains(QStringLiteral("[5] EOF id=10")));
    QCOMPARE(QFileInfo(source).size(), qint64(70000));
    // The transfer was sent once: one end, never an empty extra body.
    QCOMPARE(fileLines().count(QStringLiteral("[5] EOF id=10")), 1);

    m_peer.reset();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    QVERIFY(!QFile::exists(target));
}

void TestFileTransfer::failedPutKeepsTheFile_data()
{
    QTest::addColumn<int>("end_");
    QTest::newRow("disk full") << int(PutEnd::DiskFull);
    QTest::newRow("runtime aborts after the ACK") << int(PutEnd::RuntimeAborts);
    QTest::newRow("runtime gone after the ACK") << int(PutEnd::RuntimeGone);
}

// A put over a file of the user that does not come to its end leaves that
// file as it was, with nothing beside it; the runtime hears what the put
// always answered.
void TestFileTransfer::failedPutKeepsTheFile()
{
    QFETCH(int, end_);
    const PutEnd end = PutEnd(end_);
    const QString folder = clientFile(QStringLiteral("keep"));
    QVERIFY(QDir().mkpath(folder));
    std::unique_ptr<SmallDisk> disk;
    if (end == PutEnd::DiskFull) {
        disk = std::make_unique<SmallDisk>(folder, QStringLiteral("256k"));
        if (!disk->isMounted())
            QSKIP(qPrintable(QStringLiteral("no small file system can be mounted here, so the "
                                            "disk cannot fill: ") +
                             disk->error()));
    }
    const QString target = folder + QStringLiteral("/report.pdf");
    const QByteArray original = randomBytes(64 * 1024, 21);
    QVERIFY(writeFile(target, original));
    const QByteArray put = randomBytes(512 * 1024, 22);
    QVERIFY(writeFile(runtimeFile(QStringLiteral("new.pdf")), put));

    if (end == PutEnd::DiskFull) {
        startPeer("putfile new.pdf " + target.toUtf8() + '\n');
        QTRY_COMPARE_WITH_TIMEOUT(m_peer->lastFileStatus(), 5, 10000);
        QCOMPARE(fileLines().value(0), QStringLiteral("[5] ACK id=1 name=") + target);
        QCOMPARE(fileLines().value(1), QStringLiteral("[5] STATUS id=1 status=5"));
        QVERIFY(hasLog(QStringLiteral("FT error: Error with destination file (write)")));
    } else {
        startPeer();
        m_peer->send(payload(1, 9,
                             QByteArray(4, '\0') + be(qint32(target.toUtf8().size() + 1)) +
                                 target.toUtf8() + '\0'),
                     5);
        QTRY_VERIFY(fileLines().contains(QStringLiteral("[5] ACK id=9 name=") + target));
        m_peer->send(payload(3, 9, put.left(32000)), 5);
        if (end == PutEnd::RuntimeAborts) {
            m_peer->send(payload(5, 9, be(3)), 5);
            QTRY_COMPARE(managerSnapshot(),
                         QStringLiteral("{ \"imageList\" : [], \"fileList\" : []}"));
            QVERIFY(hasLog(QStringLiteral("FT: error 3: Aborted (ident=9)")));
        } else {
            QTRY_VERIFY(managerSnapshot().contains(QStringLiteral("\"state\": \"Sending\"")));
        }
        // The client answers nothing to the runtime's own end of the put.
        QCOMPARE(fileLines(), QStringList(QStringLiteral("[5] ACK id=9 name=") + target));
        if (end == PutEnd::RuntimeGone) {
            m_peer.reset();
            QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
        }
    }
    QCOMPARE(sha256(readFile(target)), sha256(original));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList(QStringLiteral("report.pdf")));
}

// A put to a link writes the file the link names, which keeps its mode; the
// link stays a link.
void TestFileTransfer::putThroughALinkWritesTheLinkedFile()
{
    const QString folder = clientFile(QStringLiteral("linked"));
    QVERIFY(QDir().mkpath(folder));
    const QString real = folder + QStringLiteral("/real.txt");
    const QString link = folder + QStringLiteral("/link.txt");
    QVERIFY(writeFile(real, "old content"));
    const QFileDevice::Permissions mode =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(real, mode));
    QVERIFY(QFile::link(QStringLiteral("real.txt"), link));
    const QByteArray data = randomBytes(40000, 23);
    QVERIFY(writeFile(runtimeFile(QStringLiteral("linked.bin")), data));
    startPeer("putfile linked.bin " + link.toUtf8() + '\n');
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->lastFileStatus(), 0, 10000);
    QCOMPARE(fileLines(), QStringList({QStringLiteral("[5] ACK id=1 name=") + link,
                                       QStringLiteral("[5] STATUS id=1 status=0")}));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), real);
    QCOMPARE(sha256(readFile(real)), sha256(data));
    // The owner's, group's and others' bits (those of the user running the
    // test follow from them).
    QCOMPARE(QFile::permissions(real) & QFileDevice::Permissions(0x7077), mode);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("link.txt"), QStringLiteral("real.txt")}));
}

// What is no plain file cannot be replaced: a put to a pipe writes into it,
// and it stays a pipe.
void TestFileTransfer::putToAPipeWritesThroughIt()
{
    const QString pipe = clientFile(QStringLiteral("pipe"));
    QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    // A reader first, so that the client's open does not wait for one.
    const int reader = open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    const QByteArray data = randomBytes(1000, 24);
    QVERIFY(writeFile(runtimeFile(QStringLiteral("piped.bin")), data));
    startPeer("putfile piped.bin " + pipe.toUtf8() + '\n');
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->lastFileStatus(), 0, 10000);
    QByteArray got(data.size() + 1, '\0');
    const auto count = read(reader, got.data(), got.size());
    close(reader);
    QCOMPARE(got.left(int(count)), data);
    QVERIFY(QFileInfo::exists(pipe) && !QFileInfo(pipe).isFile());
    QCOMPARE(QDir(m_client.path()).entryList({QStringLiteral("pipe*")}, QDir::System),
             QStringList(QStringLiteral("pipe")));
    QFile::remove(pipe);
}

// Names that begin with "http" are downloaded, even on a direct connection;
// a missing page is an error; only web addresses are fetched.
void TestFileTransfer::downloads()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    QTemporaryDir site;
    QVERIFY(writeFile(site.filePath(QStringLiteral("pic.png")), "from the web"));
    QProcess server;
    server.setWorkingDirectory(site.path());
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(python, {QStringLiteral("-u"), QStringLiteral("-c"),
                          QStringLiteral("import http.server, socketserver\n"
                                         "s = http.server.HTTPServer(('127.0.0.1', 0), "
                                         "http.server.SimpleHTTPRequestHandler)\n"
                                         "print(s.server_address[1], flush=True)\n"
                                         "s.serve_forever()\n")});
    QVERIFY(server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 10000);
    const int port = server.readLine().trimmed().toInt();
    QVERIFY(port > 0);

    startPeer();
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    ask(base + QStringLiteral("pic.png"));
    ask(base + QStringLiteral("nothing.png"));
    ask(QStringLiteral("httpfile:///etc/hostname"));
    QTRY_COMPARE_WITH_TIMEOUT(m_requester.answers.size(), 3, 10000);
    server.kill();
    server.waitForFinished();
    std::sort(m_requester.answers.begin(), m_requester.answers.end(),
              [](const Requester::Answer &a, const Requester::Answer &b) { return a.uid < b.uid; });
    QCOMPARE(m_requester.answers.at(0).data, QByteArray("from the web"));
    QCOMPARE(m_requester.answers.at(1).ok, false);
    QCOMPARE(m_requester.answers.at(2).ok, false);
    QVERIFY(hasLog(QStringLiteral("[Internal] Cannot download file: '%1nothing.png'").arg(base)));
    // Nothing went to the runtime.
    QCOMPARE(fileLines(), QStringList());
}

// The stand-in program: --files serves the client's asks and the record shows
// each file frame as one line.
void TestFileTransfer::standInProgramServesFiles()
{
    const QByteArray data = randomBytes(40000, 9);
    QVERIFY(writeFile(runtimeFile(QStringLiteral("prog.bin")), data));
    const QString target = clientFile(QStringLiteral("prog-copy.bin"));
    QVERIFY(writeFile(runtimeFile(QStringLiteral("script.txt")),
                      "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {}}}\n"
                      "putfile prog.bin " +
                          target.toUtf8() + "\nclose\n"));
    QProcess runtime;
    runtime.start(QStringLiteral(MOX_RUNTIME_PROGRAM),
                  {QStringLiteral("--port"), QString::number(m_listener->serverPort()),
                   QStringLiteral("--frontend-id"), frontEndId(), QStringLiteral("--files"),
                   m_runtime.path(), QStringLiteral("--script"),
                   runtimeFile(QStringLiteral("script.txt")), QStringLiteral("--record"),
                   runtimeFile(QStringLiteral("record.txt"))});
    // The client runs in this process: its event loop must turn meanwhile.
    QTRY_COMPARE_WITH_TIMEOUT(runtime.state(), QProcess::NotRunning, 15000);
    QCOMPARE(runtime.exitCode(), 0);
    QCOMPARE(sha256(readFile(target)), sha256(data));
    const QByteArray record = readFile(runtimeFile(QStringLiteral("record.txt")));
    QVERIFY2(record.contains("{filetransfer \"2\"}"), record.constData());
    QVERIFY2(
        record.contains("\n[5] ACK id=1 name=" + target.toUtf8() + "\n[5] STATUS id=1 status=0\n"),
        record.constData());
}

MOX_ISOLATED_TEST_MAIN(TestFileTransfer, QApplication)
#include "tst_filetransfer.moc"

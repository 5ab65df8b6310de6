// Files between the client and the runtime stand-in over a framed, compressed
// loopback connection: the runtime's puts and gets, the client's asks with
// the file cache, shared and aborted transfers, downloads and bad payloads;
// the memory that gets and asks may take, and what a put keeps of the file.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/processmemory.h"
#include "../common/smalldisk.h"
#include "../common/testprocess.h"
#include "../common/waituntil.h"
#include "common/datafolders.h"
#include "common/filecachemanager.h"
#include "connection/cbesocket.h"
#include "connection/frontendid.h"
#include "controller/filetransferrequest.h"
#include "controller/krtfiletransfermanager.h"
#include "runtimeframer.h"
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

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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
enum class PutEnd { DiskFull, DiskFullInPlace, RuntimeAborts, RuntimeGone };

// A name as the runtime sends it: its length counts a terminating zero.
QByteArray runtimeName(const QString &name)
{
    const QByteArray bytes = name.toUtf8();
    return be(qint32(bytes.size() + 1)) + bytes + '\0';
}

// The highest resident memory (VmHWM) counts anew from here.
bool resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Grows of this process's memory since a moment, at its highest.
class MemoryWatch
{
public:
    MemoryWatch()
        : m_ok(resetPeakMemory())
        , m_start(processMemory(QCoreApplication::applicationPid()))
    {}
    bool isValid() const { return m_ok && m_start > 0; }
    qint64 grown() const
    {
        return processMemory(QCoreApplication::applicationPid(), "VmHWM") - m_start;
    }
    QString text() const
    {
        return QStringLiteral("the client grew by %1 MB")
            .arg(double(grown()) / (1 << 20), 0, 'f', 1);
    }

private:
    bool m_ok;
    qint64 m_start;
};

QString commandOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return QStringLiteral("<%1 did not run>").arg(program);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// What makes a file the same file to others but for its content: owner,
// group, mode, links, ACL and every extended attribute.
QString fileIdentity(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("missing");
    return QStringLiteral("owner %1:%2 mode %3 links %4\n")
               .arg(status.st_uid)
               .arg(status.st_gid)
               .arg(status.st_mode, 0, 8)
               .arg(status.st_nlink) +
           commandOutput(QStringLiteral("getfacl"),
                         {QStringLiteral("-n"), QStringLiteral("--absolute-names"), path}) +
           commandOutput(QStringLiteral("getfattr"),
                         {QStringLiteral("-d"), QStringLiteral("-m"), QStringLiteral("-"),
                          QStringLiteral("-e"), QStringLiteral("hex"),
                          QStringLiteral("--absolute-names"), path});
}

QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

bool setOwner(const QString &path, uid_t uid, gid_t gid)
{
    return ::lchown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The user nobody, or why a process of that user cannot be made here.
QString otherAccountProblem()
{
    if (::geteuid() != 0)
        return QStringLiteral("a process of another user needs root");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return QStringLiteral("setpriv is missing");
    for (const char *program : {MOX_PROGRAM, MOX_RUNTIME_PROGRAM}) {
        if (QProcess::execute(QStringLiteral("setpriv"),
                              {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                               QStringLiteral("--clear-groups"), QStringLiteral("test"),
                               QStringLiteral("-x"), QString::fromLocal8Bit(program)}) != 0)
            return QStringLiteral("the user nobody cannot run %1").arg(program);
    }
    return QString();
}

QStringList asNobody(const QString &program, const QStringList &arguments)
{
    return QStringList({QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                        QStringLiteral("--clear-groups"), program}) +
           arguments;
}

// Another process exchanging two names over and over (as the user nobody
// when asked), from its first swap until stop().
class SwapLoop
{
public:
    bool start(const QString &first, const QString &second, bool asOtherUser)
    {
        const QStringList arguments = {first, second};
        if (asOtherUser)
            m_process.start(QStringLiteral("setpriv"),
                            asNobody(QStringLiteral(MOX_SWAPNAMES_PROGRAM), arguments));
        else
            m_process.start(QStringLiteral(MOX_SWAPNAMES_PROGRAM), arguments);
        return m_process.waitForStarted(10000) &&
               waitUntil([this] { return m_process.canReadLine(); }, 10000) &&
               m_process.readLine() == "swapping\n";
    }
    // How many swaps it made, or -1 when it stopped by itself.
    qint64 stop()
    {
        if (m_process.state() != QProcess::Running)
            return -1;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
            return -1;
        }
        return m_process.readAll().split(' ').value(0).toLongLong();
    }
    ~SwapLoop() { stop(); }

private:
    TestProcess m_process;
};

// Exchanges two names once, as the user nobody.
bool swapOnceAsNobody(const QString &first, const QString &second)
{
    return QProcess::execute(QStringLiteral("setpriv"),
                             asNobody(QStringLiteral(MOX_SWAPNAMES_PROGRAM),
                                      {first, second, QStringLiteral("once")})) == 0;
}

// A runtime of the test's own on an uncompressed framed connection that
// reads the client's frames at its own pace: not at all, or so many bytes at
// each turn of its timer. Of the bodies it keeps only their count.
class PacedRuntime : public QObject
{
public:
    bool open(quint16 port)
    {
        RuntimePeer::Options options;
        options.port = port;
        options.frontEndId = frontEndId();
        options.fileTransfer = true;
        options.compression = false;
        // What it does not read waits in the kernel, not here.
        m_socket.setReadBufferSize(64 * 1024);
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        if (!m_socket.waitForConnected(5000))
            return false;
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_socket.write(RuntimePeer(options).hello());
        if (!waitUntil([this] { return m_socket.canReadLine(); }, 10000))
            return false;
        return m_socket.readLine().startsWith("meta Client");
    }
    void send(const QByteArray &payload) { m_socket.write(m_framer.encode(payload, 5)); }
    void readAtPace(qint64 bytesPerTurn)
    {
        m_socket.setReadBufferSize(bytesPerTurn);
        QObject::connect(&m_timer, &QTimer::timeout, this,
                         [this, bytesPerTurn] { take(m_socket.read(bytesPerTurn)); });
        m_timer.start(10);
    }
    qint64 bodyBytes() const { return m_bodyBytes; }
    bool ended() const { return m_ended; }

private:
    void take(const QByteArray &bytes)
    {
        QList<RuntimeFramer::Frame> frames;
        m_framer.decode(bytes, &frames);
        for (const RuntimeFramer::Frame &frame : std::as_const(frames)) {
            if (frame.type != 5 || frame.data.size() < 5)
                continue;
            if (frame.data.at(0) == 3) {
                m_bodyBytes += frame.data.size() - 5;
            } else if (frame.data.at(0) == 4) {
                m_ended = true;
                send(payload(5, qFromBigEndian<qint32>(frame.data.constData() + 1), be(0)));
            }
        }
    }

    QTcpSocket m_socket;
    RuntimeFramer m_framer{false};
    QTimer m_timer;
    qint64 m_bodyBytes = 0;
    bool m_ended = false;
};

// The name an earlier client looked for old content under beside a file
// (from the file's device, number and birth, which anyone may read): a
// hostile neighbour plants files under it.
QString oldKeepName(const QString &path)
{
    struct statx status;
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_INO | STATX_BTIME,
                &status) != 0)
        return QString();
    const quint64 birth =
        (status.stx_mask & STATX_BTIME)
            ? quint64(status.stx_btime.tv_sec) * 1000000000u + status.stx_btime.tv_nsec
            : 0;
    return QFileInfo(path).path() + QStringLiteral("/.mox-keep-%1.%2-%3-%4")
                                        .arg(QString::number(status.stx_dev_major, 36),
                                             QString::number(status.stx_dev_minor, 36),
                                             QString::number(quint64(status.stx_ino), 36),
                                             QString::number(birth, 36));
}

// Size, times of the last write and of the last change: what a file that
// no one touched still has.
QString fileState(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("missing");
    return QStringLiteral("size %1 written %2.%3 changed %4.%5")
        .arg(status.st_size)
        .arg(status.st_mtim.tv_sec)
        .arg(status.st_mtim.tv_nsec)
        .arg(status.st_ctim.tv_sec)
        .arg(status.st_ctim.tv_nsec);
}

// The file named after "kept in " in a text of the client, to its line's end.
QString keptIn(const QString &said)
{
    const QString marker = QStringLiteral("its old content is kept in ");
    const qsizetype at = said.indexOf(marker);
    return at < 0 ? QString()
                  : said.mid(at + marker.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// The real client, of this test's data folder, with the runtime stand-in
// putting a file over another of two names (so written in place), killed
// (SIGKILL) as soon as the file is no longer what it was: in the middle of
// writing it.
class KilledPut
{
public:
    explicit KilledPut(const QString &home)
        : m_environment(QProcessEnvironment::systemEnvironment())
        , m_home(home)
    {
        const QString run = home + QStringLiteral("/run");
        QDir().mkpath(run);
        ::chmod(QFile::encodeName(run).constData(), 0700);
        m_environment.insert(QStringLiteral("HOME"), home);
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    // Empty when the client was killed in the middle of the write.
    QString run(const QString &source, const QString &target)
    {
        const QString script = m_home + QStringLiteral("/script.txt");
        if (!writeFile(script, "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} "
                               "{}}}\nputfile " +
                                   QFile::encodeName(source) + ' ' + QFile::encodeName(target) +
                                   "\nclose\n"))
            return QStringLiteral("no script");
        const QByteArray name = QFile::encodeName(target);
        struct stat before;
        if (::stat(name.constData(), &before) != 0)
            return QStringLiteral("no file to write over");
        const quint16 port = freeLoopbackPort();
        TestProcess mox;
        if (!start(mox, port))
            return QStringLiteral("the client did not start: ") +
                   QString::fromLocal8Bit(mox.readAll());
        TestProcess runtime;
        runtime.start(
            QStringLiteral(MOX_RUNTIME_PROGRAM),
            {QStringLiteral("--port"), QString::number(port), QStringLiteral("--script"), script});
        if (!runtime.waitForStarted(10000))
            return QStringLiteral("the runtime did not start");
        const QDeadlineTimer deadline(120000);
        bool changed = false;
        while (!changed && !deadline.hasExpired() && mox.state() == QProcess::Running) {
            struct stat status;
            changed = ::stat(name.constData(), &status) == 0 &&
                      (status.st_size != before.st_size ||
                       status.st_mtim.tv_sec != before.st_mtim.tv_sec ||
                       status.st_mtim.tv_nsec != before.st_mtim.tv_nsec);
            if (!changed)
                ::sched_yield();
        }
        ::kill(pid_t(mox.processId()), SIGKILL);
        mox.waitForFinished(30000);
        if (!runtime.waitForFinished(30000))
            runtime.kill();
        runtime.waitForFinished();
        if (!changed)
            return QStringLiteral("the client never wrote the file: ") +
                   QString::fromLocal8Bit(mox.readAll() + runtime.readAllStandardError());
        return QString();
    }
    // What the client says when it starts anew and ends.
    QString restart()
    {
        TestProcess again;
        if (!start(again, freeLoopbackPort()))
            return QStringLiteral("<the client did not start: %1>")
                .arg(QString::fromLocal8Bit(again.readAll()));
        again.terminate();
        if (!again.waitForFinished(30000))
            again.kill();
        again.waitForFinished();
        return QString::fromLocal8Bit(again.readAll());
    }

private:
    bool start(QProcess &mox, quint16 port)
    {
        mox.setProcessEnvironment(m_environment);
        mox.setProcessChannelMode(QProcess::MergedChannels);
        // Level 1 without boxes lets the runtime in unattended.
        mox.start(QStringLiteral(MOX_PROGRAM),
                  {QStringLiteral("-n"), QStringLiteral("-A"), QStringLiteral("1"),
                   QStringLiteral("-E"), QStringLiteral("-p"), QString::number(port),
                   QStringLiteral("-q")});
        return port > 0 && mox.waitForStarted(10000) &&
               waitUntil(
                   [&] { return listensOnLoopback(port) || mox.state() != QProcess::Running; },
                   60000) &&
               mox.state() == QProcess::Running;
    }

    QProcessEnvironment m_environment;
    QString m_home;
};

// A file mounted on another for as long as it lives.
class BindMount
{
public:
    BindMount(const QString &source, const QString &target)
        : m_target(target)
    {
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("--bind"), source, target}) == 0;
    }
    ~BindMount()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_target});
    }
    bool isMounted() const { return m_mounted; }

private:
    QString m_target;
    bool m_mounted = false;
};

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
    void putToAPipeWithoutReaderFails();
    void getStaysBounded_data();
    void getStaysBounded();
    void askedFileStaysBounded_data();
    void askedFileStaysBounded();
    void putKeepsTheFile_data();
    void putKeepsTheFile();
    void putNeverHandsAnotherUsersFile_data();
    void putNeverHandsAnotherUsersFile();
    void getNeverWaitsOnAPipe();
    void killedPutInPlaceLeavesOldOrNew();
    void putTrustsNoPlantedOldContent_data();
    void putTrustsNoPlantedOldContent();
    void putThatCannotKeepTheOldContentLeavesIt();
    void killedPutKeepsNewerWork_data();
    void killedPutKeepsNewerWork();
    void restoreOpensNothingThroughASwappedFolder();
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
    // The client as the program of the user nobody, and the runtime
    // stand-in of the same user (let in as that user's own) putting source
    // onto target: the client's status, or -1 with the reason (the client
    // ended among them).
    int putAsNobody(const QString &source, const QString &target, QString *problem);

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
    // The real client started by the tests keeps what it keeps in the data
    // folder of this program's client: they are the same user's clients, so
    // that a put of one puts back what the other kept.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString realClients =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/Kelmar/Ostrand Desktop Client");
    QVERIFY(QDir().mkpath(data) && QDir().mkpath(QFileInfo(realClients).path()));
    QVERIFY(QFileInfo(realClients).isSymLink() || QFile::link(data, realClients));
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
    // A file mounted on the name cannot be replaced: the new content, whole
    // beside it, would be written over the old one, which it does not fit.
    QTest::newRow("disk full, written in place") << int(PutEnd::DiskFullInPlace);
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
    const bool inPlace = end == PutEnd::DiskFullInPlace;
    const QString diskFolder = inPlace ? clientFile(QStringLiteral("keep-disk")) : folder;
    QVERIFY(QDir().mkpath(diskFolder));
    std::unique_ptr<SmallDisk> disk;
    if (end == PutEnd::DiskFull || inPlace) {
        disk = std::make_unique<SmallDisk>(diskFolder, QStringLiteral("256k"));
        if (!disk->isMounted())
            QSKIP(qPrintable(QStringLiteral("no small file system can be mounted here, so the "
                                            "disk cannot fill: ") +
                             disk->error()));
    }
    const QString target = folder + QStringLiteral("/report.pdf");
    const QByteArray original = randomBytes(64 * 1024, 21);
    std::unique_ptr<BindMount> mount;
    if (inPlace) {
        const QString mounted = diskFolder + QStringLiteral("/report.pdf");
        QVERIFY(writeFile(mounted, original) && writeFile(target, QByteArray()));
        mount = std::make_unique<BindMount>(mounted, target);
        if (!mount->isMounted())
            QSKIP("no file can be mounted on another here");
    } else {
        QVERIFY(writeFile(target, original));
    }
    const QByteArray put = randomBytes(512 * 1024, 22);
    QVERIFY(writeFile(runtimeFile(QStringLiteral("new.pdf")), put));
    const QString before = fileState(target);

    if (end == PutEnd::DiskFull || inPlace) {
        startPeer("putfile new.pdf " + target.toUtf8() + '\n');
        QTRY_COMPARE_WITH_TIMEOUT(m_peer->lastFileStatus(), 5, 10000);
        QCOMPARE(fileLines().value(0), QStringLiteral("[5] ACK id=1 name=") + target);
        QCOMPARE(fileLines().value(1), QStringLiteral("[5] STATUS id=1 status=5"));
        QVERIFY(hasLog(QStringLiteral("FT error: Error with destination file (write)")));
        // Refused before a byte of the file changed.
        if (inPlace) {
            QVERIFY(hasLog(QStringLiteral("no room for the new content of ") + target));
            QCOMPARE(fileState(target), before);
        }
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

// A put to a pipe that no one reads is refused at once, and the connection
// goes on; a put to one with a reader is written through above.
void TestFileTransfer::putToAPipeWithoutReaderFails()
{
    const QString pipe = clientFile(QStringLiteral("lonely-pipe"));
    const QByteArray pipeName = QFile::encodeName(pipe);
    QVERIFY(mkfifo(pipeName.constData(), 0600) == 0);
    // Should the client wait for a reader after all, one comes at the end and
    // reads until the client closes, so that its thread can end.
    const auto unblock = qScopeGuard([&] {
        const int reader = ::open(pipeName.constData(), O_RDONLY | O_NONBLOCK);
        char buffer[4096];
        (void)waitUntil([&] { return ::read(reader, buffer, sizeof buffer) == 0; }, 10000);
        ::close(reader);
        QFile::remove(pipe);
    });
    QVERIFY(writeFile(runtimeFile(QStringLiteral("piped.bin")), "data"));
    const QString after = clientFile(QStringLiteral("after-pipe.bin"));
    startPeer("putfile piped.bin " + pipeName + "\nputfile piped.bin " + after.toUtf8() + '\n');
    QTRY_COMPARE_WITH_TIMEOUT(fileLines().size(), 3, 10000);
    QCOMPARE(fileLines(), QStringList({QStringLiteral("[5] STATUS id=1 status=5"),
                                       QStringLiteral("[5] ACK id=2 name=") + after,
                                       QStringLiteral("[5] STATUS id=2 status=0")}));
    QVERIFY(hasLog(QStringLiteral("FT error: Error with destination file (write)")));
    QCOMPARE(readFile(after), QByteArray("data"));
}

void TestFileTransfer::getStaysBounded_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("bytesPerTurn"); // 0: the runtime reads nothing
    QTest::newRow("runtime stops reading, 8 GB") << (qint64(8) << 30) << qint64(0);
    // About 16 MB/s, a slow link.
    QTest::newRow("runtime reads slowly, 96 MB") << (qint64(96) << 20) << qint64(160 * 1024);
}

// A get of a file that is read faster than the runtime takes it: what the
// socket has not written stays small, whatever the file's size; sending goes
// on as the runtime reads.
void TestFileTransfer::getStaysBounded()
{
    QFETCH(qint64, size);
    QFETCH(qint64, bytesPerTurn);
    const QString source = clientFile(QStringLiteral("sparse.bin"));
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(size));
    }
    const auto removeSource = qScopeGuard([&] { QFile::remove(source); });
    PacedRuntime runtime;
    QVERIFY(runtime.open(m_listener->serverPort()));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    QTRY_VERIFY(CFEAui::frontEnds().first()->fileTransferManager());
    const MemoryWatch memory;
    QVERIFY(memory.isValid());
    constexpr qint64 bound = qint64(32) << 20;
    runtime.send(payload(2, 1, runtimeName(source)));
    if (bytesPerTurn == 0) {
        // Held without a bound, the file would fill the client's memory in
        // far less time than this.
        (void)waitUntil([&] { return memory.grown() > bound; }, 4000);
        QVERIFY2(memory.grown() <= bound, qPrintable(memory.text()));
        // Once the runtime reads again, the file goes on.
        runtime.readAtPace(1 << 20);
        QTRY_VERIFY_WITH_TIMEOUT(runtime.bodyBytes() >= (qint64(16) << 20), 60000);
    } else {
        runtime.readAtPace(bytesPerTurn);
        QTRY_VERIFY_WITH_TIMEOUT(runtime.ended(), 120000);
        QCOMPARE(runtime.bodyBytes(), size);
    }
    QVERIFY2(memory.grown() <= bound, qPrintable(memory.text()));
}

void TestFileTransfer::askedFileStaysBounded_data()
{
    QTest::addColumn<QString>("ackName");
    QTest::addColumn<qint64>("bound"); // as the log line says it
    const qint64 ceiling = qint64(64) << 20;
    QTest::newRow("no size, bodies without end") << QStringLiteral("big.png") << ceiling;
    QTest::newRow("1000 bytes announced, more sent")
        << QStringLiteral("big.png?s=1000&t=5") << qint64(1000);
    QTest::newRow("2^40 bytes announced")
        << QStringLiteral("big.png?s=1099511627776&t=5") << ceiling;
}

// A file the client asks for that comes larger than it may (its announced
// size, or the ceiling) ends that request, with the error status to the
// runtime, the error to the requester and a log line; the client's memory
// stays bounded and the connection goes on serving.
void TestFileTransfer::askedFileStaysBounded()
{
    QFETCH(QString, ackName);
    QFETCH(qint64, bound);
    QVERIFY(writeFile(runtimeFile(QStringLiteral("after.png")), "still served"));
    startPeer();
    m_peer->setHolding(true);
    ask(QStringLiteral("big.png"));
    QTRY_COMPARE(m_peer->heldCount(), 1);
    const MemoryWatch memory;
    QVERIFY(memory.isValid());
    m_peer->send(payload(6, -1, runtimeName(ackName)), 5);
    // 512 MB of zeros: a few bytes a body on the wire, all of it in the
    // client once inflated.
    const QByteArray zeros(32000, '\0');
    for (int i = 0; i < 16384; ++i)
        m_peer->send(payload(3, -1, zeros), 5);
    QTRY_COMPARE_WITH_TIMEOUT(m_requester.answers.size(), 1, 30000);
    QCOMPARE(m_requester.answers.first().ok, false);
    QTRY_VERIFY(fileLines().contains(QStringLiteral("[5] STATUS id=-1 status=3")));
    QVERIFY(hasLog(
        QStringLiteral("FT: the runtime sends more than %1 bytes for file big.png (ident=-1)")
            .arg(bound)));
    // Served after every body above.
    m_peer->setHolding(false);
    ask(QStringLiteral("after.png"));
    QTRY_COMPARE_WITH_TIMEOUT(m_requester.answers.size(), 2, 30000);
    QCOMPARE(m_requester.answers.at(1).data, QByteArray("still served"));
    QVERIFY2(memory.grown() <= (qint64(96) << 20), qPrintable(memory.text()));
    QTRY_COMPARE(m_frontEnd->fileTransferManager()->pendingCount(), 0);
}

// A step of putAsNobody that must succeed.
#define NOBODY_STEP(condition)                                                                     \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            *problem = QStringLiteral("failed: " #condition);                                      \
            return -1;                                                                             \
        }                                                                                          \
    } while (false)

int TestFileTransfer::putAsNobody(const QString &source, const QString &target, QString *problem)
{
    *problem = otherAccountProblem();
    if (!problem->isEmpty())
        return -1;
    // The home, temporary folder and files of the client and the runtime.
    QTemporaryDir home;
    const QString tmp = home.filePath(QStringLiteral("tmp"));
    const QString run = home.filePath(QStringLiteral("run"));
    NOBODY_STEP(QDir().mkpath(tmp) && QDir().mkpath(run));
    for (const QString &folder : {home.path(), tmp, run})
        NOBODY_STEP(setOwner(folder, 65534, 65534) && setMode(folder, 0700));
    NOBODY_STEP(setMode(home.path(), 0755));
    const QString script = home.filePath(QStringLiteral("script.txt"));
    const QString record = run + QStringLiteral("/record.txt");
    NOBODY_STEP(writeFile(script, "om 1 {{an 0 UserInterface 0 {{runtimeStatus "
                                  "\"interactive\"}} {}}}\nputfile " +
                                      source.toUtf8() + ' ' + target.toUtf8() + "\nclose\n"));
    if (QProcess::execute(QStringLiteral("setpriv"),
                          asNobody(QStringLiteral("test"), {QStringLiteral("-r"), script})) != 0) {
        *problem = QStringLiteral("the user nobody cannot reach %1").arg(script);
        return -1;
    }
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    environment.insert(QStringLiteral("TMPDIR"), tmp);
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const quint16 port = freeLoopbackPort();
    NOBODY_STEP(port > 0);
    QProcess mox;
    mox.setProcessEnvironment(environment);
    // Level 1 without boxes lets the runtime in unattended, whatever the
    // system's table of connections holds on a busy machine.
    mox.start(QStringLiteral("setpriv"),
              asNobody(QStringLiteral(MOX_PROGRAM),
                       {QStringLiteral("-n"), QStringLiteral("-A"), QStringLiteral("1"),
                        QStringLiteral("-E"), QStringLiteral("-p"), QString::number(port),
                        QStringLiteral("-q")}));
    const auto end = qScopeGuard([&] {
        (void)waitUntil([&] { return !holdsConnection(port); }, 30000);
        mox.terminate();
        if (!mox.waitForFinished(30000))
            mox.kill();
        mox.waitForFinished();
    });
    NOBODY_STEP(mox.waitForStarted(10000));
    NOBODY_STEP(waitUntil([&] { return listensOnLoopback(port); }, 60000));
    QProcess runtime;
    runtime.setProcessEnvironment(environment);
    runtime.start(
        QStringLiteral("setpriv"),
        asNobody(QStringLiteral(MOX_RUNTIME_PROGRAM),
                 {QStringLiteral("--port"), QString::number(port), QStringLiteral("--script"),
                  script, QStringLiteral("--record"), record}));
    NOBODY_STEP(waitUntil([&] { return runtime.state() == QProcess::NotRunning; }, 60000));
    if (mox.state() != QProcess::Running) {
        *problem = QStringLiteral("the client ended (%1, status %2): %3")
                       .arg(mox.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                                    : QStringLiteral("exited"))
                       .arg(mox.exitCode())
                       .arg(QString::fromLocal8Bit(mox.readAllStandardError()));
        return -1;
    }
    const QByteArray recorded = readFile(record);
    const qsizetype at = recorded.indexOf("[5] STATUS id=1 status=");
    if (at < 0) {
        *problem = QStringLiteral("no status came: ") + QString::fromUtf8(recorded) +
                   QString::fromLocal8Bit(runtime.readAllStandardError());
        return -1;
    }
    return recorded.mid(at + 23).split('\n').value(0).toInt();
}

void TestFileTransfer::putKeepsTheFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("asNobody"); // the client runs as the user nobody
    for (const char *kind :
         {"another user's 0600 file", "ACL for another user", "extended attribute",
          "read-only 0444", "setuid and setgid 6755", "second hard link", "name of 255 bytes",
          "name of 249 bytes", "bind-mounted file"})
        QTest::newRow(kind) << QString::fromLatin1(kind) << false;
    for (const char *kind : {"folder the client cannot write", "link into such a folder",
                             "another user's 0666 file in a sticky folder", "shared setgid folder"})
        QTest::newRow(kind) << QString::fromLatin1(kind) << true;
}

// A put over a file of the user leaves the same file to everyone but its
// content: owner, group, mode, ACL, extended attributes and links as they
// were. One cut off after a body leaves the old content too. Nothing stays
// beside the file.
void TestFileTransfer::putKeepsTheFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, asNobody);
    // What only root can make, or only a client of root's may write.
    if (asNobody) {
        const QString problem = otherAccountProblem();
        if (!problem.isEmpty())
            QSKIP(qPrintable(problem));
    } else if (::geteuid() != 0 && kind == QLatin1String("another user's 0600 file")) {
        QSKIP("a file of another user can only be made by root");
    } else if (::geteuid() != 0 && kind == QLatin1String("read-only 0444")) {
        QSKIP("only a client running as root writes over a read-only file");
    }
    QTemporaryDir place;
    QVERIFY(setMode(place.path(), 0755));
    const QString folder = place.filePath(QStringLiteral("f"));
    const QString other = place.filePath(QStringLiteral("g"));
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(other));
    QString target = folder + QStringLiteral("/report.pdf");
    // Where the file's identity is read (a link's target), and other names
    // of the same file.
    QString real = target;
    QStringList sameFile;
    std::unique_ptr<BindMount> mount;
    const QByteArray original = randomBytes(64 * 1024, 31);
    const auto make = [&](const QString &path, mode_t mode) {
        return writeFile(path, original) && setMode(path, mode);
    };
    if (kind == QLatin1String("another user's 0600 file")) {
        QVERIFY(make(target, 0600) && setOwner(target, 1000, 1000));
    } else if (kind == QLatin1String("ACL for another user")) {
        if (QStandardPaths::findExecutable(QStringLiteral("setfacl")).isEmpty())
            QSKIP("setfacl is missing (the acl package)");
        QVERIFY(make(target, 0640));
        QCOMPARE(QProcess::execute(QStringLiteral("setfacl"),
                                   {QStringLiteral("-m"), QStringLiteral("u:1000:rw"), target}),
                 0);
        QVERIFY(fileIdentity(target).contains(QLatin1String("user:1000:rw-")));
    } else if (kind == QLatin1String("extended attribute")) {
        QVERIFY(make(target, 0644));
        QVERIFY(::setxattr(QFile::encodeName(target).constData(), "user.origin", "scanner", 7, 0) ==
                0);
        QVERIFY(fileIdentity(target).contains(QLatin1String("user.origin=0x")));
    } else if (kind == QLatin1String("read-only 0444")) {
        QVERIFY(make(target, 0444));
    } else if (kind == QLatin1String("setuid and setgid 6755")) {
        QVERIFY(make(target, 06755));
    } else if (kind == QLatin1String("second hard link")) {
        QVERIFY(make(target, 0644));
        sameFile.append(other + QStringLiteral("/also.pdf"));
        QVERIFY(::link(QFile::encodeName(target).constData(),
                       QFile::encodeName(sameFile.first()).constData()) == 0);
    } else if (kind.startsWith(QLatin1String("name of "))) {
        const int length = kind.mid(8, 3).toInt();
        target = real = folder + QLatin1Char('/') + QString(length - 4, QLatin1Char('n')) +
                        QStringLiteral(".pdf");
        QVERIFY(make(target, 0644));
    } else if (kind == QLatin1String("bind-mounted file")) {
        sameFile.append(other + QStringLiteral("/source.pdf"));
        QVERIFY(make(sameFile.first(), 0644) && make(target, 0644));
        mount = std::make_unique<BindMount>(sameFile.first(), target);
        if (!mount->isMounted())
            QSKIP("no file can be mounted on another here");
    } else if (kind == QLatin1String("folder the client cannot write")) {
        QVERIFY(make(target, 0666));
    } else if (kind == QLatin1String("link into such a folder")) {
        QVERIFY(make(real, 0666));
        QVERIFY(setOwner(other, 65534, 65534));
        target = other + QStringLiteral("/link.pdf");
        QVERIFY(QFile::link(real, target));
    } else if (kind == QLatin1String("another user's 0666 file in a sticky folder")) {
        QVERIFY(setMode(folder, 01777));
        QVERIFY(make(target, 0666) && setOwner(target, 1000, 1000));
    } else if (kind == QLatin1String("shared setgid folder")) {
        QVERIFY(setOwner(folder, 0, 65534) && setMode(folder, 02775));
        QVERIFY(make(target, 0664) && setOwner(target, 1000, 65534));
    } else {
        QFAIL("no such kind");
    }
    const QString before = fileIdentity(real);
    const QStringList entries = folderEntries(folder);
    const QStringList otherEntries = folderEntries(other);
    const QByteArray put = randomBytes(100 * 1000, 32);
    const QString source = place.filePath(QStringLiteral("new.pdf"));
    QVERIFY(writeFile(source, put) && setMode(source, 0644));

    if (asNobody) {
        QString problem;
        const int status = putAsNobody(source, target, &problem);
        if (status < 0 && problem.startsWith(QLatin1String("the user nobody")))
            QSKIP(qPrintable(problem));
        QVERIFY2(status >= 0, qPrintable(problem));
        QCOMPARE(status, 0);
    } else {
        startPeer();
        // Cut off after its first body.
        m_peer->send(payload(1, 9, QByteArray(4, '\0') + runtimeName(target)), 5);
        QTRY_VERIFY(fileLines().contains(QStringLiteral("[5] ACK id=9 name=") + target));
        m_peer->send(payload(3, 9, put.left(32000)), 5);
        m_peer->send(payload(5, 9, be(3)), 5);
        QTRY_VERIFY(hasLog(QStringLiteral("FT: error 3: Aborted (ident=9)")));
        QCOMPARE(sha256(readFile(real)), sha256(original));
        QCOMPARE(fileIdentity(real), before);
        QCOMPARE(folderEntries(folder), entries);

        QSignalSpy ended(m_peer.get(), &RuntimePeer::fileStepFinished);
        m_peer->addSteps(
            parseRuntimeScript("putfile " + source.toUtf8() + ' ' + target.toUtf8() + '\n'));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 10000);
        QCOMPARE(ended.first().first().toInt(), 0);
    }
    QCOMPARE(sha256(readFile(real)), sha256(put));
    for (const QString &name : std::as_const(sameFile))
        QCOMPARE(sha256(readFile(name)), sha256(put));
    QCOMPARE(fileIdentity(real), before);
    QCOMPARE(folderEntries(folder), entries);
    QCOMPARE(folderEntries(other), otherEntries);
    if (target != real)
        QCOMPARE(QFileInfo(target).symLinkTarget(), real);
}

void TestFileTransfer::putNeverHandsAnotherUsersFile_data()
{
    QTest::addColumn<int>("puts");
    QTest::addColumn<bool>("loop"); // a swap loop runs; else one swap between ACK and EOF
    QTest::newRow("one swap between ACK and EOF") << 3 << false;
    QTest::newRow("puts against a swap loop") << 500 << true;
}

// The client, as root, puts a file into a folder of the user nobody, who
// swaps that folder with a link to a folder of root's alone: root's file
// there stays root's, and nothing of the put stays beside either file.
void TestFileTransfer::putNeverHandsAnotherUsersFile()
{
    QFETCH(int, puts);
    QFETCH(bool, loop);
    const QString problem = otherAccountProblem();
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
    QTemporaryDir place;
    QVERIFY(setMode(place.path(), 0755));
    const QString home = place.filePath(QStringLiteral("home"));
    const QString docs = home + QStringLiteral("/docs");
    const QString link = home + QStringLiteral("/link");
    const QString secret = place.filePath(QStringLiteral("secret"));
    const QString target = docs + QStringLiteral("/report.txt");
    const QString rootFile = secret + QStringLiteral("/report.txt");
    QVERIFY(QDir().mkpath(docs) && QDir().mkpath(secret) && setMode(secret, 0700));
    const QByteArray rootContent = "root's own\n";
    QVERIFY(writeFile(rootFile, rootContent) && setMode(rootFile, 0600));
    QVERIFY(writeFile(target, "nobody's own\n") && setMode(target, 0644));
    QVERIFY(QFile::link(secret, link));
    for (const QString &path : {home, docs, target, link})
        QVERIFY(setOwner(path, 65534, 65534));
    if (!swapOnceAsNobody(docs, link) || !swapOnceAsNobody(docs, link))
        QSKIP("the user nobody cannot run the swap program here");
    const QByteArray put = "the runtime's\n";
    QVERIFY(writeFile(runtimeFile(QStringLiteral("swapped.txt")), put));

    // Empty when root's file is root's alone in its folder (what the swaps
    // leave as it is).
    const auto rootProblem = [&]() -> QString {
        struct stat status;
        if (::lstat(QFile::encodeName(rootFile).constData(), &status) != 0)
            return QStringLiteral("root's file is gone");
        if (status.st_uid != 0 || status.st_gid != 0 || status.st_mode != (S_IFREG | 0600))
            return QStringLiteral("root's file is owner %1:%2 mode %3")
                .arg(status.st_uid)
                .arg(status.st_gid)
                .arg(status.st_mode, 0, 8);
        const QByteArray content = readFile(rootFile);
        if (content != rootContent && content != put)
            return QStringLiteral("root's file holds ") + QString::fromUtf8(content);
        return QString();
    };
    // And nothing else stayed anywhere, once the puts are over.
    const auto ownershipProblem = [&]() -> QString {
        if (const QString problem = rootProblem(); !problem.isEmpty())
            return problem;
        if (folderEntries(secret) != QStringList(QStringLiteral("report.txt")))
            return QStringLiteral("root's folder holds ") + folderEntries(secret).join(u' ');
        struct stat status;
        const QString nobodys = QFileInfo(docs).isSymLink() ? link : docs;
        for (const auto &[folder, entries] :
             {std::pair(nobodys, QStringList(QStringLiteral("report.txt"))),
              std::pair(home, QStringList({QStringLiteral("docs"), QStringLiteral("link")}))}) {
            if (folderEntries(folder) != entries)
                return folder + QStringLiteral(" holds ") + folderEntries(folder).join(u' ');
        }
        if (::lstat(QFile::encodeName(nobodys + QStringLiteral("/report.txt")).constData(),
                    &status) != 0 ||
            status.st_uid != 65534)
            return QStringLiteral("nobody's file is not nobody's");
        return QString();
    };

    startPeer();
    if (!loop) {
        for (int id = 1; id <= puts; ++id) {
            m_peer->send(payload(1, id, QByteArray(4, '\0') + runtimeName(target)), 5);
            QTRY_VERIFY(
                fileLines().contains(QStringLiteral("[5] ACK id=%1 name=%2").arg(id).arg(target)));
            QVERIFY(swapOnceAsNobody(docs, link));
            m_peer->send(payload(3, id, put), 5);
            m_peer->send(payload(4, id), 5);
            QTRY_VERIFY(fileLines().contains(QStringLiteral("[5] STATUS id=%1 status=0").arg(id)));
            const QString problem = ownershipProblem();
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("put %1: ").arg(id) + problem));
            // The put went where its name led when it began.
            QCOMPARE(readFile(link + QStringLiteral("/report.txt")), put);
            QCOMPARE(readFile(rootFile), rootContent);
            QVERIFY(swapOnceAsNobody(docs, link));
            QVERIFY(writeFile(target, "nobody's own\n"));
        }
        return;
    }
    SwapLoop swaps;
    QVERIFY(swaps.start(docs, link, true));
    QSignalSpy ended(m_peer.get(), &RuntimePeer::fileStepFinished);
    QByteArray script;
    for (int i = 0; i < puts; ++i)
        script += "putfile swapped.txt " + QFile::encodeName(target) + '\n';
    m_peer->addSteps(parseRuntimeScript(script));
    (void)waitUntil([&] { return ended.size() == puts || !rootProblem().isEmpty(); }, 300000);
    const qint64 swapCount = swaps.stop();
    int succeeded = 0;
    for (const QList<QVariant> &arguments : std::as_const(ended))
        succeeded += arguments.first().toInt() == 0;
    qInfo("%lld puts against %lld swaps: %d answered success, %lld failed", qint64(ended.size()),
          swapCount, succeeded, qint64(ended.size()) - succeeded);
    const QString found = ownershipProblem();
    QVERIFY2(found.isEmpty(), qPrintable(found));
    QCOMPARE(ended.size(), puts);
}

// The runtime gets a file that another process swaps with a pipe over and
// over: each get is answered at once, with the file or a refusal.
void TestFileTransfer::getNeverWaitsOnAPipe()
{
    const QString folder = clientFile(QStringLiteral("swapped-get"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/data.txt");
    const QString pipe = folder + QStringLiteral("/pipe");
    QVERIFY(writeFile(file, "served"));
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    SwapLoop swaps;
    // Should the client wait on the pipe after all, a writer comes at the
    // end, so that its thread can end.
    const auto unblock = qScopeGuard([&] {
        swaps.stop();
        for (const QString &name : {file, pipe}) {
            const int writer = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
    });
    QVERIFY(swaps.start(file, pipe, false));
    startPeer();
    constexpr int gets = 300;
    QSignalSpy ended(m_peer.get(), &RuntimePeer::fileStepFinished);
    QByteArray script;
    for (int i = 0; i < gets; ++i)
        script += "getfile " + QFile::encodeName(file) + " got.txt\n";
    m_peer->addSteps(parseRuntimeScript(script));
    (void)waitUntil([&] { return ended.size() == gets; }, 60000);
    const qint64 swapCount = swaps.stop();
    int served = 0;
    for (const QList<QVariant> &arguments : std::as_const(ended))
        served += arguments.first().toInt() == 0;
    qInfo("%lld gets against %lld swaps: %d served, %lld refused", qint64(ended.size()), swapCount,
          served, qint64(ended.size()) - served);
    QCOMPARE(ended.size(), gets);
    if (served > 0)
        QCOMPARE(readFile(runtimeFile(QStringLiteral("got.txt"))), QByteArray("served"));
    if (served < gets)
        QVERIFY(hasLog(QStringLiteral("FT error: Error with source file (read)")));
}

// The real client, killed (SIGKILL) while it writes a put over a file of two
// names in place: the file is the old one or the new one again once the
// client starts anew, or at the next put to it.
void TestFileTransfer::killedPutInPlaceLeavesOldOrNew()
{
    const QString folder = clientFile(QStringLiteral("killed"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/shared.bin");
    const QString otherName = clientFile(QStringLiteral("shared-too.bin"));
    constexpr qsizetype size = 48 << 20;
    const QByteArray original(size, 'o');
    const QByteArray put(size, 'n');
    const QByteArray originalHash = sha256(original);
    const QByteArray putHash = sha256(put);
    QVERIFY(writeFile(runtimeFile(QStringLiteral("killed.bin")), put));
    const QByteArray targetName = QFile::encodeName(target);
    // The client's own home, the same at each of its starts.
    QTemporaryDir home;
    const QString run = home.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(run) && setMode(run, 0700));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString script = home.filePath(QStringLiteral("script.txt"));
    QVERIFY(writeFile(script, "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} "
                              "{}}}\nputfile " +
                                  QFile::encodeName(runtimeFile(QStringLiteral("killed.bin"))) +
                                  ' ' + targetName + "\nclose\n"));
    const auto startClient = [&](QProcess &mox, quint16 port) {
        mox.setProcessEnvironment(environment);
        mox.setProcessChannelMode(QProcess::MergedChannels);
        // Level 1 without boxes lets the runtime in unattended, whatever
        // the system's table of connections holds on a busy machine.
        mox.start(QStringLiteral(MOX_PROGRAM),
                  {QStringLiteral("-n"), QStringLiteral("-A"), QStringLiteral("1"),
                   QStringLiteral("-E"), QStringLiteral("-p"), QString::number(port),
                   QStringLiteral("-q")});
        return mox.waitForStarted(10000) &&
               waitUntil(
                   [&] { return listensOnLoopback(port) || mox.state() != QProcess::Running; },
                   60000) &&
               mox.state() == QProcess::Running;
    };
    const auto content = [&] {
        const QByteArray hash = sha256(readFile(target));
        return hash == originalHash ? QStringLiteral("old")
               : hash == putHash    ? QStringLiteral("new")
                                    : QStringLiteral("cut");
    };
    const auto strays = [&] {
        QStringList found;
        for (const QString &entry : folderEntries(folder) + folderEntries(m_client.path())) {
            if (entry.startsWith(QLatin1String(".mox")))
                found.append(entry);
        }
        return found;
    };

    constexpr int rounds = 6;
    QMap<QString, int> atKill;
    int keptBack = 0;
    for (int round = 0; round < rounds; ++round) {
        QFile::remove(target);
        QFile::remove(otherName);
        QVERIFY(writeFile(target, original));
        QVERIFY(::link(targetName.constData(), QFile::encodeName(otherName).constData()) == 0);
        struct stat before;
        QVERIFY(::stat(targetName.constData(), &before) == 0);
        const struct timespec written = before.st_mtim;
        const quint16 port = freeLoopbackPort();
        QVERIFY(port > 0);
        TestProcess mox;
        // Read only on failure: QVERIFY2 reads its message in any case.
        if (!startClient(mox, port))
            QFAIL(mox.readAll().constData());
        TestProcess runtime;
        runtime.start(
            QStringLiteral(MOX_RUNTIME_PROGRAM),
            {QStringLiteral("--port"), QString::number(port), QStringLiteral("--script"), script});
        QVERIFY(runtime.waitForStarted(10000));
        // Killed as soon as the file is no longer what it was: in the
        // middle of writing it.
        const QDeadlineTimer deadline(120000);
        bool changed = false;
        while (!changed && !deadline.hasExpired() && mox.state() == QProcess::Running) {
            struct stat status;
            changed = ::stat(targetName.constData(), &status) == 0 &&
                      (status.st_size != size || status.st_mtim.tv_sec != written.tv_sec ||
                       status.st_mtim.tv_nsec != written.tv_nsec);
            if (!changed)
                ::sched_yield();
        }
        ::kill(pid_t(mox.processId()), SIGKILL);
        QVERIFY(mox.waitForFinished(30000));
        QVERIFY2(changed, qPrintable(QStringLiteral("the client never wrote the file: ") +
                                     QString::fromLocal8Bit(mox.readAll() +
                                                            runtime.readAllStandardError())));
        const QString state = content();
        ++atKill[state];
        if (!runtime.waitForFinished(30000))
            runtime.kill();
        runtime.waitForFinished();
        if (round % 2 == 0) {
            // The next start puts the old content back.
            TestProcess again;
            if (!startClient(again, port))
                QFAIL(again.readAll().constData());
            again.terminate();
            if (!again.waitForFinished(30000))
                again.kill();
            again.waitForFinished();
            const QByteArray said = again.readAll();
            if (said.contains("it has its old content again"))
                ++keptBack;
            else
                QVERIFY2(state != QLatin1String("cut"), said.constData());
        } else {
            // The next put to the file puts it back before it begins: one
            // that is cut off after a body leaves the old content then.
            if (!m_peer)
                startPeer();
            const qint32 id = 100 + round;
            m_peer->send(payload(1, id, QByteArray(4, '\0') + runtimeName(target)), 5);
            QTRY_VERIFY(
                fileLines().contains(QStringLiteral("[5] ACK id=%1 name=%2").arg(id).arg(target)));
            if (hasLog(QStringLiteral("was cut off before: it has its old content again")))
                ++keptBack;
            else
                QVERIFY(state != QLatin1String("cut"));
            m_host->records.clear();
            m_peer->send(payload(3, id, "short"), 5);
            m_peer->send(payload(5, id, be(3)), 5);
            QTRY_VERIFY(hasLog(QStringLiteral("FT: error 3: Aborted (ident=%1)").arg(id)));
        }
        const QString after = content();
        QVERIFY2(
            after != QLatin1String("cut"),
            qPrintable(QStringLiteral("round %1: cut after the next start or put").arg(round)));
        QCOMPARE(sha256(readFile(otherName)), sha256(readFile(target)));
        QCOMPARE(strays(), QStringList());
    }
    qInfo("%d kills in the middle of a write in place: the file was %d times old, %d times "
          "new and %d times cut at the kill; %d times its old content came back",
          rounds, atKill.value(QStringLiteral("old")), atKill.value(QStringLiteral("new")),
          atKill.value(QStringLiteral("cut")), keptBack);
}

void TestFileTransfer::putTrustsNoPlantedOldContent_data()
{
    QTest::addColumn<bool>("rootsTarget");
    // A file a put of root's made with root's umask in nobody's folder, or
    // root's old content of another file, renamed by nobody.
    QTest::newRow("root's 0600 file under the keep name of nobody's file") << false;
    QTest::newRow("nobody's content under the keep name of a root-only file") << true;
}

// In a folder of nobody's, nobody renames a file of root's alone to the name
// the client once looked for old content under: root's put over a file
// there takes nothing from it, and leaves it as it is.
void TestFileTransfer::putTrustsNoPlantedOldContent()
{
    QFETCH(bool, rootsTarget);
    const QString problem = otherAccountProblem();
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
    QTemporaryDir place;
    QVERIFY(setMode(place.path(), 0755));
    const QString docs = place.filePath(QStringLiteral("docs"));
    const QString secret = place.filePath(QStringLiteral("secret"));
    QVERIFY(QDir().mkpath(docs) && QDir().mkpath(secret) && setMode(secret, 0700));
    QVERIFY(setOwner(docs, 65534, 65534));
    // What the put is sent to, what it must keep, and root's 0600 file that
    // nobody renames.
    QString target;
    QByteArray own;
    const QString planted = docs + QStringLiteral("/planted.txt");
    QByteArray plantedContent;
    if (rootsTarget) {
        // Root's file alone, with a second name in nobody's folder.
        const QString real = secret + QStringLiteral("/report.txt");
        own = "root's report\n";
        QVERIFY(writeFile(real, own) && setMode(real, 0600));
        target = docs + QStringLiteral("/report.txt");
        QVERIFY(::link(QFile::encodeName(real).constData(),
                       QFile::encodeName(target).constData()) == 0);
        plantedContent = QByteArray(21 << 20, 'N');
    } else {
        target = docs + QStringLiteral("/report.txt");
        own = "nobody's own\n";
        QVERIFY(writeFile(target, own) && setMode(target, 0644) && setOwner(target, 65534, 65534));
        plantedContent = "root's secret\n";
    }
    QVERIFY(writeFile(planted, plantedContent) && setMode(planted, 0600));
    const QString keepName = oldKeepName(target);
    QVERIFY(!keepName.isEmpty());
    QCOMPARE(QProcess::execute(QStringLiteral("setpriv"),
                               asNobody(QStringLiteral("mv"), {planted, keepName})),
             0);
    const QString before = fileIdentity(target);

    startPeer();
    // Cut off after its first body: what the file holds then is what the
    // put's start made of it.
    m_peer->send(payload(1, 9, QByteArray(4, '\0') + runtimeName(target)), 5);
    QTRY_VERIFY(fileLines().contains(QStringLiteral("[5] ACK id=9 name=") + target));
    m_peer->send(payload(3, 9, "the runtime's"), 5);
    m_peer->send(payload(5, 9, be(3)), 5);
    QTRY_VERIFY(hasLog(QStringLiteral("FT: error 3: Aborted (ident=9)")));
    QCOMPARE(readFile(target).left(64), own.left(64));
    QCOMPARE(sha256(readFile(target)), sha256(own));
    QCOMPARE(fileIdentity(target), before);
    QVERIFY(!hasLog(QStringLiteral("it has its old content again")));
    // Root's file stays where nobody put it, root's alone.
    QCOMPARE(sha256(readFile(keepName)), sha256(plantedContent));
    QCOMPARE(fileIdentity(keepName).section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("owner 0:0 mode 100600 links 1"));

    // A put that comes to its end writes the file, and takes nothing from
    // the planted one either.
    const QByteArray put = "the runtime's\n";
    QVERIFY(writeFile(runtimeFile(QStringLiteral("planted.txt")), put));
    QSignalSpy ended(m_peer.get(), &RuntimePeer::fileStepFinished);
    m_peer->addSteps(parseRuntimeScript("putfile planted.txt " + target.toUtf8() + '\n'));
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 10000);
    QCOMPARE(ended.first().first().toInt(), 0);
    QCOMPARE(readFile(target), put);
    QCOMPARE(sha256(readFile(keepName)), sha256(plantedContent));
}

// The client's data folder lies on the same small disk as a file of two
// names, which a put therefore writes over in place: with no room to keep
// its old content, the put fails and leaves the file as it was.
void TestFileTransfer::putThatCannotKeepTheOldContentLeavesIt()
{
    const QString data = versionDataPath();
    QVERIFY(QDir().mkpath(data));
    SmallDisk disk(data, QStringLiteral("16m"));
    if (!disk.isMounted())
        QSKIP(qPrintable(
            QStringLiteral("no small file system can be mounted here, so the disk cannot fill: ") +
            disk.error()));
    QVERIFY(setMode(data, 0700));
    const QString folder = data + QStringLiteral("/docs");
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/report.bin");
    const QString otherName = folder + QStringLiteral("/report-too.bin");
    const QByteArray original = randomBytes(7 << 20, 41);
    QVERIFY(writeFile(target, original));
    QVERIFY(::link(QFile::encodeName(target).constData(),
                   QFile::encodeName(otherName).constData()) == 0);
    const QString before = fileState(target);
    QVERIFY(writeFile(runtimeFile(QStringLiteral("full.bin")), randomBytes(7 << 20, 42)));

    startPeer("putfile full.bin " + target.toUtf8() + '\n');
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->lastFileStatus(), 5, 30000);
    QCOMPARE(fileLines().value(0), QStringLiteral("[5] ACK id=1 name=") + target);
    QCOMPARE(fileLines().value(1), QStringLiteral("[5] STATUS id=1 status=5"));
    QVERIFY(hasLog(QStringLiteral("FT error: Error with destination file (write)")));
    QVERIFY(hasLog(QStringLiteral("could not be kept aside")));
    QCOMPARE(sha256(readFile(target)), sha256(original));
    QCOMPARE(fileState(target), before);
    QCOMPARE(folderEntries(folder),
             QStringList({QStringLiteral("report-too.bin"), QStringLiteral("report.bin")}));
    // Nothing of the put stays in the data folder either.
    const QString records = data + QStringLiteral("/unfinishedPuts");
    if (QFileInfo::exists(records))
        QCOMPARE(folderEntries(records), QStringList());
    for (const QString &entry : folderEntries(data))
        QVERIFY2(!entry.startsWith(QLatin1String(".mox")), qPrintable(entry));
    m_peer.reset();
}

void TestFileTransfer::killedPutKeepsNewerWork_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::newRow("the next start") << true;
    QTest::newRow("the next put") << false;
}

// The real client killed in the middle of a put written in place, then the
// user writes the same file anew: neither the next start nor the next put
// writes the old content over that work. Both stay, and the user is told
// once where the old content is.
void TestFileTransfer::killedPutKeepsNewerWork()
{
    QFETCH(bool, atStart);
    const QString folder = clientFile(QStringLiteral("newer-%1").arg(atStart));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/work.bin");
    const QString otherName = folder + QStringLiteral("/work-too.bin");
    constexpr qsizetype size = 16 << 20;
    const QByteArray original(size, 'o');
    const QByteArray newer(size, 'u');
    QVERIFY(writeFile(runtimeFile(QStringLiteral("newer.bin")), QByteArray(size, 'n')));
    QTemporaryDir home;
    KilledPut client(home.path());
    constexpr int rounds = 2;
    for (int round = 0; round < rounds; ++round) {
        QFile::remove(target);
        QFile::remove(otherName);
        QVERIFY(writeFile(target, original));
        QVERIFY(::link(QFile::encodeName(target).constData(),
                       QFile::encodeName(otherName).constData()) == 0);
        const QString cut = client.run(runtimeFile(QStringLiteral("newer.bin")), target);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        // The user's newer work, in the same file.
        {
            const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_TRUNC);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, newer.constData(), size_t(size)), ssize_t(size));
            ::close(fd);
        }
        QString said;
        if (atStart) {
            said = client.restart();
        } else {
            if (!m_peer)
                startPeer();
            m_host->records.clear();
            const qint32 id = 200 + round;
            m_peer->send(payload(1, id, QByteArray(4, '\0') + runtimeName(target)), 5);
            QTRY_VERIFY(
                fileLines().contains(QStringLiteral("[5] ACK id=%1 name=%2").arg(id).arg(target)));
            m_peer->send(payload(5, id, be(3)), 5);
            QTRY_VERIFY(hasLog(QStringLiteral("FT: error 3: Aborted (ident=%1)").arg(id)));
            for (const LogMessage &record : m_host->records)
                said += record.text + QLatin1Char('\n');
        }
        QVERIFY2(!said.contains(QLatin1String("it has its old content again")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("a put over %1 was cut off before, and the file has "
                                              "changed since: its old content is kept in ")
                                   .arg(target)),
                 qPrintable(said));
        QVERIFY2(sha256(readFile(target)) == sha256(newer), qPrintable(said));
        const QString kept = keptIn(said);
        QVERIFY2(sha256(readFile(kept)) == sha256(original), qPrintable(kept));
        // Told once.
        const QString again = client.restart();
        QVERIFY2(!again.contains(target), qPrintable(again));
        QCOMPARE(sha256(readFile(target)), sha256(newer));
        QVERIFY(QFile::remove(kept));
    }
    qInfo("%d puts killed in the middle of a write in place, the file written anew by the user "
          "each time: the newer work stayed",
          rounds);
}

// The real client, as root, killed in the middle of a put in place over a
// file of nobody's; nobody then swaps its folder for a link to another that
// holds a pipe under the file's name. The next start opens nothing there
// for writing.
void TestFileTransfer::restoreOpensNothingThroughASwappedFolder()
{
    const QString problem = otherAccountProblem();
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
    QTemporaryDir place;
    QVERIFY(setMode(place.path(), 0755));
    const QString home = place.filePath(QStringLiteral("home"));
    const QString docs = home + QStringLiteral("/docs");
    const QString pipes = home + QStringLiteral("/pipes");
    const QString link = home + QStringLiteral("/link");
    const QString target = docs + QStringLiteral("/data.bin");
    QVERIFY(QDir().mkpath(docs) && QDir().mkpath(pipes));
    constexpr qsizetype size = 16 << 20;
    const QByteArray original(size, 'o');
    QVERIFY(writeFile(target, original));
    QVERIFY(::link(QFile::encodeName(target).constData(),
                   QFile::encodeName(docs + QStringLiteral("/data-too.bin")).constData()) == 0);
    QVERIFY(QFile::link(pipes, link));
    for (const QString &path : {home, docs, pipes, link, target})
        QVERIFY(setOwner(path, 65534, 65534));
    if (!swapOnceAsNobody(docs, link) || !swapOnceAsNobody(docs, link))
        QSKIP("the user nobody cannot run the swap program here");
    QVERIFY(writeFile(runtimeFile(QStringLiteral("swapped.bin")), QByteArray(size, 'n')));
    QTemporaryDir clientHome;
    KilledPut client(clientHome.path());
    const QString cut = client.run(runtimeFile(QStringLiteral("swapped.bin")), target);
    QVERIFY2(cut.isEmpty(), qPrintable(cut));

    const QString pipe = pipes + QStringLiteral("/data.bin");
    QCOMPARE(
        QProcess::execute(QStringLiteral("setpriv"), asNobody(QStringLiteral("mkfifo"), {pipe})),
        0);
    // A reader, so that a writer's open would not wait; it sees a hang-up
    // once a writer came and went.
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    const auto closeReader = qScopeGuard([reader] { ::close(reader); });
    QVERIFY(swapOnceAsNobody(docs, link));
    const QString said = client.restart();
    pollfd watched{reader, POLLIN, 0};
    QCOMPARE(::poll(&watched, 1, 0) > 0 && (watched.revents & POLLHUP), false);
    QVERIFY2(said.contains(QStringLiteral("a put over %1 was cut off before, and the file has "
                                          "changed since: its old content is kept in ")
                               .arg(target)),
             qPrintable(said));
    const QString kept = keptIn(said);
    QCOMPARE(sha256(readFile(kept)), sha256(original));
    QVERIFY(QFile::remove(kept));
}

MOX_ISOLATED_TEST_MAIN(TestFileTransfer, QApplication)
#include "tst_filetransfer.moc"

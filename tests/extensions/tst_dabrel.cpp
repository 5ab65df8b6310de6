// The DDE library: its exports and their frame, keys and encodings, time-outs
// and connection attempts, item values and their line ends, the error texts,
// and closing, against the DDE server stand-in on its own thread.
#include "../common/isolatedhome.h"
#include "fakeclient.h"
#include "platform/dde/ddeapi.h"
#include "platform/dde/ddeframe.h"
#include "platform/dde/ddeserver.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <cstring>

extern "C" {
// The exports are called the way the client calls them: parameters arrive on its stack and results
// are pushed there. The int they return says only whether the call's frame was accepted (0) or not
// (-1). Whether the DDE operation worked is the first value pushed, "1" or "0", so the tests below
// check both.
void initialize(void);
void finalize(void);
int DDEConnect(const FCExtensionCallbacks *);
int DDEExecute(const FCExtensionCallbacks *);
int DDEPoke(const FCExtensionCallbacks *);
int DDEPeek(const FCExtensionCallbacks *);
int DDEFinish(const FCExtensionCallbacks *);
int DDEFinishAll(const FCExtensionCallbacks *);
int DDEError(const FCExtensionCallbacks *);
}

using FakeClient::call;
using FakeClient::quoted;
using FakeClient::stackText;

namespace {

// Lets the data rows name an export as text. A name that is not in the map yields an empty
// function, so a new export needs its entry here before a row can use it.
FCExtensionFunction exportNamed(const QString &name)
{
    static const QMap<QString, FCExtensionFunction> exports{
        {"DDEConnect", DDEConnect}, {"DDEExecute", DDEExecute}, {"DDEPoke", DDEPoke},
        {"DDEPeek", DDEPeek},       {"DDEFinish", DDEFinish},   {"DDEFinishAll", DDEFinishAll},
        {"DDEError", DDEError},
    };
    return exports.value(name);
}

// Asks through DDEError, which replaces what the previous call left on the stack, so a test has to
// compare stackText() first. A null and an empty QString compare equal, so a comparison with
// QString() cannot tell "no error" from an empty text. Where that matters the tests read
// stackText(), which shows "null".
QString lastErrorText()
{
    call(DDEError, {});
    return FakeClient::stack.value(0).text;
}

// Puts each text in the quoted form the client's stack shows for strings: 7 becomes '7'.
// Parameters go in this way, and values that come back are compared in the same form.
QStringList q(const QStringList &texts)
{
    QStringList out;
    for (const QString &text : texts)
        out << quoted(text);
    return out;
}

// Forwards to the platform's DDE and records what the library asked of it.
class RecordingDde : public DdeApi
{
public:
    // The wrapped object is borrowed, not owned. The clock starts here, so the recorded connection
    // times count from the construction of the recorder.
    explicit RecordingDde(DdeApi *real)
        : real(real)
    {
        clock.start();
    }

    DdeApi *real;
    QElapsedTimer clock;
    // Any value but 0 is returned as the error code of initialize, and the platform's DDE is then
    // not asked at all.
    quint32 initializeFails = 0;
    // While set, uninitialize reports failure without forwarding, so the platform keeps the
    // instance and whatever belongs to it.
    bool uninitializeFails = false;
    // Milliseconds at which each attempt began, one entry per attempt, also for attempts that
    // fail.
    QList<qint64> connectTimes;
    // How long each opening let the server take to answer.
    QList<int> answerWindows;
    // The time-out the library passed with each transaction, in the order of the calls.
    QList<quint32> timeouts;
    QList<quint32> commands;
    // Counts the calls, including those made to fail by uninitializeFails.
    int uninitialized = 0;

    quint32 initialize(quint32 *instance, bool unicode, quint32 flags) override
    {
        // Noted before the failure check, so a refused initialization is on record too.
        commands << flags;
        if (initializeFails)
            return initializeFails;
        return real->initialize(instance, unicode, flags);
    }
    Dde::Handle createStringHandle(quint32 instance, const void *text, int codePage) override
    {
        return real->createStringHandle(instance, text, codePage);
    }
    bool freeStringHandle(quint32 instance, Dde::Handle handle) override
    {
        return real->freeStringHandle(instance, handle);
    }
    Dde::Handle connect(quint32 instance, Dde::Handle service, Dde::Handle topic,
                        int answerWithin) override
    {
        // Taken before forwarding: the difference of two entries is the length of one attempt plus
        // the pause after it.
        connectTimes << clock.elapsed();
        answerWindows << answerWithin;
        return real->connect(instance, service, topic, answerWithin);
    }
    bool disconnect(Dde::Handle conversation) override { return real->disconnect(conversation); }
    Dde::Handle clientTransaction(const char *data, quint32 size, Dde::Handle conversation,
                                  Dde::Handle item, quint32 format, quint32 type,
                                  quint32 timeout) override
    {
        timeouts << timeout;
        return real->clientTransaction(data, size, conversation, item, format, type, timeout);
    }
    quint32 getData(Dde::Handle data, char *buffer, quint32 size) override
    {
        return real->getData(data, buffer, size);
    }
    bool freeDataHandle(Dde::Handle data) override { return real->freeDataHandle(data); }
    quint32 lastError(quint32 instance) override { return real->lastError(instance); }
    bool uninitialize(quint32 instance) override
    {
        ++uninitialized;
        if (uninitializeFails)
            return false;
        return real->uninitialize(instance);
    }
};

// The bytes of an ANSI text as DDE carries it: the local 8-bit encoding and one zero byte. The
// encoding follows the locale of the process, so expected bytes are built with this function and
// not written out.
QByteArray ansi(const QString &text)
{
    return text.toLocal8Bit() + QByteArray(1, '\0');
}

// The Unicode counterpart: UTF-16 code units in the machine's byte order and a two-byte zero. The
// size counts code units, so a text of two such as "vé" gives 2 * 2 + 2 = 6 bytes.
QByteArray wide(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2) +
           QByteArray(2, '\0');
}

// Runs a call on a thread of its own, as the client's GUI thread makes it,
// and waits for it to return; false when it has not within the time. Then
// release frees it, so that the thread can end.
bool callReturns(const std::function<void()> &work, int milliseconds,
                 const std::function<void()> &release)
{
    // The thread object is destroyed on return, and a QThread must not be destroyed while it runs.
    // Both ways out therefore wait for its end first. This also lets the work refer to the
    // caller's locals, and lets the caller read the stack afterwards without a lock.
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    if (thread->wait(QDeadlineTimer(milliseconds)))
        return true;
    release();
    // This wait has no limit, so release must really unblock the work; otherwise the test program
    // hangs here.
    thread->wait();
    return false;
}

sockaddr_un addressOf(const QByteArray &path)
{
    // Zeroing the whole structure supplies the terminator after the path, since only the path's
    // own bytes are copied.
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::memcpy(at.sun_path, path.constData(), size_t(path.size()));
    return at;
}

// A DDE server of the test's own that takes each conversation and then
// stops reading it: what the client sends fills the socket's buffers and
// stays there. Once told to read again it acknowledges every frame, a
// request with the data "7", and notes the type and the data's size of each.
class DeafServer
{
public:
    // Takes the path from the same function as the library's frame code, so a connection to this
    // application name ends up here and not at the server made in init().
    explicit DeafServer(const QString &application)
        : m_path(DdeFrame::socketPath(application))
    {}
    ~DeafServer()
    {
        // A zero byte tells the thread to leave its loop, and it closes the clients' sockets on
        // the way out. The pipe and the listener may be closed only after the join, because the
        // thread polls them until then. When start() failed there is no thread and no pipe, but
        // there may be a listener, hence the separate check below.
        if (m_thread.joinable()) {
            const char byte = 0;
            (void)!::write(m_wake[1], &byte, 1);
            m_thread.join();
            ::close(m_wake[0]);
            ::close(m_wake[1]);
        }
        if (m_listener >= 0)
            ::close(m_listener);
        ::unlink(m_path.constData());
    }

    bool start()
    {
        const sockaddr_un at = addressOf(m_path);
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::unlink(m_path.constData());
        // The name is unlinked first because bind fails on a path that exists. The pipe is made
        // last in this chain, so an open pipe means that the thread was started too, which the
        // destructor relies on.
        if (m_listener < 0 ||
            ::bind(m_listener, reinterpret_cast<const sockaddr *>(&at), sizeof at) != 0 ||
            ::listen(m_listener, 4) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0)
            return false;
        m_thread = std::thread([this] { run(); });
        return true;
    }
    // The flag is set before the wake byte is written: the thread, once woken, builds its next
    // poll list from the flag. A byte of 1 only wakes it, where 0 would end it. Calling this twice
    // does no harm, and serverStopsReading may do so.
    void readAgain()
    {
        m_reading = true;
        const char byte = 1;
        (void)!::write(m_wake[1], &byte, 1);
    }
    // Returns a copy made under the lock, as the server's thread may be adding entries meanwhile.
    QStringList seen() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_seen;
    }

private:
    // One accepted connection. It is read until its first frame has been answered, which sets
    // opened; after that it is left unread until readAgain().
    struct Client
    {
        int socket = -1;
        QByteArray pending;
        bool opened = false;
    };

    void run()
    {
        std::vector<Client> clients;
        for (;;) {
            // The list is built anew each round, since clients and the reading flag change. Entry
            // 0 is the wake pipe and entry 1 the listener, so the client at index k - 2 has entry
            // k.
            std::vector<pollfd> watched{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
            // An opened client is watched for no input while the server is deaf. Its bytes then
            // stay in the kernel's buffers, which fill until the client's sends stall.
            for (const Client &client : clients)
                watched.push_back(
                    {client.socket, short(!client.opened || m_reading ? POLLIN : 0), 0});
            // The wait has no time-out, so only a connection, input or the wake pipe moves the
            // loop on. A signal that interrupts it is not an error.
            if (::poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR)
                break;
            // Takes one byte a round. If more are waiting the pipe stays readable and the next
            // poll returns at once, so a stop written right after readAgain() is not lost.
            if (watched[0].revents) {
                char byte = 0;
                if (::read(m_wake[0], &byte, 1) == 1 && byte == 0)
                    break;
            }
            // A new client is appended after the poll list was built. It has no entry in this
            // round, and the loop below, which runs over the entries, first serves it in the next
            // one.
            if (watched[1].revents & POLLIN) {
                const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (socket >= 0)
                    clients.push_back(Client{socket, {}, false});
            }
            for (size_t k = 2; k < watched.size(); ++k)
                if (watched[k].revents & POLLIN)
                    serve(clients[k - 2]);
        }
        for (const Client &client : clients)
            ::close(client.socket);
    }

    // Reads once, which does not block because poll reported input, then handles each complete
    // frame received so far. A partial frame stays in pending for the next round.
    void serve(Client &client)
    {
        char chunk[65536];
        const ssize_t got = ::recv(client.socket, chunk, sizeof chunk, 0);
        if (got <= 0)
            return;
        client.pending.append(chunk, qsizetype(got));
        DdeFrame::Frame frame;
        // A frame may span many reads: the 300001 data bytes of the large command need at least
        // five of 65536. One read may also hold the end of one frame and the start of the next,
        // hence the loop. It ends only because decode takes the frame it returns out of pending.
        while (DdeFrame::decode(client.pending, &frame) > 0) {
            {
                // Noted before the answer is sent, so a client that has its answer can rely on the
                // entry being in seen(). The type is written in hexadecimal without a prefix, the
                // size in decimal.
                std::lock_guard<std::mutex> guard(m_lock);
                m_seen << QStringLiteral("%1 %2").arg(frame.type, 0, 16).arg(frame.data.size());
            }
            DdeFrame::Frame answer;
            // The answer carries the number of the frame it answers, by which late answers can be
            // told from the awaited one.
            answer.sequence = frame.sequence;
            answer.type = DdeFrame::Ack;
            if (frame.type == DdeFrame::Request)
                answer.data = QByteArray("7", 2);
            const QByteArray bytes = DdeFrame::encode(answer);
            (void)!::send(client.socket, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
            // From the next round on this client is no longer read. The opening itself is thus
            // answered normally, and only what follows it gets stuck.
            client.opened = true;
        }
    }

    QByteArray m_path;
    int m_listener = -1;
    // The pipe that wakes the thread out of poll: it reads end 0, and the test's thread writes to
    // end 1.
    int m_wake[2] = {-1, -1};
    // Written by the test's thread and read by the server's, hence atomic.
    std::atomic<bool> m_reading{false};
    std::thread m_thread;
    // Guards m_seen, the only container both threads use. Mutable because seen() is const and
    // still has to lock.
    mutable std::mutex m_lock;
    QStringList m_seen;
};

} // namespace

// Qt Test runs the slots in the order of their declaration, and two places matter:
// errorBeforeAnything comes first, before any call can leave an error, and finalizeClosesAll last,
// because it shuts the library down. init() and cleanup() run around every test function and every
// data row, so each one gets a new server and no open conversations.
class TestDabrel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void errorBeforeAnything();
    void frames_data();
    void frames();
    void keysAreLowerCase();
    void alreadyConnected();
    void notConnected_data();
    void notConnected();
    void encodings_data();
    void encodings();
    void peekLineEnds_data();
    void peekLineEnds();
    void peekAtMost32767Bytes_data();
    void peekAtMost32767Bytes();
    void refusedTransaction();
    void lateAnswerSkipped();
    void noServer();
    void socketsInAnOwnerOnlyFolder();
    void serverNeverAnswers();
    void serverStopsReading();
    void serverNeverAccepts();
    void timeouts();
    void errorTexts_data();
    void errorTexts();
    void finishAll();
    void uninitializeFails();
    void finalizeClosesAll();

private:
    // The server's answer to each transaction, by default an acknowledgement
    // with no data.
    std::function<DdeServer::Reply(const DdeServer::Transaction &)> m_answer;
    std::unique_ptr<DdeServer> m_server;
    QTemporaryDir m_sockets;
};

void TestDabrel::initTestCase()
{
    // The shared temporary folder of this program, where anybody may make a
    // socket; the servers' own folder is the isolated home's runtime folder.
    QVERIFY(m_sockets.isValid());
    // Set before the library is initialized and before anything asks for the temporary folder.
    // socketsInAnOwnerOnlyFolder relies on it: QDir::temp() there is this folder and not the
    // machine's own.
    qputenv("TMPDIR", QFile::encodeName(m_sockets.path()));
    initialize();
}

void TestDabrel::init()
{
    m_answer = nullptr;
    // The lambda looks at m_answer on every transaction, so a test can set or change its answers
    // while the server runs. The server calls it on its own thread, so tests change it only
    // between calls, when no transaction is under way.
    m_server = std::make_unique<DdeServer>(QStringLiteral("Excel"),
                                           [this](const DdeServer::Transaction &t) {
                                               return m_answer ? m_answer(t) : DdeServer::Reply();
                                           });
    QVERIFY(m_server->start());
}

void TestDabrel::cleanup()
{
    // A test's recording stand-in is gone by now; it forwarded to the
    // platform's, which holds the conversations.
    DdeApi::install(nullptr);
    // Closes the conversations while their server still exists, hence before the reset. It also
    // empties the library's table; a conversation left in it would make the next test's connection
    // to "excel", "book" fail as already connected.
    call(DDEFinishAll, {});
    m_server.reset();
}

// With no error recorded DDEError pushes null, not an empty string. This holds only while no
// earlier test has made the library fail.
void TestDabrel::errorBeforeAnything()
{
    QCOMPARE(call(DDEError, {}), 0);
    QCOMPARE(stackText(), QStringList{"null"});
}

// Each row is off by one parameter or one return value. Together they fix the limits: DDEConnect
// takes 2 or 3 parameters, DDEExecute 3 or 4, DDEPoke 4 or 5, DDEPeek 3 or 4 with two returns,
// DDEFinish exactly 2, DDEFinishAll and DDEError none.
void TestDabrel::frames_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<int>("returns");
    const QStringList two = q({"excel", "s"});
    QTest::newRow("DDEConnect, one parameter") << "DDEConnect" << q({"excel"}) << 1;
    QTest::newRow("DDEConnect, four") << "DDEConnect" << two + q({"AUTO", "x"}) << 1;
    QTest::newRow("DDEConnect, two returns") << "DDEConnect" << two << 2;
    QTest::newRow("DDEExecute, two") << "DDEExecute" << two << 1;
    QTest::newRow("DDEExecute, five") << "DDEExecute" << two + q({"c", "AUTO", "x"}) << 1;
    QTest::newRow("DDEPoke, three") << "DDEPoke" << two + q({"i"}) << 1;
    QTest::newRow("DDEPoke, six") << "DDEPoke" << two + q({"i", "v", "AUTO", "x"}) << 1;
    QTest::newRow("DDEPeek, one return") << "DDEPeek" << two + q({"i"}) << 1;
    QTest::newRow("DDEPeek, five") << "DDEPeek" << two + q({"i", "AUTO", "x"}) << 2;
    QTest::newRow("DDEFinish with a mode") << "DDEFinish" << two + q({"AUTO"}) << 1;
    QTest::newRow("DDEFinish, no return") << "DDEFinish" << two << 0;
    QTest::newRow("DDEFinishAll, a parameter") << "DDEFinishAll" << q({"x"}) << 1;
    QTest::newRow("DDEError, a parameter") << "DDEError" << q({"x"}) << 1;
    QTest::newRow("DDEError, two returns") << "DDEError" << QStringList() << 2;
}

void TestDabrel::frames()
{
    QFETCH(QString, function);
    QFETCH(QStringList, parameters);
    QFETCH(int, returns);
    // A refused frame returns -1, leaves the parameters on the stack as they were and sends
    // nothing to the server. The last check would also notice a conversation opened before the
    // frame was looked at.
    QCOMPARE(call(exportNamed(function), parameters, returns), -1);
    QCOMPARE(stackText(), parameters);
    QCOMPARE(m_server->transactions().size(), 0);
}

// The pair that identifies a conversation ignores case, but the topic sent to the server keeps the
// case it was given.
void TestDabrel::keysAreLowerCase()
{
    QCOMPARE(call(DDEConnect, q({"Excel", "Sheet1"})), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    // The server counts on its own thread and may be a moment behind the call, so the number is
    // polled until it fits.
    QTRY_COMPARE(m_server->openConversations(), 1);
    QCOMPARE(m_server->transactions().value(0).topic, QStringLiteral("Sheet1"));
    QCOMPARE(call(DDEExecute, q({"EXCEL", "SHEET1", "[run]"})), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    QCOMPARE(call(DDEFinish, q({"EXCEL", "SHEET1"})), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    QCOMPARE(lastErrorText(), QString());
    QTRY_COMPARE(m_server->openConversations(), 0);
    // The first DDEFinish removed the pair, so a second one finds nothing and pushes 0.
    QCOMPARE(call(DDEFinish, q({"excel", "sheet1"})), 0);
    QCOMPARE(stackText(), QStringList{"0"});
}

void TestDabrel::alreadyConnected()
{
    QCOMPARE(call(DDEConnect, q({"excel", "book"})), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    // Differs from the first call in case and in mode: neither makes it another conversation.
    QCOMPARE(call(DDEConnect, q({"EXCEL", "Book", "UNICODE"})), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(lastErrorText(), QStringLiteral("Already connected to this identifier. You must call "
                                             "DDEFinish or DDEFinishAll before reconnecting."));
    // The one transaction is the first opening. The second was refused from the library's own
    // table, without asking the server.
    QCOMPARE(m_server->transactions().size(), 1);
}

// The pushed values also give the number of returns to ask for: DDEPeek pushes a null in place of
// the value, so its frame stays complete on failure.
void TestDabrel::notConnected_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QStringList>("pushed");
    QTest::newRow("DDEExecute") << "DDEExecute" << q({"excel", "other", "c"}) << QStringList{"0"};
    QTest::newRow("DDEPoke") << "DDEPoke" << q({"excel", "other", "i", "v"}) << QStringList{"0"};
    QTest::newRow("DDEPeek") << "DDEPeek" << q({"excel", "other", "i"}) << QStringList{"0", "null"};
    QTest::newRow("DDEFinish") << "DDEFinish" << q({"excel", "other"}) << QStringList{"0"};
}

void TestDabrel::notConnected()
{
    QFETCH(QString, function);
    QFETCH(QStringList, parameters);
    QFETCH(QStringList, pushed);
    // A conversation with the same application is open, so the lookup has to fail on the topic
    // alone and not because the table is empty.
    QCOMPARE(call(DDEConnect, q({"excel", "book"})), 0);
    QCOMPARE(call(exportNamed(function), parameters, pushed.size()), 0);
    QCOMPARE(stackText(), pushed);
    QCOMPARE(lastErrorText(),
             QStringLiteral("Identifier not found. The identifier is the pair (appname,docname), "
                            "from ui.interface.frontCall(\"dabrel\",\"DDeConnect\",[appname, "
                            "docname],[res])."));
}

void TestDabrel::encodings_data()
{
    QTest::addColumn<QStringList>("mode"); // empty: no mode parameter
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    // Unicode for the execute (text, key), the poke (text, item, key) and
    // the request (item, key).
    QTest::addColumn<QList<bool>>("unicode");
    // Without a forcing mode an operation goes as Unicode when one of its own strings needs it.
    // The Greek text turns the execute and the poke but not the request, which carries no text: 1,
    // 1, 0.
    const QStringList none;
    const QString latin = QStringLiteral("caf\u00e9 [run]");
    const QString greek = QStringLiteral("\u03a9 [run]");
    using B = QList<bool>;
    QTest::newRow("no mode, Latin-1") << none << "book"
                                      << "A1" << latin << B{0, 0, 0};
    QTest::newRow("no mode, text above U+00FF") << none << "book"
                                                << "A1" << greek << B{1, 1, 0};
    // A zero inside the text would end an ANSI string early, so it calls for Unicode as well. It
    // is built from a QChar because a literal would stop at the zero.
    QTest::newRow("no mode, a NUL") << none << "book"
                                    << "A1" << QString(QChar(0)) + "x" << B{1, 1, 0};
    // The topic is part of every operation's key, so all three change although the text would fit
    // ANSI.
    QTest::newRow("no mode, topic above U+00FF")
        << none << QStringLiteral("\u0411ook") << "A1" << latin << B{1, 1, 1};
    // The execute has no item and stays ANSI; the poke and the request name it and change: 0, 1,
    // 1.
    QTest::newRow("no mode, item above U+00FF")
        << none << "book" << QStringLiteral("\u0411") << latin << B{0, 1, 1};
    QTest::newRow("AUTO") << QStringList{"'AUTO'"} << "book"
                          << "A1" << greek << B{1, 1, 0};
    QTest::newRow("auto") << QStringList{"'auto'"} << "book"
                          << "A1" << latin << B{0, 0, 0};
    QTest::newRow("empty mode") << QStringList{"''"} << "book"
                                << "A1" << greek << B{1, 1, 0};
    // Force wins over content: topic and text both lie above U+00FF and all three operations still
    // go as ANSI. Only the upper-case spelling forces; the lower-case rows give what no mode
    // gives.
    QTest::newRow("ASCII forces ANSI")
        << QStringList{"'ASCII'"} << QStringLiteral("\u0411ook") << "A1" << greek << B{0, 0, 0};
    QTest::newRow("ascii does not force") << QStringList{"'ascii'"} << "book"
                                          << "A1" << greek << B{1, 1, 0};
    QTest::newRow("UNICODE forces Unicode") << QStringList{"'UNICODE'"} << "book"
                                            << "A1" << latin << B{1, 1, 1};
    QTest::newRow("unicode does not force") << QStringList{"'unicode'"} << "book"
                                            << "A1" << latin << B{0, 0, 0};
}

// Each operation chooses for itself; the bytes go as DDEML carries them.
void TestDabrel::encodings()
{
    QFETCH(QStringList, mode);
    QFETCH(QString, topic);
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(QList<bool>, unicode);
    const QString value = QStringLiteral("v\u00e9");
    // Answers a request in the format it asked for, so a value decoded with the wrong encoding
    // would come back different from the one sent.
    m_answer = [&](const DdeServer::Transaction &t) {
        DdeServer::Reply r;
        if (t.type == DdeFrame::Request)
            r.data = t.format == Dde::FormatUnicodeText ? wide(value) : ansi(value);
        return r;
    };
    // The mode is quoted already in the data rows, and an empty list adds no parameter at all, so
    // the same lines cover both a given and a missing mode.
    QCOMPARE(call(DDEConnect, q({"excel", topic}) + mode), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    QCOMPARE(call(DDEExecute, q({"excel", topic, text}) + mode), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    QCOMPARE(call(DDEPoke, q({"excel", topic, item, text}) + mode), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    QCOMPARE(call(DDEPeek, q({"excel", topic, item}) + mode, 2), 0);
    QCOMPARE(stackText(), (QStringList{"1", quoted(value)}));

    const QList<DdeServer::Transaction> seen = m_server->transactions();
    // The opening, the execute, the poke and the request, in this order; the indices below rely on
    // it.
    QCOMPARE(seen.size(), 4);
    QCOMPARE(seen.at(0).topic, topic);
    QCOMPARE(seen.at(1).type, DdeFrame::Execute);
    // An execute names no format, so its encoding shows only in its bytes.
    QCOMPARE(seen.at(1).format, 0u);
    QCOMPARE(seen.at(1).data, unicode.at(0) ? wide(text) : ansi(text));
    QCOMPARE(seen.at(2).type, DdeFrame::Poke);
    QCOMPARE(seen.at(2).item, item);
    // 13 is the clipboard format of Unicode text and 1 that of ANSI text.
    QCOMPARE(seen.at(2).format, unicode.at(1) ? 13u : 1u);
    QCOMPARE(seen.at(2).data, unicode.at(1) ? wide(text) : ansi(text));
    QCOMPARE(seen.at(3).type, DdeFrame::Request);
    QCOMPARE(seen.at(3).item, item);
    QCOMPARE(seen.at(3).format, unicode.at(2) ? 13u : 1u);
    QVERIFY(seen.at(3).data.isEmpty());
}

// For ANSI the CR LFs at the end are dropped and each one inside becomes a space: "a\r\n\r\nb\r\n"
// gives "a", two spaces, "b". A lone LF is not a line end here and stays. Unicode values come back
// unchanged.
void TestDabrel::peekLineEnds_data()
{
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("ANSI digit CR LF") << false << "1\r\n"
                                      << "1";
    QTest::newRow("ANSI letters around CR LF") << false << "a\r\nb"
                                               << "a b";
    QTest::newRow("ANSI two rows") << false << "a\r\nb\r\n"
                                   << "a b";
    QTest::newRow("ANSI two CR LF at the end") << false << "1\r\n\r\n"
                                               << "1";
    // The exception to the dropping: a value that is nothing but one CR LF is kept whole.
    QTest::newRow("ANSI CR LF alone") << false << "\r\n"
                                      << "\r\n";
    QTest::newRow("ANSI CR LF inside, CR LF at the end") << false << "a\r\n\r\nb\r\n"
                                                         << "a  b";
    QTest::newRow("ANSI lone LF kept") << false << "a\nb"
                                       << "a\nb";
    QTest::newRow("ANSI empty") << false << ""
                                << "";
    QTest::newRow("Unicode digit CR LF") << true << "1\r\n"
                                         << "1\r\n";
    QTest::newRow("Unicode letters around CR LF") << true << "a\r\nb"
                                                  << "a\r\nb";
}

void TestDabrel::peekLineEnds()
{
    QFETCH(bool, unicode);
    QFETCH(QString, value);
    QFETCH(QString, text);
    m_answer = [&](const DdeServer::Transaction &) {
        return DdeServer::Reply{DdeServer::Answer::Ack, unicode ? wide(value) : ansi(value)};
    };
    const QString mode = unicode ? QStringLiteral("UNICODE") : QStringLiteral("ASCII");
    // Connected without a mode and read with one: the mode belongs to the single call and not to
    // the conversation.
    QCOMPARE(call(DDEConnect, q({"excel", "book"})), 0);
    QCOMPARE(call(DDEPeek, q({"excel", "book", "R1C1", mode}), 2), 0);
    QCOMPARE(stackText(), (QStringList{"1", quoted(text)}));
    QCOMPARE(lastErrorText(), QString());
}

void TestDabrel::peekAtMost32767Bytes_data()
{
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("ANSI without a zero")
        << false << QByteArray(40000, 'x') << QString(32767, QLatin1Char('x'));
    // At exactly the limit nothing is lost: no byte of the 32767 is set aside for a terminator.
    QTest::newRow("ANSI exactly 32767, no zero")
        << false << QByteArray(32767, 'y') << QString(32767, QLatin1Char('y'));
    // The length is given because the literal holds a zero. The value ends at that zero, and "cd"
    // is not returned.
    QTest::newRow("ANSI a zero inside") << false << QByteArray("ab\0cd", 5) << "ab";
    // 20000 units of two bytes are 40000 bytes. Of the 32767 that are taken, 32767 / 2 = 16383
    // whole units remain, and the odd last byte is dropped.
    QByteArray units;
    for (int k = 0; k < 20000; ++k)
        units += QByteArray("z\0", 2);
    QTest::newRow("Unicode without a zero") << true << units << QString(16383, QLatin1Char('z'));
}

void TestDabrel::peekAtMost32767Bytes()
{
    QFETCH(bool, unicode);
    QFETCH(QByteArray, value);
    QFETCH(QString, text);
    m_answer = [&](const DdeServer::Transaction &) {
        return DdeServer::Reply{DdeServer::Answer::Ack, value};
    };
    QCOMPARE(call(DDEConnect, q({"excel", "book"})), 0);
    QCOMPARE(call(DDEPeek, q({"excel", "book", "all", unicode ? "UNICODE" : "ASCII"}), 2), 0);
    QCOMPARE(FakeClient::stack.size(), 2);
    QCOMPARE(FakeClient::stack.at(0).text, QStringLiteral("1"));
    // The lengths are compared first, so a wrong cut is reported as two numbers instead of two
    // very long texts.
    QCOMPARE(FakeClient::stack.at(1).text.size(), text.size());
    QCOMPARE(FakeClient::stack.at(1).text, text);
}

void TestDabrel::refusedTransaction()
{
    // Only the opening is acknowledged. Refusing that as well would make the connection fail, and
    // the later calls would report an unknown identifier instead.
    m_answer = [](const DdeServer::Transaction &t) {
        return DdeServer::Reply{
            t.type == DdeFrame::Connect ? DdeServer::Answer::Ack : DdeServer::Answer::Refuse, {}};
    };
    QCOMPARE(call(DDEConnect, q({"excel", "book"})), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    QCOMPARE(call(DDEExecute, q({"excel", "book", "[bad]"})), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(lastErrorText(), QStringLiteral("A transaction has failed."));
    QCOMPARE(call(DDEPoke, q({"excel", "book", "A1", "v"})), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(call(DDEPeek, q({"excel", "book", "A1"}), 2), 0);
    QCOMPARE(stackText(), (QStringList{"0", "null"}));
    QCOMPARE(lastErrorText(), QStringLiteral("A transaction has failed."));
    // The conversation itself stays usable.
    m_answer = nullptr;
    QCOMPARE(call(DDEExecute, q({"excel", "book", "[good]"})), 0);
    QCOMPARE(stackText(), QStringList{"1"});
}

// A server that answers a poke after its time-out: the answer is not taken
// for the next transaction's.
void TestDabrel::lateAnswerSkipped()
{
    // The poke gives up after 1000 ms while the server sleeps 1500. The peek then starts at about
    // 1000, gets the poke's late acknowledgement at about 1500 and must pass over it; its own
    // answer follows well before its time-out at about 2000. Taken for the peek's answer, the late
    // one would give a value other than '7'.
    m_answer = [](const DdeServer::Transaction &t) {
        DdeServer::Reply reply;
        if (t.type == DdeFrame::Poke)
            QThread::msleep(1500);
        if (t.type == DdeFrame::Request)
            reply.data = QByteArray("7", 2);
        return reply;
    };
    QCOMPARE(call(DDEConnect, q({"excel", "book"})), 0);
    QCOMPARE(call(DDEPoke, q({"excel", "book", "A1", "v"})), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(call(DDEPeek, q({"excel", "book", "A1"}), 2), 0);
    QCOMPARE(stackText(), (QStringList{"1", "'7'"}));
}

void TestDabrel::noServer()
{
    RecordingDde recording(DdeApi::current());
    DdeApi::install(&recording);
    QCOMPARE(call(DDEConnect, q({"Word", "doc"})), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(lastErrorText(),
             QStringLiteral("A client's attempt to establish a conversation has failed."));
    // One entry: the instance is initialized once and serves all the attempts, rather than once
    // for each.
    QCOMPARE(recording.commands, QList<quint32>{0x3C8010u});
    // Up to six attempts 200 ms apart, within about a second.
    const qsizetype attempts = recording.connectTimes.size();
    // At least two, to show that it retries at all. A loaded machine may fit fewer than six into
    // the time, so the exact number is not demanded.
    QVERIFY2(attempts >= 2 && attempts <= 6, qPrintable(QString::number(attempts)));
    // The gap is measured from start to start. 195 instead of 200 leaves room for the rounding to
    // whole milliseconds.
    for (qsizetype k = 1; k < attempts; ++k)
        QVERIFY2(recording.connectTimes.at(k) - recording.connectTimes.at(k - 1) >= 195,
                 qPrintable(QString::number(recording.connectTimes.at(k))));
    // The instance of the failed attempt is released; nothing is filed.
    QCOMPARE(recording.uninitialized, 1);
    QCOMPARE(call(DDEFinish, q({"Word", "doc"})), 0);
    QCOMPARE(stackText(), QStringList{"0"});

    // A server that refuses the topic is no conversation either.
    m_answer = [](const DdeServer::Transaction &) {
        return DdeServer::Reply{DdeServer::Answer::Refuse, {}};
    };
    QCOMPARE(call(DDEConnect, q({"excel", "nothing"})), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(lastErrorText(),
             QStringLiteral("A client's attempt to establish a conversation has failed."));
}

// Another local user can make any name in the shared temporary folder before
// the server does: the sockets live in a folder only this user can enter, and
// a squatter on a predictable name in the shared folder is never reached.
void TestDabrel::socketsInAnOwnerOnlyFolder()
{
    const QFileInfo folder(
        QFileInfo(QFile::decodeName(DdeFrame::socketPath(QStringLiteral("Word")))).path());
    QVERIFY(folder.isDir());
    QVERIFY(QDir(folder.filePath()) != QDir::temp());
    QCOMPARE(folder.ownerId(), uint(::getuid()));
    // No permission bit may be set for the group or for others. Without the right to enter the
    // folder they cannot reach a socket in it, whatever the socket's own permissions are.
    QCOMPARE(folder.permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                  QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
             QFileDevice::Permissions());

    // Listens under the name "dde-word" in the shared folder and accepts anybody. If the library
    // looked there, the connection would succeed or at least be queued here.
    QLocalServer squatter;
    squatter.setSocketOptions(QLocalServer::WorldAccessOption);
    QVERIFY(squatter.listen(QDir::temp().filePath(QStringLiteral("dde-word"))));
    QCOMPARE(call(DDEConnect, q({"Word", "doc"})), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(lastErrorText(),
             QStringLiteral("A client's attempt to establish a conversation has failed."));
    // No waiting is needed: the library's attempts are over by now, and one that had reached this
    // socket would already be in its queue.
    QVERIFY(!squatter.waitForNewConnection(0));
}

// A server that takes each opening and never answers it: the attempts and
// the pauses between them end about a second after the first began.
void TestDabrel::serverNeverAnswers()
{
    RecordingDde recording(DdeApi::current());
    DdeApi::install(&recording);
    m_answer = [](const DdeServer::Transaction &) {
        return DdeServer::Reply{DdeServer::Answer::Silent, {}};
    };
    QCOMPARE(call(DDEConnect, q({"excel", "book"})), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(lastErrorText(),
             QStringLiteral("A client's attempt to establish a conversation has failed."));
    // Each attempt waits its whole window for the silent server, so the
    // windows and the 200 ms pauses between them are what the connect took.
    const int attempts = int(recording.answerWindows.size());
    // A silent server uses up the whole window of an attempt, so far fewer attempts fit than when
    // no server exists and each fails at once.
    QVERIFY2(attempts >= 1 && attempts <= 2, qPrintable(QString::number(attempts)));
    // Adds up the windows the library asked for and the pauses between attempts, which does not
    // depend on how busy the machine is. With two attempts there is one pause of 200 ms, so the
    // two windows together may come to at most 900.
    int spent = 200 * (attempts - 1);
    for (const int window : std::as_const(recording.answerWindows))
        spent += window;
    QVERIFY2(spent <= 1100, qPrintable(QString::number(spent)));
    // Each attempt did reach the server, so the failure comes from its silence and not from a
    // missing connection.
    QCOMPARE(m_server->transactions().size(), attempts);
    QCOMPARE(recording.uninitialized, 1);
}

// A server that takes a conversation and stops reading it: a command or a
// value larger than the socket's buffers ends with the time-out all the same,
// and what was left of it goes first once the server reads again, so that
// the conversation goes on.
void TestDabrel::serverStopsReading()
{
    // Two conversations, so that the execute and the poke each get stuck on a connection of their
    // own and the rest of one does not hold up the other.
    DeafServer server(QStringLiteral("Deaf"));
    QVERIFY(server.start());
    QCOMPARE(call(DDEConnect, q({"deaf", "one"})), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    QCOMPARE(call(DDEConnect, q({"deaf", "two"})), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    const QString command(300000, QLatin1Char('c'));
    const QString value(4000000, QLatin1Char('v'));
    const auto release = [&server] {
        server.readAgain();
    };

    // The limit is far above the library's own time-out of 10 seconds for an execute and 1 second
    // for a poke. A call that is still blocked then counts as hung; the release lets the server
    // read, so that the thread can end and the check fails instead of the program hanging.
    QVERIFY(callReturns(
        [&] {
            call(DDEExecute, q({"deaf", "one", command, "ASCII"}));
        },
        60000, release));
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(lastErrorText(),
             QStringLiteral("A request for a synchronous execute transaction has timed out."));
    QVERIFY(callReturns(
        [&] {
            call(DDEPoke, q({"deaf", "two", "A1", value, "ASCII"}));
        },
        30000, release));
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(lastErrorText(),
             QStringLiteral("A request for a synchronous poke transaction has timed out."));

    server.readAgain();
    // The rest of the large command goes out before this one, and its late acknowledgement comes
    // first. The 1 shows that neither the split frame nor the old answer confused the
    // conversation.
    QCOMPARE(call(DDEExecute, q({"deaf", "one", "[next]", "ASCII"})), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    QCOMPARE(call(DDEPeek, q({"deaf", "two", "A1", "ASCII"}), 2), 0);
    QCOMPARE(stackText(), (QStringList{"1", "'7'"}));
    // The two connections are served in no fixed order, so the entries are sorted before they are
    // compared.
    QStringList seen = server.seen();
    seen.sort();
    // Two openings, the request, the two executes and the poke. The sizes include the terminating
    // zero: 300000 + 1, 4000000 + 1, and "[next]" with 6 + 1 = 7. The large frames arrived whole
    // although their calls had timed out.
    QCOMPARE(seen,
             (QStringList{"1062 0", "1062 0", "20b0 0", "4050 300001", "4050 7", "4090 4000001"}));
}

// A server whose queue of connections is full and that takes none: each
// attempt of the conversation's opening fails at once, and the opening with
// them after its retries.
void TestDabrel::serverNeverAccepts()
{
    const QByteArray path = DdeFrame::socketPath(QStringLiteral("Busy"));
    const sockaddr_un at = addressOf(path);
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(listener >= 0);
    ::unlink(path.constData());
    QVERIFY(::bind(listener, reinterpret_cast<const sockaddr *>(&at), sizeof at) == 0);
    QVERIFY(::listen(listener, 0) == 0);
    // One connection fills a queue of none.
    const int waiting = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Linux lets one connection wait even with a backlog of 0. This one takes that place and is
    // not accepted, so the queue stays full.
    QVERIFY(::connect(waiting, reinterpret_cast<const sockaddr *>(&at), sizeof at) == 0);
    const int more = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Proves the queue is full before the library is tried: a non-blocking connection gets EAGAIN,
    // where a blocking one would wait for room.
    QVERIFY(::connect(more, reinterpret_cast<const sockaddr *>(&at), sizeof at) != 0);
    QCOMPARE(errno, EAGAIN);
    ::close(more);

    // Closing the listener is the release: a connection attempt blocked on the full queue then
    // fails and returns. The handle is set to -1 so that the code below does not close it a second
    // time.
    const bool returned = callReturns(
        [] {
            call(DDEConnect, q({"busy", "book"}));
        },
        30000,
        [&listener] {
            ::close(listener);
            listener = -1;
        });
    if (listener >= 0)
        ::close(listener);
    ::close(waiting);
    ::unlink(path.constData());
    // Checked only after the sockets and the path are gone, because a failing QVERIFY leaves the
    // function at once and would skip the clean-up.
    QVERIFY(returned);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(lastErrorText(),
             QStringLiteral("A client's attempt to establish a conversation has failed."));
}

void TestDabrel::timeouts()
{
    RecordingDde recording(DdeApi::current());
    DdeApi::install(&recording);
    // The opening must be answered, or there would be no conversation whose transactions could
    // time out.
    m_answer = [](const DdeServer::Transaction &t) {
        return DdeServer::Reply{
            t.type == DdeFrame::Connect ? DdeServer::Answer::Ack : DdeServer::Answer::Silent, {}};
    };
    QCOMPARE(call(DDEConnect, q({"excel", "book"})), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(call(DDEPoke, q({"excel", "book", "A1", "v"})), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(lastErrorText(),
             QStringLiteral("A request for a synchronous poke transaction has timed out."));
    // The lower limits here and below are 10 ms short of the nominal times, to allow for the
    // precision of timers.
    QVERIFY(clock.elapsed() >= 990);
    QCOMPARE(call(DDEPeek, q({"excel", "book", "A1"}), 2), 0);
    QCOMPARE(stackText(), (QStringList{"0", "null"}));
    QCOMPARE(lastErrorText(),
             QStringLiteral("A request for a synchronous data transaction has timed out."));
    clock.restart();
    QCOMPARE(call(DDEExecute, q({"excel", "book", "[slow]"})), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(lastErrorText(),
             QStringLiteral("A request for a synchronous execute transaction has timed out."));
    QVERIFY(clock.elapsed() >= 9990);
    // The poke, the peek and the execute in the order of the calls: one second for an item's
    // value, ten for a command.
    QCOMPARE(recording.timeouts, (QList<quint32>{1000, 1000, 10000}));
}

void TestDabrel::errorTexts_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0x4000") << 0x4000u
                            << "A request for a synchronous advise transaction has timed out.";
    QTest::newRow("0x4001")
        << 0x4001u << "The response to the transaction caused the DDE_FBUSY flag to be set.";
    QTest::newRow("0x4002") << 0x4002u
                            << "A request for a synchronous data transaction has timed out.";
    QTest::newRow("0x4003")
        << 0x4003u
        << "A DDEML function was called without first calling the DdeInitialize function, or "
           "an invalid instance identifier was passed to a DDEML function.";
    QTest::newRow("0x4004")
        << 0x4004u
        << "An application initialized as APPCLASS_MONITOR has attempted to perform a Dynamic "
           "Data Exchange (DDE) transaction, or an application initialized as APPCMD_CLIENTONLY "
           "has attempted to perform server transactions.";
    QTest::newRow("0x4005") << 0x4005u
                            << "A request for a synchronous execute transaction has timed out.";
    QTest::newRow("0x4006")
        << 0x4006u
        << "A parameter failed to be validated by the DDEML. Some of the possible causes "
           "follow:\nThe application used a data handle initialized with a different item name "
           "handle than was required by the transaction.\nThe application used a data handle "
           "that was initialized with a different clipboard data format than was required by "
           "the transaction.\nThe application used a client-side conversation handle with a "
           "server-side function or vice versa.\nThe application used a freed data handle or "
           "string handle.\nMore than one instance of the application used the same object.";
    QTest::newRow("0x4007")
        << 0x4007u
        << "A DDEML application has created a prolonged race condition (in which the server "
           "application outruns the client), causing large amounts of memory to be consumed.";
    QTest::newRow("0x4008") << 0x4008u << "A memory allocation has failed.";
    QTest::newRow("0x4009") << 0x4009u << "A transaction has failed.";
    QTest::newRow("0x400A") << 0x400Au
                            << "A client's attempt to establish a conversation has failed.";
    QTest::newRow("0x400B") << 0x400Bu
                            << "A request for a synchronous poke transaction has timed out.";
    QTest::newRow("0x400C") << 0x400Cu
                            << "An internal call to the PostMessage function has failed.";
    QTest::newRow("0x400D")
        << 0x400Du
        << "An application instance with a synchronous transaction already in progress "
           "attempted to initiate another synchronous transaction, or the DdeEnableCallback "
           "function was called from within a DDEML callback function.";
    QTest::newRow("0x400E")
        << 0x400Eu
        << "A server-side transaction was attempted on a conversation terminated by the client, "
           "or the server terminated before completing a transaction.";
    QTest::newRow("0x400F") << 0x400Fu << "An internal error has occurred in the DDEML.";
    QTest::newRow("0x4010") << 0x4010u << "A request to end an advise transaction has timed out.";
    QTest::newRow("0x4011")
        << 0x4011u
        << "An invalid transaction identifier was passed to a DDEML function. Once the "
           "application has returned from an XTYP_XACT_COMPLETE callback, the transaction "
           "identifier for that callback function is no longer valid.";
    QTest::newRow("0x4013") << 0x4013u << "The call to DdeUninitialize returned FALSE.";
    // A code below the table and one above it have no text. The null QString marks that DDEError
    // should push null.
    QTest::newRow("0x3FFF") << 0x3FFFu << QString();
    QTest::newRow("0x4015") << 0x4015u << QString();
}

// The codes come from a DdeInitialize that fails with them.
void TestDabrel::errorTexts()
{
    QFETCH(quint32, code);
    QFETCH(QString, text);
    RecordingDde recording(DdeApi::current());
    // Set before the connection is tried: DDEConnect then fails at its first step, and the code it
    // was given is the one DDEError must put into words.
    recording.initializeFails = code;
    DdeApi::install(&recording);
    QCOMPARE(call(DDEConnect, q({"excel", "book"})), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(call(DDEError, {}), 0);
    // Read from the stack and not through lastErrorText(), which would take an empty string for
    // null.
    QCOMPARE(stackText(), QStringList{text.isNull() ? QStringLiteral("null") : quoted(text)});
}

void TestDabrel::finishAll()
{
    QCOMPARE(call(DDEConnect, q({"excel", "one"})), 0);
    QCOMPARE(call(DDEConnect, q({"excel", "two"})), 0);
    QTRY_COMPARE(m_server->openConversations(), 2);
    QCOMPARE(call(DDEFinishAll, {}), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    QCOMPARE(lastErrorText(), QString());
    QTRY_COMPARE(m_server->openConversations(), 0);
    // Both pairs must be gone from the library's table, not just closed at the server.
    for (const char *topic : {"one", "two"}) {
        QCOMPARE(call(DDEFinish, q({"excel", topic})), 0);
        QCOMPARE(stackText(), QStringList{"0"});
        QVERIFY(lastErrorText().startsWith(QLatin1String("Identifier not found.")));
    }
    // Nothing open: still 1.
    QCOMPARE(call(DDEFinishAll, {}), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    // The pair can be connected again.
    QCOMPARE(call(DDEConnect, q({"excel", "one"})), 0);
    QCOMPARE(stackText(), QStringList{"1"});
}

// A conversation whose instance cannot be released stays filed.
void TestDabrel::uninitializeFails()
{
    RecordingDde recording(DdeApi::current());
    DdeApi::install(&recording);
    QCOMPARE(call(DDEConnect, q({"excel", "book"})), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    // Switched on after the connection was made, so that only the closing fails.
    recording.uninitializeFails = true;
    QCOMPARE(call(DDEFinish, q({"excel", "book"})), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(lastErrorText(), QStringLiteral("The call to DdeUninitialize returned FALSE."));
    // The same pair is refused as already connected, which shows that the failed DDEFinish kept
    // its entry.
    QCOMPARE(call(DDEConnect, q({"excel", "book"})), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QVERIFY(lastErrorText().startsWith(QLatin1String("Already connected")));
    // Pushes 0 because one release failed, but unlike DDEFinish it drops the entry anyway, as the
    // new connection below shows.
    QCOMPARE(call(DDEFinishAll, {}), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(lastErrorText(), QStringLiteral("The call to DdeUninitialize returned FALSE."));
    // All are forgotten all the same.
    recording.uninitializeFails = false;
    QCOMPARE(call(DDEConnect, q({"excel", "book"})), 0);
    QCOMPARE(stackText(), QStringList{"1"});
}

void TestDabrel::finalizeClosesAll()
{
    QCOMPARE(call(DDEConnect, q({"excel", "one"})), 0);
    QCOMPARE(call(DDEConnect, q({"excel", "two"})), 0);
    QTRY_COMPARE(m_server->openConversations(), 2);
    // Emptied first, so that anything finalize() pushed would show: it runs outside a client's
    // call and has nobody to return values to.
    FakeClient::stack.clear();
    finalize();
    QVERIFY(FakeClient::stack.isEmpty());
    QTRY_COMPARE(m_server->openConversations(), 0);
    // An export called after the shutdown still answers in the usual way, as for an unknown pair:
    // 0 and a null value.
    QCOMPARE(call(DDEPeek, q({"excel", "one", "A1"}), 2), 0);
    QCOMPARE(stackText(), (QStringList{"0", "null"}));
}

MOX_TEST_GUILESS_MAIN(TestDabrel)
#include "tst_dabrel.moc"

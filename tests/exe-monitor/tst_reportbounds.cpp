// Hostile report streams through the real program to the real viewer that it
// starts beside itself: a runtime sends them over TCP as fast as it may. The
// viewer ends a report whose text, value, comment or name never ends, whose
// compressed stream inflates without end, or that holds pages, fonts or ids
// without end, with its error on the program's error output, and stays
// within its bounds in memory and on disk; the next report is read as
// before. While the viewer reads nothing, the program reads nothing more of
// the runtime than it can pass on, and everything arrives once it reads
// again.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/processmemory.h"
#include "../common/waituntil.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QtTest>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr qint64 MB = 1024 * 1024;

// The next piece of a stream; empty when the stream has no more.
using Pieces = std::function<QByteArray()>;

const QByteArray reportHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"595\" height=\"842\">\n<pageSet>\n";
const QByteArray pageHead = reportHead + "<page><g id=\"p0\">";

// The head, then the unit again and again, numbered where it holds "%1".
Pieces repeated(const QByteArray &head, const QByteArray &unit)
{
    auto next = std::make_shared<qint64>(0);
    auto headSent = std::make_shared<bool>(false);
    return [=]() -> QByteArray {
        QByteArray piece;
        if (!*headSent) {
            *headSent = true;
            piece = head;
        }
        while (piece.size() < 64 * 1024) {
            if (unit.contains("%1"))
                piece += QByteArray(unit).replace("%1", QByteArray::number((*next)++));
            else
                piece += unit;
        }
        return piece;
    };
}

// The whole stream as one zlib stream of the plain pieces.
Pieces compressed(Pieces plain)
{
    auto stream = std::shared_ptr<z_stream>(new z_stream{}, [](z_stream *z) {
        deflateEnd(z);
        delete z;
    });
    deflateInit(stream.get(), 9);
    return [stream, plain]() -> QByteArray {
        QByteArray in = plain();
        QByteArray out(qsizetype(deflateBound(stream.get(), uLong(in.size())) + 64),
                       Qt::Uninitialized);
        stream->next_in = reinterpret_cast<Bytef *>(in.data());
        stream->avail_in = uInt(in.size());
        stream->next_out = reinterpret_cast<Bytef *>(out.data());
        stream->avail_out = uInt(out.size());
        deflate(stream.get(), Z_SYNC_FLUSH);
        out.resize(out.size() - qsizetype(stream->avail_out));
        return out;
    };
}

// A report engine's connection, served by a thread of its own: the hello,
// then the pieces as fast as the program takes them, up to a limit, while
// what the program sends back is kept; it ends when the program closes the
// connection or the test stops it.
class Runtime
{
public:
    ~Runtime() { stop(); }

    bool start(int port, Pieces pieces, qint64 limit)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd < 0 ||
            ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
            return false;
        m_thread = std::thread([this, pieces, limit] { run(pieces, limit); });
        return true;
    }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    qint64 sent() const { return m_sent; }
    bool ended() const { return m_ended; }
    bool allSent() const { return m_allSent; }
    QByteArray received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    void run(Pieces pieces, qint64 limit)
    {
        QByteArray pending = "PLV 1.0 report\n";
        while (!m_stop && !m_ended) {
            if (pending.isEmpty() && !m_allSent) {
                pending = m_sent < limit ? pieces() : QByteArray();
                m_allSent = pending.isEmpty();
            }
            pollfd p{m_fd, short(POLLIN | (pending.isEmpty() ? 0 : POLLOUT)), 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
                char buffer[4096];
                const ssize_t n = ::recv(m_fd, buffer, sizeof(buffer), MSG_DONTWAIT);
                if (n > 0) {
                    std::lock_guard lock(m_mutex);
                    m_received.append(buffer, n);
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    m_ended = true;
                }
            }
            if ((p.revents & POLLOUT) && !pending.isEmpty()) {
                const ssize_t n = ::send(m_fd, pending.constData(), size_t(pending.size()),
                                         MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n > 0) {
                    pending.remove(0, n);
                    m_sent += n;
                } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                    m_ended = true;
                }
            }
        }
    }

    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_allSent{false};
    std::atomic<qint64> m_sent{0};
    mutable std::mutex m_mutex;
    QByteArray m_received;
};

// The program, a fresh instance on a port of its own that lets local
// runtimes in without a question, with the viewer beside it.
class Mox
{
public:
    Mox()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("KMV_PLV_PATH"));
        process.setProcessEnvironment(env);
        port = freeLoopbackPort();
        process.start(QStringLiteral(MOX_PROGRAM),
                      {QStringLiteral("-n"), QStringLiteral("-A"), QStringLiteral("0"),
                       QStringLiteral("-p"), QString::number(port), QStringLiteral("-q")});
    }
    ~Mox()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(30000))
                process.kill();
            process.waitForFinished(5000);
        }
    }

    bool listening()
    {
        return waitUntil(
                   [this] {
                       QTcpSocket probe;
                       probe.connectToHost(QHostAddress::LocalHost, quint16(port));
                       return probe.waitForConnected(200) ||
                              process.state() == QProcess::NotRunning;
                   },
                   60000) &&
               process.state() == QProcess::Running;
    }
    // The viewer it started to listen; 0 before it runs.
    qint64 viewer() const
    {
        return childrenNamed(process.processId(), QStringLiteral("quillet"), "--listen").value(0);
    }
    // What the program and the viewer wrote on the error output so far.
    QByteArray errors()
    {
        m_errors += process.readAllStandardError();
        return m_errors;
    }

    QProcess process;
    int port = 0;

private:
    QByteArray m_errors;
};

// A short report that ends with a mistake: the viewer reads it to its end,
// says so and closes it.
const QByteArray brokenReport = reportHead + "<page><g id=\"a\"><rect width=\"9\"/></g></page><!x";
const QByteArray brokenReportError = "Error loading: expected '-' to follow \"<!\" but got 'x'";

} // namespace

Q_DECLARE_METATYPE(Pieces)

class TestReportBounds : public QObject
{
    Q_OBJECT

private slots:
    void hostileStream_data();
    void hostileStream();
    void relayWaitsForTheViewer();

private:
    // Sends a report that ends with a mistake and waits until the viewer has
    // said so and closed it.
    bool viewerReadsNextReport(Mox &mox);
};

bool TestReportBounds::viewerReadsNextReport(Mox &mox)
{
    Runtime runtime;
    auto sent = std::make_shared<bool>(false);
    if (!runtime.start(
            mox.port,
            [sent]() -> QByteArray {
                return std::exchange(*sent, true) ? QByteArray() : brokenReport;
            },
            brokenReport.size()))
        return false;
    const int before = int(mox.errors().count(brokenReportError));
    return waitUntil(
               [&] { return runtime.ended() && mox.errors().count(brokenReportError) > before; },
               60000) &&
           runtime.received().startsWith("CLOSE\n");
}

void TestReportBounds::hostileStream_data()
{
    QTest::addColumn<Pieces>("pieces");
    QTest::addColumn<qint64>("limit");     // what the runtime would send at most
    QTest::addColumn<QByteArray>("error"); // the viewer's error line
    QTest::addColumn<qint64>("memory");    // what the viewer may hold

    const QByteArray token = "Error loading: The report stream holds a text, value, comment or "
                             "tag longer than 67108864 bytes.";
    QTest::newRow("text") << repeated(pageHead, "xxxxxxxxxxxxxxxx") << 256 * MB << token
                          << 160 * MB;
    QTest::newRow("attribute value")
        << repeated(pageHead + "<rect x=\"", "1111111111111111") << 256 * MB << token << 160 * MB;
    QTest::newRow("comment") << repeated(pageHead + "<!--", "aaaaaaaaaaaaaaaa") << 256 * MB << token
                             << 160 * MB;
    QTest::newRow("instruction") << repeated(pageHead + "<?Configure ", "a a a a a a a a ")
                                 << 256 * MB << token << 160 * MB;
    QTest::newRow("name") << repeated(pageHead + "<", "nnnnnnnnnnnnnnnn") << 256 * MB
                          << QByteArray("Error loading: The report stream holds a name longer "
                                        "than 65536 bytes.")
                          << 160 * MB;
    // A few megabytes that inflate to gigabytes of zeros: one text.
    QTest::newRow("zeros, compressed")
        << compressed(repeated(pageHead, QByteArray(1024 * 1024, '\0'))) << 8 * MB << token
        << 160 * MB;
    QTest::newRow("small pages") << repeated(reportHead, "<page><g id=\"p%1\"/></page>") << 256 * MB
                                 << QByteArray("Error loading: The report has more than 250000 "
                                               "pages.")
                                 << 160 * MB;
    const QByteArray index = "Error loading: The report defines more than the viewer keeps for "
                             "one report: its pages, fonts, glyphs, images and ids take more "
                             "than 128 MB.";
    QTest::newRow("ids") << repeated(pageHead, "<a id=\"x%1\"/>") << 256 * MB << index << 320 * MB;
    // Each font's glyph of a high code takes a table of every code.
    QTest::newRow("fonts") << repeated(pageHead,
                                       "<font id=\"f%1\"><glyph unicode=\"&#xFFEE;\"/></font>")
                           << 256 * 1024LL << index << 320 * MB;
    // Valid content that inflates without end: the spool file is bounded.
    QTest::newRow("endless content, compressed")
        << compressed(repeated(pageHead, "<a/><a/><a/><a/>")) << 64 * MB
        << QByteArray("Error loading: The report stream is longer than 1073741824 bytes.")
        << 160 * MB;
}

void TestReportBounds::hostileStream()
{
    QFETCH(Pieces, pieces);
    QFETCH(qint64, limit);
    QFETCH(QByteArray, error);
    QFETCH(qint64, memory);
    memory = memoryBound(memory);

    Mox mox;
    QVERIFY(mox.listening());
    Runtime runtime;
    QVERIFY(runtime.start(mox.port, pieces, limit));
    QVERIFY(waitUntil([&] { return mox.viewer() != 0; }, 60000));
    const qint64 viewer = mox.viewer();

    // Until the viewer ends the report, or it has taken far more than it may.
    constexpr qint64 spoolBound = 1024 * MB + 64 * 1024;
    const auto pastBounds = [&] {
        return processMemory(viewer) > memory || largestUnnamedOpenFile(viewer) > spoolBound;
    };
    (void)waitUntil([&] { return runtime.ended() || pastBounds(); }, 240000);
    QVERIFY2(runtime.ended(),
             qPrintable(QStringLiteral("the report was not ended after %1 bytes; the viewer "
                                       "holds %2 bytes and a spool file of %3")
                            .arg(runtime.sent())
                            .arg(processMemory(viewer))
                            .arg(largestUnnamedOpenFile(viewer))));
    QVERIFY2(processMemory(viewer, "VmHWM") <= memory,
             qPrintable(QString::number(processMemory(viewer, "VmHWM"))));
    QVERIFY(largestUnnamedOpenFile(viewer) <= spoolBound);
    QVERIFY(waitUntil([&] { return mox.errors().contains(error); }, 30000));
    // The viewer closed the report: the runtime heard it.
    QVERIFY(runtime.received().startsWith("CLOSE\n"));

    // The same viewer reads the next report.
    QVERIFY(viewerReadsNextReport(mox));
    QCOMPARE(mox.viewer(), viewer);
    QVERIFY2(!mox.errors().contains("Critical:") && !mox.errors().contains("Fatal:"),
             mox.errors().constData());
}

// The viewer stopped: the program takes from the runtime no more than a
// little above what the viewer's socket and the system hold, and keeps
// little; once the viewer reads again, everything comes, in order.
void TestReportBounds::relayWaitsForTheViewer()
{
    Mox mox;
    QVERIFY(mox.listening());
    // A first report starts the viewer; once it listens it is stopped, and
    // the second connects to it still (the system accepts for it).
    Runtime first;
    QVERIFY(first.start(
        mox.port, [] { return QByteArray(); }, 0));
    QVERIFY(waitUntil([&] { return mox.viewer() != 0 && listensOnTcp(mox.viewer()); }, 60000));
    const qint64 viewer = mox.viewer();
    const qint64 base = processMemory(mox.process.processId());
    QVERIFY(base > 0);
    QCOMPARE(::kill(pid_t(viewer), SIGSTOP), 0);

    constexpr qint64 total = 512 * MB;
    const QByteArray tail = "</g></page><!x";
    auto tailSent = std::make_shared<bool>(false);
    Pieces content = repeated(pageHead, "<rect width=\"1\"/>");
    auto sent = std::make_shared<qint64>(0);
    Runtime runtime;
    QVERIFY(runtime.start(
        mox.port,
        [&, content, sent, tailSent]() -> QByteArray {
            if (*sent >= total)
                return std::exchange(*tailSent, true) ? QByteArray() : tail;
            QByteArray piece = content();
            *sent += piece.size();
            return piece;
        },
        2 * total));

    // The runtime is held back: what it sent stops growing.
    qint64 last = -1;
    QElapsedTimer still;
    still.start();
    const bool stalled = waitUntil(
        [&] {
            if (runtime.sent() != last) {
                last = runtime.sent();
                still.restart();
            }
            return still.elapsed() > 1000 || runtime.sent() >= total ||
                   processMemory(mox.process.processId()) > base + memoryBound(256 * MB);
        },
        120000);
    const qint64 held = processMemory(mox.process.processId(), "VmHWM") - base;
    const qint64 taken = runtime.sent();
    ::kill(pid_t(viewer), SIGCONT);
    QVERIFY(stalled);
    QVERIFY2(taken < 64 * MB, qPrintable(QString::number(taken)));
    QVERIFY2(held < memoryBound(64 * MB), qPrintable(QString::number(held)));

    // All of it reaches the viewer, which reads on to the mistake at its end.
    QVERIFY(waitUntil([&] { return runtime.ended(); }, 240000));
    QVERIFY(runtime.allSent());
    QVERIFY(waitUntil([&] { return mox.errors().contains(brokenReportError); }, 30000));
}

MOX_TEST_GUILESS_MAIN(TestReportBounds)
#include "tst_reportbounds.moc"

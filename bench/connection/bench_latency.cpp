// Latency of single messages through a real loopback connection with the AUI
// front end: an order written on the runtime's socket until its node is in the
// View's tree on the GUI thread, and an event queued in the View until its
// bytes are complete on the runtime's socket. The floor is a plain QTcpSocket
// echo of the same bytes through a worker thread: one write, read until all
// bytes are back. Each runs with isolated messages and back to back.
#include "../benchmain.h"
#include "connection/cbesocket.h"
#include "connection/connectionbackendthreadprivate.h"
#include "connection/connectionhost.h"
#include "connection/frontendid.h"
#include "controller/auiconnection.h"
#include "controller/cfeaui.h"
#include "controller/controllerui.h"
#include "view/core/view.h"
#include "wiretools.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Throttle = ConnectionBackEndThreadPrivate;

constexpr int Iterations = 200;
constexpr auto Deadline = std::chrono::seconds(10);

// Every message is timed alone, and the worker thread's delivery throttle must
// never hold one back: it sleeps ThrottleSleepMs after ThrottleCount
// deliveries within ThrottleWindowMs, and a framed message is two deliveries
// (the message and the end of the read). An unpaced loop trips it every 50
// framed messages and adds the sleep to the next one. Two paces stay below
// it: isolated messages, each written at least SpacingMs after the runtime's
// last one, as a user's action or a runtime's answer comes; and back to back,
// in bursts of at most BurstDeliveries deliveries, each after a pause that
// lets the throttle's window run out. The floor is paced the same, so that
// both start from equally idle or busy threads.
enum class Pace { Isolated, BackToBack };
constexpr int SpacingMs = 25;
static_assert(2 * Throttle::ThrottleWindowMs / SpacingMs < Throttle::ThrottleCount - 10);
constexpr int BurstDeliveries = Throttle::ThrottleCount - 20;
constexpr int PauseMs = Throttle::ThrottleWindowMs + 100;

enum class Wire { FramedZlib, Lines };
// An order that updates a field, one that appends a window, an action event.
enum class Message { Update, Append, Action };

constexpr int ActionId = 7;
constexpr int FieldId = 3;

// A screen with a field and an action, the runtime waiting for the user.
const QByteArray setupOrder =
    "om 0 {{an 0 UserInterface 0 {{name \"bench\"}{runtimeStatus \"interactive\"}{focus \"3\"}} "
    "{{Window 1 {{name \"w_orders\"}{text \"Orders\"}} {{Form 2 {{name \"orders\"}} "
    "{{FormField 3 {{name \"formonly.customer\"}{colName \"customer\"}{value \"Customer 0\"}"
    "{varType \"CHAR(20)\"}} {{Edit 4 {{width \"20\"}{maxLength \"20\"}} {}}}} "
    "{Action 7 {{name \"accept\"}} {}}}}}}}}}\n";

QByteArray valueText(int serial)
{
    return "Customer " + QByteArray::number(serial);
}

// The new value of one field.
QByteArray updateOrder(int serial)
{
    return "om " + QByteArray::number(serial) + " {{un 3 {{value \"" + valueText(serial) +
           "\"}}}}\n";
}

constexpr int AppendedNodes = 16;

int windowId(int serial)
{
    return 1000 + serial * 100;
}

// A small window: a form of four captioned fields and a button.
QByteArray appendOrder(int serial)
{
    int id = windowId(serial);
    const auto next = [&id] {
        return QByteArray::number(id++);
    };
    QByteArray text = "om " + QByteArray::number(serial) + " {{an 0 Window " + next();
    text += " {{name \"w_customer\"}{text \"Customer\"}{style \"dialog\"}} {{Form " + next();
    text += " {{name \"customer\"}{text \"Customer\"}} {{Grid " + next();
    text += " {{width \"40\"}{height \"5\"}} {";
    const char *const names[] = {"number", "name", "city", "phone"};
    for (int row = 0; row < 4; ++row) {
        const QByteArray name = names[row];
        const QByteArray y = QByteArray::number(row);
        text += "{Label " + next();
        text += " {{text \"" + name + ":\"}{posX \"1\"}{posY \"" + y + "\"}{gridWidth \"10\"}} {}}";
        text += "{FormField " + next();
        text += " {{name \"customer." + name + "\"}{colName \"" + name +
                "\"}{value \"\"}{varType \"CHAR(30)\"}{fieldId \"" + y + "\"}{tabIndex \"" +
                QByteArray::number(row + 1) + "\"}} {{Edit " + next();
        text += " {{posX \"12\"}{posY \"" + y +
                "\"}{gridWidth \"30\"}{width \"30\"}{maxLength \"30\"}} {}}}}";
    }
    text += "{Button " + next();
    text += " {{name \"ok\"}{text \"OK\"}{posX \"12\"}{posY \"4\"}} {}}";
    // The grid's children and the grid, the form's, the window's, the order.
    text += "}}}}}}}\n";
    Q_ASSERT(id == windowId(serial) + AppendedNodes);
    return text;
}

QByteArray removalOrder(int serial, int windowSerial)
{
    return "om " + QByteArray::number(serial) + " {{rn " +
           QByteArray::number(windowId(windowSerial)) + "}}\n";
}

QByteArray answerOrder(int serial)
{
    return "om " + QByteArray::number(serial) + " {{un 0 {{runtimeStatus \"interactive\"}}}}\n";
}

// What the front end sends for the action: written from the documented
// format, used for the floor's size and to check the first event.
QByteArray actionEventText(int number)
{
    return "event _om " + QByteArray::number(number) + "{}{{ActionEvent 0{{idRef \"" +
           QByteArray::number(ActionId) + "\"}}}}\n";
}

// Connection logging off, as in a Monitor without console or session log.
class QuietHost : public ConnectionHost
{
public:
    QuietHost() { ConnectionHost::install(this); }
    ~QuietHost() override { ConnectionHost::install(nullptr); }
    void writeLog(const LogMessage &) override {}
};

class Listener : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        CBESocket::createConnection(descriptor);
    }
};

// Runs the GUI thread's event loop until the condition holds or the deadline
// passes (main keeps a slow timer running, so that the loop wakes to see it).
template<typename Condition>
bool spin(Condition condition)
{
    const auto end = Clock::now() + Deadline;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

class Pacer
{
public:
    Pacer(Pace pace, Wire wire)
        : m_pace(pace)
        , m_deliveries(wire == Wire::FramedZlib ? 2 : 1)
    {}

    // Before each message of the runtime, timed or not; serves events while
    // it waits.
    void beforeMessage()
    {
        if (m_pace == Pace::Isolated) {
            waitUntil(m_last + std::chrono::milliseconds(SpacingMs));
            return;
        }
        // The first burst waits too: the window began with the connection.
        m_count += m_deliveries;
        if (m_count > BurstDeliveries || m_first) {
            waitUntil(m_last + std::chrono::milliseconds(PauseMs));
            m_count = m_deliveries;
            m_first = false;
        }
    }
    void sent() { m_last = Clock::now(); }

private:
    static void waitUntil(Clock::time_point due)
    {
        const auto now = Clock::now();
        if (now >= due)
            return;
        QEventLoop loop;
        QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(due - now),
                           Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }

    Pace m_pace;
    int m_deliveries;
    int m_count = 0;
    bool m_first = true;
    Clock::time_point m_last = Clock::now();
};

// Per-message latencies: the mean goes to the time column (manual time), the
// median, the 99th percentile and the slowest beside it. A throttled delivery
// would show as a slowest message near ThrottleSleepMs.
class Samples
{
public:
    void add(benchmark::State &state, Clock::duration elapsed, qint64 bytes)
    {
        const double seconds = std::chrono::duration<double>(elapsed).count();
        state.SetIterationTime(seconds);
        m_us.push_back(seconds * 1e6);
        m_bytes += bytes;
    }
    void report(benchmark::State &state)
    {
        if (m_us.empty())
            return;
        std::sort(m_us.begin(), m_us.end());
        state.counters["median_us"] = m_us[m_us.size() / 2];
        state.counters["p99_us"] = m_us[std::min(m_us.size() - 1, m_us.size() * 99 / 100)];
        state.counters["max_us"] = m_us.back();
        state.counters["wire_bytes"] = double(m_bytes) / double(m_us.size());
    }

private:
    std::vector<double> m_us;
    qint64 m_bytes = 0;
};

// The runtime's end of a connection to the listener, in the GUI thread, past
// the handshake and the first screen.
class Session
{
public:
    explicit Session(Wire wire)
        : m_framed(wire == Wire::FramedZlib)
    {
        QObject::connect(&m_runtime, &QIODevice::readyRead, [this] { read(); });
    }

    ~Session()
    {
        m_runtime.disconnectFromHost();
        // The front end, its View and the worker thread go once the client
        // saw the end of the connection.
        spin([] { return CFEAui::frontEnds().isEmpty(); });
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Null on success, else what failed.
    const char *open()
    {
        if (!m_listener.listen(QHostAddress::LocalHost, 0))
            return "listen failed";
        m_runtime.connectToHost(QHostAddress::LocalHost, m_listener.serverPort());
        if (!m_runtime.waitForConnected(5000))
            return "connect failed";
        const QByteArray options =
            m_framed ? "{encapsulation \"1\"}{compression \"zlib\"}" : "{encapsulation \"0\"}";
        write("meta Connection{{protocolVersion \"102\"}{interfaceVersion \"110\"}"
              "{runtimeVersion \"3.20.05\"}{encoding \"UTF-8\"}" +
              options + "{filetransfer \"0\"}{frontEndID \"" + frontEndId().toLatin1() +
              "\"}{procId \"bench-1\"}{programName \"bench\"}}\n");
        if (!spin([this] { return m_answer.endsWith('\n'); }))
            return "no handshake answer";
        if (!m_answer.startsWith("meta Client{") ||
            m_answer.contains("{encapsulation \"1\"}") != m_framed ||
            m_answer.contains("{compression \"zlib\"}") != m_framed)
            return "unexpected handshake answer";
        if (m_framed) {
            m_deflater = std::make_unique<wire::Deflater>();
            m_reader = std::make_unique<wire::Reader>(true);
        }
        write(encode(setupOrder));
        if (!spin([] { return !CFEAui::frontEnds().isEmpty(); }))
            return "no front end";
        m_frontEnd = CFEAui::frontEnds().constFirst();
        if (!spin([this] { return !m_frontEnd || canSend(); }) || !view() ||
            !view()->nodeById(ActionId))
            return "the first screen was not applied";
        return nullptr;
    }

    // The runtime's own work, done before the clock starts.
    QByteArray encode(const QByteArray &message)
    {
        return m_deflater ? m_deflater->frame(message) : message;
    }
    void write(const QByteArray &bytes)
    {
        m_runtime.write(bytes);
        m_runtime.flush();
    }

    View *view() const { return m_frontEnd ? m_frontEnd->view() : nullptr; }
    bool canSend() const { return m_frontEnd && m_frontEnd->auiConnection()->canSend(); }
    QList<QByteArray> &received() { return m_received; }
    qint64 bytesRead() const { return m_bytesRead; }

private:
    void read()
    {
        const QByteArray bytes = m_runtime.readAll();
        m_bytesRead += bytes.size();
        qsizetype pos = 0;
        // The handshake answer is a line even when it switches framing on.
        if (!m_answer.endsWith('\n')) {
            const qsizetype end = bytes.indexOf('\n');
            m_answer += bytes.left(end < 0 ? bytes.size() : end + 1);
            if (end < 0)
                return;
            pos = end + 1;
        }
        if (m_reader) {
            for (const wire::Frame &frame : m_reader->feed(bytes.mid(pos)))
                if (frame.type == 1)
                    m_received.append(frame.payload);
            return;
        }
        m_lines += bytes.mid(pos);
        for (qsizetype end; (end = m_lines.indexOf('\n')) >= 0;) {
            m_received.append(m_lines.left(end + 1));
            m_lines.remove(0, end + 1);
        }
    }

    QuietHost m_host;
    Listener m_listener;
    QTcpSocket m_runtime;
    bool m_framed;
    std::unique_ptr<wire::Deflater> m_deflater;
    std::unique_ptr<wire::Reader> m_reader;
    QPointer<CFEAui> m_frontEnd;
    QByteArray m_answer;
    QByteArray m_lines;
    QList<QByteArray> m_received;
    qint64 m_bytesRead = 0;
};

void orderLatency(benchmark::State &state, Message kind, Wire wire, Pace pace)
{
    Session session(wire);
    if (const char *error = session.open()) {
        state.SkipWithError(error);
        return;
    }
    const QPointer<View> view = session.view();
    Samples samples;
    Pacer pacer(pace, wire);
    int serial = 0;
    for (auto _ : state) {
        ++serial;
        const QByteArray bytes =
            session.encode(kind == Message::Update ? updateOrder(serial) : appendOrder(serial));
        const QString value = QString::fromLatin1(valueText(serial));
        // The button, the last node of the window.
        const int last = windowId(serial) + AppendedNodes - 1;
        const auto applied = [&] {
            if (!view || view->isFailed())
                return true;
            if (kind == Message::Update)
                return view->nodeById(FieldId)->getValue() == value;
            return bool(view->nodeById(last));
        };
        pacer.beforeMessage();
        const auto start = Clock::now();
        session.write(bytes);
        pacer.sent();
        if (!spin(applied) || !view || view->isFailed()) {
            state.SkipWithError("the order was not applied");
            return;
        }
        samples.add(state, Clock::now() - start, bytes.size());
        if (kind == Message::Append) {
            const int window = serial;
            pacer.beforeMessage();
            session.write(session.encode(removalOrder(++serial, window)));
            pacer.sent();
            if (!spin([&] { return !view || !view->nodeById(windowId(window)); }) || !view ||
                view->isFailed()) {
                state.SkipWithError("the window was not removed");
                return;
            }
        }
    }
    samples.report(state);
}

void eventLatency(benchmark::State &state, Wire wire, Pace pace)
{
    Session session(wire);
    if (const char *error = session.open()) {
        state.SkipWithError(error);
        return;
    }
    const NodePointer action = session.view()->nodeById(ActionId);
    Samples samples;
    Pacer pacer(pace, wire);
    int serial = 0;
    for (auto _ : state) {
        session.received().clear();
        const qint64 before = session.bytesRead();
        // For the answer that follows the event.
        pacer.beforeMessage();
        View *view = session.view();
        if (!view || view->isFailed()) {
            state.SkipWithError("the connection ended");
            return;
        }
        const auto start = Clock::now();
        view->controllerUI()->addActionEvent(action);
        if (!spin([&] { return !session.received().isEmpty(); })) {
            state.SkipWithError("no event arrived");
            return;
        }
        samples.add(state, Clock::now() - start, session.bytesRead() - before);
        if (serial == 0 && session.received().constFirst() != actionEventText(0)) {
            state.SkipWithError("unexpected event text");
            return;
        }
        // The runtime's answer gives the token back.
        session.write(session.encode(answerOrder(++serial)));
        pacer.sent();
        if (!spin([&] { return session.canSend(); })) {
            state.SkipWithError("the answer was not applied");
            return;
        }
    }
    samples.report(state);
}

void BM_Latency(benchmark::State &state, Message kind, Wire wire, Pace pace)
{
    if (kind == Message::Action)
        eventLatency(state, wire, pace);
    else
        orderLatency(state, kind, wire, pace);
}

// Echoes every byte back, in a worker thread as the connection's socket is.
class EchoServer : public QTcpServer
{
public:
    EchoServer()
    {
        m_worker.moveToThread(&m_thread);
        m_thread.start();
    }
    ~EchoServer() override
    {
        QMetaObject::invokeMethod(
            &m_worker, [this] { qDeleteAll(m_worker.children()); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        QMetaObject::invokeMethod(&m_worker, [this, descriptor] {
            auto *socket = new QTcpSocket(&m_worker);
            socket->setSocketDescriptor(descriptor);
            QObject::connect(socket, &QIODevice::readyRead, socket, [socket] {
                socket->write(socket->readAll());
                socket->flush();
            });
        });
    }

private:
    QThread m_thread;
    QObject m_worker;
};

// The bytes one message of the case puts on the wire: framed, the second
// message of a stream, as nearly all are.
QByteArray caseBytes(Message kind, Wire wire)
{
    const auto text = [kind](int serial) {
        switch (kind) {
        case Message::Update:
            return updateOrder(serial);
        case Message::Append:
            return appendOrder(serial);
        case Message::Action:
            break;
        }
        return actionEventText(serial);
    };
    if (wire == Wire::Lines)
        return text(2);
    wire::Deflater deflater;
    deflater.frame(text(1));
    return deflater.frame(text(2));
}

void BM_EchoFloor(benchmark::State &state, Message kind, Wire wire, Pace pace)
{
    const QByteArray bytes = caseBytes(kind, wire);
    EchoServer server;
    QTcpSocket socket;
    qint64 received = 0;
    QObject::connect(&socket, &QIODevice::readyRead, [&] { received += socket.readAll().size(); });
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        state.SkipWithError("listen failed");
        return;
    }
    socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
    if (!socket.waitForConnected(5000)) {
        state.SkipWithError("connect failed");
        return;
    }
    Samples samples;
    Pacer pacer(pace, wire);
    for (auto _ : state) {
        received = 0;
        pacer.beforeMessage();
        const auto start = Clock::now();
        socket.write(bytes);
        socket.flush();
        pacer.sent();
        if (!spin([&] { return received >= bytes.size(); })) {
            state.SkipWithError("the echo did not come back");
            return;
        }
        samples.add(state, Clock::now() - start, bytes.size());
        // The append's untimed removal, so that both keep the same pace.
        if (kind == Message::Append) {
            pacer.beforeMessage();
            pacer.sent();
        }
    }
    samples.report(state);
}

using Function = void (*)(benchmark::State &, Message, Wire, Pace);

void add(const std::string &name, Function function, Message kind, Wire wire, Pace pace)
{
    benchmark::RegisterBenchmark(name.c_str(), function, kind, wire, pace)
        ->Iterations(Iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

// Each figure with its floor beside it:
// BM_OrderLatency/update/framed_zlib/isolated, then BM_EchoFloor/update/...
void registerBenchmarks()
{
    const struct
    {
        Message kind;
        const char *name;
    } kinds[] = {
        {Message::Update, "update"}, {Message::Append, "append"}, {Message::Action, "action"}};
    const struct
    {
        Wire wire;
        const char *name;
    } wires[] = {{Wire::FramedZlib, "framed_zlib"}, {Wire::Lines, "lines"}};
    const struct
    {
        Pace pace;
        const char *name;
    } paces[] = {{Pace::Isolated, "isolated"}, {Pace::BackToBack, "back_to_back"}};
    for (const auto &p : paces) {
        for (const auto &k : kinds) {
            for (const auto &w : wires) {
                const std::string name = std::string("/") + k.name + "/" + w.name + "/" + p.name;
                const char *figure =
                    k.kind == Message::Action ? "BM_EventLatency" : "BM_OrderLatency";
                add(figure + name, &BM_Latency, k.kind, w.wire, p.pace);
                add("BM_EchoFloor" + name, &BM_EchoFloor, k.kind, w.wire, p.pace);
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Nodes need an application object; widgets are never shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CFEAui::install();
    QTimer watchdog;
    watchdog.start(1000);
    registerBenchmarks();
    return runBenchmarks(argc, argv);
}

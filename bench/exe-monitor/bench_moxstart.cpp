// mox started as a user starts it (-a -D, a port of its own, an empty home)
// until its Monitor window is on the X screen and painted, beside a Qt
// Widgets program that shows one bare window of the Monitor's size and
// title (the floor). Needs an X display: run it under
// scripts/run-with-wm.sh. MOX_PROGRAM names another mox to start (to
// compare two builds with one benchmark).

#include "../benchmain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const QByteArray title = "Ostrand Desktop Client";

// The processor time a process's threads have had so far, in milliseconds
// (the scheduler's own count): a figure that a busy machine does not stretch
// as it does the time on the clock.
double processorMilliseconds(qint64 pid)
{
    double total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            total += stat.readAll().split(' ').value(0).toDouble() / 1e6;
    }
    return total;
}

quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

struct Display
{
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t netWmName = 0;
    xcb_atom_t utf8 = 0;

    Display()
    {
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection))
            return;
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        netWmName = atom("_NET_WM_NAME");
        utf8 = atom("UTF8_STRING");
    }
    ~Display() { xcb_disconnect(connection); }
    bool ok() const { return root != 0; }

    xcb_atom_t atom(const char *name) const
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : 0;
    }

    QByteArray name(xcb_window_t window) const
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, window, netWmName, utf8, 0, 256),
                                   nullptr),
            &std::free);
        if (!reply)
            return {};
        return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    // The viewable window below root (at most two levels, as under a
    // reparenting window manager) whose name starts with the Monitor's title.
    xcb_window_t find(xcb_window_t parent, int depth) const
    {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr),
            &std::free);
        if (!tree)
            return 0;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            if (name(children[i]).startsWith(title) && viewable(children[i]))
                return children[i];
            if (depth > 1) {
                if (const xcb_window_t found = find(children[i], depth - 1))
                    return found;
            }
        }
        return 0;
    }

    bool viewable(xcb_window_t window) const
    {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
            xcb_get_window_attributes_reply(connection,
                                            xcb_get_window_attributes(connection, window), nullptr),
            &std::free);
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // Painted: the window's top-left corner, where the Monitor's first page
    // button lies, shows more than one colour (an unpainted window shows
    // one, or what lay beneath).
    bool painted(xcb_window_t window) const
    {
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
            xcb_get_image_reply(
                connection,
                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, 96, 64, ~0u),
                nullptr),
            &std::free);
        if (!image)
            return false;
        const auto *pixels = reinterpret_cast<const quint32 *>(xcb_get_image_data(image.get()));
        QSet<quint32> colours;
        for (int i = 0; i < xcb_get_image_data_length(image.get()) / 4 && colours.size() < 3; ++i)
            colours.insert(pixels[i] & 0xffffff);
        return colours.size() >= 3;
    }
};

void startUntilShown(benchmark::State &state, const QString &program, const QStringList &options)
{
    Display display;
    if (!display.ok()) {
        state.SkipWithError("no X display: run under scripts/run-with-wm.sh");
        return;
    }
    double processor = 0;
    for (auto _ : state) {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        QStringList arguments = options;
        if (!arguments.isEmpty())
            arguments << QStringLiteral("-p") << QString::number(freePort());
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto start = std::chrono::steady_clock::now();
        process.start(program, arguments);
        const QDeadlineTimer deadline(30000);
        xcb_window_t window = 0;
        bool shown = false;
        while (!shown && !deadline.hasExpired() && process.state() != QProcess::NotRunning) {
            if (!window)
                window = display.find(display.root, 2);
            shown = window && display.painted(window);
        }
        const auto end = std::chrono::steady_clock::now();
        processor += processorMilliseconds(process.processId());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(10000);
        }
        if (!shown) {
            state.SkipWithError("no window was shown");
            break;
        }
    }
    state.counters["processor_ms"] =
        benchmark::Counter(processor, benchmark::Counter::kAvgIterations);
}

void BM_MoxShowsMonitor(benchmark::State &state)
{
    const QString program = qEnvironmentVariableIsEmpty("MOX_PROGRAM")
                                ? QStringLiteral(MOX_PATH)
                                : qEnvironmentVariable("MOX_PROGRAM");
    startUntilShown(state, program, {QStringLiteral("-a"), QStringLiteral("-D")});
}
BENCHMARK(BM_MoxShowsMonitor)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);

void BM_BareWindowProgram(benchmark::State &state)
{
    startUntilShown(state, QStringLiteral(SHOWN_WINDOW_PATH), {});
}
BENCHMARK(BM_BareWindowProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

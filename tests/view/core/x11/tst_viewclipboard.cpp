// Whether the clipboard holds text, as each View keeps it for its paste
// action, with real owners of the X clipboard: another program that copied
// text, one that took the clipboard and never answers, and the program's
// own copy. Neither a runtime's hello, a change of owner nor a runtime's
// read of the clipboard waits on the owner: Qt waits 5 s for each answer it
// asks for, and the event loop here never stops for half that.
#include "../../../common/isolatedhome.h"
#include "../../standinsession.h"
#include "view/core/view.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const QByteArray tree = "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}"
                        "{currentWindow \"1\"}} {{Window 1 {{name \"w\"}} {}}}}}\n";

// Qt's wait for one answer of the clipboard's owner.
constexpr qint64 qtClipboardWaitMsecs = 5000;
// A text of 2 MiB comes in parts.
constexpr int largeRepeats = 2 * 1024 * 1024 / 16;

// The longest time the event loop took to come round while the watch lived.
class StallWatch
{
public:
    StallWatch()
    {
        m_since.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { note(); });
        m_timer.start(10);
    }
    qint64 longest()
    {
        note();
        return m_longest;
    }

private:
    void note() { m_longest = std::max(m_longest, m_since.restart()); }

    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// Another program that owns the clipboard until its input ends: one that
// copied a text, or one that never answers.
class Owner
{
public:
    ~Owner() { end(); }
    bool start(const QString &kind)
    {
        QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);
        if (kind == QLatin1String("silent") || kind == QLatin1String("parts"))
            m_process.start(QStringLiteral(SELECTION_OWNER_PROGRAM),
                            {kind, QStringLiteral("never")});
        else if (kind == QLatin1String("large"))
            m_process.start(QStringLiteral(CLIPBOARD_OWNER_PROGRAM),
                            {QStringLiteral("0123456789abcdef"), QString::number(largeRepeats)});
        else
            m_process.start(QStringLiteral(CLIPBOARD_OWNER_PROGRAM), {QStringLiteral("copied")});
        // Owned as far as the X server is concerned, and Qt has seen it (a
        // program that waits on the owner sees it late).
        return m_process.waitForStarted(10000) &&
               waitUntil(
                   [this] {
                       m_output += m_process.readAllStandardOutput();
                       return m_output.contains("owned");
                   },
                   60000) &&
               waitUntil([&changed] { return !changed.isEmpty(); }, 60000);
    }
    bool end()
    {
        if (m_process.state() == QProcess::NotRunning)
            return true;
        m_process.closeWriteChannel();
        return m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace

class TestViewClipboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void helloDoesNotWaitOnASilentOwner();
    void changeOfOwnerDoesNotWait();
    void followsTheOwner_data();
    void followsTheOwner();
    void runtimeReadDoesNotWait_data();
    void runtimeReadDoesNotWait();

private:
    View *startApplication(const QString &procId);

    StandInSession m_session;
    std::vector<std::unique_ptr<RuntimePeer>> m_peers;
};

void TestViewClipboard::init()
{
    CFEAui::install();
    QVERIFY(m_session.listen());
}

void TestViewClipboard::cleanup()
{
    for (const auto &peer : m_peers)
        QVERIFY(StandInSession::stop(*peer));
    m_peers.clear();
    QVERIFY(m_session.close());
    QGuiApplication::clipboard()->clear();
}

View *TestViewClipboard::startApplication(const QString &procId)
{
    m_peers.push_back(std::make_unique<RuntimePeer>(m_session.options(procId)));
    RuntimePeer &peer = *m_peers.back();
    peer.setScript(parseRuntimeScript(tree));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    const qsizetype before = CFEAui::frontEnds().size();
    peer.start();
    if (!waitUntil([&] { return !handshake.isEmpty(); }, 30000) ||
        !waitUntil([before] { return CFEAui::frontEnds().size() == before + 1; }, 30000))
        return nullptr;
    View *view = CFEAui::frontEnds().last()->view();
    return view && waitUntil([view] { return view->nodeById(1) != nullptr; }, 30000) ? view
                                                                                     : nullptr;
}

// A hello while an owner that never answers holds the clipboard.
void TestViewClipboard::helloDoesNotWaitOnASilentOwner()
{
    Owner silent;
    QVERIFY(silent.start(QStringLiteral("silent")));
    StallWatch stalls;
    for (const char *procId : {"first", "second"}) {
        View *view = startApplication(QString::fromLatin1(procId));
        QVERIFY(view);
        QVERIFY(!view->clipboardHasText());
    }
    QVERIFY2(
        stalls.longest() < qtClipboardWaitMsecs / 2,
        qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(stalls.longest())));
}

// Such an owner takes the clipboard from one that copied text while three
// applications run.
void TestViewClipboard::changeOfOwnerDoesNotWait()
{
    Owner copying;
    QVERIFY(copying.start(QStringLiteral("text")));
    QList<View *> views;
    for (const char *procId : {"one", "two", "three"}) {
        View *view = startApplication(QString::fromLatin1(procId));
        QVERIFY(view);
        views << view;
    }
    QTRY_VERIFY(std::all_of(views.begin(), views.end(),
                            [](const View *view) { return view->clipboardHasText(); }));
    StallWatch stalls;
    Owner silent;
    QVERIFY(silent.start(QStringLiteral("silent")));
    QTRY_VERIFY(std::none_of(views.begin(), views.end(),
                             [](const View *view) { return view->clipboardHasText(); }));
    QVERIFY2(
        stalls.longest() < qtClipboardWaitMsecs / 2,
        qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(stalls.longest())));
}

void TestViewClipboard::followsTheOwner_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<bool>("hasText");
    QTest::newRow("nobody") << "nobody" << false;
    QTest::newRow("a program that copied text") << "text" << true;
    QTest::newRow("that program ended") << "ended" << false;
    QTest::newRow("an owner that never answers") << "silent" << false;
    QTest::newRow("the program's own text") << "own" << true;
    QTest::newRow("the program's own image") << "own image" << false;
}

void TestViewClipboard::followsTheOwner()
{
    QFETCH(QString, owner);
    QFETCH(bool, hasText);
    View *view = startApplication(QStringLiteral("app"));
    QVERIFY(view);
    Owner other;
    if (owner == QLatin1String("text") || owner == QLatin1String("ended") ||
        owner == QLatin1String("silent"))
        QVERIFY(other.start(owner == QLatin1String("silent") ? owner : QStringLiteral("text")));
    if (owner == QLatin1String("ended")) {
        // It had text first.
        QTRY_VERIFY(view->clipboardHasText());
        QVERIFY(other.end());
    }
    if (owner == QLatin1String("own"))
        QGuiApplication::clipboard()->setText(QStringLiteral("mine"));
    if (owner == QLatin1String("own image")) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(image);
    }
    // A View that starts now finds the same.
    View *later = startApplication(QStringLiteral("later"));
    QVERIFY(later);
    QTRY_COMPARE(view->clipboardHasText(), hasText);
    QTRY_COMPARE(later->clipboardHasText(), hasText);
}

void TestViewClipboard::runtimeReadDoesNotWait_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("cbget, an owner that never answers") << "silent" << QByteArray("cbget") << "";
    QTest::newRow("cbget, an owner that announces parts and sends none")
        << "parts" << QByteArray("cbget") << "";
    QTest::newRow("cbget, a program that copied text") << "text" << QByteArray("cbget") << "copied";
    QTest::newRow("cbget, a large text")
        << "large" << QByteArray("cbget")
        << QStringLiteral("0123456789abcdef").repeated(largeRepeats);
    QTest::newRow("cbget, the program's own text") << "own" << QByteArray("cbget") << "mine";
    QTest::newRow("cbadd, an owner that never answers") << "silent" << QByteArray("cbadd") << "+";
    QTest::newRow("cbadd, a program that copied text")
        << "text" << QByteArray("cbadd") << "copied+";
}

// The runtime asks for the clipboard's text while another application runs:
// the answer waits for the owner, the event loop does not.
void TestViewClipboard::runtimeReadDoesNotWait()
{
    QFETCH(QString, owner);
    QFETCH(QByteArray, function);
    QFETCH(QString, clipboard);
    Owner other;
    if (owner == QLatin1String("own"))
        QGuiApplication::clipboard()->setText(QStringLiteral("mine"));
    else
        QVERIFY(other.start(owner));
    QVERIFY(startApplication(QStringLiteral("bystander")));
    QVERIFY(startApplication(QStringLiteral("reader")));
    RuntimePeer &reader = *m_peers.back();
    const qsizetype seen = reader.received().size();
    StallWatch stalls;
    const QByteArray param = function == "cbadd"
                                 ? "{FunctionCallParameter 11 {{dataType \"STRING\"}"
                                   "{value \"+\"}} {}}"
                                 : "";
    reader.send("om 2 {{an 0 FunctionCall 10 {{moduleName \"standard\"}{name \"" + function +
                "\"}{paramCount \"" + (param.isEmpty() ? "0" : "1") + "\"}{returnCount \"1\"}} {" +
                param + "}}}\n");
    QVERIFY(waitUntil([&] { return reader.received().size() > seen; }, 30000));
    const QByteArray answer = reader.received().at(seen).data;
    QVERIFY2(
        stalls.longest() < qtClipboardWaitMsecs / 2,
        qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(stalls.longest())));
    if (function == "cbget") {
        const QByteArray expected =
            "{FunctionCallEvent 0 {{result \"0\"}}{ {FunctionCallReturn 1 {{dataType "
            "\"STRING\"}{isNull \"0\"}{value \"" +
            clipboard.toUtf8() + "\"}}{}}}}";
        QVERIFY2(answer.contains(expected), answer.left(300).constData());
    } else {
        QVERIFY2(answer.contains("{FunctionCallEvent 0 {{result \"0\"}}{ {FunctionCallReturn 1 "
                                 "{{dataType \"INTEGER\"}{isNull \"0\"}{value \"1\"}}{}}}}"),
                 answer.left(300).constData());
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }
}

MOX_TEST_MAIN(TestViewClipboard)
#include "tst_viewclipboard.moc"

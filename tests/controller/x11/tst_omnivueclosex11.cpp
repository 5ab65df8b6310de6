// The Omnivue window closed through the window manager while the runtime
// does not answer the close: the question comes up as a real top-level
// window, No keeps the application, and each later close asks again; so
// does a native application's close.
#include "../../exe-monitor/x11/xdotoolwindows.h"
#include "../omnivuefixture.h"
#include "controller/cfeovaui.h"
#include "view/widget/ovwebengineview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

using namespace OmnivueTest;

namespace {

const QString question = QStringLiteral("The Runtime system is not responding...\nForce "
                                        "terminating the application ?\nWarning: data may be "
                                        "lost !");

// Answers the question from inside the box's own loop, as the user would,
// once the window manager shows the box as a window of its own.
class QuestionAnswerer : public QObject
{
public:
    QuestionAnswerer()
    {
        connect(&m_timer, &QTimer::timeout, this, &QuestionAnswerer::look);
        m_timer.start(20);
    }
    // The answers to give, one per question; a question beyond them stays open.
    QList<QMessageBox::StandardButton> answers;
    int asked = 0;

private:
    void look()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible() || box->text() != question || box == m_answered ||
                !box->windowHandle() || !box->windowHandle()->isExposed() || answers.isEmpty())
                continue;
            if (!windowsNamed(QStringLiteral("Warning")).contains(QString::number(box->winId())))
                continue;
            m_answered = box;
            ++asked;
            box->button(answers.takeFirst())->click();
            return;
        }
    }

    QTimer m_timer;
    QPointer<QMessageBox> m_answered;
};

// Alt+F4 to the window, which the window manager turns into its close.
bool closeThroughWindowManager(QWidget *window)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                   QString::number(window->winId()), QStringLiteral("key"),
                   QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
    // The window takes the focus from this event loop while xdotool waits.
    return waitUntil([&xdotool] { return xdotool.state() == QProcess::NotRunning; }, 20000) &&
           xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

qsizetype closeFrames(const RuntimePeer &peer)
{
    qsizetype n = 0;
    for (const RuntimePeer::Message &message : peer.received())
        n += message.type == 4 ? 1 : 0;
    return n;
}

} // namespace

class TestOmnivueCloseX11 : public QObject, protected OmnivueFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is missing (scripts/install-deps.sh installs it)");
        CFEAui::install();
        CFEOVAui::install();
        QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() +
                              QStringLiteral("/webchannelovbridge.js")));
    }
    void init() { setUpSession(); }
    void cleanup() { tearDownSession(); }

    void noKeepsTheWindowAndTheNextCloseAsksAgain()
    {
        RuntimePeer peer(options(QStringLiteral("CLOSE1")));
        QSignalSpy finished(&peer, &RuntimePeer::finished);
        const QPointer<CFEOVAui> fe = startApp(peer);
        QVERIFY(fe);
        const QPointer<OVWebEngineView> window = fe->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE_WITH_TIMEOUT(window->windowOpacity(), 1.0, 10000);

        QuestionAnswerer user;
        user.answers = {QMessageBox::No, QMessageBox::No, QMessageBox::Yes};
        for (int close = 1; close <= 3; ++close) {
            QVERIFY(closeThroughWindowManager(window));
            // The page sends the close (an empty frame of type 4), which the
            // runtime leaves unanswered.
            QTRY_COMPARE_WITH_TIMEOUT(closeFrames(peer), qsizetype(close), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(user.asked, close, 20000);
            if (close < 3) {
                QVERIFY(fe && !fe->isEnded());
                QVERIFY(window && window->isVisible());
            }
        }
        // Yes ends the application: its window goes, and the runtime's
        // connection with it.
        QTRY_VERIFY_WITH_TIMEOUT(fe.isNull(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 10000);
        QVERIFY(finished.wait(10000) || !finished.isEmpty());
    }

    // A native application closed from the Monitor asks the same way.
    void nativeApplicationAsksAgain()
    {
        RuntimePeer peer(session.options(QStringLiteral("CLOSE2")));
        QSignalSpy finished(&peer, &RuntimePeer::finished);
        QVERIFY(StandInSession::start(peer, tree, 7));
        const QPointer<CFEAui> fe = CFEAui::frontEnds().first();
        QVERIFY(!qobject_cast<CFEOVAui *>(fe));
        // The application's window, as the window manager shows it.
        QTRY_VERIFY_WITH_TIMEOUT(fe->view()->nodeById(1)->widget() &&
                                     fe->view()->nodeById(1)->widget()->window()->isVisible(),
                                 10000);
        QVERIFY(QTest::qWaitForWindowExposed(fe->view()->nodeById(1)->widget()->window()));

        QuestionAnswerer user;
        user.answers = {QMessageBox::No, QMessageBox::Yes};
        for (int close = 1; close <= 2; ++close) {
            // As the Monitor's Close of the application does.
            fe->tryTerminate();
            QTRY_COMPARE_WITH_TIMEOUT(closeFrames(peer), qsizetype(close), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(user.asked, close, 20000);
            if (close < 2)
                QVERIFY(fe && !fe->isEnded());
        }
        QTRY_VERIFY_WITH_TIMEOUT(fe.isNull(), 10000);
        QVERIFY(finished.wait(10000) || !finished.isEmpty());
    }
};

MOX_TEST_ENTRY_POINT
{
    return runWebEngineTests<TestOmnivueCloseX11>(argc, argv);
}

#include "tst_omnivueclosex11.moc"

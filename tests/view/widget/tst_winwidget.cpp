// The host widget of a window embedded in another program's native window,
// on the recording host stand-in: focus crossing the border both ways,
// modality, delete-on-close, and "winwidget:" tags that name no usable
// window.
#include "../../common/isolatedhome.h"
#include "../../controller/sessionfixture.h"
#include "../windowfixture.h"
#include "platform/hostwindow.h"
#include "view/widget/qwinwidget.h"
#include "view/widget/wmainwindow.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The recording host writes this handle in decimal, so texts such as "embed 4242" and the tag
// "winwidget:4242" have to change along with it.
const quintptr hostHandle = 4242;

// Two line edits inside a host widget. They are created in order, which makes them the two ends of
// the Tab chain, where the focus crosses to the host.
struct Client
{
    Client()
    {
        auto *layout = new QVBoxLayout(host);
        first = new QLineEdit(host);
        last = new QLineEdit(host);
        layout->addWidget(first);
        layout->addWidget(last);
        host->show();
    }
    // The QPointer is null if a test has already destroyed the widget, and deleting null does
    // nothing.
    ~Client() { delete host.data(); }
    // The initializer runs before the constructor body, which needs the widget as parent of the
    // layout and both edits.
    QPointer<QWinWidget> host = new QWinWidget(hostHandle);
    QLineEdit *first = nullptr;
    QLineEdit *last = nullptr;
};

} // namespace

class TestWinWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void embedsIntoTheHost();
    void tabLeavesForTheHost();
    void focusArrivesFromTheHost_data();
    void focusArrivesFromTheHost();
    void modalDialogDisablesTheHost_data();
    void modalDialogDisablesTheHost();
    void hostEnabledAgainWhenTheWidgetGoes();
    void deleteOnCloseDialogTakesTheHostWidget();
    void tagPlacesTheWindow_data();
    void tagPlacesTheWindow();

private:
    RecordingHostWindow m_host;
};

void TestWinWidget::init()
{
    // The recorder is shared by all tests and data rows, so a shift state or dead handle left by
    // one would change the next.
    m_host.clearRecord();
    m_host.shift = false;
    m_host.deadHandles.clear();
    HostWindow::install(&m_host);
}

void TestWinWidget::cleanup()
{
    // QtTest runs this after each data row, a failed one too, so the recorder does not stay
    // installed between them.
    HostWindow::install(nullptr);
}

void TestWinWidget::embedsIntoTheHost()
{
    {
        // The inner block destroys the widget before the record is read, as "release" is expected
        // from its destruction.
        QWinWidget widget(hostHandle);
        QVERIFY(widget.isVisible());
    }
    QCOMPARE(m_host.record(),
             QStringList({QStringLiteral("embed 4242"), QStringLiteral("release")}));
}

void TestWinWidget::tabLeavesForTheHost()
{
    Client client;
    client.host->activateWindow();
    // hasFocus() is true only in the active window, so the key checks have to wait for activation.
    QVERIFY(QTest::qWaitForWindowActive(client.host));
    client.first->setFocus();
    QTest::keyClick(client.first, Qt::Key_Tab);
    QVERIFY(client.last->hasFocus());
    // Tab from the first edit stays inside. Only the next one, pressed on the last edit, may hand
    // the focus to the host.
    QVERIFY(!m_host.record().contains(QStringLiteral("focus 4242")));
    QTest::keyClick(client.last, Qt::Key_Tab);
    QCOMPARE(m_host.record().last(), QStringLiteral("focus 4242"));
    // Shift+Tab on the first goes back to the host as well.
    client.first->setFocus();
    // The Tab above has already recorded "focus 4242", and the exact comparison below allows a
    // single entry.
    m_host.clearRecord();
    QTest::keyClick(client.first, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(m_host.record(), QStringList{QStringLiteral("focus 4242")});
    client.last->setFocus();
    QTest::keyClick(client.last, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(client.first->hasFocus());
}

void TestWinWidget::focusArrivesFromTheHost_data()
{
    QTest::addColumn<bool>("shift");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

void TestWinWidget::focusArrivesFromTheHost()
{
    QFETCH(bool, shift);
    Client client;
    client.host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(client.host));
    // Set before the focus arrives, because it decides the end to enter at: the first edit for
    // Tab, the last for Shift+Tab.
    m_host.shift = shift;
    client.host->hostFocusArrived();
    QTRY_VERIFY((shift ? client.last : client.first)->hasFocus());
    QVERIFY(client.host->testAttribute(Qt::WA_KeyboardFocusChange));
}

void TestWinWidget::modalDialogDisablesTheHost_data()
{
    QTest::addColumn<bool>("modal");
    QTest::newRow("modal") << true;
    QTest::newRow("not modal") << false;
}

void TestWinWidget::modalDialogDisablesTheHost()
{
    QFETCH(bool, modal);
    Client client;
    auto *dialog = new QDialog(client.host);
    dialog->setModal(modal);
    // Drops the entries from embedding and showing the client, so that what follows comes from the
    // dialog.
    m_host.clearRecord();
    dialog->show();
    QCOMPARE(m_host.isEnabled(hostHandle), !modal);
    QCOMPARE(client.host->disablesHost(), modal);
    dialog->hide();
    QVERIFY(m_host.isEnabled(hostHandle));
    // Nothing was cleared between show and hide, so the disabling entry is still there for a modal
    // dialog and absent for the other.
    QCOMPARE(m_host.record().contains(QStringLiteral("enable 4242 0")), modal);
    // The focus goes back to where the host had it.
    QCOMPARE(m_host.record().last(), QStringLiteral("focus 4242"));
}

void TestWinWidget::hostEnabledAgainWhenTheWidgetGoes()
{
    auto *host = new QWinWidget(hostHandle);
    auto *dialog = new QDialog(host);
    dialog->setModal(true);
    dialog->show();
    QVERIFY(!m_host.isEnabled(hostHandle));
    // The dialog is still open, so enabling the host again has to come from the destruction alone.
    delete host;
    QVERIFY(m_host.isEnabled(hostHandle));
}

void TestWinWidget::deleteOnCloseDialogTakesTheHostWidget()
{
    QPointer<QWinWidget> host = new QWinWidget(hostHandle);
    auto *dialog = new QDialog(host);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->close();
    // The host must be activated by the time close() returns; the deletion comes later, through
    // the event loop, and is polled for.
    QVERIFY(m_host.record().contains(QStringLiteral("activate 4242")));
    QTRY_VERIFY(!host);
}

// A tag naming no window of another program opens an ordinary top-level
// window and logs why.
void TestWinWidget::tagPlacesTheWindow_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("hosted");
    QTest::addColumn<bool>("logged");
    QTest::newRow("live foreign window") << QStringLiteral("x winwidget:4242 y") << true << false;
    QTest::newRow("handle 0") << QStringLiteral("winwidget:0") << false << false;
    QTest::newRow("no number") << QStringLiteral("winwidget:") << false << false;
    QTest::newRow("no such window") << QStringLiteral("winwidget:99") << false << true;
    // The handle is known only at run time, so "own" is a placeholder that the test replaces.
    QTest::newRow("one of ours") << QStringLiteral("own") << false << true;
    QTest::newRow("too large") << QStringLiteral("winwidget:99999999999999999999999") << false
                               << false;
}

void TestWinWidget::tagPlacesTheWindow()
{
    QFETCH(QString, tag);
    QFETCH(bool, hosted);
    QFETCH(bool, logged);
    RecordingHost log;
    m_host.deadHandles = {99};
    QWidget own;
    own.show();
    if (tag == QLatin1String("own"))
        tag = QStringLiteral("winwidget:%1").arg(own.winId());
    App app;
    // The last argument leaves the window unfinished, so the tag can be set before finish() builds
    // it.
    NWindow *window = app.window(1, QStringLiteral("w"), {}, false);
    window->setAttribute(aui::attr::tag, tag);
    app.finish(window);
    WMainWindow *main = App::mainOf(window);
    QVERIFY(main);
    QCOMPARE(main->isInNativeHost(), hosted);
    // An embedded main window is a child widget, so isWindow() is the opposite of hosted.
    QCOMPARE(main->isWindow(), !hosted);
    const bool why = std::any_of(log.records.cbegin(), log.records.cend(), [](const LogMessage &r) {
        return r.text.contains(QLatin1String("names no window of another program"));
    });
    QCOMPARE(why, logged);
}

MOX_ISOLATED_TEST_MAIN(TestWinWidget, QApplication)
#include "tst_winwidget.moc"

// The "MDI Error" box: what reaches the host, and its time-out when nobody
// is there to answer it because the application replays a recorded log.
#include "../../common/isolatedhome.h"
#include "../timedconnection.h"
#include "connection/connectionhost.h"
#include "view/core/view.h"
#include "view/nodes/mdimanager.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <QtTest>

namespace {

// Checks the request that MDIManager::showError() makes for its error box, without a box
// appearing. A recording host takes the place of the installed ConnectionHost and keeps each
// queued request in a list, while a connection with a settable replay state stands behind a real
// View. The test calls showError() once per data row and compares the one recorded request field
// by field. The host has to be installed before that call and stay alive until the comparisons are
// done.
class BoxHost : public ConnectionHost
{
public:
    // One queued request. The parent is held in a QPointer, so a widget deleted after the call
    // reads as null and does not dangle.
    struct Box
    {
        QString title;
        QString text;
        QPointer<QWidget> parent;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QObject *receiver;
        int autoCloseMsec;
    };

    BoxHost() { ConnectionHost::install(this); }
    // The host lives on the test's stack, so the installed pointer has to be cleared before the
    // object goes.
    ~BoxHost() override { ConnectionHost::install(nullptr); }
    int queueMessageBox(const QString &title, const QString &text, QWidget *parent,
                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                        QMessageBox::StandardButton defaultButton, QObject *receiver,
                        int autoCloseMsec = -1) override
    {
        boxes.append({title, text, parent, icon, buttons, defaultButton, receiver, autoCloseMsec});
        // The id is the new length of the list: the first box gets 1, the second 2.
        return int(boxes.size());
    }

    QList<Box> boxes;
};

class ReplayConnection : public TimedConnection
{
public:
    explicit ReplayConnection(bool replay)
        : m_replay(replay)
    {}
    bool isLogReplay() const override { return m_replay; }

private:
    bool m_replay;
};

} // namespace

class TestMdiError : public QObject
{
    Q_OBJECT

private slots:
    void timeOutOnlyForReplay_data();
    void timeOutOnlyForReplay();
};

void TestMdiError::timeOutOnlyForReplay_data()
{
    QTest::addColumn<bool>("withView");
    QTest::addColumn<bool>("replay");
    QTest::addColumn<int>("autoCloseMsec");

    QTest::newRow("replayed log") << true << true << 2000;
    QTest::newRow("live runtime") << true << false << -1;
    // The replay state is reached through the View. Without one, showError() has nothing to ask,
    // so -1 is expected although the connection replays.
    QTest::newRow("no View") << false << true << -1;
}

void TestMdiError::timeOutOnlyForReplay()
{
    QFETCH(bool, withView);
    QFETCH(bool, replay);
    QFETCH(int, autoCloseMsec);

    BoxHost host;
    // Declared before the View that points to it, so it is destroyed after that View.
    ReplayConnection connection(replay);
    View view(&connection);
    QWidget parent;

    MDIManager::instance().showError(QStringLiteral("The container 'orders' doesn't exist"),
                                     withView ? &view : nullptr, &parent);

    // Stops the test here when nothing was queued, since first() on an empty list is invalid.
    QCOMPARE(host.boxes.size(), 1);
    const BoxHost::Box &box = host.boxes.first();
    QCOMPARE(box.title, QStringLiteral("MDI Error"));
    QCOMPARE(box.text, QStringLiteral("The container 'orders' doesn't exist"));
    QCOMPARE(box.parent.data(), &parent);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.defaultButton, QMessageBox::NoButton);
    QCOMPARE(box.receiver, &MDIManager::instance());
    QCOMPARE(box.autoCloseMsec, autoCloseMsec);
}

MOX_TEST_MAIN(TestMdiError)
#include "tst_mdierror.moc"

// The request to end and the ordered shutdown of the Monitor: the warning
// while a modal window is open, the question while applications run, an
// update cancelled or confirmed, and the shutdown's steps through to the
// event loop being told to quit. Boxes are answered through the manager.
#include "../common/isolatedhome.h"
#include "applicationrow.h"
#include "connection/authorizedhostsmanager.h"
#include "controller/frontcallhost.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "exe-monitor/mox.h"
#include "terminal/moxterminal.h"

#include <QApplication>
#include <QDialog>
#include <QSettings>
#include <QtTest>

class TestShutdown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void modalWindowRefusesTheEnd();
    void questionWhileApplicationsRun();
    void updateCancelled();
    void cancelledUpdateAnswersTheAskingConnection();
    void hiddenTerminalsDuringAnUpdate_data();
    void hiddenTerminalsDuringAnUpdate();
    void updateConfirmedEndsInOrder();

private:
    void answer(QMessageBox::StandardButton button);
    QList<MessageBoxManager::Request> m_Boxes;
    QMessageBox::StandardButton m_Answer = QMessageBox::No;
};

void TestShutdown::initTestCase()
{
    MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &r) {
        m_Boxes.append(r);
        return m_Answer;
    });
}

void TestShutdown::cleanup()
{
    m_Boxes.clear();
}

void TestShutdown::answer(QMessageBox::StandardButton button)
{
    m_Answer = button;
}

void TestShutdown::modalWindowRefusesTheEnd()
{
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    QTRY_VERIFY(QApplication::activeModalWidget());
    Monitor &monitor = Monitor::instance();
    monitor.addApplication(applicationRow(1));
    monitor.checkBeforeEnd();
    QTRY_COMPARE(m_Boxes.size(), 1);
    const MessageBoxManager::Request box = m_Boxes.first();
    QVERIFY(!box.modal);
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.text, QStringLiteral("All modal windows must be closed to quit MOX!"));
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!box.parent);
    QVERIFY(!monitor.isQuitting());

    // During a pending update the refusal changes nothing either: no answer
    // goes to the application that asked, and the update stays pending.
    QSignalSpy results(&monitor, &Monitor::updateResult);
    monitor.setUpdateRequest(QStringLiteral("/nowhere/update.zip"), QString(), false, 1);
    monitor.checkBeforeEnd();
    QTRY_COMPARE(m_Boxes.size(), 2);
    QCOMPARE(m_Boxes.last().text, QStringLiteral("All modal windows must be closed to quit MOX!"));
    QVERIFY(results.isEmpty());
    QVERIFY(monitor.modeFlags() & Monitor::updatePending);
    QVERIFY(!monitor.isQuitting());

    // Once the window is closed the user is asked; No cancels the update.
    dialog.close();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    monitor.addApplication(applicationRow(2));
    answer(QMessageBox::No);
    monitor.checkBeforeEnd();
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().at(0).toInt(), -4);
    QVERIFY(!(monitor.modeFlags() & Monitor::updatePending));
    monitor.removeConnection(2);
    monitor.removeConnection(1);
}

void TestShutdown::questionWhileApplicationsRun()
{
    Monitor &monitor = Monitor::instance();
    QSignalSpy removed(&monitor, &Monitor::connectionRemoved);
    monitor.addApplication(applicationRow(1));
    monitor.addApplication(applicationRow(2));
    answer(QMessageBox::No);
    monitor.checkBeforeEnd();
    QCOMPARE(m_Boxes.size(), 1);
    const MessageBoxManager::Request box = m_Boxes.first();
    QVERIFY(box.modal);
    QCOMPARE(box.title, QStringLiteral("Ostrand Desktop Client"));
    QCOMPARE(box.text, QStringLiteral("There are still applications running.\nAre you sure you "
                                      "want to exit ?"));
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.defaultButton, QMessageBox::No);
    QCOMPARE(box.parent.data(), monitor.currentParentWidget());
    QTest::qWait(50);
    QVERIFY(!monitor.isQuitting());

    // A number without a row changes nothing; a row's end arms the idle check.
    monitor.removeConnection(99);
    QCOMPARE(removed.size(), 0);
    QVERIFY(!monitor.idleTimerActive());
    monitor.removeConnection(2);
    monitor.removeConnection(1);
    QCOMPARE(removed.size(), 2);
    QCOMPARE(removed.at(0).at(0).toInt(), 2);
    QVERIFY(monitor.idleTimerActive());
    // Without "Close" the idle check ends nothing.
    QTRY_VERIFY(!monitor.idleTimerActive());
    QVERIFY(!monitor.isQuitting());
}

void TestShutdown::updateCancelled()
{
    Monitor &monitor = Monitor::instance();
    QSignalSpy results(&monitor, &Monitor::updateResult);
    monitor.addApplication(applicationRow(7));
    monitor.addApplication(applicationRow(8));
    monitor.setUpdateRequest(QStringLiteral("/nowhere/update.zip"),
                             QStringLiteral("Update the client now?"), false, 7);
    answer(QMessageBox::No);
    monitor.checkBeforeEnd();
    QCOMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().text, QStringLiteral("Update the client now?"));
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().at(0).toInt(), -4);
    QCOMPARE(results.first().at(1).toString(), QStringLiteral("User has canceled the update."));
    QVERIFY(!(monitor.modeFlags() & Monitor::updatePending));
    monitor.removeConnection(8);
    monitor.removeConnection(7);
}

// The application that asked hears the refusal: its front call waits for it.
void TestShutdown::cancelledUpdateAnswersTheAskingConnection()
{
    Monitor &monitor = Monitor::instance();
    QSignalSpy decisions(UpdateNotifier::instance(), &UpdateNotifier::updateResult);
    monitor.addApplication(applicationRow(7));
    monitor.addApplication(applicationRow(8));
    answer(QMessageBox::No);
    MonitorConnectionHost host;
    host.handOverUpdate(QStringLiteral("/nowhere/update.zip"),
                        QStringLiteral("Update the client now?"), false, 8);
    QCOMPARE(m_Boxes.size(), 1);
    QCOMPARE(decisions.size(), 1);
    QCOMPARE(decisions.first().at(0).toInt(), 8);
    QCOMPARE(decisions.first().at(1).toInt(), -4);
    QCOMPARE(decisions.first().at(2).toString(), QStringLiteral("User has canceled the update."));
    QCOMPARE(monitor.updateCaller(), -1);
    monitor.removeConnection(8);
    monitor.removeConnection(7);
}

void TestShutdown::hiddenTerminalsDuringAnUpdate_data()
{
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    const QString both = QStringLiteral("There are still applications and terminals running.\nAre "
                                        "you sure you want to %1 ?");
    QTest::newRow("update, hidden terminal")
        << true << false
        << QStringLiteral(
               "There are still applications running.\nAre you sure you want to update ?");
    QTest::newRow("update, shown terminal") << true << true << both.arg(QStringLiteral("update"));
    QTest::newRow("exit, hidden terminal") << false << false << both.arg(QStringLiteral("exit"));
}

// During an update only terminals whose window is shown count as running.
void TestShutdown::hiddenTerminalsDuringAnUpdate()
{
    QFETCH(bool, update);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    Monitor &monitor = Monitor::instance();
    auto *terminal = new MOXTerminal(DirectShortcut(), nullptr);
    terminal->setShown(shown);
    monitor.addTerminal(terminal);
    monitor.addApplication(applicationRow(9));
    if (update)
        monitor.setUpdateRequest(QStringLiteral("/nowhere/update.zip"), QString(), false, 4);
    answer(QMessageBox::No);
    monitor.checkBeforeEnd();
    QCOMPARE(m_Boxes.size(), 1);
    QCOMPARE(m_Boxes.first().text, text);
    QVERIFY(!(monitor.modeFlags() & Monitor::updatePending));
    QVERIFY(!monitor.isQuitting());
    monitor.closeAllTerminals();
    monitor.removeConnection(9);
}

void TestShutdown::updateConfirmedEndsInOrder()
{
    Monitor &monitor = Monitor::instance();
    QTemporaryDir dir;
    QVERIFY(monitor.startListening(0, false, false));
    const QString temp = monitor.tempPath();
    QVERIFY(QDir().mkpath(temp));
    QFile leftOver(temp + QStringLiteral("/file.txt"));
    QVERIFY(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();
    QPointer<MOX> window = new MOX;
    window->show();
    QPointer<QWidget> defaultParent = monitor.defaultParentWidget();

    // A host allowed in memory only reaches hosts.xml at the end.
    AuthorizedHostsManager *hosts = AuthorizedHostsManager::instance();
    hosts->addHost(QStringLiteral("10.0.0.4"), QStringLiteral("kept"), QString(), QString());

    QSignalSpy results(&monitor, &Monitor::updateResult);
    QSignalSpy aboutToQuit(&monitor, &Monitor::aboutToQuit);
    QSignalSpy appQuit(qApp, &QCoreApplication::aboutToQuit);
    // The archive is there, but no updater beside the program to copy: the
    // program ends without the update dialog.
    QFile archive(dir.filePath(QStringLiteral("update.zip")));
    QVERIFY(archive.open(QIODevice::WriteOnly));
    archive.close();
    // Only the application that asked for the update still runs: no
    // question.
    monitor.addApplication(applicationRow(5));
    monitor.setUpdateRequest(dir.filePath(QStringLiteral("update.zip")), QString(), true, 5);
    monitor.checkBeforeEnd();
    QCOMPARE(m_Boxes.size(), 0);
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().at(0).toInt(), 0);
    // The shutdown starts 100 ms later and waits up to 3 s for the
    // applications.
    QTRY_VERIFY(monitor.isQuitting());
    QCOMPARE(aboutToQuit.size(), 0);
    QVERIFY(monitor.stateFlags() & Monitor::endWhenIdle);
    monitor.removeConnection(5);
    QTRY_COMPARE_WITH_TIMEOUT(aboutToQuit.size(), 1, 10000);

    // Windows close, then the final steps.
    QTRY_VERIFY(window.isNull());
    QVERIFY(!monitor.server().isListening());
    QVERIFY(!QFileInfo::exists(temp));
    QVERIFY(defaultParent.isNull());
    QCOMPARE(QSettings().value(QStringLiteral("Monitor/language")).toString(), monitor.language());
    QCOMPARE(AuthorizedHostsManager(hosts->filePath()).hosts(),
             QList<HostRecord>({{"kept", "10.0.0.4", "", ""}}));

    QVERIFY(QDir(dir.path()).entryList(QDir::Files) == QStringList{"update.zip"});

    // A second request after the confirmation does nothing.
    monitor.checkBeforeEnd();
    QCOMPARE(m_Boxes.size(), 0);
    QCOMPARE(aboutToQuit.size(), 1);
}

MOX_ISOLATED_TEST_MAIN(TestShutdown, QApplication)

#include "tst_shutdown.moc"

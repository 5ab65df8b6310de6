// The first start of a new version: the data folder of the newest earlier
// version is taken over before config.xml is read, so the start shows that
// version's options and shortcuts.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/testfiles.h"
#include "common/datafolders.h"
#include "config/configurationmanager.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/startupvalues.h"

#include <QApplication>
#include <QtTest>

class TestVersionTakeOver : public QObject
{
    Q_OBJECT

private slots:
    void firstStartShowsTheEarlierVersionsData();
};

void TestVersionTakeOver::firstStartShowsTheEarlierVersionsData()
{
    const QString root = QFileInfo(versionDataPath()).path();
    QVERIFY(!QFileInfo::exists(versionDataPath()));
    const QByteArray earlier =
        "<kmv configVersion=\"2\"><Monitor pingTimeout=\"33\"/><Shortcuts>"
        "<Shortcut name=\"Term\" type=\"direct\"/><Shortcut name=\"Web\" type=\"http\"/>"
        "</Shortcuts></kmv>";
    writeFile(root + "/5.00.02/config.xml", earlier);
    writeFile(root + "/4.01.05/config.xml",
              "<kmv configVersion=\"2\"><Monitor pingTimeout=\"44\"/></kmv>");

    QList<MessageBoxManager::Request> boxes;
    MessageBoxManager::instance()->setAnswerer([&boxes](const MessageBoxManager::Request &r) {
        boxes.append(r);
        return QMessageBox::Ok;
    });
    StartupValues values;
    QCOMPARE(parseStartupArguments({"-p", QString::number(freeLoopbackPort())}, values, {}),
             StartupParseResult::Parsed);
    Monitor &monitor = Monitor::instance();
    monitor.init(values);
    MessageBoxManager::instance()->setAnswerer({});

    QCOMPARE(readFile(versionDataPath() + "/config.xml"), earlier);
    QCOMPARE(QFileInfo(ConfigurationManager::instance().fileName()).canonicalFilePath(),
             QFileInfo(versionDataPath() + "/config.xml").canonicalFilePath());
    QCOMPARE(monitor.pingTimeout(), 33);
    QCOMPARE(monitor.shortcuts().rowCount(), 2);
    QVERIFY(boxes.isEmpty());
}

MOX_ISOLATED_TEST_MAIN(TestVersionTakeOver, QApplication)
#include "tst_versiontakeover.moc"

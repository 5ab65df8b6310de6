// The Monitor object itself: its construction, the parent of dialogs, the
// registered connection-manager windows, and a start whose alternative
// configuration file cannot be used.
#include "../common/isolatedhome.h"
#include "common/datafolders.h"
#include "config/configurationmanager.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/mox.h"
#include "exe-monitor/startupvalues.h"

#include <QAbstractNetworkCache>
#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QWebEnginePage>
#include <QtTest>

class TestMonitor : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    // Before any window: a window reads its options from config.xml, which
    // fixes the configuration file the start would choose.
    void unusableAlternativeConfiguration();
    void parentOfDialogs();
};

void TestMonitor::construction()
{
    Monitor &monitor = Monitor::instance();
    QCOMPARE(&Monitor::instance(), &monitor);
    QCOMPARE(monitor.objectName(), QStringLiteral("Monitor"));
    QVERIFY(monitor.httpRetries());
    QCOMPARE(monitor.port(), -1);

    auto *cache = qobject_cast<QNetworkDiskCache *>(monitor.network()->cache());
    QVERIFY(cache);
    QCOMPARE(cache->maximumCacheSize(), qint64(335544320));
    QVERIFY(cache->cacheDirectory().endsWith(QLatin1String("/httpcache/")) ||
            cache->cacheDirectory().endsWith(QLatin1String("/httpcache")));

    const QMetaEnum features = QMetaEnum::fromType<QWebEnginePage::Feature>();
    for (int i = 0; i < features.keyCount(); ++i)
        QVERIFY(!monitor.permission(features.value(i)));

    for (const char *name : {"QSsLErrorList", "QNetworkProxy", "QSslError", "QFileInfo",
                             "LogMessage::MessageType", "LogMessage::MessageLevel"})
        QVERIFY2(QMetaType::fromName(name).isValid(), name);
}

void TestMonitor::parentOfDialogs()
{
    Monitor &monitor = Monitor::instance();
    QWidget *fallback = monitor.currentParentWidget();
    QCOMPARE(fallback->objectName(), QStringLiteral("MonitorDefaultParent"));
    QCOMPARE(fallback->windowTitle(), DataNames::productName);
    QCOMPARE(monitor.defaultParentWidget(), fallback);

    auto *first = new MOX;
    auto *second = new MOX;
    QCOMPARE(monitor.windows(), (QList<QWidget *>{first, second}));
    QCOMPARE(monitor.currentParentWidget(), first);
    delete first;
    QCOMPARE(monitor.currentParentWidget(), second);
    delete second;
    QVERIFY(monitor.windows().isEmpty());
    QCOMPARE(monitor.currentParentWidget(), fallback);
}

void TestMonitor::unusableAlternativeConfiguration()
{
    const QString path = ConfigurationManager::defaultPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<kmv configVersion=\"2\"><Monitor pingTimeout=\"33\"/></kmv>");
    file.close();

    QTemporaryDir dir;
    StartupValues values;
    parseStartupArguments({"-c", dir.filePath(QStringLiteral("missing/folder/alt.xml"))}, values,
                          {});
    QList<MessageBoxManager::Request> boxes;
    MessageBoxManager::instance()->setAnswerer([&boxes](const MessageBoxManager::Request &r) {
        boxes.append(r);
        return QMessageBox::Ok;
    });
    Monitor::instance().init(values);
    QVERIFY(ConfigurationManager::instance().attachedFileNames().isEmpty());
    QCOMPARE(Monitor::instance().pingTimeout(), 33);
    // The user is told in a warning box, not only in the log.
    QTRY_COMPARE(boxes.size(), 1);
    MessageBoxManager::instance()->setAnswerer({});
    const MessageBoxManager::Request &box = boxes.first();
    QCOMPARE(box.title, QStringLiteral("Ostrand Desktop Client"));
    QCOMPARE(box.text, QStringLiteral("Alternative configuration file '%1' cannot be used. MOX "
                                      "will fallback to default configuration file.")
                           .arg(QDir::toNativeSeparators(
                               dir.filePath(QStringLiteral("missing/folder/alt.xml")))));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

MOX_ISOLATED_TEST_MAIN(TestMonitor, QApplication)
#include "tst_monitor.moc"

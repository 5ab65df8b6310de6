#include "../common/isolatedhome.h"
#include "config/settingsmanager.h"

#include <QtTest>

class TestSettingsManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void freshStoreIsMarked();
    void disabledReadsDefaults();
    void writeProtection();
    void monitorValuesIgnoreFlags();
    void removeTakesTheGroup();
};

void TestSettingsManager::init()
{
    SettingsManager &store = SettingsManager::instance();
    store.setSettingsDisabled(false);
    store.setSettingsWriteProtected(false);
}

void TestSettingsManager::freshStoreIsMarked()
{
    SettingsManager &store = SettingsManager::instance();
    QVERIFY(store.isWritable());
    QCOMPARE(store.value("Monitor/configVersion", 0, nullptr, true).toInt(), 2);
    QCOMPARE(store.value("Monitor/product", QString(), nullptr, true).toString(),
             QStringLiteral("Ostrand Desktop Client"));
}

void TestSettingsManager::disabledReadsDefaults()
{
    SettingsManager &store = SettingsManager::instance();
    QVERIFY(store.setValue("Application/x/width", 300));
    store.setSettingsDisabled(true);
    bool found = true;
    QCOMPARE(store.value("Application/x/width", 10, &found).toInt(), 10);
    QVERIFY(!found);
    QCOMPARE(store.value("Application/x/width", 10, &found, true).toInt(), 300);
    QVERIFY(found);
    QVERIFY(!store.setValue("Application/x/width", 400));
    QVERIFY(store.setValue("Application/x/width", 400, true));
    // The switch itself is stored.
    QVERIFY(store.QSettings::value("/Monitor/settingsDisabled").toBool());
}

void TestSettingsManager::writeProtection()
{
    SettingsManager &store = SettingsManager::instance();
    store.setSettingsWriteProtected(true);
    QVERIFY(!store.setValue("Forms/a", 1));
    QVERIFY(!store.contains("/Forms/a"));
    QVERIFY(store.setValue("Forms/a", 1, true));
    QCOMPARE(store.value("Forms/a").toInt(), 1); // reads are normal
}

void TestSettingsManager::monitorValuesIgnoreFlags()
{
    SettingsManager &store = SettingsManager::instance();
    store.setSettingsDisabled(true);
    store.setSettingsWriteProtected(true);
    QVERIFY(store.setMonitorValue("consoleDisplaysHTTP", true));
    QVERIFY(store.QSettings::value("/Monitor/consoleDisplaysHTTP").toBool());
}

void TestSettingsManager::removeTakesTheGroup()
{
    SettingsManager &store = SettingsManager::instance();
    store.setValue("Shortcuts/a/url", "http://a");
    store.setValue("Shortcuts/b/url", "http://b");
    store.setSettingsDisabled(true);
    store.remove("Shortcuts/");
    QVERIFY(!store.contains("/Shortcuts/a/url"));
    QVERIFY(!store.contains("/Shortcuts/b/url"));
}

MOX_ISOLATED_GUILESS_MAIN(TestSettingsManager)
#include "tst_settingsmanager.moc"

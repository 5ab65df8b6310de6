#include "../common/isolatedhome.h"
#include "../common/testfiles.h"
#include "config/configurationmanager.h"

#include <QFile>
#include <QtTest>

namespace {

QByteArray monitorFile(const QByteArray &attributes, const QByteArray &version = "2")
{
    return "<kmv product=\"Ostrand Desktop Client\" version=\"x\" configVersion=\"" + version +
           "\"><Monitor " + attributes + "/></kmv>";
}

} // namespace

class TestConfigurationManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readsWithDefaults();
    void attachedFilesAskedLastFirst();
    void attachEdgeCases();
    void unreadableLayouts_data();
    void unreadableLayouts();
    void savesOnlyInAdminMode();
    void defaultPathIsInDataFolder();

private:
    QTemporaryDir *m_Dir = nullptr;
    QString path(const char *name) const { return m_Dir->filePath(QLatin1String(name)); }
};

void TestConfigurationManager::init()
{
    m_Dir = new QTemporaryDir;
    ConfigurationManager::setAdminMode(false);
}

void TestConfigurationManager::cleanup()
{
    delete m_Dir;
}

void TestConfigurationManager::readsWithDefaults()
{
    writeFile(path("config.xml"), monitorFile("pingTimeout=\"30\" proxyURL=\"\""));
    ConfigurationManager config(path("config.xml"), true);
    bool found = false;
    QCOMPARE(config.monitorValue("pingTimeout", 120, &found).toString(), QStringLiteral("30"));
    QVERIFY(found);
    QCOMPARE(config.monitorValue("proxyURL", "x", &found).toString(), QString());
    QVERIFY(found);
    QCOMPARE(config.monitorValue("proxyType", 0, &found).toInt(), 0);
    QVERIFY(!found);
    // A version-2 file gets its declaration in memory.
    QVERIFY(
        config.toText().startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>")));
}

void TestConfigurationManager::attachedFilesAskedLastFirst()
{
    writeFile(path("config.xml"), monitorFile("pingTimeout=\"30\" proxyType=\"1\""));
    writeFile(path("a.xml"), monitorFile("pingTimeout=\"40\""));
    writeFile(path("b.xml"), monitorFile("pingTimeout=\"50\""));
    ConfigurationManager config(path("config.xml"), true);
    QVERIFY(config.attachConfigurationFile(path("a.xml"), false));
    QVERIFY(config.attachConfigurationFile(path("b.xml"), true));
    QCOMPARE(config.monitorValue("pingTimeout", 0).toInt(), 50);
    QCOMPARE(config.monitorValue("proxyType", 0).toInt(), 1); // only the main file has it

    // Writes go to the last attached file.
    config.setMonitorValue("securityLevel", 3);
    ConfigurationManager plain(path("config.xml"), true);
    QCOMPARE(plain.monitorValue("securityLevel", 2).toInt(), 2);
    QCOMPARE(config.monitorValue("securityLevel", 2).toInt(), 3);

    // Attaching the first again moves it to the end: it wins now.
    QVERIFY(config.attachConfigurationFile(path("a.xml"), false));
    QCOMPARE(config.attachedFileNames().size(), 2);
    QCOMPARE(config.monitorValue("pingTimeout", 0).toInt(), 40);

    QVERIFY(config.detachConfigurationFile(QFileInfo(path("a.xml")).canonicalFilePath()));
    QCOMPARE(config.monitorValue("pingTimeout", 0).toInt(), 50);
    QVERIFY(config.detachConfigurationFile(QStringLiteral("/not/attached.xml")));
    QCOMPARE(config.attachedFileNames().size(), 1);
}

void TestConfigurationManager::attachEdgeCases()
{
    writeFile(path("config.xml"), monitorFile("pingTimeout=\"30\""));
    ConfigurationManager config(path("config.xml"), true);
    QVERIFY(!config.attachConfigurationFile(QString(), false));
    QVERIFY(config.attachConfigurationFile(path("config.xml"), false));
    QVERIFY(config.attachedFileNames().isEmpty());

    // A missing file is created empty and holds nothing.
    QVERIFY(config.attachConfigurationFile(path("new.xml"), false));
    QVERIFY(QFile::exists(path("new.xml")));
    QCOMPARE(config.monitorValue("pingTimeout", 0).toInt(), 30);

    QVERIFY(!config.attachConfigurationFile(path("no/such/folder/x.xml"), false));
}

void TestConfigurationManager::unreadableLayouts_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not xml") << QByteArray("pingTimeout=30");
    QTest::newRow("other root") << QByteArray("<config><Monitor pingTimeout=\"30\"/></config>");
    QTest::newRow("unknown version") << monitorFile("pingTimeout=\"30\"", "7");
}

void TestConfigurationManager::unreadableLayouts()
{
    QFETCH(QByteArray, content);
    writeFile(path("config.xml"), content);
    ConfigurationManager config(path("config.xml"), true);
    QCOMPARE(config.monitorValue("pingTimeout", 120).toInt(), 120);
    QCOMPARE(readFile(path("config.xml")), content); // the file is left alone
}

void TestConfigurationManager::savesOnlyInAdminMode()
{
    const QString file = path("sub/config.xml");
    ConfigurationManager config(file, true);
    config.setMonitorValue("pingTimeout", -1);
    QVERIFY(!config.save());
    QVERIFY(!QFile::exists(file));

    ConfigurationManager::setAdminMode(true);
    QVERIFY(config.save());
    const QByteArray saved = readFile(file);
    QVERIFY(saved.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    QVERIFY(saved.contains("configVersion=\"2\""));
    QVERIFY(saved.contains("\n  <Monitor pingTimeout=\"-1\"/>"));
    ConfigurationManager reread(file, true);
    QCOMPARE(reread.monitorValue("pingTimeout", 120).toInt(), -1);

    QFile::setPermissions(file, QFile::ReadOwner);
    if (!QFileInfo(file).isWritable()) // root may write anyway
        QVERIFY(!config.save());
}

void TestConfigurationManager::defaultPathIsInDataFolder()
{
    QVERIFY(ConfigurationManager::defaultPath().endsWith(QLatin1String("/5.01.01/config.xml")));
    QCOMPARE(ConfigurationManager::instance().fileName(), ConfigurationManager::defaultPath());
}

MOX_ISOLATED_GUILESS_MAIN(TestConfigurationManager)
#include "tst_configurationmanager.moc"

// The settings store: its flags and what forced access does with them, the
// shortcut key layout, stored password keys, cookies, the owner-only file and
// the sandbox answer.
#include "../common/isolatedhome.h"
#include "config/directshortcut.h"
#include "config/sandboxmanager.h"
#include "config/settingsmanager.h"

#include <QNetworkCookie>
#include <QSignalSpy>
#include <QtTest>

namespace {

QString base64(const QString &key)
{
    return QString::fromLatin1(key.toUtf8().toBase64());
}

ShortcutSerializer &serializer()
{
    return SettingsManager::instance();
}

} // namespace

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
    void flagsAndForce_data();
    void flagsAndForce();
    void shortcutKeysIgnoreFlags();
    void terminalStringCount();
    void terminalConfigDifferences();
    void passwordKeysWithSlash();
    void cookies_data();
    void cookies();
    void shortcutNamesWithSlash();
    void ownerOnlyStore();
    void sandboxGrantsAtOnce();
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

void TestSettingsManager::flagsAndForce_data()
{
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("writeProtected");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("readsStored");
    QTest::addColumn<bool>("writes");
    QTest::newRow("open") << false << false << false << true << true;
    QTest::newRow("open, forced") << false << false << true << true << true;
    QTest::newRow("disabled") << true << false << false << false << false;
    QTest::newRow("disabled, forced") << true << false << true << true << true;
    QTest::newRow("protected") << false << true << false << true << false;
    QTest::newRow("protected, forced") << false << true << true << true << true;
    QTest::newRow("both") << true << true << false << false << false;
    QTest::newRow("both, forced") << true << true << true << true << true;
}

void TestSettingsManager::flagsAndForce()
{
    QFETCH(bool, disabled);
    QFETCH(bool, writeProtected);
    QFETCH(bool, force);
    QFETCH(bool, readsStored);
    QFETCH(bool, writes);
    SettingsManager &store = SettingsManager::instance();
    store.QSettings::setValue(QStringLiteral("/Forms/f/width"), 300);
    store.setSettingsDisabled(disabled);
    store.setSettingsWriteProtected(writeProtected);

    bool found = false;
    QCOMPARE(store.value("Forms/f/width", 10, &found, force).toInt(), readsStored ? 300 : 10);
    QCOMPARE(found, readsStored);
    QCOMPARE(store.setValue("Forms/f/width", 400, force), writes);
    QCOMPARE(store.QSettings::value(QStringLiteral("/Forms/f/width")).toInt(), writes ? 400 : 300);
}

void TestSettingsManager::shortcutKeysIgnoreFlags()
{
    SettingsManager &store = SettingsManager::instance();
    store.setSettingsDisabled(true);
    store.setSettingsWriteProtected(true);
    QVERIFY(serializer().setValue("S", "hostName", "h1"));
    bool found = false;
    QCOMPARE(serializer().value("S", "hostName", QString(), &found).toString(),
             QStringLiteral("h1"));
    QVERIFY(found);
    QCOMPARE(store.QSettings::value(QStringLiteral("/Shortcuts/S/hostName")).toString(),
             QStringLiteral("h1"));
    QVERIFY(serializer().setTerminalStringValue("S", 0, "action", "sendPassword"));
    QCOMPARE(serializer().terminalStringValue("S", 0, "action", QString()).toString(),
             QStringLiteral("sendPassword"));
    QCOMPARE(
        store.QSettings::value(QStringLiteral("/Shortcuts/S/TerminalStrings/0/action")).toString(),
        QStringLiteral("sendPassword"));
    store.remove("Shortcuts");
}

void TestSettingsManager::terminalStringCount()
{
    QCOMPARE(serializer().terminalStringCount("T"), 0);
    for (int i : {0, 1, 3})
        serializer().setTerminalStringValue("T", i, "action", "ignoreString");
    // Counted up to the first missing index.
    QCOMPARE(serializer().terminalStringCount("T"), 2);
    SettingsManager::instance().remove("Shortcuts");
}

void TestSettingsManager::terminalConfigDifferences()
{
    SettingsManager &store = SettingsManager::instance();
    serializer().setTerminalConfigDifferences("D", {{"a", "1"}, {"b", "2"}});
    serializer().setTerminalConfigDifferences("D", {{"b", "3"}});
    QCOMPARE(serializer().terminalConfigDifferences("D"), (TerminalConfigDifferences{{"b", "3"}}));
    // The difference that is no longer listed is gone from the store too.
    QVERIFY(!store.contains(QStringLiteral("/Shortcuts/D/TrlttyConfigDiff/a")));
    // Read like every other shortcut key while settings are disabled.
    store.setSettingsDisabled(true);
    QCOMPARE(serializer().terminalConfigDifferences("D"), (TerminalConfigDifferences{{"b", "3"}}));
    serializer().setTerminalConfigDifferences("D", {});
    QVERIFY(serializer().terminalConfigDifferences("D").isEmpty());
    store.remove("Shortcuts");
}

void TestSettingsManager::passwordKeysWithSlash()
{
    SettingsManager &store = SettingsManager::instance();
    const QStringList keys = {QStringLiteral("@srv01:22"), QStringLiteral("zo\u00eb@srv01:22"),
                              QStringLiteral("zo\u00eb")};
    // The second one's Base64 name holds a "/".
    QVERIFY(base64(keys.at(1)).contains(QLatin1Char('/')));
    for (const QString &key : keys)
        QVERIFY(store.setValue("Monitor/Passwords/" + base64(key), QByteArray("x"), true));
    QStringList listed = store.storedPasswordKeys();
    listed.sort();
    QStringList expected = keys;
    expected.sort();
    QCOMPARE(listed, expected);

    // Removing every listed entry leaves none behind.
    for (const QString &key : std::as_const(listed))
        store.remove("Monitor/Passwords/" + base64(key));
    QVERIFY(store.storedPasswordKeys().isEmpty());
    QVERIFY(store.allKeys().filter(QStringLiteral("Monitor/Passwords")).isEmpty());
}

void TestSettingsManager::cookies_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("byte arrays") << QVariant::fromValue(
                                        QByteArrayList{"a=1; path=/", "b=2; domain=example.org"})
                                 << QStringList{"a", "b"};
    QTest::newRow("list") << QVariant(QVariantList{QByteArray("c=3")}) << QStringList{"c"};
    QTest::newRow("text") << QVariant(QStringLiteral("a=1")) << QStringList();
    QTest::newRow("number") << QVariant(5) << QStringList();
    QTest::newRow("missing") << QVariant() << QStringList();
}

void TestSettingsManager::cookies()
{
    QFETCH(QVariant, stored);
    QFETCH(QStringList, names);
    SettingsManager &store = SettingsManager::instance();
    store.remove("Monitor/Cookies");
    if (stored.isValid())
        QVERIFY(store.setMonitorValue("Cookies/", stored));
    QStringList loaded;
    for (const QNetworkCookie &cookie : store.loadStoredCookies())
        loaded.append(QString::fromLatin1(cookie.name()));
    QCOMPARE(loaded, names);
}

void TestSettingsManager::shortcutNamesWithSlash()
{
    // A name holding "/" is stored as nested groups and still listed whole,
    // apart from the terminal strings and differences of the one above it.
    SettingsManager &store = SettingsManager::instance();
    for (const char *name : {"site", "site/prod", "plain"}) {
        DirectShortcut shortcut;
        shortcut.setName(QLatin1String(name));
        shortcut.setInSettings(true);
        shortcut.setHostName(QLatin1String(name) + QLatin1String(".example"));
        shortcut.terminalConfig().setValue(QStringLiteral("Font"), QStringLiteral("Mono"));
        shortcut.save();
    }
    QCOMPARE(store.shortcutNames(), (QStringList{"plain", "site", "site/prod"}));
    const DirectShortcut loaded(QStringLiteral("site/prod"), true, QString());
    QCOMPARE(loaded.hostName(), QStringLiteral("site/prod.example"));
    QCOMPARE(loaded.terminalStrings().size(), 6);
    store.removeAllShortcuts();
    QVERIFY(store.shortcutNames().isEmpty());
}

void TestSettingsManager::ownerOnlyStore()
{
    // Stored passwords and cookies: nobody but the owner reads the store.
    SettingsManager &store = SettingsManager::instance();
    store.setMonitorValue("x", 1);
    store.sync();
    const QFileInfo file(store.fileName());
    QVERIFY(file.isFile());
    const auto mask = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(file.permissions() & mask, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(QFileInfo(file.absolutePath()).permissions() & mask,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestSettingsManager::sandboxGrantsAtOnce()
{
    QSignalSpy spy(&SandBoxManager::instance(), &SandBoxManager::returnAccess);
    SandBoxManager::instance().askAccess(QStringLiteral("/tmp/a"), QStringLiteral("write"));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(0).toString(), QStringLiteral("/tmp/a"));
    QCOMPARE(spy.first().at(1).toBool(), true);
}

MOX_ISOLATED_GUILESS_MAIN(TestSettingsManager)
#include "tst_settingsmanager.moc"

// A settings store that cannot be written (a folder stands where its file
// belongs, which stops every user, root included): every write is refused
// quietly and the layout version is not marked, so the conversion is tried
// again at the next start.
#include "../common/isolatedhome.h"
#include "config/directshortcut.h"
#include "config/settingsmanager.h"

#include <QtTest>

class TestSettingsReadOnly : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesAreRefused();
    void shortcutSaveWritesNothing();
};

void TestSettingsReadOnly::initTestCase()
{
    const QSettings probe(QSettings::NativeFormat, QSettings::UserScope, "Kelmar",
                          "Ostrand Desktop Client");
    QVERIFY(QDir().mkpath(probe.fileName()));
}

void TestSettingsReadOnly::writesAreRefused()
{
    SettingsManager &store = SettingsManager::instance();
    QVERIFY(!store.isWritable());
    QVERIFY(!store.setValue("Forms/a", 1, true));
    QVERIFY(!store.setMonitorValue("consoleDisplaysHTTP", true));
    QVERIFY(!static_cast<ShortcutSerializer &>(store).setValue("S", "hostName", "h"));
    QVERIFY(!store.contains("/Monitor/configVersion"));
    QVERIFY(!store.contains("/Monitor/product"));
    store.sync();
    QCOMPARE(store.status(), QSettings::AccessError);
    QVERIFY(QFileInfo(store.fileName()).isDir());
}

void TestSettingsReadOnly::shortcutSaveWritesNothing()
{
    SettingsManager &store = SettingsManager::instance();
    DirectShortcut shortcut;
    shortcut.setName(QStringLiteral("S"));
    shortcut.setInSettings(true);
    shortcut.save();
    // Not even the maximum, whose write hangs on the minimum's.
    QVERIFY(store.allKeys().filter(QStringLiteral("Shortcuts")).isEmpty());
    QVERIFY(store.shortcutNames().isEmpty());
}

MOX_ISOLATED_GUILESS_MAIN(TestSettingsReadOnly)
#include "tst_settingsreadonly.moc"

// The password store over a settings store that cannot be written: writes
// report failure, yet the value stays readable for the rest of the process.
#include "../common/isolatedhome.h"
#include "config/passwordstore.h"
#include "config/settingsmanager.h"

#include <QtTest>

class TestPasswordStoreReadOnly : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writeFailsButCacheHolds();
};

void TestPasswordStoreReadOnly::initTestCase()
{
    // A folder where the store's file belongs stops every writer, root too.
    const QSettings probe(QSettings::NativeFormat, QSettings::UserScope, "Kelmar",
                          "Ostrand Desktop Client");
    QVERIFY(QDir().mkpath(probe.fileName()));
}

void TestPasswordStoreReadOnly::writeFailsButCacheHolds()
{
    QVERIFY(!SettingsManager::instance().isWritable());
    PasswordStore *store = PasswordStore::instance();
    QVERIFY(!store->setPassword(QStringLiteral("u@h:1"), QStringLiteral("pw")));
    QVERIFY(!store->setUserName(QStringLiteral("h:1"), QStringLiteral("u")));
    QCOMPARE(store->password(QStringLiteral("u@h:1")), QStringLiteral("pw"));
    QCOMPARE(store->userName(QStringLiteral("h:1")), QStringLiteral("u"));
    QVERIFY(SettingsManager::instance().storedPasswordKeys().isEmpty());
}

MOX_ISOLATED_GUILESS_MAIN(TestPasswordStoreReadOnly)
#include "tst_passwordstorereadonly.moc"

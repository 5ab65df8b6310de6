// The password store starts switched off when config.xml says so.
#include "../common/isolatedhome.h"
#include "config/configurationmanager.h"
#include "config/passwordstore.h"
#include "config/settingsmanager.h"

#include <QtTest>

class TestPasswordsDisabledOption : public QObject
{
    Q_OBJECT

private slots:
    void optionSwitchesTheStoreOff();
};

void TestPasswordsDisabledOption::optionSwitchesTheStoreOff()
{
    const QString path = ConfigurationManager::defaultPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<kmv product=\"Ostrand Desktop Client\" version=\"x\" configVersion=\"2\">"
               "<Monitor passwordsDisabled=\"true\"/></kmv>");
    file.close();
    ConfigurationManager::instance().load(path);

    PasswordStore *store = PasswordStore::instance();
    QVERIFY(store->passwordsDisabled());
    QVERIFY(store->setPassword(QStringLiteral("u@h:1"), QStringLiteral("pw")));
    QVERIFY(SettingsManager::instance().storedPasswordKeys().isEmpty());
    QCOMPARE(store->password(QStringLiteral("u@h:1")), QString());
}

MOX_ISOLATED_GUILESS_MAIN(TestPasswordsDisabledOption)
#include "tst_passwordsdisabledoption.moc"

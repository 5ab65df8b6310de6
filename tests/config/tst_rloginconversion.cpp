// A settings store of layout version 1: the direct shortcuts that still say
// RLOGIN are switched to SSH2 at the first use of the store, and the user is
// told once.
#include "../common/isolatedhome.h"
#include "config/settingsmanager.h"
#include "recordinghosts.h"

#include <QApplication>
#include <QtTest>

class TestRloginConversion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void protocolsReplaced();
    void toldOnce();

private:
    RecordingConnectionHost m_Host;
    RecordingConfigurationHost m_ConfigHost;
    QWidget m_Window;
};

void TestRloginConversion::initTestCase()
{
    m_ConfigHost.parent = &m_Window;
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Kelmar",
                    "Ostrand Desktop Client");
    store.setValue("Monitor/configVersion", 1);
    store.setValue("Shortcuts/r1/type", 0);
    store.setValue("Shortcuts/r1/protocol", "rlogin");
    store.setValue("Shortcuts/r2/type", "0");
    store.setValue("Shortcuts/r2/protocol", "RLOGIN (old)");
    store.setValue("Shortcuts/r3/type", "direct");
    store.setValue("Shortcuts/r3/protocol", "rlogin");
    store.setValue("Shortcuts/r4/type", 0);
    store.setValue("Shortcuts/r4/hostName", "h");
    store.setValue("Shortcuts/r5/type", 1);
    store.setValue("Shortcuts/r5/protocol", "rlogin");
    store.setValue("Shortcuts/r6/protocol", "telnet");
    store.sync();
    QCOMPARE(store.status(), QSettings::NoError);

    SettingsManager::instance();
}

void TestRloginConversion::protocolsReplaced()
{
    SettingsManager &store = SettingsManager::instance();
    const auto protocol = [&store](const char *name) {
        return store
            .QSettings::value(QLatin1String("/Shortcuts/") + QLatin1String(name) +
                              QLatin1String("/protocol"))
            .toString();
    };
    QCOMPARE(protocol("r1"), QStringLiteral("SSH2"));
    QCOMPARE(protocol("r2"), QStringLiteral("SSH2"));
    // Only a numeric type 0 is a direct shortcut of that layout.
    QCOMPARE(protocol("r3"), QStringLiteral("rlogin"));
    QVERIFY(!store.contains("/Shortcuts/r4/protocol"));
    QCOMPARE(protocol("r5"), QStringLiteral("rlogin"));
    QCOMPARE(protocol("r6"), QStringLiteral("telnet"));
    QCOMPARE(store.QSettings::value("/Monitor/configVersion").toInt(), 2);
}

void TestRloginConversion::toldOnce()
{
    QCOMPARE(m_Host.boxes.size(), 1);
    const RecordingConnectionHost::Box &box = m_Host.boxes.first();
    QCOMPARE(box.title, QStringLiteral("Ostrand Desktop Client - Shortcut conversion"));
    QCOMPARE(box.text, QStringLiteral("Sorry, but for strong security concern, RLOGIN protocol is "
                                      "no more supported. SSH2 protocol will be used instead."));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.parent.data(), &m_Window);
}

MOX_ISOLATED_TEST_MAIN(TestRloginConversion, QApplication)
#include "tst_rloginconversion.moc"

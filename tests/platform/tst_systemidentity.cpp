/*
 * Checks how a user name is cut from a principal and how a hardware address is chosen for an IP
 * address, first on fixed tables, then on the machine that runs the test. The tables pin down the
 * exact results. On the real machine these can't be known, so the expected values there come from
 * the password database and QNetworkInterface, or only the form of the answer is checked.
 */
#include "platform/systemidentity.h"

#include "../common/isolatedhome.h"

#include <QNetworkInterface>
#include <QRegularExpression>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

using Adapters = QList<NetworkAdapter>;
// The test tables carry their columns through Qt's meta-type system; declaring the element type
// also covers the QList of it that macSelection_data() uses as a column.
Q_DECLARE_METATYPE(NetworkAdapter)

class TestSystemIdentity : public QObject
{
    Q_OBJECT

private slots:
    void principal_data();
    void principal();
    void userName();
    void macSelection_data();
    void macSelection();
    void macOnThisMachine();
    void firstAddress();
};

void TestSystemIdentity::principal_data()
{
    QTest::addColumn<QString>("principal");
    QTest::addColumn<QString>("user");
    QTest::newRow("with domain") << "anna@corp.example"
                                 << "anna";
    QTest::newRow("plain") << "anna"
                           << "anna";
    // The cut is at the first @: cutting at the last one would give "a@b".
    QTest::newRow("two ats") << "a@b@c"
                             << "a";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSystemIdentity::principal()
{
    QFETCH(QString, principal);
    QFETCH(QString, user);
    QCOMPARE(userNameFromPrincipal(principal), user);
}

void TestSystemIdentity::userName()
{
    const passwd *pw = getpwuid(getuid());
    QVERIFY(pw);
    // The account's name goes through the same cut, so the test also holds where the system lists
    // accounts with their domain.
    QCOMPARE(currentUserName(), userNameFromPrincipal(QString::fromLocal8Bit(pw->pw_name)));
    QVERIFY(!currentUserName().isEmpty());
}

void TestSystemIdentity::macSelection_data()
{
    // Six bytes long like a real address, so a check of the length alone would not pass over it.
    const QByteArray lo(6, '\0');
    const QByteArray eth = QByteArray::fromHex("0a1b2c3d4e5f");
    const QByteArray wifi = QByteArray::fromHex("aabbccddeeff");
    QTest::addColumn<Adapters>("adapters");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mac");
    const Adapters machine{
        {"127.0.0.1", lo}, {"", QByteArray()}, {"10.0.0.5", eth}, {"192.168.1.7", wifi}};
    QTest::newRow("loop-back takes first real") << machine << "127.0.0.1"
                                                << "0A-1B-2C-3D-4E-5F";
    QTest::newRow("exact match") << machine << "192.168.1.7"
                                 << "AA-BB-CC-DD-EE-FF";
    QTest::newRow("no adapter has it") << machine << "203.0.113.9"
                                       << "";
    QTest::newRow("prefix is no match") << machine << "10.0.0"
                                        << "";
    QTest::newRow("only loop-back") << Adapters{{"127.0.0.1", lo}} << "127.0.0.1"
                                    << "";
    // Two bytes are too few for a hardware address: the answer is empty, not "01-02".
    QTest::newRow("short hardware address")
        << Adapters{{"10.1.1.1", QByteArray::fromHex("0102")}} << "10.1.1.1"
        << "";
    QTest::newRow("no adapters") << Adapters{} << "127.0.0.1"
                                 << "";
}

void TestSystemIdentity::macSelection()
{
    QFETCH(Adapters, adapters);
    QFETCH(QString, ip);
    QFETCH(QString, mac);
    QCOMPARE(macAddressForIp(ip, adapters), mac);
}

void TestSystemIdentity::macOnThisMachine()
{
    QCOMPARE(macAddressForIp("203.0.113.250"), QString()); // documentation range
    const QString mac = macAddressForIp("127.0.0.1");
    QVERIFY2(mac.isEmpty() ||
                 QRegularExpression("^([0-9A-F]{2}-){5}[0-9A-F]{2}$").match(mac).hasMatch(),
             qPrintable(mac));
    const QList<NetworkAdapter> adapters = networkAdapters();
    // One entry per interface, including those without an address.
    QCOMPARE(adapters.size(), QNetworkInterface::allInterfaces().size());
    for (const NetworkAdapter &a : adapters) {
        if (!a.firstAddress.isEmpty() && a.firstAddress != "127.0.0.1" && a.hardware.size() >= 6) {
            QCOMPARE(macAddressForIp(a.firstAddress), macAddressForIp(a.firstAddress, adapters));
            // This adapter is one that the loop-back lookup above can fall back on, so that lookup
            // can't have come back empty.
            QVERIFY(!mac.isEmpty());
            break;
        }
    }
}

void TestSystemIdentity::firstAddress()
{
    const QHostAddress address = firstNetworkAddress();
    if (address.isNull())
        return; // a machine without a usable interface
    QVERIFY(!address.isLoopback());
    // Gathered over every usable interface, not just the first: if one has only IPv6 and a later
    // one has IPv4, the IPv4 address must still be the one returned. IPv6 is accepted only when no
    // IPv4 exists.
    bool hasV4 = false;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        if (!(i.flags() & QNetworkInterface::IsRunning) ||
            (i.flags() & (QNetworkInterface::IsLoopBack | QNetworkInterface::IsPointToPoint)))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries())
            hasV4 |= e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback();
    }
    QCOMPARE(address.protocol() == QAbstractSocket::IPv4Protocol, hasV4);
}

MOX_TEST_GUILESS_MAIN(TestSystemIdentity)
#include "tst_systemidentity.moc"

// A shortcut's terminal settings: the default file, the differences kept
// with the shortcut both ways, the session name's escaping and the registry
// session the terminal program loads.
#include "platform/registrykey.h"
#include "terminal/settingsstore.h"
#include "terminal/terminalconfig.h"

#include "../common/isolatedhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

namespace {

QList<QByteArray> fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QSet<QString> keysOf(const QList<QByteArray> &lines)
{
    QSet<QString> keys;
    for (const QByteArray &line : lines)
        keys.insert(QString::fromLatin1(line.left(line.indexOf('='))));
    return keys;
}

QString fixture(const char *name)
{
    return qEnvironmentVariable("MOX_TEST_FIXTURES") + QLatin1Char('/') + QLatin1String(name);
}

const QString sessionKey = QStringLiteral("Software\\Vantrell\\trltty\\Sessions\\TrlttyTmpSession");

} // namespace

class TestTerminalConfig : public QObject
{
    Q_OBJECT

private slots:
    void defaultFile();
    void newConfigDifferences();
    void differencesRoundTrip();
    void laterDifferenceWins();
    void valueAndSetValue();
    void lineBreaksLeftOut_data();
    void lineBreaksLeftOut();
    void escapeName_data();
    void escapeName();
    void registrySession();
    void unwritableSession();
};

void TestTerminalConfig::defaultFile()
{
    const QList<QByteArray> lines = fileLines(TerminalConfig::defaultsFile());
    QCOMPARE(lines.size(), 198);
    QCOMPARE(lines.first(), QByteArray("Present=1"));
    QCOMPARE(lines.at(1), QByteArray("HostName="));
    QCOMPARE(lines.last(), QByteArray("SerialFlowControl=1"));
    QVERIFY(lines.contains("ProxyTelnetCommand=connect %host %port\\n"));
    QVERIFY(lines.contains("KEX=dh-gex-sha1,dh-group14-sha1,dh-group1-sha1,WARN"));
    QVERIFY(lines.contains("LineCodePage=ISO-8859-1:1998 (Latin-1, West Europe)"));
    QVERIFY(lines.contains("WideBoldFontHeight=271670016"));
    for (const QByteArray &line : lines) {
        QVERIFY2(line.indexOf('=') > 0 && !line.contains(" =") && !line.contains("= "),
                 line.constData());
        QVERIFY(!line.endsWith('\r'));
    }
}

// A new shortcut keeps what the default file lacks, and what the record
// saves differently from it.
void TestTerminalConfig::newConfigDifferences()
{
    TerminalConfig config;
    QVERIFY(config.fileName().isEmpty());
    config.loadWithDifferences({});
    QCOMPARE(config.fileName(), QStringLiteral(":trltty/win.conf"));
    const QSet<QString> record = keysOf(fileLines(fixture("defaults.txt")));
    const QSet<QString> defaults = keysOf(fileLines(TerminalConfig::defaultsFile()));
    QSet<QString> expected = record - defaults;
    QCOMPARE(expected.size(), 43);
    for (const char *key : {"SshProt", "Cipher", "KEX", "TerminalModes", "BoldFontIsBold",
                            "WideFontIsBold", "WideBoldFontIsBold"})
        expected.insert(QLatin1String(key));
    const TerminalConfigDifferences differences = config.differencesFromDefaults();
    QSet<QString> keys;
    QStringList order;
    for (const auto &[key, value] : differences) {
        keys.insert(key);
        order.append(key);
    }
    QCOMPARE(keys, expected);
    QCOMPARE(differences.size(), expected.size());
    // In key order, byte-wise.
    QStringList sorted = order;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.toLatin1() < b.toLatin1(); });
    QCOMPARE(order, sorted);
}

void TestTerminalConfig::differencesRoundTrip()
{
    TerminalConfig edited;
    edited.loadWithDifferences({});
    const TerminalConfigDifferences untouched = edited.differencesFromDefaults();
    edited.setValue(QStringLiteral("TermWidth"), QStringLiteral("132"));
    edited.setValue(QStringLiteral("Font"), QStringLiteral("Mono"));
    // A setting the default file lacks.
    edited.setValue(QStringLiteral("SshBanner"), QStringLiteral("0"));
    const TerminalConfigDifferences differences = edited.differencesFromDefaults();
    QCOMPARE(differences.size(), untouched.size() + 2);
    QVERIFY(differences.contains(qMakePair(QStringLiteral("TermWidth"), QStringLiteral("132"))));
    QVERIFY(differences.contains(qMakePair(QStringLiteral("Font"), QStringLiteral("Mono"))));

    TerminalConfig loaded;
    loaded.loadWithDifferences(differences);
    QCOMPARE(loaded.savedText(), edited.savedText());
    QCOMPARE(loaded.differencesFromDefaults(), differences);
}

void TestTerminalConfig::laterDifferenceWins()
{
    TerminalConfig config;
    config.loadWithDifferences({{"TermWidth", "100"},
                                {"NoSuchSetting", "1"},
                                {"TermWidth", "120"},
                                {"Protocol", "telnet"}});
    QCOMPARE(config.value(QStringLiteral("TermWidth")), QStringLiteral("120"));
    QCOMPARE(store_get_int(config.store(), TermWidth), 120);
    QCOMPARE(config.value(QStringLiteral("Protocol")), QStringLiteral("telnet"));
    QCOMPARE(config.value(QStringLiteral("NoSuchSetting")), QString());
    for (const auto &[key, value] : config.differencesFromDefaults())
        QVERIFY(key != QLatin1String("NoSuchSetting"));
}

void TestTerminalConfig::valueAndSetValue()
{
    TerminalConfig config;
    config.loadWithDifferences({});
    QCOMPARE(config.value(QStringLiteral("Font")), QStringLiteral("Courier New"));
    QCOMPARE(config.value(QStringLiteral("FontHeight")), QStringLiteral("10"));
    config.setValue(QStringLiteral("Columns"), QStringLiteral("132"));
    QCOMPARE(config.value(QStringLiteral("Columns")), QString());
    // Copies share the store.
    TerminalConfig copy = config;
    copy.setValue(QStringLiteral("TermHeight"), QStringLiteral("50"));
    QCOMPARE(config.value(QStringLiteral("TermHeight")), QStringLiteral("50"));
    QCOMPARE(store_get_int(config.store(), TermHeight), 50);
}

// Each value is one line of the saved record, so a stored difference whose
// text holds a line break (a shortcut file edited by hand or imported) loses
// only that value, or that one entry of a list, and nothing after it.
void TestTerminalConfig::lineBreaksLeftOut_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    // The same without what holds a line break; null: no difference at all.
    QTest::addColumn<QString>("kept");
    QTest::newRow("environment value") << "Environment"
                                       << "B=1\n2,C=3,PATH=/bin"
                                       << "C=3,PATH=/bin";
    QTest::newRow("environment, carriage return") << "Environment"
                                                  << "C=3,D=4\r,E=5"
                                                  << "C=3,E=5";
    QTest::newRow("environment variable") << "Environment"
                                          << "X\nY=1,C=3"
                                          << "C=3";
    QTest::newRow("forwardings") << "PortForwardings"
                                 << "L8080=web:80\r\n,R5000=host:22"
                                 << "R5000=host:22";
    QTest::newRow("terminal modes") << "TerminalModes"
                                    << "ERASE=V^H\n,INTR=V^C"
                                    << "INTR=V^C";
    QTest::newRow("host keys") << "SSHManualHostKeys"
                               << "SHA256:a,SHA256:b\nc"
                               << "SHA256:a";
    QTest::newRow("every entry") << "Environment"
                                 << "A=\n,B=\r"
                                 << "";
    QTest::newRow("text") << "WinTitle"
                          << "one\ntwo" << QString();
    QTest::newRow("password") << "ProxyPassword"
                              << "pass\nword" << QString();
    QTest::newRow("file") << "LogFileName"
                          << "/tmp/a\nb" << QString();
    QTest::newRow("font") << "Font"
                          << "Mono\n"
                          << QString();
    QTest::newRow("custom paste") << "MousePaste"
                                  << "custom:a\nb" << QString();
}

void TestTerminalConfig::lineBreaksLeftOut()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, kept);
    const QPair<QString, QString> width{QStringLiteral("TermWidth"), QStringLiteral("132")};
    TerminalConfig loaded;
    loaded.loadWithDifferences({{key, stored}, width});
    TerminalConfig expected;
    if (kept.isNull())
        expected.loadWithDifferences({width});
    else
        expected.loadWithDifferences({{key, kept}, width});
    QCOMPARE(loaded.savedText(), expected.savedText());
    QCOMPARE(loaded.differencesFromDefaults(), expected.differencesFromDefaults());
    QVERIFY(!loaded.savedText().contains('\r'));
    QCOMPARE(loaded.value(QStringLiteral("TermWidth")), QStringLiteral("132"));
}

void TestTerminalConfig::escapeName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("escaped");
    QTest::newRow("plain") << QByteArray("TrlttyTmpSession") << QByteArray("TrlttyTmpSession");
    QTest::newRow("space") << QByteArray("my host") << QByteArray("my%20host");
    QTest::newRow("leading dot") << QByteArray(".hidden.one") << QByteArray("%2Ehidden.one");
    QTest::newRow("excluded") << QByteArray("a%b*c?d\\e") << QByteArray("a%25b%2Ac%3Fd%5Ce");
    QTest::newRow("ends of range") << QByteArray("!~") << QByteArray("!~");
    QTest::newRow("control and high") << QByteArray("\x01x\x7f\xe9") << QByteArray("%01x%7F%E9");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestTerminalConfig::escapeName()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, escaped);
    QCOMPARE(escapeSessionName(name), escaped);
}

// The session holds every value of the record, typed, in an owner-only file
// that a second save replaces whole.
void TestTerminalConfig::registrySession()
{
    TerminalConfig config;
    config.loadWithDifferences({{"TermWidth", "132"}});
    QVERIFY(config.saveToRegistrySession(QStringLiteral("TrlttyTmpSession")));
    const QString file = userRegistryKeyFile(sessionKey);
    QVERIFY(
        file.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
    QCOMPARE(QFileInfo(file).permissions() & 0x0077, QFileDevice::Permissions());
    QList<StoredRegistryValue> values;
    QVERIFY(readUserRegistryKey(sessionKey, &values));
    QCOMPARE(values.size(), qsizetype(241));
    const QList<QByteArray> record = fileLines(fixture("defaults.txt"));
    for (qsizetype i = 0; i < values.size(); ++i)
        QCOMPARE(values.at(i).name, record.at(i).left(record.at(i).indexOf('=')));
    const auto find = [&values](const char *name) {
        for (const StoredRegistryValue &value : values) {
            if (value.name == name)
                return value;
        }
        return StoredRegistryValue();
    };
    QCOMPARE(find("TermWidth").type, StoredRegistryValue::Number);
    QCOMPARE(find("TermWidth").bytes, QByteArray("\x84\x00\x00\x00", 4));
    QCOMPARE(find("Font").type, StoredRegistryValue::String);
    QCOMPARE(find("Font").bytes, QByteArray("Courier New\0", 12));
    QCOMPARE(find("HostName").bytes, QByteArray("\0", 1));

    config.setValue(QStringLiteral("TermWidth"), QStringLiteral("80"));
    QVERIFY(config.saveToRegistrySession(QStringLiteral("TrlttyTmpSession")));
    QVERIFY(readUserRegistryKey(sessionKey, &values));
    QCOMPARE(values.size(), qsizetype(241));
    QCOMPARE(find("TermWidth").bytes, QByteArray("\x50\x00\x00\x00", 4));
}

void TestTerminalConfig::unwritableSession()
{
    TerminalConfig config;
    config.loadWithDifferences({});
    // A folder where the session's file belongs.
    const QString file = userRegistryKeyFile(sessionKey + QStringLiteral("Blocked"));
    QVERIFY(QDir().mkpath(file));
    QVERIFY(!config.saveToRegistrySession(QStringLiteral("TrlttyTmpSessionBlocked")));
    QVERIFY(QDir(file).removeRecursively());
}

MOX_TEST_GUILESS_MAIN(TestTerminalConfig)
#include "tst_terminalconfig.moc"

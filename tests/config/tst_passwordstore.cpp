// The password store: entries scrambled and read back, checked against an
// independent reading of the format in Python, and the store's caches,
// switch and removals over a real settings store.
#include "../common/isolatedhome.h"
#include "config/passwordstore.h"
#include "config/settingsmanager.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QtTest>

namespace {

// Random bytes from a fixed list, so both sides scramble alike.
RandomByteSource fixedRandom(const QByteArray &bytes)
{
    auto index = std::make_shared<int>(0);
    return [bytes, index]() {
        return quint8(bytes.at((*index)++ % bytes.size()));
    };
}

QByteArray fixedBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 64; ++i)
        bytes.append(char((i * 37 + 11) & 0xff));
    return bytes;
}

QByteArray runScrambler(const QStringList &arguments)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString script =
        qEnvironmentVariable("MOX_TEST_FIXTURES") + QStringLiteral("/scramble.py");
    if (python.isEmpty() || !QFileInfo::exists(script))
        return "missing python3 or the script";
    QProcess process;
    process.start(python, QStringList{script} + arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return "failed: " + process.readAllStandardError();
    return process.readAllStandardOutput().trimmed();
}

QByteArray storedBytes(const QString &key)
{
    return QByteArray::fromBase64(SettingsManager::instance()
                                      .value(PasswordStore::entryKey(key), {}, nullptr, true)
                                      .toByteArray());
}

} // namespace

class TestPasswordStore : public QObject
{
    Q_OBJECT

private slots:
    void buildingBlocks();
    void interchange_data();
    void interchange();
    void roundTrip_data();
    void roundTrip();
    void lengthBounds();
    void movedKeyNoLongerReads();
    void badEntries_data();
    void badEntries();
    void removePasswordKeepsUserName();
    void disabledStore();
    void clearAllRemovesEveryEntry();
    void passwordHostKeys();
    void concurrentUse();
};

void TestPasswordStore::buildingBlocks()
{
    const QByteArray digest = passwordKeyDigest(QStringLiteral("bob@srv:22"));
    QCOMPARE(digest, QCryptographicHash::hash("$bob@srv:22$", QCryptographicHash::Sha1));
    // CRC-16/X-25 of "123456789" is 0x906E (its published check value).
    QCOMPARE(qChecksum(QByteArrayView("123456789"), Qt::ChecksumIso3309), quint16(0x906e));
    QCOMPARE(passwordMarkerPosition(QByteArray(20, '\0')),
             int(qChecksum(QByteArray(20, '\0'), Qt::ChecksumIso3309)) % 20);

    // The data is walked from its end while the key runs from its start.
    QByteArray data("\x01\x02\x03\x04\x05", 5);
    xorWithKey(QByteArray("\x10\x20", 2), data);
    QCOMPARE(data, QByteArray("\x11\x22\x13\x24\x15", 5));
}

void TestPasswordStore::interchange_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("plain") << QStringLiteral("bob@srv01:22") << QByteArray("s3cret");
    QTest::newRow("empty value") << QStringLiteral("@srv01:22") << QByteArray();
    QTest::newRow("non-ASCII key and value")
        << QStringLiteral("zo\u00eb@srv01:22") << QByteArray("p\xc3\xa4ss w\xc3\xb6rd");
    QTest::newRow("long") << QStringLiteral("alice@host:-1") << QByteArray(300, 'x');
}

// Written from the format alone, the Python scrambler and mox must agree
// byte for byte given the same random bytes, and each must read the other.
void TestPasswordStore::interchange()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, value);

    const QByteArray random = fixedBytes();
    const QByteArray fromPython =
        runScrambler({QStringLiteral("scramble"), key, QString::fromLatin1(value.toHex()),
                      QString::fromLatin1(random.toHex())});
    const QByteArray fromMox = scramblePassword(key, value, fixedRandom(random)).toBase64();
    QCOMPARE(fromMox, fromPython);
    QCOMPARE(unscramblePassword(key, QByteArray::fromBase64(fromPython)), value);

    // Entries mox writes with the system's random bytes read back in Python.
    const QByteArray written = scramblePassword(key, value).toBase64();
    const QByteArray readBack =
        runScrambler({QStringLiteral("unscramble"), key, QString::fromLatin1(written)});
    QCOMPARE(QByteArray::fromHex(readBack), value);

    // An entry the Python side wrote into the store reads through the store.
    if (!value.isEmpty() && !value.contains('\0')) {
        const QString storeKey = QStringLiteral("py-") + key;
        const QByteArray entry =
            runScrambler({QStringLiteral("scramble"), storeKey, QString::fromLatin1(value.toHex()),
                          QString::fromLatin1(random.toHex())});
        QVERIFY(
            SettingsManager::instance().setValue(PasswordStore::entryKey(storeKey), entry, true));
        QCOMPARE(PasswordStore::instance()->password(storeKey), QString::fromUtf8(value));
    }
}

void TestPasswordStore::roundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("empty") << QString();
    QTest::newRow("one character") << QStringLiteral("x");
    QTest::newRow("words") << QStringLiteral("correct horse battery staple");
    QTest::newRow("non-ASCII") << QStringLiteral("\u00e9t\u00e9 \u20ac 5");
    QTest::newRow("long") << QString(1000, QLatin1Char('q'));
}

void TestPasswordStore::roundTrip()
{
    QFETCH(QString, password);
    PasswordStore *store = PasswordStore::instance();
    const QString key = QStringLiteral("u@round:") + QString::number(password.size());

    QVERIFY(store->setPassword(key, password));
    const QByteArray first = storedBytes(key);
    QVERIFY(store->setPassword(key, password));
    const QByteArray second = storedBytes(key);
    // Other random bytes each time, the same password behind both.
    QVERIFY(first != second);
    QCOMPARE(QString::fromLocal8Bit(unscramblePassword(key, first)), password);
    QCOMPARE(QString::fromLocal8Bit(unscramblePassword(key, second)), password);
    QCOMPARE(store->password(key), password);
}

void TestPasswordStore::lengthBounds()
{
    const QString key = QStringLiteral("len@host:1");
    const QByteArray value("abcdef");
    // The marker's low bits choose the prefix and suffix lengths.
    const QByteArray smallest =
        scramblePassword(key, value, fixedRandom(QByteArray(1, '\0') + QByteArray(63, 'r')));
    QCOMPARE(smallest.size(), value.size() + 25);
    const QByteArray largest =
        scramblePassword(key, value, fixedRandom(QByteArray(1, '\xff') + QByteArray(63, 'r')));
    QCOMPARE(largest.size(), value.size() + 47);
    QCOMPARE(unscramblePassword(key, smallest), value);
    QCOMPARE(unscramblePassword(key, largest), value);
    QCOMPARE(scramblePassword(key, QByteArray()).size() >= 25, true);
}

void TestPasswordStore::movedKeyNoLongerReads()
{
    PasswordStore *store = PasswordStore::instance();
    const QString from = QStringLiteral("moved@a:1");
    const QString to = QStringLiteral("moved@b:1");
    QVERIFY(store->setPassword(from, QStringLiteral("original")));
    SettingsManager &settings = SettingsManager::instance();
    const QVariant entry = settings.value(PasswordStore::entryKey(from), {}, nullptr, true);
    QVERIFY(settings.setValue(PasswordStore::entryKey(to), entry, true));
    QVERIFY(store->password(to) != QStringLiteral("original"));
}

void TestPasswordStore::badEntries_data()
{
    QTest::addColumn<QByteArray>("entry");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not Base64") << QByteArray("!!not*base64!!");
    QTest::newRow("one byte") << QByteArray("QQ==");
    QTest::newRow("24 bytes") << QByteArray(24, 'A').toBase64();
    // 25 bytes whose marker asks for more prefix and suffix than there is.
    QTest::newRow("25 bytes, marker 0xff") << QByteArray(25, '\xff').toBase64();
    QTest::newRow("40 bytes, marker 0xff") << QByteArray(40, '\xff').toBase64();
}

// Hand-edited or truncated entries read as empty and are not cached: a valid
// entry written afterwards is read.
void TestPasswordStore::badEntries()
{
    QFETCH(QByteArray, entry);
    PasswordStore *store = PasswordStore::instance();
    const QString key = QStringLiteral("bad@host:") + QString::fromLatin1(QTest::currentDataTag());
    SettingsManager &settings = SettingsManager::instance();
    QVERIFY(settings.setValue(PasswordStore::entryKey(key), entry, true));
    QCOMPARE(store->password(key), QString());
    QCOMPARE(store->userName(key), QString());

    const QByteArray good = scramblePassword(key, "fine").toBase64();
    QVERIFY(settings.setValue(PasswordStore::entryKey(key), good, true));
    QCOMPARE(store->password(key), QStringLiteral("fine"));
}

void TestPasswordStore::removePasswordKeepsUserName()
{
    PasswordStore *store = PasswordStore::instance();
    const QString hostKey = passwordHostKey(QStringLiteral("keep"), 22);
    const QString key = QStringLiteral("carol") + hostKey;
    QVERIFY(store->setUserName(hostKey, QStringLiteral("carol")));
    QVERIFY(store->setPassword(key, QStringLiteral("pw")));
    store->removePassword(key);
    QCOMPARE(store->password(key), QString());
    QVERIFY(!SettingsManager::instance().contains(QLatin1Char('/') + PasswordStore::entryKey(key)));
    QCOMPARE(store->userName(hostKey), QStringLiteral("carol"));
}

void TestPasswordStore::disabledStore()
{
    PasswordStore *store = PasswordStore::instance();
    const QString key = QStringLiteral("dis@host:1");
    QVERIFY(store->setPassword(key, QStringLiteral("before")));
    store->setPasswordsDisabled(true);
    QVERIFY(store->setPassword(QStringLiteral("other@host:1"), QStringLiteral("x")));
    QVERIFY(!SettingsManager::instance().contains(
        QLatin1Char('/') + PasswordStore::entryKey(QStringLiteral("other@host:1"))));
    QCOMPARE(store->password(key), QString());
    store->clearAll();
    store->setPasswordsDisabled(false);
    QVERIFY(SettingsManager::instance().storedPasswordKeys().isEmpty());
    QCOMPARE(store->password(key), QString());
}

// A key whose Base64 name holds "/" is stored as nested groups; clearing
// finds and removes it with the rest.
void TestPasswordStore::clearAllRemovesEveryEntry()
{
    PasswordStore *store = PasswordStore::instance();
    const QString slashKey = QStringLiteral("zo\u00eb@srv01:22");
    QVERIFY(PasswordStore::entryKey(slashKey).mid(18).contains(QLatin1Char('/')));
    QVERIFY(store->setPassword(slashKey, QStringLiteral("a")));
    QVERIFY(store->setUserName(QStringLiteral("srv01:22"), QStringLiteral("zo\u00eb")));
    QVERIFY(SettingsManager::instance().storedPasswordKeys().contains(slashKey));

    store->clearAll();
    QVERIFY(SettingsManager::instance().storedPasswordKeys().isEmpty());
    SettingsManager::instance().beginGroup(QStringLiteral("/Monitor/Passwords"));
    const QStringList left = SettingsManager::instance().allKeys();
    SettingsManager::instance().endGroup();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    // The caches went too.
    QCOMPARE(store->password(slashKey), QString());
    QCOMPARE(store->userName(QStringLiteral("srv01:22")), QString());
}

void TestPasswordStore::passwordHostKeys()
{
    QCOMPARE(passwordHostKey(QStringLiteral("srv"), 22), QStringLiteral("@srv:22"));
    QCOMPARE(passwordHostKey(QStringLiteral("srv"), -1), QStringLiteral("@srv:-1"));
}

// HTTP back ends ask from their own threads while the GUI thread stores.
void TestPasswordStore::concurrentUse()
{
    PasswordStore *store = PasswordStore::instance();
    QList<QThread *> threads;
    QAtomicInt mismatches = 0;
    for (int t = 0; t < 4; ++t) {
        threads.append(QThread::create([store, t, &mismatches] {
            for (int i = 0; i < 50; ++i) {
                const QString key = QStringLiteral("t%1@host:%2").arg(t).arg(i);
                const QString value = QStringLiteral("v%1-%2").arg(t).arg(i);
                store->setPassword(key, value);
                if (store->password(key) != value)
                    mismatches.ref();
            }
        }));
        threads.last()->start();
    }
    for (QThread *thread : std::as_const(threads)) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    QCOMPARE(mismatches.loadRelaxed(), 0);
    QCOMPARE(store->password(QStringLiteral("t3@host:49")), QStringLiteral("v3-49"));
}

MOX_ISOLATED_GUILESS_MAIN(TestPasswordStore)
#include "tst_passwordstore.moc"

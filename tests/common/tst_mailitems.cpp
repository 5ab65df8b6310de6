// Mail-item descriptors as a mail client sends them, built byte by byte:
// counts and records checked against the data, names reduced to plain
// unique file names, and the drop folder refused where another user or a
// link could have placed it.
#include "common/mailitems.h"

#include "isolatedhome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A descriptor whose count field says declared and whose records carry
// names (each record 592 bytes, the UTF-16 name 72 bytes in).
QByteArray descriptor(quint32 declared, const QStringList &names)
{
    // The count stands alone in front and takes declared as given, so a row can claim more or
    // fewer records than names holds.
    QByteArray data(4, '\0');
    qToLittleEndian<quint32>(declared, data.data());
    for (const QString &name : names) {
        // Filling the record with zeros also ends the name: one shorter than nameChars is followed
        // by zero units, while one that fills the field has no terminator.
        QByteArray record(mailitems::descriptorSize, '\0');
        for (qsizetype i = 0; i < name.size() && i < mailitems::nameChars; ++i)
            qToLittleEndian<quint16>(name.at(i).unicode(),
                                     record.data() + mailitems::nameOffset + 2 * i);
        data += record;
    }
    return data;
}

QStringList namesOf(const QList<mailitems::Item> &items)
{
    // One string per item carries both index and name, so a single list comparison covers order,
    // numbering and names. An item with an empty name shows up as "0:", not as a gap.
    QStringList names;
    for (const mailitems::Item &item : items)
        names << QStringLiteral("%1:%2").arg(item.index).arg(item.fileName);
    return names;
}

} // namespace

class TestMailItems : public QObject
{
    Q_OBJECT

private slots:
    void descriptors_data();
    void descriptors();
    void nameWithoutTerminatorStopsAtTheRecord();
    void dropFolderNames_data();
    void dropFolderNames();
    void dropFolderIsPrivate();
    void dropFolderRefusesLinksAndFiles();
};

void TestMailItems::descriptors_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("two items") << descriptor(2, {QStringLiteral("a.msg"), QStringLiteral("b.msg")})
                               << QStringList{QStringLiteral("0:a.msg"), QStringLiteral("1:b.msg")};
    QTest::newRow("empty data") << QByteArray() << QStringList();
    // The length is passed because the text holds a zero byte, at which the plain constructor
    // would stop. Two bytes are half of the count field, so there is no count to read.
    QTest::newRow("count cut short") << QByteArray("\x02\x00", 2) << QStringList();
    QTest::newRow("count zero") << descriptor(0, {QStringLiteral("a.msg")}) << QStringList();
    // The declared count is an upper limit: one whole record follows, so one item comes back out
    // of the million claimed.
    QTest::newRow("count lies: more than the records")
        << descriptor(1000000, {QStringLiteral("a.msg")}) << QStringList{QStringLiteral("0:a.msg")};
    QTest::newRow("huge count without records") << descriptor(0xffffffffu, {}) << QStringList();
    // The cut leaves 100 bytes of the second record. Its name, 10 bytes from offset 72, is still
    // there in full, yet the item is dropped because its record is not whole.
    QTest::newRow("record cut short")
        << descriptor(2, {QStringLiteral("a.msg"), QStringLiteral("b.msg")}).left(4 + 592 + 100)
        << QStringList{QStringLiteral("0:a.msg")};
    QTest::newRow("unix path keeps its last part")
        << descriptor(1, {QStringLiteral("a/b")}) << QStringList{QStringLiteral("0:b")};
    QTest::newRow("windows path keeps its last part")
        << descriptor(1, {QStringLiteral("..\\x")}) << QStringList{QStringLiteral("0:x")};
    // A refused name is emptied but its item stays, so later indexes still match the positions in
    // the descriptor. "dir/" belongs here because nothing follows its last separator.
    QTest::newRow("refused names") << descriptor(4, {QString(), QStringLiteral("."),
                                                     QStringLiteral(".."), QStringLiteral("dir/")})
                                   << QStringList{QStringLiteral("0:"), QStringLiteral("1:"),
                                                  QStringLiteral("2:"), QStringLiteral("3:")};
    // Uniqueness is judged after the path is cut off: "x/r.msg" becomes a third "r.msg" and so "r
    // (3).msg". The number goes before the suffix, and a bare "r" clashes with none of them.
    QTest::newRow("duplicates made unique")
        << descriptor(4, {QStringLiteral("r.msg"), QStringLiteral("r.msg"),
                          QStringLiteral("x/r.msg"), QStringLiteral("r")})
        << QStringList{QStringLiteral("0:r.msg"), QStringLiteral("1:r (2).msg"),
                       QStringLiteral("2:r (3).msg"), QStringLiteral("3:r")};
}

void TestMailItems::descriptors()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, expected);
    QCOMPARE(namesOf(mailitems::parseFileGroupDescriptor(data)), expected);
}

void TestMailItems::nameWithoutTerminatorStopsAtTheRecord()
{
    // 300 characters and no terminating zero: the name ends with the record.
    const QString longName(300, QLatin1Char('n'));
    const QList<mailitems::Item> items =
        mailitems::parseFileGroupDescriptor(descriptor(1, {longName}));
    // A failed QCOMPARE leaves the function, so first() is not reached with an empty list.
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().fileName, QString(mailitems::nameChars, QLatin1Char('n')));
}

void TestMailItems::dropFolderNames_data()
{
    QTest::addColumn<QString>("procId");
    QTest::addColumn<QString>("expected");
    QTest::newRow("colons already replaced") << QStringLiteral("host_1234") << "mox_out_host_1234";
    QTest::newRow("slash") << QStringLiteral("a/../../etc") << "mox_out_a_.._.._etc";
    // By themselves two dots would mean the parent folder; behind the fixed prefix they are part
    // of an ordinary name and can stay.
    QTest::newRow("dots alone") << QStringLiteral("..") << "mox_out_..";
    QTest::newRow("backslash and blanks") << QStringLiteral("a\\b c") << "mox_out_a_b_c";
}

void TestMailItems::dropFolderNames()
{
    QFETCH(QString, procId);
    QFETCH(QString, expected);
    const QString name = mailitems::dropFolderName(procId);
    QCOMPARE(name, expected);
    QVERIFY(!name.contains(QLatin1Char('/')));
}

void TestMailItems::dropFolderIsPrivate()
{
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/mox_out_x");
    QString reason;
    QVERIFY(mailitems::prepareDropFolder(folder, &reason));
    // lstat reports on the path itself, where stat would follow a link and describe its target.
    struct stat info = {};
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0700);
    // An existing folder of ours that others could read is made private.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther));
    // The folder now has mode 0705. The second call has to accept it and narrow it to 0700, not
    // fail because it exists.
    QVERIFY(mailitems::prepareDropFolder(folder, &reason));
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0700);
}

void TestMailItems::dropFolderRefusesLinksAndFiles()
{
    QTemporaryDir root;
    // The link leads to a real folder of the same user, so a check that followed it would find
    // nothing to object to; the refusal has to come from the link itself.
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("elsewhere")));
    const QString link = root.path() + QStringLiteral("/mox_out_link");
    QVERIFY(QFile::link(root.path() + QStringLiteral("/elsewhere"), link));
    QString reason;
    QVERIFY(!mailitems::prepareDropFolder(link, &reason));
    QVERIFY(!reason.isEmpty());

    const QString file = root.path() + QStringLiteral("/mox_out_file");
    QFile plain(file);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(!mailitems::prepareDropFolder(file, &reason));
}

MOX_TEST_GUILESS_MAIN(TestMailItems)
#include "tst_mailitems.moc"

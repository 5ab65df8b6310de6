#include "../common/isolatedhome.h"
#include "md5.h"
#include "textbuffer.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

class TestTextBuffer : public QObject
{
    Q_OBJECT

private slots:
    void integersMatchSnprintf_data();
    void integersMatchSnprintf();
    void floatsMatchSnprintf_data();
    void floatsMatchSnprintf();
    void ownConversions();
    void growth();
    void md5MatchesMd5sum();
};

void TestTextBuffer::integersMatchSnprintf_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("value");
    const char *formats[] = {"%d", "%5d", "%-5d", "%05d", "%+d",  "% d", "%+05d", "%-05d", "%i",
                             "%u", "%x",  "%X",   "%8x",  "%08X", "%1d", "[%3d]", "%-3i|"};
    const int values[] = {0, 42, -42, 255, 123456, -2147483647 - 1, 2147483647};
    for (const char *f : formats)
        for (int v : values)
            QTest::addRow("%s %d", f, v) << QByteArray(f) << v;
}

void TestTextBuffer::integersMatchSnprintf()
{
    QFETCH(QByteArray, format);
    QFETCH(int, value);
    char expected[128];
    const bool isUnsigned = format.contains('u') || format.contains('x') || format.contains('X');
    if (isUnsigned)
        std::snprintf(expected, sizeof expected, format.constData(), static_cast<unsigned>(value));
    else
        std::snprintf(expected, sizeof expected, format.constData(), value);
    TextBuffer buffer;
    if (isUnsigned)
        buffer.appendFormat(format.constData(), static_cast<unsigned>(value));
    else
        buffer.appendFormat(format.constData(), value);
    QCOMPARE(QByteArray(buffer.data()), QByteArray(expected));
    QCOMPARE(buffer.length(), qstrlen(expected));
}

void TestTextBuffer::floatsMatchSnprintf_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<double>("value");
    const char *formats[] = {"%f", "%e", "%g", "%8.3f", "%-12.4e|", "%+f", "%010.2f", "% g"};
    for (const char *f : formats)
        for (double v : {0.0, 3.14159, -2.5e-7, 1e300})
            QTest::addRow("%s %g", f, v) << QByteArray(f) << v;
}

void TestTextBuffer::floatsMatchSnprintf()
{
    QFETCH(QByteArray, format);
    QFETCH(double, value);
    char expected[512];
    std::snprintf(expected, sizeof expected, format.constData(), value);
    TextBuffer buffer;
    buffer.appendFormat(format.constData(), value);
    QCOMPARE(QByteArray(buffer.data()), QByteArray(expected).left(256));
}

void TestTextBuffer::ownConversions()
{
    TextBuffer b;
    b.appendFormat("[%s]", static_cast<const char *>(nullptr));
    QCOMPARE(QByteArray(b.data()), QByteArray("[]"));

    b.reset();
    QCOMPARE(b.length(), 0u);
    b.appendFormat("%10s|%5c|%zd|%qu|%Px|%y|100%", "ab", 'z', qint64(-5000000000LL),
                   quint64(18000000000ULL), quint64(255));
    QCOMPARE(QByteArray(b.data()), QByteArray("ab|z|-5000000000|18000000000|0xff|%y|100%"));

    b.reset();
    int x = 0;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%p", static_cast<void *>(&x));
    b.appendFormat("%p", static_cast<void *>(&x));
    QCOMPARE(QByteArray(b.data()), QByteArray(expected));

    b.reset();
    b.appendFormat("%.3d|%ld|%%", 7, 8);
    QCOMPARE(QByteArray(b.data()), QByteArray("7|8|%"));
}

void TestTextBuffer::growth()
{
    TextBuffer doubled;
    QCOMPARE(doubled.capacity(), 4096u);
    const QByteArray chunk(5000, 'a');
    doubled.append(chunk.constData(), chunk.size());
    QCOMPARE(doubled.capacity(), 8192u);
    QCOMPARE(QByteArray(doubled.data()), chunk);

    TextBuffer needed;
    const QByteArray big(10000, 'b');
    needed.append(big.constData(), big.size());
    QCOMPARE(needed.capacity(), 10001u);
    needed.append('c');
    QCOMPARE(needed.capacity(), 20002u);
    QCOMPARE(needed.length(), 10001u);
    QCOMPARE(QByteArray(needed.data()), big + 'c');
}

void TestTextBuffer::md5MatchesMd5sum()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList files;
    for (int size : {0, 1, 55, 56, 63, 64, 65, 127, 128, 1000, 100003}) {
        QByteArray data(size, '\0');
        for (char &c : data)
            c = static_cast<char>(QRandomGenerator::global()->bounded(256));
        const QString name = dir.filePath(QString::number(size));
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.close();
        files << name;
    }
    QProcess md5sum;
    md5sum.start("md5sum", files);
    QVERIFY(md5sum.waitForFinished());
    const QList<QByteArray> lines = md5sum.readAllStandardOutput().split('\n');
    for (int i = 0; i < files.size(); ++i) {
        QFile f(files[i]);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        QCOMPARE(QByteArray::fromStdString(Md5::hexOf(data.constData(), data.size())),
                 lines[i].left(32));
    }
    // Streaming in odd pieces gives the same digest.
    QFile f(files.last());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    Md5 md5;
    for (qsizetype pos = 0; pos < data.size(); pos += 37)
        md5.update(data.constData() + pos, qMin<qsizetype>(37, data.size() - pos));
    QCOMPARE(QByteArray::fromStdString(md5.hexDigest()),
             lines.last().isEmpty() ? lines[lines.size() - 2].left(32) : lines.last().left(32));
}

MOX_TEST_GUILESS_MAIN(TestTextBuffer)
#include "tst_updatertextbuffer.moc"

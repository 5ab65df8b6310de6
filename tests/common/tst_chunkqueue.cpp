#include "common/chunkqueue.h"

#include "isolatedhome.h"

#include <QRandomGenerator>
#include <QtTest>

class TstChunkQueue : public QObject
{
    Q_OBJECT

private slots:
    void readAcrossChunks();
    void refusedReadsRemoveNothing_data();
    void refusedReadsRemoveNothing();
    void readEndingAtChunkEndDropsChunk();
    void nullDestinationSkips();
    void matchesFlatBuffer();
};

void TstChunkQueue::readAcrossChunks()
{
    ChunkQueue queue;
    queue.append("abc");
    queue.append("defgh");
    QCOMPARE(queue.size(), 8u);

    char out[8] = {};
    QVERIFY(queue.read(4, out));
    QCOMPARE(QByteArray(out, 4), QByteArray("abcd"));
    QCOMPARE(queue.chunkCount(), 1);
    QCOMPARE(queue.offset(), 1u);
    QCOMPARE(queue.size(), 4u);

    QVERIFY(queue.read(4, out));
    QCOMPARE(QByteArray(out, 4), QByteArray("efgh"));
    QCOMPARE(queue.chunkCount(), 0);
    QCOMPARE(queue.size(), 0u);
    QCOMPARE(queue.offset(), 0u);

    QVERIFY(!queue.read(1, out));
}

void TstChunkQueue::refusedReadsRemoveNothing_data()
{
    QTest::addColumn<quint32>("n");
    QTest::newRow("zero") << 0u;
    QTest::newRow("one too many") << 9u;
    QTest::newRow("far too many") << 0xffffffffu;
}

void TstChunkQueue::refusedReadsRemoveNothing()
{
    QFETCH(quint32, n);
    ChunkQueue queue;
    queue.append("abc");
    queue.append("defgh");
    char out[2] = {};
    QVERIFY(queue.read(1, out));

    QVERIFY(!queue.read(n, nullptr));
    QCOMPARE(queue.size(), 7u);
    QCOMPARE(queue.offset(), 1u);
    QCOMPARE(queue.chunkCount(), 2);
    QByteArray rest(7, '\0');
    QVERIFY(queue.read(7, rest.data()));
    QCOMPARE(rest, QByteArray("bcdefgh"));
}

void TstChunkQueue::readEndingAtChunkEndDropsChunk()
{
    ChunkQueue queue;
    queue.append("abc");
    queue.append("de");
    char out[3] = {};
    QVERIFY(queue.read(3, out));
    QCOMPARE(QByteArray(out, 3), QByteArray("abc"));
    QCOMPARE(queue.chunkCount(), 1);
    QCOMPARE(queue.offset(), 0u);
    QVERIFY(queue.read(2, out));
    QCOMPARE(QByteArray(out, 2), QByteArray("de"));
    QCOMPARE(queue.chunkCount(), 0);
}

void TstChunkQueue::nullDestinationSkips()
{
    ChunkQueue queue;
    queue.append("abc");
    queue.append("defgh");
    QVERIFY(queue.read(5, nullptr));
    QCOMPARE(queue.size(), 3u);
    char out[3] = {};
    QVERIFY(queue.read(3, out));
    QCOMPARE(QByteArray(out, 3), QByteArray("fgh"));
}

void TstChunkQueue::matchesFlatBuffer()
{
    // Random blocks (empty ones too) and random reads against one flat buffer.
    QRandomGenerator random(20261217);
    ChunkQueue queue;
    QByteArray flat;
    for (int round = 0; round < 5000; ++round) {
        if (random.bounded(2) == 0) {
            QByteArray block(random.bounded(12), '\0');
            for (char &c : block)
                c = char(random.bounded(256));
            queue.append(block);
            flat.append(block);
        } else {
            const quint32 n = random.bounded(20);
            const bool copy = random.bounded(4) != 0;
            QByteArray out(qMax(n, 1u), '\0');
            const bool ok = queue.read(n, copy ? out.data() : nullptr);
            QCOMPARE(ok, n > 0 && n <= quint32(flat.size()));
            if (ok) {
                if (copy)
                    QCOMPARE(out.left(n), flat.left(n));
                flat.remove(0, n);
            }
        }
        QCOMPARE(queue.size(), quint32(flat.size()));
    }
}

MOX_TEST_APPLESS_MAIN(TstChunkQueue)
#include "tst_chunkqueue.moc"

// The framing plug-in against an independent zlib peer, with a worker-side
// object that records instead of using a socket.
#include "../common/isolatedhome.h"
#include "connection/cbeauiplugin.h"
#include "connection/connectionbackendthreadprivate.h"
#include "wiretools.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

class RecordingPrivate : public ConnectionBackEndThreadPrivate
{
public:
    RecordingPrivate()
        : ConnectionBackEndThreadPrivate(nullptr)
    {
        connect(this, &ConnectionBackEndThreadPrivate::dataRead, this,
                [this](const QByteArray &b) { delivered.append(b); });
        connect(this, &ConnectionBackEndThreadPrivate::writeLogBE, this,
                [this](bool error, bool critical, const QString &text) {
                    if (error && critical)
                        errors.append(text);
                });
        connect(this, &ConnectionBackEndThreadPrivate::connectionEnded, this, [this] { ++ended; });
    }
    void start() override {}
    void writeToPeer(const QByteArray &bytes, int msgType) override
    {
        written.append(bytes);
        writtenTypes.append(msgType);
    }
    void helloMessageParsed() override {}

    // Non-empty deliveries only.
    QList<QByteArray> messages() const
    {
        QList<QByteArray> list;
        for (const QByteArray &b : delivered)
            if (!b.isEmpty())
                list.append(b);
        return list;
    }

    QList<QByteArray> delivered;
    QList<QByteArray> written;
    QList<int> writtenTypes;
    QStringList errors;
    int ended = 0;
};

} // namespace

class tst_CBEAUIPlugin : public QObject
{
    Q_OBJECT
private slots:
    void writesFramesTheRuntimeCanRead_data();
    void writesFramesTheRuntimeCanRead();
    void rawLinesAreNeverFramed();
    void readsFramesHoweverTheyArrive_data();
    void readsFramesHoweverTheyArrive();
    void escapedLineFeedContinuesInNextFrame();
    void fileTransferFramesGoToTheirHandler();
    void fileTransferFrameInsideAContinuedMessage();
    void headerLimits_data();
    void headerLimits();
    void corruptCompressedPayloadEndsTheConnection_data();
    void corruptCompressedPayloadEndsTheConnection();
    void throttleYieldsAfterHundredDeliveries();
};

void tst_CBEAUIPlugin::writesFramesTheRuntimeCanRead_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::newRow("plain") << false;
    QTest::newRow("zlib") << true;
}

void tst_CBEAUIPlugin::writesFramesTheRuntimeCanRead()
{
    QFETCH(bool, compressed);
    RecordingPrivate p;
    CBEAUIPlugin plugin(&p, compressed);

    QByteArray big;
    for (int i = 0; i < 20000; ++i)
        big += "event _om " + QByteArray::number(i * 7919 % 104729) + "{}\n";
    const QList<QPair<QByteArray, int>> sent = {{"event _om 0{}\n", CBEPlugin::AuiMessage},
                                                {"event _om 1{}\n", CBEPlugin::IdleAuiMessage},
                                                {QByteArray(), CBEPlugin::Ping},
                                                {QByteArray(), CBEPlugin::Close},
                                                {big, CBEPlugin::AuiMessage},
                                                {"after big\n", CBEPlugin::Interrupt}};
    for (const auto &m : sent)
        plugin.writeData(m.first, CBEPlugin::MsgType(m.second));

    QCOMPARE(p.written.size(), sent.size());
    // The transport still learns the caller's type.
    QCOMPARE(p.writtenTypes.at(1), int(CBEPlugin::IdleAuiMessage));
    // An empty message is a bare header.
    QCOMPARE(p.written.at(2), wire::header(0, 0, 2));
    QCOMPARE(p.written.at(3), wire::header(0, 0, 4));

    wire::Reader reader(compressed);
    QList<wire::Frame> frames;
    for (const QByteArray &bytes : p.written)
        frames += reader.feed(bytes);
    QVERIFY(reader.inflateOk());
    QCOMPARE(frames.size(), sent.size());
    const QList<int> types = {1, 1, 2, 4, 1, 3};
    for (int i = 0; i < frames.size(); ++i) {
        QCOMPARE(frames.at(i).type, types.at(i));
        QCOMPARE(frames.at(i).payload, sent.at(i).first);
        QCOMPARE(frames.at(i).plainLength, quint32(sent.at(i).first.size()));
    }
    if (compressed)
        QVERIFY(p.written.at(4).size() < big.size() / 4);
}

void tst_CBEAUIPlugin::rawLinesAreNeverFramed()
{
    RecordingPrivate p;
    CBEAUIPlugin plugin(&p, true);
    plugin.writeData("meta Client{}\n", CBEPlugin::RawLine);
    QCOMPARE(p.written, QList<QByteArray>{"meta Client{}\n"});
    QCOMPARE(p.writtenTypes, QList<int>{0});
}

void tst_CBEAUIPlugin::readsFramesHoweverTheyArrive_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<int>("pieceSize"); // 0: everything in one read
    QTest::newRow("plain, one read") << false << 0;
    QTest::newRow("plain, byte by byte") << false << 1;
    QTest::newRow("plain, 7-byte reads") << false << 7;
    QTest::newRow("zlib, one read") << true << 0;
    QTest::newRow("zlib, byte by byte") << true << 1;
    QTest::newRow("zlib, 13-byte reads") << true << 13;
}

void tst_CBEAUIPlugin::readsFramesHoweverTheyArrive()
{
    QFETCH(bool, compressed);
    QFETCH(int, pieceSize);
    RecordingPrivate p;
    CBEAUIPlugin plugin(&p, compressed);
    wire::Deflater deflater(6);
    const QList<QByteArray> messages = {"om 1 {{an 0 UserInterface 0{}{}}}\n", "om 2 {}\n",
                                        QByteArray(30000, 'x') + '\n', "om 3 {}\n"};
    QByteArray stream;
    for (const QByteArray &m : messages) {
        stream += compressed ? deflater.frame(m) : wire::plainFrame(m);
        // A header without payload in between is consumed and ignored.
        stream += wire::header(0, 0, 1);
    }
    if (pieceSize == 0) {
        plugin.dataRead(stream);
    } else {
        for (qsizetype i = 0; i < stream.size(); i += pieceSize)
            plugin.dataRead(stream.mid(i, pieceSize));
    }
    QCOMPARE(p.messages(), messages);
    QVERIFY(p.errors.isEmpty());
    QVERIFY(!plugin.hasPartialMessage());
    // Every read that completed a frame also delivers an empty chunk.
    QVERIFY(p.delivered.size() > messages.size());
    QVERIFY(p.delivered.last().isEmpty());
}

void tst_CBEAUIPlugin::escapedLineFeedContinuesInNextFrame()
{
    RecordingPrivate p;
    CBEAUIPlugin plugin(&p, false);
    plugin.dataRead(wire::plainFrame("om 4 {{un 5 {{text \"first\\\n"));
    QVERIFY(p.messages().isEmpty());
    QVERIFY(plugin.hasPartialMessage());
    plugin.dataRead(wire::plainFrame("second\"}}}}\n"));
    QCOMPARE(p.messages(), QList<QByteArray>{"om 4 {{un 5 {{text \"first\\\nsecond\"}}}}\n"});
}

void tst_CBEAUIPlugin::fileTransferFramesGoToTheirHandler()
{
    RecordingPrivate p;
    QList<QByteArray> transfers;
    CBEAUIPlugin plugin(&p, true, [&](const QByteArray &payload) { transfers.append(payload); });
    wire::Deflater deflater;
    const QByteArray chunk("\x01\x02"
                           "binary"
                           "\x00"
                           "data",
                           12);
    // Frames of one stream must be compressed in order.
    QByteArray stream = deflater.frame(chunk, 5);
    stream += deflater.frame("om 1 {}\n", 1);
    plugin.dataRead(stream);
    QCOMPARE(transfers, QList<QByteArray>{chunk});
    QCOMPARE(p.messages(), QList<QByteArray>{"om 1 {}\n"});
}

// A file-transfer frame between two frames of one message belongs to neither.
void tst_CBEAUIPlugin::fileTransferFrameInsideAContinuedMessage()
{
    RecordingPrivate p;
    QList<QByteArray> transfers;
    CBEAUIPlugin plugin(&p, true, [&](const QByteArray &payload) { transfers.append(payload); });
    wire::Deflater deflater;
    QByteArray stream = deflater.frame("om 4 {{un 5 {{text \"first\\\n", 1);
    stream += deflater.frame("PAYLOAD", 5);
    stream += deflater.frame("second\"}}}}\n", 1);
    plugin.dataRead(stream);
    QCOMPARE(transfers, QList<QByteArray>{"PAYLOAD"});
    QCOMPARE(p.messages(), QList<QByteArray>{"om 4 {{un 5 {{text \"first\\\nsecond\"}}}}\n"});
}

void tst_CBEAUIPlugin::headerLimits_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<quint32>("payload");
    QTest::addColumn<quint32>("plain");
    QTest::addColumn<QString>("error");
    const QString corrupt =
        QStringLiteral("The protocol header has been corrupted, the application will be closed.");
    // Below the header's own maximum, one message is bounded further.
    const QString tooLong =
        QStringLiteral("The runtime system sent a message of more than 67108864 bytes, the "
                       "application will be closed.");
    QTest::newRow("plain, unequal") << false << 10u << 11u << corrupt;
    QTest::newRow("zlib, unequal") << true << 10u << 11u << QString();
    QTest::newRow("payload above maximum") << false << 0x10000001u << 0x10000001u << corrupt;
    QTest::newRow("payload at maximum") << false << 0x10000000u << 0x10000000u << tooLong;
    QTest::newRow("zlib, plain length above maximum") << true << 10u << 0x10000001u << corrupt;
    QTest::newRow("zlib, payload above maximum") << true << 0xffffffffu << 10u << corrupt;
    QTest::newRow("at the message limit") << false << 0x4000000u << 0x4000000u << QString();
    QTest::newRow("above the message limit") << false << 0x4000001u << 0x4000001u << tooLong;
    QTest::newRow("zlib, plain length above the message limit")
        << true << 10u << 0x4000001u << tooLong;
    QTest::newRow("zlib, payload above the message limit") << true << 0x4000001u << 10u << tooLong;
}

void tst_CBEAUIPlugin::headerLimits()
{
    QFETCH(bool, compressed);
    QFETCH(quint32, payload);
    QFETCH(quint32, plain);
    QFETCH(QString, error);
    RecordingPrivate p;
    CBEAUIPlugin plugin(&p, compressed);
    // The header alone decides: a refused one is refused before its payload
    // arrives or anything is allocated for it.
    plugin.dataRead(wire::header(payload, plain, 1));
    if (!error.isEmpty()) {
        QCOMPARE(p.errors, QStringList{error});
        QCOMPARE(p.ended, 1);
        // Nothing more is processed on this connection.
        plugin.dataRead(wire::plainFrame("om 1 {}\n"));
        QVERIFY(p.messages().isEmpty());
        QCOMPARE(p.ended, 1);
    } else {
        QVERIFY(p.errors.isEmpty());
        QCOMPARE(p.ended, 0);
        QVERIFY(plugin.hasPartialMessage());
    }
}

void tst_CBEAUIPlugin::corruptCompressedPayloadEndsTheConnection_data()
{
    QTest::addColumn<QByteArray>("stream");
    wire::Deflater deflater;
    const QByteArray garbage("\xde\xad\xbe\xef not a deflate stream at all", 32);
    QTest::newRow("not deflate data") << wire::header(quint32(garbage.size()), 64, 1) + garbage;
    const QByteArray good = deflater.compress("om 1 {}\n");
    QTest::newRow("plain length too long") << wire::header(quint32(good.size()), 100, 1) + good;
    wire::Deflater other;
    const QByteArray good2 = other.compress("om 1 {}\n");
    QTest::newRow("plain length too short") << wire::header(quint32(good2.size()), 3, 1) + good2;
}

void tst_CBEAUIPlugin::corruptCompressedPayloadEndsTheConnection()
{
    QFETCH(QByteArray, stream);
    RecordingPrivate p;
    CBEAUIPlugin plugin(&p, true);
    plugin.dataRead(stream);
    QCOMPARE(p.errors.size(), 1);
    QVERIFY2(p.errors.first().startsWith("Zlib inflate error: "), qPrintable(p.errors.first()));
    QVERIFY(p.errors.first().endsWith(
        "\nThe Runtime system sent an invalid message.\nThis application will be stopped now"));
    QCOMPARE(p.ended, 1);
    QVERIFY(p.messages().isEmpty());
}

void tst_CBEAUIPlugin::throttleYieldsAfterHundredDeliveries()
{
    RecordingPrivate p;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < ConnectionBackEndThreadPrivate::ThrottleCount; ++i)
        p.emitDataRead("x");
    QVERIFY(timer.elapsed() >= ConnectionBackEndThreadPrivate::ThrottleSleepMs);
    QCOMPARE(p.delivered.size(), ConnectionBackEndThreadPrivate::ThrottleCount);
}

MOX_TEST_GUILESS_MAIN(tst_CBEAUIPlugin)
#include "tst_cbeauiplugin.moc"

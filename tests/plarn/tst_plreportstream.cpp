/*
 * Checks how a report stream is told apart as plain or compressed XML, parsed while it arrives,
 * and ended when its source stops early, breaks or carries damaged data. The yardstick is one
 * parse of the complete document in memory: a StreamFeeder reads the same bytes from a file,
 * buffer or loopback socket, and the events it records must equal that parse or, for cut input, be
 * a beginning of it. The inflater tests leave the parser out and read a QtIOCompressor directly,
 * to pin its return values, error texts and open modes.
 */
#include "../common/isolatedhome.h"
#include "reportsupport.h"
#include "streamfeeder.h"
#include "svg/qtiocompressor.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

namespace {

// Gives the reference event list. The parser gets the document in a single call, so no token is
// split between blocks, and any difference in a streamed run comes from the streaming.
QStringList wholeBufferEvents(const QByteArray &plain)
{
    TokenRecorder recorder;
    PLXmlFastReader reader(recorder, true);
    reader.parse(plain.constData(), 0, int(plain.size()));
    return recorder.events;
}

// A connected pair of sockets on the loopback interface.
struct SocketPair
{
    QTcpServer server;
    QTcpSocket client;
    // Owned by the server as its parent object, so it must not be deleted by a test. It goes when
    // the pair does, which is why a feeder or inflater on it is declared after the pair.
    QTcpSocket *accepted = nullptr;

    bool connect()
    {
        // Port 0 lets the system pick a free port, so parallel runs do not collide; serverPort()
        // then tells the client which one it was.
        if (!server.listen(QHostAddress::LocalHost, 0))
            return false;
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        if (!server.waitForNewConnection(5000))
            return false;
        accepted = server.nextPendingConnection();
        // The server may have its end before the client object has noticed the connection, so both
        // are awaited. Each wait gives up after 5 seconds and the caller sees false.
        return accepted && client.waitForConnected(5000);
    }
};

// A channel that breaks on the first read.
class BrokenDevice : public QIODevice
{
public:
    BrokenDevice()
    {
        // Opened here because an inflater given a closed device would try to open it itself. The
        // text follows open(), since QIODevice::open() clears the error string.
        open(QIODevice::ReadOnly);
        setErrorString(QStringLiteral("Connection reset by peer"));
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64) override { return -1; }
};

} // namespace

class TestPLReportStream : public QObject
{
    Q_OBJECT

private slots:
    void framing_data();
    void framing();
    void fixtures_data();
    void fixtures();
    void socketInPieces_data();
    void socketInPieces();
    void closeOnlyOnWritableChannels();
    void shorterThanHeader();
    void shorterThanHeaderOverSocket();
    void truncatedCompressedData();
    void corruptCompressedData_data();
    void corruptCompressedData();
    void unterminatedToken_data();
    void unterminatedToken();
    void inflaterDeliversHalves();
    void inflaterBeforeFirstByte();
    void inflaterEndsWithItsDevice();
    void inflaterReturnsTrailingBytes();
    void inflaterOpenModes();
    void inflaterManagesClosedDevice();
    void inflaterReportsBrokenDevice();
};

// Five bytes decide. Exactly "<?xml" is plain; the other rows with five or more bytes expect
// compressed, even where the bytes are no compressed stream, and such data fails later in the
// inflater. With fewer than five the answer stays open and must be asked again when more has come.
void TestPLReportStream::framing_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("framing");
    QTest::newRow("xml declaration")
        << QByteArray("<?xml version=\"1.0\"?><svg/>") << int(PLReportStream::Plain);
    QTest::newRow("exactly five bytes") << QByteArray("<?xml") << int(PLReportStream::Plain);
    QTest::newRow("four bytes") << QByteArray("<?xm") << int(PLReportStream::Undecided);
    QTest::newRow("nothing") << QByteArray() << int(PLReportStream::Undecided);
    QTest::newRow("byte-order mark")
        << QByteArray("\xef\xbb\xbf<?xml ?>") << int(PLReportStream::Compressed);
    QTest::newRow("leading space") << QByteArray(" <?xml ?>") << int(PLReportStream::Compressed);
    QTest::newRow("upper case") << QByteArray("<?XML ?>") << int(PLReportStream::Compressed);
    QTest::newRow("zlib") << deflated("<?xml ?><svg/>") << int(PLReportStream::Compressed);
}

void TestPLReportStream::framing()
{
    QFETCH(QByteArray, head);
    QFETCH(int, framing);
    QBuffer buffer(&head);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(int(PLReportStream::framing(&buffer)), framing);
    QCOMPARE(buffer.pos(), qint64(0)); // nothing consumed
}

// Each fixture runs three times. With a block size of 7, even the 13 bytes of "<?xml version" do
// not fit in one block, so tokens have to be carried from block to block; 8192 is the ordinary
// case.
void TestPLReportStream::fixtures_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<int>("blockSize");
    for (const QString &name : fixtureNames()) {
        QTest::addRow("%s/plain", qPrintable(name)) << name << false << 8192;
        QTest::addRow("%s/compressed", qPrintable(name)) << name << true << 8192;
        QTest::addRow("%s/compressed/7", qPrintable(name)) << name << true << 7;
    }
}

void TestPLReportStream::fixtures()
{
    QFETCH(QString, fixture);
    QFETCH(bool, compressed);
    QFETCH(int, blockSize);
    const QByteArray plain = readFixture(fixture);
    // A fixture that began otherwise would be taken for compressed data in its plain row, and the
    // failure would then point at the wrong place.
    QVERIFY(plain.startsWith("<?xml"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("report")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(compressed ? deflated(plain) : plain);
    // Closing flushes the data and lets the same object be opened again for reading from position
    // 0.
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));

    StreamFeeder feeder(&file, blockSize);
    feeder.readAll();
    // Finished means that reading is over, complete that the document came to its end. The tests
    // with cut or damaged input expect the first without the second.
    QVERIFY(feeder.finished());
    QCOMPARE(feeder.error(), QString());
    QVERIFY(feeder.complete());
    QCOMPARE(feeder.events(), wholeBufferEvents(plain));
}

void TestPLReportStream::socketInPieces_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::newRow("plain") << false;
    QTest::newRow("compressed") << true;
}

// Runs the feeder by signals instead of readAll(): the document arrives in pieces, the back
// channel is tried while the socket is still open, and only then does the client disconnect.
void TestPLReportStream::socketInPieces()
{
    QFETCH(bool, compressed);
    const QByteArray plain = readFixture(QStringLiteral("three-pages.xml"));
    const QByteArray wire = compressed ? deflated(plain) : plain;

    SocketPair pair;
    QVERIFY(pair.connect());
    StreamFeeder feeder(pair.accepted);
    feeder.start();

    // The header arrives split: nothing is decided on three bytes.
    pair.client.write(wire.left(3));
    pair.client.flush();
    // All three bytes are still in the socket: the feeder may look at them but must not take them,
    // or the start of the document would be lost to whichever reader is chosen later.
    QTRY_COMPARE(pair.accepted->bytesAvailable(), qint64(3));
    QVERIFY(!feeder.plainDevice());
    QVERIFY(feeder.events().isEmpty());

    // Pieces of 97 bytes cut the data without regard to tags, and mid() shortens the last one. TCP
    // may join or split them again, so the events must not depend on where the cuts fall.
    for (qsizetype offset = 3; offset < wire.size(); offset += 97) {
        pair.client.write(wire.mid(offset, 97));
        pair.client.flush();
    }
    QTRY_VERIFY(feeder.complete());
    QCOMPARE(feeder.error(), QString());
    QCOMPARE(feeder.events(), wholeBufferEvents(plain));

    // The back channel exists only where the plain document is the socket.
    QSignalSpy arrived(&pair.client, &QIODevice::readyRead);
    QCOMPARE(PLReportStream::writeClose(feeder.plainDevice()), !compressed);
    if (!compressed) {
        // "CLOSE\n" is six bytes. Waiting for all six first keeps readAll() from returning only a
        // part of the word.
        QTRY_COMPARE(pair.client.bytesAvailable(), qint64(6));
        QCOMPARE(pair.client.readAll(), QByteArray("CLOSE\n"));
    }
    pair.client.disconnectFromHost();
    QTRY_VERIFY(feeder.finished());
    // For the plain row the six bytes were read above and no more may follow; for the compressed
    // row nothing may have been sent back at all.
    QCOMPARE(pair.client.bytesAvailable(), qint64(0));
}

void TestPLReportStream::closeOnlyOnWritableChannels()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("r.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml ?><svg/>");
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is open for reading only, so the call must return false and write nothing. The size
    // below proves it: "<?xml ?>" is 8 bytes and "<svg/>" 6, together still 14.
    QVERIFY(!PLReportStream::writeClose(&file));
    QVERIFY(!PLReportStream::writeClose(nullptr));
    QCOMPARE(file.size(), qint64(14));
}

void TestPLReportStream::shorterThanHeader()
{
    QByteArray data("<?x");
    QBuffer buffer(&data);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    StreamFeeder feeder(&buffer);
    feeder.readAll();
    QVERIFY(feeder.finished());
    QVERIFY(!feeder.complete());
    // Three bytes never settle the framing, so no device for the plain document was chosen before
    // the input ended.
    QVERIFY(!feeder.plainDevice());
    QVERIFY(feeder.events().isEmpty());
}

// The same case where the end shows only in the disconnect. Until then two bytes mean waiting for
// more, so the feeder has to finish on the socket's closing and not on a lack of data.
void TestPLReportStream::shorterThanHeaderOverSocket()
{
    SocketPair pair;
    QVERIFY(pair.connect());
    StreamFeeder feeder(pair.accepted);
    feeder.start();
    pair.client.write("<?");
    pair.client.disconnectFromHost();
    QTRY_VERIFY(feeder.finished());
    QVERIFY(!feeder.complete());
    QVERIFY(feeder.events().isEmpty());
}

void TestPLReportStream::truncatedCompressedData()
{
    const QByteArray plain = readFixture(QStringLiteral("fonts.xml"));
    const QByteArray wire = deflated(plain);
    const QStringList all = wholeBufferEvents(plain);
    // The cuts stand for different states: 2 bytes leave the framing undecided, 6 settle it but
    // hold hardly any data, half ends amid the document, and size minus 4 drops just the checksum
    // that closes a zlib stream.
    for (const qsizetype cut : {qsizetype(2), qsizetype(6), wire.size() / 2, wire.size() - 4}) {
        QByteArray truncated = wire.left(cut);
        QBuffer buffer(&truncated);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        StreamFeeder feeder(&buffer);
        feeder.readAll();
        QVERIFY(feeder.finished());
        // With only the checksum missing, the whole document can still be inflated, so either
        // answer is accepted for that cut; the shorter ones must not count as complete.
        QVERIFY2(!feeder.complete() || cut == wire.size() - 4, qPrintable(QString::number(cut)));
        QCOMPARE(feeder.error(), QString());
        // What arrived was read as far as it goes.
        QCOMPARE(feeder.events(), all.mid(0, feeder.events().size()));
        // An empty list is a beginning of every list, so the comparison above would pass without
        // proving anything. Half the stream has to yield some events.
        if (cut == wire.size() / 2)
            QVERIFY(!feeder.events().isEmpty());
    }
}

void TestPLReportStream::corruptCompressedData_data()
{
    QTest::addColumn<QByteArray>("wire");
    const QByteArray plain = readFixture(QStringLiteral("single-page.xml"));
    QByteArray damaged = deflated(plain);
    // A third of the way in, the stream header stays intact and the damage hits the deflate data.
    // XOR with a mask other than zero changes each of the 16 bytes. The fixture must deflate to at
    // least 24 bytes, or the loop would run past the end.
    for (qsizetype i = damaged.size() / 3; i < damaged.size() / 3 + 16; ++i)
        damaged[i] = char(damaged[i] ^ 0x5a);
    // zlib's text for its data error code, whatever the stream's detail.
    QTest::newRow("damaged deflate data") << damaged;
    QTest::newRow("plain after a byte-order mark") << QByteArray("\xef\xbb\xbf") + plain;
    // Read as a zlib header, the first two bytes must form a multiple of 31. "he" is 0x6865, or
    // 26725, which leaves 3, so inflating fails at once.
    QTest::newRow("not a stream at all") << QByteArray("hello world, this is no report");
}

// An error also ends the reading, so the feeder is finished but not complete, and the rows share
// one text although the data goes wrong at different points.
void TestPLReportStream::corruptCompressedData()
{
    QFETCH(QByteArray, wire);
    QBuffer buffer(&wire);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    StreamFeeder feeder(&buffer);
    feeder.readAll();
    QVERIFY(feeder.finished());
    QVERIFY(!feeder.complete());
    QCOMPARE(feeder.error(), QStringLiteral("Internal zlib error when decompressing: data error"));
}

// The test puts the 12 bytes "<?xml?><svg>" before each tail, so the ">" of svg is at offset 11
// and the tail begins at 12. In "<g id='p1'" the value then takes offsets 19 to 20, both
// inclusive. A token that is not closed gives no event of its own, so the last event belongs to
// what came before it.
void TestPLReportStream::unterminatedToken_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("lastEvent");
    QTest::newRow("comment") << QByteArray("<!-- never closed") << "SE @11";
    QTest::newRow("attribute value") << QByteArray("<g id=\"p1") << "SS g prefix= local=g @12";
    QTest::newRow("instruction") << QByteArray("<?Configure copies='2'") << "SE @11";
    QTest::newRow("start tag") << QByteArray("<g id='p1'") << "A id [19,20] p1";
    QTest::newRow("end tag") << QByteArray("<g></g") << "SE @14";
    QTest::newRow("doctype") << QByteArray("<!DOCTYPE svg") << "SE @11";
    QTest::newRow("text") << QByteArray("some text") << "SE @11";
    // One attribute value of 4 << 20, or 4194304, bytes that is never closed: its length alone
    // must not cause an error.
    QTest::newRow("huge value") << "<g d='" + QByteArray(4 << 20, 'x')
                                << "SS g prefix= local=g @12";
}

void TestPLReportStream::unterminatedToken()
{
    QFETCH(QByteArray, tail);
    QFETCH(QString, lastEvent);
    QByteArray data = "<?xml?><svg>" + tail;
    QBuffer buffer(&data);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    StreamFeeder feeder(&buffer);
    feeder.readAll();
    QVERIFY(feeder.finished());
    QCOMPARE(feeder.error(), QString());
    QVERIFY(!feeder.complete());
    // last() needs a list that is not empty, which the complete svg start tag before each tail
    // ensures.
    QCOMPARE(feeder.events().last(), lastEvent);
}

void TestPLReportStream::inflaterDeliversHalves()
{
    const QByteArray plain = readFixture(QStringLiteral("images.xml"));
    const QByteArray wire = deflated(plain);
    SocketPair pair;
    QVERIFY(pair.connect());
    QtIOCompressor inflater(pair.accepted);
    QVERIFY(inflater.open(QIODevice::ReadOnly));
    QSignalSpy ready(&inflater, &QIODevice::readyRead);

    pair.client.write(wire.left(wire.size() / 2));
    QVERIFY(ready.wait(5000));
    // The signal may come with the first few bytes, so the test waits for the full half. The
    // socket's count can reach it because nothing is taken out until the inflater is read.
    QTRY_COMPARE(pair.accepted->bytesAvailable(), wire.size() / 2);
    QByteArray received = inflater.readAll();
    QVERIFY(!received.isEmpty());
    QVERIFY(received.size() < plain.size());
    QVERIFY(plain.startsWith(received));

    pair.client.write(wire.mid(wire.size() / 2));
    QVERIFY(ready.wait(5000));
    // The first half was used up by readAll(), so only the second is counted now. For an odd size
    // it is one byte longer: 101 splits into 50 and 51.
    QTRY_COMPARE(pair.accepted->bytesAvailable(), wire.size() - wire.size() / 2);
    received += inflater.readAll();
    QCOMPARE(received, plain);
}

void TestPLReportStream::inflaterBeforeFirstByte()
{
    SocketPair pair;
    QVERIFY(pair.connect());
    QtIOCompressor inflater(pair.accepted);
    QVERIFY(inflater.open(QIODevice::ReadOnly));
    char byte;
    // 0 means nothing yet, as opposed to -1 for a failure, so a caller may try again later.
    QCOMPARE(inflater.read(&byte, 1), qint64(0));
    QCOMPARE(inflater.bytesAvailable(), qint64(0));
    // Still waiting for the stream: its first bytes then start it.
    pair.client.write(deflated("<?xml ?><svg/>"));
    QTRY_VERIFY(inflater.bytesAvailable() > 0);
    QCOMPARE(inflater.readAll(), QByteArray("<?xml ?><svg/>"));
}

void TestPLReportStream::inflaterEndsWithItsDevice()
{
    // A peer that closes in the middle of a compressed stream: the inflater
    // stays ready while in the stream, and the device's refusal to read on
    // is a read failure, for good.
    const QByteArray plain = readFixture(QStringLiteral("three-pages.xml"));
    const QByteArray wire = deflated(plain);
    SocketPair pair;
    QVERIFY(pair.connect());
    QtIOCompressor inflater(pair.accepted);
    QVERIFY(inflater.open(QIODevice::ReadOnly));

    pair.client.write(wire.left(wire.size() / 2));
    QTRY_COMPARE(pair.accepted->bytesAvailable(), wire.size() / 2);
    QByteArray received = inflater.readAll();
    QVERIFY(!received.isEmpty());
    // This 1 is no count of bytes: the inflater cannot know what the rest will expand to, and it
    // reports 1 while the compressed stream has not ended, even with nothing left to read.
    QCOMPARE(inflater.bytesAvailable(), qint64(1));

    // Watching starts before the client disconnects, so the signal cannot be missed.
    QSignalSpy gone(pair.accepted, &QAbstractSocket::disconnected);
    pair.client.disconnectFromHost();
    QTRY_COMPARE(gone.size(), 1);
    QVERIFY(plain.startsWith(received));
    QCOMPARE(inflater.bytesAvailable(), qint64(1));
    char byte;
    QCOMPARE(inflater.read(&byte, 1), qint64(-1));
    QVERIFY2(inflater.errorString().startsWith(
                 QStringLiteral("Error reading data from underlying device: ")),
             qPrintable(inflater.errorString()));
    QCOMPARE(inflater.read(&byte, 1), qint64(-1));
}

// The inflater reads its device in blocks and so takes bytes beyond the end of the compressed
// stream. It has to hand them back, so that the next reader of the device finds "TAIL" complete.
void TestPLReportStream::inflaterReturnsTrailingBytes()
{
    QByteArray data = deflated("<?xml ?><svg/>") + "TAIL";
    QBuffer buffer(&data);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QtIOCompressor inflater(&buffer);
    QVERIFY(inflater.open(QIODevice::ReadOnly));
    QCOMPARE(inflater.readAll(), QByteArray("<?xml ?><svg/>"));
    QCOMPARE(buffer.readAll(), QByteArray("TAIL"));
    QCOMPARE(inflater.read(1), QByteArray()); // ended
}

void TestPLReportStream::inflaterOpenModes()
{
    QByteArray data = deflated("x");
    QBuffer buffer(&data);
    QtIOCompressor inflater(&buffer);
    // ignoreMessage() also demands the warning: the test fails if the text does not appear. It has
    // to be set up before the call that prints it.
    QTest::ignoreMessage(QtWarningMsg, "QtIOCompressor::open: QtIOCompressor can only be opened in "
                                       "the ReadOnly or WriteOnly modes");
    QVERIFY(!inflater.open(QIODevice::ReadWrite));
    QVERIFY(inflater.open(QIODevice::ReadOnly));
    QTest::ignoreMessage(QtWarningMsg, "QtIOCompressor::open: device already open");
    QVERIFY(!inflater.open(QIODevice::ReadOnly));

    QBuffer writeOnly;
    QVERIFY(writeOnly.open(QIODevice::WriteOnly));
    QtIOCompressor wrong(&writeOnly);
    QTest::ignoreMessage(QtWarningMsg, "QtIOCompressor::open: underlying device must be open in "
                                       "one of the ReadOnly or WriteOnly modes");
    QVERIFY(!wrong.open(QIODevice::ReadOnly));
}

void TestPLReportStream::inflaterManagesClosedDevice()
{
    QByteArray data = deflated("<?xml ?>");
    QBuffer buffer(&data);
    QtIOCompressor inflater(&buffer);
    QVERIFY(inflater.open(QIODevice::ReadOnly));
    QVERIFY(buffer.isOpen());
    QCOMPARE(inflater.readAll(), QByteArray("<?xml ?>"));
    // The inflater opened the buffer itself, so closing the inflater closes the buffer too.
    inflater.close();
    QVERIFY(!buffer.isOpen());

    QFile missing(QStringLiteral("/nonexistent/report.z"));
    QtIOCompressor failing(&missing);
    QVERIFY(!failing.open(QIODevice::ReadOnly));
    QVERIFY(failing.errorString().startsWith(QStringLiteral("Error opening underlying device: ")));
}

void TestPLReportStream::inflaterReportsBrokenDevice()
{
    BrokenDevice broken;
    QtIOCompressor inflater(&broken);
    // Opening succeeds because the device is already open and nothing has been read from it; the
    // failure shows only at the first read.
    QVERIFY(inflater.open(QIODevice::ReadOnly));
    char byte;
    QCOMPARE(inflater.read(&byte, 1), qint64(-1));
    QCOMPARE(inflater.errorString(),
             QStringLiteral("Error reading data from underlying device: Connection reset by peer"));
    // Failed for good: later reads do not touch the device again.
    QCOMPARE(inflater.read(&byte, 1), qint64(-1));
}

MOX_TEST_GUILESS_MAIN(TestPLReportStream)
#include "tst_plreportstream.moc"

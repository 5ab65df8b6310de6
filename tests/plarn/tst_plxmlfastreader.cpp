/*
 * Feeds XML snippets, fixture files and random bytes to PLXmlFastReader and compares the resulting
 * handler calls with expected ones. A TokenRecorder acts as the handler and writes the calls down
 * as lines of text, so a reading is checked as a list of strings. In these lines SS gives an
 * element's name and the byte of its "<", A an attribute, SE the ">" of a start tag, and T, C, D,
 * PI and E the texts, comments, doctypes, instructions and element ends, with [first,last] as
 * inclusive byte offsets. A reader carries its state and position from one parse() call to the
 * next, so a separate reading needs a new reader and recorder. Much of the code reads the same
 * input whole and in pieces, because the events must not depend on where buffers end. The rest
 * pins error texts and positions, length bounds, PLXmlName and the decoding of character
 * references.
 */
#include "tokenrecorder.h"

#include "../common/isolatedhome.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// QTest runs the private slots as tests, and a slot with _data added to another's name fills the
// table of rows for that one. A new test therefore has to be declared here and not just defined
// below. Because the class sits in a .cpp file with Q_OBJECT, the .moc include at the end is
// needed to link.
class TestPLXmlFastReader : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void runsAroundBlockWidths_data();
    void runsAroundBlockWidths();
    void tokensAtEveryCut_data();
    void tokensAtEveryCut();
    void unstrippedAttributeValues();
    void errors_data();
    void errors();
    void errorStaysPut();
    void handlerRefusal();
    void chunkedEqualsWhole_data();
    void chunkedEqualsWhole();
    void unbufferedReadsSplitTokensFromDevice();
    void valueQuotesOnBufferEdges_data();
    void valueQuotesOnBufferEdges();
    void offsetIntoBuffer();
    void longName();
    void namePrefix_data();
    void namePrefix();
    void decodeCharacterReferences_data();
    void decodeCharacterReferences();
    void randomBytesAreHarmless();
    void unendedTokens_data();
    void unendedTokens();
};

// Offsets in the rows count bytes of the input from 0. When a row's input is edited, the offsets
// of all later events in that row shift with it.
void TestPLXmlFastReader::tokens_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("element, attributes, text")
        << QByteArray("<a x=\"1\" y='two'>hi</a>") << QStringList{"SS a prefix= local=a @0",
                                                                  "A x [6,6] 1",
                                                                  "A y [12,14] two",
                                                                  "SE @16",
                                                                  "T [17,18] hi",
                                                                  "E a [19,22] </a>"};
    // An empty element still gives both SE and E. SE names the ">" and carries "empty", while E
    // covers the two bytes "/>". For <e/> at byte 3 that is SE @6 and E [5,6], so the two events
    // overlap.
    QTest::newRow("empty element") << QByteArray("<r><e/><f k=\"v\" /></r>")
                                   << QStringList{"SS r prefix= local=r @0",
                                                  "SE @2",
                                                  "SS e prefix= local=e @3",
                                                  "SE @6 empty",
                                                  "E e [5,6] />",
                                                  "SS f prefix= local=f @7",
                                                  "A k [13,13] v",
                                                  "SE @17 empty",
                                                  "E f [16,17] />",
                                                  "E r [18,21] </r>"};
    // An end tag's name runs up to the ">", so the space stays part of it. That is why the
    // expected line has two spaces after the a: one from the name and one from the line's own
    // format.
    QTest::newRow("space before end tag's >")
        << QByteArray("<a></a >")
        << QStringList{"SS a prefix= local=a @0", "SE @2", "E a  [3,7] </a >"};
    QTest::newRow("instruction data ending in ?")
        << QByteArray("<?t data?"
                      "?><r/>")
        << QStringList{"PI t [0,10] <?t data?"
                       "?>",
                       "SS r prefix= local=r @11", "SE @14 empty", "E r [13,14] />"};
    QTest::newRow("instruction without data")
        << QByteArray("<?ShowPrintDialog?>")
        << QStringList{"PI ShowPrintDialog [0,18] <?ShowPrintDialog?>"};
    QTest::newRow("empty comment and doctype")
        << QByteArray("<!DOCTYPE svg><!----><r/>")
        << QStringList{"D [0,13] <!DOCTYPE svg>", "C [14,20] <!---->", "SS r prefix= local=r @21",
                       "SE @24 empty", "E r [23,24] />"};
    QTest::newRow("comment with single hyphens")
        << QByteArray("<!-- a-b - c -->") << QStringList{"C [0,15] <!-- a-b - c -->"};
    // Once the root element has ended, text produces no event. The bytes are still consumed: the
    // position checked in tokens() includes them.
    QTest::newRow("text after the root is not reported")
        << QByteArray("<r>x</r>\ntrailing")
        << QStringList{"SS r prefix= local=r @0", "SE @2", "T [3,3] x", "E r [4,7] </r>"};
    QTest::newRow("> in text, < in a value")
        << QByteArray("<r v=\"a<b\">1 > 0</r>")
        << QStringList{"SS r prefix= local=r @0", "A v [6,8] a<b", "SE @10", "T [11,15] 1 > 0",
                       "E r [16,19] </r>"};
    // An empty value has a last offset one below its first. Here the quotes are bytes 7 and 8, so
    // the value would begin at 8 and ends at 7, giving [8,7]. The range's length, last - first +
    // 1, is then 0.
    QTest::newRow("empty value, whitespace around =")
        << QByteArray("<r a = \"\"\tb\n=\r'x'/>")
        << QStringList{"SS r prefix= local=r @0", "A a [8,7] ", "A b [15,15] x", "SE @18 empty",
                       "E r [17,18] />"};
    QTest::newRow("prefixed names")
        << QByteArray("<svg:g xlink:href=\"#i1\"></svg:g>")
        << QStringList{"SS svg:g prefix=svg local=g @0", "A xlink:href [19,21] #i1", "SE @23",
                       "E svg:g [24,31] </svg:g>"};
    // Text ahead of the root is reported, unlike text behind it. The XML declaration arrives as an
    // ordinary instruction with the target xml.
    QTest::newRow("text before the root")
        << QByteArray("<?xml version=\"1.0\"?>\n<r/>")
        << QStringList{"PI xml [0,20] <?xml version=\"1.0\"?>", "T [21,21] \n",
                       "SS r prefix= local=r @22", "SE @25 empty", "E r [24,25] />"};
    // Offsets count UTF-8 bytes and not characters: the euro sign takes three bytes, hence
    // [12,14], and the u with umlaut takes two, hence [17,18].
    QTest::newRow("utf-8 text and names")
        << QByteArray("<größe t=\"€\">ü</größe>")
        << QStringList{"SS größe prefix= local=größe @0", "A t [12,14] €", "SE @16", "T [17,18] ü",
                       "E größe [19,28] </größe>"};
}

// Reads each row in one parse() call. The position has to equal the input's size as well, which
// shows that the reader took in bytes that caused no event.
void TestPLXmlFastReader::tokens()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, expected);
    TokenRecorder recorder;
    PLXmlFastReader reader(recorder, true);
    QVERIFY(reader.parse(input.constData(), 0, int(input.size())));
    QCOMPARE(reader.getCurrentPosition(), qint64(input.size()));
    QCOMPARE(recorder.events, expected);
}

// Names, values and texts are scanned sixteen bytes at a time: their ends
// fall just before, on and after a block's edge, and past a buffer's end.
void TestPLXmlFastReader::runsAroundBlockWidths_data()
{
    // A chunk of -1 stands for a single parse() call with the whole input; positive values are the
    // size of the pieces. Pieces of 15, 16 and 17 bytes move the buffer's end against the blocks,
    // so that a run is also cut in the middle of a block.
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("chunk");
    for (int length : {1, 15, 16, 17, 31, 32, 33}) {
        for (int chunk : {-1, 15, 16, 17})
            QTest::addRow("%d/%d", length, chunk) << length << chunk;
    }
}

void TestPLXmlFastReader::runsAroundBlockWidths()
{
    QFETCH(int, length);
    QFETCH(int, chunk);
    // A different letter for each part makes a mix-up of two runs show in the compared events.
    const QByteArray name(length, 'n');
    const QByteArray attribute(length, 'a');
    const QByteArray value(length, 'v');
    const QByteArray text(length, 't');
    const QByteArray input =
        "<" + name + " " + attribute + "=\"" + value + "\">" + text + "</" + name + ">";
    // Counts the "<", the name, a space, the attribute's name and the two bytes =". With a length
    // of 1 the input starts <n a="v">, and the sum 1+1+1+1+2 gives 6, the offset of the v. The
    // closing quote follows the value, so startEnd is 6+1+1 = 8, the offset of the ">".
    const int valueStart = 1 + length + 1 + length + 2;
    const int startEnd = valueStart + length + 1;
    const int textStart = startEnd + 1;
    const int endStart = textStart + length;
    const QString n = QString::fromLatin1(name);
    // The chained arg() calls below look for place markers in text that already holds earlier
    // replacements. This works because the fill letters contain no percent sign.
    const QStringList expected{
        QStringLiteral("SS %1 prefix= local=%1 @0").arg(n),
        QStringLiteral("A %1 [%2,%3] %4")
            .arg(QString::fromLatin1(attribute))
            .arg(valueStart)
            .arg(valueStart + length - 1)
            .arg(QString::fromLatin1(value)),
        QStringLiteral("SE @%1").arg(startEnd),
        QStringLiteral("T [%1,%2] %3")
            .arg(textStart)
            .arg(endStart - 1)
            .arg(QString::fromLatin1(text)),
        QStringLiteral("E %1 [%2,%3] </%1>").arg(n).arg(endStart).arg(input.size() - 1)};

    TokenRecorder recorder;
    PLXmlFastReader reader(recorder, true);
    if (chunk > 0)
        QVERIFY(feedInChunks(reader, input, chunk));
    else
        QVERIFY(reader.parse(input.constData(), 0, int(input.size())));
    QCOMPARE(reader.getCurrentPosition(), qint64(input.size()));
    QCOMPARE(recorder.events, expected);
}

// Odd spellings the fast paths must read as the plain byte loop did: names
// starting with a byte that ends names elsewhere, control bytes inside names
// and on a block's edge, whitespace of every kind between attributes. Every
// cut into two buffers, one byte at a time, and a handler refusing each call
// in turn (the position then names the refused token's byte).
void TestPLXmlFastReader::tokensAtEveryCut_data()
{
    QTest::addColumn<QByteArray>("input");
    // The list refusedAt runs parallel to expected: entry i is the position the reader must report
    // when the handler refuses event i. The numbers are streamed as qint64 because QTest insists
    // that a value has exactly its column's type.
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<qint64>("endPosition");
    QTest::addColumn<QList<qint64>>("refusedAt");

    // A refused start is placed at the byte that ended the name, an attribute at its closing
    // quote, and SE and E of an empty element both at the ">". In this input those are the space
    // at 2, the quotes at 8 and 15, and the ">" at 17 twice.
    QTest::newRow("attribute names starting with : and =")
        << QByteArray("<a :b=\"1\" =c='2'/>")
        << QStringList{"SS a prefix= local=a @0", "A :b [7,7] 1", "A =c [14,14] 2", "SE @17 empty",
                       "E a [16,17] />"}
        << qint64(18) << QList<qint64>{2, 8, 15, 17, 17};
    // A colon as the first byte does not split the name: the prefix is empty and the local name
    // keeps the colon.
    QTest::newRow("element name starting with :")
        << QByteArray("<:e x:y=\"v\"></:e>")
        << QStringList{"SS :e prefix= local=:e @0", "A x:y [9,9] v", "SE @11", "E :e [12,16] </:e>"}
        << qint64(17) << QList<qint64>{3, 10, 11, 16};
    // The literal is broken after \x0b because a hex escape takes in all hex digits that follow,
    // and the b would become part of it. Neither the byte 0x01 nor the vertical tab ends a name. A
    // refused text is placed at the "<" behind it, here 14 for the text at 13.
    QTest::newRow("control bytes inside names")
        << QByteArray("<n\x01m a\x0b"
                      "b=\"1\">t</n\x01m>")
        << QStringList{"SS n\x01m prefix= local=n\x01m @0",
                       "A a\x0b"
                       "b [10,10] 1",
                       "SE @12", "T [13,13] t", "E n\x01m [14,19] </n\x01m>"}
        << qint64(20) << QList<qint64>{4, 11, 12, 14, 19};
    // Both names have the control byte as their 16th byte and one more letter behind it. A scan by
    // blocks of sixteen from the name's start thus meets it in the last place of a block and must
    // go on to the 17th byte.
    QTest::newRow("control bytes at a block's end")
        << QByteArray("<abcdefghijklmno\x1f"
                      "p qrstuvwxyzabcde\x1f"
                      "f='x'/>")
        << QStringList{"SS abcdefghijklmno\x1fp prefix= local=abcdefghijklmno\x1fp @0",
                       "A qrstuvwxyzabcde\x1f"
                       "f [38,38] x",
                       "SE @41 empty", "E abcdefghijklmno\x1fp [40,41] />"}
        << qint64(42) << QList<qint64>{18, 39, 41, 41};
    QTest::newRow("tab, line feed and carriage return between attributes")
        << QByteArray("<r\ta=\"1\"\n\rb = '2'\t/>")
        << QStringList{"SS r prefix= local=r @0", "A a [6,6] 1", "A b [15,15] 2", "SE @19 empty",
                       "E r [18,19] />"}
        << qint64(20) << QList<qint64>{2, 7, 16, 19, 19};
    // No whitespace is required between a closing quote and the next attribute's name, so b is
    // read right after the quote at byte 7.
    QTest::newRow("attributes without space, space in the end tag")
        << QByteArray("<r a=\"1\"b=\"2\" >x<!-- c --></r >")
        << QStringList{"SS r prefix= local=r @0",
                       "A a [6,6] 1",
                       "A b [11,11] 2",
                       "SE @14",
                       "T [15,15] x",
                       "C [16,25] <!-- c -->",
                       "E r  [26,30] </r >"}
        << qint64(31) << QList<qint64>{2, 7, 12, 14, 16, 25, 30};
    QTest::newRow("instruction target with a control byte, doctype")
        << QByteArray("<?pi\x01x data?><!DOCTYPE r><r/>")
        << QStringList{"PI pi\x01x [0,12] <?pi\x01x data?>", "D [13,24] <!DOCTYPE r>",
                       "SS r prefix= local=r @25", "SE @28 empty", "E r [27,28] />"}
        << qint64(29) << QList<qint64>{12, 24, 27, 28, 28};
}

void TestPLXmlFastReader::tokensAtEveryCut()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, expected);
    QFETCH(qint64, endPosition);
    QFETCH(QList<qint64>, refusedAt);
    const int size = int(input.size());
    // Both ends are included, so the first buffer is empty at cut 0 and the second at cut == size.
    // An empty buffer must neither fail nor change the state.
    for (int cut = 0; cut <= size; ++cut) {
        TokenRecorder recorder;
        PLXmlFastReader reader(recorder, true);
        QVERIFY(reader.parse(input.constData(), 0, cut));
        // The offset points into the buffer while the reader counts the stream's bytes itself,
        // going on from the first call. That is why the events carry the same offsets for every
        // cut.
        QVERIFY(reader.parse(input.constData(), cut, size - cut));
        QCOMPARE(reader.getCurrentPosition(), endPosition);
        QCOMPARE(recorder.events, expected);
    }
    TokenRecorder bytewise;
    PLXmlFastReader bytewiseReader(bytewise, true);
    QVERIFY(feedInChunks(bytewiseReader, input, 1));
    QCOMPARE(bytewise.events, expected);

    QCOMPARE(refusedAt.size(), expected.size());
    // A refusal must stop the reading at once. The recorder then holds just the events before the
    // refused one, which is not recorded itself, and the reader passes on the handler's message as
    // its own error.
    for (int index = 0; index < refusedAt.size(); ++index) {
        TokenRecorder refusing;
        refusing.refuseAt(index, QStringLiteral("refused"));
        PLXmlFastReader reader(refusing, true);
        QVERIFY(!reader.parse(input.constData(), 0, size));
        QCOMPARE(reader.errorString(), QStringLiteral("refused"));
        QCOMPARE(refusing.events, expected.mid(0, index));
        QCOMPARE(reader.getCurrentPosition(), refusedAt.at(index));
    }
}

// With stripping off, the quotes belong to the value and to its range: in <r a='x'/> they are
// bytes 5 and 7, so the range is [5,7] and not [6,6]. Event 0 is the element's start, which makes
// the attribute event 1.
void TestPLXmlFastReader::unstrippedAttributeValues()
{
    TokenRecorder recorder;
    PLXmlFastReader reader(recorder, true);
    reader.setStripAttributeValues(false);
    const QByteArray input("<r a='x'/>");
    QVERIFY(reader.parse(input.constData(), 0, int(input.size())));
    QCOMPARE(recorder.events.at(1), QStringLiteral("A a [5,7] 'x'"));
}

// The position is the offset of the byte named in the message, not of the token it belongs to. In
// <r><![CDATA[ the "[" is byte 5, though the token starts at 3.
void TestPLXmlFastReader::errors_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("error");
    QTest::addColumn<qint64>("position");

    QTest::newRow("CDATA section")
        << QByteArray("<r><![CDATA[x]]></r>")
        << QStringLiteral("expected '-' to follow \"<!\" but got '['") << qint64(5);
    QTest::newRow("<!- without second hyphen")
        << QByteArray("<!-x-->") << QStringLiteral("expected '-' to follow \"<!-\" but got 'x'")
        << qint64(3);
    QTest::newRow("three hyphens in a comment")
        << QByteArray("<!-- a --- b -->")
        << QStringLiteral("expected '>' to follow \"--\" at end of a comment but got '-'")
        << qint64(9);
    QTest::newRow("-- inside a comment")
        << QByteArray("<!-- a -- b -->")
        << QStringLiteral("expected '>' to follow \"--\" at end of a comment but got ' '")
        << qint64(9);
    QTest::newRow("unquoted value")
        << QByteArray("<r a=1/>")
        << QStringLiteral("expected whitespace or a quote character in an attribute list to start "
                          "an attribute value but got '1'")
        << qint64(5);
    QTest::newRow("attribute without value")
        << QByteArray("<r a b='1'/>")
        << QStringLiteral("expected whitespace or a the '=' character in an attribute list to "
                          "delimit an attribute value but got 'b'")
        << qint64(5);
    // An attribute's name does not end at ">", so ">text" is taken as part of it. The space at
    // byte 9 ends the name, and the h at 10 is the first byte that cannot follow it, far behind
    // the place of the mistake.
    QTest::newRow("attribute without value before >")
        << QByteArray("<r a>text here</r>")
        << QStringLiteral("expected whitespace or a the '=' character in an attribute list to "
                          "delimit an attribute value but got 'h'")
        << qint64(10);
    QTest::newRow("/ not followed by >")
        << QByteArray("<r/ >")
        << QStringLiteral("expected '>' to follow '/' at the end of element tag but got ' '")
        << qint64(3);
    // The message shows one byte and not a character: the first byte of the two-byte sequence,
    // 0xC3, appears as the Latin-1 character with that code.
    QTest::newRow("byte shown as Latin-1")
        << QByteArray("<r a=\xc3\xa9/>")
        << QStringLiteral("expected whitespace or a quote character in an attribute list to start "
                          "an attribute value but got '\u00c3'")
        << qint64(5);
}

void TestPLXmlFastReader::errors()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, error);
    QFETCH(qint64, position);
    // Reading the input whole and then byte by byte must give the same message and position, so
    // neither may depend on the bytes before the bad one being in the same buffer.
    for (int chunk : {int(input.size()), 1}) {
        TokenRecorder recorder;
        PLXmlFastReader reader(recorder, true);
        QVERIFY(!feedInChunks(reader, input, chunk));
        QCOMPARE(reader.errorString(), error);
        QCOMPARE(reader.getCurrentPosition(), position);
    }
}

void TestPLXmlFastReader::errorStaysPut()
{
    TokenRecorder recorder;
    PLXmlFastReader reader(recorder, true);
    const QByteArray input("<r/x>");
    QVERIFY(!reader.parse(input.constData(), 0, int(input.size())));
    QCOMPARE(reader.getCurrentPosition(), qint64(3));
    // Fed again, the tokenizer fails on the same state rather than going on.
    QVERIFY(!reader.parse(input.constData(), 3, 2));
    QCOMPARE(reader.getCurrentPosition(), qint64(3));
}

// The refused index counts from 0 over the events: the start of r, its attribute and its SE are 0
// to 2, and the start of s is 3. Three events are therefore on record when the reader stops.
void TestPLXmlFastReader::handlerRefusal()
{
    const QByteArray input("<r a='1'><s/></r>");
    TokenRecorder recorder;
    recorder.refuseAt(3, QStringLiteral("Encountered font definition without id"));
    PLXmlFastReader reader(recorder, true);
    QVERIFY(!reader.parse(input.constData(), 0, int(input.size())));
    QCOMPARE(reader.errorString(), QStringLiteral("Encountered font definition without id"));
    QCOMPARE(recorder.events.size(), 3);
    // The refused call was startElementStart of <s/>, made at its "/".
    QCOMPARE(reader.getCurrentPosition(), qint64(11));
}

void TestPLXmlFastReader::chunkedEqualsWhole_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("chunk");
    // Here -1 stands for random cuts, unlike in runsAroundBlockWidths, where it means one whole
    // buffer.
    for (const QString &name : fixtureNames()) {
        for (int chunk : {1, 2, 3, 7, 64, 4096, -1})
            QTest::addRow("%s/%d", qPrintable(name), chunk) << name << chunk;
    }
}

void TestPLXmlFastReader::chunkedEqualsWhole()
{
    QFETCH(QString, fixture);
    QFETCH(int, chunk);
    const QByteArray data = readFixture(fixture);
    // A fixture that reads as empty would let the random branch compare two empty lists and pass,
    // so it is ruled out first.
    QVERIFY(!data.isEmpty());

    TokenRecorder whole;
    PLXmlFastReader wholeReader(whole, true);
    QVERIFY(wholeReader.parse(data.constData(), 0, int(data.size())));
    QVERIFY(whole.complete());

    TokenRecorder pieces;
    PLXmlFastReader reader(pieces, true);
    if (chunk > 0) {
        QVERIFY(feedInChunks(reader, data, chunk));
    } else {
        // Random cuts, empty buffers included.
        QRandomGenerator random(42);
        // The generator has a fixed seed, so a failing run repeats with the same cuts. Lengths are
        // drawn from 0 to 39, as the upper limit of bounded() is excluded. A length of 0 leaves
        // the offset as it is and the loop draws again, while qMin keeps the last piece within the
        // data.
        int offset = 0;
        while (offset < data.size()) {
            const int length = qMin(int(random.bounded(0, 40)), int(data.size()) - offset);
            QVERIFY(reader.parse(data.constData(), offset, length));
            offset += length;
        }
    }
    QCOMPARE(pieces.events, whole.events);
}

// The reader's second argument turns the copying of split tokens on or off. With it off, a token
// spread over several parse() calls has to be fetched by its offsets, which works only if the
// device holds the very bytes that are fed. Pieces of 5 bytes split any token longer than that.
void TestPLXmlFastReader::unbufferedReadsSplitTokensFromDevice()
{
    const QByteArray data = readFixture(QStringLiteral("three-pages.xml"));
    TokenRecorder whole;
    PLXmlFastReader wholeReader(whole, true);
    QVERIFY(wholeReader.parse(data.constData(), 0, int(data.size())));

    // Without a copy of split tokens, the text comes from a seekable device.
    QFile file(fixturePath(QStringLiteral("three-pages.xml")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    TokenRecorder fromDevice(&file);
    PLXmlFastReader reader(fromDevice, false);
    QVERIFY(feedInChunks(reader, data, 5));
    QCOMPARE(fromDevice.events, whole.events);

    // Without a device such a token says what went wrong.
    TokenRecorder noDevice;
    PLXmlFastReader reader2(noDevice, false);
    // The parse itself still succeeds. The trouble appears in the recorded events, in place of the
    // token's text, and not as an error of the reader.
    QVERIFY(feedInChunks(reader2, data, 5));
    QVERIFY(noDevice.events.join('\n').contains(
        QStringLiteral("FRAGMENT ERROR: Encountered fragment that is split across multiple "
                       "parse() calls during a non buffered parse")));
}

void TestPLXmlFastReader::valueQuotesOnBufferEdges_data()
{
    // A cut is the number of bytes in the first buffer, and so also the offset of the second one's
    // first byte. With 6 the opening quote at byte 5 ends the first buffer; with 9 the closing
    // quote starts the second.
    QTest::addColumn<int>("cut");
    QTest::addColumn<QString>("value");
    // <r a="xyz" b=""/> : the opening quote of a is byte 5, its closing one byte 9.
    QTest::newRow("opening quote last of buffer") << 6 << "A a [6,8] xyz";
    QTest::newRow("closing quote first of buffer") << 9 << "A a [6,8] xyz";
    QTest::newRow("inside the value") << 7 << "A a [6,8] xyz";
    // The quotes of b are bytes 13 and 14, so a cut at 14 parts them, and neither buffer holds a
    // byte of the value. It must still be reported, as the empty range [14,13].
    QTest::newRow("empty value split") << 14 << "A b [14,13] ";
}

void TestPLXmlFastReader::valueQuotesOnBufferEdges()
{
    QFETCH(int, cut);
    QFETCH(QString, value);
    const QByteArray data("<r a=\"xyz\" b=\"\"/>");
    TokenRecorder recorder;
    PLXmlFastReader reader(recorder, true);
    QVERIFY(reader.parse(data.constData(), 0, cut));
    QVERIFY(reader.parse(data.constData(), cut, int(data.size()) - cut));
    // The list must contain the whole line, so offsets and text are both checked. On failure the
    // message shows all the events.
    QVERIFY2(recorder.events.contains(value), qPrintable(recorder.events.join('|')));
}

// Positions start at 0 with the first byte parsed, wherever it lies in the buffer. The element
// begins at index 7 of the data but is reported @0. Tests that pass offsets equal to the stream's
// position could not tell the two apart.
void TestPLXmlFastReader::offsetIntoBuffer()
{
    const QByteArray data("garbage<r/>");
    TokenRecorder recorder;
    PLXmlFastReader reader(recorder, true);
    QVERIFY(reader.parse(data.constData(), 7, 4));
    QCOMPARE(recorder.events,
             (QStringList{"SS r prefix= local=r @0", "SE @3 empty", "E r [2,3] />"}));
}

void TestPLXmlFastReader::longName()
{
    const QByteArray name(1500, 'n');
    const QByteArray data = "<" + name + " a='1'/>";
    TokenRecorder recorder;
    PLXmlFastReader reader(recorder, true);
    // Pieces of 100 bytes spread the name over many buffers, so it has to be gathered across
    // parse() calls and outgrow its first storage without losing a byte.
    QVERIFY(feedInChunks(reader, data, 100));
    QCOMPARE(recorder.events.first(),
             QStringLiteral("SS %1 prefix= local=%1 @0").arg(QString::fromLatin1(name)));

    PLXmlName grown;
    for (int i = 0; i < 1500; ++i)
        grown.append('x');
    QCOMPARE(grown.getSize(), 1500);
    QCOMPARE(grown.capacity(), 2048);
    grown.clear();
    QCOMPARE(grown.capacity(), 2048); // storage is kept for the next name
}

void TestPLXmlFastReader::namePrefix_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("local");
    QTest::newRow("plain") << QByteArray("href") << ""
                           << "href";
    QTest::newRow("prefixed") << QByteArray("xlink:href") << "xlink"
                              << "href";
    // Each further colon moves the split, so a:b:c has the prefix a:b and the local name c.
    QTest::newRow("last colon counts") << QByteArray("a:b:c") << "a:b"
                                       << "c";
    QTest::newRow("trailing colon") << QByteArray("a:") << "a"
                                    << "";
}

void TestPLXmlFastReader::namePrefix()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, prefix);
    QFETCH(QString, local);
    PLXmlName xmlName;
    for (char c : name) {
        // Colons go in through a call of their own, which lets the name note where the prefix
        // ends. Code that fills a PLXmlName has to make the same distinction.
        if (c == ':')
            xmlName.appendColon();
        else
            xmlName.append(c);
    }
    QCOMPARE(xmlName.getQName().toString(), QString::fromLatin1(name));
    QCOMPARE(xmlName.getPrefix().toString(), prefix);
    QCOMPARE(xmlName.getName().toString(), local);
    QVERIFY(xmlName.matches(name.constData(), int(name.size())));
    // Has the same length as the href in the first row, so there the comparison can only fail on
    // the letters' case.
    QVERIFY(!xmlName.matches("HREF", 4));
    // A name without a prefix gives a null pointer and not just an empty range, so callers can
    // tell the case by the pointer alone.
    if (prefix.isEmpty())
        QVERIFY(!xmlName.getPrefix().getBytes());
}

// Decoding goes from left to right and stops at the first reference it cannot read. What came
// before stays decoded and the rest is copied as it is: in the row "after a good one" the &lt;
// becomes "<", while &foo; and the valid &gt; behind it stay.
void TestPLXmlFastReader::decodeCharacterReferences_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no reference") << "plain text"
                                  << "plain text";
    QTest::newRow("predefined") << "&amp;&apos;&quot;&lt;&gt;"
                                << "&'\"<>";
    QTest::newRow("between text") << "a &lt; b &amp;&amp; c"
                                  << "a < b && c";
    QTest::newRow("decimal") << "x&#65;y"
                             << "xAy";
    QTest::newRow("hexadecimal") << "&#x20AC;&#xe9;"
                                 << "\u20ac\u00e9";
    // No digits at all give the value 0 and so a NUL character. The expected text is put together
    // from parts because a NUL inside a plain C string would end it early.
    QTest::newRow("hex with ; at once")
        << "a&#x;b" << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    // The marker for hexadecimal must be a small x. The valid &amp; behind it is there to show
    // that decoding stops and does not merely skip the bad reference.
    QTest::newRow("upper-case X") << "a&#X41;&amp;"
                                  << "a&#X41;&amp;";
    QTest::newRow("; after &#") << "a&#;bc&amp;"
                                << "a&#;bc&amp;";
    QTest::newRow("unfinished two digits at end") << "a&#65"
                                                  << "a";
    QTest::newRow("unfinished one digit at end") << "a&#6"
                                                 << "a&#6";
    QTest::newRow("unknown name stops decoding") << "&nbsp;&amp;"
                                                 << "&nbsp;&amp;";
    QTest::newRow("after a good one") << "&lt;&foo;&gt;"
                                      << "<&foo;&gt;";
    QTest::newRow("names are case-sensitive") << "&AMP;"
                                              << "&AMP;";
    QTest::newRow("short tail") << "ab&g"
                                << "ab&g";
    QTest::newRow("bad digit") << "&#6x;&amp;"
                               << "&#6x;&amp;";
    // The value is kept in 16 bits: 65601 is 65536 + 65, and the remaining 65 is the letter A.
    QTest::newRow("value wraps to 16 bits") << "&#65601;"
                                            << "A";
}

void TestPLXmlFastReader::decodeCharacterReferences()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(PLXmlContentHandler::decodeCharacterReferences(input), expected);
}

void TestPLXmlFastReader::randomBytesAreHarmless()
{
    // Markup-heavy garbage in random pieces: the tokenizer either goes on or
    // stops with a reason, and the split and whole readings agree.
    const QByteArray alphabet("<>/?!-D=\"' \n\tab:&;#x\xc3\xa9");
    // A fixed seed makes the 500 inputs the same in each run, so a failure can be repeated. They
    // are 1 to 399 bytes long and are cut into pieces of 1 to 8 bytes.
    QRandomGenerator random(11);
    for (int round = 0; round < 500; ++round) {
        QByteArray data;
        const int length = int(random.bounded(1, 400));
        for (int i = 0; i < length; ++i)
            data += alphabet.at(int(random.bounded(int(alphabet.size()))));

        TokenRecorder whole;
        PLXmlFastReader wholeReader(whole, true);
        const bool wholeOk = wholeReader.parse(data.constData(), 0, int(data.size()));
        QVERIFY(wholeOk || !wholeReader.errorString().isEmpty());

        TokenRecorder pieces;
        PLXmlFastReader reader(pieces, true);
        const bool ok = feedInChunks(reader, data, int(random.bounded(1, 9)));
        // Failing is a valid outcome, but both readings must agree on it, on the events recorded
        // up to then and on the position reached.
        QCOMPARE(ok, wholeOk);
        QCOMPARE(pieces.events, whole.events);
        QCOMPARE(reader.getCurrentPosition(), wholeReader.getCurrentPosition());
    }
}

// A token or name that never ends fails the stream a little past its bound,
// however long the stream runs on; one just within the bound is read.
void TestPLXmlFastReader::unendedTokens_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("own"); // bytes of the head that are the token's
    QTest::addColumn<char>("filler");
    QTest::addColumn<QByteArray>("end");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<QString>("error");

    // Equals 67108864, the number in the message. The limit for names is separate and much lower,
    // so the rows with a name must fail at 65536 bytes, long before the token around them could
    // reach its own limit.
    constexpr qint64 tokenBound = 64 * 1024 * 1024;
    const QString token = QStringLiteral("The report stream holds a text, value, comment or tag "
                                         "longer than 67108864 bytes.");
    const QString name = QStringLiteral("The report stream holds a name longer than 65536 bytes.");
    QTest::newRow("text") << QByteArray("<r>") << 0 << 't' << QByteArray("</r>") << tokenBound
                          << token;
    QTest::newRow("attribute value")
        << QByteArray("<r a='") << 0 << 'v' << QByteArray("'/>") << tokenBound << token;
    // The four bytes of "<!--" count as part of the comment, so the test adds 67108860 bytes of
    // filler to come out at exactly the bound. For a text or a value the count starts at 0, as the
    // head before it is not part of it.
    QTest::newRow("comment") << QByteArray("<r><!--") << 4 << 'c' << QByteArray("--></r>")
                             << tokenBound << token;
    QTest::newRow("instruction") << QByteArray("<?pi ") << 5 << 'd' << QByteArray("?><r/>")
                                 << tokenBound << token;
    QTest::newRow("document type")
        << QByteArray("<!DOCTYPE ") << 10 << 'd' << QByteArray("><r/>") << tokenBound << token;
    // Spaces alone fill this tag, with no name or value growing, so only a limit on the tag as a
    // whole can stop it.
    QTest::newRow("start tag") << QByteArray("<r") << 2 << ' ' << QByteArray("/>") << tokenBound
                               << token;
    // The suffix LL gives the literal the type of the qint64 column; a plain int would not pass
    // QTest's check of the types.
    QTest::newRow("element name") << QByteArray("<") << 0 << 'n' << QByteArray("/>") << 65536LL
                                  << name;
    QTest::newRow("end tag name") << QByteArray("<r></") << 0 << 'n' << QByteArray(">") << 65536LL
                                  << name;
    QTest::newRow("attribute name")
        << QByteArray("<r ") << 0 << 'n' << QByteArray("='1'/>") << 65536LL << name;
    QTest::newRow("instruction target")
        << QByteArray("<?") << 0 << 't' << QByteArray("?><r/>") << 65536LL << name;
}

void TestPLXmlFastReader::unendedTokens()
{
    QFETCH(QByteArray, head);
    QFETCH(int, own);
    QFETCH(char, filler);
    QFETCH(QByteArray, end);
    QFETCH(qint64, bound);
    QFETCH(QString, error);
    constexpr int block = 8192;
    const QByteArray fill(block, filler);

    // Just within the bound: read whole.
    {
        // The braces end the life of this reader and recorder before the second reading starts, so
        // that memory held for a token of 64 MiB is released first.
        TokenRecorder recorder;
        PLXmlFastReader reader(recorder, true);
        QVERIFY(reader.parse(head.constData(), 0, int(head.size())));
        // Counts down the bytes still missing and shortens the last block to fit. For the comment,
        // 67108860 bytes make 8191 full blocks and one of 8188, so the token ends exactly at its
        // bound.
        for (qint64 left = bound - own; left > 0; left -= block) {
            const int n = int(qMin<qint64>(left, block));
            QVERIFY2(reader.parse(fill.constData(), 0, n), qPrintable(reader.errorString()));
        }
        QVERIFY2(reader.parse(end.constData(), 0, int(end.size())),
                 qPrintable(reader.errorString()));
    }
    // Never ends: stops within a block past the bound.
    TokenRecorder recorder;
    PLXmlFastReader reader(recorder, true);
    QVERIFY(reader.parse(head.constData(), 0, int(head.size())));
    qint64 fed = own;
    // Adds up accepted blocks only, the failing one not included. The limit of twice the bound
    // ends the loop even if the reader never refuses, and the comparison of the error text then
    // fails instead of the test running forever.
    while (fed < 2 * bound && reader.parse(fill.constData(), 0, block))
        fed += block;
    QCOMPARE(reader.errorString(), error);
    // One block of slack is allowed because the filler arrives in blocks of that size. For a name
    // this means at most 65536 + 8192 = 73728 accepted bytes.
    QVERIFY2(fed <= bound + block, qPrintable(QString::number(fed)));
}

MOX_TEST_GUILESS_MAIN(TestPLXmlFastReader)
#include "tst_plxmlfastreader.moc"

// Page documents: the assembled bytes of small streams in every font mode,
// placeholders, a spool that lacks bytes, and every page of every fixture
// checked by xmllint and drawn by Qt's own SVG renderer.

#include "../common/isolatedhome.h"
#include "pagemapsupport.h"
#include "plfont.h"
#include "plpage.h"
#include "tokenrecorder.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTest>

namespace {

const QByteArray Header = "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\">";

QByteArray stream(const QByteArray &pageElements, const QByteArray &after = QByteArray())
{
    return Header + "<pageSet>" + pageElements + "</pageSet>" + after + "</svg>";
}

// A font F<suffix> in page a, used by pages b and c.
QByteArray fontStream(const QByteArray &id)
{
    return stream("<page><g id=\"a\"><font id=\"" + id + "\"><glyph unicode=\"x\" d=\"M0 0\"/>" +
                  "</font><t font-family=\"" + id + "\">x</t></g></page>" +
                  "<page><g id=\"b\"><t font-family=\"" + id + "\">x</t></g></page>" +
                  "<page><g id=\"c\"><t font-family=\"" + id + "\">x</t></g></page>");
}

QByteArray fontBytes(const QByteArray &id)
{
    return "<font id=\"" + id + "\"><glyph unicode=\"x\" d=\"M0 0\"/></font>";
}

QByteArray pageBody(const QByteArray &id, const QByteArray &font, const QByteArray &fontId)
{
    return "<g id=\"" + id + "\">" + font + "<t font-family=\"" + fontId + "\">x</t></g>";
}

QByteArray document(const QByteArray &defs, const QByteArray &body)
{
    return Header + "<defs>" + defs + "</defs>" + body + "</svg>";
}

// Reads a device in pieces of the given size.
QByteArray readInPieces(QIODevice *device, int piece)
{
    QByteArray all;
    QByteArray buffer(piece, Qt::Uninitialized);
    for (;;) {
        const qint64 n = device->read(buffer.data(), piece);
        if (n <= 0)
            break;
        all.append(buffer.constData(), n);
    }
    return all;
}

QString xmllint()
{
    return QStandardPaths::findExecutable(QStringLiteral("xmllint"));
}

} // namespace

class TestPLPageReader : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { PLPageSet::setFontReporting(PLPageSet::FontsAlways); }
    void noReferences();
    void fontModes_data();
    void fontModes();
    void fontsOnce();
    void placeholders();
    void placeholderBeforeItsDefinition();
    void lastOneBytePiece();
    void incompletePage();
    void images();
    void readsSpoolOnlyWhenRead();
    void shortSpool();
    void fixturesAreWellFormed_data();
    void fixturesAreWellFormed();
    void qtRendererDrawsSvgFontText();
};

void TestPLPageReader::noReferences()
{
    const QByteArray body = "<g id=\"a\"><rect width=\"1\"/></g>";
    MappedStream map(stream("<page>" + body + "</page>"));
    QCOMPARE(map.pageDocument(0), Header + "<defs></defs>" + body + "</svg>");
    std::unique_ptr<QIODevice> reader(map.pageSet().getPage(0)->createReader());
    QVERIFY(reader->isReadable());
    QVERIFY(!reader->isWritable());
}

void TestPLPageReader::fontModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArrayList>("documents");
    const QByteArray f = fontBytes("FM");
    QTest::newRow("FontsAlways") << int(PLPageSet::FontsAlways)
                                 << QByteArrayList{
                                        document("", pageBody("a", f, "FM")),
                                        document(f, pageBody("b", "", "FM")),
                                        document(f, pageBody("c", "", "FM")),
                                    };
    QTest::newRow("FontsNever") << int(PLPageSet::FontsNever)
                                << QByteArrayList{
                                       document("", pageBody("a", "", "FM")),
                                       document("", pageBody("b", "", "FM")),
                                       document("", pageBody("c", "", "FM")),
                                   };
}

void TestPLPageReader::fontModes()
{
    QFETCH(int, mode);
    QFETCH(QByteArrayList, documents);
    PLPageSet::setFontReporting(PLPageSet::ReportFonts(mode));
    for (int chunk : {0, 1}) {
        MappedStream map(fontStream("FM"), chunk);
        QVERIFY(map.ok);
        for (int i = 0; i < documents.size(); ++i)
            QCOMPARE(map.pageDocument(i), documents.at(i));
        // The same bytes whatever the size of the reads.
        std::unique_ptr<QIODevice> reader(map.pageSet().getPage(1)->createReader());
        QCOMPARE(readInPieces(reader.get(), 1), documents.at(1));
        reader.reset(map.pageSet().getPage(0)->createReader());
        QCOMPARE(readInPieces(reader.get(), 7), documents.at(0));
    }
}

void TestPLPageReader::fontsOnce()
{
    // The first document that needs the font carries it and marks it; later
    // ones do not, and the declaring page loses it when made again. The
    // marks are process-wide, so this font id is used nowhere else.
    PLPageSet::setFontReporting(PLPageSet::FontsOnce);
    const QByteArray f = fontBytes("FOnce");
    MappedStream map(fontStream("FOnce"));
    QCOMPARE(map.pageDocument(0), document("", pageBody("a", f, "FOnce")));
    QCOMPARE(map.pageDocument(1), document(f, pageBody("b", "", "FOnce")));
    QCOMPARE(map.pageDocument(2), document("", pageBody("c", "", "FOnce")));
    QCOMPARE(map.pageDocument(0), document("", pageBody("a", "", "FOnce")));
    QVERIFY(map.pageSet().isFontMarkedAsLoaded("FOnce"));
    QVERIFY(!map.pageSet().isFontMarkedAsLoaded("FM"));

    // Another report of the process with the same id no longer carries it.
    MappedStream other(fontStream("FOnce"));
    QCOMPARE(other.pageDocument(1), document("", pageBody("b", "", "FOnce")));
}

void TestPLPageReader::placeholders()
{
    // Two placeholders with nothing between them are both replaced; the
    // definitions come after the page set.
    const QByteArray page = "<g id=\"a\"><t id=\"pageNoA\">?</t><t id=\"pageNoB\">?</t>"
                            "<use xlink:href=\"#pageNoA\"/><use xlink:href=\"#pageNoB\"/></g>";
    const QByteArray defA = "<t id=\"pageNoA\">1</t>";
    const QByteArray defB = "<t id=\"pageNoB\" x=\"9\">22</t>";
    MappedStream map(stream("<page>" + page + "</page>", defA + defB));
    QVERIFY(map.ok);
    QCOMPARE(map.pageDocument(0), document("", "<g id=\"a\">" + defA + defB +
                                                   "<use xlink:href=\"#pageNoA\"/>"
                                                   "<use xlink:href=\"#pageNoB\"/></g>"));
    // Under every font mode alike.
    PLPageSet::setFontReporting(PLPageSet::FontsNever);
    QCOMPARE(map.pageDocument(0), document("", "<g id=\"a\">" + defA + defB +
                                                   "<use xlink:href=\"#pageNoA\"/>"
                                                   "<use xlink:href=\"#pageNoB\"/></g>"));
}

void TestPLPageReader::placeholderBeforeItsDefinition()
{
    const QByteArray page = "<g id=\"a\"><t id=\"pageNoT\">?</t><use xlink:href=\"#pageNoT\"/></g>";
    const QByteArray first = Header + "<pageSet><page>" + page + "</page></pageSet>";
    const QByteArray rest = "<t id=\"pageNoT\">7</t></svg>";
    MappedStream early(first + rest, 0, true, first.size());
    QCOMPARE(early.pageDocument(0), document("", page));
    QVERIFY(early.feed(rest, 0));
    QCOMPARE(early.pageDocument(0),
             document("", "<g id=\"a\"><t id=\"pageNoT\">7</t><use xlink:href=\"#pageNoT\"/></g>"));
}

void TestPLPageReader::lastOneBytePiece()
{
    // A cut-out that ends one byte before the page: that byte still comes.
    QByteArray spool = "HEAD[abcdefgh]DEF";
    QBuffer device(&spool);
    QVERIFY(device.open(QIODevice::ReadOnly));
    PLPageSet set(&device, nullptr, QString());
    set.setHeader(0, 3);
    set.setFooterTag(QStringLiteral("END"));
    auto *page = new PLPage(set, 0);
    page->setPos(4, 13); // "[abcdefgh]"
    set.registerPage(page);
    page->registerPageNumber(QStringLiteral("X"), new PLLocator(5, 12)); // "abcdefgh"
    set.registerPageNumber(QStringLiteral("X"), new PLLocator(14, 16));  // "DEF"
    std::unique_ptr<QIODevice> reader(page->createReader());
    QCOMPARE(reader->readAll(), QByteArray("HEAD<defs></defs>[DEF]END"));

    // A second cut-out inside one already taken is passed over.
    page->registerPageNumber(QStringLiteral("Y"), new PLLocator(9, 9));
    set.registerPageNumber(QStringLiteral("Y"), new PLLocator(0, 1));
    reader.reset(page->createReader());
    QCOMPARE(readInPieces(reader.get(), 1), QByteArray("HEAD<defs></defs>[DEF]END"));
}

void TestPLPageReader::incompletePage()
{
    // A page that has joined the map but not ended has an empty body.
    MappedStream map(Header + "<pageSet><page><g id=\"a\"><rect/>");
    QCOMPARE(map.pageSet().getPageCount(), 1);
    QCOMPARE(map.pageDocument(0), Header + "<defs></defs></svg>");
}

void TestPLPageReader::images()
{
    const QByteArray fixture = readFixture("images.xml");
    MappedStream map(fixture);
    const PLLocator *i1 = map.pageSet().getImageLocation("i1");
    const QByteArray image = fixture.mid(i1->getStartPos(), i1->getLength());
    const QByteArray doc = map.pageDocument(1);
    QVERIFY(doc.contains("<defs>" + image + "</defs><g id=\"img-page-2\">"));
    // The image defined later in the page is in its body only.
    QCOMPARE(doc.count("<image id=\"i2\""), 1);
    QVERIFY(map.pageDocument(0).contains("<defs></defs><g id=\"img-page-1\">"));
}

void TestPLPageReader::readsSpoolOnlyWhenRead()
{
    // The reader holds ranges: bytes changed in the spool after it was made
    // are what it delivers, and reading glyphs in between does not disturb it.
    MappedStream map(fontStream("FL"));
    std::unique_ptr<QIODevice> reader(map.pageSet().getPage(1)->createReader());
    const QByteArray first = reader->read(10);
    PLFont *font = map.pageSet().getPLFont("FL");
    QCOMPARE(font->getGlyphPath('x'), QStringLiteral("M0 0"));

    const qint64 at = map.pageSet().getPage(1)->getStartPos() + 7; // the "b" of id="b"
    QFile writer(map.spool().fileName());
    QVERIFY(writer.open(QIODevice::ReadWrite));
    QVERIFY(writer.seek(at));
    writer.write("Z");
    writer.close();

    const QByteArray doc = first + reader->readAll();
    QCOMPARE(doc, document(fontBytes("FL"), pageBody("Z", "", "FL")));
}

void TestPLPageReader::shortSpool()
{
    // The spool ends inside the page: the document ends there too, at once.
    const QByteArray data = fontStream("FS");
    MappedStream map(data);
    const qint64 cut = map.pageSet().getPage(1)->getStartPos() + 5;
    QVERIFY(QFile::resize(map.spool().fileName(), cut));
    std::unique_ptr<QIODevice> reader(map.pageSet().getPage(1)->createReader());
    const QByteArray doc = reader->readAll();
    const QByteArray whole = document(fontBytes("FS"), pageBody("b", "", "FS"));
    QCOMPARE(doc, whole.left(whole.indexOf("<g id=\"b\"") + 5));
    QVERIFY(reader->errorString().contains(QStringLiteral("cut short")));
    char byte;
    QCOMPARE(reader->read(&byte, 1), qint64(-1));

    // A spool that ends before the header.
    QVERIFY(QFile::resize(map.spool().fileName(), 10));
    reader.reset(map.pageSet().getPage(0)->createReader());
    QCOMPARE(reader->readAll(), data.left(10));
}

void TestPLPageReader::fixturesAreWellFormed_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("mode");
    for (const QString &name : fixtureNames()) {
        for (int mode : {PLPageSet::FontsNever, PLPageSet::FontsOnce, PLPageSet::FontsAlways})
            QTest::addRow("%s/%d", qPrintable(name), mode) << name << mode;
    }
}

void TestPLPageReader::fixturesAreWellFormed()
{
    QFETCH(QString, fixture);
    QFETCH(int, mode);
    const QString lint = xmllint();
    if (lint.isEmpty())
        QSKIP("xmllint is not installed (Debian package libxml2-utils)");
    PLPageSet::setFontReporting(PLPageSet::ReportFonts(mode));
    MappedStream map(readFixture(fixture));
    QVERIFY(map.ok);
    QTemporaryDir dir;
    for (int i = 0; i < map.pageSet().getPageCount(); ++i) {
        const QByteArray doc = map.pageDocument(i);
        const QString path = dir.filePath(QStringLiteral("page%1.svg").arg(i));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(doc);
        file.close();
        QProcess process;
        process.start(lint, {QStringLiteral("--noout"), QStringLiteral("--nonet"), path});
        QVERIFY(process.waitForFinished(30000));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 qPrintable(QString::fromLocal8Bit(process.readAllStandardError()) + "\n" +
                            QString::fromUtf8(doc)));
        if (mode == PLPageSet::FontsAlways) {
            QSvgRenderer renderer(doc);
            QVERIFY2(renderer.isValid(), qPrintable(QString::fromUtf8(doc)));
        }
    }
}

void TestPLPageReader::qtRendererDrawsSvgFontText()
{
    // Page 0 defines a font whose "A" is a full square; page 1 only uses it.
    // Its FontsAlways document carries the font, and Qt's renderer draws the
    // square; without the font (FontsNever) it falls back to a system "A".
    const QByteArray data = Header.left(Header.size() - 1) +
                            " width=\"200\" height=\"200\" viewBox=\"0 0 200 200\"><pageSet>"
                            "<page><g id=\"a\"><defs><font id=\"Sq\" horiz-adv-x=\"1000\">"
                            "<font-face font-family=\"Sq\" units-per-em=\"1000\"/>"
                            "<glyph unicode=\"A\" d=\"M0 0 H1000 V1000 H0 Z\"/></font></defs>"
                            "</g></page>"
                            "<page><g id=\"b\"><text x=\"10\" y=\"110\" font-family=\"Sq\" "
                            "font-size=\"100\" fill=\"black\">A</text></g></page>"
                            "</pageSet></svg>";
    auto render = [&](PLPageSet::ReportFonts mode) {
        PLPageSet::setFontReporting(mode);
        MappedStream map(data);
        QSvgRenderer renderer(map.pageDocument(1));
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        return image;
    };
    const QImage withFont = render(PLPageSet::FontsAlways);
    for (const QPoint corner : {QPoint(15, 15), QPoint(105, 15), QPoint(15, 105), QPoint(105, 105)})
        QCOMPARE(withFont.pixelColor(corner), QColor(Qt::black));
    QCOMPARE(withFont.pixelColor(150, 150), QColor(Qt::white));

    const QImage withoutFont = render(PLPageSet::FontsNever);
    QCOMPARE(withoutFont.pixelColor(15, 15), QColor(Qt::white));
}

MOX_TEST_MAIN(TestPLPageReader)
#include "tst_plpagereader.moc"

/*
 * Checks the readers that turn the text of SVG attributes into numbers, lengths, colours,
 * transforms, paths and shapes. Most tests are tables: a slot ending in _data adds rows, and the
 * slot of the same name runs once for each row and fetches its columns. Readers that take a
 * pointer move it to where they stopped, so their tests compare both the value and the stopping
 * place. Two helpers link text and Qt types, one building attribute sets and one writing a painter
 * path as readable lines. The last test feeds random text to many of the readers.
 */
#include "svg/qtsvgvalues.h"

#include "../common/isolatedhome.h"

#include <QColor>
#include <QPainterPath>
#include <QPolygonF>
#include <QRandomGenerator>
#include <QRectF>
#include <QTest>
#include <QTransform>
#include <QXmlAttributes>

#include <cmath>

using namespace QtSvgValues;

namespace {

// Each name is stored as both the qualified and the local name, with no namespace, so a lookup by
// either finds it. Attributes keep the order of the list.
QXmlAttributes attributes(const QList<std::pair<QString, QString>> &pairs)
{
    QXmlAttributes result;
    for (const auto &[name, value] : pairs)
        result.append(name, QString(), name, value);
    return result;
}

// Path elements as "M x y", "L x y", "C x1 y1 x2 y2 x y", "Q ..." lines.
QStringList describe(const QPainterPath &path)
{
    // Quadratic curves come out as C lines too, because QPainterPath stores them as cubics.
    QStringList out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // Three decimals are enough to tell the points apart and hide rounding noise, so that 10 /
        // 3 can be written as 3.333 in the tables.
        auto pt = [](double x, double y) {
            return QStringLiteral("%1 %2")
                .arg(std::round(x * 1000) / 1000)
                .arg(std::round(y * 1000) / 1000);
        };
        switch (e.type) {
        case QPainterPath::MoveToElement:
            out << "M " + pt(e.x, e.y);
            break;
        case QPainterPath::LineToElement:
            out << "L " + pt(e.x, e.y);
            break;
        case QPainterPath::CurveToElement: {
            // A cubic takes up three elements: this one holds the first control point, the next
            // two the second control point and the end.
            const auto c2 = path.elementAt(i + 1);
            const auto to = path.elementAt(i + 2);
            out << "C " + pt(e.x, e.y) + " " + pt(c2.x, c2.y) + " " + pt(to.x, to.y);
            // Skips the two elements just read; the loop's own step then moves on to the next
            // command.
            i += 2;
            break;
        }
        default:
            break;
        }
    }
    return out;
}

} // namespace

class TestQtSvgValues : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void minusZero();
    void lengths_data();
    void lengths();
    void numberLists_data();
    void numberLists();
    void points();
    void colors_data();
    void colors();
    void currentColor();
    void opacity_data();
    void opacity();
    void references_data();
    void references();
    void transforms_data();
    void transforms();
    void paths_data();
    void paths();
    void arcs_data();
    void arcs();
    void shapes();
    void rectangles_data();
    void rectangles();
    void fillRule_data();
    void fillRule();
    void randomTextIsHarmless();
};

void TestQtSvgValues::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // Counts the characters the reader moved over, which shows where a caller would go on reading.
    QTest::addColumn<int>("consumed");
    QTest::newRow("integer") << "42" << 42.0 << 2;
    QTest::newRow("negative") << "-7" << -7.0 << 2;
    // The plus sign counts as consumed although it adds nothing to the value.
    QTest::newRow("plus skipped") << "+.5" << 0.5 << 3;
    QTest::newRow("fraction") << "3.25x" << 3.25 << 4;
    QTest::newRow("exponent") << "1e3" << 1000.0 << 3;
    QTest::newRow("negative exponent") << "25e-1," << 2.5 << 5;
    // Only a lower-case e starts an exponent, so the reader stops in front of the E and returns 1.
    QTest::newRow("upper-case E ends") << "1E3" << 1.0 << 1;
    // The e is consumed as the start of an exponent before the m shows that there is none. The
    // value stays 2, but a caller looking for a unit finds only "m".
    QTest::newRow("em takes the e") << "2em" << 2.0 << 2;
    // Leading space is not skipped here, and nothing is consumed; callers that allow space have to
    // step over it first.
    QTest::newRow("leading space") << " 5" << 0.0 << 0;
    QTest::newRow("nothing") << "abc" << 0.0 << 0;
    // Too large for a 32-bit integer, so the digits must not be gathered in one.
    QTest::newRow("twelve digits") << "123456789012" << 123456789012.0 << 12;
    QTest::newRow("long fraction") << "0.1234567891" << 0.1234567891 << 12;
    QTest::newRow("second point ends") << "1.5.5" << 1.5 << 3;
    // Reading stops after 255 characters, so 45 of the 300 digits are left over. A number of 255
    // digits still fits a double.
    QTest::newRow("at most 255 characters")
        << QString(300, '1') << std::stod(std::string(255, '1')) << 255;
}

void TestQtSvgValues::numbers()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(int, consumed);
    const QChar *p = text.constData();
    // The first argument is moved by the call, so the consumed count can only be checked
    // afterwards. The overload for a whole text, below, must give the same value and ignore what
    // follows the number.
    QCOMPARE(toDouble(p, p + text.size()), value);
    QCOMPARE(int(p - text.constData()), consumed);
    QCOMPARE(toDouble(text), value);
}

void TestQtSvgValues::minusZero()
{
    const double value = toDouble(u"-x");
    QCOMPARE(value, 0.0);
    // The comparison above can't tell 0.0 from -0.0, which are equal, so the sign is checked by
    // itself. The minus is kept even though no digit follows it.
    QVERIFY(std::signbit(value));
}

void TestQtSvgValues::lengths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("defaultUnit");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("pixels");
    // Lengths are converted at 90 pixels to the inch: 12 pt is 12 / 72 * 90 = 15, and 2 in is 180.
    QTest::newRow("pt") << "12pt" << int(Px) << 12.0 << int(Pt) << 15.0;
    // The expected numbers rest on a rounded factor, 3.543307 pixels to the millimetre. The
    // comparison is strict enough to notice if 90 / 25.4 were used unrounded.
    QTest::newRow("cm") << "2.5cm" << int(Px) << 2.5 << int(Cm) << 88.582675;
    QTest::newRow("mm") << "10mm" << int(Px) << 10.0 << int(Mm) << 35.43307;
    QTest::newRow("in") << " 2in " << int(Px) << 2.0 << int(In) << 180.0;
    // A percentage is passed through as it is; relating it to a size is left to the caller.
    QTest::newRow("percent") << "50%" << int(Px) << 50.0 << int(Percent) << 50.0;
    QTest::newRow("pc is one pixel") << "3pc" << int(Px) << 3.0 << int(Pc) << 3.0;
    QTest::newRow("px") << "7px" << int(Pt) << 7.0 << int(Px) << 7.0;
    // The number reader has already taken the e, and what remains is no unit, so the default unit
    // applies.
    QTest::newRow("em is no unit") << "1em" << int(Px) << 1.0 << int(Px) << 1.0;
    QTest::newRow("default unit") << "4" << int(Mm) << 4.0 << int(Mm) << 14.173228;
    QTest::newRow("suffix is case-sensitive") << "3PT" << int(Px) << 3.0 << int(Px) << 3.0;
}

void TestQtSvgValues::lengths()
{
    QFETCH(QString, text);
    QFETCH(int, defaultUnit);
    QFETCH(double, value);
    QFETCH(int, unit);
    QFETCH(double, pixels);
    // Starts as something other than the expected unit in all rows but the percent one, so a
    // reader that forgot to set it would be caught.
    LengthUnit read = Percent;
    QCOMPARE(readLength(text, read, LengthUnit(defaultUnit)), value);
    QCOMPARE(int(read), unit);
    QVERIFY(qFuzzyCompare(lengthToPixels(value, read), pixels));
}

void TestQtSvgValues::numberLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("percent");
    QTest::addColumn<QList<double>>("numbers");
    // The index at which the reader stopped, which can lie past the last number when separators
    // follow it.
    QTest::addColumn<int>("stop");
    QTest::newRow("spaces and commas") << "  1, 2 ,3 4" << false << QList<double>{1, 2, 3, 4} << 11;
    // A sign or a second decimal point starts a new number without any separator, as compact path
    // data needs.
    QTest::newRow("sign separates") << "10-5" << false << QList<double>{10, -5} << 4;
    QTest::newRow("point separates") << "1.5.5" << false << QList<double>{1.5, 0.5} << 5;
    // One comma may stand between numbers. The reader steps over the first, finds no number at the
    // second and stops there, at index 2.
    QTest::newRow("double comma ends") << "1,,2" << false << QList<double>{1} << 2;
    QTest::newRow("stops at a letter") << "1 2)x" << false << QList<double>{1, 2} << 3;
    // The plain reader stops in front of the percent sign, which is neither part of a number nor a
    // separator.
    QTest::newRow("percent stops plain list") << "50%, 20%" << false << QList<double>{50} << 2;
    // The percent reader steps over the signs and returns bare numbers; it stops at the closing
    // parenthesis, index 13.
    QTest::newRow("percent list") << "50%, 20% ,30%)" << true << QList<double>{50, 20, 30} << 13;
    QTest::newRow("empty") << "" << false << QList<double>{} << 0;
}

void TestQtSvgValues::numberLists()
{
    QFETCH(QString, text);
    QFETCH(bool, percent);
    QFETCH(QList<double>, numbers);
    QFETCH(int, stop);
    const QChar *p = text.constData();
    const QChar *end = p + text.size();
    // Whichever reader is chosen moves p, so the stopping place has to be compared after this
    // line.
    QCOMPARE(percent ? readPercentList(p, end) : readNumberList(p, end), numbers);
    QCOMPARE(int(p - text.constData()), stop);
}

void TestQtSvgValues::points()
{
    // Five numbers make two points; the fifth has no partner and is dropped.
    QCOMPARE(readPoints(attributes({{"points", "0,0 10,0 10"}})),
             QPolygonF({QPointF(0, 0), QPointF(10, 0)}));
    // A missing attribute gives an empty polygon, not an error.
    QCOMPARE(readPoints(attributes({})), QPolygonF());
}

void TestQtSvgValues::colors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QColor>("color");
    QTest::newRow("keyword") << "red" << true << QColor(255, 0, 0);
    QTest::newRow("keyword trimmed") << " navy " << true << QColor(0, 0, 128);
    QTest::newRow("keyword gray") << "gray" << true << QColor(128, 128, 128);
    QTest::newRow("Qt names any case") << "Red" << true << QColor(255, 0, 0);
    QTest::newRow("Qt name") << "cornflowerblue" << true << QColor(100, 149, 237);
    QTest::newRow("rgb") << "rgb(255, 0, 0)" << true << QColor(255, 0, 0);
    // Percentages are cut to whole channel values: 50% of 255 is 127.5, giving 127.
    QTest::newRow("rgb percentages") << "rgb(100%, 50%, 0%)" << true << QColor(255, 127, 0);
    QTest::newRow("rgb fractions truncate") << "rgb(1.9,2.5,3)" << true << QColor(1, 2, 3);
    QTest::newRow("rgb extra values ignored") << "rgb(1,2,3,4)" << true << QColor(1, 2, 3);
    // The text has the right form, so the reader reports success, but the colour it hands back is
    // invalid. Callers can't take true to mean a usable colour.
    QTest::newRow("rgb out of range") << "rgb(300,0,0)" << true << QColor();
    // Keywords and hex colours may have space in front, but rgb( must start the text.
    QTest::newRow("rgb leading space") << " rgb(1,2,3)" << false << QColor();
    QTest::newRow("short rgb(") << "rgb(" << false << QColor();
    // With fewer than three values, plain or in percent, the colour is refused; a fourth value, as
    // above, is merely ignored.
    QTest::newRow("rgb two numbers") << "rgb(10,20)" << false << QColor();
    QTest::newRow("rgb one percentage") << "rgb(50%)" << false << QColor();
    QTest::newRow("rgb two percentages") << "rgb(50%,20%)" << false << QColor();
    QTest::newRow("inherit") << "inherit" << false << QColor();
    QTest::newRow("inherited") << "inherited" << false << QColor();
    QTest::newRow("hex short") << "#0f0" << true << QColor(0, 255, 0);
    QTest::newRow("hex long") << " #102030" << true << QColor(16, 32, 48);
    QTest::newRow("transparent") << "transparent" << true << QColor(Qt::transparent);
    QTest::newRow("unknown") << "nosuchcolour" << false << QColor();
    QTest::newRow("empty") << "" << false << QColor();
}

void TestQtSvgValues::colors()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QColor, color);
    // An unlikely colour with its own alpha, so that any write by a failing reader shows.
    QColor read(1, 2, 3, 4);
    QCOMPARE(readColor(text, read), ok);
    if (ok)
        QCOMPARE(read, color);
    else
        QCOMPARE(read, QColor(1, 2, 3, 4)); // left as it was
}

void TestQtSvgValues::currentColor()
{
    QColor color;
    QVERIFY(readColor(u"currentColor", color));
    // With no colours to refer to, currentColor is opaque black.
    QCOMPARE(color, QColor(0, 0, 0, 255));
    const QList<QColor> stack{QColor(Qt::red), QColor(Qt::blue)};
    QVERIFY(readColor(u"currentColor", color, stack));
    // The last entry of the list is the current one, so blue is chosen over red.
    QCOMPARE(color, QColor(Qt::blue));
}

void TestQtSvgValues::opacity_data()
{
    QTest::addColumn<QString>("colorText");
    QTest::addColumn<QString>("opacityText");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("alpha");
    // Up to one the value is a fraction of 255, again cut: 0.5 gives 127.
    QTest::newRow("fraction") << "blue"
                              << "0.5" << true << 127;
    // Above one the number is taken as the alpha itself, so 2 is almost transparent rather than
    // opaque.
    QTest::newRow("above one is an alpha") << "blue"
                                           << "2" << true << 2;
    QTest::newRow("128") << "blue"
                         << "128" << true << 128;
    // The percent sign is ignored, so this is an alpha of 50, not half of 255.
    QTest::newRow("percent reads as number") << "blue"
                                             << "50%" << true << 50;
    QTest::newRow("too large is limited") << "blue"
                                          << "1000" << true << 255;
    QTest::newRow("negative is limited") << "blue"
                                         << "-0.5" << true << 0;
    QTest::newRow("no opacity") << "blue"
                                << "" << true << 255;
    // The alpha column means nothing here, since the test only looks at the colour after a
    // success.
    QTest::newRow("unknown colour") << "nosuchcolour"
                                    << "0.5" << false << 0;
}

void TestQtSvgValues::opacity()
{
    QFETCH(QString, colorText);
    QFETCH(QString, opacityText);
    QFETCH(bool, ok);
    QFETCH(int, alpha);
    QColor color;
    QCOMPARE(readColorWithOpacity(colorText, opacityText, color), ok);
    if (ok) {
        // The mask removes the alpha byte, leaving red, green and blue to be compared with the
        // colour that QColor reads from the same name.
        QCOMPARE(color.rgb() & 0xffffff, QColor(colorText).rgb() & 0xffffff);
        QCOMPARE(color.alpha(), alpha);
    }
}

void TestQtSvgValues::references_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("id");
    QTest::newRow("plain") << "(#grad1)"
                           << "grad1";
    // Space is skipped before the parenthesis and before the #, but the one in front of the
    // closing parenthesis stays part of the id.
    QTest::newRow("spaces") << " ( #g )"
                            << "g ";
    // Without a closing parenthesis the id runs to the end of the text.
    QTest::newRow("no closing paren") << "(#abc"
                                      << "abc";
    QTest::newRow("no hash") << "(abc)"
                             << "abc";
    QTest::newRow("empty") << ""
                           << "";
}

void TestQtSvgValues::references()
{
    QFETCH(QString, text);
    QFETCH(QString, id);
    QCOMPARE(referenceId(text), id);
}

void TestQtSvgValues::transforms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("mapped");
    QTest::newRow("identity") << "" << QPointF(3, 4) << QPointF(3, 4);
    // The rightmost command acts on the point first: (1, 1) is scaled to (2, 2) and then moved to
    // (12, 2). A missing y means no vertical move.
    QTest::newRow("translate one value")
        << "translate(10) scale(2)" << QPointF(1, 1) << QPointF(12, 2);
    QTest::newRow("translate then scale")
        << "translate(10,0) scale(2)" << QPointF(1, 0) << QPointF(12, 0);
    QTest::newRow("translate then matrix")
        << "translate(10,0) matrix(2,0,0,2,0,0)" << QPointF(1, 0) << QPointF(12, 0);
    QTest::newRow("scale two values") << "scale(2, 3)" << QPointF(1, 1) << QPointF(2, 3);
    // The point lies 10 to the right of the centre (10, 10); a positive quarter turn takes x
    // towards y, so it ends 10 below it, at (10, 20).
    QTest::newRow("rotate about a point")
        << "rotate(90 10 10)" << QPointF(20, 10) << QPointF(10, 20);
    QTest::newRow("rotate") << "rotate(90)" << QPointF(1, 0) << QPointF(0, 1);
    // Skewing by 45 degrees adds tan 45 = 1 times y to x, so (0, 2) goes to (2, 2).
    QTest::newRow("skewX") << "skewX(45)" << QPointF(0, 2) << QPointF(2, 2);
    QTest::newRow("skewY") << "skewY(45)" << QPointF(2, 0) << QPointF(2, 2);
    // Between commands any mix of spaces and commas passes, even two commas in a row, which would
    // end a list of numbers.
    QTest::newRow("separators") << " ,translate (1,2),, scale(2)" << QPointF(1, 1) << QPointF(3, 4);
    // Reading stops at the first command it can't use, and the transform built up to there is
    // kept. The rows below reach the same end through wrong counts and missing parentheses.
    QTest::newRow("unknown name keeps what was read")
        << "scale(2) foo(1)" << QPointF(1, 1) << QPointF(2, 2);
    QTest::newRow("unknown command") << "skewQ(30)" << QPointF(1, 1) << QPointF(1, 1);
    QTest::newRow("five matrix numbers") << "matrix(1,0,0,1,5)" << QPointF(1, 1) << QPointF(1, 1);
    QTest::newRow("missing paren") << "scale(2) translate 5" << QPointF(1, 1) << QPointF(2, 2);
    QTest::newRow("missing close") << "scale(2) translate(5" << QPointF(1, 1) << QPointF(2, 2);
    // rotate takes one number or three; with two the whole command is dropped, not read as a plain
    // rotation.
    QTest::newRow("rotate with two numbers")
        << "scale(2) rotate(90 1)" << QPointF(1, 1) << QPointF(2, 2);
    QTest::newRow("case-sensitive") << "Scale(2)" << QPointF(1, 1) << QPointF(1, 1);
}

void TestQtSvgValues::transforms()
{
    QFETCH(QString, text);
    QFETCH(QPointF, point);
    QFETCH(QPointF, mapped);
    const QPointF result = readTransformList(text).map(point);
    // The tolerance covers the rounding in sines and tangents.
    QVERIFY2(qAbs(result.x() - mapped.x()) < 1e-9 && qAbs(result.y() - mapped.y()) < 1e-9,
             qPrintable(QStringLiteral("%1,%2").arg(result.x()).arg(result.y())));
}

void TestQtSvgValues::paths_data()
{
    QTest::addColumn<QString>("d");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("elements");
    // Pairs after the first of a move are lines, and for m they are relative as well: in the next
    // row (1, 1) plus (2, 0) is (3, 1), then (0, 2) leads to (3, 3).
    QTest::newRow("move then implicit lines")
        << "M 0 0 10 0 10 10" << true << QStringList{"M 0 0", "L 10 0", "L 10 10"};
    QTest::newRow("relative move then lines")
        << "m1 1 2 0 0 2" << true << QStringList{"M 1 1", "L 3 1", "L 3 3"};
    // Too few numbers for a command is no error: the incomplete segment is left out and reading
    // succeeds.
    QTest::newRow("lone number dropped") << "M0 0 L10" << true << QStringList{"M 0 0"};
    QTest::newRow("short curve dropped") << "M0 0 C1 1 2 2" << true << QStringList{"M 0 0"};
    // An unknown letter does fail, but the path read before it remains in the result.
    QTest::newRow("unknown command fails") << "M0 0 X5" << false << QStringList{"M 0 0"};
    // With no curve before it, S takes the current point as its first control point.
    QTest::newRow("smooth after no curve")
        << "M0,0 S10,10 20,0" << true << QStringList{"M 0 0", "C 0 0 10 10 20 0"};
    // The first control point is the last one mirrored in the current point: (10, 10) about (10,
    // 0) gives (10, -10).
    QTest::newRow("smooth after curve reflects")
        << "M0 0 C0 10 10 10 10 0 S20 -10 20 0" << true
        << QStringList{"M 0 0", "C 0 10 10 10 10 0", "C 10 -10 20 -10 20 0"};
    // After z the current point is the start of the subpath, so l5 5 leads to (5, 5), and
    // QPainterPath begins the new piece with a move of its own.
    QTest::newRow("close returns to start")
        << "M0 0 L10 0 z l5 5" << true << QStringList{"M 0 0", "L 10 0", "L 0 0", "M 0 0", "L 5 5"};
    QTest::newRow("horizontal and vertical")
        << "M1 1 H5 v3 h-2 V0" << true << QStringList{"M 1 1", "L 5 1", "L 5 4", "L 3 4", "L 3 0"};
    // The control point (5, 5) becomes two cubic ones, each two thirds of the way from an end
    // towards it: 10 * 2/3 / 2 = 3.333, and 6.667 from the other end. T mirrors (5, 5) about (10,
    // 0) to (15, -5) and is converted likewise.
    QTest::newRow("quadratic and smooth quadratic")
        << "M0 0 Q5 5 10 0 T20 0" << true
        << QStringList{"M 0 0", "C 3.333 3.333 6.667 3.333 10 0",
                       "C 13.333 -3.333 16.667 -3.333 20 0"};
    QTest::newRow("smooth quadratic after no curve")
        << "M0 0 t10 0" << true << QStringList{"M 0 0", "C 0 0 3.333 0 10 0"};
    QTest::newRow("repeated relative lines")
        << "M0 0 l1 1 1 1" << true << QStringList{"M 0 0", "L 1 1", "L 2 2"};
    // All the pairs of one relative segment count from the point where that segment starts, not
    // from the pair before.
    QTest::newRow("relative cubic and smooth cubic")
        << "M10 10 c0 10 10 10 10 0 s10 -10 10 0" << true
        << QStringList{"M 10 10", "C 10 20 20 20 20 10", "C 20 0 30 0 30 10"};
    QTest::newRow("relative quadratic")
        << "M10 10 q5 5 10 0" << true
        << QStringList{"M 10 10", "C 13.333 13.333 16.667 13.333 20 10"};
    // No separators at all: a second point, the letter l and a minus sign each end the number
    // before, giving 0.5, 0.5 and then a step of (10, -2).
    QTest::newRow("compact numbers")
        << "M.5.5l1e1-2" << true << QStringList{"M 0.5 0.5", "L 10.5 -1.5"};
    QTest::newRow("number where a command belongs")
        << "M0 0 L1 1 , ,5" << false << QStringList{"M 0 0", "L 1 1"};
    QTest::newRow("whitespace only") << " \t\r\n" << true << QStringList{};
    // The arc flags are not read as single digits, so "11" is one number. That leaves six where an
    // arc needs seven, and the arc is dropped.
    QTest::newRow("flags are numbers") << "M0 0 A10 10 0 11 20 0" << true << QStringList{"M 0 0"};
}

void TestQtSvgValues::paths()
{
    QFETCH(QString, d);
    QFETCH(bool, ok);
    QFETCH(QStringList, elements);
    QPainterPath path;
    QCOMPARE(readPathData(d, path), ok);
    QCOMPARE(describe(path), elements);
}

void TestQtSvgValues::arcs_data()
{
    QTest::addColumn<QString>("d");
    // An arc is built from cubics of at most a quarter turn, so the count shows how far it runs:
    // two for a half circle, three for 270 degrees.
    QTest::addColumn<int>("curves");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<double>("extremeY");
    QTest::newRow("half circle, sweep") << "M0 0 A10 10 0 0 1 20 0" << 2 << QPointF(20, 0) << -10.0;
    QTest::newRow("half circle, no sweep")
        << "M0 0 A10 10 0 0 0 20 0" << 2 << QPointF(20, 0) << 10.0;
    // The ends are 20 apart and radii of 1 can't span that, so both grow to 10, and the result is
    // the half circle of the first row.
    QTest::newRow("radii scaled up") << "M0 0 A1 1 0 0 1 20 0" << 2 << QPointF(20, 0) << -10.0;
    QTest::newRow("quarter, relative")
        << "M10 0 a10 10 0 0 1 -10 10" << 1 << QPointF(0, 10) << 10.0;
    // The long way round on a circle about (10, 0), whose top is at y = -10.
    QTest::newRow("large arc") << "M0 0 A10 10 0 1 1 10 10" << 3 << QPointF(10, 10) << -10.0;
    QTest::newRow("negative radii") << "M0 0 A-10 -10 0 0 1 20 0" << 2 << QPointF(20, 0) << -10.0;
    QTest::newRow("zero radius is a line") << "M0 0 A0 10 0 0 1 20 0" << 0 << QPointF(20, 0) << 0.0;
    QTest::newRow("same end point draws nothing")
        << "M5 5 A10 10 0 0 1 5 5" << 0 << QPointF(5, 5) << 5.0;
}

void TestQtSvgValues::arcs()
{
    QFETCH(QString, d);
    QFETCH(int, curves);
    QFETCH(QPointF, end);
    QFETCH(double, extremeY);
    QPainterPath path;
    QVERIFY(readPathData(d, path));
    int cubic = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        // Radii and end points are chosen so that a division by zero would leave infinities or
        // NaNs in the path.
        QVERIFY(std::isfinite(e.x) && std::isfinite(e.y));
        // Only the first element of a cubic has this type, so each curve counts once.
        if (e.type == QPainterPath::CurveToElement)
            ++cubic;
    }
    QCOMPARE(cubic, curves);
    QCOMPARE(path.currentPosition(), end);
    if (curves == 0) // a straight line, or nothing when the arc ends where it starts
        QCOMPARE(path.elementCount(), end == QPointF(path.elementAt(0)) ? 1 : 2);
    // The arc bulges to the side its flags choose, as far as its radius.
    const QRectF bounds = path.boundingRect();
    const double far = extremeY < 0 ? bounds.top() : bounds.bottom();
    // Cubics only come close to a circle, hence the wide tolerance.
    QVERIFY2(qAbs(far - extremeY) < 0.01, qPrintable(QString::number(far)));
}

void TestQtSvgValues::shapes()
{
    // The radius's unit is not converted: 5mm counts as 5, so the box runs from 10 - 5 to 10 + 5.
    // Compare the rectangle's width in millimetres below, which is.
    QCOMPARE(circleBounds(attributes({{"cx", "10"}, {"cy", "20"}, {"r", "5mm"}})),
             QRectF(5, 15, 10, 10));
    QCOMPARE(ellipseBounds(attributes({{"cx", "10"}, {"cy", "20"}, {"rx", "4"}, {"ry", "2"}})),
             QRectF(6, 18, 8, 4));
    QCOMPARE(circleBounds(attributes({})), QRectF(0, 0, 0, 0));
}

void TestQtSvgValues::rectangles_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("ry");
    QTest::addColumn<QRectF>("rect");
    // Radii come back as percentages of half the side, the form QPainterPath::addRoundedRect()
    // takes for relative sizes.
    QTest::addColumn<double>("radiusX");
    QTest::addColumn<double>("radiusY");
    QTest::newRow("millimetres") << "10mm"
                                 << "10"
                                 << ""
                                 << "" << QRectF(1, 2, 35.43307, 10) << 0.0 << 0.0;
    // The radius 20 is first limited to half the width, 15, which is 100 percent. The missing ry
    // takes the limited value: 15 of half the height, 50, is 30 percent.
    QTest::newRow("radius limited") << "30"
                                    << "100"
                                    << "20"
                                    << "" << QRectF(1, 2, 30, 100) << 100.0 << 30.0;
    // ry takes over rx: 5 of 50 is 10 percent across, 5 of 25 is 20 percent down. The next row
    // gives the same from ry alone.
    QTest::newRow("one radius given") << "100"
                                      << "50"
                                      << "5"
                                      << "" << QRectF(1, 2, 100, 50) << 10.0 << 20.0;
    QTest::newRow("ry only") << "100"
                             << "50"
                             << ""
                             << "5" << QRectF(1, 2, 100, 50) << 10.0 << 20.0;
    QTest::newRow("both zero") << "100"
                               << "50"
                               << "0"
                               << "0" << QRectF(1, 2, 100, 50) << 0.0 << 0.0;
    // With no width there is no half side to divide by, so both radii are 0.
    QTest::newRow("no width") << "0"
                              << "50"
                              << "5"
                              << "" << QRectF(1, 2, 0, 50) << 0.0 << 0.0;
}

void TestQtSvgValues::rectangles()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, rx);
    QFETCH(QString, ry);
    QFETCH(QRectF, rect);
    QFETCH(double, radiusX);
    QFETCH(double, radiusY);
    QList<std::pair<QString, QString>> list{
        {"x", "1"}, {"y", "2"}, {"width", width}, {"height", height}};
    // An empty column means that the attribute is absent, which is not the same as a radius of 0.
    if (!rx.isEmpty())
        list.append({"rx", rx});
    if (!ry.isEmpty())
        list.append({"ry", ry});
    // Starting at -1 shows that the function writes both radii even when the answer is 0.
    double readX = -1, readY = -1;
    const QRectF read = rectGeometry(attributes(list), readX, readY);
    QVERIFY(qFuzzyCompare(read.width(), rect.width()) || read.width() == rect.width());
    QCOMPARE(read.topLeft(), rect.topLeft());
    QCOMPARE(read.height(), rect.height());
    QVERIFY2(qAbs(readX - radiusX) < 1e-9, qPrintable(QString::number(readX)));
    QVERIFY2(qAbs(readY - radiusY) < 1e-9, qPrintable(QString::number(readY)));
}

void TestQtSvgValues::fillRule_data()
{
    QTest::addColumn<QString>("rule");
    // Tells a missing attribute from an empty one; the rule column can't, as it is empty in both
    // rows.
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("fillRule");
    QTest::newRow("absent") << "" << false << int(Qt::WindingFill);
    QTest::newRow("empty") << "" << true << int(Qt::WindingFill);
    QTest::newRow("nonzero") << "nonzero" << true << int(Qt::WindingFill);
    QTest::newRow("evenodd") << "evenodd" << true << int(Qt::OddEvenFill);
    // An unknown word leaves QPainterPath's own initial rule, odd-even, while an absent or empty
    // attribute gives winding.
    QTest::newRow("unknown keeps the default") << "foo" << true << int(Qt::OddEvenFill);
}

void TestQtSvgValues::fillRule()
{
    QFETCH(QString, rule);
    QFETCH(bool, present);
    QFETCH(int, fillRule);
    // The X at the end makes reading fail after one move and two lines, so every row also checks
    // that a partly read path is still returned.
    QList<std::pair<QString, QString>> list{{"d", "M0 0 L10 0 L10 10 X"}};
    if (present)
        list.append({"fill-rule", rule});
    const QPainterPath path = pathFromAttributes(attributes(list));
    QCOMPARE(int(path.fillRule()), fillRule);
    QCOMPARE(path.elementCount(), 3); // the failure after the lines is ignored
}

void TestQtSvgValues::randomTextIsHarmless()
{
    // Garbage of the value alphabet: every reader ends, none reads past the text.
    const QString alphabet = QStringLiteral("0123456789.-+eE,%() \tMmLlHhVvCcSsQqTtAaZz#rgburlX");
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        // The upper bound is excluded: lengths run from 0 to 59, the empty text among them.
        const int length = int(random.bounded(0, 60));
        for (int i = 0; i < length; ++i)
            text += alphabet.at(int(random.bounded(int(alphabet.size()))));
        QPainterPath path;
        readPathData(text, path);
        readTransformList(text);
        QColor color;
        readColor(text, color);
        // Random text seldom starts with rgb(, so the prefix is added to get at the code that
        // reads its numbers.
        readColor(QStringLiteral("rgb(") + text, color);
        referenceId(text);
        LengthUnit unit;
        readLength(text, unit);
        // Only the path's points are checked; for the other readers it is enough that they return.
        for (int i = 0; i < path.elementCount(); ++i)
            QVERIFY(std::isfinite(path.elementAt(i).x) && std::isfinite(path.elementAt(i).y));
    }
}

MOX_TEST_GUILESS_MAIN(TestQtSvgValues)
#include "tst_qtsvgvalues.moc"

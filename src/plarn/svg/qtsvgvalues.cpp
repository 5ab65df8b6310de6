#include "qtsvgvalues.h"

#include <QColor>
#include <QHash>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <QVarLengthArray>
#include <QXmlAttributes>

#include <charconv>
#include <cmath>
#include <cstring>

namespace QtSvgValues {

namespace {

inline bool isDigit(const QChar *p, const QChar *end)
{
    return p < end && p->unicode() >= '0' && p->unicode() <= '9';
}

inline bool startsNumber(const QChar *p, const QChar *end)
{
    if (p >= end)
        return false;
    const char16_t c = p->unicode();
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

inline void skipSpaces(const QChar *&p, const QChar *end)
{
    while (p < end && p->isSpace())
        ++p;
}

inline bool skipChar(const QChar *&p, const QChar *end, char16_t c)
{
    if (p < end && p->unicode() == c) {
        ++p;
        return true;
    }
    return false;
}

const QHash<QString, QColor> &colorKeywords()
{
    static const QHash<QString, QColor> table = {
        {QStringLiteral("black"), QColor(0, 0, 0)},
        {QStringLiteral("green"), QColor(0, 128, 0)},
        {QStringLiteral("silver"), QColor(192, 192, 192)},
        {QStringLiteral("lime"), QColor(0, 255, 0)},
        {QStringLiteral("gray"), QColor(128, 128, 128)},
        {QStringLiteral("olive"), QColor(128, 128, 0)},
        {QStringLiteral("white"), QColor(255, 255, 255)},
        {QStringLiteral("yellow"), QColor(255, 255, 0)},
        {QStringLiteral("maroon"), QColor(128, 0, 0)},
        {QStringLiteral("navy"), QColor(0, 0, 128)},
        {QStringLiteral("red"), QColor(255, 0, 0)},
        {QStringLiteral("blue"), QColor(0, 0, 255)},
        {QStringLiteral("purple"), QColor(128, 0, 128)},
        {QStringLiteral("teal"), QColor(0, 128, 128)},
        {QStringLiteral("fuchsia"), QColor(255, 0, 255)},
        {QStringLiteral("aqua"), QColor(0, 255, 255)},
    };
    return table;
}

template<class List>
void readListInto(const QChar *&p, const QChar *end, bool percent, List &numbers)
{
    skipSpaces(p, end);
    while (startsNumber(p, end)) {
        numbers.append(toDouble(p, end));
        skipSpaces(p, end);
        if (percent) {
            skipChar(p, end, '%');
            skipSpaces(p, end);
        }
        skipChar(p, end, ',');
        skipSpaces(p, end);
    }
}

QList<double> readList(const QChar *&p, const QChar *end, bool percent)
{
    QList<double> numbers;
    readListInto(p, end, percent, numbers);
    return numbers;
}

double numberAttribute(const QXmlAttributes &attributes, const char *name)
{
    return toDouble(attributes.value(QLatin1String(name)));
}

} // namespace

double toDouble(const QChar *&cursor, const QChar *end)
{
    constexpr int maxLength = 255;
    char text[maxLength + 1];
    int pos = 0;
    const QChar *p = cursor;

    if (p < end && p->unicode() == '-')
        text[pos++] = '-';
    if (p < end && (p->unicode() == '-' || p->unicode() == '+'))
        ++p;
    while (isDigit(p, end) && pos < maxLength)
        text[pos++] = char(p++->unicode());
    if (p < end && p->unicode() == '.' && pos < maxLength) {
        text[pos++] = '.';
        ++p;
    }
    while (isDigit(p, end) && pos < maxLength)
        text[pos++] = char(p++->unicode());
    bool exponent = false;
    if (p < end && p->unicode() == 'e' && pos < maxLength) {
        exponent = true;
        text[pos++] = 'e';
        ++p;
        if (p < end && (p->unicode() == '-' || p->unicode() == '+') && pos < maxLength)
            text[pos++] = char(p++->unicode());
        while (isDigit(p, end) && pos < maxLength)
            text[pos++] = char(p++->unicode());
    }
    cursor = p;

    if (exponent || pos > 9) {
        // An exponent without digits does not count.
        int length = pos;
        while (length > 0 &&
               (text[length - 1] == 'e' || text[length - 1] == '-' || text[length - 1] == '+') &&
               std::memchr(text, 'e', size_t(length)))
            --length;
        double value = 0;
        const std::from_chars_result result = std::from_chars(text, text + length, value);
        if (result.ec != std::errc())
            return text[0] == '-' ? -0.0 : 0.0;
        return value;
    }

    // Short numbers: exact integer arithmetic, no C library.
    bool negative = false;
    qint64 integer = 0;
    qint64 divisor = 1;
    bool afterPoint = false;
    for (int i = 0; i < pos; ++i) {
        const char c = text[i];
        if (c == '-') {
            negative = true;
        } else if (c == '.') {
            afterPoint = true;
        } else {
            integer = integer * 10 + (c - '0');
            if (afterPoint)
                divisor *= 10;
        }
    }
    const double value = double(integer) / double(divisor);
    return negative ? -value : value;
}

double toDouble(QStringView text)
{
    const QChar *p = text.data();
    return toDouble(p, p + text.size());
}

double readLength(QStringView text, LengthUnit &unit, LengthUnit defaultUnit)
{
    static const struct
    {
        const char16_t *suffix;
        LengthUnit unit;
    } suffixes[] = {
        {u"%", Percent}, {u"px", Px}, {u"pc", Pc}, {u"pt", Pt},
        {u"mm", Mm},     {u"cm", Cm}, {u"in", In},
    };
    QStringView number = text.trimmed();
    unit = defaultUnit;
    for (const auto &entry : suffixes) {
        const QStringView suffix(entry.suffix);
        if (number.endsWith(suffix)) {
            number.chop(suffix.size());
            unit = entry.unit;
            break;
        }
    }
    return toDouble(number);
}

double lengthToPixels(double value, LengthUnit unit)
{
    switch (unit) {
    case Pt:
        return value * 1.25;
    case Mm:
        return value * 3.543307;
    case Cm:
        return value * 35.43307;
    case In:
        return value * 90;
    case Percent:
    case Px:
    case Pc:
        break;
    }
    return value;
}

QList<double> readNumberList(const QChar *&cursor, const QChar *end)
{
    return readList(cursor, end, false);
}

QList<double> readPercentList(const QChar *&cursor, const QChar *end)
{
    return readList(cursor, end, true);
}

QPolygonF readPoints(const QXmlAttributes &attributes)
{
    const QString points = attributes.value(QStringLiteral("points"));
    const QChar *p = points.constData();
    const QList<double> numbers = readNumberList(p, p + points.size());
    QPolygonF polygon;
    polygon.reserve(numbers.size() / 2);
    for (qsizetype i = 0; i + 1 < numbers.size(); i += 2)
        polygon.append(QPointF(numbers.at(i), numbers.at(i + 1)));
    return polygon;
}

bool readColor(QStringView text, QColor &color, const QList<QColor> &colorStack)
{
    const QStringView trimmed = text.trimmed();
    const auto &keywords = colorKeywords();
    const auto keyword = keywords.constFind(trimmed.toString());
    if (keyword != keywords.constEnd()) {
        color = keyword.value();
        return true;
    }

    if (text.startsWith(u"rgb(")) {
        const QChar *p = text.data() + 4;
        const QChar *const end = text.data() + text.size();
        const QChar *const start = p;
        QList<double> components = readNumberList(p, end);
        bool percent = false;
        if (components.size() == 1) {
            // Stopped at the "%" of the first component.
            p = start;
            components = readPercentList(p, end);
            percent = true;
        }
        // Missing components are not guessed: such a colour is refused.
        if (components.size() < 3)
            return false;
        int rgb[3];
        // 255 / 100 rather than 2.55, whose binary rounding makes 100% 254.
        for (int i = 0; i < 3; ++i)
            rgb[i] = int(percent ? components.at(i) * 255 / 100 : components.at(i));
        const bool inRange = rgb[0] >= 0 && rgb[0] <= 255 && rgb[1] >= 0 && rgb[1] <= 255 &&
                             rgb[2] >= 0 && rgb[2] <= 255;
        color = inRange ? QColor(rgb[0], rgb[1], rgb[2]) : QColor();
        return true;
    }

    if (text == u"inherited" || text == u"inherit")
        return false;

    if (text == u"currentColor") {
        color = colorStack.isEmpty() ? QColor(Qt::black) : colorStack.last();
        return true;
    }

    const QColor named = QColor::fromString(trimmed);
    if (!named.isValid())
        return false;
    color = named;
    return true;
}

bool readColorWithOpacity(QStringView colorText, QStringView opacityText, QColor &color,
                          const QList<QColor> &colorStack)
{
    if (!readColor(colorText, color, colorStack))
        return false;
    if (!opacityText.isEmpty()) {
        const double opacity = toDouble(opacityText);
        const double alpha = opacity <= 1 ? opacity * 255 : opacity;
        color.setAlpha(qBound(0, int(alpha), 255));
    }
    return true;
}

QString referenceId(QStringView text)
{
    const QChar *p = text.data();
    const QChar *const end = p + text.size();
    skipSpaces(p, end);
    skipChar(p, end, '(');
    skipSpaces(p, end);
    skipChar(p, end, '#');
    const QChar *const start = p;
    while (p < end && p->unicode() != ')')
        ++p;
    return QString(start, p - start);
}

QTransform readTransformList(QStringView text)
{
    enum Command { Matrix, Translate, Rotate, Scale, SkewX, SkewY };
    static const struct
    {
        const char16_t *name;
        Command command;
    } names[] = {
        {u"matrix", Matrix}, {u"translate", Translate}, {u"rotate", Rotate},
        {u"scale", Scale},   {u"skewX", SkewX},         {u"skewY", SkewY},
    };
    constexpr double degrees = 0.017453292519943295;

    QTransform result;
    const QChar *p = text.data();
    const QChar *const end = p + text.size();
    while (p < end) {
        if (p->isSpace() || p->unicode() == ',') {
            ++p;
            continue;
        }
        const QStringView rest(p, end - p);
        Command command = Matrix;
        qsizetype nameLength = 0;
        for (const auto &entry : names) {
            const QStringView name(entry.name);
            if (rest.startsWith(name)) {
                command = entry.command;
                nameLength = name.size();
                break;
            }
        }
        if (!nameLength)
            break;
        p += nameLength;
        skipSpaces(p, end);
        if (!skipChar(p, end, '('))
            break;
        const QList<double> a = readNumberList(p, end);
        if (!skipChar(p, end, ')'))
            break;

        QTransform step;
        const qsizetype n = a.size();
        switch (command) {
        case Matrix:
            if (n != 6)
                return result;
            step = QTransform(a[0], a[1], a[2], a[3], a[4], a[5]);
            break;
        case Translate:
            if (n != 1 && n != 2)
                return result;
            step.translate(a[0], n == 2 ? a[1] : 0);
            break;
        case Rotate:
            if (n != 1 && n != 3)
                return result;
            if (n == 3)
                step.translate(a[1], a[2]);
            step.rotate(a[0]);
            if (n == 3)
                step.translate(-a[1], -a[2]);
            break;
        case Scale:
            if (n != 1 && n != 2)
                return result;
            step.scale(a[0], n == 2 ? a[1] : a[0]);
            break;
        case SkewX:
            if (n != 1)
                return result;
            step = QTransform(1, 0, std::tan(a[0] * degrees), 1, 0, 0);
            break;
        case SkewY:
            if (n != 1)
                return result;
            step = QTransform(1, std::tan(a[0] * degrees), 0, 1, 0, 0);
            break;
        }
        // A command acts on coordinates before those written to its left.
        result = step * result;
    }
    return result;
}

void appendArc(QPainterPath &path, double rx, double ry, double xAxisRotation, bool largeArc,
               bool sweep, double endX, double endY, double currentX, double currentY)
{
    // The degenerate cases follow the standard instead of dividing by zero.
    if (currentX == endX && currentY == endY)
        return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0 || !std::isfinite(rx) || !std::isfinite(ry)) {
        path.lineTo(endX, endY);
        return;
    }

    const double phi = xAxisRotation * 0.017453292519943295;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);

    const double dx = (currentX - endX) / 2;
    const double dy = (currentY - endY) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    if (lambda > 1) {
        const double factor = std::sqrt(lambda);
        rx *= factor;
        ry *= factor;
    }

    // Into the space where the ellipse is the unit circle.
    const double a00 = cosPhi / rx, a01 = sinPhi / rx;
    const double a10 = -sinPhi / ry, a11 = cosPhi / ry;
    const double u0x = a00 * currentX + a01 * currentY;
    const double u0y = a10 * currentX + a11 * currentY;
    const double u1x = a00 * endX + a01 * endY;
    const double u1y = a10 * endX + a11 * endY;

    const double chordX = u1x - u0x;
    const double chordY = u1y - u0y;
    const double d = chordX * chordX + chordY * chordY;
    double s = std::sqrt(std::max(0.0, 1 / d - 0.25));
    if (largeArc == sweep)
        s = -s;
    const double cx = 0.5 * (u0x + u1x) - s * chordY;
    const double cy = 0.5 * (u0y + u1y) + s * chordX;

    const double theta0 = std::atan2(u0y - cy, u0x - cx);
    double delta = std::atan2(u1y - cy, u1x - cx) - theta0;
    if (delta < 0 && sweep)
        delta += 2 * M_PI;
    else if (delta > 0 && !sweep)
        delta -= 2 * M_PI;

    const int segments = int(std::ceil(std::fabs(delta) / (M_PI / 2 + 0.001)));
    if (segments <= 0)
        return;
    const double beta = delta / segments;
    const double handle = 4.0 / 3.0 * std::tan(beta / 4);

    const double b00 = cosPhi * rx, b01 = -sinPhi * ry;
    const double b10 = sinPhi * rx, b11 = cosPhi * ry;
    auto toUser = [&](double ux, double uy) {
        return QPointF(b00 * ux + b01 * uy, b10 * ux + b11 * uy);
    };

    for (int i = 0; i < segments; ++i) {
        const double t0 = theta0 + i * beta;
        const double t1 = t0 + beta;
        const double c0 = std::cos(t0), s0 = std::sin(t0);
        const double c1 = std::cos(t1), s1 = std::sin(t1);
        const QPointF control1 = toUser(cx + c0 - handle * s0, cy + s0 + handle * c0);
        const QPointF control2 = toUser(cx + c1 + handle * s1, cy + s1 - handle * c1);
        const QPointF to = i + 1 == segments ? QPointF(endX, endY) : toUser(cx + c1, cy + s1);
        path.cubicTo(control1, control2, to);
    }
}

namespace {

// Numbers one repetition of a path command takes; 0 for no command.
int argumentCount(char16_t command)
{
    switch (command) {
    case 'M':
    case 'm':
    case 'L':
    case 'l':
    case 'T':
    case 't':
        return 2;
    case 'H':
    case 'h':
    case 'V':
    case 'v':
    case 'Z':
    case 'z':
        return 1;
    case 'C':
    case 'c':
        return 6;
    case 'S':
    case 's':
    case 'Q':
    case 'q':
        return 4;
    case 'A':
    case 'a':
        return 7;
    default:
        return 0;
    }
}

} // namespace

bool readPathData(QStringView text, QPainterPath &path)
{
    QPointF current; // current point
    QPointF start;   // subpath start
    QPointF control; // last control point
    char16_t lastCommand = 0;
    // One buffer for every command's numbers: a list per command cost an
    // allocation each.
    QVarLengthArray<double, 32> numbers;

    const QChar *p = text.data();
    const QChar *const end = p + text.size();
    for (;;) {
        while (p < end && (p->unicode() == ' ' || p->unicode() == '\t' || p->unicode() == '\r' ||
                           p->unicode() == '\n'))
            ++p;
        if (p >= end)
            return true;
        char16_t command = p++->unicode();
        const int count = argumentCount(command);
        if (count == 0)
            return false;
        numbers.clear();
        readListInto(p, end, false, numbers);
        if (command == 'z' || command == 'Z')
            numbers.append(0); // lets the close run once

        // A command repeats while numbers follow it; an incomplete last
        // repetition is dropped.
        for (qsizetype i = 0; numbers.size() - i >= argumentCount(command);) {
            const bool relative = command >= 'a' && command <= 'z';
            const QPointF origin = relative ? current : QPointF();
            auto point = [&](qsizetype at) {
                return QPointF(numbers[i + at], numbers[i + at + 1]) + origin;
            };
            auto reflected = [&](char16_t a, char16_t b, char16_t c, char16_t d) {
                const bool follows =
                    lastCommand == a || lastCommand == b || lastCommand == c || lastCommand == d;
                return follows ? 2 * current - control : current;
            };
            switch (command) {
            case 'M':
            case 'm':
                current = start = point(0);
                path.moveTo(current);
                break;
            case 'L':
            case 'l':
                current = point(0);
                path.lineTo(current);
                break;
            case 'H':
            case 'h':
                current.setX(numbers[i] + origin.x());
                path.lineTo(current);
                break;
            case 'V':
            case 'v':
                current.setY(numbers[i] + origin.y());
                path.lineTo(current);
                break;
            case 'C':
            case 'c':
                control = point(2);
                path.cubicTo(point(0), control, point(4));
                current = point(4);
                break;
            case 'S':
            case 's': {
                const QPointF first = reflected('C', 'c', 'S', 's');
                control = point(0);
                current = point(2);
                path.cubicTo(first, control, current);
                break;
            }
            case 'Q':
            case 'q':
                control = point(0);
                current = point(2);
                path.quadTo(control, current);
                break;
            case 'T':
            case 't':
                control = reflected('Q', 'q', 'T', 't');
                current = point(0);
                path.quadTo(control, current);
                break;
            case 'A':
            case 'a': {
                const QPointF to = point(5);
                appendArc(path, numbers[i], numbers[i + 1], numbers[i + 2],
                          int(numbers[i + 3]) != 0, int(numbers[i + 4]) != 0, to.x(), to.y(),
                          current.x(), current.y());
                current = to;
                break;
            }
            default: // Z, z
                path.closeSubpath();
                current = start;
                break;
            }
            i += argumentCount(command);
            lastCommand = command;
            // Pairs after a move are lines of the same kind.
            if (command == 'M')
                command = 'L';
            else if (command == 'm')
                command = 'l';
        }
    }
}

QPainterPath pathFromAttributes(const QXmlAttributes &attributes)
{
    QPainterPath path;
    const QString rule = attributes.value(QStringLiteral("fill-rule"));
    if (rule.isEmpty() || rule == u"nonzero")
        path.setFillRule(Qt::WindingFill);
    else if (rule == u"evenodd")
        path.setFillRule(Qt::OddEvenFill);
    readPathData(attributes.value(QStringLiteral("d")), path);
    return path;
}

QRectF circleBounds(const QXmlAttributes &attributes)
{
    const double cx = numberAttribute(attributes, "cx");
    const double cy = numberAttribute(attributes, "cy");
    const double r = numberAttribute(attributes, "r");
    return QRectF(cx - r, cy - r, 2 * r, 2 * r);
}

QRectF ellipseBounds(const QXmlAttributes &attributes)
{
    const double cx = numberAttribute(attributes, "cx");
    const double cy = numberAttribute(attributes, "cy");
    const double rx = numberAttribute(attributes, "rx");
    const double ry = numberAttribute(attributes, "ry");
    return QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry);
}

QRectF rectGeometry(const QXmlAttributes &attributes, double &rx, double &ry,
                    LengthUnit defaultUnit)
{
    LengthUnit unit;
    double width = readLength(attributes.value(QStringLiteral("width")), unit, defaultUnit);
    width = lengthToPixels(width, unit);
    double height = readLength(attributes.value(QStringLiteral("height")), unit, defaultUnit);
    height = lengthToPixels(height, unit);
    const double x = numberAttribute(attributes, "x");
    const double y = numberAttribute(attributes, "y");
    double radiusX = numberAttribute(attributes, "rx");
    double radiusY = numberAttribute(attributes, "ry");

    radiusX = qMin(radiusX, width / 2);
    radiusY = qMin(radiusY, height / 2);
    if (radiusX == 0 && radiusY != 0)
        radiusX = radiusY;
    else if (radiusY == 0 && radiusX != 0)
        radiusY = radiusX;

    // A rectangle without area has square corners rather than NaN radii.
    rx = width > 0 ? 100 / (width / 2) * radiusX : 0;
    ry = height > 0 ? 100 / (height / 2) * radiusY : 0;
    return QRectF(x, y, width, height);
}

} // namespace QtSvgValues

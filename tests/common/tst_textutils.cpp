#include "common/displaywidthtable.h"
#include "common/textutils.h"
#include "isolatedhome.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void makeFile(const QString &path, bool executable)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable)
        p |= QFileDevice::ExeOwner;
    QVERIFY(f.setPermissions(p));
}

QString fromUcs4(std::initializer_list<char32_t> cps)
{
    QString s;
    for (char32_t cp : cps)
        s += QString::fromUcs4(&cp, 1);
    return s;
}

} // namespace

class TestTextUtils : public QObject
{
    Q_OBJECT

private slots:
    void booleans_data();
    void booleans();
    void attributeTexts();
    void firstLine_data();
    void firstLine();
    void dateFormat_data();
    void dateFormat();
    void sharpS();
    void cjk_data();
    void cjk();
    void columnWidth_data();
    void columnWidth();
    void widthTableRows_data();
    void widthTableRows();
    void widthTableOrdered();
    void processErrors();
    void urls();
    void vmReference_data();
    void vmReference();
    void splitCommandLine_data();
    void splitCommandLine();
    void programSearchSkipsShorterPrefix();
    void quoteProgramPath();
    void eventTexts();
};

void TestTextUtils::booleans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isTrue");
    QTest::addColumn<bool>("isFalse");
    QTest::newRow("1") << "1" << true << false;
    QTest::newRow("yes") << "yes" << true << false;
    QTest::newRow("true") << "true" << true << false;
    QTest::newRow("TRUE") << "TRUE" << false << false;
    QTest::newRow("0") << "0" << false << true;
    QTest::newRow("no") << "no" << false << true;
    QTest::newRow("false") << "false" << false << true;
    QTest::newRow("False") << "False" << false << false;
    QTest::newRow("none") << "none" << false << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("2") << "2" << false << false;
}

void TestTextUtils::booleans()
{
    QFETCH(QString, text);
    QFETCH(bool, isTrue);
    QFETCH(bool, isFalse);
    QCOMPARE(isTrueString(text), isTrue);
    QCOMPARE(isFalseString(text), isFalse);
}

void TestTextUtils::attributeTexts()
{
    QCOMPARE(alignmentFromString("center"), Qt::AlignCenter);
    QCOMPARE(alignmentFromString("right"), Qt::AlignRight);
    QCOMPARE(alignmentFromString("left"), Qt::AlignLeft);
    QCOMPARE(alignmentFromString("Right"), Qt::AlignLeft);

    QCOMPARE(toolBarAreaName(0), QString("none"));
    QCOMPARE(toolBarAreaName(1), QString("left"));
    QCOMPARE(toolBarAreaName(2), QString("right"));
    QCOMPARE(toolBarAreaName(4), QString("top"));
    QCOMPARE(toolBarAreaName(8), QString("bottom"));
    QCOMPARE(toolBarAreaName(15), QString("right"));

    QCOMPARE(languageName("de_DE"), QString("German"));
    QCOMPARE(languageName("zh_TW"), QString("Chinese (Taiwan) - Traditional"));
    QCOMPARE(languageName("zh_CN"), QString("Chinese - Simplified"));
    QCOMPARE(languageName("de"), QString());
}

void TestTextUtils::firstLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("two lines") << "first\nsecond"
                               << "first";
    QTest::newRow("no line feed") << "only"
                                  << "only";
    QTest::newRow("leading line feed") << "\nrest\nmore"
                                       << "\nrest\nmore";
    QTest::newRow("trailing line feed") << "end\n"
                                        << "end";
    QTest::newRow("empty") << ""
                           << "";
}

void TestTextUtils::firstLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(::firstLine(text), line);
}

void TestTextUtils::dateFormat_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("format");
    QTest::newRow("MDY4/") << "MDY4/"
                           << "MM/dd/yyyy";
    QTest::newRow("DMY2-") << "DMY2-"
                           << "dd-MM-yy";
    QTest::newRow("Y4MD.") << "Y4MD."
                           << "yyyy.MM.dd";
    QTest::newRow("no separator") << "DMY4"
                                  << "dd/MM/yyyy";
    QTest::newRow("extra characters ignored") << "DMY4.xyz"
                                              << "dd.MM.yyyy";
}

void TestTextUtils::dateFormat()
{
    QFETCH(QString, code);
    QFETCH(QString, format);
    QCOMPARE(toQtDateFormat(code), format);
    QCOMPARE(QDate(2024, 3, 7).toString(toQtDateFormat(code)).isEmpty(), false);
}

void TestTextUtils::sharpS()
{
    QCOMPARE(upperCaseKeepingSharpS(QString::fromUtf8("straße")), QString::fromUtf8("STRAßE"));
    QCOMPARE(upperCaseKeepingSharpS(QString::fromUtf8("ßaßß")), QString::fromUtf8("ßAßß"));
    QCOMPARE(upperCaseKeepingSharpS("abc"), QString("ABC"));
}

void TestTextUtils::cjk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cjk");
    QTest::newRow("latin") << "hello" << false;
    QTest::newRow("hiragana") << fromUcs4({'a', 0x3042}) << true;
    QTest::newRow("ideograph") << fromUcs4({0x4E2D}) << true;
    QTest::newRow("half-width katakana") << fromUcs4({0xFF76}) << true;
    QTest::newRow("full-width latin") << fromUcs4({0xFF21}) << false;
    QTest::newRow("hangul") << fromUcs4({0xD55C}) << true;
    QTest::newRow("empty") << "" << false;
}

void TestTextUtils::cjk()
{
    QFETCH(QString, text);
    QFETCH(bool, cjk);
    QCOMPARE(containsCjk(text), cjk);
}

void TestTextUtils::columnWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::newRow("ascii") << "abc" << 3;
    QTest::newRow("a, ideograph, combining acute") << fromUcs4({'a', 0x4E00, 0x0301}) << 3;
    QTest::newRow("soft hyphen, zero-width space") << fromUcs4({0xAD, 0x200B}) << 0;
    QTest::newRow("full-width A") << fromUcs4({0xFF21}) << 2;
    QTest::newRow("half-width katakana") << fromUcs4({0xFF66}) << 1;
    // Outside the basic plane each of the two code units counts one column.
    QTest::newRow("emoji, two code units") << fromUcs4({0x1F600}) << 2;
    QTest::newRow("plane 2 ideograph") << fromUcs4({0x20000}) << 2;
    QTest::newRow("math letter counts its two code units") << fromUcs4({0x1D400}) << 2;
    QTest::newRow("combining mark outside the basic plane counts its two code units")
        << fromUcs4({'e', 0x1D167}) << 3;
    QTest::newRow("plane 3") << fromUcs4({0x30000}) << 2;
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << 1;
    QTest::newRow("nul") << QString(QChar(0)) + "x" << 1;
    QTest::newRow("empty") << "" << 0;
}

void TestTextUtils::columnWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QCOMPARE(textColumnWidth(text), width);
}

void TestTextUtils::widthTableRows_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<int>("width");
    const std::pair<uint, int> rows[] = {{0x0000, 0},
                                         {0x0001, 1},
                                         {0x00AD, 0},
                                         {0x00AE, 1},
                                         {0x0300, 0},
                                         {0x0370, 1},
                                         {0x1100, 2},
                                         {0x1160, 1},
                                         {0x3000, 2},
                                         {0x4E00, 2},
                                         {0xAC00, 2},
                                         {0xD7A4, 1},
                                         {0xFF01, 2},
                                         {0xFF61, 1},
                                         {0x1F300, 2},
                                         {0x20000, 2},
                                         {0x30000, 1},
                                         {0x10FFFF, 1},
                                         // Surrogate code units are narrow.
                                         {0xD800, 1},
                                         {0xDBFF, 1},
                                         {0xDC00, 1},
                                         {0xDFFF, 1}};
    for (const auto &[cp, w] : rows)
        QTest::addRow("U+%04X", cp) << cp << w;
}

void TestTextUtils::widthTableRows()
{
    QFETCH(uint, codePoint);
    QFETCH(int, width);
    QCOMPARE(codePointColumnWidth(codePoint), width);
}

void TestTextUtils::widthTableOrdered()
{
    // Binary search needs ascending rows; the last one covers the rest of Unicode.
    QCOMPARE(displayWidthTable.front().first, char32_t(0));
    QCOMPARE(displayWidthTable.back().first, char32_t(0x30000));
    for (size_t i = 1; i < displayWidthTable.size(); ++i) {
        QVERIFY(displayWidthTable[i - 1].first < displayWidthTable[i].first);
        QVERIFY(displayWidthTable[i - 1].width != displayWidthTable[i].width);
        QVERIFY(displayWidthTable[i].width <= 2);
    }
}

void TestTextUtils::processErrors()
{
    QCOMPARE(processErrorText(1),
             QString("The process crashed some time after starting successfully."));
    QCOMPARE(processErrorText(2), QString("The last waitFor...() function timed out..."));
    QCOMPARE(processErrorText(5), QString("An unknown error occurred."));
    QVERIFY(processErrorText(0).startsWith("The process failed to start."));
    QCOMPARE(processErrorText(6), QString());
    QCOMPARE(processErrorText(-1), QString());
}

void TestTextUtils::urls()
{
    QVERIFY(hasUrlScheme("http://example.com"));
    QVERIFY(hasUrlScheme("C:\\temp\\a.txt"));
    QVERIFY(hasUrlScheme("see mailto:x"));
    QVERIFY(!hasUrlScheme("plain/path.txt"));
    QVERIFY(!hasUrlScheme(":x"));

    QCOMPARE(urlFromString("http://example.com/a b"), QUrl("http://example.com/a%20b"));
    QCOMPARE(urlFromString("//server/share/f.txt"), QUrl("file://server/share/f.txt"));
    QTemporaryDir dir;
    const QString missing = dir.path() + "/sub/./x/../f.txt";
    QCOMPARE(urlFromString(missing), QUrl::fromLocalFile(dir.path() + "/sub/f.txt"));

    QCOMPARE(urlQueryWithoutQuestionMark(QUrl("http://h/p?a=1?b=2")), QString("a=1"));
    QCOMPARE(urlQueryWithoutQuestionMark(QUrl("http://h/p?a=1&b=2")), QString("a=1&b=2"));
    QCOMPARE(urlQueryWithoutQuestionMark(QUrl("http://h/p")), QString());
}

void TestTextUtils::vmReference_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("s");
    QTest::addColumn<qint64>("t");
    QTest::newRow("size and time")
        << "__VM__/img/a.png?s=120&t=17" << true << "img/a.png" << qint64(120) << qint64(17);
    QTest::newRow("large numbers") << "__VM__/f.bin?s=8589934592&t=1700000000" << true << "f.bin"
                                   << qint64(8589934592) << qint64(1700000000);
    QTest::newRow("encoded path") << "__VM__/my%20img/b.png?t=5" << true << "my img/b.png"
                                  << qint64(0) << qint64(5);
    QTest::newRow("not numbers") << "__VM__/a?s=x&t=" << true << "a" << qint64(0) << qint64(0);
    QTest::newRow("second question mark")
        << "__VM__/a?s=3?t=4" << true << "a" << qint64(3) << qint64(0);
    QTest::newRow("time before size")
        << "__VM__/img/a.png?t=9&s=8" << true << "img/a.png" << qint64(8) << qint64(9);
    QTest::newRow("first of a repeated key")
        << "__VM__/a.png?s=1&s=2&t=3&t=4" << true << "a.png" << qint64(1) << qint64(3);
    QTest::newRow("other keys and empty items")
        << "__VM__/a.png?x=1&&S=2&s&t=7" << true << "a.png" << qint64(0) << qint64(7);
    QTest::newRow("two equals signs")
        << "__VM__/a.png?s=1=2&t=3" << true << "a.png" << qint64(0) << qint64(3);
    QTest::newRow("empty query") << "__VM__/a.png?" << true << "a.png" << qint64(0) << qint64(0);
    QTest::newRow("plus sign") << "__VM__/a+b.png?s=+5&t=6" << true << "a+b.png" << qint64(5)
                               << qint64(6);
    QTest::newRow("fragment") << "__VM__/a.png?s=5#t=6" << true << "a.png" << qint64(5)
                              << qint64(0);
    QTest::newRow("colon as a scheme")
        << "__VM__/c:a.png?s=5&t=6" << true << "a.png" << qint64(5) << qint64(6);
    QTest::newRow("leading slash")
        << "__VM__//host/a.png?s=5&t=6" << true << "/host/a.png" << qint64(5) << qint64(6);
    QTest::newRow("two slashes as a host")
        << "__VM__///host/a.png?s=5&t=6" << true << "/a.png" << qint64(5) << qint64(6);
    QTest::newRow("dot segments") << "__VM__/./img/../a.png?s=5&t=6" << true << "./img/../a.png"
                                  << qint64(5) << qint64(6);
    QTest::newRow("spaces") << "__VM__/my img/a.png?s= 5&t=6 " << true << "my img/a.png"
                            << qint64(5) << qint64(6);
    QTest::newRow("underscores, dashes and capitals")
        << "__VM__/My_Icons/a-1.PNG?s=10&t=20" << true << "My_Icons/a-1.PNG" << qint64(10)
        << qint64(20);
    QTest::newRow("no question mark")
        << "__VM__/img/a.png" << false << "" << qint64(0) << qint64(0);
    QTest::newRow("other prefix") << "__vm__/a?s=1" << false << "" << qint64(0) << qint64(0);
}

void TestTextUtils::vmReference()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QString path;
    qint64 s = -1;
    qint64 t = -1;
    QCOMPARE(parseVmFileReference(text, &path, &s, &t), ok);
    if (!ok)
        return;
    QTEST(path, "path");
    QTEST(s, "s");
    QTEST(t, "t");
}

void TestTextUtils::splitCommandLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("parts");
    // @ stands for the fixture folder.
    QTest::newRow("program with blanks") << "@/Program Files/App/app -x \"a b\""
                                         << QStringList{"@/Program Files/App/app", "-x", "a b"};
    QTest::newRow("quoted program") << "\"@/Program Files/App/app.exe\" one"
                                    << QStringList{"@/Program Files/App/app.exe", "one"};
    QTest::newRow("escaped quote")
        << "@/tool \"say \\\"hi\\\"\" c:\\x\\y" << QStringList{"@/tool", "say \"hi\"", "c:\\x\\y"};
    QTest::newRow("extra blanks") << "  @/tool   a  b " << QStringList{"@/tool", "a", "b"};
    QTest::newRow("empty argument") << "@/tool \"\" z" << QStringList{"@/tool", "", "z"};
    QTest::newRow("no program found") << "nothing here -a" << QStringList{"nothing", "here", "-a"};
    QTest::newRow("not executable") << "@/data.txt arg" << QStringList{"@/data.txt", "arg"};
    QTest::newRow("data file with blanks")
        << "@/My Docs/notes.txt -x" << QStringList{"@/My Docs/notes.txt", "-x"};
    QTest::newRow("data file named without its extension")
        << "@/My Docs/report x" << QStringList{"@/My Docs/report", "x"};
}

void TestTextUtils::splitCommandLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, parts);
    QTemporaryDir dir;
    makeFile(dir.filePath("Program Files/App/app.exe"), true);
    makeFile(dir.filePath("tool"), true);
    makeFile(dir.filePath("data.txt"), false);
    makeFile(dir.filePath("My Docs/notes.txt"), false);
    makeFile(dir.filePath("My Docs/report.cmd"), false);
    line.replace('@', dir.path());
    for (QString &p : parts)
        p.replace('@', dir.path());
    QCOMPARE(::splitCommandLine(line), parts);
}

// The first prefix that names a file is the program, whether it runs or not;
// a folder names no file.
void TestTextUtils::programSearchSkipsShorterPrefix()
{
    QTemporaryDir dir;
    makeFile(dir.filePath("My Tools/run"), true);
    QDir().mkpath(dir.filePath("My"));
    QDir().mkpath(dir.filePath("My Tools/run x"));
    const QString line = dir.filePath("My Tools/run x --go");
    QCOMPARE(::splitCommandLine(line), QStringList({dir.filePath("My Tools/run"), "x", "--go"}));
    makeFile(dir.filePath("My Tools/run.txt"), false);
    QCOMPARE(::splitCommandLine(dir.filePath("My Tools/run.txt x")),
             QStringList({dir.filePath("My Tools/run.txt"), "x"}));
    QDir(dir.filePath("My")).removeRecursively();
    makeFile(dir.filePath("My"), false);
    QCOMPARE(::splitCommandLine(line), QStringList({dir.filePath("My"), "Tools/run", "x", "--go"}));
}

void TestTextUtils::quoteProgramPath()
{
    QTemporaryDir dir;
    makeFile(dir.filePath("My Programs/tool"), true);
    makeFile(dir.filePath("My Docs/file.txt"), false);
    makeFile(dir.filePath("My Programs/run.sh"), true);
    const QString d = dir.path();

    QCOMPARE(::quoteProgramPath(d + "/My Programs/tool arg1 " + d + "/My Docs/file.txt"),
             "\"" + d + "/My Programs/tool\" arg1 \"" + d + "/My Docs/file.txt\"");
    // Named without its extension.
    QCOMPARE(::quoteProgramPath(d + "/My Programs/run  -v"), "\"" + d + "/My Programs/run\"  -v");
    // Nothing names a file: unchanged.
    QCOMPARE(::quoteProgramPath("  no such program here "), QString("  no such program here "));
}

void TestTextUtils::eventTexts()
{
    QCOMPARE(eventEnumName(&FakeFocusReason::staticMetaObject, "MyFocusReason", 6),
             QString("MenuBarFocusReason"));
    QCOMPARE(eventEnumName(&FakeFocusReason::staticMetaObject, "FocusReason", 6), QString());
    QCOMPARE(qtEnumName("Keys", Qt::Key_A), QString());

    QCOMPARE(modifiersText(Qt::NoModifier), QString());
    QCOMPARE(modifiersText(Qt::ShiftModifier | Qt::ControlModifier),
             QString("[ShiftModifier|ControlModifier]"));

    const QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, "a");
    QCOMPARE(keyEventText(&key), QString("Key_A[ControlModifier]-a"));
    const QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCOMPARE(keyEventText(&f1), QString("Key_F1"));
    const QKeyEvent unknown(QEvent::KeyPress, 0x1234567, Qt::NoModifier);
    QCOMPARE(keyEventText(&unknown), QString::number(0x1234567));

    const QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), QPointF(30, 40),
                            Qt::LeftButton, Qt::LeftButton | Qt::RightButton, Qt::AltModifier);
    QCOMPARE(mouseEventText(&press),
             QString("b:LeftButton bs:LeftButton|RightButton m:[AltModifier],x:3,y:4,gx:30,gy:40"));

    const QFocusEvent focus(QEvent::FocusIn, Qt::BacktabFocusReason);
    QCOMPARE(focusEventText(&focus), QString("reason:BacktabFocusReason"));
}

MOX_ISOLATED_TEST_MAIN(TestTextUtils, QGuiApplication)
#include "tst_textutils.moc"

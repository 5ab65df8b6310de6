// Keyword texts, data-folder names and built-in resources, each checked
// against the text the system uses.
#include "common/keywords.h"

#include "common/datafolders.h"
#include "isolatedhome.h"

#include <QFile>
#include <QImage>
#include <QSvgRenderer>
#include <QtTest>

// Qt Test runs the private slots in the order declared here and calls a slot once for every row
// added by the slot of the same name with _data at its end. A new check therefore has to be
// declared in this section, and the names and types in its addColumn() calls have to match its
// QFETCH() lines, or the run stops there.
class TestKeywords : public QObject
{
    Q_OBJECT

private slots:
    void constants_data();
    void constants();
    void dataNames_data();
    void dataNames();
    void omnivueQuery();
    void images_data();
    void images();
    void terminalDefaults_data();
    void terminalDefaults();
};

void TestKeywords::constants_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // The row name is the constant's own name, so a failure tells which constant changed. Names
    // also keep rows apart where texts repeat: stretchBoth, directionBoth and errorBoth are all
    // "both". The expected texts here are plain ASCII, so Latin-1 reads them unchanged.
    auto row = [](const char *name, const QString &value, const char *expected) {
        QTest::newRow(name) << value << QString::fromLatin1(expected);
    };
    using namespace Keyword;

    row("yes", yes, "yes");
    row("no", no, "no");
    // These three are digits held as text, not the words their names suggest.
    row("one", one, "1");
    row("zero", zero, "0");
    row("two", two, "2");

    row("alignDefault", alignDefault, "default");
    row("alignBottom", alignBottom, "bottom");
    row("alignTop", alignTop, "top");
    row("alignLeft", alignLeft, "left");
    row("alignRight", alignRight, "right");
    row("alignCenter", alignCenter, "center");
    row("alignVerticalCenter", alignVerticalCenter, "verticalCenter");
    row("alignHorizontalCenter", alignHorizontalCenter, "horizontalCenter");

    row("buildChild", buildChild, "child");
    row("buildContainer", buildContainer, "container");

    row("sortAsc", sortAsc, "asc");
    row("sortDesc", sortDesc, "desc");

    row("stretchX", stretchX, "x");
    row("stretchY", stretchY, "y");
    row("stretchBoth", stretchBoth, "both");
    row("stretchNone", stretchNone, "none");

    row("directionVertical", directionVertical, "vertical");
    row("directionHorizontal", directionHorizontal, "horizontal");
    row("directionBoth", directionBoth, "both");

    row("sizeShrink", sizeShrink, "shrink");
    row("sizeTiny", sizeTiny, "tiny");
    row("sizeSmall", sizeSmall, "small");
    row("sizeMedium", sizeMedium, "medium");
    row("sizeLarge", sizeLarge, "large");
    row("sizeHuge", sizeHuge, "huge");
    row("sizeNormal", sizeNormal, "normal");

    row("spacingMinimal", spacingMinimal, "minimal");
    row("spacingCompact", spacingCompact, "compact");
    row("spacingSystem", spacingSystem, "system");

    row("windowTypeNormal", windowTypeNormal, "normal");
    row("windowTypeModal", windowTypeModal, "modal");
    row("windowTypePopup", windowTypePopup, "popup");

    row("windowStateMaximized", windowStateMaximized, "maximized");
    row("windowStateMinimized", windowStateMinimized, "minimized");
    row("windowStateFullscreen", windowStateFullscreen, "fullscreen");
    // The force variants are separate texts, not the plain state with a flag: "maximized" and
    // "forceMaximized" both have to stay as they are.
    row("windowStateForceMaximized", windowStateForceMaximized, "forceMaximized");
    row("windowStateForceMinimized", windowStateForceMinimized, "forceMinimized");
    row("windowStateForceFullscreen", windowStateForceFullscreen, "forceFullscreen");

    row("windowDecorationTool", windowDecorationTool, "tool");
    row("windowDecorationFrame", windowDecorationFrame, "frame");

    row("styleActionPanelPosition", styleActionPanelPosition, "actionPanelPosition");
    row("styleRingMenuPosition", styleRingMenuPosition, "ringMenuPosition");
    row("styleState", styleState, "state");

    row("positionNone", positionNone, "none");
    row("positionAuto", positionAuto, "auto");
    row("positionTop", positionTop, "top");
    row("positionBottom", positionBottom, "bottom");
    row("positionLeft", positionLeft, "left");
    row("positionRight", positionRight, "right");

    row("panelPage", panelPage, "page");
    row("panelDockable", panelDockable, "dockable");

    row("errorPopup", errorPopup, "popup");
    row("errorStatusTip", errorStatusTip, "statustip");
    row("errorBoth", errorBoth, "both");

    row("center2", center2, "center2");
    row("field", field, "field");
    row("previous", previous, "previous");
    row("first", first, "first");
    // Upper case matters here, since the comparison does not fold case: "key" would fail.
    row("key", key, "KEY");
    row("accept", accept, "accept");

    // The suffixes do not share one case style: two are upper case, the layout one is mixed.
    row("suffixButton", suffixButton, "_BUTTON");
    row("suffixField", suffixField, "_FIELD");
    row("suffixGridLayout", suffixGridLayout, "_GridLayout");

    row("progressCenter", progressCenter, "center");
    row("progressSystem", progressSystem, "system");

    row("formatPlain", formatPlain, "plain");
    row("formatHtml", formatHtml, "html");

    row("unitPixels", unitPixels, "px");
    row("unitCharacters", unitCharacters, "co");
    row("unitLines", unitLines, "ln");
    row("unitEm", unitEm, "em");

    // The whole style sheet is compared character by character, so even a space that Qt's style
    // sheet parser would ignore makes the row fail.
    row("buttonAlignLeftSheet", buttonAlignLeftSheet, "QPushButton{text-align:left;}");
    row("buttonAlignRightSheet", buttonAlignRightSheet, "QPushButton{text-align:right;}");
    row("buttonAlignCenterSheet", buttonAlignCenterSheet, "QPushButton{text-align:center;}");

    row("http", http, "http");
    row("https", https, "https");
    row("httpGet", httpGet, "GET");
    row("httpPost", httpPost, "POST");

    row("host", host, "host");
    row("error", error, "error");

    row("moduleStandard", moduleStandard, "standard");
    row("moduleMonitor", moduleMonitor, "monitor");
    row("moduleDebugger", moduleDebugger, "debugger");
    row("moduleQa", moduleQa, "qa");
    row("moduleWci", moduleWci, "wci");
    // This text is all lower case while localStorage below keeps its capital; making the two alike
    // would break one of the rows.
    row("moduleWebComponent", moduleWebComponent, "webcomponent");
    row("moduleLocalStorage", moduleLocalStorage, "localStorage");
}

// Runs once per row of constants_data(). QCOMPARE on two QStrings is exact, including case and
// blanks, and prints both texts on a mismatch.
void TestKeywords::constants()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(value, expected);
}

void TestKeywords::dataNames_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // Same helper as in constants_data(), kept local so that each function opens just one of the
    // two namespaces and their names cannot clash.
    auto row = [](const char *name, const QString &value, const char *expected) {
        QTest::newRow(name) << value << QString::fromLatin1(expected);
    };
    using namespace DataNames;

    // Compared as text, so the leading zeros count: "5.1.1" would not match. A change to this
    // constant has to be made in this row too.
    row("version", version, "5.01.01");
    // Twelve digits do not fit a 32-bit integer; as text the number has no such limit.
    row("buildNumber", buildNumber, "202504081202");
    row("compilerTarget", compilerTarget, "__w64v142");
    row("productName", productName, "Ostrand Desktop Client");
    row("knownHostsFile", knownHostsFile, "hosts.xml");
    row("configurationFile", configurationFile, "config.xml");
    row("temporaryFolder", temporaryFolder, "tmp");
    row("webComponentsFolder", webComponentsFolder, "webcomponents");
    row("fileTransferCacheFolder", fileTransferCacheFolder, "ftcache");
    row("httpCacheFolder", httpCacheFolder, "httpcache");
    row("dictionariesFolder", dictionariesFolder, "dictionaries");
    row("installationDataFolder", installationDataFolder, "etc");
    row("webChannelScript", webChannelScript, "qwebchannel.js");
    row("webComponentBridgeScript", webComponentBridgeScript, "webchannelbridge.js");
    row("omnivueBridgeScript", omnivueBridgeScript, "webchannelovbridge.js");
    // The row has no platform condition, so the .exe ending is expected on every system the test
    // runs on.
    row("updaterProgram", updaterProgram, "wendrel.exe");
    row("webEngineDictionariesFolder", webEngineDictionariesFolder, "qtwebengine_dictionaries");
}

void TestKeywords::dataNames()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(value, expected);
}

void TestKeywords::omnivueQuery()
{
    const QUrlQuery &q = Keyword::omnivueStartQuery;
    // QUrlQuery keeps its items in the order they were added, so this checks the order as well as
    // the encoded text.
    QCOMPARE(q.query(QUrl::FullyEncoded),
             QString("OV_PLATFORM_TYPE=native&OV_PLATFORM_NAME=MOX&OV_PROTOCOL_TYPE=direct&"
                     "OV_PROTOCOL_VERSION=2"));
    const QList<QPair<QString, QString>> items = {{"OV_PLATFORM_TYPE", "native"},
                                                  {"OV_PLATFORM_NAME", "MOX"},
                                                  {"OV_PROTOCOL_TYPE", "direct"},
                                                  {"OV_PROTOCOL_VERSION", "2"}};
    // Checks the same query as separate pairs. List equality depends on order, so swapping two
    // items fails here as well.
    QCOMPARE(q.queryItems(), items);
}

void TestKeywords::images_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width"); // 0: any width
    // Adjacent literals are joined before the split, so each piece but the last must end in a
    // blank. Without it "hide " and "information" would become one name, hideinformation. A
    // doubled blank would give an empty name and the path ":/MOX/.svg".
    const QStringList icons =
        QStringLiteral(
            "cancel cancelall clear close connections console copy debug down edit error font hide "
            "information login new next next_right ok open options pause play previous "
            "previous_left "
            "printer quit record refresh shortcuts stop terminals undo up 1 2 3 4 5 6 7")
            .split(' ');
    // The name "cancel" becomes the path ":/MOX/cancel.svg". The width is 0 because images() does
    // not measure SVG files.
    for (const QString &n : icons)
        QTest::newRow(qPrintable(n)) << ":/MOX/" + n + ".svg" << 0;
    // For these icons the number in the file name has to be the real pixel width, so a picture
    // saved under the wrong size is caught.
    QTest::newRow("icon 16") << ":/MOX/ostrand_icon_16x.png" << 16;
    QTest::newRow("icon 24") << ":/MOX/ostrand_icon_24x.png" << 24;
    QTest::newRow("icon 32") << ":/MOX/ostrand_icon_32x.png" << 32;
    QTest::newRow("icon 48") << ":/MOX/ostrand_icon_48x.png" << 48;
    QTest::newRow("icon 64") << ":/MOX/ostrand_icon_64x.png" << 64;
    QTest::newRow("icon 128") << ":/MOX/ostrand_icon_128x.png" << 128;
    QTest::newRow("icon 512") << ":/MOX/ostrand_icon_512x.png" << 512;
    QTest::newRow("logo") << ":/MOX/ostrand_logo.png" << 0;
    const QStringList tags =
        QStringLiteral(
            "Action ActionDefault Button ButtonEdit Canvas CheckBox ComboBox DateEdit Dialog Edit "
            "Folder Form Grid Group HBox IDLEAction Image Label LocalAction Matrix Menu MenuAction "
            "MenuCommand MenuGroup MenuSeparator Page ProgressBar RadioGroup ScrollGrid Slider "
            "Spacer "
            "SpinEdit Style Table TextEdit TimeEdit ToolBar ToolBarItem ToolBarSeparator VBox "
            "Value "
            "Window BlueCube")
            .split(' ');
    // The prefix shows in the test output which folder a row belongs to: "tree Edit" is the
    // debugTree picture, while "edit" is the icon above.
    for (const QString &t : tags)
        QTest::addRow("tree %s", qPrintable(t)) << ":/MOX/debugTree/" + t + ".svg" << 0;
    const QStringList rich = QStringLiteral("textbold textitalic textunder textleft textcenter "
                                            "textright textjustify textlistbullet "
                                            "textlistnumbered textindentincrease "
                                            "textindentdecrease textfontsizeup textfontsizedown")
                                 .split(' ');
    for (const QString &n : rich)
        QTest::addRow("rich %s", qPrintable(n)) << ":/MOX/richText/" + n + ".png" << 0;
}

// Existence is checked first so that a missing resource is reported with its path and not as a
// picture that failed to load. After that the content has to parse, so an empty or damaged file
// fails too.
void TestKeywords::images()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    if (path.endsWith(".svg")) {
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
    } else {
        // QImage loads without a GUI application object, which QPixmap would need.
        QImage image(path);
        QVERIFY(!image.isNull());
        // A width of 0 skips the comparison; the logo and the rich text pictures use that.
        if (width)
            QCOMPARE(image.width(), width);
    }
}

void TestKeywords::terminalDefaults_data()
{
    QTest::addColumn<QString>("path");
    // There is no slash after the colon; Qt looks such a name up from the resource root. All three
    // files are checked on every system, not just the one for the system running the test.
    QTest::newRow("win") << ":trltty/win.conf";
    QTest::newRow("unix") << ":trltty/unix.conf";
    QTest::newRow("osx") << ":trltty/osx.conf";
}

void TestKeywords::terminalDefaults()
{
    QFETCH(QString, path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    // Text mode has already turned "\r\n" into "\n", so no carriage return is left in a value.
    // Skipping empty parts keeps blank lines and the final newline out of the count.
    const QStringList lines = QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // About two hundred settings: far fewer means a cut-off file.
    QVERIFY2(lines.size() >= 150 && lines.size() <= 250, qPrintable(QString::number(lines.size())));
    QSet<QString> keys;
    for (const QString &line : lines) {
        // The first '=' ends the key, so a value may contain more of them. "PortNumber=22" gives
        // eq 10 and the key "PortNumber". The check below refuses -1, a line without '=', and 0,
        // an empty key; a comment line without '=' would fail too.
        const qsizetype eq = line.indexOf('=');
        QVERIFY2(eq > 0, qPrintable(line));
        // A blank before '=' would become part of the key, and a lookup by the plain name would
        // miss it.
        QVERIFY2(!line.contains(" ="), qPrintable(line));
        keys.insert(line.left(eq));
    }
    // The set drops repeats, so a key given twice makes it smaller than the list of lines.
    QCOMPARE(keys.size(), lines.size());
    // The count alone would not notice one of these keys being renamed.
    for (const char *k : {"Protocol", "PortNumber", "TerminalType", "TerminalModes", "Cipher"})
        QVERIFY(keys.contains(k));
}

MOX_TEST_GUILESS_MAIN(TestKeywords)
#include "tst_keywords.moc"

#include "common/keywords.h"

#include <QFile>
#include <QImage>
#include <QSvgRenderer>
#include <QtTest>

class TestKeywords : public QObject
{
    Q_OBJECT

private slots:
    void constants_data();
    void constants();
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
    QTest::newRow("one") << Keyword::one << "1";
    QTest::newRow("zero") << Keyword::zero << "0";
    QTest::newRow("two") << Keyword::two << "2";
    QTest::newRow("verticalCenter") << Keyword::alignVerticalCenter << "verticalCenter";
    QTest::newRow("forceFullscreen") << Keyword::windowStateForceFullscreen << "forceFullscreen";
    QTest::newRow("statustip") << Keyword::errorStatusTip << "statustip";
    QTest::newRow("KEY") << Keyword::key << "KEY";
    QTest::newRow("grid suffix") << Keyword::suffixGridLayout << "_GridLayout";
    QTest::newRow("columns") << Keyword::unitCharacters << "co";
    QTest::newRow("button sheet") << Keyword::buttonAlignRightSheet
                                  << "QPushButton{text-align:right;}";
    QTest::newRow("POST") << Keyword::httpPost << "POST";
    QTest::newRow("localStorage") << Keyword::moduleLocalStorage << "localStorage";
}

void TestKeywords::constants()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(value, expected);
}

void TestKeywords::omnivueQuery()
{
    const QUrlQuery &q = Keyword::omnivueStartQuery;
    QCOMPARE(q.queryItemValue("OV_PLATFORM_TYPE"), QString("native"));
    QCOMPARE(q.queryItemValue("OV_PLATFORM_NAME"), QString("MOX"));
    QCOMPARE(q.queryItemValue("OV_PROTOCOL_TYPE"), QString("direct"));
    QCOMPARE(q.queryItemValue("OV_PROTOCOL_VERSION"), QString("2"));
    QCOMPARE(q.queryItems().size(), 4);
}

void TestKeywords::images_data()
{
    QTest::addColumn<QString>("path");
    const QStringList icons =
        QStringLiteral(
            "cancel cancelall clear close connections console copy debug down edit error font hide "
            "information login new next next_right ok open options pause play previous "
            "previous_left "
            "printer quit record refresh shortcuts stop terminals undo up 1 2 3 4 5 6 7")
            .split(' ');
    for (const QString &n : icons)
        QTest::newRow(qPrintable(n)) << ":/MOX/" + n + ".svg";
    for (int s : {16, 24, 32, 48, 64, 128, 512})
        QTest::addRow("icon %d", s) << QString(":/MOX/ostrand_icon_%1x.png").arg(s);
    QTest::newRow("logo") << ":/MOX/ostrand_logo.png";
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
    for (const QString &t : tags)
        QTest::addRow("tree %s", qPrintable(t)) << ":/MOX/debugTree/" + t + ".svg";
    const QStringList rich = QStringLiteral("textbold textitalic textunder textleft textcenter "
                                            "textright textjustify textlistbullet "
                                            "textlistnumbered textindentincrease "
                                            "textindentdecrease textfontsizeup textfontsizedown")
                                 .split(' ');
    for (const QString &n : rich)
        QTest::addRow("rich %s", qPrintable(n)) << ":/MOX/richText/" + n + ".png";
}

void TestKeywords::images()
{
    QFETCH(QString, path);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    if (path.endsWith(".svg")) {
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
    } else {
        QImage image(path);
        QVERIFY(!image.isNull());
        const QRegularExpression size("_(\\d+)x\\.png$");
        const auto m = size.match(path);
        if (m.hasMatch())
            QCOMPARE(image.width(), m.captured(1).toInt());
    }
}

void TestKeywords::terminalDefaults_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("win") << ":trltty/win.conf";
    QTest::newRow("unix") << ":trltty/unix.conf";
    QTest::newRow("osx") << ":trltty/osx.conf";
}

void TestKeywords::terminalDefaults()
{
    QFETCH(QString, path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 198);
    QSet<QString> keys;
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf('=');
        QVERIFY2(eq > 0, qPrintable(line));
        QVERIFY2(!line.contains(" ="), qPrintable(line));
        keys.insert(line.left(eq));
    }
    QCOMPARE(keys.size(), lines.size());
    for (const char *k : {"Protocol", "PortNumber", "TerminalType", "TerminalModes", "Cipher"})
        QVERIFY(keys.contains(k));
}

QTEST_GUILESS_MAIN(TestKeywords)
#include "tst_keywords.moc"

// The view layer's texts against the values the runtime and the settings
// store use.
#include "view/core/viewconstants.h"

#include "../../common/isolatedhome.h"

#include <QTest>

// Compares the constants of ViewText with literals spelled out here, so a changed letter, order or
// length makes a test fail. texts_data pairs single constants with their text for texts, while two
// further tests look at the lists. No widget is created, so a main without a GUI is enough.
class TestViewConstants : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void imageExtensions();
    void localActionNames();
};

void TestViewConstants::texts_data()
{
    QTest::addColumn<QString>("constant");
    QTest::addColumn<QString>("expected");
    QTest::newRow("picture flow") << ViewText::tablePictureFlow << "pictureFlow";
    QTest::newRow("frozen table") << ViewText::tableFrozen << "frozenTable";
    QTest::newRow("sans-serif") << ViewText::familySansSerif << "sans-serif";
    QTest::newRow("one space") << ViewText::oneSpace << " ";
    QTest::newRow("command link") << ViewText::buttonCommandLink << "commandLink";
    QTest::newRow("qa dialog") << ViewText::qaDialogReady << "qa_dialog_ready";
    QTest::newRow("winmsg") << ViewText::menuWinmsg << "winmsg";
    QTest::newRow("line-through") << ViewText::decorationLineThrough << "line-through";
    QTest::newRow("demi-bold") << ViewText::weightDemiBold << "demi-bold";
    // The slashes belong to the constant: this one starts and ends with a slash, the windows group
    // only ends with one.
    QTest::newRow("pop tree width")
        << ViewText::startMenuPopTreeWidthKey << "/StartMenuPopTreeSizeWidth/";
    QTest::newRow("windows group") << ViewText::windowsGroup << "Windows/";
    QTest::newRow("summary line") << ViewText::stateSummaryLine << "summaryLine";
    QTest::newRow("font prefix") << ViewText::imageFontPrefix << "font:";
    QTest::newRow("empty") << ViewText::empty << "";
}

void TestViewConstants::texts()
{
    QFETCH(QString, constant);
    QFETCH(QString, expected);
    QCOMPARE(constant, expected);
    // QString treats a null and an empty string as equal, so the "empty" row alone could not show
    // that the constant is not null.
    QVERIFY(!ViewText::empty.isNull());
    QCOMPARE(ViewText::sessionPlaceholder, QByteArray("Ostrand-__LSID__"));
}

void TestViewConstants::imageExtensions()
{
    // The order is compared too: eight extensions, each in lower case and then in upper case, 16
    // entries in all.
    const QStringList expected = {".svg", ".SVG", ".png",  ".PNG",  ".gif", ".GIF", ".jpg", ".JPG",
                                  ".tif", ".TIF", ".tiff", ".TIFF", ".bmp", ".BMP", ".ico", ".ICO"};
    QCOMPARE(ViewText::imageExtensions, expected);
}

void TestViewConstants::localActionNames()
{
    // The length and three positions are enough to notice an added or lost name: one inserted
    // before index 11, for example, would move "interrupt" to 12.
    QCOMPARE(ViewText::localActionNames.size(), 28);
    QCOMPARE(ViewText::localActionNames.first(), QStringLiteral("editcopy"));
    QCOMPARE(ViewText::localActionNames.at(11), QStringLiteral("interrupt"));
    QCOMPARE(ViewText::localActionNames.last(), QStringLiteral("richtextdecreasefontsize"));
}

MOX_TEST_GUILESS_MAIN(TestViewConstants)
#include "tst_viewconstants.moc"

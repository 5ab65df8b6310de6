#include "urlmapping.h"

#include "../common/isolatedhome.h"

#include <QtTest>

#include <sstream>

class TestUrlMapping : public QObject
{
    Q_OBJECT

private slots:
    void mapping_data();
    void mapping();
    void overLongLine();
};

void TestUrlMapping::mapping_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("folder");

    const int ok = UrlMapping::Ok;
    const int noColon = UrlMapping::LineWithoutColon;
    QTest::newRow("set then key") << QByteArray("set:srv/app\nK:C:\\mox\\bin\n") << "K/rest" << ok
                                  << "srv/app/rest"
                                  << "C:\\mox\\bin";
    QTest::newRow("key before set") << QByteArray("K:/opt/a\nset:http://s\n") << "Kx" << ok << "x"
                                    << "/opt/a";
    QTest::newRow("set with more colons")
        << QByteArray("set:http:rest:more\nK:/f\n") << "K1" << ok << "http1"
        << "/f";
    QTest::newRow("empty key matches all")
        << QByteArray("set:S\n:/all\n") << "anything" << ok << "Sanything"
        << "/all";
    QTest::newRow("argument starting with set")
        << QByteArray("set:V:x\nK:/f\n") << "settle" << ok << "Vtle"
        << "V:x";
    QTest::newRow("later lines not read")
        << QByteArray("set:A\nK:/f\nset:B\nno colon here\n") << "K!" << ok << "A!"
        << "/f";
    QTest::newRow("first match wins") << QByteArray("K:/one\nK:/two\n") << "K" << ok << ""
                                      << "/one";
    QTest::newRow("case-sensitive") << QByteArray("k:/lower\nK:/upper\n") << "Kx" << ok << "x"
                                    << "/upper";
    QTest::newRow("no match") << QByteArray("set:S\nA:/a\n") << "B" << ok << ""
                              << "";
    QTest::newRow("empty file") << QByteArray() << "K" << ok << ""
                                << "";
    QTest::newRow("CR LF") << QByteArray("set:S\r\nK:/f\r\n") << "Kr" << ok << "Sr"
                           << "/f";
    QTest::newRow("no final line end") << QByteArray("set:S\nK:/f") << "K" << ok << "S"
                                       << "/f";
    QTest::newRow("line without colon")
        << QByteArray("set:S\nbroken\nK:/f\n") << "K" << noColon << ""
        << "";
    QTest::newRow("empty line") << QByteArray("set:S\n\nK:/f\n") << "K" << noColon << ""
                                << "";
}

void TestUrlMapping::mapping()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, argument);
    QFETCH(int, status);
    QFETCH(QString, url);
    QFETCH(QString, folder);
    std::istringstream in(ini.toStdString());
    const UrlMapping m = mapUrl(in, argument.toStdString());
    QCOMPARE(int(m.status), status);
    QCOMPARE(QString::fromStdString(m.url), url);
    QCOMPARE(QString::fromStdString(m.folder), folder);
    if (status == UrlMapping::LineWithoutColon) {
        QCOMPARE(m.line, 2);
        QCOMPARE(m.error, std::string("line 2 has no colon"));
    }
}

void TestUrlMapping::overLongLine()
{
    const std::string longest = "K:" + std::string(kMaxMappingLine - 2, 'f');
    std::istringstream fits(longest + "\n");
    QCOMPARE(int(mapUrl(fits, "K").status), int(UrlMapping::Ok));
    // The same longest line with CR LF: the CR is not part of the line.
    std::istringstream fitsCrLf(longest + "\r\n");
    const UrlMapping crLf = mapUrl(fitsCrLf, "K");
    QCOMPARE(int(crLf.status), int(UrlMapping::Ok));
    QCOMPARE(crLf.folder, std::string(kMaxMappingLine - 2, 'f'));
    std::istringstream tooLongCrLf(longest + "f\r\n");
    QCOMPARE(int(mapUrl(tooLongCrLf, "K").status), int(UrlMapping::ReadError));

    std::istringstream tooLong("set:S\n" + longest + "f\n");
    const UrlMapping m = mapUrl(tooLong, "K");
    QCOMPARE(int(m.status), int(UrlMapping::ReadError));
    QCOMPARE(m.line, 2);
    QVERIFY(m.error.find("longer than 65536 bytes") != std::string::npos);
}

MOX_TEST_GUILESS_MAIN(TestUrlMapping)
#include "tst_tovikmapping.moc"

#include "../common/isolatedhome.h"
#include "optionparser.h"
#include "options.h"

#include <QtTest>

#include <cstdio>

namespace {
// The updater's table, with an option whose value is optional added.
std::vector<OptionSpec> table()
{
    std::vector<OptionSpec> options = wendrelOptions();
    options.push_back({"opt", " optional", 'o', ArgumentKind::Optional});
    return options;
}

// Runs the parser; returns the matches as "letter=value" items or the error.
QString run(const QStringList &args, bool &ok)
{
    std::vector<std::string> storage{"wendrel"};
    for (const QString &a : args)
        storage.push_back(a.toStdString());
    std::vector<const char *> argv;
    for (const std::string &s : storage)
        argv.push_back(s.c_str());
    char *text = nullptr;
    size_t size = 0;
    FILE *errors = open_memstream(&text, &size);
    OptionParser parser(table());
    ok = parser.parse(static_cast<int>(argv.size()), argv.data(), errors);
    std::fclose(errors);
    QString result = QString::fromUtf8(text);
    std::free(text);
    if (!ok)
        return result;
    QStringList items;
    for (const OptionParser::Match &m : parser.matches())
        items << (m.hasValue ? QString("%1=%2").arg(m.letter).arg(QString::fromStdString(m.value))
                             : QString(QChar(m.letter)));
    return items.join(' ');
}
} // namespace

class TestOptionParser : public QObject
{
    Q_OBJECT

private slots:
    void scanning_data();
    void scanning();
    void usageText();
};

void TestOptionParser::scanning_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result");

    QTest::newRow("long with =") << QStringList{"--install=/a", "--port=5"} << true << "i=/a p=5";
    QTest::newRow("long next argument") << QStringList{"--patch", "/x.zip"} << true << "u=/x.zip";
    QTest::newRow("prefix") << QStringList{"--inst", "/a"} << true << "i=/a";
    QTest::newRow("prefix with =") << QStringList{"--inst=/a"} << true << "i=/a";
    QTest::newRow("ambiguous") << QStringList{"--p=1"} << false
                               << "wendrel: ambigious match: p=1\n";
    QTest::newRow("unknown long") << QStringList{"--nope"} << false
                                  << "wendrel: invalid option: nope\n";
    QTest::newRow("value for a switch")
        << QStringList{"--quiet=1"} << false << "wendrel: erroneous argument: quiet=1\n";
    QTest::newRow("missing long value")
        << QStringList{"--cmd", "-x"} << false << "wendrel: missing argument: cmd\n";
    QTest::newRow("missing value at end")
        << QStringList{"--cmd"} << false << "wendrel: missing argument: cmd\n";
    QTest::newRow("short cluster") << QStringList{"-qh"} << true << "q h";
    QTest::newRow("short next") << QStringList{"-i", "/a", "-p", "7"} << true << "i=/a p=7";
    QTest::newRow("short =") << QStringList{"-i=/a"} << true << "i=/a";
    QTest::newRow("short dash value")
        << QStringList{"-i", "-u"} << false << "wendrel: missing argument: i\n";
    QTest::newRow("short glued value")
        << QStringList{"-i/a"} << false << "wendrel: missing argument: i\n";
    QTest::newRow("short unknown")
        << QStringList{"-qz"} << false << "wendrel: invalid option character: z\n";
    QTest::newRow("short value for switch")
        << QStringList{"-q=1"} << false << "wendrel: erroneous argument: q\n";
    QTest::newRow("stops at plain word") << QStringList{"-q", "word", "--nope"} << true << "q";
    QTest::newRow("stops after --") << QStringList{"-q", "--", "--nope"} << true << "q";
    QTest::newRow("repeated replaces")
        << QStringList{"-i", "/a", "--install=/b"} << true << "i=/a i=/b";
    QTest::newRow("optional without value") << QStringList{"--opt", "x"} << true << "o";
    QTest::newRow("optional with value") << QStringList{"--opt=x"} << true << "o=x";
    QTest::newRow("value with =") << QStringList{"--cmd=--listen=AUTO^-n"} << true
                                  << "c=--listen=AUTO^-n";
}

void TestOptionParser::scanning()
{
    QFETCH(QStringList, args);
    QFETCH(bool, ok);
    QFETCH(QString, result);
    bool parsed = false;
    QCOMPARE(run(args, parsed), result);
    QCOMPARE(parsed, ok);
}

void TestOptionParser::usageText()
{
    char *text = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    OptionParser(table()).printUsage(out, "wendrel");
    std::fclose(out);
    const QString usage = QString::fromUtf8(text);
    std::free(text);
    QVERIFY(usage.startsWith("Usage: wendrel [options]\n  -V, --version\n\tDisplay version "
                             "information.\n  -h, --help\n\t Display this help.\n"));
    QVERIFY(usage.contains("  -i, --install=VALUE\n\t Path to current installation directory.\n"));
    QVERIFY(usage.endsWith("  -o, --opt[=VALUE]\n\t optional.\n"));
}

MOX_TEST_GUILESS_MAIN(TestOptionParser)
#include "tst_updateroptions.moc"

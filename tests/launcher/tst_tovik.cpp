// The launcher as a process: tovik.ini in a temporary base folder and a
// stand-in for mox that records its working folder and arguments.

#include "../common/isolatedhome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

QStringList readRecord(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    lines.removeLast();
    return lines;
}
} // namespace

class TestTovik : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startsClient();
    void fatalErrors_data();
    void fatalErrors();

private:
    std::unique_ptr<QProcess> start(const QString &base, const QString &record,
                                    const QStringList &args);
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_emptyPath;
};

void TestTovik::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    m_emptyPath = m_root->filePath("path");
    QVERIFY(QDir().mkpath(m_emptyPath));
}

std::unique_ptr<QProcess> TestTovik::start(const QString &base, const QString &record,
                                           const QStringList &args)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TOVIK_DIR", base);
    env.insert("MOX_STANDIN_RECORD", record);
    // No mox along PATH: only the folders of the mapping count.
    env.insert("PATH", m_emptyPath);
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(m_root->path());
    p->start(TOVIK_PATH, args);
    return p;
}

void TestTovik::startsClient()
{
    // Seven launchers run side by side: each waits ten seconds after mox ends.
    // "--help" and "-h" are URLs like any other.
    struct Case
    {
        QString name, ini, argument, moxFolder, expectedFolder, expectedUrl;
        std::unique_ptr<QProcess> process;
    };
    const QString root = m_root->path();
    Case cases[] = {
        {"mapped", "set:srv.example/app\nmine:" + root + "/inst1\n", "mine/x?y=1", root + "/inst1",
         root + "/inst1", "srv.example/app/x?y=1", nullptr},
        {"nomatch", "set:http://srv\nother:" + root + "/inst2\n", "mine/x", "", "", "", nullptr},
        {"missing folder", "mine:" + root + "/nowhere\n", "mine-z", "", "", "-z", nullptr},
        {"no client", "", "mine", "none", "", "", nullptr},
        {"long help word", "set:srv\n--:" + root + "/inst3\n", "--help", root + "/inst3",
         root + "/inst3", "srvhelp", nullptr},
        {"short help word", ":" + root + "/inst4\n", "-h", root + "/inst4", root + "/inst4", "-h",
         nullptr},
        {"no argument, no lines", "", QString(), "", "", "", nullptr},
    };
    QElapsedTimer clock;
    clock.start();
    for (Case &c : cases) {
        const QString base = root + "/" + c.name;
        QVERIFY(writeFile(base + "/tovik.ini", c.ini.toUtf8()));
        if (c.moxFolder.isEmpty())
            c.moxFolder = base;
        if (c.expectedFolder.isEmpty())
            c.expectedFolder = base;
        if (c.moxFolder != "none") {
            QVERIFY(QDir().mkpath(c.moxFolder));
            QVERIFY(QFile::copy(MOX_STANDIN_PATH, c.moxFolder + "/mox"));
        }
        c.process = start(base, base + "/record.txt",
                          c.argument.isNull() ? QStringList() : QStringList{c.argument});
    }
    for (Case &c : cases) {
        QVERIFY(c.process->waitForFinished(60000));
        QCOMPARE(c.process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(c.process->exitCode(), 0);
        QCOMPARE(c.process->readAllStandardError(), QByteArray());
        const QString record = root + "/" + c.name + "/record.txt";
        if (c.moxFolder == "none") {
            QVERIFY(!QFileInfo::exists(record));
            continue;
        }
        QCOMPARE(readRecord(record), QStringList({QDir(c.expectedFolder).canonicalPath(), "-aDA",
                                                  "0", "-u", c.expectedUrl}));
    }
    QVERIFY(clock.elapsed() >= 9500);
}

void TestTovik::fatalErrors_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("entered"); // the base folder exists
    // A file that cannot be opened gives the one fatal line and nothing else.
    QTest::newRow("no file") << QByteArray() << QStringList{"mine"}
                             << "Error when opening file: No such file or directory" << true;
    QTest::newRow("no file, no base folder")
        << QByteArray() << QStringList{"mine"}
        << "Error when opening file: No such file or directory" << false;
    QTest::newRow("no file, no argument")
        << QByteArray() << QStringList{} << "Error when opening file: No such file or directory"
        << true;
    QTest::newRow("no argument") << QByteArray("mine:/x\n") << QStringList{}
                                 << "Missing URL argument (usage: tovik URL)" << true;
    QTest::newRow("line without colon")
        << QByteArray("set:S\nbroken\nmine:/x\n") << QStringList{"mine"}
        << "Error in tovik.ini: line 2 has no colon (expected KEY:FOLDER or set:VALUE)" << true;
    QTest::newRow("over-long line")
        << "set:" + QByteArray(70000, 's') + "\n"
        << QStringList{"mine"} << "Error while reading file: line 1 is longer than 65536 bytes"
        << true;
}

void TestTovik::fatalErrors()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QFETCH(bool, entered);
    const QString base = m_root->filePath("base");
    QVERIFY(QDir().mkpath(base));
    if (!ini.isEmpty())
        QVERIFY(writeFile(base + "/tovik.ini", ini));
    QVERIFY(QFile::copy(MOX_STANDIN_PATH, base + "/mox"));
    auto p = start(entered ? base : m_root->filePath("nowhere"), base + "/record.txt", args);
    QVERIFY(p->waitForFinished(60000));
    QCOMPARE(p->exitCode(), 1);
    const QString err = QString::fromLocal8Bit(p->readAllStandardError());
    // Exactly one line: the local date and time, a blank and the message.
    const QString line =
        "^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d " + QRegularExpression::escape(message) + "\n$";
    QVERIFY2(QRegularExpression(line).match(err).hasMatch(), qPrintable(err));
    QVERIFY(!QFileInfo::exists(base + "/record.txt"));
}

MOX_TEST_GUILESS_MAIN(TestTovik)
#include "tst_tovik.moc"

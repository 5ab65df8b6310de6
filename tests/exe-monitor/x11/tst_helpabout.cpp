// Help, the version switch and a command line that cannot be read show the
// about box of the real program; closing it ends the program with -1, since
// nothing listens.
#include "../../common/isolatedhome.h"

#include <QProcess>
#include <QtTest>

class TestHelpAbout : public QObject
{
    Q_OBJECT

private slots:
    void aboutBoxThenEnd_data();
    void aboutBoxThenEnd();
};

namespace {

// The ids of the visible windows titled exactly so, through the window system.
QStringList windowsNamed(const QString &title)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')});
    if (!search.waitForFinished(10000))
        return {};
    return QString::fromLatin1(search.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool pressKey(const QString &window, const QString &key)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                              QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key}) == 0;
}

} // namespace

void TestHelpAbout::aboutBoxThenEnd_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("key");
    QTest::newRow("help, closed with Escape") << QStringList{"-h"} << "Escape";
    QTest::newRow("version, OK pressed") << QStringList{"--version"} << "Return";
    QTest::newRow("unknown option") << QStringList{"--nosuch"} << "Escape";
    QTest::newRow("port out of range") << QStringList{"-p", "65536"} << "Escape";
}

void TestHelpAbout::aboutBoxThenEnd()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, key);
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing (scripts/install-deps.sh installs it)");

    QProcess mox;
    mox.setProcessChannelMode(QProcess::ForwardedChannels);
    // Its own instance: the box must come from this start, not another's.
    mox.start(QStringLiteral(MOX_PROGRAM), arguments + QStringList{QStringLiteral("-n")});
    QVERIFY(mox.waitForStarted(30000));
    const QString title = QStringLiteral("About Ostrand Desktop Client");
    QStringList boxes;
    QVERIFY(QTest::qWaitFor(
        [&] {
            boxes = windowsNamed(title);
            return !boxes.isEmpty() || mox.state() == QProcess::NotRunning;
        },
        60000));
    QCOMPARE(mox.state(), QProcess::Running);
    QCOMPARE(boxes.size(), 1);

    QVERIFY(pressKey(boxes.first(), key));
    QVERIFY(mox.waitForFinished(30000));
    QCOMPARE(mox.exitStatus(), QProcess::NormalExit);
    QCOMPARE(mox.exitCode(), 255);
}

MOX_ISOLATED_GUILESS_MAIN(TestHelpAbout)
#include "tst_helpabout.moc"

// Help, the version switch and a command line that cannot be read show the
// about box of the real program, inside the available area of a small
// screen, frame and all; closing it ends the program with -1, since nothing
// listens. A later start meanwhile is not handed to it: it runs on its own.
#include "../../common/isolatedhome.h"
#include "../../common/testprocess.h"
#include "../../common/waituntil.h"

#include <QProcess>
#include <QtTest>

class TestHelpAbout : public QObject
{
    Q_OBJECT

private slots:
    void aboutBoxThenEnd_data();
    void aboutBoxThenEnd();
    void laterStartIsNotHandedToTheBox_data();
    void laterStartIsNotHandedToTheBox();
};

namespace {

// The ids of the visible windows whose title matches the pattern, through the
// window system.
QStringList windowsMatching(const QString &pattern)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), pattern});
    if (!search.waitForFinished(10000))
        return {};
    return QString::fromLatin1(search.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The ids of the visible windows titled exactly so.
QStringList windowsNamed(const QString &title)
{
    return windowsMatching(QLatin1Char('^') + title + QLatin1Char('$'));
}

// Numbers of a window's or the root's property, as xprop gives them.
QList<int> propertyNumbers(const QStringList &target, const QString &name)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), target + QStringList{name});
    if (!xprop.waitForFinished(10000))
        return {};
    const QString text = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<int> numbers;
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {};
    for (const QString &part : text.mid(equals + 1).split(QLatin1Char(',')))
        numbers.append(part.trimmed().toInt());
    return numbers;
}

// The window's frame on the root: its own area as xdotool gives it, and the
// window manager's frame extents around it.
QRect frameOf(const QString &window)
{
    QProcess geometry;
    geometry.start(QStringLiteral("xdotool"),
                   {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    if (!geometry.waitForFinished(10000))
        return {};
    QHash<QString, int> values;
    for (const QString &line : QString::fromLatin1(geometry.readAllStandardOutput())
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        values.insert(line.section(QLatin1Char('='), 0, 0),
                      line.section(QLatin1Char('='), 1).toInt());
    const QList<int> extents =
        propertyNumbers({QStringLiteral("-id"), window}, QStringLiteral("_NET_FRAME_EXTENTS"));
    if (extents.size() != 4)
        return {};
    // Left, right, top, bottom.
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                 values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")))
        .marginsAdded(QMargins(extents.at(0), extents.at(2), extents.at(1), extents.at(3)));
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
    QTest::newRow("version, OK by its shortcut") << QStringList{"--version"} << "alt+o";
    QTest::newRow("unknown option") << QStringList{"--nosuch"} << "Escape";
    QTest::newRow("port out of range") << QStringList{"-p", "65536"} << "Escape";
}

void TestHelpAbout::aboutBoxThenEnd()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, key);
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing (scripts/install-deps.sh installs it)");

    TestProcess mox;
    mox.setProcessChannelMode(QProcess::ForwardedChannels);
    // Its own instance: the box must come from this start, not another's.
    mox.start(QStringLiteral(MOX_PROGRAM), arguments + QStringList{QStringLiteral("-n")});
    QVERIFY(mox.waitForStarted(30000));
    const QString title = QStringLiteral("Ostrand Desktop Client - About");
    QStringList boxes;
    QVERIFY(waitUntil(
        [&] {
            boxes = windowsNamed(title);
            return !boxes.isEmpty() || mox.state() == QProcess::NotRunning;
        },
        60000));
    QCOMPARE(mox.state(), QProcess::Running);
    QCOMPARE(boxes.size(), 1);

    // The screen is 1024 x 768; the window manager keeps margins at its edges.
    const QList<int> workArea =
        propertyNumbers({QStringLiteral("-root")}, QStringLiteral("_NET_WORKAREA"));
    QVERIFY(workArea.size() >= 4);
    const QRect available(workArea.at(0), workArea.at(1), workArea.at(2), workArea.at(3));
    QVERIFY(QRect(0, 0, 1024, 768).contains(available));
    QRect frame;
    // Ends with the last frame read, inside or not; the check says.
    (void)waitUntil(
        [&] {
            frame = frameOf(boxes.first());
            return available.contains(frame);
        },
        10000);
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                       .arg(frame.x())
                                                       .arg(frame.y())
                                                       .arg(frame.width())
                                                       .arg(frame.height())));

    QVERIFY(pressKey(boxes.first(), key));
    QVERIFY(mox.waitForFinished(30000));
    QCOMPARE(mox.exitStatus(), QProcess::NormalExit);
    QCOMPARE(mox.exitCode(), 255);
}

// While a start shows only its about box, a later start (of the same user,
// without -n) must not hand its command to it, which would end with the box
// and do nothing: the later one runs on its own and shows its window.
void TestHelpAbout::laterStartIsNotHandedToTheBox_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("help") << QStringList{"-h"};
    QTest::newRow("unknown option") << QStringList{"--nosuch"};
    QTest::newRow("port out of range") << QStringList{"-p", "70000"};
}

void TestHelpAbout::laterStartIsNotHandedToTheBox()
{
    QFETCH(QStringList, arguments);
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing (scripts/install-deps.sh installs it)");

    TestProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(QStringLiteral(MOX_PROGRAM), arguments);
    QVERIFY(first.waitForStarted(30000));
    QStringList boxes;
    QVERIFY(waitUntil(
        [&] {
            boxes = windowsNamed(QStringLiteral("Ostrand Desktop Client - About"));
            return !boxes.isEmpty() || first.state() == QProcess::NotRunning;
        },
        60000));
    QCOMPARE(first.state(), QProcess::Running);

    TestProcess later;
    later.setProcessChannelMode(QProcess::ForwardedChannels);
    later.start(QStringLiteral(MOX_PROGRAM), {QStringLiteral("-A"), QStringLiteral("0")});
    QVERIFY(later.waitForStarted(30000));
    QStringList windows;
    QVERIFY(waitUntil(
        [&] {
            windows = windowsMatching(QStringLiteral("^Ostrand Desktop Client - port: "));
            return !windows.isEmpty() || later.state() == QProcess::NotRunning;
        },
        60000));
    QCOMPARE(later.state(), QProcess::Running);
    QCOMPARE(windows.size(), 1);

    // The box ends its own start alone. The later window may still take
    // the focus from the box as the window manager maps it: the key goes
    // again until the box's start has ended.
    QVERIFY(waitUntil(
        [&] {
            if (first.state() == QProcess::NotRunning)
                return true;
            pressKey(boxes.first(), QStringLiteral("Escape"));
            return first.waitForFinished(5000);
        },
        60000));
    QCOMPARE(first.exitCode(), 255);
    QCOMPARE(later.state(), QProcess::Running);
    later.terminate();
    QVERIFY(later.waitForFinished(30000));
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
}

MOX_ISOLATED_GUILESS_MAIN(TestHelpAbout)
#include "tst_helpabout.moc"

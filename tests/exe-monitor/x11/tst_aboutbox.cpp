// The about box fits the screen it opens on, on a real window manager: its
// texts wrap, it is at most as large as the available area, frame and all,
// also when the report viewer's version comes after it is shown, and its
// button takes a real mouse click.
#include "../../common/isolatedhome.h"
#include "config/configurationmanager.h"
#include "connection/plvmanager.h"
#include "exe-monitor/aboutbox.h"
#include "exe-monitor/monitor.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void fitsTheScreen_data();
    void fitsTheScreen();
    void maskedArguments_data();
    void maskedArguments();
    void supportText_data();
    void supportText();
    void viewerVersionIsText();

private:
    QTemporaryDir m_Dir;
};

namespace {

// A viewer program that prints the given text as its version.
QString viewerPrinting(const QString &folder, const QString &name, const QByteArray &text)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return QString();
    script.write("#!/bin/sh\ncat <<'END'\n" + text + "\nEND\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

void TestAboutBox::fitsTheScreen_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("versionStart");
    QTest::addColumn<bool>("scrollsAcross");

    const QString folder = m_Dir.path();
    QTest::newRow("no viewer") << folder + QStringLiteral("/no-such-viewer") << QString() << false;
    QTest::newRow("the viewer's version")
        << QStringLiteral(QUILLET_PATH)
        << QStringLiteral("Report viewer: quillet 5.01.01 build-202504081202\n") << false;
    const QByteArray word(10000, 'W');
    QTest::newRow("10,000 characters without a blank")
        << viewerPrinting(folder, QStringLiteral("word"), word)
        << QStringLiteral("Report viewer: WWWW") << true;
    QByteArray lines;
    for (int i = 0; i < 400; ++i)
        lines += "line " + QByteArray::number(i) + " of a very talkative report viewer\n";
    QTest::newRow("400 lines") << viewerPrinting(folder, QStringLiteral("lines"), lines)
                               << QStringLiteral("Report viewer: line 0 of") << false;
}

void TestAboutBox::fitsTheScreen()
{
    QFETCH(QString, viewer);
    QFETCH(QString, versionStart);
    QFETCH(bool, scrollsAcross);
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing (scripts/install-deps.sh installs it)");
    QVERIFY(!viewer.isEmpty());
    // Each row asks its own viewer: the version is kept once known.
    delete PLVManager::instance();
    qputenv("KMV_PLV_PATH", QFile::encodeName(viewer));

    AboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The frame is known once the window manager has taken the window.
    QTRY_VERIFY(box.frameGeometry() != box.geometry());
    const auto labels = box.findChildren<QLabel *>();
    QCOMPARE(labels.size(), 2);
    QLabel *version = labels.at(1);
    if (!versionStart.isEmpty())
        QTRY_VERIFY2(version->text().startsWith(versionStart), qPrintable(version->text()));

    const QRect area = box.screen()->availableGeometry();
    QCOMPARE(box.screen()->geometry().size(), QSize(1024, 768));
    QTRY_VERIFY2(area.contains(box.frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4 in %5,%6 %7x%8")
                                .arg(box.frameGeometry().x())
                                .arg(box.frameGeometry().y())
                                .arg(box.frameGeometry().width())
                                .arg(box.frameGeometry().height())
                                .arg(area.x())
                                .arg(area.y())
                                .arg(area.width())
                                .arg(area.height())));

    // The system information wraps inside the box; only a word wider than
    // the screen scrolls across.
    auto *textArea = box.findChild<QScrollArea *>();
    QVERIFY(textArea);
    QTRY_COMPARE(textArea->horizontalScrollBar()->isVisible(), scrollsAcross);
    if (!scrollsAcross)
        QVERIFY(labels.at(0)->width() <= textArea->viewport()->width());
    QVERIFY(labels.at(0)->text().contains(QStringLiteral("VirtualDesktop")));

    auto *buttons = box.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    QVERIFY(ok && ok->isVisible());
    const QRect button(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    QVERIFY(area.contains(button));
    QVERIFY(box.geometry().contains(button));

    // A real click through the window system closes the box.
    const QPoint centre = button.center();
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                               {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                QString::number(centre.x()), QString::number(centre.y()),
                                QStringLiteral("click"), QStringLiteral("1")}),
             0);
    QTRY_VERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Accepted));
}

void TestAboutBox::maskedArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("masked");
    QTest::newRow("separate") << QStringList{"mox", "-P", "secret", "-n"}
                              << QStringList{"mox", "-P", "********", "-n"};
    QTest::newRow("joined") << QStringList{"mox", "-Psecret"} << QStringList{"mox", "-P********"};
    QTest::newRow("grouped") << QStringList{"mox", "-nP", "secret"}
                             << QStringList{"mox", "-nP", "********"};
    QTest::newRow("long") << QStringList{"mox", "--Password", "secret", "-p", "6400"}
                          << QStringList{"mox", "--Password", "********", "-p", "6400"};
    QTest::newRow("long joined") << QStringList{"mox", "--Password=secret"}
                                 << QStringList{"mox", "--Password=********"};
    QTest::newRow("port only") << QStringList{"mox", "-p", "6400"}
                               << QStringList{"mox", "-p", "6400"};
}

void TestAboutBox::maskedArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, masked);
    QCOMPARE(AboutBox::maskedArguments(arguments), masked);
}

void TestAboutBox::supportText_data()
{
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("debug");
    QTest::newRow("user") << false << false;
    QTest::newRow("admin") << true << false;
    QTest::newRow("debug") << false << true;
    QTest::newRow("admin and debug") << true << true;
}

// Read back from the X server's clipboard.
void TestAboutBox::supportText()
{
    QFETCH(bool, admin);
    QFETCH(bool, debug);
    Monitor &monitor = Monitor::instance();
    monitor.setAdmin(admin);
    monitor.setDebug(debug);
    ConfigurationManager::instance().setMonitorValue("proxyURL", "http://joe:secret@proxy:3128");
    AboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto *support = box.findChild<QPushButton *>("m_SupportPushButton");
    QVERIFY(support);
    QCOMPARE(support->text(), QStringLiteral("&Copy to clipboard"));
    QGuiApplication::clipboard()->clear();
    support->click();
    QString text;
    QTRY_VERIFY(!(text = QGuiApplication::clipboard()->text()).isEmpty());
    QStringList markers;
    for (const QString &line : text.split('\n')) {
        if (line.startsWith("## ")) {
            QCOMPARE(line.size(), 90);
            QVERIFY(line.endsWith('#'));
            markers.append(line.mid(3).section(" #", 0, 0));
        }
    }
    QStringList expected{"VERSION START",    "VERSION END",          "COMMAND LINE START",
                         "COMMAND LINE END", "OS INFORMATION START", "OS INFORMATION END"};
    if (admin && debug)
        expected += {"CONFIG.XML START", "CONFIG.XML END", "HOSTS.XML START", "HOSTS.XML END"};
    QCOMPARE(markers, expected);
    QVERIFY(text.startsWith("\n## VERSION START "));
    QVERIFY(text.contains("Protocol version:102\nInterface version:110\nConfig version:2\n"));
    QVERIFY(text.contains("Application file path = \"" + QCoreApplication::applicationFilePath()));
    QVERIFY(!text.contains("secret"));
    if (admin && debug)
        QVERIFY(text.contains("http://joe:********@proxy:3128"));
    monitor.setAdmin(false);
    monitor.setDebug(false);
}

void TestAboutBox::viewerVersionIsText()
{
    AboutBox box;
    QMetaObject::invokeMethod(&box, "viewerVersionChanged",
                              Q_ARG(QString, "<b>3.0</b>\n   <i>x</i>"));
    QLabel *viewer = nullptr;
    for (QLabel *label : box.findChildren<QLabel *>()) {
        if (label->text().contains("3.0"))
            viewer = label;
    }
    QVERIFY(viewer);
    QCOMPARE(viewer->textFormat(), Qt::PlainText);
    QVERIFY(viewer->text().contains("<b>3.0</b>"));
    QVERIFY(box.text().contains("<i>x</i>"));
}

MOX_ISOLATED_TEST_MAIN(TestAboutBox, QApplication)
#include "tst_aboutbox.moc"

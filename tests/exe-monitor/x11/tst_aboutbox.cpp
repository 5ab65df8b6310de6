// The about box on a real window manager: its form (tabs, browsers, logo,
// buttons) as laid out on screen, the client's and the real report viewer's
// versions, the usage text built once, the button styles, the version text
// conversion, and the support text read back from the X server's clipboard.
#include "../../common/isolatedhome.h"
#include "config/configurationmanager.h"
#include "connection/plvmanager.h"
#include "exe-monitor/aboutbox.h"
#include "exe-monitor/monitor.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTranslator>
#include <QtTest>

class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void onScreen_data();
    void onScreen();
    void clientVersion();
    void usageBuiltOnce();
    void versionHtml_data();
    void versionHtml();
    void viewerVersionIsText();
    void buttonStyles_data();
    void buttonStyles();
    void maskedArguments_data();
    void maskedArguments();
    void supportText_data();
    void supportText();
    void screenshots();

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

void useViewer(const QString &program)
{
    // The version is kept once known: each viewer needs a manager of its own.
    delete PLVManager::instance();
    qputenv("KMV_PLV_PATH", QFile::encodeName(program));
}

void setDialogsButtonsStyle(int style)
{
    ConfigurationManager::instance().setMonitorValue("dialogsButtonsStyle", style);
    Monitor::instance().loadOptions();
}

// Everything the usage text of another language would say.
class ShoutingTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "AboutBox") != 0)
            return QString();
        return QString::fromLatin1(sourceText).toUpper();
    }
    bool isEmpty() const override { return false; }
};

QRect inBox(const QWidget *widget, const QWidget *box)
{
    return QRect(widget->mapTo(box, QPoint(0, 0)), widget->size());
}

} // namespace

void TestAboutBox::initTestCase()
{
    QVERIFY(m_Dir.isValid());
    useViewer(QStringLiteral(QUILLET_PATH));
}

// The widget tree, object names and fixed properties of the form.
void TestAboutBox::form()
{
    AboutBox box;
    QCOMPARE(box.objectName(), QStringLiteral("AboutBox"));
    QCOMPARE(box.size(), QSize(642, 376));
    QCOMPARE(box.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(box.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(box.windowTitle(), QStringLiteral("Ostrand Desktop Client - About"));
    QCOMPARE(box.verticalLayout->spacing(), 0);
    QCOMPARE(box.verticalLayout->contentsMargins(), QMargins());

    QCOMPARE(box.m_Logo->minimumSize(), QSize(160, 315));
    QCOMPARE(box.m_Logo->maximumSize(), QSize(160, 315));
    QVERIFY(!box.m_Logo->pixmap().isNull());
    QVERIFY(!box.m_Logo->hasScaledContents());
    QVERIFY(box.m_Logo->text().isEmpty());

    QTabWidget *tabs = box.m_TabWidget;
    QCOMPARE(tabs->minimumSize(), QSize(480, 316));
    QCOMPARE(tabs->maximumHeight(), 316);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->count(), 3);
    const QStringList tabTexts{"&Information", "&Report Viewer", "&Usage"};
    const QStringList names{"Information", "Report Viewer", "Usage"};
    QWidget *pages[] = {box.m_InformationTab, box.m_QuilletTab, box.m_UsageTab};
    QTextBrowser *browsers[] = {box.m_MOXVersion, box.m_PLVVersion, box.textBrowser};
    const char *areas[] = {"scrollArea_2", "scrollArea_3", "scrollArea"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(tabs->widget(i), pages[i]);
        QCOMPARE(tabs->tabText(i), tabTexts.at(i));
        QCOMPARE(pages[i]->accessibleName(), names.at(i));
        QCOMPARE(pages[i]->accessibleDescription(), names.at(i));
        // Each browser sits in a resizable scroll area of its tab.
        auto *area = pages[i]->findChild<QScrollArea *>(QLatin1String(areas[i]));
        QVERIFY2(area, areas[i]);
        QVERIFY(area->widgetResizable());
        QCOMPARE(browsers[i]->parentWidget(), area->widget());
    }
    QVERIFY(box.line);
    QCOMPARE(box.line->frameShape(), QFrame::HLine);
    QCOMPARE(box.scrollArea->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(box.scrollArea->minimumSize(), QSize(315, 0));
    QCOMPARE(box.textBrowser->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(box.textBrowser->lineWrapMode(), QTextEdit::WidgetWidth);

    QPushButton *support = box.m_SupportPushButton;
    QCOMPARE(support->text(), QStringLiteral("&Copy to clipboard"));
    QCOMPARE(support->toolTip(), QStringLiteral("Copy support information to clipboard"));
    QCOMPARE(support->statusTip(), QStringLiteral("Copy support information to clipboard"));
    QCOMPARE(support->accessibleName(), QStringLiteral("Copy"));
    QPushButton *ok = box.m_OKPushButton;
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    QCOMPARE(ok->toolTip(), QStringLiteral("OK"));
    QCOMPARE(ok->statusTip(), QStringLiteral("Close AboutBox"));
    QCOMPARE(ok->accessibleDescription(), QStringLiteral("Close AboutBox"));
    for (QPushButton *button : {support, ok}) {
        QVERIFY(button->isFlat());
        QCOMPARE(button->iconSize(), QSize(24, 24));
        QVERIFY(!button->icon().isNull());
    }
    // Connected by name: OK closes the box.
    ok->click();
    QCOMPARE(box.result(), int(QDialog::Accepted));
}

void TestAboutBox::onScreen_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("versionStart");

    const QString folder = m_Dir.path();
    QTest::newRow("no viewer") << folder + QStringLiteral("/no-such-viewer") << QString();
    QTest::newRow("the real viewer")
        << QStringLiteral(QUILLET_PATH) << QStringLiteral("quillet 5.01.01 build-202504081202");
    QTest::newRow("10,000 characters without a blank")
        << viewerPrinting(folder, QStringLiteral("word"), QByteArray(10000, 'W'))
        << QStringLiteral("WWWW");
    QByteArray lines;
    for (int i = 0; i < 400; ++i)
        lines += "line " + QByteArray::number(i) + " of a very talkative report viewer\n";
    QTest::newRow("400 lines") << viewerPrinting(folder, QStringLiteral("lines"), lines)
                               << QStringLiteral("line 0 of");
}

// Laid out by the window manager: the logo beside the tabs, the buttons
// below them, the box inside the screen whatever the viewer prints (its
// browser scrolls), and OK closing it on a real click.
void TestAboutBox::onScreen()
{
    QFETCH(QString, viewer);
    QFETCH(QString, versionStart);
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing (scripts/install-deps.sh installs it)");
    QVERIFY(!viewer.isEmpty());
    useViewer(viewer);

    AboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The frame is known once the window manager has taken the window,
    // which takes a while on a loaded machine.
    QTRY_VERIFY_WITH_TIMEOUT(box.frameGeometry() != box.geometry(), 30000);
    if (!versionStart.isEmpty())
        QTRY_VERIFY2(box.m_PLVVersion->toPlainText().startsWith(versionStart),
                     qPrintable(box.m_PLVVersion->toPlainText().left(200)));

    const QRect area = box.screen()->availableGeometry();
    QCOMPARE(box.screen()->geometry().size(), QSize(1024, 768));
    QTRY_VERIFY(area.contains(box.frameGeometry()));
    QCOMPARE(box.size(), QSize(642, 376));

    const QRect logo = inBox(box.m_Logo, &box);
    const QRect tabs = inBox(box.m_TabWidget, &box);
    const QRect support = inBox(box.m_SupportPushButton, &box);
    const QRect ok = inBox(box.m_OKPushButton, &box);
    QCOMPARE(logo.topLeft(), QPoint(0, 0));
    QCOMPARE(logo.size(), QSize(160, 315));
    QCOMPARE(tabs.left(), logo.right() + 1);
    QCOMPARE(tabs.right(), box.width() - 1);
    QCOMPARE(tabs.height(), 316);
    QVERIFY(support.top() > tabs.bottom());
    QVERIFY(ok.left() > support.right());
    QCOMPARE(support.center().y(), ok.center().y());
    QVERIFY(box.rect().contains(ok));
    // The buttons stand in the middle of the row.
    const int leftGap = support.left();
    const int rightGap = box.width() - 1 - ok.right();
    QVERIFY2(qAbs(leftGap - rightGap) <= 2,
             qPrintable(QString("%1 %2").arg(leftGap).arg(rightGap)));

    // What the viewer says scrolls inside its browser; the box keeps its size.
    box.m_TabWidget->setCurrentWidget(box.m_QuilletTab);
    QVERIFY(box.m_PLVVersion->isVisible());
    if (versionStart.startsWith(QLatin1String("line")))
        QTRY_VERIFY(box.m_PLVVersion->verticalScrollBar()->maximum() > 0);
    QCOMPARE(box.size(), QSize(642, 376));

    const QPoint centre = box.m_OKPushButton->mapToGlobal(box.m_OKPushButton->rect().center());
    // A synchronous move waits for the pointer to leave where it stands: on
    // the spot already (the box of the row before stood here too) it would
    // wait out xdotool's whole 15 s.
    QStringList click{QStringLiteral("click"), QStringLiteral("1")};
    if (QCursor::pos() != centre)
        click = QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync"),
                            QString::number(centre.x()), QString::number(centre.y())} +
                click;
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), click), 0);
    QTRY_VERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Accepted));
    useViewer(QStringLiteral(QUILLET_PATH));
}

void TestAboutBox::clientVersion()
{
    const QString expected = QStringLiteral("Ostrand Desktop Client\n"
                                            "Version 5.01.01 build-202504081202\n"
                                            "Target w64v142\n"
                                            "Qt Version ") +
                             QLatin1String(QT_VERSION_STR) + QStringLiteral("\n\n");
    QCOMPARE(AboutBox::clientVersionText(), expected);
    AboutBox box;
    QVERIFY(box.m_MOXVersion->toPlainText().startsWith(expected.trimmed()));
    QVERIFY(box.m_MOXVersion->toHtml().contains(QLatin1String("Qt Version")));
}

// The usage text is translated once, for the first box of the process; the
// title follows the language of each box.
void TestAboutBox::usageBuiltOnce()
{
    QString usage;
    {
        AboutBox first;
        usage = first.textBrowser->toPlainText();
    }
    QVERIFY(usage.startsWith(QLatin1String("Usage: MOX [options]\n\n-p, --port {port number}\n"
                                           "Specifies the port.")));
    QVERIFY(
        usage.contains(QLatin1String("-M, --Minimized\nStarts Ostrand Desktop Client minimized.")));
    QVERIFY(usage.contains(QLatin1String("Please refer to the documentation for more details.")));
    ShoutingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    AboutBox second;
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(second.textBrowser->toPlainText(), usage);
    QCOMPARE(second.windowTitle(), QStringLiteral("Ostrand Desktop Client - ABOUT"));
    QCOMPARE(second.m_OKPushButton->text(), QStringLiteral("&OK"));
}

void TestAboutBox::versionHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::newRow("one line") << "quillet 5.01"
                              << "<code>quillet 5.01</code>";
    QTest::newRow("indented second line") << "quillet\n   plarn 5.01"
                                          << "<code>quillet<br>&nbsp;&nbsp;&nbsp;plarn 5.01</code>";
    QTest::newRow("indented first line") << "   quillet\nx  y"
                                         << "<code>   quillet<br>x  y</code>";
    QTest::newRow("one blank, then a tab") << "a\n \tb"
                                           << "<code>a<br>&nbsp;\tb</code>";
    QTest::newRow("markup") << "<b>3.0</b> & <i>x</i>"
                            << "<code>&lt;b&gt;3.0&lt;/b&gt; &amp; &lt;i&gt;x&lt;/i&gt;</code>";
    QTest::newRow("empty") << ""
                           << "<code></code>";
}

void TestAboutBox::versionHtml()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QCOMPARE(AboutBox::versionHtml(text), html);
}

// A viewer version holding markup shows as the viewer printed it, blanks
// that begin a line as non-breaking spaces.
void TestAboutBox::viewerVersionIsText()
{
    AboutBox box;
    box.setPLVVersion(QStringLiteral("<b>3.0</b>\n   <i>x</i>"));
    const QString raw = box.m_PLVVersion->document()->toRawText();
    QVERIFY2(raw.contains(QStringLiteral("<b>3.0</b>")), qPrintable(raw));
    QVERIFY2(raw.contains(QString(3, QChar::Nbsp) + QStringLiteral("<i>x</i>")), qPrintable(raw));
    QVERIFY(!box.m_PLVVersion->toHtml().contains(QLatin1String("font-weight:700")));
    QVERIFY(box.supportText().contains(QStringLiteral("<b>3.0</b>\n   <i>x</i>")));
}

void TestAboutBox::buttonStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<QSize>("iconSize");
    QTest::addColumn<bool>("icon");
    QTest::newRow("0, none") << 0 << false << QSize(24, 24) << false;
    QTest::newRow("1, with icons") << 1 << false << QSize(20, 20) << true;
    QTest::newRow("2, flat, with icons") << 2 << true << QSize(24, 24) << true;
    QTest::newRow("9, out of range") << 9 << false << QSize(24, 24) << false;
}

void TestAboutBox::buttonStyles()
{
    QFETCH(int, style);
    QFETCH(bool, flat);
    QFETCH(QSize, iconSize);
    QFETCH(bool, icon);
    setDialogsButtonsStyle(style);
    AboutBox box;
    setDialogsButtonsStyle(2);
    for (QPushButton *button : {box.m_SupportPushButton, box.m_OKPushButton}) {
        QCOMPARE(button->isFlat(), flat);
        QCOMPARE(button->iconSize(), iconSize);
        QCOMPARE(!button->icon().isNull(), icon);
        QVERIFY(!button->text().isEmpty());
    }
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

// Read back from the X server's clipboard, with the real viewer's version.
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
    QTRY_VERIFY(box.m_PLVVersion->toPlainText().startsWith(QLatin1String("quillet ")));
    QGuiApplication::clipboard()->clear();
    box.m_SupportPushButton->click();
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
    QVERIFY(text.contains("\n\nOstrand Desktop Client\nVersion 5.01.01 build-202504081202\n"));
    QVERIFY(text.contains("\nquillet 5.01.01 build-202504081202"));
    QVERIFY(text.contains("Protocol version:102\nInterface version:110\nConfig version:2\n"));
    QVERIFY(text.contains("Application file path = \"" + QCoreApplication::applicationFilePath()));
    QVERIFY(text.contains(Monitor::instance().systemInformation()));
    // The password itself: the word alone may be in a folder's name.
    QVERIFY(!text.contains(":secret@"));
    if (admin && debug)
        QVERIFY(text.contains("http://joe:********@proxy:3128"));
    monitor.setAdmin(false);
    monitor.setDebug(false);
}

// Each tab as the window manager shows it, for a look.
void TestAboutBox::screenshots()
{
    const QString folder = qEnvironmentVariable("MOX_SHOT_DIR");
    if (folder.isEmpty())
        QSKIP("MOX_SHOT_DIR names no folder");
    AboutBox box;
    box.move(40, 40);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTRY_VERIFY(!box.m_PLVVersion->toPlainText().isEmpty());
    const char *names[] = {"information", "viewer", "usage"};
    for (int i = 0; i < 3; ++i) {
        box.m_TabWidget->setCurrentIndex(i);
        QTest::qWait(300);
        QProcess::execute("import", {"-window", "root", folder + "/about-" + names[i] + ".png"});
    }
}

MOX_ISOLATED_TEST_MAIN(TestAboutBox, QApplication)
#include "tst_aboutbox.moc"

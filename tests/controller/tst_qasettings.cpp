// The "qa" calls of the settings store, the stored passwords and the client
// information through the runtime stand-in: the store is the real settings
// file of the test's own home, read back after each call; the transfer
// counts come from a real transfer; an Omnivue colour key reaches a real page.
#include "../common/waituntil.h"
#include "../common/webenginemain.h"
#include "../view/pagescript.h"
#include "common/datafolders.h"
#include "config/passwordstore.h"
#include "config/settingsmanager.h"
#include "controller/cfeovaui.h"
#include "controller/filetransferrequest.h"
#include "controller/frontcallhost.h"
#include "controller/krtfiletransfermanager.h"
#include "controller/qa.h"
#include "controller/qaeventplayer.h"
#include "exe-monitor/startup.h"
#include "qaapp.h"
#include "view/widget/ovwebengineview.h"
#include "view/widget/wwebengineprofile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray formTree =
    "om 1 {{an 0 UserInterface 0 {{name \"qaset\"}{runtimeStatus \"interactive\"}} "
    "{{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {{width \"20\"}{height \"3\"}} {"
    "{FormField 5 {{name \"f.a\"}{colName \"a\"}{active \"1\"}{dialogType \"Input\"}"
    "{value \"a\"}} {{Edit 6 {{posX \"0\"}{posY \"0\"}{width \"10\"}{gridWidth \"10\"}} {}}}}"
    "{Button 4 {{name \"go\"}{text \"Go\"}{posX \"0\"}{posY \"1\"}{gridWidth \"8\"}} {}}"
    "}}}}}}}}}\n";

// The reply texts, as the front-call protocol writes them.
// The settings call's answer: the flag first, then the text.
QByteArray settingsReply(int flag, const QByteArray &text)
{
    return qaReply({qaInteger(2, flag), qaString(1, text)});
}

QList<Param> strings(const QStringList &values)
{
    QList<Param> params;
    for (const QString &value : values)
        params.append(str(value));
    return params;
}

QString storeFile()
{
    return SettingsManager::instance().fileName();
}

// The settings file as it lies on disk.
QByteArray fileText()
{
    SettingsManager::instance().sync();
    QFile file(storeFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file read by a store of its own, not the client's.
QVariant fileValue(const QString &key)
{
    SettingsManager::instance().sync();
    const QSettings reader(storeFile(), QSettings::IniFormat);
    return reader.value(key);
}

void storeDirectly(const QString &key, const QVariant &value)
{
    SettingsManager::instance().QSettings::setValue(key, value);
    SettingsManager::instance().sync();
}

// The Monitor's side as the calls see it.
class TestFrontCallHost : public FrontCallHost
{
public:
    TestFrontCallHost() { FrontCallHost::install(this); }
    ~TestFrontCallHost() override { FrontCallHost::install(nullptr); }
    QString language() const override { return lang; }
    QStringList terminalShortcutNames() const override { return terminals; }

    QString lang = QStringLiteral("en_US");
    QStringList terminals;
};

// Takes the answers of file requests, as the image factory does.
class Requester : public QObject
{
    Q_OBJECT

public:
    QList<QByteArray> received;
    int errors = 0;

public slots:
    void on_FileReceived(FileTransferRequest *, const QByteArray &data) { received.append(data); }
    void on_FileError(FileTransferRequest *) { ++errors; }
};

} // namespace

class TestQASettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void settingsCalls_data();
    void settingsCalls();
    void passwordKeysRefused_data();
    void passwordKeysRefused();
    void ancestorRemovalKeepsPasswords();
    void ignoreSettings();
    void wipes();
    void wrongCounts_data();
    void wrongCounts();

    void information_data();
    void information();
    void informationOfWidgetsAndWindows();
    void transferCountsDuringATransfer();
    void omnivueColorKeyParametersReachThePage();

private:
    QAApp *startApp();

    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<QAApp> m_app;
    TestFrontCallHost m_frontCallHost;
    QTemporaryDir m_files;
};

void TestQASettings::initTestCase()
{
    CFEAui::install();
    CFEOVAui::install();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    // The store is the real file of this test's own home.
    QVERIFY2(storeFile().startsWith(QFileInfo(QDir::homePath()).path() + QLatin1Char('/')),
             qPrintable(storeFile()));
    QVERIFY(SettingsManager::instance().isWritable());
    QVERIFY(m_files.isValid());
}

void TestQASettings::init()
{
    m_host = std::make_unique<RecordingHost>();
    m_listener = std::make_unique<Listener>();
    QVERIFY(m_listener->listen(QHostAddress::LocalHost, 0));
    m_host->port = m_listener->serverPort();
}

void TestQASettings::cleanup()
{
    m_app.reset();
    m_listener.reset();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    m_host.reset();
    SettingsManager::instance().setSettingsDisabled(false);
    SettingsManager::instance().clear();
    SettingsManager::instance().sync();
}

// The button is on screen once its window is shown.
static bool shown(QAApp &app)
{
    return waitUntil(
        [&app] {
            const NodePointer button = app.view() ? app.view()->nodeById(4) : NodePointer();
            return button && button->widget() && button->widget()->isVisible();
        },
        10000);
}

QAApp *TestQASettings::startApp()
{
    m_app = std::make_unique<QAApp>(m_listener->serverPort(), QStringLiteral("qaset"), formTree, 4);
    return m_app->fe && shown(*m_app) ? m_app.get() : nullptr;
}

void TestQASettings::settingsCalls_data()
{
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QByteArray>("expected");
    // Store keys set before the call, "key=value" each.
    QTest::addColumn<QStringList>("before");
    // A line the file holds afterwards; "!" in front: a text it lacks.
    QTest::addColumn<QStringList>("fileLines");

    const QStringList none;
    QTest::newRow("write_string") << QStringList{"write_string", "qa/k", "v"}
                                  << settingsReply(1, "") << none << QStringList{"[qa]", "k=v"};
    QTest::newRow("read_string") << QStringList{"read_string", "qa/k", "d"} << settingsReply(1, "v")
                                 << QStringList{"qa/k=v"} << none;
    QTest::newRow("read_string missing")
        << QStringList{"read_string", "qa/none", "d"} << settingsReply(0, "d") << none << none;
    QTest::newRow("read_int missing")
        << QStringList{"read_int", "qa/none", "42"} << settingsReply(0, "42") << none << none;
    QTest::newRow("read_int default not a number")
        << QStringList{"read_int", "qa/none", "x"} << settingsReply(0, "0") << none << none;
    QTest::newRow("write_int") << QStringList{"write_int", "qa/n", "12"} << settingsReply(1, "")
                               << none << QStringList{"[qa]", "n=12"};
    QTest::newRow("read_int") << QStringList{"read_int", "qa/n", "0"} << settingsReply(1, "7")
                              << QStringList{"qa/n=7"} << none;
    QTest::newRow("remove_key") << QStringList{"remove_key", "qa/k"} << settingsReply(0, "")
                                << QStringList{"qa/k=v", "qa/l=w"} << QStringList{"!k=v", "l=w"};
    QTest::newRow("flush") << QStringList{"flush"} << settingsReply(0, "") << none << none;
    QTest::newRow("other write word") << QStringList{"write_float", "qa/z", "1"}
                                      << settingsReply(0, "") << none << QStringList{"!z="};
    QTest::newRow("other read word") << QStringList{"read_float", "qa/k", "d"}
                                     << settingsReply(0, "") << QStringList{"qa/k=v"} << none;
    QTest::newRow("other word") << QStringList{"hello"} << settingsReply(0, "") << none << none;
    QTest::newRow("extra slashes") << QStringList{"write_string", "//qa//k/", "v"}
                                   << settingsReply(1, "") << none << QStringList{"[qa]", "k=v"};

    // No key names the whole store: nothing is read, written or removed.
    for (const char *key : {"", "/", "//"}) {
        QTest::addRow("read \"%s\"", key) << QStringList{"read_string", key, "d"}
                                          << settingsReply(0, "d") << QStringList{"qa/k=v"} << none;
        QTest::addRow("write \"%s\"", key) << QStringList{"write_string", key, "v2"}
                                           << settingsReply(0, "") << none << QStringList{"!v2"};
        QTest::addRow("remove \"%s\"", key)
            << QStringList{"remove_key", key} << settingsReply(0, "") << QStringList{"qa/k=v"}
            << QStringList{"[qa]", "k=v"};
    }
}

void TestQASettings::settingsCalls()
{
    QFETCH(QStringList, params);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, before);
    QFETCH(QStringList, fileLines);
    QVERIFY(startApp());
    for (const QString &entry : before)
        storeDirectly(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    QCOMPARE(m_app->qa("settings", strings(params)), expected);
    const QByteArray text = fileText();
    const QList<QByteArray> lines = text.split('\n');
    for (const QString &line : fileLines) {
        if (line.startsWith(QLatin1Char('!')))
            QVERIFY2(!text.contains(line.mid(1).toUtf8()), text.constData());
        else
            QVERIFY2(lines.contains(line.toUtf8()), text.constData());
    }
}

// The Part's byte case, through the file.
static void bytesRoundTrip(QAApp &app)
{
    QCOMPARE(app.qa("settings", strings({"write_bytes", "qa/b", "41ff"})), settingsReply(1, ""));
    QCOMPARE(fileValue(QStringLiteral("qa/b")).toByteArray(), QByteArray("\x41\xff"));
    QCOMPARE(app.qa("settings", strings({"read_bytes", "qa/b", ""})), settingsReply(1, "41ff"));
}

void TestQASettings::passwordKeysRefused_data()
{
    QTest::addColumn<QString>("key");
    for (const char *key : {"Monitor/Passwords/x", "Monitor//Passwords/x", "/Monitor/Passwords/x",
                            "monitor/PASSWORDS/x", "//MONITOR///passwords//x//",
                            "Monitor\\Passwords\\x", "Monitor/Passwords", "Monitor/Passwords/"})
        QTest::newRow(key) << QString::fromLatin1(key);
}

// The stored passwords are only scrambled: no key under them is read,
// written or removed, in any case and with any separators.
void TestQASettings::passwordKeysRefused()
{
    QFETCH(QString, key);
    QVERIFY(startApp());
    bytesRoundTrip(*m_app);
    storeDirectly(QStringLiteral("Monitor/Passwords/x"), QStringLiteral("secret"));
    QVERIFY(PasswordStore::instance()->setPassword(QStringLiteral("u@host"), QStringLiteral("pw")));
    const QString entry = PasswordStore::entryKey(QStringLiteral("u@host"));
    const QVariant scrambled = fileValue(entry);
    QVERIFY(scrambled.isValid());

    for (const char *read : {"read_string", "read_int", "read_bytes"})
        QCOMPARE(m_app->qa("settings", strings({read, key, "7"})), settingsReply(0, "7"));
    for (const char *write : {"write_string", "write_int", "write_bytes"})
        QCOMPARE(m_app->qa("settings", strings({write, key, "41"})), settingsReply(0, ""));
    QCOMPARE(m_app->qa("settings", strings({"remove_key", key})), settingsReply(0, ""));

    QCOMPARE(fileValue(QStringLiteral("Monitor/Passwords/x")).toString(), QStringLiteral("secret"));
    QCOMPARE(fileValue(entry), scrambled);
    const QByteArray text = fileText();
    QVERIFY2(!text.contains("=41") && !text.contains("@ByteArray(A)"), text.constData());
    QCOMPARE(PasswordStore::instance()->password(QStringLiteral("u@host")), QStringLiteral("pw"));
}

// Removing a group that holds the stored passwords takes the rest of it.
void TestQASettings::ancestorRemovalKeepsPasswords()
{
    QVERIFY(startApp());
    storeDirectly(QStringLiteral("Monitor/Passwords/x"), QStringLiteral("secret"));
    storeDirectly(QStringLiteral("Monitor/other"), QStringLiteral("o"));
    storeDirectly(QStringLiteral("Monitor/deep/er"), QStringLiteral("e"));
    storeDirectly(QStringLiteral("Monitors/kept"), QStringLiteral("k"));
    QCOMPARE(m_app->qa("settings", strings({"remove_key", "Monitor"})), settingsReply(0, ""));
    QCOMPARE(fileValue(QStringLiteral("Monitor/Passwords/x")).toString(), QStringLiteral("secret"));
    QVERIFY(!fileValue(QStringLiteral("Monitor/other")).isValid());
    QVERIFY(!fileValue(QStringLiteral("Monitor/deep/er")).isValid());
    QCOMPARE(fileValue(QStringLiteral("Monitors/kept")).toString(), QStringLiteral("k"));
}

void TestQASettings::ignoreSettings()
{
    QVERIFY(startApp());
    QCOMPARE(m_app->qa("setignoresettings", {num(1)}), qaReply({qaInteger(0, 0)}));
    QCOMPARE(m_app->qa("setignoresettings", {num(1)}), qaReply({qaInteger(0, 1)}));
    QVERIFY(SettingsManager::instance().settingsDisabled());
    QCOMPARE(fileValue(QStringLiteral("Monitor/settingsDisabled")).toBool(), true);
    QCOMPARE(m_app->qa("setignoresettings", {num(0)}), qaReply({qaInteger(0, 1)}));
    QVERIFY(!SettingsManager::instance().settingsDisabled());
    QCOMPARE(fileValue(QStringLiteral("Monitor/settingsDisabled")).toBool(), false);
}

void TestQASettings::wipes()
{
    QVERIFY(startApp());
    PasswordStore *passwords = PasswordStore::instance();
    QVERIFY(passwords->setUserName(QStringLiteral("host"), QStringLiteral("u")));
    QVERIFY(passwords->setPassword(QStringLiteral("u@host"), QStringLiteral("pw")));
    storeDirectly(QStringLiteral("qa/k"), QStringLiteral("v"));
    QVERIFY(fileText().contains("[Monitor]"));

    // With a parameter nothing goes.
    QCOMPARE(m_app->qa("removeallpasswordsandusers", {num(1)}), statusReply(-3));
    QCOMPARE(passwords->password(QStringLiteral("u@host")), QStringLiteral("pw"));

    QCOMPARE(m_app->qa("removeallpasswordsandusers"), statusReply(0));
    QCOMPARE(passwords->password(QStringLiteral("u@host")), QString());
    QCOMPARE(passwords->userName(QStringLiteral("host")), QString());
    QVERIFY(SettingsManager::instance().storedPasswordKeys().isEmpty());
    QVERIFY(!fileText().contains("Passwords"));
    QCOMPARE(fileValue(QStringLiteral("qa/k")).toString(), QStringLiteral("v"));

    QCOMPARE(m_app->qa("removestoredsettings", {num(1)}), statusReply(-3));
    QCOMPARE(fileValue(QStringLiteral("qa/k")).toString(), QStringLiteral("v"));
    QCOMPARE(m_app->qa("removestoredsettings"), statusReply(0));
    QCOMPARE(fileText().trimmed(), QByteArray());
    QVERIFY(SettingsManager::instance().allKeys().isEmpty());
}

void TestQASettings::wrongCounts_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QStringList>("params");
    const auto row = [](const char *function, const QStringList &params) {
        QTest::addRow("%s %s", function, qPrintable(params.join(QLatin1Char(' '))))
            << QByteArray(function) << params;
    };
    row("setignoresettings", {});
    row("setignoresettings", {"1", "1"});
    row("removestoredsettings", {"1"});
    row("removeallpasswordsandusers", {"1"});
    row("settings", {});
    row("settings", {"remove_key"});
    row("settings", {"remove_key", "qa/k", "x"});
    row("settings", {"read_string", "qa/k"});
    row("settings", {"read_int", "qa/k", "1", "2"});
    row("settings", {"write_int", "qa/k"});
    row("settings", {"write_bytes", "qa/k", "41", "x"});
    row("settings", {"flush", "qa/k"});
    row("settings", {"hello", "qa/k"});
    row("setslowdownft", {});
    row("setslowdownft", {"1", "2"});
    row("playeventlist", {"{a}", "0"});
    row("playeventlist", {"{a}", "0", "0", "0"});
    row("getinformation", {});
    // The key alone, where the key needs its parameter.
    for (const char *key :
         {"localizedKey", "foreGroundColorValue", "backGroundColorValue", "colorValue",
          "alignmentValue", "orientationValue", "terminal", "cacheFileNameFT",
          "fileModificationTime", "fileSize", "MIMEforExtension"})
        row("getinformation", {key});
    for (const char *key : {"localizedKey", "foreGroundColorValue", "backGroundColorValue",
                            "colorValue", "orientationValue", "terminal", "cacheFileNameFT",
                            "fileModificationTime", "fileSize", "MIMEforExtension"})
        row("getinformation", {key, "a", "b"});
    row("getinformation", {"alignmentValue", "LEFT", "TOP", "x"});
    for (const char *key : {"defaultFontFamily", "defaultFont", "defaultFontSize"})
        row("getinformation", {key, "x"});
    for (const char *key : {"desktopAvailableWidth", "desktopAvailableHeight",
                            "desktopAvailableGeometry", "desktopIsVirtual"})
        row("getinformation", {key, "x", "y"});
}

void TestQASettings::wrongCounts()
{
    QFETCH(QByteArray, function);
    QFETCH(QStringList, params);
    QVERIFY(startApp());
    storeDirectly(QStringLiteral("qa/k"), QStringLiteral("v"));
    QCOMPARE(m_app->qa(function, strings(params)), statusReply(-3));
    // Nothing was done.
    QCOMPARE(fileValue(QStringLiteral("qa/k")).toString(), QStringLiteral("v"));
    QVERIFY(!SettingsManager::instance().settingsDisabled());
}

void TestQASettings::information_data()
{
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("expected");

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPalette palette = QApplication::palette();
    QFile sized(m_files.filePath(QStringLiteral("five.txt")));
    QVERIFY(sized.open(QIODevice::WriteOnly));
    sized.write("12345");
    sized.flush();
    QVERIFY(sized.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000),
                              QFileDevice::FileModificationTime));
    sized.close();

    const auto row = [](const QStringList &params, const QString &expected) {
        QTest::newRow(qPrintable(params.join(QLatin1Char(' ')))) << params << expected;
    };
    row({"alignmentValue", "RIGHT"}, "130");
    row({"alignmentValue", "CENTER", "TOP"}, "36");
    row({"alignmentValue", "LEFT", "BOTTOM"}, "65");
    row({"alignmentValue", "AUTO"}, "129");
    row({"alignmentValue", "other"}, "128");
    row({"orientationValue", "HORIZONTAL"}, "1");
    row({"orientationValue", "VERTICAL"}, "2");
    row({"qtVersionStr"}, "6.7.2");
    row({"qtVersion"}, "395010");
    row({"QtVersion"}, "");
    row({"no such key"}, "");
    row({"browserVersion"}, "0.0");
    row({"colorValue", "#102030"}, "#102030");
    row({"foreGroundColorValue", "black"}, "#000000");
    row({"backGroundColorValue", "black"}, "#c0c0c0");
    row({"localizedKey", "Ctrl+S"}, "Ctrl+S");
    row({"compression"}, "enabled");
    row({"encapsulation"}, "enabled");
    row({"controllerType"}, "VM");
    row({"filetransferVersion"}, "1");
    row({"omnivue"}, "0");
    row({"omnivueClient"}, "0");
    row({"OVwindowName"}, "");
    row({"rcPending"}, "0");
    row({"release_compiled"}, "1");
    row({"distributor"}, "KMV");
    row({"locale"}, "en_US");
    row({"is24HourFormat"}, "false");
    row({"terminal", "list"}, "s1|s2");
    row({"terminal", "count"}, "");
    row({"Copyright_NVRA_EXECUTABLE"}, "MOX");
    row({"Copyright_NVRA_ORIGINAL_FNAME"}, "mox.exe");
    row({"Copyright_NVRA_TRLTTY_EXECUTABLE"}, "TRLTTY");
    row({"Copyright_NVRA_TRLTTY_ORIGINAL_FNAME"}, "trltty.exe");
    row({"Copyright_NVRA_VERSION"}, DataNames::version);
    row({"Copyright_NVRA_BUILD"}, DataNames::buildNumber);
    row({"Copyright_NVRA_NAME"}, DataNames::productName);
    row({"NVRA_GIT_VERSION"}, DataNames::version + "-" + DataNames::buildNumber + "-0-g28c39cadb");
    row({"useQtFontDialog"}, "1");
    row({"dragNode"}, "-1");
    row({"viewCount"}, "1");
    row({"activePopupMenuCount"}, "0");
    row({"modalDialogCount"}, "0");
    row({"qaMode"}, "0");
    row({"wheelScrollLines"}, QString::number(QApplication::wheelScrollLines()));
    row({"firstDayOfWeek"}, QString::number(int(QLocale().firstDayOfWeek())));
    row({"tempPath"}, QDir::toNativeSeparators(QDir::tempPath()));
    row({"applicationFilePath"}, QCoreApplication::applicationFilePath());
    row({"applicationDirPath"}, QCoreApplication::applicationDirPath());
    row({"configurationFilePath"}, versionDataPath() + "/config.xml");
    row({"fileSize", sized.fileName()}, "5");
    row({"fileModificationTime", sized.fileName()}, "1700000000");
    row({"MIMEforExtension", "png"}, "image/png");
    row({"MIMEforExtension", ".html"}, "text/html");
    row({"cacheFileNameFT", "not-cached.png"}, "");
    row({"desktopAvailableWidth"}, QString::number(area.width()));
    row({"desktopAvailableHeight"}, QString::number(area.height()));
    row({"desktopAvailableGeometry"}, QStringLiteral("%1 %2 %3 %4")
                                          .arg(area.left())
                                          .arg(area.top())
                                          .arg(area.width())
                                          .arg(area.height()));
    row({"desktopIsVirtual"}, "0");
    row({"defaultFontFamily"}, QFont().family());
    row({"defaultFont"}, QFont().toString());
    row({"variableFont"}, QFont().family());
    row({"defaultFontSize"}, QString::number(QFont().pointSizeF(), 'g', 6));
    row({"fixedFont"}, QFont::substitute(QStringLiteral("monospace")));
    row({"styleName"}, QApplication::style()->objectName());
    row({"styleClass"}, "QFusionStyle");
    row({"textColor"}, palette.color(QPalette::Active, QPalette::Text).name());
    row({"textBackgroundColor"}, palette.color(QPalette::Active, QPalette::Base).name());
    row({"highlightTextColor"}, palette.color(QPalette::Active, QPalette::HighlightedText).name());
    row({"highlightBackgroundColor", "nobody", "inactive"},
        palette.color(QPalette::Inactive, QPalette::Highlight).name());
}

// Each key's answer, one STRING numbered 0.
void TestQASettings::information()
{
    QFETCH(QStringList, params);
    QFETCH(QString, expected);
    m_frontCallHost.terminals = QStringList{"s1", "s2"};
    QVERIFY(startApp());
    QCOMPARE(m_app->qa("getinformation", strings(params)), stringReply(escaped(expected)));
}

void TestQASettings::informationOfWidgetsAndWindows()
{
    QVERIFY(startApp());
    View *view = m_app->view();
    QWidget *ui = view->userInterfaceNode()->widget();
    QWidget *window = view->nodeById(1)->widget()->window();

    // The palette of a widget named by the second parameter.
    auto *tinted = new QWidget(ui);
    tinted->setObjectName(QStringLiteral("tinted"));
    QPalette palette = tinted->palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0x12, 0x34, 0x56));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x65, 0x43, 0x21));
    tinted->setPalette(palette);
    QCOMPARE(m_app->qa("getinformation", strings({"highlightBackgroundColor", "tinted"})),
             stringReply("#123456"));
    QCOMPARE(
        m_app->qa("getinformation", strings({"highlightBackgroundColor", "tinted", "inactive"})),
        stringReply("#654321"));

    // The application's window with its name, and a hidden window of ours.
    QWidget hidden;
    hidden.setObjectName(QStringLiteral("lonely"));
    QWidget tray;
    tray.setObjectName(QStringLiteral("System_Tray_x"));
    const QString lines =
        QString::fromUtf8(m_app->qa("getinformation", strings({"toplevelWidgets"})))
            .section(QStringLiteral("{value \""), 1);
    QVERIFY2(lines.contains(window->objectName() + "(WMainWindow)visible,app:qaset"),
             qPrintable(lines));
    QVERIFY2(lines.contains("lonely(QWidget)hidden"), qPrintable(lines));
    QVERIFY(!lines.contains("System_Tray"));

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCOMPARE(m_app->qa("getinformation", strings({"cursorshape"})), stringReply("WaitCursor"));
    QApplication::restoreOverrideCursor();

    // Work is pending while the player plays a script.
    QCOMPARE(m_app->play(QStringLiteral("<SLEEP:200>"), 1500), qaReply({qaInteger(0, 1)}));
    QVERIFY(QAEventPlayer::instance()->isPlaying());
    QCOMPARE(m_app->qa("getinformation", strings({"rcPending"})), stringReply("1"));
    QTRY_VERIFY_WITH_TIMEOUT(!QAEventPlayer::instance()->isPlaying(), 10000);
    QCOMPARE(m_app->qa("getinformation", strings({"rcPending"})), stringReply("0"));

    // A language that writes AM/PM, and one that does not.
    m_frontCallHost.lang = QStringLiteral("de_DE");
    QCOMPARE(m_app->qa("getinformation", strings({"is24HourFormat"})), stringReply("true"));
    QCOMPARE(m_app->qa("getinformation", strings({"locale"})), stringReply("de_DE"));
    m_frontCallHost.lang = QStringLiteral("en_US");

    QCOMPARE(m_app->qa("getinformation", strings({"portNumber"})),
             stringReply(QByteArray::number(m_listener->serverPort())));
}

// The file-transfer keys are answered by the connection's manager in the
// back-end thread while the stand-in holds the answer to the client's ask.
void TestQASettings::transferCountsDuringATransfer()
{
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(m_files.filePath(QStringLiteral("pic.png"))));
    RuntimePeer::Options options;
    options.port = m_listener->serverPort();
    options.frontEndId = frontEndId();
    options.procId = QStringLiteral("qaft");
    options.fileTransfer = true;
    options.filesDir = m_files.path();
    m_app = std::make_unique<QAApp>(options, formTree, 4);
    QVERIFY(m_app->fe && shown(*m_app));
    KRTFileTransferManager *manager = m_app->fe->fileTransferManager();
    QVERIFY(manager);
    QCOMPARE(m_app->qa("getinformation", strings({"numFileTransfers"})), stringReply("0"));
    QCOMPARE(m_app->qa("getinformation", strings({"filetransferVersion"})), stringReply("2"));

    // The slow-down reaches the manager in its own thread.
    QCOMPARE(m_app->qa("setslowdownft", {num(7)}), qaReply({}));
    int slowDown = -1;
    QVERIFY(QMetaObject::invokeMethod(
        manager, [&] { slowDown = manager->slowDown(); }, Qt::BlockingQueuedConnection));
    QCOMPARE(slowDown, 7);

    m_app->peer->setHolding(true);
    // The client asks for a file as its image factory does.
    Requester requester;
    FileTransferRequest::create(m_app->fe->auiConnection(), &requester, QStringLiteral("pic.png"));
    QTRY_COMPARE_WITH_TIMEOUT(m_app->peer->heldCount(), 1, 10000);
    QCOMPARE(m_app->qa("getinformation", strings({"numFileTransfers"})), stringReply("1"));
    QCOMPARE(m_app->qa("getinformation", strings({"numImageTransfers"})), stringReply("1"));
    const QByteArray snapshot = m_app->qa("getinformation", strings({"FTSnapshot"}));
    QVERIFY2(snapshot.startsWith("{FunctionCallEvent 0 {{result \"0\"}}{ {FunctionCallReturn 0 "),
             snapshot.constData());
    // The JSON text, escaped as a protocol string.
    QVERIFY2(snapshot.contains("\\\"url\\\":\\\"pic.png\\\", \\\"state\\\":\\\"Asked\\\""),
             snapshot.constData());

    m_app->peer->release();
    QTRY_COMPARE_WITH_TIMEOUT(requester.received.size(), 1, 10000);
    QCOMPARE(requester.received.first().size(), QFileInfo(m_files.filePath("pic.png")).size());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->qa("getinformation", strings({"numFileTransfers"})),
                              stringReply("0"), 10000);
    QCOMPARE(m_app->qa("getinformation", strings({"numImageTransfers"})), stringReply("0"));
    QCOMPARE(m_app->qa("setslowdownft", {num(0)}), qaReply({}));
}

// On a connection the web client draws, the colour keys ask its page; each
// parameter arrives as the string it was, quotes and backslashes and all,
// and nothing of it runs as script.
void TestQASettings::omnivueColorKeyParametersReachThePage()
{
    QTemporaryDir wpk;
    const QDir source(QStringLiteral(MOX_WEBCLIENT_DIR));
    for (const QString &name : source.entryList(QDir::Files))
        QVERIFY(QFile::copy(source.filePath(name), wpk.filePath(name)));
    RuntimePeer::Options options;
    options.port = m_listener->serverPort();
    options.frontEndId = frontEndId();
    options.procId = QStringLiteral("OV1");
    options.runtimeVersion = QStringLiteral("4.00.02");
    options.wpkDir = wpk.path();
    options.fileTransfer = true;
    options.filesDir = wpk.path();
    RuntimePeer peer(options);
    peer.setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{name \"ov\"}{runtimeStatus \"interactive\"}} {}}}\n"));
    peer.start();
    QPointer<CFEOVAui> fe;
    QVERIFY(waitUntil(
        [&] {
            fe = qobject_cast<CFEOVAui *>(CFEAui::findByProcId(QStringLiteral("OV1")));
            return fe && fe->isReady() && fe->view() && fe->view()->userInterfaceNode();
        },
        30000));
    QWebEnginePage *page = fe->window()->page();
    QCOMPARE(
        runPageScript(page, QStringLiteral("window.wpkqa = {colorValue: function () { this.args = "
                                           "Array.from(arguments); return 'teal'; }, "
                                           "browserVersion: () => '108.0'}; 1"))
            .toInt(),
        1);

    const QString name = QStringLiteral("a\"b');wpkqa.ran=1;('\\\"");
    const QString group = QStringLiteral("x\\'\"y\nz");
    const QByteArray order =
        "om 2 {{an 0 FunctionCall 70 {{moduleName \"qa\"}{name \"getinformation\"}"
        "{paramCount \"3\"}{returnCount \"1\"}} {"
        "{FunctionCallParameter 71 {{dataType \"STRING\"}{value \"textColor\"}} {}}"
        "{FunctionCallParameter 72 {{dataType \"STRING\"}{value \"" +
        escaped(name) +
        "\"}} {}}"
        "{FunctionCallParameter 73 {{dataType \"STRING\"}{value \"" +
        escaped(group).replace("\n", "\\n") + "\"}} {}}}}}\n";
    const qsizetype before = peer.received().size();
    peer.send(order);
    QVERIFY(waitUntil(
        [&] {
            for (qsizetype k = before; k < peer.received().size(); ++k)
                if (peer.received().at(k).data.contains("FunctionCallEvent"))
                    return true;
            return false;
        },
        30000));
    QByteArray answer;
    for (qsizetype k = before; k < peer.received().size(); ++k)
        if (peer.received().at(k).data.contains("FunctionCallEvent"))
            answer = peer.received().at(k).data;
    QVERIFY2(answer.contains("{result \"0\"}{value \"teal\"}"), answer.constData());
    QCOMPARE(runPageScript(page, QStringLiteral("wpkqa.args")).toStringList(),
             QStringList({QStringLiteral("textColor"), name, group}));
    QCOMPARE(runPageScript(page, QStringLiteral("String(wpkqa.ran)")).toString(),
             QStringLiteral("undefined"));

    peer.send("om 3 {{rn 70}}\n");

    // One getinformation key and its answer, as the web client's rendering
    // sends it.
    int orders = 3;
    int id = 80;
    const auto information = [&](const QByteArray &key) {
        const qsizetype from = peer.received().size();
        peer.send("om " + QByteArray::number(++orders) + " {{an 0 FunctionCall " +
                  QByteArray::number(id) +
                  " {{moduleName \"qa\"}{name \"getinformation\"}{paramCount \"1\"}"
                  "{returnCount \"1\"}} {{FunctionCallParameter " +
                  QByteArray::number(id + 1) + " {{dataType \"STRING\"}{value \"" + key +
                  "\"}} {}}}}}\n");
        QByteArray got;
        (void)waitUntil(
            [&] {
                for (qsizetype k = from; k < peer.received().size(); ++k)
                    if (peer.received().at(k).data.contains("FunctionCallEvent"))
                        got = peer.received().at(k).data;
                return !got.isEmpty();
            },
            30000);
        peer.send("om " + QByteArray::number(++orders) + " {{rn " + QByteArray::number(id) +
                  "}}\n");
        id += 10;
        return got.mid(got.indexOf("{result"));
    };
    // The browser's version comes from the page too; the other keys do not.
    QCOMPARE(information("browserVersion"), QByteArray("{result \"0\"}{value \"108.0\"}}}}\n"));
    QCOMPARE(information("omnivue"), QByteArray("{result \"0\"}{value \"1\"}}}}\n"));
    QCOMPARE(information("omnivueClient"), QByteArray("{result \"0\"}{value \"1\"}}}}\n"));
    QCOMPARE(information("OVwindowName"), "{result \"0\"}{value \"" +
                                              fe->window()->window()->objectName().toUtf8() +
                                              "\"}}}}\n");
    const QWebEngineProfile *profile = WWebEngineProfile::existingProfile();
    QVERIFY(profile);
    QCOMPARE(information("webviewCachePath"),
             "{result \"0\"}{value \"" + escaped(profile->cachePath()) + "\"}}}}\n");
    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.send("meta Stop\n");
    QVERIFY(finished.wait(10000));
    for (OVWebEngineView *w : OVWebEngineView::windows())
        w->forceClose();
    QTRY_VERIFY_WITH_TIMEOUT(OVWebEngineView::windows().isEmpty(), 10000);
}

int main(int argc, char *argv[])
{
    return runWebEngineTests<TestQASettings>(argc, argv);
}

#include "tst_qasettings.moc"

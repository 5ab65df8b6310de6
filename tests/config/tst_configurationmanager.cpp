// config.xml on real files: options read with defaults, attached files and
// their priority, the file that owns a shortcut's location, the shortcut
// elements, what is written, when and how, and control characters, which
// XML cannot hold, given or found in a hand-edited file.
#include "../common/isolatedhome.h"
#include "../common/testfiles.h"
#include "config/configurationmanager.h"
#include "domtext.h"
#include "recordinghosts.h"

#include <QFile>
#include <QtTest>

#include <sys/stat.h>

namespace {

QByteArray monitorFile(const QByteArray &attributes, const QByteArray &version = "2")
{
    return "<kmv product=\"Ostrand Desktop Client\" version=\"x\" configVersion=\"" + version +
           "\"><Monitor " + attributes + "/></kmv>";
}

QByteArray shortcutFile(const QByteArray &shortcuts)
{
    return "<kmv product=\"Ostrand Desktop Client\" version=\"x\" configVersion=\"2\"><Shortcuts>" +
           shortcuts + "</Shortcuts></kmv>";
}

// The attribute of the last Shortcut element of that name in a file, read
// with a parser of our own; "<none>" when there is no such element.
QString storedAttribute(const QString &path, const QString &name, const QString &key)
{
    QDomDocument document;
    if (!document.setContent(readFile(path)))
        return QStringLiteral("<not XML>");
    const QDomNodeList shortcuts = document.elementsByTagName(QStringLiteral("Shortcut"));
    for (int i = shortcuts.size() - 1; i >= 0; --i) {
        const QDomElement e = shortcuts.at(i).toElement();
        if (e.attribute(QStringLiteral("name")) == name)
            return e.attribute(key, QStringLiteral("<missing>"));
    }
    return QStringLiteral("<none>");
}

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QFileDevice::Permissions unixPermissions(const QString &path)
{
    // The user bits repeat the owner's on Unix; compare the owner, group and
    // other bits only.
    return QFileInfo(path).permissions() &
           (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// The mode bits as the system reports them.
int fileMode(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

} // namespace

class TestConfigurationManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readsWithDefaults();
    void attachedFilesAskedLastFirst();
    void attachEdgeCases();
    void unreadableFilesAreKept_data();
    void unreadableFilesAreKept();
    void emptyFileIsWritten();
    void savesOnlyInAdminMode();
    void saveReplacesTheFileWhole();
    void passwordFilesOwnerOnly_data();
    void passwordFilesOwnerOnly();
    void unwritablePaths_data();
    void unwritablePaths();
    void locationDispatch_data();
    void locationDispatch();
    void detachedFileServedByMainFile();
    void shortcutElements();
    void terminalConfigDifferences();
    void namesAndLocations();
    void versionOneTakenOver();
    void controlCharactersNeverWritten_data();
    void controlCharactersNeverWritten();
    void controlCharactersByHand_data();
    void controlCharactersByHand();
    void supportText();
    void defaultPathIsInDataFolder();

private:
    QTemporaryDir *m_Dir = nullptr;
    RecordingConnectionHost *m_Host = nullptr;
    QString path(const char *name) const { return m_Dir->filePath(QLatin1String(name)); }
};

void TestConfigurationManager::init()
{
    m_Dir = new QTemporaryDir;
    m_Host = new RecordingConnectionHost;
    ConfigurationManager::setAdminMode(false);
}

void TestConfigurationManager::cleanup()
{
    delete m_Host;
    delete m_Dir;
}

void TestConfigurationManager::readsWithDefaults()
{
    writeFile(path("config.xml"), monitorFile("pingTimeout=\"30\" proxyURL=\"\""));
    ConfigurationManager config(path("config.xml"), true);
    bool found = false;
    QCOMPARE(config.monitorValue("pingTimeout", 120, &found).toString(), QStringLiteral("30"));
    QVERIFY(found);
    QCOMPARE(config.monitorValue("proxyURL", "x", &found).toString(), QString());
    QVERIFY(found);
    QCOMPARE(config.monitorValue("proxyType", 0, &found).toInt(), 0);
    QVERIFY(!found);
    // A version-2 file gets its declaration in memory.
    QVERIFY(
        config.toText().startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>")));
}

void TestConfigurationManager::attachedFilesAskedLastFirst()
{
    writeFile(path("config.xml"), monitorFile("pingTimeout=\"30\" proxyType=\"1\""));
    writeFile(path("a.xml"), monitorFile("pingTimeout=\"40\""));
    writeFile(path("b.xml"), monitorFile("pingTimeout=\"50\""));
    ConfigurationManager config(path("config.xml"), true);
    QVERIFY(config.attachConfigurationFile(path("a.xml"), false));
    QVERIFY(config.attachConfigurationFile(path("b.xml"), true));
    QCOMPARE(config.monitorValue("pingTimeout", 0).toInt(), 50);
    QCOMPARE(config.monitorValue("proxyType", 0).toInt(), 1); // only the main file has it

    // Writes go to the last attached file.
    config.setMonitorValue("securityLevel", 3);
    ConfigurationManager plain(path("config.xml"), true);
    QCOMPARE(plain.monitorValue("securityLevel", 2).toInt(), 2);
    QCOMPARE(config.monitorValue("securityLevel", 2).toInt(), 3);

    // Attaching the first again moves it to the end: it wins now.
    QVERIFY(config.attachConfigurationFile(path("a.xml"), false));
    QCOMPARE(config.attachedFileNames().size(), 2);
    QCOMPARE(config.monitorValue("pingTimeout", 0).toInt(), 40);

    QVERIFY(config.detachConfigurationFile(QFileInfo(path("a.xml")).canonicalFilePath()));
    QCOMPARE(config.monitorValue("pingTimeout", 0).toInt(), 50);
    QVERIFY(config.detachConfigurationFile(QStringLiteral("/not/attached.xml")));
    QCOMPARE(config.attachedFileNames().size(), 1);
}

void TestConfigurationManager::attachEdgeCases()
{
    writeFile(path("config.xml"), monitorFile("pingTimeout=\"30\""));
    ConfigurationManager config(path("config.xml"), true);
    QVERIFY(!config.attachConfigurationFile(QString(), false));
    QVERIFY(config.attachConfigurationFile(path("config.xml"), false));
    QVERIFY(config.attachedFileNames().isEmpty());

    // A missing file is created empty, for its owner only, and holds nothing.
    QVERIFY(config.attachConfigurationFile(path("new.xml"), false));
    QVERIFY(QFile::exists(path("new.xml")));
    QCOMPARE(unixPermissions(path("new.xml")), ownerOnly);
    QCOMPARE(config.monitorValue("pingTimeout", 0).toInt(), 30);

    QVERIFY(!config.attachConfigurationFile(path("no/such/folder/x.xml"), false));
}

void TestConfigurationManager::unreadableFilesAreKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("logged");
    QTest::newRow("not xml") << QByteArray("pingTimeout=30") << QStringLiteral("line 1");
    QTest::newRow("cut short") << QByteArray("<kmv configVersion=\"2\"><Monitor pingTimeout=")
                               << QStringLiteral("line 1");
    QTest::newRow("without kmv") << QByteArray("<config><Monitor pingTimeout=\"30\"/></config>")
                                 << QStringLiteral("no kmv element");
    QTest::newRow("nested too deep")
        << "<kmv configVersion=\"2\">" + QByteArray("<a>").repeated(100000) + "</kmv>"
        << QStringLiteral("nested deeper than 256");
    QTest::newRow("unknown version")
        << monitorFile("pingTimeout=\"30\"", "7") << QStringLiteral("unknown configVersion 7");
}

void TestConfigurationManager::unreadableFilesAreKept()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, logged);
    writeFile(path("config.xml"), content);
    ConfigurationManager config(path("config.xml"), true);
    QVERIFY(config.isUnreadable());
    QCOMPARE(config.monitorValue("pingTimeout", 120).toInt(), 120);

    // Even an administrator's save leaves the file as it was.
    ConfigurationManager::setAdminMode(true);
    config.setMonitorValue("pingTimeout", 10);
    QVERIFY(!config.save());
    QCOMPARE(readFile(path("config.xml")), content);

    const QString log = m_Host->allLogText();
    QVERIFY2(log.contains(QDir::toNativeSeparators(path("config.xml"))), qPrintable(log));
    QVERIFY2(log.contains(logged), qPrintable(log));
    QCOMPARE(m_Host->logs.first().type, LogMessage::Error);
}

void TestConfigurationManager::emptyFileIsWritten()
{
    // An empty file (as attaching a missing one leaves it) holds nothing to
    // lose: it takes the first save.
    writeFile(path("config.xml"), "\n  \n");
    ConfigurationManager config(path("config.xml"), true);
    QVERIFY(!config.isUnreadable());
    QVERIFY(m_Host->logs.isEmpty());
    ConfigurationManager::setAdminMode(true);
    config.setMonitorValue("pingTimeout", 10);
    QVERIFY(config.save());
    ConfigurationManager reread(path("config.xml"), true);
    QCOMPARE(reread.monitorValue("pingTimeout", 120).toInt(), 10);
}

void TestConfigurationManager::savesOnlyInAdminMode()
{
    const QString file = path("sub/config.xml");
    ConfigurationManager config(file, true);
    config.setMonitorValue("pingTimeout", -1);
    config.setMonitorValue("proxyURL", "http://user:secret@proxy:8080");
    // Outside administrator mode the file is not writable for anyone and is
    // not created either.
    QVERIFY(!config.ensureWritable());
    QVERIFY(!config.save());
    QVERIFY(!QFile::exists(file));

    ConfigurationManager::setAdminMode(true);
    QVERIFY(config.ensureWritable());
    QVERIFY(config.save());
    const QByteArray saved = readFile(file);
    QVERIFY(saved.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<kmv "));
    QVERIFY(saved.contains("configVersion=\"2\""));
    QVERIFY(saved.contains("\n  <Monitor "));
    // It may hold a proxy password: for its owner only, and never logged.
    QCOMPARE(unixPermissions(file), ownerOnly);
    QVERIFY(!m_Host->allLogText().contains(QLatin1String("secret")));

    ConfigurationManager reread(file, true);
    QCOMPARE(reread.monitorValue("pingTimeout", 120).toInt(), -1);
    QCOMPARE(reread.monitorValue("proxyURL", QString()).toString(),
             QStringLiteral("http://user:secret@proxy:8080"));
}

void TestConfigurationManager::saveReplacesTheFileWhole()
{
    const QByteArray before = monitorFile("pingTimeout=\"30\"");
    writeFile(path("config.xml"), before);
    ConfigurationManager config(path("config.xml"), true);
    ConfigurationManager::setAdminMode(true);

    // A reader that holds the old file keeps reading the old file: the new
    // one was written beside it and renamed over it, never truncated in
    // place.
    QFile old(path("config.xml"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    config.setMonitorValue("pingTimeout", 45);
    QVERIFY(config.save());
    QCOMPARE(old.readAll(), before);
    QCOMPARE(ConfigurationManager(path("config.xml"), true).monitorValue("pingTimeout", 0).toInt(),
             45);
}

// A file that holds a password (a terminal shortcut's proxy password, a
// proxy URL with one) is its owner's alone once saved: a shared file loses
// the rights of group and others, with a line in the log; one without a
// password keeps its mode, and an attached file is judged by what it holds.
void TestConfigurationManager::passwordFilesOwnerOnly_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<bool>("attached");
    QTest::addColumn<int>("expected");
    QTest::newRow("readable by all, terminal proxy password")
        << 0644 << "terminal" << false << 0600;
    QTest::newRow("group may write, terminal proxy password")
        << 0660 << "terminal" << false << 0600;
    QTest::newRow("owner only, terminal proxy password") << 0600 << "terminal" << false << 0600;
    QTest::newRow("readable by all, proxy URL password") << 0644 << "url" << false << 0600;
    QTest::newRow("attached, terminal proxy password") << 0644 << "terminal" << true << 0600;
    QTest::newRow("readable by all, empty terminal password") << 0644 << "empty" << false << 0644;
    QTest::newRow("readable by all, proxy URL without password")
        << 0644 << "url without" << false << 0644;
    QTest::newRow("readable by all, no password") << 0644 << "none" << false << 0644;
}

void TestConfigurationManager::passwordFilesOwnerOnly()
{
    QFETCH(int, mode);
    QFETCH(QString, secret);
    QFETCH(bool, attached);
    QFETCH(int, expected);
    const QString main = path("config.xml");
    const QString other = path("exported.xml");
    writeFile(main, shortcutFile("<Shortcut name=\"M\" type=\"direct\"/>"));
    writeFile(other, shortcutFile("<Shortcut name=\"E\" type=\"direct\"/>"));
    for (const QString &file : {main, other})
        QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(mode)) == 0);

    ConfigurationManager config(main, true);
    // Attached, it takes the monitor values too.
    if (attached)
        QVERIFY(config.attachConfigurationFile(other, false));
    const QString location = attached ? QFileInfo(other).canonicalFilePath() + QStringLiteral("/E")
                                      : QStringLiteral("M");
    ConfigurationManager::setAdminMode(true);
    if (secret == QLatin1String("terminal"))
        config.setTerminalConfigDifferences(location, {{"ProxyPassword", "pw-in-file"}});
    else if (secret == QLatin1String("empty"))
        config.setTerminalConfigDifferences(location, {{"ProxyPassword", ""}});
    else if (secret == QLatin1String("url"))
        config.setMonitorValue("proxyURL", "http://user:pw-in-file@proxy:8080");
    else if (secret == QLatin1String("url without"))
        config.setMonitorValue("proxyURL", "http://user@proxy:8080");
    QVERIFY(config.save());

    const QString secretFile = attached ? other : main;
    const QString plainFile = attached ? main : other;
    QCOMPARE(QString::number(fileMode(secretFile), 8), QString::number(expected, 8));
    QCOMPARE(QString::number(fileMode(plainFile), 8), QString::number(mode, 8));
    if (secret == QLatin1String("terminal") || secret == QLatin1String("url"))
        QVERIFY(readFile(secretFile).contains("pw-in-file"));
    const QString log = m_Host->allLogText();
    QCOMPARE(log.contains(QDir::toNativeSeparators(secretFile)), expected != mode);
    QVERIFY2(!log.contains(QLatin1String("pw-in-file")), qPrintable(log));
}

void TestConfigurationManager::unwritablePaths_data()
{
    QTest::addColumn<QString>("name");
    // Both hold for every user, root included.
    QTest::newRow("a folder in place of the file") << QStringLiteral("folder.xml");
    QTest::newRow("a file in place of the folder") << QStringLiteral("plain/config.xml");
}

void TestConfigurationManager::unwritablePaths()
{
    QFETCH(QString, name);
    QVERIFY(QDir(m_Dir->path()).mkdir(QStringLiteral("folder.xml")));
    writeFile(path("plain"), "x");
    ConfigurationManager config(m_Dir->filePath(name), true);
    ConfigurationManager::setAdminMode(true);
    config.setMonitorValue("pingTimeout", 5);
    QVERIFY(!config.ensureWritable());
    QVERIFY(!config.save());
    QVERIFY(QFileInfo(path("folder.xml")).isDir());
    QCOMPARE(readFile(path("plain")), QByteArray("x"));
}

void TestConfigurationManager::locationDispatch_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("name");
    // "@main", "@attached" and "@bak" stand for the three files' paths.
    QTest::newRow("main file") << "@main/A"
                               << "main"
                               << "A";
    QTest::newRow("attached file") << "@attached/A"
                                   << "attached"
                                   << "A";
    // The main file's path is a part of this one's: only a whole path
    // followed by "/" names a file.
    QTest::newRow("longer path") << "@bak/A"
                                 << "bak"
                                 << "A";
    QTest::newRow("name with slash in main") << "@main/site/prod"
                                             << "main"
                                             << "site/prod";
    QTest::newRow("name with slash attached") << "@attached/a/b/c"
                                              << "attached"
                                              << "a/b/c";
    QTest::newRow("bare name") << "A"
                               << "main"
                               << "A";
    QTest::newRow("bare name with slash") << "x/y"
                                          << "main"
                                          << "x/y";
}

void TestConfigurationManager::locationDispatch()
{
    QFETCH(QString, location);
    QFETCH(QString, owner);
    QFETCH(QString, name);
    writeFile(path("c.xml"), shortcutFile(""));
    writeFile(path("a.xml"), shortcutFile(""));
    writeFile(path("c.xml.bak"), shortcutFile(""));
    const QHash<QString, QString> files = {
        {QStringLiteral("main"), QFileInfo(path("c.xml")).canonicalFilePath()},
        {QStringLiteral("attached"), QFileInfo(path("a.xml")).canonicalFilePath()},
        {QStringLiteral("bak"), QFileInfo(path("c.xml.bak")).canonicalFilePath()},
    };
    ConfigurationManager config(files.value(QStringLiteral("main")), true);
    QVERIFY(config.attachConfigurationFile(path("a.xml"), false));
    QVERIFY(config.attachConfigurationFile(path("c.xml.bak"), false));
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        location.replace(QLatin1Char('@') + it.key(), it.value());

    QCOMPARE(config.shortcutNameAt(location), name);
    QVERIFY(config.setValue(location, QStringLiteral("url"), QStringLiteral("http://x")));
    QCOMPARE(config.value(location, QStringLiteral("url"), QString()).toString(),
             QStringLiteral("http://x"));
    ConfigurationManager::setAdminMode(true);
    QVERIFY(config.save());
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString expected = it.key() == owner ? QStringLiteral("http://x") : "<none>";
        QCOMPARE(storedAttribute(it.value(), name, QStringLiteral("url")), expected);
    }
}

void TestConfigurationManager::detachedFileServedByMainFile()
{
    // An import: the imported file's shortcuts keep their locations after
    // the detach, and saving them writes them into the main file under
    // their own names.
    writeFile(path("config.xml"), shortcutFile(""));
    writeFile(path("import.xml"), shortcutFile("<Shortcut name=\"site/A\" type=\"http\"/>"));
    ConfigurationManager config(path("config.xml"), true);
    const QString imported = QFileInfo(path("import.xml")).canonicalFilePath();
    QVERIFY(config.attachConfigurationFile(imported, true));
    const auto locations = config.shortcutLocations();
    QCOMPARE(locations.size(), 1);
    QCOMPARE(locations.first().first, imported + QLatin1String("/site/A"));
    QVERIFY(locations.first().second);
    QVERIFY(config.detachConfigurationFile(imported));

    config.setValue(locations.first().first, QStringLiteral("type"), QStringLiteral("http"));
    QCOMPARE(config.shortcutNames(), QStringList{QStringLiteral("site/A")});
    ConfigurationManager::setAdminMode(true);
    QVERIFY(config.save());
    QCOMPARE(storedAttribute(path("config.xml"), "site/A", "type"), QStringLiteral("http"));
    QCOMPARE(storedAttribute(path("import.xml"), "site/A", "type"), QStringLiteral("http"));
}

void TestConfigurationManager::shortcutElements()
{
    writeFile(path("config.xml"),
              shortcutFile("<Shortcut name=\"A\" url=\"first\"/><Shortcut name=\"B\"/>"
                           "<Shortcut name=\"A\" url=\"second\"/>"));
    ConfigurationManager config(path("config.xml"), true);
    bool found = false;
    // Two elements of one name: the later one counts.
    QCOMPARE(config.value("A", "url", QString(), &found).toString(), QStringLiteral("second"));
    QVERIFY(found);
    QCOMPARE(config.value("B", "url", "none", &found).toString(), QStringLiteral("none"));
    QVERIFY(!found);
    QCOMPARE(config.value("C", "url", "none", &found).toString(), QStringLiteral("none"));
    QVERIFY(!found);
    QCOMPARE(config.shortcutNames(), (QStringList{"A", "B"}));

    // Index 3 on a shortcut without terminal strings makes four of them.
    QCOMPARE(config.terminalStringCount("B"), 0);
    QVERIFY(config.setTerminalStringValue("B", 3, "action", "sendPassword"));
    QCOMPARE(config.terminalStringCount("B"), 4);
    QCOMPARE(config.terminalStringValue("B", 3, "action", QString(), &found).toString(),
             QStringLiteral("sendPassword"));
    QVERIFY(found);
    config.terminalStringValue("B", 0, "action", QString(), &found);
    QVERIFY(!found);
    QVERIFY(!config.setTerminalStringValue("B", -1, "action", "x"));
    QCOMPARE(config.terminalStringValue("B", 9, "action", "d").toString(), QStringLiteral("d"));

    // A new name gets its element, under a new Shortcuts element when needed.
    ConfigurationManager fresh(path("fresh.xml"), true);
    QVERIFY(fresh.setValue("N", "type", "local"));
    QCOMPARE(fresh.value("N", "type", QString()).toString(), QStringLiteral("local"));
    QCOMPARE(fresh.value("N", "name", QString()).toString(), QStringLiteral("N"));

    config.removeAllShortcuts();
    QVERIFY(config.shortcutNames().isEmpty());
    QVERIFY(config.shortcutsElement().isNull());
}

void TestConfigurationManager::terminalConfigDifferences()
{
    writeFile(path("config.xml"), shortcutFile("<Shortcut name=\"A\"/>"));
    ConfigurationManager config(path("config.xml"), true);
    const TerminalConfigDifferences first = {{"Font", "Mono"}, {"Rows", "40"}};
    config.setTerminalConfigDifferences("A", first);
    QCOMPARE(config.terminalConfigDifferences("A"), first);
    config.setTerminalConfigDifferences("A", {{"Rows", "30"}});
    QCOMPARE(config.terminalConfigDifferences("A"), (TerminalConfigDifferences{{"Rows", "30"}}));
    // An empty list leaves no element; a missing shortcut gets none.
    config.setTerminalConfigDifferences("A", {});
    QVERIFY(config.shortcutElement("A").firstChildElement("TrlttyConfigDiff").isNull());
    config.setTerminalConfigDifferences("missing", first);
    QVERIFY(config.shortcutElement("missing").isNull());
    QVERIFY(config.terminalConfigDifferences("missing").isEmpty());
}

void TestConfigurationManager::namesAndLocations()
{
    writeFile(path("config.xml"),
              shortcutFile("<Shortcut name=\"M1\"/><Shortcut name=\"Both\"/><Shortcut/>"));
    writeFile(path("a.xml"), shortcutFile("<Shortcut name=\"A1\"/><Shortcut name=\"A2\"/>"));
    writeFile(path("b.xml"), shortcutFile("<Shortcut name=\"Both\"/><Shortcut name=\"B1\"/>"));
    ConfigurationManager config(path("config.xml"), true);
    QVERIFY(config.attachConfigurationFile(path("a.xml"), true));
    QVERIFY(config.attachConfigurationFile(path("b.xml"), false));
    // The last attached first, each walked from its end; a name once.
    QCOMPARE(config.shortcutNames(), (QStringList{"Both", "B1", "A1", "A2", "M1"}));
    const QString main = path("config.xml");
    const QString a = QFileInfo(path("a.xml")).canonicalFilePath();
    const QString b = QFileInfo(path("b.xml")).canonicalFilePath();
    const QList<QPair<QString, bool>> expected = {
        {b + "/Both", false}, {b + "/B1", false},      {a + "/A1", true},
        {a + "/A2", true},    {main + "/Both", false}, {main + "/M1", false},
    };
    QCOMPARE(config.shortcutLocations(), expected);
}

void TestConfigurationManager::versionOneTakenOver()
{
    const QByteArray v1 = "<kmv configVersion=\"1\"><Shortcuts><Shortcut name=\"A\" "
                          "protocol=\"RLOGIN\"/></Shortcuts></kmv>";
    writeFile(path("config.xml"), v1);
    ConfigurationManager notAdmin(path("config.xml"), true);
    QCOMPARE(notAdmin.value("A", "protocol", QString()).toString(), QStringLiteral("RLOGIN"));
    QCOMPARE(readFile(path("config.xml")), v1);

    ConfigurationManager::setAdminMode(true);
    ConfigurationManager admin(path("config.xml"), true);
    // Saved at once, unchanged and still marked 1.
    QCOMPARE(domText(readFile(path("config.xml"))), domText(v1));
    QVERIFY(readFile(path("config.xml")) != v1);
}

// XML cannot hold most control characters, not even as references: a value
// with one made the whole file unreadable, and every shortcut went at the
// next start. The file is written without them; the rest of the value and
// of the file is kept.
void TestConfigurationManager::controlCharactersNeverWritten_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("character");
    for (const char *place :
         {"monitor", "shortcut", "name", "terminal string", "terminal setting"}) {
        QTest::addRow("%s, U+0001", place) << place << QString(QChar(0x01));
        QTest::addRow("%s, escape", place) << place << QString(QChar(0x1b));
    }
    QTest::newRow("shortcut, vertical tab") << "shortcut" << QString(QChar(0x0b));
    QTest::newRow("shortcut, form feed") << "shortcut" << QString(QChar(0x0c));
    QTest::newRow("shortcut, zero") << "shortcut" << QString(QChar(0x00));
    QTest::newRow("shortcut, U+FFFF") << "shortcut" << QString(QChar(0xffff));
    QTest::newRow("shortcut, U+FFFE") << "shortcut" << QString(QChar(0xfffe));
}

void TestConfigurationManager::controlCharactersNeverWritten()
{
    QFETCH(QString, place);
    QFETCH(QString, character);
    const QString file = path("config.xml");
    writeFile(file, shortcutFile("<Shortcut name=\"Other\" type=\"http\" url=\"http://h/o\"/>"));
    ConfigurationManager config(file, true);
    ConfigurationManager::setAdminMode(true);
    const QString value = QStringLiteral("a") + character + QStringLiteral("b");
    const QString name = place == QLatin1String("name") ? value : QStringLiteral("S");
    QVERIFY(config.setValue(name, "type", "direct"));
    if (place == QLatin1String("monitor"))
        config.setMonitorValue("proxyURL", value);
    else if (place == QLatin1String("shortcut"))
        config.setValue(name, "hostCommand", value);
    else if (place == QLatin1String("terminal string"))
        config.setTerminalStringValue(name, 0, "message", value);
    else if (place == QLatin1String("terminal setting"))
        config.setTerminalConfigDifferences(name, {{"WinTitle", value}, {"TermWidth", "100"}});
    // Tab and line breaks stay.
    config.setValue(name, "parameters", "c\td\ne\rf");
    QVERIFY(config.save());
    // Our own reading of the file too.
    QCOMPARE(storedAttribute(file, "Other", "url"), QStringLiteral("http://h/o"));

    ConfigurationManager reread(file, true);
    QVERIFY(!reread.isUnreadable());
    // A name loses the character too.
    const QString at = name == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("ab");
    QCOMPARE(reread.shortcutNames(), (QStringList{at, "Other"}));
    QCOMPARE(reread.value(at, "type", QString()).toString(), QStringLiteral("direct"));
    QCOMPARE(reread.value(at, "parameters", QString()).toString(), QStringLiteral("c\td\ne\rf"));
    QCOMPARE(reread.value("Other", "url", QString()).toString(), QStringLiteral("http://h/o"));
    if (place == QLatin1String("monitor"))
        QCOMPARE(reread.monitorValue("proxyURL", QString()).toString(), QStringLiteral("ab"));
    else if (place == QLatin1String("shortcut"))
        QCOMPARE(reread.value(at, "hostCommand", QString()).toString(), QStringLiteral("ab"));
    else if (place == QLatin1String("terminal string"))
        QCOMPARE(reread.terminalStringValue(at, 0, "message", QString()).toString(),
                 QStringLiteral("ab"));
    else if (place == QLatin1String("terminal setting"))
        QCOMPARE(reread.terminalConfigDifferences(at),
                 (TerminalConfigDifferences{{"WinTitle", "ab"}, {"TermWidth", "100"}}));
    // The document in memory keeps what it was given for this run.
    if (place == QLatin1String("shortcut"))
        QCOMPARE(config.value(name, "hostCommand", QString()).toString(), value);
    QVERIFY2(m_Host->allLogText().contains(QLatin1String("left out")),
             qPrintable(m_Host->allLogText()));
}

// A hand-edited file with such a character, written or as a reference,
// loses only that value: the attribute, or the terminal setting's entry.
void TestConfigurationManager::controlCharactersByHand_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("lost");
    const QByteArray other = "<Shortcut name=\"Other\" type=\"http\" url=\"http://h/o\"/>";
    QTest::newRow("written in a shortcut's value")
        << shortcutFile("<Shortcut name=\"S\" type=\"direct\" hostCommand=\"a\x01b\" "
                        "hostName=\"h\"/>" +
                        other)
        << QStringLiteral("hostCommand");
    QTest::newRow("decimal reference")
        << shortcutFile("<Shortcut name=\"S\" type=\"direct\" hostCommand=\"a&#1;b\" "
                        "hostName=\"h\"/>" +
                        other)
        << QStringLiteral("hostCommand");
    QTest::newRow("hexadecimal reference")
        << shortcutFile("<Shortcut name=\"S\" type=\"direct\" hostCommand=\"&#x1B;[0m\" "
                        "hostName=\"h\"/>" +
                        other)
        << QStringLiteral("hostCommand");
    QTest::newRow("reference to zero")
        << shortcutFile("<Shortcut name=\"S\" type=\"direct\" hostCommand=\"&#0;\" "
                        "hostName=\"h\"/>" +
                        other)
        << QStringLiteral("hostCommand");
    QTest::newRow("terminal setting")
        << shortcutFile("<Shortcut name=\"S\" type=\"direct\" hostName=\"h\"><TrlttyConfigDiff>"
                        "<Entry key=\"WinTitle\" value=\"t&#x7;\"/><Entry key=\"TermWidth\" "
                        "value=\"100\"/></TrlttyConfigDiff></Shortcut>" +
                        other)
        << QStringLiteral("WinTitle");
    QTest::newRow("monitor option")
        << QByteArray("<kmv product=\"Ostrand Desktop Client\" version=\"x\" configVersion=\"2\">"
                      "<Monitor pingTimeout=\"30\" proxyURL=\"http://p\x02/\"/><Shortcuts>"
                      "<Shortcut name=\"S\" type=\"direct\" hostName=\"h\"/>" +
                      other + "</Shortcuts></kmv>")
        << QStringLiteral("proxyURL");
}

void TestConfigurationManager::controlCharactersByHand()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, lost);
    const QString file = path("config.xml");
    writeFile(file, content);
    ConfigurationManager config(file, true);
    QVERIFY(!config.isUnreadable());
    QCOMPARE(config.shortcutNames(), (QStringList{"Other", "S"}));
    QCOMPARE(config.value("S", "hostName", QString()).toString(), QStringLiteral("h"));
    QCOMPARE(config.value("Other", "url", QString()).toString(), QStringLiteral("http://h/o"));
    bool found = true;
    if (lost == QLatin1String("hostCommand")) {
        config.value("S", "hostCommand", QString(), &found);
        QVERIFY(!found);
    } else if (lost == QLatin1String("WinTitle")) {
        QCOMPARE(config.terminalConfigDifferences("S"),
                 (TerminalConfigDifferences{{"TermWidth", "100"}}));
    } else {
        config.monitorValue("proxyURL", QString(), &found);
        QVERIFY(!found);
        QCOMPARE(config.monitorValue("pingTimeout", 120).toInt(), 30);
    }
    const QString log = m_Host->allLogText();
    QVERIFY2(log.contains(QDir::toNativeSeparators(file)) && log.contains(lost), qPrintable(log));
    // Nothing is written outside administrator mode; its save then writes
    // the file readable again.
    QCOMPARE(readFile(file), content);
    ConfigurationManager::setAdminMode(true);
    QVERIFY(config.save());
    ConfigurationManager reread(file, true);
    QCOMPARE(reread.shortcutNames(), (QStringList{"Other", "S"}));
    QVERIFY(storedAttribute(file, "S", "hostName") == QLatin1String("h"));
}

void TestConfigurationManager::supportText()
{
    writeFile(path("config.xml"), monitorFile("pingTimeout=\"30\""));
    writeFile(path("a.xml"), monitorFile("pingTimeout=\"40\""));
    ConfigurationManager config(path("config.xml"), true);
    QVERIFY(config.attachConfigurationFile(path("a.xml"), false));
    const QString text = config.toText();
    const qsizetype attached = text.indexOf(QLatin1String("pingTimeout=\"40\""));
    const qsizetype main = text.indexOf(QLatin1String("pingTimeout=\"30\""));
    QVERIFY(attached >= 0 && main > attached);
    QVERIFY(text.lastIndexOf(QLatin1String("<?xml")) > attached);
}

void TestConfigurationManager::defaultPathIsInDataFolder()
{
    QVERIFY(ConfigurationManager::defaultPath().endsWith(QLatin1String("/5.01.01/config.xml")));
    QCOMPARE(ConfigurationManager::instance().fileName(), ConfigurationManager::defaultPath());
}

MOX_ISOLATED_GUILESS_MAIN(TestConfigurationManager)
#include "tst_configurationmanager.moc"

// The two-column shortcut list over real stores: its cells and flags, row
// insertion and removal, replacement, numbered copies, the clash names of a
// thousand shortcuts of one name, and shortcut files: dragged out into the
// temporary folder whatever the name, exported beside a file's content and
// imported from good and bad files.
#include "../common/isolatedhome.h"
#include "../common/testfiles.h"
#include "config/configurationmanager.h"
#include "config/directshortcut.h"
#include "config/httpshortcut.h"
#include "config/settingsmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/shortcutsmodel.h"
#include "shortcutfiles.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDomDocument>
#include <QSignalSpy>
#include <QtTest>

namespace {

QByteArray shortcutFile(const QByteArray &shortcuts)
{
    return "<kmv product=\"Ostrand Desktop Client\" version=\"x\" configVersion=\"2\"><Shortcuts>" +
           shortcuts + "</Shortcuts></kmv>";
}

ConfigurationManager &config()
{
    return ConfigurationManager::instance();
}

QStringList names(const ShortcutsModel &model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list.append(model.index(row, 0).data().toString());
    return list;
}

Shortcut *named(const QString &name, int type = Shortcut::Direct)
{
    Shortcut *shortcut =
        type == Shortcut::Http ? static_cast<Shortcut *>(new HTTPShortcut) : new DirectShortcut;
    shortcut->setName(name);
    return shortcut;
}

} // namespace

class TestShortcutList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cellsHeadersAndFlags();
    void insertAndRemoveRows_data();
    void insertAndRemoveRows();
    void setShortcut();
    void duplicateNames_data();
    void duplicateNames();
    void caseSensitiveLookup();
    void thousandOfOneName();
    void configurationAndSettingsClash();
    void dragFileNames_data();
    void dragFileNames();
    void dragWritesOnlyInsideTheTemporaryFolder();
    void exportMergesAndMovesLocation();
    void importBadFiles_data();
    void importBadFiles();
    void importFileWithoutShortcuts();
    void importGoodFile();

private:
    QTemporaryDir m_Dir;
};

void TestShortcutList::init()
{
    ConfigurationManager::setAdminMode(true);
    Monitor::instance().setAdmin(true);
    for (const QString &attached : config().attachedFileNames())
        config().detachConfigurationFile(attached);
    writeFile(config().fileName(), shortcutFile(""));
    config().load(config().fileName());
    SettingsManager::instance().setSettingsDisabled(false);
    SettingsManager::instance().removeAllShortcuts();
    Monitor::instance().shortcuts().reload();
}

void TestShortcutList::cellsHeadersAndFlags()
{
    ShortcutsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setShortcut(nullptr, named("A"));
    Shortcut *http = named("B", Shortcut::Http);
    model.setShortcut(http, http);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Type"));
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(2, Qt::Horizontal).isValid());
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("direct"));
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("http"));
    QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(!model.index(0, 1).data(Qt::DecorationRole).isValid());
    QVERIFY(!model.index(0, 0).data(Qt::EditRole).isValid());
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsDragEnabled);
    Monitor::instance().setAdmin(false);
    QCOMPARE(model.flags(model.index(1, 1)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

void TestShortcutList::insertAndRemoveRows_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("insert at end") << true << 2 << 1 << true << 3;
    QTest::newRow("insert past end") << true << 3 << 1 << false << 2;
    QTest::newRow("insert none") << true << 0 << 0 << false << 2;
    QTest::newRow("insert negative") << true << -1 << 1 << false << 2;
    QTest::newRow("remove first") << false << 0 << 1 << true << 1;
    QTest::newRow("remove both") << false << 0 << 2 << true << 0;
    QTest::newRow("remove none") << false << 0 << 0 << false << 2;
    QTest::newRow("remove past end") << false << 1 << 2 << false << 2;
    QTest::newRow("remove at count") << false << 2 << 1 << false << 2;
}

void TestShortcutList::insertAndRemoveRows()
{
    QFETCH(bool, insert);
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(bool, result);
    QFETCH(int, rowsAfter);
    ShortcutsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.append(named("A"));
    model.append(named("B"));
    QCOMPARE(insert ? model.insertRows(row, count) : model.removeRows(row, count), result);
    QCOMPARE(model.rowCount(), rowsAfter);
    if (insert && result)
        QCOMPARE(model.shortcutAt(row)->type(), int(Shortcut::Direct));
}

void TestShortcutList::setShortcut()
{
    ShortcutsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Shortcut *a = named("A");
    QVERIFY(!model.setShortcut(a, nullptr));
    QVERIFY(model.setShortcut(a, a));
    QVERIFY(model.setShortcut(a, a));
    QCOMPARE(model.rowCount(), 1);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    Shortcut *b = named("B");
    QVERIFY(model.setShortcut(a, b));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(1).toModelIndex().column(), 1);
    QCOMPARE(names(model), QStringList{"B"});
    QVERIFY(model.setShortcut(b, nullptr));
    QCOMPARE(model.rowCount(), 0);
}

void TestShortcutList::duplicateNames_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QStringList{"Prod"} << "Prod"
                           << "Prod (1)";
    QTest::newRow("plain taken") << QStringList{"Prod", "Prod (1)"} << "Prod"
                                 << "Prod (2)";
    QTest::newRow("numbered") << QStringList{"Prod (1)"} << "Prod (1)"
                              << "Prod (2)";
    QTest::newRow("numbered run") << QStringList{"Prod (1)", "Prod (2)", "Prod (3)"} << "Prod (1)"
                                  << "Prod (4)";
    QTest::newRow("not a number") << QStringList{"Prod (x)"} << "Prod (x)"
                                  << "Prod (x) (1)";
    QTest::newRow("zero") << QStringList{"Prod (0)"} << "Prod (0)"
                          << "Prod (0) (1)";
    QTest::newRow("empty brackets") << QStringList{"Prod ()"} << "Prod ()"
                                    << "Prod () (1)";
}

void TestShortcutList::duplicateNames()
{
    QFETCH(QStringList, listed);
    QFETCH(QString, copied);
    QFETCH(QString, expected);
    ShortcutsModel model;
    for (const QString &name : listed)
        model.append(named(name));
    Shortcut *copy = model.duplicate(model.findByName(copied));
    QVERIFY(copy);
    QCOMPARE(copy->name(), expected);
    QCOMPARE(model.shortcutAt(model.rowCount() - 1), copy);
}

void TestShortcutList::caseSensitiveLookup()
{
    ShortcutsModel model;
    model.append(named("Prod"));
    model.append(named("Prod"));
    QVERIFY(!model.findByName("prod"));
    QCOMPARE(model.findByName("prod", Qt::CaseInsensitive), model.shortcutAt(1));
    QCOMPARE(model.findByName("Prod"), model.shortcutAt(1));
    QCOMPARE(model.indexByName("Prod").row(), 1);
    QVERIFY(!model.indexByName("prod").isValid());
}

void TestShortcutList::thousandOfOneName()
{
    // A file holds a name once: a thousand files each hold "A".
    QStringList files;
    for (int i = 0; i < 1000; ++i) {
        const QString file = m_Dir.filePath(QStringLiteral("many%1.mox").arg(i));
        writeFile(file, shortcutFile("<Shortcut name=\"A\" type=\"direct\"/>"));
        QVERIFY(config().attachConfigurationFile(file, false));
        files.append(QFileInfo(file).canonicalFilePath());
    }
    ShortcutsModel model;
    model.reload();
    for (const QString &file : std::as_const(files))
        config().detachConfigurationFile(file);
    const QStringList listed = names(model);
    QCOMPARE(listed.size(), 1000);
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), 1000);
    QVERIFY(listed.contains("A"));
    QVERIFY(listed.contains("A - (999)"));
}

void TestShortcutList::configurationAndSettingsClash()
{
    writeFile(config().fileName(), shortcutFile("<Shortcut name=\"A\" type=\"direct\"/>"));
    config().load(config().fileName());
    auto &settings = static_cast<ShortcutSerializer &>(SettingsManager::instance());
    settings.setValue("A", "name", "A");
    settings.setValue("A", "type", "http");
    ShortcutsModel model;
    model.reload();
    QStringList listed = names(model);
    listed.sort();
    QCOMPARE(listed, (QStringList{"A (configuration)", "A (settings)"}));
    QVERIFY(model.saveAll());
    QCOMPARE(fileNames(config().fileName()), QStringList{"A (configuration)"});
}

void TestShortcutList::dragFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "Prod"
                           << "Prod.mox";
    QTest::newRow("slash") << "site/Prod"
                           << "site_Prod.mox";
    QTest::newRow("backslash") << "..\\..\\x"
                               << "___.._x.mox";
    QTest::newRow("dots") << ".."
                          << "__.mox";
    QTest::newRow("climbing") << "../../etc/passwd"
                              << "___.._etc_passwd.mox";
    QTest::newRow("hidden") << ".bashrc"
                            << "_bashrc.mox";
    QTest::newRow("empty") << ""
                           << "_.mox";
}

void TestShortcutList::dragFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(ShortcutsModel::dragFileName(name), file);
    QVERIFY(!ShortcutsModel::dragFileName(name).contains('/'));
}

void TestShortcutList::dragWritesOnlyInsideTheTemporaryFolder()
{
    const QString temp = Monitor::instance().tempPath();
    QVERIFY(QDir().mkpath(temp));
    // Files a careless join would reach.
    const QString outside = QDir(temp).absoluteFilePath("../victim.mox");
    writeFile(outside, "keep");
    ShortcutsModel model;
    const QStringList dragged{"Prod", "../victim", "a/b\\c", QString(300, QChar('x')), ".."};
    QStringList locations;
    for (const QString &name : dragged) {
        model.append(named(name));
        locations.append(model.shortcutAt(model.rowCount() - 1)->location());
    }
    // An earlier drag's file is replaced.
    writeFile(QDir(temp).filePath("Prod.mox"), "old");
    QModelIndexList indexes;
    for (int row = 0; row < model.rowCount(); ++row)
        indexes.append(model.index(row, 0));
    const QStringList files = model.exportForDrag(indexes);
    QCOMPARE(files.size(), 5);
    const QString canonicalTemp = QFileInfo(temp).canonicalFilePath();
    for (const QString &path : files) {
        QCOMPARE(QFileInfo(path).canonicalPath(), canonicalTemp);
        QVERIFY(QFileInfo(path).fileName().toUtf8().size() <= 255);
        QCOMPARE(fileNames(path).size(), 1);
    }
    QCOMPARE(readFile(outside), QByteArray("keep"));
    QCOMPARE(fileNames(QDir(temp).filePath("Prod.mox")), QStringList{"Prod"});
    // The listed shortcuts keep their own places.
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.shortcutAt(row)->location(), locations.at(row));
}

// Exported shortcuts join the file's own. The listed ones then belong to
// the file; once it is detached their next save goes to config.xml, and a
// shortcut of the settings store stays there: nothing is lost on any side.
void TestShortcutList::exportMergesAndMovesLocation()
{
    const QString file = m_Dir.filePath("export.mox");
    writeFile(file, shortcutFile("<Shortcut name=\"Old\" type=\"direct\"/>"));
    writeFile(config().fileName(), shortcutFile("<Shortcut name=\"A\" type=\"direct\"/>"
                                                "<Shortcut name=\"B\" type=\"http\"/>"));
    config().load(config().fileName());
    ShortcutsModel model;
    model.reload();
    Shortcut *own = named(QStringLiteral("S"), Shortcut::Http);
    own->setInSettings(true);
    model.append(own);
    QVERIFY(model.exportToFile(
        file, {model.indexByName("A"), model.indexByName("B"), model.indexByName("S")}));
    QCOMPARE(fileNames(file), (QStringList{"A", "B", "Old", "S"}));
    const QString canonical = QFileInfo(file).canonicalFilePath();
    for (const char *name : {"A", "B", "S"})
        QCOMPARE(model.findByName(name)->location(), canonical + '/' + name);
    QVERIFY(model.findByName("S")->inSettings());
    QCOMPARE(fileNames(config().fileName()), (QStringList{"A", "B"}));

    QVERIFY(model.saveAll());
    QCOMPARE(fileNames(config().fileName()), (QStringList{"A", "B"}));
    QCOMPARE(SettingsManager::instance().shortcutNames(), QStringList{"S"});
    QCOMPARE(fileNames(file), (QStringList{"A", "B", "Old", "S"}));
    model.reload();
    QStringList listed = names(model);
    listed.sort();
    QCOMPARE(listed, (QStringList{"A", "B", "S"}));
    QVERIFY(!model.exportToFile(m_Dir.filePath("no/such/folder/x.mox"), {model.indexByName("A")}));
}

void TestShortcutList::importBadFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("not XML") << "text";
    QTest::newRow("empty") << "empty";
    QTest::newRow("folder") << "folder";
    QTest::newRow("missing") << "missing";
}

void TestShortcutList::importBadFiles()
{
    QFETCH(QString, kind);
    writeFile(config().fileName(), shortcutFile("<Shortcut name=\"A\" type=\"direct\"/>"));
    config().load(config().fileName());
    const QString path = m_Dir.filePath("bad-" + kind);
    if (kind == "text")
        writeFile(path, "this is no configuration <<<");
    else if (kind == "empty")
        writeFile(path, "");
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(path));
    const QByteArray before = readFile(path);
    ShortcutsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.reload();
    const QStringList refused = model.importFiles({path});
    QCOMPARE(names(model), QStringList{"A"});
    QCOMPARE(fileNames(config().fileName()), QStringList{"A"});
    if (kind != "folder" && kind != "missing")
        QCOMPARE(readFile(path), before);
    // A file that gives nothing is refused: the window tells the user.
    QCOMPARE(refused, QStringList{path});
    QVERIFY(config().attachedFileNames().isEmpty());
}

// A configuration file without a shortcut is imported: nothing added, and
// no error to tell.
void TestShortcutList::importFileWithoutShortcuts()
{
    writeFile(config().fileName(), shortcutFile("<Shortcut name=\"A\" type=\"direct\"/>"));
    config().load(config().fileName());
    const QString file = m_Dir.filePath("none.mox");
    writeFile(file, shortcutFile(""));
    ShortcutsModel model;
    model.reload();
    QVERIFY(model.importFiles({file}).isEmpty());
    QCOMPARE(names(model), QStringList{"A"});
    QVERIFY(config().attachedFileNames().isEmpty());
}

void TestShortcutList::importGoodFile()
{
    writeFile(config().fileName(), shortcutFile("<Shortcut name=\"A\" type=\"direct\"/>"));
    config().load(config().fileName());
    const QString file = m_Dir.filePath("good.mox");
    const QByteArray content = shortcutFile("<Shortcut name=\"A\" type=\"http\" url=\"http://a\"/>"
                                            "<Shortcut name=\"B\" type=\"local\"/>");
    writeFile(file, content);
    ShortcutsModel model;
    model.reload();
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QVERIFY(model.importFiles({file}).isEmpty());
    QCOMPARE(reset.size(), 1);
    QStringList listed = names(model);
    listed.sort();
    QCOMPARE(listed, (QStringList{"A", "A - (1)", "B"}));
    QCOMPARE(fileNames(config().fileName()), (QStringList{"A", "A - (1)", "B"}));
    QCOMPARE(readFile(file), content);
}

MOX_ISOLATED_TEST_MAIN(TestShortcutList, QApplication)
#include "tst_shortcutlist.moc"

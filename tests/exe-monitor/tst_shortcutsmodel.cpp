// The list of shortcuts over real stores: loading config.xml, its attached
// files and the settings store with the clash suffixes, writing everything
// back, and the import of a shortcut file in and outside administrator mode.
#include "../common/isolatedhome.h"
#include "../common/testfiles.h"
#include "config/configurationmanager.h"
#include "config/directshortcut.h"
#include "config/settingsmanager.h"
#include "exe-monitor/shortcutsmodel.h"
#include "shortcutfiles.h"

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

SettingsManager &settings()
{
    return SettingsManager::instance();
}

// "name|kind|s" (settings store) or "name|kind|c" (configuration) per row.
QStringList rows(const ShortcutsModel &model, bool sorted = false)
{
    QStringList list;
    for (const Shortcut *s : model.shortcuts())
        list.append(s->name() + '|' + shortcutTypeText(s->type()) + '|' +
                    (s->inSettings() ? 's' : 'c'));
    if (sorted)
        list.sort();
    return list;
}

void addSettingsShortcut(const QString &name, const char *type)
{
    static_cast<ShortcutSerializer &>(settings()).setValue(name, "name", name);
    static_cast<ShortcutSerializer &>(settings()).setValue(name, "type", QLatin1String(type));
}

} // namespace

class TestShortcutsModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void loadsBothStores();
    void attachedFileClash();
    void saveAllWritesEachToItsStore();
    void importInAdminMode();
    void importOutsideAdminMode();
    void differencesSurviveDisabledSettings();

private:
    void import(ShortcutsModel &model, const QString &path);
    QTemporaryDir m_Dir;
};

void TestShortcutsModel::init()
{
    ConfigurationManager::setAdminMode(false);
    for (const QString &attached : config().attachedFileNames())
        config().detachConfigurationFile(attached);
    writeFile(config().fileName(), shortcutFile(""));
    config().load(config().fileName());
    settings().setSettingsDisabled(false);
    settings().removeAllShortcuts();
}

void TestShortcutsModel::loadsBothStores()
{
    writeFile(config().fileName(),
              shortcutFile("<Shortcut name=\"A\" type=\"direct\"/><Shortcut name=\"B\" "
                           "type=\"HTTP\"/><Shortcut name=\"site/C\" type=\"local\"/>"
                           "<Shortcut name=\"untyped\"/>"));
    config().load(config().fileName());
    addSettingsShortcut("S", "local");
    addSettingsShortcut("A", "http");

    ShortcutsModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.reload();
    QCOMPARE(resets.size(), 1);
    // A name found in both stores is told apart on both sides; a shortcut
    // without a type is not listed.
    QCOMPARE(rows(model), (QStringList{"A (configuration)|direct|c", "B|http|c", "site/C|local|c",
                                       "S|local|s", "A (settings)|http|s"}));
    QCOMPARE(model.findByName("A (configuration)")->location(),
             config().fileName() + "/A (configuration)");
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.data(model.index(2, 0)).toString(), QStringLiteral("site/C"));
}

void TestShortcutsModel::attachedFileClash()
{
    writeFile(config().fileName(), shortcutFile("<Shortcut name=\"A\" type=\"direct\"/>"));
    config().load(config().fileName());
    const QString other = m_Dir.filePath("other.xml");
    writeFile(other, shortcutFile("<Shortcut name=\"A\" type=\"local\"/><Shortcut name=\"A\" "
                                  "type=\"http\"/>"));
    QVERIFY(config().attachConfigurationFile(other, false));
    addSettingsShortcut("A", "local");
    ShortcutsModel model;
    model.reload();
    // Within the files the later duplicates get numbers; the settings
    // store's one is told apart from the configuration.
    QCOMPARE(rows(model),
             (QStringList{"A (configuration)|direct|c", "A - (1)|http|c", "A (settings)|local|s"}));
    config().detachConfigurationFile(QFileInfo(other).canonicalFilePath());
}

void TestShortcutsModel::saveAllWritesEachToItsStore()
{
    writeFile(config().fileName(), shortcutFile("<Shortcut name=\"A\" type=\"direct\"/>"));
    config().load(config().fileName());
    addSettingsShortcut("S", "local");
    ShortcutsModel model;
    model.reload();
    // Entries the list does not hold are gone after it is written.
    config().setValue("stale", "type", "direct");
    addSettingsShortcut("old", "http");

    QVERIFY(!model.saveAll()); // outside administrator mode config.xml stays
    QCOMPARE(fileNames(config().fileName()), QStringList{"A"});
    QCOMPARE(settings().shortcutNames(), QStringList{"S"});
    QCOMPARE(config().shortcutNames(), QStringList{"A"});

    ConfigurationManager::setAdminMode(true);
    config().setValue("stale", "type", "direct");
    QVERIFY(model.saveAll());
    QCOMPARE(fileNames(config().fileName()), QStringList{"A"});
    ShortcutsModel reread;
    reread.reload();
    QCOMPARE(rows(reread), (QStringList{"A|direct|c", "S|local|s"}));
}

void TestShortcutsModel::import(ShortcutsModel &model, const QString &path)
{
    // What the window's import does with one file.
    model.saveAll();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    QVERIFY(config().attachConfigurationFile(canonical, true));
    model.reload();
    QVERIFY(config().detachConfigurationFile(canonical));
    model.saveAll();
    model.reload();
}

void TestShortcutsModel::importInAdminMode()
{
    ConfigurationManager::setAdminMode(true);
    writeFile(config().fileName(), shortcutFile("<Shortcut name=\"A\" type=\"direct\"/>"));
    config().load(config().fileName());
    const QString file = m_Dir.filePath("import.xml");
    const QByteArray imported =
        shortcutFile("<Shortcut name=\"I1\" type=\"http\" url=\"http://i\"/>"
                     "<Shortcut name=\"site/I2\" type=\"local\"/>");
    writeFile(file, imported);
    ShortcutsModel model;
    model.reload();
    import(model, file);
    QCOMPARE(rows(model, true), (QStringList{"A|direct|c", "I1|http|c", "site/I2|local|c"}));
    QCOMPARE(fileNames(config().fileName()), (QStringList{"A", "I1", "site/I2"}));
    QCOMPARE(config().value(config().fileName() + "/I1", "url", QString()).toString(),
             QStringLiteral("http://i"));
    QCOMPARE(readFile(file), imported);
}

void TestShortcutsModel::importOutsideAdminMode()
{
    // config.xml cannot take them: the imported shortcuts are kept in the
    // settings store rather than lost.
    writeFile(config().fileName(), shortcutFile("<Shortcut name=\"A\" type=\"direct\"/>"));
    config().load(config().fileName());
    const QString file = m_Dir.filePath("import2.xml");
    writeFile(file, shortcutFile("<Shortcut name=\"I1\" type=\"http\" url=\"http://i\"/>"
                                 "<Shortcut name=\"site/I2\" type=\"local\"/>"
                                 "<Shortcut name=\"S\" type=\"http\" url=\"http://new\"/>"));
    // The user's own shortcut of a name the file also holds.
    addSettingsShortcut("S", "http");
    static_cast<ShortcutSerializer &>(settings()).setValue("S", "url", "http://mine");
    ShortcutsModel model;
    model.reload();
    import(model, file);
    QCOMPARE(rows(model, true), (QStringList{"A|direct|c", "I1|http|s", "S (configuration)|http|s",
                                             "S|http|s", "site/I2|local|s"}));
    QCOMPARE(settings().shortcutNames(), (QStringList{"I1", "S", "S (configuration)", "site/I2"}));
    QCOMPARE(fileNames(config().fileName()), QStringList{"A"});
    const auto url = [](const char *name) {
        return static_cast<ShortcutSerializer &>(settings())
            .value(name, "url", QString())
            .toString();
    };
    QCOMPARE(url("I1"), QStringLiteral("http://i"));
    QCOMPARE(url("S"), QStringLiteral("http://mine"));
    QCOMPARE(url("S (configuration)"), QStringLiteral("http://new"));
}

void TestShortcutsModel::differencesSurviveDisabledSettings()
{
    DirectShortcut s;
    s.setName(QStringLiteral("T"));
    s.setInSettings(true);
    s.terminalConfig().setValue(QStringLiteral("TermHeight"), QStringLiteral("40"));
    s.save();
    settings().setSettingsDisabled(true);
    ShortcutsModel model;
    model.reload();
    model.saveAll();
    model.reload();
    const auto *loaded = dynamic_cast<const DirectShortcut *>(model.findByName("T"));
    QVERIFY(loaded);
    const TerminalConfigDifferences differences =
        loaded->terminalConfig().differencesFromDefaults();
    QCOMPARE(differences, s.terminalConfig().differencesFromDefaults());
    QVERIFY(differences.contains(qMakePair(QStringLiteral("TermHeight"), QStringLiteral("40"))));
}

MOX_ISOLATED_GUILESS_MAIN(TestShortcutsModel)
#include "tst_shortcutsmodel.moc"

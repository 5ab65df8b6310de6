// The browser engine's dictionaries found in a folder: known language codes
// under their display names, others under their own base names; entries of
// removed dictionaries stay. The text fields' spelling dictionaries go with
// the Monitor.
#include "../common/isolatedhome.h"
#include "exe-monitor/monitor.h"
#include "view/widget/spellcheck.h"
#include "view/widget/wtextedit.h"

#include <QApplication>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const QString english =
    QStringLiteral("/usr/share/hunspell/en_US.aff|/usr/share/hunspell/en_US.dic");

// Registered before the Monitor exists, so it runs after the Monitor's
// destructor at exit.
void dictionariesGoneAtExit()
{
    if (loadedDictionary(english)) {
        std::fputs("FAIL: a spelling dictionary outlived the Monitor\n", stderr);
        _exit(1);
    }
}

} // namespace

class TestSpellCheckDictionaries : public QObject
{
    Q_OBJECT

private slots:
    void dictionariesGoWithTheMonitor();
    void scan();
};

void TestSpellCheckDictionaries::dictionariesGoWithTheMonitor()
{
    QVERIFY(std::atexit(dictionariesGoneAtExit) == 0);
    auto *editor = new WTextEdit(nullptr, QStringLiteral("comment"), nullptr);
    requestSpellDictionary(editor, english);
    QTRY_VERIFY(loadedDictionary(english));
    delete editor;
    Monitor::instance();
    // Editors are gone by then; the dictionary stays until the Monitor goes.
    QVERIFY(loadedDictionary(english));
}

void TestSpellCheckDictionaries::scan()
{
    QTemporaryDir dir;
    for (const char *name : {"fr_FR.bdic", "xx_custom.bdic", "de_DE.dic", "en_US.aff"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub.bdic")));

    Monitor &monitor = Monitor::instance();
    monitor.scanSpellCheckDictionaries(dir.filePath(QStringLiteral("missing")));
    QVERIFY(monitor.spellLanguages().isEmpty());

    monitor.scanSpellCheckDictionaries(dir.path());
    const QMap<QString, QString> expected{
        {QStringLiteral("French"), QStringLiteral("fr_FR")},
        {QStringLiteral("xx_custom"), QStringLiteral("xx_custom")}};
    QCOMPARE(monitor.spellLanguages(), expected);

    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("fr_FR.bdic"))));
    monitor.scanSpellCheckDictionaries(dir.path());
    QCOMPARE(monitor.spellLanguages(), expected);
}

MOX_ISOLATED_TEST_MAIN(TestSpellCheckDictionaries, QApplication)

#include "tst_spellcheckdictionaries.moc"

// The browser engine's dictionaries found in a folder: known language codes
// under their display names, others under their own base names; entries of
// removed dictionaries stay.
#include "../common/isolatedhome.h"
#include "exe-monitor/monitor.h"

#include <QApplication>
#include <QtTest>

class TestSpellCheckDictionaries : public QObject
{
    Q_OBJECT

private slots:
    void scan();
};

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

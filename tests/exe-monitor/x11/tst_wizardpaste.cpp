// The real program in administration mode: a new shortcut's Command box
// (the wizard's second page) takes Control+V while nobody owns the X
// clipboard, and mox goes on; Escape then closes the wizard, and closing
// the Monitor window ends mox as usual.
#include "../../common/isolatedhome.h"
#include "moxprogram.h"

#include <QtTest>

class TestWizardPaste : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pasteWithNothingCopied();
};

void TestWizardPaste::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing (scripts/install-deps.sh installs it)");
}

void TestWizardPaste::pasteWithNothingCopied()
{
    Mox mox({QStringLiteral("-a")});
    const QString monitor = mox.window();
    QVERIFY(!monitor.isEmpty());
    // New..., a name, Return for Next (at once, where the mnemonic's click
    // would come later): the host page with the host name focused; Tab moves
    // to the Command box.
    QVERIFY(pressKeys(monitor, QStringLiteral("alt+n")));
    const QString wizardTitle = QStringLiteral("Ostrand Desktop Client - New Shortcut");
    const QString wizard = mox.window(wizardTitle);
    QVERIFY(!wizard.isEmpty());
    QVERIFY(pressKeys(wizard, QStringLiteral("N e w Return h Tab ctrl+v")));
    // Escape comes after the paste: once the wizard has gone, the paste was
    // handled.
    QVERIFY(pressKeys(wizard, QStringLiteral("Escape")));
    QTRY_VERIFY_WITH_TIMEOUT(
        windowsNamed(wizardTitle).isEmpty() || mox.process.state() != QProcess::Running, 30000);
    QCOMPARE(mox.process.state(), QProcess::Running);
    QCOMPARE(windowsNamed(mox.windowTitle()), QStringList{monitor});
    QVERIFY(pressKeys(monitor, QStringLiteral("alt+F4")));
    QVERIFY(mox.ended());
    QCOMPARE(mox.process.exitCode(), 0);
}

MOX_ISOLATED_GUILESS_MAIN(TestWizardPaste)
#include "tst_wizardpaste.moc"

// The shortcut wizard's terminal settings page end to end: opened over a
// shortcut from config.xml it changes nothing but its own GSSAPI tie; a
// value typed into a page reaches config.xml and, when the shortcut starts,
// the registry session the terminal program's stand-in loads.
#include "../../common/isolatedhome.h"
#include "../../common/testfiles.h"
#include "config/configurationmanager.h"
#include "config/directshortcut.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "exe-monitor/shortcutsmodel.h"
#include "exe-monitor/shortcutwizard.h"
#include "exe-monitor/terminalsmodel.h"
#include "terminal/moxterminal.h"
#include "terminal/settingsstore.h"
#include "terminal/trlttyconfigwidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {

const char GssapiName[] = "ConfigWidgetTrlttyQStackedWidgetQWidgetConnectionSSHKexQGroupBoxKeyexc"
                          "hangealgorithmoptionsQCheckBoxAttemptGSSAPIkeyexchange";
const char ColumnsName[] = "ConfigWidgetTrlttyQStackedWidgetQWidgetWindowQGroupBoxSetthesizeofthe"
                           "windowQLineEditColumns";

ConfigurationManager &config()
{
    return ConfigurationManager::instance();
}

} // namespace

class TestWizardTerminalPage : public QObject
{
    Q_OBJECT

    MonitorConfigurationHost m_Host;
    MonitorConnectionHost m_ConnectionHost;
    QTemporaryDir m_Dir;
    QTcpServer m_Server;
    QList<MessageBoxManager::Request> m_Boxes;

    void loadShortcuts(const QByteArray &shortcuts)
    {
        writeFile(config().fileName(),
                  "<kmv product=\"Ostrand Desktop Client\" version=\"x\" configVersion=\"2\">"
                  "<Shortcuts>" +
                      shortcuts + "</Shortcuts></kmv>");
        config().load(config().fileName());
        Monitor::instance().shortcuts().reload();
    }

    // A shortcut of config.xml with one stored difference.
    DirectShortcut *storedShortcut()
    {
        loadShortcuts("<Shortcut name=\"Term\" type=\"direct\" hostName=\"127.0.0.1\"/>");
        auto *shortcut =
            static_cast<DirectShortcut *>(Monitor::instance().shortcuts().findByName("Term"));
        if (!shortcut)
            return nullptr;
        shortcut->setUserName(QStringLiteral("ann"));
        shortcut->setPasswordRequired(false);
        shortcut->setTerminalPortUsed(true);
        shortcut->setTerminalPort(m_Server.serverPort());
        shortcut->terminalConfig().setValue(QStringLiteral("TerminalType"),
                                            QStringLiteral("vt100"));
        shortcut->save();
        config().save();
        return shortcut;
    }

    std::unique_ptr<ShortcutWizard> wizardOnTerminalPage(Shortcut *input)
    {
        auto wizard = std::make_unique<ShortcutWizard>(input);
        wizard->move(10, 10);
        wizard->show();
        if (!QTest::qWaitForWindowExposed(wizard.get()))
            qWarning("wizard not exposed");
        wizard->m_Stage7PushButton->setChecked(true);
        return wizard;
    }

    void shoot(const QString &name)
    {
        const QString folder = qEnvironmentVariable("MOX_SHOT_DIR");
        if (folder.isEmpty())
            return;
        QTest::qWait(300);
        QProcess::execute("import", {"-window", "root", folder + "/" + name + ".png"});
    }

    QTreeWidgetItem *treeItem(TrlttyConfigWidget *widget, const QString &path)
    {
        QTreeWidget *tree = widget->categoryTree();
        const QStringList parts = path.split(QLatin1Char('/'));
        QTreeWidgetItem *item = nullptr;
        for (const QString &part : parts) {
            QTreeWidgetItem *found = nullptr;
            const int count = item ? item->childCount() : tree->topLevelItemCount();
            for (int i = 0; i < count && !found; ++i) {
                QTreeWidgetItem *child = item ? item->child(i) : tree->topLevelItem(i);
                if (child->text(0) == part)
                    found = child;
            }
            item = found;
            if (!item)
                return nullptr;
        }
        return item;
    }

private slots:
    void initTestCase()
    {
        MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &r) {
            m_Boxes.append(r);
            return QMessageBox::Ok;
        });
        ConfigurationManager::setAdminMode(true);
        QVERIFY(m_Dir.isValid());
        QVERIFY(m_Server.listen(QHostAddress::LocalHost));
        connect(&m_Server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_Server.nextPendingConnection())
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
        MOXTerminal::setTerminalProgramPath(QStringLiteral(MOX_TRLTTY_STANDIN));
        qputenv("TRLTTY_STANDIN_RECORD", QFile::encodeName(m_Dir.filePath("record-%p.txt")));
        qunsetenv("TRLTTY_STANDIN_SCRIPT");
    }

    void openingChangesOnlyTheGssapiTie()
    {
        DirectShortcut *listed = storedShortcut();
        QVERIFY(listed);
        const TerminalConfigDifferences before = listed->terminalConfig().differencesFromDefaults();
        QVERIFY(before.contains({"TerminalType", "vt100"}));
        auto wizard = wizardOnTerminalPage(listed);
        QTRY_VERIFY(wizard->terminalSettingsWidget());
        TrlttyConfigWidget *page = wizard->terminalSettingsWidget();
        QTRY_VERIFY(page->isVisible());
        auto *gssapi = page->findChild<QCheckBox *>(QLatin1String(GssapiName));
        QVERIFY(gssapi);
        // Standard authentication: no GSSAPI key exchange, and no choice of it.
        QVERIFY(wizard->m_AuthenticationStandardRadioButton->isChecked());
        QVERIFY(!gssapi->isChecked());
        QVERIFY(!gssapi->isEnabled());
        QCOMPARE(store_get_bool(page->configuration(), AuthGSSAPIKEX), false);
        // The page shows the shortcut's own settings, less what it sets.
        QVERIFY(!page->pageForPath(QStringLiteral("Connection/SSH/Tunnels")));
        shoot(QStringLiteral("wizard-terminal-page"));
        const QStringList shots{"Window", "Connection/SSH/Kex", "Window/Colours",
                                "Terminal/Keyboard"};
        for (const QString &path : shots) {
            QTreeWidgetItem *item = treeItem(page, path);
            QVERIFY2(item, qPrintable(path));
            page->categoryTree()->setCurrentItem(item);
            QTRY_VERIFY(page->pageForPath(path)->isVisible());
            shoot(QStringLiteral("wizard-") + QString(path).replace('/', '-').replace(' ', '-'));
        }
        wizard->m_FinishPushButton->click();
        std::unique_ptr<Shortcut> result(
            wizard->resultShortcut() == listed ? nullptr : wizard->resultShortcut());
        auto *direct = static_cast<DirectShortcut *>(result ? result.get() : listed);
        // What the default file lacks or holds otherwise, as before, with the
        // tie's one change.
        QMap<QString, QString> expected;
        for (const auto &[key, value] : before)
            expected.insert(key, value);
        expected.insert(QStringLiteral("AuthGSSAPIKEX"), QStringLiteral("0"));
        QMap<QString, QString> after;
        for (const auto &[key, value] : direct->terminalConfig().differencesFromDefaults())
            after.insert(key, value);
        QCOMPARE(after, expected);
        QVERIFY(before.contains({"AuthGSSAPIKEX", "1"}));
    }

    void typedColumnsReachConfigAndTerminal()
    {
        DirectShortcut *listed = storedShortcut();
        QVERIFY(listed);
        auto wizard = wizardOnTerminalPage(listed);
        QTRY_VERIFY(wizard->terminalSettingsWidget());
        TrlttyConfigWidget *page = wizard->terminalSettingsWidget();
        page->categoryTree()->setCurrentItem(treeItem(page, QStringLiteral("Window")));
        auto *columns = page->findChild<QLineEdit *>(QLatin1String(ColumnsName));
        QVERIFY(columns);
        QTRY_VERIFY(columns->isVisible());
        QCOMPARE(columns->text(), QStringLiteral("80"));
        // Columns and Rows side by side, half the group each, labels above.
        auto *rows = page->findChild<QLineEdit *>(
            QLatin1String("ConfigWidgetTrlttyQStackedWidgetQWidgetWindowQGroupBoxSetthesizeofthe"
                          "windowQLineEditRows"));
        QVERIFY(rows);
        const QRect columnsBox(columns->mapTo(page, QPoint()), columns->size());
        const QRect rowsBox(rows->mapTo(page, QPoint()), rows->size());
        QCOMPARE(rowsBox.top(), columnsBox.top());
        QVERIFY(columnsBox.right() < rowsBox.left());
        QVERIFY(qAbs(columnsBox.width() - rowsBox.width()) <= 4);
        QLabel *label = page->labelFor(columns);
        QVERIFY(label->mapTo(page, QPoint()).y() + label->height() <= columnsBox.top());
        columns->setFocus();
        columns->selectAll();
        QTest::keyClicks(columns, "132");
        QCOMPARE(columns->text(), QStringLiteral("132"));
        QCOMPARE(store_get_int(page->configuration(), TermWidth), 132);
        wizard->m_FinishPushButton->click();
        QCOMPARE(wizard->result(), int(QDialog::Accepted));
        Shortcut *result = wizard->resultShortcut();
        QVERIFY(result);
        result->save();
        config().save();
        wizard.reset();
        if (result != listed)
            delete result;
        QStringList widths;
        QXmlStreamReader xml(readFile(config().fileName()));
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement &&
                xml.name() == QLatin1String("Entry") &&
                xml.attributes().value(QLatin1String("key")) == QLatin1String("TermWidth"))
                widths << xml.attributes().value(QLatin1String("value")).toString();
        }
        QCOMPARE(widths, QStringList{QStringLiteral("132")});

        // Read back from config.xml and started.
        config().load(config().fileName());
        DirectShortcut again(QStringLiteral("Term"), false, QString());
        QCOMPARE(again.terminalConfig().value(QStringLiteral("TermWidth")), QStringLiteral("132"));
        again.setPasswordRequired(false);
        QVERIFY(again.start());
        TerminalsModel &terminals = Monitor::instance().terminals();
        QTRY_COMPARE(terminals.rowCount(), 1);
        QPointer<MOXTerminal> runner = terminals.terminalAt(0);
        QByteArray record;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QString &name :
                     QDir(m_Dir.path()).entryList({QStringLiteral("record-*.txt")})) {
                    record = readFile(m_Dir.filePath(name));
                    if (record.contains("value dword TermWidth "))
                        return true;
                }
                return false;
            }(),
            30000);
        // REG_DWORD 132, its bytes from the least significant.
        QVERIFY2(record.contains("\nvalue dword TermWidth 84000000\n"), record.constData());
        runner->process().kill();
        QTRY_VERIFY(!runner);
        QCOMPARE(terminals.rowCount(), 0);
    }
};

MOX_ISOLATED_TEST_MAIN(TestWizardTerminalPage, QApplication)
#include "tst_wizardterminalpage.moc"

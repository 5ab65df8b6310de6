// The known-hosts and stored-passwords dialogs over the process's hosts
// list and password store.
#include "../common/isolatedhome.h"
#include "config/configurationhost.h"
#include "config/manageknownhosts.h"
#include "config/managepasswords.h"
#include "config/passwordscrambler.h"
#include "config/passwordstore.h"
#include "config/settingsmanager.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QtTest>

namespace {

class StyleHost : public ConfigurationHost
{
public:
    StyleHost() { ConfigurationHost::install(this); }
    ~StyleHost() override { ConfigurationHost::install(nullptr); }
    int dialogsButtonsStyle() const override { return style; }
    int style = 2;
};

void resetHosts()
{
    QDomElement hosts = AuthorizedHostsManager::instance()->hostsElement();
    while (!hosts.firstChild().isNull())
        hosts.removeChild(hosts.firstChild());
}

int rowOf(QTableWidget *table, const QString &name, const QString &digest)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0)->text() == name && table->item(row, 3)->text() == digest)
            return row;
    }
    return -1;
}

} // namespace

class TestKnownHostsDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void knownHostsTable();
    void clearSelectedRows_data();
    void clearSelectedRows();
    void clearAllHosts();
    void passwordItems();
    void terminalUserNameIsListedByItsKey();
    void clearSelectedPassword();
    void clearAllPasswords();
    void buttonStyles_data();
    void buttonStyles();
};

void TestKnownHostsDialogs::init()
{
    resetHosts();
    PasswordStore::instance()->clearAll();
}

void TestKnownHostsDialogs::knownHostsTable()
{
    AuthorizedHostsManager *manager = AuthorizedHostsManager::instance();
    manager->addHost("10.0.0.1", "alpha", "", "");
    manager->addHost("10.0.0.2", "beta", "3", "Zm9v");
    ManageKnownHosts dialog(manager->hosts());
    QTableWidget *table = dialog.table();
    QCOMPARE(dialog.objectName(), QStringLiteral("ManageKnownHosts"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Ostrand Desktop Client - Manage known hosts"));
    QCOMPARE(table->columnCount(), 4);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Host name"));
    QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Certificate digest"));
    QVERIFY(table->isSortingEnabled());
    QCOMPARE(table->rowCount(), 2);
    const int beta = rowOf(table, "beta", "Zm9v");
    QVERIFY(beta >= 0);
    QCOMPARE(table->item(beta, 1)->text(), QStringLiteral("10.0.0.2"));
    QCOMPARE(table->item(beta, 2)->text(), QStringLiteral("3"));
    QVERIFY(dialog.findChild<QPushButton *>("m_OKPushButton")->isDefault());
}

void TestKnownHostsDialogs::clearSelectedRows_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::newRow("by name, ascending") << 0 << Qt::AscendingOrder;
    QTest::newRow("by name, descending") << 0 << Qt::DescendingOrder;
    QTest::newRow("by digest, descending") << 3 << Qt::DescendingOrder;
}

// Two selected rows go with both their entries, whatever the sort order;
// the third row and its entry stay.
void TestKnownHostsDialogs::clearSelectedRows()
{
    QFETCH(int, sortColumn);
    QFETCH(Qt::SortOrder, order);
    AuthorizedHostsManager *manager = AuthorizedHostsManager::instance();
    manager->addHost("10.0.0.1", "alpha", "", "Yw==");
    manager->addHost("10.0.0.2", "beta", "", "YQ==");
    manager->addHost("10.0.0.3", "gamma", "", "Yg==");
    ManageKnownHosts dialog(manager->hosts());
    QTableWidget *table = dialog.table();
    table->sortItems(sortColumn, order);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    table->clearSelection();
    const int gamma = rowOf(table, "gamma", "Yg==");
    const int alpha = rowOf(table, "alpha", "Yw==");
    // Gamma first, then alpha: the selection is not in row order.
    table->selectRow(gamma);
    table->selectionModel()->select(table->model()->index(alpha, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(table->selectedItems().size(), 8);

    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::mouseClick(dialog.findChild<QPushButton *>("m_ClearPushButton"), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("beta"));
    QCOMPARE(manager->hosts(), QList<HostRecord>({{"beta", "10.0.0.2", "", "YQ=="}}));
    QVERIFY(finished.isEmpty());
}

void TestKnownHostsDialogs::clearAllHosts()
{
    AuthorizedHostsManager *manager = AuthorizedHostsManager::instance();
    manager->addHost("10.0.0.1", "alpha", "", "");
    manager->addHost("10.0.0.2", "beta", "", "");
    ManageKnownHosts dialog(manager->hosts());
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::mouseClick(dialog.findChild<QPushButton *>("m_ClearAllPushButton"), Qt::LeftButton);
    QCOMPARE(accepted.size(), 1);
    QVERIFY(manager->hosts().isEmpty());
}

void TestKnownHostsDialogs::passwordItems()
{
    PasswordStore *store = PasswordStore::instance();
    QVERIFY(store->setUserName("srv:80", "dave"));
    QVERIFY(store->setPassword("dave@srv:80", "pw"));
    ManagePasswords dialog(SettingsManager::instance().storedPasswordKeys());
    QCOMPARE(dialog.objectName(), QStringLiteral("ManagePasswords"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Ostrand Desktop Client - Manage password"));
    QStringList texts;
    for (int i = 0; i < dialog.list()->count(); ++i)
        texts.append(dialog.list()->item(i)->text());
    QCOMPARE(texts, QStringList({"Password for: dave@srv:80", "Username for: srv:80"}));
}

// The terminal keeps a host's user name under the host key "@host:port":
// it is listed as a user name, its password beside it as a password.
void TestKnownHostsDialogs::terminalUserNameIsListedByItsKey()
{
    PasswordStore *store = PasswordStore::instance();
    QVERIFY(store->setUserName(passwordHostKey(QStringLiteral("host"), 22), "eve"));
    QVERIFY(store->setPassword(QStringLiteral("eve") + passwordHostKey(QStringLiteral("host"), 22),
                               "secret"));
    ManagePasswords dialog(SettingsManager::instance().storedPasswordKeys());
    QStringList texts;
    for (int i = 0; i < dialog.list()->count(); ++i)
        texts << dialog.list()->item(i)->text();
    texts.sort();
    QCOMPARE(texts, QStringList({QStringLiteral("Password for: eve@host:22"),
                                 QStringLiteral("Username for: @host:22")}));
}

void TestKnownHostsDialogs::clearSelectedPassword()
{
    PasswordStore *store = PasswordStore::instance();
    QVERIFY(store->setUserName("srv:80", "dave"));
    QVERIFY(store->setPassword("dave@srv:80", "pw"));
    ManagePasswords dialog(SettingsManager::instance().storedPasswordKeys());
    QListWidget *list = dialog.list();
    list->findItems("Password for: dave@srv:80", Qt::MatchExactly).first()->setSelected(true);
    QTest::mouseClick(dialog.findChild<QPushButton *>("m_ClearPushButton"), Qt::LeftButton);
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Username for: srv:80"));
    QCOMPARE(SettingsManager::instance().storedPasswordKeys(), QStringList({"srv:80"}));
    QCOMPARE(store->password("dave@srv:80"), QString());
    QCOMPARE(store->userName("srv:80"), QStringLiteral("dave"));
}

void TestKnownHostsDialogs::clearAllPasswords()
{
    PasswordStore *store = PasswordStore::instance();
    QVERIFY(store->setPassword("a@h:1", "1"));
    QVERIFY(store->setPassword("b@h:1", "2"));
    ManagePasswords dialog(SettingsManager::instance().storedPasswordKeys());
    QCOMPARE(dialog.list()->count(), 2);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::mouseClick(dialog.findChild<QPushButton *>("m_ClearAllPushButton"), Qt::LeftButton);
    QCOMPARE(accepted.size(), 1);
    QVERIFY(SettingsManager::instance().storedPasswordKeys().isEmpty());
}

void TestKnownHostsDialogs::buttonStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<bool>("hasIcon");
    QTest::addColumn<QSize>("iconSize");
    QTest::newRow("2") << 2 << true << true << QSize(24, 24);
    QTest::newRow("1") << 1 << false << true << QSize(20, 20);
    QTest::newRow("0") << 0 << false << false << QSize();
}

void TestKnownHostsDialogs::buttonStyles()
{
    QFETCH(int, style);
    QFETCH(bool, flat);
    QFETCH(bool, hasIcon);
    QFETCH(QSize, iconSize);
    StyleHost host;
    host.style = style;
    ManageKnownHosts hosts({});
    ManagePasswords passwords({});
    for (QDialog *dialog : {static_cast<QDialog *>(&hosts), static_cast<QDialog *>(&passwords)}) {
        for (const char *name : {"m_ClearPushButton", "m_ClearAllPushButton", "m_OKPushButton"}) {
            auto *button = dialog->findChild<QPushButton *>(name);
            QVERIFY(button);
            QCOMPARE(button->isFlat(), flat);
            QCOMPARE(button->icon().isNull(), !hasIcon);
            if (hasIcon)
                QCOMPARE(button->iconSize(), iconSize);
        }
    }
}

MOX_ISOLATED_TEST_MAIN(TestKnownHostsDialogs, QApplication)
#include "tst_knownhostsdialogs.moc"

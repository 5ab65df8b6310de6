#include "config/managepasswords.h"

#include "common/datafolders.h"
#include "config/dialogbuttonsstyle.h"
#include "config/passwordstore.h"

ManagePasswords::ManagePasswords(const QStringList &keys, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    setWindowTitle(DataNames::productName + tr(" - Manage password"));
    for (qsizetype i = keys.size() - 1; i >= 0; --i) {
        const QString &key = keys.at(i);
        // A password's key is the user followed by the host key; the host key
        // alone ("@host:port") holds a user name.
        const QString text = key.indexOf(QLatin1Char('@')) > 0 ? tr("Password for: %1").arg(key)
                                                               : tr("Username for: %1").arg(key);
        auto *item = new QListWidgetItem(text, m_ListWidget);
        m_Keys.insert(item, key);
    }
    applyDialogButtonsStyle({m_ClearPushButton, m_ClearAllPushButton, m_OKPushButton});
}

void ManagePasswords::on_m_ClearPushButton_clicked()
{
    const QList<QListWidgetItem *> selected = m_ListWidget->selectedItems();
    for (qsizetype i = selected.size() - 1; i >= 0; --i) {
        QListWidgetItem *item = selected.at(i);
        PasswordStore::instance()->removePassword(m_Keys.take(item));
        delete m_ListWidget->takeItem(m_ListWidget->row(item));
    }
}

void ManagePasswords::on_m_ClearAllPushButton_clicked()
{
    PasswordStore::instance()->clearAll();
    accept();
}

void ManagePasswords::on_m_OKPushButton_clicked()
{
    accept();
}

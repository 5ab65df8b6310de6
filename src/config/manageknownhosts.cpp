#include "config/manageknownhosts.h"

#include "common/datafolders.h"
#include "config/dialogbuttonsstyle.h"

#include <set>

ManageKnownHosts::ManageKnownHosts(QList<HostRecord> hosts, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    setWindowTitle(DataNames::productName + tr(" - Manage known hosts"));
    m_TableWidget->setHorizontalHeaderLabels(
        tr("Host name;IP;Certificate error;Certificate digest").split(QLatin1Char(';')));
    m_TableWidget->setSortingEnabled(false);
    m_TableWidget->setRowCount(int(hosts.size()));
    for (int row = 0; row < hosts.size(); ++row) {
        const HostRecord &host = hosts.at(row);
        const QString cells[] = {host.name, host.ip, host.certificateError, host.digest};
        for (int column = 0; column < 4; ++column)
            m_TableWidget->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    m_TableWidget->resizeColumnsToContents();
    m_TableWidget->setSortingEnabled(true);
    applyDialogButtonsStyle({m_ClearPushButton, m_ClearAllPushButton, m_OKPushButton});
}

void ManageKnownHosts::on_m_ClearPushButton_clicked()
{
    // Row by row, each row's own four cells: the selection's cell order is
    // the view's business and need not keep a row's cells together.
    std::set<int> rows;
    const QList<QTableWidgetItem *> selected = m_TableWidget->selectedItems();
    for (const QTableWidgetItem *item : selected)
        rows.insert(item->row());
    AuthorizedHostsManager *manager = AuthorizedHostsManager::instance();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int row = *it;
        auto cell = [this, row](int column) {
            const QTableWidgetItem *item = m_TableWidget->item(row, column);
            return item ? item->text() : QString();
        };
        const QDomElement host = manager->isHostAuthorized(cell(1), cell(0), cell(2), cell(3));
        if (!host.isNull())
            manager->hostsElement().removeChild(host);
        m_TableWidget->removeRow(row);
    }
}

void ManageKnownHosts::on_m_ClearAllPushButton_clicked()
{
    QDomElement hosts = AuthorizedHostsManager::instance()->hostsElement();
    QDomNode node = hosts.lastChild();
    while (!node.isNull()) {
        const QDomNode previous = node.previousSibling();
        if (node.isElement() && node.toElement().tagName() == QLatin1String("host"))
            hosts.removeChild(node);
        node = previous;
    }
    accept();
}

void ManageKnownHosts::on_m_OKPushButton_clicked()
{
    accept();
}

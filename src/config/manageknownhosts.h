// Lists the hosts kept in hosts.xml and forgets selected ones or all.
#pragma once

#include "connection/authorizedhostsmanager.h"
#include "ui_manageknownhosts.h"

#include <QDialog>

class ManageKnownHosts : public QDialog, private Ui::ManageKnownHosts
{
    Q_OBJECT

public:
    ManageKnownHosts(QList<HostRecord> hosts, QWidget *parent = nullptr,
                     Qt::WindowFlags flags = {});

    QTableWidget *table() const { return m_TableWidget; }

public slots:
    void on_m_ClearPushButton_clicked();
    void on_m_ClearAllPushButton_clicked();
    void on_m_OKPushButton_clicked();
};

// Lists the keys of the password store and forgets selected ones or all.
#pragma once

#include "ui_managepasswords.h"

#include <QDialog>
#include <QHash>

class ManagePasswords : public QDialog, private Ui::ManagePasswords
{
    Q_OBJECT

public:
    ManagePasswords(const QStringList &keys, QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    QListWidget *list() const { return m_ListWidget; }

public slots:
    void on_m_ClearPushButton_clicked();
    void on_m_ClearAllPushButton_clicked();
    void on_m_OKPushButton_clicked();

private:
    QHash<QListWidgetItem *, QString> m_Keys;
};

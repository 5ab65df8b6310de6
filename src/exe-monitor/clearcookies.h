// The dialog that lists cookies and lets the user choose which to clear.
#pragma once

#include <QDialog>
#include <QList>
#include <QNetworkCookie>

class QCheckBox;
class QListWidget;
class QPushButton;

class ClearCookies : public QDialog
{
    Q_OBJECT
public:
    explicit ClearCookies(const QList<QNetworkCookie> &cookies, QWidget *parent = nullptr,
                          Qt::WindowFlags flags = {});

    QListWidget *m_ListWidget;
    QCheckBox *m_ClearCookiesCheckBox;
    QPushButton *m_ClearPushButton;
    QPushButton *m_CancelPushButton;

private slots:
    void on_m_ClearPushButton_clicked();
    void on_m_CancelPushButton_clicked();
    void on_m_ClearCookiesCheckBox_stateChanged(int state);
};

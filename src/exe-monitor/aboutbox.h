// The about box: the product, its version, the report viewer's version and
// the system information for support.
#pragma once

#include <QDialog>

class QLabel;

class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    QString text() const;

private slots:
    void viewerVersionChanged(const QString &version);

private:
    QLabel *m_Text;
    QLabel *m_ViewerVersion;
};

// The about box: the product, its version, the report viewer's version and
// the system information for support.
#pragma once

#include <QDialog>

class QLabel;
class QScrollArea;

class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    QString text() const;
    // Versions, command line, system and, in admin and debug mode, the
    // configuration files, as the support button copies them.
    QString supportText() const;
    // The command line with the password option's value masked.
    static QStringList maskedArguments(const QStringList &arguments);
    void setVisible(bool visible) override;

private slots:
    void viewerVersionChanged(const QString &version);
    void on_m_SupportPushButton_clicked();

private:
    void fitToScreen();

    QLabel *m_Text = nullptr;
    QLabel *m_ViewerVersion = nullptr;
    QScrollArea *m_TextArea;
};

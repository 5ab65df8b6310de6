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
    void setVisible(bool visible) override;

private slots:
    void viewerVersionChanged(const QString &version);

private:
    void fitToScreen();

    QLabel *m_Text = nullptr;
    QLabel *m_ViewerVersion = nullptr;
    QScrollArea *m_TextArea;
};

#pragma once

// The box in which the viewer reports a report whose loading the report
// engine aborted with an exception: a message, or its details on demand.

#include <QDialog>

#include <memory>

namespace Ui {
class PLUILoadErrorDialog;
}

class PLLoadErrorDialog : public QDialog
{
    Q_OBJECT

public:
    PLLoadErrorDialog(QWidget *parent, const QString &title, const QString &message,
                      const QString &details);
    ~PLLoadErrorDialog() override;

    Ui::PLUILoadErrorDialog *form() const { return ui.get(); }
    using QDialog::done;

private slots:
    void toggleText();
    void done();

private:
    std::unique_ptr<Ui::PLUILoadErrorDialog> ui;
    QString m_details;
    QString m_message;
};

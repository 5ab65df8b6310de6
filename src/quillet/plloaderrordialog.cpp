#include "plloaderrordialog.h"

#include "ui_plloaderrordialog.h"

PLLoadErrorDialog::PLLoadErrorDialog(QWidget *parent, const QString &title, const QString &message,
                                     const QString &details)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
    , ui(std::make_unique<Ui::PLUILoadErrorDialog>())
    , m_details(details)
    , m_message(message)
{
    ui->setupUi(this);
    ui->titleLabel->setText(title);
    connect(ui->showDetails, &QCheckBox::clicked, this, &PLLoadErrorDialog::toggleText);
    connect(ui->okButton, &QPushButton::clicked, this, qOverload<>(&PLLoadErrorDialog::done));
    toggleText();
}

PLLoadErrorDialog::~PLLoadErrorDialog() = default;

void PLLoadErrorDialog::toggleText()
{
    ui->message->setPlainText(ui->showDetails->isChecked() ? m_details : m_message);
}

void PLLoadErrorDialog::done()
{
    hide();
}

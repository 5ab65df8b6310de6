#include "config/loginbox.h"

#include "common/widgetutils.h"
#include "config/dialogbuttonsstyle.h"
#include "config/passwordstore.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QUiLoader>

namespace {

// A login form is a few kilobytes; anything far larger is not one.
constexpr qint64 largestForm = 4 * 1024 * 1024;

LoginBox::Answerer &answererSlot()
{
    static LoginBox::Answerer answerer;
    return answerer;
}

void setTips(QWidget *widget, const QString &tip, const QString &status, const QString &name,
             const QString &description)
{
    widget->setToolTip(tip);
    widget->setStatusTip(status);
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

} // namespace

LoginBox::LoginBox(const QString &customLoginFile, const QString &userName, const QString &password,
                   const QString &text, const QString &windowTitle, const QString &iconFile,
                   bool onTop, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, onTop ? flags | Qt::WindowStaysOnTopHint : flags)
{
    QWidget *form = customLoginFile.isEmpty() ? nullptr : loadCustomForm(customLoginFile);
    if (form && checkCustomForm(form) == 0) {
        m_CustomForm = form;
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(form);
        m_OKPushButton = form->findChild<QPushButton *>(QStringLiteral("m_OKPushButton"));
        m_CancelPushButton = form->findChild<QPushButton *>(QStringLiteral("m_CancelPushButton"));
        m_UserNameLabel = form->findChild<QLabel *>(QStringLiteral("m_UserNameLabel"));
        m_UserNameLineEdit = form->findChild<QLineEdit *>(QStringLiteral("m_UserNameLineEdit"));
        m_PasswordLabel = form->findChild<QLabel *>(QStringLiteral("m_PasswordLabel"));
        m_PasswordLineEdit = form->findChild<QLineEdit *>(QStringLiteral("m_PasswordLineEdit"));
        m_SaveCheckBox = form->findChild<QCheckBox *>(QStringLiteral("m_SaveCheckBox"));
        m_TextLabel = form->findChild<QLabel *>(QStringLiteral("m_TextLabel"));
        connect(m_OKPushButton, &QPushButton::clicked, this, &LoginBox::on_m_OKPushButton_clicked);
        connect(m_CancelPushButton, &QPushButton::clicked, this,
                &LoginBox::on_m_CancelPushButton_clicked);
        connect(m_UserNameLineEdit, &QLineEdit::textChanged, this,
                &LoginBox::on_m_UserNameLineEdit_textChanged);
        connect(m_PasswordLineEdit, &QLineEdit::textChanged, this,
                &LoginBox::on_m_PasswordLineEdit_textChanged);
    } else {
        delete form;
        buildForm();
        QMetaObject::connectSlotsByName(this);
    }

    applyDialogButtonsStyle({m_OKPushButton, m_CancelPushButton});

    if (m_TextLabel) {
        m_TextLabel->setText(text);
        m_TextLabel->setVisible(!text.isEmpty());
    }
    setWindowTitle(windowTitle);
    if (!iconFile.isEmpty())
        setWindowIcon(QIcon(iconFile));

    m_UserNameLineEdit->setText(userName);
    m_PasswordLineEdit->setText(password);
    m_SaveCheckBox->setChecked(false);
    if (PasswordStore::instance()->passwordsDisabled())
        m_SaveCheckBox->hide();
    if (!userName.isEmpty())
        m_PasswordLineEdit->setFocus();
    else
        m_UserNameLineEdit->setFocus();
    m_PasswordLineEdit->installEventFilter(this);
}

QWidget *LoginBox::loadCustomForm(const QString &path)
{
    QFile file(path);
    if (file.size() > largestForm || !file.open(QIODevice::ReadOnly))
        return nullptr;
    QUiLoader loader;
    // Pictures and other files the form names lie beside it.
    loader.setWorkingDirectory(QFileInfo(path).absoluteDir());
    QWidget *form = loader.load(&file, this);
    file.close();
    return form;
}

void LoginBox::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LoginBox"));
    resize(300, 171);

    auto *gridLayout2 = new QGridLayout(this);
    gridLayout2->setObjectName(QStringLiteral("gridLayout_2"));
    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

    auto *loginLabel = new QLabel(this);
    loginLabel->setObjectName(QStringLiteral("m_LoginLabel"));
    loginLabel->setPixmap(QPixmap(QStringLiteral(":/MOX/login.svg")));
    horizontalLayout->addWidget(loginLabel);

    auto *gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_TextLabel = new QLabel(this);
    m_TextLabel->setObjectName(QStringLiteral("m_TextLabel"));
    QSizePolicy textPolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    textPolicy.setHorizontalStretch(0);
    textPolicy.setVerticalStretch(0);
    textPolicy.setHeightForWidth(m_TextLabel->sizePolicy().hasHeightForWidth());
    m_TextLabel->setSizePolicy(textPolicy);
    gridLayout->addWidget(m_TextLabel, 0, 0, 1, 2);

    m_UserNameLabel = new QLabel(this);
    m_UserNameLabel->setObjectName(QStringLiteral("m_UserNameLabel"));
    gridLayout->addWidget(m_UserNameLabel, 1, 0);
    m_UserNameLineEdit = new QLineEdit(this);
    m_UserNameLineEdit->setObjectName(QStringLiteral("m_UserNameLineEdit"));
    m_UserNameLineEdit->setMinimumSize(QSize(150, 15));
    gridLayout->addWidget(m_UserNameLineEdit, 1, 1);

    m_PasswordLabel = new QLabel(this);
    m_PasswordLabel->setObjectName(QStringLiteral("m_PasswordLabel"));
    gridLayout->addWidget(m_PasswordLabel, 2, 0);
    m_PasswordLineEdit = new QLineEdit(this);
    m_PasswordLineEdit->setObjectName(QStringLiteral("m_PasswordLineEdit"));
    m_PasswordLineEdit->setEchoMode(QLineEdit::Password);
    gridLayout->addWidget(m_PasswordLineEdit, 2, 1);

    m_SaveCheckBox = new QCheckBox(this);
    m_SaveCheckBox->setObjectName(QStringLiteral("m_SaveCheckBox"));
    gridLayout->addWidget(m_SaveCheckBox, 3, 1);

    horizontalLayout->addLayout(gridLayout);
    gridLayout2->addLayout(horizontalLayout, 0, 0);
    gridLayout2->addItem(new QSpacerItem(0, 6, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding),
                         1, 0);

    auto *hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_OKPushButton = new QPushButton(this);
    m_OKPushButton->setObjectName(QStringLiteral("m_OKPushButton"));
    m_OKPushButton->setIcon(QIcon(QStringLiteral(":/MOX/ok.svg")));
    m_OKPushButton->setIconSize(QSize(24, 24));
    m_OKPushButton->setFlat(true);
    m_OKPushButton->setDefault(true);
    hboxLayout->addWidget(m_OKPushButton);
    hboxLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
    m_CancelPushButton = new QPushButton(this);
    m_CancelPushButton->setObjectName(QStringLiteral("m_CancelPushButton"));
    m_CancelPushButton->setIcon(QIcon(QStringLiteral(":/MOX/cancel.svg")));
    m_CancelPushButton->setIconSize(QSize(24, 24));
    m_CancelPushButton->setFlat(true);
    hboxLayout->addWidget(m_CancelPushButton);
    hboxLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout2->addLayout(hboxLayout, 2, 0);

    m_UserNameLabel->setText(tr("User name:"));
    setTips(m_UserNameLineEdit, tr("User name"), tr("Enter your user name"), tr("User name"),
            tr("Enter your user name"));
    m_PasswordLabel->setText(tr("Password:"));
    setTips(m_PasswordLineEdit, tr("Password"), tr("Enter your password"), tr("Password"),
            tr("Enter your password"));
    m_SaveCheckBox->setText(tr("Save credentials"));
    setTips(m_SaveCheckBox, tr("User and password will be kept for later use"),
            tr("User and password will be kept for later use"), tr("Save credentials"),
            tr("User and password will be kept for later use"));
    m_OKPushButton->setText(tr("&OK"));
    setTips(m_OKPushButton, tr("OK"), tr("OK"), tr("OK"), tr("OK"));
    m_CancelPushButton->setText(tr("&Cancel"));
    setTips(m_CancelPushButton, tr("Cancel"), tr("Cancel"), tr("Cancel"), tr("Cancel"));
}

int LoginBox::checkCustomForm(const QObject *form)
{
    if (!form)
        return 0xff;
    int faults = 0;
    if (!form->findChild<QPushButton *>(QStringLiteral("m_OKPushButton")))
        faults |= NoOKButton;
    if (!form->findChild<QPushButton *>(QStringLiteral("m_CancelPushButton")))
        faults |= NoCancelButton;
    if (!form->findChild<QLabel *>(QStringLiteral("m_UserNameLabel")))
        faults |= NoUserNameLabel;
    if (!form->findChild<QLineEdit *>(QStringLiteral("m_UserNameLineEdit")))
        faults |= NoUserNameEdit;
    if (!form->findChild<QLabel *>(QStringLiteral("m_PasswordLabel")))
        faults |= NoPasswordLabel;
    if (!form->findChild<QLineEdit *>(QStringLiteral("m_PasswordLineEdit")))
        faults |= NoPasswordEdit;
    if (!form->findChild<QCheckBox *>(QStringLiteral("m_SaveCheckBox")))
        faults |= NoSaveCheckBox;
    if (qstrcmp(form->metaObject()->className(), "QWidget") != 0)
        faults |= NotPlainWidget;
    return faults;
}

void LoginBox::setAnswerer(Answerer answerer)
{
    answererSlot() = std::move(answerer);
}

int LoginBox::execLogin()
{
    m_OKPushButton->setEnabled(!m_UserNameLineEdit->text().isEmpty());
    if (QWidget *parent = parentWidget())
        QApplication::alert(parent, 0);
    if (const Answerer &answerer = answererSlot())
        return answerer(this) == Accepted ? Accepted : Rejected;
    return exec() == Accepted ? Accepted : Rejected;
}

void LoginBox::on_m_OKPushButton_clicked()
{
    accept();
}

void LoginBox::on_m_CancelPushButton_clicked()
{
    reject();
}

void LoginBox::on_m_UserNameLineEdit_textChanged(const QString &text)
{
    m_OKPushButton->setEnabled(!m_UserNameLineEdit->isVisibleTo(this) || !text.isEmpty());
}

void LoginBox::on_m_PasswordLineEdit_textChanged(const QString &)
{
    m_OKPushButton->setEnabled(
        !(m_UserNameLineEdit->isVisibleTo(this) && m_UserNameLineEdit->text().isEmpty()));
}

bool LoginBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_PasswordLineEdit && event->type() == QEvent::KeyPress)
        capsLockWarning(static_cast<QKeyEvent *>(event), m_PasswordLineEdit);
    return QDialog::eventFilter(watched, event);
}

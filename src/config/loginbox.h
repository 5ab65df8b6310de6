// The modal box that asks for a user name and a password, in its built-in
// form or in a custom Qt Designer form (".ui") that has the same widgets.
#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class LoginBox : public QDialog
{
    Q_OBJECT

public:
    // Bits of checkCustomForm: what a custom form lacks.
    enum FormFault {
        NoOKButton = 0x01,
        NoCancelButton = 0x02,
        NoUserNameLabel = 0x04,
        NoUserNameEdit = 0x08,
        NoPasswordLabel = 0x10,
        NoPasswordEdit = 0x20,
        NoSaveCheckBox = 0x40,
        NotPlainWidget = 0x80,
    };

    LoginBox(const QString &customLoginFile, const QString &userName, const QString &password,
             const QString &text, const QString &windowTitle, const QString &iconFile, bool onTop,
             QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // 1 when accepted, 0 when rejected.
    int execLogin();
    // 0 when the loaded form has every widget the box needs.
    static int checkCustomForm(const QObject *form);

    // Answers the box in place of the user (tests): the hook sees the filled
    // box and returns execLogin's result; an empty function removes it.
    using Answerer = std::function<int(LoginBox *)>;
    static void setAnswerer(Answerer answerer);

    // True when a custom form is shown.
    bool usesCustomForm() const { return m_CustomForm != nullptr; }

    QPushButton *m_OKPushButton = nullptr;
    QPushButton *m_CancelPushButton = nullptr;
    QLabel *m_UserNameLabel = nullptr;
    QLineEdit *m_UserNameLineEdit = nullptr;
    QLabel *m_PasswordLabel = nullptr;
    QLineEdit *m_PasswordLineEdit = nullptr;
    QCheckBox *m_SaveCheckBox = nullptr;
    QLabel *m_TextLabel = nullptr;

public slots:
    void on_m_OKPushButton_clicked();
    void on_m_CancelPushButton_clicked();
    void on_m_UserNameLineEdit_textChanged(const QString &text);
    void on_m_PasswordLineEdit_textChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *loadCustomForm(const QString &path);
    void buildForm();

    QWidget *m_CustomForm = nullptr;
};

// The login box: its built-in form, custom ".ui" forms and their check, the
// OK rules, the Caps Lock warning and the button styles.
#include "../common/isolatedhome.h"
#include "config/configurationhost.h"
#include "config/loginbox.h"
#include "config/passwordstore.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QUiLoader>
#include <QtTest>

namespace {

class StyleHost : public ConfigurationHost
{
public:
    StyleHost() { ConfigurationHost::install(this); }
    ~StyleHost() override { ConfigurationHost::install(nullptr); }
    int dialogsButtonsStyle() const override { return style; }
    int style = 2;
};

QString form(const char *name)
{
    return qEnvironmentVariable("MOX_TEST_FIXTURES") + QStringLiteral("/forms/") +
           QLatin1String(name);
}

std::unique_ptr<LoginBox> makeBox(const QString &file, const QString &user, const QString &password,
                                  const QString &text = QString())
{
    return std::make_unique<LoginBox>(file, user, password, text, QStringLiteral("Title"),
                                      QString(), false);
}

} // namespace

class TestLoginBox : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void builtInForm();
    void initialState_data();
    void initialState();
    void typingFollowsTheUserName_data();
    void typingFollowsTheUserName();
    void userNameOnly();
    void checkCustomForm_data();
    void checkCustomForm();
    void customFormWithoutTextLabel();
    void disabledStoreHidesSaveBox();
    void buttonStyles_data();
    void buttonStyles();
    void capsLockWarning();
    void rejectedReturnsZero();
    void onTopHint();
};

void TestLoginBox::cleanup()
{
    LoginBox::setAnswerer({});
    PasswordStore::instance()->setPasswordsDisabled(false);
}

void TestLoginBox::builtInForm()
{
    auto box = makeBox(QString(), QString(), QString(), QStringLiteral("Why we ask"));
    QVERIFY(!box->usesCustomForm());
    QCOMPARE(box->objectName(), QStringLiteral("LoginBox"));
    QCOMPARE(box->size(), QSize(300, 171));
    QCOMPARE(box->m_UserNameLabel->text(), QStringLiteral("User name:"));
    QCOMPARE(box->m_PasswordLabel->text(), QStringLiteral("Password:"));
    QCOMPARE(box->m_PasswordLineEdit->echoMode(), QLineEdit::Password);
    QCOMPARE(box->m_SaveCheckBox->text(), QStringLiteral("Save credentials"));
    QCOMPARE(box->m_SaveCheckBox->toolTip(),
             QStringLiteral("User and password will be kept for later use"));
    QCOMPARE(box->m_OKPushButton->text(), QStringLiteral("&OK"));
    QCOMPARE(box->m_CancelPushButton->text(), QStringLiteral("&Cancel"));
    QCOMPARE(box->m_UserNameLineEdit->accessibleDescription(),
             QStringLiteral("Enter your user name"));
    QVERIFY(box->m_OKPushButton->isDefault());
    QCOMPARE(box->m_TextLabel->text(), QStringLiteral("Why we ask"));
    QVERIFY(box->m_TextLabel->isVisibleTo(box.get()));
    QCOMPARE(box->windowTitle(), QStringLiteral("Title"));
    QVERIFY(box->findChild<QLabel *>(QStringLiteral("m_LoginLabel")));

    auto silent = makeBox(QString(), QString(), QString());
    QVERIFY(!silent->m_TextLabel->isVisibleTo(silent.get()));
}

void TestLoginBox::initialState_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("okEnabled");
    QTest::addColumn<QString>("focus");

    for (const char *name : {"", "complete.ui"}) {
        const QString file = *name ? form(name) : QString();
        const QByteArray tag = *name ? QByteArray("custom, ") : QByteArray("built-in, ");
        QTest::newRow(tag + "user given") << file << "bob" << true << "m_PasswordLineEdit";
        QTest::newRow(tag + "no user") << file << "" << false << "m_UserNameLineEdit";
    }
}

void TestLoginBox::initialState()
{
    QFETCH(QString, file);
    QFETCH(QString, user);
    QFETCH(bool, okEnabled);
    QFETCH(QString, focus);

    auto box = makeBox(file, user, QString());
    QCOMPARE(box->usesCustomForm(), !file.isEmpty());
    bool enabledWhenRun = !okEnabled;
    LoginBox::setAnswerer([&](LoginBox *b) {
        enabledWhenRun = b->m_OKPushButton->isEnabled();
        return 1;
    });
    QCOMPARE(box->execLogin(), 1);
    QCOMPARE(enabledWhenRun, okEnabled);
    QCOMPARE(box->m_UserNameLineEdit->text(), user);

    box->show();
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
}

void TestLoginBox::typingFollowsTheUserName_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("built-in") << QString();
    QTest::newRow("custom") << form("complete.ui");
}

void TestLoginBox::typingFollowsTheUserName()
{
    QFETCH(QString, file);
    auto box = makeBox(file, QString(), QString());
    box->show();
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    LoginBox::setAnswerer([](LoginBox *) { return 0; });
    box->execLogin();
    QVERIFY(!box->m_OKPushButton->isEnabled());
    QTest::keyClick(box->m_UserNameLineEdit, Qt::Key_A);
    QVERIFY(box->m_OKPushButton->isEnabled());
    QTest::keyClick(box->m_UserNameLineEdit, Qt::Key_Backspace);
    QVERIFY(!box->m_OKPushButton->isEnabled());
    // The password never decides.
    QTest::keyClicks(box->m_PasswordLineEdit, QStringLiteral("pw"));
    QVERIFY(!box->m_OKPushButton->isEnabled());
    QTest::keyClicks(box->m_UserNameLineEdit, QStringLiteral("me"));
    QTest::keyClick(box->m_PasswordLineEdit, Qt::Key_Backspace);
    QTest::keyClick(box->m_PasswordLineEdit, Qt::Key_Backspace);
    QVERIFY(box->m_OKPushButton->isEnabled());
    QSignalSpy accepted(box.get(), &QDialog::accepted);
    QTest::mouseClick(box->m_OKPushButton, Qt::LeftButton);
    QCOMPARE(accepted.size(), 1);
}

void TestLoginBox::userNameOnly()
{
    auto box = makeBox(QString(), QString(), QString());
    box->m_PasswordLabel->hide();
    box->m_PasswordLineEdit->hide();
    box->m_SaveCheckBox->hide();
    LoginBox::setAnswerer([](LoginBox *) { return 0; });
    box->execLogin();
    QVERIFY(!box->m_OKPushButton->isEnabled());
    box->m_UserNameLineEdit->setText(QStringLiteral("x"));
    QVERIFY(box->m_OKPushButton->isEnabled());
    box->m_UserNameLineEdit->clear();
    QVERIFY(!box->m_OKPushButton->isEnabled());
}

void TestLoginBox::checkCustomForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("faults");

    QTest::newRow("complete") << "complete.ui" << 0;
    QTest::newRow("no text label") << "notextlabel.ui" << 0;
    QTest::newRow("no OK button") << "nookbutton.ui" << 0x01;
    QTest::newRow("OK is a QToolButton") << "okistoolbutton.ui" << 0x01;
    QTest::newRow("no Cancel button") << "nocancelbutton.ui" << 0x02;
    QTest::newRow("no user-name label") << "nousernamelabel.ui" << 0x04;
    QTest::newRow("no user-name edit") << "nousernameedit.ui" << 0x08;
    QTest::newRow("no password label") << "nopasswordlabel.ui" << 0x10;
    QTest::newRow("no password edit") << "nopasswordedit.ui" << 0x20;
    QTest::newRow("no save check box") << "nosavecheckbox.ui" << 0x40;
    QTest::newRow("QFrame at the top") << "frametop.ui" << 0x80;
    QTest::newRow("QDialog at the top") << "dialogtop.ui" << 0x80;
}

// Each fault is found on its own, and a faulty form gives way to the
// built-in one.
void TestLoginBox::checkCustomForm()
{
    QFETCH(QString, name);
    QFETCH(int, faults);
    const QString path = form(name.toLatin1().constData());
    QVERIFY(!path.isEmpty());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QUiLoader loader;
    std::unique_ptr<QWidget> loaded(loader.load(&file));
    QVERIFY(loaded);
    QCOMPARE(LoginBox::checkCustomForm(loaded.get()), faults);

    auto box = makeBox(path, QStringLiteral("u"), QString());
    QCOMPARE(box->usesCustomForm(), faults == 0);
    QCOMPARE(box->findChild<QLabel *>(QStringLiteral("m_LoginLabel")) != nullptr, faults != 0);
    // The refused form is gone, not left hidden in the box.
    if (faults)
        QVERIFY(!box->findChild<QWidget *>(QStringLiteral("CustomLogin")));
    QCOMPARE(box->m_UserNameLineEdit->text(), QStringLiteral("u"));
}

void TestLoginBox::customFormWithoutTextLabel()
{
    auto box = makeBox(form("notextlabel.ui"), QStringLiteral("u"), QStringLiteral("p"),
                       QStringLiteral("ignored text"));
    QVERIFY(box->usesCustomForm());
    QVERIFY(!box->m_TextLabel);
    QCOMPARE(box->m_PasswordLineEdit->text(), QStringLiteral("p"));

    // Garbage, a missing file and a folder all give the built-in form.
    for (const QString &path :
         {form("garbage.ui"), QStringLiteral("/nonexistent/login.ui"), QDir::tempPath()}) {
        auto fallback = makeBox(path, QString(), QString(), QStringLiteral("text"));
        QVERIFY2(!fallback->usesCustomForm(), qPrintable(path));
        QCOMPARE(fallback->m_TextLabel->text(), QStringLiteral("text"));
    }
}

void TestLoginBox::disabledStoreHidesSaveBox()
{
    PasswordStore::instance()->setPasswordsDisabled(true);
    auto box = makeBox(QString(), QStringLiteral("u"), QString());
    QVERIFY(!box->m_SaveCheckBox->isVisibleTo(box.get()));
    QVERIFY(!box->m_SaveCheckBox->isChecked());
    PasswordStore::instance()->setPasswordsDisabled(false);
    auto shown = makeBox(QString(), QStringLiteral("u"), QString());
    QVERIFY(shown->m_SaveCheckBox->isVisibleTo(shown.get()));
}

void TestLoginBox::buttonStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<QSize>("iconSize");
    QTest::addColumn<bool>("hasIcon");

    QTest::newRow("2: flat icon buttons") << 2 << true << QSize(24, 24) << true;
    QTest::newRow("1: raised, 20 x 20 icons") << 1 << false << QSize(20, 20) << true;
    QTest::newRow("0: raised text buttons") << 0 << false << QSize(24, 24) << false;
}

void TestLoginBox::buttonStyles()
{
    QFETCH(int, style);
    QFETCH(bool, flat);
    QFETCH(QSize, iconSize);
    QFETCH(bool, hasIcon);
    StyleHost host;
    host.style = style;
    auto box = makeBox(QString(), QString(), QString());
    for (QPushButton *button : {box->m_OKPushButton, box->m_CancelPushButton}) {
        QCOMPARE(button->isFlat(), flat);
        QCOMPARE(button->icon().isNull(), !hasIcon);
        if (hasIcon)
            QCOMPARE(button->iconSize(), iconSize);
    }
}

void TestLoginBox::capsLockWarning()
{
    auto box = makeBox(QString(), QStringLiteral("u"), QString());
    box->show();
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    QTest::keyClick(box->m_PasswordLineEdit, 'A');
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().contains(QStringLiteral("Caps Lock")));
    QTest::keyClick(box->m_PasswordLineEdit, '1');
    QTRY_VERIFY(!QToolTip::isVisible());
    // The filter never eats the key.
    QCOMPARE(box->m_PasswordLineEdit->text(), QStringLiteral("A1"));
}

void TestLoginBox::rejectedReturnsZero()
{
    auto box = makeBox(QString(), QStringLiteral("u"), QStringLiteral("p"));
    box->open();
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    QTest::keyClick(box.get(), Qt::Key_Escape);
    QCOMPARE(box->result(), int(QDialog::Rejected));
    // Whatever an answerer returns besides acceptance reads as rejected.
    LoginBox::setAnswerer([](LoginBox *) { return 7; });
    QCOMPARE(box->execLogin(), 0);
}

void TestLoginBox::onTopHint()
{
    LoginBox onTop(QString(), QString(), QString(), QString(), QString(), QString(), true);
    QVERIFY(onTop.windowFlags() & Qt::WindowStaysOnTopHint);
    LoginBox normal(QString(), QString(), QString(), QString(), QString(), QString(), false);
    QVERIFY(!(normal.windowFlags() & Qt::WindowStaysOnTopHint));
}

MOX_ISOLATED_TEST_MAIN(TestLoginBox, QApplication)
#include "tst_loginbox.moc"

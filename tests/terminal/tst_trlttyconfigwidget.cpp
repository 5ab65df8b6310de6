// The wizard's terminal settings widget: its own name and hidden paths, the
// pages it leaves out, and the derived names of every object below it, by
// which the wizard finds the GSSAPI key exchange box.
#include "terminal/sessionsettings.h"
#include "terminal/settingsbox.h"
#include "terminal/settingsstore.h"
#include "terminal/trlttyconfigwidget.h"
#include "terminal/trlttygridlayout.h"

#include "../common/isolatedhome.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

const char GssapiName[] = "ConfigWidgetTrlttyQStackedWidgetQWidgetConnectionSSHKexQGroupBoxKeyexc"
                          "hangealgorithmoptionsQCheckBoxAttemptGSSAPIkeyexchange";

QStringList layoutChildren(QObject *object)
{
    QStringList names;
    for (QObject *child : object->children()) {
        if (qobject_cast<QLayout *>(child))
            names << child->objectName();
    }
    return names;
}

} // namespace

class TestTrlttyConfigWidget : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Folder;
    settings_store *m_Store = nullptr;
    TrlttyConfigWidget *m_Widget = nullptr;

    template<typename T>
    T *named(const QString &name) const
    {
        return m_Widget->findChild<T *>(name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Folder.isValid());
        QVERIFY(QDir::setCurrent(m_Folder.path()));
        m_Store = store_new();
        load_session_settings(nullptr, m_Store);
        store_set_int(m_Store, Protocol, 3);
        store_set_str(m_Store, LineCodePage, "UTF-8");
        m_Widget = new TrlttyConfigWidget;
        QCOMPARE(m_Widget->objectName(), QStringLiteral("ConfigWidgetTrltty"));
        QCOMPARE(m_Widget->metaObject()->className(), "ConfigWidget");
        // As the wizard calls it.
        m_Widget->setup(m_Store, nullptr, false, 0);
    }

    void cleanupTestCase()
    {
        delete m_Widget;
        store_free(m_Store);
    }

    void hiddenPaths()
    {
        for (const char *path :
             {"Window/Behaviour//Window closes on ALT-F4",
              "Terminal/Bell/Set the style of bell/Custom sound file to play as a bell:",
              "Session/Specify the destination you want to connect to",
              "Session/Load, save or delete a stored session",
              "Terminal/Keyboard/Change the sequences sent by:/The Backspace key",
              "Terminal/Keyboard/Change the sequences sent by:/The Function keys and keypad",
              "Connection/Rlogin", "Connection/SSH/Auth", "Connection/SSH/Tunnels",
              "Connection/Data/Login details", "Connection/Terminal details",
              "Connection/Rlogin/Data to send to the server",
              "Connection/SSH/Data to send to the server",
              "Connection/SSH/Protocol options/Don't start a shell or command at all",
              "Connection/SSH/Protocol options/Preferred SSH protocol version:",
              "Connection/Data/Terminal details",
              "Connection/SSH/Protocol options/SSH protocol version:"})
            QVERIFY2(m_Widget->isHiddenPath(QString::fromLatin1(path)), path);
        QVERIFY(!m_Widget->isHiddenPath(QStringLiteral("Connection/SSH/Kex")));
    }

    void whatThePageLeavesOut()
    {
        for (const char *panel : {"Connection/Rlogin", "Connection/SSH/Auth",
                                  "Connection/SSH/Tunnels", "Connection/SSH/Auth/Credentials"}) {
            QWidget *page = m_Widget->pageForPath(QString::fromLatin1(panel));
            // None, or one the category tree cannot reach.
            QVERIFY2(!page || !m_Widget->itemForPage(page)->treeWidget(), panel);
        }
        QStringList titles;
        for (QGroupBox *box : m_Widget->findChildren<QGroupBox *>())
            titles << box->title();
        for (const char *title :
             {"Specify the destination you want to connect to",
              "Load, save or delete a stored session", "Save the current session settings",
              "Login details", "Terminal details", "Data to send to the server"})
            QVERIFY2(!titles.contains(QString::fromLatin1(title)), title);
        QVERIFY(titles.contains(QStringLiteral("Key exchange algorithm options")));
        QStringList texts;
        for (QAbstractButton *button : m_Widget->findChildren<QAbstractButton *>())
            texts << button->text();
        for (const char *text :
             {"Control-H", "&1 (INSECURE)", "&2", "Do&n't start a shell or command at all", "&SSH",
              "Telnet", "O&ther:"})
            QVERIFY2(!texts.contains(QString::fromLatin1(text)), text);
        QStringList labels;
        for (QLabel *label : m_Widget->findChildren<QLabel *>())
            labels << label->text();
        QVERIFY(!labels.contains(QStringLiteral("&Terminal-type string")));
        QVERIFY(!labels.contains(QStringLiteral("Host &Name (or IP address)")));
        QVERIFY(labels.contains(QStringLiteral("Colu&mns")));
        // What stays of a group whose controls are partly hidden.
        QVERIFY(texts.contains(QStringLiteral("Standard")));
        QVERIFY(texts.contains(QStringLiteral("&Enable compression")));
    }

    void derivedNames()
    {
        QCOMPARE(m_Widget->pageStack()->objectName(),
                 QStringLiteral("ConfigWidgetTrlttyQStackedWidget"));
        QWidget *kex = m_Widget->pageForPath(QStringLiteral("Connection/SSH/Kex"));
        QCOMPARE(kex->objectName(),
                 QStringLiteral("ConfigWidgetTrlttyQStackedWidgetQWidgetConnectionSSHKex"));
        auto *gssapi = named<QCheckBox>(QString::fromLatin1(GssapiName));
        QVERIFY(gssapi);
        QCOMPARE(gssapi->text(), QStringLiteral("Attempt GSSAPI &key exchange"));
        QCOMPARE(gssapi->parent()->objectName(),
                 QStringLiteral("ConfigWidgetTrlttyQStackedWidgetQWidgetConnectionSSHKexQGroupBox"
                                "Keyexchangealgorithmoptions"));
        QCOMPARE(gssapi->isChecked(), store_get_bool(m_Store, AuthGSSAPIKEX));
        // The page's own layout, its heading, the tree and the stack's layout.
        QCOMPARE(kex->layout()->objectName(), kex->objectName() + "TrlttyGridLayout_0");
        QVERIFY(named<QLabel>(kex->objectName() + "QLabelOptionscontrollingSSHkeyexchange"));
        QVERIFY(named<QWidget>("ConfigWidgetTrlttyQTreeWidget"));
        QCOMPARE(m_Widget->pageStack()->layout()->objectName(),
                 QStringLiteral("ConfigWidgetTrlttyQStackedWidgetQStackedLayout_0"));
    }

    void namesKeepOtherCharacters()
    {
        const QString keyboard = "ConfigWidgetTrlttyQStackedWidgetQWidgetTerminalKeyboard"
                                 "QGroupBoxChangethesequencessentby:";
        QVERIFY(named<QGroupBox>(keyboard));
        // A radio button by its own label; a buddy label by its text, with
        // its mnemonic.
        QVERIFY(named<QRadioButton>(keyboard + "QRadioButtonrxvt"));
        QVERIFY(named<QLabel>(keyboard + "QLabelTh&eHomeandEndkeys"));
        QVERIFY(named<QCheckBox>("ConfigWidgetTrlttyQStackedWidgetQWidgetWindowTranslation"
                                 "QGroupBoxAdjusthowMOXhandleslinedrawingcharacters"
                                 "QCheckBoxEnableVT100linedrawingeveninUTF-8mode"));
        QVERIFY(named<QRadioButton>("ConfigWidgetTrlttyQStackedWidgetQWidgetWindowTranslation"
                                    "QGroupBoxAdjusthowMOXhandleslinedrawingcharacters"
                                    "QRadioButtonPoorman'slinedrawing(+,-and|)"));
        // An edit box by its control's label.
        QVERIFY(named<QLineEdit>("ConfigWidgetTrlttyQStackedWidgetQWidgetWindowQGroupBox"
                                 "SetthesizeofthewindowQLineEditColumns"));
    }

    void layoutCounters()
    {
        auto *size = named<QGroupBox>(
            "ConfigWidgetTrlttyQStackedWidgetQWidgetWindowQGroupBoxSetthesizeofthewindow");
        QVERIFY(size);
        const QString grid = size->objectName() + "TrlttyGridLayout_0";
        QCOMPARE(size->layout()->objectName(), grid);
        // Layouts are counted among their parent's children: the cells of
        // the two-column grid of Columns and Rows end in 0 and 1.
        int grids = 0;
        for (QLayout *layout : size->findChildren<QLayout *>()) {
            QList<QLayout *> cells;
            for (QObject *child : layout->children()) {
                if (auto *cell = qobject_cast<QLayout *>(child))
                    cells << cell;
            }
            if (cells.size() < 2)
                continue;
            for (qsizetype i = 0; i < cells.size(); ++i)
                QCOMPARE(cells.at(i)->objectName(), layout->objectName() +
                                                        cells.at(i)->metaObject()->className() +
                                                        "_" + QString::number(i));
            if (qobject_cast<TrlttyGridLayout *>(cells.at(0)) &&
                qobject_cast<TrlttyGridLayout *>(cells.at(1)))
                ++grids;
        }
        QVERIFY(grids >= 1);
    }

    void namedBeforeKeepsItsName()
    {
        TrlttyConfigWidget widget;
        auto *mine = new QWidget(&widget);
        mine->setObjectName("Mine");
        auto *label = new QLabel("Hello wide world", mine);
        auto *plain = new QWidget(mine);
        auto *layout = new QVBoxLayout(plain);
        layout->addLayout(new TrlttyGridLayout(1));
        layout->addLayout(new TrlttyGridLayout(2));
        auto *box = new QGroupBox("A: b-c", &widget);
        widget.nameSettingsObjects(&widget);
        QCOMPARE(mine->objectName(), QStringLiteral("Mine"));
        QCOMPARE(label->objectName(), QStringLiteral("MineQLabelHellowideworld"));
        QCOMPARE(plain->objectName(), QStringLiteral("MineQWidget"));
        QCOMPARE(layout->objectName(), QStringLiteral("MineQWidgetQVBoxLayout_0"));
        QCOMPARE(layoutChildren(layout),
                 QStringList({"MineQWidgetQVBoxLayout_0TrlttyGridLayout_0",
                              "MineQWidgetQVBoxLayout_0TrlttyGridLayout_1"}));
        QCOMPARE(box->objectName(), QStringLiteral("ConfigWidgetTrlttyQGroupBoxA:b-c"));
        // Named again, nothing changes.
        widget.nameSettingsObjects(&widget);
        QCOMPARE(label->objectName(), QStringLiteral("MineQLabelHellowideworld"));
    }

    void setDerivedObjectName()
    {
        QObject orphan;
        TrlttyConfigWidget::setDerivedObjectName(&orphan, "Alone");
        QCOMPARE(orphan.objectName(), QStringLiteral("QObjectAlone"));
        QWidget parent;
        parent.setObjectName("P");
        auto *layout = new QVBoxLayout(&parent);
        TrlttyConfigWidget::setDerivedObjectName(layout, "_7");
        QCOMPARE(layout->objectName(), QStringLiteral("P_7"));
        auto *child = new QLabel(&parent);
        TrlttyConfigWidget::setDerivedObjectName(child, "x");
        QCOMPARE(child->objectName(), QStringLiteral("PQLabelx"));
    }
};

MOX_TEST_MAIN(TestTrlttyConfigWidget)
#include "tst_trlttyconfigwidget.moc"

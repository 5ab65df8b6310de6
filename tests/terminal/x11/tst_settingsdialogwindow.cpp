// The whole settings dialog in its own window under a window manager: the
// tree beside the pages with its width fixed by the longest path, the action
// buttons below, and how a few real panels lay out their columns.
#include "terminal/configwidget.h"
#include "terminal/sessionsettings.h"
#include "terminal/settingsstore.h"

#include "../../common/isolatedhome.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QRect inWindow(QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

} // namespace

class TestSettingsDialogWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Folder;
    settings_store *m_Store = nullptr;
    QDialog m_Dialog;
    ConfigWidget *m_Widget = nullptr;

    void show(const QString &path)
    {
        m_Widget->categoryTree()->setCurrentItem(
            m_Widget->itemForPage(m_Widget->pageForPath(path)));
        QTRY_VERIFY(m_Widget->pageForPath(path)->isVisible());
        const QString folder = qEnvironmentVariable("MOX_SHOT_DIR");
        if (!folder.isEmpty()) {
            QTest::qWait(300);
            QProcess::execute(
                "import",
                {"-window", "root",
                 folder + "/dialog-" + QString(path).replace('/', '-').replace(' ', '-') + ".png"});
        }
    }

    QWidget *labelled(const QString &path, const QString &label)
    {
        for (QLabel *candidate : m_Widget->pageForPath(path)->findChildren<QLabel *>()) {
            if (candidate->text() == label)
                return candidate->buddy();
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Folder.isValid());
        QVERIFY(QDir::setCurrent(m_Folder.path()));
        m_Store = store_new();
        load_session_settings(nullptr, m_Store);
        store_set_str(m_Store, HostName, "server.example");
        store_set_int(m_Store, Protocol, 3);
        store_set_int(m_Store, PortNumber, 22);
        m_Dialog.setWindowTitle(QStringLiteral("MOX Configuration"));
        auto *layout = new QVBoxLayout(&m_Dialog);
        m_Widget = new ConfigWidget(true);
        layout->addWidget(m_Widget);
        m_Widget->setup(m_Store, &m_Dialog, false, 0);
        m_Dialog.resize(820, 640);
        m_Dialog.move(10, 10);
        m_Dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_Dialog));
    }

    void cleanupTestCase()
    {
        m_Dialog.hide();
        delete m_Widget;
        store_free(m_Store);
    }

    void treeAndButtons()
    {
        QTreeWidget *tree = m_Widget->categoryTree();
        // Fixed by the longest path, "Connection/SSH/Auth/Credentials".
        QCOMPARE(tree->width(), tree->fontMetrics().averageCharWidth() *
                                    int(qstrlen("Connection/SSH/Auth/Credentials")));
        QVERIFY(inWindow(tree).right() < inWindow(m_Widget->pageStack()).left());
        const QRect buttons = inWindow(m_Widget->buttonBox());
        QVERIFY(buttons.top() >= inWindow(m_Widget->pageStack()).bottom());
        QCOMPARE(m_Widget->buttonBox()->buttons().size(), 3);
        show(QStringLiteral("Session"));
    }

    void sessionDestination()
    {
        show(QStringLiteral("Session"));
        QWidget *host =
            labelled(QStringLiteral("Session"), QStringLiteral("Host &Name (or IP address)"));
        QWidget *port = labelled(QStringLiteral("Session"), QStringLiteral("&Port"));
        QVERIFY(host && port);
        QCOMPARE(qobject_cast<QLineEdit *>(host)->text(), QStringLiteral("server.example"));
        QCOMPARE(qobject_cast<QLineEdit *>(port)->text(), QStringLiteral("22"));
        QCOMPARE(inWindow(port).top(), inWindow(host).top());
        const double ratio = double(inWindow(host).width()) / inWindow(port).width();
        QVERIFY2(ratio > 2.2 && ratio < 3.8, qPrintable(QString::number(ratio)));
    }

    void proxyColumns()
    {
        show(QStringLiteral("Connection/Proxy"));
        QWidget *host =
            labelled(QStringLiteral("Connection/Proxy"), QStringLiteral("Prox&y hostname"));
        QWidget *port = labelled(QStringLiteral("Connection/Proxy"), QStringLiteral("&Port"));
        QVERIFY(host && port);
        QCOMPARE(inWindow(port).top(), inWindow(host).top());
        QVERIFY(inWindow(host).right() < inWindow(port).left());
        QVERIFY(inWindow(host).width() > 2 * inWindow(port).width());
    }

    void tunnelsRows()
    {
        show(QStringLiteral("Connection/SSH/Tunnels"));
        QWidget *page = m_Widget->pageForPath(QStringLiteral("Connection/SSH/Tunnels"));
        QPushButton *remove = nullptr, *add = nullptr;
        for (QPushButton *button : page->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("&Remove"))
                remove = button;
            if (button->text() == QLatin1String("A&dd"))
                add = button;
        }
        QVERIFY(remove && add);
        auto *list = page->findChild<QListWidget *>();
        // Remove at the right, beside its text and above the list that spans
        // the columns. Add is placed in the column of a cell that the text
        // before it spans whole, so it stacks below that text as wide.
        QVERIFY(inWindow(remove).bottom() <= inWindow(list).top() + 2);
        QVERIFY(inWindow(remove).left() > inWindow(list).center().x());
        QVERIFY(inWindow(list).width() > 2 * inWindow(remove).width());
        QVERIFY(inWindow(add).top() > inWindow(list).bottom());
        QVERIFY(qAbs(inWindow(add).width() - inWindow(list).width()) <= 4);
        QCOMPARE(page->findChildren<QRadioButton *>().size(), 6);
    }

    void bellAndTranslation()
    {
        show(QStringLiteral("Terminal/Bell"));
        QWidget *page = m_Widget->pageForPath(QStringLiteral("Terminal/Bell"));
        QCOMPARE(page->findChildren<QRadioButton *>().size(), 3);
        show(QStringLiteral("Window/Translation"));
        page = m_Widget->pageForPath(QStringLiteral("Window/Translation"));
        const QList<QRadioButton *> linedraw = page->findChildren<QRadioButton *>();
        QCOMPARE(linedraw.size(), 5);
        // One a row.
        for (int i = 1; i < linedraw.size(); ++i)
            QVERIFY(inWindow(linedraw.at(i - 1)).bottom() < inWindow(linedraw.at(i)).top());
    }
};

MOX_TEST_MAIN(TestSettingsDialogWindow)
#include "tst_settingsdialogwindow.moc"

// The settings pages laid out under a window manager: columns side by side
// in their stretch, labels above or beside their boxes, radio buttons in
// rows, buttons beside the list they serve, the tree beside the pages.
#include "samplebox.h"

#include "terminal/configwidget.h"
#include "terminal/sessionsettings.h"

#include "../../common/isolatedhome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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

class TestSettingsPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_Previous = QDir::currentPath();
        QDir::setCurrent(m_Folder.path());
        m_Store = store_new();
        load_session_settings(nullptr, m_Store);
        store_set_str(m_Store, HostName, "server.example");
        store_set_int(m_Store, Protocol, 3);
        store_set_int(m_Store, PortNumber, 22);

        m_Dialog.setWindowTitle(QStringLiteral("MOX Configuration"));
        auto *layout = new QVBoxLayout(&m_Dialog);
        m_Widget = new ConfigWidget(true);
        layout->addWidget(m_Widget);
        m_Widget->renderBox(m_Sample.box, m_Store, &m_Dialog);
        m_Dialog.resize(760, 560);
        m_Dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_Dialog));
    }

    void cleanupTestCase()
    {
        m_Dialog.hide();
        delete m_Widget;
        store_free(m_Store);
        QDir::setCurrent(m_Previous);
    }

    void treeBesidePages()
    {
        const QRect tree = inWindow(m_Widget->categoryTree());
        const QRect stack = inWindow(m_Widget->pageStack());
        QVERIFY(tree.right() < stack.left());
        QVERIFY(stack.width() > tree.width());
        QCOMPARE(tree.width(), m_Widget->categoryTree()->fontMetrics().averageCharWidth() *
                                   int(qstrlen("Terminal/Bell")));
        // The buttons below both, at the right.
        const QRect buttons = inWindow(m_Widget->buttonBox());
        QVERIFY(buttons.top() >= stack.bottom());
        auto *open = qobject_cast<QPushButton *>(m_Widget->widgetsFor(m_Sample.open).first());
        QVERIFY(open->isVisible());
        QVERIFY(inWindow(open).right() > m_Dialog.width() / 2);
    }

    void destinationColumns()
    {
        auto *host = qobject_cast<QLineEdit *>(m_Widget->widgetsFor(m_Sample.host).first());
        auto *port = qobject_cast<QLineEdit *>(m_Widget->widgetsFor(m_Sample.port).first());
        QVERIFY(host->isVisible() && port->isVisible());
        QCOMPARE(host->text(), QStringLiteral("server.example"));
        const QRect hostBox = inWindow(host);
        const QRect portBox = inWindow(port);
        const QRect hostLabel = inWindow(m_Widget->labelFor(host));
        // Labels above their boxes; host and port on one row, 75 to 25.
        QVERIFY(hostLabel.bottom() < hostBox.top());
        QVERIFY(qAbs(hostLabel.left() - hostBox.left()) <= 2);
        QCOMPARE(portBox.top(), hostBox.top());
        QVERIFY(hostBox.right() < portBox.left());
        const double ratio = double(hostBox.width()) / portBox.width();
        QVERIFY2(ratio > 2.2 && ratio < 3.8, qPrintable(QString::number(ratio)));

        // The protocol radio's buttons in one row, the list to their right.
        const QList<QWidget *> buttons = m_Widget->widgetsFor(m_Sample.radio);
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(inWindow(buttons.at(1)).top(), inWindow(buttons.at(0)).top());
        QVERIFY(inWindow(buttons.at(0)).right() < inWindow(buttons.at(1)).left());
        QVERIFY(inWindow(buttons.at(1)).right() < inWindow(buttons.at(2)).left());
        auto *list = m_Widget->widgetsFor(m_Sample.protocols).first();
        QVERIFY(inWindow(buttons.at(2)).right() < inWindow(list).left());
        QVERIFY(inWindow(list).top() < inWindow(buttons.at(0)).bottom());
        QVERIFY(qobject_cast<QRadioButton *>(buttons.at(0))->isChecked());
    }

    void sessionButtonsBesideList()
    {
        QWidget *list = m_Widget->widgetsFor(m_Sample.sessions).first();
        QWidget *load = m_Widget->widgetsFor(m_Sample.load).first();
        QWidget *save = m_Widget->widgetsFor(m_Sample.save).first();
        QWidget *del = m_Widget->widgetsFor(m_Sample.del).first();
        // Stacked in the cell beside the list, top to bottom.
        QVERIFY(inWindow(list).right() < inWindow(load).left());
        QCOMPARE(inWindow(save).left(), inWindow(load).left());
        QVERIFY(inWindow(load).bottom() < inWindow(save).top());
        QVERIFY(inWindow(save).bottom() < inWindow(del).top());
        QVERIFY(inWindow(load).top() >= inWindow(list).top() - 4);
        auto *sessions = qobject_cast<QListWidget *>(list);
        QCOMPARE(sessions->item(0)->text(), QStringLiteral("Default Settings"));
        // The name box spans the list's column.
        QWidget *name = m_Widget->widgetsFor(m_Sample.sessionName).first();
        QVERIFY(inWindow(name).bottom() < inWindow(list).top());
        QVERIFY(qAbs(inWindow(name).width() - inWindow(list).width()) <= 4);
    }

    void bellPage()
    {
        QTreeWidget *tree = m_Widget->categoryTree();
        tree->setCurrentItem(tree->topLevelItem(1)->child(0));
        QWidget *page = m_Widget->pageForPath(QStringLiteral("Terminal/Bell"));
        QTRY_VERIFY(page->isVisible());
        // Three of the five actions; one to a row.
        const QList<QWidget *> actions = m_Widget->widgetsFor(m_Sample.bellStyle);
        QCOMPARE(actions.size(), 3);
        QVERIFY(inWindow(actions.at(0)).bottom() < inWindow(actions.at(1)).top());
        QCOMPARE(inWindow(actions.at(0)).left(), inWindow(actions.at(1)).left());
        // At the left of their box, as the check box below is in its own,
        // though two of the five buttons are hidden.
        auto *check = page->findChild<QCheckBox *>();
        QVERIFY(qAbs(inWindow(actions.at(0)).left() - inWindow(check).left()) <= 4);
        // A narrow box beside its label, at the right: 80 to 20.
        QWidget *edit = m_Widget->widgetsFor(m_Sample.overuse).first();
        QLabel *label = m_Widget->labelFor(edit);
        QCOMPARE(qobject_cast<QLineEdit *>(edit)->text(), QStringLiteral("5"));
        QVERIFY(inWindow(label).right() < inWindow(edit).left());
        QVERIFY(qAbs(inWindow(label).center().y() - inWindow(edit).center().y()) <= 4);
        QVERIFY(inWindow(edit).width() < inWindow(label).width());
        // Content stays at the top of the page.
        QVERIFY(inWindow(edit).bottom() < inWindow(page).center().y() + page->height() / 4);
    }

private:
    QTemporaryDir m_Folder;
    QString m_Previous;
    settings_store *m_Store = nullptr;
    SampleBox m_Sample;
    QDialog m_Dialog;
    ConfigWidget *m_Widget = nullptr;
};

MOX_TEST_MAIN(TestSettingsPages)
#include "tst_settingspages.moc"

// MDI containers and children against two and more runtime stand-ins on one
// client: the registry's failure table with the DestroyEvent texts each
// runtime receives, the three registry answers, and the child windows inside
// the container's workspace or tabs.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../standinsession.h"
#include "view/core/view.h"
#include "view/nodes/mdimanager.h"
#include "view/nodes/nuserinterface.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wtabbedmdi.h"
#include "view/widget/wworkspace.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QtTest>

#include <memory>

namespace {

QByteArray containerTree(const QByteArray &name, const QByteArray &extra = QByteArray())
{
    return "om 1 {{an 0 UserInterface 0 {{name \"" + name +
           "\"}{type \"container\"}{runtimeStatus \"interactive\"}" + extra + "} {}}}\n";
}

QByteArray childTree(const QByteArray &container, const QByteArray &name = "kid")
{
    return "om 1 {{an 0 UserInterface 0 {{name \"" + name + "\"}{type \"child\"}{container \"" +
           container +
           "\"}{runtimeStatus \"interactive\"}} {{Window 1 {{name \"w\"}} {{Form 2 {} "
           "{{Grid 3 {} {{Label 4 {{posX \"0\"}{text \"x\"}} {}}}}}}}}}}}\n";
}

// The first event a fresh connection sends.
QByteArray destroyEvent(int status, const QByteArray &message)
{
    return "event _om 0{}{{DestroyEvent 0{{status \"" + QByteArray::number(status) +
           "\"}{message \"" + message + "\"}}}}\n";
}

bool receivedExactly(const RuntimePeer &peer, const QByteArray &text)
{
    for (const RuntimePeer::Message &message : peer.received()) {
        if (message.data == text)
            return true;
    }
    return false;
}

} // namespace

class TestMdiSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void failureTable_data();
    void failureTable();
    void secondContainerOfTheSameNameEnds();
    void childBeforeItsContainerEnds_data();
    void childBeforeItsContainerEnds();
    void registryAnswers();
    void childWindowsLiveInTheContainer_data();
    void childWindowsLiveInTheContainer();

private:
    // Starts one more stand-in; its View once awaited exists.
    View *startPeer(RuntimePeer &peer, const QByteArray &tree, int awaited);

    StandInSession m_session;
    std::unique_ptr<BoxAnswers> m_boxes;
    int m_peers = 0;
};

void TestMdiSession::initTestCase()
{
    CFEAui::install();
}

void TestMdiSession::init()
{
    QVERIFY(m_session.listen());
    m_boxes = std::make_unique<BoxAnswers>();
}

void TestMdiSession::cleanup()
{
    QVERIFY(m_session.close());
    m_boxes.reset();
}

View *TestMdiSession::startPeer(RuntimePeer &peer, const QByteArray &tree, int awaited)
{
    QList<View *> known;
    for (CFEAui *frontEnd : CFEAui::frontEnds())
        known.append(frontEnd->view());
    peer.setScript(parseRuntimeScript(tree));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    if (!waitUntil([&handshake] { return !handshake.isEmpty(); }, 5000))
        return nullptr;
    View *found = nullptr;
    const bool started = waitUntil(
        [&] {
            for (CFEAui *frontEnd : CFEAui::frontEnds()) {
                View *view = frontEnd->view();
                if (view && !known.contains(view) && (awaited < 0 || view->nodeById(awaited)))
                    found = view;
            }
            return found != nullptr;
        },
        5000);
    return started ? found : nullptr;
}

// How a container ends: every child hears -101 with the container's name,
// the children's Views leave, and the name is free again.
void TestMdiSession::failureTable_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("runtime stops") << QStringLiteral("stop");
    QTest::newRow("socket closed") << QStringLiteral("close");
    QTest::newRow("container renamed") << QStringLiteral("rename");
}

void TestMdiSession::failureTable()
{
    QFETCH(QString, ending);
    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    QPointer<View> containerView = startPeer(container, containerTree("c/1"), 0);
    QVERIFY(containerView);
    QVERIFY(MDIManager::instance().hasContainer(QStringLiteral("c/1")));

    RuntimePeer first(m_session.options(QStringLiteral("mdi-1")));
    RuntimePeer second(m_session.options(QStringLiteral("mdi-2")));
    QPointer<View> firstView = startPeer(first, childTree("c/1"), 4);
    QPointer<View> secondView = startPeer(second, childTree("c/1", "other"), 4);
    QVERIFY(firstView && secondView);
    QCOMPARE(MDIManager::instance().childCount(QStringLiteral("c/1")), 2);
    QCOMPARE(containerView->mdiChildViews().first().data(), firstView.data());

    if (ending == QLatin1String("stop")) {
        QVERIFY(StandInSession::stop(container));
    } else if (ending == QLatin1String("close")) {
        container.close();
    } else {
        container.send("om 2 {{un 0 {{name \"d\"}}}}\n");
        QTRY_VERIFY(receivedExactly(container,
                                    destroyEvent(-103, "Renaming a container is not supported.")));
    }
    const QByteArray destroyed = destroyEvent(-101, "The container 'c/1' was destroyed");
    QTRY_VERIFY(receivedExactly(first, destroyed));
    QTRY_VERIFY(receivedExactly(second, destroyed));
    QTRY_VERIFY(!MDIManager::instance().hasContainer(QStringLiteral("c/1")));
    QVERIFY(!firstView || firstView->containerDestroyed());

    first.close();
    second.close();
    QTRY_VERIFY(!firstView && !secondView);
    // The name can be taken again.
    RuntimePeer again(m_session.options(QStringLiteral("mdi-3")));
    QVERIFY(startPeer(again, containerTree("c/1"), 0));
    QVERIFY(MDIManager::instance().hasContainer(QStringLiteral("c/1")));
    QVERIFY(StandInSession::stop(again));
    if (ending != QLatin1String("close"))
        container.close();
}

void TestMdiSession::secondContainerOfTheSameNameEnds()
{
    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    QPointer<View> containerView = startPeer(container, containerTree("c"), 0);
    QVERIFY(containerView);
    RuntimePeer child(m_session.options(QStringLiteral("mdi-1")));
    QVERIFY(startPeer(child, childTree("c"), 4));

    RuntimePeer twin(m_session.options(QStringLiteral("mdi-2")));
    QVERIFY(startPeer(twin, containerTree("c"), -1));
    QTRY_VERIFY(receivedExactly(twin, destroyEvent(-100, "The container 'c' already exists")));
    QTRY_COMPARE(m_boxes->requests.size(), 1);
    QCOMPARE(m_boxes->requests.first().title, QStringLiteral("MDI Error"));
    QCOMPARE(m_boxes->requests.first().text, QStringLiteral("The container 'c' already exists"));
    // The refused one goes; the registered one keeps its name and child.
    twin.close();
    QTRY_COMPARE(CFEAui::frontEnds().size(), 2);
    QCOMPARE(MDIManager::instance().containerView(QStringLiteral("c")), containerView.data());
    QCOMPARE(MDIManager::instance().childCount(QStringLiteral("c")), 1);
    QVERIFY(!receivedExactly(child, destroyEvent(-101, "The container 'c' was destroyed")));
    QVERIFY(StandInSession::stop(child));
    QTRY_COMPARE(MDIManager::instance().childCount(QStringLiteral("c")), 0);
    QVERIFY(StandInSession::stop(container));
}

void TestMdiSession::childBeforeItsContainerEnds_data()
{
    QTest::addColumn<QByteArray>("container");
    QTest::newRow("not registered") << QByteArray("nope");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("slash") << QByteArray("a/b");
}

void TestMdiSession::childBeforeItsContainerEnds()
{
    QFETCH(QByteArray, container);
    RuntimePeer child(m_session.options(QStringLiteral("mdi-1")));
    QVERIFY(startPeer(child, childTree(container), 0));
    const QByteArray text = "The container '" + container + "' doesn't exist";
    QTRY_VERIFY(receivedExactly(child, destroyEvent(-102, text)));
    QTRY_COMPARE(m_boxes->requests.size(), 1);
    QCOMPARE(m_boxes->requests.first().text, QString::fromUtf8(text));
    QVERIFY(m_boxes->requests.first().parent == nullptr);
    child.close();
}

void TestMdiSession::registryAnswers()
{
    MDIManager &registry = MDIManager::instance();
    QCOMPARE(registry.childCount(QStringLiteral("c")), 0);
    QCOMPARE(registry.childInstanceCount(QStringLiteral("c"), QStringLiteral("kid")), 0);
    QVERIFY(!registry.hasContainer(QStringLiteral("c")));

    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    QVERIFY(startPeer(container, containerTree("c"), 0));
    RuntimePeer a(m_session.options(QStringLiteral("mdi-1")));
    RuntimePeer b(m_session.options(QStringLiteral("mdi-2")));
    RuntimePeer c(m_session.options(QStringLiteral("mdi-3")));
    QVERIFY(startPeer(a, childTree("c", "kid"), 4));
    QVERIFY(startPeer(b, childTree("c", "kid"), 4));
    QVERIFY(startPeer(c, childTree("c", "other"), 4));
    QCOMPARE(registry.childCount(QStringLiteral("c")), 3);
    QCOMPARE(registry.childInstanceCount(QStringLiteral("c"), QStringLiteral("kid")), 2);
    QCOMPARE(registry.childInstanceCount(QStringLiteral("c"), QStringLiteral("KID")), 0);
    QCOMPARE(registry.childInstanceCount(QStringLiteral("x"), QStringLiteral("kid")), 0);

    // A child that ends by itself leaves the list.
    QVERIFY(StandInSession::stop(b));
    QTRY_COMPARE(registry.childCount(QStringLiteral("c")), 2);
    QCOMPARE(registry.childInstanceCount(QStringLiteral("c"), QStringLiteral("kid")), 1);
    QVERIFY(StandInSession::stop(container));
    a.close();
    c.close();
}

// A child's window is a sub-window of the container's workspace, or a tab.
void TestMdiSession::childWindowsLiveInTheContainer_data()
{
    QTest::addColumn<bool>("tabbed");
    QTest::newRow("workspace") << false;
    QTest::newRow("tabs") << true;
}

void TestMdiSession::childWindowsLiveInTheContainer()
{
    QFETCH(bool, tabbed);
    const QByteArray styles =
        tabbed ? "}} {{StyleList 9 {} {{Style 10 {{name \"Window.main\"}} {{StyleAttribute 11 "
                 "{{name \"tabbedContainer\"}{value \"1\"}} {}}}}}}}}}\n"
               : QByteArray();
    QByteArray tree = containerTree("c");
    if (tabbed)
        tree = "om 1 {{an 0 UserInterface 0 {{name \"c\"}{type \"container\"}{runtimeStatus "
               "\"interactive\"" +
               styles;
    RuntimePeer container(m_session.options(QStringLiteral("mdi-c")));
    QPointer<View> containerView = startPeer(container, tree, 0);
    QVERIFY(containerView);
    auto *root = dynamic_cast<NUserInterface *>(containerView->userInterfaceNode().get());
    QVERIFY(root);
    QCOMPARE(root->isTabbedContainer(), tabbed);

    RuntimePeer child(m_session.options(QStringLiteral("mdi-1")));
    QPointer<View> childView = startPeer(child, childTree("c"), 4);
    QVERIFY(childView);
    QWidget *window = childView->nodeById(1)->widget();
    QVERIFY(window);
    if (tabbed) {
        auto *tabs = qobject_cast<WTabbedMdi *>(root->tabWidget());
        QVERIFY(tabs);
        QTRY_COMPARE(tabs->count(), 1);
        QCOMPARE(tabs->widget(0), window);
    } else {
        WWorkspace *area = root->workspace();
        QVERIFY(area);
        QTRY_COMPARE(area->subWindowList().size(), 1);
        QCOMPARE(area->subWindowList().first()->widget(), window);
        QCOMPARE(area->subWindowList().first()->objectName(),
                 QStringLiteral("w_Window_MDISubWindow"));
    }
    QVERIFY(StandInSession::stop(child));
    if (tabbed)
        QTRY_COMPARE(qobject_cast<QTabWidget *>(root->tabWidget())->count(), 0);
    else
        QTRY_COMPARE(root->workspace()->subWindowList().size(), 0);
    QVERIFY(StandInSession::stop(container));
}

MOX_ISOLATED_TEST_MAIN(TestMdiSession, QApplication)
#include "tst_mdisession.moc"

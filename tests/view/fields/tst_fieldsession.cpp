// Fields against the runtime stand-in over loopback: the events of a click
// into another field, the runtime granting or refusing the focus, and the
// removal of a decoration alone.
#include "../../common/isolatedhome.h"
#include "../../controller/sessionfixture.h"
#include "connection/cbesocket.h"
#include "connection/frontendid.h"
#include "runtimepeer.h"
#include "typing.h"
#include "view/formelement.h"
#include "view/fwidget.h"
#include "view/view.h"
#include "view/widget/wlineedit.h"

#include <QApplication>
#include <QTcpServer>
#include <QtTest>

namespace {

class Listener : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        CBESocket::createConnection(descriptor);
    }
};

const QByteArray twoFields =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {{Window 1 "
    "{{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
    "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} {{Edit 5 {} {}}}}"
    "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}{value \"hello\"}} "
    "{{Edit 7 {} {}}}}}}}}}}}}}\n";

WLineEdit *editOf(View *view, int id)
{
    auto *element = view ? dynamic_cast<FormElement *>(view->nodeById(id).get()) : nullptr;
    FWidget *own = element ? element->controller() : nullptr;
    return own ? own->wLineEdit() : nullptr;
}

} // namespace

class TestFieldSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void clickSendsValueThenForcedCursor_data();
    void clickSendsValueThenForcedCursor();
    void refusedFocusShowsTheRuntimesValue();
    void decorationRemovedAloneEndsTheApplication();

private:
    // Starts the stand-in with the tree; returns the client's View.
    View *start(RuntimePeer &peer, const QByteArray &tree);
    void stop(RuntimePeer &peer);

    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<Listener> m_listener;
};

void TestFieldSession::initTestCase()
{
    CFEAui::install();
}

void TestFieldSession::init()
{
    m_host = std::make_unique<RecordingHost>();
    m_listener = std::make_unique<Listener>();
    QVERIFY(m_listener->listen(QHostAddress::LocalHost, 0));
    m_host->port = m_listener->serverPort();
}

void TestFieldSession::cleanup()
{
    m_listener.reset();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    m_host.reset();
}

View *TestFieldSession::start(RuntimePeer &peer, const QByteArray &tree)
{
    peer.setScript(parseRuntimeScript(tree));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    if (!handshake.wait(5000))
        return nullptr;
    if (!QTest::qWaitFor([] { return CFEAui::frontEnds().size() == 1; }, 5000))
        return nullptr;
    View *view = CFEAui::frontEnds().first()->view();
    if (!QTest::qWaitFor([view] { return view && view->nodeById(4); }, 5000))
        return nullptr;
    return view;
}

void TestFieldSession::stop(RuntimePeer &peer)
{
    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.send("meta Stop\n");
    QVERIFY(finished.wait(5000));
}

RuntimePeer::Options options(quint16 port)
{
    RuntimePeer::Options options;
    options.port = port;
    options.frontEndId = frontEndId();
    options.procId = QStringLiteral("fields-1");
    return options;
}

// The user types into the current field and clicks the other one: the typed
// value and cursor of the first, then the forced cursor of the second, in one
// order. Cursors count characters, not the bytes the value travels in. The
// runtime grants the focus: the runtime's selection shows.
void TestFieldSession::clickSendsValueThenForcedCursor_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sentValue");
    QTest::addColumn<QByteArray>("sentCursor");

    QTest::newRow("ASCII") << QStringLiteral("xy") << QByteArray("xy") << QByteArray("2");
    QTest::newRow("two- and three-byte characters")
        << QStringLiteral("\u00e9\u4e2dx") << QByteArray("\xc3\xa9\xe4\xb8\xadx")
        << QByteArray("3");
}

void TestFieldSession::clickSendsValueThenForcedCursor()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, sentValue);
    QFETCH(QByteArray, sentCursor);
    RuntimePeer peer(options(m_listener->serverPort()));
    QPointer<View> view = start(peer, twoFields);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    WLineEdit *first = editOf(view, 4);
    WLineEdit *second = editOf(view, 6);
    QVERIFY(first && second);
    QTRY_VERIFY(first->isVisible());
    QApplication::setActiveWindow(first->window());
    QTRY_VERIFY(first->hasFocus());
    const qsizetype before = peer.received().size();

    type(first, typed);
    QCOMPARE(first->text(), typed);
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(2, second->height() / 2));
    QTRY_COMPARE(peer.received().size(), before + 1);
    QCOMPARE(peer.received().at(before).data,
             "event _om 0{}{{ConfigureEvent 0{{idRef \"4\"}{ value \"" + sentValue +
                 "\"}{ cursor \"" + sentCursor + "\"}{ cursor2 \"" + sentCursor +
                 "\"}}}{ConfigureEvent 0{{idRef \"6\"}{ cursor \"0\"}{ cursor2 \"0\"}}}}\n");

    peer.send("om 2 {{un 4 {{value \"xy\"}{cursor \"2\"}{cursor2 \"2\"}}} {un 6 {{cursor \"4\"}"
              "{cursor2 \"1\"}}} {un 0 {{focus \"6\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(6));
    QTRY_VERIFY(second->hasFocus());
    QCOMPARE(second->selectedText(), QStringLiteral("ell"));
    QCOMPARE(second->cursorPosition(), 4);
    stop(peer);
}

void TestFieldSession::refusedFocusShowsTheRuntimesValue()
{
    RuntimePeer peer(options(m_listener->serverPort()));
    QPointer<View> view = start(peer, twoFields);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    WLineEdit *second = editOf(view, 6);
    QVERIFY(second);
    QTRY_VERIFY(second->isVisible());
    const qsizetype before = peer.received().size();
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(2, second->height() / 2));
    QTRY_COMPARE(peer.received().size(), before + 1);
    // Text that got into the field meanwhile is dropped when the runtime
    // keeps the focus elsewhere.
    second->setText(QStringLiteral("typed"));
    peer.send("om 2 {{un 4 {{cursor \"0\"}}}}\n");
    QTRY_COMPARE(second->text(), QStringLiteral("hello"));
    QCOMPARE(view->currentNode(), view->nodeById(4));
    stop(peer);
}

// The runtime removes the Edit of a field and keeps the field: the client
// tells it at once and gives the application up.
void TestFieldSession::decorationRemovedAloneEndsTheApplication()
{
    RuntimePeer peer(options(m_listener->serverPort()));
    QPointer<View> view = start(peer, twoFields);
    QVERIFY(view);
    const qsizetype before = peer.received().size();
    // A whole field goes silently: the next message is the one for node 7.
    peer.send("om 2 {{rn 4}}\n");
    QTRY_VERIFY(!view->nodeById(5));
    peer.send("om 3 {{rn 7}}\n");
    QTRY_COMPARE(peer.received().size(), before + 1);
    QCOMPARE(peer.received().at(before).data,
             QByteArray("event _om 0{}{{DestroyEvent 0{{status \"-4\"}{message \"Decoration "
                        "with id 7 has been destroyed where it should not have\"}}}}\n"));
    QVERIFY(!view || view->isFailed());
    peer.close();
}

MOX_ISOLATED_TEST_MAIN(TestFieldSession, QApplication)
#include "tst_fieldsession.moc"

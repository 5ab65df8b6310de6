// Choice fields against the runtime stand-in over loopback: a combo-box
// choice reaches the runtime as the Item's name; a click on a check box that
// is not current waits for the focus, then clicks and sends.
#include "../../common/isolatedhome.h"
#include "../../controller/sessionfixture.h"
#include "connection/cbesocket.h"
#include "connection/frontendid.h"
#include "runtimepeer.h"
#include "typing.h"
#include "view/fcheckbox.h"
#include "view/fcombobox.h"
#include "view/formelement.h"
#include "view/fwidget.h"
#include "view/view.h"
#include "view/widget/wcheckbox.h"
#include "view/widget/wcombobox.h"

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

const QByteArray choiceFields =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {{Window 1 "
    "{{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
    "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}{value \"a\"}} "
    "{{ComboBox 5 {} {{Item 10 {{name \"a\"}{text \"A\"}} {}}{Item 11 {{name \"b\"}"
    "{text \"B\"}} {}}}}}}"
    "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}{notNull \"1\"}"
    "{value \"N\"}} {{CheckBox 7 {{valueChecked \"Y\"}{valueUnchecked \"N\"}{text \"Ok\"}} "
    "{}}}}}}}}}}}}}\n";

FWidget *controllerOf(View *view, int id)
{
    auto *element = view ? dynamic_cast<FormElement *>(view->nodeById(id).get()) : nullptr;
    return element ? element->controller() : nullptr;
}

} // namespace

class TestChoiceSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void comboChoiceSendsItemName();
    void checkBoxClickWaitsForTheRuntime();

private:
    View *start(RuntimePeer &peer, const QByteArray &tree);
    void stop(RuntimePeer &peer);

    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<Listener> m_listener;
};

void TestChoiceSession::initTestCase()
{
    CFEAui::install();
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
}

void TestChoiceSession::init()
{
    m_host = std::make_unique<RecordingHost>();
    m_listener = std::make_unique<Listener>();
    QVERIFY(m_listener->listen(QHostAddress::LocalHost, 0));
    m_host->port = m_listener->serverPort();
}

void TestChoiceSession::cleanup()
{
    m_listener.reset();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    m_host.reset();
}

View *TestChoiceSession::start(RuntimePeer &peer, const QByteArray &tree)
{
    peer.setScript(parseRuntimeScript(tree));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    if (!handshake.wait(5000))
        return nullptr;
    if (!QTest::qWaitFor([] { return CFEAui::frontEnds().size() == 1; }, 5000))
        return nullptr;
    View *view = CFEAui::frontEnds().first()->view();
    if (!QTest::qWaitFor([view] { return view && view->nodeById(7); }, 5000))
        return nullptr;
    return view;
}

void TestChoiceSession::stop(RuntimePeer &peer)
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
    options.procId = QStringLiteral("choices-1");
    return options;
}

void TestChoiceSession::comboChoiceSendsItemName()
{
    RuntimePeer peer(options(m_listener->serverPort()));
    QPointer<View> view = start(peer, choiceFields);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *combo = qobject_cast<FComboBox *>(controllerOf(view, 4));
    QVERIFY(combo);
    WComboBox *box = combo->combo();
    QTRY_COMPARE(box->currentText(), QStringLiteral("A"));
    QTRY_VERIFY(!combo->isUpdatePending() && !combo->isDeferredUpdatePending());
    const qsizetype before = peer.received().size();
    // The user picks "B" from the list.
    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());
    box->view()->setCurrentIndex(box->model()->index(1, 0));
    QTest::keyClick(box->view(), Qt::Key_Return);
    QTRY_COMPARE(peer.received().size(), before + 1);
    QCOMPARE(peer.received().at(before).data,
             "event _om 0{}{{ConfigureEvent 0{{idRef \"4\"}{ value \"b\"}}}}\n");
    stop(peer);
}

void TestChoiceSession::checkBoxClickWaitsForTheRuntime()
{
    RuntimePeer peer(options(m_listener->serverPort()));
    QPointer<View> view = start(peer, choiceFields);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *check = qobject_cast<FCheckBox *>(controllerOf(view, 6));
    QVERIFY(check);
    WCheckBox *box = check->getWCheckBox();
    QTRY_VERIFY(box->isVisible());
    const qsizetype before = peer.received().size();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
    // Only the focus request goes; the box waits.
    QTRY_COMPARE(peer.received().size(), before + 1);
    QVERIFY(peer.received().at(before).data.contains("{ConfigureEvent 0{{idRef \"6\"}{ cursor"));
    QCOMPARE(box->checkState(), Qt::Unchecked);
    peer.send("om 2 {{un 0 {{focus \"6\"}}}}\n");
    QTRY_COMPARE(box->checkState(), Qt::Checked);
    QTRY_COMPARE(peer.received().size(), before + 2);
    QCOMPARE(peer.received().at(before + 1).data,
             "event _om 1{}{{ConfigureEvent 0{{idRef \"6\"}{ value \"Y\"}}}}\n");
    stop(peer);
}

QTEST_MAIN(TestChoiceSession)
#include "tst_choicesession.moc"

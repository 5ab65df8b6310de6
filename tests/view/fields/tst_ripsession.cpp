// The "Rip" field kinds against the runtime stand-in over loopback: the
// exact events the runtime receives for a check box clicked before it was
// current, radio buttons chosen together in a Construct dialog, a button
// performing its config's action, a picture button sending its key once the
// field is current, and className "KEY" performing the action of the new
// value.
#include "../../common/isolatedhome.h"
#include "../standinsession.h"
#include "controllerof.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/fripbutton.h"
#include "view/fields/fripcheck.h"
#include "view/fields/fripcombo.h"
#include "view/fields/fripfield_bmp.h"
#include "view/fields/fripradio.h"
#include "view/widget/wbuttongroup.h"
#include "view/widget/wcheckbox.h"
#include "view/widget/wcombobox.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wpushbutton.h"
#include "view/widget/wtoolbutton.h"

#include <QApplication>
#include <QtTest>

namespace {

// A button field 8 whose click performs "save": the current field sends its
// value first.
const QByteArray saveAction = "{Action 10 {{name \"save\"}{active \"1\"}} {}}";

// Field 4 is an Edit and current; field 6 carries the Rip decoration 7.
QByteArray ripTree(const QByteArray &fieldAttributes, const QByteArray &decoration,
                   const QByteArray &actions = saveAction)
{
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} "
           "{{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
           "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} {{Edit 5 {} {}}}}"
           "{FormField 8 {{active \"1\"}{dialogType \"Input\"}{colName \"c\"}} "
           "{{RipBUTTON 9 {{config \"Save\"}} {}}}}"
           "{FormField 6 {{active \"1\"}{colName \"b\"}" +
           fieldAttributes + "} {" + decoration + "}}}}{Dialog 19 {{active \"1\"}} {" + actions +
           "}}}}}}}}}\n";
}

// The user clicks the Save button.
void clickSave(View *view)
{
    auto *element = dynamic_cast<FormElement *>(view->nodeById(8).get());
    auto *save = element ? qobject_cast<FRipBUTTON *>(element->controller()) : nullptr;
    QVERIFY(save && save->button()->isVisible());
    QTest::mouseClick(save->button(), Qt::LeftButton);
}

} // namespace

class TestRipSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void checkClickWaitsForTheFocus();
    void checkKeyClassPerformsValueAction();
    void radioValuesJoinInConstruct();
    void buttonPerformsConfigAction();
    void fieldBmpSendsItsKey();
    void comboPopupWaitsForTheFocus();
    void pressMarksAFieldClick_data();
    void pressMarksAFieldClick();

private:
    StandInSession m_session;
};

void TestRipSession::initTestCase()
{
    CFEAui::install();
}

void TestRipSession::init()
{
    QVERIFY(m_session.listen());
}

void TestRipSession::cleanup()
{
    QVERIFY(m_session.close());
}

// A click on the box of a field that is not current asks for the focus;
// the runtime's answer replays it, and the next key commits "Y".
void TestRipSession::checkClickWaitsForTheFocus()
{
    RuntimePeer peer(m_session.options(QStringLiteral("rip-1")));
    QPointer<View> view =
        StandInSession::start(peer,
                              ripTree("{dialogType \"Input\"}{value \"N\"}",
                                      "{RipCHECK 7 {{config \"Y N {Send mail}\"}} {}}"),
                              7);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *check = controllerOf<FRipCHECK>(view, 6);
    QVERIFY(check);
    WCheckBox *box = check->checkBox();
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->text(), QStringLiteral("Send mail"));
    QVERIFY(!box->isChecked());
    const qsizetype before = peer.received().size();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
    QTRY_COMPARE(peer.received().size(), before + 1);
    QVERIFY2(peer.received().at(before).data.contains("{ConfigureEvent 0{{idRef \"6\"}"),
             peer.received().at(before).data.constData());
    QVERIFY(!box->isChecked());

    peer.send("om 2 {{un 0 {{focus \"6\"}}}}\n");
    QTRY_VERIFY(box->isChecked());
    QTRY_VERIFY(!view->isProcessing());
    clickSave(view);
    QTRY_COMPARE(peer.received().size(), before + 2);
    QCOMPARE(peer.received().at(before + 1).data,
             QByteArray("event _om 1{}{{ConfigureEvent 0{{idRef \"6\"}{ value \"Y\"}}}"
                        "{ActionEvent 0{{idRef \"10\"}}}}\n"));
    QVERIFY(StandInSession::stop(peer));
}

// className "key" in any case: checking performs the action bound to "F5"
// rather than the one named "f5"; unchecking performs the action named
// "cancel".
void TestRipSession::checkKeyClassPerformsValueAction()
{
    RuntimePeer peer(m_session.options(QStringLiteral("rip-1")));
    QPointer<View> view = StandInSession::start(
        peer,
        ripTree("{dialogType \"Input\"}{value \"CANCEL\"}",
                "{RipCHECK 7 {{config \"F5 CANCEL x\"}{className \"key\"}} {}}",
                "{Action 13 {{name \"zoom\"}{active \"1\"}{acceleratorName \"F5\"}} {}}"
                "{Action 11 {{name \"cancel\"}{active \"1\"}} {}}"
                "{Action 12 {{name \"f5\"}{active \"1\"}} {}}"),
        12);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    peer.send("om 2 {{un 0 {{focus \"6\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(6));
    auto *check = controllerOf<FRipCHECK>(view, 6);
    QVERIFY(check);
    WCheckBox *box = check->checkBox();
    QTRY_VERIFY(box->isVisible());
    QTRY_VERIFY(!view->isProcessing());
    const qsizetype before = peer.received().size();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
    QVERIFY(box->isChecked());
    QTRY_COMPARE(peer.received().size(), before + 1);
    QVERIFY2(peer.received().at(before).data.endsWith("{ActionEvent 0{{idRef \"13\"}}}}\n"),
             peer.received().at(before).data.constData());
    peer.send("om 3 {{un 0 {{focus \"6\"}}}}\n");
    QTRY_VERIFY(!view->isProcessing());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
    QVERIFY(!box->isChecked());
    QTRY_COMPARE(peer.received().size(), before + 2);
    QVERIFY2(peer.received().at(before + 1).data.endsWith("{ActionEvent 0{{idRef \"11\"}}}}\n"),
             peer.received().at(before + 1).data.constData());
    QVERIFY(StandInSession::stop(peer));
}

// In a Construct dialog two buttons stay checked and go as "1|2"; pressing
// a checked button unchecks it.
void TestRipSession::radioValuesJoinInConstruct()
{
    RuntimePeer peer(m_session.options(QStringLiteral("rip-1")));
    QPointer<View> view = StandInSession::start(
        peer,
        ripTree("{dialogType \"Construct\"}", "{RipRADIO 7 {{config \"1 One 2 Two 3 Three\"}} {}}"),
        7);
    QVERIFY(view);
    peer.send("om 2 {{un 0 {{focus \"6\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(6));
    auto *radio = controllerOf<FRipRADIO>(view, 6);
    QVERIFY(radio);
    const QList<WRadioButton *> buttons = radio->buttons();
    QCOMPARE(buttons.size(), 3);
    QTRY_VERIFY(buttons.at(2)->isVisible());
    QTRY_VERIFY(!view->isProcessing());
    QVERIFY(!radio->group()->radioButtonExclusive());
    QTest::mouseClick(buttons.at(1), Qt::LeftButton);
    QTest::mouseClick(buttons.at(2), Qt::LeftButton);
    QTest::mouseClick(buttons.at(0), Qt::LeftButton);
    QCOMPARE(radio->checkedValues(), QStringLiteral("1|2|3"));
    // Pressing a checked button unchecks it.
    QTest::mouseClick(buttons.at(2), Qt::LeftButton);
    QCOMPARE(radio->checkedValues(), QStringLiteral("1|2"));

    const qsizetype before = peer.received().size();
    clickSave(view);
    QTRY_COMPARE(peer.received().size(), before + 1);
    QCOMPARE(peer.received().at(before).data,
             QByteArray("event _om 0{}{{ConfigureEvent 0{{idRef \"6\"}{ value \"1|2\"}}}"
                        "{ActionEvent 0{{idRef \"10\"}}}}\n"));
    QVERIFY(StandInSession::stop(peer));
}

// The config, lower-cased, names the action.
void TestRipSession::buttonPerformsConfigAction()
{
    RuntimePeer peer(m_session.options(QStringLiteral("rip-1")));
    QPointer<View> view = StandInSession::start(
        peer, ripTree("{dialogType \"Input\"}", "{RipBUTTON 7 {{config \"SAVE\"}} {}}"), 10);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *rip = controllerOf<FRipBUTTON>(view, 6);
    QVERIFY(rip);
    WPushButton *button = rip->button();
    QTRY_VERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("SAVE"));
    QTRY_VERIFY(!view->isProcessing());
    const qsizetype before = peer.received().size();
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(peer.received().size(), before + 1);
    QCOMPARE(peer.received().at(before).data,
             QByteArray("event _om 0{}{{ActionEvent 0{{idRef \"10\"}}}}\n"));
    QVERIFY(StandInSession::stop(peer));
}

// A click on the picture button of a field that is not current only asks for
// the focus; once the runtime made it current, the key goes.
void TestRipSession::fieldBmpSendsItsKey()
{
    RuntimePeer peer(m_session.options(QStringLiteral("rip-1")));
    QPointer<View> view = StandInSession::start(
        peer, ripTree("{dialogType \"Input\"}", "{RipFIELD_BMP 7 {{config \"arrow.png F5\"}} {}}"),
        7);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *rip = controllerOf<FRipFIELD_BMP>(view, 6);
    QVERIFY(rip);
    WToolButton *button = rip->toolButton();
    QTRY_VERIFY(button->isVisible());
    QTRY_VERIFY(!view->isProcessing());
    const qsizetype before = peer.received().size();
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(peer.received().size(), before + 1);
    QCOMPARE(peer.received().at(before).data,
             QByteArray("event _om 0{}{{ConfigureEvent 0{{idRef \"6\"}{ cursor \"0\"}"
                        "{ cursor2 \"0\"}}}}\n"));
    peer.send("om 2 {{un 0 {{focus \"6\"}}}}\n");
    QTRY_COMPARE(peer.received().size(), before + 2);
    QCOMPARE(peer.received().at(before + 1).data,
             QByteArray("event _om 1{}{{KeyEvent 0{{keyName \"F5\"}}}}\n"));
    QVERIFY(StandInSession::stop(peer));
}

// A press on a combo box that is not current asks for the focus; the list
// opens once the runtime made the field current.
void TestRipSession::comboPopupWaitsForTheFocus()
{
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    RuntimePeer peer(m_session.options(QStringLiteral("rip-1")));
    QPointer<View> view = StandInSession::start(
        peer, ripTree("{dialogType \"Input\"}{include \"a|b\"}{value \"z\"}", "{RipCOMBO 7 {} {}}"),
        7);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *rip = controllerOf<FRipCOMBO>(view, 6);
    QVERIFY(rip);
    WComboBox *box = rip->combo();
    QTRY_VERIFY(box->isVisible());
    QTRY_VERIFY(rip->hasExtraItem());
    QTRY_VERIFY(!view->isProcessing());
    const qsizetype before = peer.received().size();
    QTest::mousePress(box, Qt::LeftButton);
    QTRY_COMPARE(peer.received().size(), before + 1);
    QVERIFY(!box->isPopupVisible());
    peer.send("om 2 {{un 0 {{focus \"6\"}}}}\n");
    QTRY_VERIFY(box->isPopupVisible());
    // The kept value is no choice of the list.
    QVERIFY(!rip->hasExtraItem());
    QCOMPARE(box->count(), 2);
    box->hidePopup();
    QVERIFY(StandInSession::stop(peer));
}

// A press into a Rip field that is not current leaves it as the View's
// pending target of a field's mouse click, as every other field does.
void TestRipSession::pressMarksAFieldClick_data()
{
    QTest::addColumn<QByteArray>("decoration");
    QTest::newRow("RipCHECK") << QByteArray("{RipCHECK 7 {{config \"Y N Mail\"}} {}}");
    QTest::newRow("RipCOMBO") << QByteArray("{RipCOMBO 7 {} {}}");
    QTest::newRow("RipRADIO") << QByteArray("{RipRADIO 7 {{config \"1 One 2 Two\"}} {}}");
    QTest::newRow("RipFIELD_BMP") << QByteArray("{RipFIELD_BMP 7 {{config \"arrow.png F5\"}} {}}");
}

void TestRipSession::pressMarksAFieldClick()
{
    QFETCH(QByteArray, decoration);
    RuntimePeer peer(m_session.options(QStringLiteral("rip-1")));
    QPointer<View> view = StandInSession::start(
        peer, ripTree("{dialogType \"Input\"}{include \"a|b\"}{value \"N\"}", decoration), 7);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *element = dynamic_cast<FormElement *>(view->nodeById(6).get());
    FWidget *own = element ? element->controller() : nullptr;
    QVERIFY(own && own->widget());
    QWidget *pressed = own->widget();
    if (auto *radio = qobject_cast<FRipRADIO *>(own))
        pressed = radio->buttons().first();
    else if (own->lineEdit())
        pressed = own->lineEdit();
    QTRY_VERIFY(pressed->isVisible());
    QTRY_VERIFY(!view->isProcessing());
    QTest::mousePress(pressed, Qt::LeftButton, Qt::NoModifier, QPoint(5, pressed->height() / 2));
    QCOMPARE(view->pressedNode(), view->nodeById(6));
    QCOMPARE(view->pressedRow(), 1);
    QTest::mouseRelease(pressed, Qt::LeftButton, Qt::NoModifier, QPoint(5, pressed->height() / 2));
    QVERIFY(StandInSession::stop(peer));
}

MOX_TEST_MAIN(TestRipSession)
#include "tst_ripsession.moc"

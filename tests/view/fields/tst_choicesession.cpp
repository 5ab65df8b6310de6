// Choice fields against the runtime stand-in over loopback: a combo-box
// choice reaches the runtime as the Item's name; a click on a check box that
// is not current waits for the focus, then clicks and sends.
#include "../../common/isolatedhome.h"
#include "../standinsession.h"
#include "typing.h"
#include "view/fcheckbox.h"
#include "view/fcombobox.h"
#include "view/formelement.h"
#include "view/fwidget.h"
#include "view/view.h"
#include "view/widget/wcheckbox.h"
#include "view/widget/wcombobox.h"

#include <QApplication>
#include <QtTest>

namespace {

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
    StandInSession m_session;
};

void TestChoiceSession::initTestCase()
{
    CFEAui::install();
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
}

void TestChoiceSession::init()
{
    QVERIFY(m_session.listen());
}

void TestChoiceSession::cleanup()
{
    QVERIFY(m_session.close());
}

void TestChoiceSession::comboChoiceSendsItemName()
{
    RuntimePeer peer(m_session.options(QStringLiteral("choices-1")));
    QPointer<View> view = StandInSession::start(peer, choiceFields, 7);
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
    QVERIFY(StandInSession::stop(peer));
}

void TestChoiceSession::checkBoxClickWaitsForTheRuntime()
{
    RuntimePeer peer(m_session.options(QStringLiteral("choices-1")));
    QPointer<View> view = StandInSession::start(peer, choiceFields, 7);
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
    QVERIFY(StandInSession::stop(peer));
}

QTEST_MAIN(TestChoiceSession)
#include "tst_choicesession.moc"

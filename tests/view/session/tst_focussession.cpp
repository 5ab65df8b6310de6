// Which widget stands for the runtime's current field, against the runtime
// stand-in over loopback: the editor inside a compound field, the cell of a
// screen array or the cell editor of a table, and what the field's
// controller says about holding the application's events back.
#include "../../common/isolatedhome.h"
#include "../standinsession.h"
#include "view/formelement.h"
#include "view/fwidget.h"
#include "view/view.h"

#include <QApplication>
#include <QtTest>

namespace {

QByteArray tree(int focus, const QByteArray &body)
{
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{currentWindow \"1\"}"
           "{focus \"" +
           QByteArray::number(focus) +
           "\"}} {{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {}}{Form 2 "
           "{{name \"f\"}} {{Grid 3 {} {" +
           body + "}}}}}}}}}\n";
}

QByteArray field(const QByteArray &decoration)
{
    return tree(4, "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} {" +
                       decoration + "}}");
}

QByteArray values(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "{Value " + QByteArray::number(100 + i) + " {{value \"v" + QByteArray::number(i) +
                "\"}} {}}";
    return text;
}

// The array's second row is current.
QByteArray array(const QByteArray &tag, const QByteArray &attributes)
{
    const QByteArray rows = "{active \"1\"}{dialogType \"InputArray\"}{size \"3\"}"
                            "{pageSize \"3\"}{bufferSize \"3\"}{offset \"0\"}{currentRow \"1\"}";
    if (tag == "Matrix")
        return tree(20, "{Matrix 20 {{colName \"m\"}" + rows + attributes +
                            "} {{Edit 21 {{posX \"0\"}{posY \"0\"}{width \"8\"}} {}}"
                            "{ValueList 22 {} {" +
                            values(3) + "}}}}");
    return tree(20, "{Table 20 {{tabName \"t\"}{posX \"0\"}{posY \"0\"}{gridWidth \"20\"}"
                    "{gridHeight \"6\"}{currentColumn \"0\"}" +
                        rows + attributes +
                        "} {{TableColumn 21 {{colName \"a\"}{text \"A\"}} {{Edit 23 "
                        "{{width \"8\"}} {}}{ValueList 22 {} {" +
                        values(3) + "}}}}}}");
}

FWidget *controllerOf(View *view, int id)
{
    auto *element = view ? dynamic_cast<FormElement *>(view->nodeById(id).get()) : nullptr;
    return element ? element->controller() : nullptr;
}

// A field whose page still owes its value, as a web component's does.
class OwingController : public FWidget
{
public:
    using FWidget::FWidget;
    bool mustUnsetPalette() const override { return true; }
};

} // namespace

class TestFocusSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void focusWidgetOfTheCurrentField_data();
    void focusWidgetOfTheCurrentField();
    void currentFieldsControllerHoldsEventsBack();

private:
    StandInSession m_session;
};

void TestFocusSession::initTestCase()
{
    CFEAui::install();
}

void TestFocusSession::init()
{
    QVERIFY(m_session.listen());
}

void TestFocusSession::cleanup()
{
    QVERIFY(m_session.close());
}

// The focus sits in the widget the field gave it; the View names that
// widget, never the field's frame or the grid around the cells.
void TestFocusSession::focusWidgetOfTheCurrentField_data()
{
    QTest::addColumn<QByteArray>("orders");
    QTest::addColumn<int>("awaited");
    QTest::newRow("line edit") << field("{Edit 5 {{width \"10\"}} {}}") << 4;
    QTest::newRow("button edit") << field("{ButtonEdit 5 {{width \"10\"}} {}}") << 4;
    QTest::newRow("date edit") << field("{DateEdit 5 {{width \"10\"}} {}}") << 4;
    QTest::newRow("spin edit") << field("{SpinEdit 5 {{width \"6\"}} {}}") << 4;
    QTest::newRow("screen array of fields") << array("Matrix", "{stepY \"2\"}") << 102;
    QTest::newRow("screen array as table") << array("Matrix", QByteArray()) << 102;
    QTest::newRow("table") << array("Table", QByteArray()) << 102;
}

void TestFocusSession::focusWidgetOfTheCurrentField()
{
    QFETCH(QByteArray, orders);
    QFETCH(int, awaited);
    RuntimePeer peer(m_session.options(QStringLiteral("focus-1")));
    QPointer<View> view = StandInSession::start(peer, orders, awaited);
    QVERIFY(view);
    const NodePointer current = view->nodeById(awaited == 4 ? 4 : 20);
    QTRY_COMPARE(view->currentNode(), current);
    QWidget *windowWidget = view->nodeById(1)->widget();
    QVERIFY(windowWidget);
    QTRY_VERIFY(windowWidget->isVisible());
    QApplication::setActiveWindow(windowWidget->window());
    // The field's own focus widget, or the second row's editor.
    QWidget *expected = nullptr;
    QTRY_VERIFY((expected = QApplication::focusWidget()) != nullptr && expected != windowWidget &&
                windowWidget->isAncestorOf(expected));
    if (awaited == 4) {
        FWidget *own = controllerOf(view, 4);
        QVERIFY(own);
        QCOMPARE(expected, own->focusWidget());
    } else {
        // The second row's cell holds the focus, through its own controller
        // or the table's cell editor.
        QVERIFY(view->nodeOfWidget(expected) == view->nodeById(101) ||
                view->nodeOfWidget(expected) == view->nodeById(20));
    }
    QCOMPARE(view->currentFocusWidget(), expected);
    // With the focus in the runtime's window, the check finds nothing amiss.
    QString message;
    QVERIFY2(view->checkFocus(current, message), qPrintable(message));
    // The runtime's next message finds the field there: a window it opens
    // may be placed beside it.
    peer.send("om 2 {{un 1 {{name \"w2\"}}}}\n");
    QTRY_COMPARE(view->nodeById(1)->getName(), QStringLiteral("w2"));
    QCOMPARE(view->previousField(), expected);
    QVERIFY(StandInSession::stop(peer));
}

void TestFocusSession::currentFieldsControllerHoldsEventsBack()
{
    RuntimePeer peer(m_session.options(QStringLiteral("focus-2")));
    QPointer<View> view = StandInSession::start(peer, field("{Edit 5 {{width \"10\"}} {}}"), 4);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *element = dynamic_cast<FormElement *>(view->nodeById(4).get());
    QVERIFY(element && element->controller());
    QVERIFY(!view->currentFieldMustUnsetPalette());
    FWidget *edit = element->controller();
    OwingController owing(view, Shared<FormElement>(element),
                          Shared<Decoration>(element->decoration()), nullptr, QString());
    element->setController(&owing);
    QVERIFY(view->currentFieldMustUnsetPalette());
    element->setController(edit);
    QVERIFY(!view->currentFieldMustUnsetPalette());
    QVERIFY(StandInSession::stop(peer));
}

MOX_ISOLATED_TEST_MAIN(TestFocusSession, QApplication)
#include "tst_focussession.moc"

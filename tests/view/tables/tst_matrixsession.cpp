// Screen arrays against the runtime stand-in over loopback: a real key,
// wheel turn or click goes to a cell or to the table widget, and the
// payload the stand-in receives is compared with the text written by hand
// (the attributes of one ConfigureEvent compared as a set).
#include "../../common/isolatedhome.h"
#include "../standinsession.h"
#include "controller/controllerui.h"
#include "exe-monitor/moxxpstyle.h"
#include "view/core/view.h"
#include "view/fields/fwidget.h"
#include "view/fields/nvalue.h"
#include "view/tables/nmatrix.h"
#include "view/tables/nscrollgrid.h"
#include "view/tables/tableprivatematrix.h"
#include "view/widget/wlineedit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontInfo>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTableView>
#include <QWheelEvent>
#include <QtTest>

namespace {

QByteArray values(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "{Value " + QByteArray::number(100 + i) + " {{value \"v" + QByteArray::number(i) +
                "\"}} {}}";
    return text;
}

// Window "w" with an active Dialog and a Form whose Grid holds body; the UserInterface's focus is
// on the Matrix 20.
QByteArray tree(const QByteArray &styles, const QByteArray &body)
{
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} {" +
           styles +
           "{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {}}{Form 2 {{name \"f\"}} "
           "{{Grid 3 {} {" +
           body + "}}}}}}}}}\n";
}

QByteArray matrix(const QByteArray &attributes, int count)
{
    return "{Matrix 20 {{colName \"m\"}{active \"1\"}" + attributes +
           "} {{Edit 21 {{posX \"0\"}{posY \"0\"}{width \"8\"}} {}}{ValueList 22 {} {" +
           values(count) + "}}}}";
}

QByteArray scrollGridStyle(const char *trigger)
{
    return QByteArray("{StyleList 90 {} {{Style 91 {{name \"ScrollGrid\"}} {{StyleAttribute 92 "
                      "{{name \"rowActionTrigger\"}{value \"") +
           trigger + "\"}} {}}}}}}";
}

NMatrix *matrixOf(View *view)
{
    return view ? dynamic_cast<NMatrix *>(view->nodeById(20).get()) : nullptr;
}

} // namespace

class TestMatrixSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pageDownOnTheLastRowOfThePage();
    void wheelOverTheTable();
    void scrollBarAsksForTheOffset();
    void rowActionTrigger_data();
    void rowActionTrigger();
    void clickOnTheCurrentRowAsksNothing_data();
    void clickOnTheCurrentRowAsksNothing();
    void fieldsFontPitchAndWidthReachTheTable();
    void cellUnderTheProgramsStyleIsOnePixelLower();

    void cellPressAsksForItsRow_data();
    void cellPressAsksForItsRow();

private:
    // Waits for the next event message and answers it with the orders.
    QString nextEvent(RuntimePeer &peer, const QByteArray &answer = QByteArray());

    StandInSession m_session;
    qsizetype m_seen = 0;
    int m_order = 1;
};

void TestMatrixSession::initTestCase()
{
    CFEAui::install();
    QApplication::setWheelScrollLines(3);
}

void TestMatrixSession::init()
{
    QVERIFY(m_session.listen());
    m_seen = 0;
    m_order = 1;
}

void TestMatrixSession::cleanup()
{
    QVERIFY(m_session.close());
}

QString TestMatrixSession::nextEvent(RuntimePeer &peer, const QByteArray &answer)
{
    return nextEventMessage(peer, m_seen, m_order, answer);
}

void TestMatrixSession::pageDownOnTheLastRowOfThePage()
{
    RuntimePeer peer(m_session.options(QStringLiteral("matrix-1")));
    QPointer<View> view = StandInSession::start(
        peer,
        tree(QByteArray(), matrix("{stepY \"2\"}{dialogType \"InputArray\"}{size \"20\"}"
                                  "{pageSize \"5\"}{bufferSize \"5\"}{offset \"0\"}"
                                  "{currentRow \"4\"}",
                                  5)),
        104);
    NMatrix *node = matrixOf(view);
    QVERIFY(node && node->isFieldMode());
    QWidget *cell = view->nodeById(104)->widget();
    QVERIFY(cell);
    QTRY_VERIFY(cell->isVisible());
    QTRY_VERIFY(cell->hasFocus() || QApplication::focusWidget());
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : cell;
    QTest::keyClick(target, Qt::Key_PageDown);
    QCOMPARE(nextEvent(peer), QStringLiteral("{ConfigureEvent 0{{idRef \"20\"}"
                                             "{ currentRow \"8\"}{ offset \"4\"}}}"));
    QVERIFY(StandInSession::stop(peer));
}

void TestMatrixSession::wheelOverTheTable()
{
    RuntimePeer peer(m_session.options(QStringLiteral("matrix-2")));
    QPointer<View> view = StandInSession::start(
        peer,
        tree(QByteArray(), matrix("{dialogType \"DisplayArray\"}{size \"20\"}{pageSize \"5\"}"
                                  "{bufferSize \"5\"}{offset \"0\"}{currentRow \"0\"}",
                                  5)),
        104);
    NMatrix *node = matrixOf(view);
    QVERIFY(node && node->strategy());
    QWidget *port = node->strategy()->viewport();
    QTRY_VERIFY(port->isVisible());
    const QPoint inside = port->rect().center();
    QWheelEvent turn(inside, port->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(port, &turn);
    QCOMPARE(nextEvent(peer, "{un 20 {{offset \"3\"}}}"),
             QStringLiteral("{ConfigureEvent 0{{idRef \"20\"}{ offset \"3\"}}}"));
    QTRY_COMPARE(node->getOffset(), 3);
    QVERIFY(StandInSession::stop(peer));
}

// The user moves the table's scroll bar: the screen array asks the runtime
// for the offset through its scroller, and moves on the answer.
void TestMatrixSession::scrollBarAsksForTheOffset()
{
    RuntimePeer peer(m_session.options(QStringLiteral("matrix-bar")));
    QPointer<View> view = StandInSession::start(
        peer,
        tree(QByteArray(), matrix("{dialogType \"DisplayArray\"}{size \"20\"}{pageSize \"5\"}"
                                  "{bufferSize \"5\"}{offset \"0\"}{currentRow \"0\"}",
                                  5)),
        104);
    NMatrix *node = matrixOf(view);
    QVERIFY(node && node->strategy());
    QTRY_VERIFY(node->strategy()->viewport()->isVisible());
    QScrollBar *bar = node->strategy()->scrollBar();
    QVERIFY(bar);
    bar->setMaximum(15);
    bar->setValue(4);
    QCOMPARE(nextEvent(peer, "{un 20 {{offset \"4\"}}}"),
             QStringLiteral("{ConfigureEvent 0{{idRef \"20\"}{ offset \"4\"}}}"));
    QTRY_COMPARE(node->getOffset(), 4);
    QVERIFY(StandInSession::stop(peer));
}

// Clicks on a cell of a screen array inside a ScrollGrid run the grid's own
// action (an ActionEvent for the grid) as its "rowActionTrigger" says.
void TestMatrixSession::rowActionTrigger_data()
{
    QTest::addColumn<QByteArray>("trigger");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("runs");
    QTest::newRow("empty: single click nothing") << QByteArray() << false << false;
    QTest::newRow("empty: double click runs") << QByteArray() << true << true;
    QTest::newRow("doubleClick: single click nothing")
        << QByteArray("doubleClick") << false << false;
    QTest::newRow("doubleClick: double click runs") << QByteArray("doubleClick") << true << true;
    QTest::newRow("singleClick: single click runs") << QByteArray("singleClick") << false << true;
    QTest::newRow("singleClick: double click nothing")
        << QByteArray("singleClick") << true << false;
}

void TestMatrixSession::rowActionTrigger()
{
    QFETCH(QByteArray, trigger);
    QFETCH(bool, doubleClick);
    QFETCH(bool, runs);
    RuntimePeer peer(m_session.options(QStringLiteral("matrix-3")));
    const QByteArray body =
        "{ScrollGrid 50 {{wantFixedPageSize \"1\"}{pageSize \"3\"}{size \"3\"}{offset \"0\"}"
        "{currentRow \"0\"}{actionActive \"1\"}{active \"1\"}{dialogType \"DisplayArray\"}} {" +
        matrix("{stepY \"2\"}{dialogType \"DisplayArray\"}{size \"3\"}{pageSize \"3\"}"
               "{bufferSize \"3\"}{offset \"0\"}{currentRow \"0\"}",
               3) +
        "}}{FormField 30 {{colName \"x\"}{active \"1\"}{dialogType \"Input\"}} {{Edit 31 "
        "{{posX \"30\"}{posY \"0\"}{width \"3\"}} {}}}}";
    QPointer<View> view = StandInSession::start(
        peer, tree(trigger.isEmpty() ? QByteArray() : scrollGridStyle(trigger), body), 102);
    NMatrix *node = matrixOf(view);
    QVERIFY(node && node->isFieldMode());
    QWidget *cell = view->nodeById(102)->widget();
    QVERIFY(cell);
    QTRY_VERIFY(cell->isVisible());
    if (doubleClick) {
        // The second press of a double click alone: the first one is a
        // single click of its own.
        const QPointF at = QPointF(cell->rect().center());
        QMouseEvent press(QEvent::MouseButtonDblClick, at, cell->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cell, &press);
        QTest::mouseRelease(cell, Qt::LeftButton);
    } else {
        QTest::mouseClick(cell, Qt::LeftButton);
    }
    // The row action's timer runs before the queue is sent: the marker
    // queued now ends the message that carries it, if any.
    view->controllerUI()->addConfigureEvent(view->nodeById(30), "value", QStringLiteral("end"));
    const QString sent = nextEvent(peer);
    QVERIFY2(sent != QLatin1String("(nothing)"), "no message after the click");
    QVERIFY2(sent.contains(QLatin1String("{ActionEvent 0{{idRef \"50\"}")) == runs,
             qPrintable(sent));
    QVERIFY(StandInSession::stop(peer));
}

// A left click on the row that already is current asks the runtime for
// nothing; a click on another row asks for it.
void TestMatrixSession::clickOnTheCurrentRowAsksNothing_data()
{
    QTest::addColumn<QByteArray>("dialogType");
    QTest::newRow("display array") << QByteArray("DisplayArray");
    QTest::newRow("input array") << QByteArray("InputArray");
}

void TestMatrixSession::clickOnTheCurrentRowAsksNothing()
{
    QFETCH(QByteArray, dialogType);
    RuntimePeer peer(m_session.options(QStringLiteral("matrix-4")));
    const QByteArray body =
        matrix("{dialogType \"" + dialogType +
                   "\"}{size \"5\"}{pageSize \"5\"}{bufferSize \"5\"}{offset \"0\"}"
                   "{currentRow \"1\"}",
               5) +
        "{FormField 30 {{colName \"x\"}{active \"1\"}{dialogType \"Input\"}} {{Edit 31 "
        "{{posX \"30\"}{posY \"0\"}{width \"3\"}} {}}}}";
    QPointer<View> view = StandInSession::start(peer, tree(QByteArray(), body), 104);
    NMatrix *node = matrixOf(view);
    QVERIFY(node && node->strategy());
    QTRY_COMPARE(view->currentNode(), view->nodeById(20));
    auto *table = qobject_cast<QAbstractItemView *>(node->widget());
    QVERIFY(table);
    QWidget *port = table->viewport();
    QTRY_VERIFY(port->isVisible() && port->height() > 40);
    const auto rowPoint = [table](int row) {
        return table->visualRect(table->model()->index(row, 0)).center();
    };
    const QString marker = QStringLiteral("{ConfigureEvent 0{{idRef \"30\"}{ value \"end\"}}}");
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, rowPoint(1));
    // Whatever the click queued goes out with the marker queued after it.
    view->controllerUI()->addConfigureEvent(view->nodeById(30), "value", QStringLiteral("end"));
    QCOMPARE(nextEvent(peer), marker);

    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, rowPoint(3));
    const QString sent = nextEvent(peer);
    QVERIFY2(sent.contains(QLatin1String("{ConfigureEvent 0{{idRef \"20\"}")) &&
                 sent.contains(QLatin1String("{ currentRow \"3\"}")),
             qPrintable(sent));
    QVERIFY(StandInSession::stop(peer));
}

// The decoration's font pitch and width reach the table of a screen array
// once the table is built: a fixed-pitch field shows a fixed-pitch table
// whose column is the field's width.
void TestMatrixSession::fieldsFontPitchAndWidthReachTheTable()
{
    RuntimePeer peer(m_session.options(QStringLiteral("matrix-5")));
    const QByteArray fixed = "{Matrix 20 {{colName \"m\"}{active \"1\"}{dialogType "
                             "\"DisplayArray\"}{size \"3\"}{pageSize \"3\"}{bufferSize \"3\"}"
                             "{offset \"0\"}{currentRow \"0\"}} {{Edit 21 {{posX \"0\"}{posY "
                             "\"0\"}{width \"30\"}{fontPitch \"fixed\"}} {}}{ValueList 22 {} {" +
                             values(3) + "}}}}";
    QPointer<View> view = StandInSession::start(peer, tree(QByteArray(), fixed), 102);
    NMatrix *node = matrixOf(view);
    QVERIFY(node && node->strategy());
    auto *table = qobject_cast<QTableView *>(node->widget());
    QVERIFY(table);
    QTRY_VERIFY(table->isVisible());
    QVERIFY(QFontInfo(table->font()).fixedPitch());
    // Thirty characters of the field's font make the column.
    const int thirty = QFontMetrics(table->font()).horizontalAdvance(QString(30, QLatin1Char('0')));
    QVERIFY2(table->columnWidth(0) >= thirty, qPrintable(QString::number(table->columnWidth(0))));
    QVERIFY(StandInSession::stop(peer));
}

// The frameless editor of a screen array's current cell is one pixel lower
// under the program's own proxy styles than under the style they wrap.
void TestMatrixSession::cellUnderTheProgramsStyleIsOnePixelLower()
{
    RuntimePeer peer(m_session.options(QStringLiteral("matrix-6")));
    QPointer<View> view = StandInSession::start(
        peer,
        tree(QByteArray(), matrix("{dialogType \"InputArray\"}{size \"3\"}{pageSize \"3\"}"
                                  "{bufferSize \"3\"}{offset \"0\"}{currentRow \"0\"}",
                                  3)),
        102);
    NMatrix *node = matrixOf(view);
    QVERIFY(node && node->strategy());
    QWidget *port = node->strategy()->viewport();
    QTRY_VERIFY(port->isVisible());
    QTRY_VERIFY(port->parentWidget()->findChild<WLineEdit *>());
    WLineEdit *cell = port->parentWidget()->findChild<WLineEdit *>();
    QVERIFY(!cell->hasFrame());
    QWidget *shown = cell;
    const int plain = shown->sizeHint().height();
    MOXXPStyle own(QStyleFactory::create(QApplication::style()->name()));
    cell->setStyle(&own);
    QCOMPARE(shown->sizeHint().height(), plain - 1);
    cell->setStyle(nullptr);
    QVERIFY(StandInSession::stop(peer));
}

// A press on a cell of an active screen array: a field-mode cell asks for
// its row while the focus is elsewhere; the editor of the current cell of a
// screen array shown as a table asks for nothing, whatever the field kind.
void TestMatrixSession::cellPressAsksForItsRow_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<bool>("table");
    for (const char *kind : {"SpinEdit", "Slider", "TimeEdit"}) {
        QTest::newRow((QByteArray(kind) + ", fields").constData()) << QByteArray(kind) << false;
        QTest::newRow((QByteArray(kind) + ", table").constData()) << QByteArray(kind) << true;
    }
}

void TestMatrixSession::cellPressAsksForItsRow()
{
    QFETCH(QByteArray, kind);
    QFETCH(bool, table);
    RuntimePeer peer(m_session.options(QStringLiteral("matrix-6")));
    const QByteArray body =
        "{Matrix 20 {{colName \"m\"}{active \"1\"}" +
        QByteArray(table ? "{currentRow \"1\"}" : "{stepY \"2\"}{currentRow \"0\"}") +
        "{dialogType \"InputArray\"}{size \"5\"}{pageSize \"5\"}{bufferSize \"5\"}"
        "{offset \"0\"}} {{" +
        kind + " 21 {{posX \"0\"}{posY \"0\"}{width \"8\"}} {}}{ValueList 22 {} {" + values(5) +
        "}}}}{FormField 30 {{colName \"x\"}{active \"1\"}{dialogType \"Input\"}} {{Edit 31 "
        "{{posX \"30\"}{posY \"0\"}{width \"3\"}} {}}}}";
    QByteArray root = "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"" +
                      QByteArray(table ? "20" : "30") +
                      "\"}} {{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {}}"
                      "{Form 2 {{name \"f\"}} {{Grid 3 {} {" +
                      body + "}}}}}}}}}\n";
    QPointer<View> view = StandInSession::start(peer, root, 104);
    NMatrix *node = matrixOf(view);
    QVERIFY(node);
    QCOMPARE(node->isFieldMode(), !table);
    QTRY_COMPARE(view->currentNode(), view->nodeById(table ? 20 : 30));
    auto *cell = dynamic_cast<NValue *>(view->nodeById(101).get());
    QVERIFY(cell);
    if (table)
        QTRY_VERIFY(cell->cellEditor() && cell->cellEditor()->widget());
    QWidget *field = table ? cell->cellEditor()->widget() : cell->widget();
    QTRY_VERIFY(field && field->isVisible());
    QWidget *target = field->childAt(field->rect().center());
    if (!target)
        target = field;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
    view->controllerUI()->addConfigureEvent(view->nodeById(30), "value", QStringLiteral("end"));
    const QString sent = nextEvent(peer);
    const QString marker = QStringLiteral("{ConfigureEvent 0{{idRef \"30\"}{ value \"end\"}}}");
    if (table) {
        QCOMPARE(sent, marker);
    } else {
        QVERIFY2(
            sent.startsWith(QLatin1String("{ConfigureEvent 0{{idRef \"20\"}{ currentRow \"1\"}")) &&
                sent.endsWith(marker),
            qPrintable(sent));
    }
    QVERIFY(StandInSession::stop(peer));
}

MOX_TEST_MAIN(TestMatrixSession)
#include "tst_matrixsession.moc"

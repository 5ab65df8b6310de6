// Picture-flow tables against the runtime stand-in over loopback: keys,
// wheel turns and clicks on the flow become the table's navigation actions
// ("tabName.nextrow" before "nextrow"), compared with the ActionEvent text
// written by hand; the wheel is coalesced for 100 ms.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../standinsession.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivatepictureflow.h"
#include "view/widget/wpictureflow.h"
#include "view/widget/wtablemodel.h"

#include <QApplication>
#include <QSvgRenderer>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Actions of the dialog: 11 nextrow, 12 prevrow, 13 nextpage, 14 prevpage,
// 15 accept, 16 t.nextrow (the table's own), 17 show.
QByteArray flowTree()
{
    QByteArray values;
    for (int i = 0; i < 10; ++i)
        values += "{Value " + QByteArray::number(100 + i) + " {{value \"p" + QByteArray::number(i) +
                  "\"}} {}}";
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} "
           "{{StyleList 9000 {} {{Style 8999 {{name \"Table\"}} {{StyleAttribute 9001 "
           "{{name \"tableType\"}{value \"pictureFlow\"}} {}}}}}}"
           "{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {"
           "{Action 11 {{name \"nextrow\"}{active \"1\"}} {}}"
           "{Action 12 {{name \"prevrow\"}{active \"1\"}} {}}"
           "{Action 13 {{name \"nextpage\"}{active \"1\"}} {}}"
           "{Action 14 {{name \"prevpage\"}{active \"1\"}} {}}"
           "{Action 15 {{name \"accept\"}{active \"1\"}} {}}"
           "{Action 16 {{name \"t.nextrow\"}{active \"1\"}} {}}"
           "{Action 17 {{name \"show\"}{active \"1\"}} {}}}}"
           "{Form 2 {{name \"f\"}} {{Grid 3 {} {{Table 20 {{tabName \"t\"}{posX \"0\"}"
           "{posY \"0\"}{gridWidth \"60\"}{gridHeight \"20\"}{size \"10\"}{offset \"0\"}"
           "{bufferSize \"10\"}{pageSize \"7\"}{currentRow \"3\"}{currentColumn \"0\"}"
           "{active \"1\"}{dialogType \"DisplayArray\"}} {"
           "{TableColumn 21 {{colName \"p\"}{text \"Picture\"}} {{Image 22 {} {}}"
           "{ValueList 23 {} {" +
           values + "}}}}}}}}}}}}}}}\n";
}

QString action(int id)
{
    return QStringLiteral("{ActionEvent 0{{idRef \"%1\"}}}").arg(id);
}

void wheel(QWidget *widget, int delta)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestPictureFlowSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void flowShowsTheRowsAroundTheCurrentOne();
    void gesturesPerformTheTableActions();
    void svgAndNullImagesMakeSlides();
    void newSizeAsksForTheFlowsBuffer_data();
    void newSizeAsksForTheFlowsBuffer();

private:
    WPictureFlow *start(RuntimePeer &peer);
    QString nextEvent(RuntimePeer &peer);

    StandInSession m_session;
    qsizetype m_seen = 0;
    int m_order = 1;
};

void TestPictureFlowSession::initTestCase()
{
    CFEAui::install();
}

void TestPictureFlowSession::init()
{
    QVERIFY(m_session.listen());
    m_seen = 0;
    m_order = 1;
}

void TestPictureFlowSession::cleanup()
{
    QVERIFY(m_session.close());
}

QString TestPictureFlowSession::nextEvent(RuntimePeer &peer)
{
    return nextEventMessage(peer, m_seen, m_order, QByteArray());
}

WPictureFlow *TestPictureFlowSession::start(RuntimePeer &peer)
{
    View *view = StandInSession::start(peer, flowTree(), 23);
    auto *table = view ? dynamic_cast<NTable *>(view->nodeById(20).get()) : nullptr;
    if (!table || !table->widget() ||
        !waitUntil([table] { return table->widget()->isVisible(); }, 5000))
        return nullptr;
    return qobject_cast<WPictureFlow *>(table->widget());
}

void TestPictureFlowSession::flowShowsTheRowsAroundTheCurrentOne()
{
    RuntimePeer peer(m_session.options(QStringLiteral("flow-1")));
    WPictureFlow *flow = start(peer);
    QVERIFY(flow);
    QVERIFY(flow->objectName().endsWith(QLatin1String("_PictureFlow")));
    QCOMPARE(flow->strategy->viewKind(), 2);
    QCOMPARE(flow->strategy->fittingRowCount(), 7);
    // Rows without images are blank slides; the first placement jumps.
    QTRY_COMPARE(flow->slideCount(), 10);
    QTRY_COMPARE(flow->centerIndex(), 3);
    QVERIFY(flow->positioned);
    QVERIFY(!flow->jumpOnNextPosition);
    QVERIFY(flow->slide(0).isNull());
    // Resizing gives slides of 3/5 by 3/4 of the smaller side.
    flow->resize(500, 300);
    QTRY_COMPARE(flow->slideSize(), QSize(180, 225));
    // The runtime moves the current row: the flow animates there.
    peer.send("om " + QByteArray::number(++m_order) + " {{un 20 {{currentRow \"5\"}}}}\n");
    QTRY_COMPARE(flow->centerIndex(), 5);
    QVERIFY(StandInSession::stop(peer));
}

void TestPictureFlowSession::gesturesPerformTheTableActions()
{
    RuntimePeer peer(m_session.options(QStringLiteral("flow-2")));
    WPictureFlow *flow = start(peer);
    QVERIFY(flow);
    QTRY_COMPARE(flow->slideCount(), 10);
    // The first event is the page-size negotiation of the table.
    nextEvent(peer);

    // The table's own "t.nextrow" wins over "nextrow".
    QTest::keyClick(flow, Qt::Key_Right);
    QCOMPARE(nextEvent(peer), action(16));
    QTest::keyClick(flow, Qt::Key_Left);
    QCOMPARE(nextEvent(peer), action(12));
    QTest::keyClick(flow, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(nextEvent(peer), action(13));
    QTest::keyClick(flow, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(nextEvent(peer), action(14));

    // Three small turns make one "nextrow" once the wheel rests; one big
    // turn goes at once; a turn up is "prevrow".
    wheel(flow, -40);
    wheel(flow, -40);
    wheel(flow, -40);
    QVERIFY(flow->wheelTimer != 0);
    QCOMPARE(nextEvent(peer), action(16));
    QCOMPARE(flow->wheelTotal, 0);
    wheel(flow, -240);
    QCOMPARE(flow->wheelTimer, 0);
    QCOMPARE(nextEvent(peer), action(16));
    wheel(flow, 240);
    QCOMPARE(nextEvent(peer), action(12));

    // Clicks beside the centre slide move; a double click on it accepts.
    const int w = flow->width();
    const int s = flow->slideSize().width();
    const int y = flow->height() / 2;
    QTest::mouseClick(flow, Qt::LeftButton, Qt::NoModifier, QPoint((s + w) / 2 + 2, y));
    QCOMPARE(nextEvent(peer), action(16));
    QTest::mouseClick(flow, Qt::LeftButton, Qt::NoModifier, QPoint((w - s) / 2 - 2, y));
    QCOMPARE(nextEvent(peer), action(12));
    QTest::mouseDClick(flow, Qt::LeftButton, Qt::NoModifier, QPoint(w / 2, y));
    const QString accepted = nextEvent(peer);
    QVERIFY2(accepted.contains(action(15)), qPrintable(accepted));
    QVERIFY(StandInSession::stop(peer));
}

// An SVG cell is drawn at the slide's size; a cell whose image is null
// leaves its slide blank, and the flow still renders.
void TestPictureFlowSession::svgAndNullImagesMakeSlides()
{
    RuntimePeer peer(m_session.options(QStringLiteral("flow-3")));
    WPictureFlow *flow = start(peer);
    QVERIFY(flow);
    QTRY_COMPARE(flow->slideCount(), 10);
    flow->resize(500, 300);
    QTRY_COMPARE(flow->slideSize(), QSize(180, 225));
    WTableModel *model = flow->strategy->model();
    WTableItem *vector = model->item(4, 0);
    WTableItem *broken = model->item(5, 0);
    QVERIFY(vector && broken);
    vector->setSvg(new QSvgRenderer(QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                               "width=\"10\" height=\"10\"><rect width=\"10\" "
                                               "height=\"10\" fill=\"red\"/></svg>")),
                   QStringLiteral("dot.svg"), Node::PIXMAPTYPEFOUND);
    vector->commit();
    broken->setPixmap(QPixmap(), QStringLiteral("missing.png"));
    broken->commit();
    QTRY_VERIFY(!flow->slide(4).isNull());
    // Drawn at the slide's size, its proportions kept.
    const QImage drawn = flow->slide(4);
    QCOMPARE(drawn.size(), QSize(180, 180));
    QCOMPARE(drawn.pixelColor(drawn.rect().center()), QColor(Qt::red));
    QVERIFY(flow->slide(5).isNull());
    QVERIFY(!flow->grab().isNull());
    QVERIFY(StandInSession::stop(peer));
}

void TestPictureFlowSession::newSizeAsksForTheFlowsBuffer_data()
{
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<QString>("rows");
    QTest::newRow("more rows than the flow holds") << QByteArray("30") << QStringLiteral("13");
    QTest::newRow("fewer rows") << QByteArray("5") << QStringLiteral("5");
}

// A new size makes the flow ask for its own buffer, up to 13 slides.
void TestPictureFlowSession::newSizeAsksForTheFlowsBuffer()
{
    QFETCH(QByteArray, size);
    QFETCH(QString, rows);
    RuntimePeer peer(m_session.options(QStringLiteral("flow-4")));
    WPictureFlow *flow = start(peer);
    QVERIFY(flow);
    QTRY_COMPARE(flow->slideCount(), 10);
    nextEvent(peer);
    peer.send("om " + QByteArray::number(++m_order) + " {{un 20 {{size \"" + size + "\"}}}}\n");
    // One ConfigureEvent; its attributes compared as a set.
    const QString sent = nextEvent(peer);
    QVERIFY2(sent.startsWith(QLatin1String("{ConfigureEvent 0{{idRef \"20\"}")) &&
                 sent.count(QLatin1String("{ ")) == 2 &&
                 sent.contains(QStringLiteral("{ pageSize \"%1\"}").arg(rows)) &&
                 sent.contains(QStringLiteral("{ bufferSize \"%1\"}").arg(rows)),
             qPrintable(sent));
    QVERIFY(StandInSession::stop(peer));
}

MOX_ISOLATED_TEST_MAIN(TestPictureFlowSession, QApplication)
#include "tst_pictureflowsession.moc"

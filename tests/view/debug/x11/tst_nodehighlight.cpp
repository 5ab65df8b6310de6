// The node highlight on shown widgets: each kind of record through its nine
// steps, driven through the registry's timer events, and the exact restore.
#include "../../../common/isolatedhome.h"
#include "../../../common/waituntil.h"
#include "../../standinsession.h"
#include "controller/auiconnection.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodeselection.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/nodes/boxcontainer.h"
#include "view/widget/wbasegrid.h"
#include "view/widget/wboxlayout.h"
#include "view/widget/wtablemodel.h"

#include <QApplication>
#include <QTimerEvent>
#include <QtTest>

#include <memory>

namespace {

const QByteArray highlightTree =
    "om 1 {{an 0 UserInterface 0 {{name \"ui\"}{runtimeStatus \"interactive\"}} {"
    "{Window 10 {{name \"w\"}} {{Form 11 {{name \"f\"}} {{VBox 12 {} {"
    "{Grid 13 {} {"
    "{FormField 20 {{colName \"a\"}{active \"1\"}{dialogType \"Input\"}} "
    "{{Edit 21 {{width \"10\"}} {}}}}"
    "{FormField 22 {{colName \"b\"}{active \"0\"}{dialogType \"Input\"}} "
    "{{Edit 23 {{width \"10\"}} {}}}}"
    "}}"
    "{HBox 15 {} {{Button 19 {{name \"ok\"}{text \"OK\"}} {}}}}"
    "{Table 40 {{active \"1\"}{dialogType \"Input\"}{tabName \"t\"}{size \"2\"}"
    "{bufferSize \"2\"}{offset \"0\"}{currentRow \"0\"}{currentColumn \"0\"}} {"
    "{TableColumn 41 {{colName \"x\"}} {{Edit 42 {} {}} {ValueList 43 {} {"
    "{Value 44 {{value \"1\"}} {}} {Value 45 {{value \"2\"}{reverse \"1\"}} {}}}}}}"
    "{TableColumn 51 {{colName \"y\"}} {{Edit 52 {} {}} {ValueList 53 {} {"
    "{Value 54 {} {}} {Value 55 {} {}}}}}}"
    "{TableColumn 61 {{colName \"z\"}} {{Image 62 {} {}} {ValueList 63 {} {"
    "{Value 64 {{value \"p.png\"}} {}} {Value 65 {{value \"q.png\"}} {}}}}}}}}"
    "}}}}}}}}}\n";

QColor background(const QWidget *widget)
{
    return widget->palette().color(widget->backgroundRole());
}

// One step of the blink, as the registry's timer delivers it.
void step(NodeSelection &selection)
{
    QTimerEvent event(selection.blinkTimerId());
    QCoreApplication::sendEvent(&selection, &event);
}

} // namespace

class TestNodeHighlight : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void widgetBlinksNineSteps();
    void fieldEnabledMeanwhile();
    void gridAndBoxMarkers();
    void tableCellsReversed();
    void sameNodeTwice();
    void deletedWhileBlinking();
    void outlivesItsView();
    void hostedOnlyLists();

private:
    View *start(RuntimePeer &peer);

    StandInSession m_session;
};

void TestNodeHighlight::initTestCase()
{
    CFEAui::install();
}

void TestNodeHighlight::init()
{
    QVERIFY(m_session.listen());
}

void TestNodeHighlight::cleanup()
{
    QVERIFY(m_session.close());
}

View *TestNodeHighlight::start(RuntimePeer &peer)
{
    View *view = StandInSession::start(peer, highlightTree, 55);
    if (!view || !waitUntil([view] {
            QWidget *w = view->nodeById(19) ? view->nodeById(19)->widget() : nullptr;
            return w && w->isVisible();
        }))
        return nullptr;
    return view;
}

// Off, on, off, ... nine steps 200 ms apart: red on the odd steps, the saved
// look at the end, the timer stopped.
void TestNodeHighlight::widgetBlinksNineSteps()
{
    RuntimePeer peer(m_session.options(QStringLiteral("hl-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    QWidget *button = view->nodeById(19)->widget();
    const QPalette saved = button->palette();
    const bool savedAutoFill = button->autoFillBackground();
    const bool savedEnabled = button->isEnabled();
    NodeSelection selection(view);
    selection.addNode(view->nodeById(19));
    QCOMPARE(selection.frameCount(), 1);
    QVERIFY(selection.blinkTimerId() != 0);
    for (int i = 0; i < 9; ++i) {
        QVERIFY2(selection.blinkTimerId() != 0, qPrintable(QString::number(i)));
        step(selection);
        const bool red = i % 2 == 1;
        QCOMPARE(background(button) == QColor(Qt::red), red);
    }
    QCOMPARE(selection.blinkTimerId(), 0);
    QCOMPARE(button->palette(), saved);
    QCOMPARE(button->autoFillBackground(), savedAutoFill);
    QCOMPARE(button->isEnabled(), savedEnabled);
    selection.clear();
    QCOMPARE(selection.frameCount(), 0);
    QVERIFY(selection.nodes().isEmpty());
    QVERIFY(StandInSession::stop(peer));
}

// A disabled field's widget is enabled while it blinks, then given back.
void TestNodeHighlight::fieldEnabledMeanwhile()
{
    RuntimePeer peer(m_session.options(QStringLiteral("hl-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    auto *field = dynamic_cast<FormElement *>(view->nodeById(22).get());
    QVERIFY(field && field->controller());
    QWidget *own = view->nodeById(22)->widget();
    QWidget *edit = field->controller()->focusWidget();
    QVERIFY(own && edit);
    // The field as a disabled one stands.
    own->setEnabled(false);
    edit->setEnabled(false);
    QVERIFY(!edit->isEnabled());
    NodeSelection selection(view);
    selection.addNode(view->nodeById(22));
    QCOMPARE(selection.frameCount(), 1);
    QCOMPARE(selection.highlights().first()->widget.data(), edit);
    // Enabled from the start of the highlight; each step that switches it
    // off gives the saved state back.
    QVERIFY(edit->isEnabled());
    QVERIFY(own->isEnabled());
    for (int i = 0; i < 9; ++i) {
        step(selection);
        QCOMPARE(background(edit) == QColor(Qt::red), i % 2 == 1);
    }
    QVERIFY(!edit->isEnabled());
    QVERIFY(!own->isEnabled());
    QVERIFY(StandInSession::stop(peer));
}

// Grid and box markers go on when the record is made, off at the first
// step, on at the odd ones, and off at the end.
void TestNodeHighlight::gridAndBoxMarkers()
{
    RuntimePeer peer(m_session.options(QStringLiteral("hl-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    auto *grid = qobject_cast<WBaseGrid *>(view->nodeById(13)->layoutWidget());
    auto *boxNode = dynamic_cast<BoxContainer *>(view->nodeById(15).get());
    QVERIFY(grid && boxNode && boxNode->boxLayout());
    WBoxLayout *box = boxNode->boxLayout();
    NodeSelection selection(view);
    selection.addNode(view->nodeById(13));
    selection.addNode(view->nodeById(15));
    QCOMPARE(selection.frameCount(), 2);
    QVERIFY(grid->getDebug());
    QVERIFY(box->getDebug());
    for (int i = 0; i < 9; ++i) {
        step(selection);
        QCOMPARE(grid->getDebug(), i % 2 == 1);
        QCOMPARE(box->getDebug(), i % 2 == 1);
    }
    QVERIFY(!grid->getDebug());
    QVERIFY(!box->getDebug());
    QVERIFY(StandInSession::stop(peer));
}

// A Table: every cell of its columns blinks in reverse video, but image
// cells, which have no item to mark; a cell whose "reverse" was "1" blinks
// with "0"; the stored attributes stay.
void TestNodeHighlight::tableCellsReversed()
{
    RuntimePeer peer(m_session.options(QStringLiteral("hl-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    NodeSelection selection(view);
    selection.addNode(view->nodeById(40));
    QCOMPARE(selection.frameCount(), 4);
    int reversed = 0;
    for (const NodeSelection::Highlight *record : selection.highlights()) {
        QVERIFY(record->cellNode);
        QVERIFY(!record->widget);
        QCOMPARE(record->selectedNode, view->nodeById(40));
        if (record->cellNode == view->nodeById(45)) {
            QCOMPARE(record->savedReverse, QStringLiteral("1"));
            QVERIFY(record->reverseWasOn);
            ++reversed;
        } else {
            QCOMPARE(record->savedReverse, QStringLiteral("0"));
        }
    }
    QCOMPARE(reversed, 1);
    // The cells' items carry the debug mark, red in the view, at the odd
    // steps; at the end none.
    const QList<NodeSelection::Highlight *> records = selection.highlights();
    for (const NodeSelection::Highlight *record : records)
        QVERIFY(record->tableItem);
    WTableItem *item = records.first()->tableItem;
    QVERIFY(item->testFlag(WTableItem::debugHighlight));
    QCOMPARE(item->backgroundColor(), QColor(Qt::red));
    for (int i = 0; i < 9; ++i) {
        step(selection);
        for (const NodeSelection::Highlight *record : records)
            QCOMPARE(record->tableItem->testFlag(WTableItem::debugHighlight), i % 2 == 1);
    }
    QVERIFY(item->backgroundColor() != QColor(Qt::red));
    QCOMPARE(selection.blinkTimerId(), 0);
    QString reverse;
    view->nodeById(45)->getAttribute(reverse, aui::attr::reverse);
    QCOMPARE(reverse, QStringLiteral("1"));
    QVERIFY(!view->nodeById(44)->isAttributeSet(aui::attr::reverse));
    // A single column: its cells alone.
    selection.clear();
    selection.addNode(view->nodeById(51));
    QCOMPARE(selection.frameCount(), 2);
    // An image cell has no item to mark: listed, not pointed out.
    selection.clear();
    selection.addNode(view->nodeById(64));
    QCOMPARE(selection.nodes(), QList<NodePointer>{view->nodeById(64)});
    QCOMPARE(selection.frameCount(), 0);
    QVERIFY(StandInSession::stop(peer));
}

void TestNodeHighlight::sameNodeTwice()
{
    RuntimePeer peer(m_session.options(QStringLiteral("hl-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    NodeSelection selection(view);
    selection.select(view->nodeById(19));
    selection.select(view->nodeById(19));
    QCOMPARE(selection.frameCount(), 1);
    QCOMPARE(selection.nodes().size(), 1);
    // addNode of a listed node does nothing, even when its blink ended.
    selection.addNode(view->nodeById(19));
    QCOMPARE(selection.frameCount(), 1);
    QVERIFY(StandInSession::stop(peer));
}

// A node deleted while blinking leaves the selection; its records go
// without touching widgets; later steps find nothing.
void TestNodeHighlight::deletedWhileBlinking()
{
    RuntimePeer peer(m_session.options(QStringLiteral("hl-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    NodeSelection selection(view);
    selection.addNode(view->nodeById(19));
    selection.addNode(view->nodeById(20));
    step(selection);
    step(selection);
    QCOMPARE(selection.frameCount(), 2);
    peer.send("om 2 {{rn 15}}\n");
    QTRY_VERIFY(!view->nodeById(19));
    QCOMPARE(selection.nodes(), QList<NodePointer>{view->nodeById(20)});
    QCOMPARE(selection.frameCount(), 1);
    while (selection.blinkTimerId())
        step(selection);
    QVERIFY(StandInSession::stop(peer));
}

// A selection made by hand (or held by a debug window) whose View goes while
// it blinks: the View's end takes the highlights, the timer and the nodes,
// and the selection's own end touches nothing of the View.
void TestNodeHighlight::outlivesItsView()
{
    RuntimePeer peer(m_session.options(QStringLiteral("hl-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    auto selection = std::make_unique<NodeSelection>(view);
    selection->select(view->nodeById(19));
    step(*selection);
    QVERIFY(selection->blinkTimerId() != 0);
    QVERIFY(StandInSession::stop(peer));
    QTRY_VERIFY(view.isNull());
    QCOMPARE(selection->nodes().size(), 0);
    QCOMPARE(selection->frameCount(), 0);
    QCOMPARE(selection->blinkTimerId(), 0);
    selection.reset();
}

// Rendering in a host widget: the nodes are listed, nothing blinks.
void TestNodeHighlight::hostedOnlyLists()
{
    RuntimePeer peer(m_session.options(QStringLiteral("hl-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    view->connection()->setRendersInHostWidget(true);
    NodeSelection selection(view);
    selection.addNode(view->nodeById(21));
    view->connection()->setRendersInHostWidget(false);
    QCOMPARE(selection.nodes().size(), 1);
    QCOMPARE(selection.frameCount(), 0);
    QVERIFY(StandInSession::stop(peer));
}

MOX_ISOLATED_TEST_MAIN(TestNodeHighlight, QApplication)

#include "tst_nodehighlight.moc"

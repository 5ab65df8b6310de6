// The box graphics of the "RipGraphic" element: where the box three cells
// wide and high lies in its cell for every type, with cells of an even and
// an odd width, on a character-cell grid and on a plain widget.
#include "../../common/isolatedhome.h"
#include "../fields/fieldapp.h"
#include "../recordingnode.h"
#include "view/nodes/nripgraphic.h"
#include "view/widget/compatwgrid.h"

#include <QFrame>

namespace {

// A RipGraphic of the type under a node whose widget is host.
struct Graphic
{
    Graphic(View *view, QWidget *host, const QString &type)
        : parent(new RecordingNode(view, NodePointer(), 70, "Grid"))
    {
        parent->setWidget(host);
        node = new NRipGraphic(view, NodePointer(parent), 71);
        node->storeAttribute(aui::attr::type, type);
        node->createView();
    }
    ~Graphic()
    {
        node->removeFromTree();
        // The host belongs to the test.
        parent->setWidget(nullptr);
        parent->removeFromTree();
    }
    QFrame *frame() const { return qobject_cast<QFrame *>(node->widget()); }

    RecordingNode *parent;
    NRipGraphic *node;
};

} // namespace

class TestRipGraphic : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void plainWidgetCells();
    void spansDefaultToOne();

private:
    IsolatedHome m_home;
};

void TestRipGraphic::placement_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QPoint>("position");
    // Cells 8 by 16: even, so e(w) = e(h) = 1.
    QTest::newRow("ul 8") << "ul" << 8 << 16 << QPoint(4, 8);
    QTest::newRow("ur 8") << "ur" << 8 << 16 << QPoint(-19, 8);
    QTest::newRow("bl 8") << "bl" << 8 << 16 << QPoint(4, -39);
    QTest::newRow("br 8") << "br" << 8 << 16 << QPoint(-19, -39);
    QTest::newRow("ho 8") << "ho" << 8 << 16 << QPoint(-8, 8);
    QTest::newRow("ve 8") << "ve" << 8 << 16 << QPoint(4, -16);
    // Cells 7 by 15: odd, so e(w) = e(h) = 0.
    QTest::newRow("ul 7") << "ul" << 7 << 15 << QPoint(3, 7);
    QTest::newRow("ur 7") << "ur" << 7 << 15 << QPoint(-17, 7);
    QTest::newRow("bl 7") << "bl" << 7 << 15 << QPoint(3, -37);
    QTest::newRow("br 7") << "br" << 7 << 15 << QPoint(-17, -37);
    QTest::newRow("ho 7") << "ho" << 7 << 15 << QPoint(-7, 7);
    QTest::newRow("ve 7") << "ve" << 7 << 15 << QPoint(3, -15);
    QTest::newRow("other type") << "UL" << 8 << 16 << QPoint(0, 0);
    QTest::newRow("empty type") << "" << 7 << 15 << QPoint(0, 0);
}

void TestRipGraphic::placement()
{
    QFETCH(QString, type);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QPoint, position);
    QCOMPARE(NRipGraphic::boxPosition(type, w, h), position);

    FieldApp app("");
    CompatWGrid grid(nullptr, QStringLiteral("cells"));
    // A fraction of a pixel is cut off.
    grid.setCellMetrics(w + 0.7, h + 0.5, h);
    Graphic graphic(app.view(), &grid, type);
    QFrame *frame = graphic.frame();
    QVERIFY(frame);
    QCOMPARE(frame->parentWidget(), &grid);
    QCOMPARE(frame->objectName(), graphic.node->qaObjectName());
    QCOMPARE(frame->size(), QSize(w, h));
    QFrame *box = graphic.node->box();
    QVERIFY(box);
    QCOMPARE(box->parentWidget(), frame);
    QCOMPARE(box->size(), QSize(3 * w, 3 * h));
    QCOMPARE(box->pos(), position);
    QCOMPARE(box->frameStyle(), int(QFrame::StyledPanel | QFrame::Plain));
    if (type == QLatin1String("ur")) {
        // The box's right edge lies on column w / 2 of the cell.
        QCOMPARE(box->geometry().right(), w / 2);
    }
}

// Outside the character-cell grid one character of the host's font is a
// cell.
void TestRipGraphic::plainWidgetCells()
{
    FieldApp app("");
    QWidget host;
    Graphic graphic(app.view(), &host, QStringLiteral("ho"));
    const QFontMetrics metrics(host.font());
    const int w = graphic.node->textWidth(metrics, 1);
    const int h = graphic.node->heightOfLines(metrics, 1);
    QVERIFY(w > 0 && h > 0);
    QCOMPARE(graphic.frame()->size(), QSize(w, h));
    QCOMPARE(graphic.node->box()->pos(), QPoint(-w, h / 2));
}

void TestRipGraphic::spansDefaultToOne()
{
    FieldApp app("{RipGraphic 40 {{type \"ul\"}{gridWidth \"3\"}} {}}");
    const NodePointer node = app.node(40);
    QVERIFY(node);
    QCOMPARE(node->getGridWidth(), 3);
    QCOMPARE(node->getGridHeight(), 1);
    QVERIFY(node->widget());
}

MOX_TEST_MAIN(TestRipGraphic)
#include "tst_ripgraphic.moc"

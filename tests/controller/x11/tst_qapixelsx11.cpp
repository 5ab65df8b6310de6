// The "qa" highlight checks on a real X server with a window manager: the
// selected row of the active window is drawn in the active highlight and
// found so; checked against an inactive highlight that differs it is not; a
// row of which only a narrow cell is selected is not highlighted.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../qaapp.h"
#include "controller/qa.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <QtTest>
#include <memory>

namespace {

const QByteArray tree =
    "om 1 {{an 0 UserInterface 0 {{name \"px\"}{runtimeStatus \"interactive\"}{focus \"20\"}} "
    "{{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {}}{Form 2 {{name \"f\"}} "
    "{{Grid 3 {} {{Table 20 {{tabName \"t\"}{posX \"0\"}{posY \"0\"}{gridWidth \"40\"}"
    "{gridHeight \"6\"}{size \"3\"}{offset \"0\"}{bufferSize \"3\"}{pageSize \"3\"}"
    "{currentRow \"1\"}{currentColumn \"0\"}{active \"1\"}{dialogType \"DisplayArray\"}} {"
    "{TableColumn 21 {{colName \"a\"}{text \"Name\"}} {{Edit 22 {{width \"4\"}} {}}"
    "{ValueList 23 {} {{Value 24 {{value \"a0\"}} {}}{Value 25 {{value \"a1\"}} {}}"
    "{Value 26 {{value \"a2\"}} {}}}}}}"
    "{TableColumn 27 {{colName \"b\"}{text \"Town\"}} {{Edit 28 {{width \"30\"}} {}}"
    "{ValueList 29 {} {{Value 30 {{value \"b0\"}} {}}{Value 31 {{value \"b1\"}} {}}"
    "{Value 32 {{value \"b2\"}} {}}}}}}}}}}}}}}}}\n";

QByteArray flag(int value)
{
    return "{FunctionCallEvent 0 {{result \"0\"}}{ {FunctionCallReturn 0 {{dataType "
           "\"INTEGER\"}{isNull \"0\"}{value \"" +
           QByteArray::number(value) + "\"}}{}}}}";
}

} // namespace

class TestQAPixelsX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void activeWindowHighlight();
};

void TestQAPixelsX11::initTestCase()
{
    CFEAui::install();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
}

void TestQAPixelsX11::activeWindowHighlight()
{
    RecordingHost host;
    Listener listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
    host.port = listener.serverPort();
    QAApp app(listener.serverPort(), QStringLiteral("pixels"), tree, 32);
    QVERIFY(app.fe);
    auto *table = dynamic_cast<NTable *>(app.view()->nodeById(20).get());
    QVERIFY(table && table->strategy());
    auto *items = qobject_cast<QAbstractItemView *>(table->strategy()->widget());
    QVERIFY(items);
    QTRY_VERIFY(items->isVisible() && items->model()->rowCount() >= 3);
    // The table's page size comes before any answer; one still to come would
    // be taken for a call's reply.
    QVERIFY(waitUntil(
        [&app] {
            for (const auto &message : app.peer->received())
                if (message.data.contains("pageSize"))
                    return true;
            return false;
        },
        5000));
    app.events();
    QWidget *window = items->window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    // Fusion shades a selected row from the highlight colour downwards; the
    // check wants the highlight itself, as the flat Windows style paints it.
    std::unique_ptr<QStyle> flat(QStyleFactory::create(QStringLiteral("Windows")));
    QVERIFY(flat);
    items->setStyle(flat.get());
    QPalette palette = items->palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 120, 215));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(120, 30, 30));
    items->setPalette(palette);
    items->setSelectionBehavior(QAbstractItemView::SelectRows);
    items->selectionModel()->select(items->model()->index(1, 0),
                                    QItemSelectionModel::ClearAndSelect |
                                        QItemSelectionModel::Rows);
    items->viewport()->repaint();
    QCOMPARE(app.qa("checktableishighlighted", {str("t"), num(20), num(1)}), flag(1));
    QCOMPARE(app.qa("checktableishighlighted", {str("t"), num(20), num(1), num(1)}), flag(1));
    QCOMPARE(app.qa("checktableishighlighted", {str("t"), num(20), num(1), num(0)}), flag(0));
    QCOMPARE(app.qa("checktableishighlighted", {str("t"), num(20), num(0)}), flag(0));

    // Only the narrow first cell selected: far less than a third.
    items->selectionModel()->select(items->model()->index(2, 0),
                                    QItemSelectionModel::ClearAndSelect);
    items->viewport()->repaint();
    QCOMPARE(app.qa("checktableishighlighted", {str("t"), num(20), num(2)}), flag(0));
    items->setStyle(nullptr);
}

MOX_TEST_MAIN(TestQAPixelsX11)
#include "tst_qapixelsx11.moc"

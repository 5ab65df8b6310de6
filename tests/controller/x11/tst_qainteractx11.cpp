// The "qa" calls that need a real window manager, played through the
// runtime stand-in on a virtual X server: spin-box arrows clicked, tool bars
// and dock widgets moved by area word, table cells and rows clicked, a
// screen-array row clicked, and cells and column headers dragged through the
// drag simulator, each reaching the widgets or the runtime.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "qax11session.h"
#include "view/tables/nmatrix.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"
#include "view/tables/tableprivatematrix.h"

#include <QAbstractItemView>
#include <QDockWidget>
#include <QHeaderView>
#include <QMainWindow>
#include <QMouseEvent>
#include <QProcess>
#include <QSpinBox>
#include <QToolBar>
#include <QtTest>

namespace {

QByteArray table(int id, int x, int firstValue, int columns)
{
    QByteArray text = "{Table " + QByteArray::number(id) + " {{tabName \"t" +
                      QByteArray::number(id) + "\"}{posX \"" + QByteArray::number(x) +
                      "\"}{posY \"0\"}{gridWidth \"22\"}{gridHeight \"8\"}{size \"5\"}"
                      "{offset \"0\"}{bufferSize \"5\"}{pageSize \"5\"}{currentRow \"0\"}"
                      "{currentColumn \"0\"}{active \"1\"}{dialogType \"DisplayArray\"}} {";
    for (int c = 0; c < columns; ++c) {
        const int column = id + 1 + c * 10;
        QByteArray values;
        for (int i = 0; i < 5; ++i) {
            const int value = firstValue + c * 10 + i;
            values += "{Value " + QByteArray::number(value) + " {{value \"v" +
                      QByteArray::number(value) + "\"}} {}}";
        }
        text += "{TableColumn " + QByteArray::number(column) + " {{colName \"c" +
                QByteArray::number(c) + "\"}{text \"C" + QByteArray::number(c) + "\"}} {{Edit " +
                QByteArray::number(column + 1) + " {{width \"6\"}} {}}{ValueList " +
                QByteArray::number(column + 2) + " {} {" + values + "}}}}";
    }
    return text + "}}";
}

// A tool bar, a dialog whose action panel is a dock widget, a spin box, two
// tables and a screen array shown as a table.
QByteArray tree()
{
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} "
           "{{DragDropInfo 95 {} {}}{Window 1 {{name \"w\"}} {"
           "{ToolBar 100 {{name \"main\"}} {{ToolBarItem 101 {{name \"save\"}{text \"Save\"}} "
           "{}}}}"
           "{Dialog 10 {{active \"1\"}} {{Action 11 {{name \"accept\"}{text \"OK\"}{active \"1\"}} "
           "{}}"
           "{Action 12 {{name \"cancel\"}{text \"Cancel\"}{active \"1\"}} {}}}}"
           "{Form 2 {{name \"f\"}} {{VBox 30 {} {"
           "{Grid 31 {} {{FormField 4 {{name \"f.n\"}{colName \"n\"}{active \"1\"}"
           "{dialogType \"Input\"}{value \"5\"}} {{SpinEdit 5 {{posX \"0\"}{posY \"0\"}"
           "{width \"6\"}{valueMin \"0\"}{valueMax \"100\"}} {}}}}}}"
           "{Grid 3 {} {" +
           table(20, 0, 100, 3) + table(60, 24, 600, 1) +
           "}}"
           "{Grid 70 {} {{Matrix 80 {{colName \"m\"}{active \"1\"}{posX \"0\"}{posY \"0\"}"
           "{pageSize \"2\"}{size \"2\"}{bufferSize \"2\"}{offset \"0\"}{currentRow \"0\"}"
           "{dialogType \"DisplayArray\"}} {{Edit 81 {{posX \"0\"}{posY \"0\"}{width \"8\"}} {}}"
           "{ValueList 82 {} {{Value 83 {{value \"m0\"}} {}}{Value 84 {{value \"m1\"}} {}}}}}}}}"
           "}}}}}}}}}\n";
}

int areaOf(const QString &word)
{
    return word == QLatin1String("top")      ? 4
           : word == QLatin1String("left")   ? 1
           : word == QLatin1String("bottom") ? 8
                                             : 2;
}

QByteArray errorReply(const QByteArray &message)
{
    return "{FunctionCallEvent 0 {{result \"0\"}}{ {FunctionCallReturn 0 {{dataType "
           "\"STRING\"}{isNull \"0\"}{value \"error:" +
           message +
           "\"}}{}}{FunctionCallReturn 0 {{dataType \"STRING\"}{isNull \"1\"}{value \"\"}}{}}}}";
}

// Where the mouse presses on a widget land.
class PressFilter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            presses.append(static_cast<QMouseEvent *>(event)->position().toPoint());
        return false;
    }
    QList<QPoint> presses;
};

} // namespace

class TestQAInteractX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void spinBoxArrows_data();
    void spinBoxArrows();
    void toolBarsAndDocksMove_data();
    void toolBarsAndDocksMove();
    void cellsRowsAndMatrixClicked();
    void cellAndColumnsDragged();

private:
    bool start(const QString &procId);
    QByteArray qa(const QByteArray &function, const QList<Param> &params = {})
    {
        return m_qa.qa(function, params);
    }
    QString events() const { return m_qa.events.join(QLatin1Char('\n')); }
    NTable *tableOf(int id) const
    {
        return dynamic_cast<NTable *>(m_qa.view()->nodeById(id).get());
    }

    // The drag's questions are accepted.
    QAX11Session m_qa{acceptCellDrag};
    QWidget *m_window = nullptr;
    QByteArray m_path;
};

void TestQAInteractX11::initTestCase()
{
    CFEAui::install();
    m_path = qgetenv("PATH");
}

void TestQAInteractX11::init()
{
    QVERIFY(m_qa.init());
    qputenv("PATH", QByteArray(MOX_DNDSIM_DIR) + ':' + m_path);
}

void TestQAInteractX11::cleanup()
{
    m_qa.cleanup();
}

bool TestQAInteractX11::start(const QString &procId)
{
    if (!m_qa.start(procId, tree(), 84))
        return false;
    const auto built = [this] {
        for (int id : {4, 20, 60, 80}) {
            const NodePointer node = m_qa.view()->nodeById(id);
            if (!node || !node->widget() || !node->widget()->isVisible())
                return false;
        }
        auto *matrix = dynamic_cast<NMatrix *>(m_qa.view()->nodeById(80).get());
        return matrix && matrix->strategy() && matrix->strategy()->widget();
    };
    if (!waitUntil(built, 5000))
        return false;
    m_window = m_qa.view()->nodeById(20)->widget()->window();
    if (!QTest::qWaitForWindowExposed(m_window))
        return false;
    m_window->resize(900, 600);
    auto *view = qobject_cast<QAbstractItemView *>(tableOf(20)->widget());
    return waitUntil([&] { return view->viewport()->height() > 100; }, 10000) &&
           qa("seteventdelay", {num(0)}) == statusReply(0);
}

void TestQAInteractX11::spinBoxArrows_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("value");
    QTest::newRow("UP") << "UP" << QPoint(90, 5) << 6;
    QTest::newRow("DOWN") << "DOWN" << QPoint(90, 15) << 4;
    QTest::newRow("up in lower case") << "up" << QPoint(90, 15) << 4;
}

void TestQAInteractX11::spinBoxArrows()
{
    QFETCH(QString, direction);
    QFETCH(QPoint, point);
    QVERIFY(start(QStringLiteral("spin")));
    QWidget *field = m_qa.view()->nodeById(4)->widget();
    auto *spin = qobject_cast<QSpinBox *>(field);
    if (!spin)
        spin = field->findChild<QSpinBox *>();
    QVERIFY(spin);
    spin->setFixedSize(100, 20);
    QTRY_COMPARE(spin->size(), QSize(100, 20));
    QTRY_COMPARE(spin->value(), 5);
    PressFilter filter;
    spin->installEventFilter(&filter);
    QCOMPARE(qa("clickonspinwidget", {str(spin->objectName()), str(direction)}), intReply(1, 0));
    QFETCH(int, value);
    QCOMPARE(filter.presses, QList<QPoint>{point});
    QCOMPARE(spin->value(), value);
    QCOMPARE(spin->window()->property("qaProcIdContext").toString(), m_qa.view()->procId());
    // Not a spin box, and nothing of that name: flag 0, nothing clicked.
    QCOMPARE(
        qa("clickonspinwidget", {str(tableOf(20)->strategy()->widget()->objectName()), str("UP")}),
        intReply(0, 0));
    QCOMPARE(qa("clickonspinwidget", {str("nowhere"), str("UP")}), intReply(0, 0));
    QCOMPARE(filter.presses.size(), 1);
}

void TestQAInteractX11::toolBarsAndDocksMove_data()
{
    QTest::addColumn<bool>("toolBar");
    QTest::addColumn<QString>("first"); // a move made before, empty for none
    QTest::addColumn<QString>("area");
    QTest::addColumn<QByteArray>("reply"); // a flag [0] or an error text
    QTest::addColumn<int>("expected");     // the area afterwards

    // The window keeps its bars' places in the settings store: every row
    // moves first to a known place.
    const struct
    {
        const char *first;
        const char *area;
        const char *error; // null: moved when the areas differ
        int expected;
    } moves[] = {
        {"bottom", "Top", nullptr, 4},
        {"top", "top", nullptr, 4},
        {"top", "left", nullptr, 1},
        {"top", "to the Right", nullptr, 2},
        {"top", "BOTTOM", nullptr, 8},
        {"bottom", "TopLeft", nullptr, 4}, // "top" is tested first
        {"top", "8", nullptr, 8},
        {"top", "1", nullptr, 1},
        {"left", "2", nullptr, 2},
        {"left", "3", "position is invalid", 1},
        {"top", "0", "position is invalid", 4},
        {"top", "middle", "position is invalid", 4},
        {"top", "", "position not found", 4},
    };
    for (const bool toolBar : {true, false}) {
        const QByteArray kind = toolBar ? "Toolbar" : "DockWidget";
        for (const auto &move : moves) {
            QByteArray reply;
            if (move.error)
                reply = errorReply("New " + kind + "'s " + move.error);
            QTest::addRow("%s %s from %s", kind.constData(), move.area, move.first)
                << toolBar << QString::fromLatin1(move.first) << QString::fromLatin1(move.area)
                << reply << move.expected;
        }
    }
}

void TestQAInteractX11::toolBarsAndDocksMove()
{
    QFETCH(bool, toolBar);
    QFETCH(QString, first);
    QFETCH(QString, area);
    QFETCH(QByteArray, reply);
    QFETCH(int, expected);
    QVERIFY(start(QStringLiteral("bars")));
    auto *main = qobject_cast<QMainWindow *>(m_window);
    QVERIFY(main);
    QToolBar *bar = main->findChild<QToolBar *>();
    QVERIFY(bar && !bar->objectName().isEmpty());
    QDockWidget *dock = nullptr;
    for (QDockWidget *candidate : main->findChildren<QDockWidget *>())
        if (candidate->objectName().endsWith(QLatin1String("_ActionFrame-DockWidget")))
            dock = candidate;
    QVERIFY(dock);
    QTRY_VERIFY(bar->isVisible() && dock->isVisible());
    const QByteArray call = toolBar ? "movetoolbar" : "movedockwidget";
    QWidget *widget = toolBar ? static_cast<QWidget *>(bar) : dock;
    const auto areaNow = [&] {
        return toolBar ? int(main->toolBarArea(bar)) : int(main->dockWidgetArea(dock));
    };
    const QByteArray moved = qa(call, {str(widget->objectName()), str(first)});
    QVERIFY2(moved == intReply(0, 0) || moved == intReply(1, 0), moved.constData());
    QCOMPARE(areaNow(), areaOf(first));
    const int before = areaNow();
    if (reply.isEmpty())
        reply = intReply(before == expected ? 0 : 1, 0);
    QCOMPARE(qa(call, {str(widget->objectName()), str(area)}), reply);
    QCOMPARE(areaNow(), expected);
    QTRY_VERIFY(widget->isVisible());
    // Asked again for where it is now: nothing changes.
    if (reply.contains("INTEGER")) {
        QCOMPARE(qa(call, {str(widget->objectName()), str(area)}), intReply(0, 0));
        QCOMPARE(areaNow(), expected);
    }
    // MOX_QA_SHOT=FILE keeps a picture of the screen after the move.
    const QString shot = qEnvironmentVariable("MOX_QA_SHOT");
    if (!shot.isEmpty() && area == QLatin1String("left"))
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"),
                           shot.arg(QString::fromLatin1(call))});
}

void TestQAInteractX11::cellsRowsAndMatrixClicked()
{
    QVERIFY(start(QStringLiteral("cells")));
    QAEventPlayer *player = QAEventPlayer::instance();
    // Column c1 (id 31) of table t20, row 2.
    QCOMPARE(qa("clicktablecell", {str("t20"), num(20), num(31), num(2), str("Left")}),
             statusReply(0));
    QTRY_VERIFY_WITH_TIMEOUT(events().contains(QLatin1String("{ currentRow \"2\"}")), 10000);
    QTRY_VERIFY(player->queue().isEmpty());

    // The row found by the text in the column found by its title.
    auto *view = qobject_cast<QAbstractItemView *>(tableOf(20)->widget());
    QCOMPARE(qa("selecttablerow", {str(view->objectName()), str("C1"), str("v113")}),
             statusReply(0));
    QTRY_VERIFY_WITH_TIMEOUT(events().contains(QLatin1String("{ currentRow \"3\"}")), 10000);
    QTRY_VERIFY(player->queue().isEmpty());

    // The screen array's second row.
    m_qa.events.clear();
    QCOMPARE(qa("clickmatrixcell", {num(80), num(1), str("Left")}), statusReply(0));
    QTRY_VERIFY_WITH_TIMEOUT(events().contains(QLatin1String("{idRef \"80\"}")) &&
                                 events().contains(QLatin1String("currentRow \"1\"")),
                             10000);
    QTRY_VERIFY(player->queue().isEmpty());
    QVERIFY2(player->errors().isEmpty(), qPrintable(player->errorText()));
}

void TestQAInteractX11::cellAndColumnsDragged()
{
    QVERIFY(start(QStringLiteral("drags")));
    QAEventPlayer *player = QAEventPlayer::instance();
    // The release waits at the drop cell while the target answers.
    QCOMPARE(qa("setdragreleasedelay", {num(1500)}), intReply(0, 1));
    QCOMPARE(qa("dragtablecell",
                {str("t20"), num(20), num(21), num(1), str("t60"), num(60), num(61), num(2)}),
             statusReply(0));
    QTRY_VERIFY_WITH_TIMEOUT(events().contains(QLatin1String("\"dragFinished\"")), 20000);
    QVERIFY2(
        events().contains(QLatin1String(
            "{DragDropEvent 0{{idRef \"602\"}{dndEventType \"drop\"}{dndBuffer \"row one\"}}}")),
        qPrintable(events()));
    QTRY_VERIFY_WITH_TIMEOUT(player->queue().isEmpty(), 10000);
    QCOMPARE(qa("setdragreleasedelay", {num(0)}), intReply(1500, 1));

    QHeaderView *header = tableOf(20)->strategy()->headerView();
    QVERIFY(header);
    const int width = header->sectionSize(0);
    QCOMPARE(qa("resizetablecolumn", {str("t20"), num(20), num(21), num(width + 40)}),
             intReply(0, 0));
    QTRY_VERIFY_WITH_TIMEOUT(player->queue().isEmpty(), 20000);
    QVERIFY2(qAbs(header->sectionSize(0) - (width + 40)) <= 4,
             qPrintable(QStringLiteral("%1 -> %2").arg(width).arg(header->sectionSize(0))));

    QCOMPARE(header->visualIndex(0), 0);
    QCOMPARE(qa("movetablecolumn", {str("t20"), num(20), num(21), num(2)}), intReply(1, 0));
    QTRY_VERIFY_WITH_TIMEOUT(player->queue().isEmpty(), 20000);
    QTRY_COMPARE(header->visualIndex(0), 2);
    QVERIFY2(player->errors().isEmpty(), qPrintable(player->errorText()));
}

MOX_TEST_MAIN(TestQAInteractX11)

#include "tst_qainteractx11.moc"

// The player's mouse sequences on the widgets of a tree the runtime stand-in
// sent, under a window manager: cells of tables and of a screen array that
// show the runtime's offset, rows found by their text there, and every event
// word with the events it posts, where it posts them and where the real
// pointer goes (read back with xdotool).
#include "../../common/isolatedhome.h"
#include "qax11session.h"
#include "view/tables/nmatrix.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"
#include "view/tables/tableprivatematrix.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>
#include <QtTest>

namespace {

// A display array of size 20 and page size 5 at the runtime's offset, its
// current row the page's fourth: its buffer holds the rows from the offset
// on, "<prefix><row>" in column C0 and "w<prefix><row>" in C1.
QByteArray table(int id, int x, int offset, const QByteArray &prefix)
{
    QByteArray text = "{Table " + QByteArray::number(id) + " {{tabName \"t" +
                      QByteArray::number(id) + "\"}{posX \"" + QByteArray::number(x) +
                      "\"}{posY \"0\"}{gridWidth \"22\"}{gridHeight \"8\"}{size \"20\"}"
                      "{offset \"" +
                      QByteArray::number(offset) +
                      "\"}{bufferSize \"5\"}{pageSize \"5\"}{currentRow \"" +
                      QByteArray::number(offset + 3) +
                      "\"}{currentColumn \"0\"}{active \"1\"}{dialogType \"DisplayArray\"}} {";
    for (int c = 0; c < 2; ++c) {
        const int column = id + 1 + c * 10;
        QByteArray values;
        for (int i = 0; i < 5; ++i) {
            const QByteArray value =
                (c == 0 ? prefix : "w" + prefix) + QByteArray::number(offset + i);
            values += "{Value " + QByteArray::number(id * 10 + c * 5 + i) + " {{value \"" + value +
                      "\"}} {}}";
        }
        text += "{TableColumn " + QByteArray::number(column) + " {{colName \"c" +
                QByteArray::number(c) + "\"}{text \"C" + QByteArray::number(c) + "\"}} {{Edit " +
                QByteArray::number(column + 1) + " {{width \"6\"}} {}}{ValueList " +
                QByteArray::number(column + 2) + " {} {" + values + "}}}}";
    }
    return text + "}}";
}

// Two tables, at offset 10 and on their last page, a screen array shown as
// a table at offset 3 of 6 rows, and a tree table: item 96 (row 0,
// expanded) holds 97 and 98 (rows 1 and 2), item 99 (row 3) has children
// not sent yet.
QByteArray tree()
{
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} "
           "{{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{VBox 3 {} {"
           "{Grid 4 {} {" +
           table(20, 0, 10, "v1") + table(60, 24, 15, "v6") +
           "}}"
           "{Grid 70 {} {{Matrix 80 {{colName \"m\"}{active \"1\"}{posX \"0\"}{posY \"0\"}"
           "{pageSize \"2\"}{size \"6\"}{bufferSize \"2\"}{offset \"3\"}{currentRow \"3\"}"
           "{dialogType \"DisplayArray\"}} {{Edit 81 {{posX \"0\"}{posY \"0\"}{width \"8\"}} {}}"
           "{ValueList 82 {} {{Value 83 {{value \"m3\"}} {}}{Value 84 {{value \"m4\"}} {}}}}}}}}"
           "{Grid 75 {} {{Table 90 {{tabName \"t90\"}{posX \"0\"}{posY \"0\"}{gridWidth \"22\"}"
           "{gridHeight \"8\"}{size \"4\"}{offset \"0\"}{bufferSize \"4\"}{pageSize \"4\"}"
           "{currentRow \"0\"}{currentColumn \"0\"}{active \"1\"}{dialogType \"DisplayArray\"}} "
           "{{TableColumn 91 {{colName \"n\"}{text \"Name\"}} {{Edit 92 {{width \"10\"}} {}}"
           "{ValueList 93 {} {{Value 900 {{value \"n0\"}} {}}{Value 901 {{value \"n1\"}} {}}"
           "{Value 902 {{value \"n2\"}} {}}{Value 903 {{value \"n3\"}} {}}}}}}"
           "{TreeInfo 95 {{currentParentRow \"0\"}} {"
           "{TreeItem 96 {{row \"0\"}{hasChildren \"1\"}{expanded \"1\"}} {"
           "{TreeItem 97 {{row \"1\"}} {}}{TreeItem 98 {{row \"2\"}} {}}}}"
           "{TreeItem 99 {{row \"3\"}{hasChildren \"1\"}} {}}}}}}}}"
           "}}}}}}}}}\n";
}

// The events the player posts, as text: kind, button, buttons, modifiers and
// position, the deltas of a wheel and the reason of a context menu. Events
// of the window system (the real pointer) are left out.
class EventRecorder : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->spontaneous())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const char *kind = event->type() == QEvent::MouseButtonPress      ? "press"
                               : event->type() == QEvent::MouseButtonRelease  ? "release"
                               : event->type() == QEvent::MouseButtonDblClick ? "double"
                                                                              : "move";
            events << QStringLiteral("%1 b:%2 bs:%3 m:%4 at:%5,%6")
                          .arg(QLatin1String(kind))
                          .arg(int(mouse->button()))
                          .arg(int(mouse->buttons()))
                          .arg(int(mouse->modifiers()))
                          .arg(mouse->position().toPoint().x())
                          .arg(mouse->position().toPoint().y());
            break;
        }
        case QEvent::Wheel: {
            const auto *wheel = static_cast<QWheelEvent *>(event);
            events << QStringLiteral("wheel angle:%1 pixel:%2 bs:%3 m:%4 at:%5,%6")
                          .arg(wheel->angleDelta().y())
                          .arg(wheel->pixelDelta().y())
                          .arg(int(wheel->buttons()))
                          .arg(int(wheel->modifiers()))
                          .arg(wheel->position().toPoint().x())
                          .arg(wheel->position().toPoint().y());
            break;
        }
        case QEvent::ContextMenu: {
            const auto *menu = static_cast<QContextMenuEvent *>(event);
            events << QStringLiteral("context reason:%1 m:%2 at:%3,%4")
                          .arg(int(menu->reason()))
                          .arg(int(menu->modifiers()))
                          .arg(menu->pos().x())
                          .arg(menu->pos().y());
            break;
        }
        case QEvent::Enter:
            // The real pointer's entry comes as a QEnterEvent.
            if (!dynamic_cast<QEnterEvent *>(event))
                events << QStringLiteral("enter");
            break;
        default:
            break;
        }
        return false;
    }
    QStringList events;
};

// Closes every menu as it shows (its loop runs then, so a wait outside it
// would not see it) and notes its name.
class MenuCloser : public QObject
{
public:
    MenuCloser() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *menu = qobject_cast<QMenu *>(watched);
        if (menu && event->type() == QEvent::Show) {
            const QPointer<QMenu> shown(menu);
            QTimer::singleShot(0, this, [this, shown] {
                if (!shown)
                    return;
                closed << shown->objectName();
                shown->close();
            });
        }
        return false;
    }
    QStringList closed;
};

// Where the real pointer is, from the X server.
QPoint pointerLocation()
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation")});
    if (!xdotool.waitForFinished(10000))
        return QPoint(-1, -1);
    // "x:12 y:34 screen:0 window:56"
    const QList<QByteArray> parts = xdotool.readAllStandardOutput().split(' ');
    QPoint at(-1, -1);
    for (const QByteArray &part : parts) {
        if (part.startsWith("x:"))
            at.setX(part.mid(2).toInt());
        else if (part.startsWith("y:"))
            at.setY(part.mid(2).toInt());
    }
    return at;
}

} // namespace

class TestQAMouseX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cellClickSendsTheProgramRow_data();
    void cellClickSendsTheProgramRow();
    void rowFoundByItsText_data();
    void rowFoundByItsText();
    void eventWords_data();
    void eventWords();
    void scrollWords_data();
    void scrollWords();
    void treeBranchHeld_data();
    void treeBranchHeld();

private:
    bool start();
    QByteArray qa(const QByteArray &function, const QList<Param> &params = {})
    {
        return m_qa.qa(function, params);
    }
    // The event messages since the last call, for the node id.
    bool sent(int id, const QString &attribute) const;
    QAbstractItemView *viewOf(int id) const;
    // Where a click on the cell that shows text lands, in its view's
    // viewport.
    QPoint cellCentre(int id, const QString &text) const;

    QAX11Session m_qa;
};

void TestQAMouseX11::initTestCase()
{
    CFEAui::install();
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
             "xdotool is needed to read the pointer back");
}

void TestQAMouseX11::init()
{
    QVERIFY(m_qa.init());
}

void TestQAMouseX11::cleanup()
{
    m_qa.cleanup();
}

bool TestQAMouseX11::sent(int id, const QString &attribute) const
{
    const QString node = QStringLiteral("{idRef \"%1\"}").arg(id);
    for (const QString &message : m_qa.events) {
        if (message.contains(node) && message.contains(attribute))
            return true;
    }
    return false;
}

QAbstractItemView *TestQAMouseX11::viewOf(int id) const
{
    const NodePointer node = m_qa.view()->nodeById(id);
    TablePrivate *strategy = nullptr;
    if (auto *table = dynamic_cast<NTable *>(node.get()))
        strategy = table->strategy();
    else if (auto *matrix = dynamic_cast<NMatrix *>(node.get()))
        strategy = matrix->strategy();
    return strategy ? qobject_cast<QAbstractItemView *>(strategy->widget()) : nullptr;
}

QPoint TestQAMouseX11::cellCentre(int id, const QString &text) const
{
    QAbstractItemView *view = viewOf(id);
    QAbstractItemModel *model = view ? view->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            auto *table = qobject_cast<QTableView *>(view);
            if (table && model->data(index, Qt::DisplayRole).toString() == text) {
                // Half the column's width and half the default row height in.
                return QPoint(table->columnViewportPosition(column) +
                                  table->columnWidth(column) / 2,
                              table->rowViewportPosition(row) +
                                  table->verticalHeader()->defaultSectionSize() / 2);
            }
        }
    }
    return QPoint(-1, -1);
}

bool TestQAMouseX11::start()
{
    if (!m_qa.start(QStringLiteral("mouse"), tree(), 84))
        return false;
    const auto built = [this] {
        for (int id : {20, 60, 80, 90}) {
            QAbstractItemView *view = viewOf(id);
            if (!view || !view->isVisible())
                return false;
        }
        return true;
    };
    if (!QTest::qWaitFor(built, 5000))
        return false;
    // The window keeps the size the tree asks for: a taller table would ask
    // the runtime for a longer page.
    if (!QTest::qWaitForWindowExposed(viewOf(20)->window()))
        return false;
    // Every page shown: the cells of the runtime's rows are on screen.
    const auto shown = [this] {
        const QRect port = viewOf(20)->viewport()->rect();
        return port.contains(cellCentre(20, QStringLiteral("v114"))) &&
               viewOf(60)->viewport()->rect().contains(cellCentre(60, QStringLiteral("v619"))) &&
               viewOf(80)->viewport()->rect().contains(cellCentre(80, QStringLiteral("m4")));
    };
    if (!QTest::qWaitFor(shown, 10000))
        return false;
    m_qa.events.clear();
    return qa("seteventdelay", {num(0)}) == statusReply(0);
}

void TestQAMouseX11::cellClickSendsTheProgramRow_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("row");      // on the page
    QTest::addColumn<QString>("cell"); // the text the clicked cell shows
    QTest::addColumn<int>("current");  // the program row the runtime is told

    QTest::newRow("first row at offset 10") << 20 << 0 << "v110" << 10;
    QTest::newRow("page row 2 at offset 10") << 20 << 2 << "v112" << 12;
    QTest::newRow("last row at offset 10") << 20 << 4 << "v114" << 14;
    QTest::newRow("page row 1 on the last page") << 60 << 1 << "v616" << 16;
    QTest::newRow("last row of the table") << 60 << 4 << "v619" << 19;
    QTest::newRow("screen array row 1 at offset 3") << 80 << 1 << "m4" << 4;
}

void TestQAMouseX11::cellClickSendsTheProgramRow()
{
    QFETCH(int, id);
    QFETCH(int, row);
    QFETCH(QString, cell);
    QFETCH(int, current);
    QVERIFY(start());
    QAbstractItemView *view = viewOf(id);
    EventRecorder recorder;
    view->viewport()->installEventFilter(&recorder);
    const QPoint centre = cellCentre(id, cell);
    if (id == 80)
        QCOMPARE(qa("clickmatrixcell", {num(id), num(row), str("Left")}), statusReply(0));
    else
        QCOMPARE(qa("clicktablecell", {str(QStringLiteral("t%1").arg(id)), num(id), num(id + 1),
                                       num(row), str("Left")}),
                 statusReply(0));
    const QString expected = QStringLiteral("{ currentRow \"%1\"}").arg(current);
    QTRY_VERIFY2_WITH_TIMEOUT(sent(id, expected), qPrintable(m_qa.events.join('\n')), 10000);
    QTRY_VERIFY(QAEventPlayer::instance()->queue().isEmpty());
    QVERIFY2(QAEventPlayer::instance()->errors().isEmpty(),
             qPrintable(QAEventPlayer::instance()->errorText()));
    // The press and the release at the centre of the cell, and the pointer
    // there too.
    const QString at = QStringLiteral("at:%1,%2").arg(centre.x()).arg(centre.y());
    QTRY_COMPARE(recorder.events.size(), 2);
    QCOMPARE(recorder.events, QStringList({QStringLiteral("press b:1 bs:1 m:0 ") + at,
                                           QStringLiteral("release b:1 bs:1 m:0 ") + at}));
    QCOMPARE(pointerLocation(), view->viewport()->mapToGlobal(centre));
}

void TestQAMouseX11::rowFoundByItsText_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("current"); // -1: not found

    QTest::newRow("on screen at offset 10") << 20 << "C0"
                                            << "v112" << 12;
    QTest::newRow("first row of the page") << 20 << "C0"
                                           << "v110" << 10;
    QTest::newRow("second column") << 20 << "C1"
                                   << "wv114" << 14;
    QTest::newRow("last row of the table") << 60 << "C0"
                                           << "v619" << 19;
    // The rows above the page are the runtime's, not on screen.
    QTest::newRow("above the page") << 20 << "C0"
                                    << "v102" << -1;
    // A tree's rows are the program's too, wherever their items hang.
    QTest::newRow("a tree's first child") << 90 << "Name"
                                          << "n1" << 1;
    QTest::newRow("a tree's second child") << 90 << "Name"
                                           << "n2" << 2;
}

void TestQAMouseX11::rowFoundByItsText()
{
    QFETCH(int, id);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, current);
    QVERIFY(start());
    QAbstractItemView *view = viewOf(id);
    EventRecorder recorder;
    view->viewport()->installEventFilter(&recorder);
    QCOMPARE(qa("selecttablerow", {str(view->objectName()), str(title), str(text)}),
             statusReply(0));
    QAEventPlayer *player = QAEventPlayer::instance();
    if (current < 0) {
        QTRY_VERIFY(!player->isPlaying());
        QCOMPARE(player->errorText(), QStringLiteral("did not find row with '%1'").arg(text));
        QVERIFY(recorder.events.isEmpty());
        return;
    }
    QTRY_VERIFY2_WITH_TIMEOUT(sent(id, QStringLiteral("{ currentRow \"%1\"}").arg(current)),
                              qPrintable(m_qa.events.join('\n') + player->errorText()), 10000);
    QTRY_VERIFY(player->queue().isEmpty());
    QVERIFY2(player->errors().isEmpty(), qPrintable(player->errorText()));
    // A tree's rows are placed by its own items: the runtime's answer is
    // the proof there.
    if (id == 90)
        return;
    const QPoint centre = cellCentre(id, text);
    QCOMPARE(recorder.events.value(0),
             QStringLiteral("press b:1 bs:1 m:0 at:%1,%2").arg(centre.x()).arg(centre.y()));
}

void TestQAMouseX11::eventWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("events"); // "%P" stands for the cell's centre

    const QString left = QStringLiteral("press b:1 bs:1 m:0 %P");
    const QString leftUp = QStringLiteral("release b:1 bs:1 m:0 %P");
    QTest::newRow("1") << "1" << QStringList{left, leftUp};
    QTest::newRow("Left") << "Left" << QStringList{left, leftUp};
    // Held for one step: the release comes with the record's next play.
    QTest::newRow("+") << "+" << QStringList{left, leftUp};
    const QString control = QString::number(int(Qt::ControlModifier));
    const QString shift = QString::number(int(Qt::ShiftModifier));
    for (const char *word : {"CtrlLeft", "ControlLeft"})
        QTest::newRow(word) << word
                            << QStringList{"press b:1 bs:1 m:" + control + " %P",
                                           "release b:1 bs:1 m:" + control + " %P"};
    QTest::newRow("ShiftLeft") << "ShiftLeft"
                               << QStringList{"press b:1 bs:1 m:" + shift + " %P",
                                              "release b:1 bs:1 m:" + shift + " %P"};
    for (const char *word : {"2", "Mid"})
        QTest::newRow(word) << word
                            << QStringList{"press b:4 bs:4 m:0 %P", "release b:4 bs:4 m:0 %P"};
    for (const char *word : {"3", "Right"})
        QTest::newRow(word) << word
                            << QStringList{"press b:2 bs:2 m:0 %P", "release b:2 bs:2 m:0 %P"};
    for (const char *word : {"Double-1", "DoubleLeft"})
        QTest::newRow(word) << word << QStringList{left, "double b:1 bs:1 m:0 %P"};
    // A cell was given: the reason is Other.
    QTest::newRow("Context") << "Context"
                             << QStringList{"press b:2 bs:2 m:0 %P", "context reason:2 m:0 %P"};
    QTest::newRow("Move") << "Move" << QStringList{"move b:0 bs:0 m:0 %P"};
    // 120 for no count; the pixels are an eighth, cut towards zero.
    QTest::newRow("WheelDown") << "WheelDown"
                               << QStringList{"enter", "wheel angle:-120 pixel:-15 bs:0 m:0 %P"};
    QTest::newRow("WheelUp") << "WheelUp"
                             << QStringList{"enter", "wheel angle:120 pixel:15 bs:0 m:0 %P"};
    QTest::newRow("WheelDown[240]")
        << "WheelDown[240]" << QStringList{"enter", "wheel angle:-240 pixel:-30 bs:0 m:0 %P"};
    QTest::newRow("WheelUp[12]") << "WheelUp[12]"
                                 << QStringList{"enter", "wheel angle:12 pixel:1 bs:0 m:0 %P"};
    QTest::newRow("WheelDown[7]") << "WheelDown[7]"
                                  << QStringList{"enter", "wheel angle:-7 pixel:0 bs:0 m:0 %P"};
}

void TestQAMouseX11::eventWords()
{
    QFETCH(QString, word);
    QFETCH(QStringList, events);
    QVERIFY(start());
    QAbstractItemView *view = viewOf(20);
    // Page row 2 at offset 10.
    const QPoint centre = cellCentre(20, QStringLiteral("v112"));
    const QPoint global = view->viewport()->mapToGlobal(centre);
    // The real pointer waits there already: its own entry and moves come
    // before the player's events.
    QCursor::setPos(global);
    QTRY_COMPARE(pointerLocation(), global);
    QTRY_VERIFY(view->viewport()->underMouse());
    EventRecorder recorder;
    view->viewport()->installEventFilter(&recorder);
    MenuCloser menus;
    QCOMPARE(qa("clicktablecell", {str("t20"), num(20), num(21), num(2), str(word)}),
             statusReply(0));
    QAEventPlayer *player = QAEventPlayer::instance();
    QTRY_VERIFY_WITH_TIMEOUT(player->queue().isEmpty() && !player->isPlaying(), 10000);
    QVERIFY2(player->errors().isEmpty(), qPrintable(player->errorText()));
    // The table's menu opens once the runtime made the clicked row current,
    // in a loop of its own; it is closed as it shows.
    if (word == QLatin1String("Context")) {
        QTRY_COMPARE_WITH_TIMEOUT(menus.closed.size(), 1, 10000);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    } else {
        QCOMPARE(menus.closed, QStringList());
    }
    const QString at = QStringLiteral("at:%1,%2").arg(centre.x()).arg(centre.y());
    events.replaceInStrings(QStringLiteral("%P"), at);
    // The player posts its last events as it ends: they come with the next
    // round of the event loop.
    QTRY_COMPARE(recorder.events.size(), events.size());
    QCOMPARE(recorder.events, events);
    QCOMPARE(pointerLocation(), global);
}

void TestQAMouseX11::scrollWords_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("value"); // -1: the bar's own step from 10

    QTest::newRow("Down") << "Down" << -1;
    QTest::newRow("Up") << "Up" << -1;
    QTest::newRow("PageDown") << "PageDown" << -1;
    QTest::newRow("PageUp") << "PageUp" << -1;
    QTest::newRow("digits") << "3" << 3;
    QTest::newRow("past the end") << "99" << 15;
}

void TestQAMouseX11::scrollWords()
{
    QFETCH(QString, argument);
    QFETCH(int, value);
    QVERIFY(start());
    auto *bar = viewOf(20)->parentWidget()->findChild<QScrollBar *>(viewOf(20)->objectName() +
                                                                    QLatin1String("_ScrollBar"));
    if (!bar)
        bar = viewOf(20)->findChild<QScrollBar *>(viewOf(20)->objectName() +
                                                  QLatin1String("_ScrollBar"));
    QVERIFY(bar);
    QCOMPARE(bar->value(), 10);
    QCOMPARE(bar->maximum(), 15);
    if (argument == QLatin1String("Down"))
        value = 10 + bar->singleStep();
    else if (argument == QLatin1String("Up"))
        value = 10 - bar->singleStep();
    else if (argument == QLatin1String("PageDown"))
        value = std::min(10 + bar->pageStep(), 15);
    else if (argument == QLatin1String("PageUp"))
        value = 10 - bar->pageStep();
    EventRecorder recorder;
    bar->installEventFilter(&recorder);
    const QString script = QStringLiteral("(Scroll[%1]->%2)").arg(argument, bar->objectName());
    // One token queued.
    QCOMPARE(qa("playeventlist", {str(script), num(0), num(0)}), intReply(1, 0));
    // The bar moves at once, no event goes to it, and the runtime is asked
    // for the new offset.
    QTRY_VERIFY2_WITH_TIMEOUT(
        sent(20, QStringLiteral("{ offset \"%1\"}").arg(value)),
        qPrintable(m_qa.events.join('\n') + QAEventPlayer::instance()->errorText()), 10000);
    QTRY_VERIFY(!QAEventPlayer::instance()->isPlaying());
    QVERIFY2(QAEventPlayer::instance()->errors().isEmpty(),
             qPrintable(QAEventPlayer::instance()->errorText()));
    QVERIFY(recorder.events.isEmpty());
}

void TestQAMouseX11::treeBranchHeld_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("event"); // what the runtime is told, empty for nothing

    QTest::newRow("a collapsed item below the children")
        << 3 << "{ConfigureEvent 0{{idRef \"99\"}{ expanded \"1\"}}}";
    QTest::newRow("the expanded item")
        << 0 << "{ConfigureEvent 0{{idRef \"96\"}{ expanded \"0\"}}}";
    // A child without children of its own: no item expands.
    QTest::newRow("a child") << 1 << "";
}

void TestQAMouseX11::treeBranchHeld()
{
    QFETCH(int, row);
    QFETCH(QString, event);
    QVERIFY(start());
    QAbstractItemView *view = viewOf(90);
    QVERIFY(qobject_cast<QTreeView *>(view));
    EventRecorder recorder;
    view->viewport()->installEventFilter(&recorder);
    // "+" presses the row's branch and releases it one step later.
    QCOMPARE(qa("clicktablecell", {str("t90"), num(90), num(91), num(row), str("+")}),
             statusReply(0));
    QAEventPlayer *player = QAEventPlayer::instance();
    QTRY_VERIFY_WITH_TIMEOUT(player->queue().isEmpty() && !player->isPlaying(), 10000);
    QVERIFY2(player->errors().isEmpty(), qPrintable(player->errorText()));
    QTRY_COMPARE(recorder.events.size(), 2);
    QVERIFY2(recorder.events.at(0).startsWith(QLatin1String("press b:1 bs:1 m:0 ")),
             qPrintable(recorder.events.at(0)));
    QCOMPARE(
        recorder.events.at(1),
        QString(recorder.events.at(0)).replace(QLatin1String("press"), QLatin1String("release")));
    if (event.isEmpty()) {
        // Whatever the click queued goes out before this answer.
        QCOMPARE(qa("seteventdelay", {num(0)}), statusReply(0));
        QVERIFY2(!m_qa.events.join(QString()).contains(QLatin1String("expanded")),
                 qPrintable(m_qa.events.join('\n')));
        return;
    }
    QTRY_VERIFY2_WITH_TIMEOUT(m_qa.events.join(QString()).contains(event),
                              qPrintable(m_qa.events.join('\n')), 10000);
}

MOX_TEST_MAIN(TestQAMouseX11)

#include "tst_qamousex11.moc"

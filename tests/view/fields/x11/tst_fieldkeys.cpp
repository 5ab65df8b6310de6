// Real keys and wheel turns (xdotool) on fields the runtime stand-in sent,
// on a virtual X server with a window manager: Insert switches the
// application between inserting and typing over, in line and text edits,
// with the status bar's "OVR" lit while typing over; the wheel over a
// picture of a screen array scrolls the array; Alt with the mnemonic of a
// field that is not current asks the runtime for that field.
#include "../../../common/isolatedhome.h"
#include "../../standinsession.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/ftextedit.h"
#include "view/fields/fwidget.h"
#include "view/nodes/statusbar.h"
#include "view/tables/nmatrix.h"
#include "view/tables/tableprivatematrix.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wtextedit.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool key(const char *name)
{
    return xdotool({QStringLiteral("key"), QLatin1String(name)});
}

bool typeText(const char *text)
{
    return xdotool({QStringLiteral("type"), QLatin1String(text)});
}

bool pointerTo(const QPoint &global)
{
    return xdotool(
        {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

QByteArray fieldTree(const QByteArray &decoration)
{
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{currentWindow \"1\"}"
           "{focus \"4\"}} {{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {}}"
           "{Form 2 {{name \"f\"}} {{Grid 3 {} {{FormField 4 {{active \"1\"}"
           "{dialogType \"Input\"}{colName \"a\"}{value \"abc\"}} {" +
           decoration + "}}}}}}}}}}}\n";
}

// A screen array of pictures: 20 rows, a page of 4, its first row current.
QByteArray pictureArray(const QByteArray &matrixAttributes)
{
    QByteArray values;
    for (int i = 0; i < 4; ++i)
        values += "{Value " + QByteArray::number(100 + i) + " {} {}}";
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{currentWindow \"1\"}"
           "{focus \"20\"}} {{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {}}"
           "{Form 2 {{name \"f\"}} {{Grid 3 {} {{Matrix 20 {{colName \"m\"}{active \"1\"}"
           "{dialogType \"DisplayArray\"}{size \"20\"}{pageSize \"4\"}{bufferSize \"4\"}"
           "{offset \"0\"}{currentRow \"0\"}" +
           matrixAttributes +
           "} {{Image 21 {{posX \"0\"}{posY \"0\"}{width \"12\"}{height \"2\"}"
           "{gridWidth \"12\"}{gridHeight \"2\"}} {}}{ValueList 22 {} {" +
           values + "}}}}}}}}}}}}\n";
}

FWidget *controllerOf(View *view, int id)
{
    auto *element = view ? dynamic_cast<FormElement *>(view->nodeById(id).get()) : nullptr;
    return element ? element->controller() : nullptr;
}

} // namespace

class TestFieldKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void insertKeySwitchesToTypingOver_data();
    void insertKeySwitchesToTypingOver();
    void wheelOverAPictureScrollsTheArray_data();
    void wheelOverAPictureScrollsTheArray();
    void mnemonicAsksForItsField_data();
    void mnemonicAsksForItsField();

private:
    QString nextEvent(RuntimePeer &peer, const QByteArray &answer = QByteArray());

    StandInSession m_session;
    qsizetype m_seen = 0;
    int m_order = 1;
};

void TestFieldKeys::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing (scripts/install-deps.sh installs it)");
    CFEAui::install();
    QApplication::setWheelScrollLines(3);
}

void TestFieldKeys::init()
{
    QVERIFY(m_session.listen());
    m_seen = 0;
    m_order = 1;
}

void TestFieldKeys::cleanup()
{
    QVERIFY(m_session.close());
}

QString TestFieldKeys::nextEvent(RuntimePeer &peer, const QByteArray &answer)
{
    return nextEventMessage(peer, m_seen, m_order, answer);
}

void TestFieldKeys::insertKeySwitchesToTypingOver_data()
{
    QTest::addColumn<QByteArray>("decoration");
    QTest::newRow("line edit") << QByteArray("{Edit 5 {{width \"20\"}} {}}");
    QTest::newRow("text edit") << QByteArray(
        "{TextEdit 5 {{gridWidth \"20\"}{gridHeight \"3\"}{wantReturns \"0\"}} {}}");
}

void TestFieldKeys::insertKeySwitchesToTypingOver()
{
    QFETCH(QByteArray, decoration);
    RuntimePeer peer(m_session.options(QStringLiteral("keys-1")));
    QPointer<View> view = StandInSession::start(peer, fieldTree(decoration), 4);
    QVERIFY(view);
    FWidget *own = controllerOf(view, 4);
    QVERIFY(own);
    auto *text = qobject_cast<FTextEdit *>(own);
    QWidget *field = text ? static_cast<QWidget *>(text->editor()) : own->wLineEdit();
    QVERIFY(field);
    const auto fieldText = [&] {
        return text ? text->editor()->toPlainText() : own->wLineEdit()->text();
    };
    const auto cursorToStart = [&] {
        if (text)
            text->editor()->moveCursor(QTextCursor::Start);
        else
            own->wLineEdit()->setCursorPosition(0);
    };
    QTRY_VERIFY(field->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(field->window()));
    QTRY_VERIFY(field->hasFocus());
    StatusBar *bar = view->statusBar();
    QVERIFY(bar && bar->insertLabel());
    QWidget *ovr = bar->insertLabel();
    // The label sits in the window's status bar, visible.
    QVERIFY(ovr->isVisible());
    QVERIFY(field->window()->rect().contains(
        QRect(ovr->mapTo(field->window(), QPoint(0, 0)), ovr->size())));
    QVERIFY(view->insertMode());
    QTRY_VERIFY(!ovr->isEnabled());

    cursorToStart();
    QVERIFY(key("Insert"));
    QTRY_VERIFY(!view->insertMode());
    QTRY_VERIFY(ovr->isEnabled());
    QVERIFY(typeText("X"));
    QTRY_COMPARE(fieldText(), QStringLiteral("Xbc"));

    QVERIFY(key("Insert"));
    QTRY_VERIFY(view->insertMode());
    QTRY_VERIFY(!ovr->isEnabled());
    QVERIFY(typeText("Y"));
    QTRY_COMPARE(fieldText(), QStringLiteral("XYbc"));
    // The runtime heard of no key: the switch is the client's own.
    for (const RuntimePeer::Message &message : peer.received())
        QVERIFY2(!message.data.contains("INSERT"), message.data.constData());
    QVERIFY(StandInSession::stop(peer));
}

// The wheel over a picture of the array: one notch down moves the offset
// by the three scroll lines. A runtime that answers by removing the array
// leaves the client standing.
void TestFieldKeys::wheelOverAPictureScrollsTheArray_data()
{
    QTest::addColumn<QByteArray>("matrix");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("fields") << QByteArray("{stepY \"2\"}")
                            << QByteArray("{un 20 {{offset \"3\"}}}");
    QTest::newRow("fields, the array removed")
        << QByteArray("{stepY \"2\"}") << QByteArray("{rn 20}");
    QTest::newRow("table") << QByteArray() << QByteArray("{un 20 {{offset \"3\"}}}");
}

void TestFieldKeys::wheelOverAPictureScrollsTheArray()
{
    QFETCH(QByteArray, matrix);
    QFETCH(QByteArray, answer);
    RuntimePeer peer(m_session.options(QStringLiteral("keys-2")));
    QPointer<View> view = StandInSession::start(peer, pictureArray(matrix), 101);
    QVERIFY(view);
    auto *array = dynamic_cast<NMatrix *>(view->nodeById(20).get());
    QVERIFY(array);
    // The picture of the second row: its own widget, or the table's cell.
    QWidget *target = nullptr;
    QPoint inside;
    if (array->isFieldMode()) {
        FWidget *own = controllerOf(view, 101);
        QVERIFY(own && own->widget());
        target = own->widget();
        QTRY_VERIFY(target->isVisible() && !target->size().isEmpty());
        inside = target->rect().center();
    } else {
        QVERIFY(array->strategy());
        target = array->strategy()->viewport();
        QTRY_VERIFY(target->isVisible());
        auto *table = qobject_cast<QAbstractItemView *>(array->widget());
        QVERIFY(table);
        inside = table->visualRect(table->model()->index(1, 0)).center();
    }
    QVERIFY(QTest::qWaitForWindowExposed(target->window()));
    const QPointer<QWidget> watched = target;
    QVERIFY(pointerTo(target->mapToGlobal(inside)));
    // Button 5: one notch of the wheel down.
    QVERIFY(xdotool({QStringLiteral("click"), QStringLiteral("5")}));
    QCOMPARE(nextEvent(peer, answer),
             QStringLiteral("{ConfigureEvent 0{{idRef \"20\"}{ offset \"3\"}}}"));
    if (answer.startsWith("{rn")) {
        QTRY_VERIFY(!view->nodeById(20));
        QTRY_VERIFY(!watched);
    } else {
        QTRY_COMPARE(array->getOffset(), 3);
    }
    QVERIFY(StandInSession::stop(peer));
}

// The current field is an Edit; the other field's text carries a mnemonic.
// The key reaches that field's widget and the client asks the runtime to
// make the field current, once.
void TestFieldKeys::mnemonicAsksForItsField_data()
{
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<QByteArray>("fieldText");
    QTest::addColumn<QByteArray>("decoration");
    QTest::addColumn<QByteArray>("keys");
    QTest::newRow("check box") << QByteArray() << QByteArray()
                               << QByteArray("{CheckBox 7 {{text \"&Accept\"}} {}}")
                               << QByteArray("alt+a");
    QTest::newRow("radio group")
        << QByteArray() << QByteArray()
        << QByteArray("{RadioGroup 7 {} {{Item 70 {{name \"r\"}{text \"&Red\"}} {}}"
                      "{Item 71 {{name \"b\"}{text \"&Blue\"}} {}}}}")
        << QByteArray("alt+b");
    // The label the form layout makes beside the field carries the mnemonic.
    QTest::newRow("form layout's label")
        << QByteArray("{StyleList 90 {} {{Style 91 {{name \"Grid\"}} {{StyleAttribute 92 "
                      "{{name \"layoutType\"}{value \"form\"}} {}}}}}}")
        << QByteArray("{text \"&City\"}") << QByteArray("{Edit 7 {{width \"10\"}} {}}")
        << QByteArray("alt+c");
}

void TestFieldKeys::mnemonicAsksForItsField()
{
    QFETCH(QByteArray, styles);
    QFETCH(QByteArray, fieldText);
    QFETCH(QByteArray, decoration);
    QFETCH(QByteArray, keys);
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{currentWindow \"1\"}"
        "{focus \"4\"}} {" +
        styles +
        "{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {}}"
        "{Form 2 {{name \"f\"}} {{Grid 3 {} {{FormField 4 {{active \"1\"}"
        "{dialogType \"Input\"}{colName \"a\"}} {{Edit 5 {{width \"10\"}} {}}}}"
        "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}" +
        fieldText + "} {" + decoration + "}}}}}}}}}}}\n";
    RuntimePeer peer(m_session.options(QStringLiteral("keys-mnemonic")));
    QPointer<View> view = StandInSession::start(peer, tree, 7);
    QVERIFY(view);
    FWidget *current = controllerOf(view, 4);
    FWidget *other = controllerOf(view, 6);
    QVERIFY(current && current->wLineEdit() && other && other->widget());
    QTRY_VERIFY(other->widget()->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(current->wLineEdit()->window()));
    QTRY_VERIFY(current->wLineEdit()->hasFocus());
    QTRY_VERIFY(!view->isProcessing());
    m_seen = peer.received().size();

    QVERIFY(key(keys.constData()));
    QCOMPARE(nextEvent(peer),
             QStringLiteral("{ConfigureEvent 0{{idRef \"6\"}{ cursor \"0\"}{ cursor2 \"0\"}}}"));
    QVERIFY(view);
    QVERIFY(!view->isFailed());
    QVERIFY(StandInSession::stop(peer));
}

MOX_ISOLATED_TEST_MAIN(TestFieldKeys, QApplication)
#include "tst_fieldkeys.moc"

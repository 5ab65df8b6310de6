// Button edits and calendar fields as cells of a screen array, against the
// runtime stand-in over loopback: what a click on a cell's button sends on
// the current row and on another row, in an input and in a display array,
// and the images the cells' buttons show.
#include "../../common/isolatedhome.h"
#include "../standinsession.h"
#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/core/view.h"
#include "view/fields/fbuttonedit.h"
#include "view/fields/fdatetimeedit.h"
#include "view/fields/fdatetimepicker.h"
#include "view/fields/formelement.h"
#include "view/tables/nmatrix.h"
#include "view/widget/wbuttonedit.h"
#include "view/widget/wdatetimeedit.h"
#include "view/widget/wdatetimepicker.h"

#include <QApplication>
#include <QImage>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray values(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "{Value " + QByteArray::number(100 + i) + " {{value \"0" +
                QByteArray::number(i + 1) + "/01/2024\"}} {}}";
    return text;
}

// A screen array 20 of three rows on window "w", the focus on the array;
// the field 30 beside it only marks the end of a message.
QByteArray tree(const QByteArray &dialogType, const QByteArray &decoration,
                const QByteArray &declarations = QByteArray())
{
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{dbDate \"DMY4/\"}"
           "{focus \"20\"}} {" +
           declarations +
           "{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {"
           "{Matrix 20 {{colName \"m\"}{varType \"DATE\"}{active \"1\"}{stepY \"2\"}"
           "{dialogType \"" +
           dialogType +
           "\"}{size \"3\"}{pageSize \"3\"}{bufferSize \"3\"}{offset \"0\"}{currentRow \"0\"}} {" +
           decoration + "{ValueList 22 {} {" + values(3) +
           "}}}}"
           "{FormField 30 {{colName \"x\"}{active \"1\"}{dialogType \"Input\"}} {{Edit 31 "
           "{{posX \"30\"}{posY \"0\"}{width \"3\"}} {}}}}"
           "}}}}}}}}}\n";
}

const QByteArray buttonEdit =
    "{ButtonEdit 21 {{posX \"0\"}{posY \"0\"}{width \"10\"}{action \"zoom\"}"
    "{actionActive \"1\"}} {}}";
const QByteArray dateEdit = "{DateEdit 21 {{posX \"0\"}{posY \"0\"}{width \"10\"}} {}}";

FWidget *cellController(View *view, int id)
{
    auto *element = view ? dynamic_cast<FormElement *>(view->nodeById(id).get()) : nullptr;
    return element ? element->controller() : nullptr;
}

} // namespace

class TestArrayButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void buttonEditIsAViewOfItsAction();
    void buttonEditClick_data();
    void buttonEditClick();
    void buttonEditAltDownOnTheCurrentRow();
    void dateEditClick_data();
    void dateEditClick();
    void sliderCellClick_data();
    void sliderCellClick();
    void cellsWithoutFrames();
    void buttonImagesOfTheCells();
    void calendarGlyphsOfTheCells();

private:
    // Waits for the next event message and answers it with the orders.
    QString nextEvent(RuntimePeer &peer, const QByteArray &answer = QByteArray());
    // Queues a marker on the field 30 and returns the message that carries
    // it: what was queued before goes with it.
    QString eventsUpToMarker(RuntimePeer &peer, View *view);

    StandInSession m_session;
    qsizetype m_seen = 0;
    int m_order = 1;
};

void TestArrayButtons::initTestCase()
{
    CFEAui::install();
}

void TestArrayButtons::init()
{
    QVERIFY(m_session.listen());
    m_seen = 0;
    m_order = 1;
}

void TestArrayButtons::cleanup()
{
    QVERIFY(m_session.close());
}

QString TestArrayButtons::nextEvent(RuntimePeer &peer, const QByteArray &answer)
{
    return nextEventMessage(peer, m_seen, m_order, answer);
}

QString TestArrayButtons::eventsUpToMarker(RuntimePeer &peer, View *view)
{
    view->controllerUI()->addConfigureEvent(view->nodeById(30), "value", QStringLiteral("end"));
    return nextEvent(peer);
}

const QString marker = QStringLiteral("{ConfigureEvent 0{{idRef \"30\"}{ value \"end\"}}}");

// The button of the current row runs the action at once; the button of
// another row first asks for that row, and the action runs once the runtime
// made it current.
void TestArrayButtons::buttonEditClick_data()
{
    QTest::addColumn<QByteArray>("dialogType");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("request");
    QTest::newRow("input array, current row") << QByteArray("InputArray") << 100 << QString();
    // The button asks with the cursor at 0, which the array already has.
    QTest::newRow("input array, other row")
        << QByteArray("InputArray") << 102
        << QStringLiteral("{ConfigureEvent 0{{idRef \"20\"}{ currentRow \"2\"}}}");
    QTest::newRow("display array, current row") << QByteArray("DisplayArray") << 100 << QString();
    QTest::newRow("display array, other row")
        << QByteArray("DisplayArray") << 102
        << QStringLiteral("{ConfigureEvent 0{{idRef \"20\"}{ currentRow \"2\"}}}");
}

void TestArrayButtons::buttonEditClick()
{
    QFETCH(QByteArray, dialogType);
    QFETCH(int, cell);
    QFETCH(QString, request);
    RuntimePeer peer(m_session.options(QStringLiteral("arraybuttons-1")));
    QPointer<View> view = StandInSession::start(peer, tree(dialogType, buttonEdit), 102);
    QVERIFY(view);
    auto *edit = qobject_cast<FButtonEdit *>(cellController(view, cell));
    QVERIFY(edit);
    QTRY_VERIFY(edit->button()->isVisible());
    QTRY_COMPARE(view->currentNode(), view->nodeById(20));
    QTRY_VERIFY(!view->isProcessing());
    QVERIFY(edit->button()->isEnabled());
    // A display array highlights its current row only.
    QCOMPARE(edit->isCurrentMarked(), dialogType == "DisplayArray" && cell == 100);
    QTest::mouseClick(edit->button(), Qt::LeftButton);
    // An action goes at once, in a message of its own.
    const QString action = QStringLiteral("{ActionEvent 0{{idRef \"21\"}}}");
    if (request.isEmpty()) {
        QCOMPARE(nextEvent(peer), action);
    } else {
        // Only the row request goes; the action waits for the answer.
        QCOMPARE(nextEvent(peer, "{un 20 {{currentRow \"2\"}}}"), request);
        QCOMPARE(nextEvent(peer), action);
    }
    // Once only: a later pass over the row runs nothing again.
    peer.send("om " + QByteArray::number(++m_order) + " {{un 20 {{currentRow \"" +
              QByteArray::number(cell - 100) + "\"}}}}\n");
    QCOMPARE(eventsUpToMarker(peer, view), marker);
    QVERIFY(StandInSession::stop(peer));
}

void TestArrayButtons::buttonEditAltDownOnTheCurrentRow()
{
    RuntimePeer peer(m_session.options(QStringLiteral("arraybuttons-2")));
    QPointer<View> view = StandInSession::start(peer, tree("InputArray", buttonEdit), 102);
    QVERIFY(view);
    auto *edit = qobject_cast<FButtonEdit *>(cellController(view, 100));
    QVERIFY(edit);
    QTRY_VERIFY(edit->buttonEdit()->editor()->isVisible());
    QTRY_VERIFY(!view->isProcessing());
    QTest::keyClick(edit->buttonEdit()->editor(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(nextEvent(peer), QStringLiteral("{ActionEvent 0{{idRef \"21\"}}}"));
    QVERIFY(StandInSession::stop(peer));
}

// The calendar button of the current row opens the pop-up without asking
// for anything; on another row it asks for the row and opens once the
// runtime made it current; a display array's cells open nothing.
void TestArrayButtons::dateEditClick_data()
{
    QTest::addColumn<QByteArray>("dialogType");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("opens");
    QTest::newRow("input array, current row")
        << QByteArray("InputArray") << 100 << QString() << true;
    QTest::newRow("input array, other row")
        << QByteArray("InputArray") << 102
        << QStringLiteral("{ConfigureEvent 0{{idRef \"20\"}{ currentRow \"2\"}"
                          "{ cursor \"10\"}{ cursor2 \"10\"}}}")
        << true;
    QTest::newRow("display array, other row")
        << QByteArray("DisplayArray") << 102
        << QStringLiteral("{ConfigureEvent 0{{idRef \"20\"}{ currentRow \"2\"}}}") << false;
}

void TestArrayButtons::dateEditClick()
{
    QFETCH(QByteArray, dialogType);
    QFETCH(int, cell);
    QFETCH(QString, request);
    QFETCH(bool, opens);
    RuntimePeer peer(m_session.options(QStringLiteral("arraybuttons-3")));
    QPointer<View> view = StandInSession::start(peer, tree(dialogType, dateEdit), 102);
    QVERIFY(view);
    auto *date = qobject_cast<FDateTimeEdit *>(cellController(view, cell));
    QVERIFY(date);
    QTRY_VERIFY(date->button()->isVisible());
    QTRY_COMPARE(view->currentNode(), view->nodeById(20));
    QTRY_VERIFY(!view->isProcessing());
    QApplication::setActiveWindow(date->widget()->window());
    QTest::mouseClick(date->button(), Qt::LeftButton);
    if (request.isEmpty()) {
        QVERIFY(date->isPopupVisible());
        QCOMPARE(eventsUpToMarker(peer, view), marker);
    } else {
        QVERIFY(!date->isPopupVisible());
        QCOMPARE(nextEvent(peer, "{un 20 {{currentRow \"2\"}}}"), request);
        QTRY_COMPARE(date->isPopupVisible(), opens);
        if (!opens)
            QCOMPARE(eventsUpToMarker(peer, view), marker);
    }
    if (opens) {
        // The calendar shows the cell's own date; Escape closes it quietly.
        QCOMPARE(date->calendar()->selectedDate(), QDate(2024, 1, cell - 99));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!date->isPopupVisible());
        QCOMPARE(date->lineEdit()->text(), QStringLiteral("0%1/01/2024").arg(cell - 99));
        QCOMPARE(eventsUpToMarker(peer, view), marker);
    }
    QVERIFY(StandInSession::stop(peer));
}

// A slider cell of another row asks for its row; a display array's slider
// never moves under the mouse.
void TestArrayButtons::sliderCellClick_data()
{
    QTest::addColumn<QByteArray>("dialogType");
    QTest::addColumn<bool>("moves");
    QTest::newRow("input array") << QByteArray("InputArray") << true;
    QTest::newRow("display array") << QByteArray("DisplayArray") << false;
}

void TestArrayButtons::sliderCellClick()
{
    QFETCH(QByteArray, dialogType);
    QFETCH(bool, moves);
    // A runtime before 2.40 enables the button of an active field by the
    // action's state alone.
    RuntimePeer::Options options = m_session.options(QStringLiteral("arraybuttons-7"));
    options.runtimeVersion = QStringLiteral("2.30");
    RuntimePeer peer(options);
    QPointer<View> view = StandInSession::start(
        peer, tree(dialogType, "{Slider 21 {{posX \"0\"}{posY \"0\"}{width \"10\"}} {}}"), 102);
    QVERIFY(view);
    FWidget *cell = cellController(view, 102);
    QVERIFY(cell);
    auto *slider = qobject_cast<QSlider *>(cell->widget());
    QVERIFY(slider);
    QTRY_VERIFY(slider->isVisible());
    QTRY_COMPARE(view->currentNode(), view->nodeById(20));
    QTRY_VERIFY(!view->isProcessing());
    QCOMPARE(slider->value(), 0);
    // The middle button sets the slider where it is pressed.
    QTest::mouseClick(slider, Qt::MiddleButton, Qt::NoModifier,
                      QPoint(slider->width() - 3, slider->height() / 2));
    // Before the runtime answers: a refused row shows the runtime's value
    // again.
    QCOMPARE(slider->value() != 0, moves);
    QCOMPARE(nextEvent(peer),
             QStringLiteral("{ConfigureEvent 0{{idRef \"20\"}{ currentRow \"2\"}}}"));
    QVERIFY(StandInSession::stop(peer));
}

// A cell of a screen array is drawn without the field's own frame: a
// button edit, a calendar field and a time picker.
void TestArrayButtons::cellsWithoutFrames()
{
    RuntimePeer peer(m_session.options(QStringLiteral("arraybuttons-4")));
    QPointer<View> view = StandInSession::start(
        peer,
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} {"
        "{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {"
        "{Matrix 20 {{colName \"m\"}{active \"1\"}{stepY \"2\"}{dialogType \"InputArray\"}"
        "{size \"1\"}{pageSize \"1\"}{bufferSize \"1\"}{offset \"0\"}{currentRow \"0\"}} {" +
            buttonEdit +
            "{ValueList 22 {} {{Value 100 {} {}}}}}}"
            "{Matrix 40 {{colName \"n\"}{active \"1\"}{stepY \"2\"}{dialogType \"InputArray\"}"
            "{size \"1\"}{pageSize \"1\"}{bufferSize \"1\"}{offset \"0\"}{currentRow \"0\"}} {"
            "{DateEdit 41 {{posX \"20\"}{posY \"0\"}{width \"10\"}} {}}"
            "{ValueList 42 {} {{Value 200 {} {}}}}}}"
            "{Matrix 50 {{colName \"t\"}{active \"1\"}{stepY \"2\"}{dialogType \"InputArray\"}"
            "{varType \"DATETIME HOUR TO SECOND\"}{size \"1\"}{pageSize \"1\"}"
            "{bufferSize \"1\"}{offset \"0\"}{currentRow \"0\"}} {"
            "{TimeEdit 51 {{posX \"60\"}{posY \"0\"}{width \"8\"}} {}}"
            "{ValueList 52 {} {{Value 300 {} {}}}}}}"
            "{FormField 30 {{colName \"x\"}{active \"1\"}{dialogType \"Input\"}} {{ButtonEdit 31 "
            "{{posX \"40\"}{posY \"0\"}{width \"3\"}} {}}}}"
            "}}}}}}}}}\n",
        200);
    QVERIFY(view);
    auto *cell = qobject_cast<FButtonEdit *>(cellController(view, 100));
    auto *dateCell = qobject_cast<FDateTimeEdit *>(cellController(view, 200));
    auto *timeCell = qobject_cast<FDateTimePicker *>(cellController(view, 300));
    auto *field = qobject_cast<FButtonEdit *>(cellController(view, 30));
    QVERIFY(cell && dateCell && timeCell && field);
    QCOMPARE(cell->buttonEdit()->frameStyle(), int(QFrame::NoFrame));
    QCOMPARE(dateCell->dateEdit()->frameStyle(), int(QFrame::NoFrame));
    QVERIFY(!timeCell->picker()->hasFrame());
    QVERIFY(field->buttonEdit()->frameStyle() != int(QFrame::NoFrame));
    QVERIFY(StandInSession::stop(peer));
}

// The ButtonEdit's image reaches the button of every cell.
void TestArrayButtons::buttonImagesOfTheCells()
{
    QTemporaryDir files;
    QVERIFY(files.isValid());
    QImage picture(24, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(files.filePath(QStringLiteral("pic.png"))));
    RuntimePeer::Options options = m_session.options(QStringLiteral("arraybuttons-5"));
    options.fileTransfer = true;
    options.filesDir = files.path();
    RuntimePeer peer(options);
    QPointer<View> view = StandInSession::start(
        peer,
        tree("InputArray", "{ButtonEdit 21 {{posX \"0\"}{posY \"0\"}{width \"10\"}"
                           "{image \"pic.png\"}} {}}"),
        102);
    QVERIFY(view);
    for (int id = 100; id <= 102; ++id) {
        auto *edit = qobject_cast<FButtonEdit *>(cellController(view, id));
        QVERIFY(edit);
        QTRY_COMPARE_WITH_TIMEOUT(edit->button()->imageName(), QStringLiteral("pic.png"), 10000);
        const QImage shown = edit->button()->icon().pixmap(QSize(24, 16)).toImage();
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::blue));
    }
    QVERIFY(StandInSession::stop(peer));
}

// Without a buttonIcon every cell's calendar button draws the calendar
// glyph of the image font the runtime declares.
void TestArrayButtons::calendarGlyphsOfTheCells()
{
    QTemporaryDir files;
    QVERIFY(files.isValid());
    QVERIFY(QFile::copy(
        QStringLiteral("/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"),
        files.filePath(QStringLiteral("fa.ttf"))));
    RuntimePeer::Options options = m_session.options(QStringLiteral("arraybuttons-6"));
    options.fileTransfer = true;
    options.filesDir = files.path();
    RuntimePeer peer(options);
    QPointer<View> view = StandInSession::start(
        peer,
        tree("InputArray", dateEdit,
             "{ImageFonts 50 {} {{ImageFont 51 {{name \"FontAwesome.ttf\"}{href \"fa.ttf\"}} "
             "{}}}}"),
        102);
    QVERIFY(view);
    for (int id = 100; id <= 102; ++id) {
        auto *date = qobject_cast<FDateTimeEdit *>(cellController(view, id));
        QVERIFY(date);
        QTRY_VERIFY_WITH_TIMEOUT(date->button()->showsGlyph(), 10000);
        QVERIFY2(date->button()->imageName().contains(QLatin1String("f073")) &&
                     !date->button()->imageName().startsWith(QLatin1String("not found")),
                 qPrintable(date->button()->imageName()));
    }
    QVERIFY(StandInSession::stop(peer));
}

// A ButtonEdit field is a view of the action it names: the action keeps no
// panel button of its own ("auto"), and the field's button follows the
// action's active state; once the field goes, the action's
// panel button comes back.
void TestArrayButtons::buttonEditIsAViewOfItsAction()
{
    // A runtime before 2.40 enables the button of an active field by the
    // action's state alone.
    RuntimePeer::Options options = m_session.options(QStringLiteral("arraybuttons-7"));
    options.runtimeVersion = QStringLiteral("2.30");
    RuntimePeer peer(options);
    QPointer<View> view = StandInSession::start(
        peer,
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 "
        "{{name \"w\"}} {{Dialog 8 {{active \"1\"}} {{Action 9 {{name \"zoom\"}"
        "{active \"1\"}} {}}}}{Form 2 {{name \"f\"}} {{Grid 3 {} {{FormField 30 "
        "{{colName \"x\"}{active \"1\"}{dialogType \"Input\"}} {{ButtonEdit 31 "
        "{{posX \"0\"}{posY \"0\"}{width \"10\"}{action \"zoom\"}} {}}}}}}}}}}}}}\n",
        31);
    QVERIFY(view);
    const NodePointer field = view->nodeById(31);
    auto *edit = qobject_cast<FButtonEdit *>(cellController(view, 30));
    QVERIFY(edit && edit->button());
    QVERIFY(view->actionManager()->actionViews().contains(field));
    QTRY_VERIFY(edit->button()->isEnabled());
    QVERIFY(!view->nodeById(9)->widget());
    peer.send("om 2 {{un 9 {{active \"0\"}}}}\n");
    QTRY_VERIFY(!edit->button()->isEnabled());
    peer.send("om 3 {{rn 30}}\n");
    QTRY_VERIFY(!view->nodeById(31));
    QVERIFY(!view->actionManager()->actionViews().contains(field));
    peer.send("om 4 {{un 9 {{active \"1\"}}}}\n");
    QTRY_VERIFY(view->nodeById(9)->widget());
    QVERIFY(StandInSession::stop(peer));
}

MOX_ISOLATED_TEST_MAIN(TestArrayButtons, QApplication)
#include "tst_arraybuttons.moc"

// Button edits, calendar dates and spin boxes against the runtime stand-in
// over loopback: the exact events the runtime receives for a button click on
// a field that is not current, a date chosen in the calendar within its
// include list, and digits typed into a spin box; the default calendar glyph
// from the image font the runtime declares; the description of a button's
// picture, kept for test automation only.
#include "../../common/isolatedhome.h"
#include "../standinsession.h"
#include "view/core/view.h"
#include "view/fields/fbuttonedit.h"
#include "view/fields/fdatetimeedit.h"
#include "view/fields/fdatetimeformats.h"
#include "view/fields/fnumericfields.h"
#include "view/fields/formelement.h"
#include "view/widget/wbuttonedit.h"
#include "view/widget/wcalendar.h"
#include "view/widget/wdatetimeedit.h"
#include "view/widget/wnumericfields.h"

#include <QApplication>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Four fields, each FormField followed by its widget node: 4/5, 6/7, 8/9 and 10/11. The focus
// starts on 4, so every other field is not current until the runtime moves it. The include list of
// field 8 joins a range and a single date, which leaves 21 to 31 January as a gap.
const QByteArray fields =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{dbDate \"DMY4/\"}"
    "{focus \"4\"}} {{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
    "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} {{Edit 5 {} {}}}}"
    "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}{value \"x\"}} "
    "{{ButtonEdit 7 {{action \"zoom\"}{actionActive \"1\"}} {}}}}"
    "{FormField 8 {{active \"1\"}{dialogType \"Input\"}{colName \"c\"}{varType \"DATE\"}"
    "{value \"20/01/2024\"}{include \"10/01/2024:20/01/2024|01/02/2024\"}} "
    "{{DateEdit 9 {} {}}}}"
    "{FormField 10 {{active \"1\"}{dialogType \"Input\"}{colName \"d\"}{value \"7\"}} "
    "{{SpinEdit 11 {{valueMin \"0\"}{valueMax \"500\"}} {}}}}"
    "}}}}}}}}}\n";

// Takes the id of the FormField, not of the widget node inside it. A null view, an unknown id or a
// node that is no FormElement all give null, which passes through the callers' qobject_cast and
// ends in their QVERIFY.
FWidget *controllerOf(View *view, int id)
{
    auto *element = view ? dynamic_cast<FormElement *>(view->nodeById(id).get()) : nullptr;
    return element ? element->controller() : nullptr;
}

// Replaces the field clock for one scope. The destructor also runs when a failing QVERIFY returns
// early, so the fixed time does not reach the next test.
struct FixedClock
{
    FixedClock()
    {
        setFieldClock([] { return QDateTime(QDate(2026, 12, 18), QTime(15, 30, 0)); });
    }
    ~FixedClock() { setFieldClock({}); }
};

} // namespace

// Qt Test runs init() and cleanup() around every test function, and around each data row. A test
// starts its own peer and view and stops the peer itself; only the session is shared. Since the
// class is declared in a .cpp file, its moc output has to be included at the end.
class TestDateSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void buttonClickWaitsForTheFocus();
    void calendarChoiceWithinIncludeList();
    void spinDigitsAndSteps();
    void defaultGlyphFromTheImageFont();
    // Qt Test finds the rows through the _data suffix, so this name must change together with the
    // test's.
    void buttonPictureDescribedForTestAutomation_data();
    void buttonPictureDescribedForTestAutomation();

private:
    StandInSession m_session;
};

void TestDateSession::initTestCase()
{
    CFEAui::install();
}

void TestDateSession::init()
{
    // A failure here makes Qt Test skip the test function, so no test runs without a listening
    // session.
    QVERIFY(m_session.listen());
}

void TestDateSession::cleanup()
{
    // Reached after a failed test too, where the early return has skipped StandInSession::stop().
    QVERIFY(m_session.close());
}

void TestDateSession::buttonClickWaitsForTheFocus()
{
    RuntimePeer peer(m_session.options(QStringLiteral("dates-1")));
    QPointer<View> view = StandInSession::start(peer, fields, 11);
    QVERIFY(view);
    // The focus must have settled on field 4 first; otherwise the click below could meet a view
    // without a current field.
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *edit = qobject_cast<FButtonEdit *>(controllerOf(view, 6));
    QVERIFY(edit);
    QCOMPARE(edit->buttonEdit()->editor()->objectName(),
             edit->buttonEdit()->objectName() + QStringLiteral("_FIELD"));
    QCOMPARE(edit->button()->objectName(),
             edit->buttonEdit()->objectName() + QStringLiteral("_BUTTON"));
    QTRY_VERIFY(edit->button()->isVisible());
    // Start-up has already produced messages, so the later checks count from here: index before is
    // the first message caused by the click.
    const qsizetype before = peer.received().size();
    QTest::mouseClick(edit->button(), Qt::LeftButton);
    // Only the focus request goes; the action waits.
    QTRY_COMPARE(peer.received().size(), before + 1);
    // The request names the FormField, 6, while the action that follows names the ButtonEdit, 7.
    // The event counter starts at 0 here and is 1 for the action.
    QCOMPARE(peer.received().at(before).data,
             QByteArray("event _om 0{}{{ConfigureEvent 0{{idRef \"6\"}{ cursor \"0\"}"
                        "{ cursor2 \"0\"}}}}\n"));
    // The button stays enabled while its action is held back.
    QVERIFY(edit->button()->isEnabled());
    // The runtime grants the focus by updating node 0. Only this releases the waiting action: the
    // current node becomes 6, then the second message arrives.
    peer.send("om 2 {{un 0 {{focus \"6\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(6));
    QTRY_COMPARE(peer.received().size(), before + 2);
    QCOMPARE(peer.received().at(before + 1).data,
             QByteArray("event _om 1{}{{ActionEvent 0{{idRef \"7\"}}}}\n"));
    // The runtime answers the action; on the current field Alt+Down then
    // runs it at once.
    peer.send("om 3 {{un 0 {{focus \"6\"}}}}\n");
    QApplication::setActiveWindow(edit->widget()->window());
    QTRY_VERIFY(edit->buttonEdit()->editor()->isVisible());
    // The key must not arrive while the view is still busy with the runtime's last answer, as the
    // action is expected to run at once.
    QTRY_VERIFY(!view->isProcessing());
    QTest::keyClick(edit->buttonEdit()->editor(), Qt::Key_Down, Qt::AltModifier);
    QTRY_COMPARE(peer.received().size(), before + 3);
    // Only the end is compared, which leaves the event number and anything sent ahead of the
    // action open.
    QVERIFY(peer.received().at(before + 2).data.endsWith("{{ActionEvent 0{{idRef \"7\"}}}}\n"));
    QVERIFY(StandInSession::stop(peer));
}

void TestDateSession::calendarChoiceWithinIncludeList()
{
    // The fixed day, 18 December 2026, lies outside the include list, so the expected 01/02/2024
    // cannot come from the clock.
    FixedClock clock;
    RuntimePeer peer(m_session.options(QStringLiteral("dates-1")));
    QPointer<View> view = StandInSession::start(peer, fields, 11);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    peer.send("om 2 {{un 0 {{focus \"8\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(8));
    auto *date = qobject_cast<FDateTimeEdit *>(controllerOf(view, 8));
    QVERIFY(date);
    QTRY_COMPARE(date->lineEdit()->text(), QStringLiteral("20/01/2024"));
    // Keyboard focus needs an active window, and the keys below go to whichever widget holds the
    // focus.
    QApplication::setActiveWindow(date->widget()->window());
    const qsizetype before = peer.received().size();
    // Alt+Down opens the calendar; Right steps over the gap to 1 February;
    // Return takes it.
    QTest::keyClick(date->lineEdit(), Qt::Key_Down, Qt::AltModifier);
    QVERIFY(date->isPopupVisible());
    // The open calendar has the focus now, so the keys go to the focus widget and not to the line
    // edit. From 20 January one step right skips the eleven excluded days and lands on 1 February.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!date->isPopupVisible());
    QCOMPARE(date->lineEdit()->text(), QStringLiteral("01/02/2024"));
    // Tab leaves the field: its value and cursor go before the key.
    QTest::keyClick(date->lineEdit(), Qt::Key_Tab);
    // Leaving the field may send more than one message; the first one has to carry the value.
    QTRY_VERIFY(peer.received().size() > before);
    QVERIFY2(peer.received().at(before).data.startsWith(
                 "event _om 0{}{{ConfigureEvent 0{{idRef \"8\"}{ value \"01/02/2024\"}"),
             peer.received().at(before).data.constData());
    QVERIFY(StandInSession::stop(peer));
}

void TestDateSession::spinDigitsAndSteps()
{
    RuntimePeer peer(m_session.options(QStringLiteral("dates-1")));
    QPointer<View> view = StandInSession::start(peer, fields, 11);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    peer.send("om 2 {{un 0 {{focus \"10\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(10));
    auto *spin = qobject_cast<FSpinEdit *>(controllerOf(view, 10));
    QVERIFY(spin);
    QTRY_COMPARE(spin->lineEdit()->text(), QStringLiteral("7"));
    QApplication::setActiveWindow(spin->widget()->window());
    // The field must really hold the focus before the key, since the count below allows for
    // exactly one further message.
    QTRY_VERIFY(spin->hasFocus());
    const qsizetype before = peer.received().size();
    // Up steps once: the change goes on its own after the loop returns.
    QTest::keyClick(spin->spinEdit(), Qt::Key_Up);
    // The value 7 plus one step gives 8, well inside the range 0 to 500. The exact count also
    // shows that no separate key event was sent by then.
    QTRY_COMPARE(peer.received().size(), before + 1);
    QVERIFY2(peer.received().at(before).data.startsWith(
                 "event _om 0{}{{ConfigureEvent 0{{idRef \"10\"}{ value \"8\"}"),
             peer.received().at(before).data.constData());
    QVERIFY(StandInSession::stop(peer));
}

// Without a buttonIcon the calendar button asks for the calendar glyph of
// "FontAwesome.ttf"; the runtime declares that image font and sends the
// font file, and the button then draws the glyph instead of its built-in
// picture.
void TestDateSession::defaultGlyphFromTheImageFont()
{
    // Declared before the peer and so destroyed after it: the directory outlives the peer that is
    // given its path.
    QTemporaryDir files;
    QVERIFY(files.isValid());
    // The test needs this font installed at this path and fails without it. The copy is named
    // fa.ttf to match the href in the tree, while the ImageFont node declares the name the button
    // asks for.
    QVERIFY(QFile::copy(
        QStringLiteral("/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"),
        files.filePath(QStringLiteral("fa.ttf"))));
    RuntimePeer::Options options = m_session.options(QStringLiteral("dates-1"));
    options.fileTransfer = true;
    options.filesDir = files.path();
    RuntimePeer peer(options);
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} "
        "{{ImageFonts 20 {} {{ImageFont 21 {{name \"FontAwesome.ttf\"}{href \"fa.ttf\"}} {}}}}"
        "{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
        "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"c\"}{varType \"DATE\"}"
        "{value \"20/01/2024\"}} {{DateEdit 5 {} {}}}}}}}}}}}}}\n";
    QPointer<View> view = StandInSession::start(peer, tree, 5);
    QVERIFY(view);
    auto *date = qobject_cast<FDateTimeEdit *>(controllerOf(view, 4));
    QVERIFY(date);
    WDateTimeEditButton *button = date->button();
    QVERIFY(button);
    // The glyph can only appear once the font file has come over, hence the longer limit of ten
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(button->showsGlyph(), 10000);
    // The code point alone is not enough, because the name of a failed lookup might contain it as
    // well.
    QVERIFY2(button->imageName().contains(QLatin1String("f073")) &&
                 !button->imageName().startsWith(QLatin1String("not found")),
             qPrintable(button->imageName()));
    QTRY_VERIFY(button->isVisible());

    // The icon is the black glyph: opaque black pixels, none of the built-in
    // picture's red, and space around the strokes.
    const QImage image = button->icon().pixmap(button->iconSize()).toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > WDateTimeEditButton::builtInPixmap().width() ||
            image.height() > WDateTimeEditButton::builtInPixmap().height());
    int black = 0;
    int clear = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Fails on the first clearly red pixel, for example red 200, green 40 at full opacity.
            QVERIFY(!(pixel.alpha() > 128 && pixel.red() > 128 && pixel.green() < 100));
            // Half-transparent pixels at the edges of the strokes count as neither black nor
            // clear.
            if (pixel.alpha() > 200 && pixel.lightness() < 60)
                ++black;
            else if (pixel.alpha() == 0)
                ++clear;
        }
    }
    // More than a tenth must be black: an image of 16 by 16 has 256 pixels, and 256 / 10 is 25, so
    // at least 26 are needed.
    QVERIFY2(black > image.width() * image.height() / 10, qPrintable(QString::number(black)));
    QVERIFY(clear > 0);
    QVERIFY(StandInSession::stop(peer));
}

void TestDateSession::buttonPictureDescribedForTestAutomation_data()
{
    QTest::addColumn<bool>("testAutomation");
    QTest::newRow("under test automation") << true;
    QTest::newRow("without test automation") << false;
}

// The picture the runtime sends for a ButtonEdit's button and the calendar
// button's buttonIcon: both buttons show it; only under test automation do
// they also keep the image factory's description of how its name was found.
void TestDateSession::buttonPictureDescribedForTestAutomation()
{
    QFETCH(bool, testAutomation);
    // The flag is static on View and is set before the view exists. The guard below resets it even
    // on an early return, so the first row's true cannot carry over to later tests.
    View::setQaFlag(testAutomation);
    const auto restore = qScopeGuard([] { View::setQaFlag(false); });
    QTemporaryDir files;
    QVERIFY(files.isValid());
    // One plain colour in a lossless format lets the centre pixel be compared exactly later on.
    QImage picture(24, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(files.filePath(QStringLiteral("pic.png"))));
    RuntimePeer::Options options = m_session.options(QStringLiteral("dates-1"));
    options.fileTransfer = true;
    options.filesDir = files.path();
    RuntimePeer peer(options);
    // The same picture takes two routes: the ButtonEdit names it in its image attribute, the
    // DateEdit gets it from the buttonIcon style attribute.
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {"
        "{StyleList 20 {} {{Style 21 {{name \"DateEdit\"}} {{StyleAttribute 22 "
        "{{name \"buttonIcon\"}{value \"pic.png\"}} {}}}}}}"
        "{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
        "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}} "
        "{{ButtonEdit 5 {{image \"pic.png\"}} {}}}}"
        "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"c\"}{varType \"DATE\"}"
        "{value \"20/01/2024\"}} {{DateEdit 7 {} {}}}}}}}}}}}}}\n";
    QPointer<View> view = StandInSession::start(peer, tree, 7);
    QVERIFY(view);
    auto *edit = qobject_cast<FButtonEdit *>(controllerOf(view, 4));
    auto *date = qobject_cast<FDateTimeEdit *>(controllerOf(view, 6));
    QVERIFY(edit && date);
    const QList<WButtonEditButton *> buttons{edit->button(), date->button()};
    for (WButtonEditButton *button : buttons) {
        // The name becoming pic.png marks the picture's arrival, so the icon and the description
        // are read only after this wait.
        QTRY_COMPARE_WITH_TIMEOUT(button->imageName(), QStringLiteral("pic.png"), 10000);
        const QImage shown = button->icon().pixmap(QSize(24, 16)).toImage();
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::blue));
        // A dynamic property that was never set reads as an invalid QVariant and so as an empty
        // string, which is what the row without test automation expects.
        const QString description = button->property("pixMapData").toString();
        if (testAutomation)
            QVERIFY2(description.contains(QLatin1String("pic.png")), qPrintable(description));
        else
            QVERIFY2(description.isEmpty(), qPrintable(description));
    }
    QVERIFY(StandInSession::stop(peer));
}

MOX_ISOLATED_TEST_MAIN(TestDateSession, QApplication)
#include "tst_datesession.moc"

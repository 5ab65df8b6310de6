// Slider, SpinEdit and ProgressBar fields and the ButtonEdit field as the
// runtime drives them: defaults and ranges, spin pictures, typed digits
// against stepping, hostile numbers, the button edit's enable rule, action
// and sizes.
#include "../../common/isolatedhome.h"
#include "exe-monitor/startup.h"
#include "fieldapp.h"
#include "view/core/auivocabulary.h"
#include "view/fields/fbuttonedit.h"
#include "view/fields/fnumericfields.h"
#include "view/fields/nslider.h"
#include "view/fields/nspinedit.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wbuttonedit.h"
#include "view/widget/wnumericfields.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QPainter>

namespace {

// Node 4 is the form field and node 5 its decoration; the tests update them by these ids, "un 4"
// for the value and "un 5" for range, step, format or action. Both attribute arguments are spliced
// in as they are, so callers must bring their own braces and quotes.
QByteArray field(const QByteArray &fieldAttributes, const QByteArray &decoration,
                 const QByteArray &decorationAttributes = QByteArray())
{
    // With {value "30"} and Slider this gives {FormField 4 {{active "1"}{colName "n"}{value "30"}}
    // {{Slider 5 {} {}}}}.
    return "{FormField 4 {{active \"1\"}{colName \"n\"}" + fieldAttributes + "} {{" + decoration +
           " 5 {" + decorationAttributes + "} {}}}}";
}

// The result is null when node 4 has no controller or one of another class, so callers check it
// with QVERIFY before using it.
template<class Controller>
Controller *controllerOf(const FieldApp &app)
{
    return qobject_cast<Controller *>(app.controller(4));
}

// Reads what the view holds for sending back as the value of node 4. Callers test isNull(): a null
// string means nothing is queued, which differs from an empty value that is queued.
QString queued(const FieldApp &app)
{
    return app.view()->controllerUI()->configureValue(app.node(4), aui::attr::value);
}

QPixmap square(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::red);
    return pixmap;
}

} // namespace

// Qt Test runs the private slots as test functions in the order they are declared. A slot ending
// in _data fills the table for the slot of the same name without the suffix, which then runs once
// per row.
class TestNumericFields : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and data row, also after a failed check. The style lookup is
    // set outside the FieldApp, so without this reset the styles of one row would still answer in
    // the next test.
    void cleanup() { setFieldStyleLookup({}); }
    void spinPictures_data();
    void spinPictures();
    void numbers_data();
    void numbers();
    void sliderDefaults();
    void progressBarClampsAndRange();
    void progressBarPercentage_data();
    void progressBarPercentage();
    void spinEmptyAndStepping();
    void spinTypedDigitsTouchTheDialog();
    void spinRemovedWithChangePending();
    void spinHostileValues();
    void spinEditAccessible();
    void buttonEditEnableRule_data();
    void buttonEditEnableRule();
    void buttonEditRunsItsAction();
    void buttonEditButtonSizes_data();
    void buttonEditButtonSizes();
};

void TestNumericFields::spinPictures_data()
{
    // The column names and types must match the QFETCH lines in spinPictures() exactly, or the
    // fetch fails at run time.
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    // An & position is padded with a zero and a "-" position is blank for a positive number, so 42
    // in four places reads " 0042".
    QTest::newRow("zeros positive") << "-&&&&" << 42 << " 0042";
    QTest::newRow("zeros negative") << "-&&&&" << -42 << "-0042";
    // A # position without a digit becomes a space: 1234 in five places leaves the first one
    // blank, and "+" shows the sign.
    QTest::newRow("thousands") << "+##,###" << 1234 << "+ 1,234";
    // Zero still shows one digit in the last place, and the comma stays even with no digit to its
    // left.
    QTest::newRow("thousands zero") << "+##,###" << 0 << "+  ,  0";
    // With no place for the sign, a negative number comes out as plain decimal, without padding to
    // the three positions.
    QTest::newRow("negative without sign") << "###" << -5 << "-5";
    // Digits fill the places from the right and skip other characters: 307 becomes 0307 around the
    // slash.
    QTest::newRow("date-like") << "&&/&&" << 307 << "03/07";
    QTest::newRow("digit left of sign") << "###-" << 5 << "5";
    // No digit is dropped when the picture is too short: 123 in two places is written whole.
    QTest::newRow("too many digits") << "##" << 123 << "123";
    QTest::newRow("two signs") << "+-##" << 1 << "1";
    QTest::newRow("no positions") << "abc" << 7 << "7";
    QTest::newRow("empty") << "" << 7 << "7";
}

void TestNumericFields::spinPictures()
{
    QFETCH(QString, format);
    QFETCH(int, value);
    QFETCH(QString, text);
    // Called directly, with no field or widget behind it, so a wrong picture shows here apart from
    // any fault in the spin box.
    QCOMPARE(spinPictureText(format, value), text);
}

void TestNumericFields::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "42" << 42;
    QTest::newRow("negative") << "-7" << -7;
    QTest::newRow("letters") << "abc" << 0;
    // The whole text has to be a number; the leading 12 is not salvaged.
    QTest::newRow("trailing letters") << "12abc" << 0;
    // Numbers too large for an int stop at its limit, unlike text that is no number, which gives
    // 0.
    QTest::newRow("beyond int") << "99999999999" << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so a plain negated literal
    // would have a wider type than the column.
    QTest::newRow("below int") << "-99999999999" << -2147483647 - 1;
    QTest::newRow("empty") << "" << 0;
}

void TestNumericFields::numbers()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(numericFieldValue(text), value);
}

void TestNumericFields::sliderDefaults()
{
    // Node 5 carries no attributes here, so the range and step checked next are the defaults.
    FieldApp app(field("{value \"30\"}", "Slider"));
    auto *slider = controllerOf<FSlider>(app);
    QVERIFY(slider);
    WSlider *widget = slider->slider();
    QCOMPARE(widget->minimum(), 0);
    QCOMPARE(widget->maximum(), 100);
    QCOMPARE(widget->singleStep(), 1);
    QCOMPARE(widget->orientation(), Qt::Horizontal);
    QString min;
    // The default is also readable as an attribute of the node, though the text sent never named
    // it.
    app.node(5)->getAttribute(min, aui::attr::valueMin);
    QCOMPARE(min, QStringLiteral("0"));
    app.order("{un 5 {{valueMin \"10\"}{step \"5\"}}}");
    QCOMPARE(widget->minimum(), 10);
    // The step attribute sets the page step.
    QCOMPARE(widget->pageStep(), 5);
    // valueMin above valueMax: the slider holds one of them, nothing breaks.
    app.order("{un 5 {{valueMin \"200\"}}}");
    QVERIFY(widget->minimum() <= widget->maximum());
}

void TestNumericFields::progressBarClampsAndRange()
{
    FieldApp app(field("{value \"150\"}", "ProgressBar"));
    auto *bar = controllerOf<FProgressBar>(app);
    QVERIFY(bar);
    WProgressBar *widget = bar->progressBar();
    QCOMPARE(widget->maximum(), 100);
    // Waits instead of comparing at once, since the bar may take a value only when the event loop
    // runs. 150 is cut to the default maximum of 100.
    QTRY_COMPARE(widget->value(), 100);
    app.order("{un 4 {{value \"-5\"}}}");
    QTRY_COMPARE(widget->value(), 0);
    // A value ahead of its range in one batch shows once the batch ends.
    app.order("{un 4 {{value \"150\"}}} {un 5 {{valueMax \"200\"}}}");
    // If 150 were cut against the old maximum of 100 on arrival, the bar would stay at 100 after
    // the range grew.
    QTRY_COMPARE(widget->value(), 150);
    app.order("{un 5 {{valueMin \"10\"}{valueMax \"60\"}}} {un 4 {{value \"35\"}}}");
    // Both properties count from the minimum: 60 - 10 = 50 steps in all, and 35 - 10 = 25 done.
    QTRY_COMPARE(widget->property("totalSteps").toInt(), 50);
    QCOMPARE(widget->property("progress").toInt(), 25);
    app.order("{un 5 {{valueMin \"90\"}{valueMax \"20\"}}}");
    QVERIFY(widget->minimum() <= widget->maximum());
    // The copy gives the field's value, 35, even though the reversed range of 90 and 20 was just
    // set and 35 lies below that minimum.
    bar->copyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("35"));
}

void TestNumericFields::progressBarPercentage_data()
{
    // "style" is what the style lookup answers for percentageVisible; the three flags are the
    // properties expected on the bar.
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<bool>("follows");
    QTest::newRow("center") << "center" << true << true << false;
    QTest::newRow("no") << "no" << false << false << false;
    QTest::newRow("unset") << "" << false << false << false;
    // The percentage is shown, but its place is left to the widget style, so it is not marked as
    // centred.
    QTest::newRow("system") << "system" << true << false << true;
}

void TestNumericFields::progressBarPercentage()
{
    QFETCH(QString, style);
    QFETCH(bool, visible);
    QFETCH(bool, centred);
    QFETCH(bool, follows);
    // Installed before the FieldApp so that the style is known when the field is built. The lambda
    // copies the string because the lookup stays installed until cleanup(), after this function's
    // locals are gone. Other attributes get a null string.
    setFieldStyleLookup([style](int attribute, const char *, const QString &, int) {
        return attribute == StyleAttribute::percentageVisible ? style : QString();
    });
    FieldApp app(field("{value \"50\"}", "ProgressBar"));
    auto *bar = controllerOf<FProgressBar>(app);
    QVERIFY(bar);
    QCOMPARE(bar->progressBar()->property("percentageVisible").toBool(), visible);
    QCOMPARE(bar->progressBar()->property("centerIndicator").toBool(), centred);
    QCOMPARE(bar->progressBar()->property("indicatorFollowsStyle").toBool(), follows);
}

void TestNumericFields::spinEmptyAndStepping()
{
    // The view starts with focus on node 4, and viewReadyForKeys() has to succeed before any key
    // is sent.
    FieldApp app(field("{value \"\"}{dialogType \"Input\"}", "SpinEdit"), "{focus \"4\"}");
    QVERIFY(viewReadyForKeys(app.view()));
    auto *spin = controllerOf<FSpinEdit>(app);
    QVERIFY(spin);
    // An empty value shows as an empty box, not as 0.
    QCOMPARE(spin->lineEdit()->text(), QString());
    QCOMPARE(spin->lineEdit()->objectName(), spin->widget()->objectName() + "_FIELD");
    // Visiting sends the empty value back: the queue drops it.
    spin->askForValueValidation(false);
    QVERIFY(queued(app).isNull());
    // Up from an empty box is reported even when the value stays.
    spin->setFocus();
    QTest::keyClick(spin->lineEdit(), Qt::Key_Up);
    // Checked before the event loop turns again: the change is noted at once and reported later.
    QVERIFY(spin->isChangePending());
    // Queued, or already sent: the queue's own flush timer may come in the
    // same round of events as the change.
    QTRY_VERIFY(!queued(app).isNull() || app.sentTexts().join(QString()).contains(QStringLiteral(
                                             "{ConfigureEvent 0{{idRef \"4\"}{ value \"1\"}")));
    // The flag must be down once the report has gone out, or the same change would still count as
    // unsent.
    QVERIFY(!spin->isChangePending());
}

// The field goes while its change report waits for the loop: the report
// never comes and nothing breaks.
void TestNumericFields::spinRemovedWithChangePending()
{
    FieldApp app(field("{value \"5\"}{dialogType \"Input\"}", "SpinEdit"), "{focus \"4\"}");
    QVERIFY(viewReadyForKeys(app.view()));
    // A QPointer becomes null by itself when the object is destroyed, which the removal of the
    // node below may cause.
    QPointer<FSpinEdit> spin = controllerOf<FSpinEdit>(app);
    QVERIFY(spin);
    spin->setFocus();
    // Leaves a change waiting. No events may be processed between this and the removal, or the
    // report could go out first.
    QTest::keyClick(spin->spinEdit(), Qt::Key_Up);
    QVERIFY(spin->isChangePending());
    app.order("{rn 4}");
    QVERIFY(!app.node(4));
    // The first round delivers what is already waiting, the second what that round may have posted
    // in turn.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(!app.sentTexts().join(QString()).contains(QLatin1String("idRef \"4\"")));
    // Still served.
    app.order("{un 0 {{focus \"0\"}}}");
    QVERIFY(app.view());
}

void TestNumericFields::spinTypedDigitsTouchTheDialog()
{
    FieldApp app(field("{value \"5\"}{dialogType \"Input\"}", "SpinEdit",
                       "{valueMin \"0\"}{valueMax \"999\"}"),
                 "{focus \"4\"}", "UTF-8",
                 "{Action 9 {{name \"dialogtouched\"}{active \"1\"}} {}}");
    QVERIFY(viewReadyForKeys(app.view()));
    auto *spin = controllerOf<FSpinEdit>(app);
    QVERIFY(spin);
    spin->setFocus();
    // Drops what was sent during start-up, so the checks below see just the messages caused by the
    // keys.
    app.session.sent.clear();
    // Up changes the value without touching the dialog.
    QTest::keyClick(spin->spinEdit(), Qt::Key_Up);
    QCOMPARE(spin->spinEdit()->value(), 6);
    QVERIFY(!app.sentTexts().join(QString()).contains("idRef \"9\""));
    // A typed digit touches it.
    QTest::keyClick(spin->spinEdit(), Qt::Key_End);
    // End puts the cursor behind the 6 and clears any selection, so the 3 is appended and the
    // value becomes 63, well inside the range of 0 to 999.
    QTest::keyClick(spin->spinEdit(), Qt::Key_3);
    QCOMPARE(spin->spinEdit()->value(), 63);
    QTRY_VERIFY(app.sentTexts().join(QString()).contains("{ActionEvent 0{{idRef \"9\"}}}"));
}

// The application's accessibility factory gives spin boxes, ours and plain
// ones, an interface that reads the value in decimal and nothing while
// hidden.
void TestNumericFields::spinEditAccessible()
{
    installAccessibleFactory();
    FieldApp app(field("{value \"42\"}{dialogType \"Input\"}", "SpinEdit", "{format \"+##,###\"}"));
    auto *spin = controllerOf<FSpinEdit>(app);
    QVERIFY(spin);
    WSpinEdit *box = spin->spinEdit();
    // Test scripts know it by the toolkit's class.
    QCOMPARE(box->metaObject()->className(), "QSpinBox");
    // The interface reads nothing from a hidden box, so the window must be on screen before the
    // texts are compared.
    box->window()->show();
    QTRY_VERIFY(box->isVisible());
    QTRY_COMPARE(box->value(), 42);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    // The cast tells the application's own interface from the toolkit's, which would also report
    // the spin box role.
    QVERIFY(dynamic_cast<AccessibleSpinEdit *>(accessible));
    QCOMPARE(accessible->role(), QAccessible::SpinBox);
    // The value in decimal, not the picture's text.
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("42"));
    box->setAccessibleName(QStringLiteral("Count"));
    box->setAccessibleDescription(QStringLiteral("How many"));
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Count"));
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("How many"));
    QCOMPARE(accessible->text(QAccessible::Help), QString());
    app.order("{un 4 {{value \"-7\"}}}");
    // The same interface pointer is kept across the update, so the text has to be read from the
    // box at each call, not stored.
    QTRY_COMPARE(accessible->text(QAccessible::Value), QStringLiteral("-7"));
    box->hide();
    // Name and value were both set above; hiding alone makes them read as empty.
    QCOMPARE(accessible->text(QAccessible::Name), QString());
    QCOMPARE(accessible->text(QAccessible::Value), QString());

    QSpinBox plain;
    // 3 lies within the default range of QSpinBox, 0 to 99, so it is not cut.
    plain.setValue(3);
    plain.show();
    QAccessibleInterface *plainAccessible = QAccessible::queryAccessibleInterface(&plain);
    QVERIFY(dynamic_cast<AccessibleSpinEdit *>(plainAccessible));
    QCOMPARE(plainAccessible->text(QAccessible::Value), QStringLiteral("3"));
    // Sliders keep the toolkit's own interface.
    QVERIFY(!accessibleFactory(QStringLiteral("QSlider"), &plain));
}

void TestNumericFields::spinHostileValues()
{
    FieldApp app(field("{value \"abc\"}", "SpinEdit", "{format \"+##,###\"}"));
    auto *spin = controllerOf<FSpinEdit>(app);
    QVERIFY(spin);
    // The text "abc" is no number and counts as 0, as in the "letters" row of numbers_data().
    QCOMPARE(spin->spinEdit()->value(), 0);
    // The runtime's own text goes back while the user did not edit.
    spin->askForValueValidation(false);
    // Sending "0" in place of "abc" would look like a user's change and be queued.
    QVERIFY(queued(app).isNull());
    app.order("{un 4 {{value \"99999999999\"}}}");
    // The box has a limit of its own, 100000000, below the int limit that numericFieldValue()
    // gives for this text.
    QCOMPARE(spin->spinEdit()->value(), 100000000);
    // Nine digits do not fit the five places of the picture, so the plain number is shown, without
    // the "+".
    QCOMPARE(spin->lineEdit()->text(), QStringLiteral("100000000"));
    app.order("{un 4 {{value \"-1234\"}}}");
    // The "+" place shows a minus for a negative number, and the unused first digit place stays
    // blank.
    QCOMPARE(spin->lineEdit()->text(), QStringLiteral("- 1,234"));
}

void TestNumericFields::buttonEditEnableRule_data()
{
    // "attributes" goes to the decoration, node 5, while "actionActive" is the active state of the
    // action itself, node 9. Either can disable the button.
    QTest::addColumn<double>("version");
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QByteArray>("actionActive");
    QTest::addColumn<bool>("enabled");
    // At version 2.3 the decoration's actionActive has no effect; the next row has the same input
    // at 2.4 and expects the button disabled.
    QTest::newRow("2.3 actionActive 0")
        << 2.3 << QByteArray("{actionActive \"0\"}") << QByteArray("1") << true;
    QTest::newRow("2.4 actionActive 0")
        << 2.4 << QByteArray("{actionActive \"0\"}") << QByteArray("1") << false;
    QTest::newRow("2.4 actionActive 1")
        << 2.4 << QByteArray("{actionActive \"1\"}") << QByteArray("1") << true;
    // The field's _Active follows the action it names.
    QTest::newRow("2.3 action inactive") << 2.3 << QByteArray() << QByteArray("0") << false;
}

void TestNumericFields::buttonEditEnableRule()
{
    QFETCH(double, version);
    QFETCH(QByteArray, attributes);
    QFETCH(QByteArray, actionActive);
    QFETCH(bool, enabled);
    // The field is a view of the action it names.
    FieldApp app(field(QByteArray(), "ButtonEdit", "{action \"zoom\"}"), QByteArray(), "UTF-8",
                 "{Dialog 8 {{active \"1\"}} {{Action 9 {{name \"zoom\"}{active \"" + actionActive +
                     "\"}} {}}}}");
    // Has to come before the update of node 5, so that actionActive is judged under the version of
    // the row.
    app.view()->setRuntimeVersion(QString::number(version), version);
    auto *edit = controllerOf<FButtonEdit>(app);
    QVERIFY(edit);
    app.order("{un 5 {" + attributes + "}}");
    QCOMPARE(edit->button()->isEnabled(), enabled);
}

void TestNumericFields::buttonEditRunsItsAction()
{
    FieldApp app(field(QByteArray(), "ButtonEdit", "{action \"zoom\"}{comment \"field tip\"}"),
                 "{focus \"4\"}", "UTF-8",
                 "{Dialog 8 {{active \"1\"}} {{Action 9 {{name \"zoom\"}{active \"1\"}"
                 "{comment \"Zoom\"}} {}}}}");
    auto *edit = controllerOf<FButtonEdit>(app);
    QVERIFY(edit);
    // The field's own comment stays on the editor; the button takes the
    // action's.
    QCOMPARE(edit->lineEdit()->toolTip(), QStringLiteral("field tip"));
    QCOMPARE(edit->button()->toolTip(), QStringLiteral("Zoom"));
    app.session.sent.clear();
    // Down without Alt must not run the action; Alt+Down, tried next, is the key that does.
    QTest::keyClick(edit->lineEdit(), Qt::Key_Down);
    QVERIFY(!app.sentTexts().join(QString()).contains("ActionEvent"));
    QTest::keyClick(edit->lineEdit(), Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(app.sentTexts().join(QString()).contains("{ActionEvent 0{{idRef \"9\"}}}"));
    // An action naming nothing does nothing.
    app.order("{un 5 {{action \"nowhere\"}}}");
    // Cleared again because the event for node 9 from Alt+Down is still in the list and would fail
    // the last check.
    app.session.sent.clear();
    edit->clicked();
    // Gives a message that waits for the event loop the chance to go out; without this the check
    // could pass too early.
    QCoreApplication::processEvents();
    QVERIFY(!app.sentTexts().join(QString()).contains("ActionEvent"));
}

void TestNumericFields::buttonEditButtonSizes_data()
{
    // An imageSide of 0 means that no picture is set and the icon is not compared.
    QTest::addColumn<QString>("scale");
    QTest::addColumn<int>("imageSide");
    QTest::addColumn<QSize>("iconSize");
    QTest::newRow("no icon") << "" << 0 << QSize();
    // QSize(-1, -1) marks a size that depends on the field's height, so the test checks bounds
    // instead. A default QSize() has the same value, but its row returns before the marker is
    // looked at.
    QTest::newRow("scaled to the field") << "yes" << 64 << QSize(-1, -1);
    // A picture that already fits is not enlarged.
    QTest::newRow("fits unscaled") << "yes" << 16 << QSize(16, 16);
    QTest::newRow("fixed side") << "24px" << 64 << QSize(24, 24);
    // Without scaling the picture keeps its 40 pixels, whatever the height of the field.
    QTest::newRow("kept") << "no" << 40 << QSize(40, 40);
}

void TestNumericFields::buttonEditButtonSizes()
{
    QFETCH(QString, scale);
    QFETCH(int, imageSide);
    QFETCH(QSize, iconSize);
    // Answers for scaleIcon alone and is set before the field exists; cleanup() takes it away
    // after the row.
    setFieldStyleLookup([scale](int attribute, const char *, const QString &, int) {
        return attribute == StyleAttribute::scaleIcon ? scale : QString();
    });
    FieldApp app(field(QByteArray(), "ButtonEdit", "{action \"zoom\"}"));
    auto *edit = controllerOf<FButtonEdit>(app);
    QVERIFY(edit);
    WButtonEditButton *button = edit->button();
    const QSize hint = button->sizeHint();
    // Even without a picture the button must ask for at least 16 by 16.
    QVERIFY(hint.width() >= 16 && hint.height() >= 16);
    if (imageSide == 0)
        return;
    edit->setButtonPixmap(square(imageSide), QStringLiteral("img"), true);
    if (iconSize == QSize(-1, -1)) {
        const int fieldHeight = edit->widget()->sizeHint().height();
        // The 64 pixel picture must really have shrunk; the next check bounds how large it may
        // remain.
        QVERIFY(button->iconSize().height() < imageSide);
        // The icon may be as high as the field, but a field lower than 16 still allows an icon of
        // 16.
        QVERIFY(button->iconSize().height() <= qMax(fieldHeight, 16));
    } else {
        QCOMPARE(button->iconSize(), iconSize);
    }
}

// The fields create widgets, so the tests need a QApplication; a QGuiApplication would not do.
MOX_ISOLATED_TEST_MAIN(TestNumericFields, QApplication)
#include "tst_numericfields.moc"

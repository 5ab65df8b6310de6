// The seven "Rip" field kinds through the real receiving path: what each
// makes of its packed config (labels in braces, empty words, bad configs),
// the "!" and "*" values, the combo box's extra item, the radio buttons in
// a Construct dialog, and the check-box and picture cells of a table that
// have no widget of their own.
#include "../../common/isolatedhome.h"
#include "fieldapp.h"
#include "view/core/auivocabulary.h"
#include "view/core/debugtools.h"
#include "view/fields/fripbmp.h"
#include "view/fields/fripbutton.h"
#include "view/fields/fripcheck.h"
#include "view/fields/fripcombo.h"
#include "view/fields/fripfield_bmp.h"
#include "view/fields/friplabel.h"
#include "view/fields/fripradio.h"
#include "view/tables/tableprivate.h"
#include "view/widget/wbuttongroup.h"
#include "view/widget/wcheckbox.h"
#include "view/widget/wcombobox.h"
#include "view/widget/wlabel.h"
#include "view/widget/wpushbutton.h"
#include "view/widget/wtablemodel.h"
#include "view/widget/wtoolbutton.h"
#include "viewstrategy.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

namespace {

// Records what a debug click opens.
class RecordingDebugTools : public DebugTools
{
public:
    void showModelTreeViewer(View *, int nodeId) override
    {
        calls.append(QStringLiteral("tree:%1").arg(nodeId));
    }
    void showWidgetTreeView(View *, QWidget *) override { calls.append(QStringLiteral("widgets")); }
    QStringList calls;
};

// A field 4 with the decoration 5 of the kind; the field is current.
QByteArray ripField(const QByteArray &kind, const QByteArray &decorationAttributes,
                    const QByteArray &fieldAttributes)
{
    return "{FormField 4 {{active \"1\"}{colName \"a\"}" + fieldAttributes + "} {{" + kind +
           " 5 {" + decorationAttributes + "} {}}}}";
}

QByteArray config(const QByteArray &text)
{
    return "{config \"" + text + "\"}";
}

QByteArray valueOf(const QByteArray &text)
{
    return "{value \"" + text + "\"}";
}

template<class T>
T *ripOf(FieldApp &app)
{
    return qobject_cast<T *>(app.controller(4));
}

QStringList itemsOf(QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

class TestRipFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false); }
    void picturesWithoutOwnSettersArePlain_data();
    void picturesWithoutOwnSettersArePlain();
    void buttonConfig_data();
    void buttonConfig();
    void checkConfig_data();
    void checkConfig();
    void comboInclude_data();
    void comboInclude();
    void comboExtraItemComesAndGoes();
    void comboListTakesTheDebugClick_data();
    void comboListTakesTheDebugClick();
    void fieldBmpConfig_data();
    void fieldBmpConfig();
    void radioConfig_data();
    void radioConfig();
    void radioValues();
    void radioKeys();
    void labelJustify_data();
    void labelJustify();
    void bmpConfig();
    void pushButtonRecordAndEndedViewMenu();
    void cellsWithoutWidget();
    void pictureCellTakesTheImage();

private:
    IsolatedHome m_home;
};

void TestRipFields::buttonConfig_data()
{
    QTest::addColumn<QByteArray>("decoration");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("no config") << QByteArray() << QByteArray("") << "dummy" << true;
    QTest::newRow("empty config") << config("") << QByteArray("") << "dummy" << true;
    QTest::newRow("config while value empty") << config("Save") << QByteArray("") << "Save" << true;
    QTest::newRow("value wins") << config("Save") << QByteArray("Store") << "Store" << true;
    QTest::newRow("star disables") << config("Save") << QByteArray("*") << "Save" << false;
    QTest::newRow("bang enables") << config("Save") << QByteArray("!") << "Save" << true;
    QTest::newRow("two bangs are text") << config("Save") << QByteArray("!!") << "!!" << true;
    QTest::newRow("only blanks") << config("   ") << QByteArray("") << "   " << true;
    QTest::newRow("unclosed brace") << config("{Save") << QByteArray("") << "{Save" << true;
}

void TestRipFields::buttonConfig()
{
    QFETCH(QByteArray, decoration);
    QFETCH(QByteArray, value);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    // Not current: taking the focus enables a field's widget.
    FieldApp app(ripField("RipBUTTON", decoration, valueOf(value)));
    auto *rip = ripOf<FRipBUTTON>(app);
    QVERIFY(rip);
    QTRY_COMPARE(rip->button()->text(), text);
    QCOMPARE(rip->button()->isEnabled(), enabled);
    QCOMPARE(rip->button()->objectName(), app.node(4)->qaObjectName());
    QCOMPARE(rip->button()->focusPolicy(), Qt::NoFocus);
}

// The push button logs its accessible texts once it is made; its context
// menu on a View that has ended only leaves a trace.
void TestRipFields::pushButtonRecordAndEndedViewMenu()
{
    FieldApp app(
        ripField("RipBUTTON", config("Save") + "{tag \"t1\"}{comment \"Keep it\"}", valueOf("1")));
    auto *rip = ripOf<FRipBUTTON>(app);
    QVERIFY(rip);
    WPushButton *button = rip->button();
    QStringList records;
    for (const LogMessage &record : std::as_const(app.host.records))
        if (record.type == LogMessage::Accessibility && record.id == QLatin1String("-1") &&
            record.text.contains("wpushbutton.cpp:"))
            records << record.text;
    QCOMPARE(records.size(), 1);
    QVERIFY2(records.first().endsWith(" - " + button->objectName() +
                                      " - accessibleName: 't1' - accessibleDescription: 'Keep it'"),
             qPrintable(records.first()));

    struct TracingHost : RecordingHost
    {
        void traceId(const QString &text, const char *function, const char *, int, int id) override
        {
            traces << QStringLiteral("%1 %2 %3").arg(text, QLatin1String(function)).arg(id);
        }
        QStringList traces;
    } host;
    app.view()->setEnded(true);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(3, 3));
    QCoreApplication::sendEvent(button, &event);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(host.traces, QStringList{QStringLiteral(
                              "execPopupMenuS: view deleted or ended contextMenuEvent -2")});
    app.view()->setEnded(false);
}

void TestRipFields::checkConfig_data()
{
    QTest::addColumn<QByteArray>("configText");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("checked");
    QTest::newRow("braced label") << QByteArray("Y N {Send mail}") << QByteArray("Y") << "Send mail"
                                  << true;
    QTest::newRow("exact comparison")
        << QByteArray("Y N {Send mail}") << QByteArray("y") << "Send mail" << false;
    QTest::newRow("off value") << QByteArray("Y N plain words here") << QByteArray("N")
                               << "plain words here" << false;
    QTest::newRow("double blank") << QByteArray("Y  x") << QByteArray("") << "x" << false;
    QTest::newRow("empty") << QByteArray("") << QByteArray("") << "" << true;
    QTest::newRow("one word") << QByteArray("Y") << QByteArray("Y") << "" << true;
    QTest::newRow("only blanks") << QByteArray("    ") << QByteArray("x") << "  " << false;
    QTest::newRow("unclosed brace") << QByteArray("Y N {Send") << QByteArray("Y") << "Sen" << true;
}

void TestRipFields::checkConfig()
{
    QFETCH(QByteArray, configText);
    QFETCH(QByteArray, value);
    QFETCH(QString, label);
    QFETCH(bool, checked);
    FieldApp app(ripField("RipCHECK", config(configText), valueOf(value)), "{focus \"4\"}");
    auto *rip = ripOf<FRipCHECK>(app);
    QVERIFY(rip);
    WCheckBox *box = rip->checkBox();
    QCOMPARE(box->text(), label);
    QTRY_COMPARE(box->isChecked(), checked);
    QCOMPARE(FRipCHECK::labelOf(QString::fromLatin1(configText)), label);

    app.order("{un 4 {{value \"*\"}}}");
    QVERIFY(!box->isEnabled());
    QCOMPARE(box->isChecked(), checked);
    app.order("{un 4 {{value \"!\"}}}");
    QVERIFY(box->isEnabled());
    QCOMPARE(box->isChecked(), checked);
}

void TestRipFields::comboInclude_data()
{
    QTest::addColumn<QByteArray>("include");
    QTest::addColumn<QByteArray>("dialogType");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("current");
    QTest::newRow("empty last item") << QByteArray("a|b|") << QByteArray("Input") << QByteArray("b")
                                     << QStringList{"a", "b", ""} << "b";
    QTest::newRow("construct adds an empty item")
        << QByteArray("a|b|") << QByteArray("Construct") << QByteArray("a")
        << QStringList{"a", "b", "", ""} << "a";
    QTest::newRow("value outside the list") << QByteArray("a|b") << QByteArray("Input")
                                            << QByteArray("c") << QStringList{"a", "b", "c"} << "c";
    QTest::newRow("case counts") << QByteArray("a|b") << QByteArray("Input") << QByteArray("A")
                                 << QStringList{"a", "b", "A"} << "A";
    QTest::newRow("only bars") << QByteArray("|||") << QByteArray("Input") << QByteArray("")
                               << QStringList{"", "", "", ""} << "";
    QTest::newRow("empty include")
        << QByteArray("") << QByteArray("Input") << QByteArray("") << QStringList{""} << "";
}

void TestRipFields::comboInclude()
{
    QFETCH(QByteArray, include);
    QFETCH(QByteArray, dialogType);
    QFETCH(QByteArray, value);
    QFETCH(QStringList, items);
    QFETCH(QString, current);
    FieldApp app(ripField("RipCOMBO", QByteArray(),
                          "{include \"" + include + "\"}{dialogType \"" + dialogType + "\"}" +
                              valueOf(value)),
                 "{focus \"4\"}");
    auto *rip = ripOf<FRipCOMBO>(app);
    QVERIFY(rip);
    QTRY_COMPARE(itemsOf(rip->combo()), items);
    QCOMPARE(rip->combo()->currentText(), current);
}

// The extra item stays while the value is in the list, gives way to the next
// value outside it and to a new list, and is never offered in the popup.
void TestRipFields::comboExtraItemComesAndGoes()
{
    FieldApp app(ripField("RipCOMBO", QByteArray(),
                          "{include \"a|b\"}{dialogType \"Input\"}" + valueOf("c")),
                 "{focus \"4\"}");
    auto *rip = ripOf<FRipCOMBO>(app);
    QVERIFY(rip);
    WComboBox *box = rip->combo();
    QTRY_COMPARE(itemsOf(box), (QStringList{"a", "b", "c"}));
    QVERIFY(rip->hasExtraItem());
    app.order("{un 4 {{value \"a\"}}}");
    QCOMPARE(box->currentText(), QStringLiteral("a"));
    QCOMPARE(itemsOf(box), (QStringList{"a", "b", "c"}));
    app.order("{un 4 {{value \"d\"}}}");
    QCOMPARE(itemsOf(box), (QStringList{"a", "b", "d"}));
    QCOMPARE(box->currentText(), QStringLiteral("d"));
    // A new list: the saved value comes back as the only extra item.
    app.order("{un 4 {{include \"x|y\"}}}");
    QCOMPARE(itemsOf(box), (QStringList{"x", "y", "d"}));
    QCOMPARE(box->currentText(), QStringLiteral("d"));
    // The popup offers the list only.
    app.order("{un 4 {{value \"e\"}}}");
    QCOMPARE(itemsOf(box), (QStringList{"x", "y", "e"}));
    box->showPopup();
    QVERIFY(!rip->hasExtraItem());
    QCOMPARE(itemsOf(box), (QStringList{"x", "y"}));
    box->hidePopup();
    app.order("{un 4 {{value \"*\"}}}");
    QVERIFY(!box->isEnabled());
    QCOMPARE(itemsOf(box), (QStringList{"x", "y"}));
    // A Construct dialog adds the empty choice at once.
    app.order("{un 4 {{dialogType \"Construct\"}}}");
    QCOMPARE(itemsOf(box).mid(0, 3), (QStringList{"x", "y", ""}));
}

// The list of a combo box is watched by its field as the box is: Control
// with the right button on it opens the debug tree at the field, for the
// plain and the Rip kind alike.
void TestRipFields::comboListTakesTheDebugClick_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("ComboBox") << QByteArray("ComboBox");
    QTest::newRow("RipCOMBO") << QByteArray("RipCOMBO");
}

void TestRipFields::comboListTakesTheDebugClick()
{
    QFETCH(QByteArray, kind);
    FieldApp app(ripField(kind, QByteArray(), "{include \"a|b\"}{dialogType \"Input\"}"),
                 "{focus \"4\"}");
    FWidget *own = app.controller(4);
    auto *box = own ? qobject_cast<QComboBox *>(own->widget()) : nullptr;
    QVERIFY(box && box->view());
    RecordingDebugTools tools;
    DebugTools::install(&tools);
    // The whole gesture: the menu that follows the press goes with it.
    QWidget *list = box->view();
    const QPointF global = list->mapToGlobal(QPointF(0, 0));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), global, Qt::RightButton,
                      Qt::RightButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(list, &press);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(0, 0), global.toPoint(),
                           Qt::ControlModifier);
    QCoreApplication::sendEvent(list, &menu);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), global, Qt::RightButton,
                        Qt::NoButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(list, &release);
    DebugTools::install(nullptr);
    QCOMPARE(tools.calls, QStringList{QStringLiteral("tree:4")});
}

void TestRipFields::fieldBmpConfig_data()
{
    QTest::addColumn<QByteArray>("configText");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("image");
    // No runtime answers the picture's request: it shows as not found.
    QTest::newRow("one word names only the key") << QByteArray("arrow.png") << "arrow.png"
                                                 << "";
    QTest::newRow("image and key") << QByteArray("arrow.png F5") << "F5"
                                   << "not found:arrow.png";
    QTest::newRow("empty key word") << QByteArray("arrow.png  ") << "arrow.png"
                                    << "not found:arrow.png";
    QTest::newRow("empty") << QByteArray("") << ""
                           << "";
    // Blanks only: the empty first word is asked for.
    QTest::newRow("only blanks") << QByteArray("   ") << ""
                                 << "not found:";
}

// A controller that takes only plain pictures shows an SVG, an SVG file or
// an animation's bytes as one.
void TestRipFields::picturesWithoutOwnSettersArePlain_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("SVG") << "svg";
    QTest::newRow("SVG file") << "file";
    QTest::newRow("animation bytes") << "movie";
}

void TestRipFields::picturesWithoutOwnSettersArePlain()
{
    QFETCH(QString, kind);
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" "
                           "height=\"8\"><rect width=\"8\" height=\"8\" fill=\"red\"/></svg>";
    FieldApp app(ripField("RipFIELD_BMP", config("pic"), "{dialogType \"Input\"}"),
                 "{focus \"4\"}");
    auto *rip = ripOf<FRipFIELD_BMP>(app);
    QVERIFY(rip && rip->toolButton());
    rip->toolButton()->setIcon(QIcon());
    const QString name = QStringLiteral("late.") + kind;
    if (kind == QLatin1String("svg")) {
        rip->setSVG(svg, name, false, Node::PIXMAPTYPEFOUND);
    } else if (kind == QLatin1String("file")) {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("late.svg")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size());
        file.close();
        rip->setSVGByFile(file.fileName(), name, false, Node::PIXMAPTYPEFOUND);
    } else {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        rip->setMovie(png, name, false, Node::PIXMAPTYPEFOUND);
    }
    QVERIFY(!rip->toolButton()->icon().isNull());
    QVERIFY2(rip->toolButton()->imageName().contains(name),
             qPrintable(rip->toolButton()->imageName()));
}

void TestRipFields::fieldBmpConfig()
{
    QFETCH(QByteArray, configText);
    QFETCH(QString, key);
    QFETCH(QString, image);
    FieldApp app(ripField("RipFIELD_BMP", config(configText), "{dialogType \"Input\"}"),
                 "{focus \"4\"}");
    auto *rip = ripOf<FRipFIELD_BMP>(app);
    QVERIFY(rip);
    QCOMPARE(FRipFIELD_BMP::keyOf(QString::fromLatin1(configText)), key);
    QTRY_COMPARE(rip->toolButton()->imageName(), image);
    const QString name = app.node(4)->qaObjectName();
    QCOMPARE(rip->wLineEdit()->objectName(), name + QLatin1String("_FIELD"));
    QCOMPARE(rip->toolButton()->objectName(), name + QLatin1String("_BUTTON"));
    QCOMPARE(rip->wLineEdit()->hasFrame(), false);
    QCOMPARE(rip->toolButton()->focusPolicy(), Qt::NoFocus);
}

void TestRipFields::radioConfig_data()
{
    QTest::addColumn<QByteArray>("configText");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("braced label, trailing value")
        << QByteArray("1 {Very good} 2 Good 3") << QStringList{"Very good", "Good"}
        << QStringList{"1", "2"};
    QTest::newRow("one-word braces")
        << QByteArray("a {A} b {B C D}") << QStringList{"A", "B C D"} << QStringList{"a", "b"};
    QTest::newRow("unclosed brace ends at the last word")
        << QByteArray("1 One 2 {Very good") << QStringList{"One", "Very good"}
        << QStringList{"1", "2"};
    QTest::newRow("empty") << QByteArray("") << QStringList{} << QStringList{};
    QTest::newRow("one word") << QByteArray("1") << QStringList{} << QStringList{};
    QTest::newRow("only blanks") << QByteArray("    ") << QStringList{} << QStringList{};
    QTest::newRow("empty label ends the list")
        << QByteArray("1 One 2  3 Three") << QStringList{"One"} << QStringList{"1"};
}

void TestRipFields::radioConfig()
{
    QFETCH(QByteArray, configText);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, values);
    FieldApp app(ripField("RipRADIO", config(configText), "{dialogType \"Input\"}"),
                 "{focus \"4\"}");
    auto *rip = ripOf<FRipRADIO>(app);
    QVERIFY(rip);
    const QList<WRadioButton *> buttons = rip->buttons();
    QStringList shown;
    for (WRadioButton *button : buttons) {
        shown << button->text();
        QCOMPARE(button->objectName(),
                 app.node(4)->qaObjectName() + QLatin1Char('_') + button->text());
    }
    QCOMPARE(shown, labels);
    QStringList parsed;
    for (const auto &pair : FRipRADIO::pairsOf(QString::fromLatin1(configText)))
        parsed << pair.first;
    QCOMPARE(parsed, values);
    // Every value checks its own button.
    for (qsizetype i = 0; i < values.size(); ++i) {
        app.order("{un 4 {{value \"" + values.at(i).toLatin1() + "\"}}}");
        QVERIFY(buttons.at(i)->isChecked());
        QCOMPARE(rip->checkedValues(), values.at(i));
    }
}

// Values the runtime sets: unknown ones change nothing, the empty one
// unchecks; in a Construct dialog several buttons hold and join in button
// order.
void TestRipFields::radioValues()
{
    FieldApp app(ripField("RipRADIO", config("1 One 2 Two 3 Three"),
                          "{dialogType \"Input\"}" + valueOf("2")),
                 "{focus \"4\"}");
    auto *rip = ripOf<FRipRADIO>(app);
    QVERIFY(rip);
    QTRY_COMPARE(rip->checkedValues(), QStringLiteral("2"));
    QVERIFY(rip->group()->radioButtonExclusive());
    app.order("{un 4 {{value \"9\"}}}");
    QCOMPARE(rip->checkedValues(), QStringLiteral("2"));
    app.order("{un 4 {{value \"\"}}}");
    QCOMPARE(rip->checkedValues(), QString());
    app.order("{un 4 {{value \"*\"}}}");
    QVERIFY(!rip->group()->isEnabled());
    app.order("{un 4 {{value \"!\"}}}");
    QVERIFY(rip->group()->isEnabled());

    app.order("{un 4 {{dialogType \"Construct\"}}}");
    QVERIFY(!rip->group()->radioButtonExclusive());
    app.order("{un 4 {{value \"3\"}}}");
    app.order("{un 4 {{value \"1\"}}}");
    QCOMPARE(rip->checkedValues(), QStringLiteral("1|3"));
    app.order("{un 4 {{value \"\"}}}");
    QCOMPARE(rip->checkedValues(), QString());
}

// Space toggles the focused button, but the checked button of a notNull
// field stays checked; in a Construct dialog Up and Down move the focus
// along the buttons and stop at the ends.
void TestRipFields::radioKeys()
{
    FieldApp app(ripField("RipRADIO", config("1 One 2 Two 3 Three"),
                          "{dialogType \"Input\"}{notNull \"1\"}" + valueOf("1")),
                 "{focus \"4\"}");
    QVERIFY(viewReadyForKeys(app.view()));
    auto *rip = ripOf<FRipRADIO>(app);
    QVERIFY(rip);
    const QList<WRadioButton *> buttons = rip->buttons();
    QTRY_COMPARE(rip->checkedValues(), QStringLiteral("1"));
    QApplication::setActiveWindow(buttons.at(0)->window());
    QTest::keyClick(buttons.at(0), Qt::Key_Space);
    QCOMPARE(rip->checkedValues(), QStringLiteral("1"));
    QTest::keyClick(buttons.at(1), Qt::Key_Space);
    QCOMPARE(rip->checkedValues(), QStringLiteral("2"));

    // The new dialog type shows the runtime's value "1" again, beside "2".
    app.order("{un 4 {{dialogType \"Construct\"}{notNull \"0\"}}}");
    QCOMPARE(rip->checkedValues(), QStringLiteral("1|2"));
    QTest::keyClick(buttons.at(1), Qt::Key_Space);
    QCOMPARE(rip->checkedValues(), QStringLiteral("1"));
    QTRY_VERIFY(buttons.at(1)->hasFocus());
    QTest::keyClick(buttons.at(1), Qt::Key_Down);
    QTRY_VERIFY(buttons.at(2)->hasFocus());
    QTest::keyClick(buttons.at(2), Qt::Key_Down);
    QVERIFY(buttons.at(2)->hasFocus());
    QTest::keyClick(buttons.at(2), Qt::Key_Up);
    QTRY_VERIFY(buttons.at(1)->hasFocus());
    QTest::keyClick(buttons.at(1), Qt::Key_Up);
    QTRY_VERIFY(buttons.at(0)->hasFocus());
    QTest::keyClick(buttons.at(0), Qt::Key_Up);
    QVERIFY(buttons.at(0)->hasFocus());
}

void TestRipFields::labelJustify_data()
{
    QTest::addColumn<QByteArray>("justify");
    QTest::addColumn<int>("alignment");
    QTest::newRow("right") << QByteArray("right") << int(Qt::AlignRight | Qt::AlignVCenter);
    QTest::newRow("upper case counts as left")
        << QByteArray("RIGHT") << int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("center") << QByteArray("center") << int(Qt::AlignLeft | Qt::AlignVCenter);
}

void TestRipFields::labelJustify()
{
    QFETCH(QByteArray, justify);
    QFETCH(int, alignment);
    FieldApp app(ripField("RipLABEL", "{justify \"" + justify + "\"}", valueOf("Total")),
                 "{focus \"4\"}");
    auto *rip = ripOf<FRipLABEL>(app);
    QVERIFY(rip);
    QTRY_COMPARE(rip->label()->text(), QStringLiteral("Total"));
    QCOMPARE(int(rip->label()->alignment()), alignment);
}

// The picture button asks for the config's first word, then for the value's
// picture; "*" and "!" only switch it.
void TestRipFields::bmpConfig()
{
    FieldApp app(ripField("RipBMP", config("logo.png print"), "{dialogType \"Input\"}"),
                 "{focus \"4\"}");
    auto *rip = ripOf<FRipBMP>(app);
    QVERIFY(rip);
    WPushButton *button = rip->button();
    QVERIFY(button->isFlat());
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QCOMPARE(button->rawImageName(), QStringLiteral("logo.png"));
    app.order("{un 4 {{value \"other.png\"}}}");
    QCOMPARE(button->rawImageName(), QStringLiteral("other.png"));
    app.order("{un 4 {{value \"*\"}}}");
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->rawImageName(), QStringLiteral("other.png"));
    app.order("{un 4 {{value \"!\"}}}");
    QVERIFY(button->isEnabled());
}

// Check-box and picture cells of a table have no widget: the check state
// and the picture go into the cell's item.
void TestRipFields::cellsWithoutWidget()
{
    const QByteArray values = "{Value 24 {{value \"Y\"}} {}}{Value 25 {{value \"N\"}} {}}";
    FieldApp app("{Table 20 {{size \"2\"}{bufferSize \"2\"}{offset \"0\"}} {{TableColumn 21 "
                 "{{colName \"x\"}} {{RipCHECK 22 {{config \"Y N {Mail}\"}} {}}"
                 "{ValueList 23 {} {" +
                 values + "}}}}}}");
    ViewStrategy strategy(app.node(20));
    auto *decoration = dynamic_cast<Decoration *>(app.node(22).get());
    auto *element = dynamic_cast<FormElement *>(app.node(24).get());
    QVERIFY(decoration && element);
    // A table deletes its cell controllers; the test stands in for it.
    const std::unique_ptr<FWidget> made(
        decoration->createCellController(Shared<FormElement>(element), &strategy, 0));
    auto *cell = qobject_cast<FRipCHECK *>(made.get());
    QVERIFY(cell);
    // The render pass made the Value's own cell controller: the test's
    // takes its place, and the one it replaces goes.
    delete element->controller();
    element->setController(cell);
    QCOMPARE(cell->widget(), nullptr);
    cell->updateAttribute(aui::attr::value, QStringLiteral("Y"));
    QVERIFY(cell->getTableItemDebug());
    QCOMPARE(cell->getTableItemDebug()->checkState.toInt(), int(Qt::Checked));
    cell->updateAttribute(aui::attr::value, QStringLiteral("N"));
    QCOMPARE(cell->getTableItemDebug()->checkState.toInt(), int(Qt::Unchecked));
    QCOMPARE(cell->getTableItemDebug()->lastValue, QStringLiteral("N"));
    cell->updateAttribute(aui::attr::text, QStringLiteral("shown"));
    QCOMPARE(cell->getTableItemDebug()->text, QStringLiteral("shown"));
    // Asking for the value without a widget sends nothing.
    cell->askForValueValidation(false);
}

// A picture cell keeps the value as its item's value and puts the picture
// it receives into the item.
void TestRipFields::pictureCellTakesTheImage()
{
    FieldApp app("{Table 20 {{size \"1\"}{bufferSize \"1\"}{offset \"0\"}} {{TableColumn 21 "
                 "{{colName \"x\"}} {{RipBMP 22 {{config \"logo.png print\"}} {}}"
                 "{ValueList 23 {} {{Value 24 {{value \"a.png\"}} {}}}}}}}}");
    ViewStrategy strategy(app.node(20));
    auto *decoration = dynamic_cast<Decoration *>(app.node(22).get());
    auto *element = dynamic_cast<FormElement *>(app.node(24).get());
    QVERIFY(decoration && element);
    // A table deletes its cell controllers; the test stands in for it.
    const std::unique_ptr<FWidget> made(
        decoration->createCellController(Shared<FormElement>(element), &strategy, 0));
    auto *cell = qobject_cast<FRipBMP *>(made.get());
    QVERIFY(cell);
    // The render pass made the Value's own cell controller: the test's
    // takes its place, and the one it replaces goes.
    delete element->controller();
    element->setController(cell);
    QCOMPARE(cell->widget(), nullptr);
    WTableItem *item = cell->getTableItem();
    QVERIFY(item);
    cell->setWTableItemValue(item, QStringLiteral("b.png"));
    QCOMPARE(item->lastValue, QStringLiteral("b.png"));
    QPixmap picture(6, 4);
    picture.fill(Qt::red);
    cell->setButtonPixmap(picture, QStringLiteral("b.png"), true);
    QCOMPARE(item->pixmap.size(), QSize(6, 4));
    QCOMPARE(item->imageName, QStringLiteral("b.png"));
    // The factory answers the Value: the picture reaches the cell's item.
    QPixmap answered(3, 5);
    answered.fill(Qt::blue);
    element->setPixmap(answered, QStringLiteral("c.png"), false, Node::PIXMAPTYPEFOUND);
    QCOMPARE(item->pixmap.size(), QSize(3, 5));
    QCOMPARE(item->imageName, QStringLiteral("c.png"));
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                           "<rect width=\"8\" height=\"8\" fill=\"green\"/></svg>";
    element->setSVG(svg, QStringLiteral("d.svg"), false, Node::PIXMAPTYPEFOUND);
    QCOMPARE(item->imageName, QStringLiteral("d.svg"));
    QVERIFY(!item->pixmap.isNull());
}

MOX_TEST_MAIN(TestRipFields)
#include "tst_ripfields.moc"

// Button nodes and their widgets: the three kinds, clicks through the
// ActionManager, the keys a focused button keeps, the default button, and
// the sizes of push buttons, panel buttons and command links.
#include "../../common/isolatedhome.h"
#include "../actionapp.h"
#include "../fields/fieldapp.h"
#include "common/logmessage.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "view/core/showscheduler.h"
#include "view/nodes/nbutton.h"
#include "view/nodes/nbuttonprivate.h"
#include "view/styles/styleregistry.h"
#include "view/tables/nscrollgrid.h"
#include "view/widget/wbutton.h"
#include "view/widget/wbuttonlink.h"
#include "view/widget/wcommandlinkbutton.h"
#include "view/widget/wpushbutton.h"

#include <QStyle>
#include <QSvgRenderer>
#include <QtTest>

namespace {

// A button whose presentation styles the test gives.
class StyledButton : public NButton
{
public:
    StyledButton(View *view, const NodePointer &parent, int id, const Styles &styles)
        : NButton(view, parent, id)
        , styles(styles)
    {}
    void styleAttribute(QString &value, int attribute, int *) override
    {
        value = styles.value(attribute);
    }
    Styles styles;
};

struct ButtonApp : ActionApp
{
    ButtonApp()
    {
        window = make(ui, 1, u"Window", {{aui::attr::name, QStringLiteral("w")}});
        dialog = ActionApp::dialog(window, 2);
        accept = action(dialog, 3, QStringLiteral("accept"), QStringLiteral("RETURN"));
        save = action(dialog, 4, QStringLiteral("save"), QStringLiteral("CONTROL-S"));
        form = make(window, 5, u"Form");
        grid = make(form, 6, u"Grid");
    }
    NButton *button(int id, const QString &name, const Styles &styles = {},
                    const QList<QPair<const char *, QString>> &attributes = {})
    {
        auto *node = new StyledButton(view, grid, id, styles);
        node->setAttribute(aui::attr::name, name);
        for (const auto &[attribute, value] : attributes)
            node->setAttribute(attribute, value);
        node->setDefaultAttributes();
        node->creationDone();
        return node;
    }
    NodePointer window, dialog, accept, save, form, grid;
};

} // namespace

class TestButtons : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
    void keysAFocusedButtonKeeps_data();
    void keysAFocusedButtonKeeps();
    void defaultFollowsTheReturnAction();
    void clickPerforms_data();
    void clickPerforms();
    void removalDuringClickOrKey();
    void toolTipShowsTheAccelerator();
    void scaleIcon_data();
    void scaleIcon();
    void panelButtonWidths_data();
    void panelButtonWidths();
    void panelButtonCutsItsText();
    void commandLinkHeights();
    void linkShowsPlainTextWhileDisabled();
    void clickInAnotherGridRowMovesThereFirst();
    void nodeBuiltKindsLogTheirTexts_data();
    void nodeBuiltKindsLogTheirTexts();
    void pushButtonLogsEachAccessibleText_data();
    void pushButtonLogsEachAccessibleText();
};

void TestButtons::kinds_data()
{
    QTest::addColumn<QString>("buttonType");
    QTest::addColumn<QString>("widgetClass");
    QTest::newRow("none") << ""
                          << "WPushButton";
    QTest::newRow("link") << "link"
                          << "WButtonLink";
    QTest::newRow("commandLink") << "commandLink"
                                 << "WCommandLinkButton";
    QTest::newRow("other case") << "Link"
                                << "WPushButton";
    QTest::newRow("unknown") << "round"
                             << "WPushButton";
}

void TestButtons::kinds()
{
    QFETCH(QString, buttonType);
    QFETCH(QString, widgetClass);
    ButtonApp app;
    NButton *button =
        app.button(10, QStringLiteral("accept"), {{StyleAttribute::buttonType, buttonType}},
                   {{aui::attr::text, QStringLiteral("two\nlines")}});
    ActionApp::build(app.ui);
    QVERIFY(button->widget());
    QCOMPARE(QString::fromLatin1(button->widget()->metaObject()->className()), widgetClass);
    QCOMPARE(button->widget()->objectName(), QStringLiteral("w_Button_accept"));
    QCOMPARE(button->widget()->focusPolicy(), Qt::NoFocus);
    if (auto *link = qobject_cast<QCommandLinkButton *>(button->widget()))
        QCOMPARE(link->text(), QStringLiteral("two lines"));
    // The kind is chosen once.
    static_cast<StyledButton *>(button)->styles[StyleAttribute::buttonType] =
        QStringLiteral("link");
    button->setAttribute(aui::attr::text, QStringLiteral("x"));
    QCOMPARE(QString::fromLatin1(button->widget()->metaObject()->className()), widgetClass);
}

void TestButtons::keysAFocusedButtonKeeps_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << 0 << true;
    // The keypad's Enter carries a modifier: it is left to the accelerators.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << true;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
    QTest::newRow("Control+Space") << int(Qt::Key_Space) << int(Qt::ControlModifier) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << false;
}

void TestButtons::keysAFocusedButtonKeeps()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, kept);
    ButtonApp app;
    NButton *button = app.button(10, QStringLiteral("accept"));
    ActionApp::build(app.ui);
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(button->handleKey(&press), kept);
}

// The default flag was never cleared: a button whose action loses the Return
// key stays a default button.
void TestButtons::defaultFollowsTheReturnAction()
{
    ButtonApp app;
    NButton *ok = app.button(10, QStringLiteral("accept"));
    NButton *other = app.button(11, QStringLiteral("save"));
    NButton *link = app.button(12, QStringLiteral("accept"),
                               {{StyleAttribute::buttonType, QStringLiteral("commandLink")}});
    ActionApp::build(app.ui);
    // The render pass refreshes the choice while the current node is no button.
    app.view->setCurrentNode(app.window);
    app.actions()->updateViewActiveStates();
    auto *okWidget = qobject_cast<QPushButton *>(ok->widget());
    auto *otherWidget = qobject_cast<QPushButton *>(other->widget());
    QVERIFY(okWidget->isDefault());
    QVERIFY(!otherWidget->isDefault());
    QVERIFY(otherWidget->autoDefault());
    QVERIFY(!qobject_cast<QPushButton *>(link->widget())->isDefault());

    app.accept->setAttribute(aui::attr::acceleratorName, QStringLiteral("F1"));
    app.save->setAttribute(aui::attr::acceleratorName, QStringLiteral("enter"));
    app.actions()->updateViewActiveStates();
    QVERIFY(!okWidget->isDefault());
    QVERIFY(otherWidget->isDefault());
}

void TestButtons::clickPerforms_data()
{
    QTest::addColumn<QString>("actionIdRef");
    QTest::addColumn<double>("version");
    QTest::addColumn<QString>("sent");
    // actionActive "1": the button's own id, unless a 3.x actionIdRef names
    // an Action, which then performs by its name.
    QTest::newRow("no actionIdRef") << "" << 3.2 << "{ActionEvent 0{{idRef \"10\"}}}";
    QTest::newRow("actionIdRef of an Action") << "4" << 3.2 << "{ActionEvent 0{{idRef \"4\"}}}";
    QTest::newRow("actionIdRef from 4.0 on") << "4" << 4.0 << "{ActionEvent 0{{idRef \"10\"}}}";
    QTest::newRow("actionIdRef naming no node") << "99" << 3.2 << "{ActionEvent 0{{idRef \"10\"}}}";
    QTest::newRow("actionIdRef naming a Form") << "5" << 3.2 << "{ActionEvent 0{{idRef \"10\"}}}";
}

void TestButtons::clickPerforms()
{
    QFETCH(QString, actionIdRef);
    QFETCH(double, version);
    QFETCH(QString, sent);
    ButtonApp app;
    app.view->setRuntimeVersion(QString(), version);
    QList<QPair<const char *, QString>> attributes{{aui::attr::actionActive, QStringLiteral("1")}};
    if (!actionIdRef.isEmpty())
        attributes.append({aui::attr::actionIdRef, actionIdRef});
    NButton *button = app.button(10, QStringLiteral("accept"), {}, attributes);
    ActionApp::build(app.ui);
    QTest::mouseClick(button->widget(), Qt::LeftButton);
    QCOMPARE(app.flushed(), sent);
}

// The runtime removes the action, or its Dialog, while the click or key is
// handled: nothing is performed and nothing breaks.
void TestButtons::removalDuringClickOrKey()
{
    ButtonApp app;
    NButton *button = app.button(10, QStringLiteral("accept"));
    ActionApp::build(app.ui);
    QPointer<QWidget> widget = button->widget();
    app.accept->removeFromTree();
    QTest::mouseClick(widget, Qt::LeftButton);
    QCOMPARE(app.flushed(), QString());
    QVERIFY(!app.actions()->findAction(QStringLiteral("accept"), app.window));
    app.dialog->removeFromTree();
    QTest::mouseClick(widget, Qt::LeftButton);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    QCoreApplication::sendEvent(widget, &key);
    QCOMPARE(app.flushed(), QString());
    QVERIFY(!app.actions()->findActionByAccelerator(QStringLiteral("S-CONTROL-"), app.window));
    // The button itself has left when its click arrives.
    const NodePointer keep(button);
    button->removeFromTree();
    QVERIFY(!widget);
    button->clicked();
    QCOMPARE(app.flushed(), QString());
}

void TestButtons::toolTipShowsTheAccelerator()
{
    ButtonApp app;
    NButton *shown = app.button(10, QStringLiteral("save"),
                                {{StyleAttribute::showAcceleratorInToolTip, QStringLiteral("yes")}},
                                {{aui::attr::comment, QStringLiteral("Save")}});
    NButton *bare = app.button(11, QStringLiteral("save"),
                               {{StyleAttribute::showAcceleratorInToolTip, QStringLiteral("yes")}});
    NButton *plain =
        app.button(12, QStringLiteral("save"), {}, {{aui::attr::comment, QStringLiteral("Save")}});
    NButton *command = app.button(13, QStringLiteral("save"),
                                  {{StyleAttribute::showAcceleratorInToolTip, QStringLiteral("1")},
                                   {StyleAttribute::buttonType, QStringLiteral("commandLink")}},
                                  {{aui::attr::comment, QStringLiteral("Save")}});
    ActionApp::build(app.ui);
    bare->setAttribute(aui::attr::comment, QString());
    QCOMPARE(shown->widget()->toolTip(), QStringLiteral("Save (CONTROL-S)"));
    shown->setAttribute(aui::attr::comment, QStringLiteral("Store"));
    QCOMPARE(shown->widget()->toolTip(), QStringLiteral("Store (CONTROL-S)"));
    QCOMPARE(shown->widget()->accessibleDescription(), QStringLiteral("Store (CONTROL-S)"));
    QCOMPARE(bare->widget()->toolTip(), QStringLiteral("(CONTROL-S)"));
    QCOMPARE(plain->widget()->toolTip(), QStringLiteral("Save"));
    QCOMPARE(command->widget()->toolTip(), QStringLiteral("Save (CONTROL-S)"));
    QCOMPARE(qobject_cast<QCommandLinkButton *>(command->widget())->description(),
             QStringLiteral("Save"));
}

void TestButtons::scaleIcon_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("svg");
    QTest::addColumn<int>("side");
    // side -1: the button height hint.
    QTest::newRow("pixmap, 24px") << "24px" << false << 24;
    QTest::newRow("pixmap, yes") << "yes" << false << -1;
    QTest::newRow("pixmap, 0 stays") << "0" << false << 64;
    QTest::newRow("pixmap, none stays") << "" << false << 64;
    QTest::newRow("svg, 24px") << "24px" << true << 24;
    QTest::newRow("svg, true") << "true" << true << -1;
    QTest::newRow("svg, no digits: own size") << "big" << true << 48;
    QTest::newRow("pixmap, leading zeros") << "0000024" << false << 24;
    QTest::newRow("svg, leading zeros") << "0000024" << true << 24;
    // Sides are bounded: a style may not ask for an icon of gigabytes.
    QTest::newRow("pixmap, above the bound") << "5000" << false << 1024;
    QTest::newRow("svg, above the bound") << "5000px" << true << 1024;
    QTest::newRow("pixmap, past int: unchanged") << "99999999999" << false << 64;
    QTest::newRow("svg, past int: own size") << "99999999999" << true << 48;
}

void TestButtons::scaleIcon()
{
    QFETCH(QString, scale);
    QFETCH(bool, svg);
    QFETCH(int, side);
    ButtonApp app;
    NButton *button = app.button(10, QStringLiteral("save"), {{StyleAttribute::scaleIcon, scale}});
    ActionApp::build(app.ui);
    if (svg) {
        button->setSVG(QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='48' "
                                         "height='48'><rect width='48' height='48'/></svg>"),
                       QStringLiteral("box.svg"), false, Node::PIXMAPTYPEFOUND);
    } else {
        QPixmap pixmap(64, 64);
        pixmap.fill(Qt::red);
        button->setPixmap(pixmap, QStringLiteral("red.png"), false, Node::PIXMAPTYPEFOUND);
    }
    auto *widget = qobject_cast<WPushButton *>(button->widget());
    if (side < 0)
        side = buttonHeightHint(widget);
    QCOMPARE(widget->iconSize().height(), side);
    QCOMPARE(widget->rawImageName(), svg ? QStringLiteral("box.svg") : QStringLiteral("red.png"));
}

void TestButtons::panelButtonWidths_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("pixels");
    QTest::newRow("normal") << "normal" << int(WButton::NoWidth) << -1;
    QTest::newRow("shrink") << "shrink" << int(WButton::Shrink) << -1;
    QTest::newRow("10em") << "10em" << int(WButton::FixedWidth) << -10;
    QTest::newRow("abcem is 1em") << "abcem" << int(WButton::FixedWidth) << -1000;
    QTest::newRow("0em shrinks") << "0em" << int(WButton::Shrink) << -1;
    QTest::newRow("tiny") << "tiny" << int(WButton::FixedWidth) << 30;
    QTest::newRow("huge") << "huge" << int(WButton::FixedWidth) << 110;
    QTest::newRow("other word") << "wide" << int(WButton::FixedWidth) << 82;
}

void TestButtons::panelButtonWidths()
{
    QFETCH(QString, width);
    QFETCH(int, mode);
    QFETCH(int, pixels);
    ActionApp app;
    WButton button(QStringLiteral("OK"), nullptr, QStringLiteral("b"), app.view, NodePointer(),
                   width, Qt::AlignJustify);
    const int em = button.fontMetrics().maxWidth();
    if (pixels == -10)
        pixels = 10 * em;
    else if (pixels == -1000)
        pixels = em;
    QCOMPARE(button.widthMode(), mode);
    QCOMPARE(button.fixedWidth(), pixels);
    if (mode == WButton::FixedWidth)
        QCOMPARE(button.sizeHint().width(), pixels);
    QVERIFY(button.sizeHint().height() >= WPushButton::getCommonMinimumHeight());
}

void TestButtons::panelButtonCutsItsText()
{
    ActionApp app;
    const QString full = QStringLiteral("A rather long label for a small button");
    WButton button(full, nullptr, QStringLiteral("b"), app.view, NodePointer(),
                   QStringLiteral("small"), Qt::AlignJustify);
    button.show();
    button.resize(50, 30);
    QTRY_VERIFY(button.text().size() < full.size());
    QVERIFY(full.startsWith(button.text()));
    QCOMPARE(button.fullText(), full);
    button.resize(400, 30);
    QTRY_COMPARE(button.text(), full);
}

void TestButtons::commandLinkHeights()
{
    WCommandLinkButton plain(nullptr, QStringLiteral("c"), NodePointer());
    plain.setText(QStringLiteral("Go"));
    QVERIFY(plain.sizeHint().height() >= 41);
    WCommandLinkButton described(nullptr, QStringLiteral("d"), NodePointer());
    described.setText(QStringLiteral("Go"));
    described.setDescription(QStringLiteral("somewhere"));
    QVERIFY(described.sizeHint().height() >= 60);
}

void TestButtons::linkShowsPlainTextWhileDisabled()
{
    ButtonApp app;
    NButton *button = app.button(10, QStringLiteral("accept"),
                                 {{StyleAttribute::buttonType, QStringLiteral("link")}},
                                 {{aui::attr::text, QStringLiteral("Open <b>")}});
    ActionApp::build(app.ui);
    auto *link = qobject_cast<WButtonLink *>(button->widget());
    QCOMPARE(link->text(), QStringLiteral("<a href=\"internal\">Open &lt;b&gt;</a>"));
    button->attributeChanged(aui::attr::uActive, QStringLiteral("0"));
    QCOMPARE(link->text(), QStringLiteral("Open &lt;b&gt;"));
    button->attributeChanged(aui::attr::uActive, QStringLiteral("1"));
    QVERIFY(link->text().startsWith(QStringLiteral("<a href")));
    QSignalSpy clicked(link, &WButtonLink::clicked);
    emit link->linkActivated(QStringLiteral("internal"));
    QCOMPARE(clicked.size(), 1);
}

// The current field is the Matrix of a resizable scroll grid, in row 0: a
// click on the button copied into row 2 first makes that row current, then
// performs the button's action.
void TestButtons::clickInAnotherGridRowMovesThereFirst()
{
    QByteArray values;
    for (int i = 0; i < 3; ++i)
        values += "{Value " + QByteArray::number(100 + i) + " {{value \"v" + QByteArray::number(i) +
                  "\"}} {}}";
    FieldApp app("{ScrollGrid 50 {{pageSize \"3\"}{size \"3\"}{offset \"0\"}"
                 "{wantFixedPageSize \"0\"}} {{Matrix 10 {{colName \"m\"}{active \"1\"}"
                 "{dialogType \"InputArray\"}{size \"3\"}{pageSize \"3\"}{bufferSize \"3\"}"
                 "{offset \"0\"}{currentRow \"0\"}} {{Edit 11 {{posX \"0\"}{posY \"0\"}"
                 "{width \"8\"}} {}}{ValueList 12 {} {" +
                     values +
                     "}}}}{Button 60 {{name \"go\"}{text \"Go\"}{posX \"10\"}{posY \"0\"}"
                     "{actionActive \"1\"}} {}}}}",
                 "{focus \"10\"}");
    auto *grid = dynamic_cast<NScrollGrid *>(app.node(50).get());
    QVERIFY(grid && grid->isResizable());
    QTRY_COMPARE(grid->replicasOf(app.node(60)).size(), 2);
    const NodePointer copy = grid->replicasOf(app.node(60)).last();
    QCOMPARE(copy->rowIndex(), 2);
    QCOMPARE(copy->qaObjectName(), QStringLiteral("w_Button_go_2"));
    QVERIFY(copy->widget());
    app.session.sent.clear();
    // The button's click, whether or not an action enables its widget.
    static_cast<NButton *>(copy.get())->clicked();
    QTRY_VERIFY2(app.sentTexts().join(QString()).contains(QLatin1String("ActionEvent")),
                 qPrintable(app.sentTexts().join(QLatin1Char('|'))));
    const QString sent = app.sentTexts().join(QString());
    const qsizetype row =
        sent.indexOf(QLatin1String("{ConfigureEvent 0{{idRef \"10\"}{ currentRow \"2\"}"));
    const qsizetype action = sent.indexOf(QLatin1String("{ActionEvent 0{{idRef \"60\"}}}"));
    QVERIFY2(row >= 0 && action > row, qPrintable(sent));
}

// The link's label and the command link take their accessible texts from
// the node and log them once; the link joins the size fixing of the show
// pass like a Label of the form.
void TestButtons::nodeBuiltKindsLogTheirTexts_data()
{
    QTest::addColumn<QString>("buttonType");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("texts");
    QTest::newRow("link") << "link"
                          << "wlabel.cpp:"
                          << " - accessibleName: 'accept' - accessibleDescription: 'Opens it'";
    QTest::newRow("command link") << "commandLink"
                                  << "wcommandlinkbutton.cpp:"
                                  << " - accessibleName: 't1' - accessibleDescription: 'Opens it'";
}

void TestButtons::nodeBuiltKindsLogTheirTexts()
{
    QFETCH(QString, buttonType);
    QFETCH(QString, source);
    QFETCH(QString, texts);
    struct Host : ConnectionHost
    {
        void writeLog(const LogMessage &record) override { records << record; }
        QList<LogMessage> records;
    } host;
    ConnectionHost::install(&host);
    ButtonApp app;
    NButton *button =
        app.button(10, QStringLiteral("accept"), {{StyleAttribute::buttonType, buttonType}},
                   {{aui::attr::text, QStringLiteral("Open")},
                    {aui::attr::tag, QStringLiteral("t1")},
                    {aui::attr::comment, QStringLiteral("Opens it")}});
    ActionApp::build(app.ui);
    ConnectionHost::install(nullptr);
    QWidget *widget = button->widget();
    QVERIFY(widget);
    QStringList records;
    for (const LogMessage &record : std::as_const(host.records))
        if (record.type == LogMessage::Accessibility && record.id == QLatin1String("-1") &&
            record.text.contains(source))
            records << record.text;
    QCOMPARE(records.size(), 1);
    QVERIFY2(records.first().endsWith(" - " + widget->objectName() + texts),
             qPrintable(records.first()));
    if (auto *link = qobject_cast<WButtonLink *>(widget)) {
        // The show event comes with show() itself.
        link->window()->show();
        QVERIFY(app.view->showScheduler()->sizeFixables().contains(link));
    }
}

// Each accessible text the button sets is logged; a button without a name
// takes its description as name and logs that too.
void TestButtons::pushButtonLogsEachAccessibleText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QStringList>("texts"); // the records' endings, in order
    QTest::newRow("text and comment")
        << "Open"
        << "Opens it"
        << QStringList{" - accessibleName: 'Open'", " - accessibleDescription: 'Opens it'"};
    QTest::newRow("comment only") << QString() << "Opens it"
                                  << QStringList{" - accessibleName: 'Opens it'",
                                                 " - accessibleDescription: 'Opens it'"};
    QTest::newRow("neither") << QString() << QString()
                             << QStringList{" - accessibleName: ' '",
                                            " - accessibleDescription: ' '",
                                            " - accessibleName: ' '"};
}

void TestButtons::pushButtonLogsEachAccessibleText()
{
    QFETCH(QString, text);
    QFETCH(QString, comment);
    QFETCH(QStringList, texts);
    struct Host : ConnectionHost
    {
        void writeLog(const LogMessage &record) override { records << record; }
        QList<LogMessage> records;
    } host;
    ButtonApp app;
    QList<QPair<const char *, QString>> attributes;
    if (!text.isEmpty())
        attributes << qMakePair(aui::attr::text, text);
    if (!comment.isEmpty())
        attributes << qMakePair(aui::attr::comment, comment);
    NButton *button = app.button(10, QStringLiteral("zoom"), {}, attributes);
    ActionApp::build(app.ui);
    QVERIFY(button->widget());
    ConnectionHost::install(&host);
    button->updateAccessibility();
    ConnectionHost::install(nullptr);
    QStringList records;
    for (const LogMessage &record : std::as_const(host.records))
        if (record.type == LogMessage::Accessibility && record.id == QLatin1String("-1"))
            records << record.text;
    QCOMPARE(records.size(), texts.size());
    const QString prefix = " - " + button->widget()->objectName();
    for (qsizetype i = 0; i < texts.size(); ++i)
        QVERIFY2(records.at(i).startsWith(QLatin1Char(' ')) &&
                     records.at(i).endsWith(prefix + texts.at(i)),
                 qPrintable(records.at(i)));
}

MOX_TEST_MAIN(TestButtons)
#include "tst_buttons.moc"

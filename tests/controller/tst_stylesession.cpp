// A StyleList sent by the runtime stand-in over TCP styles the widgets of the
// application it describes: colours, fonts, borders, gradients, the focus
// state of the current field and the error state of messages.
#include "../common/isolatedhome.h"
#include "connection/cbesocket.h"
#include "connection/frontendid.h"
#include "runtimepeer.h"
#include "sessionfixture.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/statusbar.h"
#include "view/styles/styleregistry.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QtTest>

namespace {

// Runs scripted sessions over a local TCP connection and checks how the widgets they build are
// styled. An accepted connection is handed to CBESocket. A RuntimePeer plays the runtime's side:
// its script adds the user interface with its style list, and later orders change nodes in that
// tree. Tests reach the widgets through the first front end's view, looking nodes up by the ids
// used in the orders. As the work goes through the event loop, a test waits for a node, an
// attribute or the current field before it compares colours and fonts, and ends by sending Stop.
class Listener : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        // Replaces QTcpServer's default handling, which would wrap the descriptor in a QTcpSocket
        // and queue it as a pending connection. Here the descriptor goes straight to CBESocket, so
        // there is nothing to fetch with nextPendingConnection().
        CBESocket::createConnection(descriptor);
    }
};

// One attribute of a style.
QByteArray attribute(int id, const char *name, const char *value)
{
    // For example, attribute(22, "textColor", "navy") gives {StyleAttribute 22 {{name
    // "textColor"}{value "navy"}} {}}. Name and value are inserted as they stand between double
    // quotes, without escaping, which is why a font family with spaces is written in single quotes
    // below.
    return "{StyleAttribute " + QByteArray::number(id) + " {{name \"" + name + "\"}{value \"" +
           value + "\"}} {}}";
}

QByteArray style(int id, const char *name, const QByteArray &attributes)
{
    // The attributes are the joined results of attribute(), placed as the child nodes of the
    // style. Style and attributes take ids from the same tree as the widgets, so a test has to
    // keep all these numbers apart.
    return "{Style " + QByteArray::number(id) + " {{name \"" + name + "\"}} {" + attributes + "}}";
}

// Reads the active colour group whatever state the widget is in. The name has the form #rrggbb and
// drops the alpha channel, so a transparent colour can't be told from an opaque one here; checks
// that need the difference use HexArgb.
QString colour(const QWidget *widget, QPalette::ColorRole role)
{
    return widget->palette().color(QPalette::Active, role).name();
}

} // namespace

// QtTest runs init() and cleanup() around each test function, and around each row of one that has
// a _data slot. Every run therefore gets its own host and listener, while initTestCase() runs once
// for the whole class.
class TestStyleSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void styleListStylesTheWidgets();
    void commentFollowsStylesAndFonts();
    void buttonColoursFollowItsActiveState();
    void buttonStyledInItsOwnState_data();
    void buttonStyledInItsOwnState();
    void attributeAddedToAStyleReachesFieldsBuiltLater();

private:
    // Created before the listener and released after it, once the front ends have gone.
    std::unique_ptr<RecordingHost> m_host;
    // The stand-in's options for this test's listener, as the process named.
    RuntimePeer::Options peerOptions(const QString &procId) const
    {
        RuntimePeer::Options options;
        // The port is known only while the listener is listening, so this must be called after
        // init() has succeeded.
        options.port = m_listener->serverPort();
        options.frontEndId = frontEndId();
        options.procId = procId;
        return options;
    }

    // A fresh listener for each run, on a port of its own.
    std::unique_ptr<Listener> m_listener;
};

void TestStyleSession::initTestCase()
{
    CFEAui::install();
}

void TestStyleSession::init()
{
    m_host = std::make_unique<RecordingHost>();
    m_listener = std::make_unique<Listener>();
    // Port 0 lets the system pick a free port, so runs don't collide on a fixed one. The number
    // can be read back only after listen() has succeeded, hence the order of these lines.
    QVERIFY(m_listener->listen(QHostAddress::LocalHost, 0));
    m_host->port = m_listener->serverPort();
}

void TestStyleSession::cleanup()
{
    // The listener goes first so that no further connection can come in while the front ends are
    // awaited. They disappear through the event loop, which the waiting macro keeps running; the
    // host stays until the list is empty.
    m_listener.reset();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    m_host.reset();
}

void TestStyleSession::styleListStylesTheWidgets()
{
    // Plain element names, element.class names and element:state names are mixed so that the
    // checks can tell which of them reached a widget. Style nodes take the ids 20 to 45, the
    // widgets 1 to 9 and the later messages 50 and 51.
    const QByteArray styles =
        "{StyleList 20 {} {" +
        style(21, "Label",
              attribute(22, "textColor", "navy") + attribute(23, "fontWeight", "bold")) +
        style(24, "Label.title",
              attribute(25, "fontSize", "2em") + attribute(26, "textDecoration", "underline") +
                  attribute(27, "backgroundColor", "yellow") +
                  attribute(28, "backgroundGradientType", "linear|top|bottom") +
                  attribute(29, "backgroundGradientColor", "dodger blue") +
                  attribute(30, "border", "sunken panel") + attribute(31, "lineWidth", "2")) +
        style(32, "Edit",
              attribute(33, "textColor", "dark green") +
                  attribute(34, "fontFamily", "'No Such Font', DejaVu Serif")) +
        style(35, "Edit:focus", attribute(36, "backgroundColor", "light yellow")) +
        style(37, "Edit.warn", attribute(38, "fontStyle", "italic")) +
        style(39, "Window", attribute(40, "statusBarType", "lines3")) +
        style(41, "Message:error",
              attribute(42, "textColor", "red") + attribute(43, "backgroundColor", "gray90")) +
        style(44, "Message:message", attribute(45, "textColor", "blue")) + "}}";
    RuntimePeer peer(peerOptions(QStringLiteral("styles-1")));
    // The focus attribute names field 6, which makes it the current node and the one to get the
    // Edit:focus background. Label 4 has the class title and Edit 9 the class warn; label 5 and
    // Edit 7 have none and show the element's style alone.
    peer.setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"6\"}} {" + styles +
        "{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {{width \"40\"}{height "
        "\"4\"}} {"
        "{Label 4 {{text \"Orders\"}{posX \"0\"}{posY \"0\"}{gridWidth \"20\"}{style "
        "\"title\"}} {}}"
        "{Label 5 {{text \"Customer\"}{posX \"0\"}{posY \"1\"}{gridWidth \"10\"}} {}}"
        "{FormField 6 {{value \"ACME\"}{active \"1\"}{posX \"12\"}{posY \"1\"}{gridWidth "
        "\"10\"}} {{Edit 7 {} {}}}}"
        "{FormField 8 {{value \"late\"}{active \"1\"}{posX \"12\"}{posY \"2\"}{gridWidth "
        "\"10\"}} {{Edit 9 {{style \"warn\"}} {}}}}"
        "}}}}}}}}}\n"));
    // A spy records only what is emitted after its construction, so it is set up before the peer
    // starts.
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    QVERIFY(handshake.wait(5000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    QPointer<View> view = CFEAui::frontEnds().first()->view();
    // Node 9 is the last one in the order. Testing for it first means that 6 and 8, which come
    // before it, can be dereferenced in the same condition.
    QTRY_VERIFY(view && view->nodeById(9) && view->nodeById(6)->widget() &&
                view->nodeById(8)->widget());
    QTRY_VERIFY(view->nodeById(1)->widget() && view->nodeById(1)->widget()->isVisible());
    QTRY_COMPARE(view->currentNode(), view->nodeById(6));
    // The four are Label, Edit, Message:error and Message:message; no other style in the list sets
    // textColor.
    QCOMPARE(view->styleRegistry()->definitionCount(StyleAttribute::textColor), 4);

    // Labels: the element's colour and weight, the class's size, underline,
    // gradient and frame.
    auto *title = qobject_cast<QLabel *>(view->nodeById(4)->widget());
    auto *customer = qobject_cast<QLabel *>(view->nodeById(5)->widget());
    QVERIFY(title && customer);
    QCOMPARE(colour(customer, customer->foregroundRole()), QStringLiteral("#000080"));
    QCOMPARE(customer->font().weight(), QFont::Bold);
    // The underline belongs to Label.title and must not spill over to a label without that class.
    QVERIFY(!customer->font().underline());
    QCOMPARE(title->font().weight(), QFont::Bold);
    QVERIFY(title->font().underline());
    // 2em is relative to the default font: with a default of 10 points the title would have 20.
    QCOMPARE(title->font().pointSizeF(), QFont().pointSizeF() * 2);
    // gradient() returns null for a brush that is not a gradient, so the pointer is checked before
    // its stops are read. It points into the brush of the label's palette and is valid only as
    // long as that palette is unchanged.
    const QGradient *gradient = title->palette().brush(title->backgroundRole()).gradient();
    QVERIFY(gradient);
    // The gradient runs from backgroundColor to backgroundGradientColor, so yellow is the first
    // stop and dodger blue, #1e90ff, the last.
    QCOMPARE(gradient->stops().first().second, QColor(Qt::yellow));
    QCOMPARE(gradient->stops().last().second.name(), QStringLiteral("#1e90ff"));
    QCOMPARE(title->frameStyle(), int(QFrame::Panel | QFrame::Sunken));
    QCOMPARE(title->lineWidth(), 2);
    QCOMPARE(customer->frameShape(), QFrame::NoFrame);

    // Fields: the element's colour and family for both, the focus background
    // for the current field only, the class's italics for the second.
    QWidget *current = view->nodeById(6)->widget();
    QWidget *other = view->nodeById(8)->widget();
    // findChild() looks at descendants and never at the widget itself. The cast that follows
    // covers a field whose widget is the line edit.
    auto *currentEdit = current->findChild<QLineEdit *>();
    if (!currentEdit)
        currentEdit = qobject_cast<QLineEdit *>(current);
    auto *otherEdit = other->findChild<QLineEdit *>();
    if (!otherEdit)
        otherEdit = qobject_cast<QLineEdit *>(other);
    QVERIFY(currentEdit && otherEdit);
    QTRY_COMPARE(colour(currentEdit, QPalette::Text), QStringLiteral("#006400"));
    QCOMPARE(colour(otherEdit, QPalette::Text), QStringLiteral("#006400"));
    // Light yellow is #ffffe0. The other field is only required to differ from it, since no style
    // in the list gives an unfocused Edit a background and its colour comes from elsewhere.
    QTRY_COMPARE(colour(currentEdit, QPalette::Base), QStringLiteral("#ffffe0"));
    QVERIFY(colour(otherEdit, QPalette::Base) != QStringLiteral("#ffffe0"));
    // The first family in the list doesn't exist, so the second one is taken. The family is
    // expected in lower case although the style spells it DejaVu Serif.
    QCOMPARE(currentEdit->font().family(), QStringLiteral("dejavu serif"));
    QVERIFY(!currentEdit->font().italic());
    QVERIFY(otherEdit->font().italic());

    // The window's status bar has the three stacked lines; an error message
    // shows in the error pseudo-state's colours, a message in its own.
    StatusBar *bar = view->statusBar();
    QVERIFY(bar);
    QVERIFY(bar->widget()->findChild<QWidget *>(QStringLiteral("w_VBOX")) ||
            bar->widget()->findChild<QWidget *>(bar->widget()->objectName().chopped(9) +
                                                QStringLiteral("VBOX")));
    // With the lines3 type, messages and errors have separate labels, which lets the two texts
    // below be checked independently.
    QVERIFY(bar->commentLabel() && bar->messageLabel() != bar->errorLabel());
    // The message is added as a child of window 1. Its type "error" selects the error label and
    // the Message:error colours: red, and gray90, which is #e5e5e5.
    peer.send("om 2 {{an 1 Message 50 {{type \"error\"}{text \"No such order\"}} {}}}\n");
    QTRY_COMPARE(bar->errorLabel()->text(), QStringLiteral("No such order"));
    QCOMPARE(colour(bar->errorLabel(), bar->errorLabel()->foregroundRole()),
             QStringLiteral("#ff0000"));
    QCOMPARE(colour(bar->errorLabel(), bar->errorLabel()->backgroundRole()),
             QStringLiteral("#e5e5e5"));
    peer.send("om 3 {{an 1 Message 51 {{type \"info\"}{text \"Saved\"}} {}}}\n");
    QTRY_COMPARE(bar->messageLabel()->text(), QStringLiteral("Saved"));
    QCOMPARE(colour(bar->messageLabel(), bar->messageLabel()->foregroundRole()),
             QStringLiteral("#0000ff"));

    QSignalSpy finished(&peer, &RuntimePeer::finished);
    // Stop ends the session from the runtime's side. Waiting for the peer to finish lets cleanup()
    // find the front end closed or closing.
    peer.send("meta Stop\n");
    QVERIFY(finished.wait(5000));
}

// Every render shows the current field's comment again; whatever decides its
// look may have changed in between, or not. A field's comment is that of its
// widget node. Orders are parsed and rendered in one go, so once an order's
// change is in the tree its render has run.
void TestStyleSession::commentFollowsStylesAndFonts()
{
    const QFont appFont = QApplication::font();
    // The comment label draws on two elements: its weight comes from Message and its colour from
    // Window. Window.alt is unused until the window is given that style name.
    const QByteArray styles =
        "{StyleList 20 {} {" + style(21, "Message", attribute(22, "fontWeight", "bold")) +
        style(23, "Window", attribute(24, "textColor", "navy")) +
        style(25, "Window.alt", attribute(26, "textColor", "dark green")) + "}}";
    RuntimePeer peer(peerOptions(QStringLiteral("styles-2")));
    peer.setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"6\"}} {" + styles +
        "{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {{width \"40\"}{height "
        "\"4\"}} {"
        "{FormField 6 {{value \"ACME\"}{active \"1\"}{posX \"0\"}{posY \"0\"}{gridWidth "
        "\"10\"}} {{Edit 7 {{comment \"Enter the customer\"}} {}}}}"
        "{FormField 8 {{value \"late\"}{active \"1\"}{posX \"0\"}{posY \"1\"}{gridWidth "
        "\"10\"}} {{Edit 9 {{comment \"Enter the customer\"}} {}}}}"
        "}}}}}}}}}\n"));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    QVERIFY(handshake.wait(5000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    QPointer<View> view = CFEAui::frontEnds().first()->view();
    QTRY_VERIFY(view && view->nodeById(6) && view->nodeById(6)->widget());
    QTRY_COMPARE(view->currentNode(), view->nodeById(6));
    // Both are guarded pointers to the first window's bar and label, kept for the whole test.
    // Later view->statusBar() returns another bar while a second window is current.
    const QPointer<StatusBar> bar = view->statusBar();
    QVERIFY(bar && bar->commentLabel());
    const QPointer<StatusLabel> label = bar->commentLabel();
    // Gives an empty string when the view or the node is gone, so it can be polled while an order
    // is still under way.
    const auto attributeOf = [&view](int id, const char *name) {
        QString value;
        if (const NodePointer node = view ? view->nodeById(id) : NodePointer())
            node->getAttribute(value, name);
        return value;
    };
    // All that a comment gives its label, as one text.
    const auto look = [&label] {
        QStringList parts{label->QLabel::text(),
                          label->toolTip(),
                          label->font().toString(),
                          QString::number(label->font().resolveMask()),
                          QString::number(label->palette().resolveMask()),
                          QString::number(label->autoFillBackground()),
                          QString::number(label->minimumWidth())};
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role)
                parts << label->palette()
                             .color(QPalette::ColorGroup(group), QPalette::ColorRole(role))
                             .name(QColor::HexArgb);
        }
        return parts.join(QLatin1Char('|'));
    };
    const QString comment = QStringLiteral("Enter the customer");
    // First compares the label with the expected values, then proves that they don't depend on how
    // the label got there. Bold is required throughout, so styles added later must combine with
    // the first Message style and not replace it.
    const auto check = [&](const QString &text, double pointSize, const QString &foreground,
                           const QString &background) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->toolTip(), text);
        QCOMPARE(label->font().pointSizeF(), pointSize);
        QCOMPARE(label->font().weight(), QFont::Bold);
        QCOMPARE(label->font().family(), QApplication::font().family());
        // The test window may or may not be the active one, so both groups must agree. The
        // background includes alpha: #00000000 is fully transparent, #ffffff00 opaque yellow.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            QCOMPARE(label->palette().color(group, label->foregroundRole()).name(), foreground);
            QCOMPARE(label->palette().color(group, label->backgroundRole()).name(QColor::HexArgb),
                     background);
        }
        // The same as the whole comment given again to a label that no
        // longer shows it.
        const QString kept = look();
        // With a foreign tool tip the label no longer matches the comment, so setComment() has to
        // apply it in full. The result must equal the look recorded just before; a difference
        // would mean that an earlier render had left something stale.
        label->setToolTip(QStringLiteral("elsewhere"));
        bar->setComment(text);
        QCOMPARE(look(), kept);
    };
    const double base = appFont.pointSizeF();
    check(comment, base, QStringLiteral("#000080"), QStringLiteral("#00000000"));
    // A failing QCOMPARE inside the lambda returns from the lambda only. Without this test after
    // each call the function would carry on after a failure.
    if (QTest::currentTestFailed())
        return;

    // A Message style that arrives later, and goes again.
    peer.send("om 2 {{an 20 Style 60 {{name \"Message:message\"}} {" +
              attribute(61, "fontSize", "20pt") + "}}}\n");
    // Attribute 61 is inside style 60 in the same order, so once it is found the whole style is in
    // the tree and the render has run.
    QTRY_VERIFY(view->nodeById(61));
    check(comment, 20, QStringLiteral("#000080"), QStringLiteral("#00000000"));
    if (QTest::currentTestFailed())
        return;
    // With style 60 removed the size must fall from 20 points back to the base size, while weight
    // and colour stay.
    peer.send("om 3 {{rn 60}}\n");
    QTRY_VERIFY(!view->nodeById(60));
    check(comment, base, QStringLiteral("#000080"), QStringLiteral("#00000000"));
    if (QTest::currentTestFailed())
        return;

    // The window's own style name changes its colour, no style changes.
    peer.send("om 4 {{un 1 {{style \"alt\"}}}}\n");
    QTRY_COMPARE(attributeOf(1, aui::attr::style), QStringLiteral("alt"));
    check(comment, base, QStringLiteral("#006400"), QStringLiteral("#00000000"));
    if (QTest::currentTestFailed())
        return;
    // A universal background.
    peer.send("om 5 {{an 20 Style 62 {{name \"*\"}} {" +
              attribute(63, "backgroundColor", "yellow") + "}}}\n");
    QTRY_VERIFY(view->nodeById(63));
    // The universal style adds a background and nothing else: the dark green of Window.alt,
    // #006400, has to survive it.
    check(comment, base, QStringLiteral("#006400"), QStringLiteral("#ffffff00"));
    if (QTest::currentTestFailed())
        return;

    // The application font, between two renders.
    QFont larger = appFont;
    // The new value of field 6 has nothing to do with its comment; it is sent to cause a render.
    // That render must notice that the application font has grown by 5 points although no style or
    // comment changed.
    larger.setPointSizeF(base + 5);
    QApplication::setFont(larger);
    peer.send("om 6 {{un 6 {{value \"ACME2\"}}}}\n");
    QTRY_COMPARE(attributeOf(6, aui::attr::value), QStringLiteral("ACME2"));
    check(comment, base + 5, QStringLiteral("#006400"), QStringLiteral("#ffffff00"));
    // Restored before the failure test below, so that a failed check doesn't leave the larger font
    // to the tests that follow. The label takes the old size again with the next render, which the
    // next order causes.
    QApplication::setFont(appFont);
    if (QTest::currentTestFailed())
        return;
    peer.send("om 7 {{un 6 {{value \"ACME3\"}}}}\n");
    QTRY_COMPARE(attributeOf(6, aui::attr::value), QStringLiteral("ACME3"));
    check(comment, base, QStringLiteral("#006400"), QStringLiteral("#ffffff00"));
    if (QTest::currentTestFailed())
        return;

    // Another comment, none, and back.
    peer.send("om 8 {{un 7 {{comment \"Two\\nlines\"}}}}\n");
    QTRY_COMPARE(attributeOf(7, aui::attr::comment), QStringLiteral("Two\nlines"));
    check(QStringLiteral("Two\nlines"), base, QStringLiteral("#006400"),
          QStringLiteral("#ffffff00"));
    if (QTest::currentTestFailed())
        return;
    peer.send("om 9 {{un 7 {{comment \"\"}}}}\n");
    QTRY_COMPARE(attributeOf(7, aui::attr::comment), QString());
    check(QString(), base, QStringLiteral("#006400"), QStringLiteral("#ffffff00"));
    // The label reports an empty text while the QLabel beneath holds one space.
    QCOMPARE(label->QLabel::text(), QStringLiteral(" "));
    if (QTest::currentTestFailed())
        return;
    peer.send("om 10 {{un 7 {{comment \"Enter the customer\"}}}}\n");
    QTRY_COMPARE(attributeOf(7, aui::attr::comment), comment);
    check(comment, base, QStringLiteral("#006400"), QStringLiteral("#ffffff00"));
    if (QTest::currentTestFailed())
        return;

    // Another window takes the comments while it is current; once it is
    // gone, after a change of styles, the first window's label shows the
    // same text on another field in the new look.
    peer.send("om 11 {{an 0 Window 30 {{name \"w2\"}} {{Form 31 {{name \"f2\"}} {{Grid 32 "
              "{{width \"40\"}{height \"4\"}} {{FormField 33 {{value \"x\"}{active \"1\"}{posX "
              "\"0\"}{posY \"0\"}{gridWidth \"10\"}} {{Edit 34 {{comment \"Other\"}} {}}}}}}}}}}"
              "{un 0 {{currentWindow \"30\"}{focus \"33\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(33));
    StatusBar *other = view->statusBar();
    QVERIFY(other && other != bar && other->commentLabel());
    QCOMPARE(other->commentLabel()->text(), QStringLiteral("Other"));
    // While window 30 is current its own bar shows the comment, and the first window's label keeps
    // its last text.
    QCOMPARE(label->text(), comment);
    // One order clears the window's class, adds a second style named Message, removes window 30
    // and makes field 8 current. Field 8 has the same comment as field 6, so the text is no sign
    // of a change, yet size and colour must become 15 points and navy. The yellow of the universal
    // style remains.
    peer.send("om 12 {{un 1 {{style \"\"}}}{an 20 Style 64 {{name \"Message\"}} {" +
              attribute(65, "fontSize", "15pt") +
              "}}{rn 30}{un 0 {{currentWindow \"1\"}{focus \"8\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(8));
    QCOMPARE(view->statusBar(), bar.data());
    check(comment, 15, QStringLiteral("#000080"), QStringLiteral("#ffffff00"));

    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.send("meta Stop\n");
    QVERIFY(finished.wait(5000));
}

// The runtime disables a button's action and enables it again: the button's
// colours follow the inactive style while it is disabled, in every colour
// group.
void TestStyleSession::buttonColoursFollowItsActiveState()
{
    const QByteArray styles =
        "{StyleList 20 {} {" + style(21, "Button", attribute(22, "textColor", "blue")) +
        style(23, "Button:inactive",
              attribute(24, "textColor", "red") + attribute(25, "backgroundColor", "gray90")) +
        "}}";
    RuntimePeer peer(peerOptions(QStringLiteral("styles-3")));
    // Button 10 and Action 12 share the name "save". The orders below change only the action, and
    // the button is enabled or disabled with it.
    peer.setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"6\"}} {" + styles +
        "{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {{width \"40\"}{height "
        "\"4\"}} {"
        "{FormField 6 {{value \"ACME\"}{active \"1\"}{posX \"0\"}{posY \"0\"}{gridWidth "
        "\"10\"}} {{Edit 7 {} {}}}}"
        "{Button 10 {{name \"save\"}{text \"Save\"}{posX \"12\"}{posY \"0\"}"
        "{gridWidth \"8\"}} {}}"
        "}}}}{Dialog 11 {{active \"1\"}} {{Action 12 {{name \"save\"}{active \"1\"}} {}}}}"
        "}}}}}\n"));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    QVERIFY(handshake.wait(5000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    QPointer<View> view = CFEAui::frontEnds().first()->view();
    QTRY_VERIFY(view && view->nodeById(10) && view->nodeById(10)->widget());
    QTRY_COMPARE(view->currentNode(), view->nodeById(6));
    QPointer<QPushButton> button = qobject_cast<QPushButton *>(view->nodeById(10)->widget());
    QVERIFY(button);
    // Gives foreground and background as one text, such as "#ff0000 #e5e5e5", so that both are
    // compared at once.
    const auto colours = [&button](QPalette::ColorGroup group) {
        return button->palette().color(group, button->foregroundRole()).name() + QLatin1Char(' ') +
               button->palette().color(group, button->backgroundRole()).name();
    };
    QVERIFY(button->isEnabled());
    QCOMPARE(button->palette().color(QPalette::Active, button->foregroundRole()).name(),
             QStringLiteral("#0000ff"));

    peer.send("om 2 {{un 12 {{active \"0\"}}}}\n");
    QTRY_VERIFY(button && !button->isEnabled());
    // A disabled button is painted from the Disabled group, but the inactive style has to fill the
    // Active group as well.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled})
        QCOMPARE(colours(group), QStringLiteral("#ff0000 #e5e5e5"));

    peer.send("om 3 {{un 12 {{active \"1\"}}}}\n");
    QTRY_VERIFY(button && button->isEnabled());
    QCOMPARE(button->palette().color(QPalette::Active, button->foregroundRole()).name(),
             QStringLiteral("#0000ff"));
    // Button itself sets no background, so the expected colour is unknown; what counts is that the
    // gray90 of the inactive style has gone.
    QVERIFY(button->palette().color(QPalette::Active, button->backgroundRole()).name() !=
            QStringLiteral("#e5e5e5"));

    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.send("meta Stop\n");
    QVERIFY(finished.wait(5000));
}

void TestStyleSession::buttonStyledInItsOwnState_data()
{
    // The columns are the style name the button is built with, whether its action is active,
    // whether it is given style "b" later, and the foreground expected at the end.
    QTest::addColumn<QByteArray>("firstStyle");
    QTest::addColumn<QByteArray>("actionActive");
    QTest::addColumn<bool>("restyled");
    QTest::addColumn<QString>("foreground");

    QTest::newRow("built enabled")
        << QByteArray("b") << QByteArray("1") << false << QStringLiteral("#008000");
    QTest::newRow("new style while enabled")
        << QByteArray("a") << QByteArray("1") << true << QStringLiteral("#008000");
    // Traced: the button is built with class a, which has no style, and disabled by its action.
    // Style b then arrives, Button.b:inactive applies, and red, #ff0000, is expected.
    QTest::newRow("new style while disabled")
        << QByteArray("a") << QByteArray("0") << true << QStringLiteral("#ff0000");
}

// A button takes its style in its own state, active or inactive, when its
// view is built and when the runtime gives it another style name.
void TestStyleSession::buttonStyledInItsOwnState()
{
    QFETCH(QByteArray, firstStyle);
    QFETCH(QByteArray, actionActive);
    QFETCH(bool, restyled);
    QFETCH(QString, foreground);
    // Both states override the blue of the plain class, so blue in the result would mean that the
    // button's state was ignored. Class a is left out of the list on purpose of contrast: a button
    // with it has no colour from here.
    const QByteArray styles =
        "{StyleList 20 {} {" + style(21, "Button.b", attribute(22, "textColor", "blue")) +
        style(23, "Button.b:active", attribute(24, "textColor", "green")) +
        style(25, "Button.b:inactive", attribute(26, "textColor", "red")) + "}}";
    RuntimePeer peer(peerOptions(QStringLiteral("styles-5")));
    peer.setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"6\"}} {" + styles +
        "{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {{width \"40\"}{height "
        "\"4\"}} {"
        "{FormField 6 {{value \"ACME\"}{active \"1\"}{posX \"0\"}{posY \"0\"}{gridWidth "
        "\"10\"}} {{Edit 7 {} {}}}}"
        "{Button 10 {{name \"save\"}{text \"Save\"}{style \"" +
        firstStyle +
        "\"}{posX \"12\"}{posY \"0\"}{gridWidth \"8\"}} {}}"
        "}}}}{Dialog 11 {{active \"1\"}} {{Action 12 {{name \"save\"}{active \"" +
        actionActive + "\"}} {}}}}}}}}}\n"));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    QVERIFY(handshake.wait(5000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    QPointer<View> view = CFEAui::frontEnds().first()->view();
    QTRY_VERIFY(view && view->nodeById(10) && view->nodeById(10)->widget());
    QTRY_COMPARE(view->currentNode(), view->nodeById(6));
    QPointer<QPushButton> button = qobject_cast<QPushButton *>(view->nodeById(10)->widget());
    QVERIFY(button);
    // The state must be settled before the new style name is sent, or the row would not test a
    // restyling in that state.
    QTRY_COMPARE(button->isEnabled(), actionActive == "1");
    if (restyled)
        peer.send("om 2 {{un 10 {{style \"b\"}}}}\n");
    QTRY_COMPARE(colour(button, button->foregroundRole()), foreground);
    // The Disabled group carries the same colour even when the button is enabled, since the style
    // of the current state fills the groups alike.
    QCOMPARE(button->palette().color(QPalette::Disabled, button->foregroundRole()).name(),
             foreground);

    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.send("meta Stop\n");
    QVERIFY(finished.wait(5000));
}

// The runtime gives a style that is already filed one more attribute, then
// adds a field of the same kind: the new field shows it. The field built
// before asked for that attribute in the same state.
void TestStyleSession::attributeAddedToAStyleReachesFieldsBuiltLater()
{
    // At first textColor is defined for Label alone, so an Edit that asks for it finds nothing of
    // its own.
    const QByteArray styles = "{StyleList 20 {} {" +
                              style(21, "Label", attribute(22, "textColor", "navy")) +
                              style(23, "Edit", attribute(24, "fontWeight", "bold")) + "}}";
    // The inner Edit takes the next id, so the caller must leave id + 1 free: field(40, 2) uses 40
    // and 41 and sits in row 2.
    const auto field = [](int id, int y) {
        return "{FormField " + QByteArray::number(id) +
               " {{value \"v\"}{active \"1\"}"
               "{posX \"0\"}{posY \"" +
               QByteArray::number(y) + "\"}{gridWidth \"10\"}} {{Edit " +
               QByteArray::number(id + 1) + " {} {}}}}";
    };
    RuntimePeer peer(peerOptions(QStringLiteral("styles-4")));
    peer.setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"6\"}} {" + styles +
        "{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {{width \"40\"}{height "
        "\"4\"}} {" +
        field(6, 0) + field(8, 1) + "}}}}}}}}}\n"));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    QVERIFY(handshake.wait(5000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    QPointer<View> view = CFEAui::frontEnds().first()->view();
    QTRY_VERIFY(view && view->nodeById(8) && view->nodeById(8)->widget());
    QTRY_COMPARE(view->currentNode(), view->nodeById(6));
    // Dereferences the node and its widget unchecked, so callers first wait until both exist.
    const auto editOf = [&view](int id) {
        QWidget *widget = view->nodeById(id)->widget();
        auto *edit = widget->findChild<QLineEdit *>();
        return edit ? edit : qobject_cast<QLineEdit *>(widget);
    };
    QVERIFY(editOf(8));
    QTRY_VERIFY(editOf(8)->font().bold());
    // Establishes the state before the change: the field is bold but not dark green.
    QVERIFY(colour(editOf(8), QPalette::Text) != QStringLiteral("#006400"));

    peer.send("om 2 {{an 23 StyleAttribute 30 {{name \"textColor\"}{value \"dark green\"}} "
              "{}}}\n");
    // The attribute must be in the tree before the new field is sent, so that the field is built
    // after the style has changed.
    QTRY_VERIFY(view && view->nodeById(30));
    // field() returns a node in its own braces, as the child list of the grid needs it. In an "an"
    // order the node follows the parent's id without them, so mid(1) and chopped(1) strip one
    // brace at either end.
    peer.send("om 3 {{an 3 " + field(40, 2).mid(1).chopped(1) + "}}\n");
    QTRY_VERIFY(view && view->nodeById(40) && view->nodeById(40)->widget() && editOf(40));
    // Bold comes from the attribute the style had from the start and dark green from the added
    // one; the new field must show both.
    QTRY_VERIFY(editOf(40)->font().bold());
    QCOMPARE(colour(editOf(40), QPalette::Text), QStringLiteral("#006400"));

    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.send("meta Stop\n");
    QVERIFY(finished.wait(5000));
}

MOX_TEST_MAIN(TestStyleSession)
#include "tst_stylesession.moc"

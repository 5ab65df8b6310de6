// The status bar of a window: the fourteen arrangements of its areas by the
// statusBarType style, the comment, message and error display with their
// tip boxes, and the status labels.
#include "../../common/isolatedhome.h"
#include "../stylefixture.h"
#include "connection/connectionhost.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/statusbar.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wmessagebox.h"

#include <QApplication>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Records the boxes queued for the user.
class BoxHost : public ConnectionHost
{
public:
    // The object registers itself for as long as it lives and clears the host when it goes,
    // without restoring an earlier one, so only one may exist at a time. Tests declare it before
    // their Bar, so the status bar is torn down while the host is still installed.
    BoxHost() { ConnectionHost::install(this); }
    ~BoxHost() override { ConnectionHost::install(nullptr); }
    int queueMessageBox(const QString &title, const QString &text, QWidget *,
                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                        QMessageBox::StandardButton, QObject *, int = -1) override
    {
        // The box is only written down and never shown, so a queued box cannot block a test. Title
        // and text go in with one call, then the two enum values as numbers: an information box
        // titled "Comment" with text "x" and no buttons becomes "Comment/x/1/0".
        boxes << QStringLiteral("%1/%2/%3/%4").arg(title, text).arg(int(icon)).arg(int(buttons));
        return boxes.size();
    }
    QStringList boxes;
};

// A UserInterface with one window, its main window named "w1", and the
// styles of the test.
struct Bar
{
    // The styles have to be in the fixture before the StatusBar is made, because the tests look at
    // the arrangement straight after construction. The nodes are made from the root down, since
    // each createNode call takes its parent.
    explicit Bar(const QString &styles)
    {
        fixture.addAll(styles);
        ui = NodePointer(createNode(&fixture.view, nullptr, 2, u"UserInterface"));
        fixture.view.setUserInterface(ui);
        window = NodePointer(createNode(&fixture.view, ui, 3, u"Window"));
        main = new WMainWindow(QStringLiteral("w1"));
        bar = new StatusBar(&fixture.view, window, main, true);
    }
    // Tears down in the reverse order of the constructor: the status bar before the main window
    // that holds its widget, then the window node before its parent. The bar and main pointers may
    // be null by now, as they are QPointers; after disposedWhileTipBoxRuns, dispose is called with
    // null.
    ~Bar()
    {
        StatusBar::dispose(bar.data());
        delete main.data();
        window->removeFromTree();
        ui->removeFromTree();
    }
    // Makes a Message node as a child of the window, with an id of its own. The node stays in the
    // tree and in the messages list until the Bar goes, so every call adds one to the window's
    // child count, which commentAgainAfterSharedLabelChanged relies on.
    NodePointer message(const QString &type, const QString &text)
    {
        NodePointer node(createNode(&fixture.view, window, nextId++, u"Message"));
        node->setAttribute(aui::attr::type, type);
        node->setAttribute(aui::attr::text, text);
        messages << node;
        return node;
    }
    static QString area(const QLabel *label)
    {
        // Cuts the common prefix off the object name, so "w1_STATUSBAR_ERROR" reads "ERROR". A
        // kind without an area gives "-" and not an empty string, which keeps the gap visible in
        // the expected texts.
        return label ? label->objectName().mid(QStringLiteral("w1_STATUSBAR_").size())
                     : QStringLiteral("-");
    }
    // The form, the areas in order and which area each kind uses.
    QString arrangement() const
    {
        QStatusBar *widget = bar->widget();
        QStringList areas;
        QString form = QStringLiteral("panels");
        // The container named "w1_VBOX" exists only in the stacked arrangements, so its presence
        // decides the form. With lines1 the result is "stacked COMMENT ERROR; c=COMMENT m=ERROR
        // e=ERROR".
        if (auto *stack = widget->findChild<QWidget *>(QStringLiteral("w1_VBOX"))) {
            form = QStringLiteral("stacked");
            for (int i = 0; i < stack->layout()->count(); ++i)
                areas << area(stack->layout()->itemAt(i)->widget()->findChild<StatusLabel *>());
        } else {
            // Without the stack the areas are direct children of the bar. Children that are no
            // widgets, such as a layout, fail the cast, and widgets with no StatusLabel below them
            // are passed over. findChild searches descendants only, so a StatusLabel placed
            // directly in the bar is not listed either.
            for (QObject *child : widget->children()) {
                auto *areaWidget = qobject_cast<QWidget *>(child);
                auto *label = areaWidget ? areaWidget->findChild<StatusLabel *>() : nullptr;
                if (label)
                    areas << area(label);
            }
        }
        QString text = QStringLiteral("%1 %2; c=%3 m=%4 e=%5")
                           .arg(form, areas.join(QLatin1Char(' ')), area(bar->commentLabel()),
                                area(bar->messageLabel()), area(bar->errorLabel()));
        // Bar never shows its main window, and isVisible also needs every parent to be shown.
        // isHidden asks about the widget alone and so tells a hidden status bar from one that
        // merely sits in an unshown window.
        if (widget->isHidden())
            text += QStringLiteral(" hidden");
        return text;
    }
    // Takes the bare area name, so "INFO" finds "w1_STATUSBAR_INFO_BUTTON". The result is null
    // when the arrangement has no such area, and the callers use it unchecked, so they must ask
    // only for areas their statusBarType has.
    QToolButton *button(const char *name) const
    {
        return main->findChild<QToolButton *>(QStringLiteral("w1_STATUSBAR_") +
                                              QLatin1String(name) + QLatin1String("_BUTTON"));
    }

    // Declared first and therefore destroyed last: the view in it has to outlive the nodes and
    // widgets that the members below point to.
    Styles fixture;
    NodePointer ui;
    NodePointer window;
    QList<NodePointer> messages;
    QPointer<WMainWindow> main;
    QPointer<StatusBar> bar;
    // Message ids start well above 2 and 3, which the constructor gives to the root and the
    // window, so they cannot collide with them.
    int nextId = 100;
};

// Runs the click and answers the box it opens: its title, text and icon.
QString clickAndReadBox(QToolButton *button)
{
    QString seen = QStringLiteral("no box");
    // The box runs an event loop of its own, so click() returns only when the box is closed. The
    // timer therefore has to be started before the click; it then fires inside that loop, where
    // the box is the active modal widget, and its accept() lets click() return.
    QTimer::singleShot(0, [&seen] {
        if (auto *box = qobject_cast<WMessageBox *>(QApplication::activeModalWidget())) {
            seen = QStringLiteral("%1/%2/%3")
                       .arg(box->windowTitle(), box->text())
                       .arg(int(box->icon()));
            box->accept();
        }
    });
    button->click();
    return seen;
}

} // namespace

// Each test makes the Bar or label it needs as a local object, so no style, node or widget carries
// over from one data row to the next.
class TestStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void arrangementByStatusBarType_data();
    void arrangementByStatusBarType();
    void objectNamesColoursAndInsertLabel();
    void commentByPosition_data();
    void commentByPosition();
    void commentWithoutCommentArea();
    void messagesAndErrors();
    void commentAgainAfterSharedLabelChanged();
    void commentTakesItsLabelBack_data();
    void commentTakesItsLabelBack();
    void messageColours();
    void disposedWhileTipBoxRuns();
    void statusLabelPlaceholderAndSize();
};

void TestStatusBar::arrangementByStatusBarType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected");
    // The arrangement of panels2, which is also what the bar falls back to without a style or with
    // a value it doesn't know. It is shared so that those rows cannot drift apart.
    const QString standard = QStringLiteral("panels COMMENT INFO; c=COMMENT m=INFO e=INFO");
    QTest::newRow("lines1") << "lines1"
                            << "stacked COMMENT ERROR; c=COMMENT m=ERROR e=ERROR";
    QTest::newRow("lines2") << "lines2"
                            << "stacked ERROR COMMENT; c=COMMENT m=ERROR e=ERROR";
    QTest::newRow("lines3") << "lines3"
                            << "stacked ERROR INFO COMMENT; c=COMMENT m=INFO e=ERROR";
    QTest::newRow("lines4") << "lines4"
                            << "stacked ERROR INFO; c=- m=INFO e=ERROR";
    QTest::newRow("lines5") << "lines5"
                            << "stacked INFO ERROR; c=- m=INFO e=ERROR";
    // lines6 and panels1 both have a single ERROR area, but differ in the comment: lines6 gives it
    // no label, so c is "-", while panels1 puts it into the ERROR label too.
    QTest::newRow("lines6") << "lines6"
                            << "panels ERROR; c=- m=ERROR e=ERROR";
    QTest::newRow("lines7") << "lines7"
                            << "stacked COMMENT INFO ERROR; c=COMMENT m=INFO e=ERROR";
    QTest::newRow("panels1") << "panels1"
                             << "panels ERROR; c=ERROR m=ERROR e=ERROR";
    QTest::newRow("panels2") << "panels2" << standard;
    QTest::newRow("panels3") << "panels3"
                             << "panels ERROR COMMENT; c=COMMENT m=ERROR e=ERROR";
    QTest::newRow("panels4") << "panels4"
                             << "panels INFO ERROR; c=- m=INFO e=ERROR";
    QTest::newRow("panels5") << "panels5"
                             << "panels ERROR INFO; c=- m=INFO e=ERROR";
    QTest::newRow("panels6") << "panels6"
                             << "panels COMMENT ERROR INFO; c=COMMENT m=INFO e=ERROR";
    QTest::newRow("panels7") << "panels7"
                             << "panels COMMENT INFO ERROR; c=COMMENT m=INFO e=ERROR";
    QTest::newRow("no style") << "" << standard;
    // The values are compared with their case: "Lines1" is not "lines1" and gives the standard
    // panels, not the stack.
    QTest::newRow("other case") << "Lines1" << standard;
    // "none" and "0" hide the bar but still build all its areas, so the three labels exist and can
    // be written to in a hidden bar.
    QTest::newRow("none") << "none" << standard + QStringLiteral(" hidden");
    QTest::newRow("0") << "0" << standard + QStringLiteral(" hidden");
}

void TestStatusBar::arrangementByStatusBarType()
{
    QFETCH(QString, type);
    QFETCH(QString, expected);
    // The row with an empty type uses an unrelated Label style, so that statusBarType is not set
    // at all instead of being set to an empty value.
    Bar bar(type.isEmpty() ? QStringLiteral("Label textColor=red")
                           : QStringLiteral("Window statusBarType=") + type);
    QCOMPARE(bar.arrangement(), expected);
    // Every button waits hidden until a text is shortened.
    for (QToolButton *button : bar.main->findChildren<QToolButton *>())
        QVERIFY(button->isHidden());
}

void TestStatusBar::objectNamesColoursAndInsertLabel()
{
    // The window gets two competing backgrounds: yellow from "*" and red from "Window". The labels
    // must come out yellow, so the window's own rule must not win here, while its text colour does
    // count. lines3 is a stacked form, which is why w1_VBOX is among the names checked below.
    Bar bar(QStringLiteral("Window statusBarType=lines3 textColor=navy; "
                           "* backgroundColor=yellow; Window backgroundColor=red"));
    QStatusBar *widget = bar.bar->widget();
    QCOMPARE(widget->objectName(), QStringLiteral("w1_STATUSBAR"));
    QCOMPARE(widget, bar.main->statusBar());
    QVERIFY(bar.main->hasStatusBar());
    for (const char *name : {"w1_STATUSBAR_COMMENT", "w1_STATUSBAR_COMMENT_BUTTON",
                             "w1_STATUSBAR_INFO", "w1_STATUSBAR_INFO_BUTTON", "w1_STATUSBAR_ERROR",
                             "w1_STATUSBAR_ERROR_BUTTON", "w1_STATUSBAR_INSERT", "w1_VBOX"})
        QVERIFY2(widget->findChild<QWidget *>(QLatin1String(name)), name);
    StatusLabel *insert = bar.bar->insertLabel();
    QCOMPARE(insert->text(), QStringLiteral("OVR"));
    // The window's text colour, the background of the "*" styles only.
    for (StatusLabel *label : {bar.bar->commentLabel(), bar.bar->errorLabel(), insert}) {
        QCOMPARE(label->property("paletteForegroundColor").toString(), QStringLiteral("#000080"));
        QCOMPARE(label->property("paletteBackgroundColor").toString(), QStringLiteral("#ffff00"));
    }
    bar.bar->setInsertLabelEnabled(false);
    QVERIFY(!insert->isEnabled());
    bar.bar->setInsertLabelEnabled(true);
    QVERIFY(insert->isEnabled());
}

// "shown" is the label's text, "button" says whether the tip button appears and "box" whether a
// box is queued. With "statustip" and "both" the label keeps only the first line, and the button
// leads to the rest; with "popup" or no position it holds both lines and needs no button.
void TestStatusBar::commentByPosition_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("box");
    QTest::newRow("no position") << ""
                                 << "one\ntwo"
                                 << "one\ntwo" << false << false;
    QTest::newRow("statustip") << "statustip"
                               << "one\ntwo"
                               << "one" << true << false;
    QTest::newRow("both") << "both"
                          << "one\ntwo"
                          << "one" << true << true;
    QTest::newRow("popup") << "popup"
                           << "one\ntwo"
                           << "one\ntwo" << false << true;
    // An empty comment clears the label and asks for nothing else: no box and no button, even with
    // "both", which would give both for a text of two lines.
    QTest::newRow("empty comment") << "both"
                                   << ""
                                   << "" << false << false;
}

void TestStatusBar::commentByPosition()
{
    QFETCH(QString, position);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(bool, button);
    QFETCH(bool, box);
    BoxHost host;
    Bar bar(QStringLiteral("Window commentPosition=") + position +
            QStringLiteral("; Message fontWeight=bold"));
    // A comment is set beforehand so that the row with the empty text has something to clear. With
    // "both" and "popup" it queues a box as well, which is dropped so that only the box of the
    // second call counts.
    bar.bar->setComment(QStringLiteral("earlier"));
    host.boxes.clear();
    bar.bar->setComment(text);
    StatusLabel *label = bar.bar->commentLabel();
    QCOMPARE(label->text(), shown);
    QCOMPARE(label->toolTip(), text);
    // The main window is not shown, so isVisible is false whatever the button's state is, and the
    // second half of the condition decides.
    QCOMPARE(bar.button("COMMENT")->isVisible() || !bar.button("COMMENT")->isHidden(), button);
    // The comment takes the font of Message styles.
    QCOMPARE(label->font().weight(), QFont::Bold);
    const QString queued =
        QStringLiteral("Comment/%1/%2/%3").arg(text).arg(int(QMessageBox::Information)).arg(0);
    QCOMPARE(host.boxes, box ? QStringList{queued} : QStringList());
    if (button) {
        QCOMPARE(clickAndReadBox(bar.button("COMMENT")),
                 QStringLiteral("Comment/%1/%2").arg(text).arg(int(QMessageBox::Information)));
        // Connected once, however often the comment is shown.
        bar.bar->setComment(text);
        // Counts the dialogs that the two timers meet. A box which the first timer has accepted is
        // no longer the active modal widget, so one box is counted once even if both timers run in
        // its loop.
        int opened = 0;
        QTimer::singleShot(0, [&opened] {
            if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++opened;
                box->accept();
            }
        });
        QTimer::singleShot(0, [&opened] {
            if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++opened;
                box->accept();
            }
        });
        bar.button("COMMENT")->click();
        QCOMPARE(opened, 1);
    }
    // The transient node that gave the font is gone again.
    QCOMPARE(bar.window->childNodes().size(), 0);
}

void TestStatusBar::commentWithoutCommentArea()
{
    BoxHost host;
    Bar bar(QStringLiteral("Window statusBarType=lines6 commentPosition=popup"));
    QVERIFY(!bar.bar->commentLabel());
    // lines6 has no comment area, yet the box is still queued: "popup" works without a label. The
    // text must not land in the error label instead, as the check two lines on shows.
    bar.bar->setComment(QStringLiteral("help"));
    QCOMPARE(host.boxes.size(), 1);
    QCOMPARE(bar.bar->errorLabel()->text(), QString());
    // No comment area: the tip slot opens nothing.
    QString seen = QStringLiteral("no box");
    QTimer::singleShot(0, [&seen] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            seen = box->windowTitle();
            box->close();
        }
    });
    bar.bar->showCommentStatusTip();
    // When no box opens, no inner loop has run the timer. Processing the events here runs it while
    // "seen" still exists and before its value is checked.
    QCoreApplication::processEvents();
    QCOMPARE(seen, QStringLiteral("no box"));

    // With panels1 the comment, the message and the error share one panel.
    Bar single(QStringLiteral("Window statusBarType=panels1"));
    // All three kinds write to the same label and the last one wins: "comment" is replaced by
    // "note", and "note" by "bad". Both Bars name their window "w1", but look up widgets only
    // below their own main window.
    single.bar->setComment(QStringLiteral("comment"));
    QCOMPARE(single.bar->errorLabel()->text(), QStringLiteral("comment"));
    single.bar->updateMessageLabel(single.message(QStringLiteral("info"), QStringLiteral("note")),
                                   StatusBar::MessageLabel);
    QCOMPARE(single.bar->errorLabel()->text(), QStringLiteral("note"));
    single.bar->updateMessageLabel(single.message(QStringLiteral("error"), QStringLiteral("bad")),
                                   StatusBar::ErrorLabel);
    QCOMPARE(single.bar->errorLabel()->text(), QStringLiteral("bad"));
}

void TestStatusBar::messagesAndErrors()
{
    // errorMessagePosition applies to errors alone. The error below is therefore cut to its first
    // line and gets the button, with the whole text in the tool tip and the box.
    Bar bar(QStringLiteral("Window statusBarType=panels7 errorMessagePosition=statustip"));
    StatusBar *status = bar.bar;
    status->updateMessageLabel(bar.message(QStringLiteral("info"), QStringLiteral("saved")),
                               StatusBar::MessageLabel);
    QCOMPARE(status->messageLabel()->text(), QStringLiteral("saved"));
    QVERIFY(bar.button("INFO")->isHidden());

    status->updateMessageLabel(
        bar.message(QStringLiteral("error"), QStringLiteral("first line\nsecond line")),
        StatusBar::ErrorLabel);
    QCOMPARE(status->errorLabel()->text(), QStringLiteral("first line"));
    QCOMPARE(status->errorLabel()->toolTip(), QStringLiteral("first line\nsecond line"));
    QVERIFY(!bar.button("ERROR")->isHidden());
    QCOMPARE(
        clickAndReadBox(bar.button("ERROR")),
        QStringLiteral("Error message/first line\nsecond line/%1").arg(int(QMessageBox::Warning)));

    // A message shown only in a box leaves the label as it was.
    const NodePointer popup = bar.message(QStringLiteral("info"), QStringLiteral("in a box"));
    Styles &styles = bar.fixture;
    // The style arrives after the status bar was built and still takes effect, so the position is
    // looked up when a message is shown and not once at construction. The node picks the rule
    // through its style attribute "boxed".
    styles.add(QStringLiteral("Message.boxed position=popup"));
    popup->setAttribute(aui::attr::style, QStringLiteral("boxed"));
    status->updateMessageLabel(popup, StatusBar::MessageLabel);
    QCOMPARE(status->messageLabel()->text(), QStringLiteral("saved"));

    // An empty error clears the label.
    status->updateMessageLabel(bar.message(QStringLiteral("error"), QString()),
                               StatusBar::ErrorLabel);
    QCOMPARE(status->errorLabel()->text(), QString());
    // An alpha of 0 means that the cleared label has no background colour of its own left over
    // from the earlier error.
    QCOMPARE(status->errorLabel()->palette().color(status->errorLabel()->backgroundRole()).alpha(),
             0);
}

// With "panels1" errors show in the comment's label: the same comment once
// more takes the label back, even with the very same text.
void TestStatusBar::commentAgainAfterSharedLabelChanged()
{
    Bar bar(QStringLiteral("Window statusBarType=panels1 textColor=navy; Message fontWeight=bold; "
                           "Message.big fontSize=20pt textColor=red"));
    StatusBar *status = bar.bar;
    StatusLabel *label = status->commentLabel();
    QCOMPARE(label, status->errorLabel());
    const QFont base = QApplication::font();
    // Collects what the user would see: text, tool tip, font size, weight and text colour. The
    // inactive colour group is read because the window was never activated. The error below reads
    // "hint|hint|20|", the bold weight and "|#ff0000".
    const auto look = [label] {
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(label->text(), label->toolTip())
            .arg(label->font().pointSizeF())
            .arg(label->font().weight())
            .arg(label->palette().color(QPalette::Inactive, label->foregroundRole()).name());
    };
    const QString comment =
        QStringLiteral("hint|hint|%1|%2|#000080").arg(base.pointSizeF()).arg(int(QFont::Bold));
    status->setComment(QStringLiteral("hint"));
    QCOMPARE(look(), comment);
    const QPalette palette = label->palette();
    status->setComment(QStringLiteral("hint"));
    QCOMPARE(look(), comment);

    // The error has the same text as the comment on purpose. Comparing texts alone would find
    // nothing to do on the next setComment, and the label would stay at 20 points and red.
    const NodePointer error = bar.message(QStringLiteral("error"), QStringLiteral("hint"));
    error->setAttribute(aui::attr::style, QStringLiteral("big"));
    status->updateMessageLabel(error, StatusBar::ErrorLabel);
    QCOMPARE(look(), QStringLiteral("hint|hint|20|%1|#ff0000").arg(int(QFont::Bold)));
    status->setComment(QStringLiteral("hint"));
    QCOMPARE(look(), comment);
    QCOMPARE(label->palette(), palette);
    // Only the error's node is left under the window.
    QCOMPARE(bar.window->childNodes().size(), 1);
}

// Whatever else changed the comment's label in between, the same comment
// again leaves it as a full application of the comment does: as the first
// time, except for colours another party made the label's own.
void TestStatusBar::commentTakesItsLabelBack_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("asFirst");
    // The row name is also the value that the test compares to choose its change, so both
    // spellings must agree. A name that matches no branch changes nothing and fails at the check
    // that the look differs from the first.
    for (const char *change : {"nothing", "text", "minimum width", "font", "font mask", "palette",
                               "auto-fill", "tool tip", "button"})
        QTest::newRow(change) << QString::fromLatin1(change) << true;
    QTest::newRow("palette mask") << QStringLiteral("palette mask") << false;
    QTest::newRow("colours inherited") << QStringLiteral("colours inherited") << false;
}

void TestStatusBar::commentTakesItsLabelBack()
{
    QFETCH(QString, change);
    QFETCH(bool, asFirst);
    Bar bar(QStringLiteral("Window textColor=navy; Message fontWeight=bold"));
    StatusBar *status = bar.bar;
    StatusLabel *label = status->commentLabel();
    QToolButton *button =
        bar.main->findChild<QToolButton *>(QStringLiteral("w1_STATUSBAR_COMMENT_BUTTON"));
    QVERIFY(label && button);
    // QLabel::text() is called by its qualified name to read the text really stored, including the
    // space that StatusLabel keeps for an empty text. The resolve masks and the two attributes
    // tell which values are the label's own and which are inherited, something that colours and
    // font values alone do not show.
    const auto look = [label, button] {
        QStringList parts{label->QLabel::text(),
                          label->toolTip(),
                          label->font().toString(),
                          QString::number(label->font().resolveMask()),
                          QString::number(label->palette().resolveMask()),
                          QString::number(label->autoFillBackground()),
                          QString::number(label->minimumWidth()),
                          QString::number(label->testAttribute(Qt::WA_SetFont)),
                          QString::number(label->testAttribute(Qt::WA_SetPalette)),
                          QString::number(button->isHidden())};
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role)
                parts << label->palette()
                             .color(QPalette::ColorGroup(group), QPalette::ColorRole(role))
                             .name(QColor::HexArgb);
        }
        return parts.join(QLatin1Char('|'));
    };
    status->setComment(QStringLiteral("hint"));
    const QString first = look();
    QCOMPARE(label->text(), QStringLiteral("hint"));
    QCOMPARE(label->font().weight(), QFont::Bold);

    if (change == QLatin1String("text")) {
        label->setText(QStringLiteral("something longer"));
    } else if (change == QLatin1String("minimum width")) {
        label->setMinimumWidth(1);
    } else if (change == QLatin1String("font")) {
        label->setFont(QFont(QStringLiteral("monospace"), 30));
    } else if (change == QLatin1String("font mask")) {
        // The same values, one more of them the label's own.
        QFont font = label->font();
        font.setResolveMask(font.resolveMask() | QFont::StretchResolved);
        label->setFont(font);
    } else if (change == QLatin1String("palette")) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(palette);
    } else if (change == QLatin1String("palette mask")) {
        // The same colours on the application's palette, whose other
        // colours become the label's own.
        const QPalette own = label->palette();
        QPalette palette = QApplication::palette(label);
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto g = QPalette::ColorGroup(group);
                const auto r = QPalette::ColorRole(role);
                // setBrush marks a role as the palette's own even if the value stays the same.
                // Setting only the brushes that differ keeps those marks to the roles that need
                // them.
                if (palette.brush(g, r) != own.brush(g, r))
                    palette.setBrush(g, r, own.brush(g, r));
            }
        }
        label->setPalette(palette);
    } else if (change == QLatin1String("colours inherited")) {
        // The same colours from the parent, the label's own only one.
        const QPalette own = label->palette();
        label->parentWidget()->setPalette(own);
        QPalette palette = own;
        // Clearing the mask makes the label take every colour from its parent, which now has the
        // same ones. The one brush set afterwards keeps the mask from being empty, so the label
        // still counts as having a palette of its own.
        palette.setResolveMask(0);
        palette.setBrush(QPalette::ToolTipBase, own.brush(QPalette::ToolTipBase));
        label->setPalette(palette);
    } else if (change == QLatin1String("auto-fill")) {
        label->setAutoFillBackground(false);
    } else if (change == QLatin1String("tool tip")) {
        label->setToolTip(QStringLiteral("else"));
    } else if (change == QLatin1String("button")) {
        button->show();
    }
    // Makes sure that the change really altered the label; otherwise the comparison after the
    // second setComment would pass without proving anything.
    if (change != QLatin1String("nothing"))
        QVERIFY(look() != first);
    status->setComment(QStringLiteral("hint"));
    const QString again = look();
    if (asFirst)
        QCOMPARE(again, first);
    // A label that no longer shows the comment takes all of it.
    label->setToolTip(QStringLiteral("else"));
    status->setComment(QStringLiteral("hint"));
    // Compared with "again" and not with "first", so it holds for the two palette rows too:
    // repeating the comment over an otherwise untouched label must give the same result as
    // applying it after the tool tip was changed.
    QCOMPARE(look(), again);
}

void TestStatusBar::messageColours()
{
    // The messages below all go to the same label, one after the other, so each must also replace
    // the colours and format its predecessor left. The first takes both colours from the style:
    // navy is #000080 and silver #c0c0c0.
    Bar bar(QStringLiteral("Message textColor=navy backgroundColor=silver; "
                           "Message.html textFormat=html"));
    StatusBar *status = bar.bar;
    QLabel *label = status->messageLabel();
    const auto colours = [label] {
        return QStringLiteral("%1 on %2")
            .arg(label->palette().color(QPalette::Active, label->foregroundRole()).name(),
                 label->palette().color(QPalette::Active, label->backgroundRole()).name());
    };
    status->updateMessageLabel(bar.message(QStringLiteral("info"), QStringLiteral("styled")),
                               StatusBar::MessageLabel);
    QCOMPARE(colours(), QStringLiteral("#000080 on #c0c0c0"));
    QCOMPARE(label->textFormat(), Qt::PlainText);

    const NodePointer colored = bar.message(QStringLiteral("info"), QStringLiteral("green"));
    colored->setAttribute(aui::attr::color, QStringLiteral("green"));
    status->updateMessageLabel(colored, StatusBar::MessageLabel);
    // The color attribute wins over the style's textColor, and it is darkened: the named green is
    // #008000, the label shows #004000. The background still comes from the style.
    QCOMPARE(colours(), QStringLiteral("#004000 on #c0c0c0"));

    const NodePointer reverse = bar.message(QStringLiteral("info"), QStringLiteral("reverse"));
    reverse->setAttribute(aui::attr::color, QStringLiteral("blue"));
    reverse->setAttribute(aui::attr::reverse, QStringLiteral("1"));
    status->updateMessageLabel(reverse, StatusBar::MessageLabel);
    // With "reverse" the message's colour moves to the background in a lighter shade. Blue is
    // already at full brightness, so lighter(150) lowers its saturation instead and gives a pale
    // blue.
    QCOMPARE(colours(), QStringLiteral("#000080 on %1").arg(QColor(Qt::blue).lighter(150).name()));

    const NodePointer html = bar.message(QStringLiteral("info"), QStringLiteral("<b>x</b>"));
    html->setAttribute(aui::attr::style, QStringLiteral("html"));
    status->updateMessageLabel(html, StatusBar::MessageLabel);
    QCOMPARE(label->textFormat(), Qt::RichText);
}

// The window goes while an error's tip box is open: the box ends and the
// status bar goes once the box's loop has returned.
void TestStatusBar::disposedWhileTipBoxRuns()
{
    auto bar = std::make_unique<Bar>(
        QStringLiteral("Window statusBarType=lines4 errorMessagePosition=both"));
    bar->bar->updateMessageLabel(
        bar->message(QStringLiteral("error"), QStringLiteral("broken\ndetails")),
        StatusBar::ErrorLabel);
    QPointer<StatusBar> status = bar->bar;
    QPointer<WMessageBox> box;
    // Runs inside the loop of the box that the click below opens. openTipBox returns that box, and
    // dispose then has to end it although the click on the button is still in progress further up
    // the stack.
    QTimer::singleShot(0, [&] {
        box = status->openTipBox();
        QVERIFY(box);
        StatusBar::dispose(status.data());
        // The status bar must survive the call to dispose, since its own code is still waiting for
        // the box to return. Deleting it at once would let that code go on in a destroyed object.
        QVERIFY(status);
    });
    bar->button("ERROR")->click();
    QVERIFY(box.isNull());
    // The deletion is left to the event loop, so the check spins the loop until the pointer turns
    // null.
    QTRY_VERIFY(status.isNull());
    bar->bar = nullptr;
}

void TestStatusBar::statusLabelPlaceholderAndSize()
{
    QWidget parent;
    // The label is declared after its parent and is destroyed before it, so the parent never tries
    // to delete an object on the stack. The invalid background colour gives the transparent
    // background checked below.
    StatusLabel label(&parent, QStringLiteral("probe"), QColor(Qt::red), QColor());
    QCOMPARE(label.objectName(), QStringLiteral("probe"));
    QCOMPARE(label.property("text").toString(), QString());
    QCOMPARE(label.QLabel::text(), QStringLiteral(" "));
    QCOMPARE(label.property("compatRow").toInt(), -1);
    QCOMPARE(label.property("paletteForegroundColor").toString(), QStringLiteral("#ff0000"));
    QCOMPARE(label.palette().color(label.backgroundRole()).alpha(), 0);
    QFont big = label.font();
    big.setPointSizeF(big.pointSizeF() * 2);
    label.setFont(big);
    QLabel letter(QStringLiteral("M"));
    letter.setFont(big);
    // The size hint follows the font but not the text: it equals that of a single "M", both now
    // and after the long text is set. The room for the text is claimed through minimumWidth
    // instead.
    QCOMPARE(label.minimumSizeHint(), letter.minimumSizeHint());
    label.setText(QStringLiteral("a long text that widens the label"));
    QCOMPARE(label.minimumSizeHint(), letter.minimumSizeHint());
    const int width = label.minimumWidth();
    QVERIFY(width >= label.fontMetrics().boundingRect(label.text()).width());
    // The placeholder keeps the width of the last text.
    label.setText(QString());
    QCOMPARE(label.property("text").toString(), QString());
    QCOMPARE(label.minimumWidth(), width);
}

MOX_TEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"

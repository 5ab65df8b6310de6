// Menus in their four presentations on real widgets: which presentation a
// style picks, the menu window and its close button, the pop-up menu and
// its dismissal, the message window answered through the message-box seam,
// the ring menu in its panel, mnemonics, and the runtime removing nodes
// while a menu runs.
#include "../../common/isolatedhome.h"
#include "../panelapp.h"
#include "common/widgetutils.h"
#include "exe-monitor/messageboxmanager.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wmessagebox.h"

#include <QPushButton>
#include <QSvgRenderer>
#include <QtTest>

namespace {

// Builds menu nodes on a throwaway PanelApp and compares what the application sends, or what the
// widgets look like, with expected values. A typical test makes a window node, hangs a menu with
// choices under it, sets attributes, then builds the menu and reacts to what appears. Sent events
// are compared as text, with the expected text made from a choice's id. Whatever must react to a
// pop-up or message box is installed before the build, because an active menu of those kinds
// starts running by itself. Results are then waited for with the QTRY macros, since menus may open
// and close from the event loop.
QString actionEvent(int id)
{
    return QStringLiteral("{ActionEvent 0{{idRef \"%1\"}}}").arg(id);
}

// Answers every message box with the given result; while it runs, during
// is called with the box.
struct Answer
{
    explicit Answer(int result, std::function<void()> during = {})
    {
        // The installed function keeps a pointer to this object, so an Answer has to stay where it
        // was made, as a local that outlives the box it answers.
        MessageBoxManager::instance()->setAnswerer(
            [this, result, during](const MessageBoxManager::Request &request) {
                // Recorded before the callback runs, so the request is on the list even if the
                // callback takes the menu or its window away.
                requests << request;
                if (during)
                    during();
                // The cast lets numbers that are no button at all pass through, such as the -2 and
                // -1 used by the rows of messageWindow.
                return QMessageBox::StandardButton(result);
            });
    }
    // Clears the answerer rather than restoring an earlier one, so two Answers must not overlap.
    // Without this the shared manager would keep a function that points to a dead local.
    ~Answer() { MessageBoxManager::instance()->setAnswerer({}); }
    QList<MessageBoxManager::Request> requests;
};

} // namespace

// Qt Test runs the private slots in their order of declaration, and a slot with a matching _data
// slot once for each row. State set outside a test's own locals would reach the slots after it, so
// a test that changes such state has to put it back.
class TestMenus : public QObject
{
    Q_OBJECT

private slots:
    void presentationByStyle_data();
    void presentationByStyle();
    void mnemonicOfLabels_data();
    void mnemonicOfLabels();
    void sharedLettersStepTheFocus();
    void singleLetterAcceleratorHoldsItsChoice();
    void automaticMnemonicYieldsToAnotherKey();
    void menuWindowClosesThroughTheRuntime();
    void menuWindowCommentLosesOneNewline();
    void popupChoiceIsPerformed();
    void popupDismissedClosesTheWindow();
    void popupOfHiddenChoicesCountsAsDismissed();
    void popupMenuRemovedWhileOpen();
    void messageWindow_data();
    void messageWindow();
    void messageWindowButtonsArePairedByKind();
    void messageWindowTurningActiveLaterShows();
    void messageWindowWithoutChoices();
    void messageWindowRemovedWhileOpen();
    void ringMenuFillsItsPanel();
    void ringHelpSendsTheFocusFirst();
    void styleChangeRebuilds();
    void focusedButtonIsDisabledLater();
    void fontAndColoursGoToThePresentation();
    void remoteControllerMenuFlushesQaNotifications();
    void choiceCommentFollowsThePanelsCurrent();
    void popupEntryImageIsRenderedSquare();
};

void TestMenus::presentationByStyle_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("presentation");
    // The style holds both words, and dialog wins over popup.
    QTest::newRow("popup and dialog") << "popupdialog" << int(NMenu::MenuWindow);
    QTest::newRow("popup") << "popup" << int(NMenu::PopupMenu);
    // Style words are compared with their case: the upper-case form matches nothing and falls back
    // to the ring menu, just as an unset style does.
    QTest::newRow("WINMSG is no winmsg") << "WINMSG" << int(NMenu::RingMenu);
    QTest::newRow("unset") << QString() << int(NMenu::RingMenu);
    QTest::newRow("winmsg") << "winmsg" << int(NMenu::MessageWindow);
}

void TestMenus::presentationByStyle()
{
    QFETCH(QString, style);
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    // Inactive: nothing runs.
    const NodePointer menu = app.menu(NodePointer(window), 2, style, false);
    app.choice(menu, 3, QStringLiteral("ok"));
    PanelApp::build(menu);
    auto *node = static_cast<NMenu *>(menu.get());
    // QTEST compares with the named column of the current row, so the expected value needs no
    // QFETCH.
    QTEST(int(node->presentation()), "presentation");
    QCOMPARE(node->usesActionPanel(), node->presentation() == NMenu::RingMenu);
    // An unset style is reported as "default", any other one exactly as written, even where it was
    // not recognised: "WINMSG" stays "WINMSG" although the menu is presented as a ring menu.
    QCOMPARE(node->effectiveStyle(), style.isEmpty() ? QStringLiteral("default") : style);
}

void TestMenus::mnemonicOfLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("mnemonic");
    // With several marks the last one counts: S and A are both marked, and A is the result.
    QTest::newRow("&Save &As") << "&Save &As"
                               << "A";
    // A doubled ampersand is a literal one and marks nothing, so the label counts as unmarked and
    // gives its first letter, P rather than G.
    QTest::newRow("Print &&Go") << "Print &&Go"
                                << "P";
    QTest::newRow("&Open") << "&Open"
                           << "O";
    // The letter keeps the case it has in the label; ignoring case is left to performByMnemonic.
    QTest::newRow("A&dd") << "A&dd"
                          << "d";
    QTest::newRow("plain") << "quit"
                           << "q";
    QTest::newRow("empty") << ""
                           << "";
}

void TestMenus::mnemonicOfLabels()
{
    QFETCH(QString, label);
    QFETCH(QString, mnemonic);
    const QChar found = NMenu::mnemonicOf(label);
    // A null QChar has to be turned into an empty string by hand: QString(QChar()) would be a
    // string of length one holding a zero character, and the row "empty" would fail.
    QCOMPARE(found.isNull() ? QString() : QString(found), mnemonic);
}

// A letter that belongs to one choice performs it, while a letter shared by several only moves the
// focus among them. The letters here are a for Add, a for Apply and d for A&dd, so a is shared and
// d is not.
void TestMenus::sharedLettersStepTheFocus()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    const NodePointer menu = app.menu(NodePointer(window), 2, QStringLiteral("dialog"));
    app.choice(menu, 3, QStringLiteral("add"), QStringLiteral("Add"));
    app.choice(menu, 4, QStringLiteral("apply"), QStringLiteral("Apply"));
    app.choice(menu, 5, QStringLiteral("adddel"), QStringLiteral("A&dd"));
    PanelApp::build(menu);
    app.refresh();
    auto *node = static_cast<NMenu *>(menu.get());
    QMainWindow *shown = node->menuWindow();
    QVERIFY(shown);
    shown->show();
    // A widget reports focus only while its window is the active one, so the focus checks below
    // would fail without activating the menu window and waiting for it.
    QApplication::setActiveWindow(shown);
    QVERIFY(QTest::qWaitForWindowActive(shown));
    QWidget *add = app.view->nodeById(3)->widget();
    QWidget *apply = app.view->nodeById(4)->widget();
    add->setFocus();
    QTRY_VERIFY(add->hasFocus());
    // a is shared by Add and Apply (A&dd's is d): the focus moves on.
    QVERIFY(node->performByMnemonic(QStringLiteral("a")));
    QTRY_VERIFY(apply->hasFocus());
    // The key counted as handled, yet nothing was sent: stepping the focus must not perform a
    // choice.
    QCOMPARE(app.taken(), QString());
    // From Apply the search wraps round to Add, passing over A&dd because its letter is d.
    QVERIFY(node->performByMnemonic(QStringLiteral("a")));
    QTRY_VERIFY(add->hasFocus());
    // An upper-case D finds the mark on the lower-case d, and since no other choice has that
    // letter the choice is performed at once.
    QVERIFY(node->performByMnemonic(QStringLiteral("D")));
    QCOMPARE(app.taken(), actionEvent(5));
    // False tells the caller that the key was not used. An unknown letter and an empty key both
    // give it.
    QVERIFY(!node->performByMnemonic(QStringLiteral("z")));
    QVERIFY(!node->performByMnemonic(QString()));
}

// A choice with a single letter as its accelerator no longer answers to the letter of its label.
// Save would otherwise be the only match for s and would be performed.
void TestMenus::singleLetterAcceleratorHoldsItsChoice()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    const NodePointer menu = app.menu(NodePointer(window), 2, QStringLiteral("dialog"));
    const NodePointer save = app.choice(menu, 3, QStringLiteral("save"), QStringLiteral("Save"));
    save->setAttribute(aui::attr::acceleratorName, QStringLiteral("x"));
    PanelApp::build(menu);
    app.refresh();
    auto *node = static_cast<NMenu *>(menu.get());
    QVERIFY(!node->performByMnemonic(QStringLiteral("s")));
    QCOMPARE(app.taken(), QString());
}

// A letter is marked automatically only if no other key in the window claims it. The rival key
// sits on an action of a separate dialog node, so the check has to look beyond the menu's own
// choices.
void TestMenus::automaticMnemonicYieldsToAnotherKey()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    const NodePointer dialog = app.dialog(NodePointer(window), 2);
    // Alt-P takes the letter P away from the choice Print below.
    app.action(dialog, 3, QStringLiteral("print"), QStringLiteral("Alt-P"));
    const NodePointer menu = app.menu(NodePointer(window), 4, QStringLiteral("dialog"));
    app.choice(menu, 5, QStringLiteral("print"), QStringLiteral("Print"));
    app.choice(menu, 6, QStringLiteral("quit"), QStringLiteral("Quit"));
    app.choice(menu, 7, QStringLiteral("go"), QStringLiteral("G&o"));
    PanelApp::build(dialog);
    PanelApp::build(menu);
    app.refresh();
    // Print would get P, which is taken, so its text stays unmarked. Quit is free to use Q and
    // gains an ampersand, and G&o keeps the mark it came with.
    QCOMPARE(qobject_cast<WButton *>(app.view->nodeById(5)->widget())->text(),
             QStringLiteral("Print"));
    QCOMPARE(qobject_cast<WButton *>(app.view->nodeById(6)->widget())->text(),
             QStringLiteral("&Quit"));
    QCOMPARE(qobject_cast<WButton *>(app.view->nodeById(7)->widget())->text(),
             QStringLiteral("G&o"));
}

// Closing the menu window is only a request: the window sends the choice named close and stays up
// until its node is deactivated or removed.
void TestMenus::menuWindowClosesThroughTheRuntime()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    const NodePointer menu = app.menu(NodePointer(window), 2, QStringLiteral("dialog"));
    menu->setAttribute(aui::attr::text, QStringLiteral("Pick one"));
    app.choice(menu, 3, QStringLiteral("yes"));
    app.choice(menu, 4, QStringLiteral("close"));
    PanelApp::build(menu);
    app.refresh();
    auto *node = static_cast<NMenu *>(menu.get());
    QMainWindow *shown = node->menuWindow();
    QVERIFY(shown && shown->isVisible());
    QCOMPARE(shown->windowTitle(), QStringLiteral("Pick one"));
    QVERIFY(shown->isWindow());
    QCOMPARE(shown->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    // QWidget::close returns false when the close event was refused, which is what keeps the
    // window in step with its node.
    QVERIFY(!shown->close());
    QVERIFY(shown->isVisible());
    QCOMPARE(app.taken(), actionEvent(4));
    // Centred on the screen's available area.
    const QRect area = shown->screen()->availableGeometry();
    // Worked out with whole numbers: on an area starting at 0 and 1920 wide, a window 400 wide
    // stands at 0 + 1520 / 2 = 760.
    QCOMPARE(shown->x(), area.left() + (area.width() - shown->width()) / 2);
    // Deactivating hides the window but keeps the object, so the pointer may still be used on the
    // next line.
    PanelApp::change(menu, aui::attr::active, QStringLiteral("0"));
    QVERIFY(!shown->isVisible());
    // QPointer turns null when its object is destroyed. The check right after the removal, with no
    // event loop in between, requires the window to be deleted at once and not through
    // deleteLater.
    const QPointer<QMainWindow> guard(shown);
    menu->removeFromTree();
    QVERIFY(guard.isNull());
}

// Exactly one newline at the end is dropped from the comment, both when the menu is built and when
// the attribute changes later. A comment ending in two newlines therefore keeps one.
void TestMenus::menuWindowCommentLosesOneNewline()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    const NodePointer menu = app.menu(NodePointer(window), 2, QStringLiteral("dialog"));
    menu->setAttribute(aui::attr::comment, QStringLiteral("one\n"));
    app.choice(menu, 3, QStringLiteral("ok"));
    PanelApp::build(menu);
    auto *node = static_cast<NMenu *>(menu.get());
    QCOMPARE(node->commentLabel()->text(), QStringLiteral("one"));
    PanelApp::change(menu, aui::attr::comment, QStringLiteral("two\n\n"));
    QCOMPARE(node->commentLabel()->text(), QStringLiteral("two\n"));
}

// Entries follow the order of the choices, leaving out hidden ones. Triggering an entry sends its
// choice's event and nothing else, although the menu closes afterwards and has a choice named
// close.
void TestMenus::popupChoiceIsPerformed()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    const NodePointer menu = app.menu(NodePointer(window), 2, QStringLiteral("popup"));
    app.choice(menu, 3, QStringLiteral("first"), QStringLiteral("&First"));
    app.choice(menu, 4, QStringLiteral("hidden"), QString(), true);
    app.choice(menu, 5, QStringLiteral("second"));
    app.choice(menu, 6, QStringLiteral("close"));
    QStringList entries;
    // Installed before the build so that the pop-up cannot open unanswered. It captures locals by
    // reference, so the test has to wait until it has run.
    onNextPopup([&](QMenu *shown) {
        for (QAction *entry : shown->actions())
            entries << entry->text();
        // The hidden choice has no entry, so index 1 is "second" with id 5, not the choice with id
        // 4.
        shown->actions().at(1)->trigger();
        shown->close();
    });
    PanelApp::build(menu);
    // A choice without a label shows its name, and a label keeps its own ampersand. The plain
    // entries get no automatic mark here.
    QTRY_COMPARE(entries, QStringList({"&First", "second", "close"}));
    QCOMPARE(app.taken(), actionEvent(5));
}

// Dismissing a pop-up without choosing performs the close action of the window. That action lives
// in a dialog beside the menu, as the menu itself has no choice named close.
void TestMenus::popupDismissedClosesTheWindow()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    app.action(app.dialog(NodePointer(window), 7), 8, QStringLiteral("close"));
    const NodePointer menu = app.menu(NodePointer(window), 2, QStringLiteral("popup"));
    app.choice(menu, 3, QStringLiteral("first"));
    bool seen = false;
    onNextPopup([&](QMenu *shown) {
        seen = true;
        shown->close();
    });
    // Built before the menu, so the close action is in place by the time the pop-up can be
    // dismissed.
    PanelApp::build(app.view->nodeById(7));
    PanelApp::build(menu);
    QTRY_VERIFY(seen);
    // 100 ms later the window's close action goes.
    QCOMPARE(app.taken(), QString());
    // QTRY_COMPARE evaluates its expression many times and once more at the end, so it reads with
    // sentSoFar. The consuming taken would leave nothing for the last comparison.
    QTRY_COMPARE(app.sentSoFar(), actionEvent(8));
}

// With no visible choice there is nothing to open. The menu never gets a pop-up, but the window is
// closed just as if the user had dismissed one, so it cannot be left waiting for an answer.
void TestMenus::popupOfHiddenChoicesCountsAsDismissed()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    app.action(app.dialog(NodePointer(window), 7), 8, QStringLiteral("close"));
    PanelApp::build(app.view->nodeById(7));
    const NodePointer menu = app.menu(NodePointer(window), 2, QStringLiteral("popup"));
    app.choice(menu, 3, QStringLiteral("first"), QString(), true);
    PanelApp::build(menu);
    QTRY_COMPARE(app.sentSoFar(), actionEvent(8));
    QVERIFY(!static_cast<NMenu *>(menu.get())->popupMenu());
}

void TestMenus::popupMenuRemovedWhileOpen()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    const NodePointer menu = app.menu(NodePointer(window), 2, QStringLiteral("popup"));
    app.choice(menu, 3, QStringLiteral("first"));
    QPointer<QMenu> opened;
    // A separate flag is needed because the QPointer is null before the pop-up opens as well as
    // after it is gone. Waiting on the pointer alone would pass at once without testing anything.
    bool seen = false;
    onNextPopup([&](QMenu *shown) {
        seen = true;
        opened = shown;
        // The runtime takes the whole window away meanwhile.
        NodePointer(window)->removeFromTree();
    });
    PanelApp::build(menu);
    // The answer must have run before the test's locals go.
    QTRY_VERIFY(seen);
    // The pop-up is destroyed some time after its node is removed, since the removal happens
    // inside a call made while the menu is running. Hence the wait instead of a direct check.
    QTRY_VERIFY(opened.isNull());
}

// Each row gives the choices by name, the result handed back for the box, and what should follow.
// Choices get ids from 10 upwards in order, so performed is 10 plus the index of the expected
// choice, or 0 if nothing may be sent.
void TestMenus::messageWindow_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("performed");

    // Button names are matched without regard to case: "Yes" gives the Yes button, and being the
    // first choice it has id 10.
    QTest::newRow("yes of yes/no")
        << QStringList{"Yes", "no"} << "question" << int(QMessageBox::Yes)
        << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::Question) << 10;
    // Only the first three usable choices get a button, so "ignore" is left out of the expected
    // set. Retry is at index 2, hence id 12. The image name is also matched without regard to
    // case.
    QTest::newRow("four choices: three buttons")
        << QStringList{"ok", "cancel", "retry", "ignore"} << "STOP" << int(QMessageBox::Retry)
        << int(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Retry)
        << int(QMessageBox::Critical) << 12;
    // A choice named close gets no button of its own, yet the title bar performs it: index 1, id
    // 11.
    QTest::newRow("title-bar close with a CLOSE choice")
        << QStringList{"ok", "close"} << "information" << -2 << int(QMessageBox::Ok)
        << int(QMessageBox::Information) << 11;
    // Abort does get a button, but it does not stand in for close, so closing from the title bar
    // sends nothing.
    QTest::newRow("title-bar close without one")
        << QStringList{"ok", "abort"} << "EXCLAMATION" << -2
        << int(QMessageBox::Ok | QMessageBox::Abort) << int(QMessageBox::Warning) << 0;
    // A name that matches no button is skipped without shifting the others: "ok" still leads to
    // its own id 11. An unknown image leaves the box without an icon.
    QTest::newRow("unknown names and image")
        << QStringList{"maybe", "ok"} << "smiley" << int(QMessageBox::Ok) << int(QMessageBox::Ok)
        << int(QMessageBox::NoIcon) << 11;
    // A result that maps to no button name performs nothing, even though there is a choice to fall
    // back on.
    QTest::newRow("no name for the result")
        << QStringList{"ok"} << QString() << -1 << int(QMessageBox::Ok) << int(QMessageBox::NoIcon)
        << 0;
}

void TestMenus::messageWindow()
{
    QFETCH(QStringList, names);
    QFETCH(QString, image);
    QFETCH(int, answer);
    QFETCH(int, performed);
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    const NodePointer menu = app.menu(NodePointer(window), 2, QStringLiteral("winmsg"));
    menu->setAttribute(aui::attr::text, QStringLiteral("Title"));
    menu->setAttribute(aui::attr::comment, QStringLiteral("Sure?"));
    // A null image in the row means that the attribute is never set, which differs from setting it
    // to an empty string.
    if (!image.isNull())
        menu->setAttribute(aui::attr::image, image);
    for (int i = 0; i < names.size(); ++i)
        app.choice(menu, 10 + i, names.at(i));
    // In place before the build, and declared after the application so that it is destroyed first.
    Answer answered(answer);
    PanelApp::build(menu);
    QTRY_COMPARE(answered.requests.size(), 1);
    // A reference into the list of requests. It stays valid because nothing is added after the
    // single request that was waited for.
    const MessageBoxManager::Request &request = answered.requests.first();
    QCOMPARE(request.title, QStringLiteral("Title"));
    QCOMPARE(request.text, QStringLiteral("Sure?"));
    QTEST(int(request.buttons), "buttons");
    QTEST(int(request.icon), "icon");
    QCOMPARE(app.taken(), performed ? actionEvent(performed) : QString());
    // The box outlives its answer for a moment, so its end is waited for. The node itself never
    // takes the box as its widget.
    QTRY_VERIFY(!static_cast<NMenu *>(menu.get())->messageBox());
    QVERIFY(!menu->widget());
}

// Each button is tied to the choice of its own kind, not to the one at the same position. The
// choices are given as no, yes to make the order differ from the usual one, and a mix-up would
// show in the object names and in the id sent.
void TestMenus::messageWindowButtonsArePairedByKind()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    const NodePointer menu = app.menu(NodePointer(window), 2, QStringLiteral("winmsg"));
    app.choice(menu, 3, QStringLiteral("no"));
    app.choice(menu, 4, QStringLiteral("yes"));
    QMap<QString, QString> names;
    // The names are copied while the box is waiting, because the box and its buttons are gone soon
    // after the answer.
    Answer answered(int(QMessageBox::No), [&] {
        WMessageBox *box = static_cast<NMenu *>(menu.get())->messageBox();
        names.insert(QStringLiteral("yes"), box->button(QMessageBox::Yes)->objectName());
        names.insert(QStringLiteral("no"), box->button(QMessageBox::No)->objectName());
        names.insert(QStringLiteral("box"), box->objectName());
    });
    PanelApp::build(menu);
    QTRY_COMPARE(answered.requests.size(), 1);
    QCOMPARE(names.value("yes"), QStringLiteral("w_Window_MessageWindow_MenuAction_yes"));
    QCOMPARE(names.value("no"), QStringLiteral("w_Window_MessageWindow_MenuAction_no"));
    QCOMPARE(names.value("box"), QStringLiteral("w_Window_MessageWindow"));
    // No was answered, and the choice "no" has id 3 although it was added first.
    QCOMPARE(app.taken(), actionEvent(3));
}

void TestMenus::messageWindowTurningActiveLaterShows()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    const NodePointer menu = app.menu(NodePointer(window), 2, QStringLiteral("winmsg"), false);
    app.choice(menu, 3, QStringLiteral("ok"));
    // Installed before the build although nothing should show yet, so that a box shown too early
    // would be counted by the next check.
    Answer answered(int(QMessageBox::Ok));
    PanelApp::build(menu);
    QCOMPARE(answered.requests.size(), 0);
    // Activation alone is enough to show the box; the menu is not built a second time.
    PanelApp::change(menu, aui::attr::active, QStringLiteral("1"));
    QTRY_COMPARE(answered.requests.size(), 1);
    QCOMPARE(app.taken(), actionEvent(3));
}

void TestMenus::messageWindowWithoutChoices()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    const NodePointer menu = app.menu(NodePointer(window), 2, QStringLiteral("winmsg"));
    Answer answered(int(QMessageBox::Ok));
    // That nothing appears cannot be waited for. The second menu serves as the marker: one request
    // with its title means the empty menu was passed over and does not block those after it.
    PanelApp::build(menu);
    // A second message window started later shows: the empty one never did.
    const NodePointer later = app.menu(NodePointer(window), 3, QStringLiteral("winmsg"));
    later->setAttribute(aui::attr::text, QStringLiteral("later"));
    app.choice(later, 4, QStringLiteral("ok"));
    PanelApp::build(later);
    QTRY_COMPARE(answered.requests.size(), 1);
    QCOMPARE(answered.requests.first().title, QStringLiteral("later"));
    QCOMPARE(app.taken(), actionEvent(4));
}

// Removing the node cannot destroy a box that is still being run, so the box is detached and lives
// on until its run returns. Its answer then no longer counts.
void TestMenus::messageWindowRemovedWhileOpen()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    const NodePointer menu = app.menu(NodePointer(window), 2, QStringLiteral("winmsg"));
    app.choice(menu, 3, QStringLiteral("ok"));
    QPointer<WMessageBox> box;
    Answer answered(int(QMessageBox::Ok), [&] {
        box = static_cast<NMenu *>(menu.get())->messageBox();
        // The runtime removes the window while the box waits.
        NodePointer(window)->removeFromTree();
        // Inside the callback QVERIFY returns only from the callback. The failure is recorded, but
        // the test function goes on.
        QVERIFY(box && box->isDetached());
    });
    PanelApp::build(menu);
    QTRY_COMPARE(answered.requests.size(), 1);
    // The box was answered with Ok, which would have sent the event of choice 3 had the menu still
    // been in the tree.
    QCOMPARE(app.taken(), QString());
    // The detached box goes once its run is over and leaves no mark.
    QTRY_VERIFY(box.isNull());
    // A detached box must also take back the modal state it set, or the timer manager would go on
    // acting as if a box were open.
    QVERIFY(!app.view->timerManager()->isModalBoxOpen());
}

void TestMenus::ringMenuFillsItsPanel()
{
    PanelApp app;
    // The two positions differ on purpose: with the panel on the right and the ring menu at the
    // bottom the window needs two frames, which is what separates the hot key from the other
    // choices below.
    NWindow *window =
        app.styledWindow(1, QStringLiteral("w"),
                         {{StyleAttribute::actionPanelPosition, QStringLiteral("right")},
                          {StyleAttribute::ringMenuPosition, QStringLiteral("bottom")},
                          {StyleAttribute::ringMenuDecoration, QStringLiteral("dockable")}});
    const NodePointer menu = app.menu(NodePointer(window), 2, QString());
    menu->setAttribute(aui::attr::text, QStringLiteral("Main"));
    app.choice(menu, 3, QStringLiteral("find"), QStringLiteral("Find"));
    const NodePointer hot = app.choice(menu, 4, QStringLiteral("help"), QStringLiteral("Help"));
    hot->setAttribute(aui::attr::isHotKey, QStringLiteral("1"));
    PanelApp::build(menu);
    app.refresh();
    ActionFrame *ring = window->ringMenu();
    QVERIFY(ring && ring != window->actionPanel());
    QCOMPARE(ring->owner(), menu);
    QVERIFY(ring->panelWidget()->isRingMenu());
    QCOMPARE(ring->dockWidget()->windowTitle(), QStringLiteral("Main"));
    // The style word "dockable" arrives at the panel widget as the number 2.
    QCOMPARE(ring->panelWidget()->decoration(), 2);
    QCOMPARE(PanelApp::names(ring->panelWidget()->actions()), QStringList({"find"}));
    // The hot key docked apart stands in the Dialog panel.
    QVERIFY(static_cast<NMenuAction *>(hot.get())->isInActionPanel());
    QCOMPARE(PanelApp::names(window->actionPanel()->panelWidget()->actions()),
             QStringList({"help"}));
    // Ring buttons take no keyboard focus, so the current choice is tracked by the frame and not
    // by Qt's focus. A click still works.
    QCOMPARE(app.view->nodeById(3)->widget()->focusPolicy(), Qt::NoFocus);
    // Clicking makes the choice current and sends it.
    qobject_cast<QPushButton *>(app.view->nodeById(3)->widget())->click();
    QCOMPARE(ring->current()->id(), 3);
    QCOMPARE(app.taken(), actionEvent(3));
    // Removing the menu releases the frame without destroying it: the owner is cleared and the
    // buttons go, but the window keeps the frame, so the pointer stays usable.
    menu->removeFromTree();
    QVERIFY(!ring->owner());
    QVERIFY(ring->panelWidget()->actions().isEmpty());
}

void TestMenus::ringHelpSendsTheFocusFirst()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    app.makeCurrent(1);
    const NodePointer menu = app.menu(NodePointer(window), 2, QString());
    app.choice(menu, 3, QStringLiteral("find"));
    app.choice(menu, 4, QStringLiteral("help"));
    PanelApp::build(menu);
    app.refresh();
    qobject_cast<QPushButton *>(app.view->nodeById(3)->widget())->click();
    // Throws away the events of the click, so that the comparison below sees only what Help sends.
    app.taken();
    ActionFrame *ring = window->ringMenu();
    QCOMPARE(ring->current()->id(), 3);
    // Help, performed by its key, names the current choice first.
    static_cast<NMenuAction *>(app.view->nodeById(4).get())->perform();
    // The order matters: the focus has to arrive before the action. It names choice 3, the current
    // one, and not Help's own id 4, so performing Help does not make Help current first.
    QCOMPARE(app.taken(),
             QStringLiteral("{ConfigureEvent 0{{idRef \"0\"}{ focus \"3\"}}}") + actionEvent(4));
}

// Changing the style of a built menu tears down the old presentation at once and sets up the new
// one. It is tried in both directions, as each presentation has its own things to release.
void TestMenus::styleChangeRebuilds()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    const NodePointer menu = app.menu(NodePointer(window), 2, QString());
    app.choice(menu, 3, QStringLiteral("find"));
    PanelApp::build(menu);
    app.refresh();
    auto *node = static_cast<NMenu *>(menu.get());
    QCOMPARE(node->presentation(), NMenu::RingMenu);
    PanelApp::change(menu, aui::attr::style, QStringLiteral("dialog"));
    QCOMPARE(node->presentation(), NMenu::MenuWindow);
    QVERIFY(window->ringMenu()->panelWidget()->actions().isEmpty());
    QVERIFY(!window->ringMenu()->owner());
    // The buttons are made for the new presentation by the refresh. The widget is fetched again
    // from its node afterwards, because a pointer taken before the change would belong to the old
    // panel.
    app.refresh();
    QWidget *button = app.view->nodeById(3)->widget();
    QVERIFY(button);
    QCOMPARE(button->window(), node->menuWindow());
    // Clearing the style brings back the ring menu, and the menu window is gone from the node
    // immediately.
    PanelApp::change(menu, aui::attr::style, QString());
    QCOMPARE(node->presentation(), NMenu::RingMenu);
    QVERIFY(!node->menuWindow());
}

// Deactivating the choice that has the focus happens in two steps: the focus is taken away at
// once, and the button is disabled only later from the event loop. Disabling a focused widget
// directly would make Qt pass the focus on by itself.
void TestMenus::focusedButtonIsDisabledLater()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    const NodePointer menu = app.menu(NodePointer(window), 2, QStringLiteral("dialog"));
    const NodePointer first = app.choice(menu, 3, QStringLiteral("first"));
    app.choice(menu, 4, QStringLiteral("second"));
    PanelApp::build(menu);
    app.refresh();
    QMainWindow *shown = static_cast<NMenu *>(menu.get())->menuWindow();
    QApplication::setActiveWindow(shown);
    QVERIFY(QTest::qWaitForWindowActive(shown));
    QWidget *button = first->widget();
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    PanelApp::change(first, aui::attr::active, QStringLiteral("0"));
    // Checked straight after the change, with no events processed in between, so these two lines
    // pin down the state between the steps.
    QVERIFY(button->isEnabled());
    QVERIFY(!button->hasFocus());
    QTRY_VERIFY(!button->isEnabled());
}

void TestMenus::fontAndColoursGoToThePresentation()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    const NodePointer dialog = app.menu(NodePointer(window), 2, QStringLiteral("dialog"));
    app.choice(dialog, 3, QStringLiteral("ok"));
    PanelApp::build(dialog);
    auto *menuWindow = static_cast<NMenu *>(dialog.get())->menuWindow();
    QVERIFY(menuWindow);
    dialog->applyColors(Qt::red, Qt::yellow);
    // A palette holds separate colours for each group. If one group were left out, the menu would
    // fall back to default colours when its window is inactive or disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(menuWindow->palette().color(group, QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(menuWindow->palette().color(group, QPalette::Window), QColor(Qt::yellow));
    }
    // Qt sets this attribute when a widget is given its own font. Clearing it first means the
    // check below can pass only through applyFont, and not through a font set during the build.
    menuWindow->setAttribute(Qt::WA_SetFont, false);
    // Even without a font to apply, the presentation has to be given one explicitly.
    dialog->applyFont(nullptr);
    QVERIFY(menuWindow->testAttribute(Qt::WA_SetFont));
    dialog->removeFromTree();

    const NodePointer ring = app.menu(NodePointer(window), 4, QString());
    app.choice(ring, 5, QStringLiteral("find"));
    PanelApp::build(ring);
    WActionFrameWidget *panel = window->ringMenu()->panelWidget();
    QCOMPARE(static_cast<NMenu *>(ring.get())->ringMenuFrame(), window->ringMenu());
    // A ring menu has no window of its own, so colours and font go to the panel widget of the
    // frame it fills.
    ring->applyColors(Qt::blue, Qt::green);
    QCOMPARE(panel->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(panel->palette().color(QPalette::Active, QPalette::Window), QColor(Qt::green));
    panel->setAttribute(Qt::WA_SetFont, false);
    ring->applyFont(nullptr);
    QVERIFY(panel->testAttribute(Qt::WA_SetFont));
}

// Showing a menu emits the flush signal only if the application's process id matches the name of
// the remote controller. The same steps are run without and with the match.
void TestMenus::remoteControllerMenuFlushesQaNotifications()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    QSignalSpy flushes(app.view, &View::qaFlushNotifications);
    const NodePointer plain = app.menu(NodePointer(window), 2, QString());
    app.choice(plain, 3, QStringLiteral("find"));
    PanelApp::build(plain);
    // Lets a pending flush run, so that the zero below is not merely a signal that had no time to
    // arrive.
    QCoreApplication::processEvents();
    QCOMPARE(flushes.size(), 0);
    plain->removeFromTree();

    app.view->setProcId(QStringLiteral("qa-remote"));
    View::setRemoteControllerName(QStringLiteral("qa-remote"));
    const NodePointer menu = app.menu(NodePointer(window), 4, QString());
    app.choice(menu, 5, QStringLiteral("find"));
    PanelApp::build(menu);
    QTRY_COMPARE(flushes.size(), 1);
    // Removed before its timer fires: nothing goes out.
    PanelApp::change(menu, aui::attr::active, QStringLiteral("0"));
    PanelApp::change(menu, aui::attr::active, QStringLiteral("1"));
    menu->removeFromTree();
    QCoreApplication::processEvents();
    // The controller name and the process id are not held by this test's own objects, so they are
    // put back by hand; otherwise later tests would run as the remote controller.
    View::setRemoteControllerName(QString());
    View::removeProcId(QStringLiteral("qa-remote"));
    QCOMPARE(flushes.size(), 1);
}

// In a ring menu the comment asked of any choice is that of the panel's current choice. Asking
// Quit while Find is current gives "Find a row", although Quit has no comment itself.
void TestMenus::choiceCommentFollowsThePanelsCurrent()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    const NodePointer menu = app.menu(NodePointer(window), 2, QString());
    const NodePointer find = app.choice(menu, 3, QStringLiteral("find"), QStringLiteral("Find"));
    find->setAttribute(aui::attr::comment, QStringLiteral("Find a row"));
    const NodePointer quit = app.choice(menu, 4, QStringLiteral("quit"), QStringLiteral("Quit"));
    PanelApp::build(menu);
    app.refresh();
    QVERIFY(find->widget() && quit->widget());
    ActionFrame *ring = window->ringMenu();
    // With no current choice there is nothing to report, and Find does not fall back on its own
    // comment.
    ring->clearCurrent();
    QVERIFY(!find->hasComment());
    QVERIFY(!find->isSetComment());
    QCOMPARE(find->getComment(), QString());

    ring->setCurrent(quit);
    // The current choice Quit has no comment. That still counts as having one to report, only
    // unset and empty, which differs from the case with no current choice.
    QVERIFY(find->hasComment());
    QVERIFY(!find->isSetComment());
    QCOMPARE(find->getComment(), QString());
    ring->setCurrent(find);
    QVERIFY(quit->hasComment());
    QVERIFY(quit->isSetComment());
    QCOMPARE(quit->getComment(), QStringLiteral("Find a row"));
    // The tooltip keeps each choice's own comment.
    QCOMPARE(find->widget()->toolTip(), QStringLiteral("Find a row"));
    // Changing the text updates the tooltip while Find is current. The result must stay empty, as
    // Quit's tooltip may not pick up the comment of the current choice.
    PanelApp::change(quit, aui::attr::text, QStringLiteral("Leave"));
    QCOMPARE(quit->widget()->toolTip(), QString());
    menu->removeFromTree();

    // A menu window reports no comment through its choices.
    const NodePointer dialog = app.menu(NodePointer(window), 5, QStringLiteral("dialog"));
    const NodePointer ok = app.choice(dialog, 6, QStringLiteral("ok"));
    ok->setAttribute(aui::attr::comment, QStringLiteral("Agree"));
    PanelApp::build(dialog);
    app.refresh();
    QVERIFY(ok->widget());
    // The comment is set on the choice and shows in its tooltip, but outside a ring menu it is not
    // passed on.
    QVERIFY(!ok->hasComment());
    QCOMPARE(ok->widget()->toolTip(), QStringLiteral("Agree"));
}

// An image for a pop-up entry is rendered into a square as high as the menu's button height,
// whatever the shape of the drawing. The drawing here is 40 by 10, so a size taken from it could
// not be mistaken for a square.
void TestMenus::popupEntryImageIsRenderedSquare()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    const NodePointer menu = app.menu(NodePointer(window), 2, QStringLiteral("popup"));
    const NodePointer wide = app.choice(menu, 3, QStringLiteral("wide"));
    app.choice(menu, 4, QStringLiteral("close"));
    QSvgRenderer renderer(
        QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='10'>"
                          "<rect width='40' height='10' fill='red'/></svg>"));
    QVERIFY(renderer.isValid());
    QSize iconSize;
    int height = 0;
    onNextPopup([&](QMenu *shown) {
        auto *choice = static_cast<NMenuAction *>(wide.get());
        // Set while the menu is open, because the entry it belongs to exists only then.
        choice->setImage(&renderer, QStringLiteral("wide.svg"), Node::PIXMAPTYPEFOUND);
        height = buttonHeightHint(shown);
        const QPixmap image = choice->image();
        // An image is stored in device pixels, so it is brought back to logical ones for the
        // comparison: 48 pixels at a ratio of 2 are 24.
        iconSize = image.size() / image.devicePixelRatio();
        QVERIFY(!shown->actions().at(0)->icon().isNull());
        shown->close();
    });
    PanelApp::build(menu);
    // The height starts at 0 and is set inside the callback, so a positive value also shows that
    // the callback has run.
    QTRY_VERIFY(height > 0);
    QCOMPARE(iconSize, QSize(height, height));
    // Without a pop-up entry the document keeps its own size.
    auto *plain = static_cast<NMenuAction *>(app.choice(menu, 5, QStringLiteral("plain")).get());
    // This choice was added after the pop-up was built and closed, so it has no entry to take a
    // height from.
    plain->setImage(&renderer, QStringLiteral("wide.svg"), Node::PIXMAPTYPEFOUND);
    QCOMPARE(plain->image().size(), QSize(40, 10));
}

MOX_ISOLATED_TEST_MAIN(TestMenus, QApplication)
#include "tst_menus.moc"

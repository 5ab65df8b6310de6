// Menus against the runtime stand-in over loopback: a message window
// answered through the message-box seam sends its choice, a pop-up menu sends
// the chosen entry or, dismissed, the window's close action, a message
// window or pop-up whose menu the runtime removes sends nothing, and an open
// menu window takes the application's new icon.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../readyforkeys.h"
#include "../standinsession.h"
#include "config/settingsmanager.h"
#include "exe-monitor/messageboxmanager.h"
#include "view/actions/actionframe.h"
#include "view/actions/nmenu.h"
#include "view/actions/nstartmenu.h"
#include "view/core/showscheduler.h"
#include "view/core/view.h"
#include "view/nodes/nwindow.h"
#include "view/widget/wactionframe.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wmessagebox.h"
#include "view/widget/wpushbutton.h"
#include "view/widget/wstartmenutree.h"

#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <QMenuBar>
#include <QTreeWidgetItem>
#include <algorithm>
#include <functional>

namespace {

const QByteArray messageWindow =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 "
    "{{name \"w\"}} {{Menu 2 {{style \"winmsg\"}{active \"1\"}{text \"Quit\"}"
    "{comment \"Really?\"}{image \"question\"}} {{MenuAction 3 {{name \"yes\"}{active \"1\"}} {}}"
    "{MenuAction 4 {{name \"no\"}{active \"1\"}} {}}}}}}}}}\n";

// A window whose active dialog has a close action (6), and a pop-up menu (2)
// with a texted and a text-less choice.
const QByteArray popupMenu =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 "
    "{{name \"w\"}} {{Dialog 5 {{active \"1\"}} {{Action 6 {{name \"close\"}{active \"1\"}} "
    "{}}}}{Menu 2 {{style \"popup\"}{active \"1\"}{text \"Pick\"}} {{MenuAction 3 "
    "{{name \"first\"}{active \"1\"}{text \"&First\"}} {}}{MenuAction 4 "
    "{{name \"second\"}{active \"1\"}} {}}}}}}}}}\n";

// A window whose errors open a box, with a field that has the focus.
const QByteArray erringWindow =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{currentWindow \"1\"}"
    "{focus \"4\"}} {{StyleList 90 {} {{Style 91 {{name \"Window\"}} {{StyleAttribute 92 "
    "{{name \"errorMessagePosition\"}{value \"popup\"}} {}}}}}}{Window 1 {{name \"w\"}} "
    "{{Dialog 5 {{active \"1\"}} {}}{Form 2 {{name \"f\"}} {{Grid 3 {} {{FormField 4 "
    "{{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} {{Edit 6 {{width \"10\"}} "
    "{}}}}}}}}}}}}}\n";

// A ring menu whose first choice is the runtime's current node, beside a
// field.
const QByteArray ringMenu =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{currentWindow \"1\"}"
    "{focus \"31\"}} {{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} "
    "{{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} {{Edit 6 "
    "{{width \"10\"}} {}}}}}}}}{Menu 30 {{active \"1\"}{text \"Ring\"}} {{MenuAction 31 "
    "{{name \"one\"}{active \"1\"}{text \"One\"}} {}}{MenuAction 32 {{name \"two\"}"
    "{active \"1\"}{text \"Two\"}} {}}}}}}}}}\n";

// A start menu placed as a tree in the window, beside the field that is the
// runtime's current node.
const QByteArray startMenuTreeWindow =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{currentWindow \"1\"}"
    "{focus \"4\"}} {{StyleList 90 {} {{Style 91 {{name \"Window\"}} {{StyleAttribute 92 "
    "{{name \"startMenuPosition\"}{value \"tree\"}} {}}}}}}"
    "{StartMenu 100 {{text \"Programs\"}} {{StartMenuGroup 101 {{name \"g\"}"
    "{text \"File\"}} {{StartMenuCommand 102 {{name \"c\"}{text \"Open\"}"
    "{exec \"open\"}} {}}}}}}"
    "{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} "
    "{{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} {{Edit 6 "
    "{{width \"10\"}} {}}}}}}}}}}}}}\n";

// An application "panels" with one window and a field, no dialog; the
// styles given go to every Window.
QByteArray fieldWindow(const QByteArray &windowStyles = QByteArray())
{
    const QByteArray styles =
        windowStyles.isEmpty()
            ? QByteArray()
            : "{StyleList 90 {} {{Style 91 {{name \"Window\"}} {" + windowStyles + "}}}}";
    return "om 1 {{an 0 UserInterface 0 {{name \"panels\"}{runtimeStatus \"interactive\"}"
           "{currentWindow \"1\"}{focus \"4\"}} {" +
           styles +
           "{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} "
           "{{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} {{Edit 6 "
           "{{width \"10\"}} {}}}}}}}}}}}}}\n";
}

// Styles that show the accelerator in the tooltips of actions and choices.
const QByteArray acceleratorTips =
    "{StyleList 90 {} {{Style 91 {{name \"Action\"}} {{StyleAttribute 92 "
    "{{name \"showAcceleratorInToolTip\"}{value \"yes\"}} {}}}}{Style 93 "
    "{{name \"MenuAction\"}} {{StyleAttribute 94 {{name \"showAcceleratorInToolTip\"}"
    "{value \"yes\"}} {}}}}}}";

// A window whose action 5 has an image, a comment and an accelerator: in the
// active Dialog's panel, or as a choice of a Menu of the given style.
QByteArray actionWithImage(const char *menuStyle, const QByteArray &image)
{
    const QByteArray action = "5 {{name \"save\"}{active \"1\"}{image \"" + image +
                              "\"}"
                              "{comment \"Save the record\"}{acceleratorName \"CONTROL-S\"}} {}}";
    const QByteArray holder =
        *menuStyle ? QByteArray("{Menu 2 {{style \"") + menuStyle +
                         "\"}{active \"1\"}{text \"Pick\"}} {{MenuAction " + action + "}}"
                   : QByteArray("{Dialog 2 {{active \"1\"}} {{Action ") + action + "}}";
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {" + acceleratorTips +
           "{Window 1 {{name \"w\"}} {" + holder + "}}}}}\n";
}

QByteArray actionEvent(int id)
{
    return "event _om 0{}{{ActionEvent 0{{idRef \"" + QByteArray::number(id) + "\"}}}}\n";
}

// Runs answer on the next pop-up menu that opens, from inside its loop.
void onNextPopup(std::function<void(QMenu *)> answer)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(menu);
        }
    });
    timer->start(10);
}

// The runtime changes the window's name: once the client shows it, every
// message the client sent before that order has arrived.
void roundTrip(RuntimePeer &peer, View *view, const QString &name)
{
    peer.send("om 9 {{un 1 {{name \"" + name.toUtf8() + "\"}}}}\n");
    QTRY_COMPARE(view->nodeById(1)->getName(), name);
}

} // namespace

class TestMenuSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void messageWindowSendsTheChoice();
    void messageWindowOfARemovedMenuSendsNothing();
    void popupSendsTheChosenEntry();
    void popupDismissedSendsTheCloseAction();
    void popupOfARemovedMenuSendsNothing();
    void openBoxParentsTheWindowsPopups();
    void ringMenuButtonTakesTheFocusBack();
    void activationGivesTheFocusBack_data();
    void activationGivesTheFocusBack();
    void actionButtonsShowImageAndComment_data();
    void actionButtonsShowImageAndComment();
    void popupChoiceShowsItsImage();
    void emptyPanelKeepsItsDock();
    void sharedFrameKeepsItsPlace();

    void messageWindowButtonsKnownInDebugMode();
    void ringChoiceEnabledAgainTakesTheFocus();
    void startMenuTreeGroupShowsItsImage();
    void startMenuTakesTheHostsFont();
    void openMenuWindowTakesTheApplicationIcon();

private:
    StandInSession m_session;
};

void TestMenuSession::initTestCase()
{
    CFEAui::install();
}

void TestMenuSession::init()
{
    QVERIFY(m_session.listen());
}

void TestMenuSession::cleanup()
{
    MessageBoxManager::instance()->setAnswerer({});
    QVERIFY(m_session.close());
}

void TestMenuSession::messageWindowSendsTheChoice()
{
    QList<MessageBoxManager::Request> asked;
    MessageBoxManager::instance()->setAnswerer([&](const MessageBoxManager::Request &request) {
        asked << request;
        return QMessageBox::No;
    });
    RuntimePeer peer(m_session.options(QStringLiteral("menus-1")));
    const qsizetype before = peer.received().size();
    QPointer<View> view = StandInSession::start(peer, messageWindow);
    QVERIFY(view);
    QTRY_COMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("Quit"));
    QCOMPARE(asked.first().text, QStringLiteral("Really?"));
    QCOMPARE(asked.first().icon, QMessageBox::Question);
    QCOMPARE(asked.first().buttons, QMessageBox::Yes | QMessageBox::No);
    // The handshake answer comes first; the choice is the next message.
    QTRY_COMPARE(peer.received().size(), before + 2);
    QCOMPARE(peer.received().last().data,
             QByteArray("event _om 0{}{{ActionEvent 0{{idRef \"4\"}}}}\n"));
    QVERIFY(StandInSession::stop(peer));
}

void TestMenuSession::messageWindowOfARemovedMenuSendsNothing()
{
    RuntimePeer *running = nullptr;
    bool removed = false;
    MessageBoxManager::instance()->setAnswerer([&](const MessageBoxManager::Request &) {
        // The runtime takes the menu away while the box waits.
        running->send("om 2 {{rn 2}}\n");
        removed = waitUntil(
            [] {
                const QList<CFEAui *> ends = CFEAui::frontEnds();
                return !ends.isEmpty() && ends.first()->view() &&
                       !ends.first()->view()->nodeById(2);
            },
            5000);
        return QMessageBox::Yes;
    });
    RuntimePeer peer(m_session.options(QStringLiteral("menus-1")));
    running = &peer;
    QPointer<View> view = StandInSession::start(peer, messageWindow);
    QVERIFY(view);
    QTRY_VERIFY(removed);
    const qsizetype after = peer.received().size();
    // The window's next message shows that no choice went before it.
    peer.send("om 3 {{un 1 {{name \"w2\"}}}}\n");
    QTRY_COMPARE(view->nodeById(1)->getName(), QStringLiteral("w2"));
    QCOMPARE(peer.received().size(), after);
    QVERIFY(StandInSession::stop(peer));
}

void TestMenuSession::popupSendsTheChosenEntry()
{
    QStringList entries;
    onNextPopup([&entries](QMenu *shown) {
        for (QAction *entry : shown->actions())
            entries << entry->text();
        shown->actions().at(1)->trigger();
        shown->close();
    });
    RuntimePeer peer(m_session.options(QStringLiteral("menus-2")));
    const qsizetype before = peer.received().size();
    QPointer<View> view = StandInSession::start(peer, popupMenu);
    QVERIFY(view);
    QTRY_COMPARE(entries, (QStringList{QStringLiteral("&First"), QStringLiteral("second")}));
    QTRY_COMPARE(peer.received().size(), before + 2);
    QCOMPARE(peer.received().last().data, actionEvent(4));
    // A choice was made: no close action follows the dismissal.
    roundTrip(peer, view, QStringLiteral("w2"));
    QCOMPARE(peer.received().size(), before + 2);
    QVERIFY(StandInSession::stop(peer));
}

void TestMenuSession::popupDismissedSendsTheCloseAction()
{
    bool shown = false;
    onNextPopup([&shown](QMenu *menu) {
        shown = true;
        menu->close();
    });
    RuntimePeer peer(m_session.options(QStringLiteral("menus-3")));
    const qsizetype before = peer.received().size();
    QPointer<View> view = StandInSession::start(peer, popupMenu);
    QVERIFY(view);
    QTRY_VERIFY(shown);
    QTRY_COMPARE(peer.received().size(), before + 2);
    QCOMPARE(peer.received().last().data, actionEvent(6));
    roundTrip(peer, view, QStringLiteral("w2"));
    QCOMPARE(peer.received().size(), before + 2);
    QVERIFY(StandInSession::stop(peer));
}

void TestMenuSession::popupOfARemovedMenuSendsNothing()
{
    RuntimePeer *running = nullptr;
    bool removed = false;
    QPointer<QMenu> opened;
    onNextPopup([&](QMenu *shown) {
        opened = shown;
        // The runtime takes the menu away while the pop-up runs.
        running->send("om 2 {{rn 2}}\n");
        removed = waitUntil(
            [] {
                const QList<CFEAui *> ends = CFEAui::frontEnds();
                return !ends.isEmpty() && ends.first()->view() &&
                       !ends.first()->view()->nodeById(2);
            },
            5000);
        if (opened)
            opened->close();
    });
    RuntimePeer peer(m_session.options(QStringLiteral("menus-4")));
    running = &peer;
    const qsizetype before = peer.received().size();
    QPointer<View> view = StandInSession::start(peer, popupMenu);
    QVERIFY(view);
    QTRY_VERIFY(removed);
    QTRY_VERIFY(opened.isNull() || !opened->isVisible());
    roundTrip(peer, view, QStringLiteral("w2"));
    QCOMPARE(peer.received().size(), before + 1);
    QVERIFY(StandInSession::stop(peer));
}

// While the window shows an error box, the box is where the window's
// popups go: a menu window the runtime opens meanwhile opens over the box,
// and the focus in the box is where the runtime's field expects it.
void TestMenuSession::openBoxParentsTheWindowsPopups()
{
    RuntimePeer peer(m_session.options(QStringLiteral("menus-5")));
    QPointer<View> view = StandInSession::start(peer, erringWindow, 4);
    QVERIFY(view);
    auto *window = dynamic_cast<NWindow *>(view->nodeById(1).get());
    QVERIFY(window && window->widget());
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(window->popupParentWidget(), window->widget());

    QPointer<QMessageBox> box;
    // Compared by identity only: the box deletes itself after its run.
    const QWidget *boxSeen = nullptr;
    QWidget *parentDuringBox = nullptr;
    QWidget *menuParent = nullptr;
    QRect boxRect;
    QRect menuRect;
    bool focusChecked = false;
    QString focusMessage;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!view)
            return;
        QWidget *own = view->nodeById(1) ? view->nodeById(1)->widget() : nullptr;
        QMessageBox *open = own ? MessageBoxManager::instance()->boxFor(own) : nullptr;
        if (!box) {
            if (!open || !open->isVisible())
                return;
            // Inside the box's loop from here on.
            box = open;
            boxSeen = open;
            parentDuringBox = window->popupParentWidget();
            focusChecked = view->checkFocus(view->nodeById(4), focusMessage);
            peer.send("om 3 {{an 1 Menu 30 {{style \"dialog\"}{active \"1\"}{text \"Pick\"}} "
                      "{{MenuAction 31 {{name \"one\"}{active \"1\"}{text \"One\"}} {}}}}}\n");
            return;
        }
        auto *menu = dynamic_cast<NMenu *>(view->nodeById(30).get());
        QWidget *shown = menu ? menu->menuWindow() : nullptr;
        if (!shown || !shown->isVisible())
            return;
        watch.stop();
        menuParent = shown->parentWidget();
        boxRect = box->frameGeometry();
        menuRect = shown->frameGeometry();
        box->done(QMessageBox::Ok);
    });
    watch.start(10);
    peer.send("om 2 {{an 1 Message 7 {{type \"error\"}{text \"Bad input\"}} {}}}\n");
    QTRY_VERIFY_WITH_TIMEOUT(!watch.isActive(), 10000);
    QVERIFY(box.isNull() || !box->isVisible());
    QVERIFY(boxSeen);
    QVERIFY(parentDuringBox == boxSeen);
    QVERIFY(menuParent == boxSeen);
    QVERIFY2(focusChecked, qPrintable(focusMessage));
    QVERIFY(boxRect.isValid() && menuRect.isValid());
    // The box has gone: the window parents its popups again.
    QTRY_COMPARE(window->popupParentWidget(), window->widget());
    roundTrip(peer, view, QStringLiteral("w2"));
    QVERIFY(StandInSession::stop(peer));
}

// The focus left the ring menu's current button (the user clicked into the
// field); the runtime's next orders give it back to the button.
void TestMenuSession::ringMenuButtonTakesTheFocusBack()
{
    RuntimePeer peer(m_session.options(QStringLiteral("menus-6")));
    QPointer<View> view = StandInSession::start(peer, ringMenu, 32);
    QVERIFY(view);
    QWidget *windowWidget = view->nodeById(1)->widget();
    QVERIFY(windowWidget);
    QTRY_VERIFY(windowWidget->isVisible());
    QApplication::setActiveWindow(windowWidget->window());
    QWidget *button = view->nodeById(31)->widget();
    QVERIFY(button);
    QTRY_COMPARE(QApplication::focusWidget(), button);
    QWidget *field = view->nodeById(4)->widget();
    QVERIFY(field);
    field->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(QApplication::focusWidget() != button);
    roundTrip(peer, view, QStringLiteral("w2"));
    QTRY_COMPARE(QApplication::focusWidget(), button);
    QVERIFY(StandInSession::stop(peer));
}

// The current window is activated again while the focus is elsewhere: a ring
// menu's current choice takes it back through the window's panel; a
// start-menu tree that holds it keeps it from the current field.
void TestMenuSession::activationGivesTheFocusBack_data()
{
    QTest::addColumn<QByteArray>("tree");
    QTest::addColumn<int>("awaited");
    QTest::addColumn<bool>("startMenu");
    QTest::newRow("ring menu choice") << ringMenu << 32 << false;
    QTest::newRow("start menu tree") << startMenuTreeWindow << 102 << true;
}

void TestMenuSession::activationGivesTheFocusBack()
{
    QFETCH(QByteArray, tree);
    QFETCH(int, awaited);
    QFETCH(bool, startMenu);
    RuntimePeer peer(m_session.options(QStringLiteral("menus-7")));
    QPointer<View> view = StandInSession::start(peer, tree, awaited);
    QVERIFY(view);
    QWidget *windowWidget = view->nodeById(1)->widget();
    QVERIFY(windowWidget);
    QTRY_VERIFY(windowWidget->isVisible());
    QApplication::setActiveWindow(windowWidget->window());
    QWidget *field = view->nodeById(4)->widget();
    QVERIFY(field);
    QWidget *holder = nullptr;
    QWidget *expected = nullptr;
    if (startMenu) {
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTRY_VERIFY(windowWidget->findChild<WStartMenuTree *>());
        holder = windowWidget->findChild<WStartMenuTree *>();
        expected = holder;
    } else {
        expected = view->nodeById(31)->widget();
        QVERIFY(expected);
        QTRY_COMPARE(QApplication::focusWidget(), expected);
        holder = field;
    }
    holder->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), holder);

    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(windowWidget, &activate);
    QVERIFY(view->showScheduler()->pendingFocusWindow());
    QTRY_VERIFY(!view->showScheduler()->pendingFocusWindow() && !view->showScheduler()->isBusy());
    QTRY_COMPARE(QApplication::focusWidget(), expected);
    QVERIFY(StandInSession::stop(peer));
}

void TestMenuSession::actionButtonsShowImageAndComment_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<bool>("placeholder");
    QTest::newRow("panel action") << QByteArray() << false;
    QTest::newRow("menu window choice") << QByteArray("dialog") << true;
    QTest::newRow("ring menu choice") << QByteArray("default") << true;
}

// The button of an action shows the image the runtime names, scaled to
// 16 pixels, and the comment with the accelerator as its tooltip, also
// after the runtime changes the comment; a choice shows "..." meanwhile.
void TestMenuSession::actionButtonsShowImageAndComment()
{
    QFETCH(QByteArray, style);
    QFETCH(bool, placeholder);
    QTemporaryDir files;
    QVERIFY(files.isValid());
    QImage picture(24, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    // A name of its own: the file cache would answer an earlier row's at once.
    const QString image = QStringLiteral("pic-%1.png").arg(style.isEmpty() ? "panel" : style);
    QVERIFY(picture.save(files.filePath(image)));
    RuntimePeer::Options options = m_session.options(QStringLiteral("menus-7"));
    options.fileTransfer = true;
    options.filesDir = files.path();
    RuntimePeer peer(options);
    peer.setHolding(true);
    QPointer<View> view =
        StandInSession::start(peer, actionWithImage(style.constData(), image.toUtf8()), 5);
    QVERIFY(view);
    QTRY_VERIFY(qobject_cast<WPushButton *>(view->nodeById(5)->widget()));
    auto *button = qobject_cast<WPushButton *>(view->nodeById(5)->widget());
    QCOMPARE(button->toolTip(), QStringLiteral("Save the record (CONTROL-S)"));
    if (placeholder) {
        QTRY_COMPARE(button->rawImageName(), QStringLiteral("dot-dot-dot"));
        QVERIFY(!button->icon().isNull());
    }
    peer.release();
    QTRY_COMPARE_WITH_TIMEOUT(button->rawImageName(), image, 10000);
    QCOMPARE(button->iconSize().width(), 16);
    const QImage shown = button->icon().pixmap(button->iconSize()).toImage();
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::blue));

    m_session.host()->records.clear();
    peer.send("om 2 {{un 5 {{comment \"Store it\"}}}}\n");
    QTRY_COMPARE(button->toolTip(), QStringLiteral("Store it (CONTROL-S)"));
    QCOMPARE(button->accessibleDescription(), QStringLiteral("Store it (CONTROL-S)"));
    const QList<LogMessage> records = m_session.host()->records;
    const QString logged = QStringLiteral(" - %1 - accessibleDescription: 'Store it (CONTROL-S)'")
                               .arg(button->objectName());
    QVERIFY(std::any_of(records.cbegin(), records.cend(), [&logged](const LogMessage &record) {
        return record.type == LogMessage::Accessibility && record.id == QLatin1String("-1") &&
               record.text.endsWith(logged);
    }));
    QVERIFY(StandInSession::stop(peer));
}

// A pop-up entry shows its choice's image, drawn at the height of a button.
void TestMenuSession::popupChoiceShowsItsImage()
{
    QTemporaryDir files;
    QVERIFY(files.isValid());
    QImage picture(24, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(files.filePath(QStringLiteral("pic-popup.png"))));
    bool drawn = false;
    onNextPopup([&drawn](QMenu *menu) {
        QAction *entry = menu->actions().value(0);
        drawn = waitUntil([entry] { return entry && !entry->icon().isNull(); }, 10000);
        menu->close();
    });
    RuntimePeer::Options options = m_session.options(QStringLiteral("menus-8"));
    options.fileTransfer = true;
    options.filesDir = files.path();
    RuntimePeer peer(options);
    QPointer<View> view = StandInSession::start(peer, actionWithImage("popup", "pic-popup.png"), 5);
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(drawn, 15000);
    QVERIFY(StandInSession::stop(peer));
}

// A window without a dialog: its action panel's dock is in the window from
// the start, and stays there once the runtime's last dialog has gone.
void TestMenuSession::emptyPanelKeepsItsDock()
{
    RuntimePeer peer(m_session.options(QStringLiteral("menus-10")));
    QPointer<View> view = StandInSession::start(peer, fieldWindow(), 6);
    QVERIFY(view);
    auto *window = dynamic_cast<NWindow *>(view->nodeById(1).get());
    QVERIFY(window && window->widget());
    QTRY_VERIFY(window->widget()->isVisible());
    const QPointer<ActionFrame> panel = window->actionPanel();
    QVERIFY(panel && panel->dockWidget() && panel->panelWidget());
    QVERIFY(panel->panelWidget()->actions().isEmpty());
    QTRY_VERIFY(panel->dockWidget()->isVisible());

    peer.send("om 2 {{an 1 Dialog 7 {{active \"1\"}} {{Action 8 {{name \"accept\"}"
              "{active \"1\"}} {}}}}}\n");
    QTRY_VERIFY(view->nodeById(8));
    QTRY_VERIFY(!panel->panelWidget()->actions().isEmpty());
    peer.send("om 3 {{rn 7}}\n");
    QTRY_VERIFY(!view->nodeById(7));
    QTRY_VERIFY(panel->panelWidget()->actions().isEmpty());
    QVERIFY(panel->dockWidget()->isVisible());
    QVERIFY(StandInSession::stop(peer));
}

// Action panel and ring menu both at the bottom share one frame; the user
// drags it to the left: both places are stored, and the next run opens one
// frame on the left.
void TestMenuSession::sharedFrameKeepsItsPlace()
{
    const QByteArray tree =
        fieldWindow("{StyleAttribute 92 {{name \"actionPanelPosition\"}{value \"bottom\"}} {}}"
                    "{StyleAttribute 93 {{name \"ringMenuPosition\"}{value \"bottom\"}} {}}");
    QString prefix;
    {
        RuntimePeer peer(m_session.options(QStringLiteral("menus-11")));
        QPointer<View> view = StandInSession::start(peer, tree, 6);
        QVERIFY(view);
        auto *window = dynamic_cast<NWindow *>(view->nodeById(1).get());
        QVERIFY(window);
        auto *main = qobject_cast<QMainWindow *>(window->widget());
        QVERIFY(main && window->actionPanel());
        QCOMPARE(window->ringMenu(), window->actionPanel());
        QDockWidget *dock = window->actionPanel()->dockWidget();
        QCOMPARE(main->dockWidgetArea(dock), Qt::BottomDockWidgetArea);
        dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        main->addDockWidget(Qt::LeftDockWidgetArea, dock);
        prefix = view->settingsKeyPrefix() + QLatin1String("Windows/w/");
        peer.send("om 2 {{rn 1}}\n");
        QTRY_VERIFY(!view->nodeById(1));
        QVERIFY(StandInSession::stop(peer));
    }
    SettingsManager &store = SettingsManager::instance();
    QCOMPARE(store.value(prefix + QLatin1String("actionPanelPosition")).toString(),
             QStringLiteral("left"));
    QCOMPARE(store.value(prefix + QLatin1String("ringMenuPosition")).toString(),
             QStringLiteral("left"));

    RuntimePeer again(m_session.options(QStringLiteral("menus-12")));
    QPointer<View> view = StandInSession::start(again, tree, 6);
    QVERIFY(view);
    auto *window = dynamic_cast<NWindow *>(view->nodeById(1).get());
    QVERIFY(window);
    auto *main = qobject_cast<QMainWindow *>(window->widget());
    QVERIFY(main && window->actionPanel());
    QCOMPARE(window->ringMenu(), window->actionPanel());
    QCOMPARE(main->findChildren<QDockWidget *>().size(), 1);
    QCOMPARE(main->dockWidgetArea(window->actionPanel()->dockWidget()), Qt::LeftDockWidgetArea);
    QVERIFY(StandInSession::stop(again));
}

// In debug mode each button of a message window is known by its choice, so
// a debug click on it finds the node; without debug mode none is.
void TestMenuSession::messageWindowButtonsKnownInDebugMode()
{
    for (const bool debug : {true, false}) {
        m_session.host()->debugMode = debug;
        QList<int> known;
        bool asked = false;
        WMessageBox::setAnswerer([&](WMessageBox *box) {
            asked = true;
            View *own = CFEAui::frontEnds().first()->view();
            for (QMessageBox::StandardButton kind : {QMessageBox::Yes, QMessageBox::No}) {
                const NodePointer node = own->nodeOfWidget(box->button(kind));
                known << (node ? node->id() : -1);
            }
            return int(QMessageBox::No);
        });
        RuntimePeer peer(m_session.options(QStringLiteral("menus-10")));
        QPointer<View> view = StandInSession::start(peer, messageWindow);
        QVERIFY(view);
        QTRY_VERIFY(asked);
        WMessageBox::setAnswerer({});
        QCOMPARE(known, debug ? QList<int>({3, 4}) : QList<int>({-1, -1}));
        QVERIFY(StandInSession::stop(peer));
        QTRY_VERIFY(CFEAui::frontEnds().isEmpty());
    }
    m_session.host()->debugMode = false;
}

// The ring menu's current choice is made inactive and active again while
// the runtime's focus is on the field: enabled again, the choice's button
// takes the focus, as the panel's current button.
void TestMenuSession::ringChoiceEnabledAgainTakesTheFocus()
{
    RuntimePeer peer(m_session.options(QStringLiteral("menus-8")));
    QPointer<View> view = StandInSession::start(peer, ringMenu, 32);
    QVERIFY(view);
    QWidget *windowWidget = view->nodeById(1)->widget();
    QVERIFY(windowWidget);
    QTRY_VERIFY(windowWidget->isVisible());
    QApplication::setActiveWindow(windowWidget->window());
    QWidget *button = view->nodeById(31)->widget();
    QWidget *field = view->nodeById(4)->widget();
    QVERIFY(button && field);
    QTRY_COMPARE(QApplication::focusWidget(), button);
    peer.send("om 2 {{un 0 {{focus \"4\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    QTRY_VERIFY(QApplication::focusWidget() != button);
    // The field's focus pass is over before the choice changes.
    QVERIFY(viewReadyForKeys(view));
    peer.send("om 3 {{un 31 {{active \"0\"}}}}\n");
    QTRY_VERIFY(!button->isEnabled());
    QVERIFY(QApplication::focusWidget() != button);
    peer.send("om 4 {{un 31 {{active \"1\"}}}}\n");
    QTRY_VERIFY(button->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), button);
    QVERIFY(StandInSession::stop(peer));
}

// A window that shows the start menu only as a dock tree: the group's item
// there shows the group's image, which no menu asked for before.
void TestMenuSession::startMenuTreeGroupShowsItsImage()
{
    QTemporaryDir files;
    QVERIFY(files.isValid());
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(files.filePath(QStringLiteral("group.png"))));
    RuntimePeer::Options options = m_session.options(QStringLiteral("menus-9"));
    options.fileTransfer = true;
    options.filesDir = files.path();
    RuntimePeer peer(options);
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{StyleList 90 {} "
        "{{Style 91 {{name \"Window\"}} {{StyleAttribute 92 {{name \"startMenuPosition\"}"
        "{value \"tree\"}} {}}}}}}{StartMenu 20 {{text \"Programs\"}} {{StartMenuGroup 21 "
        "{{text \"File\"}{name \"g\"}{image \"group.png\"}} {{StartMenuCommand 22 "
        "{{text \"Open\"}{name \"c\"}} {}}}}}}{Window 1 {{name \"w\"}} {}}}}}\n";
    QPointer<View> view = StandInSession::start(peer, tree, 1);
    QVERIFY(view);
    auto *start = dynamic_cast<NStartMenu *>(view->startMenu().get());
    QVERIFY(start);
    QTRY_VERIFY(start->treeOf(view->nodeById(1)));
    WStartMenuTree *dock = start->treeOf(view->nodeById(1));
    QTRY_COMPARE(dock->topLevelItemCount(), 1);
    QTreeWidgetItem *group = dock->topLevelItem(0);
    QCOMPARE(group->text(0), QStringLiteral("File"));
    QTRY_VERIFY_WITH_TIMEOUT(!group->icon(0).isNull() &&
                                 group->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8) ==
                                     QColor(Qt::green),
                             10000);
    QVERIFY(StandInSession::stop(peer));
}

// A start-menu group whose style names no font shows its menu in the host
// window's font.
void TestMenuSession::startMenuTakesTheHostsFont()
{
    RuntimePeer peer(m_session.options(QStringLiteral("menus-11")));
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{StyleList 90 {} "
        "{{Style 91 {{name \"Window\"}} {{StyleAttribute 92 {{name \"startMenuPosition\"}"
        "{value \"menu\"}} {}}{StyleAttribute 93 {{name \"fontFamily\"}{value \"DejaVu "
        "Serif\"}} {}}}}}}{StartMenu 20 {{text \"Programs\"}} {{StartMenuGroup 21 "
        "{{text \"File\"}{name \"g\"}} {{StartMenuCommand 22 {{text \"Open\"}{name \"c\"}} "
        "{}}}}}}{Window 1 {{name \"w\"}} {}}}}}\n";
    QPointer<View> view = StandInSession::start(peer, tree, 1);
    QVERIFY(view);
    auto *start = dynamic_cast<NStartMenu *>(view->startMenu().get());
    QVERIFY(start);
    QTRY_VERIFY(start->menuBarOf(view->nodeById(1)));
    QMenuBar *bar = start->menuBarOf(view->nodeById(1));
    QTRY_VERIFY(!bar->actions().isEmpty());
    QMenu *file = bar->actions().first()->menu();
    QVERIFY(file);
    QCOMPARE(file->font().family().toLower(), QStringLiteral("dejavu serif"));
    QVERIFY(StandInSession::stop(peer));
}

// The runtime changes the application's image while a menu window is open:
// the menu window shows the new icon and names its image at once.
void TestMenuSession::openMenuWindowTakesTheApplicationIcon()
{
    QTemporaryDir files;
    QVERIFY(files.isValid());
    QImage logo(16, 16, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    QVERIFY(logo.save(files.filePath(QStringLiteral("logo.png"))));
    RuntimePeer::Options options = m_session.options(QStringLiteral("menus-icon"));
    options.fileTransfer = true;
    options.filesDir = files.path();
    RuntimePeer peer(options);
    QPointer<View> view = StandInSession::start(
        peer,
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{currentWindow \"1\"}} "
        "{{Window 1 {{name \"w\"}} {{Menu 2 {{style \"dialog\"}{active \"1\"}{text \"Pick\"}} "
        "{{MenuAction 3 {{name \"one\"}{active \"1\"}{text \"One\"}} {}}}}}}}}}\n",
        3);
    QVERIFY(view);
    auto *menu = dynamic_cast<NMenu *>(view->nodeById(2).get());
    QVERIFY(menu);
    QTRY_VERIFY(menu->menuWindow() && menu->menuWindow()->isVisible());
    auto *shown = qobject_cast<WMainWindow *>(menu->menuWindow());
    QVERIFY(shown);
    // Shown once and settled: no show or resize of its own brings the icon.
    roundTrip(peer, view, QStringLiteral("w2"));
    QVERIFY(shown->imageName() != QLatin1String("logo.png"));

    peer.send("om 3 {{un 0 {{image \"logo.png\"}}}}\n");
    QTRY_COMPARE_WITH_TIMEOUT(shown->imageName(), QStringLiteral("logo.png"), 10000);
    QTRY_VERIFY(!shown->windowIcon().isNull());
    QCOMPARE(shown->windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    QVERIFY(StandInSession::stop(peer));
}

MOX_ISOLATED_TEST_MAIN(TestMenuSession, QApplication)
#include "tst_menusession.moc"

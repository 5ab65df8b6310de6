// Menus against the runtime stand-in over loopback: a message window
// answered through the message-box seam sends its choice, a pop-up menu sends
// the chosen entry or, dismissed, the window's close action, and a message
// window or pop-up whose menu the runtime removes sends nothing.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../standinsession.h"
#include "exe-monitor/messageboxmanager.h"
#include "view/actions/nmenu.h"
#include "view/core/view.h"
#include "view/nodes/nwindow.h"
#include "view/widget/wpushbutton.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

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
    void actionButtonsShowImageAndComment_data();
    void actionButtonsShowImageAndComment();
    void popupChoiceShowsItsImage();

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

MOX_ISOLATED_TEST_MAIN(TestMenuSession, QApplication)
#include "tst_menusession.moc"

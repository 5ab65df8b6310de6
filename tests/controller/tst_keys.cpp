// Protocol names of keys, the hard-copy keys, and keys typed while the
// runtime is busy: held back and replayed one per flush.
#include "../common/isolatedhome.h"
#include "appfixture.h"
#include "view/core/showscheduler.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wprintablewindow.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

class TestKeys : public QObject
{
    Q_OBJECT

private slots:
    void keyName_data();
    void keyName();
    void hardCopy_data();
    void hardCopy();
    void hardCopyKeyPrintsTheActiveWindow_data();
    void hardCopyKeyPrintsTheActiveWindow();
    void interruptKeyGoesOnWhileBusy();
    void f11TogglesTheFullScreen();
    void busyKeysAreReplayedOnePerFlush();
    void busyKeysReachTheFocusWidgetOfTheField_data();
    void busyKeysReachTheFocusWidgetOfTheField();
    void autoRepeatedArrowIsStoredOnce();
    void keysPassWhileTheRuntimeWaits();
    void keysWaitForTheFocusOfTheCurrentField();
    void keypadDecimalTakesTheRuntimeSeparator();
    void shiftF10OpensTheMenuAtTheFocusedWidget();
};

void TestKeys::keyName_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");

    const int none = Qt::NoModifier;
    QTest::newRow("Control+F5") << int(Qt::Key_F5) << int(Qt::ControlModifier) << ""
                                << "CONTROL-F5-";
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << ""
                               << "SHIFT-TAB-";
    QTest::newRow("Control+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << "\x01"
                               << "A-CONTROL-";
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << ""
                               << "NEXT-";
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << ""
                             << "PRIOR-";
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "\x1b"
                            << "ESCAPE-";
    QTest::newRow("minus") << int(Qt::Key_Minus) << none << "-"
                           << "MINUS-";
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b"
                               << "BACKSPACE-";
    QTest::newRow("Insert") << int(Qt::Key_Insert) << none << ""
                            << "INSERT-";
    QTest::newRow("Delete") << int(Qt::Key_Delete) << none << ""
                            << "DELETE-";
    QTest::newRow("small letter") << int(Qt::Key_A) << none << "a"
                                  << "A-";
    QTest::newRow("digit") << int(Qt::Key_7) << none << "7"
                           << "7-";
    QTest::newRow("Shift+letter") << int(Qt::Key_B) << int(Qt::ShiftModifier) << "B"
                                  << "B-SHIFT-";
    QTest::newRow("Return") << int(Qt::Key_Return) << none << "\r"
                            << "Return-";
    QTest::newRow("F1") << int(Qt::Key_F1) << none << ""
                        << "F1-";
    QTest::newRow("all three, sorted")
        << int(Qt::Key_Up) << int(Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier) << ""
        << "ALT-CONTROL-SHIFT-Up-";
    QTest::newRow("modifier words only") << 0 << int(Qt::AltModifier) << ""
                                         << "ALT-";
    QTest::newRow("Meta and keypad add nothing")
        << int(Qt::Key_Home) << int(Qt::MetaModifier | Qt::KeypadModifier) << ""
        << "Home-";
}

void TestKeys::keyName()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, name);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(ControllerUI::keyName(&event), name);
}

void TestKeys::hardCopy_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("variant");

    QTest::newRow("Alt+Shift+Print")
        << int(Qt::Key_Print) << int(Qt::AltModifier | Qt::ShiftModifier) << 2;
    QTest::newRow("Alt+Control+P")
        << int(Qt::Key_P) << int(Qt::AltModifier | Qt::ControlModifier) << 2;
    QTest::newRow("Shift+Print") << int(Qt::Key_Print) << int(Qt::ShiftModifier) << 1;
    QTest::newRow("Shift+Control+P")
        << int(Qt::Key_P) << int(Qt::ShiftModifier | Qt::ControlModifier) << 1;
    QTest::newRow("Print alone") << int(Qt::Key_Print) << int(Qt::NoModifier) << 0;
    QTest::newRow("Alt+P") << int(Qt::Key_P) << int(Qt::AltModifier) << 0;
}

void TestKeys::hardCopy()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, variant);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(ControllerUI::hardCopyVariant(&event), variant);
}

namespace {

// A window that says what it was asked to print instead of printing.
class PrintProbe : public WPrintableWindow
{
public:
    void print(bool fitToPage) override { printed.append(fitToPage); }
    QList<bool> printed;
};

} // namespace

// The active window, when it can print itself, prints a hard copy: fitted
// to the page for the Alt variant. The key is the client's in any case.
void TestKeys::hardCopyKeyPrintsTheActiveWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("fit");
    QTest::newRow("Alt+Shift+Print")
        << int(Qt::Key_Print) << int(Qt::AltModifier | Qt::ShiftModifier) << true;
    QTest::newRow("Alt+Control+P")
        << int(Qt::Key_P) << int(Qt::AltModifier | Qt::ControlModifier) << true;
    QTest::newRow("Shift+Print") << int(Qt::Key_Print) << int(Qt::ShiftModifier) << false;
    QTest::newRow("Shift+Control+P")
        << int(Qt::Key_P) << int(Qt::ShiftModifier | Qt::ControlModifier) << false;
}

void TestKeys::hardCopyKeyPrintsTheActiveWindow()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, fit);
    App app;
    PrintProbe window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QVERIFY(app.queue()->filterKeyPress(&press));
    QCOMPARE(window.printed, QList<bool>{fit});

    // Consumed also when the active window cannot print itself.
    QWidget plain;
    plain.show();
    plain.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&plain));
    QVERIFY(app.queue()->filterKeyPress(&press));
    QCOMPARE(window.printed, QList<bool>{fit});
}

// The key of the UserInterface's "interrupt" action goes on while the
// runtime is busy: it interrupts at once instead of waiting in line.
void TestKeys::interruptKeyGoesOnWhileBusy()
{
    App app;
    app.receive("om 1 {{an 0 ActionDefaultList 60 {} {{ActionDefault 61 {{name \"interrupt\"}"
                "{acceleratorName \"control-q\"}} {}}}}}\n");
    app.view()->setFocusTaken(true);
    app.receive("om 2 {{un 0 {{runtimeStatus \"processing\"}}}}\n");
    QVERIFY(app.view()->isProcessing());
    app.session.sent.clear();
    app.session.types.clear();
    // Any other key waits.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QVERIFY(app.queue()->filterKeyPress(&other));
    QCOMPARE(app.queue()->storedKeyCount(), 1);
    QKeyEvent interrupt(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, QStringLiteral("\x11"));
    QVERIFY(app.queue()->filterKeyPress(&interrupt));
    QCOMPARE(app.queue()->storedKeyCount(), 1);
    QCOMPARE(app.session.types, QList<int>{3});
}

// F11 switches the current window to full screen and back.
void TestKeys::f11TogglesTheFullScreen()
{
    App app;
    QVERIFY(app.settleTable());
    QTRY_VERIFY(!app.view()->showScheduler()->isBusy());
    app.view()->setFocusTaken(true);
    QWidget *window = app.node(1)->widget();
    QVERIFY(window);
    QVERIFY(!(window->windowState() & Qt::WindowFullScreen));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    QVERIFY(app.queue()->filterKeyPress(&press));
    QVERIFY(window->windowState() & Qt::WindowFullScreen);
    QVERIFY(app.queue()->filterKeyPress(&press));
    QVERIFY(!(window->windowState() & Qt::WindowFullScreen));
}

// While an order is in flight "abc" is held back; after the answer the keys
// reach the field one by one, each followed by a flush.
void TestKeys::busyKeysAreReplayedOnePerFlush()
{
    App app;
    // Otherwise its page size goes out among the replayed keys on a slow run.
    QVERIFY(app.settleTable());
    // The field's own line edit, open for input, in its shown window.
    app.receive("om 50 {{un 3 {{active \"1\"}{dialogType \"Input\"}}}}\n");
    auto *element = dynamic_cast<FormElement *>(app.node(3).get());
    QLineEdit *edit =
        element && element->controller() ? element->controller()->wLineEdit() : nullptr;
    QVERIFY(edit);
    edit->clear();
    app.view()->setCurrentNode(app.node(3));
    edit->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(edit->window()));
    // The user types once the window's show pass is over.
    QTRY_VERIFY(!app.view()->showScheduler()->isBusy());

    app.queue()->addActionEvent(app.node(7));
    app.queue()->flush(); // the token is held now
    for (const char c : {'a', 'b', 'c'}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier,
                        QString(QLatin1Char(c)));
        QVERIFY(app.queue()->filterKeyPress(&press));
    }
    QCOMPARE(app.queue()->storedKeyCount(), 3);
    QVERIFY(edit->text().isEmpty());
    app.queue()->flush(); // nothing while the answer is outstanding
    QCOMPARE(app.queue()->storedKeyCount(), 3);

    app.answer();
    app.queue()->flush();
    QCOMPARE(edit->text(), QStringLiteral("a"));
    QCOMPARE(app.queue()->storedKeyCount(), 2);
    QVERIFY(app.queue()->flushTimerId() != 0); // the next key has its flush
    QTRY_COMPARE(edit->text(), QStringLiteral("abc"));
    QCOMPARE(app.queue()->storedKeyCount(), 0);
    // Nothing of it reached the runtime.
    QCOMPARE(app.session.sent.size(), 1);
}

// Replayed keys go to the widget that holds the focus of the current field:
// the line edit inside a ButtonEdit's frame, the editor inside a TextEdit's.
void TestKeys::busyKeysReachTheFocusWidgetOfTheField_data()
{
    QTest::addColumn<QByteArray>("decoration");
    QTest::newRow("button edit") << QByteArray("ButtonEdit");
    QTest::newRow("text edit") << QByteArray("TextEdit");
}

void TestKeys::busyKeysReachTheFocusWidgetOfTheField()
{
    QFETCH(QByteArray, decoration);
    App app;
    QVERIFY(app.settleTable());
    app.receive("om 1 {{an 2 FormField 10 {{active \"1\"}{dialogType \"Input\"}} {{" + decoration +
                " 11 {} {}}}} {un 0 {{focus \"10\"}}}}\n");
    QTRY_COMPARE(app.view()->currentNode(), app.node(10));
    auto *element = dynamic_cast<FormElement *>(app.node(10).get());
    FWidget *field = element ? element->controller() : nullptr;
    QVERIFY(field && field->focusWidget());
    QWidget *target = field->focusWidget();
    target->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(target->window()));
    app.session.sent.clear();

    app.queue()->addActionEvent(app.node(7));
    app.queue()->flush(); // the token is held now
    for (const char c : {'x', 'y'}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier,
                        QString(QLatin1Char(c)));
        QVERIFY(app.queue()->filterKeyPress(&press));
    }
    QCOMPARE(app.queue()->storedKeyCount(), 2);
    app.answer();
    // What the field itself tells the runtime as it is typed into is answered.
    QVERIFY(waitUntil([&app] {
        if (!app.session.aui()->canSend())
            app.answer();
        return app.queue()->storedKeyCount() == 0;
    }));
    QCOMPARE(target->property("plainText").isValid() ? target->property("plainText").toString()
                                                     : target->property("text").toString(),
             QStringLiteral("xy"));
}

void TestKeys::autoRepeatedArrowIsStoredOnce()
{
    App app;
    app.queue()->addActionEvent(app.node(7));
    app.queue()->flush();
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QVERIFY(app.queue()->filterKeyPress(&first));
    QVERIFY(app.queue()->filterKeyPress(&repeated)); // consumed all the same
    QVERIFY(app.queue()->filterKeyPress(&repeated));
    QCOMPARE(app.queue()->storedKeyCount(), 1);
    // The plain holding back of the field filters follows the same rule.
    QVERIFY(app.queue()->storeKeyEvent(&repeated));
    QCOMPARE(app.queue()->storedKeyCount(), 1);
}

void TestKeys::keysPassWhileTheRuntimeWaits()
{
    App app;
    // The windows are shown and the current field has taken the focus.
    QVERIFY(app.settleTable());
    QTRY_VERIFY(!app.view()->showScheduler()->isBusy());
    app.view()->setFocusTaken(true);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QVERIFY(!app.queue()->filterKeyPress(&press));
    QVERIFY(!app.queue()->storeKeyEvent(&press));
    QCOMPARE(app.queue()->storedKeyCount(), 0);
    // Not interactive: held back.
    app.view()->userInterfaceNode()->setAttribute(aui::attr::runtimeStatus,
                                                  QStringLiteral("processing"));
    QVERIFY(app.queue()->storeKeyEvent(&press));
    QCOMPARE(app.queue()->storedKeyCount(), 1);
    // Not accepting: dropped by the caller's own handling, never stored.
    app.queue()->setAccepting(false);
    QVERIFY(!app.queue()->storeKeyEvent(&press));
    QCOMPARE(app.queue()->storedKeyCount(), 1);
}

// Until the current field has the focus a typed key waits for it; a field in
// a window that nothing will show again leaves nothing to wait for.
void TestKeys::keysWaitForTheFocusOfTheCurrentField()
{
    App app;
    QVERIFY(app.settleTable());
    // The field's own line edit, open for input.
    app.receive("om 50 {{un 3 {{active \"1\"}{dialogType \"Input\"}}}}\n");
    QTRY_VERIFY(!app.view()->showScheduler()->isBusy());
    QWidget *target = app.view()->currentFocusWidget();
    QVERIFY(target);
    target->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(target->window()));
    QWidget elsewhere;
    auto *other = new QLineEdit(&elsewhere);
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    other->setFocus();
    QTRY_VERIFY(other->hasFocus() && !app.view()->showScheduler()->isBusy());
    // The field was made current but could not take the focus.
    app.view()->setFocusTaken(false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QVERIFY(app.queue()->filterKeyPress(&press));
    QCOMPARE(app.queue()->storedKeyCount(), 1);
    // Replayed to the current field, once.
    QTRY_COMPARE(app.queue()->storedKeyCount(), 0);
    auto *field = qobject_cast<QLineEdit *>(target);
    QVERIFY(field);
    QCOMPARE(field->text().count(QLatin1Char('x')), 1);
    QVERIFY(other->text().isEmpty());

    target->window()->hide();
    QVERIFY(!app.queue()->filterKeyPress(&press));
    QCOMPARE(app.queue()->storedKeyCount(), 0);
}

void TestKeys::keypadDecimalTakesTheRuntimeSeparator()
{
    App app;
    // The windows are shown and the current field has taken the focus.
    QVERIFY(app.settleTable());
    QTRY_VERIFY(!app.view()->showScheduler()->isBusy());
    app.view()->setFocusTaken(true);
    app.queue()->setDecimalSeparator(QStringLiteral(","));
    auto *edit = new QLineEdit;
    app.node(3)->setWidget(edit);
    edit->show();
    edit->activateWindow();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
    QVERIFY(app.queue()->filterKeyPress(&press));
    QTRY_COMPARE(edit->text(), QStringLiteral(","));
}

void TestKeys::shiftF10OpensTheMenuAtTheFocusedWidget()
{
    // Records the menu request instead of opening a menu with its own loop.
    struct MenuRequests : QObject
    {
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() != QEvent::ContextMenu)
                return false;
            const auto *menu = static_cast<QContextMenuEvent *>(event);
            requests.append({menu->reason(), menu->pos(), menu->globalPos()});
            return true;
        }
        struct Request
        {
            QContextMenuEvent::Reason reason;
            QPoint pos;
            QPoint globalPos;
        };
        QList<Request> requests;
    } menus;

    App app;
    // The windows are shown and the current field has taken the focus.
    QVERIFY(app.settleTable());
    QTRY_VERIFY(!app.view()->showScheduler()->isBusy());
    app.view()->setFocusTaken(true);
    auto *edit = new QLineEdit;
    app.node(3)->setWidget(edit);
    edit->move(240, 160);
    edit->show();
    edit->activateWindow();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->installEventFilter(&menus);
    QCursor::setPos(10, 10);
    const QPoint corner = edit->mapToGlobal(QPoint(0, 0));
    QVERIFY(corner != QCursor::pos());

    QKeyEvent press(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(app.queue()->filterKeyPress(&press));
    QTRY_COMPARE(menus.requests.size(), 1);
    QCOMPARE(menus.requests.first().reason, QContextMenuEvent::Keyboard);
    QCOMPARE(menus.requests.first().pos, QPoint(0, 0));
    QCOMPARE(menus.requests.first().globalPos, corner);
}

MOX_ISOLATED_TEST_MAIN(TestKeys, QApplication)
#include "tst_keys.moc"

// The main window widget with real widgets: its construction and properties,
// the pending window state, the restored size, size hints, keys and focus,
// the deferred icon, hard copies printed to a real PDF file, the "windowresized"
// action at the runtime's end, message boxes that outlive their window, and
// the composition notifier, which must forget windows that are gone.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../../controller/sessionfixture.h"
#include "config/settingsmanager.h"
#include "controller/controllerui.h"
#include "view/core/view.h"
#include "view/widget/hardcopier.h"
#include "view/widget/windownotifier.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wmdisubwindow.h"
#include "view/widget/wmessagebox.h"

#include <QApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Counts the timer events the window has handled.
class ProbeWindow : public WMainWindow
{
public:
    using WMainWindow::WMainWindow;
    int timerEvents = 0;
    // The user interface's event queue as it stood right after the latest timer event; it stays
    // empty for a window without a view.
    QList<ControllerUI::EventOrder> queuedAfterTimer;

protected:
    void timerEvent(QTimerEvent *event) override
    {
        // The base class goes first: whatever its handler queues must already be in the queue when
        // the snapshot below is taken, and the count must rise only after the work is done.
        WMainWindow::timerEvent(event);
        ++timerEvents;
        if (View *view = getView())
            queuedAfterTimer = view->controllerUI()->eventsOrder();
    }
};

// Records the key presses that reach it.
class KeyRecorder : public QWidget
{
public:
    int keys = 0;

protected:
    // Does not call the base class, which would ignore the event. The key press stays accepted and
    // ends here, so it is counted once.
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};

// Prints every copy into a PDF file of its own and records it.
struct PdfPrinter
{
    // The answerer captures this, so the object has to stay where it is until its destructor takes
    // the answerer out again.
    PdfPrinter()
    {
        HardCopier::instance()->setDialogAnswerer([this](QPrinter &printer) {
            // Named by the number of dialogs so far, starting at copy0.pdf, so that no copy
            // overwrites an earlier one.
            const QString file = dir.filePath(QStringLiteral("copy%1.pdf").arg(files.size()));
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            // Recorded before the answer is known, so a cancelled dialog adds a name too, without
            // a file behind it.
            files.append(file);
            return accept;
        });
    }
    ~PdfPrinter() { HardCopier::instance()->setDialogAnswerer({}); }

    // Removes the files from disk when the printer goes, so a test has to look at them while its
    // PdfPrinter still lives.
    QTemporaryDir dir;
    // One entry per answered dialog, in the order of the answers; its size tells how often the
    // user would have been asked.
    QStringList files;
    // The answer given to each dialog: false plays the user pressing Cancel.
    bool accept = true;
};

QPixmap filledPixmap(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::darkCyan);
    return pixmap;
}

} // namespace

// A user interface whose "windowresized" action lies in a dialog outside any
// window, as the runtime may send it, and the same in a window.
static QByteArray resizedActionTree(bool actionActive, bool dialogActive, bool inWindow)
{
    // The ids are fixed for the tests: 0 the user interface, 1 the window, 2 the dialog, 3 the
    // action. The event expected at the runtime refers to the action by its id 3.
    const QByteArray dialog = "{Dialog 2 {{active \"" + QByteArray::number(dialogActive) +
                              "\"}} {{Action 3 {{name \"windowresized\"}{active \"" +
                              QByteArray::number(actionActive) + "\"}} {}}}}";
    // Either the dialog is a child of the window, or both are siblings directly below the user
    // interface.
    const QByteArray children =
        inWindow ? "{Window 1 {} {" + dialog + "}}" : dialog + " {Window 1 {} {}}";
    return "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {" + children + "}}}\n";
}

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void createTakesTheImageNameFromAbove();
    void properties();
    void pointerToHexPads_data();
    void pointerToHexPads();
    void mdiType();
    void mustFlags_data();
    void mustFlags();
    void menuBarAndStatusBar();
    void inShowProcessOnlyWhileShowing();
    void restoredSizeOfATopLevelWindow();
    void restoredSizeInAnMdiSubWindow();
    void sizeHints();
    void keysNeverReachTheParent();
    void tabDoesNotMoveTheFocus();
    void windowIconIsAppliedLater();
    void hardCopyFromTheSystemMenu();
    void hardCopyChosenTwiceIsPrintedOnce();
    void hardCopyDialogCancelled();
    void hardCopyChosenWhileTheDialogIsOpen();
    void hardCopyTarget_data();
    void hardCopyTarget();
    void screenshots();
    void windowResizedReachesTheRuntime_data();
    void windowResizedReachesTheRuntime();
    void windowSettingsRoundTrip();
    void messageBoxOutlivesItsWindow();
    void notifierForgetsClosedWindows();
};

void TestMainWindow::construction()
{
    // The last argument makes the window a tabbed container.
    WMainWindow main(QStringLiteral("w1"), nullptr, nullptr, Qt::Window, true);
    QCOMPARE(main.objectName(), QStringLiteral("w1"));
    QCOMPARE(main.focusPolicy(), Qt::NoFocus);
    QVERIFY(main.isTabbedContainer());
    QWidget *central = main.centralWidget();
    QVERIFY(central);
    QCOMPARE(central->objectName(), QStringLiteral("w1_CentralWidget"));
    auto *grid = qobject_cast<QGridLayout *>(central->layout());
    QVERIFY(grid);
    QCOMPARE(grid->spacing(), 0);
    QCOMPARE(central->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!central->autoFillBackground());
    QVERIFY(!main.hasMenuBar());
    QVERIFY(!main.hasStatusBar());
    // A new window has no state waiting to be applied and no size to go back to; the show code may
    // rely on both.
    QVERIFY(!main.mustMaximize() && !main.mustMinimize() && !main.mustSetFullScreen());
    QVERIFY(!main.isRestoredSizeValid());
}

void TestMainWindow::createTakesTheImageNameFromAbove()
{
    WMainWindow outer(QStringLiteral("outer"));
    outer.setImageName(QStringLiteral("logo.png"));
    auto *inner = new QWidget(outer.centralWidget());

    // The given parent is a plain widget two levels below the outer window (its parent is the
    // central widget), so the name has to be looked up through the ancestors. The scoped pointers
    // are declared after the outer window and so are destroyed first; the outer window then finds
    // no child left to delete.
    QScopedPointer<WMainWindow> fromChild(
        WMainWindow::createWMainWindow(inner, QStringLiteral("a"), nullptr, {}, false));
    QCOMPARE(fromChild->imageName(), QStringLiteral("logo.png"));
    QScopedPointer<WMainWindow> fromWindow(
        WMainWindow::createWMainWindow(&outer, QStringLiteral("b"), nullptr, {}, false));
    QCOMPARE(fromWindow->imageName(), QStringLiteral("logo.png"));

    QWidget plain;
    QScopedPointer<WMainWindow> fromPlain(
        WMainWindow::createWMainWindow(&plain, QStringLiteral("c"), nullptr, {}, false));
    // Without a main window above there is nothing to inherit and the name stays empty.
    QVERIFY(fromPlain->imageName().isEmpty());
    QCOMPARE(fromPlain->objectName(), QStringLiteral("c"));
}

// Read by name, as the test-automation tools and the widget inspector do.
void TestMainWindow::properties()
{
    WMainWindow main(QStringLiteral("props"));
    main.setWindowTitle(QStringLiteral("Orders"));
    QPalette palette = main.palette();
    // Set through the window's own roles, since the colour properties are to report what the
    // window uses for its foreground and background.
    palette.setColor(main.foregroundRole(), QColor(0x12, 0x34, 0xab));
    palette.setColor(main.backgroundRole(), QColor(0xfe, 0xdc, 0xba));
    main.setPalette(palette);
    // Stores a state without applying it. That is why windowState reads as WindowNoState further
    // down while kmvWindowState reads as maximized.
    main.setKmvWindowState(Qt::WindowMaximized);

    QVERIFY(main.setProperty("imageName", QStringLiteral("img")));
    QCOMPARE(main.imageName(), QStringLiteral("img"));
    QCOMPARE(main.property("imageName").toString(), QStringLiteral("img"));
    QCOMPARE(main.property("mdiType").toString(), QStringLiteral("Normal"));
    QCOMPARE(main.property("paletteForegroundColor").toString(), QStringLiteral("#1234ab"));
    QCOMPARE(main.property("paletteBackgroundColor").toString(), QStringLiteral("#fedcba"));
    QCOMPARE(main.property("caption").toString(), QStringLiteral("Orders"));
    QCOMPARE(main.property("centralWidgetPtr").toString(), pointerToHex(main.centralWidget()));
    QCOMPARE(main.property("windowState").toInt(), int(Qt::WindowNoState));
    QCOMPARE(main.property("kmvWindowState").toInt(), int(Qt::WindowMaximized));
    // The largest size is the work area of the window's screen, read here at run time because it
    // differs between machines.
    const QSize available = main.screen()->availableGeometry().size();
    QCOMPARE(main.property("maxWidth").toInt(), available.width());
    QCOMPARE(main.property("maxHeight").toInt(), available.height());
    QCOMPARE(main.property("isTabbedMdiChild").toBool(), false);
    // The stored state is never applied by the window itself.
    QCOMPARE(main.windowState(), Qt::WindowNoState);

    // takeCentralWidget() hands the ownership to the caller, hence the delete. The property then
    // has to format a null pointer instead of an old address.
    delete main.takeCentralWidget();
    QCOMPARE(main.property("centralWidgetPtr").toString(), QStringLiteral("       0"));
}

void TestMainWindow::pointerToHexPads_data()
{
    QTest::addColumn<quintptr>("value");
    QTest::addColumn<QString>("text");
    // Padded with spaces on the left to eight characters: null has one digit and seven spaces,
    // 0xabc three digits and five spaces.
    QTest::newRow("null") << quintptr(0) << QStringLiteral("       0");
    QTest::newRow("short, upper case") << quintptr(0xabc) << QStringLiteral("     ABC");
    QTest::newRow("eight digits") << quintptr(0x89abcdef) << QStringLiteral("89ABCDEF");
    // A 32-bit quintptr can't hold the nine digits, so the row exists on wider platforms alone.
    if (sizeof(quintptr) > 4)
        QTest::newRow("never cut") << quintptr(0x123456789ull) << QStringLiteral("123456789");
}

void TestMainWindow::pointerToHexPads()
{
    QFETCH(quintptr, value);
    QFETCH(QString, text);
    // The numbers are merely turned into pointers and printed; nothing is read from those
    // addresses.
    QCOMPARE(pointerToHex(reinterpret_cast<const void *>(value)), text);
}

void TestMainWindow::mdiType()
{
    WMainWindow normal(QStringLiteral("normal"));
    QCOMPARE(normal.mdiType(), QStringLiteral("Normal"));
    QVERIFY(!normal.isMDIChild() && !normal.isMDIContainer() && !normal.isTabbedMdiChild());

    // A tabbed container answers by its flag, unless it lost its central
    // widget: that test comes first.
    WMainWindow tabbed(QStringLiteral("tabbed"), nullptr, nullptr, {}, true);
    QCOMPARE(tabbed.mdiType(), QStringLiteral("Tabbed MDI Container"));
    // The tabbed flag is still set after this, yet the answer changes, which shows the order of
    // the two tests.
    delete tabbed.takeCentralWidget();
    QCOMPARE(tabbed.mdiType(), QStringLiteral("Hidden UserInterface"));

    QMdiArea area;
    auto *sub = new WMdiSubWindow;
    auto *child = new WMainWindow(QStringLiteral("child"));
    // The window becomes a child of the sub-window and the sub-window one of the area, so the area
    // on the stack deletes both at the end.
    sub->setWidget(child);
    area.addSubWindow(sub);
    QVERIFY(child->isMDIChild());
    QCOMPARE(child->mdiType(), QStringLiteral("MDI child"));
    // The property goes through the meta-object and has to give the same answer as the direct
    // call.
    QCOMPARE(child->property("mdiType").toString(), QStringLiteral("MDI child"));

    // A plain QMdiSubWindow is not ours: the window is no MDI child.
    auto *plainSub = new QMdiSubWindow;
    auto *other = new WMainWindow(QStringLiteral("other"));
    // The same nesting as above with another sub-window class: just the type of the surrounding
    // widget decides.
    plainSub->setWidget(other);
    area.addSubWindow(plainSub);
    QVERIFY(!other->isMDIChild());
    QCOMPARE(other->mdiType(), QStringLiteral("Normal"));
}

void TestMainWindow::mustFlags_data()
{
    // Steps: "max", "min", "full" set a flag, with "0" after it clear it.
    QTest::addColumn<QStringList>("steps");
    // Setting a flag drops the other two, so the last one set wins. Clearing touches the flag's
    // own bit: after "full", "max0" the window is still to become full screen.
    QTest::addColumn<QString>("expected");
    QTest::newRow("maximize after minimize") << QStringList{"min", "max"} << "max";
    QTest::newRow("minimize after full screen") << QStringList{"full", "min"} << "min";
    QTest::newRow("full screen after both") << QStringList{"max", "min", "full"} << "full";
    QTest::newRow("clearing one leaves the other") << QStringList{"full", "max0"} << "full";
    QTest::newRow("clearing its own bit only") << QStringList{"max", "max0"} << "";
    QTest::newRow("cleared minimize, then maximize") << QStringList{"min", "min0", "max"} << "max";
}

void TestMainWindow::mustFlags()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    WMainWindow main;
    for (const QString &step : steps) {
        // "max0" ends with a zero and clears, "max" sets. The prefix then picks the setter.
        const bool on = !step.endsWith(QLatin1Char('0'));
        if (step.startsWith(QLatin1String("max")))
            main.setMaximized(on);
        else if (step.startsWith(QLatin1String("min")))
            main.setMinimized(on);
        else
            main.setFullScreen(on);
    }
    // Collects whatever is set instead of testing for the expected flag, so two flags at once
    // would read "max min" and fail.
    QStringList set;
    if (main.mustMaximize())
        set << QStringLiteral("max");
    if (main.mustMinimize())
        set << QStringLiteral("min");
    if (main.mustSetFullScreen())
        set << QStringLiteral("full");
    QCOMPARE(set.join(QLatin1Char(' ')), expected);
}

void TestMainWindow::menuBarAndStatusBar()
{
    WMainWindow main(QStringLiteral("bars"));
    QMenuBar *bar = main.menuBar(false);
    QVERIFY(bar);
    QCOMPARE(bar->objectName(), QStringLiteral("MenuBar"));
    // The bar must also be installed as the window's menu widget; a bar that merely exists would
    // take no part in the layout.
    QCOMPARE(main.menuWidget(), bar);
    QVERIFY(main.hasMenuBar());
    // The second call returns the bar made by the first one instead of a new one.
    QCOMPARE(main.menuBar(), bar);

    QVERIFY(!main.hasStatusBar());
    QStatusBar *status = main.statusBar();
    QVERIFY(status);
    QVERIFY(main.hasStatusBar());
    // The answer of hasStatusBar() can be withdrawn after the bar was created.
    main.setHasStatusBar(false);
    QVERIFY(!main.hasStatusBar());

    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Made before the window was shown, the bar has to appear together with it.
    QVERIFY(bar->isVisible());
}

void TestMainWindow::inShowProcessOnlyWhileShowing()
{
    WMainWindow main(QStringLiteral("showing"));
    QList<bool> seen;
    // Looks at the flag from inside the show call: the Show event is delivered while showNormal()
    // is still running, the one moment at which the flag can be seen set.
    struct Watcher : QObject
    {
        WMainWindow *main = nullptr;
        QList<bool> *seen = nullptr;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Show)
                seen->append(main->isInShowProcess());
            // Returning false passes the event on, so the window is shown as usual.
            return false;
        }
    } watcher;
    watcher.main = &main;
    watcher.seen = &seen;
    main.installEventFilter(&watcher);

    QVERIFY(!main.isInShowProcess());
    // Through the QWidget interface, as the show pass calls it.
    static_cast<QWidget &>(main).showNormal();
    // One entry, and that one true: there was a single Show event and the flag was up during it.
    // Afterwards it has to be down again.
    QCOMPARE(seen, QList<bool>{true});
    QVERIFY(!main.isInShowProcess());
}

void TestMainWindow::restoredSizeOfATopLevelWindow()
{
    WMainWindow main(QStringLiteral("top"));
    main.resize(300, 200);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QCOMPARE(main.getRestoredSize(), QSize(300, 200));

    // Maximized, the size before the maximize is the one to restore.
    main.showMaximized();
    QTRY_VERIFY(main.isMaximized());
    // Asks the base class for the real size. Waiting for it to change matters, as the window
    // system may report the maximized state before the new geometry; without the wait the next
    // check could pass with the old size still in place.
    QTRY_VERIFY(main.WPrintableWindow::size() != QSize(300, 200));
    main.saveRestoredSize();
    QCOMPARE(main.getRestoredSize(), QSize(300, 200));

    // (0, 0) is never stored: the size is taken from the window again.
    main.setRestoredSize(QSize(640, 480));
    QVERIFY(main.isRestoredSizeValid());
    // Leaves the stored size marked as valid; it takes resetRestoredSize() to drop it.
    main.setRestoredSize(QSize(0, 0));
    QVERIFY(main.isRestoredSizeValid());
    main.resetRestoredSize();
    QVERIFY(!main.isRestoredSizeValid());
}

void TestMainWindow::restoredSizeInAnMdiSubWindow()
{
    QMdiArea area;
    area.resize(800, 600);
    auto *sub = new WMdiSubWindow;
    auto *main = new WMainWindow(QStringLiteral("child"));
    sub->setWidget(main);
    area.addSubWindow(sub);
    // The sub-window is resized, not the window inside it, whose real size is smaller by the frame
    // and title bar. The 320 x 240 below is therefore the outer size.
    sub->resize(320, 240);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    // The sub-window's size stands for the window's.
    QCOMPARE(main->size(), QSize(320, 240));
    QCOMPARE(main->getRestoredSize(), QSize(320, 240));
    // A size stored explicitly goes before the current one, although the sub-window itself keeps
    // its 320 x 240.
    main->setRestoredSize(QSize(500, 400));
    QCOMPARE(main->getRestoredSize(), QSize(500, 400));
    // With (0, 0) the current size of the sub-window replaces the 500 x 400 stored before.
    main->setRestoredSize(QSize(0, 0));
    QCOMPARE(main->getRestoredSize(), QSize(320, 240));
    main->resetRestoredSize();
    QCOMPARE(main->getRestoredSize(), QSize(320, 240));
}

void TestMainWindow::sizeHints()
{
    WMainWindow main(QStringLiteral("hints"));
    const QSize available = main.availableGeometry().size();
    auto *huge = new QWidget;
    // Forces the layout to ask for 500 pixels more than the screen has, so that the capped and the
    // uncapped hint differ.
    huge->setMinimumSize(available.width() + 500, 50);
    main.centralWidget()->layout()->addWidget(huge);

    // Never wider or taller than the screen's work area.
    const QSize hint = main.minimumSizeHint();
    QCOMPARE(hint.width(), available.width());
    // The height is not forced, so it is checked by its limits: at least the 50 of the widget, at
    // most the work area.
    QVERIFY(hint.height() >= 50 && hint.height() <= available.height());

    // The unlimited hint, once.
    const QSize first = main.firstMinimumSizeHint();
    // Wider than the screen, so this is the hint from before the cap.
    QVERIFY(first.width() > available.width());
    // The first call used the value up. QSize(-1, -1) is Qt's invalid size, which tells the caller
    // that there is no such hint any more.
    QCOMPARE(main.firstMinimumSizeHint(), QSize(-1, -1));
    // Computing the hint again must not bring the used up value back.
    main.minimumSizeHint();
    QCOMPARE(main.firstMinimumSizeHint(), QSize(-1, -1));

    QVERIFY(!main.inSizeHint());
    main.sizeHint();
    // The flag marks a running sizeHint() call and has to be down again when the call returns.
    QVERIFY(!main.inSizeHint());
}

void TestMainWindow::keysNeverReachTheParent()
{
    // Inside an MDI sub-window or a tab the window is a plain child widget.
    KeyRecorder parent;
    auto *main = new WMainWindow(QStringLiteral("embedded"));
    // setParent() clears the window flag as well, which makes the main window an ordinary child.
    // Key events it does not accept would then travel on to the parent.
    main->setParent(&parent);
    auto *plain = new QMainWindow;
    plain->setParent(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTest::keyClick(main, Qt::Key_A);
    QTest::keyClick(main, Qt::Key_Escape);
    // Neither the letter nor Escape arrived. Escape matters where the parent is a dialog, which
    // closes on it.
    QCOMPARE(parent.keys, 0);

    // A plain main window passes them on: the test sees the difference.
    QTest::keyClick(plain, Qt::Key_A);
    QCOMPARE(parent.keys, 1);
}

void TestMainWindow::tabDoesNotMoveTheFocus()
{
    WMainWindow main(QStringLiteral("tabs"));
    auto *first = new QLineEdit;
    auto *second = new QLineEdit;
    main.centralWidget()->layout()->addWidget(first);
    main.centralWidget()->layout()->addWidget(second);
    main.show();
    // Named with its class to take the base class's function, which activates the widget itself.
    main.WPrintableWindow::activateWindow();
    // Focus is granted inside the active window, so without the wait the focus checks below would
    // depend on timing.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Tab);
    // A plain QMainWindow would have moved the focus to the second field here.
    QCOMPARE(QApplication::focusWidget(), first);
    // The way back is tried too: from the first field, Backtab would otherwise wrap around to the
    // last one.
    QTest::keyClick(first, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), first);
}

void TestMainWindow::windowIconIsAppliedLater()
{
    const QIcon icon(filledPixmap(16, 16));
    WMainWindow main(QStringLiteral("icon"));
    main.setWindowIcon(icon);
    // Copies of a QIcon share the cache key, so different keys mean that the window still has its
    // old icon right after the call.
    QVERIFY(main.windowIcon().cacheKey() != icon.cacheKey());
    QTRY_COMPARE(main.windowIcon().cacheKey(), icon.cacheKey());

    // A window that goes first never gets it (and is not touched).
    auto *gone = new WMainWindow(QStringLiteral("gone"));
    gone->setWindowIcon(icon);
    delete gone;
    // Gives the postponed step its chance to run after the window is gone. If it still held the
    // deleted pointer, it would use it here.
    QCoreApplication::processEvents();
}

void TestMainWindow::hardCopyFromTheSystemMenu()
{
    // Declared first and so destroyed last: the answerer stays installed for as long as the window
    // and the session live.
    PdfPrinter printer;
    Session session;
    // The least a view needs: the greeting of the runtime, then a tree with nothing but the user
    // interface.
    session.frontEnd->processHello(QStringLiteral("meta Connection{{interfaceVersion \"110\"}}\n"));
    session.frontEnd->incomingData("om 0 {{an 0 UserInterface 0 {} {}}}\n");
    View *view = session.frontEnd->view();
    QVERIFY(view);

    WMainWindow main(QStringLiteral("copy"), nullptr, view);
    main.resize(200, 120);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    // Application commands other than the hard copy are not ours.
    QVERIFY(!main.systemCommand(334));
    // True tells the caller that the command was handled here, false that it should go on to the
    // default handling.
    QVERIFY(main.systemCommand(WPrintableWindow::HardCopyCommand));
    QCOMPARE(HardCopier::instance()->pendingCount(), 0); // delayed until the menu closed
    QTRY_COMPARE(printer.files.size(), 1);
    // The file name is recorded while the dialog is answered, before the picture is painted, so
    // the content has to be waited for separately.
    QTRY_VERIFY(QFileInfo(printer.files.first()).size() > 0);
    QCOMPARE(HardCopier::instance()->pendingCount(), 0);

    // The text of the system-menu entry.
    QCOMPARE(WPrintableWindow::hardCopyMenuText(), QByteArray("&HardCopy\tCtrl+Alt+P"));
}

void TestMainWindow::hardCopyChosenTwiceIsPrintedOnce()
{
    PdfPrinter printer;
    Session session;
    session.frontEnd->processHello(QStringLiteral("meta Connection{{interfaceVersion \"110\"}}\n"));
    session.frontEnd->incomingData("om 0 {{an 0 UserInterface 0 {} {}}}\n");
    ProbeWindow main(QStringLiteral("twice"), nullptr, session.frontEnd->view());
    main.resize(200, 120);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Showing the window starts a timer of its own. It has to be through before the counting
    // starts, or it would be taken for the hard copy's.
    QTRY_VERIFY(main.timerEvents > 0); // the resize notification of the first show
    const int before = main.timerEvents;

    // Both commands arrive before the event loop runs again, so the second finds the delay of the
    // first still pending.
    main.systemCommand(WPrintableWindow::HardCopyCommand);
    main.systemCommand(WPrintableWindow::HardCopyCommand);
    // The second choice restarted the delay: one timer, one copy.
    QTRY_COMPARE(main.timerEvents, before + 1);
    QTRY_COMPARE(printer.files.size(), 1);
    // Nothing is left in the queue that could open a second dialog later.
    QCOMPARE(HardCopier::instance()->pendingCount(), 0);
}

void TestMainWindow::hardCopyDialogCancelled()
{
    PdfPrinter printer;
    printer.accept = false;
    // False here means that nothing was printed; the caller can't tell a cancelled dialog from a
    // null picture by it.
    QVERIFY(!HardCopier::instance()->printPixmap(filledPixmap(10, 10), true));
    // The dialog was opened once and named a file, but cancelling it must not leave one on the
    // disk.
    QCOMPARE(printer.files.size(), 1);
    QVERIFY(!QFileInfo::exists(printer.files.first()));
    // A window without pixels gives a null copy, which is skipped unasked.
    QVERIFY(!HardCopier::instance()->printPixmap(QPixmap(), true));
    QCOMPARE(printer.files.size(), 1);
}

// The print dialog runs its own event loop; a copy chosen meanwhile opens
// its own dialog over the first at the next tick, and each prints where its
// own dialog said.
void TestMainWindow::hardCopyChosenWhileTheDialogIsOpen()
{
    HardCopier *copier = HardCopier::instance();
    QTemporaryDir dir;
    int depth = 0;
    int deepest = 0;
    bool queued = false;
    QStringList files;
    // The first dialog queues a second copy and waits. The next tick opens the second dialog
    // inside the first, at depth 2; queued is set by then, so it goes straight on, takes copy0.pdf
    // and returns. That ends the wait, and the first dialog takes copy1.pdf.
    copier->setDialogAnswerer([&](QPrinter &printer) {
        ++depth;
        deepest = qMax(deepest, depth);
        if (!queued) {
            // Set before the wait: the nested call has to find it true, or it would queue a
            // further copy and nest once more.
            queued = true;
            copier->enqueue(filledPixmap(20, 20), false);
            // What the open dialog's loop does.
            (void)waitUntil([&] { return files.size() == 1; });
        }
        // A dialog sets the printer up when it is accepted.
        files.append(dir.filePath(QStringLiteral("copy%1.pdf").arg(files.size())));
        // The first dialog sets up its printer after the second copy has been through. With one
        // printer shared by both copies the settings of one would spill over into the other, and
        // one of the files would be missing or empty.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(files.last());
        --depth;
        return true;
    });
    copier->enqueue(filledPixmap(20, 20), true);
    QTRY_COMPARE(files.size(), 2);
    copier->setDialogAnswerer({});
    // Exactly two: the second dialog did open on top of the first instead of waiting for it to
    // close.
    QCOMPARE(deepest, 2);
    QCOMPARE(copier->pendingCount(), 0);
    for (const QString &file : std::as_const(files))
        QVERIFY2(QFileInfo(file).size() > 0, qPrintable(file));
}

void TestMainWindow::hardCopyTarget_data()
{
    QTest::addColumn<QSize>("pixmap");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("not fitted, at the origin")
        << QSize(1200, 300) << false << QRect(0, 0, 1200, 300);
    // Exactly 95 % of the page in both directions, the largest picture that is not scaled down.
    QTest::newRow("small enough stays") << QSize(950, 1900) << true << QRect(0, 0, 950, 1900);
    // 0.95 * 1000 / 1900 = 0.5: 950 x 500, centred.
    QTest::newRow("too wide") << QSize(1900, 1000) << true << QRect(25, 0, 950, 500);
    // 0.95 * 2000 / 3800 = 0.5: 500 x 1900.
    QTest::newRow("too tall") << QSize(1000, 3800) << true << QRect(250, 0, 500, 1900);
    // The smaller ratio wins: 0.95 * 2000 / 4000 = 0.475.
    QTest::newRow("too large both ways") << QSize(2000, 4000) << true << QRect(25, 0, 950, 1900);
}

void TestMainWindow::hardCopyTarget()
{
    QFETCH(QSize, pixmap);
    QFETCH(bool, fit);
    QFETCH(QRect, expected);
    // The page is 1000 x 2000, so fitted pictures get at most 950 x 1900. One rectangle serves for
    // both page arguments, which leaves out the effect of margins.
    const QRect page(0, 0, 1000, 2000);
    QCOMPARE(HardCopier::targetRect(pixmap, 1.0, page, page, fit), QRectF(expected));
}

void TestMainWindow::screenshots()
{
    WMainWindow empty(QStringLiteral("empty"));
    // Without width and height there is nothing to grab; the result has to be null, which is what
    // the copier skips.
    empty.resize(0, 0);
    QVERIFY(grabWindowPixmap(&empty).isNull());

    WMainWindow top(QStringLiteral("top"));
    top.setWindowTitle(QStringLiteral("Customers"));
    top.resize(240, 160);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    const QPixmap shot = grabWindowPixmap(&top);
    // The picture covers the frame, title bar included (none offscreen).
    QCOMPARE(shot.deviceIndependentSize().toSize(), top.frameGeometry().size());

    QMdiArea area;
    area.resize(600, 400);
    auto *sub = new WMdiSubWindow;
    auto *child = new WMainWindow(QStringLiteral("child"));
    sub->setWidget(child);
    area.addSubWindow(sub);
    // The child inside is smaller than this by the frame, so a picture of 300 x 200 can only come
    // from the sub-window.
    sub->resize(300, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // The MDI frame comes with it.
    QCOMPARE(grabWindowPixmap(child).deviceIndependentSize().toSize(), QSize(300, 200));
}

void TestMainWindow::windowResizedReachesTheRuntime_data()
{
    QTest::addColumn<bool>("actionActive");
    QTest::addColumn<bool>("dialogActive");
    QTest::addColumn<bool>("inWindow");
    QTest::addColumn<bool>("sent");
    // The one row in which the event is sent: the action and its dialog are both active and no
    // window lies around them. Each row below changes one of these conditions.
    QTest::newRow("active, outside any window") << true << true << false << true;
    QTest::newRow("inactive action") << false << true << false << false;
    QTest::newRow("inactive dialog") << true << false << false << false;
    // Looked up for the user interface: an action of a window is not meant.
    QTest::newRow("inside a window") << true << true << true << false;
}

void TestMainWindow::windowResizedReachesTheRuntime()
{
    QFETCH(bool, actionActive);
    QFETCH(bool, dialogActive);
    QFETCH(bool, inWindow);
    QFETCH(bool, sent);

    RecordingHost host;
    Session session;
    session.frontEnd->processHello(QStringLiteral("meta Connection{{interfaceVersion \"110\"}}\n"));
    session.frontEnd->incomingData(resizedActionTree(actionActive, dialogActive, inWindow));
    View *view = session.frontEnd->view();
    // Makes sure that the tree was understood and the action exists; otherwise the rows that
    // expect no event would pass for the wrong reason.
    QVERIFY(view && view->nodeById(3));
    // Drops what the greeting and the tree have caused to be sent, so that the first entry below
    // belongs to the resize.
    session.sent.clear();

    ProbeWindow main(QStringLiteral("resized"), nullptr, view);
    main.show();
    // A burst of resizes: the runtime hears of it once, when it is over.
    main.resize(200, 100);
    main.resize(210, 110);
    main.resize(220, 120);
    // The show and the three resizes together lead to one timer event, as each resize starts the
    // delay afresh.
    QTRY_COMPARE(main.timerEvents, 1);
    if (sent) {
        const QString order = QStringLiteral("event _om 0{}{{ActionEvent 0{{idRef \"3\"}}}}\n");
        // value(0) gives an empty array while the list is empty, so the check can be repeated
        // until the message arrives; at(0) would stop the program.
        QTRY_COMPARE(QString::fromUtf8(session.sent.value(0)), order);
        QCOMPARE(session.sent.size(), 1);
    } else {
        // The queue is checked as well as the line: an event that was queued but not yet sent
        // would go unnoticed by looking at the sent messages alone.
        QVERIFY(main.queuedAfterTimer.isEmpty());
        QVERIFY(session.sent.isEmpty());
    }
}

void TestMainWindow::windowSettingsRoundTrip()
{
    const QString prefix = QStringLiteral("Application/roundtrip/Windows/w/");
    // Clears what an interrupted earlier run may have left; the same call at the end leaves the
    // settings as they were found.
    SettingsManager::instance().remove(QStringLiteral("Application/roundtrip"));
    {
        WMainWindow main(QStringLiteral("w"));
        auto *dock = new QDockWidget(QStringLiteral("panel"), &main);
        // QMainWindow matches saved dock positions by object name, so the panel needs the same
        // name in both windows.
        dock->setObjectName(QStringLiteral("panel"));
        main.addDockWidget(Qt::LeftDockWidgetArea, dock);
        main.saveWindowSettings(prefix);
    }
    WMainWindow main(QStringLiteral("w"));
    auto *dock = new QDockWidget(QStringLiteral("panel"), &main);
    dock->setObjectName(QStringLiteral("panel"));
    // Starts on the other side on purpose: if the panel is on the left after loading, the position
    // can only come from the settings.
    main.addDockWidget(Qt::RightDockWidgetArea, dock);
    main.loadWindowSettings(prefix);
    QVERIFY(main.settingsLoaded());
    QCOMPARE(main.dockWidgetArea(dock), Qt::LeftDockWidgetArea);

    // Applied once per window.
    main.addDockWidget(Qt::RightDockWidgetArea, dock);
    // The panel was moved back to the right. The second load has to leave it there, or it would
    // undo what the user changed since the first one.
    main.loadWindowSettings(prefix);
    QCOMPARE(main.dockWidgetArea(dock), Qt::RightDockWidgetArea);

    // Nothing stored: nothing loaded.
    WMainWindow fresh(QStringLiteral("fresh"));
    fresh.loadWindowSettings(QStringLiteral("Application/roundtrip/Windows/none/"));
    QVERIFY(!fresh.settingsLoaded());
    SettingsManager::instance().remove(QStringLiteral("Application/roundtrip"));
}

void TestMainWindow::messageBoxOutlivesItsWindow()
{
    // On the heap, because the window has to go while the box still exists.
    auto *main = new WMainWindow(QStringLiteral("boxes"));
    main->show();
    // Owned by whoever runs it, here the test's stack, not by the window.
    WMessageBox box(QMessageBox::Warning, QStringLiteral("Title"), QStringLiteral("Text"),
                    QMessageBox::Ok, main);
    // Installed before the box opens, to count each end of the dialog it reports.
    QSignalSpy finished(&box, &QDialog::finished);
    box.open();
    QVERIFY(box.isVisible());

    // A QObject deletes its children, and the box lives on the stack. It has to leave its parent
    // in time, or it would be destroyed twice.
    delete main;
    QVERIFY(box.isAbandoned());
    QVERIFY(!box.isVisible());
    QVERIFY(!box.parent());
    // The end is reported once, with -1, which is no button's value. Code waiting for the box is
    // released and can tell that nobody answered.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), -1);
    QCOMPARE(box.result(), -1);
}

void TestMainWindow::notifierForgetsClosedWindows()
{
    WindowNotifier *notifier = WindowNotifier::instance();
    QCOMPARE(WindowNotifier::instance(), notifier);
    // It owns a native window handle although it is not shown, so the window system has something
    // to send its messages to.
    QVERIFY(notifier->internalWinId());
    QVERIFY(!notifier->isVisible());

    QWidget kept;
    auto *closed = new WMainWindow(QStringLiteral("closed"));
    notifier->addWidget(&kept);
    notifier->addWidget(closed);
    // The exact count also requires that the tests before this one have left no widget registered.
    QCOMPARE(notifier->widgets().size(), 2);

    // The window closes and goes; the next change must not touch it.
    delete closed;
    // Goes through the registered widgets. The deleted window must have left the list by now,
    // without having been taken out by hand.
    notifier->compositionChanged(true);
    QCOMPARE(notifier->widgets(), QList<QWidget *>{&kept});
    // The attribute follows the change in both directions: set when composition comes on, cleared
    // when it goes off.
    QVERIFY(kept.testAttribute(Qt::WA_NoSystemBackground));
    notifier->compositionChanged(false);
    QVERIFY(!kept.testAttribute(Qt::WA_NoSystemBackground));
}

MOX_ISOLATED_TEST_MAIN(TestMainWindow, QApplication)
#include "tst_mainwindow.moc"

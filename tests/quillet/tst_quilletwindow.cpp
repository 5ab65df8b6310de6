// quillet's main window in process: its form, the action states as tabs
// come and go, the icon sets, the listener's lines and boxes, load and
// print failures, the closing question, settings and the small dialogs.

#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "plaboutdialog.h"
#include "plgotowidget.h"
#include "pliconset.h"
#include "plloaderrordialog.h"
#include "plprintingseam.h"
#include "plquillet.h"
#include "plreport.h"
#include "plreportmanager.h"
#include "pltabbedreportsvgwidget.h"
#include "ui_plloaderrordialog.h"
#include "ui_plquillet.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QWindow>

#include <functional>
#include <memory>

namespace {
// PLARN_FIXTURES has to expand to a plain string literal, because the compiler pastes it to "/"
// here.
QString fixturePath(const QString &name)
{
    return QStringLiteral(PLARN_FIXTURES "/") + name;
}

// Answers the window's boxes and dialogs without a modal loop.
class Answers : public PLDialogRunner
{
public:
    // A dialog handed over as QDialog lands here and is known by its class name alone. The return
    // is Rejected whatever onDialog did, so a test that cares how a dialog ended reads
    // dialog->result() inside the hook, as aboutBox() does.
    int exec(QDialog *dialog) override
    {
        dialogs << dialog->metaObject()->className();
        if (onDialog)
            onDialog(dialog);
        return QDialog::Rejected;
    }
    // QMessageBox derives from QDialog, so the static type of the pointer picks the overload:
    // boxes are recorded here and do not turn up in dialogs.
    int exec(QMessageBox *box) override
    {
        // Title and text become one string, so a single comparison covers both, for example "Load
        // Error: Premature end of file".
        boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
        icons << box->icon();
        // A box without a default button is recorded as NoButton, which keeps boxes, icons and
        // defaults the same length, with one index for one box.
        defaults << (box->defaultButton() ? box->standardButton(box->defaultButton())
                                          : QMessageBox::NoButton);
        // Returned at once and without a look at the buttons the box offers; a test that needs
        // another answer sets it before the step that raises the box.
        return answer;
    }

    // These lists only grow. init() makes a new Answers for each test and data row, so counts
    // start at zero there and add up within one test function.
    QStringList dialogs;
    QStringList boxes;
    QList<QMessageBox::Icon> icons;
    QList<QMessageBox::StandardButton> defaults;
    int answer = QMessageBox::Ok;
    // Runs while the dialog exists and before exec() returns. The hooks in this file capture
    // locals by reference, so one is valid only as long as its test function runs.
    std::function<void(QDialog *)> onDialog;
};

// Printers whose output cannot be written: every print run fails.
class BrokenPrinters : public PLPrinterSource
{
public:
    explicit BrokenPrinters(const QString &folder)
        : m_folder(folder)
    {}
    // Prints to a PDF file, so no real printer is involved. The folder "missing" is not created,
    // so the file cannot be opened when a print run begins. This class keeps no pointer to the
    // printer; freeing it is up to the caller.
    QPrinter *createPrinter() override
    {
        auto *printer = new QPrinter(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_folder + QStringLiteral("/missing/out.pdf"));
        return printer;
    }
    // Yes on every machine, so that the outcome does not hang on which printers are installed.
    bool hasDefaultPrinter() override { return true; }
    // Puts the question and passes on a yes within the same call; the context object is not used.
    void whenAnswering(QObject *, std::function<void()> question,
                       std::function<void(bool)> then) override
    {
        question();
        then(true);
    }

private:
    QString m_folder;
};

// Sends a stream to the report manager's listener and keeps the
// connection open, so that the report stays loading.
class Peer
{
public:
    // True means that the bytes went to the system, not that the window has read them. The
    // listener lives in this same thread and needs the event loop, so callers follow up with QTRY_
    // checks.
    bool send(quint16 port, const QByteArray &data)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000))
            return false;
        socket.write(data);
        return socket.flush() || socket.bytesToWrite() == 0;
    }
    // Closes its connection when the Peer is destroyed, so a Peer has to live until the last check
    // that needs a loading report.
    QTcpSocket socket;
};

// Two complete pages and a third one left open, so a window showing it counts "Page: 1 of 2". The
// title goes into the attribute as it is: the caller has to escape it, "&" as "&amp;".
QByteArray openReport(const QByteArray &title)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"595\" height=\"842\">\n"
           "<defs><Description title=\"" +
           title +
           "\"/></defs>\n<pageSet>\n"
           "<page><g id=\"a\"><rect width=\"10\" height=\"10\"/></g></page>\n"
           "<page><g id=\"b\"><rect width=\"20\" height=\"10\"/></g></page>\n"
           "<page><g id=\"c\">";
}

// Searches the whole tree below the window. Actions without an object name are left out, and
// sorting makes the list independent of the order in which the form creates its actions.
QStringList enabledActions(PLQuillet &window)
{
    QStringList names;
    for (QAction *action : window.findChildren<QAction *>())
        if (!action->objectName().isEmpty() && action->isEnabled())
            names << action->objectName();
    names.sort();
    return names;
}

// Class, name, geometry, visibility, font and palette of an object and of
// everything under it.
QStringList objectTree(const QObject *object, const QString &indent = QString())
{
    // One line for one object, indented by a blank per level, so a failed comparison of two trees
    // points at the object that differs.
    QString line = indent + QString::fromLatin1(object->metaObject()->className()) +
                   QLatin1Char(' ') + object->objectName();
    // Layouts, actions and other objects that are not widgets add only their class and name.
    if (const auto *widget = qobject_cast<const QWidget *>(object)) {
        const QRect r = widget->geometry();
        // isHidden() rather than isVisible(): in a window not yet shown no child is visible, while
        // isHidden() still tells which ones were hidden explicitly. For the palette only the match
        // with the application's palette is noted, as cache keys themselves may differ between
        // equal palettes.
        line += QStringLiteral(" %1,%2 %3x%4 %5 %6 %7")
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height())
                    .arg(widget->isHidden())
                    .arg(widget->font().toString())
                    .arg(widget->palette().cacheKey() == qApp->palette().cacheKey());
    }
    QStringList lines{line};
    // Children come in the order the parent holds them, so two trees are equal only if they were
    // also built in the same order.
    for (const QObject *child : object->children())
        lines += objectTree(child, indent + QLatin1Char(' '));
    return lines;
}

// Keeps the order, unlike enabledActions(), since the order of a menu or tool bar is what gets
// tested. A separator becomes "-", and an action without a name an empty string.
QStringList actionNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *action : actions)
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

} // namespace

// Qt Test runs the private slots in the order declared here: initTestCase() once, then init() and
// cleanup() around each test function and each of its data rows. A slot ending in _data supplies
// the rows for the function of the same name.
class tst_QuilletWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void iconSets_data();
    void iconSets();
    void tabsAndActionStates();
    void listening();
    void listeningBeforeTheWindow();
    void loadErrors();
    void fileOpenedByTheWindow_data();
    void fileOpenedByTheWindow();
    void reportTitles_data();
    void reportTitles();
    void printFailureIsShown();
    void closingQuestion_data();
    void closingQuestion();
    void storedSettings();
    void aboutBox();
    void goToField();
    void loadErrorDialog();

private:
    // Holds the settings written during the run; the folder is deleted together with the test
    // object.
    QTemporaryDir m_home;
    // Owned here, while PLDialogRunner is given only the raw pointer. cleanup() takes that pointer
    // back before the next init() destroys the object.
    std::unique_ptr<Answers> m_answers;
};

void tst_QuilletWindow::initTestCase()
{
    // Has to come before the first QSettings is made, because Qt works out the user's settings
    // folder once and then keeps it.
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toLocal8Bit());
}

void tst_QuilletWindow::init()
{
    // A window that closes stores its geometry. Left in place, it would reach the next test:
    // form() counts on the default size, and the cancel row of closingQuestion() on there being no
    // stored geometry.
    QDir(m_home.path() + QStringLiteral("/config")).removeRecursively();
    m_answers = std::make_unique<Answers>();
    PLDialogRunner::setInstance(m_answers.get());
}

void tst_QuilletWindow::cleanup()
{
    // Runs after the test function has returned, also after a failure, so the windows that were
    // its locals are already gone. The listener belongs to the manager and not to one window, and
    // a new window shows its port; without this, a later test would not start with an empty
    // listening label.
    PLReportManager::deleteInstance();
    PLDialogRunner::setInstance(nullptr);
    // printFailureIsShown() registers a local object, which no longer exists at this point.
    PLPrinterSource::setInstance(nullptr);
}

void tst_QuilletWindow::form()
{
    PLQuillet window;
    QVERIFY(!window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("Ostrand Report Viewer"));
    // What can be done without a report. Closing, printing, zooming and the page actions are
    // missing from the list; tabsAndActionStates() expects the same list once the last tab is
    // closed.
    QCOMPARE(enabledActions(window),
             QStringList({"aboutAction", "aboutQtAction", "exitAction", "openFileAction",
                          "openProcessAct", "selectPageAction", "signalSlotLoadTypeAction",
                          "synchronLoadTypeAction", "visualAlignmentAidAction"}));
    Ui::UIQuillet *ui = window.form();
    // The three entries are the menus' own actions, which have no object names.
    QCOMPARE(actionNames(ui->menubar->actions()), QStringList({"", "", ""}));
    QCOMPARE(ui->menuFile->title(), QStringLiteral("&File"));
    QCOMPARE(actionNames(ui->menuFile->actions()),
             QStringList(
                 {"openFileAction", "closeReportAction", "-", "printAction", "-", "exitAction"}));
    QCOMPARE(
        actionNames(ui->menuView->actions()),
        QStringList({"zoomOutAction", "zoomInAction", "-", "firstPageAction", "previousPageAction",
                     "nextPageAction", "lastPageAction", "-", "visualAlignmentAidAction"}));
    QCOMPARE(actionNames(ui->menuHelp->actions()), QStringList{"aboutAction"});
    QCOMPARE(actionNames(ui->fileToolBar->actions()),
             QStringList({"openFileAction", "printAction"}));
    QCOMPARE(actionNames(ui->zoomToolBar->actions()),
             QStringList({"zoomOutAction", "zoomInAction"}));
    // The go-to widget sits in the tool bar through an action of its own. It has to be the fifth
    // and last, and looking that action up has to give the very widget that the window hands out.
    QCOMPARE(ui->viewToolBar->actions().size(), 5);
    QCOMPARE(ui->viewToolBar->widgetForAction(ui->viewToolBar->actions().last()),
             window.goToWidget());
    for (QToolBar *bar : {ui->fileToolBar, ui->viewToolBar, ui->zoomToolBar})
        QCOMPARE(bar->iconSize(), QSize(24, 24));
    QCOMPARE(ui->openFileAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(ui->closeReportAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    QCOMPARE(ui->printAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    // Compared with Qt's standard keys instead of written-out ones, since these differ between
    // platforms.
    QCOMPARE(ui->firstPageAction->shortcut(), QKeySequence(QKeySequence::MoveToStartOfDocument));
    QCOMPARE(ui->lastPageAction->shortcut(), QKeySequence(QKeySequence::MoveToEndOfDocument));
    QCOMPARE(ui->zoomInAction->text(), QStringLiteral("Zoom &In (25%)"));
    QVERIFY(ui->visualAlignmentAidAction->isCheckable());
    QVERIFY(!ui->visualAlignmentAidAction->isChecked());
    QVERIFY(ui->synchronLoadTypeAction->actionGroup()->isExclusive());
    QVERIFY(!ui->printAction->icon().isNull());

    // Without a report the field shows page 0 of 0 and takes no input. Real pages count from 1, so
    // 0 cannot be mistaken for one.
    QVERIFY(!window.goToWidget()->isEnabled());
    QCOMPARE(window.goToWidget()->pageField()->text(), QStringLiteral("0"));
    QCOMPARE(window.goToWidget()->countLabel()->text(), QStringLiteral(" / 0"));
    QCOMPARE(window.pageLabel()->text(), QString());
    QCOMPARE(window.listenLabel()->text(), QString());
    QVERIFY(window.tabbedWidget()->isHidden());

    // No stored settings: the form's size, not maximised.
    window.display();
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMaximized());
    QCOMPARE(window.size(), QSize(710, 600));
}

void tst_QuilletWindow::iconSets_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("set");
    QTest::addRow("96") << 96.0 << 1;
    // The last value before the first step: 120 still gets set 1, and 121 in a row below already
    // gets set 2.
    QTest::addRow("120") << 120.0 << 1;
    QTest::addRow("95.9 counts as 95") << 95.9 << 1;
    QTest::addRow("121: nearer to the larger set") << 121.0 << 2;
    QTest::addRow("144") << 144.0 << 2;
    QTest::addRow("168") << 168.0 << 2;
    QTest::addRow("192") << 192.0 << 3;
    QTest::addRow("240") << 240.0 << 3;
    QTest::addRow("288") << 288.0 << 4;
    QTest::addRow("384") << 384.0 << 5;
    // Set 5 is the largest, so twice the resolution of the row above still gives 5.
    QTest::addRow("768") << 768.0 << 5;
}

void tst_QuilletWindow::iconSets()
{
    QFETCH(double, dpi);
    QFETCH(int, set);
    QCOMPARE(iconSetForDpi(dpi), set);

    // Every image of the chosen set is in the resources at the set's size.
    initQuilletResources();
    // Edge length in pixels by set. Sets count from 1, hence the index set - 1: set 3 gives
    // sizes[2], which is 32. A new data row has to stay within 1 to 5 or this array has to grow.
    const int sizes[] = {16, 22, 32, 48, 64};
    for (const char *name :
         {"close.png", "document.png", "exit.png", "folder_open.png", "folder_opened.png",
          "help.png", "navigate_beginning.png", "navigate_end.png", "navigate_left.png",
          "navigate_right.png", "printer.png", "view_zoomIn.png", "view_zoomOut.png"}) {
        const QString path = iconPath(set, QString::fromLatin1(name));
        // An image that is not found loads as a null image of size 0 by 0, so the size check also
        // catches a name that is not in the resources.
        QCOMPARE(QImage(path).size(), QSize(sizes[set - 1], sizes[set - 1]));
        // Sets 1 to 3 also need images of double size, for set 3 that is 64 by 64 pixels. Nothing
        // of the kind is asked of sets 4 and 5.
        if (set <= 3) {
            QString twice = path;
            twice.replace(QLatin1String(".png"), QLatin1String("@2x.png"));
            QCOMPARE(QImage(twice).size(), QSize(2 * sizes[set - 1], 2 * sizes[set - 1]));
        }
    }
    // arg() fills in both places marked %1, so set 2 gives ":/S2/resources/images/S2/printer.png".
    QCOMPARE(iconPath(set, QStringLiteral("printer.png")),
             QStringLiteral(":/S%1/resources/images/S%1/printer.png").arg(set));
}

void tst_QuilletWindow::tabsAndActionStates()
{
    PLQuillet window;
    Ui::UIQuillet *ui = window.form();
    const QString sales = fixturePath(QStringLiteral("three-pages.xml"));
    window.openFile(sales);
    // Loading goes on in the event loop after openFile() has returned; the QTRY_ macros keep that
    // loop running until the condition holds or the time is up.
    QTRY_VERIFY(window.isVisible());
    QTRY_COMPARE(window.pageLabel()->text(), QStringLiteral("Page: 1 of 3"));
    QCOMPARE(window.tabbedWidget()->count(), 1);
    QVERIFY(window.tabbedWidget()->isVisible());
    QCOMPARE(window.windowTitle(), sales + QStringLiteral(" - Ostrand Report Viewer"));
    QVERIFY(ui->printAction->isEnabled());
    QVERIFY(ui->closeReportAction->isEnabled());
    QVERIFY(ui->nextPageAction->isEnabled());
    QVERIFY(ui->lastPageAction->isEnabled());
    // On page 1 of 3 only the ways forward are open; the step to page 2 below opens the ways back
    // as well.
    QVERIFY(!ui->firstPageAction->isEnabled());
    QVERIFY(!ui->previousPageAction->isEnabled());
    QVERIFY(ui->zoomInAction->isEnabled());
    QVERIFY(ui->zoomOutAction->isEnabled());
    QVERIFY(window.goToWidget()->isEnabled());
    QCOMPARE(window.goToWidget()->pageField()->text(), QStringLiteral("1"));
    QCOMPARE(window.goToWidget()->countLabel()->text(), QStringLiteral(" / 3"));

    // Navigation takes effect within trigger(), so plain comparisons are enough from here on.
    ui->nextPageAction->trigger();
    QCOMPARE(window.pageLabel()->text(), QStringLiteral("Page: 2 of 3"));
    QVERIFY(ui->firstPageAction->isEnabled());
    QVERIFY(ui->previousPageAction->isEnabled());
    QCOMPARE(window.goToWidget()->pageField()->text(), QStringLiteral("2"));

    // The go-to field: the last page, then a page the report lacks.
    QLineEdit *field = window.goToWidget()->pageField();
    // The selection makes the typed digit replace the page number shown. Without it the 3 would be
    // added to the 2 already there.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("3"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(window.pageLabel()->text(), QStringLiteral("Page: 3 of 3"));
    QVERIFY(!ui->nextPageAction->isEnabled());
    QVERIFY(!ui->lastPageAction->isEnabled());
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("4"));
    QTest::keyClick(field, Qt::Key_Return);
    // Page 4 of 3 is ignored: the report stays where it was, and the last check of this test makes
    // sure that no box came up for it either.
    QCOMPARE(window.pageLabel()->text(), QStringLiteral("Page: 3 of 3"));

    // A second report: a second tab, made current.
    const QString invoice = fixturePath(QStringLiteral("single-page.xml"));
    window.openFile(invoice);
    QTRY_COMPARE(window.tabbedWidget()->count(), 2);
    QCOMPARE(window.tabbedWidget()->currentIndex(), 1);
    QTRY_COMPARE(window.pageLabel()->text(), QStringLiteral("Page: 1 of 1"));
    QCOMPARE(window.windowTitle(), invoice + QStringLiteral(" - Ostrand Report Viewer"));
    QVERIFY(!ui->nextPageAction->isEnabled());
    QCOMPARE(window.goToWidget()->countLabel()->text(), QStringLiteral(" / 1"));

    // Zooming in to the limit disables zoom in.
    for (int i = 0; i < 40 && ui->zoomInAction->isEnabled(); ++i)
        ui->zoomInAction->trigger();
    // The loop above gives up after 40 steps, so a zoom without a limit shows up here as a failure
    // instead of an endless loop.
    QVERIFY(!ui->zoomInAction->isEnabled());
    QVERIFY(ui->zoomOutAction->isEnabled());

    ui->closeReportAction->trigger();
    QCOMPARE(window.tabbedWidget()->count(), 1);
    // The first report comes back on page 3, where it was left: each tab keeps its own page, and
    // label, title and actions follow the current tab.
    QCOMPARE(window.pageLabel()->text(), QStringLiteral("Page: 3 of 3"));
    QCOMPARE(window.windowTitle(), sales + QStringLiteral(" - Ostrand Report Viewer"));

    // After the last tab: nothing to act on, the title still names it.
    ui->closeReportAction->trigger();
    QCOMPARE(window.tabbedWidget()->count(), 0);
    QCOMPARE(window.pageLabel()->text(), QString());
    QVERIFY(!window.goToWidget()->isEnabled());
    QCOMPARE(window.goToWidget()->pageField()->text(), QStringLiteral("0"));
    QCOMPARE(window.goToWidget()->countLabel()->text(), QStringLiteral(" / 0"));
    // The same list as for a new window in form(), so the zoom and page actions have to be
    // switched off again and not only those for closing and printing.
    QCOMPARE(enabledActions(window),
             QStringList({"aboutAction", "aboutQtAction", "exitAction", "openFileAction",
                          "openProcessAct", "selectPageAction", "signalSlotLoadTypeAction",
                          "synchronLoadTypeAction", "visualAlignmentAidAction"}));
    QCOMPARE(window.windowTitle(), sales + QStringLiteral(" - Ostrand Report Viewer"));
    QVERIFY(window.tabbedWidget()->isHidden());
    // Covers the whole test, including the closing of both tabs: a report that has finished
    // loading is closed without a question.
    QCOMPARE(m_answers->boxes, QStringList());
}

void tst_QuilletWindow::listening()
{
    const quint16 port = freeLoopbackPort();
    QVERIFY(port != 0);
    {
        // The inner block ends the life of both windows and of the peer before the part with the
        // taken port begins.
        PLQuillet window;
        QVERIFY(window.listen(port, false));
        QCOMPARE(window.listenLabel()->text(), QStringLiteral("Listening on port %1").arg(port));
        QVERIFY(!window.isVisible());

        // The window shows itself with the first page of a relayed report.
        Peer peer;
        QVERIFY(peer.send(port, openReport("Relayed")));
        QTRY_VERIFY(window.isVisible());
        QCOMPARE(window.tabbedWidget()->count(), 1);
        // The name comes from the title in the stream; a relayed report has no file path that
        // could stand there.
        QCOMPARE(window.windowTitle(), QStringLiteral("Relayed - Ostrand Report Viewer"));

        // A second window starts with the listener's port in its status.
        PLQuillet other;
        QCOMPARE(other.listenLabel()->text(), QStringLiteral("Listening on port %1").arg(port));
    }

    // A taken port: the box with the hint, unless silent.
    QTcpServer taken;
    // Port 0 lets the system choose a free port. The server holds it until the end of the test, so
    // each attempt to listen there has to fail.
    QVERIFY(taken.listen(QHostAddress::Any, 0));
    PLQuillet window;
    QVERIFY(!window.listen(taken.serverPort(), false));
    QCOMPARE(m_answers->boxes,
             QStringList{QStringLiteral("Error: Failed to listen on port %1\nPlease check :\n - "
                                        "Your firewall and NAT router configuration,\n - If a "
                                        "program or another Report Viewer's instance is already "
                                        "listening to this port.")
                             .arg(taken.serverPort())});
    QCOMPARE(m_answers->icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
    QCOMPARE(window.listenLabel()->text(), QString());
    // Silent drops only the box. The failure is still returned, and the count below stays at the
    // one box from before.
    window.setSilent(true);
    QVERIFY(!window.listen(taken.serverPort(), false));
    QCOMPARE(m_answers->boxes.size(), 1);
}

// A viewer that only listens makes its window once the event loop runs; a
// report already waiting on the port then still finds it.
void tst_QuilletWindow::listeningBeforeTheWindow()
{
    const quint16 port = freeLoopbackPort();
    QVERIFY(port != 0);
    {
        std::unique_ptr<PLQuillet> window;
        // Returns with the pointer still empty and fills it later from the event loop, so the
        // variable given here has to stay in place until then.
        QVERIFY(PLQuillet::listenBeforeWindow(port, false, true, window));
        QVERIFY(!window);
        QVERIFY(PLReportManager::getInstance()->isListening());
        // The report waits on the port from before the window; its bytes
        // follow once the window is compared with one made as usual, which
        // they would change.
        Peer peer;
        // The system completes the connection for a listening port before the program accepts it,
        // so this works while there is no window yet. Nothing is sent so far.
        peer.socket.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(peer.socket.waitForConnected(5000));
        QTRY_VERIFY(window);
        QCOMPARE(window->listenLabel()->text(), QStringLiteral("Listening on port %1").arg(port));
        {
            // Made while the manager is listening, so it shows the port as well and the two trees
            // can be equal. The block destroys it before the report's bytes go out, which leaves
            // one window to receive them.
            PLQuillet made;
            QCOMPARE(objectTree(window.get()), objectTree(&made));
        }
        // Without a flush the bytes wait in the socket; the event loop that the next line runs
        // sends them and also lets the window read them.
        peer.socket.write(openReport("Relayed"));
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->tabbedWidget()->count(), 1);
        QCOMPARE(window->windowTitle(), QStringLiteral("Relayed - Ostrand Report Viewer"));
        QCOMPARE(m_answers->boxes, QStringList());
    }
    // Ends the listening of the first half, so that the attempts below start with a new manager.
    PLReportManager::deleteInstance();

    // A taken port: the window at once, its box unless silent.
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::Any, 0));
    // Here the window has to exist as soon as the call returns, with no turn of the event loop in
    // between. The loud pass adds one box and the silent one none, so the list after the loop
    // holds exactly one entry.
    for (const bool silent : {false, true}) {
        std::unique_ptr<PLQuillet> window;
        QVERIFY(!PLQuillet::listenBeforeWindow(taken.serverPort(), false, silent, window));
        QVERIFY(window);
        QVERIFY(!window->isVisible());
        QCOMPARE(window->listenLabel()->text(), QString());
    }
    QCOMPARE(m_answers->boxes,
             QStringList{QStringLiteral("Error: Failed to listen on port %1\nPlease check :\n - "
                                        "Your firewall and NAT router configuration,\n - If a "
                                        "program or another Report Viewer's instance is already "
                                        "listening to this port.")
                             .arg(taken.serverPort())});
}

void tst_QuilletWindow::loadErrors()
{
    QTemporaryDir folder;
    PLQuillet window;
    const QString missing = folder.filePath(QStringLiteral("missing.svg"));
    window.openFile(missing);
    // No waiting: a file that cannot be opened is reported before openFile() returns.
    QCOMPARE(m_answers->boxes,
             QStringList{QStringLiteral("Load Error: Cannot open file \"%1\" for reading, error: "
                                        "No such file or directory")
                             .arg(missing)});
    QCOMPARE(m_answers->icons, QList<QMessageBox::Icon>{QMessageBox::Critical});

    // A stream cut short without an exception: a box; the tab stays.
    const QString cut = folder.filePath(QStringLiteral("cut.svg"));
    QFile file(cut);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The text breaks off inside the third page, so the parser runs into the end of the file.
    file.write(openReport("Cut"));
    file.close();
    // Has to be announced before the load starts. Qt Test also fails the test if the message does
    // not come, so this line checks the warning as well.
    QTest::ignoreMessage(QtWarningMsg, "Error loading: Premature end of file");
    window.openFile(cut);
    QTRY_COMPARE(m_answers->boxes.size(), 2);
    QCOMPARE(m_answers->boxes.last(), QStringLiteral("Load Error: Premature end of file"));
    QCOMPARE(window.tabbedWidget()->count(), 1);

    // With an exception from the report engine: the load-error dialog.
    const QString failed = folder.filePath(QStringLiteral("failed.svg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.setFileName(failed);
    QFile exceptionFile(failed);
    QVERIFY(exceptionFile.open(QIODevice::WriteOnly));
    // Closes the third page but neither pageSet nor svg, so the parser still reports a premature
    // end. The two instructions in front of that end name the exception and the one it wraps.
    exceptionFile.write(openReport("Failed") +
                        "</g></page>\n<?Exception className=\"ReportError\" message=\"Division by "
                        "zero\" stackTrace=\"at main&#10;at report\"?>\n<?WrappedException "
                        "className=\"IOError\" message=\"Disk full\" stackTrace=\"at write\"?>\n");
    exceptionFile.close();
    QString title;
    QString message;
    QString details;
    // Reads the short text, switches to the details and reads again; the order matters, since both
    // are shown in the same field. The copies are compared after the load, in the test function
    // itself.
    m_answers->onDialog = [&](QDialog *dialog) {
        auto *box = qobject_cast<PLLoadErrorDialog *>(dialog);
        QVERIFY(box);
        title = box->form()->titleLabel->text();
        message = box->form()->message->toPlainText();
        box->form()->showDetails->click();
        details = box->form()->message->toPlainText();
    };
    QTest::ignoreMessage(QtWarningMsg, "Error loading: Premature end of file");
    window.openFile(failed);
    QTRY_COMPARE(m_answers->dialogs, QStringList{"PLLoadErrorDialog"});
    QCOMPARE(title, QStringLiteral("Load Error"));
    // The short text names the outer exception only. The wrapped one appears in the details,
    // recognised below by its stack trace "at write".
    QCOMPARE(message, QStringLiteral("Premature end of file\nCause:Division by zero"));
    QVERIFY2(details.startsWith(QStringLiteral("Premature end of file\nCause:")),
             qPrintable(details));
    QVERIFY(details.contains(QStringLiteral("at main")));
    QVERIFY(details.contains(QStringLiteral("at write")));
    // Still the two boxes from before: a failure with an exception goes to the dialog and not to a
    // box as well.
    QCOMPARE(m_answers->boxes.size(), 2);
}

// A file the window opens: shown, or, when it cannot be read, the load
// error box names it and the window stays empty.
void tst_QuilletWindow::fileOpenedByTheWindow_data()
{
    QTest::addColumn<QString>("name");
    // A null string marks a file that can be read, "*" a failure whose wording is left open, and
    // anything else the exact end of the message.
    QTest::addColumn<QString>("reason");
    QTest::addRow("missing") << "missing.xml"
                             << "No such file or directory";
    QTest::addRow("a folder") << "folder.xml"
                              << "*";
    QTest::addRow("a report") << "three-pages.xml" << QString();
}

void tst_QuilletWindow::fileOpenedByTheWindow()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    // Made for every row, though only the row "a folder" opens it: a path that exists but cannot
    // be read as a file.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.xml")));
    const QString file = reason.isNull() ? fixturePath(name) : folder.filePath(name);

    PLQuillet window;
    window.openFile(file);
    window.display();
    if (reason.isNull()) {
        QTRY_COMPARE(window.tabbedWidget()->count(), 1);
        QVERIFY(m_answers->boxes.isEmpty());
        return;
    }
    // Compared without waiting, as the box has to be there already when openFile() returns.
    QCOMPARE(m_answers->boxes.size(), 1);
    const QString prefix =
        QStringLiteral("Load Error: Cannot open file \"%1\" for reading, error: ").arg(file);
    QVERIFY2(m_answers->boxes.first().startsWith(prefix), qPrintable(m_answers->boxes.first()));
    if (reason != QLatin1String("*"))
        QCOMPARE(m_answers->boxes.first(), prefix + reason);
    QVERIFY(m_answers->dialogs.isEmpty());
    // The failed load must not undo display(): the window is shown, only without a tab.
    QVERIFY(window.isVisible());
    QCOMPARE(window.tabbedWidget()->count(), 0);
}

// A report's title shows as it is in its tab and the window title: "&" is
// no mnemonic mark, "[*]" no modified mark, and a very long title neither
// widens the window nor is cut in the tab's text.
void tst_QuilletWindow::reportTitles_data()
{
    // The title as written in XML, with "&" escaped; the second column holds what the parser makes
    // of it and what has to be seen.
    QTest::addColumn<QByteArray>("inStream");
    QTest::addColumn<QString>("shown");
    QTest::addRow("ampersand") << QByteArray("Sales by region &amp; quarter")
                               << "Sales by region & quarter";
    // Qt shows "&&" as one "&" and takes a single one as a mnemonic mark, so a title passed on
    // unchanged would lose characters here.
    QTest::addRow("only ampersands") << QByteArray("&amp;&amp;&amp;") << "&&&";
    QTest::addRow("ampersand at the end") << QByteArray("Q&amp;") << "Q&";
    QTest::addRow("modified mark") << QByteArray("Draft [*] [*][*]") << "Draft [*] [*][*]";
    QByteArray longTitle;
    QString longShown;
    for (int i = 0; i < 1000; ++i) {
        longTitle += "Region &amp;";
        longShown += QStringLiteral("Region &");
    }
    // "Region &" has 8 characters, so 1000 of them make 8000 and 2000 are left to fill. This line
    // has to come before the next one: both take the gap from longShown, and once that is filled
    // the gap is 0.
    longTitle += QByteArray(10000 - longShown.size(), 'x');
    longShown += QString(10000 - longShown.size(), QLatin1Char('x'));
    QTest::addRow("10,000 characters") << longTitle << longShown;
}

void tst_QuilletWindow::reportTitles()
{
    QFETCH(QByteArray, inStream);
    QFETCH(QString, shown);
    const quint16 port = freeLoopbackPort();
    QVERIFY(port != 0);
    PLQuillet window;
    QVERIFY(window.listen(port, false));
    Peer peer;
    QVERIFY(peer.send(port, openReport(inStream)));
    QTRY_COMPARE(window.tabbedWidget()->count(), 1);
    QTRY_VERIFY(window.isVisible());
    PLReport *report = window.tabbedWidget()->getCurrentReport();
    QVERIFY(report);
    QCOMPARE(report->getTitle(), shown);

    // What the tab bar shows, as it tells assistive tools.
    QTabBar *bar = window.tabbedWidget()->tabBar();
    // The text stored in a tab bar may hold doubled ampersands; the accessible name is the text
    // with the mnemonic marks resolved, so it can be compared with the plain title.
    QAccessibleInterface *tabs = QAccessible::queryAccessibleInterface(bar);
    QVERIFY(tabs);
    QAccessibleInterface *tab = tabs->child(0);
    QVERIFY(tab);
    QCOMPARE(tab->role(), QAccessible::PageTab);
    QCOMPARE(tab->text(QAccessible::Name), shown);
    QCOMPARE(window.tabbedWidget()->tabToolTip(0), shown);
    QVERIFY(window.windowHandle());
    // Taken from the native window because QWidget::windowTitle() returns the text as it was set,
    // while "[*]" is resolved only on the way to the native window.
    QCOMPARE(window.windowHandle()->title(), shown + QStringLiteral(" - Ostrand Report Viewer"));

    const QRect area = window.screen()->availableGeometry();
    QVERIFY(window.frameGeometry().width() <= area.width());
    // A tab bar kept within its tab widget shows that 10,000 characters do not stretch it; the
    // line above checks the same for the window and the screen.
    QVERIFY(bar->width() <= window.tabbedWidget()->width());
}

// A report that asks to be printed never gets a tab; a failing print run
// is shown.
void tst_QuilletWindow::printFailureIsShown()
{
    QTemporaryDir folder;
    BrokenPrinters printers(folder.path());
    // Has to be registered before openFile(), because the load itself sets off the printing.
    PLPrinterSource::setInstance(&printers);
    const QString path = folder.filePath(QStringLiteral("print.svg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The instruction in front of svg asks for the printing. The rest is a complete report, so the
    // only error to come is that of the printer.
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?PrintOnDefaultPrinter?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"595\" height=\"842\">"
               "<pageSet><page><g id=\"p\"><rect width=\"10\" height=\"10\"/></g></page></pageSet>"
               "</svg>\n");
    file.close();

    PLQuillet window;
    // A pattern, since the reason after the colon is not fixed; the check further down only asks
    // that there is one.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error Printing: ")));
    window.openFile(path);
    QTRY_COMPARE(m_answers->boxes.size(), 1);
    QVERIFY2(m_answers->boxes.first().startsWith(QStringLiteral("Printing Error: ")),
             qPrintable(m_answers->boxes.first()));
    QVERIFY(m_answers->boxes.first().size() > QStringLiteral("Printing Error: ").size());
    QCOMPARE(window.tabbedWidget()->count(), 0);
    QVERIFY(!window.isVisible());
}

void tst_QuilletWindow::closingQuestion_data()
{
    QTest::addColumn<int>("reports");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");

    // With one report the question names it by its title; with two it gives their number instead.
    const QString one =
        QStringLiteral("Report Viewer: Report \"First\" is not complete\nAre you sure you want to "
                       "quit?");
    const QString two = QStringLiteral("Report Viewer: There are 2 running jobs that will be "
                                       "canceled.\nAre you sure you want to quit?");
    QTest::addRow("one loading, cancel") << 1 << int(QMessageBox::Cancel) << one;
    QTest::addRow("one loading, yes") << 1 << int(QMessageBox::Yes) << one;
    QTest::addRow("two loading, yes") << 2 << int(QMessageBox::Yes) << two;
}

void tst_QuilletWindow::closingQuestion()
{
    QFETCH(int, reports);
    QFETCH(int, answer);
    QFETCH(QString, question);

    const quint16 port = freeLoopbackPort();
    PLQuillet window;
    QVERIFY(window.listen(port, false));
    // Declared after the window and kept to the end: the open connections are what keeps the
    // reports incomplete and so brings up the question.
    Peer first;
    Peer second;
    QVERIFY(first.send(port, openReport("First")));
    if (reports > 1)
        QVERIFY(second.send(port, openReport("Second")));
    QTRY_COMPARE(window.tabbedWidget()->count(), reports);
    // The third page is not closed and does not count yet, which leaves two.
    QTRY_COMPARE(window.pageLabel()->text(), QStringLiteral("Page: 1 of 2"));

    // Has to be set before close(), which puts the question and takes the answer in the same call.
    m_answers->answer = answer;
    const bool closed = window.close();
    QCOMPARE(m_answers->boxes, QStringList{question});
    QCOMPARE(m_answers->icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
    // Cancel as the default means that a hasty Enter keeps the running reports.
    QCOMPARE(m_answers->defaults, QList<QMessageBox::StandardButton>{QMessageBox::Cancel});
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                             QStringLiteral("Kelmar"), QStringLiteral("Ostrand Report Viewer"));
    if (answer == QMessageBox::Cancel) {
        QVERIFY(!closed);
        QVERIFY(window.isVisible());
        QCOMPARE(window.tabbedWidget()->count(), reports);
        // A refused close stores nothing. This relies on init() having emptied the settings
        // folder.
        QVERIFY(!settings.contains(QStringLiteral("geometry")));
    } else {
        QVERIFY(closed);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.tabbedWidget()->count(), 0);
        QVERIFY(!settings.value(QStringLiteral("geometry")).toByteArray().isEmpty());
        QVERIFY(!settings.value(QStringLiteral("windowState")).toByteArray().isEmpty());
        QCOMPARE(settings.value(QStringLiteral("isMaximize")).toBool(), false);
    }
}

void tst_QuilletWindow::storedSettings()
{
    {
        // In a block of its own, so that the value is written out when the object is destroyed,
        // before the window is made.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kelmar"),
                           QStringLiteral("Ostrand Report Viewer"));
        settings.setValue(QStringLiteral("isMaximize"), true);
    }
    PLQuillet window;
    window.display();
    QVERIFY(window.isMaximized());

    // Closing with nothing running asks nothing and stores the state.
    QVERIFY(window.close());
    QCOMPARE(m_answers->boxes, QStringList());
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                             QStringLiteral("Kelmar"), QStringLiteral("Ostrand Report Viewer"));
    QVERIFY(settings.contains(QStringLiteral("geometry")));
}

void tst_QuilletWindow::aboutBox()
{
    PLQuillet window;
    PLAboutDialog *about = nullptr;
    int result = -1;
    // Runs inside trigger() below. result starts at -1, a value that neither Accepted nor Rejected
    // has, so a hook that did not run would be noticed.
    m_answers->onDialog = [&](QDialog *dialog) {
        about = qobject_cast<PLAboutDialog *>(dialog);
        QVERIFY(about);
        QVERIFY(!about->isVertical());
        QCOMPARE(about->windowTitle(), QStringLiteral("Ostrand Report Viewer"));
        QCOMPARE(about->imageLabel()->pixmap().size(), QSize(424, 162));
        QCOMPARE(about->bodyLabel()->text(),
                 QStringLiteral("<font face=\"Arial\" size=\"+1\"><b>Ostrand Report "
                                "Viewer</b></font><br>Version 5.01.01 build-202504081202<br>Target "
                                "w64v142<br><br>Kelmar*<br>Licensed to the holder of an Ostrand "
                                "runtime licence.<br>Copyright (c) 2002-2025 Kelmar. All rights "
                                "reserved."));
        QCOMPARE(about->footerLabel()->text(),
                 QStringLiteral("<div align=\"right\"><font size=\"-1\">* Kelmar and Ostrand are "
                                "trademarks of Kelmar.<br>Other names may be trademarks of their "
                                "respective owners.</div></font>"));
        QVERIFY(about->bodyLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
        auto *ok = about->findChild<QPushButton *>(QStringLiteral("buttonOk"));
        QVERIFY(ok);
        ok->click();
        // Read here because the runner returns Rejected in any case; only the dialog itself knows
        // that its OK button was clicked.
        result = about->result();
    };
    window.form()->aboutAction->trigger();
    QCOMPARE(m_answers->dialogs, QStringList{"PLAboutDialog"});
    QCOMPARE(result, int(QDialog::Accepted));
}

void tst_QuilletWindow::goToField()
{
    PLGoToWidget field(nullptr);
    // A disabled widget takes no keys, and form() shows that the field is disabled as long as
    // there is no report.
    field.setEnabled(true);
    QSignalSpy spy(&field, &PLGoToWidget::navigateToPage);
    // Clears the field first, so each call enters exactly its own text, and ends with Return as a
    // user would.
    const auto type = [&field](const QString &text) {
        field.pageField()->clear();
        QTest::keyClicks(field.pageField(), text);
        QTest::keyClick(field.pageField(), Qt::Key_Return);
    };
    type(QStringLiteral("0"));
    type(QStringLiteral("-"));
    QCOMPARE(field.pageField()->text(), QString());
    // Neither entry sends a signal: 0 lies below the first page, and the minus sign does not even
    // get into the field.
    QCOMPARE(spy.size(), 0);
    type(QStringLiteral("4"));
    QCOMPARE(spy.size(), 1);
    // The signal carries an index from 0, so page 4 is sent as 3.
    QCOMPARE(spy.first().first().toInt(), 3);
    // Unlike the signal, this takes the number as it is shown: 12 stands in the field as 12.
    field.setCurrentPageNumber(12);
    field.setPageCount(40);
    QCOMPARE(field.pageField()->text(), QStringLiteral("12"));
    QCOMPARE(field.countLabel()->text(), QStringLiteral(" / 40"));
}

void tst_QuilletWindow::loadErrorDialog()
{
    PLLoadErrorDialog dialog(nullptr, QStringLiteral("Title text"), QStringLiteral("short"),
                             QStringLiteral("long\ntrace"));
    Ui::PLUILoadErrorDialog *ui = dialog.form();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Load Error"));
    QCOMPARE(ui->titleLabel->text(), QStringLiteral("Title text"));
    QCOMPARE(ui->message->toPlainText(), QStringLiteral("short"));
    QVERIFY(ui->message->isReadOnly());
    // The button switches back and forth between the short text and the details, in one field that
    // stays read-only. It works before the dialog is shown, since click() does not need a visible
    // button.
    ui->showDetails->click();
    QCOMPARE(ui->message->toPlainText(), QStringLiteral("long\ntrace"));
    ui->showDetails->click();
    QCOMPARE(ui->message->toPlainText(), QStringLiteral("short"));
    QVERIFY(ui->message->isReadOnly());
    dialog.show();
    QVERIFY(dialog.isVisible());
    ui->okButton->click();
    QVERIFY(!dialog.isVisible());
}

MOX_TEST_MAIN(tst_QuilletWindow)
#include "tst_quilletwindow.moc"

// Pastes into the multi-line text boxes on a real X server, with the real
// clipboard: nobody owns it, the program that copied has ended, it still
// runs, or it answers which formats it has and is gone when asked for the
// text. Typed through xdotool as a user would: the wizard's Command box, a
// TextEdit field the runtime stand-in sent, plain and rich multi-line boxes as
// Qt's dialogs make them, and the debug console; drops come from a source
// that answers once. A paste with nothing to paste does nothing, one with an
// owner pastes; neither ends the program.
#include "../../common/isolatedhome.h"
#include "../../view/readyforkeys.h"
#include "../../view/standinsession.h"
#include "common/pasteguard.h"
#include "exe-monitor/debugconsole.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitorhost.h"
#include "exe-monitor/shortcutwizard.h"
#include "platform/clipboardwatch.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/ftextedit.h"
#include "view/widget/wtextedit.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

const QString copied = QStringLiteral("copied text");

QByteArray textEditTree()
{
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{currentWindow \"1\"}"
           "{focus \"4\"}} {{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {"
           "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"notes\"}} "
           "{{TextEdit 5 {{width \"40\"}{height \"6\"}} {}}}}}}}}}}}}\n";
}

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

QString textOf(QWidget *box)
{
    if (auto *edit = qobject_cast<QTextEdit *>(box))
        return edit->toPlainText();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        return plain->toPlainText();
    return QStringLiteral("(no text box)");
}

// Sees the release of the marker key, wherever it goes.
class MarkerWatch : public QObject
{
public:
    bool seen = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_X)
            seen = true;
        return false;
    }
};

bool typeMarker()
{
    MarkerWatch watch;
    qApp->installEventFilter(&watch);
    const bool typed =
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("x")});
    const bool seen = typed && waitUntil([&watch] { return watch.seen; }, 10000);
    qApp->removeEventFilter(&watch);
    return seen;
}

// Whether the clipboard in that mode holds anything at all, as Qt tells.
bool offered(QClipboard::Mode mode)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    return data && !data->formats().isEmpty();
}

QWidget *viewportOf(QWidget *box)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(box);
    return area ? area->viewport() : box;
}

// Another program that copied a text and owns the clipboard and the
// selection until it ends.
class ClipboardOwner
{
public:
    bool start()
    {
        m_process.start(QStringLiteral(CLIPBOARD_OWNER_PROGRAM), {copied});
        // Owned as far as the X server is concerned.
        return m_process.waitForStarted(10000) &&
               waitUntil([this] { return m_process.readAllStandardOutput().contains("owned"); },
                         10000) &&
               waitUntil([] { return offeredEverywhere(); }, 10000);
    }
    bool end()
    {
        m_process.closeWriteChannel();
        return m_process.waitForFinished(10000) && m_process.exitCode() == 0 &&
               waitUntil([] { return !offered(QClipboard::Clipboard); }, 10000);
    }

private:
    static bool offeredEverywhere()
    {
        return offered(QClipboard::Clipboard) && offered(QClipboard::Selection);
    }

    QProcess m_process;
};

// An X client of the test's own that owns the clipboard and the selection,
// answers what they hold, and once armed gives both up (or ends) straight
// after it answered the next question for their formats: the paste that
// asked finds nobody when it comes for the text.
class VanishingOwner
{
public:
    ~VanishingOwner()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }
    bool start(const QString &mode)
    {
        // Qt forgets the formats of the last owner once it has seen the
        // change; a paste before that would take them.
        QSignalSpy clipboard(QGuiApplication::clipboard(), &QClipboard::dataChanged);
        QSignalSpy selection(QGuiApplication::clipboard(), &QClipboard::selectionChanged);
        m_process.start(QStringLiteral(SELECTION_OWNER_PROGRAM), {mode, copied});
        // The program's own question on the change has had its answer: the
        // next one is the paste's.
        return m_process.waitForStarted(10000) && waitForLine("owned") &&
               waitUntil([&] { return !clipboard.isEmpty() && !selection.isEmpty(); }, 10000) &&
               waitUntil([] { return ClipboardWatch::instance()->hasText(); }, 10000);
    }
    bool arm()
    {
        m_process.write("arm\n");
        return waitForLine("armed");
    }
    // It answered the paste's question for the formats and went.
    bool gone() { return waitForLine("gone"); }

private:
    bool waitForLine(const QByteArray &line)
    {
        return waitUntil(
            [&] {
                m_output += m_process.readAllStandardOutput();
                return m_output.split('\n').contains(line);
            },
            10000);
    }

    QProcess m_process;
    QByteArray m_output;
};

// The data of a drag from a source that answers every question while the
// drag moves, and once it was dropped each question for a format once, as a
// program that is gone after it handed over its data.
class AnswersOnceDropped : public QMimeData
{
public:
    bool dropped = false;

    QVariant retrieveData(const QString &format, QMetaType type) const override
    {
        if (dropped && (!formats().contains(format) || m_answered.contains(format)))
            return {};
        if (dropped)
            m_answered << format;
        return QMimeData::retrieveData(format, type);
    }

private:
    mutable QStringList m_answered;
};

// Opens the box's standard menu with a real right click; its Paste item.
bool openContextMenu(QWidget *box, QMenu **menu, QAction **paste)
{
    const QPoint centre = viewportOf(box)->mapToGlobal(viewportOf(box)->rect().center());
    if (!xdotool({QStringLiteral("mousemove"), QString::number(centre.x()),
                  QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("3")}) ||
        !QTest::qWaitFor([menu] {
            *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return *menu != nullptr;
        }))
        return false;
    *paste = nullptr;
    for (QAction *action : (*menu)->actions()) {
        if (action->objectName() == QLatin1String("edit-paste"))
            *paste = action;
    }
    return *paste != nullptr;
}

} // namespace

class TestPasteGuard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void paste_data();
    void paste();
    void menuPasteAfterTheOwnerEnded();
    void menuPastesACopy();
    void dropFromASourceThatAnswersOnce_data();
    void dropFromASourceThatAnswersOnce();

private:
    // The box of that name, shown, active and focused; its owners live until
    // the test function ends.
    QWidget *showBox(const QString &name);

    MonitorConnectionHost m_ConnectionHost;
    StandInSession m_session;
    std::unique_ptr<RuntimePeer> m_peer;
    std::unique_ptr<QWidget> m_window;
};

void TestPasteGuard::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing (scripts/install-deps.sh installs it)");
    MessageBoxManager::instance()->setAnswerer(
        [](const MessageBoxManager::Request &) { return QMessageBox::Ok; });
    CFEAui::install();
    // As the program's start-up installs them.
    PasteGuard::install();
    ClipboardWatch::instance();
}

void TestPasteGuard::cleanup()
{
    m_window.reset();
    if (m_peer) {
        QVERIFY(StandInSession::stop(*m_peer));
        m_peer.reset();
    }
    if (m_session.host())
        QVERIFY(m_session.close());
}

QWidget *TestPasteGuard::showBox(const QString &name)
{
    QWidget *box = nullptr;
    if (name == QLatin1String("wizard command")) {
        auto *wizard = new ShortcutWizard;
        m_window.reset(wizard);
        wizard->show();
        // A direct shortcut's second page, its host.
        wizard->findChild<QLineEdit *>(QStringLiteral("m_ShortcutNameLineEdit"))
            ->setText(QStringLiteral("New"));
        wizard->findChild<QRadioButton *>(QStringLiteral("m_DirectRadioButton"))->setChecked(true);
        wizard->findChild<QPushButton *>(QStringLiteral("m_Stage2PushButton"))->setChecked(true);
        box = wizard->findChild<QTextEdit *>(QStringLiteral("m_HostCommandTextEdit"));
    } else if (name == QLatin1String("form TextEdit")) {
        if (!m_session.listen())
            return nullptr;
        m_peer = std::make_unique<RuntimePeer>(m_session.options(QStringLiteral("paste-1")));
        View *view = StandInSession::start(*m_peer, textEditTree(), 5);
        auto *field = view ? dynamic_cast<FormElement *>(view->nodeById(4).get()) : nullptr;
        auto *controller = field ? qobject_cast<FTextEdit *>(field->controller()) : nullptr;
        box = controller ? controller->editor() : nullptr;
    } else if (name == QLatin1String("plain box")) {
        auto *plain = new QPlainTextEdit;
        m_window.reset(plain);
        plain->show();
        box = plain;
    } else if (name == QLatin1String("rich box")) {
        auto *rich = new QTextEdit;
        m_window.reset(rich);
        rich->show();
        box = rich;
    } else if (name == QLatin1String("debug console")) {
        auto *console = new DebugConsole;
        m_window.reset(console);
        console->show();
        box = console->globalView();
    }
    // The View shows its windows on a timer of its own.
    if (!box || !waitUntil([box] { return box->isVisible(); }) ||
        !QTest::qWaitForWindowExposed(box->window()))
        return nullptr;
    box->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(box->window()))
        return nullptr;
    box->setFocus(Qt::OtherFocusReason);
    if (!waitUntil([box] { return box->hasFocus(); }))
        return nullptr;
    // A field's keys go on once its window's show passes are over.
    if (View *view = View::ofWidget(box); view && !viewReadyForKeys(view))
        return nullptr;
    return box;
}

void TestPasteGuard::paste_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    const QString none = QStringLiteral("none");
    const QString ended = QStringLiteral("ended");
    const QString present = QStringLiteral("present");
    const QString control = QStringLiteral("ctrl+v");
    // What typing the marker adds to an editable box.
    const QString marker = QStringLiteral("x");
    for (const char *box : {"wizard command", "form TextEdit", "plain box"}) {
        const QString name = QString::fromLatin1(box);
        QTest::addRow("%s, nobody copied", box) << name << none << control << marker;
        QTest::addRow("%s, the copying program ended", box) << name << ended << control << marker;
        QTest::addRow("%s, the copying program runs", box)
            << name << present << control << copied + marker;
    }
    const QString shiftInsert = QStringLiteral("shift+Insert");
    const QString middle = QStringLiteral("middle button");
    QTest::newRow("wizard command, Shift+Insert, ended")
        << QStringLiteral("wizard command") << ended << shiftInsert << marker;
    QTest::newRow("wizard command, Shift+Insert, runs")
        << QStringLiteral("wizard command") << present << shiftInsert << copied + marker;
    QTest::newRow("wizard command, middle button, ended")
        << QStringLiteral("wizard command") << ended << middle << marker;
    QTest::newRow("wizard command, middle button, runs")
        << QStringLiteral("wizard command") << present << middle << copied + marker;
    QTest::newRow("plain box, middle button, nobody copied")
        << QStringLiteral("plain box") << none << middle << marker;
    // The owner answers with its formats and is gone before the text is
    // read: nothing to paste.
    const QString givesUp = QStringLiteral("vanishing gives-up");
    const QString exits = QStringLiteral("vanishing exits");
    for (const char *box : {"wizard command", "form TextEdit", "plain box", "rich box"}) {
        const QString name = QString::fromLatin1(box);
        QTest::addRow("%s, the owner gives up after its formats", box)
            << name << givesUp << control << marker;
        QTest::addRow("%s, the owner ends after its formats", box)
            << name << exits << control << marker;
    }
    QTest::newRow("wizard command, Shift+Insert, the owner gives up after its formats")
        << QStringLiteral("wizard command") << givesUp << shiftInsert << marker;
    QTest::newRow("wizard command, middle button, the owner gives up after its formats")
        << QStringLiteral("wizard command") << givesUp << middle << marker;
    QTest::newRow("plain box, middle button, the owner ends after its formats")
        << QStringLiteral("plain box") << exits << middle << marker;
    // Read-only: nothing is pasted, whoever owns the clipboard.
    QTest::newRow("debug console, ended")
        << QStringLiteral("debug console") << ended << control << QString();
    QTest::newRow("debug console, runs")
        << QStringLiteral("debug console") << present << control << QString();
}

void TestPasteGuard::paste()
{
    QFETCH(QString, box);
    QFETCH(QString, owner);
    QFETCH(QString, keys);
    QFETCH(QString, expected);

    ClipboardOwner copying;
    VanishingOwner vanishing;
    const bool vanishes = owner.startsWith(QLatin1String("vanishing"));
    if (owner != QLatin1String("none") && !vanishes)
        QVERIFY(copying.start());
    if (owner == QLatin1String("ended"))
        QVERIFY(copying.end());
    QWidget *target = showBox(box);
    QVERIFY(target);
    if (vanishes) {
        QVERIFY(vanishing.start(owner.section(QLatin1Char(' '), 1)));
        QVERIFY(vanishing.arm());
    } else {
        QCOMPARE(offered(QClipboard::Clipboard), owner == QLatin1String("present"));
    }

    if (keys == QLatin1String("middle button")) {
        const QPoint centre = viewportOf(target)->mapToGlobal(viewportOf(target)->rect().center());
        QVERIFY(
            xdotool({QStringLiteral("mousemove"), QString::number(centre.x()),
                     QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("2")}));
    } else {
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}));
    }
    // A key typed after it marks the end: once its release arrived, the
    // paste before it has been handled.
    QVERIFY(typeMarker());
    QCOMPARE(textOf(target), expected);
    if (vanishes)
        QVERIFY(vanishing.gone());
    if (owner == QLatin1String("present"))
        QVERIFY(copying.end());
}

// The standard menu's Paste, enabled while the copying program ran, does
// nothing once that program has ended.
void TestPasteGuard::menuPasteAfterTheOwnerEnded()
{
    ClipboardOwner copying;
    QVERIFY(copying.start());
    QWidget *target = showBox(QStringLiteral("wizard command"));
    QVERIFY(target);
    QMenu *menu = nullptr;
    QAction *paste = nullptr;
    QVERIFY(openContextMenu(target, &menu, &paste));
    QVERIFY(paste->isEnabled());
    QVERIFY(copying.end());
    QTRY_VERIFY(!paste->isEnabled());
    const QPoint item = menu->mapToGlobal(menu->actionGeometry(paste).center());
    QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(item.x()),
                     QString::number(item.y()), QStringLiteral("click"), QStringLiteral("1")}));
    QVERIFY(xdotool(
        {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Escape")}));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(typeMarker());
    QCOMPARE(textOf(target), QStringLiteral("x"));
}

// The standard menu's Paste pastes what the copying program holds.
void TestPasteGuard::menuPastesACopy()
{
    ClipboardOwner copying;
    QVERIFY(copying.start());
    QWidget *target = showBox(QStringLiteral("plain box"));
    QVERIFY(target);
    QMenu *menu = nullptr;
    QAction *paste = nullptr;
    QVERIFY(openContextMenu(target, &menu, &paste));
    QVERIFY(paste->isEnabled());
    const QPoint item = menu->mapToGlobal(menu->actionGeometry(paste).center());
    QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(item.x()),
                     QString::number(item.y()), QStringLiteral("click"), QStringLiteral("1")}));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(typeMarker());
    QCOMPARE(textOf(target), copied + QStringLiteral("x"));
    QVERIFY(copying.end());
}

void TestPasteGuard::dropFromASourceThatAnswersOnce_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("wizard command, text") << "wizard command"
                                          << "text/plain"
                                          << "dropped";
    // The Command box takes no rich text: nothing of the HTML alone.
    QTest::newRow("wizard command, HTML only") << "wizard command"
                                               << "text/html"
                                               << "";
    QTest::newRow("rich box, text") << "rich box"
                                    << "text/plain"
                                    << "dropped";
    QTest::newRow("rich box, HTML") << "rich box"
                                    << "text/html"
                                    << "<b>dropped</b>";
    QTest::newRow("plain box, text") << "plain box"
                                     << "text/plain"
                                     << "dropped";
    // A plain box takes no HTML.
    QTest::newRow("plain box, HTML only") << "plain box"
                                          << "text/html"
                                          << "";
}

void TestPasteGuard::dropFromASourceThatAnswersOnce()
{
    QFETCH(QString, box);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QWidget *target = showBox(box);
    QVERIFY(target);
    AnswersOnceDropped data;
    if (format == QLatin1String("text/html"))
        data.setHtml(QStringLiteral("<b>dropped</b>"));
    else
        data.setText(QStringLiteral("dropped"));
    // The box sees the drag come in first, as the window system delivers it.
    QWidget *viewport = viewportOf(target);
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    data.dropped = true;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    const QString plain =
        expected == QLatin1String("<b>dropped</b>") ? QStringLiteral("dropped") : expected;
    QCOMPARE(textOf(target), plain);
    if (plain != expected) {
        auto *edit = qobject_cast<QTextEdit *>(target);
        QVERIFY(edit);
        QVERIFY2(edit->toHtml().contains(QLatin1String("font-weight")), qPrintable(edit->toHtml()));
    }
}

MOX_TEST_MAIN(TestPasteGuard)
#include "tst_pasteguard.moc"

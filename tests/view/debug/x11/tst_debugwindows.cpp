// The debug tree and the inspector under a real window manager: the debug
// clicks open them, the tree's keys and its menu run the actions and fill
// the clipboard, the tree file goes through the file dialog's answerer, and
// the inspector lists, blinks, masks and exports.
#include "../../../common/isolatedhome.h"
#include "../../../common/waituntil.h"
#include "../../modeltester.h"
#include "../../popupwatcher.h"
#include "../../standinsession.h"
#include "common/dialogrunner.h"
#include "config/settingsmanager.h"
#include "exe-monitor/messageboxmanager.h"
#include "view/core/nodeselection.h"
#include "view/core/view.h"
#include "view/debug/debugwindows.h"
#include "view/debug/modeltreeviewer.h"
#include "view/debug/widgettreeview.h"
#include "view/widget/wbasegrid.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStyleHints>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

namespace {

const QByteArray windowsTree =
    "om 1 {{an 0 UserInterface 0 {{name \"ui\"}{runtimeStatus \"interactive\"}} {"
    "{StyleList 1 {} {{Style 2 {{name \"bold\"}} {{StyleAttribute 3 {{name \"fontWeight\"}"
    "{value \"bold\"}} {}}}}}}"
    "{Window 10 {{name \"w\"}} {{Form 11 {{name \"f\"}} {{VBox 12 {} {"
    "{Grid 13 {} {"
    "{FormField 20 {{colName \"a\"}{value \"x\"}{active \"1\"}{dialogType \"Input\"}} "
    "{{Edit 21 {{width \"10\"}} {}}}}"
    "{FormField 22 {{colName \"p\"}{value \"secret\"}{active \"1\"}{dialogType \"Input\"}} "
    "{{Edit 23 {{isPassword \"1\"}{width \"10\"}} {}}}}"
    "}}"
    "{HBox 15 {} {{Button 19 {{name \"ok\"}{text \"OK\"}} {}}}}"
    "}}}}}}}}}\n";

// One field alone, where a real pointer finds it; not active, so that its
// context menu opens at once.
const QByteArray oneFieldTree =
    "om 1 {{an 0 UserInterface 0 {{name \"ui\"}{runtimeStatus \"interactive\"}} {"
    "{Window 10 {{name \"w\"}} {{Form 11 {{name \"f\"}} {{Grid 13 {} {"
    "{FormField 20 {{colName \"a\"}{value \"x\"}{active \"0\"}{dialogType \"Input\"}} "
    "{{Edit 21 {{width \"20\"}} {}}}}}}}}}}}}}\n";

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Every popup that opens, by object name; each is closed with Escape. A menu
// runs its own event loop, in which the timer still polls.
class PopupRecorder : public QObject
{
public:
    PopupRecorder()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *popup = QApplication::activePopupWidget();
            if (!popup || !popup->isVisible() || popup == m_last)
                return;
            m_last = popup;
            seen.append(popup->objectName());
            QTest::keyClick(popup, Qt::Key_Escape);
        });
        m_timer.start(10);
    }

    QStringList seen;

private:
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

} // namespace

class TestDebugWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void controlRightClickOpensTree();
    void debugClicksAreConsumed_data();
    void debugClicksAreConsumed();
    void treeKeys_data();
    void treeKeys();
    void treeMenu();
    void treeFileThroughDialog();
    void positionSaved();
    void inspectorOpensOnClick();
    void inspectorValueTexts_data();
    void inspectorValueTexts();
    void inspectorBlinksAndMarks();
    void inspectorMasksPasswords();
    void inspectorExports();

private:
    View *start(RuntimePeer &peer);

    StandInSession m_session;
    DebugWindows m_tools;
};

void TestDebugWindows::initTestCase()
{
    CFEAui::install();
}

void TestDebugWindows::init()
{
    QVERIFY(m_session.listen());
    m_session.host()->debugMode = true;
    DebugTools::install(&m_tools);
}

void TestDebugWindows::cleanup()
{
    DebugTools::install(nullptr);
    DialogRunner::setFileAnswerer({});
    MessageBoxManager::instance()->setAnswerer({});
    QVERIFY(m_session.close());
}

View *TestDebugWindows::start(RuntimePeer &peer)
{
    View *view = StandInSession::start(peer, windowsTree, 19);
    if (!view || !waitUntil([view] {
            QWidget *w = view->nodeById(20) ? view->nodeById(20)->widget() : nullptr;
            return w && w->isVisible();
        }))
        return nullptr;
    return view;
}

// Control and the right button on a field's widget open the tree on its
// node; the window's geometry is the one the tree sets.
void TestDebugWindows::controlRightClickOpensTree()
{
    RuntimePeer peer(m_session.options(QStringLiteral("dw-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    QWidget *edit = view->nodeById(20)->widget();
    QTest::mouseClick(edit, Qt::RightButton, Qt::ControlModifier, QPoint(3, 3));
    QPointer<ModelTreeViewer> viewer;
    QTRY_VERIFY((viewer = DebugWindows::viewerOf(view)));
    QTRY_VERIFY(viewer->isVisible());
    QCOMPARE(viewer->selectedNode(), view->nodeById(20));
    QVERIFY(viewer->windowTitle().startsWith(QLatin1String("AUI Debug Tree, encoding: ")));
    QVERIFY(viewer->windowTitle().contains(QLatin1String(",VM: ")));
    QVERIFY(viewer->windowTitle().contains(QLatin1String(",double:")));
    QCOMPARE(viewer->size(), QSize(800, 600));
    QVERIFY(viewer->tree()->geometry().width() > 0);
    QVERIFY(viewer->attributes()->geometry().left() > viewer->tree()->geometry().right());
    // The selected node blinks.
    QVERIFY(viewer->selection()->contains(view->nodeById(20)));
    QVERIFY(viewer->selection()->blinkTimerId() != 0);
    // A later runtime message refreshes the shown tree.
    peer.send("om 2 {{an 13 FormField 30 {{colName \"n\"}} {{Edit 31 {} {}}}}}\n");
    QTRY_VERIFY(view->nodeById(31));
    QCOMPARE(viewer->selectedNode(), view->nodeById(20));
    QVERIFY(StandInSession::stop(peer));
}

// The debug gestures through the X server, as a user makes them: each opens
// its window and nothing else. The same press without the keys opens the
// field's own context menu, so the menu would have shown by then.
void TestDebugWindows::debugClicksAreConsumed_data()
{
    QTest::addColumn<QString>("keys");
    QTest::newRow("Control: the tree") << "ctrl";
    QTest::newRow("Control and Shift: the inspector") << "ctrl+shift";
}

void TestDebugWindows::debugClicksAreConsumed()
{
    QFETCH(QString, keys);
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing (scripts/install-deps.sh installs it)");
    RuntimePeer peer(m_session.options(QStringLiteral("dw-2")));
    QPointer<View> view = StandInSession::start(peer, oneFieldTree, 21);
    QVERIFY(view);
    QTRY_VERIFY(view->nodeById(20)->widget() && view->nodeById(20)->widget()->isVisible());
    QWidget *edit = view->nodeById(20)->widget();
    QVERIFY(QTest::qWaitForWindowExposed(edit->window()));
    // Qt 6.4 takes a press near the one before and within the double-click
    // time for a double click's second press, even in another window, and
    // sends no press event for it: the field's menu would open in place of
    // the debug window. So the plain click goes to another point of the field
    // than the gesture, and no press, in this row or the next, lands near the
    // one before it.
    const QPoint aside(edit->width() / 4, 0);
    QVERIFY(aside.x() > QGuiApplication::styleHints()->mouseDoubleClickDistance());
    // Once the window manager has placed the window.
    QPoint centre;
    QTRY_VERIFY(QApplication::widgetAt(centre = edit->mapToGlobal(edit->rect().center())) == edit);
    QVERIFY(QApplication::widgetAt(centre + aside) == edit);
    const auto pointer = [](QPoint at) {
        return QStringList{QStringLiteral("mousemove"), QString::number(at.x()),
                           QString::number(at.y())};
    };
    PopupRecorder popups;

    QVERIFY(xdotool(pointer(centre) + QStringList{QStringLiteral("keydown"), keys,
                                                  QStringLiteral("click"), QStringLiteral("3"),
                                                  QStringLiteral("keyup"), keys}));
    QPointer<QWidget> opened;
    QTRY_VERIFY((opened = keys == QLatin1String("ctrl")
                              ? static_cast<QWidget *>(DebugWindows::viewerOf(view))
                              : static_cast<QWidget *>(DebugWindows::inspectorOf(view))) &&
                opened->isVisible());
    opened->close();
    QTRY_VERIFY(!opened || !opened->isVisible());

    QVERIFY(xdotool(pointer(centre + aside) +
                    QStringList{QStringLiteral("click"), QStringLiteral("3")}));
    QTRY_VERIFY(!popups.seen.isEmpty());
    QCOMPARE(popups.seen, QStringList{QStringLiteral("ostrand_popup")});
    QVERIFY(StandInSession::stop(peer));
}

void TestDebugWindows::treeKeys_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("Ctrl+C") << 21 << int(Qt::Key_C) << int(Qt::ControlModifier) << "21 Edit";
    QTest::newRow("Ctrl+C on a field")
        << 20 << int(Qt::Key_C) << int(Qt::ControlModifier) << "20 FormField";
    QTest::newRow("Alt+X") << 21 << int(Qt::Key_X) << int(Qt::AltModifier)
                           << "/UserInterface/Window/Form/VBox/Grid/FormField/Edit";
    QTest::newRow("Ctrl+Alt+X does nothing")
        << 21 << int(Qt::Key_X) << int(Qt::ControlModifier | Qt::AltModifier) << "unchanged";
    QTest::newRow("C alone does nothing") << 21 << int(Qt::Key_C) << 0 << "unchanged";
}

void TestDebugWindows::treeKeys()
{
    QFETCH(int, id);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, clipboard);
    RuntimePeer peer(m_session.options(QStringLiteral("dw-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    view->showModelTreeViewer(id);
    QPointer<ModelTreeViewer> viewer = DebugWindows::viewerOf(view);
    QVERIFY(viewer);
    QGuiApplication::clipboard()->setText(QStringLiteral("unchanged"));
    QTRY_COMPARE(clipboardText(), QStringLiteral("unchanged"));
    QTest::keyClick(viewer->tree(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(clipboardText(), clipboard);

    // Ctrl+V hides the field's widget and shows it again.
    viewer->selectNode(20);
    QWidget *edit = view->nodeById(20)->widget();
    QTest::keyClick(viewer->tree(), Qt::Key_V, Qt::ControlModifier);
    QTRY_VERIFY(!edit->isVisible());
    QTest::keyClick(viewer->tree(), Qt::Key_V, Qt::ControlModifier);
    QTRY_VERIFY(edit->isVisible());
    QVERIFY(StandInSession::stop(peer));
}

// The tree's menu holds the nine actions; the StyleList entry copies the
// style list, Toggle Label debug paints the window's labels.
void TestDebugWindows::treeMenu()
{
    RuntimePeer peer(m_session.options(QStringLiteral("dw-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    view->showModelTreeViewer(1);
    QPointer<ModelTreeViewer> viewer = DebugWindows::viewerOf(view);
    QVERIFY(viewer);
    QTRY_VERIFY(viewer->isVisible());
    QStringList entries;
    const auto opened = [&entries](QWidget *popup) {
        entries = PopupWatcher::describe(qobject_cast<QMenu *>(popup));
    };
    PopupWatcher watcher(QString(), opened, QStringLiteral("Copy StyleList 4st to clipboard"));
    QGuiApplication::clipboard()->setText(QStringLiteral("unchanged"));
    QWidget *port = viewer->tree()->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            port->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(viewer->tree(), &event);
    QTRY_COMPARE(watcher.seen, 1);
    QCOMPARE(entries,
             QStringList({"&Copy Node String To Clipboard", "Find Node...", "Toggle Visibility",
                          "Toggle Z Order of Debug Grid", "Toggle Label debug",
                          "Create .&42f &File", "---", "Copy &XPath to clipboard",
                          "Copy Canvas 4GL code to clipboard", "Copy StyleList 4st to clipboard"}));
    QTRY_VERIFY(
        clipboardText().startsWith(QLatin1String("<StyleList>\n    <Style name=\"bold\">")));
    // Canvas code on a StyleList leaves the clipboard alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("unchanged"));
    viewer->exportCanvas();
    QCOMPARE(clipboardText(), QStringLiteral("unchanged"));
    // The attribute table offers no check lines outside a recording.
    QContextMenuEvent attributes(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 viewer->attributes()->mapToGlobal(QPoint(5, 5)));
    QVERIFY(!QCoreApplication::sendEvent(viewer->attributes(), &attributes) ||
            !QApplication::activePopupWidget());
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(StandInSession::stop(peer));
}

// Ctrl+I writes the tree file through the file dialog; an existing file is
// overwritten only when the user says Yes.
void TestDebugWindows::treeFileThroughDialog()
{
    RuntimePeer peer(m_session.options(QStringLiteral("dw-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    view->showModelTreeViewer(21);
    QPointer<ModelTreeViewer> viewer = DebugWindows::viewerOf(view);
    QVERIFY(viewer);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tree.42f"));
    QString title;
    DialogRunner::setFileAnswerer([&](const DialogRunner::FileRequest &request) {
        title = request.title + QLatin1Char('|') + request.filter;
        return QStringList{path};
    });
    QTest::keyClick(viewer->tree(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(title, QStringLiteral("Tree Debug File|XML Files (*.42f *.xml)"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<Edit width = \"10\" gridWidth = \"1\" gridHeight = \"1\" />\n"));
    file.close();

    QStringList asked;
    QMessageBox::StandardButton answer = QMessageBox::No;
    MessageBoxManager::instance()->setAnswerer([&](const MessageBoxManager::Request &request) {
        asked << request.title + QLatin1Char('|') + request.text;
        return answer;
    });
    viewer->selectNode(20);
    QTest::keyClick(viewer->tree(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(asked, QStringList{"Ostrand Desktop Client|" + path + " already exists, overwrite ?"});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(
        file.readAll().endsWith("<Edit width = \"10\" gridWidth = \"1\" gridHeight = \"1\" />\n"));
    file.close();
    answer = QMessageBox::Yes;
    QTest::keyClick(viewer->tree(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("<FormField "));
    QVERIFY(StandInSession::stop(peer));
}

void TestDebugWindows::positionSaved()
{
    RuntimePeer peer(m_session.options(QStringLiteral("dw-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    view->showModelTreeViewer(21);
    QPointer<ModelTreeViewer> viewer = DebugWindows::viewerOf(view);
    QVERIFY(viewer);
    viewer->move(123, 77);
    QTRY_COMPARE(viewer->pos(), QPoint(123, 77));
    delete viewer.data();
    QCOMPARE(SettingsManager::instance().value(QStringLiteral("/debugTreePosX")).toInt(), 123);
    QCOMPARE(SettingsManager::instance().value(QStringLiteral("/debugTreePosY")).toInt(), 77);
    QVERIFY(StandInSession::stop(peer));
}

// Control, Shift and the right button open the inspector on the widget;
// the Window's main window is listed under the root widget after its
// own children.
void TestDebugWindows::inspectorOpensOnClick()
{
    RuntimePeer peer(m_session.options(QStringLiteral("dw-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    QWidget *edit = view->nodeById(20)->widget();
    QTest::mouseClick(edit, Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, QPoint(3, 3));
    QPointer<WidgetTreeView> inspector;
    QTRY_VERIFY((inspector = DebugWindows::inspectorOf(view)));
    QTRY_VERIFY(inspector->isVisible());
    QCOMPARE(inspector->windowTitle(), QStringLiteral("Debug Widget Tree"));
    QCOMPARE(inspector->currentObject(), edit);
    QCOMPARE(inspector->objectForIndex(inspector->tree()->currentIndex()), edit);
    QVERIFY(inspector->width() >= 800 && inspector->height() >= 600);
    auto *model = watchedModel(inspector->objectModel());
    watchedModel(inspector->attributeModel());
    const QModelIndex root = model->index(0, 0, QModelIndex());
    QWidget *rootWidget = model->rootWidget();
    QCOMPARE(inspector->objectForIndex(root), rootWidget);
    QWidget *window = view->nodeById(10)->widget();
    if (!window->parent()) {
        const int children = int(rootWidget->children().size());
        QCOMPARE(model->rowCount(root), children + 1);
        QCOMPARE(inspector->objectForIndex(model->index(children, 0, root)), window);
        QCOMPARE(model->parent(model->index(children, 0, root)), root);
    }
    // "ptr": the address in upper-case hexadecimal.
    QCOMPARE(model->index(0, 2, QModelIndex()).data().toString().trimmed(),
             QString::number(quintptr(rootWidget), 16).toUpper());
    QVERIFY(StandInSession::stop(peer));
}

void TestDebugWindows::inspectorValueTexts_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("rect") << QByteArray("geometry") << QVariant(QRect(1, 2, 30, 40))
                          << "x:1 y:2 w:30 h:40";
    QTest::newRow("size") << QByteArray("minimumSize") << QVariant(QSize(7, 8)) << "7:8";
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHorizontalStretch(2);
    QTest::newRow("size policy") << QByteArray("sizePolicy") << QVariant::fromValue(policy)
                                 << "Expanding:Fixed - stretch(2:0)";
    QTest::newRow("named enumeration")
        << QByteArray("focusPolicy") << QVariant(int(Qt::StrongFocus)) << "StrongFocus : 11";
    QTest::newRow("int without enumeration") << QByteArray("maxLength") << QVariant(12) << "12";
    QTest::newRow("scroll bar policy")
        << QByteArray("horizontalScrollBarPolicy") << QVariant(int(Qt::ScrollBarAlwaysOff))
        << "ScrollBarAlwaysOff";
}

void TestDebugWindows::inspectorValueTexts()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QObject object;
    if (property == "horizontalScrollBarPolicy") {
        QTreeView view;
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QCOMPARE(WidgetTreeView::AttributeListModel::valueText(&view, property).toString(), text);
        return;
    }
    if (property == "maxLength") {
        QLineEdit edit;
        edit.setMaxLength(12);
        QCOMPARE(WidgetTreeView::AttributeListModel::valueText(&edit, property).toString(), text);
        return;
    }
    object.setProperty(property.constData(), value);
    QCOMPARE(WidgetTreeView::AttributeListModel::valueText(&object, property).toString(), text);
    QCOMPARE(WidgetTreeView::sizePolicyName(2), QString());
}

// A widget blinks nine steps; a grid shows its markers until another object
// is chosen.
void TestDebugWindows::inspectorBlinksAndMarks()
{
    RuntimePeer peer(m_session.options(QStringLiteral("dw-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    QWidget *button = view->nodeById(19)->widget();
    const QColor saved = button->palette().color(button->backgroundRole());
    view->showWidgetTreeView(button);
    QPointer<WidgetTreeView> inspector = DebugWindows::inspectorOf(view);
    QVERIFY(inspector);
    QCOMPARE(inspector->highlightedWidget(), button);
    for (int i = 0; i < 9; ++i) {
        QVERIFY(inspector->blinkTimerId() != 0);
        QTimerEvent step(inspector->blinkTimerId());
        QCoreApplication::sendEvent(inspector, &step);
        QCOMPARE(button->palette().color(button->backgroundRole()),
                 i % 2 == 1 ? QColor(Qt::red) : saved);
    }
    QCOMPARE(inspector->blinkTimerId(), 0);

    auto *grid = qobject_cast<WBaseGrid *>(view->nodeById(13)->layoutWidget());
    QVERIFY(grid);
    inspector->refresh(grid);
    QVERIFY(grid->getDebug());
    QVERIFY(!inspector->highlightedWidget());
    inspector->refresh(button);
    QVERIFY(!grid->getDebug());
    // A plain object lists its properties and highlights nothing.
    QObject plain;
    plain.setObjectName(QStringLiteral("plain"));
    plain.setParent(button);
    inspector->refresh(&plain);
    QCOMPARE(inspector->attributeModel()->object(), &plain);
    QVERIFY(!inspector->highlightedWidget());
    plain.setParent(nullptr);
    QVERIFY(StandInSession::stop(peer));
}

// A line edit that does not echo its text shows it masked.
void TestDebugWindows::inspectorMasksPasswords()
{
    RuntimePeer peer(m_session.options(QStringLiteral("dw-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    auto *edit = qobject_cast<QLineEdit *>(view->nodeById(22)->widget());
    if (!edit)
        edit = view->nodeById(22)->widget()->findChild<QLineEdit *>();
    QVERIFY(edit);
    QTRY_COMPARE(edit->text(), QStringLiteral("secret"));
    QVERIFY(edit->echoMode() != QLineEdit::Normal);
    QCOMPARE(WidgetTreeView::AttributeListModel::valueText(edit, "text").toString(),
             QStringLiteral("********"));
    view->showWidgetTreeView(edit);
    QPointer<WidgetTreeView> inspector = DebugWindows::inspectorOf(view);
    QVERIFY(inspector);
    QAbstractItemModel *table = inspector->attributes()->model();
    bool seen = false;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->index(row, 0).data().toString() != QLatin1String("text"))
            continue;
        seen = true;
        QCOMPARE(table->index(row, 1).data().toString(), QStringLiteral("********"));
        inspector->attributes()->setCurrentIndex(table->index(row, 1));
    }
    QVERIFY(seen);
    QMetaObject::invokeMethod(inspector, "exportCheck");
    QVERIFY(!clipboardText().contains(QLatin1String("secret")));
    QVERIFY(clipboardText().endsWith(QLatin1String("\"text\",\"********\")")));
    QVERIFY(StandInSession::stop(peer));
}

// The QA lines quote their texts as the check lines do.
void TestDebugWindows::inspectorExports()
{
    QCOMPARE(WidgetTreeView::checkLine(QStringLiteral("o\"b"), QStringLiteral("toolTip"),
                                       QStringLiteral("a\\b\"c\nd")),
             QStringLiteral("CALL qa_checkClientAttrOfObj(\"o\\\"b\",\"toolTip\","
                            "\"a\\\\b\\\"c\\nd\")"));
    QCOMPARE(WidgetTreeView::getLine(QStringLiteral("obj"), QStringLiteral("text")),
             QStringLiteral("LET xxx = qa_getClientAttrOfObj(\"obj\",\"text\")"));
}

MOX_ISOLATED_TEST_MAIN(TestDebugWindows, QApplication)

#include "tst_debugwindows.moc"

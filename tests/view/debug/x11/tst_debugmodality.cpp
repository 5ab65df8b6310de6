// The debug tree and the inspector over a menu the runtime shows as a small
// window: they open modal there, as over a dialog, and are made again when
// the modality changes; the modal ones are closed from a timer. Find Node
// asks its number through the dialog runner's answerer.
#include "../../../common/isolatedhome.h"
#include "../../../common/waituntil.h"
#include "../../standinsession.h"
#include "common/dialogrunner.h"
#include "view/actions/nmenu.h"
#include "view/core/view.h"
#include "view/debug/debugwindows.h"
#include "view/debug/modeltreeviewer.h"
#include "view/debug/widgettreeview.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

namespace {

const QByteArray tree =
    "om 1 {{an 0 UserInterface 0 {{name \"ui\"}{runtimeStatus \"interactive\"}} {"
    "{Window 10 {{name \"w\"}} {{Form 11 {{name \"f\"}} {{Grid 13 {} {"
    "{FormField 20 {{colName \"a\"}{value \"x\"}{active \"1\"}{dialogType \"Input\"}} "
    "{{Edit 21 {{width \"10\"}} {}}}}"
    "{FormField 22 {{colName \"b\"}{value \"y\"}{active \"1\"}{dialogType \"Input\"}} "
    "{{Edit 23 {{width \"10\"}} {}}}}"
    "}}}}}}}}}\n";

// What a modal window showed while its loop ran.
struct ModalSeen
{
    bool shown = false;
    bool modal = false;
    bool activeModal = false;
    int selected = -1;
};

// Closes the first visible modal dialog of the kind from a timer, once it
// runs its own loop, noting what it showed.
template<class Dialog>
class ModalCloser : public QObject
{
public:
    explicit ModalCloser(std::function<int(Dialog *)> selected = {})
        : m_selected(std::move(selected))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<Dialog *>(top);
                if (!dialog || !dialog->isVisible() || !dialog->isModal())
                    continue;
                // A picture of the screen, when asked for, once it is painted.
                const QString shot = qEnvironmentVariable("DEBUGMODALITY_SHOT");
                if (!shot.isEmpty() && ++m_ticks < 10)
                    return;
                if (!shot.isEmpty() && !QFile::exists(shot))
                    QProcess::execute(QStringLiteral("import"),
                                      {QStringLiteral("-window"), QStringLiteral("root"), shot});
                m_timer.stop();
                seen.shown = true;
                seen.modal = dialog->isModal();
                seen.activeModal = QApplication::activeModalWidget() == dialog;
                if (m_selected)
                    seen.selected = m_selected(dialog);
                dialog->reject();
                return;
            }
        });
        m_timer.start(10);
    }

    ModalSeen seen;

private:
    QTimer m_timer;
    std::function<int(Dialog *)> m_selected;
    int m_ticks = 0;
};

} // namespace

class TestDebugModality : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void viewerModalOverMenuWindow();
    void inspectorModalOverMenuWindow();
    void findNodeAsksThroughTheRunner();

private:
    // The application with its form, then a menu shown as a window.
    View *start(RuntimePeer &peer, bool withMenu);

    StandInSession m_session;
    DebugWindows m_tools;
};

void TestDebugModality::initTestCase()
{
    CFEAui::install();
}

void TestDebugModality::init()
{
    QVERIFY(m_session.listen());
    m_session.host()->debugMode = true;
    DebugTools::install(&m_tools);
}

void TestDebugModality::cleanup()
{
    DebugTools::install(nullptr);
    DialogRunner::setIntAnswerer({});
    QVERIFY(m_session.close());
}

View *TestDebugModality::start(RuntimePeer &peer, bool withMenu)
{
    View *view = StandInSession::start(peer, tree, 23);
    if (!view || !waitUntil([view] {
            QWidget *w = view->nodeById(20) ? view->nodeById(20)->widget() : nullptr;
            return w && w->isVisible();
        }))
        return nullptr;
    if (!withMenu)
        return view;
    peer.send("om 2 {{an 10 Menu 30 {{style \"dialog\"}{active \"1\"}{text \"Pick\"}} "
              "{{MenuAction 31 {{name \"one\"}{active \"1\"}{text \"One\"}} {}}"
              "{MenuAction 32 {{name \"two\"}{active \"1\"}{text \"Two\"}} {}}}}}\n");
    const bool shown = waitUntil([view] {
        auto *menu = dynamic_cast<NMenu *>(view->nodeById(30).get());
        QWidget *window = menu ? menu->menuWindow() : nullptr;
        QWidget *button = view->nodeById(31) ? view->nodeById(31)->widget() : nullptr;
        return window && window->isVisible() && button && button->isVisible();
    });
    return shown ? view : nullptr;
}

// A choice of the menu window opens the tree modal; a field of the form
// afterwards opens a new one that is not.
void TestDebugModality::viewerModalOverMenuWindow()
{
    RuntimePeer peer(m_session.options(QStringLiteral("dm-1")));
    QPointer<View> view = start(peer, true);
    QVERIFY(view);
    auto *menu = dynamic_cast<NMenu *>(view->nodeById(30).get());
    QVERIFY(menu);
    QCOMPARE(menu->presentation(), NMenu::MenuWindow);
    QVERIFY(!view->nodeById(31)->widget()->window()->inherits("QDialog"));

    view->showModelTreeViewer(21);
    QPointer<ModelTreeViewer> modeless = DebugWindows::viewerOf(view);
    QVERIFY(modeless);
    QVERIFY(!modeless->isModal());
    QTRY_VERIFY(modeless->isVisible());

    {
        ModalCloser<ModelTreeViewer> closer([](ModelTreeViewer *viewer) {
            const NodePointer node = viewer->selectedNode();
            return node ? node->id() : 0;
        });
        view->showModelTreeViewer(31);
        QVERIFY(closer.seen.shown);
        QVERIFY(closer.seen.modal);
        QVERIFY(closer.seen.activeModal);
        QCOMPARE(closer.seen.selected, 31);
    }
    // The other modality: the first viewer went.
    QVERIFY(!modeless);
    QPointer<ModelTreeViewer> modal = DebugWindows::viewerOf(view);
    QVERIFY(modal && modal->isModal());
    QVERIFY(!modal->isVisible());

    // The menu itself, too.
    {
        ModalCloser<ModelTreeViewer> closer;
        view->showModelTreeViewer(30);
        QVERIFY(!closer.seen.shown);
    }
    QVERIFY(!DebugWindows::viewerOf(view)->isModal());
    QVERIFY(!modal);

    view->showModelTreeViewer(23);
    QPointer<ModelTreeViewer> again = DebugWindows::viewerOf(view);
    QVERIFY(again && !again->isModal());
    QTRY_VERIFY(again->isVisible());
    QCOMPARE(again->selectedNode(), view->nodeById(23));
    QVERIFY(StandInSession::stop(peer));
}

// The inspector on a choice's button of the menu window, and on a widget
// inside that button, is modal; on the form's field it is not.
void TestDebugModality::inspectorModalOverMenuWindow()
{
    RuntimePeer peer(m_session.options(QStringLiteral("dm-2")));
    QPointer<View> view = start(peer, true);
    QVERIFY(view);
    QWidget *button = view->nodeById(32)->widget();
    QVERIFY(button);
    auto *inner = new QWidget(button);

    for (QWidget *clicked : {button, inner}) {
        ModalCloser<WidgetTreeView> closer;
        view->showWidgetTreeView(clicked);
        QVERIFY(closer.seen.shown);
        QVERIFY(closer.seen.modal);
        QVERIFY(closer.seen.activeModal);
        QPointer<WidgetTreeView> inspector = DebugWindows::inspectorOf(view);
        QVERIFY(inspector && inspector->isModal());
    }
    QPointer<WidgetTreeView> modal = DebugWindows::inspectorOf(view);

    view->showWidgetTreeView(view->nodeById(20)->widget());
    QVERIFY(!modal);
    QPointer<WidgetTreeView> modeless = DebugWindows::inspectorOf(view);
    QVERIFY(modeless && !modeless->isModal());
    QTRY_VERIFY(modeless->isVisible());
    modeless->close();
    QVERIFY(StandInSession::stop(peer));
}

// Find Node (Ctrl+F or the slot) asks for a number from 0 over the whole
// range; an accepted number is selected, a cancelled one changes nothing.
void TestDebugModality::findNodeAsksThroughTheRunner()
{
    RuntimePeer peer(m_session.options(QStringLiteral("dm-3")));
    QPointer<View> view = start(peer, false);
    QVERIFY(view);
    view->showModelTreeViewer(21);
    QPointer<ModelTreeViewer> viewer = DebugWindows::viewerOf(view);
    QVERIFY(viewer);
    QTRY_VERIFY(viewer->isVisible());

    QList<DialogRunner::IntRequest> asked;
    int answer = 20;
    bool accept = true;
    DialogRunner::setIntAnswerer([&](const DialogRunner::IntRequest &request, bool *ok) {
        asked.append(request);
        *ok = accept;
        return answer;
    });
    viewer->findNode();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).parent, viewer.data());
    QCOMPARE(asked.at(0).title, QStringLiteral("Find Node"));
    QCOMPARE(asked.at(0).label, QStringLiteral("Enter Node number:"));
    QCOMPARE(asked.at(0).value, 0);
    QCOMPARE(asked.at(0).minimum, -2147483647);
    QCOMPARE(asked.at(0).maximum, 2147483647);
    QCOMPARE(asked.at(0).step, 1);
    QCOMPARE(viewer->selectedNode(), view->nodeById(20));
    QVERIFY(viewer->isVisible());

    // Cancelled: the selection stays.
    accept = false;
    answer = 23;
    viewer->findNode();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(viewer->selectedNode(), view->nodeById(20));

    // The key asks the same.
    accept = true;
    QTest::keyClick(viewer->tree(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(asked.size(), 3);
    QCOMPARE(viewer->selectedNode(), view->nodeById(23));

    // A number of no node selects the UserInterface row.
    answer = 999;
    viewer->findNode();
    QCOMPARE(viewer->selectedNode(), view->nodeById(0));
    QVERIFY(StandInSession::stop(peer));
}

MOX_TEST_MAIN(TestDebugModality)
#include "tst_debugmodality.moc"

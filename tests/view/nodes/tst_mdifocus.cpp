// The action panel and the menus of an MDI container application: a window
// of the container shows its buttons in the container window's panel at
// that window's size, and a menu choice taking the focus brings the
// container's front window to the front.
#include "../../common/isolatedhome.h"
#include "../panelapp.h"
#include "controller/controllerui.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wbutton.h"
#include "view/widget/wmdisubwindow.h"
#include "view/widget/wworkspace.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QtTest>

namespace {

// The application as a container with its root window built; the root's
// presentation styles are given.
struct ContainerApp : PanelApp
{
    explicit ContainerApp(const Styles &rootStyles = {})
    {
        static_cast<StyledRoot *>(ui.get())->styles = rootStyles;
        ui->setAttribute(aui::attr::type, QStringLiteral("container"));
        view->setUserInterface(ui);
        ui->buildView();
        ui->widget()->resize(800, 600);
        ui->widget()->show();
    }
    // A window of the container with a form: it opens in the workspace.
    NodePointer formWindow(int id, const QString &name)
    {
        const NodePointer window = make(ui, id, u"Window", {{aui::attr::name, name}});
        make(window, id * 10, u"Form");
        build(window);
        return window;
    }
    WWorkspace *area() const { return root()->workspace(); }
    NUserInterface *root() const { return static_cast<NUserInterface *>(ui.get()); }
    static QMdiSubWindow *subOf(const NodePointer &window)
    {
        return qobject_cast<QMdiSubWindow *>(window->widget()->parentWidget());
    }
};

} // namespace

class TestMdiFocus : public QObject
{
    Q_OBJECT

private slots:
    void containerWindowButtonsTakeTheContainerSize();
    void choiceBringsTheFrontWindowForward();
    void focusBehindTheCurrentSubWindowIsNotTaken();
};

void TestMdiFocus::containerWindowButtonsTakeTheContainerSize()
{
    ContainerApp app({{StyleAttribute::actionPanelButtonSize, QStringLiteral("shrink")}});
    const NodePointer window = app.formWindow(1, QStringLiteral("a"));
    auto *own = static_cast<NWindow *>(window.get());
    QVERIFY(own->isMdiChild());
    QVERIFY(own->actionPanel());
    QCOMPARE(own->actionPanel(), app.root()->actionPanel());
    const NodePointer dialog = app.dialog(window, 2);
    app.action(dialog, 3, QStringLiteral("save"));
    PanelApp::build(dialog);
    app.refresh();
    auto *button = qobject_cast<WButton *>(app.view->nodeById(3)->widget());
    QVERIFY(button);
    QCOMPARE(button->widthMode(), int(WButton::Shrink));
}

void TestMdiFocus::choiceBringsTheFrontWindowForward()
{
    ContainerApp app;
    const NodePointer front = app.formWindow(1, QStringLiteral("a"));
    const NodePointer other = app.formWindow(2, QStringLiteral("b"));
    QMdiSubWindow *frontSub = ContainerApp::subOf(front);
    QMdiSubWindow *otherSub = ContainerApp::subOf(other);
    QVERIFY(frontSub && otherSub);
    QCOMPARE(app.area()->subWindowList().size(), 2);
    frontSub->show();
    otherSub->show();
    app.makeCurrent(1);
    app.area()->setActiveSubWindow(otherSub);
    QCOMPARE(app.area()->activeSubWindow(), otherSub);

    const NodePointer menu = app.menu(other, 5, QString());
    const NodePointer choice = app.choice(menu, 6, QStringLiteral("find"));
    PanelApp::build(menu);
    app.refresh();
    choice->takeFocus();
    QCOMPARE(app.area()->activeSubWindow(), frontSub);
    QVERIFY(!app.root()->isBringingFront());
}

// The focus arrives in a window whose sub-window is not the area's current
// one: its sub-window lets that focus change pass, and nothing is sent.
void TestMdiFocus::focusBehindTheCurrentSubWindowIsNotTaken()
{
    ContainerApp app;
    const NodePointer front = app.formWindow(1, QStringLiteral("a"));
    const NodePointer behind = app.formWindow(2, QStringLiteral("b"));
    auto *frontSub = qobject_cast<WMdiSubWindow *>(ContainerApp::subOf(front));
    auto *behindSub = qobject_cast<WMdiSubWindow *>(ContainerApp::subOf(behind));
    QVERIFY(frontSub && behindSub);
    frontSub->show();
    behindSub->show();
    app.makeCurrent(1);
    app.area()->setActiveSubWindow(frontSub);
    QCOMPARE(currentSubWindow(app.area()), frontSub);

    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(behind->widget(), &focusIn);
    QVERIFY(behindSub->skipsNextFocusChange());
    QApplication::sendEvent(front->widget(), &focusIn);
    QVERIFY(!frontSub->skipsNextFocusChange());
    QVERIFY(app.view->controllerUI()->eventsOrder().isEmpty());
}

MOX_ISOLATED_TEST_MAIN(TestMdiFocus, QApplication)
#include "tst_mdifocus.moc"

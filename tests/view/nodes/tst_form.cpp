// Form nodes on real widgets: the choice of the rendering strategy and the
// error for a form too complex for a traditional window, the window size and
// version of each form name through a real settings file in a temporary
// home (unnamed forms and names with "/" included), the minimum size, the
// window opening on the whole form at its first show, a field at the bottom
// of a long form scrolled into view, and the table index.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../timedconnection.h"
#include "../windowfixture.h"
#include "config/settingsmanager.h"
#include "view/compat/nformprivate.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodefactory.h"
#include "view/core/view.h"
#include "view/fields/nformfield.h"
#include "view/nodes/nform.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nvbox.h"
#include "view/nodes/nwindow.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wbasegrid.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wscrollview.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace aui;

namespace {

using S = StyleAttribute::Id;

// What the View sends to the runtime, as text.
class RecordingConnection : public TimedConnection
{
public:
    // Keeps only the text and answers true on each call, so the sender sees no refused command.
    // strategyChoice() compares the whole list.
    bool sendCommand(const QString &text, bool, int, const QString &) override
    {
        sent.append(text);
        return true;
    }
    QStringList sent;
};

// A form whose style attributes come from a map given by the test, so a row can set one style
// without a style file.
class StyledForm : public NForm
{
public:
    StyledForm(View *view, const NodePointer &parent, int id, const Styles &styles)
        : NForm(view, parent, id)
        , styles(styles)
    {}
    void styleAttribute(QString &value, int attribute, int *) override
    {
        // The assignment is unconditional: whatever the caller had in value is replaced, also for
        // an attribute the test did not list.
        value = styles.value(attribute);
    }
    Styles styles;
};

// A container that stacks its fields in a column.
class Column : public NVBox
{
public:
    using NVBox::NVBox;
    void createView() override
    {
        // The parent's layout widget must exist by now, so the form has to be built before its
        // column.
        auto *own = new QWidget(parentNode()->layoutWidget());
        // Constructed with a widget, the layout installs itself there. insertChildWidget() relies
        // on it being present.
        new QVBoxLayout(own);
        setWidget(own);
    }
    // Fields create their line edits under this widget, not under the form's.
    QWidget *layoutWidget() const override { return widget(); }
    // The position is ignored and each child is appended, so the fields stack in the order in
    // which they are inserted.
    void insertChildWidget(const NodePointer &child, int) override
    {
        widget()->layout()->addWidget(child->widget());
        // Marks the child as placed, the same flag that modernFormWidgets() reads on the column
        // inside the form's grid.
        child->flags().laidOut = true;
    }
};

// A field whose widget is a plain line edit, 30 pixels high.
class Field : public NFormField
{
public:
    using NFormField::NFormField;
    void createView() override
    {
        auto *edit = new QLineEdit(parentNode()->layoutWidget());
        // The fixed height lets tests predict a lower bound for the form: 8 fields need at least
        // 240 pixels, 40 fields at least 1200.
        edit->setFixedSize(380, 30);
        setWidget(edit);
    }
};

// One application with its connection, view and root node. A test adds windows and forms,
// completes them with build() and, where it needs a visible window, calls show(). Tests open one
// in its own block when its effects on the store must be complete before the file is read.
struct FormApp
{
    explicit FormApp(bool traditional = false)
    {
        // The view keeps working with the address of a member, so it has to be gone before the
        // members are destroyed; the destructor sees to that.
        view = new View(&connection);
        ui = NodePointer(new NUserInterface(view, nullptr, 0));
        // This name is the second part of the settings path, "Application/orders/Forms/", so it
        // has to match the constant forms below.
        ui->setAttribute(attr::name, QStringLiteral("orders"));
        ui->setAttribute(attr::runtimeStatus, QStringLiteral("interactive"));
        ui->creationDone();
        view->setUserInterface(ui);
        // Set before any window exists, because windows consult the mode when they choose their
        // strategy.
        root()->setTraditionalMode(traditional);
    }
    ~FormApp()
    {
        // The reference to the root is given up before the view is deleted. If the view were
        // already gone, the QPointer would hold null and the delete would do nothing.
        ui = nullptr;
        delete view.data();
    }
    // The cast is unchecked; it holds because the constructor puts an NUserInterface into ui and
    // only the destructor changes it.
    NUserInterface *root() const { return static_cast<NUserInterface *>(ui.get()); }

    NWindow *window(int id, const QString &name, const Styles &styles = {})
    {
        auto *node = new StyledWindow(view, ui, id, styles);
        node->setAttribute(attr::name, name);
        return node;
    }
    // A form under the window; an empty name leaves "name" unset.
    NForm *form(NWindow *window, int id, const QString &name, const QString &version = {},
                const Styles &styles = {})
    {
        auto *node = new StyledForm(view, NodePointer(window), id, styles);
        if (!name.isEmpty())
            node->setAttribute(attr::name, name);
        // An empty version likewise leaves the attribute unset, which is not the same as a form
        // with a new version.
        if (!version.isEmpty())
            node->setAttribute(attr::version, version);
        return node;
    }
    // A column of fields under the form; returns the last field.
    NodePointer column(NForm *form, int firstId, int fields)
    {
        // The column takes firstId and the fields the ids after it: column(form, 10, 3) uses 10
        // for the column and 11 to 13 for the fields. Other nodes of the test must stay outside
        // that range.
        NodePointer column(new Column(view, NodePointer(form), firstId));
        NodePointer last;
        for (int i = 1; i <= fields; ++i)
            last = NodePointer(new Field(view, column, firstId + i));
        // With no fields this is a null pointer.
        return last;
    }
    void build(NWindow *window)
    {
        // A window that already has its compatPrivate() is not completed a second time. Tests that
        // need a traditional window before its form exists call creationDone() themselves.
        if (!window->compatPrivate())
            window->creationDone();
        // The hidden state is settled before the widgets are built;
        // removedFormLeavesNoScrollView() follows the same order for a single form.
        window->updateHidden(false, true);
        window->buildView();
    }
    // Shown the way a render pass shows it: the form goes into the window,
    // then the show scheduler shows the window.
    static WMainWindow *show(NWindow *window)
    {
        // Showing is only scheduled here, so the widget may still be hidden when the call returns.
        window->scheduleShow();
        auto *main = qobject_cast<WMainWindow *>(window->widget());
        // Null comes back both for a window whose widget is no WMainWindow and for one that does
        // not become visible in time. Callers check the result before they use it.
        if (main && !waitUntil([main] { return main->isVisible(); }))
            return nullptr;
        return main;
    }

    RecordingConnection connection;
    QPointer<View> view;
    NodePointer ui;
};

// One instance serves the whole process, so values and flags set by one test would reach the next
// one without init().
SettingsManager &store()
{
    return SettingsManager::instance();
}

// Ends with a slash, so a form's key is built by appending, as in
// "Application/orders/Forms/customer/width".
const QString forms = QStringLiteral("Application/orders/Forms/");

// The store's own file, read again from disk.
// A form "customer" stored at version 1 with a size, and a splitter state.
void seedStore()
{
    // seedIntact() repeats these four values literally; change both together.
    store().setValue(forms + QStringLiteral("customer/width"), 400);
    store().setValue(forms + QStringLiteral("customer/height"), 300);
    // A form "customer" with version "1" keeps this state, while one with version "2" counts as
    // changed and drops it.
    store().setValue(forms + QStringLiteral("customer/version"), QStringLiteral("1"));
    // Lies beside the group of "customer", to show that dropping a form's state leaves its
    // neighbours alone.
    store().setValue(forms + QStringLiteral("Splitters/main_sp"), QStringLiteral("state"));
}

// Compares the file with what seedStore() wrote. A dropped key fails as well as a changed one,
// since a missing width reads as 0 and a missing version as an empty string.
bool seedIntact()
{
    QSettings file = storedFile();
    return file.value(forms + QStringLiteral("customer/width")).toInt() == 400 &&
           file.value(forms + QStringLiteral("customer/height")).toInt() == 300 &&
           file.value(forms + QStringLiteral("customer/version")).toString() ==
               QLatin1String("1") &&
           file.value(forms + QStringLiteral("Splitters/main_sp")).toString() ==
               QLatin1String("state");
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, with init() before each test
// and each data row. The tests share nothing but the settings store, so each one can run alone.
class TestForm : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void strategyChoice_data();
    void strategyChoice();
    void modernFormWidgets();

    void windowSizeRoundTrip();
    void storedSizeNeedsBothValues_data();
    void storedSizeNeedsBothValues();
    void unnamedFormsShareOneGroup();
    void namesWithSlashStayInTheirGroup();
    void defaultSettingsAreForced_data();
    void defaultSettingsAreForced();
    void storeFlags_data();
    void storeFlags();

    void minimumSize_data();
    void minimumSize();
    void resetFormSize_data();
    void resetFormSize();
    void firstShowOpensOnTheWholeForm_data();
    void firstShowOpensOnTheWholeForm();
    void fieldAtTheBottomIsScrolledIntoView();
    void removedFormLeavesNoScrollView();
    void tableIndex();
};

void TestForm::init()
{
    // The flags are cleared before the removal. A failed check in storeFlags() returns early and
    // leaves its flag set, and under write protection the removal below would have no effect.
    store().setSettingsDisabled(false);
    store().setSettingsWriteProtected(false);
    store().remove(QStringLiteral("Application"));
}

// --- strategy ---

void TestForm::strategyChoice_data()
{
    QTest::addColumn<bool>("traditionalUi");
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<bool>("formBeforeWindow");
    QTest::addColumn<bool>("screen");
    QTest::addColumn<bool>("compat");
    QTest::addColumn<bool>("destroyEvent");

    // A traditional form needs the mode, a suitable window and a strategy chosen accordingly;
    // missing the first two gives a scroll view. The screen alone does not make a form
    // traditional.
    QTest::newRow("modern application") << false << "main" << true << false << false << false;
    QTest::newRow("modern application, screen form")
        << false << "main" << true << true << false << false;
    QTest::newRow("traditional window, screen form")
        << true << "main" << true << true << true << false;
    // The window name decides here: with mode and screen as in the row above, "Prompt" still gets
    // a modern form.
    QTest::newRow("modern window, screen form")
        << true << "Prompt" << true << true << false << false;
    // The window completes while it has no form, so it is already traditional when the form
    // arrives. Without a screen the form cannot be shown there, which is the one row that reports
    // an error to the runtime.
    QTest::newRow("traditional window, form without screen")
        << true << "main" << false << false << true << true;
}

void TestForm::strategyChoice()
{
    QFETCH(bool, traditionalUi);
    QFETCH(QString, windowName);
    QFETCH(bool, formBeforeWindow);
    QFETCH(bool, screen);
    QFETCH(bool, compat);
    QFETCH(bool, destroyEvent);

    FormApp app(traditionalUi);
    NWindow *window = app.window(1, windowName);
    // A window chooses its strategy once its subtree has been read.
    if (!formBeforeWindow)
        window->creationDone();
    NForm *form = app.form(window, 2, QStringLiteral("f"));
    if (screen)
        createNode(app.view, NodePointer(form), 3, u"Screen");
    app.build(window);

    QVERIFY(form->strategy());
    QCOMPARE(form->strategy()->isCompat(), compat);
    QCOMPARE(form->isCompatForm(), compat);
    // The scroll view exists only for a modern form; code that handles both kinds has to expect
    // null.
    QCOMPARE(bool(form->scrollView()), !compat);
    QVERIFY(form->widget());
    QCOMPARE(form->widget(), form->layoutWidget());
    // The whole list is compared, so an extra command or a repeated error fails too, and the other
    // four rows must send nothing at all.
    QCOMPARE(app.connection.sent,
             destroyEvent ? QStringList{"{DestroyEvent 0{{status \"-5\"}{message \"Current form "
                                        "(LAYOUT) is too complex for the current window\"}}}"}
                          : QStringList{});
}

void TestForm::modernFormWidgets()
{
    FormApp app;
    NWindow *window = app.window(1, QStringLiteral("main"));
    NForm *form = app.form(window, 2, QStringLiteral("customer"));
    app.column(form, 10, 2);
    app.build(window);
    WMainWindow *main = FormApp::show(window);
    QVERIFY(main);

    WScrollView *scroll = form->scrollView();
    QVERIFY(scroll);
    // The names are put together from the window name, "_Form_name_" and the form name; the scroll
    // view adds a suffix to the name of the form's own widget.
    QCOMPARE(scroll->objectName(), QStringLiteral("main_Form_name_customer_ScrollView"));
    QCOMPARE(form->widget()->objectName(), QStringLiteral("main_Form_name_customer"));
    QCOMPARE(scroll->content(), form->widget());
    QCOMPARE(scroll->widget(), form->widget());
    // A resizable scroll area stretches the form with the viewport instead of leaving it at its
    // size hint.
    QVERIFY(scroll->widgetResizable());
    QVERIFY(!scroll->autoFillBackground());
    QCOMPARE(form->widget()->property("bgRoleProperty").toInt(), 2);
    QVERIFY(scroll->property("adaptMinSize").toBool());
    // The form's top widget is the window's content.
    QCOMPARE(scroll->parentWidget(), main->centralWidget());
    QVERIFY(scroll->isVisible());
    // Its one child sits in the grid at (1, 1).
    const NodePointer column = form->childNodes().first();
    QVERIFY(column->flags().laidOut);
    auto *layout = qobject_cast<QGridLayout *>(form->layoutWidget()->layout());
    QVERIFY(layout);
    // getItemPosition() leaves its outputs alone when the index is invalid, so a column missing
    // from the grid fails with (-1, -1) instead of passing by accident.
    int row = -1;
    int col = -1;
    int rowSpan = 0;
    int colSpan = 0;
    layout->getItemPosition(layout->indexOf(column->widget()), &row, &col, &rowSpan, &colSpan);
    // The point packs column and row into one comparison, column first.
    QCOMPARE(QPoint(col, row), QPoint(1, 1));

    // Hidden, the form leaves the window and its child leaves the grid.
    form->hide();
    QVERIFY(!scroll->isVisible());
    QVERIFY(!column->flags().laidOut);
    // An index of -1 is Qt's answer for a widget that is not in the layout.
    QCOMPARE(layout->indexOf(column->widget()), -1);
}

// --- the settings store ---

void TestForm::windowSizeRoundTrip()
{
    {
        FormApp app;
        NWindow *window = app.window(1, QStringLiteral("main"));
        app.form(window, 2, QStringLiteral("customer"), QStringLiteral("1"));
        app.build(window);
        WMainWindow *main = FormApp::show(window);
        QVERIFY(main);
        main->resize(321, 234);
        // A window system may apply the resize later, so the size is polled.
        QTRY_COMPARE(main->size(), QSize(321, 234));
        // The window leaves the tree before the file is opened; by then size and version have to
        // be on disk.
        NodePointer(window)->removeFromTree();
    }
    {
        QSettings file = storedFile();
        file.beginGroup(forms + QStringLiteral("customer"));
        QCOMPARE(file.value(QStringLiteral("width")).toInt(), 321);
        QCOMPARE(file.value(QStringLiteral("height")).toInt(), 234);
        QCOMPARE(file.value(QStringLiteral("version")).toString(), QStringLiteral("1"));
    }

    // The next run opens the window at that size; two forms of one name
    // share it.
    {
        FormApp again;
        // The window has another name than in the first run: the size belongs to the form's name,
        // not to the window's.
        NWindow *window = again.window(1, QStringLiteral("other"));
        again.form(window, 2, QStringLiteral("customer"), QStringLiteral("1"));
        again.build(window);
        QCOMPARE(window->storedSize(), QSize(321, 234));
        WMainWindow *main = FormApp::show(window);
        QVERIFY(main);
        QCOMPARE(main->size(), QSize(321, 234));
    }

    // A new version drops the stored size before it is read.
    QSignalSpy changes(&store(), &SettingsManager::formSettingsChanged);
    FormApp third;
    NWindow *window = third.window(1, QStringLiteral("main"));
    third.form(window, 2, QStringLiteral("customer"), QStringLiteral("2"));
    third.build(window);
    // An absent size is reported as 0 by 0, not as Qt's invalid size of -1 by -1.
    QCOMPARE(window->storedSize(), QSize(0, 0));
    QCOMPARE(changes.count(), 2);
    QSettings file = storedFile();
    file.beginGroup(forms + QStringLiteral("customer"));
    // Width and height are gone and the new version is already stored, although this window has
    // not been shown.
    QCOMPARE(file.childKeys(), QStringList{"version"});
    QCOMPARE(file.value(QStringLiteral("version")).toString(), QStringLiteral("2"));
}

void TestForm::storedSizeNeedsBothValues_data()
{
    QTest::addColumn<QVariant>("width");
    QTest::addColumn<QVariant>("height");
    QTest::addColumn<QSize>("stored");

    QTest::newRow("both") << QVariant(500) << QVariant(350) << QSize(500, 350);
    // An invalid QVariant means that the key is not written at all, unlike the -1 of the last
    // rows. Either way the usable half is discarded too: 500 by nothing gives 0 by 0.
    QTest::newRow("width only") << QVariant(500) << QVariant() << QSize(0, 0);
    QTest::newRow("height only") << QVariant() << QVariant(350) << QSize(0, 0);
    QTest::newRow("width -1") << QVariant(-1) << QVariant(350) << QSize(0, 0);
    QTest::newRow("height -1") << QVariant(500) << QVariant(-1) << QSize(0, 0);
}

void TestForm::storedSizeNeedsBothValues()
{
    QFETCH(QVariant, width);
    QFETCH(QVariant, height);
    QFETCH(QSize, stored);

    if (width.isValid())
        store().setValue(forms + QStringLiteral("customer/width"), width);
    if (height.isValid())
        store().setValue(forms + QStringLiteral("customer/height"), height);
    FormApp app;
    NWindow *window = app.window(1, QStringLiteral("main"));
    // Neither the form nor the store has a version here, so no version change can drop the values
    // first.
    app.form(window, 2, QStringLiteral("customer"));
    app.build(window);
    QCOMPARE(window->storedSize(), stored);
}

// Unnamed forms share the group "Forms/" + "/", which the store keeps as the
// keys right under "Forms": a version change of one drops those keys only,
// never the named forms' groups or the splitters beside them.
void TestForm::unnamedFormsShareOneGroup()
{
    seedStore();
    {
        FormApp app;
        NWindow *window = app.window(1, QStringLiteral("main"));
        NForm *form = app.form(window, 2, QString(), QStringLiteral("7"));
        app.build(window);
        // The prefix ends in two slashes, "Application/orders/Forms//", because the empty name
        // still gets its own separator.
        QCOMPARE(form->settingsPrefix(), forms + QStringLiteral("/"));
        WMainWindow *main = FormApp::show(window);
        QVERIFY(main);
        main->resize(333, 222);
        QTRY_COMPARE(main->size(), QSize(333, 222));
        NodePointer(window)->removeFromTree();
    }
    QVERIFY(seedIntact());
    {
        QSettings file = storedFile();
        file.beginGroup(forms);
        QStringList keys = file.childKeys();
        // Sorted so that the check does not depend on the order in which the settings return the
        // keys.
        keys.sort();
        QCOMPARE(keys, (QStringList{"height", "version", "width"}));
        QCOMPARE(file.value(QStringLiteral("width")).toInt(), 333);
        QStringList groups = file.childGroups();
        groups.sort();
        // The sort is case-sensitive, which puts the capital S before the small c.
        QCOMPARE(groups, (QStringList{"Splitters", "customer"}));
    }

    // Another unnamed form of another window finds that size.
    {
        FormApp app;
        NWindow *window = app.window(1, QStringLiteral("other"));
        app.form(window, 2, QString(), QStringLiteral("7"));
        app.build(window);
        QCOMPARE(window->storedSize(), QSize(333, 222));
    }

    // A new version drops the unnamed forms' keys alone.
    FormApp app;
    NWindow *window = app.window(1, QStringLiteral("main"));
    app.form(window, 2, QString(), QStringLiteral("8"));
    app.build(window);
    QCOMPARE(window->storedSize(), QSize(0, 0));
    // The groups "customer" and "Splitters" lie below the keys just dropped, so a removal of
    // everything under "Forms" would show here.
    QVERIFY(seedIntact());
    QSettings file = storedFile();
    file.beginGroup(forms);
    QCOMPARE(file.childKeys(), QStringList{"version"});
    QCOMPARE(file.value(QStringLiteral("version")).toString(), QStringLiteral("8"));
}

void TestForm::namesWithSlashStayInTheirGroup()
{
    store().setValue(forms + QStringLiteral("sales/width"), 640);
    store().setValue(forms + QStringLiteral("sales/height"), 480);
    store().setValue(forms + QStringLiteral("sales/version"), QStringLiteral("1"));
    {
        FormApp app;
        NWindow *window = app.window(1, QStringLiteral("main"));
        NForm *form = app.form(window, 2, QStringLiteral("sales/items"), QStringLiteral("1"));
        app.build(window);
        // The slash of the name is encoded as %2F. Kept as it is, it would act as a key separator
        // and put "items" inside the group "sales", where a version change of "sales" would delete
        // it.
        QCOMPARE(form->settingsPrefix(), forms + QStringLiteral("sales%2Fitems/"));
        WMainWindow *main = FormApp::show(window);
        QVERIFY(main);
        main->resize(300, 200);
        QTRY_COMPARE(main->size(), QSize(300, 200));
        NodePointer(window)->removeFromTree();
    }
    {
        QSettings file = storedFile();
        file.beginGroup(forms);
        QCOMPARE(file.childGroups(), (QStringList{"sales", "sales%2Fitems"}));
        QCOMPARE(file.value(QStringLiteral("sales%2Fitems/width")).toInt(), 300);
        file.beginGroup(QStringLiteral("sales"));
        // Nothing may be nested in "sales", which proves that the encoded name made a group beside
        // it.
        QVERIFY(file.childGroups().isEmpty());
    }

    // A new version of "sales" drops its own state only, and "sales/items"
    // finds its own again.
    FormApp app;
    NWindow *window = app.window(1, QStringLiteral("main"));
    app.form(window, 2, QStringLiteral("sales"), QStringLiteral("2"));
    NWindow *items = app.window(3, QStringLiteral("items"));
    app.form(items, 4, QStringLiteral("sales/items"), QStringLiteral("1"));
    // The window of "sales" is built first, so its state is already dropped when the form
    // "sales/items" looks for its size.
    app.build(window);
    app.build(items);
    QCOMPARE(window->storedSize(), QSize(0, 0));
    QCOMPARE(items->storedSize(), QSize(300, 200));
}

void TestForm::defaultSettingsAreForced_data()
{
    QTest::addColumn<QString>("windowStyle");
    QTest::addColumn<QString>("formStyle");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("forced");

    QTest::newRow("window") << "1" << QString() << "1" << true;
    // When both are set, the window's value counts and the form's "0" is ignored. An empty window
    // style, as in the next rows, lets the form decide.
    QTest::newRow("window wins over the form") << "yes"
                                               << "0"
                                               << "1" << true;
    QTest::newRow("form alone") << QString() << "true"
                                << "1" << true;
    // A new version would normally drop the stored state; these two rows check that forced
    // defaults leave even that undone.
    QTest::newRow("form alone, new version") << QString() << "true"
                                             << "2" << true;
    QTest::newRow("window, new version") << "true" << QString() << "2" << true;
    QTest::newRow("neither") << "no" << QString() << "1" << false;
}

void TestForm::defaultSettingsAreForced()
{
    QFETCH(QString, windowStyle);
    QFETCH(QString, formStyle);
    QFETCH(QString, version);
    QFETCH(bool, forced);

    seedStore();
    {
        FormApp app;
        NWindow *window =
            app.window(1, QStringLiteral("main"), {{S::forceDefaultSettings, windowStyle}});
        NForm *form = app.form(window, 2, QStringLiteral("customer"), version,
                               {{S::forceDefaultSettings, formStyle}});
        app.build(window);
        QCOMPARE(form->forcesDefaultSettings(), forced);
        // Without forcing, the seeded 400 by 300 is found, so the 0 by 0 of the other rows comes
        // from the style and not from an empty store.
        QCOMPARE(window->storedSize(), forced ? QSize(0, 0) : QSize(400, 300));
        WMainWindow *main = FormApp::show(window);
        QVERIFY(main);
        // Differs from the seeded size, so that a write on closing is visible in the file.
        main->resize(322, 211);
        QTRY_COMPARE(main->size(), QSize(322, 211));
        NodePointer(window)->removeFromTree();
    }
    // A forced form neither dropped nor wrote anything.
    QCOMPARE(seedIntact(), forced);
}

void TestForm::storeFlags_data()
{
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QSize>("stored");

    // A disabled store gives back nothing, whereas a protected one can still be read.
    QTest::newRow("disabled") << true << "1" << QSize(0, 0);
    QTest::newRow("disabled, new version") << true << "2" << QSize(0, 0);
    QTest::newRow("write protected") << false << "1" << QSize(400, 300);
    // Removing is writing: the protected store keeps the old state.
    QTest::newRow("write protected, new version") << false << "2" << QSize(400, 300);
}

void TestForm::storeFlags()
{
    QFETCH(bool, disabled);
    QFETCH(QString, version);
    QFETCH(QSize, stored);

    seedStore();
    // The flag is set after seeding, because it would block the seeding as well.
    if (disabled)
        store().setSettingsDisabled(true);
    else
        store().setSettingsWriteProtected(true);
    {
        FormApp app;
        NWindow *window = app.window(1, QStringLiteral("main"));
        app.form(window, 2, QStringLiteral("customer"), version);
        app.build(window);
        QCOMPARE(window->storedSize(), stored);
        WMainWindow *main = FormApp::show(window);
        QVERIFY(main);
        main->resize(322, 211);
        QTRY_COMPARE(main->size(), QSize(322, 211));
        NodePointer(window)->removeFromTree();
    }
    // The flags are lifted only after the window has left the tree, so its attempt to save still
    // meets them.
    store().setSettingsDisabled(false);
    store().setSettingsWriteProtected(false);
    QVERIFY(seedIntact());
}

// --- sizes and scrolling ---

void TestForm::minimumSize_data()
{
    QTest::addColumn<bool>("traditional");
    QTest::addColumn<int>("minWidth");
    QTest::addColumn<int>("minHeight");

    QTest::newRow("modern") << false << 30 << 10;
    QTest::newRow("traditional") << true << 30 << 10;
    // Extreme values test the clamping: INT_MAX becomes 4096, while -5 and INT_MIN in the next row
    // become 0.
    QTest::newRow("modern, beyond any screen") << false << INT_MAX << INT_MAX;
    QTest::newRow("traditional, negative") << true << -5 << INT_MIN;
}

void TestForm::minimumSize()
{
    QFETCH(bool, traditional);
    QFETCH(int, minWidth);
    QFETCH(int, minHeight);

    FormApp app(traditional);
    NWindow *window = app.window(1, QStringLiteral("main"));
    // Completed before the form is added, the window is traditional; the screen below then makes
    // the form acceptable to it.
    if (traditional)
        window->creationDone();
    NForm *form = app.form(window, 2, QStringLiteral("f"));
    if (traditional)
        createNode(app.view, NodePointer(form), 3, u"Screen");
    form->setAttribute(attr::minWidth, QString::number(minWidth));
    form->setAttribute(attr::minHeight, QString::number(minHeight));
    app.build(window);

    // The same range the form has to apply: 30 stays 30, INT_MAX gives 4096 and -5 gives 0.
    // Without the upper limit, the multiplication by the line spacing below would overflow an int.
    const int columns = qBound(0, minWidth, 4096);
    const int lines = qBound(0, minHeight, 4096);
    const QFontMetrics metrics(form->widget()->font());
    const int height = lines * metrics.lineSpacing();
    // A modern form keeps its minimum as a floor on the scroll view, a traditional one as the
    // plain minimum size of its widget. The width is measured with the font of the widget that
    // carries it.
    if (WScrollView *scroll = form->scrollView()) {
        QCOMPARE(scroll->minimumWidthFloor(),
                 form->widthOfCharacters(QFontMetrics(scroll->font()), columns));
        QCOMPARE(scroll->minimumHeightFloor(), height);
    } else {
        QCOMPARE(form->widget()->minimumWidth(), form->widthOfCharacters(metrics, columns));
        QCOMPARE(form->widget()->minimumHeight(), height);
    }
}

void TestForm::resetFormSize_data()
{
    QTest::addColumn<bool>("traditional");
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("fitted");

    QTest::newRow("reset") << false << "yes" << true;
    QTest::newRow("no reset") << false << "no" << false;
    // The style is on, yet a traditional window keeps its size.
    QTest::newRow("traditional window") << true << "1" << false;
}

void TestForm::resetFormSize()
{
    QFETCH(bool, traditional);
    QFETCH(QString, style);
    QFETCH(bool, fitted);

    FormApp app(traditional);
    NWindow *window = app.window(1, QStringLiteral("main"));
    if (traditional)
        window->creationDone();
    NForm *form = app.form(window, 2, QStringLiteral("f"), QString(), {{S::resetFormSize, style}});
    if (traditional)
        createNode(app.view, NodePointer(form), 3, u"Screen");
    app.column(form, 10, 3);
    app.build(window);
    QWidget *outer = window->outerWidget();
    // Far from what three fields of 380 by 30 need, so a fitted window can be told from an
    // untouched one.
    outer->resize(700, 500);

    form->show();
    const QSize hint = outer->sizeHint();
    // Checked in both directions: the rows without a reset must not end up at the size hint.
    QCOMPARE(outer->size() == hint, fitted);
    // The size the window returns to has to follow the reset too, or it would still hold the
    // former one.
    if (auto *main = qobject_cast<WMainWindow *>(outer); main && fitted)
        QCOMPARE(main->getRestoredSize(), outer->size());
}

void TestForm::firstShowOpensOnTheWholeForm_data()
{
    QTest::addColumn<QString>("formScroll");
    QTest::addColumn<QString>("actionPanel");
    QTest::addColumn<bool>("dialogActive");
    QTest::addColumn<bool>("grows");

    // Growing needs form scrolling, an action panel and no earlier dialog; each later row takes
    // away one of these. An empty style stands for the default.
    QTest::newRow("action panel") << QString() << QString() << false << true;
    QTest::newRow("no form scroll") << "no" << QString() << false << false;
    QTest::newRow("no action panel") << QString() << "none" << false << false;
    QTest::newRow("a dialog became active first") << QString() << QString() << true << false;
}

void TestForm::firstShowOpensOnTheWholeForm()
{
    QFETCH(QString, formScroll);
    QFETCH(QString, actionPanel);
    QFETCH(bool, dialogActive);
    QFETCH(bool, grows);

    FormApp app;
    NWindow *window = app.window(1, QStringLiteral("main"),
                                 {{S::formScroll, formScroll},
                                  {S::actionPanelPosition, actionPanel},
                                  {S::ringMenuPosition, actionPanel}});
    NForm *form = app.form(window, 2, QStringLiteral("f"));
    app.column(form, 10, 8);
    app.build(window);
    if (dialogActive)
        window->restartFormScrollTimer(true);
    QVERIFY(FormApp::show(window));

    WScrollView *scroll = form->scrollView();
    const QSize hint = scroll->sizeHint();
    // Eight fields of 30 pixels make 240; the hint must exceed that, which shows that it covers
    // the whole column and its spacing.
    QVERIFY(hint.height() > 8 * 30);
    if (!grows) {
        QCOMPARE(scroll->minimumSize(), QSize(0, 0));
        return;
    }
    // The first show raises the minimum size to the hint, which forces the window open far enough
    // for the whole form.
    QCOMPARE(scroll->minimumSize(), hint);
    QTRY_VERIFY(scroll->height() >= hint.height());

    // Once a dialog or menu became active, the window may shrink again.
    window->restartFormScrollTimer(true);
    // The minimum is released through a timer, so it is polled and not compared at once.
    QTRY_COMPARE(scroll->minimumSize(), QSize(0, 0));
}

void TestForm::fieldAtTheBottomIsScrolledIntoView()
{
    FormApp app;
    NWindow *window = app.window(1, QStringLiteral("main"));
    NForm *form = app.form(window, 2, QStringLiteral("f"));
    // The fields take the ids 11 to 50 and at least 1200 pixels of height.
    const NodePointer last = app.column(form, 10, 40);
    app.build(window);
    WMainWindow *main = FormApp::show(window);
    QVERIFY(main);
    // Taller than the screen, the form opens a window as high as the screen
    // and scrolls.
    QVERIFY(main->height() <= main->getMaxHeight());
    WScrollView *scroll = form->scrollView();
    // The range becomes positive only once the layout has settled, and the scrolling below needs
    // it.
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);

    // The runtime's focus on a display array stays where the user scrolled.
    last->setAttribute(attr::dialogType, QStringLiteral("DisplayArray"));
    form->ensureNodeVisible(last, last);
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);

    // The field still has its dialog type, but without a first node it is scrolled to. The refusal
    // above therefore depends on the first argument and not on the target alone.
    form->ensureNodeVisible(NodePointer(), last);
    QWidget *field = last->widget();
    // The field's rectangle in viewport coordinates; all of it has to lie inside, not just an
    // edge.
    const QRect shown(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
    QVERIFY2(scroll->viewport()->rect().contains(shown),
             qPrintable(QStringLiteral("field at %1,%2").arg(shown.x()).arg(shown.y())));
    // Rules out that the field was visible from the start.
    QVERIFY(scroll->verticalScrollBar()->value() > 0);

    // A node without a widget changes nothing.
    const int value = scroll->verticalScrollBar()->value();
    // Added after the build and not built itself, the node has no widget. Its id lies beyond those
    // of the column.
    const NodePointer bare(createNode(app.view, NodePointer(form), 99, u"Grid"));
    form->ensureNodeVisible(NodePointer(), bare);
    form->ensureNodeVisible(NodePointer(), NodePointer());
    QCOMPARE(scroll->verticalScrollBar()->value(), value);
}

void TestForm::removedFormLeavesNoScrollView()
{
    FormApp app;
    NWindow *window = app.window(1, QStringLiteral("main"));
    NForm *first = app.form(window, 2, QStringLiteral("one"));
    app.build(window);
    WMainWindow *main = FormApp::show(window);
    QVERIFY(main);
    // A QPointer becomes null when the scroll view is destroyed, where a raw pointer would dangle.
    const QPointer<WScrollView> old = first->scrollView();
    QVERIFY(old);

    NodePointer(first)->removeFromTree();
    // Checked without running the event loop: the scroll view must be gone when removeFromTree()
    // returns.
    QVERIFY(!old);
    QVERIFY(main->findChildren<WScrollView *>().isEmpty());

    // The next form of the window takes its place alone.
    NForm *second = app.form(window, 3, QStringLiteral("two"));
    // The window is already built, so only the new form goes through these steps, and it is shown
    // directly.
    second->updateHidden(false, true);
    second->buildView();
    second->show();
    QCOMPARE(main->findChildren<WScrollView *>(), QList<WScrollView *>{second->scrollView()});
}

void TestForm::tableIndex()
{
    FormApp app;
    NWindow *window = app.window(1, QStringLiteral("main"));
    NForm *form = app.form(window, 2, QStringLiteral("f"));
    // Adds an unbuilt table to the form. The name is set before setDefaultAttributes(), so it is
    // known when the defaults are applied.
    const auto table = [&](int id, const QString &name) {
        NodePointer node(createNode(app.view, NodePointer(form), id, u"Table"));
        node->setAttribute(attr::tabName, name);
        node->setDefaultAttributes();
        return node;
    };
    const NodePointer first = table(3, QStringLiteral("orders"));
    // A duplicate name does not replace the entry: "orders" still finds table 3.
    table(4, QStringLiteral("orders"));
    const NodePointer lines = table(5, QStringLiteral("lines"));
    QCOMPARE(form->findNodeByName(QStringLiteral("orders")), first);
    QCOMPARE(form->findNodeByName(QStringLiteral("lines")), lines);
    QVERIFY(!form->findNodeByName(QStringLiteral("none")));

    // A table that left the tree gives its name to the next one.
    NodePointer(first)->removeFromTree();
    // Table 4 is still in the tree under this name, yet it does not move up. The name stays free
    // until a new table claims it, as table 6 does next.
    QVERIFY(!form->findNodeByName(QStringLiteral("orders")));
    const NodePointer third = table(6, QStringLiteral("orders"));
    // The variable first still holds the removed node, so table 6 cannot have taken over its
    // address and the comparison is meaningful.
    QCOMPARE(form->findNodeByName(QStringLiteral("orders")), third);
}

// The test class is declared in a source file, so its moc code has to be included here, after the
// class. Real widgets need a QApplication, not just a core application.
MOX_ISOLATED_TEST_MAIN(TestForm, QApplication)
#include "tst_form.moc"

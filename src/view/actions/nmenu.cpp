/*
 * Presents one menu node in one of four ways, picked by its style: a dialog window of its own, a
 * popup menu, a ring menu drawn in the window's action frame, or a message box. createView makes
 * that choice and records it in m_Presentation, which later attribute changes and child insertions
 * consult. Popups and message boxes run nested event loops, so they are started from timers and
 * not from the build itself, and the code after each loop checks what is left of the node. Choices
 * reach the rest of the program through the action manager, the clicked choice or the ring frame,
 * while dismissals are sent as a close action of the window. tearDown undoes every presentation,
 * both when the node goes away and when a style change has it rebuilt.
 */
#include "view/actions/nmenu.h"

#include "common/logmessage.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "controller/controllerui.h"
#include "view/actions/actionframe.h"
#include "view/actions/actionmanager.h"
#include "view/actions/nidleaction.h"
#include "view/actions/nmenuaction.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wactionframe.h"
#include "view/widget/wbutton.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wmessagebox.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QTimerEvent>

namespace {

// Where a menu window without a main window of its own is centred: the
// screen of the UserInterface's second listed window, else of its first,
// else of the UserInterface.
QScreen *userInterfaceScreen(const View *view)
{
    auto *root = view ? dynamic_cast<NUserInterface *>(view->userInterfaceNode().get()) : nullptr;
    if (!root)
        return nullptr;
    const QList<NodePointer> &windows = root->windowList();
    // With an empty list value(0) gives a null pointer, where at(0) would be out of range; the
    // lookup then falls through to the root's own widget.
    const NodePointer listed = windows.size() > 1 ? windows.at(1) : windows.value(0);
    QWidget *widget = listed ? listed->widget() : nullptr;
    if (!widget)
        widget = root->widget();
    return widget ? widget->screen() : nullptr;
}

// Gives null without a view. Callers hand the result straight to TimerManager's static functions
// and do not test it themselves.
TimerManager *timersOf(const View *view)
{
    return view ? view->timerManager() : nullptr;
}

// These words are searched for inside the style, so a style may carry further words beside them. A
// style with none of them means a ring menu.
const QLatin1String dialogWord("dialog");
const QLatin1String popupWord("popup");
const QLatin1String winmsgWord("winmsg");

// Removes one newline at most: "a\n" becomes "a", but "a\n\n" keeps its first newline.
QString withoutTrailingNewline(QString text)
{
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// The match is exact and in upper case, so callers convert the name first. NoButton means that the
// choice cannot be shown in a message box.
QMessageBox::StandardButton buttonOfName(const QString &name)
{
    if (name == QLatin1String("OK"))
        return QMessageBox::Ok;
    if (name == QLatin1String("CANCEL"))
        return QMessageBox::Cancel;
    if (name == QLatin1String("YES"))
        return QMessageBox::Yes;
    if (name == QLatin1String("NO"))
        return QMessageBox::No;
    if (name == QLatin1String("ABORT"))
        return QMessageBox::Abort;
    if (name == QLatin1String("RETRY"))
        return QMessageBox::Retry;
    if (name == QLatin1String("IGNORE"))
        return QMessageBox::Ignore;
    return QMessageBox::NoButton;
}

// Turns the result of the box's exec() into the upper-case name of the choice to perform. Values
// outside the list, such as the -1 that tearDown passes to done(), give an empty string, which
// means that nothing is to be performed.
QString nameOfResult(int result)
{
    switch (result) {
    // 0 is also QDialog::Rejected, so a box that is rejected answers like its cancel button.
    case 0:
    case QMessageBox::Cancel:
        return QStringLiteral("CANCEL");
    case QMessageBox::Ok:
        return QStringLiteral("OK");
    case QMessageBox::Yes:
        return QStringLiteral("YES");
    case QMessageBox::No:
        return QStringLiteral("NO");
    case QMessageBox::Abort:
        return QStringLiteral("ABORT");
    case QMessageBox::Retry:
        return QStringLiteral("RETRY");
    case QMessageBox::Ignore:
        return QStringLiteral("IGNORE");
    // No button is ever made for this name, since buttonOfName does not know it; a choice named
    // CLOSE can still be found by it after the box has ended.
    case -2:
        return QStringLiteral("CLOSE");
    default:
        return QString();
    }
}

void logAccessibility(const QWidget *widget, int line)
{
    if (ConnectionHost *host = ConnectionHost::instance())
        host->writeLog(
            LogMessage(LogMessage::Accessibility, LogMessage::Lowest, QStringLiteral("-1"),
                       QStringLiteral(" nmenu.cpp:%1 - %2").arg(line).arg(widget->objectName()) +
                           QStringLiteral(" - accessibleName: ' '") +
                           QStringLiteral(" - accessibleDescription: ' '")));
}

// The caller passes its own line number, so the log entry points to the place where the widget is
// built. The parent owns the result.
QWidget *plainBlankWidget(QWidget *parent, const QString &name, int line)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(name);
    widget->setAccessibleName(QStringLiteral(" "));
    widget->setAccessibleDescription(QStringLiteral(" "));
    logAccessibility(widget, line);
    return widget;
}

} // namespace

NMenu::NMenu(View *view, const NodePointer &parent, int id)
    : AuiMenu(view, parent, id)
    , m_QaReady(aui::tag::MenuAction, QLatin1String("qa_menu_ready"))
{
    // Gives a new node a style from the start; createView turns "default" into a ring menu.
    setAttributeWithoutCheck(aui::attr::style, aui::val::default_, false);
}

NMenu::~NMenu()
{
    // The timers carry this node as their receiver, so none may outlive it, even if tearDown was
    // never run.
    TimerManager *timers = timersOf(view());
    TimerManager::stopTimer(timers, m_PopupTimer);
    TimerManager::stopTimer(timers, m_MessageTimer);
    TimerManager::stopTimer(timers, m_PopupHiddenTimer);
    m_QaReady.stop(view());
    TimerManager::stopTimer(timers, m_QaFlushTimer);
}

// An empty style counts as "default", so callers can search the result without a special case.
QString NMenu::effectiveStyle() const
{
    const QString &style = getStyle();
    return style.isEmpty() ? QStringLiteral("default") : style;
}

bool NMenu::usesActionPanel() const
{
    const QString style = effectiveStyle();
    return !style.contains(dialogWord) && !style.contains(popupWord) && !style.contains(winmsgWord);
}

// Null when the style has its own kind of window or when the enclosing window node is not an
// NWindow. Callers use that null to fall back to other widgets.
ActionFrame *NMenu::ringMenuFrame()
{
    if (!usesActionPanel())
        return nullptr;
    auto *host = dynamic_cast<NWindow *>(window().get());
    return host ? host->ringMenu() : nullptr;
}

QMainWindow *NMenu::menuWindow() const
{
    return m_MenuWindow.data();
}

WMessageBox *NMenu::messageBox() const
{
    return m_MessageBox.data();
}

// Asked again after nested event loops and before events are handled, because the node can be
// taken out of the tree while a popup or message box is running.
bool NMenu::isGone() const
{
    return flags().beingRemoved || flags().removed;
}

// Finds the widget over which the dialog or message box is opened. eventFilter also compares
// against it to decide when a waiting popup may start.
QWidget *NMenu::dialogParentWidget()
{
    View *own = view();
    const NodePointer &parent = parentNode();
    QWidget *parentWidget = parent ? parent->widget() : nullptr;
    // In an MDI container the parent can be embedded in another window. The user interface's
    // widget then serves as parent in its place.
    if (own && own->mdiMode() == View::MdiContainer && parentWidget && !parentWidget->isWindow()) {
        const NodePointer &root = own->userInterfaceNode();
        return root ? root->widget() : nullptr;
    }
    auto *host = dynamic_cast<NWindow *>(parent.get());
    return host ? host->popupParentWidget() : parentWidget;
}

// --- building ---

void NMenu::createView()
{
    // The order of the tests decides for styles with several words: one containing both "dialog"
    // and "popup" becomes a menu window. Only a style with "winmsg" and neither of the other two
    // reaches the last branch.
    const QString style = effectiveStyle();
    if (style.contains(dialogWord)) {
        m_Presentation = MenuWindow;
        buildMenuWindow();
    } else if (style.contains(popupWord)) {
        m_Presentation = PopupMenu;
        preparePopup();
    } else if (!style.contains(winmsgWord)) {
        m_Presentation = RingMenu;
        buildRingMenu();
    } else {
        m_Presentation = MessageWindow;
        // The box is not opened here, because its exec() would block the build. An inactive menu
        // starts nothing now; attributeChanged starts the same timer once the menu turns active.
        if (getActive()) {
            TimerManager *timers = timersOf(view());
            TimerManager::stopTimer(timers, m_MessageTimer);
            m_MessageTimer = TimerManager::startTimer(timers, this, 100, __FILE__, __LINE__);
        }
    }
    notifyText();
}

void NMenu::buildMenuWindow()
{
    View *own = view();
    const QString name = qaObjectName() + QLatin1String("_MenuWindow");
    // A top-level window of its own over its parent window.
    m_MenuWindow =
        WMainWindow::createWMainWindow(dialogParentWidget(), name, own,
                                       Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint,
                                       false);
    // The filter centres the window when it is shown or resized and turns its closing into a close
    // action.
    m_MenuWindow->installEventFilter(this);

    QWidget *central = plainBlankWidget(m_MenuWindow, name + QLatin1String("VBox"), __LINE__);
    auto *box = new QVBoxLayout(central);
    box->setContentsMargins(8, 8, 8, 8);
    m_MenuWindow->setCentralWidget(central);
    m_MenuWindow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto *top = new QWidget(central);
    top->setObjectName(name + QLatin1String("WidgetLayout"));
    auto *grid = new QGridLayout(top);
    m_ImageLabel = new QLabel(top);
    m_ImageLabel->setObjectName(name + QLatin1String("ImageLabel"));
    grid->addWidget(m_ImageLabel, 0, 0, Qt::AlignHCenter);
    m_CommentLabel = new QLabel(top);
    m_CommentLabel->setObjectName(name + QLatin1String("CommentLabel"));
    m_CommentLabel->setAlignment(Qt::AlignLeft);
    // The comment is stripped in the same way here and in attributeChanged, so a later change does
    // not alter the label's height by an empty last line.
    m_CommentLabel->setText(withoutTrailingNewline(getComment()));
    grid->addWidget(m_CommentLabel, 0, 1, Qt::AlignLeft);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 0, 2);
    box->addWidget(top);
    if (isSetImage() && own && own->pixMapFactory())
        own->pixMapFactory()->requestPixmap(NodePointer(this), getImage(), false, false);

    QWidget *row = plainBlankWidget(central, name + QLatin1String("ButtonLayoutWidget"), __LINE__);
    auto *buttons = new QHBoxLayout(row);
    // Two expanding spacers keep the buttons centred. insertChildWidget relies on the second one
    // being the last item of the row.
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    box->addWidget(row);
    // The button row, not the window, is the node's widget: insertChildWidget looks up the layout
    // through widget(). tearDown switches it to the whole window.
    setWidget(row);

    notifyActive();
    notifyText();
}

// Places a choice's button in the row of a menu window; the other presentations ignore the call.
// The laidOut flag keeps a button from being inserted twice. The index argument is not used, so
// buttons stand in the order of the calls.
void NMenu::insertChildWidget(const NodePointer &child, int)
{
    if (m_Presentation != MenuWindow || !child || child->flags().laidOut)
        return;
    QWidget *row = widget();
    auto *buttons = row ? qobject_cast<QBoxLayout *>(row->layout()) : nullptr;
    QWidget *button = child->widget();
    if (!buttons || !button)
        return;
    // Inserts before the closing spacer. With only the two spacers present the count is 2, so the
    // first button goes to index 1, the next to index 2, and so on.
    buttons->insertWidget(buttons->count() - 1, button);
    child->flags().laidOut = true;
}

// Keeps the buttons of a dialog as tall as the tallest one seen. While m_ButtonHeight is 0 a
// height is only recorded. With 24 recorded, a call with 30 raises every child's minimum to 30,
// and a later 28 changes nothing.
void NMenu::equalizeButtonHeights(int height)
{
    if (height > m_ButtonHeight && m_ButtonHeight > 0 && effectiveStyle().contains(dialogWord)) {
        for (const NodePointer &child : childNodes()) {
            if (QWidget *button = child->widget())
                button->setMinimumHeight(height);
        }
    }
    m_ButtonHeight = qMax(m_ButtonHeight, height);
}

// Works out where the popup opens and when. The mouse position is the default and stays in force
// if the style names another place whose widget or screen cannot be found.
void NMenu::preparePopup()
{
    View *own = view();
    m_PopupPos = QCursor::pos();
    const NodePointer host = window();
    QString where;
    if (host)
        host->styleAttribute(where, StyleAttribute::menuPopupPosition, nullptr);
    const NodePointer &parent = parentNode();
    QWidget *parentWidget = parent ? parent->widget() : nullptr;
    if (where == QLatin1String("field")) {
        if (auto *field = qobject_cast<QWidget *>(own ? own->previousField() : nullptr))
            m_PopupPos = field->mapToGlobal(field->rect().center());
    } else if (where == QLatin1String("center")) {
        QScreen *screen = parentWidget ? parentWidget->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            // QRect's right() and bottom() are one less than left plus width and top plus height,
            // hence the + 1. An area from 0 to 1919 gives 0 + 1920 / 2 = 960.
            m_PopupPos = QPoint(area.left() + (area.right() - area.left() + 1) / 2,
                                area.top() + (area.bottom() - area.top() + 1) / 2);
        }
    } else if (where == QLatin1String("center2")) {
        if (parentWidget)
            m_PopupPos = parentWidget->mapToGlobal(parentWidget->rect().center());
    }
    const bool hasForm = parent && !parent->childrenByTag(aui::tag::Form, false).isEmpty();
    TimerManager *timers = timersOf(own);
    // The popup can start as soon as the event loop runs if there is no parent widget to wait for,
    // if it is already visible, or if it is embedded and has no form. Otherwise eventFilter starts
    // the timer when the parent is shown.
    if (!parentWidget || parentWidget->isVisible() || (!hasForm && !parentWidget->isWindow())) {
        TimerManager::stopTimer(timers, m_PopupTimer);
        m_PopupTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
    } else {
        m_WatchedParent = parentWidget;
        parentWidget->installEventFilter(this);
    }
}

// Builds a QMenu from the choices that are not hidden and runs it in a nested loop. Called from
// timerEvent only, after the popup timer has been stopped.
void NMenu::runPopup()
{
    View *own = view();
    if (!own || isGone())
        return;
    // Holds the node for the whole call, since the nested loop may process its removal and the
    // code below still uses members.
    const NodePointer keep(this);
    const NodePointer &root = own->userInterfaceNode();
    QPointer<QMenu> menu = new QMenu(root ? root->widget() : nullptr);
    menu->setObjectName(qaObjectName() + QLatin1String("_popup"));
    m_PopupMenu = menu;
    menu->installEventFilter(this);
    for (const NodePointer &child : childNodes()) {
        auto *choice = dynamic_cast<NMenuAction *>(child.get());
        if (!choice || choice->getHidden() == 1)
            continue;
        QAction *entry =
            menu->addAction(choice->isSetText() ? choice->getText() : choice->getName());
        entry->setShortcut(QKeySequence());
        if (!choice->image().isNull())
            entry->setIcon(QIcon(choice->image()));
        // The action can be triggered when its choice has already gone, so the lambda holds a
        // guarded pointer and also checks the removed flag.
        const QPointer<NMenuAction> target(choice);
        connect(entry, &QAction::triggered, this, [target] {
            if (target && !target->flags().removed)
                target->clicked();
        });
        choice->setPopupAction(entry);
    }
    // Cleared before each run. When the hidden timer fires, timerEvent reads it to tell a choice
    // from a dismissal.
    m_ChoicePerformed = false;
    TimerManager *timers = timersOf(own);
    if (own->isEnded() || !root || root->flags().removed) {
        if (ConnectionHost *host = ConnectionHost::instance())
            host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"), "timerEvent",
                          __FILE__, __LINE__, -2);
    } else if (menu->isEmpty()) {
        // Nothing to choose from counts as a dismissal: the runtime must not
        // wait for a choice that cannot be made.
        TimerManager::stopTimer(timers, m_PopupHiddenTimer);
        m_PopupHiddenTimer = TimerManager::startTimer(timers, this, 100, __FILE__, __LINE__);
    } else if (own->execPopupMenu(menu, m_PopupPos)) {
        // The menu's hiding started this timer in eventFilter. A true result ends the matter, so
        // the timer must not go on to report a dismissal. The view is asked for again because it
        // may have changed during the loop.
        TimerManager::stopTimer(timersOf(view()), m_PopupHiddenTimer);
    }
    // A menu the node forgot while it ran is disposed of here, where its
    // loop is over.
    delete menu.data();
}

// The frame belongs to the window and is only borrowed: its panel becomes this node's widget.
// Without a frame the node stays without a widget.
void NMenu::buildRingMenu()
{
    if (ActionFrame *frame = ringMenuFrame())
        setWidget(frame->panelWidget());
    notifyActive();
}

// Tries the menu window first, then the ring menu's panel, and leaves any other presentation to
// the base class. A null state is passed on as -1.
void NMenu::applyFont(int *state)
{
    const int fontState = state ? *state : -1;
    if (QWidget *menuWindow = m_MenuWindow.data()) {
        applyStyleFont(menuWindow, fontState);
        return;
    }
    ActionFrame *frame = ringMenuFrame();
    if (QWidget *panel = frame ? frame->panelWidget() : nullptr) {
        applyStyleFont(panel, fontState);
        return;
    }
    AuiMenu::applyFont(state);
}

// Picks its target in the same order as applyFont, so that font and colours land on the same
// widget.
void NMenu::applyColors(const QColor &foreground, const QColor &background)
{
    QWidget *target = m_MenuWindow.data();
    if (!target) {
        ActionFrame *frame = ringMenuFrame();
        target = frame ? frame->panelWidget() : nullptr;
    }
    if (!target) {
        AuiMenu::applyColors(foreground, background);
        return;
    }
    setColors(target, foreground, background, QPalette::All);
}

void NMenu::startQaFlush()
{
    // The remote control's menu is where its notifications arrive.
    View *own = view();
    if (!own || own != qaRemoteView())
        return;
    // Stopping before starting merges several requests into one: only the last timer fires, and
    // timerEvent then emits the notification once.
    TimerManager *timers = timersOf(own);
    TimerManager::stopTimer(timers, m_QaFlushTimer);
    m_QaFlushTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
}

// Also called after a rebuild in attributeChanged, since tearDown stops both of the timers started
// here.
void NMenu::afterChildrenBuilt()
{
    View *own = view();
    if (!own)
        return;
    startQaFlush();
    m_QaReady.start(this);
}

// --- the message window ---

void NMenu::execMessageWindow()
{
    // Maps the choices to standard buttons, runs the box, and maps its result back to a choice by
    // name. An existing m_MessageBox stops a second box from being opened over the first while its
    // loop is running.
    View *own = view();
    if (!own || childNodes().isEmpty() || m_MessageBox)
        return;
    const NodePointer keep(this);
    QMessageBox::StandardButtons buttons;
    QList<int> ids;
    QList<int> kinds;
    QStringList names;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // The choice that is the current node becomes the default button. If the view has no current
    // node, the user interface node stands in, which matches no choice, so no default is set.
    const NodePointer current = own->currentNode() ? own->currentNode() : own->userInterfaceNode();
    const QString prefix = parentNode() ? parentNode()->qaObjectName() : QString();
    int taken = 0;
    for (const NodePointer &child : childNodes()) {
        auto *choice = dynamic_cast<NMenuAction *>(child.get());
        if (!choice || choice->getHidden() == 1)
            continue;
        // Only the first three visible choices are looked at; the fourth ends the loop. Choices
        // with an unknown or repeated name use up a place too: OK, FOO, CANCEL, NO gives the two
        // buttons OK and CANCEL.
        if (taken++ == 3)
            break;
        const QMessageBox::StandardButton kind = buttonOfName(choice->getName().toUpper());
        if (kind == QMessageBox::NoButton || buttons.testFlag(kind))
            continue;
        buttons |= kind;
        if (current == child)
            defaultButton = kind;
        // ids, kinds and names grow together, so one index describes the same button in all three.
        // The lookups in focusedChoice and messageButtonOf depend on this.
        ids.append(child->id());
        kinds.append(int(kind));
        names.append(
            QStringLiteral("%1_MessageWindow_MenuAction_%2").arg(prefix, choice->getName()));
    }
    const QString image = getImage().toUpper();
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (image == QLatin1String("INFORMATION"))
        icon = QMessageBox::Information;
    else if (image == QLatin1String("QUESTION"))
        icon = QMessageBox::Question;
    else if (image == QLatin1String("EXCLAMATION"))
        icon = QMessageBox::Warning;
    else if (image == QLatin1String("STOP"))
        icon = QMessageBox::Critical;

    // Each new box may redirect its initial focus once; see the FocusIn branch of eventFilter.
    m_FocusRedirected = false;
    auto *box = new WMessageBox(icon, getText(), getComment(), buttons, dialogParentWidget(),
                                Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint, own, false);
    m_MessageBox = box;
    setWidget(box);
    connect(box, &WMessageBox::messageBoxDestroyed, this, &NMenu::on_m_MessageBoxDestroyed);
    box->setObjectName(prefix + QLatin1String("_MessageWindow"));
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(defaultButton);
    // The box orders its buttons as the platform does: each is found by
    // its kind. In debug mode each is known by its choice, so that a debug
    // click finds the node.
    const ConnectionHost *host = ConnectionHost::instance();
    const bool debug = host && host->isDebugMode();
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        if (QAbstractButton *button = box->button(QMessageBox::StandardButton(kinds.at(i)))) {
            button->installEventFilter(this);
            button->setObjectName(names.at(i));
            if (debug)
                own->addQWidget(button, own->nodeById(ids.at(i)));
        }
    }
    // An image that is not one of the four known words is requested as a picture. The known words
    // already have their platform icon.
    if (icon == QMessageBox::NoIcon && !getImage().isEmpty() && own->pixMapFactory())
        own->pixMapFactory()->requestPixmap(keep, getImage(), false, false);
    box->setEscapeButton(static_cast<QAbstractButton *>(nullptr));
    // Must be set before exec(): focus events arrive while the box is running, and eventFilter
    // resolves buttons through these lists.
    m_ButtonIds = ids;
    m_ButtonKinds = kinds;
    m_ButtonCount = int(ids.size());

    const int result = box->exec();
    // The nested loop may have handled this node's removal, in which case tearDown has already
    // dealt with the box and nothing may be performed.
    if (isGone())
        return;
    m_ButtonIds.clear();
    m_ButtonKinds.clear();
    m_ButtonCount = 0;
    const QString name = nameOfResult(result);
    // Reached with an empty name when tearDown ended the box for a rebuild. The members already
    // belong to the new presentation then and are left alone.
    if (name.isEmpty())
        return;
    NodePointer chosen;
    for (const NodePointer &child : childNodes()) {
        if (child->tag() != aui::tag::MenuAction)
            continue;
        // In debug mode the view maps the buttons to the choices. Those links are cut before the
        // box and its buttons are deleted below.
        if (QWidget *w = child->widget()) {
            own->removeQWidget(w);
            child->setWidget(nullptr);
        }
        if (!chosen && child->getName().toUpper() == name)
            chosen = child;
    }
    delete m_MessageBox.data();
    m_MessageBox = nullptr;
    setWidget(nullptr);
    // Performed last, when the box is gone and the node's widget is cleared, because the action
    // may itself change or remove this menu.
    if (chosen)
        own->actionManager()->performAction(chosen, QString());
}

// Clears both references to the box, so that the node no longer offers a destroyed box as its
// widget.
void NMenu::on_m_MessageBoxDestroyed()
{
    m_MessageBox = nullptr;
    setWidget(nullptr);
}

void NMenu::showLater()
{
    if (m_MenuWindow)
        m_MenuWindow->show();
}

// Finds the choice behind the given button or behind the one that has the focus, whichever comes
// first in the list. The button's kind leads to its index, and the index to the node id.
NMenuAction *NMenu::focusedChoice(QObject *button)
{
    View *own = view();
    if (getStyle() != winmsgWord || !m_MessageBox || !own)
        return nullptr;
    for (int i = 0; i < m_ButtonCount && i < m_ButtonKinds.size(); ++i) {
        QAbstractButton *candidate =
            m_MessageBox->button(QMessageBox::StandardButton(m_ButtonKinds.at(i)));
        if (candidate && (candidate == button || candidate->hasFocus()))
            return dynamic_cast<NMenuAction *>(own->nodeById(m_ButtonIds.at(i)).get());
    }
    return nullptr;
}

// The reverse of focusedChoice: from the choice's id to its index, kind and button. Null for
// choices that got no button, such as hidden ones or those with an unknown name.
QPushButton *NMenu::messageButtonOf(const NodePointer &choice)
{
    if (!choice || !m_MessageBox)
        return nullptr;
    const int at = int(m_ButtonIds.indexOf(choice->id()));
    if (at < 0 || at >= m_ButtonKinds.size())
        return nullptr;
    return qobject_cast<QPushButton *>(
        m_MessageBox->button(QMessageBox::StandardButton(m_ButtonKinds.at(at))));
}

// --- the ring menu ---

void NMenu::attachRingMenuPanel(NWindow *host, ActionFrame *frame)
{
    // Concerns windows whose action panel and ring menu are docked in different areas; if both
    // share one area, nothing is done. The first call styles the panel, and later calls add
    // buttons that are still missing from it.
    ActionFrame *panel = host ? host->actionPanel() : nullptr;
    auto *main = host ? qobject_cast<QMainWindow *>(host->widget()) : nullptr;
    if (!panel || !frame || panel == frame || !main || !panel->dockWidget() ||
        !frame->dockWidget() ||
        main->dockWidgetArea(panel->dockWidget()) == main->dockWidgetArea(frame->dockWidget()))
        return;
    if (!m_PanelAttached) {
        const Qt::DockWidgetArea area = main->dockWidgetArea(panel->dockWidget());
        View *own = view();
        // A panel at the left or right side without a parent window takes its style and button
        // spacing from the user interface node. It is released again at once, so that node does
        // not stay its owner.
        if (!panel->parentWindow() &&
            (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) && own &&
            own->userInterfaceNode()) {
            const NodePointer root = own->userInterfaceNode();
            panel->applyStyle(root, QString());
            QString space;
            root->styleAttribute(space, StyleAttribute::actionPanelButtonSpace, nullptr);
            panel->setButtonSpacing(sizeKeywordToUnits(space));
            panel->release(root);
        }
    } else if (WActionFrameWidget *strip = panel->panelWidget()) {
        for (const NodePointer &child : childNodes()) {
            auto *choice = dynamic_cast<NMenuAction *>(child.get());
            auto *button = choice ? qobject_cast<WButton *>(choice->widget()) : nullptr;
            // A button that already has a panel is skipped, so repeated activation does not add it
            // twice.
            if (choice && choice->isInActionPanel() && button && !button->panel())
                strip->addAction(child);
        }
    }
    m_PanelAttached = true;
}

// Runs on each change of the active attribute. Only "1" counts as active; activation styles the
// frame for this menu, while the form scroll timer and the idle actions are handled in both
// directions.
void NMenu::activateRing(const QString &value)
{
    auto *host = dynamic_cast<NWindow *>(window().get());
    const bool active = value == QLatin1String("1");
    if (host)
        host->restartFormScrollTimer(active);
    ActionFrame *frame = host ? host->ringMenu() : nullptr;
    if (active && frame) {
        attachRingMenuPanel(host, frame);
        frame->applyStyle(NodePointer(this), getText());
        if (WActionFrameWidget *strip = frame->panelWidget()) {
            strip->setTextAlignment(frame->ringMenuTextAlignment());
            emit strip->textAlignmentChanged(frame->ringMenuTextAlignment());
        }
        QString space;
        // The spacing normally comes from the menu's own window. An MDI child inside a container
        // takes it from the window's parent node.
        NodePointer source(host);
        View *own = view();
        auto *root = own ? dynamic_cast<NUserInterface *>(own->userInterfaceNode().get()) : nullptr;
        if (root && host->isMdiChild() && root->getType() == QLatin1String("container") &&
            host->parentNode())
            source = host->parentNode();
        source->styleAttribute(space, StyleAttribute::ringMenuButtonSpace, nullptr);
        frame->setButtonSpacing(sizeKeywordToUnits(space));
        applyStyle();
    }
    // Timed idle actions run only while their menu is active, so they are restarted or stopped
    // with it.
    for (const NodePointer &idle : childrenByTag(aui::tag::IdleAction, true)) {
        auto *timerAction = dynamic_cast<NIdleAction *>(idle.get());
        if (!timerAction || !timerAction->getIsTimer())
            continue;
        if (active)
            timerAction->restartTimer(false);
        else
            timerAction->stopTimer();
    }
}

// --- attributes ---

void NMenu::attributeChanged(const char *name, const QString &value)
{
    // A changed style rebuilds the whole menu. Other changes go to the current presentation, and
    // one that is not built ignores them.
    View *own = view();
    if (name == aui::attr::style) {
        // A new presentation is built from scratch.
        const NodePointer keep(this);
        // The order matters: the old presentation is taken down first, and the new style is stored
        // before createView, which reads it to choose the presentation.
        tearDown(true);
        releaseView();
        storeAttribute(name, value);
        createView();
        afterChildrenBuilt();
        return;
    }
    if (name == aui::attr::active && value == QLatin1String("1"))
        startQaFlush();
    switch (m_Presentation) {
    case MenuWindow:
        if (!m_MenuWindow)
            return;
        if (name == aui::attr::text) {
            m_MenuWindow->setWindowTitle(value);
        } else if (name == aui::attr::comment) {
            if (m_CommentLabel)
                m_CommentLabel->setText(withoutTrailingNewline(value));
        } else if (name == aui::attr::active) {
            // Only "0" hides the window; any other value shows it.
            if (value == QLatin1String("0")) {
                m_MenuWindow->hide();
                if (own)
                    own->requestShowUserInterface();
            } else {
                m_MenuWindow->show();
            }
        }
        break;
    case RingMenu:
        if (name == aui::attr::text) {
            ActionFrame *frame = ringMenuFrame();
            // The frame is shared by the window's menus, so a menu may change the title only while
            // it is active and owns the frame.
            if (getActive() && frame && frame->owner().get() == this) {
                if (QDockWidget *dock = frame->dockWidget())
                    dock->setWindowTitle(value);
                if (WActionFrameWidget *strip = frame->panelWidget())
                    strip->setTitle(value);
            }
        } else if (name == aui::attr::active) {
            activateRing(value);
        }
        break;
    case MessageWindow:
        // A message window that turns active after its view was built shows
        // now: the runtime waits for its answer.
        if (name == aui::attr::active && value == QLatin1String("1") && !m_MessageBox &&
            flags().viewBuilt) {
            TimerManager *timers = timersOf(own);
            TimerManager::stopTimer(timers, m_MessageTimer);
            m_MessageTimer = TimerManager::startTimer(timers, this, 100, __FILE__, __LINE__);
        }
        break;
    default:
        break;
    }
}

// With apply set the pixmap becomes a background; otherwise it is the picture of the message box
// or, failing that, of the menu window's label, which is fixed to the pixmap's size.
bool NMenu::setPixmap(const QPixmap &pixmap, const QString &name, bool apply, Node::pixmapType type)
{
    if (apply) {
        if (m_MenuWindow)
            setBackgroundPixmap(m_MenuWindow, pixmap);
        if (QWidget *main = widget())
            setBackgroundPixmap(main, pixmap);
        return true;
    }
    if (m_MessageBox) {
        m_MessageBox->setIconPixmap(pixmap);
    } else if (m_ImageLabel) {
        m_ImageLabel->setPixmap(pixmap);
        m_ImageLabel->setFixedSize(pixmap.size());
    }
    return true;
}

// --- mnemonics and focus ---

QChar NMenu::mnemonicOf(const QString &label)
{
    // A mark inside the label wins over one at its start, and without a mark the first character
    // counts: "E&xit" gives x, "&File" gives F, "Save" gives S. A doubled && is not a mark, so
    // "A&&B" gives A.
    static const QRegularExpression inner(QStringLiteral("[^&]&[^&]"));
    static const QRegularExpression leading(QStringLiteral("^&[^&]"));
    if (label.isEmpty())
        return QChar();
    const QRegularExpressionMatch match = inner.match(label);
    if (match.hasMatch())
        return label.at(match.capturedStart() + 2);
    if (leading.match(label).hasMatch())
        return label.at(1);
    return label.at(0);
}

// Performs the choice if the key fits exactly one. If it fits several, only the focus moves to the
// next of them, so pressing the key again walks through them. Returns false if nothing fits,
// leaving the key to the caller.
bool NMenu::performByMnemonic(const QString &key)
{
    View *own = view();
    if (key.isEmpty() || !own)
        return false;
    const NodePointer keep(this);
    const QList<NodePointer> children = childNodes();
    const int count = int(children.size());
    int start = -1;
    for (int i = 0; i < count; ++i) {
        const QWidget *w = children.at(i)->widget();
        if (w && w->hasFocus()) {
            start = i;
            break;
        }
    }
    QList<NodePointer> matches;
    for (int j = 1; j <= count; ++j) {
        // Starts behind the focused child and comes to it last. With 4 children and the focus on
        // index 2 the order is 3, 0, 1, 2; without focus start is -1 and the order is 0, 1, 2, 3.
        const NodePointer &child = children.at(((start + j) % count + count) % count);
        auto *choice = dynamic_cast<NMenuAction *>(child.get());
        if (!choice || choice->isHidden() || !choice->widget())
            continue;
        const QString label = choice->isSetText() ? choice->getText() : choice->getName();
        if (label.isEmpty())
            continue;
        // A choice with a single letter or digit as its accelerator does not answer to another
        // key, even if its label would fit.
        const QString &accelerator = choice->getAcceleratorName();
        if (accelerator.size() == 1 && accelerator.at(0).isLetterOrNumber() &&
            accelerator.compare(key, Qt::CaseInsensitive) != 0)
            continue;
        if (key.size() == 1 && mnemonicOf(label).toUpper() == key.at(0).toUpper())
            matches.append(child);
    }
    if (matches.isEmpty())
        return false;
    if (matches.size() == 1) {
        own->actionManager()->performAction(matches.first(), QString());
    } else if (QWidget *button = matches.first()->widget(); button && button->isVisible()) {
        setWidgetFocus(button, Qt::ShortcutFocusReason, __FILE__, __LINE__);
    } else {
        matches.first()->takeFocus();
    }
    return true;
}

// Ring menus leave the step to their frame. In a dialog the search wraps round and skips children
// that are hidden or have no widget.
void NMenu::focusStep(const NodePointer &choice, bool forward)
{
    if (!effectiveStyle().contains(dialogWord)) {
        if (ActionFrame *frame = ringMenuFrame()) {
            if (forward)
                frame->selectNext(true);
            else
                frame->selectPrevious(true);
        }
        return;
    }
    const QList<NodePointer> children = childNodes();
    const int count = int(children.size());
    const int at = int(children.indexOf(choice));
    if (at < 0)
        return;
    for (int j = 1; j <= count; ++j) {
        // The added count keeps the index from going negative, as % keeps the sign in C++: from
        // index 0 of 3, one step back gives -1, then 2.
        const int index = ((at + (forward ? j : -j)) % count + count) % count;
        const NodePointer &child = children.at(index);
        if (child->getHidden() == 1 || !child->widget())
            continue;
        // Coming back to the starting choice means that no other can take the focus, so it stays
        // where it is.
        if (child != choice)
            setWidgetFocus(child->widget(), Qt::ShortcutFocusReason, __FILE__, __LINE__);
        return;
    }
}

void NMenu::focusPreviousChoice(const NodePointer &choice)
{
    focusStep(choice, false);
}

void NMenu::focusNextChoice(const NodePointer &choice)
{
    focusStep(choice, true);
}

// --- events and timers ---

bool NMenu::eventFilter(QObject *watched, QEvent *event)
{
    // Serves four kinds of watched objects: the menu window, the running popup, a parent not yet
    // shown, and the buttons of the message box.
    View *own = view();
    if (isGone() || !own)
        return AuiMenu::eventFilter(watched, event);
    const NodePointer keep(this);
    if (m_MenuWindow && watched == m_MenuWindow.data()) {
        if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) &&
            m_MenuWindow->isVisible()) {
            QWidget *parentWidget = parentNode() ? parentNode()->widget() : nullptr;
            auto *main = qobject_cast<WMainWindow *>(parentWidget);
            if (!main && parentWidget)
                main = qobject_cast<WMainWindow *>(parentWidget->window());
            QScreen *screen = main ? main->screen() : nullptr;
            if (main) {
                m_MenuWindow->setWindowIcon(main->windowIcon());
                if (auto *own = qobject_cast<WMainWindow *>(m_MenuWindow.data()))
                    own->setImageName(main->imageName());
            }
            if (!screen)
                screen = userInterfaceScreen(own);
            const QRect area = screen ? screen->availableGeometry() : QRect();
            // Centres the window in the usable area of the screen. A 400 by 200 window in an area
            // of 1920 by 1040 at 0, 0 moves to 760, 420. Without a valid area it stays where it
            // is.
            if (area.isValid())
                m_MenuWindow->move(area.left() + (area.width() - m_MenuWindow->width()) / 2,
                                   area.top() + (area.height() - m_MenuWindow->height()) / 2);
        } else if (event->type() == QEvent::Close) {
            // The window's close action answers for the menu.
            if (ControllerUI *queue = own->controllerUI())
                queue->sendCloseAction(window());
            // The window must not close by itself. It stays open until the queued close action has
            // been handled.
            event->ignore();
            return true;
        }
        return false;
    }
    if (m_PopupMenu && watched == m_PopupMenu.data()) {
        if (event->type() == QEvent::KeyPress) {
            ControllerUI *queue = own->controllerUI();
            return queue && queue->filterKeyPress(static_cast<QKeyEvent *>(event));
        }
        // Qt hides a menu before it reports the chosen entry. The delay of 100 lets that choice
        // arrive before timerEvent decides whether the popup was dismissed.
        if (event->type() == QEvent::Hide) {
            TimerManager *timers = timersOf(own);
            TimerManager::stopTimer(timers, m_PopupHiddenTimer);
            m_PopupHiddenTimer = TimerManager::startTimer(timers, this, 100, __FILE__, __LINE__);
        }
        return false;
    }
    if (m_WatchedParent && watched == m_WatchedParent.data()) {
        // The filter is removed at the first matching show, so showing the parent again later does
        // not open the popup a second time.
        if (event->type() == QEvent::Show && watched == dialogParentWidget()) {
            m_WatchedParent->removeEventFilter(this);
            m_WatchedParent = nullptr;
            TimerManager *timers = timersOf(own);
            TimerManager::stopTimer(timers, m_PopupTimer);
            m_PopupTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
        }
        return false;
    }
    if (m_MessageBox && event->type() == QEvent::MouseButtonPress &&
        qobject_cast<QAbstractButton *>(watched)) {
        const ConnectionHost *host = ConnectionHost::instance();
        const NodePointer choice = own->nodeOfWidget(watched);
        if (host && host->isDebugMode() && choice)
            return choice->handleDebugClick(static_cast<QWidget *>(watched),
                                            static_cast<QMouseEvent *>(event));
        return false;
    }
    if (m_MessageBox && qobject_cast<QAbstractButton *>(watched) &&
        event->type() == QEvent::FocusIn && !m_FocusRedirected) {
        // Set before the focus is moved, because setting it causes another FocusIn that comes
        // through this filter. It also lets the user move the focus freely afterwards.
        m_FocusRedirected = true;
        const NodePointer &current = own->currentNode();
        NMenuAction *focused = focusedChoice(watched);
        if (current && current.get() != focused) {
            if (QPushButton *button = messageButtonOf(current)) {
                setWidgetFocus(button, Qt::ShortcutFocusReason, __FILE__, __LINE__);
                return true;
            }
        }
    }
    return false;
}

void NMenu::timerEvent(QTimerEvent *event)
{
    // Each branch stops its timer before doing the work, which makes the timers one-shot. This
    // matters most for the popup and the message box, whose nested loops could otherwise deliver
    // the same timer again.
    TimerManager *timers = timersOf(view());
    const int id = event->timerId();
    const NodePointer keep(this);
    if (id != 0 && id == m_PopupTimer) {
        TimerManager::stopTimer(timers, m_PopupTimer);
        runPopup();
    } else if (id != 0 && id == m_MessageTimer) {
        TimerManager::stopTimer(timers, m_MessageTimer);
        execMessageWindow();
    } else if (id != 0 && id == m_PopupHiddenTimer) {
        TimerManager::stopTimer(timers, m_PopupHiddenTimer);
        View *own = view();
        const NodePointer trigger = own ? own->actionManager()->lastTrigger() : NodePointer();
        // A choice counts as made if it was recorded during the run or if the last triggered
        // action belongs to this menu. Otherwise the popup was dismissed, and an active menu
        // answers with the window's close action.
        const bool chosen = m_ChoicePerformed || (trigger && trigger->parentNode().get() == this);
        if (own && getActive() && !chosen && !isGone())
            if (ControllerUI *queue = own->controllerUI())
                queue->sendCloseAction(window());
    } else if (id != 0 && id == m_QaFlushTimer) {
        TimerManager::stopTimer(timers, m_QaFlushTimer);
        if (View *own = view())
            emit own->qaFlushNotifications();
    } else if (!m_QaReady.timerFired(this, id)) {
        AuiMenu::timerEvent(event);
    }
}

// --- leaving ---

void NMenu::tearDown(bool forRebuild)
{
    // Returns the node to the unbuilt state from any presentation, so each part checks for itself
    // whether there is something to release. With forRebuild set the ring frame is emptied too,
    // ready to be filled again.
    View *own = view();
    TimerManager *timers = timersOf(own);
    TimerManager::stopTimer(timers, m_PopupTimer);
    TimerManager::stopTimer(timers, m_MessageTimer);
    TimerManager::stopTimer(timers, m_PopupHiddenTimer);
    m_QaReady.stop(own);
    TimerManager::stopTimer(timers, m_QaFlushTimer);
    if (m_WatchedParent) {
        m_WatchedParent->removeEventFilter(this);
        m_WatchedParent = nullptr;
    }
    if (QMenu *menu = m_PopupMenu.data()) {
        // Ends its run; runPopup disposes of it once the run is over.
        menu->removeEventFilter(this);
        menu->close();
        m_PopupMenu = nullptr;
    }
    if (WMessageBox *box = m_MessageBox.data()) {
        // Disconnected first, since the box may be destroyed after a new presentation has set its
        // own widget, which the slot would clear.
        disconnect(box, &WMessageBox::messageBoxDestroyed, this, &NMenu::on_m_MessageBoxDestroyed);
        box->setDetached(true);
        box->hide();
        // Taken from its parent so that the parent's deletion does not destroy the box while its
        // exec() is still on the stack.
        box->setParent(nullptr, box->windowFlags());
        // Ends the nested loop with a result that nameOfResult does not know, so execMessageWindow
        // performs nothing.
        box->done(-1);
        m_MessageBox = nullptr;
        setWidget(nullptr);
    }
    ActionFrame *frame = ringMenuFrame();
    // ringMenuFrame gives null when the style does not call for the action panel. The window is
    // then asked directly, so that a frame still owned by this menu is let go.
    if (!frame) {
        auto *host = dynamic_cast<NWindow *>(window().get());
        frame = host ? host->ringMenu() : nullptr;
    }
    // Another menu of the window may have taken over the frame in the meantime; its entries must
    // not be touched.
    if (frame && frame->owner().get() == this) {
        if (forRebuild)
            frame->clearActions();
        frame->dropOwner();
    }
    if (m_MenuWindow) {
        setWidget(m_MenuWindow);
    } else if (QWidget *main = widget()) {
        if (own)
            own->removeQWidget(main);
        setWidget(nullptr);
    }
    m_ImageLabel = nullptr;
    m_CommentLabel = nullptr;
    m_PanelAttached = false;
    m_Presentation = NotBuilt;
    const NodePointer host = window();
    // The user interface is shown again without this menu, unless the window itself is going away.
    if (own && !(host && (host->flags().beingRemoved || host->flags().removed)))
        own->requestShowUserInterface();
}

// The presentation is taken down while the node can still reach its view and window, before the
// base class does its own part.
void NMenu::removing()
{
    tearDown(false);
    AuiMenu::removing();
}

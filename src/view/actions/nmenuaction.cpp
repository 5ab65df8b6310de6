/*
 * Gives one choice of a menu its button, in a small menu window or in a ring menu panel, or hands
 * its picture to a pop-up entry, and carries a press through to ActionNode::perform().
 * createView() registers the choice with the action manager, createActionView() builds the button,
 * and releaseActionView() and removing() take it out of the panel again. Clicks arrive at
 * clicked(), while keys, focus and mouse events pass through eventFilter(). The owning NMenu
 * decides the style and finds the ring panel, so without such a parent much of the work is
 * skipped. The panel's current item is shared by its choices and decides which comment is shown
 * and who gets the focus back.
 */
#include "view/actions/nmenuaction.h"

#include "common/pixmaputils.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "controller/controllerui.h"
#include "view/actions/acceleratornames.h"
#include "view/actions/actionframe.h"
#include "view/actions/actionmanager.h"
#include "view/actions/localactionmanager.h"
#include "view/actions/nmenu.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wactionframe.h"
#include "view/widget/wbutton.h"
#include "view/widget/wmdisubwindow.h"
#include "view/widget/wtabbedmdi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSvgRenderer>
#include <QTimerEvent>

namespace {

// A null view gives a null manager, which the callers pass straight on to the static TimerManager
// functions.
TimerManager *timersOf(const View *view)
{
    return view ? view->timerManager() : nullptr;
}

// Mostly looked for inside the style with contains(), so a style holding further words still
// matches. hasComment() and the Show event compare the whole style instead.
const QLatin1String dialogWord("dialog");
const QLatin1String popupWord("popup");
const QLatin1String winmsgWord("winmsg");

// Through the button's own switch, which hands the focus back to a ring
// menu's current choice once it is enabled again.
void enableButton(QWidget *button, bool enabled)
{
    if (auto *push = qobject_cast<WPushButton *>(button))
        push->enabledChange(enabled);
    else
        button->setEnabled(enabled);
}

} // namespace

NMenuAction::NMenuAction(View *view, const NodePointer &parent, int id)
    : AuiMenuAction(view, parent, id)
{}

NMenuAction::~NMenuAction()
{
    // removing() stops this timer too; here it covers a node destroyed with the timer still
    // pending.
    TimerManager::stopTimer(timersOf(view()), m_EnableTimer);
}

NMenu *NMenuAction::menu() const
{
    // Null both without a parent and with a parent of another type, so callers test the result.
    return dynamic_cast<NMenu *>(parentNode().get());
}

QString NMenuAction::menuStyle() const
{
    const NMenu *owner = menu();
    return owner ? owner->effectiveStyle() : QStringLiteral("default");
}

// A choice that createActionView() moved to the window's action panel answers with that panel, any
// other with its menu's ring frame. The result is null when the menu does not show as a ring menu,
// and callers use that to tell the two cases apart.
ActionFrame *NMenuAction::actionPanel()
{
    if (m_InActionPanel) {
        auto *host = dynamic_cast<NWindow *>(window().get());
        return host ? host->actionPanel() : nullptr;
    }
    NMenu *owner = menu();
    return owner ? owner->ringMenuFrame() : nullptr;
}

// Marks the first character as the mnemonic unless the label has an "&" already or the key is
// taken. "Open" looks up the canonical form of "alt-O" in this window and becomes "&Open" when the
// key is free; "Save &as" comes back unchanged.
QString NMenuAction::withMnemonic(const QString &label)
{
    if (label.isEmpty() || label.contains(QLatin1Char('&')))
        return label;
    View *owner = view();
    if (owner) {
        const QString key = canonicalAcceleratorName(QStringLiteral("alt-") + label.at(0));
        const ActionNodePointer other =
            owner->actionManager()->findActionByAccelerator(key, window());
        // Only another action that can be performed blocks the key. This choice's own entry, or
        // one that is not performable, does not.
        if (other && other.get() != this && other->isPerformable())
            return label;
    }
    return QLatin1Char('&') + label;
}

// --- registration and the button ---

void NMenuAction::createView()
{
    const QString style = menuStyle();
    if (style.contains(popupWord)) {
        m_PopupEntry = true;
        notifyImage();
    } else if (style.contains(dialogWord) || style.contains(winmsgWord)) {
        // The action manager then always asks for a button.
        setAttributeWithoutCheck(aui::attr::defaultView, QStringLiteral("yes"), true);
    }
    // A choice that will get no button asks for its image now, because createActionView() asks
    // only after it has built one.
    if (widget() || getDefaultView() == QLatin1String("no") || !actionPanel())
        notifyImage();
    // Comes after the default view is set, since the action manager goes by that value when it
    // decides on a button. attributeChanged() looks for the button as soon as createView()
    // returns.
    if (View *owner = view())
        owner->actionManager()->registerAction(ActionNodePointer(this));
}

void NMenuAction::createActionView()
{
    // Builds the button in the menu window or the ring panel's strip. Pop-up and message box
    // styles fall through to the early return, as do hidden choices and those that already have a
    // widget, so a repeated call does not make a second button.
    NMenu *owner = menu();
    View *own = view();
    if (!owner || !own)
        return;
    const QString style = owner->effectiveStyle();
    const bool ring = owner->usesActionPanel();
    ActionFrame *frame = owner->ringMenuFrame();
    ActionFrame *panel = frame;
    auto *host = dynamic_cast<NWindow *>(window().get());
    // A hot key choice goes to the window's action panel only when that panel is docked in another
    // area than the ring menu. With the ring menu at the bottom and the action panel on the right,
    // the button goes to the right; with both on the right, it stays in the ring menu.
    if (getIsHotKey() != 0 && frame && ring && host) {
        ActionFrame *dialogPanel = host->actionPanel();
        auto *main = qobject_cast<QMainWindow *>(host->widget());
        if (dialogPanel && dialogPanel != frame && main && dialogPanel->dockWidget() &&
            frame->dockWidget() &&
            main->dockWidgetArea(dialogPanel->dockWidget()) !=
                main->dockWidgetArea(frame->dockWidget())) {
            // From here on actionPanel() returns the window's action panel, and takeFocus() and
            // clicked() leave the ring menu's current item alone for this choice.
            m_InActionPanel = true;
            panel = dialogPanel;
        }
    }
    const bool menuWindow = style.contains(dialogWord);
    if (getHidden() == 1 || widget() || !(menuWindow || (ring && panel)))
        return;
    WActionFrameWidget *strip = menuWindow ? nullptr : panel->panelWidget();
    if (!menuWindow && !strip)
        return;

    // Stays empty when the strip shows pictures only; attributeChanged() applies the same test
    // when the text changes later.
    QString label;
    if (menuWindow || strip->textsShown())
        label = withMnemonic(isSetText() ? getText() : getName());
    const QString size =
        menuWindow || !host ? QString() : host->style(StyleAttribute::ringMenuButtonSize);
    QWidget *parent = menuWindow ? owner->widget() : strip;
    auto *button = new WButton(label, parent, qaObjectName(), own, NodePointer(this), size,
                               menuWindow ? Qt::AlignJustify : strip->textAlignment());
    // Must precede the image and comment notices below, because attributeChanged() and setPixmap()
    // find the button through widget().
    setWidget(button);
    const QPointer<NMenuAction> self(this);
    QObject::connect(button, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->clicked();
    });
    notifyImage();
    notifyComment();
    own->addQWidget(button, NodePointer(this));
    applyStyle();

    if (strip) {
        QObject::connect(strip, &WActionFrameWidget::textAlignmentChanged, button,
                         &WPushButton::setTextAlignment);
        strip->addAction(NodePointer(this));
        // Keeps clicks and the Tab key from moving the focus to a ring button. A direct call to
        // setWidgetFocus() can still put it there.
        button->setFocusPolicy(Qt::NoFocus);
    } else {
        owner->insertChildWidget(NodePointer(this));
        // The button's own height is its lower limit, and the menu is told of it to bring its
        // buttons to one height. The fixed size policy then keeps the layout from stretching them.
        button->setMinimumHeight(button->sizeHint().height());
        owner->equalizeButtonHeights(button->sizeHint().height());
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->show();
    }
    button->enabledChange(getActive());
    // Kept in step with the button, because timerEvent() applies this value and not the attribute.
    m_EnabledValue = getActive();
    // Installed last, so events sent while the button is set up and first shown do not reach
    // eventFilter().
    button->installEventFilter(this);
    owner->childCreated(NodePointer(this));
}

// Takes the button away while the node itself stays registered. The strip and the panel's current
// item let go of the choice before the widget is deleted, so the panel is not left pointing at a
// choice whose button is gone.
void NMenuAction::releaseActionView()
{
    if (!widget())
        return;
    NMenu *owner = menu();
    if (owner && owner->usesActionPanel()) {
        if (ActionFrame *panel = actionPanel()) {
            if (WActionFrameWidget *strip = panel->panelWidget())
                strip->removeAction(NodePointer(this));
            if (panel->current().get() == this)
                panel->clearCurrent();
        }
    }
    if (View *own = view())
        own->removeQWidget(widget());
    deleteWidget();
}

void NMenuAction::removing()
{
    TimerManager::stopTimer(timersOf(view()), m_EnableTimer);
    // Unlike releaseActionView(), this also ends the registration, so accelerators no longer lead
    // to the choice.
    if (View *own = view())
        own->actionManager()->removeAction(ActionNodePointer(this));
    // The panel is found through the parent and window nodes, so this clean-up runs before the
    // base class does its own.
    if (ActionFrame *panel = actionPanel()) {
        if (WActionFrameWidget *strip = panel->panelWidget())
            strip->removeAction(NodePointer(this));
        if (panel->current().get() == this)
            panel->clearCurrent();
    }
    AuiMenuAction::removing();
}

// --- attributes ---

void NMenuAction::attributeChanged(const char *name, const QString &value)
{
    View *own = view();
    auto *button = qobject_cast<WButton *>(widget());
    if (name == aui::attr::text) {
        if (!button) {
            // Empty text is no reason to build a button. Other text runs createView() again, and
            // the change ends here if no button comes of it.
            if (value.isEmpty())
                return;
            createView();
            button = qobject_cast<WButton *>(widget());
            if (!button)
                return;
        }
        ActionFrame *panel = actionPanel();
        const bool shown = !panel || !panel->panelWidget() || !menu() ||
                           !menu()->usesActionPanel() || panel->panelWidget()->textsShown();
        button->setText(shown ? withMnemonic(value) : QString());
        applyComment(AuiMenuAction::getComment());
    } else if (name == aui::attr::name) {
        // The entry is removed while the node still carries the old name and added again once the
        // new one is stored; in another order the action manager would see the wrong name in one
        // of the two calls.
        if (own)
            own->actionManager()->removeAction(ActionNodePointer(this));
        storeAttribute(name, value);
        if (own)
            own->actionManager()->registerAction(ActionNodePointer(this));
    } else if (name == aui::attr::comment) {
        applyComment(value);
    } else if (name == aui::attr::image) {
        // The button shows the "..." placeholder while the image travels,
        // also when the request joins one made before the button existed.
        flags().imagePending = true;
        if (button)
            setButtonImage(PixMapFactory::dotDotDotPixmap(), QStringLiteral("dot-dot-dot"),
                           PIXMAPTYPETEMPORARY);
        if (own && own->pixMapFactory())
            own->pixMapFactory()->requestPixmap(NodePointer(this), value, true, false);
    } else if (name == aui::attr::hidden) {
        AuiMenuAction::attributeChanged(name, value);
    } else if (name == aui::attr::defaultView) {
        if (ActionFrame *panel = actionPanel())
            panel->clearActions();
    } else if (name == aui::attr::active) {
        if (!button)
            return;
        // Only "1" counts as active. Enabling, or disabling a button without the focus, takes
        // effect at once.
        m_EnabledValue = value == QLatin1String("1");
        if (m_EnabledValue || !button->hasFocus()) {
            enableButton(button, m_EnabledValue);
        } else {
            // The focus leaves the button before it is disabled.
            TimerManager *timers = timersOf(own);
            TimerManager::stopTimer(timers, m_EnableTimer);
            // Qt passes the focus of a widget being disabled on to the next one, so the window
            // takes it first and timerEvent() disables the button on the next turn of the event
            // loop. If "1" arrives in between, m_EnabledValue is true again and the late timer
            // enables the button rather than disabling it.
            m_EnableTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
            setWidgetFocus(button->window(), Qt::ShortcutFocusReason, __FILE__, __LINE__);
        }
    } else if (name == aui::attr::acceleratorName || name == aui::attr::acceleratorName2 ||
               name == aui::attr::acceleratorName3 || name == aui::attr::acceleratorName4) {
        const int slot = name == aui::attr::acceleratorName    ? 1
                         : name == aui::attr::acceleratorName2 ? 2
                         : name == aui::attr::acceleratorName3 ? 3
                                                               : 4;
        if (own)
            own->actionManager()->changeAccelerator(ActionNodePointer(this), value, slot);
    }
}

bool NMenuAction::setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                            Node::pixmapType type)
{
    if (apply) {
        // The name is recorded even when images are withheld. A null pixmap is stored too, but the
        // button keeps the picture it has.
        storeImageName(name, type);
        if (imagesWithheld())
            return true;
        setImageOnly(pixmap);
        if (widget() && !pixmap.isNull())
            applyPixmap(pixmap);
        return true;
    }
    AuiMenuAction::setPixmap(pixmap, name, apply, type);
    // The pop-up entry is a QAction and not this node's widget, so its icon is set separately.
    if (m_PopupAction && !imagesWithheld())
        m_PopupAction->setIcon(QIcon(pixmap));
    return true;
}

// Draws an SVG image for a pop-up entry; without an entry the base class handles it. A null
// renderer or withheld images still leave the name recorded.
void NMenuAction::setImage(QSvgRenderer *renderer, const QString &imageName, int pixmapType)
{
    QAction *entry = m_PopupAction.data();
    if (!entry) {
        AuiMenuAction::setImage(renderer, imageName, pixmapType);
        return;
    }
    storeImageName(imageName, pixmapType);
    if (!renderer || imagesWithheld())
        return;
    // Square at the height of a button in the menu's font.
    NMenu *owner = menu();
    QMenu *shown = owner ? owner->popupMenu() : nullptr;
    // Stands in for the pop-up while that does not exist yet, so the height still comes from a
    // menu's font.
    QMenu probe;
    const int height = buttonHeightHint(shown ? static_cast<QWidget *>(shown) : &probe);
    const QPixmap pixmap = svgToPixmap(renderer, height, height, true, true);
    setImageOnly(pixmap);
    entry->setIcon(QIcon(pixmap));
}

void NMenuAction::show()
{
    auto *button = qobject_cast<WButton *>(widget());
    ActionFrame *panel = actionPanel();
    // A button inside the strip is shown directly and the flag records that this was done. A
    // button elsewhere, or no button, goes the base class's way.
    if (button && panel && panel->panelWidget() && button->panel() == panel->panelWidget()) {
        flags().visibilityApplied = true;
        button->show();
        return;
    }
    AuiMenuAction::show();
}

void NMenuAction::hide()
{
    auto *button = qobject_cast<WButton *>(widget());
    ActionFrame *panel = actionPanel();
    // Same split as in show(): only a button that sits in this panel's strip is hidden directly.
    if (button && panel && panel->panelWidget() && button->panel() == panel->panelWidget()) {
        flags().visibilityApplied = true;
        button->hide();
        return;
    }
    AuiMenuAction::hide();
}

// --- performing ---

void NMenuAction::makeCurrentInPanel()
{
    ActionFrame *panel = actionPanel();
    WActionFrameWidget *strip = panel ? panel->panelWidget() : nullptr;
    if (!strip)
        return;
    // The node becomes current even when the strip does not hold it; the strip's index is then
    // reset to -1. When its button is in the strip but not available, the index stays where it
    // was.
    panel->setCurrent(NodePointer(this));
    const int index = strip->indexOf(NodePointer(this));
    if (index < 0)
        strip->setCurrentIndex(-1);
    else if (WActionFrameWidget::isActionButtonAvailable(NodePointer(this)))
        strip->setCurrentIndex(index);
}

// A click does not focus a ring button, so no FocusIn event makes the choice current and it is
// done here. A choice placed in the window's action panel leaves the ring menu's current item as
// it is.
void NMenuAction::clicked()
{
    NMenu *owner = menu();
    if (actionPanel() && owner && owner->usesActionPanel() && !m_InActionPanel)
        makeCurrentInPanel();
    perform();
}

bool NMenuAction::perform()
{
    View *own = view();
    NMenu *owner = menu();
    if (!own || !owner)
        return false;
    const NodePointer keep(this);
    own->actionManager()->setLastTrigger(keep);
    // Noted before ActionNode::perform(), so whatever that sets off already finds the menu marked
    // as answered.
    owner->noteChoicePerformed();
    auto *root = dynamic_cast<NUserInterface *>(own->userInterfaceNode().get());
    const NodePointer front = root ? root->currentWindowNode() : NodePointer();
    auto *frontWindow = dynamic_cast<NWindow *>(front.get());
    // The ring menu of the window in front, which need not be the window this menu belongs to. A
    // window already removed counts as having none.
    ActionFrame *frame = frontWindow && !front->flags().removed ? frontWindow->ringMenu() : nullptr;
    if (frame && owner->usesActionPanel()) {
        own->showCommandComment(keep, AuiMenuAction::getComment());
        // The runtime learns which choice the help is about.
        if (identifierName() == QLatin1String("help") && frame->current() && own->controllerUI())
            own->controllerUI()->addConfigureEvent(own->userInterfaceNode(), aui::attr::focus,
                                                   QString::number(frame->current()->id()));
    }
    return ActionNode::perform();
}

// --- comments ---

const QString &NMenuAction::getComment() const
{
    // The result is a reference, so the empty answer needs a string that outlives the call.
    static const QString none;
    auto *self = const_cast<NMenuAction *>(this);
    // Returns the comment of the panel's current choice, not of this one: while A is current,
    // asking B gives A's comment. Code that needs this choice's own text calls
    // AuiMenuAction::getComment() instead.
    ActionFrame *panel = self->actionPanel();
    const NodePointer current = panel ? panel->current() : NodePointer();
    if (!current || current->tag() != aui::tag::MenuAction)
        return none;
    if (current.get() == this)
        return AuiMenuAction::getComment();
    return current->getComment();
}

bool NMenuAction::isSetComment() const
{
    // Answers for the panel's current item, as getComment() does, but also accepts an Action
    // there. Without a current item the answer is false.
    auto *self = const_cast<NMenuAction *>(this);
    ActionFrame *panel = self->actionPanel();
    const NodePointer current = panel ? panel->current() : NodePointer();
    if (!current || (current->tag() != aui::tag::MenuAction && current->tag() != aui::tag::Action))
        return false;
    if (current.get() == this)
        return AuiMenuAction::isSetComment();
    return current->isSetComment();
}

bool NMenuAction::hasComment() const
{
    // Tells whether the window's ring menu has a current item that could supply a comment. The
    // comment itself is not looked at, so the answer can be true while the text is empty.
    NMenu *owner = menu();
    if (!owner || owner->effectiveStyle() == dialogWord)
        return false;
    auto *host = dynamic_cast<NWindow *>(owner->window().get());
    ActionFrame *frame = host ? host->ringMenu() : nullptr;
    const NodePointer current = frame ? frame->current() : NodePointer();
    return current &&
           (current->tag() == aui::tag::MenuAction || current->tag() == aui::tag::Action);
}

// --- focus ---

void NMenuAction::takeFocus()
{
    View *own = view();
    NMenu *owner = menu();
    // A choice in the window's action panel does not take part in the ring menu's focus, so
    // nothing changes for it.
    if (!own || !owner || m_InActionPanel)
        return;
    own->localActionManager()->setFocusNode(NodePointer(this));
    const QString style = owner->effectiveStyle();
    ActionFrame *panel = actionPanel();
    QWidget *button = widget();
    if (style.contains(dialogWord) || style.contains(winmsgWord)) {
        if (QWidget *main = owner->widget())
            raiseAndActivate(main, main->window());
        // Only the view's current node may take the focus, and only once its button is visible.
        // For a button still hidden, the Show event in eventFilter() makes up for it.
        if (button && button->isVisible() && own->currentNode().get() == this &&
            !button->hasFocus())
            setWidgetFocus(button, Qt::ShortcutFocusReason, __FILE__, __LINE__);
    } else if (!panel || own->isClosed()) {
        // With no panel to hold the choice, or with the view closed, the focus goes to the
        // surrounding window instead.
        const NodePointer host = window();
        QWidget *hostWidget = host ? host->widget() : nullptr;
        if (own->mdiMode() == View::MdiContainer && hostWidget)
            setWidgetFocus(hostWidget->window(), Qt::ShortcutFocusReason, __FILE__, __LINE__);
        else if (host)
            host->takeFocus();
    } else {
        panel->setCurrentAction(NodePointer(this));
        WActionFrameWidget *strip = panel->panelWidget();
        // When the choice has no button and the panel ended up with no current item, the first
        // active entry of the strip is taken, so the keyboard still has a place to start.
        if (!panel->current() && !button && strip) {
            const int index = strip->nextActiveIndex(0);
            if (index >= 0)
                panel->setCurrentAction(strip->actionAt(index));
        }
    }
    // The container's front window comes to the front with its choices.
    auto *ui = dynamic_cast<NUserInterface *>(own->userInterfaceNode().get());
    if (own->mdiMode() == View::MdiContainer && !own->isClosed() && ui && !ui->isBringingFront()) {
        const NodePointer front = ui->currentWindowNode();
        QWidget *frontWidget = front && !front->flags().removed ? front->widget() : nullptr;
        if (frontWidget) {
            // While this is set, a nested takeFocus() skips the whole block, so activating the
            // window cannot send the code round in a loop.
            ui->setBringingFront(true);
            if (auto *tabs = qobject_cast<WTabbedMdi *>(ui->tabWidget()))
                tabs->showWindow(frontWidget);
            else if (auto *sub = qobject_cast<QMdiSubWindow *>(frontWidget->parentWidget()))
                activateMdiSubWindow(sub);
            ui->setBringingFront(false);
        }
    }
    own->setFocusTaken(true);
}

void NMenuAction::restoreFocus()
{
    NMenu *owner = menu();
    if (!owner)
        return;
    const QString style = owner->effectiveStyle();
    QWidget *button = widget();
    // The ring frame restores the focus itself, so it may land on another choice than this one. A
    // menu window focuses this choice's button, and the remaining styles only raise the menu's own
    // widget.
    if (style.contains(QLatin1String("default"))) {
        if (ActionFrame *frame = owner->ringMenuFrame())
            frame->restoreFocus();
    } else if (style.contains(dialogWord) && button) {
        raiseAndActivate(button->window(), button->window());
        setWidgetFocus(button, Qt::ShortcutFocusReason, __FILE__, __LINE__);
    } else if (QWidget *main = owner->widget()) {
        raiseAndActivate(main, main->window());
    }
}

void NMenuAction::onButtonEnabledChange(QWidget *button)
{
    View *own = view();
    auto *root = own ? dynamic_cast<NUserInterface *>(own->userInterfaceNode().get()) : nullptr;
    auto *front = root ? dynamic_cast<NWindow *>(root->currentWindowNode().get()) : nullptr;
    ActionFrame *frame = front ? front->ringMenu() : nullptr;
    // A disabled button loses the focus, so the current choice of the front window's ring menu
    // gets it back once enabled. Buttons that are not current are left alone, or enabling several
    // would make the focus jump between them.
    if (button && frame && frame->current().get() == this && button->isEnabled())
        setWidgetFocus(button, Qt::ShortcutFocusReason, __FILE__, __LINE__);
}

// --- button events ---

bool NMenuAction::handleButtonKey(QKeyEvent *event)
{
    View *own = view();
    NMenu *owner = menu();
    QWidget *button = widget();
    if (!own || !owner || !button)
        return false;
    // A key the controller UI takes is not handled a second time here. Only the panel's current
    // item moves, to the action that owns the key, provided it has a widget.
    if (ControllerUI *queue = own->controllerUI(); queue && queue->filterKeyPress(event)) {
        const ActionNodePointer found =
            own->actionManager()->findActionByAccelerator(ControllerUI::keyName(event), window());
        if (found && found->widget())
            if (ActionFrame *panel = actionPanel())
                panel->setCurrentAction(NodePointer(found));
        return true;
    }
    // Keys on the number pad carry an extra modifier. Without it a keypad "5" counts as unmodified
    // and is looked up by its text below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        perform();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab and Shift+Tab are sent again as Down and Up, come back through eventFilter() and
        // move to the next or previous choice. With other modifiers the key is swallowed.
        if (modifiers == Qt::ShiftModifier) {
            QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
            QCoreApplication::sendEvent(button, &up);
        } else if (modifiers == Qt::NoModifier) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(button, &down);
        }
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
        owner->focusPreviousChoice(NodePointer(this));
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        owner->focusNextChoice(NodePointer(this));
        return true;
    case Qt::Key_Alt:
        return true;
    // Left to the button and, through Qt's usual key handling, to the widgets around it.
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    if (modifiers == Qt::ControlModifier)
        return false;
    // With a modifier held, the typed text may be empty or altered, so the key's name is used:
    // Alt+O is looked up as "O".
    const QString key = modifiers == Qt::NoModifier
                            ? event->text()
                            : QKeySequence(event->key()).toString(QKeySequence::PortableText);
    owner->performByMnemonic(key);
    // The key counts as handled even when no choice matches, so stray letters do not travel on to
    // the parent widgets.
    return true;
}

bool NMenuAction::eventFilter(QObject *watched, QEvent *event)
{
    View *own = view();
    // Events of other objects, and those arriving once removal has begun, are left to the base
    // class.
    if (watched != widget() || !own || flags().beingRemoved || flags().removed)
        return AuiMenuAction::eventFilter(watched, event);
    const NodePointer keep(this);
    switch (event->type()) {
    case QEvent::KeyPress:
        return handleButtonKey(static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn:
        // The choice becomes the panel's current first, so that the status
        // line shows its comment rather than the previous choice's.
        makeCurrentInPanel();
        if (!own->isClosed() && isSetComment())
            own->showCommandComment(keep, getComment());
        break;
    case QEvent::Enter:
    case QEvent::Leave: {
        // On character cells the status line follows the mouse: entering
        // shows the choice's own comment, leaving the panel's current one.
        auto *host = dynamic_cast<NWindow *>(window().get());
        const bool enter = event->type() == QEvent::Enter;
        // With A current and the mouse over B, entering shows B's comment and leaving shows A's
        // again. The guard keeps an Enter or Leave event raised during the update from starting
        // another one.
        if (!actionPanel() || !host || !host->isCompatWindow() || m_CommentGuard ||
            (enter && !isSetComment()))
            break;
        m_CommentGuard = true;
        own->showCommandComment(keep, enter ? AuiMenuAction::getComment() : getComment());
        m_CommentGuard = false;
        break;
    }
    case QEvent::Show: {
        auto *button = widget();
        // takeFocus() passes over a button that is not visible yet, so the current choice of a
        // menu window takes the focus here, when it appears.
        if (menuStyle() == dialogWord && own->currentNode().get() == this && button &&
            !button->hasFocus())
            setWidgetFocus(button, Qt::ShortcutFocusReason, __FILE__, __LINE__);
        break;
    }
    default:
        break;
    }
    // The events above are only observed; the button still gets them for its own handling.
    return false;
}

void NMenuAction::timerEvent(QTimerEvent *event)
{
    // An id of 0 means that no timer is running, so it must not be taken for a match.
    if (event->timerId() != m_EnableTimer || m_EnableTimer == 0) {
        AuiMenuAction::timerEvent(event);
        return;
    }
    // The timer would repeat, so it is stopped at its first event. The button may have been
    // released since the timer started, hence the test below.
    TimerManager::stopTimer(timersOf(view()), m_EnableTimer);
    if (QWidget *button = widget())
        enableButton(button, m_EnabledValue);
}

/*
 * Gives an action node its place in the view: it is filed at the ActionManager, may get a button
 * in a window's action panel, and turns a click into an action event for the controller.
 * createActionView makes the button the node's widget, and the image methods check widget() to
 * decide whether a picture is shown now or kept in m_image for a button made later. Pixmaps, SVG
 * bytes and SVG files end in setButtonImage, which sets icon and image name together. The panel,
 * the accelerators and the image request come from subclasses, as the versions here answer null,
 * empty or nothing.
 */
#include "view/actions/actionnode.h"

#include "common/defaultvalues.h"
#include "common/logmessage.h"
#include "common/pixmaputils.h"
#include "common/textutils.h"
#include "common/widgetutils.h"
#include "common/wttfsvgrenderer.h"
#include "connection/connectionhost.h"
#include "controller/controllerui.h"
#include "view/actions/acceleratornames.h"
#include "view/actions/actionframe.h"
#include "view/actions/actionmanager.h"
#include "view/actions/ntoolbaritem.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nwindow.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wactionframe.h"
#include "view/widget/wbutton.h"

#include <QSvgRenderer>

namespace {

void writeAccessibility(const QString &objectName, const QString &name, const QString &description,
                        int line)
{
    const LogMessage kind(LogMessage::Accessibility, LogMessage::Lowest, QStringLiteral("-1"), {});
    ConnectionHost *log = ConnectionHost::instance();
    // Asked with a message that has no text yet, so the string below is built only when the log
    // takes this kind.
    if (!log || !log->wouldWriteLog(kind))
        return;
    QString text = QStringLiteral(" actionnode.cpp:%1 - %2").arg(line).arg(objectName);
    if (!name.isEmpty())
        text += QStringLiteral(" - accessibleName: '%1'").arg(name);
    // Empty parts are left out: applyComment passes no name, so its entry carries the description
    // alone.
    if (!description.isEmpty())
        text += QStringLiteral(" - accessibleDescription: '%1'").arg(description);
    log->writeLog(LogMessage(kind.type, kind.level, kind.id, text));
}

} // namespace

ActionNode::ActionNode(View *view, const NodePointer &parent, int id, const char *tag)
    : Node(view, parent, id, tag)
{}

ActionNode::~ActionNode() = default;

bool ActionNode::isPerformable() const
{
    // A missing active state counts differently in the two tests: the action itself needs one to
    // run, while a parent without one passes.
    if (!hasActive() || !getActive())
        return false;
    const NodePointer &parent = parentNode();
    return !parent || !parent->hasActive() || parent->getActive();
}

// False means that nothing was queued: the view or its controller is gone, or the action may not
// run at the moment.
bool ActionNode::perform()
{
    View *owner = view();
    // A parent without an active state of its own (a Form, the
    // UserInterface) does not hold its actions back.
    if (!owner || !owner->controllerUI() || !isPerformable())
        return false;
    owner->controllerUI()->addActionEvent(NodePointer(this));
    return true;
}

// The button's clicked signal ends here. The answer of perform is dropped, so a refused action
// gives the user no message from this slot.
void ActionNode::clicked()
{
    perform();
}

void ActionNode::createView()
{
    // The case left out, a panel but no button yet, is served by createActionView, which asks for
    // the image once the button exists.
    if (widget() || getDefaultView() == QLatin1String("no") || !actionPanel())
        notifyImage();
    // Filing does not depend on a button, so an action without a panel is registered too.
    if (View *owner = view())
        owner->actionManager()->registerAction(ActionNodePointer(this));
}

void ActionNode::releaseView()
{
    // The button leaves its panel and the View before the base class releases the node.
    releaseActionView();
    Node::releaseView();
}

void ActionNode::createActionView()
{
    View *owner = view();
    ActionFrame *panel = actionPanel();
    WActionFrameWidget *strip = panel ? panel->panelWidget() : nullptr;
    // An existing widget ends the call, so calling twice still leaves one button. Hidden 1 or a
    // panel without a strip means no button at all.
    if (!owner || widget() || !strip || getHidden() == 1)
        return;
    // A text that is set wins over the name, even when it is empty. A strip without texts gives an
    // empty label, and the accessible name below then falls back to the description.
    const QString label = strip->textsShown() ? (isSetText() ? getText() : getName()) : QString();
    const NodePointer host = window();
    // A window of a container shows its buttons in the container window's
    // panel, at that window's size.
    NodePointer sizeSource = host;
    const auto *hostWindow = dynamic_cast<const NWindow *>(host.get());
    if (hostWindow && hostWindow->isMdiChild() && owner->mdiMode() == View::MdiContainer &&
        owner->userInterfaceNode())
        sizeSource = owner->userInterfaceNode();
    QString size;
    if (sizeSource)
        sizeSource->styleAttribute(size, StyleAttribute::actionPanelButtonSize, nullptr);
    // Made where the strip places it: moving it there later costs a reparenting.
    QWidget *parent = strip->buttonContainer() ? strip->buttonContainer() : strip;
    // The button logs the node's tag and comment; the action's own texts
    // follow below.
    auto *button = new WButton(label, parent, qaObjectName(), owner, NodePointer(this), size,
                               strip->textAlignment());
    // The constructor got the alignment of this moment; later changes of the strip reach the
    // button through this signal.
    connect(strip, &WActionFrameWidget::textAlignmentChanged, button,
            &WPushButton::setTextAlignment);
    // From here on widget() answers the button, which the image and comment calls below need in
    // order to reach it.
    setWidget(button);
    // A click leaves the keyboard focus where it was, so the field being edited keeps it.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QAbstractButton::clicked, this, &ActionNode::clicked);
    // An image given before the button existed; a request below replaces it.
    if (!m_image.isNull())
        button->setIcon(QIcon(m_image));
    notifyImage();
    notifyComment();

    // A single space stands in for a missing comment. With neither label nor comment, accessible
    // name and description are both one space, not empty.
    const QString description =
        hasComment() && !getComment().isEmpty() ? getComment() : QStringLiteral(" ");
    const QString accessible = label.isEmpty() ? description : label;
    writeAccessibility(button->objectName(), accessible, description, __LINE__);
    // Set after notifyComment, so these texts stand even if that call went through applyComment,
    // which writes the accessible description too.
    button->setAccessibleName(accessible);
    button->setAccessibleDescription(description);

    // releaseActionView undoes this step and the next; a change to one side needs the other.
    owner->addQWidget(button, NodePointer(this));
    strip->addAction(NodePointer(this));

    // Return or Enter of the form's window makes the default button.
    ActionManager *actions = owner->actionManager();
    const ActionNodePointer enter =
        actions->findActionByAccelerator(canonicalAcceleratorName(QStringLiteral("enter")), host);
    const ActionNodePointer ret =
        actions->findActionByAccelerator(canonicalAcceleratorName(QStringLiteral("return")), host);
    // The node is compared with what the key finds in this window, not with its own accelerators:
    // if another action takes the key, this button does not become the default.
    if (form() && (enter.get() == this || ret.get() == this))
        button->setDefault(true);
    else
        button->setAutoDefault(true);
    // Takes the parent into account: an active action under an inactive Dialog starts with a
    // disabled button.
    button->setEnabled(isPerformable());
    applyStyle();
}

void ActionNode::releaseActionView()
{
    if (!widget())
        return;
    if (ActionFrame *panel = actionPanel()) {
        if (WActionFrameWidget *strip = panel->panelWidget())
            strip->removeAction(NodePointer(this));
        // Otherwise the panel would go on naming a node whose button is gone.
        if (panel->current().get() == this)
            panel->clearCurrent();
    }
    // The View has to let go of the widget while it still exists; the next step deletes it.
    if (View *owner = view())
        owner->removeQWidget(widget());
    deleteWidget();
}

void ActionNode::showInPanel(ActionFrame *panel, bool shown)
{
    auto *button = qobject_cast<WButton *>(widget());
    // A panel can show or hide a button of its own strip only; a call for another panel changes
    // nothing.
    if (!button || !panel || !panel->panelWidget() || button->panel() != panel->panelWidget())
        return;
    button->setVisible(shown);
}

void ActionNode::storeImageName(const QString &name, int pixmapType)
{
    // "file:save.svg" is kept as "save.svg", while an image that was not found keeps its full
    // name: "not found:file:save.svg".
    m_imageName = pixmapType == PIXMAPTYPENOTFOUND
                      ? QStringLiteral("not found:%1").arg(name)
                      : (name.startsWith(QLatin1String("file:")) ? name.mid(5) : name);
}

QString ActionNode::styleOf(int attribute)
{
    QString value;
    styleAttribute(value, attribute, nullptr);
    return value;
}

bool ActionNode::imagesWithheld() const
{
    const View *owner = view();
    return owner && owner->qaChecks() && owner->pixMapFactory() &&
           owner->pixMapFactory()->withholdsImages();
}

void ActionNode::setImage(QSvgRenderer *renderer, const QString &imageName, int pixmapType)
{
    storeImageName(imageName, pixmapType);
    // The new name is stored, but m_image and the icon keep the old picture. The null pixmap is
    // not shown, as setButtonImage makes the same test.
    if (imagesWithheld()) {
        if (widget())
            setButtonImage(QPixmap(), imageName, pixmapType);
        return;
    }
    if (!renderer)
        return;
    // Kept before the widget test, so that createActionView can put it on a button made later.
    m_image = svgToPixmap(renderer, -1, -1, false, false);
    if (!widget())
        return;
    const QString scale = styleOf(StyleAttribute::scaleIcon);
    int side = 0;
    // True gives the button's height. A font image takes that height for an empty or false style
    // too, where another type gets 16 for false. A number such as 24 is the side itself, and zero
    // or less ends at 16.
    if (isTrueString(scale) ||
        (pixmapType == PIXMAPTYPETTF && (scale.isEmpty() || isFalseString(scale))))
        side = buttonHeightHint(widget());
    else if (isFalseString(scale))
        side = 16;
    else
        side = toIntIgnoringNonDigits(scale);
    if (side <= 0)
        side = 16;
    setButtonImage(svgToPixmap(renderer, side, side, false, true), imageName, pixmapType);
}

bool ActionNode::setPixmap(const QPixmap &pixmap, const QString &name, bool, Node::pixmapType type)
{
    storeImageName(name, type);
    if (imagesWithheld()) {
        if (widget())
            setButtonImage(QPixmap(), name, type);
        return true;
    }
    m_image = pixmap;
    if (!widget())
        return true;
    const QString scale = styleOf(StyleAttribute::scaleIcon);
    QPixmap shown = pixmap;
    // Unlike in setImage, a false style shows the pixmap unscaled. An empty style gives 16 by 16,
    // true the button's height, "24" a 24 by 24 box, and "0" falls back to 16.
    if (!isFalseString(scale) && !pixmap.isNull()) {
        if (scale.isEmpty()) {
            shown = scalePixmapToSize(pixmap, 16, 16, false, false);
        } else if (isTrueString(scale)) {
            shown = scalePixmapToHeight(pixmap, buttonHeightHint(widget()), false);
        } else {
            const int n = toIntIgnoringNonDigits(scale);
            const int side = n > 0 ? n : 16;
            shown = scalePixmapToSize(pixmap, side, side, false, false);
        }
    }
    setButtonImage(shown, name, type);
    return true;
}

void ActionNode::setSVG(const QByteArray &data, const QString &name, bool, Node::pixmapType type)
{
    // The renderer lives until this method returns, so an override of setImage must not keep the
    // pointer.
    QSvgRenderer renderer(data);
    setImage(&renderer, name, type);
}

void ActionNode::setSVGByFile(const QString &file, const QString &name, bool, Node::pixmapType type)
{
    WTTFSvgRenderer renderer(file, name, this);
    setImage(&renderer, name, type);
}

void ActionNode::setButtonImage(const QPixmap &pixmap, const QString &imageName, int pixmapType)
{
    auto *button = qobject_cast<WPushButton *>(widget());
    if (!button)
        return;
    // While images are withheld only the icon is skipped; the name and description below still
    // change, so test automation reads the new name.
    if (!imagesWithheld()) {
        button->setIcon(QIcon(pixmap));
        setButtonIconSize(button, pixmap);
    }
    button->setImageName(imageName, Node::pixmapType(pixmapType));
    const View *owner = view();
    if (owner && owner->qaChecks() && owner->pixMapFactory())
        button->setPixMapDataStr(owner->pixMapFactory()->qaImageDescription(imageName));
}

void ActionNode::applyComment(const QString &comment)
{
    QWidget *button = widget();
    View *owner = view();
    if (!button)
        return;
    QString tip = comment;
    if (owner && isTrueString(styleOf(StyleAttribute::showAcceleratorInToolTip))) {
        // Looked up by name in this window, so the accelerator may come from another node than
        // this one.
        const ActionNodePointer named = owner->actionManager()->findAction(getName(), window());
        if (named && !named->getAcceleratorName().isEmpty()) {
            if (!tip.isEmpty())
                tip += QLatin1Char(' ');
            // The comment "Save file" with the accelerator "CONTROL-S" gives "Save file
            // (CONTROL-S)"; an empty comment gives "(CONTROL-S)".
            tip += QLatin1Char('(') + named->getAcceleratorName() + QLatin1Char(')');
        }
    }
    button->setToolTip(tip);
    writeAccessibility(button->objectName(), QString(), tip, __LINE__);
    button->setAccessibleDescription(tip);
}

NodePointer ActionNode::form()
{
    // A kept Form that left the tree is found again.
    if (!m_form || m_form->flags().removed) {
        // With no window, or one that is not an NWindow, the kept form becomes null and the next
        // call searches again.
        auto *host = dynamic_cast<NWindow *>(window().get());
        m_form = host ? host->childForm() : NodePointer();
    }
    return m_form;
}

QString ActionNode::qaObjectName() const
{
    const NodePointer host = const_cast<ActionNode *>(this)->window();
    if (!host)
        return QString();
    // Window "main", tag "Action" and name "save" give "main_Action_save".
    return host->getName() + QLatin1Char('_') + QLatin1String(tag()) + QLatin1Char('_') + getName();
}

ActionFrame *ActionNode::actionPanel()
{
    // Without a panel createActionView makes no button, so a subclass that wants one has to answer
    // its panel here.
    return nullptr;
}

const QString &ActionNode::getAcceleratorName() const
{
    return emptyString();
}

const QString &ActionNode::getAcceleratorName2() const
{
    return emptyString();
}

const QString &ActionNode::getAcceleratorName3() const
{
    return emptyString();
}

const QString &ActionNode::getAcceleratorName4() const
{
    return emptyString();
}

const QString &ActionNode::getContextMenu() const
{
    return emptyString();
}

const QString &ActionNode::getDefaultView() const
{
    return emptyString();
}

bool ActionNode::isSetDefaultView() const
{
    return false;
}

void ActionNode::notifyActive() {}

// createView and createActionView call this to ask for the image; a subclass that has one
// overrides it.
void ActionNode::notifyImage() {}

void ActionNode::notifyText() {}

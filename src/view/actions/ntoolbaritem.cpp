/*
 * Gives one tool bar item a button in each window's tool bar and carries attribute changes to
 * those buttons. Two hashes with the same window keys hold the buttons and the actions that wrap
 * them. The owning tool bar calls createButton, which records the button first and then replays
 * the attributes already set through attributeChanged. Texts take a detour through the owner,
 * which returns them as uText, while setPixmap, setSVG and setSVGByFile all end in applyIcon. A
 * click is handed to the action manager.
 */
#include "view/actions/ntoolbaritem.h"

#include "common/logmessage.h"
#include "common/pixmaputils.h"
#include "common/textutils.h"
#include "common/widgetutils.h"
#include "common/wttfsvgrenderer.h"
#include "connection/connectionhost.h"
#include "view/actions/actionmanager.h"
#include "view/actions/actionnode.h"
#include "view/actions/localactionmanager.h"
#include "view/actions/ntoolbar.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nwindow.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wtoolbar.h"
#include "view/widget/wtoolbarbutton.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPointer>
#include <QSvgRenderer>
#include <QWindow>

namespace {

// Icons of a tool bar never need more; a larger scaleIcon would only cost
// memory.
constexpr int MaximumIconSide = 512;

// The active window's ratio is preferred to the application's. Fractions are cut off and the
// result is at least 1, so 1.5 gives 1 and 2.0 gives 2.
int ratioOfActiveWindow()
{
    qreal ratio = qApp->devicePixelRatio();
    if (QWidget *active = QApplication::activeWindow())
        ratio = active->devicePixelRatioF();
    return qMax(1, int(ratio));
}

// The line number is the caller's, so an entry shows which place set the values. Empty parts are
// left out, and without a connection host nothing is logged.
void writeAccessibility(const QString &objectName, const QString &name, const QString &description,
                        int line)
{
    QString text = QStringLiteral(" ntoolbaritem.cpp:%1 - %2").arg(line).arg(objectName);
    if (!name.isEmpty())
        text += QStringLiteral(" - accessibleName: '%1'").arg(name);
    if (!description.isEmpty())
        text += QStringLiteral(" - accessibleDescription: '%1'").arg(description);
    if (ConnectionHost *log = ConnectionHost::instance())
        log->writeLog(
            LogMessage(LogMessage::Accessibility, LogMessage::Lowest, QStringLiteral("-1"), text));
}

} // namespace

// Signs and decimal points are dropped as well, so "24px" gives 24, "-8" gives 8 and "1.5" gives
// 15.
int toIntIgnoringNonDigits(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? value : 0;
}

NToolBarItem::NToolBarItem(View *view, const NodePointer &parent, int id)
    : AuiToolBarItem(view, parent, id)
{}

NToolBarItem::~NToolBarItem() = default;

QString NToolBarItem::styleOf(int attribute)
{
    QString value;
    styleAttribute(value, attribute, nullptr);
    return value;
}

QAction *NToolBarItem::actionOf(const NodePointer &window) const
{
    return m_ActionByWindow.value(window);
}

// Null means either that the window has no entry or that its button has been destroyed.
WToolBarButton *NToolBarItem::buttonOf(const NodePointer &window) const
{
    return m_ButtonByWindow.value(window);
}

void NToolBarItem::setDefaultAttributes()
{
    // The defaults go first, because the parent's insertChildWidget creates the buttons at once
    // and createButton reads the attributes.
    AuiToolBarItem::setDefaultAttributes();
    if (const NodePointer &up = parentNode())
        up->insertChildWidget(NodePointer(this));
}

// Only the registration happens here; removing() takes it back. The buttons are made when the tool
// bar calls createButton.
void NToolBarItem::createView()
{
    if (View *own = view())
        own->actionManager()->registerActionView(NodePointer(this));
}

// A text without usable digits falls back to 16 and large values are capped: "24px" gives 24,
// "big" gives 16 and "1000" gives 512.
int NToolBarItem::iconSide(QString *scaleOut)
{
    QString scale = styleOf(StyleAttribute::scaleIcon);
    if (scale.isEmpty()) {
        if (const NodePointer &up = parentNode())
            up->styleAttribute(scale, StyleAttribute::scaleIcon, nullptr);
    }
    if (scaleOut)
        *scaleOut = scale;
    // Tested before the digits are read, because 0 is reserved for this answer and callers treat
    // it as "do not scale".
    if (isFalseString(scale))
        return 0;
    int side = 16;
    if (!scale.isEmpty() && !isTrueString(scale)) {
        side = toIntIgnoringNonDigits(scale);
        if (side <= 0)
            side = 16;
    }
    return qMin(side, MaximumIconSide);
}

// One button per window: an existing entry ends the call until forgetWindow removes it, even if
// the button itself is gone.
void NToolBarItem::createButton(const NodePointer &window, QToolBar *toolBar)
{
    View *own = view();
    if (!own || !window || !toolBar || m_ButtonByWindow.contains(window))
        return;
    auto *bar = qobject_cast<WToolBar *>(toolBar);
    auto *owner = dynamic_cast<NToolBar *>(parentNode().get());
    const QString objectName = window->getName() + QLatin1String("_ToolBarItem_") + getName();
    auto *button = new WToolBarButton(toolBar, objectName);
    button->setAccessibleName(getName());
    if (button->style() != toolBar->style())
        button->setStyle(toolBar->style());
    // A widget placed in a QToolBar is shown and hidden through the action returned here, not
    // through the widget, which is why the action is kept too.
    QAction *action = toolBar->addWidget(button);
    own->addQWidget(button, NodePointer(this));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    const bool shown = own->toolBarOption() && !(owner && owner->getButtonTextHidden());
    // The bar's own state counts as well, so a button added after the user switched the texts off
    // in this bar appears without text.
    if (owner)
        owner->applyButtonStyle(NodePointer(this), button, bar ? bar->textShown() && shown : shown);
    applyStyleFont(button, 0);
    connect(button, &QToolButton::clicked, this, &NToolBarItem::clicked);
    // Both entries must be in place before the attributes are replayed, since attributeChanged
    // reaches buttons and actions only through the hashes. The replay therefore touches the item's
    // buttons in other windows as well.
    m_ButtonByWindow.insert(window, button);
    m_ActionByWindow.insert(window, action);

    if (isSetComment())
        attributeChanged(aui::attr::comment, getComment());
    // An item without text still asks for a refresh, because it may need the blank that keeps its
    // height equal to that of texted neighbours.
    if (isSetText())
        attributeChanged(aui::attr::text, getText());
    else if (owner)
        owner->refreshItemTexts();
    if (isSetImage()) {
        attributeChanged(aui::attr::image, getImage());
    } else {
        // A transparent square keeps the button as large as its neighbours.
        QString scale;
        int side = iconSide(&scale);
        if (side <= 0)
            side = 16;
        // With side 16 and ratio 2 the pixmap has 32 by 32 device pixels but still takes up 16 by
        // 16 in the layout.
        const int ratio = ratioOfActiveWindow();
        QPixmap placeholder(side * ratio, side * ratio);
        placeholder.setDevicePixelRatio(ratio);
        placeholder.fill(Qt::transparent);
        button->setIcon(QIcon(placeholder));
        setButtonIconSize(button, placeholder);
    }
    if (isSetHidden())
        attributeChanged(aui::attr::hidden, QString::number(getHidden()));
    button->installEventFilter(this);
}

// Drops the entries without deleting anything, as the button is a child of the tool bar and is
// destroyed with it.
void NToolBarItem::forgetWindow(const NodePointer &window)
{
    m_ButtonByWindow.remove(window);
    m_ActionByWindow.remove(window);
}

// The checks are cumulative: the value must be exactly "1", the host must allow input, and from
// runtime version 3.0 on the action must be active too.
bool NToolBarItem::enabledFor(const NodePointer &window, const QString &value) const
{
    if (value != QLatin1String("1"))
        return false;
    const View *own = view();
    bool hostAllows = false;
    if (own && window == own->userInterfaceNode()) {
        // The user interface node allows input at any time, a window only while it has an active
        // dialog.
        hostAllows = true;
    } else if (auto *host = dynamic_cast<const NWindow *>(window.get())) {
        hostAllows = host->hasActiveDialog();
    }
    // The name "interrupt" lifts the host condition only; the action check below still applies to
    // it.
    if (!hostAllows && getName() != QLatin1String("interrupt"))
        return false;
    if (own && own->runtimeVersionNumber() >= 3.0) {
        // Local actions are exempt, so an actionActive of 0 does not disable them.
        if (getActionActive() == 0 &&
            !LocalActionManager::isLocalActionName(NodePointer(const_cast<NToolBarItem *>(this))))
            return false;
    }
    return true;
}

// Names without a branch below have no effect here. Most branches loop over the buttons and skip
// null entries, so a change made before any button exists is harmless; createButton replays
// comment, text, image and hidden later.
void NToolBarItem::attributeChanged(const char *name, const QString &value)
{
    View *own = view();
    if (name == aui::attr::comment) {
        QString tip = value;
        if (isTrueString(styleOf(StyleAttribute::showAcceleratorInToolTip)) && own) {
            // With comment "Save" and accelerator "Ctrl+S" the tip becomes "Save (Ctrl+S)";
            // without a comment it is just "(Ctrl+S)". If no action is found, the comment stays as
            // it is.
            const ActionNodePointer action = own->actionManager()->findAction(getName(), window());
            if (action && !action->getAcceleratorName().isEmpty()) {
                // The accelerator as the program declared it.
                tip = value.isEmpty() ? QString() : value + QLatin1Char(' ');
                tip += QLatin1Char('(') + action->getAcceleratorName() + QLatin1Char(')');
            }
        }
        for (WToolBarButton *button : std::as_const(m_ButtonByWindow)) {
            if (!button)
                continue;
            button->setToolTip(tip);
            button->setAccessibleDescription(tip);
            writeAccessibility(button->objectName(), QString(), tip, __LINE__);
        }
    } else if (name == aui::attr::active || name == aui::attr::uActive ||
               (name == aui::attr::actionActive && own && own->runtimeVersionNumber() >= 3.0)) {
        // The loop needs the keys, because the same value can enable the button in one window and
        // leave it disabled in another.
        for (auto it = m_ButtonByWindow.cbegin(); it != m_ButtonByWindow.cend(); ++it) {
            WToolBarButton *button = it.value();
            if (!button)
                continue;
            const bool enabled = enabledFor(it.key(), value);
            button->setEnabled(enabled);
            // Taking away the checkable state also clears the check mark. Enabling the button
            // again does not bring it back; that takes a new uChecked.
            if (!enabled)
                button->setCheckable(false);
        }
    } else if (name == aui::attr::image) {
        if (own && own->pixMapFactory()) {
            // Set ahead of the request, so that an answer arriving during the call can already
            // clear it, as setPixmap does.
            flags().imagePending = true;
            own->pixMapFactory()->requestPixmap(NodePointer(this), value, true, false);
        }
    } else if (name == aui::attr::text) {
        // The text is stored first because refreshItemTexts reads the texts of all items again to
        // decide what each button shows.
        storeAttribute(name, value);
        if (auto *owner = dynamic_cast<NToolBar *>(parentNode().get()))
            owner->refreshItemTexts();
    } else if (name == aui::attr::uText) {
        // This is the text as displayed, possibly a lone blank, so it goes to the buttons without
        // being stored as the item's text.
        for (WToolBarButton *button : std::as_const(m_ButtonByWindow))
            if (button)
                button->setText(value);
    } else if (name == aui::attr::buttonTextHidden) {
        auto *owner = dynamic_cast<NToolBar *>(parentNode().get());
        const bool shown = !isTrueString(value);
        for (WToolBarButton *button : std::as_const(m_ButtonByWindow))
            if (owner && button)
                owner->applyButtonStyle(NodePointer(this), button, shown);
    } else if (name == aui::attr::hidden) {
        setAttributeWithoutCheck(name, value, true);
        const NodePointer &up = parentNode();
        updateHidden(up ? up->isHidden() : false, true);
        // Only the value "0" makes the button visible; any other text hides it.
        for (QAction *action : std::as_const(m_ActionByWindow))
            if (action)
                action->setVisible(value == QLatin1String("0"));
    } else if (name == aui::attr::uChecked) {
        const bool checked = value == QLatin1String("1");
        for (WToolBarButton *button : std::as_const(m_ButtonByWindow)) {
            if (!button)
                continue;
            // The order matters: QAbstractButton ignores setChecked while it is not checkable. An
            // unchecked button is made non-checkable, so a click cannot toggle it by itself.
            button->setCheckable(checked);
            button->setChecked(checked);
        }
    }
}

bool NToolBarItem::setPixmap(const QPixmap &pixmap, const QString &name, bool,
                             Node::pixmapType type)
{
    flags().imagePending = false;
    QString scale;
    const int side = iconSide(&scale);
    QPixmap shown;
    if (side == 0) {
        // Without scaling, the picture is padded to a square based on 16, for instance 32 pixels
        // wide at ratio 2.
        const int padded = 16 * ratioOfActiveWindow();
        shown = padPixmap(pixmap, padded, padded, true);
    } else {
        shown = scalePixmapToSize(pixmap, side, side, true, false);
    }
    applyIcon(shown, View::qaImageName(name, type != PIXMAPTYPENOTFOUND));
    return true;
}

// Side 0 means the drawing's own default size here, whereas setPixmap pads in that case.
void NToolBarItem::setSVG(const QByteArray &data, const QString &name, bool, Node::pixmapType type)
{
    QSvgRenderer renderer(data);
    const int side = iconSide();
    const QSize size = side == 0 ? renderer.defaultSize() : QSize(side, side);
    applyIcon(svgToPixmap(&renderer, size.width(), size.height(), true, true),
              View::qaImageName(name, type != PIXMAPTYPENOTFOUND));
}

void NToolBarItem::setSVGByFile(const QString &, const QString &name, bool, Node::pixmapType type)
{
    // The renderer gets the name; the file argument is not used.
    WTTFSvgRenderer renderer(QStringLiteral("view\\NToolBarItem"), name, this);
    const int side = iconSide();
    const QSize size = side == 0 ? renderer.defaultSize() : QSize(side, side);
    applyIcon(svgToPixmap(&renderer, size.width(), size.height(), true, true),
              View::qaImageName(name, type != PIXMAPTYPENOTFOUND));
}

void NToolBarItem::applyIcon(const QPixmap &pixmap, const QString &imageName)
{
    const qreal ratio = pixmap.devicePixelRatio();
    // QToolBar expects its icon size in device-independent pixels: a 32 by 32 pixmap with ratio
    // 2.0 gives 16 by 16.
    const QSize logical = ratio != 1.0
                              ? QSize(int(pixmap.width() / ratio), int(pixmap.height() / ratio))
                              : pixmap.size();
    View *own = view();
    // A clean-up of the cached picture the buttons show already reaches us
    // under test automation only: the record follows it, the picture stays.
    const bool withheld = own && own->pixMapFactory() && own->pixMapFactory()->withholdsImages();
    for (auto it = m_ButtonByWindow.cbegin(); it != m_ButtonByWindow.cend(); ++it) {
        WToolBarButton *button = it.value();
        if (!button)
            continue;
        if (!withheld)
            button->setPixmap(pixmap);
        button->setImageName(imageName);
        if (own && own->qaChecks() && own->pixMapFactory())
            button->setPixMapDataStr(own->pixMapFactory()->qaImageDescription(imageName));
        // The icon size belongs to the whole bar, so the icon applied last decides it.
        if (auto *bar = qobject_cast<QToolBar *>(button->parentWidget()))
            bar->setIconSize(logical);
    }
}

// The name falls back from text to comment to a single blank, so neither value is ever empty. With
// text "Save" and no comment, the name is "Save" and the description a blank.
void NToolBarItem::updateAccessibility()
{
    const QString description = getComment().isEmpty() ? QStringLiteral(" ") : getComment();
    const QString accessible = getText().isEmpty() ? description : getText();
    for (WToolBarButton *button : std::as_const(m_ButtonByWindow)) {
        if (!button)
            continue;
        writeAccessibility(button->objectName(), accessible, description, __LINE__);
        button->setAccessibleName(accessible);
        button->setAccessibleDescription(description);
    }
}

// The buttons of all windows share this slot, and the action manager receives the item without the
// window the click came from.
void NToolBarItem::clicked()
{
    if (View *own = view())
        own->actionManager()->performAction(NodePointer(this));
}

bool NToolBarItem::eventFilter(QObject *watched, QEvent *event)
{
    // A disabled button still opens its tool bar's context menu.
    if (event->type() == QEvent::ContextMenu) {
        // sendEvent also passes through the event filters of the receiver, so the tool bar's
        // filter handles the request as if the bar itself had been clicked.
        auto *button = qobject_cast<QWidget *>(watched);
        if (button && !button->isEnabled() && button->parentWidget())
            QApplication::sendEvent(button->parentWidget(), event);
    }
    return false;
}

void NToolBarItem::removing()
{
    View *own = view();
    if (own)
        own->actionManager()->unregisterActionView(NodePointer(this));
    const NodePointer &up = parentNode();
    // When the parent is going too, the buttons are left to the tool bar widget, which destroys
    // its children. Otherwise the bar stays and they must be deleted here; deleting a null entry
    // does nothing.
    if (!(up && (up->flags().beingRemoved || up->flags().removed))) {
        for (WToolBarButton *button : std::as_const(m_ButtonByWindow))
            delete button;
    }
    m_ButtonByWindow.clear();
    m_ActionByWindow.clear();
    AuiToolBarItem::removing();
}

/*
 * Runs a button node from the creation of its widget to the action its click starts. createView
 * picks one of three strategies by the "buttonType" style, and from then on attribute, icon and
 * style changes go through that strategy to the widget. While there is no strategy, before
 * createView and after removing, attribute changes fall back to the base class. Pictures come back
 * through setPixmap, setSVG or setSVGByFile, where the apply flag separates a background from an
 * icon. A click ends in the ActionManager, with either the button or the action it refers to as
 * the pressed node.
 */
#include "view/nodes/nbutton.h"

#include "common/textutils.h"
#include "common/widgetutils.h"
#include "common/wttfsvgrenderer.h"
#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/actions/actionnode.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/nodes/gridspandefaults.h"
#include "view/nodes/nbuttonprivate.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/tables/nscrollgrid.h"
#include "view/tables/valuecontainernode.h"
#include "view/widget/wbuttonlink.h"

#include <QAbstractButton>

#include <QKeyEvent>
#include <QPixmap>
#include <QSvgRenderer>
#include <QWidget>

NButton::NButton(View *view, const NodePointer &parent, int id)
    : AuiButton(view, parent, id)
{}

// Defined here because the header only forward-declares NButtonPrivate, and the unique_ptr needs
// the complete type to delete it.
NButton::~NButton() = default;

void NButton::setDefaultAttributes()
{
    setAttributeWithoutCheck(aui::attr::sizePolicy, aui::val::initial, false);
    setAttributeWithoutCheck(aui::attr::hidden, QStringLiteral("0"), false);
    setDefaultGridSpans(this);
}

bool NButton::eventFilter(QObject *watched, QEvent *event)
{
    // createView installs this object as a filter on its own widget, so key presses arrive here
    // first. The controller's answer decides whether the widget still sees the key; other events
    // go to the base class.
    if (event->type() == QEvent::KeyPress) {
        View *owner = view();
        if (owner && owner->controllerUI())
            return owner->controllerUI()->filterKeyPress(static_cast<QKeyEvent *>(event));
    }
    return AuiButton::eventFilter(watched, event);
}

void NButton::removing()
{
    // With the strategy gone first, later attribute and icon calls take their branches for a
    // missing strategy while the base class finishes the removal.
    m_strategy.reset();
    if (View *owner = view())
        owner->actionManager()->unregisterActionView(NodePointer(this));
    AuiButton::removing();
}

void NButton::attributeChanged(const char *name, const QString &value)
{
    // Values that arrive before the widget exists are not lost: createView replays image, comment,
    // text and font pitch once there is a strategy.
    if (!m_strategy) {
        AuiButton::attributeChanged(name, value);
        return;
    }
    View *owner = view();
    if (name == aui::attr::active || name == aui::attr::uActive) {
        // When the current node is something other than a button, the name is sent through this
        // method again, so that updateDefault works out the default flag anew.
        const NodePointer current = owner ? owner->currentNode() : NodePointer();
        if (current && current->tag() != aui::tag::Button && isSetName())
            attributeChanged(aui::attr::name, getName());
        if (!m_strategy)
            return;
        // Only the exact text "1" enables the button; "0" and an empty value both disable it. The
        // style is applied again only when the state really flips.
        const bool enabled = value == QLatin1String("1");
        if (m_strategy->isEnabled() != enabled) {
            m_strategy->setEnabled(enabled);
            // -1: the pseudo-state is read from the widget (inactive now, or
            // active with or without the focus).
            int state = -1;
            applyStyle(&state);
        }
    } else if (name == aui::attr::text) {
        m_strategy->setText(value);
    } else if (name == aui::attr::image) {
        // Only an image that arrives before the button is first shown may decide its fixed size. A
        // later one leaves that setting as it is.
        if (!m_strategy->hasBeenShown())
            m_strategy->setFixedSizeDependsOnImage(true);
        // Delivered through setPixmap, setSVG or setSVGByFile.
        if (owner && owner->pixMapFactory())
            owner->pixMapFactory()->requestPixmap(NodePointer(this), value, true, false);
    } else if (name == aui::attr::comment) {
        // With the accelerator style on, a comment "Save" and an accelerator "F2" give "Save
        // (F2)", and an empty comment gives "(F2)". The bare comment is passed along as well,
        // because a command link shows it as its description.
        QString toolTip = value;
        QString show;
        int state = -1;
        styleAttribute(show, StyleAttribute::showAcceleratorInToolTip, &state);
        if (isTrueString(show) && owner) {
            const ActionNodePointer action =
                owner->actionManager()->findAction(getName(), window());
            if (action && !action->getAcceleratorName().isEmpty()) {
                if (!toolTip.isEmpty())
                    toolTip += QLatin1Char(' ');
                toolTip += QLatin1Char('(') + action->getAcceleratorName() + QLatin1Char(')');
            }
        }
        m_strategy->setToolTip(toolTip, value);
    } else if (name == aui::attr::fontPitch) {
        applyFontToWidget(widget(), -1);
    } else if (name == aui::attr::name) {
        m_strategy->updateDefault(value);
    } else {
        AuiButton::attributeChanged(name, value);
    }
}

bool NButton::handleKey(QKeyEvent *event)
{
    // The keypad's Enter carries a modifier too, and is left to the
    // accelerators.
    if (event->modifiers() != Qt::NoModifier)
        return false;
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

void NButton::takeFocus()
{
    // The base class call has to come first, since hasFocus() then tells whether the focus really
    // arrived. A button without a widget reports false.
    AuiButton::takeFocus();
    if (View *owner = view())
        owner->setFocusTaken(widget() && widget()->hasFocus());
}

bool NButton::setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                        Node::pixmapType type)
{
    // With apply set, the pixmap becomes the widget's background; otherwise it is the icon. A null
    // pixmap leaves the present background alone, and the call still returns true.
    if (apply) {
        if (widget() && !pixmap.isNull())
            applyPixmap(pixmap);
        return true;
    }
    if (m_strategy)
        m_strategy->setScaledIcon(pixmap, name, type);
    return true;
}

void NButton::setSVG(const QByteArray &data, const QString &name, bool apply, Node::pixmapType type)
{
    if (apply) {
        AuiButton::setSVG(data, name, apply, type);
        return;
    }
    // The renderer lives only until this method returns, so a strategy must draw from it at once
    // and not keep the pointer. NButtonPrivate does so by turning it into a pixmap.
    QSvgRenderer renderer(data);
    if (m_strategy)
        m_strategy->setSVG(&renderer, name, type);
}

void NButton::setSVGByFile(const QString &file, const QString &name, bool apply,
                           Node::pixmapType type)
{
    if (apply) {
        AuiButton::setSVGByFile(file, name, apply, type);
        return;
    }
    WTTFSvgRenderer renderer(file, name, this);
    if (m_strategy)
        m_strategy->setSVG(&renderer, name, type);
}

QString NButton::qaObjectName() const
{
    // For a window "w1", an identifier "ok", a tag "a b" and row 3 the result is
    // "w1_Button_ok_tag_a_b_3". The tag and row parts are left out when the tag is empty or the
    // row is not above 0. Without a window the name is empty.
    const NodePointer host = const_cast<NButton *>(this)->window();
    if (!host)
        return QString();
    QString name = host->getName() + QStringLiteral("_Button_") + identifierName();
    if (!getTag().isEmpty())
        name += QStringLiteral("_tag_") + QString(getTag()).replace(QLatin1Char(' '), u'_');
    if (rowIndex() > 0)
        name += QLatin1Char('_') + QString::number(rowIndex());
    return name;
}

void NButton::createView()
{
    View *owner = view();
    if (!owner)
        return;
    QString kind;
    // The state is given as 0 because there is no widget yet from which -1 could be resolved. Any
    // other or missing buttonType ends up as a push button.
    int state = 0;
    styleAttribute(kind, StyleAttribute::buttonType, &state);
    if (kind == QLatin1String("link"))
        m_strategy = std::make_unique<NButtonPrivateLink>();
    else if (kind == QLatin1String("commandLink"))
        m_strategy = std::make_unique<NButtonPrivateCommandLink>();
    else
        m_strategy = std::make_unique<NButtonPrivate>();
    QWidget *parentWidget = nullptr;
    // Parents may have no widget of their own, so the search climbs to the nearest ancestor that
    // has one. If none is found, the widget is created without a parent.
    for (Node *node = parentNode().get(); node && !parentWidget; node = node->parentNode().get())
        parentWidget = node->widget();
    QWidget *made =
        m_strategy->createWidget(parentWidget, qaObjectName(), owner, NodePointer(this));
    setWidget(made);
    owner->actionManager()->registerActionView(NodePointer(this));
    made->installEventFilter(this);
    // With Qt::NoFocus neither a click nor the Tab key moves the keyboard focus to the button.
    made->setFocusPolicy(Qt::NoFocus);
    // WButtonLink is handled apart because it has a clicked signal of its own and does not pass
    // the QAbstractButton cast.
    if (auto *button = qobject_cast<QAbstractButton *>(made))
        connect(button, &QAbstractButton::clicked, this, &NButton::clicked);
    else if (auto *link = qobject_cast<WButtonLink *>(made))
        connect(link, &WButtonLink::clicked, this, &NButton::clicked);
    if (const NodePointer &parent = parentNode())
        parent->childCreated(NodePointer(this));
    // The comment goes before the text on purpose: on a push button an empty accessible name is
    // filled with the comment, and the text then replaces it.
    if (isSetImage())
        attributeChanged(aui::attr::image, getImage());
    if (isSetComment())
        attributeChanged(aui::attr::comment, getComment());
    if (isSetText())
        attributeChanged(aui::attr::text, getText());
    if (isSetFontPitch())
        attributeChanged(aui::attr::fontPitch, getFontPitch());
}

void NButton::clicked()
{
    View *owner = view();
    if (!owner)
        return;
    // The runtime may remove the button, its action or its Dialog meanwhile.
    const NodePointer keep(this);
    // When no node is current, the user interface node stands in for it.
    const NodePointer current =
        owner->currentNode() ? owner->currentNode() : owner->userInterfaceNode();
    NScrollGrid::followClickToItsRow(current, this);
    // Below version 4.0 a button with an action reference presses the Action node itself, provided
    // the node exists and is not removed. The small tolerance makes a 4.0 stored as 3.9999999999
    // count as 4.0, while 3.2 takes the older path. In all other cases the button is the pressed
    // node.
    const double version = owner->runtimeVersionNumber();
    if (isSetActionIdRef() && version < 4.0 - 1e-9) {
        const NodePointer target = owner->nodeById(getActionIdRef());
        if (target && target->tag() == aui::tag::Action && !target->flags().removed) {
            owner->setPressedNode(target, 1);
            owner->actionManager()->performAction(target, QString());
            return;
        }
    }
    // A cloned button reports the node it was cloned from, not itself.
    const NodePointer trigger = cloneSource() ? cloneSource() : keep;
    owner->setPressedNode(trigger, 1);
    owner->actionManager()->performAction(trigger, QString());
}

void NButton::applyStyleFont(QWidget *target, int state)
{
    // styleAttribute can overwrite the state it is given, so each lookup below works on its own
    // copy. A command link refuses here and keeps its own font, background and frame.
    if (m_strategy && m_strategy->acceptsStyle(target, state)) {
        applyFontToWidget(target, -1);
        QString image;
        int imageState = state;
        styleAttribute(image, StyleAttribute::backgroundImage, &imageState);
        if (View *owner = view(); !image.isNull() && owner && owner->pixMapFactory())
            owner->pixMapFactory()->requestPixmap(NodePointer(this), image, false, true);
        int frameState = state;
        applyFrameStyle(target, &frameState);
    }
    // The border style is read only for the button's own widget, not for another target passed in.
    if (m_strategy && target == widget()) {
        QString border;
        int own = state;
        styleAttribute(border, StyleAttribute::border, &own);
        m_strategy->setFlat(isFalseString(border));
    }
}

void NButton::applyStyle(int *state)
{
    // A Qt style sheet takes precedence over palette and font, so it is taken off while the base
    // class applies the style and put back afterwards.
    const QString sheet = m_strategy ? m_strategy->styleSheet() : QString();
    if (m_strategy)
        m_strategy->setStyleSheet(QString());
    // Without a state given (the build pass, a new style name) the button's
    // own counts: a disabled one keeps its inactive colours.
    int own = -1;
    AuiButton::applyStyle(state ? state : &own);
    if (m_strategy)
        m_strategy->setStyleSheet(sheet);
}

void NButton::styleAttribute(QString &value, int attribute, int *state)
{
    // -1 asks for the state to be read from the widget: 2 when disabled, 1 when enabled, and 1 |
    // 128 = 129 when enabled with the focus. The result is written back to the caller. Without a
    // widget, -1 goes on to the base class unchanged.
    if (state && *state == -1 && widget()) {
        const QWidget *w = widget();
        *state = w->isEnabled() ? (1 | (w->hasFocus() ? 128 : 0)) : 2;
    }
    AuiButton::styleAttribute(value, attribute, state);
}

bool NButton::applyPixmap(const QPixmap &pixmap)
{
    QWidget *w = widget();
    if (!w)
        return false;
    setBackgroundPixmap(w, pixmap);
    return true;
}

void NButton::updateAccessibility()
{
    if (!m_strategy) {
        AuiButton::updateAccessibility();
        return;
    }
    // The name falls back from the text to the comment and then to a single space, so neither
    // value is ever written empty.
    const QString description = !getComment().isEmpty() ? getComment() : QStringLiteral(" ");
    const QString name = !getText().isEmpty() ? getText() : description;
    m_strategy->updateAccessibleName(name);
    m_strategy->updateAccessibleDescription(description);
}

/*
 * Joins a frameless edit field and a picture button in one box, where the button sends a key to
 * the controller. The config supplies both the picture and the key. A click on a field that is not
 * current is stored in the View as the pressed button node and the focus is requested; setFocus()
 * and setCurrent() then replay it through runPendingClick(). The picture setters all end in
 * setPixmap().
 */
#include "view/fields/fripfield_bmp.h"

#include "common/pixmaputils.h"
#include "common/widgetutils.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/fripcommon.h"
#include "view/styles/pixmapfactory.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wsplitter.h"
#include "view/widget/wtoolbutton.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSvgRenderer>

QString FRipFIELD_BMP::keyOf(const QString &config)
{
    const QString second = ripConfigWord(config, 2);
    // "open F4" gives "F4", and "F4" alone gives "F4". A trailing blank, as in "open ", makes word
    // 2 empty, so word 1 is used.
    return second.isEmpty() ? ripConfigWord(config, 1) : second;
}

FRipFIELD_BMP::FRipFIELD_BMP(View *view, const Shared<FormElement> &formElement,
                             const Shared<Decoration> &decoration, QWidget *parent)
    : FWidget(view, formElement, decoration, nullptr, QString())
{
    const QString name = formElement ? formElement->qaObjectName() : QString();
    auto *box = new WHBox(parent, name);
    if (box->layout())
        box->layout()->setSpacing(0);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *edit = new WLineEdit(box, name + QLatin1String("_FIELD"), this);
    edit->setFrame(false);
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    box->layout()->addWidget(edit);
    // The box becomes the field's widget and the edit its line edit, which eventFilter() later
    // compares with the watched object.
    setWidgets(box, edit);
    installEventFilterOn(edit);
    m_button = new WToolButton(box, name + QLatin1String("_BUTTON"));
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Without a focus policy the button does not pull the keyboard focus out of the edit when it
    // is clicked.
    m_button->setFocusPolicy(Qt::NoFocus);
    box->layout()->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, &FRipFIELD_BMP::clicked);
}

FRipFIELD_BMP::~FRipFIELD_BMP() = default;

void FRipFIELD_BMP::updateAttribute(const char *name, const QString &value)
{
    if (name == aui::attr::active) {
        // Only the button follows this attribute; the edit keeps its state, since the base class
        // is not called.
        if (m_button)
            m_button->setEnabled(value == QLatin1String("1"));
        return;
    }
    if (name == aui::attr::config) {
        // A config of one word names only the key.
        if (value.contains(QLatin1Char(' ')) && view() && view()->pixMapFactory() && formElement())
            view()->pixMapFactory()->requestPixmap(NodePointer(formElement()),
                                                   ripConfigWord(value, 1), true, false);
        return;
    }
    FWidget::updateAttribute(name, value);
}

void FRipFIELD_BMP::setPixmap(const QPixmap &pixmap, const QString &name, bool,
                              Node::pixmapType type)
{
    if (!m_button)
        return;
    m_button->setIcon(QIcon(pixmap));
    setButtonIconSize(m_button, pixmap);
    m_button->setPixmapPixelRatio(pixmap.devicePixelRatio());
    // The image name also records whether the picture was found, so a missing one can be told
    // apart.
    m_button->setImageName(View::qaImageName(name, type != Node::PIXMAPTYPENOTFOUND));
}

void FRipFIELD_BMP::setButtonPixmap(const QPixmap &pixmap, const QString &name, bool found)
{
    setPixmap(pixmap, name, false, found ? Node::PIXMAPTYPEFOUND : Node::PIXMAPTYPENOTFOUND);
}

void FRipFIELD_BMP::setButtonSVG(const QByteArray &data, const QString &name, Node::pixmapType type)
{
    QSvgRenderer renderer(data);
    const int side = m_button ? m_button->iconSize().height() : 16;
    // The picture is drawn as a square of the button's icon height, so a height of 24 gives 24 by
    // 24, and 16 is used without a button. Unreadable data gives an empty pixmap, which still
    // replaces the former icon.
    setPixmap(renderer.isValid() ? svgToPixmap(&renderer, side, side, true, true) : QPixmap(), name,
              false, type);
}

void FRipFIELD_BMP::setButtonSVGByFile(const QString &file, const QString &name,
                                       Node::pixmapType type)
{
    QSvgRenderer renderer(file);
    const int side = m_button ? m_button->iconSize().height() : 16;
    setPixmap(renderer.isValid() ? svgToPixmap(&renderer, side, side, true, true) : QPixmap(), name,
              false, type);
}

void FRipFIELD_BMP::clicked()
{
    FormElement *element = formElement();
    if (!element || !view())
        return;
    // Either sign is enough to send the key at once: the focus was already requested, or the field
    // is marked as current.
    if (element->focusRequested() || isCurrentMarked()) {
        if (ControllerUI *queue = view()->controllerUI())
            queue->addKeyEvent(keyOf(ripConfig(decoration())), -1);
        return;
    }
    // Stored before the focus is requested, so that a focus change arriving during that call
    // already finds the click.
    view()->setButtonPressedNode(NodePointer(element));
    element->requestFocus(-1);
}

bool FRipFIELD_BMP::runPendingClick()
{
    if (!view() || !formElement() || view()->buttonPressedNode().get() != formElement())
        return false;
    // The node is cleared before the replay because setFocus() and setCurrent() both come here;
    // otherwise one click could send the key twice. If the field is still not current, clicked()
    // stores the node again and repeats the request.
    view()->setButtonPressedNode(NodePointer());
    clicked();
    return true;
}

void FRipFIELD_BMP::setFocus()
{
    FWidget::setFocus();
    runPendingClick();
}

void FRipFIELD_BMP::setCurrent(bool current)
{
    FWidget::setCurrent(current);
    // Losing the current mark must not replay a click, so only the gain does.
    if (current)
        runPendingClick();
}

bool FRipFIELD_BMP::eventFilter(QObject *watched, QEvent *event)
{
    FormElement *element = formElement();
    WLineEdit *edit = wLineEdit();
    if (!element || !edit || watched != edit)
        return FWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!element->focusRequested()) {
            ripSetPendingTarget(this);
            // The mouse position is turned into a text position, so the cursor can land where the
            // user pressed and not at a default place.
            element->requestFocus(edit->cursorPositionAt(mouse->position().toPoint()));
        }
        if (element->handleDebugClick(element->widget(), mouse))
            return true;
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (ControllerUI *queue = view() ? view()->controllerUI() : nullptr;
            queue && queue->filterKeyPress(key))
            return true;
        // Alt with Up or Down acts as a click on the button, but only while the button is enabled.
        // The event then still goes on to the base class.
        if (m_button && m_button->isEnabled() && (key->modifiers() & Qt::AltModifier) &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down))
            clicked();
    }
    return FWidget::eventFilter(watched, event);
}

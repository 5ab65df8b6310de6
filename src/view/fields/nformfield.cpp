/*
 * Links the node of a form field to the controller that drives its widget. The decoration arrives
 * as a child; createView() asks it for a controller, takes over the widget and replays attributes
 * that came earlier, and afterChildrenBuilt() adds the value. Later attribute changes go to the
 * controller, while the current-row mark waits for the end of the update. Calls such as copy,
 * paste and cursor do nothing while there is no controller.
 */
#include "view/fields/nformfield.h"

#include "common/defaultvalues.h"
#include "common/logmessage.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/viewconstants.h"
#include "view/fields/decoration.h"
#include "view/fields/fbuttonimages.h"
#include "view/fields/fdatetimeformats.h"
#include "view/fields/fdatetimepicker.h"
#include "view/fields/fwidget.h"
#include "view/nodes/nscrollarea.h"

#include <QFocusFrame>
#include <QLineEdit>
#include <QStyle>
#include <QWidget>

namespace {

void logAccessibility(const QWidget *widget, const QString &name, const QString &description)
{
    QString text = QStringLiteral(" nformfield.cpp:%1 - %2")
                       .arg(QString::number(__LINE__), widget->objectName());
    if (!name.isEmpty())
        text += QStringLiteral(" - accessibleName: '%1'").arg(name);
    if (!description.isEmpty())
        text += QStringLiteral(" - accessibleDescription: '%1'").arg(description);
    if (ConnectionHost *host = ConnectionHost::instance())
        host->writeLog(
            LogMessage(LogMessage::Accessibility, LogMessage::Lowest, QStringLiteral("-1"), text));
}

} // namespace

NFormField::NFormField(View *view, const NodePointer &parent, int id)
    : AuiFormField(view, parent, id)
{
    // Inactive until the runtime activates the field.
    setAttributeWithoutCheck(aui::attr::active, QStringLiteral("0"), false);
}

NFormField::~NFormField()
{
    deleteFocusFrame();
}

void NFormField::deleteFocusFrame()
{
    // Deleting null does nothing, so callers need not know whether a frame exists.
    delete m_focusFrame.data();
    m_focusFrame = nullptr;
}

void NFormField::childCreated(const NodePointer &child)
{
    // The cast picks out the decoration; other kinds of children change nothing here.
    if (auto *decoration = qobject_cast<Decoration *>(child.get()))
        setDecoration(decoration);
}

void NFormField::reapply(const char *name)
{
    // An attribute that is not set is left alone, so the controller keeps the state it started
    // with.
    if (!isAttributeSet(name))
        return;
    QString value;
    getAttribute(value, name);
    attributeChanged(name, value);
}

// Handles dialogType, active and varType itself and returns early for each. Other attributes go to
// the controller or, without one, to Node, and then text and comment also feed the widget's
// accessible name and description.
void NFormField::attributeChanged(const char *name, const QString &value)
{
    FWidget *own = controller();
    if (name == aui::attr::dialogType) {
        if (own) {
            // A DisplayArray field is read-only even when active; an InputArray field is read-only
            // only while inactive. For other dialogs the lock is lifted here, and a later active
            // change can set it again.
            if (value == aui::val::DisplayArray || value == aui::val::InputArray)
                own->setReadOnly(value == aui::val::DisplayArray || !getActive());
            else
                own->setReadOnly(false);
            own->updateAttribute(name, value);
        }
        // Only noted here: afterUpdateDone() decides once the batch is through, when both
        // dialogType and active have their final values.
        m_currentRowPending = true;
        // Must be stored before the value is sent again, because the shown text can depend on the
        // dialog type: a Construct dialog shows a date as typed, others show it formatted.
        setAttributeWithoutCheck(name, value, true);
        // The value again, under the new dialog type.
        if (own)
            own->updateAttribute(aui::attr::value, getValue());
        return;
    }
    if (name == aui::attr::active) {
        if (own) {
            // Anything but exactly "1" counts as inactive, and a DisplayArray field stays
            // read-only even with "1".
            own->setReadOnly((isSetDialogType() && getDialogType() == aui::val::DisplayArray) ||
                             value != QLatin1String("1"));
            own->setActive(value == QLatin1String("1") ? 1 : 0);
            own->updateAttribute(name, value);
            // The batch end decides read-only again from noEntry: a noEntry
            // field that comes back active stays read-only.
            if (isSetNoEntry())
                own->updateAttribute(aui::attr::noEntry, QString::number(getNoEntry()));
        }
        m_currentRowPending = true;
        return;
    }
    if (name == aui::attr::varType) {
        // The date and time kinds follow the variable's type.
        if (DateTimeFormats *formats = DateTimeFormats::of(decoration()))
            formats->updateFormat(value);
        // The picker comes after the decoration, so that it refreshes from formats that already
        // fit the new type.
        if (auto *picker = qobject_cast<FDateTimePicker *>(own))
            picker->updateDisplayFormat();
        return;
    }
    if (own) {
        // These three need the base handling as well as the controller; the others reach the
        // controller alone.
        if (name == aui::attr::hidden || name == aui::attr::cursor || name == aui::attr::cursor2)
            Node::attributeChanged(name, value);
        own->updateAttribute(name, value);
    } else {
        Node::attributeChanged(name, value);
    }
    QWidget *w = widget();
    if (!w)
        return;
    if (name == aui::attr::text) {
        // A blank stands in for an empty text. The comment branch below treats a name of one blank
        // as no name.
        const QString accessible = value.isEmpty() ? ViewText::oneSpace : value;
        w->setAccessibleName(accessible);
        logAccessibility(w, accessible, QString());
    } else if (name == aui::attr::comment) {
        const QString description = value.isEmpty() ? ViewText::oneSpace : value;
        w->setAccessibleDescription(description);
        // The comment doubles as the name when no text gave one. After an empty text the name is a
        // blank, and the comment "Customer number" replaces it; a name such as "Customer" stays.
        if (w->accessibleName().isEmpty() ||
            (w->accessibleName() == ViewText::oneSpace && !value.isEmpty()))
            w->setAccessibleName(description);
        logAccessibility(w, w->accessibleName(), description);
    }
}

void NFormField::refreshStyle()
{
    applyStyle(nullptr);
}

void NFormField::afterUpdateDone()
{
    FWidget *own = controller();
    if (!own)
        return;
    if (m_currentRowPending) {
        // Both attributes are read here rather than when they change, so their order within the
        // batch does not matter.
        const bool current = getActive() && getDialogType() == aui::val::DisplayArray;
        own->setCurrent(current);
        m_currentRowPending = false;
        // A field that is no longer current must not keep the frame that takeFocus() drew round
        // it.
        if (!current)
            deleteFocusFrame();
    }
    own->afterUpdateDone();
}

void NFormField::takeFocus()
{
    // The base class takes the focus for any dialog type; the rest concerns array dialogs, which
    // have a current row.
    FormElement::takeFocus();
    const QString type = effectiveDialogType();
    if (type != aui::val::DisplayArray && type != aui::val::InputArray)
        return;
    // The record's thin bar shows the user where the current row is.
    if (auto *area =
            dynamic_cast<NScrollArea *>(NScrollArea::findForScreenRecord(NodePointer(this)).get()))
        area->scheduleScrollUpdate();
    FWidget *own = controller();
    QWidget *w = own ? own->widget() : nullptr;
    // The class name is compared exactly, so a style derived from QWindowsStyle under its own
    // class name gets no frame.
    if (type == aui::val::DisplayArray && w &&
        qstrcmp(w->style()->metaObject()->className(), "QWindowsStyle") == 0) {
        deleteFocusFrame();
        // Any earlier frame is gone by now, so a field holds one at most. Setting the widget makes
        // Qt place the frame round it and follow its moves.
        m_focusFrame = new QFocusFrame;
        m_focusFrame->setWidget(w);
    }
}

void NFormField::applyCursor()
{
    if (FWidget *own = controller())
        own->applyCursor();
}

void NFormField::editCopy()
{
    if (FWidget *own = controller())
        own->editCopy();
}

void NFormField::editCut()
{
    if (FWidget *own = controller())
        own->editCut();
}

void NFormField::editPaste()
{
    if (FWidget *own = controller())
        own->editPaste();
}

void NFormField::askForValueValidation(bool ask)
{
    if (FWidget *own = controller())
        own->askForValueValidation(ask);
}

QString NFormField::qaObjectName() const
{
    // Window "orders", tag "FormField" and column "cust" give "orders_FormField_cust". Without a
    // window the name is empty, not partial.
    const NodePointer enclosing = const_cast<NFormField *>(this)->window();
    if (!enclosing)
        return QString();
    return enclosing->getName() + QLatin1Char('_') + QLatin1String(tag()) + QLatin1Char('_') +
           getColName();
}

void NFormField::afterUpdate()
{
    FormElement::afterUpdate();
    // The frame is dropped with each update; takeFocus() is where a new one is made.
    deleteFocusFrame();
    if (FWidget *own = controller(); own && own->widget())
        own->widget()->update();
}

void NFormField::createView()
{
    // The decoration decides which kind of editor is built, so without one there is nothing to
    // create yet.
    Decoration *own = decoration();
    if (!own)
        return;
    // The widget of the parent, or of the nearest node above it that has one.
    QWidget *parentWidget = nullptr;
    for (Node *node = parentNode().get(); node && !parentWidget; node = node->parentNode().get())
        parentWidget = node->widget();
    const Shared<FormElement> self(this);
    FWidget *created = own->createFieldController(self, parentWidget);
    if (!created)
        return;
    // Controller and widget are set before the parent is told, so that it finds both when it
    // handles the new child.
    setController(created);
    setWidget(created->widget());
    if (parentNode())
        parentNode()->childCreated(NodePointer(this));
    // The order of the replay below matters. For an ordinary input dialog with active "0",
    // dialogType first lifts read-only and active then sets it; the other way round, an inactive
    // field would take input. noEntry comes last so that it has the final say.
    own->copyAttributesTo(NodePointer(this));
    own->updateFont();
    // noEntry too: a field built read-only must not take input until its
    // next update.
    for (const char *name :
         {aui::attr::dialogType, aui::attr::active, aui::attr::numAlign, aui::attr::noEntry})
        reapply(name);
}

void NFormField::applyColors(const QColor &foreground, const QColor &background)
{
    if (FWidget *own = controller())
        own->applyColorAttributes(foreground, background);
}

void NFormField::styleAttribute(QString &value, int attribute, int *state)
{
    // A null pointer or -1 means that the state is not known yet. It is then worked out from the
    // controller and written back, so a caller that looks up several attributes with one variable
    // has it computed once.
    int pseudoState = state ? *state : -1;
    if (pseudoState == -1) {
        pseudoState = controller() ? controller()->stylePseudoState() : 0;
        if (state)
            *state = pseudoState;
    }
    // The style is looked up under the decoration's tag and style name; without a decoration the
    // field's own tag is used, with no style name.
    Decoration *own = decoration();
    value = lookupFieldStyle(view(), attribute, own ? own->tag() : tag(),
                             own ? own->getStyle() : QString(), pseudoState);
}

void NFormField::installEventFilterOn(QObject *object)
{
    if (FWidget *own = controller())
        own->installEventFilterOn(object);
}

// The label a form layout made for the field: its mnemonic asks the runtime
// for the field, as the field's own widgets do.
void NFormField::attachLabelWidget(QWidget *label)
{
    installEventFilterOn(label);
}

void NFormField::afterChildrenBuilt()
{
    // The value waits for the children because showing it can need them: a combo box finds its
    // text among its Items.
    reapply(aui::attr::value);
    if (FWidget *own = controller())
        own->updateAlignment();
    // Building ends like an update, which settles a current-row mark left pending by the replay in
    // createView().
    afterUpdateDone();
}

bool NFormField::applyPixmap(const QPixmap &pixmap)
{
    FWidget *own = controller();
    // False tells the caller that there is no widget to take the picture yet.
    if (!own || !own->widget())
        return false;
    // The controller knows where its kind of widget shows a background.
    own->setBackgroundPixmap(pixmap, false);
    return true;
}

bool NFormField::setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                           Node::pixmapType type)
{
    // A controller with button images takes the picture itself unless `apply` is set. The cast
    // gives null for a missing controller as well as for another kind, so both cases fall through
    // to the base class.
    if (auto *target = dynamic_cast<FieldButtonImages *>(controller()); target && !apply) {
        target->setButtonPixmap(pixmap, name, type != Node::PIXMAPTYPENOTFOUND);
        return true;
    }
    return AuiFormField::setPixmap(pixmap, name, apply, type);
}

void NFormField::setSVG(const QByteArray &data, const QString &name, bool apply,
                        Node::pixmapType type)
{
    // The same routing as in setPixmap(), here for SVG data.
    if (auto *target = dynamic_cast<FieldButtonImages *>(controller()); target && !apply) {
        target->setButtonSVG(data, name, type);
        return;
    }
    AuiFormField::setSVG(data, name, apply, type);
}

void NFormField::setSVGByFile(const QString &file, const QString &name, bool apply,
                              Node::pixmapType type)
{
    // Again the routing of setPixmap(), with a file in place of the data.
    if (auto *target = dynamic_cast<FieldButtonImages *>(controller()); target && !apply) {
        target->setButtonSVGByFile(file, name, type);
        return;
    }
    AuiFormField::setSVGByFile(file, name, apply, type);
}

void NFormField::setMovie(const QByteArray &data, const QString &name, bool apply,
                          Node::pixmapType type)
{
    const Decoration *own = decoration();
    // The decoration's tag decides here, not the controller's class: only an Image field hands a
    // movie to its controller.
    if (!apply && own && own->tag() == aui::tag::Image) {
        if (FWidget *field = controller())
            field->setMovie(data, name, false, type);
        return;
    }
    Node::setMovie(data, name, apply, type);
}

void NFormField::updateAccessibility()
{
    if (FWidget *own = controller())
        own->refreshAccessibility();
    else
        Node::updateAccessibility();
}

const QString &NFormField::getComment() const
{
    // The result is a reference, so the fallback has to be a string that outlives the call.
    return decoration() ? decoration()->getComment() : emptyString();
}

bool NFormField::isSetComment() const
{
    return decoration() && decoration()->isSetComment();
}

bool NFormField::hasComment() const
{
    return decoration() && decoration()->hasComment();
}

void NFormField::requestFocus(int cursor)
{
    View *owner = view();
    if (!owner)
        return;
    const NodePointer self(this);
    owner->setCursorNode(self);
    const NodePointer current =
        owner->currentNode() ? owner->currentNode() : owner->userInterfaceNode();
    // Moving from another node asks that node to have its value validated; a request for the field
    // that is already current passes false.
    if (current)
        current->askForValueValidation(current != self);
    int cursor2 = cursor;
    // -1 stands for the whole text: "Berlin" gives cursor 0 and cursor2 6, and without a line edit
    // both are 0. Any other position is used for both, so 4 gives 4 and 4.
    if (cursor == -1) {
        const FWidget *own = controller();
        const QLineEdit *edit = own ? own->lineEdit() : nullptr;
        cursor = 0;
        cursor2 = edit ? int(edit->text().size()) : 0;
    }
    // Forced: the runtime moves the focus here even when the positions equal
    // the ones it holds.
    ControllerUI *queue = owner->controllerUI();
    if (!queue)
        return;
    queue->addConfigureEvent(self, aui::attr::cursor, QString::number(cursor), true, true);
    const AUIConnection *connection = owner->connection();
    if (!connection || !connection->isHandshakeDone())
        queue->addConfigureEvent(self, aui::attr::cursor2, QString::number(cursor2), true, true);
    queue->scheduleFlush();
}

NodePointer NFormField::valueContainer()
{
    return NodePointer(this);
}

void NFormField::replayPendingContextMenu()
{
    if (FWidget *own = controller())
        own->replayPendingContextMenu();
}

/*
 * Decides when a local action is available and carries it out, choosing by the part of its name
 * after the last dot. updateAvailability stores active and, for rich text, the checked state;
 * perform relies on that stored value and then runs the matching branch. Both find the current
 * node, the folder and the text editor through the same helpers, so an action is enabled for the
 * same kind of target that it acts on. Row, page and select-all names go to updateRowAvailability
 * and performRowAction, whose result tells whether the name was theirs.
 */
#include "view/actions/nlocalaction.h"

#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/actions/localactionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/ftextedit.h"
#include "view/nodes/nfolder.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/tables/nmatrix.h"
#include "view/tables/ntable.h"

#include <QWidget>

namespace {

// An attribute counts only when it is both present and true. A null node gives false, so a missing
// current node does not count as uneditable.
bool declaresTrue(const Node *node, bool (Node::*has)() const, bool (Node::*get)() const)
{
    return node && (node->*has)() && (node->*get)();
}

// The nearest Folder at or above node.
NFolder *enclosingFolder(const NodePointer &node)
{
    for (Node *n = node.get(); n; n = n->parentNode().get()) {
        // The search ends at the first node tagged Folder, even if the cast then fails and gives
        // null.
        if (n->tag() == aui::tag::Folder)
            return dynamic_cast<NFolder *>(n);
    }
    return nullptr;
}

// The field of the current node, or of an array's current cell, when it is
// a TextEdit; its controller counts only in HTML mode.
struct RichTextEditor
{
    bool textEdit = false;
    FTextEdit *controller = nullptr;
};

RichTextEditor richTextEditor(const NodePointer &current)
{
    NodePointer field;
    if (!current)
        return {};
    // Any other kind of node leaves field null; the casts below then give null as well, and the
    // result is an empty editor.
    if (current->tag() == aui::tag::FormField)
        field = current;
    else if (auto *table = dynamic_cast<NTable *>(current.get()))
        field = table->currentCellValue();
    else if (auto *matrix = dynamic_cast<NMatrix *>(current.get()))
        field = matrix->currentValue();
    auto *element = dynamic_cast<FormElement *>(field.get());
    const Node *decoration = element ? element->decoration() : nullptr;
    if (!decoration || decoration->tag() != aui::tag::TextEdit)
        return {};
    auto *own = qobject_cast<FTextEdit *>(element->controller());
    // textEdit can be true with a null controller: the field is a TextEdit, but in plain-text mode
    // or without an editor widget. Callers must test the controller before using it.
    return {true, own && own->isRichText() && own->editor() ? own : nullptr};
}

// The rich-text names whose button shows a checked state.
bool isCheckableRichText(const QString &name)
{
    // The excluded names change a size or an indent by steps and have no on or off state. Any
    // other string gives true, so the caller has to make sure first that it is a rich-text name.
    return name != QLatin1String("richtextincreasefontsize") &&
           name != QLatin1String("richtextdecreasefontsize") &&
           name != QLatin1String("richtextincreaseindent") &&
           name != QLatin1String("richtextdecreaseindent");
}

bool richTextChecked(const QString &name, const FTextEdit *own)
{
    const Qt::Alignment horizontal = own->paragraphAlignment() & Qt::AlignHorizontal_Mask;
    if (name == QLatin1String("richtextbold"))
        return own->isBold();
    if (name == QLatin1String("richtextitalic"))
        return own->isItalic();
    if (name == QLatin1String("richtextunderline"))
        return own->isUnderline();
    if (name == QLatin1String("richtextalignleft"))
        return horizontal & Qt::AlignLeft;
    if (name == QLatin1String("richtextaligncenter"))
        return horizontal & Qt::AlignHCenter;
    if (name == QLatin1String("richtextalignright"))
        return horizontal & Qt::AlignRight;
    if (name == QLatin1String("richtextalignjustify"))
        return horizontal & Qt::AlignJustify;
    if (name == QLatin1String("richtextlistbullet"))
        return own->isListBullet();
    if (name == QLatin1String("richtextlistdecimal"))
        return own->isListDecimal();
    // A rich-text name without a test above is shown unchecked.
    return false;
}

} // namespace

// For example "orders.nextrow" gives "nextrow", and "nextrow" is returned whole. With several dots
// this cuts at the last one, whereas rowTarget() takes its prefix up to the first: "a.b.nextrow"
// has the base "nextrow" and the prefix "a".
QString NLocalAction::baseName() const
{
    const QString &name = getName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

NodePointer NLocalAction::currentNode() const
{
    const View *owner = view();
    if (!owner)
        return NodePointer();
    // With no node in focus the root node stands in, so the result is null only if the view or the
    // root is missing.
    return owner->currentNode() ? owner->currentNode() : owner->userInterfaceNode();
}

void NLocalAction::store(const char *name, bool on)
{
    setAttributeWithoutCheck(name, on ? QStringLiteral("1") : QStringLiteral("0"), true);
}

void NLocalAction::updateAvailability(bool selection)
{
    const QString base = baseName();
    const NodePointer &parent = parentNode();
    // The interrupt action is exempt from the parent's state, here and in perform(), so an
    // inactive parent does not block it.
    if (base != QLatin1String("interrupt") && parent && !parent->getActive()) {
        store(aui::attr::active, false);
        return;
    }
    const NodePointer current = currentNode();
    const View *owner = view();
    if (base == QLatin1String("editcopy")) {
        store(aui::attr::active, selection);
    } else if (base == QLatin1String("editcut")) {
        store(aui::attr::active, selection && !declaresTrue(current.get(), &Node::hasUneditable,
                                                            &Node::getUneditable));
    } else if (base == QLatin1String("editpaste")) {
        // Pasting needs an editable node and text on the clipboard; without a view it is
        // unavailable.
        store(aui::attr::active,
              current && current->isEditable() && owner && owner->clipboardHasText());
    } else if (base == QLatin1String("nextfield") || base == QLatin1String("prevfield")) {
        // A null tag matches none of the names below, so the field moves are unavailable when
        // there is no current node.
        const char *tag = current ? current->tag() : nullptr;
        store(aui::attr::active, tag == aui::tag::FormField || tag == aui::tag::Table ||
                                     tag == aui::tag::Matrix || tag == aui::tag::Action ||
                                     tag == aui::tag::Button);
    } else if (base == QLatin1String("nexttab") || base == QLatin1String("prevtab")) {
        store(aui::attr::active, enclosingFolder(current) != nullptr);
    } else if (base == QLatin1String("interrupt")) {
        // Only the key is refreshed here; active keeps its value.
        copyInterruptKey();
    } else if (updateRowAvailability(base)) {
        // A row, page or select-all name.
    } else if (base.startsWith(QLatin1String("richtext")) &&
               LocalActionManager::isLocalActionName(base)) {
        // A plain-text TextEdit enables the action too, unchecked: its
        // perform does nothing.
        const RichTextEditor editor = richTextEditor(current);
        store(aui::attr::active, editor.textEdit);
        if (isCheckableRichText(base))
            store(aui::attr::uChecked,
                  editor.controller && richTextChecked(base, editor.controller));
    } else if (LocalActionManager::isLocalActionName(base)) {
        // Rows, pages and select-all need the arrays to answer for them:
        // unavailable meanwhile.
        store(aui::attr::active, false);
    }
    // The stored value is read back, so a name that no branch handled leaves the button in the
    // state it already had.
    if (QWidget *button = widget())
        button->setEnabled(getActive());
}

// Runs on each availability update, because the front window can change and its Form may define
// another key.
void NLocalAction::copyInterruptKey()
{
    View *owner = view();
    if (!owner)
        return;
    // The first visible Form of the front window, else the action's own.
    NodePointer formNode;
    if (auto *root = dynamic_cast<NUserInterface *>(owner->userInterfaceNode().get())) {
        const NodePointer front = root->currentWindowNode();
        // A window already marked as removed is passed over, and the action's own Form is used.
        if (auto *host = dynamic_cast<NWindow *>(front.get()); host && !front->flags().removed)
            formNode = host->childForm();
    }
    if (!formNode)
        formNode = form();
    const NodePointer defaults = owner->findActionDefault(QStringLiteral("interrupt"), formNode);
    if (!defaults)
        return;
    QString key;
    defaults->getAttribute(key, aui::attr::acceleratorName);
    // An ActionDefault without a key leaves the present accelerator in force.
    if (key.isEmpty())
        return;
    owner->actionManager()->changeAccelerator(ActionNodePointer(this), key, 1);
    // Only the remembered copy is in upper case: "Control-c" is kept here as "CONTROL-C", while
    // the attribute stores it as written.
    m_defaultAccelerator = key.toUpper();
    setAttributeWithoutCheck(aui::attr::acceleratorName, key, true);
}

// Both managers drop the action before the base class runs its removal.
void NLocalAction::removing()
{
    if (View *owner = view()) {
        owner->actionManager()->removeAction(ActionNodePointer(this));
        owner->localActionManager()->removeLocalAction(NodePointer(this));
    }
    AuiLocalAction::removing();
}

void NLocalAction::createView()
{
    View *owner = view();
    if (!owner)
        return;
    if (const NodePointer defaults = owner->findActionDefault(getName(), form())) {
        for (int i = 0; i < defaults->attributeCount(); ++i) {
            const char *name = defaults->attributeName(i);
            // Names that begin with an underscore are not copied. Attributes the default never set
            // are skipped too, so they cannot overwrite the action's own values.
            if (!name || name[0] == '_' || !defaults->isAttributeSet(name))
                continue;
            QString value;
            defaults->getAttribute(value, name);
            if (name == aui::attr::acceleratorName) {
                // The first-row and last-row actions put this key back later on a display array;
                // if it is still null they take HOME or END.
                m_defaultAccelerator = value.toUpper();
                setAttributeWithoutCheck(name, value, true);
            } else {
                setAttributeWithoutCheck(name, value, false);
            }
        }
    }
    // Registered last, when the defaults, including the key, are already in place.
    owner->actionManager()->registerAction(ActionNodePointer(this));
}

// True means that the name was handled, not that anything changed: "editcopy" without a current
// node still returns true. An inactive action, a missing view or an unknown name gives false.
bool NLocalAction::perform()
{
    if (!getActive())
        return false;
    const QString base = baseName();
    const NodePointer &parent = parentNode();
    // Tested again because the parent may have become inactive since active was last stored.
    if (base != QLatin1String("interrupt") && parent && !parent->getActive())
        return false;
    View *owner = view();
    if (!owner)
        return false;
    const NodePointer current = currentNode();
    if (base == QLatin1String("editcopy")) {
        if (current)
            current->editCopy();
    } else if (base == QLatin1String("editcut")) {
        if (current)
            current->editCut();
    } else if (base == QLatin1String("editpaste")) {
        if (current)
            current->editPaste();
    } else if (base == QLatin1String("nextfield") || base == QLatin1String("prevfield")) {
        // The runtime moves the focus as if the key had been typed; the
        // event names no node.
        if (ControllerUI *queue = owner->controllerUI())
            queue->addKeyEvent(base == QLatin1String("nextfield") ? QStringLiteral("Tab")
                                                                  : QStringLiteral("Shift-Tab"),
                               -1);
    } else if (base == QLatin1String("interrupt")) {
        // Goes straight to the connection, not through the controller's event queue that the field
        // moves use.
        if (AUIConnection *connection = owner->connection())
            connection->sendInterrupt();
    } else if (base == QLatin1String("nexttab") || base == QLatin1String("prevtab")) {
        if (NFolder *folder = enclosingFolder(current)) {
            // Holds the folder while its page changes, in case the change releases it elsewhere.
            const NodePointer keep(folder);
            if (base == QLatin1String("nexttab"))
                folder->showNextPage();
            else
                folder->showPreviousPage();
        }
    } else if (performRowAction(base)) {
        // A row, page or select-all name.
    } else if (base.startsWith(QLatin1String("richtext")) &&
               LocalActionManager::isLocalActionName(base)) {
        // Done also when no HTML-mode editor was there to act on.
        if (FTextEdit *own = richTextEditor(current).controller)
            own->performRichTextAction(base);
    } else {
        // The arrays and text editors answer the other names; until they do,
        // nothing was done.
        return false;
    }
    return true;
}

// The panel belongs to the window, so the result is null when the window is not an NWindow.
ActionFrame *NLocalAction::actionPanel()
{
    auto *host = dynamic_cast<NWindow *>(window().get());
    return host ? host->actionPanel() : nullptr;
}

// The module "formedit".
#include "controller/fcmodules.h"

#include "controller/auiconnection.h"
#include "controller/fcdispatcher.h"
#include "view/core/auivocabulary.h"
#include "view/core/formeditor.h"
#include "view/core/nodeselection.h"
#include "view/core/view.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QTabWidget>

FCFormEdit::FCFormEdit(FCDispatcher *dispatcher, AUIConnection *connection)
    : FCTableModule(dispatcher, connection)
{
    functions.insert(QStringLiteral("getselectednodes"), [this] { getSelectedNodes(); });
    functions.insert(QStringLiteral("setselectednodes"), [this] { setSelectedNodes(); });
    functions.insert(QStringLiteral("edit"), [this] { edit(); });
    functions.insert(QStringLiteral("raisefolderpage"), [this] { raiseFolderPage(); });
    functions.insert(QStringLiteral("getclickednode"), [this] { getClickedNode(); });
}

FCFormEdit::~FCFormEdit()
{
    delete editor.data();
}

NodeSelection *FCFormEdit::selection() const
{
    return NodeSelection::of(view());
}

void FCFormEdit::getSelectedNodes()
{
    QStringList ids;
    if (NodeSelection *selected = selection())
        for (const NodePointer &node : selected->nodes())
            ids << QString::number(node->id());
    returnString(ids.join(QLatin1Char(' ')));
}

void FCFormEdit::setSelectedNodes()
{
    if (paramCount() != 1) {
        returnStatus(FCStatus::WrongCall);
        return;
    }
    View *owner = view();
    QList<NodePointer> found;
    // An empty value clears the selection; inside a value, a part that is
    // empty or not a number reads as 0, the UserInterface.
    const QString value = paramValue(0);
    const QStringList parts = value.isEmpty() ? QStringList() : value.split(QLatin1Char(' '));
    for (const QString &part : parts) {
        if (const NodePointer node = owner ? owner->nodeById(part.toInt()) : NodePointer())
            found << node;
    }
    if (NodeSelection *selected = selection()) {
        selected->clear();
        const bool omnivue = connection && connection->isOmnivue();
        for (const NodePointer &node : std::as_const(found)) {
            if (selected->contains(node))
                continue;
            if (omnivue)
                selected->append(node);
            else
                selected->select(node);
        }
    }
    returnStatus(FCStatus::Ok);
}

void FCFormEdit::edit()
{
    if (paramCount() != 2) {
        returnStatus(FCStatus::WrongCall);
        return;
    }
    View *owner = view();
    const NodePointer node = owner ? owner->nodeById(paramValue(0).toInt()) : NodePointer();
    if (!node || node->tag() != aui::tag::Window) {
        returnStatus(FCStatus::WrongCall);
        return;
    }
    enableEditor(node, paramValue(1).toInt() != 0);
    returnStatus(FCStatus::Ok);
}

void FCFormEdit::enableEditor(const NodePointer &window, bool on)
{
    // An existing editor stays on its window, whichever window is named.
    if (!editor)
        editor = new FormEditor(window.get(), view(), window->widget());
    qApp->removeEventFilter(editor);
    if (on) {
        qApp->installEventFilter(editor);
    } else {
        delete editor.data();
        editor.clear();
    }
}

void FCFormEdit::raiseFolderPage()
{
    if (paramCount() != 2) {
        returnStatus(FCStatus::WrongCall);
        return;
    }
    View *owner = view();
    const NodePointer node = owner ? owner->nodeById(paramValue(0).toInt()) : NodePointer();
    const int index = paramValue(1).toInt();
    auto *tabs = node && node->tag() == aui::tag::Folder
                     ? qobject_cast<QTabWidget *>(node->widget())
                     : nullptr;
    if (tabs && index >= 0 && index < tabs->count()) {
        // The runtime is not told: the designer moved the page itself.
        const QSignalBlocker blocker(tabs);
        tabs->setCurrentIndex(index);
    }
    returnStatus(FCStatus::Ok);
}

void FCFormEdit::getClickedNode()
{
    auto *formEditor = qobject_cast<FormEditor *>(editor.data());
    const NodePointer node = formEditor ? formEditor->clickedNode() : NodePointer();
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, node ? node->id() : -1);
    sendResult();
}

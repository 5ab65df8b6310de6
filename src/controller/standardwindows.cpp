// Module "standard": native window handles, keeping and bringing back the
// size of the current window, and hard copies of it.
#include "controller/auiconnection.h"
#include "controller/fcdispatcher.h"
#include "controller/standard.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/widget/hardcopier.h"

#include <QMainWindow>
#include <QPropertyAnimation>

namespace {

NUserInterface *userInterface(View *view)
{
    return dynamic_cast<NUserInterface *>(view ? view->userInterfaceNode().get() : nullptr);
}

} // namespace

void Standard::getWindowId()
{
    if (!acceptCount(1, 1))
        return;
    View *owner = view();
    const NodePointer node = owner ? owner->nodeById(paramValue(0).toInt()) : NodePointer();
    int id = -1;
    if (auto *window = qobject_cast<QMainWindow *>(node ? node->widget() : nullptr))
        id = int(window->winId());
    answerInt(1, id);
}

void Standard::storeSize()
{
    if (!acceptCount(0, 0))
        return;
    View *owner = view();
    NUserInterface *root = userInterface(owner);
    NodePointer window = root ? root->currentWindow() : NodePointer();
    if (window && window->flags().removed)
        window = NodePointer();
    beginResult(FCStatus::Ok);
    int stored = 0;
    if (sizeAnimation) {
        storedWindowId = -1;
        storedSize = QSize(-1, -1);
    } else if (connection && connection->isOmnivue() && owner && owner->ovWebView()) {
        storedSize = owner->ovWebView()->size();
        stored = 1;
    } else if (window && window->widget()) {
        storedWindowId = window->id();
        storedSize = window->widget()->size();
        stored = 1;
    } else {
        storedWindowId = -1;
        storedSize = QSize(-1, -1);
    }
    addIntReturn(1, false, stored);
    sendResult();
}

void Standard::restoreSize()
{
    if (!acceptCount(0, 1))
        return;
    const int duration = paramCount() == 1 ? paramValue(0).toInt() : 1;
    View *owner = view();
    const NodePointer node = owner ? owner->nodeById(storedWindowId) : NodePointer();
    QWidget *target = nullptr;
    if (storedSize.width() > 0 && storedSize.height() > 0 && connection &&
        connection->isOmnivue() && owner)
        target = owner->ovWebView();
    else if (node && node->tag() == aui::tag::Window)
        target = node->widget();
    beginResult(FCStatus::Ok);
    if (!target) {
        addIntReturn(1, false, 0);
        sendResult();
        return;
    }
    sizeAnimation = new QPropertyAnimation(target, "size", target);
    connect(sizeAnimation, &QAbstractAnimation::finished, this, &Standard::animationFinished);
    sizeAnimation->setDuration(qMax(0, duration));
    sizeAnimation->setStartValue(target->size());
    sizeAnimation->setEndValue(storedSize);
    // Any animation that stops goes: one that a newer animation of the same
    // widget stops ends without its finished signal.
    sizeAnimation->start(QAbstractAnimation::DeleteWhenStopped);
    addIntReturn(1, false, 1);
    sendResult();
}

void Standard::animationFinished()
{
    // Only the referenced animation's end clears the reference: an older one
    // that ends leaves the newer one running and referenced.
    if (sender() == sizeAnimation)
        sizeAnimation = nullptr;
}

void Standard::hardCopy()
{
    if (!acceptCount(0, 1))
        return;
    const bool fit = paramCount() == 1 && paramValue(0).toInt() != 0;
    View *owner = view();
    NUserInterface *root = userInterface(owner);
    const NodePointer window = root ? root->currentWindow() : NodePointer();
    QWidget *widget = window ? window->widget() : (root ? root->widget() : nullptr);
    if (!widget) {
        answerInt(1, 0);
        return;
    }
    const QPointer<Standard> self(this);
    const quint64 call = deferReply();
    // The print dialog runs a nested event loop.
    const bool printed = HardCopier::instance()->printPixmap(grabWindowPixmap(widget), fit);
    if (!self || !replyStillWanted(call, QStringLiteral("hard copy")))
        return;
    answerInt(1, printed ? 1 : 0);
}

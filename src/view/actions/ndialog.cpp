/*
 * Ties a dialog's active state to its window. When active changes, attributeChanged takes the
 * panel's strip as the dialog's own widget or lets it go; createView calls it by hand for a value
 * that was already set. A separate ready check starts once the children are built, sees timer
 * events first, and is stopped both on removal and on destruction.
 */
#include "view/actions/ndialog.h"

#include "view/actions/actionframe.h"
#include "view/actions/actionmanager.h"
#include "view/actions/nidleaction.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nform.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wactionframe.h"

#include <QTimerEvent>

NDialog::NDialog(View *view, const NodePointer &parent, int id)
    : AuiDialog(view, parent, id)
    , m_qaReady(aui::tag::Action, QLatin1String("qa_dialog_ready"))
{}

NDialog::~NDialog()
{
    // Covers a dialog destroyed without removing(); after removing() this is a second stop.
    m_qaReady.stop(view());
}

void NDialog::removing()
{
    View *own = view();
    m_qaReady.stop(own);
    auto *host = dynamic_cast<NWindow *>(window().get());
    ActionFrame *panel = host ? host->actionPanel() : nullptr;
    // The panel may already belong to another dialog, which must not lose it here.
    if (panel && panel->owner().get() == this)
        panel->dropOwner();
    // The widget is the window's strip, borrowed on activation, so the dialog lets go of it before
    // the base class runs.
    if (QWidget *main = widget()) {
        if (own)
            own->removeQWidget(main);
        setWidget(nullptr);
    }
    AuiDialog::removing();
}

void NDialog::setDefaultAttributes()
{
    AuiDialog::setDefaultAttributes();
    const NodePointer host = window();
    if (!host)
        return;
    // Only the last Form that is not hidden gives its tables' actions.
    const QList<NodePointer> &children = host->childNodes();
    // Walks backwards and stops at the first match. With a visible Form followed by one whose
    // hidden is 1, the second is skipped and the first supplies the actions. Children that are not
    // Forms fail the cast and are skipped too.
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        auto *form = dynamic_cast<NForm *>(children.at(i).get());
        if (form && form->getHidden() != 1) {
            form->addTableNavigationActions(NodePointer(this));
            return;
        }
    }
}

void NDialog::attributeChanged(const char *name, const QString &value)
{
    if (name != aui::attr::active)
        return;
    const bool active = value == QLatin1String("1");
    auto *host = dynamic_cast<NWindow *>(window().get());
    if (host)
        host->restartFormScrollTimer(active);
    ActionFrame *panel = host ? host->actionPanel() : nullptr;
    if (panel && panel->panelWidget()) {
        if (active) {
            WActionFrameWidget *strip = panel->panelWidget();
            setWidget(strip);
            panel->applyStyle(NodePointer(this), QString());
            strip->setTextAlignment(panel->buttonTextAlignment());
            // Sent on every activation, whether or not the alignment differs from the previous
            // dialog's.
            emit strip->textAlignmentChanged(panel->buttonTextAlignment());
            NodePointer source(host);
            View *own = view();
            auto *root =
                own ? dynamic_cast<NUserInterface *>(own->userInterfaceNode().get()) : nullptr;
            // The spacing style normally comes from the window. For an MDI child under a root of
            // type "container" it comes from the window's parent, if there is one.
            if (root && host->isMdiChild() && root->getType() == QLatin1String("container") &&
                host->parentNode())
                source = host->parentNode();
            QString space;
            source->styleAttribute(space, StyleAttribute::actionPanelButtonSpace, nullptr);
            panel->setButtonSpacing(sizeKeywordToUnits(space));
        } else {
            setWidget(nullptr);
        }
    }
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

void NDialog::createView()
{
    // A dialog whose active was not set leaves the panel and the scroll timer alone.
    if (isSetActive())
        attributeChanged(aui::attr::active,
                         getActive() ? QStringLiteral("1") : QStringLiteral("0"));
}

QFont NDialog::inheritedFont()
{
    auto *host = dynamic_cast<NWindow *>(window().get());
    // In a compat window the strip's font is used, which is possible only while the dialog holds a
    // widget.
    if (host && host->isCompatWindow() && widget())
        return widget()->font();
    return AuiDialog::inheritedFont();
}

void NDialog::afterChildrenBuilt()
{
    m_qaReady.start(this);
}

void NDialog::timerEvent(QTimerEvent *event)
{
    // Timers that the ready check does not claim go on to the base class.
    if (!m_qaReady.timerFired(this, event->timerId()))
        AuiDialog::timerEvent(event);
}

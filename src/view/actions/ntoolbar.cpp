/*
 * Builds and maintains the copies of one tool bar node, one widget per host window, held in a hash
 * that nearly every method here reads. createView picks the hosts, createWindowToolBar makes,
 * fills and docks the widget for one of them, and releaseWindowToolBar undoes that. Colour,
 * gradient, pixmap and visibility calls then loop over the hash and skip entries whose widget is
 * gone. For the context menu, eventFilter records the window concerned before the popup runs;
 * switchEnableText and setTextShown depend on that record.
 */
#include "view/actions/ntoolbar.h"

#include "common/textutils.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "view/actions/actionmanager.h"
#include "view/actions/nstartmenu.h"
#include "view/actions/ntoolbaritem.h"
#include "view/actions/ntoolbarseparator.h"
#include "view/actions/ntopmenu.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wtoolbar.h"
#include "view/widget/wtoolbarbutton.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPointer>

namespace {

// The result is a null string for a null node, and stays null when styleAttribute writes nothing.
// createWindowToolBar relies on null to recognise a style that was not given.
QString styleOf(Node *node, int attribute)
{
    QString value;
    if (node)
        node->styleAttribute(value, attribute, nullptr);
    return value;
}

// A missing view and a node of another type both end as nullptr, so callers have a single pointer
// to test.
NUserInterface *rootOf(const View *view)
{
    return view ? dynamic_cast<NUserInterface *>(view->userInterfaceNode().get()) : nullptr;
}

} // namespace

void releaseWindowCopies(View *view, const NodePointer &window)
{
    if (!view || !window)
        return;
    // The reference passed in may lie in a container that the releases below change, so a copy of
    // the handle is used from here on.
    const NodePointer keep = window;
    // The loop runs over a copy of the list, so a release that alters the view's own list cannot
    // disturb the iteration.
    const QList<NodePointer> toolBars = view->userInterfaceToolBars();
    for (const NodePointer &toolBar : toolBars) {
        if (auto *node = dynamic_cast<NToolBar *>(toolBar.get()))
            node->releaseWindowToolBar(keep);
    }
    const QList<NodePointer> topMenus = view->topMenus();
    for (const NodePointer &topMenu : topMenus) {
        if (auto *node = dynamic_cast<NTopMenu *>(topMenu.get()))
            node->releaseWindowMenu(keep);
    }
    if (NTopMenu *own = NTopMenu::ownTopMenuOf(keep))
        own->releaseWindowMenu(keep);
    // The tree goes first, so that its release reports no selection change.
    if (auto *startMenu = dynamic_cast<NStartMenu *>(view->startMenu().get())) {
        startMenu->releaseWindowTree(keep);
        startMenu->releaseWindowMenu(keep);
    }
}

NToolBar::NToolBar(View *view, const NodePointer &parent, int id)
    : AuiToolBar(view, parent, id)
{}

NToolBar::~NToolBar() = default;

// Gives null both for a window without an entry and for an entry whose widget Qt has already
// destroyed.
WToolBar *NToolBar::toolBarOf(const NodePointer &window) const
{
    return m_ToolBarByWindow.value(window);
}

// Matches a part of the text and ignores case, and the first match wins: "TEXTBESIDEICON" puts the
// text beside the icon, while an empty or unknown text ends with text under the icon.
Qt::ToolButtonStyle NToolBar::buttonStyleOf(const QString &textPosition)
{
    if (textPosition.contains(QLatin1String("textBesideIcon"), Qt::CaseInsensitive))
        return Qt::ToolButtonTextBesideIcon;
    if (textPosition.contains(QLatin1String("textFollowSystem"), Qt::CaseInsensitive))
        return Qt::ToolButtonFollowStyle;
    return Qt::ToolButtonTextUnderIcon;
}

void NToolBar::createView()
{
    View *own = view();
    if (!own)
        return;
    const NodePointer self(this);
    if (const NodePointer enclosing = window()) {
        createWindowToolBar(enclosing);
        NUserInterface *root = rootOf(own);
        // Only in traditional mode is a window's own tool bar listed with the view as well; the
        // contains test keeps a repeated call from listing it twice.
        if (root && root->isTraditionalMode() && !own->windowToolBars().contains(self))
            own->windowToolBars().append(self);
        return;
    }
    // This list matters at the end too: releaseWindowCopies finds application tool bars through
    // it, and removing() releases the bars of the view's windows when it finds this node there.
    if (!own->userInterfaceToolBars().contains(self))
        own->userInterfaceToolBars().append(self);
    const QList<NodePointer> windows = own->windows();
    for (const NodePointer &host : windows)
        createWindowToolBar(host);
}

// May be called repeatedly for a host, because an existing entry ends the call. The entry counts
// even if its widget has been destroyed, so a host gets a new bar only after releaseWindowToolBar
// has dropped the old entry.
void NToolBar::createWindowToolBar(const NodePointer &host)
{
    View *own = view();
    if (!own || !host || host->flags().removed || m_ToolBarByWindow.contains(host))
        return;
    NUserInterface *root = rootOf(own);
    QString position = styleOf(host.get(), StyleAttribute::toolBarPosition);
    // Only a null string becomes "top". A text that matches none of the words tested below docks
    // the bar on the right.
    if (position.isNull())
        position = QStringLiteral("top");
    const bool movable = !isFalseString(styleOf(host.get(), StyleAttribute::toolBarDocking));
    const bool tabbed = root && root->isTabbedContainer();
    // The Window tag is tested first, so such a host gets 2 even inside a tabbed container; 0
    // needs both the tabbed container and the MDI container mode, and 1 covers the rest.
    const int kind = host->tag() == aui::tag::Window                  ? 2
                     : tabbed && own->mdiMode() == View::MdiContainer ? 0
                                                                      : 1;
    // A host that declines the tool bar leaves before anything is created or recorded, so
    // toolBarOf returns null for it.
    if (position == QLatin1String("0") || position == QLatin1String("no") ||
        position == QLatin1String("false") || position == QLatin1String("none"))
        return;
    const bool breakAfter = !tabbed;
    WMainWindow *parent = nullptr;
    // Traditional mode falls back to the main window of the user interface when the host's widget
    // is not a main window itself. In other modes such a host simply gets no bar.
    if (root && root->isTraditionalMode()) {
        parent = qobject_cast<WMainWindow *>(host->widget());
        if (!parent)
            parent = qobject_cast<WMainWindow *>(root->widget());
    } else {
        parent = qobject_cast<WMainWindow *>(host->widget());
    }
    if (!parent)
        return;

    // qaObjectName already begins with the enclosing window's name when there is one. An
    // application tool bar has none, so the host's name goes in front to tell its copies apart.
    const QString objectName =
        window() ? qaObjectName() : host->qaObjectName() + QLatin1Char('_') + qaObjectName();
    const bool shown = own->toolBarOption() && !getButtonTextHidden();
    auto *bar = new WToolBar(parent, NodePointer(this), position, kind, shown);
    bar->setObjectName(objectName);
    bar->setPalette(parent->palette());
    bar->setToolButtonStyle(buttonStyleOf(styleOf(this, StyleAttribute::toolBarTextPosition)));
    bar->setMovable(movable);
    bar->setFloatable(movable);
    setOwnFont(bar->font());
    if (bar->style() != parent->style())
        bar->setStyle(parent->style());
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    own->addQWidget(bar, NodePointer(this));
    bar->installEventFilter(this);
    // The entry has to exist before applyStyle runs, since applyColors, applyGradient and
    // applyPixmap reach bars only through this hash.
    m_ToolBarByWindow.insert(host, bar);
    applyStyle();

    // Children that exist by now get their widgets here; those arriving later come through
    // insertChildWidget.
    for (const NodePointer &child : childNodes()) {
        if (auto *item = dynamic_cast<NToolBarItem *>(child.get()))
            item->createButton(host, bar);
        else if (auto *separator = dynamic_cast<NToolBarSeparator *>(child.get()))
            separator->addTo(bar);
    }

    Qt::ToolBarArea area = Qt::RightToolBarArea;
    if (position == QLatin1String("left"))
        area = Qt::LeftToolBarArea;
    else if (position == QLatin1String("bottom"))
        area = Qt::BottomToolBarArea;
    else if (position == QLatin1String("top"))
        area = Qt::TopToolBarArea;
    parent->prependWToolBar(area, bar, breakAfter);
}

void NToolBar::releaseWindowToolBar(const NodePointer &host)
{
    WToolBar *bar = m_ToolBarByWindow.value(host);
    // The key decides, not the pointer: when Qt has already destroyed the bar, its value is null
    // but the children still hold entries for this host that must go.
    if (!m_ToolBarByWindow.contains(host))
        return;
    // If an item kept its entry for this host, createButton would later refuse to build a button
    // for the same window.
    for (const NodePointer &child : childNodes()) {
        if (auto *item = dynamic_cast<NToolBarItem *>(child.get()))
            item->forgetWindow(host);
        else if (auto *separator = dynamic_cast<NToolBarSeparator *>(child.get()))
            separator->forgetToolBar(bar);
    }
    if (bar) {
        // deleteLater leaves the widget alive until control is back in the event loop, so hide
        // takes it off the screen at once.
        bar->hide();
        bar->deleteLater();
    }
    // The host is compared once more after this removal, so callers must not pass a reference to
    // the key stored in the hash.
    m_ToolBarByWindow.remove(host);
    if (m_ContextWindow == host)
        m_ContextWindow = nullptr;
}

// Releases run before the base class's own step because they still need window() and childNodes().
void NToolBar::removing()
{
    View *own = view();
    const NodePointer self(this);
    if (const NodePointer enclosing = window())
        releaseWindowToolBar(enclosing);
    if (own) {
        own->windowToolBars().removeAll(self);
        if (own->userInterfaceToolBars().removeAll(self) > 0) {
            const QList<NodePointer> windows = own->windows();
            for (const NodePointer &host : windows)
                releaseWindowToolBar(host);
        }
    }
    // Whatever is left (a window that never registered, say) goes too.
    const QList<NodePointer> left = m_ToolBarByWindow.keys();
    // The keys were copied beforehand because each release removes an entry from the hash being
    // emptied.
    for (const NodePointer &host : left)
        releaseWindowToolBar(host);
    m_ToolBarByWindow.clear();
    m_ContextWindow = nullptr;
    AuiToolBar::removing();
}

void NToolBar::attributeChanged(const char *name, const QString &value)
{
    // Each item applies this to its own buttons, so the attribute is passed down and does not go
    // on to the base class.
    if (name == aui::attr::buttonTextHidden) {
        for (const NodePointer &child : childNodes())
            child->attributeChanged(name, value);
        return;
    }
    AuiToolBar::attributeChanged(name, value);
}

void NToolBar::showWidget()
{
    // as_const keeps the loop from detaching the implicitly shared hash, and the null check covers
    // bars deleted together with their parent window.
    for (WToolBar *bar : std::as_const(m_ToolBarByWindow))
        if (bar)
            bar->show();
}

void NToolBar::hideWidget()
{
    for (WToolBar *bar : std::as_const(m_ToolBarByWindow))
        if (bar)
            bar->hide();
}

// The laidOut flag lets each child in once. It is set even when no bar exists yet, because
// createWindowToolBar collects the existing children by itself.
void NToolBar::insertChildWidget(const NodePointer &child, int)
{
    if (!child || child->flags().laidOut)
        return;
    for (auto it = m_ToolBarByWindow.cbegin(); it != m_ToolBarByWindow.cend(); ++it) {
        if (auto *item = dynamic_cast<NToolBarItem *>(child.get()))
            item->createButton(it.key(), it.value());
        else if (auto *separator = dynamic_cast<NToolBarSeparator *>(child.get()))
            separator->addTo(it.value());
    }
    child->flags().laidOut = true;
}

// A tag takes precedence over a name, and blanks become underscores: window "main", form "f" and
// tag "my bar" give "main_f_ToolBar_tag_my_bar". An empty tag or name adds nothing.
QString NToolBar::qaObjectName() const
{
    QString objectName;
    if (const NodePointer enclosing = const_cast<NToolBar *>(this)->window())
        objectName = enclosing->getName() + QLatin1Char('_');
    const NodePointer &up = parentNode();
    if (up && up->tag() == aui::tag::Form)
        objectName += up->getName() + QLatin1Char('_');
    objectName += QLatin1String("ToolBar");
    const auto append = [&objectName](QLatin1String prefix, const QString &value) {
        if (!value.isEmpty())
            objectName += prefix + QString(value).replace(QLatin1Char(' '), QLatin1Char('_'));
    };
    if (isSetTag())
        append(QLatin1String("_tag_"), getTag());
    else if (isSetName())
        append(QLatin1String("_name_"), getName());
    return objectName;
}

void NToolBar::applyColors(const QColor &foreground, const QColor &background)
{
    for (WToolBar *bar : std::as_const(m_ToolBarByWindow)) {
        if (!bar)
            continue;
        // All three palette groups are set, so the bar keeps its colours when its window loses
        // focus or the bar is disabled.
        setColors(bar, foreground, background, QPalette::Active);
        setColors(bar, foreground, background, QPalette::Inactive);
        setColors(bar, foreground, background, QPalette::Disabled);
    }
}

void NToolBar::applyGradient(const QGradient &gradient)
{
    for (WToolBar *bar : std::as_const(m_ToolBarByWindow))
        if (bar)
            setBackgroundGradient(bar, gradient);
}

bool NToolBar::applyPixmap(const QPixmap &pixmap)
{
    for (WToolBar *bar : std::as_const(m_ToolBarByWindow))
        if (bar)
            setBackgroundPixmap(bar, pixmap);
    return true;
}

// Hidden text overrides any style. Otherwise the item's own text position comes first, then that
// of the tool bar. A null button is ignored, so callers may pass the result of buttonOf unchecked.
void NToolBar::applyButtonStyle(const NodePointer &item, QWidget *button, bool shown)
{
    auto *tool = qobject_cast<QToolButton *>(button);
    if (!tool || !item)
        return;
    if (!shown) {
        tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return;
    }
    QString position = styleOf(item.get(), StyleAttribute::toolBarTextPosition);
    if (position.isEmpty())
        position = styleOf(this, StyleAttribute::toolBarTextPosition);
    tool->setToolButtonStyle(buttonStyleOf(position));
}

void NToolBar::refreshItemTexts()
{
    // Two passes are needed, since the first item's text may depend on the last one. Items "Open"
    // and "" receive "Open" and a blank; if all are empty, each receives a null string. The result
    // is sent as uText, because sending text would make the item call this method again without
    // end.
    bool anyText = false;
    for (const NodePointer &child : childNodes()) {
        if (child->tag() == aui::tag::ToolBarItem && !child->getText().isEmpty())
            anyText = true;
    }
    for (const NodePointer &child : childNodes()) {
        if (child->tag() != aui::tag::ToolBarItem)
            continue;
        const QString &text = child->getText();
        // A text-less button beside texted ones keeps their height.
        child->attributeChanged(aui::attr::uText, !anyText         ? QString()
                                                  : text.isEmpty() ? QStringLiteral(" ")
                                                                   : text);
    }
}

void NToolBar::setTextShown(bool shown)
{
    WToolBar *bar = m_ToolBarByWindow.value(m_ContextWindow);
    // Left open: a context window without a tool bar of ours changes nothing.
    if (!bar)
        return;
    bar->setTextShown(shown);
    // Bars and buttons created from now on read this option, while the other existing bars keep
    // their present state.
    if (View *own = view())
        own->setToolBarOption(shown);
    for (const NodePointer &child : childNodes()) {
        if (auto *item = dynamic_cast<NToolBarItem *>(child.get()))
            applyButtonStyle(child, item->buttonOf(m_ContextWindow), shown);
    }
}

// Does the work of setTextShown for a given bar instead of the context window. The search is there
// to find the host, which buttonOf needs as its key; a bar that is not in the hash changes
// nothing.
void NToolBar::setUsesTextLabel(WToolBar *toolBar, bool shown)
{
    for (auto it = m_ToolBarByWindow.cbegin(); it != m_ToolBarByWindow.cend(); ++it) {
        if (it.value() != toolBar)
            continue;
        toolBar->setTextShown(shown);
        for (const NodePointer &child : childNodes()) {
            if (auto *item = dynamic_cast<NToolBarItem *>(child.get()))
                applyButtonStyle(child, item->buttonOf(it.key()), shown);
        }
        if (View *own = view())
            own->setToolBarOption(shown);
        return;
    }
}

void NToolBar::switchEnableText()
{
    WToolBar *bar = m_ToolBarByWindow.value(m_ContextWindow);
    if (!bar)
        return;
    // The new state is derived from the bar itself, not from the tick of the menu entry.
    setTextShown(!bar->textShown());
}

// Returning true consumes the event. A Show event only reapplies the style and then continues to
// the bar.
bool NToolBar::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return handleDebugClick(widget, static_cast<QMouseEvent *>(event));
    case QEvent::Show:
        applyStyle();
        return false;
    case QEvent::ContextMenu:
        break;
    default:
        return false;
    }
    View *own = view();
    const NodePointer keep(this);
    auto *request = static_cast<QContextMenuEvent *>(event);
    // The menu is a child of the clicked widget and may be destroyed with it while the popup is
    // open. The QPointer then turns null, and the delete at the end does nothing.
    QPointer<QMenu> menu = new QMenu(widget);
    menu->setObjectName(QStringLiteral("ostrand_popup"));
    if (own)
        own->actionManager()->populateContextMenu(menu);
    // The enclosing window comes first, then the user interface node in MDI container or
    // traditional mode, then the current window unless it is being removed. If none applies the
    // record stays null, the entry is unticked and choosing it has no effect.
    m_ContextWindow = window();
    NUserInterface *root = rootOf(own);
    if (!m_ContextWindow && root) {
        if (own->mdiMode() == View::MdiContainer || root->isTraditionalMode()) {
            m_ContextWindow = own->userInterfaceNode();
        } else {
            const NodePointer front = root->currentWindow();
            if (front && !front->flags().beingRemoved)
                m_ContextWindow = front;
        }
    }
    if (!menu->isEmpty())
        menu->addSeparator();
    QAction *texts = menu->addAction(tr("Enable Text"));
    texts->setCheckable(true);
    WToolBar *contextBar = m_ToolBarByWindow.value(m_ContextWindow);
    texts->setChecked(contextBar && contextBar->textShown());
    // Setting the tick above does not emit triggered, so only a choice by the user reaches the
    // slot.
    connect(texts, &QAction::triggered, this, &NToolBar::switchEnableText);
    QPoint position = QCursor::pos();
    // With the keyboard the mouse may be anywhere, so the menu opens near the corner of the bar's
    // parent instead of at the cursor.
    if (request->reason() == QContextMenuEvent::Keyboard && contextBar &&
        contextBar->parentWidget())
        position = contextBar->parentWidget()->mapToGlobal(QPoint(10, 10));
    // Filling the menu needed less than showing it does: with the view ended or the user interface
    // leaving, only a trace is written, and the menu is still deleted below.
    if (!own || own->isEnded() || !root || root->flags().beingRemoved) {
        if (ConnectionHost *host = ConnectionHost::instance())
            host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"), "eventFilter",
                          __FILE__, __LINE__, -2);
    } else {
        own->execPopupMenu(menu, position);
    }
    delete menu.data();
    return true;
}

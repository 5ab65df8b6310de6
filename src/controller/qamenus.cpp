// The "qa" calls on menus, folders and windows: start and top menu entries,
// pop-up menus, QActions, folder pages and tab icons, action panel names and
// MDI visibility.
#include "controller/qa.h"

#include "common/filecachemanager.h"
#include "controller/fcdispatcher.h"
#include "controller/qaeventplayer.h"
#include "regularfile.h"
#include "view/actions/actionframe.h"
#include "view/actions/nstartmenu.h"
#include "view/actions/nstartmenucommand.h"
#include "view/actions/nstartmenugroup.h"
#include "view/actions/ntopmenucommand.h"
#include "view/actions/ntopmenugroup.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nfolder.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wactionframe.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wstartmenutree.h"
#include "view/widget/wworkspace.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// Answers an attribute that is none of text, active and hidden, so that the caller can tell an
// unsupported question from a value that happens to be empty.
const QString notTested = QStringLiteral("__QA__ATTRIBUTE_NOT_TESTED__");

// The flags share a string slot of the reply with real texts, hence strings instead of numbers.
QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The result is null when there is no View, when its user interface node is not an NUserInterface,
// or when currentWindow() has none to give. Callers therefore test only the returned node.
NodePointer currentWindowOf(View *view)
{
    auto *ui = view ? dynamic_cast<NUserInterface *>(view->userInterfaceNode().get()) : nullptr;
    return ui ? ui->currentWindow() : NodePointer();
}

// An empty string stands for a null window as well as for a node that is not an NWindow. Neither
// equals "poptree", the value getStartMenuInfo compares with.
QString startMenuPosition(const NodePointer &window)
{
    auto *own = dynamic_cast<NWindow *>(window.get());
    return own ? own->style(StyleAttribute::startMenuPosition) : QString();
}

// Tag and type must both fit before a node counts as a folder. A null node is allowed, because the
// tag is read only after the null test; it gives nullptr, as a folder without a tab widget does.
QTabWidget *tabsOf(const NodePointer &node)
{
    auto *folder =
        node && node->tag() == aui::tag::Folder ? dynamic_cast<NFolder *>(node.get()) : nullptr;
    return folder ? folder->tabWidget() : nullptr;
}

// Exact comparison without any tolerance: one differing colour or alpha byte is enough for false.
// Two null images have the same size and no rows, so they compare equal; a caller that needs a
// real picture must test for null first, as getFolderInfo does.
bool sameImage(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    // Both are brought to the same 32-bit layout, so that the storage format alone makes no
    // difference and the four bytes per pixel assumed below hold.
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    // Going row by row compares just the pixels, whatever the distance between rows in memory. For
    // an icon 16 pixels wide that is 64 bytes a row.
    for (int y = 0; y < left.height(); ++y) {
        if (memcmp(left.constScanLine(y), right.constScanLine(y), size_t(left.width()) * 4) != 0)
            return false;
    }
    return true;
}

// Every descendant whose name starts with the panel's gets the suffix after
// the panel's name.
void renamePanelWidgets(QWidget *panel, const QString &suffix)
{
    // An empty name is a prefix of every string, so without this return all descendants would be
    // renamed.
    const QString name = panel->objectName();
    if (name.isEmpty())
        return;
    // The search goes down to any depth but leaves out the panel itself, which keeps its name.
    // With a panel "panel" and the suffix "_menu", a child "panel_ok" becomes "panel_menu_ok",
    // while "ok" stays as it is.
    const QList<QWidget *> children = panel->findChildren<QWidget *>();
    for (QWidget *child : children) {
        QString childName = child->objectName();
        if (!childName.startsWith(name))
            continue;
        childName.replace(name, name + suffix);
        child->setObjectName(childName);
    }
}

} // namespace

// Turns one property of a QAction into the string that the menu calls return. The action is used
// without a test, so it must not be null; getTopMenuInfo answers a missing action with a text of
// its own before coming here.
QString QA::actionAttribute(QAction *action, const QString &attribute)
{
    if (attribute == QLatin1String("text")) {
        // The shortcut follows after a tab: "Save" with Ctrl+S gives "Save", a tab and "Ctrl+S".
        // NativeText is the platform's spelling, so the same action reads differently on macOS.
        const QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
        return shortcut.isEmpty() ? action->text() : action->text() + QLatin1Char('\t') + shortcut;
    }
    if (attribute == QLatin1String("active"))
        return flagText(action->isEnabled());
    // The question is about hidden while QAction knows visible, hence the negation: an invisible
    // action answers 1.
    if (attribute == QLatin1String("hidden"))
        return flagText(!action->isVisible());
    return notTested;
}

// The first parameter picks the sub-command, and the reply is a found flag followed by a text. The
// flag says that there was something to ask, not that the text is filled: a start menu that is
// neither tree, menu nor poptree gives 1 with an empty style. An unknown sub-command is answered
// too, with 0 and an empty text.
void QA::getStartMenuInfo()
{
    if (wrongCount(count() < 1))
        return;
    const QString command = paramValue(0);
    View *target = targetView();
    auto *startMenu = target ? dynamic_cast<NStartMenu *>(target->startMenu().get()) : nullptr;
    const NodePointer window = currentWindowOf(target);
    QString text;
    bool found = false;
    if (command == QLatin1String("getStyle")) {
        if (startMenu) {
            found = true;
            // The start menu's own tree and menu bar for this window are asked first; the window's
            // style counts only when both are missing.
            if (window && startMenu->treeOf(window))
                text = QStringLiteral("tree");
            else if (window && startMenu->menuBarOf(window))
                text = QStringLiteral("menu");
            else if (window && window->tag() == aui::tag::Window &&
                     startMenuPosition(window) == QLatin1String("poptree"))
                text = QStringLiteral("poptree");
        }
    } else if (command == QLatin1String("getTitle")) {
        if (startMenu) {
            found = true;
            WStartMenuTree *tree = window ? startMenu->treeOf(window) : nullptr;
            // The title belongs to the widget around the tree, so a tree without a parent has none
            // to give. With the poptree position it comes from the popup window, which may not
            // exist; the text then stays empty although the flag is 1.
            if (tree && tree->parentWidget())
                text = tree->parentWidget()->windowTitle();
            else if (window && window->tag() == aui::tag::Window &&
                     startMenuPosition(window) == QLatin1String("poptree") &&
                     startMenu->popupWindow())
                text = startMenu->popupWindow()->windowTitle();
        }
    } else if (command == QLatin1String("getItemAttribute")) {
        // Only this sub-command reads a node id and an attribute; the other two need nothing
        // beyond their name.
        if (wrongCount(count() != 3))
            return;
        const NodePointer node = nodeOf(intParam(1));
        const QString attribute = paramValue(2);
        // A null node fails both casts, so its tag is never read. Type and tag must agree here as
        // well, and any node that is neither a start menu command nor a start menu group leaves
        // the flag at 0.
        if (auto *item = dynamic_cast<NStartMenuCommand *>(node.get());
            item && node->tag() == aui::tag::StartMenuCommand) {
            text = item->qaAttributeValue(window, attribute);
            found = true;
        } else if (auto *group = dynamic_cast<NStartMenuGroup *>(node.get());
                   group && node->tag() == aui::tag::StartMenuGroup) {
            text = group->qaAttributeValue(window, attribute);
            found = true;
        }
    }
    beginResult(FCStatus::Ok);
    addIntReturn(1, false, found ? 1 : 0);
    addStringReturn(0, false, text);
    sendResult();
}

// Finds the QAction that a top menu node has in the current window and reads one attribute from
// it. The flag only says that the node is a top menu command or group: if it has no action in that
// window, the flag is still 1 and the text is a NOT_FOUND marker.
void QA::getTopMenuInfo()
{
    if (wrongCount(count() < 1))
        return;
    QString text;
    bool found = false;
    if (paramValue(0) == QLatin1String("getItemAttribute")) {
        if (wrongCount(count() != 3))
            return;
        const NodePointer node = nodeOf(intParam(1));
        const QString attribute = paramValue(2);
        const NodePointer window = currentWindowOf(targetView());
        if (auto *command = dynamic_cast<NTopMenuCommand *>(node.get());
            command && node->tag() == aui::tag::TopMenuCommand) {
            found = true;
            QAction *action = command->actionOf(window);
            text = action ? actionAttribute(action, attribute)
                          : QStringLiteral("__QA__TOPMENUCOMMAND_NOT_FOUND__");
        } else if (auto *group = dynamic_cast<NTopMenuGroup *>(node.get());
                   group && node->tag() == aui::tag::TopMenuGroup) {
            found = true;
            QAction *action = group->actionOf(window);
            // A group's text is returned bare, while actionAttribute would append a shortcut; that
            // is why "text" is handled here and only the two flags are passed on.
            if (!action)
                text = QStringLiteral("__QA__TOPMENUGROUP_NOT_FOUND__");
            else if (attribute == QLatin1String("text"))
                text = action->text();
            else if (attribute == QLatin1String("active") || attribute == QLatin1String("hidden"))
                text = actionAttribute(action, attribute);
            else
                text = notTested;
        }
    }
    beginResult(FCStatus::Ok);
    addIntReturn(1, false, found ? 1 : 0);
    addStringReturn(0, false, text);
    sendResult();
}

// The second parameter is a node id and the first decides what is done with it. A node that is
// missing or of the wrong kind does not fail the call: the status stays Ok and the flag is 0.
void QA::getFolderInfo()
{
    if (wrongCount(count() < 2))
        return;
    const QString command = paramValue(0);
    const NodePointer node = nodeOf(intParam(1));
    // Each sub-command reads only the parameters it is given.
    const auto needs = [this](int parameters) {
        // True means too few parameters, and the branch that asked must return at once.
        return wrongCount(count() < parameters);
    };
    // Sends the complete reply, so a branch calls it once and adds nothing afterwards.
    const auto answer = [this](const QString &text, bool found) {
        beginResult(FCStatus::Ok);
        addIntReturn(1, false, found ? 1 : 0);
        addStringReturn(0, false, text);
        sendResult();
    };
    if (command == QLatin1String("getTitle")) {
        // Here the node is the page and not the folder: the tabs come from its parent node, and
        // the page's own widget gives the index. A widget that is not among those tabs has index
        // -1, which leads to an empty title and the flag 0.
        QTabWidget *tabs =
            node && node->tag() == aui::tag::Page ? tabsOf(node->parentNode()) : nullptr;
        const int index = tabs && node->widget() ? tabs->indexOf(node->widget()) : -1;
        answer(index >= 0 ? tabs->tabText(index) : QString(), index >= 0);
    } else if (command == QLatin1String("getTitleByIndex")) {
        // A missing index reads as 0, the first page.
        QTabWidget *tabs = tabsOf(node);
        const int index = intParam(2);
        // With three tabs the indexes 0 to 2 pass, while -1 and 3 give an empty title and the flag
        // 0.
        const bool inRange = tabs && index >= 0 && index < tabs->count();
        answer(inRange ? tabs->tabText(index) : QString(), inRange);
    } else if (command == QLatin1String("clickOnFolder")) {
        // A missing index reads as 0, the first page.
        QTabWidget *tabs = tabsOf(node);
        const int index = intParam(2);
        const bool inRange = tabs && index >= 0 && index < tabs->count();
        // The reply says only whether the index named a page: it is 1 even when checkView returns
        // true and no event is added. The node needs no test of its own, since tabs exist only for
        // a node that does.
        if (inRange) {
            View *target = targetView();
            QAEventPlayer *player = QAEventPlayer::instance();
            if (!player->checkView(target))
                player->addEvent(
                    new QASendFolderEvent(target, delay(), node->id(), tabs->widget(index)));
        }
        beginResult(FCStatus::Ok);
        addIntReturn(0, false, inRange ? 1 : 0);
        sendResult();
    } else if (command == QLatin1String("getFolderPageIndex")) {
        QTabWidget *tabs = tabsOf(node);
        // A folder without pages answers "-1" with the flag 1, because QTabWidget has no current
        // index then; the flag 0 is kept for a node that is no folder.
        answer(tabs ? QString::number(tabs->currentIndex()) : QString(), tabs != nullptr);
    } else if (command == QLatin1String("isPixmapLike")) {
        if (needs(4))
            return;
        QTabWidget *tabs = tabsOf(node);
        if (!tabs) {
            answer(QStringLiteral("not a folder..."), false);
            return;
        }
        const QString file = paramValue(3);
        const QString path = FileCacheManager::instance()->cachedFileInfo(file).canonicalFilePath();
        // A file that does not exist has an empty canonical path and is not read at all. It ends
        // in the same "not found" text as a file that cannot be read as an image.
        const QImage expected = path.isEmpty() ? QImage() : readRegularImage(path);
        if (expected.isNull()) {
            answer(QStringLiteral("pixmap %1 not found").arg(file), false);
            return;
        }
        // The icon is rendered at the tabs' icon size, and the expected image must have the same
        // pixel size to match. An index outside the tabs yields a null icon, which answers "0"
        // with the flag 1.
        const QImage icon = tabs->tabIcon(intParam(2)).pixmap(tabs->iconSize()).toImage();
        answer(flagText(!icon.isNull() && sameImage(icon, expected)), true);
    } else {
        // An unknown sub-command gets an Ok status without any return values, not a flag of 0.
        beginResult(FCStatus::Ok);
        sendResult();
    }
}

// Replies with a status and then the visibility. The status is -1 without a node or user
// interface, -2 without an MDI workspace and 1 otherwise; the visibility says something only
// together with 1.
void QA::isNodeVisibleMdi()
{
    if (wrongCount(count() != 1))
        return;
    View *target = targetView();
    const NodePointer node = nodeOf(intParam(0));
    auto *ui = target ? dynamic_cast<NUserInterface *>(target->userInterfaceNode().get()) : nullptr;
    int visible = 0;
    int status = 1;
    if (!node || !ui) {
        status = -1;
    } else if (WWorkspace *area = ui->workspace(); !area) {
        status = -2;
    } else if (QWidget *widget = node->widget(); widget && area->isAncestorOf(widget)) {
        // A node without a widget, or with one outside the workspace, does not get here and is
        // answered with status 1 and visibility 0.
        QWidget *viewport = area->viewport();
        const QRect rect(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
        // Only a widget that lies wholly inside counts: in a viewport 800 wide, one of width 200
        // at x 650 reaches to 850 and gives 0. The test is purely geometric and does not notice
        // another window lying on top.
        visible = viewport->rect().contains(rect) ? 1 : 0;
    }
    beginResult(FCStatus::Ok);
    addIntReturn(1, false, status);
    addIntReturn(0, false, visible);
    sendResult();
}

// Two kinds of question share this call. textFor and keyFor are about Qt's standard edit entries
// and need no menu, so they are answered before the menu named by the first parameter is looked
// up. The others examine that QMenu and return a number.
void QA::getPopupMenuInfo()
{
    // The info word and its argument are both needed: nothing is read past
    // the parameters given.
    if (wrongCount(count() < 3))
        return;
    const QString info = paramValue(1);
    const QString argument = paramValue(2);
    beginResult(FCStatus::Ok);
    if (info == QLatin1String("textFor") || info == QLatin1String("keyFor")) {
        static const QStringList words{QStringLiteral("cut"), QStringLiteral("copy"),
                                       QStringLiteral("paste")};
        // The position in words also indexes entries and keys, so the three lists must keep the
        // same order: "paste" is 2 and picks "&Paste" and QKeySequence::Paste.
        const int which = int(words.indexOf(argument));
        if (which < 0) {
            returnErrorString(
                QStringLiteral("wrong param \"%1\", should be one of cut, copy or paste")
                    .arg(argument));
            return;
        }
        QString text;
        if (info == QLatin1String("textFor")) {
            static const char *const entries[] = {"Cu&t", "&Copy", "&Paste"};
            // These are source texts of Qt's QLineEdit context, so the answer follows the
            // installed translators; without a translation it is the English text with its
            // ampersand.
            text = QCoreApplication::translate("QLineEdit", entries[which]);
        } else {
            static const QKeySequence::StandardKey keys[] = {QKeySequence::Cut, QKeySequence::Copy,
                                                             QKeySequence::Paste};
            // A standard key may have several bindings on a platform; this constructor takes the
            // first.
            text = QKeySequence(keys[which]).toString(QKeySequence::NativeText);
        }
        addStringReturn(1, false, text);
        sendResult();
        return;
    }
    auto *menu = qobject_cast<QMenu *>(findWidget(paramValue(0)));
    if (!menu) {
        // No QMenu of that name gives an Ok reply without a value, which differs from the 0 for a
        // menu that lacks the item.
        sendResult();
        return;
    }
    int value = 0;
    const QList<QAction *> actions = menu->actions();
    if (info == QLatin1String("hasItem")) {
        for (QAction *action : actions) {
            // Texts are compared as they stand, ampersand included: an entry "&Copy" is not found
            // as "Copy".
            if (action->text() == argument)
                value = 1;
        }
    } else if (info == QLatin1String("enabled")) {
        // -1 remains when no action has this text, so it can be told from 0 for a disabled one.
        // The search covers the QActions owned below the menu at any depth, not its action list,
        // and the first match decides.
        value = -1;
        const QList<QAction *> children = menu->findChildren<QAction *>();
        for (QAction *action : children) {
            if (action->text() == argument) {
                value = action->isEnabled() ? 1 : 0;
                break;
            }
        }
    } else if (info == QLatin1String("hasIconForText")) {
        for (QAction *action : actions) {
            if (action->text() == argument && !action->icon().isNull())
                value = 1;
        }
    } else {
        returnErrorString(
            QStringLiteral("wrong info \"%1\", should be hasItem, enabled or hasIconForText")
                .arg(info));
        return;
    }
    addIntReturn(1, false, value);
    sendResult();
}

// Gives the widgets of the current window's action panel and ring menu different names, so that a
// search by name can tell them apart. Without a window or a panel nothing is renamed, and the
// reply is still Ok.
void QA::updateActionFrameWidgetNames()
{
    if (wrongCount(count() != 0))
        return;
    auto *window = dynamic_cast<NWindow *>(currentWindowOf(targetView()).get());
    ActionFrame *dialogFrame = window ? window->actionPanel() : nullptr;
    ActionFrame *menuFrame = window ? window->ringMenu() : nullptr;
    QWidget *dialogPanel = dialogFrame ? dialogFrame->panelWidget() : nullptr;
    QWidget *menuPanel = menuFrame ? menuFrame->panelWidget() : nullptr;
    if (dialogPanel)
        renamePanelWidgets(dialogPanel, QStringLiteral("_dialog"));
    // When both frames have the same panel widget, it keeps its "_dialog" names and is not renamed
    // a second time.
    if (menuPanel && menuPanel != dialogPanel)
        renamePanelWidgets(menuPanel, QStringLiteral("_menu"));
    beginResult(FCStatus::Ok);
    sendResult();
}

// Answers 1 for an action without an icon and 0 for one that has it. An unknown name gets an error
// text instead of a number, so it cannot be mistaken for a missing icon.
void QA::isQActionIconNull()
{
    if (wrongCount(count() != 1))
        return;
    const QString name = paramValue(0);
    int found = 0;
    auto *action = qobject_cast<QAction *>(findObject(name, "QAction", true, found));
    if (!action) {
        returnErrorString(QStringLiteral("No QAction named '%1' was found").arg(name));
        return;
    }
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, action->icon().isNull() ? 1 : 0);
    sendResult();
}

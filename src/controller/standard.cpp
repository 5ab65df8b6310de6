#include "controller/standard.h"

#include "common/filecachemanager.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "controller/auiconnection.h"
#include "controller/dll.h"
#include "controller/fcdispatcher.h"
#include "controller/frontcallhost.h"
#include "platform/clipboardwatch.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QNetworkReply>
#include <QPainter>
#include <QPropertyAnimation>

namespace {

const QString kbmapName = QStringLiteral("_kbmap");
// The last runtime version that sends its keyboard map.
constexpr double lastKbmapVersion = 2.2;

} // namespace

void MyQProcess::terminateMySelf(int, QProcess::ExitStatus)
{
    deleteLater();
}

void MyQProcess::onReadyReadStandardError()
{
    standardErrorText = QString::fromUtf8(readAllStandardError());
}

MyEmptyMainWindow::MyEmptyMainWindow() = default;

MyEmptyMainWindow::~MyEmptyMainWindow()
{
    detachChildDialogs(this);
}

int Standard::s_dialogCount = 0;

Standard::Standard(FCDispatcher *dispatcher, AUIConnection *owner)
    : FCExtension(dispatcher, owner)
    , viewGuard(owner ? owner->view() : nullptr)
{
    if (viewGuard)
        connect(viewGuard.data(), &View::viewDeleted, this, &Standard::viewDeleted);
    const std::pair<const char *, Handler> table[] = {
        {"execute", &Standard::execute},
        {"shellexec", &Standard::shellExec},
        {"launchurl", &Standard::launchUrl},
        {"playsound", &Standard::playSound},
        {"openfile", &Standard::openFile},
        {"openfiles", &Standard::openFiles},
        {"savefile", &Standard::saveFile},
        {"opendir", &Standard::openDir},
        {"feinfo", &Standard::feInfo},
        {"getenv", &Standard::getEnv},
        {"cbclear", &Standard::cbClear},
        {"cbpaste", &Standard::cbPaste},
        {"cbset", &Standard::cbSet},
        {"cbget", &Standard::cbGet},
        {"cbadd", &Standard::cbAdd},
        {"mdclose", &Standard::mdClose},
        {"trl_report_start", &Standard::reportStart},
        {"trl_report_printpage", &Standard::reportPrintPage},
        {"trl_report_finish", &Standard::reportFinish},
        {"setenv", &Standard::setEnv},
        {"clearimagecache", &Standard::clearImageCache},
        {"clearfilecache", &Standard::clearFileCache},
        {"getwindowid", &Standard::getWindowId},
        {"hardcopy", &Standard::hardCopy},
        {"setreportfont", &Standard::setReportFont},
        {"setreportprinter", &Standard::setReportPrinter},
        {"storesize", &Standard::storeSize},
        {"restoresize", &Standard::restoreSize},
        {"setwebcomponentpath", &Standard::setWebComponentPath},
        {"isrunning", &Standard::isRunning},
        {"trl_putfile", &Standard::putFile},
        {"trl_getfile", &Standard::getFile},
        {"activeconnectionscount", &Standard::activeConnectionsCount},
    };
    for (const auto &[name, handler] : table)
        functions.insert(QString::fromLatin1(name), handler);
}

Standard::~Standard()
{
    delete sizeAnimation.data();
    releaseReport();
    stopSound();
    TimerManager::stopTimer(viewGuard ? viewGuard->timerManager() : nullptr, soundTimerId);
    if (m_transferReply) {
        m_transferReply->disconnect(this);
        m_transferReply->abort();
        m_transferReply->deleteLater();
    }
}

int Standard::modalDialogCount()
{
    return s_dialogCount;
}

bool Standard::hasFunction(const QString &name) const
{
    return functions.contains(name);
}

void Standard::call(const QString &name)
{
    const auto it = functions.constFind(name.toLower());
    if (it != functions.constEnd()) {
        (this->*it.value())();
        return;
    }
    View *owner = view();
    if (name == kbmapName && owner && owner->runtimeVersionNumber() <= lastKbmapVersion + 1e-9) {
        if (paramCount() != 2) {
            returnStatus(FCStatus::WrongCall);
            return;
        }
        owner->setKeyboardMap(paramValue(1));
        beginResult(FCStatus::Ok);
        sendResult();
        return;
    }
    returnStatus(FCStatus::NoFunction);
}

bool Standard::acceptCount(int minimum, int maximum)
{
    const int count = paramCount();
    if (count >= minimum && (maximum < 0 || count <= maximum))
        return true;
    returnStatus(FCStatus::WrongCall);
    return false;
}

void Standard::answerInt(int position, int value)
{
    beginResult(FCStatus::Ok);
    addIntReturn(position, false, value);
    sendResult();
}

QWidget *Standard::dialogParent(bool create)
{
    View *owner = view();
    QWidget *focus = owner ? owner->currentFocusWidget() : nullptr;
    if (focus && focus->window()->isVisible())
        return focus->window();
    if (!create)
        return nullptr;
    if (!dialogWindow)
        dialogWindow = new MyEmptyMainWindow;
    return dialogWindow;
}

void Standard::setNativeDialogActive(bool active)
{
    View *owner = view();
    if (auto *root =
            dynamic_cast<NUserInterface *>(owner ? owner->userInterfaceNode().get() : nullptr))
        root->setFrontCallDialogOpen(active);
    s_dialogCount += active ? 1 : -1;
}

void Standard::viewDeleted(const View *deleted)
{
    disconnect(deleted, &View::viewDeleted, this, &Standard::viewDeleted);
    if (dialogWindow) {
        detachChildDialogs(dialogWindow);
        dialogWindow->hide();
        return;
    }
    QWidget *focus = deleted->currentFocusWidget();
    QWidget *window = focus ? focus->window() : nullptr;
    auto *root = dynamic_cast<NUserInterface *>(deleted->userInterfaceNode().get());
    if (window && window->isVisible() && root && root->isFrontCallDialogOpen())
        detachChildDialogs(window);
}

// --- clipboard, libraries, caches, applications ---

void Standard::cbClear()
{
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    answerInt(0, 1);
}

void Standard::cbPaste()
{
    beginResult(FCStatus::Ok);
    if (View *owner = view()) {
        const NodePointer node =
            owner->currentNode() ? owner->currentNode() : owner->userInterfaceNode();
        if (node)
            node->editPaste();
    }
    addIntReturn(0, false, 1);
    sendResult();
}

void Standard::cbSet()
{
    if (!acceptCount(1, 1))
        return;
    QGuiApplication::clipboard()->setText(paramValue(0), QClipboard::Clipboard);
    answerInt(0, 1);
}

// The clipboard's owner may be another program that answers late or never:
// the answer waits for it, the GUI thread and the other applications do not.
void Standard::cbGet()
{
    const quint64 call = deferReply();
    ClipboardWatch::readText(this, [this, call](const QString &text) {
        if (!replyStillWanted(call, QStringLiteral("cbget")))
            return;
        beginResult(FCStatus::Ok);
        addStringReturn(1, false, text);
        sendResult();
    });
}

void Standard::cbAdd()
{
    if (!acceptCount(1, 1))
        return;
    const QString added = paramValue(0);
    const quint64 call = deferReply();
    ClipboardWatch::readText(this, [this, call, added](const QString &text) {
        if (!replyStillWanted(call, QStringLiteral("cbadd")))
            return;
        QGuiApplication::clipboard()->setText(text + added, QClipboard::Clipboard);
        answerInt(1, 1);
    });
}

// A call of the library may still run: the unload takes its turn after it.
void Standard::mdClose()
{
    if (!acceptCount(1, 1))
        return;
    const quint64 call = deferReply();
    DLL::unloadLibraryInTurn(paramValue(0), this, [this, call](int unloaded) {
        if (replyStillWanted(call, QStringLiteral("mdclose")))
            answerInt(0, unloaded);
    });
}

void Standard::clearImageCache()
{
    answerInt(1, 1);
}

void Standard::clearFileCache()
{
    FileCacheManager::instance()->clear();
    answerInt(1, 1);
}

void Standard::activeConnectionsCount()
{
    answerInt(0, FrontCallHost::instance()->runningApplicationCount());
}

#include "controller/qa.h"

#include "common/timermanager.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/cfeaui.h"
#include "controller/fcdispatcher.h"
#include "controller/qaeventplayer.h"
#include "view/actions/actionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/widget/ovwebengineview.h"
#include "view/widget/wwebcontainer.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QTimerEvent>
#include <QWidget>

#include <cstdlib>

namespace {

QMutex qaModeMutex;
bool qaModeActive = false;
// Set while a QA error is being reported: one raised meanwhile is dropped.
bool raisingError = false;

constexpr quint8 callRunning = 4;

bool qaModeHook()
{
    return QA::isQAModeActive();
}

void notifyHook(const QString &text)
{
    QA::notifyAllConnections(text);
}

// The connection layer asks the QA state through these.
const bool hooksInstalled = (ConnectionHost::installQAState(&qaModeHook, &notifyHook), true);

// An empty object name counts as the null name's.
bool nameIs(const QString &objectName, const QString &name)
{
    return name.isNull() ? objectName.isEmpty() : objectName == name;
}

QList<QObject *> descendantsNamed(QObject *root, const QString &name)
{
    return root->findChildren<QObject *>(name, Qt::FindChildrenRecursively);
}

// The descendants named name in findChildren's order, leaving out the
// subtrees of roots searched before: roots often lie inside each other (the
// interface widget in its window), and each object is counted once.
void collectNamed(const QObject *parent, const QString &name, const QSet<const QObject *> &searched,
                  QList<QObject *> &found)
{
    for (QObject *child : parent->children()) {
        if (searched.contains(child))
            continue;
        if (name.isNull() || child->objectName() == name)
            found.append(child);
        collectNamed(child, name, searched, found);
    }
}

bool inheritsClass(QObject *object, const char *className)
{
    return className && *className && object->inherits(className);
}

} // namespace

// --- construction and dispatch ---

QA::QA(FCDispatcher *dispatcher, AUIConnection *connection)
    : FCExtension(dispatcher, connection)
{
    (void)hooksInstalled;
    m_ownView = connection ? connection->view() : nullptr;
    if (View *own = m_ownView.data()) {
        connect(own, &View::viewDeleted, this, &QA::viewDeleted);
        connect(own, &View::raiseQAError, this, &QA::raiseError);
    }
}

QA::~QA()
{
    if (currentRecorder() == this)
        setRecorder(nullptr);
    // Nobody is left to answer: the worker stops at its next read.
    m_digestJob.cancel();
}

const QHash<QString, QA::Handler> &QA::functionTable()
{
    static const QHash<QString, Handler> table = [] {
        // Registration order.
        const std::pair<const char *, Handler> entries[] = {
            {"getattribute", &QA::getAttribute},
            {"setattribute", &QA::setAttribute},
            {"gettooltip", &QA::getToolTip},
            {"gettableattributebyid", &QA::getTableAttributeById},
            {"gettablecolumninfo", &QA::getTableColumnInfo},
            {"gettablewidgetcolumnattribute", &QA::getTableWidgetColumnAttribute},
            {"gettablefocuscolumnrow", &QA::getTableFocusColumnRow},
            {"gettablecurrentrowdata", &QA::getTableCurrentRowData},
            {"getclientobjcount", &QA::getClientObjCount},
            {"getclientobjtypecount", &QA::getClientObjTypeCount},
            {"getfocusedwidgetname", &QA::getFocusedWidgetName},
            {"getfontproperty", &QA::getFontProperty},
            {"getmatrixinfo", &QA::getMatrixInfo},
            {"getstartmenuinfo", &QA::getStartMenuInfo},
            {"gettopmenuinfo", &QA::getTopMenuInfo},
            {"getfolderinfo", &QA::getFolderInfo},
            {"isnodevisiblemdi", &QA::isNodeVisibleMdi},
            {"startqa", &QA::startQA},
            {"getinformation", &QA::getInformation},
            {"setignoresettings", &QA::setIgnoreSettings},
            {"removestoredsettings", &QA::removeStoredSettings},
            {"removeallpasswordsandusers", &QA::removeAllPasswordsAndUsers},
            {"settings", &QA::settings},
            {"playeventlist", &QA::playEventList},
            {"callwidgetmethod", &QA::callWidgetMethod},
            {"checktableishighlighted", &QA::checkTableIsHighlighted},
            {"checkmatrixishighlighted", &QA::checkMatrixIsHighlighted},
            {"grabtablecell", &QA::grabTableCell},
            {"checkwidgetbackground", &QA::checkWidgetBackground},
            {"getwidgetbackground", &QA::getWidgetBackground},
            {"getsystemcolor", &QA::getSystemColor},
            {"feedvmevent", &QA::feedVMEvent},
            {"geterrors", &QA::getErrors},
            {"getprocidlist", &QA::getProcIdList},
            {"rc_getinfo", &QA::rcGetInfo},
            {"rc_notifyremote", &QA::rcNotifyRemote},
            {"rc_getnotifyprocid", &QA::rcGetNotifyProcId},
            {"setprocid", &QA::setProcId},
            {"raiseprocid", &QA::raiseProcId},
            {"playlogfile", &QA::playLogFile},
            {"terminateprocid", &QA::terminateProcId},
            {"choosecontextmenuitem", &QA::chooseContextMenuItem},
            {"clicktablecell", &QA::clickTableCell},
            {"selecttablerow", &QA::selectTableRow},
            {"selecttabwidgetpage", &QA::selectTabWidgetPage},
            {"setdragreleasedelay", &QA::setDragReleaseDelay},
            {"dragtablecell", &QA::dragTableCell},
            {"clickmatrixcell", &QA::clickMatrixCell},
            {"clearwebcache", &QA::clearWebCache},
            {"clearwebkitcache", &QA::clearWebCache},
            {"clearfilecache", &QA::clearFileCache},
            {"clearpixmapcache", &QA::clearFileCache},
            {"serializecookies", &QA::serializeCookies},
            {"unserializecookies", &QA::unserializeCookies},
            {"setallcookies", &QA::setAllCookies},
            {"getallcookies", &QA::getAllCookies},
            {"clearcookies", &QA::clearCookies},
            {"enablepixmapcache", &QA::enablePixmapCache},
            {"ls", &QA::listDirectory},
            {"rc_record", &QA::rcRecord},
            {"rc_getrecorderinfo", &QA::rcGetRecorderInfo},
            {"getpid", &QA::getPid},
            {"getpopupmenuinfo", &QA::getPopupMenuInfo},
            {"rc_recordcontinueaut", &QA::rcRecordContinueAut},
            {"popupgroup", &QA::popupGroup},
            {"setrootwidget", &QA::setRootWidget},
            {"shortcut", &QA::shortcut},
            {"grabwidgettofile", &QA::grabWidgetToFile},
            {"pixmapcompare", &QA::pixmapCompare},
            {"seteventdelay", &QA::setEventDelay},
            {"timer", &QA::timer},
            {"noderef", &QA::nodeRef},
            {"testassert", &QA::testAssert},
            {"testraiseerror", &QA::testRaiseError},
            {"checkmd5", &QA::checkMd5},
            {"updateactionframewidgetnames", &QA::updateActionFrameWidgetNames},
            {"closewidget", &QA::closeWidget},
            {"clickonspinwidget", &QA::clickOnSpinWidget},
            {"resizetablecolumn", &QA::resizeTableColumn},
            {"movetablecolumn", &QA::moveTableColumn},
            {"movetoolbar", &QA::moveToolBar},
            {"movedockwidget", &QA::moveDockWidget},
            {"isqactioniconnull", &QA::isQActionIconNull},
            {"movesplitter", &QA::moveSplitter},
            {"getextensiondata", &QA::getExtensionData},
            {"clearextensiondata", &QA::clearExtensionData},
            {"deletecustomdicfiles", &QA::deleteCustomDicFiles},
            {"getcustomdicfilecontent", &QA::getCustomDicFileContent},
            {"setcustomdicfilecontent", &QA::setCustomDicFileContent},
            {"cleardictionarycache", &QA::clearDictionaryCache},
            {"setslowdownft", &QA::setSlowDownFT},
            {"monitormessagebox", &QA::monitorMessageBox},
            {"getterminalproperty", &QA::getTerminalProperty},
            {"ensuremonitorvisible", &QA::ensureMonitorVisible},
            {"setignorehvncomponenturl", &QA::setIgnoreHvnComponentUrl},
            {"getwinid", &QA::getWinId},
            {"setmonitorproxy", &QA::setMonitorProxy},
            {"sethttpretry", &QA::setHttpRetry},
            {"sethttpretryscheme", &QA::setHttpRetryScheme},
            {"getorsetloggingvariable", &QA::getOrSetLoggingVariable},
            {"cleanup", &QA::cleanup},
            {"setmonitorexitafterlastconnectionclosed",
             &QA::setMonitorExitAfterLastConnectionClosed},
            {"setalwaysaccepthostkey", &QA::setAlwaysAcceptHostKey},
            {"setnativeevents", &QA::setNativeEvents},
            {"ttf2svg", &QA::ttf2Svg},
            {"setclipboardhtml", &QA::setClipboardHtml},
            {"log2file", &QA::log2File},
            {"setwebviewpermission", &QA::setWebViewPermission},
            {"setlogwpkpath", &QA::setLogWpkPath},
        };
        QHash<QString, Handler> built;
        for (const auto &[name, handler] : entries)
            built.insert(QString::fromLatin1(name), handler);
        return built;
    }();
    return table;
}

QStringList QA::functionNames()
{
    // The table's own order is the hash's; the names are sorted for a
    // stable list.
    QStringList names = functionTable().keys();
    names.sort();
    return names;
}

bool QA::hasFunction(const QString &name) const
{
    return functionTable().contains(name);
}

View *QA::view() const
{
    QA *self = const_cast<QA *>(this);
    if (m_targetProcId.isNull())
        return connection ? m_ownView.data() : nullptr;
    if (View *target = findView(m_targetProcId))
        return target;
    const QString error =
        QStringLiteral("procId %1 invalid for getting a View!").arg(m_targetProcId);
    self->m_targetProcId = QString();
    self->raiseError(error);
    return connection ? m_ownView.data() : nullptr;
}

void QA::callFunction(FCDispatcher *callDispatcher)
{
    View *own = connection ? m_ownView.data() : nullptr;
    if (!own || own->isClosed()) {
        callDispatcher->sendStatus(FCStatus::NoFunction, QString());
        return;
    }
    if (m_callFlags & callRunning)
        qaFatalError(QStringLiteral("nested QA call"));
    m_callFlags |= callRunning;
    const auto handler = functionTable().value(callDispatcher->name.toLower());
    if (handler)
        (this->*handler)();
    else
        callDispatcher->sendStatus(FCStatus::NoFunction, QString());
    m_callFlags &= quint8(~callRunning);
}

bool QA::wrongCount(bool wrong)
{
    if (wrong)
        returnStatus(FCStatus::WrongCall);
    return wrong;
}

NodePointer QA::nodeOf(int id) const
{
    View *target = targetView();
    return target ? target->nodeById(id) : NodePointer();
}

// --- QA mode ---

void QA::setQAModeActive(bool active)
{
    QMutexLocker lock(&qaModeMutex);
    qaModeActive = active;
}

bool QA::isQAModeActive()
{
    QMutexLocker lock(&qaModeMutex);
    return qaModeActive;
}

void QA::startQA()
{
    {
        QMutexLocker lock(&qaModeMutex);
        qaModeActive = true;
    }
    // Outside the lock: the View's checks may log, and the log reads the
    // mode.
    View::setQaFlag(true);
    if (View *target = targetView())
        target->setQaChecks(true);
    returnStatus(FCStatus::Ok);
}

void QA::playEventList()
{
    if (wrongCount(count() != 3))
        return;
    const QString script = paramValue(0);
    const int startDelay = intParam(1);
    const int stepDelay = intParam(2);
    View *target = targetView();
    int queued = 0;
    if (target && target->userInterfaceNode()) {
        QWidget *root = m_rootWidget ? m_rootWidget.data() : target->userInterfaceNode()->widget();
        queued =
            QAEventPlayer::instance()->addEventList(script, target, startDelay, stepDelay, root);
    }
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, queued);
    sendResult();
}

// --- the object search ---

QObject *QA::findObject(const QString &name, const char *className, bool unique, int &count)
{
    count = 0;
    View *target = targetView();
    if (!target || target->isClosed())
        return nullptr;
    const NodePointer &ui = target->userInterfaceNode();
    QWidget *uiWidget = ui ? ui->widget() : nullptr;
    QWidget *root = m_rootWidget ? m_rootWidget.data() : uiWidget;
    if (!root)
        return nullptr;
    if (nameIs(root->objectName(), name)) {
        count = 1;
        return root;
    }

    QList<QWidget *> roots{root};
    QSet<QWidget *> seen{root};
    const auto addRoot = [&](QWidget *widget) {
        if (widget && !seen.contains(widget)) {
            seen.insert(widget);
            roots.append(widget);
        }
    };
    for (const NodePointer &child : ui->childNodes()) {
        if (child->tag() != aui::tag::Window)
            continue;
        QWidget *widget = child->widget();
        if (widget && widget->window() != root)
            addRoot(widget);
    }
    if (target->mdiMode() == View::MdiChild && root->window() != root)
        addRoot(root->window());
    QWidget *focus = QApplication::focusWidget();
    if (focus && uiWidget && QApplication::activeWindow() == uiWidget->window())
        addRoot(focus->window());
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        if (View::ofWidget(top) == target)
            addRoot(top);
    }

    QObject *result = nullptr;
    QSet<const QObject *> searched;
    for (QWidget *searchRoot : std::as_const(roots)) {
        if (!name.isNull() && searchRoot->objectName() == name) {
            count = 1;
            return searchRoot;
        }
        // A root inside one searched before has nothing new.
        bool inside = false;
        for (const QObject *above = searchRoot->parent(); above && !inside; above = above->parent())
            inside = searched.contains(above);
        if (inside)
            continue;
        QList<QObject *> children;
        collectNamed(searchRoot, name, searched, children);
        searched.insert(searchRoot);
        if (!children.isEmpty() && !(className && *className) && children.first() != result) {
            count += int(children.size());
            return children.first();
        }
        for (QObject *child : children) {
            if (child != result && inheritsClass(child, className)) {
                result = child;
                ++count;
            }
        }
        if (unique && count > 1) {
            raiseError(QStringLiteral("1.found more than 1 object for %1:%2").arg(name).arg(count));
            return result;
        }
    }
    if (count > 0)
        return result;

    // Nothing under the roots: the wider fallbacks.
    QList<QObject *> candidates = descendantsNamed(root, name);
    bool tookInterface = false;
    if (candidates.isEmpty()) {
        if (!uiWidget || nameIs(uiWidget->objectName(), name)) {
            result = uiWidget;
            count = 1;
            tookInterface = true;
        } else {
            if (QWidget *window = uiWidget->window())
                candidates = descendantsNamed(window, name);
            if (candidates.isEmpty() && focus) {
                QWidget *outer = focus;
                while (outer->parentWidget())
                    outer = outer->parentWidget();
                candidates = descendantsNamed(outer->window(), name);
            }
            if (candidates.isEmpty()) {
                for (QWidget *top : tops) {
                    if (nameIs(top->objectName(), name))
                        candidates.append(top);
                }
            }
        }
    }
    if (!tookInterface)
        count = int(candidates.size());
    if (count > 0) {
        if (className && *className) {
            int inheriting = 0;
            for (QObject *candidate : std::as_const(candidates)) {
                if (candidate->inherits(className)) {
                    result = candidate;
                    ++inheriting;
                }
            }
            count = inheriting;
        } else if (!candidates.isEmpty()) {
            result = candidates.first();
        }
        if (unique && candidates.size() > 1)
            raiseError(QStringLiteral("2.found more than 1 object for %1:%2")
                           .arg(name)
                           .arg(candidates.size()));
        if (!result)
            result = candidates.value(0);
    }
    return result;
}

QWidget *QA::findWidget(const QString &name)
{
    int found = 0;
    QObject *object = findObject(name, "QWidget", true, found);
    return object && object->isWidgetType() ? static_cast<QWidget *>(object) : nullptr;
}

NodePointer QA::findTable(const QString &tabName, int tabId, bool quiet)
{
    const NodePointer node = nodeOf(tabId);
    if (!node || node->tag() != aui::tag::Table) {
        if (!quiet)
            returnErrorString(QStringLiteral("tabId is not a Table"));
        return NodePointer();
    }
    if (!node->isSetTabName() || node->getTabName() != tabName) {
        if (!quiet)
            returnErrorString(QStringLiteral("not the right tabName"));
        return NodePointer();
    }
    return node;
}

NodePointer QA::findTableColumn(const QString &tabName, int columnId, bool quiet)
{
    const NodePointer node = nodeOf(columnId);
    if (!node || node->tag() != aui::tag::TableColumn) {
        if (!quiet)
            returnErrorString(QStringLiteral("columnId no TableColumn"));
        return NodePointer();
    }
    const NodePointer &table = node->parentNode();
    if (!table || !table->isSetTabName() || table->getTabName() != tabName) {
        if (!quiet)
            returnErrorString(
                QStringLiteral("no table parent or not the right tabName for the column"));
        return NodePointer();
    }
    return node;
}

NodePointer QA::findMatrix(int id, bool quiet)
{
    const NodePointer node = nodeOf(id);
    if (!node || node->tag() != aui::tag::Matrix) {
        if (!quiet)
            returnErrorString(QStringLiteral("columnId is no Matrix"));
        return NodePointer();
    }
    return node;
}

// --- QA errors ---

void QA::addError(View *target, const QString &text)
{
    m_collectedErrors += text;
    if (!target)
        return;
    QAEventPlayer::instance()->markQAError(target);
    AUIConnection *targetConnection = target->connection();
    if (targetConnection && targetConnection->isOmnivue()) {
        auto *web = qobject_cast<OVWebEngineView *>(target->ovWebView());
        if (web)
            runJavaScriptInView(
                web->webEngineView(),
                QStringLiteral("wpkqa.addQAError(\"%1\")").arg(escapeJavaScriptString(text)), -1);
        return;
    }
    if (ActionManager *actions = target->actionManager())
        actions->performActionByName(QStringLiteral("qa_error"));
}

void QA::raiseError(const QString &err)
{
    if (raisingError)
        return;
    raisingError = true;
    addError(targetView(), err);
    raisingError = false;
}

void QA::notifyAllConnections(const QString &text)
{
    const QList<CFEAui *> frontEnds = CFEAui::frontEnds();
    for (CFEAui *frontEnd : frontEnds) {
        View *target = frontEnd->view();
        auto *module = static_cast<QA *>(frontEnd->qaModule());
        if (!target || !module)
            continue;
        if (target->qaChecks() || target->mdiMode() == View::QaRemote)
            module->addError(target, text);
    }
}

void qaFatalError(const QString &text)
{
    if (!QA::isQAModeActive())
        ConnectionHost::instance()->execMessageBox(QStringLiteral("QA Error"), text, nullptr,
                                                   QMessageBox::Critical, QMessageBox::Ok,
                                                   QMessageBox::Ok);
    QFile file(QStringLiteral("mox.moxerror"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        file.write(text.toLocal8Bit() + '\n');
        file.close();
    }
    std::_Exit(1);
}

// --- slots ---

void QA::viewDeleted(const View *deleted)
{
    if (!deleted)
        return;
    if (!m_targetProcId.isNull() && deleted->procId() == m_targetProcId)
        m_targetProcId = QString();
    if (deleted != m_ownView.data())
        return;
    if (m_callFlags & callRunning)
        qaFatalError(QStringLiteral("view deleted while QA call"));
    m_ownView = nullptr;
    connection = nullptr;
}

void QA::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    if (m_logReadyTimer != 0 && id == m_logReadyTimer) {
        TimerManager::stopTimer(m_ownView ? m_ownView->timerManager() : nullptr, m_logReadyTimer);
        sendLogFileReady();
        return;
    }
    const auto it = m_timerActions.constFind(id);
    if (it == m_timerActions.constEnd()) {
        raiseError(QStringLiteral("QA::timerEvent: can't find timer action for timer:%1").arg(id));
        return;
    }
    const QString action = it.value();
    // A queued call fires once.
    if (id < 0) {
        m_timerActions.remove(id);
        m_timerRegistries.remove(id);
    }
    if (View *target = targetView())
        target->actionManager()->performActionByName(action);
}

// --- the small calls of lookups and errors ---

void QA::getErrors()
{
    QString text = m_collectedErrors;
    QAEventPlayer *player = QAEventPlayer::instance();
    const QString playerText = player->errorText();
    if (playerText != text)
        text += playerText;
    m_collectedErrors.clear();
    player->clearErrors();
    if (player->isErrorBoxShown())
        player->closeErrorBox();
    beginResult(FCStatus::Ok);
    addStringReturn(1, false, text);
    sendResult();
}

void QA::testAssert()
{
    if (wrongCount(count() < 1))
        return;
    (void)paramValue(0);
    returnStatus(FCStatus::Ok);
}

void QA::testRaiseError()
{
    if (wrongCount(count() < 1))
        return;
    notifyAllConnections(paramValue(0));
    returnStatus(FCStatus::Ok);
}

void QA::setRootWidget()
{
    if (wrongCount(count() != 1))
        return;
    QString name = paramValue(0);
    QString error;
    QWidget *widget = QAEventPlayer::findRootWidget(name, error);
    m_rootWidget = widget;
    if (!widget) {
        if (!raisingError)
            addError(targetView(), error);
        name = QString();
    }
    beginResult(FCStatus::Ok);
    addStringReturn(1, false, name);
    sendResult();
}

void QA::closeWidget()
{
    if (wrongCount(count() != 1))
        return;
    QWidget *widget = findWidget(paramValue(0));
    if (widget)
        widget->close();
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, widget ? 1 : 0);
    sendResult();
}

void QA::getWinId()
{
    if (wrongCount(count() != 1))
        return;
    int found = 0;
    QObject *object = findObject(paramValue(0), "QWidget", true, found);
    QWidget *widget = object && object->isWidgetType() ? static_cast<QWidget *>(object) : nullptr;
    if (wrongCount(!widget))
        return;
    returnString(QString::number(quint64(widget->winId())));
}

void QA::getClientObjTypeCount()
{
    if (wrongCount(count() != 1))
        return;
    const QByteArray className = paramValue(0).toLatin1();
    int found = 0;
    findObject(QString(), className.constData(), false, found);
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, found);
    sendResult();
}

void QA::nodeRef()
{
    if (wrongCount(count() < 2))
        return;
    const QString operation = paramValue(0);
    if (operation != QLatin1String("addRef")) {
        returnStatus(FCStatus::Failed);
        return;
    }
    m_heldNode = nodeOf(intParam(1));
    returnStatus(FCStatus::Ok);
}

void QA::getPid()
{
    beginResult(FCStatus::Ok);
    addIntReturn(1, false, int(QCoreApplication::applicationPid()));
    sendResult();
}

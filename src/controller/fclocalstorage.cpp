// The modules "localStorage" and "debugger".
#include "controller/fcmodules.h"

#include "common/timermanager.h"
#include "controller/fcdispatcher.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"

#include <QApplication>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimerEvent>
#include <QWidget>

namespace {

const QString storageGroup = QStringLiteral("/LOCALE_STORAGE_KEY/");
constexpr int activationDelay = 300;

} // namespace

// --- "localStorage" ---

namespace {

LocalStorageManager *s_store = nullptr;

void releaseStore()
{
    delete std::exchange(s_store, nullptr);
}

} // namespace

LocalStorageManager *LocalStorageManager::instance()
{
    if (!s_store) {
        static const bool registered = [] {
            qAddPostRoutine(releaseStore);
            return true;
        }();
        Q_UNUSED(registered)
        s_store = new LocalStorageManager;
    }
    return s_store;
}

void LocalStorageManager::reopen()
{
    delete std::exchange(s_store, nullptr);
}

FCLocalStorage::FCLocalStorage(FCDispatcher *dispatcher, AUIConnection *connection)
    : FCTableModule(dispatcher, connection)
{
    functions.insert(QStringLiteral("setitem"), [this] { setItem(); });
    functions.insert(QStringLiteral("getitem"), [this] { getItem(); });
    functions.insert(QStringLiteral("removeitem"), [this] { removeItem(); });
    functions.insert(QStringLiteral("keys"), [this] { keys(); });
    functions.insert(QStringLiteral("clear"), [this] { clear(); });
}

bool FCLocalStorage::flush()
{
    LocalStorageManager *store = LocalStorageManager::instance();
    store->sync();
    if (store->status() == QSettings::NoError)
        return true;
    LocalStorageManager::reopen();
    dispatcher->sendStatus(FCStatus::Failed,
                           QStringLiteral("The local storage could not be written"));
    return false;
}

void FCLocalStorage::answerZero()
{
    beginResult(FCStatus::Ok);
    addIntReturn(1, false, 0);
    sendResult();
}

void FCLocalStorage::setItem()
{
    if (paramCount() != 2) {
        returnStatus(FCStatus::WrongCall);
        return;
    }
    const QString value = paramIsNull(1) ? QString(QLatin1String("")) : paramValue(1);
    LocalStorageManager::instance()->setValue(storageGroup + paramValue(0), value);
    if (flush())
        answerZero();
}

void FCLocalStorage::getItem()
{
    if (paramCount() != 1) {
        returnStatus(FCStatus::WrongCall);
        return;
    }
    const QVariant value = LocalStorageManager::instance()->value(storageGroup + paramValue(0));
    beginResult(FCStatus::Ok);
    addStringReturn(1, !value.isValid(), value.isValid() ? value.toString() : QString());
    sendResult();
}

void FCLocalStorage::removeItem()
{
    if (paramCount() != 1) {
        returnStatus(FCStatus::WrongCall);
        return;
    }
    // An empty key would name the whole group.
    const QString key = paramValue(0);
    if (!key.isEmpty())
        LocalStorageManager::instance()->remove(storageGroup + key);
    if (flush())
        answerZero();
}

void FCLocalStorage::keys()
{
    if (paramCount() != 0) {
        returnStatus(FCStatus::WrongCall);
        return;
    }
    LocalStorageManager *store = LocalStorageManager::instance();
    store->beginGroup(storageGroup);
    // Direct items only: a key holding "/" lives in a subgroup.
    const QStringList names = store->childKeys();
    store->endGroup();
    const QByteArray json =
        QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact);
    beginResult(FCStatus::Ok);
    addStringReturn(1, false, QString::fromUtf8(json));
    sendResult();
}

void FCLocalStorage::clear()
{
    if (paramCount() != 0) {
        returnStatus(FCStatus::WrongCall);
        return;
    }
    LocalStorageManager *store = LocalStorageManager::instance();
    store->beginGroup(storageGroup);
    store->remove(QString());
    store->endGroup();
    if (flush())
        answerZero();
}

// --- "debugger" ---

FCDebugger::FCDebugger(FCDispatcher *dispatcher, AUIConnection *connection)
    : FCTableModule(dispatcher, connection)
{
    functions.insert(QStringLiteral("setactivewindow"), [this] { setActiveWindow(); });
    functions.insert(QStringLiteral("getactivewindow"), [this] { getActiveWindow(); });
    functions.insert(QStringLiteral("getcurrentwindow"), [this] { getCurrentWindow(); });
}

FCDebugger::~FCDebugger()
{
    if (activationTimer) {
        View *owner = view();
        TimerManager::stopTimer(owner ? owner->timerManager() : nullptr, activationTimer);
    }
}

QWidget *FCDebugger::currentWindowWidget() const
{
    View *owner = view();
    if (!owner)
        return nullptr;
    const NodePointer &root = owner->userInterfaceNode();
    if (QWidget *web = owner->ovWebView())
        return root && !root->flags().beingRemoved ? web : nullptr;
    auto *ui = dynamic_cast<NUserInterface *>(root.get());
    const NodePointer window = ui ? ui->currentWindow() : NodePointer();
    if (!window || window->flags().beingRemoved)
        return nullptr;
    return window->widget();
}

void FCDebugger::getActiveWindow()
{
    returnString(widgetObjectPath(QApplication::activeWindow()));
}

void FCDebugger::getCurrentWindow()
{
    returnString(widgetObjectPath(currentWindowWidget()));
}

void FCDebugger::setActiveWindow()
{
    if (paramCount() != 1) {
        returnStatus(FCStatus::WrongCall);
        return;
    }
    const QString path = paramValue(0);
    View *owner = view();
    QWidget *reportedWidget = nullptr;
    if (owner) {
        const QWidgetList tops = QApplication::topLevelWidgets();
        for (QWidget *top : tops) {
            View *other = View::ofWidget(top);
            if (!other || other == owner || other->procIdParent() != owner->procId())
                continue;
            QWidget *focus = other->currentFocusWidget();
            if (top == QApplication::activeWindow() || other->ovWebView() ||
                (focus && focus->window() == top)) {
                reportedWidget = top;
                break;
            }
        }
    }
    if (!reportedWidget)
        reportedWidget = QApplication::activeWindow();
    const QString reported = widgetObjectPath(reportedWidget);
    TimerManager *timers = owner ? owner->timerManager() : nullptr;
    TimerManager::stopTimer(timers, activationTimer);
    if (path.isEmpty() || path.toLower() == QLatin1String("current")) {
        QWidget *target = currentWindowWidget();
        if (target)
            targetPath = widgetObjectPath(target);
    } else {
        targetPath = path;
    }
    activationTimer = TimerManager::startTimer(timers, this, activationDelay, __FILE__, __LINE__);
    returnString(reported);
}

void FCDebugger::timerEvent(QTimerEvent *event)
{
    if (activationTimer && event->timerId() == activationTimer) {
        View *owner = view();
        TimerManager::stopTimer(owner ? owner->timerManager() : nullptr, activationTimer);
        if (!targetPath.isEmpty()) {
            if (QWidget *target = findWidgetByPath(targetPath)) {
                target->activateWindow();
                target->raise();
            }
            targetPath.clear();
        }
    }
    FCTableModule::timerEvent(event);
}

#include "exe-monitor/messageboxmanager.h"

#include "exe-monitor/monitor.h"
#include "view/widget/wmessagebox.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

namespace {

MessageBoxManager::Request makeRequest(const QString &title, const QString &text, QWidget *parent,
                                       QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton, int autoCloseMsec,
                                       bool modal)
{
    MessageBoxManager::Request request;
    request.title = title;
    request.text = text;
    request.parent = parent;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    request.autoCloseMsec = autoCloseMsec;
    request.modal = modal;
    return request;
}

bool sameBox(const MessageBoxManager::Request &a, const MessageBoxManager::Request &b)
{
    return a.title == b.title && a.text == b.text && a.parent == b.parent && a.icon == b.icon &&
           a.buttons == b.buttons && a.defaultButton == b.defaultButton &&
           a.autoCloseMsec == b.autoCloseMsec;
}

} // namespace

MessageBoxKeeper::MessageBoxKeeper(const QString &title, const QString &text, QWidget *parent,
                                   QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton)
    : QWidget(parent)
{
    hide();
    // No View: keys go straight to the box, and its window close ends it
    // with Closed.
    m_Box =
        new WMessageBox(icon, title, text, buttons, this,
                        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    if (defaultButton != QMessageBox::NoButton)
        m_Box->setDefaultButton(defaultButton);
    if (parent)
        m_Box->setObjectName(parent->objectName() + QLatin1String("_MessageBox"));
    const QList<QPushButton *> pushButtons = m_Box->findChildren<QPushButton *>();
    for (qsizetype i = 0; i < pushButtons.size(); ++i)
        pushButtons.at(i)->setObjectName(m_Box->objectName() + QLatin1String("_button") +
                                         QString::number(i));
    connect(m_Box, &QObject::destroyed, this, &QObject::deleteLater);
    m_Box->setAttribute(Qt::WA_DeleteOnClose, false);
}

MessageBoxKeeper::~MessageBoxKeeper()
{
    if (WMessageBox *box = m_Box) {
        // The box's loop may still be on the stack: end it and let the event
        // loop delete the box later.
        disconnect(box, &QObject::destroyed, this, nullptr);
        box->setDetached(true);
        box->hide();
        box->setParent(nullptr);
        box->done(MessageBoxManager::ParentDestroyed);
        box->deleteLater();
        m_Box = nullptr;
    }
}

WMessageBox *MessageBoxKeeper::box() const
{
    return m_Box;
}

MessageBoxManager *MessageBoxManager::instance()
{
    static MessageBoxManager manager;
    return &manager;
}

MessageBoxManager::MessageBoxManager()
{
    // Made on first use, perhaps from a worker thread: the boxes belong to the
    // GUI thread.
    if (QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
}

void MessageBoxManager::setAnswerer(Answerer answerer)
{
    // The applications' own boxes are answered by the same hand.
    if (answerer) {
        WMessageBox::setAnswerer([this, answerer](WMessageBox *box) {
            Request request;
            request.title = box->windowTitle();
            request.text = box->text();
            request.parent = box->parentWidget();
            request.icon = box->icon();
            request.buttons = box->standardButtons();
            request.defaultButton = box->standardButton(box->defaultButton());
            request.modal = true;
            emit requested(request);
            return int(answerer(request));
        });
    } else {
        WMessageBox::setAnswerer({});
    }
    QMutexLocker lock(&m_Mutex);
    m_Answerer = std::move(answerer);
}

int MessageBoxManager::enqueue(const QString &title, const QString &text, QWidget *parent,
                               QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                               QMessageBox::StandardButton defaultButton, QObject *receiver,
                               int autoCloseMsec)
{
    QMutexLocker lock(&m_Mutex);
    if (m_Closed)
        return ++m_LastId;
    Request request =
        makeRequest(title, text, parent, icon, buttons, defaultButton, autoCloseMsec, false);
    request.id = ++m_LastId;
    request.receiver = receiver;
    m_Queue.append(std::move(request));
    // The answer goes to the receiver's slot of that name; a receiver without
    // one would never hear it.
    if (receiver && receiver->metaObject()->indexOfSlot(
                        "on_MessageBoxManager_executed(int,QMessageBox::StandardButton)") < 0)
        qWarning("%s has no slot on_MessageBoxManager_executed: the answer to \"%s\" reaches "
                 "nobody.",
                 receiver->metaObject()->className(), qPrintable(title));
    else if (receiver)
        connect(this, SIGNAL(executed(int, QMessageBox::StandardButton)), receiver,
                SLOT(on_MessageBoxManager_executed(int, QMessageBox::StandardButton)),
                Qt::UniqueConnection);
    startTimerLocked();
    return m_LastId;
}

void MessageBoxManager::startTimerLocked()
{
    if (m_Queue.isEmpty() || m_TimerId != 0)
        return;
    if (QThread::currentThread() == thread()) {
        m_TimerId = startTimer(0);
        return;
    }
    // Timers start on the manager's own thread; -1 marks one on its way.
    m_TimerId = -1;
    QMetaObject::invokeMethod(
        this,
        [this] {
            QMutexLocker lock(&m_Mutex);
            if (m_TimerId == -1)
                m_TimerId = startTimer(0);
        },
        Qt::QueuedConnection);
}

void MessageBoxManager::foldIntoOpenLocked()
{
    for (qsizetype i = 0; i < m_Queue.size();) {
        const Request &waiting = m_Queue.at(i);
        const auto open = std::find_if(m_OpenQueued.cbegin(), m_OpenQueued.cend(),
                                       [&waiting](const OpenRequest *entry) {
                                           return entry->keeper && sameBox(entry->request, waiting);
                                       });
        if (open == m_OpenQueued.cend()) {
            ++i;
            continue;
        }
        OpenRequest *entry = *open;
        entry->folded.append({waiting.id, waiting.receiver});
        m_Queue.removeAt(i);
        if (QMessageBox *box = entry->keeper->box())
            box->setInformativeText(
                tr("This message came %n times.", nullptr, int(entry->folded.size()) + 1));
    }
}

void MessageBoxManager::timerEvent(QTimerEvent *event)
{
    Request request;
    {
        QMutexLocker lock(&m_Mutex);
        if (event->timerId() != m_TimerId) {
            lock.unlock();
            QObject::timerEvent(event);
            return;
        }
        killTimer(m_TimerId);
        m_TimerId = 0;
        foldIntoOpenLocked();
        // The next tick comes when a box closes.
        if (m_Queue.isEmpty() || m_OpenQueued.size() >= MaxOpenQueuedBoxes ||
            m_OpenCount >= MaxOpenBoxes)
            return;
        request = m_Queue.takeFirst();
    }
    // The box runs its own loop: boxes queued meanwhile open on top of it, a
    // few at most.
    OpenRequest open;
    open.request = request;
    m_OpenQueued.append(&open);
    const QMessageBox::StandardButton result = run(request, &open);
    m_OpenQueued.removeOne(&open);
    if (request.receiver)
        emit executed(request.id, result);
    for (const auto &[id, receiver] : std::as_const(open.folded))
        if (receiver)
            emit executed(id, result);
    QMutexLocker lock(&m_Mutex);
    startTimerLocked();
}

QMessageBox::StandardButton MessageBoxManager::exec(const QString &title, const QString &text,
                                                    QWidget *parent, QMessageBox::Icon icon,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton,
                                                    int autoCloseMsec)
{
    return run(makeRequest(title, text, parent, icon, buttons, defaultButton, autoCloseMsec, true));
}

QMessageBox::StandardButton MessageBoxManager::run(const Request &request, OpenRequest *open)
{
    Answerer answerer;
    {
        QMutexLocker lock(&m_Mutex);
        answerer = m_Answerer;
    }
    if (m_Closed)
        return static_cast<QMessageBox::StandardButton>(NotShown);
    emit requested(request);
    if (answerer)
        return answerer(request);
    if (m_OpenCount >= MaxOpenBoxes) {
        qWarning("%d message boxes are open: \"%s\" is not shown.", m_OpenCount,
                 qPrintable(request.title));
        return static_cast<QMessageBox::StandardButton>(NotShown);
    }

    QWidget *parent = request.parent;
    if (!parent)
        parent = Monitor::instance().currentParentWidget();
    auto *keeper = new MessageBoxKeeper(request.title, request.text, parent, request.icon,
                                        request.buttons, request.defaultButton);
    const QPointer<MessageBoxKeeper> guard(keeper);
    m_OpenBoxes.insert(parent, guard);
    if (open)
        open->keeper = keeper;
    QPointer<QMessageBox> box = keeper->box();
    if (request.autoCloseMsec >= 1)
        QTimer::singleShot(request.autoCloseMsec, box, &QWidget::close);
    ++m_OpenCount;
    const int result = box->exec();
    --m_OpenCount;
    if (box)
        box->deleteLater();
    // A vanished keeper compares equal to any other: its entry goes too.
    for (auto it = m_OpenBoxes.find(parent); it != m_OpenBoxes.end() && it.key() == parent;) {
        if (it.value() == guard)
            it = m_OpenBoxes.erase(it);
        else
            ++it;
    }
    // Queued boxes that waited for room may show now.
    {
        QMutexLocker lock(&m_Mutex);
        startTimerLocked();
    }
    return static_cast<QMessageBox::StandardButton>(result);
}

void MessageBoxManager::closeAll()
{
    {
        QMutexLocker lock(&m_Mutex);
        m_Closed = true;
        m_Queue.clear();
    }
    // Each box's loop returns once the loops above it have.
    const QList<QPointer<MessageBoxKeeper>> keepers = m_OpenBoxes.values();
    for (const QPointer<MessageBoxKeeper> &keeper : keepers)
        if (keeper && keeper->box())
            keeper->box()->done(NotShown);
}

QMessageBox *MessageBoxManager::boxFor(QWidget *parent) const
{
    // QMultiHash::value gives the most recently inserted entry.
    const QPointer<MessageBoxKeeper> keeper = m_OpenBoxes.value(parent);
    return keeper ? keeper->box() : nullptr;
}

int showManagedMessageBox(const QString &title, const QString &text, QWidget *parent,
                          QMessageBox::StandardButtons buttons,
                          QMessageBox::StandardButton defaultButton)
{
    return MessageBoxManager::instance()->exec(title, text, parent, QMessageBox::Warning, buttons,
                                               defaultButton, -1);
}
